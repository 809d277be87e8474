// The binary STL reader: facets of three corners, corners merged when their 12 bytes are equal
// (a hash of the bytes, so sorted input costs no more than any other), one normal per vertex.
// ASCII files are recognised by their words and refused.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/t3d/import/model.h"

namespace {

// The corners seen so far, by their 12 bytes: open addressing over the vertex numbers, the table
// doubled whenever it is half full, so that merging costs the same on any order of corners.
class CornerTable {
public:
    explicit CornerTable(const std::vector<float>& vertices) : vertices_(vertices) { Grow(1024); }
    // The number of the corner equal to these bytes, or -1 after entering next for them.
    int32_t FindOrAdd(const uint8_t* bytes, int32_t next)
    {
        if (size_t(used_ + 1) * 2 > slots_.size()) Grow(slots_.size() * 2);
        for (size_t h = Hash(bytes) & mask_;; h = (h + 1) & mask_) {
            const int32_t at = slots_[h];
            if (at < 0) {
                slots_[h] = next;
                ++used_;
                return -1;
            }
            if (std::memcmp(&vertices_[size_t(at) * 3], bytes, 12) == 0) return at;
        }
    }

private:
    static size_t Hash(const uint8_t* bytes)
    {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < 12; i += 4) {
            uint32_t w;
            std::memcpy(&w, bytes + i, 4);
            h = (h ^ w) * 1099511628211ull;
            h ^= h >> 29;
        }
        return static_cast<size_t>(h);
    }
    void Grow(size_t size)
    {
        std::vector<int32_t> old;
        old.swap(slots_);
        slots_.assign(size, -1);
        mask_ = size - 1;
        for (int32_t at : old) {
            if (at < 0) continue;
            size_t h = Hash(reinterpret_cast<const uint8_t*>(&vertices_[size_t(at) * 3])) & mask_;
            while (slots_[h] >= 0) h = (h + 1) & mask_;
            slots_[h] = at;
        }
    }
    const std::vector<float>& vertices_;
    std::vector<int32_t> slots_;
    size_t mask_ = 0;
    int32_t used_ = 0;
};

uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

int32_t IsBinarySTLText(const char* bytes, size_t size)
{
    std::string kept;
    bool keeping = false;
    for (size_t i = 0; i < size && i < 201; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0xFF) break;
        if (keeping)
            kept.push_back(c ? static_cast<char>(c) : ' ');
        else if (c == '\n' || i + 1 == 100)
            keeping = true;
    }
    if (kept.size() < 4) return 1;
    static const char* const kWords[] = {"FACET",  "facet", "vertex", "VERTEX", "normal",
                                         "NORMAL", "outer", "OUTER",  "loop",   "LOOP"};
    for (const char* word : kWords)
        if (kept.find(word) != std::string::npos) return 0;
    return 1;
}

int32_t IsBinarySTL(const char* path)
{
    FILE* file = path ? FOpenStd(path, "rb") : nullptr;
    if (!file) {
        if (IsDeveloperMode()) zprintf("ERROR CANT FIND FILE!\n");
        return 1;
    }
    char start[201];
    const size_t n = std::fread(start, 1, sizeof start, file);
    FClose(file);
    return IsBinarySTLText(start, n);
}

Import3DModel* LoadSTLModelFromBytes(const uint8_t* bytes, size_t size)
{
    if (size < 84 || !IsBinarySTLText(reinterpret_cast<const char*>(bytes), size)) return nullptr;
    const uint64_t n = Word(bytes + 80);
    // The count must fit the bytes that follow before anything is allocated for it.
    if (n == 0 || n > (size - 84) / 50) return nullptr;
    auto* model = new Import3DModel {Import3DModel::kSTL, {}, nullptr};
    model->meshes.emplace_back();
    ImportMesh& mesh = model->meshes.back();
    mesh.material = "Color";
    mesh.counts.assign(n, 3);
    mesh.indices.reserve(n * 3);
    mesh.vertices.reserve(n * 3);
    CornerTable seen(mesh.vertices);
    for (uint64_t f = 0; f < n; ++f) {
        const uint8_t* facet = bytes + 84 + f * 50;
        for (int k = 0; k < 3; ++k) {
            const uint8_t* corner = facet + 12 + k * 12;
            const int32_t next = mesh.VertexCount();
            int32_t at = seen.FindOrAdd(corner, next);
            if (at < 0) {
                float xyz[3];
                std::memcpy(xyz, corner, 12);
                mesh.vertices.insert(mesh.vertices.end(), xyz, xyz + 3);
                at = next;
            }
            mesh.indices.push_back(at);
        }
    }
    ComputeImportNormals(mesh);
    return model;
}

Import3DModel* LoadSTLModel(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ReadImport3DFileBytes(path, &bytes)) {
        if (IsDeveloperMode()) zprintf("ERROR CANT FIND FILE!\n");
        return nullptr;
    }
    return LoadSTLModelFromBytes(bytes.data(), bytes.size());
}

Viz3IEntity* ReadSTLAsViz3I(const char* path)
{
    Import3DModel* model = LoadImport3DModel(path);
    if (!model || model->kind != Import3DModel::kSTL) {
        const float origin[3] = {0, 0, 0};
        return NewViz3IBlock("Exported from STL", origin);
    }
    return MeshesAsViz3IBlock(*model, "Exported from STL", 0);
}

void ShowSTLNotice()
{
    ZrDoNoticeRsCaption("StdCommon", nullptr, "Import3DPopup", "STLFileASCIIOrLarge", 4, 1, "Ok",
                        "_nil", "_nil");
}
