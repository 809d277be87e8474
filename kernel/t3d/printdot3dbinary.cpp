/*
 * Writes a Viz3I entity tree as one compressed binary block. PrintViz3IBinary starts the shared
 * payload with the float 1.0, lets PrintViz3IBinaryEntity append a record for each entity, then
 * compresses the whole and writes two sizes and the packed bytes. Nothing reaches the file before
 * compression has succeeded. PrintViz3IBinaryEntity called alone only adds to the payload, which
 * the next PrintViz3IBinary clears.
 */
#include "kernel/t3d/printdot3dbinary.h"

#include <cstring>
#include <string>
#include <vector>

#include "kernel/core/compressor.h"
#include "kernel/t3d/viz3i.h"

namespace {

// The payload being built by one PrintViz3IBinary.
std::vector<uint8_t> gPayload;

void PutInt(int32_t value)
{
    // Shifting puts the low byte first whatever the machine's byte order: 258 gives 2, 1, 0, 0.
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    gPayload.insert(gPayload.end(), bytes, bytes + 4);
}

void PutFloat(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    PutInt(static_cast<int32_t>(bits));
}

void PutFloats(const float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i) PutFloat(values[i]);
}

void PutString(const std::string& text)
{
    // The length leaves out the closing zero byte: "ab" is stored as 2, the two letters and a 0,
    // seven bytes in all.
    PutInt(static_cast<int32_t>(text.size()));
    gPayload.insert(gPayload.end(), text.begin(), text.end());
    gPayload.push_back(0);
}

void PutBigEndian(uint8_t* out, int32_t value)
{
    // Used for the two sizes ahead of the packed data, high byte first, unlike the payload: 258
    // gives 0, 0, 1, 2.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (24 - 8 * i));
}

// 1 when the entity gives a record: blocks, meshes with polygons and vertices, square meshes
// and spheres.
bool GivesRecord(const Viz3IEntity* e, int32_t onlyVisible)
{
    // The same test serves the child count in a block record and the walk that writes the
    // children, so the two agree. The Put functions rely on it and do not test their payloads
    // again.
    if (!e || !e->payload || (onlyVisible && !e->visible)) return false;
    switch (e->kind) {
    case kViz3IBlock:
    case kViz3ISqrMesh:
    case kViz3ISphere:
        return true;
    case kViz3IMesh: {
        const Viz3IMesh* mesh = GetViz3IMesh(e);
        return mesh->np() > 0 && CountViz3IMeshVertices(mesh) > 0;
    }
    default:
        return false;
    }
}

void PutMesh(const Viz3IEntity* e)
{
    const Viz3IMesh* mesh = GetViz3IMesh(e);
    const int32_t nv = CountViz3IMeshVertices(mesh);
    PutInt(kViz3IMesh);
    PutString(e->name);
    PutInt(mesh->np());
    PutInt(nv);
    for (int32_t count : mesh->counts) PutInt(count);
    for (int32_t index : mesh->indices) PutInt(index);
    PutFloats(mesh->vertices.data(), static_cast<size_t>(nv) * 3);
    const bool normals = mesh->normals.size() >= static_cast<size_t>(nv) * 3;
    // The flag tells a reader whether nv normals follow or the next record begins.
    PutInt(normals ? 1 : 0);
    if (normals) PutFloats(mesh->normals.data(), static_cast<size_t>(nv) * 3);
}

void PutSqrMesh(const Viz3IEntity* e)
{
    const Viz3ISqrMesh* sqr = GetViz3ISqrMesh(e);
    PutInt(kViz3ISqrMesh);
    PutString(e->name);
    PutInt(sqr->mCount);
    PutInt(sqr->mClosed);
    PutInt(sqr->nCount);
    PutInt(sqr->nClosed);
    PutInt(static_cast<int32_t>(sqr->points.size() / 3));
    // Dividing and multiplying by 3 drops an incomplete last point, to match the count just
    // written: 10 floats give 3 points and 9 floats.
    PutFloats(sqr->points.data(), sqr->points.size() / 3 * 3);
}

void PutSphere(const Viz3IEntity* e)
{
    const Viz3ISphere* s = GetViz3ISphere(e);
    PutInt(kViz3ISphere);
    PutString(e->name);
    PutFloat(s->x);
    PutFloat(s->y);
    PutFloat(s->z);
    PutFloat(static_cast<float>(s->radius));
}

}  // namespace

void PrintViz3IBinary(const Viz3IEntity* entity, int32_t onlyVisible)
{
    if (!entity || !entity->payload) return;
    gPayload.clear();
    gPayload.reserve(100);
    PutFloat(1.0f);
    PrintViz3IBinaryEntity(entity, onlyVisible);
    std::vector<uint8_t> payload = std::move(gPayload);
    // Leaves the shared payload empty, so no large buffer stays behind after the run.
    gPayload = {};
    CompressedBlock* block = CompressBlock(payload.data(), static_cast<int32_t>(payload.size()));
    if (!block) return;
    uint8_t sizes[8];
    // The packed size comes first, then the size of the payload before packing.
    PutBigEndian(sizes, block->count);
    PutBigEndian(sizes + 4, block->uncompressedCount);
    WriteViz3IFile(reinterpret_cast<const char*>(sizes), sizeof sizes);
    WriteViz3IFile(reinterpret_cast<const char*>(block->data), static_cast<size_t>(block->count));
    FreeCompressedBlock(block);
}

void PrintViz3IBinaryEntity(const Viz3IEntity* entity, int32_t onlyVisible)
{
    std::vector<const Viz3IEntity*> pending {entity};
    while (!pending.empty()) {
        const Viz3IEntity* e = pending.back();
        pending.pop_back();
        if (!GivesRecord(e, onlyVisible)) continue;
        switch (e->kind) {
        case kViz3IBlock: {
            const Viz3IBlock* b = GetViz3IBlock(e);
            int32_t records = 0;
            // Counts direct children only; each nested block carries its own count. Hidden, null
            // and empty-mesh children are left out here and skipped in the walk.
            for (const Viz3IEntity* child : b->children) records += GivesRecord(child, onlyVisible);
            PutInt(kViz3IBlock);
            PutString(e->name);
            PutFloat(b->x);
            PutFloat(b->y);
            PutFloat(b->z);
            PutInt(records);
            // Reverse stacking puts each child's whole subtree straight after its block, in child
            // order, as the count requires.
            pending.insert(pending.end(), b->children.rbegin(), b->children.rend());
            break;
        }
        case kViz3IMesh:
            PutMesh(e);
            break;
        case kViz3ISqrMesh:
            PutSqrMesh(e);
            break;
        case kViz3ISphere:
            PutSphere(e);
            break;
        default:
            break;
        }
    }
}
