// Painting a sheet: the cells laid out from the view origin into a memory bitmap (backgrounds,
// highlight, grid lines, text, button and choice cells), the frame and the disabled veil, copied
// to the window in one step. The same pass counts the fully visible columns and rows and keeps
// the pressed state of button and choice cells.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/draw/shade.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/sheetwalk.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"

// Each paint walks the cells column by column, asking the owner's cell callback for one cell at a
// time and drawing it before the next is asked for. The walk also fills the visible column and row
// counts, so these are set to zero before it and the scroll bars are updated after it. Button and
// choice cells read the mouse while they are drawn and store the result in one press state, which
// the window procedure reads between paints. Text is measured with the fonts it is drawn in, so
// alignment and cutting agree with the picture.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/sheetpaint");

namespace {

// One press state serves all sheets of the process. The cell -1, -1 stands for no press, and the
// empty rectangle goes with it.
SheetPressState gPress = {{0, 0, 0, 0}, {-1, -1}, 0, 0};

bool PressIsCell(int column, int row)
{
    return std::fabs(gPress.cell.x - column) < 1e-10 && std::fabs(gPress.cell.y - row) < 1e-10;
}

void ResetPress() { gPress = {{0, 0, 0, 0}, {-1, -1}, 0, 0}; }

// Marks the cell as the holder of the press. With down at 0 the state is still valid: the cell is
// selected and known to the painter, but drawn raised.
void TakePress(RectValue rect, int column, int row, int down)
{
    gPress = {rect, {double(column), double(row)}, 1, down};
}

// The high bit tells whether the button is down at this moment, whatever mouse messages still wait
// in the queue, so a repaint draws the button as it now is.
bool LeftButtonDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

// Both edges count as inside, the same test the window procedure makes on a mouse move; if the two
// differed, a pointer on the edge would cause needless repaints.
bool PointerIn(ZrWidget sheet, const RectValue& r)
{
    const PointValue p = ZrGetMouseWidgetPos(nullptr, sheet);
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// The state of one paint pass. The bitmap is reached in two ways: through mem for the Scrn calls,
// and through dc for plain GDI calls such as DrawEdge and the veil's pen.
struct Painter {
    ZrWidget sheet;
    SheetInfo* info;
    PixWindowRec* mem;
    HDC dc;
    int width, height;  // of the window
    int firstColumn;    // the column whose rows are counted

    double TextWidth(const SheetCell& cell, const char* text) const
    {
        return SheetTextExtent(cell.font, cell.fontSize, text).width;
    }

    // The text stands on the cell's bottom less the font's descent: with y 20, height 16 and
    // descent 3 the baseline is 33. The empty string is enough here, because the descent belongs
    // to the font and not to the text.
    double Baseline(const SheetCell& cell, double y) const
    {
        return y + cell.height - SheetTextExtent(cell.font, cell.fontSize, "").descent;
    }

    void Text(const SheetCell& cell, double x, double baseline, const char* text) const
    {
        ScrnText(mem, x, baseline, cell.fontSize, cell.font, text, 0);
    }

    // The text cut from its end until it is narrower than the width.
    void FittedText(const SheetCell& cell, double x, double baseline, double maxWidth) const
    {
        char* cut = nullptr;
        double cutWidth = 0;
        ScrnFitTextToWidth(mem, cell.fontSize, cell.font, cell.text, maxWidth, &cut, &cutWidth);
        // When no cut text comes back nothing is drawn; otherwise the buffer belongs to this
        // method and is freed after drawing.
        if (cut) Text(cell, x, baseline, cut);
        delete[] cut;
    }

    // The text cut from its end and ended with "..." so that it stays narrower than the width.
    void EllipsisText(const SheetCell& cell, double x, double baseline, const char* text) const
    {
        std::string work = text;
        // The dots are measured together with the text, so the result including them is narrower
        // than the limit. If even the dots alone are too wide, the loop ends on the empty string
        // and the dots are still drawn.
        while (!work.empty() && TextWidth(cell, (work + "...").c_str()) >= cell.ellipsisWidth)
            work.pop_back();
        Text(cell, x, baseline, (work + "...").c_str());
    }

    void TextCell(const SheetCell& cell, double x, double y) const
    {
        // Content has already set the cell's own colour and puts the former line colour back
        // afterwards, so this change needs no undoing here.
        if (cell.selected && !cell.editable) ScrnSetLineColor(mem, ZrGetHighlightTextColor());
        const double baseline = Baseline(cell, y);
        const char* text = cell.text ? cell.text : "";
        switch (cell.align) {
        case SHEET_ALIGN_LEFT:
            // The ellipsis width goes before clipping, and it is compared instead of the cell
            // width. A text exactly as wide as the limit is already shortened. The other
            // alignments do not cut, so a wide text there runs past the cell.
            if (cell.ellipsisWidth > 0 && TextWidth(cell, text) >= cell.ellipsisWidth)
                EllipsisText(cell, x, baseline, text);
            else if (cell.clip)
                FittedText(cell, x, baseline, cell.width);
            else
                Text(cell, x, baseline, text);
            break;
        case SHEET_ALIGN_RIGHT:
            Text(cell, x + cell.width - TextWidth(cell, text), baseline, text);
            break;
        case SHEET_ALIGN_CENTRE:
            Text(cell, x + cell.width / 2 - TextWidth(cell, text) / 2, baseline, text);
            break;
        case SHEET_ALIGN_DECIMAL: {
            const char* integer = cell.integerPart ? cell.integerPart : "";
            const char* fraction = cell.fractionPart ? cell.fractionPart : "";
            // The fraction starts at this point and the integer part ends at it, which lines up
            // the decimal points of a column whose cells share a fraction width. With x 4, width
            // 60 and fraction width 18 the point is 46, and an integer part 21 wide starts at 25.
            // The cell's plain text is not used.
            const double point = x + cell.width - cell.fractionWidth;
            Text(cell, point, baseline, fraction);
            Text(cell, point - TextWidth(cell, integer), baseline, integer);
            break;
        }
        default:
            if (IsDeveloper())
                ZR_ERROR("ERROR", "ZrRepaintSheet: unknown align type %d", cell.align);
            break;
        }
    }

    void Edge(const RectValue& r, bool sunken) const
    {
        RECT edge = {int(r.x), int(r.y), int(r.x + r.width), int(r.y + r.height)};
        DrawEdge(dc, &edge, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }

    void ButtonCell(const SheetCell& cell, int column, int row, double x, double y) const
    {
        const RectValue button = {x, y + 2, float(cell.width + 1), float(cell.height - 1)};
        ScrnFillRect(mem, button.x, button.y, double(button.width), double(button.height),
                     MakeRgbKind(RgbKindBackground));
        // The press state is settled before the edge is drawn, since the edge reads it. A selected
        // cell takes the press, down only while the mouse button is held over it; a cell no longer
        // selected gives the press up if it had it. Dragging off the button therefore raises it,
        // and dragging back sinks it again.
        if (LeftButtonDown() && PointerIn(sheet, button) && cell.selected)
            TakePress(button, column, row, 1);
        else if (cell.selected)
            TakePress(button, column, row, 0);
        else if (PressIsCell(column, row))
            ResetPress();
        Edge(button, PressIsCell(column, row) && gPress.down);
        const char* text = cell.text ? cell.text : "";
        Text(cell, x + cell.width / 2 - TextWidth(cell, text) / 2, Baseline(cell, y), text);
    }

    void ChoiceCell(const SheetCell& cell, int column, int row, double x, double y) const
    {
        // A choice cell at rest looks like a text cell. Its arrow button shows once it is
        // selected, or at all times if it opens on the first click.
        if (!cell.selected && !cell.openOnFirstClick) {
            TextCell(cell, x, y);
            if (PressIsCell(column, row)) ResetPress();
            return;
        }
        const RectValue whole = {x, y, float(cell.width), float(cell.height)};
        // The arrow button sits at the right end, nearly square. With x 4, width 80 and height 16
        // it starts at 70 and is 15 wide, and the text is fitted into 80 - 15 - 2 = 63, so it
        // stays left of the button.
        const RectValue button = {x + cell.width - cell.height + 2, y + 2, float(cell.height - 1),
                                  float(cell.height - 2)};
        FittedText(cell, x, Baseline(cell, y), cell.width - (cell.height - 1) - 2);
        ScrnFillRect(mem, button.x, button.y, double(button.width), double(button.height),
                     ZrGetBtnFaceColor());
        // A press left by another cell must go first, because the next test reads its valid flag.
        // Without this a newly selected cell would inherit the flag and be drawn pressed at once.
        if (!PressIsCell(column, row) && cell.selected) ResetPress();
        // The whole cell reacts to the mouse, not just the arrow. Unless the cell opens on the
        // first click, the paint that first finds it selected stores it as valid but raised; a
        // later paint with the button still held draws it sunken.
        if (LeftButtonDown() && PointerIn(sheet, whole) && cell.selected)
            TakePress(whole, column, row, cell.openOnFirstClick || gPress.valid ? 1 : 0);
        else if (cell.selected)
            TakePress(whole, column, row, 0);
        else if (PressIsCell(column, row))
            ResetPress();
        Edge(button, PressIsCell(column, row) && gPress.down);
        // The arrow is a triangle pointing down. For a button at 70, 2 of size 15 by 14 its tip is
        // 77, 10 and its upper corners are 74, 7 and 80, 7.
        const int cx = int(button.x + button.width / 2);
        const int cy = int(button.y + button.height / 2 + 1);
        // Both colours are saved because the owner's draw callback and the cells that follow draw
        // with the same mem.
        const rgb line = mem->lineColor, fill = mem->fillColor;
        const rgb arrow = ZrGetBtnTextColor();
        ScrnSetLineColor(mem, arrow);
        ScrnSetFillColor(mem, arrow);
        ScrnResetPolygon();
        ScrnAddPolyLineXY(cx, cy);
        ScrnAddPolyLineXY(cx - 3, cy - 3);
        ScrnAddPolyLineXY(cx + 3, cy - 3);
        ScrnPolygon(mem);
        ScrnSetLineColor(mem, line);
        ScrnSetFillColor(mem, fill);
    }

    void Content(const SheetCell& cell, int column, int row, double x, double y) const
    {
        const rgb line = mem->lineColor;
        ScrnSetLineColor(mem, cell.textColour);
        switch (cell.kind) {
        case SHEET_CELL_TEXT:
            TextCell(cell, x, y);
            break;
        case SHEET_CELL_BUTTON:
            ButtonCell(cell, column, row, x, y);
            break;
        case SHEET_CELL_CHOICE:
            ChoiceCell(cell, column, row, x, y);
            break;
        case SHEET_CELL_CHECK_BOX:
            // No picture of its own: the owner draws the box in its draw-cell callback.
            if (IsDeveloper()) ZR_ERROR("ERROR", "ZrDrawCheckBoxCell: not yet implemented!");
            break;
        default:
            break;
        }
        // The owner draws last, on top of the cell's own content and still with the line colour in
        // force, before it is put back.
        if (info->drawCellCallback) info->drawCellCallback(sheet, mem, column, row, x, y);
        ScrnSetLineColor(mem, line);
    }

    // One cell at (x, y); answers 0 when the column is full.
    int Cell(SheetCell& cell, int column, int row, double x, double& y) const
    {
        // The same SheetCell is passed for each cell of the pass and is initialised just once, so
        // a field the callback leaves alone keeps the value of the cell before.
        info->cellCallback(sheet, column, row, &cell, 0);
        // A hidden cell, or one starting right of the window, is not drawn, yet the code below
        // still moves y on so that the rows keep their places.
        if (cell.width == 0 || x > width) {
            cell.selectable = 0;
            cell.editable = 0;
        } else {
            // The fill covers the space between the grid lines and leaves the lines alone. With x
            // 4 and width 60 the lines stand at 1 and 67, and the fill takes the 65 pixels from 2
            // to 66.
            if (!cell.editable && cell.current && cell.selected)
                ScrnFillRect(mem, x - 2, y + 1, double(cell.width + 5), double(cell.height + 1),
                             ZrColorRefToRgb(GetSysColor(COLOR_HIGHLIGHT)));
            else if (GetRgbKind(cell.background) != RgbKindNone)
                ScrnFillRect(mem, x - 2, y + 1, double(cell.width + 5), double(cell.height + 1),
                             cell.background);
            // A cell being edited gets its background and lines but no text, as the edit field
            // shows it.
            if (!(cell.selected && cell.editable)) Content(cell, column, row, x, y);
            if (x < width) {
                ScrnSetPx2(mem, cell.verticalLineType, MakeRgbKind(RgbKindForeground));
                const double lineX = x + cell.width + 3;
                ScrnVector(mem, lineX, y, lineX, y + cell.height + 2);
            }
        }
        // A row cut by the bottom edge has been drawn by now but is not counted, and it ends the
        // column. With height 200 and cells 16 high the rows start 18 apart: the one at 180 ends
        // at 196 and counts, the one at 198 does not, giving 11 visible rows.
        if (y + cell.height > height) return 0;
        // Rows are counted in a single column; counting in each would multiply the result by the
        // columns drawn.
        if (column == firstColumn) info->visibleRows++;
        y += cell.height + 2;
        if (cell.width != 0 && x <= width) {
            ScrnSetPx2(mem, cell.horizontalLineType, MakeRgbKind(RgbKindForeground));
            ScrnVector(mem, x + cell.width + 3, y, x - 3, y);
        }
        return 1;
    }

    void Cells()
    {
        int32_t columns = 0, rows = 0;
        SheetDimensions(sheet, info, &columns, &rows);
        SheetCell cell;
        InitSheetCell(&cell);
        SheetWalk walk(info, columns, rows);
        // This is the number the first painted column shows: with fixed columns the walk puts
        // column 0 at the view origin.
        firstColumn = info->fixedColumns > 0 ? 0 : info->viewColumn;
        for (int c = info->viewColumn; c < columns; c++) {
            const int shownColumn = walk.ShownColumn(c);
            double y = 0;
            bool roomLeft = false;
            for (int r = info->viewRow, k = 0; r < rows; r++, k++) {
                const int answer = Cell(cell, shownColumn, walk.ShownRow(r), walk.x[k], y);
                // Each row keeps its own x, so cells of one column may differ in width from row to
                // row. The step comes before the break below, so that the row cut at the bottom
                // also moves right for the next column.
                if (cell.width != 0) walk.x[k] += cell.width + 6;
                // The next x is the cell's right grid line plus 3, so this holds when that line
                // still lies within the window. One such row is enough for the column to count as
                // visible; if none has room, the column was drawn cut off and the walk ends.
                if (walk.x[k] <= width + 3) roomLeft = true;
                if (answer == 0) break;
            }
            if (!roomLeft) break;
            info->visibleColumns++;
        }
    }

    // A disabled sheet shows its cells behind a dotted veil.
    void Veil() const
    {
        HPEN pen = CreatePen(PS_DOT, 0, GetSysColor(COLOR_BTNFACE));
        HGDIOBJ previous = SelectObject(dc, pen);
        // The gaps between the dots must stay clear, or the lines would hide the cells instead of
        // dimming them.
        SetBkMode(dc, TRANSPARENT);
        for (int y = 0; y < height; y += 2) {
            // Every other line drawn starts 2 pixels further in, at y 0, 4, 8 and so on, which
            // staggers the dots.
            MoveToEx(dc, y % 4 == 0 ? 2 : 0, y, nullptr);
            LineTo(dc, width, y);
        }
        // A pen may not be deleted while it is selected, so the former one goes back first.
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
};

}  // namespace

// Hands out the live state and not a copy, so a later paint changes what the caller sees through
// the pointer.
SheetPressState* ZrSheetPressState() { return &gPress; }

// Cells are measured many times a paint: in one memory DC made once, with the kept fonts.
SheetTextExtentValue SheetTextExtent(FontWord font, int size, const char* text)
{
    SheetTextExtentValue extent = {0, 0, 0};
    static HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return extent;
    // The font is shared and so is not deleted here, only deselected. Without a font all three
    // values stay zero.
    if (HFONT f = ZrSharedTrueTypeFont(font, size)) {
        HGDIOBJ previous = SelectObject(dc, f);
        TEXTMETRICA tm = {};
        if (GetTextMetricsA(dc, &tm)) {
            extent.ascent = tm.tmAscent;
            extent.descent = tm.tmDescent;
        }
        SIZE s = {0, 0};
        // Null or empty text gives width 0, but ascent and descent are filled in all the same.
        if (text && *text) GetTextExtentPoint32A(dc, text, int(strlen(text)), &s);
        extent.width = s.cx;
        SelectObject(dc, previous);
    }
    return extent;
}

void PaintSheet(ZrWidget sheet)
{
    SheetInfo* info = ZrGetSheetInfo(sheet);
    if (!info || !info->cellCallback || !info->sizeCallback || !info->pixwindow) return;
    const int width = static_cast<int>(PixWindowWidth(info->pixwindow));
    const int height = static_cast<int>(PixWindowHeight(info->pixwindow));
    if (width <= 0 || height <= 0) return;
    ZrMemBmpRec* bmp = ZrMemBmp(info->pixwindow, width, height);
    if (!bmp->dc) {
        ZrFreeMemBmp(bmp);
        return;
    }
    PixWindowRec* mem = NewPixWindow(nullptr, nullptr, bmp->dc, nullptr, 0);
    PixWindowUsePaletteBrushes(mem);
    PixWindowRefreshBackground(mem, sheet);
    ZrAcquirePxDC(mem);
    ScrnSetDrawMode(mem, 2);
    ZrSelectCubePalette(mem);
    ScrnFillRect(mem, 0, 0, double(info->bounds.width), double(info->bounds.height),
                 info->background);
    // The edit field is a window of its own and is asked to draw itself again, which happens after
    // this paint.
    if (info->edit) InvalidateRect(ToHwnd(info->edit), nullptr, FALSE);

    info->visibleColumns = 0;
    info->visibleRows = 0;
    Painter painter = {sheet, info, mem, bmp->dc, width, height, 0};
    painter.Cells();

    // The frame comes after the cells, whose fills and lines would otherwise run over it, and the
    // veil after both.
    ScrnDrawShadeRect(mem, 1, 0, width - 2, height - 1, 0, MakeRgbKind(RgbKindNone),
                      MakeRgbKind(RgbKindNone), 0);
    if (!IsWindowEnabled(ToHwnd(sheet))) painter.Veil();

    ZrReleasePxDC(mem);
    ZrCopyMemBmpToPixWindow(bmp, info->pixwindow, 0, 0, float(width), float(height));
    // mem draws through the bitmap's DC, so it is cleared before the bitmap is freed.
    ZrClearPixWindow(mem);
    ZrFreeMemBmp(bmp);
    UpdateSheetScrollBars(sheet);
}
