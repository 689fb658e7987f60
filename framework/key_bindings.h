// KeyBindings: the eleven configurable virtual-key codes of the application, with their
// defaults and stored names, and the settings the application reads at start and writes at
// exit.
#pragma once

#include <cstdint>

class KeyBindings {
public:
    int32_t left = 37;          // left arrow
    int32_t right = 39;         // right arrow
    int32_t up = 17;            // Ctrl
    int32_t down = 16;          // Shift
    int32_t forwards = 38;      // up arrow
    int32_t backwards = 40;     // down arrow
    int32_t reset = 13;         // Enter
    int32_t screenshot = 120;   // F9
    int32_t showFps = 32;       // Space
    int32_t console = 9;        // Tab
    int32_t toggleFlight = 70;  // F; never stored, so every start begins with F

    struct Binding {
        const char* settingName;  // null for ToggleFlight
        int32_t defaultCode;
        int32_t KeyBindings::*code;
    };
    // The eleven bindings in table order: Left, Right, Up, Down, Forwards, Backwards,
    // Reset, Screenshot, ShowFps, Console (the ten stored ones), then ToggleFlight.
    static const Binding TABLE[11];
    static const int STORED_COUNT = 10;

    void setDefaults();
};

class SettingsBaseline;

// Start of the program: reads LeftKey … ConsoleKey and then SoundVolume from the settings
// file; each value that is missing keeps what the destination holds. A binding may be
// stored as a code (ForwardsKey = 87) or as a key's name in the controls dialog's key table
// (ForwardsKey = "W", "Up", "F9"); a name that is no key keeps the binding and is said on
// standard error. stored (may be null) remembers the ten values as they were read.
void readStartSettings(KeyBindings* bindings, int32_t* soundVolume, SettingsBaseline* stored = nullptr);

// The controls dialog's OK and the exit of the program: writes the ten stored bindings in
// table order as codes, with one save. With stored (remembered at start), a value someone
// else changed in the meantime (the console's set) is left as it is. False when the
// settings could not be written.
bool writeKeyBindings(const KeyBindings& bindings, SettingsBaseline* stored = nullptr);
