// The z-ordered redraw: queueing with clipping and merging, the z order of layers and layer2
// cells, highlight copies, shadows, multi-layer2 objects, the outline pass, dead objects, picking
// top-down and pick cycling, and a reference image of a redraw with marks and highlight.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "tests/harness/harness.h"
#include "tests/support/view_fixture.h"

namespace {

// Every appearance of an object in a flush, in order.
std::vector<Snapper*> gDrawn;
void BeforeDraw(Snapper* obj, RectValue*) { gDrawn.push_back(obj); }
std::vector<RectValue> gBoxes;

int IndexOf(Snapper* obj, int nth = 0)
{
    for (size_t i = 0; i < gDrawn.size(); i++)
        if (gDrawn[i] == obj && nth-- == 0) return static_cast<int>(i);
    return -1;
}

int Count(Snapper* obj) { return static_cast<int>(std::count(gDrawn.begin(), gDrawn.end(), obj)); }

class LayerTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        gDrawn.clear();
        gBoxes.clear();
        ViewWindowHooks hooks = ViewHooks();
        hooks.afterRedrawBox = [](CanvasWindow*, RectValue box) { gBoxes.push_back(box); };
        SetViewWindowHooks(&hooks);
    }
    void TearDown() override
    {
        SetShadowsOn(0);
        SetShadowX(1);
        SetShadowY(1);
        ViewTest::TearDown();
    }

    // A filled square of the given side, drawn and picked, recording its appearances.
    SnapperClass* Square(const char* name, double side = 1, rgb fill = MakeRgb(0, 0, 0))
    {
        SnapperClass* klass = MakeClass(name);
        Graph* g = NewGRect(0, 0, side, side, nullptr);
        SetGraphFillColor(g, fill);
        PutClassGraphs(klass, g, g);
        ClassSlots(klass)[kSlotBeforeZDraw] = reinterpret_cast<SnapperMethod>(&BeforeDraw);
        return klass;
    }
};

TEST_F(LayerTest, QueueClipsToTheViewAndMergesTouchingBoxes)
{
    View* view = MakeView(200, 100, 10);  // shows (0, 0) to (20, 10)
    View* other = MakeView(200, 100, 10);
    QueueRedraw(view, MakeRect(30, 0, 2, 2), 0);
    EXPECT_EQ(CountQueuedRedraws(), 0);
    QueueRedrawUnclipped(view, MakeRect(30, 0, 2, 2), 0);
    EXPECT_EQ(CountQueuedRedraws(), 1);
    ClearRedraw();
    QueueRedraw(view, MakeRect(-5, -5, 7, 7), 0);
    std::vector<RectValue> q = GetQueuedRedraws(view);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].x, 0);
    EXPECT_EQ(q[0].width, 2);

    // Touching at an edge merges; apart stays apart; another view never merges.
    QueueRedraw(view, MakeRect(2, 0, 1, 1), 0);
    QueueRedraw(view, MakeRect(8, 8, 1, 1), 1);
    QueueRedraw(other, MakeRect(2, 0, 1, 1), 0);
    EXPECT_EQ(FlushRedraw(view), 1);
    ASSERT_EQ(gBoxes.size(), 2u);
    std::sort(gBoxes.begin(), gBoxes.end(), [](RectValue a, RectValue b) { return a.x < b.x; });
    EXPECT_EQ(gBoxes[0].x, 0);
    EXPECT_EQ(gBoxes[0].width, 3);
    EXPECT_EQ(gBoxes[0].height, 2);
    EXPECT_EQ(gBoxes[1].x, 8);
    EXPECT_EQ(GetQueuedRedraws(view).size(), 0u);
    EXPECT_EQ(GetQueuedRedraws(other).size(), 1u);

    // Blocked screen updates draw nothing and keep the queue.
    BlockScreenUpdate();
    EXPECT_EQ(FlushRedraw(other), 0);
    UnblockScreenUpdate();
    EXPECT_EQ(CountQueuedRedraws(), 1);
}

TEST_F(LayerTest, UnbufferedViewsGoToTheWindowAtOnce)
{
    View* view = MakeView(100, 100, 10, false);
    RedrawViewRect(view, MakeRect(1, 1, 2, 2), 1);
    EXPECT_EQ(CountQueuedRedraws(), 0);
    ASSERT_EQ(WindowOf(view)->redrawn.size(), 1u);
    EXPECT_EQ(WindowOf(view)->redrawn[0].second, 1);
    RedrawViewRectLayer(view, MakeRect(1, 1, 2, 2), 0, 4);
    EXPECT_EQ(WindowOf(view)->refreshes, 1);
}

TEST_F(LayerTest, LayersThenLayer2CellsBottomUp)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* klass = Square("Sq");
    Snapper* plain3a = Show(view, klass, 1, 1, 0, 3);
    Snapper* cell3 = PutObjLayer2(Show(view, klass, 1.2, 1.2, 0, 3), 5);
    Snapper* cell3low = PutObjLayer2(Show(view, klass, 1.1, 1.3, 0, 3), 2);
    Snapper* plain3b = Show(view, klass, 1.3, 1.1, 0, 3);
    Snapper* four = Show(view, klass, 1.4, 1.4, 0, 4);
    Snapper* zero = Show(view, klass, 1.5, 1.5, 0, 0);
    Snapper* top = Show(view, klass, 5, 5, 0, 12);
    FlushRedraw(view);
    ASSERT_EQ(gDrawn.size(), 7u);
    EXPECT_EQ(IndexOf(zero), 0);
    EXPECT_LT(IndexOf(plain3a), IndexOf(cell3low));
    EXPECT_LT(IndexOf(plain3b), IndexOf(cell3low));
    EXPECT_LT(IndexOf(cell3low), IndexOf(cell3));
    EXPECT_LT(IndexOf(cell3), IndexOf(four));
    EXPECT_EQ(IndexOf(top), 6);

    // Only the queued area is drawn again.
    gDrawn.clear();
    RedrawSnapper(top, 0);
    FlushRedraw(view);
    EXPECT_EQ(Count(top), 1);
    EXPECT_EQ(Count(four), 0);

    // Picking searches the other way: the layer2 cell before the plain layer-3 objects.
    Snapper* obj;
    Snap* snap;
    PickTop(view, MakePoint(1.45, 1.45), &obj, &snap);
    EXPECT_EQ(obj, four);
    PutZVisible(four, 0);
    PickTop(view, MakePoint(1.45, 1.45), &obj, &snap);
    EXPECT_EQ(obj, cell3);
    PickObjOrSnap(view, MakePoint(5.6, 5.6), &obj, &snap);
    EXPECT_EQ(obj, top);
    PickObjOrSnap(view, MakePoint(8, 8), &obj, &snap);
    EXPECT_EQ(obj, nullptr);
}

// Objects of one layer are drawn oldest first and picked youngest first, whatever their addresses;
// a new order of the view's list (an undo puts one back) is followed, also by the pick.
TEST_F(LayerTest, WithinALayerTheYoungerLieOnTopAndArePickedFirst)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* klass = Square("Sq", 2);
    std::vector<Snapper*> shown;
    for (int i = 0; i < 12; i++) shown.push_back(Show(view, klass, 1 + 0.01 * i, 1, 0, 3));
    FlushRedraw(view);
    EXPECT_EQ(gDrawn, shown);
    Snapper* obj;
    Snap* snap;
    PickTop(view, MakePoint(2, 2), &obj, &snap);
    EXPECT_EQ(obj, shown.back());

    PutViewOrder(view, shown);  // newest first: the first shown is now the youngest
    gDrawn.clear();
    QueueRedraw(view, MakeRect(0, 0, 10, 10), 0);
    FlushRedraw(view);
    EXPECT_EQ(gDrawn, std::vector<Snapper*>(shown.rbegin(), shown.rend()));
    PickTop(view, MakePoint(2, 2), &obj, &snap);
    EXPECT_EQ(obj, shown.front());
}

TEST_F(LayerTest, HighlightShadowsMultiLayer2AndOutline)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* klass = Square("Sq");
    SnapperClass* shadowed = Square("Shadowed");
    PutClassSecondLayer(shadowed, 1, 1, MakePoint(0.1, 0.1));
    Snapper* lit = Show(view, klass, 1, 1, 0, 6);
    PutObjHighlight(lit, 1);
    Snapper* one = Show(view, klass, 1.2, 1.2, 0, 1);
    Snapper* shade = Show(view, shadowed, 1.4, 1.4, 0, 5);
    FlushRedraw(view);
    // Shadows off: the highlight copy first in layer 0, then layer 1, then the object itself.
    EXPECT_EQ(Count(lit), 2);
    EXPECT_EQ(IndexOf(lit, 0), 0);
    EXPECT_LT(IndexOf(one), IndexOf(lit, 1));
    EXPECT_EQ(Count(shade), 1);

    gDrawn.clear();
    PutObjHighlight(lit, 0);
    SetShadowsOn(1);
    QueueRedraw(view, MakeRect(0, 0, 5, 5), 1);
    FlushRedraw(view);
    EXPECT_EQ(Count(lit), 1);
    ASSERT_EQ(Count(shade), 2);
    EXPECT_LT(IndexOf(shade, 0), IndexOf(lit));
    EXPECT_GT(IndexOf(shade, 1), IndexOf(one));

    // Multi-layer2: a plain entry and one per listed value; an outline object comes last.
    SetShadowsOn(0);
    SnapperClass* multi = Square("Multi");
    PutClassMultiLayer2(multi, 1);
    Snapper* m = Show(view, multi, 2, 2, 0, 2);
    seq* layers = NewSeq(2);
    AppendSeq(layers, 7);
    AppendSeq(layers, 3);
    PutObjProp(m, &zp::GraphLayers2, layers);
    ZBuf* z = NewZBuf();
    ZBufAdd(z, m);
    EXPECT_EQ(z->count, 3);
    EXPECT_EQ(z->plain[2].size(), 1u);
    EXPECT_EQ(z->byLayer2[2][7].size(), 1u);
    EXPECT_EQ(z->byLayer2[2][3].size(), 1u);
    Snapper* framed = Show(view, klass, 2.5, 2.5, 0, 0);
    PutProp(framed, &zp::TopLayerOutLine, 1);
    ZBufAdd(z, framed);
    std::vector<Snapper*> order = ZBufBottomUp(z);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], framed);
    EXPECT_EQ(order.back(), framed);
    EXPECT_EQ(ZBufTopDown(z, 1).front(), framed);
    ClearZBuf(z);
    EXPECT_EQ(z->count, 0);
    delete z;
}

TEST_F(LayerTest, DeadObjectStopsItsListOnly)
{
    View* view = MakeView(100, 100, 20);
    SnapperClass* klass = Square("Sq");
    Snapper* a = Make(klass, 0, 0, 0, 2);
    Snapper* b = Make(klass, 0, 0, 0, 2);
    Snapper* c = Make(klass, 0, 0, 0, 5);
    Snapper dead {};
    ZBuf* z = NewZBuf();
    ZBufAdd(z, a);
    z->plain[2].push_back(&dead);
    z->count++;
    ZBufAdd(z, b);
    ZBufAdd(z, c);
    FlushZBuf(view, z, MakeRect(0, 0, 100, 100));
    EXPECT_EQ(gDrawn, (std::vector<Snapper*> {a, c}));
    EXPECT_TRUE(Reported("FlushZBuf: dead snapper in mMapZBufBottomup layer 2, layer2 0"));
    EXPECT_EQ(z->count, 0);
    delete z;
}

TEST_F(LayerTest, VisibilityChangesQueueEraseThenRedraw)
{
    View* view = MakeView(100, 100, 20);
    Snapper* obj = Show(view, Square("Sq"), 1, 1);
    ClearRedraw();
    PutZVisible(obj, 0);
    PutZVisible(obj, 1);
    EXPECT_EQ(CountQueuedRedraws(), 2);
    EraseSnapper(obj);
    EXPECT_EQ(CountQueuedRedraws(), 3);

    // As large as a kept object may be (a circle of radius 40000) is redrawn; larger is damage.
    Snapper* widest = Show(view, Square("Widest", 80000), 0, 0);
    EXPECT_FALSE(Reported("RedrawSnapper"));
    EXPECT_EQ(RedrawSnapper(widest, 0), 1);
    EXPECT_FALSE(Reported("RedrawSnapper"));
    SnapperClass* huge = Square("Huge", 80001);
    Snapper* big = Show(view, huge, 0, 0);
    EXPECT_TRUE(Reported("RedrawSnapper"));
    EXPECT_EQ(IsInGrid(big), 1);
    EXPECT_EQ(RedrawSnapper(Make(huge), 0), 0);
}

TEST_F(LayerTest, PickNextCyclesThroughTheStack)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* klass = Square("Sq", 2);
    Snapper* low = Show(view, klass, 0, 0, 0, 1);
    Snapper* mid = Show(view, klass, 0.5, 0.5, 0, 2);
    Snapper* high = Show(view, klass, 1, 1, 0, 3);
    PointValue p = MakePoint(1.5, 1.5);
    Snapper* obj;
    Snap* snap;
    PickObjOrSnap(view, p, &obj, &snap);
    EXPECT_EQ(obj, high);
    PickNext(view, p, obj, &obj, &snap);
    EXPECT_EQ(obj, nullptr);  // the lists are built
    PickNext(view, p, obj, &obj, &snap);
    EXPECT_EQ(obj, mid);
    PickNext(view, p, obj, &obj, &snap);
    EXPECT_EQ(obj, low);
    // The list runs out: it is built again and the walk goes on below its top.
    PickNext(view, p, obj, &obj, &snap);
    EXPECT_EQ(obj, mid);
    // Another set of objects under the point starts over.
    Snapper* above = Show(view, klass, 1.2, 1.2, 0, 4);
    PickNext(view, p, obj, &obj, &snap);
    EXPECT_EQ(obj, nullptr);
    PickNext(view, p, obj, &obj, &snap);
    EXPECT_EQ(obj, high);
    EXPECT_NE(above, nullptr);
    // Locked objects are not picked.
    PutProp(high, &zp::LockedOnDrawing, 1);
    PickTop(view, MakePoint(2.5, 2.5), &obj, &snap);
    EXPECT_EQ(obj, above);
    PickTop(view, MakePoint(1.1, 1.1), &obj, &snap);
    EXPECT_EQ(obj, mid);
}

// A class that would rather be picked by a handle gives way to any other object under the point;
// with nothing else there, the topmost of its kind is picked.
TEST_F(LayerTest, AClassPreferringHandlesIsPickedOnlyWhenNothingElseIs)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* plain = Square("Sq", 2);
    SnapperClass* shy = Square("Shy", 2);
    ClassSlots(shy)[kSlotPrefersSnapPick] = reinterpret_cast<SnapperMethod>(&BeforeDraw);
    Snapper* low = Show(view, plain, 0, 0, 0, 1);
    Snapper* shyLow = Show(view, shy, 1, 1, 0, 2);
    Snapper* shyHigh = Show(view, shy, 1.5, 1.5, 0, 3);
    const struct {
        PointValue at;
        Snapper* want;
    } cases[] = {{MakePoint(1.8, 1.8), low},
                 {MakePoint(2.5, 2.5), shyHigh},
                 {MakePoint(1.2, 2.8), shyLow},
                 {MakePoint(5, 5), nullptr}};
    for (const auto& k : cases) {
        Snapper* obj = low;
        Snap* snap = nullptr;
        PickObjOrSnap(view, k.at, &obj, &snap);
        EXPECT_EQ(obj, k.want) << k.at.x << "," << k.at.y;
        EXPECT_EQ(snap, nullptr);
    }
}

Graph* TwoMetreSquare(Snapper*)
{
    Graph* g = NewGRect(0, 0, 2, 2, nullptr);
    SetGraphFillColor(g, MakeRgb(0, 0, 0));
    return g;
}
Graph* TwoMetreSquareToo(Snapper* obj) { return TwoMetreSquare(obj); }
RectValue LowerLeftMetre(Snapper*) { return MakeRect(0, 0, 1, 1); }

// The box given for a pick graph is taken in the object's own frame, turned with it; a class
// with another pick graph is not held to it.
TEST_F(LayerTest, APickGraphsBoxBoundsThePickInTheObjectsFrame)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* boxed = Square("Boxed", 2);
    SnapperClass* loose = Square("Loose", 2);
    ClassSlots(boxed)[kSlotPickGraph] = reinterpret_cast<SnapperMethod>(&TwoMetreSquare);
    ClassSlots(loose)[kSlotPickGraph] = reinterpret_cast<SnapperMethod>(&TwoMetreSquareToo);
    SetPickGraphBox(&TwoMetreSquare, &LowerLeftMetre);
    const double kHalfTurn = 1.5707963267948966;
    Snapper* straight = Show(view, boxed, 1, 1, 0, 1);
    Snapper* turned = Show(view, boxed, 10, 1, kHalfTurn, 1);
    Snapper* other = Show(view, loose, 1, 6, 0, 1);
    const struct {
        Snapper* obj;
        PointValue at;
        bool hit;
    } cases[] = {{straight, MakePoint(1.5, 1.5), true},  {straight, MakePoint(2.5, 2.5), false},
                 {straight, MakePoint(2.5, 1.5), false}, {turned, MakePoint(9.5, 1.5), true},
                 {turned, MakePoint(8.5, 1.5), false},   {turned, MakePoint(8.5, 2.5), false},
                 {other, MakePoint(2.5, 7.5), true}};
    for (const auto& k : cases)
        EXPECT_EQ(HitTestObj(k.obj, k.at) != 0, k.hit) << k.at.x << "," << k.at.y;
    SetPickGraphBox(&TwoMetreSquare, nullptr);
    EXPECT_NE(HitTestObj(straight, MakePoint(2.5, 2.5)), 0) << "no box, the graph alone";
}

// ---- Reference image ----

std::vector<uint8_t> InkMask(const MemCanvas& c)
{
    std::vector<uint8_t> m(static_cast<size_t>(c.width * c.height));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) m[y * c.width + x] = c.At(x, y) != kWhite;
    return m;
}

void WritePbm(const std::string& path, const std::vector<uint8_t>& m, int w, int h)
{
    std::ofstream out(path, std::ios::binary);
    out << "P4\n" << w << " " << h << "\n";
    int rowBytes = (w + 7) / 8;
    for (int y = 0; y < h; ++y) {
        std::vector<char> row(rowBytes, 0);
        for (int x = 0; x < w; ++x)
            if (m[y * w + x]) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
        out.write(row.data(), rowBytes);
    }
}

bool ReadPbm(const std::string& path, std::vector<uint8_t>* m, int* w, int* h)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    if (!(in >> magic >> *w >> *h) || magic != "P4") return false;
    in.get();
    int rowBytes = (*w + 7) / 8;
    m->assign(static_cast<size_t>(*w * *h), 0);
    for (int y = 0; y < *h; ++y) {
        std::vector<char> row(rowBytes);
        if (!in.read(row.data(), rowBytes)) return false;
        for (int x = 0; x < *w; ++x) (*m)[y * *w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return true;
}

TEST_F(LayerTest, ReferenceImageOfARedrawWithMarksAndHighlight)
{
    View* view = MakeView(240, 160, 40);
    // Markers: a 6 pixel hollow square at every snap (0.15 m at 40 pixels per metre).
    static Graph* marker = nullptr;
    marker = NewGRect(-0.075, -0.075, 0.15, 0.15, nullptr);
    SnapClassSlots(GetSnapPattern())[15] =
        reinterpret_cast<SnapMethod>(+[](Snap*, int32_t) { return marker; });
    SnapperClass* shelf = MakeShelfClass();
    Graph* outline = NewGRect(0, -0.25, 1, 0.5, nullptr);
    PutClassGraphs(shelf, outline, outline);
    SnapperClass* solid = Square("Solid", 0.75, MakeRgb(0, 0, 255));
    Snapper* left = Show(view, shelf, 0.5, 1, 0, 4);
    Snapper* turned = Show(view, shelf, 3, 1.5, kPi / 2, 4);
    Snapper* lit = Show(view, solid, 4, 2.5, 0, 6);
    PutObjHighlight(lit, 1);
    RedrawSnapper(lit, 0);
    MarkSnapper(left, 0);
    MarkSnapper(turned, 0);
    FlushRedraw(view);
    ASSERT_EQ(CountQueuedRedraws(), 0);
    UnmarkAllInView(view);
    DeleteGraph(marker);

    MemCanvas& canvas = WindowOf(view)->canvas;
    std::filesystem::create_directories("artifacts");
    harness::Capture shot;
    shot.width = canvas.width;
    shot.height = canvas.height;
    std::vector<uint32_t> pixels = canvas.Snapshot();
    shot.pixels.assign(pixels.begin(), pixels.end());
    for (unsigned& p : shot.pixels) p &= 0xFFFFFF;
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/redraw-marks-highlight.bmp"));
    std::vector<uint8_t> mask = InkMask(canvas);
    WritePbm("artifacts/redraw-marks-highlight.pbm", mask, canvas.width, canvas.height);

    std::vector<uint8_t> golden;
    int w = 0, h = 0;
    ASSERT_TRUE(
        ReadPbm(std::string(ZR_MODEL_DATA) + "/redraw-marks-highlight.pbm", &golden, &w, &h));
    ASSERT_EQ(w, canvas.width);
    ASSERT_EQ(h, canvas.height);
    auto inkNear = [&](const std::vector<uint8_t>& m, int x, int y) {
        for (int j = std::max(0, y - 1); j <= std::min(h - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(w - 1, x + 1); ++i)
                if (m[j * w + i]) return true;
        return false;
    };
    int ink = 0, missing = 0, extra = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (golden[y * w + x]) {
                ++ink;
                if (!inkNear(mask, x, y)) ++missing;
            }
            if (mask[y * w + x] && !inkNear(golden, x, y)) ++extra;
        }
    ASSERT_GT(ink, 500);
    EXPECT_LT(missing, ink / 50) << "see artifacts/redraw-marks-highlight.bmp";
    EXPECT_LT(extra, ink / 50) << "see artifacts/redraw-marks-highlight.bmp";

    // The highlight copy sits 0.1 m right of and below the object, under it.
    int bx = static_cast<int>((4 + 0.8) * 40), by = static_cast<int>((2.5 + 0.8) * 40);
    EXPECT_NE(canvas.At(bx, by), kWhite);
    EXPECT_EQ(canvas.At(static_cast<int>(4.3 * 40), static_cast<int>(2.8 * 40)), 0x0000FFu);
}

}  // namespace

namespace {

TEST_F(LayerTest, ALongQueueIsDrawnAsOneArea)
{
    View* view = MakeView(400, 400, 10);
    Snapper* between = Show(view, Square("Sq", 0.5), 31, 21);
    ClearRedraw();
    for (int i = 0; i < 300; i++)
        QueueRedraw(view, MakeRect((i % 20) * 2, (i / 20) * 2, 0.5, 0.5), 0);
    FlushRedraw(view);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0].x, 0);
    EXPECT_EQ(gBoxes[0].y, 0);
    EXPECT_FLOAT_EQ(gBoxes[0].width, 38.5f);
    EXPECT_FLOAT_EQ(gBoxes[0].height, 28.5f);
    // Whatever lies in the union is drawn, though no single area touched it.
    EXPECT_EQ(Count(between), 1);
}

// Gathered redraws: what is queued for a view in one mode becomes one box, the union of them
// all, clipped and queued at the outer end; the objects highlighted meanwhile are all drawn.
TEST_F(LayerTest, GatheredRedrawsAreQueuedAsOneBoxPerViewAndMode)
{
    View* view = MakeView(200, 100, 10);  // shows (0, 0) to (20, 10)
    View* other = MakeView(200, 100, 10);
    std::vector<Snapper*> squares;
    SnapperClass* lit = Square("Lit", 0.5);
    for (int i = 0; i < 8; i++) squares.push_back(Show(view, lit, 1 + 2 * i, 1 + i));
    FlushRedraw(view);
    ClearRedraw();
    gDrawn.clear();
    gBoxes.clear();
    GatherRedraws();
    GatherRedraws();
    for (Snapper* sq : squares) {
        PutObjHighlight(sq, 1);
        RedrawSnapper(sq, 0);
    }
    QueueRedraw(view, MakeRect(18, 8, 5, 5), 1);  // erased, and partly outside
    QueueRedraw(other, MakeRect(2, 2, 1, 1), 0);
    EndGatherRedraws();
    EXPECT_EQ(CountQueuedRedraws(), 0);  // the inner end queues nothing
    EndGatherRedraws();
    std::vector<RectValue> q = GetQueuedRedraws(view);
    ASSERT_EQ(q.size(), 2u);
    RectValue all = GetObjBoundBox(squares[0]);
    for (Snapper* sq : squares) ExtendRect(&all, GetObjBoundBox(sq));
    std::sort(q.begin(), q.end(), [](RectValue a, RectValue b) { return a.x < b.x; });
    EXPECT_FLOAT_EQ(q[0].x, all.x);
    EXPECT_FLOAT_EQ(q[0].y, all.y);
    EXPECT_FLOAT_EQ(q[0].width, all.width);
    EXPECT_FLOAT_EQ(q[0].height, all.height);
    EXPECT_FLOAT_EQ(q[1].x, 18);
    EXPECT_FLOAT_EQ(q[1].width, 2);  // clipped to the view
    EXPECT_FLOAT_EQ(q[1].height, 2);
    EXPECT_EQ(GetQueuedRedraws(other).size(), 1u);
    FlushRedraw(view);
    for (Snapper* sq : squares) EXPECT_GE(Count(sq), 1);

    // Nothing queued, nothing gathered; a view forgotten meanwhile is not queued.
    ClearRedraw();
    GatherRedraws();
    EndGatherRedraws();
    EXPECT_EQ(CountQueuedRedraws(), 0);
    GatherRedraws();
    QueueRedraw(other, MakeRect(2, 2, 1, 1), 0);
    QueueRedraw(view, MakeRect(2, 2, 1, 1), 0);
    ForgetHeldRedraws(other);
    EndGatherRedraws();
    EXPECT_EQ(GetQueuedRedraws(other).size(), 0u);
    EXPECT_EQ(GetQueuedRedraws(view).size(), 1u);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
