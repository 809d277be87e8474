// The series' desk.
#include "dravik/q5/desk.h"

#include <cmath>
#include <cstring>

#include "dravik/main/article.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/draw/shapes.h"

ZR_SOURCE_NAME("dravik/q5/desk");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Q5Desk";
constexpr double kPi = 3.141592653589793;
constexpr double kEps = 1e-10;
// The class templates are drawn at the smaller catalogue size.
constexpr double kTemplateWidth = 1.3, kTemplateDepth = 0.8;
constexpr double kArm = 0.201;      // leg arm towards the middle
constexpr double kFrameCut = 0.51;  // the frame bar is this much shorter than the top
constexpr double kBar = 0.021;      // frame bar and tube size
constexpr double kFoot = 0.3935;    // half the foot's length across the desk
constexpr double kTube = 0.025;     // foot width and arm thickness
constexpr double kTop = 0.019;      // the top's thickness in 3D
constexpr int32_t kNoDeskColour = 30;

template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

struct Size {
    double w, d;
};

Size SizeOf(const Snapper* desk)
{
    if (!desk) return {kTemplateWidth, kTemplateDepth};
    return {GetRealPropOrZero(desk, &zcs::width), GetRealPropOrZero(desk, &zcs::depth)};
}

const DravikColor* ColourOf(const Snapper* desk)
{
    return desk ? reinterpret_cast<const DravikColor*>(GetPropOrNil(desk, &DravikProp::DravikColor))
                : nullptr;
}

const char* ColourName(const Snapper* desk)
{
    const DravikColor* colour = ColourOf(desk);
    return colour ? DravikGetColorName(colour) : nullptr;
}

bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// Leg positions: 0.054 in from each end whatever the width.
double LeftLeg(double w) { return w / 2 - (w - kFrameCut) / 2 - kArm; }
double RightLeg(double w) { return w / 2 + (w - kFrameCut) / 2 + kArm; }

Graph* DeskGraph(double w, double d, rgb fill)
{
    const int32_t line = GetContrastColorIndex(fill);
    Graph* g = NewGraph();
    SetGraphFillColor(AddGRect(g, 0, 0, w, d, &gd::None), fill);
    const double length = w - kFrameCut;
    Graph* bar = AddGRect(g, w / 2 - length / 2, d / 2 - kBar / 2, length, kBar, &gd::None);
    SetGraphLineType(bar, 2);
    SetGraphLineColorIndex(bar, line);
    AppendGraph(g, Q5DeskLegGraph(LeftLeg(w), d / 2, 1, line));
    AppendGraph(g, Q5DeskLegGraph(RightLeg(w), d / 2, 0, line));
    return g;
}

// ---- Slots ----

void DeskReshape(Snapper* desk)
{
    PutObjGraphs(desk, Q5DeskPlanGraph(desk), Q5DeskSecondGraph(desk));
    Q5DeskSnaps(desk->snap, desk);
    Q5DeskAttaches(desk->attach, desk);
    InvalidateBoundBox(desk);
}

void DeskEnter(Snapper* desk, PointValue p)
{
    DravikQ5SetDeskColor(desk);
    const char* name = ColourName(desk);
    if (Is(name, "MilkGlass") || Is(name, "Clear")) PutRealProp(desk, &zcs::width, 1.6);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(desk, p);
    DeskReshape(desk);
}

Graph* DeskToolboxShape(Snapper* desk)
{
    DravikQ5SetDeskColor(desk);
    return Q5DeskPlanGraph(desk);
}

void DeskLimitWidth(Snapper* desk, double* width)
{
    if (width) *width = Q5DeskAllowedWidth(ColourName(desk), *width);
}

int32_t DeskBeginDisplay(Snapper* desk)
{
    SetDisplayTabs(desk, "0.1 2.5");
    NewDisplayTextField(desk, "RectWidth", GetRs(kPkg, "Length"), 1);
    NewDisplayValueField(desk, "RectWidthValue", 0);
    NewDisplayTextField(desk, "RectWidthUnit", "m", 0);
    NewDisplayLine(desk);
    NewDisplayTextField(desk, "RectDepth", GetRs(kPkg, "Width"), 1);
    NewDisplayValueField(desk, "RectDepthValue", 0);
    NewDisplayTextField(desk, "RectDepthUnit", "m", 0);
    return 1;
}

void DeskShowMessage(Snapper* desk)
{
    const Size s = SizeOf(desk);
    if (HasDisplay(desk)) {
        SetDisplayFieldDecimal(desk, "RectWidthValue", s.w, 2);
        SetDisplayFieldDecimal(desk, "RectDepthValue", s.d, 2);
        InvalidateDisplay(desk);
    }
    char text[200];
    Q5DeskStatusText(desk, text, sizeof text);
    PutStatusText(text);
}

void DeskGetParts(Snapper* desk, ItemList* list)
{
    char key[256];
    Q5DeskKey(ColourName(desk), GetRealPropOrZero(desk, &zcs::width), key, sizeof key);
    DravikLookupItemArticle(desk, key, 1, list);
}

double DeskStandOn(Snapper* desk, PointValue) { return -GetRealPropOrZero(desk, &zcs::height); }

int32_t DeskSelectActive(Snapper*) { return 1; }

intptr_t DeskGet3D(Snapper* desk, int32_t quality)
{
    const Size s = SizeOf(desk);
    return static_cast<intptr_t>(Q5BoxesBody3D(
        desk, Q5DeskBoxes(s.w, s.d, GetRealPropOrZero(desk, &zcs::height), ColourName(desk)),
        quality));
}

}  // namespace

Graph* Q5DeskLegGraph(double x, double y, int32_t left, int32_t lineIndex)
{
    Graph* root = NewGraph();
    Graph* frame = AddSubGraphScaled(root, x, y, left ? 0 : kPi, 1, &gd::None);
    // The path's node stands at the frame's origin; its points are taken from there, so the
    // foot starts with a move to its end rather than at a node moved down by it.
    Graph* path = AddGPath(frame, 0, 0, 1, &gd::None);
    SetGraphLineType(path, 2);
    SetGraphLineColorIndex(path, lineIndex);
    GPathMoveToXY(path, 0, -kFoot);
    const double h = kTube / 2;
    const double points[][2] = {{0, kFoot}, {kTube, kFoot}, {kTube, h},     {kArm, h},
                                {kArm, -h}, {kTube, -h},    {kTube, -kFoot}};
    for (const auto& p : points) GPathLineToXY(path, p[0], p[1]);
    EndGPath(path, 1);
    return root;
}

Graph* Q5DeskPlanGraph(Snapper* desk)
{
    const Size s = SizeOf(desk);
    const DravikColor* colour = ColourOf(desk);
    return DeskGraph(s.w, s.d, desk ? DravikGetColorRgb(colour) : GetIndexColor(kNoDeskColour));
}

Graph* Q5DeskSecondGraph(Snapper* desk)
{
    const Size s = SizeOf(desk);
    return DeskGraph(s.w, s.d, GetIndexColor(kNoDeskColour));
}

Snap* Q5DeskSnaps(Snap* list, Snapper* desk)
{
    const Size s = SizeOf(desk);
    const double xl = LeftLeg(s.w), xr = RightLeg(s.w), y = s.d / 2;
    auto* basic = static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass"));
    struct Row {
        EnumSym name;
        double x, angle;
        EnumSym group;
        int32_t marker;
    } const rows[] = {{&zn::left, xl, kPi, &zg::left, 0},
                      {&zn::left2, xl, kPi, &zg::left, 1},
                      {&zn::right2, xr, 0, &zg::right, 1},
                      {&zn::right, xr, 0, &zg::right, 0}};
    if (list) BeginSnapReshape(list);
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Row& r : rows) {
        last = NewSnapXY(kPkg, basic, last, r.x, y, r.angle, &zt::NilSnap, r.name);
        if (!last) continue;
        if (!first) first = last;
        PutSnapZGroup(last, r.group);
        PutSnapNoDrag(last, 1);
        PutSnapShowSymbol(last, r.marker);
    }
    if (list) BeginSnapReshape(nullptr);
    return list ? list : first;
}

Attach* Q5DeskAttaches(Attach* list, Snapper* desk)
{
    const Size s = SizeOf(desk);
    const double xi = LeftLeg(s.w) + 0.0105, xo = xi - 0.0005;
    const double xri = RightLeg(s.w) - 0.0105, xro = xri + 0.0005;
    const double q = s.d / 4, q3 = 3 * s.d / 4;
    namespace dz = DravikZname;
    namespace dg = DravikZgroup;
    namespace ds = DravikSnap;
    struct Row {
        EnumSym name;
        double x, y, angle;
        EnumSym type, group;
    } const rows[] = {
        {&zn::left, xi, q, 0, &ds::DeskRight, &zg::left},
        {&zn::left2, xi, q3, 0, &ds::DeskLeft, &zg::left2},
        {&dz::DeskOutLeft, xo, q, kPi, &ds::DeskLeft, &dg::DeskOutLeft},
        {&dz::DeskOutLeft2, xo, q3, kPi, &ds::DeskRight, &dg::DeskOutLeft2},
        {&zn::right, xri, q, kPi, &ds::DeskLeft, &zg::right},
        {&zn::right2, xri, q3, kPi, &ds::DeskRight, &zg::right2},
        {&dz::DeskOutRight, xro, q, 0, &ds::DeskRight, &dg::DeskOutRight},
        {&dz::DeskOutRight2, xro, q3, 0, &ds::DeskLeft, &dg::DeskOutRight2},
    };
    if (list) BeginAttachReshape(list);
    Attach* first = nullptr;
    Attach* last = nullptr;
    for (const Row& r : rows) {
        last = AttachPointXY(last, r.name, r.x, r.y, r.type);
        if (!last) continue;
        if (!first) first = last;
        if (!list) AttachAngleXY(last, r.x, r.y, r.angle, r.type);
        PutAttachZGroup(last, r.group);
    }
    AppendAttachList(last, MakeCornerDrawAttaches(0, 0, s.w, s.d), list);
    if (list) EndAttachReshape();
    return list ? list : first;
}

double Q5DeskAllowedWidth(const char* colour, double width)
{
    if (Is(colour, "MilkGlass")) return 1.6;
    return width - 1.345 >= kEps ? 1.6 : 1.3;
}

void Q5DeskKey(const char* colour, double width, char* key, int32_t size)
{
    mSafeSPrintfN(key, size, "Q5 Desk%s%d", colour ? colour : "", RoundToInt(width * 100));
}

void Q5DeskStatusText(Snapper* desk, char* text, int32_t size)
{
    const Size s = SizeOf(desk);
    const char* colour = ColourName(desk);
    mSafeSPrintfN(text, size, "%s %s %s %5.2fm  %s %5.2fm", GetRs(kPkg, "Desk"),
                  colour ? GetRs(kPkg, colour) : "", GetRs(kPkg, "Length"), s.w,
                  GetRs(kPkg, "Width"), s.d);
}

std::vector<Q5Box> Q5DeskBoxes(double w, double d, double height, const char* colour)
{
    std::vector<Q5Box> boxes;
    if (w <= 0 || d <= 0 || height <= 0) return boxes;
    const char* metal = "DravikChrome";
    const double top = height - kTop;  // the frame's top, under the desk top
    boxes.push_back({0, 0, top, w, d, height, Q5FinishOfColour(colour)});
    const double mid = d / 2, h = kTube / 2;
    for (int left = 0; left < 2; ++left) {
        const double x = left ? LeftLeg(w) : RightLeg(w);
        const double dir = left ? 1 : -1;  // towards the middle
        const double x0 = std::fmin(x, x + dir * kTube), x1 = std::fmax(x, x + dir * kTube);
        // The foot on the floor across the desk, the post from it to the frame, the arm under
        // the top towards the middle.
        boxes.push_back({x0, mid - kFoot, 0, x1, mid + kFoot, kTube, metal});
        boxes.push_back({x0, mid - h, kTube, x1, mid + h, top, metal});
        const double a0 = std::fmin(x, x + dir * kArm), a1 = std::fmax(x, x + dir * kArm);
        boxes.push_back({a0, mid - h, top - kTube, a1, mid + h, top, metal});
    }
    const double length = w - kFrameCut;
    boxes.push_back({w / 2 - length / 2, mid - kBar / 2, top - kBar, w / 2 + length / 2,
                     mid + kBar / 2, top, metal});
    return boxes;
}

void InitQ5DeskClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdEnter, &DeskEnter);
    SetStdSlot(klass, kStdGetParts, &DeskGetParts);
    SetStdSlot(klass, kStdToolboxShape, &DeskToolboxShape);
    SetStdSlot(klass, kStdAnimateWidth, &AnimateWidthTo);
    SetStdSlot(klass, kStdLimitWidth, &DeskLimitWidth);
    SetStdSlot(klass, kStdBeginDisplay, &DeskBeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &DeskShowMessage);
    SetStdSlot(klass, kStdReshape, &DeskReshape);
    SetStdSlot(klass, kStdStandOn3Dz, &DeskStandOn);
    SetStdSlot(klass, kStdToolboxSelectActive, &DeskSelectActive);
    SetStdSlot(klass, kCursorFirstDropStretch, &LineFirstDropStretch);
    SetStdSlot(klass, kSlotGet3D, &DeskGet3D);
    PutRealProp(klass, &zcs::width, 1.6);
    PutRealProp(klass, &zcs::depth, kTemplateDepth);
    PutRealProp(klass, &zcs::height, 0.719);
    PutProp(klass, &DravikProp::WheelType, 1);
    PutProp(klass, &DravikProp::CommonGableL, 1);
    PutProp(klass, &DravikProp::CommonGableR, 1);
    PutRealProp(klass, &DravikProp::LeftHeight, 0.62);
    PutRealProp(klass, &DravikProp::RightHeight, 0.62);
    fseq* heights = NewFSeq(1);
    AppendFSeq(heights, 0.62);
    PutProp(klass, &DravikProp::Heights, reinterpret_cast<intptr_t>(heights));
    PutClassGraphs(klass, Q5DeskPlanGraph(nullptr), Q5DeskSecondGraph(nullptr));
    PutClassSnaps(klass, Q5DeskSnaps(nullptr, nullptr), 0.9, Q5DeskAttaches(nullptr, nullptr));
}
