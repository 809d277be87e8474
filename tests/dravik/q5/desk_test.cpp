// The series' desk: its width rule, its place in plan (top, frame bar, leg frames), the snaps and
// attaches its neighbours meet, the status text and the article line, and its 3D body, each
// against values worked out from the desk's measures: legs 0.054 in from the ends (half of the
// 0.51 the frame is shorter, less the 0.201 arm), attaches 0.0105 inside the leg (0.0005 less
// outside), a quarter and three quarters of the depth.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dravik/main/finish3d.h"
#include "dravik/q5/desk.h"
#include "kernel/common/pref.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/item/item.h"
#include "kernel/t3d/state3d.h"
#include "std/common/classkit.h"
#include "tests/dravik/q5/objects_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

// Builds desks from the class that SetUp looks up and compares what they produce with numbers
// worked out by hand. Most tests make a desk through Desk(), which stores colour and width as
// properties and then reshapes, so that picture, snaps and attaches agree with the width before
// anything is read. Behaviour is reached through the class's method slots, as a host would call
// it, while Q5DeskKey and Q5DeskBoxes are called directly. The last test needs more set up first:
// scene, preference, package chain and material states must be ready before the body is asked for.
class Q5DeskTest : public Q5ObjectsTest {
protected:
    void SetUp() override
    {
        Q5ObjectsTest::SetUp();
        desk_ = Class("Q5Desk", &InitQ5DeskClass);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use desk_ without a null check.
        ASSERT_NE(desk_, nullptr);
    }
    // The width goes in as a property and does not pass through the limiting slot here, so a
    // caller can ask for a width the rule would not keep. The reshape has to come last, since it
    // works from the properties. A null colour leaves the desk as Make delivered it.
    Snapper* Desk(const char* colour, double width = 1.6)
    {
        Snapper* desk = Make(desk_);
        if (colour) Colour(desk, colour);
        PutRealProp(desk, &zcs::width, width);
        ReshapeObj(desk);
        return desk;
    }
    SnapperClass* desk_ = nullptr;
};

// Two widths exist, 1.3 and 1.6, and the change lies just above their rounded middle: 1.345 still
// gives 1.3, as does 1.345 + 5e-11, but 1.345 + 2e-10 gives 1.6. The rule thus has a tolerance
// between those two offsets. Milk glass is held at 1.6 even when 1.0 is asked, and a desk without
// a colour follows the two-width rule.
TEST_F(Q5DeskTest, TheWidthRuleKeepsTheCatalogueWidths)
{
    struct Case {
        const char* colour;
        double asked, kept;
    } const cases[] = {
        {"Black", 1.34, 1.3},          {"Black", 1.345, 1.3},         {"Black", 1.35, 1.6},
        {"Black", 1.345 + 5e-11, 1.3}, {"Black", 1.345 + 2e-10, 1.6}, {"Beech", 2.4, 1.6},
        {"Clear", 1.2, 1.3},           {"Clear", 1.5, 1.6},           {"MilkGlass", 1.0, 1.6},
        {"MilkGlass", 1.34, 1.6},      {nullptr, 1.0, 1.3},           {nullptr, 1.7, 1.6},
    };
    for (const Case& c : cases) {
        Snapper* desk = Desk(c.colour);
        double width = c.asked;
        // The slot works in place: it reads the wanted width through the pointer and writes the
        // kept one back. SlotOf takes the signature on trust from its template argument, so it
        // must match the slot's real one.
        SlotOf<void (*)(Snapper*, double*)>(desk, kStdLimitWidth)(desk, &width);
        EXPECT_DOUBLE_EQ(width, c.kept) << (c.colour ? c.colour : "no colour") << " " << c.asked;
    }
}

// Clear and milk glass both enter at 1.6, but for different reasons: clear only starts there and
// may be narrowed again, while milk glass has no narrower width. Beech and the default Black keep
// the 1.3 they had.
TEST_F(Q5DeskTest, EnteringTakesTheToolboxColourAndGlassWidth)
{
    struct Case {
        const char* chosen;  // the desk colour of the accessory page, none for null
        const char* colour;
        double width;
    } const cases[] = {{"Clear", "Clear", 1.6},
                       {"MilkGlass", "MilkGlass", 1.6},
                       {"Beech", "Beech", 1.3},
                       {nullptr, "Black", 1.3}};
    for (const Case& c : cases) {
        // Choices outlive a single case, so they are dropped first; otherwise the last row, which
        // expects Black when nothing is chosen, would still see Beech.
        FreeToolboxChoices();
        if (c.chosen) ChooseColour("DravikQ5GableAcc", "DeskColor", c.chosen, c.chosen);
        Snapper* desk = Make(desk_);
        // Starting from 1.3 makes the 1.6 of the glass desks proof that entering changed the
        // width.
        PutRealProp(desk, &zcs::width, 1.3);
        SlotOf<void (*)(Snapper*, PointValue)>(desk, kStdEnter)(desk, MakePoint(1, 1));
        EXPECT_EQ(ColourName(desk, &DravikProp::DravikColor), c.colour);
        EXPECT_DOUBLE_EQ(Real(desk, &zcs::width), c.width) << c.colour;
        // The right snap moves only when the desk is reshaped: at 1.6 it must be at 1.546, where a
        // desk whose property alone had changed would still show 1.246.
        EXPECT_NEAR(GetSnapPos(desk, &zn::right).x, c.width - 0.054, 1e-12) << "reshaped";
        // A clear desk stretched below the threshold is narrow again; only milk glass stays.
        double stretched = 1.2;
        SlotOf<void (*)(Snapper*, double*)>(desk, kStdLimitWidth)(desk, &stretched);
        EXPECT_DOUBLE_EQ(stretched, std::string(c.colour) == "MilkGlass" ? 1.6 : 1.3);
        // Desks stand on the floor: what is put on one stands on its top.
        EXPECT_DOUBLE_EQ(
            SlotOf<double (*)(Snapper*, PointValue)>(desk, kStdStandOn3Dz)(desk, MakePoint(0, 0)),
            -0.719);
    }
}

TEST_F(Q5DeskTest, ThePlanPictureFollowsTheWidth)
{
    struct Case {
        double width;
        // The bar starts at 0.51 / 2 = 0.255 and is the width less 0.51 long, so 0.79 at 1.3 and
        // 1.09 at 1.6. The right leg is 0.054 in from the far end: 1.3 - 0.054 = 1.246.
        double barX, barLength, rightLeg;
    } const cases[] = {{1.3, 0.255, 0.79, 1.246}, {1.6, 0.255, 1.09, 1.546}};
    for (const Case& c : cases) {
        Snapper* desk = Desk("Beech", c.width);
        const auto* root = static_cast<const GCollection*>(desk->graph);
        std::vector<const Graph*> kids;
        for (const Graph* n = root->first; n; n = n->next) kids.push_back(n);
        // The indexing and the unchecked casts below rely on this count and on the order top, bar,
        // left frame, right frame.
        ASSERT_EQ(kids.size(), 4u);
        const auto* top = static_cast<const GPolygon*>(kids[0]);
        EXPECT_EQ(top->fillColor, DravikGetStdColorRgb("Beech"));
        // Point 2 is the corner opposite point 0, so with the top starting at the origin it
        // carries width and depth directly.
        EXPECT_NEAR(top->points[2].x, c.width, 1e-12);
        EXPECT_NEAR(top->points[2].y, 0.8, 1e-12);
        const auto* bar = static_cast<const GPolygon*>(kids[1]);
        EXPECT_NEAR(bar->points[0].x, c.barX, 1e-12);
        EXPECT_NEAR(bar->points[2].x - bar->points[0].x, c.barLength, 1e-12);
        // The bar is centred on the half depth and 0.021 thick, so its upper edge is at 0.4 -
        // 0.0105 = 0.3895.
        EXPECT_NEAR(bar->points[0].y, 0.4 - 0.0105, 1e-12);
        EXPECT_EQ(bar->lineType, 2);
        // The leg frames: a sub-graph each at the leg, the right one turned half round.
        const double legs[2][2] = {{0.054, 0}, {c.rightLeg, kPi}};
        // Both frames share one shape, drawn with its arm towards +x; the half turn points the
        // right one's arm back to the middle.
        for (int i = 0; i < 2; ++i) {
            const auto* frame = static_cast<const GCollection*>(
                static_cast<const GCollection*>(kids[2 + i])->first);
            EXPECT_NEAR(frame->position.x, legs[i][0], 1e-12);
            EXPECT_NEAR(frame->position.y, 0.4, 1e-12);
            EXPECT_NEAR(frame->rotation, legs[i][1], 1e-12);
            const auto* path = static_cast<const GPath*>(frame->first);
            EXPECT_EQ(path->filled, 1);
            // The foot runs across the desk from -0.3935 to 0.3935 about the frame, the arm
            // 0.201 towards the middle: the frame stays within the top.
            EXPECT_NEAR(path->location.y, 0, 1e-12);
            const RectValue r = GetGraphBounds(kids[2 + i]);
            // The arm's end meets the bar's end. At 1.3 the left arm reaches 0.054 + 0.201 =
            // 0.255, where the bar begins, and the right one 1.246 - 0.201 = 1.045, which is 0.255
            // + 0.79. On the right the inner end is the smaller x, hence the fmin and fmax.
            const double inner = i == 0 ? legs[i][0] + 0.201 : legs[i][0] - 0.201;
            EXPECT_NEAR(r.x, std::fmin(legs[i][0], inner), 1e-6);
            EXPECT_NEAR(r.x + r.width, std::fmax(legs[i][0], inner), 1e-6);
            EXPECT_NEAR(r.y, 0.4 - 0.3935, 1e-6);
            EXPECT_NEAR(r.y + r.height, 0.4 + 0.3935, 1e-6);
        }
    }
}

TEST_F(Q5DeskTest, SnapsAndAttachesAsPrototypeAndAfterAStretch)
{
    // Snaps and attaches are both flattened to name and position, so one comparison serves the two
    // list types. List order is kept and counts as part of the result.
    struct Place {
        std::string name;
        double x, y;
    };
    auto Snaps = [](const Snap* s) {
        std::vector<Place> out;
        for (; s; s = s->next) {
            const PointValue p = s->p;
            out.push_back({FindEnumName(GetSnapName(s)), p.x, p.y});
        }
        return out;
    };
    auto Attaches = [](const Attach* a) {
        std::vector<Place> out;
        for (; a; a = a->next) {
            const PointValue p = GetAttachPointPos(a);
            out.push_back({FindEnumName(GetAttachName(a)), p.x, p.y});
        }
        return out;
    };
    auto Check = [](const std::vector<Place>& got, const std::vector<Place>& want,
                    const char* what) {
        // A fatal assert leaves only this lambda, not the test: after a wrong count the later
        // checks still run, but no element is read past the end.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].name, want[i].name) << what << " " << i;
            EXPECT_NEAR(got[i].x, want[i].x, 1e-12) << what << " " << want[i].name;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-12) << what << " " << want[i].name;
        }
    };
    auto SnapsOf = [](double w) {
        const double l = 0.054, r = w - 0.054;
        return std::vector<Place> {{"ZR:zname(left)", l, 0.4},
                                   {"ZR:zname(left2)", l, 0.4},
                                   {"ZR:zname(right2)", r, 0.4},
                                   {"ZR:zname(right)", r, 0.4}};
    };
    // At 1.6 the right side is the mirror of the left: 1.6 - 0.0645 = 1.5355 inside and 1.6 -
    // 0.064 = 1.536 outside. The Draw attaches are the four corners of the top.
    auto AttachesOf = [](double w) {
        const double xi = 0.0645, xo = 0.064, xri = w - 0.0645, xro = w - 0.064;
        return std::vector<Place> {{"ZR:zname(left)", xi, 0.2},
                                   {"ZR:zname(left2)", xi, 0.6},
                                   {"DravikMain:zname(DeskOutLeft)", xo, 0.2},
                                   {"DravikMain:zname(DeskOutLeft2)", xo, 0.6},
                                   {"ZR:zname(right)", xri, 0.2},
                                   {"ZR:zname(right2)", xri, 0.6},
                                   {"DravikMain:zname(DeskOutRight)", xro, 0.2},
                                   {"DravikMain:zname(DeskOutRight2)", xro, 0.6},
                                   {"ZR:zname(DrawUpLeft)", 0, 0},
                                   {"ZR:zname(DrawDownLeft)", 0, 0.8},
                                   {"ZR:zname(DrawUpRight)", w, 0},
                                   {"ZR:zname(DrawDownRight)", w, 0.8}};
    };
    // The class templates are drawn 1.3 wide.
    Check(Snaps(desk_->snaps), SnapsOf(1.3), "template snaps");
    Check(Attaches(desk_->attaches), AttachesOf(1.3), "template attaches");
    Snapper* desk = Make(desk_);
    Colour(desk, "Black");
    // The heads of both lists are remembered to show that a stretch moves the existing snaps and
    // attaches instead of building new ones, which would leave pointers held elsewhere dangling.
    const Snap* firstSnap = desk->snap;
    const Attach* firstAttach = desk->attach;
    // One call both places the desk at the point and gives it the new width, with snaps and
    // attaches already moved when it returns; no separate reshape follows.
    SlotOf<void (*)(Snapper*, PointValue, double)>(desk, kStdAnimateWidth)(desk, MakePoint(2, 3),
                                                                           1.6);
    EXPECT_DOUBLE_EQ(desk->p.x, 2);
    EXPECT_DOUBLE_EQ(Real(desk, &zcs::width), 1.6);
    EXPECT_EQ(desk->snap, firstSnap) << "placed again in place";
    EXPECT_EQ(desk->attach, firstAttach);
    Check(Snaps(desk->snap), SnapsOf(1.6), "snaps at 1.6");
    Check(Attaches(desk->attach), AttachesOf(1.6), "attaches at 1.6");
    // The markers of the snaps in the middle, their kinds and what the attaches take.
    int markers = 0;
    for (const Snap* s = desk->snap; s; s = s->next) {
        markers += (s->flags & kSnapShowSymbol) ? 1 : 0;
        ASSERT_NE(s->types, nullptr);
        EXPECT_EQ(s->types->type, &zt::NilSnap);
        EXPECT_EQ(s->types->next, nullptr);
    }
    EXPECT_EQ(markers, 2);
    // In list order, two for each group of names. An outside attach takes the opposite side to the
    // inside one at the same depth, and the right end is the reverse of the left. The four corner
    // attaches come after these eight and are not compared here.
    const EnumSym takes[] = {&DravikSnap::DeskRight, &DravikSnap::DeskLeft, &DravikSnap::DeskLeft,
                             &DravikSnap::DeskRight, &DravikSnap::DeskLeft, &DravikSnap::DeskRight,
                             &DravikSnap::DeskRight, &DravikSnap::DeskLeft};
    const Attach* a = desk->attach;
    for (EnumSym type : takes) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(GetAttachSnapType(a), type) << FindEnumName(GetAttachName(a));
        a = a->next;
    }
}

// The text calls the width property the length and the 0.80 depth the width, so a change to either
// label must keep that pairing.
TEST_F(Q5DeskTest, TheStatusTextInTheUsersLanguage)
{
    struct Case {
        const char* language;
        const char* colour;
        double width;
        const char* text;
    } const cases[] = {
        {"default", "Black", 1.6, "Desk Black Length  1.60m  Width  0.80m"},
        {"default", "Beech", 1.3, "Desk Beech Length  1.30m  Width  0.80m"},
        {"german", "Beech", 1.6, "Schreibtisch Buche L\344nge  1.60m  Breite  0.80m"},
        {"german", "MilkGlass", 1.6, "Schreibtisch Milchglas L\344nge  1.60m  Breite  0.80m"},
    };
    for (const Case& c : cases) {
        Texts(c.language);
        Snapper* desk = Desk(c.colour, c.width);
        SlotOf<void (*)(Snapper*)>(desk, kStdShowMessage)(desk);
        EXPECT_STREQ(GetStatusText(), c.text) << c.language;
    }
}

// The key is the series and type, the colour and the width in centimetres, so 1.6 becomes 160. A
// key without a row in the article table adds nothing to the list, not an empty item.
TEST_F(Q5DeskTest, ItListsOneArticleByColourAndWidth)
{
    struct Case {
        const char* colour;
        double width;
        const char* key;
        const char* article;  // null: no row
    } const cases[] = {{"Beech", 1.6, "Q5 DeskBeech160", "415.160.22"},
                       {"Black", 1.3, "Q5 DeskBlack130", "415.130.11"},
                       {"Black", 1.6, "Q5 DeskBlack160", nullptr},
                       {"MilkGlass", 1.6, "Q5 DeskMilkGlass160", nullptr}};
    for (const Case& c : cases) {
        char key[256];
        Q5DeskKey(c.colour, c.width, key, sizeof key);
        EXPECT_STREQ(key, c.key);
        Snapper* desk = Desk(c.colour, c.width);
        ItemList* list = NewItemList(8);
        SlotOf<void (*)(Snapper*, ItemList*)>(desk, kStdGetParts)(desk, list);
        std::vector<Item*> items;
        // The mask is the highest bucket index, hence the inclusive bound; entries sharing a
        // bucket are chained through next.
        for (int b = 0; b <= list->items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next)
                items.push_back(reinterpret_cast<Item*>(e->value));
        // This must be fatal, because items[0] is read next.
        ASSERT_EQ(items.size(), c.article ? 1u : 0u) << c.key;
        if (c.article) {
            EXPECT_STREQ(reinterpret_cast<const char*>(
                             GetPropOrNil(items[0], &DravikProp::itemArticleNumber)),
                         c.article);
            EXPECT_DOUBLE_EQ(GetRealProp(items[0], &cCurPkgSym::itemQuantity), 1);
        }
        DeleteItemList(list);
    }
    // Twelve bytes hold eleven characters and the terminator: "Q5 DeskMilk" is exactly eleven, so
    // the cut key is still a valid string.
    char small[12];
    Q5DeskKey("MilkGlass", 1.6, small, sizeof small);
    EXPECT_STREQ(small, "Q5 DeskMilk") << "cut to the buffer";
}

TEST_F(Q5DeskTest, TheBodyIsATopOnTwoLegFramesWithinThePlan)
{
    struct Case {
        double width;
        const char* colour;
        const char* finish;
    } const cases[] = {{1.3, "Black", "DravikBlackFoil"},
                       {1.6, "MilkGlass", "DravikMilkGlass"},
                       {1.6, "Clear", "DravikBirchVaneerHorizontal"}};
    for (const Case& c : cases) {
        // The boxes come in the desk's own frame, with x along the width, y along the depth and h
        // up from the floor. The right frame comes first: boxes 1 to 3 are its foot, post and arm,
        // 4 to 6 those of the left one.
        const std::vector<Q5Box> boxes = Q5DeskBoxes(c.width, 0.8, 0.719, c.colour);
        // The top, then foot, post and arm of each frame, then the bar.
        ASSERT_EQ(boxes.size(), 8u);
        // The finish follows the colour but need not share its name: a clear desk gets a birch
        // veneer.
        EXPECT_STREQ(boxes[0].finish, c.finish);
        EXPECT_NEAR(boxes[0].h0, 0.7, 1e-12);
        EXPECT_NEAR(boxes[0].h1, 0.719, 1e-12);
        EXPECT_NEAR(boxes[0].x1, c.width, 1e-12);
        // Each frame's foot stands at its leg and reaches the tube's width towards the middle.
        EXPECT_NEAR(boxes[1].x1, c.width - 0.054, 1e-12);
        EXPECT_NEAR(boxes[1].x0, c.width - 0.054 - 0.025, 1e-12);
        EXPECT_NEAR(boxes[4].x0, 0.054, 1e-12);
        EXPECT_NEAR(boxes[4].x1, 0.079, 1e-12);
        // The foot is twice the 0.3935 it reaches to either side in plan.
        EXPECT_NEAR(boxes[1].y1 - boxes[1].y0, 0.787, 1e-12);
        EXPECT_NEAR(boxes[6].x1 - boxes[6].x0, 0.201, 1e-12) << "the arm";
        EXPECT_NEAR(boxes[7].x1 - boxes[7].x0, c.width - 0.51, 1e-12) << "the bar";
        for (const Q5Box& b : boxes) {
            EXPECT_GE(b.x0, 0);
            EXPECT_LE(b.x1, c.width + 1e-12);
            EXPECT_GE(b.y0, 0);
            EXPECT_LE(b.y1, 0.8 + 1e-12);
            EXPECT_GE(b.h0, 0);
            EXPECT_LE(b.h1, 0.719 + 1e-12);
            EXPECT_LT(b.x0, b.x1);
            EXPECT_LT(b.h0, b.h1);
        }
    }
    // A desk without width has no body at all, not boxes of zero or negative size.
    EXPECT_TRUE(Q5DeskBoxes(0, 0.8, 0.719, "Black").empty());
}

// The body read back from the scene: one group of eight meshes at the desk's place, turned with
// it, lying inside its plan and below its height; finishes only for renders of shapes and colour.
TEST_F(Q5DeskTest, TheBodyStandsOnThePlanWithItsFinishes)
{
    ResetSceneKit();
    PutPrefSTR("DravikMain", "3DSetting", "Speed");
    // The veneers fall back on the kernel's wood states through the package chain.
    PutRSPkg("", nullptr);
    PutRSPkg("StdCommon", "");
    PutRSPkg("DravikMain", "StdCommon");
    InitStates3D();
    DravikRegisterMaterialStates();
    // Turned a quarter round about its origin at (2, 1): the width runs along +y, the depth
    // along -x.
    Snapper* desk = Desk("Beech", 1.6);
    // A point (x, y) of the desk ends up at (2 - y, 1 + x), so the far corner (1.6, 0.8) stands at
    // (1.2, 2.6). The bounds below are this rectangle.
    SetObjPos(desk, 2, 1);
    SetObjRot(desk, kPi / 2);
    // Materials begin at quality 2; 0 and 1 give the same eight meshes bare.
    struct Case {
        int32_t quality;
        bool finished;
    } const cases[] = {{0, false}, {1, false}, {2, true}, {5, true}};
    for (const Case& c : cases) {
        const auto body = static_cast<LtHandle>(
            SlotOf<intptr_t (*)(Snapper*, int32_t)>(desk, kSlotGet3D)(desk, c.quality));
        KitObject* list = Scene().Find(body);
        ASSERT_NE(list, nullptr) << c.quality;
        ASSERT_EQ(list->members.size(), 8u);
        for (LtHandle member : list->members) {
            KitObject* mesh = Scene().Find(member);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->vertices.size(), 8u);
            EXPECT_EQ(mesh->polygons.size(), 6u);
            for (const auto& v : mesh->vertices) {
                EXPECT_GE(v[0], 2 - 0.8 - 1e-6);
                EXPECT_LE(v[0], 2 + 1e-6);
                EXPECT_GE(v[1], 1 - 1e-6);
                EXPECT_LE(v[1], 1 + 1.6 + 1e-6);
                // Height is negative in the scene: the floor is 0 and the desk's upper face
                // -0.719.
                EXPECT_GE(v[2], -0.719 - 1e-6);
                EXPECT_LE(v[2], 1e-6);
            }
            EXPECT_EQ(mesh->material != 0, c.finished) << c.quality;
        }
        // The top covers the whole plan: its corners span it.
        KitObject* top = Scene().Find(list->members[0]);
        float lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        for (const auto& v : top->vertices)
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::fmin(lo[i], v[i]);
                hi[i] = std::fmax(hi[i], v[i]);
            }
        // The least x is the far edge of the depth, 2 - 0.8, and the greatest y the far end of the
        // width, 1 + 1.6. In z the smaller value is the upper face and -0.7 the underside.
        EXPECT_NEAR(lo[0], 1.2, 1e-6);
        EXPECT_NEAR(hi[1], 2.6, 1e-6);
        EXPECT_NEAR(lo[2], -0.719, 1e-6);
        EXPECT_NEAR(hi[2], -0.7, 1e-6);
    }
    // Scene and preferences are shared by the whole test program, so both are given back for the
    // tests that follow.
    RemoveSceneKit();
    FreePrefs();
}

}  // namespace
