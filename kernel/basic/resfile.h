// Resource files: the ".res" text format (translations, "/Prefix" lines, keys with entries
// per language and qualifier, escapes, "$" and backquote macros, "#" lengths), the choice of the
// best entry per key for one language with its inheritance list ("inheritlang.res"), and the
// compiled ".rso" copies beside the text files, reused while they match the text file and the
// unit settings they were compiled under, and rebuilt otherwise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

struct strseq;

enum {
    kResTextMax = 16383,  // characters of one entry's text after expansion
    kResWordMax = 199,    // a package prefix or a language name
    kResArchMax = 203,    // a qualifier
    kResKeyMax = 1003,    // a key together with its prefix
    kResInheritWordMax = 303,
    kRsoMagic = 0x0BC47698,
    kRsoVersion = 3,  // the copy also records the unit kind and separators its texts used
};

// The resource-compile flag: 0 reads compiled copies, 1 compiles from the text files.
int32_t GetResCompile();
void SetResCompile(int32_t flag);

int32_t LoadResFile(const char* path, int32_t flags);
int32_t LoadResFileIn(const char* folder, const char* name, int32_t flags);
int32_t AddOnDemandResFile(const char* path, int32_t flags);
int32_t LoadResFileInLanguage(const char* path, const char* language);
void ReadInheritLang(const char* language, strseq* list);
// The path of a file's compiled copy for a language (a 260-byte buffer).
char* MakeRsoPath(char* out, const char* path, const char* language);

// Called once per delivered text: the full key, the language (asked for, else the entry's), the
// text, the key without its prefix, the entry's own language, 1 for a "default" entry, and 1
// when a "$" or backquote macro was expanded in the text.
typedef void (*ResEntryFn)(const char* fullKey, const char* language, const char* text,
                           const char* shortKey, const char* entryLanguage, int32_t isDefault,
                           int32_t expanded);
// Parses an open text file (ScanBegin with its name comes first). language null: every entry
// for this platform and measuring system is delivered as read.
void ParseResFile(FILE* file, const char* language, const strseq* inherit, ResEntryFn entry);
void DropResFileStrings(const char* path);

// One entry of a key exactly as written: escapes, macros and lengths stay as typed and no
// character translation applies. For the translation database.
struct ResRawEntry {
    const char* prefix;    // the package prefix in force
    const char* key;       // the key without its prefix
    const char* language;  // the entry's language
    const char* arch;      // its qualifier as read, empty when none
    int32_t kind;          // 1 plain, 2 qualified, -1 malformed
    const char* text;
    int32_t firstOfKey;  // 1 for the first entry of a key
};
struct ResRawHooks {
    std::function<void(const ResRawEntry& entry)> entry;
    std::function<void(uint8_t from, uint8_t to)> translation;  // a character translation pair
    // Set: the walk's format errors come here (the scanner's line and the message) instead of
    // to the error reporter, for a reader that tells the user once per file.
    std::function<void(int32_t line, const char* message)> fault;
};
// Walks an open text file (ScanBegin with its name comes first) with the grammar and the
// messages of ParseResFile, handing every entry and translation pair on as read.
void ParseResFileRaw(FILE* file, const ResRawHooks& hooks);
// Reads a compiled copy (with or without its header) into the string tables; 0 when malformed.
int32_t ReadResCopy(const char* rsoPath);

// The current measuring system as the qualifiers name it: "imperial" or "metrics", or null for
// an impossible unit kind.
const char* GetMeasuringSystem();
