// The measuring lines of the drawing package: Measure, a dimension line whose length is written
// in the current unit, its text sized by the scale of the view or the print, turned half round
// between 70 and 240 degrees and shrunk to fit; and MeasureDist1 and MeasureDist2, distance lines
// of 0.3 and 0.25 metres that get no line when first dropped and are left out of prints.
#pragma once

#include <cstdint>

struct Snapper;
struct SnapperClass;
struct Graph;

void InitMeasure();
void InitMeasureDist1();
void InitMeasureDist2();

SnapperClass* DefMeasureSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* DefMeasureDist1Select(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
SnapperClass* DefMeasureDist2Select(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);

// The text height at the scale 1:n: 0.125 below 75, 0.225 below 150, 0.325 below 250, else 0.425.
double MeasureTextHeight(double n);
// Whether a measure turned by rot writes its text turned half round (70 to 240 degrees).
bool IsMeasureTextTurned(double rot);
// The graph of a measure: its text node (id "ZR:gid(Text)"), the dimension line in two parts
// around the text's gap, the end ticks and slashes.
Graph* NewMeasureGraph(const char* text, double length, double textX, double textY, double leftGap,
                       double rightGap, int32_t lt, int32_t lc, double textHeight,
                       double textAngle);
Graph* NewMeasurePickGraph(double length);
