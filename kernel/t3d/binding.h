// What the scene modules use of the renderer binding and the 3D reset: the one CLwDllBaseClass
// object with a member per kit function (named, taking and answering as the kit function), the
// status report, the shader argument check, the preview-build flag and the registration of the
// scene steps that a reset, a shutdown and a run's end take. The binding's own module defines
// them; until it is part of the program the tests supply a kit behind these declarations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "libs/lads/lads.h"

// Calls a kit entry of the function type F when it is there; 0 (or nothing) when it is not.
template <typename F> struct LwCall;
template <typename R, typename... A> struct LwCall<R(A...)> {
    static R Call(void* entry, A... args)
    {
        if (!entry) return R();
        return reinterpret_cast<R (*)(A...)>(entry)(args...);
    }
};

class CLwDllBaseClass {
public:
#define ZR_LW_MEMBER(name)                                                               \
    template <typename... A> decltype(auto) name(A&&... args)                            \
    {                                                                                    \
        return LwCall<decltype(::name)>::Call(Resolve(#name), std::forward<A>(args)...); \
    }
    ZR_LW_MEMBER(LiControlSet)
    ZR_LW_MEMBER(LiControlGet)
    ZR_LW_MEMBER(LiBoundsGet)
    ZR_LW_MEMBER(LiPrimitiveListCreate)
    ZR_LW_MEMBER(LiPrimitiveListSet)
    ZR_LW_MEMBER(LiPrimitiveReferenceDestroy)
    ZR_LW_MEMBER(LiFacetRefinementCreate)
    ZR_LW_MEMBER(LiFacetRefinementSetCriterion)
    ZR_LW_MEMBER(LiFacetRefinementGetCriterion)
    ZR_LW_MEMBER(LiImageRead)
    ZR_LW_MEMBER(LiImageDestroy)
    ZR_LW_MEMBER(LiPrimitiveCreatePolygon)
    ZR_LW_MEMBER(LiPrimitiveCreateMesh)
    ZR_LW_MEMBER(LiPrimitiveCreatePolyLine)
    ZR_LW_MEMBER(LiPrimitiveCreateBiLinearPatch)
    ZR_LW_MEMBER(LiPrimitiveCreateDisk)
    ZR_LW_MEMBER(LiPrimitiveCreateSphere)
    ZR_LW_MEMBER(LiPrimitiveCreateCylinder)
    ZR_LW_MEMBER(LiPrimitiveCreateTorus)
    ZR_LW_MEMBER(LiPrimitiveCreateInstance)
    ZR_LW_MEMBER(LiPrimitiveSectionCylinder)
    ZR_LW_MEMBER(LiPrimitiveSectionTorus)
    ZR_LW_MEMBER(LiPrimitiveLinearTrimming)
    ZR_LW_MEMBER(LiPrimitiveDestroy)
    ZR_LW_MEMBER(LiPrimitiveSetMaterial)
    ZR_LW_MEMBER(LiPrimitiveGetMaterial)
    ZR_LW_MEMBER(LiPrimitiveSetTransform)
    ZR_LW_MEMBER(LiPrimitiveGetTransform)
    ZR_LW_MEMBER(LiPrimitiveSetTextureSpace)
    ZR_LW_MEMBER(LiPrimitiveGetTextureSpace)
    ZR_LW_MEMBER(LiPrimitiveSetSidedness)
    ZR_LW_MEMBER(LiPrimitiveSetShadowCast)
    ZR_LW_MEMBER(LiPrimitiveGetFlags)
    ZR_LW_MEMBER(LiPrimitiveGetProperty)
    ZR_LW_MEMBER(LiPolygonGetProperty)
    ZR_LW_MEMBER(LiVertexGetProperty)
    ZR_LW_MEMBER(LiVertexResetProperty)
    ZR_LW_MEMBER(LiPrimitiveGetContents)
    ZR_LW_MEMBER(LiContentsFindOffset)
    ZR_LW_MEMBER(LiPrimitiveCreateFacets)
    ZR_LW_MEMBER(LiPrimitiveTriangulate)
    ZR_LW_MEMBER(LiTransformCreate)
    ZR_LW_MEMBER(LiTransformDefine)
    ZR_LW_MEMBER(LiTransformDestroy)
    ZR_LW_MEMBER(LiTransformGetMatrix)
    ZR_LW_MEMBER(LiTransformConcatenate)
    ZR_LW_MEMBER(LiTransformTranslate)
    ZR_LW_MEMBER(LiTransformRotateAxis)
    ZR_LW_MEMBER(LiTransformScale)
    ZR_LW_MEMBER(LiTransformSkew)
    ZR_LW_MEMBER(LiMaterialCreate)
    ZR_LW_MEMBER(LiMaterialDestroy)
    ZR_LW_MEMBER(LiMaterialSetShader)
    ZR_LW_MEMBER(LiMaterialGetShader)
    ZR_LW_MEMBER(LiMaterialGetAverageColour)
    ZR_LW_MEMBER(LiMaterialSetColour)
    ZR_LW_MEMBER(LiShaderCreate)
    ZR_LW_MEMBER(LiShaderDestroy)
    ZR_LW_MEMBER(LiShaderSetArg)
#undef ZR_LW_MEMBER

private:
    // The entry of a kit function by its exported name; null when it is missing.
    void* Resolve(const char* name);
};

// The one binding; null only when it could not be made.
CLwDllBaseClass* GetLightWorks();

// Calls a kit function through the binding; 0 (or nothing) without a binding.
#define LW_CALL(function, ...)                                \
    ([&]() -> decltype(auto) {                                \
        CLwDllBaseClass* lw_ = GetLightWorks();               \
        using Result_ = decltype(lw_->function(__VA_ARGS__)); \
        if (!lw_) return Result_();                           \
        return lw_->function(__VA_ARGS__);                    \
    }())

// A kit status shown on the debug console with the call written out ("mLiExecute(renderMode)").
void ReportLiStatus(LtStatus status, const char* callText);
// After a shader argument was set or read: a failed status reported with the shader's class,
// name, the argument and its range and hint.
void CheckShaderArgRange(LtStatus status, LtHandle shader, const char* argument);

// 1 while the OpenGL preview or the Viz3I export builds its scene.
int32_t IsPreview3DBuild();
// The 3D reset that every new scene starts with.
void Reset3D();

// The steps of a reset, of the shutdown and of a run's end that belong to the shared states,
// the primitives with their caches and deletion batches, and the extrusion.
struct Scene3DSteps {
    void (*freeStates)();
    void (*deleteStateTables)();
    void (*initStates)();
    void (*releasePrimCache)();
    void (*releaseMaterials)();
    void (*clearPrimAttributes)();
    void (*freeExtrusion)();
    void (*beginPrimDelete)();
    void (*markPrimForDelete)(LtHandle primitive);
    void (*endPrimDelete)();
};
void SetScene3DSteps(const Scene3DSteps& steps);
