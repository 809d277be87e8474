// The wire support of the series.
#include "dravik/q5/acc/wiresupport.h"

#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"

// Draws, places and lists a small support of three wires on a foot. InitWireSupportClass puts the
// functions here into the slots of a class built on LonelyRemoveClass, and several of them do
// their own part and then hand on to that base through Lonely. The same graph, outline and snap
// builders serve the class's default shapes and, through Reshape, each object. During a drag
// DoSnap moves the support, tests it against other supports and either hands on or starts a
// limited search; gRetries holds the depth of that search and is cleared when an animation begins.
ZR_SOURCE_NAME("dravik/q5/acc/wiresupport");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "WireSupport";
constexpr double kPi = 3.141592653589793;
// The foot is 2 * 0.0105 = 0.021 wide. kLength is the extent in the plan and kTop the height,
// which only the 3D body uses.
constexpr double kHalf = 0.0105, kLength = 0.218, kTop = 0.221;

// The 256 equals the size of the key buffer in GetParts, so the two should change together.
Q5KeyCheck gKey {"dravik/q5/acc/wiresupport", 256, 0};
// The nesting of the limited drag's retries, back at 0 after every drag step.
int32_t gRetries = 0;

// Looks up the base class's function for a slot. The result can be null, so callers test it before
// the call.
template <class Fn> Fn Lonely(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

// A wire up from the foot: x0 to x1 wide, to the height where its round end starts.
void Wire(Graph* g, double x0, double x1, double top, rgb colour)
{
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    SetGraphFillColor(path, colour);
    GPathMoveToXY(path, x0, 0);
    GPathLineToXY(path, x0, top);
    ResetGPathAttr();
    PutGPathAttrEndPoint(x1, top);
    // The radius is half the wire's width, which makes the end a half circle. The three calls pass
    // widths of 0.007, such as -0.0105 to -0.0035; another width would need another radius here.
    PutGPathAttrRadius(-0.0035);
    AddGPathArc(path);
    ResetGPathAttr();
    GPathLineToXY(path, x1, 0);
    EndGPath(path, 1);
}

// Rebuilds everything from the current FrameColor. The object's own snap list is passed in so that
// it is reshaped in place, and the bounding box is invalidated last, when the new shapes are set.
void Reshape(Snapper* obj)
{
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    PutObjGraphs(obj, BuildWireSupportGraph(obj, colour), BuildWireSupportOutline(obj, colour));
    BuildWireSupportSnaps(obj->snap);
    MakeCenterDrawAttach(obj);
    InvalidateBoundBox(obj);
}

void Enter(Snapper* obj, PointValue p)
{
    // The chrome colour has to be set before ReshapeObj, because Reshape reads FrameColor for the
    // drawing.
    DravikSetChromeFrame(obj);
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    ReshapeObj(obj);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

void SupportBeginAnimation(Snapper* obj, PointValue p)
{
    // A new drag starts counting its retries from 0, whatever the one before left behind.
    gRetries = 0;
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kStdBeginAnimation)) parent(obj, p);
}

Graph* ToolboxShape(Snapper*)
{
    Graph* content = NewGraph();
    Graph* open = AddGPath(content, 0, 0, 0, &gd::None);
    SetGraphLineType(open, 3);
    GPathMoveToXY(open, 0, 0);
    // The open line rises to 0.221, runs across to 0.246 and ends at 0.253. The doubling at the
    // end applies to these numbers too, so 0.246 shows as 0.492.
    for (const PointValue& p : {PointValue {0, 0.221}, {0.246, 0.221}, {0.246, 0.253}})
        GPathLineToXY(open, p.x, p.y);
    EndGPath(open, 0);
    Graph* bow = AddGPath(content, 0, 0, 0, &gd::None);
    GPathMoveToXY(bow, 0, 0.039);
    ResetGPathAttr();
    PutGPathAttrEndPoint(0.2205, 0.221);
    PutGPathAttrRadius(0.2);
    AddGPathArc(bow);
    ResetGPathAttr();
    EndGPath(bow, 0);
    AppendGraph(content, NewProjectedLineGraph(0.246, 0, 0.221, 0, 0.383, 0.36));
    return DravikQ5ScaledGraph(content, 2);
}

// Returns 0 whenever the place is refused; otherwise the result is the base class's.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    if (!attach) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    PointValue at {};
    double rot = 0;
    PlaceOnAttach(obj, placement->snap, attach, placement->point.x, placement->point.y,
                  placement->angle, &at, &rot);
    // The support is moved to the candidate place before the collision test, so that the test
    // judges it there and not where the drag last left it.
    AnimatePosRotOffset(obj, at, rot);
    if (TestNearbyCollision(obj, attach->obj, &IsWireSupport)) {
        DravikQ5Refuse(obj, p);
        // The keeper lives until the return and so spans the nested drag call, which is given the
        // same counter and the limit of 8. This call still reports 0, whatever the nested search
        // comes to.
        Q5CounterKeeper keep(&gRetries);
        CallDragPosLimited(obj, p, attach, 8, &gRetries);
        return 0;
    }
    auto parent = Lonely<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

void GetParts(Snapper* obj, ItemList* list)
{
    // A support that stands on nothing gets wheel type 1 here, so the wheel call below is made in
    // that case as well.
    const int32_t wheel = GetWireSupportWheelType(obj);
    char key[256];
    DravikQ5AccKey(&gKey, key, "%s", "Q5 WireSupport");
    DravikQ5AccArticle(obj, obj, key, list);
    DravikAddWheelArticle(obj, wheel, 1, list);
}

// The foot's post standing on the floor and the wires running from its top along the plan.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    // A support that is not connected has no place in the room and gives no body.
    if (!GetSnapNameConnect(obj, &zn::center)) return 0;
    const char* finish = Q5FinishOfColour(DravikQ5ColourName(obj, &DravikProp::FrameColor));
    // Each box is given by two opposite corners. The post is 0.021 wide, 0.007 deep and 0.221
    // high; the second box lies flat from height 0.214 to 0.221 and reaches 0.218 along the plan.
    return Q5BoxesBody3D(obj,
                         {{-kHalf, 0, 0, kHalf, 0.007, kTop, finish},
                          {-kHalf, 0, kTop - 0.007, kHalf, kLength, kTop, finish}},
                         quality);
}

}  // namespace

int32_t IsWireSupport(Snapper* obj) { return DravikQ5IsA(obj, kName); }

SnapperClass* SelectWireSupport(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

Graph* BuildWireSupportProfile(rgb colour)
{
    Graph* g = NewGraph();
    // The outer wires end at 0.2145 + 0.0035 = 0.218, which is kLength and so the edge of the
    // outline. The middle one stops at 0.189 + 0.0035 = 0.1925. Changing one of these heights
    // alone would part the drawing from the outline.
    Wire(g, -kHalf, -0.0035, 0.2145, colour);
    Wire(g, -0.0035, 0.0035, 0.189, colour);
    Wire(g, 0.0035, kHalf, 0.2145, colour);
    SetGraphFillColor(AddGRect(g, -kHalf, 0, 2 * kHalf, 0.007, &gd::None), colour);
    return g;
}

// The object is not read, which is why the class setup can pass null.
Graph* BuildWireSupportGraph(Snapper*, rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildWireSupportProfile(colour));
    return g;
}

Graph* BuildWireSupportOutline(Snapper*, rgb)
{
    Graph* g = NewGraph();
    AddGRect(g, -kHalf, 0, 2 * kHalf, kLength, &gd::None);
    return g;
}

// With a list, the reshape is opened before the snap is made and the same list comes back. With
// null, the new snap is itself the result.
Snap* BuildWireSupportSnaps(Snap* list)
{
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s =
        NewSnapXY(kPkg, klass, nullptr, 0, 0, 3 * kPi / 2, &DravikSnap::WireSupport, &zn::center);
    PutSnapShowSymbol(s, 1);
    return list ? list : s;
}

// A dragged support is measured by three corners of its bare footprint. A standing one, or a null
// object, gets two opposite corners of the grown box: (-0.0205, -0.01) and (0.0205, 0.228).
// Between a dragged and a standing support the margin of 0.01 therefore counts once, not twice.
Curve* GetWireSupportCollideCurve(Snapper* obj, Snapper*)
{
    Curve* c = NewCurve(2, 1);
    if (obj && IsAnimating(obj)) {
        AddCurvePoint(c, -kHalf, 0);
        AddCurvePoint(c, kHalf, 0);
        AddCurvePoint(c, kHalf, kLength);
    } else {
        AddCurvePoint(c, -kHalf - 0.01, -0.01);
        AddCurvePoint(c, kHalf + 0.01, kLength + 0.01);
    }
    return c;
}

int32_t GetWireSupportWheelType(Snapper* support)
{
    Snapper* on = support ? GetSnapNameConnect(support, &zn::center) : nullptr;
    return on ? static_cast<int32_t>(GetPropOrNil(on, &DravikProp::WheelType)) : 1;
}

int32_t WireSupportRetryDepth() { return gRetries; }

void InitWireSupportClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, "ZR", "LonelyRemoveClass");
    // Without the class there is nothing to fill, so the setup ends here.
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kSlotGetCollideCurve, &GetWireSupportCollideCurve);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdGetParts, &GetParts);
    SetStdSlot(klass, kStdBeginAnimation, &SupportBeginAnimation);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // This colour is for the class's default drawing only; Reshape draws an object in its own
    // FrameColor.
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, BuildWireSupportGraph(nullptr, colour),
                   BuildWireSupportOutline(nullptr, colour));
    PutClassSnaps(klass, BuildWireSupportSnaps(nullptr), 0.9, MakeCenterDrawAttach(nullptr));
}
