// Handles live from their making to their last release and never past the kit's end; calls with
// bad handles, counts or values answer a status (or 0) and change nothing.
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

// The tests follow handles past the end of the kit, through shared ownership and into calls that
// must refuse them. Two answers are told apart throughout: not initialised while no kit runs, and
// invalid call when a running kit is given a handle that is dead or of the wrong kind. Ownership
// goes by references: a maker's caller holds one, and lists, instances and materials hold their
// own on what they contain. LiPrimitiveGetFlags serves as the probe for life, since it answers 0
// for a dead handle.
TEST(LadsLifecycle, EverythingEndsWithTheKit)
{
    // Declared outside the block so that the handle values outlast the kit that gave them out.
    LtHandle prim, material, shader, list;
    {
        Kit kit;
        prim = Cube();
        material = LiMaterialCreate();
        shader = LiShaderCreate(LI_SHADER_CLASS_COLOUR, "plain");
        list = LiPrimitiveListCreate(1, &prim);
        ASSERT_NE(prim, 0u);
        ASSERT_NE(material, 0u);
        ASSERT_NE(shader, 0u);
        ASSERT_NE(list, 0u);
    }
    // Between the end and the next start nothing is made and every call says so.
    EXPECT_EQ(LiZrTerminate(), LtStatus(LI_STATUS_NOT_INITIALISED));
    EXPECT_EQ(Cube(), 0u);
    EXPECT_EQ(LiMaterialCreate(), 0u);
    EXPECT_EQ(LiPrimitiveDestroy(prim), LtStatus(LI_STATUS_NOT_INITIALISED));
    EXPECT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), LtStatus(LI_STATUS_NOT_INITIALISED));
    Kit again;
    // With a kit running again the answer changes to invalid call: handles of the earlier run mean
    // nothing to this one, for destroying as for installing.
    EXPECT_EQ(LiPrimitiveDestroy(prim), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiMaterialDestroy(material), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiShaderDestroy(shader), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiPrimitiveListSet(list), LtStatus(LI_STATUS_INVALID_CALL));
    // A second start while running changes nothing.
    LtHandle live = Cube();
    LiInstallModules(1);
    // That this succeeds shows the repeated start kept the objects of the running kit.
    EXPECT_EQ(LiPrimitiveDestroy(live), LtStatus(LI_STATUS_OK));
}

TEST(LadsLifecycle, ListsHoldTheirMembers)
{
    Kit kit;
    LtHandle cube = Cube();
    LtHandle list = LiPrimitiveListCreate(1, &cube);
    LtHandle group = LiPrimitiveCreateInstance(list);
    // From here the group alone keeps the list, and the list is about to be the cube's only
    // holder. Each release below takes away one reference, and destroying the group takes the last
    // ones down the chain.
    EXPECT_EQ(LiPrimitiveReferenceDestroy(list, 0), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiPrimitiveDestroy(cube), LtStatus(LI_STATUS_OK));   // the maker's reference
    EXPECT_NE(LiPrimitiveGetFlags(cube), 0u);                      // the list still holds it
    EXPECT_EQ(LiPrimitiveDestroy(group), LtStatus(LI_STATUS_OK));  // group, list and cube go
    EXPECT_EQ(LiPrimitiveGetFlags(cube), 0u);
    EXPECT_EQ(LiPrimitiveDestroy(cube), LtStatus(LI_STATUS_INVALID_CALL));

    // A shader set in a material lives on after its maker gives it back, and goes with it.
    LtHandle material = LiMaterialCreate();
    LtHandle plain = LiShaderCreate(LI_SHADER_CLASS_COLOUR, "plain");
    LiMaterialSetShader(material, plain);
    LiShaderDestroy(plain);
    // The getter adds a reference, so the shader now has two, the material's and this one. Without
    // the release that follows, it would outlive the material and the last check would fail.
    LtHandle got = LiMaterialGetShader(material, LI_SHADER_CLASS_COLOUR);
    EXPECT_EQ(got, plain);
    EXPECT_EQ(LiShaderDestroy(got), LtStatus(LI_STATUS_OK));  // the getter's reference
    EXPECT_EQ(LiMaterialDestroy(material), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiShaderDestroy(plain), LtStatus(LI_STATUS_INVALID_CALL));
    // The default material stays the kit's.
    LtHandle fresh = Cube();
    ASSERT_NE(LiPrimitiveGetMaterial(fresh), LtHandle(0));
    // LiPrimitiveGetMaterial, unlike the shader getter, hands out nothing to give back here: the
    // default material refuses to be destroyed.
    EXPECT_EQ(LiMaterialDestroy(LiPrimitiveGetMaterial(fresh)), LtStatus(LI_STATUS_INVALID_CALL));
    // Cubes without a material of their own share one default, so the handles are equal.
    EXPECT_EQ(LiPrimitiveGetMaterial(Cube()), LiPrimitiveGetMaterial(fresh));
}

TEST(LadsLifecycle, BadArgumentsAnswerAStatus)
{
    Kit kit;
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, zero[3] = {0, 0, 0};
    const float f3[3] = {0, 0, 0};
    // One live handle of each kind: when a call below refuses one, the reason is its kind and not
    // that it is dead.
    LtHandle cube = Cube(), material = LiMaterialCreate(),
             shader = LiShaderCreate(LI_SHADER_CLASS_COLOUR, "plain");
    LiTypedValue v = Int(1);
    uint32_t code = LI_VERTEX_POSITION;
    // The right type with no data behind it, so only the missing pointer can be at fault.
    LiTypedValue noArray = Array(nullptr);
    // Three vertices allow the indices 0 to 2; the 7 points outside the positions and must be
    // caught when the mesh is made.
    const uint32_t sizes[1] = {3}, badIndex[3] = {0, 1, 7};
    const float tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    LiTypedValue triArray = Array(tri);
    // Makers answer 0 for what they cannot make.
    EXPECT_EQ(LiPrimitiveCreateSphere(o, -1), 0u);
    EXPECT_EQ(LiPrimitiveCreateSphere(nullptr, 1), 0u);
    // Both ends are the same point, which leaves the cylinder no axis.
    EXPECT_EQ(LiPrimitiveCreateCylinder(o, o, 1), 0u);
    // A zero vector gives the disk no direction to face.
    EXPECT_EQ(LiPrimitiveCreateDisk(o, zero, 0, 1), 0u);
    EXPECT_EQ(LiPrimitiveCreateDisk(o, z, 2, 1), 0u);
    EXPECT_EQ(LiPrimitiveCreateTorus(o, z, 1, 0), 0u);
    EXPECT_EQ(LiPrimitiveCreatePolygon(3, 1, &code, &noArray), 0u);
    EXPECT_EQ(LiPrimitiveCreatePolygon(0, 1, &code, &triArray), 0u);
    EXPECT_EQ(LiPrimitiveCreateMesh(1, sizes, badIndex, 3, 1, &code, &triArray), 0u);
    // The array is good this time, so the refusal comes from the vertex code alone.
    uint32_t unknown = 4711;
    EXPECT_EQ(LiPrimitiveCreatePolygon(3, 1, &unknown, &triArray), 0u);
    EXPECT_EQ(LiPrimitiveCreateInstance(material), 0u);
    EXPECT_EQ(LiShaderCreate(LI_SHADER_CLASS_COLOUR, "no such shader"), 0u);
    // The name exists, but only under the colour class: a shader is looked up by class and name
    // together.
    EXPECT_EQ(LiShaderCreate(LI_SHADER_CLASS_REFLECTANCE, "plain"),
              0u);  // a colour, not a reflectance
    EXPECT_EQ(LiShaderCreate(LI_SHADER_CLASS_COLOUR, nullptr), 0u);
    EXPECT_EQ(LiInterfaceCreate("no such style"), 0u);
    // Setters and getters answer a status for the wrong kind of handle or a missing place.
    struct Row {
        const char* call;
        // The calls run in the order of the rows while the table is being built, and the loop at
        // the end only compares. Unknown controls, callbacks, execution modes and criteria answer
        // unsupported, sidedness 3 and resolution 0 answer fail, and the remaining rows answer
        // invalid call, the unknown projection among them.
        LtStatus got, want;
    } rows[] = {
        {"material as primitive", LiPrimitiveSetMaterial(material, material),
         LI_STATUS_INVALID_CALL},
        {"primitive as material", LiPrimitiveSetMaterial(cube, cube), LI_STATUS_INVALID_CALL},
        {"shader as material", LiMaterialSetShader(shader, shader), LI_STATUS_INVALID_CALL},
        {"colour shader as texture space", LiPrimitiveSetTextureSpace(cube, shader),
         LI_STATUS_INVALID_CALL},
        {"sidedness 3", LiPrimitiveSetSidedness(cube, 3), LI_STATUS_FAIL},
        {"unknown control", LiControlSet(0x123456, &v), LI_STATUS_UNSUPPORTED},
        {"control without value", LiControlSet(LI_CONTROL_RAYTRACE_LEVEL, nullptr),
         LI_STATUS_INVALID_CALL},
        {"control of the wrong type", LiControlSet(LI_CONTROL_RAYTRACE_LEVEL, &triArray),
         LI_STATUS_INVALID_CALL},
        {"unknown callback", LiCallBackSet(0x42, nullptr), LI_STATUS_UNSUPPORTED},
        {"view other than current", LiViewSetProjection(1, LI_PROJ_PERSPECTIVE),
         LI_STATUS_INVALID_CALL},
        {"unknown projection", LiViewSetProjection(LI_VIEW_CURRENT, 7), LI_STATUS_INVALID_CALL},
        {"pinhole without eye", LiViewSetPinhole(0, nullptr, f3, f3, 2, 45),
         LI_STATUS_INVALID_CALL},
        {"resolution 0", LiViewSetResolution(0, 0, 10, 1), LI_STATUS_FAIL},
        {"clipping without place", LiViewGetClipping(0, nullptr, nullptr), LI_STATUS_INVALID_CALL},
        {"bounds without place", LiBoundsGet(nullptr), LI_STATUS_INVALID_CALL},
        {"shadow of a colour", LiLightCreateShadow(shader), LI_STATUS_INVALID_CALL},
        {"colour as background", LiBackgroundSet(shader), LI_STATUS_INVALID_CALL},
        {"list as light list", LiLightListSet(cube), LI_STATUS_INVALID_CALL},
        {"unknown execution mode", LiExecute(0x7777), LI_STATUS_UNSUPPORTED},
        {"shader as render style", LiRenderStyleExecute(shader), LI_STATUS_INVALID_CALL},
        {"section of a mesh", LiPrimitiveSectionCylinder(Cube(), f3, 90), LI_STATUS_INVALID_CALL},
        {"trimming of a mesh", LiPrimitiveLinearTrimming(cube, 0, nullptr, nullptr),
         LI_STATUS_INVALID_CALL},
        {"criterion 3", LiFacetRefinementSetCriterion(LiFacetRefinementCreate(), 3, &v),
         LI_STATUS_UNSUPPORTED},
        {"close of a closed file", LiFileClose(12345), LI_STATUS_INVALID_CALL},
    };
    // The row's text names the failing call, since the line reported is the same for each row.
    for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.call;
}

}  // namespace
}  // namespace lads_test
