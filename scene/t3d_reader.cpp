// The T3D reader: block states on a stack, actors with their location and "Group" rejection,
// polygons with their vertices, texture and flags. Every token goes through one bounded
// scratch buffer; a polygon that cannot be built whole (fewer than three corners, texture
// lines never seen, a texture axis of zero length) is skipped. Damage no level has (numbers
// out of range, overlong words, huge polygons) and a lack of memory end the reading.
#include "scene/t3d_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/file_problem.h"

namespace {

enum BlockState : uint8_t { BLOCK_OTHER, BLOCK_MAP, BLOCK_POLYGON, BLOCK_ACTOR };

// A longer token is refused; numbers and names in level files are far shorter.
const size_t TOKEN_CAPACITY = T3DReader::MAX_WORD_CHARACTERS + 1;

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// keyword is lower case.
bool isKeyword(const char* token, const char* keyword)
{
    for (; *keyword; ++token, ++keyword)
        if (lowerAscii(*token) != *keyword)
            return false;
    return *token == '\0';
}

bool isChar(const char* token, char c) { return token[0] == c && token[1] == '\0'; }

// A number token read as strtod reads it. Level files write short decimals ("00128.000000"):
// digits with one point, at most 2^53 as a whole number and at most 22 decimals. Such a value
// is an exact integer over an exact power of ten, and the one correctly rounded division
// gives the nearest double, the same one strtod finds; every other token goes to strtod.
// (The program never changes LC_NUMERIC, so strtod's point is '.' too.)
double readNumber(const char* token)
{
    static const double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const uint64_t LARGEST_EXACT = uint64_t(1) << 53;
    uint64_t digits = 0;
    int decimals = 0;
    bool point = false, any = false;
    for (const char* p = token; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
            decimals += point;
            any = true;
            if (digits > LARGEST_EXACT || decimals > 22)
                return std::strtod(token, nullptr);
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return std::strtod(token, nullptr);
        }
    }
    if (!any)
        return std::strtod(token, nullptr);
    return static_cast<double>(digits) / POWERS_OF_TEN[decimals];
}

// File frame (z up) to world frame (y up).
Vector3 toWorld(const Vector3& v) { return {v.x, v.z, -v.y}; }

class LevelParser {
public:
    LevelParser(TextTokenizer& tokens, GrowArray<ScenePolygon*>& polygons, MaterialTable& materials,
                PolygonFactory factory, PolygonFilter filter, const Vector3& offset)
        : tokens_(tokens), polygons_(polygons), materials_(materials), factory_(factory), filter_(filter),
          offset_(offset), firstPolygon_(polygons.count)
    {}

    // Reads every token; empty when the text was a whole level, else what was wrong with it.
    std::string run();

private:
    // Reads one token into the scratch buffer; at the end of the text, or once the level is
    // rejected, the buffer is emptied.
    bool next(CharPredicate isName = IsNameChar)
    {
        if (problem_.empty() && tokens_.nextToken(token_, TOKEN_CAPACITY, isName) && checkLength())
            return true;
        token_[0] = '\0';
        return false;
    }
    void skip(int n = 1)
    {
        for (int i = 0; i < n && problem_.empty(); ++i)
            if (tokens_.nextToken(nullptr, 0, IsNameChar))
                checkLength();
    }
    bool checkLength();
    // The number a token holds, when it is a finite one within range.
    double checkedNumber(double value);
    // Ends the reading with what was wrong, at the line of the token read last.
    void reject(const std::string& reason);
    // Gives back what this file's polygons hold, then rejects the file.
    void outOfMemory();

    Vector3 readSignedVector();
    double readSignedReal();
    int32_t readSignedInteger();

    void beginBlock();
    void endBlock();
    void polygonLine();
    void actorLine();
    void readLocation();
    void finishPolygon();

    TextTokenizer& tokens_;
    GrowArray<ScenePolygon*>& polygons_;
    MaterialTable& materials_;
    PolygonFactory factory_;
    PolygonFilter filter_;
    Vector3 offset_;
    int firstPolygon_;  // polygons before it were in the list already

    char token_[TOKEN_CAPACITY] = {};
    BlockState state_ = BLOCK_OTHER;
    GrowArray<BlockState> stack_;
    bool actorAccepted_ = true;
    bool sawMap_ = false;
    Vector3 location_;

    GrowArray<Vector3> vertices_;
    int32_t flags_ = 0;
    bool polygonKept_ = true;  // filter(flags_), kept current as flags_ changes
    float panU_ = 0, panV_ = 0;
    int32_t extraFlags_ = 0;

    // Carried over from polygon to polygon; the have* flags say whether they were ever set.
    Vector3 u_, v_, origin_;
    Material* material_ = nullptr;
    int32_t width_ = 0, height_ = 0;
    bool haveU_ = false, haveV_ = false, haveOrigin_ = false, haveTexture_ = false;

    std::string problem_;  // set once the level is rejected
};

bool LevelParser::checkLength()
{
    const int32_t length = tokens_.position - tokens_.tokenStart;
    if (length <= T3DReader::MAX_WORD_CHARACTERS)
        return true;
    reject("a word of " + std::to_string(length) + " characters; no level has one longer than " +
           std::to_string(T3DReader::MAX_WORD_CHARACTERS));
    return false;
}

double LevelParser::checkedNumber(double value)
{
    if (std::isfinite(value) && std::fabs(value) <= T3DReader::MAX_COORDINATE)
        return value;
    char limit[32];
    std::snprintf(limit, sizeof limit, "%.0f", T3DReader::MAX_COORDINATE);
    reject("the number " + std::string(token_) +
           (std::isfinite(value) ? std::string(" lies beyond ±") + limit + ", farther than any level reaches"
                                 : std::string(" is not a finite number")));
    return 0;
}

void LevelParser::outOfMemory()
{
    for (int i = firstPolygon_; i < polygons_.count; ++i)
        delete polygons_[i];
    polygons_.count = firstPolygon_;
    vertices_.resize(0);
    reject("out of memory reading it (what it held was dropped)");
}

void LevelParser::reject(const std::string& reason)
{
    if (problem_.empty())
        problem_ = "line " + std::to_string(tokens_.lineOf(tokens_.tokenStart)) + ": " + reason;
}

// Each component: a sign token ('+' positive, anything else negative), a number snapped to a
// whole value within 0.01, and a ',' after the first two.
Vector3 LevelParser::readSignedVector()
{
    float c[3];
    for (int i = 0; i < 3; ++i) {
        next();
        const double sign = isChar(token_, '+') ? 1.0 : -1.0;
        next();
        double value = checkedNumber(readNumber(token_));
        const double whole = std::floor(value + 0.5);
        if (std::fabs(whole - value) < 0.01)
            value = whole;
        c[i] = static_cast<float>(sign * value);
        if (i < 2)
            skip();
    }
    return {c[0], c[1], c[2]};
}

double LevelParser::readSignedReal()
{
    next();
    if (isChar(token_, '-')) {
        next();
        return -checkedNumber(readNumber(token_));
    }
    return checkedNumber(readNumber(token_));
}

int32_t LevelParser::readSignedInteger()
{
    next();
    bool negative = false;
    if (isChar(token_, '-')) {
        negative = true;
        next();
    }
    long long value = std::strtoll(token_, nullptr, 10);
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    return static_cast<int32_t>(value);
}

void LevelParser::beginBlock()
{
    next();
    if (stack_.add(state_) < 0) {
        outOfMemory();
        return;
    }
    if (isKeyword(token_, "map")) {
        state_ = BLOCK_MAP;
        sawMap_ = true;
    } else if (isKeyword(token_, "polygon")) {
        state_ = BLOCK_POLYGON;
        if (actorAccepted_) {
            vertices_.clear();
            flags_ = 0;
            polygonKept_ = filter_(flags_);
            extraFlags_ = 0;
            panU_ = panV_ = 0;
        }
    } else if (isKeyword(token_, "actor")) {
        state_ = BLOCK_ACTOR;
        location_ = Vector3(0, 0, 0);
        actorAccepted_ = true;
    } else {
        state_ = BLOCK_OTHER;
    }
}

void LevelParser::endBlock()
{
    next();
    if (stack_.count == 0)
        return;  // an "End" without its "Begin" closes nothing
    if (state_ == BLOCK_POLYGON && actorAccepted_ && polygonKept_)
        finishPolygon();
    state_ = stack_[stack_.count - 1];
    --stack_.count;
}

void LevelParser::polygonLine()
{
    if (isKeyword(token_, "flags")) {
        skip();
        flags_ = readSignedInteger();
        polygonKept_ = filter_(flags_);
        return;
    }
    if (!polygonKept_)
        return;
    if (isKeyword(token_, "vertex")) {
        if (vertices_.count >= T3DReader::MAX_POLYGON_CORNERS) {
            reject("a polygon of more than " + std::to_string(T3DReader::MAX_POLYGON_CORNERS) +
                   " corners; the reader takes no more");
            return;
        }
        if (vertices_.add(toWorld(readSignedVector() + location_)) < 0)
            outOfMemory();
    } else if (isKeyword(token_, "normal")) {
        readSignedVector();
    } else if (isKeyword(token_, "texture")) {
        skip();
        next(IsNameOrPathChar);
        materials_.find(token_, &width_, &height_, &material_, &extraFlags_);
        haveTexture_ = true;
    } else if (isKeyword(token_, "textureu")) {
        u_ = readSignedVector();
        haveU_ = true;
    } else if (isKeyword(token_, "texturev")) {
        v_ = readSignedVector();
        haveV_ = true;
    } else if (isKeyword(token_, "origin")) {
        origin_ = readSignedVector();
        haveOrigin_ = true;
    } else if (isKeyword(token_, "pan")) {
        skip(2);
        panU_ = static_cast<float>(readSignedReal());
        skip(2);
        panV_ = static_cast<float>(readSignedReal());
    }
}

void LevelParser::actorLine()
{
    if (isKeyword(token_, "group"))
        actorAccepted_ = false;
    else if (isKeyword(token_, "location"))
        readLocation();
}

// Location=(X=…,Y=…,Z=…): any subset, in any order; an unknown axis letter is read and ignored.
void LevelParser::readLocation()
{
    skip(2);
    while (next()) {
        const char axis = lowerAscii(token_[0]);
        skip();
        const float value = static_cast<float>(readSignedReal());
        if (axis == 'x')
            location_.x = value;
        else if (axis == 'y')
            location_.y = value;
        else if (axis == 'z')
            location_.z = value;
        if (!next() || !isChar(token_, ','))
            break;
    }
}

void LevelParser::finishPolygon()
{
    const int32_t n = vertices_.count;
    if (n < 3 || !(haveTexture_ && haveU_ && haveV_ && haveOrigin_))
        return;
    const float uu = u_.squaredLength(), vv = v_.squaredLength();
    if (!(uu > 0) || !(vv > 0) || width_ <= 0 || height_ <= 0)
        return;  // the texture mapping would divide by zero
    ScenePolygon* polygon = factory_(static_cast<uint32_t>(n));
    if (!polygon) {
        outOfMemory();
        return;
    }

    for (int32_t k = 0; k < n; ++k)
        polygon->vertices[n - 1 - k] = vertices_[k] + offset_;

    polygon->setFlag(1, (flags_ & 0x100) != 0);
    polygon->setFlag(2, (flags_ & 0x400000) != 0);
    polygon->setFlag(4, (flags_ & 0x4) != 0);
    polygon->setFlag(16, (flags_ & 0x4000000) != 0);
    polygon->flags |= static_cast<uint32_t>(extraFlags_);

    // The pans move the origin along the axes, so s = (dot(p − origin, U) + pan U) / width.
    const Vector3 origin = origin_ - u_ * (panU_ / uu) - v_ * (panV_ / vv);
    polygon->setTextureMapping(toWorld(origin) + offset_,
                               toWorld(u_) / static_cast<float>(static_cast<uint32_t>(width_)),
                               toWorld(v_) / static_cast<float>(static_cast<uint32_t>(height_)));
    polygon->material = material_;
    polygon->computePlane();
    if (polygons_.add(polygon) < 0) {
        delete polygon;
        outOfMemory();
    }
}

std::string LevelParser::run()
{
    while (next()) {
        if (isKeyword(token_, "begin"))
            beginBlock();
        else if (isKeyword(token_, "end"))
            endBlock();
        else if (state_ == BLOCK_POLYGON && actorAccepted_)
            polygonLine();
        else if (state_ == BLOCK_ACTOR)
            actorLine();
    }
    if (!problem_.empty())
        return problem_;
    if (!sawMap_)
        return "not a T3D level (no Begin Map)";
    if (stack_.count > 0)
        return "cut short (it ends inside a Begin ... End block)";
    return std::string();
}

}  // namespace

bool DemoPolygonFilter(int32_t flags) { return (flags & 0x1) == 0 && (flags & 0x100) == 0 && flags >= 0; }

bool T3DReader::load(const char* path, GrowArray<ScenePolygon*>& polygons, MaterialTable& materials,
                     PolygonFactory factory, PolygonFilter filter, const Vector3& offset)
{
    errno = 0;
    if (!loadFile(path)) {
        const bool noMemory = errno == ENOMEM;
        const char* problem = fileProblem(path);
        error_ = problem ? problem : noMemory ? "out of memory reading it" : "cannot be read";
        return false;
    }
    // The text ends at a NUL in the file, so such a file shows as cut short.
    return parse(polygons, materials, factory, filter, offset);
}

bool T3DReader::parse(GrowArray<ScenePolygon*>& polygons, MaterialTable& materials, PolygonFactory factory,
                      PolygonFilter filter, const Vector3& offset)
{
    error_.clear();
    if (!text) {
        error_ = "empty";
        return false;
    }
    LevelParser parser(*this, polygons, materials, factory, filter, offset);
    error_ = parser.run();
    return error_.empty();
}
