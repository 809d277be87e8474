// The select classes of the drawing package's toolbox entries: each copies the toolbox page's
// current drawing settings (angle step, length step, line type, line colour, fill colour) into the
// new shape that follows the mouse.
#pragma once

#include <cstdint>

struct Snapper;

void InitLineSelectClass();
void InitMeasureSelectClass();
void InitArcSelectClass();
void InitSurfSelectClass();
void InitArc2SurfSelectClass();

// The settings as the page holds them now. Angle step: the selected name in degrees, as radians
// (0.1 degree when nothing is selected). Length step: the selected label as a length in the
// current unit (0.001 when nothing is selected or the label is no length).
double GetToolboxAngleStep();
double GetToolboxLengthStep();
// Line type (Solid 1, Dashed 2, Thick 3, None 0) and line colour index (Foreground 1,
// Background 8, Red 4, Green 5, Blue 6, Yellow 30, White 3, Grey 2): 1 with the code, 0 when
// nothing is selected. A name outside the lists is reported and gives 0.
int32_t GetToolboxLineType(int32_t* code);
int32_t GetToolboxLineColor(int32_t* code);
// The line settings of LineSelectClass written into the shape: angle step, stepWidth, line type
// and line colour.
void PutToolboxLineSettings(Snapper* shape);
// The colour index of a colour name, with or without "None" (which gives 0); -1 for another name.
int32_t DrawColourCode(const char* name, int32_t withNone);
