// Shared by the content tests: where the generated content is (the build's staged tree
// when it holds what the current generator makes, else a fresh generation in a scratch
// folder, made once per test program) and the program's level reader run over a file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/demo_polygon.h"
#include "scene/material_table.h"
#include "scene/t3d_reader.h"
#include "tests/support/test_support.h"
#include "tools/assetgen/camera_path_builder.h"
#include "tools/assetgen/content_generator.h"
#include "tools/assetgen/level_builder.h"
#include "tools/assetgen/scene_model.h"
#include "tools/assetgen/sky_builder.h"
#include "tools/assetgen/t3d_writer.h"

namespace contentfixture {

struct ContentDirs {
    std::string bin;
    std::string textures;
};

inline bool stagedIsCurrent(const std::string& bin)
{
    return testsupport::readText(bin + "/ZivoVeve.t3d") == writeT3D(buildLevel(), "ZivoVeve") &&
           testsupport::readFile(bin + "/Path.pth") == encodePath(buildCameraPath()) &&
           testsupport::fileExists(bin + "/Music.ogg");
}

// The content to read back, generated at most once per program.
inline const ContentDirs& content()
{
    static ContentDirs dirs;
    static std::unique_ptr<testsupport::ScratchDir> scratch;
    if (!dirs.bin.empty())
        return dirs;
    std::string stage = FOGDEMO_STAGE_DIR;
    if (stagedIsCurrent(stage + "/bin")) {
        dirs = {stage + "/bin", stage + "/Textures"};
        return dirs;
    }
    scratch.reset(new testsupport::ScratchDir());
    ContentOptions options;
    options.binDir = scratch->file("bin");
    options.texturesDir = scratch->file("Textures");
    EXPECT_TRUE(generateContent(options));
    dirs = {options.binDir, options.texturesDir};
    return dirs;
}

// The program's material table: five names, each with its own material.
struct ReadScene {
    GrowArray<ScenePolygon*> polygons;
    MaterialTable materials;
    const char* names[5] = {"Dirt_su", "Dirt2a", "Lava-Dirt", "WLAVA", "CasWAL"};

    ReadScene()
    {
        for (int i = 0; i < 5; ++i)
            materials.add(names[i], 256, 256, new Material{i}, 0);
    }
    ~ReadScene()
    {
        for (ScenePolygon* p : polygons)
            delete p;
    }
    ReadScene(const ReadScene&) = delete;
    ReadScene& operator=(const ReadScene&) = delete;

    void load(const std::string& path, const Vector3& offset)
    {
        T3DReader reader;
        reader.load(path.c_str(), polygons, materials, createDemoPolygon, DemoPolygonFilter, offset);
    }
    void parse(const std::string& text, const Vector3& offset)
    {
        T3DReader reader;
        reader.setText(text.c_str());
        reader.parse(polygons, materials, createDemoPolygon, DemoPolygonFilter, offset);
    }
    // The polygons from `first` on as the generator's faces, in stored order.
    SceneModel asModel(int first = 0) const
    {
        SceneModel m;
        m.brushes.push_back(Brush());
        for (int i = first; i < polygons.count; ++i) {
            Face f;
            for (uint32_t k = 0; k < polygons[i]->vertexCount; ++k) {
                const Vector3& v = polygons[i]->vertices[k];
                f.vertices.push_back(Vec3(v.x, v.y, v.z));
            }
            m.brushes[0].faces.push_back(f);
        }
        return m;
    }
};

}  // namespace contentfixture
