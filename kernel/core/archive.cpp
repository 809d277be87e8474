// Load, paste and save commands with their messages.
#include "kernel/core/archive.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/core/binload.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/archive");

namespace {

char* gLoadFileName = nullptr;
int32_t gLoadProblem = 0;
int32_t gSaveProblem = 0;

// Messages with counts: the resource text is the format, cut to 400 characters.
void ShowCountsMessage(const char* key, const char* name, int32_t a, int32_t b)
{
    const char* format = GetRs("ZR", key);
    char text[401];
    std::snprintf(text, sizeof text, format ? format : "%s %d %d", name, a, b);
    ShowFileText(key, text, kNoticeIconWarning);
}

void NewDrawing()
{
    if (DrawingSlots().newDrawing) DrawingSlots().newDrawing();
}

void Status(const char* text)
{
    if (DrawingSlots().putStatusText) DrawingSlots().putStatusText(text);
}

const char* Name() { return gLoadFileName ? gLoadFileName : ""; }

// The sentence told after a count of missing modules when kinds of installed modules are missing
// too: both are left out, and only the first is mended by installing.
std::string UnknownClassesToo(int32_t unknown)
{
    if (unknown < 1) return std::string();
    const char* format = GetRs("ZR", "UnknownClassesToo");
    char text[401];
    std::snprintf(text, sizeof text, format ? format : "%d", unknown);
    return std::string(" ") + text;
}

// A paste's message of objects left out for what this program lacks: counts of the copied
// objects, with the file's name unless it was the clipboard's.
void ShowLeftOutMessage(const char* key, const char* textKey, int32_t fromClipboard, int32_t a,
                        int32_t b, const std::string& more)
{
    const char* format = GetRs("ZR", textKey);
    char text[401];
    if (fromClipboard)
        std::snprintf(text, sizeof text, format ? format : "%d %d", a, b);
    else
        std::snprintf(text, sizeof text, format ? format : "%s %d %d", Name(), a, b);
    const std::string whole = (text + more).substr(0, 400);
    ShowFileText(key, whole.c_str(), kNoticeIconWarning);
}

}  // namespace

void SetLoadFileName(const char* name)
{
    if (name == gLoadFileName) return;
    char* copy = name ? strdup(name) : nullptr;
    std::free(gLoadFileName);
    gLoadFileName = copy;
}

const char* GetLoadFileName() { return gLoadFileName; }

void FreeLoadFileName()
{
    std::free(gLoadFileName);
    gLoadFileName = nullptr;
}

int32_t HadLoadProblem() { return gLoadProblem; }
int32_t HadSaveProblem() { return gSaveProblem; }

// The message of a file that cannot be opened, with its name; false for a code that is no such
// failure. Too short and of the wrong kind are one thing to the user: not a drawing.
bool ShowOpenFailure(int32_t code, const char* path)
{
    const char* key = nullptr;
    switch (code) {
    case kLoadNotDrawing:
    case kLoadTooShort:
        key = "NotZrFile";
        break;
    case kLoadCopyFailed:
        key = "WritePermissionDenied";
        break;
    case kLoadUnreadable:
        key = "CannotReadFile";
        break;
    case kLoadTooOld:
        key = "BadVersion";
        break;
    case kLoadDamaged:
        key = "DamagedZrFile";
        break;
    default:
        return false;
    }
    ShowFileMessage(key, MakeAbsolutePath(path), kNoticeIconWarning);
    return true;
}

int32_t CheckDrawingToOpen(const char* path)
{
    return ShowOpenFailure(CheckDrawingFile(path), path) ? 0 : 1;
}

void AskAndRereadNamedFiles()
{
    if (!AskHeldNamedFileQuestion()) return;
    // What showed as missing is read now: the external files and the pictures of the drawing.
    ApplyAllExternalFiles();
    if (View* view = GetCurView()) RefreshViewWindow(view);
}

int32_t OpenDrawingCommand(const char* path)
{
    gLoadProblem = 0;
    int32_t r = LoadDrawingFile(path, 1);
    // A load given up after its header kept nothing; the load report tells why.
    if (r == kLoadAborted) {
        ReportLoadResult();
        return 0;
    }
    // A refused version loads nothing and is reported by the load report below.
    if (r != kLoadTooOld && ShowOpenFailure(r, path)) {
        gLoadProblem = 1;
        return 0;
    }
    if (IsLoadAbortedByUser()) {
        NewDrawing();
        gLoadProblem = 1;
        return 0;
    }
    ReportLoadResult();
    AskAndRereadNamedFiles();
    int32_t a = GetLoadedObjCount(), b = GetExpectedObjCount();
    if (a < 0) return 0;
    const char* open = GetRs("ZR", "OpenMessage");
    char text[2100];
    std::snprintf(text, sizeof text, "%s %s V%.2f", MakeAbsolutePath(path), open ? open : "",
                  BinLoadVersion() / 100.0);
    Status(text);
    // Records that did not read whole are left out; a file of which none read gave nothing.
    return b >= 0 && !IsLoadAborted() && (a > 0 || b == 0) ? 1 : 0;
}

void ReportLoadResult()
{
    gLoadProblem = 0;
    int32_t a = GetLoadedObjCount(), b = GetExpectedObjCount(), c = GetMissingPkgCount();
    if ((a < 0 && b < 0) || IsLoadAborted()) {
        NewDrawing();
        ShowFileMessage("UnrecoverableLoadProblem", Name(), kNoticeIconWarning);
        SetLoadedObjCount(-1);
        gLoadProblem = 1;
    } else if (a < 0) {
        ShowFileMessage("BadVersion", Name(), kNoticeIconWarning);
        gLoadProblem = 1;
    } else if (b < 0) {
        ShowFileMessage("SeriousLoadProblem", Name(), kNoticeIconWarning);
        gLoadProblem = 1;
    } else if (c < 1) {
        // Records of a class this program lacks count as read: the user is told how many of the
        // drawing's objects were left out for that.
        const int32_t unknown = GetUnknownClassCount();
        if (a == b && !HadLoadDamage() && unknown < 1) return;
        if (a == b && !HadLoadDamage())
            ShowCountsMessage("UnknownClassLoadProblem", Name(), unknown, b);
        else if (a == b)
            ShowFileMessage("DamagedLoadProblem", Name(), kNoticeIconWarning);
        else
            ShowCountsMessage("ComponentsLoadProblem", Name(), a, b);
        gLoadProblem = 1;
    } else {
        // One message of both kinds left out: the modules to install, and the kinds no module
        // of this program has.
        const char* format = GetRs("ZR", "InvalidModuleLoadProblem");
        char text[401];
        std::snprintf(text, sizeof text, format ? format : "%d", c);
        const std::string whole = (text + UnknownClassesToo(GetUnknownClassCount())).substr(0, 400);
        ShowFileText("InvalidModuleLoadProblem", whole.c_str(), kNoticeIconWarning);
        gLoadProblem = 1;
    }
}

// A paste from the clipboard reads a temporary file the user never chose: its messages speak of
// the copied objects and say how many were left out, never that file's name.
void ReportPasteResult(int32_t fromClipboard)
{
    int32_t a = GetLoadedObjCount(), b = GetExpectedObjCount(), c = GetMissingPkgCount();
    if ((a < 0 && b < 0) || IsLoadAborted()) {
        if (fromClipboard)
            ShowFileMessage("UnrecoverableClipPasteProblem", nullptr, kNoticeIconWarning);
        else
            ShowFileMessage("UnrecoverablePasteProblem", Name(), kNoticeIconWarning);
        SetLoadedObjCount(-1);
    } else if (a < 0 || c > 0) {
        // The rest of a paste with objects of missing modules is in the drawing: the counts say
        // what is not. A refused or unfinished paste kept nothing.
        if (a < 0 || b < 0)
            ShowFileMessage("BadPasteError", nullptr, kNoticeIconWarning);
        else
            ShowLeftOutMessage("BadPasteError",
                               fromClipboard ? "ModulesClipPasteProblem" : "ModulesPasteProblem",
                               fromClipboard, c, b, UnknownClassesToo(GetUnknownClassCount()));
    } else if (b < 0) {
        if (fromClipboard)
            ShowFileMessage("SeriousClipPasteProblem", nullptr, kNoticeIconWarning);
        else
            ShowFileMessage("SeriousPasteProblem", Name(), kNoticeIconWarning);
    } else if (a != b) {
        if (fromClipboard) {
            const char* format = GetRs("ZR", "ComponentsClipPasteProblem");
            char text[401];
            std::snprintf(text, sizeof text, format ? format : "%d %d", b - a, b);
            ShowFileText("ComponentsClipPasteProblem", text, kNoticeIconWarning);
        } else {
            ShowCountsMessage("ComponentsPasteProblem", Name(), a, b);
        }
    } else if (const int32_t unknown = GetUnknownClassCount(); unknown > 0) {
        // Records of kinds this program lacks count as read: without this the paste would say
        // nothing of the objects it left out.
        const char* key =
            fromClipboard ? "UnknownClassClipPasteProblem" : "UnknownClassPasteProblem";
        ShowLeftOutMessage(key, key, fromClipboard, unknown, b, std::string());
    }
}

void SaveDrawingCommand(const char* path, int32_t backup, int32_t compress, int32_t archive,
                        int32_t remember)
{
    char saved[2000];
    if (!SaveDrawing(path, backup, compress, archive, remember, saved)) {
        gSaveProblem = 1;
        return;
    }
    gSaveProblem = 0;
    if (DrawingSlots().setDrawingModified) DrawingSlots().setDrawingModified(0);
    if (archive) return;
    const char* done = GetRs("ZR", "SaveMessage");
    char text[2000];
    std::snprintf(text, sizeof text, "%s %s", saved, done ? done : "");
    Status(text);
}

namespace {

int32_t AskNetworkRead(const char* path)
{
    std::string text = GetRs("ZR", "NetworkFileQuestion");
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path ? path : "");
    else
        text += std::string(" ") + (path ? path : "");
    const char* answer =
        ZrDoNoticeText("ZR", nullptr, text.c_str(), kNoticeIconQuestion, 2, "Yes", "No", nullptr);
    return answer && std::strcmp(answer, "Yes") == 0 ? 1 : 0;
}

}  // namespace

[[maybe_unused]] static const bool kNetworkQuestionRegistered =
    (SetNamedFileQuestion(&AskNetworkRead), true);
