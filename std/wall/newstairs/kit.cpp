// What the new stairs family's classes share.
#include "std/wall/newstairs/kit.h"

#include <cstdio>
#include <iterator>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/class/select/select.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/t3d/trimseq.h"
#include "std/wall/upgrade.h"
#include "std/wall/wallsyms.h"

// Supplies the behaviour the stairs classes have in common: surfaces, drawing lock and visibility,
// load checks, redrawing and the outlines cut out of other parts. Several functions have the form
// of class slots and call the parent's slot where there is one, before or after their own work as
// the order requires. Lock and visibility come from global settings and are copied into an object
// on events such as loading and pasting. NewCutOutline makes the graph that AddStairsCutOut then
// takes over.
ZR_SOURCE_NAME("std/wall/newstairs/kit");

namespace stairs {

SnapperClass* RectCenter() { return static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass")); }

// Returns one static buffer that each call rewrites, so the pointer must not be freed or altered.
// An empty string means that there is no usable path.
const char* MetalTexturePath()
{
    static char path[1000];
    const char* home = GetHomeDir();
    // snprintf returns the length the whole path needs, without the terminator: 999 characters
    // still fit, while 1000 or more mean it was cut.
    const int n =
        std::snprintf(path, sizeof path, "%s/std/res/common/textures/metalstucco.jpg", home);
    // A cut path would name another file: the surface goes without its picture, and says so.
    if (n < 0 || n >= int(sizeof path)) {
        ZR_ERROR("ERROR", "%s",
                 "The metal texture's path is longer than 1,000 characters and is not used");
        path[0] = '\0';
    }
    return path;
}

// Optional parts are left out by value: a negative colourIndex gives no colour and a null material
// no material.
void PutFamilySurface(SurfaceTable* table, const char* name, const char* labelKey, int32_t type,
                      int32_t flag, int colourIndex, const char* colourName, const char* material,
                      bool metalTexture)
{
    SurfaceColor* colour =
        colourIndex >= 0 ? NewSurfaceColor(GetIndexColor(colourIndex), colourName, nullptr, nullptr)
                         : nullptr;
    SurfaceMaterialName* texture = nullptr;
    // The path is tested first because it is empty when too long; the surface is then still
    // registered, only without its picture.
    if (metalTexture && *MetalTexturePath()) texture = NewSurfaceMaterialName(MetalTexturePath());
    PutStdSurface(table, NewSurface(name, labelKey, type, flag, colour,
                                    material ? NewSurfaceMaterialName(material) : nullptr, texture,
                                    NewTextureSpace("local auto axis", 0)));
}

// The flags are independent: both give four surfaces, neither gives none.
void PutStepSurfaces(SurfaceTable* table, bool wood, bool steel)
{
    if (wood) {
        PutFamilySurface(table, "WoodenSides", "SrfStairsFrame", kSurfaceState, 0, 27, "Brown",
                         "WrappedBeech", false);
        PutFamilySurface(table, "WoodenSteps", "SrfStairSteps", kSurfaceState, 1, 29, "DarkBrown",
                         "Beech", false);
    }
    if (steel) {
        PutFamilySurface(table, "SteelSides", "SrfStairsSteelFrame", kSurfaceState, 0, -1, nullptr,
                         "PastelBlue", false);
        PutFamilySurface(table, "SteelSteps", "SrfStairSteelSteps", kSurfaceTexture, 1, 2, "Grey",
                         "Beech", true);
    }
}

// Copies the lock as it is now, so it has to run again whenever an object arrives by loading or
// pasting.
void FollowLock(Snapper* obj) { PutProp(obj, &zp::LockedOnDrawing, IsSuperDrawLocked()); }

void WallPartsLoaded(Snapper* obj)
{
    // The parent goes first, so the current lock and visibility have the last word over what it
    // sets.
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    FollowLock(obj);
    PutZVisible(obj, GetWallPartsVisible());
}

void WallPartsDrawingTypeChanged(Snapper* obj)
{
    // Visibility is set before the reshape, so that the reshape already works with the new state.
    PutZVisible(obj, GetWallPartsVisible());
    ReshapeObj(obj);
}

void LockPasted(Snapper* obj)
{
    // Here the lock goes before the parent, whose paste handling thus finds it already set.
    FollowLock(obj);
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdPasted)) parent(obj);
}

intptr_t WallPartsToolboxActive(Snapper* obj, char* reason)
{
    auto parent = ParentSlot<intptr_t (*)(Snapper*, char*)>(kSelToolboxActive);
    // Without a parent slot the toolbox counts as active; a parent's 0 is final, whatever the
    // settings below say.
    const intptr_t on = parent ? parent(obj, reason) : 1;
    return on && GetWallPartsVisible() == 1 && IsSuperDrawLocked() == 0 ? 1 : 0;
}

// A result of 0 rejects the object. The position, rotation and listed sizes are checked before the
// parent runs, so it is not given infinite or NaN values in them.
int32_t FamilyVerifyLoad(Snapper* obj, int32_t version)
{
    static const EnumSym kReals[] = {&zcs::width,
                                     &zcs::depth,
                                     &zcs::height,
                                     &zp::z,
                                     &StdWallProp::oldZ,
                                     &StdWallProp::StairStepHeight,
                                     &StdWallProp::LandingWidthSave,
                                     &StdWallProp::LandingDepthSave,
                                     &zap::UpThick,
                                     &zap::DownThick};
    const char* name = obj->klass ? static_cast<ClassRecordHead*>(obj->klass)->name : "?";
    if (!CheckFiniteOnLoad(obj, name, obj->p, obj->rot, kReals, std::size(kReals))) return 0;
    auto parent = ParentSlot<int32_t (*)(Snapper*, int32_t)>(kStdVerifyLoad);
    return parent ? parent(obj, version) : 1;
}

// The reshape runs inside RefreshObj, so that the change of shape and the redraw belong together.
void RefreshStairsObj(Snapper* obj)
{
    RefreshObj(obj, [obj] { ReshapeObj(obj); });
}

// Takes the outline over in either case: it is deleted here or handed on with the cut-outs, so the
// caller must not use or delete it afterwards.
void AddStairsCutOut(Snapper* obj, Graph* outline, PointValue position, double extentA,
                     double extentB, TrimSet3D* cutOuts)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative extents;
    // a test for <= 0 would let NaN through.
    if (!cutOuts || !(extentA > 0) || !(extentB > 0)) {
        DeleteGraph(outline);
        return;
    }
    AddTrimGraph3D(cutOuts, outline, &gd::GPath, position.x, position.y, obj->rot, 0, 1, 0, extentA,
                   extentB, 1, 0.04);
}

// The corners are joined in the order given, so they must follow the contour. The caller owns the
// graph until it passes it on.
Graph* NewCutOutline(std::initializer_list<PointValue> corners)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    bool first = true;
    for (const PointValue& p : corners) {
        // The first corner only sets the starting point: four corners give one move and three
        // lines.
        if (first)
            GPathMoveToXY(path, p.x, p.y);
        else
            GPathLineToXY(path, p.x, p.y);
        first = false;
    }
    EndGPath(path, 1);
    return g;
}

}  // namespace stairs
