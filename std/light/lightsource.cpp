// The plain light.
#include "std/light/lightsource.h"

#include <cmath>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/select/single.h"
#include "kernel/t3d/light3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/spot/class.h"
#include "std/light/lampkit.h"

// Draws, snaps and lights a lamp that has no body: the plan symbol is rebuilt from the colour
// property, and the 3D scene gets one point light from the height and brightness properties.
// InitLightSourceClass sets up the class graphs, snaps and defaults and then fills the slots
// through which the kernel calls the functions above it. Reshape is the common path for a changed
// light, and DrawingTypeChanged comes back to it after switching visibility. Get3DPartsVisible
// governs both whether placed lights are shown and whether the toolbox offers the class.
ZR_SOURCE_NAME("std/light/lightsource");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kR = 0.1;

namespace sp = StdCommonProp;

template <class Fn> Fn CenterSlot(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "ObjCenterClass", slot);
}

// Rays start 0.01 outside the disc, at 0.11, and end at 0.15. The step sets their number: 40
// degrees gives nine, at 0, 40 and so on to 320.
void AddRays(Graph* graph, int stepDegrees, bool gapAbove)
{
    for (int a = 0; a < 360; a += stepDegrees) {
        // With the toolbox's step of 30 this drops 60, 90 and 120, so nine of twelve rays remain
        // and the column of ellipses has room.
        if (gapAbove && a >= 60 && a <= 120) continue;
        const double u = a * kPi / 180;
        Graph* ray = AddGVector(graph, (kR + 0.01) * std::cos(u), (kR + 0.01) * std::sin(u),
                                (kR + 0.05) * std::cos(u), (kR + 0.05) * std::sin(u), &gd::None);
        SetGraphLineType(ray, 4);
        SetGraphLineWidth(ray, 18);
    }
}

Graph* SecondGraph()
{
    Graph* graph = NewGraph();
    AddGCircle(graph, 0, 0, kR, &gd::None);
    return graph;
}

Snap* LightSourceSnaps(Snap* list)
{
    // One function serves both uses: given a list it opens a reshape pass and returns that same
    // list, given null it returns the new snap for the class.
    if (list) BeginSnapReshape(list);
    Snap* snap =
        NewSnapXY("StdCommonLight", GetBasicSnapClass(), nullptr, kR, 0, 0, nullptr, &zn::center);
    return list ? list : snap;
}

void Reshape(Snapper* light)
{
    // The parent goes first, and the bounding box is invalidated last, once graphs, snaps and
    // attach are in their new state.
    if (auto parent = CenterSlot<void (*)(Snapper*)>(kStdReshape)) parent(light);
    PutObjGraphs(light, MakeLightSourceGraph(LampStr(light, &sp::LightColorStr)), SecondGraph());
    LightSourceSnaps(light->snap);
    MakeCenterDrawAttach(light);
    InvalidateBoundBox(light);
}

void ShowMessage(Snapper*) { PutLampStatus(GetRs("StdCommonLight", "LightSourceInfo")); }

Graph* ToolboxShape(Snapper*) { return PutGraphScale(MakeLightSourceToolboxPicture(), 2); }

intptr_t DrawingTypeChanged(Snapper* light)
{
    // On paper and in DWG output the cursor class decides, not the centre class this light derives
    // from, and the symbol is left as it is.
    if (IsPrinting() || IsDwgExporting()) {
        auto parent =
            ClassSlot<intptr_t (*)(Snapper*)>("ZR", "ObjCursorClass", kStdDrawingTypeChanged);
        return parent ? parent(light) : 0;
    }
    PutZVisible(light, Get3DPartsVisible() ? 1 : 0);
    Reshape(light);
    return 0;
}

intptr_t ToolboxSelectActive(Snapper* light, char* why)
{
    auto parent = CenterSlot<intptr_t (*)(Snapper*, char*)>(kStdToolboxSelectActive);
    // The parent is asked first and may write its reason to why; when it agrees but the 3D parts
    // are hidden, the answer is still 0.
    return parent && parent(light, why) && Get3DPartsVisible() ? 1 : 0;
}

}  // namespace

int32_t LightColorIndex(const char* name)
{
    static const struct {
        const char* name;
        int32_t index;
    } kColours[] = {{"White", 3}, {"Red", 4}, {"Green", 5}, {"Blue", 6}, {"Yellow", 7}};
    for (const auto& c : kColours)
        if (name && std::strcmp(name, c.name) == 0) return c.index;
    return 3;
}

Graph* MakeLightSourceGraph(const char* colourName)
{
    Graph* graph = NewGraph();
    SetGraphFillColorIndex(AddGCircle(graph, 0, 0, kR, &gd::None), LightColorIndex(colourName));
    AddRays(graph, 40, false);
    return graph;
}

Graph* MakeLightSourceToolboxPicture()
{
    Graph* graph = NewGraph();
    SetGraphFillColorIndex(AddGCircle(graph, 0, 0, kR, &gd::None), 3);
    for (int k = 0; k < 7; k++)
        SetGraphFillColorIndex(
            AddGEllipse(graph, 0, kR + k * kR / 8, kR / 8, kR / 2, kPi / 2, &gd::None), 3);
    AddRays(graph, 30, true);
    return graph;
}

void LightSourceGetLight3D(Snapper* light, int32_t)
{
    if (!LampInt(light, &zp::LightOn)) return;
    // Heights are stored positive and go to 3D as negative z, 2.73 as -2.73; brightness is a
    // percentage, so 60 becomes 0.6.
    AddLampPointLight(light, light->p.x, light->p.y, -GetRealPropOrZero(light, &sp::LightHeight),
                      GetRealPropOrZero(light, &sp::LightBrightness) / 100);
}

void InitLightSourceClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCenterClass"));
    SnapperClass* klass = NewSnapperClass("StdCommonLight", "LightSource", parent,
                                          MakeLightSourceGraph("white"), SecondGraph());
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 1, 0, PointValue {0.1, 0.1});
    PutClassSnaps(klass, LightSourceSnaps(nullptr), 0.9, MakeCenterDrawAttach(nullptr));
    PutLampLightDefaults(klass, 3, 60.0);
    PutRealProp(klass, &sp::LightHeight, 2.73);
    for (property* flag : {&zp::IgnoreObjStandOnZ, &zp::DTNotOnPrinter, &zp::IgnoreByLevel})
        PutProp(klass, flag, 1);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &LampStateChanged);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdGetLight3D, &LightSourceGetLight3D);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kStdClick2, &OpenLightSetup);
    SetStdSlot(klass, kStdGetContextMenu, &AddLightSetupMenu);
}

SnapperClass* DefLightSourceSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DefSelectFromOtherPkg(toolboxPkg, "StdCommonLight", "LightSource", 10, a, b,
                                 GetSingleSelectClass());
}
