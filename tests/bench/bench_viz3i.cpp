// Viz3I benchmarks (not tests): loading and writing a model of 1 MB as text and the same model
// as ".3dc", and smoothing a mesh of 100,000 triangles at 60 degrees, the median of several
// runs. The models are made here; prints each time with its target.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/parse3dbinary.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/viz3i.h"
#include "tests/bench/bench.h"

namespace {

// A rolling height field of side x side vertices in triangles, under a block of the root.
Viz3IEntity* Terrain(int side, const char* name)
{
    std::vector<float> vertices;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            vertices.insert(vertices.end(), {c * 0.173f, r * 0.219f,
                                             std::sin(c * 0.31f) * std::cos(r * 0.27f) * 1.7f});
    std::vector<int32_t> indices;
    for (int r = 0; r + 1 < side; ++r)
        for (int c = 0; c + 1 < side; ++c) {
            const int32_t v = r * side + c;
            indices.insert(indices.end(), {v, v + 1, v + side + 1, v, v + side + 1, v + side});
        }
    const std::vector<int32_t> counts(indices.size() / 3, 3);
    return NewViz3IMesh(name, static_cast<int32_t>(counts.size()), counts.data(), indices.data(),
                        side * side, vertices.data(), nullptr);
}

int32_t Write(const Viz3IEntity* tree, const std::string& path)
{
    SetViz3IBinaryByName(path.c_str());
    OpenViz3IFile(path.c_str());
    if (IsViz3IBinary())
        PrintViz3IBinary(tree, 0);
    else
        PrintViz3I(tree, 0);
    return CloseViz3IFile();
}

void Read(const std::string& path)
{
    FreeViz3IRoot();
    SetViz3IReadBinaryByName(path.c_str());
    if (IsViz3IReadBinary())
        Parse3DBinary(path.c_str(), 1.0, nullptr, nullptr);
    else
        Parse3D(path.c_str(), 1.0, nullptr, nullptr);
}

}  // namespace

int main()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zr-bench-viz3i";
    std::filesystem::create_directories(folder);
    const std::string text = (folder / "model.3d").string();
    const std::string binary = (folder / "model.3dc").string();

    // Smoothed once, so that the file holds normals as well: about 1 MB of text.
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* model = NewViz3IRootBlock("root", origin);
    Viz3IEntity* part = NewViz3IBlock("part", origin);
    AppendViz3IBlock(part, Terrain(98, "terrain"));
    AppendViz3IBlock(model, part);
    SmoothViz3I(model, 60, 0);
    if (!Write(model, text) || !Write(model, binary)) {
        std::printf("bench_viz3i: cannot write into %s\n", folder.string().c_str());
        return 1;
    }
    std::printf("Viz3I model: %.2f MB of text, %.2f MB as .3dc\n",
                std::filesystem::file_size(text) / 1048576.0,
                std::filesystem::file_size(binary) / 1048576.0);

    bench::Report("Viz3I load of the 1 MB text model", bench::Median(7, [&](int) { Read(text); }),
                  100);
    bench::Report("Viz3I load of the same model as .3dc",
                  bench::Median(7, [&](int) { Read(binary); }), 40);
    bench::Report("Viz3I write as text", bench::Median(7, [&](int) { Write(model, text); }), 100);
    bench::Report("Viz3I write as .3dc", bench::Median(7, [&](int) { Write(model, binary); }), 100);
    FreeViz3IRoot();
    FreeViz3IEntity(model);

    Viz3IEntity* terrain = Terrain(225, "terrain");
    std::printf("Smoothing: %d triangles\n", GetViz3IMesh(terrain)->np());
    std::vector<Viz3IEntity*> copies;
    for (int i = 0; i < 5; ++i) copies.push_back(DupViz3IEntity(terrain));
    bench::Report("Viz3I smoothing of 100k triangles at 60 degrees",
                  bench::Median(5, [&](int i) { SmoothViz3I(copies[i], 60, 0); }), 300);
    for (Viz3IEntity* copy : copies) FreeViz3IEntity(copy);
    FreeViz3IEntity(terrain);
    std::filesystem::remove_all(folder);
    return 0;
}
