// TerminalFitting: the chrome end fitting of the series hung on an upright line of a gable,
// drawn as a flat profile of five bars that lies as far forward as the gable is deeper than 0.383.
// Fittings keep clear only of other fittings on their line; where two sections meet, the
// section's reshape has the fittings on their shared upright placed again.
#pragma once

#include <cstdint>

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitTerminalFittingClass();
int32_t IsTerminalFitting(Snapper* obj);
// The toolbox entry (kind 4).
SnapperClass* SelectTerminalFitting(const char* toolboxPkg, int32_t a, int32_t b);

Graph* NewTerminalFittingGraph(double w, double d, double h);
Graph* BuildTerminalFittingGraph(double w, double d, double h);
Graph* BuildTerminalFittingBox(double w, double d, double h);
Snap* MakeTerminalFittingSnaps(Snap* list, double w, double d);
// The horizontal accessories' centre attach; the object is not used.
Attach* MakeTerminalFittingAttach(Attach* list, Snapper* obj, double w);
// The depth of the gable the fitting hangs on (or of the carrier's section's right or left
// gable) less 0.383; 0 without a section.
double GetTerminalFittingDepth(Snapper* obj, int32_t right);
// The re-placement of the objects hung on a fitting's (or a top decoration's) attaches, which the
// 2.5D sections call when two sections meet; registered when the series starts.
void DravikQ5RegisterTerminalFittingHooks();
