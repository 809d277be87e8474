/*
 * Makes damaged copies of a file's bytes and keeps the list of objects that a drawing is read into
 * or saved from. Next on the mutator draws a share and hands the original to one of the makers,
 * which returns the changed bytes with a kind, a description of the damage and a flag that is true
 * for cuts alone. Each choice comes from the same random_ state, so adding, dropping or reordering
 * a draw changes every case after it. The second half installs drawing hooks that work on the
 * single list behind Plan().
 */
#include "tests/mutation/mutator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"

namespace mutation {

uint64_t Random::Next()
{
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A bound of 0 gives 0 and leaves the state where it was; any other bound gives 0 to bound - 1.
size_t Random::Below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(Next() % bound); }

namespace {

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

std::string Number(size_t value) { return std::to_string(value); }

}  // namespace

Mutation Mutator::Next(const std::string& original, bool text)
{
    // Only insertion works on an empty file: Truncate would compute n - 1 below zero, and the
    // others would index a byte that isn't there.
    if (original.empty()) return InsertRun(original, text, random_.OneIn(4));
    // The shares out of 100 are 20 cuts, 25 bit flips, 15 overwritten runs, 10 short insertions, 5
    // long ones and 25 numbers.
    size_t pick = random_.Below(100);
    if (pick < 20) return Truncate(original);
    if (pick < 45) return FlipBits(original);
    if (pick < 60) return OverwriteRun(original, text);
    if (pick < 70) return InsertRun(original, text, false);
    if (pick < 75) return InsertRun(original, text, true);
    return text ? TextNumber(original) : BinaryNumber(original);
}

Mutation Mutator::Truncate(const std::string& original)
{
    size_t n = original.size();
    size_t keep;
    // Two of the eight draws are the edges, nothing left and only the last byte lost. The other
    // six keep 0 to n - 1 bytes, so a cut is always shorter than the original.
    switch (random_.Below(8)) {
    case 0:
        keep = 0;
        break;
    case 1:
        keep = n - 1;
        break;
    default:
        keep = random_.Below(n);
        break;
    }
    return {MutationKind::kTruncate, original.substr(0, keep),
            "cut to " + Number(keep) + " of " + Number(n) + " bytes", true};
}

Mutation Mutator::FlipBits(const std::string& original)
{
    std::string bytes = original;
    std::string what = "bits flipped at";
    size_t flips = 1 + random_.Below(4);
    for (size_t i = 0; i < flips; ++i) {
        // Half of them in the first bytes, where headers and counts live.
        size_t span = random_.OneIn(2) ? std::min<size_t>(bytes.size(), 64) : bytes.size();
        size_t at = random_.Below(span);
        unsigned bit = static_cast<unsigned>(random_.Below(8));
        bytes[at] = static_cast<char>(static_cast<uint8_t>(bytes[at]) ^ (1u << bit));
        // Written as byte.bit: "12.3" means byte 12 was XORed with 0x08.
        what += " " + Number(at) + "." + Number(bit);
    }
    return {MutationKind::kBitFlip, bytes, what, false};
}

uint8_t Mutator::RunByte(bool text)
{
    static const uint8_t kBinary[] = {0x00, 0xFF, 0x7F, 0x80, 0x03, 0x05};
    static const uint8_t kText[] = {0x00, 0xFF, '(', ')', '"',  '\'', '\\', '\n', '#', '$',
                                    '`',  ':',  '9', ' ', 0x01, 0xA0, 'a',  '@',  '/'};
    // One draw in four may be any byte value, so the tables below don't limit what a reader meets.
    if (random_.OneIn(4)) return static_cast<uint8_t>(random_.Below(256));
    if (text) return kText[random_.Below(sizeof kText)];
    return kBinary[random_.Below(sizeof kBinary)];
}

Mutation Mutator::OverwriteRun(const std::string& original, bool text)
{
    std::string bytes = original;
    size_t at = random_.Below(bytes.size());
    // The run is 1 to 64 bytes and stops at the end of the file: with at on the last byte,
    // Below(1) is 0 and the length is 1.
    size_t length = 1 + random_.Below(std::min<size_t>(64, bytes.size() - at));
    uint8_t value = RunByte(text);
    std::fill(bytes.begin() + at, bytes.begin() + at + length, static_cast<char>(value));
    return {MutationKind::kOverwriteRun, bytes,
            "bytes " + Number(at) + ".." + Number(at + length - 1) + " set to " + Hex(value),
            false};
}

Mutation Mutator::InsertRun(const std::string& original, bool text, bool longRun)
{
    std::string bytes = original;
    // The + 1 allows insertion after the last byte, and gives position 0 for an empty file.
    size_t at = random_.Below(bytes.size() + 1);
    std::string run;
    std::string what;
    if (!longRun && !original.empty() && random_.OneIn(3)) {
        // A slice of the file itself: repeated structures, duplicate names and keys.
        size_t from = random_.Below(original.size());
        size_t length = 1 + random_.Below(std::min<size_t>(200, original.size() - from));
        run = original.substr(from, length);
        what =
            "copied bytes " + Number(from) + ".." + Number(from + length - 1) + " to " + Number(at);
    } else {
        // Long runs go past every fixed buffer of the readers (1,024 to 16,384 bytes).
        size_t length = longRun ? 1000 + random_.Below(19000) : 1 + random_.Below(64);
        uint8_t value = longRun && text && random_.OneIn(2) ? 'a' : RunByte(text);
        run.assign(length, static_cast<char>(value));
        what = "inserted " + Number(length) + " bytes " + Hex(value) + " at " + Number(at);
    }
    bytes.insert(at, run);
    return {longRun ? MutationKind::kLongRun : MutationKind::kInsertRun, bytes, what, false};
}

Mutation Mutator::BinaryNumber(const std::string& original)
{
    static const uint32_t kValues[] = {0,           0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                       0x10000000u, 0x00010000u, 0x7FFFu,     0xFFFFu};
    std::string bytes = original;
    int width = random_.OneIn(4) ? 2 : 4;
    // A file shorter than the word is bit-flipped instead, which needs just one byte.
    if (bytes.size() < static_cast<size_t>(width)) return FlipBits(original);
    // Counts the possible starts: 10 bytes and a 4-byte word give 7, so at is 0 to 6 and the word
    // never runs past the end.
    size_t last = bytes.size() - width + 1;
    size_t at = random_.OneIn(2) ? random_.Below(std::min<size_t>(last, 64)) : random_.Below(last);
    // A 2-byte word stores only the low 16 bits, while the description shows the whole value:
    // 0x7FFFFFFF is written as 0xFFFF.
    uint32_t value = kValues[random_.Below(sizeof kValues / sizeof kValues[0])];
    bool bigEndian = random_.OneIn(2);
    for (int i = 0; i < width; ++i) {
        // For 0x00010000 in 4 bytes, big-endian writes 00 01 00 00 and little-endian 00 00 01 00.
        int shift = 8 * (bigEndian ? width - 1 - i : i);
        bytes[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
    std::string what = std::to_string(width * 8) + "-bit " + (bigEndian ? "big" : "little") +
                       "-endian word at " + Number(at) + " set to " + Hex(value);
    return {MutationKind::kNumber, bytes, what, false};
}

Mutation Mutator::TextNumber(const std::string& original)
{
    static const char* const kValues[] = {"0",          "-1",         "2147483647",
                                          "2147483648", "4294967296", "-2147483649",
                                          "100000000",  "1e308",      "99999999999999999999"};
    // Fields are plain digit runs, so "12.5" gives two, 12 and 5, and digits inside a name count
    // too.
    std::vector<std::pair<size_t, size_t>> fields;  // start, length of each digit run
    for (size_t i = 0; i < original.size();) {
        if (!std::isdigit(static_cast<uint8_t>(original[i]))) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < original.size() && std::isdigit(static_cast<uint8_t>(original[i]))) ++i;
        // Takes the minus sign into the field; otherwise replacing the 3 of "-3" with "-1" would
        // leave "--1".
        if (start > 0 && original[start - 1] == '-') --start;
        fields.emplace_back(start, i - start);
    }
    const char* value = kValues[random_.Below(sizeof kValues / sizeof kValues[0])];
    std::string bytes = original;
    if (fields.empty()) {
        size_t at = random_.Below(bytes.size() + 1);
        bytes.insert(at, value);
        return {MutationKind::kNumber, bytes,
                "number " + std::string(value) + " inserted at " + Number(at), false};
    }
    auto [start, length] = fields[random_.Below(fields.size())];
    std::string was = original.substr(start, length);
    // The file may grow or shrink here: "600" replaced by "2147483648" adds 7 bytes and shifts all
    // that follows.
    bytes.replace(start, length, value);
    return {MutationKind::kNumber, bytes,
            "number " + was + " at " + Number(start) + " set to " + value, false};
}

namespace {

void ForEach(void (*visit)(Snapper*, void*), void* data)
{
    // Walks a copy, because visit may insert or remove objects and so invalidate iterators into
    // the plan.
    std::vector<Snapper*> copy = Plan();
    for (Snapper* obj : copy) visit(obj, data);
}

void Insert(Snapper* obj, PointValue p, double rot)
{
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, rot);
    // An object already listed is only moved, so it stays in the plan once.
    if (std::find(Plan().begin(), Plan().end(), obj) == Plan().end()) Plan().push_back(obj);
}

void Forget(Snapper* obj)
{
    Plan().erase(std::remove(Plan().begin(), Plan().end(), obj), Plan().end());
}

void Pool(Snapper* obj, int32_t)
{
    // Leaves the plan before deletion, so the list never holds a pointer to a deleted object.
    Forget(obj);
    if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}

void ClearObjects()
{
    std::vector<Snapper*> copy;
    // The plan is emptied first, so a hook called during the clean-up finds no object that is
    // being freed.
    copy.swap(Plan());
    // Properties of all objects go before the first object is deleted. Both passes ask IsAlive
    // again, so an object ended by an earlier step is skipped.
    for (Snapper* obj : copy)
        if (IsAlive(obj) && obj->klass) FreeProps(obj);
    for (Snapper* obj : copy)
        if (IsAlive(obj) && obj->klass) DeleteSnapper(obj);
}

void Quiet(const char*, const char*, int32_t) { }

}  // namespace

std::vector<Snapper*>& Plan()
{
    // Created on the first call and shared by reference, so changes made by tests and hooks are
    // seen by both.
    static std::vector<Snapper*> plan;
    return plan;
}

void ClearPlan() { ClearObjects(); }

// Must run before a drawing is built, loaded or saved through these hooks. Hooks not assigned here
// keep their value-initialised state, and file messages go to Quiet, which drops them.
void UsePlan()
{
    DrawingHooks hooks {};
    hooks.forEachObject = ForEach;
    hooks.insertInView = Insert;
    hooks.removeFromViews = Forget;
    hooks.putInDeadpool = Pool;
    hooks.newDrawing = ClearObjects;
    SetDrawingHooks(hooks);
    SetFileMessageSink(Quiet);
}

}  // namespace mutation
