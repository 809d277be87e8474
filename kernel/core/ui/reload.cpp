// The user-interface rebuild, its popup registry and the dialog entry points.
#include "kernel/core/ui/reload.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/reloading.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/core/input/update.h"
#include "kernel/core/itemkeep.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"

ZR_SOURCE_NAME("kernel/ui/reload");

namespace {

// An entry with its own copies of the names.
struct PopupRecord {
    std::string package, popup, widget;
    ReloadPopupEntry entry;
    bool wasOpen = false;  // shown when the rebuild began
};

struct Registry {
    std::vector<std::unique_ptr<PopupRecord>> records;  // in the order of registration
    std::unordered_map<std::string, PopupRecord*> byKey;
};

Registry* gRegistry;
int32_t gDepth;

void FlushUpdatesStep() { FlushUpdates(); }

// The steps of the drawing window's own modules; the others are registered by their modules,
// some by static initialisers: the table is filled at compile time, before any of those runs.
constexpr ReloadUISteps DrawingWindowSteps()
{
    ReloadUISteps steps {};
    steps.rebindDrawingViews = RebindDrawingWidgets;
    steps.flushStatusLine = FlushStatusLine;
    steps.updateViewRefLayers = UpdateViewRefLayers;
    steps.flushUpdates = FlushUpdatesStep;
    return steps;
}

constinit ReloadUISteps gSteps = DrawingWindowSteps();

std::string ReloadKey(const char* package, const char* popup, const char* widget)
{
    std::string key = std::string(package) + popup + widget;
    if (key.size() > kReloadKeyMax) key.resize(kReloadKeyMax);
    return key;
}

// A rebuild cut short by an unwind must not leave the depth raised: the program could never
// quit again.
class ReloadDepthGuard {
public:
    ReloadDepthGuard() { ++gDepth; }
    ~ReloadDepthGuard()
    {
        if (!ended_) EndReload();
    }
    void End()
    {
        ended_ = true;
        EndReload();
    }

private:
    bool ended_ = false;
};

void RunStep(void (*step)())
{
    if (step) step();
}

void SavePopupPlaces()
{
    if (!gRegistry) return;
    for (auto& record : gRegistry->records) {
        ZrWidget w =
            ZrGetWidget(record->package.c_str(), record->popup.c_str(), record->widget.c_str());
        record->wasOpen = w && ZrIsWidgetVisible(w);
        if (w) record->entry.savedPlace = ZrGetWidgetRect(w);
    }
}

void ReplaceMainWindow()
{
    ZrWidget main = ZrGetWidget("ZR", "Main", "Window");
    if (!main) return;
    RectValue place = ZrGetWidgetRect(main);
    ZrRemoveWidget("ZR", "Main", "Window");
    // Timers put while no main window stands (by the new window's build, by the popups reopened
    // next) wait for the new window instead of arming the destroyed one.
    SetTimerWindow(nullptr);
    ZrDestroyWindow(main);
    ZrPumpMessages(nullptr);
    if (gSteps.rebuildMainWindow) gSteps.rebuildMainWindow(place);
    if (ZrWidget rebuilt = ZrGetWidget("ZR", "Main", "Window")) SetTimerWindow(rebuilt);
}

void ReopenPopups()
{
    if (!gRegistry) return;
    // A reopen registers again (and may register others): walk only what was there.
    size_t count = gRegistry->records.size();
    for (size_t i = 0; i < count; ++i) {
        PopupRecord* record = gRegistry->records[i].get();
        const char* package = record->package.c_str();
        const char* popup = record->popup.c_str();
        const char* widget = record->widget.c_str();
        // A popup that outlived the main window goes, or it would stand beside its new copy (or,
        // when hidden, be shown again later in the old language).
        if (ZrWidget old = ZrGetWidget(package, popup, widget)) {
            ZrRemoveWidget(package, popup, widget);
            ZrDestroyWindow(old);
        }
        // Popups owned by the main window went with it; what was open comes back all the same.
        if (!record->wasOpen) continue;
        record->wasOpen = false;
        const RectValue& at = record->entry.savedPlace;
        if (record->entry.reopen) record->entry.reopen(at.x, at.y, at.width, at.height);
    }
}

const PlatformDialogs kPlatformDialogs = {ZrChooseOpenFile, ZrChooseSaveFile, ZrChooseFolder,
                                          ZrChooseColor};
const PlatformDialogs* gDialogs = &kPlatformDialogs;

ZrWidget OwnerOrMain(ZrWidget owner) { return owner ? owner : ZrGetMainWindow(); }

}  // namespace

void PutReloadPopup(const char* package, const char* popup, const char* widget,
                    ReloadPopupFn reopen)
{
    if (!package || !popup || !widget) {
        ZR_NIL_PTR("PutReloadPopup");
        return;
    }
    if (!gRegistry) {
        gRegistry = new Registry;
        gRegistry->byKey.reserve(20);
    }
    std::string key = ReloadKey(package, popup, widget);
    if (gRegistry->byKey.count(key)) return;
    auto record = std::make_unique<PopupRecord>();
    record->package = package;
    record->popup = popup;
    record->widget = widget;
    record->entry = {record->package.data(), record->popup.data(), record->widget.data(), reopen,
                     RectValue {0, 0, 0, 0}};
    gRegistry->byKey.emplace(key, record.get());
    gRegistry->records.push_back(std::move(record));
}

const ReloadPopupEntry* GetReloadPopup(const char* package, const char* popup, const char* widget)
{
    if (!gRegistry || !package || !popup || !widget) return nullptr;
    auto it = gRegistry->byKey.find(ReloadKey(package, popup, widget));
    return it == gRegistry->byKey.end() ? nullptr : &it->second->entry;
}

int32_t CountReloadPopups() { return gRegistry ? int32_t(gRegistry->records.size()) : 0; }

void FreeReloadPopups()
{
    delete gRegistry;
    gRegistry = nullptr;
}

int32_t IsReloadingUI() { return gDepth; }

void EndReload()
{
    // Classes and texts were made again: every object is asked for its items anew.
    ForgetKeptItems();
    if (gDepth <= 0) ZR_ERROR("ERROR", "ResetReloading failed");
    --gDepth;
    if (gDepth < 0) gDepth = 0;
}

void ShowReopenedPopup(ZrWidget window, double x, double y)
{
    if (!window) return;
    ZrSetWidgetPos(window, x, y);
    ZrPopupShow(window);
    // A dialog that sizes itself to its content as it shows also places itself anew: it goes back
    // where it stood.
    ZrSetWidgetPos(window, x, y);
}

void SetReloadUISteps(const ReloadUISteps& steps)
{
    auto take = [](auto& slot, auto fn) {
        if (fn) slot = fn;
    };
    take(gSteps.rebuildMainWindow, steps.rebuildMainWindow);
    take(gSteps.fillCompanyMenu, steps.fillCompanyMenu);
    take(gSteps.fillSystemMenu, steps.fillSystemMenu);
    take(gSteps.rebindDrawingViews, steps.rebindDrawingViews);
    take(gSteps.freeAllFileLocations, steps.freeAllFileLocations);
    take(gSteps.flushStatusLine, steps.flushStatusLine);
    take(gSteps.loadToolboxGroupPkgs, steps.loadToolboxGroupPkgs);
    take(gSteps.updateViewRefLayers, steps.updateViewRefLayers);
    take(gSteps.flushUpdates, steps.flushUpdates);
    take(gSteps.openProgrammingPopup, steps.openProgrammingPopup);
}

void ClearReloadUISteps() { gSteps = DrawingWindowSteps(); }
const ReloadUISteps& GetReloadUISteps() { return gSteps; }

int32_t ReloadUserInterface()
{
    {
        ReloadDepthGuard depth;
        ZrCreateSysFonts();
        InitScreenPixelsPerMetre();
        SavePopupPlaces();
        ZrForgetAllWidgetCursors();
        ReloadRsStrings();
        ReplaceMainWindow();
        ReopenPopups();
        RunStep(gSteps.fillCompanyMenu);
        RunStep(gSteps.fillSystemMenu);
        RunStep(gSteps.rebindDrawingViews);
        InitAllPkgInfoControls(ZrGetWidget("ZR", "Main", "InfoControl"));
        if (!IsPkgLoaded("StdCommon") && HasPkg("StdCommon")) LoadPkg("StdCommon");
        depth.End();
    }
    if (ZrWidget main = ZrGetWidget("ZR", "Main", "Window")) SetTimerWindow(main);
    RunStep(gSteps.freeAllFileLocations);
    AddPkgsUserPathPrefs();
    RunStep(gSteps.flushStatusLine);
    RunStep(gSteps.loadToolboxGroupPkgs);
    RunStep(gSteps.updateViewRefLayers);
    RunStep(gSteps.flushUpdates);
    if (IsDeveloperMode()) RunStep(gSteps.openProgrammingPopup);
    return 1;
}

// ---- Dialogs ----

void SetPlatformDialogs(const PlatformDialogs* dialogs)
{
    gDialogs = dialogs ? dialogs : &kPlatformDialogs;
}

namespace {

// A dialog without a folder would open in the program's own: the user's documents instead.
const char* FolderOrDocuments(const char* folder)
{
    return folder && *folder ? folder : ExpandFullPath("$ZR_SF_PERSONAL");
}

// The patterns of the filters the dialog shows ("*.zr", "*.zr;*.zrz"), as it numbers them: the
// pairs that are there.
std::vector<std::string> FilterPatterns(const strpseq* filters)
{
    std::vector<std::string> patterns;
    if (!filters) return patterns;
    for (int i = filters->first; i <= filters->last; i++)
        if (const StrPair* pair = filters->cells[i])
            patterns.push_back(pair->value ? static_cast<const char*>(pair->value) : "");
    return patterns;
}

// The extensions of a filter's patterns (".zr" of "*.zr"), those with no wildcard in them.
std::vector<std::string> PatternExtensions(const std::string& pattern)
{
    std::vector<std::string> extensions;
    for (size_t at = 0; at <= pattern.size();) {
        size_t end = pattern.find(';', at);
        if (end == std::string::npos) end = pattern.size();
        const std::string one = pattern.substr(at, end - at);
        if (one.size() > 2 && one.compare(0, 2, "*.") == 0 &&
            one.find_first_of("*?", 2) == std::string::npos)
            extensions.push_back(one.substr(1));
        at = end + 1;
    }
    return extensions;
}

bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    if (tail.empty() || tail.size() > text.size()) return false;
    for (size_t i = 0; i < tail.size(); i++)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) !=
            std::tolower(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

// The extension a saved name still needs, or "": a name typed with a dot of its own ("Plan
// v1.2", "Kueche.Entwurf") has an extension to the dialog, which then adds none, and the file
// would be of no kind the program lists. A name ending in the extension of any kind the dialog
// offers keeps it (that kind is meant), and under a filter for every file the name stays as
// typed.
std::string MissingExtension(const char* name, const strpseq* filters, int index,
                             const char* defaultExtension)
{
    if (!defaultExtension || !*defaultExtension) return std::string();
    const std::vector<std::string> patterns = FilterPatterns(filters);
    if (index < 0 || index >= int(patterns.size())) return std::string();
    const std::string& chosen = patterns[size_t(index)];
    if (chosen.find("*.*") != std::string::npos || chosen == "*") return std::string();
    const std::string own = std::string(".") + defaultExtension;
    if (EndsWithNoCase(name, own)) return std::string();
    for (const std::string& pattern : patterns)
        for (const std::string& extension : PatternExtensions(pattern))
            if (EndsWithNoCase(name, extension)) return std::string();
    const std::vector<std::string> offered = PatternExtensions(chosen);
    return offered.empty() ? own : offered.front();
}

}  // namespace

namespace {

char* ChooseFileToWrite(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                        const char* defaultExtension, const char* initialFolder, bool ofKind)
{
    const std::string folder = FolderOrDocuments(initialFolder);
    initialFolder = folder.c_str();
    for (;;) {
        char* chosen = gDialogs->chooseSaveFile(file, OwnerOrMain(owner), filters, filterIndex,
                                                defaultExtension, initialFolder);
        if (!chosen) return chosen;
        const std::string extension =
            ofKind ? MissingExtension(chosen, filters, filterIndex ? *filterIndex : 0,
                                      defaultExtension)
                   : std::string();
        if (!extension.empty() && std::strlen(chosen) + extension.size() < kComDialPathSize - 4) {
            const std::string named = chosen + extension;
            // The dialog asked about the name as typed; the file of the kind is asked about here.
            if (FileExists(named.c_str())) {
                std::string text = GetRs("ZR", "ReplaceExistingFile");
                const size_t at = text.find("%s");
                if (at != std::string::npos) text.replace(at, 2, named);
                const char* answer = DoNoticeCaption("ZR", GetRs("ZR", "SaveAs"), text.c_str(),
                                                     kNoticeIconQuestion, 2, "Yes", "No", nullptr);
                if (!answer || std::strcmp(answer, "Yes") != 0) continue;
            }
            std::memcpy(chosen, named.c_str(), named.size() + 1);
        }
        if (CanWriteFile(chosen, 1)) return chosen;
    }
}

}  // namespace

char* OpenFileDialog(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                     const char* defaultExtension, const char* initialFolder)
{
    return ChooseFileToWrite(file, owner, filters, filterIndex, defaultExtension, initialFolder,
                             false);
}

char* ChooseFileOfKindToWrite(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                              const char* defaultExtension, const char* initialFolder)
{
    return ChooseFileToWrite(file, owner, filters, filterIndex, defaultExtension, initialFolder,
                             true);
}

char* SaveFileDialog(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                     const char* initialFolder)
{
    return ChooseFileToRead(file, owner, filters, filterIndex, initialFolder, nullptr);
}

char* ChooseFileToRead(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                       const char* initialFolder, FileDialogHook* preview)
{
    const std::string folder = FolderOrDocuments(initialFolder);
    return gDialogs->chooseOpenFile(file, OwnerOrMain(owner), filters, filterIndex, folder.c_str(),
                                    preview);
}

char* ChooseFolderDialog(char* path, ZrWidget owner, const char* title, const char* startFolder)
{
    return gDialogs->chooseFolder(path, OwnerOrMain(owner), title, startFolder);
}

rgb ChooseColorDialog(ZrWidget owner, rgb initial)
{
    return gDialogs->chooseColor(OwnerOrMain(owner), initial);
}

[[maybe_unused]] static const bool kReloadDepthRegistered =
    (ZrSetUIReloadingSource(&IsReloadingUI), true);
