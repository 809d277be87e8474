// People and head gear.
#include "std/common/people/people.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/standon.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

ZR_SOURCE_NAME("std/common/people/people");

namespace {

constexpr double kUpperLeg = 0.05995;
constexpr double kLowerLeg = 0.07833999999999999;
// From the legs' top to the top of the head, at full size.
constexpr double kBodyAndHead = 0.972;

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

Graph* HeadGearToolboxShape(Snapper* obj)
{
    Graph* shape = NewGraph();
    Graph* scaled = AddSubGraphScaled(shape, 0, 0, 0, 2, &gd::None);
    if (Graph* graph = GetObjGraph(obj)) AppendGraph(scaled, CopyGraph(graph));
    return shape;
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
    SetStdSlot(klass, kStdDrop, &PeopleDrop);
    SetStdSlot(klass, kStdShowMessage, &PeopleShowMessage);
    SetStdSlot(klass, kStdStandOn3Dz, &PeopleStandOn3Dz);
}

void InitHeadGearClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "StdCommonHeadGearClass", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdDrop, &HeadGearDrop);
    SetStdSlot(klass, kStdToolboxShape, &HeadGearToolboxShape);
}
