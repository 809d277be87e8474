// The spatial grid: cells by truncation, the cells of boxes and lines, big snappers, entering and
// leaving, the snapper and attach queries with their exclusions and override, and the bound on
// the attach buffer.
#include <algorithm>
#include <utility>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "tests/support/view_fixture.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

void Collect(int32_t x, int32_t y, void* data) { static_cast<Cells*>(data)->push_back({x, y}); }

Cells Step(double x0, double y0, double x1, double y1)
{
    Cells cells;
    StepLine(x0, y0, x1, y1, &Collect, &cells);
    return cells;
}

TEST(StepLine, VisitsTheDigitalLine)
{
    struct Case {
        double x0, y0, x1, y1;
        Cells cells;  // Bresenham's line worked out by hand
    } cases[] = {
        {0.9, 0.2, 3.7, 1.1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3.7, 1.1, 0.9, 0.2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0.2, 0.3, 0.7, 0.9, {{0, 0}}},
        {2.5, -1.2, 2.1, 3.9, {{2, -1}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {-0.5, 0, 0.5, 0, {{0, 0}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {1, 0, 0, 3, {{1, 0}, {1, 1}, {0, 2}, {0, 3}}},
        {0, 0, 4, -2, {{0, 0}, {1, -1}, {2, -1}, {3, -2}, {4, -2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Step(c.x0, c.y0, c.x1, c.y1), c.cells) << c.x0 << " " << c.y0;
}

TEST(GridKey, MixesTheCellCoordinates)
{
    // ((i << 7) ^ j) * 0x9E3779B1 modulo 2^32.
    EXPECT_EQ(GridCellKey(0, 0), 0u);
    EXPECT_EQ(GridCellKey(0, 1), 0x9E3779B1u);
    EXPECT_EQ(GridCellKey(1, 0), static_cast<uint32_t>(128ull * 0x9E3779B1ull));
    EXPECT_EQ(GridCellKey(-1, 0), static_cast<uint32_t>(0xFFFFFF80ull * 0x9E3779B1ull));
    EXPECT_EQ(GridCellOf(-0.5), 0);
    EXPECT_EQ(GridCellOf(-1.5), -1);
    EXPECT_EQ(GridCellOf(1e12), 2147483647);
}

class GridTest : public ViewTest {
protected:
    SnapperClass* Rect(const char* name, double w, double h)
    {
        SnapperClass* klass = MakeClass(name);
        PutClassGraphs(klass, NewGRect(0, 0, w, h, nullptr), nullptr);
        return klass;
    }
};

TEST_F(GridTest, CellsByTruncationAndBoxEdges)
{
    View* view = MakeView(100, 100, 1);
    Grid* grid = view->grid;
    SnapperClass* dot = Rect("Dot", 0.1, 0.1);
    Show(view, dot, -0.5, 0.2);
    Show(view, dot, 0.5, 0.2);
    EXPECT_EQ(CountGridCellObjs(grid, 0, 0), 2);

    struct Case {
        double x, w;
        int last;  // the last cell column entered
    } cases[] = {{1, 2, 4}, {1, 1.5, 3}, {-3, 1, -1}};
    for (const Case& c : cases) {
        Snapper* obj = Show(view, Rect("Bar", c.w, 0.5), c.x, 10);
        EXPECT_EQ(CountGridCellObjs(grid, c.last, 10), 1) << c.x << " " << c.w;
        EXPECT_EQ(CountGridCellObjs(grid, c.last + 1, 10), 0) << c.x << " " << c.w;
        RemoveFromView(obj, 0);
    }
}

TEST_F(GridTest, BigSnappersStayOutOfTheCells)
{
    View* view = MakeView(100, 100, 1);
    Snapper* big = Show(view, Rect("Big", 30, 20.5), 0, 0);
    Snapper* notBig = Show(view, Rect("NotBig", 30, 20), 100, 100);
    EXPECT_EQ(IsBigSnapper(big), 1);
    EXPECT_EQ(IsBigSnapper(notBig), 0);
    EXPECT_TRUE(big->flags & kObjBigInGrid);
    EXPECT_EQ(CountGridCellObjs(view->grid, 5, 5), 0);
    EXPECT_EQ(view->grid->big->count, 1);
    HashTable* found = NewHash(8);
    GetGridObjsInRect(view, found, MakeRect(29, 20, 1, 1));
    EXPECT_TRUE(IsInHashSet(found, reinterpret_cast<intptr_t>(big)));
    EXPECT_FALSE(IsInHashSet(found, reinterpret_cast<intptr_t>(notBig)));
    ClearHashSet(found);
    GetGridObjsInRect(view, found, MakeRect(105, 105, 1, 1));
    EXPECT_TRUE(IsInHashSet(found, reinterpret_cast<intptr_t>(notBig)));
    EXPECT_EQ(found->count, 1);
    DeleteHash(found);
    FlushGridObj(big);
    EXPECT_EQ(view->grid->big->count, 0);
    EXPECT_EQ(IsInGrid(big), 0);
}

TEST_F(GridTest, EnteringTwiceAndLeavingLeaveNothingBehind)
{
    View* view = MakeView(100, 100, 1);
    SnapperClass* klass = MakeShelfClass();
    PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
    Snapper* obj = Show(view, klass, 2.5, 3.5);
    int cells = CountGridCells(view->grid);
    EXPECT_GT(cells, 0);
    PutInGrid(obj);
    EXPECT_EQ(CountGridCellObjs(view->grid, 2, 3), 1);
    FlushGridObj(obj);
    EXPECT_EQ(CountGridCells(view->grid), 0);
    PutInGrid(obj);
    EXPECT_EQ(CountGridCells(view->grid), cells);
    // Deactivating takes the attach out; activating puts it back.
    Attach* center = FindAttach(obj, &zn::center);
    EXPECT_EQ(IsAttachInGridCell(view->grid, 3, 3, center), 1);
    DeactivateAttach(center);
    EXPECT_EQ(IsAttachInGridCell(view->grid, 3, 3, center), 0);
    ActivateAttach(center);
    EXPECT_EQ(IsAttachInGridCell(view->grid, 3, 3, center), 1);
    EXPECT_TRUE(Reports().empty());
}

// What the change sees and does: the grid's cells while the object is out, and where it goes.
struct Renewal {
    Grid* grid;
    int cellsDuring;
    int objsDuring;
    double x;
} gRenewal;

TEST_F(GridTest, RenewingKeepsTheCellsLeftWhileTheObjectChangesAndDropsThoseLeftForGood)
{
    View* view = MakeView(100, 100, 1);
    SnapperClass* klass = MakeShelfClass();
    PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
    Snapper* obj = Show(view, klass, 2.5, 3.5);
    const int cells = CountGridCells(view->grid);
    ASSERT_GT(cells, 0);
    auto change = [](Snapper* o) {
        gRenewal.cellsDuring = CountGridCells(gRenewal.grid);
        gRenewal.objsDuring = CountGridCellObjs(gRenewal.grid, 2, 3);
        SetObjPos(o, gRenewal.x, 3.5);
        o->boundBox.width = -1;
    };
    // In place: out of its cells while it changes, the cells kept, then in the same cells again.
    gRenewal = {view->grid, -1, -1, 2.5};
    RenewInGrid(obj, change);
    EXPECT_EQ(gRenewal.cellsDuring, cells);
    EXPECT_EQ(gRenewal.objsDuring, 0);
    EXPECT_EQ(CountGridCells(view->grid), cells);
    EXPECT_EQ(CountGridCellObjs(view->grid, 2, 3), 1);
    EXPECT_EQ(IsInGrid(obj), 1);
    // Moved away: the cells it left are dropped, it stands in the new ones.
    gRenewal = {view->grid, -1, -1, 10.5};
    RenewInGrid(obj, change);
    EXPECT_EQ(CountGridCells(view->grid), cells);
    EXPECT_EQ(CountGridCellObjs(view->grid, 2, 3), 0);
    EXPECT_EQ(CountGridCellObjs(view->grid, 10, 3), 1);
    FlushGridObj(obj);
    EXPECT_EQ(CountGridCells(view->grid), 0);
    // One out of the grid is only changed.
    gRenewal = {view->grid, -1, -1, 2.5};
    RenewInGrid(obj, change);
    EXPECT_EQ(gRenewal.cellsDuring, 0);
    EXPECT_EQ(IsInGrid(obj), 0);
    EXPECT_EQ(CountGridCells(view->grid), 0);
    EXPECT_TRUE(Reports().empty());
}

// A batch that takes many objects out and puts them back, some elsewhere: the cells they left stay
// while the cells are held; at the release only those still empty go, and every object is found
// where it now stands.
TEST_F(GridTest, HeldCellsStayWhileEmptyAndTheEmptyOnesGoAtTheRelease)
{
    View* view = MakeView(100, 100, 1);
    SnapperClass* klass = MakeShelfClass();
    PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
    std::vector<Snapper*> objs;
    for (int i = 0; i < 6; i++) objs.push_back(Show(view, klass, 2.5 + 3 * i, 3.5));
    const int cells = CountGridCells(view->grid);
    ASSERT_GT(cells, 0);
    HoldGridCells();
    HoldGridCells();  // nested: only the outer release drops
    for (Snapper* obj : objs) FlushGridObj(obj);
    EXPECT_EQ(CountGridCells(view->grid), cells);
    HashSet* found = NewHash(8);
    GetGridObjsInRect(view, found, MakeRect(0, 0, 30, 10));
    EXPECT_EQ(found->count, 0);
    // The last one comes back 40 m away, the others where they were.
    SetObjPos(objs.back(), 42.5, 3.5);
    objs.back()->boundBox.width = -1;
    for (Snapper* obj : objs) PutInGrid(obj);
    ReleaseGridCells();
    EXPECT_GT(CountGridCells(view->grid), cells);
    ReleaseGridCells();
    EXPECT_EQ(CountGridCells(view->grid), cells);
    EXPECT_EQ(CountGridCellObjs(view->grid, 17, 3), 0);
    EXPECT_EQ(CountGridCellObjs(view->grid, 42, 3), 1);
    ClearHashSet(found);
    GetGridObjsInRect(view, found, MakeRect(0, 0, 50, 10));
    EXPECT_EQ(found->count, 6);
    for (Snapper* obj : objs) EXPECT_TRUE(IsInHashSet(found, reinterpret_cast<intptr_t>(obj)));
    // Every entry leaves its cell again: nothing is left behind.
    for (Snapper* obj : objs) FlushGridObj(obj);
    EXPECT_EQ(CountGridCells(view->grid), 0);
    // A grid cleared while cells are held forgets them: the release touches none of its cells.
    for (Snapper* obj : objs) PutInGrid(obj);
    HoldGridCells();
    FlushGridObj(objs[0]);
    ClearGrid(view->grid);
    ReleaseGridCells();
    EXPECT_EQ(CountGridCells(view->grid), 0);
    // The cells made again after the clear are the ones found and left.
    for (Snapper* obj : objs) PutInGrid(obj);
    ClearHashSet(found);
    GetGridObjsInRect(view, found, MakeRect(0, 0, 50, 10));
    EXPECT_EQ(found->count, 6);
    EXPECT_EQ(CountGridCells(view->grid), cells);
    for (Snapper* obj : objs) FlushGridObj(obj);
    EXPECT_EQ(CountGridCells(view->grid), 0);
    DeleteHash(found);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(GridTest, LineAttachOccupiesItsDigitalLine)
{
    View* view = MakeView(100, 100, 1);
    SnapperClass* klass = MakeClass("Wall");
    PutClassSnaps(klass, nullptr, 0.5,
                  AttachLineXY(nullptr, &zn::top, 0.2, 0.2, 3.7, 1.9, 0, 0, &zt::any));
    Snapper* wall = Show(view, klass, 0, 0);
    Attach* line = wall->attach;
    Cells in;
    for (int i = -1; i <= 4; i++)
        for (int j = -1; j <= 2; j++)
            if (IsAttachInGridCell(view->grid, i, j, line)) in.push_back({i, j});
    EXPECT_EQ(in, (Cells {{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
}

TEST_F(GridTest, AttachQueriesSkipOwnExcludedAndPooledAttaches)
{
    View* view = MakeView(100, 100, 1);
    SnapperClass* klass = MakeShelfClass();
    Snapper* a = Show(view, klass, 0, 0);
    Snapper* b = Show(view, klass, 0.2, 0.1);
    AttachBuffer* buffer = new AttachBuffer;
    auto query = [&](Snapper* who) {
        buffer->count = 0;
        GetGridAttachesInRect(MakeRect(-1, -1, 3, 3), who, buffer);
        return std::vector<Attach*>(buffer->attaches, buffer->attaches + buffer->count);
    };
    std::vector<Attach*> got = query(a);
    for (Attach* x : got) EXPECT_EQ(x->obj, b);
    EXPECT_NE(std::find(got.begin(), got.end(), FindAttach(b, &zn::center)), got.end());
    // The line attach of b from (0.2, 0.5) to (1.2, 0.5) lies in cells (0, 0) and (1, 0) of the
    // box: it is counted once per cell.
    EXPECT_EQ(std::count(got.begin(), got.end(), FindAttach(b, &zn::top)), 2);

    ExcludeFromGrid(FindAttach(b, &zn::center));
    got = query(a);
    EXPECT_EQ(std::find(got.begin(), got.end(), FindAttach(b, &zn::center)), got.end());
    ClearGridExcluded();

    // A pooled object offers nothing (the fixture's end deletes it).
    PutInDeadpool(b, 0);
    EXPECT_TRUE(query(a).empty());

    // The override answers alone.
    PushGridAttach(FindAttach(a, &zn::center));
    got = query(b);
    EXPECT_EQ(got, std::vector<Attach*> {FindAttach(a, &zn::center)});
    PopGridAttach();
    EXPECT_GT(query(b).size(), 1u);

    // A query snapper without a free snap matches nothing in the cells.
    for (Snap* s = a->snap; s; s = s->next) PutSnapState3(s);
    EXPECT_TRUE(query(a).empty());
    delete buffer;
}

TEST_F(GridTest, BigOwnersOfferAttachesByGeometry)
{
    View* view = MakeView(100, 100, 1);
    SnapperClass* floor = MakeClass("Floor");
    PutClassGraphs(floor, NewGRect(0, 0, 40, 40, nullptr), nullptr);
    Attach* edge = AttachLineXY(nullptr, &zn::top, 0, 40, 40, 40, 0, 0, &zt::center);
    PutClassSnaps(floor, nullptr, 0.5, edge);
    Show(view, floor, 0, 0);
    Snapper* shelf = Show(view, MakeShelfClass(), 50, 50);
    AttachBuffer* buffer = new AttachBuffer;
    buffer->count = 0;
    GetGridAttachesInRect(MakeRect(10, 39, 2, 2), shelf, buffer);
    ASSERT_EQ(buffer->count, 1);
    EXPECT_EQ(GetAttachName(buffer->attaches[0]), &zn::top);
    buffer->count = 0;
    GetGridAttachesInRect(MakeRect(10, 30, 2, 2), shelf, buffer);
    EXPECT_EQ(buffer->count, 0);
    delete buffer;
}

TEST_F(GridTest, TheAttachBufferStopsAt7000)
{
    View* view = MakeView(100, 100, 1);
    SnapperClass* many = MakeClass("Many");
    Attach* first = AttachPointXY(nullptr, &zn::center, 0.5, 0.5, &zt::any);
    Attach* last = first;
    for (int i = 1; i < 7001; i++) last = AttachPointXY(last, &zn::center, 0.5, 0.5, &zt::any);
    PutClassSnaps(many, nullptr, 0.5, first);
    Show(view, many, 0, 0);
    Snapper* shelf = Show(view, MakeShelfClass(), 5, 5);
    auto* buffer = new AttachBuffer;
    buffer->attaches[kMaxGridAttaches - 1] = nullptr;
    buffer->count = 0;
    GetGridAttachesInRect(MakeRect(0, 0, 1, 1), shelf, buffer);
    EXPECT_EQ(buffer->count, 7000);
    EXPECT_NE(buffer->attaches[kMaxGridAttaches - 1], nullptr);
    EXPECT_TRUE(Reported("attach select overflow"));
    delete buffer;
}

// Objects lie in every cell they cover; a query answers each one once, exactly when its box meets
// the query's box, beside what the result held already.
TEST_F(GridTest, ObjectsOverManyCellsAreFoundOnceWhenTheyMeetTheBox)
{
    View* view = MakeView(100, 100, 1);
    SnapperClass* wide = Rect("Wide", 3.5, 2.25);
    SnapperClass* small = Rect("Small", 0.3, 0.3);
    std::vector<Snapper*> objs;
    for (int i = 0; i < 12; i++)
        for (int j = 0; j < 9; j++)
            objs.push_back(Show(view, (i + j) % 3 ? wide : small, i * 1.7 - 4, j * 1.3 - 3));
    Snapper* outside = Show(view, small, 80, 80);
    struct Case {
        RectValue box;
    } cases[] = {{MakeRect(-10, -10, 40, 30)},
                 {MakeRect(0.5, 0.5, 0.2, 0.2)},
                 {MakeRect(3.1, -1.2, 4.4, 2.7)},
                 {MakeRect(-4.5, 7.5, 30, 0.5)},
                 {MakeRect(50, 50, 5, 5)}};
    for (const Case& c : cases) {
        HashTable* found = NewHash(8);
        PutHashSet(found, reinterpret_cast<intptr_t>(outside));
        GetGridObjsInRect(view, found, c.box);
        int expected = 1;
        for (Snapper* obj : objs) {
            RectValue b = GetObjBoundBox(obj);
            bool meets = IsRectOverlap(&b, &c.box) != 0;
            expected += meets;
            EXPECT_EQ(IsInHashSet(found, reinterpret_cast<intptr_t>(obj)) != 0, meets)
                << c.box.x << " " << c.box.y;
        }
        EXPECT_EQ(found->count, expected) << c.box.x << " " << c.box.y;
        DeleteHash(found);
    }
}

TEST_F(GridTest, RefusedBoxesVisitNoCell)
{
    View* view = MakeView(100, 100, 1);
    Snapper* obj = Show(view, Rect("R", 1, 1), 0, 0);
    HashTable* found = NewHash(8);
    GetGridObjsInRect(view, found, MakeRect(-1e6, 0, 2e6, 1));
    EXPECT_EQ(found->count, 0);
    EXPECT_TRUE(Reported("** bad rect"));
    GetGridObjsInRect(view, found, MakeRect(-40000, -40000, 80000, 80000));
    EXPECT_TRUE(IsInHashSet(found, reinterpret_cast<intptr_t>(obj)));
    DeleteHash(found);
}

}  // namespace
