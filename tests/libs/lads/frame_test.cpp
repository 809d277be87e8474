// The frame a renderer gets: world-space facets with the materials and texture spaces their
// instances pass down, mirrored parts kept facing out, the lights, background, view and controls.
#include <cmath>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/frame.h"
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

// The shader handle is released as soon as the material has taken it. The material must go on
// holding the shader, since the frame's colours are read from it much later.
LtHandle Plain(float r, float g, float b)
{
    LtHandle m = LiMaterialCreate(), s = LiShaderCreate(LI_SHADER_CLASS_COLOUR, "plain");
    LiTypedValue c = Triple(r, g, b);
    LiShaderSetArg(s, "colour", &c);
    LiMaterialSetShader(m, s);
    LiShaderDestroy(s);
    return m;
}

// Hands back the same primitive, not a copy, so that the call can stand inside a list of
// primitives.
LtHandle Moved(LtHandle prim, float x, float y, float z)
{
    LtHandle t = LiTransformCreate();
    const float v[3] = {x, y, z};
    LiTransformTranslate(t, v);
    LiPrimitiveSetTransform(prim, t);
    LiTransformDestroy(t);
    return prim;
}

// The list becomes the current one before its handle is released, so the frames built afterwards
// find the primitives through the installed list alone.
void Install(std::vector<LtHandle> prims)
{
    LtHandle list = LiPrimitiveListCreate(uint32_t(prims.size()), prims.data());
    LiPrimitiveListSet(list);
    LiPrimitiveReferenceDestroy(list, 0);
}

TEST(LadsFrame, GroupsPassDownMaterialAndPlace)
{
    Kit kit;
    LtHandle red = Plain(1, 0, 0), blue = Plain(0, 0, 1);
    // Only the first cube gets a material of its own; the second has to take what the group gives
    // it.
    LtHandle own = Cube(), plain = Cube();
    LiPrimitiveSetMaterial(own, blue);
    LtHandle members[] = {own, plain};
    LtHandle list = LiPrimitiveListCreate(2, members);
    LtHandle group = Moved(LiPrimitiveCreateInstance(list), 10, 0, 0);
    // The instance must keep the list alive, as this handle goes before the frame is built.
    LiPrimitiveReferenceDestroy(list, 0);
    LiPrimitiveSetMaterial(group, red);
    LtHandle space = LiShaderCreate(LI_SHADER_CLASS_TEXTURE_SPACE, "auto axis");
    LiPrimitiveSetTextureSpace(group, space);
    // This order fixes the indexes checked below: the group's members come first, as objects 0 and
    // 1, and the loose cube is object 2.
    Install({group, Moved(Cube(), 0, 0, 5)});

    lads::Frame f;
    ASSERT_EQ(lads::BuildFrame(LI_EXECUTE_PHOTO_PREVIEW, f), LtStatus(LI_STATUS_OK));
    ASSERT_EQ(f.objects.size(), 3u);
    // Six faces of two triangles each make 12 a cube, so 36 for the three.
    EXPECT_EQ(f.triangles.size(), 3u * 12);
    auto colourOf = [&](const lads::FrameObject& o) { return f.materials[o.material].average; };
    EXPECT_EQ(colourOf(f.objects[0])[2], 1);  // its own blue
    EXPECT_EQ(colourOf(f.objects[1])[0], 1);  // the group's red
    EXPECT_EQ(f.objects[2].material, 0u);     // the default material
    // An object made from a member names the installed primitive it came through, here the group,
    // and not the member cube.
    EXPECT_EQ(f.objects[0].topLevel, group);
    ASSERT_TRUE(f.objects[1].textureSpace);
    EXPECT_EQ(f.objects[1].textureSpace->name, "auto axis");
    EXPECT_FALSE(f.objects[2].textureSpace);
    // World places; object space of the texture space is the group's.
    EXPECT_EQ(f.boundsMin[0], 0);
    // The group's cubes lie from x = 10 to 11 and the loose cube from z = 5 to 6, so each of these
    // two limits comes from a different primitive.
    EXPECT_EQ(f.boundsMax[0], 11);
    EXPECT_EQ(f.boundsMax[2], 6);
    // An object's vertices are one unbroken run of the shared array, starting at its firstVertex.
    for (uint32_t v = f.objects[1].firstVertex;
         v < f.objects[1].firstVertex + f.objects[1].vertexCount; v++) {
        EXPECT_GE(f.vertices[v].position[0], 10);
        // The local position leaves out the group's own move: a vertex at world x = 11 has local x
        // = 1.
        EXPECT_LE(f.vertices[v].local[0], 1);
    }
    for (const lads::FrameTriangle& t : f.triangles) {
        EXPECT_TRUE(t.flags & lads::kTriangleFlat);  // the cube has no normals
        // Each quadrilateral gives two triangles sharing one diagonal: two outline edges each.
        int edges = !!(t.flags & lads::kTriangleEdge0) + !!(t.flags & lads::kTriangleEdge1) +
                    !!(t.flags & lads::kTriangleEdge2);
        EXPECT_EQ(edges, 2);
    }
}

// The facing of a triangle: its vertices' turn about the direction out of the cube's middle.
double Outward(const lads::Frame& f, const lads::FrameTriangle& t, const double middle[3])
{
    const float *a = f.vertices[t.v[0]].position, *b = f.vertices[t.v[1]].position,
                *c = f.vertices[t.v[2]].position;
    double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
           w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // The cross product of two sides gives a normal whose sign follows the order of the vertices.
    double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
    // Only the sign counts. With the middle at (-0.5, 0.5, 0.5), the corners (0, 0, 0), (0, 1, 0),
    // (0, 0, 1) give the normal (1, 0, 0) and the result 0.5, so that triangle faces out.
    return n[0] * (a[0] - middle[0]) + n[1] * (a[1] - middle[1]) + n[2] * (a[2] - middle[2]);
}

// A scale of -1 along one axis turns the order of every triangle's vertices round. With the
// control on the builder turns it back and the faces look outwards; with it off they are left
// looking inwards.
TEST(LadsFrame, MirroredPartsStillFaceOut)
{
    Kit kit;
    LtHandle cube = Cube();
    LtHandle t = LiTransformCreate();
    LiTransformScale(t, -1, 1, 1);
    LiPrimitiveSetTransform(cube, t);
    Install({cube});
    LiTypedValue on = Int(1, LI_TYPE_BOOLEAN), off = Int(0, LI_TYPE_BOOLEAN);
    // The cube from 0 to 1 is mirrored to x = -1 to 0, which puts its middle at x = -0.5.
    const double middle[3] = {-0.5, 0.5, 0.5};
    for (LiTypedValue* reverse : {&on, &off}) {
        // The scene is not installed again between the two passes, so the control has to take
        // effect when the frame is built.
        LiControlSet(LI_CONTROL_REFLECTION_REVERSES_VERTICES, reverse);
        lads::Frame f;
        lads::BuildFrame(LI_EXECUTE_PHOTO_PREVIEW, f);
        ASSERT_EQ(f.triangles.size(), 12u);
        for (const lads::FrameTriangle& tri : f.triangles)
            EXPECT_EQ(Outward(f, tri, middle) > 0, reverse == &on);
    }
}

TEST(LadsFrame, LightsViewAndControls)
{
    Kit kit;
    LtHandle spot = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "spot"),
             ambient = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "ambient");
    LiTypedValue from = Triple(0, 0, -3, LI_TYPE_POINT), to = Triple(0, 0, 0, LI_TYPE_POINT),
                 cone = Real(40), shadows = Int(1, LI_TYPE_BOOLEAN), white = Triple(1, 1, 1);
    LiShaderSetArg(spot, "location", &from);
    LiShaderSetArg(spot, "to", &to);
    LiShaderSetArg(spot, "cone angle", &cone);
    LiShaderSetArg(spot, "shadows", &shadows);
    LiShaderSetArg(ambient, "colour", &white);
    LtHandle lights[] = {ambient, spot, Cube()};  // a primitive is no light: left out
    LtHandle list = LiShaderListCreate(3, lights);
    ASSERT_EQ(LiLightListSet(list), LtStatus(LI_STATUS_OK));
    LiLightCreateShadow(spot);
    LtHandle sky = LiShaderCreate(LI_SHADER_CLASS_BACKGROUND, "graduated");
    LiBackgroundSet(sky);
    LiShaderDestroy(sky);  // installed: kept
    const float eye[3] = {0, -10, 0}, target[3] = {0, 0, 0}, up[3] = {0, 0, -1};
    ASSERT_EQ(LiViewSetPinhole(0, eye, target, up, LI_PROJ_PERSPECTIVE, 60),
              LtStatus(LI_STATUS_OK));
    LiViewSetResolution(0, 641, 481, 1);
    LiTypedValue level = Int(4);
    LiControlSet(LI_CONTROL_RAYTRACE_LEVEL, &level);
    Install({Cube()});
    // Comes after the view and the primitives are set, because the distances are measured from
    // that eye to what is installed.
    ASSERT_EQ(LiViewAutoClipping(0), LtStatus(LI_STATUS_OK));
    double nearDist, farDist;
    LiViewGetClipping(0, &nearDist, &farDist);
    EXPECT_DOUBLE_EQ(nearDist, 10);  // the cube from y = 0 to 1, seen from y = -10
    EXPECT_DOUBLE_EQ(farDist, 11);

    lads::Frame f;
    lads::BuildFrame(LI_EXECUTE_RAYTRACE, f);
    ASSERT_EQ(f.lights.size(), 2u);
    EXPECT_EQ(f.lights[0].type, lads::LightType::Ambient);
    // Shadows were asked for on the spot light only, so this one shows the setting does not spread
    // to its neighbour.
    EXPECT_FALSE(f.lights[0].shadows);
    const lads::FrameLight& s = f.lights[1];
    EXPECT_EQ(s.type, lads::LightType::Spot);
    EXPECT_TRUE(s.shadows);
    EXPECT_EQ(s.coneAngle, 40);
    // From (0, 0, -3) towards (0, 0, 0) is (0, 0, 3), which becomes (0, 0, 1) at unit length.
    EXPECT_EQ(s.direction[2], 1);
    ASSERT_TRUE(f.background);
    EXPECT_EQ(f.background->name, "graduated");
    float top[3];
    f.background->Triple("top colour", top);
    EXPECT_FLOAT_EQ(top[2], 1);  // the catalogue's default
    EXPECT_EQ(f.controls.raytraceLevel, 4);
    EXPECT_TRUE(f.controls.driverClear);
    EXPECT_EQ(f.view.width, 641u);
    // Looking along +y with up -z: right is forward x up = (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
    EXPECT_DOUBLE_EQ(f.view.right[0], -1);
    EXPECT_DOUBLE_EQ(f.view.up[2], -1);
    // Straight down the given up: +y stands in, and a roll of 180 turns it round.
    const float above[3] = {0, 0, -10};
    LiViewSetPinhole(0, above, target, up, LI_PROJ_PERSPECTIVE, 60);
    LiViewRoll(0, 180);
    // The frame of the first build is used again, so the build must replace the old view and not
    // keep any of it.
    lads::BuildFrame(LI_EXECUTE_RAYTRACE, f);
    // With +y as up and +z as forward, right is (-1, 0, 0); half a turn negates both, giving up
    // (0, -1, 0) and right (1, 0, 0).
    EXPECT_NEAR(f.view.up[1], -1, 1e-12);
    EXPECT_NEAR(f.view.right[0], 1, 1e-12);
}

LtStatus RecordMode(uint32_t mode);
uint32_t gLastMode = 0;
// Stands in for a renderer: it notes the mode it was called with and makes one report from inside
// the execution, whose status becomes its own answer.
LtStatus RecordMode(uint32_t mode)
{
    gLastMode = mode;
    return lads::ReportProgress(lads::kModulePhoto, lads::kProcessShadowMap, 4, 50);
}

uint32_t gFlags = 0;
double gValue = 0;
LtStatus Progress(uint32_t flags, LiTypedValue* data)
{
    gFlags = flags;
    gValue = data->value.dbl;
    return 0;
}

TEST(LadsFrame, ExecutionGoesToTheRegisteredRendererWithProgress)
{
    Kit kit;
    // Kept so that the last line can put it back; otherwise a later test could run RecordMode for
    // this mode. The checks in between are EXPECTs, which do not leave the test early, so the last
    // line is reached even when one fails.
    lads::ExecuteFn before = lads::FindExecute(0x7A0001);
    lads::RegisterExecute(0x7A0001, &RecordMode);
    LiCallBackSet(LI_CALL_PROGRESS, reinterpret_cast<LtFunc>(&Progress));
    EXPECT_EQ(LiExecute(0x7A0001), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(gLastMode, 0x7A0001u);
    // The flags pack three numbers: the module above bit 16, the process in bits 8 to 15, and the
    // report's third argument, here 4, in the low byte.
    EXPECT_EQ(gFlags >> 16, uint32_t(lads::kModulePhoto));
    EXPECT_STREQ(LiModuleString(gFlags >> 16), "liphoto");
    EXPECT_STREQ(LiProgressGetProcessString(gFlags >> 16, (gFlags >> 8) & 0xFF), "Shadow Map");
    EXPECT_STREQ(LiModuleString(lads::kModulePost), "lishpost");
    EXPECT_EQ(gFlags & 0xFF, 4u);
    EXPECT_EQ(gValue, 50);
    // Reports switched off are not made; nor are reports outside an execution.
    LiTypedValue off = Int(0, LI_TYPE_BOOLEAN);
    LiProgressControlSet(0, 0x100, &off);
    // The first execution left its flags here; only after clearing them does a zero show that the
    // callback was not called.
    gFlags = 0;
    LiExecute(0x7A0001);
    EXPECT_EQ(gFlags, 0u);
    lads::ReportProgress(1, 1, 2, 0);
    EXPECT_EQ(gFlags, 0u);
    lads::RegisterExecute(0x7A0001, before);
}

}  // namespace
}  // namespace lads_test
