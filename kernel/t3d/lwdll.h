// The binding of the rendering kit lads.dll: every call of the program into the kit goes through
// the one CLwDllBaseClass object. It loads the library once, by its full path in the program's
// folder (never through the system's search order), resolves each kit function by its exported
// name the first time it is called, and forwards the call. Without the library, or without one
// function, a call does nothing and answers 0 (a null handle, a null text, status 0), so the
// program keeps running without a renderer; only LiZrTerminate answers LI_STATUS_FAIL then.
//
// Beside the binding: the report of a kit status word on the debug console (ReportLiStatus), the
// range check of shader arguments and the two version queries the crash report shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "libs/lads/lads.h"

// The kit functions bound lazily, by name; LiZrTerminate has its own member below.
// clang-format off
#define ZR_LW_FUNCTIONS(X)                                                                       \
    X(LiInstallModules) X(LiJournalText) X(LiJournalEnd) X(LiVersionString) X(LiAllocate)        \
    X(LiDeallocate) X(LiControlSet) X(LiControlGet) X(LiCallBackSet) X(LiProgressControlSet)     \
    X(LiModuleString) X(LiProgressGetProcessString) X(LiViewSetPinhole) X(LiViewRoll)            \
    X(LiViewSetProjection) X(LiViewSetResolution) X(LiViewAutoClipping) X(LiViewGetClipping)     \
    X(LiViewSetClipping) X(LiBoundsGet) X(LiPrimitiveListCreate) X(LiPrimitiveListSet)           \
    X(LiPrimitiveReferenceExpand) X(LiPrimitiveReferenceDestroy) X(LiShaderListCreate)           \
    X(LiLightListSet) X(LiShaderReferenceDestroy) X(LiLightCreateShadow)                         \
    X(LiLightDestroyShadow) X(LiBackgroundSet) X(LiForegroundSet) X(LiExecute)                   \
    X(LiFacetRefinementCreate) X(LiFacetRefinementSetCriterion)                                  \
    X(LiFacetRefinementGetCriterion) X(LiDriverCreate) X(LiDriverDestroy)                        \
    X(LiDriverFindFromName) X(LiDriverSet) X(LiDriverGet) X(LiDriverEnable)                      \
    X(LiDriverImageType) X(LiDriverSetControl) X(LiDriverReset) X(LiDriverSetCallBack)           \
    X(LiDriverCopyImage) X(LiFileOpen) X(LiFileClose) X(LiImageRead) X(LiImageDestroy)           \
    X(LiPrimitiveCreatePolygon) X(LiPrimitiveCreateMesh) X(LiPrimitiveCreatePolyLine)            \
    X(LiPrimitiveCreateBiLinearPatch) X(LiPrimitiveCreateDisk) X(LiPrimitiveCreateSphere)        \
    X(LiPrimitiveCreateCylinder) X(LiPrimitiveCreateTorus) X(LiPrimitiveCreateInstance)          \
    X(LiPrimitiveSectionCylinder) X(LiPrimitiveSectionTorus) X(LiPrimitiveLinearTrimming)        \
    X(LiPrimitiveDestroy) X(LiPrimitiveSetMaterial) X(LiPrimitiveGetMaterial)                    \
    X(LiPrimitiveSetTransform) X(LiPrimitiveGetTransform) X(LiPrimitiveSetTextureSpace)          \
    X(LiPrimitiveGetTextureSpace) X(LiPrimitiveSetSidedness) X(LiPrimitiveSetShadowCast)         \
    X(LiPrimitiveGetFlags) X(LiPrimitiveGetProperty) X(LiPolygonGetProperty)                     \
    X(LiVertexGetProperty) X(LiVertexResetProperty) X(LiPrimitiveGetContents)                    \
    X(LiContentsFindOffset) X(LiPrimitiveCreateFacets) X(LiPrimitiveTriangulate)                 \
    X(LiTransformCreate) X(LiTransformDefine) X(LiTransformDestroy) X(LiTransformGetMatrix)      \
    X(LiTransformConcatenate) X(LiTransformTranslate) X(LiTransformRotateAxis)                   \
    X(LiTransformScale) X(LiTransformSkew) X(LiMaterialCreate) X(LiMaterialDestroy)              \
    X(LiMaterialSetShader) X(LiMaterialGetShader) X(LiMaterialGetAverageColour)                  \
    X(LiMaterialSetColour) X(LiShaderCreate) X(LiShaderDestroy) X(LiShaderSetArg)                \
    X(LiShaderGetArg) X(LiShaderEnquire) X(LiShaderParameterEnquire) X(LiScreenBufferCreate)     \
    X(LiScreenBufferAllocateData) X(LiScreenBufferSetControl) X(LiScreenBufferSet)               \
    X(LiScreenBufferGet) X(LiScreenBufferDestroy) X(LiPostprocessListSet)                        \
    X(LiPostprocessListGet) X(LiInterfaceCreate) X(LiRenderStyleExecute)
// clang-format on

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
    CLwDllBaseClass();
    ~CLwDllBaseClass();
    CLwDllBaseClass(const CLwDllBaseClass&) = delete;
    CLwDllBaseClass& operator=(const CLwDllBaseClass&) = delete;

    enum Entry {
#define ZR_LW_ENTRY(name) k##name,
        ZR_LW_FUNCTIONS(ZR_LW_ENTRY)
#undef ZR_LW_ENTRY
        kLiZrTerminate,
        kEntryCount
    };

    // One member per kit function, with the kit function's name, arguments and result.
#define ZR_LW_MEMBER(name)                                                                        \
    template <typename... A> decltype(auto) name(A&&... args)                                     \
    {                                                                                             \
        return LwCall<decltype(::name)>::Call(Resolve(k##name, #name), std::forward<A>(args)...); \
    }
    ZR_LW_FUNCTIONS(ZR_LW_MEMBER)
#undef ZR_LW_MEMBER

    // The kit's end: LI_STATUS_FAIL when the function is missing.
    LtStatus LiZrTerminate();

    // 1 when the library was loaded.
    int32_t HasLibrary() const { return module_ ? 1 : 0; }

private:
    // The entry of a function: looked up while it is null and the library is loaded.
    void* Resolve(int entry, const char* name);

    void* module_ = nullptr;
    void* entries_[kEntryCount] = {};
};

// The names of the kit functions the binding resolves, in the binding's order.
const char* const* GetLightWorksFunctionNames(size_t* count);

// The one binding, made (and the library loaded) on the first call; null only when it could not
// be allocated, which every caller treats like a missing function.
CLwDllBaseClass* GetLightWorks();
// Frees the library and forgets the binding; a later GetLightWorks loads it again.
void DeleteLightWorks();

// Calls a kit function through the binding; 0 (or nothing) without a binding.
#define LW_CALL(function, ...)                                \
    ([&]() -> decltype(auto) {                                \
        CLwDllBaseClass* lw_ = GetLightWorks();               \
        using Result_ = decltype(lw_->function(__VA_ARGS__)); \
        if (!lw_) return Result_();                           \
        return lw_->function(__VA_ARGS__);                    \
    }())

// Where the binding finds the kit's library: lads.dll in the program's folder, by its full path.
// Tests put an in-process kit in its place: load answers a module (null: no library), find an
// entry of it by name (null: missing), release frees it. Null fields: the program's own way.
struct LightWorksLibraryHooks {
    void* (*load)();
    void* (*find)(void* module, const char* name);
    void (*release)(void* module);
};
void SetLightWorksLibraryHooks(const LightWorksLibraryHooks& hooks);

// The binding's version: 100 with a binding, 0 without one.
constexpr int32_t kLwBindingVersion = 100;
int32_t GetLwBindingVersion();
// The kit's version text (LiVersionString 0x07050000) in the buffer, cut to size - 1 characters
// and reported when longer; empty without a binding. Answers the buffer.
char* GetLightWorksVersionText(char* buffer, size_t size);

// Shows a kit status on the debug console: the names of its bits and the call written out as
// text ("mLiExecute(renderMode)"); nothing for status 0. The caller goes on as if it had worked.
void ReportLiStatus(LtStatus status, const char* callText);
// Appends one status name to the report text of 512 characters, cut and reported when it is full.
void AppendLiStatusName(char* text, size_t size, const char* name);
// After a shader argument was set or read: a failed status is reported with the shader's class and
// name, the argument and its range and hint as the kit gives them.
void CheckShaderArgRange(LtStatus status, LtHandle shader, const char* argument);
// One shader argument read back (its first four bytes), through the range check; 0 on failure.
int32_t GetShaderIntArg3D(LtHandle shader, const char* argument);
float GetShaderFloatArg3D(LtHandle shader, const char* argument);
