// A small program for the end-to-end test of the compound widgets: one popup with a tab control
// (a setting and a slider on its first page, a tree view with check states on its second), two
// panels split by a slide bar, a hyperlink, and buttons that run a long piece of work under the
// progress popup and open the colour, save, open and folder dialogs. Every callback appends a line
// to the file named first; the second argument is the folder the save dialog starts in. At start
// the probe writes where the test should click ("at NAME X Y", client coordinates of the named
// window).
//   wdgprobe OUTFILE FOLDER
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/comdial.h"
#include "kernel/arch/win32/sysdep/widget/hyperlink.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/slidebar.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"

namespace {

// Both are set from the command line at the top of WinMain. Note opens gOut by name on every call,
// so nothing may be noted before that assignment.
std::string gOut, gFolder;
// The callbacks get little more than the widget that fired, so the handles they need are kept
// here. AddTabs, AddSplit and WinMain fill them before the popup is shown; Report reads most of
// them back.
ZrWidget gPopup, gTabs, gSetting, gSlider, gLeftPanel, gRightPanel, gBar;
TreeView* gTree;
TreeViewItem *gRoom, *gWalls, *gDoors;

// Each line is appended and the file closed again, so a line can be read by another process as
// soon as Note returns, even while a dialog or the long work is still running. Lines from an
// earlier run stay in the file. If it can't be opened, the line is dropped and the probe goes on.
void Note(const std::string& line)
{
    if (FILE* f = fopen(gOut.c_str(), "a")) {
        fprintf(f, "%s\n", line.c_str());
        fclose(f);
    }
}

// The widget value is itself the window handle, so this is a plain cast with no lookup.
HWND H(ZrWidget w) { return reinterpret_cast<HWND>(w); }

// The line carries no window, so the reader has to know from the name which window the coordinates
// belong to: tab1 is relative to the tab control, roomstate and roomlabel to the tree.
void NoteAt(const char* name, int x, int y)
{
    Note(std::string("at ") + name + " " + std::to_string(x) + " " + std::to_string(y));
}

void TabSelected(ZrWidget, const char* label, const char* name)
{
    Note(std::string("tab ") + label + "/" + name);
}

int SettingSelected(ZrWidget, const char* label, const char* name)
{
    Note(std::string("setting ") + label + "/" + name);
    return 0;
}

void SliderDragged(ZrWidget, int value) { Note("slider drag " + std::to_string(value)); }
void SliderChanged(ZrWidget, int value) { Note("slider change " + std::to_string(value)); }

// A null item is written as "-", which keeps the cause in the same place on the line.
void TreeSelected(TreeViewItem*, TreeViewItem* item, int cause)
{
    Note("tree select " + std::string(item ? item->path : "-") + " " + std::to_string(cause));
}
int TreeExpanding(TreeViewItem* item, int flags)
{
    Note("tree expanding " + item->path + " " + std::to_string(flags));
    return 0;
}

// AskOpen and Open go to ZrSetShellOpenHooks. Their bodies just record the target, and start
// neither a browser nor a program.
int AskOpen(const char* target)
{
    Note(std::string("ask ") + target);
    return 0;
}
int Open(const char* target, int program)
{
    Note(std::string("open ") + target + (program ? " program" : ""));
    return 1;
}

void WorkCancelled() { Note("work cancel callback"); }

// Runs for at least 30 seconds if nobody stops it: 600 steps of 50 ms each. That leaves the test
// ample time to press cancel.
int Work(ZrWidget)
{
    // One string holding two lines, split by the line break, in the same form as the texts the
    // loop sets later.
    strseq* texts = NewStrSeq(2);
    AppendStrSeq(texts, "Pricing the drawing\nstep 100 of 100");
    ZrStartProgress(gPopup, "Working", texts, &WorkCancelled);
    DeleteStrSeq(texts);
    ZrShowProgressBar();
    for (int step = 1; step <= 600; step++) {
        Sleep(50);
        // A zero from either call ends the work, and a zero from the first skips the second. The
        // integer division turns steps into percent: step 5 gives 0, step 6 gives 1 and step 600
        // gives 100.
        if (!ZrSetProgressText(("Pricing the drawing\nstep " + std::to_string(step)).c_str()) ||
            !ZrSetProgress(step / 6)) {
            Note("work stopped at " + std::to_string(step));
            return 0;
        }
        // Written once, about a quarter of a second in (5 times 50 ms), as the sign that the loop
        // is turning and can be cancelled.
        if (step == 5) Note("work running");
    }
    ZrEndProgress();
    Note("work done");
    return 0;
}

int Colour(ZrWidget)
{
    rgb chosen = ZrChooseColor(gPopup, MakeRgb(10, 20, 30));
    Note("colour " + std::to_string(GetRgbRed(chosen)) + "," + std::to_string(GetRgbGreen(chosen)) +
         "," + std::to_string(GetRgbBlue(chosen)) + " first custom " +
         std::to_string(ZrGetCustomColors()[0]));
    return 0;
}

// The path buffer goes in holding the suggested name "plan". The result is null when nothing was
// chosen, and the index is passed by address so the dialog can report the file type picked.
int Save(ZrWidget)
{
    strpseq* filters = NewStrPSeq(2);
    // The patterns sit in static arrays, so the addresses handed to the list stay valid after this
    // function returns.
    static char plans[] = "*.zr", pdf[] = "*.pdf";
    AppendStrPSeq(filters, "Plans", plans);
    AppendStrPSeq(filters, "PDF files", pdf);
    int index = 1;
    char path[kComDialPathSize] = "plan";
    char* chosen = ZrChooseSaveFile(path, gPopup, filters, &index, "zr", gFolder.c_str());
    DeleteStrPSeq(filters);
    Note(chosen ? "saved " + std::string(chosen) + " index " + std::to_string(index)
                : "save cancelled");
    return 0;
}

void PreviewAttached(FileDialogHook*, ZrWidget child)
{
    // The label becomes a child of the window the dialog hands over. Windows destroys a child
    // together with its parent, so the handle need not be kept.
    CreateWindowA("STATIC", "Preview", WS_CHILD | WS_VISIBLE, 10, 250, 120, 20, H(child), nullptr,
                  GetModuleHandleA(nullptr), nullptr);
    Note("open dialog attach");
}

void PreviewSelected(FileDialogHook*, const char* path)
{
    Note(std::string("open select ") + path);
}

int OpenFile(ZrWidget)
{
    strpseq* filters = NewStrPSeq(1);
    static char plans[] = "*.zr";
    AppendStrPSeq(filters, "Plans", plans);
    int index = 0;
    char path[kComDialPathSize] = "";
    // The hook carries the two preview callbacks and belongs to this function. It has to outlive
    // the dialog, so it is deleted after ZrChooseOpenFile has returned.
    FileDialogHook* hook = ZrNewFileDialogHook();
    hook->attach = &PreviewAttached;
    hook->select = &PreviewSelected;
    char* chosen = ZrChooseOpenFile(path, gPopup, filters, &index, gFolder.c_str(), hook);
    delete hook;
    DeleteStrPSeq(filters);
    Note(chosen ? "opened " + std::string(chosen) + " index " + std::to_string(index)
                : "open cancelled");
    return 0;
}

int Folder(ZrWidget)
{
    char path[kComDialPathSize] = "";
    char* chosen = ZrChooseFolder(path, gPopup, "Where to", gFolder.c_str());
    Note(chosen ? "folder " + std::string(chosen) : "folder cancelled");
    return 0;
}

// Writes the state of the whole popup on one line, so the test can compare it before and after its
// clicks. The split's figures start from the numbers given in AddSplit: 100 for the left width,
// 430 for the bar, 436 and 180 for the right panel.
int Report(ZrWidget)
{
    Note("report tab=" +
         std::string(ZrGetTabControlSelection2(gTabs) ? ZrGetTabControlSelection2(gTabs) : "-") +
         " setting=" + ZrGetSettingSelectLabel(gSetting) +
         " slider=" + std::to_string(ZrSliderWidgetValue(gSlider)) +
         " room=" + std::to_string(TreeViewGetItemStateIndex(gRoom)) +
         " walls=" + std::to_string(TreeViewGetItemStateIndex(gWalls)) +
         " doors=" + std::to_string(TreeViewGetItemStateIndex(gDoors)) +
         " expanded=" + std::to_string(TreeViewIsItemExpanded(gRoom)) +
         " left=" + std::to_string(ZrGetWidgetWidth(gLeftPanel)) +
         " bar=" + std::to_string(ZrGetWidgetX(gBar)) +
         " right=" + std::to_string(ZrGetWidgetX(gRightPanel)) + "," +
         std::to_string(ZrGetWidgetWidth(gRightPanel)));
    return 0;
}

// A null parent makes a top-level item. Each item starts in the state "off", a name AddTabs has
// put in the tree's state images before the first call.
TreeViewItem* AddItem(TreeViewItem* parent, const char* title, const char* key)
{
    TreeViewItem* item = TreeViewNewItem();
    TreeViewPutItemTitle(item, title);
    TreeViewPutItemKey(item, key);
    TreeViewAppendItem(gTree, parent, item);
    TreeViewPutItemStateImage(item, "off");
    return item;
}

void AddTabs()
{
    gTabs = ZrCreateTabControl(gPopup, 10, 10, 300, 220, &TabSelected);
    ZrWidget plan =
        ZrCreateControl(ZrGetTabControl(gTabs), 0, 0, 290, 180, "", 0, 0, nullptr, nullptr);
    gSetting = ZrCreateSetting(plan, 10, 10, "Shelves", 1, 0, 0, 1, &SettingSelected);
    ZrAppendSetting(gSetting, "1", "1", "One shelf");
    ZrAppendSetting(gSetting, "2-3", "2", "Two or three shelves");
    ZrAppendSetting(gSetting, "4+", "4", "Four or more");
    gSlider = ZrCreateSlider(plan, 10, 60, "Depth", 0, 100, 40, 160, 6, nullptr, 0, &SliderDragged,
                             &SliderChanged, 1, 1);
    ZrAppendTabControl(gTabs, plan, "Plan", "plan");

    ZrWidget extras =
        ZrCreateControl(ZrGetTabControl(gTabs), 0, 0, 290, 180, "", 0, 0, nullptr, nullptr);
    // Zeroed first, so the callbacks not set here are null.
    TreeViewCallbacks cb = {};
    cb.selectionChanged = &TreeSelected;
    cb.expanding = &TreeExpanding;
    gTree = TreeViewCreateWithChecks(extras, 5, 5, 270, 160, 1, &cb);
    // In a Win32 tree view state index 0 means no state image, so the list begins with a filler
    // and the pictures in use follow it. The icons from LoadIconA are shared system ones and must
    // not be destroyed.
    TreeImageList* states = TreeImageListNew(16, 16, 3);
    HICON off = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING));
    HICON on = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_INFORMATION));
    TreeImageListAddIcon(states, "blank", off);
    TreeImageListAddIcon(states, "off", off);
    TreeImageListAddIcon(states, "on", on);
    TreeViewPutStateImageList(gTree, states);
    gRoom = AddItem(nullptr, "Room", "room");
    gWalls = AddItem(gRoom, "Walls", "walls");
    gDoors = AddItem(gRoom, "Doors", "doors");
    ZrAppendTabControl(gTabs, extras, "Tree", "tree");
    // Sizing and selecting come after both pages are appended and before any point is measured,
    // since the rectangles read below depend on the final layout.
    ZrAutoSizeTabControl(gTabs, 300, 220);
    ZrSelectTabControlTab(gTabs, 0);

    HWND row = H(ZrGetTabControl(gTabs));
    RECT r;
    // Item 1 is the second tab, counted from zero. The centre of its rectangle is noted: edges at
    // 40 and 80 give x 60.
    SendMessageA(row, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    NoteAt("tab1", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    int cw = 0, ch = 0;
    ZrGetSettingCell(gSetting, &cw, &ch);
    // One cell plus half a cell is the middle of the second choice: a width of 30 gives 45.
    NoteAt("setting2", cw + cw / 2, ch / 2);
    ZrWidget track = ZrGetSliderTrack(gSlider);
    // Both slider points share the same y, so a drag from one to the other is purely horizontal.
    NoteAt("knob", ZrCtrlX(track) + 5, 7);
    NoteAt("trackend", ZrGetWidgetWidth(track) + 40, 7);
}

// Must run after AddTabs, which fills gRoom and gTree; WinMain calls it once the popup is shown.
void NoteTreePoints()
{
    RECT text;
    HTREEITEM room = gRoom->handle;
    // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it is about to
    // fill. TRUE in the message asks for the label's bounds alone.
    memcpy(&text, &room, sizeof room);
    SendMessageA(gTree->control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
    // The state image stands to the left of the label and is 16 pixels wide, so 8 pixels back from
    // the text is its middle.
    NoteAt("roomstate", text.left - 8, (text.top + text.bottom) / 2);
    NoteAt("roomlabel", text.left + 5, (text.top + text.bottom) / 2);
}

// The three parts touch with no gap: 330 plus 100 is 430, where the bar starts, and 430 plus 6 is
// 436, where the right panel starts. Change one number and the others must follow.
void AddSplit()
{
    gLeftPanel = ZrCreateControl(gPopup, 330, 10, 100, 120, "", 0, 1, nullptr, nullptr);
    gBar = ZrCreateSlideBar(gPopup, 430, 10, 6, 120, 1);
    gRightPanel = ZrCreateControl(gPopup, 436, 10, 180, 120, "", 0, 1, nullptr, nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // The count includes the program's own name, so two arguments make 3. With fewer there is no
    // output file to write to, and the exit code 2 is the one sign.
    if (__argc < 3) return 2;
    gOut = __argv[1];
    gFolder = __argv[2];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    // Installed before the links are created, so that a click already finds the recording hooks.
    ZrSetShellOpenHooks({&AskOpen, &Open, nullptr});
    HWND owner = reinterpret_cast<HWND>(ZrCreateWindow(nullptr, 10, 10, "wdgprobe", nullptr));
    gPopup = ZrCreatePopup(reinterpret_cast<ZrWidget>(owner), 640, 330, "Widgets", 2, 0, 0, 0, 0, 0,
                           0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    AddTabs();
    AddSplit();
    ZrCreateHyperLink(gPopup, 330, 150, "Catalogue:", "dravik.example", "https://dravik.example/",
                      0, 0);
    ZrCreateHyperLink(gPopup, 330, 185, "Installer:", "setup", "C:\\setup.exe", 0, 0);
    ZrCreateButton(gPopup, 330, 260, "Work", nullptr, 0, 0, &Work);
    ZrCreateButton(gPopup, 400, 260, "Colour", nullptr, 0, 0, &Colour);
    ZrCreateButton(gPopup, 480, 260, "Save", nullptr, 0, 0, &Save);
    ZrCreateButton(gPopup, 550, 260, "Report", nullptr, 0, 0, &Report);
    ZrCreateButton(gPopup, 330, 295, "Open", nullptr, 0, 0, &OpenFile);
    ZrCreateButton(gPopup, 400, 295, "Folder", nullptr, 0, 0, &Folder);
    ZrPopupShow(gPopup);
    NoteTreePoints();
    // Comes after every "at" line, so a test that waits for it can rely on all the points being in
    // the file.
    Note("ready");
    return ZrNotifyMainLoop(ZrGetMainWindow());
}
