/*
 * Keeps an index of the snappers and attaches of a view, so that a query for a box reads the cells
 * under it and not the whole view. Coordinates are truncated to cell numbers, and an entry joins a
 * cell to its owner: it hangs in the cell's list and in the owner's chain, so either side can
 * reach it. Snappers of large extent stay out of the cells in a set that box queries walk in full.
 * Whoever changes an object's geometry takes it out first and puts it back afterwards, or uses
 * RenewInGrid, which does both around the change. The end of the code holds the cell line stepping
 * and a few drawing helpers for views.
 */
#include "kernel/core/grid.h"

#include "kernel/core/animate/animate.h"
#include "kernel/core/deadpool.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/cellpool.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/timer.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/grid");

namespace {

// The largest difference between the first and last cell of a span along either axis; SpanOf
// refuses a box that goes beyond it.
constexpr int64_t kMaxCellSpan = 100000;
// Compared with width plus height, not with the longer side: 30 by 20 gives exactly 50 and still
// goes into cells, 30 by 21 does not.
constexpr double kBigExtent = 50;
// The box area above which the attach query goes through the view's objects. A box of 1000 by 600
// is exactly at the limit and still goes through the cells.
constexpr double kAttachWalkArea = 600000;

// Cells and entries are made and freed by the thousand as objects move and change.
CellPool<sizeof(GridCell)> gCells;
CellPool<sizeof(GridEntry)> gEntries;

// Hands out bare storage without running a constructor, so the caller must write the cell, the
// owner and the chain link itself; LinkInCell writes the two links within the cell.
GridEntry* NewEntry() { return static_cast<GridEntry*>(gEntries.Take()); }
void FreeEntry(GridEntry* e) { gEntries.Give(e); }

// Puts the entry at the front of the list. inCellLink holds the address of whichever pointer leads
// to the entry, the list head or the previous entry's nextInCell, so it can be taken out later
// without a search and without knowing the head.
void LinkInCell(GridEntry** head, GridEntry* e)
{
    e->nextInCell = *head;
    if (e->nextInCell) e->nextInCell->inCellLink = &e->nextInCell;
    e->inCellLink = head;
    *head = e;
}

// Closes the gap by writing through inCellLink, which works alike for the first entry and for one
// in the middle. The entry must be linked; the null left in inCellLink marks it as being in no
// cell, and the flushes test for that.
void UnlinkFromCell(GridEntry* e)
{
    *e->inCellLink = e->nextInCell;
    if (e->nextInCell) e->nextInCell->inCellLink = e->inCellLink;
    e->nextInCell = nullptr;
    e->inCellLink = nullptr;
}

HashTable* gExcluded = nullptr;
// While this is set, the attach query offers this attach alone and does not look at the box.
Attach* gOverride = nullptr;
// The earlier values of gOverride, innermost last; a null among them means that no override was in
// force at that level.
std::vector<Attach*>* gOverrideStack = nullptr;

// Packs i into the upper half and j into the lower. The step through uint32_t stops a negative j
// from spreading its sign bits over i: (1, -1) becomes 0x1FFFFFFFF, from which CellI and CellJ
// read 1 and -1 again.
uint64_t CellId(int32_t i, int32_t j)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(i)) << 32) | static_cast<uint32_t>(j);
}
int32_t CellI(uint64_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id >> 32)); }
int32_t CellJ(uint64_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id)); }

// Gives the object's own gridEntries field as a typed reference, so assigning to the result
// changes the head of the chain in the object.
GridEntry*& ObjChain(Snapper* obj) { return reinterpret_cast<GridEntry*&>(obj->gridEntries); }
GridEntry*& AttachChain(Attach* a) { return reinterpret_cast<GridEntry*&>(a->gridEntries); }

bool Dragged(const Snapper* obj) { return IsAnimating(obj) != 0; }

bool Pooled(const Snapper* obj) { return IsInDeadpool(obj) != 0; }

Grid* ObjGrid(const Snapper* obj)
{
    View* view = GetObjView(obj);
    return view ? view->grid : nullptr;
}

// Counts a run of changes to one object as a single change, so taking an object out and putting it
// back raises the counter once at most. The stored pointer serves for comparison here and is not
// followed.
void NoteGridChange(Grid* grid, const Snapper* obj)
{
    if (obj == grid->lastChanged) return;
    grid->changes++;
    grid->lastChanged = obj;
}

// The cell span of a box; false (with the report of the calling site) when it is refused.
struct CellSpan {
    // Both ends are inclusive, so a span covers xEnd - x0 + 1 columns. They are 64 bits wide so
    // that differences and loop counters cannot overflow at the edges of the 32-bit range.
    int64_t x0, xEnd, y0, yEnd;
};

// Truncates towards zero and clamps to the 32-bit range, which keeps the later casts to int32_t
// exact. Since 0.9 and -0.9 both give 0, cell 0 spans almost two units while the others span one.
int64_t Trunc64(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483648LL;
    return static_cast<int64_t>(v);
}

// The last cell of a span, inclusive. It rounds up, and an edge on a whole number gets one more:
// 3.2 gives 4 and 3.0 gives 4 as well. NaN gives -1, below the 0 that Trunc64 makes of a NaN
// start, so a box with a NaN corner is refused by SpanOf.
int64_t EndCell(double edge)
{
    if (std::isnan(edge)) return -1;
    double c = std::ceil(edge);
    int64_t end = Trunc64(c);
    if (c == edge && end < 2147483647) end++;
    return end;
}

// The objects judged by the running query: an object lies in every cell it covers, and is judged
// once however many it covers. Open addressing over addresses; a slot counts only when it carries
// the query's stamp, so a new query starts empty without clearing.
class SeenSet {
public:
    // Answers false on a nested query, which then judges every visit itself.
    bool Begin()
    {
        if (busy_) return false;
        busy_ = true;
        // When the stamp wraps round to 0 the slots are wiped, because old ones could otherwise
        // match a reused number. Stamp 0 is kept for slots that were not filled, so counting
        // resumes at 1.
        if (++stamp_ == 0) {
            for (Slot& s : slots_) s = {};
            stamp_ = 1;
        }
        count_ = 0;
        // The size must be a power of two, as Add and Grow use size - 1 as a mask; Grow keeps to
        // this by doubling.
        if (slots_.empty()) slots_.assign(1024, Slot {});
        return true;
    }
    void End() { busy_ = false; }
    // Ends the query however it is left (an error report may unwind through it).
    struct Query {
        SeenSet& set;
        // False in a nested query, whose destructor must then leave the set to the outer query
        // that still uses it.
        bool on;
        explicit Query(SeenSet& s) : set(s), on(s.Begin()) { }
        ~Query()
        {
            if (on) set.End();
        }
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
    };
    // True the first time the object comes in this query.
    bool Add(const void* obj)
    {
        // Linear probing: a slot with another stamp counts as free, and reaching one proves the
        // object absent, since nothing is removed during a query. The search ends because the set
        // is kept at most half full: with 1024 slots the 513th object makes it grow.
        size_t mask = slots_.size() - 1;
        for (size_t i = Hash(obj) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.stamp != stamp_) {
                s = {obj, stamp_};
                if (++count_ * 2 > slots_.size()) Grow();
                return true;
            }
            if (s.obj == obj) return false;
        }
    }

private:
    struct Slot {
        const void* obj;
        uint32_t stamp;
    };
    static size_t Hash(const void* p)
    {
        // The low three bits are dropped as they hardly differ between aligned addresses, and the
        // shift after the multiplication takes the better mixed upper bits.
        uint64_t v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) >> 3;
        return static_cast<size_t>((v * 0x9E3779B97F4A7C15ull) >> 20);
    }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, Slot {});
        size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            // Leftovers of earlier queries are not carried over. The objects that are carried over
            // are distinct, so a free slot is all that has to be found for each.
            if (s.stamp != stamp_) continue;
            size_t i = Hash(s.obj) & mask;
            while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;
    uint32_t stamp_ = 0;
    size_t count_ = 0;
    bool busy_ = false;
};
// One set serves the queries of all grids, so a query on one view made from within a query on
// another counts as nested too.
SeenSet gSeen;

enum Site {
    kSiteInsert,
    kSiteObjQuery,
    kSiteAttachQuery
};

// Turns a box into cells with inclusive ends. A box at x 1.5 with width 2 ends at 3.5 and covers
// columns 1 to 4. A box whose end lies before its start, as a clearly negative size gives, or
// which is too wide or too high is reported and refused; span is filled in even then, but must not
// be used.
bool SpanOf(RectValue box, Site site, CellSpan* span)
{
    span->x0 = Trunc64(box.x);
    span->xEnd = EndCell(box.x + box.width);
    span->y0 = Trunc64(box.y);
    span->yEnd = EndCell(box.y + box.height);
    if (span->xEnd >= span->x0 && span->yEnd >= span->y0 && span->xEnd - span->x0 <= kMaxCellSpan &&
        span->yEnd - span->y0 <= kMaxCellSpan)
        return true;
    int x0 = static_cast<int>(span->x0), xe = static_cast<int>(span->xEnd);
    int y0 = static_cast<int>(span->y0), ye = static_cast<int>(span->yEnd);
    double w = box.width, h = box.height;
    const char* f = "** bad rect x0 %d xend %d y0 %d yend %d p (%g %g) w %g h %g\n";
    switch (site) {
    case kSiteInsert:
        ZR_ERROR("ERROR", f, x0, xe, y0, ye, box.x, box.y, w, h);
        break;
    case kSiteObjQuery:
        ZR_ERROR("ERROR", f, x0, xe, y0, ye, box.x, box.y, w, h);
        break;
    case kSiteAttachQuery:
        ZR_ERROR("ERROR", f, x0, xe, y0, ye, box.x, box.y, w, h);
        break;
    }
    return false;
}

// Visits the cells of a span; a span larger than the occupied cells walks those instead. Such a
// walk meets cells, their entries and the entries' owners scattered in memory, so each is asked
// for a few visits before it is read: the cell eight ahead, the first entry of the given list
// four ahead, and that entry's owner two ahead.
template <class Fn>
void ForEachCell(Grid* grid, const CellSpan& s, Fn fn, GridEntry* GridCell::*list = nullptr)
{
    // The number of cells in the span. With 100 cells in the span but only 40 occupied in the
    // grid, the 40 are filtered by their ids; otherwise each cell of the span is looked up. The
    // order of visits differs between the two ways, so callers must not rely on it.
    double count = static_cast<double>(s.xEnd - s.x0 + 1) * static_cast<double>(s.yEnd - s.y0 + 1);
    if (count > static_cast<double>(grid->cells.size())) {
        // The matching cells are gathered before the first visit so that the prefetches can look
        // ahead. For this reason fn must not drop cells, or pointers further on in the list would
        // dangle.
        std::vector<GridCell*> hits;
        for (auto& kv : grid->cells) {
            int64_t i = CellI(kv.first), j = CellJ(kv.first);
            if (i >= s.x0 && i <= s.xEnd && j >= s.y0 && j <= s.yEnd) hits.push_back(kv.second);
        }
        const size_t n = hits.size();
        for (size_t k = 0; k < n; k++) {
            if (k + 8 < n) __builtin_prefetch(hits[k + 8]);
            if (list && k + 4 < n)
                if (GridEntry* e = hits[k + 4]->*list) __builtin_prefetch(e);
            if (list && k + 2 < n)
                if (GridEntry* e = hits[k + 2]->*list) __builtin_prefetch(e->owner);
            fn(hits[k]);
        }
        return;
    }
    for (int64_t i = s.x0; i <= s.xEnd; i++)
        for (int64_t j = s.y0; j <= s.yEnd; j++) {
            // Looks in the map directly and not through CellAt, so empty places in a span neither
            // make cells nor disturb the memo.
            auto it = grid->cells.find(CellId(static_cast<int32_t>(i), static_cast<int32_t>(j)));
            if (it != grid->cells.end()) fn(it->second);
        }
}

// The cells looked up last, by their id: an object entering the grid enters the same few cells
// again and again, one attach after another. A cell stays where it is until it is dropped.
struct CellMemo {
    const Grid* grid;
    uint64_t id;
    GridCell* cell;
};
CellMemo gMemo[256];

// The top eight bits of the product choose one of the 256 slots. The grid takes no part in this,
// so equal ids of two grids share a slot and push each other out; users must compare both grid and
// id.
CellMemo& MemoOf(uint64_t id) { return gMemo[(id * 0x9E3779B97F4A7C15ull) >> 56]; }

// Has to run before a cell goes back to the pool, or CellAt would keep handing out the dropped
// cell from the memo.
void ForgetMemo(const Grid* grid, uint64_t id)
{
    CellMemo& m = MemoOf(id);
    if (m.grid == grid && m.id == id) m = {};
}

void ForgetMemos(const Grid* grid)
{
    for (CellMemo& m : gMemo)
        if (m.grid == grid) m = {};
}

// Finds a cell through the memo first and then the map. With make set a missing cell is created
// empty; without it the answer is null and the memo stays as it was, so absence is not remembered.
GridCell* CellAt(Grid* grid, uint64_t id, bool make)
{
    CellMemo& memo = MemoOf(id);
    if (memo.grid == grid && memo.id == id && memo.cell) return memo.cell;
    GridCell* cell = nullptr;
    auto it = grid->cells.find(id);
    if (it != grid->cells.end()) {
        cell = it->second;
    } else {
        if (!make) return nullptr;
        cell = new (gCells.Take()) GridCell {};
        grid->cells.emplace(id, cell);
    }
    memo = {grid, id, cell};
    return cell;
}

// The cells that RenewInGrid's object left empty, while it leaves them.
struct KeptCells {
    Grid* grid;
    std::vector<uint64_t> ids;
};
// Set only while RenewInGrid takes its object out; DropCellIfEmpty then notes the emptied cells
// here and leaves them in the map.
KeptCells* gKept = nullptr;

// The cells left empty while cells are held, of any grid.
int32_t gCellHolds = 0;
std::vector<std::pair<Grid*, uint64_t>>* gHeldCells = nullptr;

// Call this after unlinking an entry. A cell with entries in either list stays. For an empty one a
// running RenewInGrid on the same grid takes precedence, then a hold, and both merely record the
// id, so whoever processes the record must test again whether the cell is still empty.
void DropCellIfEmpty(Grid* grid, uint64_t id, GridCell* cell)
{
    if (cell->attaches || cell->snappers) return;
    if (gKept && gKept->grid == grid) {
        gKept->ids.push_back(id);
        return;
    }
    if (gCellHolds > 0) {
        if (!gHeldCells) gHeldCells = new std::vector<std::pair<Grid*, uint64_t>>;
        gHeldCells->emplace_back(grid, id);
        return;
    }
    // Only the grid's own cell of that id goes.
    auto it = grid->cells.find(id);
    if (it == grid->cells.end() || it->second != cell) return;
    // The memo and the map entry go before the storage is given back, so no look-up can reach a
    // cell that the pool may hand out again.
    ForgetMemo(grid, id);
    grid->cells.erase(it);
    gCells.Give(cell);
}

// Enters the attach at most once per cell. The check is needed because neighbouring segments of a
// curve share the cell of their common point, and a curve may come back to a cell it has left.
void EnterAttachCell(Grid* grid, Attach* attach, int32_t i, int32_t j)
{
    uint64_t id = CellId(i, j);
    GridCell* cell = CellAt(grid, id, true);
    for (GridEntry* e = cell->attaches; e; e = e->nextInCell)
        if (e->owner == attach) return;
    auto* e = NewEntry();
    e->cell = id;
    e->inCell = cell;
    e->owner = attach;
    LinkInCell(&cell->attaches, e);
    e->nextOfOwner = AttachChain(attach);
    AttachChain(attach) = e;
}

// Carries the grid and the attach through the untyped data pointer of StepLine to VisitAttachCell.
struct LineCells {
    Grid* grid;
    Attach* attach;
};

void VisitAttachCell(int32_t x, int32_t y, void* data)
{
    auto* lc = static_cast<LineCells*>(data);
    EnterAttachCell(lc->grid, lc->attach, x, y);
}

void EnterSegment(Grid* grid, Attach* attach, PointValue a, PointValue b)
{
    LineCells lc {grid, attach};
    StepLine(a.x, a.y, b.x, b.y, &VisitAttachCell, &lc);
}

// Whether a snap of the query that is new or free takes attaches of the type.
bool TakesType(const Snapper* query, EnumSym type)
{
    for (Snap* s = query->snap; s; s = s->next) {
        int32_t state = GetSnapState(s);
        if ((state == 1 || state == 2) && SnapAcceptsType(s, type)) return true;
    }
    return false;
}

// Whether the query can connect to an attach of another snapper. The answer for a type holds
// for every attach of it, so a gathering asks the snaps once per run of attaches of one type.
class ConnectTest {
public:
    explicit ConnectTest(Snapper* query) : query_(query) { }
    bool operator()(const Attach* attach)
    {
        if (query_ == attach->obj) return false;
        // Only the last type is remembered: attaches of types A, A, B, A ask the snaps three
        // times. The asked_ flag keeps a first attach with a null type from matching the initial
        // null.
        if (!asked_ || attach->type != type_) {
            asked_ = true;
            type_ = attach->type;
            takes_ = TakesType(query_, type_);
        }
        return takes_;
    }

private:
    const Snapper* query_;
    bool asked_ = false;
    EnumSym type_ = nullptr;
    bool takes_ = false;
};

// What the attach query requires of an attach whatever its geometry. The owner is tested for null
// before Pooled is asked about it.
bool Usable(const Attach* attach)
{
    return IsAttachActive(attach) && attach->obj && !Pooled(attach->obj) && !IsGridExcluded(attach);
}

// Appends to the caller's buffer. Once it holds kMaxGridAttaches, further attaches are reported
// and left out, while those gathered before stay.
void Add(AttachBuffer* result, Attach* attach, int site)
{
    if (result->count >= kMaxGridAttaches) {
        switch (site) {
        case 0:
            ZR_ERROR("ASSERT", "attach select overflow");
            break;
        case 1:
            ZR_ERROR("ASSERT", "attach select overflow");
            break;
        default:
            ZR_ERROR("ASSERT", "attach select overflow");
            break;
        }
        return;
    }
    result->attaches[result->count++] = attach;
}

RectValue SegmentRect(PointValue a, PointValue b) { return MakeRectFromCorners(a, b); }

// Tests attaches of big snappers, which have no cells to be found by. Lines and curve segments are
// judged by their bounding rectangles, so a segment from (0,0) to (10,10) also meets a small box
// at (8,1) that it passes by.
bool AttachMeetsBox(Attach* a, RectValue box)
{
    Snapper* obj = a->obj;
    switch (AttachKindOf(a)) {
    case kAttachPoint: {
        auto* data = static_cast<AttachPointData*>(a->geometry);
        // With snap angles present their own positions are tested and the attach's position is
        // not; one of them inside the box is enough.
        if (!data->snapAngles) return IsPointInRect(TransformObjPos(obj, data->position), box) != 0;
        for (AttachAngle* r = data->snapAngles; r; r = r->next)
            if (IsPointInRect(TransformObjPos(obj, r->position), box)) return true;
        return false;
    }
    case kAttachLine: {
        LineValue l = GetAttachLineGlobal(a);
        RectValue r = SegmentRect(l.p1, l.p2);
        return IsRectOverlap(&r, &box) != 0;
    }
    case kAttachCurve: {
        auto* data = static_cast<AttachCurveData*>(a->geometry);
        int n = data->curve ? CurvePointCount(data->curve) : 0;
        // Starts at 1 because each segment joins point k - 1 to point k; a curve with fewer than
        // two points has no segment and meets nothing.
        for (int k = 1; k < n; k++) {
            CurvePoint* u = GetCurvePoint(data->curve, k - 1);
            CurvePoint* v = GetCurvePoint(data->curve, k);
            RectValue r = SegmentRect(TransformObjPos(obj, MakePoint(u->x, u->y)),
                                      TransformObjPos(obj, MakePoint(v->x, v->y)));
            if (IsRectOverlap(&r, &box)) return true;
        }
        return false;
    }
    default:
        return false;
    }
}

template <class Fn> void ForEachInSet(HashTable* set, Fn fn)
{
    // The mask is the index of the last bucket, hence the inclusive bound, and a null set has no
    // members. The link is read again after fn returns, so fn must not remove members from the
    // set.
    for (int b = 0; set && b <= set->mask; b++)
        for (auto* l = static_cast<HashLink*>(set->buckets[b]); l; l = l->next)
            fn(reinterpret_cast<Snapper*>(l->key));
}

}  // namespace

size_t GridCellHash::operator()(uint64_t cell) const
{
    return GridCellKey(CellI(cell), CellJ(cell));
}

// Unsigned arithmetic lets negative cell numbers and the multiplication wrap without undefined
// behaviour. Different cells may share a key, as (1,0) and (0,128) do; the map compares the full
// ids, so this costs time but not correctness.
uint32_t GridCellKey(int32_t i, int32_t j)
{
    return ((static_cast<uint32_t>(i) << 7) ^ static_cast<uint32_t>(j)) * 0x9E3779B1u;
}

int32_t GridCellOf(double v) { return static_cast<int32_t>(Trunc64(v)); }

Grid* NewGrid(View* view) { return NewGridSized(view, 256, 128); }

// The cell count is a size to reserve, not a limit, and values below 1 are raised to 1. The grid
// learns its view here, but the view's own grid pointer is not set.
Grid* NewGridSized(View* view, int32_t cells, int32_t big)
{
    auto* grid = new Grid;
    grid->cells.reserve(static_cast<size_t>(cells > 0 ? cells : 1));
    grid->big = NewHash(big);
    grid->view = view;
    return grid;
}

void ClearGrid(Grid* grid)
{
    // Held records carry the grid's address. They must go now, as FreeGrid deletes the grid after
    // this and ReleaseGridCells would otherwise look cells up in it.
    if (gHeldCells)
        std::erase_if(*gHeldCells, [grid](const auto& held) { return held.first == grid; });
    ForgetMemos(grid);
    // Counted directly, not through NoteGridChange. Resetting lastChanged makes the next change
    // count even if it concerns the same object as the last one before the clearing.
    grid->changes++;
    grid->lastChanged = nullptr;
    // Owners forget their chains: every entry goes with its cell.
    for (auto& kv : grid->cells) {
        GridCell* cell = kv.second;
        // The owners' fields are written here, so attaches and snappers with entries must still
        // exist. An owner with entries in several cells has its chain set to null several times,
        // which does no harm since the chains are not followed.
        for (GridEntry* e = cell->attaches; e;) {
            GridEntry* next = e->nextInCell;
            AttachChain(static_cast<Attach*>(e->owner)) = nullptr;
            FreeEntry(e);
            e = next;
        }
        for (GridEntry* e = cell->snappers; e;) {
            GridEntry* next = e->nextInCell;
            Snapper* obj = static_cast<Snapper*>(e->owner);
            ObjChain(obj) = nullptr;
            obj->flags &= ~kObjInGrid;
            FreeEntry(e);
            e = next;
        }
        gCells.Give(cell);
    }
    grid->cells.clear();
    // Big snappers have no entry for themselves in the cells, so their flags are reset from the
    // set, before it is emptied.
    ForEachInSet(grid->big, [](Snapper* obj) { obj->flags &= ~(kObjInGrid | kObjBigInGrid); });
    ClearHashSet(grid->big);
}

void FreeGrid(Grid* grid)
{
    if (!grid) return;
    ClearGrid(grid);
    DeleteHash(grid->big);
    delete grid;
}

int32_t IsBigSnapper(Snapper* obj)
{
    RectValue box = GetObjBoundBox(obj);
    return static_cast<double>(box.width) + static_cast<double>(box.height) > kBigExtent ? 1 : 0;
}

void PutInGrid(Snapper* obj)
{
    // The kObjInGrid flag makes a repeated call do nothing. An object that is being dragged or is
    // in the deadpool is not entered.
    if (!obj || !IsInView(obj) || Dragged(obj) || (obj->flags & kObjInGrid) || Pooled(obj)) return;
    Grid* grid = ObjGrid(obj);
    if (!grid) return;
    NoteGridChange(grid, obj);
    obj->flags |= kObjInGrid;
    // The attaches of a big snapper are not entered in cells; GetGridAttachesInRect reaches them
    // through the object in the set.
    if (IsBigSnapper(obj)) {
        PutHashSet(grid->big, reinterpret_cast<intptr_t>(obj));
        obj->flags |= kObjBigInGrid;
        return;
    }
    // The attaches go in before the span is tested, so they are found even when the object's own
    // box is refused.
    for (Attach* a = obj->attach; a; a = a->next)
        if (IsAttachActive(a)) PutAttachInGrid(obj, a);
    CellSpan s;
    // The object enters every cell of its box: at (1.5, 0) with a size of 2 by 1 it covers columns
    // 1 to 4 and rows 0 to 2, which makes 12 entries.
    if (!SpanOf(GetObjBoundBox(obj), kSiteInsert, &s)) return;
    for (int64_t i = s.x0; i <= s.xEnd; i++)
        for (int64_t j = s.y0; j <= s.yEnd; j++)
            InsertGridObj(static_cast<int32_t>(i), static_cast<int32_t>(j), grid, obj);
}

// Takes the object out by its entries and flags, not by its present geometry. Unlike PutInGrid it
// does not turn away objects in the deadpool, so these can still be removed.
void FlushGridObj(Snapper* obj)
{
    if (!obj || !IsInView(obj) || Dragged(obj)) return;
    Grid* grid = ObjGrid(obj);
    if (!grid) return;
    if (obj->flags & (kObjInGrid | kObjBigInGrid)) NoteGridChange(grid, obj);
    obj->flags &= ~kObjInGrid;
    if (obj->flags & kObjBigInGrid) {
        RemoveHashSet(grid->big, reinterpret_cast<intptr_t>(obj));
        obj->flags &= ~kObjBigInGrid;
        return;
    }
    // Goes through inactive attaches as well, since one may have been entered while it was active.
    for (Attach* a = obj->attach; a; a = a->next) FlushGridAttach1(grid, obj, a);
    FlushGridSnapper(grid, obj);
}

// Runs change while the object is out of the grid. Cells it empties on leaving survive until it is
// back, so a small move does not free cells and make them again at once. An object that is not in
// the grid is just changed and is not entered.
void RenewInGrid(Snapper* obj, void (*change)(Snapper*))
{
    Grid* grid = obj && IsInGrid(obj) && IsInView(obj) && !Dragged(obj) ? ObjGrid(obj) : nullptr;
    if (!grid) {
        change(obj);
        return;
    }
    KeptCells kept {grid, {}};
    // Those still empty are dropped once the object is back, also when an unwind leaves here.
    struct Drop {
        KeptCells& kept;
        KeptCells* outer;
        ~Drop()
        {
            // Must come before the loop: with gKept still pointing at kept, DropCellIfEmpty would
            // append to the very list being walked.
            gKept = outer;
            for (uint64_t id : kept.ids)
                if (GridCell* cell = CellAt(kept.grid, id, false))
                    DropCellIfEmpty(kept.grid, id, cell);
        }
    } drop {kept, gKept};
    gKept = &kept;
    FlushGridObj(obj);
    // Keeping ends before change runs, so cells that change empties for other objects are treated
    // in the usual way.
    gKept = drop.outer;
    change(obj);
    PutInGrid(obj);
}

void HoldGridCells() { gCellHolds++; }

void ReleaseGridCells()
{
    // A release without a matching hold does nothing, and an inner release leaves the cells to the
    // outer one.
    if (gCellHolds == 0 || --gCellHolds > 0 || !gHeldCells) return;
    std::vector<std::pair<Grid*, uint64_t>> held;
    held.swap(*gHeldCells);
    // A cell emptied, refilled and emptied again during the hold is listed twice. The first round
    // drops it and the second finds none; a cell that is in use again fails the test for emptiness
    // and stays.
    for (auto [grid, id] : held)
        if (GridCell* cell = CellAt(grid, id, false)) DropCellIfEmpty(grid, id, cell);
}

int32_t IsInGrid(const Snapper* obj) { return (obj->flags & (kObjInGrid | kObjBigInGrid)) ? 1 : 0; }

void PutAttachInGrid(Snapper* obj, Attach* attach)
{
    // A chain that is not null means the attach is already entered. To follow a change of geometry
    // it must be flushed first, or its old cells remain.
    if (!IsAttachActive(attach) || AttachChain(attach)) return;
    Grid* grid = ObjGrid(obj);
    if (!grid) return;
    switch (AttachKindOf(attach)) {
    case kAttachPoint: {
        // A point takes a single cell: (3.7, -0.4) goes to cell (3, 0).
        PointValue p = TransformObjPos(obj, GetAttachPointPos(attach));
        EnterAttachCell(grid, attach, GridCellOf(p.x), GridCellOf(p.y));
        break;
    }
    case kAttachLine: {
        LineValue l = GetAttachLineGlobal(attach);
        EnterSegment(grid, attach, l.p1, l.p2);
        break;
    }
    case kAttachCurve: {
        auto* data = static_cast<AttachCurveData*>(attach->geometry);
        int n = data->curve ? CurvePointCount(data->curve) : 0;
        // Each pair of neighbouring points is stepped as a line of its own, so the curve takes the
        // cells along its course and not those of its whole bounding box.
        for (int k = 1; k < n; k++) {
            CurvePoint* u = GetCurvePoint(data->curve, k - 1);
            CurvePoint* v = GetCurvePoint(data->curve, k);
            EnterSegment(grid, attach, TransformObjPos(obj, MakePoint(u->x, u->y)),
                         TransformObjPos(obj, MakePoint(v->x, v->y)));
        }
        // A single point makes no segment in the loop above and is entered like a point attach.
        if (n == 1) {
            CurvePoint* u = GetCurvePoint(data->curve, 0);
            PointValue p = TransformObjPos(obj, MakePoint(u->x, u->y));
            EnterAttachCell(grid, attach, GridCellOf(p.x), GridCellOf(p.y));
        }
        break;
    }
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        break;
    }
}

void ActivateAttachInGrid(Attach* attach)
{
    Snapper* obj = attach->obj;
    if (!obj || !IsInView(obj) || Dragged(obj) || Pooled(obj)) return;
    Grid* grid = ObjGrid(obj);
    if (!grid) return;
    // A big object's attaches are looked up through the set, so the object itself is put there and
    // the attach gets no cells.
    if ((obj->flags & kObjBigInGrid) || IsBigSnapper(obj)) {
        PutHashSet(grid->big, reinterpret_cast<intptr_t>(obj));
        obj->flags |= kObjBigInGrid;
        return;
    }
    PutAttachInGrid(obj, attach);
}

void FlushGridAttach(Attach* attach)
{
    Snapper* obj = attach->obj;
    if (!obj || !IsInView(obj) || Dragged(obj) || (obj->flags & kObjBigInGrid)) return;
    Grid* grid = ObjGrid(obj);
    if (grid) FlushGridAttach1(grid, obj, attach);
}

// Makes the two-way entry for a single cell, creating the cell if needed. Flags and the change
// count are left to the caller, and a second entry for the same cell is refused with a warning.
void InsertGridObj(int32_t i, int32_t j, Grid* grid, Snapper* obj)
{
    uint64_t id = CellId(i, j);
    GridCell* cell = CellAt(grid, id, true);
    // The object's own entries, not the cell's (which may hold thousands).
    for (GridEntry* e = ObjChain(obj); e; e = e->nextOfOwner)
        if (e->inCell == cell) {
            zprintf("WARNING: InsertGridObj INCONSISTENCY %x %s\n",
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)),
                    obj->klass ? ObjClass(obj)->name : "");
            return;
        }
    auto* e = NewEntry();
    e->cell = id;
    e->inCell = cell;
    e->owner = obj;
    LinkInCell(&cell->snappers, e);
    e->nextOfOwner = ObjChain(obj);
    ObjChain(obj) = e;
}

// Frees the attach's entries along its chain. An entry that is not properly linked is reported and
// still freed. Clearing the chain at the end is what allows PutAttachInGrid to enter the attach
// again.
void FlushGridAttach1(Grid* grid, Snapper*, Attach* attach)
{
    for (GridEntry* e = AttachChain(attach); e;) {
        GridEntry* next = e->nextOfOwner;
        // The entry knows its cell: no look-up per entry.
        GridCell* cell = e->inCell;
        const bool found = cell && e->inCellLink && e->owner == attach;
        if (found) {
            // Unlinking comes first, because DropCellIfEmpty decides by the cell's lists and would
            // still see this entry in them.
            UnlinkFromCell(e);
            DropCellIfEmpty(grid, e->cell, cell);
        }
        if (!found) ZR_ERROR("ASSERT", "FlushGridAttach1 failed");
        FreeEntry(e);
        e = next;
    }
    AttachChain(attach) = nullptr;
}

void FlushGridSnapper(Grid* grid, Snapper* obj)
{
    for (GridEntry* e = ObjChain(obj); e;) {
        GridEntry* next = e->nextOfOwner;
        // The entry knows its cell: no look-up per entry.
        GridCell* cell = e->inCell;
        const bool found = cell && e->inCellLink && e->owner == obj;
        if (found) {
            UnlinkFromCell(e);
            DropCellIfEmpty(grid, e->cell, cell);
        }
        if (!found) ZR_ERROR("ASSERT", "FlushGridSnapper failed\n");
        FreeEntry(e);
        e = next;
    }
    ObjChain(obj) = nullptr;
}

// Adds to result without clearing it, so several boxes can be gathered into one set. Cells give
// only candidates; the object's bounding box decides. A null view or one without a grid adds
// nothing.
void GetGridObjsInRect(View* view, HashTable* result, RectValue box)
{
    Grid* grid = view ? view->grid : nullptr;
    if (!grid) return;
    CellSpan s;
    SeenSet::Query seen(gSeen);
    if (SpanOf(box, kSiteObjQuery, &s))
        ForEachCell(
            grid, s,
            [&](GridCell* cell) {
                for (GridEntry* e = cell->snappers; e; e = e->nextInCell) {
                    auto* obj = static_cast<Snapper*>(e->owner);
                    // A second visit would come to the same answer; an object the result holds
                    // already stays where it is.
                    if (seen.on ? !gSeen.Add(obj)
                                : IsInHashSet(result, reinterpret_cast<intptr_t>(obj)))
                        continue;
                    if (!IsFullyAlive(obj)) continue;
                    RectValue b = GetObjBoundBox(obj);
                    if (IsRectOverlap(&b, &box))
                        PutHashSet(result, reinterpret_cast<intptr_t>(obj));
                }
            },
            &GridCell::snappers);
    // Every big object is tested whatever the cells gave, also when the box was refused as a span.
    ForEachInSet(grid->big, [&](Snapper* obj) {
        if (!IsFullyAlive(obj)) return;
        RectValue b = GetObjBoundBox(obj);
        if (IsRectOverlap(&b, &box)) PutHashSet(result, reinterpret_cast<intptr_t>(obj));
    });
}

// Searches the grid of the query's own view and appends to result. Attaches from cells are not
// tested against the box, so they may lie somewhat outside it. One that runs through three cells
// of the span is added three times, and each of these counts towards the limit.
void GetGridAttachesInRect(RectValue box, Snapper* query, AttachBuffer* result)
{
    Grid* grid = query ? ObjGrid(query) : nullptr;
    if (!grid) return;
    if (gOverride) {
        // With an override in force only an empty buffer receives it, so gathering several boxes
        // into one buffer does not repeat it.
        if (result->count == 0 && Usable(gOverride)) Add(result, gOverride, 2);
        return;
    }
    ConnectTest canConnect(query);
    if (static_cast<double>(box.width) * box.height > kAttachWalkArea) {
        // Too many cells: the shown snappers over the box offer their attaches instead.
        View* view = grid->view;
        for (ViewEntry* e = view->objects->next; e; e = e->next) {
            Snapper* obj = e->link->obj;
            // Big snappers are left out here because the walk over the set below offers their
            // attaches.
            if (!IsFullyAlive(obj) || Pooled(obj) || (obj->flags & kObjBigInGrid)) continue;
            RectValue b = GetObjBoundBox(obj);
            if (!IsRectOverlap(&b, &box)) continue;
            for (Attach* a = obj->attach; a; a = a->next)
                if (Usable(a) && canConnect(a)) Add(result, a, 0);
        }
    } else {
        CellSpan s;
        if (SpanOf(box, kSiteAttachQuery, &s))
            ForEachCell(
                grid, s,
                [&](GridCell* cell) {
                    for (GridEntry* e = cell->attaches; e; e = e->nextInCell) {
                        auto* a = static_cast<Attach*>(e->owner);
                        if (Usable(a) && canConnect(a)) Add(result, a, 0);
                    }
                },
                &GridCell::attaches);
    }
    ForEachInSet(grid->big, [&](Snapper* obj) {
        if (Pooled(obj)) return;
        for (Attach* a = obj->attach; a; a = a->next)
            if (Usable(a) && AttachMeetsBox(a, box)) Add(result, a, 1);
    });
}

int32_t CountGridCells(const Grid* grid) { return static_cast<int32_t>(grid->cells.size()); }

int32_t CountGridCellObjs(const Grid* grid, int32_t i, int32_t j)
{
    // Uses find, so asking about an empty cell does not create it; the same holds for
    // IsAttachInGridCell.
    auto it = grid->cells.find(CellId(i, j));
    if (it == grid->cells.end()) return 0;
    int32_t n = 0;
    for (GridEntry* e = it->second->snappers; e; e = e->nextInCell) n++;
    return n;
}

int32_t IsAttachInGridCell(const Grid* grid, int32_t i, int32_t j, const Attach* attach)
{
    auto it = grid->cells.find(CellId(i, j));
    if (it == grid->cells.end()) return 0;
    for (GridEntry* e = it->second->attaches; e; e = e->nextInCell)
        if (e->owner == attach) return 1;
    return 0;
}

// ---- Exclusion and the single-attach override ----

void ExcludeFromGrid(Attach* attach)
{
    if (!gExcluded) gExcluded = NewHash(4);
    PutHashSet(gExcluded, reinterpret_cast<intptr_t>(attach));
}

void ClearGridExcluded()
{
    if (gExcluded) ClearHashSet(gExcluded);
}

int32_t IsGridExcluded(const Attach* attach)
{
    return gExcluded && gExcluded->count > 0 &&
                   IsInHashSet(gExcluded, reinterpret_cast<intptr_t>(attach))
               ? 1
               : 0;
}

void CallDragPosLimited(Snapper* obj, PointValue p, Attach* attach, int32_t limit, int32_t* counter)
{
    // The counter is the depth of nested calls. With a limit of 2 a call made from within a call
    // still runs, and a third level returns without doing anything.
    if (*counter >= limit) return;
    // The outermost call starts and ends with no exclusions. Nested calls add to them, so queries
    // made on the way pass over the attaches already used on every level.
    if (*counter == 0) ClearGridExcluded();
    (*counter)++;
    ExcludeFromGrid(attach);
    typedef void (*AnimateSlot)(Snapper*, PointValue);
    SnapperMethod m = ClassSlots(ObjClass(obj))[14];
    // The slot is called as a function taking the object and a point, so the entry of every class
    // at this place must have that signature; a null entry is skipped.
    if (m) reinterpret_cast<AnimateSlot>(m)(obj, p);
    (*counter)--;
    if (*counter == 0) ClearGridExcluded();
}

// Saves the present override, null included, so pushes can nest: after pushing A and then B, one
// pop brings back A and the next brings back null.
void PushGridAttach(Attach* attach)
{
    if (!gOverrideStack) gOverrideStack = new std::vector<Attach*>;
    gOverrideStack->push_back(gOverride);
    gOverride = attach;
}

void PopGridAttach()
{
    // A pop with nothing pushed simply ends the override.
    if (!gOverrideStack || gOverrideStack->empty()) {
        gOverride = nullptr;
        return;
    }
    gOverride = gOverrideStack->back();
    gOverrideStack->pop_back();
}

void DebugGrid(View* view)
{
    Grid* grid = view ? view->grid : nullptr;
    if (!grid) return;
    // These count entries, not distinct objects: a snapper covering 12 cells adds 12. The maxima
    // are the longest list found in one cell, and big snappers are not counted as objects.
    int n = 0, attaches = 0, attachMax = 0, objs = 0, objMax = 0;
    for (auto& kv : grid->cells) {
        n++;
        int a = 0, o = 0;
        for (GridEntry* e = kv.second->attaches; e; e = e->nextInCell) {
            a++;
            Snapper* owner = static_cast<Attach*>(e->owner)->obj;
            if (!owner || !IsFullyAlive(owner))
                zprintf(" DebugGrid: snapper (attach) not fully alive %x\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(owner)));
        }
        for (GridEntry* e = kv.second->snappers; e; e = e->nextInCell) {
            o++;
            if (!IsFullyAlive(static_cast<Snapper*>(e->owner)))
                zprintf(" DebugGrid: snapper not fully alive %x\n",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(e->owner)));
        }
        attaches += a;
        objs += o;
        if (a > attachMax) attachMax = a;
        if (o > objMax) objMax = o;
    }
    zprintf(" DebugGrid n %d, attach %d (%d), obj %d (%d)\n", n, attaches, attachMax, objs, objMax);
}

void InitGridModule()
{
    // Both are also made on first use elsewhere, so this may be called again without losing what
    // they hold.
    if (!gExcluded) gExcluded = NewHash(4);
    if (!gOverrideStack) gOverrideStack = new std::vector<Attach*>;
}

void FreeGridModule()
{
    if (gExcluded) DeleteHash(gExcluded);
    gExcluded = nullptr;
    delete gOverrideStack;
    gOverrideStack = nullptr;
    gOverride = nullptr;
}

// ---- Cell line stepping ----

void StepLine(double x0, double y0, double x1, double y1, CellVisitor visit, void* data)
{
    // Visits the cells from one truncated end to the other, both included, advancing by one along
    // the longer axis at each step. A step may go to a diagonal neighbour without visiting the
    // cells beside it. The differences can reach 2^32 - 1 and are doubled later, hence the 64
    // bits.
    int64_t ax = Trunc64(x0), ay = Trunc64(y0), bx = Trunc64(x1), by = Trunc64(y1);
    int64_t dx = ax > bx ? ax - bx : bx - ax;
    int64_t dy = ay > by ? ay - by : by - ay;
    // Putting the end with the smaller x first makes a line visit the same cells whichever way
    // round its ends are given.
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    bool up = by > ay;
    if (dx >= dy) {
        int64_t x = ax, y = ay;
        visit(static_cast<int32_t>(x), static_cast<int32_t>(y), data);
        // The sign of e tells whether the minor axis moves as well. From (0,0) to (4,2) it starts
        // at 0 and gives the cells (0,0), (1,1), (2,1), (3,2) and (4,2).
        int64_t e = 2 * dy - dx;
        while (x < bx) {
            x++;
            bool stepped = e >= 0;
            if (stepped) y += up ? 1 : -1;
            visit(static_cast<int32_t>(x), static_cast<int32_t>(y), data);
            e += 2 * dy;
            if (stepped) e -= 2 * dx;
        }
    } else {
        // From the end with the smaller y; x moves towards the other end.
        int64_t x = ay < by ? ax : bx, y = ay < by ? ay : by, yEnd = ay < by ? by : ay;
        int64_t xStep = (ay < by) ? 1 : -1;  // from the lower end, x goes towards the other
        if (ax == bx) xStep = 0;
        visit(static_cast<int32_t>(x), static_cast<int32_t>(y), data);
        // The same error term with the axes exchanged. From (0,4) to (2,0) the walk starts at
        // (2,0) and goes through (1,1), (1,2) and (0,3) to (0,4).
        int64_t e = 2 * dx - dy;
        while (y < yEnd) {
            bool stepped = e >= 0;
            if (stepped) x += xStep;
            y++;
            visit(static_cast<int32_t>(x), static_cast<int32_t>(y), data);
            e += 2 * dx;
            if (stepped) e -= 2 * dy;
        }
    }
}

// ---- View overlays ----

void DrawViewLine(View* view, PointValue p0, PointValue p1, int32_t lineType, int32_t drawMode)
{
    // No window is asked for without a view or while screen updating is off. This return lies
    // before the DC is acquired, so each acquire below keeps its matching release.
    PixWindowRec* px = view && IsScreenUpdateEnabled() ? GetViewPixWin(view) : nullptr;
    if (!px) return;
    PointValue a = ModelToScreen(view, p0);
    PointValue b = ModelToScreen(view, p1);
    ZrAcquirePxDC(px);
    ScrnSetDrawMode(px, drawMode);
    ScrnSetLineType(px, lineType);
    ScrnVector(px, a.x, a.y, b.x, b.y);
    ZrReleasePxDC(px);
}

void DrawViewRect(View* view, PointValue corner, double width, double height, int32_t fillIndex,
                  int32_t lineType, int32_t drawMode)
{
    PixWindowRec* px = view && IsScreenUpdateEnabled() ? GetViewPixWin(view) : nullptr;
    if (!px) return;
    // The corners follow one another around the rectangle, as the polygon joins them in this
    // order, and each is mapped to the screen on its own.
    const PointValue corners[4] = {corner, MakePoint(corner.x + width, corner.y),
                                   MakePoint(corner.x + width, corner.y + height),
                                   MakePoint(corner.x, corner.y + height)};
    ZrAcquirePxDC(px);
    // The polygon points are gathered outside the pixel window, in state that is not tied to px,
    // so points left from an earlier polygon must be cleared first.
    ScrnResetPolygon();
    for (const PointValue& c : corners) {
        PointValue s = ModelToScreen(view, c);
        ScrnAddPolygonPoint(s.x, s.y);
    }
    ScrnClosePolygon();
    ScrnSetDrawMode(px, drawMode);
    ScrnSetFillColor(px, GetIndexColor(fillIndex));
    ScrnSetLineType(px, lineType);
    ScrnPolygon(px);
    ZrReleasePxDC(px);
}

void ClearViewRect(View* view, PointValue corner, double width, double height)
{
    PixWindowRec* px = view && IsScreenUpdateEnabled() ? GetViewPixWin(view) : nullptr;
    if (!px) return;
    PointValue s = ModelToScreen(view, corner);
    ZrAcquirePxDC(px);
    // Clears one unit more on every side, which also takes in a thin outline drawn on the edge: a
    // width of 10 at screen position 20 clears from 19 to 31.
    ScrnClear(px, s.x - 1, s.y - 1, ModelToScreenDist(view, width) + 2,
              ModelToScreenDist(view, height) + 2);
    ZrReleasePxDC(px);
}

// Lets a caller tell whether results it keeps are still current. Repeated changes to one object
// raise the count only once, so an equal count still leaves the object in last as possibly changed
// again. Without a grid the count is 0 and last becomes null; last itself may be null.
uint64_t GetGridChanges(const View* view, const Snapper** last)
{
    const Grid* grid = view ? view->grid : nullptr;
    if (last) *last = grid ? grid->lastChanged : nullptr;
    return grid ? grid->changes : 0;
}
