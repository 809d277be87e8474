// A small program for the end-to-end test of the database editor: it offers the shipped price
// list of its data tree for editing and opens the editor's first dialog in the given language.
// Each time the table sheet is shown it appends the sheet's text and the screen rectangle of
// the first price cell to the file named first:
//   sheet <client x> <client y> <width> <height>
//   fit <per column: its width and the widest of its texts in the font it is drawn in>
//   <the sheet's rows, cells ended by tabs>
//   end
//   dbeditprobe OUTFILE LANGUAGE [admin]
// With "admin" the editor requires the administrator password stored in the data tree.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/home.h"
#include "kernel/basic/money.h"
#include "kernel/basic/rs.h"
#include "kernel/dbms/dbms.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/dbedit/dbedit.h"

namespace {

std::string gOut;

intptr_t SheetShown(PopupCallArgs*)
{
    ZrWidget sheet = ZrGetWidget("ZR", "DBMSM3", "Sheet");
    // The sheet's layout: columns from x = 4 with a pitch of width + 6, rows 18 high with a
    // pitch of 20; a column is as wide as its header cell says.
    SheetInfo* info = ZrGetSheetInfo(sheet);
    SheetCell cell;
    InitSheetCell(&cell);
    RectValue price = {4, 20, 0, 18};
    for (int column = 0; column <= 3; column++) {
        info->cellCallback(sheet, column, 0, &cell, 1);
        if (column < 3)
            price.x += cell.width + 6;
        else
            price.width = float(cell.width);
    }
    // Measured by the system in the face and size the sheet gives each cell.
    std::string fit = "fit";
    int32_t columns = 0, rows = 0;
    info->sizeCallback(sheet, &columns, &rows);
    HDC dc = GetDC(reinterpret_cast<HWND>(sheet));
    for (int column = 0; column <= 3; column++) {
        info->cellCallback(sheet, column, 0, &cell, 1);
        const int width = cell.width;
        int widest = 0;
        for (int row = 0; row < rows; row++) {
            info->cellCallback(sheet, column, row, &cell, 1);
            HFONT font = ZrCreateTrueTypeFont(cell.font, cell.fontSize);
            HGDIOBJ old = SelectObject(dc, font);
            SIZE size {};
            const char* text = cell.text ? cell.text : "";
            GetTextExtentPoint32A(dc, text, int(strlen(text)), &size);
            SelectObject(dc, old);
            DeleteObject(font);
            widest = size.cx > widest ? int(size.cx) : widest;
        }
        fit += " " + std::to_string(width) + " " + std::to_string(widest);
    }
    ReleaseDC(reinterpret_cast<HWND>(sheet), dc);
    if (FILE* f = fopen(gOut.c_str(), "ab")) {
        fprintf(f, "sheet %d %d %d %d\n", int(price.x), int(price.y), int(price.width),
                int(price.height));
        fprintf(f, "%s\n", fit.c_str());
        fprintf(f, "%send\n", SheetText(sheet).c_str());
        fclose(f);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 3 || (__argc > 3 && std::string(__argv[3]) != "admin")) return 2;
    gOut = __argv[1];
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    InitRs();
    SetRsLanguage(__argv[2]);
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    LoadLangMoneySettings(__argv[2]);
    LoadLangDecimalSettings(__argv[2]);
    ZrWidget owner = ZrCreateWindow(nullptr, 10, 10, "dbeditprobe", nullptr);
    ZrPutWidget("ZR", "Main", "Window", owner);
    const std::string prices = std::string(GetHomeDir()) + "/dravik/res/main/price.db";
    RegisterEditableDb("DravikMain", "Prices", prices.c_str());
    PutPopupCallback("ZR", "DBMSM3", &SheetShown);
    DBMSPutAdminPasswdRequired(__argc > 3 ? 1 : 0);
    DBMSShowMenu1();
    RunPopupCallback("ZR", "DBMSM1");
    return ZrNotifyMainLoop(owner);
}
