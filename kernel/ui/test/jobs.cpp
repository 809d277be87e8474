// The random test's idle jobs: their start and end (flags, cursor, scale, test files), the toolbox
// list and the insertion of every toolbox entry.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/test/actions.h"
#include "kernel/ui/test/random.h"

ZR_SOURCE_NAME("kernel/custom/test");

namespace {

RandomTestState& State() { return GetRandomTestState(); }

int32_t Pref(const char* name) { return GetPrefINT("ZR", name); }

// The package entries of a group in order; sub-menu titles are no packages.
std::vector<std::string> GroupPkgs(const char* group)
{
    // A null group or missing entry list gives an empty result. The names are copied into strings,
    // so callers can load packages or select other groups while they walk the list.
    std::vector<std::string> names;
    pseq* entries = group ? GetConfigGroupEntries(group) : nullptr;
    // The sequence runs from first to last inclusive and may hold null cells. Without a list the
    // index starts at 0 and the condition ends the loop at once.
    for (int i = entries ? entries->first : 0; entries && i <= entries->last; ++i) {
        auto* e = static_cast<ConfigGroupEntry*>(entries->cells[i]);
        if (e && e->name && e->kind == kConfigPackageEntry) names.push_back(e->name);
    }
    return names;
}

std::vector<std::string> Groups()
{
    std::vector<std::string> groups;
    strseq* all = GetConfigGroups();
    for (int i = all ? all->first : 0; all && i <= all->last; ++i)
        if (all->cells[i]) groups.push_back(all->cells[i]);
    return groups;
}

// Reads optionAllGroups from the shared state, so a job must copy the preference there before it
// calls this.
std::vector<std::string> ToolboxList() { return RandomTestToolboxes(State().optionAllGroups); }

void LoadFirstGroupPkgs()
{
    for (const std::string& pkg : GroupPkgs(GetFirstConfigGroup())) LoadPkg(pkg.c_str());
}

// The insert point and row height go in by pointer and are not reset here, so each package goes on
// where the one before it ended. A stop is noticed between packages.
void InsertGroup(const char* group)
{
    SelectPkgGroup(group, nullptr);
    for (const std::string& pkg : GroupPkgs(group)) {
        if (IsAutoTestStopped()) return;
        InsertToolboxObjects(pkg.c_str(), &State().insertPoint, &State().rowHeight);
    }
}

// Both the point and the row height start afresh here, once for all groups together. The
// preference is read directly, so the result does not depend on the flag in the shared state.
// Without it, one group is entered: the active toolbox's, or the first if none is active.
void InsertAllEntries()
{
    State().insertPoint = MakePoint(100, 100);
    State().rowHeight = 5;
    if (Pref("ProgRandTestAllGroups")) {
        for (const std::string& group : Groups()) {
            if (IsAutoTestStopped()) return;
            InsertGroup(group.c_str());
        }
        return;
    }
    const char* group = GetActiveToolboxGroup();
    InsertGroup(group ? group : GetFirstConfigGroup());
}

// The end of a job: popups closed, cursors popped, the flag cleared.
void FinishJob()
{
    CloseTestPopups();
    ZrPopAllCursors();
    SetAutoTestRunning(0);
}

// Continues a run that a render interrupted. The pending flag must be cleared first, because the
// cycle tests it after its next render and the return value here is taken from it. Stop flag and
// cycle counter are left alone, so the loop goes on at the interrupted cycle.
int32_t ResumeAfterRender()
{
    // The program has no render windows yet, so there is none to close before the next run.
    State().renderPending = 0;
    ZrPushCursor(ZR_CURSOR_WAIT);
    RunRandomTest();
    ZrPopCursor();
    return State().renderPending ? 1 : 0;
}

}  // namespace

// With allGroups each group is selected before its packages load, and the last one stays selected
// afterwards. A package listed in two groups enters the list twice and is then picked twice as
// often.
std::vector<std::string> RandomTestToolboxes(int32_t allGroups)
{
    std::vector<std::string> list;
    auto add = [&list](const char* group) {
        for (const std::string& pkg : GroupPkgs(group)) {
            if (!HasToolbox(pkg.c_str())) continue;
            // Loading builds the package's page; a toolbox that made none has nothing to use,
            // as the toolbox window shows nothing for it.
            LoadPkg(pkg.c_str());
            if (HasToolboxPage(pkg.c_str())) list.push_back(pkg);
        }
    };
    if (allGroups) {
        for (const std::string& group : Groups()) {
            SelectPkgGroup(group.c_str(), nullptr);
            add(group.c_str());
        }
    } else {
        add(GetFirstConfigGroup());
    }
    return list;
}

// Runs the loop from the cycle the caller has left in the state. The preferences are read again on
// each call, so a resumed run sees changed settings. With no operations table registered, no cycle
// runs.
void RunRandomTest()
{
    RandomTestState& s = State();
    s.option3D = Pref("ProgRandTest3D");
    s.optionReload = Pref("ProgRandTestReload");
    s.optionControlPanel = Pref("ProgRandTestControlPanel");
    s.optionScreenUpdate = Pref("ProgRandTestScreenUpdate");
    s.detailedLog = Pref("ProgRandTestDetailedLog");
    s.optionAllGroups = Pref("ProgRandTestAllGroups");
    if (!s.optionScreenUpdate) BlockScreenUpdate();
    // Has to follow the reading of optionAllGroups above, which decides the groups that are
    // listed.
    std::vector<std::string> list = ToolboxList();
    s.insertPoint = MakePoint(30, 30);
    s.rowHeight = 5;
    const RandomTestOps* ops = GetRandomTestOps();
    if (ops) {
        LoadFirstGroupPkgs();
        RandomTestCycles(*ops, list);
    }
    // Reached also when a pending render ended the loop early, since the cycles may block or
    // unblock screen updates on their way.
    ResetScreenUpdate();
}

// Returns 1 while a render is pending and 0 once the run is over. On 1 the running flag stays set,
// and the next call takes the resume branch instead of starting from cycle 1.
int32_t TestRandom()
{
    // Comes before the first draw because it also seeds the generator.
    StartRandomTestClock();
    zprintf("  TestRandom %d\n", RandomInt(1, 100));
    SetAutoTestRunning(1);
    if (State().renderPending) {
        if (ResumeAfterRender()) return 1;
        FinishJob();
        return 0;
    }
    // A stop left from an earlier job would otherwise end the loop before its first cycle.
    State().stop = 0;
    ZrPushCursor(ZR_CURSOR_WAIT);
    SetDrawingScale(150);
    TestSave();
    TestSaveAuto();
    State().cycle = 1;
    RunRandomTest();
    ZrPopCursor();
    // The wait cursor is already popped here, so the early return leaves no cursor of this call
    // behind.
    if (State().renderPending) return 1;
    zprintf("  TestRandom complete\n");
    FinishJob();
    ResetInputBlock();
    CurDrawing* d = GetCurDrawing();
    if (d && d->drawingWindow) RefreshWindow(d->drawingWindow);
    if (d && d->toolboxWindow) RefreshWindow(d->toolboxWindow);
    return 0;
}

int32_t TestInsertObjs()
{
    zprintf("  TestInsertObjs\n");
    State().stop = 0;
    SetAutoTestRunning(1);
    State().detailedLog = Pref("ProgRandTestDetailedLog");
    ZrPushCursor(ZR_CURSOR_WAIT);
    SetDrawingScale(150);
    DefineAllLazyClasses();
    State().sizeSteps = 1;
    InsertAllEntries();
    ZrPopCursor();
    zprintf("  TestInsertObjs complete\n");
    SetAutoTestRunning(0);
    return 0;
}

int32_t TestTbSettingsJob()
{
    State().stop = 0;
    SetAutoTestRunning(1);
    ZrPushCursor(ZR_CURSOR_WAIT);
    SetDrawingScale(150);
    DefineAllLazyClasses();
    State().sizeSteps = 0;
    State().optionAllGroups = Pref("ProgRandTestAllGroups");
    std::vector<std::string> list = ToolboxList();
    LoadFirstGroupPkgs();
    // The settings rounds need the toolboxes' setting widgets: each picked toolbox is shown and
    // brought up to date.
    const RandomTestOps* ops = GetRandomTestOps();
    State().insertPoint = MakePoint(30, 30);
    // An empty list or a missing table skips all rounds, which also keeps the random index below
    // from being drawn from the range 0 to -1.
    for (int32_t j = 1; j <= 20 && !list.empty() && ops; ++j) {
        CanvasWindow* w = GetCurWindow();
        if (w && GetWindowHeight(w) < State().insertPoint.y) {
            State().insertPoint.y = 35;
            ZoomExtents();
        }
        if (IsAutoTestStopped()) break;
        if (State().detailedLog) zprintf("      TestTbSettings: iteration %d of %d\n", j, 20);
        const std::string& pkg = list[RandomInt(0, static_cast<int32_t>(list.size()) - 1)];
        if (ops->showToolbox) ops->showToolbox(pkg.c_str());
        TestUpdateStep();
        // True for 1 to 19, so about 19 rounds in 100 go on in a new drawing.
        if (RandomInt(1, 100) < 20) {
            NewDrawing();
            SetDrawingScale(200);
        }
    }
    ZrPopCursor();
    zprintf("  TestTbSettings complete\n");
    SetAutoTestRunning(0);
    return 0;
}

// Runs the insertion and settings jobs directly, enters all entries once more in a new drawing,
// and leaves the random test to the idle queue, so it starts only after this job has returned. The
// first two jobs each clear the stop flag, so a stop during the first does not prevent the second.
int32_t TestAll()
{
    zprintf("TestAll\n");
    SetAutoTestRunning(1);
    if (State().renderPending) {
        if (ResumeAfterRender()) return 1;
    } else {
        State().stop = 0;
        TestInsertObjs();
        TestTbSettingsJob();
        State().sizeSteps = 0;
        NewDrawing();
        SetDrawingScale(200);
        InsertAllEntries();
        State().stop = 0;
        ZrPutIdleWork(TestRandom, 9, "TestRandom");
    }
    FinishJob();
    return 0;
}
