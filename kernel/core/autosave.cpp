// Autosave.
#include "kernel/core/autosave.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/core/archive.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/snapper/hooks.h"

ZR_SOURCE_NAME("kernel/core/autosave");

namespace {

constexpr char kPkg[] = "ZR";
constexpr int32_t kDefaultMinutes = 5;
constexpr int32_t kDefaultMaxFiles = 10;
// The timer queue counts milliseconds in 32 bits.
constexpr int32_t kMaxMinutes = INT32_MAX / 60000;
// Written when a run starts autosaving, removed at its orderly end: found at the next start, it
// tells of a run that was killed or crashed.
constexpr char kSessionMark[] = "session.zrrun";

int32_t gActive = 0;
int32_t gMinutes = kDefaultMinutes;
int32_t gAutoSaving = 0;
strseq* gList = nullptr;
int32_t gRecoveryPending = 0;
int32_t gFailureShown = 0;
bool gQuitRegistered = false;
AutoSaveHooks gHooks {};

template <typename T> void Take(T& slot, T value)
{
    if (value) slot = value;
}

int32_t ClampMinutes(int32_t minutes) { return std::clamp(minutes, 1, kMaxMinutes); }

int32_t MaxFiles()
{
    return HasPref(kPkg, "AutoSaveMaxFiles") ? GetPrefINT(kPkg, "AutoSaveMaxFiles")
                                             : kDefaultMaxFiles;
}

bool Pending() { return gHooks.isAutoSavePending && gHooks.isAutoSavePending(); }

std::string Join(const char* folder, const char* name) { return std::string(folder) + "/" + name; }

std::string SessionMarkPath()
{
    char folder[kPathBufSize];
    GetAutoSaveDir(folder, sizeof folder);
    return Join(folder, kSessionMark);
}

void WriteSessionMark()
{
    char folder[kPathBufSize];
    GetAutoSaveDir(folder, sizeof folder);
    if (!MakeDirs(folder)) return;
    std::string path = Join(folder, kSessionMark);
    FILE* file = FOpen(path.c_str(), "wb", "rw");
    if (!file) return;
    std::fputs("running\n", file);
    FClose(file);
}

void RemoveSessionMark()
{
    std::string path = SessionMarkPath();
    if (GetFileSize(path.c_str()) >= 0) RemoveFile(path.c_str());
}

// A new copy is made whole under "<name>.zr~new" before the older copies move up.
bool IsStagingName(const std::string& n)
{
    return n.size() > 7 && n.compare(n.size() - 7, 7, ".zr~new") == 0;
}

// The listed file is one of ours: a copy name and a drawing file. A staging file that is a whole
// drawing is the newest copy of a run killed between the renumbering and its last rename.
bool IsOwnCopy(const char* folder, const char* name, int32_t* number)
{
    if (!IsAutoSaveCopyName(name, number) && !IsStagingName(name)) return false;
    std::string path = Join(folder, name);
    return IsRegularFile(path.c_str()) == 1 && IsDrawingFile(path.c_str());
}

std::string BaseOf(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    return dot ? std::string(name, static_cast<size_t>(dot - name)) : std::string(name);
}

void Move(const std::string& from, const std::string& to)
{
    if (!ZrReplaceFile(from.c_str(), to.c_str()))
        zprintf("Couldn't rename %s to %s\n", from.c_str(), to.c_str());
}

std::string CopyPath(const char* folder, const char* base, int32_t number)
{
    char path[kPathBufSize];
    MakeAutoSaveFileName(path, sizeof path, folder, base, number);
    return path;
}

// Copies left in "tmp" by a renumbering that did not finish go back into the folder; one whose
// name is taken there meanwhile gets a name of its own.
void BringBackStranded(const char* folder, const std::string& tmp)
{
    strseq* names = ListDirLower(tmp.c_str(), "", nullptr);
    for (int i = names ? names->first : 0; names && i <= names->last; ++i) {
        const char* name = GetStrSeq(names, i);
        int32_t number = 0;
        if (!IsOwnCopy(tmp.c_str(), name, &number)) continue;
        std::string target = Join(folder, name);
        for (int k = 1; GetFileSize(target.c_str()) >= 0 && k < 1000; ++k)
            target = CopyPath(folder, (BaseOf(name) + "_" + std::to_string(k)).c_str(), 0);
        if (GetFileSize(target.c_str()) < 0) Move(Join(tmp.c_str(), name), target);
    }
    if (names) DeleteStrSeq(names);
}

// The writer's temporary file of a staging file, or a staging file that is no whole drawing:
// left behind only when a run was killed while writing. Another running program may be writing
// its own right now, so only one untouched for ten minutes and held open by nobody is taken as
// left behind. A whole staging drawing is a copy and is listed as one.
void RemoveStaleStaging(const char* folder)
{
    strseq* names = ListDirLower(folder, "", nullptr);
    for (int i = names ? names->first : 0; names && i <= names->last; ++i) {
        const char* name = GetStrSeq(names, i);
        std::string n = name;
        const size_t writer = n.find(".zr~new.");
        bool staging = IsStagingName(n);
        bool writing =
            writer != std::string::npos && IsBesideSaveName(name, n.substr(0, writer + 7).c_str());
        if (!staging && !writing) continue;
        std::string path = Join(folder, name);
        if (staging && IsDrawingFile(path.c_str())) continue;
        if (!IsStaleSaveFile(path.c_str())) continue;
        if (!RemoveFile(path.c_str())) zprintf("Couldn't remove %s\n", path.c_str());
    }
    if (names) DeleteStrSeq(names);
}

struct Listed {
    std::string name;
    int64_t time;
    int32_t number;
};

void Status(const char* text)
{
    if (DrawingSlots().putStatusText) DrawingSlots().putStatusText(text);
}

// What the drawing file's writer would have shown in a box: autosave shows it on the status line
// instead, so that a failing copy does not stop the user every few minutes.
std::string gWriterMessage;
void KeepWriterMessage(const char*, const char* text, int32_t)
{
    if (gWriterMessage.empty() && text) gWriterMessage = text;
}

void ShowFailure(const char* path)
{
    if (gFailureShown) return;
    gFailureShown = 1;
    const char* format = GetRs(kPkg, "AutoSaveFailed");
    char text[1200];
    std::snprintf(text, sizeof text, format && *format ? format : "%s", path);
    if (!gWriterMessage.empty())
        std::snprintf(text + std::strlen(text), sizeof text - std::strlen(text), " %s",
                      gWriterMessage.c_str());
    Status(text);
}

void QuitCallback() { EndAutoSaveSession(); }

void RegisterQuit()
{
    if (gQuitRegistered) return;
    gQuitRegistered = true;
    PutQuitCallback(&QuitCallback);
}

int32_t AutoSavingQuery() { return gAutoSaving; }

void Arm()
{
    RemoveTimer(&AutoSaveTimer);
    PutTimer(&AutoSaveTimer, gMinutes * 60000);
}

}  // namespace

void SetAutoSaveHooks(const AutoSaveHooks& hooks)
{
    Take(gHooks.isAutoSavePending, hooks.isAutoSavePending);
    Take(gHooks.setAutoSavePending, hooks.setAutoSavePending);
    Take(gHooks.isDragging, hooks.isDragging);
    Take(gHooks.isRendering, hooks.isRendering);
    Take(gHooks.isUndoing, hooks.isUndoing);
    Take(gHooks.interruptPriceRecalc, hooks.interruptPriceRecalc);
    Take(gHooks.chooseFile, hooks.chooseFile);
    Take(gHooks.nameDrawing, hooks.nameDrawing);
    Take(gHooks.recalcPrice, hooks.recalcPrice);
}

void ResetAutoSaveHooks() { gHooks = {}; }
const AutoSaveHooks& GetAutoSaveHooks() { return gHooks; }

// ---- Names ----

char* GetAutoSaveDir(char* buffer, size_t size)
{
    if (HasPref("StdCommon", "DefaultAutoSavePath"))
        mSafeSPrintfN(buffer, size, "%s", GetPrefSTR("StdCommon", "DefaultAutoSavePath"));
    else
        mSafeSPrintfN(buffer, size, "%s/autosave", GetUserDataDir());
    return buffer;
}

char* MakeAutoSaveFileName(char* buffer, size_t size, const char* folder, const char* base,
                           int32_t number)
{
    const char* sep = folder && *folder ? "/" : "";
    if (!folder) folder = "";
    if (number == 0)
        mSafeSPrintfN(buffer, size, "%s%s%s.zr~", folder, sep, base);
    else
        mSafeSPrintfN(buffer, size, "%s%s%s.zr~%d", folder, sep, base, number);
    return buffer;
}

int32_t IsAutoSaveCopyName(const char* name, int32_t* number)
{
    if (number) *number = 0;
    if (!name) return 0;
    const char* tail = nullptr;
    for (const char* p = std::strstr(name, ".zr~"); p; p = std::strstr(p + 1, ".zr~")) tail = p;
    if (!tail || tail == name) return 0;
    const char* digits = tail + 4;
    size_t n = std::strlen(digits);
    // Nine digits at most: any copy number fits, and no value overflows.
    if (n > 9 || std::strspn(digits, "0123456789") != n) return 0;
    if (number && n) *number = std::atoi(digits);
    return 1;
}

// ---- Settings and state ----

void LoadAutoSavePrefs()
{
    SetRecentFilesAutoSavingQuery(&AutoSavingQuery);
    std::string mark = SessionMarkPath();
    int64_t markTime = GetFileSize(mark.c_str()) >= 0 ? GetFileMTime(mark.c_str()) : -1;
    gActive = GetPrefINT(kPkg, "AutoSaveActive") ? 1 : 0;
    gMinutes = HasPref(kPkg, "AutoSaveDuration")
                   ? ClampMinutes(GetPrefINT(kPkg, "AutoSaveDuration"))
                   : kDefaultMinutes;
    gRecoveryPending = 0;
    if (markTime >= 0) {
        strseq* list = GetAutoSaveList();
        char folder[kPathBufSize];
        GetAutoSaveDir(folder, sizeof folder);
        std::string newest =
            CountSeq(list) > 0 ? CopyPath(folder, GetStrSeq(list, list->first), 0) : std::string();
        int32_t readable = !newest.empty() && CanReadFile(newest.c_str());
        gRecoveryPending = ShouldOfferAutoSaveRecovery(1, markTime, readable,
                                                       readable ? GetFileMTime(newest.c_str()) : 0);
        RemoveSessionMark();
    }
    if (gActive) {
        Arm();
        WriteSessionMark();
        RegisterQuit();
    }
}

void StartAutoSave(int32_t minutes)
{
    if (gActive) return;
    SetRecentFilesAutoSavingQuery(&AutoSavingQuery);
    gMinutes = ClampMinutes(minutes);
    Arm();
    gActive = 1;
    PutPrefINT(kPkg, "AutoSaveActive", 1);
    PutPrefINT(kPkg, "AutoSaveDuration", gMinutes);
    SavePrefs();
    WriteSessionMark();
    RegisterQuit();
}

void StopAutoSave()
{
    RemoveTimer(&AutoSaveTimer);
    gActive = 0;
    FreeAutoSaveList();
    RemoveSessionMark();
    PutPrefINT(kPkg, "AutoSaveActive", 0);
    SavePrefs();
}

int32_t IsAutoSaveActive() { return gActive; }
int32_t GetAutoSaveMinutes() { return gMinutes; }
int32_t IsAutoSaving() { return gAutoSaving; }

int32_t HasAutoSaveFile()
{
    if (!gActive) return 0;
    strseq* list = GetAutoSaveList();
    if (CountSeq(list) == 0) return 0;
    char folder[kPathBufSize];
    GetAutoSaveDir(folder, sizeof folder);
    return CanReadFile(CopyPath(folder, GetStrSeq(list, list->first), 0).c_str()) ? 1 : 0;
}

void FreeAutoSaveList()
{
    if (gList) DeleteStrSeq(gList);
    gList = nullptr;
}

// ---- Renumbering ----

strseq* GetAutoSaveList()
{
    if (!gList) RotateAutoSaveFiles();
    return gList;
}

void RotateAutoSaveFiles()
{
    FreeAutoSaveList();
    gList = NewStrSeq(10);
    char folder[kPathBufSize];
    GetAutoSaveDir(folder, sizeof folder);
    if (IsDirectory(folder) != 1) return;
    const char* keep = GetEnvValue("ZR_DONT_REMOVE_OLD_AUTOSAVE");
    bool moveOld = keep && std::strcmp(keep, "TRUE") == 0;
    std::string tmp = Join(folder, "tmp"), old = Join(folder, "old");
    if (!MakeDirs(tmp.c_str()) || (moveOld && !MakeDirs(old.c_str()))) return;
    BringBackStranded(folder, tmp);
    RemoveStaleStaging(folder);

    strseq* names = ListDirLower(folder, "", nullptr);
    std::vector<Listed> listed;
    for (int i = names ? names->first : 0; names && i <= names->last; ++i) {
        const char* name = GetStrSeq(names, i);
        int32_t number = 0;
        if (IsOwnCopy(folder, name, &number))
            listed.push_back({name, GetFileMTime(Join(folder, name).c_str()), number});
    }
    if (names) DeleteStrSeq(names);
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        if (a.time != b.time) return a.time > b.time;
        if (a.number != b.number) return a.number < b.number;
        return CompareLangOrder(a.name.c_str(), b.name.c_str()) < 0;
    });

    for (const Listed& f : listed)
        Move(Join(folder, f.name.c_str()), Join(tmp.c_str(), f.name.c_str()));
    int32_t maxFiles = MaxFiles();
    for (size_t i = 0; i < listed.size(); ++i) {
        const std::string& name = listed[i].name;
        std::string from = Join(tmp.c_str(), name.c_str());
        std::string base = BaseOf(name.c_str());
        if (static_cast<int64_t>(i) < maxFiles) {
            AppendStrSeq(gList, base.c_str());
            Move(from, CopyPath(folder, base.c_str(), static_cast<int32_t>(i)));
        } else if (!moveOld) {
            if (!RemoveFile(from.c_str())) zprintf("Couldn'n remove %s\n", from.c_str());
        } else {
            Move(from, Join(old.c_str(), name.c_str()));
        }
    }
    if (!RemoveDir(tmp.c_str())) zprintf("Can't remove tmp dir %s\n", tmp.c_str());
}

// ---- Writing ----

namespace {

// A drawing file's name without folder and extension.
std::string DrawingBase(const char* file)
{
    if (!file || !*file) return "";
    char head[kPathBufSize], base[kPathBufSize];
    ModifyFileName(head, file, "r");
    ModifyFileName(base, head, "t");
    return base;
}

// The full path of the current drawing when the copy named base is written for it, else "".
std::string DrawingPathFor(const char* base)
{
    const char* file = GetCurFileName();
    if (!file || !*file || DrawingBase(file) != base) return "";
    const bool absolute = file[0] == '\\' || file[0] == '/' || (file[0] && file[1] == ':');
    const char* folder = GetPrefSTR(kPkg, "curpath");
    if (absolute || !folder || !*folder) return absolute ? file : "";
    return std::string(folder) + "\\" + file;
}

}  // namespace

int32_t WriteAutoSave(const char* base)
{
    if (gHooks.interruptPriceRecalc) gHooks.interruptPriceRecalc();
    char folder[kPathBufSize];
    GetAutoSaveDir(folder, sizeof folder);
    strseq* list = GetAutoSaveList();

    // The new copy is made whole first, under a name no renumbering takes for a copy; until then
    // the older copies stay as they are.
    std::string staging = CopyPath(folder, base, 0) + "new";
    gWriterMessage.clear();
    FileMessageFn sink = GetFileMessageSink();
    SetFileMessageSink(&KeepWriterMessage);
    gAutoSaving = 1;
    int32_t written = SaveDrawing(staging.c_str(), 0, 0, 0, 0, nullptr);
    gAutoSaving = 0;
    SetFileMessageSink(sink);
    if (!written) {
        RemoveFile(staging.c_str());
        return 0;
    }
    // The drawing's name is kept before the copy takes its place: a run killed right after the
    // rename must still give the recovered copy its name back.
    PutPrefSTR(kPkg, "AutoSaveCurrentFile", base);
    PutPrefSTR(kPkg, "AutoSaveCurrentPath", DrawingPathFor(base).c_str());
    SavePrefs();

    int32_t n = CountSeq(list);
    int32_t maxFiles = MaxFiles();
    int32_t dropped = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        const char* name = GetStrSeq(list, list->first + i);
        std::string from = CopyPath(folder, name, i);
        if (i + 1 < maxFiles) {
            Move(from, CopyPath(folder, name, i + 1));
        } else {
            RemoveFile(from.c_str());
            dropped++;
        }
    }
    for (; dropped > 0; --dropped) RemoveLastStrSeq(list);
    std::string target = CopyPath(folder, base, 0);
    if (!ZrReplaceFile(staging.c_str(), target.c_str())) {
        zprintf("Couldn't rename %s to %s\n", staging.c_str(), target.c_str());
        RemoveFile(staging.c_str());
        // The copies moved up and number 0 is free: the next use numbers the folder afresh.
        FreeAutoSaveList();
        return 0;
    }
    InsertStrSeq(list, list->first, base);
    return 1;
}

int32_t DoAutoSave()
{
    char folder[kPathBufSize];
    GetAutoSaveDir(folder, sizeof folder);
    if (!MakeDirs(folder)) {
        ZR_ERROR("ERROR", "Can't create directory %s", folder);
        StopAutoSave();
        return 0;
    }
    std::string base = DrawingBase(GetCurFileName());
    return WriteAutoSave(base.empty() ? "autosave" : base.c_str());
}

int32_t AutoSaveTimer()
{
    if (gHooks.isDragging && gHooks.isDragging()) return 4000;
    if (gHooks.isRendering && gHooks.isRendering()) return 10000;
    // The load's progress window lets timers run; a copy of a half-read drawing is worth nothing.
    if (IsLoadingDrawing()) return 4000;
    bool undoing = (gHooks.isUndoing && gHooks.isUndoing()) ||
                   (ModelHooks().isUndoing && ModelHooks().isUndoing());
    if (gActive && Pending() && !IsAutoTestRunning() && !undoing) {
        ZrPushCursor(ZR_CURSOR_WAIT);
        if (DoAutoSave()) {
            // The flag goes only with a copy written: a failed one is tried again next time.
            if (gHooks.setAutoSavePending) gHooks.setAutoSavePending(0);
            gFailureShown = 0;
        } else if (gActive) {
            char folder[kPathBufSize];
            ShowFailure(GetAutoSaveDir(folder, sizeof folder));
        }
        ZrPopCursor();
    }
    return gMinutes * 60000;
}

// ---- Opening a copy ----

namespace {

bool LoadCopy(const char* path, int32_t remember)
{
    if (DrawingSlots().newDrawing) DrawingSlots().newDrawing();
    int32_t r = LoadDrawingFile(path, remember);
    bool failed = r >= kLoadNotDrawing && r <= kLoadUnreadable;
    if (!failed && r != kLoadOk) failed = true;
    if (!failed && IsLoadAbortedByUser()) {
        if (DrawingSlots().newDrawing) DrawingSlots().newDrawing();
        failed = true;
    }
    if (!failed) {
        ReportLoadResult();
        if (GetLoadedObjCount() < 0) failed = true;
    }
    if (!failed && DrawingSlots().flushUpdates) DrawingSlots().flushUpdates();
    return !failed;
}

int32_t ChooseWithDialog(char* path, int32_t* filterIndex, const char* initialFolder)
{
    strpseq* filters = NewStrPSeq(2);
    char backup[200];
    const char* format = GetRs(kPkg, "AutoSaveFilter");
    std::snprintf(backup, sizeof backup, format && *format ? format : "%s backup (*.zr~*)",
                  GetRs(kPkg, "ProgramName"));
    AppendStrPSeq(filters, backup, const_cast<char*>("*.zr~*"));
    int index = *filterIndex;
    char* chosen = ZrChooseOpenFile(path, nullptr, filters, &index, initialFolder, nullptr);
    DeleteStrPSeq(filters);
    *filterIndex = index;
    return chosen ? 1 : 0;
}

}  // namespace

void OpenAutoSaveFile()
{
    strseq* list = GetAutoSaveList();
    if (CountSeq(list) == 0) return;
    char folder[kPathBufSize];
    GetAutoSaveDir(folder, sizeof folder);
    char name[kPathBufSize];
    MakeAutoSaveFileName(name, sizeof name, nullptr, GetStrSeq(list, list->first), 0);
    char path[kPathBufSize];
    mSafeSPrintf(path, "%s\\%s", MakeAbsolutePath(folder), name);
    int32_t index = GetPrefINT(kPkg, "WinDlgAutoSaveOpenFilterInx");
    char initial[kPathBufSize];
    ModifyFileName(initial, GetCurPath(), "h");
    int32_t chosen = gHooks.chooseFile ? gHooks.chooseFile(path, &index, initial)
                                       : ChooseWithDialog(path, &index, initial);
    if (!chosen) return;
    PutPrefINT(kPkg, "WinDlgAutoSaveOpenFilterInx", index);
    SavePrefs();
    ZrPushCursor(ZR_CURSOR_WAIT);
    bool ok = LoadCopy(path, 1);
    ZrPopCursor();
    if (!ok)
        ZrDoNoticeRs(kPkg, nullptr, "CannotLoadFile", kNoticeIconWarning, 1, "Continue", nullptr,
                     nullptr);
}

// ---- Recovery ----

int32_t ShouldOfferAutoSaveRecovery(int32_t markFound, int64_t markTime, int32_t copyReadable,
                                    int64_t copyTime)
{
    return markFound && copyReadable && copyTime >= markTime ? 1 : 0;
}

int32_t IsAutoSaveRecoveryPending() { return gRecoveryPending; }

int32_t RecoverAutoSaveCopy()
{
    gRecoveryPending = 0;
    strseq* list = GetAutoSaveList();
    if (CountSeq(list) == 0) return 0;
    char folder[kPathBufSize];
    GetAutoSaveDir(folder, sizeof folder);
    const std::string base = GetStrSeq(list, list->first);
    std::string path = CopyPath(folder, base.c_str(), 0);
    ZrPushCursor(ZR_CURSOR_WAIT);
    // A copy offered by itself is no file the user chose: it stays out of the recent files.
    bool ok = LoadCopy(path.c_str(), 0);
    ZrPopCursor();
    if (!ok) return 0;
    // The copy of a named drawing takes that name again; it differs from the file, so it counts
    // as changed.
    const std::string named = GetPrefSTR(kPkg, "AutoSaveCurrentPath");
    if (!named.empty() && DrawingBase(named.c_str()) == base && gHooks.nameDrawing)
        gHooks.nameDrawing(named.c_str());
    if (DrawingSlots().setDrawingModified) DrawingSlots().setDrawingModified(1);
    if (gHooks.recalcPrice) gHooks.recalcPrice();
    return 1;
}

int32_t OfferAutoSaveRecovery()
{
    if (!gRecoveryPending) return 0;
    const char* answer = ZrDoNoticeRs(kPkg, nullptr, "AutoSaveRecover", kNoticeIconQuestion, 1,
                                      "Yes", "No", nullptr);
    if (!answer || std::strcmp(answer, "Yes") != 0) {
        gRecoveryPending = 0;
        return 0;
    }
    if (RecoverAutoSaveCopy()) return 1;
    ZrDoNoticeRs(kPkg, nullptr, "CannotLoadFile", kNoticeIconWarning, 1, "Continue", nullptr,
                 nullptr);
    return 0;
}

void EndAutoSaveSession()
{
    RemoveSessionMark();
    FreeAutoSaveList();
}

void FreeAutoSave()
{
    RemoveTimer(&AutoSaveTimer);
    FreeAutoSaveList();
    gActive = 0;
    gMinutes = kDefaultMinutes;
    gAutoSaving = 0;
    gRecoveryPending = 0;
    gFailureShown = 0;
    gHooks = {};
    SetRecentFilesAutoSavingQuery(nullptr);
}
