// KeyBindings (see key_bindings.h): defaults, and the start and exit settings on the
// settings file through SettingsStore.
#include "framework/key_bindings.h"

#include "framework/settings_store.h"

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

void readStartSettings(KeyBindings* bindings, int32_t* soundVolume)
{
    SettingsStore store;
    store.load();
    for (int i = 0; i < KeyBindings::STORED_COUNT; ++i) {
        const KeyBindings::Binding& binding = KeyBindings::TABLE[i];
        store.readInt(binding.settingName, &(bindings->*binding.code));
    }
    store.readInt("SoundVolume", soundVolume);
}

bool writeExitSettings(const KeyBindings& bindings)
{
    SettingsStore store;
    store.load();
    for (int i = 0; i < KeyBindings::STORED_COUNT; ++i) {
        const KeyBindings::Binding& binding = KeyBindings::TABLE[i];
        store.writeInt(binding.settingName, bindings.*binding.code);
    }
    return store.save();
}
