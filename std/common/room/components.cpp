// Area rooms' components, highlighting and the area-room cache.
#include "std/common/room/components.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/room.h"
#include "std/common/stdsyms.h"

namespace {

struct RedrawGathering {
    RedrawGathering() { GatherRedraws(); }
    ~RedrawGathering() { EndGatherRedraws(); }
    RedrawGathering(const RedrawGathering&) = delete;
    RedrawGathering& operator=(const RedrawGathering&) = delete;
};

HashSet* gAreaRooms = nullptr;
Curve* gOutline = nullptr;  // the outline of the room being searched, while the search runs

// The inside test of an outline, asked for thousands of objects in one search: the same ray and
// crossings as IsPointInsideCurve, the bounds taken once and the edges the ray cannot reach passed
// over. A crossing of two segments that are not both flat lies on each within rounding, so an
// edge whose box stays clear of the ray's is passed over and the answers are the same.
class OutlineTest {
public:
    struct Edge {
        LineValue line;
        double x0, x1, y0, y1;
        bool xExact, yExact;
    };

    explicit OutlineTest(const Curve* outline)
    {
        const pseq* seq = outline ? outline->points : nullptr;
        if (!seq || seq->last < seq->first) return;
        arcRes_ = outline->arcRes;
        min_ = {HugeCoord, HugeCoord};
        max_ = {-HugeCoord, -HugeCoord};
        PointValue prev {};
        for (int i = seq->first; i <= seq->last; i++) {
            const auto* c = static_cast<const CurvePoint*>(seq->cells[i]);
            const PointValue p {c->x, c->y};
            if (!(p.x > min_.x)) min_.x = p.x;
            if (!(p.y > min_.y)) min_.y = p.y;
            if (p.x > max_.x) max_.x = p.x;
            if (p.y > max_.y) max_.y = p.y;
            if (i > seq->first) edges_.push_back(MakeEdge(prev, p));
            prev = p;
        }
        valid_ = !(min_.x > max_.x);
    }

    bool Inside(PointValue p) const
    {
        if (!valid_) return false;
        const LineValue ray {{min_.x - (max_.x - min_.x), p.y + arcRes_}, p};
        const Edge r = MakeEdge(ray.p1, ray.p2);
        const bool rayFlat = !r.xExact && !r.yExact;
        int crossings = 0;
        for (const Edge& e : edges_) {
            if (!rayFlat && (e.xExact || e.yExact) &&
                (e.x1 + kNear < r.x0 || e.x0 - kNear > r.x1 || e.y1 + kNear < r.y0 ||
                 e.y0 - kNear > r.y1))
                continue;
            crossings += DoSegmentsIntersect(e.line, ray) ? 1 : 0;
        }
        return crossings % 2 != 0;
    }

    const std::vector<Edge>& Edges() const { return edges_; }

private:
    // Far beyond the rounding of a crossing point.
    static constexpr double kNear = 1e-6;

    static Edge MakeEdge(PointValue a, PointValue b)
    {
        // Above the kernel's flat limit: a range this wide is checked as it stands.
        constexpr double kExact = 1e-9;
        Edge e {{a, b},
                std::min(a.x, b.x),
                std::max(a.x, b.x),
                std::min(a.y, b.y),
                std::max(a.y, b.y),
                false,
                false};
        e.xExact = e.x1 - e.x0 >= kExact;
        e.yExact = e.y1 - e.y0 >= kExact;
        return e;
    }

    std::vector<Edge> edges_;
    PointValue min_ {}, max_ {};
    double arcRes_ = 0;
    bool valid_ = false;
};
const OutlineTest* gOutlineTest = nullptr;  // gOutline's, while the search runs
// While a search runs, per object: whether its connected group has a member inside the room,
// and whether the group was handed the room in this search. Nothing moves or connects during a
// search, so each group is walked once or twice, not once per member.
enum GroupState : uint8_t {
    kGroupOutside,
    kGroupInside,
    kGroupHanded
};
std::unordered_map<const Snapper*, GroupState>* gGroups = nullptr;
const Snapper* gSearched = nullptr;  // the room those answers are about

bool gSearchedIsArea = false;
// The last inside test of the search: a candidate is asked again as its group is handed the room.
const Snapper* gLastInsideObj = nullptr;
bool gLastInside = false;
// The last class asked whether it is a room's during a search: a plan has few classes and many
// objects of each.
const void* gLastClass = nullptr;
bool gLastClassIsRoom = false;

std::unordered_map<const Snapper*, GroupState>* GroupsOf(const Snapper* room)
{
    return room == gSearched ? gGroups : nullptr;
}

bool IsRoomObj(const Snapper* obj)
{
    if (!gGroups) return IsAnyRoom(obj) != 0;
    if (!IsFullyAlive(obj)) return false;
    if (obj->klass != gLastClass) {
        gLastClass = obj->klass;
        gLastClassIsRoom = IsAnyRoom(obj) != 0;
    }
    return gLastClassIsRoom;
}
int32_t (*gDragging)() = nullptr;

constexpr double kArcRes = 0.1;

intptr_t Key(const Snapper* obj) { return reinterpret_cast<intptr_t>(obj); }

Snapper* SnapperProp(const Snapper* obj, EnumSym symbol)
{
    return obj ? reinterpret_cast<Snapper*>(GetPropOrNil(obj, symbol)) : nullptr;
}

bool IsDragInProgress() { return gDragging ? gDragging() != 0 : GetAnimation() != nullptr; }

PointValue BoxCentre(Snapper* obj) { return GetRectCenter(GetObjBoundBox(obj)); }

bool IsInside(const Curve* outline, PointValue c)
{
    return outline && IsPointInsideCurve(outline, c) != 0;
}

void CallHighlight(Snapper* obj, int32_t on)
{
    if (auto highlight = ObjSlot<int32_t (*)(Snapper*, int32_t)>(obj, kBasicHighlight))
        highlight(obj, on);
}

bool IsLone(const Snapper* obj)
{
    return !(GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr);
}

// Called for live objects only.
void SetOrClearRoomComponent(Snapper* obj, Snapper* room, HashSet* toClear)
{
    Snapper* r = GetObjRoom(obj);
    if (r == room && !IsInAreaRoom(obj, room)) {
        PutHashSet(toClear, Key(obj));
        return;
    }
    if (r) return;
    const bool inside = IsInAreaRoom(obj, room) != 0;
    auto* groups = GroupsOf(room);
    // A lone object inside takes the room itself: no group to walk, no visit to mark (a room
    // object is never inside).
    if (groups && IsLone(obj)) {
        if (inside)
            if (auto setRoom = ObjSlot<void (*)(Snapper*, Snapper*)>(obj, kStdSetRoom))
                setRoom(obj, room);
        return;
    }
    if (inside || IsGroupInAreaRoom(obj, room)) {
        // A group handed the room once in this search has nothing more to take: its members
        // left without it lie outside.
        if (groups) {
            auto known = groups->find(obj);
            if (known != groups->end() && known->second == kGroupHanded) return;
        }
        std::vector<Snapper*> group;
        SetGroupRoom(room, obj, groups ? &group : nullptr);
        // Only the members left without a room can come here again.
        if (groups && group.size() > 1)
            for (Snapper* m : group)
                if (!GetObjRoom(m)) (*groups)[m] = kGroupHanded;
    }
}

void ClearRoomComponents(HashSet* set)
{
    if (set->count < 1) return;
    // A member whose group was cleared before it has no room left: its walk would change nothing.
    for (Snapper* m : GetSetMembers(set)) {
        if (!GetObjRoom(m)) continue;
        // A lone member leaves by itself: no group to walk.
        if (IsFullyAlive(m) && IsLone(m))
            ClearObjRoom(m);
        else
            ClearGroupRoom(m);
    }
    ClearHashSet(set);
    // Groups that lost the room may take it again.
    if (gGroups)
        for (auto& [obj, state] : *gGroups)
            if (state == kGroupHanded) state = kGroupInside;
}

// The time check of a pass: true when the pass must end.
bool TimeIsUp(double t0, int pass)
{
    // Only a drag is limited: a drop reads no clock per member.
    if (!IsDragInProgress()) return false;
    const double elapsed = GetTimeMs() - t0;
    if (elapsed - kRoomSearchLimitMs < 1e-10) return false;
    if (IsDeveloper())
        zprintf(pass == 1 ? "StdCommonRoomFindAndSetRoomComponents (1): Time limit %g is up, %g, "
                            "for interactivity\n"
                          : "   StdCommonRoomFindAndSetRoomComponents (2): Time limit %g is up, "
                            "%g, for interactivity\n",
                kRoomSearchLimitMs, elapsed);
    return true;
}

// The room and its label, without the members.
void HighlightRoomOnly(Snapper* room, int32_t on)
{
    CallHighlight(room, on);
    if (Snapper* label = SnapperProp(room, &StdCommonProp::TextField)) {
        // A room is never lost for its label: one that died is made anew.
        if (!IsFullyAlive(label)) {
            RemoveProp(room, &StdCommonProp::TextField);
            label = MakeAreaRoomLabel(room);
            gLastInsideObj = nullptr;  // the new label may take a freed object's place
        }
        if (label) CallHighlight(label, on);
    }
}

std::vector<PointValue> OutlinePoints(const Curve* outline)
{
    std::vector<PointValue> points;
    const pseq* seq = outline ? outline->points : nullptr;
    for (int i = seq ? seq->first : 0; seq && i <= seq->last; i++) {
        const auto* p = static_cast<const CurvePoint*>(seq->cells[i]);
        points.push_back(PointValue {p->x, p->y});
    }
    return points;
}

// What the last whole search of a room left. When nothing but the room changed since, and its
// outline only moved (a drag step), an object away from the path the outline's edges swept keeps
// its answer: only the objects near that path are tested again.
struct LastSearch {
    const Snapper* room = nullptr;
    std::vector<PointValue> outline;
    uint64_t gridChanges = 0;
    const Snapper* gridLast = nullptr;
    uint64_t memberships = 0;
    const HashSet* members = nullptr;
    int32_t memberCount = 0;
};
LastSearch gLast;

void KeepSearch(Snapper* room, View* view, std::vector<PointValue> outline)
{
    gLast.room = room;
    gLast.outline = std::move(outline);
    gLast.gridChanges = GetGridChanges(view, &gLast.gridLast);
    gLast.memberships = GetRoomMembershipChanges();
    gLast.members = GetRoomSet(room);
    gLast.memberCount = gLast.members ? gLast.members->count : 0;
}

// The distance the outline moved by since the room's last search, when that search still holds
// for everything but the moved edges.
bool MovedSinceLastSearch(const Snapper* room, View* view, const std::vector<PointValue>& outline,
                          PointValue* moved)
{
    if (gLast.room != room || !view || outline.size() < 3 || outline.size() != gLast.outline.size())
        return false;
    const Snapper* last = nullptr;
    const uint64_t changes = GetGridChanges(view, &last);
    // Only the room itself may have changed in the grid since.
    const bool gridKept = (changes == gLast.gridChanges && last == gLast.gridLast) ||
                          (changes == gLast.gridChanges + 1 && last == room);
    const HashSet* members = GetRoomSet(room);
    if (!gridKept || GetRoomMembershipChanges() != gLast.memberships || members != gLast.members ||
        (members ? members->count : 0) != gLast.memberCount)
        return false;
    const PointValue d {outline[0].x - gLast.outline[0].x, outline[0].y - gLast.outline[0].y};
    for (size_t i = 0; i < outline.size(); i++)
        if (std::fabs(outline[i].x - gLast.outline[i].x - d.x) > 1e-9 ||
            std::fabs(outline[i].y - gLast.outline[i].y - d.y) > 1e-9)
            return false;
    *moved = d;
    return true;
}

// What lies where an edge of the old outline passed on its way by d: every point that is inside
// one outline and not the other.
void GetSweptObjs(View* view, const std::vector<PointValue>& outline, PointValue d, HashSet* result)
{
    constexpr double kMargin = 1e-6;
    for (size_t i = 0; i < outline.size(); i++) {
        const PointValue a = outline[i], b = outline[(i + 1) % outline.size()];
        const double x0 = std::min({a.x, b.x, a.x + d.x, b.x + d.x}) - kMargin;
        const double y0 = std::min({a.y, b.y, a.y + d.y, b.y + d.y}) - kMargin;
        const double x1 = std::max({a.x, b.x, a.x + d.x, b.x + d.x}) + kMargin;
        const double y1 = std::max({a.y, b.y, a.y + d.y, b.y + d.y}) + kMargin;
        GetGridObjsInRect(view, result, MakeRect(x0, y0, x1 - x0, y1 - y0));
    }
}

// What may lie inside the outline, row by row of the grid: in each row only the part of the box
// the outline crosses, so that a turned room does not take every object of its bound box. An
// object whose centre is inside overlaps the row of its centre within the outline's reach there;
// the margin covers what the inside test's ray takes in beside the outline.
void GetOutlineObjs(View* view, const OutlineTest& test, RectValue box, HashSet* result)
{
    constexpr double kMargin = 0.2;
    constexpr double kMaxRows = 4096;
    const double top = box.y + box.height;
    if (test.Edges().empty() || !(box.height < kMaxRows)) {
        GetGridObjsInRect(view, result, box);
        return;
    }
    for (double y = std::floor(box.y); y < top; y += 1) {
        const double a = std::max(y, box.y), b = std::min(y + 1, top);
        const double lo = a - kMargin, hi = b + kMargin;
        double x0 = HugeCoord, x1 = -HugeCoord;
        for (const OutlineTest::Edge& e : test.Edges()) {
            if (e.y1 < lo || e.y0 > hi) continue;
            const PointValue p = e.line.p1, q = e.line.p2;
            if (!e.yExact) {
                x0 = std::min(x0, e.x0);
                x1 = std::max(x1, e.x1);
                continue;
            }
            // The edge's x where it enters and leaves the row.
            for (double at : {std::clamp(lo, e.y0, e.y1), std::clamp(hi, e.y0, e.y1)}) {
                const double x = p.x + (at - p.y) * (q.x - p.x) / (q.y - p.y);
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        }
        x0 = std::max(x0 - kMargin, box.x);
        x1 = std::min(x1 + kMargin, box.x + box.width);
        if (x0 <= x1) GetGridObjsInRect(view, result, MakeRect(x0, a, x1 - x0, b - a));
    }
}

}  // namespace

int32_t IsAreaRoomTextField(const Snapper* obj)
{
    return IsStdInstanceOf(obj, "AreaRoomTextField") ? 1 : 0;
}

Snapper* GetTextFieldRoom(const Snapper* obj)
{
    return IsAreaRoomTextField(obj) ? SnapperProp(obj, &StdCommonProp::OwnerRoom) : nullptr;
}

Snapper* GetSelectedRoom()
{
    Snapper* obj = GetSelectObj();
    if (!obj || IsAnyRoom(obj)) return obj;
    if (IsAreaRoomTextField(obj)) return GetTextFieldRoom(obj);
    return nullptr;
}

Curve* MakeRoomOutline(Snapper* room)
{
    Graph* path = room ? GetObjGraphNode(room, &gd::GPath) : nullptr;
    Curve* curve = path ? NewCurveFromGraph(path, kArcRes) : nullptr;
    return curve ? TransformCurveBySnapper(curve, room) : nullptr;
}

int32_t IsInAreaRoom(Snapper* obj, Snapper* room)
{
    if (!obj || !room || obj == room || IsRoomObj(obj)) return 0;
    if (room == gSearched ? !gSearchedIsArea : !IsAreaRoom(room)) return 0;
    if (gOutline && room == gSearched) {
        if (obj != gLastInsideObj) {
            gLastInside = gOutlineTest ? gOutlineTest->Inside(BoxCentre(obj))
                                       : IsInside(gOutline, BoxCentre(obj));
            gLastInsideObj = obj;
        }
        return gLastInside ? 1 : 0;
    }
    const PointValue c = BoxCentre(obj);
    if (gOutline) return IsInside(gOutline, c) ? 1 : 0;
    Curve* outline = MakeRoomOutline(room);
    const bool inside = IsInside(outline, c);
    DeleteCurve(outline);
    return inside ? 1 : 0;
}

int32_t IsGroupInAreaRoom(Snapper* obj, Snapper* room)
{
    if (!obj) return 0;
    auto* groups = GroupsOf(room);
    if (groups)
        if (auto known = groups->find(obj); known != groups->end())
            return known->second != kGroupOutside ? 1 : 0;
    bool any = false;
    // An object without connections (or gone) is its own group: no walk.
    if (!IsAlive(obj) || !(GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr)) {
        any = IsFullyAlive(obj) && IsInAreaRoom(obj, room);
        if (groups) (*groups)[obj] = any ? kGroupInside : kGroupOutside;
        return any ? 1 : 0;
    }
    pseq* set = GetConnectedSet(obj, 1, 1, 0, 1);
    for (int i = set ? set->first : 0; set && i <= set->last && !any; i++) {
        auto* m = static_cast<Snapper*>(set->cells[i]);
        if (IsFullyAlive(m) && IsInAreaRoom(m, room)) any = true;
    }
    if (groups) {
        const GroupState state = any ? kGroupInside : kGroupOutside;
        (*groups)[obj] = state;
        for (int i = set ? set->first : 0; set && i <= set->last; i++)
            (*groups)[static_cast<Snapper*>(set->cells[i])] = state;
    }
    if (set) DeleteSeq(set);
    return any ? 1 : 0;
}

void StdCommonRoomFindAndSetRoomComponents(Snapper* room)
{
    if (!room || !IsFullyAlive(room)) return;
    const double t0 = GetTimeMs();
    // What the search lights and puts out is redrawn as one area.
    const RedrawGathering gathering;
    HashSet* candidates = NewHash(16);
    HashSet* toClear = NewHash(16);
    View* view = GetObjView(room);
    DeleteCurve(gOutline);
    gOutline = MakeRoomOutline(room);
    const OutlineTest test(gOutline);
    gOutlineTest = &test;
    std::vector<PointValue> outline = OutlinePoints(gOutline);
    std::unordered_map<const Snapper*, GroupState> groups;
    gGroups = &groups;
    gSearched = room;
    gSearchedIsArea = IsAreaRoom(room) != 0;
    gLastClass = nullptr;
    gLastInsideObj = nullptr;
    // The answers live on this stack: an unwind through the search must not leave them behind.
    struct Forget {
        bool keep = false;
        ~Forget()
        {
            gGroups = nullptr;
            gSearched = nullptr;
            gLastClass = nullptr;
            gLastInsideObj = nullptr;
            gOutlineTest = nullptr;
            if (!keep) gLast.room = nullptr;
        }
    } forget;
    bool whole = true;
    PointValue moved {0, 0};
    // While dragging only the room moves: a drop, a load or a disconnection searches whole.
    if (IsDragInProgress() && MovedSinceLastSearch(room, view, outline, &moved)) {
        GetSweptObjs(view, gLast.outline, moved, candidates);
        std::vector<Snapper*> tested;
        for (Snapper* c : GetSetMembers(candidates)) {
            if (!IsFullyAlive(c) || IsRoomObj(c)) continue;
            SetOrClearRoomComponent(c, room, toClear);
            tested.push_back(c);
        }
        if (toClear->count > 0) {
            // A member that left takes its group out; what of the group lies inside comes back,
            // as in a whole search.
            const std::vector<Snapper*> before = GetSetMembers(GetRoomSet(room));
            ClearRoomComponents(toClear);
            const HashSet* now = GetRoomSet(room);
            for (Snapper* m : before)
                if (IsFullyAlive(m) && !IsRoomObj(m) && !(now && IsInHashSet(now, Key(m)))) {
                    SetOrClearRoomComponent(m, room, toClear);
                    tested.push_back(m);
                }
            ClearRoomComponents(toClear);
        }
        // The rest of the members are lit already.
        HighlightRoomOnly(room, 1);
        for (Snapper* m : tested)
            if (GetObjRoom(m) == room) CallHighlight(m, 1);
    } else {
        RectValue box = GetObjBoundBox(room);
        box = MakeRect(box.x - 0.1, box.y - 0.1, box.width + 0.2, box.height + 0.2);
        if (view) GetOutlineObjs(view, test, box, candidates);
        for (Snapper* m : GetSetMembers(GetRoomSet(room))) {
            if (!IsFullyAlive(m)) continue;
            if (TimeIsUp(t0, 1)) {
                whole = false;
                break;
            }
            if (IsRoomObj(m)) continue;
            SetOrClearRoomComponent(m, room, toClear);
            RemoveHashSet(candidates, Key(m));
        }
        ClearRoomComponents(toClear);
        for (Snapper* c : GetSetMembers(candidates)) {
            if (TimeIsUp(t0, 2)) {
                whole = false;
                break;
            }
            if (IsFullyAlive(c)) SetOrClearRoomComponent(c, room, toClear);
        }
        ClearRoomComponents(toClear);
        HighlightRoom(room, 1);
    }
    DeleteCurve(gOutline);
    gOutline = nullptr;
    gOutlineTest = nullptr;
    DeleteHash(candidates);
    DeleteHash(toClear);
    gGroups = nullptr;
    gSearched = nullptr;
    // Only a search that tested everything is a base for the next one.
    if (whole && IsFullyAlive(room)) {
        KeepSearch(room, view, std::move(outline));
        forget.keep = true;
    }
}

void SetRoomSearchDragTest(int32_t (*dragging)()) { gDragging = dragging; }

void RoomAfterMoveHook(Snapper* obj, PointValue) { FindObjectRoom(obj); }

void HighlightRoom(Snapper* room, int32_t on)
{
    if (!room || !IsFullyAlive(room)) return;
    // The members' boxes are redrawn as one area.
    const RedrawGathering gathering;
    HighlightRoomOnly(room, on);
    for (Snapper* m : GetSetMembers(GetRoomSet(room)))
        if (IsFullyAlive(m)) CallHighlight(m, on);
}

int32_t HasRoomConnector(const Snapper* obj)
{
    if (!obj) return 0;
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (other && IsFullyAlive(other) && GetPropOrNil(other, &zp::RoomConnected)) return 1;
    }
    return 0;
}

void HighlightObjectRoom(Snapper* obj)
{
    if (!obj || IsRoomMarker(obj)) return;
    Snapper* r = GetObjRoom(obj);
    if (!r) r = GetTextFieldRoom(obj);
    for (Snapper* q : GetSetMembers(GetAreaRoomCache()))
        if (q != r && IsFullyAlive(q)) HighlightRoom(q, 0);
    if (IsAreaRoom(r)) HighlightRoom(r, 1);
}

void UnhighlightObjectRoom(Snapper* obj)
{
    if (!obj || IsAreaRoom(obj)) return;
    Snapper* r = GetObjRoom(obj);
    if (IsAreaRoom(r)) HighlightRoom(r, 0);
}

void RebuildAnyRoom(Snapper* room)
{
    if (!room || !IsFullyAlive(room)) return;
    if (IsAreaRoom(room)) {
        Snapper* label = SnapperProp(room, &StdCommonProp::TextField);
        if (!label || !IsFullyAlive(label)) return;
        if (auto update = ObjSlot<void (*)(Snapper*)>(room, kStdUpdateStateChange)) update(room);
        RefreshObj(label, [&] { ReshapeObj(label); });
        return;
    }
    RefreshObj(room, [&] { ReshapeObj(room); });
}

HashSet* GetAreaRoomCache()
{
    if (gAreaRooms) return gAreaRooms;
    gAreaRooms = NewHash(8);
    CanvasWindow* w = GetCurWindow();
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e; e = e->next)
        if (e->link && IsAreaRoom(e->link->obj)) PutHashSet(gAreaRooms, Key(e->link->obj));
    return gAreaRooms;
}

void AddAreaRoomToCache(Snapper* room)
{
    InitHash(&gAreaRooms, 8);
    PutHashSet(gAreaRooms, Key(room));
}

void RemoveAreaRoomFromCache(Snapper* room)
{
    if (!gAreaRooms) return;
    RemoveHashSet(gAreaRooms, Key(room));
    if (gAreaRooms->count == 0) ResetAreaRoomCache();
}

void ResetAreaRoomCache()
{
    gLast = LastSearch {};
    if (gAreaRooms) DeleteHash(gAreaRooms);
    gAreaRooms = nullptr;
}
