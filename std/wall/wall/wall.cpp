// The straight wall.
#include "std/wall/wall/wall.h"

#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/wall/apply.h"
#include "std/wall/body3dslot.h"
#include "std/wall/upgrade.h"
#include "std/wall/wall/turn.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wall/wallmenu.h"
#include "std/wall/wallsyms.h"

ZR_SOURCE_NAME("std/wall/wall/wall");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kLineWeight = 18;

// Looked up when the class is defined: a reshape runs for every wall of a drawing read.
SnapperClass* gWallClass = nullptr;
SnapClass* gBasicSnapClass = nullptr;
SnapClass* gStretchClass = nullptr;
// The dragged wall stands on another wall's side line: its panel shows the distances there.
bool gOnSideLine = false;

// The corner snaps by chain step, and the end snap of each end.
EnumSym CornerName(int32_t corner)
{
    switch (corner) {
    case kWallUpLeft:
        return &zn::upLeft;
    case kWallDownLeft:
        return &zn::downLeft;
    case kWallUpRight:
        return &zn::upRight;
    default:
        return &zn::downRight;
    }
}

template <class Fn> Fn Parent(int32_t slot)
{
    SnapperClass* parent = GetObjCursorClass();
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

// The joins see the snapper model through this.
class SnapperWallGraph : public WallJoinGraph {
public:
    void* WallAtCorner(void* wall, int32_t corner) override
    {
        Snapper* q = GetSnapNameConnect(static_cast<Snapper*>(wall), CornerName(corner));
        return q && IsWall(q) ? q : nullptr;
    }
    int32_t IsCornerConnected(void* wall, int32_t corner) override
    {
        return IsSnapNameConnected(static_cast<Snapper*>(wall), CornerName(corner));
    }
    int32_t IsCornerOnLine(void* wall, int32_t corner) override
    {
        Attach* a = MatchingAttach(static_cast<Snapper*>(wall), CornerName(corner));
        return a && IsAttachLine(a) ? 1 : 0;
    }
    int32_t IsPillar(void* obj) override
    {
        auto* pillar = GetClass("StdCommonWall", "Pillar");
        return pillar && IsInstanceOf(pillar, static_cast<Snapper*>(obj)) ? 1 : 0;
    }
    void* ObjectAtEnd(void* wall, int32_t left) override
    {
        return GetSnapNameConnect(static_cast<Snapper*>(wall), left ? &zn::left : &zn::right);
    }
    int32_t IsEndOnSideLine(void* wall, int32_t left) override
    {
        Attach* a = MatchingAttach(static_cast<Snapper*>(wall), left ? &zn::left : &zn::right);
        EnumSym name = a ? GetAttachName(a) : nullptr;
        return name == &StdWallZname::upLine || name == &StdWallZname::downLine ? 1 : 0;
    }
    double GetDepth(void* obj) override
    {
        return GetRealPropOrZero(static_cast<Snapper*>(obj), &zcs::depth);
    }
    WallFrame GetFrame(void* wall) override { return GetWallFrame(static_cast<Snapper*>(wall)); }
    WallJoinState GetJoin(void* wall) override
    {
        return GetWallJoinState(static_cast<Snapper*>(wall));
    }
    void PutJoin(void* wall, const WallJoinState& s) override
    {
        PutWallJoinState(static_cast<Snapper*>(wall), s);
    }
    void Rebuild(void* wall) override
    {
        auto* w = static_cast<Snapper*>(wall);
        RefreshObj(w, [w] { ReshapeObj(w); });
    }
};

void AddVector(Graph* g, double x0, double y0, double x1, double y1)
{
    SetGraphLineWidth(AddGVector(g, x0, y0, x1, y1, &gd::None), kLineWeight);
}

void Reshape(Snapper* wall)
{
    double width = GetRealPropOrZero(wall, &zcs::width);
    double depth = GetRealPropOrZero(wall, &zcs::depth);
    PutObjGraphs(wall, BuildWallOutline(wall, width, depth),
                 BuildWallArea(GetWallJoinState(wall), width, depth));
    BuildWallSnaps(wall->snap, width, depth);
    BuildWallAttaches(wall->attach, width, depth);
    InvalidateBoundBox(wall);
    PutRealProp(wall, &zcs::UpThick, depth / 2);
    PutRealProp(wall, &zcs::DownThick, depth / 2);
    InvalidateBoundBox(wall);
}

void ApplyWallPartsVisibility(Snapper* obj) { PutZVisible(obj, GetWallPartsVisible()); }

void Loaded(Snapper* wall)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(wall);
    ApplyWallPartsVisibility(wall);
    RefreshObj(wall, [wall] { ReshapeObj(wall); });
}

// Before version 228 the corner snaps pointed elsewhere; their stored connections turn with
// them.
void ReangleOldCorners(Snapper* wall, int32_t version)
{
    if (version >= 228) return;
    struct Old {
        EnumSym name;
        double degrees;
    } const corners[] = {
        {&zn::upLeft, 225}, {&zn::downLeft, 135}, {&zn::upRight, 315}, {&zn::downRight, 45}};
    for (const Old& c : corners)
        if (Snap* s = FindSnap(wall, c.name))
            ReangleConnections(wall, c.degrees * kPi / 180, s->rot, s->saveGroup);
}

int32_t VerifyLoad(Snapper* wall, int32_t version)
{
    UpgradeWallHeights(wall, version);
    ReangleOldCorners(wall, version);
    DropOldWallColours(wall, version);
    if (!CheckFiniteOnLoad(wall, "Wall", wall->p, wall->rot, kWallRealProps, kWallRealPropCount))
        return 0;
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kStdVerifyLoad);
    return parent ? parent(wall, version) : 1;
}

void Connected(Snapper* wall, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kCursorConnected)) parent(wall, other);
    if (IsOpening(other)) return;
    UpdateWallJoinAndAttaches(wall, other);
}

void Disconnected(Snapper* wall, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kSlotDisconnected))
        parent(wall, other, snap);
    if (!IsOpening(other)) UpdateWallJoinAndAttaches(wall, other);
}

// A joined wall end offers no corner to a third wall.
void UpdateAttaches(Snapper* wall)
{
    for (int32_t corner : {kWallUpLeft, kWallDownLeft, kWallUpRight, kWallDownRight}) {
        EnumSym end = corner == kWallUpLeft || corner == kWallDownLeft ? &zn::left : &zn::right;
        bool joined =
            IsSnapNameConnected(wall, CornerName(corner)) || IsSnapNameConnected(wall, end);
        for (Attach* a = wall->attach; a; a = a->next)
            if (GetAttachName(a) == CornerName(corner)) PutAttachActive(a, joined ? 0 : 1);
    }
}

void UpdateStateChange(Snapper* wall)
{
    gOnSideLine = false;
    for (int32_t corner : {kWallUpLeft, kWallUpRight, kWallDownLeft, kWallDownRight}) {
        EnumSym name = CornerName(corner);
        if (Snap* s = FindSnap(wall, name)) PutSnapActive(s, IsSnapNameConnected(wall, name));
    }
}

void PutWallStatusText(Snapper* wall)
{
    char width[30], depth[30], text[100];
    FormatDist(width, sizeof width, GetRealPropOrZero(wall, &zcs::width));
    FormatDist(depth, sizeof depth, GetRealPropOrZero(wall, &zcs::depth));
    // The length between the wall's ends is that of its axis; its faces differ at mitred corners.
    mSafeSPrintf(text, "%s %s  %s %s", GetRs("StdCommonWall", "AxisLength"), width,
                 GetRs("StdCommonWall", "Width"), depth);
    PutStatusText(text);
}

// The press of a new wall only asks which end a drag would pull; the wall moves on the drag.
bool gPressing = false;

void Select(Snapper* wall, PointValue p)
{
    gPressing = true;
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(wall, p);
    gPressing = false;
    PutWallStatusText(wall);
}

void Enter(Snapper* wall, PointValue p)
{
    // A refused value cancelled the insertion: the dropped wall is left alone.
    if (!ApplyWallChoices(wall, kWallEnterChoices)) return;
    ReshapeObj(wall);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kCursorEnter)) parent(wall, p);
}

void LimitWidth(Snapper* wall, double* w)
{
    *w = LimitToSteps(*w, GetRealPropOrZero(wall, &zcs::stepWidth),
                      GetRealPropOrZero(wall, &zcs::minWidth),
                      GetRealPropOrZero(wall, &zcs::maxWidth));
}

void LimitDepth(Snapper* wall, double* d)
{
    *d = LimitToSteps(*d, GetRealPropOrZero(wall, &zcs::stepDepth),
                      GetRealPropOrZero(wall, &zcs::minDepth),
                      GetRealPropOrZero(wall, &zcs::maxDepth));
}

// The thickness changed during this stretch: the chains at both ends join again after it.
bool gThicknessChanged = false;

int32_t WallItemFilter(Snapper* obj) { return IsWall(obj); }

bool IsPanelMode()
{
    int32_t mode = GetCursorMode();
    return mode == 3 || mode == 6 || mode == 7;
}

int32_t BeginDisplay(Snapper* wall)
{
    if (!IsPanelMode()) return 0;
    auto text = [](const char* key) { return GetRs("StdCommonWall", key); };
    if (gOnSideLine) {
        SetDisplayTabs(wall, text("WallAttachLineTabs"));
        NewDisplayTextField(wall, "EdgeDist", text("EdgeDist"), 1);
        NewDisplayValueField(wall, "EdgeDist1Value", 0);
        NewDisplayValueField(wall, "EdgeDist2Value", 0);
        NewDisplayLine(wall);
        NewDisplayTextField(wall, "CenterDist", text("CenterDist"), 1);
        NewDisplayValueField(wall, "CenterDist1Value", 0);
        NewDisplayValueField(wall, "CenterDist2Value", 0);
    } else {
        SetDisplayTabs(wall, text("WallStretchTabs"));
        NewDisplayTextField(wall, "RectWidth", text("AxisLength"), 1);
        NewDisplayValueField(wall, "RectWidthValue", 0);
        NewDisplayLine(wall);
        NewDisplayTextField(wall, "RectDepth", text("Width"), 1);
        NewDisplayValueField(wall, "RectDepthValue", 0);
    }
    return 1;
}

void ShowMessage(Snapper* wall)
{
    if (!IsPanelMode()) return;
    if (HasDisplay(wall)) {
        SetDisplayFieldDist(wall, "RectWidthValue", GetRealPropOrZero(wall, &zcs::width));
        SetDisplayFieldDist(wall, "RectDepthValue", GetRealPropOrZero(wall, &zcs::depth));
        InvalidateDisplay(wall);
    }
    PutWallStatusText(wall);
}

// The distances of a wall placed on a side line to the nearest walls there, or to the line's
// ends.
void UpdateWallLineDisplay(Snapper* wall, Attach* attach, PointValue point)
{
    UpDownNeighbours n = FindUpDownNeighbours(wall, attach, point, &WallItemFilter, wall, 0);
    LineValue line = GetAttachLineGlobal(attach);
    const double up = GetRealPropOrZero(wall, &zcs::UpThick),
                 down = GetRealPropOrZero(wall, &zcs::DownThick);
    auto isWall = [](const UpDownItem* item) {
        return item && item->snapper && !item->temporary && IsWall(item->snapper);
    };
    const bool startWall = isWall(n.below), endWall = isWall(n.above);
    const double c1 = startWall ? n.belowDist : GetDistance(point, line.p1);
    const double e1 = c1 - up - (startWall ? n.below->upThick : 0);
    const double c2 = endWall ? n.aboveDist : GetDistance(point, line.p2);
    const double e2 = c2 - down - (endWall ? n.above->downThick : 0);
    if (!HasDisplay(wall)) return;
    SetDisplayFieldDist(wall, "EdgeDist1Value", std::fabs(e2));
    SetDisplayFieldDist(wall, "EdgeDist2Value", std::fabs(e1));
    SetDisplayFieldDist(wall, "CenterDist1Value", std::fabs(c2));
    SetDisplayFieldDist(wall, "CenterDist2Value", std::fabs(c1));
    InvalidateDisplay(wall);
}

void DontSnap(Snapper* wall, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kCursorDontSnap)) parent(wall, p);
    DeleteDisplay(wall);
    gOnSideLine = false;
}

void Exit(Snapper* wall, PointValue p)
{
    gOnSideLine = false;
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kWallSlotExit)) parent(wall, p);
}

// Another wall's free corner of that name, with the dragged wall's snap that takes it; null
// when it is taken or no snap fits.
Attach* TakeableCorner(Snapper* wall, Snapper* owner, EnumSym name, Snap** snap)
{
    for (Attach* a = owner->attach; a; a = a->next) {
        if (GetAttachName(a) != name || !IsAttachActive(a) || AttachKindOf(a) != kAttachPoint)
            continue;
        for (Snap* s = wall->snap; s; s = s->next)
            if (IsSnapEligible(s, a)) {
                *snap = s;
                return a;
            }
    }
    return nullptr;
}

// The free corner of another wall where its side line ends within reach of the pointer, with
// the dragged wall's snap that takes it; null when there is none.
Attach* CornerAtLineEnd(Snapper* wall, const Attach* line, PointValue p, double reach, Snap** snap)
{
    Snapper* owner = line->obj;
    EnumSym name = GetAttachName(line);
    if (!owner || !IsWall(owner) ||
        (name != &StdWallZname::upLine && name != &StdWallZname::downLine))
        return nullptr;
    LineValue l = GetAttachLineGlobal(line);
    for (PointValue end : {l.p1, l.p2}) {
        if (GetDistance(p, end) > reach) continue;
        for (EnumSym corner : {&zn::upLeft, &zn::downLeft, &zn::upRight, &zn::downRight}) {
            Attach* a = TakeableCorner(wall, owner, corner, snap);
            if (a && GetDistance(TransformObjPos(owner, GetAttachPointPos(a)), end) <= 1e-6)
                return a;
        }
    }
    return nullptr;
}

// A dragged wall on another wall: on a side line it keeps clear of the walls already there and
// needs the line to be as long as it is thick; at a corner it turns toward the pointer by its
// angle step.
int32_t DoSnap(Snapper* wall, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement->attach;
    PointValue point = placement->point;
    double angle = placement->angle;
    const double thick =
        GetRealPropOrZero(wall, &zcs::UpThick) + GetRealPropOrZero(wall, &zcs::DownThick);
    // Right at a free corner the pointer lies on the side line too, and an exact hit on a line
    // beats the corner: the wall would stand across the other wall's end instead of joining it.
    // Within half its thickness of the line's end a wall could not stand on the line anyway.
    Snap* cornerSnap = nullptr;
    if (Attach* corner = IsAttachLine(attach)
                             ? CornerAtLineEnd(wall, attach, p, thick / 2, &cornerSnap)
                             : nullptr) {
        gOnSideLine = false;
        DeleteDisplay(wall);
        const PointValue at = TransformObjPos(corner->obj, GetAttachPointPos(corner));
        return SnapToAttach(wall, cornerSnap, corner, GetWallCornerAngle(wall, corner, at, p), at);
    }
    if (IsAttachLine(attach)) {
        int32_t noRoom = 0;
        FindFreeAttachPos(wall, attach, point, &WallItemFilter, nullptr, 4, 0, &noRoom, &point);
        LineValue line = GetAttachLineGlobal(attach);
        if (noRoom || GetDistance(line.p1, line.p2) < thick) {
            DontSnap(wall, p);
            return 0;
        }
        int32_t matched = SnapToAttach(wall, placement->snap, attach, angle, point);
        gOnSideLine = true;
        NewDisplay(wall, point);
        UpdateWallLineDisplay(wall, attach, point);
        return matched;
    } else {
        gOnSideLine = false;
        EnumSym name = GetAttachName(attach);
        if (name != &zn::left && name != &zn::right)
            angle = GetWallCornerAngle(wall, attach, point, p);
        DeleteDisplay(wall);
    }
    return SnapToAttach(wall, placement->snap, attach, angle, point);
}

// The far end, the side lines and the centre line hold still while an end is stretched.
void StretchConnections(Snapper* wall, Snap* snap, bool mend)
{
    EnumSym name = GetSnapName(snap);
    auto snapConnect = mend ? &MendSnapNameConnect : &BreakSnapNameConnect;
    auto lineConnect = mend ? &MendAttachNameConnect : &BreakAttachNameConnect;
    if (name == &zn::left)
        for (EnumSym s : {&zn::right, &zn::upRight, &zn::downRight}) snapConnect(wall, s);
    if (name == &zn::right)
        for (EnumSym s : {&zn::left, &zn::upLeft, &zn::downLeft}) snapConnect(wall, s);
    for (EnumSym a : {&StdWallZname::upLine, &StdWallZname::downLine, &zn::center})
        lineConnect(wall, a);
}

void StretchBreak(Snapper* wall, Snap* snap) { StretchConnections(wall, snap, false); }

void RebuildWall(Snapper* w)
{
    RefreshObj(w, [w] { ReshapeObj(w); });
}

void StretchMend(Snapper* wall, Snap* snap, int32_t)
{
    StretchConnections(wall, snap, true);
    if (gThicknessChanged) {
        UpdateWallEndChains(wall);
        gThicknessChanged = false;
    }
    RebuildWall(wall);
    EnumSym name = GetSnapName(snap);
    if (name == &zn::up || name == &zn::down)
        for (EnumSym end : {&zn::left, &zn::right})
            if (Snapper* other = GetSnapNameConnect(wall, end); other && IsWall(other))
                RebuildWall(other);
}

void MoveNeighbors(Snapper* wall, PointValue offset, double angle, EnumSym snapName)
{
    PointValue local = RotateOffset(offset, {0, 0}, -wall->rot);
    auto drawing = [wall](double x, double y) { return RotateOffset({x, y}, {0, 0}, wall->rot); };
    MoveAttachConnected(wall, &zn::right, offset, angle);
    Snapper* atRight = GetSnapNameConnect(wall, &zn::right);
    Snapper* atUpRight = GetSnapNameConnect(wall, &zn::upRight);
    Snapper* atDownRight = GetSnapNameConnect(wall, &zn::downRight);
    if (atUpRight != atRight) MoveSnapConnected(wall, &zn::upRight, drawing(local.x, 0), angle);
    if (atDownRight != atRight)
        MoveSnapConnected(wall, &zn::downRight, drawing(local.x, local.y), angle);
    if (atRight && (!atUpRight || !atDownRight))
        MoveSnapConnected(wall, &zn::right, drawing(local.x, local.y / 2), angle);
    MoveSnapConnected(wall, &zn::downLeft, drawing(0, local.y), angle);
    MoveCornerDrawAttachConnected(wall, 0, 0, local.x, local.y, angle);
    if (snapName == &zn::up || snapName == &zn::down) {
        MoveAttachConnected(wall, &StdWallZname::downLine, offset, angle);
        MoveAttachConnected(wall, &zn::center, drawing(local.x / 2, local.y / 2), angle);
    }
}

// The dragged wall stands where the stretch left it. After an end was stretched or turned, only
// what is still joined (at that end) follows its moved position: the far end, the side lines and
// the openings were let go for the stretch and stay where they stand. The kernel's end of a drag
// would move the whole group, those too.
void EndStretchAnimation(Snapper* wall, PointValue moved, double turned, void* stretch)
{
    EnumSym name = stretch ? GetSnapName(static_cast<Snap*>(stretch)) : nullptr;
    if (name != &zn::left && name != &zn::right) {
        if (auto parent =
                Parent<void (*)(Snapper*, PointValue, double, void*)>(kStdEndStretchAnimation))
            parent(wall, moved, turned, stretch);
        return;
    }
    MoveConnectedSet(wall, moved, turned);
    RedrawGroupArea(wall, 0);
    PutInGrid(wall);
}

// A stretched end may join another wall's corner.
void ExtendStretchActiveSnaps(Snapper* wall, Snap* snap)
{
    EnumSym name = GetSnapName(snap);
    EnumSym corners[2] = {nullptr, nullptr};
    if (name == &zn::left) {
        corners[0] = &zn::upLeft;
        corners[1] = &zn::downLeft;
    } else if (name == &zn::right) {
        corners[0] = &zn::upRight;
        corners[1] = &zn::downRight;
    }
    // They take part in the search, not only show: inside another wall's band by its free end
    // the nearer corner there is the match, not the end's middle, which no snap takes.
    for (EnumSym c : corners)
        if (Snap* s = c ? FindSnap(wall, c) : nullptr) {
            PutSnapActive(s, 1);
            PutSnapEnabled(s, 1);
        }
}

// A wall that turns off another wall's end shares that end's outer corner, the corner on the side
// away from the turn: so walls drawn end to end close a room of their lengths, typed or dragged.
// The press alone, a few pixels past the end, may have taken the inner corner, and the wall would
// then stand beyond the end, a thickness out. Null when the taken corner is the one.
Attach* OuterCornerOfDrag(Snapper* wall, const Attach* taken, PointValue press, PointValue p,
                          Snap** snap)
{
    Snapper* owner = taken->obj;
    if (!owner || !IsWall(owner)) return nullptr;
    EnumSym name = GetAttachName(taken);
    const bool left = name == &zn::upLeft || name == &zn::downLeft;
    if (!left && name != &zn::upRight && name != &zn::downRight) return nullptr;
    // Across the other wall: toward its down side the up corner is the outer one.
    const double across =
        -std::sin(owner->rot) * (p.x - press.x) + std::cos(owner->rot) * (p.y - press.y);
    if (std::fabs(across) < 1e-9) return nullptr;
    EnumSym wanted =
        across > 0 ? (left ? &zn::upLeft : &zn::upRight) : (left ? &zn::downLeft : &zn::downRight);
    return wanted == name ? nullptr : TakeableCorner(wall, owner, wanted, snap);
}

// A new wall runs from where it was pressed in the direction the drag takes, whatever the way
// the pointer came in: a free wall turns about the press point, a wall that took another wall's
// corner turns about that corner. Its far end then follows the pointer along that direction.
void TurnNewWallToDrag(Snapper* wall, Snap* matched, PointValue p)
{
    const PointValue press = GetFirstDropPoint();
    Attach* attach = GetAnimateAttach();
    if (matched && attach) {
        EnumSym name = GetAttachName(attach);
        if (IsAttachLine(attach) || name == &zn::left || name == &zn::right) return;
        PointValue at = TransformObjPos(wall, matched->p);
        // The corner taken decides where the wall stands: the outer one of its turn, whether its
        // length is typed or dragged, so that walls drawn end to end close a room.
        Snap* snap = nullptr;
        if (Attach* outer = OuterCornerOfDrag(wall, attach, press, p, &snap)) {
            matched = snap;
            attach = outer;
            at = TransformObjPos(outer->obj, GetAttachPointPos(outer));
        }
        SnapToAttach(wall, matched, attach, GetWallCornerAngle(wall, attach, press, p), at);
        return;
    }
    if (matched) return;
    double angle = GetPointAngle(press, p);
    if (auto limit = Parent<void (*)(Snapper*, double*, double)>(kWallSlotLimitRot))
        limit(wall, &angle, 0);
    AnimatePosRotOffset(wall, press, angle);
}

// Dropped on a wall by its left side, a new wall goes on by its right end, and the other way.
Snap* FirstDropStretch(Snapper* wall, PointValue p)
{
    Snap* left = FindSnap(wall, &zn::left);
    Snap* right = FindSnap(wall, &zn::right);
    if (!gPressing) TurnNewWallToDrag(wall, GetAnimateSnap(), p);
    Snap* matched = GetAnimateSnap();
    Snap* stretched = nullptr;
    if (matched) {
        EnumSym name = GetSnapName(matched);
        stretched =
            name == &zn::upLeft || name == &zn::downLeft || name == &zn::left ? right : left;
    } else if (left && right) {
        stretched = PickNearerSnap(wall, p, left, right);
    }
    // A typed length stays: the drag then only turns the wall about where it started.
    if (!gPressing && stretched && IsWallLengthTyped()) {
        Attach* attach = matched ? GetAnimateAttach() : nullptr;
        KeepTypedWallLength(stretched, matched, attach && attach->obj ? attach->obj->rot : 0);
    }
    return stretched;
}

void AnimateWidth(Snapper* wall, PointValue p, double width)
{
    PutRealProp(wall, &zcs::width, width);
    AnimatePos(wall, p);
    ReshapeObj(wall);
}

void AnimateDepth(Snapper* wall, PointValue p, double depth)
{
    PutRealProp(wall, &zcs::depth, depth);
    AnimatePos(wall, p);
    ReshapeObj(wall);
    gThicknessChanged = true;
}

double StandOn3Dz(Snapper* wall)
{
    return HasProp(wall, &zp::WallLeftHeight) ? -GetRealProp(wall, &zp::WallLeftHeight) : 0;
}

}  // namespace

// Let go on another wall's side line within its thickness of that wall's free end, or on the
// inner corner there, a stretched end would stand against the other wall's side or a thickness
// beyond its end. The outer corner, the one on the side away from the stretched wall, makes the
// two meet mitred, as a wall drawn on from an end does.
bool OuterCornerOfStretch(Snap* stretched, const SnapAngle* match, SnapAngle* outer)
{
    Snapper* wall = stretched->obj;
    const EnumSym end = GetSnapName(stretched);
    Attach* taken = match->attach;
    Snapper* owner = taken ? taken->obj : nullptr;
    if ((end != &zn::left && end != &zn::right) || !owner || owner == wall || !IsWall(owner) ||
        !IsWall(wall))
        return false;
    const EnumSym name = GetAttachName(taken);
    const bool line = name == &StdWallZname::upLine || name == &StdWallZname::downLine;
    const bool corner = name == &zn::upLeft || name == &zn::downLeft || name == &zn::upRight ||
                        name == &zn::downRight;
    if (!line && !corner) return false;
    const double c = std::cos(owner->rot), s = std::sin(owner->rot);
    bool atLeft = name == &zn::upLeft || name == &zn::downLeft;
    if (line) {
        const double along = c * (match->point.x - owner->p.x) + s * (match->point.y - owner->p.y);
        const double reach = GetRealPropOrZero(wall, &zcs::depth);
        atLeft = along <= reach;
        if (!atLeft && along < GetRealPropOrZero(owner, &zcs::width) - reach) return false;
    }
    // Where the stretched wall stands: its other end, across the other wall.
    Snap* other = FindSnap(wall, end == &zn::left ? &zn::right : &zn::left);
    if (!other) return false;
    const PointValue fixed = TransformObjPos(wall, other->p);
    const double across = -s * (fixed.x - owner->p.x) + c * (fixed.y - owner->p.y);
    const bool up = across > GetRealPropOrZero(owner, &zcs::depth) / 2;
    const EnumSym wanted =
        atLeft ? (up ? &zn::upLeft : &zn::downLeft) : (up ? &zn::upRight : &zn::downRight);
    if (wanted == name) return false;
    const EnumSym own[2] = {end == &zn::left ? &zn::upLeft : &zn::upRight,
                            end == &zn::left ? &zn::downLeft : &zn::downRight};
    for (Attach* a = owner->attach; a; a = a->next) {
        if (GetAttachName(a) != wanted || !IsAttachActive(a) || AttachKindOf(a) != kAttachPoint)
            continue;
        for (EnumSym n : own)
            if (Snap* snap = FindSnap(wall, n); snap && IsSnapEligible(snap, a)) {
                *outer =
                    SnapAngle {snap, match->angle, a, TransformObjPos(owner, GetAttachPointPos(a))};
                return true;
            }
    }
    return false;
}

double GetWallCornerAngle(Snapper* wall, const Attach* attach, PointValue point, PointValue pointer)
{
    double angle = GetPointAngle(point, pointer) - attach->obj->rot;
    if (auto limit = Parent<void (*)(Snapper*, double*, double)>(kWallSlotLimitRot))
        limit(wall, &angle, 0);
    return angle;
}

double LimitToSteps(double x, double step, double lo, double hi)
{
    if (std::fabs(step) >= 1e-10) {
        double base = step > lo ? 0 : lo;
        x = base + std::floor((x - base) / step + 0.5) * step;
    }
    if (x > hi) x = hi;
    if (x < lo) x = lo;
    return x;
}

int32_t IsWall(const Snapper* obj)
{
    if (!obj) return 0;
    PropertyHolder* klass = gWallClass;
    if (!klass) klass = GetClass("StdCommonWall", "Wall");
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t IsOpening(const Snapper* obj)
{
    if (!obj) return 0;
    auto* klass = GetClass("StdCommonWall", "BasicWindow");
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

WallFrame GetWallFrame(const Snapper* wall)
{
    return WallFrame {wall->p, wall->rot, GetRealPropOrZero(wall, &zcs::width),
                      GetRealPropOrZero(wall, &zcs::depth)};
}

WallJoinState GetWallJoinState(const Snapper* wall)
{
    WallJoinState s;
    s.xLeftUp = GetRealPropOrZero(wall, &StdWallProp::xLeftUp);
    s.xLeftDown = GetRealPropOrZero(wall, &StdWallProp::xLeftDown);
    s.xRightUp = GetRealPropOrZero(wall, &StdWallProp::xRightUp);
    s.xRightDown = GetRealPropOrZero(wall, &StdWallProp::xRightDown);
    s.leftSideOn =
        !HasProp(wall, &StdWallProp::leftSideOn) || GetProp(wall, &StdWallProp::leftSideOn);
    s.rightSideOn =
        !HasProp(wall, &StdWallProp::rightSideOn) || GetProp(wall, &StdWallProp::rightSideOn);
    s.suppressLeftUp = HasProp(wall, &StdWallProp::suppressLeftSideOnUp);
    s.suppressLeftDown = HasProp(wall, &StdWallProp::suppressLeftSideOnDown);
    s.suppressRightUp = HasProp(wall, &StdWallProp::suppressRightSideOnUp);
    s.suppressRightDown = HasProp(wall, &StdWallProp::suppressRightSideOnDown);
    return s;
}

void PutWallJoinState(Snapper* wall, const WallJoinState& s)
{
    PutRealProp(wall, &StdWallProp::xLeftUp, s.xLeftUp);
    PutRealProp(wall, &StdWallProp::xLeftDown, s.xLeftDown);
    PutRealProp(wall, &StdWallProp::xRightUp, s.xRightUp);
    PutRealProp(wall, &StdWallProp::xRightDown, s.xRightDown);
    PutProp(wall, &StdWallProp::leftSideOn, s.leftSideOn ? 1 : 0);
    PutProp(wall, &StdWallProp::rightSideOn, s.rightSideOn ? 1 : 0);
    auto flag = [wall](EnumSym sym, bool on) {
        if (on)
            PutProp(wall, sym, 1);
        else
            RemovePropIfAny(wall, sym);
    };
    flag(&StdWallProp::suppressLeftSideOnUp, s.suppressLeftUp);
    flag(&StdWallProp::suppressLeftSideOnDown, s.suppressLeftDown);
    flag(&StdWallProp::suppressRightSideOnUp, s.suppressRightUp);
    flag(&StdWallProp::suppressRightSideOnDown, s.suppressRightDown);
}

Graph* BuildWallOutline(Snapper* wall, double width, double depth)
{
    WallJoinState s = wall ? GetWallJoinState(wall) : WallJoinState {};
    bool leftOn = s.leftSideOn || s.suppressLeftUp || s.suppressLeftDown;
    bool rightOn = s.rightSideOn || s.suppressRightUp || s.suppressRightDown;
    Graph* graph = NewGraph();
    Graph* sides = AddSubGraph(graph, 0, 0, 0, &gd::None);
    std::vector<SideLineItem> up, down;
    if (wall) {
        for (int32_t side = 0; side < 2; side++) {
            EnumSym line = side == 0 ? &StdWallZname::upLine : &StdWallZname::downLine;
            std::vector<SideLineItem>& items = side == 0 ? up : down;
            for (const WallLineItem& item : GetWallLineItems(wall, line))
                items.push_back({item.dist, item.upThick, item.downThick, true});
        }
    }
    for (const SideSegment& seg : CutSideLine(s.xLeftUp, width - s.xRightUp, width, up))
        AddVector(sides, seg.x0, 0, seg.x1, 0);
    for (const SideSegment& seg : CutSideLine(s.xLeftDown, width - s.xRightDown, width, down))
        AddVector(sides, seg.x0, depth, seg.x1, depth);
    if (leftOn) AddVector(graph, 0, 0, 0, depth);
    if (rightOn) AddVector(graph, width, 0, width, depth);
    return graph;
}

Graph* BuildWallArea(const WallJoinState& s, double width, double depth)
{
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, s.xLeftUp, 0);
    GPathLineToXY(path, width - s.xRightUp, 0);
    GPathLineToXY(path, width - s.xRightDown, depth);
    GPathLineToXY(path, s.xLeftDown, depth);
    EndGPath(path, 1);
    return graph;
}

Snap* BuildWallSnaps(Snap* list, double width, double depth)
{
    if (list) BeginSnapReshape(list);
    SnapClass* basic = gBasicSnapClass;
    SnapClass* stretch = gStretchClass;
    struct Row {
        EnumSym name;
        SnapClass* klass;
        double x, y, angle;
        EnumSym type;
        EnumSym group;
        PointValue marker;
        bool marked;
    } const rows[] = {
        {&zn::upLeft, basic, 0, 0, kPi, &StdWallSnap::WallLeftUp, &zg::upLeft, {}, false},
        {&zn::downLeft, basic, 0, depth, kPi, &StdWallSnap::WallLeftDown, &zg::downLeft, {}, false},
        {&zn::upRight, basic, width, 0, 0, &StdWallSnap::WallRightUp, &zg::upRight, {}, false},
        {&zn::downRight,
         basic,
         width,
         depth,
         0,
         &StdWallSnap::WallRightDown,
         &zg::downRight,
         {},
         false},
        {&zn::up, stretch, width / 2, 0, 3 * kPi / 2, nullptr, nullptr, {width / 2, -0.1}, true},
        {&zn::down,
         stretch,
         width / 2,
         depth,
         kPi / 2,
         nullptr,
         nullptr,
         {width / 2, depth + 0.1},
         true},
        {&zn::left,
         stretch,
         0,
         depth / 2,
         kPi,
         &StdWallSnap::Wall,
         &zg::left,
         {0.1, depth / 2},
         true},
        {&zn::right,
         stretch,
         width,
         depth / 2,
         0,
         &StdWallSnap::Wall,
         &zg::right,
         {width - 0.1, depth / 2},
         true},
    };
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Row& s : rows) {
        last = NewSnapXY("StdCommonWall", s.klass, last, s.x, s.y, s.angle, s.type, s.name);
        if (!first) first = last;
        PutSnapShowSymbol(last, 1);
        if (s.group) PutSnapZGroup(last, s.group);
        if (s.marked) PutSnapDrawPos(last, s.marker);
        // A reshape gives a snap its first type only: the side-line types come again.
        if (s.name == &zn::left || s.name == &zn::right) {
            AddSnapType1(last, &zt::WallUpLine);
            AddSnapType1(last, &zt::WallDownLine);
        }
    }
    return list ? list : first;
}

Attach* BuildWallAttaches(Attach* list, double width, double depth)
{
    if (list) BeginAttachReshape(list);
    Attach* first = nullptr;
    Attach* a = nullptr;
    auto keep = [&](Attach* made) {
        a = made;
        if (!first) first = a;
        return a;
    };
    struct Corner {
        EnumSym name;
        double x, y;
        EnumSym accepts;
        EnumSym group;
    } const corners[] = {
        {&zn::upRight, width, 0, &StdWallSnap::WallLeftUp, &zg::upRight},
        {&zn::downRight, width, depth, &StdWallSnap::WallLeftDown, &zg::downRight},
        {&zn::upLeft, 0, 0, &StdWallSnap::WallRightUp, &zg::upLeft},
        {&zn::downLeft, 0, depth, &StdWallSnap::WallRightDown, &zg::downLeft},
    };
    for (const Corner& c : corners) {
        keep(AttachPointXY(a, c.name, c.x, c.y, c.accepts));
        PutAttachZGroup(a, c.group);
        if (!list) {
            PutAttachXPriority(a);
            PutAttachCarry(a);
        }
    }
    keep(AttachLineXY(a, &zn::center, width, depth / 2, 0, depth / 2, 3 * kPi / 2, 0,
                      &StdWallSnap::WallCenterLine));
    keep(AttachPointXY(a, &zn::left, 0, depth / 2, &StdWallSnap::Wall));
    PutAttachZGroup(a, &zg::left);
    keep(AttachPointXY(a, &zn::right, width, depth / 2, &StdWallSnap::Wall));
    PutAttachZGroup(a, &zg::right);
    // The drawing shapes' corners: appended after the others when made, reshaped in place.
    Attach* drawCorners = MakeCornerDrawAttaches(0, 0, width, depth);
    if (!list) {
        a->next = drawCorners;
        while (a->next) a = a->next;
    }
    keep(
        AttachLineXY(a, &StdWallZname::upLine, width, 0, 0, 0, 3 * kPi / 2, 0.01, &zt::WallUpLine));
    PutAttachZGroup(a, &StdWallZgroup::upLine);
    keep(AttachLineXY(a, &StdWallZname::downLine, width, depth, 0, depth, kPi / 2, 0.01,
                      &zt::WallDownLine));
    PutAttachZGroup(a, &StdWallZgroup::downLine);
    if (list) EndAttachReshape();
    return list ? list : first;
}

void UpdateWallJoin(Snapper* wall, Snapper* other)
{
    SnapperWallGraph graph;
    WallJoiner(graph).UpdateWallJoin(wall, other);
}

void UpdateWallJoinAndAttaches(Snapper* wall, Snapper* other)
{
    UpdateWallJoin(wall, other);
    UpdateAttaches(wall);
}

void UpdateWallEndChains(Snapper* wall)
{
    SnapperWallGraph graph;
    WallJoiner(graph).UpdateWallEndChains(wall);
}

void DefineWallStretchClass()
{
    SetWallTurnSlots(
        NewSnapClass("StdCommonWall", "WallStretchClass",
                     static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"))));
}

void DefineWallClass()
{
    gBasicSnapClass = static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass"));
    gStretchClass = static_cast<SnapClass*>(GetClass("StdCommonWall", "WallStretchClass"));
    if (!gStretchClass)
        gStretchClass = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    SnapperClass* klass =
        NewSnapperClass("StdCommonWall", "Wall", GetObjCursorClass(), nullptr, nullptr);
    gWallClass = klass;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kStdDrawingTypeChanged, &ApplyWallPartsVisibility);
    SetStdSlot(klass, kCursorConnected, &Connected);
    SetStdSlot(klass, kSlotDisconnected, &Disconnected);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kWallSlotUpdateAttaches, &UpdateAttaches);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdLimitWidth, &LimitWidth);
    SetStdSlot(klass, kStdLimitDepth, &LimitDepth);
    SetStdSlot(klass, kWallSlotAnimateWidth, &AnimateWidth);
    SetStdSlot(klass, kWallSlotAnimateDepth, &AnimateDepth);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kWallSlotDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kWallSlotStretchBreak, &StretchBreak);
    SetStdSlot(klass, kWallSlotStretchMend, &StretchMend);
    SetStdSlot(klass, kWallSlotMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdEndStretchAnimation, &EndStretchAnimation);
    SetStdSlot(klass, kWallSlotExtendStretchActiveSnaps, &ExtendStretchActiveSnaps);
    SetStdSlot(klass, kWallSlotFirstDropStretch, &FirstDropStretch);
    SetStdSlot(klass, kWallSlotGet3D, &GetWall3D);
    SetStdSlot(klass, kWallSlotBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kWallSlotExit, &Exit);
    SetStdSlot(klass, kStdClick2, &WallClick2);
    SetStdSlot(klass, kStdGetContextMenu, &GetWallContextMenu);
    PutClassGraphs(klass, BuildWallOutline(nullptr, 0.9, 0.3), BuildWallArea({}, 0.9, 0.3));
    PutClassSnaps(klass, BuildWallSnaps(nullptr, 0.9, 0.3), 0.9,
                  BuildWallAttaches(nullptr, 0.9, 0.3));
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcs::width, 0.9},          {&zcs::depth, 0.3},
        {&zcs::height, 2.7},         {&zp::z, 0},
        {&zp::WallLeftHeight, 2.7},  {&zp::WallRightHeight, 2.7},
        {&StdWallProp::xLeftUp, 0},  {&StdWallProp::xLeftDown, 0},
        {&StdWallProp::xRightUp, 0}, {&StdWallProp::xRightDown, 0},
        {&zcs::minWidth, 0.3},       {&zcs::maxWidth, 100},
        {&zcs::stepWidth, 0.1},      {&zcs::minDepth, 0.1},
        {&zcs::maxDepth, 3},         {&zcs::stepDepth, 0.1},
        {&zcp::RotateStep, kPi / 4}, {&zcs::UpThick, 0.15},
        {&zcs::DownThick, 0.15},
    };
    for (const Default& d : reals) PutRealProp(klass, d.symbol, d.value);
    PutProp(klass, &StdWallProp::leftSideOn, 1);
    PutProp(klass, &StdWallProp::rightSideOn, 1);
    PutProp(klass, &zcs::AutoInvalidate, 1);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &StdWallProp::SkirtingType, 1);
    PutProp(klass, &StdWallProp::CovingType, 0);
    DeclareWallSurfaces(klass);
}
