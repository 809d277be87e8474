// The stretchable ceiling fittings: Swing and CeilingTube.
#include "std/light/fittings.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"
#include "std/light/lampkit.h"

// Registers two ceiling fittings that stretch as rectangles and supplies their shared callbacks.
// MakeClass creates the class and the common slots; the two Init functions then add sizes,
// surfaces, graphs and snaps, in that order because the graphs read the sizes and colours. The
// slots ask IsClass which fitting they serve and treat whatever is not a CeilingTube as a Swing.
// The two use different local frames: Swing spans y from 0 to its depth, the tube from minus to
// plus half its depth, and plan, snaps, attaches, light and body have to agree on this.
ZR_SOURCE_NAME("std/light/fittings");

namespace {

constexpr const char* kPkg = "StdCommonLight";
constexpr double kPi = 3.141592653589793;
constexpr double kDeg160 = 2.792526803190927;
constexpr double kDeg170 = 2.9670597283903604;
constexpr double kDeg179 = 3.12413936106985;

namespace sp = StdCommonProp;
using GraphFn = Graph* (*)(const PropertyHolder* holder, bool full);

// Reads 0 for a property that is not set, so a lamp without a ceiling height gets no hangers in
// Get3D.
double Real(const PropertyHolder* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
double W(const PropertyHolder* h) { return Real(h, &zcs::width); }
double D(const PropertyHolder* h) { return Real(h, &zcs::depth); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }

bool IsClass(const Snapper* obj, const char* name)
{
    // Compares for the exact class, so a derived class does not count, and a null lamp gives
    // false.
    return obj && obj->klass == GetClass(kPkg, name);
}

Graph* Box(Graph* g, double x0, double y0, double x1, double y1)
{
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, x0, y0);
    GPathLineToXY(path, x0, y1);
    GPathLineToXY(path, x1, y1);
    GPathLineToXY(path, x1, y0);
    // Returns to the first corner, so that the outline drawn has its fourth side.
    GPathLineToXY(path, x0, y0);
    EndGPath(path, 1);
    return path;
}

// ---- Swing: a rectangle from its corner, two bulbs ----

Graph* SwingGraph(const PropertyHolder* h, bool full)
{
    Graph* g = NewGraph();
    const double w = W(h), d = D(h);
    // The reduced symbol is the bare outline, without colour, inner box or bulbs.
    if (!full) {
        SetGraphLineType(Box(g, 0, 0, w, d), 2);
        return g;
    }
    SetGraphFillColor(Box(g, 0, 0, w, d), GetSurfaceRGB(h, "CeilingLamp"));
    // The inner box leaves the same margin at both ends, 0.09375 of the width, and takes the
    // middle half of the depth. Get3D gives the housing that same middle half. At a width of 1.747
    // the box runs from 0.164 to 1.583.
    SetGraphLineType(Box(g, 0.09375 * w, d / 4, 0.90625 * w, 3 * d / 4), 2);
    for (double x : {w / 6, 5 * w / 6}) {
        Graph* bulb = AddGCircle(g, x, d / 2 + 0.01, 0.01, &gd::None);
        SetGraphFillColor(bulb, GetIndexColor(14));
    }
    return g;
}

Snap* SwingSnaps(Snap* list, double w, double d)
{
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    // Snaps sit at mid depth on the two short sides and point outwards, at pi and 0. There are
    // none on the long sides, in keeping with InitSwingClass, which gives a stretch range for the
    // width alone.
    Snap* first = NewSnapXY(kPkg, stretch, nullptr, 0, d / 2, kPi, nullptr, &zn::left);
    NewSnapXY(kPkg, stretch, first, w, d / 2, 0, nullptr, &zn::right);
    return list ? list : first;
}

// ---- CeilingTube: a rounded rectangle centred on its length axis, a louvre grid ----

Graph* TubeGraph(const PropertyHolder* h, bool full)
{
    Graph* g = NewGraph();
    const double w = W(h), d = D(h), r = 0.01;
    Graph* body = AddGPath(g, 0, 0, 1, &gd::GPath);
    // Straight sides with quarter circles of 0.01 at the corners, as short steps.
    auto corner = [&](double cx, double cy, double from) {
        // Four steps of 22.5 degrees make the quarter circle. Its starting point is not added,
        // because the straight side before it already ends there; the angle passed in must match
        // that end.
        for (int i = 1; i <= 4; i++) {
            const double a = from + i * kPi / 8;
            GPathLineToXY(body, cx + r * std::cos(a), cy + r * std::sin(a));
        }
    };
    // Starts just before the last corner's end, at the top of the side x = 0 in y. The fourth
    // corner comes back to this same point, so the outline closes without an extra line.
    GPathMoveToXY(body, 0, d / 2 - r);
    GPathLineToXY(body, 0, -d / 2 + r);
    corner(r, -d / 2 + r, kPi);
    GPathLineToXY(body, w - r, -d / 2);
    corner(w - r, -d / 2 + r, 3 * kPi / 2);
    GPathLineToXY(body, w, d / 2 - r);
    corner(w - r, d / 2 - r, 0);
    GPathLineToXY(body, r, d / 2);
    corner(r, d / 2 - r, kPi / 2);
    EndGPath(body, 1);
    SetGraphLineColor(body, GetIndexColor(1));
    SetGraphFillColor(body, GetSurfaceRGB(h, "CeilingTube"));
    // Counted steps, so that a length of whole steps keeps its last line.
    for (int i = 1; 0.05 * i <= w - 0.03 + 1e-9; i++)
        AddGVector(g, 0.05 * i, -(d / 2 - 0.03), 0.05 * i, d / 2 - 0.03, &gd::None);
    // Lines along the length, counted from one long edge and at least 0.03 short of the other. A
    // depth of 0.15 gives none, since 0.125 is beyond 0.12; 0.25 gives one on the axis; 0.35 gives
    // two, at -0.05 and 0.05.
    for (int i = 0; 0.125 + 0.1 * i <= d - 0.03 + 1e-9; i++) {
        // The count runs from 0 to the depth, while the tube's frame is centred, hence the shift
        // by half the depth.
        const double y = 0.125 + 0.1 * i - d / 2;
        AddGVector(g, 0.03, y, w - 0.03, y, &gd::None);
    }
    if (full)
        for (PointValue p :
             {PointValue {0.055, -(d / 2 - 0.055)}, PointValue {0.055, d / 2 - 0.055},
              PointValue {w - 0.055, -(d / 2 - 0.055)}, PointValue {w - 0.055, d / 2 - 0.055}}) {
            // The four dots lie 0.055 in from the sides and appear in the full symbol only.
            Graph* dot = AddGCircle(g, p.x, p.y, 0.005, &gd::None);
            SetGraphLineColor(dot, GetIndexColor(5));
            SetGraphFillColor(dot, GetIndexColor(1));
        }
    return g;
}

Snap* TubeSnaps(Snap* list, double w, double d)
{
    // With a null list a new chain is made for the class; with a placed lamp's list the same calls
    // run after BeginSnapReshape and that list is returned.
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    Snap* first = NewSnapXY(kPkg, stretch, nullptr, 0, 0, kPi, nullptr, &zn::left);
    Snap* last = NewSnapXY(kPkg, stretch, first, w, 0, 0, nullptr, &zn::right);
    // The name up goes with negative y and down with positive y, so y grows downwards in the plan.
    // The order of the chain is left, right, up, down.
    last = NewSnapXY(kPkg, stretch, last, w / 2, -d / 2, 3 * kPi / 2, nullptr, &zn::up);
    NewSnapXY(kPkg, stretch, last, w / 2, d / 2, kPi / 2, nullptr, &zn::down);
    return list ? list : first;
}

Attach* TubeAttaches(Attach* list, double w, double d)
{
    // The reshape is opened and closed under the same condition, so the two calls stay paired. The
    // rectangle starts at minus half the depth, as in TubeGraph.
    if (list) BeginAttachReshape(list);
    Attach* corners = MakeCornerDrawAttaches(0, -d / 2, w, d);
    if (list) EndAttachReshape();
    return list ? list : corners;
}

// ---- slots ----

void Rebuild(Snapper* lamp)
{
    const bool tube = IsClass(lamp, "CeilingTube");
    const GraphFn plan = tube ? &TubeGraph : &SwingGraph;
    // Replaces both graphs from the current properties and touches nothing else, so the toolbox
    // can use it without a full reshape.
    PutObjGraphs(lamp, plan(lamp, true), plan(lamp, false));
}

void Reshape(Snapper* lamp)
{
    // The inherited reshape runs before the lamp's own graphs, snaps and attaches are set, so
    // these are what remains.
    if (auto parent = ClassSlot<void (*)(Snapper*)>("ZR", "RectCenterClass", kStdReshape))
        parent(lamp);
    Rebuild(lamp);
    if (IsClass(lamp, "CeilingTube")) {
        TubeSnaps(lamp->snap, W(lamp), D(lamp));
        // The tube offers its four corners to hang things on, Swing just its centre.
        TubeAttaches(lamp->attach, W(lamp), D(lamp));
    } else {
        SwingSnaps(lamp->snap, W(lamp), D(lamp));
        MakeCenterDrawAttach(lamp);
    }
    InvalidateBoundBox(lamp);
}

void TubeDrop(Snapper* lamp, PointValue p)
{
    // The inherited drop comes first, so that the reshape works on the lamp as the drop has left
    // it.
    if (auto parent = ClassSlot<void (*)(Snapper*, PointValue)>("ZR", "RectCenterClass", kStdDrop))
        parent(lamp, p);
    Reshape(lamp);
}

// What hangs on the tube's corners keeps its place against the corner it hangs on.
void TubeMoveNeighbors(Snapper* lamp, PointValue offset, double angle, EnumSym)
{
    // The offset is turned into the lamp's own frame, where x is the change in length and y the
    // change in depth. The arguments below follow the corner rectangle of TubeAttaches: for a
    // depth growing by 0.1 the start moves by -0.05 and the size by 0.1, so the two long sides
    // part by 0.05 each.
    const PointValue local = GetLocalOffset(lamp, offset);
    MoveCornerDrawAttachConnected(lamp, 0, -local.y / 2, local.x, local.y, angle);
}

void TubeBeginDisplay(Snapper* lamp)
{
    SetDisplayTabs(lamp, Rs("RectStretchTabs"));
    // What the panel calls length is the width property, and what it calls width is the depth. The
    // value fields are filled later by ShowMessage, which uses the same field names.
    NewDisplayTextField(lamp, "RectWidth", Rs("Length"), 1);
    NewDisplayValueField(lamp, "RectWidthValue", 0);
    NewDisplayLine(lamp);
    NewDisplayTextField(lamp, "RectDepth", Rs("Width"), 1);
    NewDisplayValueField(lamp, "RectDepthValue", 0);
    NewDisplayLine(lamp);
    NewDisplayTextField(lamp, "RectHeight", Rs("Height"), 1);
    NewDisplayValueField(lamp, "RectHeightValue", 0);
}

void ShowMessage(Snapper* lamp)
{
    char a[30], b[30], c[30], line[100];
    const double h = Real(lamp, &sp::LightHeight);
    FormatDist(c, 30, h);
    if (IsClass(lamp, "CeilingTube")) {
        // The status line is written with or without a panel, so the fields are set only when one
        // exists.
        if (HasDisplay(lamp)) {
            SetDisplayFieldDist(lamp, "RectWidthValue", W(lamp));
            SetDisplayFieldDist(lamp, "RectDepthValue", D(lamp));
            SetDisplayFieldDist(lamp, "RectHeightValue", h);
            InvalidateDisplay(lamp);
        }
        // The tube's length is its width, its width its depth.
        FormatDist(a, 30, D(lamp));
        FormatDist(b, 30, W(lamp));
        mSafeSPrintf(line, "%s %s %s %s %s %s", Rs("Width"), a, Rs("Length"), b, Rs("Height"), c);
    } else {
        FormatDist(a, 30, W(lamp));
        FormatDist(b, 30, D(lamp));
        mSafeSPrintf(line, "%s\n%s %s %s %s %s %s", Rs("SwingInfo"), Rs("Height"), c, Rs("Width"),
                     a, Rs("Depth"), b);
    }
    PutLampStatus(line);
}

// Both light from the middle of the local line y = 0: the tube's centre, the Swing's back edge.
void GetLight3D(Snapper* lamp, int32_t)
{
    if (!LampInt(lamp, &zp::LightOn)) return;
    const PointValue at = TransformObjPos(lamp, PointValue {W(lamp) / 2, 0});
    const double b = Real(lamp, &sp::LightBrightness);
    const bool tube = IsClass(lamp, "CeilingTube");
    // The source lies just under the body built by Get3D: 0.02 below the tube's low end and 0.025
    // below Swing's. At the default heights that is 2.25 and 2.105.
    const double z = Real(lamp, &sp::LightHeight) - (tube ? 0.08 : 0.195);
    // The tube's light grows with its area: 1.25 by 0.25 at a brightness of 96 gives 1.0, and
    // twice the length gives twice that. Swing's light does not depend on its size.
    const double down = tube ? D(lamp) * W(lamp) * b / 30 : b / 40;
    const double up = tube ? down : b / 20;
    AddLampSpotLight(lamp, at.x, at.y, -z, at.x, at.y, 0, tube ? kDeg170 : kDeg160, down, true);
    // Twice the source height puts the target as far above the lamp as the floor is below. The
    // tube sends the same strength both ways, Swing twice as much upwards.
    AddLampSpotLight(lamp, at.x, at.y, -z, at.x, at.y, -2 * z, kDeg179, up, true);
}

void Part(Snapper* lamp, pseq* parts, Obj3D prim, const char* surface)
{
    // A primitive that was not made is left out, so the sequence holds no null entries.
    if (!prim) return;
    DressSolid3D(lamp, prim, surface);
    NoShadowPrim3D(prim);
    AppendPSeq(parts, reinterpret_cast<void*>(prim));
}

// The housing above the lights, and its two hangers up to the ceiling.
intptr_t Get3D(Snapper* lamp, int32_t)
{
    const bool tube = IsClass(lamp, "CeilingTube");
    const char* surface = tube ? "CeilingTube" : "CeilingLamp";
    const double w = W(lamp), d = D(lamp), h = Real(lamp, &sp::LightHeight);
    // Heights above the floor, negated where they enter the 3D calls. At the defaults the tube
    // runs from 2.33 down to 2.27 and Swing from 2.2 down to 2.13.
    const double top = h - (tube ? 0.0 : 0.1), low = h - (tube ? 0.06 : 0.17);
    const double y0 = tube ? -d / 2 : 0.25 * d, y1 = tube ? d / 2 : 0.75 * d;
    pseq* parts = NewPSeq(4);
    // The housing as a flat box turned with the lamp: its four corners in the lamp's frame.
    const PointValue a = TransformObjPos(lamp, PointValue {0, y0});
    const PointValue b = TransformObjPos(lamp, PointValue {w, y0});
    const PointValue c = TransformObjPos(lamp, PointValue {w, y1});
    const PointValue e = TransformObjPos(lamp, PointValue {0, y1});
    // The corners go round in order, at the height of the top, from positions already turned and
    // moved with the lamp.
    const float quad[] = {float(a.x), float(a.y), float(-top), float(b.x), float(b.y), float(-top),
                          float(c.x), float(c.y), float(-top), float(e.x), float(e.y), float(-top)};
    Part(lamp, parts, Polygon3D(quad, 4), surface);
    for (double u : {0.1 * w, 0.9 * w}) {
        const PointValue q = TransformObjPos(lamp, PointValue {u, (y0 + y1) / 2});
        // A short piece from the low end up to the top, at a tenth and nine tenths of the width;
        // the hanger continues from the same spot.
        Part(lamp, parts, ClosedCyl3D(q.x, q.y, -low, q.x, q.y, -top, 0.01), surface);
        const double ceiling = Real(lamp, &sp::CeilingHeight);
        // No hanger is drawn when the ceiling height is not above the top, which includes a
        // missing one that reads as 0.
        if (ceiling > top)
            Part(lamp, parts, ClosedCyl3D(q.x, q.y, -top, q.x, q.y, -ceiling, 0.003), surface);
    }
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

void Parts(Snapper* lamp, ItemList* list)
{
    const char* name = IsClass(lamp, "CeilingTube") ? "CeilingTube" : "Swing";
    // A fitting that the components table does not list gives no line.
    if (!FindTuplePkg("StdCommon", "StdComponents", name)) return;
    if (!std::strcmp(name, "CeilingTube")) {
        AddStdComponentItem(list, name, nullptr);
        return;
    }
    // Swing's line carries its current width and depth as a note; the tube's goes in without one.
    char w[30], d[30], note[300];
    FormatDist(w, 30, W(lamp));
    FormatDistUnit(d, 30, D(lamp), 1);
    mSafeSPrintf(note, "%sx%s", w, d);
    AddStdComponentItem(list, name, note);
}

Graph* TubeToolboxShape(Snapper* lamp)
{
    Rebuild(lamp);
    // A copy, so that the scale for narrow screens does not reach the lamp's own graph.
    Graph* shown = CopyGraph(GetObjGraph(lamp));
    return ZrScreenWidth() < 801 ? PutGraphScale(shown, 2) : shown;
}

// The class it returns is not finished: sizes, surfaces, graphs and snaps are still to be set by
// the caller. Its slots serve both fittings, so a third class made here would be handled as a
// Swing until the IsClass tests know it.
SnapperClass* MakeClass(const char* name)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdGetLight3D, &GetLight3D);
    SetStdSlot(klass, kStdClick2, &OpenLightSetup);
    SetStdSlot(klass, kStdGetContextMenu, &AddLightSetupMenu);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    return klass;
}

// Naming the value's type lets the lists below mix whole numbers such as 3 with fractions.
struct Real_ {
    EnumSym symbol;
    double value;
};

}  // namespace

void InitSwingClass()
{
    SnapperClass* klass = MakeClass("Swing");
    PutLampLightDefaults(klass, 4, 60);
    for (const Real_& r : {Real_ {&zcs::width, 1.747},
                           {&zcs::minWidth, 0.5},
                           {&zcs::maxWidth, 3},
                           {&zcs::stepWidth, 0.01},
                           {&zcs::depth, 0.34},
                           {&sp::LightHeight, 2.3},
                           {&sp::CeilingHeight, 2.5}})
        PutRealProp(klass, r.symbol, r.value);
    const LampSurface surface {"CeilingLamp", "SrfCeilingLamp", kSurfaceState, 0, 0,
                               nullptr,       "WhitePlastic"};
    PutLampSurfaces(klass, &surface, 1);
    // Follows the surfaces, because the full symbol is filled with the colour of "CeilingLamp".
    PutClassGraphs(klass, SwingGraph(klass, true), SwingGraph(klass, false));
    // 1.747 and 0.34 repeat the width and depth set above; change them together, or the class's
    // snaps will not lie on its symbol.
    PutClassSnaps(klass, SwingSnaps(nullptr, 1.747, 0.34), 0.9, MakeCenterDrawAttach(nullptr));
}

void InitCeilingTubeClass()
{
    SnapperClass* klass = MakeClass("CeilingTube");
    PutLampLightDefaults(klass, 4, 100);
    // The depth has a range as well as the width: from 0.15 to 0.35 in steps of 0.1, which makes
    // three depths. The z of -2.33 is the light height of 2.33 with its sign turned, so the two
    // belong together.
    for (const Real_& r : {Real_ {&zcs::width, 1.25},
                           {&zcs::minWidth, 0.6},
                           {&zcs::maxWidth, 2},
                           {&zcs::stepWidth, 0.05},
                           {&zcs::depth, 0.25},
                           {&zcs::minDepth, 0.15},
                           {&zcs::maxDepth, 0.35},
                           {&zcs::stepDepth, 0.1},
                           {&zp::z, -2.33},
                           {&sp::LightHeight, 2.33},
                           {&sp::CeilingHeight, 2.73}})
        PutRealProp(klass, r.symbol, r.value);
    // Goes with the tube's frame, in which the depth lies half on either side of the length axis.
    PutProp(klass, &zcp::extendCenteredDepth, 1);
    const LampSurface surface {"CeilingTube", "SrfCeilingTube", kSurfaceRgb, 1, 3,
                               "White",       nullptr};
    PutLampSurfaces(klass, &surface, 1);
    PutClassGraphs(klass, TubeGraph(klass, true), TubeGraph(klass, false));
    // The literals are the default width and depth from the list above and have to follow it.
    PutClassSnaps(klass, TubeSnaps(nullptr, 1.25, 0.25), 0.9, TubeAttaches(nullptr, 1.25, 0.25));
    // These four slots are the tube's alone; Swing keeps what it inherits for them.
    SetStdSlot(klass, kStdDrop, &TubeDrop);
    SetStdSlot(klass, kStdMoveNeighbors, &TubeMoveNeighbors);
    SetStdSlot(klass, kStdBeginDisplay, &TubeBeginDisplay);
    SetStdSlot(klass, kStdToolboxShape, &TubeToolboxShape);
}
