// The RGB colour selection dialog.
#include "kernel/ui/popup/surfaceSelectRGB.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/surface/surfaceRGBDatabase.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

// Lets the user pick a colour by number, through the Windows chooser or from a sheet of named
// database colours, and hands it back through the popup's call arguments. Showing the window loads
// the database and marks the dialog as opening; the call callback then fills the fields from the
// arguments and ends that phase. From there the sheet, the chooser and the fields all feed the
// same packed colour and widgets. OK and Apply write the fields back into the arguments, Cancel
// writes nothing, and closing frees the database, so rows can be read only in between.
ZR_SOURCE_NAME("kernel/ui/popup/surfaceSelectRGB");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "SurfaceSelectRGB";
// Size of the buffers for a colour's name; GetRgbColorAt is given it as the limit.
constexpr int kNameSize = 300;

// The width is also used to centre the colour swatch; the header is a resource key, translated
// when the cell is drawn.
struct Column {
    int width;
    const char* header;
};
// The order is fixed by the cell code: 0 is the name, 1 the swatch, 2 to 4 the components. The
// count 5 is written out where columns are checked, so a new column needs changes there too.
constexpr Column kColumns[] = {
    {160, "Description"}, {60, "Color"}, {60, "Red"}, {60, "Green"}, {60, "Blue"}};

// The packed colour, red in the lowest byte, then green and blue. It follows the three number
// fields and is the starting colour of the Windows chooser.
rgb gColour = 0;
// 1 from the showing of the window until PopupCalled has filled it. While it is set, filling
// fields and selecting rows does not enable Apply.
int32_t gOpening = 0;
// Row 0 is the header and colours start at row 1; -1 means that no row has been selected yet.
int32_t gSelectedRow = -1;
// 0 only while RefreshCategories selects a category, so that CategoryChosen does not jump to the
// first row.
int32_t gAutoFirstRow = 1;
// Static because a cell keeps a pointer to it after SheetCellOf returns. One buffer serves all
// cells, so its text holds only until the next cell is asked for.
char gCellText[kNameSize];

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kPkg, key); }
void Enable(const char* name, int on) { ZrEnableWidget(Find(name), on); }
void EnableApplyUnlessOpening()
{
    if (!gOpening) Enable("ApplyButton", 1);
}
// Gives an empty string instead of null, so callers can compare the result or look at its first
// character directly.
const char* FieldText(const char* name)
{
    const char* text = ZrTextFieldInput(Find(name));
    return text ? text : "";
}
const char* ShownCategory() { return ZrGetDropDownListBoxSelection2(Find("CategoryDropList")); }

// Sets the packed colour and the fields together, so that neither is left behind; ComponentChanged
// covers the other direction, from a field to the colour.
void SetComponents(int32_t r, int32_t g, int32_t b)
{
    gColour = MakeRgb(r, g, b);
    ZrSetNumericFieldInput(Find("RedNF"), r);
    ZrSetNumericFieldInput(Find("GreenNF"), g);
    ZrSetNumericFieldInput(Find("BlueNF"), b);
}

// Null counts as an empty text, both in the comparison and in the writing.
void SetTextIfDiffers(const char* field, const char* text)
{
    if (std::strcmp(FieldText(field), text ? text : "") != 0)
        ZrSetTextFieldInput(Find(field), text ? text : "");
}

void RefreshCategories();

// ---- Sheet ----

void SheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 5;
    *rows = CountRgbCategoryRows(ShownCategory());
}

void SheetCellOf(ZrWidget, int column, int row, SheetCell* cell, int)
{
    // A column outside the table gets no width instead of reading past kColumns.
    cell->width = column >= 0 && column < 5 ? kColumns[column].width : 0;
    cell->height = 14;
    cell->textColour = MakeRgbKind(RgbKindForeground);
    cell->background = MakeRgb(255, 255, 255);
    // Column 1 of a colour row keeps this empty text, because PaintSwatch draws there.
    cell->text = "";
    cell->fontSize = 10;
    cell->font = MakeFont(4, 0, 0);
    cell->selectable = 1;
    cell->current = 0;
    cell->editable = 0;
    if (row == 0) {
        cell->verticalLineType = cell->horizontalLineType = 1;
        cell->background = MakeRgbKind(RgbKindNone);
        cell->align = SHEET_ALIGN_LEFT;
        cell->clip = 1;
        cell->text = column >= 0 && column < 5 ? Text(kColumns[column].header) : "";
        return;
    }
    cell->verticalLineType = cell->horizontalLineType = 0;
    if (row == gSelectedRow) cell->background = MakeRgb(155, 197, 230);
    int32_t r = 0, g = 0, b = 0;
    // Emptied first, so a lookup that writes nothing leaves an empty name instead of the previous
    // cell's text.
    gCellText[0] = '\0';
    GetRgbColorAt(ShownCategory(), row, gCellText, sizeof gCellText, &r, &g, &b);
    cell->align = SHEET_ALIGN_LEFT;
    if (column == 0) {
        cell->text = gCellText;
    } else if (column >= 2) {
        // The number overwrites the name just fetched, which only column 0 needs. For the colour
        // 155, 197, 230, column 3 shows "197".
        std::snprintf(gCellText, sizeof gCellText, "%d", column == 2 ? r : column == 3 ? g : b);
        cell->text = gCellText;
        cell->align = SHEET_ALIGN_CENTRE;
    }
}

void PaintSwatch(ZrWidget, PixWindowRec* px, int column, int row, double x, double y)
{
    if (row < 1 || column != 1) return;
    int32_t r = 0, g = 0, b = 0;
    char name[kNameSize];
    GetRgbColorAt(ShownCategory(), row, name, sizeof name, &r, &g, &b);
    // Centres a swatch 12 wide in the column: 60 / 2 - 6 = 24, so it covers 24 to 36. It starts 3
    // down and is 11 high, ending at the cell height of 14.
    ScrnFillRect(px, x + kColumns[1].width / 2 - 6, y + 3, 12.0, 11.0, MakeRgb(r, g, b));
}

void RowSelected(ZrWidget, int, int row)
{
    // Stored even for the header or for no row, which takes the highlight off the old row; the
    // fields are then left as they are.
    gSelectedRow = row;
    if (row <= 0) return;
    char name[kNameSize] = "";
    int32_t r = 0, g = 0, b = 0;
    GetRgbColorAt(ShownCategory(), row, name, sizeof name, &r, &g, &b);
    // Copies the row into the editing fields. Delete and Insert take their category and name from
    // these fields, not from the sheet.
    SetTextIfDiffers("CategoryTF", ShownCategory());
    SetTextIfDiffers("NameTF", name);
    SetComponents(r, g, b);
    Enable("DeleteFromDBButton", 1);
    EnableApplyUnlessOpening();
}

// ---- Handlers ----

void CategoryChosen(ZrWidget, const char*, const char*)
{
    // The sheet asks for the shown category whenever it draws, so it is cleared and repainted as
    // soon as another category is chosen.
    ZrWidget sheet = Find("ColorSheet");
    ZrClearSheet(sheet);
    ZrRepaintSheet(sheet);
    // Row 1 is the first colour, as row 0 holds the headers. Selecting it replaces the name and
    // the components in the fields.
    if (gAutoFirstRow) ZrSelectSheet(sheet, 0, 1);
    EnableApplyUnlessOpening();
}

int WindowsColourPressed(ZrWidget)
{
    const rgb chosen = ChooseColorDialog(Find("Window"), gColour);
    SetComponents(GetRgbRed(chosen), GetRgbGreen(chosen), GetRgbBlue(chosen));
    // Enabled without the opening test, since this runs on a press of the button.
    Enable("ApplyButton", 1);
    return 0;
}

void ComponentChanged(ZrWidget field, const void* value)
{
    // Without a value the colour keeps its previous component.
    if (!value) return;
    const int32_t v = std::clamp(*static_cast<const int32_t*>(value), 0, 255);
    const int shift = field == Find("RedNF") ? 0 : field == Find("GreenNF") ? 8 : 16;
    // Clears one byte and puts the new value in it. With gColour 0x00102030 and green set to 255,
    // the shift is 8 and the result 0x0010FF30; red and blue are untouched.
    gColour = (gColour & ~(0xFFu << shift)) | (static_cast<uint32_t>(v) << shift);
}

// Adds to ComponentChanged the enabling of Apply, which that handler alone does not do.
void ComponentAccepted(ZrWidget field, const void* value)
{
    ComponentChanged(field, value);
    EnableApplyUnlessOpening();
}

void NamingChanged(ZrWidget, const void*)
{
    // A database entry needs both texts: a category with an empty name keeps Insert disabled.
    Enable("InsertDBButton", *FieldText("CategoryTF") && *FieldText("NameTF"));
    EnableApplyUnlessOpening();
}

int InsertPressed(ZrWidget)
{
    PutRgbColor(FieldText("CategoryTF"), FieldText("NameTF"), ZrNumericFieldInput(Find("RedNF")),
                ZrNumericFieldInput(Find("GreenNF")), ZrNumericFieldInput(Find("BlueNF")));
    // Still finds the category and name in the fields, so the colour just stored becomes the
    // selected row.
    RefreshCategories();
    return 0;
}

int DeletePressed(ZrWidget)
{
    DeleteRgbColor(FieldText("CategoryTF"), FieldText("NameTF"));
    RefreshCategories();
    // Needed here because RefreshCategories returns before touching the sheet when no category is
    // left.
    ZrRepaintSheet(Find("ColorSheet"));
    // After the last colour is gone, the fields would otherwise go on showing the deleted one.
    if (CountSeq(GetRgbCategories()) == 0) {
        SetComponents(0, 0, 0);
        ZrSetTextFieldInput(Find("CategoryTF"), "");
        ZrSetTextFieldInput(Find("NameTF"), "");
    }
    return 0;
}

// Writes the fields under the same keys PopupCalled reads, and does so before ReturnPopup hands
// control back. Without call arguments there is nothing to write, but the return still takes
// place. OK passes remove as 1 and Apply as 0.
void ReturnToCaller(int32_t remove)
{
    if (PopupCallArgs* args = FindPopupCallArgs(kPkg, kPopup)) {
        PutPopupArgInt(args, "r", ZrNumericFieldInput(Find("RedNF")));
        PutPopupArgInt(args, "g", ZrNumericFieldInput(Find("GreenNF")));
        PutPopupArgInt(args, "b", ZrNumericFieldInput(Find("BlueNF")));
        PutPopupArgStr(args, "category", FieldText("CategoryTF"));
        PutPopupArgStr(args, "name", FieldText("NameTF"));
    }
    Enable("ApplyButton", 0);
    ReturnPopup(kPkg, kPopup, remove);
}

int OkPressed(ZrWidget)
{
    ReturnToCaller(1);
    return 1;
}

int ApplyPressed(ZrWidget)
{
    ReturnToCaller(0);
    return 0;
}

int CancelPressed(ZrWidget)
{
    // Leaves the arguments untouched, so they keep the values of the call or of the last Apply.
    ReturnPopup(kPkg, kPopup, 1);
    return 1;
}

void RefreshCategories()
{
    ZrWidget list = Find("CategoryDropList");
    ZrClearDropDownListBox(list);
    const strseq* categories = GetRgbCategories();
    // With an empty database there is nothing to choose or delete, so both controls are disabled
    // and the list stays empty.
    if (CountSeq(categories) == 0) {
        Enable("CategoryDropList", 0);
        Enable("DeleteFromDBButton", 0);
        return;
    }
    Enable("CategoryDropList", 1);
    // A sequence carries its own bounds, both inclusive; the first index need not be 0.
    for (int i = categories->first; i <= categories->last; i++)
        ZrAppendDropDownListBox(list, GetStrSeq(categories, i), GetStrSeq(categories, i));
    // A copy, so that the name does not depend on the field while the selections below run
    // handlers that may set it.
    const std::string category = FieldText("CategoryTF");
    if (IsInStrSeq(categories, category.c_str())) {
        // Without this, CategoryChosen would select row 1 and RowSelected would put that colour's
        // name in NameTF, before the name is read to find its row.
        gAutoFirstRow = 0;
        ZrSelectDropDownListBoxStr2(list, category.c_str());
        gAutoFirstRow = 1;
        const int32_t row = FindRgbColorRow(category.c_str(), FieldText("NameTF"));
        // Rows below 1 mean that the name is not in this category; the fields then keep their
        // colour and no row is selected.
        if (row > 0) ZrSelectSheet(Find("ColorSheet"), 0, row);
    } else {
        ZrSelectDropDownListBox(list, 0);
    }
    Enable("DeleteFromDBButton", 1);
}

intptr_t PopupCalled(PopupCallArgs* args)
{
    if (!args) return 0;
    auto* category = static_cast<const char*>(GetPopupArg(args, "category"));
    auto* name = static_cast<const char*>(GetPopupArg(args, "name"));
    // Both texts are required. Without them nothing is filled and the dialog stays in its opening
    // phase.
    if (!category || !name) return 0;
    // A single blank stands for an empty text.
    const std::string c = std::strcmp(category, " ") == 0 ? "" : category;
    const std::string n = std::strcmp(name, " ") == 0 ? "" : name;
    auto component = [&](const char* key) {
        // A component missing from the arguments counts as 0.
        auto* v = static_cast<const int32_t*>(GetPopupArg(args, key));
        return v ? *v : 0;
    };
    SetComponents(component("r"), component("g"), component("b"));
    ZrSetTextFieldInput(Find("CategoryTF"), c.c_str());
    ZrSetTextFieldInput(Find("NameTF"), n.c_str());
    // Reads the category and name fields, so it must come after they are set.
    RefreshCategories();
    Enable("InsertDBButton", !c.empty() && !n.empty());
    // Cleared only after all the filling, so that none of it enabled Apply; changes from here on
    // are taken as the user's.
    gOpening = 0;
    ReturnPopup(kPkg, kPopup, 0);
    return 0;
}

void LayoutSelectRGB();

void Shown(ZrWidget)
{
    // Set before the rest, so that handlers run during the layout or the loading already see it.
    gOpening = 1;
    LayoutSelectRGB();
    LoadRgbDatabase();
    Enable("ApplyButton", 0);
}

int Closing(ZrWidget)
{
    // Pairs with the load in Shown: each closing drops the database and each showing reads it
    // again.
    FreeRgbDatabase();
    return 1;
}

// ---- Layout ----

int32_t X(const char* n) { return ZrGetWidgetX(Find(n)); }
int32_t Y(const char* n) { return ZrGetWidgetY(Find(n)); }
int32_t Right(const char* n) { return ZrGetWidgetRight(Find(n)); }
int32_t Down(const char* n) { return ZrGetWidgetDown(Find(n)); }
int32_t Width(const char* n) { return ZrGetWidgetWidth(Find(n)); }
int32_t Height(const char* n) { return ZrGetWidgetHeight(Find(n)); }
void Place(const char* n, double x, double y) { ZrSetWidgetPos(Find(n), x, y); }
void LabelLeftOf(const char* label, const char* field)
{
    // Uses the field's position, so the field has to be placed first.
    Place(label, X(field) - 5 - Width(label), Y(field) + 2);
}

// Goes over some widgets twice: the upper container needs a height before the database part can be
// placed, while its final width and height depend on that part. Changing the order would use stale
// positions.
void LayoutSelectRGB()
{
    if (!Find("ApplyButton")) return;
    Place("MSWindowsColorButton", 13, 12);
    Place("RedNF", 13 + Width("RedMSG") + 5, Down("MSWindowsColorButton") + 10);
    Place("GreenNF", X("RedNF"), Down("RedNF") + 9);
    Place("BlueNF", X("RedNF"), Down("GreenNF") + 9);
    LabelLeftOf("RedMSG", "RedNF");
    LabelLeftOf("GreenMSG", "GreenNF");
    LabelLeftOf("BlueMSG", "BlueNF");
    // The 88 includes the label's gap of 5, which leaves 83 between the number fields and the
    // wider label. With BlueNF ending at 80 and labels of 60 and 70, the field starts at 238 and
    // the wider label at 163.
    Place("CategoryTF",
          Right("BlueNF") + std::max(Width("CategoryLabel"), Width("DescriptionLabel")) + 88,
          Y("RedNF"));
    Place("NameTF", X("CategoryTF"), Down("CategoryTF") + 9);
    LabelLeftOf("CategoryLabel", "CategoryTF");
    LabelLeftOf("DescriptionLabel", "NameTF");
    // A first height without the Insert button, which gets its place only after the sheet's right
    // edge is known.
    ZrSetWidgetHeight(Find("CreateColourContainer"), Down("BlueNF") + 12);

    Place("DBContainer", X("CreateColourContainer"), Down("CreateColourContainer") + 12);
    Place("CategoryDropList", Width("CategoryMSG") + 20, 15);
    // Comes to 15 for any label width: the list is at width + 20, less 5, less the width.
    Place("CategoryMSG", X("CategoryDropList") - 5 - Width("CategoryMSG"), 15);
    int32_t labelHeight = Height("CategoryMSG");
    // Rounded up to an even number so that it halves exactly. A label 13 high counts as 14; with a
    // list 20 high, the list goes to y = 15 + 7 - 10 = 12, centred on the label.
    labelHeight += labelHeight & 1;
    Place("CategoryDropList", X("CategoryDropList"),
          Y("CategoryMSG") + labelHeight / 2 - Height("CategoryDropList") / 2);
    Place("ColorSheet", X("CategoryMSG"), Down("CategoryDropList") + 10);
    Place("DeleteFromDBButton", Right("ColorSheet") - Width("DeleteFromDBButton"),
          Down("ColorSheet") + 6);
    // The 15 on the right matches the left margin of the sheet.
    ZrSetWidgetSize(Find("DBContainer"), Right("ColorSheet") + 15, Down("DeleteFromDBButton") + 12);
    ZrSetWidgetWidth(Find("CreateColourContainer"), Width("DBContainer"));

    // Both containers have the same width and left edge, so using the sheet's right edge lines the
    // text fields up with it.
    ZrSetWidgetRight(Find("CategoryTF"), Right("ColorSheet"));
    ZrSetWidgetRight(Find("NameTF"), Right("ColorSheet"));
    Place("InsertDBButton", Right("NameTF") - Width("InsertDBButton"), Down("NameTF") + 6);
    // The final height, from whichever column reaches lower: with BlueNF ending at 118 and the
    // button at 126, it is 138.
    ZrSetWidgetHeight(Find("CreateColourContainer"),
                      std::max(Down("BlueNF"), Down("InsertDBButton")) + 12);
    // Moved again because the container above has just changed its height.
    Place("DBContainer", X("CreateColourContainer"), Down("CreateColourContainer") + 12);

    Place("ApplyButton", Right("DBContainer") - Width("ApplyButton"), Down("DBContainer") + 12);
    Place("CancelButton", X("ApplyButton") - 6 - Width("CancelButton"), Y("ApplyButton"));
    Place("OKButton", X("CancelButton") - 6 - Width("OKButton"), Y("ApplyButton"));
    ZrAutoSizeWidget(Find("Control"), 6);
    ZrFitPopupToChildren(Find("Window"));
}

void BuildSelectRGB()
{
    if (!GetRSPkgParent("ZRSurfaceSelectRGB")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenSurfaceSelectRGB);
    // Registers the function that receives the caller's colour; without it the fields would not be
    // filled from the arguments.
    PutPopupCallback(kPkg, kPopup, &PopupCalled);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, &Closing, 1, nullptr, nullptr, 100,
                    100, Text("SelectRGBLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);

    ZrWidget create = CreateContainer(control, nullptr, 10, 10, 100, 20, Text("CreateColourLabel"));
    Put("CreateColourContainer", create);
    Put("MSWindowsColorButton", CreateButton(create, &WindowsColourPressed, 13, 12,
                                             Text("SelectMSWindowsColorLabel"), 0, 0, nullptr));
    const char* letters[][2] = {{"RedMSG", "R"}, {"GreenMSG", "G"}, {"BlueMSG", "B"}};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    // Gives provisional rows at y = 40, 65 and 90. The widget names must stay as they are, because
    // ComponentChanged finds out by name which component a field holds.
    for (int i = 0; i < 3; ++i) {
        Put(letters[i][0], CreateMessage(create, 13, 40 + 25 * i, letters[i][1], nullptr));
        Put(fields[i], CreateNumField(create, &ComponentAccepted, &ComponentChanged, nullptr, 30,
                                      40 + 25 * i, 0, 5, "", 0, 0, 0, 255, nullptr));
    }
    Put("CategoryLabel", CreateMessage(create, 100, 42, Text("Category"), nullptr));
    Put("CategoryTF", CreateTxtField(create, nullptr, &NamingChanged, nullptr, 160, 40, 0, 30, "",
                                     0, 0, nullptr, 1));
    Put("DescriptionLabel", CreateMessage(create, 100, 67, Text("Description"), nullptr));
    Put("NameTF", CreateTxtField(create, nullptr, &NamingChanged, nullptr, 160, 65, 0, 30, "", 0, 0,
                                 nullptr, 1));
    Put("InsertDBButton",
        CreateButton(create, &InsertPressed, 200, 100, Text("Insert"), 0, 0, nullptr));

    ZrWidget db =
        CreateContainer(control, nullptr, 10, 150, 100, 20, Text("SelectFromDataBaseLabel"));
    Put("DBContainer", db);
    Put("CategoryMSG", CreateMessage(db, 15, 15, Text("Category"), nullptr));
    Put("CategoryDropList", CreateDropDownListBox(db, &CategoryChosen, 80, 15, 100, 88));
    // Zeroed first, so that callbacks not set here are null.
    RSSheetCallbacks callbacks {};
    callbacks.select = &RowSelected;
    callbacks.cell = &SheetCellOf;
    callbacks.size = &SheetSize;
    callbacks.drawCell = &PaintSwatch;
    Put("ColorSheet", CreateSheet(db, 5, 5, 0, 1, 1, 0, 1, &callbacks, 15, 45, 0, 0));
    Put("DeleteFromDBButton",
        CreateButton(db, &DeletePressed, 200, 200, Text("Delete"), 0, 0, nullptr));

    Put("OKButton",
        CreateButton(control, &OkPressed, 10, 300, Text("OkButtonLabel"), 1, 0, nullptr));
    Put("CancelButton",
        CreateButton(control, &CancelPressed, 80, 300, Text("Cancel"), 0, 1, nullptr));
    Put("ApplyButton",
        CreateButton(control, &ApplyPressed, 160, 300, Text("Apply"), 0, 0, nullptr));
    // Runs after the last button exists, as the layout does nothing without ApplyButton.
    LayoutSelectRGB();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

void OpenSurfaceSelectRGB()
{
    // Built at the first opening only; later openings show the same window again.
    if (!Find("Window")) BuildSelectRGB();
    ZrPopupShow(Find("Window"));
}

void ReopenSurfaceSelectRGB(double x, double y, float, float)
{
    // Rebuilds in every case and takes over the position alone; the size comes from the layout.
    BuildSelectRGB();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}
