// Reading a stored choice; the complaint about a value that names none comes once per value
// name, however often the scene loads.
#include "demo/stored_choice.h"

#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

#include "framework/settings_store.h"
#include "framework/text_string.h"

int choiceFromName(const char* name, const char* const* names, int count)
{
    // A null name skips the loop and so gives −1; of names that differ only in case, the first
    // wins.
    for (int k = 0; name && k < count; ++k)
        if (strcasecmp(name, names[k]) == 0)
            return k;
    return -1;
}

int readStoredChoice(const char* valueName, const char* const* names, int count, const char* what)
{
    SettingsStore store;
    store.load();
    TextString text;
    int32_t number = 0;
    int choice = 0;
    // The number is read only when no text is found, so a text that matches no name becomes −1
    // without being tried as a number. With a count of 3, the number 2 is kept and 3 becomes −1.
    if (store.readString(valueName, &text))
        choice = choiceFromName(text.c_str(), names, count);
    else if (store.readInt(valueName, &number))
        choice = number >= 0 && number < count ? number : -1;
    if (choice >= 0)
        return choice;

    // Static, so the names already reported outlast the call.
    static std::vector<std::string> told;
    for (const std::string& name : told)
        if (name == valueName)
            return 0;
    told.push_back(valueName);
    // Each name leaves a trailing comma that leads into the number range: two names a and b print
    // as "a", "b", 0 to 1.
    std::string accepted;
    for (int k = 0; k < count; ++k)
        accepted += std::string("\"") + names[k] + "\", ";
    std::fprintf(stderr, "fogdemo: the stored %s names no %s (%s0 to %d); using \"%s\"\n", valueName, what,
                 accepted.c_str(), count - 1, names[0]);
    return 0;
}
