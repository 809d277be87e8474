// Surface records and tables, the property `Surfaces` and the binary form.
#include "kernel/custom/surface/surface.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/smallheap.h"
#include "kernel/common/prop.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/texture.h"

ZR_SOURCE_NAME("kernel/custom/surface/surface");

namespace {

// Set only while an object's table is copied or loaded: the textures met meanwhile are its.
PropertyHolder* gCurrentHolder = nullptr;
// Object tables -> their object; made on first use and freed when empty.
IntHash* gOwners = nullptr;

// The owners' key of a table. The hash takes a key's bucket from its low bits, and tables are
// cells a fixed stride apart, which would leave most buckets empty: the address is mixed first,
// one to one (an odd factor, then a rotation by half a word).
intptr_t OwnerKey(const SurfaceTable* table)
{
    constexpr int kHalf = static_cast<int>(sizeof(uintptr_t)) * 4;
    const uintptr_t mixed =
        reinterpret_cast<uintptr_t>(table) * static_cast<uintptr_t>(0x9E3779B97F4A7C15ull);
    return static_cast<intptr_t>((mixed >> kHalf) | (mixed << kHalf));
}
// The name under which the table being read stores the surface being read.
std::string gLoadingName;

EnumSym SurfacesSym() { return &zcs::Surfaces; }

bool IsObjectHolder(const PropertyHolder* holder) { return holder && holder->klass; }

char* Own(const char* text) { return text ? CopyStr(text) : nullptr; }

// The smallest surface entry of a stored table: its name (tag and end), version, label, type,
// in2D and the four part flags of the oldest form.
constexpr long kMinEntryBytes = 2 + 4 + 2 + 4 + 1 + 4;

long BytesLeft()
{
    long length = BinFileLength();
    long at = BinTell();
    if (length < 0 || at < 0) return -1;
    return length > at ? length - at : 0;
}

// The strings of a table are read through one buffer, grown to the longest met and kept: a
// drawing reads thousands of tables.
struct ReadBuffer {
    char* text = nullptr;
    int size = 0;
    ~ReadBuffer() { delete[] text; }
};
ReadBuffer gRead;

// The string read, or null when none could be: mostly in place in the reader's window, so valid
// only until the next read.
const char* ReadText()
{
    const char* text;
    return BinGetStrView(&text, &gRead.text, &gRead.size) ? text : nullptr;
}

const char* ReadStrOr(const char* none)
{
    const char* text = ReadText();
    return text ? text : none;
}

std::string ReadStr()
{
    const char* text = ReadText();
    return text ? text : "";
}

char* ReadStrOrNull()
{
    const char* text = ReadText();
    return text ? CopyStr(text) : nullptr;
}

bool ReadBool() { return BinGetByte() > 0; }

void PutTriple(const FloatTriple& t)
{
    BinPutFloat(t.x);
    BinPutFloat(t.y);
    BinPutFloat(t.z);
}

FloatTriple GetTriple()
{
    FloatTriple t;
    t.x = static_cast<float>(BinGetFloat());
    t.y = static_cast<float>(BinGetFloat());
    t.z = static_cast<float>(BinGetFloat());
    return t;
}

// The records of surfaces (a surface with its name and label, a colour with its texts, a state or
// texture name, a mapping, a table and its entries) come from cells of a few sizes kept by this
// module: a drawing's load makes thousands of them, and every heap call costs more under Wine
// than reading the record.
//
// The cells of one size lie in blocks of 64 KB, aligned to that, so that a cell finds its block.
// Each block keeps its own cells given back and a count of those taken out; once all are back it
// starts again from its first cell. The records of a drawing read after another was closed then
// lie one after the other as they are read, instead of wherever the closed one's were freed
// (whose scattered first touches cost more than the rest of the reading).
class CellBlocks {
public:
    explicit constexpr CellBlocks(uint32_t size) : size_(size) { }

    void* Take()
    {
        Block* b = open_;
        if (!b) {
            void* raw = ::operator new (kBlockBytes, std::align_val_t {kBlockBytes}, std::nothrow);
            if (!raw) return nullptr;
            b = new (raw) Block {};
            open_ = b;
        }
        void* cell = b->given;
        if (cell) {
            b->given = *static_cast<void**>(cell);
        } else {
            cell = reinterpret_cast<char*>(b) + b->fresh;
            b->fresh += size_;
        }
        b->taken++;
        if (!b->given && b->fresh + size_ > kBlockBytes) {
            open_ = b->nextOpen;
            b->nextOpen = nullptr;
            b->open = false;
        }
        return cell;
    }

    void Give(void* cell)
    {
        auto* b = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(cell) &
                                           ~static_cast<uintptr_t>(kBlockBytes - 1));
        if (--b->taken == 0) {
            b->given = nullptr;
            b->fresh = kFirstCell;
        } else {
            *static_cast<void**>(cell) = b->given;
            b->given = cell;
        }
        if (!b->open) {
            b->open = true;
            b->nextOpen = open_;
            open_ = b;
        }
    }

private:
    static constexpr size_t kBlockBytes = 65536;
    static constexpr uint32_t kFirstCell = 64;
    struct Block {
        Block* nextOpen = nullptr;  // the next block with room, while this one is open
        void* given = nullptr;      // the cells given back, each naming the next
        uint32_t taken = 0;
        uint32_t fresh = kFirstCell;  // the offset of the first cell never taken since the start
        bool open = true;
    };
    static_assert(sizeof(Block) <= kFirstCell);
    Block* open_ = nullptr;
    uint32_t size_;
};

// While a table is read, its blocks are cut one after the other from runs of 16 KB instead:
// an object's whole table (the table, its entries, records, colours and names) then lies
// together, in the order the draws and the loaded pass walk it, and a drawing's read makes a heap
// call a run rather than a dozen an object. A run counts its blocks still out and goes back to
// the heap with the last of them; the one being cut from stays, and starts again once empty.
class ReadRuns {
public:
    struct Run {
        uint32_t live;
        uint32_t used;
        bool current;  // still cut from
    };

    // A piece of whole bytes, its head naming its run.
    void* Take(size_t whole)
    {
        whole = (whole + 7) & ~size_t {7};
        if (current_ && current_->live == 0) current_->used = kRunHead;
        if (!current_ || current_->used + whole > kRunBytes) {
            auto* run = static_cast<Run*>(std::malloc(kRunBytes));
            if (!run) return nullptr;
            *run = {0, kRunHead, true};
            if (current_) {
                current_->current = false;
                if (current_->live == 0) std::free(current_);
            }
            current_ = run;
        }
        void* piece = reinterpret_cast<char*>(current_) + current_->used;
        current_->used += static_cast<uint32_t>(whole);
        current_->live++;
        *static_cast<Run**>(piece) = current_;  // the block's head
        return piece;
    }

    static void Give(Run* run)
    {
        if (--run->live == 0 && !run->current) std::free(run);
    }

    static constexpr size_t kRunBytes = 16384;

private:
    static constexpr uint32_t kRunHead = (sizeof(Run) + 7) & ~size_t {7};
    Run* current_ = nullptr;
};

// Each block starts with where it came from, in eight bytes on either word size so that the
// records' doubles stay aligned: the index of its cells' size, kHeapBlock, or its read run.
// Larger blocks come from the heap, and so do all when the program's heap checks its blocks;
// when it keeps cells of its own, only the runs are this module's.
constexpr size_t kBlockHead = 8;
constexpr size_t kHeapBlock = ~size_t {0};
constexpr uint32_t kCellSizes[] = {32, 64, 96, 128, 192, 256};
CellBlocks gCells[] = {CellBlocks(32),  CellBlocks(64),  CellBlocks(96),
                       CellBlocks(128), CellBlocks(192), CellBlocks(256)};
// Two sets of runs: what a draw looks up (the table, its entries, records, colours and states),
// so that a lookup walks a few neighbouring lines forward, and the rest (mappings, texture names
// and their users).
ReadRuns gRuns;
ReadRuns gColdRuns;
int gReadingTables = 0;
int gColdPieces = 0;

// Counts itself in while it lasts: while the count of tables being read is above 0, blocks come
// from the read runs, and from the cold ones while that of rarely looked at pieces is.
class Counted {
public:
    explicit Counted(int& count) : count_(count) { ++count_; }
    ~Counted() { --count_; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    int& count_;
};

}  // namespace

void* TakeSurfaceBlock(size_t bytes)
{
    const size_t whole = bytes + kBlockHead;
    static const HeapMode mode = CurrentHeapMode();
    size_t which = 0;
    while (which < std::size(kCellSizes) && kCellSizes[which] < whole) which++;
    void* cell = nullptr;
    if (gReadingTables && mode != HeapMode::Check && which < std::size(kCellSizes)) {
        cell = (gColdPieces ? gColdRuns : gRuns).Take(whole);
        return cell ? static_cast<char*>(cell) + kBlockHead : nullptr;
    }
    if (mode != HeapMode::Library || which == std::size(kCellSizes)) {
        which = kHeapBlock;
        cell = std::malloc(whole);
    } else {
        cell = gCells[which].Take();
    }
    if (!cell) return nullptr;
    *static_cast<size_t*>(cell) = which;
    return static_cast<char*>(cell) + kBlockHead;
}

void GiveSurfaceBlock(void* block)
{
    if (!block) return;
    void* cell = static_cast<char*>(block) - kBlockHead;
    const size_t which = *static_cast<size_t*>(cell);
    if (which < std::size(gCells))
        gCells[which].Give(cell);
    else if (which == kHeapBlock)
        std::free(cell);
    else
        ReadRuns::Give(reinterpret_cast<ReadRuns::Run*>(which));
}

namespace {

void* TakeZeroedBlock(size_t bytes)
{
    void* block = TakeSurfaceBlock(bytes);
    if (block) std::memset(block, 0, bytes);
    return block;
}

char* BlockText(const char* text)
{
    if (!text) return nullptr;
    const size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(TakeSurfaceBlock(bytes));
    return copy ? static_cast<char*>(std::memcpy(copy, text, bytes)) : nullptr;
}

// A colour record and its six texts in one block, freed at once: a drawing reads thousands.
SurfaceColor* MakeColor(rgb colour, const char* name, const char* transparency,
                        const char* reflectance, const char* displacement, const char* category,
                        const char* definedName)
{
    const char* texts[] = {name, transparency, reflectance, displacement, category, definedName};
    size_t bytes = sizeof(SurfaceColor);
    for (const char* text : texts) bytes += std::strlen(text ? text : "") + 1;
    auto* c = static_cast<SurfaceColor*>(TakeSurfaceBlock(bytes));
    if (!c) return nullptr;
    char* at = reinterpret_cast<char*>(c + 1);
    char** fields[] = {&c->name,         &c->transparency, &c->reflectance,
                       &c->displacement, &c->category,     &c->definedName};
    for (size_t i = 0; i < std::size(texts); i++) {
        const size_t n = std::strlen(texts[i] ? texts[i] : "") + 1;
        std::memcpy(at, texts[i] ? texts[i] : "", n);
        *fields[i] = at;
        at += n;
    }
    c->colour = colour;
    return c;
}

void SaveColor(const SurfaceColor* c)
{
    BinPutStr(c->name);
    BinPutByte(static_cast<uint8_t>(GetRgbKind(c->colour)));
    BinPutByte(static_cast<uint8_t>(GetRgbRed(c->colour)));
    BinPutByte(static_cast<uint8_t>(GetRgbGreen(c->colour)));
    BinPutByte(static_cast<uint8_t>(GetRgbBlue(c->colour)));
    BinPutStr(c->transparency);
    BinPutStr(c->reflectance);
    BinPutStr(c->displacement);
    BinPutStr(c->category);
    BinPutStr(c->definedName);
}

SurfaceColor* LoadColor()
{
    const std::string name = ReadStr();
    const uint32_t kind = static_cast<uint32_t>(BinGetByte()) & 7u;
    const uint32_t red = static_cast<uint32_t>(BinGetByte()) & 0xFFu;
    const uint32_t green = static_cast<uint32_t>(BinGetByte()) & 0xFFu;
    const uint32_t blue = static_cast<uint32_t>(BinGetByte()) & 0xFFu;
    const rgb colour = red | (green << 8) | (blue << 16) | (kind << 24);
    std::string texts[5];
    for (std::string& text : texts) text = ReadStr();
    return MakeColor(colour, name.c_str(), texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                     texts[3].c_str(), texts[4].c_str());
}

void SaveTextureSpace(const TextureSpace* t)
{
    BinPutStr(t->kindName);
    BinPutBool(t->ownMapping);
    BinPutReal(t->arbScale);
    BinPutReal(t->arbAspectRatio);
    PutTriple(t->arbOrigin);
    PutTriple(t->arbNormal);
    PutTriple(t->arbUp);
    BinPutReal(t->cylScaleAround);
    BinPutReal(t->cylScaleAlong);
    PutTriple(t->cylCentre);
    PutTriple(t->cylOrigin);
    PutTriple(t->cylAxis);
    BinPutReal(t->sphLatitudeScale);
    BinPutReal(t->sphLongitudeScale);
    PutTriple(t->sphCentre);
    PutTriple(t->sphOrigin);
    PutTriple(t->sphAxis);
    for (double v :
         {t->xPlaneScale, t->yPlaneScale, t->zPlaneScale, t->autoAxisScale, t->uScale, t->vScale})
        BinPutReal(v);
}

// A mapping's numbers as they follow its kind and flag. A drawing holds two or three a box: a
// stream reads them in one piece (big-endian, as it writes them), a file read by its descriptor
// one by one. Past the end of the data they read as 0.
class MappingNumbers {
public:
    MappingNumbers() : bulk_(GetBinFileMode() == 1)
    {
        if (bulk_ && BinGetBytes(bytes_, kBytes) < kBytes)
            std::fill(std::begin(bytes_), std::end(bytes_), uint8_t {0});
    }
    double Real()
    {
        return bulk_ ? std::bit_cast<double>(__builtin_bswap64(Word<uint64_t>())) : BinGetReal();
    }
    FloatTriple Triple()
    {
        if (!bulk_) return GetTriple();
        FloatTriple t;
        t.x = Float();
        t.y = Float();
        t.z = Float();
        return t;
    }

private:
    float Float() { return std::bit_cast<float>(__builtin_bswap32(Word<uint32_t>())); }
    template <class Bits> Bits Word()
    {
        Bits bits;
        std::memcpy(&bits, bytes_ + at_, sizeof bits);
        at_ += static_cast<int>(sizeof bits);
        return bits;
    }

    static constexpr int kBytes = 12 * 8 + 9 * 3 * 4;
    const bool bulk_;
    int at_ = 0;
    uint8_t bytes_[kBytes];
};

TextureSpace* LoadTextureSpace()
{
    const Counted cold(gColdPieces);
    std::string kind = ReadStr();
    const int32_t own = ReadBool() ? 1 : 0;
    TextureSpace* t = NewTextureSpace(kind.c_str(), own);
    MappingNumbers in;
    t->arbScale = in.Real();
    t->arbAspectRatio = in.Real();
    t->arbOrigin = in.Triple();
    t->arbNormal = in.Triple();
    t->arbUp = in.Triple();
    t->cylScaleAround = in.Real();
    t->cylScaleAlong = in.Real();
    t->cylCentre = in.Triple();
    t->cylOrigin = in.Triple();
    t->cylAxis = in.Triple();
    t->sphLatitudeScale = in.Real();
    t->sphLongitudeScale = in.Real();
    t->sphCentre = in.Triple();
    t->sphOrigin = in.Triple();
    t->sphAxis = in.Triple();
    for (double* v : {&t->xPlaneScale, &t->yPlaneScale, &t->zPlaneScale, &t->autoAxisScale,
                      &t->uScale, &t->vScale})
        *v = in.Real();
    return t;
}

// Every object's own table holds an entry a part: a drawing's read makes thousands.
SurfaceEntry* NewEntry(SurfaceRecord* surface, SurfaceFreeFn free, SurfaceCopyFn copy,
                       SurfaceSaveFn save, SurfaceLoadFn load)
{
    auto* e = static_cast<SurfaceEntry*>(TakeSurfaceBlock(sizeof(SurfaceEntry)));
    if (!e) throw std::bad_alloc();
    *e = {surface, copy, free, save, load};
    return e;
}

void FreeEntry(SurfaceEntry* e) { GiveSurfaceBlock(e); }

// A table being read takes each entry's block before reading its record, so that the entry lies
// in front of the record it leads to; the next new entry takes it, and one not taken is given
// back.
SurfaceEntry* gSpareEntry = nullptr;

class SpareEntry {
public:
    SpareEntry()
        : outer_(std::exchange(gSpareEntry, NewEntry(nullptr, nullptr, nullptr, nullptr, nullptr)))
    {
    }
    ~SpareEntry() { FreeEntry(std::exchange(gSpareEntry, outer_)); }
    SpareEntry(const SpareEntry&) = delete;
    SpareEntry& operator=(const SpareEntry&) = delete;

private:
    SurfaceEntry* outer_;
};

void FreeEntrySurface(const SurfaceEntry* e)
{
    if (!e->surface) return;
    if (e->free)
        e->free(e->surface);
    else
        DeleteSurface(e->surface);
}

// Entering a surface under a name, the one there before deleted first; the name's entry. A
// surface that a table copy or read made has registered its texture already (under the holder
// being copied or read), so those enter it without registering it again, unless it replaces one
// that held the registration.
enum EnterTexture : bool {
    kTextureRegistered = false,
    kRegisterTexture = true
};
SurfaceEntry* EnterSurface(SurfaceTable* table, const char* name, SurfaceRecord* surface,
                           SurfaceFreeFn free, SurfaceCopyFn copy, SurfaceSaveFn save,
                           SurfaceLoadFn load, EnterTexture texture)
{
    SurfaceEntry* entry = GetSurfaceEntry(table, name);
    const bool replaced = entry != nullptr;
    if (entry) {
        DeleteSurface(entry->surface);
        *entry = {surface, copy, free, save, load};
    } else {
        if (gSpareEntry) {
            entry = std::exchange(gSpareEntry, nullptr);
            *entry = {surface, copy, free, save, load};
        } else {
            entry = NewEntry(surface, free, copy, save, load);
        }
        table->entries.emplace_back(name, entry);
    }
    if (!surface) return entry;
    surface->owner = table;
    // The one before may have held the registration of the same part: the new one takes it.
    if (texture == kRegisterTexture || replaced) RegisterSurfaceTexture(surface);
    return entry;
}

// The holder's table: own first, then along the class chain; a stored null is no table.
SurfaceTable* LookUpSurfaces(const PropertyHolder* holder)
{
    const intptr_t key = reinterpret_cast<intptr_t>(SurfacesSym());
    for (const PropertyHolder* h = holder; h;) {
        // An absent key and a stored null both answer 0: one lookup a holder.
        if (h->props)
            if (auto* table = reinterpret_cast<SurfaceTable*>(GetHash(h->props, key))) return table;
        h = h->klass ? h->klass : static_cast<const ClassRecordHead*>(h)->parent;
    }
    return nullptr;
}

}  // namespace

// ---- Records ----

SurfaceColor* NewSurfaceColor(rgb colour, const char* name, const char* category,
                              const char* definedName)
{
    return MakeColor(colour, name ? name : " ", "none", "matte", "none", category ? category : " ",
                     definedName ? definedName : " ");
}

SurfaceColor* CopySurfaceColor(const SurfaceColor* color)
{
    if (!color) return nullptr;
    return MakeColor(color->colour, color->name, color->transparency, color->reflectance,
                     color->displacement, color->category, color->definedName);
}

void DeleteSurfaceColor(SurfaceColor* color) { GiveSurfaceBlock(color); }

SurfaceMaterialName* NewSurfaceMaterialName(const char* text)
{
    // The name in the record's own block, freed with it.
    const size_t bytes = text ? std::strlen(text) + 1 : 0;
    auto* r =
        static_cast<SurfaceMaterialName*>(TakeSurfaceBlock(sizeof(SurfaceMaterialName) + bytes));
    r->name = text ? static_cast<const char*>(std::memcpy(r + 1, text, bytes)) : nullptr;
    return r;
}

SurfaceMaterialName* CopySurfaceMaterialName(const SurfaceMaterialName* record)
{
    return record ? NewSurfaceMaterialName(record->name) : nullptr;
}

void DeleteSurfaceMaterialName(SurfaceMaterialName* record) { GiveSurfaceBlock(record); }

TextureSpace* NewTextureSpace(const char* kindName, int32_t ownMapping)
{
    auto* t = static_cast<TextureSpace*>(TakeZeroedBlock(sizeof(TextureSpace)));
    t->ownMapping = ownMapping;
    t->kindName = BlockText(kindName);
    t->arbScale = t->arbAspectRatio = 1.0;
    t->arbNormal = {0, 1, 0};
    t->arbUp = {0, 0, -1};
    t->cylScaleAround = t->cylScaleAlong = 1.0;
    t->cylOrigin = {1, 0, 0};
    t->cylAxis = {0, 0, 1};
    t->sphLatitudeScale = t->sphLongitudeScale = 1.0;
    t->sphOrigin = {1, 0, 0};
    t->sphAxis = {0, 0, 1};
    t->xPlaneScale = t->yPlaneScale = t->zPlaneScale = 1.0;
    t->autoAxisScale = t->uScale = t->vScale = 1.0;
    return t;
}

void DeleteTextureSpace(TextureSpace** space)
{
    if (!space || !*space) return;
    GiveSurfaceBlock((*space)->kindName);
    GiveSurfaceBlock(*space);
    *space = nullptr;
}

TextureSpace* CopyTextureSpace(const TextureSpace* space)
{
    if (!space) return nullptr;
    auto* t = static_cast<TextureSpace*>(TakeSurfaceBlock(sizeof(TextureSpace)));
    *t = *space;
    t->kindName = BlockText(space->kindName);
    return t;
}

FloatTriple* NewFloatTriple(float x, float y, float z)
{
    auto* t = static_cast<FloatTriple*>(std::malloc(sizeof(FloatTriple)));
    *t = {x, y, z};
    return t;
}

void SetArbitraryPlaneTextureSpace(TextureSpace** space, double scale, double aspectRatio,
                                   FloatTriple* origin, FloatTriple* normal, FloatTriple* up)
{
    if (space && *space) {
        TextureSpace* t = *space;
        SetTextureSpaceKind(t, "arbitrary plane");
        t->arbScale = scale;
        t->arbAspectRatio = aspectRatio;
        if (origin) t->arbOrigin = *origin;
        if (normal) t->arbNormal = *normal;
        if (up) t->arbUp = *up;
    }
    std::free(origin);
    std::free(normal);
    std::free(up);
}

void SetTextureSpaceKind(TextureSpace* space, const char* kindName)
{
    if (!space) return;
    char* text = BlockText(kindName);
    GiveSurfaceBlock(space->kindName);
    space->kindName = text;
}

int32_t TextureSpaceKindOf(const char* kindName)
{
    static const char* const kKinds[] = {"arbitrary plane", "cylindrical", "spherical",
                                         "x plane",         "y plane",     "z plane",
                                         "local auto axis", "uv"};
    if (!kindName) return kTextureSpaceNone;
    for (int32_t i = 0; i < 8; i++)
        if (std::strcmp(kindName, kKinds[i]) == 0) return i + 1;
    return kTextureSpaceNone;
}

SurfaceExternalRef* NewSurfaceExternalRef(const char* source, const char* material)
{
    auto* r = static_cast<SurfaceExternalRef*>(TakeSurfaceBlock(sizeof(SurfaceExternalRef)));
    r->source = Own(source);
    r->material = Own(material);
    return r;
}

SurfaceExternalRef* CopySurfaceExternalRef(const SurfaceExternalRef* ref)
{
    return ref ? NewSurfaceExternalRef(ref->source, ref->material) : nullptr;
}

void DeleteSurfaceExternalRef(SurfaceExternalRef* ref)
{
    if (!ref) return;
    std::free(ref->source);
    std::free(ref->material);
    GiveSurfaceBlock(ref);
}

SurfaceRecord* NewSurface(const char* name, const char* label, int32_t type, int32_t in2D,
                          SurfaceColor* color, SurfaceMaterialName* state,
                          SurfaceMaterialName* texture, TextureSpace* textureSpace)
{
    // The name and label live in the record's own block: a drawing reads thousands.
    const size_t nameBytes = name ? std::strlen(name) + 1 : 0;
    const size_t labelBytes = label ? std::strlen(label) + 1 : 0;
    auto* s = static_cast<SurfaceRecord*>(
        TakeZeroedBlock(sizeof(SurfaceRecord) + nameBytes + labelBytes));
    char* at = reinterpret_cast<char*>(s + 1);
    if (name) s->name = static_cast<char*>(std::memcpy(at, name, nameBytes));
    if (label) s->label = static_cast<char*>(std::memcpy(at + nameBytes, label, labelBytes));
    s->type = type;
    s->in2D = in2D;
    s->color = color;
    s->state = state;
    s->texture = texture;
    s->textureSpace = textureSpace;
    return s;
}

// ---- Parts ----

void SetSurfaceColor(SurfaceRecord* surface, SurfaceColor* color)
{
    if (!surface || surface->color == color) return;
    DeleteSurfaceColor(surface->color);
    surface->color = color;
}

void SetSurfaceState(SurfaceRecord* surface, SurfaceMaterialName* state)
{
    if (!surface || surface->state == state) return;
    DeleteSurfaceMaterialName(surface->state);
    surface->state = state;
}

void SetSurfaceTexture(SurfaceRecord* surface, SurfaceMaterialName* texture)
{
    if (!surface || !texture || surface->texture == texture) return;
    ReleaseSurfaceTexture(surface);
    surface->texture = texture;
    RegisterSurfaceTexture(surface);
}

void ReleaseSurfaceTexture(SurfaceRecord* surface)
{
    if (!surface) return;
    UnregisterSurfaceTexture(surface);
    DeleteSurfaceMaterialName(surface->texture);
    surface->texture = nullptr;
}

int32_t RegisterSurfaceTexture(SurfaceRecord* surface)
{
    // Copies made for undo register nothing: the object they stand for has its own.
    if (!surface || IsUndoSnapshotting()) return 0;
    PropertyHolder* owner = GetSurfaceTableOwner(surface->owner);
    if (!owner || !surface->texture || !surface->texture->name || !*surface->texture->name)
        return 0;
    if (!LookUpSurfaces(owner)) return 0;
    return RegisterTextureUser(surface->texture->name, owner, surface->name);
}

int32_t UnregisterSurfaceTexture(SurfaceRecord* surface)
{
    if (!surface) return 0;
    PropertyHolder* owner = GetSurfaceTableOwner(surface->owner);
    if (!owner || !surface->texture || !surface->texture->name || !*surface->texture->name)
        return 0;
    return UnregisterTextureUser(owner, surface->name);
}

// ---- Whole surfaces ----

void DeleteSurface(SurfaceRecord* surface)
{
    if (!surface) return;
    ReleaseSurfaceTexture(surface);
    DeleteSurfaceColor(surface->color);
    DeleteSurfaceMaterialName(surface->state);
    DeleteTextureSpace(&surface->textureSpace);
    DeleteSurfaceExternalRef(surface->external);
    surface->owner = nullptr;
    GiveSurfaceBlock(surface);
}

SurfaceRecord* MergeSurface(const SurfaceRecord* donor, const SurfaceRecord* base)
{
    if (!donor || !base) return nullptr;
    const int32_t t = donor->type;
    const SurfaceRecord* colour = t == kSurfaceRgb ? donor : base;
    const SurfaceRecord* state = t == kSurfaceState ? donor : base;
    const SurfaceRecord* texture = t == kSurfaceTexture ? donor : base;
    const SurfaceRecord* external = t == kSurfaceExternal ? donor : base;
    SurfaceRecord* s = NewSurface(
        base->name, base->label, t, base->in2D, CopySurfaceColor(colour->color),
        CopySurfaceMaterialName(state->state), nullptr, CopyTextureSpace(texture->textureSpace));
    SetSurfaceTexture(s, CopySurfaceMaterialName(texture->texture));
    s->external = CopySurfaceExternalRef(external->external);
    return s;
}

// A surface merged with itself is its copy.
SurfaceRecord* CopySurface(const SurfaceRecord* surface) { return MergeSurface(surface, surface); }

void BinSaveSurface(const SurfaceRecord* surface)
{
    BinPutInt(kSurfaceVersion);
    BinPutStr(surface->name);
    BinPutStr(surface->label);
    BinPutInt(surface->type);
    BinPutBool(surface->in2D);
    BinPutBool(surface->color != nullptr);
    if (surface->color) SaveColor(surface->color);
    BinPutBool(surface->state != nullptr);
    if (surface->state) BinPutStr(surface->state->name);
    BinPutBool(surface->texture != nullptr);
    if (surface->texture) BinPutStr(surface->texture->name);
    BinPutBool(surface->textureSpace != nullptr);
    if (surface->textureSpace) SaveTextureSpace(surface->textureSpace);
    BinPutBool(surface->external != nullptr);
    if (surface->external) {
        BinPutStr(surface->external->source);
        BinPutStr(surface->external->material);
    }
}

SurfaceRecord* BinLoadSurface()
{
    int32_t version = BinGetInt();
    if (version > kSurfaceVersion) version = kSurfaceVersion;
    std::string name = version > 110 ? ReadStr() : gLoadingName;
    // Texts read are copied into their records at once: the next read may move them.
    const char* label = ReadText();
    SurfaceRecord* s =
        NewSurface(name.c_str(), label ? label : "", 0, 0, nullptr, nullptr, nullptr, nullptr);
    s->type = BinGetInt();
    s->in2D = ReadBool() ? 1 : 0;
    if (ReadBool()) s->color = LoadColor();
    if (ReadBool()) s->state = NewSurfaceMaterialName(ReadStrOr(""));
    if (ReadBool()) {
        const Counted cold(gColdPieces);
        SetSurfaceTexture(s, NewSurfaceMaterialName(ReadStrOr("")));
    }
    if (ReadBool()) s->textureSpace = LoadTextureSpace();
    if (version >= 110 && ReadBool()) {
        const Counted cold(gColdPieces);
        char* source = ReadStrOrNull();
        char* material = ReadStrOrNull();
        s->external = NewSurfaceExternalRef(source, material);
        std::free(source);
        std::free(material);
    }
    // No external material source exists: such a surface shows as a colour.
    if (s->type == kSurfaceExternal) s->type = kSurfaceRgb;
    return s;
}

// ---- Tables ----

namespace {

SurfaceTable* NewSurfaceTableWith(const char* current)
{
    void* cell = TakeSurfaceBlock(sizeof(SurfaceTable));
    if (!cell) throw std::bad_alloc();
    auto* t = new (cell) SurfaceTable;
    const Counted cold(gColdPieces);  // only the surface dialog reads it
    t->current = BlockText(current);
    return t;
}

}  // namespace

SurfaceTable* NewSurfaceTable() { return NewSurfaceTableWith(" "); }

void DeleteSurfaceTable(SurfaceTable* table)
{
    if (!table) return;
    ForEachSurfaceEntry(table, [](const char*, SurfaceEntry* e) {
        FreeEntrySurface(e);
        FreeEntry(e);
    });
    GiveSurfaceBlock(table->current);
    table->~SurfaceTable();
    GiveSurfaceBlock(table);
}

SurfaceTable* CopySurfaceTable(const SurfaceTable* table)
{
    if (!table) return nullptr;
    SurfaceTable* copy = NewSurfaceTableWith(table->current ? table->current : " ");
    copy->entries.reserve(table->entries.size());
    ForEachSurfaceEntry(table, [copy](const char* name, SurfaceEntry* e) {
        SurfaceRecord* s = e->copy ? e->copy(e->surface) : CopySurface(e->surface);
        EnterSurface(copy, name, s, e->free, e->copy, e->save, e->load, kTextureRegistered);
    });
    return copy;
}

void PutSurface(SurfaceTable* table, SurfaceRecord* surface, const char* name, SurfaceFreeFn free,
                SurfaceCopyFn copy, SurfaceSaveFn save, SurfaceLoadFn load)
{
    if (!table || !name) return;
    EnterSurface(table, name, surface, free, copy, save, load, kRegisterTexture);
}

void PutStdSurface(SurfaceTable* table, SurfaceRecord* surface)
{
    if (!surface) return;
    PutSurface(table, surface, surface->name, &DeleteSurface, &CopySurface, &BinSaveSurface,
               &BinLoadSurface);
}

SurfaceEntry* GetSurfaceEntry(const SurfaceTable* table, const char* name)
{
    if (!table || !name) return nullptr;
    // Compared by hand: names are short and differ early, and the C library's calls cost more
    // than that. Every draw and read looks parts up by name.
    for (const auto& [key, entry] : table->entries) {
        const char* k = key.c_str();
        const char* n = name;
        while (*k && *k == *n) ++k, ++n;
        if (*k == *n) return entry;
    }
    return nullptr;
}

SurfaceRecord* GetSurface(const SurfaceTable* table, const char* name)
{
    SurfaceEntry* e = GetSurfaceEntry(table, name);
    return e ? e->surface : nullptr;
}

int32_t CountSurfaces(const SurfaceTable* table)
{
    return table ? static_cast<int32_t>(table->entries.size()) : 0;
}

void ReplaceSurfaceInTable(SurfaceTable* table, const char* name, SurfaceRecord* surface)
{
    SurfaceEntry* e = GetSurfaceEntry(table, name);
    if (!e) return;
    DeleteSurface(e->surface);
    e->surface = surface;
    if (!surface) return;
    surface->owner = table;
    RegisterSurfaceTexture(surface);
}

void RemoveSurface(PropertyHolder* holder, const char* name)
{
    SurfaceTable* table = GetOwnSurfaces(holder);
    SurfaceEntry* e = GetSurfaceEntry(table, name);
    if (!e) return;
    FreeEntrySurface(e);
    FreeEntry(e);
    std::erase_if(table->entries, [e](const auto& item) { return item.second == e; });
}

SurfaceRecord* TakeSurfaceFromTable(SurfaceTable* table, const char* name)
{
    SurfaceEntry* e = GetSurfaceEntry(table, name);
    if (!e) return nullptr;
    SurfaceRecord* surface = e->surface;
    FreeEntry(e);
    std::erase_if(table->entries, [e](const auto& item) { return item.second == e; });
    return surface;
}

void SetSurfaceTableCurrent(SurfaceTable* table, const char* name)
{
    if (!table || !name) return;
    char* text = BlockText(name);
    GiveSurfaceBlock(table->current);
    table->current = text;
}

PropertyHolder* GetSurfaceTableOwner(const SurfaceTable* table)
{
    if (gCurrentHolder) return gCurrentHolder;
    if (!table || !gOwners) return nullptr;
    return reinterpret_cast<PropertyHolder*>(GetHashOrNull(gOwners, OwnerKey(table)));
}

void BinSaveSurfaceTable(const SurfaceTable* table)
{
    BinPutInt(kSurfaceTableVersion);
    const int32_t n = CountSurfaces(table);
    BinPutInt(n);
    if (n <= 0) return;
    BinPutStr(table->current);
    ForEachSurfaceEntry(table, [](const char* name, SurfaceEntry* e) {
        BinPutStr(name);
        if (e->save)
            e->save(e->surface);
        else
            BinSaveSurface(e->surface);
    });
}

SurfaceTable* BinLoadSurfaceTable(const SurfaceTable* templ)
{
    const int errorsBefore = BinErrorCount();
    BinGetInt();  // the version: every one reads alike
    const int32_t n = BinGetInt();
    if (n <= 0 || BinEof()) return nullptr;
    // A count the rest of the file cannot hold is damage, not a table.
    const long left = BytesLeft();
    if ((left >= 0 && n > left / kMinEntryBytes) || (left < 0 && n > (1 << 20))) {
        IOSignalException("SurfaceCountBeyondFile", kZrSourceName, __LINE__);
        return nullptr;
    }
    const Counted reading(gReadingTables);
    // What the read makes besides its blocks (texture users and their registry entries, longer
    // names) goes to pages of its own too: mixed into the objects' cells it would spread every
    // later pass over the drawing's objects.
    struct Zone {
        int before = SetHeapZone(1);
        ~Zone() { SetHeapZone(before); }
    } zone;
    SurfaceTable* result = NewSurfaceTableWith(ReadStrOr(""));
    result->entries.reserve(static_cast<size_t>(std::max(n, CountSurfaces(templ))));
    for (int32_t i = 0; i < n && !BinEof(); i++) {
        gLoadingName = ReadStr();
        const std::string name = gLoadingName;
        const SpareEntry spare;
        SurfaceEntry* declared = templ ? GetSurfaceEntry(templ, name.c_str()) : nullptr;
        if (declared && declared->load) {
            SurfaceRecord* s = declared->load();
            EnterSurface(result, name.c_str(), s, declared->free, declared->copy, declared->save,
                         declared->load, kTextureRegistered);
        } else if (!templ) {
            EnterSurface(result, name.c_str(), BinLoadSurface(), &DeleteSurface, &CopySurface,
                         &BinSaveSurface, &BinLoadSurface, kTextureRegistered);
        } else {
            DeleteSurface(BinLoadSurface());
        }
        gLoadingName.clear();
    }
    // A table the end of the data or a damaged value cuts short (inside a name, a texture's
    // name, a colour) is no table: the caller keeps what it had.
    if (BinEof() || BinErrorCount() != errorsBefore) {
        DeleteSurfaceTable(result);
        return nullptr;
    }
    // A part the class declares but the stored table lacks (added to the class after the save)
    // keeps its declared look. Read against a template the table holds declared parts only, each
    // once: as many as the template has means none is missing.
    if (templ && result->entries.size() == templ->entries.size()) return result;
    ForEachSurfaceEntry(templ, [result](const char* name, SurfaceEntry* e) {
        if (GetSurfaceEntry(result, name)) return;
        SurfaceRecord* s = e->copy ? e->copy(e->surface) : CopySurface(e->surface);
        EnterSurface(result, name, s, e->free, e->copy, e->save, e->load, kTextureRegistered);
    });
    return result;
}

// ---- The property ----

void CopySurfacesProp(PropertyHolder* holder, intptr_t* cell)
{
    if (!cell) return;
    const bool object = IsObjectHolder(holder);
    PropertyHolder* outer = gCurrentHolder;
    if (object) gCurrentHolder = holder;
    SurfaceTable* copy = CopySurfaceTable(reinterpret_cast<const SurfaceTable*>(*cell));
    *cell = reinterpret_cast<intptr_t>(copy);
    if (object) {
        RegisterSurfaceTableOwner(holder, copy);
        gCurrentHolder = outer;
    }
}

void FreeSurfacesProp(PropertyHolder* holder, intptr_t value)
{
    auto* table = reinterpret_cast<SurfaceTable*>(value);
    DeleteSurfaceTable(table);
    if (IsObjectHolder(holder) && table) UnregisterSurfaceTableOwner(holder, table);
}

void SaveSurfacesProp(PropertyHolder*, intptr_t value)
{
    BinSaveSurfaceTable(reinterpret_cast<const SurfaceTable*>(value));
}

void LoadSurfacesProp(PropertyHolder* holder, intptr_t* cell)
{
    if (!cell) return;
    const bool object = IsObjectHolder(holder);
    PropertyHolder* outer = gCurrentHolder;
    if (object) gCurrentHolder = holder;
    const SurfaceTable* templ = holder ? LookUpSurfaces(holder) : nullptr;
    SurfaceTable* table = BinLoadSurfaceTable(templ);
    *cell = reinterpret_cast<intptr_t>(table);
    if (object) {
        if (table) RegisterSurfaceTableOwner(holder, table);
        gCurrentHolder = outer;
    }
}

void RegisterSurfaceTableOwner(PropertyHolder* holder, const SurfaceTable* table)
{
    if (!holder || !table) return;
    if (!gOwners) gOwners = NewHash(16);
    PutHash(gOwners, OwnerKey(table), reinterpret_cast<intptr_t>(holder));
}

void UnregisterSurfaceTableOwner(PropertyHolder* holder, const SurfaceTable* table)
{
    const intptr_t key = OwnerKey(table);
    if (IsDeveloper() &&
        (!gOwners || GetHashOrNull(gOwners, key) != reinterpret_cast<intptr_t>(holder)))
        ZR_ERROR("ERROR", "UnregisterSurfaceTableOwner: table %llx is not registered to %llx",
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(table)),
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(holder)));
    if (!gOwners) return;
    RemoveHash(gOwners, key);
    if (gOwners->count == 0) {
        DeleteHash(gOwners);
        gOwners = nullptr;
    }
}

void PutSurfacesCopy(PropertyHolder* holder, SurfaceTable* table)
{
    RegisterSurfacesPropMethods();
    PutStructProp(holder, SurfacesSym(), reinterpret_cast<intptr_t>(table));
}

void RegisterSurfacesPropMethods()
{
    PutPropType(SurfacesSym(), PROP_STRUCTPTR);
    PutPropCopyMethod(SurfacesSym(), &CopySurfacesProp);
    PutPropFreeMethod(SurfacesSym(), &FreeSurfacesProp);
    PutPropSaveMethod(SurfacesSym(), &SaveSurfacesProp);
    PutPropLoadMethod(SurfacesSym(), &LoadSurfacesProp);
}

SurfaceTable* GetHolderSurfaces(const PropertyHolder* holder)
{
    return holder ? LookUpSurfaces(holder) : nullptr;
}

SurfaceTable* GetOwnSurfaces(PropertyHolder* holder)
{
    if (!holder) return nullptr;
    const intptr_t key = reinterpret_cast<intptr_t>(SurfacesSym());
    auto* own = HasOwnProp(holder, SurfacesSym())
                    ? reinterpret_cast<SurfaceTable*>(GetHash(holder->props, key))
                    : nullptr;
    if (own) return own;
    SurfaceTable* inherited = LookUpSurfaces(holder);
    if (!inherited) return nullptr;
    PutSurfacesCopy(holder, inherited);
    return reinterpret_cast<SurfaceTable*>(GetHash(holder->props, key));
}
