// CStr, the string value of the whole system, the printf-style builder CStrFormat, helpers over
// plain zero-terminated strings and the trivial shared slot functions.
// Text is single bytes of the Windows code page; lengths and indexes count bytes.
#pragma once

#include <cstdarg>
#include <cstdint>

class CStr {
public:
    CStr();
    CStr(const char* text);  // null gives the empty text
    CStr(const CStr& other);
    // A writable buffer of exactly bufferSize bytes (at least 1) holding the empty text.
    explicit CStr(int bufferSize);
    ~CStr();

    CStr& operator=(const CStr& other);
    CStr& operator=(const char* text);  // safe with a pointer into the own text

    operator const char*() const { return text; }
    int Length() const;
    int BufferSize() const { return size; }
    int IsEmpty() const { return text[0] == 0; }
    // A bad index is reported in developer mode; every mode then reads the first byte.
    char& operator[](int index);
    char operator[](int index) const;

    bool operator==(const CStr& other) const;
    bool operator==(const char* other) const;  // other must not be null
    bool operator!=(const CStr& other) const { return !(*this == other); }
    bool operator!=(const char* other) const { return !(*this == other); }
    bool operator<(const CStr& other) const;
    bool operator>(const CStr& other) const;
    // caseSensitive: -1, 0 or 1 by unsigned bytes; else the sign of an A-Z folding comparison.
    int Compare(const CStr& other, int caseSensitive) const;

    CStr operator+(const CStr& other) const;
    CStr operator+(const char* other) const;  // null gives a plain copy
    CStr operator+(int number) const;         // appended as "%d"
    CStr operator+(char c) const;
    CStr& operator+=(const CStr& other);
    CStr& operator+=(const char* other);
    CStr& operator+=(char c);

    CStr Mid(int start) const;
    CStr Mid(int start, int count) const;
    // Offset of the first occurrence, or -1; a zero flag ignores the case of A to Z.
    int Find(const CStr& other, int caseSensitive) const;
    // In place: a zero flag lowers A to Z, a non-zero flag uses the current language's mapping.
    CStr& ToLower(int byLanguage);
    // In place: digit groups of three from the right, joined by the language's group separator.
    CStr& GroupThousands();

    // Binary stream: the integer 1, then the text as a string value.
    void BinSave() const;
    // Reads an integer (ignored) and a string value; without a string value the text stays.
    void BinLoad();

private:
    void Take(char* buffer, int bufferSize);

    char* text;  // never null
    int size;    // allocated bytes
};

// Hash of a CStr key: h = (h * 33) ^ c over the bytes taken as signed values.
uint32_t CStrHash(const CStr& key);

// printf-style into a new value: the work buffer starts at 128 bytes and doubles until the text
// fits, cutting it after 32,768 bytes. A CStr format converts to the pointer form.
CStr CStrFormat(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
void CStrFormatV(CStr& result, const char* format, va_list args)
    __attribute__((format(gnu_printf, 2, 0)));

// Zero-terminated helpers. Heap copies are malloc allocations that the receiver frees.
char* CopyStr(const char* text);                     // null for null
void ReplaceStr(char** variable, const char* text);  // frees the old, stores a copy or null
int StrEqualOrBothNull(const char* a, const char* b);
char* TrimBlanks(char* destination, const char* source);  // blanks: space, tab, 0xA0
char ToLowerChar(char c);                                 // A to Z only
char* ToLowerStr(char* destination, const char* source);
int HasChar(const char* text, char c);
// Writes a backslash before every byte of set; destination needs 2 * length + 1 bytes.
char* EscapeChars(char* destination, const char* source, const char* set);
// At most maxCount text bytes, each byte of set written as replacement, then a terminator
// (destination needs maxCount + 1 bytes).
char* CopyReplacing(char* destination, const char* source, int maxCount, const char* set,
                    char replacement);
// Ascending by unsigned bytes, in place.
void SortStringArray(int count, const char** array);
inline void SortStringArray(int count, char** array)
{
    SortStringArray(count, const_cast<const char**>(array));
}

// Pair record of two words; the caller frees it with free().
struct Pair {
    intptr_t first;
    intptr_t second;
};
Pair* NewPair(intptr_t first, intptr_t second);

// Default entries of method and callback slot tables.
void* ReturnNull();
int ReturnFalse();
int ReturnTrue();
