// SettingsBaseline (see settings_baseline.h): one remembered value per name, compared with
// what the store holds when the part writes its copy back.
#include "framework/settings_baseline.h"

#include <strings.h>

#include "framework/settings_store.h"
#include "framework/text_string.h"

SettingsBaseline::Value SettingsBaseline::storedValue(const SettingsStore& store, const char* name)
{
    Value v;
    TextString text;
    if (store.readInt(name, &v.integer)) {
        v.kind = Kind::INTEGER;
    } else if (store.readString(name, &text)) {
        v.kind = Kind::TEXT;
        v.text = text.c_str();
    }
    return v;
}

SettingsBaseline::Entry* SettingsBaseline::find(const char* name)
{
    for (Entry& e : entries_)
        if (strcasecmp(e.name.c_str(), name) == 0)  // stored names compare without case
            return &e;
    return nullptr;
}

void SettingsBaseline::remember(const SettingsStore& store, const char* name)
{
    Entry* e = find(name);
    if (!e) {
        entries_.push_back({name, Value()});
        e = &entries_.back();
    }
    e->value = storedValue(store, name);
}

bool SettingsBaseline::writeInt(SettingsStore& store, const char* name, int32_t value)
{
    const Entry* e = find(name);
    const bool changedElsewhere = e && !(storedValue(store, name) == e->value);
    const bool written = !changedElsewhere && store.writeInt(name, value);
    remember(store, name);
    return written;
}
