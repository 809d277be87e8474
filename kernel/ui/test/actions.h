// The random test's single actions: simulated input on objects, windows and snaps through their
// class slots, toolbox entries entered at advancing points, the popup exerciser, and the
// operations of the cycle's table. Every action tests an object again before each call on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct CanvasWindow;
struct Snapper;
struct RandomTestOps;

// FlushUpdates, then every message waiting in the queue.
void TestUpdateStep();
// Hides every visible popup but the developer window.
void CloseTestPopups();
void ExerciseCurrentPopups();
void AutoTestPopup(ZrWidget popup);
// A test text: fixed words, random printable characters or a number.
void RandomSampleText(char* buffer, size_t size);

void ClickObj(Snapper* obj);
void DoubleClickObj(Snapper* obj);
Snapper* SelectRandomObj(CanvasWindow* w);
void PlaceCursorObj(RectValue r);
void ClickAt(CanvasWindow* w, PointValue q);

// The random test's copy/paste (cut/paste) once it picked the object: the selection's group is
// copied (cut) when its class lets it go as a group, and pasted again.
void CopyPastePicked(Snapper* obj, int32_t cut);

void InsertToolboxObjects(const char* pkg, PointValue* p, double* rowHeight);
void InsertToolboxEntry(CanvasWindow* w, Snapper* entry, PointValue* p, double* rowHeight);

// The program's table of the cycle's operations.
const RandomTestOps& RandomTestProgramOps();
// Registers the jobs with the developer window, the stop key of the window and object classes,
// and the table.
void RegisterRandomTest();
