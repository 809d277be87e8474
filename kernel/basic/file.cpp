// Files and folders: path expansion and arithmetic, the checked open with its mode and share
// grammar, copies, listings and the clean-up of stale temporary files.
#include "kernel/basic/file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <memory>
#include <new>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/diskspace.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/folder.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"

// Turns path texts into absolute Windows paths and hands these to the C runtime and the Zr
// platform calls. FOpen and FOpenStd first run ExpandPathVars and then MakeAbsolutePath; most
// tests and operations run only the second step. MakeAbsolutePath returns one static buffer, so
// code that needs two paths, or calls back into this module while holding one, copies the result
// first. Folder work (MakeDirs, CopyDirectory, RemoveOldTempFiles) is built from these single-file
// calls. Separately, gConsent records whether network paths named inside a drawing may be read,
// and each new drawing has to reset it.
ZR_SOURCE_NAME("kernel/basic/file");

namespace {

const int32_t kStaleTempSeconds = 172800;  // 48 hours

// Null until SetBaseDirFunction is called; up to then ExpandPathVars joins "~\" paths to an empty
// base.
const char* (*gBaseDirFn)() = nullptr;

bool IsSep(char c) { return c == '\\' || c == '/'; }

bool IsDriveSpec(const char* text)
{
    // The cast matters because isalpha is undefined for negative char values. text[1] is read only
    // after a letter, so an empty text is not read past its terminator.
    return isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

struct StatResult {
    bool exists;
    struct _stat64 data;
};

// Null and a failed stat both give exists == false with zeroed data, so callers test exists before
// they use a field.
StatResult StatPath(const char* path)
{
    StatResult result {};
    if (path == nullptr) return result;
    result.exists = _stat64(MakeAbsolutePath(path), &result.data) == 0;
    return result;
}

// The last backslash, or null.
char* LastSep(char* text) { return strrchr(text, '\\'); }

// The last dot after the last backslash, or null.
char* ExtensionDot(char* text)
{
    // Searching from the last backslash keeps a dot in a folder name from passing as an extension:
    // "C:\a.b\c" gives null.
    char* sep = LastSep(text);
    char* dot = strrchr(sep ? sep : text, '.');
    return dot;
}

// Cuts at the last backslash that is not the final character: "C:\a\b" and "C:\a\b\" both become
// "C:\a", and "C:\a" becomes "C:" without its backslash. "C:\" has no earlier backslash and
// becomes empty; a text with no backslash at all stays as it is.
void ApplyHead(char* text)
{
    size_t len = strlen(text);
    bool trailing = len > 0 && text[len - 1] == '\\';
    size_t end = trailing ? len - 1 : len;
    for (size_t i = end; i-- > 0;) {
        if (text[i] == '\\') {
            text[i] = '\0';
            return;
        }
    }
    if (trailing) text[0] = '\0';
}

// Cuts after the first backslash, which is kept: "C:\a\b" gives "C:\". For a network path the
// search starts behind the leading pair, so "\\host\share\x" gives "\\host\".
void ApplyDrive(char* text)
{
    bool network = text[0] == '\\' && text[1] == '\\';
    char* sep = strchr(network ? text + 2 : text, '\\');
    if (sep) sep[1] = '\0';
}

// Replaces the first "%s" of a resource text by the argument (resource texts are not trusted as
// printf formats).
void FillText(char* out, size_t size, const char* pattern, const char* argument)
{
    std::string text = pattern ? pattern : "";
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    mSafeStrCpyN(out, size, text.c_str());
}

// Returns 1 on success and 0 on failure; status may be null. The free-space test runs only in
// developer mode. A missing source has size -1 there, so with room on the disk it passes the test
// and is reported as 2 by the open that follows.
int CopyFileImpl(const char* from, const char* to, int* status)
{
    if (status) *status = 0;
    if (IsDeveloper()) {
        int64_t room = ZrGetFreeDiskSpace(to);
        if (room <= 0 || room < GetFileSize(from)) {
            if (status) *status = 1;
            return 0;
        }
    }
    FILE* in = FOpenStd(from, "rb");
    // The target is opened only once the source is open, because "wb" empties an existing file: a
    // missing source must not cost the old target.
    FILE* out = in ? FOpenStd(to, "wb") : nullptr;
    if (in == nullptr || out == nullptr) {
        if (in) FClose(in);
        if (status) *status = 2;
        return 0;
    }
    // In pieces of 256 KB: under Wine every read and write is a call into the system that costs
    // more than copying 16 KB, and drawings run to megabytes (the loader copies each it opens).
    char small[16384];
    constexpr size_t kLarge = 256 * 1024;
    // The nothrow form yields null when memory is short, and the copy then goes on with the 16 KB
    // stack buffer.
    std::unique_ptr<char[]> large(new (std::nothrow) char[kLarge]);
    char* buffer = large ? large.get() : small;
    const size_t bytes = large ? kLarge : sizeof small;
    bool failed = false;
    size_t n;
    while (!failed && (n = fread(buffer, 1, bytes, in)) > 0)
        failed = fwrite(buffer, 1, n, out) != n;
    FClose(in);
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here first.
    // The result counts as a write failure, and the partial target is then deleted.
    if (FClose(out) != 0) failed = true;
    if (failed) {
        RemoveFile(to);
        if (status) *status = 1;
        return 0;
    }
    return 1;
}

}  // namespace

void SetBaseDirFunction(const char* (*baseDir)()) { gBaseDirFn = baseDir; }

// ---- Path forms ----

char* MakeAbsolutePath(const char* path)
{
    // One buffer for all callers, so a second call overwrites the first result. It also makes the
    // function unfit for use from several threads at once.
    static char result[kPathBufSize];
    if (path == nullptr) path = "";
    // Noted before the loop below, which collapses the leading pair to one backslash; the network
    // branch puts the second one back.
    bool network = path[0] == '\\' && path[1] == '\\';
    // Collapsed straight into the buffer: a drawing's load makes thousands of paths absolute,
    // and a growing string is several heap calls each. An overlong path takes the reporting copy.
    char text[kPathBufSize];
    size_t used = 0;
    const char* p = path;
    for (; *p && used < sizeof text - 1; p++) {
        char c = *p == '/' ? '\\' : *p;
        // Drops a separator that follows another, so "a//b\\c" becomes "a\b\c".
        if (c == '\\' && used > 0 && text[used - 1] == '\\') continue;
        text[used++] = c;
    }
    text[used] = 0;
    // Characters are left over only when the buffer is full. The whole text is then rebuilt on the
    // heap so that mSafeStrCpy sees its real length; text is not empty here, so back() is valid.
    if (*p) {
        std::string collapsed(text);
        for (; *p; p++) {
            char c = *p == '/' ? '\\' : *p;
            if (c == '\\' && collapsed.back() == '\\') continue;
            collapsed += c;
        }
        mSafeStrCpy(text, collapsed.c_str());
    }
    size_t len = strlen(text);
    if (len == 2 && IsDriveSpec(text)) {
        mSafeSPrintf(result, "%s\\", text);
    } else if (len > 2 && IsDriveSpec(text)) {
        mSafeStrCpy(result, text);
    } else if (len > 0 && network) {
        mSafeSPrintf(result, "\\%s", text);
    } else if (len > 0) {
        // A path without a drive is placed under the root of the current drive, not in the current
        // folder: with drive D, "sub/x.txt" and "\sub\x.txt" both become "D:\sub\x.txt".
        mSafeSPrintf(result, "%c:\\%s", ZrCurrentDrive(), text[0] == '\\' ? text + 1 : text);
    } else {
        mSafeSPrintf(result, "%c:\\", ZrCurrentDrive());
    }
    return result;
}

int IsSpecialFolderVar(const char* name)
{
    if (name == nullptr) return 0;
    if (strcmp(name, "ZR_SF_PERSONAL") == 0) return 1;
    if (strcmp(name, "ZR_SF_USERDESKTOP") == 0) return 2;
    return 0;
}

char* ExpandPathVars(char* out, const char* path)
{
    // Works in a single pass: inserted values are not searched for further variables. out is
    // written only at the end, after path has been read completely, so both may be the same
    // buffer.
    if (out == nullptr) return nullptr;
    if (path == nullptr) path = "";
    std::string expanded;
    for (const char* p = path; *p;) {
        if (*p != '$') {
            expanded += *p++;
            continue;
        }
        // A name runs over letters, digits and underscores, so in "$ZR_HOME/lib" it ends before
        // the slash.
        const char* start = ++p;
        while (isalnum(static_cast<unsigned char>(*p)) || *p == '_') p++;
        std::string name(start, p);
        std::string value;
        // A lone dollar sign names nothing (an empty name would read the entry's default value).
        if (int kind = IsSpecialFolderVar(name.c_str())) {
            char folder[kPathBufSize];
            value = ZrGetShellFolderPath(folder, nullptr, kind);
        } else if (const char* v = name.empty() ? nullptr : GetEnvValue(name.c_str())) {
            value = v;
        }
        // An unknown variable and one with an empty value are treated alike: the text "$NAME"
        // stays in the path.
        expanded += value.empty() ? "$" + name : value;
    }
    char work[kPathVarBufSize];
    mSafeStrCpy(work, expanded.c_str());
    // Tested after the expansion, so a variable whose value begins with "~\" gets the base folder
    // too. "~/" is not matched.
    if (work[0] == '~' && work[1] == '\\') {
        const char* base = gBaseDirFn ? gBaseDirFn() : "";
        // The forward slash put in here becomes a backslash once the result goes through
        // MakeAbsolutePath.
        mSafeSPrintfN(out, kPathBufSize, "%s/%s", base ? base : "", work + 2);
    } else {
        mSafeStrCpyN(out, kPathBufSize, work);
    }
    return out;
}

char* ExpandFullPath(const char* path)
{
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, path);
    // expanded is a local buffer, but the pointer returned is MakeAbsolutePath's static one and
    // lasts until the next call of that function.
    return MakeAbsolutePath(expanded);
}

// Looks for backslashes only, so the text should already have come through MakeAbsolutePath. For
// "C:\a\b.txt", h gives "C:\a", t "b.txt", r "C:\a\b", e ".txt" with its dot, and d "C:\".
char* ApplyPathModifier(char* text, int letter)
{
    size_t len = strlen(text);
    bool endsWithSep = len > 0 && text[len - 1] == '\\';
    switch (letter) {
    case 'h':
        ApplyHead(text);
        break;
    case 't': {
        if (endsWithSep) {
            ZR_ERROR("ERROR", "empty tail");
            text[0] = '\0';
            break;
        }
        char* sep = LastSep(text);
        // Source and destination overlap, which memmove allows and strcpy does not; the extra byte
        // moves the terminator.
        if (sep) memmove(text, sep + 1, strlen(sep + 1) + 1);
        break;
    }
    case 'r': {
        if (endsWithSep) ZR_ERROR("ERROR", "empty tail");
        // After a trailing backslash there is no dot to find, so r reports the empty tail and
        // leaves the text unchanged, while e below empties it.
        char* dot = ExtensionDot(text);
        if (dot) *dot = '\0';
        break;
    }
    case 'e': {
        if (endsWithSep) ZR_ERROR("ERROR", "empty tail");
        char* dot = ExtensionDot(text);
        if (dot)
            memmove(text, dot, strlen(dot) + 1);
        else
            text[0] = '\0';
        break;
    }
    case 'd':
        ApplyDrive(text);
        break;
    default:
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
        break;
    }
    return text;
}

char* ModifyFileName(char* out, const char* path, const char* modifiers)
{
    if (out == nullptr) return nullptr;
    mSafeStrCpyN(out, kPathBufSize, MakeAbsolutePath(path));
    // The letters apply from left to right, each to the result of the one before: "tr" turns
    // "C:\a\b.txt" into "b.txt" and then "b".
    for (const char* m = modifiers ? modifiers : ""; *m; m++) ApplyPathModifier(out, *m);
    return out;
}

int HasTailEx(const char* text, const char* tail, int ignoreCase)
{
    if (text == nullptr || tail == nullptr) return 0;
    size_t n = strlen(text), m = strlen(tail);
    // The text must be longer than the tail: "a.txt" has the tail ".txt", but ".txt" itself does
    // not. An empty tail matches every text that is not empty.
    if (n <= m) return 0;
    const char* a = text + n - m;
    for (size_t i = 0; i < m; i++) {
        char x = a[i], y = tail[i];
        if (ignoreCase) {
            x = static_cast<char>(toupper(static_cast<unsigned char>(x)));
            y = static_cast<char>(toupper(static_cast<unsigned char>(y)));
        }
        if (x != y) return 0;
    }
    return 1;
}

int HasTail(const char* text, const char* tail) { return HasTailEx(text, tail, 0); }

char* EnsureTail(char* out, const char* path, const char* tail)
{
    if (out == nullptr) return nullptr;
    // HasTail refuses a text equal to its tail, hence the separate comparison; without it ".txt"
    // would grow to ".txt.txt".
    if (HasTail(path, tail) || (path && tail && strcmp(path, tail) == 0))
        mSafeStrCpyN(out, kPathBufSize, path);
    else
        mSafeSPrintfN(out, kPathBufSize, "%s%s", path ? path : "", tail ? tail : "");
    return out;
}

char* RemoveTail(char* out, const char* path, const char* tail)
{
    if (out == nullptr) return nullptr;
    mSafeStrCpyN(out, kPathBufSize, path ? path : "");
    // "a.txt" becomes "a", while a path that is nothing but the tail stays whole, because HasTail
    // answers 0 for it.
    if (HasTail(path, tail)) out[strlen(out) - strlen(tail)] = '\0';
    return out;
}

// ---- File tests and operations ----

int FileExists(const char* path) { return path && _access(MakeAbsolutePath(path), 0) == 0; }

// On Windows this looks at the read-only attribute, not at whether another program has the file
// open. CanWriteFile uses that difference to choose its warning.
int FileWritable(const char* path) { return path && _access(MakeAbsolutePath(path), 2) == 0; }

int FileReadable(const char* path) { return path && _access(MakeAbsolutePath(path), 4) == 0; }

// Really opens the file, so access rights and locks count, which the _access test of FileReadable
// does not show.
int CanReadFile(const char* path)
{
    if (path == nullptr) return 0;
    FILE* file = fopen(MakeAbsolutePath(path), "rb");
    if (file == nullptr) return 0;
    fclose(file);
    return 1;
}

int IsDirectory(const char* path)
{
    if (path == nullptr) return -1;
    return ZrIsDirectory(MakeAbsolutePath(path));
}

int IsRegularFile(const char* path)
{
    StatResult st = StatPath(path);
    if (!st.exists) return -1;
    return (st.data.st_mode & _S_IFMT) == _S_IFREG ? 1 : 0;
}

// 0 also reads as a very old time, so code that computes an age from it must expect a vanished
// file to look stale.
int64_t GetFileMTime(const char* path)
{
    StatResult st = StatPath(path);
    return st.exists ? static_cast<int64_t>(st.data.st_mtime) : 0;
}

int64_t GetFileSize(const char* path)
{
    StatResult st = StatPath(path);
    return st.exists ? static_cast<int64_t>(st.data.st_size) : -1;
}

int RemoveFile(const char* path) { return path && remove(MakeAbsolutePath(path)) == 0; }

int RemoveDir(const char* path) { return path && _rmdir(MakeAbsolutePath(path)) == 0; }

int RenameFile(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr) return 0;
    char source[kPathBufSize];
    // Both names are copied out because the second MakeAbsolutePath call overwrites the result of
    // the first.
    mSafeStrCpy(source, MakeAbsolutePath(from));
    char target[kPathBufSize];
    mSafeStrCpy(target, MakeAbsolutePath(to));
    // In one step: a rename that fails leaves the old file, never neither of the two.
    return ZrReplaceFile(source, target);
}

int MakeDirs(const char* path)
{
    if (path == nullptr) return 0;
    // Ends the recursion: an empty head, a bare drive such as "C:" and an existing folder count as
    // made.
    if (path[0] == '\0' || (strlen(path) == 2 && IsDriveSpec(path)) || IsDirectory(path) == 1)
        return 1;
    char absolute[kPathBufSize];
    mSafeStrCpy(absolute, MakeAbsolutePath(path));
    char head[kPathBufSize];
    ModifyFileName(head, absolute, "h");
    // Parents come first. For "C:\a\b" the calls go down to "C:\a" and then "C:", which returns 1,
    // and the folders are made on the way back. The comparison stops the recursion when taking the
    // head no longer shortens the path.
    if (strcmp(head, absolute) != 0 && !MakeDirs(head)) return 0;
    switch (IsDirectory(absolute)) {
    case 1:
        return 1;
    // Something that is not a folder already has this name, so no folder can be made.
    case 0:
        return 0;
    default:
        return ZrMakeDir(absolute);
    }
}

int MakeParentDirs(const char* path)
{
    if (path == nullptr) return 0;
    char head[kPathBufSize];
    // The last part is taken as a file name: "C:\out\log.txt" makes "C:\out" only.
    return MakeDirs(ModifyFileName(head, path, "h"));
}

int CopyFile(const char* from, const char* to) { return CopyFileImpl(from, to, nullptr); }

int CopyFileStatus(const char* from, const char* to, int* status)
{
    return CopyFileImpl(from, to, status);
}

int32_t CanWriteFile(const char* path, int warn)
{
    // A missing file counts as writable; whether it could be created is not tried.
    if (!FileExists(path)) return 1;
    // "r+" opens for writing without emptying the file, and "rw-" asks for sole use, so the open
    // also fails while another program holds the file.
    if (FILE* file = FOpen(path, "r+", "rw-")) {
        FClose(file);
        return 1;
    }
    if (warn) {
        const char* key = FileWritable(path) ? "FileLockedWarning" : "ReadOnlyWarning";
        char text[1024];
        FillText(text, sizeof text, GetRs("ZR", key), path);
        DoNoticeCaption("ZR", GetRs("ZR", "Save"), text, kNoticeIconInfo, 1, "OkButtonLabel",
                        nullptr, nullptr);
    }
    return 0;
}

char* MakeTempFileName(char* buffer) { return ZrTempFileName(buffer); }

// ---- Descriptors ----

int OpenWriteFd(const char* path)
{
    if (path == nullptr) return -1;
    // Binary mode keeps line-end bytes untouched. An existing file is emptied at once, and the
    // permission bits matter only when the file is created.
    return _open(MakeAbsolutePath(path), _O_BINARY | _O_WRONLY | _O_CREAT | _O_TRUNC,
                 _S_IREAD | _S_IWRITE);
}

int OpenReadFd(const char* path)
{
    if (path == nullptr) return -1;
    return _open(MakeAbsolutePath(path), _O_BINARY | _O_RDONLY);
}

void CloseFd(int descriptor)
{
    if (descriptor >= 0) _close(descriptor);
}

int WriteFd(int descriptor, const void* bytes, int count)
{
    if (descriptor < 0 || bytes == nullptr || count <= 0) return 0;
    // _write gives -1 on failure and may write fewer bytes than asked, so the caller has to
    // compare the result with count.
    return _write(descriptor, bytes, static_cast<unsigned>(count));
}

// ---- Opening files ----

// Mode text to open flags; 0 and a report when the text is not of the grammar.
static int FOpenModeFlags(const char* mode, int* flags)
{
    if (mode == nullptr) {
        ZR_ERROR("ERROR", "FOpen: mode string nil!");
        return 0;
    }
    int len = static_cast<int>(strlen(mode));
    if (len < 1 || len > 3) {
        ZR_ERROR("ERROR", "FOpen: invalid mode string length! (%d)", len);
        return 0;
    }
    // The plus sign must come last in a three-letter mode: "rb+" is accepted, "r+b" is refused,
    // though fopen takes both.
    if (len == 3 && mode[2] != '+') {
        ZR_ERROR("ERROR", "FOpen: invalid mode string! (%s) Char 3 may only be '+'", mode);
        return 0;
    }
    // Stays 0 when the mode has neither b nor t; the runtime's default translation mode then
    // applies.
    int extra = 0;
    bool update = len == 3;
    if (len >= 2) {
        switch (mode[1]) {
        case 'b':
            extra = _O_BINARY;
            break;
        case 't':
            extra = _O_TEXT;
            break;
        case '+':
            update = true;
            break;
        default:
            ZR_ERROR("ERROR", "FOpen: invalid mode string! (%s) Second char must be one of [bt+]",
                     mode);
            return 0;
        }
    }
    // Only r requires an existing file; w creates or empties it, and a creates it or writes at its
    // end.
    switch (mode[0]) {
    case 'r':
        *flags = update ? _O_RDWR : _O_RDONLY;
        break;
    case 'w':
        *flags = (update ? _O_RDWR : _O_WRONLY) | _O_CREAT | _O_TRUNC;
        break;
    case 'a':
        *flags = (update ? _O_RDWR : _O_WRONLY) | _O_CREAT | _O_APPEND;
        break;
    default:
        ZR_ERROR("ERROR", "FOpen: invalid mode string! (%s) First char must be one of [arw]", mode);
        return 0;
    }
    *flags |= extra;
    return 1;
}

// Share text to the platform's sharing flag; 0 and a report when unknown.
static int FOpenShareFlags(const char* shareMode, int* share)
{
    if (shareMode == nullptr) {
        ZR_ERROR("ERROR", "FOpen: shareMode string nil!");
        return 0;
    }
    // The text names what others may still do, and a minus sign marks a limit: "r-" lets them read
    // but not write, "w-" write but not read, "rw-" neither.
    if (strcmp(shareMode, "rw") == 0)
        *share = _SH_DENYNO;
    else if (strcmp(shareMode, "r-") == 0)
        *share = _SH_DENYWR;
    else if (strcmp(shareMode, "w-") == 0)
        *share = _SH_DENYRD;
    else if (strcmp(shareMode, "rw-") == 0)
        *share = _SH_DENYRW;
    else {
        ZR_ERROR("ERROR", "FOpen: invalid shareMode string! (%s)", shareMode);
        return 0;
    }
    return 1;
}

FILE* FOpen(const char* path, const char* mode, const char* shareMode)
{
    int flags = 0, share = 0;
    // Both texts are checked before the file is touched: a bad mode never truncates.
    if (!FOpenModeFlags(mode, &flags) || !FOpenShareFlags(shareMode, &share)) return nullptr;
    if (path == nullptr) return nullptr;
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, path);
    char absolute[kPathBufSize];
    mSafeStrCpy(absolute, MakeAbsolutePath(expanded));
    int fd = -1;
    if (_sopen_s(&fd, absolute, flags, share, _S_IREAD | _S_IWRITE) != 0 || fd < 0) return nullptr;
    FILE* file = _fdopen(fd, mode);
    // Until _fdopen succeeds the descriptor belongs to this function and must be closed here.
    // Afterwards the FILE owns it, and FClose closes both.
    if (file == nullptr) _close(fd);
    return file;
}

// Unlike FOpen it checks no mode grammar, sets no sharing and returns null for null arguments
// without a report.
FILE* FOpenStd(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr) return nullptr;
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, path);
    char absolute[kPathBufSize];
    mSafeStrCpy(absolute, MakeAbsolutePath(expanded));
    return fopen(absolute, mode);
}

int FClose(FILE* file)
{
    if (file == nullptr) return EOF;
    int result = fclose(file);
    if (result != 0 && IsDeveloper()) zprintf("!!!! FClose ERROR\n");
    return result;
}

// ---- Folders ----

strseq* ListDir(const char* folder, const char* tail, ListDirCompare compare, int lower)
{
    ZrDirRecord* dir = ZrOpenDir(folder);
    // Null means that the folder could not be opened; an empty folder gives an empty sequence. The
    // caller owns the sequence and frees it with DeleteStrSeq.
    if (dir == nullptr) return nullptr;
    strseq* names = NewStrSeq(10);
    while (ZrReadDir(dir)) {
        const char* name = dir->name;
        // Drops "." and ".." and with them every other name that starts with a dot.
        if (name[0] == '.') continue;
        // Compared before the name is lowered and with case counting, so the tail ".txt" does not
        // select "A.TXT" even when lower is set.
        if (tail && tail[0] && !HasTail(name, tail)) continue;
        if (lower) {
            std::string lowered(name);
            for (char& c : lowered) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            AppendStrSeq(names, lowered.c_str());
        } else {
            AppendStrSeq(names, name);
        }
    }
    ZrCloseDir(dir);
    if (compare) SortStrSeqBy(names, compare);
    return names;
}

strseq* ListDirLower(const char* folder, const char* tail, ListDirCompare compare)
{
    return ListDir(folder, tail, compare, 1);
}

int RemoveFilesIn(char* folder)
{
    if (folder == nullptr || IsDirectory(folder) != 1) return 0;
    size_t len = strlen(folder);
    // The separator is written into the caller's own buffer, because the paths below are formed by
    // plain joining.
    if (len == 0 || !IsSep(folder[len - 1])) mSafeStrCatN(folder, kPathBufSize, "\\");
    strseq* names = ListDirLower(folder, "", nullptr);
    if (names == nullptr) return 0;
    int allGone = 1;
    for (int i = names->first; i <= names->last; i++) {
        char path[kPathBufSize];
        mSafeSPrintf(path, "%s%s", folder, GetStrSeq(names, i));
        // A subfolder is listed too but cannot be removed this way, so its presence makes the
        // result 0. The loop still goes on to the remaining names.
        if (!RemoveFile(path)) allGone = 0;
    }
    DeleteStrSeq(names);
    return allGone;
}

int CopyDirectory(const char* from, const char* to, int recursive)
{
    if (from == nullptr || to == nullptr) return 0;
    char source[kPathBufSize], target[kPathBufSize];
    mSafeStrCpy(source, from);
    mSafeStrCpy(target, to);
    for (char* folder : {source, target}) {
        size_t len = strlen(folder);
        if (len == 0 || !IsSep(folder[len - 1])) mSafeStrCatN(folder, kPathBufSize, "\\");
    }
    if (IsDirectory(source) != 1) return 0;
    // Only a missing target is created; a file of that name leaves the result at 0 and fails the
    // next test.
    if (IsDirectory(target) == -1) MakeDirs(target);
    if (IsDirectory(target) != 1) return 0;
    ZrDirRecord* dir = ZrOpenDir(source);
    if (dir == nullptr) return 1;
    int ok = 1;
    // The first failed copy ends the loop, and what was copied before it stays in the target.
    while (ok && ZrReadDir(dir)) {
        const char* name = dir->name;
        // Following "." would copy the folder into itself without end, and ".." would climb out of
        // it.
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
        char a[kPathBufSize], b[kPathBufSize];
        mSafeSPrintf(a, "%s%s", source, name);
        mSafeSPrintf(b, "%s%s", target, name);
        if (dir->flags & ZrDirIsFolder) {
            // Without recursive, subfolders are passed over and do not count as failures.
            if (recursive) ok = CopyDirectory(a, b, recursive);
        } else {
            ok = CopyFile(a, b);
        }
    }
    ZrCloseDir(dir);
    return ok;
}

void RemoveOldTempFiles()
{
    char name[kPathBufSize];
    // The temporary name is made only to learn which folder such files lie in; the "h" below cuts
    // it down to that folder.
    if (MakeTempFileName(name) == nullptr) return;
    char folder[kPathBufSize];
    ModifyFileName(folder, name, "h");
    if (IsDirectory(folder) != 1) return;
    strseq* names = ListDirLower(folder, "", nullptr);
    if (names == nullptr) return;
    int32_t now = GetTime();
    for (int i = names->first; i <= names->last; i++) {
        const char* entry = GetStrSeq(names, i);
        // Case is ignored because ListDirLower has lowered the names, whatever the spelling of the
        // prefix.
        if (_strnicmp(entry, TEMP_FILE_PREFIX, 3) != 0) continue;
        char path[kPathBufSize];
        mSafeSPrintf(path, "%s\\%s", folder, entry);
        // A file last changed 172801 seconds ago goes, one of exactly 172800 stays. A file that
        // vanished meanwhile has time 0 and looks stale, but then RemoveFile merely fails.
        if (IsDirectory(path) != 1 && now - GetFileMTime(path) > kStaleTempSeconds)
            RemoveFile(path);
    }
    DeleteStrSeq(names);
}

// ---- Byte-text encoding ----

char* EscapeBytes(const uint8_t* bytes, int count)
{
    std::string text;
    for (int i = 0; bytes && i < count; i++) {
        uint8_t b = bytes[i];
        // Bytes below 0x21 and the at sign become '@' plus the byte raised by 32: 0x00 gives "@ ",
        // 0x0A gives "@*", and 0x20 gives "@@". No zero byte is left in the text, so UnescapeBytes
        // can rely on strlen.
        if (b < 0x21 || b == '@') {
            text += '@';
            text += static_cast<char>(b + 32);
        } else {
            text += static_cast<char>(b);
        }
    }
    char* result = new char[text.size() + 1];
    memcpy(result, text.c_str(), text.size() + 1);
    return result;
}

uint8_t* UnescapeBytes(const char* text, int* count)
{
    size_t len = text ? strlen(text) : 0;
    // Decoding does not lengthen the text, so this size is enough, and it is at least 1 for empty
    // input. No terminator is written; count is the only length the caller gets.
    uint8_t* bytes = new uint8_t[len + 1];
    int n = 0;
    for (size_t i = 0; i < len; i++) {
        if (text[i] == '@') {
            if (i + 1 >= len) break;  // a lone at sign at the end is outside the encoding
            // ++i consumes the second character here, so in "@@" the second sign is data (64 - 32
            // = 32) and does not start another pair.
            bytes[n++] = static_cast<uint8_t>(static_cast<uint8_t>(text[++i]) - 32);
        } else {
            bytes[n++] = static_cast<uint8_t>(text[i]);
        }
    }
    if (count) *count = n;
    return bytes;
}

// ---- Developer traces ----

int IsDevTraceOn(const char* traceName)
{
    if (traceName == nullptr || !(IsDeveloper() || IsDebugUser())) return 0;
    const char* login = GetLoginName();
    return login && strcmp(traceName, login) == 0;
}

// The platform's folder listing and temporary files see paths as this module forms them.
[[maybe_unused]] static const bool gPathNormaliserRegistered = [] {
    // Runs during the program's static initialisation; the bool exists only to trigger it.
    // MakeAbsolutePath may be called that early because its static buffer needs no constructor.
    ZrSetPathFunctions({&MakeAbsolutePath, &ModifyFileName});
    return true;
}();

// ---- Files on other computers ----

namespace {

// The answer for the current drawing. agreed opens all network paths, asked blocks a second
// question after a refusal, and held puts the question off while refused remembers what to ask
// about.
struct NamedFileConsent {
    int32_t agreed = 0;
    int32_t asked = 0;
    int32_t held = 0;
    std::string refused;  // the first network path refused since the drawing began
    int32_t (*ask)(const char* path) = nullptr;
};
NamedFileConsent gConsent;

int32_t Ask(const char* path)
{
    // Set before the callback runs, so a network path met while the question is open is refused
    // instead of raising a second question. With no callback registered the answer counts as no.
    gConsent.asked = 1;
    gConsent.agreed = gConsent.ask && gConsent.ask(path) ? 1 : 0;
    return gConsent.agreed;
}

}  // namespace

namespace {

bool IsSlash(char c) { return c == '\\' || c == '/'; }

}  // namespace

int32_t IsNetworkPath(const char* path)
{
    if (!path) return 0;
    // \\host\share and //host/share, the \\?\UNC\ and \\.\ forms among them; and the native
    // \??\ form, which Windows takes too (\??\UNC\host\share).
    if (IsSlash(path[0]) && IsSlash(path[1])) return 1;
    // Each character is read only if the one before it matched, so a short text is not read past
    // its terminator.
    return IsSlash(path[0]) && path[1] == '?' && path[2] == '?' && IsSlash(path[3]) ? 1 : 0;
}

int32_t ResolveNamedFile(const char* path, const char* namingFile, char* out)
{
    // Emptied first, so every return of 0 leaves an empty path in out.
    out[0] = 0;
    if (!path || !*path || !MayReadNamedFile(path)) return 0;
    const bool absolute = IsSlash(path[0]) || (path[0] && path[1] == ':');
    std::string resolved = path;
    if (!absolute) {
        // Relative to the file that names it: the current folder is wherever the program was
        // started, nothing the file's maker knew of.
        if (!namingFile || !*namingFile) return 0;
        std::string folder = namingFile;
        const size_t slash = folder.find_last_of("\\/");
        // Keeps the slash: "img\p.png" named by "C:\a\main.x" resolves to "C:\a\img\p.png".
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
        resolved = folder + path;
    }
    // Refused rather than cut, since a shortened path could name a different file. The longest
    // text accepted has 259 characters plus the terminator.
    if (resolved.size() >= kPathBufSize) {
        zprintf("ResolveNamedFile: a path of %d characters refused\n", int(resolved.size()));
        return 0;
    }
    memcpy(out, resolved.c_str(), resolved.size() + 1);
    return 1;
}

int32_t MayReadNamedFile(const char* path)
{
    if (!IsNetworkPath(path) || gConsent.agreed) return 1;
    // Recorded before the held test, because AskHeldNamedFileQuestion needs this path after the
    // load. Later paths do not replace the first.
    if (gConsent.refused.empty()) gConsent.refused = path;
    if (gConsent.asked || gConsent.held) return 0;
    return Ask(path);
}

void ResetNamedFileConsent()
{
    // held and ask keep their values, so a hold set before the reset still covers the load that
    // follows.
    gConsent.agreed = 0;
    gConsent.asked = 0;
    gConsent.refused.clear();
}

void HoldNamedFileQuestion(int32_t held) { gConsent.held = held; }

int32_t AskHeldNamedFileQuestion()
{
    // Returns 0 also when the user had agreed earlier, as nothing has changed then. held is not
    // looked at here.
    if (gConsent.agreed || gConsent.asked || gConsent.refused.empty()) return 0;
    // A copy, because the callback could lead to ResetNamedFileConsent, which clears refused while
    // its text is still in use.
    const std::string path = gConsent.refused;
    return Ask(path.c_str());
}

void SetNamedFileQuestion(int32_t (*ask)(const char* path)) { gConsent.ask = ask; }
