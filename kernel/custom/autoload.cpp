/*
 * AutoLoadFolder opens the two logs, marks the batch as running and lets RunBatch take each
 * drawing through opening, 3D, prices and, on request, a saved and reloaded copy. These steps can
 * also be called singly, and they share the hooks, the text log and the outcome of the last open,
 * which decides whether a copy is made. Elements of the XML log are opened and closed in pairs
 * around the steps, so a new step must keep that nesting.
 */
#include "kernel/custom/autoload.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/program.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timefmt.h"
#include "kernel/basic/timer.h"
#include "kernel/common/fileloc.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/custom/folderlist.h"
#include "kernel/custom/tagwriter.h"

ZR_SOURCE_NAME("kernel/custom/autoload");

namespace {

int32_t gRunning = 0;
// Whether the last OpenAndLog loaded its drawing without an error line.
bool gLastOpenOk = false;
AutoLoadHooks gHooks {};
// Null outside a batch, which makes TextLog do nothing.
FILE* gTextLog = nullptr;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = ZrVFormat(format, args);
    va_end(args);
    return text;
}

void Log(const std::string& text, const char* tag) { AutoLoadLog(text.c_str(), 1, tag); }

void TextLog(const char* text)
{
    if (gTextLog == stdout || gTextLog == stderr)
        zprintf("%s", text);
    else if (gTextLog)
        std::fputs(text, gTextLog);
}

void OpenElement(const char* tag)
{
    TagWriter* xml = AutoLoadXmlWriter();
    if (!xml->file) return;
    TagOpen(xml, tag);
    TagNewline(xml);
    TagIndentMore(xml);
}

// Reverses OpenElement: the indent is taken back before the closing tag is written, so that it
// lines up with the opening one.
void CloseElement(const char* tag)
{
    TagWriter* xml = AutoLoadXmlWriter();
    if (!xml->file) return;
    TagIndentLess(xml);
    TagClose(xml, tag);
    TagNewline(xml);
}

void NewDrawing()
{
    if (DrawingSlots().newDrawing) DrawingSlots().newDrawing();
}

std::string FullPath(const std::string& path) { return ExpandFullPath(path.c_str()); }

std::string Now()
{
    char text[200];
    FormatTime(text, sizeof text, std::time(nullptr));
    return text;
}

std::string BaseName(const std::string& path)
{
    // Both kinds of slash end a folder, so "a\b/c.zr" gives "c.zr".
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Files only: the listing lowers the names, so a removal never follows a name from elsewhere.
void RemoveTempFolder(const std::string& folder)
{
    if (IsDirectory(folder.c_str()) != 1) return;
    char buffer[260];
    std::snprintf(buffer, sizeof buffer, "%s", folder.c_str());
    RemoveFilesIn(buffer);
    RemoveDir(folder.c_str());
    Log("Removed temporary directory", "REMOVE");
}

void ShowLog(const std::string& xmlPath)
{
    if (gHooks.showLog) {
        gHooks.showLog(xmlPath.c_str());
        return;
    }
    // The quotes are needed because the log's file name contains spaces.
    ZrWinExec(Format("explorer \"%s\"", xmlPath.c_str()).c_str(), 0);
}

void RunBatch(const std::string& folder, int32_t subfolders, int32_t saveReload, int32_t render3D,
              int32_t calcPrices)
{
    // The batch replaces the current drawing, and each round below ends with a new one, so no
    // drawing is loaded over the one before.
    NewDrawing();
    strseq* drawings = NewStrSeq(16);
    ListDrawings(drawings, folder.c_str(), subfolders);
    // Both bounds are inclusive: first 0 and last 4 make 5 drawings.
    int count = drawings->last - drawings->first + 1;
    Log(Format("%d drawings were found and will be loaded", count), "LOAD");
    Log("", "NEWLINE");
    std::string temp = FullPath("$ZR_HOME/savedir/");
    // The temporary folder's files are removed: only ever inside a real home folder.
    if (saveReload && IsDirectory(FullPath("$ZR_HOME").c_str()) != 1) {
        Log("No home folder: the drawings are not saved and reloaded", "ERROR");
        saveReload = 0;
    }
    if (saveReload) {
        // Clears what an interrupted batch may have left, so the folder starts out empty.
        RemoveTempFolder(temp);
        MakeDirs(temp.c_str());
        Log(Format("Created temporary directory %s", temp.c_str()), "CREATE");
        Log("", "NEWLINE");
    }
    for (int i = drawings->first, n = 1; i <= drawings->last; ++i, ++n) {
        std::string path = GetStrSeq(drawings, i);
        TextLog(Format("########## %d ##########\n", n).c_str());
        // An XML name may not begin with a digit, hence the letters before the number. The same
        // string closes the element at the end of the round.
        std::string element = Format("DRW%d", n);
        OpenElement(element.c_str());
        OpenAndLog(FullPath(path).c_str());
        Render3DAndLog(render3D);
        CalcPricesAndLog(calcPrices);
        // A drawing that did not load is not saved: the copy would be another drawing, and
        // reloading it would log a failed drawing as opened ok.
        bool roundTrip = saveReload && gLastOpenOk;
        if (saveReload && !roundTrip) Log("  ... not saved: the drawing did not load", "SAVE");
        std::string copy;
        if (roundTrip) {
            // Only the file name is kept, so drawings of the same name from different subfolders
            // share one copy path. That works because each copy is removed before the next drawing
            // is handled.
            copy = FullPath(Format("%s/%s", temp.c_str(), BaseName(path).c_str()));
            SaveTempAndLog(copy.c_str());
        }
        // The original is dropped before the copy is opened, so what is logged under TEMP comes
        // from the copy alone.
        NewDrawing();
        if (roundTrip) {
            OpenElement("TEMP");
            OpenAndLog(copy.c_str());
            Render3DAndLog(render3D);
            CalcPricesAndLog(calcPrices);
            NewDrawing();
            RemoveFile(copy.c_str());
            Log("Removed temporary drawing", "REMOVE");
            CloseElement("TEMP");
        }
        CloseElement(element.c_str());
        TextLog("#######################\n\n");
    }
    DeleteStrSeq(drawings);
    Log("", "NEWLINE");
    // The flag was cleared above if there was no home folder, so in that case nothing is removed.
    if (saveReload) RemoveTempFolder(temp);
}

}  // namespace

int32_t IsAutoLoadRunning() { return gRunning; }

void SetAutoLoadHooks(const AutoLoadHooks& hooks) { gHooks = hooks; }
const AutoLoadHooks& GetAutoLoadHooks() { return gHooks; }

// Appends to the caller's list without clearing it; a null argument or a path that is not a folder
// leaves it as it was.
void ListDrawings(strseq* list, const char* folder, int32_t subfolders)
{
    if (!list || !folder || IsDirectory(folder) != 1) return;
    strseq* files = NewStrSeq(16);
    ListFolderFiles(files, folder, subfolders);
    for (int i = files->first; i <= files->last; ++i) {
        const char* path = GetStrSeq(files, i);
        std::string name = BaseName(path);
        // The comparison is case-sensitive and counts on the listing giving names in lower case.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".zr") == 0 &&
            IsRegularFile(path) == 1)
            AppendStrSeq(list, path);
    }
    DeleteStrSeq(files);
}

void AutoLoadFolder(const char* folder, int32_t subfolders, int32_t saveReload, int32_t render3D,
                    int32_t calcPrices)
{
    if (!folder || !*folder) return;
    std::string full = FullPath(folder);
    std::string textPath = FullPath(Format("$ZR_HOME/%s%s", "Auto load log", ".txt"));
    std::string xmlPath = FullPath(Format("$ZR_HOME/%s%s", "Auto load log", ".xml"));
    // The flag is raised before the notice query is installed, and at the end it is lowered before
    // the query is taken out.
    gRunning = 1;
    // Notices raised by loading and saving are answered without being shown.
    ZrSetAutoLoadQuery(IsAutoLoadRunning);
    // Mode "w+" empties an existing file, so the logs hold the latest batch only.
    gTextLog = FOpenStd(textPath.c_str(), "w+");
    FILE* xml = FOpenStd(xmlPath.c_str(), "w+");
    // Has to precede the first OpenElement, which writes nothing while the XML writer has no file.
    StartAutoLoadLog(gTextLog, xml);
    OpenElement("LOG");
    Log(Format("Start auto loading of drawings %s", Now().c_str()), "START");
    Log(Format("Loading drawings from %s", full.c_str()), "DIR");
    double start = GetTimeMs();
    RunBatch(full, subfolders, saveReload, render3D, calcPrices);
    LogElapsed(GetTimeMs() - start);
    Log(Format("Finished auto loading of drawings %s", Now().c_str()), "END");
    CloseElement("LOG");
    // The log lets go of both files before they are closed below; a line logged in between would
    // otherwise go to a closed file.
    StopAutoLoadLog();
    if (gTextLog) FClose(gTextLog);
    if (xml) FClose(xml);
    gTextLog = nullptr;
    gRunning = 0;
    ZrSetAutoLoadQuery(nullptr);
    // Comes last, when the XML file is closed and its content complete.
    ShowLog(xmlPath);
}

void OpenAndLog(const char* path)
{
    Log(Format("Open drawing '%s'", path), "DRAWING");
    // Reset first, so every outcome other than kLoadOk leaves it false and RunBatch makes no copy.
    gLastOpenOk = false;
    double start = GetTimeMs();
    PutCurFileName(path);
    switch (LoadDrawingFile(path, 0)) {
    case kLoadOk:
        LogComponents();
        // A load that returned kLoadOk must also have both counts known and equal, with no abort
        // and no damage. With 10 of 12 components loaded, the drawing is not saved and reloaded.
        gLastOpenOk = GetLoadedObjCount() >= 0 && GetExpectedObjCount() >= 0 && !IsLoadAborted() &&
                      !HadLoadDamage() && GetLoadedObjCount() == GetExpectedObjCount();
        break;
    case kLoadNotDrawing:
        Log("The file is not a Ostravend drawing.", "ERROR");
        break;
    case kLoadCopyFailed:
        Log("You are not permitted to save the drawing.", "ERROR");
        break;
    case kLoadTooOld:
        Log("The drawing cannot be loaded as its version number is not supported.", "ERROR");
        break;
    case kLoadTooShort:
        // An empty or cut file holds no components: never "opened ok".
        Log("The file is too short to be a drawing.", "ERROR");
        break;
    case kLoadAborted:
        // An aborted load still has counts worth logging, but the flag stays false.
        LogComponents();
        break;
    default:
        Log("Cannot load drawing. Reason unknown.", "ERROR");
        break;
    }
    Log(Format("  ... open took %g [ms]", GetTimeMs() - start), "OPEN");
}

// Turns the counts of the last load into one verdict. The order of the tests matters: negative
// counts mark a failed load and are handled first, because -1 and -1 would otherwise pass as
// equal. After that, 12 of 12 with no missing package and no damage is "opened ok", and 10 of 12
// ends in the last branch.
void LogComponents()
{
    int32_t a = GetLoadedObjCount(), e = GetExpectedObjCount(), c = GetMissingPkgCount();
    Log(Format("  ... %d of %d components loaded", a, e), "OPEN");
    if ((a < 0 && e < 0) || IsLoadAborted())
        Log("Serious problems that cannot be repaired have been encountered during the loading of "
            "the drawing.",
            "ERROR");
    else if (a < 0)
        Log("The drawing cannot be loaded as its version number is not supported.", "ERROR");
    else if (e < 0)
        Log("Serious problems have been encountered during loading of the drawing.", "ERROR");
    else if (a == e && c < 1 && HadLoadDamage())
        Log("The drawing is damaged; what could be read of it was loaded.", "ERROR");
    else if (a == e && c < 1)
        Log("  ... drawing opened ok", "OPEN");
    else if (a == e)
        Log(Format("%d components are from a non available company and have therefore not been "
                   "loaded.",
                   c),
            "ERROR");
    else
        Log(Format("Problems have been encountered during loading of the drawing. Only %d "
                   "components of the expected %d could be loaded (and some of those may have "
                   "been removed again).",
                   a, e),
            "ERROR");
}

// With the flag off nothing is logged; without a hook one line says so and no time follows. The
// hook returns nothing, so "3D ok" means only that it came back.
void Render3DAndLog(int32_t flag)
{
    if (!flag) return;
    Log("  Render 3D...", "PHOTO");
    if (!gHooks.render3D) {
        Log("  ... 3D not available", "PHOTO");
        return;
    }
    double start = GetTimeMs();
    gHooks.render3D();
    Log("  ... 3D ok", "PHOTO");
    Log(Format("  ... 3D took %g [ms]", GetTimeMs() - start), "PHOTO");
}

// Follows the same pattern as Render3DAndLog, and the time logged includes writing the "ok" line.
void CalcPricesAndLog(int32_t flag)
{
    if (!flag) return;
    Log("  Calculate prices...", "PRICE");
    if (!gHooks.recalcPrice) {
        Log("  ... price calculation not available", "PRICE");
        return;
    }
    double start = GetTimeMs();
    gHooks.recalcPrice();
    Log("  ... price calculation ok", "PRICE");
    Log(Format("  ... calculation took %g [ms]", GetTimeMs() - start), "PRICE");
}

// Logs no result of its own; whether the copy is readable shows when RunBatch opens it again.
void SaveTempAndLog(const char* path)
{
    Log(Format("\nSaving temporary drawing %s", path), "SAVE");
    SaveDrawing(path, 0, 0, 0, 0, nullptr);
}

// Splits off whole hours, then whole minutes, and leaves out a unit that would be zero; seconds
// are always given. 3725500 ms is 3725.5 s: 1 h leaves 125.5, 2 min leaves 5.5, and the text is "
// 1 h 2 min 5.50 s". Every part brings its own leading space.
std::string FormatElapsed(double milliseconds)
{
    double seconds = milliseconds / 1000;
    std::string text;
    double hours = seconds / 3600;
    if (hours > 1 || std::fabs(hours - 1) < 1e-10) {
        // The small addition lets a value a rounding error below a whole number count as that
        // number, in line with the test above.
        double whole = std::floor(hours + 1e-10);
        text += Format(" %.0f h", whole);
        seconds -= whole * 3600;
    }
    double minutes = seconds / 60;
    if (minutes > 1 || std::fabs(minutes - 1) < 1e-10) {
        double whole = std::floor(minutes + 1e-10);
        text += Format(" %.0f min", whole);
        seconds -= whole * 60;
    }
    // Rounding up that way can leave a tiny negative rest, which would be printed as "-0.00 s".
    if (seconds < 0) seconds = 0;
    text += Format(" %.2f s", seconds);
    return text;
}

void LogElapsed(double milliseconds)
{
    Log(Format("Auto loading of drawings took %s", FormatElapsed(milliseconds).c_str()), "TIME");
}
