// Damaged copies of a file, drawn from a fixed seed so that every run tries the same cases:
// truncations, bit flips, byte runs (overwritten, inserted, and long ones past the readers'
// buffers) and number fields set to 0, -1 and huge values: 16- and 32-bit words in both byte
// orders for binary files, decimal numbers for texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Snapper;

namespace mutation {

// A small generator of its own: the same cases on every platform and library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) { }
    uint64_t Next();
    // 0 .. bound-1; 0 when bound is 0.
    size_t Below(size_t bound);
    bool OneIn(size_t n) { return Below(n) == 0; }

private:
    uint64_t state_;
};

enum class MutationKind {
    kTruncate,
    kBitFlip,
    kOverwriteRun,
    kInsertRun,
    kLongRun,
    kNumber
};

struct Mutation {
    MutationKind kind;
    std::string bytes;  // the damaged file
    std::string what;   // how it was damaged, for the failure message
    bool truncated;     // the file ends before the original's end and nothing was added
};

class Mutator {
public:
    explicit Mutator(uint64_t seed) : random_(seed) { }
    // A damaged copy of original; text chooses decimal numbers rather than binary words.
    Mutation Next(const std::string& original, bool text);

private:
    Mutation Truncate(const std::string& original);
    Mutation FlipBits(const std::string& original);
    Mutation OverwriteRun(const std::string& original, bool text);
    Mutation InsertRun(const std::string& original, bool text, bool longRun);
    Mutation BinaryNumber(const std::string& original);
    Mutation TextNumber(const std::string& original);
    uint8_t RunByte(bool text);

    Random random_;
};

// The plan the drawing readers read into: a list of objects in place of a drawing window. Its
// drawing hooks visit, insert (each object once), forget, pool and clear it; the objects may name
// each other in properties, so clearing frees every object's properties before it deletes them.
std::vector<Snapper*>& Plan();
// Puts the plan's drawing hooks in place and silences the file messages.
void UsePlan();
// Deletes the plan's objects, as a new drawing does.
void ClearPlan();

}  // namespace mutation
