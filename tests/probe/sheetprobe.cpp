// A small program for the end-to-end test of the sheet: one popup with a price list sheet (a
// fixed header row, row labels, editable names, decimal prices, a material choice per row and a
// button column) and a text field beside it; its owner is a main window of the program's own
// class. Every callback of the owner appends a line to the file named first.
//   sheetprobe OUTFILE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"

namespace {

// The sheet draws its contents from callbacks over gRows, the one store of the price list: it asks
// Size for its extent and Cell for each cell's look and text. Select keeps the selected column and
// row in globals, which Cell reads to mark the cell and the choice callbacks read to find their
// row. Chosen and AcceptEdit write back into gRows, and the user's actions are logged through
// Note. Sheet row 0 is the header, so sheet row r shows gRows[r - 1]. WinMain must fill gRows
// before it creates the sheet, since Cell indexes it unchecked.
std::string gOut;
ZrWidget gSheet;

void Note(const std::string& line)
{
    // Opened and closed for each line, so a reader sees an event as soon as it is noted. Append
    // mode keeps what the file already held.
    if (FILE* f = fopen(gOut.c_str(), "a")) {
        fprintf(f, "%s\n", line.c_str());
        fclose(f);
    }
}

constexpr int kRows = 40;
constexpr int kColumns = 5;
// Widths and headers share the column order of the switch in Cell; a new column needs an entry in
// both and a case there.
const int kWidths[kColumns] = {50, 90, 60, 70, 40};
const char* kHeaders[kColumns] = {"Row", "Name", "Price", "Material", ""};

struct Row {
    std::string name;
    std::string integer, fraction;
    std::string material;
};
std::vector<Row> gRows;
// -1 matches no cell, so nothing is marked until Select first runs.
int gSelectedColumn = -1, gSelectedRow = -1;
// Backs the row label's text, because the cell takes a bare pointer that must outlive Cell's
// return. The next label overwrites it.
std::string gText;

std::string At(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

// One row more than gRows holds, for the header: 41 rows for 40 entries.
void Size(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = kColumns;
    *rows = kRows + 1;
}

void Pressed(ZrWidget, int c, int r) { Note("button " + At(c, r)); }

// Builds a two-level list: a group has a null name and a list of its own, a leaf has a name and no
// list. The leaf names are the values stored in Row::material.
void ChoiceList(ZrWidget, pseq* list, char* current, int size)
{
    pseq* wood = NewPSeq(2);
    AppendPSeq(wood, NewSheetChoiceItem("Oak", "oak", nullptr));
    AppendPSeq(wood, NewSheetChoiceItem("Beech", "beech", nullptr));
    pseq* metal = NewPSeq(1);
    AppendPSeq(metal, NewSheetChoiceItem("Steel", "steel", nullptr));
    AppendPSeq(list, NewSheetChoiceItem("Wood", nullptr, wood));
    AppendPSeq(list, NewSheetChoiceItem("Metal", nullptr, metal));
    // With no row or the header selected there is no material to report, and current is left as it
    // came.
    if (gSelectedRow < 1) return;
    snprintf(current, size_t(size), "%s", gRows[size_t(gSelectedRow - 1)].material.c_str());
}

// The callback gets no cell position, so the choice goes to the row Select noted last. The repaint
// makes Cell run again and show the new material.
void Chosen(ZrWidget sheet, const char* title, const char* name)
{
    Note(std::string("choice ") + title + "/" + name);
    if (gSelectedRow > 0) gRows[size_t(gSelectedRow - 1)].material = name;
    ZrRepaintSheet(sheet);
}

void Cell(ZrWidget, int c, int r, SheetCell* cell, int)
{
    // Defaults for a plain text cell; the cases below change just what their column needs.
    cell->width = kWidths[c];
    cell->height = 18;
    cell->align = SHEET_ALIGN_LEFT;
    cell->kind = SHEET_CELL_TEXT;
    cell->selectable = r > 0;
    cell->editable = 0;
    cell->clip = 1;
    cell->background = MakeRgbKind(RgbKindNone);
    cell->current = cell->selected = c == gSelectedColumn && r == gSelectedRow;
    cell->choiceCallback = nullptr;
    cell->choiceListCallback = nullptr;
    cell->buttonCallback = nullptr;
    // The header returns here, before r - 1 could wrap round to a huge index.
    if (r == 0) {
        cell->text = kHeaders[c];
        cell->background = MakeRgb(200, 215, 235);
        return;
    }
    const Row& row = gRows[size_t(r - 1)];
    switch (c) {
    case 0:
        gText = "Row " + std::to_string(r);
        cell->text = gText.c_str();
        break;
    case 1:
        cell->text = row.name.c_str();
        cell->editable = 1;
        break;
    case 2:
        // The price comes in two parts, as "55" and ".50" for row 2, with a fixed width for the
        // fraction.
        cell->align = SHEET_ALIGN_DECIMAL;
        cell->integerPart = row.integer.c_str();
        cell->fractionPart = row.fraction.c_str();
        cell->fractionWidth = 22;
        cell->editable = 1;
        break;
    case 3:
        cell->kind = SHEET_CELL_CHOICE;
        cell->text = row.material.c_str();
        cell->choiceCallback = &Chosen;
        cell->choiceListCallback = &ChoiceList;
        break;
    default:
        cell->kind = SHEET_CELL_BUTTON;
        cell->text = "...";
        cell->buttonCallback = &Pressed;
        break;
    }
}

void Select(ZrWidget sheet, int c, int r)
{
    gSelectedColumn = c;
    gSelectedRow = r;
    Note("select " + At(c, r));
    ZrRepaintSheet(sheet);
}

int Activate(ZrWidget, int c, int r)
{
    Note("activate " + At(c, r));
    return 0;
}

void View(ZrWidget, int c, int r) { Note("view " + At(c, r)); }

void BeginEdit(ZrWidget, int c, int r) { Note("begin " + At(c, r)); }

int AcceptEdit(ZrWidget, int c, int r, const char* text)
{
    Note("accept " + At(c, r) + " " + text);
    // The name column becomes editable only below the header, so r is at least 1 here.
    if (c == 1) gRows[size_t(r - 1)].name = text;
    return 1;
}

void Changed(ZrWidget, int c, int r, const char* text) { Note("changed " + At(c, r) + " " + text); }

void EndEdit(ZrWidget, int c, int r) { Note("end " + At(c, r)); }

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (__argc < 2) return 2;
    gOut = __argv[1];
    const char* names[] = {"Shelf", "Wardrobe", "Drawer", "Cabinet", "Bench"};
    const char* materials[] = {"oak", "beech", "steel"};
    // For i = 7 this gives "Drawer 8", price 145 and ".50", material beech, shown in sheet row 8.
    for (int i = 0; i < kRows; i++)
        gRows.push_back({names[i % 5] + std::string(" ") + std::to_string(i + 1),
                         std::to_string(40 + 15 * i), i % 2 ? ".50" : ".00", materials[i % 3]});
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrInitControls();
    ZrWidget owner = ZrCreateWindow(nullptr, 10, 10, "sheetprobe", nullptr);
    ZrWidget popup = ZrCreatePopup(owner, 520, 280, "Sheet", 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
    gSheet = ZrCreateSheet(popup, 10, 10, 380, 200, 1, 1);
    ZrRegisterSheetCallbacks(gSheet, &Select, &Activate, nullptr, &Cell, &Size, &View, nullptr);
    ZrRegisterSheetCallbacks(gSheet, &BeginEdit, &AcceptEdit, &Changed, &EndEdit);
    // The one fixed row is the header that Cell draws for r == 0.
    ZrSetSheetFixedRows(gSheet, 1);
    ZrCreateTextFieldAt(popup, 400, 30, 10, "Note", 1, 0, nullptr, 1, nullptr, nullptr, nullptr);
    ZrPopupShow(popup);
    ZrSetPopupPos(popup, 40, 40);
    ZrSetTopMost(popup);
    return ZrNotifyMainLoop(ZrGetMainWindow());
}
