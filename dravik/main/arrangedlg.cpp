// The arrangement catalogue dialog and the current arrangement's preview.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/arrange.h"
#include "dravik/main/popupkit.h"
#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/core/piccache.h"
#include "kernel/core/previewFile.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"

// Runs the arrangement dialog and looks after the preview bitmap. Choosing a catalogue fills the
// file list; choosing a file extracts its stored preview as a metafile and renders that into a
// temporary bitmap, whose path gCurrentBmpPath holds. OK and Apply copy this bitmap over the
// toolbox picture and write the choice to the preferences, from which DrvGetCurrentArrangementPath
// later builds the path. At start-up the same rendering and copying run for the stored choice,
// without the dialog. One bitmap is kept at a time: the old one is deleted before a new one is
// rendered.
ZR_SOURCE_NAME("dravik/main/popup/arrangement");

namespace {

constexpr const char kPkg[] = "DravikMain";
constexpr const char kPopup[] = "Arrangement";
constexpr int kPreviewSize = 190;

// The temporary bitmap this code owns and must delete; empty when there is none. Assign it only
// after RemoveCurrentBitmap, or the previous file stays behind on disk.
std::string gCurrentBmpPath;
// Keeps the quit callback from being registered again on later refreshes.
bool gTerminateRegistered = false;

ZrWidget W(const char* name) { return DravikPopupWidget(kPopup, name); }

std::string Pref(const char* name) { return GetPrefSTR(kPkg, name); }

// Joined by backslashes (cut at 259 characters, reported), then expanded.
std::string JoinExpanded(const std::string& a, const std::string& b, const std::string* c)
{
    // "$ZR_HOME\sets", "kitchen" and "a.zr" become "$ZR_HOME\sets\kitchen\a.zr" before expansion.
    // Expanding after joining means a variable works in any of the parts. Pass null as the third
    // part to get the folder.
    char joined[260], expanded[260];
    if (c)
        mSafeSPrintf(joined, "%s\\%s\\%s", a.c_str(), b.c_str(), c->c_str());
    else
        mSafeSPrintf(joined, "%s\\%s", a.c_str(), b.c_str());
    ExpandPathVars(expanded, joined);
    return expanded;
}

// Null means either that the list has not been built or that nothing is selected; callers treat
// both alike.
const char* Selected(const char* list)
{
    ZrWidget w = W(list);
    return w ? ZrGetPanelListSelected2(w) : nullptr;
}

// The path is forgotten even if the file had already gone, so the state always ends as "no
// preview".
void RemoveCurrentBitmap()
{
    if (!gCurrentBmpPath.empty() && FileExists(gCurrentBmpPath.c_str()))
        RemoveFile(gCurrentBmpPath.c_str());
    gCurrentBmpPath.clear();
}

// The metafile rendered into a new 190 x 190 bitmap, which becomes the current preview.
bool MakePreviewBitmap(const char* metafile)
{
    char temp[260], bitmap[260];
    // Only the unique name is wanted: the temporary file is removed and its name, with ".bmp"
    // added, serves for the bitmap. A name "x1.tmp" gives "x1.tmp.bmp".
    if (!ZrMakeTempFile(temp)) return false;
    RemoveFile(temp);
    mSafeSPrintf(bitmap, "%s.bmp", temp);
    // The old bitmap goes before the new one is tried. If rendering fails there is no current
    // preview at all, and CopyPreviewToToolbox then leaves the toolbox picture as it is.
    RemoveCurrentBitmap();
    // Shrunk to the preview, the runs' labels would lie on top of each other: each one that
    // meets a label already drawn is left out.
    if (!ZrCreateDIBFromEnhMetaFileName(bitmap, metafile,
                                        RectValue {0, 0, kPreviewSize, kPreviewSize}, 1)) {
        zprintf("  FilesListCB: Failed ZrCreateDIBFromEnhMetaFile %s %s\n", metafile, bitmap);
        return false;
    }
    gCurrentBmpPath = bitmap;
    return true;
}

void CheckButtons()
{
    // For anyone but a developer the function changes nothing and the buttons keep their state.
    if (!IsDeveloper()) return;
    const char* catalogue = Selected("CatalogsList");
    const char* file = Selected("FilesList");
    bool exists = false;
    if (catalogue && file) {
        const std::string name = file;
        exists = FileExists(JoinExpanded(Pref("ArrangementsMainPath"), catalogue, &name).c_str());
    }
    ZrEnableWidget(W("OkButton"), exists);
    ZrEnableWidget(W("ApplyButton"), exists);
}

// The preview over the toolbox picture, the picture cache told.
void CopyPreviewToToolbox()
{
    char picture[260];
    DravikArrangementPicturePath(picture);
    // Without a readable preview the previous toolbox picture stays in place.
    if (gCurrentBmpPath.empty() || !FileReadable(gCurrentBmpPath.c_str())) {
        zprintf("   DoChange: No gCurrentBmpPath path = %s\n", picture);
        return;
    }
    zprintf("   DoChange: Trying to copy from %s to %s\n", gCurrentBmpPath.c_str(), picture);
    if (!CopyFile(gCurrentBmpPath.c_str(), picture)) return;
    // A cached picture would go on showing the old image after the file has changed. One that is
    // not cached needs no reload.
    if (IsPictureCached(picture, 1)) ReloadPicture(picture, 0);
}

void TerminateHook()
{
    zprintf("TerminateHook %s\n", gCurrentBmpPath.c_str());
    DravikForgetArrangementPreview();
}

// A file listed without its trailing underscore is read under its own name.
std::string OnDisk(const std::string& path)
{
    // The exact name wins. If only "a.zr_" exists, "a.zr" is turned into that; if neither exists
    // the path comes back unchanged, and the caller's own file test then fails.
    if (FileExists(path.c_str())) return path;
    const std::string kept = path + "_";
    return FileExists(kept.c_str()) ? kept : path;
}

// The list is filled first because CheckButtons reads the selection.
void ArrangementShown(ZrWidget)
{
    DravikFillCatalogsList();
    CheckButtons();
}

// Places the buttons from right to left under the preview, each from the position of the one
// before. With the preview at x 200 and 190 wide and buttons 70 wide, Apply starts at 320, Cancel
// at 244 and OK at 168.
void LayoutArrangement()
{
    ZrWidget preview = W("PreviewWindow"), apply = W("ApplyButton");
    ZrWidget cancel = W("CancelButton"), ok = W("OkButton");
    const int y = ZrGetWidgetY(preview) + ZrGetWidgetHeight(preview) + 12;
    ZrSetWidgetPos(apply,
                   ZrGetWidgetX(preview) + ZrGetWidgetWidth(preview) - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
}

}  // namespace

// The return value says nothing about the file: a path comes back even if nothing exists there.
// DravikRefreshArrangementPicture and ArrangementEnter therefore test the file themselves.
int32_t DrvGetCurrentArrangementPath(char* path)
{
    const std::string file = Pref("ArrangementsFile");
    const std::string joined =
        OnDisk(JoinExpanded(Pref("ArrangementsMainPath"), Pref("ArrangementsCatalogue"), &file));
    mSafeSPrintfN(path, 260, "%s", joined.c_str());
    zprintf("   DrvGetCurrentArrangementPath: path0 = '%s'\n", path);
    return 1;
}

void DravikArrangementPicturePath(char* path)
{
    ExpandPathVars(path, "$ZR_HOME\\dravik\\res\\main\\arrangement.bmp");
}

std::string DravikCurrentPreviewBitmap() { return gCurrentBmpPath; }

// The path is cleared whether or not a file was deleted, so calling this twice does no harm.
void DravikForgetArrangementPreview()
{
    if (!gCurrentBmpPath.empty() && FileReadable(gCurrentBmpPath.c_str())) {
        RemoveFile(gCurrentBmpPath.c_str());
        zprintf("FileRemoved\n");
    }
    gCurrentBmpPath.clear();
}

bool DravikAcceptDrawingEntry(const char* folder, const char* entry, std::string* name)
{
    char full[260];
    mSafeSPrintf(full, "%s/%s", folder, entry);
    std::string shown = entry;
    // Folders return before the underscore is looked at, so a folder named "old_" keeps its full
    // name.
    if (IsDirectory(full) != 0) {
        *name = shown;
        return true;
    }
    if (!shown.empty() && shown.back() == '_') shown.pop_back();
    const size_t n = shown.size();
    // "sofa.zr_" has already become "sofa.zr" and passes; a bare ".zr" has length 3 and is
    // refused. The length test also has to come first because n - 3 would wrap around for shorter
    // names. The comparison is case-sensitive, which suits the lower-case names
    // DravikListDrawingEntries passes in.
    if (n <= 3 || shown.compare(n - 3, 3, ".zr") != 0) return false;
    *name = shown;
    return true;
}

// The vector is emptied first, so a folder that cannot be listed gives an empty result, not the
// old one. Sorting uses the names as they are on disk, before an underscore is dropped.
void DravikListDrawingEntries(const char* folder, std::vector<std::string>* names)
{
    names->clear();
    strseq* entries = ListDirLower(folder, nullptr, nullptr);
    if (!entries) return;
    SortStrSeqCollated(entries);
    // The sequence's last index is inclusive.
    for (int i = entries->first; i <= entries->last; ++i) {
        const char* entry = entries->cells[i];
        std::string name;
        if (entry && entry[0] != '.' && DravikAcceptDrawingEntry(folder, entry, &name))
            names->push_back(name);
    }
    // The names were copied into strings, so the sequence can be released here.
    DeleteStrSeq(entries);
}

void DravikFillCatalogsList()
{
    char main[260];
    ExpandPathVars(main, Pref("ArrangementsMainPath").c_str());
    const std::string catalogue = Pref("ArrangementsCatalogue");
    ZrWidget list = W("CatalogsList");
    ZrClearPanelList(list);
    ZrRedrawPanelList(list);
    std::vector<std::string> names;
    DravikListDrawingEntries(main, &names);
    for (const std::string& name : names) ZrAppendPanelList(list, name.c_str(), name.c_str());
    // The stored catalogue is selected again only if it is still among the entries; the list must
    // be filled before this.
    if (!catalogue.empty()) ZrSelectPanelListIfMember2(list, catalogue.c_str());
}

void DravikCatalogsListCB(ZrWidget, const char* label, const char*, int, int)
{
    const std::string file = Pref("ArrangementsFile");
    ZrWidget list = W("FilesList");
    ZrClearPanelList(list);
    ZrRedrawPanelList(list);
    // Without a catalogue the file list simply stays empty.
    if (label && *label) {
        const std::string folder = JoinExpanded(Pref("ArrangementsMainPath"), label, nullptr);
        std::vector<std::string> names;
        DravikListDrawingEntries(folder.c_str(), &names);
        for (const std::string& name : names) {
            char shown[260];
            // The list shows a shortened name, while the item's second string keeps the full file
            // name, which is the one needed to build a path.
            ModifyFileName(shown, name.c_str(), "tr");
            ZrAppendPanelList(list, shown, name.c_str());
        }
        ZrRedrawPanelList(list);
    }
    if (!file.empty()) ZrSelectPanelListIfMember2(list, file.c_str());
    CheckButtons();
}

// Ignores its arguments and reads both lists, since the path needs the catalogue as well as the
// file. If any step fails, the preview widget is not given a new picture.
void DravikFilesListCB(ZrWidget, const char*, const char*, int, int)
{
    const char* catalogue = Selected("CatalogsList");
    const char* file = Selected("FilesList");
    if (catalogue && file) {
        const std::string name = file;
        const std::string path =
            OnDisk(JoinExpanded(Pref("ArrangementsMainPath"), catalogue, &name));
        char metafile[260];
        // The temporary file is made last in the condition, so a drawing that cannot be read
        // leaves none behind.
        if (IsRegularFile(path.c_str()) == 1 && FileReadable(path.c_str()) &&
            ZrMakeTempFile(metafile)) {
            if (ExtractPreviewImage(path.c_str(), metafile) && MakePreviewBitmap(metafile))
                if (ZrWidget preview = W("PreviewWindow"))
                    SetRSPicture(preview, gCurrentBmpPath.c_str());
            // The metafile is only a step on the way to the bitmap and is removed whether or not
            // the rendering worked.
            RemoveFile(metafile);
        }
    }
    CheckButtons();
}

// A preference is overwritten only if its list has a selection, so applying with nothing chosen
// keeps the stored arrangement. Both values are set before the single save.
void DravikArrangementDoChange()
{
    CopyPreviewToToolbox();
    if (const char* catalogue = Selected("CatalogsList"))
        PutPrefSTR(kPkg, "ArrangementsCatalogue", catalogue);
    if (const char* file = Selected("FilesList")) PutPrefSTR(kPkg, "ArrangementsFile", file);
    SavePrefs();
}

// OK and Apply make the same change; they differ only in the value handed to ReturnPopup and
// returned, 1 here and 0 for Apply.
int DravikArrangementOk(ZrWidget)
{
    DravikArrangementDoChange();
    ReturnPopup(kPkg, kPopup, 1);
    return 1;
}

int DravikArrangementApply(ZrWidget)
{
    DravikArrangementDoChange();
    ReturnPopup(kPkg, kPopup, 0);
    return 0;
}

void DravikRefreshArrangementPicture()
{
    if (!gTerminateRegistered) {
        gTerminateRegistered = true;
        PutQuitCallback(&TerminateHook);
    }
    char path[260];
    DrvGetCurrentArrangementPath(path);
    // With no usable arrangement the toolbox picture is left untouched. The quit callback has been
    // registered by then, as previews can still be made in the dialog.
    if (IsRegularFile(path) != 1 || !FileReadable(path)) return;
    // The metafile stays in the temporary folder, under one name for every start.
    char temp[260], folder[260], metafile[260];
    // The temporary file serves only to find the folder: "C:\Temp\x1.tmp" leads to
    // "C:\Temp\enhmeta.emf".
    if (!ZrMakeTempFile(temp)) return;
    RemoveFile(temp);
    ModifyFileName(folder, temp, "h");
    mSafeSPrintf(metafile, "%s\\enhmeta.emf", folder);
    zprintf("enhMetaPath = %s\n", metafile);
    // The result need not be tested: a failed rendering leaves gCurrentBmpPath empty, and the copy
    // below then does nothing.
    if (ExtractPreviewImage(path, metafile)) MakePreviewBitmap(metafile);
    CopyPreviewToToolbox();
}

void DravikBuildArrangementPopup()
{
    ZrWidget control = DravikBeginPopupWindow(kPopup, "arrangement.res", &DravikReopenArrangement,
                                              &ArrangementShown);
    DravikPutPopupWidget(kPopup, "CatalogsList",
                         CreateRSPanelList(kPkg, kPopup, "CatalogsList", control,
                                           &DravikCatalogsListCB, nullptr, nullptr));
    DravikPutPopupWidget(kPopup, "FilesList",
                         CreateRSPanelList(kPkg, kPopup, "FilesList", control, &DravikFilesListCB,
                                           nullptr, nullptr));
    ZrWidget preview = DravikPutPopupWidget(
        kPopup, "PreviewWindow",
        CreateRSPicture(kPkg, kPopup, "PreviewWindow", 0, control, nullptr, nullptr, nullptr));
    SetRSPictureTransparent(preview, 0);
    DravikPutPopupWidget(kPopup, "OkButton",
                         CreateRSButton(kPkg, kPopup, "OkButton", control, &DravikArrangementOk));
    DravikPutPopupWidget(kPopup, "CancelButton",
                         CreateRSButton(kPkg, kPopup, "CancelButton", control, &ZrAllowPopupClose));
    DravikPutPopupWidget(
        kPopup, "ApplyButton",
        CreateRSButton(kPkg, kPopup, "ApplyButton", control, &DravikArrangementApply));
    DravikEndPopup();
    // The layout reads the sizes of the preview and the buttons, so all of them must exist by now.
    // Control and window are fitted afterwards, around the buttons' final positions.
    LayoutArrangement();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(W("Window"));
}

void DravikShowArrangementPopup()
{
    if (!W("Window")) DravikBuildArrangementPopup();
    ZrPopupShow(W("Window"));
}

// Always builds the popup anew before showing it at the given position; the two float arguments
// are not used.
void DravikReopenArrangement(double x, double y, float, float)
{
    DravikBuildArrangementPopup();
    DravikShowPopupAt(kPopup, x, y);
}
