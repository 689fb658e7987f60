// Thin widget functions over the immediate-mode UI (ui_context.h) for the main window: the
// main menu bar from a menu model, the console's input line and output pane, the "Controls"
// window and the "About" window. Called between beginUiFrame and endUiFrame; no UI library
// type appears here. Positions and sizes are pixels of the window's client area unless noted.
#pragma once

#include <string>
#include <vector>

namespace platform {

// --- main menu bar ---

enum class UiEntryKind { COMMAND, SEPARATOR, SUBMENU, SUBMENU_END };

struct UiMenuEntry {
    UiEntryKind kind = UiEntryKind::COMMAND;
    int id = 0;
    // '&' marks the access key and is not drawn ("&&" draws one '&'); a tab separates the
    // entry's text from its shortcut text.
    std::string text;
    bool checked = false;
};

struct UiMenu {
    std::string title;
    std::vector<UiMenuEntry> entries;  // a SUBMENU entry opens a submenu up to its SUBMENU_END
};

// Height in pixels of the main menu bar (known before any window exists).
int uiMenuBarHeight();
// Draws the bar across the top of the window; the id of the command chosen in this frame,
// or 0.
int drawMainMenuBar(const std::vector<UiMenu>& menus);
// The text as drawn: the '&' marks removed and cut at the tab; *shortcut (may be null)
// points at the text after the tab, or is null.
void menuLabel(const char* text, char* label, int labelSize, const char** shortcut);

// --- console controls ---

struct UiRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Up (−1) and Down (+1) in the console's input line ask for another line from its history
// in place of current, the line being edited: the text to show, or null to leave it.
using UiLineRecall = const char* (*)(void* context, int step, const char* current);

// The console's single-line input over r, editing buffer (capacity bytes, terminated).
// takeFocus gives it the keyboard focus; recall (may be null) serves Up and Down. Returns
// the virtual-key code of a key pressed in it that the console handles (13 Enter, 27
// Escape, 33 Page Up, 34 Page Down) or 0. The text typed is kept on Escape.
int drawConsoleInput(const UiRect& r, char* buffer, int capacity, bool takeFocus, UiLineRecall recall = nullptr,
                     void* recallContext = nullptr);
// The read-only, scrolling output pane over r with a fixed-pitch font. scrollToLine ≥ 0
// scrolls so that this line is the first one in view; pages (−1, 0, +1) scrolls a page
// back or on, as Page Up and Page Down do while the pane itself has the focus. Returns 27
// when Escape was pressed while the pane had the focus, else 0.
int drawConsoleOutput(const UiRect& r, const char* text, int length, int scrollToLine, int pages = 0);

// --- dialog windows (positions in dialog units: a quarter of the average character width
// across, an eighth of the character height down) ---

struct UiGroupBox {
    const char* label;
    int x, y, width, height;
};

struct UiComboBox {
    const char* label;
    int labelX, labelY;
    int x, y, width, dropHeight;  // dropHeight: the open list's extent
    int* selection;               // row of items, −1 = none (shown empty)
};

struct UiDialogView {
    const char* title;
    int width, height;
    const UiGroupBox* groups;
    int groupCount;
    const UiComboBox* combos;
    int comboCount;
    const char* const* items;  // the rows every combo box lists
    int itemCount;
    int sliderX, sliderY, sliderWidth, sliderHeight;
    int sliderMin, sliderMax;
    int* sliderValue;
    int okX, okY, cancelX, cancelY, buttonWidth, buttonHeight;
};

enum class UiDialogResult { OPEN, OK, CANCEL };

// Draws the dialog window; OK or CANCEL in the frame its button (or the window's close
// box, which cancels) was pressed.
UiDialogResult drawDialogWindow(const UiDialogView& view);

// A message window with an information mark, the text and an OK button; false in the frame
// it was closed.
bool drawMessageWindow(const char* title, const char* text);

}  // namespace platform
