// The bed cabinet on sections in the hidden drawing: its defaults, article and toolbox
// availability; which sections take it (width, depth, wheels); the bed folded out and in with its
// footprint in the plan, turned by "Backward"; its pictures; and its two-pass snapping, which
// leaves its second pass however the nested drag step ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dravik/q5/cabinets/bedcabinet.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/seq.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/ui/select.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kTol = 1e-9;

// The property's value is itself the integer, so it is cast and not followed as a pointer.
int32_t CInt(const PropertyHolder* h, EnumSym s) { return int32_t(GetPropOrNil(h, s)); }

// Loads the bed class on top of the common cabinet setup, which has to run first, and then empties
// the reports so that a test starts with none from the loading.
class Q5BedTest : public Q5CabinetTest {
protected:
    void SetUp() override
    {
        Q5CabinetTest::SetUp();
        GetClass("DravikQ5", "BedCabinet");
        Reports().clear();
    }
    // The plan picture is kept in a property of the bed and is only borrowed here. It is null
    // while the bed is folded in, which the tests use as the sign of that state.
    static const Graph* Footprint(Snapper* bed)
    {
        return reinterpret_cast<const Graph*>(GetPropOrNil(bed, &DravikProp::Extra2d));
    }
    // Fills the context menu through the bed's own slot and returns the entry names in menu order.
    // The two callbacks are picked by position, the second entry for turning and the third for
    // folding, so a caller should check the names before it runs them.
    static std::vector<std::string> MenuNames(Snapper* bed, ZrMenuEntryCB* backward,
                                              ZrMenuEntryCB* fold)
    {
        pseq* items = NewPSeq(4);
        SlotOf<void (*)(Snapper*, pseq*, PointValue)>(bed, kStdGetContextMenu)(bed, items,
                                                                               MakePoint(0, 0));
        std::vector<std::string> names;
        for (int32_t i = items->first; i <= items->last; ++i) {
            auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
            names.push_back(item->name);
            // The name has just been added, so a size of 2 means that this is the second entry.
            if (names.size() == 2) *backward = item->callback;
            if (names.size() == 3) *fold = item->callback;
            // The item can go now: its name was copied into a string and its callback taken out.
            ZrFreeMenuItem(item);
        }
        DeleteSeq(items);
        return names;
    }
};

TEST_F(Q5BedTest, TheBedCabinetHasItsDefaultsItsArticleAndIsOfferedInBeechAlone)
{
    SnapperClass* klass = Class("BedCabinet");
    ASSERT_NE(klass, nullptr);
    EXPECT_STREQ(static_cast<ClassRecord*>(klass->parent)->name, "CabinetClass");
    EXPECT_NEAR(GetRealPropOrZero(klass, &zcs::width), 1.019, kTol);
    EXPECT_NEAR(GetRealPropOrZero(klass, &zcs::height), 1.072, kTol);
    EXPECT_NEAR(GetRealPropOrZero(klass, &zcs::DownThick), 1.122, kTol);
    EXPECT_EQ(CInt(klass, &StdCommonProp::DoorType), 9);
    EXPECT_EQ(CInt(klass, &DravikProp::DontAllowWheel), 1);
    EXPECT_EQ(CInt(klass, &DravikProp::NoOfShelves), 0);
    // Each call asks a fresh bed, so the answer reflects the wood chosen just before it.
    auto active = [&] {
        Snapper* probe = Make(klass, 0, 0, 0, 0);
        return SlotOf<int32_t (*)(Snapper*, void*)>(probe, kStdToolboxSelectActive)(probe, nullptr);
    };
    for (const char* wood : {"BeechFoil", "Birch", "WalnutVeneer"}) {
        Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", wood, {"Oak"});
        EXPECT_EQ(active(), std::string(wood) == "BeechFoil" ? 1 : 0) << wood;
    }
    // One fixed key, whatever the colour.
    FreeAllDbs();
    const std::string db = (dir() / "bed.db").string();
    // The stream is a temporary that closes at the end of this statement, so the whole table is on
    // disk before the database is opened. The tuple lists its values in the order of the schema,
    // with "Q5 Bed" as the key.
    std::ofstream(db, std::ios::binary)
        << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE 1)\n (TUPLES\n"
           "  (\"Q5 Bed\" \"905.000.00\" \"x\" \"1\" 1 \"\" \"Q5\")))\n";
    OpenDataBase(db.c_str());
    Snapper* bed = Make(klass, 0, 0, 0, 4);
    // A colour other than beech is set on purpose: the article must still be found.
    DravikQ5PutStdColor(bed, &DravikProp::FrameColor, "Birch");
    EXPECT_EQ(Lines({bed}, nullptr),
              (std::vector<std::pair<std::string, double>> {{"905.000.00", 1}}));
}

TEST_F(Q5BedTest, OnlyASectionExactlyWiderByTheGapWithWheelsAndDeepEnoughTakesTheBed)
{
    // The cabinet is 1.019 wide and the gap is 0.021, so a section of 1.04 fits while 1.05 and
    // 1.03 are both refused. The other rows start from the fitting width and change only the
    // wheels or the depth: 0.383 and 0.6 are deep enough, 0.25 is not.
    struct Case {
        double width, depth;
        int32_t wheels;
        int32_t answer;
    } const cases[] = {
        {1.04, 0.383, 1, kBedTakes},   {1.05, 0.383, 1, kBedRefused}, {1.03, 0.383, 1, kBedRefused},
        {1.04, 0.383, 0, kBedRefused}, {1.04, 0.6, 1, kBedTakes},     {1.04, 0.25, 1, kBedRefused},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.depth) + " " +
                     std::to_string(c.wheels));
        Bay bay = Section(x, c.width, c.depth);
        // Steps of 2 keep the sections apart, as the widest is 1.05.
        x += 2;
        PutProp(bay.plan, &DravikProp::WheelType, c.wheels);
        Snapper* bed = Make(Class("BedCabinet"), 0, 0, 0, 4);
        Attach* line = FindAttach(bay.elev, &DravikZname::LeftVert);
        ASSERT_NE(line, nullptr);
        PointValue at {};
        EXPECT_EQ(DravikQ5BedPlace(bed, line, &at), c.answer);
        // The place is checked only for a section that takes the bed.
        if (c.answer != kBedTakes) continue;
        // Not above the start the search began at: the line's foot, 0.2215 and the height up.
        const LineValue l = GetAttachLineGlobal(line);
        // Page y grows downwards, so the bed's top must lie between 1.2935 and 1.072 above the
        // foot of the line, both limits excluded.
        EXPECT_GT(at.y, l.p1.y - 0.2215 - 1.072);
        EXPECT_LT(at.y, l.p1.y - 1.072);
        EXPECT_NEAR(at.x, l.p1.x, 1e-9);
    }
    // Without a line to hang on the answer is a refusal, even with no place to write to.
    EXPECT_EQ(DravikQ5BedPlace(Make(Class("BedCabinet"), 0, 0, 0, 4), nullptr, nullptr),
              kBedRefused);
}

TEST_F(Q5BedTest, TheBedFoldsOutWithItsFootprintWhichBackwardTurns)
{
    Bay bay = Section(0, 1.04);
    PutProp(bay.plan, &DravikProp::WheelType, 1);
    Snapper* bed = Hang("BedCabinet", bay);
    ASSERT_NE(bed, nullptr);
    // The connected slot is called by hand, and it must not fold the bed out: there is still no
    // footprint after it.
    SlotOf<void (*)(Snapper*, Snapper*)>(bed, kStdConnected)(bed, bay.elev);
    EXPECT_EQ(Footprint(bed), nullptr);
    // Taken while the bed is folded in, to compare with the height of the open picture below.
    const RectValue closed = GetGraphBounds(GetObjGraph(bed));
    // A double click folds it out: the bed reaches 2.1 before the carcass in the elevation and
    // lies in the plan, 0.024 narrower than the cabinet.
    SlotOf<void (*)(Snapper*, PointValue)>(bed, kStdClick2)(bed, MakePoint(0, 0));
    EXPECT_EQ(CInt(bed, &DravikProp::IsOpenL), 1);
    ASSERT_NE(Footprint(bed), nullptr);
    RectValue r = GetGraphBounds(Footprint(bed));
    EXPECT_NEAR(r.width, 1.019 - 0.024, 1e-6);
    // The rectangle's height may have either sign, so the lower edge is the smaller of both ends
    // and the length is taken as an absolute value, here 2.1 - 0.024 = 2.076.
    EXPECT_NEAR(std::min(r.y, r.y + r.height), 0, 1e-6);
    EXPECT_NEAR(std::fabs(r.height), 2.1 - 0.024, 1e-6);
    EXPECT_GT(GetGraphBounds(GetObjGraph(bed)).height, closed.height + 0.5);
    // "Backward" from the menu starts it at D - 2.1; the menu's fold puts it away.
    SetSelectObj(bed, nullptr);
    ZrMenuEntryCB backward = nullptr, fold = nullptr;
    EXPECT_EQ(MenuNames(bed, &backward, &fold),
              (std::vector<std::string> {"_separator", "BackwardMenuItem", "CloseDoorMenuItem"}));
    ASSERT_NE(backward, nullptr);
    backward();
    EXPECT_EQ(CInt(bed, &DravikProp::Backward), 1);
    r = GetGraphBounds(Footprint(bed));
    // Turned round, the footprint starts at 0.383 - 2.1 = -1.717 instead of 0.
    EXPECT_NEAR(std::min(r.y, r.y + r.height), 0.383 - 2.1, 1e-6);
    fold();
    EXPECT_EQ(CInt(bed, &DravikProp::IsOpenL), 0);
    EXPECT_EQ(Footprint(bed), nullptr);
    // Once the bed is folded in, the third entry offers to open it again.
    EXPECT_EQ(MenuNames(bed, &backward, &fold)[2], "OpenDoorMenuItem");
    // The selection is dropped so that it does not outlast the test.
    ClearSelectObj(GetCurWindow());
    // The door picture of door type 9 is the carcass alone, as that of the class's 8.
    const RectValue d9 = GetGraphBounds(DravikQ5NewBedCabinetDoorGraph(nullptr, 1, 0.383, 1, 9)),
                    d8 = GetGraphBounds(DravikQ5NewBedCabinetDoorGraph(nullptr, 1, 0.383, 1, 8));
    EXPECT_NEAR(d9.width, d8.width, 1e-9);
    EXPECT_NEAR(d9.height, d8.height, 1e-9);
}

TEST_F(Q5BedTest, TheOpenVFrontsAndTheBedOutAreDrawnAsTheirPicture)
{
    // At 150 pixels to the unit the canvas shows about 5.07 by 2.13 units, enough for the three
    // cabinets side by side.
    constexpr int kW = 760, kH = 320;
    constexpr double kScale = 150;
    Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", "BeechFoil", {"Birch"});
    MemCanvas canvas(kW, kH);
    canvas.Fill(kWhite);
    struct Shown {
        const char* name;
        double x;
        int32_t openL, openR;
    } const shown[] = {
        {"VCabinet", 0.05, 1, 0}, {"VCabinetGlass", 1.2, 1, 1}, {"BedCabinet", 2.7, 1, 0}};
    for (const Shown& c : shown) {
        Snapper* obj = Make(Class(c.name), 0, 0, 0, 4);
        ASSERT_NE(obj, nullptr);
        SlotOf<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)(obj);
        PutProp(obj, &DravikProp::IsOpenL, c.openL);
        PutProp(obj, &DravikProp::IsOpenR, c.openR);
        // The open flags are set first, since the picture drawn below is the one this reshape
        // builds from them.
        ReshapeObj(obj);
        DrawGraph(canvas.px, GetObjGraph(obj), MakePoint(0, 0), MakePoint(c.x, 0.05), 0, kScale, 2,
                  -1);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    // Only the three colour bytes are kept, and the search for the rightmost pixel below masks the
    // top byte in the same way.
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/openfronts25d.bmp"));
    // The bed lies 2.1 before its carcass: in the oblique view it reaches well right of it.
    int rightmost = 0;
    // Finds the last column with a pixel that is not white, the colour the canvas was filled with.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((shot[size_t(y) * kW + x] & 0xFFFFFF) != 0xFFFFFF)
                rightmost = std::max(rightmost, x);
    // The carcass front ends at 2.7 + 1.019 = 3.719, pixel 557. The drawing must go beyond pixel
    // 632, half a unit further, which shows the bed folded out.
    EXPECT_GT(rightmost, int((2.7 + 1.019 + 0.5) * kScale));
}

// The nested drag step the first pass runs: it notes the pass it sees and, when asked, unwinds.
int gNested = 0, gSecondSeen = 0;
bool gUnwind = false;
// Stands in for the bed's animate slot. It counts the call and adds 1 when the second pass is on,
// and it does so before throwing, so an unwound step is counted as well.
void NestedStep(Snapper*, PointValue)
{
    ++gNested;
    gSecondSeen += DravikQ5BedSecondPass();
    if (gUnwind) throw std::runtime_error("unwound");
}

TEST_F(Q5BedTest, TheSecondPassEndsWithTheNestedStepAlsoWhenItUnwinds)
{
    Bay bay = Section(0, 1.04);
    Snapper* bed = Make(Class("BedCabinet"), 0, 0, 0, 4);
    SnapperMethod* slots = ClassSlots(ObjClass(bed));
    const SnapperMethod own = slots[kStdAnimate];
    slots[kStdAnimate] = reinterpret_cast<SnapperMethod>(&NestedStep);
    // The placement pairs the section's left line with the bed's left snap, as a drag towards that
    // section would.
    SnapAngle placement {};
    placement.attach = FindAttach(bay.elev, &DravikZname::LeftVert);
    placement.snap = FindSnap(bed, &zn::left);
    auto snap = [&] { return DravikQ5BedDoSnap(bed, MakePoint(0.3, 5.2), &placement); };
    gNested = gSecondSeen = 0;
    // The first run throws out of the nested step, while the second pass is on.
    gUnwind = true;
    EXPECT_THROW(snap(), std::runtime_error);
    EXPECT_EQ(DravikQ5BedSecondPass(), 0) << "the unwound step left the second pass on";
    // So the next drag step starts with its first pass again, nesting once more.
    gUnwind = false;
    EXPECT_EQ(snap(), 0);
    // Each of the two snaps nests once, and both nested calls see the second pass. Had the flag
    // stayed on after the throw, the next snap would not have begun with its first pass and the
    // count would stop at 1.
    EXPECT_EQ(gNested, 2);
    EXPECT_EQ(gSecondSeen, 2);
    EXPECT_EQ(DravikQ5BedSecondPass(), 0);
    // Puts the class's own step back for whatever uses the class next.
    slots[kStdAnimate] = own;
}

}  // namespace
