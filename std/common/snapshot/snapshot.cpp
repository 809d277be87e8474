// The snapshot's class: its record, look, handles, pick bands, display panel, tooltip and
// context menu.
#include "std/common/snapshot/snapshot.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/common/background/drawimage.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/viewzoom.h"

// InitSnapShotClass derives the snapshot from RectCenterClass and fills its slots with the
// functions here, several of which run the parent's function first and then add their own step.
// Width and depth are the source of the rest: Reshape rebuilds the graph and moves the handles
// from them, and GetSnapShotArea takes the pictured rectangle from them. That area feeds both the
// renderer and the pixel size shown in the tooltip and notices. SnapShotInfo is the record of the
// last save, kept as a property, and it decides whether the context menu offers to insert the
// picture. SnapShotStretchClass must exist before InitSnapShotClass runs.
ZR_SOURCE_NAME("std/common/snapshot");

namespace {

constexpr double kPi = 3.141592653589793;
// The drawn frame, the pick bands and the pictured area all use this width. SaveSnapShotAs
// subtracts 0.1, twice this value, as a number of its own, so the two must change together.
constexpr double kBand = 0.05;
constexpr double kClassWidth = 1.42, kClassDepth = 1.0;
constexpr int32_t kBandColour = 6;
constexpr int32_t kBeginDisplay = 90, kToolTip = 162, kAllowRot = 168, kPickGraph = 181;

// Looks up the function RectCenterClass has in a slot. The result can be null, so each caller
// tests it before the call.
template <class Fn> Fn Rect(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }
// The same for ObjCursorClass. DontSnap uses it to call that class's function directly instead of
// the one RectCenterClass has in the slot.
template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

double Real(const Snapper* obj, property* symbol) { return GetRealPropOrZero(obj, symbol); }

// Draws the band as one path: round the outer rectangle, across to the inner corner, then round
// the inner rectangle in the opposite direction, which leaves the middle open.
void FrameBand(Graph* graph, double w, double d, rgb colour)
{
    Graph* band = AddGPath(graph, 0, 0, 1, &gd::None);
    // Line and fill share one colour, so the seam between the outer and the inner corner does not
    // show.
    SetGraphLineColor(band, colour);
    SetGraphFillColor(band, colour);
    GPathMoveTo(band, PointValue {0, 0});
    // The outer round ends at (0, 1e-6), a hair short of its start, so the path does not come back
    // to its first point before it crosses to the inner rectangle.
    for (PointValue p : {PointValue {w, 0}, PointValue {w, d}, PointValue {0, d},
                         PointValue {0, 1e-6}, PointValue {kBand, kBand},
                         PointValue {kBand, d - kBand}, PointValue {w - kBand, d - kBand},
                         PointValue {w - kBand, kBand}, PointValue {kBand, kBand}})
        GPathLineTo(band, p);
    EndGPath(band, 1);
}

// Width and depth may be negative: CameraIcon passes negative depths to build upwards from the top
// edge, where y is 0.
void FilledRect(Graph* graph, double x, double y, double w, double d, rgb fill)
{
    SetGraphFillColor(AddGRect(graph, x, y, w, d, &gd::None), fill);
}

// A small camera standing on the frame's top edge near its right end.
void CameraIcon(Graph* graph, double w, double s)
{
    Graph* icon = AddSubGraphScaled(graph, 0, 0, 0, 1, &gd::None);
    // The camera's centre line, 0.1 in from the right end. The factor s multiplies w as well as
    // the icon's own sizes, so w 0.57 with s 5 puts the centre at 2.35.
    const double e = w - 0.1;
    const rgb dark = MakeRgb(32, 32, 32);
    FilledRect(icon, s * (e - 0.05), 0, s * 0.1, -s * 0.07, dark);
    // The smaller circle is drawn over this one and leaves a ring 0.003 wide, times s; the order
    // of the two matters.
    SetGraphFillColor(AddGCircle(icon, s * e, -s * 0.035, s * 0.025, &gd::None), GetIndexColor(2));
    SetGraphFillColor(AddGCircle(icon, s * e, -s * 0.035, s * 0.022, &gd::None), GetIndexColor(21));
    FilledRect(icon, s * (w - 0.075), -s * 0.07, s * 0.025, -s * 0.01, GetIndexColor(2));
    FilledRect(icon, s * (w - 0.14), -s * 0.065, s * 0.02, s * 0.01, GetIndexColor(13));
    FilledRect(icon, s * (w - 0.145), -s * 0.07, s * 0.01, -s * 0.004, dark);
}

// A rectangle along the line from p to q, reaching h to each side but not past the ends. For p (0,
// 0), q (1, 0) and h 0.1 the angle is a quarter turn, the offset is (0, 0.1), and the corners are
// (0, -0.1), (1, -0.1), (1, 0.1) and (0, 0.1).
void Band(Graph* graph, PointValue p, PointValue q, double h)
{
    // Adding a full turn before fmod keeps the angle from being negative, as atan2 can return
    // values down to minus pi.
    const double a = std::fmod(std::atan2(q.y - p.y, q.x - p.x) + kPi / 2 + 2 * kPi, 2 * kPi);
    const PointValue o {h * std::cos(a), h * std::sin(a)};
    Graph* band = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveTo(band, PointValue {p.x - o.x, p.y - o.y});
    GPathLineTo(band, PointValue {q.x - o.x, q.y - o.y});
    GPathLineTo(band, PointValue {q.x + o.x, q.y + o.y});
    GPathLineTo(band, PointValue {p.x + o.x, p.y + o.y});
    EndGPath(band, 1);
}

// ---- Slots ----

intptr_t Reshape(Snapper* obj)
{
    PutObjGraphs(obj, BuildSnapShotGraph(obj), NewGraph());
    // Passing the object's own snaps moves them in place, so the returned pointer is the one
    // already held and can be ignored.
    MakeSnapShotSnaps(obj->snap, obj);
    // Comes last because the box depends on the graph just replaced.
    InvalidateBoundBox(obj);
    return 0;
}

void EndDrag(Snapper* obj, PointValue moved, double turned)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(obj, moved, turned);
    // The parent's function may end with the object no longer alive, so this is tested before
    // reshaping. The new shape matters because BuildSnapShotGraph chooses its lines by whether the
    // object is being dragged.
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

Graph* PickGraph(Snapper* obj)
{
    // Built anew on each call, since the band's width follows the view's zoom. The halving is
    // needed because BuildSnapShotPickGraph takes the reach to each side of the line.
    return BuildSnapShotPickGraph(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                  ScaleByViewZoom(0.17) / 2);
}

// The frame's corner follows the pointer.
void Enter(Snapper* obj, PointValue p)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    if (!IsFullyAlive(obj)) return;
    ReshapeObj(obj);
    PutAnimateOffset(MakePoint(0, 0));
}

// The pictured area is a rectangle without an angle, so a turned frame would not match its
// picture.
intptr_t NoRotation(Snapper*) { return 0; }

void DontSnap(Snapper* obj, PointValue p)
{
    if (auto parent = Cursor<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
}

constexpr int32_t kStretchCursor = 3;

// Fills the fields BeginDisplay made, finding them by name, so the names in both functions must
// agree. HasDisplay guards the case where no panel was set up.
int32_t ShowMessage(Snapper* obj)
{
    if (GetCursorMode() != kStretchCursor || !HasDisplay(obj)) return 0;
    SetDisplayFieldDist(obj, "RectWidthValue", Real(obj, &zcs::width));
    SetDisplayFieldDist(obj, "RectDepthValue", Real(obj, &zcs::depth));
    InvalidateDisplay(obj);
    return 0;
}

// Only stretching has a panel; in other cursor modes 0 is returned and no fields are made.
int32_t BeginDisplay(Snapper* obj)
{
    if (GetCursorMode() != kStretchCursor) return 0;
    SetDisplayTabs(obj, GetRs("StdCommon", "RectStretchTabs"));
    NewDisplayTextField(obj, "RectWidth", GetRs("StdCommon", "Width"), 1);
    NewDisplayValueField(obj, "RectWidthValue", 0);
    NewDisplayLine(obj);
    NewDisplayTextField(obj, "RectDepth", GetRs("StdCommon", "Depth"), 1);
    NewDisplayValueField(obj, "RectDepthValue", 0);
    return 1;
}

// A double click saves as the context menu's command does, and ends with its own update step:
// the record of the saved picture shows at once, not at the next input.
void Click2(Snapper* obj, PointValue)
{
    // A double click while the object is still being dragged must not open the save dialog.
    if (IsAnimating(obj)) return;
    SaveSnapShotAs();
    FlushUpdates();
}

// From the first release on only the corner handle draws the frame out; the others stretch it.
void Release(Snapper* obj, PointValue p)
{
    // Set on this object only; the class keeps 1, so the next new snapshot again starts with its
    // first drag.
    PutProp(obj, &StdCommonProp::WidthDepthStretch, 0);
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdRelease)) parent(obj, p);
}

void Drag(Snapper* obj, PointValue p)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdDrag)) parent(obj, p);
    // Set after the parent's step, so this offset is the one left in force; Enter uses zero
    // instead.
    PutAnimateOffset(GetWindowGrabOffset());
}

void ToolTip(Snapper* obj, PointValue, char* buffer)
{
    // The buffer must have room for 200 characters. Copying also frees the caller from the static
    // text, which the next call overwrites.
    if (buffer) mSafeStrCpyN(buffer, 200, GetSnapShotTooltipText(obj));
}

Graph* ToolboxShape(Snapper*) { return BuildSnapShotToolboxGraph(); }

// The context menu's commands come after the click's update step: each ends with its own.
void SaveSelected()
{
    SaveSnapShotAs();
    FlushUpdates();
}
void InsertSelected()
{
    InsertSnapShotImage();
    FlushUpdates();
}
void CopySelected()
{
    CopySnapShotToClipboard();
    FlushUpdates();
}

// The commands take no object and act on the selection when they run, not on obj.
intptr_t ContextMenu(Snapper* obj, pseq* items, PointValue)
{
    // One name serves as both the item's identifier and the key of its text in the resources.
    auto item = [&](const char* name, ZrMenuEntryCB command) {
        AppendPSeq(items, ZrNewMenuItem(nullptr, name, GetRs("StdCommon", name), "", "", 1, 0, 0,
                                        command, nullptr));
    };
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    item("SnapshotSaveImageMenuItem", &SaveSelected);
    item("SnapshotCopyImageToClipboardMenuItem", &CopySelected);
    const SnapShotInfo* info = GetSnapShotInfo(obj);
    // Tested when the menu is built, and again by InsertSnapShotImage, since the file may vanish
    // in between.
    if (info && info->IsFileReadable()) item("SnapshotInsertImageMenuItem", &InsertSelected);
    return 0;
}

}  // namespace

// ---- The record ----

SnapShotInfo::SnapShotInfo(const char* p, double s, double w, double d)
    : path(p), scale(s), width(w), depth(d)
{
}

// Valid only for a record made with new, as the factory and Clone make them.
void SnapShotInfo::Delete(int32_t) { delete this; }

void SnapShotInfo::Load(PropertyHolder*, int32_t)
{
    // Reads the leading number that Save writes and drops it; without this the path would be read
    // from the wrong place. The other fields must follow in the order Save uses.
    BinGetInt();
    path.BinLoad();
    scale = BinGetReal();
    width = BinGetReal();
    depth = BinGetReal();
}

void SnapShotInfo::Save(PropertyHolder*, int32_t)
{
    BinPutInt(1);
    path.BinSave();
    BinPutReal(scale);
    BinPutReal(width);
    BinPutReal(depth);
}

ClassPropValue* SnapShotInfo::Clone(PropertyHolder*) { return new SnapShotInfo(*this); }

Snapper* SnapShotInfo::InsertImage(PointValue point) const
{
    // The size comes from the record, not from the frame, so the image keeps its true measure even
    // if the snapshot was stretched after the save.
    return NewDrawingImageSized(path, 10, 72, 100, point, width, depth);
}

// A PDF is a picture for other programs only: it cannot go back into the plan.
int32_t SnapShotInfo::IsFileReadable() const
{
    // The length test keeps the pointer from landing before the start of a path shorter than four
    // characters.
    const size_t n = std::strlen(path);
    if (n >= 4 && _stricmp(static_cast<const char*>(path) + n - 4, ".pdf") == 0) return 0;
    return *path && CanReadFile(path) ? 1 : 0;
}

SnapShotInfo* GetSnapShotInfo(const Snapper* obj)
{
    // The property holds a ClassPropValue pointer, as the factory below stores it, so it is read
    // back as that type before being cast down. Null means no object or no saved picture yet.
    auto* value =
        obj ? reinterpret_cast<ClassPropValue*>(GetObjPropOrNil(obj, &StdCommonProp::SnapShotInfo))
            : nullptr;
    return static_cast<SnapShotInfo*>(value);
}

void RegisterSnapShotInfoFactory()
{
    // Makes a record with an empty path and zero sizes, ready for Load to fill.
    PutPropNewMethod(&StdCommonProp::SnapShotInfo, [] {
        return reinterpret_cast<intptr_t>(static_cast<ClassPropValue*>(new SnapShotInfo));
    });
}

// True only for the exact class: an object of a class derived from it does not count.
bool IsSnapShot(const Snapper* obj)
{
    auto* klass = obj && obj->klass ? GetClass("StdCommon", "SnapShot") : nullptr;
    return klass && obj->klass == klass;
}

// ---- Area and size ----

HashSet* GetSnapShotArea(const Snapper* snapshot, RectValue* area)
{
    // Going the band's diagonal at 45 degrees moves 0.05 in both x and y when the rotation is 0. A
    // frame at (2, 1) of 1.42 by 1.0 gives the area (2.05, 1.05) of 1.32 by 0.9.
    const PointValue corner =
        GetPolarPoint(snapshot->p, snapshot->rot + kPi / 4, kBand * std::sqrt(2.0));
    *area = MakeRect(corner.x, corner.y, Real(snapshot, &zcs::width) - 2 * kBand,
                     Real(snapshot, &zcs::depth) - 2 * kBand);
    HashSet* set = NewHash(32);
    View* view = GetObjView(snapshot) ? GetObjView(snapshot) : GetCurView();
    // The area is already filled in here; without a view only the set stays empty.
    if (!view) return set;
    HashTable* found = NewHash(32);
    GetGridObjsInRect(view, found, *area);
    // The mask is the last bucket's index, so the loop includes it. The snapshot is left out
    // because its own frame must not appear in the picture.
    for (int b = 0; b <= found->mask; b++)
        for (auto* e = static_cast<HashLink*>(found->buckets[b]); e; e = e->next)
            if (reinterpret_cast<const Snapper*>(e->key) != snapshot) PutHashSet(set, e->key);
    DeleteHash(found);
    return set;
}

void SnapShotPixelsFor(float w, float d, double n, int dpiX, int dpiY, int32_t* width,
                       int32_t* height)
{
    // Written as a negation so that a NaN scale is refused along with zero and negative ones; the
    // outputs then keep their values. For 1.32 by 0.9 at 1:20 and 96 dots per inch the results are
    // 249.4 and 170.1, truncated to 249x170.
    if (!(n > 0)) return;
    *width = static_cast<int32_t>(w * (dpiX / 0.0254) / n);
    *height = static_cast<int32_t>(d * (dpiY / 0.0254) / n);
}

void GetSnapShotPixelSize(const Snapper* snapshot, int32_t* width, int32_t* height)
{
    View* view = GetCurView();
    PixWindowRec* px = view ? GetViewPixWin(view) : nullptr;
    if (!px) return;
    RectValue area;
    // Only the rectangle is wanted here, so the set of objects is deleted at once.
    DeleteHash(GetSnapShotArea(snapshot, &area));
    SnapShotPixelsFor(area.width, area.height, GetViewScale(view), PixWindowLogPixelsX(px),
                      PixWindowLogPixelsY(px), width, height);
}

const char* GetSnapShotTooltipText(const Snapper* snapshot)
{
    // The returned text lasts until the next call, which writes over it.
    static char text[256];
    int32_t w = 0, h = 0;
    GetSnapShotPixelSize(snapshot, &w, &h);
    View* view = GetCurView();
    mSafeSPrintf(text, "%s:\n%s: %dx%d\n%s: 1:%g", GetRs("StdCommon", "SnapShotImagePropTooltip"),
                 GetRs("StdCommon", "SnapShotDimensionsLabel"), w, h, GetRs("StdCommon", "Scale"),
                 RoundReal(view ? GetViewScale(view) : 0));
    return text;
}

// ---- Graphs and snaps ----

Graph* BuildSnapShotPickGraph(double w, double d, double h)
{
    Graph* graph = NewGraph();
    // Two rounds of four bands: inset 0 follows the outer rectangle and inset kBand the inner one.
    // The space inside the inner bands is not part of the pick graph.
    for (double inset : {0.0, kBand}) {
        const PointValue c[] = {
            {inset, inset}, {w - inset, inset}, {w - inset, d - inset}, {inset, d - inset}};
        for (int i = 0; i < 4; i++) Band(graph, c[i], c[(i + 1) % 4], h);
    }
    return graph;
}

Graph* BuildSnapShotGraph(const Snapper* snapshot)
{
    // Without an object this is the class's graph, drawn at half the class's size: 0.71 by 0.5.
    const double w = snapshot ? Real(snapshot, &zcs::width) : kClassWidth / 2;
    const double d = snapshot ? Real(snapshot, &zcs::depth) : kClassDepth / 2;
    Graph* graph = NewGraph();
    FrameBand(graph, w, d, GetIndexColor(kBandColour));
    const bool dragged = snapshot && IsAnimating(snapshot);
    // Added after the band so that both outlines lie on top of it. During a drag they keep the
    // line type they were made with.
    for (Graph* rect : {AddGRect(graph, 0, 0, w, d, &gd::None),
                        AddGRect(graph, kBand, kBand, w - 2 * kBand, d - 2 * kBand, &gd::None)})
        if (!dragged) SetGraphLineType(rect, 2);
    CameraIcon(graph, w, 1);
    return graph;
}

Graph* BuildSnapShotToolboxGraph()
{
    Graph* graph = NewGraph();
    CameraIcon(graph, 0.57, 5);
    Graph* frame = AddSubGraphScaled(graph, 1.8, 0, 0, 1, &gd::None);
    FrameBand(frame, 0.85, 0.5, GetIndexColor(kBandColour));
    SetGraphLineType(AddGRect(frame, 0, 0, 0.85, 0.5, &gd::None), 2);
    // The inner rectangle of the 0.85 by 0.5 frame: 0.1 less each way, written out as 0.75 and
    // 0.4, so it must follow any change to that size or to kBand.
    SetGraphLineType(AddGRect(frame, kBand, kBand, 0.75, 0.4, &gd::None), 2);
    return PutGraphScale(graph, 1.2);
}

// With existing snaps their places are updated and the same pointer comes back; without any, a new
// chain is made and its first snap returned.
Snap* MakeSnapShotSnaps(Snap* existing, const Snapper* snapshot)
{
    const double w = snapshot ? Real(snapshot, &zcs::width) : kClassWidth;
    const double d = snapshot ? Real(snapshot, &zcs::depth) : kClassDepth;
    auto* stretch = static_cast<SnapClass*>(GetClass("StdCommon", "SnapShotStretchClass"));
    if (existing) BeginSnapReshape(existing);
    struct Place {
        double x, y, angle;
        zname* name;
    };
    // Each angle points out of the frame, with y growing downwards: 0 is right, pi/2 down, pi
    // left, 3pi/2 up, and pi/4 the lower right corner.
    const Place places[] = {{0, d / 2, kPi, &zn::left},
                            {w, d / 2, 0, &zn::right},
                            {w / 2, d, kPi / 2, &zn::down},
                            {w / 2, 0, 3 * kPi / 2, &zn::up},
                            {w, d, kPi / 4, &zn::downRight}};
    Snap* first = nullptr;
    Snap* previous = nullptr;
    for (const Place& place : places) {
        previous = NewSnapXY("StdCommon", stretch, previous, place.x, place.y, place.angle, nullptr,
                             place.name);
        // Leaves the loop instead of returning, so that the reshape begun above is still ended
        // below.
        if (!previous) break;
        PutSnapShowSymbol(previous, 1);
        if (place.name == &zn::downRight) PutSnapZGroup(previous, &zg::downRight);
        if (!first) first = previous;
    }
    if (existing) BeginSnapReshape(nullptr);
    return existing ? existing : first;
}

// ---- The class ----

void InitSnapShotClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    // Without either class nothing is registered. MakeSnapShotSnaps uses the stretch class without
    // testing it, so the test has to be made here.
    if (!parent || !GetClass("StdCommon", "SnapShotStretchClass")) return;
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "SnapShot", parent, BuildSnapShotGraph(nullptr), NewGraph());
    SetClassOwnGraphs(klass);
    // The smallest size, 0.11, is just over the two bands of 0.05, so the pictured area stays at
    // least 0.01 wide and deep.
    for (auto [symbol, value] : {std::pair<property*, double> {&zcs::width, kClassWidth},
                                 {&zcs::depth, kClassDepth},
                                 {&zcs::minWidth, 0.11},
                                 {&zcs::minDepth, 0.11},
                                 {&zcs::maxWidth, 100},
                                 {&zcs::maxDepth, 100},
                                 {&zcs::stepWidth, 0.01},
                                 {&zcs::stepDepth, 0.01}})
        PutRealProp(klass, symbol, value);
    // Holds for a new snapshot until Release puts 0 on the object.
    PutProp(klass, &StdCommonProp::WidthDepthStretch, 1);
    PutProp(klass, &zp::IgnoreByLevel, 0);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    PutClassSnaps(klass, MakeSnapShotSnaps(nullptr, nullptr), 0.9, nullptr);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEndAnimation, &EndDrag);
    SetStdSlot(klass, kPickGraph, &PickGraph);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kAllowRot, &NoRotation);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdRelease, &Release);
    SetStdSlot(klass, kStdDrag, &Drag);
    SetStdSlot(klass, kToolTip, &ToolTip);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
}
