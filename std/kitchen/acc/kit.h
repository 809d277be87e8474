// What the kitchen's accessories share: their own surfaces, the one article line of the standard
// components, the parent class's slots, and the closed bodies their 3D shapes are made of.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/t3d/material3d.h"

struct ItemList;
struct PropertyHolder;
struct Snapper;
struct SnapperClass;
struct SolidFrame;
struct pseq;

// A surface of the class's own table with a "local auto axis" space: a material state (type 2)
// or, with a picture, a texture (type 3). The caller ends with LoadClassSurfaces.
void PutKitchenSurface(SnapperClass* klass, const char* name, const char* label,
                       const char* material, int32_t type = 2, int32_t flag = 1,
                       const char* picture = nullptr);

// One article line of the component table "StdComponents" (of StdCommon or above); nothing when
// no package has a row for the key.
void AddKitchenPart(ItemList* list, const char* key, const char* note = nullptr);

// A real property, 0 when absent.
double KitchenReal(const PropertyHolder* holder, EnumSym symbol);

// The object's class or one of its parents is the kitchen class of the name.
bool IsKitchenClass(const Snapper* obj, const char* className);

// A closed box in a solid's frame (z down): x, y in the plan frame, from h0 above the frame's
// origin up by h; 0 for an empty size.
Obj3D KitchenBoxMesh(const SolidFrame& frame, double x, double y, double h0, double w, double d,
                     double h);

// A closed body in the object's plan frame (x, y local, h up from its base at the stand-on level
// base, which is a negated height); appended to parts in the object's surface.
struct KitchenBody {
    Snapper* obj;
    pseq* parts;
    double base;  // the stand-on level of the body's underside

    void Box(double x, double y, double h0, double w, double d, double h, const char* surface);
    // A surface of revolution about the local point (cx, cy): the profile runs from the axis at
    // its first point out and back to the axis at its last, each point (radius, height); n sides.
    void Lathe(double cx, double cy, const std::vector<PointValue>& profile, int32_t n,
               const char* surface);
    // The half disc of radius r whose straight side lies on x = 0 from (0, 0) to (0, 2r).
    void HalfDisc(double r, double h0, double h, int32_t n, const char* surface);
    Obj3D Last() const;
};
// The parts as one body, or 0 when there are none; the list is freed.
Obj3D FinishKitchenBody(KitchenBody& body);
