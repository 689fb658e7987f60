// SettingsBaseline (see settings_baseline.h): one remembered value and copy per name,
// compared with the store and the copy when the part writes its copy back.
#include "framework/settings_baseline.h"

#include <strings.h>

#include "framework/settings_store.h"
#include "framework/text_string.h"

// Takes a typed snapshot of a stored value, integer first, then text, else none, so that a later
// comparison notices a change of type or a removal as well as a new number. remember saves such a
// snapshot beside the caller's copy, and writeInt takes a fresh one to decide whether to write.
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

void SettingsBaseline::remember(const SettingsStore& store, const char* name, int32_t copy)
{
    Entry* e = find(name);
    if (!e) {
        entries_.push_back(Entry{name, Value(), copy, true});
        e = &entries_.back();
    }
    e->stored = storedValue(store, name);
    e->copy = copy;
    e->ours = true;
}

bool SettingsBaseline::writeInt(SettingsStore& store, const char* name, int32_t value)
{
    Entry* e = find(name);
    const bool changedHere = !e || value != e->copy;
    const bool untouchedElsewhere = e && e->ours && storedValue(store, name) == e->stored;
    // With 37 remembered and 65 stored since, writing 37 keeps 65; writing 39 sets 39. A missing
    // entry counts as changed, so e is not null inside this branch.
    if (!changedHere && !untouchedElsewhere) {
        e->ours = false;
        return false;
    }
    const bool written = store.writeInt(name, value);
    remember(store, name, value);
    return written;
}
