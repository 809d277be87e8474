// What is installed for an execution beside the primitives: expanded references, the screen
// buffer and post-process list of post-processing, render styles and their parameters.
#include <cmath>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/frame.h"
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

// The tests install objects through the Li entry points and read the result back, either by the
// matching getters or from the kit's own side, such as CurrentScreenBuffer and BuildFrame. Each
// test opens with a Kit, which starts the kit and ends it again when the test leaves its scope.
// Order matters along the way: a screen buffer needs its size before its data, and what was
// installed is unset before it is destroyed. XOf and Sketch are the probes: one reads where a copy
// was placed, the other records what a render style was handed.
double XOf(LtHandle prim)
{
    // The placed primitive's first corner, by its transform: where the cube's origin went.
    LtHandle t = LiPrimitiveGetTransform(prim);
    // Starts as the identity, so a primitive without a transform answers 0.
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (t) {
        LiTransformGetMatrix(t, m);
        LiTransformDestroy(t);
    }
    // The translation sits in elements 12 to 14, so a move by (5, 0, 0) gives 5 here.
    return m[12];
}

TEST(LadsInstalled, ReferencesExpandToPlacedLeaves)
{
    Kit kit;
    LtHandle cube = Cube(), loose = Cube();
    LtHandle inner = LiPrimitiveListCreate(1, &cube);
    LtHandle group = LiPrimitiveCreateInstance(inner);
    LtHandle t = LiTransformCreate();
    const float by[3] = {5, 0, 0};
    LiTransformTranslate(t, by);
    // The move is set on the group and not on the cube, so the cube shows it only once an
    // expansion has carried it down.
    LiPrimitiveSetTransform(group, t);
    LtHandle top[] = {group, loose};
    LtHandle list = LiPrimitiveListCreate(2, top);
    // Depth 0 leaves the instance; depth 22 reaches the cube, placed by the group.
    LtHandle same = LiPrimitiveReferenceExpand(list, 0);
    // The same list serves both depths, so the first expansion must leave it as it was.
    LtHandle deep = LiPrimitiveReferenceExpand(list, 22);
    ASSERT_NE(deep, 0u);
    LtHandle instance = LiPrimitiveCreateInstance(deep);
    LiContentsMember* m = nullptr;
    LiPrimitiveGetProperty(instance, LI_PRIM_PROP_MEMBERS, &m);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(LiPrimitiveGetFlags(m->primitive) & LI_PRIM_TYPE_MASK, uint32_t(LI_PRIM_TYPE_MESH));
    EXPECT_NE(m->primitive, cube);  // a placed copy
    EXPECT_EQ(XOf(m->primitive), 5);
    EXPECT_EQ(m->next->primitive, loose);  // nothing above it: itself
    LtHandle shallow = LiPrimitiveCreateInstance(same);
    LiPrimitiveGetProperty(shallow, LI_PRIM_PROP_MEMBERS, &m);
    EXPECT_EQ(m->primitive, group);
    // The copies go with the expanded list; the originals stay.
    LiPrimitiveGetProperty(instance, LI_PRIM_PROP_MEMBERS, &m);
    // The copy's handle is noted while the instance still lives, to be asked about after
    // everything holding it has gone.
    LtHandle copy = m->primitive;
    LiPrimitiveDestroy(instance);
    // The instance went first because it holds the expanded list too; with both references given
    // back, the copy's flags read 0, the answer for a dead handle.
    LiPrimitiveReferenceDestroy(deep, 1);
    EXPECT_EQ(LiPrimitiveGetFlags(copy), 0u);
    EXPECT_NE(LiPrimitiveGetFlags(cube), 0u);
    EXPECT_EQ(LiPrimitiveReferenceExpand(cube, 3), 0u);  // a primitive is no list
}

TEST(LadsInstalled, ScreenBufferAndPostprocessList)
{
    Kit kit;
    LtHandle buffer = LiScreenBufferCreate();
    LiTypedValue w = Int(40, LI_TYPE_NATURAL), h = Int(30, LI_TYPE_NATURAL),
                 zero = Int(0, LI_TYPE_NATURAL);
    EXPECT_EQ(LiScreenBufferAllocateData(buffer, 5), LtStatus(LI_STATUS_FAIL));  // no size yet
    EXPECT_EQ(LiScreenBufferSetControl(buffer, LI_CONTROL_SCREEN_BUFFER_WIDTH, &w),
              LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiScreenBufferSetControl(buffer, LI_CONTROL_SCREEN_BUFFER_HEIGHT, &h),
              LtStatus(LI_STATUS_OK));
    // A refused height must leave the earlier one standing: the sizes checked below still count 30
    // rows.
    EXPECT_EQ(LiScreenBufferSetControl(buffer, LI_CONTROL_SCREEN_BUFFER_HEIGHT, &zero),
              LtStatus(LI_STATUS_FAIL));
    EXPECT_EQ(LiScreenBufferSetControl(buffer, 0x450003, &h), LtStatus(LI_STATUS_UNSUPPORTED));
    EXPECT_EQ(LiScreenBufferAllocateData(buffer, 5), LtStatus(LI_STATUS_OK));
    // Allocating does not install: the buffer becomes current only by LiScreenBufferSet.
    EXPECT_EQ(lads::CurrentScreenBuffer(), nullptr);
    EXPECT_EQ(LiScreenBufferSet(buffer), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiScreenBufferGet(), buffer);
    lads::ScreenBuffer* sb = lads::CurrentScreenBuffer();
    ASSERT_NE(sb, nullptr);
    // Three colour values and one depth value a pixel: 40 x 30 gives 3600 and 1200.
    EXPECT_EQ(sb->colour.size(), 40u * 30 * 3);
    EXPECT_EQ(sb->depth.size(), 40u * 30);
    // As the kernel takes it down: unset, then destroyed.
    LiScreenBufferSet(0);
    EXPECT_EQ(LiScreenBufferDestroy(buffer), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiScreenBufferGet(), 0u);

    LtHandle depth = LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "render depth");
    LtHandle dof = LiShaderCreate(LI_SHADER_CLASS_POSTPROCESS, "depth of field");
    LtHandle shaders[] = {depth, dof};
    LtHandle list = LiShaderListCreate(2, shaders);
    EXPECT_EQ(LiPostprocessListSet(list), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiPostprocessListGet(), list);
    lads::Frame f;
    // The frame takes up the installed list in its order, so the second shader, at index 1, is the
    // depth of field.
    lads::BuildFrame(LI_EXECUTE_POSTPROCESS, f);
    ASSERT_EQ(f.postprocess.size(), 2u);
    EXPECT_EQ(f.postprocess[1]->name, "depth of field");
    EXPECT_EQ(f.postprocess[1]->Float("focal length"), 50);  // the default
    LiPostprocessListSet(0);
    EXPECT_EQ(LiShaderReferenceDestroy(list, 1), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(LiPostprocessListGet(), 0u);
}

// Both start at values the test does not pass, so a Sketch that is never called fails the checks.
float gLineWidth = 0;
bool gHatching = true;
LtStatus Sketch(const lads::FrameShader& parameters)
{
    gLineWidth = parameters.Float("line width");
    gHatching = parameters.Bool("hatching");
    return LI_STATUS_OK;
}

TEST(LadsInstalled, RenderStyleGetsItsParameters)
{
    Kit kit;
    // The function registered before is kept and put back at the end, so Sketch does not stay
    // behind for later users of the style.
    lads::RenderStyleFn before = lads::FindRenderStyle("pencil");
    lads::RegisterRenderStyle("pencil", &Sketch);
    // The style is made as "Pencil" but registered as "pencil"; Sketch is reached only if the two
    // names are brought together.
    LtHandle style = LiInterfaceCreate("Pencil");
    LiTypedValue width = Real(2.5f), off = Int(0, LI_TYPE_BOOLEAN);
    LiShaderSetArg(style, "line width", &width);
    LiShaderSetArg(style, "hatching", &off);
    EXPECT_EQ(LiRenderStyleExecute(style), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(gLineWidth, 2.5f);
    EXPECT_FALSE(gHatching);
    lads::RegisterRenderStyle("pencil", before);
}

TEST(LadsInstalled, AutomaticClippingBehindTheEye)
{
    Kit kit;
    LtHandle cube = Cube();
    LtHandle list = LiPrimitiveListCreate(1, &cube);
    LiPrimitiveListSet(list);
    const float eye[3] = {0.5f, -5, 0.5f}, away[3] = {0.5f, -10, 0.5f}, up[3] = {0, 0, -1};
    LiViewSetPinhole(0, eye, away, up, LI_PROJ_PERSPECTIVE, 45);
    // The eye stands at y = -5 and looks towards smaller y, while the cube spans y from 0 to 1.
    // Measured along the view, its faces lie at -5 and -6, and the greater of the two is the far
    // distance.
    LiViewAutoClipping(0);
    double nearDist = 0, farDist = 0;
    LiViewGetClipping(0, &nearDist, &farDist);
    EXPECT_DOUBLE_EQ(farDist, -5);  // the whole scene behind the eye
    EXPECT_DOUBLE_EQ(nearDist, -6);
    // The eye inside the scene: the near plane comes forward to a thousandth of the far one.
    const float inside[3] = {0.5f, 0.5f, 0.5f}, ahead[3] = {0.5f, 5, 0.5f};
    LiViewSetPinhole(0, inside, ahead, up, LI_PROJ_PERSPECTIVE, 45);
    LiViewAutoClipping(0);
    LiViewGetClipping(0, &nearDist, &farDist);
    // Looking along +y from the middle, the cube ends 0.5 ahead; the near distance is then 0.5 /
    // 1000.
    EXPECT_DOUBLE_EQ(farDist, 0.5);
    EXPECT_DOUBLE_EQ(nearDist, 0.5e-3);
    EXPECT_EQ(LiViewSetClipping(0, 0.1, 20), LtStatus(LI_STATUS_OK));
    lads::Frame f;
    lads::BuildFrame(LI_EXECUTE_PHOTO_PREVIEW, f);
    // Distances set by hand replace the automatic ones and reach the frame unchanged.
    EXPECT_EQ(f.view.nearDist, 0.1);
    EXPECT_EQ(f.view.farDist, 20);
}

}  // namespace
}  // namespace lads_test
