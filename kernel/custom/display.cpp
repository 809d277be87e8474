/*
 * Keeps a small floating panel of named text fields for an object, stored as a property of that
 * object. Creating a panel runs a handler of the object's class, and fields are then placed by a
 * cursor of row, column and x that each new field or line moves on. Setting a field changes only
 * the stored text and its position; the screen follows when RebuildDisplay measures the fields,
 * builds a new graph, moves the panel out from under the mouse and draws it. InvalidateDisplay
 * notes one object for such a rebuild, and UpdatePendingDisplay carries it out. Erasing relies on
 * the position and size of the last drawing, so both must stay unchanged until the old area is
 * repainted.
 */
#include "kernel/custom/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/units.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/hud/hud.h"
#include "kernel/custom/snaptools.h"

ZR_SOURCE_NAME("kernel/custom/display");

namespace {

// Index into the class's slot table of the handler that NewDisplaySized calls once the panel is in
// place.
constexpr int32_t kBeginDisplaySlot = 90;
constexpr int32_t kDefaultSize = 12;
constexpr int32_t kBoxFillIndex = 10;
constexpr int32_t kCopyMode = 2;
constexpr double kRowStep = 6.0 / 5.0;
constexpr double kGapScreen = 0.0008;  // of device pixels per metre
constexpr double kMarginUnits = 0.06;  // of the unit
constexpr double kJumpScreen = 0.03;   // 3 cm of screen
// 337.5 degrees, half a sector before zero. With sectors of 45 degrees this centres sector 0 on
// the direction to the right, from 337.5 to 22.5 degrees.
constexpr double kFirstSector = 5.8904862254808625;
constexpr double kSectorWidth = 0.7853981633974483;
// Keeps rounding noise in the measured size from counting as a smaller panel and causing an erase.
constexpr double kShrinkTolerance = 1e-10;
constexpr int kValueBuffer = 200;

// Used as symbols only if nobody has registered the names yet; PropSym decides which variable
// counts.
property gDisplayProp;
property gSnapTabProp;
// One slot for all objects, not owned. UpdatePendingDisplay checks that the object is still alive
// before using it.
Snapper* gPending = nullptr;
// The panels that exist: while there is none, no object has one, and the many asks of a redraw
// or zoom need not look the property up.
int gPanels = 0;

// Releases the graph, each field with its text, the table and the panel. The table holds the
// fields as plain integers, so they have to be freed here before the table goes.
void FreeDisplayPanel(DisplayPanel* panel)
{
    if (!panel) return;
    if (panel->graph) DeleteGraph(panel->graph);
    if (StrHash* fields = panel->fields) {
        // The mask is the highest bucket index, so the loop includes it.
        for (int i = 0; i <= fields->mask; i++)
            for (auto* e = static_cast<StrHashEntry*>(fields->buckets[i]); e; e = e->next) {
                auto* field = reinterpret_cast<DisplayField*>(e->value);
                std::free(field->text);
                delete field;
            }
        DeleteStrHash(fields);
    }
    delete panel;
    // Pairs with the increment in NewDisplaySized. If the count fell to 0 too early,
    // GetDisplayPanel would deny panels that still exist.
    gPanels--;
}

void FreeDisplayProp(PropertyHolder*, intptr_t value)
{
    FreeDisplayPanel(reinterpret_cast<DisplayPanel*>(value));
}

void FreeSnapTabProp(PropertyHolder*, intptr_t value)
{
    if (value) DeleteStrHash(reinterpret_cast<StrHash*>(value));
}

// Returns the symbol registered under the name, or registers own with pointer type. The result may
// be another module's variable, so callers have to use it and not own. The free method is set on
// either, so the values are released whoever registered the name.
EnumSym PropSym(property* own, const char* name, PropFreeFn freeFn)
{
    EnumSym sym = nullptr;
    if (!FindEnumSymbol(name, &sym)) {
        PutPropType(own, PROP_PTR);
        Enum(own, name);
        sym = own;
    }
    PutPropFreeMethod(sym, freeFn);
    return sym;
}

EnumSym DisplaySym() { return PropSym(&gDisplayProp, "ZR:property(Display)", FreeDisplayProp); }

// Screen distances in model units of the panel's view; a panel without a view keeps pixels.
double ToModel(const View* view, double d) { return view ? ScreenToModelDist(view, d) : d; }

// Measured in pixels at the panel's font size, then brought into model units like the other
// lengths in the panel.
double TextWidth(const DisplayPanel* panel, FontWord font, const char* text)
{
    double width = 0;
    ScrnTextWidthUnrotated(panel->size, font, text, &width);
    return ToModel(panel->view, width);
}

// Adds a field at the cursor and answers the next column number. A name already in use is reported
// and keeps its first field, yet x and column still move on, so later fields on the line stay in
// their places.
int32_t NewDisplayField(Snapper* obj, const char* name, const char* text, FontWord font,
                        int32_t label)
{
    DisplayPanel* panel = GetDisplayPanel(obj);
    if (!panel) return 0;
    double ppm = GetDevicePixelsPerMeter();
    double gap = ToModel(panel->view, kGapScreen * ppm);
    int32_t c = panel->column;
    // Columns count from 1, the tab array from 0. Columns beyond the last tab get 0 here and so
    // fall back on the gap.
    double tab = c >= 1 && c <= kDisplayTabs ? panel->tabs[c - 1] : 0;
    // Tabs are steps from the previous field, not positions: tabs of 2 and 3, both above the gap,
    // put the fields at 2 and 5.
    panel->x += tab >= gap ? tab : gap;
    if (IsStrHashKey(panel->fields, name)) {
        ZR_ERROR("ERROR", "NewDisplayField duplicate field (%s)", name);
    } else {
        auto* field = new DisplayField {};
        // Here x counts centimetres of screen: at 4000 pixels per metre, x = 2 gives 80 pixels,
        // which then become model units.
        field->anchor = MakePoint(ToModel(panel->view, ppm * panel->x / 100),
                                  panel->fontHeight * kRowStep * panel->row);
        field->text = CopyStr(text);
        field->textPos = field->anchor;
        field->row = panel->row;
        field->font = font;
        field->label = label;
        field->width = text[0] ? TextWidth(panel, font, text) : 0;
        PutStrHash(panel->fields, name, reinterpret_cast<intptr_t>(field));
    }
    return ++panel->column;
}

CanvasWindow* PanelWindow(Snapper* obj)
{
    CanvasWindow* w = GetObjWindow(obj);
    return w ? w : GetCurWindow();
}

// Jumps 3 cm of screen against the direction in which the mouse lies from the centre of the
// visible area, then holds the panel inside that area.
void MoveAway(DisplayPanel* panel, double width, double height, PointValue mouse)
{
    double d = ToModel(panel->view, kJumpScreen * GetDevicePixelsPerMeter());
    RectValue area = panel->visibleArea;
    double a = GetPointAngle(GetRectCenter(area), mouse);
    // Indexed by sector, counterclockwise from the right: a mouse to the right (sector 0) sends
    // the panel left, one above (sector 2) sends it down.
    static const int8_t kSteps[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                        {1, 0},  {1, 1},   {0, 1},  {-1, 1}};
    int sector = GetAngleSector(a, kFirstSector, kSectorWidth);
    // Guards the index into the table; the panel stays where it is.
    if (sector < 0 || sector > 7) {
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
        return;
    }
    PointValue& p = panel->position;
    p.x += kSteps[sector][0] * d;
    p.y += kSteps[sector][1] * d;
    // A third of the panel's own size stays free at each edge. In an area from 0 to 900, a panel
    // 90 wide is held between 30 and 780. The upper limits come last, so they win when the area is
    // too small for both.
    if (p.x < area.x + width / 3) p.x = area.x + width / 3;
    if (p.y < area.y + height / 3) p.y = area.y + height / 3;
    if (p.x > area.x + area.width - width - width / 3)
        p.x = area.x + area.width - width - width / 3;
    if (p.y > area.y + area.height - height - height / 3)
        p.y = area.y + area.height - height - height / 3;
}

}  // namespace

void InitDisplayProps()
{
    DisplaySym();
    PropSym(&gSnapTabProp, "ZR:property(SnapTab)", FreeSnapTabProp);
}

DisplayPanel* GetDisplayPanel(Snapper* obj)
{
    // Also spares the lookup of the symbol by name, which DisplaySym repeats on each call.
    if (gPanels <= 0) return nullptr;
    EnumSym sym = DisplaySym();
    return obj && HasOwnProp(obj, sym) ? reinterpret_cast<DisplayPanel*>(GetProp(obj, sym))
                                       : nullptr;
}

DisplayField* GetDisplayField(Snapper* obj, const char* name)
{
    DisplayPanel* panel = GetDisplayPanel(obj);
    return panel && name ? reinterpret_cast<DisplayField*>(GetStrHash(panel->fields, name))
                         : nullptr;
}

// Answers 1 and changes nothing if the object already has a panel; otherwise the class handler's
// answer, or 0 without a handler. Size is the font height in pixels.
int32_t NewDisplaySized(Snapper* obj, PointValue p, int32_t size)
{
    if (GetDisplayPanel(obj)) return 1;
    View* view = GetObjView(obj);
    double ppm = GetDevicePixelsPerMeter();
    auto* panel = new DisplayPanel {};
    gPanels++;
    panel->size = size;
    panel->view = view;
    panel->fontHeight = ToModel(view, size);
    // A fiftieth of a metre, so 2 cm of screen in pixels; the margin in RebuildDisplay is a
    // fraction of it.
    panel->unit = ppm / 50;
    panel->row = 1;
    panel->column = 1;
    panel->placementMode = 1;
    panel->fields = NewHash(2);
    panel->position = p;
    // Stored before the handler runs, so that the handler can already reach the panel through obj
    // and add lines and fields.
    PutProp(obj, DisplaySym(), reinterpret_cast<intptr_t>(panel));
    if (view) {
        // The strip under the toolbox is left out of the area in which the panel may move.
        double left = ViewHooks().toolboxRightEdge ? ViewHooks().toolboxRightEdge() : 0;
        panel->visibleArea = ScreenRectToModel(
            view, MakePoint(left, 0), GetViewPixelWidth(view) - left, GetViewPixelHeight(view));
        // The place on screen is kept besides the model position, so that RecreateDisplay can put
        // the panel back there after the view has changed.
        panel->screenAnchor = ModelToScreen(view, p);
    }
    auto begin =
        reinterpret_cast<int32_t (*)(Snapper*)>(ClassSlots(ObjClass(obj))[kBeginDisplaySlot]);
    return begin ? begin(obj) : 0;
}

int32_t NewDisplay(Snapper* obj, PointValue p) { return NewDisplaySized(obj, p, kDefaultSize); }

int32_t HasDisplay(Snapper* obj) { return obj && HasProp(obj, DisplaySym()) ? 1 : 0; }

void DeleteDisplay(Snapper* obj)
{
    DisplayPanel* panel = GetDisplayPanel(obj);
    if (!panel) return;
    // Erasing needs the panel's last position and size, so it comes before the property is
    // removed; the free method set for the symbol releases the panel.
    EraseDisplay(obj, panel);
    RemoveProp(obj, DisplaySym());
}

// Builds a new panel at the same place on screen. Fields and tabs are not carried over: the class
// handler has to supply them again.
int32_t RecreateDisplay(Snapper* obj)
{
    DisplayPanel* panel = GetDisplayPanel(obj);
    if (!panel) return 0;
    View* view = GetObjView(obj);
    if (!view) view = panel->view;
    // Position and size are copied out first, because the panel is gone after DeleteDisplay.
    PointValue p = view ? ScreenToModel(view, panel->screenAnchor) : panel->position;
    int32_t size = panel->size;
    DeleteDisplay(obj);
    return NewDisplaySized(obj, p, size);
}

void SetDisplayTabs(Snapper* obj, const char* text)
{
    DisplayPanel* panel = GetDisplayPanel(obj);
    if (!panel || !text) return;
    double* t = panel->tabs;
    // Numbers missing from the text leave their tabs unchanged: "2 3" sets the first two only.
    // Fields already placed do not move.
    std::sscanf(text, "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &t[0], &t[1], &t[2], &t[3], &t[4],
                &t[5], &t[6], &t[7], &t[8], &t[9]);
}

DisplayPanel* NewDisplayLine(Snapper* obj)
{
    DisplayPanel* panel = GetDisplayPanel(obj);
    if (!panel) return nullptr;
    panel->row++;
    panel->column = 1;
    panel->x = 0;
    return panel;
}

int32_t NewDisplayTextField(Snapper* obj, const char* name, const char* text, int32_t bold)
{
    return NewDisplayField(obj, name, text ? text : "", MakeFont(1, bold ? 1 : 0, 0), 1);
}

int32_t NewDisplayValueField(Snapper* obj, const char* name, int32_t bold)
{
    return NewDisplayField(obj, name, "", MakeFont(1, bold ? 1 : 0, 0), 0);
}

// An unknown name is ignored and null text counts as empty. Nothing is drawn here; the change
// shows at the next rebuild.
void SetDisplayField(Snapper* obj, const char* name, const char* text)
{
    DisplayPanel* panel = GetDisplayPanel(obj);
    DisplayField* field = GetDisplayField(obj, name);
    if (!field) return;
    if (!text) text = "";
    std::free(field->text);
    field->text = CopyStr(text);
    field->width = text[0] ? TextWidth(panel, field->font, text) : 0;
    // A label starts at its anchor, a value ends there, so values in a column line up on the
    // right. With the anchor at 50 and a width of 12, the text starts at 38.
    field->textPos =
        field->label ? field->anchor : MakePoint(field->anchor.x - field->width, field->anchor.y);
}

void SetDisplayFieldInt(Snapper* obj, const char* name, int32_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    SetDisplayField(obj, name, text);
}

void SetDisplayFieldDecimal(Snapper* obj, const char* name, double value, int32_t decimals)
{
    char text[kValueBuffer];
    if (SNPrintDecimal(text, kValueBuffer, value, 0, 1, decimals) < 0)
        ZR_ERROR("ERROR", "mSafeSPrintDecimal: buffer overwrite, size %d written '%s'",
                 kValueBuffer, text);
    SetDisplayField(obj, name, text);
}

void SetDisplayFieldDist(Snapper* obj, const char* name, double metres)
{
    char text[kValueBuffer];
    FormatDist(text, kValueBuffer, metres);
    SetDisplayField(obj, name, text);
}

// A later call replaces an object still waiting, and null cancels the request.
Snapper* InvalidateDisplay(Snapper* obj)
{
    gPending = obj;
    return obj;
}

void UpdatePendingDisplay()
{
    Snapper* obj = gPending;
    // Cleared before the rebuild, so a request made during it is kept for the next round.
    gPending = nullptr;
    if (obj && IsFullyAlive(obj) && GetDisplayPanel(obj))
        RebuildDisplay(obj, GetLastDrawingPoint());
}

void RebuildDisplay(Snapper* obj, PointValue mouse)
{
    DisplayPanel* panel = GetDisplayPanel(obj);
    if (!panel) return;
    int32_t rows = 0;
    double right = 0;
    StrHash* fields = panel->fields;
    for (int i = 0; i <= fields->mask; i++)
        for (auto* e = static_cast<StrHashEntry*>(fields->buckets[i]); e; e = e->next) {
            auto* f = reinterpret_cast<DisplayField*>(e->value);
            if (f->row > rows) rows = f->row;
            // A value field grows to the left of its anchor, so the anchor itself is its right
            // edge.
            double edge = f->label ? f->anchor.x + f->width : f->anchor.x;
            if (edge > right) right = edge;
        }
    double m = ToModel(panel->view, panel->unit * kMarginUnits);
    PointValue o = MakePoint(-m, 0);
    double width = right + 2 * m;
    // Three rows at font height 10 with a margin of 1 give 3 * 10 * 1.2 + 1 = 37.
    double height = rows * panel->fontHeight * kRowStep + m;

    if (panel->graph) DeleteGraph(panel->graph);
    panel->graph = NewGraph();
    // The box goes in before the texts so that it lies behind them.
    AppendGraph(panel->graph, NewGShadeRect(1, kBoxFillIndex, o.x, o.y, width, height));
    for (int i = 0; i <= fields->mask; i++)
        for (auto* e = static_cast<StrHashEntry*>(fields->buckets[i]); e; e = e->next) {
            auto* f = reinterpret_cast<DisplayField*>(e->value);
            AppendGraph(panel->graph, NewGText(f->textPos, panel->fontHeight, f->font, f->text));
        }

    // A smaller box would not cover the old one, and its edges would stay on screen. A box that
    // keeps its size or grows is drawn straight over the old one.
    if (panel->drawn && (width < panel->lastWidth - kShrinkTolerance ||
                         height < panel->lastHeight - kShrinkTolerance))
        EraseDisplay(obj, panel);
    // The first time two jumps are allowed, as the panel may still lie under the mouse after one;
    // later one per rebuild.
    for (int pass = panel->drawn ? 1 : 2; pass > 0; pass--)
        PlaceDisplay(obj, panel, o, width, height, mouse);
    if (panel->view) DrawGraphInView(panel->view, panel->graph, panel->position, 0, kCopyMode);
    // Stored only now, because the erase calls above still need the box of the previous drawing.
    panel->lastBoxOrigin = o;
    panel->lastWidth = width;
    panel->lastHeight = height;
    panel->drawn = 1;
}

// Does nothing while the mouse is outside the box; a mouse on the edge counts as inside.
void PlaceDisplay(Snapper* obj, DisplayPanel* panel, PointValue origin, double width, double height,
                  PointValue mouse)
{
    double x = panel->position.x + origin.x;
    double y = panel->position.y + origin.y;
    if (mouse.x < x || mouse.x > x + width || mouse.y < y || mouse.y > y + height) return;
    // Has to come before the move, since the area to repaint is worked out from the current
    // position.
    EraseDisplay(obj, panel);
    InvalidateBoundBox(obj);
    MoveAway(panel, width, height, mouse);
}

// Repaints the area of the last drawing, with the drag shape, rotation display and stretch marker
// taken off first. The panel itself stays intact and still counts as drawn.
void EraseDisplay(Snapper* obj, DisplayPanel* panel)
{
    if (!panel || !panel->drawn) return;
    CanvasWindow* w = PanelWindow(obj);
    Snapper* held = w ? GetCursorObj(w) : nullptr;
    // The object on the cursor comes first; the window's selected object stands in when there is
    // none.
    if (!held && w) held = GetWindowSelectObj(w);
    bool dragging = held && IsAnimating(held);
    if (dragging && IsDragShapeShown()) HideDragShape(held);
    HideRotationHud(w ? GetHudObject(w) : nullptr);
    // The stretch marker inverts pixels: repainted under it, it could not be taken away cleanly.
    bool marker = IsStretchMarkerDrawn() != 0;
    if (marker) HideStretchMarker(nullptr);
    EraseStretchSnapLine2(obj);
    if (View* view = panel->view) {
        RectValue last = MakeRect(panel->position.x + panel->lastBoxOrigin.x,
                                  panel->position.y + panel->lastBoxOrigin.y, panel->lastWidth,
                                  panel->lastHeight);
        RedrawViewRect(view, last, 1);
        // The repaint has to be finished before the marker and drag shape go back on top of it.
        FlushRedraw(view);
    }
    if (marker) RestoreStretchMarker(nullptr);
    if (dragging && !IsDragShapeShown()) ShowDragShape(held);
}
