// Character stream of the layout interpreter: string streams over an own copy of a script, and
// file streams. Bytes come out as 0..255; a string stream ends at its terminator (0), a file
// stream at the end of the file or a 0xFF byte (-1).
#include "kernel/basic/cstream.h"

#include <cstdlib>
#include <cstring>

#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"

namespace {

char* gStreamName = nullptr;
int gStreamLine = 1;

constexpr int kStreamStringMax = 1023;
const char* const kBadOctal = "bad octal format (\\xxx where x in [0..7])";

bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

// Bytes compare as signed characters in the word reader, so 128..255 separate words as well.
bool IsSeparator(int c) { return c <= ' ' || c >= 127; }

bool AtEnd(const CharStream* s, int c) { return s->type == kStreamString ? c == 0 : c < 0; }

void Report(const char* message)
{
    ZrDoErrorUnlessIgnored(message, "ERROR", gStreamName ? gStreamName : "", gStreamLine);
}

// A new[] copy of a text; the receiver frees it with delete[].
char* NewText(const char* text)
{
    size_t n = strlen(text) + 1;
    char* copy = new char[n];
    memcpy(copy, text, n);
    return copy;
}

void Keep(char* out, size_t size, size_t& length, int c)
{
    if (length + 1 < size) out[length++] = static_cast<char>(c);
}

}  // namespace

CharStream* NewStringStream(const char* text)
{
    CharStream* s = new CharStream {};
    s->type = kStreamString;
    s->text = CopyStr(text ? text : "");
    s->cursor = s->text;
    s->line = 1;
    return s;
}

CharStream* NewFileStream(FILE* file)
{
    CharStream* s = new CharStream {};
    s->type = kStreamFile;
    s->file = file;
    s->line = 1;
    return s;
}

void CloseStream(CharStream* s)
{
    if (!s) return;
    if (s->type == kStreamFile) {
        if (s->file) FClose(s->file);
        s->file = nullptr;
    } else {
        free(s->text);
        s->text = nullptr;
        s->cursor = nullptr;
    }
}

void DeleteStream(CharStream* s)
{
    CloseStream(s);
    delete s;
}

int StreamGetc(CharStream* s)
{
    int c;
    if (s->type == kStreamFile) {
        c = s->file ? getc(s->file) : EOF;
        if (c == EOF || c == 0xFF) {
            s->end = 1;
            return -1;
        }
    } else {
        c = s->cursor ? static_cast<unsigned char>(*s->cursor) : 0;
        if (c == 0) {
            s->end = 1;
            return 0;
        }
        s->cursor++;
    }
    if (c == '\n') s->line++;
    return c;
}

void StreamUngetc(int c, CharStream* s)
{
    // The end stays the end: nothing was taken that could go back.
    if (AtEnd(s, c)) return;
    if (s->type == kStreamFile) {
        if (!s->file) return;
        ungetc(c, s->file);
    } else {
        if (!s->cursor || s->cursor == s->text) return;
        *--s->cursor = static_cast<char>(c);
    }
    if (c == '\n') s->line--;
}

const char* StreamText(CharStream* s)
{
    if (s->type != kStreamString) {
        static int32_t once = 0;
        if (once == 0)
            ZrDoError("streamtype str expected", "ERROR", "kernel/basic/stream/stream", 184, &once);
        return nullptr;
    }
    return s->text;
}

int StreamReadIdent(CharStream* s, char* out, size_t size)
{
    size_t length = 0;
    if (size) out[0] = 0;
    int c = StreamGetc(s);
    if (!IsLetter(c) && c != '_') return 0;
    while (IsLetter(c) || IsDigit(c) || c == '_') {
        Keep(out, size, length, c);
        c = StreamGetc(s);
    }
    StreamUngetc(c, s);
    if (size) out[length] = 0;
    return 1;
}

int StreamReadWord(CharStream* s, char* out, size_t size, int first)
{
    size_t length = 0;
    if (size) out[0] = 0;
    int c = first;
    if (IsSeparator(c)) return 0;
    while (!IsSeparator(c)) {
        Keep(out, size, length, c);
        c = StreamGetc(s);
    }
    StreamUngetc(c, s);
    if (size) out[length] = 0;
    return 1;
}

char* StreamReadString(CharStream* s, int closing)
{
    char text[kStreamStringMax + 1];
    int length = 0;
    for (;;) {
        if (length == kStreamStringMax) {
            Report("string too long");
            break;
        }
        int c = StreamGetc(s);
        if (AtEnd(s, c)) {
            Report("unexpected end of file");
            break;
        }
        if (c == closing) break;
        if (c == '\n') IncStreamLine();
        if (c == '\\') {
            c = StreamGetc(s);
            if (AtEnd(s, c)) {
                Report("unexpected end of file");
                break;
            }
            switch (c) {
            case 'b':
                c = 8;
                break;
            case 'n':
                c = '\n';
                break;
            case 'r':
                c = '\r';
                break;
            case 't':
                c = '\t';
                break;
            default:
                if (IsDigit(c)) {
                    int first = c - '0';
                    int value = first;
                    for (int i = 1; i < 3; ++i) {
                        int d = StreamGetc(s);
                        if (AtEnd(s, d)) {
                            Report(kBadOctal);
                            break;
                        }
                        if (i == 1 && first == 0 && d == '\'') {
                            StreamUngetc(d, s);
                            break;
                        }
                        // A bad digit is reported and still counts as a digit of the code.
                        if (!IsDigit(d) || d > '7') Report(kBadOctal);
                        value = value * 8 + (d - '0');
                    }
                    c = value & 0xFF;
                }
                break;
            }
        }
        text[length++] = static_cast<char>(c);
    }
    text[length] = 0;
    return NewText(text);
}

int StreamReadInt(CharStream* s)
{
    // The system only reads numbers from string streams.
    if (s->type != kStreamString || !s->cursor) return -1;
    const char* p = s->cursor;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    if (*p == '+' || *p == '-') ++p;
    if (!IsDigit(static_cast<unsigned char>(*p))) return -1;
    char* end = nullptr;
    long value = strtol(s->cursor, &end, 0);
    // A "0x" without hex digits after it is taken by some C libraries as no number at all: the
    // reader would stand still on it for ever. Its "0" is the number.
    if (!end || end <= p) value = strtol(s->cursor, &end, 10);
    for (const char* q = s->cursor; q < end; ++q)
        if (*q == '\n') s->line++;
    s->cursor = end;
    return static_cast<int>(value);
}

void SetStreamName(const char* name)
{
    ReplaceStr(&gStreamName, name);
    gStreamLine = 1;
}

const char* GetStreamName() { return gStreamName; }

int GetStreamLine() { return gStreamLine; }

void IncStreamLine() { gStreamLine++; }
