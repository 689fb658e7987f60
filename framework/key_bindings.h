// KeyBindings: the eleven configurable virtual-key codes of the application, with their
// defaults and stored names, and the settings the application reads at start and writes at
// exit. Relies on SettingsStore for the settings file.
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

// Start of the program: reads LeftKey … ConsoleKey and then SoundVolume from the settings
// file; each value that is missing keeps what the destination holds.
void readStartSettings(KeyBindings* bindings, int32_t* soundVolume);

// Exit of the program: writes the ten stored bindings in table order with one save. False
// when the settings could not be written.
bool writeExitSettings(const KeyBindings& bindings);
