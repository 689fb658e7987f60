// KeyBindings (see key_bindings.h): defaults, and the start and exit settings on the
// settings file through SettingsStore.
#include "framework/key_bindings.h"

#include <cstdio>

#include "framework/key_table.h"
#include "framework/settings_baseline.h"
#include "framework/settings_store.h"
#include "framework/text_string.h"

// Ties each setting name and default code to a KeyBindings member through a member pointer, so
// that defaults, reading and writing are loops over one table. Reading fills the bindings from a
// freshly loaded store and can record them in a baseline; writing hands the same rows to that
// baseline, which decides whether each value is set. The loops over the file stop at STORED_COUNT,
// so the row without a name must stay last.
const KeyBindings::Binding KeyBindings::TABLE[11] = {
    {"LeftKey", 37, &KeyBindings::left},
    {"RightKey", 39, &KeyBindings::right},
    {"UpKey", 17, &KeyBindings::up},
    {"DownKey", 16, &KeyBindings::down},
    {"ForwardsKey", 38, &KeyBindings::forwards},
    {"BackwardsKey", 40, &KeyBindings::backwards},
    {"ResetKey", 13, &KeyBindings::reset},
    {"ScreenshotKey", 120, &KeyBindings::screenshot},
    {"ShowFpsKey", 32, &KeyBindings::showFps},
    {"ConsoleKey", 9, &KeyBindings::console},
    {nullptr, 70, &KeyBindings::toggleFlight},
};

void KeyBindings::setDefaults()
{
    for (const Binding& binding : TABLE)
        this->*binding.code = binding.defaultCode;
}

namespace {

// A binding stored as a key's name (ForwardsKey = "W") rather than its code.
void readKeyName(const SettingsStore& store, const char* name, int32_t* code)
{
    TextString text;
    if (!store.readString(name, &text))
        return;
    // Codes in the key table are positive, so a negative result can only mean an unknown name.
    const int32_t named = keyCodeForName(text.c_str());
    if (named >= 0)
        *code = named;
    else
        std::fprintf(stderr, "fogdemo: %s = \"%s\" in %s is not a key name; the binding stays %d\n", name, text.c_str(),
                     store.path().c_str(), *code);
}

}  // namespace

void readStartSettings(KeyBindings* bindings, int32_t* soundVolume, SettingsBaseline* stored)
{
    SettingsStore store;
    store.load();
    for (int i = 0; i < KeyBindings::STORED_COUNT; ++i) {
        const KeyBindings::Binding& binding = KeyBindings::TABLE[i];
        int32_t* code = &(bindings->*binding.code);
        // A value that is not an integer gets a second chance as a key name: "W" fails here and
        // readKeyName turns it into 87.
        if (!store.readInt(binding.settingName, code))
            readKeyName(store, binding.settingName, code);
        // Remembered after the name is resolved, so the copy is the code in use even when the file
        // holds text.
        if (stored)
            stored->remember(store, binding.settingName, *code);
    }
    store.readInt("SoundVolume", soundVolume);
}

bool writeKeyBindings(const KeyBindings& bindings, SettingsBaseline* stored)
{
    SettingsBaseline nothingRemembered;  // without one every value is written
    SettingsBaseline& baseline = stored ? *stored : nothingRemembered;
    SettingsStore store;
    // Loaded afresh, so the baseline compares against what the file holds now, not what it held at
    // start.
    store.load();
    for (int i = 0; i < KeyBindings::STORED_COUNT; ++i) {
        const KeyBindings::Binding& binding = KeyBindings::TABLE[i];
        baseline.writeInt(store, binding.settingName, bindings.*binding.code);
    }
    return store.save();
}
