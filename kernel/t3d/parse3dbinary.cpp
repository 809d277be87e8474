/*
 * Unpacks a compressed model file and builds an entity tree from its 32-bit little-endian records.
 * Parse3DBinary empties the current tree, unpacks the file, passes over the leading number and
 * installs what ReadTree returns. ReadTree takes one record with all its descendants, using a
 * stack of open blocks with a count of children still due. The readers share one position and one
 * failure flag: after the first failure numbers read as 0 and nothing more is taken, so a method
 * can read several fields and test the flag once.
 */
#include "kernel/t3d/parse3dbinary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"
#include "kernel/core/compressor.h"
#include "kernel/t3d/viz3i.h"

ZR_SOURCE_NAME("kernel/t3d/parse3dbinary");

namespace {

struct EntityDeleter {
    void operator()(Viz3IEntity* e) const { FreeViz3IEntity(e); }
};
using Owned = std::unique_ptr<Viz3IEntity, EntityDeleter>;

struct BlockFreer {
    void operator()(CompressedBlock* block) const { FreeCompressedBlock(block); }
};

// The payload read by position. Every count is checked against the bytes left before anything
// is read or allocated for it; a record that does not fit ends the reading.
class Reader {
public:
    Reader(const uint8_t* data, size_t size, double scale, strseq* blockNames, strseq* meshNames)
        : p_(data), end_(data + size), scale_(scale), blockNames_(blockNames), meshNames_(meshNames)
    {
    }

    Viz3IEntity* ReadTree();
    // Copies the bit pattern instead of converting the integer: 0x3F800000 becomes 1.0. After a
    // failure it gives 0.
    float Float()
    {
        const uint32_t bits = static_cast<uint32_t>(Int());
        float value = 0;
        std::memcpy(&value, &bits, 4);
        return value;
    }

private:
    size_t Left() const { return static_cast<size_t>(end_ - p_); }
    // Stops the reading, once reported.
    void Fail(const std::string& message)
    {
        // Only the first failure is reported; the ones that follow from it stay silent.
        if (!failed_) ZR_ERROR("ERROR", "%s", message.c_str());
        failed_ = true;
    }
    // Takes 64-bit sizes, so that a count times its item size cannot wrap round and pass the test.
    bool Need(uint64_t bytes)
    {
        if (!failed_ && bytes <= Left()) return true;
        Fail("Parse3DBinary: the data end inside a record");
        return false;
    }
    int32_t Int()
    {
        if (!Need(4)) return 0;
        uint32_t v = 0;
        // Built byte by byte, so neither alignment nor the byte order of the machine matters: 01
        // 02 00 00 gives 513.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        return static_cast<int32_t>(v);
    }
    // Points of three floats, times the factor; count already checked against the bytes left.
    void Floats(float* out, size_t count, double factor)
    {
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(Float() * factor);
    }
    // With bytesEach 0 just the sign is tested, as ReadSqrMesh does for its row numbers.
    bool Count(int32_t value, uint64_t bytesEach, const char* what);
    std::string String();
    Viz3IEntity* ReadMesh();
    Viz3IEntity* ReadSqrMesh();
    Viz3IEntity* ReadSphere();

    const uint8_t* p_;
    const uint8_t* end_;
    double scale_;
    strseq* blockNames_;
    strseq* meshNames_;
    bool failed_ = false;
};

// A count that is negative, or whose items cannot fit into the bytes left, ends the reading.
bool Reader::Count(int32_t value, uint64_t bytesEach, const char* what)
{
    if (failed_) return false;
    if (value < 0) {
        Fail(std::string("Parse3DBinary: negative ") + what);
        return false;
    }
    return Need(static_cast<uint64_t>(value) * bytesEach);
}

// The length L, then L characters and a zero byte; the name ends at the first zero byte.
std::string Reader::String()
{
    const int32_t length = Int();
    // Count refuses a negative length before the cast to 64 bits; Need then asks for the zero byte
    // as well. A length of 3 takes 4 bytes after the number. On failure the name is empty and the
    // position stays behind the length.
    if (!Count(length, 1, "string length") || !Need(static_cast<uint64_t>(length) + 1)) return {};
    const char* text = reinterpret_cast<const char*>(p_);
    p_ += length + 1;
    return std::string(text, strnlen(text, static_cast<size_t>(length)));
}

// Reads the name, np, nv, np corner counts, the indices, nv vertices, a flag and, if it is not 0,
// nv normals. Unlike the text reader it keeps the signs of z and of the normals as stored.
Viz3IEntity* Reader::ReadMesh()
{
    const std::string name = String();
    const int32_t np = Int();
    const int32_t nv = Int();
    if (!Count(np, 4, "polygon count") || !Count(nv, 12, "vertex count")) return nullptr;
    std::vector<int32_t> counts(static_cast<size_t>(np));
    uint64_t corners = 0;
    for (int32_t& count : counts) {
        count = Int();
        // Tests one count by itself; the sum of all of them is tested below, before the index
        // array is allocated.
        if (!Count(count, 4, "corner count")) return nullptr;
        corners += static_cast<uint64_t>(count);
    }
    if (!Need(corners * 4)) return nullptr;
    std::vector<int32_t> indices(static_cast<size_t>(corners));
    for (int32_t& index : indices) index = Int();
    // Asked again because the counts and indices have used up bytes since the first test of nv.
    if (!Need(static_cast<uint64_t>(nv) * 12)) return nullptr;
    std::vector<float> vertices(static_cast<size_t>(nv) * 3);
    Floats(vertices.data(), vertices.size(), scale_);
    std::vector<float> normals;
    if (Int() != 0) {
        if (!Need(static_cast<uint64_t>(nv) * 12)) return nullptr;
        normals.resize(vertices.size());
        Floats(normals.data(), normals.size(), 1.0);
        for (size_t i = 0; i < normals.size(); i += 3) NormalizeVec3f(&normals[i]);
    }
    if (failed_) return nullptr;
    // A bad index does not set the failure flag. The record has been read to its end, so the mesh
    // alone is dropped and reading goes on with the next record.
    for (int32_t index : indices)
        if (index < 0 || index >= nv) {
            ZR_ERROR("ERROR", "Parse3DBinary: mesh %s skipped: index %d not below nv %d",
                     name.c_str(), index, nv);
            return nullptr;
        }
    Viz3IEntity* mesh = NewViz3IMesh(name.c_str(), np, counts.data(), indices.data(), nv,
                                     vertices.data(), normals.empty() ? nullptr : normals.data());
    if (mesh && meshNames_) AppendStrSeq(meshNames_, name.c_str());
    return mesh;
}

// The file states its own number of points beside the rows, and the two may differ. With 2 x 4
// points and 10 stored, 8 are kept and 24 bytes passed over; with 5 stored, the last 3 stay at the
// origin.
Viz3IEntity* Reader::ReadSqrMesh()
{
    const std::string name = String();
    const int32_t mCount = Int();
    const int32_t mClosed = Int();
    const int32_t nCount = Int();
    const int32_t nClosed = Int();
    const int32_t stored = Int();
    if (!Count(mCount, 0, "row count") || !Count(nCount, 0, "row length") ||
        !Count(stored, 12, "point count"))
        return nullptr;
    // Room for every point of the rows: a byte of the file at least for each.
    const uint64_t room = static_cast<uint64_t>(mCount) * static_cast<uint64_t>(nCount);
    // Bounds the allocation, which follows the row numbers and not the stored points. The product
    // is taken in 64 bits, where two 32-bit counts cannot overflow.
    if (room > Left()) {
        Fail("Parse3DBinary: square mesh " + name + " larger than its file");
        return nullptr;
    }
    std::vector<float> points(static_cast<size_t>(room) * 3, 0.0f);
    const size_t kept = std::min<uint64_t>(room, static_cast<uint64_t>(stored));
    Floats(points.data(), kept * 3, scale_);
    // Points beyond mCount x nCount are passed over.
    p_ += (static_cast<size_t>(stored) - kept) * 12;
    if (failed_) return nullptr;
    return NewViz3ISqrMesh(name.c_str(), mCount, nCount, mClosed, nClosed, points.data(), nullptr);
}

Viz3IEntity* Reader::ReadSphere()
{
    const std::string name = String();
    float centre[3];
    Floats(centre, 3, scale_);
    const double radius = static_cast<double>(Float()) * scale_;
    // One test is enough for name, centre and radius, since reads after a failure give 0 and do no
    // harm.
    if (failed_) return nullptr;
    return NewViz3ISphere(name.c_str(), centre[0], centre[1], centre[2], radius);
}

// One entity record, a block with its children's records; read with a stack of the blocks
// open. A reading that ends early keeps the blocks read so far with the children they got.
Viz3IEntity* Reader::ReadTree()
{
    struct Open {
        Owned block;
        int32_t left;  // child records still to come
    };
    std::vector<Open> open;
    Owned top;
    // Hands a finished entity to the innermost open block, or makes it the result when none is
    // open. A null entity is left out of its block.
    auto place = [&](Owned entity) {
        if (open.empty())
            top = std::move(entity);
        else if (entity)
            AppendViz3IBlock(open.back().block.get(), entity.release());
    };
    // The block is popped before it is placed, so place sees its parent. Names are therefore
    // recorded inner blocks first.
    auto close = [&]() {
        Owned block = std::move(open.back().block);
        open.pop_back();
        if (blockNames_) AppendStrSeq(blockNames_, block->name.c_str());
        place(std::move(block));
    };
    bool started = false;
    for (;;) {
        // Closes finished blocks before anything else is read. A block of 2 children goes 2, 1, 0
        // and closes here, which may let its parent close on the next turn. After a failure all
        // open blocks close this way, so the partial tree survives.
        if (!open.empty() && (open.back().left == 0 || failed_)) {
            close();
            continue;
        }
        // One top record is read; with no block open after it, the reading is over, whatever bytes
        // follow.
        if ((open.empty() && started) || failed_) break;
        started = true;
        // Counted on the parent before the record is read, because a child block pushed below
        // becomes open.back(). Skipped and unknown records count too.
        if (!open.empty()) --open.back().left;
        const int32_t tag = Int();
        if (failed_) continue;
        switch (tag) {
        case kViz3IBlock: {
            const std::string name = String();
            float position[3];
            Floats(position, 3, scale_);
            const int32_t children = Int();
            // This continue goes to the loop, not the switch: a block cut off inside its own
            // fields is not created, while its parents are closed with what they have.
            if (failed_) continue;
            // Each child record takes at least its tag.
            const bool fits = Count(children, 4, "child count");
            // A child count that does not fit has set the failure flag; the block is still kept,
            // without children.
            open.push_back({Owned(NewViz3IBlock(name.c_str(), position)), fits ? children : 0});
            break;
        }
        case kViz3IMesh:
            place(Owned(ReadMesh()));
            break;
        case kViz3ISqrMesh:
            place(Owned(ReadSqrMesh()));
            break;
        case kViz3ISphere:
            place(Owned(ReadSphere()));
            break;
        case kViz3IHeader:
        case kViz3IDisk:
        case kViz3IPolygon:
            place(nullptr);
            break;
        default:
            ZR_ERROR("ERROR", "%s", "Entity expected");
            place(nullptr);
            break;
        }
    }
    return top.release();
}

}  // namespace

void Parse3DBinary(const char* fileName, double scale, strseq* blockNames, strseq* meshNames)
{
    if (!fileName) return;
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, fileName);
    // Done before the file is opened, so the old tree is gone even if the opening fails. A null
    // name returns earlier and leaves the tree alone.
    FreeViz3IRoot();
    std::unique_ptr<CompressedBlock, BlockFreer> block(DecompressFile(expanded));
    if (!block || block->count != 0 || !block->data || block->uncompressedCount <= 0) {
        ZR_ERROR("ERROR", "Parse3D: can't open %s", expanded);
        return;
    }
    // The reader points into the unpacked data, so block must stay alive until ReadTree has
    // returned.
    Reader reader(block->data, static_cast<size_t>(block->uncompressedCount), scale, blockNames,
                  meshNames);
    reader.Float();  // the version, not tested
    SetViz3IRoot(reader.ReadTree());
}
