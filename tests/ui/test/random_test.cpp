// The random test's cycles: a seed repeats the run, each operation comes up as often as its draw
// says, the log holds what the detailed-log flag allows, a stop ends the run at the next check,
// and an error report from an operation is logged while the run goes on; a cycle limit replays a
// run from its seed up to that cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/ui/test/random.h"
#include "tests/support/report_capture.h"

// Runs RandomTestCycles against a table of operations that record their names instead of doing the
// work, then checks the recorded sequence. Recorder builds the table, and its entries go through
// Note, which appends to gCalls and can stop the run or raise one error report on a chosen name.
// CycleEnd sits in the zoomExtents entry and bounds the run by counting gCyclesLeft down. The
// recording globals and the state behind GetRandomTestState are shared, so SetUp resets them, and
// Run sets seed, cycle count, stop flag and start cycle before each run.
ZR_SOURCE_NAME("tests/custom/test/random_test");

namespace {

std::vector<std::string> gCalls;
std::vector<std::string> gLog;
int32_t gCyclesLeft = 0;
std::string gStopAt;   // the operation that stops the run
std::string gErrorAt;  // the operation that raises an error report
int32_t gErrorsRaised = 0;

// Records the name before acting on it, so the operation that stops the run is itself in gCalls.
// The counter rises on each match of gErrorAt but only the first match reports: with 40 matches
// there is one report and gErrorsRaised is 40.
void Note(const std::string& name)
{
    gCalls.push_back(name);
    if (name == gStopAt) StopAutoTest();
    if (name == gErrorAt && gErrorsRaised++ == 0)
        ZR_ERROR("ERROR", "operation %s failed", name.c_str());
}

int Print(const char* format, ...)
{
    char line[300];
    va_list args;
    va_start(args, format);
    // A line longer than 299 characters is cut in the log, while the returned length is that of
    // the whole line.
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    gLog.push_back(line);
    return n;
}

// The name is a template argument, so each operation gets a plain function of its own without
// captured data. OpInt appends its argument: OpInt<kCopy>(1) records "copy1", which lets a test
// count the variants apart.
template <const char* kName> void Op() { Note(kName); }
template <const char* kName> void OpInt(int32_t n) { Note(std::string(kName) + std::to_string(n)); }

// Named arrays are needed here because a string literal cannot be a template argument.
constexpr char kPrune[] = "prune", kSettings[] = "settings", kSuper[] = "superDraw",
               kTree[] = "tree", kInsert[] = "insertAll", kDelete[] = "delete",
               kDrag[] = "dragAndSnap", kSnaps[] = "dragSnaps", kInsertSnap[] = "insertAndSnap",
               kDiscon[] = "disconnect", kDouble[] = "doubleClick", kPopups[] = "popups",
               kCopy[] = "copy", kSave[] = "save", kLoad[] = "load", kNew[] = "new",
               kAuto[] = "loadAuto", kRender[] = "render", kReload[] = "reload",
               kPanel[] = "controlPanel", kMove[] = "move", kAngle[] = "angle",
               kRecalc[] = "recalc", kPkg[] = "pkg", kObjMove[] = "objMovePopup",
               kAnglePopup[] = "anglePopup", kPrefs[] = "prefs", kDcPopup[] = "dcPopup",
               kRoom[] = "room", kUndo[] = "undo", kRedo[] = "redo", kShow[] = "show";

// The end of every cycle: counts the cycles down and stops the run at the last.
void CycleEnd()
{
    // Noted before the stop, so a run of 300 cycles that nothing else cuts short records exactly
    // 300 "end" entries.
    Note("end");
    if (--gCyclesLeft <= 0) StopAutoTest();
}

RandomTestOps Recorder()
{
    // The braces initialize the members that are not assigned below, closeRenderWindows among
    // them.
    RandomTestOps o {};
    o.print = Print;
    o.windowHeight = [] { return 1e9; };
    o.zoomExtents = CycleEnd;
    // The toolbox name goes into the record, so runs that pick different toolboxes differ in
    // gCalls as well.
    o.showToolbox = [](const char* pkg) { Note(std::string(kShow) + pkg); };
    o.prune = OpInt<kPrune>;
    o.hasToolboxSettings = [](const char*) { return int32_t {1}; };
    o.randomToolboxSettings = [](const char*) { Note(kSettings); };
    o.superDraw = Op<kSuper>;
    o.selectTreeItems = [](const char*) { Note(kTree); };
    o.insertToolboxObjects = [](const char*, PointValue*, double*) { Note(kInsert); };
    o.deleteRandom = Op<kDelete>;
    o.dragAndSnap = Op<kDrag>;
    o.dragShownSnaps = OpInt<kSnaps>;
    o.insertAndSnap = Op<kInsertSnap>;
    o.disconnect = Op<kDiscon>;
    o.doubleClickSnapper = Op<kDouble>;
    o.exercisePopups = Op<kPopups>;
    o.copyPaste = OpInt<kCopy>;
    o.saveTest = Op<kSave>;
    o.loadTest = Op<kLoad>;
    o.newDrawing = Op<kNew>;
    o.loadAutoTest = Op<kAuto>;
    o.render = OpInt<kRender>;
    o.reload = Op<kReload>;
    o.controlPanel = Op<kPanel>;
    o.moveStep = Op<kMove>;
    o.angle = Op<kAngle>;
    o.recalc = Op<kRecalc>;
    o.packageTest = OpInt<kPkg>;
    o.objMovePopup = Op<kObjMove>;
    o.anglePopup = Op<kAnglePopup>;
    o.packagePrefs = Op<kPrefs>;
    o.doubleClickPopup = OpInt<kDcPopup>;
    o.roomTest = Op<kRoom>;
    o.hasUndo = [] { return int32_t {1}; };
    o.hasRedo = [] { return int32_t {1}; };
    o.undo = Op<kUndo>;
    o.redo = Op<kRedo>;
    return o;
}

// Keeps each test's changes to the shared random test state from reaching the next one: SetUp
// copies the state away and TearDown puts it back.
class RandomCycles : public ReportCapture {
protected:
    RandomCycles() : ReportCapture("randtest") { }

    void SetUp() override
    {
        ReportCapture::SetUp();
        gCalls.clear();
        gLog.clear();
        gStopAt.clear();
        gErrorAt.clear();
        gErrorsRaised = 0;
        saved_ = GetRandomTestState();
        RandomTestState& s = GetRandomTestState();
        s = RandomTestState {};
        // Operations behind these options are left out while they are off, so they are on by
        // default and the tests can count them.
        s.option3D = s.optionReload = s.optionControlPanel = 1;
        s.optionScreenUpdate = 1;
    }
    void TearDown() override
    {
        GetRandomTestState() = saved_;
        ReportCapture::TearDown();
    }

    // The calls of so many cycles from the seed.
    std::vector<std::string> Run(unsigned seed, int32_t cycles,
                                 const RandomTestOps& ops = Recorder(),
                                 std::vector<std::string> toolboxes = {"A", "B", "C"})
    {
        // Clears the calls but not gLog; a test that reads the log of a second run has to clear it
        // itself.
        gCalls.clear();
        std::srand(seed);
        gCyclesLeft = cycles;
        // The run before usually ended through StopAutoTest, so a stop flag left set would end
        // this one early.
        GetRandomTestState().stop = 0;
        GetRandomTestState().cycle = 1;
        RandomTestCycles(ops, toolboxes);
        return gCalls;
    }

    static size_t Count(const std::vector<std::string>& calls, const std::string& name)
    {
        size_t n = 0;
        for (const std::string& c : calls) n += c == name;
        return n;
    }

    RandomTestState saved_ {};
};

TEST_F(RandomCycles, TheSameSeedRepeatsTheRunAndAnotherSeedDoesNot)
{
    std::vector<std::string> first = Run(1234, 300);
    std::vector<std::string> again = Run(1234, 300);
    std::vector<std::string> other = Run(4321, 300);
    ASSERT_EQ(Count(first, "end"), 300u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(RandomCycles, ACycleLimitReplaysTheRunFromItsSeedUpToThatCycle)
{
    std::vector<std::string> first = Run(99, 300);
    SetRandomTestCycleLimit(120);
    std::vector<std::string> replay = Run(99, 300);
    // Reset before the assertions, since a failing ASSERT leaves the test at once and would skip
    // it.
    SetRandomTestCycleLimit(0);
    ASSERT_EQ(Count(replay, "end"), 120u);
    // Also guards the next line, where std::equal reads as many elements of first as replay has.
    ASSERT_LE(replay.size(), first.size());
    EXPECT_TRUE(std::equal(replay.begin(), replay.end(), first.begin()));
    EXPECT_EQ(replay.back(), "end");
}

TEST_F(RandomCycles, EachOperationComesUpAsOftenAsItsDrawSays)
{
    const int32_t n = 20000;
    // With a single toolbox in the list, the choice of toolbox cannot vary between cycles and
    // shift the counts.
    std::vector<std::string> calls = Run(77, n, Recorder(), {"StdCommonSuperDraw"});
    ASSERT_EQ(Count(calls, "end"), static_cast<size_t>(n));
    // Chance of "RandomInt(lo, hi) <= t": the draws whose scaled value falls at or below t.
    auto at = [](int32_t t, int32_t hi) {
        // Counts the raw values from 0 to 32767 that pass. For t = 15 and hi = 1000 the bound is
        // 491.52, so the 492 values 0 to 491 pass and the chance is 492 / 32768, slightly above
        // 0.015.
        return std::ceil(static_cast<double>(t) * 32768.0 / hi) / 32768.0;
    };
    struct Case {
        std::string name;
        double chance;
        double perHit;  // calls per chosen draw
    } cases[] = {
        {"prune", at(15, 1000), 1},      {kSuper, at(499, 1000), 1},
        {kTree, at(499, 1000), 1},       {kInsert, at(50, 1000), 1},
        {kDelete, at(60, 1000), 1},      {kDrag, at(100, 1000), 1},
        {kInsertSnap, at(400, 1000), 1}, {kDiscon, at(80, 1000), 1},
        {kDouble, at(250, 1000), 1},     {"copy0", at(20, 1000), 1},
        {"copy1", at(20, 1000), 1},      {kSave, at(3, 1000), 1},
        {kLoad, at(6, 1000), 1},         {kNew, at(6, 10000), 1},
        {kAuto, at(60, 10000), 1},       {kReload, at(6, 1000), 1},
        {kPanel, at(6, 1000), 1},        {kMove, at(10, 1000), 1},
        {kAngle, at(10, 1000), 1},       {kRecalc, at(100, 1000), 1},
        {"pkg39", at(20, 1000), 1},      {"pkg40", at(6, 1000), 1},
        {"pkg47", at(200, 1000), 1},     {kObjMove, at(6, 1000), 1},
        {kAnglePopup, at(6, 1000), 1},   {kPrefs, at(20, 1000), 1},
        {"dcPopup1", at(140, 1000), 1},  {"dcPopup0", at(540, 1000), 1},
        {kRoom, at(90, 1000), 3},        {kPopups, at(250, 1000) * at(500, 1000) + at(30, 1000), 1},
        {kSettings, at(300, 1000), 1},
    };
    for (const Case& c : cases) {
        size_t prefixCount = 0;
        // The prune calls carry a number in their name, so they are matched by prefix; the other
        // names must match whole.
        for (const std::string& call : calls)
            if (call == c.name || (c.name == "prune" && call.rfind("prune", 0) == 0)) ++prefixCount;
        const double expected = n * c.chance * c.perHit;
        // Five standard deviations of the binomial count, scaled by the calls per hit, plus one.
        // For prune that is about 300 expected, give or take 87. The seed is fixed, so the result
        // does not change from run to run.
        const double spread = 5 * c.perHit * std::sqrt(n * c.chance * (1 - c.chance)) + 1;
        EXPECT_NEAR(static_cast<double>(prefixCount), expected, spread) << c.name;
    }
    // The snaps' drag is drawn at 10% and then drags RandomInt(1, 4) - 1 objects.
    size_t snaps = 0;
    for (int k = 0; k <= 3; ++k) snaps += Count(calls, "dragSnaps" + std::to_string(k));
    EXPECT_NEAR(static_cast<double>(snaps), n * at(100, 1000), 5 * std::sqrt(n * 0.1 * 0.9) + 1);
    // A draw of 1 still calls the operation, with zero objects.
    EXPECT_GT(Count(calls, "dragSnaps0"), 0u);
}

TEST_F(RandomCycles, OptionsThatAreOffKeepTheirOperationsOut)
{
    RandomTestState& s = GetRandomTestState();
    s.option3D = s.optionReload = s.optionControlPanel = 0;
    std::vector<std::string> calls = Run(5, 3000);
    for (const char* name : {"render0", "render1", "render2", "render4", kReload, kPanel})
        EXPECT_EQ(Count(calls, name), 0u) << name;
    // Shows that the cycles did run, so the zero counts above mean something.
    EXPECT_GT(Count(calls, kRecalc), 0u);
}

TEST_F(RandomCycles, APendingRenderLeavesTheLoopAndTheCycleIsRunAgain)
{
    RandomTestOps ops = Recorder();
    ops.render = [](int32_t) {
        Note("render");
        GetRandomTestState().renderPending = 1;
    };
    std::vector<std::string> calls = Run(9, 1000, ops);
    ASSERT_EQ(Count(calls, "render"), 1u);
    EXPECT_EQ(calls.back(), "render");
    const int32_t cycle = GetRandomTestState().cycle;
    // The cycle number is not advanced when a render is pending. If the render comes in cycle 8,
    // seven ends are recorded and cycle stays 8.
    EXPECT_EQ(static_cast<int32_t>(Count(calls, "end")) + 1, cycle);
    GetRandomTestState().renderPending = 0;
}

TEST_F(RandomCycles, TheLogHoldsDetailedLinesOnlyWithTheFlag)
{
    Run(11, 40);
    ASSERT_FALSE(gLog.empty());
    // Detailed lines begin with four spaces, so this two-space prefix also rules them out.
    for (const std::string& line : gLog) EXPECT_EQ(line.rfind("  Random test ", 0), 0u) << line;
    EXPECT_EQ(gLog.size(), 8u);  // cycles 5, 10, ... 40

    GetRandomTestState().detailedLog = 1;
    gLog.clear();
    std::vector<std::string> calls = Run(11, 40);
    size_t deletes = 0;
    for (const std::string& line : gLog) deletes += line == "    Random test: delete\n";
    EXPECT_EQ(deletes, Count(calls, kDelete));
    EXPECT_GT(gLog.size(), 8u);
}

TEST_F(RandomCycles, TheProgressLineCountsWholePercentsToTheLastCycle)
{
    // Large enough that CycleEnd does not stop the run before the cycle limit does.
    // RandomTestCycles is called directly because Run would set the cycle back to 1.
    gCyclesLeft = 1000;
    GetRandomTestState().cycle = 99990;
    GetRandomTestState().stop = 0;
    std::srand(3);
    RandomTestCycles(Recorder(), {"A"});
    EXPECT_EQ(GetRandomTestState().cycle, kRandomTestCycleEnd);
    ASSERT_EQ(gLog.size(), 2u);
    // The percentage is cut, not rounded: 99990 of 100000 is 99.99 and prints as 99.
    EXPECT_EQ(gLog[0], "  Random test 99%: iteration 99990 of 100000\n");
    EXPECT_EQ(gLog[1], "  Random test 99%: iteration 99995 of 100000\n");
}

TEST_F(RandomCycles, AStopEndsTheRunAtTheNextCheck)
{
    gStopAt = kDelete;
    std::vector<std::string> calls = Run(21, 5000);
    ASSERT_EQ(Count(calls, kDelete), 1u);
    // The cycle of the stop ends before its last steps, and no other cycle follows.
    EXPECT_NE(calls.back(), "end");
    // The stopped cycle advances the number but records no end. A stop in cycle 7 leaves six ends
    // and cycle at 8.
    EXPECT_EQ(GetRandomTestState().cycle, static_cast<int32_t>(Count(calls, "end")) + 2);
    // A new start clears the flag and runs.
    gStopAt.clear();
    EXPECT_EQ(Count(Run(21, 10), "end"), 10u);
}

TEST_F(RandomCycles, AnErrorReportIsLoggedAndTheRunGoesOn)
{
    gErrorAt = kRecalc;
    std::vector<std::string> calls = Run(33, 400);
    ASSERT_GT(gErrorsRaised, 0);
    EXPECT_TRUE(Reported("operation recalc failed"));
    // The report came from inside a cycle, so a full count of ends shows that no cycle was lost to
    // it.
    EXPECT_EQ(Count(calls, "end"), 400u);
    std::ifstream log(dir() / "log.cfg");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("operation recalc failed"), std::string::npos);
}

TEST_F(RandomCycles, TheSprinkleUndoesAndRedoesOnlyWhenThereIsAStep)
{
    RandomTestOps ops = Recorder();
    std::vector<std::string> calls = Run(45, 3000, ops);
    EXPECT_GT(Count(calls, kUndo) + Count(calls, kRedo), 0u);
    ops.hasUndo = [] { return int32_t {0}; };
    ops.hasRedo = [] { return int32_t {0}; };
    // Same seed and cycle count as before, so only the two answers about available steps differ.
    calls = Run(45, 3000, ops);
    EXPECT_EQ(Count(calls, kUndo) + Count(calls, kRedo), 0u);
}

}  // namespace
