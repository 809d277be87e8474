// Benchmarks of the 3D model import (not tests): a binary STL of 1,000,000 facets read and merged,
// one of 200,000 facets with its corners in sorted order, a 3DS file of 100,000 faces in 20
// material groups, and the plan outline of the large model. Prints one line per measurement with
// its target. The files are made in memory; the readers take the same bytes as from a file.
// Given a folder, it also writes the three files there (large.stl, sorted.stl, big.3ds), on
// which ./bench times assimp for the ratio.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/core/graph/graph.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/import/model.h"
#include "tests/bench/bench.h"
#include "tests/bench/stlgrid.h"

namespace {

void PutU16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
void PutU32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutF(std::string& s, float v) { s.append(reinterpret_cast<const char*>(&v), 4); }

std::string Chunk(uint16_t id, const std::string& body)
{
    std::string s;
    PutU16(s, id);
    PutU32(s, static_cast<uint32_t>(6 + body.size()));
    return s + body;
}

// Objects of 50,000 faces (the 3DS counts are 16-bit), the groups spread evenly over them.
std::string Big3DS(int faces, int groups)
{
    std::string editor;
    const int perObject = 50000;
    const int objects = (faces + perObject - 1) / perObject;
    for (int o = 0; o * perObject < faces; o++) {
        const int n = std::min(perObject, faces - o * perObject);
        std::string verts, list;
        PutU16(verts, uint16_t(n + 2));
        for (int v = 0; v < n + 2; v++) {
            PutF(verts, float(v) * 0.001f);
            PutF(verts, float(v % 2) * 0.5f + float(o));
            PutF(verts, float(v % 3) * 0.1f);
        }
        PutU16(list, uint16_t(n));
        for (int f = 0; f < n; f++) {
            PutU16(list, uint16_t(f));
            PutU16(list, uint16_t(f + 1));
            PutU16(list, uint16_t(f + 2));
            PutU16(list, 0);
        }
        const int per = std::max(1, groups / objects);
        for (int g = 0; g < per; g++) {
            std::string body = "M" + std::to_string(o * per + g) + std::string(1, '\0');
            std::vector<uint16_t> members;
            for (int f = g; f < n; f += per) members.push_back(uint16_t(f));
            PutU16(body, uint16_t(members.size()));
            for (uint16_t m : members) PutU16(body, m);
            list += Chunk(0x4130, body);
        }
        const std::string mesh = Chunk(0x4110, verts) + Chunk(0x4120, list);
        editor +=
            Chunk(0x4000, "O" + std::to_string(o) + std::string(1, '\0') + Chunk(0x4100, mesh));
    }
    return Chunk(0x4D4D, Chunk(0x3D3D, editor));
}

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

void Keep(const char* dir, const char* name, const std::string& bytes)
{
    if (!dir) return;
    std::ofstream(std::string(dir) + "\\" + name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* keep = argc > 1 ? argv[1] : nullptr;
    const std::string large = bench::GridStl(707);  // 999,698 facets
    Keep(keep, "large.stl", large);
    Import3DModel* model = nullptr;
    const double read = bench::Median(3, [&](int) {
        FreeImport3DModel(model);
        model = LoadSTLModelFromBytes(Bytes(large), large.size());
    });
    bench::Report("binary STL of 1,000,000 facets read and merged", read, 2000);
    if (model) {
        Viz3IEntity* plan = MeshesAsViz3IBlock(*model, "plan", 0);
        MirrorViz3IBlockY(plan);
        const double outline = bench::Median(3, [&](int) {
            PointValue lo = MakePoint(1e300, 1e300), hi = MakePoint(-1e300, -1e300);
            DeleteGraph(BuildImport3DOutline(plan, 0, 1.0, &lo, &hi));
        });
        bench::Report("its plan outline (every facet)", outline, 500);
        FreeViz3IEntity(plan);
    }
    FreeImport3DModel(model);
    model = nullptr;
    const std::string sorted = bench::GridStl(316);  // 199,712 facets
    Keep(keep, "sorted.stl", sorted);
    const double small = bench::Median(5, [&](int) {
        FreeImport3DModel(model);
        model = LoadSTLModelFromBytes(Bytes(sorted), sorted.size());
    });
    bench::Report("binary STL of 200,000 facets, sorted corners", small, 400);
    FreeImport3DModel(model);
    model = nullptr;
    const std::string big3ds = Big3DS(100000, 20);
    Keep(keep, "big.3ds", big3ds);
    const double three = bench::Median(5, [&](int) {
        FreeImport3DModel(model);
        model = Load3DSModelFromBytes(Bytes(big3ds), big3ds.size());
    });
    bench::Report("3DS of 100,000 faces in 20 groups", three, 300);
    FreeImport3DModel(model);
    return 0;
}
