// The brackets of the series.
#include "dravik/q5/acc/bracket.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/gables.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Places and draws a bracket that hangs on a vertical line of a carrier, to the left or right of
// it and at one of up to four depths. DoSnap is the centre: it finds the line, refuses unsuitable
// places, derives the side from the pointer, searches for a free place and has ChooseBracketAccY
// pick the depth. It stores side and depth as properties, from which Reshape and Get3D build the
// drawing and the solid body. Two file-level variables carry the sides to the obstacle filter
// during that search. The wider variants build on Bracket, so InitBracketClass has to run first.
ZR_SOURCE_NAME("dravik/q5/acc/bracket");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Bracket";
constexpr double kPi = 3.141592653589793;
// Lengths are compared with this tolerance, since values that went through transforms seldom match
// to the last bit.
constexpr double kSame = 1e-10;
constexpr double kBar = 0.004;
constexpr double kPost = 0.203;
// The class depth is not one of the places below, so the first successful snap of a new bracket
// moves it to one of them and reshapes it.
constexpr double kClassAccY = 0.14;
// Tried in this order. Shallow sections use only the first two.
constexpr double kAccYs[] = {0.1, 0.17, 0.24, 0.3};

Q5KeyCheck gKey {"dravik/q5/acc/bracket", 200, 0};
// The sides of the doSnap under way, for the obstacle filter of its line search.
int32_t gBracketSide = 0;
// Both variables use 1 for left and 0 for right, so that the filter can compare them directly.
int32_t gLineSide = 0;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Word(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
// Two line names count as left; a line with any other name is treated as right.
bool IsLeftLine(const Attach* line)
{
    return DravikQ5IsLine(line, &DravikZname::LeftVert) ||
           DravikQ5IsLine(line, &DravikZname::LeftVert2);
}
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "GableAcc", slot); }

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), y = Real(obj, &DravikProp::AccY);
    const int32_t left = Word(obj, &zp::IsLeft);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    // The same picture is built twice, so the object gets two separate graphs and not one graph
    // under two pointers.
    PutObjGraphs(obj, NewBracketGraph(w, y, colour, left), NewBracketGraph(w, y, colour, left));
    MakeBracketSnaps(obj->snap, w, y);
    MakeCenterHorizontalAttach(obj->attach, w);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* icon = NewGraph();
    AppendGraph(icon, BuildBracketIcon(Real(obj, &zcs::width), Real(obj, &zcs::height), 0.0035));
    return DravikQ5ScaledGraph(icon, 3.5);
}

void Enter(Snapper* obj, PointValue p)
{
    if (auto enter = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) enter(obj, p);
}

// Runs the inherited step and then breaks the connection at the left snap, the one that holds the
// bracket on its line. StretchMend is the counterpart and restores that same connection.
intptr_t StretchBreak(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<intptr_t (*)(Snapper*, Snap*, int32_t)>(kStdStretchBreakObj))
        parent(obj, snap, flag);
    SafeBreakSnapNameConnect(obj, &zn::left);
    return 0;
}

intptr_t StretchMend(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<intptr_t (*)(Snapper*, Snap*, int32_t)>(kStdStretchMendObj))
        parent(obj, snap, flag);
    SafeMendSnapNameConnect(obj, &zn::left);
    return 0;
}

// Returns 0 when there is no line or the place is refused; otherwise the result of SnapToAttach.
// Properties are written only after all the tests have passed, so a refused try leaves the
// bracket's side and depth as they were.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    Snapper* carrier = line->obj;
    Snapper* section = DravikGetRef0(carrier);
    // Not on an end against the wall, nor on a side whose gable the neighbour holds.
    const int32_t lineSide = IsLeftLine(line) ? 1 : 0;
    // The section may be null; the neighbour test is then skipped.
    if (DravikQ5IsWallRefused(section, line, 0) ||
        (section && DravikQ5StandsOnSideNeighbour(section, lineSide))) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // Starts as the proposed point and is moved by the search below. The side is worked out from
    // the point before that move.
    PointValue q = placement->point;
    const double accY = Real(obj, &DravikProp::AccY);
    const int32_t side = BracketSide(q, accY, p, GetObjRot(carrier), placement->angle);
    // Both sides must be stored before the search starts, because AcceptBracketObstacle is called
    // from within it and has no other way to learn them.
    gBracketSide = side;
    gLineSide = lineSide;
    double chosen = accY;
    // The order matters: the search may shift q, and the depth is chosen by comparing other
    // brackets with the height of q.
    if (!DravikQ5FreePlaceOnLine(obj, line, &AcceptBracketObstacle, nullptr, &q) ||
        !ChooseBracketAccY(obj, line, q, &chosen)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // The bracket takes over the section's finish only for these three names; with any other
    // finish, or none, it keeps its own.
    const char* finish = DravikQ5ColourName(section, &DravikProp::FrameColor);
    if (finish && (std::strcmp(finish, "Chrome") == 0 || std::strcmp(finish, "Clear") == 0 ||
                   std::strcmp(finish, "ClearVarnish") == 0))
        PutStructProp(obj, &DravikProp::FrameColor,
                      static_cast<intptr_t>(GetPropOrNil(section, &DravikProp::FrameColor)));
    // Reshapes only when side or depth differ from the stored values, so moving on along the same
    // line costs no new graphs.
    if (Word(obj, &zp::IsLeft) != side || !Same(accY, chosen)) {
        PutProp(obj, &zp::IsLeft, side);
        PutRealProp(obj, &DravikProp::AccY, chosen);
        DravikQ5PutBlockSide(obj, side);
        DravikQ5ReshapeDragged(obj);
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// Not hung: the outputs left as given.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* carrier = GetSnapNameConnect(obj, &zn::left);
    Attach* line = MatchingAttach(obj, &zn::left);
    if (!carrier || !line || !x || !y || !z) return;
    // The position of the left snap in the carrier's own coordinates, in which the line's start is
    // given too.
    const PointValue at =
        InverseTransformObjPos(carrier, TransformObjPos(obj, GetSnapPos(obj, &zn::left)));
    // The height counts from the start of the line: with base at 0.1 and the snap at 1.0, z grows
    // by 1.0 + 0.0445 - 0.004 = 1.0405.
    const double base = GetAttachLinePos(carrier, GetAttachName(line)).p1.y;
    *x = *y = *z = 0;
    // The carrier gives its own position first, and the bracket's offsets are added to it. If it
    // has no such slot, they are added to zero.
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, line, x, y, z);
    *x += (DravikQ5IsLine(line, &DravikZname::LeftVert) ? 0 : DravikGetRef0Width(carrier)) + 0.0035;
    // On LeftVert a left bracket is thus shifted by 0.0035 + 0.014 = 0.0175, a right one by
    // 0.0035.
    if (Word(obj, &zp::IsLeft)) *x += 0.014;
    *z += at.y - (base - 0.1445) - 0.004;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    // Width and finish make up the key, but depth, side and position do not, so brackets that
    // differ only in those share one article.
    DravikQ5AccKey(&gKey, key, "Q5 BracketW%d%s", DravikQ5Cm(Real(obj, &zcs::width)),
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// The post and the arm as bars in the bracket's finish, where the elevation draws them.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), y = Real(obj, &DravikProp::AccY);
    // The arm is the width less the post, so a width of 0.004 or less would leave no arm. A
    // bracket that is not hung has no origin to stand on.
    if (!(w > kBar) || !GetSnapNameConnect(obj, &zn::left)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5RefOrigin(obj, &rot);
    const bool left = Word(obj, &zp::IsLeft) != 0;
    // For a width of 0.15 the left form has its post from 0 to 0.004 and its arm from there to
    // 0.15. The right form is the mirror image, with the arm from -0.15 to -0.004 and the post up
    // to 0.
    const double post = left ? 0 : -kBar, arm = left ? kBar : -w;
    // Both bars are centred on the depth y. The post rises from 0 to 0.203, while the arm is
    // centred on height 0.
    const std::vector<Q5Block3D> blocks {
        DravikQ5AxisBlock(post, y - kBar / 2, 0, kBar, kBar, kPost),
        DravikQ5AxisBlock(arm, y - kBar / 2, -kBar / 2, w - kBar, kBar, kBar)};
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D({{blocks, finish ? finish : "Chrome"}}, origin, rot);
}

// The class picture is the left form at depth 0.14, in line with the IsLeft and AccY defaults set
// in InitBracketClass.
void PutShape(SnapperClass* klass, double w)
{
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, NewBracketGraph(w, kClassAccY, colour, 1),
                   NewBracketGraph(w, kClassAccY, colour, 1));
    PutClassSnaps(klass, MakeBracketSnaps(nullptr, w, kClassAccY), 0.9,
                  MakeCenterHorizontalAttach(nullptr, w));
}

void PutSizes(SnapperClass* klass, double w, double d)
{
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, kPost);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, kPost);
}

// Sets only the sizes and the picture; if the variant cannot be defined, nothing else happens.
void InitVariant(const char* name, double w, double d)
{
    SnapperClass* klass = DravikQ5DefineVariant(name, kName);
    if (!klass) return;
    PutSizes(klass, w, d);
    PutShape(klass, w);
}

}  // namespace

// Also handed to GetUpDownItems as a filter, so its signature has to fit that callback.
int32_t IsBracket(Snapper* obj) { return DravikQ5IsA(obj, kName); }

SnapperClass* SelectBracket(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}
SnapperClass* SelectBracketW25(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "BracketW25", 4, a, b);
}
SnapperClass* SelectBracketW35(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "BracketW35", 4, a, b);
}

// Draws the bracket as two bars, each given as one rectangle for the top, front and side
// projection. The front rectangle lies at the forward face, y + h, the other two start at y - h.
Graph* BuildBracketGraph(double w, double y, rgb colour, int32_t isLeft)
{
    Graph* g = NewGraph();
    const double a = w - kBar, t = kBar, h = kBar / 2;
    auto arm = [&](double x) {
        DravikQ5AddProjectedBar(g, {kQ5Top, x, y - h, -h, a, t}, {kQ5Front, x, y + h, -h, a, t},
                                {kQ5Side, x, y - h, -h, t, t}, &colour);
    };
    auto post = [&](double x) {
        DravikQ5AddProjectedBar(g, {kQ5Top, x, y - h, 0, t, t}, {kQ5Front, x, y + h, 0, t, kPost},
                                {kQ5Side, x, y - h, 0, kPost, t}, &colour);
    };
    // In both forms the bar with the larger x is added first: arm then post on the left, post then
    // arm on the right. Changing the order changes which bar is drawn over the other.
    if (isLeft) {
        arm(kBar);
        post(0);
    } else {
        post(-kBar);
        arm(-w);
    }
    return g;
}

Graph* NewBracketGraph(double width, double accY, rgb colour, int32_t isLeft)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildBracketGraph(width, accY, colour, isLeft));
    return g;
}

// The width is ignored: the bracket has a single snap, at its origin, whatever its size. A null
// list creates the snap, an existing one is reshaped.
Snap* MakeBracketSnaps(Snap* list, double, double accY)
{
    // A named local, so that it lives until the function returns and spans both projected points
    // below.
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), kPi / 2,
                      &DravikSnap::Q5ShelfLineV, &zn::left);
    PutSnapZGroup(s, &zg::left);
    PutSnapShowSymbol(s, 1);
    // The symbol is drawn at the bracket's depth, although the snap itself stays at depth 0.
    PutSnapDrawPos(s, DravikQ5Project(0, accY, 0));
    for (EnumSym type :
         {&DravikSnap::Q5ShelfLineVR, &DravikSnap::TiskelShelfLineV, &DravikSnap::TiskelShelfLineVR,
          &DravikSnap::GreldeShelfLineV, &DravikSnap::GreldeShelfLineVR})
        AddSnapType1(s, type);
    return list ? list : s;
}

// Draws a dot of radius r at the origin and a bent line for stem and arm. The line's corners stay
// in order from left to right only for a width above 0.027.
Graph* BuildBracketIcon(double w, double h, double r)
{
    Graph* g = NewGraph();
    Graph* dot = AddGPath(g, 0, 0, 1, &gd::GPath);
    SetGraphLineType(dot, 0);
    GPathMoveToXY(dot, 0, r);
    // Two half circles close the dot: from (0, r) to (0, -r) and back. The arc attributes are
    // reset and set again for each half.
    for (double end : {-r, r}) {
        ResetGPathAttr();
        PutGPathAttrEndPoint(0, end);
        PutGPathAttrRadius(r);
        AddGPathArc(dot);
    }
    EndGPath(dot, 0);
    Graph* arm = AddGPath(g, 0, -0.0135, 0, &gd::GPath2);
    SetGraphLineType(arm, 3);
    GPathMoveToXY(arm, 0, h);
    // For a width of 0.15 the line comes down the stem, cuts the corner to (0.0135, 0), falls
    // slightly to (0.1365, -0.0135) and dips to (0.15, -0.027).
    const PointValue corners[] = {{0, 0.0135}, {0.0135, 0}, {w - 0.0135, -0.0135}, {w, -0.027}};
    for (const PointValue& c : corners) GPathLineToXY(arm, c.x, c.y);
    EndGPath(arm, 0);
    return g;
}

// Picks the first depth that no neighbouring bracket holds. Returns 0 and leaves the output
// untouched if all are taken or an argument is missing.
int32_t ChooseBracketAccY(Snapper* bracket, Attach* line, PointValue point, double* accY)
{
    if (!line || !accY) return 0;
    Snapper* section = DravikGetRef0(DravikGetGableOwner(line));
    const double depth = Real(section, &zcs::depth);
    // A depth of 0.383 or more offers all four places, a smaller or unknown one only 0.1 and 0.17.
    // The tolerance keeps a depth just short of 0.383 through rounding among the deep ones.
    const size_t count = section && (depth > 0.383 || Same(depth, 0.383)) ? 4 : 2;
    bool taken[4] = {false, false, false, false};
    Snapper* carrier = line->obj;
    // Discards the stored list for this line first, so that the items read below reflect the
    // brackets that hang there now.
    InvalidateUpDown(carrier, GetAttachName(line));
    if (Attach* own = FindAttach(carrier, GetAttachName(line))) {
        pseq* items = GetUpDownItems(carrier, own, &IsBracket);
        for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
            auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
            // The dragged bracket itself must not count, or it would block its own place;
            // temporary entries are passed over too.
            if (!item || !item->snapper || item->temporary || item->snapper == bracket) continue;
            // Only brackets at the same height or 0.183 below compete: for a point at 1.0 these
            // are the ones at 1.0 and 0.817.
            if (!Same(item->y, point.y) && !Same(item->y, point.y - 0.183)) continue;
            const double theirs = Real(item->snapper, &DravikProp::AccY);
            // A bracket whose depth is not in the table, such as the class default 0.14, blocks no
            // place.
            for (size_t k = 0; k < count; ++k)
                if (Same(theirs, kAccYs[k])) taken[k] = true;
        }
    }
    // With 0.1 taken the answer is 0.17; with both taken in a shallow section there is none, and
    // DoSnap refuses the place.
    for (size_t k = 0; k < count; ++k)
        if (!taken[k]) {
            *accY = kAccYs[k];
            return 1;
        }
    return 0;
}

// Answers 1 only for a cabinet, and only while the bracket turns to the same side as its line. The
// sides are those of the latest DoSnap, so it has a meaning only during that search.
int32_t AcceptBracketObstacle(Snapper* obj)
{
    return gBracketSide == gLineSide && DravikQ5IsCabinet(obj) ? 1 : 0;
}

int32_t BracketSide(PointValue candidate, double accY, PointValue pointer, double carrierRot,
                    double snapAngle)
{
    const PointValue at = DravikQ5Project(candidate.x, accY, candidate.y);
    // The pointer's direction as seen from the bracket, with the carrier's rotation and the snap
    // angle taken out, so the side does not depend on how the carrier is turned.
    double a = GetPointAngle(at, pointer) - carrierRot - snapAngle;
    // Since fmod keeps the sign of its first argument, 8 pi is added first: -4.21 becomes 20.92
    // and then 2.07, which lies between 0 and pi and gives left. Exactly 0 or pi gives right.
    if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
    return a > 0 && a < kPi ? 1 : 0;
}

void InitBracketClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, kPkg, "GableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdStretchBreakObj, &StretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &StretchMend);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The base class is the 0.15 wide bracket; the variants below replace these sizes.
    PutSizes(klass, 0.15, 0.007);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutRealProp(klass, &DravikProp::AccY, kClassAccY);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &zp::IsLeft, 1);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutProp(klass, &DravikProp::NeedGableHoop, 0);
    PutProp(klass, &DravikProp::BlockVerticalLines, 1);
    PutShape(klass, 0.15);
}

// The variants differ from Bracket in width and picture, and the widest one in depth as well.
void InitBracketW25Class() { InitVariant("BracketW25", 0.25, 0.007); }
void InitBracketW35Class() { InitVariant("BracketW35", 0.35, 0.004); }
