// The scene store's operations behind the entry points of lads.h (api/ forwards to them). Each
// checks its handles, counts and values and answers a status (or 0) for bad ones.
#pragma once

#include <cstdint>

#include "libs/lads/lads.h"

namespace lads {

// Primitives.
LtHandle CreatePolygon(uint32_t vertexCount, uint32_t propertyCount, const uint32_t* properties,
                       const LiTypedValue* values);
// Here and for polygons and meshes, properties and values are parallel arrays of propertyCount
// entries. Each value points at 3 * vertexCount floats, which are copied, so the caller may free
// them after the call. LI_VERTEX_POSITION must be among the properties.
LtHandle CreatePolyLine(uint32_t vertexCount, uint32_t propertyCount, const uint32_t* properties,
                        const LiTypedValue* values);
// sizes has polygonCount entries and indices as many as the sizes add up to: sizes {4, 3} need 7
// indices, the first four for the first polygon. The indices count from 0 and must be below
// vertexCount.
LtHandle CreateMesh(uint32_t polygonCount, const uint32_t* sizes, const uint32_t* indices,
                    uint32_t vertexCount, uint32_t propertyCount, const uint32_t* properties,
                    const LiTypedValue* values);
// In the corner names the first digit is u and the second v, both in the unit square. A null or
// non-finite corner gives 0.
LtHandle CreatePatch(const double* p00, const double* p01, const double* p10, const double* p11);
// An inner radius of 0 makes a full disk; otherwise it is a ring, and outer must be the larger.
// The normal may have any length but zero.
LtHandle CreateDisk(const double* centre, const double* normal, double inner, double outer);
LtHandle CreateSphere(const double* centre, double radius);
// base and top must differ, as the axis is taken from one to the other.
LtHandle CreateCylinder(const double* base, const double* top, double radius);
LtHandle CreateTorus(const double* centre, const double* axis, double major, double minor);
// Accepts a primitive or a primitive list and answers 0 for other kinds.
LtHandle CreateInstance(LtHandle primitiveOrList);
// start need not lie across the axis, as its part along the axis is removed. The angle is in
// degrees and turns from start counter-clockwise about the axis from base to top.
LtStatus SectionCylinder(LtHandle primitive, const float* start, double angle);
// The tube angles are in degrees: 0 points away from the torus axis and 90 along it. The range may
// begin below 0 but may cover no more than 360.
LtStatus SectionTorus(LtHandle primitive, const float* start, double sweep, double tubeFrom,
                      double tubeTo);
// For the analytic surfaces only. counts holds points, not doubles, so {4} reads 8 values from uv.
// Finite values outside 0 to 1 are accepted here and clamped when tessellated.
LtStatus LinearTrimming(LtHandle primitive, uint32_t loopCount, const uint32_t* counts,
                        const double* uv);
// Gives back one reference, so a primitive that an instance still holds is not freed by this
// alone.
LtStatus DestroyPrimitive(LtHandle primitive);
LtStatus SetPrimitiveMaterial(LtHandle primitive, LtHandle material);
// The handle is borrowed: do not release it on the strength of this call.
LtHandle GetPrimitiveMaterial(LtHandle primitive);
LtStatus SetPrimitiveTransform(LtHandle primitive, LtHandle transform);
// Adds a reference for the caller to give back, as does the texture space getter.
LtHandle GetPrimitiveTransform(LtHandle primitive);
// The shader must be of the texture space class; 0 removes the one held.
LtStatus SetPrimitiveTextureSpace(LtHandle primitive, LtHandle shader);
LtHandle GetPrimitiveTextureSpace(LtHandle primitive);
// Takes 0, 1 or 2 and fails for larger values, leaving the old setting.
LtStatus SetPrimitiveSidedness(LtHandle primitive, uint32_t sidedness);
LtStatus SetPrimitiveShadowCast(LtHandle primitive, uint32_t flag);
// Answers 0 for a bad handle, with no status to say why.
uint32_t GetPrimitiveFlags(LtHandle primitive);

// Contents, properties, facets.
LtStatus GetPrimitiveProperty(LtHandle primitive, uint32_t property, void* out);
LtStatus GetPolygonProperty(LtHandle primitive, const LiContentsPolygon* polygon, uint32_t property,
                            void* out);
LtStatus GetVertexProperty(LtHandle primitive, const LiContentsVertex* vertex, uint32_t property,
                           void* out);
LtStatus ResetVertexProperty(LtHandle primitive, const LiContentsVertex* vertex, uint32_t property);
LtHandle GetPrimitiveContents(LtHandle primitive);
intptr_t FindContentsOffset(LtHandle contents, uint32_t item);
LtStatus CreateFacets(LtHandle primitive, LtHandle refinement);
LtStatus Triangulate(LtHandle primitive, uint32_t flag);

// Facet refinements.
LtHandle CreateRefinement();
LtStatus SetCriterion(LtHandle refinement, uint32_t criterion, const LiTypedValue* value);
LtStatus GetCriterion(LtHandle refinement, uint32_t criterion, LiTypedValue* value);

// Transforms.
LtHandle CreateTransform();
LtStatus DefineTransform(LtHandle transform, const double* matrix);
LtStatus DestroyTransform(LtHandle transform);
LtStatus GetTransformMatrix(LtHandle transform, double* matrix);
LtStatus ConcatenateTransform(LtHandle transform, LtHandle then);
LtStatus TranslateTransform(LtHandle transform, const float* by);
LtStatus RotateTransform(LtHandle transform, const float* point, const float* axis, double angle);
LtStatus ScaleTransform(LtHandle transform, double sx, double sy, double sz);
LtStatus SkewTransform(LtHandle transform, const float* across, const float* along, double angle);

// Materials and shaders.
LtHandle CreateMaterial();
LtStatus DestroyMaterial(LtHandle material);
LtStatus SetMaterialShader(LtHandle material, LtHandle shader);
LtHandle GetMaterialShader(LtHandle material, uint32_t shaderClass);
LtStatus GetMaterialAverageColour(LtHandle material, float* colour);
LtStatus SetMaterialColour(LtHandle material, const float* colour);
LtHandle CreateShader(uint32_t shaderClass, const char* name);
LtStatus DestroyShader(LtHandle shader);
LtStatus SetShaderArg(LtHandle shader, const char* argument, const LiTypedValue* value);
LtStatus GetShaderArg(LtHandle shader, const char* argument, LiTypedValue* value);
LtStatus EnquireShader(LtHandle shader, uint32_t* shaderClass, const char** name,
                       uint32_t* argumentCount, uint32_t* setCount);
LtStatus EnquireShaderParameter(LtHandle shader, const char* argument, uint32_t enquiry,
                                LiTypedValue* answer);

// Lists and what is installed.
LtHandle CreatePrimitiveList(uint32_t count, const LtHandle* primitives);
LtStatus SetPrimitiveList(LtHandle list);
LtHandle ExpandReferences(LtHandle list, uint32_t depth);
LtStatus DestroyPrimitiveReference(LtHandle reference);
LtHandle CreateShaderList(uint32_t count, const LtHandle* shaders);
LtStatus SetLightList(LtHandle list);
LtStatus DestroyShaderReference(LtHandle reference);
LtStatus CreateShadow(LtHandle light, bool make);
LtStatus SetBackground(LtHandle shader);
LtStatus SetForeground(LtHandle shader);
LtStatus GetBounds(float* bounds);
LtStatus Execute(uint32_t mode);

// The view.
LtStatus SetPinhole(uint32_t view, const float* eye, const float* target, const float* up,
                    uint32_t projection, double angle);
LtStatus RollView(uint32_t view, double angle);
LtStatus SetProjection(uint32_t view, uint32_t projection);
LtStatus SetResolution(uint32_t view, uint32_t width, uint32_t height, double pixelAspect);
LtStatus AutoClipping(uint32_t view);
LtStatus GetClipping(uint32_t view, double* nearDist, double* farDist);
LtStatus SetClipping(uint32_t view, double nearDist, double farDist);

// Post-processing and render styles.
LtHandle CreateScreenBuffer();
LtStatus AllocateScreenBufferData(LtHandle buffer, uint32_t data);
LtStatus SetScreenBufferControl(LtHandle buffer, uint32_t control, const LiTypedValue* value);
LtStatus SetScreenBuffer(LtHandle buffer);
LtHandle GetScreenBuffer();
LtStatus DestroyScreenBuffer(LtHandle buffer);
LtStatus SetPostprocessList(LtHandle list);
LtHandle GetPostprocessList();
LtHandle CreateInterface(const char* name);
LtStatus ExecuteRenderStyle(LtHandle style);

// The answer for a bad handle: LI_STATUS_NOT_INITIALISED while the kit is down.
LtStatus BadHandle();

}  // namespace lads
