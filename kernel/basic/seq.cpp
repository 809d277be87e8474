// The five sequence kinds. The cell handling is shared by templates over the header record;
// each kind's public operations add their own ownership rules and reports.
#include "kernel/basic/seq.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/lang.h"

ZR_SOURCE_NAME("kernel/basic/seq");

namespace {

// Queues compact only once this many dead cells lie in front.
constexpr int kCompactFront = 50;
// ReadStrSeqFile reads lines of at most this many bytes; longer ones arrive in pieces.
constexpr int kReadLineBytes = 511;

// Misuse report of a sequence operation, with the member's source file and line; silent once
// the user ignored the site.
#define SEQ_REPORT(file, line, message)                                      \
    do {                                                                     \
        static int32_t once = 0;                                             \
        if (once == 0) ZrDoError((message), "ERROR", (file), (line), &once); \
    } while (0)

const char* const kSeqFile = "kernel/basic/seq";
const char* const kPSeqFile = "kernel/basic/pseq";
const char* const kFSeqFile = "kernel/basic/fseq";
const char* const kStrSeqFile = "kernel/basic/strseq";
const char* const kStrPSeqFile = "kernel/basic/strpseq";

template <class S> S* MakeSeq(int capacity)
{
    using Cell = std::remove_pointer_t<decltype(S::cells)>;
    if (capacity < 0) capacity = 0;
    S* s = new S;
    s->capacity = capacity;
    s->first = 0;
    s->last = -1;
    s->cells = new Cell[capacity + 1]();
    return s;
}

template <class S> void FreeSeq(S* s)
{
    if (!s) return;
    delete[] s->cells;
    delete s;
}

template <class S> int Count(const S* s) { return s->last - s->first + 1; }

template <class S> bool Empty(const S* s) { return s->last < s->first; }

template <class S> bool Holds(const S* s, int index)
{
    return index >= s->first && index <= s->last;
}

// A zeroed buffer of 2n + 1 cells takes over the old cells 0..capacity - 1.
template <class S> void Grow(S* s, int n)
{
    using Cell = std::remove_pointer_t<decltype(S::cells)>;
    Cell* cells = new Cell[2 * n + 1]();
    std::copy(s->cells, s->cells + std::min(s->capacity, 2 * n), cells);
    delete[] s->cells;
    s->cells = cells;
    s->capacity = 2 * n;
}

// Moves last on by one, growing when it reaches the capacity; answers the new last index.
template <class S> int OpenLastCell(S* s)
{
    ++s->last;
    if (s->last >= s->capacity) Grow(s, s->last + 1);
    return s->last;
}

// Makes room at index by shifting index..last up one; false for an index outside
// first..last + 1, which is reported by the caller's site.
template <class S> bool OpenCellAt(S* s, int index)
{
    if (index < s->first || index > s->last + 1) return false;
    int last = OpenLastCell(s);
    std::copy_backward(s->cells + index, s->cells + last, s->cells + last + 1);
    return true;
}

// Shifts the cells after index down one; the vacated cell at the old last becomes 0.
template <class S> void CloseCellAt(S* s, int index)
{
    std::copy(s->cells + index + 1, s->cells + s->last + 1, s->cells + index);
    s->cells[s->last] = {};
    --s->last;
}

template <class S> void Compact(S* s)
{
    if (s->first < kCompactFront) return;
    int count = Count(s);
    if (count > 0) std::copy(s->cells + s->first, s->cells + s->last + 1, s->cells);
    std::fill(s->cells + std::max(count, 0), s->cells + s->last + 1,
              std::remove_reference_t<decltype(s->cells[0])> {});
    s->last -= s->first;
    s->first = 0;
}

template <class S> void Reverse(S* s)
{
    for (int i = s->first, j = s->last; i < j; ++i, --j) std::swap(s->cells[i], s->cells[j]);
}

template <class S> void ClearCells(S* s)
{
    std::fill(s->cells, s->cells + s->capacity + 1,
              std::remove_reference_t<decltype(s->cells[0])> {});
    s->first = 0;
    s->last = -1;
}

// Stores at index, growing for an index at or beyond the capacity, and widens first..last.
template <class S> void OpenPutCell(S* s, int index)
{
    if (index >= s->capacity) Grow(s, index + 1);
    s->first = std::min(s->first, index);
    s->last = std::max(s->last, index);
}

template <class S> S* CopyCells(const S* s, S* copy)
{
    copy->first = s->first;
    copy->last = s->last;
    if (!Empty(s)) std::copy(s->cells + s->first, s->cells + s->last + 1, copy->cells + s->first);
    return copy;
}

// Dumps go to the stream, or to the developer console for standard output and error.
void DumpText(const std::string& text, FILE* stream)
{
    if (stream == stdout || stream == stderr)
        zprintf("%s", text.c_str());
    else
        fputs(text.c_str(), stream);
}

std::string Printf(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CStr text;
    CStrFormatV(text, format, args);
    va_end(args);
    return std::string(static_cast<const char*>(text));
}

// Byte order on unsigned bytes; a null string sorts before every text.
int CompareBytes(const char* a, const char* b)
{
    if (!a || !b) return (a != nullptr) - (b != nullptr);
    return strcmp(a, b);
}

bool SameText(const char* a, const char* b) { return StrEqualOrBothNull(a, b) != 0; }

// The comparison of the sort forms that take one, held for the length of the sort.
SeqCompareFn gSeqCompare;
PSeqCompareFn gPSeqCompare;
StrSeqCompareFn gStrSeqCompare;
StrPSeqCompareFn gStrPSeqCompare;

int CompareSeqCells(const void* a, const void* b)
{
    int32_t x = *static_cast<const int32_t*>(a);
    int32_t y = *static_cast<const int32_t*>(b);
    return (x > y) - (x < y);
}

int CompareSeqCellsBy(const void* a, const void* b)
{
    return gSeqCompare(*static_cast<const int32_t*>(a), *static_cast<const int32_t*>(b));
}

int ComparePSeqCellsBy(const void* a, const void* b)
{
    return gPSeqCompare(*static_cast<void* const*>(a), *static_cast<void* const*>(b));
}

int CompareStrCells(const void* a, const void* b)
{
    return CompareBytes(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

int CompareStrCellsCollated(const void* a, const void* b)
{
    const char* x = *static_cast<char* const*>(a);
    const char* y = *static_cast<char* const*>(b);
    if (!x || !y) return CompareBytes(x, y);
    return CompareLangOrder(x, y);
}

int CompareStrCellsBy(const void* a, const void* b)
{
    return gStrSeqCompare(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

const char* KeyOf(const void* cell) { return (*static_cast<StrPair* const*>(cell))->key; }

int ComparePairCells(const void* a, const void* b) { return CompareBytes(KeyOf(a), KeyOf(b)); }

int ComparePairCellsDescending(const void* a, const void* b)
{
    return CompareBytes(KeyOf(b), KeyOf(a));
}

int ComparePairCellsCollated(const void* a, const void* b)
{
    if (!KeyOf(a) || !KeyOf(b)) return CompareBytes(KeyOf(a), KeyOf(b));
    return CompareLangOrder(KeyOf(a), KeyOf(b));
}

int ComparePairCellsBy(const void* a, const void* b)
{
    return gStrPSeqCompare(*static_cast<StrPair* const*>(a), *static_cast<StrPair* const*>(b));
}

template <class S> void SortCells(S* s, int (*compare)(const void*, const void*))
{
    if (Count(s) > 1) qsort(s->cells + s->first, Count(s), sizeof(s->cells[0]), compare);
}

// Runs a sort with the caller's comparison in its global slot.
template <class Fn, class S>
void SortWith(Fn& slot, Fn compare, S* s, int (*trampoline)(const void*, const void*))
{
    slot = compare;
    SortCells(s, trampoline);
    slot = nullptr;
}

void FreePair(StrPair* pair)
{
    if (!pair) return;
    free(pair->key);
    free(pair);
}

}  // namespace

// ---- Shared ----

void GrowSeq(seq* s, int n) { Grow(s, n); }
void GrowPSeq(pseq* s, int n) { Grow(s, n); }
void GrowPSeq(strseq* s, int n) { Grow(s, n); }
void GrowFSeq(fseq* s, int n) { Grow(s, n); }
void GrowStrPSeq(strpseq* s, int n) { Grow(s, n); }

int CountSeq(const seq* s) { return Count(s); }
int CountSeq(const pseq* s) { return Count(s); }
int CountSeq(const fseq* s) { return Count(s); }
int CountSeq(const strseq* s) { return Count(s); }
int CountSeq(const strpseq* s) { return Count(s); }

// ---- seq ----

seq* NewSeq(int capacity) { return MakeSeq<seq>(capacity); }

void InitSeq(seq** variable, int capacity)
{
    if (!*variable) *variable = NewSeq(capacity);
}

void DeleteSeq(seq* s) { FreeSeq(s); }
void ClearSeq(seq* s) { ClearCells(s); }

int32_t GetSeq(const seq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kSeqFile, 178, "index out of bounds");
        return 0;
    }
    return s->cells[index];
}

int32_t GetSeqOrNull(const seq* s, int index) { return Holds(s, index) ? s->cells[index] : 0; }

int32_t GetFirstSeq(const seq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kSeqFile, 164, "no more elements");
        return 0;
    }
    return s->cells[s->first];
}

int32_t GetLastSeq(const seq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kSeqFile, 171, "no more elements");
        return 0;
    }
    return s->cells[s->last];
}

void PutSeq(seq* s, int index, int32_t value)
{
    if (index < 0) {
        SEQ_REPORT(kSeqFile, 219, "index out of bounds");
        return;
    }
    OpenPutCell(s, index);
    s->cells[index] = value;
}

int32_t* AppendSeq(seq* s, int32_t value)
{
    int index = OpenLastCell(s);  // may move the buffer
    s->cells[index] = value;
    return s->cells;
}

void InsertSeq(seq* s, int index, int32_t value)
{
    if (!OpenCellAt(s, index)) {
        ZR_ERROR("ERROR", "index out of bounds");
        return;
    }
    s->cells[index] = value;
}

int32_t PopSeq(seq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kSeqFile, 156, "seq bounds error");
        return 0;
    }
    return s->cells[s->last--];
}

int32_t RemoveFirstSeq(seq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kSeqFile, 276, "no more elements");
        return 0;
    }
    int32_t value = s->cells[s->first];
    s->cells[s->first++] = 0;
    return value;
}

int32_t RemoveLastSeq(seq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kSeqFile, 285, "no more elements");
        return 0;
    }
    int32_t value = s->cells[s->last];
    s->cells[s->last--] = 0;
    return value;
}

int32_t RemoveSeqAt(seq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kSeqFile, 294, "index out of bounds");
        return 0;
    }
    int32_t value = s->cells[index];
    CloseCellAt(s, index);
    return value;
}

void RemoveSeqValue(seq* s, int32_t value)
{
    for (int i = s->last; i >= s->first; --i)
        if (s->cells[i] == value) CloseCellAt(s, i);
}

void CompactSeq(seq* s) { Compact(s); }

int IsInSeq(const seq* s, int32_t value)
{
    for (int i = s->last; i >= s->first; --i)
        if (s->cells[i] == value) return 1;
    return 0;
}

void ReverseSeq(seq* s) { Reverse(s); }
void SortSeq(seq* s) { SortCells(s, CompareSeqCells); }

void SortSeqBy(seq* s, SeqCompareFn compare)
{
    SortWith(gSeqCompare, compare, s, CompareSeqCellsBy);
}

seq* CopySeq(const seq* s) { return CopyCells(s, NewSeq(s->capacity)); }

void DumpSeq(const seq* s, FILE* stream)
{
    std::string text = "[SEQ ";
    for (int i = s->first; i <= s->last; ++i) text += Printf("%d ", static_cast<int>(s->cells[i]));
    DumpText(text + "]", stream);
}

// ---- pseq ----

pseq* NewPSeq(int capacity) { return MakeSeq<pseq>(capacity); }

void DeleteSeq(pseq* s) { FreeSeq(s); }
void ClearPSeq(pseq* s) { ClearCells(s); }

void ResetPSeq(pseq* s)
{
    s->first = 0;
    s->last = -1;
}

void* GetPSeq(const pseq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kPSeqFile, 164, "index out of bounds");
        return nullptr;
    }
    return s->cells[index];
}

void* GetSeqOrNull(const pseq* s, int index) { return Holds(s, index) ? s->cells[index] : nullptr; }

void* GetFirstPSeq(const pseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kPSeqFile, 150, "no more elements");
        return nullptr;
    }
    return s->cells[s->first];
}

void* GetLastPSeq(const pseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kPSeqFile, 157, "no more elements");
        return nullptr;
    }
    return s->cells[s->last];
}

void PutPSeq(pseq* s, int index, void* value)
{
    if (index < 0) {
        SEQ_REPORT(kPSeqFile, 368, "index out of bounds");
        return;
    }
    OpenPutCell(s, index);
    s->cells[index] = value;
}

void** AppendPSeq(pseq* s, void* value)
{
    int index = OpenLastCell(s);  // may move the buffer
    s->cells[index] = value;
    return s->cells;
}

void InsertPSeq(pseq* s, int index, void* value)
{
    if (!OpenCellAt(s, index)) {
        ZR_ERROR("ERROR", "index out of bounds");
        return;
    }
    s->cells[index] = value;
}

void* PopPSeq(pseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kPSeqFile, 142, "pseq bounds error");
        return nullptr;
    }
    return s->cells[s->last--];
}

void* RemoveFirstPSeq(pseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kPSeqFile, 241, "no more elements");
        return nullptr;
    }
    void* value = s->cells[s->first];
    s->cells[s->first++] = nullptr;
    return value;
}

void* RemoveLastPSeq(pseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kPSeqFile, 250, "no more elements");
        return nullptr;
    }
    void* value = s->cells[s->last];
    s->cells[s->last--] = nullptr;
    return value;
}

void* RemovePSeqAt(pseq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kPSeqFile, 259, "index out of bounds");
        return nullptr;
    }
    void* value = s->cells[index];
    CloseCellAt(s, index);
    return value;
}

void* RemovePSeq(pseq* s, const void* element)
{
    int index = IndexOfPSeq(s, element);
    if (index < 0) {
        SEQ_REPORT(kPSeqFile, 276, "no such element");
        return nullptr;
    }
    void* value = s->cells[index];
    CloseCellAt(s, index);
    return value;
}

void RemoveAllPSeq(pseq* s, const void* element)
{
    for (int i = s->last; i >= s->first; --i)
        if (s->cells[i] == element) CloseCellAt(s, i);
}

void CompactPSeq(pseq* s) { Compact(s); }

int IsInSeq(const pseq* s, const void* element) { return IndexOfPSeq(s, element) >= 0; }

int IndexOfPSeq(const pseq* s, const void* element)
{
    for (int i = s->last; i >= s->first; --i)
        if (s->cells[i] == element) return i;
    return -1;
}

void SortPSeqBy(pseq* s, PSeqCompareFn compare)
{
    SortWith(gPSeqCompare, compare, s, ComparePSeqCellsBy);
}

pseq* CopyPSeq(const pseq* s) { return CopyCells(s, NewPSeq(s->capacity)); }

// ---- fseq ----

fseq* NewFSeq(int capacity) { return MakeSeq<fseq>(capacity); }

void DeleteSeq(fseq* s) { FreeSeq(s); }
void ClearFSeq(fseq* s) { ClearCells(s); }

double GetFSeq(const fseq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kFSeqFile, 144, "index out of bounds");
        return 0.0;
    }
    return s->cells[index];
}

double GetFSeqOrZero(const fseq* s, int index) { return Holds(s, index) ? s->cells[index] : 0.0; }

double GetFirstFSeq(const fseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kFSeqFile, 130, "no more elements");
        return 0.0;
    }
    return s->cells[s->first];
}

double GetLastFSeq(const fseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kFSeqFile, 137, "no more elements");
        return 0.0;
    }
    return s->cells[s->last];
}

void PutFSeq(fseq* s, int index, double value)
{
    if (index < 0) {
        SEQ_REPORT(kFSeqFile, 180, "index out of bounds");
        return;
    }
    OpenPutCell(s, index);
    s->cells[index] = value;
}

double* AppendFSeq(fseq* s, double value)
{
    int index = OpenLastCell(s);  // may move the buffer
    s->cells[index] = value;
    return s->cells;
}

void InsertFSeq(fseq* s, int index, double value)
{
    if (!OpenCellAt(s, index)) {
        ZR_ERROR("ERROR", "index out of bounds");
        return;
    }
    s->cells[index] = value;
}

fseq* CopyFSeq(const fseq* s) { return CopyCells(s, NewFSeq(s->capacity)); }

void DumpFSeq(const fseq* s, FILE* stream)
{
    std::string text = "[FSEQ ";
    for (int i = s->first; i <= s->last; ++i) text += Printf("%g ", std::trunc(s->cells[i]));
    DumpText(text + "]", stream);
}

// ---- strseq ----

strseq* NewStrSeq(int capacity) { return MakeSeq<strseq>(capacity); }

int DeleteStrSeq(strseq* s)
{
    if (s) {
        ClearStrSeq(s);
        FreeSeq(s);
    }
    return 0;
}

void ClearStrSeq(strseq* s)
{
    // Dead cells may still own a popped string.
    for (int i = 0; i <= s->capacity; ++i) free(s->cells[i]);
    ClearCells(s);
}

char* GetStrSeq(const strseq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kStrSeqFile, 161, "index out of bounds");
        return nullptr;
    }
    return s->cells[index];
}

char* GetFirstStrSeq(const strseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kStrSeqFile, 147, "no more elements");
        return nullptr;
    }
    return s->cells[s->first];
}

void PutStrSeq(strseq* s, int index, const char* text)
{
    if (index < 0) {
        SEQ_REPORT(kStrSeqFile, 196, "index out of bounds");
        return;
    }
    char* copy = CopyStr(text);
    OpenPutCell(s, index);
    free(s->cells[index]);
    s->cells[index] = copy;
}

char** AppendStrSeq(strseq* s, const char* text)
{
    char* copy = CopyStr(text);
    int index = OpenLastCell(s);
    free(s->cells[index]);
    s->cells[index] = copy;
    return s->cells;
}

void InsertStrSeq(strseq* s, int index, const char* text)
{
    if (index < s->first || index > s->last + 1) {
        ZR_ERROR("ERROR", "index out of bounds");
        return;
    }
    // The dead cell that the shift overwrites may still own a popped string.
    if (s->last + 1 < s->capacity) {
        free(s->cells[s->last + 1]);
        s->cells[s->last + 1] = nullptr;
    }
    char* copy = CopyStr(text);
    OpenCellAt(s, index);
    s->cells[index] = copy;
}

char* PopStrSeq(strseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kStrSeqFile, 139, "strseq bounds error");
        return nullptr;
    }
    return s->cells[s->last--];
}

void RemoveLastStrSeq(strseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kStrSeqFile, 262, "no more elements");
        return;
    }
    free(s->cells[s->last]);
    s->cells[s->last--] = nullptr;
}

char* RemoveStrSeqAt(strseq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kStrSeqFile, 271, "index out of bounds");
        return nullptr;
    }
    char* text = s->cells[index];
    CloseCellAt(s, index);
    return text;
}

char* RemoveStrSeq(strseq* s, const char* text)
{
    int index = IndexOfStrSeq(s, text);
    if (index < 0) {
        SEQ_REPORT(kStrSeqFile, 288, "no such element");
        return nullptr;
    }
    char* found = s->cells[index];
    CloseCellAt(s, index);
    return found;
}

void RemoveAllStrSeq(strseq* s, const char* text)
{
    for (int i = s->last; i >= s->first; --i) {
        if (SameText(s->cells[i], text)) {
            free(s->cells[i]);
            CloseCellAt(s, i);
        }
    }
}

void RemoveStrSeqIf(strseq* s, intptr_t word, StrSeqPredicate predicate)
{
    for (int i = s->last; i >= s->first; --i) {
        if (predicate(s->cells[i], word)) {
            free(s->cells[i]);
            CloseCellAt(s, i);
        }
    }
}

int IsInStrSeq(const strseq* s, const char* text) { return IndexOfStrSeq(s, text) >= 0; }

int IndexOfStrSeq(const strseq* s, const char* text)
{
    for (int i = s->last; i >= s->first; --i)
        if (SameText(s->cells[i], text)) return i;
    return -1;
}

void SortStrSeq(strseq* s) { SortCells(s, CompareStrCells); }
void SortStrSeqCollated(strseq* s) { SortCells(s, CompareStrCellsCollated); }

void SortStrSeqBy(strseq* s, StrSeqCompareFn compare)
{
    SortWith(gStrSeqCompare, compare, s, CompareStrCellsBy);
}

strseq* CopyStrSeq(const strseq* s)
{
    strseq* copy = NewStrSeq(s->capacity);
    copy->first = s->first;
    copy->last = s->last;
    for (int i = s->first; i <= s->last; ++i) copy->cells[i] = CopyStr(s->cells[i]);
    return copy;
}

void DumpStrSeq(const strseq* s, FILE* stream)
{
    std::string text = "[STRSEQ ";
    for (int i = s->first; i <= s->last; ++i)
        text += std::string("\"") + (s->cells[i] ? s->cells[i] : "(null)") + "\" ";
    DumpText(text + "]", stream);
}

char* JoinStrSeq(const strseq* s)
{
    std::string joined;
    for (int i = s->first; i <= s->last; ++i)
        if (s->cells[i]) joined += s->cells[i];
    return CopyStr(joined.c_str());
}

strseq* SplitLines(const char* text)
{
    strseq* lines = NewStrSeq(8);
    std::string line;
    line.reserve(1024);
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && p[1] == '\n') ++p;
            AppendStrSeq(lines, line.c_str());
            line.clear();
        } else {
            line += *p;
        }
    }
    AppendStrSeq(lines, line.c_str());
    return lines;
}

strseq* ReadStrSeqFile(const char* path)
{
    if (!path) return nullptr;
    strseq* lines = NewStrSeq(1);
    FILE* file = FOpen(path, "r", "w-");
    if (!file) return lines;
    char line[kReadLineBytes + 1];
    while (!feof(file)) {
        if (!fgets(line, sizeof line, file)) {
            if (ferror(file)) SEQ_REPORT(kStrSeqFile, 386, "Read error");
            break;
        }
        AppendStrSeq(lines, line);
    }
    FClose(file);
    return lines;
}

void WriteStrSeqFile(const strseq* s, const char* path)
{
    if (!s || !path) return;
    FILE* file = FOpen(path, "w", "rw-");
    if (!file) return;
    for (int i = s->first; i <= s->last; ++i) {
        if (s->cells[i] && fputs(s->cells[i], file) == EOF) {
            SEQ_REPORT(kStrSeqFile, 359, "Write error");
            break;
        }
    }
    FClose(file);
}

// ---- strpseq ----

strpseq* NewStrPSeq(int capacity) { return MakeSeq<strpseq>(capacity); }

void DeleteStrPSeq(strpseq* s)
{
    if (!s) return;
    ClearStrPSeq(s);
    FreeSeq(s);
}

void ClearStrPSeq(strpseq* s)
{
    for (int i = 0; i <= s->capacity; ++i) FreePair(s->cells[i]);
    ClearCells(s);
}

StrPair* GetStrPSeq(const strpseq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kStrPSeqFile, 194, "index out of bounds");
        return nullptr;
    }
    return s->cells[index];
}

StrPair* GetFirstStrPSeq(const strpseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kStrPSeqFile, 180, "no more elements");
        return nullptr;
    }
    return s->cells[s->first];
}

StrPair* GetLastStrPSeq(const strpseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kStrPSeqFile, 187, "no more elements");
        return nullptr;
    }
    return s->cells[s->last];
}

StrPair* AppendStrPSeq(strpseq* s, const char* key, void* value)
{
    StrPair* pair = static_cast<StrPair*>(malloc(sizeof(StrPair)));
    pair->key = CopyStr(key);
    pair->value = value;
    int index = OpenLastCell(s);
    FreePair(s->cells[index]);
    s->cells[index] = pair;
    return pair;
}

void RemoveFirstStrPSeq(strpseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kStrPSeqFile, 322, "no more elements");
        return;
    }
    FreePair(s->cells[s->first]);
    s->cells[s->first++] = nullptr;
}

void RemoveLastStrPSeq(strpseq* s)
{
    if (Empty(s)) {
        SEQ_REPORT(kStrPSeqFile, 332, "no more elements");
        return;
    }
    FreePair(s->cells[s->last]);
    s->cells[s->last--] = nullptr;
}

StrPair* RemoveStrPSeqAt(strpseq* s, int index)
{
    if (!Holds(s, index)) {
        SEQ_REPORT(kStrPSeqFile, 341, "index out of bounds");
        return nullptr;
    }
    StrPair* pair = s->cells[index];
    CloseCellAt(s, index);
    return pair;
}

StrPair* RemoveStrPSeqByKey(strpseq* s, const StrPair* pair)
{
    int index = pair ? IndexOfStrPSeq(s, pair->key) : -1;
    if (index < 0) {
        SEQ_REPORT(kStrPSeqFile, 364, "no such element");
        return nullptr;
    }
    StrPair* found = s->cells[index];
    CloseCellAt(s, index);
    return found;
}

int IsInStrPSeq(const strpseq* s, const char* key) { return IndexOfStrPSeq(s, key) >= 0; }

int IndexOfStrPSeq(const strpseq* s, const char* key)
{
    for (int i = s->last; i >= s->first; --i)
        if (SameText(s->cells[i]->key, key)) return i;
    return -1;
}

StrPair* FindStrPSeq(const strpseq* s, const char* key)
{
    int index = IndexOfStrPSeq(s, key);
    return index >= 0 ? s->cells[index] : nullptr;
}

void SortStrPSeq(strpseq* s) { SortCells(s, ComparePairCells); }
void SortStrPSeqDescending(strpseq* s) { SortCells(s, ComparePairCellsDescending); }
void SortStrPSeqCollated(strpseq* s) { SortCells(s, ComparePairCellsCollated); }

void SortStrPSeqBy(strpseq* s, StrPSeqCompareFn compare)
{
    SortWith(gStrPSeqCompare, compare, s, ComparePairCellsBy);
}
