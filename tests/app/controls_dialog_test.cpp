// The controls dialog: its 82-row key table in the dialog's order, the lists opened from the
// bindings, OK writing bindings and mouse speed, Cancel changing nothing, a binding outside
// the table surviving OK, and the trackbar's range.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/controls_dialog.h"
#include "framework/key_table.h"

namespace {

// The dialog is worked through its public members: a test opens it on a set of bindings, changes
// selection and speed as a user would, calls ok or cancel and reads the bindings back. Selections
// are rows of KEY_TABLE, not key codes, and lists are positions in LIST_TABLE, not control ids;
// row and listOf translate. Both give -1 for no match, which is also the selection of a key
// outside the table.
int row(const char* name)
{
    for (int i = 0; i < KEY_TABLE_ROWS; ++i)
        if (std::string(KEY_TABLE[i].name) == name)
            return i;
    return -1;
}

// The tests use the result directly as an index into selection, so id must be one that LIST_TABLE
// holds.
int listOf(int id)
{
    for (int i = 0; i < ControlsDialog::LISTS; ++i)
        if (ControlsDialog::LIST_TABLE[i].id == id)
            return i;
    return -1;
}

}  // namespace

TEST(KeyTable, HoldsTheEightyTwoKeysInTheDialogsOrder)
{
    // A set drops duplicates, so its size counts distinct codes: one key listed twice among 82
    // rows would give 81.
    std::set<int> codes;
    for (const KeyTableRow& r : KEY_TABLE)
        codes.insert(r.code);
    EXPECT_EQ(codes.size(), 82u);  // no key twice

    // The marks pin both ends of each block with consecutive codes, such as A to Z in rows 24 to
    // 49 for codes 65 to 90. The operator keys from row 60 on are listed one by one because their
    // codes are out of order.
    const struct {
        int row;
        int code;
        const char* name;
    } marks[] = {
        {0, 9, "Tab"},         {3, 13, "Enter"},       {13, 40, "Down"},
        {14, 48, "0"},         {23, 57, "9"},          {24, 65, "A"},
        {49, 90, "Z"},         {50, 96, "Numpad 0"},   {59, 105, "Numpad 9"},
        {60, 107, "+"},        {61, 109, "-"},         {62, 106, "*"},
        {63, 111, "/"},        {64, 108, "Separator"}, {65, 110, "Decimal"},
        {66, 112, "F1"},       {77, 123, "F12"},       {78, 19, "Pause"},
        {79, 20, "Caps Lock"}, {80, 144, "Num Lock"},  {81, 145, "Scroll Lock"},
    };
    for (const auto& m : marks) {
        EXPECT_EQ(KEY_TABLE[m.row].code, m.code) << m.name;
        EXPECT_STREQ(KEY_TABLE[m.row].name, m.name);
        // The lookup by code has to lead back to the same row, as the dialog needs both
        // directions.
        EXPECT_EQ(keyTableRowOf(m.code), m.row) << m.name;
    }
    EXPECT_EQ(keyTableRowOf(124), -1);  // F13
    EXPECT_EQ(keyTableRowOf(27), -1);   // Escape is never offered
}

TEST(ControlsDialog, ListsOpenOnTheCurrentBindingsAndToggleFlightOnF)
{
    KeyBindings bindings;
    bindings.setDefaults();
    ControlsDialog dialog;
    dialog.open(bindings, 5);
    EXPECT_TRUE(dialog.isOpen());
    const struct {
        int id;
        const char* key;
    } expected[] = {
        {1004, "Left"},  {1005, "Right"}, {1006, "Up"},    {1007, "Down"}, {1008, "Ctrl"}, {1009, "Shift"},
        {1010, "Enter"}, {1011, "F9"},    {1012, "Space"}, {1013, "Tab"},  {1014, "F"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(dialog.selection[listOf(e.id)], row(e.key)) << e.id;
    EXPECT_EQ(dialog.speed, 5);
}

TEST(ControlsDialog, OkWritesEveryListAndTheSpeedCancelWritesNothing)
{
    KeyBindings bindings;
    bindings.setDefaults();
    uint32_t mouseSpeed = 5;
    ControlsDialog dialog;

    dialog.open(bindings, mouseSpeed);
    dialog.selection[listOf(1013)] = row("C");
    dialog.selection[listOf(1006)] = row("W");
    dialog.speed = 9;
    dialog.cancel();
    EXPECT_FALSE(dialog.isOpen());
    // 9 is Tab and 38 is Up, the defaults, so the edits made before cancel stayed in the dialog.
    EXPECT_EQ(bindings.console, 9);
    EXPECT_EQ(bindings.forwards, 38);
    EXPECT_EQ(mouseSpeed, 5u);

    dialog.open(bindings, mouseSpeed);
    EXPECT_EQ(dialog.selection[listOf(1013)], row("Tab"));  // Cancel left nothing behind
    dialog.selection[listOf(1013)] = row("C");
    dialog.selection[listOf(1006)] = row("W");
    // Numpad 5 is row 55, five after Numpad 0, and its code is 96 + 5 = 101, the value expected
    // below.
    dialog.selection[listOf(1014)] = row("Numpad 5");
    dialog.speed = 9;
    dialog.ok(bindings, &mouseSpeed);
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(bindings.console, 'C');
    EXPECT_EQ(bindings.forwards, 'W');
    EXPECT_EQ(bindings.toggleFlight, 101);
    // This list was not touched, so ok must write back the Left key it was opened with.
    EXPECT_EQ(bindings.left, 37);
    EXPECT_EQ(mouseSpeed, 9u);

    // Without a main window at that moment, only the bindings change.
    dialog.open(bindings, mouseSpeed);
    dialog.speed = 2;
    dialog.selection[listOf(1004)] = row("A");
    dialog.ok(bindings, nullptr);
    EXPECT_EQ(bindings.left, 'A');
}

TEST(ControlsDialog, ABindingOutsideTheTableShowsNoSelectionAndSurvivesOk)
{
    KeyBindings bindings;
    bindings.setDefaults();
    bindings.screenshot = 124;  // F13, stored by hand
    ControlsDialog dialog;
    uint32_t mouseSpeed = 5;
    dialog.open(bindings, mouseSpeed);
    EXPECT_EQ(dialog.selection[listOf(1011)], -1);
    // With a selection of -1 there is no row to take a code from, so ok has to leave the binding
    // as it was.
    dialog.ok(bindings, &mouseSpeed);
    EXPECT_EQ(bindings.screenshot, 124);
}

TEST(ControlsDialog, AStoredSpeedOutsideOneToTenIsShownAndStoredClamped)
{
    KeyBindings bindings;
    bindings.setDefaults();
    // Covers both limits, the values just outside them and the largest stored value. Read as a
    // signed number, 0xFFFFFFFF would be -1 and end up as 1 instead of 10.
    const struct {
        uint32_t stored;
        uint32_t kept;
    } cases[] = {{0, 1}, {1, 1}, {10, 10}, {11, 10}, {0xFFFFFFFFu, 10}};
    for (const auto& c : cases) {
        ControlsDialog dialog;
        uint32_t speed = c.stored;
        dialog.open(bindings, speed);
        // Nothing is changed between open and ok, so a different speed afterwards comes from the
        // clamping alone.
        dialog.ok(bindings, &speed);
        EXPECT_EQ(speed, c.kept) << c.stored;
    }
}
