// The framework's console commands: the camera's position and angles, the frame statistics
// and the timeline's pause, seek and time.
#include "app/app_framework.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "framework/text_tokenizer.h"

namespace {

// Reads up to three numbers "a,b,c", "a b c" or "a, -b, c"; values that are missing keep
// what out holds.
void readThreeNumbers(TextTokenizer& tokens, Vector3& out)
{
    float* values[3] = {&out.x, &out.y, &out.z};
    char token[256];
    for (int k = 0; k < 3; ++k) {
        if (!tokens.nextToken(token, sizeof token, IsNameChar))
            return;
        if (k > 0 && token[0] == ',' && token[1] == '\0' && !tokens.nextToken(token, sizeof token, IsNameChar))
            return;
        float sign = 1.0f;
        if (token[0] == '-' && token[1] == '\0') {
            sign = -1.0f;
            if (!tokens.nextToken(token, sizeof token, IsNameChar))
                return;
        }
        *values[k] = sign * static_cast<float>(std::atof(token));
    }
}

// A number of seconds as the whole rest of a command line ("75", " 12.5 "); false for
// anything else, an infinity or NaN included.
bool readSeconds(const char* text, double* seconds)
{
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value))
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    *seconds = value;
    return true;
}

const char TIMELINE[] = "Timeline and statistics:";

}  // namespace

void AppFramework::addFrameworkCommands()
{
    // The camera's lines stand between the console's set (40) and rm/del (100).
    const auto show = [](const Vector3& v) -> CommandHandler {
        return [&v](CommandCall&, TextString& result) {
            result.appendFormat("(%f, %f, %f)", v.x, v.y, v.z);
            return true;
        };
    };
    const auto set = [](Vector3& v) -> CommandHandler {
        return [&v](CommandCall& call, TextString&) {
            readThreeNumbers(call.tokens, v);
            return true;
        };
    };
    addCommand({"pos", "pos", "shows position", show(position), {50}});
    addCommand({"setpos", "setpos a,b,c", "set position to (a,b,c)", set(position), {60}});
    addCommand({"angles", "angles", "shows viewing angles", show(angles), {70}});
    addCommand({"setangles", "setangles a,b,c", "set viewing angles to (a,b,c)", set(angles), {80}});

    addCommand({"stats",
                "stats",
                "show where the last second's frame time went",
                [this](CommandCall&, TextString& result) {
                    frameStats.describe(frameStats.lastSecond(), result);
                    return true;
                },
                {300, TIMELINE}});
    addCommand({"pause",
                "pause",
                "pause or resume the show",
                [this](CommandCall&, TextString& result) {
                    setPaused(!paused);
                    result.append(paused ? "Paused at " : "Playing from ");
                    describeTime(result, false);
                    return true;
                },
                {310, TIMELINE}});
    addCommand({"seek",
                "seek T",
                "go to T seconds on the timeline",
                [this](CommandCall& call, TextString& result) {
                    // The number is the whole rest of the line, read where the tokenizer holds it.
                    TextTokenizer& tokens = call.tokens;
                    double t = 0;
                    if (!tokens.nextToken(nullptr, 0, IsNameChar) ||
                        !readSeconds(tokens.text + tokens.tokenStart, &t)) {
                        result.assign("Usage: seek T (a time in seconds)");
                        return true;
                    }
                    seekTimeline(t);
                    describeTime(result);
                    return true;
                },
                {320, TIMELINE}});
    addCommand({"time",
                "time",
                "show the time on the timeline",
                [this](CommandCall&, TextString& result) {
                    describeTime(result);
                    return true;
                },
                {330, TIMELINE}});
}

void AppFramework::addCommand(ConsoleCommand command) { commands_.add(std::move(command)); }
