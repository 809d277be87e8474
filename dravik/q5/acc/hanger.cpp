// The series' coat hanger.
#include "dravik/q5/acc/hanger.h"

#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/hanger.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/garmentbar.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Hanger";
constexpr double kPi = 3.141592653589793;

Q5KeyCheck gKey {"dravik/q5/acc/hanger", 200, 0};

// The base class named here must stay the one InitHangerClass derives from, or overrides would
// pass calls on to the wrong class.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "Acc25DClass", slot);
}

Graph* Build(rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, DravikNewHangerGraph(1, colour));
    return g;
}

Snap* BuildSnaps(Snap* list)
{
    if (list) BeginSnapReshape(list);
    Q5RestingProjection rest;
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    // The only snap. Its type, GarmentBar, matches the bar's hanger line, and most functions below
    // ask what is connected to center to learn whether the hanger hangs and on which bar.
    Snap* center = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), 3 * kPi / 2,
                           &DravikSnap::GarmentBar, &zn::center);
    PutSnapZGroup(center, &zg::center);
    PutSnapShowSymbol(center, 1);
    return list ? list : center;
}

Attach* BuildAttaches(Attach* list)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    const PointValue o = DravikQ5Project(0, 0, 0);
    Attach* draw = AttachPointXY(nullptr, &zn::DrawCenter, o.x, o.y, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    // Sits at the same point as DrawCenter and takes pieces with a Hanger snap. StackLayer2 looks
    // here for the piece to layer next.
    Attach* down = AttachPointXY(draw, &zn::down, o.x, o.y, &DravikSnap::Hanger);
    AttachAngleXY(down, o.x, o.y, 3 * kPi / 2, nullptr);
    PutAttachZGroup(down, &zg::center);
    if (list) EndAttachReshape();
    return list ? list : draw;
}

void Reshape(Snapper* obj)
{
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    // The hanger has a fixed size, so only the frame colour changes its picture. Two separate
    // graphs are built, not one shared.
    PutObjGraphs(obj, Build(colour), Build(colour));
    BuildSnaps(GetObjSnaps(obj));
    BuildAttaches(GetObjAttaches(obj));
    InvalidateBoundBox(obj);
}

void Enter(Snapper* obj, PointValue p)
{
    // Set before the parent runs, so the base class's enter step already sees the frame's finish.
    DravikSetChromeFrame(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

Graph* ToolboxShape(Snapper* obj)
{
    // Comes before FrameColor is read below, so that the toolbox picture uses the colour it sets.
    DravikSetChromeFrame(obj);
    Graph* root = NewGraph();
    Graph* group = AddSubGraphScaled(root, 0, 0, 0, 2.5, &gd::None);
    AppendGraph(group, DravikNewHangerGraph(0, DravikQ5ColourRgb(obj, &DravikProp::FrameColor)));
    AppendGraph(group, NewProjectedLineGraph(0, 0, 0.335, 0.24, 0.383, 0.36));
    return root;
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    // q starts at the proposed point and is passed by address to the search for a free place among
    // the other hangers; the snap then uses q, not p. Without a placement, line is null and the
    // hanger is refused, so placement is known to be non-null at the final call.
    PointValue q = placement ? placement->point : p;
    if (!line || !IsAttachLine(line) ||
        !DravikQ5FreePlaceOnLine(obj, line, &IsHanger, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    // Rebuilt after the parent has handled the new connection. The section is then reached in two
    // steps, from the hanger to its bar and from the bar's left snap to the section, and told that
    // its state changed. If either link is missing, nobody is told.
    DravikQ5RebuildInPlace(obj);
    if (Snapper* bar = GetSnapNameConnect(obj, &zn::center))
        if (Snapper* section = GetSnapNameConnect(bar, &zn::left))
            CallObjSlot(section, kStdUpdateStateChange);
}

int32_t StackLayer2(Snapper* obj, int32_t n)
{
    // The hanger takes layer n, the parent goes on from n + 1, and the piece on down goes on from
    // the parent's result. The return value is the next free layer: with n = 5, no parent function
    // and nothing below, the hanger gets 5 and 6 is returned.
    PutObjLayer2(obj, n);
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    const int32_t m = parent ? parent(obj, n + 1) : n + 1;
    Snapper* d = GetAttachNameConnect(obj, &zn::down);
    auto fn = d ? ObjSlot<int32_t (*)(Snapper*, int32_t)>(d, kSlotUpdateStackLayer2) : nullptr;
    return fn ? fn(d, m) : m;
}

void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* bar = GetSnapNameConnect(obj, &zn::center);
    Snap* snap = FindSnap(obj, &zn::center);
    // The attach on the bar is handed to the bar's own function, which may answer differently for
    // its hanger line than for its other points.
    Attach* on = bar && snap ? FindMatchingAttach(obj, snap) : nullptr;
    // Without a bar nothing is written, so the caller's values stay as they were.
    if (!bar || !x || !y || !z) return;
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(bar, kStdGetRef3DPos))
        pos(bar, on, x, y, z);
    // Along a line, the hanger's place is its distance from the line's start, measured on the
    // drawing's x axis: a snap at 1.30 on a line starting at 1.05 adds 0.25.
    if (on && IsAttachLine(on))
        *x += GetSnapGlobalPos(obj, &zn::center).x - GetAttachLineGlobal(on).p1.x;
    *y += GetRealPropOrZero(bar, &DravikProp::AccY) - 0.007;
    *z -= GetRealPropOrZero(bar, &zcs::height) / 2 + 0.0035;
}

// A hanger that hangs on nothing any more goes: deleting its bar takes it.
void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // Runs first, so the test below sees the connections as the parent leaves them. A piece
    // leaving the down attach does not remove the hanger as long as center still holds its bar.
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // One being deleted (its snaps freed first) is left to its deletion.
    if (FindSnap(obj, &zn::center) && !GetSnapNameConnect(obj, &zn::center) && IsFullyAlive(obj))
        PutInDeadpool(obj, 1);
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    const char* colour = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    char key[200];
    // There is no size in the key, only the colour, joined without a space: Chrome gives "Q5
    // HangerChrome", and no colour gives "Q5 Hanger".
    DravikQ5AccKey(&gKey, key, "Q5 Hanger%s", colour ? colour : "");
    DravikQ5AccArticle(obj, owner, key, list);
}

// The hanger's five rods as thin bands of its 2.5D picture, in its plane along the depth, the
// hook's top on the bar's axis: on a wardrobe's bar in the wardrobe's frame, else from its 3D
// place on the bar.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    // A hanger on no bar has no place in 3D and yields no body.
    Snapper* bar = GetSnapNameConnect(obj, &zn::center);
    if (!bar) return 0;
    struct Rod {
        // y and z are where a rod starts, measured from the hook's point; b and c are its sizes
        // along depth and height.
        double y, z, b, c;
    };
    // The rods meet edge to edge: the hook spans 0 to 0.108, the cross rod 0.108 to 0.115, the two
    // side rods 0.115 to 0.227, and the last rod starts there. In depth they are centred on the
    // hook, from -0.2025 to 0.2025. Changing one size means moving its neighbours.
    const Rod rods[] = {{-0.2025, 0.227, 0.405, 0.007},
                        {-0.2025, 0.115, 0.007, 0.112},
                        {0.1955, 0.115, 0.007, 0.112},
                        {-0.2025, 0.108, 0.405, 0.007},
                        {-0.0035, 0, 0.007, 0.108}};
    // These stay 0 unless a wardrobe is found, because DravikQ5RefOrigin then supplies the whole
    // position.
    double x = 0, y = 0, z = 0;
    Snapper* wardrobe =
        IsWardrobeGarmentBar(bar) ? GetSnapNameConnect(bar, &DravikZname::WardrobeBar) : nullptr;
    if (wardrobe) {
        // The hook's place in the wardrobe's model: its drawing less the depth's share.
        const double b = GetRealPropOrZero(bar, &DravikProp::AccY);
        // The drawing is flat, so a point's sheet position mixes in its depth. Taking the
        // projection of depth b alone off the hook's local position leaves its x and its height.
        const PointValue at = InverseTransformObjPos(wardrobe, GetSnapGlobalPos(obj, &zn::center));
        PointValue depth {};
        {
            // The inner block ends the resting projection before the body is built further down.
            Q5RestingProjection rest;
            depth = DravikQ5Project(0, b, 0);
        }
        x = 0.021 + at.x - depth.x;
        y = b;
        z = at.y - depth.y;
    }
    std::vector<Q5Block3D> blocks;
    // Every rod is 0.007 thick across the bar's length and centred on x, so at x = 0 it fills
    // -0.0035 to 0.0035.
    for (const Rod& r : rods)
        blocks.push_back(DravikQ5AxisBlock(x - 0.0035, y + r.y, z + r.z, 0.007, r.b, r.c));
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    const std::vector<Q5Part3D> parts {{blocks, finish ? finish : "Chrome"}};
    // The blocks already hold wardrobe coordinates here, so they are placed with the wardrobe. In
    // the other case they are relative to the hook and need the origin and rotation below.
    if (wardrobe) return DravikQ5PlacedCabinetBody3D(wardrobe, parts, quality);
    double rot = 0;
    const Point3Value origin = DravikQ5RefOrigin(obj, &rot);
    return DravikQ5Body3D(parts, origin, rot, quality);
}

// On a bar it is deleted alone; its bar and section stay.
int32_t GroupDeleteOk(Snapper* obj)
{
    // Answers without asking the parent, whose answer counts only for a loose hanger. A missing
    // parent function also means yes.
    if (GetSnapNameConnect(obj, &zn::center)) return 1;
    auto parent = Parent<int32_t (*)(Snapper*)>(kBasicGroupDeleteOk);
    return parent ? parent(obj) : 1;
}

void EditDelete(Snapper* obj)
{
    // A hung hanger goes through the helper for hung pieces; the base class's delete is reached
    // only when center is free. Cut makes the same choice, so keep the two in step.
    if (GetSnapNameConnect(obj, &zn::center)) {
        DravikQ5DeleteHungPiece(obj);
    } else if (auto parent = Parent<void (*)(Snapper*)>(kBasicEditDelete)) {
        parent(obj);
    }
}

void Cut(Snapper* obj)
{
    if (GetSnapNameConnect(obj, &zn::center)) {
        DravikQ5CutHungPiece(obj);
    } else if (auto parent = Parent<void (*)(Snapper*)>(kBasicCut)) {
        parent(obj);
    }
}

}  // namespace

int32_t IsHanger(Snapper* obj) { return DravikQ5IsA(obj, kName); }

SnapperClass* SelectHanger(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitHangerClass()
{
    // The slots set below replace inherited ones, and several of them call the base version
    // through Parent. Without a class nothing is registered.
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikMain", "Acc25DClass", true);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kBasicGroupDeleteOk, &GroupDeleteOk);
    SetStdSlot(klass, kBasicEditDelete, &EditDelete);
    SetStdSlot(klass, kBasicCut, &Cut);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // Both equal 0.007, the thickness of the rods in Get3D.
    PutRealProp(klass, &zcs::UpThick, 2 * 0.0035);
    PutRealProp(klass, &zcs::DownThick, 2 * 0.0035);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutRealProp(klass, &DravikProp::AccY, 0.14);
    const rgb pick = GetIndexColor(30);
    PutClassGraphs(klass, Build(pick), Build(pick));
    // Null lists make the builders create new snaps and attaches for the class; Reshape later
    // passes in the object's own.
    PutClassSnaps(klass, BuildSnaps(nullptr), 2.0, BuildAttaches(nullptr));
}
