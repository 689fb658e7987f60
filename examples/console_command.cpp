// A console command and a stored variable of one's own. "spin" says how fast the triangle
// turns; "spin N" makes it N degrees a second and stores that as the setting Spin, which the
// next run reads at start (the console's own "set Spin N" stores it too). Open the console
// with the ` key, or:   console_command --offscreen --frames 2 --exec "spin 90; list"
#include <cstdlib>

#include "app/graphics_app.h"
#include "app/program_start.h"
#include "framework/settings_file.h"
#include "framework/settings_store.h"
#include "opengl/opengl_render_device.h"
#include "opengl/text_drawing.h"

const char SPIN[] = "Spin";  // the stored value's name

class SpinApp : public GraphicsApp {
public:
    PixelFormatRequest getPixelFormat() override { return {8, 8, 8, 0, 24, 0}; }
    bool init() override
    {
        SettingsStore settings;
        settings.load();
        settings.readInt(SPIN, &spin);  // kept at 45 when nothing is stored
        return true;
    }
    bool load() override
    {
        fontTexture = createBuiltinFont(*renderer);  // the frame counter's
        return true;
    }
    SpinApp()
    {
        // A row of the application's command table: name, usage and help for "help" (in a
        // section of its own after the framework's), and the handler.
        addCommand({"spin",
                    "spin [N]",
                    "show or set (and store) the turn in degrees a second",
                    [this](CommandCall& call, TextString& answer) { return spinCommand(call.arguments(), answer); },
                    {1000, "This program:"}});
    }
    // "spin" and "spin N": arguments is the text after the name.
    bool spinCommand(const char* arguments, TextString& answer)
    {
        if (*arguments) {
            char* end = nullptr;
            const long value = std::strtol(arguments, &end, 10);
            if (end == arguments || *end != '\0' || value < -3600 || value > 3600) {
                answer.assign("Usage: spin [N] (whole degrees a second, -3600 to 3600)");
                return true;
            }
            spin = static_cast<int32_t>(value);
            SettingsStore settings;
            if (!settings.load() || !settings.writeInt(SPIN, spin) || !settings.save())
                answer.assign("Not stored: ");
        }
        answer.appendFormat("Spin %d degrees a second", spin);
        return true;
    }
    bool renderFrame() override
    {
        const GLEntryPoints& gl = glDevice()->entryPoints();
        renderer->setFaceCulling(false);
        renderer->setDepthTest(false);
        renderer->applyState();  // no texture, no blending
        gl.glClear(GL_COLOR_BUFFER_BIT);
        const Matrix4 turn = Matrix4::rotation(0, 0, static_cast<float>(spin * 3.14159265 / 180 * time));
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadIdentity();
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadMatrixf(turn.m);
        gl.glBegin(GL_TRIANGLES);
        gl.glColor3f(1, 0.6f, 0);
        gl.glVertex2f(0, 0.7f);
        gl.glColor3f(0.2f, 0.2f, 1);
        gl.glVertex2f(-0.6f, -0.5f);
        gl.glVertex2f(0.6f, -0.5f);
        gl.glEnd();
        return true;
    }

    int32_t spin = 45;
};

int main(int argc, char** argv)
{
    setSettingsFolderName("fogdemo-examples");  // the demo's settings stay its own
    SpinApp app;
    return runProgram(app, argc, argv);
}
