// The chrome cabinets placed bare and the loose fronts that fit exactly one of them.
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "dravik/q5/cabinets/chrome.h"
#include "dravik/q5/cabinets/tambour.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

// Exercises the chrome cabinets and the loose fronts on live objects: which front fits which
// cabinet, how a drag picks the hinge, what a fitted front hands over, and which article row, size
// and picture come out. The fixture's helpers replace the mouse: one places a front and runs its
// connected slot directly, another feeds a ready placement to the drag slot, and a third turns an
// object's graph into a pixel count. After a new door type or a cut connection the object is
// reshaped before its pixels are counted. Two tambour cabinets are checked for slats, colours and
// key as well.
constexpr double kPi = 3.141592653589793;

// Which cabinet each front family fits, written out apart from the code's table.
const char* ExpectedCabinet(const std::string& front)
{
    // The last two characters are the finish, so "CabinetDoubleDoor2C1" becomes
    // "CabinetDoubleDoor2". The stems are compared whole because some begin with others: a prefix
    // test would take that front for a "CabinetDoubleDoor".
    const std::string stem = front.substr(0, front.size() - 2);
    if (stem == "CabinetDoor") return "MetalChromeCabinetA113";
    if (stem == "CabinetDoubleDoor") return "MetalChromeCabinetE57";
    if (stem == "CabinetDoubleDoor2") return "MetalChromeCabinetF75";
    if (stem == "CabinetDoubleDoor3") return "MetalChromeCabinetJ38";
    if (stem == "CabinetDrawer") return "MetalChromeCabinetD57";
    if (stem == "CabinetDrawer2") return "MetalChromeCabinetI38";
    return nullptr;
}

}  // namespace

// The helpers reach the classes through their method slots, as the program's own dispatch would,
// so a test covers whatever method the class has installed there.
class Q5ChromeTest : public Q5CabinetTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the class lookups below rely on what it sets up. A class
        // that can't be found fails an ASSERT here, and the test body is then not run.
        Q5CabinetTest::SetUp();
        int32_t n = 0;
        const char* const* cabinets = DravikQ5ChromeCabinetNames(&n);
        for (int32_t i = 0; i < n; ++i) ASSERT_NE(Class(cabinets[i]), nullptr) << cabinets[i];
        const char* const* fronts = DravikQ5ChromeFrontNames(&n);
        for (int32_t i = 0; i < n; ++i) ASSERT_NE(Class(fronts[i]), nullptr) << fronts[i];
        // Making the classes may leave reports; clearing them lets a test that expects none judge
        // only its own actions.
        Reports().clear();
    }
    static std::string ColourOf(const Snapper* obj, EnumSym symbol)
    {
        // The property holds the colour as a pointer kept in an integer.
        const char* name =
            DravikGetColorName(reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol)));
        // A std::string can't be built from a null pointer, so a colour without a name reads as
        // empty and simply fails the comparison.
        return name ? name : "";
    }
    // The front put on the cabinet's CabinetFront point and connected there.
    void Fit(Snapper* front, Snapper* cab)
    {
        // The front is moved by the difference of the two points, which brings its centre snap
        // onto the cabinet's front point. It is inserted and connected before the connected slot
        // runs, because that slot acts on a pair already joined.
        const PointValue at = TransformAttach(cab, &DravikZname::CabinetFront);
        const PointValue snap = GetSnapPos(front, &zn::center);
        InsertAndShow(GetCurView(), front, MakePoint(at.x - snap.x, at.y - snap.y), 0);
        ConnectSnap(front, cab, FindSnap(front, &zn::center), &zg::dflt);
        SlotOf<void (*)(Snapper*, Snapper*)>(front, kStdConnected)(front, cab);
    }
    // Runs the drag's last step without a drag: the placement names the attach, the snap and the
    // matched point, and the pointer's direction from that point is what the hinge tests vary. The
    // front is neither moved nor connected beforehand.
    static int32_t DoSnap(Snapper* front, Snapper* cab, PointValue pointer, double angle = 0)
    {
        SnapAngle placement {};
        placement.attach = FindAttach(cab, &DravikZname::CabinetFront);
        placement.snap = FindSnap(front, &zn::center);
        placement.point = TransformAttach(cab, &DravikZname::CabinetFront);
        placement.angle = angle;
        return SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(front, kStdDoSnap)(
            front, pointer, &placement);
    }
    // Pixels of the colour in the object's picture; of any colour but the ground's for none.
    static int CountColour(Snapper* obj, int64_t colour = -1)
    {
        // The ground is read from the canvas before anything is drawn. The top byte is masked off
        // on both sides of each comparison, so only red, green and blue count. The 64-bit colour
        // parameter keeps -1 apart from every 24-bit colour.
        constexpr int kW = 200, kH = 260;
        MemCanvas canvas(kW, kH);
        const uint32_t ground = canvas.Snapshot()[0] & 0xFFFFFF;
        DrawGraph(canvas.px, GetObjGraph(obj), MakePoint(0, 0), MakePoint(0.05, 0.05), 0, 150, 2,
                  -1);
        int n = 0;
        for (uint32_t p : canvas.Snapshot())
            n += colour < 0 ? (p & 0xFFFFFF) != ground : (p & 0xFFFFFF) == colour;
        return n;
    }
    static std::string ParentName(const char* name)
    {
        // A missing class and a class without a parent both give an empty string, so the caller's
        // comparison fails with a readable message instead of following a null pointer.
        SnapperClass* klass = Class(name);
        return klass && klass->parent ? static_cast<ClassRecord*>(klass->parent)->name : "";
    }
};

TEST_F(Q5ChromeTest, EachFrontFitsExactlyItsOwnModelAndNoDerivedOne)
{
    int32_t nf = 0, nc = 0;
    const char* const* fronts = DravikQ5ChromeFrontNames(&nf);
    const char* const* cabinets = DravikQ5ChromeCabinetNames(&nc);
    ASSERT_EQ(nf, 32);
    ASSERT_EQ(nc, 6);
    // Four door families in six finishes, two drawer families in four.
    int glass = 0;
    // A name adds 1 at most. Four door families in the two finishes C5 and C6 make 8, so a drawer
    // front with either finish would push the sum past it.
    for (int32_t i = 0; i < nf; ++i)
        glass += std::strstr(fronts[i], "C5") || std::strstr(fronts[i], "C6");
    EXPECT_EQ(glass, 8);
    std::vector<Snapper*> cabs;
    for (int32_t j = 0; j < nc; ++j) cabs.push_back(Make(Class(cabinets[j]), 0, 0, 0, 4));
    // The white parents and the wood cabinets of the same size take none.
    cabs.push_back(Make(Class("MetalWhiteCabinetA113"), 0, 0, 0, 4));
    cabs.push_back(Make(Class("MetalWhiteCabinetE57"), 0, 0, 0, 4));
    for (int32_t i = 0; i < nf; ++i) {
        Snapper* front = Make(Class(fronts[i]), 0, 0, 0, 4);
        const char* want = ExpectedCabinet(fronts[i]);
        ASSERT_NE(want, nullptr) << fronts[i];
        EXPECT_STREQ(DravikQ5ChromeFrontFits(fronts[i]), want);
        // Each front is tried on all eight cabinets, so one that also fits a relative of its own
        // cabinet is caught as surely as one that fits nothing. The answer must be exactly 1 or 0.
        for (Snapper* cab : cabs)
            EXPECT_EQ(DravikQ5FrontFitsCabinet(front, cab),
                      std::strcmp(ObjClass(cab)->name, want) == 0 ? 1 : 0)
                << fronts[i] << " on " << ObjClass(cab)->name;
    }
    // F75 derives from E57, yet the drag refuses the E57 pair on it and takes the F75 pair.
    Bay bay = Section(0, 0.65);
    Snapper* f75 = Hang("MetalChromeCabinetF75", bay);
    Snapper* wrong = Make(Class("CabinetDoubleDoorC1"), 0, 0, 0, 4);
    Snapper* right = Make(Class("CabinetDoubleDoor2C1"), 0, 0, 0, 4);
    // Static, so that the lambda can count without a capture; only a lambda without captures
    // converts to the plain function pointer the slot needs. It is set back to 0 for when the test
    // runs more than once in a process.
    static int refused = 0;
    refused = 0;
    auto count = [](Snapper*, PointValue) { ++refused; };
    void (*counting)(Snapper*, PointValue) = count;
    // The order matters: the wrong pair raises the count to 1 and the right pair must leave it
    // there, so the same expectation serves both passes.
    for (Snapper* f : {wrong, right}) {
        // The slot belongs to the class and not to this one object, so the replacement would reach
        // every front of the class. It is put back straight after the call, before any check.
        SnapperMethod& slot = ClassSlots(ObjClass(f))[kStdDontSnap];
        const SnapperMethod kept = slot;
        slot = reinterpret_cast<SnapperMethod>(counting);
        DoSnap(f, f75, TransformAttach(f75, &DravikZname::CabinetFront));
        slot = kept;
        EXPECT_EQ(refused, 1) << ObjClass(f)->name;
    }
}

TEST_F(Q5ChromeTest, TheHingeFollowsTheDragAngleAndExactlyZeroOrPiGivesOne)
{
    // Only angles strictly between 0 and pi give 0. The values 1e-9 to either side of the limits
    // pin down that both 0 and pi themselves belong to the other side.
    const struct {
        double a;
        int32_t hinge;
    } cases[] = {{0, 1},   {1e-9, 0},       {kPi / 2, 0},     {kPi - 1e-9, 0},
                 {kPi, 1}, {kPi + 1e-9, 1}, {3 * kPi / 2, 1}, {2 * kPi - 1e-9, 1}};
    for (const auto& c : cases) EXPECT_EQ(DravikQ5HingeByAngle(c.a), c.hinge) << c.a;
    // Through the drag: the pointer above the matched point (angle pi/2 in the view) hinges the
    // door right; below it, left again, the cabinet turned or not.
    Bay bay = Section(0, 0.46);
    Snapper* cab = Hang("MetalChromeCabinetA113", bay);
    Snapper* door = Make(Class("CabinetDoorC1"), 0, 0, 0, 4);
    ReshapeObj(door);
    ASSERT_EQ(GetPropOrNil(door, &zp::IsLeft), 1);
    const PointValue at = TransformAttach(cab, &DravikZname::CabinetFront);
    DoSnap(door, cab, MakePoint(at.x, at.y + 0.2));
    EXPECT_EQ(GetPropOrNil(door, &zp::IsLeft), 0);
    DoSnap(door, cab, MakePoint(at.x + 0.3, at.y));  // exactly 0
    EXPECT_EQ(GetPropOrNil(door, &zp::IsLeft), 1);
    // The match angle counts against it: pi/2 less pi is below 0, taken round to 3 pi/2.
    DoSnap(door, cab, MakePoint(at.x, at.y + 0.2), kPi);
    EXPECT_EQ(GetPropOrNil(door, &zp::IsLeft), 1);
    // Straight below is 3 pi/2; less the match angle pi that leaves pi/2, inside the open half
    // turn, so the hinge changes from left to right.
    DoSnap(door, cab, MakePoint(at.x, at.y - 0.2), kPi);
    EXPECT_EQ(GetPropOrNil(door, &zp::IsLeft), 0);
}

TEST_F(Q5ChromeTest, AFittedFrontHandsOverItsFinishAndIsDrawnByTheCabinetUntilItGoes)
{
    Bay bay = Section(0, 0.46);
    Snapper* cab = Hang("MetalChromeCabinetA113", bay);
    // Taken from the toolbox it keeps its chrome colours.
    EXPECT_EQ(ColourOf(cab, &DravikProp::FrameColor), "Chrome");
    EXPECT_EQ(DravikQ5HasCabinetFront(cab), 0);
    const uint32_t chrome = 0xC4C6CC;
    // Kept as the measure for the rest of the test: the count must fall by more than 300 once the
    // door covers the face, and return to exactly this number when the door is gone.
    const int bare = CountColour(cab, chrome);
    EXPECT_GT(bare, 500);

    Snapper* door = Make(Class("CabinetDoorC5"), 0, 0, 0, 4);
    ReshapeObj(door);
    EXPECT_EQ(GetPropOrNil(door, &StdCommonProp::DoorType), 2);
    EXPECT_EQ(ColourOf(door, &DravikProp::DravikColor), "MilkGlass");
    PutProp(door, &zp::IsLeft, 0);
    EXPECT_GT(CountColour(door), 0);
    Fit(door, cab);
    EXPECT_EQ(DravikQ5HasCabinetFront(cab), 1);
    EXPECT_EQ(GetPropOrNil(cab, &zp::IsLeft), 0);
    EXPECT_EQ(GetPropOrNil(cab, &StdCommonProp::DoorType), 2);
    EXPECT_EQ(ColourOf(cab, &DravikProp::DravikColor), "MilkGlass");
    // The handed colour is the cabinet's own copy.
    EXPECT_NE(GetPropOrNil(cab, &DravikProp::DravikColor),
              GetPropOrNil(door, &DravikProp::DravikColor));
    // The cabinet now draws a door over its front face; the front itself draws nothing.
    EXPECT_LT(CountColour(cab, chrome), bare - 300);
    // The front's own graph is rebuilt now that it is connected; it must come out empty, or the
    // door would be drawn twice.
    ReshapeObj(door);
    EXPECT_EQ(CountColour(door), 0);
    // The same slot is called twice in this test. While the cabinet holds the front it must leave
    // the front alive; after the disconnection it must dispose of it.
    SlotOf<void (*)(Snapper*)>(door, kStdUpdateStateChange)(door);
    EXPECT_FALSE(IsInDeadpool(door));

    // The cabinet gone, the front goes; the cabinet left behind draws no front.
    DisconnectPair(door, cab);
    EXPECT_EQ(DravikQ5HasCabinetFront(cab), 0);
    // The cabinet's graph still contains the door until it is rebuilt.
    ReshapeObj(cab);
    EXPECT_EQ(CountColour(cab, chrome), bare);
    SlotOf<void (*)(Snapper*)>(door, kStdUpdateStateChange)(door);
    EXPECT_TRUE(IsInDeadpool(door) || !IsFullyAlive(door));
}

TEST_F(Q5ChromeTest, ADoorTypeOutsideTheListsDrawsNoDoorButAPairOfTypeSixIsSolid)
{
    Snapper* one = Make(Class("CabinetDoorC1"), 0, 0, 0, 4);
    Snapper* pair = Make(Class("CabinetDoubleDoorC1"), 0, 0, 0, 4);
    // Both fronts must first draw something, so that the single door's later count of 0 can be put
    // down to the door type alone.
    for (Snapper* f : {one, pair}) {
        ReshapeObj(f);
        EXPECT_GT(CountColour(f), 0);
        PutProp(f, &StdCommonProp::DoorType, 6);
        ReshapeObj(f);
    }
    EXPECT_EQ(CountColour(one), 0);
    EXPECT_GT(CountColour(pair), 0);
}

TEST_F(Q5ChromeTest, EveryCabinetAndFrontListsTheRowOfItsOwnClassName)
{
    std::vector<std::pair<std::string, std::string>> names;
    int32_t n = 0;
    const char* const* cabinets = DravikQ5ChromeCabinetNames(&n);
    for (int32_t i = 0; i < n; ++i)
        names.push_back({cabinets[i], std::string("Q5 ") + cabinets[i]});
    const char* const* fronts = DravikQ5ChromeFrontNames(&n);
    for (int32_t i = 0; i < n; ++i) names.push_back({fronts[i], std::string("Q5 ") + fronts[i]});
    // The tambour cabinets add their front's finish.
    for (const char* tambour : {"MetalWhiteCabinetG38", "MetalWhiteCabinetH38"})
        names.push_back({tambour, std::string("Q5 ") + tambour + "BirchVaneerVertical"});
    std::string rows;
    // The article number carries the index: row 0 is 900.000.00 and the last of the 40 is
    // 939.000.00. A class that looks up another's key therefore shows whose row it got.
    for (size_t i = 0; i < names.size(); ++i)
        rows += "  (\"" + names[i].second + "\" \"" + std::to_string(900 + i) +
                ".000.00\" \"x\" \"" + std::to_string(1000 + i) + "\" 1 \"\" \"Q5\")\n";
    // Tables already loaded are dropped first, so the lookups can only find the rows written here.
    FreeAllDbs();
    const std::string db = (dir() / "keys.db").string();
    // The stream is a temporary, closed and flushed at the end of this statement, so the file is
    // complete when it is opened below.
    std::ofstream(db, std::ios::binary)
        << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE "
        << names.size() << ")\n (TUPLES\n"
        << rows << "))\n";
    OpenDataBase(db.c_str());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].first);
        Snapper* obj = Make(Class(names[i].first.c_str()), 0, 0, 0, 4);
        ASSERT_NE(obj, nullptr);
        const auto lines = Lines({obj}, nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, std::to_string(900 + i) + ".000.00");
    }
}

TEST_F(Q5ChromeTest, TheTambourFrontHasItsSlatsByPitchAndAWhiteCarcass)
{
    const struct {
        double h;
        int32_t coarse, n;
    } cases[] = {{0.39, 1, 5}, {0.39, 0, 19}, {0.019, 0, 0},
                 {0.5, 0, 25}, {0.07, 1, 1},  {1e9, 0, 0}};
    for (const auto& c : cases) {
        // The expected counts round down: they fit a height divided by 0.07 for coarse slats and
        // 0.02 for fine ones, as 0.39 gives 5 and 19. A front lower than one slat and an absurdly
        // high one both give 0.
        EXPECT_EQ(DravikQ5TambourSlatCount(c.h, c.coarse), c.n) << c.h << " " << c.coarse;
        // Together the slats are n millimetres lower than the front, 0.04 narrower than it.
        Graph* g = DravikQ5NewTambourSlats(0.439, 0.383, c.h, 0x112233, c.coarse);
        if (c.n > 0 && c.h < 10) {
            // For 0.39 with 19 slats the box must be 0.371 high, with 5 slats 0.385, and 0.399
            // wide in both cases.
            const RectValue box = GetGraphBounds(g);
            EXPECT_NEAR(box.height, c.h - c.n * 0.001, 1e-5) << c.h;
            EXPECT_NEAR(box.width, 0.439 - 0.04, 1e-5) << c.h;
            EXPECT_NEAR(box.x, 0.02 + k * 0.383, 1e-6);
            EXPECT_NEAR(box.y, 0.02 + k * 0.383, 1e-6);
        }
        // Freed outside the condition, so the graphs of the cases without slats are released too.
        DeleteGraph(g);
    }
    // Placed, the G cabinet takes the white metal colours and its fine slats; H is wider.
    Bay bay = Section(0, 0.46);
    Snapper* g38 = Hang("MetalWhiteCabinetG38", bay);
    ASSERT_NE(g38, nullptr);
    EXPECT_EQ(ColourOf(g38, &DravikProp::FrameColor), "MetalWhite");
    EXPECT_EQ(ColourOf(g38, &DravikProp::DravikColor), "BirchVaneerVertical");
    EXPECT_NEAR(GetRealPropOrZero(g38, &zcs::height), 0.39, 1e-12);
    EXPECT_NEAR(GetRealPropOrZero(Make(Class("MetalWhiteCabinetH38"), 0, 0, 0, 4), &zcs::width),
                0.629, 1e-12);
    EXPECT_GT(CountColour(g38, 0xEEEEE8), 200);
}

TEST_F(Q5ChromeTest, TheCabinetsSitAsTheirWhiteParentsAndSnapTheirFrontsMidFront)
{
    // The parents form a chain, I38 from D57 from E57, so a size or shelf count that a class fails
    // to set for itself would show up here as its parent's.
    const struct {
        const char* name;
        const char* parent;
        double w, h;
        int32_t shelves;
    } cases[] = {
        {"MetalChromeCabinetA113", "MetalWhiteCabinetA113", 0.439, 1.122, 3},
        {"MetalChromeCabinetE57", "MetalWhiteCabinetE57", 0.629, 0.573, 1},
        {"MetalChromeCabinetF75", "MetalChromeCabinetE57", 0.629, 0.756, 2},
        {"MetalChromeCabinetD57", "MetalChromeCabinetE57", 0.439, 0.573, 0},
        {"MetalChromeCabinetI38", "MetalChromeCabinetD57", 0.829, 0.39, 0},
        {"MetalChromeCabinetJ38", "MetalChromeCabinetE57", 0.829, 0.39, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapperClass* klass = Class(c.name);
        EXPECT_EQ(ParentName(c.name), c.parent);
        Snapper* cab = Make(klass, 0, 0, 0, 4);
        ReshapeObj(cab);
        EXPECT_NEAR(GetRealPropOrZero(cab, &zcs::width), c.w, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(cab, &zcs::height), c.h, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(cab, &zcs::DownThick), c.h, 1e-12);
        EXPECT_EQ(GetPropOrNil(cab, &DravikProp::NoOfShelves), c.shelves);
        // The front point in the middle of the front face: (w/2, d, h/2) projected.
        const PointValue at = GetAttachPointPos(FindAttach(cab, &DravikZname::CabinetFront));
        // For A113 this is the point (0.2195, 0.383, 0.561) before projection.
        const Point3Value want = P(c.w / 2, 0.383, c.h / 2);
        EXPECT_NEAR(at.x, want.x, 1e-9);
        EXPECT_NEAR(at.y, want.y, 1e-9);
        EXPECT_EQ(GetAttachSnapType(FindAttach(cab, &DravikZname::CabinetFront)),
                  &DravikSnap::Q5CabinetFront);
    }
    // A cabinet without a front and with one makes no report about its attaches.
    EXPECT_TRUE(Reports().empty());
}
