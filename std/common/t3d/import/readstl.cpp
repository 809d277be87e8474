// The binary STL reader: facets of three corners, corners merged when their 12 bytes are equal
// (a hash of the bytes, so sorted input costs no more than any other), one normal per vertex.
// ASCII files are recognised by their words and refused; the size and facet count are checked
// against each other before anything is allocated, and the facets read in pieces.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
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

namespace {

constexpr size_t kFacetBytes = 50;
// Facets read from the file at a time: the file never needs to fit in memory beside its model.
constexpr size_t kFacetsPerPiece = 4096;

// The facet count of the bytes before the facets (84 of them), checked against the facet bytes
// that follow: they hold exactly the facets it announces (a trailing pad under a facet is
// allowed), and no more than the import can hold. 0 when they do not.
// head holds the file's first headBytes (at least 84 when the file has them).
uint64_t CheckedFacetCount(const uint8_t* head, size_t headBytes, uint64_t size)
{
    if (size < 84 || headBytes < 84 ||
        !IsBinarySTLText(reinterpret_cast<const char*>(head), headBytes))
        return 0;
    const uint64_t n = Word(head + 80);
    if (n == 0 || (size - 84) / kFacetBytes != n) return 0;
    if (size > uint64_t(kImport3DMaxFileBytes)) return 0;
    return n;
}

// The model taking facets piece by piece; a corner that is no finite number refuses the file.
class StlBuilder {
public:
    explicit StlBuilder(uint64_t n)
        : model_(new Import3DModel {Import3DModel::kSTL, {}, nullptr}),
          mesh_(&model_->meshes.emplace_back()),
          seen_(mesh_->vertices)
    {
        mesh_->material = "Color";
        mesh_->counts.assign(n, 3);
        mesh_->indices.reserve(n * 3);
    }
    ~StlBuilder() { FreeImport3DModel(model_); }
    bool Add(const uint8_t* facets, size_t count)
    {
        for (size_t f = 0; f < count; ++f) {
            const uint8_t* facet = facets + f * kFacetBytes;
            for (int k = 0; k < 3; ++k) {
                const uint8_t* corner = facet + 12 + k * 12;
                float xyz[3];
                std::memcpy(xyz, corner, 12);
                if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
                    return false;
                const int32_t next = mesh_->VertexCount();
                int32_t at = seen_.FindOrAdd(corner, next);
                if (at < 0) {
                    mesh_->vertices.insert(mesh_->vertices.end(), xyz, xyz + 3);
                    at = next;
                }
                mesh_->indices.push_back(at);
            }
        }
        return true;
    }
    Import3DModel* Finish()
    {
        ComputeImportNormals(*mesh_);
        Import3DModel* model = model_;
        model_ = nullptr;
        return model;
    }

private:
    Import3DModel* model_;
    ImportMesh* mesh_;
    CornerTable seen_;
};

struct FileCloser {
    void operator()(FILE* file) const { FClose(file); }
};

}  // namespace

Import3DModel* LoadSTLModelFromBytes(const uint8_t* bytes, size_t size)
{
    const uint64_t n = CheckedFacetCount(bytes, std::min<size_t>(size, 201), size);
    if (!n) return nullptr;
    StlBuilder builder(n);
    return builder.Add(bytes + 84, size_t(n)) ? builder.Finish() : nullptr;
}

Import3DModel* LoadSTLModel(const char* path)
{
    std::unique_ptr<FILE, FileCloser> file(path ? FOpenStd(path, "rb") : nullptr);
    if (!file) {
        if (IsDeveloperMode()) zprintf("ERROR CANT FIND FILE!\n");
        return nullptr;
    }
    // The head, the ASCII test's text and the size decide before a facet is read.
    const int64_t size = GetFileSize(path);
    uint8_t head[201];
    const size_t got = std::fread(head, 1, sizeof head, file.get());
    const uint64_t n = size < 0 ? 0 : CheckedFacetCount(head, got, uint64_t(size));
    if (!n || std::fseek(file.get(), 84, SEEK_SET) != 0) return nullptr;
    StlBuilder builder(n);
    std::vector<uint8_t> piece(kFacetsPerPiece * kFacetBytes);
    for (uint64_t done = 0; done < n;) {
        const size_t count = size_t(std::min<uint64_t>(kFacetsPerPiece, n - done));
        if (std::fread(piece.data(), kFacetBytes, count, file.get()) != count) return nullptr;
        if (!builder.Add(piece.data(), count)) return nullptr;
        done += count;
    }
    return builder.Finish();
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
