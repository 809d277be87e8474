// A small program for the end-to-end test of the print preview: it spools two printouts on the
// default printer (the tests' CUPS queue), "Drawing" of two pages and "List" of three, and opens
// the preview. Every tenth of a second it appends the view's state to the file named first when
// it changed ("view JOB PAGE X Y ZOOM STATE ticks ..." with 1 for each page that prints), and at
// start where the test should click ("at NAME X Y", client coordinates of the named window).
//   previewprobe OUTFILE FOLDER
#include <windows.h>

#include <commctrl.h>
#include <winspool.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/ui/preview/preview.h"

namespace {

std::string gOut, gLast;

void Note(const std::string& line)
{
    if (FILE* f = fopen(gOut.c_str(), "a")) {
        fprintf(f, "%s\n", line.c_str());
        fclose(f);
    }
}

ZRPRINTER* DefaultPrinter()
{
    char name[256];
    DWORD size = sizeof name;
    if (!GetDefaultPrinterA(name, &size)) return nullptr;
    HANDLE handle = nullptr;
    if (!OpenPrinterA(name, &handle, nullptr)) return nullptr;
    LONG bytes = DocumentPropertiesA(nullptr, handle, name, nullptr, nullptr, 0);
    std::vector<BYTE> block(bytes > 0 ? size_t(bytes) : 1);
    bool ok = bytes > 0 &&
              DocumentPropertiesA(nullptr, handle, name, reinterpret_cast<DEVMODEA*>(block.data()),
                                  nullptr, DM_OUT_BUFFER) == IDOK;
    ClosePrinter(handle);
    return ok ? ZrNewPrinter("winspool", name, block.data()) : nullptr;
}

bool Spool(const char* title, int pages, const char* folder)
{
    PixWindowRec* px = OpenEmfSpoolPrinterForRecord(DefaultPrinter(), title);
    if (!px) return false;
    std::string file = std::string(folder) + "\\printout.pss";
    if (FILE* f = fopen(file.c_str(), "wb")) {
        fprintf(f, "(Arial) findfont 40 scalefont setfont\n");
        for (int i = 1; i <= pages; ++i) {
            if (i > 1) fprintf(f, "showpage\n");
            fprintf(f, "4 setlinewidth newpath 40 40 moveto 500 40 lineto 500 700 lineto "
                       "40 700 lineto closepath stroke\n");
            fprintf(f, "80 150 (%s %d) ashow\n", title, i);
        }
        fclose(f);
    }
    ZrPssBeginOutput(px, 0.2, 0.28);
    ZrPssBeginPage(px);
    PssCompile(file.c_str());
    ZrPssEndPage(px);
    ZrPssEndOutput(px);
    ZrClosePrinter(px);
    return true;
}

void CALLBACK NoteView(HWND, UINT, UINT_PTR, DWORD)
{
    PreviewState& s = Preview();
    if (!s.view) return;
    // Whether each page prints, job by job ("ticks 11 000").
    std::string ticks = "ticks";
    for (int j = 0; j < EmfDocJobCount(s.doc); ++j) {
        ticks += ' ';
        EmfSpoolJob* job = EmfDocGetJob(s.doc, j);
        for (int i = 0; i < EmfJobPageCount(job); ++i)
            ticks += IsEmfPageChecked(s.doc, job, i) ? '1' : '0';
    }
    char line[160];
    snprintf(line, sizeof line, "view %d %d %d %d %d %d %s", EmfDocFindJob(s.doc, s.view->job),
             s.view->page, s.view->x, s.view->y, s.zoom, s.zoomState, ticks.c_str());
    if (line == gLast) return;
    gLast = line;
    Note(line);
}

void NotePoints()
{
    HWND paper = reinterpret_cast<HWND>(ZrGetWidget("ZR", "EmfPreviewer", "Paper"));
    RECT r;
    GetClientRect(paper, &r);
    Note("at paper " + std::to_string(r.right / 2) + " " + std::to_string(r.bottom / 2));
    TreeView* tree = TreeViewFromWidget(ZrGetWidget("ZR", "EmfPreviewer", "Tree"));
    TreeViewItem* list = tree ? TreeViewFindItem(tree, "/1") : nullptr;
    if (list) {
        RECT text;
        HTREEITEM item = list->handle;
        memcpy(&text, &item, sizeof item);
        SendMessageA(tree->control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text));
        Note("at list " + std::to_string(text.left + 5) + " " +
             std::to_string((text.top + text.bottom) / 2));
        // The tick box stands before the item's 16-pixel image.
        Note("at liststate " + std::to_string(text.left - 16 - 8) + " " +
             std::to_string((text.top + text.bottom) / 2));
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 3) return 2;
    gOut = __argv[1];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    ZrCreateWindow(nullptr, 10, 10, "previewprobe", nullptr);
    // The kernel's texts, as the program loads them: the preview's labels come from there.
    RegisterHomeDirs();
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    LoadResFileIn(GetHomeDir(), "/res/draw/common.res", static_cast<int32_t>(0x80000000u));
    Note("spooling");
    BeginEmfSpoolDoc();
    if (!Spool("Drawing", 2, __argv[2]) || !Spool("List", 3, __argv[2])) {
        Note("no printer");
        return 3;
    }
    Note("spooled");
    OpenEmfPreviewer();
    Note("shown");
    NotePoints();
    SetTimer(nullptr, 0, 100, &NoteView);
    Note("ready");
    int code = ZrNotifyMainLoop(ZrGetMainWindow());
    EndEmfSpoolDoc();
    return code;
}
