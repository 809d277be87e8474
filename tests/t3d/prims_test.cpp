// Primitives: the size check, the tube's faces, the arrow's orientation, transforms, groups,
// deletion batches and the caches of shared objects.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/t3d/scenetest.h"

namespace {

// Builds primitives, groups, states and cache entries through the program's 3D functions and
// checks the objects they leave in a recorded kit scene. That scene keeps each object's vertices,
// members and transform, and marks destroyed objects as dead, so the tests can check both geometry
// and lifetime. Makers return 0 when they refuse a shape. Deletion runs as a batch of begin, mark
// and end, and the caches keep their own primitives alive until they are released or cleared.
constexpr double kPi = 3.141592653589793;

class PrimsTest : public SceneKitTest {
protected:
    // Applies the primitive's own transform and then the parent's to its stored vertices. The
    // primitive must be in the scene, as the lookup is not checked; passing the identity as parent
    // gives the primitive's own placement.
    static std::vector<Vec3> WorldVertices(Obj3D primitive, const Mat4& parent)
    {
        std::vector<Vec3> out;
        KitObject* o = Scene().Find(primitive);
        Mat4 m = Mul(Scene().MatrixOf(primitive), parent);
        for (const auto& v : o->vertices) out.push_back(Apply(m, Vec3 {v[0], v[1], v[2]}));
        return out;
    }
    // A destroyed object can stay in the scene's table with its dead mark, so finding it is not
    // enough.
    static bool Alive(Obj3D h) { return Scene().Find(h) && !Scene().Find(h)->dead; }
};

// Which shapes pass the size check: at least two axes of 1e-10 or longer.
TEST_F(PrimsTest, SizeCheckKeepsShapesWithTwoAxes)
{
    // Its extents are 2, 2 and 0: flat, but with two axes, so it is kept.
    const float square[12] = {0, 0, 1, 2, 0, 1, 2, 2, 1, 0, 2, 1};
    // Its extents are 2, 1e-11 and 0. Only one axis reaches 1e-10, so it is refused.
    const float sliver[12] = {0, 0, 1, 2, 0, 1, 2, 1e-11f, 1, 0, 1e-11f, 1};
    struct Case {
        const char* name;
        // Every maker has the same signature so that the table can hold plain function pointers;
        // only the two polygon cases read the arrays.
        Obj3D (*make)(const float*, const float*);
        bool kept;
    } cases[] = {
        {"square at z = 1", [](const float* s, const float*) { return Polygon3D(s, 4); }, true},
        {"sliver", [](const float*, const float* t) { return Polygon3D(t, 4); }, false},
        {"RectWD3D depth 0", [](const float*, const float*) { return RectWD3D(0, 0, 0, 3, 0, 0); },
         false},
        {"RectWH3D", [](const float*, const float*) { return RectWH3D(0, 0, 0, 3, 2, 1); }, true},
        {"sphere", [](const float*, const float*) { return Sphere3D(1, 1, 1, 0.5); }, true},
        {"sphere of radius 0", [](const float*, const float*) { return Sphere3D(1, 1, 1, 0); },
         false},
        {"cylinder", [](const float*, const float*) { return Cyl3D(0, 0, 0, 0, 0, 2, 0.1); }, true},
        {"disk", [](const float*, const float*) { return Disk3D(0, 0, 0, 0, 0, 1, 1); }, true},
        {"torus", [](const float*, const float*) { return Torus3D(0, 0, 0, 0, 0, 1, 2, 0.5); },
         true},
        {"closed cylinder",
         [](const float*, const float*) { return ClosedCyl3D(0, 0, 0, 1, 0, 0, 0.2); }, true},
        {"flat tube", [](const float*, const float*) { return ClosedTube3D(0, 0, 0, 0, 0, 0); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handles from this one on belong to the case, which separates its objects from those of
        // earlier cases.
        const LtHandle firstNew = Scene().nextHandle;
        Obj3D p = c.make(square, sliver);
        EXPECT_EQ(c.kept, p != 0);
        // A refused primitive and everything made for it are destroyed at once.
        if (!c.kept) {
            // A shape can be made of several primitives, so every new one is checked, not just the
            // one that would have been returned.
            for (auto& o : Scene().objects) {
                if (o.first >= firstNew && o.second.kind == KitObject::kPrimitive) {
                    EXPECT_TRUE(o.second.dead) << o.first << " " << o.second.shape;
                }
            }
        }
    }
}

TEST_F(PrimsTest, RefusedSizesAreReportedInDeveloperModeOnly)
{
    EXPECT_EQ(0u, RectWD3D(1, 2, 3, 4, 0, 0));
    EXPECT_TRUE(Reported("RectWD3D: Invalid rect 3D size w 4 d 0 h 0"));
    EXPECT_TRUE(Reported("kernel/t3d/obj3d"));
    Reports().clear();
    // Leaving developer mode silences the report but not the check: the same rectangle is still
    // refused below.
    SetDeveloperMode(0, 0);
    EXPECT_EQ(0u, RectWD3D(1, 2, 3, 4, 0, 0));
    EXPECT_TRUE(Reports().empty());
    // No size check for lines; coinciding cylinder ends give nothing, silently.
    EXPECT_NE(0u, Line3D(1, 1, 1, 1, 1, 1));
    // The ends lie only 1e-12 apart, which counts as coinciding although the two doubles differ.
    EXPECT_EQ(0u, Cyl3D(1, 2, 3, 1, 2, 3 + 1e-12, 1));
    EXPECT_TRUE(Reports().empty());
}

// The faces of a closed tube, in the order x-low, x-high, z-low, z-high, y-high, y-low.
TEST_F(PrimsTest, TubeFacesComeInTheirOrder)
{
    Obj3D tube = ClosedTube3D(1, 2, 3, 4, 5, 6);
    KitObject* group = Scene().Find(tube);
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(6u, group->members.size());
    // Each face lies in a plane across one axis. From the corner (1, 2, 3) and the sizes 4, 5, 6
    // the planes are x = 1 and 5, z = 3 and 9, y = 7 and 2.
    struct Face {
        int axis;
        double at;
    } want[] = {{0, 1}, {0, 5}, {2, 3}, {2, 9}, {1, 7}, {1, 2}};
    for (size_t i = 0; i < 6; ++i) {
        std::vector<Vec3> v =
            WorldVertices(group->members[i], Mat4 {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        ASSERT_EQ(4u, v.size());
        for (const Vec3& p : v) EXPECT_DOUBLE_EQ(want[i].at, p[size_t(want[i].axis)]) << i;
    }
    // Only zOn: two horizontal faces. Height -2 at z = 5 is height 2 at z = 3.
    Obj3D flat = Tube3D(0, 0, 0, 1, 1, 1, 0, 0, 1);
    EXPECT_EQ(2u, Scene().Find(flat)->members.size());
    Obj3D down = Tube3D(0, 0, 5, 1, 1, -2, 1, 1, 1);
    Obj3D up = Tube3D(0, 0, 3, 1, 1, 2, 1, 1, 1);
    // Faces are compared by their place in the group, so a negative height must keep the face
    // order as well as the corners.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Scene().Find(Scene().Find(up)->members[i])->vertices,
                  Scene().Find(Scene().Find(down)->members[i])->vertices);
    // No face asked for: reported, nothing made.
    EXPECT_EQ(0u, Tube3D(0, 0, 0, 1, 1, 1, 0, 0, 0));
    EXPECT_TRUE(Reported("Tube3D: xOn or yOn or zOn required"));
}

TEST_F(PrimsTest, TubeFacesWearTheirOwnStates)
{
    State3D* s[6];
    // The red value differs in each state, so no two of them are alike.
    for (int i = 0; i < 6; ++i) s[i] = NewRgbState3D(i, 0, 0);
    // The states are passed with y-high first, while the group's members begin with x-low. Null
    // leaves the z-high face without a state.
    Obj3D tube = TubeColor3D(0, 0, 0, 1, 1, 1, 1, 1, 1, s[0], s[1], s[2], s[3], s[4], nullptr);
    KitObject* group = Scene().Find(tube);
    // x-low s3, x-high s4, z-low s5, z-high none, y-high s1, y-low s2.
    const State3D* want[6] = {s[2], s[3], s[4], nullptr, s[0], s[1]};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(want[i], GetPrimState3D(group->members[i])) << i;
}

// The arrow's tip lands on its end whichever way it points.
TEST_F(PrimsTest, ArrowsPointFromStartToEnd)
{
    const Vec3 starts[] = {{0, 0, 0}, {1, 2, 3}};
    // These cover both ways along every axis as well as slanted shafts, with lengths other than 1,
    // so the arrow must be scaled and turned.
    const Vec3 directions[] = {{0, 0, 1},  {0, 0, -2}, {1, 0, 0},   {0, 1, 0},     {0, -1, 0},
                               {-1, 0, 0}, {1, 1, 1},  {-2, 3, -1}, {0.5, -0.5, 0}};
    for (const Vec3& s : starts)
        for (const Vec3& d : directions) {
            SCOPED_TRACE(std::to_string(d[0]) + " " + std::to_string(d[1]) + " " +
                         std::to_string(d[2]));
            Obj3D arrow = Arrow3D(s[0], s[1], s[2], s[0] + d[0], s[1] + d[1], s[2] + d[2], 0.1);
            ASSERT_NE(0u, arrow);
            EXPECT_EQ(1u, Scene().Find(arrow)->sidedness);
            std::vector<Vec3> v =
                WorldVertices(arrow, Mat4 {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
            // Vertex 0 is the start, 1 to 4 are the corners of the fins and 5 is the tip.
            ASSERT_EQ(6u, v.size());
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(s[size_t(k)], v[0][size_t(k)], 1e-6);
                EXPECT_NEAR(s[size_t(k)] + d[size_t(k)], v[5][size_t(k)], 1e-5);
            }
            // The four fins stand at right angles to the shaft, each of the half-width.
            for (int f = 1; f <= 4; ++f) {
                Vec3 fin {v[size_t(f)][0] - v[0][0], v[size_t(f)][1] - v[0][1],
                          v[size_t(f)][2] - v[0][2]};
                // A dot product of 0 puts the fin's corner in the plane through the start, at
                // right angles to the shaft.
                EXPECT_NEAR(0, fin[0] * d[0] + fin[1] * d[1] + fin[2] * d[2], 1e-6);
                EXPECT_NEAR(0.1, std::sqrt(fin[0] * fin[0] + fin[1] * fin[1] + fin[2] * fin[2]),
                            1e-6);
            }
        }
}

TEST_F(PrimsTest, SmoothMeshesSetTheCreaseAndRestoreTheControls)
{
    // A crease angle of 60 is already set in the kit, so the test can tell whether the mesh call
    // puts it back.
    LiTypedValue before {};
    before.type = LI_TYPE_DOUBLE;
    before.value.dbl = 60;
    Scene().controls[LI_CONTROL_CREASE_ANGLE] = before;
    const float square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const int32_t sizes[1] = {4};
    const int32_t indices[4] = {0, 1, 2, 3};
    // The angle is given in radians: kPi / 6 must reach the kit as 30 degrees.
    Obj3D mesh = SmoothPolygonMesh3D(1, sizes, indices, square, kPi / 6);
    ASSERT_NE(0u, mesh);
    EXPECT_EQ("2", Scene().Find(mesh)->texts["properties"]);
    ASSERT_EQ(1, Scene().Count("LiVertexResetProperty"));
    for (const std::string& line : Scene().log)
        if (line.rfind("LiVertexResetProperty", 0) == 0) {
            EXPECT_NE(std::string::npos, line.find("1030 mask 4 angle 30.0"));
        }
    // The control belongs to the kit and not to the mesh; left at 30 it would also act on meshes
    // made later.
    EXPECT_DOUBLE_EQ(60, Scene().controls[LI_CONTROL_CREASE_ANGLE].value.dbl);
}

TEST_F(PrimsTest, TransformsComposeInCallOrder)
{
    Obj3D box = ClosedTube3D(0, 0, 0, 1, 1, 1);
    Matrix3D* fresh = GetPrimMatrix3D(box);
    Matrix3D* id = NewMatrix3D();
    // A primitive that was never moved answers the identity, not null.
    EXPECT_EQ(1, EqualMatrix3D(id, fresh));
    TranslatePrim3D(box, 1, 2, 3);
    Matrix3D* moved = GetPrimMatrix3D(box);
    // The translation sits in elements 9 to 11, after the nine of the rotation and scale.
    EXPECT_FLOAT_EQ(1, moved->m[9]);
    EXPECT_FLOAT_EQ(2, moved->m[10]);
    EXPECT_FLOAT_EQ(3, moved->m[11]);
    // Then a quarter turn about z: the moved origin turns to (-2, 1, 3).
    RotatePrim3D(box, 0, 0, 1, kPi / 2);
    Vec3 origin = Apply(Scene().MatrixOf(box), Vec3 {0, 0, 0});
    EXPECT_NEAR(-2, origin[0], 1e-9);
    EXPECT_NEAR(1, origin[1], 1e-9);
    // A matrix concatenated after: a scale by 2.
    Matrix3D* twice = ScaleMatrix3D(2, 2, 2);
    // The scale acts on the position reached so far: (-2, 1, 3) becomes (-4, 2, 6).
    TransformPrim3D(box, twice);
    origin = Apply(Scene().MatrixOf(box), Vec3 {0, 0, 0});
    EXPECT_NEAR(-4, origin[0], 1e-9);
    EXPECT_NEAR(6, origin[2], 1e-9);
    // Place: a turn about z, then the move.
    Obj3D other = ClosedTube3D(0, 0, 0, 1, 1, 1);
    PlacePrim3D(other, 5, 0, 0, kPi);
    // The point (1, 0, 0) turns to (-1, 0, 0) and then moves to (4, 0, 0). Moving first would end
    // at (-6, 0, 0).
    origin = Apply(Scene().MatrixOf(other), Vec3 {1, 0, 0});
    EXPECT_NEAR(4, origin[0], 1e-9);
    // One transform per primitive, changed in place; the references taken are given back.
    EXPECT_EQ(2, Scene().Alive(KitObject::kTransform));
    // Matrices handed out by these functions belong to the caller, including those read from a
    // primitive.
    for (Matrix3D* m : {fresh, id, moved, twice}) FreeMatrix3D(m);
    double lt[16];
    Matrix3D* r = RotYMatrix3D(0.3);
    Matrix3DtoLt(lt, r);
    // The kit's form has 16 elements, so the fourth column, which Matrix3D does not hold, has to
    // be filled in with 0, 0, 0, 1.
    EXPECT_EQ(1, lt[15]);
    EXPECT_EQ(0, lt[3]);
    Matrix3D back;
    EXPECT_EQ(1, EqualMatrix3D(r, Matrix3DfromLt(&back, lt)));
    FreeMatrix3D(r);
}

TEST_F(PrimsTest, GroupsDropZeroMembers)
{
    Obj3D a = Sphere3D(0, 0, 0, 1), b = Sphere3D(3, 0, 0, 1);
    seq* s = NewSeq(3);
    AppendSeq(s, int32_t(a));
    // A refused primitive is 0, so a builder can append results without checking each one.
    AppendSeq(s, 0);
    AppendSeq(s, int32_t(b));
    Obj3D group = NewPrimListFromSeq3D(s);
    // The given sequence is itself compacted, from three entries to two, and the others keep their
    // order.
    ASSERT_EQ(2, CountSeq(s));
    EXPECT_EQ(int32_t(a), GetFirstSeq(s));
    EXPECT_EQ(int32_t(b), GetLastSeq(s));
    pseq* children = GetPrimChildren3D(group);
    ASSERT_EQ(2, CountSeq(children));
    EXPECT_EQ(a, PrimOfPtr(GetFirstPSeq(children)));
    EXPECT_EQ(b, PrimOfPtr(GetLastPSeq(children)));
    // The children come in a new sequence that the caller deletes; the primitives in it are not
    // affected.
    DeleteSeq(children);
    DeleteSeq(s);
    // With no members there is no group, and the answer is 0.
    EXPECT_EQ(0u, NewPrimList3D(0, nullptr));
}

// A batch destroys what a scene built and spares shared states and cached primitives.
TEST_F(PrimsTest, DeletionBatchSparesSharedStatesAndCachedPrimitives)
{
    InitStates3D();
    // Counts are taken before the scene is built, since the states' setup may already have made
    // objects of its own.
    const int baseShaders = Scene().Alive(KitObject::kShader);
    const int baseMaterials = Scene().Alive(KitObject::kMaterial);
    State3D* oak = FindState3D("", "Oak", 0);
    // The number of shaders behind this state is measured here, so the later checks do not depend
    // on how it is built.
    const int oakShaders = Scene().Alive(KitObject::kShader) - baseShaders;
    Obj3D shared = ClosedTube3D(0, 0, 0, 1, 1, 1);
    PutPrimMaterial3D(shared, oak);
    Obj3D own = Sphere3D(0, 0, 0, 1);
    PutPrimMaterial3D(own, NewRgbState3D(10, 20, 30));
    LtHandle space = NewTextureSpace3D("cylindrical");
    PutPrimTextureSpace3D(own, space);
    // Cached primitives are found by the address of the name, so it needs storage that stays in
    // place.
    static const char kName[] = "block";
    Obj3D block = Sphere3D(5, 5, 5, 1);
    // The cache keeps the block itself; what comes back is an instance for use in the scene.
    Obj3D instance = PutCachedPrim3D(kName, NewPrimCacheKey3D(0, 7), block);
    Obj3D scene[3] = {shared, own, instance};
    Obj3D top = NewPrimList3D(3, scene);
    // Only the top group is marked, and the batch reaches its members from there.
    BeginPrimDelete3D();
    MarkPrimForDelete3D(top);
    EndPrimDelete3D();
    for (Obj3D p : {top, shared, own, instance}) EXPECT_FALSE(Alive(p)) << p;
    // The instance is gone but the block stays, because the cache still holds it for later scenes.
    EXPECT_TRUE(Alive(block));
    EXPECT_EQ(1, IsCachedPrim3D(block));
    EXPECT_EQ(1, IsSharedState3D(oak));
    EXPECT_NE(nullptr, Scene().Find(oak->material));
    EXPECT_FALSE(Scene().Find(oak->material)->dead);
    // The own state's material and shaders are gone; the shared one's stay.
    EXPECT_EQ(baseMaterials + 1, Scene().Alive(KitObject::kMaterial));
    EXPECT_EQ(baseShaders + oakShaders + 1, Scene().Alive(KitObject::kShader));  // + the space's
    // The primitive gave back its reference in the batch, but the maker's own kept the texture
    // space alive until this call.
    LW_CALL(LiShaderDestroy, space);  // its maker's reference
    EXPECT_EQ(baseShaders + oakShaders, Scene().Alive(KitObject::kShader));
    EXPECT_TRUE(Scene().statusReports.empty());
    // The cache's release destroys the cached primitive.
    ReleasePrimCache3D();
    EXPECT_EQ(0, IsCachedPrim3D(block));
    EXPECT_FALSE(Alive(block));
}

TEST_F(PrimsTest, CacheKeysMatchByCountAndValues)
{
    static const char kName[] = "name";
    static const char kOther[] = "name";  // the same text at another address
    Obj3D one = Sphere3D(0, 0, 0, 1);
    // The second argument leaves room for four values, while count says how many of them take part
    // in a match.
    PrimCacheKey3D* stored = NewPrimCacheKey3D(0, 4);
    stored->count = 2;
    stored->values[1] = 9;
    Obj3D first = PutCachedPrim3D(kName, stored, one);
    EXPECT_NE(0u, first);
    // Storing the key also records the cached primitive in it. The test frees only its probe keys,
    // as the stored one now belongs to the cache.
    EXPECT_EQ(one, stored->primitive);
    PrimCacheKey3D* probe = NewPrimCacheKey3D(0, 4);
    EXPECT_EQ(0u, FindCachedPrim3D(kName, probe));  // one value never matches two
    probe->count = 2;
    probe->values[1] = 9;
    Obj3D again = FindCachedPrim3D(kName, probe);
    ASSERT_NE(0u, again);
    // A hit answers a new instance whose only member is the cached primitive, not that primitive
    // itself.
    EXPECT_EQ(std::vector<LtHandle> {one}, Scene().Find(again)->members);
    // The text is equal but the address is not, so there is no match.
    EXPECT_EQ(0u, FindCachedPrim3D(kOther, probe));
    probe->values[0] = 5;
    EXPECT_EQ(0u, FindCachedPrim3D(kName, probe));
    std::free(probe);
    // The preview cache: a key it never saw answers nothing.
    PrimCacheKey3D* entry = NewPrimCacheKey3D(0, 1);
    Obj3D preview = Sphere3D(9, 9, 9, 1);
    Obj3D made = PutPreviewObj3D(42, entry, preview);
    EXPECT_NE(0u, made);
    EXPECT_EQ(1, IsPreviewObj3D(preview));
    PrimCacheKey3D* look = NewPrimCacheKey3D(0, 1);
    // The key is equal to the stored one, but the number 7 differs from 42, and both must match.
    EXPECT_EQ(0u, FindPreviewObj3D(7, look));
    Obj3D found = FindPreviewObj3D(42, look);
    EXPECT_NE(0u, found);
    std::free(look);
    // The scene's batch takes the instances and spares the object; clearing the cache takes it.
    BeginPrimDelete3D();
    MarkPrimForDelete3D(made);
    MarkPrimForDelete3D(found);
    // Even marked directly, the previewed object survives the batch; only its instances go.
    MarkPrimForDelete3D(preview);
    EndPrimDelete3D();
    EXPECT_TRUE(Alive(preview));
    ClearPreviewObj3D();
    EXPECT_EQ(0, IsPreviewObj3D(preview));
    EXPECT_FALSE(Alive(preview));
}

TEST_F(PrimsTest, ReleaseAtTheResetFreesEveryMaterial)
{
    InitStates3D();
    FindState3D("", "Glass", 0);
    State3D* own = NewRgbState3D(1, 2, 3);
    Obj3D ball = Sphere3D(0, 0, 0, 1);
    PutPrimMaterial3D(ball, own);
    // The states are freed before the materials are released, while the ball still uses one of
    // them.
    FreeStates3D();
    ReleaseMaterials3D();
    // The primitive still holds the material it was given, and the material its shaders.
    EXPECT_EQ(1, Scene().Alive(KitObject::kMaterial));
    EXPECT_EQ(4, Scene().Alive(KitObject::kShader));
    // The ball holds the last reference: destroying it takes the material, and with it the four
    // shaders.
    LW_CALL(LiPrimitiveDestroy, ball);
    EXPECT_EQ(0, Scene().Alive(KitObject::kMaterial));
    EXPECT_EQ(0, Scene().Alive(KitObject::kShader));
    EXPECT_TRUE(Scene().statusReports.empty());
}

TEST_F(PrimsTest, AttributesAreNeverStored)
{
    CStr text("kept");
    // The answer is 0 and the caller's string is left as it was, so a default put there beforehand
    // stays valid.
    EXPECT_EQ(0, GetPrimAttribute3D(Sphere3D(0, 0, 0, 1), "DwgBlockName", &text));
    EXPECT_STREQ("kept", text);
}

TEST_F(PrimsTest, WithoutTheKitNothingIsMade)
{
    // From here on the kit counts as not loaded. Makers must answer 0 without a report, since this
    // is not a wrong size.
    Scene().bound = false;
    EXPECT_EQ(0u, Sphere3D(0, 0, 0, 1));
    EXPECT_EQ(0u, ClosedTube3D(0, 0, 0, 1, 1, 1));
    Matrix3D* none = GetPrimMatrix3D(0);
    EXPECT_EQ(nullptr, none);
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
