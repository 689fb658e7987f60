// MaterialTable: case-insensitive lookup in insertion order, the fall-back to the first
// entry with a false result, an empty table, and clearing.
#include <gtest/gtest.h>

#include "scene/material_table.h"

TEST(MaterialTable, FindIgnoresCaseAndFallsBackToTheFirstEntry)
{
    MaterialTable table;
    Material* first = new Material{1};
    Material* second = new Material{2};
    Material* twin = new Material{3};
    table.add("Dirt_su", 256, 128, first, 0);
    table.add("CasWAL", 64, 32, second, 0x10);
    table.add("caswal", 8, 8, twin, 0);  // a later duplicate is never found

    // "Dirt" is shorter than a stored name and "CasWALL" longer, so both miss: only whole names
    // match. A miss still expects the first entry's material, 256, 128 and flags 0.
    struct Case {
        const char* name;
        bool found;
        Material* material;
        int32_t width, height, flags;
    } cases[] = {
        {"CasWAL", true, second, 64, 32, 0x10}, {"cASwal", true, second, 64, 32, 0x10},
        {"dirt_SU", true, first, 256, 128, 0},  {"Dirt", false, first, 256, 128, 0},
        {"", false, first, 256, 128, 0},        {"CasWALL", false, first, 256, 128, 0},
    };
    for (const Case& c : cases) {
        // No entry holds -1, so an output that find leaves unwritten fails the checks below, on a
        // hit or a miss.
        int32_t w = -1, h = -1, f = -1;
        Material* m = nullptr;
        EXPECT_EQ(table.find(c.name, &w, &h, &m, &f), c.found) << c.name;
        EXPECT_EQ(m, c.material) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
        EXPECT_EQ(f, c.flags) << c.name;
    }
}

TEST(MaterialTable, EmptyTableAndClear)
{
    MaterialTable table;
    int32_t w = -1, h = -1, f = -1;
    // A non-null start value, never dereferenced, so the null check below proves that find wrote
    // the pointer.
    Material* m = reinterpret_cast<Material*>(&table);
    EXPECT_FALSE(table.find("x", &w, &h, &m, &f));
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(f, 0);

    table.add("a", 1, 1, new Material{5}, 0);
    table.clear();
    EXPECT_EQ(table.entries.count, 0);
    // A cleared table must take entries again, and this one becomes its first.
    table.add("b", 2, 2, new Material{6}, 0);
    EXPECT_TRUE(table.find("B", &w, &h, &m, &f));
    // Texture 6 tells the new entry's material from the cleared one's, which held 5.
    EXPECT_EQ(m->texture, 6);
}
