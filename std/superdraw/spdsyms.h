// The superdraw package's symbols: their qualified names ("StdCommonSuperDraw:property(Lock)")
// are stored in drawing files, so the names and their order of registration never change.
#pragma once

#include "kernel/common/prop.h"

// clang-format off
// X(name, type code), registration order.
#define SPD_PROPERTIES(X) \
    X(InputDisplay, PROP_BOOL) X(RepeatAsPolyLine, PROP_BOOL) X(FirstPolyLine, PROP_BOOL) \
    X(InsideFirst, PROP_BOOL) X(LeftThick, PROP_BOOL) X(innerMeasures, PROP_BOOL) \
    X(OnlyFrame, PROP_BOOL) X(showUnit, PROP_BOOL) X(SpdStaticSize, PROP_BOOL) \
    X(UpSideDown, PROP_BOOL) X(Reverse, PROP_BOOL) X(BaseLine, PROP_BOOL) \
    X(SpdNeedScaleReshape, PROP_BOOL) X(LockText, PROP_BOOL) X(Tangent1, PROP_BOOL) \
    X(Tangent2, PROP_BOOL) X(Extend2Tangents, PROP_BOOL) X(EndPUndecided, PROP_BOOL) \
    X(EndWithP3, PROP_BOOL) X(AutoSnappedP2, PROP_BOOL) X(ArcCw, PROP_BOOL) X(ArcCcw, PROP_BOOL) \
    X(EArcCcw, PROP_BOOL) X(CanExplode, PROP_BOOL) X(DoorStep, PROP_BOOL) \
    X(DoorVisible, PROP_BOOL) X(ChangeAngMsg, PROP_BOOL) X(ShowChainMeasure, PROP_BOOL) \
    X(ShowAccMeasure, PROP_BOOL) \
    X(Lock, PROP_INT) X(DoorHandleType, PROP_INT) X(LeftArrow, PROP_INT) X(RightArrow, PROP_INT) \
    X(ArrowType, PROP_INT) X(SpdLineType, PROP_INT) X(Adjust, PROP_INT) X(SpdLineWidth, PROP_INT) \
    X(SpdFontSize, PROP_INT) X(SlopeSnapState, PROP_INT) X(BorderSelection, PROP_INT) \
    X(SpdArrowSize, PROP_INT) X(GateType, PROP_INT) X(TextAdjust, PROP_INT) \
    X(AccTextAdjust, PROP_INT) \
    X(TopFrameThickness, PROP_REAL) X(SideFrameThickness, PROP_REAL) \
    X(BottomFrameThickness, PROP_REAL) X(TopFrameAngle, PROP_REAL) X(SideFrameAngle, PROP_REAL) \
    X(BottomFrameAngle, PROP_REAL) X(InnerFrameThickness, PROP_REAL) \
    X(InnerFrameDepth, PROP_REAL) X(EdgeDepth, PROP_REAL) \
    X(HorizontalDividerThickness, PROP_REAL) X(VerticalDividerThickness, PROP_REAL) \
    X(HorizontalDivisions, PROP_REAL) X(VerticalDivisions, PROP_REAL) \
    X(LeftArrowSize, PROP_REAL) X(RightArrowSize, PROP_REAL) X(thick, PROP_REAL) \
    X(ThickSave, PROP_REAL) X(SelectTime, PROP_REAL) X(Elevation, PROP_REAL) X(Area, PROP_REAL) \
    X(angle, PROP_REAL) X(Width1, PROP_REAL) X(Width2, PROP_REAL) X(SpdBorderEndAngL, PROP_REAL) \
    X(SpdBorderEndAngR, PROP_REAL) X(TextRot, PROP_REAL) X(ArcR, PROP_REAL) X(ArcA1, PROP_REAL) \
    X(ArcA2, PROP_REAL) X(EArcRA, PROP_REAL) X(EArcRB, PROP_REAL) X(EArcA1, PROP_REAL) \
    X(EArcA2, PROP_REAL) X(CircleR, PROP_REAL) X(CircleA1, PROP_REAL) X(CircleA2, PROP_REAL) \
    X(EllipseRA, PROP_REAL) X(EllipseRB, PROP_REAL) X(EllipseR2, PROP_REAL) \
    X(EllipseTheta, PROP_REAL) X(EllipseStartAng, PROP_REAL) X(EllipseArcAng, PROP_REAL) \
    X(NetWallFrameThick, PROP_REAL) X(NetWallWireThick, PROP_REAL) X(NetWallWireDist, PROP_REAL) \
    X(NetWallHorizWireDist, PROP_REAL) X(NetWallVertWireDist, PROP_REAL) X(DoorAngle, PROP_REAL) \
    X(DoorAngle2, PROP_REAL) X(OldDoorAngle, PROP_REAL) X(OldDoorAngle2, PROP_REAL) \
    X(DoorDepth, PROP_REAL) X(OuterFrameThickness, PROP_REAL) X(GateOpening, PROP_REAL) \
    X(SlideDoorOpening, PROP_REAL) X(MeasureLeftD, PROP_REAL) X(MeasureRightD, PROP_REAL) \
    X(MeasureSideWidth, PROP_REAL) X(MeasureGap, PROP_REAL) \
    X(ObjectCategory, PROP_STR) X(Wall3DType, PROP_STR) X(AccText, PROP_STR) \
    X(EndPoint, PROP_POINT) X(MeetP1, PROP_POINT) X(MeetP2, PROP_POINT) \
    X(MeetIntersectP, PROP_POINT) X(Tangent1P1, PROP_POINT) X(Tangent1P2, PROP_POINT) \
    X(Tangent2P1, PROP_POINT) X(Tangent2P2, PROP_POINT) X(Arc3P2, PROP_POINT) \
    X(Arc3P3, PROP_POINT) X(SpdDRotPoint, PROP_POINT) X(posSave, PROP_POINT) \
    X(posSave2, PROP_POINT) X(TextPoint2, PROP_POINT) \
    X(SpdGPath, PROP_GRAPH) X(SpdOutline, PROP_GRAPH) \
    X(PolyLine2, PROP_STRUCTPTR) X(Sketch, PROP_STRUCTPTR) X(SlopingSurfData, PROP_STRUCTPTR)

// A list takes the macro to apply as X, so whatever expands it gets the same names in the same
// order. These entries carry a name alone, where the properties above pair theirs with a type
// code, so the macro passed in must take one argument.
#define SPD_ZNAMES(X) \
    X(doorEnd) X(doorEnd2) X(leftArrow) X(rightArrow) X(measureText) X(arrow) X(continMeasure) \
    X(accMeasureText)
// arrow and continMeasure stand in the zname, zgroup and snaptype lists alike. They become
// separate objects of different types, which is why each list is expanded in a namespace of its
// own.
#define SPD_ZGROUPS(X) X(arrow) X(continMeasure)
// SpdWindowMidPoint has no zname or zgroup beside it, so this list cannot be derived from the one
// above.
#define SPD_SNAPTYPES(X) X(arrow) X(continMeasure) X(SpdWindowMidPoint)
#define SPD_GIDS(X) X(FeatureShape) X(BaseShape)
// clang-format on

#define SPD_DECLARE(name, ...) extern property name;
namespace spd {
// X(Lock, PROP_INT) becomes "extern property Lock;" here. The trailing ... of SPD_DECLARE swallows
// the type code, which a declaration has no use for.
SPD_PROPERTIES(SPD_DECLARE)
}
#undef SPD_DECLARE
// SPD_DECLARE gets a new body for each block, and redefining it without the #undef before would be
// ill-formed. From here on it takes a single argument, because these lists pass no type code.
#define SPD_DECLARE(name) extern zname name;
namespace spdzn {
// Code that opens two of these namespaces with using-directives finds the bare name arrow
// ambiguous; spdzn::arrow, spdzg::arrow and spdzt::arrow stay distinct.
SPD_ZNAMES(SPD_DECLARE)
}
#undef SPD_DECLARE
#define SPD_DECLARE(name) extern zgroup name;
namespace spdzg {
SPD_ZGROUPS(SPD_DECLARE)
}
#undef SPD_DECLARE
#define SPD_DECLARE(name) extern snaptype name;
namespace spdzt {
SPD_SNAPTYPES(SPD_DECLARE)
}
#undef SPD_DECLARE
#define SPD_DECLARE(name) extern gid name;
namespace spdgd {
// As in the blocks above, a new list entry is declared without further work, but extern reserves
// no storage: a use of it links only if the symbol is also defined once, in the same namespace and
// with the same type.
SPD_GIDS(SPD_DECLARE)
}
#undef SPD_DECLARE

// Registers the package's symbols once per process (names outlive a freed package registry).
void RegisterSpdSymbols();
