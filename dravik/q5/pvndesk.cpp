// The free-standing desk of the series.
#include "dravik/q5/pvndesk.h"

#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Defines the PvnDesk class: a free-standing desk centred on its own position, whose plan, snaps
// and 3D body all come from its width, depth and height properties. InitPvnDeskClass registers the
// slots and the starting sizes, and Reshape rebuilds graphs and snaps from the current sizes. The
// cursor handlers let the parent class act first and then ask for a reshape. The toolbox side
// reads the desk colour chosen on the accessory page.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "PvnDesk";
constexpr double kPi = 3.141592653589793;

// Fetches the parent's handler, so that an override here can extend it instead of replacing it.
// Callers test the result before the call.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "ObjCursorClass", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    PutObjGraphs(obj, PvnDeskGraph(w, d), PvnDeskSecondGraph(w, d));
    // The existing list is passed in and updated in place, so the result needs no storing.
    PvnDeskSnaps(obj->snap, w);
    MakeNoAttaches(obj->attach);
    // Comes last, because the old box was measured on the graphs just replaced.
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    // Must run before the property is read below, since it sets the desk's colour from the page's
    // choice.
    DravikQ5SetDeskColor(obj);
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::DravikColor));
    const char* name = colour ? DravikGetColorName(colour) : nullptr;
    Graph* graph = NewGraph();
    // Black stands in when the desk has no colour or the colour has no name.
    AppendGraph(graph, PvnDeskRect(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                   DravikGetStdColorRgb(name ? name : "Black")));
    AppendGraph(graph, NewProjectedLineGraph(0, 0, 0, 0, 0, 0.8035));
    return graph;
}

int32_t ToolboxSelectActive(Snapper*, void*) { return DravikQ5PvnDeskActive(); }

Graph* AnimateShape(Snapper* obj)
{
    return PvnDeskRect(Real(obj, &zcs::width), Real(obj, &zcs::depth), GetIndexColor(30));
}

void Enter(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // Runs whether or not the parent has a handler, and after it, so the shape follows whatever
    // that handler changed.
    ReshapeObj(obj);
}

void Animate(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdAnimate)) parent(obj, p);
    ReshapeObj(obj);
}

void EndAnimation(Snapper* obj, PointValue moved, double turned)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(obj, moved, turned);
    ReshapeObj(obj);
}

// Heights count downward, so the desk's surface is at a negative z: -0.721 for the starting
// height.
double StandOn3Dz(Snapper* obj, PointValue) { return -Real(obj, &zcs::height); }

void GetParts(Snapper* obj, ItemList* list)
{
    // The article is looked up under one fixed name; the colour plays no part in this call.
    DravikLookupItemArticle(obj, "Q5 Pvndesk", 1.0, list);
}

// The top at the desk's height on four chrome legs at its corners: a chrome frame round the milk
// glass, or at the speed quality one glass slab.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The limits come from the sizes below: 0.042 is two frame strips of 0.021, so the pane keeps
    // a positive width and depth, and 0.02 is the top's thickness, so the legs keep a length.
    if (!(w > 0.042) || !(d > 0.042) || !(h > 0.02)) return 0;
    const double t = 0.02, f = 0.021, leg = 0.03;
    std::vector<Q5Block3D> chrome;
    // The far legs start one leg width inside the edge, which keeps them within the outline. At
    // 1.215 by 0.633 the corners are x = -0.6075 and 0.5775, y = -0.3165 and 0.2865.
    for (double x : {-w / 2, w / 2 - leg})
        for (double y : {-d / 2, d / 2 - leg})
            chrome.push_back(DravikQ5AxisBlock(x, y, -h + t, leg, leg, h - t));
    std::vector<Q5Block3D> glass;
    if (quality > 0) {
        chrome.push_back(DravikQ5AxisBlock(-w / 2, -d / 2, -h, w, f, t));
        chrome.push_back(DravikQ5AxisBlock(-w / 2, d / 2 - f, -h, w, f, t));
        // The side strips fit between the two long ones, so no corner is built twice: 0.633 -
        // 0.042 leaves 0.591.
        chrome.push_back(DravikQ5AxisBlock(-w / 2, -d / 2 + f, -h, f, d - 2 * f, t));
        chrome.push_back(DravikQ5AxisBlock(w / 2 - f, -d / 2 + f, -h, f, d - 2 * f, t));
        // The pane fills the frame's opening at the same height and thickness, 1.173 by 0.591 at
        // the starting size.
        glass.push_back(DravikQ5AxisBlock(-w / 2 + f, -d / 2 + f, -h, w - 2 * f, d - 2 * f, t));
    } else {
        glass.push_back(DravikQ5AxisBlock(-w / 2, -d / 2, -h, w, d, t));
    }
    // The desk hangs on no section, so its own position and turn are used directly. The blocks are
    // centred on x = 0 and y = 0, which makes it turn about its middle.
    return DravikQ5Body3D({{chrome, "Chrome"}, {glass, "MilkGlass"}}, {obj->p.x, obj->p.y, 0},
                          GetObjRot(obj));
}

}  // namespace

Graph* PvnDeskRect(double w, double d, rgb colour)
{
    Graph* graph = NewGraph();
    SetGraphFillColor(AddGRect(graph, -w / 2, -d / 2, w, d, &gd::None), colour);
    return graph;
}

Graph* PvnDeskGraph(double w, double d)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, PvnDeskRect(w, d, DravikGetStdColorRgb("Chrome")));
    // Taking 0.042 off both sizes leaves a chrome border of 0.021 all round, the frame width f in
    // Get3D; the two have to change together. Chrome is added first so that the glass lies over
    // it.
    AppendGraph(graph, PvnDeskRect(w - 0.042, d - 0.042, DravikGetStdColorRgb("MilkGlass")));
    return graph;
}

Graph* PvnDeskSecondGraph(double w, double d)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, PvnDeskRect(w, d, GetIndexColor(30)));
    return graph;
}

// Serves both for a new list and for updating an old one. The snaps sit at mid-depth on the two
// side edges, at x = -0.6075 and 0.6075 for the starting width, each facing away from the desk.
Snap* PvnDeskSnaps(Snap* list, double w)
{
    // An existing list has to be opened for reshaping before the snaps below are set.
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* left = NewSnapXY(kPkg, klass, nullptr, -w / 2, 0, kPi, &zt::NilSnap, &zn::left);
    NewSnapXY(kPkg, klass, left, w / 2, 0, 0, &zt::NilSnap, &zn::right);
    return list ? list : left;
}

// The desk colour is kept on the accessory page, as DravikQ5SetDeskColor reads it.
int32_t DravikQ5PvnDeskActive()
{
    const char* sel = GetToolboxChoiceSelName("DravikQ5GableAcc", "DeskColor");
    // No selection counts as inactive, as does a colour other than MilkGlass.
    return sel && std::strcmp(sel, "MilkGlass") == 0 ? 1 : 0;
}

void InitPvnDeskClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    // Without a class there is nothing to hang slots or sizes on.
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdAnimate, &Animate);
    SetStdSlot(klass, kStdEndAnimation, &EndAnimation);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetParts, &GetParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The same width and depth are written out again in the class graphs and snaps below. Change
    // them together, or the class shape no longer fits its properties.
    PutRealProp(klass, &zcs::width, 1.215);
    PutRealProp(klass, &zcs::depth, 0.633);
    PutRealProp(klass, &zcs::height, 0.721);
    PutClassGraphs(klass, PvnDeskGraph(1.215, 0.633), PvnDeskSecondGraph(1.215, 0.633));
    PutClassSnaps(klass, PvnDeskSnaps(nullptr, 1.215), 0.9, MakeNoAttaches());
}
