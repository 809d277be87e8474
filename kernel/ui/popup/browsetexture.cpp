// The texture browser.
#include "kernel/ui/popup/browsetexture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/core/piccache.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

// Shows the pictures of one folder as a grid of thumbnails and hands the chosen one's path back to
// the popup's opener. Showing the popup lists the folder into gList, and a picture is read into
// the cache when its cell is first painted. Selecting a cell records column and row, which OK,
// Apply and a double click turn back into a list entry through EntryAt. Closing releases the
// cached pictures and the list, while gFolder lives on until the program quits, so the next
// opening lists the same folder again.
ZR_SOURCE_NAME("kernel/ui/popup/browsetexture");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "BrowseTexture";
// PictureAt, SheetSize and EntryAt all rest on this number, which turns a cell into a list index
// and back.
constexpr int kColumns = 3;
// A cell takes the 140 square with 5 free on either side. In the height the square runs from 8 to
// 148 and the name is drawn at 161, so a change of kBox must be followed in PaintThumbnail too.
constexpr int kCellWidth = 150;
constexpr int kCellHeight = 166;
constexpr double kBox = 140;

struct TextureEntry {
    std::string path;  // absolute
    // Set once the cache holds the picture for this entry; FreeList releases just these.
    bool loaded = false;
};

// Null while no folder is listed; Count then gives 0 and every cell is empty.
std::vector<TextureEntry>* gList = nullptr;
char* gFolder = nullptr;
// The selected cell, both -1 when there is none. They name a place in the grid, not a file, so
// they must be reset whenever the list is read anew.
int gColumn = -1, gRow = -1;
bool gQuitHookPut = false;

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }

const char* CurrentFolder()
{
    // Taken from the preferences on first use; after that the browser's own choice counts until
    // ReturnPath stores it. The text is never null, only empty.
    if (!gFolder) {
        const char* folder = GetTexturePath();
        gFolder = CopyStr(folder ? folder : "");
    }
    return gFolder;
}

// The picture cache keys its pictures by lower-case name, which it makes in the buffer.
std::vector<char> CacheName(const std::string& path)
{
    // A copy, so that the cache's lower-casing leaves the entry's path as it is shown and
    // returned.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    return name;
}

void FreeList()
{
    if (!gList) return;
    for (TextureEntry& e : *gList)
        if (e.loaded) ReleasePicture(CacheName(e.path).data(), 1);
    delete gList;
    gList = nullptr;
}

void ReadList()
{
    // The old list goes first, so that its loaded pictures are released before their paths are
    // lost.
    FreeList();
    gList = new std::vector<TextureEntry>;
    char expanded[kPathBufSize];
    ExpandPathVars(expanded, CurrentFolder());
    char folder[kPathBufSize];
    mSafeStrCpy(folder, ExpandFullPath(expanded));
    strseq* names = ListDir(folder, "", &CompareLangOrder, 0);
    // The sequence is walked from its own first to last index, both included; a folder that gives
    // no sequence leaves an empty list.
    for (int i = names ? names->first : 0; names && i <= names->last; i++) {
        char path[kPathBufSize];
        mSafeSPrintf(path, "%s/%s", folder, GetStrSeq(names, i));
        std::string absolute = MakeAbsolutePath(path);
        if (IsBrowsableTexture(absolute.c_str())) gList->push_back({absolute, false});
    }
    if (names) DeleteStrSeq(names);
}

void FreeAtQuit()
{
    FreeList();
    std::free(gFolder);
    gFolder = nullptr;
}

int Count() { return gList ? static_cast<int>(gList->size()) : 0; }

TextureEntry* EntryAt(int column, int row)
{
    if (column < 0 || row < 0 || column >= kColumns) return nullptr;
    // With three columns, column 1 of row 2 is index 7, the eighth entry. A column of 3 or more is
    // refused above, as it would otherwise reach into the next row. The pointer holds until the
    // list next changes.
    const int index = column + kColumns * row;
    return index < Count() ? &(*gList)[static_cast<size_t>(index)] : nullptr;
}

void EnableReturns()
{
    const int on = gColumn != -1 && gRow != -1 ? 1 : 0;
    ZrEnableWidget(Find("OKButton"), on);
    ZrEnableWidget(Find("ApplyButton"), on);
}

void ResetSheet()
{
    // The selection is cleared before EnableReturns reads it, which turns OK and Apply off.
    gColumn = gRow = -1;
    EnableReturns();
    ZrSetSheetViewStart(Find("BrowserSheet"), 0, 0);
    ZrRepaintSheet(Find("BrowserSheet"));
}

// The cell's picture, read into the cache on first sight; a file that cannot be read leaves
// the list, and the next one takes its cell. The cells after it, perhaps painted already in
// this paint, now show other pictures: the sheet is painted again.
DibHandle PictureAt(int column, int row)
{
    // Ends at the latest when the list runs out, since each failed read takes one entry away.
    for (;;) {
        TextureEntry* e = EntryAt(column, row);
        if (!e) return nullptr;
        std::vector<char> name = CacheName(e->path);
        if (e->loaded) return GetPicture(name.data(), 1);
        ZrPushCursor(ZR_CURSOR_WAIT);
        const int32_t read = LoadPicture(name.data(), 1);
        ZrPopCursor();
        if (read) {
            e->loaded = true;
            return GetPicture(name.data(), 1);
        }
        // The pointer's distance from the start of the list is the entry's index. Erasing makes
        // the pointer stale, so the loop looks the cell up again instead of using it.
        gList->erase(gList->begin() + (e - gList->data()));
        if (ZrWidget sheet = Find("BrowserSheet")) ZrRepaintSheet(sheet);
    }
}

// ---- Sheet ----

void SheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = kColumns;
    *rows = (Count() + kColumns - 1) / kColumns;
}

// Rows are rounded up, so seven pictures give three rows and leave two cells without an entry;
// those cannot be selected and get no lines.
void SheetCellOf(ZrWidget, int column, int row, SheetCell* cell, int)
{
    const bool entry = EntryAt(column, row) != nullptr;
    cell->text = "";
    cell->width = kCellWidth;
    cell->height = kCellHeight;
    cell->background = ZrGetBtnFaceColor();
    cell->editable = 0;
    cell->selectable = entry ? 1 : 0;
    cell->verticalLineType = cell->horizontalLineType = entry ? 4 : 0;
    const bool selected = column == gColumn && row == gRow;
    cell->current = selected ? 1 : 0;
    cell->textColour = selected ? ZrGetHighlightTextColor() : GetIndexColor(1);
}

void PaintThumbnail(ZrWidget, PixWindowRec* px, int column, int row, double x, double y)
{
    DibHandle dib = PictureAt(column, row);
    if (!dib) return;
    RectValue box = MakeRect(x + 5, y + 8, kBox, kBox);
    // The whole square is painted white, so the parts a wide or tall picture does not cover stay
    // white.
    ScrnFillRect(px, box.x, box.y, kBox, kBox, MakeRgb(255, 255, 255));
    const RectValue size = ZrGetDIBRect(dib);
    // A picture of zero height counts as square, which avoids dividing by it.
    const double ratio = size.height > 0 ? size.width / size.height : 1;
    if (ratio - 1 > 1e-10) {
        // The longer side fills the square and the shorter is scaled and centred: a 280 by 140
        // picture is drawn 140 wide and 70 high, moved down by 35.
        box.height = static_cast<float>(kBox * size.height / size.width);
        box.y += kBox / 2 - box.height / 2;
    } else if (1 - ratio > 1e-10) {
        box.width = static_cast<float>(kBox * size.width / size.height);
        box.x += kBox / 2 - box.width / 2;
    }
    ZrDrawDIB(px, size, box, dib, 1);
    // Looked up only after PictureAt, which may have removed unreadable entries and moved another
    // file into this cell. As a picture was found, there is an entry here.
    TextureEntry* e = EntryAt(column, row);
    const size_t slash = e->path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? e->path : e->path.substr(slash + 1);
    ScrnText(px, x + 6, y + 161, 11, MakeFont(4, 0, 0), name.c_str(), 0);
}

void CellSelected(ZrWidget, int column, int row)
{
    gColumn = column;
    gRow = row;
    EnableReturns();
}

// The chosen picture back to the opener; 0 when none is chosen.
int ReturnPath(int32_t remove)
{
    TextureEntry* e = EntryAt(gColumn, gRow);
    if (!e) return 0;
    const std::string path = e->path;
    // The path must be in the arguments before ReturnPopup gives control back to the opener.
    if (PopupCallArgs* args = FindPopupCallArgs(kPkg, kPopup))
        PutPopupArgStr(args, "path", path.c_str());
    ReturnPopup(kPkg, kPopup, remove);
    // The folder becomes the stored texture folder only when a picture is returned; Cancel leaves
    // the preference alone.
    PutTexturePath(CurrentFolder());
    SavePrefs();
    return 1;
}

int DoubleClicked(ZrWidget, int, int) { return ReturnPath(1); }

// ---- Buttons and callbacks ----

int FolderPressed(ZrWidget button)
{
    // Disabled while the dialog is open, so that it cannot be pressed a second time.
    ZrEnableWidget(button, 0);
    char chosen[kPathBufSize] = "";
    const char* start = GetTexturePath();
    const char* folder =
        ChooseFolderDialog(chosen, Find("Window"), Text("BrowseTexturesFolderTitle"),
                           start && *start ? start : CurrentFolder());
    ZrEnableWidget(button, 1);
    // A cancelled dialog or the same folder again changes nothing: list, pictures and selection
    // stay.
    if (folder && *folder && std::strcmp(folder, CurrentFolder()) != 0) {
        ReplaceStr(&gFolder, folder);
        ReadList();
        // Follows ReadList, since the old column and row would now point at a different file.
        ResetSheet();
    }
    return 0;
}

int OkPressed(ZrWidget) { return ReturnPath(1); }

int ApplyPressed(ZrWidget)
{
    // The result is dropped: Apply answers 0 whether or not a picture was chosen.
    ReturnPath(0);
    return 0;
}

int CancelPressed(ZrWidget)
{
    ReturnPopup(kPkg, kPopup, 1);
    return 1;
}

void Shown(ZrWidget)
{
    // Read at each showing, so files added or deleted since the last one are noticed.
    ReadList();
    ResetSheet();
    if (GetSelectObj()) EnableBrowseTexture(1);
}

int Closing(ZrWidget)
{
    ResetSheet();
    FreeList();
    return 1;
}

void BuildBrowseTexture()
{
    if (!GetRSPkgParent("ZRBrowseTexture")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenBrowseTexture);
    // Building happens again on each reopening, but the quit callback must be put only once.
    if (!gQuitHookPut) {
        PutQuitCallback(&FreeAtQuit);
        gQuitHookPut = true;
    }
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, &Closing, 1, nullptr, nullptr, 100,
                    100, Text("Textures"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget folder =
        CreateButton(control, &FolderPressed, 10, 10, Text("FolderLabel"), 0, 0, nullptr);
    Put("FolderBrowseButton", folder);
    RSSheetCallbacks callbacks {};
    callbacks.select = &CellSelected;
    callbacks.activate = &DoubleClicked;
    callbacks.cell = &SheetCellOf;
    callbacks.size = &SheetSize;
    callbacks.drawCell = &PaintThumbnail;
    ZrWidget sheet = CreateSheet(control, kColumns, 2, 0, 0, 1, 0, 1, &callbacks, 10,
                                 ZrGetWidgetDown(folder) + 12, 0, 0);
    Put("BrowserSheet", sheet);
    ZrWidget apply = CreateButton(control, &ApplyPressed, 10, 10, Text("Apply"), 0, 0, nullptr);
    Put("ApplyButton", apply);
    // The buttons are placed from the right: Apply ends flush with the sheet, then Cancel and OK
    // each stand 6 to the left of the one before.
    ZrSetWidgetPos(apply, ZrGetWidgetRight(sheet) - ZrGetWidgetWidth(apply),
                   ZrGetWidgetDown(sheet) + 12);
    ZrWidget cancel = CreateButton(control, &CancelPressed, 10, 10, Text("Cancel"), 0, 1, nullptr);
    Put("CancelButton", cancel);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrWidget ok = CreateButton(control, &OkPressed, 10, 10, Text("OkButtonLabel"), 1, 0, nullptr);
    Put("OKButton", ok);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(apply));
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

int32_t IsBrowsableTexture(const char* path)
{
    // A null path, a folder or a missing file is refused before the extension is looked at.
    if (!path || IsRegularFile(path) != 1) return 0;
    for (const char* extension : {".tif", ".tga", ".dib", ".bmp", ".jpg", ".jpeg", ".lwi"})
        if (HasTailEx(path, extension, 1)) return 1;
    return 0;
}

void OpenBrowseTexture()
{
    // Built on first use and then shown again, with the Shown callback refreshing its contents.
    if (!Find("Window")) BuildBrowseTexture();
    ZrPopupShow(Find("Window"));
}

void ReopenBrowseTexture(double x, double y, float, float)
{
    // Builds without asking whether a window exists, as it serves the reload; the position is
    // restored before showing, the size is left to the layout.
    BuildBrowseTexture();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

void EnableBrowseTexture(int32_t enable)
{
    // Does nothing while the browser has not been built.
    if (ZrWidget control = Find("Control")) ZrEnableChildren(control, enable);
}
