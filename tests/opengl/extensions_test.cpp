// The extension loader: whole-word search, one flag per extension, the entry points each
// present extension brings (and none of an absent one), the compression fallback, the
// window-system capabilities and where they are looked for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "opengl/extensions.h"
#include "tests/support/test_support.h"

namespace {

// The loader runs here without a GL context: load() passes it made-up extension strings and a
// lookup that records each name asked for, and the tests then read the global flags, the
// entry-point pointers and that record. Flags and pointers keep their values until the next load,
// so a test loads first and checks after. Names placed in the unavailable set make the lookup
// fail, and the fixture empties that set after each test. The searching, hiding and capability
// functions are tested directly on strings.
std::vector<std::string> requested;
std::set<std::string> unavailable;

// Stands in for every entry point. It is never called; the tests ask only whether a pointer is
// null, so one shared address is enough.
void someFunction() {}

// The name is recorded before the answer is chosen, so failed lookups count as requests too.
void* recordingLookup(const char* name)
{
    requested.push_back(name);
    return unavailable.count(name) ? nullptr : reinterpret_cast<void*>(&someFunction);
}

// Clearing the record first makes requested describe this load alone. Without a second argument
// the loader gets a null capability string, not an empty one. The version is fixed, so what
// changes between calls is the strings.
void load(const char* glExtensions, const char* wglExtensions = nullptr)
{
    requested.clear();
    ExtensionSources sources;
    sources.glExtensions = glExtensions;
    sources.wglExtensions = wglExtensions;
    sources.glVersion = "2.1";
    sources.getProcAddress = recordingLookup;
    loadExtensionsFrom(sources);
}

class ExtensionLoader : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a name made unavailable in one test can't make
    // lookups fail in the next.
    void TearDown() override { unavailable.clear(); }
};

// A hit counts only with the string's start or a space before it and a space or the end after it.
// A hit that fails this must not stop the search: in the second case the first match is followed
// by x and the right one comes later. A null string or an empty name finds nothing.
TEST(HasExtension, FindsWholeWordsOnly)
{
    struct Case {
        const char* string;
        const char* name;
        bool found;
    } cases[] = {
        {"GL_EXT_texture3Dx GL_EXT_texture", "GL_EXT_texture3D", false},     // only as a longer name's start
        {"GL_EXT_texture3Dx GL_EXT_texture3D ", "GL_EXT_texture3D", true},   // exact occurrence later on
        {"GL_ARB_multitexture GL_EXT_texture3D", "GL_EXT_texture3D", true},  // last, no trailing space
        {"GL_EXT_texture3D", "GL_EXT_texture3D", true},
        {"XGL_EXT_texture3D", "GL_EXT_texture3D", false},  // only as a longer name's end
        {"GL_ARB_texture_env_combine GL_EXT_texture3D GL_ARB_x", "GL_ARB_x", true},
        {"", "GL_EXT_texture3D", false},
        {nullptr, "GL_EXT_texture3D", false},
        {"GL_EXT_texture3D", "", false},
    };
    // The null case is printed as text, because streaming a null char pointer is not allowed.
    for (const Case& c : cases)
        EXPECT_EQ(hasExtension(c.string, c.name), c.found) << (c.string ? c.string : "(null)") << " / " << c.name;
}

TEST(HiddenExtensions, OnlyWholeListedNamesAreTakenOut)
{
    const char* all = "GL_EXT_texture3D GL_EXT_texture GL_EXT_blend_subtract GL_ARB_multitexture";
    // GL_EXT_texture is also the start of GL_EXT_texture3D, which must stay. The gap closes to a
    // single space, so the result is still a well-formed list.
    EXPECT_EQ(withoutExtensions(all, "GL_EXT_texture"), "GL_EXT_texture3D GL_EXT_blend_subtract GL_ARB_multitexture");
    // Names to hide are separated by commas, unlike the extension string with its spaces. Here the
    // last two names go and no trailing space is left.
    EXPECT_EQ(withoutExtensions(all, "GL_EXT_blend_subtract,GL_ARB_multitexture"), "GL_EXT_texture3D GL_EXT_texture");
    EXPECT_EQ(withoutExtensions(all, ""), all);
    // A null string gives an empty one, so the caller can use the result without a check.
    EXPECT_EQ(withoutExtensions(nullptr, "x"), "");
}

TEST_F(ExtensionLoader, EveryPresentExtensionFetchesItsEntryPoints)
{
    // A count of 0 marks an extension that only sets its flag, for instance one that adds
    // constants but no calls.
    struct Case {
        const char* extension;
        size_t entryPoints;
    } cases[] = {
        {"GL_ARB_multisample", 1},
        {"GL_ARB_multitexture", 10},
        {"GL_ARB_texture_compression", 7},
        {"GL_ARB_transpose_matrix", 4},
        {"GL_ARB_vertex_blend", 10},
        {"GL_ARB_vertex_buffer_object", 11},
        {"GL_ARB_vertex_program", 62},
        {"GL_ARB_fragment_program", 0},
        {"GL_ATI_element_array", 3},
        {"GL_ATI_envmap_bumpmap", 4},
        {"GL_ATI_fragment_shader", 14},
        {"GL_ATI_map_object_buffer", 2},
        {"GL_ATI_pn_triangles", 2},
        {"GL_ATI_vertex_array_object", 12},
        {"GL_ATI_vertex_attrib_array_object", 1},
        {"GL_ATI_vertex_streams", 37},
        {"GL_EXT_blend_color", 1},
        {"GL_EXT_blend_func_separate", 1},
        {"GL_EXT_blend_subtract", 1},
        {"GL_EXT_blend_minmax", 0},
        {"GL_EXT_compiled_vertex_array", 2},
        {"GL_EXT_draw_range_elements", 1},
        {"GL_EXT_fog_coord", 5},
        {"GL_EXT_polygon_offset", 1},
        {"GL_EXT_texture3D", 1},
        {"GL_EXT_vertex_shader", 42},
        {"GL_GL2_shader_objects", 41},
        {"GL_GL2_vertex_shader", 2},
        {"GL_NV_occlusion_query", 7},
        {"GL_NV_register_combiners", 13},
        {"GL_NV_vertex_array_range", 4},
        {"GL_ARB_texture_env_combine", 0},
        {"GL_SGIS_generate_mipmap", 0},
    };
    for (const Case& c : cases) {
        // Each extension is loaded alone, so the whole record belongs to it; a lookup made for an
        // absent extension would raise the count.
        load(c.extension);
        EXPECT_EQ(requested.size(), c.entryPoints) << c.extension;
        // The set drops repeats, so equal sizes mean that no name was asked for twice. The count
        // alone would miss one name repeated in place of another.
        const std::set<std::string> distinct(requested.begin(), requested.end());
        EXPECT_EQ(distinct.size(), requested.size()) << c.extension << " asks for a name twice";
    }
}

TEST_F(ExtensionLoader, FlagsAndPointersFollowTheLastContext)
{
    load("GL_ARB_multitexture GL_EXT_texture3D GL_EXT_blend_subtract");
    EXPECT_TRUE(ext::has_GL_ARB_multitexture);
    EXPECT_TRUE(ext::has_GL_EXT_texture3D);
    EXPECT_TRUE(ext::has_GL_EXT_blend_subtract);
    EXPECT_FALSE(ext::has_GL_ARB_texture_env_combine);
    EXPECT_NE(ext::glActiveTextureARB, nullptr);
    EXPECT_NE(ext::glMultiTexCoord3fvARB, nullptr);
    EXPECT_NE(ext::glTexImage3DEXT, nullptr);
    EXPECT_NE(ext::glBlendEquationEXT, nullptr);

    // A later context without them: every flag is rewritten and nothing points into the
    // old context any more.
    load("GL_ARB_texture_env_combine");
    EXPECT_FALSE(ext::has_GL_ARB_multitexture);
    EXPECT_FALSE(ext::has_GL_EXT_texture3D);
    EXPECT_TRUE(ext::has_GL_ARB_texture_env_combine);
    // Null pointers matter as much as the flags: an address from the former context may be invalid
    // in the new one, while null can be tested for.
    EXPECT_EQ(ext::glActiveTextureARB, nullptr);
    EXPECT_EQ(ext::glTexImage3DEXT, nullptr);
    EXPECT_EQ(ext::glBlendEquationEXT, nullptr);
}

TEST_F(ExtensionLoader, EitherEdgeClampNameSetsTheOneFlag)
{
    // Two names share one flag, which carries the EXT name. Each is loaded alone, so neither can
    // hide a failure of the other.
    for (const char* string : {"GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp"}) {
        load(string);
        EXPECT_TRUE(ext::has_GL_EXT_texture_edge_clamp) << string;
    }
    // The whole-word rule must hold inside the loader as well: a longer name doesn't set the flag.
    load("GL_EXT_texture_edge_clampX");
    EXPECT_FALSE(ext::has_GL_EXT_texture_edge_clamp);
}

TEST_F(ExtensionLoader, CompressionWithoutItsUploadCallReadsAbsent)
{
    load("GL_ARB_texture_compression");
    // This first load shows that the string alone sets the flag, so the change after the second
    // load comes from the failed lookup.
    EXPECT_TRUE(ext::has_GL_ARB_texture_compression);
    // The extension is still listed, but a set flag beside a null upload pointer would lead
    // callers that trust the flag into a null call. The loader therefore clears the flag.
    unavailable.insert("glCompressedTexImage2DARB");
    load("GL_ARB_texture_compression");
    EXPECT_FALSE(ext::has_GL_ARB_texture_compression);
}

TEST_F(ExtensionLoader, CapabilitiesAreFoundInEitherString)
{
    load("GL_ARB_multitexture WGL_EXT_swap_control", "WGL_ARB_pixel_format WGL_ARB_multisample");
    EXPECT_TRUE(ext::has_WGL_ARB_pixel_format);
    EXPECT_TRUE(ext::has_WGL_ARB_multisample);
    EXPECT_TRUE(ext::has_WGL_EXT_swap_control);  // listed only in the GL string
    EXPECT_FALSE(ext::has_WGL_ARB_pbuffer);

    // The capability now stands in the GL string and the other string is null, which must neither
    // crash nor stop the search. The flag for WGL_ARB_pixel_format, set by the load above, has to
    // be cleared.
    load("WGL_ARB_pbuffer", nullptr);  // no capability string at all
    EXPECT_TRUE(ext::has_WGL_ARB_pbuffer);
    EXPECT_FALSE(ext::has_WGL_ARB_pixel_format);
}

TEST_F(ExtensionLoader, TheKnownListSaysWhatTheLastContextHad)
{
    // The clamp extension is given under its SGIS name, yet the listing below must show it under
    // the EXT name, since a line stands for a flag and not for the name that set it.
    load("GL_SGIS_texture_edge_clamp GL_ARB_multitexture", "WGL_ARB_pixel_format");
    const std::string listing = describeKnownExtensions();
    const std::vector<std::string> lines = testsupport::splitLines(listing, "\r\n");
    EXPECT_EQ(lines.front(), "GL_ARB_depth_texture no");  // the list's order
    EXPECT_EQ(lines.back(), "WGL_EXT_swap_control no");   // no empty last line
    // Only the first and last lines are checked by place. The rest are looked up in a set, so the
    // check doesn't depend on their positions.
    const std::set<std::string> all(lines.begin(), lines.end());
    for (const char* line : {"GL_ARB_multitexture yes", "GL_EXT_texture_edge_clamp yes", "WGL_ARB_pixel_format yes",
                             "GL_EXT_texture3D no", "WGL_ARB_multisample no"})
        EXPECT_EQ(all.count(line), 1u) << line;
    for (const std::string& line : lines) {
        // The length test comes first because size() - 4 is unsigned: on a shorter line it would
        // wrap round to a huge position and compare would throw.
        const bool endsInState = line.size() > 4 && (line.compare(line.size() - 4, 4, " yes") == 0 ||
                                                     line.compare(line.size() - 3, 3, " no") == 0);
        // Extension names begin with capitals, GL_ or WGL_, and entry points with a small gl, so
        // two letters are enough to tell them apart.
        EXPECT_TRUE(endsInState && line.compare(0, 2, "gl") != 0) << line;  // extensions only, no entry points
    }
}

TEST(PlatformCapabilities, TellWhatTheContextOffers)
{
    // A feature can come from the version or from an extension: 1.5 brings multisampling without
    // naming it, while 1.2.1 doesn't. Float targets need render targets as well, so the 1.5 row
    // has GL_ARB_texture_float and still gets none. Swap control follows its own argument alone.
    struct Case {
        const char* version;
        const char* extensions;
        bool swapControl;
        bool multisample, renderTargets, floatTargets, swap;
    } cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "", true, true, true, true, true},
        {"1.2.1", "GL_EXT_framebuffer_object", false, false, true, false, false},
        {"2.1", "GL_ARB_multisample GL_EXT_framebuffer_object GL_ARB_texture_float", false, true, true, true, false},
        {"1.5", "GL_ARB_texture_float", true, true, false, false, true},
        {nullptr, nullptr, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::string caps = platformCapabilities(c.version, c.extensions, c.swapControl);
        SCOPED_TRACE(caps);
        // Pixel format is offered in every row, even with a null version and null extensions, and
        // WGL_ARB_make_current_read in none. The result is a space-separated list, so hasExtension
        // can search it like a driver's string.
        EXPECT_TRUE(hasExtension(caps.c_str(), "WGL_ARB_pixel_format"));
        EXPECT_EQ(hasExtension(caps.c_str(), "WGL_ARB_multisample"), c.multisample);
        EXPECT_EQ(hasExtension(caps.c_str(), "WGL_ARB_pbuffer"), c.renderTargets);
        EXPECT_EQ(hasExtension(caps.c_str(), "WGL_ARB_render_texture"), c.renderTargets);
        EXPECT_EQ(hasExtension(caps.c_str(), "WGL_ATI_pixel_format_float"), c.floatTargets);
        EXPECT_EQ(hasExtension(caps.c_str(), "WGL_EXT_swap_control"), c.swap);
        EXPECT_FALSE(hasExtension(caps.c_str(), "WGL_ARB_make_current_read"));
    }
}

TEST_F(ExtensionLoader, VersionIsRead)
{
    ExtensionSources sources;
    // The number is not at the start here, so the reader has to pass over the words before it to
    // find 3 and 2. The other sources keep their defaults, and the loader must cope with that.
    sources.glVersion = "OpenGL ES 3.2 Mesa";
    loadExtensionsFrom(sources);
    EXPECT_EQ(ext::glMajorVersion, 3);
    EXPECT_EQ(ext::glMinorVersion, 2);
}

}  // namespace
