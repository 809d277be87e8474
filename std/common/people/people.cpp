// People and head gear, with the look they are given here: a person seen from above and as a
// body of limbs in its pose, and a hat.
#include "std/common/people/people.h"

#include <cmath>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

ZR_SOURCE_NAME("std/common/people/people");

namespace {

constexpr double kUpperLeg = 0.05995;
constexpr double kLowerLeg = 0.07833999999999999;
// From the legs' top to the top of the head, at full size.
constexpr double kBodyAndHead = 0.972;
// The body's measures at full size: the trunk up to the shoulders, the head on it, the arms.
constexpr double kTrunk = 0.6;
constexpr double kHeadRadius = 0.11;
constexpr double kHipHalf = 0.1, kShoulderHalf = 0.21;
constexpr double kUpperArm = 0.3, kLowerArm = 0.28;
constexpr double kFootLength = 0.25, kFootWidth = 0.1, kFootHeight = 0.07;
// The hat: its brim and crown.
constexpr double kBrimRadius = 0.17, kCrownRadius = 0.1, kCrownHeight = 0.1;
constexpr const char* kHatBrim = "DarkBrown";
constexpr const char* kHatCrown = "LwSaddleBrown";

double Degrees(uint32_t byte) { return byte <= 128 ? double(byte) : double(byte) - 256; }

template <class Fn> Fn Parent(const char* className, int32_t slot)
{
    return ClassSlot<Fn>("ZR", className, slot);
}

double Z(Snapper* obj) { return HasProp(obj, &zp::z) ? GetRealProp(obj, &zp::z) : 0.0; }

// A person stands on what lies under the drop point (a locked height stays).
void PeopleDrop(Snapper* obj, PointValue p)
{
    if (auto drop = Parent<void (*)(Snapper*, PointValue)>("ObjCursorClass", kStdDrop))
        drop(obj, p);
    SetStandOnZAt(obj, p);
}

void PeopleShowMessage(Snapper* obj)
{
    char key[100];
    mSafeSPrintf(key, "%sInfo", static_cast<const ClassRecordHead*>(obj->klass)->name);
    PutStatusText(GetRs("StdCommon", key));
}

// What is put on a person stands on the top of the head; a higher level has a smaller z.
double PeopleStandOn3Dz(Snapper* obj, PointValue)
{
    return Z(obj) - (GetPeopleLegHeight(obj) + kBodyAndHead);
}

void HeadGearDrop(Snapper* obj, PointValue p)
{
    if (auto drop = Parent<void (*)(Snapper*, PointValue)>("LonelyRemoveClass", kStdDrop))
        drop(obj, p);
    StandOnObjUnder(obj, GetObjPos(obj));
}

// A copy of the object's graph at scale 2, as the kitchen accessories show theirs.
Graph* ScaledGraphShape(Snapper* obj)
{
    Graph* shape = NewGraph();
    Graph* scaled = AddSubGraphScaled(shape, 0, 0, 0, 2, &gd::None);
    if (Graph* graph = GetObjGraph(obj)) AppendGraph(scaled, CopyGraph(graph));
    return shape;
}

// ---- The person's pose ----

// A point of the body in its own frame: x to its left hand side, y forward, h above its feet.
struct BodyPoint {
    double x, y, h;
};

// The direction of a limb from its joint: hanging down, turned forward by the first angle and
// outward (to the side the limb is on) by the second, as the standing height counts them.
BodyPoint LimbDirection(double forward, double outward, double side)
{
    return {side * std::sin(outward), std::sin(forward) * std::cos(outward),
            -std::cos(forward) * std::cos(outward)};
}

BodyPoint Along(BodyPoint from, BodyPoint direction, double length)
{
    return {from.x + direction.x * length, from.y + direction.y * length,
            from.h + direction.h * length};
}

// The joints of one side (1 the left, -1 the right): hip, knee, ankle, shoulder, elbow, hand.
struct Side {
    BodyPoint hip, knee, ankle, shoulder, elbow, hand;
};

struct Pose {
    Side sides[2];
    double legs;  // the hips' height
};

// The angles of a pack for the left side (a, c) or the right one (b, d).
void SideAngles(int32_t pack, int left, double* forward, double* outward)
{
    double a, b, c, d;
    UnpackAngles(pack, &a, &b, &c, &d);
    *forward = left ? a : b;
    *outward = left ? c : d;
}

Pose PoseOf(const PropertyHolder* person)
{
    Pose pose {};
    auto pack = [&](EnumSym symbol) { return static_cast<int32_t>(GetProp(person, symbol)); };
    pose.legs =
        PeopleLegHeightOf(pack(&StdCommonProp::UpLegAngPack), pack(&StdCommonProp::LowLegAngPack));
    for (int i = 0; i < 2; ++i) {
        const int left = i == 0;
        const double side = left ? 1 : -1;
        Side& s = pose.sides[i];
        double f1, o1, f2, o2;
        s.hip = {side * kHipHalf, 0, pose.legs};
        SideAngles(pack(&StdCommonProp::UpLegAngPack), left, &f1, &o1);
        SideAngles(pack(&StdCommonProp::LowLegAngPack), left, &f2, &o2);
        s.knee = Along(s.hip, LimbDirection(f1, o1, side), 6 * kUpperLeg);
        s.ankle = Along(s.knee, LimbDirection(f1 + f2, o1 + o2, side), 6 * kLowerLeg);
        s.shoulder = {side * kShoulderHalf, 0, pose.legs + kTrunk - 0.03};
        SideAngles(pack(&StdCommonProp::UpArmAngPack), left, &f1, &o1);
        SideAngles(pack(&StdCommonProp::LowArmAngPack), left, &f2, &o2);
        // The packs turn an arm from its rest along the body; the first angle swings it.
        s.elbow = Along(s.shoulder, LimbDirection(f1 / 3, o1 / 3, side), kUpperArm);
        s.hand = Along(s.elbow, LimbDirection((f1 + f2) / 3, (o1 + o2) / 3, side), kLowerArm);
    }
    return pose;
}

const char* ColourName(const PropertyHolder* person, EnumSym symbol, const char* fallback)
{
    const auto* name = reinterpret_cast<const char*>(GetPropOrNil(person, symbol));
    return name && *name ? name : fallback;
}

rgb StateColour(const PropertyHolder* person, EnumSym symbol, const char* fallback)
{
    return GetSurfaceStateColor(ColourName(person, symbol, fallback));
}

// ---- The person from above ----

// A limb from above: an ellipse along it, as wide as the limb.
void AddLimb(Graph* graph, BodyPoint from, BodyPoint to, double width, rgb colour)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double half = std::sqrt(dx * dx + dy * dy) / 2 + width / 2;
    Graph* e = AddGEllipse(graph, (from.x + to.x) / 2, (from.y + to.y) / 2, half, width / 2,
                           std::atan2(dy, dx), &gd::None);
    SetGraphFillColor(e, colour);
}

// Seen from above, facing +y: the feet, the arms, the shoulders and the head over them.
Graph* PeopleGraph(const PropertyHolder* person)
{
    const Pose pose = PoseOf(person);
    const rgb skin = StateColour(person, &StdCommonProp::PeopleSkinColor, "LwSandyBrown");
    const rgb arms = StateColour(person, &StdCommonProp::PeopleArmColor, "PastelBlue");
    const rgb legs = StateColour(person, &StdCommonProp::PeopleLegColor, "MatteBlue");
    const rgb feet = StateColour(person, &StdCommonProp::PeopleFootColor, "LwBrown");
    Graph* graph = NewGraph();
    for (const Side& s : pose.sides) {
        AddLimb(graph, s.knee, s.ankle, 0.1, legs);
        BodyPoint toe = s.ankle;
        toe.y += kFootLength * 0.7;
        AddLimb(graph, s.ankle, toe, kFootWidth, feet);
    }
    for (const Side& s : pose.sides) {
        AddLimb(graph, s.shoulder, s.elbow, 0.1, arms);
        AddLimb(graph, s.elbow, s.hand, 0.09, arms);
        SetGraphFillColor(AddGCircle(graph, s.hand.x, s.hand.y, 0.045, &gd::None), skin);
    }
    SetGraphFillColor(AddGEllipse(graph, 0, 0, kShoulderHalf + 0.03, 0.12, 0, &gd::None), arms);
    SetGraphFillColor(AddGCircle(graph, 0, 0.01, kHeadRadius, &gd::None), skin);
    return graph;
}

// What picks the person: the shoulders' outline.
Graph* PeoplePickGraph()
{
    Graph* graph = NewGraph();
    AddGEllipse(graph, 0, 0, kShoulderHalf + 0.03, 0.15, 0, &gd::None);
    return graph;
}

Snap* CenterSnap(Snap* previous)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, 0, 3 * std::acos(-1.0) / 2,
                           &zt::NilSnap, &zn::center);
    return previous ? previous : snap;
}

// The head, where a hat goes: the person's one attach, taking the hat at any turn and carrying
// it along when the person moves.
Attach* HeadAttach()
{
    Attach* head =
        AttachPointXY(nullptr, &StdCommonZname::HeadGear1, 0, 0.01, &StdCommonSnap::HeadGear);
    PutAttachZGroup(head, &StdCommonZgroup::HeadGear1);
    PutAttachCarry(head);
    return head;
}

// A hat's snap, which finds a head: it sits nowhere else, as a part that is kept only while it
// is joined to something.
Snap* HatSnap(Snap* previous)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, 0, 0,
                           &StdCommonSnap::HeadGear, &StdCommonZname::HeadGear1);
    if (snap) PutSnapZGroup(snap, &StdCommonZgroup::HeadGear1);
    return previous ? previous : snap;
}

void ReshapePeople(Snapper* obj)
{
    PutObjGraphs(obj, PeopleGraph(obj), PeoplePickGraph());
    CenterSnap(obj->snap);
    InvalidateBoundBox(obj);
}

// ---- The person's body ----

// Body points placed in the drawing: turned with the object, at its place and height (a higher
// point has a smaller z).
struct Placement {
    double x, y, z, c, s;
    void At(BodyPoint p, double* out) const
    {
        out[0] = x + c * p.x - s * p.y;
        out[1] = y + s * p.x + c * p.y;
        out[2] = z - p.h;
    }
};

Placement PlacementOf(Snapper* obj)
{
    return {obj->p.x, obj->p.y, Z(obj), std::cos(obj->rot), std::sin(obj->rot)};
}

// The colours are the kernel's named materials, kept under the root package.
Obj3D Coloured(Obj3D primitive, const char* state)
{
    if (primitive) PutPrimState3D(primitive, "", state, 0);
    return primitive;
}

Obj3D Limb3D(const Placement& at, BodyPoint from, BodyPoint to, double radius, const char* state)
{
    double a[3], b[3];
    at.At(from, a);
    at.At(to, b);
    return Coloured(ClosedCyl3D(a[0], a[1], a[2], b[0], b[1], b[2], radius), state);
}

Obj3D Ball3D(const Placement& at, BodyPoint centre, double radius, const char* state)
{
    double c[3];
    at.At(centre, c);
    return Coloured(Sphere3D(c[0], c[1], c[2], radius), state);
}

intptr_t GetPeople3D(Snapper* obj, int32_t)
{
    const Pose pose = PoseOf(obj);
    const Placement at = PlacementOf(obj);
    const char* skin = ColourName(obj, &StdCommonProp::PeopleSkinColor, "LwSandyBrown");
    const char* arms = ColourName(obj, &StdCommonProp::PeopleArmColor, "PastelBlue");
    const char* legs = ColourName(obj, &StdCommonProp::PeopleLegColor, "MatteBlue");
    const char* feet = ColourName(obj, &StdCommonProp::PeopleFootColor, "LwBrown");
    std::vector<Obj3D> parts;
    for (const Side& s : pose.sides) {
        parts.push_back(Limb3D(at, s.hip, s.knee, 0.065, legs));
        parts.push_back(Limb3D(at, s.knee, s.ankle, 0.05, legs));
        BodyPoint heel = s.ankle, toe = s.ankle;
        heel.h = toe.h = kFootHeight / 2;
        heel.y -= 0.05;
        toe.y += kFootLength - 0.05;
        parts.push_back(Limb3D(at, heel, toe, kFootHeight / 2, feet));
        parts.push_back(Limb3D(at, s.shoulder, s.elbow, 0.05, arms));
        parts.push_back(Limb3D(at, s.elbow, s.hand, 0.042, arms));
        parts.push_back(Ball3D(at, s.hand, 0.05, skin));
    }
    parts.push_back(Limb3D(at, {0, 0, pose.legs - 0.05}, {0, 0, pose.legs + kTrunk}, 0.18, arms));
    const double head = pose.legs + kBodyAndHead - kHeadRadius;
    parts.push_back(Limb3D(at, {0, 0, pose.legs + kTrunk}, {0, 0, head}, 0.05, skin));
    parts.push_back(Ball3D(at, {0, 0, head}, kHeadRadius, skin));
    std::vector<Obj3D> made;
    for (Obj3D part : parts)
        if (part) made.push_back(part);
    if (made.empty()) return 0;
    return static_cast<intptr_t>(NewPrimList3D(static_cast<int32_t>(made.size()), made.data()));
}

// ---- The hat ----

// From above: the brim and the crown on it.
Graph* HeadGearGraph()
{
    Graph* graph = NewGraph();
    SetGraphFillColor(AddGCircle(graph, 0, 0, kBrimRadius, &gd::None),
                      GetSurfaceStateColor(kHatBrim));
    SetGraphFillColor(AddGCircle(graph, 0, 0, kCrownRadius, &gd::None),
                      GetSurfaceStateColor(kHatCrown));
    return graph;
}

Graph* HeadGearPickGraph()
{
    Graph* graph = NewGraph();
    AddGCircle(graph, 0, 0, kBrimRadius, &gd::None);
    return graph;
}

void ReshapeHeadGear(Snapper* obj)
{
    PutObjGraphs(obj, HeadGearGraph(), HeadGearPickGraph());
    HatSnap(obj->snap);
    InvalidateBoundBox(obj);
}

intptr_t GetHeadGear3D(Snapper* obj, int32_t)
{
    const Placement at = PlacementOf(obj);
    Obj3D parts[] = {Limb3D(at, {0, 0, 0}, {0, 0, 0.01}, kBrimRadius, kHatBrim),
                     Limb3D(at, {0, 0, 0.01}, {0, 0, kCrownHeight}, kCrownRadius, kHatCrown)};
    if (!parts[0] || !parts[1]) return 0;
    return static_cast<intptr_t>(NewPrimList3D(2, parts));
}

}  // namespace

int32_t PackAngles(double a, double b, double c, double d)
{
    auto byte = [](double angle) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::floor(angle))) & 0xffu;
    };
    return static_cast<int32_t>(byte(a) << 24 | byte(b) << 16 | byte(c) << 8 | byte(d));
}

void UnpackAngles(int32_t pack, double* a, double* b, double* c, double* d)
{
    const auto bits = static_cast<uint32_t>(pack);
    const double toRadians = std::acos(-1.0) / 180;
    *a = Degrees(bits >> 24 & 0xffu) * toRadians;
    *b = Degrees(bits >> 16 & 0xffu) * toRadians;
    *c = Degrees(bits >> 8 & 0xffu) * toRadians;
    *d = Degrees(bits & 0xffu) * toRadians;
}

double PeopleLegHeightOf(int32_t upLegPack, int32_t lowLegPack)
{
    double u1, u2, u3, u4, l1, l2, l3, l4;
    UnpackAngles(upLegPack, &u1, &u2, &u3, &u4);
    UnpackAngles(lowLegPack, &l1, &l2, &l3, &l4);
    const double h1 =
        std::cos(u1) * std::cos(u3) * kUpperLeg + std::cos(u1 + l1) * std::cos(u3 + l3) * kLowerLeg;
    const double h2 =
        std::cos(u2) * std::cos(u4) * kUpperLeg + std::cos(u2 + l2) * std::cos(u4 + l4) * kLowerLeg;
    return 6 * (h2 > h1 ? h2 : h1);
}

double GetPeopleLegHeight(Snapper* person)
{
    return PeopleLegHeightOf(static_cast<int32_t>(GetProp(person, &StdCommonProp::UpLegAngPack)),
                             static_cast<int32_t>(GetProp(person, &StdCommonProp::LowLegAngPack)));
}

void InitCommonPeopleClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass = NewSnapperClass("StdCommon", "CommonPeople", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutStrProp(klass, &StdCommonProp::PeopleSkinColor, "LwSandyBrown");
    PutStrProp(klass, &StdCommonProp::PeopleArmColor, "PastelBlue");
    PutStrProp(klass, &StdCommonProp::PeopleLegColor, "MatteBlue");
    PutStrProp(klass, &StdCommonProp::PeopleFootColor, "LwBrown");
    PutProp(klass, &StdCommonProp::FootAngPack, PackAngles(0, 0, 10, 10));
    PutProp(klass, &StdCommonProp::LowLegAngPack, PackAngles(-10, 10, -20, -20));
    PutProp(klass, &StdCommonProp::UpLegAngPack, PackAngles(10, -10, 10, 10));
    PutProp(klass, &StdCommonProp::LowArmAngPack, PackAngles(45, -45, -30, 30));
    PutProp(klass, &StdCommonProp::UpArmAngPack, PackAngles(65, -65, 30, 30));
    PutClassGraphs(klass, PeopleGraph(klass), PeoplePickGraph());
    PutClassSnaps(klass, CenterSnap(nullptr), 0.9, HeadAttach());
    SetStdSlot(klass, kStdDrop, &PeopleDrop);
    SetStdSlot(klass, kStdShowMessage, &PeopleShowMessage);
    SetStdSlot(klass, kStdStandOn3Dz, &PeopleStandOn3Dz);
    SetStdSlot(klass, kStdReshape, &ReshapePeople);
    SetStdSlot(klass, kStdToolboxShape, &ScaledGraphShape);
    SetStdSlot(klass, kSlotGet3D, &GetPeople3D);
}

void InitHeadGearClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "StdCommonHeadGearClass", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutClassGraphs(klass, HeadGearGraph(), HeadGearPickGraph());
    PutClassSnaps(klass, HatSnap(nullptr), 0.9, nullptr);
    SetStdSlot(klass, kStdDrop, &HeadGearDrop);
    SetStdSlot(klass, kStdToolboxShape, &ScaledGraphShape);
    SetStdSlot(klass, kStdReshape, &ReshapeHeadGear);
    SetStdSlot(klass, kSlotGet3D, &GetHeadGear3D);
}
