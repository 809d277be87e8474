// Code page conversion through Unicode (codepage.h).
#include "libs/dwg/codepage.h"

#include <cstring>

namespace dwg {

namespace {

// One single-byte code page. Just the upper 128 bytes are listed, since the conversion takes bytes
// below 0x80 as the same characters in every page.
struct CodePageTable {
    int32_t codePage;
    // Unicode values indexed by byte - 0x80. An entry of 0 marks a byte without a character, for
    // which ConvertText keeps the byte's own value.
    const uint16_t* high;
};
#include "libs/dwg/codepages.inc"

// Null means that there is no table for the page. Callers test for kUtf8 separately.
const uint16_t* HighHalf(int32_t cp)
{
    for (const CodePageTable& t : kCodePages)
        if (t.codePage == cp) return t.high;
    return nullptr;
}

// The DWG header's numbering of code pages.
struct DwgNumber {
    int32_t number, codePage;
};
// Three numbers (1, 2 and 30) lead to 1252, so the way back is not unique for that page;
// DwgNumberFromCodePage settles it before searching here.
const DwgNumber kDwgNumbers[] = {
    {1, 1252},  {2, 1252},  {11, 437},  {12, 850},  {13, 852},  {14, 855},  {15, 857},  {16, 860},
    {17, 861},  {18, 863},  {19, 864},  {20, 865},  {21, 869},  {27, 866},  {28, 1250}, {29, 1251},
    {30, 1252}, {32, 1253}, {33, 1254}, {34, 1255}, {35, 1256}, {36, 1257}, {37, 874},  {44, 1258},
};

// Only `a` is raised to upper case, so `b` must be given in capitals. `a` needs no terminator, as
// its length is passed.
bool Equal(const char* a, size_t n, const char* b)
{
    if (strlen(b) != n) return false;
    for (size_t i = 0; i < n; i++) {
        char x = a[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (x != b[i]) return false;
    }
    return true;
}

// Returns 0 for anything but 1 to 6 digits, which the callers take as unknown. The limit also
// keeps `v` far from overflow.
int32_t Number(const char* s, size_t n)
{
    int32_t v = 0;
    if (n == 0 || n > 6) return 0;
    for (size_t i = 0; i < n; i++) {
        if (s[i] < '0' || s[i] > '9') return 0;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

void PutUtf8(uint32_t c, Str* out)
{
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | (c >> 6)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(char(0xE0 | (c >> 12)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (c >> 18)));
        out->push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}

// Writes the escape with capital hex digits, at least four of them: 0xE9 becomes \U+00E9.
void PutEscape(uint32_t c, Str* out)
{
    static const char kHex[] = "0123456789ABCDEF";
    out->append("\\U+");
    if (c > 0xFFFF) {
        out->push_back(kHex[(c >> 20) & 15]);
        out->push_back(kHex[(c >> 16) & 15]);
    }
    out->push_back(kHex[(c >> 12) & 15]);
    out->push_back(kHex[(c >> 8) & 15]);
    out->push_back(kHex[(c >> 4) & 15]);
    out->push_back(kHex[c & 15]);
}

// Writes one character in the target page, trying in turn plain ASCII, UTF-8, the page's table
// and, last, the escape, so no character is dropped.
void Put(uint32_t c, int32_t to, const uint16_t* high, Str* out)
{
    if (c < 0x80) {
        out->push_back(char(c));
        return;
    }
    if (to == kUtf8) {
        PutUtf8(c, out);
        return;
    }
    if (high && c < 0x10000)
        for (int i = 0; i < 128; i++)
            if (high[i] == c) {
                out->push_back(char(0x80 + i));
                return;
            }
    PutEscape(c, out);
}

// The next character of a UTF-8 text; a byte that starts no valid sequence stands for itself
// (as in code page 1252), so that a damaged text still reads.
uint32_t NextUtf8(const unsigned char* s, size_t n, size_t& i)
{
    unsigned char b = s[i];
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 1) {
        i++;
        return b;
    }
    if (len == 0 || i + size_t(len) > n) {
        i++;
        return b;
    }
    // Keeps the payload bits of the lead byte: 5, 4 or 3 of them for lengths 2, 3 and 4. E2 82 AC
    // starts with 2, grows to 0x82 and ends as 0x20AC.
    uint32_t c = b & (0x3F >> (len - 1));
    for (int k = 1; k < len; k++) {
        if ((s[i + k] & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so that the byte which broke the sequence is read
            // afresh as a possible start.
            i++;
            return b;
        }
        c = (c << 6) | (s[i + k] & 0x3F);
    }
    i += size_t(len);
    return c;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Ignores case and trailing blanks. A number counts only when IsKnownCodePage accepts it, so a
// well-formed name of a page without a table also gives 0.
int32_t CodePageFromDxfName(const char* name, size_t n)
{
    while (n && (name[n - 1] == ' ' || name[n - 1] == '\r')) n--;
    if (Equal(name, n, "UTF-8") || Equal(name, n, "UTF8")) return kUtf8;
    if (n > 5 && Equal(name, 5, "ANSI_"))
        return IsKnownCodePage(Number(name + 5, n - 5)) ? Number(name + 5, n - 5) : 0;
    if (n > 3 && Equal(name, 3, "DOS"))
        return IsKnownCodePage(Number(name + 3, n - 3)) ? Number(name + 3, n - 3) : 0;
    if (Equal(name, n, "ISO8859-1") || Equal(name, n, "ISO_8859-1")) return 1252;
    return 0;
}

Str DxfCodePageName(int32_t cp)
{
    char buf[16];
    if (cp == kUtf8) return Str("UTF-8");
    int n = 0;
    // 874 is where the names change: 869 gives DOS869, 874 gives ANSI_874.
    const char* prefix = cp >= 874 ? "ANSI_" : "DOS";
    for (const char* p = prefix; *p; p++) buf[n++] = *p;
    char digits[8];
    int k = 0;
    // Digits come out last first and are turned round when copied. At most 7 of them and a prefix
    // of 5 fit the 16 bytes of `buf`.
    for (int32_t v = cp; v > 0 && k < 7; v /= 10) digits[k++] = char('0' + v % 10);
    while (k) buf[n++] = digits[--k];
    return Str(buf, size_t(n));
}

int32_t CodePageFromDwgNumber(int32_t number)
{
    for (const DwgNumber& d : kDwgNumbers)
        if (d.number == number) return d.codePage;
    return 0;
}

int32_t DwgNumberFromCodePage(int32_t cp)
{
    if (cp == 1252) return 30;
    for (const DwgNumber& d : kDwgNumbers)
        if (d.codePage == cp) return d.number;
    return 0;
}

bool IsKnownCodePage(int32_t cp) { return cp == kUtf8 || HighHalf(cp) != nullptr; }

// Decodes each character to Unicode and hands it to Put. `out` is added to, not cleared.
void ConvertText(const char* text, size_t n, int32_t from, int32_t to, Str* out)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    // Equal pages allow a straight copy unless there is a backslash, which may begin an escape to
    // resolve, or, in UTF-8, a high byte, whose sequence may be damaged and need rewriting.
    bool plain = from == to;
    if (plain)
        for (size_t i = 0; i < n && plain; i++)
            if (s[i] == '\\' || (to == kUtf8 && s[i] >= 0x80)) plain = false;
    // A target without a table cannot be converted to, so the bytes pass unchanged.
    if (plain || (!HighHalf(to) && to != kUtf8)) {
        out->append(text, n);
        return;
    }
    const uint16_t* inHigh = HighHalf(from);
    const uint16_t* outHigh = HighHalf(to);
    size_t i = 0;
    while (i < n) {
        uint32_t c;
        // i + 6 < n makes sure that all four digits lie inside the text. If one is not a hex
        // digit, the backslash is taken as an ordinary character.
        if (s[i] == '\\' && i + 6 < n && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
            int h0 = HexDigit(text[i + 3]), h1 = HexDigit(text[i + 4]), h2 = HexDigit(text[i + 5]),
                h3 = HexDigit(text[i + 6]);
            if (h0 >= 0 && h1 >= 0 && h2 >= 0 && h3 >= 0) {
                c = uint32_t(h0 << 12 | h1 << 8 | h2 << 4 | h3);
                i += 7;
                Put(c, to, outHigh, out);
                continue;
            }
        }
        if (from == kUtf8) {
            c = NextUtf8(s, n, i);
        } else {
            c = s[i++];
            // Without a table for the source page, a high byte stands for the Unicode value of the
            // same number.
            if (c >= 0x80 && inHigh) c = inHigh[c - 0x80] ? inHigh[c - 0x80] : c;
        }
        Put(c, to, outHigh, out);
    }
}

}  // namespace dwg
