// The rectangles: Rect in three clicks (first corner, end of the base edge, depth), RectDR whose
// last step drags the far corner, Square in two clicks with its depth its width. A placed
// rectangle has eight handles (one for a square); a handle dragged past the opposite side turns
// the rectangle round, so that its width stays positive and it covers what the pointer spans.
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

// Draws, edits, picks and registers the rectangle shapes, plain and walled, which share one set of
// handlers that branch on the shape's class. A shape keeps its first corner as position, a
// rotation, and signed width, depth and thickness; graphs, pick bands and wall lines are all
// worked out from these in the shape's own frame. While drawing, the press, move and release
// handlers step the shape's state, and pointer moves go to the StretchRect functions, which end in
// ApplyRectStretch, where typed values replace dragged ones, and then in SetAnimatedRect, which
// stores and reshapes. The handles of a placed rectangle use the same functions. The init
// functions at the end fill the class slots and look their parents up by name, so a parent must be
// registered before its children.
ZR_SOURCE_NAME("std/superdraw/rect/rect");

namespace {

// This limits the depth reached by dragging, in ApplyRectStretch; kMaxSize is the wider limit on
// both sizes that loading and inserting accept.
constexpr double kMaxDepth = 1000;
constexpr double kMaxSize = 40000;
// The field numbers are positions in the input panel, set by the order of the AddSpdInputField
// calls in RectBeginAnimation: 0 length, 1 angle, 2 x, 3 y, 4 depth, 5 side, 6 inner, 7 thickness.
// Changing that order means changing these. A square has no depth field, so number 4 is a
// different field there.
constexpr int32_t kFieldWidth = 0;
constexpr int32_t kFieldDepth = 4;
constexpr int32_t kFieldSide = 5;

// What the rectangle being drawn reached in its steps.
double gLastWidth = 0;
// RectExit reads both values when drawing is broken off, to keep the steps already finished.
// RectEnter sets them back to zero, so nothing carries over from the rectangle before.
double gLastDepth = 0;

double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
double Depth(const Snapper* s) { return GetRealPropOrZero(s, &zcs::depth); }
double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}
// These tests pick the branch in handlers shared by all the rectangle classes. The open classes
// have Rect2 as their parent, so code that treats them apart from a closed double rectangle asks
// IsOpen as well, as ExplodeRect does.
bool IsSquare(const Snapper* s) { return IsSpdInstance("Square", s) != 0; }
bool IsDouble(const Snapper* s) { return IsSpdInstance("Rect2", s) != 0; }
bool IsThreeSide(const Snapper* s) { return IsSpdInstance("Rect2ThreeSide", s) != 0; }
bool IsTwoSide(const Snapper* s) { return IsSpdInstance("Rect2TwoSide", s) != 0; }
bool IsOpen(const Snapper* s) { return IsThreeSide(s) || IsTwoSide(s); }
bool IsDR(const Snapper* s)
{
    // Rect2DR descends from Rect2 and not from RectDR, so both names have to be tested.
    return IsSpdInstance("RectDR", s) != 0 || IsSpdInstance("Rect2DR", s) != 0;
}
constexpr int32_t kFieldInner = 6;
constexpr int32_t kFieldThick = 7;
// The last step of a walled rectangle: Rect2Select sets 8 on the third press, the release handlers
// turn it into 10, and the next press and release finish the shape. ReshapeRect compares against
// the number 10 directly, so these values cannot be changed here alone.
constexpr int32_t kWallSide = 8;   // the press of the wall-side step
constexpr int32_t kWallStep = 10;  // the wall's side follows the pointer
constexpr int32_t kAllTyped = 55;
// The inner outline's inset along x and y, for either sign of width and depth.
double InsetX(double w, double t) { return w > 0 ? t : -t; }
double InsetY(double d, double t) { return d > 0 ? t : -t; }

// Turns a point of the rectangle's own frame into drawing coordinates: rotate by the object's
// rotation, then add its position. With a rotation of a quarter turn, (1, 0) lands at the position
// plus (0, 1).
PointValue Local(const Snapper* o, double x, double y)
{
    const double c = std::cos(o->rot), s = std::sin(o->rot);
    return MakePoint(o->p.x + x * c - y * s, o->p.y + x * s + y * c);
}
// Brings an angle into the range from 0 up to but not including a full turn. The inner fmod keeps
// the sign of its argument, so a turn is added, and the outer one takes it off again where it was
// not needed: minus a quarter turn gives three quarters, and one and a half turns give a half.
double Mod(double a) { return std::fmod(std::fmod(a, kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi); }

template <class Fn> Fn UpSlot(int32_t slot)
{
    // The method comes from SpdBasicWall itself, not from the parent of the shape's class. A Rect2
    // handler that calls up therefore passes over the Rect handler of the same slot; where it
    // wants that one, it calls it by name.
    return SpdClassSlot<Fn>(SpdClass("SpdBasicWall"), slot);
}
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = UpSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    // Asks the shape's own slot, so a class may bring its own snapping. The point is passed by
    // address and may come back moved, which is why callers measure only after this call. Without
    // a method the answer is 0 and the point stays.
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

double TypedWidth(double width)
{
    // A locked field replaces the dragged width together with its sign: a drag to -0.3 with 2
    // typed gives 2. Callers that need the direction of the drag have to take it before calling
    // this.
    return IsSpdInputLocked(kFieldWidth) ? GetSpdInputValue(kFieldWidth) : width;
}

// The open rectangles' wall lines in their frame and in the order explode makes them: the outer
// right (three sides only), down and left lines, then the inner ones. The base edge is open.
void OpenRectLines(double w, double d, double t, bool three, std::vector<LineValue>* outer,
                   std::vector<LineValue>* inner)
{
    // With w = 4, d = 3, t = 0.5 and three sides, the inner lines run (3.5, 0) to (3.5, 2.5), on
    // to (0.5, 2.5) and down to (0.5, 0). With two sides the inner cross line runs out to the full
    // width, as no right wall meets it. Callers may pass one vector for both lists; the outer
    // lines then come first.
    const double ta = InsetX(w, t), tb = InsetY(d, t);
    if (three) outer->push_back({MakePoint(w, 0), MakePoint(w, d)});
    outer->push_back({MakePoint(w, d), MakePoint(0, d)});
    outer->push_back({MakePoint(0, d), MakePoint(0, 0)});
    if (three) inner->push_back({MakePoint(w - ta, 0), MakePoint(w - ta, d - tb)});
    inner->push_back({MakePoint(three ? w - ta : w, d - tb), MakePoint(ta, d - tb)});
    inner->push_back({MakePoint(ta, d - tb), MakePoint(ta, 0)});
}

void AddOpenRectLine(Graph* g, double w, double d, double ta, double tb, bool three, int32_t type,
                     int32_t weight, uint32_t colour)
{
    // One path runs up the left side, across, and with three sides back down the right. The
    // offsets choose the line: zero gives the outer one, positive insets for a positive size the
    // inner one, and opposite signs a line outside the rectangle. The move is needed only when the
    // path does not start at the corner.
    Graph* path = AddGPath(g, 0, 0, 0, &gd::None);
    SetGraphLineType(path, type);
    SetGraphLineColor(path, colour);
    SetGraphLineWidth(path, weight);
    if (ta != 0 || tb != 0) GPathMoveToXY(path, ta, 0);
    GPathLineToXY(path, ta, d - tb);
    GPathLineToXY(path, three ? w - ta : w, d - tb);
    if (three) GPathLineToXY(path, w - ta, 0);
    EndGPath(path, 0);
}

// The outer line, the inner one a thickness inside (dashed while it is provisional) and with alt
// the other side's, dashed.
Graph* MakeOpenRectGraph(double w, double d, double t, bool three, int32_t type, int32_t weight,
                         uint32_t colour, int32_t alt, int32_t dashedInner)
{
    Graph* g = NewGraph();
    AddOpenRectLine(g, w, d, 0, 0, three, type, weight, colour);
    if (std::fabs(t) < 1e-10) return g;
    AddOpenRectLine(g, w, d, InsetX(w, t), InsetY(d, t), three, dashedInner ? 2 : type, weight,
                    colour);
    if (alt) AddOpenRectLine(g, w, d, w < 0 ? t : -t, d < 0 ? t : -t, three, 2, weight, colour);
    return g;
}

// ---- The look ----

intptr_t ReshapeRect(Snapper* shape)
{
    const bool dragged = IsAnimating(shape) != 0;
    const bool dropped = IsDropped(shape) != 0;
    // While it is being drawn the outline is plain, whatever line type is set; the shape's own
    // type shows once it is dropped.
    const int32_t type = dragged && !dropped ? 1 : IntProp(shape, &spd::SpdLineType, 1);
    const int32_t weight = IntProp(shape, &spd::SpdLineWidth, 0);
    const int32_t state = GetShapeState(shape);
    const double w = Width(shape), t = Thick(shape);
    double d = Depth(shape);
    // A depth too thin to see while drawn shows as 2 cm; the stored one stays.
    if (dragged && d > -1e-10 && d < 0.02) d = 0.02;
    // The provisional inner line is dashed through the steps before the wall step. In the wall
    // step, state 10, it turns solid while the line on the other side is still drawn dashed, so
    // the user sees the chosen side next to the one the pointer could choose.
    const int32_t dashed = dragged && state < 10 && !dropped;
    const int32_t alt = state >= 1 && state <= 10 && !dropped;
    const uint32_t colour = GetSurfaceRGB(shape, "LineFace");
    if (IsOpen(shape)) {
        const bool three = IsThreeSide(shape);
        PutObjGraphs(shape, MakeOpenRectGraph(w, d, t, three, type, weight, colour, alt, dashed),
                     NewGraph());
        MakeOpenRectSnaps(GetObjSnaps(shape), w, d, three ? 1 : 0);
    } else {
        PutObjGraphs(shape, MakeRectGraph(w, d, t, type, weight, colour, alt, dashed), NewGraph());
        // The existing handles are passed in to be updated in place, and the result is not used.
        // The drawn depth goes in here too, so the handles match the graph even where the depth
        // was raised to 2 cm for display.
        MakeRectSnaps(GetObjSnaps(shape), w, d, IsSquare(shape) ? 1 : 0);
    }
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

Graph* RectSelectOutline(Snapper* shape)
{
    // Only the outer line is outlined, without the thickness; for the open classes the base edge
    // is left out here too.
    const double w = Width(shape), d = Depth(shape);
    Graph* graph = NewGraph();
    if (IsOpen(shape)) {
        AddOpenRectLine(graph, w, d, 0, 0, IsThreeSide(shape), 1, 0, 0);
        return graph;
    }
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::None);
    GPathLineToXY(path, 0, d);
    GPathLineToXY(path, w, d);
    GPathLineToXY(path, w, 0);
    GPathLineToXY(path, 0, 0);
    EndGPath(path, 0);
    return graph;
}

// Filled boxes (x0, y0, x1, y1) of a pick shape.
struct PickBands {
    // The two corners of a box may come in either order, as sizes and thickness can be negative.
    // Only the first count boxes are used, so a band that some shapes lack has to stand last.
    double box[4][4];
    size_t count;
};

Graph* MakeBandPaths(const PickBands& bands)
{
    Graph* graph = NewGraph();
    for (size_t k = 0; k < bands.count; k++) {
        const double* b = bands.box[k];
        Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
        GPathMoveToXY(path, b[0], b[1]);
        GPathLineToXY(path, b[2], b[1]);
        GPathLineToXY(path, b[2], b[3]);
        GPathLineToXY(path, b[0], b[3]);
        EndGPath(path, 1);
    }
    return graph;
}

RectValue BandsBox(const PickBands& bands)
{
    // The box starts at the origin, the rectangle's first corner, and grows over both corners of
    // each band. Pick shape and pick box are made from the same bands and registered as a pair
    // with SetPickGraphBox; they must stay in step, or a pick could be turned away by a box
    // smaller than its shape.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (size_t k = 0; k < bands.count; k++) {
        const double* b = bands.box[k];
        x0 = std::fmin(x0, std::fmin(b[0], b[2]));
        x1 = std::fmax(x1, std::fmax(b[0], b[2]));
        y0 = std::fmin(y0, std::fmin(b[1], b[3]));
        y1 = std::fmax(y1, std::fmax(b[1], b[3]));
    }
    return MakeRect(x0, y0, x1 - x0, y1 - y0);
}

// Four bands along the edges: the inside does not pick the rectangle. Each band reaches half
// its width past the corners, so that a rectangle of no size is still picked where it lies.
PickBands RectBands(Snapper* shape)
{
    // With w = 4, d = 3 and a pick width s of 0.2, the base band covers -0.1 to 4.1 along x and
    // -0.1 to 0.1 along y. The minimum and maximum with zero put the ends of the bands in the
    // right order for a negative depth as well.
    const double w = Width(shape), d = Depth(shape), s = ScaleByViewZoom(0.17);
    const double x0 = std::fmin(0, w) - s / 2, x1 = std::fmax(0, w) + s / 2;
    const double y0 = std::fmin(0, d) - s / 2, y1 = std::fmax(0, d) + s / 2;
    return {{{x0, -s / 2, x1, s / 2},
             {x0, d - s / 2, x1, d + s / 2},
             {-s / 2, y0, s / 2, y1},
             {w - s / 2, y0, w + s / 2, y1}},
            4};
}

Graph* RectPickShape(Snapper* shape) { return MakeBandPaths(RectBands(shape)); }

RectValue RectPickBox(Snapper* shape) { return BandsBox(RectBands(shape)); }

// One graph shared by RectFeatureShape and OpenRectFeatureShape and owned here. Each call deletes
// the graph of the call before, so a returned graph holds only until either function runs again,
// and the caller must not delete it.
Graph* gFeatureShape = nullptr;

Graph* RectFeatureShape(Snapper* shape)
{
    if (gFeatureShape) DeleteGraph(gFeatureShape);
    gFeatureShape = NewGraph();
    const double w = Width(shape), d = Depth(shape);
    // The four outer edges in the shape's own frame; the lines of a wall's inner side are not
    // among them.
    AddGVector(gFeatureShape, 0, 0, w, 0, &gd::None);
    AddGVector(gFeatureShape, w, 0, w, d, &gd::None);
    AddGVector(gFeatureShape, w, d, 0, d, &gd::None);
    AddGVector(gFeatureShape, 0, d, 0, 0, &gd::None);
    return gFeatureShape;
}

Graph* OpenRectFeatureShape(Snapper* shape)
{
    if (gFeatureShape) DeleteGraph(gFeatureShape);
    gFeatureShape = NewGraph();
    std::vector<LineValue> lines;
    // Outer and inner lines go into one vector, so an open rectangle offers both sides of its
    // walls.
    OpenRectLines(Width(shape), Depth(shape), Thick(shape), IsThreeSide(shape), &lines, &lines);
    for (const LineValue& l : lines)
        AddGVector(gFeatureShape, l.p1.x, l.p1.y, l.p2.x, l.p2.y, &gd::None);
    return gFeatureShape;
}

// The wall bands of the sides drawn, each reaching half the pick width past both its lines.
PickBands OpenRectBands(Snapper* shape)
{
    const double w = Width(shape), d = Depth(shape), t = Thick(shape);
    const double s = ScaleByViewZoom(0.17);
    const double ta = InsetX(w, t), tb = InsetY(d, t);
    // The widening takes the sign of the inset, so that it always goes outward from the wall. With
    // d = 3, t = 0.5 and s = 0.2 the cross band runs from 2.4 to 3.1; with t = -0.5 it runs from
    // 3.6 to 2.9, again a tenth past both lines. An unsigned s would make the second band narrower
    // than the wall.
    const double sa = ta > 0 ? s : -s, sb = tb > 0 ? s : -s;
    return {{{0, d - tb - sb / 2, w, d + sb / 2},
             {-sa / 2, 0, ta + sa / 2, d},
             {w - ta - sa / 2, 0, w + sa / 2, d}},
            IsThreeSide(shape) ? 3u : 2u};
}

Graph* OpenRectPickShape(Snapper* shape) { return MakeBandPaths(OpenRectBands(shape)); }

RectValue OpenRectPickBox(Snapper* shape) { return BandsBox(OpenRectBands(shape)); }

void ForgetRect(ClassRecord* record)
{
    // Installed on Rect as its destroy method. The pointer is cleared after the delete, since the
    // feature functions delete whatever it still holds on their next call.
    DestroySnapperClass(record);
    if (gFeatureShape) {
        DeleteGraph(gFeatureShape);
        gFeatureShape = nullptr;
    }
}

void OpenRectWallLines(const Snapper* shape, std::vector<LineValue>* lines)
{
    OpenRectLines(Width(shape), Depth(shape), Thick(shape), IsThreeSide(shape), lines, lines);
}

void RectWallLines(const Snapper* shape, std::vector<LineValue>* lines)
{
    // The lines are in the shape's own frame: the outer outline from the first corner along the
    // base edge and round, then the inner one in the same order. A plain rectangle, or a double
    // one without thickness, gives the outer four only.
    const double w = Width(shape), d = Depth(shape);
    const PointValue c[4] = {MakePoint(0, 0), MakePoint(w, 0), MakePoint(w, d), MakePoint(0, d)};
    for (int k = 0; k < 4; k++) lines->push_back({c[k], c[(k + 1) % 4]});
    const double t = Thick(shape);
    if (!IsDouble(shape) || std::fabs(t) < 1e-10) return;
    const double ix = InsetX(w, t), iy = InsetY(d, t);
    const PointValue i[4] = {MakePoint(ix, iy), MakePoint(w - ix, iy), MakePoint(w - ix, d - iy),
                             MakePoint(ix, d - iy)};
    for (int k = 0; k < 4; k++) lines->push_back({i[k], i[(k + 1) % 4]});
}

void RectShowMessage(Snapper* shape)
{
    char width[30], depth[30], height[30], elevation[30];
    FormatDist(width, sizeof width, Width(shape));
    FormatDist(depth, sizeof depth, std::fabs(Depth(shape)));
    FormatDist(height, sizeof height, GetRealPropOrZero(shape, &zcs::height));
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(shape, &spd::Elevation));
    // The angle is shown in the opposite sense to the stored rotation: a quarter turn reads as 270
    // degrees. A rotation of zero would give a full turn, which the next line folds back to 0; the
    // four turns added there keep the value positive before the fmod.
    double a = kSpdTwoPi - shape->rot;
    if (a < 0 || a >= kSpdTwoPi) a = std::fmod(a + 8 * kSpdPi, kSpdTwoPi);
    char text[200];
    if (IsDouble(shape)) {
        char thick[30];
        FormatDist(thick, sizeof thick, std::fabs(Thick(shape)));
        mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s  %s %s %s %0.2f\xb0 %s %s",
                     SpdText("LineInputLength"), width, SpdText("RectInputDepth"), depth,
                     SpdText("RectInputThick"), thick, SpdText("Height"), height,
                     SpdText("Elevation"), elevation, SpdText("Angle"), a * 180 / kSpdPi,
                     SpdText("Color"), SpdText(GetLineFaceColorText(shape)));
    } else {
        mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s  %s %0.2f\xb0 %s %s",
                     SpdText("LineInputLength"), width, SpdText("RectInputDepth"), depth,
                     SpdText("Height"), height, SpdText("Elevation"), elevation, SpdText("Angle"),
                     a * 180 / kSpdPi, SpdText("Color"), SpdText(GetLineFaceColorText(shape)));
    }
    PutStatusText(text);
}

void Dot(Graph* g, double x, double y, int32_t type)
{
    Graph* c = AddGCircle(g, x, y, 0.07, &gd::None);
    SetGraphLineColor(c, MakeRgbKind(1));
    SetGraphFillColor(c, MakeRgbKind(1));
    if (type >= 0) SetGraphLineType(c, type);
}

Graph* Icon(Snapper* shape, double w, double d, std::initializer_list<PointValue> dots)
{
    Graph* g = NewGraph();
    Graph* r = AddGRect(g, 0, 0, w, d, &gd::None);
    SetGraphLineColor(r, GetSurfaceRGB(shape, "LineFace"));
    for (PointValue p : dots) Dot(g, p.x, p.y, -1);
    return g;
}

Graph* RectToolboxShape(Snapper* shape)
{
    return Icon(shape, 0.75, 0.5, {{0, 0}, {0.75, 0}, {0.375, 0.5}});
}
Graph* RectDRToolboxShape(Snapper* shape)
{
    return Icon(shape, 0.75, 0.5, {{0, 0}, {0.75, 0}, {0.75, 0.5}});
}
Graph* SquareToolboxShape(Snapper* shape)
{
    Graph* g = Icon(shape, 0.5, 0.5, {{0, 0}, {0.5, 0}});
    Dot(g, 0.5, 0.5, 0);
    return g;
}

// ---- Showing the values ----

void ShowRectInput(Snapper* shape, int32_t fromOrigin)
{
    const double w = Width(shape), d = Depth(shape);
    // When the handle moved is on the left, the right end stays put, so the base edge is shown as
    // seen from there, half a turn round. The y value is shown with the opposite sign to the
    // drawing's.
    const double a = fromOrigin ? shape->rot : shape->rot + kSpdPi;
    const PointValue q = GetPolarPoint(MakePoint(0, 0), a, w);
    SetSpdInputValue(0, w);
    SetSpdInputValue(1, a);
    SetSpdInputValue(2, q.x);
    SetSpdInputValue(3, -q.y);
    // The early returns follow the panel's layout: a square has no depth or side field and a plain
    // rectangle no wall fields, and writing those numbers would hit another field. A signed value
    // is shown as size and side, so a depth of -3 becomes 3 in field 4 and 0 in field 5;
    // ApplyRectStretch puts them together again.
    if (IsSquare(shape)) return;
    SetSpdInputValue(kFieldDepth, std::fabs(d));
    SetSpdInputValue(kFieldSide, d > 0 ? 1 : 0);
    if (!IsDouble(shape)) return;
    SetSpdInputValue(kFieldInner, Thick(shape) > 0 ? 1 : 0);
    SetSpdInputValue(kFieldThick, std::fabs(Thick(shape)));
}

void SetAnimatedRect(Snapper* rect, PointValue position, double rotation, double width,
                     double depth, double thick)
{
    if (!IsAnimating(rect)) return;
    // A pointer move that changes nothing ends here, without a reshape or a new message. The
    // position is not compared, so a call that differs in position alone has no effect.
    if (std::fabs(width - Width(rect)) < 1e-10 && std::fabs(depth - Depth(rect)) < 1e-10 &&
        std::fabs(thick - Thick(rect)) < 1e-10 && std::fabs(rotation - rect->rot) < 1e-10)
        return;
    AnimatePosRot(rect, position, rotation);
    PutRealProp(rect, &zcs::width, width);
    PutRealProp(rect, &zcs::depth, depth);
    // A thickness of zero is not written. A plain rectangle reads as zero because it has no such
    // property, and it should not gain one by being stretched.
    if (std::fabs(thick) >= 1e-10) PutRealProp(rect, &spd::thick, thick);
    SpdReshape(rect);
    SpdCallVoid(rect, kSpdShowMessage);
}

// ---- The tool ----

void RectMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    // The panel is brought up to date before the stretch, because the stretch functions read its
    // locked fields. What they store is then shown at the next move.
    FollowSpdInputPanel(shape, p, [](Snapper* s) { ShowRectInput(s, 1); });
    switch (state) {
    case kSpdWaiting: {
        PointValue at = p;
        // Before the first click the whole shape follows the pointer. If it finds a feature to
        // snap to it goes there with its rotation set back to zero; otherwise the base class moves
        // it.
        if (FeatureSnap(shape, 1, MakePoint(HugeCoord, HugeCoord), &at)) {
            AnimatePosRot(shape, at, 0);
            SpdReshape(shape);
        } else {
            UpPoint(kSpdMove, shape, p);
        }
        return;
    }
    case kSpdFirstPlaced:
        // The base edge turns and stretches with the pointer around the first corner. Its width is
        // kept after the stretch, so gLastWidth holds the constrained or typed value and not the
        // raw distance.
        StretchRectUpRight(shape, p);
        gLastWidth = Width(shape);
        return;
    case kSpdSecondPlaced:
        // A square's depth was already set from its width, so there is no third step to follow.
        if (IsSquare(shape)) return;
        if (IsDR(shape))
            StretchRectDownRight(shape, p);
        else
            StretchRectDown(shape, p);
        gLastDepth = Depth(shape);
        return;
    default:
        if (!IsSquare(shape)) UpPoint(kSpdMove, shape, p);
    }
}

void RectSelect(Snapper* shape, PointValue p)
{
    // A press moves the drawing one step on. Waiting leads to the base edge, the second press to
    // the down state that a release turns into the depth step, and the third press finishes the
    // rectangle and goes back to waiting. A rectangle already dropped is the base class's affair.
    if (IsDropped(shape)) {
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdWaiting:
        UpPoint(kSpdSelect, shape, p);
        EnableSpdInputRange(0, 3);
        if (!IsSquare(shape)) EnableSpdInput(kFieldSide);
        SetSpdInputFocus(0);
        break;
    case kSpdFirstPlaced:
        // A square ends with the release of its second click.
        if (IsSquare(shape)) break;
        SetShapeState(shape, kSpdSecondDown);
        // The last step of the DR classes moves the far corner and so still changes the width,
        // which is why their length field stays enabled; for the others all four base edge fields
        // are closed. The depth field opens only now and gets the focus.
        DisableSpdInputRange(IsDR(shape) ? 1 : 0, 3);
        EnableSpdInput(kFieldDepth);
        SetSpdInputFocus(kFieldDepth);
        break;
    case kSpdSecondPlaced:
        UpPoint(kSpdSelect, shape, p);
        SetShapeState(shape, kSpdWaiting);
        break;
    default:
        UpPoint(kSpdSelect, shape, p);
    }
}

void RectRelease(Snapper* shape, PointValue p)
{
    // A release that arrives when nothing is being drawn and nothing has been dropped is ignored;
    // the base class does not see it.
    if (GetShapeState(shape) == kSpdIdle && !IsDropped(shape)) return;
    UpPoint(kSpdRelease, shape, p);
}

void RectDragRelease(Snapper* shape, PointValue p)
{
    // After the second press, ending a drag only opens the depth step. The base class is not told,
    // since for it the release would belong to the shape as a whole.
    if (!IsDropped(shape) && GetShapeState(shape) == kSpdSecondDown) {
        SetShapeState(shape, kSpdSecondPlaced);
        return;
    }
    UpPoint(kSpdDragRelease, shape, p);
}

void RectDrag(Snapper* shape, PointValue p)
{
    if (!IsDropped(shape)) {
        const int32_t state = GetShapeState(shape);
        // Drawing by dragging instead of clicking: the base edge follows while the button is held,
        // and in the depth step the depth does. The base class gets the drag afterwards in either
        // case.
        if (state == kSpdDragging) StretchRectUpRight(shape, p);
        if (state == kSpdSecondPlaced && !IsSquare(shape)) {
            if (IsDR(shape))
                StretchRectDownRight(shape, p);
            else
                StretchRectDown(shape, p);
        }
    }
    UpPoint(kSpdDrag, shape, p);
}

double StartWidth()
{
    View* view = GetCurView();
    // The starting size is 40 screen units converted for the current view, so a new rectangle
    // looks equally large at any zoom; without a view it is 0.2. The depth of all but a square is
    // that divided by 1.3, so 0.2 gives about 0.154.
    return view ? ScreenToModelDist(view, 40) : 0.2;
}
double StartDepth(const Snapper* shape)
{
    return ObjClass(shape) == SpdClass("Square") ? StartWidth() : StartWidth() / 1.3;
}

intptr_t RectEnter(Snapper* shape, PointValue p, int32_t flag)
{
    // The sizes are set before the base class enters the shape, so that it has a visible extent
    // from the start. OpenRectEnter writes its own sizes after this function, because these would
    // replace them.
    PutRealProp(shape, &zcs::width, StartWidth());
    PutRealProp(shape, &zcs::depth, StartDepth(shape));
    gLastWidth = gLastDepth = 0;
    auto fn = UpSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    return fn ? fn(shape, p, flag) : 0;
}

void RectExit(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    // Typed input counts as complete when the base edge is fixed, by length and angle or by x and
    // y, and the depth is typed too, which a square does not need. In the depth step the edge is
    // already placed, so a typed depth is enough.
    const bool typed =
        (state == kSpdFirstPlaced && (AreSpdInputsLocked(0, 1) || AreSpdInputsLocked(2, 3)) &&
         (IsSquare(shape) || IsSpdInputLocked(kFieldDepth))) ||
        (state == kSpdSecondPlaced && IsSpdInputLocked(kFieldDepth));
    if (typed) {
        // What was typed completes the rectangle, as the clicks would.
        if (state == kSpdFirstPlaced) {
            SpdCallPoint(shape, kSpdSelect, p);
            SpdCallPoint(shape, kSpdRelease, p);
        }
        // The first press and release, sent only from the base edge step, place the edge; the
        // second pair places the depth. The shape may have been removed by the first pair, so it
        // is checked before it is used again.
        if (IsFullyAlive(shape)) {
            SpdCallPoint(shape, kSpdSelect, p);
            SpdCallPoint(shape, kSpdRelease, p);
        }
        CanvasWindow* window = GetCurWindow();
        // Placing the shape may have put a new one on the cursor. That is the object still being
        // drawn, so the base exit goes to it and not to the finished rectangle.
        Snapper* cursor = window ? GetCursorObj(window) : nullptr;
        if (cursor && IsAnimating(cursor)) UpPoint(kSpdExit, cursor, p);
        return;
    }
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        // Leaving without a cancel part way through drops a rectangle at the first corner. What
        // was finished is kept and the rest takes starting values: after the base edge its width
        // and rotation, in the wall step the depth as well. A double one starts from 4 by 3
        // thicknesses so that both walls fit.
        double rot = 0, width = StartWidth(), depth = StartDepth(shape);
        if (IsDouble(shape)) {
            width = 4 * std::fabs(GetSpdDefaultThickness());
            depth = 3 * std::fabs(GetSpdDefaultThickness());
        }
        if (state == kSpdSecondPlaced && !IsSquare(shape)) {
            width = gLastWidth;
            rot = shape->rot;
        }
        if (state == kWallStep) {
            width = gLastWidth;
            depth = gLastDepth;
            rot = shape->rot;
        }
        SnapperClass* klass = ObjClass(shape);
        // The class is compared exactly here, unlike the instance tests above, so a class derived
        // from one of these does not leave a rectangle behind.
        if (klass == SpdClass("Rect") || klass == SpdClass("RectDR") ||
            klass == SpdClass("Square") || klass == SpdClass("Rect2") ||
            klass == SpdClass("Rect2DR") || klass == SpdClass("Rect2ThreeSide") ||
            klass == SpdClass("Rect2TwoSide"))
            if (Snapper* made = NewSnapper(klass, GetObjLayer(shape)))
                if (InsertSpdShapeAt(made, shape->p, rot, width, depth, shape)) {
                    // The new rectangle is marked dropped and idle before its select method runs,
                    // because RectSelect and Rect2Select would otherwise take the call as a step
                    // of drawing.
                    PutProp(made, &zcp::dropped, 1);
                    SetShapeState(made, kSpdIdle);
                    SpdCallPoint(made, kSpdSelect, made->p);
                }
        gLastWidth = gLastDepth = 0;
    }
    UpPoint(kSpdExit, shape, p);
}

void RectBeginAnimation(Snapper* shape, PointValue offset)
{
    if (!IsAutoInsert()) {
        ResetSpdInputFields();
        // The order of these calls gives the fields their numbers, on which the kField constants
        // rest. Fields that only some classes have stand after the common ones, and the snap
        // choice comes last, so its number is 4 for a square, 6 for a plain rectangle and 8 for a
        // double one.
        AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        if (!IsSquare(shape)) {
            AddSpdInputField("RectInputDepth", kSpdInputLength, nullptr);
            AddSpdInputField("RectInputOrientation", kSpdInputRightLeft, nullptr);
        }
        if (IsDouble(shape)) {
            AddSpdInputField("Arc2InputInner", kSpdInputYesNo, nullptr);
            AddSpdInputField("RectInputThick", kSpdInputDistance, nullptr);
        }
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        SetLineInputConflicts();
        // Before the first click there is no edge to type values for, so all the size fields are
        // disabled and only the snap choice stays open. RectSelect enables them step by step.
        if (GetShapeState(shape) == kSpdWaiting)
            DisableSpdInputRange(0, IsSquare(shape)   ? 3
                                    : IsDouble(shape) ? kFieldThick
                                                      : kFieldSide);
    }
    if (auto fn = UpSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(shape, offset);
}

intptr_t RectTypedInput(Snapper* shape, PointValue p, int32_t)
{
    // A typed value is applied by replaying the move at the same point: the stretch function for
    // the current step then picks up the locked field.
    SpdCallPoint(shape, kSpdMove, p);
    return 1;
}

intptr_t ExplodeRect(Snapper* shape)
{
    const double w = Width(shape), d = Depth(shape);
    // The corners are turned into drawing coordinates first, as the new lines stand on their own.
    // A plain rectangle becomes four lines, a double one with thickness eight, one with three
    // sides six and one with two sides four.
    const PointValue c[4] = {shape->p, Local(shape, w, 0), Local(shape, w, d), Local(shape, 0, d)};
    std::vector<LineValue> edges;
    const double t = Thick(shape);
    if (IsOpen(shape)) {
        // Every wall line, the inner ones too when there is no thickness.
        OpenRectLines(w, d, t, IsThreeSide(shape), &edges, &edges);
        for (LineValue& e : edges) e = {Local(shape, e.p1.x, e.p1.y), Local(shape, e.p2.x, e.p2.y)};
    } else {
        for (int k = 0; k < 4; k++) edges.push_back({c[k], c[(k + 1) % 4]});
    }
    if (!IsOpen(shape) && IsDouble(shape) && std::fabs(t) >= 1e-10) {
        const double ix = InsetX(w, t), iy = InsetY(d, t);
        const PointValue i[4] = {Local(shape, ix, iy), Local(shape, w - ix, iy),
                                 Local(shape, w - ix, d - iy), Local(shape, ix, d - iy)};
        for (int k = 0; k < 4; k++) edges.push_back({i[k], i[(k + 1) % 4]});
    }
    for (const LineValue& e : edges)
        if (Snapper* line = InsertLine(e.p1, e.p2, shape)) {
            RemovePropIfAny(line, &zcs::depth);
            RemovePropIfAny(line, &spd::thick);
            SpdRedrawInPlace(line);
        }
    DeleteSpdObject(shape);
    return 1;
}

// A damaged size would draw and save as no number: the rectangle is not kept.
intptr_t RectVerifyLoad(Snapper* shape, int32_t version)
{
    // An answer of 0 turns the object down. Both sizes must be finite and within kMaxSize, and the
    // thickness finite; only then is the base class asked, and without a method there the shape is
    // accepted.
    if (!IsRectGeometryValid(Width(shape), Depth(shape)) || !std::isfinite(Thick(shape))) return 0;
    auto fn = UpSlot<intptr_t (*)(Snapper*, int32_t)>(kSpdVerifyLoad);
    return fn ? fn(shape, version) : 1;
}

double RectStandOn3Dz(Snapper* shape, PointValue)
{
    // The negated height of the top side above the ground: an elevation of 0.5 and a height of 2.5
    // give -3.
    return -(GetRealPropOrZero(shape, &spd::Elevation) + GetRealPropOrZero(shape, &zcs::height));
}

// ---- RectStretchClass ----

intptr_t StretchRectByHandle(Snap* snap, PointValue p)
{
    Snapper* rect = snap ? snap->obj : nullptr;
    if (!rect) return 0;
    // A rectangle with connections is left to the general stretch class, which RectStretchClass
    // descends from; the functions here know nothing of what is connected.
    if (CountConnects(rect) > 0) {
        SnapClass* base = SpdSnapClass("ExtendStretchClass");
        auto fn = base ? reinterpret_cast<intptr_t (*)(Snap*, PointValue)>(
                             SnapClassSlots(base)[kSnapStretch])
                       : nullptr;
        return fn ? fn(snap, p) : 0;
    }
    const EnumSym name = GetSnapName(snap);
    const int32_t mode = GetExtendStretchMode();
    const bool typed = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    // True for the handles that leave the left end of the base edge as the reference. For left,
    // upLeft and downLeft the right end is held, and ShowRectInput turns the displayed angle
    // round.
    const int32_t fromOrigin = name == &zn::upRight || name == &zn::right || name == &zn::up ||
                                       name == &zn::down || name == &zn::downRight
                                   ? 1
                                   : 0;
    const int32_t now = SetSpdInputPanel(typed, nullptr, snap, fromOrigin, p);
    if (typed) {
        ShowRectInput(rect, fromOrigin);
        ClearSpdLocksOnShake(rect);
    }
    // The locks have to be loaded before the stretch function below runs, since ApplyRectStretch
    // reads them to decide between typed and dragged values.
    if (now) LoadSpdInputLocks(rect);
    struct Op {
        EnumSym name;
        void (*fn)(Snapper*, PointValue);
    };
    // Symbols are compared by address, so each name here must be the same symbol that
    // MakeRectHandles gives the handle. A snap with another name matches no row, and the rectangle
    // stays as it is.
    const Op ops[] = {
        {&zn::upRight, &StretchRectUpRight},   {&zn::right, &StretchRectRight},
        {&zn::left, &StretchRectLeft},         {&zn::up, &StretchRectUp},
        {&zn::down, &StretchRectDown},         {&zn::upLeft, &StretchRectUpLeft},
        {&zn::downLeft, &StretchRectDownLeft}, {&zn::downRight, &StretchRectDownRight}};
    for (const Op& op : ops)
        if (op.name == name) op.fn(rect, p);
    return 0;
}

SnapperClass* MakeRectClass(const char* name, SnapperClass* parent, double w, double d,
                            int32_t single)
{
    // Makes the parts shared by the classes without thickness: sample graph, handles and default
    // colour. It returns null when the class cannot be made, and the init functions then stop. The
    // double classes build theirs separately, because their sample graph has a thickness.
    SnapperClass* klass = NewSnapperClass(
        kSpdPkg, name, parent, MakeRectGraph(w, d, 0, 1, 18, MakeRgbKind(1), 0, 0), NewGraph());
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeRectSnaps(nullptr, w, d, single), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    return klass;
}

// ---- Rect2: the rectangle as a wall ----

double ClassThickSave(const Snapper* shape)
{
    // The saved value sits on the class and not on the shape, so it is shared by successive
    // rectangles; zero means nothing is saved.
    return GetRealPropOrZero(ObjClass(shape), &spd::ThickSave);
}

void Rect2ThickPhase(Snapper* shape, PointValue p)
{
    const double w = Width(shape), d = Depth(shape), stored = Thick(shape);
    // The thickness itself is kept here; only its sign follows the pointer. A typed value changes
    // its size in the same pass.
    const double v =
        std::fabs(IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick) : stored);
    bool inner = IsSpdInputLocked(kFieldInner) ? IsSpdInputNonZero(kFieldInner) != 0 : stored > 0;
    FeatureSnap(shape, 0, MakePoint(0, 0), &p);
    if (!IsSpdInputLocked(kFieldInner)) {
        // The wall goes to the side of the outline where the pointer is.
        const PointValue q = InverseTransformObjPos(shape, p);
        // The test is made in the rectangle's own frame, so rotation does not matter, and the
        // minimum and maximum serve a negative depth. With w = 4, d = 3 and v = 0.1 a pointer at
        // (2, 1) gives +0.1, and one at (5, 1) gives -0.1. A locked inner field skips the test.
        inner = std::fmin(0, w) <= q.x && q.x <= std::fmax(0, w) && std::fmin(0, d) <= q.y &&
                q.y <= std::fmax(0, d);
    }
    const double t = inner ? v : -v;
    if (std::fabs(stored - t) >= 1e-10) {
        AnimateReshaped(shape);
        PutRealProp(shape, &spd::thick, t);
        SpdReshape(shape);
        SpdCallVoid(shape, kSpdShowMessage);
    }
}

void Rect2Move(Snapper* shape, PointValue p)
{
    // Only the wall step differs from the plain rectangle; the base edge and depth steps run
    // through RectMove, which has no branch for this state.
    if (GetShapeState(shape) != kWallStep) {
        RectMove(shape, p);
        return;
    }
    if (!GetAnimation()) return;
    if (GetPropOrNil(shape, &spd::InputDisplay)) {
        const int32_t now = SetSpdInputPanel(1, shape, nullptr, 1, p);
        ShowRectInput(shape, 1);
        ClearSpdLocksOnShake(shape);
        if (now) LoadSpdInputLocks(shape);
    }
    Rect2ThickPhase(shape, p);
}

void Rect2Select(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdSecondPlaced:
        // Where a plain rectangle would be finished, the third press opens the wall step. The size
        // fields close and the two wall fields open; the field after the thickness, the snap
        // choice, is disabled as well.
        SetShapeState(shape, kWallSide);
        DisableSpdInputRange(0, kFieldSide);
        EnableSpdInputRange(kFieldInner, kFieldThick);
        DisableSpdInput(kFieldThick + 1);
        SetSpdInputFocus(kFieldInner);
        break;
    case kWallStep:
    case kAllTyped:
        UpPoint(kSpdSelect, shape, p);
        break;
    default:
        RectSelect(shape, p);
    }
}

void OpenRectRelease(Snapper* shape, PointValue p)
{
    // Releases carry the steps that presses began: second down to the depth step, wall side to the
    // wall step. In the wall step the state goes back to waiting before the base class runs, so it
    // already finds the drawing finished. Rect2 installs this too, not just the open classes.
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdRelease, shape, p);
        return;
    }
    switch (GetShapeState(shape)) {
    case kSpdFirstDown:
        UpPoint(kSpdRelease, shape, p);
        break;
    case kSpdSecondDown:
        SetShapeState(shape, kSpdSecondPlaced);
        break;
    case kWallSide:
        SetShapeState(shape, kWallStep);
        break;
    case kWallStep:
    case kAllTyped:
        SetShapeState(shape, kSpdWaiting);
        UpPoint(kSpdRelease, shape, p);
        break;
    default:
        break;
    }
}

void OpenRectDragRelease(Snapper* shape, PointValue p)
{
    // The same steps as OpenRectRelease for a release that ends a drag, with the base class's drag
    // release in place of its release. The stretch dragging flag is cleared at the end whichever
    // branch ran.
    if (IsDropped(shape)) {
        SetShapeState(shape, kSpdIdle);
        UpPoint(kSpdDragRelease, shape, p);
    } else {
        switch (GetShapeState(shape)) {
        case kSpdFirstDown:
            UpPoint(kSpdDragRelease, shape, p);
            break;
        case kSpdSecondDown:
            SetShapeState(shape, kSpdSecondPlaced);
            break;
        case kWallSide:
            SetShapeState(shape, kWallStep);
            break;
        case kWallStep:
        case kAllTyped:
            SetShapeState(shape, kSpdWaiting);
            UpPoint(kSpdDragRelease, shape, p);
            break;
        default:
            break;
        }
    }
    SetSpdStretchDragging(0);
}

intptr_t OpenRectEnter(Snapper* shape, PointValue p, int32_t flag)
{
    // The thickness of the last rectangle of the class is used again, or the default when none is
    // saved. With inner measures the sign is made negative: the wall then lies outside the
    // outline, and the drawn size is that of the inside.
    double t = ClassThickSave(shape);
    if (std::fabs(t) < 1e-10) t = GetSpdDefaultThickness();
    if (GetSpdInnerMeasures()) t = -std::fabs(t);
    PutRealProp(shape, &spd::thick, t);
    const intptr_t answer = RectEnter(shape, p, flag);
    if (IsAnimating(shape)) AnimateReshaped(shape);
    // Must follow RectEnter, which writes its own starting sizes. Four by three thicknesses leave
    // room for the inner outline: with t = 0.1 the shape is 0.4 by 0.3 and its inside 0.2 by 0.1.
    PutRealProp(shape, &zcs::width, 4 * std::fabs(t));
    PutRealProp(shape, &zcs::depth, 3 * std::fabs(t));
    SpdReshape(shape);
    return answer;
}

// The thickness goes on to the next rectangle of the class, its side to the package's choice
// of inner measures.
void Rect2Drop(Snapper* shape, PointValue p)
{
    const double t = Thick(shape), saved = ClassThickSave(shape);
    // A thickness of zero never replaces a saved one, and a value that differs by less than the
    // tolerance is not written again. The sign is saved along with the size.
    if (saved == 0 || (t != 0 && std::fabs(t - saved) >= 1e-10))
        PutRealProp(ObjClass(shape), &spd::ThickSave, t);
    UpPoint(kSpdDrop, shape, p);
    if (std::fabs(t) >= 1e-10) SetSpdInnerMeasures(t < 0 ? 1 : 0);
}

void Rect2Exit(Snapper* shape, PointValue p)
{
    // Leaving the tool forgets the saved thickness, so the next time it is entered the default is
    // used again.
    PutRealProp(ObjClass(shape), &spd::ThickSave, 0);
    RectExit(shape, p);
}

// Each wall band widened by half the pick width on both sides.
PickBands Rect2Bands(Snapper* shape)
{
    const double w = Width(shape), d = Depth(shape), t = Thick(shape);
    const double s = ScaleByViewZoom(0.17);
    // Here u is the inset along y and v the one along x. The widening takes their sign, as in
    // OpenRectBands: with t = 0.5 and s = 0.2 the base band runs from -0.1 to 0.6, and with t =
    // -0.5 from 0.1 to -0.6.
    const double u = d > 0 ? t : -t, v = w > 0 ? t : -t;
    const double sy = u > 0 ? s : -s, sx = v > 0 ? s : -s;
    return {{{0, -sy / 2, w, u + sy / 2},
             {0, d - u - sy / 2, w, d + sy / 2},
             {-sx / 2, 0, v + sx / 2, d},
             {w - v - sx / 2, 0, w + sx / 2, d}},
            4};
}

Graph* Rect2PickShape(Snapper* shape) { return MakeBandPaths(Rect2Bands(shape)); }

RectValue Rect2PickBox(Snapper* shape) { return BandsBox(Rect2Bands(shape)); }

Graph* DoubleIcon(Snapper* shape, std::initializer_list<PointValue> dots)
{
    Graph* g = Icon(shape, 0.75, 0.5, dots);
    // The inner frame is set in by 0.125 on each side of the 0.75 by 0.5 icon, which leaves 0.5 by
    // 0.25.
    Graph* r = AddGRect(g, 0.125, 0.125, 0.5, 0.25, &gd::None);
    SetGraphLineColor(r, GetSurfaceRGB(shape, "LineFace"));
    return g;
}
Graph* OpenRectToolboxShape(Snapper* shape, bool three)
{
    const double w = 0.75, d = 0.5, t = 0.125;
    Graph* g = NewGraph();
    const uint32_t colour = GetSurfaceRGB(shape, "LineFace");
    AddOpenRectLine(g, w, d, 0, 0, three, 1, 0, colour);
    AddOpenRectLine(g, w, d, t, t, three, 1, 0, colour);
    for (PointValue p : {MakePoint(0, 0), MakePoint(w, 0), MakePoint(w / 2, d)})
        Dot(g, p.x, p.y, -1);
    return g;
}
Graph* ThreeSideToolboxShape(Snapper* shape) { return OpenRectToolboxShape(shape, true); }
Graph* TwoSideToolboxShape(Snapper* shape) { return OpenRectToolboxShape(shape, false); }

Graph* Rect2ToolboxShape(Snapper* shape)
{
    return DoubleIcon(shape, {{0, 0}, {0.75, 0}, {0.375, 0.5}});
}
Graph* Rect2DRToolboxShape(Snapper* shape)
{
    return DoubleIcon(shape, {{0, 0}, {0.75, 0}, {0.75, 0.5}});
}

}  // namespace

// ---- Geometry ----

Graph* MakeRectGraph(double w, double d, double t, int32_t lineType, int32_t weight,
                     uint32_t colour, int32_t alt, int32_t dashedInner)
{
    Graph* g = NewGraph();
    auto rect = [&](double x, double y, double rw, double rd, int32_t type) {
        Graph* r = AddGRect(g, x, y, rw, rd, &gd::None);
        SetGraphLineType(r, type);
        SetGraphLineColor(r, colour);
        SetGraphLineWidth(r, weight);
    };
    rect(0, 0, w, d, lineType);
    if (std::fabs(t) < 1e-10) return g;
    const double ix = w > 0 ? t : -t, iy = d > 0 ? t : -t;
    // The inset is taken off at both ends. A 0.4 by 0.3 rectangle with t = 0.1 gets an inner one
    // at (0.1, 0.1) of 0.2 by 0.1; with t = -0.1 it starts at (-0.1, -0.1) and measures 0.6 by
    // 0.5. The alternative below uses the opposite signs and so shows the wall on the other side.
    rect(ix, iy, w - 2 * ix, d - 2 * iy, dashedInner ? 2 : lineType);
    if (alt) {
        const double ox = w < 0 ? t : -t, oy = d < 0 ? t : -t;
        rect(ox, oy, w - 2 * ox, d - 2 * oy, 2);
    }
    return g;
}

namespace {
// The eight handles in their order; an open rectangle has no middle of its open base edge (up),
// nor with two sides its right one.
Snap* MakeRectHandles(Snap* existing, double w, double d, bool single, bool up, bool right)
{
    SnapClass* klass = SpdSnapClass("RectStretchClass");
    // With existing handles the calls below update that list instead of making a new one. This
    // mode has to be ended with null before returning, or handles made later for another shape
    // would be taken for these.
    if (existing) BeginSnapReshape(existing);
    Snap* first = nullptr;
    if (single) {
        first = NewSnapXY(kSpdPkg, klass, nullptr, w, 0, 0, nullptr, &zn::right);
        PutSnapShowSymbol(first, 1);
    } else {
        // These turn the handle directions when a size is negative, so that each still points away
        // from the rectangle. The up handle points to 270 degrees for a positive depth; with a
        // negative one o is 270, or 90 when the width is negative too, and both come to 90 after
        // whole turns are taken off.
        const double h = w < 0 ? 90 : 0;
        const double o = w < 0 && d < 0 ? 90 : d < 0 ? 270 : 0;
        const struct {
            EnumSym name;
            double x, y, deg;
        } rows[] = {
            {&zn::upRight, w, 0, 2 * h},
            {&zn::right, w, d / 2, 2 * h},
            {&zn::left, 0, d / 2, 2 * h + 180},
            {&zn::up, w / 2, 0, 2 * o + 270},
            {&zn::down, w / 2, d, 2 * o + 90},
            {&zn::downRight, w, d, 45 + h + o},
            {&zn::downLeft, 0, d, 135 + 3 * h + 3 * o},
            {&zn::upLeft, 0, 0, 215 + h + o},
        };
        Snap* prev = nullptr;
        for (const auto& r : rows) {
            // Skipped handles are left out of the chain altogether. A reshape goes through the
            // rows in the same order, so a shape must be given the same two flags as when its
            // handles were made.
            if ((r.name == &zn::up && !up) || (r.name == &zn::right && !right)) continue;
            prev = NewSnapXY(kSpdPkg, klass, prev, r.x, r.y, r.deg * kSpdPi / 180, nullptr, r.name);
            PutSnapShowSymbol(prev, 1);
            if (!first) first = prev;
        }
    }
    if (existing) BeginSnapReshape(nullptr);
    return first;
}
}  // namespace

Snap* MakeRectSnaps(Snap* existing, double w, double d, int32_t single)
{
    return MakeRectHandles(existing, w, d, single != 0, true, true);
}

Snap* MakeOpenRectSnaps(Snap* existing, double w, double d, int32_t threeSides)
{
    return MakeRectHandles(existing, w, d, false, false, threeSides != 0);
}

int32_t IsRectGeometryValid(double width, double depth)
{
    // The finite tests come first in meaning: infinities and values that are no number are
    // refused, as are sizes beyond 40000 either way. Zero and negative sizes are accepted.
    return std::isfinite(width) && std::isfinite(depth) && std::fabs(width) <= kMaxSize &&
                   std::fabs(depth) <= kMaxSize
               ? 1
               : 0;
}

double StepRectLength(const Snapper* rect, double length, int32_t snapped)
{
    // A snapped length is left exact, since rounding would pull the corner off the feature it
    // snapped to. Without the preference, or with a step of practically zero, the length is also
    // returned as it came.
    if (!rect || snapped || !HasPref(kSpdPkg, "DefaultLineLengthStep")) return length;
    const double step = GetPrefREAL(kSpdPkg, "DefaultLineLengthStep");
    if (std::fabs(step) >= 1e-10) RoundLengthToStep(&length, step);
    return length;
}

void ApplyRectStretch(Snapper* rect, int32_t, PointValue position, double rotation, double width,
                      double depth)
{
    if (depth > kMaxDepth && std::fabs(depth - kMaxDepth) >= 1e-10) depth = kMaxDepth;
    if (depth < -kMaxDepth && std::fabs(depth + kMaxDepth) >= 1e-10) depth = -kMaxDepth;
    if (!IsSquare(rect)) {
        const double magnitude =
            IsSpdInputLocked(kFieldDepth) ? GetSpdInputValue(kFieldDepth) : std::fabs(depth);
        // Typed depth and typed side are independent: either may be locked while the other follows
        // the pointer. With 2 locked as depth and a drag to -3 the result is -2; with the side
        // locked as well, the side field decides the sign.
        const bool left = IsSpdInputLocked(kFieldSide) ? !IsSpdInputNonZero(kFieldSide) : depth < 0;
        depth = left ? -magnitude : magnitude;
    } else {
        // A square takes its depth from the width whatever was passed in, which is why its stretch
        // needs no depth step.
        depth = std::fabs(width);
    }
    // Turning half round about the fixed corner and negating both sizes covers the same area.
    // Width -2 and depth 3 at rotation 0 become width 2 and depth -3 at a half turn, and the far
    // corner is still at (-2, 3). The thickness sign stays, as it means inside or outside and not
    // a direction.
    if (width < 0) {
        width = -width;
        rotation = Mod(rotation + kSpdPi);
        depth = -depth;
    }
    double t = Thick(rect);
    if (IsDouble(rect)) {
        const double v =
            std::fabs(IsSpdInputLocked(kFieldThick) ? GetSpdInputValue(kFieldThick) : t);
        const bool inner =
            IsSpdInputLocked(kFieldInner) ? IsSpdInputNonZero(kFieldInner) != 0 : t > 0;
        t = inner ? v : -v;
    }
    SetAnimatedRect(rect, position, rotation, width, depth, t);
}

void StretchRectUpRight(Snapper* rect, PointValue q)
{
    const PointValue p = rect->p;
    const int32_t snapped = FeatureSnap(rect, 1, p, &q);
    SetSpdFeatureSnapResult(snapped ? 2 : -2);
    // This is the one stretch that also turns the rectangle: the base edge runs from the fixed
    // corner straight to the pointer. Distance and angle are taken after snapping and then limited
    // by ConstrainLineEnd, which may change both; the depth is kept.
    double width = GetDistance(p, q), angle = GetPointAngle(p, q);
    ConstrainLineEnd(snapped, p.x, p.y, &q, &width, &angle);
    ApplyRectStretch(rect, snapped, p, angle, width, Depth(rect));
}

void StretchRectRight(Snapper* rect, PointValue q)
{
    const PointValue p = rect->p;
    const int32_t snapped = FeatureSnap(rect, 0, p, &q);
    // The pointer is projected on the base edge: the angle is taken relative to the rotation, and
    // its cosine times the distance is the width. From the origin at rotation 0 a pointer at (3,
    // 4) is 5 away and gives a width of 3.
    const double a = GetPointAngle(p, q) - rect->rot;
    double width = std::cos(a) * GetDistance(p, q), rot = rect->rot, depth = Depth(rect);
    // The turn is made here and not left to ApplyRectStretch because TypedWidth would replace the
    // negative value with the typed one. Done first, a typed width still runs to the side where
    // the pointer is.
    if (width < 0) {
        width = -width;
        rot = Mod(rot + kSpdPi);
        depth = -depth;
    }
    ApplyRectStretch(rect, snapped, p, rot, TypedWidth(width), depth);
}

void StretchRectDown(Snapper* rect, PointValue q)
{
    const PointValue p = rect->p;
    const int32_t snapped = FeatureSnap(rect, 0, p, &q);
    const double a = GetPointAngle(p, q) - rect->rot;
    // The sine gives the part at right angles to the base edge, so a pointer at (3, 4) from the
    // origin at rotation 0 gives a depth of 4. A negative result means the other side of the base
    // edge and is kept as the sign.
    const double depth = StepRectLength(rect, std::sin(a) * GetDistance(p, q), snapped);
    ApplyRectStretch(rect, snapped, p, rect->rot, TypedWidth(Width(rect)), depth);
}

void StretchRectDownRight(Snapper* rect, PointValue q)
{
    const PointValue p = rect->p;
    const int32_t snapped = FeatureSnap(rect, 0, p, &q);
    const double a = GetPointAngle(p, q) - rect->rot, r = GetDistance(p, q);
    const double depth = StepRectLength(rect, std::sin(a) * r, snapped);
    ApplyRectStretch(rect, snapped, p, rect->rot, TypedWidth(std::cos(a) * r), depth);
}

void StretchRectLeft(Snapper* rect, PointValue q)
{
    // The right end of the base edge is held. The angle runs from the pointer to it, so the width
    // is positive while the pointer is to its left: with the end at (4, 0) a pointer at (1, 0)
    // gives width 3 and the new position (1, 0). At (6, 0) the width is -2 from (6, 0), which
    // ApplyRectStretch turns round.
    const PointValue f = Local(rect, Width(rect), 0);
    const int32_t snapped = FeatureSnap(rect, 0, rect->p, &q);
    const double a = GetPointAngle(q, f) - rect->rot;
    const double width = TypedWidth(std::cos(a) * GetDistance(f, q));
    ApplyRectStretch(rect, snapped, GetPolarPoint(f, rect->rot, -width), rect->rot, width,
                     Depth(rect));
}

void StretchRectUp(Snapper* rect, PointValue q)
{
    const PointValue f = Local(rect, 0, Depth(rect));
    const int32_t snapped = FeatureSnap(rect, 0, rect->p, &q);
    const double a = GetPointAngle(q, f) - rect->rot;
    const double depth = StepRectLength(rect, std::sin(a) * GetDistance(f, q), snapped);
    // The far edge is held, and the position is measured back from it with the stepped depth;
    // using the raw pointer would let the far edge drift. With depth 3 and a pointer at (0, -1) at
    // rotation 0, the depth becomes 4 and the position (0, -1).
    ApplyRectStretch(rect, snapped, GetPolarPoint(f, rect->rot + 3 * kSpdPi / 2, depth), rect->rot,
                     TypedWidth(Width(rect)), depth);
}

void StretchRectDownLeft(Snapper* rect, PointValue q)
{
    const PointValue f = Local(rect, Width(rect), 0);
    const int32_t snapped = FeatureSnap(rect, 0, rect->p, &q);
    const double a = GetPointAngle(q, f) - rect->rot, r = GetDistance(f, q);
    const double width = TypedWidth(std::cos(a) * r);
    // The held corner is on the base edge, so seen from the pointer the depth has the wrong sign
    // and is negated. With that corner at (4, 0) and a pointer at (1, 5), the width is 3, the
    // depth 5 and the new position (1, 0).
    const double depth = -StepRectLength(rect, std::sin(a) * r, snapped);
    ApplyRectStretch(rect, snapped, GetPolarPoint(f, rect->rot, -width), rect->rot, width, depth);
}

void StretchRectUpLeft(Snapper* rect, PointValue q)
{
    const PointValue f = Local(rect, Width(rect), Depth(rect));
    const int32_t snapped = FeatureSnap(rect, 0, rect->p, &q);
    const double a = GetPointAngle(q, f) - rect->rot, r = GetDistance(f, q);
    const double width = TypedWidth(std::cos(a) * r);
    const double depth = StepRectLength(rect, std::sin(a) * r, snapped);
    // The far corner is held, and the new first corner lies back from it by the final width and
    // depth. With the far corner at (4, 3) and a pointer at (1, 1), width 3 and depth 2 lead to
    // (1, 1).
    const PointValue corner =
        GetPolarPoint(GetPolarPoint(f, rect->rot, -width), rect->rot + kSpdPi / 2, -depth);
    ApplyRectStretch(rect, snapped, corner, rect->rot, width, depth);
}

namespace {
void SetDepth(Snapper* rect, double depth, bool keepFar)
{
    // A depth of practically zero, in either direction, or one that is no finite number is ignored
    // without an undo step.
    if (!rect || std::fabs(depth) < 1e-6 || !std::isfinite(depth)) return;
    UndoChangeObj(rect);
    // The rectangle is erased and taken out of the grid while it still has its old shape, and put
    // back only after the reshape; otherwise the grid would keep it where it no longer is.
    EraseSnapper(rect);
    FlushGridObj(rect);
    if (keepFar) {
        // Worked out before the new depth is stored, as it needs the old one. Going from 3 to 2
        // moves the position by 1 along the depth, so the far edge stays at 3.
        const PointValue at = Local(rect, 0, Depth(rect) - depth);
        SetObjPos(rect, at.x, at.y);
    }
    PutRealProp(rect, &zcs::depth, depth);
    SpdReshape(rect);
    PutInGrid(rect);
    RedrawSnapper(rect, 0);
}
}  // namespace

void SetRectDepthKeepFarEdge(Snapper* rect, double depth) { SetDepth(rect, depth, true); }
void SetRectDepth(Snapper* rect, double depth) { SetDepth(rect, depth, false); }

namespace {
// The first line through the point (on its infinite line), skipping lines of no length.
bool FirstLineThrough(const std::vector<LineValue>& lines, double x, double y, LineValue* found)
{
    for (const LineValue& l : lines) {
        const PointValue a = l.p1, b = l.p2;
        if (std::fabs(b.x - a.x) < 1e-10 && std::fabs(b.y - a.y) < 1e-10) continue;
        // The cross product is zero when the point is on the line, and its size is the distance
        // times the line's length, so long lines are matched more strictly. The ends are not
        // checked: a point on the extension of an edge matches as well, and then the order of the
        // lines decides. Without a match the result is left as the caller set it.
        if (std::fabs((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) < 1e-10) {
            *found = l;
            return true;
        }
    }
    return false;
}

LineValue OpenRectEdgeAt(const Snapper* rect, bool three, double x, double y)
{
    std::vector<LineValue> outer, inner;
    OpenRectLines(Width(rect), Depth(rect), Thick(rect), three, &outer, &inner);
    // Inner lines are searched before the outer ones, the reverse of GetRectEdgeAt, so a point on
    // both kinds gives the inner line. A point on no line gives a line from (0, 0) to (0, 0).
    inner.insert(inner.end(), outer.begin(), outer.end());
    for (LineValue& l : inner) l = {Local(rect, l.p1.x, l.p1.y), Local(rect, l.p2.x, l.p2.y)};
    LineValue found {MakePoint(0, 0), MakePoint(0, 0)};
    FirstLineThrough(inner, x, y, &found);
    return found;
}
}  // namespace

LineValue Rect2ThreeSideEdgeAt(const Snapper* rect, double x, double y)
{
    return OpenRectEdgeAt(rect, true, x, y);
}
LineValue Rect2TwoSideEdgeAt(const Snapper* rect, double x, double y)
{
    return OpenRectEdgeAt(rect, false, x, y);
}

LineValue GetRectEdgeAt(const Snapper* rect, double x, double y)
{
    const double w = Width(rect), d = Depth(rect);
    const PointValue c[4] = {rect->p, Local(rect, w, 0), Local(rect, w, d), Local(rect, 0, d)};
    std::vector<LineValue> lines;
    // The edges are in drawing coordinates, like the point asked for. At a corner two edges match
    // and the earlier one is returned, starting with the base edge; the inner outline of a double
    // rectangle comes after the outer one.
    for (int k = 0; k < 4; k++) lines.push_back({c[k], c[(k + 1) % 4]});
    const double t = Thick(rect);
    if (IsDouble(rect) && std::fabs(t) >= 1e-10) {
        const double ix = InsetX(w, t), iy = InsetY(d, t);
        const PointValue i[4] = {Local(rect, ix, iy), Local(rect, w - ix, iy),
                                 Local(rect, w - ix, d - iy), Local(rect, ix, d - iy)};
        for (int k = 0; k < 4; k++) lines.push_back({i[k], i[(k + 1) % 4]});
    }
    LineValue found {MakePoint(0, 0), MakePoint(0, 0)};
    FirstLineThrough(lines, x, y, &found);
    return found;
}

Snapper* BeginClosedShapePlace(Snapper* shape, PointValue at, Snapper* source)
{
    AutoInsertObj(shape, at);
    // Inserting may leave the shape no longer alive, so it is checked before it is touched. Typed
    // locks that came along with the source's properties are removed, as they belong to the
    // drawing in progress. The shape stays out of the grid until EndClosedShapePlace, which must
    // follow once its size is set.
    if (!IsFullyAlive(shape)) return nullptr;
    if (source) {
        TakeShapeProps(shape, source);
        RemoveSpdInputLocks(shape);
    }
    FlushGridObj(shape);
    return shape;
}

Snapper* EndClosedShapePlace(Snapper* shape)
{
    SpdReshape(shape);
    PutInGrid(shape);
    RedrawSnapper(shape, 0);
    return shape;
}

Snapper* InsertSpdShapeAt(Snapper* shape, PointValue position, double rotation, double width,
                          double depth, Snapper* source)
{
    if (!shape || !IsRectGeometryValid(width, depth)) return nullptr;
    if (!BeginClosedShapePlace(shape, position, source)) return nullptr;
    // Position, rotation and sizes are written after the source's properties were taken over,
    // which would otherwise replace them. A null result means the sizes were not valid or the
    // shape did not survive the insertion.
    SetObjPos(shape, position.x, position.y);
    SetObjRot(shape, rotation);
    PutRealProp(shape, &zcs::width, width);
    PutRealProp(shape, &zcs::depth, depth);
    return EndClosedShapePlace(shape);
}

// ---- Classes ----

void superdraw::InitRectStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "RectStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    // Only the stretch method is replaced; StretchRectByHandle still reaches the parent's for
    // connected rectangles. MakeRectHandles looks this class up by name, so it has to exist before
    // the rectangle classes are made.
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&StretchRectByHandle);
}

void superdraw::InitRect()
{
    SnapperClass* klass = MakeRectClass("Rect", SpdClass("SpdBasicWall"), 0.2, 0.15, 0);
    if (!klass) return;
    klass->destroy = &ForgetRect;
    PutRealProp(klass, &zcs::width, 0.2);
    PutRealProp(klass, &zcs::depth, 0.15);
    PutProp(klass, &spd::InputDisplay, 1);
    PutProp(klass, &spd::CanExplode, 1);
    PutSpdLineSurfaces(klass);
    PutSpdWallLines(klass, &RectWallLines);
    // The handlers set here are written for the derived classes too, and ask what kind of shape
    // they have. A class further down replaces a slot only where its steps or its look really
    // differ.
    SpdSetSlot(klass, kSpdDrag, &RectDrag);
    SpdSetSlot(klass, kSpdDragRelease, &RectDragRelease);
    SpdSetSlot(klass, kSpdSelect, &RectSelect);
    SpdSetSlot(klass, kSpdRelease, &RectRelease);
    SpdSetSlot(klass, kSpdEnter, &RectEnter);
    SpdSetSlot(klass, kSpdExit, &RectExit);
    SpdSetSlot(klass, kSpdMove, &RectMove);
    SpdSetSlot(klass, kSpdToolboxShape, &RectToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &RectBeginAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &RectShowMessage);
    SpdSetSlot(klass, kSpdKeyCommand, &SpdShapeKeyPress);
    SpdSetSlot(klass, kSpdReshape, &ReshapeRect);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &UpdateLinePartsVisibility);
    SpdSetSlot(klass, kSpdStandOn3Dz, &RectStandOn3Dz);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &IsSpdShapeToolActive);
    SpdSetSlot(klass, kSpdExplode, &ExplodeRect);
    SpdSetSlot(klass, kSpdSelectOutline, &RectSelectOutline);
    SpdSetSlot(klass, kSpdPickShape, &RectPickShape);
    // The box function is registered against the pick shape function, so a class that sets another
    // pick shape has to register its own pair, as InitRect2 does.
    SetPickGraphBox(&RectPickShape, &RectPickBox);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &RectFeatureShape);
    SpdSetSlot(klass, kSpdVerifyLoad, &RectVerifyLoad);
    SpdSetSlot(klass, kSpdTypedInput, &RectTypedInput);
}

void superdraw::InitSquare()
{
    SnapperClass* klass = MakeRectClass("Square", SpdClass("Rect"), 0.3, 0.3, 1);
    if (!klass) return;
    PutRealProp(klass, &zcs::width, 0.3);
    PutRealProp(klass, &zcs::depth, 0.3);
    PutSpdLineSurfaces(klass);
    // Only the toolbox picture is its own; the behaviour of a square comes from the IsSquare
    // branches in the Rect handlers and from its single handle.
    SpdSetSlot(klass, kSpdToolboxShape, &SquareToolboxShape);
}

void superdraw::InitRectDR()
{
    SnapperClass* klass = MakeRectClass("RectDR", SpdClass("Rect"), 0.2, 0.15, 0);
    if (!klass) return;
    SpdSetSlot(klass, kSpdToolboxShape, &RectDRToolboxShape);
}

void superdraw::InitRect2()
{
    const double t = GetSpdDefaultThickness();
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "Rect2", SpdClass("Rect"),
                        MakeRectGraph(0.4, 0.3, t, 1, 18, MakeRgbKind(1), 0, 0), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeRectSnaps(nullptr, 0.4, 0.3, 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutRealProp(klass, &spd::thick, t);
    // These replace the Rect handlers to add the wall step after the depth. Select, move and exit
    // still call the Rect versions for the steps both have in common.
    SpdSetSlot(klass, kSpdMove, &Rect2Move);
    SpdSetSlot(klass, kSpdSelect, &Rect2Select);
    SpdSetSlot(klass, kSpdRelease, &OpenRectRelease);
    SpdSetSlot(klass, kSpdDragRelease, &OpenRectDragRelease);
    SpdSetSlot(klass, kSpdEnter, &OpenRectEnter);
    SpdSetSlot(klass, kSpdExit, &Rect2Exit);
    SpdSetSlot(klass, kSpdDrop, &Rect2Drop);
    SpdSetSlot(klass, kSpdPickShape, &Rect2PickShape);
    SetPickGraphBox(&Rect2PickShape, &Rect2PickBox);
    SpdSetSlot(klass, kSpdToolboxShape, &Rect2ToolboxShape);
}

void superdraw::InitRect2DR()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "Rect2DR", SpdClass("Rect2"),
                        MakeRectGraph(0.4, 0.3, 0.1, 1, 18, MakeRgbKind(1), 0, 0), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeRectSnaps(nullptr, 0.4, 0.3, 0), 0.9, nullptr);
    // The class differs in its picture and, through IsDR, in its last size step, where the far
    // corner is dragged; the wall step comes from Rect2.
    SpdSetSlot(klass, kSpdToolboxShape, &Rect2DRToolboxShape);
}

namespace {
void InitOpenRect(const char* name, bool three)
{
    const double t = GetSpdDefaultThickness();
    SnapperClass* klass = NewSnapperClass(
        kSpdPkg, name, SpdClass("Rect2"),
        MakeOpenRectGraph(0.2, 0.15, 0, three, 1, 18, MakeRgbKind(1), 0, 0), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeOpenRectSnaps(nullptr, 0.2, 0.15, three ? 1 : 0), 0.9, nullptr);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutRealProp(klass, &zcs::width, 0.2);
    PutRealProp(klass, &zcs::depth, 0.15);
    PutRealProp(klass, &spd::thick, t);
    // Wall lines, pick shape and snap shape are replaced together, because the closed versions
    // would all offer a base edge that these shapes leave open.
    PutSpdWallLines(klass, &OpenRectWallLines);
    SpdSetSlot(klass, kSpdPickShape, &OpenRectPickShape);
    SetPickGraphBox(&OpenRectPickShape, &OpenRectPickBox);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &OpenRectFeatureShape);
    SpdSetSlot(klass, kSpdToolboxShape, three ? &ThreeSideToolboxShape : &TwoSideToolboxShape);
}
}  // namespace

void superdraw::InitRect2ThreeSide() { InitOpenRect("Rect2ThreeSide", true); }
void superdraw::InitRect2TwoSide() { InitOpenRect("Rect2TwoSide", false); }
