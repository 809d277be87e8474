#include "libs/lads/core/handles.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace lads {
namespace {

// Free blocks of object memory by size class (16 bytes each, up to 1 KiB); bigger ones go to
// the heap. Only the thread that calls the kit makes and frees objects.
constexpr size_t kGrain = 16;
constexpr size_t kClasses = 64;
void* gFreeBlocks[kClasses];

size_t SizeClass(size_t size) { return (size + kGrain - 1) / kGrain; }

constexpr uint32_t kSlotBits = 19;
constexpr uint32_t kGenBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr uint32_t kGenMask = (1u << kGenBits) - 1;
constexpr uint32_t kMaxSlots = 1u << kSlotBits;

struct Slot {
    std::unique_ptr<Object> object;
    Kind kind = Kind::None;
    uint8_t gen = 0;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    uint32_t live[size_t(Kind::Count)] = {};
    bool installed = false;
    bool clearing = false;
    // The library unloaded without LiZrTerminate: the objects go first, while the free list their
    // destructors would release into still stands (and Release is off while clearing).
    ~Table()
    {
        clearing = true;
        slots.clear();
    }
};

Table gTable;

Table& T() { return gTable; }

uint32_t SlotOf(LtHandle h) { return h & kSlotMask; }
uint32_t GenOf(LtHandle h) { return (h >> kSlotBits) & kGenMask; }
Kind KindBits(LtHandle h) { return Kind(h >> (kSlotBits + kGenBits)); }

Slot* Live(LtHandle h)
{
    Table& t = T();
    uint32_t s = SlotOf(h);
    if (h == 0 || s >= t.slots.size()) return nullptr;
    Slot& slot = t.slots[s];
    if (!slot.object || slot.gen != GenOf(h) || slot.kind != KindBits(h)) return nullptr;
    return &slot;
}

}  // namespace

void* Object::operator new(size_t size)
{
    size_t c = SizeClass(size);
    if (c < kClasses && gFreeBlocks[c]) {
        void* block = gFreeBlocks[c];
        gFreeBlocks[c] = *static_cast<void**>(block);
        return block;
    }
    void* block = std::malloc(c < kClasses ? c * kGrain : size);
    if (!block) throw std::bad_alloc();
    return block;
}

void Object::operator delete(void* block, size_t size)
{
    size_t c = SizeClass(size);
    if (c >= kClasses) {
        std::free(block);
        return;
    }
    *static_cast<void**>(block) = gFreeBlocks[c];
    gFreeBlocks[c] = block;
}

LtHandle AddObject(Kind kind, std::unique_ptr<Object> object)
{
    Table& t = T();
    if (!t.installed || !object || kind == Kind::None || kind >= Kind::Count) return 0;
    uint32_t s;
    if (!t.free.empty()) {
        s = t.free.back();
        t.free.pop_back();
    } else {
        if (t.slots.size() >= kMaxSlots) return 0;
        s = uint32_t(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[s];
    slot.kind = kind;
    LtHandle h = (uint32_t(kind) << (kSlotBits + kGenBits)) | (uint32_t(slot.gen) << kSlotBits) | s;
    object->refs = 1;
    object->self = h;
    slot.object = std::move(object);
    t.live[size_t(kind)]++;
    return h;
}

Object* FindObject(Kind kind, LtHandle handle)
{
    Slot* slot = Live(handle);
    return slot && slot->kind == kind ? slot->object.get() : nullptr;
}

Kind KindOf(LtHandle handle)
{
    Slot* slot = Live(handle);
    return slot ? slot->kind : Kind::None;
}

bool Retain(LtHandle handle)
{
    Slot* slot = Live(handle);
    if (!slot) return false;
    slot->object->refs++;
    return true;
}

bool Release(LtHandle handle)
{
    Table& t = T();
    if (t.clearing) return false;
    Slot* slot = Live(handle);
    if (!slot) return false;
    if (--slot->object->refs > 0) return true;
    // Free the slot before the destructor runs: it releases what it held, which may free more.
    std::unique_ptr<Object> dying = std::move(slot->object);
    t.live[size_t(slot->kind)]--;
    slot->kind = Kind::None;
    slot->gen = uint8_t((slot->gen + 1) & kGenMask);
    t.free.push_back(SlotOf(handle));
    dying.reset();
    return true;
}

uint32_t LiveObjects(Kind kind) { return kind < Kind::Count ? T().live[size_t(kind)] : 0; }

bool IsInstalled() { return T().installed; }

void InstallSession() { T().installed = true; }

void TerminateSession()
{
    Table& t = T();
    t.installed = false;
    t.clearing = true;
    t.free.clear();
    for (uint32_t s = 0; s < t.slots.size(); s++) {
        Slot& slot = t.slots[s];
        if (slot.object) {
            slot.object.reset();
            slot.gen = uint8_t((slot.gen + 1) & kGenMask);
        }
        slot.kind = Kind::None;
    }
    // Slots stay (with their generations) so that old ids never match a new object at once.
    for (uint32_t s = uint32_t(t.slots.size()); s-- > 0;) t.free.push_back(s);
    for (uint32_t& n : t.live) n = 0;
    t.clearing = false;
}

}  // namespace lads
