// CStr, CStrFormat and the zero-terminated string helpers.
#include "kernel/basic/cstr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "kernel/basic/decimal.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/lang.h"

namespace {

// Where the format grows from, and where it stops growing and cuts the text.
constexpr int kFormatStartSize = 128;
// Doubling from 128 lands exactly on this limit at the eighth step, so the last attempt runs with
// the full 32,768 bytes.
constexpr int kFormatMaxSize = 32768;

// A fresh buffer of exactly length + 1 bytes holding the first length bytes of text.
char* CopyBytes(const char* text, int length)
{
    char* buffer = new char[length + 1];
    memcpy(buffer, text, length);
    buffer[length] = 0;
    return buffer;
}

// Works on unsigned bytes so that Compare subtracts values of 0 to 255; bytes outside A to Z come
// back unchanged.
unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Without the cast a signed char would hold 0xA0 as -96 and fail to match.
int IsBlank(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0; }

}  // namespace

// Even the empty text owns one allocated byte, so the other methods can read text without a null
// check.
CStr::CStr() : text(CopyBytes("", 0)), size(1) { }

CStr::CStr(const char* source)
{
    if (!source) source = "";
    int length = static_cast<int>(strlen(source));
    text = CopyBytes(source, length);
    size = length + 1;
}

CStr::CStr(const CStr& other)
{
    // The copy is sized to the text, not to the other buffer: spare room from the buffer-size
    // constructor is not carried over.
    int length = other.Length();
    text = CopyBytes(other.text, length);
    size = length + 1;
}

CStr::CStr(int bufferSize)
{
    // The buffer always has room for the empty text.
    size = bufferSize > 0 ? bufferSize : 1;
    text = new char[size];
    text[0] = 0;
}

CStr::~CStr() { delete[] text; }

// Adopts buffer, which must come from new[]. It releases the old text first, so callers finish
// copying out of that text before they call.
void CStr::Take(char* buffer, int bufferSize)
{
    delete[] text;
    text = buffer;
    size = bufferSize;
}

CStr& CStr::operator=(const CStr& other)
{
    if (this != &other) {
        int length = other.Length();
        Take(CopyBytes(other.text, length), length + 1);
    }
    return *this;
}

CStr& CStr::operator=(const char* source)
{
    // Assigning the own text changes nothing and keeps the buffer size. Any other assignment
    // shrinks or grows the buffer to fit the new text exactly.
    if (source == text) return *this;
    if (!source) source = "";
    // Copy before releasing: source may point into the own text.
    int length = static_cast<int>(strlen(source));
    Take(CopyBytes(source, length), length + 1);
    return *this;
}

int CStr::Length() const { return static_cast<int>(strlen(text)); }

char& CStr::operator[](int index)
{
    // An index equal to the length is valid and gives the terminator. The length is measured anew
    // on each call, so indexing through a long text costs a scan per byte.
    if (index < 0 || index > Length()) {
        static int32_t once = 0;
        if (IsDeveloper() && once == 0)
            ZrDoErrorF("ERROR", "kernel/basic/cstr", 264, &once,
                       "CStr::operator[] bounds error, index %d", index);
        return text[0];
    }
    return text[index];
}

char CStr::operator[](int index) const { return const_cast<CStr&>(*this)[index]; }

bool CStr::operator==(const CStr& other) const { return strcmp(text, other.text) == 0; }

bool CStr::operator==(const char* other) const { return strcmp(text, other) == 0; }

bool CStr::operator<(const CStr& other) const { return strcmp(text, other.text) < 0; }

bool CStr::operator>(const CStr& other) const { return strcmp(text, other.text) > 0; }

int CStr::Compare(const CStr& other, int caseSensitive) const
{
    if (caseSensitive) {
        int order = strcmp(text, other.text);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    // The folding branch returns the raw byte difference, so callers may rely on its sign only:
    // "a" against "C" gives 97 - 99 = -2. When one text ends first, its zero byte differs from the
    // other's byte and ends the loop; equal texts end it at the shared terminator.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(other.text);
    for (;; ++a, ++b) {
        int difference = FoldAscii(*a) - FoldAscii(*b);
        if (difference != 0 || *a == 0) return difference;
    }
}

CStr CStr::operator+(const char* other) const
{
    if (!other) return *this;
    int length = Length();
    int otherLength = static_cast<int>(strlen(other));
    CStr result(length + otherLength + 1);
    memcpy(result.text, text, length);
    // The extra byte copies the other text's terminator, which also ends the result.
    memcpy(result.text + length, other, otherLength + 1);
    return result;
}

CStr CStr::operator+(const CStr& other) const { return *this + other.text; }

CStr CStr::operator+(int number) const
{
    // The longest value, -2147483648, takes 11 characters and a terminator.
    char digits[16];
    snprintf(digits, sizeof digits, "%d", number);
    return *this + digits;
}

CStr CStr::operator+(char c) const
{
    char one[2] = {c, 0};
    // A zero byte appends nothing, as the text ends there anyway.
    return *this + one;
}

// The sum is a complete separate value before the old buffer is released, so appending a text to
// itself works. Each append copies the whole text again, which adds up in long loops.
CStr& CStr::operator+=(const CStr& other) { return *this = *this + other; }

CStr& CStr::operator+=(const char* other) { return *this = *this + other; }

CStr& CStr::operator+=(char c) { return *this = *this + c; }

CStr CStr::Mid(int start) const
{
    int length = Length();
    // A start outside the text falls back to 0 and gives the whole text; a start equal to the
    // length gives the empty text.
    if (start < 0 || start > length) start = 0;
    return CStr(text + start);
}

CStr CStr::Mid(int start, int count) const
{
    int length = Length();
    if (start < 0 || start > length) start = 0;
    // A negative count means the rest of the text, and a count that is too large is cut to it: on
    // "abcdef", Mid(4, 5) lowers the count from 5 to 2 and gives "ef".
    if (count < 0 || count > length) count = length - start;
    if (count > length - start) count = length - start;
    CStr result(count + 1);
    memcpy(result.text, text + start, count);
    result.text[count] = 0;
    return result;
}

int CStr::Find(const CStr& other, int caseSensitive) const
{
    if (caseSensitive) {
        const char* found = strstr(text, other.text);
        return found ? static_cast<int>(found - text) : -1;
    }
    // Both copies are lowered byte for byte, so an offset found in the copy is also the offset in
    // the own text. An empty needle is found at 0.
    CStr haystack(*this);
    CStr needle(other);
    haystack.ToLower(0);
    needle.ToLower(0);
    const char* found = strstr(haystack.text, needle.text);
    return found ? static_cast<int>(found - haystack.text) : -1;
}

CStr& CStr::ToLower(int byLanguage)
{
    for (char* p = text; *p; ++p) *p = byLanguage ? LangToLower(*p) : ToLowerChar(*p);
    return *this;
}

CStr& CStr::GroupThousands()
{
    int length = Length();
    // The first group takes what is left after the full threes. For "1234567" there are (7 - 1) /
    // 3 = 2 groups, so the head is Mid(0, 1), followed by "234" and "567". Up to three bytes, and
    // also the empty text, give 0 groups and stay unchanged.
    int groups = (length - 1) / 3;
    if (groups <= 0) return *this;
    CStr separator;
    GetGroupSeparator(separator);
    CStr grouped = Mid(0, length - 3 * groups);
    for (int i = groups; i >= 1; --i) grouped = grouped + separator + Mid(length - 3 * i, 3);
    return *this = grouped;
}

void CStr::BinSave() const
{
    // BinLoad consumes this integer before the text, so the two methods must keep the same order.
    BinPutInt(1);
    BinPutStr(text);
}

void CStr::BinLoad()
{
    BinGetInt();
    int bufferSize = 200;
    char* buffer = new char[bufferSize];
    buffer[0] = 0;
    // The call receives the addresses of the buffer and its size, so the pointer released below is
    // the one it leaves behind, not necessarily the one allocated here.
    if (BinGetStr(&buffer, &bufferSize)) *this = buffer;
    delete[] buffer;
}

uint32_t CStrHash(const CStr& key)
{
    // The arithmetic wraps at 32 bits. "ab" gives 97, then (97 * 33) ^ 98 = 3299. A byte from 128
    // up is sign-extended first and so flips the upper bits too; treating it as unsigned would
    // change the hash of such keys.
    uint32_t h = 0;
    for (const char* p = key; *p; ++p)
        h = (h * 33u) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return h;
}

void CStrFormatV(CStr& result, const char* format, va_list args)
{
    if (!format) format = "";
    int size = kFormatStartSize;
    for (;;) {
        std::unique_ptr<char[]> buffer(new char[size + 1]);
        va_list attempt;
        // vsnprintf uses up the list it is given, so every attempt needs its own copy of args.
        va_copy(attempt, args);
        // At most size text bytes and a terminator: the bound holds at every size.
        int needed = vsnprintf(buffer.get(), size + 1, format, attempt);
        va_end(attempt);
        if (needed < 0) buffer[0] = 0;
        // needed is the full text length even when the text was cut. A text of 300 bytes fails at
        // 128 and 256 and fits at 512. A negative result also ends the loop, with the buffer
        // emptied above.
        if (needed <= size || size >= kFormatMaxSize) {
            buffer[size] = 0;
            // result is first touched here, so an argument may point into its old text.
            result = buffer.get();
            return;
        }
        size *= 2;
    }
}

CStr CStrFormat(const char* format, ...)
{
    CStr result;
    va_list args;
    va_start(args, format);
    CStrFormatV(result, format, args);
    va_end(args);
    return result;
}

char* CopyStr(const char* text)
{
    if (!text) return nullptr;
    size_t length = strlen(text);
    // Allocated with malloc, unlike the buffers of CStr, so the two kinds must not be released in
    // each other's way.
    char* copy = static_cast<char*>(malloc(length + 1));
    memcpy(copy, text, length + 1);
    return copy;
}

void ReplaceStr(char** variable, const char* text)
{
    if (*variable == text) return;
    // The copy is made before the old text is freed, because text may point into it.
    char* copy = CopyStr(text);
    free(*variable);
    *variable = copy;
}

int StrEqualOrBothNull(const char* a, const char* b)
{
    // Null and the empty text count as different here.
    if (!a || !b) return !a && !b;
    return strcmp(a, b) == 0;
}

char* TrimBlanks(char* destination, const char* source)
{
    while (IsBlank(*source)) ++source;
    size_t length = strlen(source);
    while (length > 0 && IsBlank(source[length - 1])) --length;
    // memmove lets destination be the source itself. A text of blanks alone has already shrunk to
    // length 0.
    memmove(destination, source, length);
    destination[length] = 0;
    return destination;
}

char ToLowerChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char* ToLowerStr(char* destination, const char* source)
{
    char* out = destination;
    // The terminator passes through the same assignment and ends the loop. Each byte is read
    // before its place is written, so both pointers may be the same.
    while ((*out++ = ToLowerChar(*source++)) != 0) { }
    return destination;
}

int HasChar(const char* text, char c)
{
    // The loop stops before the terminator, so a zero c is not found.
    for (; *text; ++text)
        if (*text == c) return 1;
    return 0;
}

char* EscapeChars(char* destination, const char* source, const char* set)
{
    // The output can run ahead of the input, so the two buffers must not overlap. A backslash in
    // the source is escaped only when set contains it; a null set gives a plain copy.
    char* out = destination;
    for (; *source; ++source) {
        if (set && HasChar(set, *source)) *out++ = '\\';
        *out++ = *source;
    }
    *out = 0;
    return destination;
}

char* CopyReplacing(char* destination, const char* source, int maxCount, const char* set,
                    char replacement)
{
    int i = 0;
    // With maxCount 3, set "/" and replacement '_', "a/bcd" becomes "a_b".
    for (; i < maxCount && source[i]; ++i)
        destination[i] = (set && HasChar(set, source[i])) ? replacement : source[i];
    destination[i] = 0;
    return destination;
}

void SortStringArray(int count, const char** array)
{
    if (count < 0) {
        static int32_t once = 0;
        if (once == 0) ZrDoError("stack inconsistency", "ASSERT", "kernel/basic/stack", 16, &once);
        return;
    }
    // Bubble sort: each pass one pair shorter, done after a pass without a swap.
    for (int end = count - 1; end > 0; --end) {
        int swapped = 0;
        for (int i = 0; i < end; ++i) {
            // Only the pointers move, and equal texts keep their order because the comparison is
            // strict. Counts of 0 and 1 run no pass.
            if (strcmp(array[i], array[i + 1]) > 0) {
                const char* held = array[i];
                array[i] = array[i + 1];
                array[i + 1] = held;
                swapped = 1;
            }
        }
        if (!swapped) break;
    }
}

Pair* NewPair(intptr_t first, intptr_t second)
{
    Pair* pair = static_cast<Pair*>(malloc(sizeof(Pair)));
    pair->first = first;
    pair->second = second;
    return pair;
}

void* ReturnNull() { return nullptr; }

int ReturnFalse() { return 0; }

int ReturnTrue() { return 1; }
