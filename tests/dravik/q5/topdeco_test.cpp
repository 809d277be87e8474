// The top decorations of the series, their lamps and the wire supports on small plan sections in
// a view with its grid, without a window: the length by finish and section depth, the wall
// piece, where a lamp fits and that a strip carries one, the keys, the lamp kept on its strip's
// end, a refused place snapping back only to a free place of the same drag, the lamps' lights
// for the scene, the supports' overlap refusal with its limited retries and their lines, and
// the 3D bodies of the accessories of this part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/listbuild.h"
#include "dravik/q5/acc/bracket.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/terminalfitting.h"
#include "dravik/q5/acc/topdeco.h"
#include "dravik/q5/acc/wiresupport.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/view.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

// Drives strips, lamps and supports through their class slots as a drag would, and reads back the
// properties, snaps, drawings, item lines and scene bodies that result. SetUp loads a small
// catalogue and resets the file's counters. Section, Deco, Offer and Hang then build a scene step
// by step, and SlotSwap replaces the refusal or drag-step slot so that a test can count it or make
// it meet the same candidate again. The candidate and the counters are globals, because the
// replaced slots are plain functions that can carry no state. A test that offers a candidate by
// hand must therefore set gCandidate before the call and clear it before the drag ends.
constexpr double kTol = 1e-9;

// A slot of a class replaced for the scope.
class SlotSwap {
public:
    // The cast switches off type checking, so fn must have exactly the signature with which the
    // slot is called. The swap acts on the class and not on one object, so other objects of that
    // class meet it too while it lasts.
    template <class Fn>
    SlotSwap(SnapperClass* klass, int32_t slot, Fn fn) : klass_(klass), slot_(slot)
    {
        // The old entry is read before it is overwritten. Swaps of one slot may therefore nest:
        // Offer replaces slot 14 inside tests that have already replaced it, and gives back the
        // outer replacement.
        saved_ = ClassSlots(klass)[slot];
        ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
    }
    // Runs on a failed ASSERT too, since that returns from the test body, so a replaced slot does
    // not leak into the next test.
    ~SlotSwap() { ClassSlots(klass_)[slot_] = saved_; }
    // A copy would write the saved entry back a second time, perhaps after another swap had taken
    // the slot.
    SlotSwap(const SlotSwap&) = delete;
    SlotSwap& operator=(const SlotSwap&) = delete;

private:
    SnapperClass* klass_;
    int32_t slot_;
    SnapperMethod saved_;
};

int gRefusals = 0;
// Does nothing but count, so the object is not moved by the refusal and a test can look at the
// place that doSnap itself left it in.
void CountDontSnap(Snapper*, PointValue) { ++gRefusals; }

// The kernel's drag step as a dragged object meets its candidate again: its doSnap once more with
// the candidate the test offers, counting how deep the steps nest.
const SnapAngle* gCandidate = nullptr;
// gSteps counts the calls of the replaced drag step, and gDeepest keeps the highest retry depth
// seen on entry to one of them.
int gSteps = 0, gDeepest = 0;
void AnimateAgain(Snapper* obj, PointValue p)
{
    // Counted before the candidate is looked at, so a step without a candidate counts as well.
    // With one, the call below can lead back into this function, and it is the doSnap under test
    // that has to end the recursion.
    ++gSteps;
    gDeepest = std::max(gDeepest, static_cast<int>(WireSupportRetryDepth()));
    if (gCandidate)
        reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            ClassSlots(ObjClass(obj))[47])(obj, p, gCandidate);
}

class Q5TopPlan : public Q5Bays {
protected:
    void SetUp() override
    {
        // The base comes first, then its databases are dropped, so that the lookups find the rows
        // of kCatalogue and no others.
        Q5Bays::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "topdeco.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        view_ = MakeView(800, 600, 100, true);
        // These globals outlive a test, so they are cleared here and not left to the test before.
        gRefusals = 0;
        gCandidate = nullptr;
        gSteps = gDeepest = 0;
    }

    // Two rows of one code: the one keyed later wins.
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 6)\n (TUPLES\n"
        "  (\"Q5 TopdecoChrome62\" \"458.062.31\" \"Top 62\" \"1431\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 TopdecoChrome7\" \"458.007.31\" \"Top wall\" \"1428\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 TopdecoLightChrome62\" \"459.062.31\" \"Top 62 lit\" \"1434\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 TopdecoLight2Chrome\" \"459.100.31\" \"Spot\" \"1435\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WireSupport\" \"457.022.31\" \"Support\" \"1427\" 1 \"\" \"Q5\")\n"
        "  (\"WheelB\" \"409.075.10\" \"Castor\" \"0900\" 1 \"\" \"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE TopdecoLookupTable)\n (SCHEMA ((STR key)\n (STR color)\n (STR code)\n"
        " (INT depth)))\n (SIZE 4)\n (TUPLES\n"
        "  (\"01\" \"Chrome\" \"Chrome25\" 280)\n"
        "  (\"03\" \"Chrome\" \"Chrome38\" 410)\n"
        "  (\"02\" \"Chrome\" \"Chrome38\" 400)\n"
        "  (\"04\" \"Chrome\" \"Chrome60\" 620)))\n";

    // The plan section: its side snaps, and the top corners and end places of the series.
    SnapperClass* ShelfClass() override
    {
        const char* pkg = "DravikQ5";
        auto* klass = NewSnapperClass(
            pkg, "Q5Shelf", static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D")), nullptr,
            nullptr);
        SnapClass* snaps = Pattern(pkg, "Q5Shelf");
        Snap* left = NewSnapXY(pkg, snaps, nullptr, 0, 0, kPi, &zt::any, &zn::left);
        NewSnapXY(pkg, snaps, left, 0.6, 0, 0, &zt::any, &zn::right);
        Attach* down = AttachLineXY(nullptr, &zn::down, 0, 0.2, 0.6, 0.2, kPi / 2, 0, &zt::any);
        Attach* a = down;
        // The angles matter to the callers: the top corners stand at 3 * kPi / 2, which is Offer's
        // default, while the support places stand at kPi / 2, which the support tests pass
        // themselves.
        const struct {
            EnumSym name;
            double x, y, angle;
            EnumSym type, group;
        } points[] = {
            {&DravikZname::TopLeft, 0, 0, 3 * kPi / 2, &DravikSnap::Topdeco,
             &DravikZgroup::TopLeft},
            {&DravikZname::TopRight, 0.6, 0, 3 * kPi / 2, &DravikSnap::Topdeco,
             &DravikZgroup::TopRight},
            {&DravikZname::WSupportLD, 0, 0.2, kPi / 2, &DravikSnap::WireSupport,
             &DravikZgroup::WSupportLD},
            {&DravikZname::WSupportRD, 0.6, 0.2, kPi / 2, &DravikSnap::WireSupport,
             &DravikZgroup::WSupportRD},
        };
        // Each attach is chained to the one before it, beginning at down, which is why
        // PutClassSnaps below is given down and not the last one.
        for (const auto& p : points) {
            a = AttachPointXY(a, p.name, p.x, p.y, p.type);
            AttachAngleXY(a, p.x, p.y, p.angle, p.type);
            PutAttachZGroup(a, p.group);
        }
        PutClassSnaps(klass, left, 0.1, down);
        return klass;
    }

    Snapper* InView(Snapper* obj)
    {
        // A null object is passed through, so a class that could not be made shows up in the
        // test's own checks.
        if (obj) InsertInView(view_, obj, obj->p, 0);
        return obj;
    }
    Snapper* Section(double x, double depth, int32_t leftWall = 0, int32_t rightWall = 0)
    {
        // Both the plan section and its reference object go into the view. Sections are 0.6 wide,
        // so callers that place them 3 apart keep their corners well clear of each other.
        Snapper* plan = InView(Bay(x, 0.6, depth, leftWall, rightWall));
        InView(RefOf(plan));
        return plan;
    }
    Snapper* Deco(const char* klass = "Topdeco", const char* colour = "Chrome")
    {
        Snapper* d = InView(New(klass));
        // Sets the finish alone. The length stays that of the class, 0.62, until an offer, the
        // entering slot or the test changes it.
        if (d) DravikQ5PutStdColor(d, &DravikProp::DravikColor, colour);
        return d;
    }
    // The object's doSnap for the point attach of the section, dragged; 1 when it snapped, and
    // then connected there.
    int32_t Offer(Snapper* obj, Snapper* owner, EnumSym attachName, EnumSym snapName,
                  double angle = 3 * kPi / 2)
    {
        Attach* a = FindAttach(owner, attachName);
        const PointValue at = TransformAttach(owner, attachName);
        const SnapAngle placement {FindSnap(obj, snapName), angle, a, at};
        // Taken out of the grid for the drag and put back at the end, whether it snapped or was
        // refused.
        FlushGridObj(obj);
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        // The strip's own drag step after it moved onto the place meets the same place again.
        SlotSwap again(ObjClass(obj), 14, &AnimateAgain);
        gCandidate = &placement;
        // The drag point lies 0.01 beside the place in x and y, while the candidate holds the
        // exact place. An object that merely followed the drag point would miss the 1e-9
        // tolerances.
        const int32_t snapped = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, 47)(obj, MakePoint(at.x + 0.01, at.y + 0.01), &placement);
        // Cleared before the drag ends: placement is a local, and a later step must not offer it
        // again.
        gCandidate = nullptr;
        EndAnimation(obj);
        // A refused object stays unconnected. The group comes from the attach, so the connection
        // is filed as the section's class defines it.
        if (snapped) ConnectSnap(obj, owner, FindSnap(obj, snapName), GetAttachZGroup(a));
        PutInGrid(obj);
        return snapped;
    }
    // The lamp hung on the strip's end.
    void Hang(Snapper* lamp, Snapper* deco, EnumSym end)
    {
        // Read through the strip's transform, so the lamp also lands correctly where the strip is
        // turned or shifted.
        const PointValue at = TransformAttach(deco, end);
        SetObjPos(lamp, at.x, at.y);
        // Turned as its snap meets the end's angle.
        SetObjRot(lamp, end == &zn::left ? 0 : kPi);
        ConnectSnap(lamp, deco, FindSnap(lamp, &DravikZname::TopDecoLight), &zg::dflt);
        // The strip sets its ends active or inactive in this slot, so without the call they would
        // still look free after the lamp was connected.
        CallObjSlot(deco, kStdUpdateStateChange);
    }
    static std::map<std::string, double> Lines(const std::vector<Snapper*>& parts)
    {
        // The parts write into one shared list, which adds up equal articles itself: the map below
        // assigns and does not sum.
        ItemList* list = NewItemList(8);
        for (Snapper* obj : parts) SlotOf<void (*)(Snapper*, ItemList*)>(obj, 30)(obj, list);
        std::map<std::string, double> lines;
        // The table is null-checked for an empty list. Its mask is the last bucket index, so the
        // loop includes it.
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                lines[reinterpret_cast<const char*>(
                    GetPropOrNil(item, &DravikProp::itemArticleNumber))] = DravikItemAmount(item);
            }
        // The article numbers were copied into the map's strings before this, so nothing returned
        // points into the deleted list.
        DeleteItemList(list);
        return lines;
    }
    // The turn of the strip's drawn rectangle (its first group), in radians.
    static double DrawnTurn(Snapper* obj, PointValue* at)
    {
        const auto* root = static_cast<const GCollection*>(GetObjGraph(obj));
        const auto* turned = root ? static_cast<const GCollection*>(root->first) : nullptr;
        // Without a first group the answer is -1, which matches neither turn the tests expect (0
        // and kPi / 2), and the caller's point is left untouched.
        if (!turned || turned->kind != kGCollection) return -1;
        if (at) *at = turned->position;
        return turned->rotation;
    }

    View* view_ = nullptr;
};

TEST_F(Q5TopPlan, AStripTakesItsLengthByFinishAndSectionDepth)
{
    // Swapped for the whole test, because Offer itself replaces slot 14 but not the refusal.
    SlotSwap refuse(Class("Topdeco"), 48, &CountDontSnap);
    const struct {
        const char* colour;
        double depth;
        bool snaps;
        double length;
    } cases[] = {
        {"Chrome", 0.383, true, 0.41},  // the later of the two rows of code Chrome38
        {"Chrome", 0.25, true, 0.28},  {"Chrome", 0.6, true, 0.62},
        {"Chrome", 0.5, false, 0.62},   // no depth code: refused, its length kept
        {"Black", 0.383, false, 0.62},  // no row of that finish
    };
    double x = 0;
    // Worked through for the first case: depth 0.383 gives code Chrome38, whose rows keyed 02 and
    // 03 hold 400 and 410. The later key wins, and 410 becomes a length of 0.41.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " " + std::to_string(c.depth));
        Snapper* s = Section(x += 3, c.depth);
        Snapper* d = Deco("Topdeco", c.colour);
        gRefusals = 0;
        EXPECT_EQ(Offer(d, s, &DravikZname::TopLeft, &zn::center) != 0, c.snaps);
        // A strip that snapped meets its own place again in the replayed drag step, and that must
        // not count as a refusal.
        EXPECT_EQ(gRefusals, c.snaps ? 0 : 1);
        EXPECT_NEAR(Real(d, &zcs::depth), c.length, kTol);
        if (c.snaps) {
            // Its lamp places at its ends.
            EXPECT_NEAR(GetAttachPos(d, &zn::left).y, c.length / 2, kTol);
            EXPECT_NEAR(GetAttachPos(d, &zn::right).y, -c.length / 2, kTol);
        }
    }
    // On entering the drawing: the last row of its finish.
    EXPECT_NEAR(TopdecoDepthOfColour("Chrome"), 0.62, kTol);
    // Neither an unknown finish nor a null one is an error: both give 0, which the entering slot
    // must not take over as a length.
    EXPECT_NEAR(TopdecoDepthOfColour("Black"), 0, kTol);
    EXPECT_NEAR(TopdecoDepthOfColour(nullptr), 0, kTol);
    Snapper* entered = New("Topdeco");
    // A length that no row holds, so the 0.62 read after entering can only have been set by the
    // entering slot.
    PutRealProp(entered, &zcs::depth, 0.3);
    SlotOf<void (*)(Snapper*, PointValue)>(entered, 11)(entered, MakePoint(0, 0));
    EXPECT_STREQ(DravikQ5ColourName(entered, &DravikProp::DravikColor), "Chrome");
    EXPECT_NEAR(Real(entered, &zcs::depth), 0.62, kTol);
}

TEST_F(Q5TopPlan, AFinishWithoutARowKeepsTheClassLengthOnEntering)
{
    // Drops the fixture's Chrome rows. With Black rows alone the lookup for the default finish has
    // nothing to offer.
    FreeAllDbs();
    const std::string db = (dir() / "none.db").string();
    std::ofstream(db, std::ios::binary)
        << "/DravikQ5\n\n((TABLE TopdecoLookupTable)\n (SCHEMA ((STR key)\n (STR color)\n"
           " (STR code)\n (INT depth)))\n (SIZE 2)\n (TUPLES\n"
           "  (\"01\" \"Black\" \"Black38\" 410)\n  (\"02\" \"Black\" \"Black60\" 620)))\n";
    OpenDataBase(db.c_str());
    Snapper* d = New("Topdeco");
    SlotOf<void (*)(Snapper*, PointValue)>(d, 11)(d, MakePoint(0, 0));
    EXPECT_STREQ(DravikQ5ColourName(d, &DravikProp::DravikColor), "Chrome");
    EXPECT_NEAR(Real(d, &zcs::depth), 0.62, kTol) << "a length of 0 would list no article";
}

TEST_F(Q5TopPlan, AtAWallEndTheStripIsAShortChromePieceTurnedAcross)
{
    SlotSwap refuse(Class("Topdeco"), 48, &CountDontSnap);
    Snapper* s = Section(3, 0.383, 1, 0);
    Snapper* d = Deco();
    ASSERT_EQ(Offer(d, s, &DravikZname::TopLeft, &zn::center), 1);
    // The wall piece has a fixed length and takes none from the table. The section's depth is kept
    // beside it, since the placement is worked out from it.
    EXPECT_NEAR(Real(d, &zcs::depth), 0.074, kTol);
    EXPECT_NEAR(Real(d, &DravikProp::TopDecoWandDepth), 0.383, kTol);
    double offset = 0, angle = 0;
    EXPECT_EQ(GetTopdecoWallPlacement(d, &offset, &angle), 1);
    // Half the section depth plus half the strip's width of 0.052: 0.1915 + 0.026 gives an offset
    // of -0.2175. The angle comes in degrees, while the drawn turn further down is in radians.
    EXPECT_NEAR(offset, -(0.383 / 2 + 0.026), kTol);
    EXPECT_NEAR(angle, 90, kTol);
    PointValue at {};
    EXPECT_NEAR(DrawnTurn(d, &at), kPi / 2, kTol);
    EXPECT_NEAR(at.y, -(0.383 / 2 + 0.026), kTol);
    // The lamp places move across with it.
    EXPECT_NEAR(GetAttachPos(d, &zn::left).x, -0.037, kTol);
    // Half of 0.074 is 0.037. The quarter turn carries the left end from (0, 0.037) to (-0.037,
    // 0), and the offset then moves it down in y.
    EXPECT_NEAR(GetAttachPos(d, &zn::left).y, -(0.383 / 2 + 0.026), kTol);
    // The free end of the same section takes the table's length.
    Snapper* free = Deco();
    // The wall flag counts for its own end alone, so the right corner of the same section follows
    // the finish and depth as usual.
    ASSERT_EQ(Offer(free, s, &DravikZname::TopRight, &zn::center), 1);
    EXPECT_NEAR(Real(free, &zcs::depth), 0.41, kTol);
    EXPECT_NEAR(DrawnTurn(free, nullptr), 0, kTol);
    // Another finish is refused at the wall, shortened all the same.
    Snapper* black = Deco("Topdeco", "Black");
    gRefusals = 0;
    EXPECT_EQ(Offer(black, Section(6, 0.383, 1, 0), &DravikZname::TopLeft, &zn::center), 0);
    EXPECT_EQ(gRefusals, 1);
    EXPECT_NEAR(Real(black, &zcs::depth), 0.074, kTol);
    // A free strip of the wall piece's length is drawn in the wall form already.
    Snapper* loose = New("Topdeco");
    // No section depth has been stored here, so the offset shrinks to the half width, -0.026. The
    // length alone decides the form.
    PutRealProp(loose, &zcs::depth, 0.074);
    ReshapeObj(loose);
    EXPECT_NEAR(DrawnTurn(loose, &at), kPi / 2, kTol);
    EXPECT_NEAR(at.y, -0.026, kTol);
}

TEST_F(Q5TopPlan, TheSmallLampTakesOnlyChromeStripsOfItsLengths)
{
    const struct {
        const char* colour;
        double length;
        bool small, large;
    } cases[] = {
        {"Chrome", 0.62, true, true}, {"Chrome", 0.41, true, true},   {"Chrome", 0.28, true, true},
        {"Chrome", 0.5, false, true}, {"Chrome", 0.074, false, true}, {"Black", 0.62, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " " + std::to_string(c.length));
        Snapper* d = Deco("Topdeco", c.colour);
        // Written straight to the property, so lengths that the table would never give, such as
        // 0.5, can be tried. The reshape then brings the end places to the new length.
        PutRealProp(d, &zcs::depth, c.length);
        ReshapeObj(d);
        EXPECT_EQ(IsTopdecoLightable(d) != 0, c.small);
        for (const char* lamp : {"TopdecoLight", "TopdecoLight2"}) {
            SlotSwap refuse(Class(lamp), 48, &CountDontSnap);
            Snapper* l = Deco(lamp);
            gRefusals = 0;
            // Both lamps are tried on the same left end. Offer hands the candidate in directly
            // and, unlike Hang, sends the strip no state change.
            const int32_t snapped = Offer(l, d, &zn::left, &DravikZname::TopDecoLight, kPi / 2);
            const bool expected = std::string(lamp) == "TopdecoLight" ? c.small : c.large;
            EXPECT_EQ(snapped != 0, expected) << lamp;
            EXPECT_EQ(gRefusals, expected ? 0 : 1) << lamp;
        }
    }
    EXPECT_EQ(IsTopdecoLightable(nullptr), 0);
}

TEST_F(Q5TopPlan, AStripCarriesOneLampAndListsTheLitArticleForTheSmallOne)
{
    Snapper* plain = Deco();
    Snapper* lit = Deco();
    Snapper* spot = Deco();
    Snapper* wall = Deco();
    // At this length the strip is listed as the wall article, not as the 62 one.
    PutRealProp(wall, &zcs::depth, 0.074);
    Snapper* small = Deco("TopdecoLight");
    Snapper* large = Deco("TopdecoLight2");
    // Colours as their entering sets them.
    for (Snapper* l : {small, large}) SlotOf<void (*)(Snapper*, PointValue)>(l, 11)(l, l->p);
    EXPECT_STREQ(DravikQ5ColourName(small, &DravikProp::DravikColor), "Chrome");
    for (Snapper* d : {plain, lit, spot, wall}) ReshapeObj(d);
    // On a section, so that a strip left without its lamp stays.
    Snapper* s = Section(3, 0.6);
    ASSERT_EQ(Offer(lit, s, &DravikZname::TopLeft, &zn::center), 1);
    Hang(small, lit, &zn::left);
    Hang(large, spot, &zn::right);
    // One lamp makes both ends of its strip inactive.
    for (EnumSym end : {&zn::left, &zn::right}) {
        EXPECT_FALSE(IsAttachActive(FindAttach(lit, end)));
        EXPECT_FALSE(IsAttachActive(FindAttach(spot, end)));
        EXPECT_TRUE(IsAttachActive(FindAttach(plain, end)));
    }
    // The plain strip and the one under the spot give two of the 62 article. The small lamp adds
    // no line of its own but turns its strip's line into the lit article, while the spot lamp is
    // listed beside its strip.
    EXPECT_EQ(Lines({plain, lit, spot, wall, small, large}),
              (std::map<std::string, double> {
                  {"458.062.31", 2}, {"459.062.31", 1}, {"458.007.31", 1}, {"459.100.31", 1}}));
    // Taken off, the ends are free again.
    DisconnectPair(small, lit);
    // Disconnecting by itself is not relied on to free the ends. As in Hang, the state change
    // makes the strip work them out anew.
    CallObjSlot(lit, kStdUpdateStateChange);
    EXPECT_TRUE(IsAttachActive(FindAttach(lit, &zn::left)));
    EXPECT_TRUE(IsAttachActive(FindAttach(lit, &zn::right)));
}

TEST_F(Q5TopPlan, TheSpotLampIsPutBackOnItsStripsEndAndTheStripStays)
{
    Snapper* s = Section(3, 0.6);
    Snapper* d = Deco();
    ASSERT_EQ(Offer(d, s, &DravikZname::TopLeft, &zn::center), 1);
    Snapper* lamp = Deco("TopdecoLight2");
    Hang(lamp, d, &zn::left);
    // Both places are noted before the lamp is nudged, so the checks can tell a lamp pulled back
    // to its strip from a strip pulled along to its lamp.
    const PointValue deco = d->p;
    const PointValue end = TransformAttach(d, &zn::left);
    SetObjPos(lamp, lamp->p.x + 0.001, lamp->p.y);
    SecureSnapPos(lamp);
    const PointValue at = GetSnapGlobalPos(lamp, &DravikZname::TopDecoLight);
    EXPECT_NEAR(at.x, end.x, kTol);
    EXPECT_NEAR(at.y, end.y, kTol);
    EXPECT_NEAR(d->p.x, deco.x, kTol);
    EXPECT_NEAR(d->p.y, deco.y, kTol);
    EXPECT_EQ(GetSnapNameConnect(lamp, &DravikZname::TopDecoLight), d);
    // A lamp on nothing stays where it is.
    Snapper* alone = Deco("TopdecoLight2");
    SetObjPos(alone, 1, 2);
    SecureSnapPos(alone);
    EXPECT_NEAR(alone->p.x, 1, kTol);
}

TEST_F(Q5TopPlan, ARefusedPlaceSnapsBackOnlyToAFreePlaceOfTheSameDrag)
{
    SlotSwap again(Class("Topdeco"), 14, &AnimateAgain);
    SlotSwap refuse(Class("Topdeco"), 48, &CountDontSnap);
    Snapper* s = Section(3, 0.383);
    Snapper* placed = Deco();
    ASSERT_EQ(Offer(placed, s, &DravikZname::TopLeft, &zn::center), 1);
    // Dragged: first onto the free right corner, then onto the taken left one.
    Snapper* dragged = Deco();
    FlushGridObj(dragged);
    // Taken from the slot once, so both drags below run the same doSnap, with the candidate set
    // just around the call.
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(dragged, 47);
    auto offer = [&](Snapper* obj, EnumSym corner) {
        const SnapAngle c {FindSnap(obj, &zn::center), 3 * kPi / 2, FindAttach(s, corner),
                           TransformAttach(s, corner)};
        gCandidate = &c;
        doSnap(obj, c.point, &c);
        gCandidate = nullptr;
        return GetSnapGlobalPos(obj, &zn::center);
    };
    auto beginOf = SlotOf<void (*)(Snapper*, PointValue)>(dragged, 65);
    BeginAnimation_1(dragged, MakePoint(0, 0), 0);
    // Slot 65 begins the drag for the object itself. It has to run before the first offer, since
    // what a drag remembers must start empty.
    beginOf(dragged, dragged->p);
    const PointValue right = TransformAttach(s, &DravikZname::TopRight);
    PointValue at = offer(dragged, &DravikZname::TopRight);
    EXPECT_NEAR(at.x, right.x, kTol);
    // Marks that this drag has found a free place. The return from the taken corner below depends
    // on it.
    EXPECT_EQ(GetPropOrNil(dragged, &DravikProp::HasGoodFullSnap), 1);
    gRefusals = 0;
    at = offer(dragged, &DravikZname::TopLeft);
    EXPECT_NEAR(at.x, right.x, kTol) << "back to its own free place";
    EXPECT_EQ(gRefusals, 0);
    EndAnimation(dragged);
    // A new drag of another strip inherits nothing: into the taken corner it is refused.
    Snapper* next = Deco();
    FlushGridObj(next);
    BeginAnimation_1(next, MakePoint(0, 0), 0);
    SlotOf<void (*)(Snapper*, PointValue)>(next, 65)(next, next->p);
    gRefusals = 0;
    at = offer(next, &DravikZname::TopLeft);
    EXPECT_EQ(gRefusals, 1);
    // The corners are 0.6 apart, so 0.1 is enough to tell the other strip's place from anywhere
    // this one may have been left.
    EXPECT_GT(std::fabs(at.x - right.x), 0.1) << "never to the other strip's place";
    EXPECT_EQ(GetPropOrNil(next, &DravikProp::HasGoodFullSnap), 0);
    EndAnimation(next);
}

TEST_F(Q5TopPlan, EachLampGivesTheSceneOneWhitePointLightAboveItsGable)
{
    ResetSceneKit();
    Snapper* s = Section(3, 0.383);
    Snapper* a = Deco();
    Snapper* b = Deco();
    ASSERT_EQ(Offer(a, s, &DravikZname::TopLeft, &zn::center), 1);
    ASSERT_EQ(Offer(b, s, &DravikZname::TopRight, &zn::center), 1);
    Snapper* small = Deco("TopdecoLight");
    Snapper* large = Deco("TopdecoLight2");
    Hang(small, a, &zn::left);
    Hang(large, b, &zn::right);
    EXPECT_NEAR(GetTopdecoBaseZ(a), -1.172, kTol);
    EXPECT_NEAR(GetTopdecoLightBaseZ(small), -1.172, kTol);
    // The lamps append to one global list, so it is emptied before collecting, and once more at
    // the end for later tests.
    ResetLightList3D();
    for (Snapper* lamp : {small, large}) SlotOf<void (*)(Snapper*, int32_t)>(lamp, 128)(lamp, 5);
    seq* list = GetLightList3D();
    ASSERT_NE(list, nullptr);
    // The bounds of a seq are inclusive, hence the + 1. The entries are compared in the order in
    // which the lamps were asked.
    ASSERT_EQ(list->last - list->first + 1, 2);
    // Heights are negative upwards: the small lamp's light lies at -1.1845 and the large one's at
    // -1.087. dy is added along the drawing's y for both, although Hang turned the large lamp by
    // kPi.
    const struct {
        Snapper* lamp;
        double dy, z;
    } expected[] = {{small, 0.125, -1.172 - 0.0125}, {large, 0.143, -1.172 + 0.085}};
    for (int i = 0; i < 2; ++i) {
        const KitObject* light = Scene().Find(static_cast<LtHandle>(GetSeq(list, list->first + i)));
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->name, "point");
        const float* at = light->args.at("location").value.triple;
        EXPECT_NEAR(at[0], expected[i].lamp->p.x, 1e-5);
        EXPECT_NEAR(at[1], expected[i].lamp->p.y + expected[i].dy, 1e-5);
        EXPECT_NEAR(at[2], expected[i].z, 1e-5);
        EXPECT_NEAR(light->args.at("intensity").value.real, 0.25, 1e-6);
        const float* colour = light->args.at("colour").value.triple;
        EXPECT_GT(std::min({colour[0], colour[1], colour[2]}), 0.99) << "white";
    }
    // On no strip: the base height 0.
    Snapper* loose = Deco("TopdecoLight");
    ResetLightList3D();
    SlotOf<void (*)(Snapper*, int32_t)>(loose, 128)(loose, 5);
    list = GetLightList3D();
    ASSERT_EQ(list->last - list->first + 1, 1);
    EXPECT_NEAR(Scene()
                    .Find(static_cast<LtHandle>(GetSeq(list, list->first)))
                    ->args.at("location")
                    .value.triple[2],
                -0.0125, 1e-6);
    ResetLightList3D();
    RemoveSceneKit();
}

TEST_F(Q5TopPlan, CollisionOutlinesSpanTheFootprintAtRestAndItsMiddleWhileDragged)
{
    Snapper* d = Deco();
    Snapper* w = InView(New("WireSupport"));
    const struct {
        Snapper* obj;
        Curve* (*curve)(Snapper*, Snapper*);
        // At rest the strip's outline is 0.01 longer at each end: 0.62 / 2 + 0.01 = 0.32. The
        // support's grows by 0.01 on every side, from 0.0105 to 0.0205 in x and from 0..0.218 to
        // -0.01..0.228 in y.
        std::vector<PointValue> rest, dragged;
    } cases[] = {
        {d, &GetTopdecoCollideCurve, {{-0.026, -0.32}, {0.026, 0.32}}, {{0.026, 0}, {-0.026, 0}}},
        {w,
         &GetWireSupportCollideCurve,
         {{-0.0205, -0.01}, {0.0205, 0.228}},
         {{-0.0105, 0}, {0.0105, 0}, {0.0105, 0.218}}},
    };
    for (const auto& c : cases) {
        for (const bool dragging : {false, true}) {
            if (dragging) BeginAnimation_1(c.obj, MakePoint(0, 0), 0);
            Curve* curve = c.curve(c.obj, nullptr);
            const std::vector<PointValue>& want = dragging ? c.dragged : c.rest;
            ASSERT_EQ(CurvePointCount(curve), static_cast<int>(want.size()));
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_NEAR(GetCurvePoint(curve, int(i))->x, want[i].x, kTol);
                EXPECT_NEAR(GetCurvePoint(curve, int(i))->y, want[i].y, kTol);
            }
            // The curve belongs to the caller, who has to delete it.
            DeleteCurve(curve);
            if (dragging) EndAnimation(c.obj);
        }
    }
}

TEST_F(Q5TopPlan, ASupportOverlappingAnotherIsRefusedAfterAtMostEightRetries)
{
    // Set around the whole test, because the second support is dragged by hand and not through
    // Offer.
    SlotSwap again(Class("WireSupport"), 14, &AnimateAgain);
    SlotSwap refuse(Class("WireSupport"), 48, &CountDontSnap);
    Snapper* s = Section(3, 0.383);
    Snapper* first = InView(New("WireSupport"));
    ASSERT_EQ(Offer(first, s, &DravikZname::WSupportLD, &zn::center, kPi / 2), 1);
    EXPECT_EQ(gRefusals, 0);
    // The second at the same place: refused, the drag retried with the place left out, each
    // retry meeting the same place again, 8 deep and no deeper.
    Snapper* second = InView(New("WireSupport"));
    Attach* a = FindAttach(s, &DravikZname::WSupportLD);
    const SnapAngle c {FindSnap(second, &zn::center), kPi / 2, a,
                       TransformAttach(s, &DravikZname::WSupportLD)};
    FlushGridObj(second);
    BeginAnimation_1(second, MakePoint(0, 0), 0);
    SlotOf<void (*)(Snapper*, PointValue)>(second, 65)(second, second->p);
    gCandidate = &c;
    EXPECT_EQ(SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(second, 47)(second,
                                                                                      c.point, &c),
              0);
    gCandidate = nullptr;
    EndAnimation(second);
    EXPECT_EQ(gSteps, 8);
    EXPECT_EQ(gDeepest, 8);
    // The first try and its 8 retries are each refused, which makes 9. The depth must be back at 0
    // afterwards, or the next drag would start with fewer retries left.
    EXPECT_EQ(gRefusals, 9);
    EXPECT_EQ(WireSupportRetryDepth(), 0);
    // At the other end it stands.
    gRefusals = 0;
    EXPECT_EQ(Offer(second, s, &DravikZname::WSupportRD, &zn::center, kPi / 2), 1);
    EXPECT_EQ(gRefusals, 0);
    // Its line and that of the wheels of what it stands on.
    EXPECT_EQ(GetWireSupportWheelType(InView(New("WireSupport"))), 1);
    PutProp(s, &DravikProp::WheelType, 3);
    EXPECT_EQ(GetWireSupportWheelType(first), 3);
    EXPECT_EQ(Lines({first}),
              (std::map<std::string, double> {{"457.022.31", 1}, {"409.075.10", 1}}));
    // Type 0 drops the wheel's line and leaves the support's own.
    PutProp(s, &DravikProp::WheelType, 0);
    EXPECT_EQ(Lines({first}), (std::map<std::string, double> {{"457.022.31", 1}}));
}

TEST_F(Q5TopPlan, BodiesLieWhereTheDrawingsPutTheAccessories)
{
    ResetSceneKit();
    Snapper* s = Section(3, 0.383);
    Snapper* d = Deco();
    ASSERT_EQ(Offer(d, s, &DravikZname::TopLeft, &zn::center), 1);
    Snapper* w = InView(New("WireSupport"));
    ASSERT_EQ(Offer(w, s, &DravikZname::WSupportLD, &zn::center, kPi / 2), 1);
    const PointValue top = TransformAttach(s, &DravikZname::TopLeft);
    const PointValue foot = TransformAttach(s, &DravikZname::WSupportLD);
    // The bounds follow from the offers above: at depth 0.383 the strip is 0.41 long, so it
    // reaches 0.205 to either side of the corner in y.
    struct Case {
        Snapper* obj;
        float lo[3], hi[3];
    } const cases[] = {
        // The strip on the gable's top, 1.2 cm thick (z points down).
        {d,
         {float(top.x - 0.016), float(top.y - 0.205), float(-1.172 - 0.012)},
         {float(top.x + 0.016), float(top.y + 0.205), float(-1.172)}},
        // The support's post on the floor and its wires at its top.
        {w,
         {float(foot.x - 0.0105), float(foot.y), float(-0.221)},
         {float(foot.x + 0.0105), float(foot.y + 0.218), 0.f}},
    };
    for (const Case& c : cases) {
        const intptr_t body = SlotOf<intptr_t (*)(Snapper*, int32_t)>(c.obj, 124)(c.obj, 3);
        // 0 stands for no body, and asking for the bounds of that would be meaningless, so the
        // test stops here.
        ASSERT_NE(body, 0) << ObjClass(c.obj)->name;
        float lo[3], hi[3];
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-4) << ObjClass(c.obj)->name << " axis " << i;
            EXPECT_NEAR(hi[i], c.hi[i], 1e-4) << ObjClass(c.obj)->name << " axis " << i;
        }
    }
    // A lamp's housing stands on its strip's gable top.
    Snapper* lamp = Deco("TopdecoLight");
    Hang(lamp, d, &zn::left);
    const intptr_t housing = SlotOf<intptr_t (*)(Snapper*, int32_t)>(lamp, 124)(lamp, 3);
    ASSERT_NE(housing, 0);
    float lo[3], hi[3];
    GetPrimBounds3D(static_cast<Obj3D>(housing), lo, hi);
    // With z pointing down, the larger value is the underside: the housing rests at -1.172 and
    // rises 0.03 to -1.202.
    EXPECT_NEAR(hi[2], -1.172, 1e-4);
    EXPECT_NEAR(lo[2], -1.172 - 0.03, 1e-4);
    // Nothing to show for a strip on no section.
    Snapper* loose = Deco();
    EXPECT_EQ(SlotOf<intptr_t (*)(Snapper*, int32_t)>(loose, 124)(loose, 3), 0);
    RemoveSceneKit();
}

// The small lamp's toolbox picture is chrome and its object chrome too, whatever it was.
TEST_F(Q5TopPlan, TheSmallLampsPictureIsChrome)
{
    Snapper* lamp = Deco("TopdecoLight", "Black");
    // Asking for the picture also writes the finish back to the lamp, so the colour is read after
    // this call. The returned graph is the caller's to delete.
    Graph* icon = SlotOf<Graph* (*)(Snapper*)>(lamp, 55)(lamp);
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(DravikQ5ColourName(lamp, &DravikProp::DravikColor), "Chrome");
    const RectValue box = GetGraphBounds(icon);
    EXPECT_GT(box.width, 0.1);
    EXPECT_GT(box.height, 0.1);
    DeleteGraph(icon);
}

}  // namespace
