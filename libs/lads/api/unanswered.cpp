// The entry points not yet answered by the scene store: each answers LI_STATUS_UNSUPPORTED or a null result.
#include "libs/lads/lads.h"

// The parameters keep their names so the signatures stay readable, and [[maybe_unused]] stops the
// unused-parameter warning that an empty or constant body would raise. The functions below follow
// the same pattern. With a void return, the caller gets no sign of whether anything was installed.
LADS_API void LiInstallModules([[maybe_unused]] unsigned char flag)
{
}

// Changes no state: values stored through lads::SetControl stay in place after this call, since
// only lads::ResetControls empties that map.
LADS_API LtStatus LiZrTerminate(void)
{
    return LI_STATUS_UNSUPPORTED;
}

// The text is neither read nor kept, so the caller may reuse or free its buffer at once.
LADS_API void LiJournalText([[maybe_unused]] const char* text)
{
}

LADS_API void LiJournalEnd(void)
{
}

// The answer is a null pointer and not an empty string, whatever the format, so a caller must test
// it before printing or measuring it.
LADS_API const char* LiVersionString([[maybe_unused]] uint32_t format)
{
    return 0;
}

// Null comes back for every size, zero included, so callers take the path they have for an
// exhausted heap. No block is ever handed out here, which is why LiDeallocate has nothing to give
// back.
LADS_API void* LiAllocate([[maybe_unused]] uint32_t bytes)
{
    return 0;
}

// Leaves the block alone: memory that came from another allocator still belongs to its owner after
// this call.
LADS_API void LiDeallocate([[maybe_unused]] void* block)
{
}

// Does not forward to lads::SetControl, so the value is neither checked nor stored. That function
// uses the same status for an unknown code; here the status says nothing about the code, because
// it is not looked at.
LADS_API LtStatus LiControlSet([[maybe_unused]] uint32_t control, [[maybe_unused]] const LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

// `value` is left unwritten, so the caller's struct keeps what it held before. Read it only when
// the status is LI_STATUS_OK.
LADS_API LtStatus LiControlGet([[maybe_unused]] uint32_t control, [[maybe_unused]] LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

// The function pointer is dropped, not registered, so nothing is called back on account of this
// call.
LADS_API LtStatus LiCallBackSet([[maybe_unused]] uint32_t kind, [[maybe_unused]] LtFunc function)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiProgressControlSet([[maybe_unused]] uint32_t module, [[maybe_unused]] uint32_t control, [[maybe_unused]] const LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

// Null for each module number, so a message built from this name needs a fallback text of its own.
LADS_API const char* LiModuleString([[maybe_unused]] uint32_t module)
{
    return 0;
}

LADS_API const char* LiProgressGetProcessString([[maybe_unused]] uint32_t module, [[maybe_unused]] uint32_t process)
{
    return 0;
}

// The vectors are not dereferenced and the view number is not checked. No camera is recorded, so
// the later view calls, such as LiViewRoll, have no earlier state to build on.
LADS_API LtStatus LiViewSetPinhole([[maybe_unused]] uint32_t view, [[maybe_unused]] const float* eye, [[maybe_unused]] const float* target, [[maybe_unused]] const float* up, [[maybe_unused]] uint32_t projection, [[maybe_unused]] double angle)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiViewRoll([[maybe_unused]] uint32_t view, [[maybe_unused]] double angle)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiViewSetProjection([[maybe_unused]] uint32_t view, [[maybe_unused]] uint32_t projection)
{
    return LI_STATUS_UNSUPPORTED;
}

// A zero width or height gets the same answer as a usable size, so this status can't serve as a
// range check.
LADS_API LtStatus LiViewSetResolution([[maybe_unused]] uint32_t view, [[maybe_unused]] uint32_t width, [[maybe_unused]] uint32_t height, [[maybe_unused]] double pixelAspect)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiViewAutoClipping([[maybe_unused]] uint32_t view)
{
    return LI_STATUS_UNSUPPORTED;
}

// Neither distance is written. A caller that goes on to compute with them must check the status
// first or give both variables a value before the call.
LADS_API LtStatus LiViewGetClipping([[maybe_unused]] uint32_t view, [[maybe_unused]] double* nearDist, [[maybe_unused]] double* farDist)
{
    return LI_STATUS_UNSUPPORTED;
}

// The pair is not remembered, and nearDist is not compared with farDist.
LADS_API LtStatus LiViewSetClipping([[maybe_unused]] uint32_t view, [[maybe_unused]] double nearDist, [[maybe_unused]] double farDist)
{
    return LI_STATUS_UNSUPPORTED;
}

// The array is not even set to an empty box, so its contents must not be taken for the extent of
// the scene unless the status is OK.
LADS_API LtStatus LiBoundsGet([[maybe_unused]] float* bounds)
{
    return LI_STATUS_UNSUPPORTED;
}

// 0 is the null handle. The array is not read, and the handles in it stay with the caller, who
// still has to dispose of them.
LADS_API LtHandle LiPrimitiveListCreate([[maybe_unused]] uint32_t count, [[maybe_unused]] const LtHandle* primitives)
{
    return 0;
}

LADS_API LtStatus LiPrimitiveListSet([[maybe_unused]] LtHandle list)
{
    return LI_STATUS_UNSUPPORTED;
}

// Returns 0 and not the list it was given, so the result can't stand in for the input when there
// is nothing to expand.
LADS_API LtHandle LiPrimitiveReferenceExpand([[maybe_unused]] LtHandle list, [[maybe_unused]] uint32_t depth)
{
    return 0;
}

// Cleanup code that passes on the 0 from LiPrimitiveReferenceExpand gets an error status here, not
// LI_STATUS_OK; a null handle is not treated as already destroyed.
LADS_API LtStatus LiPrimitiveReferenceDestroy([[maybe_unused]] LtHandle reference, [[maybe_unused]] uint32_t flag)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiShaderListCreate([[maybe_unused]] uint32_t count, [[maybe_unused]] const LtHandle* shaders)
{
    return 0;
}

// The list is not kept as the current one, and the answer is the same for the 0 that
// LiShaderListCreate returns.
LADS_API LtStatus LiLightListSet([[maybe_unused]] LtHandle list)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiShaderReferenceDestroy([[maybe_unused]] LtHandle reference, [[maybe_unused]] uint32_t flag)
{
    return LI_STATUS_UNSUPPORTED;
}

// Nothing is built for the light, so there is nothing for LiLightDestroyShadow to undo.
LADS_API LtStatus LiLightCreateShadow([[maybe_unused]] LtHandle light)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiLightDestroyShadow([[maybe_unused]] LtHandle light)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiBackgroundSet([[maybe_unused]] LtHandle shader)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiForegroundSet([[maybe_unused]] LtHandle shader)
{
    return LI_STATUS_UNSUPPORTED;
}

// Returns at once for every mode, without drawing and without calling back. A caller that waits
// for progress calls would wait for nothing, so it must act on the status.
LADS_API LtStatus LiExecute([[maybe_unused]] uint32_t mode)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiFacetRefinementCreate(void)
{
    return 0;
}

LADS_API LtStatus LiFacetRefinementSetCriterion([[maybe_unused]] LtHandle refinement, [[maybe_unused]] uint32_t criterion, [[maybe_unused]] const LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

// As with LiControlGet, `value` keeps its old contents.
LADS_API LtStatus LiFacetRefinementGetCriterion([[maybe_unused]] LtHandle refinement, [[maybe_unused]] uint32_t criterion, [[maybe_unused]] LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

// The enquire function is not called, so any setup the caller expects to happen inside it does not
// take place.
LADS_API LtHandle LiDriverCreate([[maybe_unused]] LtFunc enquire)
{
    return 0;
}

LADS_API LtStatus LiDriverDestroy([[maybe_unused]] LtHandle driver)
{
    return LI_STATUS_UNSUPPORTED;
}

// 0 is the answer for every name, so a caller can't tell a misspelt name from a correct one.
LADS_API LtHandle LiDriverFindFromName([[maybe_unused]] const char* name)
{
    return 0;
}

LADS_API LtStatus LiDriverSet([[maybe_unused]] LtHandle driver)
{
    return LI_STATUS_UNSUPPORTED;
}

// LiDriverSet records nothing, so a set followed by this get yields 0, not the handle just passed.
// Code that saves and later restores the current driver will be restoring 0.
LADS_API LtHandle LiDriverGet(void)
{
    return 0;
}

LADS_API LtStatus LiDriverEnable([[maybe_unused]] LtHandle driver)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiDriverImageType([[maybe_unused]] LtHandle driver, [[maybe_unused]] uint32_t type)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiDriverSetControl([[maybe_unused]] LtHandle driver, [[maybe_unused]] uint32_t control, [[maybe_unused]] const LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiDriverReset([[maybe_unused]] LtHandle driver)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiDriverSetCallBack([[maybe_unused]] LtHandle driver, [[maybe_unused]] uint32_t kind, [[maybe_unused]] LtFunc function)
{
    return LI_STATUS_UNSUPPORTED;
}

// No pixels are copied, and the image handle is left as it was.
LADS_API LtStatus LiDriverCopyImage([[maybe_unused]] LtHandle driver, [[maybe_unused]] LtHandle image)
{
    return LI_STATUS_UNSUPPORTED;
}

// Does not go through lads::OpenFile, so the disk is untouched in every mode: no file is opened,
// and no ".lads-new" staging file appears beside the target.
LADS_API LtHandle LiFileOpen([[maybe_unused]] const char* name, [[maybe_unused]] uint32_t mode)
{
    return 0;
}

// A handle from lads::OpenFile is not released here. Moving the staged file over its target is the
// work of lads::CloseFile.
LADS_API LtStatus LiFileClose([[maybe_unused]] LtHandle file)
{
    return LI_STATUS_UNSUPPORTED;
}

// The name is not looked up on disk, so 0 does not mean that the image is absent or unreadable.
LADS_API LtHandle LiImageRead([[maybe_unused]] const char* name)
{
    return 0;
}

LADS_API LtStatus LiImageDestroy([[maybe_unused]] LtHandle image)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiPrimitiveCreatePolygon([[maybe_unused]] uint32_t vertexCount, [[maybe_unused]] uint32_t propertyCount, [[maybe_unused]] const uint32_t* properties, [[maybe_unused]] const LiTypedValue* values)
{
    return 0;
}

// The sizes, indices and property arrays are not walked, so a mismatch between them goes unnoticed
// here. The arrays remain the caller's.
LADS_API LtHandle LiPrimitiveCreateMesh([[maybe_unused]] uint32_t polygonCount, [[maybe_unused]] const uint32_t* sizes, [[maybe_unused]] const uint32_t* indices, [[maybe_unused]] uint32_t vertexCount, [[maybe_unused]] uint32_t propertyCount, [[maybe_unused]] const uint32_t* properties, [[maybe_unused]] const LiTypedValue* values)
{
    return 0;
}

LADS_API LtHandle LiPrimitiveCreatePolyLine([[maybe_unused]] uint32_t vertexCount, [[maybe_unused]] uint32_t propertyCount, [[maybe_unused]] const uint32_t* properties, [[maybe_unused]] const LiTypedValue* values)
{
    return 0;
}

LADS_API LtHandle LiPrimitiveCreateBiLinearPatch([[maybe_unused]] uint32_t flag, [[maybe_unused]] const double* p00, [[maybe_unused]] const double* p01, [[maybe_unused]] const double* p10, [[maybe_unused]] const double* p11)
{
    return 0;
}

// The radii are not compared, so an inner radius larger than the outer gets the same 0 as a proper
// ring.
LADS_API LtHandle LiPrimitiveCreateDisk([[maybe_unused]] const double* centre, [[maybe_unused]] const double* normal, [[maybe_unused]] double inner, [[maybe_unused]] double outer)
{
    return 0;
}

LADS_API LtHandle LiPrimitiveCreateSphere([[maybe_unused]] const double* centre, [[maybe_unused]] double radius)
{
    return 0;
}

LADS_API LtHandle LiPrimitiveCreateCylinder([[maybe_unused]] const double* base, [[maybe_unused]] const double* top, [[maybe_unused]] double radius)
{
    return 0;
}

LADS_API LtHandle LiPrimitiveCreateTorus([[maybe_unused]] const double* centre, [[maybe_unused]] const double* axis, [[maybe_unused]] double major, [[maybe_unused]] double minor)
{
    return 0;
}

// The argument may be a primitive or a list, going by its name, but its kind is not examined and
// no reference to it is taken.
LADS_API LtHandle LiPrimitiveCreateInstance([[maybe_unused]] LtHandle primitiveOrList)
{
    return 0;
}

LADS_API LtStatus LiPrimitiveSectionCylinder([[maybe_unused]] LtHandle primitive, [[maybe_unused]] const float* start, [[maybe_unused]] double angle)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiPrimitiveSectionTorus([[maybe_unused]] LtHandle primitive, [[maybe_unused]] const float* start, [[maybe_unused]] double sweep, [[maybe_unused]] double tubeFrom, [[maybe_unused]] double tubeTo)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiPrimitiveLinearTrimming([[maybe_unused]] LtHandle primitive, [[maybe_unused]] uint32_t loopCount, [[maybe_unused]] const uint32_t* counts, [[maybe_unused]] const double* uv)
{
    return LI_STATUS_UNSUPPORTED;
}

// No handle is released. The create functions above return 0, so they leave nothing that would
// need destroying.
LADS_API LtStatus LiPrimitiveDestroy([[maybe_unused]] LtHandle primitive)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiPrimitiveSetMaterial([[maybe_unused]] LtHandle primitive, [[maybe_unused]] LtHandle material)
{
    return LI_STATUS_UNSUPPORTED;
}

// 0 is returned whatever LiPrimitiveSetMaterial was given before, as that call stores nothing.
LADS_API LtHandle LiPrimitiveGetMaterial([[maybe_unused]] LtHandle primitive)
{
    return 0;
}

LADS_API LtStatus LiPrimitiveSetTransform([[maybe_unused]] LtHandle primitive, [[maybe_unused]] LtHandle transform)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiPrimitiveGetTransform([[maybe_unused]] LtHandle primitive)
{
    return 0;
}

LADS_API LtStatus LiPrimitiveSetTextureSpace([[maybe_unused]] LtHandle primitive, [[maybe_unused]] LtHandle shader)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiPrimitiveGetTextureSpace([[maybe_unused]] LtHandle primitive)
{
    return 0;
}

LADS_API LtStatus LiPrimitiveSetSidedness([[maybe_unused]] LtHandle primitive, [[maybe_unused]] uint32_t sidedness)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiPrimitiveSetShadowCast([[maybe_unused]] LtHandle primitive, [[maybe_unused]] uint32_t flag)
{
    return LI_STATUS_UNSUPPORTED;
}

// There is no status beside the result: 0 reads as no flag set, and a null handle gives the same.
LADS_API uint32_t LiPrimitiveGetFlags([[maybe_unused]] LtHandle primitive)
{
    return 0;
}

// Nothing is written through `out`, so its type and size play no part and a null pointer is never
// followed.
LADS_API LtStatus LiPrimitiveGetProperty([[maybe_unused]] LtHandle primitive, [[maybe_unused]] uint32_t property, [[maybe_unused]] void* out)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiPolygonGetProperty([[maybe_unused]] LtHandle primitive, [[maybe_unused]] const LiContentsPolygon* polygon, [[maybe_unused]] uint32_t property, [[maybe_unused]] void* out)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiVertexGetProperty([[maybe_unused]] LtHandle primitive, [[maybe_unused]] const LiContentsVertex* vertex, [[maybe_unused]] uint32_t property, [[maybe_unused]] void* out)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiVertexResetProperty([[maybe_unused]] LtHandle primitive, [[maybe_unused]] const LiContentsVertex* vertex, [[maybe_unused]] uint32_t property)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiPrimitiveGetContents([[maybe_unused]] LtHandle primitive)
{
    return 0;
}

// The result is a bare offset without a status. Since 0 can also be read as the start of an item,
// it must not be added to a vertex address as proof that the item is there.
LADS_API intptr_t LiContentsFindOffset([[maybe_unused]] LtHandle contents, [[maybe_unused]] uint32_t item)
{
    return 0;
}

LADS_API LtStatus LiPrimitiveCreateFacets([[maybe_unused]] LtHandle primitive, [[maybe_unused]] LtHandle refinement)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiPrimitiveTriangulate([[maybe_unused]] LtHandle primitive, [[maybe_unused]] uint32_t flag)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiTransformCreate(void)
{
    return 0;
}

LADS_API LtStatus LiTransformDefine([[maybe_unused]] LtHandle transform, [[maybe_unused]] const double* matrix)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiTransformDestroy([[maybe_unused]] LtHandle transform)
{
    return LI_STATUS_UNSUPPORTED;
}

// The matrix is not filled, not even with the identity, so an uninitialised array stays
// uninitialised.
LADS_API LtStatus LiTransformGetMatrix([[maybe_unused]] LtHandle transform, [[maybe_unused]] double* matrix)
{
    return LI_STATUS_UNSUPPORTED;
}

// Both transforms stay as they were, so the order of the two operands has no effect here.
LADS_API LtStatus LiTransformConcatenate([[maybe_unused]] LtHandle transform, [[maybe_unused]] LtHandle then)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiTransformTranslate([[maybe_unused]] LtHandle transform, [[maybe_unused]] const float* by)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiTransformRotateAxis([[maybe_unused]] LtHandle transform, [[maybe_unused]] const float* point, [[maybe_unused]] const float* axis, [[maybe_unused]] double angle)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiTransformScale([[maybe_unused]] LtHandle transform, [[maybe_unused]] double sx, [[maybe_unused]] double sy, [[maybe_unused]] double sz)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiTransformSkew([[maybe_unused]] LtHandle transform, [[maybe_unused]] const float* across, [[maybe_unused]] const float* along, [[maybe_unused]] double angle)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiMaterialCreate(void)
{
    return 0;
}

LADS_API LtStatus LiMaterialDestroy([[maybe_unused]] LtHandle material)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiMaterialSetShader([[maybe_unused]] LtHandle material, [[maybe_unused]] LtHandle shader)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiMaterialGetShader([[maybe_unused]] LtHandle material, [[maybe_unused]] uint32_t shaderClass)
{
    return 0;
}

// The colour is not written; callers need their own default when the status is not OK.
LADS_API LtStatus LiMaterialGetAverageColour([[maybe_unused]] LtHandle material, [[maybe_unused]] float* colour)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiMaterialSetColour([[maybe_unused]] LtHandle material, [[maybe_unused]] const float* colour)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiShaderCreate([[maybe_unused]] uint32_t shaderClass, [[maybe_unused]] const char* name)
{
    return 0;
}

LADS_API LtStatus LiShaderDestroy([[maybe_unused]] LtHandle shader)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiShaderSetArg([[maybe_unused]] LtHandle shader, [[maybe_unused]] const char* argument, [[maybe_unused]] const LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiShaderGetArg([[maybe_unused]] LtHandle shader, [[maybe_unused]] const char* argument, [[maybe_unused]] LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

// None of the four outputs is written. A loop that runs up to argumentCount must therefore check
// the status first, or it runs on whatever the variable held.
LADS_API LtStatus LiShaderEnquire([[maybe_unused]] LtHandle shader, [[maybe_unused]] uint32_t* shaderClass, [[maybe_unused]] const char** name, [[maybe_unused]] uint32_t* argumentCount, [[maybe_unused]] uint32_t* setCount)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiShaderParameterEnquire([[maybe_unused]] LtHandle shader, [[maybe_unused]] const char* argument, [[maybe_unused]] uint32_t enquiry, [[maybe_unused]] LiTypedValue* answer)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiScreenBufferCreate(void)
{
    return 0;
}

LADS_API LtStatus LiScreenBufferAllocateData([[maybe_unused]] LtHandle buffer, [[maybe_unused]] uint32_t data)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiScreenBufferSetControl([[maybe_unused]] LtHandle buffer, [[maybe_unused]] uint32_t control, [[maybe_unused]] const LiTypedValue* value)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiScreenBufferSet([[maybe_unused]] LtHandle buffer)
{
    return LI_STATUS_UNSUPPORTED;
}

// Yields 0 even right after LiScreenBufferSet, which keeps no current buffer.
LADS_API LtHandle LiScreenBufferGet(void)
{
    return 0;
}

LADS_API LtStatus LiScreenBufferDestroy([[maybe_unused]] LtHandle buffer)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtStatus LiPostprocessListSet([[maybe_unused]] LtHandle list)
{
    return LI_STATUS_UNSUPPORTED;
}

LADS_API LtHandle LiPostprocessListGet(void)
{
    return 0;
}

// The name is not matched against anything, so 0 carries no reason for the refusal.
LADS_API LtHandle LiInterfaceCreate([[maybe_unused]] const char* name)
{
    return 0;
}

LADS_API LtStatus LiRenderStyleExecute([[maybe_unused]] LtHandle style)
{
    return LI_STATUS_UNSUPPORTED;
}
