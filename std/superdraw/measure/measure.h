// The superdraw package's dimensions: the measure base class with its text and layout, the line,
// straight, horizontal and vertical measures, their handle classes and the loose arrows. A
// measure lies in its own frame: its position is the start of the measured length, its rotation
// the direction of the dimension line, ZR:property(width) the length along local x.
#pragma once

#include <cstdint>
#include <vector>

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
// While one lives, RebuildMeasure leaves the erase and the redraw to the caller, which draws the
// whole view again after (a change of scale, of unit).
struct WholeViewRedrawn {
    WholeViewRedrawn();
    ~WholeViewRedrawn();
    WholeViewRedrawn(const WholeViewRedrawn&) = delete;
    WholeViewRedrawn& operator=(const WholeViewRedrawn&) = delete;
};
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
// The pointer for a second measured point: onto a feature point with the measure's position as
// reference, else onto the shapes' points.
PointValue SnapStraightMeasureSecondPoint(Snapper* measure, PointValue pointer);
// The extension lines: from the dimension line past it by the overshoot to the gap before each
// measured point; with dashed, the gap parts dashed.
Graph* MakeExtensionLines(const MeasureLayout* layout, int32_t dashed, double overshoot,
                          double leftD, double rightD, double gap);
// Old drawings: the straight measure's depth and angle turned into its offsets.
void ConvertOldStraightMeasure(Snapper* measure);

// ---- Angle measures ----
// A measure's position is the vertex, its rotation the direction of the first leg; ArcA1 and
// ArcA2 are the legs' local directions, ArcR the arc's radius, ArcCcw picks the arc from ArcA2
// counter-clockwise to ArcA1 instead of the one from ArcA1 to ArcA2.
struct PropertyHolder;
double MeasuredAngleOf(double a1, double a2, int32_t ccw);
// The bisector of the measured arc, in [0, 2 pi).
double AngleMeasureBisector(double a1, double a2, int32_t ccw);
// 1 when phi lies on the counter-clockwise arc from a1 to a2, ends included (1e-10).
int32_t IsOnCcwLegArc(double phi, double a1, double a2);
// The side from the counter-clockwise angle t between the first leg and the mouse: 0 within
// 10 degrees of the leg, 1 (clockwise) from pi on, else 2.
int32_t DecideSideFromMouse(double t);
// The angle u between the legs on the step (whole degrees), or on the axes without a step;
// HugeCoord when it is near none.
double StepAngleBetweenLegs(double u, double stepDegrees);
// The arc's radius from the mouse distance: on the length step unless snapped, at least 0.2.
double ClampAngleArcRadius(double d, int32_t snapped, double lengthStep);
int32_t IsBasicAngleMeasure(const Snapper* obj);
void SetAngleSideDecision(int32_t side);
int32_t GetAngleSideDecision();
void GetAngleLegEnds(double a1, double a2, double radius, PointValue* e1, PointValue* e2);
double GetMeasuredAngle(const PropertyHolder* measure);
PointValue GetAngleTextAnchor(const PropertyHolder* measure, double sideways, double extra,
                              double radial, double sideSign);
void DecideAngleSide(Snapper* measure, PointValue vertex, PointValue mouse, PointValue legEnd);
Snapper* PlaceAngleMeasureCopy(Snapper* made, PointValue position, double rotation, double radius,
                               Snapper* templ);
MeasureLayout* BuildAngleMeasureLayout(Snapper* measure);
// "nn.nn" in the language's decimals with the degree sign; 0 counts as a full turn.
void SetAngleText(Snapper* measure, double angle);
void DragAngleArc(Snapper* measure, PointValue mouse);
Graph* BuildAngleArcShape(Snapper* measure);
Graph* BuildAngleMeasureGraph(const MeasureLayout* layout, const PropertyHolder* measure,
                              int32_t dragging);
Graph* BuildAngleToolboxShape(Snapper* measure);
void PlaceAngleLegOne(Snapper* measure, PointValue pointer);
void DragAngleLegOne(Snapper* measure, PointValue pointer);
void DragAngleLegTwo(Snapper* measure, PointValue pointer);
double SnapAngleLegPointer(Snapper* measure, int32_t which, PointValue pointer, double a1,
                           double a2, int32_t* snapped);
PointValue GetAngleLegOneEnd(const Snapper* measure);
void DragAngleVertex(Snapper* measure, PointValue pointer);
void RefreshAngleMeasureText(Snapper* measure);

// ---- The two-step angle measure ----
int32_t IsNoLine(LineValue line);
// The edge of the shape under the point: a rectangle's or double line's side, else its line.
LineValue GetShapeLineAt(Snapper* shape, PointValue point);
// Where the two edge lines cross, and the legs' directions there, each along its edge towards
// where it was picked (TwoStepLegDirection); 0 for a missing or parallel edge.
int32_t TwoStepVertex(LineValue first, PointValue firstPoint, PointValue firstPointer,
                      LineValue second, PointValue secondPoint, PointValue secondPointer,
                      PointValue* vertex, double* a1, double* a2);
// The edge's direction from the vertex towards the side of the pick, else of the pointer (a pick
// snapped onto the crossing tells none), else of the edge's longer part, in [0, 2 pi).
double TwoStepLegDirection(LineValue edge, PointValue vertex, PointValue pick, PointValue pointer);
void PickFirstEdge(Snapper* measure, PointValue pointer);
void PickSecondEdge(Snapper* measure, PointValue pointer);
void RestartTwoStepAngle(Snapper* measure, PointValue pointer);
void TwoStepAngleRelease(Snapper* measure, PointValue pointer);
void PlaceTwoStepAngleText(Snapper* measure);
Graph* BuildTwoStepAngleGraph(const MeasureLayout* layout, Snapper* measure);
struct Snap;
Snap* BuildTwoStepAngleSnaps(Snap* existing, const MeasureLayout* layout, Snapper* measure);

// ---- The radius measure ----
// Its position is the point of the outline under the head, local +y the radial segment.
int32_t IsRadiusMeasure(const Snapper* obj);
int32_t IsArcOrCircleShape(const Snapper* obj);
// The radius of one of the ten radius classes measured from a point of its outline; 0 for any
// other shape.
double GetMeasuredRadiusOf(const Snapper* shape, PointValue onOutline);
// "R" and |radius| in the current unit; no lock protects it.
void SetRadiusMeasureText(Snapper* measure, double radius);
// The measure moved to the pointer and onto the arc or circle under it, taking its radius.
int32_t ClingRadiusMeasure(Snapper* measure, PointValue pointer);
// The leader from the knee: up, left or right by the pointer (or the kept side, or the fixed
// drawing angle); answers the text rotation.
double PlaceRadiusLeader(Snapper* measure, PointValue mouse, PointValue* end, PointValue* text,
                         int32_t keepSide, double fixedAngle);
void FollowRadiusLeader(Snapper* measure, PointValue mouse, int32_t keepSide);
void StretchRadiusLeader(Snapper* measure, PointValue pointer);
void StretchRadiusDepth(Snapper* measure, PointValue pointer);
Snapper* PlaceRadiusMeasureCopy(Snapper* made, PointValue position, double rotation,
                                Snapper* templ);
Graph* BuildRadiusMeasureGraph(double knee, const MeasureLayout* layout, PointValue end);

// ---- The continuous measure ----
// The chain's walks stop at a member met again, so that a ring of links ends.
int32_t IsContinuousMeasure(const Snapper* obj);
Snapper* GetContinuousHead(Snapper* member);
std::vector<Snapper*> GetContinuousChain(Snapper* member);
// The signed sum of the lengths from the head up to and including the member.
double GetContinuousAccValue(Snapper* member);
void SetContinuousAccText(Snapper* member);
void RefreshContinuousChain(Snapper* member);
// The member's end moved to the length along its line; the successor keeps its far end.
void StretchChainEnd(Snapper* member, double length);
// The drags of a member's length text and running total by their handles: TextAdjust or
// AccTextAdjust from the pointer, or the text freed at it (TextPoint, TextPoint2).
void DragContinuousText(Snapper* member, PointValue pointer);
void DragContinuousAccText(Snapper* member, PointValue pointer);
// Placement bits from the pointer (x, y) in the frame of a member of the given length.
int32_t ClassifyContinuousTextDrag(double x, double y, double length, bool d, bool e, double size);
void DragContinuationEnd(Snapper* member, PointValue pointer, int32_t lock);
void CopyChainSettings(Snapper* from, Snapper* to);
void ContinueChain(Snapper* placed);

// ---- Classes, defined on first lookup ----
void InitMeasureClass();
void InitLineMeasure();
void InitLineMeasureStretchClass();
void InitStraightMeasure();
void InitHorizontalMeasure();
void InitVerticalMeasure();
void InitStraightMeasureStretchClass();
void InitBasicAngleMeasure();
void InitAngleMeasure();
void InitAngleMeasureStretchClass();
void InitTwoStepAngleMeasure();
void InitRadiusMeasure();
void InitRadiusMeasureStretchClass();
void InitContinuousMeasure();
void InitContinuousMeasureStretchClass();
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
