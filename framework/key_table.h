// The keys a binding can be set to in the controls dialog: 82 rows of virtual-key code and
// display name, in the dialog's list order (the lists are not sorted). The names also serve
// the settings file, where a binding may be given by name.
#pragma once

#include <cstdint>

struct KeyTableRow {
    int32_t code;
    const char* name;
};

const int KEY_TABLE_ROWS = 82;
extern const KeyTableRow KEY_TABLE[KEY_TABLE_ROWS];

// The row of a virtual-key code, or −1 when the code is not in the table (F13, say).
int keyTableRowOf(int32_t code);
// The code of a key named as in the table ("W", "Up", "F9", "Numpad 0", "Caps Lock"),
// without regard to case; −1 for any other text.
int32_t keyCodeForName(const char* name);
