// What the holders that stand on a table in the plan and on a board in the front look share
// (the CD holder, the wine rack): the switch back to the plan when they leave the board, the
// refusal to go onto a board while they hold things, going when taken off the board, their one
// article line, their stand height, their place in 3D and the stacking of what lies on their
// line. Each class keeps its own drawings, lines, texts and sizes.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct ItemList;
struct Snap;
struct Snapper;
struct SnapperClass;

// True in the plan look, and for the class itself.
bool PvnHolderPlan(const Snapper* obj);
// The snap that puts the holder on a board's shelf line.
Snap* PvnHolderSnaps(Snap* list);
// A holder's two looks: its drawings in the plan and from the front, its outline in each (the
// plan's a rectangle, the front's its bars unfilled), its lines (remade in place when given a
// list), and the lines it takes things on in the plan and on a board (either may be null).
struct PvnHolderLook {
    Graph* (*plan)();
    Graph* (*front)();
    double width, depth;
    void (*frontOutline)(Graph* g, const rgb* fill);
    Attach* (*attaches)(Attach* list, Snapper* obj);
    EnumSym planLine, frontLine;
};
// The outline of the look it has; the plan's for the class itself.
Graph* PvnHolderOutline(const Snapper* obj, const PvnHolderLook& look);
// Its graphs, its board snap and its lines for the look it has.
void PvnHolderReshape(Snapper* obj, const PvnHolderLook& look);
// Switches to the plan look when the holder has no board, turns its lines on for the look it
// has, and takes the board's layer while on it.
void PvnHolderStateChange(Snapper* obj, const PvnHolderLook& look);
// Puts the things on its line over it, the lowest first; lyingOnly leaves out those that are not
// horizontal accessories.
int32_t PvnHolderStackLayer2(Snapper* obj, int32_t n, EnumSym line, bool lyingOnly);
// Its article: listed by the plan in the plan look, through its board in the front look.
void PvnHolderParts(Snapper* obj, ItemList* list, const char* article);
void PvnHolderRefParts(Snapper* obj, Snapper* owner, ItemList* list, const char* article);
// Where things stand on it: its height under its own z in the plan; on a board the board's
// stand height less boardDrop.
double PvnHolderStandOn(Snapper* obj, PointValue p, double height, double boardDrop);
void PvnHolderInfo(const char* textKey);
// The class under the object cursor with the shared slots set (null without the parent).
SnapperClass* PvnNewHolderClass(const char* name);
// Its place and turn in 3D: its own in the plan, on what carries it in the front look; false
// when a front-look holder stands on nothing.
bool PvnHolderOrigin(Snapper* obj, Point3Value* origin, double* rot);
// Its sizes and look flags; a width of 0 is left unset.
void PvnPutHolderProps(SnapperClass* klass, double width, double height, double depth,
                       double thick);
