// The replicate layouts, their frame, the progress window and the selection of the result.
#include "std/common/select/replicate.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "std/common/classkit.h"
#include "std/common/room/room.h"
#include "std/common/select/multisel.h"

ZR_SOURCE_NAME("std/common/select/replicate");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr double kPi = 3.141592653589793;
constexpr double kProgressAfterMs = 800;
constexpr double kProgressStepMs = 100;
double gProgressAfterMs = kProgressAfterMs;
ReplicateProgressWatch gProgressWatch = nullptr;

int32_t gReplicating = 0;
int32_t gCancel = 0;
double gProgressShown = 0;  // when the progress window was last brought up to date
RectValue gRedraw {};

// One layout's run: the group's buffer, the reference point, the start time and what it made.
struct Run {
    std::string buffer;
    PasteSource* pasted = nullptr;  // the buffer, opened once for all the copies
    Snapper* source = nullptr;
    PointValue p {};
    double t0 = 0;
    HashSet* created = nullptr;
    Snapper* current = nullptr;

    ~Run()
    {
        ClosePasteSource(pasted);
        if (!buffer.empty()) std::remove(buffer.c_str());
        if (created) DeleteHash(created);
    }
};

std::vector<Snapper*> GroupOf(Snapper* obj)
{
    std::vector<Snapper*> out;
    pseq* set = GetGroupSet(obj, 1, 0);
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* m = static_cast<Snapper*>(GetPSeq(set, i));
        if (IsFullyAlive(m)) out.push_back(m);
    }
    if (set) DeleteSeq(set);
    return out;
}

void Enter(HashSet* created, Snapper* obj, bool rooms)
{
    for (Snapper* m : GroupOf(obj)) {
        if (IsEdge(m) || m == GetMultiSelectObj()) continue;
        if (rooms) FindObjectRoom(m);
        PutHashSet(created, reinterpret_cast<intptr_t>(m));
    }
}

// Source and checks, the buffer and the created set: false when the layout ends here.
bool Begin(Run& run)
{
    Snapper* selection = GetSelectObj();
    if (!selection) return false;
    run.source = GetReplicateSource(selection);
    if (!run.source) return false;
    auto ok = ObjSlot<int32_t (*)(Snapper*)>(run.source, kBasicGroupDeleteOk);
    // A rectangle over runs takes their elevations too: the selection keeps, as Delete keeps,
    // the members no reference reaches, and each copy brings elevations of its own.
    if (ok && !ok(run.source) && GetMultiSelectObj()) {
        MultiSelectDeletable(selection);
        selection = GetSelectObj();
        run.source = selection && IsFullyAlive(selection) ? GetReplicateSource(selection) : nullptr;
        if (!run.source) return false;
        ok = ObjSlot<int32_t (*)(Snapper*)>(run.source, kBasicGroupDeleteOk);
    }
    run.p = run.source->p;
    if (ok && !ok(run.source)) {
        DoNoticeRs(kPkg, "CantCopyRefObj", kNoticeIconInfo, 1, "Ok", nullptr, nullptr);
        return false;
    }
    run.t0 = GetTimeMs();
    gRedraw = GetGroupBoundBox(run.source);
    // The group goes into the replicate's own buffer; the clipboard keeps what the user put there.
    char name[300] = "";
    if (!ZrTempFileName(name) || !WriteGroupFile(selection, name, 2, 0)) {
        if (*name) std::remove(name);
        return false;
    }
    run.buffer = name;
    run.pasted = OpenPasteSource(name);
    if (!run.pasted) return false;
    gCancel = 0;
    run.created = NewHash(64);
    for (Snapper* m : GroupOf(run.source))
        if (!IsEdge(m) && m != GetMultiSelectObj())
            PutHashSet(run.created, reinterpret_cast<intptr_t>(m));
    return true;
}

// One copy pasted from the buffer: false when there is none. A Cancel it takes ends the layout
// once this copy has its place: left where the paste put it, it would lie apart from the rest.
bool PasteCopy(Run& run, int32_t total, int32_t done, bool rooms)
{
    PasteFromSource(run.pasted, MakePoint(0, 0), 0);
    Snapper* root = GetLastPasteRoot();
    if (root && IsFullyAlive(root)) {
        UndoInsertGroup(root);
        SetSelectObj(root, nullptr);
        if (!IsEdge(root)) InsertEdges(root);
        SetDrawingModified(1);
    }
    run.current = GetSelectObj();
    if (!run.current || run.current != root) return false;
    Enter(run.created, run.current, rooms);
    ShowReplicateProgress(run.t0, total, done, 0);
    return true;
}

// The objects of the copy's group that another object outside it stands for (a run's
// elevation), with the place of the member they stand for.
struct Carried {
    Snapper* ref;
    Snapper* member;
    PointValue was;
};

std::vector<Carried> CarriedRefs(const std::vector<Snapper*>& group)
{
    std::vector<Carried> carried;
    HashSet* seen = NewHash(16);
    for (Snapper* m : group) PutHashSet(seen, reinterpret_cast<intptr_t>(m));
    for (Snapper* m : group) {
        // Most objects stand for nothing and leave the property unset.
        auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(m, &zp::ref));
        if (!ref || !IsFullyAlive(ref) || IsInHashSet(seen, reinterpret_cast<intptr_t>(ref)))
            continue;
        PutHashSet(seen, reinterpret_cast<intptr_t>(ref));
        carried.push_back({ref, m, m->p});
    }
    DeleteHash(seen);
    return carried;
}

void Place(Run& run, PointValue target, double turn)
{
    Snapper* copy = run.current;
    const PointValue offset = SubPoint(target, copy->p);
    const std::vector<Snapper*> group = GroupOf(copy);
    for (Snapper* m : group) {
        EraseSnapper(m);
        FlushGridObj(m);
    }
    const std::vector<Carried> carried = CarriedRefs(group);
    MoveGroup(copy, offset, turn);
    ExtendRect(&gRedraw, GetGroupBoundBox(copy));
    // Each copy's elevation goes with its own run, as a pasted group's does when it is dropped:
    // left where the paste put it, every copy's would lie on one spot.
    for (const Carried& c : carried) {
        if (!IsFullyAlive(c.ref) || !IsFullyAlive(c.member)) continue;
        const PointValue by = SubPoint(c.member->p, c.was);
        if (auto brk = ObjSlot<void (*)(Snapper*)>(c.ref, kSlotBreakRefObj)) brk(c.ref);
        for (Snapper* m : GroupOf(c.ref)) {
            EraseSnapper(m);
            FlushGridObj(m);
        }
        MoveConnected(c.ref, by, 0);
        for (Snapper* m : GroupOf(c.ref)) PutInGrid(m);
        if (auto mend = ObjSlot<void (*)(Snapper*)>(c.ref, kSlotMendRefObj)) mend(c.ref);
        ExtendRect(&gRedraw, GetGroupBoundBox(c.ref));
    }
}

// The source group and every copy, one multi-selection. With many copies this takes a while
// after the last copy: the progress goes on, and Cancel leaves the copies unselected (they stay
// laid out).
void SelectReplicated(const Run& run)
{
    HashSet* created = run.created;
    if (CanvasWindow* w = GetCurWindow()) UnmarkAll(w);
    if (!created || created->count < 2) return;
    HashSet* visited = NewHash(created->count);
    std::vector<Snapper*> entries;
    for (int b = 0; b <= created->mask; b++)
        for (auto* l = static_cast<HashLink*>(created->buckets[b]); l; l = l->next)
            entries.push_back(reinterpret_cast<Snapper*>(l->key));
    const int32_t total = static_cast<int32_t>(entries.size());
    int32_t done = 0;
    for (Snapper* entry : entries) {
        ShowReplicateProgress(run.t0, total, done++, 1);
        if (gCancel) {
            if (CanvasWindow* w = GetCurWindow()) UnmarkAll(w);
            break;
        }
        if (!IsFullyAlive(entry) || IsInHashSet(visited, reinterpret_cast<intptr_t>(entry)))
            continue;
        for (Snapper* m : GroupOf(entry)) PutHashSet(visited, reinterpret_cast<intptr_t>(m));
        ToggleMultiSelectObj(entry);
    }
    DeleteHash(visited);
}

// The pasted copy turns with its group about the point of the circle it stands on.
void PlaceAround(Run& run, PointValue centre, double angle)
{
    Place(run, RotatePoint(run.p, centre, angle), angle);
}

int32_t LayRing(Run& run, PointValue centre, int32_t n, double step)
{
    Snapper* previous = run.source;
    double angle = 0;
    BlockEndUndoStep();
    for (int32_t k = 1; k < n && IsAlive(previous); k++) {
        if (!PasteCopy(run, n, k - 1, true)) {
            UnblockEndUndoStep();
            return 0;
        }
        angle += step;
        if (run.current->klass) PlaceAround(run, centre, angle);
        previous = run.current;
        if (gCancel) {
            UnblockEndUndoStep();
            return 0;
        }
    }
    UnblockEndUndoStep();
    SelectReplicated(run);
    return 1;
}

void CloseProgress()
{
    if (ZrIsProgressRunning()) ZrEndProgress();
}

}  // namespace

int32_t IsReplicating() { return gReplicating; }

Snapper* GetReplicateSource(Snapper* selection)
{
    if (!selection) return nullptr;
    if (IsMultiSelect(selection))
        for (Connect* c = selection->connect ? selection->connect->next : nullptr; c; c = c->next)
            if (Snapper* far = GetConnectObj(c)) return far;
    return selection;
}

TheaterRowSeats GetTheaterRowSeats(double r, double w, double e, double a)
{
    TheaterRowSeats row {0, 0, 0};
    const double per = r > 0 ? std::atan((w + e) / r) : 0;
    // A seat with no width and no gap takes no angle: such a row has no seats.
    if (std::fabs(per) < 1e-12) return row;
    row.count = static_cast<int32_t>((a + 2 * std::atan(e / r)) / per);
    if (row.count < 0) row.count = 0;
    const double spread = a - 2 * std::atan(w / (2 * r));
    row.start = -spread / 2;
    row.step = row.count > 1 ? spread / (row.count - 1) : 0;
    return row;
}

int32_t CountTheaterRows(double backRadius, double stageRadius, double depth, double rowGap)
{
    int32_t rows = 0;
    // Rows that come no farther apart would never end.
    const double spacing = depth + rowGap;
    for (double r = stageRadius; backRadius - depth > r; r += spacing) {
        rows++;
        if (spacing < 1e-10) break;
    }
    return rows;
}

void CancelReplicate() { gCancel = 1; }

void SetReplicateProgressWatch(ReplicateProgressWatch watch, double afterMs)
{
    gProgressWatch = watch;
    gProgressAfterMs = watch ? afterMs : kProgressAfterMs;
}

void ShowReplicateProgress(double t0, int32_t total, int32_t done, int32_t stage)
{
    const double now = GetTimeMs();
    const double e = now - t0;
    if (gProgressWatch) gProgressWatch(stage, done, total);
    if (e <= gProgressAfterMs) return;
    // The window's text, bar and messages are brought up to date a few times a second: doing it
    // for every copy would cost the layout as much as the copies themselves.
    if (ZrIsProgressRunning() && now >= gProgressShown && now - gProgressShown < kProgressStepMs)
        return;
    gProgressShown = now;
    const char* remaining = GetRs(kPkg, "RemainingTime");
    if (!remaining) remaining = "";
    char line[200];
    if (!ZrIsProgressRunning()) {
        mSafeSPrintf(line, "%s: 10000 s", remaining);
        strseq* lines = NewStrSeq(1);
        AppendStrSeq(lines, line);
        const char* title = GetRs(kPkg, "ReplicateProgress");
        ZrStartProgress(ZrGetWidget("ZR", "Main", "Window"), title ? title : "", lines,
                        &CancelReplicate);
        DeleteStrSeq(lines);
        ZrShowProgressBar();
    }
    if (stage == 1) {
        // The copies stand; what is left is taking them into the selection.
        const char* selecting = GetRs(kPkg, "ReplicateSelecting");
        mSafeSPrintf(line, "%s", selecting ? selecting : "");
    } else {
        const int32_t seconds = RoundToInt((total - done) * e / (done + 1) / 1000);
        mSafeSPrintf(line, "%s: %d s", remaining, seconds);
    }
    ZrSetProgressText(line);
    ZrSetProgress(total > 0 ? (done + 1) * 100 / total : 100);
    ZrProgressPump();
}

int32_t ReplicateLine(double angle, double distance, int32_t n)
{
    Run run;
    if (!Begin(run)) return 0;
    Snapper* previous = run.source;
    BlockEndUndoStep();
    for (int32_t k = 1; k < n && IsAlive(previous); k++) {
        if (!PasteCopy(run, n, k - 1, true)) {
            UnblockEndUndoStep();
            return 0;
        }
        if (run.current->klass) {
            const double along = k * distance;
            Place(run,
                  MakePoint(run.p.x + along * std::cos(angle), run.p.y + along * std::sin(angle)),
                  0);
        }
        previous = run.current;
        if (gCancel) {
            UnblockEndUndoStep();
            return 0;
        }
    }
    UnblockEndUndoStep();
    SelectReplicated(run);
    return 1;
}

int32_t ReplicateCircle(double radius, int32_t n)
{
    Run run;
    if (!Begin(run) || !run.source->klass) return 0;
    const RectValue box = GetObjBoundBox(run.source);
    const PointValue centre = MakePoint(box.x + box.width / 2, box.y + box.height + radius);
    return LayRing(run, centre, n, n > 0 ? 2 * kPi / n : 0);
}

int32_t ReplicateArc(int32_t up, double radius, double degrees, int32_t n)
{
    Run run;
    if (!Begin(run) || !run.source->klass) return 0;
    const RectValue box = GetObjBoundBox(run.source);
    // The Up bend's centre lies beyond the edge of least y; its copies run the other way round
    // it, so that both bends run the same way from the source.
    const PointValue centre = up ? MakePoint(box.x + box.width / 2, box.y - radius)
                                 : MakePoint(box.x + box.width / 2, box.y + box.height + radius);
    const double step = n > 1 ? degrees * kPi / 180 / (n - 1) : 0;
    return LayRing(run, centre, n, up ? -step : step);
}

int32_t ReplicateTheater(double backRadius, double stageRadius, double gap, double rowGap,
                         double angle)
{
    Run run;
    if (!Begin(run)) return 0;
    if (!run.source->klass) return 1;
    const RectValue box = GetGroupBoundBox(run.source);
    const double depth = box.height;
    const PointValue middle = MakePoint(box.x + box.width / 2, box.y + box.height);
    const PointValue off = SubPoint(middle, run.p);
    const PointValue centre = MakePoint(middle.x, middle.y + stageRadius);
    const int32_t rows = CountTheaterRows(backRadius, stageRadius, depth, rowGap);
    int32_t total = 0;
    for (int32_t i = 0; i < rows; i++)
        total +=
            GetTheaterRowSeats(stageRadius + i * (depth + rowGap), box.width, gap, angle).count;
    if (total == 0) return 1;
    // Every seat is a copy: the source group goes once the rows stand.
    const std::vector<Snapper*> originals = GroupOf(run.source);
    int32_t done = 0;
    for (int32_t i = 0; i < rows; i++) {
        const double r = stageRadius + i * (depth + rowGap);
        const TheaterRowSeats row = GetTheaterRowSeats(r, box.width, gap, angle);
        BlockEndUndoStep();
        double theta = row.start;
        for (int32_t s = 0; s < row.count; s++) {
            if (!PasteCopy(run, total, done, false)) {
                UnblockEndUndoStep();
                return 0;
            }
            const PointValue q = MakePoint(centre.x - off.x, centre.y - r - off.y);
            Place(run, RotatePoint(q, centre, theta), theta);
            theta += row.step;
            done++;
            if (gCancel) {
                UnblockEndUndoStep();
                return 0;
            }
        }
        UnblockEndUndoStep();
    }
    SelectReplicated(run);
    for (Snapper* m : originals)
        if (IsFullyAlive(m)) {
            UndoChangeObj(m);
            PutInDeadpool(m, 1);
        }
    EndUndoStep();
    return 1;
}

int32_t RunReplicateLayout(const std::function<int32_t()>& layout, int32_t theatre)
{
    const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    Snapper* selection = GetSelectObj();
    const RectValue before = theatre && selection ? GetGroupBoundBox(selection) : NullRect();
    gReplicating = 1;
    BlockScreenUpdate();
    const int32_t result = layout();
    ClearRedraw();
    gReplicating = 0;
    CloseProgress();
    if (View* view = GetCurView()) {
        RedrawViewRect(view, gRedraw, 0);
        if (theatre && selection) RedrawViewRect(view, before, 1);
    }
    UnblockScreenUpdate();
    if (pushed) ZrPopCursor();
    return result;
}
