/*
 * Runs toolbox entries that show a grid, where the column picks the class of a new object and the
 * row picks its layer. DefSizeSelect takes a filled record, hangs it on the entry as a property
 * and has RebuildSizeSelect draw the grid into the entry's class. A press turns the mouse point
 * into a 1-based choice kept in that record; the highlight, the cell lookup and the object
 * creation read it from there, and 0 means nothing is chosen. gHighlight points at the record
 * whose highlight is drawn, so it must be cleared before that record is freed.
 * RegisterSizeSelectEntries passes the functions to the selection classes as hooks.
 */
#include "kernel/custom/select/size.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/select/select.h"
#include "kernel/common/prop.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/layer.h"
#include "kernel/core/select/select.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/view.h"
#include "kernel/custom/display.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/tblayout.h"

ZR_SOURCE_NAME("kernel/custom/select/size");

namespace {

// The availability method gets the buffer without its length, so this size must not fall below the
// 4000 characters that such methods may count on.
constexpr int32_t kReasonSize = 4000;
// In model units, taken off each side so that the highlight stays inside the grid lines.
constexpr double kHighlightMargin = 0.08;
constexpr double kButtonMargin = 4;  // pixels around the entry's content
constexpr int32_t kDisplayTextSize = 12;

SizeSelect* gHighlight = nullptr;  // the size select whose highlight is drawn

typedef intptr_t (*ActiveMethod)(Snapper*, char*);
typedef void (*AnimatorMethod)(Snapper*, Snapper*, const char*);

// Null becomes an empty string, so a cell's texts can be read without a check. The copy comes from
// malloc and is released with free in DeleteSizeSelect.
char* Copy(const char* text)
{
    const char* t = text ? text : "";
    size_t n = std::strlen(t) + 1;
    char* out = static_cast<char*>(std::malloc(n));
    std::memcpy(out, t, n);
    return out;
}

int32_t Count(const fseq* s) { return s ? CountSeq(s) : 0; }
// The index counts from 0 whatever the sequence's own first index is. The caller keeps it below
// Count.
double Edge(const fseq* s, int32_t i) { return GetFSeq(s, s->first + i); }
double LastEdge(const fseq* s) { return Count(s) > 0 ? GetLastFSeq(s) : 0; }
// A column counts only when it has both a right edge and a cell: edges 0, 1, 2.5 with two cells
// give 2, with one cell 1. The result is thus a valid upper limit for choiceX when cells are
// looked up.
int32_t Columns(const SizeSelect* g)
{
    int32_t cells = g->cells ? CountSeq(g->cells) : 0;
    return std::min(std::max(Count(g->columnEdges) - 1, 0), cells);
}
// There is one edge more than there are rows, because the list starts with 0; the max covers an
// empty or null list.
int32_t Rows(const SizeSelect* g) { return std::max(Count(g->rowEdges) - 1, 0); }

int32_t Flag(const PropertyHolder* holder, EnumSym symbol)
{
    return HasProp(holder, symbol) && GetProp(holder, symbol) ? 1 : 0;
}

Graph* FrameOf(Graph* graph)
{
    return graph ? FindGraphById(graph, reinterpret_cast<EnumSym>(kSelectFrameId)) : nullptr;
}

// The record of an object that must be a size select; reported once per asking site.
SizeSelect* Checked(Snapper* obj, int which)
{
    if (SizeSelect* g = GetSizeSelect(obj)) return g;
    const char* name = obj && obj->klass ? ObjClass(obj)->name : "";
    auto word = static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj));
    switch (which) {
    case 0:
        ZR_ERROR("ASSERT", "GetSizeSelectChoiceX: obj %x %s not a size select\n", word, name);
        break;
    case 1:
        ZR_ERROR("ASSERT", "GetSizeSelectChoiceY: obj %x %s not a size select\n", word, name);
        break;
    case 2:
        ZR_ERROR("ASSERT", "SizeSelectInitMap: obj %x %s not a size select\n", word, name);
        break;
    default:
        ZR_ERROR("ASSERT", "SizeSelectNextMap: obj %x %s not a size select\n", word, name);
        break;
    }
    return nullptr;
}

// Drawn at once: the frame's new look or the cleared highlight is seen before anything else.
void DrawNow(Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj)) return;
    RedrawSnapper(obj, 0);
    if (View* view = GetObjView(obj)) FlushRedraw(view);
}

// Installed as the property's free method, which makes the entry the owner of its record.
void FreeSizeSelectProp(PropertyHolder*, intptr_t value)
{
    auto* grid = reinterpret_cast<SizeSelect*>(value);
    if (gHighlight == grid) gHighlight = nullptr;
    DeleteSizeSelect(grid);
}

}  // namespace

// ---- Records ----

SizeSelect* NewSizeSelect(double gridBase)
{
    auto* g = static_cast<SizeSelect*>(std::calloc(1, sizeof(SizeSelect)));
    g->gridBase = gridBase;
    g->columnEdges = NewFSeq(4);
    g->rowEdges = NewFSeq(4);
    g->cells = NewPSeq(4);
    g->rowLayers = NewSeq(4);
    AppendFSeq(g->columnEdges, 0);
    AppendFSeq(g->rowEdges, 0);
    return g;
}

// Edges are running sums: widths 1 and 1.5 turn the list 0 into 0, 1, 2.5. An edge and a cell are
// added together to keep column n matched with cell n - 1. The three texts are copied, so the
// caller keeps its own.
void AddSizeSelectColumn(SizeSelect* grid, double width, const char* classPkg,
                         const char* className, const char* info)
{
    if (!grid) return;
    AppendFSeq(grid->columnEdges, LastEdge(grid->columnEdges) + width);
    auto* cell = static_cast<SizeSelectCell*>(std::malloc(sizeof(SizeSelectCell)));
    cell->classPkg = Copy(classPkg);
    cell->className = Copy(className);
    cell->info = Copy(info);
    AppendPSeq(grid->cells, cell);
}

// Works like the columns, but a row carries just a layer: the n-th layer belongs to choiceY n.
void AddSizeSelectRow(SizeSelect* grid, double height, int32_t layer)
{
    if (!grid) return;
    AppendFSeq(grid->rowEdges, LastEdge(grid->rowEdges) + height);
    AppendSeq(grid->rowLayers, layer);
}

// Frees the record with its cells and their texts. The highlight pointer goes first, or
// SizeSelectDragEnd would later compare and draw with a dead record.
void DeleteSizeSelect(SizeSelect* grid)
{
    if (!grid) return;
    if (gHighlight == grid) gHighlight = nullptr;
    if (grid->columnEdges) DeleteSeq(grid->columnEdges);
    if (grid->rowEdges) DeleteSeq(grid->rowEdges);
    if (grid->cells) {
        for (int32_t i = 0; i < CountSeq(grid->cells); i++) {
            auto* cell = static_cast<SizeSelectCell*>(GetPSeq(grid->cells, grid->cells->first + i));
            if (!cell) continue;
            std::free(cell->classPkg);
            std::free(cell->className);
            std::free(cell->info);
            std::free(cell);
        }
        DeleteSeq(grid->cells);
    }
    if (grid->rowLayers) DeleteSeq(grid->rowLayers);
    std::free(grid);
}

// The value is a pointer into this process's memory, so it is kept out of saved files.
// DefSizeSelect calls this before it stores a record, so that the free method is in place by then.
void RegisterSizeSelectProp()
{
    EnsureSelectSymbols();
    PutPropFreeMethod(&zsp::sizeSelect, &FreeSizeSelectProp);
    PutPropNoSave(&zsp::sizeSelect);
}

// ---- The grid ----

SizeSelect* GetSizeSelect(const Snapper* obj)
{
    EnsureSelectSymbols();
    if (!obj || !HasProp(obj, &zsp::sizeSelect)) return nullptr;
    return reinterpret_cast<SizeSelect*>(GetProp(obj, &zsp::sizeSelect));
}

int32_t GetSizeSelectChoiceX(Snapper* obj)
{
    SizeSelect* g = Checked(obj, 0);
    return g ? g->choiceX : 0;
}

int32_t GetSizeSelectChoiceY(Snapper* obj)
{
    SizeSelect* g = Checked(obj, 1);
    return g ? g->choiceY : 0;
}

// Returns the first column whose right edge is not left of the point. With edges 0, 1, 2.5 an
// offset of 0.4 gives 1, exactly 1 still gives 1, and 1.2 gives 2. Points at or left of 0 match
// edge 0, and points past the last edge match none; both give 0.
int32_t SizeSelectXAt(Snapper* obj, double x)
{
    SizeSelect* g = GetSizeSelect(obj);
    if (!g) return 0;
    double a = x - GetObjPos(obj).x;
    for (int32_t i = 0; i < Count(g->columnEdges); i++)
        if (a <= Edge(g->columnEdges, i)) return i;
    return 0;
}

// Rows are counted from the grid's far edge in y back towards gridBase, as BuildSizeSelectGrid
// draws them. With edges 0, 1, 2 the height is 2: an offset of 0.5 fails for i = 2 (0) and fits i
// = 1 (1), giving row 2, while 1.5 fits only i = 0 and gives row 1. Beyond 2 nothing fits and the
// result is 0.
int32_t SizeSelectYAt(Snapper* obj, double, double y)
{
    SizeSelect* g = GetSizeSelect(obj);
    if (!g) return 0;
    double a = y - GetObjPos(obj).y - g->gridBase;
    // Above the grid's top edge is the caption, not the top row.
    if (a < 0) return 0;
    int32_t last = Count(g->rowEdges) - 1;
    double height = LastEdge(g->rowEdges);
    // At an offset of exactly 0 the last edge already fits and i + 1 would be one row too many,
    // hence the min.
    for (int32_t i = last; i >= 0; i--)
        if (height - Edge(g->rowEdges, i) >= a) return std::min(i + 1, last);
    return 0;
}

// Depends on choiceX alone; callers check choiceY themselves. Choice 1 is the first cell, so 1 is
// taken off for the index.
SizeSelectCell* GetSizeSelectCell(Snapper* obj)
{
    SizeSelect* g = GetSizeSelect(obj);
    if (!g || g->choiceX <= 0 || g->choiceX > Columns(g)) return nullptr;
    return static_cast<SizeSelectCell*>(GetPSeq(g->cells, g->cells->first + g->choiceX - 1));
}

// Makes an object of the chosen column's class on the chosen row's layer. Without a full choice it
// does nothing.
void NewSizeSelectObject(Snapper* obj)
{
    SizeSelect* g = GetSizeSelect(obj);
    SizeSelectCell* cell = GetSizeSelectCell(obj);
    if (!g || !cell || g->choiceY <= 0) return;
    int32_t layers = g->rowLayers ? CountSeq(g->rowLayers) : 0;
    int32_t layer = 0;
    // A row beyond the list of layers takes the last layer, and an empty list gives layer 0. With
    // layers 3, 5 the rows 1, 2, 3 get 3, 5, 5.
    if (layers > 0)
        layer = g->choiceY <= layers ? GetSeq(g->rowLayers, g->rowLayers->first + g->choiceY - 1)
                                     : GetLastSeq(g->rowLayers);
    auto* klass = static_cast<SnapperClass*>(LookupClass(cell->classPkg, cell->className));
    Snapper* animator = klass ? NewSnapper(klass, layer) : nullptr;
    // The new object is made before the cursor's object is released, so a class that cannot be
    // found or made leaves the cursor as it was.
    if (!animator) return;
    ReleaseCursorObj(GetCurWindow());
    // An entry class may fill this slot to take over the new object together with the cell's info
    // text; otherwise the object simply goes onto the cursor.
    auto method = reinterpret_cast<AnimatorMethod>(ClassSlots(ObjClass(obj))[kSelAnimator]);
    if (method)
        method(obj, animator, cell->info);
    else
        PutCursorObj(GetCurWindow(), animator);
}

// Works on whichever object is selected in the toolbox window, and does nothing without a toolbox
// or a living selection.
void NewChosenSizeObject()
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    Snapper* obj = toolbox ? GetWindowSelectObj(toolbox) : nullptr;
    if (obj && IsFullyAlive(obj)) NewSizeSelectObject(obj);
}

// Starts a walk over all cells. The choice is put one step before the first cell, so that the
// first SizeSelectNextMap moves to column 1 of row 1.
SizeSelect* SizeSelectInitMap(Snapper* obj)
{
    SizeSelect* g = Checked(obj, 2);
    if (!g) return nullptr;
    g->choiceX = 0;
    g->choiceY = 1;
    return g;
}

// Goes one cell further and inserts its object. Two columns and two rows give (1,1), (2,1), (1,2),
// (2,2); the fifth call clears the choice and returns 0. Returns 1 while there was a cell to step
// to.
int32_t SizeSelectNextMap(Snapper* obj)
{
    SizeSelect* g = Checked(obj, 3);
    if (!g || !GetObjView(obj)) return 0;
    g->choiceX++;
    if (g->choiceX > Columns(g)) {
        // The next row starts at its first cell: a step that inserts nothing is no step.
        g->choiceX = 1;
        g->choiceY++;
        // Without the test for no columns, a grid with rows but no cells would count a step for
        // each row.
        if (g->choiceY > Rows(g) || Columns(g) == 0) {
            g->choiceX = g->choiceY = 0;
            return 0;
        }
    }
    // NewChosenSizeObject asks the toolbox window for its selected object, so the selection must
    // be set first.
    SetSelectObj(obj, nullptr);
    NewChosenSizeObject();
    return 1;
}

SizeSelect* GetSizeSelectHighlight() { return gHighlight; }

// Frames the whole block from the first column and row up to the chosen ones, not just one cell. A
// choice must lie below the edge count, so that it indexes an existing edge.
void DrawSizeSelectHighlight(Snapper* obj, SizeSelect* g)
{
    if (!obj || !g || g->choiceX < 1 || g->choiceY < 1) return;
    if (g->choiceX >= Count(g->columnEdges) || g->choiceY >= Count(g->rowEdges)) return;
    View* view = GetObjView(obj);
    if (!view) return;
    const double m = kHighlightMargin;
    PointValue at = GetObjPos(obj);
    // The corner lies at the far edge in y, where row 1 is, and the negative height runs back
    // towards gridBase. With row edges 0, 1, 2, gridBase 0.5 and row 1 chosen, it starts at 2.42
    // and ends at 1.58, within the row from 1.5 to 2.5.
    PointValue corner = MakePoint(at.x + m, at.y + LastEdge(g->rowEdges) + g->gridBase - m);
    DrawViewRect(view, corner, Edge(g->columnEdges, g->choiceX) - 2 * m,
                 -(Edge(g->rowEdges, g->choiceY) - 2 * m), 4, 1, 2);
}

// ---- Slots ----

void SizeSelectReleased(Snapper* obj)
{
    if (CanvasWindow* toolbox = GetCurToolboxWindow()) ClearSelectObj(toolbox);
    ReleaseCursorObj(GetCurWindow());
    if (obj && IsFullyAlive(obj)) {
        if (Graph* frame = FrameOf(GetObjGraph(obj))) {
            PutGFrameBevel(frame, 0);
            PutGFrameShown(frame, IdleFrameShown(obj, 0));
        }
        DrawNow(obj);
    }
    if (SizeSelect* g = GetSizeSelect(obj)) g->choiceX = g->choiceY = 0;
    ClearStatusText();
}

// Stores the choice for the press point and shows the entry pressed, with highlight and size
// display. It makes no object itself; NewSizeSelectObject, registered as the repeat hook, does
// that from the stored choice.
void SizeSelectPressed(Snapper* obj, PointValue p)
{
    SizeSelect* g = GetSizeSelect(obj);
    if (!g) return;
    g->choiceX = SizeSelectXAt(obj, p.x);
    g->choiceY = SizeSelectYAt(obj, p.x, p.y);
    // A press on the caption or outside the cells counts as a release. With gHighlight null, a
    // following SizeSelectDragEnd returns at once.
    if (g->choiceX <= 0 || g->choiceY <= 0 || g->choiceX > Columns(g)) {
        g->choiceX = g->choiceY = 0;
        SizeSelectReleased(obj);
        gHighlight = nullptr;
        return;
    }
    if (Graph* frame = FrameOf(GetObjGraph(obj))) {
        PutGFrameBevel(frame, 1);
        PutGFrameShown(frame, 1);
    }
    // The entry's redraw is flushed before the highlight is drawn, since a redraw still pending
    // could paint over it.
    DrawNow(obj);
    DrawSizeSelectHighlight(obj, g);
    GetToolboxSelectRepeat();
    gHighlight = g;
    NewDisplaySized(obj, p, kDisplayTextSize);
    CallObjSlot(obj, kSelUpdateDisplay, 0);
}

// Acts only after a press that hit a cell. The choice stays in the record; only the highlight
// pointer is dropped, so a second call does nothing.
void SizeSelectDragEnd(Snapper* obj)
{
    if (!gHighlight) return;
    DeleteDisplay(obj);
    // The highlight belongs to the record that was pressed, so it is drawn only if obj still
    // carries that one.
    if (GetSizeSelect(obj) == gHighlight) DrawSizeSelectHighlight(obj, gHighlight);
    gHighlight = nullptr;
}

// Gets the tip by really making the object under the point and reading the status text afterwards.
// text must hold kToolTipBuffer characters. The choice and the cursor's object are borrowed for
// this and put back, so hovering does not change what the user has picked.
void SizeSelectToolTip(Snapper* obj, PointValue p, char* text)
{
    if (!text) return;
    text[0] = '\0';
    SizeSelect* g = GetSizeSelect(obj);
    if (!g) return;
    int32_t savedX = g->choiceX, savedY = g->choiceY;
    g->choiceX = SizeSelectXAt(obj, p.x);
    g->choiceY = SizeSelectYAt(obj, p.x, p.y);
    if (GetSizeSelectCell(obj) && g->choiceY > 0) {
        CanvasWindow* drawing = GetCurWindow();
        // The current object is dropped, not released, because NewSizeSelectObject releases
        // whatever is on the cursor and this one is needed again.
        Snapper* aside = GetCursorObj(drawing);
        DropCursorObj(drawing);
        NewSizeSelectObject(obj);
        const char* status = GetStatusText();
        mSafeSPrintfN(text, kToolTipBuffer, "%s", status ? status : "");
        // Putting the set-aside object back releases the one made for the tip.
        if (drawing) {
            if (aside)
                PutCursorObj(drawing, aside);
            else
                ReleaseCursorObj(drawing);
        }
    }
    g->choiceX = savedX;
    g->choiceY = savedY;
    // Under the status text comes the reason that RebuildSizeSelect stored for an unavailable
    // class. It is added only if at least one character and the terminator still fit.
    if (const char* info2 = SelectEntryText(obj, &zsp::selectInfo2))
        if (*info2) {
            size_t used = std::strlen(text);
            if (used + 1 < static_cast<size_t>(kToolTipBuffer))
                mSafeSPrintfN(text + used, kToolTipBuffer - used, "%s", info2);
        }
}

// ---- Graphs ----

void BuildSizeSelectGrid(Snapper* obj, rgb colour, Graph** gridOut, Graph** secondOut)
{
    SizeSelect* g = GetSizeSelect(obj);
    Graph* grid = NewGraph();
    Graph* second = NewGraph();
    if (g) {
        double w = LastEdge(g->columnEdges);
        double h = LastEdge(g->rowEdges) + g->gridBase;
        Graph* rect = NewGRect(0, g->gridBase, w, h - g->gridBase);
        SetGraphFillColor(rect, colour);
        PutGraphId(rect, &gd::Rect);
        AppendGraph(grid, rect);
        AppendGraph(second, CopyGraph(rect));
        for (int32_t i = 0; i < Count(g->columnEdges); i++) {
            double x = Edge(g->columnEdges, i);
            AppendGraph(grid, NewGVectorPts(MakePoint(x, g->gridBase), MakePoint(x, h)));
        }
        // Row edges are measured back from h: gridBase 0.5 and edges 0, 1, 2 give h = 2.5 and
        // lines at 2.5, 1.5 and 0.5. SizeSelectYAt and the highlight rely on the same direction.
        for (int32_t i = 0; i < Count(g->rowEdges); i++) {
            double r = Edge(g->rowEdges, i);
            AppendGraph(grid, NewGVectorPts(MakePoint(0, h - r), MakePoint(w, h - r)));
        }
    }
    *gridOut = grid;
    *secondOut = second;
}

// Assembles frame, caption and grid. The frame starts with no size because its rectangle depends
// on the bounds of the parts added after it.
void BuildSizeSelectGraphs(Snapper* obj, const char* classPkg, const char* className, rgb colour,
                           int32_t active, Graph** graphOut, Graph** secondOut)
{
    View* view = GetCurToolboxView();
    double zoom = SelectViewZoom(view);
    // In pixels; 0 on a small screen, which also suppresses the caption below. Dividing by the
    // zoom gives model units: 20 pixels at 40 pixels per unit make a text height of 0.5.
    double t = IsToolboxOnSmallScreen() ? 0 : GetToolboxCaptionHeight();
    Graph* graph = NewGraph();
    Graph* frame = NewGFrame(MakePoint(0, 0), 0, 0, 0, 0);
    PutGraphId(frame, reinterpret_cast<EnumSym>(kSelectFrameId));
    PutGFrameShown(frame, GetToolboxFrameDefault());
    AppendGraph(graph, frame);
    char key[200];
    mSafeSPrintf(key, "%sLabel", className ? className : "");
    const char* caption = GetRs(classPkg, key);
    if (t > 0 && caption && *caption)
        AppendGraph(graph, NewGText(SelectScreenPoint(view, MakePoint(0, t - 3)), t / zoom,
                                    ToolboxFont(0, 0), caption));
    Graph* grid = nullptr;
    Graph* second = nullptr;
    BuildSizeSelectGrid(obj, colour, &grid, &second);
    if (!active) {
        Graph* grey = GreySelectShape(grid);
        DeleteGraph(grid);
        grid = grey;
    }
    AppendGraph(graph, grid);
    // The bounds are taken only now, with caption and grid in place, and widened by the margin
    // converted from pixels.
    RectValue b = GrowRect(GetGraphBounds(graph), SelectPixelsToModel(view, kButtonMargin));
    if (active) {
        // An unavailable entry keeps its empty frame. Its area is redrawn here instead, because
        // RebuildSizeSelect redraws the entry itself only when it is active.
        PutGFrameRect(frame, MakePoint(b.x, b.y), b.width, b.height);
    } else if (view && obj) {
        PointValue at = GetObjPos(obj);
        RedrawViewRect(view, GrowRect(MakeRect(b.x + at.x, b.y + at.y, b.width, b.height), 0.05),
                       1);
    }
    *graphOut = graph;
    *secondOut = second;
}

// Finds out whether the class is available now, builds fresh graphs to suit and swaps them into
// the select class. The entry's record must already be attached, as the grid is drawn from it.
void RebuildSizeSelect(Snapper* obj, const char* classPkg, const char* className)
{
    if (!obj || !IsFullyAlive(obj)) return;
    EnsureSelectSymbols();
    char* reason = new char[kReasonSize];
    reason[0] = '\0';
    int32_t active = 1;
    auto* klass = static_cast<SnapperClass*>(
        LookupClass(classPkg ? classPkg : "", className ? className : ""));
    // While input is blocked the entry is greyed without asking the class, so no reason is given.
    if (IsInputBlocked()) {
        active = 0;
    } else if (Snapper* probe = klass ? NewSnapper(klass, 0) : nullptr) {
        // The method needs an object to be called on, so a temporary one is made on layer 0 and
        // deleted straight after.
        auto method =
            reinterpret_cast<ActiveMethod>(ClassSlots(ObjClass(probe))[kSelToolboxActive]);
        // A class without the method is always available.
        if (method) active = method(probe, reason) != 0 ? 1 : 0;
        DeleteSnapper(probe);
    }
    rgb colour = HasProp(obj, &zsp::selectColor) ? GetRgbProp(obj, &zsp::selectColor)
                                                 : MakeRgb(255, 255, 255);
    Graph* graph = nullptr;
    Graph* second = nullptr;
    BuildSizeSelectGraphs(obj, classPkg, className, colour, active, &graph, &second);
    PutProp(obj, &zsp::selectActive, active);
    Graph* frame = FrameOf(graph);
    if (active) {
        RemovePropIfAny(obj, &zsp::selectInfo2);
        if (frame && Flag(obj, &zsp::selectForceFrame)) PutGFrameShown(frame, 1);
    } else {
        if (reason[0]) PutStrProp(obj, &zsp::selectInfo2, reason);
        if (frame) PutGFrameShown(frame, 0);
    }
    delete[] reason;

    // The graphs sit in the class, not in the object. The class is looked up by its select name in
    // the package of the entry's own class, which itself serves when the lookup finds none.
    std::string name = SelectClassName(className);
    SnapperClass* own = ObjClass(obj);
    auto* select = static_cast<SnapperClass*>(LookupClass(GetClassPkgName(own), name.c_str()));
    if (!select) select = own;
    // The old graphs are remembered before PutClassGraphs replaces them and deleted only
    // afterwards, so the class does not point at freed graphs. Both pointers may name one graph,
    // which must be deleted once.
    Graph* old = select->graph;
    Graph* old2 = select->graph2;
    PutClassGraphs(select, graph, second);
    if (old2 && old2 != old) DeleteGraph(old2);
    DeleteGraph(old);
    // The box was worked out from the old graphs, and the new ones may differ in size.
    InvalidateBoundBox(obj);
    if (active) RedrawSnapper(obj, 0);
}

// Defines an entry and places it at the toolbox cursor. It takes over grid in every case: on
// failure the record is deleted, on success the entry's property owns it, so the caller must not
// free it.
SnapperClass* DefSizeSelect(const char* toolboxPkg, const char* classPkg, const char* className,
                            SizeSelect* grid, rgb colour, int32_t forceFrame, SnapperClass* parent)
{
    EnsureSelectSymbols();
    RegisterSizeSelectProp();
    if (!toolboxPkg || !className || !grid) {
        DeleteSizeSelect(grid);
        return nullptr;
    }
    std::string name = SelectClassName(className);
    auto* klass = static_cast<SnapperClass*>(LookupClass(toolboxPkg, name.c_str()));
    // The lookup can yield a class of another package. That one is not reused, as the entry needs
    // its own class in toolboxPkg.
    if (klass && (!GetClassPkgName(klass) || std::strcmp(GetClassPkgName(klass), toolboxPkg) != 0))
        klass = nullptr;
    if (!klass)
        klass = NewSnapperClass(toolboxPkg, name.c_str(), parent ? parent : GetSizeSelectClass(),
                                nullptr, nullptr);
    if (!klass) {
        DeleteSizeSelect(grid);
        return nullptr;
    }
    // An entry defined again replaces the old one, which would otherwise stay in the page.
    if (Snapper* old = GetToolboxSelectObj(toolboxPkg, className))
        if (IsAlive(old) && old->klass) {
            RemoveFromAllViews(old);
            DeleteSnapper(old);
        }
    View* view = GetCurToolboxView();
    Snapper* obj = NewSnapper(klass, 0);
    PointValue cursor = GetToolboxCursor();
    // The 4 pixels leave room for the frame, which reaches kButtonMargin pixels beyond the
    // content.
    PointValue p = SelectScreenPoint(view, MakePoint(cursor.x + 4, cursor.y + 4));
    PutPointProp(obj, &zp::selectIconPos, p.x, p.y);
    PutStrProp(obj, &zsp::selectToolboxPkg, toolboxPkg);
    PutStrProp(obj, &zsp::selectPkg, classPkg ? classPkg : "");
    PutStrProp(obj, &zsp::selectClassName, className);
    char key[200];
    mSafeSPrintf(key, "%sInfo", className);
    PutStrProp(obj, &zsp::selectInfo, GetRs(classPkg, key));
    mSafeSPrintf(key, "%sLabel", className);
    PutStrProp(obj, &zsp::selectLabel, GetRs(classPkg, key));
    // The entry's general layer is that of the first row; the row actually chosen decides when an
    // object is made.
    PutProp(obj, &zsp::selectLayer,
            grid->rowLayers && CountSeq(grid->rowLayers) > 0 ? GetFirstSeq(grid->rowLayers) : 0);
    PutProp(obj, &zsp::selectForceFrame, forceFrame ? 1 : 0);
    PutProp(obj, &zsp::selectColor, static_cast<intptr_t>(colour));
    grid->choiceX = grid->choiceY = 0;
    // Must come before RebuildSizeSelect, which reads the record back through this property to
    // draw the grid.
    PutProp(obj, &zsp::sizeSelect, reinterpret_cast<intptr_t>(grid));
    RebuildSizeSelect(obj, classPkg, className);

    // The bounds exist only after the rebuild has given the class its graphs; they move the cursor
    // on for the next entry.
    RectValue b = GetGraphBounds(GetObjGraph(obj));
    PutToolboxObject(toolboxPkg, name.c_str(), obj);
    AdvanceToolboxCursorByModel(view, b.width, b.height);
    QueueToolboxRebuild(toolboxPkg);
    return klass;
}

// Connects the selection classes to this code; release here means the end of the drag, not
// SizeSelectReleased.
void RegisterSizeSelectEntries()
{
    RegisterSizeSelectProp();
    SizeSelectHooks hooks {};
    hooks.press = SizeSelectPressed;
    hooks.repeat = NewSizeSelectObject;
    hooks.release = SizeSelectDragEnd;
    hooks.initMap = [](Snapper* obj) { SizeSelectInitMap(obj); };
    hooks.nextMap = SizeSelectNextMap;
    hooks.toolTip = SizeSelectToolTip;
    // The choice hooks use GetSizeSelect rather than the checked getters, so they return 0 for
    // other objects without a report.
    hooks.choiceX = [](Snapper* obj) {
        return GetSizeSelect(obj) ? GetSizeSelect(obj)->choiceX : 0;
    };
    hooks.choiceY = [](Snapper* obj) {
        return GetSizeSelect(obj) ? GetSizeSelect(obj)->choiceY : 0;
    };
    // Dropping the highlight pointer too keeps a later SizeSelectDragEnd from working on a choice
    // that is gone.
    hooks.clearChoice = [](Snapper* obj) {
        if (SizeSelect* g = GetSizeSelect(obj)) g->choiceX = g->choiceY = 0;
        if (gHighlight && gHighlight == GetSizeSelect(obj)) gHighlight = nullptr;
    };
    SetSizeSelectHooks(hooks);
}
