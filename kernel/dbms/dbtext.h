// The text format of the table databases (.db): one reader that walks a file and hands every
// construct to a sink. The runtime lookup tables and the editable model each bind a sink of
// their own, so both read exactly the same format with the same messages.
//
// A file: an optional (STRING-TRANSLATIONS ('a' '\ooo') ...) form, a package line "/Name",
// command lines "@Name value", and table forms
//   ((TABLE name) (SCHEMA ((type name (key value)...) ...)) (SIZE n) (TUPLES (value ...) ...))
// The table section may be scrambled: every byte XORed with kDbCryptKey.
//
// Reports go through the ignorable reporter at the scanned file and line; when a report returns
// the reading goes on as far as it sensibly can, when it unwinds the caller's recovery point
// takes over. A table without its SCHEMA form is refused and the reading ends there.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// The scrambling key. It is kept for compatibility of the files; it hides nothing from anyone
// who looks, and nothing relies on it for secrecy.
constexpr uint8_t kDbCryptKey = 0xA5;

// Limits of names and words, and of text values.
constexpr int32_t kDbWordMax = 199;
constexpr int32_t kDbTextMax = 1023;
// The largest size hint of a table; a larger one, or one beyond the file's bytes, is reported.
constexpr int32_t kDbSizeMax = 1 << 20;

enum DbAttrType : int32_t {
    DB_STR = 1,
    DB_INT = 2,
    DB_FLOAT = 3,
    DB_BOOL = 4,
    DB_MONEY = 5
};
// The code of a schema type word; 0 for "TABLE" and unknown words.
int32_t DbTypeCode(const char* typeWord);

struct DbSchemaEntry {
    std::string type;
    std::string name;
    std::vector<std::pair<std::string, std::string>> props;
};

// One tuple value: text for STR, BOOL and TABLE, number for FLOAT and MONEY, integer for INT.
struct DbValue {
    const char* text;
    double number;
    int32_t integer;
};

class DbTextSink {
public:
    virtual void Translation(uint8_t fileChar, uint8_t memoryChar) = 0;
    virtual void Package(const char* name) = 0;
    virtual void Command(const char* name, const char* value) = 0;
    virtual void ScrambledSection() = 0;
    virtual void Table(const char* name, int32_t sizeHint,
                       const std::vector<DbSchemaEntry>& schema) = 0;
    virtual void TupleBegin() = 0;
    // entry is an element of the schema last given to Table; a value the reader could not take
    // is left out, so a tuple's values may skip entries.
    virtual void Value(const char* tableName, int32_t sizeHint, const DbSchemaEntry& entry,
                       const DbValue& value, int32_t entries) = 0;

protected:
    ~DbTextSink() = default;
};

// Reads the whole file from its current position; the scanner must have been started
// (ScanBegin) with the key off. The key is off again afterwards. Answers the number of reports
// the file gave (0: read whole).
int32_t ReadDbText(FILE* file, DbTextSink* sink);
