// Compiled copies of table-database files: the tables of a .db file in binary form beside it
// ("<path>o"), loaded without parsing while the text file's time and size match.
// Names and texts are scrambled with kDbCryptKey (obfuscation kept for file compatibility only).
#pragma once

#include <cstdint>

#include "kernel/basic/hash.h"

char* CompiledDbPath(char* buffer, const char* textPath);  // buffer of 260
int32_t IsCompiledDbStale(const char* textPath);
StrHash* LoadDataBase(const char* textPath);  // table name -> DbTable*, or null
void CompileDataBase(const char* textPath, const StrHash* tables);
void RemoveCompiledDb(const char* textPath);
