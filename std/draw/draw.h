// The base classes of the 2D drawing shapes: BasicDraw (the packed drawing attributes, their
// conversion from drawings before version 201, and the dashed temporary look of a shape that
// cannot be seen while the user works with it), BasicSurf (the fill of closed shapes), BasicLine
// (length limits, end snapping, carrying and loosening of a line, in line/basic.cpp) and DrawEdge
// (the hidden edge object between drawing shapes); and MoveArcNeighbors, with which curved bands
// carry what hangs on them (MoveArcDrawAttachesConnected the drawing shapes alone).
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;

// The attribute word "ZR:property(DrawProps)": line type in bits 0-7 (0 none, 1 solid,
// 2 dashed, 3 thick), line colour index in bits 8-15, fill colour index in bits 16-23 (0 none).
int32_t MakeDrawProps(int32_t lineType, int32_t lineColor, int32_t fillColor);
void PutDrawProps(Snapper* obj, int32_t lineType, int32_t lineColor, int32_t fillColor);
void PutDrawLineType(Snapper* obj, int32_t value);
void PutDrawLineColor(Snapper* obj, int32_t value);
void PutDrawFillColor(Snapper* obj, int32_t value);
int32_t GetDrawLineType(const Snapper* obj);
int32_t GetDrawLineColor(const Snapper* obj);
int32_t GetDrawFillColor(const Snapper* obj);

// The conversion of a shape read from a drawing of the version: below 201 its old properties
// LineType, LineColor and FillColor become the attribute word; 0 (the shape is refused) for an
// old code outside the table, which leaves that property and the following ones in place.
int32_t ConvertOldDrawProps(Snapper* obj, int32_t version);

int32_t IsBasicDraw(const Snapper* obj);
int32_t IsDrawEdge(const Snapper* obj);

// The moveNeighbors slot of curved bands (basePoint, angle1, angle2, saveAngle1, saveAngle2,
// radius, depth and radiusExtendDir): what hangs on the stretched end, radius or depth handle
// moves with it, each point to where it now lies.
void MoveArcNeighbors(Snapper* obj, PointValue v, double angle, EnumSym snapName);
// Of that, only what hangs on the band's draw attaches: for bands whose end neighbours are
// carried otherwise (the rounded corner cabinets). Another handle's name moves nothing.
void MoveArcDrawAttachesConnected(Snapper* obj, PointValue v, double angle, EnumSym snapName);
// The move of a band's point at the local direction t when a radius or width handle moved by v:
// the handle's growth (its move along its direction, radiusExtendDir) along t.
PointValue BandGrowthAt(const Snapper* obj, PointValue v, double t);

// The lazy initialisers of the classes.
void InitBasicDraw();
void InitBasicSurf();
void InitBasicLine();
void InitDrawEdge();
