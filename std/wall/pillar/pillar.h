// Free-standing pillars: Pillar1, a rectangular pillar, and Pillar2, a round one, both from the
// base Pillar, with their handles (PillarStretchClass). A pillar stands anywhere, is resized
// symmetrically about its centre, carries the wall's surfaces and offers on its sides the attach
// lines of a wall's faces, so that what stands against walls stands against it.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Graph;
struct Snap;
struct Attach;
struct Snapper;

void DefinePillarStretchClass();
void DefinePillarClass();
void DefinePillar1Class();
void DefinePillar2Class();

// 1 for a pillar (Pillar or a class derived from it); 1 for a round one (Pillar2 or derived).
int32_t IsPillar(const Snapper* obj);
int32_t IsRoundPillar(const Snapper* obj);

// The plan graphs: a rectangle w by d or a disc of radius r about the centre.
Graph* PillarRectSymbol(double w, double d);
Graph* PillarRectOutline(double w, double d);
Graph* PillarRoundSymbol(double r);
Graph* PillarRoundOutline(double r);
// Snaps and attaches; a list is reshaped in place.
Snap* PillarRectSnaps(Snap* list, double w, double d);
Attach* PillarRectAttaches(Attach* list, double w, double d);
Snap* PillarRoundSnaps(Snap* list, double r);
Attach* PillarRoundAttaches(Attach* list, double r);

// The size a handle asks for when the pointer is at m, for a pillar centred on p turned by rot:
// the pillar grows symmetrically to reach the pointer. handle is zn::left, right, up or down.
double GetPillarHandleSize(EnumSym handle, PointValue p, double rot, PointValue m);

// How far, in the pillar's own axes, what hangs at a draw point or on a side line moves when
// the handle grew the pillar by delta: with the face it belongs to, by delta / 2 outward.
PointValue GetPillarAttachShift(EnumSym handle, EnumSym attach, double delta, bool round);

// The status texts: "Length ... Width ..." of a rectangular pillar, "Radius ..." of a round one.
void PutPillarStatusText(Snapper* pillar);

// The pillar's height for its body: WallLeftHeight, else the class height.
double GetPillarHeight(const Snapper* pillar);
