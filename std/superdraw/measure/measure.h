// The superdraw package's dimensions: the measure base class with its text and layout, the line,
// straight, horizontal and vertical measures, their handle classes and the loose arrows. A
// measure lies in its own frame: its position is the start of the measured length, its rotation
// the direction of the dimension line, ZR:property(width) the length along local x.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;

// The measure is z-visible exactly when the View menu's measures flag is on; then it is reshaped.
// The drawingTypeChanged slot of measures.
intptr_t UpdateMeasureVisibility(Snapper* measure);

// What a measure's graphs are built from, computed anew at every reshape.
struct MeasureLayout {
    const char* text;
    const char* secondText;
    double length;
    double textHeight;
    double textWidth;
    double secondTextWidth;
    double arrowSize;
    PointValue textPos;
    PointValue secondTextPos;
    int32_t textFlipped;
    int32_t secondTextFlipped;
    int32_t positive;
    int32_t staticSize;
    int32_t textAdjust;
    int32_t secondTextAdjust;
    int32_t leftArrowType, rightArrowType;
    int32_t lineType;
    int32_t lineWidth;
    rgb textColour;
    rgb lineColour;
    double textRot;
    // The measured text, beside the layout's fields.
    double textBoxHeight;
    double ascent, descent;
};

// Bits of TextAdjust.
enum : int32_t {
    kTextPastEnd = 1,
    kTextBeforeStart = 2,
    kTextBelow = 4,
    kTextAbove = 8,
};

// Without defaults the record is zeroed; with them, the class templates' layout.
MeasureLayout* NewMeasureLayout(int32_t withDefaults);
MeasureLayout* BuildMeasureLayout(Snapper* measure);
void FreeMeasureLayout(MeasureLayout* layout);

// |distance| in the current unit (with its suffix when the measure's showUnit is set) as the
// measure's Text, unless LockText is set.
void SetMeasureDistText(Snapper* measure, double distance);
// The texts of the current view's measures written again (after a change of unit).
void RefreshMeasureTexts();

// Text height in metres: 0.12 without a font size, else SpdFontSize / 100 (divided by 1.7 when
// not of static size).
double GetMeasureTextSize(const Snapper* shape, int32_t staticSize);
// Output pixels per metre of the view, or of the print while printing.
double GetMeasureTextZoom();
double GetMeasureArrowSize(int32_t arrowSizeProp, const MeasureLayout* layout);
// The text's anchor in the measure's frame.
PointValue PlaceMeasureText(const MeasureLayout* layout, double extraAngle, double rotation);
// Whether a text along (textRot 0) or across the line reads upside down at the rotation.
int32_t IsMeasureTextFlipped(double rotation, double textRot);
Graph* BuildMeasureLineGraph(const MeasureLayout* layout);
Graph* BuildMeasureTextGraph(const char* text, double length, double height, double angle,
                             rgb colour, int32_t staticSize);
// Off the screen, out of the grid, reshaped, back, redrawn.
void RebuildMeasure(Snapper* measure);
// Measures are rebuilt for the print's scale.
void MeasurePrintScaleListener(Snapper* obj, double zoom);

// The text's handle point in the measure's frame.
PointValue GetMeasureTextHandle(const MeasureLayout* layout);
// TextAdjust from the pointer in the measure's frame (the drag of the text handle).
int32_t GetDraggedTextAdjust(Snapper* measure, PointValue pointer);

// ---- The line measure ----
// TextRot turned between along and across the line, for the plain line and straight measures.
intptr_t RotateMeasureText(Snapper* measure);
void DragLineMeasureStart(Snapper* measure, PointValue pointer);
void DragLineMeasureEnd(Snapper* measure, PointValue pointer);
void DragMeasureText(Snapper* measure, PointValue pointer);

// ---- Straight measures ----
double GetStraightMeasureSideDist(Snapper* measure, int32_t mode);
double SetStraightMeasureGap(Snapper* measure, double gap);
void ApplyStraightMeasureGeometry(Snapper* measure, PointValue position, double rotation,
                                  double length, double leftD, double rightD, int32_t textAdjust,
                                  int32_t lockMode);
void DragStraightMeasureLine(Snapper* measure, PointValue pointer, int32_t lockMode);
void DragStraightMeasureEndPoint(Snapper* measure, PointValue pointer, int32_t modeFlag);
void DragStraightMeasureStartPoint(Snapper* measure, PointValue pointer);
void DragStraightMeasureSecondPoint(Snapper* measure, PointValue pointer);
// The extension lines: from the dimension line past it by the overshoot to the gap before each
// measured point; with dashed, the gap parts dashed.
Graph* MakeExtensionLines(const MeasureLayout* layout, int32_t dashed, double overshoot,
                          double leftD, double rightD, double gap);
// Old drawings: the straight measure's depth and angle turned into its offsets.
void ConvertOldStraightMeasure(Snapper* measure);

// ---- Classes, defined on first lookup ----
void InitMeasureClass();
void InitLineMeasure();
void InitLineMeasureStretchClass();
void InitStraightMeasure();
void InitHorizontalMeasure();
void InitVerticalMeasure();
void InitStraightMeasureStretchClass();
void InitArrowClass();
void InitArrowKind(const char* name, int32_t type);
void InitArrowOpen90();
void InitArrowOpen15();
void InitArrowFilled90();
void InitArrowFilled15();
void InitArrowSlash();
void InitArrowCircle();
void InitArrowEraser();
// Start-up wiring: "Update measurements", the print-scale listener.
void RegisterSpdMeasures();
