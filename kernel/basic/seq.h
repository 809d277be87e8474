// Sequences: growable arrays with a window of valid cells first..last inside a buffer of
// capacity + 1 cells that grows by doubling. Taking from the front moves first; queues call the
// compaction, which moves the cells down once 50 or more lie in front.
//   seq      32-bit integers          pseq     pointers, not owned (removal by identity)
//   fseq     doubles                  strseq   owned malloc copies of strings (or null)
//   strpseq  owned pairs of an owned key string and a pointer
// Misuse is reported through ZrDoError and the operation returns 0 / null without change.
#pragma once

#include <cstdint>
#include <cstdio>

struct seq {
    int capacity;    // usable cells
    int first;       // index of the first element
    int last;        // index of the last element; below first when empty
    int32_t* cells;  // capacity + 1 cells
};
struct pseq {
    int capacity;
    int first;
    int last;
    void** cells;
};
struct fseq {
    int capacity;
    int first;
    int last;
    double* cells;
};
struct strseq {
    int capacity;
    int first;
    int last;
    char** cells;  // owned strings
};
struct StrPair {
    char* key;    // owned copy
    void* value;  // not owned
};
struct strpseq {
    int capacity;
    int first;
    int last;
    StrPair** cells;  // owned pairs
};

// Growth to 2n cells for a needed cell count n (zero-filled, old cells kept).
void GrowSeq(seq* s, int n);
void GrowPSeq(pseq* s, int n);
void GrowPSeq(strseq* s, int n);
void GrowFSeq(fseq* s, int n);
void GrowStrPSeq(strpseq* s, int n);

int CountSeq(const seq* s);
int CountSeq(const pseq* s);
int CountSeq(const fseq* s);
int CountSeq(const strseq* s);
int CountSeq(const strpseq* s);

// seq
seq* NewSeq(int capacity);
void InitSeq(seq** variable, int capacity);
void DeleteSeq(seq* s);
void ClearSeq(seq* s);
int32_t GetSeq(const seq* s, int index);
int32_t GetSeqOrNull(const seq* s, int index);
int32_t GetFirstSeq(const seq* s);
int32_t GetLastSeq(const seq* s);
void PutSeq(seq* s, int index, int32_t value);
int32_t* AppendSeq(seq* s, int32_t value);  // returns the cell buffer
void InsertSeq(seq* s, int index, int32_t value);
int32_t PopSeq(seq* s);
int32_t RemoveFirstSeq(seq* s);
int32_t RemoveLastSeq(seq* s);
int32_t RemoveSeqAt(seq* s, int index);
void RemoveSeqValue(seq* s, int32_t value);
void CompactSeq(seq* s);
int IsInSeq(const seq* s, int32_t value);
void ReverseSeq(seq* s);
void SortSeq(seq* s);
typedef int (*SeqCompareFn)(int32_t a, int32_t b);
void SortSeqBy(seq* s, SeqCompareFn compare);
seq* CopySeq(const seq* s);
void DumpSeq(const seq* s, FILE* stream);

// pseq
pseq* NewPSeq(int capacity);
void DeleteSeq(pseq* s);
void ClearPSeq(pseq* s);
void ResetPSeq(pseq* s);  // first 0, last -1, cells untouched
void* GetPSeq(const pseq* s, int index);
void* GetSeqOrNull(const pseq* s, int index);
void* GetFirstPSeq(const pseq* s);
void* GetLastPSeq(const pseq* s);
void PutPSeq(pseq* s, int index, void* value);
void** AppendPSeq(pseq* s, void* value);  // returns the cell buffer
void InsertPSeq(pseq* s, int index, void* value);
void* PopPSeq(pseq* s);
void* RemoveFirstPSeq(pseq* s);
void* RemoveLastPSeq(pseq* s);
void* RemovePSeqAt(pseq* s, int index);
void* RemovePSeq(pseq* s, const void* element);  // the last occurrence; reported when absent
void RemoveAllPSeq(pseq* s, const void* element);
void CompactPSeq(pseq* s);
int IsInSeq(const pseq* s, const void* element);
int IndexOfPSeq(const pseq* s, const void* element);
typedef int (*PSeqCompareFn)(void* a, void* b);
void SortPSeqBy(pseq* s, PSeqCompareFn compare);
pseq* CopyPSeq(const pseq* s);

// fseq
fseq* NewFSeq(int capacity);
void DeleteSeq(fseq* s);
void ClearFSeq(fseq* s);
double GetFSeq(const fseq* s, int index);
double GetFSeqOrZero(const fseq* s, int index);
double GetFirstFSeq(const fseq* s);
double GetLastFSeq(const fseq* s);
void PutFSeq(fseq* s, int index, double value);
double* AppendFSeq(fseq* s, double value);  // returns the cell buffer
void InsertFSeq(fseq* s, int index, double value);
fseq* CopyFSeq(const fseq* s);
void DumpFSeq(const fseq* s, FILE* stream);  // elements truncated toward zero

// strseq: every string stored is a copy owned by the sequence.
strseq* NewStrSeq(int capacity);
int DeleteStrSeq(strseq* s);  // returns 0
void ClearStrSeq(strseq* s);
char* GetStrSeq(const strseq* s, int index);  // still owned by the sequence
char* GetFirstStrSeq(const strseq* s);
void PutStrSeq(strseq* s, int index, const char* text);
char** AppendStrSeq(strseq* s, const char* text);  // returns the cell buffer
void InsertStrSeq(strseq* s, int index, const char* text);
char* PopStrSeq(strseq* s);                       // owned by the sequence until its cell is reused
void RemoveLastStrSeq(strseq* s);                 // frees the string
char* RemoveStrSeqAt(strseq* s, int index);       // the caller owns the string
char* RemoveStrSeq(strseq* s, const char* text);  // the last equal string; the caller owns it
void RemoveAllStrSeq(strseq* s, const char* text);
typedef int (*StrSeqPredicate)(const char* text, intptr_t word);
void RemoveStrSeqIf(strseq* s, intptr_t word, StrSeqPredicate predicate);
int IsInStrSeq(const strseq* s, const char* text);
int IndexOfStrSeq(const strseq* s, const char* text);  // the last equal element, or -1
void SortStrSeq(strseq* s);                            // by unsigned bytes
void SortStrSeqCollated(strseq* s);                    // by the current language's collation
typedef int (*StrSeqCompareFn)(const char* a, const char* b);
void SortStrSeqBy(strseq* s, StrSeqCompareFn compare);
strseq* CopyStrSeq(const strseq* s);
void DumpStrSeq(const strseq* s, FILE* stream);
char* JoinStrSeq(const strseq* s);     // malloc'ed; the caller frees it
strseq* SplitLines(const char* text);  // lines end at CR, LF or CR LF
// Lines with their line ends, at most 511 bytes each; null for a null path.
strseq* ReadStrSeqFile(const char* path);
void WriteStrSeqFile(const strseq* s, const char* path);

// strpseq: pairs (key copy, value) owned by the sequence; a pair handed to the caller is freed
// with free(pair->key) and free(pair).
strpseq* NewStrPSeq(int capacity);
void DeleteStrPSeq(strpseq* s);
void ClearStrPSeq(strpseq* s);
StrPair* GetStrPSeq(const strpseq* s, int index);
StrPair* GetFirstStrPSeq(const strpseq* s);
StrPair* GetLastStrPSeq(const strpseq* s);
StrPair* AppendStrPSeq(strpseq* s, const char* key, void* value);
void RemoveFirstStrPSeq(strpseq* s);
void RemoveLastStrPSeq(strpseq* s);
StrPair* RemoveStrPSeqAt(strpseq* s, int index);               // the caller owns the pair
StrPair* RemoveStrPSeqByKey(strpseq* s, const StrPair* pair);  // the caller owns the pair
int IsInStrPSeq(const strpseq* s, const char* key);
int IndexOfStrPSeq(const strpseq* s, const char* key);
StrPair* FindStrPSeq(const strpseq* s, const char* key);
void SortStrPSeq(strpseq* s);  // keys ascending by unsigned bytes
void SortStrPSeqDescending(strpseq* s);
void SortStrPSeqCollated(strpseq* s);
typedef int (*StrPSeqCompareFn)(const StrPair* a, const StrPair* b);
void SortStrPSeqBy(strpseq* s, StrPSeqCompareFn compare);
