// ControlsDialog: the "Controls" dialog's state and its OK and Cancel, apart from drawing.
// Eleven drop-down lists (one per key binding) over the key table, and the mouse-speed
// trackbar 1 … 10. OK writes the choices straight into the bindings and the main window's
// mouse speed, where they take effect at once; the window then stores them in the settings
// file as well. The window draws it with platform/ui.h.
#pragma once

#include <cstdint>

#include "framework/key_bindings.h"

class ControlsDialog {
public:
    static const int LISTS = 11;
    static const int MIN_SPEED = 1;
    static const int MAX_SPEED = 10;

    // One drop-down list of the template: control id, label, the binding it edits.
    struct List {
        int id;
        const char* label;
        int32_t KeyBindings::*binding;
    };
    // In control-id order, 1004 … 1014.
    static const List LIST_TABLE[LISTS];

    // Fills the lists from the bindings (a code that is not in the key table leaves its
    // list without a selection) and the trackbar from the mouse speed, clamped to 1 … 10.
    void open(const KeyBindings& bindings, uint32_t mouseSpeed);
    // Writes each list's key into its binding (a list without a selection keeps its
    // binding) and, when a main window exists (mouseSpeed not null), the trackbar position
    // into its mouse speed. Closes the dialog.
    void ok(KeyBindings& bindings, uint32_t* mouseSpeed);
    // Changes nothing. Closes the dialog.
    void cancel();

    // Draws the open dialog, laid out like its template (dialog units, 229 × 230), and
    // applies OK or Cancel when one was pressed in this frame. True in the frame of OK.
    bool draw(KeyBindings& bindings, uint32_t* mouseSpeed);

    bool isOpen() const { return open_; }
    // The key-table row selected in each list (−1 = none), indexed like LIST_TABLE.
    int selection[LISTS] = {};
    int speed = 5;  // the trackbar position

private:
    bool open_ = false;
};
