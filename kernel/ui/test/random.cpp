/*
 * Runs the random test's cycles and keeps the state, limits and operations table that the jobs
 * share with them. A job starts the clock, which seeds the generator and sets the deadline, sets
 * the cycle counter and calls RandomTestCycles. Each cycle draws numbers against fixed thresholds
 * and calls the matching table entries, passing over those that are null. The stop flag is polled
 * between groups of steps, so a stop ends a cycle early but does not interrupt an operation. A
 * pending render leaves the loop with the counter unchanged, which lets a later call take up the
 * same cycle.
 */
#include "kernel/ui/test/random.h"

#include <cstdlib>
#include <ctime>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/custom/test");

namespace {

RandomTestState gState {};
// Not owned: only the pointer is kept, so the registered table must outlive its use. Null means
// that no table is registered.
const RandomTestOps* gOps = nullptr;
// A negative value means that the seed is taken from the current time.
int64_t gSeed = -1;
double gTimeLimit = 0;
double gDeadline = 0;  // ms of GetTimeMs; 0: none
int32_t gCycleLimit = 0;

// A run with a time or cycle limit stops itself once it is reached.
bool Stopped()
{
    if (!gState.stop && gDeadline > 0 && GetTimeMs() >= gDeadline) gState.stop = 1;
    if (!gState.stop && gCycleLimit > 0 && gState.cycle > gCycleLimit) gState.stop = 1;
    return gState.stop != 0;
}

// Holds references to the table and the toolbox list, so both must outlive the object.
class Cycle {
public:
    Cycle(const RandomTestOps& ops, const std::vector<std::string>& toolboxes)
        : ops_(ops), toolboxes_(toolboxes)
    {
    }

    // One cycle; false when a pending render ends the loop before the cycle's end.
    bool Run();
    // With an empty list the name in the shared state stays as it was, and no toolbox is shown.
    void PickToolbox()
    {
        if (toolboxes_.empty()) return;
        gState.toolbox = toolboxes_[RandomInt(0, static_cast<int32_t>(toolboxes_.size()) - 1)];
        if (ops_.showToolbox) ops_.showToolbox(gState.toolbox.c_str());
    }

private:
    // Detailed log lines are written only with the detailed-log flag.
    template <class... A> void Detail(const char* format, A... args)
    {
        if (gState.detailedLog) Print(format, args...);
    }
    template <class... A> void Print(const char* format, A... args)
    {
        if (ops_.print)
            ops_.print(format, args...);
        else
            zprintf(format, args...);
    }
    void Update()
    {
        if (ops_.updateStep) ops_.updateStep();
    }
    void Sprinkle() { UndoRedoSprinkle(ops_); }
    // The draw of a row with its operation; an operation without a target only takes its draw.
    template <class F, class... A> bool Row(bool drawn, F op, const char* line, A... args)
    {
        if (!drawn || !op) return false;
        if (line) Detail("%s", line);
        op(args...);
        return true;
    }
    // Points into the shared string, so fetch it again after PickToolbox has assigned a new name.
    const char* Tb() const { return gState.toolbox.c_str(); }

    const RandomTestOps& ops_;
    const std::vector<std::string>& toolboxes_;
};

// A stop returns true like a finished cycle, and the caller's loop condition then ends the run.
// Most draws are out of 1000, so a threshold of 15 means 1.5 percent of the cycles.
bool Cycle::Run()
{
    const int32_t counter = gState.cycle;
    if (counter % 5 == 0)
        Print("  Random test %d%%: iteration %d of %d\n",
              static_cast<int32_t>(static_cast<int64_t>(counter) * 100 / kRandomTestCycleEnd),
              counter, kRandomTestCycleEnd);
    if (ops_.closePopups) ops_.closePopups();
    if (Stopped()) return true;

    if (RandomInt(1, 1000) <= 15) {
        int32_t target = RandomInt(10, 200);
        if (ops_.prune) ops_.prune(target);
    }
    // An insert point below the window's lower edge is drawn anew, for example y 520 in a window
    // 480 high. There is no second try; a point that is again too low is replaced in the next
    // cycle.
    if (ops_.windowHeight && ops_.windowHeight() < gState.insertPoint.y) {
        gState.insertPoint.x = RandomInt(30, 500);
        gState.insertPoint.y = RandomInt(30, 600);
        if (ops_.zoomExtents) ops_.zoomExtents();
    }
    if (RandomInt(1, 1000) <= 90) {
        PickToolbox();
        Detail("    Random test %s\n", Tb());
    }
    // Usually 0 or 1; about 3 cycles in 100 replace it by a value from 2 to 10.
    gState.sizeSteps = RandomInt(0, 1);
    if (RandomInt(1, 1000) <= 30) {
        gState.sizeSteps = RandomInt(2, 10);
        Detail("    Random test: no dims %d\n", gState.sizeSteps);
    }
    if (Stopped()) return true;

    if (RandomInt(1, 1000) <= 300) {
        if (ops_.hasToolboxSettings && ops_.randomToolboxSettings &&
            ops_.hasToolboxSettings(Tb())) {
            Detail("    Random test: change toolbox settings\n");
            ops_.randomToolboxSettings(Tb());
            Update();
        }
        // Runs whenever the draw hit, even if the toolbox has no settings to change.
        Sprinkle();
    }
    // The surface's own draw is made inside, after the popups.
    if (RandomInt(1, 1000) < 500 && gState.toolbox == "StdCommonSuperDraw" && ops_.superDraw)
        ops_.superDraw();
    if (RandomInt(1, 1000) < 500 && ops_.selectTreeItems) ops_.selectTreeItems(Tb());
    if (Stopped()) return true;

    if (RandomInt(1, 1000) <= 50) {
        gState.insertPoint.x = RandomInt(25, 400);
        gState.insertPoint.y = RandomInt(25, 400);
        gState.rowHeight = 5;
        if (ops_.insertToolboxObjects) {
            if (ops_.closePopups) ops_.closePopups();
            ops_.insertToolboxObjects(Tb(), &gState.insertPoint, &gState.rowHeight);
            Update();
        }
        Sprinkle();
    }
    if (Row(RandomInt(1, 1000) <= 60, ops_.deleteRandom, "    Random test: delete\n")) Sprinkle();
    if (Row(RandomInt(1, 1000) <= 100, ops_.dragAndSnap, "    Random test: drag and snap\n"))
        Sprinkle();
    if (RandomInt(1, 1000) <= 100) {
        // Gives 0 to 3, and is drawn before the table entry is tested.
        int32_t n = RandomInt(1, 4) - 1;
        if (ops_.dragShownSnaps) {
            ops_.dragShownSnaps(n);
            Sprinkle();
        }
    }
    if (Stopped()) return true;
    if (Row(RandomInt(1, 1000) <= 400, ops_.insertAndSnap, "    Random test: insert and snap\n"))
        Sprinkle();
    if (Row(RandomInt(1, 1000) <= 80, ops_.disconnect, "    Random test: disconnect\n")) Sprinkle();
    if (RandomInt(1, 1000) <= 250 && ops_.doubleClickSnapper) {
        Detail("    Random test: double click snapper\n");
        ops_.doubleClickSnapper();
        if (RandomInt(1, 1000) <= 500 && ops_.exercisePopups) ops_.exercisePopups();
        Sprinkle();
    }
    if (Row(RandomInt(1, 1000) <= 20, ops_.copyPaste, nullptr, 0)) Sprinkle();
    if (Row(RandomInt(1, 1000) <= 20, ops_.copyPaste, nullptr, 1)) Sprinkle();
    if (Stopped()) return true;
    if (RandomInt(1, 1000) <= 3 && ops_.saveTest) {
        Detail("    Random test: save/paste\n");
        Update();
        ops_.saveTest();
        Sprinkle();
    }
    if (RandomInt(1, 1000) <= 6 && ops_.loadTest) {
        Detail("    Random test: load/paste\n");
        ops_.loadTest();
        Update();
        if (ops_.setScale) ops_.setScale(200);
        Sprinkle();
    }
    if (RandomInt(1, 10000) <= 6 && ops_.newDrawing) {
        Detail("    Random test: new\n");
        ops_.newDrawing();
        if (ops_.setScale) ops_.setScale(200);
    }
    if (RandomInt(1, 10000) <= 60 && ops_.loadAutoTest) ops_.loadAutoTest();
    if (Stopped()) return true;
    if (RandomInt(1, 1000) <= 85 && gState.option3D && ops_.render) {
        Detail("    Random test: render\n");
        Update();
        // Half of the renders use modes 0 to 2. Of the rest, 94 percent use mode 4 and the others
        // any mode from 0 to 6, so modes 3, 5 and 6 come up only through that last draw.
        int32_t mode;
        if (RandomInt(1, 1000) <= 500)
            mode = RandomInt(0, 2);
        else
            mode = RandomInt(1, 1000) > 60 ? 4 : RandomInt(0, 6);
        ops_.render(mode);
        // The render operation reports a render still under way through this flag. The remaining
        // steps of the cycle, including the clean-up at its end, are then left out.
        if (gState.renderPending) return false;
    }
    if (RandomInt(1, 1000) <= 6 && gState.optionReload && ops_.reload) {
        Update();
        Detail("    Random test: reload\n");
        ops_.reload();
        Sprinkle();
    }
    if (RandomInt(1, 1000) <= 6 && gState.optionControlPanel && ops_.controlPanel) {
        Detail("    Random test: control panel\n");
        ops_.controlPanel();
    }
    if (Row(RandomInt(1, 1000) <= 10, ops_.moveStep, "    Random test: move\n")) Sprinkle();
    if (Row(RandomInt(1, 1000) <= 10, ops_.angle, "    Random test: angle\n")) Sprinkle();
    if (Row(RandomInt(1, 1000) <= 100, ops_.recalc, "    Random test: recalc\n")) Sprinkle();
    if (Stopped()) return true;
    if (Row(RandomInt(1, 1000) <= 20, ops_.packageTest, "    Random test: print to screen\n", 39))
        Sprinkle();
    if (Row(RandomInt(1, 1000) <= 6, ops_.packageTest, "    Random test: generate order\n", 40))
        Sprinkle();
    if (Row(RandomInt(1, 1000) <= 200, ops_.packageTest, "    Random test: company popups\n", 47))
        Sprinkle();
    if (Row(RandomInt(1, 1000) <= 6, ops_.objMovePopup, "    Random test: obj move popup\n"))
        Sprinkle();
    if (Row(RandomInt(1, 1000) <= 6, ops_.anglePopup, "    Random test: angle popup\n")) Sprinkle();
    if (Row(RandomInt(1, 1000) <= 30, ops_.exercisePopups, nullptr)) Sprinkle();
    if (Row(RandomInt(1, 1000) <= 20, ops_.packagePrefs, "    Random test: package preferences\n"))
        Sprinkle();
    if (Stopped()) return true;
    // The two double click rows draw separately, so one cycle can run both, either or neither.
    if (Row(RandomInt(1, 1000) <= 140, ops_.doubleClickPopup,
            "    Random test: double click popup\n", 1))
        Sprinkle();
    if (Row(RandomInt(1, 1000) <= 540, ops_.doubleClickPopup,
            "    Random test: double click popup\n", 0))
        Sprinkle();
    if (RandomInt(1, 1000) <= 90 && ops_.roomTest) {
        // The stop flag is tested before each of the three rounds, so a stop need not wait for all
        // of them.
        for (int i = 0; i < 3 && !Stopped(); ++i) ops_.roomTest();
        PickToolbox();
        Detail("    Random test %s\n", Tb());
        Sprinkle();
    }
    if (ops_.closeRenderWindows) ops_.closeRenderWindows();
    if (RandomInt(1, 1000) < 400 && ops_.closePopups) ops_.closePopups();
    if (ops_.zoomExtents) ops_.zoomExtents();
    Sprinkle();
    Update();

    // Preferences are read again at the end of a full cycle, so a change made during the run
    // counts from the next one. Blocking or unblocking is called only where the current state
    // differs, so an unchanged preference causes no repeated calls.
    if (ops_.readScreenUpdatePref) {
        int32_t wanted = ops_.readScreenUpdatePref();
        if (IsScreenUpdateEnabled() && !wanted)
            BlockScreenUpdate();
        else if (!IsScreenUpdateEnabled() && wanted)
            UnblockScreenUpdate();
        gState.optionScreenUpdate = wanted;
    }
    if (ops_.readDetailedLogPref) gState.detailedLog = ops_.readDetailedLogPref();
    return true;
}

}  // namespace

RandomTestState& GetRandomTestState() { return gState; }

void SetRandomTestOps(const RandomTestOps* ops) { gOps = ops; }
const RandomTestOps* GetRandomTestOps() { return gOps; }

// Only sets the flag; an operation under way goes on until it, or the cycle, next checks.
void StopAutoTest() { gState.stop = 1; }
// Tests the time and cycle limits too, so long operations that poll this also end at a deadline.
int32_t IsAutoTestStopped() { return Stopped() ? 1 : 0; }

void SetRandomTestSeed(int64_t seed) { gSeed = seed; }
// Takes effect at the next StartRandomTestClock, which works out the deadline; the cycle limit
// below is read at every check and so counts at once.
void SetRandomTestTimeLimit(double seconds) { gTimeLimit = seconds; }
void SetRandomTestCycleLimit(int32_t cycles) { gCycleLimit = cycles; }

// Needs all four undo and redo entries and does nothing if one is null. About 2 calls in 100 pass
// the draw, and only if there is something to undo or redo.
void UndoRedoSprinkle(const RandomTestOps& ops)
{
    if (!ops.hasUndo || !ops.hasRedo || !ops.undo || !ops.redo) return;
    if (!(RandomInt(1, 1000) <= 21 && (ops.hasUndo() || ops.hasRedo()))) return;
    auto print = [&ops](const char* line) {
        if (!gState.detailedLog) return;
        if (ops.print)
            ops.print("%s", line);
        else
            zprintf("%s", line);
    };
    // Up to three rounds, each with a 15 percent chance of 1 to 12 undos and then, drawn
    // separately, the same for redos. About 72 percent of the rounds therefore do nothing.
    for (int32_t n = RandomInt(0, 3); n > 0; --n) {
        if (RandomInt(1, 100) < 16)
            for (int32_t k = RandomInt(1, 12); k > 0 && ops.hasUndo() && !Stopped(); --k) {
                ops.undo();
                if (ops.updateStep) ops.updateStep();
                print("    Random test: undo\n");
            }
        if (RandomInt(1, 100) < 16)
            for (int32_t k = RandomInt(1, 12); k > 0 && ops.hasRedo() && !Stopped(); --k) {
                ops.redo();
                if (ops.updateStep) ops.updateStep();
                print("    Random test: redo\n");
            }
    }
}

void RandomTestCycles(const RandomTestOps& ops, const std::vector<std::string>& toolboxes)
{
    Cycle cycle(ops, toolboxes);
    // A cycle changes the toolbox only now and then, so without this first pick the early cycles
    // would work with whatever name the state held.
    cycle.PickToolbox();
    // The end is exclusive: started at 1, the loop runs at most kRandomTestCycleEnd - 1 cycles.
    // The counter is not reset here, which is what makes resuming possible.
    while (gState.cycle < kRandomTestCycleEnd && !Stopped()) {
        if (!cycle.Run()) return;  // the render runs; the resumed job repeats this cycle
        ++gState.cycle;
    }
}

void StartRandomTestClock()
{
    if (gSeed >= 0)
        std::srand(static_cast<unsigned>(gSeed));
    else
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Seconds become milliseconds: a limit of 90 sets the deadline 90000 ms from now. A limit of 0
    // or less leaves the run without one.
    gDeadline = gTimeLimit > 0 ? GetTimeMs() + gTimeLimit * 1000.0 : 0;
}
