// Entry points of the scene store: thin forwards to libs/lads/scene.
#include "libs/lads/scene/scene.h"
#include "libs/lads/api/guard.h"
#include "libs/lads/lads.h"

using namespace lads;

// The three vectors are read as floats and the angle as a double. The primitives further down take
// their points as doubles, so one array cannot serve both.
LADS_API LtStatus LiViewSetPinhole(uint32_t view, const float* eye, const float* target,
                                   const float* up, uint32_t projection, double angle)
{
    // The lambda captures the parameters by reference. That holds because Status runs it before
    // this entry returns; it must not be stored or run later.
    return Status([&] { return SetPinhole(view, eye, target, up, projection, angle); });
}
LADS_API LtStatus LiViewRoll(uint32_t view, double angle)
{
    return Status([&] { return RollView(view, angle); });
}
LADS_API LtStatus LiViewSetProjection(uint32_t view, uint32_t projection)
{
    return Status([&] { return SetProjection(view, projection); });
}
// Width comes before height and both have the same type, so the compiler does not notice a swap.
LADS_API LtStatus LiViewSetResolution(uint32_t view, uint32_t width, uint32_t height,
                                      double pixelAspect)
{
    return Status([&] { return SetResolution(view, width, height, pixelAspect); });
}
LADS_API LtStatus LiViewAutoClipping(uint32_t view)
{
    return Status([&] { return AutoClipping(view); });
}
// Both distances come back through the caller's pointers; the return value carries just the
// status, which is to be checked before they are used.
LADS_API LtStatus LiViewGetClipping(uint32_t view, double* nearDist, double* farDist)
{
    return Status([&] { return GetClipping(view, nearDist, farDist); });
}
// The near distance goes first. Both are doubles, so an exchanged pair still compiles.
LADS_API LtStatus LiViewSetClipping(uint32_t view, double nearDist, double farDist)
{
    return Status([&] { return SetClipping(view, nearDist, farDist); });
}
// The bounds are written as floats into the caller's array. No length is passed, so the array has
// to be large enough beforehand.
LADS_API LtStatus LiBoundsGet(float* bounds)
{
    return Status([&] { return GetBounds(bounds); });
}
// `count` has to match the number of handles in the array, since nothing else marks its end. The
// list's handle is what LiPrimitiveListSet takes.
LADS_API LtHandle LiPrimitiveListCreate(uint32_t count, const LtHandle* primitives)
{
    return Answer([&] { return CreatePrimitiveList(count, primitives); });
}
LADS_API LtStatus LiPrimitiveListSet(LtHandle list)
{
    return Status([&] { return SetPrimitiveList(list); });
}
LADS_API LtHandle LiPrimitiveReferenceExpand(LtHandle list, uint32_t depth)
{
    return Answer([&] { return ExpandReferences(list, depth); });
}
// The second parameter is unnamed and goes nowhere: whatever a caller passes there has no effect
// on the result.
LADS_API LtStatus LiPrimitiveReferenceDestroy(LtHandle reference, uint32_t)
{
    return Status([&] { return DestroyPrimitiveReference(reference); });
}
// Lists for LiLightListSet and LiPostprocessListSet have no maker of their own here; this is the
// one entry that builds a list from shader handles.
LADS_API LtHandle LiShaderListCreate(uint32_t count, const LtHandle* shaders)
{
    return Answer([&] { return CreateShaderList(count, shaders); });
}
LADS_API LtStatus LiLightListSet(LtHandle list)
{
    return Status([&] { return SetLightList(list); });
}
// As with primitive references, the second parameter is accepted and ignored.
LADS_API LtStatus LiShaderReferenceDestroy(LtHandle reference, uint32_t)
{
    return Status([&] { return DestroyShaderReference(reference); });
}
LADS_API LtStatus LiLightCreateShadow(LtHandle light)
{
    // Creating and destroying a shadow share one core function, told apart by the flag: true here,
    // false in LiLightDestroyShadow. A change to CreateShadow therefore reaches both entries.
    return Status([&] { return CreateShadow(light, true); });
}
LADS_API LtStatus LiLightDestroyShadow(LtHandle light)
{
    return Status([&] { return CreateShadow(light, false); });
}
LADS_API LtStatus LiBackgroundSet(LtHandle shader)
{
    return Status([&] { return SetBackground(shader); });
}
LADS_API LtStatus LiForegroundSet(LtHandle shader)
{
    return Status([&] { return SetForeground(shader); });
}
// The mode is all that is passed, so view, primitives, lights, background and buffer have to be
// set by earlier calls. Memory running out on the calling thread in the middle of the work comes
// back as LI_STATUS_MEMORY.
LADS_API LtStatus LiExecute(uint32_t mode)
{
    return Status([&] { return Execute(mode); });
}

// A refinement is made first, given its criteria one by one, and then handed to
// LiPrimitiveCreateFacets, which takes it by handle. One refinement can thus be passed for several
// primitives.
LADS_API LtHandle LiFacetRefinementCreate(void)
{
    return Answer([&] { return CreateRefinement(); });
}
LADS_API LtStatus LiFacetRefinementSetCriterion(LtHandle refinement, uint32_t criterion,
                                                const LiTypedValue* value)
{
    return Status([&] { return SetCriterion(refinement, criterion, value); });
}
// The answer is written into the caller's typed value, unlike the setter, which takes it as const.
LADS_API LtStatus LiFacetRefinementGetCriterion(LtHandle refinement, uint32_t criterion,
                                                LiTypedValue* value)
{
    return Status([&] { return GetCriterion(refinement, criterion, value); });
}

// `properties` and `values` run in parallel over propertyCount entries: the value at index i
// belongs to the property at index i. A shorter array would be read past its end.
LADS_API LtHandle LiPrimitiveCreatePolygon(uint32_t vertexCount, uint32_t propertyCount,
                                           const uint32_t* properties, const LiTypedValue* values)
{
    return Answer([&] { return CreatePolygon(vertexCount, propertyCount, properties, values); });
}
// The length of `indices` is not passed and has to follow from `sizes`: two polygons of 4 and 3
// corners take 7 indices, the first 4 for the first polygon. vertexCount counts the shared
// vertices, not these indices.
LADS_API LtHandle LiPrimitiveCreateMesh(uint32_t polygonCount, const uint32_t* sizes,
                                        const uint32_t* indices, uint32_t vertexCount,
                                        uint32_t propertyCount, const uint32_t* properties,
                                        const LiTypedValue* values)
{
    return Answer([&] {
        return CreateMesh(polygonCount, sizes, indices, vertexCount, propertyCount, properties,
                          values);
    });
}
// The arguments have the same layout as those of LiPrimitiveCreatePolygon; what differs is the
// core function that builds the primitive.
LADS_API LtHandle LiPrimitiveCreatePolyLine(uint32_t vertexCount, uint32_t propertyCount,
                                            const uint32_t* properties, const LiTypedValue* values)
{
    return Answer([&] { return CreatePolyLine(vertexCount, propertyCount, properties, values); });
}
// The first parameter is ignored. The corners go in the order 00, 01, 10, 11, which is not the
// order around the outline: a caller walking round a square has 00, 01, 11, 10 and must exchange
// the last two, or the patch folds over itself.
LADS_API LtHandle LiPrimitiveCreateBiLinearPatch(uint32_t, const double* p00, const double* p01,
                                                 const double* p10, const double* p11)
{
    return Answer([&] { return CreatePatch(p00, p01, p10, p11); });
}
// Inner comes before outer, and the compiler cannot tell the two radii apart.
LADS_API LtHandle LiPrimitiveCreateDisk(const double* centre, const double* normal, double inner,
                                        double outer)
{
    return Answer([&] { return CreateDisk(centre, normal, inner, outer); });
}
LADS_API LtHandle LiPrimitiveCreateSphere(const double* centre, double radius)
{
    return Answer([&] { return CreateSphere(centre, radius); });
}
LADS_API LtHandle LiPrimitiveCreateCylinder(const double* base, const double* top, double radius)
{
    return Answer([&] { return CreateCylinder(base, top, radius); });
}
// The major radius goes before the minor one; both are doubles, so a swap compiles and asks for
// another shape.
LADS_API LtHandle LiPrimitiveCreateTorus(const double* centre, const double* axis, double major,
                                         double minor)
{
    return Answer([&] { return CreateTorus(centre, axis, major, minor); });
}
// The one parameter takes the handle of a primitive or of a list, so a caller need not wrap a
// single primitive in a list first.
LADS_API LtHandle LiPrimitiveCreateInstance(LtHandle primitiveOrList)
{
    return Answer([&] { return CreateInstance(primitiveOrList); });
}
// `start` points to floats, although the cylinder itself was made from double points. Casting a
// double array to fit would give wrong numbers.
LADS_API LtStatus LiPrimitiveSectionCylinder(LtHandle primitive, const float* start, double angle)
{
    return Status([&] { return SectionCylinder(primitive, start, angle); });
}
// The order is the sweep first, then the two limits of the tube. All three are doubles, so their
// order is not checked by the compiler.
LADS_API LtStatus LiPrimitiveSectionTorus(LtHandle primitive, const float* start, double sweep,
                                          double tubeFrom, double tubeTo)
{
    return Status([&] { return SectionTorus(primitive, start, sweep, tubeFrom, tubeTo); });
}
// `uv` carries no length of its own: it follows from the counts. Two loops of 4 and 3 points need
// 7 pairs, which is 14 doubles, stored loop after loop.
LADS_API LtStatus LiPrimitiveLinearTrimming(LtHandle primitive, uint32_t loopCount,
                                            const uint32_t* counts, const double* uv)
{
    return Status([&] { return LinearTrimming(primitive, loopCount, counts, uv); });
}
LADS_API LtStatus LiPrimitiveDestroy(LtHandle primitive)
{
    return Status([&] { return DestroyPrimitive(primitive); });
}
LADS_API LtStatus LiPrimitiveSetMaterial(LtHandle primitive, LtHandle material)
{
    return Status([&] { return SetPrimitiveMaterial(primitive, material); });
}
// Answer turns a thrown exception into 0, so a 0 here does not prove by itself that the primitive
// has no material.
LADS_API LtHandle LiPrimitiveGetMaterial(LtHandle primitive)
{
    return Answer([&] { return GetPrimitiveMaterial(primitive); });
}
LADS_API LtStatus LiPrimitiveSetTransform(LtHandle primitive, LtHandle transform)
{
    return Status([&] { return SetPrimitiveTransform(primitive, transform); });
}
LADS_API LtHandle LiPrimitiveGetTransform(LtHandle primitive)
{
    return Answer([&] { return GetPrimitiveTransform(primitive); });
}
LADS_API LtStatus LiPrimitiveSetTextureSpace(LtHandle primitive, LtHandle shader)
{
    return Status([&] { return SetPrimitiveTextureSpace(primitive, shader); });
}
LADS_API LtHandle LiPrimitiveGetTextureSpace(LtHandle primitive)
{
    return Answer([&] { return GetPrimitiveTextureSpace(primitive); });
}
LADS_API LtStatus LiPrimitiveSetSidedness(LtHandle primitive, uint32_t sidedness)
{
    return Status([&] { return SetPrimitiveSidedness(primitive, sidedness); });
}
LADS_API LtStatus LiPrimitiveSetShadowCast(LtHandle primitive, uint32_t flag)
{
    return Status([&] { return SetPrimitiveShadowCast(primitive, flag); });
}
// These are flag bits and not a status: 0 can mean that no flag is set, and it is also what comes
// back when something was thrown.
LADS_API uint32_t LiPrimitiveGetFlags(LtHandle primitive)
{
    return Answer([&] { return GetPrimitiveFlags(primitive); });
}
// `out` is untyped and no size goes with it. The caller must know which type the property has and
// provide storage that fits it, because neither the compiler nor this entry checks it.
LADS_API LtStatus LiPrimitiveGetProperty(LtHandle primitive, uint32_t property, void* out)
{
    return Status([&] { return GetPrimitiveProperty(primitive, property, out); });
}
// The polygon is named by a pointer to its contents record together with its primitive, not by a
// handle of its own.
LADS_API LtStatus LiPolygonGetProperty(LtHandle primitive, const LiContentsPolygon* polygon,
                                       uint32_t property, void* out)
{
    return Status([&] { return GetPolygonProperty(primitive, polygon, property, out); });
}
LADS_API LtStatus LiVertexGetProperty(LtHandle primitive, const LiContentsVertex* vertex,
                                      uint32_t property, void* out)
{
    return Status([&] { return GetVertexProperty(primitive, vertex, property, out); });
}
// No value is passed: the caller says which property to reset, and what it falls back to is
// decided in the core.
LADS_API LtStatus LiVertexResetProperty(LtHandle primitive, const LiContentsVertex* vertex,
                                        uint32_t property)
{
    return Status([&] { return ResetVertexProperty(primitive, vertex, property); });
}
// The handle answered here is what LiContentsFindOffset takes, so this call comes first.
LADS_API LtHandle LiPrimitiveGetContents(LtHandle primitive)
{
    return Answer([&] { return GetPrimitiveContents(primitive); });
}
// The result is signed and as wide as a pointer, so it can be added to an address without being
// cut short. It is 0 when something was thrown.
LADS_API intptr_t LiContentsFindOffset(LtHandle contents, uint32_t item)
{
    return Answer([&] { return FindContentsOffset(contents, item); });
}
// `refinement` is a handle from LiFacetRefinementCreate. Its criteria belong in place before this
// call, which is where they are handed over.
LADS_API LtStatus LiPrimitiveCreateFacets(LtHandle primitive, LtHandle refinement)
{
    return Status([&] { return CreateFacets(primitive, refinement); });
}
LADS_API LtStatus LiPrimitiveTriangulate(LtHandle primitive, uint32_t flag)
{
    return Status([&] { return Triangulate(primitive, flag); });
}

// The transform entries below take this handle and answer a status, not a new handle, so they work
// on the transform they are given. Code that needs the earlier state has to read it with
// LiTransformGetMatrix first.
LADS_API LtHandle LiTransformCreate(void)
{
    return Answer([&] { return CreateTransform(); });
}
// The matrix is made of doubles, here and in LiTransformGetMatrix, so what was read from one
// transform can be passed on to define another without conversion.
LADS_API LtStatus LiTransformDefine(LtHandle transform, const double* matrix)
{
    return Status([&] { return DefineTransform(transform, matrix); });
}
LADS_API LtStatus LiTransformDestroy(LtHandle transform)
{
    return Status([&] { return DestroyTransform(transform); });
}
LADS_API LtStatus LiTransformGetMatrix(LtHandle transform, double* matrix)
{
    return Status([&] { return GetTransformMatrix(transform, matrix); });
}
// The order counts, and `then` names the step that follows. Moving by 1 and then scaling by 2
// takes x = 0 to 2; scaling first and then moving takes it to 1.
LADS_API LtStatus LiTransformConcatenate(LtHandle transform, LtHandle then)
{
    return Status([&] { return ConcatenateTransform(transform, then); });
}
LADS_API LtStatus LiTransformTranslate(LtHandle transform, const float* by)
{
    return Status([&] { return TranslateTransform(transform, by); });
}
// The point and the axis are floats. The angle is handed on as it comes, with no change of unit at
// this level.
LADS_API LtStatus LiTransformRotateAxis(LtHandle transform, const float* point, const float* axis,
                                        double angle)
{
    return Status([&] { return RotateTransform(transform, point, axis, angle); });
}
// There is no short form for an even scale: the same factor is passed three times.
LADS_API LtStatus LiTransformScale(LtHandle transform, double sx, double sy, double sz)
{
    return Status([&] { return ScaleTransform(transform, sx, sy, sz); });
}
// Both directions are float vectors of one type, `across` before `along`; exchanging them compiles
// but asks for a different skew.
LADS_API LtStatus LiTransformSkew(LtHandle transform, const float* across, const float* along,
                                  double angle)
{
    return Status([&] { return SkewTransform(transform, across, along, angle); });
}

LADS_API LtHandle LiMaterialCreate(void)
{
    return Answer([&] { return CreateMaterial(); });
}
LADS_API LtStatus LiMaterialDestroy(LtHandle material)
{
    return Status([&] { return DestroyMaterial(material); });
}
// No class is passed, whereas LiMaterialGetShader asks for one. Which of the material's shaders is
// set therefore has to follow from the shader, whose class was given in LiShaderCreate.
LADS_API LtStatus LiMaterialSetShader(LtHandle material, LtHandle shader)
{
    return Status([&] { return SetMaterialShader(material, shader); });
}
LADS_API LtHandle LiMaterialGetShader(LtHandle material, uint32_t shaderClass)
{
    return Answer([&] { return GetMaterialShader(material, shaderClass); });
}
// The colour is written into the caller's floats. When the status reports a failure, the array
// must not be taken for a colour.
LADS_API LtStatus LiMaterialGetAverageColour(LtHandle material, float* colour)
{
    return Status([&] { return GetMaterialAverageColour(material, colour); });
}
LADS_API LtStatus LiMaterialSetColour(LtHandle material, const float* colour)
{
    return Status([&] { return SetMaterialColour(material, colour); });
}
LADS_API LtHandle LiShaderCreate(uint32_t shaderClass, const char* name)
{
    return Answer([&] { return CreateShader(shaderClass, name); });
}
LADS_API LtStatus LiShaderDestroy(LtHandle shader)
{
    return Status([&] { return DestroyShader(shader); });
}
// Arguments are addressed by name, and the value brings its type along, so one entry serves
// arguments of different types.
LADS_API LtStatus LiShaderSetArg(LtHandle shader, const char* argument, const LiTypedValue* value)
{
    return Status([&] { return SetShaderArg(shader, argument, value); });
}
LADS_API LtStatus LiShaderGetArg(LtHandle shader, const char* argument, LiTypedValue* value)
{
    return Status([&] { return GetShaderArg(shader, argument, value); });
}
// There are four outputs besides the status. `name` receives a pointer to constant text, not a
// copy in a buffer of the caller, so the caller must not write to it or free it.
LADS_API LtStatus LiShaderEnquire(LtHandle shader, uint32_t* shaderClass, const char** name,
                                  uint32_t* argumentCount, uint32_t* setCount)
{
    return Status(
        [&] { return EnquireShader(shader, shaderClass, name, argumentCount, setCount); });
}
LADS_API LtStatus LiShaderParameterEnquire(LtHandle shader, const char* argument, uint32_t enquiry,
                                           LiTypedValue* answer)
{
    return Status([&] { return EnquireShaderParameter(shader, argument, enquiry, answer); });
}

// The handle from here is what the next entries work on: data are allocated and controls set for
// it, and LiScreenBufferSet hands it to the kit.
LADS_API LtHandle LiScreenBufferCreate(void)
{
    return Answer([&] { return CreateScreenBuffer(); });
}
LADS_API LtStatus LiScreenBufferAllocateData(LtHandle buffer, uint32_t data)
{
    return Status([&] { return AllocateScreenBufferData(buffer, data); });
}
LADS_API LtStatus LiScreenBufferSetControl(LtHandle buffer, uint32_t control,
                                           const LiTypedValue* value)
{
    return Status([&] { return SetScreenBufferControl(buffer, control, value); });
}
LADS_API LtStatus LiScreenBufferSet(LtHandle buffer)
{
    return Status([&] { return SetScreenBuffer(buffer); });
}
// No argument is needed because the buffer is one shared setting of the kit and not a property of
// a view.
LADS_API LtHandle LiScreenBufferGet(void)
{
    return Answer([&] { return GetScreenBuffer(); });
}
LADS_API LtStatus LiScreenBufferDestroy(LtHandle buffer)
{
    return Status([&] { return DestroyScreenBuffer(buffer); });
}
// The list is a setting shared by the kit in the same way; a caller that changes it for a while
// can keep the answer of LiPostprocessListGet and set it again afterwards.
LADS_API LtStatus LiPostprocessListSet(LtHandle list)
{
    return Status([&] { return SetPostprocessList(list); });
}
LADS_API LtHandle LiPostprocessListGet(void)
{
    return Answer([&] { return GetPostprocessList(); });
}
LADS_API LtHandle LiInterfaceCreate(const char* name)
{
    return Answer([&] { return CreateInterface(name); });
}
// This starts work from a style's handle, where LiExecute takes a mode number; the two arguments
// are not interchangeable, even if both are plain integers.
LADS_API LtStatus LiRenderStyleExecute(LtHandle style)
{
    return Status([&] { return ExecuteRenderStyle(style); });
}
