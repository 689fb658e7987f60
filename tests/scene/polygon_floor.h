// A floor of scene polygons for the batch tests: n × n square cells of 100 units on the
// plane y = height, each a five-corner fan (three triangles), cycling through three
// materials (textures firstTexture … firstTexture + 2) and no material.
#pragma once

#include "framework/grow_array.h"
#include "scene/demo_polygon.h"
#include "scene/material_table.h"

class PolygonFloor {
public:
    explicit PolygonFloor(int n, float height = 0, int firstTexture = 10)
    {
        for (int i = 0; i < 3; ++i)
            materials[i].texture = firstTexture + i;
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x) {
                DemoPolygon* p = new DemoPolygon(5);
                const float x0 = x * 100.0f, z0 = z * 100.0f;
                p->vertices[0] = Vector3(x0, height, z0);
                p->vertices[1] = Vector3(x0, height, z0 + 100);
                p->vertices[2] = Vector3(x0 + 50, height, z0 + 120);
                p->vertices[3] = Vector3(x0 + 100, height, z0 + 100);
                p->vertices[4] = Vector3(x0 + 100, height, z0);
                p->setTextureMapping(Vector3(0, 0, 0), Vector3(1 / 256.0f, 0, 0), Vector3(0, 0, 1 / 256.0f));
                p->computePlane();
                const int m = (x + z) % 4;
                p->material = m < 3 ? &materials[m] : nullptr;
                polygons.add(p);
            }
        }
    }
    ~PolygonFloor()
    {
        for (ScenePolygon* p : polygons)
            delete p;
    }
    PolygonFloor(const PolygonFloor&) = delete;
    PolygonFloor& operator=(const PolygonFloor&) = delete;

    void addDegenerate(uint32_t corners) { polygons.add(new DemoPolygon(corners)); }

    Material materials[3];
    GrowArray<ScenePolygon*> polygons;
};
