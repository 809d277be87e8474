// Text scanner: one scanner state per process. Every reader counts the line feeds it consumes,
// so reports name the line of the input where the scanner stands.
#include "kernel/basic/scan.h"

#include <cstring>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/money.h"

ZR_SOURCE_NAME("kernel/basic/scan");

namespace {

struct ScanState {
    ScanState()
    {
        for (int i = 0; i < 256; ++i) inTable[i] = outTable[i] = static_cast<uint8_t>(i);
    }
    const char* fileName = "";
    int32_t line = 1;
    int keySet = 0;
    uint8_t key = 0;
    uint8_t inTable[256];
    uint8_t outTable[256];
};

ScanState gScan;

const char* const kEndOfFile = "unexpected end of file";
const char* const kBadOctal = "bad octal format (\\xxx where x in [0..7])";
const char* const kTooLong = "string too long";
const char* const kZeroByte = "zero byte in string";

// Gathering buffer of ScanValue.
constexpr size_t kScanValueSize = 204;

// A byte of 0xFF reads as the end of the file, as the end-of-file code itself does.
bool IsEnd(int c) { return c == kScanEof || c == 0xFF; }

bool IsWhite(int c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0xA0; }

bool IsIdentChar(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Consumes a byte, counting a line feed.
int Take(FILE* file)
{
    int c = ScanGetc(file);
    if (c == '\n') ScanNewLine();
    return c;
}

void Report(const char* message)
{
    ZrDoErrorUnlessIgnored(message, "ERROR", ScanFileName(), ScanLine());
}

void ReportExpected(const char* item)
{
    ZrDoErrorUnlessIgnored(CStrFormat("%s %s", item, "expected"), "ERROR", ScanFileName(),
                           ScanLine());
}

// A new[] copy of a text; the receiver frees it with delete[].
char* NewText(const char* text)
{
    size_t n = strlen(text) + 1;
    char* copy = new char[n];
    memcpy(copy, text, n);
    return copy;
}

enum EscapeStatus {
    kEscapeOk,
    kEscapeEnd,
    kEscapeBad
};

// The escape after a backslash. A bad octal digit that is a real byte is pushed back, so a
// closing quote there still ends the text; the value holds the digits taken so far.
EscapeStatus ReadEscape(FILE* file, int& value)
{
    int c = Take(file);
    if (IsEnd(c)) return kEscapeEnd;
    switch (c) {
    case 'b':
        value = 8;
        return kEscapeOk;
    case 'n':
        value = '\n';
        return kEscapeOk;
    case 'r':
        value = '\r';
        return kEscapeOk;
    case 't':
        value = '\t';
        return kEscapeOk;
    default:
        break;
    }
    if (!IsDigit(c)) {
        value = c;
        return kEscapeOk;
    }
    int first = c - '0';
    value = first;
    for (int i = 1; i < 3; ++i) {
        c = Take(file);
        if (IsEnd(c)) return kEscapeEnd;
        if (c == 0) {
            value &= 0xFF;
            return kEscapeBad;
        }
        if (i == 1 && first == 0 && c == '\'') {
            ScanUngetc(c, file);
            value = 0;
            return kEscapeOk;
        }
        if (!IsDigit(c) || c > '7') {
            if (c == '\n') gScan.line--;
            ScanUngetc(c, file);
            value &= 0xFF;
            return kEscapeBad;
        }
        value = value * 8 + (c - '0');
    }
    value &= 0xFF;
    return kEscapeOk;
}

enum CharLitStatus {
    kCharOk,
    kCharEnd,
    kCharBadOctal,
    kCharNoClosing
};

CharLitStatus ReadCharLitCore(FILE* file, int closing, char* out)
{
    *out = 0;
    int c = Take(file);
    if (IsEnd(c)) return kCharEnd;
    if (c == '\\') {
        int value = 0;
        EscapeStatus status = ReadEscape(file, value);
        if (status == kEscapeEnd) return kCharEnd;
        if (status == kEscapeBad) return kCharBadOctal;
        c = value;
    }
    int close = Take(file);
    if (IsEnd(close)) return kCharEnd;
    if (close != closing) return kCharNoClosing;
    *out = static_cast<char>(c);
    return kCharOk;
}

// Strings end at the closing byte, at 1,023 bytes, or at the real end of the file. A 0xFF
// byte is reported as the end and, when the report returns, kept as a character.
char* ScanStringIn(FILE* file, int closing, bool translate)
{
    char text[kScanStringMax + 1];
    size_t length = 0;
    for (;;) {
        if (length == kScanStringMax) {
            Report(kTooLong);
            break;
        }
        int c = Take(file);
        if (c == closing) break;
        if (IsEnd(c)) {
            Report(kEndOfFile);
            if (c == kScanEof) break;
        }
        if (c == '\\') {
            int value = 0;
            EscapeStatus status = ReadEscape(file, value);
            if (status == kEscapeEnd) {
                Report(kEndOfFile);
                break;
            }
            if (status == kEscapeBad) Report(kBadOctal);
            c = value;
        } else {
            c = translate ? TranslateIn(static_cast<uint8_t>(c)) : c;
        }
        // A zero byte would end the text there and lose the rest of it silently: it is
        // reported and left out.
        if (c == 0) {
            Report(kZeroByte);
            continue;
        }
        text[length++] = static_cast<char>(c);
    }
    text[length] = 0;
    return NewText(text);
}

// Stores c when there is room; an item longer than its buffer is cut.
void Keep(char* out, size_t size, size_t& length, int c)
{
    if (length + 1 < size) out[length++] = static_cast<char>(c);
}

}  // namespace

ScanStateKeeper::ScanStateKeeper() : saved_(new ScanState(gScan)) { }

ScanStateKeeper::~ScanStateKeeper()
{
    auto* saved = static_cast<ScanState*>(saved_);
    gScan = *saved;
    delete saved;
}

void ScanBegin(const char* fileName)
{
    gScan.fileName = fileName ? fileName : "";
    gScan.line = 1;
    ResetTranslation();
}

const char* ScanFileName() { return gScan.fileName; }
int32_t ScanLine() { return gScan.line; }
void ScanNewLine() { gScan.line++; }

void SetScanKey(uint8_t key)
{
    gScan.key = key;
    gScan.keySet = 1;
}

void ClearScanKey() { gScan.keySet = 0; }

void ResetTranslation()
{
    for (int i = 0; i < 256; ++i) gScan.inTable[i] = gScan.outTable[i] = static_cast<uint8_t>(i);
}

void PutTranslation(uint8_t a, uint8_t b)
{
    gScan.inTable[a] = b;
    gScan.outTable[b] = a;
}

uint8_t TranslateIn(uint8_t c) { return gScan.inTable[c]; }

int ScanGetc(FILE* file)
{
    // A scanned file belongs to its one reader: the stream's lock on every byte only costs.
    int c = _getc_nolock(file);
    if (c == EOF) return kScanEof;
    return gScan.keySet ? (c ^ gScan.key) : c;
}

void ScanUngetc(int c, FILE* file)
{
    if (c == kScanEof) return;
    ungetc(gScan.keySet ? ((c ^ gScan.key) & 0xFF) : (c & 0xFF), file);
}

int32_t ReadIdent(FILE* file, char* out, size_t size)
{
    size_t length = 0;
    if (size) out[0] = 0;
    int c = Take(file);
    if (!IsIdentChar(c)) return 0;
    while (IsIdentChar(c)) {
        Keep(out, size, length, c);
        c = ScanGetc(file);
    }
    if (size) out[length] = 0;
    ScanUngetc(c, file);
    return 1;
}

int32_t ReadToken(FILE* file, char* out, size_t size)
{
    size_t length = 0;
    if (size) out[0] = 0;
    int c = Take(file);
    while (!IsEnd(c) && IsWhite(c)) c = Take(file);
    if (IsEnd(c)) return -1;
    while (c >= '!' && c <= '~' && c != ')') {
        Keep(out, size, length, c);
        c = ScanGetc(file);
    }
    if (size) out[length] = 0;
    ScanUngetc(c, file);
    return 1;
}

int32_t ReadCharLit(FILE* file, int closing, char* out)
{
    switch (ReadCharLitCore(file, closing, out)) {
    case kCharOk:
        return 1;
    case kCharEnd:
        return -1;
    default:
        return 0;
    }
}

int32_t ReadUntil(FILE* file, const char* delimiters, char* out, size_t size)
{
    if (size > kScanUntilSize) size = kScanUntilSize;
    size_t length = 0;
    out[0] = 0;
    for (;;) {
        int c = Take(file);
        if (IsEnd(c)) {
            out[0] = 0;
            return -1;
        }
        if (c != 0 && strchr(delimiters, c)) break;
        if (c == '\\') {
            int value = 0;
            EscapeStatus status = ReadEscape(file, value);
            if (status == kEscapeEnd) {
                out[0] = 0;
                return -1;
            }
            if (status == kEscapeBad) {
                out[length] = 0;
                return 0;
            }
            c = value;
        }
        // Texts up to size - 2 bytes are accepted; one more makes the text too long.
        if (length + 2 >= size) {
            out[length] = 0;
            return 0;
        }
        out[length++] = static_cast<char>(c);
    }
    out[length] = 0;
    return 1;
}

int32_t ScanValue(FILE* file, const char* scanFormat, void* out)
{
    int c = Take(file);
    while (!IsEnd(c) && IsWhite(c)) c = Take(file);
    if (IsEnd(c)) return -1;
    char text[kScanValueSize];
    size_t length = 0;
    while (c != ')' && c >= 0x21 && c <= 0x7E) {
        Keep(text, sizeof text, length, c);
        c = ScanGetc(file);
    }
    text[length] = 0;
    ScanUngetc(c, file);
    return sscanf(text, scanFormat, out);
}

void SkipTo(FILE* file, int c)
{
    int got;
    do {
        got = Take(file);
    } while (got != c && !IsEnd(got));
}

int SkipSpaceAndComments(FILE* file)
{
    for (;;) {
        int c = Take(file);
        if (IsEnd(c)) return kScanEof;
        if (c == '#')
            SkipTo(file, '\n');
        else if (!IsWhite(c))
            return c;
    }
}

char ScanCharLit(FILE* file, int closing)
{
    char c = 0;
    switch (ReadCharLitCore(file, closing, &c)) {
    case kCharOk:
        return c;
    case kCharEnd:
        Report(kEndOfFile);
        break;
    case kCharBadOctal:
        Report(kBadOctal);
        break;
    case kCharNoClosing:
        ReportExpected("char");
        break;
    }
    return 0;
}

char* ScanString(FILE* file, int closing) { return ScanStringIn(file, closing, false); }

char* ScanStringTr(FILE* file, int closing) { return ScanStringIn(file, closing, true); }

char* ReadQuotedString(FILE* file)
{
    int c = SkipSpaceAndComments(file);
    if (c == kScanEof) return nullptr;
    if (c != '"') ReportExpected("string");
    return ScanString(file, c);
}

char ReadQuotedChar(FILE* file)
{
    int c = SkipSpaceAndComments(file);
    if (c == kScanEof) return 0;
    if (c != '\'') ReportExpected("char");
    char out = 0;
    if (ReadCharLit(file, c, &out) != 1) {
        ReportExpected("char");
        return 0;
    }
    return out;
}

int32_t ReadInt(FILE* file)
{
    int c = SkipSpaceAndComments(file);
    if (c == kScanEof) return 0;
    if (!IsDigit(c)) ReportExpected("int");
    ScanUngetc(c, file);
    int value = 0;
    int got = fscanf(file, "%d", &value);
    if (got == 1) return value;
    if (got == EOF) {
        Report(kEndOfFile);
    } else if (got == 0) {
        ReportExpected("int");
    } else {
        static int32_t once = 0;
        if (once == 0)
            ZrDoError("Ostravend has produced an error that should be logically impossible",
                      "ERROR", kZrSourceName, __LINE__, &once);
    }
    return 0;
}

void PutcKey(int c, FILE* file, uint8_t key) { putc((c ^ key) & 0xFF, file); }

void WriteQuoted(FILE* file, const char* text)
{
    putc('"', file);
    for (const char* p = text; *p; ++p) {
        if (*p == '"' || *p == '\\') putc('\\', file);
        putc(*p, file);
    }
    putc('"', file);
}

void WriteQuotedTr(FILE* file, const char* text)
{
    putc('"', file);
    for (const char* p = text; *p; ++p) {
        uint8_t c = gScan.outTable[static_cast<uint8_t>(*p)];
        if (c == '"' || c == '\\') putc('\\', file);
        putc(c, file);
    }
    putc('"', file);
}

void WriteQuotedTrKey(FILE* file, const char* text, uint8_t key)
{
    PutcKey('"', file, key);
    for (const char* p = text; *p; ++p) {
        uint8_t c = gScan.outTable[static_cast<uint8_t>(*p)];
        if (c == '"' || c == '\\') PutcKey('\\', file, key);
        PutcKey(c, file, key);
    }
    PutcKey('"', file, key);
}

int32_t MatchFirstWord(const char* text, const char* pattern)
{
    size_t word = strcspn(pattern, " \t");
    if (pattern[word] == 0) return strcmp(text, pattern) == 0;
    return strncmp(text, pattern, word) == 0;
}

int32_t StartsWithCurrencyCode(const char* pos)
{
    const MoneySettings* money = GetMoneySettings();
    if (!money || !money->currencyCode || !money->currencyCode[0]) return 0;
    return strncmp(pos, money->currencyCode, strlen(money->currencyCode)) == 0;
}
