// Macro expansion against the translation database: "$" and backquote references to other keys
// (looked up along the package chain and the database's language inheritance) and "#" lengths,
// expanded the way the resource-file loader expands them; the expanded value of a definition in
// a language; and the table of which keys refer to which.
//
// A referenced text is expanded before it is inserted, as the loader stored it. A reference back
// to a key whose expansion is in progress is a loop: it stays as written and the expansion ends
// with kResMacroLoop; references nest at most kResMacroDepthMax deep.
#pragma once

#include <cstdint>

#include "kernel/basic/hash.h"
#include "kernel/basic/resdb.h"

enum {
    kResMacroOk = 0,
    kResMacroBadOctal = 5,
    kResMacroNoIdent = 6,
    kResMacroFull = 7,     // the output holds size - 1 characters
    kResMacroLoop = 8,     // a reference back to a key being expanded
    kResMacroTooDeep = 9,  // references nested deeper than kResMacroDepthMax
    kResMacroDepthMax = 32,
    kResMacroBufferSize = 16384,
};

// The used-key table collects the composed key of every text inserted (values unused).
// 1 when a macro was expanded; the output holds the text, at most size - 1 characters.
int32_t ExpandResMacros(ResDb* db, const char* pkg, const char* text, int32_t langId, char* out,
                        int32_t size, StrHash* used, int32_t* error = nullptr);
// One scan of the text; `error` gets the code it ended with.
int32_t ExpandMacroScanStrFile(ResDb* db, char* out, int32_t size, const char* text,
                               const char* pkg, int32_t langId, StrHash* used, int32_t* error);
// The text an identifier stands for, skipping keys already in the used-key table (a found key
// is entered there); the identifier itself when nothing is found.
const char* ResourceStr2FromResData(ResDb* db, const char* pkg, const char* ident, int32_t langId,
                                    StrHash* used);
// The raw text of a key in a language or one it inherits from, or null.
const char* LookupResText(ResDb* db, const char* key, int32_t langId);
int32_t GetResValueExpanded(ResDb* db, ResData* data, const ResLangs* langs, int32_t langId,
                            int32_t* langLineNo, const char** raw, char* out, int32_t size,
                            int32_t* expanded, StrHash* used);
void InitRefBy(ResDb* db);
