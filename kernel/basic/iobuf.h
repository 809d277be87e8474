// Binary stream: the one reader and writer of typed values behind every binary file (drawing
// files, compiled resources, databases, surfaces, package data). One current file at a time.
// Stream mode (the one the system uses): a buffered file stream, multi-byte values most
// significant byte first, nothing padded; opening or pushing a file suspends the current one.
// Descriptor mode: a low-level descriptor through an own 8,192-byte buffer, values in machine
// order aligned to 4 from the buffer start; one file, no nesting, no embedded files.
// A reader meeting the end of the data signals "EndOfFileError" and answers a neutral value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct PointValue;
struct RectValue;
struct strseq;
struct fseq;
class CStr;

// Value tags of the encoding.
enum {
    kBinStrTag = 3,
    kBinFileTag = 5
};

// Mode, files and positions.
void SetBinFileMode(int streamMode);  // 1 stream mode, 0 descriptor mode
int GetBinFileMode();
int BinOpen(const char* path, const char* mode);
// Closes the current file (the suspended one becomes current again); 0, or EOF when a write to
// it or the closing failed, so a writer never takes a cut file for a saved one.
int BinClose();
// 1 once a write to the current file has failed (signalled once as "IncompleteWriteError").
int BinWriteFailed();
// Stream mode opens its files through FOpenStd unless another opener is set (null: FOpenStd
// again); tests put one in place whose files refuse writes, as a full disk would.
typedef FILE* (*BinStreamOpenFn)(const char* path, const char* mode);
void SetBinStreamOpener(BinStreamOpenFn open);
void PushBinFile(FILE* file);
FILE* PopBinFile();
long BinFileLength();
void BinSeekRead(long offset);
void BinSeekWrite(long offset);
long BinTell();
long BinTellAligned();
void BinFlush();
int BinEof();

// Writing.
void BinPutBool(int flag);
void BinPutByte(uint8_t value);
void BinPutShort(int16_t value);
void BinPutInt(int32_t value);
void BinPutFloat(float value);
void BinPutReal(double value);
void BinPutPoint(const PointValue& p);
void BinPutFloatPoint(const PointValue& p);
void BinPutRect(const RectValue& r);
void BinPutStr(const char* text);    // null writes the empty text
void BinPutStrSeq(const strseq* s);  // null writes the count 0
void BinPutFSeq(const fseq* s);
void BinPutFile(const CStr& path);

// Reading.
int BinGetByte();
// Reads count plain bytes (stream mode); the number read, less at the end of the data (then
// signalled as the end of the file).
int32_t BinGetBytes(void* bytes, int32_t count);
int BinGetChar();
int16_t BinGetShort();
int32_t BinGetInt();
double BinGetFloat();
double BinGetReal();
PointValue BinGetPoint();
PointValue BinGetFloatPoint();
RectValue BinGetRect();
// *buffer is a new[] buffer of *size bytes; it is replaced by a doubled one whenever full.
int BinGetStr(char** buffer, int* size);
// The same without a copy where it can be: a string lying whole in the stream's window is
// answered there (*text, zero-terminated, valid until the next read), any other is read into
// *buffer as BinGetStr reads it. 0 without a string.
int BinGetStrView(const char** text, char** buffer, int* size);
// Reads into a fixed buffer of `size` bytes; a longer string is cut there and skipped to its end.
int BinGetStrInto(char* buffer, size_t size);
strseq* BinGetStrSeq();
fseq* BinGetFSeq();
int BinGetFile(const CStr& path);
int BinPeekByte();
int32_t BinPeekInt();
void BinUngetByte(int value);
void BinUngetInt(int32_t value);

// Error state.
int IOSignalException(const char* errorName, const char* sourceFile, int line);
const char* BinLastError();
void ClearBinError();
int BinErrorCount();
void ResetBinErrorCount();

// The batch auto-load run of the diagnostics layer logs stream errors too; it registers here.
typedef int (*BinAutoloadRunningFn)();
typedef int (*BinAutoloadLogFn)(const char* text, int newline, const char* element);
void SetBinAutoloadHooks(BinAutoloadRunningFn running, BinAutoloadLogFn writeLog);
