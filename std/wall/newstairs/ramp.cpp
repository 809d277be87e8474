// Ramps: sloped flights without steps, in concrete or steel, joined like flights of steps but
// each end 0.18 above the landing's level, so that the ramp meets the landing's top.
#include <cmath>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/select/select.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/wall/newstairs/kit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/sizedisplay.h"
#include "std/wall/wallsyms.h"

ZR_SOURCE_NAME("std/wall/newstairs/ramp");

using namespace stairs;

namespace {

void PutRampSurface(SurfaceTable* table, bool concrete)
{
    if (concrete)
        PutFamilySurface(table, "RampC", "SrfRampConcrete", kSurfaceRgb, 1, 13, "LightGrey",
                         "LightGrey", false);
    else
        PutFamilySurface(table, "RampS", "SrfRampSteel", kSurfaceTexture, 1, 2, "Grey", nullptr,
                         true);
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    Graph* g = NewGraph();
    AppendGraph(g, RampPlanGraph(obj));
    Graph* footprint = NewGraph();
    AddGRect(footprint, 0, 0, w, d, &gd::None);
    PutObjGraphs(obj, g, footprint);
    NewStairsSnaps(obj->snap, w, d);
    NewStairsAttaches(obj->attach, w, d);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* g = RampPlanGraph(obj);
    PutGraphScale(g, ZrScreenWidth() > 800 ? 0.7 : 1.4);
    return g;
}

void Enter(Snapper* obj, PointValue p)
{
    PutRampMaterialSurfaces(obj);
    ReshapeObj(obj);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

int32_t BeginDisplay(Snapper* obj)
{
    if (!BeginSizeDisplay(obj, "Width", "Length")) return 0;
    NewDisplayLine(obj);
    NewDisplayTextField(obj, "Gradient", GetRs(kPkg, "Gradient"), 1);
    NewDisplayValueField(obj, "GradientValue", 0);
    NewDisplayTextField(obj, "Degree", GetRs(kPkg, "Degrees"), 1);
    return 1;
}

void ShowMessage(Snapper* obj)
{
    if (ShowSizeDisplay(obj, [](Snapper* ramp) {
            SetDisplayFieldInt(ramp, "GradientValue", RampGradient(ramp));
        }))
        RampInfoText(obj);
}

double StandOn3Dz(Snapper* obj, PointValue local)
{
    return StairsStandOnZ(Real(obj, &zp::z), Real(obj, &zcs::depth), Real(obj, &zcs::height), 0,
                          local.y);
}

}  // namespace

int32_t IsRamp(const Snapper* obj)
{
    auto* k = GetClass(kPkg, "Ramp");
    return obj && obj->klass && k && IsInstanceOf(k, obj) ? 1 : 0;
}

int32_t RampGradient(const Snapper* ramp)
{
    return RampGradientDegrees(Real(ramp, &zcs::height), Real(ramp, &zcs::depth));
}

void PutRampMaterialSurfaces(Snapper* ramp)
{
    const intptr_t material = GetPropOrNil(ramp, &StdWallProp::Material);
    if (material != 1 && material != 2) return;
    const bool concrete = material == 2;
    RemoveSurface(ramp, concrete ? "RampS" : "RampC");
    PutRampSurface(GetOwnSurfaces(ramp), concrete);
}

Graph* RampPlanGraph(const PropertyHolder* ramp)
{
    const double w = Real(ramp, &zcs::width), d = Real(ramp, &zcs::depth);
    Graph* g = NewGraph();
    Graph* rect = AddGRect(g, 0, 0, w, d, &gd::None);
    const bool steel = GetPropOrNil(ramp, &StdWallProp::Material) == 1;
    SetGraphFillColor(rect, GetSurfaceRGB(ramp, steel ? "RampS" : "RampC"));
    Graph* axis = AddGVector(g, w / 2, 0, w / 2, d, &gd::None);
    SetGraphLineColorIndex(axis, 22);
    SetGraphLineWidth(axis, 18);
    Graph* arrow = AddGPath(g, 0, 0, 1, &gd::None);
    GPathMoveToXY(arrow, w / 2, 0);
    GPathLineToXY(arrow, w / 2 - 0.05, 0.1);
    GPathLineToXY(arrow, w / 2 + 0.05, 0.1);
    EndGPath(arrow, 0);
    SetGraphLineColorIndex(arrow, 22);
    SetGraphFillColorIndex(arrow, 22);
    return g;
}

void RampInfoText(Snapper* ramp)
{
    char w[50], d[50], h[50], e[50], text[1000];
    FormatDist(w, sizeof w, Real(ramp, &zcs::width));
    FormatDist(d, sizeof d, Real(ramp, &zcs::depth));
    FormatDist(h, sizeof h, Real(ramp, &zcs::height));
    FormatDist(e, sizeof e, -Real(ramp, &zp::z));
    mSafeSPrintf(text, "%s %s  %s %s \n%s %s  %s %d %s\n%s %s", GetRs(kPkg, "Width"), w,
                 GetRs(kPkg, "Length"), d, GetRs(kPkg, "Height"), h, GetRs(kPkg, "Gradient"),
                 int(RampGradient(ramp)), GetRs(kPkg, "Degrees"), GetRs(kPkg, "Elevation"), e);
    PutStatusText(text);
}

void DefineRampClass()
{
    auto* parent = static_cast<SnapperClass*>(LookupClass(kPkg, "BasicStairs"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Ramp", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetFlightSlots(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetFlightDefaults(klass, 0.5);
    PutProp(klass, &StdWallProp::Material, 2);
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutRampSurface(table, true);
    PutRampSurface(table, false);
    LoadClassSurfaces(klass);
    Graph* g = NewGraph();
    AppendGraph(g, RampPlanGraph(klass));
    Graph* footprint = NewGraph();
    AddGRect(footprint, 0, 0, 1.2, 2.0, &gd::None);
    PutClassGraphs(klass, g, footprint);
    PutClassSnaps(klass, NewStairsSnaps(nullptr, 1.2, 2.0), 1.5,
                  NewStairsAttaches(nullptr, 1.2, 2.0));
}
