// The random test: developer jobs that drive the program through its own input with random
// actions, run as idle work of the main loop. One cycle draws every operation of its table in a
// fixed order, so that a seed of the C library's generator repeats a run exactly; the undo and
// redo sprinkle follows most operations. Every job checks the stop flag before each step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"

// The cycle counter runs while it is below this.
constexpr int32_t kRandomTestCycleEnd = 100000;

// The test's shared state; the actions read and advance it.
struct RandomTestState {
    int32_t stop;
    int32_t renderPending;
    int32_t cycle;
    int32_t sizeSteps;
    int32_t detailedLog;
    int32_t option3D;
    int32_t optionReload;
    int32_t optionControlPanel;
    int32_t optionScreenUpdate;
    int32_t optionAllGroups;
    PointValue insertPoint;  // window pixels
    double rowHeight;
    std::string toolbox;  // the current toolbox's package
};
RandomTestState& GetRandomTestState();

// What one cycle can do. A null entry is an operation without a target in this program: its draw
// is still made, so that the other rows keep their chances, and nothing runs.
struct RandomTestOps {
    // Log lines; the developer console (zprintf) when null.
    int (*print)(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void (*updateStep)();
    void (*closePopups)();
    void (*closeRenderWindows)();  // when the render window is shown
    double (*windowHeight)();      // the drawing window's height in pixels
    void (*zoomExtents)();
    void (*setScale)(double n);
    void (*showToolbox)(const char* pkg);
    void (*prune)(int32_t target);
    int32_t (*hasToolboxSettings)(const char* pkg);
    void (*randomToolboxSettings)(const char* pkg);
    void (*superDraw)();  // the "Defaults" press of the super-draw toolbox, maybe a surface
    void (*selectTreeItems)(const char* pkg);
    void (*insertToolboxObjects)(const char* pkg, PointValue* p, double* rowHeight);
    void (*deleteRandom)();
    void (*dragAndSnap)();
    void (*dragShownSnaps)(int32_t count);
    void (*insertAndSnap)();
    void (*disconnect)();
    void (*doubleClickSnapper)();
    void (*exercisePopups)();
    void (*copyPaste)(int32_t cut);
    void (*saveTest)();
    void (*loadTest)();
    void (*newDrawing)();
    void (*loadAutoTest)();
    void (*render)(int32_t mode);  // sets the render-pending flag when it starts one
    void (*reload)();
    void (*controlPanel)();
    void (*moveStep)();
    void (*angle)();
    void (*recalc)();
    void (*packageTest)(int32_t slot);  // 39, 40 and 47 of every package
    void (*objMovePopup)();
    void (*anglePopup)();
    void (*packagePrefs)();
    void (*doubleClickPopup)(int32_t longForm);
    void (*roomTest)();
    int32_t (*hasUndo)();
    int32_t (*hasRedo)();
    void (*undo)();
    void (*redo)();
    // The screen-update preference read again at the end of each cycle, and the detailed log's.
    int32_t (*readScreenUpdatePref)();
    int32_t (*readDetailedLogPref)();
};
// The program's table; null until the actions register it.
void SetRandomTestOps(const RandomTestOps* ops);
const RandomTestOps* GetRandomTestOps();

// The cycles on the toolbox list: from the state's cycle counter until it reaches the end, the
// stop flag is set or a render is pending (the counter then stays for the resumed job).
void RandomTestCycles(const RandomTestOps& ops, const std::vector<std::string>& toolboxes);
void UndoRedoSprinkle(const RandomTestOps& ops);

// The packages whose toolboxes the test may use: those of the first package group of the
// configuration (of every group with allGroups) that have a toolbox and made its page.
std::vector<std::string> RandomTestToolboxes(int32_t allGroups);

void StopAutoTest();
int32_t IsAutoTestStopped();

// The idle jobs: 1 keeps the job queued (a render is pending), 0 removes it.
int32_t TestRandom();
int32_t TestAll();
int32_t TestInsertObjs();
int32_t TestTbSettingsJob();
void RunRandomTest();

// A fixed seed for the next start of TestRandom in place of the time; negative: the time again.
void SetRandomTestSeed(int64_t seed);
// When positive, TestRandom stops by itself after so many seconds.
void SetRandomTestTimeLimit(double seconds);
// When positive, TestRandom stops by itself after so many cycles: a run again from the same seed
// then ends where the first one met its fault.
void SetRandomTestCycleLimit(int32_t cycles);
// A fresh start of TestRandom: seeds the generator (the fixed seed or the time) and starts the
// time limit.
void StartRandomTestClock();
