// ConsoleWindow: the in-window command console of the windowed mode — a one-line input and
// a read-only output pane at the bottom of the main window — and its command interpreter.
// The logic lives here without any window: the main window draws the two controls from this
// state (platform/ui.h) and passes their keys to onConsoleKey. The interpreter also serves
// commands given on the command line (--exec), with or without a console.
#pragma once

#include "console/command_host.h"
#include "console/command_table.h"
#include "framework/text_string.h"

class ConsoleHistory;

// Whether the console's controls are shown: one flag for the whole program, flipped by every
// toggle. It survives window re-creation while a new window's controls start hidden.
extern bool consoleVisible;

// Runs one command line: the console's own commands, then the host's table. result
// receives the answer, "Command OK" when the command gave none, without trailing spaces,
// tabs or line ends.
void interpretConsoleCommand(CommandHost& host, const char* line, TextString& result, ConsoleEffects& effects);

// The console's own commands. "help" lists their lines with the host's: the console's
// clear, help, list/ls, set, rm/del, exit, quit and cpu, and between them the host's camera
// and GL commands, 19 lines for the application, then the host's sections.
const CommandTable& consoleCommands();

// A rectangle of the main window's client area in pixels.
struct ConsoleRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class ConsoleWindow {
public:
    static const int INPUT_ID = 1000;
    static const int OUTPUT_ID = 1001;
    static const int INPUT_HEIGHT = 24;
    static const int OUTPUT_HEIGHT = 202;
    static const int VISIBLE_LINES = 15;
    static const int INPUT_CAPACITY = 1024;

    // history (may be null: no Up and Down) is the program's, shared by its windows.
    explicit ConsoleWindow(CommandHost* host, ConsoleHistory* history = nullptr);

    // Places the controls: the input over the bottom 24 pixels of the client area, the
    // output over the 202 above it, both full width. The output never reaches above top
    // (the menu bar's lower edge), so a small window keeps its menu usable.
    void layout(int clientWidth, int clientHeight, int top);
    const ConsoleRect& inputRect() const { return inputRect_; }
    const ConsoleRect& outputRect() const { return outputRect_; }

    // Hides both controls if the console is visible, else shows both and gives the input
    // the keyboard focus; flips consoleVisible.
    void toggleConsole();
    // A key-down in one of the controls: Escape in either hides the console, Enter in the
    // input runs its line, Page Up and Page Down scroll the output a page. Always 0: the key
    // still reaches the control.
    int onConsoleKey(int controlId, int virtualKey);
    // Runs the input line (nothing when it is empty): keeps it in the history, echoes it and
    // its answer into the output and scrolls so that the last 15 lines are in view.
    void runCommandLine();
    // Up (step −1) and Down (+1) in the input: the line the history gives instead of
    // current, the line being edited; null when there is none (the line stays).
    const char* recallLine(int step, const char* current);

    // Runs a line with the interpreter and applies its effects to this console and the
    // host; the answer goes to answer. console may be null (no console controls, as
    // in full-screen mode).
    static void execute(CommandHost& host, ConsoleWindow* console, const char* line, TextString& answer);
    // Adds a line of the program's own (a problem found at start) to the output, scrolled
    // into view.
    void appendLine(const char* text);

    // --- the controls' state, read and written by the window's widgets ---
    bool shown() const { return shown_; }
    char* inputLine() { return input_; }
    const TextString& outputText() const { return output_; }
    int lineCount() const;
    // The first line the output pane should show after the last command; −1 once the pane
    // has taken it (the user may scroll freely until the next command).
    int takeScrollRequest();
    int firstVisibleLine() const { return firstVisibleLine_; }
    // Pages the output pane should scroll by (−1 back, +1 on, 0 none); reset by taking it.
    int takePageRequest();
    // True once after the console was shown: the input line takes the keyboard focus.
    bool takeFocusRequest();

private:
    // The last lines in view after new output.
    void scrollToEnd();

    CommandHost* host_;
    ConsoleHistory* history_;
    bool shown_ = false;
    bool focusRequest_ = false;
    char input_[INPUT_CAPACITY] = {};
    TextString output_;
    int firstVisibleLine_ = 0;
    int scrollRequest_ = -1;
    int pageRequest_ = 0;
    ConsoleRect inputRect_;
    ConsoleRect outputRect_;
};
