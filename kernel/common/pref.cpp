// Preferences: one table package -> name -> value text, stored in pref.dat of the user's data
// folder. Values are texts; numbers are kept as their formatted text.
#include "kernel/common/pref.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/scan.h"
#include "kernel/basic/timer.h"

// Keeps the preferences as malloc'd texts in a two-level table, package first and name second, and
// moves them between that table and pref.dat. LoadPrefs replaces the whole table and PutPrefSTR is
// the one place that stores a value; the number forms go through it. Changes stay in memory until
// SavePrefs writes the complete table to a new file and moves that over the old one. The table
// holds bare pointers, so the code here frees each value itself when it is replaced, removed or
// dropped with the table.
ZR_SOURCE_NAME("kernel/common/pref");

namespace {

const char kSeparator = '\x01';

StrHash2* gPrefs = nullptr;
int gNestedLoad = 0;

StrHash2* Prefs()
{
    // Made on demand, so a store also works before LoadPrefs or after FreePrefs.
    if (gPrefs == nullptr) gPrefs = NewStrHash2(4, 4);
    return gPrefs;
}

char* CopyText(const char* text)
{
    size_t n = strlen(text);
    char* copy = static_cast<char*>(malloc(n + 1));
    memcpy(copy, text, n + 1);
    return copy;
}

const char* Lookup(const char* pkg, const char* name)
{
    if (gPrefs == nullptr || pkg == nullptr || name == nullptr) return nullptr;
    // Asks for the key first, so that a missing entry gives null and a stored empty text gives "".
    // HasPref relies on that difference.
    if (!IsStrHash2Key(gPrefs, pkg, name)) return nullptr;
    return reinterpret_cast<const char*>(GetStrHash2(gPrefs, pkg, name));
}

// Calls visit(package, name, value) for every preference; the table must not change meanwhile.
template <class Visit> void ForEachPref(Visit visit)
{
    if (gPrefs == nullptr || gPrefs->outer == nullptr) return;
    HashTable* outer = gPrefs->outer;
    // mask is the highest bucket index, so the loop includes it.
    for (int b = 0; b <= outer->mask; b++) {
        for (auto* p = static_cast<StrHashEntry*>(outer->buckets[b]); p; p = p->next) {
            auto* inner = reinterpret_cast<HashTable*>(p->value);
            if (inner == nullptr) continue;
            for (int i = 0; i <= inner->mask; i++)
                for (auto* e = static_cast<StrHashEntry*>(inner->buckets[i]); e; e = e->next)
                    visit(p->key, e->key, reinterpret_cast<const char*>(e->value));
        }
    }
}

bool IsBlank(int c) { return c == ' ' || c == 160 || c == '\t' || c == '\n' || c == '\r'; }

void LogLine(const char* format, const char* a, const char* b)
{
    FILE* log = OpenErrorLog(kZrSourceName, __LINE__);
    if (log == nullptr) return;
    ErrorLogPrintf(log, format, a, b);
    FClose(log);
}

void PrefPath(char* out, size_t size, const char* format, const char* folder)
{
    mSafeSPrintfN(out, size, format, folder);
}

}  // namespace

const char* GetPrefSTR(const char* pkg, const char* name)
{
    const char* value = Lookup(pkg, name);
    return value ? value : "";
}

int GetPrefINT(const char* pkg, const char* name)
{
    int value = 0;
    const char* text = Lookup(pkg, name);
    // Text after the number is ignored: "12abc" gives 12, while "abc" gives 0, the same as a
    // missing entry.
    if (text == nullptr || sscanf(text, "%d", &value) != 1) return 0;
    return value;
}

double GetPrefREAL(const char* pkg, const char* name)
{
    double value = 0.0;
    const char* text = Lookup(pkg, name);
    if (text == nullptr || sscanf(text, "%lg", &value) != 1) return 0.0;
    return value;
}

int PutPrefSTR(const char* pkg, const char* name, const char* text)
{
    if (pkg == nullptr || name == nullptr) return 0;
    const char* old = Lookup(pkg, name);
    // The caller passed back the pointer GetPrefSTR gave it: the value is already stored, and
    // going on would replace and free the very text in hand.
    if (old != nullptr && old == text) return 1;
    if (text == nullptr) {
        if (IsDeveloper()) {
            if (IsAutoTestRunning())
                LogLine("PutPrefSTR: nil ptr! pkg (%s), name (%s). nil pointer invalid!\n", pkg,
                        name);
            else
                ZR_ERROR("ERROR",
                         "PutPrefSTR: nil ptr! pkg (%s), name (%s). nil pointer invalid!\n", pkg,
                         name);
        }
        text = "";
    }
    // The byte 0x01 separates the fields of pref.dat: such a text could not be read back.
    if (strchr(pkg, kSeparator) || strchr(name, kSeparator) || strchr(text, kSeparator)) {
        ZR_ERROR("ERROR", "PutPrefSTR: pkg (%s), name (%s): the byte 0x01 cannot be stored", pkg,
                 name);
        return 0;
    }
    // Copied and stored before the old value is freed, since text may point into the old value.
    char* copy = CopyText(text);
    PutStrHash2(Prefs(), pkg, name, reinterpret_cast<intptr_t>(copy));
    free(const_cast<char*>(old));
    return 1;
}

void PutPrefINT(const char* pkg, const char* name, int value)
{
    char text[500];
    mSafeSPrintf(text, "%d", value);
    PutPrefSTR(pkg, name, text);
}

void PutPrefREAL(const char* pkg, const char* name, double value)
{
    char text[500];
    // "%g" keeps six significant digits: 0.1234567 is stored as 0.123457.
    mSafeSPrintf(text, "%g", value);
    PutPrefSTR(pkg, name, text);
}

int HasPref(const char* pkg, const char* name) { return Lookup(pkg, name) != nullptr; }

// Takes the entry out; the value is freed unless the caller keeps it.
static void RemovePrefEntry(const char* pkg, const char* name, bool freeValue)
{
    const char* value = Lookup(pkg, name);
    if (value == nullptr) return;
    RemoveStrHash2(gPrefs, pkg, name);
    // Without freeValue the text passes to the caller, who must already hold the pointer, for
    // example from the predicate of RemovePrefPattern.
    if (freeValue) free(const_cast<char*>(value));
    // A package without preferences leaves the table.
    HashTable* inner = GetStrHash2Inner(gPrefs, pkg);
    if (inner && inner->count == 0) {
        // Taken out of the outer table before it is deleted, so the outer table keeps no pointer
        // to a deleted one.
        RemoveStrHash(gPrefs->outer, pkg);
        DeleteStrHash(inner);
    }
}

void RemovePref(const char* pkg, const char* name) { RemovePrefEntry(pkg, name, true); }

void RemovePrefPattern(const char* pkg, PrefPredicate predicate, int freeValues)
{
    if (pkg == nullptr || predicate == nullptr) return;
    // "*" stands for the preferences of every package; another text must match the package name
    // exactly.
    bool every = strcmp(pkg, "*") == 0;
    // Gathered first, so the predicate sees the table unchanged.
    std::vector<std::pair<std::string, std::string>> matches;
    ForEachPref([&](const char* p, const char* n, const char* v) {
        // Package and name are copied as strings, because the removals below take the entries that
        // hold these keys out of the table.
        if ((every || strcmp(p, pkg) == 0) && predicate(p, n, v)) matches.emplace_back(p, n);
    });
    if (IsDeveloper()) zprintf("RemovePrefPattern\n");
    for (const auto& [p, n] : matches) {
        if (IsDeveloper()) zprintf("  remove (%s) (%s)\n", p.c_str(), n.c_str());
        RemovePrefEntry(p.c_str(), n.c_str(), freeValues != 0);
    }
}

namespace {
// Counts calls of SavePrefs, failed ones too, and not the attempts inside one call.
int32_t gPrefSaves = 0;
}  // namespace

int32_t GetPrefSaveCount() { return gPrefSaves; }

namespace {

int SavePrefsOnce()
{
    const char* folder = GetUserDataDir();
    char path[300];
    PrefPath(path, sizeof path, "%s/pref.dat", folder);
    char temp[300];
    PrefPath(temp, sizeof temp, "%s/pref.dat.new", folder);
    // The folder may not exist yet at the first save.
    MakeDirs(folder);
    // Written beside the old file and moved over it: a failed save keeps the old preferences.
    // Binary, as it is read: a line end inside a value comes back as it was stored.
    FILE* file = FOpen(temp, "wb", "rw-");
    if (file == nullptr) return EOF;
    bool failed = false;
    ForEachPref([&](const char* p, const char* n, const char* v) {
        if (failed) return;
        // The separators can't occur inside a field, as PutPrefSTR refuses such texts. After a
        // first failure the remaining entries are passed over.
        failed = fprintf(file, "%s%c%s%c", p, kSeparator, n, kSeparator) < 0;
        for (const char* c = v; !failed && *c; c++) failed = fputc(*c, file) == EOF;
        if (!failed) failed = fprintf(file, "%c\r\n", kSeparator) < 0;
    });
    if (ferror(file)) failed = true;
    // Buffered bytes may reach the disk only at the close, so its result decides as well. The file
    // must also be closed before it is moved.
    int result = FClose(file);
    if (failed || result != 0) {
        RemoveFile(temp);
        return result != 0 ? result : EOF;
    }
    char from[kPathBufSize], to[kPathBufSize];
    // Copied at once, so the second call of MakeAbsolutePath can't disturb the first result.
    mSafeStrCpy(from, MakeAbsolutePath(temp));
    mSafeStrCpy(to, MakeAbsolutePath(path));
    if (!ZrReplaceFile(from, to)) {
        RemoveFile(temp);
        return EOF;
    }
    return 0;
}

}  // namespace

int SavePrefs()
{
    gPrefSaves++;
    // Another instance of the program may be writing or reading the same user's file for a
    // moment: a few tries before the save counts as failed.
    int result = EOF;
    for (int attempt = 0; attempt < 10; attempt++) {
        // Ten attempts with nine pauses at most. Each attempt writes the temporary file anew.
        if (attempt > 0) ZrPause(30);
        result = SavePrefsOnce();
        if (result == 0) break;
    }
    return result;
}

int ReadPrefField(FILE* file, char** buffer, int* size)
{
    if (file == nullptr || buffer == nullptr || size == nullptr) return -1;
    int c;
    // Skips the blanks before a field, which is how the CR LF behind the previous record is
    // passed.
    while ((c = getc(file)) != EOF && IsBlank(c))
        if (c == '\n') ScanNewLine();
    if (c == EOF) return -1;
    ungetc(c, file);
    int n = 0;
    while ((c = getc(file)) != EOF) {
        // Keeps one byte free for the closing '\0': a buffer of 200 grows to 400 when the 200th
        // character arrives. The buffer must come from malloc, and the caller's pointer and size
        // are updated with it.
        if (n >= *size - 1) {
            int grown = *size * 2;
            char* bigger = static_cast<char*>(realloc(*buffer, static_cast<size_t>(grown)));
            if (bigger == nullptr) return -1;
            *buffer = bigger;
            *size = grown;
        }
        if (c == kSeparator) {
            (*buffer)[n] = '\0';
            // Returns the length, so 0 is a valid empty field; -1 means the file ended before a
            // separator.
            return n;
        }
        (*buffer)[n++] = static_cast<char>(c);
    }
    (*buffer)[n] = '\0';
    return -1;
}

int RemovePrefFile(const char* path)
{
    FILE* file = FOpen(path, "r", "rw-");
    if (file == nullptr) return 0;
    // Opened just to learn whether the file is there and accessible. It is closed first because
    // Windows may refuse to delete an open file.
    FClose(file);
    return RemoveFile(path);
}

int LoadPrefs(int quiet)
{
    // Texts handed out earlier by GetPrefSTR are invalid from here on.
    FreePrefs();
    gPrefs = NewStrHash2(4, 4);
    char candidates[3][kPathBufSize];
    mSafeSPrintf(candidates[0], "%s/pref.dat", GetUserDataDir());
    mSafeSPrintf(candidates[1], "%s/zrdat/pref.dat", GetBaseDir());
    mSafeSPrintf(candidates[2], "%s/zrdat/pref.dat", GetHomeDir());
    const char* path = nullptr;
    for (const char* candidate : candidates) {
        if (FileExists(candidate)) {
            path = candidate;
            break;
        }
    }
    // No file in any of the three folders is a normal start with an empty table.
    if (path == nullptr) return 1;

    // Binary: a byte 0x1A inside a value must not end the file.
    FILE* file = FOpen(path, "rb", "w-");
    if (file == nullptr) {
        if (quiet) return 0;
        const char* choice = DoNoticeRs("ZR", "PrefSharingViolation", kNoticeIconQuestion, 1,
                                        "Retry", "Cancel", "_nil");
        // "Cancel" gives 1 and start-up goes on with empty preferences; "Retry" or no answer gives
        // 0, which asks the caller to call again.
        return choice && strcmp(choice, "Cancel") == 0;
    }
    ScanBegin(path);
    int sizes[3] = {200, 200, 200};
    char* fields[3] = {static_cast<char*>(malloc(200)), static_cast<char*>(malloc(200)),
                       static_cast<char*>(malloc(200))};
    bool damaged = false;
    for (;;) {
        // The end of the file is normal before a first field. In the second or third field it cuts
        // a record short and marks the file damaged.
        if (ReadPrefField(file, &fields[0], &sizes[0]) < 0) break;
        if (ReadPrefField(file, &fields[1], &sizes[1]) < 0) {
            LogLine("Unexpected EOF in '%s' %s\n", path, "field 2");
            damaged = true;
            break;
        }
        if (ReadPrefField(file, &fields[2], &sizes[2]) < 0) {
            LogLine("Unexpected EOF in '%s' %s\n", path, "field 3");
            damaged = true;
            break;
        }
        // Records of "Standard" are entered under "StdCommon", so they are found under that name
        // and the next save writes them so.
        const char* pkg = strcmp(fields[0], "Standard") == 0 ? "StdCommon" : fields[0];
        PutPrefSTR(pkg, fields[1], fields[2]);
    }
    for (char* field : fields) free(field);
    FClose(file);

    // The records read before the damage stay in the table, and "Continue" goes on with them.
    if (!damaged) return 1;
    if (quiet) return 0;
    const char* choice =
        DoNoticeRs("ZR", "PrefLoadError", kNoticeIconQuestion, 1, "Continue", "PrefReset", "_nil");
    if (choice && strcmp(choice, "PrefReset") == 0) {
        if (RemovePrefFile(path)) {
            if (gNestedLoad == 0) {
                gNestedLoad = 1;
                // With the damaged file gone, the search starts again and may find the pref.dat of
                // one of the zrdat folders. The quiet load shows no further notice.
                LoadPrefs(1);
                gNestedLoad = 0;
            }
        } else {
            DoNoticeRs("ZR", "PrefRemoveError", kNoticeIconInfo, 1, "Continue", nullptr, nullptr);
        }
    }
    return 1;
}

void FreePrefs()
{
    if (gPrefs == nullptr) return;
    // The values go first: the table stores them as plain numbers and they can't be reached once
    // it is deleted.
    ForEachPref(
        [](const char*, const char*, const char* value) { free(const_cast<char*>(value)); });
    DeleteStrHash2(gPrefs);
    gPrefs = nullptr;
}

int32_t GetUserLevelPref()
{
    if (HasPref("ZR", "UserLevel")) return GetPrefINT("ZR", "UserLevel");
    return 3;
}

int32_t SetUserLevel(int32_t level)
{
    // An unset level counts as 0 here and not as the 3 of GetUserLevelPref, so choosing 3 for the
    // first time is stored, saved and answered with 1.
    int32_t stored = HasPref("ZR", "UserLevel") ? GetPrefINT("ZR", "UserLevel") : 0;
    if (stored == level) return 0;
    PutPrefINT("ZR", "UserLevel", level);
    SavePrefs();
    return 1;
}

// The user level asks the preference for the whole run.
[[maybe_unused]] static const bool gLevelPrefRegistered = [] {
    // Runs while the program's static objects are set up; just the address of the function is
    // handed over.
    SetUserLevelPrefSource(&GetUserLevelPref);
    return true;
}();
