// The series' chests of drawers: the wood chest and the extension chests with glass, perforated,
// beech, birch, carbon or Pralve fronts, and the metal chests (chrome, green glass, white metal
// with birch veneer fronts). Each is a class of DravikQ5 on CabinetClass defined from one row of
// a table (parent, sizes, front colour, drawers, front style, the slots it sets itself and its
// article's lookup name). A chest hangs in a section's elevation like a cabinet, draws its
// drawer fronts over its height, takes its colours from its toolbox page as it enters (and is
// drawn in them at once) and lists one article of the catalogue. The white metal chests take a
// sliding door and exchange the fronts of the section while they snap, as the front-less
// cabinets do.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;
struct SnapperClass;

void InitWoodChestClass();
void InitWoodChestH75Class();
void InitChestExtGlassDrawersClass();
void InitChestExtPerfDrawersClass();
void InitChestExtBeechDrawersClass();
void InitChestExtW85GlassDrawersClass();
void InitChestExtW85PerfDrawersClass();
void InitChestExtW85BeechDrawersClass();
void InitChestExtBirchDrawersClass();
void InitChestExtW65BirchDrawersClass();
void InitChestExtBirch2DrawersClass();
void InitChestExtGlassDrawers25Class();
void InitChestExtCarbonDrawersClass();
void InitChestExtW85CarbonDrawersClass();
void InitChestPralveDrawersClass();
void InitChestPralveW85DrawersClass();
void InitChestPralve2W63DrawersClass();
void InitMetalChestClass();
void InitMetalChestGlassClass();
void InitMetalChest2Class();
void InitMetalWhiteChestB38Class();
void InitMetalWhiteChestC38Class();
void InitMetalWhiteChestD57Class();

// The classes of the table in their order, for the toolbox page and the tests.
const char* const* DravikQ5ChestNames(int32_t* count);

// ---- Class tests (0 for none) ----
// A ChestExtGlassDrawers or below that is neither a carbon nor a Pralve chest.
int32_t DravikQ5IsPlainChest(Snapper* obj);
// The class is exactly ChestExtCarbonDrawers or ChestExtW85CarbonDrawers.
int32_t DravikQ5IsCarbonChest(Snapper* obj);
// The class is exactly ChestPralveDrawers or ChestPralveW85Drawers.
int32_t DravikQ5IsPralveChest(Snapper* obj);

// ---- Colours and entering ----
void DravikQ5InitBeechDoorCabinet(Snapper* obj);
void DravikQ5InitCarbonChest(Snapper* obj);
void DravikQ5InitPralveChest(Snapper* obj);
void DravikQ5InitPralve2Chest(Snapper* obj);
void DravikQ5InitMetalChest(Snapper* obj);
void DravikQ5InitMetalChestGlass(Snapper* obj);
void DravikQ5InitMetalWhiteChest(Snapper* obj);
// The object's own initFromToolbox, CabinetClass's enter, then its own reshape: it is drawn in
// the colours just chosen.
void DravikQ5EnterChest(Snapper* obj, PointValue p);

// ---- Toolbox availability ----
// The page's wood colour and the class in the valid-colour table of the user's market.
int32_t DravikQ5ChestColorValid(Snapper* obj, void* reason);
// The same, always in CabinetValidColor.
int32_t DravikQ5Chest25ColorValid(Snapper* obj, void* reason);
// Offered unless the colour the page gives it is white.
int32_t DravikQ5PralveChestActive(Snapper* obj, void* reason);

// ---- Pictures ----
// A metal chest: its carcass 0.016 short of the height in the frame colour, the fronts in the
// front colour; chrome for the class picture, the pick colour while dragged.
Graph* DravikQ5NewMetalChestBody(Snapper* obj, double w, double d, double h);
Graph* DravikQ5NewMetalChestGraph(void* unused, Snapper* obj, double w, double d, double h);
void DravikQ5ReshapeMetalChest(Snapper* obj);
Graph* DravikQ5MetalChestToolboxShape(Snapper* obj);
Graph* DravikQ5MetalChestGlassToolboxShape(Snapper* obj);
