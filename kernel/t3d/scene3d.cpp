// The scene modules' registrations.
#include "kernel/t3d/scene3d.h"

#include "kernel/common/quit.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/custom/curveconv.h"
#include "kernel/t3d/extrud3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"

namespace {

// Carries the primitive's value in the pointer type the curve hooks return; no mesh object is made
// here, so the result is only good for handing back as a primitive.
Mesh3D* AsMesh(Obj3D primitive) { return reinterpret_cast<Mesh3D*>(uintptr_t(primitive)); }

Mesh3D* CurvePolygonMesh(int polygons, const int32_t* vertexCounts, const int32_t* indices,
                         const float* vertices)
{
    return AsMesh(PolygonMesh3D(polygons, vertexCounts, indices, vertices));
}

void CurveExtrusionPoint(float x, float y, float z) { AddExtrudePoint3D(x, y, z); }

Mesh3D* CurveExtrusion(double dx, double dy, double dz, int32_t bottom, int32_t top,
                       double creaseAngle, int32_t closed)
{
    return AsMesh(ExtrudePolygonMesh(dx, dy, dz, bottom, top, creaseAngle, closed));
}

// A deletion batch of one: the primitive is marked between the begin and the end of the batch.
void DeleteNavigationPrim(void* primitive)
{
    BeginPrimDelete3D();
    MarkPrimForDelete3D(PrimOfPtr(primitive));
    EndPrimDelete3D();
}

// The caches live as long as the program.
void FreeSceneCaches()
{
    FreePreviewObj3D();
    DeletePrimCache3D();
}

}  // namespace

void RegisterScene3D()
{
    Scene3DSteps steps {};
    steps.freeStates = FreeStates3D;
    steps.deleteStateTables = DeleteStateTables3D;
    steps.initStates = InitStates3D;
    steps.releasePrimCache = ReleasePrimCache3D;
    steps.releaseMaterials = ReleaseMaterials3D;
    steps.clearPrimAttributes = ClearPrimAttributes3D;
    steps.freeExtrusion = FreeExtrusion3D;
    steps.beginPrimDelete = BeginPrimDelete3D;
    steps.markPrimForDelete = MarkPrimForDelete3D;
    steps.endPrimDelete = EndPrimDelete3D;
    // The table has to be filled before RegisterRenderer3D, which runs initStates from it and
    // leaves out a step that is null.
    SetScene3DSteps(steps);

    CurveMeshHooks meshes {};
    meshes.polygonMesh = CurvePolygonMesh;
    meshes.addPolygonVertex = CurveExtrusionPoint;
    meshes.reversePolygon = ReverseExtrudePolygon3D;
    meshes.extrudePolygonMesh = CurveExtrusion;
    SetCurveMeshHooks(meshes);

    ObjectModelHooks model {};
    model.deletePrim3D = DeleteNavigationPrim;
    SetObjectModelHooks(model);

    // One registration is enough; a second would free the caches twice at the end.
    static bool registered = false;
    if (!registered) PutQuitCallback(&FreeSceneCaches);
    registered = true;
    // RegisterRenderer3D runs this again through the step. The repeat creates no second set of
    // tables and puts the same constructors under the same keys.
    InitStates3D();
}
