// Banisters: straight rails along a flight's side, along a landing's edge or on from another
// banister. On a flight a banister takes its length and height and is wooden on steps, steel on
// ramps; on a landing edge it fills the free gap around the pointer; a disconnected banister
// goes (undo brings it back).
#include <cmath>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/wall/body3dslot.h"
#include "std/wall/newstairs/kit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsbody.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wallsyms.h"

// Draws, sizes, joins and removes banisters through the slots registered in DefineBanisterClass.
// While a banister is dragged, DoSnap copies a flight's length and height or has FitToLanding
// measure the free gap on a landing's edge, reshapes the banister and then attaches it; a failed
// attempt goes to DontSnap, which puts it back to half a metre. Connected then sets the level from
// what was joined, and UpdateActivation picks the snaps that stay active. The length lives in
// three properties that must agree: depth, and UpThick and DownThick at half of it each, which the
// gap search of other banisters reads.
ZR_SOURCE_NAME("std/wall/newstairs/banister");

using namespace stairs;

namespace {

// These two slots are addressed by number. Disconnect also asks for its parent under the same
// number, so registration and parent call must keep sharing the constant, or the chain would run
// another slot's handler.
constexpr int32_t kSlotUpdateActivation = 135;
constexpr int32_t kSlotDisconnect = 20;

// Passed as the filter both to the gap measurement and to the free-place search, so neither leaves
// out a neighbour that the other counts.
int32_t AcceptAll(Snapper*) { return 1; }

// The holder may be a banister or the class itself: DefineBanisterClass passes the class to draw
// the default picture. The rail is 0.05 wide, centred on the axis, and starts at y = 0, so the
// origin is the banister's up end and not its middle.
Graph* RailGraph(const PropertyHolder* holder, double d)
{
    Graph* g = NewGraph();
    Graph* rail = AddGRect(g, -0.025, 0, 0.05, d, &gd::None);
    const rgb colour = GetSurfaceRGB(holder, "Rail");
    SetGraphFillColor(rail, colour);
    SetGraphLineColor(rail, colour);
    return g;
}

Graph* FootprintGraph(double w, double d)
{
    Graph* g = NewGraph();
    AddGRect(g, -w / 16, 0, w / 8, d, &gd::None);
    return g;
}

// A null list builds new snaps; otherwise the existing ones are gone over again for length d and
// the same list is returned. The table's order therefore has to stay the same between definition
// and reshape. The two handles sit at the ends, and the snaps for flights and landings sit at d /
// 2, so they move whenever the length changes.
Snap* BanisterSnaps(Snap* list, double d)
{
    if (list) BeginSnapReshape(list);
    auto* handle = static_cast<SnapClass*>(LookupClass(kPkg, "ScaledWidthDepthStretchClass"));
    SnapClass* basic = GetBasicSnapClass();
    // The sides cross over: the banister's right snap goes to a flight's left side and its left
    // snap to the right side. leftBend at y = d meets the Banister attach that another banister
    // carries at y = 0, which is how one rail runs on from the next.
    const struct {
        EnumSym name;
        SnapClass* klass;
        double y, angle;
        EnumSym type, group;
    } snaps[] = {
        {&zn::down, handle, d, kPi / 2, nullptr, nullptr},
        {&zn::up, handle, 0, 3 * kPi / 2, nullptr, nullptr},
        {&zn::right, basic, d / 2, 0, &StdWallSnap::StairsLeft, nullptr},
        {&zn::left, basic, d / 2, kPi, &StdWallSnap::StairsRight, nullptr},
        {&zn::center, basic, d / 2, kPi, &StdWallSnap::Landing, &zg::center},
        {&StdWallZname::leftBend, basic, d, kPi, &StdWallSnap::Banister, &StdWallZgroup::leftBend},
    };
    Snap* first = nullptr;
    Snap* s = nullptr;
    for (const auto& def : snaps) {
        s = NewSnapXY(kPkg, def.klass, s, 0, def.y, def.angle, def.type, def.name);
        PutSnapShowSymbol(s, 1);
        if (def.group) PutSnapZGroup(s, def.group);
        if (def.name == &StdWallZname::leftBend) PutSnapNoDrag(s, 1);
        if (!first) first = s;
    }
    return list ? list : first;
}

// The attach at the up end is what a following banister's leftBend joins. The draw attaches are
// linked behind it just when the list is new; in a reshape the chain is already linked and is left
// alone.
Attach* BanisterAttaches(Attach* list, double w, double d)
{
    if (list) BeginAttachReshape(list);
    Attach* first = AttachPointXY(nullptr, &zn::up, 0, 0, &StdWallSnap::Banister);
    AttachAngleXY(first, 0, 0, 3 * kPi / 2, nullptr);
    Attach* draw = MakeDrawAttaches(0, w, d);
    if (!list) first->next = draw;
    if (list) EndAttachReshape();
    return list ? list : first;
}

// Rebuilds everything that depends on width and depth from the stored properties. Callers
// therefore store the new size first and reshape afterwards.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    Graph* g = NewGraph();
    AppendGraph(g, RailGraph(obj, d));
    PutObjGraphs(obj, g, FootprintGraph(w, d));
    BanisterSnaps(obj->snap, d);
    BanisterAttaches(obj->attach, w, d);
    InvalidateBoundBox(obj);
}

// Keeps the three length properties together. The half values are measured from the middle, where
// a landing holds the banister: a length of 1.2 reaches 0.6 to either side.
void PutLength(Snapper* obj, double len)
{
    PutRealProp(obj, &zcs::depth, len);
    PutRealProp(obj, &zap::UpThick, len / 2);
    PutRealProp(obj, &zap::DownThick, len / 2);
}

// Sets the two halves for the length v being animated before the parent runs; the depth itself is
// not written here.
void AnimateDepth(Snapper* obj, PointValue p, double v)
{
    PutRealProp(obj, &zap::UpThick, v / 2);
    PutRealProp(obj, &zap::DownThick, v / 2);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue, double)>(kStdAnimateDepth))
        parent(obj, p, v);
}

// Parts the banister from flight or landing before the parent's stretch work. StretchMend goes
// through the same three names, so a name added to one list belongs in the other too.
void StretchBreak(Snapper* obj)
{
    for (EnumSym s : {&zn::center, &zn::left, &zn::right}) SafeBreakSnapNameConnect(obj, s);
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdStretchBreakObj)) parent(obj);
}

void StretchMend(Snapper* obj)
{
    for (EnumSym s : {&zn::center, &zn::left, &zn::right}) SafeMendSnapNameConnect(obj, s);
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdStretchMendObj)) parent(obj);
}

// Where a flight's axis, lengthened half a metre past each end, crosses the edge.
PointValue AxisCrossing(Snapper* flight, LineValue edge)
{
    const PointValue u = GetSnapGlobalPos(flight, &zn::up);
    const PointValue d = GetSnapGlobalPos(flight, &zn::down);
    // Each end is pushed outwards along the line from the opposite end. A flight that stops at the
    // landing's edge, or less than half a metre short of it, thus still gives a crossing to
    // measure from.
    const PointValue a = GetPolarPoint(u, GetPointAngle(d, u), 0.5);
    const PointValue b = GetPolarPoint(d, GetPointAngle(u, d), 0.5);
    int found = 0;
    PointValue at {};
    IntersectSegments(edge, LineValue {a, b}, &found, &at);
    return found ? at : PointValue {kUpDownNoDistance, kUpDownNoDistance};
}

// Sizes the banister to the free gap around q on the landing's edge; *centre becomes the gap's
// middle.
// Answers 0 when nothing changed, 1 when the length changed and -1 when the gap is too short.
int FitToLanding(Snapper* obj, Snapper* landing, Attach* attach, PointValue q, PointValue* centre)
{
    const LineValue edge = GetAttachLineGlobal(attach);
    const PointValue e0 = edge.p1;
    // The neighbours are asked for afresh, since the banister or others may have moved or changed
    // length since the list was last made.
    InvalidateUpDown(landing, GetAttachName(attach));
    std::vector<EdgeItem> items;
    if (pseq* list = GetUpDownItems(obj, attach, &AcceptAll)) {
        for (int i = 0, n = CountSeq(list); i < n; i++) {
            auto* item = static_cast<UpDownItem*>(GetPSeq(list, i));
            Snapper* x = item ? item->snapper : nullptr;
            // The list's own floor and roof items bound nothing on a landing's edge.
            if (!x || x == obj || item->temporary) continue;
            // A flight blocks the edge where its axis meets it, which can differ from the item's
            // own point; other neighbours are taken at that point.
            const PointValue t =
                IsBasicStairs(x) ? AxisCrossing(x, edge) : MakePoint(item->x, item->y);
            // A flight that misses the edge keeps the no-distance mark; measuring to its
            // placeholder point would give a meaningless length.
            const double dist = t.x >= kUpDownNoDistance ? kUpDownNoDistance : GetDistance(e0, t);
            items.push_back({dist, Real(x, &zap::UpThick), Real(x, &zap::DownThick)});
        }
    }
    const BanisterGap gap =
        FindBanisterGap(GetDistance(e0, q), GetDistance(edge.p1, edge.p2), items);
    // A gap shorter than a banister can be leaves no room.
    if (!(gap.length >= Real(obj, &zcs::minDepth))) return -1;
    *centre = GetPolarPoint(e0, GetPointAngle(edge.p1, edge.p2), gap.start + gap.length / 2);
    if (std::fabs(gap.length - Real(obj, &zcs::depth)) < kEps) return 0;
    PutLength(obj, gap.length);
    return 1;
}

// Answers 0 when nothing was joined, otherwise what SnapToAttach answers. The size is settled
// before the place, because the search for a free place depends on how long the banister is.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* c)
{
    Attach* attach = c->attach;
    Snapper* other = attach ? attach->obj : nullptr;
    if (!other || !c->snap) return 0;
    bool changed = false;
    if (IsBasicStairs(other)) {
        // Differences below kEps are ignored, so dragging along one flight does not reshape the
        // banister at each step.
        for (EnumSym s : {&zcs::depth, &zcs::height}) {
            if (std::fabs(Real(other, s) - Real(obj, s)) >= kEps) {
                PutRealProp(obj, s, Real(other, s));
                changed = true;
            }
        }
        if (changed) {
            PutRealProp(obj, &zap::UpThick, Real(obj, &zcs::depth) / 2);
            PutRealProp(obj, &zap::DownThick, Real(obj, &zcs::depth) / 2);
        }
        const int32_t type = IsRamp(other) ? 0 : 1;
        // The type is set again just when it differs, so surfaces given to a banister whose type
        // already suits the flight are not overwritten.
        if (GetPropOrNil(obj, &StdWallProp::BanisterType) != type) SetBanisterType(obj, type);
    }
    PointValue at = c->point;
    const bool landing = IsLanding(other) != 0;
    if (landing) {
        const int fit = FitToLanding(obj, other, attach, c->point, &at);
        if (fit < 0) {
            // Asked through the object's slot and not by a direct call, so a class that replaces
            // the slot is respected. DontSnap also takes back a length copied or fitted earlier in
            // the drag.
            if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap))
                dont(obj, p);
            return 0;
        }
        changed = fit > 0;
    }
    // The snaps must be at the new half length before the banister is placed by one of them;
    // otherwise it would be off by half the change in length.
    if (changed) {
        AnimateReshaped(obj);
        ReshapeObj(obj);
    }
    InvalidateUpDown(other, GetAttachName(attach));
    // On a landing's edge the banister fills the gap it measured, which fits it exactly: the
    // free-place search, which takes an exact fit for no room, is not asked there.
    if (!landing) {
        int32_t noRoom = 0;
        FindFreeAttachPos(obj, attach, at, &AcceptAll, nullptr, 4, 0, &noRoom, &at);
        if (noRoom) {
            if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap))
                dont(obj, p);
            return 0;
        }
    }
    return SnapToAttach(obj, c->snap, attach, c->angle, at);
}

void DontSnap(Snapper* obj, PointValue p)
{
    // A banister being dragged free does not keep the length of the last flight or landing it
    // touched. A dropped one keeps its length, as does one joined at its centre. The exact
    // comparison works because 0.5 is stored as this same constant.
    if (!GetSnapNameConnect(obj, &zn::center) && Real(obj, &zcs::depth) != 0.5 && !IsDropped(obj)) {
        PutLength(obj, 0.5);
        AnimateReshaped(obj);
        ReshapeObj(obj);
    }
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
}

// A banister joined to another banister matches neither case and keeps its level. Both cases check
// that the named snap is joined to this very object, since a banister may have other connections.
void Connected(Snapper* obj, Snapper* other)
{
    const double zO = Real(other, &zp::z);
    if (IsBasicStairs(other) && (GetSnapNameConnect(obj, &zn::left) == other ||
                                 GetSnapNameConnect(obj, &zn::right) == other))
        PutRealProp(obj, &zp::z, zO);
    else if (IsLanding(other) && GetSnapNameConnect(obj, &zn::center) == other)
        PutRealProp(obj, &zp::z, zO + 2.7 - kStairsLevelStep);
    SnapStationary(obj);
}

// A banister torn loose goes; undo brings it back joined as it was, so what it was joined to is
// recorded with it.
void Disconnect(Snapper* obj, Snap* snap, intptr_t value)
{
    // Both records are made before the parent slot runs, while the connection still exists, so
    // that undo finds the join. The other object is recorded ahead of the deletion. While undo
    // itself is running, nothing new is recorded.
    if (!IsUndoing()) {
        if (Snapper* other = snap ? GetSnapConnectRaw(obj, snap) : nullptr) UndoChangeObj(other);
        UndoDeleteObj(obj);
    }
    if (auto parent = ParentSlot<void (*)(Snapper*, Snap*, intptr_t)>(kSlotDisconnect))
        parent(obj, snap, value);
    // Comes last because the parent slot still works on the object.
    PutInDeadpool(obj, 1);
}

// The first join found decides, in the order right, left, centre, bend. The stretch handles are
// active just when there is no join, so a length taken from a flight or landing cannot be dragged
// away from it.
void UpdateActivation(Snapper* obj)
{
    const bool right = GetSnapNameConnect(obj, &zn::right) != nullptr;
    const bool left = GetSnapNameConnect(obj, &zn::left) != nullptr;
    const bool center = GetSnapNameConnect(obj, &zn::center) != nullptr;
    // A bend counts from either side: this banister runs on from another, or another runs on from
    // its up end.
    const bool bend =
        GetSnapNameConnect(obj, &StdWallZname::leftBend) || GetAttachNameConnect(obj, &zn::up);
    for (Snap* s = obj->snap; s; s = s->next) {
        const EnumSym n = GetSnapName(s);
        bool on;
        if (right)
            on = n == &zn::right;
        else if (left)
            on = n == &zn::left;
        else if (center)
            on = n == &zn::center;
        else if (bend)
            on = n == &StdWallZname::leftBend;
        else
            on = n == &zn::up || n == &zn::down;
        PutSnapActive(s, on ? 1 : 0);
    }
}

// The parent goes first so that activation is worked out from the state it leaves behind.
void UpdateStateChange(Snapper* obj)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    UpdateActivation(obj);
    ReshapeObj(obj);
    FollowLock(obj);
}

int32_t BeginDisplay(Snapper* obj)
{
    if (GetCursorMode() != 3) return 0;
    SetDisplayTabs(obj, GetRs(kPkg, "WallStretchTabs"));
    NewDisplayTextField(obj, "RectDepth", GetRs(kPkg, "Length"), 1);
    // ShowMessage fills this field by its name, so the two strings must match.
    NewDisplayValueField(obj, "RectDepthValue", 0);
    return 1;
}

void ShowMessage(Snapper* obj)
{
    if (GetCursorMode() != 3) return;
    if (HasDisplay(obj)) {
        SetDisplayFieldDist(obj, "RectDepthValue", Real(obj, &zcs::depth));
        InvalidateDisplay(obj);
    }
    BanisterInfoText(obj);
}

void Select(Snapper* obj, PointValue p)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(obj, p);
    // The parent's selection work may have removed the object, so it is checked again before its
    // length is read.
    if (IsAlive(obj) && obj->klass) BanisterInfoText(obj);
}

double StandOn3Dz(Snapper* obj, PointValue) { return Real(obj, &zp::z) - kBanisterRailHeight; }

// The height listed is the banister's property, which DoSnap copies from a flight. The status line
// shows the fixed rail height instead, so the two can differ for the same banister.
void Parts(Snapper* obj, ItemList* list)
{
    char d[30], h[30], note[300];
    FormatDistUnit(d, sizeof d, Real(obj, &zcs::depth), 0);
    FormatDistUnit(h, sizeof h, Real(obj, &zcs::height), 1);
    mSafeSPrintf(note, "%sx%s", d, h);
    AddStdComponentItem(list, "Banister", note);
}

// Three uprights and two crossbars as x, y, width and height. The bars run from -0.05 to 1.10 and
// so stand out 0.05 beyond the outer uprights, which end at 0 and 1.05.
Graph* ToolboxPicture()
{
    Graph* g = NewGraph();
    const double rects[5][4] = {
        {0, 0, 0.05, 1.0},      {0.5, 0, 0.05, 1.0},       {1.0, 0, 0.05, 1.0},
        {-0.05, 0, 1.15, 0.05}, {-0.05, 0.25, 1.15, 0.05},
    };
    for (const auto& r : rects)
        SetGraphFillColorIndex(AddGRect(g, r[0], r[1], r[2], r[3], &gd::None), 1);
    return g;
}

Graph* ToolboxShape(Snapper*) { return ToolboxPicture(); }

void SetRailMaterial(SurfaceTable* table, const char* surface, const char* material)
{
    // A table without the named surface is passed over silently.
    if (SurfaceRecord* s = GetSurface(table, surface))
        SetSurfaceState(s, NewSurfaceMaterialName(material));
}

}  // namespace

// Narrows the whole edge to the nearest neighbour on each side of q, then takes off their
// thicknesses. With an edge of 4, q = 2 and neighbours at 1 (upThick 0.5) and 3 (downThick 0.6),
// the gap starts at 1.5 and is 3 - 1 - 0.5 - 0.6 = 0.9 long. Without neighbours it is the whole
// edge.
BanisterGap FindBanisterGap(double q, double edgeLength, const std::vector<EdgeItem>& items)
{
    double nearDist = 0, farDist = edgeLength, nearThick = 0, farThick = 0;
    for (const EdgeItem& x : items) {
        // A neighbour within kEps of q counts as lying on the near side. Of two at the same
        // distance the first keeps its thickness, and one at the very start of the edge does not
        // count. The length may come out negative, which callers must expect.
        if (x.t - q >= kEps) {
            if (farDist - x.t >= kEps) {
                farDist = x.t;
                farThick = x.downThick;
            }
        } else if (x.t - nearDist >= kEps) {
            nearDist = x.t;
            nearThick = x.upThick;
        }
    }
    return {nearDist + nearThick, farDist - nearDist - nearThick - farThick};
}

double BanisterGapLength(double q, double edgeLength, const std::vector<EdgeItem>& items)
{
    return FindBanisterGap(q, edgeLength, items).length;
}

int32_t IsBanister(const Snapper* obj)
{
    auto* k = GetClass(kPkg, "Banister");
    // Answers 0 for null, for an object without a class and when the Banister class is not found.
    return obj && obj->klass && k && IsInstanceOf(k, obj) ? 1 : 0;
}

// Type 0 is steel; any other value gets the wooden surfaces. The plan's rail colour is read from
// the Rail surface when the graph is built, so a caller that wants the plan to follow reshapes
// afterwards, as the dialog does.
void SetBanisterType(Snapper* banister, int32_t type)
{
    PutProp(banister, &StdWallProp::BanisterType, type);
    SurfaceTable* table = GetOwnSurfaces(banister);
    if (type == 0) {
        SetRailMaterial(table, "RailHolder", "Black");
        SetRailMaterial(table, "Rail", "Black");
    } else {
        SetRailMaterial(table, "RailHolder", "PastelBlue");
        if (SurfaceRecord* rail = GetSurface(table, "Rail"))
            SetSurfaceColor(rail,
                            NewSurfaceColor(GetIndexColor(29), "DarkBrown", nullptr, nullptr));
        SetRailMaterial(table, "Rail", "BrownBeech");
    }
    // A banister still being dragged is not refreshed from here.
    if (IsDropped(banister)) RefreshStairsObj(banister);
}

void BanisterInfoText(Snapper* banister)
{
    char d[50], h[50], text[1000];
    FormatDist(d, sizeof d, Real(banister, &zcs::depth));
    // The rail's own height above what it runs on, whatever the flight's rise.
    FormatDist(h, sizeof h, kBanisterRailHeight);
    mSafeSPrintf(text, "%s %s  %s %s", GetRs(kPkg, "Length"), d, GetRs(kPkg, "Height"), h);
    PutStatusText(text);
}

void DefineBanisterClass()
{
    SnapperClass* klass = NewSnapperClass(kPkg, "Banister", RectCenter(), nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdLoaded, &WallPartsLoaded);
    SetStdSlot(klass, kStdPasted, &LockPasted);
    SetStdSlot(klass, kSelToolboxActive, &WallPartsToolboxActive);
    SetStdSlot(klass, kStdDrawingTypeChanged, &WallPartsDrawingTypeChanged);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateDepth, &AnimateDepth);
    SetStdSlot(klass, kStdStretchBreakObj, &StretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &StretchMend);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kSlotDisconnect, &Disconnect);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kSlotUpdateActivation, &UpdateActivation);
    SetStdSlot(klass, kStdBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kWallSlotGet3D, &GetStairsFamily3D);
    SetStdSlot(klass, kStdVerifyLoad, &FamilyVerifyLoad);
    SetFamilyDialogSlots(klass);
    RecordSizeStretches(klass);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcs::width, 1.2},      {&zcs::depth, 1.2},
        {&zcs::height, 2.7},     {&StdWallProp::StairStepHeight, 0.18},
        {&zap::DownThick, 0.6},  {&zap::UpThick, 0.6},
        {&zcs::minWidth, 0.1},   {&zcs::maxWidth, 10},
        {&zcs::stepWidth, 0.05}, {&zcs::minDepth, 0.1},
        {&zcs::maxDepth, 20},    {&zcs::stepDepth, 0.05},
    };
    for (const Default& def : reals) PutRealProp(klass, def.symbol, def.value);
    PutProp(klass, &StdWallProp::Material, 0);
    PutProp(klass, &zap::LineStepFloor, 1);
    PutProp(klass, &zap::LineStepRoof, 1);
    // Must agree with the beech rail and pastel blue holder set below: DoSnap leaves the surfaces
    // alone when the type already matches, so a new banister on steps shows these defaults.
    PutProp(klass, &StdWallProp::BanisterType, 1);
    PutProp(klass, &zp::LockedOnDrawing, 0);
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutFamilySurface(table, "RailHolder", "SrfStairRailHolder", kSurfaceState, 0, -1, nullptr,
                     "PastelBlue", false);
    PutFamilySurface(table, "Rail", "SrfStairRail", kSurfaceState, 1, 29, "DarkBrown", "BrownBeech",
                     false);
    LoadClassSurfaces(klass);
    Graph* g = NewGraph();
    // Follows the surfaces because RailGraph reads the class's Rail colour. The lengths here
    // repeat the default depth of 1.2.
    AppendGraph(g, RailGraph(klass, 1.2));
    PutClassGraphs(klass, g, FootprintGraph(1.2, 1.2));
    PutClassSnaps(klass, BanisterSnaps(nullptr, 1.2), 0.9, BanisterAttaches(nullptr, 1.2, 1.2));
}
