// SpdBasicWall, the base of the superdraw shapes that can stand in 3D as a wall (lines and arcs
// and their double forms): the wall 3D type of a shape, the table of the types offered ("Solid",
// and "Net" once its faces are registered), and the Explode command of the context and Edit
// menus for shapes that break into simpler ones.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"
#include "std/superdraw/hooks.h"

struct Snapper;
struct pseq;

// One row of the wall 3D type table: the key stored in Wall3DType, the label's resource key and
// the six faces.
struct SpdWall3DType {
    const char* key;
    const char* labelKey;
    SpdLineWallFn lineWall;
    SpdPlainLineWallFn plainLineWall;
    SpdShapeWallFn arcWall;
    SpdShapeWallFn plainArcWall;
    SpdShapeWallFn earcWall;
    SpdShapeWallFn earcWallCoarse;
};

void InitWall3DTypes();
void FreeWall3DTypes();
// The rows in the order of insertion.
const std::vector<SpdWall3DType>& GetWall3DTypes();
// The row of the key, or null.
const SpdWall3DType* FindWall3DType(const char* key);
// The shape's own type row ("Solid" when it names none or an unknown one).
const SpdWall3DType* GetShapeWall3DType(const Snapper* shape);

void InitSpdBasicWall();
intptr_t SpdBasicWallContextMenu(Snapper* shape, pseq* items, PointValue p);
void ExplodeSelected();
void SpdExplodeEditMenu(const char* ignored, const char* window, const char* menu, pseq* items);
