// Text scanner: the one byte reader behind the system's text files (resource files, config.dat,
// language settings, table databases, layout scripts). It keeps the scanned file's name and line
// for error reports, an optional scrambling key and a pair of 256-entry translation tables.
// One scanner state per process; a file is scanned from ScanBegin to the next ScanBegin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

enum {
    kScanEof = -1,
    kScanUntilSize = 1024,
    kScanStringMax = 1023
};

// State.
void ScanBegin(const char* fileName);  // the caller keeps the name alive while scanning
const char* ScanFileName();
int32_t ScanLine();
void ScanNewLine();
void SetScanKey(uint8_t key);
void ClearScanKey();
void ResetTranslation();
void PutTranslation(uint8_t a, uint8_t b);  // in: a -> b, out: b -> a
uint8_t TranslateIn(uint8_t c);

// Keeps the scanner's whole state (file, line, key, translations) and puts it back when it
// goes: for a reader that must scan another file midway through its own.
class ScanStateKeeper {
public:
    ScanStateKeeper();
    ~ScanStateKeeper();
    ScanStateKeeper(const ScanStateKeeper&) = delete;
    ScanStateKeeper& operator=(const ScanStateKeeper&) = delete;

private:
    void* saved_;
};

// Bytes: 0..255, or kScanEof.
int ScanGetc(FILE* file);
void ScanUngetc(int c, FILE* file);

// Silent readers: they answer a status and leave reporting to the caller. `size` is the whole
// buffer; a longer item is consumed whole and cut to fit.
int32_t ReadIdent(FILE* file, char* out, size_t size);
int32_t ReadToken(FILE* file, char* out, size_t size);
int32_t ReadCharLit(FILE* file, int closing, char* out);
int32_t ReadUntil(FILE* file, const char* delimiters, char* out, size_t size = kScanUntilSize);
int32_t ScanValue(FILE* file, const char* scanFormat, void* out);
void SkipTo(FILE* file, int c);
int SkipSpaceAndComments(FILE* file);

// Reporting readers: they report through ZrDoErrorUnlessIgnored at the scanned file and line.
// Strings are new texts that the caller frees (delete[]).
char ScanCharLit(FILE* file, int closing);
char* ScanString(FILE* file, int closing);
char* ScanStringTr(FILE* file, int closing);
char* ReadQuotedString(FILE* file);
char ReadQuotedChar(FILE* file);
int32_t ReadInt(FILE* file);

// Writers of what the readers read back.
void PutcKey(int c, FILE* file, uint8_t key);
void WriteQuoted(FILE* file, const char* text);
void WriteQuotedTr(FILE* file, const char* text);
void WriteQuotedTrKey(FILE* file, const char* text, uint8_t key);

// Matching of the money reader.
int32_t MatchFirstWord(const char* text, const char* pattern);
// 1 when the text at pos begins with the current money settings' currency code; 0 when that
// code is empty or no settings are loaded.
int32_t StartsWithCurrencyCode(const char* pos);
