// The 3D shapes placed objects hand the 3D kernel (class slot get3D), read back from the scene
// kit: each body is the mesh its builder makes from the object's own properties, each part with
// the material of its own surface (a window's pane its glass, a door's leaf its own, stairs'
// steps, stringers, rail holders and rails theirs), and Wall3DType 1 leaves the object out.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/body3dslot.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsbody.h"
#include "std/wall/stairs/body.h"
#include "std/wall/wallsyms.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/support/view_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

// The material each primitive got: a named state, or "texture:" and the picture's file.
std::map<SurfacePrim, std::string>& Looks()
{
    static std::map<SurfacePrim, std::string> looks;
    return looks;
}
void PutState(SurfacePrim p, const char*, const char* name, int32_t) { Looks()[p] = name; }
void PutTexture(SurfacePrim p, const char* file) { Looks()[p] = std::string("texture:") + file; }

class Bodies3D : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitWallPackage();
        ResetSceneKit();
        Looks().clear();
        SetSurface3DHooks({&PutState, nullptr, nullptr, &PutTexture, nullptr, nullptr});
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    void TearDown() override
    {
        EndAnyAnimation();
        RemoveSceneKit();
        SetSurface3DHooks({});
        ViewTest::TearDown();
        FreePrefs();
    }
    Snapper* Put(const char* className, double x, double y)
    {
        Snapper* o = Show(view_, static_cast<SnapperClass*>(GetClass("StdCommonWall", className)),
                          x, y, 0, 7);
        ReshapeObj(o);
        return o;
    }
    static intptr_t Shape(Snapper* obj)
    {
        return ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 0);
    }
    // The shape's meshes: the members of a group, or the shape itself.
    static std::vector<Obj3D> Parts(intptr_t shape)
    {
        std::vector<Obj3D> parts;
        pseq* members = GetPrimChildren3D(Obj3D(shape));
        for (int i = 0; i < CountSeq(members); i++) parts.push_back(PrimOfPtr(GetPSeq(members, i)));
        DeleteSeq(members);
        if (parts.empty()) parts.push_back(Obj3D(shape));
        return parts;
    }
    // The part holds the mesh: its corners and its triangles, in the object's own frame.
    static void ExpectMesh(Obj3D part, const WallMesh& mesh)
    {
        KitObject* o = Scene().Find(part);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->shape, "mesh");
        ASSERT_EQ(o->vertices.size(), mesh.vertices.size());
        EXPECT_EQ(o->polygons.size(), mesh.triangles.size());
        for (size_t i = 0; i < mesh.vertices.size();
             i += std::max<size_t>(1, mesh.vertices.size() / 7)) {
            EXPECT_NEAR(o->vertices[i][0], mesh.vertices[i].x, 1e-5) << i;
            EXPECT_NEAR(o->vertices[i][1], mesh.vertices[i].y, 1e-5) << i;
            EXPECT_NEAR(o->vertices[i][2], mesh.vertices[i].z, 1e-5) << i;
        }
    }
    // The object's own surface of that name, of the named material.
    static void PutOwnSurface(Snapper* obj, const char* name, const char* material)
    {
        PutStdSurface(MakeClassSurfaces(obj), NewSurface(name, name, kSurfaceState, 0, nullptr,
                                                         NewSurfaceMaterialName(material), nullptr,
                                                         NewTextureSpace("local auto axis", 0)));
    }
    static void ExpectLeftOut(Snapper* obj)
    {
        PutProp(obj, &StdWallProp::Wall3DType, 1);
        EXPECT_EQ(Shape(obj), 0);
        PutProp(obj, &StdWallProp::Wall3DType, 0);
        EXPECT_NE(Shape(obj), 0);
    }
    View* view_ = nullptr;
};

TEST_F(Bodies3D, WallsWindowsAndDoorsWithTheirOwnSurfaces)
{
    Snapper* wall = Put("Wall", 0, 0);
    PutRealProp(wall, &zcs::width, 4);
    PutRealProp(wall, &zcs::depth, 0.3);
    PutRealProp(wall, &zp::WallLeftHeight, 2.7);
    PutRealProp(wall, &zp::WallRightHeight, 2.7);
    ReshapeObj(wall);
    Snapper* window = Put("Window", 0, 0);
    PutRealProp(window, &StdWallProp::WindowStartH, 0.9);
    PutRealProp(window, &StdWallProp::WindowHeight, 1.2);
    ReshapeObj(window);
    SetObjPos(window, 2.5, 0.15);
    Snap* centre = FindSnap(window, &zn::center);
    ConnectSnap(window, wall, centre, GetAttachZGroup(FindAttach(wall, &zn::center)));
    SetStateOfSnapsAt(centre, 5);

    // The wall: its prism with the window's hole, in its wall colour.
    const WallBodyShape shape = GetWallBodyShape(wall);
    ASSERT_EQ(shape.holes.size(), 1u);
    std::vector<Obj3D> parts = Parts(Shape(wall));
    ASSERT_EQ(parts.size(), 1u);
    ExpectMesh(parts[0], BuildWallBody(shape));
    EXPECT_EQ(Looks()[parts[0]], "AntiqueWhite");

    // The window: its frame in wood, its pane in glass.
    parts = Parts(Shape(window));
    ASSERT_EQ(parts.size(), 2u);
    ExpectMesh(parts[0], BuildWindowFrame(0.45, 0.45, 0.15, 0.15, 0.9, 1.2));
    ExpectMesh(parts[1], BuildWindowPane(0.45, 0.45, 0.15, 0.15, 0, 0.9, 1.2));
    EXPECT_EQ(Looks()[parts[0]], "SimpleWood");
    EXPECT_EQ(Looks()[parts[1]], "Glass");

    // The door: its leaf in the door's own leaf surface, here made aluminium.
    Snapper* door = Put("Door", 10, 0);
    PutOwnSurface(door, "DoorLeaf", "Aluminium");
    parts = Parts(Shape(door));
    ASSERT_EQ(parts.size(), 2u);
    ExpectMesh(parts[0], BuildDoorFrame(0.45, 0.45, 0.15, 0.15, 2.1));
    ExpectMesh(parts[1], BuildDoorLeaf(0.45, 0.45, 0.15, 0.15, 1, 1, 2, 2.1));
    EXPECT_EQ(Looks()[parts[0]], "SimpleWood");
    EXPECT_EQ(Looks()[parts[1]], "Aluminium");

    for (Snapper* obj : {wall, window, door}) ExpectLeftOut(obj);
}

TEST_F(Bodies3D, StraightAndWindingStairsWithTheSurfacesOfTheirParts)
{
    Snapper* stairs = Put("Stairs", 0, 0);
    PutProp(stairs, &StdWallProp::StairType, 1);
    PutProp(stairs, &StdWallProp::mir, 1);
    PutProp(stairs, &StdWallProp::StairHasRailing, 1);
    PutProp(stairs, &StdWallProp::StairRailingType, 3);
    PutRealProp(stairs, &zp::z, -0.5);
    ReshapeObj(stairs);
    const StraightStairsBody b = BuildStraightStairsBody({1.2, 2.0, 0.5, 2.7, 0.18, 1, 1, 1, 3});
    std::vector<Obj3D> parts = Parts(Shape(stairs));
    ASSERT_EQ(parts.size(), 5u);
    const WallMesh* meshes[] = {&b.steps, &b.sides, &b.landing, &b.holders, &b.rails};
    const char* looks[] = {"Beech", "WrappedBeech", "Beech", "PastelBlue", "BrownBeech"};
    for (size_t i = 0; i < parts.size(); i++) {
        SCOPED_TRACE(looks[i]);
        ExpectMesh(parts[i], *meshes[i]);
        EXPECT_EQ(Looks()[parts[i]], looks[i]);
    }
    // Steel: the steps in their steel surface (here made zinc), the stringers blue.
    PutProp(stairs, &StdWallProp::Material, 1);
    PutOwnSurface(stairs, "SteelSteps", "Zinc");
    parts = Parts(Shape(stairs));
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(Looks()[parts[0]], "Zinc");
    EXPECT_EQ(Looks()[parts[1]], "PastelBlue");
    EXPECT_EQ(Looks()[parts[2]], "Zinc");
    // One flight without railing: steps and stringers only.
    PutProp(stairs, &StdWallProp::StairType, 0);
    PutProp(stairs, &StdWallProp::StairHasRailing, 0);
    EXPECT_EQ(Parts(Shape(stairs)).size(), 2u);
    ExpectLeftOut(stairs);

    // A winding stair whose tread angle is no number treads by the class's 30 degrees.
    Snapper* round = Put("RoundStair", 10, 0);
    PutRealProp(round, &StdWallProp::StepDeg, 0);
    PutProp(round, &StdWallProp::mir, -1);
    const RoundStairBody r =
        BuildRoundStairBody({1.0, 0, 3.0, 360, 30, -1}, kRoundStairChordTolerance);
    parts = Parts(Shape(round));
    ASSERT_EQ(parts.size(), 2u);
    ExpectMesh(parts[0], r.treads);
    ExpectMesh(parts[1], r.column);
    EXPECT_EQ(Looks()[parts[0]], "Beech");
    EXPECT_EQ(Looks()[parts[1]], "PastelBlue");
    PutProp(round, &StdWallProp::StairType, 1);
    PutOwnSurface(round, "SteelSteps", "Zinc");
    EXPECT_EQ(Looks()[Parts(Shape(round))[0]], "Zinc");
    ExpectLeftOut(round);
}

// A banister joined to a flight's side runs its rail along the flight's nosing line, wherever
// it stands; a flight's and a landing's bodies stand on their levels.
TEST_F(Bodies3D, FamilyBodiesOfJoinedObjects)
{
    Snapper* flight = Put("NewStairs", 0, 0);
    PutRealProp(flight, &zcs::depth, 3.0);
    PutRealProp(flight, &zp::z, -0.5);
    ReshapeObj(flight);
    Snapper* banister = Put("Banister", 10, 10);
    Snap* side = FindSnap(banister, &zn::right);
    Attach* left = FindAttach(flight, &zn::left);
    ASSERT_TRUE(side && left);
    // Along the flight's left side: the banister's y runs with the flight's.
    SetObjPos(banister, -0.05, 0);
    PutRealProp(banister, &zcs::depth, 3.0);
    ReshapeObj(banister);
    ConnectSnap(banister, flight, side, GetAttachZGroup(left));
    ObjSlot<void (*)(Snapper*, Snapper*)>(banister, kStdConnected)(banister, flight);
    double base0 = 0, base1 = 0;
    GetBanisterBases(banister, &base0, &base1);
    const int32_t n = StairStepCount(2.7, 0.18);
    const double nosing = 0.5 + 2.7 / n;  // over the foot end, one rise above the floor level
    EXPECT_NEAR(std::max(base0, base1), nosing + 2.7, 1e-9);
    EXPECT_NEAR(std::min(base0, base1), nosing, 1e-9);
    std::vector<Obj3D> parts = Parts(Shape(banister));
    ASSERT_EQ(parts.size(), 1u);
    ExpectMesh(parts[0], BuildBanisterBody(GetRealProp(banister, &zcs::depth), base0, base1));

    parts = Parts(Shape(flight));
    ASSERT_EQ(parts.size(), 1u);
    ExpectMesh(parts[0], BuildFlightBody(1.2, 3.0, 0.5, 2.7, n));
    EXPECT_EQ(Looks()[parts[0]], "Beech");
    Snapper* landing = Put("Landing", 20, 0);
    PutRealProp(landing, &zp::z, -2.52);
    parts = Parts(Shape(landing));
    ExpectMesh(parts[0], BuildLandingBody(GetRealProp(landing, &zcs::width),
                                          GetRealProp(landing, &zcs::depth), 2.52));
    for (Snapper* obj : {flight, landing}) ExpectLeftOut(obj);
}

}  // namespace
