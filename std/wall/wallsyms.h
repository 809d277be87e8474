// The wall package's symbols: their qualified names ("StdCommonWall:property(xLeftUp)") are
// stored in drawing files, so the names and their order of registration never change. Some
// are kept only so that stored values naming them still read.
#pragma once

#include "kernel/common/prop.h"

// clang-format off
// X(name, type code), registration order.
#define STD_WALL_PROPERTIES(X) \
    X(xLeftUp, PROP_REAL) X(xLeftDown, PROP_REAL) X(xRightUp, PROP_REAL) X(xRightDown, PROP_REAL) \
    X(leftSideOn, PROP_BOOL) X(rightSideOn, PROP_BOOL) X(Material, PROP_INT) \
    X(upDepth, PROP_REAL) X(downDepth, PROP_REAL) X(rightWidth, PROP_REAL) \
    X(leftWidth, PROP_REAL) X(saveDist, PROP_REAL) X(StepHeight, PROP_REAL) \
    X(suppressLeftSideOnUp, PROP_BOOL) X(suppressLeftSideOnDown, PROP_BOOL) \
    X(suppressRightSideOnUp, PROP_BOOL) X(suppressRightSideOnDown, PROP_BOOL) \
    X(WallCode, PROP_STR) X(WallCustCol, PROP_CUSTCOL) X(WallRGBColor, PROP_RGB) \
    X(Scale, PROP_REAL) X(WindowHeight, PROP_REAL) X(WindowStartH, PROP_REAL) \
    X(LeftHeight, PROP_REAL) X(RightHeight, PROP_REAL) X(StairStepHeight, PROP_REAL) \
    X(StepDeg, PROP_REAL) X(BarHeight, PROP_REAL) X(Wall3DType, PROP_INT) \
    X(WindowAlignment, PROP_INT) X(DoorAngle, PROP_INT) X(CovingType, PROP_INT) \
    X(SkirtingType, PROP_INT) X(Steps, PROP_INT) X(StairDeg, PROP_INT) \
    X(BarHeightFactor, PROP_INT) X(mir, PROP_INT) X(StairType, PROP_INT) \
    X(StairRailingType, PROP_INT) X(StairHasRailing, PROP_BOOL) X(beamRaising, PROP_REAL) \
    X(beamStepRaising, PROP_REAL) X(beamMinRaising, PROP_REAL) X(IsFlying, PROP_BOOL) \
    X(oldZ, PROP_REAL) X(LandingSnapPointDown, PROP_POINT) X(LandingSnapPointUp, PROP_POINT) \
    X(LandingSnapPointLeft, PROP_POINT) X(LandingSnapPointRight, PROP_POINT) \
    X(BanisterType, PROP_INT) X(LandingDepthSave, PROP_REAL) X(LandingWidthSave, PROP_REAL)

#define STD_WALL_ZNAMES(X) X(upLine) X(downLine) X(leftLine) X(rightLine) X(leftBend)
#define STD_WALL_ZGROUPS(X) X(upLine) X(downLine) X(leftLine) X(rightLine) X(leftBend)
#define STD_WALL_SNAPTYPES(X) \
    X(WallLeft) X(WallRight) X(WallUp) X(WallDown) X(WallLeftUp) X(WallLeftDown) X(WallRightUp) \
    X(WallRightDown) X(WallCenterLine) X(Wall) X(FloorBorder) X(Stairs) X(StairsLeft) \
    X(StairsRight) X(Landing) X(Banister)
// clang-format on

#define STD_WALL_DECLARE(name, ...) extern property name;
namespace StdWallProp {
STD_WALL_PROPERTIES(STD_WALL_DECLARE)
}
#undef STD_WALL_DECLARE
#define STD_WALL_DECLARE(name) extern zname name;
namespace StdWallZname {
STD_WALL_ZNAMES(STD_WALL_DECLARE)
}
#undef STD_WALL_DECLARE
#define STD_WALL_DECLARE(name) extern zgroup name;
namespace StdWallZgroup {
STD_WALL_ZGROUPS(STD_WALL_DECLARE)
}
#undef STD_WALL_DECLARE
#define STD_WALL_DECLARE(name) extern snaptype name;
namespace StdWallSnap {
STD_WALL_SNAPTYPES(STD_WALL_DECLARE)
}
#undef STD_WALL_DECLARE

// Registers the 78 symbols once per run, in their order (the properties with their types).
void RegisterWallSymbols();
