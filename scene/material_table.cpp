// MaterialTable entries and the case-insensitive lookup with its fall-back to the first entry.
#include "scene/material_table.h"

#include <cstdlib>
#include <cstring>

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
    // The loop ends at the first terminator in either string, so this is true only when both end
    // together: "wall" against "WALLS" compares the terminator with 'S' and fails.
    return *a == *b;
}

}  // namespace

MaterialTable::~MaterialTable() { clear(); }

void MaterialTable::add(const char* name, int32_t width, int32_t height, Material* material, int32_t extraFlags)
{
    const size_t n = std::strlen(name);
    char* copy = static_cast<char*>(std::malloc(n + 1));
    std::memcpy(copy, name, n + 1);
    // Names are not checked for duplicates: a second entry of the same name is kept, but find
    // stops at the earlier one.
    entries.add(new Entry{copy, material, width, height, extraFlags});
}

bool MaterialTable::find(const char* name, int32_t* width, int32_t* height, Material** material,
                         int32_t* extraFlags) const
{
    const Entry* hit = nullptr;
    for (const Entry* e : entries) {
        if (equalsIgnoringCase(e->name, name)) {
            hit = e;
            break;
        }
    }
    const Entry* chosen = hit ? hit : (entries.count > 0 ? entries[0] : nullptr);
    *width = chosen ? chosen->width : 0;
    *height = chosen ? chosen->height : 0;
    *material = chosen ? chosen->material : nullptr;
    *extraFlags = chosen ? chosen->extraFlags : 0;
    return hit != nullptr;
}

void MaterialTable::clear()
{
    for (Entry* e : entries) {
        // The name came from malloc and goes back through free, while the material and the entry
        // are released with delete.
        std::free(e->name);
        delete e->material;
        delete e;
    }
    // The list still holds the deleted pointers here; emptying it keeps a second clear, or the
    // destructor, from deleting them again.
    entries.clear();
}
