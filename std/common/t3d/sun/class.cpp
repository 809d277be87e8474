// The sun class.
#include "std/common/t3d/sun/class.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/select/single.h"
#include "kernel/t3d/light3d.h"
#include "std/common/background/bitmap.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/snap/class.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/sun/popup.h"
#include "std/common/text/quenbytext.h"

namespace {

// Draws the sun's plan symbol, turns its properties into one distant light and registers its
// snapper class over ObjCenterClass. InitSun sets the class defaults and slots; SunReshape later
// rebuilds an object's graphs, handle and attach from SunOn, SunScale and SunCustomRGB, while
// SunGetLight3D takes the rotation, SunAngle and SunBrightnessVal for the light. InitSunSnapClass
// has to run before InitSun, since SunSnaps looks the handle class up by name while the sun class
// is being built. Selecting and deselecting a sun keep the Sun dialog in step.
constexpr double kPi = 3.141592653589793;

namespace sp = StdCommonProp;
namespace sz = StdCommonZname;

// Fetches a slot of ObjCenterClass, so that an override can run the parent's work as well. Fn has
// to match the slot's signature; the callers test the result for null before the call.
template <class Fn> Fn CenterSlot(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "ObjCenterClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return static_cast<int32_t>(GetPropOrNil(obj, symbol));
}
const char* Str(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const char*>(GetPropOrNil(obj, symbol));
}

// A ray: two half turns of radius 0.05s from 0.2s out to 0.4s along the outward direction u.
void AddRay(Graph* graph, double u, double s)
{
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::None);
    GPathMoveToXY(path, 0.2 * s * std::cos(u), 0.2 * s * std::sin(u));
    // The first half turn sets out along u + pi/2 and turns by -pi, so it ends at 0.3s heading u -
    // pi/2. That is the same heading as the u + 3 pi/2 the second one starts with, so the wave has
    // no kink where they meet.
    for (double sweep : {-kPi, kPi}) {
        // The arc attributes are set without naming a path, so they are reset before each arc.
        ResetGPathAttr();
        PutGPathAttrStartDir(sweep < 0 ? u + kPi / 2 : u + 3 * kPi / 2);
        PutGPathAttrRadius(0.05 * s);
        PutGPathAttrSweep(sweep);
        AddGPathArc(path);
    }
    EndGPath(path, 0);
    SetGraphLineColorIndex(path, 1);
}

}  // namespace

Point3Value SunLightDirection(double rotation, double elevation)
{
    // The vector has length 1. With rotation 0 and elevation pi/4 it is about (0.707, 0, 0.707);
    // at pi/2 the horizontal part vanishes and the light falls straight down.
    return Point3Value {std::cos(rotation) * std::cos(elevation),
                        std::sin(rotation) * std::cos(elevation), std::sin(elevation)};
}

int32_t SunBrightnessValue(const char* item)
{
    static const struct {
        const char* name;
        int32_t value;
    } kItems[] = {{"Daylight", 150}, {"Dusk", 100}, {"Moonlight", 65}};
    // The compare is exact, case included; a null item matches no entry and gives 0.
    for (const auto& entry : kItems)
        if (item && std::strcmp(item, entry.name) == 0) return entry.value;
    return 0;
}

Graph* SunGraph(int32_t on, int32_t icon, double s, rgb colour)
{
    Graph* graph = NewGraph();
    Graph* disc = AddGCircle(graph, 0, 0, 0.2, &gd::None);
    SetGraphFillColor(disc, colour);
    Graph* pointer = AddGVector(graph, 0.2, 0, 0.6, 0, &gd::None);
    SetGraphLineWidth(pointer, 18);
    // icon counts only while on is set. A lit icon gets line type 0 on the arrow and fill index 0
    // in its head; a lit plan symbol keeps the pointer's line as made and fills the head with
    // index 1. An unlit sun has line type 2 on disc, pointer and head.
    if (on && icon) {
        SetGraphLineType(pointer, 0);
    } else if (!on) {
        SetGraphLineType(disc, 2);
        SetGraphLineType(pointer, 2);
    }
    for (int i = 0; i < 8; i++) AddRay(graph, i * kPi / 4, s);
    Graph* head = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(head, 0.6 * s, 0);
    GPathLineToXY(head, 0.5 * s, 0.05 * s);
    GPathLineToXY(head, 0.5 * s, -0.05 * s);
    EndGPath(head, 1);
    if (on && icon) {
        SetGraphLineType(head, 0);
        SetGraphFillColorIndex(head, 0);
    } else if (on) {
        SetGraphFillColorIndex(head, 1);
    } else {
        SetGraphLineType(head, 2);
        SetGraphFillColorIndex(head, 0);
    }
    return graph;
}

Graph* NewSmallDiscGraph()
{
    Graph* graph = NewGraph();
    AddGCircle(graph, 0, 0, 0.2, &gd::None);
    return graph;
}

Snap* SunSnaps(Snap* list)
{
    // Without a list the handle is built and returned for the class; with one, the reshape is
    // opened before the handle is described again, and the same list goes back. The handle stands
    // at x 0.6, where the arrow's tip lies at scale 1.
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(GetClass("StdCommon", "SunSnapClass"));
    Snap* snap = NewSnapXY("StdCommon", klass, nullptr, 0.6, 0, 0, &StdCommonSnap::SunDirection,
                           &sz::SunDirection);
    PutSnapShowSymbol(snap, 1);
    return list ? list : snap;
}

void SunReshape(Snapper* sun)
{
    // Both graphs are built anew from the current properties, with icon 0 for the plan symbol. The
    // bound box is invalidated last, once the shape it depends on has changed.
    PutObjGraphs(sun,
                 SunGraph(Int(sun, &sp::SunOn), 0, Real(sun, &sp::SunScale),
                          GetRgbProp(sun, &sp::SunCustomRGB)),
                 NewSmallDiscGraph());
    SunSnaps(sun->snap);
    MakeMultiSelectAttach(sun->attach);
    InvalidateBoundBox(sun);
}

void SunGetLight3D(Snapper* sun, int32_t)
{
    // An unlit sun adds no light; its symbol stays in the plan.
    if (!Int(sun, &sp::SunOn)) return;
    const Point3Value d = SunLightDirection(sun->rot, Real(sun, &sp::SunAngle));
    const LightShadow shadow = ShadowOfItem(Str(sun, &sp::SunShadowResolution));
    // The strength is the brightness value over 200: Daylight's 150 gives 0.75, Dusk's 100 gives
    // 0.5 and Moonlight's 65 gives 0.325.
    LtHandle light = NewDistantLight3D(d.x, d.y, d.z, Int(sun, &sp::SunBrightnessVal) / 200.0,
                                       GetRgbProp(sun, &sp::SunCustomRGB), shadow.resolution,
                                       shadow.shadows, shadow.sharp);
    if (light) AppendLight3D(light);
}

void RefreshSun(Snapper* sun)
{
    RefreshObj(sun, [&] { SunReshape(sun); });
}

void RedrawSun(Snapper* sun)
{
    // The erase comes before the reshape, while the old graphs still tell which area to clear.
    EraseSnapper(sun);
    SunReshape(sun);
    RedrawSnapper(sun, 0);
    FlushUpdates();
}

namespace {

void Selected(Snapper* sun, Snapper* other)
{
    if (auto parent = CenterSlot<void (*)(Snapper*, Snapper*)>(kStdSelectObjSelected))
        parent(sun, other);
    // The dialog is filled from this sun after the parent has done its part of the selection.
    RefreshSunDialog(sun);
}

void Deselected(Snapper* sun, Snapper* other)
{
    if (auto parent = CenterSlot<void (*)(Snapper*, Snapper*)>(kStdSelectObjDeselected))
        parent(sun, other);
    DisableSunDialog();
}

void Click2(Snapper* sun, PointValue)
{
    if (IsAnimating(sun)) return;
    OpenSunDialog();
}

// Copies the rotation into SunDirection. The light is computed from the rotation itself, so the
// property would go stale if it did not follow here.
void Rotated(Snapper* sun) { PutRealProp(sun, &sp::SunDirection, GetObjRot(sun)); }

Graph* ToolboxShape(Snapper* sun)
{
    Graph* shown = SunGraph(1, 1, 1.0, GetIndexColor(7));
    PutObjGraphs(sun, shown, NewSmallDiscGraph());
    InvalidateBoundBox(sun);
    // The sun has been given the shown graph, so the caller gets a copy of its own.
    return CopyGraph(shown);
}

int32_t AcceptEverywhere(Snapper*, Graph*, PointValue, double) { return 1; }

// Fills the slot with a function that does nothing, so the parent's room handling does not run for
// a sun.
void SetRoom(Snapper*, Snapper*) { }

intptr_t DrawingTypeChanged(Snapper* sun)
{
    // While printing or exporting to DWG only the parent's answer counts, and this function leaves
    // the sun's visibility alone. Otherwise the sun is shown or hidden with the 3D parts and
    // reshaped, and the parent is not called.
    if (IsPrinting() || IsDwgExporting()) {
        auto parent = CenterSlot<intptr_t (*)(Snapper*)>(kStdDrawingTypeChanged);
        return parent ? parent(sun) : 0;
    }
    PutZVisible(sun, Get3DPartsVisible() ? 1 : 0);
    ReshapeObj(sun);
    return 0;
}

intptr_t ToolboxSelectActive(Snapper* sun, char* why)
{
    auto parent = CenterSlot<intptr_t (*)(Snapper*, char*)>(kStdToolboxSelectActive);
    // The parent is asked first, so it receives why even when the 3D parts are hidden; both have
    // to agree before the entry is active.
    return parent && parent(sun, why) && Get3DPartsVisible() ? 1 : 0;
}

void AddMenuItems(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &SetupSelectedObj, nullptr));
}

}  // namespace

int32_t IsSun(const Snapper* obj)
{
    // Looked up each time, as IsSpotlight does.
    if (!obj) return 0;
    auto* sun = static_cast<SnapperClass*>(GetClass("StdCommon", "Sun"));
    return sun && IsInstanceOf(sun, obj) ? 1 : 0;
}

void InitSun()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCenterClass"));
    // The same colour goes into the class picture and into SunCustomRGB below, so the picture
    // agrees with the default.
    const rgb white = GetIndexColor(3);
    SnapperClass* klass = NewSnapperClass("StdCommon", "Sun", parent, SunGraph(1, 0, 1.0, white),
                                          NewSmallDiscGraph());
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, SunSnaps(nullptr), 0.9, MakeMultiSelectAttach(nullptr));
    // Defaults for suns that set no value of their own; NewSunAt, for one, writes just the
    // direction and the angle.
    PutRealProp(klass, &sp::SunDirection, 0.0);
    PutRealProp(klass, &sp::SunScale, 1.0);
    PutProp(klass, &sp::SunColor, 24);
    PutStrProp(klass, &sp::SunBrightness, "Daylight");
    // Has to agree with what SunBrightnessValue gives for "Daylight", because the light is made
    // from this number and not from the name.
    PutProp(klass, &sp::SunBrightnessVal, 150);
    PutStrProp(klass, &sp::SunColorStr, "White");
    PutStrProp(klass, &sp::SunShadowResolution, "Normal");
    PutProp(klass, &sp::SunCustomRGB, static_cast<intptr_t>(white));
    PutProp(klass, &sp::SunOn, 1);
    PutRealProp(klass, &sp::SunAngle, kPi / 4);
    for (property* flag : {&zp::DTNotOnPrinter, &zp::IgnoreObjStandOnZ, &zp::IgnoreByLevel})
        PutProp(klass, flag, 1);
    SetStdSlot(klass, kStdReshape, &SunReshape);
    SetStdSlot(klass, kStdSelectObjSelected, &Selected);
    SetStdSlot(klass, kStdSelectObjDeselected, &Deselected);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdRotated, &Rotated);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdGetLight3D, &SunGetLight3D);
    SetStdSlot(klass, kStdSelectionAreaAccept3D, &AcceptEverywhere);
    SetStdSlot(klass, kStdSetRoom, &SetRoom);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kStdGetContextMenu, &AddMenuItems);
}

void InitSunSnapClass()
{
    SnapClass* klass = NewSnapClass("StdCommon", "SunSnapClass", GetBasicSnapClass());
    // The handle scale is the one slot replaced here; the rest comes from the basic snap class.
    SetStdSnapSlot(klass, kSnapHandleScale, &CameraSnapSize);
}

SnapperClass* DefSunSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DefSelectFromOtherPkg(toolboxPkg, "StdCommon", "Sun", 11, a, b, GetSingleSelectClass());
}

Snapper* NewSunAt(PointValue p, double rotation, double sunAngle)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "Sun"));
    // Null when the sun class is not registered, so callers have to expect it.
    if (!klass) return nullptr;
    Snapper* sun = NewSnapper(klass, 2);
    AutoInsertAtPos(sun, p, 0);
    // The sun is out of the grid while its rotation, properties and shape change, and goes back at
    // the end with its final shape.
    FlushGridObj(sun);
    SetObjRot(sun, rotation);
    PutRealProp(sun, &sp::SunDirection, rotation);
    PutRealProp(sun, &sp::SunAngle, sunAngle);
    SunReshape(sun);
    PutInGrid(sun);
    return sun;
}
