// The wire pull-outs on small bays without a window: which sections each class takes (width and
// depth) and the width it takes there, a refusal leaving it under the pointer once; the wires,
// rings, rods, boxes and faces of their pictures; what a double click moves (the line and what
// stands or hangs on it, not the outer runners) and the plan piece it leaves; the article keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/cabinets/wirebasket.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/init.h"
#include "kernel/basic/error.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/view.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double k = 0.4596194077712559;
constexpr double kTol = 1e-9;

class Q5WireBasket : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "wirebaskets.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        *GetProjectionContext() = InitialProjectionContext();
        view_ = MakeView(800, 600, 100, true);
    }
    View* view_ = nullptr;
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 6)\n"
        " (TUPLES\n"
        "  (\"Q5 WireBasketW46Chrome\" \"446.046.31\" \"B\" \"1450\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor WireBasket2W85\" \"447.085.31\" \"F\" \"1454\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor TrouserHolderW65\" \"447.065.41\" \"T\" \"1456\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor BasketShelfExtW65Oak\" \"448.065.15\" \"E\" \"1468\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor BasketShelfFixW46Cherry\" \"450.046.16\" \"X\" \"1481\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor BasketShelfExtW65Ash %d 5%\" \"448.065.99\" \"O\" \"1499\" 1 \"\" \"Q5\")))\n";

    Snapper* Object(const char* name, double depth = 0)
    {
        Snapper* obj = New(name);
        if (obj && depth > 0) PutRealProp(obj, &zcs::depth, depth);
        if (obj) ReshapeObj(obj);
        return obj;
    }
    // A test object standing on the line of the snap type, as a snapped one does.
    Snapper* StandOn(View* view, SnapperClass* klass, Snapper* carrier, EnumSym line, EnumSym type)
    {
        Snapper* obj = Make(klass, 0, 0);
        Snap* s =
            NewSnap("DravikQ5", static_cast<SnapClass*>(LookupClass("DravikQ5", "BasicSnapClass")),
                    nullptr, MakePoint(0, 0), 3.141592653589793 / 2, type, &zn::center);
        PutObjSnaps(obj, s);
        const LineValue l = GetAttachLineGlobal(FindAttach(carrier, line));
        InsertInView(view, obj, MakePoint((l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2), 0);
        Attach* on = FindAttach(carrier, line);
        ConnectBoth(obj, carrier, GetAttachLineAngle(on) + 3.141592653589793, GetAttachZGroup(on));
        return obj;
    }
};

struct Drive {
    SnapAngle placement {};
    std::vector<PointValue> animated, refused;
    bool unwind = false;
};
Drive* gDrive = nullptr;
void DriveAnimate(Snapper* obj, PointValue p)
{
    gDrive->animated.push_back(p);
    if (gDrive->unwind) throw ZrUnwind(1, nullptr);
    if (gDrive->placement.snap)
        gDrive->placement.snap = FindSnap(obj, GetSnapName(gDrive->placement.snap));
    DravikQ5SnapPullOut(obj, p, &gDrive->placement);
}
void DriveDontSnap(Snapper*, PointValue p) { gDrive->refused.push_back(p); }

// The class's animate and dontSnap lead into the test while it lasts.
struct DrivenSlots {
    explicit DrivenSlots(SnapperClass* klass)
        : slots(ClassSlots(klass)), animate(slots[14]), dontSnap(slots[48])
    {
        slots[14] = reinterpret_cast<SnapperMethod>(&DriveAnimate);
        slots[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    }
    ~DrivenSlots()
    {
        slots[14] = animate;
        slots[48] = dontSnap;
    }
    SnapperMethod* slots;
    SnapperMethod animate, dontSnap;
};

TEST_F(Q5WireBasket, EachClassTakesOnlyItsSectionsAndTheirWidthLessAGable)
{
    const double widths[] = {0.46, 0.65, 0.85, 1.04};
    const double depths[] = {0.25, 0.383, 0.52};
    // Per class: its own depth (the Sindor pieces enter at 0.52) and, for each section depth in
    // turn, which of the four widths it takes ('+') on the section's LeftVert line. A 0.383 deep
    // piece never takes the uprights' own lines of a 0.52 section. Where it is refused, which
    // refusals name the bay it needs ('b'): the Sindor pieces' need names the depth too, the
    // others' only the widths, so a too shallow section names nothing.
    const struct Case {
        const char* klass;
        double depth;
        const char *takes, *names;
    } cases[] = {
        {"WireBasket", 0.383, "---- ++-- ----", ".... ..bb ..bb"},
        {"WireBasket2", 0.52, "---- ---- +++-", "bbbb bbbb ...b"},
        {"TrouserHolder", 0.383, "---- +++- ----", ".... ...b ...b"},
        {"BasketShelfExt", 0.52, "---- ---- +++-", "bbbb bbbb ...b"},
        {"BasketShelfFix", 0.52, "---- ---- +++-", "bbbb bbbb ...b"},
    };
    double x = 0;
    for (const Case& c : cases) {
        DrivenSlots driven(Class(c.klass));
        for (size_t di = 0; di < 3; ++di)
            for (size_t wi = 0; wi < 4; ++wi) {
                SCOPED_TRACE(std::string(c.klass) + " " + std::to_string(widths[wi]) + " x " +
                             std::to_string(depths[di]));
                const bool takes = c.takes[di * 5 + wi] == '+';
                Drive drive;
                gDrive = &drive;
                Snapper* obj = Object(c.klass, c.depth);
                ASSERT_NE(obj, nullptr);
                Snapper* bay = Bay(x, widths[wi], depths[di]);
                x += 2;
                Attach* line = Line(bay, &DravikZname::LeftVert);
                ASSERT_NE(line, nullptr);
                const PointValue foot = GetAttachLineGlobal(line).p1;
                const PointValue at = MakePoint(foot.x, foot.y - 1.0);
                drive.placement = {FindSnap(obj, &zn::left), 3.141592653589793 / 2, line, at};
                const PointValue p = MakePoint(at.x + 0.4, at.y);
                PutAnimateNeed(nullptr);
                DravikQ5SnapPullOut(obj, p, &drive.placement);
                EXPECT_EQ(drive.animated.size(), 1u);
                const char* need = GetAnimateNeed();
                EXPECT_EQ(need ? need : "", c.names[di * 5 + wi] == 'b'
                                                ? std::string(c.klass) + "NeedsBay"
                                                : std::string());
                if (takes) {
                    EXPECT_TRUE(drive.refused.empty());
                    EXPECT_NEAR(Real(obj, &zcs::width), widths[wi] - 0.021, kTol);
                    EXPECT_NEAR(Real(obj, &DravikQ5Prop::VertAccSnapDiff), 0.1405 + 0.08 * (di < 2),
                                kTol);
                } else {
                    // Once, under the pointer: never at the shifted point of the second pass.
                    ASSERT_EQ(drive.refused.size(), 1u);
                    EXPECT_NEAR(drive.refused[0].x, p.x, kTol);
                    EXPECT_NEAR(drive.refused[0].y, p.y, kTol);
                }
                gDrive = nullptr;
            }
    }
    PutAnimateNeed(nullptr);
}

TEST_F(Q5WireBasket, AnUnwindInsideTheDragStepLeavesNoSecondPassBehind)
{
    for (const char* klass : {"WireBasket", "WireBasket2", "TrouserHolder", "BasketShelfExt"}) {
        SCOPED_TRACE(klass);
        DrivenSlots driven(Class(klass));
        Drive drive;
        gDrive = &drive;
        Snapper* obj = Object(klass, 0.52);
        Snapper* bay = Bay(0, 0.65, 0.52);
        Attach* line = Line(bay, &DravikZname::LeftVert);
        ASSERT_NE(line, nullptr);
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const PointValue at = MakePoint(foot.x, foot.y - 1.0);
        drive.placement = {FindSnap(obj, &zn::left), 3.141592653589793 / 2, line, at};
        drive.unwind = true;
        EXPECT_THROW(DravikQ5SnapPullOut(obj, at, &drive.placement), ZrUnwind);
        drive.unwind = false;
        // A first pass again: it runs the drag step once more, which snaps.
        DravikQ5SnapPullOut(obj, at, &drive.placement);
        EXPECT_EQ(drive.animated.size(), 2u);
        EXPECT_TRUE(drive.refused.empty());
        gDrive = nullptr;
    }
}

TEST_F(Q5WireBasket, ALineOfNoSectionRefusesWithoutReadingOne)
{
    DrivenSlots driven(Class("BasketShelfExt"));
    Drive drive;
    gDrive = &drive;
    Snapper* obj = Object("BasketShelfExt", 0.52);
    Snapper* orphan = Make(q5Elev_, 3, 5);  // an elevation without its plan section
    Attach* line = FindAttach(orphan, &DravikZname::LeftVert);
    ASSERT_NE(line, nullptr);
    const PointValue at = GetAttachLineGlobal(line).p1;
    drive.placement = {FindSnap(obj, &zn::left), 3.141592653589793 / 2, line, at};
    DravikQ5SnapPullOut(obj, MakePoint(at.x + 0.4, at.y - 1), &drive.placement);
    ASSERT_EQ(drive.refused.size(), 1u);
    EXPECT_NEAR(Real(obj, &zcs::width), 0.629, kTol);
    gDrive = nullptr;
}

// Vectors, groups of three faces (boxes) and faces anywhere under a graph.
struct Counts {
    int vectors = 0, boxes = 0, faces = 0;
};
void CountUnder(const Graph* g, Counts* c)
{
    for (; g; g = g->next) {
        if (g->kind == kGVector) ++c->vectors;
        if (g->kind == kGPath) ++c->faces;
        if (g->kind != kGCollection) continue;
        int paths = 0, others = 0;
        for (const Graph* m = static_cast<const GCollection*>(g)->first; m; m = m->next)
            (m->kind == kGPath ? paths : others) += 1;
        if (paths == 3 && others == 0) ++c->boxes;
        CountUnder(static_cast<const GCollection*>(g)->first, c);
    }
}
Counts CountOf(const Graph* g)
{
    Counts c;
    if (g && g->kind == kGCollection) CountUnder(static_cast<const GCollection*>(g)->first, &c);
    return c;
}

TEST_F(Q5WireBasket, WiresRingsRodsBoxesAndFacesFollowTheSizes)
{
    const struct Case {
        const char* klass;
        double width, depth;
        int vectors, boxes, faces;
    } cases[] = {
        // Runners and lips, the bottom plate; four side wires and six rings of four, the two
        // middle wires only above 0.555.
        {"WireBasket", 0.439, 0.383, 4 + 24, 4, 13},
        {"WireBasket", 0.555, 0.383, 4 + 24, 4, 13},
        {"WireBasket", 0.629, 0.383, 6 + 24, 4, 13},
        // Three uprights with their bottom lines, a cross wire every d / 12 or d / 16, three
        // rectangles.
        {"WireBasket2", 0.629, 0.383, 9 + 11 + 12, 4, 12},
        {"WireBasket2", 0.629, 0.52, 9 + 15 + 12, 4, 12},
        // Plates, runners, bar and a rod every 0.0515.
        {"TrouserHolder", 0.629, 0.383, 0, 5 + 11, 48},
        {"TrouserHolder", 0.439, 0.383, 0, 5 + 7, 36},
        {"TrouserHolder", 0.829, 0.383, 0, 5 + 15, 60},
        {"BasketShelfExt", 0.629, 0.52, 12, 15, 45},
        {"BasketShelfFix", 0.629, 0.52, 9, 8, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.klass) + " " + std::to_string(c.width));
        Snapper* obj = Object(c.klass, c.depth);
        ASSERT_NE(obj, nullptr);
        PutRealProp(obj, &zcs::width, c.width);
        ReshapeObj(obj);
        const Counts n = CountOf(GetObjGraph(obj));
        EXPECT_EQ(n.vectors, c.vectors);
        EXPECT_EQ(n.boxes, c.boxes);
        EXPECT_EQ(n.faces, c.faces);
    }
    // The flat basket's frame box is in its second graph only.
    Snapper* flat = Object("WireBasket2", 0.52);
    EXPECT_EQ(CountOf(GetObjGraph2(flat)).boxes, CountOf(GetObjGraph(flat)).boxes + 1);
}

TEST_F(Q5WireBasket, ADoubleClickCarriesWhatIsOnTheLineOutAndBackButNotTheRunners)
{
    SnapperClass* load =
        NewSnapperClass("DravikQ5", "TestWireLoad", Class("VerticalAcc"), nullptr, nullptr);
    const struct Case {
        const char* klass;
        double depth;
        EnumSym line, type;
        int planParts;  // what the open plan piece holds
    } cases[] = {
        {"WireBasket", 0.383, nullptr, nullptr, 4},
        {"WireBasket2", 0.52, &DravikZname::ShelfHor, &DravikSnap::Q5ShelfLineH, 2 + 15},
        {"TrouserHolder", 0.383, &DravikZname::TrousersLine, &DravikSnap::TrousersHolder, 2 + 11},
        {"BasketShelfExt", 0.52, &DravikZname::ShelfHor, &DravikSnap::Q5ShelfLineH, 9},
        {"BasketShelfFix", 0.52, &DravikZname::ShelfHor, &DravikSnap::Q5ShelfLineH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.klass);
        Snapper* obj = Object(c.klass, c.depth);
        ASSERT_NE(obj, nullptr);
        InsertInView(view_, obj, MakePoint(1, 1), 0);
        ReshapeObj(obj);
        Snapper* on = c.line ? StandOn(view_, load, obj, c.line, c.type) : nullptr;
        const PointValue at = on ? on->p : MakePoint(0, 0);
        const double y0 = c.line ? GetAttachLineGlobal(FindAttach(obj, c.line)).p1.y : 0;
        const PointValue left = GetSnapGlobalPos(obj, &zn::left);
        const bool fixed = std::string(c.klass) == "BasketShelfFix";
        auto click = SlotOf<void (*)(Snapper*, PointValue)>(obj, kStdClick2);
        for (int32_t open : {1, 0}) {
            SCOPED_TRACE(open);
            click(obj, MakePoint(1.1, 1.1));
            const int32_t isOpen = fixed ? 0 : open;
            EXPECT_EQ(GetPropOrNil(obj, &DravikProp::IsOpenDrawer), isOpen);
            const double dy = isOpen ? 0.7 * c.depth : 0;
            if (on) {
                EXPECT_NEAR(on->p.x, at.x + k * dy, 1e-9);
                EXPECT_NEAR(on->p.y, at.y + k * dy, 1e-9);
                EXPECT_NEAR(GetAttachLineGlobal(FindAttach(obj, c.line)).p1.y, y0 + k * dy, 1e-9);
            }
            // The hanging snap (on the outer runners) stays.
            EXPECT_NEAR(GetSnapGlobalPos(obj, &zn::left).x, left.x, 1e-12);
            EXPECT_NEAR(GetSnapGlobalPos(obj, &zn::left).y, left.y, 1e-12);
            const auto* plan =
                reinterpret_cast<const Graph*>(GetPropOrNil(obj, &DravikProp::Extra2d));
            int parts = 0;
            if (plan && plan->kind == kGCollection)
                for (const Graph* m = static_cast<const GCollection*>(plan)->first; m; m = m->next)
                    ++parts;
            EXPECT_EQ(parts, isOpen ? c.planParts : 0);
        }
    }
}

// Shoes of the free-standing series let go on a pull-out basket shelf hung in its section stand
// on the shelf's line and go out and back with it.
TEST_F(Q5WireBasket, ShoesStandOnAPullOutBasketShelfAndGoOutWithIt)
{
    SnapperClass* shoesClass = PavonexClass("Shoes");
    ASSERT_NE(shoesClass, nullptr);
    Snapper* bay = Bay(0, 0.65, 0.52);
    Snapper* shelf = Object("BasketShelfExt", 0.52);
    ASSERT_NE(shelf, nullptr);
    Attach* gable = Line(bay, &DravikZname::LeftVert);
    ASSERT_NE(gable, nullptr);
    {
        DrivenSlots driven(Class("BasketShelfExt"));
        Drive drive;
        gDrive = &drive;
        const PointValue foot = GetAttachLineGlobal(gable).p1;
        const PointValue at = MakePoint(foot.x, foot.y - 1.0);
        drive.placement = {FindSnap(shelf, &zn::left), 3.141592653589793 / 2, gable, at};
        DravikQ5SnapPullOut(shelf, at, &drive.placement);
        gDrive = nullptr;
        ASSERT_TRUE(drive.refused.empty());
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(shelf, drive.placement.snap, gable, at.x, at.y, 3.141592653589793 / 2, &p,
                      &rot);
        InsertInView(view_, shelf, p, 0);
        SetObjRot(shelf, rot);
        ConnectSnap(shelf, gable->obj, drive.placement.snap, GetAttachZGroup(gable));
    }
    EXPECT_NEAR(Real(shelf, &zcs::width), 0.629, kTol);
    Snapper* shoes = Make(shoesClass, 0, 0, 0, 4);
    ReshapeObj(shoes);
    ASSERT_TRUE(SnapOnLine(view_, shoes, &DravikZname::ShelfAcc, shelf, &DravikZname::ShelfHor))
        << "the shoes refuse the basket shelf's line";
    // Drawn over the shelf as soon as they stand on it: told of them (as the end of a drop
    // tells it), the shelf has its section number the drawing again.
    auto connected = SlotOf<void (*)(Snapper*, Snapper*)>(shelf, kStdConnected);
    ASSERT_NE(connected, nullptr);
    connected(shelf, shoes);
    EXPECT_NE(GetObjLayer2(shelf), kNoLayer2Value);
    EXPECT_GT(GetObjLayer2(shoes), GetObjLayer2(shelf));
    // Let go there with nothing under the pointer they keep to the shelf, drawn after it.
    auto drop = SlotOf<intptr_t (*)(Snapper*, PointValue)>(shoes, kStdDrop);
    ASSERT_NE(drop, nullptr);
    drop(shoes, MakePoint(40, 40));
    EXPECT_EQ(GetObjLayer(shoes), GetObjLayer(shelf));
    EXPECT_GT(GetObjLayer2(shoes), GetObjLayer2(shelf));
    // Numbered as its section numbers it, the shelf numbers its line.
    auto stack = SlotOf<int32_t (*)(Snapper*, int32_t)>(shelf, kSlotUpdateStackLayer2);
    ASSERT_NE(stack, nullptr);
    PutObjLayer2(shelf, 10);
    EXPECT_EQ(stack(shelf, 11), 12);
    EXPECT_EQ(GetObjLayer2(shoes), 11);
    const PointValue at0 = shoes->p;
    auto click = SlotOf<void (*)(Snapper*, PointValue)>(shelf, kStdClick2);
    for (int32_t open : {1, 0}) {
        SCOPED_TRACE(open);
        click(shelf, MakePoint(1.1, 1.1));
        const double dy = open ? 0.7 * 0.52 : 0;
        EXPECT_NEAR(shoes->p.x, at0.x + k * dy, 1e-9);
        EXPECT_NEAR(shoes->p.y, at0.y + k * dy, 1e-9);
        EXPECT_EQ(GetSnapNameConnect(shoes, &DravikZname::ShelfAcc), shelf);
    }
}

TEST_F(Q5WireBasket, TheOpenPlanPiecesStartAtTheSectionsDepth)
{
    // A shelf 0.629 wide and 0.52 deep: its board from (-0.3045, 0.52), 0.609 by 0.364.
    Snapper* shelf = Object("BasketShelfExt", 0.52);
    PutProp(shelf, &DravikProp::IsOpenDrawer, 1);
    Graph* plan = BuildBasketShelfPlanExtra(shelf);
    ASSERT_EQ(plan->kind, kGCollection);
    const RectValue board = GetGraphBounds(static_cast<GCollection*>(plan)->first);
    EXPECT_NEAR(board.x, -0.3045, 1e-6);
    EXPECT_NEAR(std::min(board.y, board.y + board.height), 0.52, 1e-6);
    EXPECT_NEAR(std::fabs(board.height), 0.364, 1e-6);
    EXPECT_NEAR(board.width, 0.609, 1e-6);
    DeleteGraph(plan);
    // The trouser holder's runners and rods run 1.7 d from the back.
    Snapper* holder = Object("TrouserHolder");
    PutProp(holder, &DravikProp::IsOpenDrawer, 1);
    Graph* rods = DravikQ5NewTrouserHolderPlan(holder);
    const RectValue all = GetGraphBounds(rods);
    EXPECT_NEAR(std::fabs(all.height), 1.7 * 0.383, 1e-6);
    EXPECT_NEAR(all.width, 0.629 - 0.005, 1e-6);
    DeleteGraph(rods);
}

TEST_F(Q5WireBasket, KeysCarryTheBayWidthAndTheFrameOrTheWoodAsText)
{
    const struct Case {
        const char* klass;
        double width;
        const char* wood;  // the board's colour, or null for the class's own
        const char* article;
    } cases[] = {
        {"WireBasket", 0.439, nullptr, "446.046.31"},
        {"WireBasket", 0.629, nullptr, nullptr},  // W65Chrome has no row here
        {"WireBasket2", 0.829, nullptr, "447.085.31"},
        {"TrouserHolder", 0.629, nullptr, "447.065.41"},
        {"BasketShelfExt", 0.629, "Oak", "448.065.15"},
        {"BasketShelfExt", 0.629, "Cherry", nullptr},
        {"BasketShelfFix", 0.439, "Cherry", "450.046.16"},
        // A typed colour goes into the key as it is, never read as a format.
        {"BasketShelfExt", 0.629, "Ash %d 5%", "448.065.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.klass) + " " + (c.wood ? c.wood : ""));
        Snapper* obj = Object(c.klass);
        ASSERT_NE(obj, nullptr);
        PutRealProp(obj, &zcs::width, c.width);
        if (c.wood) DravikQ5PutStdColor(obj, &DravikProp::DravikColor, c.wood);
        const std::vector<std::string> got = Articles(obj, nullptr);
        if (c.article)
            EXPECT_EQ(got, std::vector<std::string> {c.article});
        else
            EXPECT_TRUE(got.empty());
    }
}

}  // namespace

namespace {

// Each class closed (top row) and open (bottom row) as it draws itself, compared with its
// reference by ImageMagick (q5_wirebasket_pictures).
TEST_F(Q5WireBasket, TheElevationPicturesOfEachClassClosedAndOpen)
{
    constexpr int kW = 760, kH = 220;
    MemCanvas canvas(kW, kH);
    const struct Case {
        const char* klass;
        double depth;
    } cases[] = {{"WireBasket", 0.383},
                 {"WireBasket2", 0.52},
                 {"TrouserHolder", 0.383},
                 {"BasketShelfExt", 0.52},
                 {"BasketShelfFix", 0.52}};
    double x = 0.05;
    for (const Case& c : cases) {
        Snapper* obj = Object(c.klass, c.depth);
        ASSERT_NE(obj, nullptr) << c.klass;
        if (std::string(c.klass).rfind("BasketShelf", 0) == 0)
            DravikQ5PutStdColor(obj, &DravikProp::DravikColor, "Oak");
        for (int32_t open : {0, 1}) {
            PutProp(obj, &DravikProp::IsOpenDrawer, open);
            ReshapeObj(obj);
            DrawGraph(canvas.px, GetObjGraph(obj), MakePoint(0, 0), MakePoint(x, open ? 0.75 : 0.2),
                      0, 180, 2, -1);
        }
        x += 0.75;
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    // Each of the ten shows ink.
    for (int part = 0; part < 10; ++part) {
        int ink = 0;
        const int col = part % 5, row = part / 5;
        for (int y = row * kH / 2; y < (row + 1) * kH / 2; ++y)
            for (int px = col * kW / 5; px < (col + 1) * kW / 5; ++px)
                ink += capture.pixels[size_t(y) * kW + px] != 0xFFFFFF;
        EXPECT_GT(ink, 200) << part;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/wirebaskets25d.bmp"));
}

}  // namespace
