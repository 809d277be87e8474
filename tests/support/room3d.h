// The furnished-room scene, shared by the kit's tests and ./bench: the room of roomplan.h made
// through the kit's entry points, with a window to a graduated sky, the floor lamp and the pendant
// lamp lit as goniometric lights by the two IES files given and the sun through the window; about
// 200,000 facets under the kernel's full control set. Built by function pointers, so that it serves
// a linked kit and a loaded lads.dll alike.
#pragma once

#include <cstdint>
#include <string>

#include "libs/lads/lads.h"

namespace room3d {

#define ROOM3D_ENTRIES(X)          \
    X(LiMaterialCreate)            \
    X(LiMaterialDestroy)           \
    X(LiMaterialSetShader)         \
    X(LiMaterialGetShader)         \
    X(LiShaderCreate)              \
    X(LiShaderDestroy)             \
    X(LiShaderSetArg)              \
    X(LiPrimitiveCreateMesh)       \
    X(LiPrimitiveCreateSphere)     \
    X(LiPrimitiveCreateCylinder)   \
    X(LiPrimitiveCreateTorus)      \
    X(LiPrimitiveCreateDisk)       \
    X(LiPrimitiveCreateInstance)   \
    X(LiPrimitiveSectionTorus)     \
    X(LiPrimitiveSetMaterial)      \
    X(LiPrimitiveSetTransform)     \
    X(LiPrimitiveSetTextureSpace)  \
    X(LiPrimitiveSetShadowCast)    \
    X(LiPrimitiveDestroy)          \
    X(LiPrimitiveListCreate)       \
    X(LiPrimitiveListSet)          \
    X(LiPrimitiveReferenceDestroy) \
    X(LiTransformCreate)           \
    X(LiTransformTranslate)        \
    X(LiTransformRotateAxis)       \
    X(LiTransformDestroy)          \
    X(LiShaderListCreate)          \
    X(LiLightListSet)              \
    X(LiShaderReferenceDestroy)    \
    X(LiLightCreateShadow)         \
    X(LiBackgroundSet)             \
    X(LiViewSetPinhole)            \
    X(LiViewSetResolution)         \
    X(LiViewAutoClipping)          \
    X(LiControlSet)                \
    X(LiFacetRefinementCreate)     \
    X(LiFacetRefinementSetCriterion)

// The entry points the room is built through.
struct Kit {
#define ROOM3D_FIELD(name) decltype(&::name) name = nullptr;
    ROOM3D_ENTRIES(ROOM3D_FIELD)
#undef ROOM3D_FIELD
};

// The kit linked into the caller.
template <int = 0> Kit LinkedKit()
{
    Kit k;
#define ROOM3D_LINK(name) k.name = &::name;
    ROOM3D_ENTRIES(ROOM3D_LINK)
#undef ROOM3D_LINK
    return k;
}

// The kit of a loaded library: lookup(name) answers the entry's address.
template <class Lookup> Kit LoadedKit(Lookup lookup)
{
    Kit k;
#define ROOM3D_LOAD(name) k.name = reinterpret_cast<decltype(&::name)>(lookup(#name));
    ROOM3D_ENTRIES(ROOM3D_LOAD)
#undef ROOM3D_LOAD
    return k;
}

// The view into the room: from beside the door towards the corner with the vitrine.
constexpr float kEye[3] = {4.65f, 3.72f, -1.62f};
constexpr float kTarget[3] = {1.35f, 0.75f, -0.92f};
constexpr float kUp[3] = {0, 0, -1};
constexpr double kAngle = 62;  // degrees across the picture

struct Lamps {
    std::string floorLamp;  // IES files of the two goniometric lights
    std::string pendant;
};

// The controls of the kernel's renders: quick (Gouraud and photo preview), full (full and
// ray-traced photo, VRML) and the hidden-line mask.
void QuickControls(const Kit& kit);
void FullControls(const Kit& kit);
void HiddenControls(const Kit& kit);

// Builds the room and installs it: primitives, lights (with their shadows when `shadows`), the
// sky behind the window, the view at width x height with automatic clipping. Answers the number
// of primitives installed.
uint32_t ShowRoom(const Kit& kit, const Lamps& lamps, uint32_t width, uint32_t height,
                  bool shadows);

}  // namespace room3d
