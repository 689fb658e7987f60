// The pieces made from the one extension list agree: the flags the header declares are the
// ones the loader sets, every entry point is fetched under its name into its own pointer
// when its extension is present and cleared when it is not, and nothing else is looked up.
// The test reads the list itself with its own definitions of the list's macros.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "opengl/extensions.h"

namespace {

struct ListedEntryPoint {
    std::string lookup;
    void* (*pointer)();  // the value ext::<name> holds now
};

struct ListedExtension {
    std::string name;
    std::string alternative;
    bool window;
    bool* flag;
    std::vector<ListedEntryPoint> entryPoints;
};

std::vector<ListedExtension> listedExtensions()
{
    std::vector<ListedExtension> list;
#define GL_EXTENSION(name) list.push_back({#name, "", false, &ext::has_##name, {}});
#define GL_EXTENSION_OR(name, other) list.push_back({#name, #other, false, &ext::has_##name, {}});
#define WINDOW_EXTENSION(name) list.push_back({#name, "", true, &ext::has_##name, {}});
#define ENTRY_POINT_AS(type, name, lookup)                                                                             \
    list.back().entryPoints.push_back({lookup, [] { return reinterpret_cast<void*>(ext::name); }});
#define ENTRY_POINT(type, name) ENTRY_POINT_AS(type, name, #name)
#include "opengl/extension_list.inc"
    return list;
}

// Every name the lookup is asked for gets an address of its own, so a pointer stored into
// the wrong variable shows.
std::map<std::string, int> addressSlots;
std::vector<std::string> requested;
char addresses[1024];

void* distinctLookup(const char* name)
{
    requested.push_back(name);
    const auto slot = addressSlots.emplace(name, static_cast<int>(addressSlots.size())).first;
    return &addresses[slot->second % sizeof addresses];
}

void load(const std::string& glExtensions, const std::string& windowExtensions)
{
    requested.clear();
    ExtensionSources sources;
    sources.glExtensions = glExtensions.c_str();
    sources.wglExtensions = windowExtensions.c_str();
    sources.glVersion = "2.1";
    sources.getProcAddress = distinctLookup;
    loadExtensionsFrom(sources);
}

TEST(ExtensionList, HoldsTheKnownNamesOnce)
{
    const std::vector<ListedExtension> list = listedExtensions();
    size_t gl = 0, window = 0, entryPoints = 0;
    std::map<std::string, int> seen;
    for (const ListedExtension& e : list) {
        (e.window ? window : gl) += 1;
        EXPECT_EQ(seen[e.name]++, 0) << e.name;
        for (const ListedEntryPoint& p : e.entryPoints) {
            EXPECT_EQ(seen[p.lookup]++, 0) << p.lookup;
            ++entryPoints;
        }
    }
    EXPECT_EQ(gl, 60u);  // 56 flags of the classic list, three of framebuffer objects, float colour
    EXPECT_EQ(window, 7u);
    EXPECT_EQ(entryPoints, 302u);
}

TEST(ExtensionList, EveryExtensionAloneSetsItsFlagAndFetchesItsOwnEntryPoints)
{
    const std::vector<ListedExtension> list = listedExtensions();
    for (const ListedExtension& only : list) {
        std::vector<std::string> names = {only.name};
        if (!only.alternative.empty())
            names.push_back(only.alternative);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            // A capability is found in its own string; the GL string is tried by the
            // loader's own tests.
            load(only.window ? "" : name, only.window ? name : "");
            for (const ListedExtension& e : list)
                EXPECT_EQ(*e.flag, &e == &only) << e.name;
            std::vector<std::string> expected;
            for (const ListedEntryPoint& p : only.entryPoints) {
                expected.push_back(p.lookup);
                EXPECT_EQ(p.pointer(), &addresses[addressSlots.at(p.lookup) % sizeof addresses]) << p.lookup;
            }
            EXPECT_EQ(requested, expected);
        }
    }
}

TEST(ExtensionList, AllPresentThenNonePresent)
{
    const std::vector<ListedExtension> list = listedExtensions();
    std::string glNames, windowNames;
    for (const ListedExtension& e : list)
        (e.window ? windowNames : glNames) += e.name + " ";
    load(glNames, windowNames);
    for (const ListedExtension& e : list) {
        EXPECT_TRUE(*e.flag) << e.name;
        for (const ListedEntryPoint& p : e.entryPoints)
            EXPECT_NE(p.pointer(), nullptr) << p.lookup;
    }

    load("", "");
    EXPECT_TRUE(requested.empty());
    for (const ListedExtension& e : list) {
        EXPECT_FALSE(*e.flag) << e.name;
        for (const ListedEntryPoint& p : e.entryPoints)
            EXPECT_EQ(p.pointer(), nullptr) << p.lookup;
    }
}

}  // namespace
