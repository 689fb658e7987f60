// The controls dialog's state (see controls_dialog.h) over the key table.
#include "app/controls_dialog.h"

#include "framework/key_table.h"
#include "platform/ui.h"

// Edits the key bindings and mouse speed through a draft, so nothing changes until OK. Opening
// loads the current values into the selection rows and the trackbar position, and drawing hands
// the platform window pointers to that draft, so choices made there stay between frames. OK turns
// the rows back into key codes and writes them out, while Cancel only closes. An index i means the
// same binding in this table, in the layout table and in the selection array, so the three must
// keep one order.
const ControlsDialog::List ControlsDialog::LIST_TABLE[LISTS] = {
    {1004, "Left", &KeyBindings::left},
    {1005, "Right", &KeyBindings::right},
    {1006, "Forwards", &KeyBindings::forwards},
    {1007, "Backwards", &KeyBindings::backwards},
    {1008, "Up", &KeyBindings::up},
    {1009, "Down", &KeyBindings::down},
    {1010, "Reset", &KeyBindings::reset},
    {1011, "Screenshot", &KeyBindings::screenshot},
    {1012, "Framerate counter", &KeyBindings::showFps},
    {1013, "Console", &KeyBindings::console},
    {1014, "Toggle demo/free flight", &KeyBindings::toggleFlight},
};

// Every list and the trackbar are reloaded here, so choices left over from a cancelled session do
// not reappear.
void ControlsDialog::open(const KeyBindings& bindings, uint32_t mouseSpeed)
{
    for (int i = 0; i < LISTS; ++i)
        selection[i] = keyTableRowOf(bindings.*LIST_TABLE[i].binding);
    // The trackbar shows a stored speed outside its range at the nearest end.
    if (mouseSpeed < static_cast<uint32_t>(MIN_SPEED))
        speed = MIN_SPEED;
    else if (mouseSpeed > static_cast<uint32_t>(MAX_SPEED))
        speed = MAX_SPEED;
    else
        speed = static_cast<int>(mouseSpeed);
    open_ = true;
}

void ControlsDialog::ok(KeyBindings& bindings, uint32_t* mouseSpeed)
{
    for (int i = 0; i < LISTS; ++i) {
        const int row = selection[i];
        // Row −1 means the list has no selection. Skipping it keeps a binding whose code is not in
        // the key table, instead of reading outside the table.
        if (row >= 0 && row < KEY_TABLE_ROWS)
            bindings.*LIST_TABLE[i].binding = KEY_TABLE[row].code;
    }
    if (mouseSpeed) {
        // The clamp runs on the signed value before the cast, because a negative position cast to
        // unsigned would become a huge speed. A position of 0 is stored as 1, and 14 as 10.
        const int s = speed < MIN_SPEED ? MIN_SPEED : (speed > MAX_SPEED ? MAX_SPEED : speed);
        *mouseSpeed = static_cast<uint32_t>(s);
    }
    open_ = false;
}

void ControlsDialog::cancel() { open_ = false; }

// --- drawing ---

namespace {

// Template 101 in dialog units: group boxes, then each list with its label, in the order of
// LIST_TABLE (label x, y; list x, y, width, drop-down height).
const platform::UiGroupBox GROUPS[] = {
    {"Basic controls", 7, 7, 142, 103},
    {"Extended controls", 153, 41, 69, 68},
    {"Miscellaneous", 7, 113, 215, 64},
    {"Mouse speed", 7, 181, 215, 42},
};

struct ListPlace {
    int labelX, labelY, x, y, width, dropHeight;
};

// Matched to LIST_TABLE by position alone; the ids at the line ends are not compared by any code.
const ListPlace PLACES[ControlsDialog::LISTS] = {
    {13, 49, 13, 60, 52, 131},      // 1004 Left
    {92, 49, 91, 60, 52, 131},      // 1005 Right
    {52, 23, 52, 33, 52, 128},      // 1006 Forwards
    {52, 79, 52, 89, 52, 161},      // 1007 Backwards
    {160, 49, 160, 60, 52, 131},    // 1008 Up
    {160, 79, 160, 89, 52, 131},    // 1009 Down
    {13, 122, 13, 132, 52, 131},    // 1010 Reset
    {74, 146, 74, 156, 52, 131},    // 1011 Screenshot
    {135, 146, 135, 156, 52, 131},  // 1012 Framerate counter
    {13, 146, 13, 157, 52, 131},    // 1013 Console
    {75, 121, 74, 132, 52, 131},    // 1014 Toggle demo/free flight
};

const char* const* keyNames()
{
    // Static because the view keeps only a pointer to this array after the function returns. A
    // null first entry marks it as not yet filled.
    static const char* names[KEY_TABLE_ROWS] = {};
    if (!names[0])
        for (int i = 0; i < KEY_TABLE_ROWS; ++i)
            names[i] = KEY_TABLE[i].name;
    return names;
}

}  // namespace

bool ControlsDialog::draw(KeyBindings& bindings, uint32_t* mouseSpeed)
{
    if (!open_)
        return false;
    // These entries live on the stack, which is enough because the view is used only within this
    // call. The selections they point to belong to the dialog and outlast it.
    platform::UiComboBox combos[LISTS];
    for (int i = 0; i < LISTS; ++i) {
        const ListPlace& p = PLACES[i];
        combos[i] = {LIST_TABLE[i].label, p.labelX, p.labelY, p.x, p.y, p.width, p.dropHeight, &selection[i]};
    }
    platform::UiDialogView view = {};
    view.title = "Controls";
    view.width = 229;
    view.height = 230;
    view.groups = GROUPS;
    view.groupCount = static_cast<int>(sizeof GROUPS / sizeof GROUPS[0]);
    view.combos = combos;
    view.comboCount = LISTS;
    view.items = keyNames();
    view.itemCount = KEY_TABLE_ROWS;
    view.sliderX = 13;
    view.sliderY = 195;
    view.sliderWidth = 201;
    view.sliderHeight = 22;
    view.sliderMin = MIN_SPEED;
    view.sliderMax = MAX_SPEED;
    view.sliderValue = &speed;
    view.okX = 172;
    view.okY = 7;
    view.cancelX = 172;
    view.cancelY = 24;
    view.buttonWidth = 50;
    view.buttonHeight = 14;
    // The bindings are already written when true is returned, so the caller can store them at
    // once. Cancel and a still open window both return false.
    switch (platform::drawDialogWindow(view)) {
    case platform::UiDialogResult::OK: ok(bindings, mouseSpeed); return true;
    case platform::UiDialogResult::CANCEL: cancel(); return false;
    case platform::UiDialogResult::OPEN: return false;
    }
    return false;
}
