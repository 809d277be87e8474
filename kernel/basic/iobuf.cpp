// Binary stream. Stream mode writes byte by byte into the current file stream, big-endian and
// unpadded, and reads through a window of its own over the stream: the C runtime's getc takes a
// lock per byte and ftell a system call, which made them the larger part of loading a drawing.
// Descriptor mode keeps an 8,192-byte buffer: when writing, whole halves go out as the cursor
// passes 4,096; when reading, the buffer is a window of two halves that slides by 4,096 as the
// cursor passes the middle. The window remembers how many bytes it holds, so a read past the data
// is an end-of-file error, never the stale contents of the buffer.
#include "kernel/basic/iobuf.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/seq.h"

ZR_SOURCE_NAME("kernel/basic/iobuf");

namespace {

constexpr int kBufferSize = 8192;
constexpr int kHalf = 4096;
constexpr size_t kAutoloadTextSize = 400;
constexpr size_t kCopyChunk = 65536;
// The stream reader's window: the bytes read from the stream and, in front of them, the last
// bytes of the previous fill, so that values just read can always be put back.
constexpr int kReadChunk = 65536;
constexpr int kReadBack = 64;

const char* const kEndOfFileError = "EndOfFileError";
const char* const kIncompleteWriteError = "IncompleteWriteError";

// A file of stream mode with the mark of a failed write (a full disk, a lost network share).
struct StreamFile {
    FILE* file;
    bool failed;
    bool atEnd;
};

// Stream mode's reading window. While `valid`, bytes [0, filled) hold the stream from the file
// offset `start` on, the reader stands at `at`, and the stream itself stands at start + filled.
struct ReadWindow {
    bool valid = false;
    long start = 0;
    int at = 0;
    int filled = 0;
    bool atEnd = false;  // a byte was asked for past the data (the stream's end-of-file mark)
    uint8_t* bytes = nullptr;
};

struct BinState {
    int streamMode = 0;
    FILE* current = nullptr;
    bool currentFailed = false;         // a write to the current file (or the descriptor) failed
    std::vector<StreamFile> suspended;  // last suspended last
    int descriptor = -1;
    bool writing = false;
    uint8_t buffer[kBufferSize];
    int cursor = 0;
    int valid = 0;   // reading: bytes of the window that hold file data
    long start = 0;  // file offset of buffer[0]
    int endFirst = 0;
    int endSecond = 0;
    bool hitEnd = false;  // reading: a byte was asked for past the data
    long length = -1;     // stream mode: the current file's length, -1 until asked or after a write
    ReadWindow window;    // stream mode: the current file's reading window
    int errorCount = 0;
    char* lastError = nullptr;
};

BinState gBin;
BinStreamOpenFn gStreamOpener = nullptr;
BinAutoloadRunningFn gAutoloadRunning = nullptr;
BinAutoloadLogFn gAutoloadLog = nullptr;

#define SIGNAL(name) IOSignalException((name), kZrSourceName, __LINE__)

// The first failed write of a file is signalled; the file keeps the mark until it is closed.
void NoteWriteFailure()
{
    if (gBin.currentFailed) return;
    gBin.currentFailed = true;
    SIGNAL(kIncompleteWriteError);
}

// ---- Stream mode's reading window ----

// Puts the stream where the reader stands and forgets the window: before the stream is written,
// handed out or read by anyone else.
void SyncStream()
{
    ReadWindow& w = gBin.window;
    // Always a seek: the runtime wants one between reading and writing a stream.
    if (w.valid && gBin.current) fseek(gBin.current, w.start + w.at, SEEK_SET);
    w.valid = false;
    w.at = w.filled = 0;
}

// A new current stream: nothing read through the window yet.
void StartWindow(bool atEnd)
{
    gBin.window.valid = false;
    gBin.window.at = gBin.window.filled = 0;
    gBin.window.atEnd = atEnd;
}

// Reads the next chunk behind the window; false at the end of the data.
bool FillWindow()
{
    ReadWindow& w = gBin.window;
    if (!w.bytes) {
        w.bytes = static_cast<uint8_t*>(malloc(kReadBack + kReadChunk));
        if (!w.bytes) return false;
    }
    if (!w.valid) {
        long at = ftell(gBin.current);
        w.valid = true;
        w.start = at < 0 ? 0 : at;
        w.at = w.filled = 0;
    }
    int keep = std::min(w.filled, kReadBack);
    memmove(w.bytes, w.bytes + w.filled - keep, keep);
    w.start += w.filled - keep;
    w.at -= w.filled - keep;
    w.filled = keep;
    size_t got = fread(w.bytes + keep, 1, kReadChunk, gBin.current);
    w.filled += static_cast<int>(got);
    return got > 0;
}

void Suspend()
{
    gBin.length = -1;
    SyncStream();
    if (gBin.current)
        gBin.suspended.push_back(StreamFile {gBin.current, gBin.currentFailed, gBin.window.atEnd});
    gBin.current = nullptr;
    gBin.currentFailed = false;
    StartWindow(false);
}

void Resume()
{
    gBin.length = -1;
    gBin.current = nullptr;
    gBin.currentFailed = false;
    StartWindow(false);
    if (gBin.suspended.empty()) return;
    gBin.current = gBin.suspended.back().file;
    gBin.currentFailed = gBin.suspended.back().failed;
    gBin.window.atEnd = gBin.suspended.back().atEnd;
    gBin.suspended.pop_back();
}

// ---- Descriptor mode ----

void DescWriteOut(int count)
{
    if (WriteFd(gBin.descriptor, gBin.buffer, count) != count) {
        if (!gBin.currentFailed) IOSignalException(kIncompleteWriteError, "unknown file", 1);
        gBin.currentFailed = true;
    }
}

void DescWriteHalf()
{
    DescWriteOut(kHalf);
    memmove(gBin.buffer, gBin.buffer + kHalf, gBin.cursor - kHalf);
    gBin.cursor -= kHalf;
    gBin.start += kHalf;
}

void DescPut(int byte)
{
    gBin.buffer[gBin.cursor++] = static_cast<uint8_t>(byte);
    // Only a long string fills the whole buffer inside one value.
    if (gBin.cursor == kBufferSize) DescWriteHalf();
}

void DescEndValue()
{
    if (gBin.cursor >= kHalf) DescWriteHalf();
}

void DescFlush()
{
    if (gBin.descriptor < 0 || !gBin.writing) return;
    if (gBin.cursor > 0) DescWriteOut(gBin.cursor);
    gBin.start += gBin.cursor;
    gBin.cursor = 0;
}

void DescFill(long offset)
{
    gBin.start = offset;
    gBin.cursor = 0;
    gBin.hitEnd = false;
    int got = -1;
    if (_lseek(gBin.descriptor, offset, SEEK_SET) == offset)
        got = _read(gBin.descriptor, gBin.buffer, kBufferSize);
    gBin.valid = std::max(got, 0);
    gBin.endFirst = gBin.valid == 0;
    gBin.endSecond = gBin.valid <= kHalf;
}

void DescSlide()
{
    bool more = gBin.valid == kBufferSize;
    int keep = std::max(gBin.valid - kHalf, 0);
    memmove(gBin.buffer, gBin.buffer + kHalf, keep);
    gBin.valid = keep;
    gBin.cursor -= kHalf;
    gBin.start += kHalf;
    gBin.endFirst = gBin.endSecond;
    int got = more ? _read(gBin.descriptor, gBin.buffer + kHalf, kHalf) : 0;
    if (got > 0) gBin.valid += got;
    gBin.endSecond = got <= 0;
}

int DescGet()
{
    if (gBin.descriptor < 0) return -1;
    if (gBin.cursor >= kHalf) DescSlide();
    if (gBin.cursor >= gBin.valid) {
        gBin.hitEnd = true;
        return -1;
    }
    return gBin.buffer[gBin.cursor++];
}

void DescAlign()
{
    if (gBin.writing) {
        while (gBin.cursor % 4) DescPut(0);
    } else {
        gBin.cursor = (gBin.cursor + 3) & ~3;
    }
}

// ---- Both modes ----

// The stream is used by one thread, the reader's: the runtime's lock per byte is not needed.
#ifdef _UCRT
#define ZR_PUTC putc
#else
#define ZR_PUTC _putc_nolock
#endif

void PutRaw(int byte)
{
    if (gBin.streamMode) {
        gBin.length = -1;
        if (!gBin.current) return;
        if (gBin.window.valid) SyncStream();
        if (ZR_PUTC(byte & 0xFF, gBin.current) == EOF) NoteWriteFailure();
    } else if (gBin.descriptor >= 0) {
        DescPut(byte);
    }
}

// The next byte when the stream's window has none left: 0..255, or -1 at the end of the data.
[[gnu::noinline]] int GetRawFilling()
{
    ReadWindow& w = gBin.window;
    if (!gBin.current) return -1;
    if (!FillWindow() || w.at >= w.filled) {
        w.atEnd = true;
        return -1;
    }
    return w.bytes[w.at++];
}

// The next byte 0..255, or -1 at the end of the data.
inline int GetRaw()
{
    if (!gBin.streamMode) return DescGet();
    ReadWindow& w = gBin.window;
    if (w.at < w.filled) return w.bytes[w.at++];
    return GetRawFilling();
}

// Steps back over bytes just read, the last of them last. A stream takes them back into its
// buffer: seeking would throw the buffer away and read it again for every peeked tag.
void StepBack(const uint8_t* bytes, int count)
{
    if (!gBin.streamMode) {
        gBin.cursor = std::max(gBin.cursor - count, 0);
        return;
    }
    if (!gBin.current || count <= 0) return;
    ReadWindow& w = gBin.window;
    if (w.valid && w.at >= count) {
        w.at -= count;
        memcpy(w.bytes + w.at, bytes, count);
    } else {
        // Bytes read before the window took the stream over: they are read again.
        long at = std::max(BinTell() - count, 0L);
        SyncStream();
        if (fseek(gBin.current, at, SEEK_SET) == 0) {
            w.valid = true;
            w.start = at;
        }
    }
    w.atEnd = false;
}

void StepBack(int byte)
{
    uint8_t b = static_cast<uint8_t>(byte);
    StepBack(&b, 1);
}

void EndValue()
{
    if (!gBin.streamMode && gBin.descriptor >= 0) DescEndValue();
}

// A multi-byte value of n bytes: big-endian in stream mode, aligned little-endian otherwise.
void PutWord(uint64_t value, int n)
{
    if (gBin.streamMode) {
        for (int i = n - 1; i >= 0; --i) PutRaw(static_cast<int>(value >> (8 * i)));
    } else {
        if (gBin.descriptor < 0) return;
        DescAlign();
        for (int i = 0; i < n; ++i) DescPut(static_cast<int>(value >> (8 * i)));
        DescEndValue();
    }
}

// Reads a multi-byte value byte by byte; at the end of the data signals and answers false.
[[gnu::noinline]] bool GetWordByBytes(int n, uint64_t& value)
{
    value = 0;
    if (!gBin.streamMode) DescAlign();
    for (int i = 0; i < n; ++i) {
        int c = GetRaw();
        if (c < 0) {
            SIGNAL(kEndOfFileError);
            value = 0;
            return false;
        }
        if (gBin.streamMode)
            value = (value << 8) | static_cast<uint64_t>(c);
        else
            value |= static_cast<uint64_t>(c) << (8 * i);
    }
    return true;
}

// Reads a multi-byte value; at the end of the data signals and answers false. Mostly the whole
// value is in the stream's window already and is taken at once.
inline bool GetWord(int n, uint64_t& value)
{
    ReadWindow& w = gBin.window;
    if (!gBin.streamMode || w.filled - w.at < n) return GetWordByBytes(n, value);
    const uint8_t* p = w.bytes + w.at;
    if (n == 8) {
        memcpy(&value, p, 8);
        value = __builtin_bswap64(value);
    } else if (n == 4) {
        uint32_t word;
        memcpy(&word, p, 4);
        value = __builtin_bswap32(word);
    } else {
        value = 0;
        for (int i = 0; i < n; ++i) value = (value << 8) | p[i];
    }
    w.at += n;
    return true;
}

uint64_t DoubleBits(double d)
{
    uint64_t bits;
    memcpy(&bits, &d, sizeof bits);
    return bits;
}

uint32_t FloatBits(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof bits);
    return bits;
}

bool GetDouble(double& d)
{
    uint64_t bits;
    bool ok = GetWord(8, bits);
    memcpy(&d, &bits, sizeof d);
    return ok;
}

bool GetFloat(float& f)
{
    uint64_t bits;
    bool ok = GetWord(4, bits);
    uint32_t low = static_cast<uint32_t>(bits);
    memcpy(&f, &low, sizeof f);
    return ok;
}

// Bytes left after the position, or LONG_MAX when the file cannot tell.
long Remaining()
{
    if (gBin.streamMode) {
        if (!gBin.current) return 0;
        long at = BinTell();
        long end = BinFileLength();
        if (at < 0 || end < 0) return LONG_MAX;
        return end < at ? 0 : end - at;
    }
    if (gBin.descriptor < 0) return 0;
    long length = _filelength(gBin.descriptor);
    if (length < 0) return LONG_MAX;
    long at = gBin.start + gBin.cursor;
    return length < at ? 0 : length - at;
}

// Counts of sequences: negative gives none; more than the data can hold is an end-of-file
// error, and only what can be there is read. A stream that cannot tell its length gets a
// modest first capacity and grows as the values arrive.
int CheckedCount(int32_t n, int minBytes, int& capacity)
{
    capacity = 0;
    if (n <= 0) return 0;
    long left = Remaining();
    if (left == LONG_MAX) {
        capacity = std::min(n, 1024);
        return n;
    }
    long most = left / minBytes;
    if (n > most) {
        SIGNAL(kEndOfFileError);
        n = static_cast<int>(most);
    }
    capacity = n;
    return n;
}

// Reads the bytes of a string value after its tag. store(c) keeps a byte; the terminator ends
// it, the end of the data too (signalled).
template <class Store> void GetStrBytes(Store store)
{
    for (;;) {
        int c = GetRaw();
        if (c < 0) {
            SIGNAL(kEndOfFileError);
            return;
        }
        if (c == 0) return;
        store(c);
    }
}

// The rest of a string value after its tag when the stream's window holds all of it, with its
// terminator: its bytes and length, the terminator passed. Most strings of a drawing are short
// and lie in the window; the rest go byte by byte.
bool TakeWindowStr(const char*& text, size_t& length)
{
    if (!gBin.streamMode) return false;
    ReadWindow& w = gBin.window;
    if (w.at >= w.filled) return false;
    // By hand: the C library's memchr and memcpy cost more than a short string's bytes.
    const uint8_t* from = w.bytes + w.at;
    const uint8_t* limit = w.bytes + w.filled;
    const uint8_t* end = from;
    while (end < limit && *end) ++end;
    if (end == limit) return false;
    text = reinterpret_cast<const char*>(from);
    length = static_cast<size_t>(end - from);
    w.at += static_cast<int>(length) + 1;
    return true;
}

void CopyShort(char* to, const char* from, size_t length)
{
    if (length > 64) {
        memcpy(to, from, length);
        return;
    }
    for (size_t i = 0; i < length; i++) to[i] = from[i];
}

// Consumes the string tag, or puts the byte back and answers false.
bool TakeStrTag()
{
    int tag = GetRaw();
    if (tag == kBinStrTag) return true;
    if (tag >= 0) StepBack(tag);
    return false;
}

void ReportImpossible(int line, int32_t* once)
{
    if (IsDeveloper() && *once == 0)
        ZrDoError("Ostravend has produced an error that should be logically impossible", "ERROR",
                  "kernel/basic/iobuf", line, once);
}

}  // namespace

// ---- Mode, files and positions ----

void SetBinFileMode(int streamMode) { gBin.streamMode = streamMode ? 1 : 0; }

int GetBinFileMode() { return gBin.streamMode; }

int BinOpen(const char* path, const char* mode)
{
    if (gBin.streamMode) {
        ResetBinErrorCount();
        ClearBinError();
        FILE* file = gStreamOpener ? gStreamOpener(path, mode) : FOpenStd(path, mode);
        if (!file) return 0;
        Suspend();
        gBin.current = file;
        return 1;
    }
    if (!mode) return 0;
    gBin.currentFailed = false;
    if (strcmp(mode, "wb") == 0) {
        gBin.descriptor = OpenWriteFd(path);
        gBin.writing = true;
        gBin.cursor = 0;
        gBin.start = 0;
    } else if (strcmp(mode, "rb") == 0) {
        gBin.descriptor = OpenReadFd(path);
        gBin.writing = false;
        if (gBin.descriptor >= 0) DescFill(0);
    } else {
        return 0;
    }
    return gBin.descriptor >= 0;
}

int BinClose()
{
    bool failed = false;
    if (gBin.streamMode) {
        if (gBin.current) {
            // Buffered bytes go out on closing: a full disk shows there at the latest.
            failed = gBin.currentFailed || ferror(gBin.current) != 0;
            StartWindow(false);
            if (FClose(gBin.current) != 0) failed = true;
            if (failed && !gBin.currentFailed) SIGNAL(kIncompleteWriteError);
        }
        Resume();
        return failed ? EOF : 0;
    }
    if (gBin.descriptor < 0) return 0;
    DescFlush();
    CloseFd(gBin.descriptor);
    gBin.descriptor = -1;
    failed = gBin.currentFailed;
    gBin.currentFailed = false;
    return failed ? EOF : 0;
}

int BinWriteFailed() { return gBin.currentFailed ? 1 : 0; }

void SetBinStreamOpener(BinStreamOpenFn open) { gStreamOpener = open; }

void PushBinFile(FILE* file)
{
    Suspend();
    gBin.current = file;
    gBin.window.atEnd = file && feof(file);
}

FILE* PopBinFile()
{
    // The caller gets its stream back standing where the reader stood.
    SyncStream();
    FILE* file = gBin.current;
    Resume();
    return file;
}

// Asked for every count a reader checks: measured once per file, again after a write.
long BinFileLength()
{
    if (!gBin.streamMode || !gBin.current) return -1;
    if (gBin.length >= 0) return gBin.length;
    long at = ftell(gBin.current);
    if (at < 0 || fseek(gBin.current, 0, SEEK_END) != 0) return -1;
    long length = ftell(gBin.current);
    fseek(gBin.current, at, SEEK_SET);
    gBin.length = length;
    return length;
}

void BinSeekRead(long offset)
{
    if (gBin.streamMode) {
        if (!gBin.current) return;
        ReadWindow& w = gBin.window;
        if (w.valid && offset >= w.start && offset <= w.start + w.filled) {
            w.at = static_cast<int>(offset - w.start);
        } else if (fseek(gBin.current, offset, SEEK_SET) == 0) {
            w.valid = true;
            w.start = offset;
            w.at = w.filled = 0;
        }
        w.atEnd = false;
    } else if (gBin.descriptor >= 0) {
        DescFill(offset);
    }
}

void BinSeekWrite(long offset)
{
    if (gBin.streamMode) {
        if (gBin.current) {
            gBin.length = -1;
            SyncStream();
            gBin.window.atEnd = false;
            fflush(gBin.current);
            fseek(gBin.current, offset, SEEK_SET);
        }
    } else if (gBin.descriptor >= 0) {
        DescFlush();
        _lseek(gBin.descriptor, offset, SEEK_SET);
        gBin.start = offset;
        gBin.cursor = 0;
    }
}

long BinTell()
{
    if (gBin.streamMode) {
        if (!gBin.current) return -1;
        if (gBin.window.valid) return gBin.window.start + gBin.window.at;
        return ftell(gBin.current);
    }
    return gBin.start + gBin.cursor;
}

long BinTellAligned()
{
    if (!gBin.streamMode && gBin.descriptor >= 0) {
        DescAlign();
        if (gBin.writing) DescEndValue();
    }
    return BinTell();
}

void BinFlush()
{
    if (gBin.streamMode) {
        if (gBin.current && !gBin.window.valid) fflush(gBin.current);
    } else {
        DescFlush();
    }
}

int BinEof()
{
    if (gBin.streamMode) return gBin.current ? gBin.window.atEnd : 1;
    return gBin.hitEnd;
}

// ---- Writing ----

void BinPutBool(int flag)
{
    PutRaw(gBin.streamMode ? (flag != 0) : (flag & 0xFF));
    EndValue();
}

void BinPutByte(uint8_t value)
{
    PutRaw(value);
    EndValue();
}

void BinPutShort(int16_t value) { PutWord(static_cast<uint16_t>(value), 2); }

void BinPutInt(int32_t value) { PutWord(static_cast<uint32_t>(value), 4); }

void BinPutFloat(float value) { PutWord(FloatBits(value), 4); }

void BinPutReal(double value) { PutWord(DoubleBits(value), 8); }

void BinPutPoint(const PointValue& p)
{
    BinPutReal(p.x);
    BinPutReal(p.y);
}

void BinPutFloatPoint(const PointValue& p)
{
    BinPutFloat(static_cast<float>(p.x));
    BinPutFloat(static_cast<float>(p.y));
}

void BinPutRect(const RectValue& r)
{
    BinPutReal(r.x);
    BinPutReal(r.y);
    BinPutFloat(r.width);
    BinPutFloat(r.height);
}

void BinPutStr(const char* text)
{
    PutRaw(kBinStrTag);
    for (const char* p = text ? text : ""; *p; ++p) PutRaw(static_cast<uint8_t>(*p));
    PutRaw(0);
    EndValue();
}

void BinPutStrSeq(const strseq* s)
{
    BinPutInt(s ? CountSeq(s) : 0);
    if (!s) return;
    for (int i = s->first; i <= s->last; ++i) BinPutStr(s->cells[i]);
}

void BinPutFSeq(const fseq* s)
{
    BinPutInt(s ? CountSeq(s) : 0);
    if (!s) return;
    for (int i = s->first; i <= s->last; ++i) BinPutReal(s->cells[i]);
}

void BinPutFile(const CStr& path)
{
    if (!gBin.streamMode) {
        static int32_t once = 0;
        ReportImpossible(714, &once);
        return;
    }
    PutRaw(kBinFileTag);
    FILE* file = FOpenStd(path, "rb");
    if (!file) {
        BinPutInt(0);
        return;
    }
    fseek(file, 0, SEEK_END);
    long length = ftell(file);
    fseek(file, 0, SEEK_SET);
    if (length < 0 || length > INT32_MAX) length = 0;
    BinPutInt(static_cast<int32_t>(length));
    std::vector<char> chunk(std::min<size_t>(kCopyChunk, static_cast<size_t>(length) + 1));
    long left = length;
    while (left > 0) {
        size_t want = std::min<size_t>(chunk.size(), static_cast<size_t>(left));
        size_t got = fread(chunk.data(), 1, want, file);
        if (got == 0) break;
        if (gBin.current && fwrite(chunk.data(), 1, got, gBin.current) != got) NoteWriteFailure();
        left -= static_cast<long>(got);
    }
    gBin.length = -1;
    FClose(file);
    if (left > 0) {
        // The file shrank while it was copied: keep the stated length so the stream stays
        // readable, and let the writer know.
        for (; left > 0; --left) PutRaw(0);
        SIGNAL(kIncompleteWriteError);
    }
}

// ---- Reading ----

int BinGetByte() { return GetRaw(); }

int32_t BinGetBytes(void* bytes, int32_t count)
{
    auto* to = static_cast<uint8_t*>(bytes);
    int32_t got = 0;
    ReadWindow& w = gBin.window;
    while (got < count) {
        if (gBin.streamMode && w.at < w.filled) {
            int n = std::min(w.filled - w.at, count - got);
            memcpy(to + got, w.bytes + w.at, n);
            w.at += n;
            got += n;
            continue;
        }
        int c = GetRaw();
        if (c < 0) {
            SIGNAL(kEndOfFileError);
            break;
        }
        to[got++] = static_cast<uint8_t>(c);
    }
    return got;
}

int BinGetChar()
{
    int c = GetRaw();
    if (c < 0 || !gBin.streamMode) return c;
    return static_cast<signed char>(c);
}

int16_t BinGetShort()
{
    uint64_t v;
    GetWord(2, v);
    return static_cast<int16_t>(static_cast<uint16_t>(v));
}

int32_t BinGetInt()
{
    uint64_t v;
    GetWord(4, v);
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

double BinGetFloat()
{
    float f = 0;
    return GetFloat(f) ? f : 0.0;
}

double BinGetReal()
{
    double d = 0;
    return GetDouble(d) ? d : 0.0;
}

PointValue BinGetPoint()
{
    PointValue p {0, 0};
    if (!GetDouble(p.x) || !GetDouble(p.y)) p = PointValue {0, 0};
    return p;
}

PointValue BinGetFloatPoint()
{
    float x = 0, y = 0;
    if (!GetFloat(x) || !GetFloat(y)) return PointValue {0, 0};
    return PointValue {x, y};
}

RectValue BinGetRect()
{
    RectValue r {0, 0, 0, 0};
    if (!GetDouble(r.x) || !GetDouble(r.y) || !GetFloat(r.width) || !GetFloat(r.height))
        r = RectValue {0, 0, 0, 0};
    return r;
}

namespace {

// The rest of a string value once its tag is taken, into a new[] buffer grown as needed.
int GetStrAfterTag(char** buffer, int* size)
{
    const char* whole;
    size_t wholeLength;
    if (TakeWindowStr(whole, wholeLength)) {
        if (wholeLength + 1 > static_cast<size_t>(std::max(*size, 0))) {
            size_t grown = static_cast<size_t>(std::max(*size, 2));
            while (grown < wholeLength + 1) grown *= 2;
            delete[] * buffer;
            *buffer = new char[grown];
            *size = static_cast<int>(grown);
        }
        CopyShort(*buffer, whole, wholeLength);
        (*buffer)[wholeLength] = 0;
        return 1;
    }
    int length = 0;
    if (*size < 2) {
        delete[] * buffer;
        *size = 2;
        *buffer = new char[*size];
    }
    char* text = *buffer;
    GetStrBytes([&](int c) {
        if (length >= *size - 1) {
            char* larger = new char[*size * 2];
            memcpy(larger, text, length);
            delete[] text;
            *buffer = text = larger;
            *size *= 2;
        }
        text[length++] = static_cast<char>(c);
    });
    text[length] = 0;
    return 1;
}

}  // namespace

int BinGetStrView(const char** text, char** buffer, int* size)
{
    if (!TakeStrTag()) return 0;
    size_t length;
    if (TakeWindowStr(*text, length)) return 1;
    if (!GetStrAfterTag(buffer, size)) return 0;
    *text = *buffer;
    return 1;
}

int BinGetStr(char** buffer, int* size) { return TakeStrTag() && GetStrAfterTag(buffer, size); }

int BinGetStrInto(char* buffer, size_t size)
{
    if (!TakeStrTag()) {
        if (gBin.streamMode && size) buffer[0] = 0;
        return 0;
    }
    size_t length = 0;
    const char* whole;
    size_t wholeLength;
    if (TakeWindowStr(whole, wholeLength)) {
        length = size ? std::min(wholeLength, size - 1) : 0;
        CopyShort(buffer, whole, length);
    } else {
        GetStrBytes([&](int c) {
            if (length + 1 < size) buffer[length++] = static_cast<char>(c);
        });
    }
    if (size) buffer[length] = 0;
    return 1;
}

strseq* BinGetStrSeq()
{
    // A string value takes at least its tag and terminator.
    int capacity;
    int n = CheckedCount(BinGetInt(), 2, capacity);
    strseq* s = NewStrSeq(capacity);
    int size = 200;
    char* text = new char[size];
    for (int i = 0; i < n && BinGetStr(&text, &size); ++i) AppendStrSeq(s, text);
    delete[] text;
    return s;
}

fseq* BinGetFSeq()
{
    int capacity;
    int n = CheckedCount(BinGetInt(), 8, capacity);
    fseq* s = NewFSeq(capacity);
    double d;
    for (int i = 0; i < n && GetDouble(d); ++i) AppendFSeq(s, d);
    return s;
}

int BinGetFile(const CStr& path)
{
    if (!gBin.streamMode) {
        static int32_t once = 0;
        ReportImpossible(1097, &once);
        return 0;
    }
    if (GetRaw() != kBinFileTag) return 0;
    int32_t n = BinGetInt();
    if (n <= 0) return 0;
    if (n > Remaining()) {
        SIGNAL(kEndOfFileError);
        return 0;
    }
    // The embedded bytes are copied straight from the stream.
    long from = BinTell();
    SyncStream();
    FILE* target = FOpenStd(path, "wb");
    if (!target) {
        BinSeekRead(from + n);
        return 0;
    }
    std::vector<char> chunk(std::min<size_t>(kCopyChunk, static_cast<size_t>(n)));
    int32_t left = n;
    while (left > 0) {
        size_t want = std::min<size_t>(chunk.size(), static_cast<size_t>(left));
        size_t got = fread(chunk.data(), 1, want, gBin.current);
        if (got == 0) break;
        fwrite(chunk.data(), 1, got, target);
        left -= static_cast<int32_t>(got);
    }
    FClose(target);
    if (left > 0) {
        SIGNAL(kEndOfFileError);
        return 0;
    }
    return 1;
}

int BinPeekByte()
{
    int c = GetRaw();
    if (c < 0) return -1;
    StepBack(c);
    return gBin.streamMode ? static_cast<signed char>(c) : c;
}

int32_t BinPeekInt()
{
    if (gBin.streamMode) {
        if (!gBin.current) return 0;
        uint8_t bytes[4];
        int got = 0;
        for (int c; got < 4 && (c = GetRaw()) >= 0; ++got) bytes[got] = static_cast<uint8_t>(c);
        StepBack(bytes, got);
        if (got < 4) {
            SIGNAL(kEndOfFileError);
            return 0;
        }
        return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 |
                                    static_cast<uint32_t>(bytes[1]) << 16 |
                                    static_cast<uint32_t>(bytes[2]) << 8 | bytes[3]);
    }
    // Aligned first, so the four bytes lie in one window and stepping back stays inside it.
    DescAlign();
    uint32_t value = 0;
    int got = 0;
    for (int c; got < 4 && (c = DescGet()) >= 0; ++got)
        value |= static_cast<uint32_t>(c) << (8 * got);
    gBin.cursor -= got;
    if (got < 4) {
        SIGNAL(kEndOfFileError);
        return 0;
    }
    return static_cast<int32_t>(value);
}

void BinUngetByte(int value)
{
    if (gBin.streamMode) {
        StepBack(value);
    } else if (gBin.cursor > 0) {
        gBin.buffer[--gBin.cursor] = static_cast<uint8_t>(value);
    }
}

void BinUngetInt(int32_t value)
{
    if (gBin.streamMode) {
        auto v = static_cast<uint32_t>(value);
        const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                  static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        StepBack(bytes, 4);
    } else if (gBin.cursor >= 4) {
        gBin.cursor -= 4;
        for (int i = 0; i < 4; ++i)
            gBin.buffer[gBin.cursor + i] =
                static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    }
}

// ---- Error state ----

int IOSignalException(const char* errorName, const char* sourceFile, int line)
{
    if (!errorName) errorName = "";
    if (!sourceFile) sourceFile = "";
    gBin.errorCount++;
    zprintf("IOSignalException %s %s\n", sourceFile, errorName);
    if (gBin.lastError != errorName) {
        free(gBin.lastError);
        gBin.lastError = CopyStr(errorName);
    }
    if (FILE* log = OpenErrorLog(sourceFile, line)) {
        if (log == stdout || log == stderr) {
            zprintf("IOSignalException %s\n", errorName);
        } else {
            ErrorLogPrintf(log, "IOSignalException %s\n", errorName);
            FClose(log);
        }
    }
    if (gAutoloadRunning && gAutoloadLog && gAutoloadRunning()) {
        char text[kAutoloadTextSize];
        mSafeSPrintfAt("kernel/basic/iobuf", 1123, text, sizeof text,
                       "\"%s\", line %d:\nIOSignalException %s", sourceFile, line, errorName);
        return gAutoloadLog(ZrMaskSecrets(text).c_str(), 1, "IOSignalException");
    }
    return 0;
}

const char* BinLastError() { return gBin.lastError; }

void ClearBinError()
{
    free(gBin.lastError);
    gBin.lastError = nullptr;
}

int BinErrorCount() { return gBin.errorCount; }

void ResetBinErrorCount() { gBin.errorCount = 0; }

void SetBinAutoloadHooks(BinAutoloadRunningFn running, BinAutoloadLogFn writeLog)
{
    gAutoloadRunning = running;
    gAutoloadLog = writeLog;
}
