// Small steps the series' accessories share beyond their own classes: the toolbox picture of the
// trouser and tie holders, the fit rules of the shoe rack and the shelves' line places, the enter
// step of the gable accessories, and the enter, stand-on height and horizontal line of the
// free-floating shelves (the media trays among them).
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct PropertyHolder;
struct Snap;
struct Snapper;

// A box's three faces (top at z, front at y + b, side at x) of line type 4, filled with the
// path's default: the second graphs and the class pictures of the accessories.
void DravikQ5OutlineBox(Graph* parent, double x, double y, double z, double a, double b, double c);
// The snap diff of an accessory on an upright's line: its VertAccSnapDiff, else 0.2205.
double DravikQ5VertAccSnapDiff(const PropertyHolder* obj);
// The left snap of an accessory that hangs on an upright's line: at the projection of (0, 0, z),
// angle pi/2, Q5ShelfLineV, zgroup left, its symbol shown at drawPos. The caller adds its types.
Snap* DravikQ5LeftLineSnap(double z, PointValue drawPos);
// The two inactive line-check snaps after prev (left2 at (0, -diff, z1), none at (0, diff, z2),
// both kept out of the drag), drawn through the shared projection; answers the last.
Snap* DravikQ5LineCheckSnaps(Snap* prev, double diff, double z1, double z2);
// The items of the owner's line that pass the filter and are not hidden, each given the next
// second layer from n on (and numbering what it carries); answers the next free value.
int32_t DravikQ5NumberLineItems(Snapper* owner, EnumSym line, int32_t (*filter)(Snapper*),
                                bool backwards, int32_t n);
// The object reshaped, then a copy of its graph in a group of scale 3.
Graph* TrouserHolderToolboxShape(Snapper* obj);
// 1 for a width within 1e-10 of 0.46, 0.65 or 0.85.
int32_t ShoeRackWidthFits(Snapper* obj, double width);
// 1 when the section is not 0.25 deep (1e-10 or more from it); 0 for no section.
int32_t ShelfDepthNot25(Snapper* obj, Snapper* section);
// 1 when the place lies less than 0.2 below the first end of the line: p.y + 0.2 beyond the end's
// y by 1e-10 or more. No line: 0.
int32_t ShelfClearanceBelowTop(const Attach* line, PointValue p);
// GableAcc's enter, then the object's own reshape.
void GableAccEnterReshape(Snapper* obj, PointValue p);
// A chrome frame, StraighShelfClass's enter, then the object's reshape while it is alive.
void FloatShelfEnter(Snapper* obj, PointValue p);
// StraighShelfClass's stand-on height less 0.018.
double FloatShelfStandOn3Dz(Snapper* obj, PointValue p);
// The ShelfHor line, at (0.035, 0.7 x depth) when the tray is open, else (0.035, 0); kind 2.
Attach* FloatShelfStd25DAttach(Snapper* obj, PointValue* offset, int32_t* kind);
