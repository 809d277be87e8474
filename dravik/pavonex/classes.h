// The classes of the free-standing series that are built: the reference label, the round
// products (two cylinder families and the Kelmar stands), the two wings, their elevation views,
// the wings' boards and the lamp, barrel, tree, CD holder, CDs and logos that stand on them,
// with the drawings the plan, the toolbox and the elevations share.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Attach;
struct DravikColor;
struct Graph;
struct ItemList;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitPvnref2DClass();
void InitCylinderH45Class();
void InitCylinderH65Class();
void InitCylinderH84Class();
void InitCylinder2H45Class();
void InitCylinder2H65Class();
void InitCylinder2H84Class();
void InitCylinder25DClass();
void InitKelmarClass();
void InitKelmarIIClass();
void InitKelmar25DClass();
void InitWingClass();
void InitWing25DClass();
void InitPvnShelfClass();
void InitWing2C1Class();
void InitWing2C2Class();
void InitWing225DClass();
void InitExtraLampClass();
void InitExtraBarrelClass();
void InitExtraXTreeClass();
void InitCDHolderClass();
void InitCDClass();
void InitPvnLogoClass();
void InitPvnLogoQ5Class();
void InitNewspaperClass();
void InitTowelClass();
void InitShoesClass();
void InitHangMapClass();
void InitWineBottleClass();
void InitWineRackClass();
void InitGarmentClass();

// ---- The label ----

// Creates the product's elevation and number once: nothing when the label already refers to a
// live elevation or its product has no elevation class.
void PvnLabelCreateElevation(Snapper* label);
// The label's text: "<PvnRefText><number>" cut to size - 1 characters (reported once).
void PvnLabelRefreshText(Snapper* label, int32_t size);

// ---- The round products ----

// The drop of every round product: the parent's drop, then a label when none is on the centre.
void PvnDropProduct(Snapper* obj, double x, double y);
// A new label inserted and connected on the product's centre, which numbers itself.
void PvnInsertRefLabel(Snapper* product);
// The nominal height of a cylinder of the family (0 the first, 1 the second), in whole cm.
int32_t PvnNominalHeightCm(int32_t family, double height);
// The label text shown on the product, "" without a label.
const char* PvnProductRefText(Snapper* product);

Graph* MakeCylinderFrontGraph(double h);
Graph* MakeCylinder2FrontGraph(double h, rgb fill);
Graph* MakeKelmarFrontGraph(int32_t flag);
Graph* MakeKelmarBaseGraph();

// ---- The wings ----

// The plan's rods of a wing of the width: 0.2 from each end, and the middle at 2 m.
std::vector<double> PvnWingRods(double w);
// "Pvn WingW<width cm><frame colour>".
void PvnWingKey(const Snapper* wing, char* key, int32_t size);
// The label's point centre (w/2, d), the carrying DrawCenter and the four corners' Draw points.
Attach* PvnProductAttaches(Attach* list, double w, double d);
// The drop of a wing: the parent's drop, then a label when none is on the centre.
void PvnProductDrop(Snapper* product, PointValue p);
// The wall snap centre active exactly while the snap up is free (the drag's start).
void PvnWallSnapWhileDragged(Snapper* product);
// The article lines of what stands in the product's elevation (their getRefParts).
void PvnAddElevationParts(Snapper* product, ItemList* list);
// Wing2: plate depth, shelf thickness (glass thinner) and the height of shelf i on the line.
double PvnWing2PlateDepth(const Snapper* unit);
double PvnWing2ShelfThickness(const Snapper* unit);
double PvnWing2ShelfZ(int32_t i);
Graph* MakeWingPicture(double w);
Graph* MakeWing25DGraph(double w, const char* text);
Graph* MakeWing2Icon(double w, rgb colour);
Graph* MakeWing2PlanGraph(Snapper* unit);
Graph* MakeWing225DGraph(const char* text);

// ---- The wings' elevations and boards ----

// The class of an elevation of the wings, its shared slots set.
SnapperClass* PvnDefineElevation(const char* name, void (*reshape)(Snapper*));
Snap* PvnViewSideSnaps(Snap* list, PointValue left, PointValue right);
// The left and right joint points; the right one in last.
Attach* PvnViewSideAttaches(Attach* list, PointValue left, PointValue right, Attach** last);
intptr_t PvnViewUpdateStateChange(Snapper* view);
void PvnViewMoveNeighbors(Snapper* view, PointValue d, double angle, EnumSym group);
// The view, then the visible boards on its centre line first to last: the next free layer.
int32_t PvnViewStackLayer2(Snapper* view, int32_t n);
void PvnViewBeginAnimation(Snapper* view, PointValue offset);
void PvnViewEndAnimation(Snapper* view, PointValue moved, double turned);
void PvnWing25DRef3DPos(Snapper* view, Attach* attach, double* x, double* y, double* z);
// Every elevation's joints: off while it is inserted automatically, on again after an update.
void PvnViewDropQuiet(Snapper* view);
void PvnViewSidesOn(Snapper* view);
void PvnViewShowProductInfo(Snapper* view);
// A board of the size and colour put on the line at the point (drawing coordinates); null for
// an attach that is not a line.
Snapper* PvnAutoInsertShelf(Attach* line, double w, double d, double h, PointValue at,
                            const DravikColor* colour);
double PvnShelfStandOn3Dz(Snapper* board, PointValue p);

// ---- What stands on the boards ----

struct SnapAngle;
// The snap of a dressing thing onto a shelf line: a free place among the horizontal accessories
// where it fits, its front drawing then; refused (its dontSnap) otherwise.
int32_t PvnSnapOnShelfLine(Snapper* obj, PointValue p, const SnapAngle* placement);

// 1 when the object has one of the main series' media tray lines (CDLine1 to CDLine6).
int32_t PvnHasCDLines(Snapper* obj);
// Where a CD stands in 3D, from what holds it in its state; unchanged in the plan's states.
void PvnCDRef3DPos(Snapper* cd, Attach* line, double* x, double* y, double* z);

// The 3D bodies (class slot get3D).
intptr_t PvnWingGet3D(Snapper* obj, int32_t quality);
intptr_t PvnWing2Get3D(Snapper* obj, int32_t quality);
intptr_t PvnShelfGet3D(Snapper* obj, int32_t quality);
intptr_t PvnCylinderGet3D(Snapper* obj, int32_t quality);
intptr_t PvnCylinder2Get3D(Snapper* obj, int32_t quality);
intptr_t PvnKelmarGet3D(Snapper* obj, int32_t quality);
intptr_t PvnExtraGet3D(Snapper* obj, int32_t quality);
// The paper holder's wire frames, a by b round its centre, in the order they are drawn.
struct PvnPaperFrame {
    double a, b;
};
const std::vector<PvnPaperFrame>& PvnPaperHolderFrames();
void InitPaperHolderClass();
intptr_t PvnPaperHolderGet3D(Snapper* obj, int32_t quality);
// A face of a piece in the shared projection: its model corner, its turn (a, b) and its size.
struct PvnFace {
    double x, y, z, a, b, w, d;
};
// Three faces of a piece as a sub-graph, filled with line type 4, or outlined only without fill.
void PvnAddPiece(Graph* g, const PvnFace (&faces)[3], const rgb* fill);
// What the garment and the pieces hung on wardrobe fittings share: the edge-on look (YLine) set
// and redrawn; flat again once nothing hangs at down; the stack's next layer; gone when let go.
void PvnTurnEdgeOn(Snapper* obj, int32_t edgeOn);
intptr_t PvnHungDontSnap(Snapper* obj, PointValue p);
intptr_t PvnHungUpdateStateChange(Snapper* obj);
int32_t PvnHungStackLayer2(Snapper* obj, int32_t n);
void PvnHungDisconnected(Snapper* obj, Snapper* other, Snap* snap);
void InitTieClass();
void InitTrousersClass();
// One surface of the class's own table (made or copied from its parent's first), in the texture
// space "local auto axis"; the picture is the second name of a texture surface, or null.
void PvnPutClassSurface(SnapperClass* klass, const char* name, const char* label, int32_t type,
                        int32_t flag, const char* material, const char* picture = nullptr);
// The toolbox picture of a class from the product's icon folder, width x height; null when the
// file is missing.
Graph* PvnToolboxIcon(const char* file, double width, double height);
// The Extra dialog of the lamp, barrel and tree: built on the first open, then shown.
void PvnOpenExtraDialog();
intptr_t PvnCDHolderGet3D(Snapper* obj, int32_t quality);
intptr_t PvnCDGet3D(Snapper* obj, int32_t quality);
intptr_t PvnLogoGet3D(Snapper* obj, int32_t quality);
// Newspapers, towels and shoes: their body where they lie or stand, and where they stand on a
// host's line in 3D (unchanged while they lie in the plan).
intptr_t PvnLyingGet3D(Snapper* obj, int32_t quality);
void PvnLyingRef3DPos(Snapper* obj, Attach* line, double* x, double* y, double* z);
// Where a thing on a wing's board (connected at the snap) stands in 3D: at the board's top over
// its place along the board's line, in the wing's frame; false off such a board.
// Where a hanging file hangs in 3D: along its host's rail, from the host's own place.
void PvnHangMapRef3DPos(Snapper* file, Attach* line, double* x, double* y, double* z);
bool PvnOnWingBoard(Snapper* obj, EnumSym snap, Point3Value* origin, double* rot);

// The toolbox entries (toolbox package, anti-alias and force-frame flags).
SnapperClass* PvnSelectKelmar(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* PvnSelectKelmarII(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* PvnSelectRound(const char* toolboxPkg, const char* className, int32_t a, int32_t b);
