#include "kernel/core/ui/filecmd.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/archive.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/mail.h"
#include "kernel/core/progend.h"
#include "kernel/core/ref.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/filefilter.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/core/ui/filecmd");

namespace {

constexpr int kPathBuf = 260;

char* gFileName = nullptr;
int32_t gUntitled = 1;
int32_t gOpenedFromFile = 0;
std::string gLastArchive;
int32_t gSaveNesting = 0;
QuitFn gQuit = nullptr;
SendMailFn gMailer = nullptr;
FileCommandLocations gLocations {};

const char* MainPkg()
{
    const char* name = GetMainPkgName();
    return name && *name ? name : nullptr;
}

const char* Ask(const char* key)
{
    return DoNoticeRs("ZR", key, kNoticeIconQuestion, 1, "Save", "DontSave", "Cancel");
}

bool Is(const char* answer, const char* key) { return answer && std::strcmp(answer, key) == 0; }

void Quit()
{
    if (gQuit) {
        gQuit();
        return;
    }
    QuitProgram(0);
}

const char* CurPath()
{
    const char* last = GetPrefSTR("ZR", "curpath");
    const char* path = gLocations.folder ? gLocations.folder("ZR", "curpath", last) : last;
    // The dialog is given a folder it can open: the variable itself would leave it in the
    // program's own folder.
    return path && *path ? path : ExpandFullPath("$ZR_SF_PERSONAL");
}

// The folder part of a path, without the separator ("" without one).
std::string FolderOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    if (back && (!slash || back > slash)) slash = back;
    return slash ? std::string(path, slash - path) : std::string();
}

const char* BaseOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    if (back && (!slash || back > slash)) slash = back;
    return slash ? slash + 1 : path;
}

void PutPathPrefs(const std::string& folder, const char* name)
{
    PutPrefSTR("ZR", "curpath", folder.c_str());
    if (name) PutPrefSTR("ZR", "curfilename", name);
    SavePrefs();
}

void SaveWithQuestionAnswer()
{
    if (gOpenedFromFile)
        SaveCmd();
    else
        SaveAsCmd();
}

void SetMarker(const char* name, intptr_t value) { PutDrawingData(name, value); }
bool Marker(const char* name) { return GetDrawingData(name) != 0; }

struct WaitCursor {
    int pushed;
    WaitCursor() : pushed(ZrPushCursor(ZR_CURSOR_WAIT)) { }
    ~WaitCursor()
    {
        if (pushed) ZrPopCursor();
    }
};

char* FileChooser(PkgObject*, char* name, const strpseq* filters, int* index, const char* folder)
{
    return ChooseFileWithPreview(name, filters, index, folder);
}

intptr_t PreviewPicture(PkgObject*, const char* path, void* root)
{
    return DefaultPreviewImage(path, static_cast<Snapper*>(root));
}

int32_t MailWithMapi(const char* attachment)
{
    MailMessageHandle mail;
    if (!CreateMailMessage(&mail)) return 0;
    if (!IsMailAvailable(&mail)) {
        DoNoticeRs("ZR", "SendToFailed", kNoticeIconInfo, 1, "Ok", nullptr, nullptr);
        return 0;
    }
    AddMailAttachment(&mail, attachment, nullptr);
    int result;
    {
        WaitCursor wait;
        result = SendMail(&mail, 1);
    }
    // The user's own cancel needs no word; any other refusal would leave the user waiting.
    if (result != kMapiOk && result != kMapiCancelled)
        DoNoticeRs("ZR", "SendToMailFailed", kNoticeIconInfo, 1, "Ok", nullptr, nullptr);
    return result == kMapiOk ? 1 : 0;
}

// The open drawing written aside while another one loads, so that a load that gives nothing
// puts it back: its objects and view, its name, whether it came from a file and whether it has
// unsaved changes. Its undo history does not come back.
class KeptDrawing {
public:
    KeptDrawing()
        : name_(gFileName ? gFileName : ""),
          untitled_(gUntitled),
          opened_(gOpenedFromFile),
          changed_(GetChangeCount() != 0)
    {
        if (!HasLiveDrawingObjects()) return;
        char buffer[kPathBuf] = "";
        if (ZrTempFileName(buffer) && SaveDrawingCopy(buffer)) copy_ = buffer;
    }
    ~KeptDrawing()
    {
        if (!copy_.empty()) RemoveFile(copy_.c_str());
    }
    KeptDrawing(const KeptDrawing&) = delete;
    KeptDrawing& operator=(const KeptDrawing&) = delete;

    void Restore()
    {
        NewDrawing();
        if (!copy_.empty()) LoadDrawingFile(copy_.c_str(), 0);
        gUntitled = untitled_;
        gOpenedFromFile = opened_;
        SetCurrentFileName(name_.empty() ? nullptr : name_.c_str());
        SetDrawingModified(changed_ ? 1 : 0);
        ClearUndoHistory();
        FlushUpdates();
    }

private:
    std::string copy_;
    std::string name_;
    int32_t untitled_;
    int32_t opened_;
    bool changed_;
};

}  // namespace

// ---- Command entries ----

void OpenCmd() { OpenPkgFile(MainPkg()); }
void SaveCmd() { SavePkgFile(MainPkg()); }
void SaveAsCmd() { SavePkgFileAs(MainPkg()); }
void CreateArchiveCmd() { CreatePkgArchive(MainPkg()); }
int32_t UnpackArchive(char* folder) { return UnpackPkgArchive(MainPkg(), folder) ? 1 : 0; }
void NewCmd() { NewPkgFile(MainPkg()); }
void PrintCmd() { RunPkgPrintDialog(MainPkg()); }
int32_t HasPrintDialog() { return MainPkg() && HasPkgOwnSlot(MainPkg(), kSlotPrintDialog) ? 1 : 0; }

// ---- Open ----

intptr_t DefaultOpen(PkgObject*)
{
    strpseq* filters = AddDrawingFilters(NewStrPSeq(4), 1);
    int index = GetPrefINT("ZR", "WinDlgOpenFilterInx");
    char name[kPathBuf] = "";
    char* chosen = ChooseFileWithPreview(name, filters, &index, CurPath());
    DeleteStrPSeq(filters);
    if (!chosen || !*chosen) return 0;
    PutPrefINT("ZR", "WinDlgOpenFilterInx", index);
    SavePrefs();
    WaitCursor wait;
    OpenDrawingPath(name);
    return 1;
}

int32_t OpenDrawingPath(const char* path)
{
    std::string file = path ? path : "";
    // A file that cannot be opened is refused with its reason before anything else: the open
    // drawing stays as it is, and no question about saving it comes first.
    if (!CheckDrawingToOpen(file.c_str())) return 1;
    if (IsDrawingUnsaved()) {
        const char* answer = Ask("DoYouWantToSaveBeforeOpen");
        if (!answer || Is(answer, "Cancel")) return 0;
        if (Is(answer, "Save")) {
            SaveWithQuestionAnswer();
            return OpenDrawingPath(file.c_str());
        }
    }
    KeptDrawing kept;
    NewDrawing();
    if (!OpenDrawingCommand(file.c_str())) {
        kept.Restore();
        return 1;
    }
    std::string absolute = MakeAbsolutePath(file.c_str());
    if (!HadLoadProblem()) {
        // The drawing is the file's: Save writes back to it.
        gUntitled = 0;
        gOpenedFromFile = 1;
        SetFileNameFromPath(absolute.c_str());
    } else {
        // Part of a damaged file differs from it: it keeps no name, so that Save asks where and
        // offers the file's own name, and it counts as changed.
        gUntitled = 1;
        PutPathPrefs(FolderOf(absolute.c_str()), BaseOf(absolute.c_str()));
        SetDrawingModified(1);
    }
    FlushUpdates();
    return 1;
}

void SetFileNameFromPath(const char* path)
{
    std::string absolute = MakeAbsolutePath(path);
    std::string folder = FolderOf(absolute.c_str());
    const char* base = BaseOf(absolute.c_str());
    PutPathPrefs(folder, base);
    char joined[kPathBuf];
    mSafeSPrintf(joined, "%s/%s", folder.c_str(), base);
    SetCurrentFileName(MakeAbsolutePath(joined));
}

// A recovered autosave copy is that file's drawing, changed: Save writes back to it.
void NameRecoveredDrawing(const char* path)
{
    if (!path || !*path) return;
    gUntitled = 0;
    gOpenedFromFile = 1;
    SetFileNameFromPath(path);
}

// ---- Save ----

intptr_t DefaultSave(PkgObject*)
{
    if (gSaveNesting > 0) return 0;
    gSaveNesting++;
    if (gUntitled) {
        SaveAsCmd();
    } else {
        char path[kPathBuf];
        mSafeSPrintf(path, "%s/%s", GetPrefSTR("ZR", "curpath"), GetPrefSTR("ZR", "curfilename"));
        WaitCursor wait;
        SaveDrawingPath(path, 1, 1, 0);
    }
    gSaveNesting--;
    return 1;
}

intptr_t DefaultSaveAs(PkgObject*)
{
    char name[kPathBuf];
    mSafeStrCpy(name, GetPrefSTR("ZR", "curfilename"));
    strpseq* filters = AddDrawingFilters(NewStrPSeq(4), 0);
    int index = GetPrefINT("ZR", "WinDlgSaveFilterInx");
    char* chosen = ChooseFileOfKindToWrite(name, nullptr, filters, &index, "zr", CurPath());
    DeleteStrPSeq(filters);
    if (!chosen || !*chosen) return 0;
    PutPrefINT("ZR", "WinDlgSaveFilterInx", index);
    SavePrefs();
    bool creatingNew = Marker("creatingnew");
    std::string path = name;
    {
        WaitCursor wait;
        SaveDrawingPath(path.c_str(), 1, 1, 0);
    }
    // A save that failed keeps the drawing's name as it was.
    if (!creatingNew && !HadSaveProblem()) {
        gUntitled = 0;
        SetFileNameFromPath(path.c_str());
    }
    return 1;
}

void SaveDrawingPath(const char* path, int32_t backup, int32_t compress, int32_t quiet)
{
    std::string file = path;
    SaveDrawingCommand(file.c_str(), backup, compress, 0, quiet ? 0 : 1);
    if (HadSaveProblem()) return;
    SetCurrentFileName(MakeAbsolutePath(file.c_str()));
    if (Marker("quiting")) QuitCmd();
    if (Marker("creatingnew")) {
        DefaultNew(nullptr);
        SetMarker("creatingnew", 0);
    }
}

// ---- New ----

intptr_t DefaultNew(PkgObject*)
{
    if (IsDrawingUnsaved()) {
        const char* answer = Ask("DoYouWantToSaveBeforeNew");
        if (!answer || Is(answer, "Cancel")) return 0;
        if (Is(answer, "Save")) {
            SetMarker("creatingnew", 1);
            SaveAsCmd();
            return 1;
        }
    }
    NewDrawing();
    if (gLocations.resetUsed) gLocations.resetUsed();
    RemovePref("ZR", "curfilename");
    SavePrefs();
    return 1;
}

void NewDrawing() { ClearDrawing(); }

void ClearDrawing()
{
    WaitCursor wait;
    // A new drawing has agreed to read nothing from other computers.
    ResetNamedFileConsent();
    if (CanvasWindow* w = GetCurWindow()) ClearWindow(w);
    FreeLoadedRefTabs();
    ResetDrawingState();
    PutStatusText(GetRs("ZR", "NewWorkArea"));
    SetDrawingModified(0);
    if (GetCurView()) {
        SetDrawingScale(50);
        PanView(GetCurView(), PointValue {0, 0}, 0);
    }
    gUntitled = 1;
    NewPkgsDrawing();
    // The open dialogs showed the drawing that went (the programming window stays).
    ZrHideFloatingPopups();
    ClearUndoHistory();
}

void ResetDrawingState()
{
    SetCurrentFileName(nullptr);
    SetDrawingPrice(0, 1);
    ShowPriceStatus(0, 1);
    ResetPkgs();
    FreeExternalFileRegistry();
}

// ---- Archives ----

intptr_t DefaultCreateArchive(PkgObject*)
{
    const char* current = GetPrefSTR("ZR", "curfilename");
    if (!*current || GetChangeCount() != 0) {
        DoNoticeRs("ZR", "MustSaveBeforeCreatingArchive", kNoticeIconInfo, 1, "OK", nullptr,
                   nullptr);
        return 0;
    }
    std::string stem = current;
    size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.erase(dot);
    char name[kPathBuf];
    mSafeSPrintf(name, "%s.zrz", stem.c_str());
    strpseq* filters = AddArchiveFilter(NewStrPSeq(2));
    int index = 0;
    char* chosen = ChooseFileOfKindToWrite(name, nullptr, filters, &index, "zrz", CurPath());
    DeleteStrPSeq(filters);
    if (!chosen || !*chosen) return 0;
    std::string path = name;
    WaitCursor wait;
    SaveDrawingCommand(path.c_str(), 1, 1, 1, 0);
    if (!HadSaveProblem()) gLastArchive = MakeAbsolutePath(path.c_str());
    return 1;
}

intptr_t DefaultUnpackFolder(PkgObject*, char* folder)
{
    char chosen[kPathBuf] = "";
    if (!ChooseFolderDialog(chosen, nullptr, GetRs("ZR", "TitleChooseArchiveUnpackFolder"), folder))
        return 0;
    mSafeStrCpyN(folder, kPathBuf, chosen);
    return 1;
}

const char* GetLastArchivePath() { return gLastArchive.c_str(); }

// ---- Send To and Quit ----

void SendToCmd()
{
    if (IsDrawingUnsaved()) return;
    const char* current = GetPrefSTR("ZR", "curfilename");
    if (!*current) {
        DoNoticeRs("ZR", "SendToFailed", kNoticeIconInfo, 1, "Ok", nullptr, nullptr);
        return;
    }
    std::string attachment = std::string(GetPrefSTR("ZR", "curpath")) + "\\" + current;
    if (HasExternalFiles()) {
        const char* answer =
            DoNoticeRs("ZR", "SendToCreateArchive", kNoticeIconQuestion, 1, "Yes", "No", nullptr);
        if (Is(answer, "Yes")) {
            CreateArchiveCmd();
            if (!gLastArchive.empty()) attachment = gLastArchive;
        }
    }
    if (gMailer)
        gMailer(attachment.c_str());
    else
        MailWithMapi(attachment.c_str());
}

void QuitCmd()
{
    if (IsDrawingUnsaved()) {
        const char* answer = Ask("DoYouWantToSaveBeforeQuit");
        if (!answer || Is(answer, "Cancel")) return;
        if (Is(answer, "Save")) {
            SetMarker("quiting", 1);
            SaveWithQuestionAnswer();
            return;
        }
    }
    SetMarker("quiting", 0);
    Quit();
}

// ---- Name and title ----

void SetCurrentFileName(const char* path)
{
    char* copy = path && *path ? strdup(path) : nullptr;
    std::free(gFileName);
    gFileName = copy;
    UpdateMainWindowTitle();
}

const char* GetCurrentFileName() { return gFileName; }

void UpdateMainWindowTitle()
{
    char title[500] = "";
    if (const char* pkg = MainPkg()) GetPkgTitle(pkg, title);
    std::string text = title;
    if (gFileName) {
        char path[kPathBuf];
        mSafeStrCpy(path, gFileName);
        std::string prefix = text + " - ";
        text = prefix + ZrFitPathInTitle(prefix.c_str(), path, sizeof path);
    }
    ZrWidget window = ZrGetWidget("ZR", "Main", "Window");
    if (window) ZrSetWindowTitle(window, text.c_str());
}

const char* GetProgramTitle()
{
    static char title[500];
    const char* pkg = MainPkg();
    if (!pkg || !GetPkg(pkg)) return "Ostravend";
    title[0] = '\0';
    GetPkgTitle(pkg, title);
    return title;
}

int32_t IsDrawingUnsaved() { return HasLiveDrawingObjects() && GetChangeCount() != 0 ? 1 : 0; }
int32_t IsDrawingUntitled() { return gUntitled; }
int32_t IsOpenedFromFile() { return gOpenedFromFile; }

void OfferPkgLanguages() { SetPkgLanguages(MainPkg()); }

void SelectPkgGroup(const char* group, const char* pkgName)
{
    pseq* entries = group ? GetConfigGroupEntries(group) : nullptr;
    for (int i = entries ? entries->first : 0; entries && i <= entries->last; i++) {
        auto* entry = static_cast<ConfigGroupEntry*>(GetPSeq(entries, i));
        if (entry->kind == kConfigPackageEntry && !IsPkgLoaded(entry->name)) InitPkg(entry->name);
    }
    if (pkgName) BuildPkgToolbox(pkgName);
    UpdateMainWindowTitle();
    OfferPkgLanguages();
}

// ---- Slots ----

void InstallFileCommandDefaults()
{
    // The package base class's File slots run these; its title slot is its own.
    KernelPkgCommands commands {};
    commands.open = [] { return DefaultOpen(nullptr); };
    commands.save = [] { return DefaultSave(nullptr); };
    commands.saveAs = [] { return DefaultSaveAs(nullptr); };
    commands.newDrawing = [] { return DefaultNew(nullptr); };
    commands.createArchive = [] { return DefaultCreateArchive(nullptr); };
    commands.chooseUnpackFolder = [](char* folder) { return DefaultUnpackFolder(nullptr, folder); };
    commands.setPackageStatusText = SetPackageStatusText;
    SetKernelPkgCommands(commands);
    PkgClass* basic = GetBasicPkgClass();
    if (!basic) {
        InitBasicPkgClass();
        basic = GetBasicPkgClass();
    }
    SetPkgSlot(basic, kSlotFileChooser, &FileChooser);
    SetPkgSlot(basic, kSlotPreviewPicture, &PreviewPicture);
}

void SetQuitFunction(QuitFn quit) { gQuit = quit; }
void SetSendToMailer(SendMailFn send) { gMailer = send; }

void SetFileCommandLocations(const FileCommandLocations& locations) { gLocations = locations; }

void FreeFileCommandState()
{
    std::free(gFileName);
    gFileName = nullptr;
    gUntitled = 1;
    gOpenedFromFile = 0;
    gLastArchive.clear();
    gSaveNesting = 0;
}
