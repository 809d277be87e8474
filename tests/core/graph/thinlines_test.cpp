// Outlines of very many thin vectors on a window: drawn as one kept picture they show the pixels
// the same vectors show drawn one by one, at any placement; the picture is made again when the
// collection or the placement changes and goes with the collection; what the picture cannot
// show is drawn the ordinary way.
#include "kernel/core/graph/thinlines.h"

#include <cstdlib>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/core/graph/draw.h"
#include "tests/core/graph/graph_fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr int kW = 240, kH = 180;

struct Placement {
    PointValue origin;
    double rotation, scale;
};

class ThinLines : public GraphTest {
protected:
    void SetUp() override
    {
        GraphTest::SetUp();
        window_ = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kW,
                                  kH, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        px_ = PixWindow(nullptr, reinterpret_cast<ZrWidget>(window_));
        ASSERT_NE(px_, nullptr);
    }
    void TearDown() override
    {
        FreeThinVectorPictures();
        DeletePixWindow(px_);
        DestroyWindow(window_);
        GraphTest::TearDown();
    }
    // The window's pixels after drawing the graph on white.
    std::vector<uint32_t> Draw(const Graph* g, const Placement& p, int mode = 2, int layer2 = -1)
    {
        HDC dc = GetDC(window_);
        RECT all {0, 0, kW, kH};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(window_, dc);
        ZrAcquirePxDC(px_);
        DrawGraph(px_, g, p.origin, MakePoint(0, 0), p.rotation, p.scale, mode, layer2);
        ZrReleasePxDC(px_);
        MemCanvas copy(kW, kH);
        dc = GetDC(window_);
        BitBlt(copy.dc, 0, 0, kW, kH, dc, 0, 0, SRCCOPY);
        ReleaseDC(window_, dc);
        std::vector<uint32_t> pixels = copy.Snapshot();
        for (uint32_t& v : pixels) v &= 0xFFFFFF;
        return pixels;
    }
    static int Inked(const std::vector<uint32_t>& pixels)
    {
        int n = 0;
        for (uint32_t v : pixels) n += v != kWhite;
        return n;
    }
    HWND window_ = nullptr;
    PixWindowRec* px_ = nullptr;
};

// Short edges of a random mesh over a square of 2 by 1.5 units, as a model's facets, and ten
// long ones through its middle; reserved at once (the outline, in the room of the one before
// when there is one) or one by one.
Graph* Mesh(bool reserved, int n = 3000, Graph* before = nullptr)
{
    Graph* g = NewGraph();
    if (reserved) ReserveGVectorsFrom(g, n + 10, before);
    for (int k = 0; k < 10; ++k)
        SetGraphLineColor(AddGVector(g, 0, k * 0.15, 2, 1.5 - k * 0.15, nullptr),
                          MakeRgb(20, 40, 160));
    std::srand(68);
    for (int i = 0; i < n; ++i) {
        const double x = std::rand() % 2000 / 1000.0, y = std::rand() % 1500 / 1000.0;
        const double dx = (std::rand() % 81 - 40) / 1000.0, dy = (std::rand() % 81 - 40) / 1000.0;
        SetGraphLineColor(AddGVector(g, x, y, x + dx, y + dy, nullptr), MakeRgb(20, 40, 160));
    }
    return g;
}

TEST_F(ThinLines, TheKeptPictureShowsThePixelsOfTheVectorsDrawnOneByOne)
{
    Graph* outline = Mesh(true);
    Graph* plain = Mesh(false);
    const Placement cases[] = {
        {{-0.3, -0.2}, 0, 80},         // whole in the window
        {{0.013, 0.27}, 0.4, 61.7},    // turned, at a fraction of a pixel
        {{-0.504, -1.64}, -2.2, 230},  // partly outside the window
        {{0.976, 0.732}, 0, 5000},     // close up: the long lines are too long for the picture
    };
    for (const Placement& p : cases) {
        const int64_t before = CountThinVectorRasterisings();
        const std::vector<uint32_t> kept = Draw(outline, p), gdi = Draw(plain, p);
        EXPECT_EQ(CountThinVectorRasterisings(), before + 1) << p.scale;
        EXPECT_GT(Inked(gdi), 200) << p.scale;
        EXPECT_EQ(kept, gdi) << p.scale;
    }
    DeleteGraph(outline);
    DeleteGraph(plain);
}

TEST_F(ThinLines, ThePictureIsMadeAgainOnlyWhenTheOutlineOrItsPlacementChanges)
{
    Graph* outline = Mesh(true);
    const Placement at {{-0.3, -0.2}, 0, 80}, panned {{-0.31, -0.2}, 0, 80};
    const std::vector<uint32_t> first = Draw(outline, at);
    const int64_t made = CountThinVectorRasterisings();
    EXPECT_EQ(Draw(outline, at), first);
    EXPECT_EQ(CountThinVectorRasterisings(), made);
    EXPECT_EQ(CountThinVectorPictures(), 1);
    Draw(outline, panned);
    EXPECT_EQ(CountThinVectorRasterisings(), made + 1);

    // Added to, recoloured, a point moved: each shows at once, as the plain vectors would.
    Graph* plain = Mesh(false);
    const struct {
        const char* change;
        void (*apply)(Graph*);
    } changes[] = {
        {"added",
         [](Graph* g) {
             SetGraphLineColor(AddGVector(g, 0, 0, 1.9, 1.4, nullptr), MakeRgb(20, 40, 160));
         }},
        {"recoloured", [](Graph* g) { SetGraphLineColor(g, MakeRgb(200, 0, 0)); }},
        {"moved",
         [](Graph* g) {
             PutGVectorPoint(static_cast<GCollection*>(g)->first, 1, MakePoint(1.8, 0.1));
         }},
    };
    for (const auto& c : changes) {
        c.apply(outline);
        c.apply(plain);
        const int64_t before = CountThinVectorRasterisings();
        const std::vector<uint32_t> kept = Draw(outline, at);
        EXPECT_EQ(CountThinVectorRasterisings(), before + 1) << c.change;
        EXPECT_EQ(kept, Draw(plain, at)) << c.change;
    }
    DeleteGraph(outline);
    EXPECT_EQ(CountThinVectorPictures(), 0);
    DeleteGraph(plain);
}

// An outline made again many times, each in the memory of the one before, as a model's outline
// after each change: the same pixels every time, in the same memory, no more of it.
TEST_F(ThinLines, AnOutlineMadeAgainInTheRoomOfTheOneBeforeShowsTheSamePixels)
{
    const Placement at {{-0.3, -0.2}, 0.4, 61.7};
    Graph* plain = Mesh(false);
    const std::vector<uint32_t> want = Draw(plain, at);
    ASSERT_GT(Inked(want), 200);
    Graph* outline = Mesh(true);
    const auto* room = static_cast<GCollection*>(outline)->vectors;
    ASSERT_NE(room, nullptr);
    const GVector* slots = room->slots;
    const int capacity = room->capacity;
    for (int round = 0; round < 12; ++round) {
        const int64_t before = CountThinVectorRasterisings();
        EXPECT_EQ(Draw(outline, at), want) << round;
        EXPECT_EQ(CountThinVectorRasterisings(), before + 1) << round;
        EXPECT_EQ(CountThinVectorPictures(), 1) << round;
        Graph* again = Mesh(true, 3000, outline);
        DeleteGraph(outline);
        outline = again;
        const auto* now = static_cast<GCollection*>(outline)->vectors;
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->slots, slots) << round;
        EXPECT_EQ(now->capacity, capacity) << round;
        EXPECT_EQ(now->previous, nullptr) << round;
        EXPECT_EQ(now->spare, nullptr) << round;
        EXPECT_EQ(CountThinVectorPictures(), 0) << round;
    }
    EXPECT_EQ(Draw(outline, at), want);
    DeleteGraph(outline);
    DeleteGraph(plain);
}

TEST_F(ThinLines, WhatThePictureCannotShowIsDrawnTheOrdinaryWay)
{
    const Placement at {{-0.3, -0.2}, 0.1, 80};
    const struct {
        const char* name;
        void (*change)(Graph*);
        int mode;
    } cases[] = {
        {"inverting draw mode", [](Graph*) {}, 0},
        {"one vector of its own colour",
         [](Graph* g) {
             SetGraphLineColor(static_cast<GCollection*>(g)->first, MakeRgb(0, 160, 0));
         },
         2},
        {"a wide pen", [](Graph* g) { SetGraphLineWidth(g, 100); }, 2},
        {"a dotted line", [](Graph* g) { SetGraphLineType(g, 2); }, 2},
    };
    for (const auto& c : cases) {
        Graph* outline = Mesh(true);
        Graph* plain = Mesh(false);
        c.change(outline);
        c.change(plain);
        const int64_t before = CountThinVectorRasterisings();
        const std::vector<uint32_t> kept = Draw(outline, at, c.mode);
        EXPECT_EQ(CountThinVectorRasterisings(), before) << c.name;
        EXPECT_EQ(kept, Draw(plain, at, c.mode)) << c.name;
        EXPECT_GT(Inked(kept), 200) << c.name;
        DeleteGraph(outline);
        DeleteGraph(plain);
    }
    // Another second layer than the outline's: nothing.
    Graph* outline = Mesh(true);
    EXPECT_EQ(Inked(Draw(outline, at, 2, 7)), 0);
    DeleteGraph(outline);
}

}  // namespace
