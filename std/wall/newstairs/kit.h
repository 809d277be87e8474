// What the classes of the new stairs family share inside the package: property access, the
// parent class's slots and the surfaces they declare.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "kernel/basic/geom.h"

#include "kernel/basic/enum.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "std/common/classkit.h"

struct Graph;
struct SurfaceTable;
struct TrimSet3D;

namespace stairs {

constexpr double kPi = 3.141592653589793;
constexpr const char* kPkg = "StdCommonWall";
constexpr double kEps = 1e-10;

inline double Real(const PropertyHolder* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

SnapperClass* RectCenter();
template <class Fn> Fn ParentSlot(int32_t slot)
{
    SnapperClass* parent = RectCenter();
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

// The metal texture's path under the installation folder; empty when it would not fit.
const char* MetalTexturePath();

// One surface of the family's tables: colour by palette index (negative for none), material
// name (null for none), the metal texture as second name when asked.
void PutFamilySurface(SurfaceTable* table, const char* name, const char* labelKey, int32_t type,
                      int32_t flag, int colourIndex, const char* colourName, const char* material,
                      bool metalTexture);
// The four surfaces of flights of steps and landings.
void PutStepSurfaces(SurfaceTable* table, bool wood, bool steel);

// The family's shared handlers.
void FollowLock(Snapper* obj);
void WallPartsLoaded(Snapper* obj);
void WallPartsDrawingTypeChanged(Snapper* obj);
void LockPasted(Snapper* obj);
intptr_t WallPartsToolboxActive(Snapper* obj, char* reason);
void RefreshStairsObj(Snapper* obj);
// A drawing's flight, landing or banister whose sizes or levels are not numbers is refused.
int32_t FamilyVerifyLoad(Snapper* obj, int32_t version);
// A cut-out of a floor or roof plane: the outline's filled path (graph id GPath), placed at the
// position with the object's rotation and measured in the plane's two extents, joins the set;
// the outline is deleted. A plane without extent takes none.
void AddStairsCutOut(Snapper* obj, Graph* outline, PointValue position, double extentA,
                     double extentB, TrimSet3D* cutOuts);
// A new graph of one filled path (graph id GPath) through the corners, closed.
Graph* NewCutOutline(std::initializer_list<PointValue> corners);

}  // namespace stairs

// The slots flights of steps and ramps share (level protocol, lock, wall parts, article line,
// body), and their size defaults.
void SetFlightSlots(SnapperClass* klass);
void SetFlightDefaults(SnapperClass* klass, double height);
