// What the five solids (box, cylinder, sphere, torus, cone) share: their surface, the dimension
// dialog opened for the selected solid and its values written back with the redraw they need,
// the context-menu entry, the article line, standing on what they are dropped on, and their 3D
// body: built from the kernel's primitives at the solid's elevation z (the base at -z above the
// floor), turned by RotateX/RotateY/RotateZ (degrees) and the plan rotation, with the solid's
// surface and a "local auto axis" texture space.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/t3d/material3d.h"

struct Graph;
struct ItemList;
struct PopupCallArgs;
struct Snapper;
struct SnapperClass;
struct pseq;

// The class's own surface of the name, a material state, with a "local auto axis" space.
void DeclareSolidSurface(SnapperClass* klass, const char* surface, const char* label,
                         const char* state);

// The dialog: the member's own arguments come from put; the elevation, its lock and the title are
// added. Answers the dialog's popup callback, 0 when the selection is no solid of the class.
typedef void (*SolidArgsFn)(Snapper* solid, PopupCallArgs* args);
typedef void (*SolidApplyFn)(void* solid, PopupCallArgs* args);
intptr_t OpenSolidSetup(const char* className, const char* titleKey, SolidArgsFn put,
                        SolidApplyFn apply);
// The dialog's values back: a value is stored only when it differs from the present one by 1e-10
// or more; the marks say what changed.
struct SolidMarks {
    bool plan = false, threeD = false;
};
double SolidArg(const PopupCallArgs* args, const char* key, double absent);
void StoreSolidValue(Snapper* solid, EnumSym symbol, double value, bool plan, SolidMarks* marks);
// Elevation, its lock and the rotations of the keys given (rotationX/Y/Z into RotateX/Y/Z).
void StoreSolidPlacement(Snapper* solid, const PopupCallArgs* args,
                         std::initializer_list<const char*> rotations, SolidMarks* marks);
// The redraw the marks ask for, then the arguments freed.
void FinishSolidApply(Snapper* solid, const SolidMarks& marks, PopupCallArgs* args);

// The radius handles of the round solids, placed again in order when a list is given.
struct RoundSnap {
    EnumSym name;
    double x, y, angle;
    bool active, marker;
};
struct Snap;
Snap* BuildRoundSolidSnaps(Snap* list, std::initializer_list<RoundSnap> snaps);
// The four round solids' class set-up: radius-stretch handles, second layer, the centre attach.
void SetUpRoundSolidClass(SnapperClass* klass);
// A plan graph of one filled circle in the colour given.
Graph* SolidDiscGraph(double radius, rgb colour);
void EnterRoundSolid(Snapper* solid, PointValue p);
void DropRoundSolid(Snapper* solid, PointValue p);
void AddSolidMenuItems(pseq* items, void (*open)());
// "%s: %s" of a label key and a length with its unit.
void AddSolidPart(ItemList* list, const char* component, const char* note);
const char* SolidLength(double metres, char* buffer, int withUnit);

// The solid upright while RotateY is below 90 degrees or above 270 (not within 1e-10 of either).
int32_t IsSolidUpright(const Snapper* solid);

// 3D bodies. Local points are in the solid's frame (x, y along its plan axes, z down, the base
// at z 0); the frame turns about the pivot.
struct SolidFrame {
    double m[3][3];
    Point3Value origin, pivot;
    Point3Value Map(Point3Value local) const;
    Point3Value Direction(Point3Value local) const;
};
SolidFrame GetSolidFrame(const Snapper* solid, double rotateX, double rotateY, double rotateZ,
                         Point3Value pivot);
// A mesh of polygons (each a list of local vertex numbers, counter-clockwise seen from outside).
Obj3D SolidMesh3D(const SolidFrame& frame, const std::vector<Point3Value>& vertices,
                  const std::vector<std::vector<int32_t>>& polygons);
// The primitive dressed in the solid's surface; 0 stays 0.
Obj3D DressSolid3D(Snapper* solid, Obj3D primitive, const char* surface);
double SolidReal(const Snapper* solid, EnumSym symbol);

// The members.
void InitBox3DClass();
void InitCylinder3DClass();
void InitSphere3DClass();
void InitTorus3DClass();
void InitCone3DClass();
int32_t IsBox3D(const Snapper* obj);
void OrderBox3DStack(Snapper* box);
void UpdateBox3DElevation(Snapper* box);
// The torus's radius of the ring's centre line and tube diameter from the dialog's inner and
// outer radius; the outer stays at least 0.001 beyond the inner.
void TorusFromRadii(double in, double out, double* radius, double* depth);
