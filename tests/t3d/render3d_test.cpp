// Render runs: the control sets, the view and clipping, the order of a run's kit calls, the
// entries' sizes and modes, progress and interrupt, and the VRML export.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <windows.h>

#include "kernel/basic/seq.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/post3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "tests/t3d/reckit.h"

namespace {

// Camera angles are half the field of view in radians, while the kit's pinhole takes the full
// angle in degrees. The tests therefore expect angle * 360 / kPi, so kPi / 6 shows as 60.
constexpr double kPi = 3.141592653589793;

// The program's own drivers as the run sees them: their calls are logged.
LtStatus TestScanEnquire(uint32_t, LiTypedValue*) { return 0; }
// Like the scan enquiry, it answers 0 and writes nothing, so an enquiry made by a run would not
// disturb the exact log comparisons.
LtStatus TestLinesEnquire(uint32_t, LiTypedValue*) { return 0; }
// The window goes unused and only the size is logged. This is the display size, which may differ
// from the size rendered.
void TestScanTarget(ZrWidget, int32_t width, int32_t height)
{
    Note("scan target " + std::to_string(width) + "x" + std::to_string(height));
}
// Both sizes are logged because the lines driver gets the display size and the render size in one
// call: 400x300 shown of 800x600 rendered gives "400x300 of 800x600".
void TestLinesTarget(ZrWidget, int32_t width, int32_t height, int32_t renderWidth,
                     int32_t renderHeight, const char* file)
{
    // The file may be null, as in the unmasked hidden-line run. Building a std::string from a null
    // pointer is undefined, so the word "null" is logged in its place.
    Note("lines target " + std::to_string(width) + "x" + std::to_string(height) + " of " +
         std::to_string(renderWidth) + "x" + std::to_string(renderHeight) + " " +
         (file ? file : "null"));
}
// The sketch run has this line where the other runs show their LiExecute, so the table of entries
// can look for it as that run's execute line.
void TestSketch(SketchStyle3D*) { Note("sketch render"); }

// A made-up handle that only has to differ from null, which is what makes a run set up its window
// driver. The drivers registered here never use it.
ZrWidget TestWindow() { return reinterpret_cast<ZrWidget>(0x1234); }

// One call of the progress hook. The fields keep the order of the hook's parameters, because both
// RecordProgress and the table of progress cases fill it by position.
struct Progress {
    int32_t zero;
    double value;
    int32_t shadowMap, phase, postProcess;
};
// Global because the hook is a plain function pointer with no context argument. SetUp empties it,
// and a test that calls the hook repeatedly must clear it between calls.
std::vector<Progress> gProgress;
void RecordProgress(int32_t zero, double value, int32_t shadowMap, int32_t phase,
                    int32_t postProcess)
{
    gProgress.push_back({zero, value, shadowMap, phase, postProcess});
}

// Gives each test two primitives (11, 12) and one light (21). The kit numbers its own handles from
// 100 or higher, so these stay recognisable in the log.
class RenderTest : public KitTest {
protected:
    // The base class goes first, since it puts the recording kit and a fresh kernel state in
    // place. The hooks and sequences are then built on top of that.
    void SetUp() override
    {
        KitTest::SetUp();
        SetRenderDriverHooks(
            {TestScanEnquire, TestScanTarget, TestLinesEnquire, TestLinesTarget, TestSketch});
        primitives_ = NewSeq(4);
        AppendSeq(primitives_, 11);
        AppendSeq(primitives_, 12);
        lights_ = NewSeq(2);
        AppendSeq(lights_, 21);
        gProgress.clear();
    }
    // Undoes SetUp in reverse. A run marks the primitives for deletion but leaves the sequences to
    // their owner, so they are freed here, and several tests pass the same sequence to more than
    // one run.
    void TearDown() override
    {
        DeleteSeq(primitives_);
        DeleteSeq(lights_);
        SetRenderDriverHooks({});
        KitTest::TearDown();
    }
    // The text with which each kit call of the log is reported when every call fails.
    std::vector<std::string> ReportedCalls() const
    {
        // Gathers, in order, what follows each error marker up to the end of its line. The whole
        // console text is searched, so a caller that wants one run's reports must start from an
        // empty console.
        std::vector<std::string> calls;
        const std::string marker = "*** LightWorks error : ";
        // The search resumes one character past the last hit, so it moves on and ends when no
        // marker is left.
        for (size_t at = Console().find(marker); at != std::string::npos;
             at = Console().find(marker, at + 1)) {
            size_t start = at + marker.size();
            // If the last line has no newline, find returns npos and the length becomes huge.
            // substr cuts that to the rest of the text, so the final report is still taken whole.
            calls.push_back(Console().substr(start, Console().find('\n', start) - start));
        }
        return calls;
    }
    seq* primitives_ = nullptr;
    seq* lights_ = nullptr;
};

// The call text exactly as it is reported, run of tabs included. It is compared character by
// character, so reformatting the checked call in the kernel would change it.
const char kSilho[] =
    "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_SILHO_FLATNESS,\t\t\t\t\t   &data)";

// The calls are the kit log when all succeeds; the texts are the reports when the setters fail.
// Quick has five calls but four texts, because LiFacetRefinementCreate is not made to fail.
struct ControlSetCase {
    const char* what;
    void (*apply)();
    std::vector<std::string> calls;
    std::vector<std::string> texts;
};

// Applies each set twice, first with a working kit to compare the calls, then with failing setters
// to compare the reports. Getting the full list of texts also shows that a failed step does not
// stop the ones after it.
TEST_F(RenderTest, TheThreeControlSetsSetTheirControlsInOrderAndCheckEach)
{
    const ControlSetCase cases[] = {
        {"quick",
         SetQuickRenderControls3D,
         {"LiControlSet(0xC0013, nat 1)", "LiFacetRefinementCreate()",
          "LiFacetRefinementSetCriterion(100, 1, double 0)", "LiControlSet(0xD0001, handle 100)",
          "LiControlSet(0x20008, bool 1)"},
         {"mLiControlSet(LI_CONTROL_RAYTRACE_LEVEL, &data)", kSilho,
          "mLiControlSet(LI_CONTROL_FACET_REFINEMENT, &data)",
          "mLiControlSet(LI_CONTROL_REFLECTION_REVERSES_VERTICES, &data)"}},
        {"full",
         SetFullRenderControls3D,
         {"LiFacetRefinementCreate()", "LiFacetRefinementSetCriterion(100, 1, double 1)",
          "LiControlSet(0xD0001, handle 100)", "LiControlSet(0xC0013, nat 4)",
          "LiControlSet(0x20008, bool 1)"},
         {kSilho, "mLiControlSet(LI_CONTROL_FACET_REFINEMENT, &data)",
          "mLiControlSet(LI_CONTROL_RAYTRACE_LEVEL, &data)",
          "mLiControlSet(LI_CONTROL_REFLECTION_REVERSES_VERTICES, &data)"}},
        {"hidden-line mask",
         SetHiddenLineControls3D,
         {"LiControlSet(0x190001, mask 6)", "LiControlSet(0x20008, bool 1)"},
         {"mLiControlSet(LI_CONTROL_HIDDEN_INPUT_MASK, &data)",
          "mLiControlSet(LI_CONTROL_REFLECTION_REVERSES_VERTICES, &data)"}},
    };
    for (const ControlSetCase& c : cases) {
        Kit().log.clear();
        // Starts the handles over, so the refinement made by each set is 100 and the expected
        // lines can name it.
        Kit().nextHandle = 100;
        Console().clear();
        // The previous case left its forced failures in place. Without this, the clean pass of the
        // next set would report errors.
        Kit().status.clear();
        c.apply();
        EXPECT_EQ(Kit().log, c.calls) << c.what;
        EXPECT_EQ(Console(), "") << c.what;
        // Every step is checked, each with its own call text.
        Kit().status = {{"LiControlSet", LI_STATUS_FAIL},
                        {"LiFacetRefinementSetCriterion", LI_STATUS_FAIL}};
        c.apply();
        EXPECT_EQ(ReportedCalls(), c.texts) << c.what;
    }
}

// Two stored distances and two automatic ones go in; the pairs expected from the shaded and the
// hidden-line clipping come out.
struct ClipCase {
    double storedNear, storedFar, autoNear, autoFar;
    double shadedNear, shadedFar, hiddenNear, hiddenFar;
};

TEST_F(RenderTest, ClippingTakesTheStoredDistancesOrTheKitsAutomaticOnes)
{
    // The eye is 10 from the target: a hidden-line render clips at least 2 in front.
    PutCamera3D(0, -10, 0, 0, 0, 0, 0.5);
    // Stored distances win as they stand, even negative ones or a near of 0.5 below the
    // hidden-line minimum. Pairs as small as 0.5e-10 count as unset and give way to the automatic
    // ones. Automatic -1 and -5 become 0 and 0 when shaded, but 2 and -5 for hidden lines, where
    // only the near distance is raised.
    const ClipCase cases[] = {
        {0, 0, 1, 100, 1, 100, 2, 100},          {0, 0, 3, 100, 3, 100, 3, 100},
        {0, 0, 1.99999, 50, 1.99999, 50, 2, 50}, {0, 0, -1, -5, 0, 0, 2, -5},
        {0.5, 40, 1, 100, 0.5, 40, 0.5, 40},     {0.5e-10, -0.5e-10, 4, 80, 4, 80, 4, 80},
        {-3, -7, 1, 100, -3, -7, -3, -7},
    };
    for (const ClipCase& c : cases) {
        PutClipDistances3D(c.storedNear, c.storedFar);
        Kit().autoNear = c.autoNear;
        Kit().autoFar = c.autoFar;
        Kit().log.clear();
        SetAutoClipping3D();
        SetHiddenClipping3D();
        std::string shaded = "LiViewSetClipping(0, " + FormatNumber(c.shadedNear) + ", " +
                             FormatNumber(c.shadedFar) + ")";
        std::string hidden = "LiViewSetClipping(0, " + FormatNumber(c.hiddenNear) + ", " +
                             FormatNumber(c.hiddenFar) + ")";
        // The kit is asked for its automatic clipping in every case, also when the stored
        // distances are then used, so those two calls stand before each LiViewSetClipping.
        EXPECT_EQ(Kit().log, (std::vector<std::string> {"LiViewAutoClipping(0)",
                                                        "LiViewGetClipping(0, out, out)", shaded,
                                                        "LiViewAutoClipping(0)",
                                                        "LiViewGetClipping(0, out, out)", hidden}))
            << c.storedNear << " " << c.storedFar << " " << c.autoNear << " " << c.autoFar;
    }
}

TEST_F(RenderTest, ACameraLookingStraightDownIsRolledOverAndAFlatOneIsOrthographic)
{
    // The eye is at height 10 above the origin. Only an eye exactly over the target is rolled by
    // 180; an offset of 0.001 in x or y is enough to prevent it. With perspective 0 the projection
    // call comes last, after any roll.
    struct {
        double ex, ey;
        int32_t perspective;
        std::vector<std::string> after;
    } cases[] = {
        {0, 0, 1, {"LiViewRoll(0, 180)"}},
        {0.001, 0, 1, {}},
        {0, -0.001, 1, {}},
        {0, 0, 0, {"LiViewRoll(0, 180)", "LiViewSetProjection(0, 1)"}},
        {3, 4, 0, {"LiViewSetProjection(0, 1)"}},
    };
    for (const auto& c : cases) {
        PutCamera3D(c.ex, c.ey, 10, 0, 0, 0, kPi / 6);
        Kit().log.clear();
        SetUpView3D(c.perspective);
        ASSERT_FALSE(Kit().log.empty());
        // The eye coordinates go through float on their way to the kit. The expected text needs
        // the same rounding, or 0.001 could be formatted differently.
        std::string pinhole = "LiViewSetPinhole(0, (" + FormatNumber(float(c.ex)) + ", " +
                              FormatNumber(float(c.ey)) + ", 10), (0, 0, 0), (0, 0, -1), 2, 60)";
        EXPECT_EQ(Kit().log[0], pinhole);
        EXPECT_EQ(std::vector<std::string>(Kit().log.begin() + 1, Kit().log.end()), c.after)
            << c.ex << " " << c.ey;
    }
}

// Compares the run line by line, from the view's resolution to the destruction of the driver. The
// clean-up order counts: the post-process list and the screen buffer are replaced by 0 in the kit
// before they are destroyed, and the primitives are marked only once the list holding them is
// gone.
TEST_F(RenderTest, AFullPhotoRunCallsTheKitInItsOrderAndConsumesItsPrimitives)
{
    PostSettings3D* post = NewPostSettings3D();
    post->lensFlares = 1;
    // Fixes the handles in the expected lines: 300 is the refinement, 301 and 302 the post-process
    // shaders, 303 the window's driver, 304 the primitive list, 305 the lights, 306 the TGA
    // driver, 307 its file, 308 the screen buffer and 309 the shader list. A step that makes one
    // more object shifts all later numbers.
    Kit().nextHandle = 300;
    RenderPhotoFull3D(primitives_, lights_, 800, 600, 400, 300, "C:/tmp/image.tga", TestWindow(), 1,
                      post);
    // Leaves out the set-up before the resolution call. If that call were missing, LogFrom would
    // return the whole log and the comparison would fail.
    std::vector<std::string> run = LogFrom("LiViewSetResolution");
    std::vector<std::string> expected = {
        "LiViewSetResolution(0, 800, 600, 1)",
        "LiControlSet(0x1A000C, bool 1)",
        "LiPrimitiveListCreate(2, [11, 12])",
        "LiPrimitiveListSet(304)",
        "LiShaderListCreate(1, [21])",
        "LiLightListSet(305)",
        "LiLightCreateShadow(21)",
        "LiViewAutoClipping(0)",
        "LiViewGetClipping(0, out, out)",
        "LiViewSetClipping(0, 0, 0)",
        "LiDriverFindFromName(\"lidrvtga\")",
        "LiDriverEnable(306)",
        "LiFileOpen(\"C:/tmp/image.tga\", 2)",
        "LiDriverSetControl(306, 0x1A000D, handle 307)",
        "LiScreenBufferCreate()",
        "LiScreenBufferSetControl(308, 0x450001, nat 800)",
        "LiScreenBufferSetControl(308, 0x450002, nat 600)",
        "LiScreenBufferAllocateData(308, 5)",
        "LiScreenBufferSet(308)",
        "LiExecute(0x200002)",
        "LiShaderListCreate(2, [302, 301])",
        "LiPostprocessListSet(309)",
        "LiExecute(0x440002)",
        "LiPostprocessListGet()",
        "LiPostprocessListSet(0)",
        "LiShaderReferenceDestroy(309, 1)",
        "LiScreenBufferGet()",
        "LiScreenBufferSet(0)",
        "LiScreenBufferDestroy(308)",
        "LiFileClose(307)",
        "LiShaderReferenceDestroy(305, 1)",
        "LiPrimitiveReferenceDestroy(304, 0)",
        "step beginPrimDelete",
        "step markPrimForDelete 11",
        "step markPrimForDelete 12",
        "step endPrimDelete",
        "step releasePrimCache",
        "LiDriverDestroy(303)",
    };
    EXPECT_EQ(run, expected);
    // Before it: the full controls, the post-process list, the view, then the window's driver.
    std::vector<std::string> driver = LogFrom("LiDriverCreate");
    // Stops the test here when the log is too short, since begin() + 8 below would run past the
    // end.
    ASSERT_GE(driver.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(driver.begin(), driver.begin() + 8),
        (std::vector<std::string> {
            "LiDriverCreate(fn)", "LiDriverSet(303)", "LiDriverImageType(303, 2)",
            "LiDriverSetCallBack(303, 0x1A001A, fn)", "LiCallBackSet(0x1000C, fn)",
            "LiProgressControlSet(0, 256, bool 1)", "scan target 400x300", "LiDriverReset(303)"}));
    EXPECT_EQ(IsRendering(), 0);
    EXPECT_EQ(Console(), "Post3DAppendFlare\n");
    // The run only reads the settings; they still belong to the caller.
    DeletePostSettings3D(post);
}

// One render entry with the log lines that tell it from the others. The entries take different
// parameters, so each is wrapped in a function that needs only the two sequences.
struct EntryCase {
    const char* what;
    std::function<void(seq*, seq*)> render;
    std::string resolution;
    std::string scanTarget;
    std::string raytrace;  // the control set's ray-trace level
    std::string execute;
    bool shadows;
};

TEST_F(RenderTest, EachEntryRendersInItsModeWithItsControlsSizesAndShadows)
{
    // Gouraud and photo preview take a single size and render one pixel more each way, 641x481 for
    // a 640x480 target. The others take render and display sizes separately and use them
    // unchanged. Gouraud and fast photo share mode 0xC0002 and differ in ray-trace level, 1
    // against 4.
    const EntryCase cases[] = {
        {"Gouraud",
         [](seq* p, seq* l) { RenderGouraud3D(p, l, 640, 480, "i.tga", TestWindow(), 1); },
         "LiViewSetResolution(0, 641, 481, 1)", "scan target 640x480", "nat 1",
         "LiExecute(0xC0002)", false},
        {"photo preview",
         [](seq* p, seq* l) { RenderPhotoPreview3D(p, l, 640, 480, "i.tga", TestWindow(), 1); },
         "LiViewSetResolution(0, 641, 481, 1)", "scan target 640x480", "nat 1",
         "LiExecute(0x200001)", true},
        {"fast photo",
         [](seq* p, seq* l) {
             RenderFastPhoto3D(p, l, 1600, 1200, 400, 300, "i.tga", TestWindow(), 1);
         },
         "LiViewSetResolution(0, 1600, 1200, 1)", "scan target 400x300", "nat 4",
         "LiExecute(0xC0002)", false},
        {"full photo",
         [](seq* p, seq* l) {
             RenderPhotoFull3D(p, l, 1600, 1200, 400, 300, "i.tga", TestWindow(), 1, nullptr);
         },
         "LiViewSetResolution(0, 1600, 1200, 1)", "scan target 400x300", "nat 4",
         "LiExecute(0x200002)", true},
        {"ray-traced photo",
         [](seq* p, seq* l) {
             RenderPhotoFullRT3D(p, l, 1600, 1200, 400, 300, "i.tga", TestWindow(), 1, nullptr);
         },
         "LiViewSetResolution(0, 1600, 1200, 1)", "scan target 400x300", "nat 4",
         "LiExecute(0x890001)", true},
        {"sketch",
         [](seq* p, seq* l) {
             RenderSketch3D(p, l, 1600, 1200, 400, 300, "i.tga", TestWindow(), 1, nullptr, nullptr);
         },
         "LiViewSetResolution(0, 1600, 1200, 1)", "scan target 400x300", "nat 4", "sketch render",
         true},
    };
    for (const EntryCase& c : cases) {
        Kit().log.clear();
        c.render(primitives_, lights_);
        const std::vector<std::string>& log = Kit().log;
        // Looks for a whole line anywhere in the log, so order is not tested here. The handles run
        // on from case to case, which does no harm because no line looked for holds a handle the
        // kit made.
        auto has = [&](const std::string& line) {
            return std::find(log.begin(), log.end(), line) != log.end();
        };
        EXPECT_TRUE(has(c.resolution)) << c.what;
        EXPECT_TRUE(has(c.scanTarget)) << c.what;
        EXPECT_TRUE(has("LiControlSet(0xC0013, " + c.raytrace + ")")) << c.what;
        EXPECT_TRUE(has(c.execute)) << c.what;
        EXPECT_EQ(has("LiLightCreateShadow(21)"), c.shadows) << c.what;
        // Mode 0x440002 is the post-processing pass seen in the full photo run with lens flares.
        // No entry here is given post settings, so it must not appear.
        EXPECT_FALSE(has("LiExecute(0x440002)")) << c.what;
        EXPECT_FALSE(has("LiExecute(0x820001)")) << c.what;
        EXPECT_TRUE(has("step markPrimForDelete 12")) << c.what;
    }
}

TEST_F(RenderTest, WithoutAWindowTheTgaDriverIsTheOnlyOutput)
{
    RenderGouraud3D(primitives_, lights_, 64, 48, "i.tga", nullptr, 1);
    std::vector<std::string> tga = LogFrom("LiDriverFindFromName");
    // Guards the index 1 below. With no window driver the TGA driver is made the current one with
    // LiDriverSet, whereas a windowed run adds it to the window's driver with LiDriverEnable.
    ASSERT_GE(tga.size(), 2u);
    EXPECT_EQ(tga[1].rfind("LiDriverSet(", 0), 0u) << tga[1];
    // rfind with position 0 can only match at the start of the line, so npos means the line does
    // not begin with that text.
    for (const std::string& line : Kit().log) {
        EXPECT_EQ(line.rfind("LiDriverCreate", 0), std::string::npos);
        EXPECT_EQ(line.rfind("scan target", 0), std::string::npos);
    }
}

TEST_F(RenderTest, WithoutTheLibraryARunDrawsNothingButStillConsumesItsPrimitives)
{
    // The flag is set before the binding is dropped, so the run meets a library that cannot be
    // loaded.
    Kit().loaded = false;
    DeleteLightWorks();
    RenderPhotoFullRT3D(primitives_, lights_, 80, 60, 80, 60, "i.tga", TestWindow(), 1, nullptr);
    // No kit call is logged at all. The scan target still gets its size and the primitives are
    // still consumed, as neither goes through the library, so a caller need not handle this case
    // separately.
    EXPECT_EQ(Kit().log,
              (std::vector<std::string> {"scan target 80x60", "step beginPrimDelete",
                                         "step markPrimForDelete 11", "step markPrimForDelete 12",
                                         "step endPrimDelete", "step releasePrimCache"}));
    EXPECT_EQ(IsRendering(), 0);
}

TEST_F(RenderTest, ARenderAskedForWhileAnotherRendersDoesNothing)
{
    seq* other = NewSeq(1);
    AppendSeq(other, 99);
    // Runs while the outer render is inside LiExecute, which is when the kernel counts as
    // rendering. The three nested requests cover a shaded render, a hidden-line render and the
    // export.
    Kit().onExecute = [other](uint32_t) {
        Note("inside");
        RenderGouraud3D(other, nullptr, 10, 10, "j.tga", nullptr, 1);
        RenderHiddenLines3D(other, 10, 10, 10, 10, nullptr, nullptr, 1);
        ExportVrml3D(other, nullptr, "x.wrl");
        Note("inside done");
    };
    RenderGouraud3D(primitives_, lights_, 64, 48, "i.tga", nullptr, 1);
    std::vector<std::string> inside = LogFrom("inside");
    ASSERT_GE(inside.size(), 2u);
    // The two notes must be neighbours. Any kit call, driver call or deletion step by a nested
    // request would stand between them, so primitive 99 is not consumed either.
    EXPECT_EQ(inside[1], "inside done");
    DeleteSeq(other);
}

TEST_F(RenderTest, AHiddenLineRunDrawsThroughTheLinesDriver)
{
    // With the eye 10 from its target the hidden-line near minimum is 2, so the automatic pair 1
    // and 30 set below reaches the kit as 2 and 30.
    PutCamera3D(0, -10, 0, 0, 0, 0, 0.5);
    Kit().autoNear = 1;
    Kit().autoFar = 30;
    // The driver becomes 500, the refinement 501 and the primitive list 502.
    Kit().nextHandle = 500;
    RenderHiddenLinesMasked3D(primitives_, 800, 600, 400, 300, "lines.bmp", TestWindow(), 1);
    std::vector<std::string> expected = {
        "LiControlSet(0x190001, mask 6)",
        "LiControlSet(0x20008, bool 1)",
        "LiViewSetPinhole(0, (0, -10, 0), (0, 0, 0), (0, 0, -1), 2, " +
            FormatNumber(0.5 * 360 / kPi) + ")",
        "LiDriverCreate(fn)",
        "LiDriverSet(500)",
        "LiFacetRefinementCreate()",
        "LiFacetRefinementSetCriterion(501, 0, double 0.1)",
        "LiFacetRefinementSetCriterion(501, 1, double 1)",
        "LiDriverImageType(500, 1)",
        "LiDriverSetCallBack(500, 0x1A001A, fn)",
        "LiCallBackSet(0x1000C, fn)",
        "LiProgressControlSet(0, 256, bool 1)",
        "lines target 400x300 of 800x600 lines.bmp",
        "LiControlSet(0x1A000C, bool 1)",
        "LiViewSetResolution(0, 800, 600, 1)",
        "LiControlSet(0x190005, bool 1)",
        "LiPrimitiveListCreate(2, [11, 12])",
        "LiPrimitiveListSet(502)",
        "LiViewAutoClipping(0)",
        "LiViewGetClipping(0, out, out)",
        "LiViewSetClipping(0, 2, 30)",
        "LiExecute(0x190001)",
        "LiPrimitiveReferenceDestroy(502, 0)",
        "step beginPrimDelete",
        "step markPrimForDelete 11",
        "step markPrimForDelete 12",
        "step endPrimDelete",
        "step releasePrimCache",
    };
    EXPECT_EQ(Kit().log, expected);
    // The unmasked style: no mask, its own mode.
    Kit().log.clear();
    // The same sequence serves again, as the first run left it filled. With no mask to set, the
    // log must open directly with the view.
    RenderHiddenLines3D(primitives_, 800, 600, 400, 300, nullptr, TestWindow(), 1);
    EXPECT_EQ(Kit().log[0].rfind("LiViewSetPinhole", 0), 0u) << Kit().log[0];
    EXPECT_NE(std::find(Kit().log.begin(), Kit().log.end(), "LiExecute(0xA0001)"), Kit().log.end());
}

TEST_F(RenderTest, TheVrmlExportSeesTheSceneAt400By300AndTouchesNoDriver)
{
    PutCamera3D(1, -10, 2, 0, 0, 1, 0.5);
    // 600 is the refinement of the full control set, 601 the primitive list, 602 the lights, 603
    // the export's own refinement that takes the place of 600, 604 the expanded primitives and 605
    // the file. Both 601 and 604 have to be destroyed, since expanding makes a second object.
    Kit().nextHandle = 600;
    ExportVrml3D(primitives_, lights_, "C:/tmp/room.wrl");
    std::vector<std::string> expected = {
        "LiFacetRefinementCreate()",
        "LiFacetRefinementSetCriterion(600, 1, double 1)",
        "LiControlSet(0xD0001, handle 600)",
        "LiControlSet(0xC0013, nat 4)",
        "LiControlSet(0x20008, bool 1)",
        "LiViewSetResolution(0, 400, 300, 1)",
        "LiControlSet(0x1A000C, bool 1)",
        "LiViewSetPinhole(0, (1, -10, 2), (0, 0, 1), (0, 0, -1), 2, " +
            FormatNumber(0.5 * 360 / kPi) + ")",
        "LiPrimitiveListCreate(2, [11, 12])",
        "LiPrimitiveListSet(601)",
        "LiShaderListCreate(1, [21])",
        "LiLightListSet(602)",
        "LiFacetRefinementCreate()",
        "LiFacetRefinementSetCriterion(603, 1, double 0)",
        "LiFacetRefinementSetCriterion(603, 0, double 0)",
        "LiFacetRefinementSetCriterion(603, 2, double 0)",
        "LiFacetRefinementSetCriterion(603, 5, double 0.001)",
        "LiFacetRefinementSetCriterion(603, 4, double 25)",
        "LiFacetRefinementSetCriterion(603, 8, nat 12)",
        "LiControlSet(0xD0001, handle 603)",
        "LiPrimitiveReferenceExpand(601, 22)",
        "LiPrimitiveListSet(604)",
        "LiFileOpen(\"C:/tmp/room.wrl\", 2)",
        "LiControlSet(0x430001, handle 605)",
        "LiControlSet(0x430005, bool 1)",
        "LiExecute(0x430001)",
        "LiFileClose(605)",
        "LiShaderReferenceDestroy(602, 1)",
        "LiPrimitiveReferenceDestroy(601, 0)",
        "LiPrimitiveReferenceDestroy(604, 0)",
        "step beginPrimDelete",
        "step markPrimForDelete 11",
        "step markPrimForDelete 12",
        "step endPrimDelete",
        "step releasePrimCache",
    };
    EXPECT_EQ(Kit().log, expected);
    // Each criterion is checked with the call text that names it.
    Kit().status = {{"LiFacetRefinementSetCriterion", LI_STATUS_FAIL}};
    ExportVrml3D(primitives_, lights_, "C:/tmp/room.wrl");
    std::vector<std::string> texts = ReportedCalls();
    // The same text comes twice at the start: once from the full control set and once from the
    // export's own refinement, which sets that criterion first. The remaining five follow in the
    // order of their calls.
    const std::vector<std::string> criteria = {
        kSilho,
        kSilho,
        "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_IMAGE_FLATNESS,\t\t\t\t\t   &data)",
        "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MIN_PIXEL_AREA,\t\t\t\t\t   &data)",
        "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MIN_SIZE,\t\t\t\t\t   &data)",
        "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MAX_ANGLE,\t\t\t\t\t   &data)",
        "mLiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MAX_LEVEL,\t\t\t\t\t   &data)",
    };
    EXPECT_EQ(texts, criteria);
}

// The flags and typed value handed to the callback, with the hook call they should lead to.
struct ProgressCase {
    uint32_t flags;
    int32_t type;
    double value;
    Progress expected;
};

TEST_F(RenderTest, TheKitsProgressIsDecodedIntoPhaseValueShadowMapAndPostProcess)
{
    Kit().moduleTexts = {{5, "lishpost"}, {3, "lirender"}};
    Kit().processTexts = {{2, "Shadow Map"}, {7, "Rendering"}};
    SetProgressHook3D(RecordProgress);
    // The flags hold the module from bit 16 up, the process in bits 8 to 15 and the kind in the
    // low byte: 0x00030704 is module 3, process 7, kind 4. Kinds 2, 4 and 8 give phases 1, 2 and
    // 3. The value is passed on only in phase 2. Process "Shadow Map" sets the shadow flag, module
    // "lishpost" the post-process flag.
    const ProgressCase cases[] = {
        {0x00030702, 3, 0.5, {0, 0, 0, 1, 0}},      // start
        {0x00030703, 3, 0.5, {0, 0, 0, 1, 0}},      // bit 0 is not part of the kind
        {0x00030704, 3, 0.5, {0, 0.5, 0, 2, 0}},    // progress, a float
        {0x00030704, 2, 7, {0, 7, 0, 2, 0}},        // a count
        {0x00030704, 4, 0.25, {0, 0.25, 0, 2, 0}},  // a double
        {0x00030704, 6, 1, {0, 0, 0, 2, 0}},        // any other type leaves 0
        {0x00030208, 3, 0.5, {0, 0, 1, 3, 0}},      // the end of the shadow maps
        {0x00050710, 3, 0.5, {0, 0, 0, 0, 1}},      // another kind: phase 0
        {0x00050204, 4, 0.75, {0, 0.75, 1, 2, 1}},
    };
    for (const ProgressCase& c : cases) {
        LiTypedValue data {};
        data.type = c.type;
        // Only the member that belongs to the type is filled. For type 6 it is set to 1, so the
        // expected 0 shows that the type was rejected and not that the data was empty.
        if (c.type == 2) data.value.natural = static_cast<uint32_t>(c.value);
        if (c.type == 3) data.value.real = static_cast<float>(c.value);
        if (c.type == 4) data.value.dbl = c.value;
        if (c.type == 6) data.value.integer = 1;
        gProgress.clear();
        Kit().log.clear();
        EXPECT_EQ(ProgressCB(c.flags, &data), 0u);
        ASSERT_EQ(gProgress.size(), 1u);
        const Progress& p = gProgress[0];
        EXPECT_EQ(p.zero, 0);
        EXPECT_DOUBLE_EQ(p.value, c.expected.value) << std::hex << c.flags;
        EXPECT_EQ(p.shadowMap, c.expected.shadowMap) << std::hex << c.flags;
        EXPECT_EQ(p.phase, c.expected.phase) << std::hex << c.flags;
        EXPECT_EQ(p.postProcess, c.expected.postProcess) << std::hex << c.flags;
        uint32_t module = c.flags >> 16;
        uint32_t process = (c.flags >> 8) & 0xFF;
        // Both names are asked from the kit once per call, the module's first, even for the kinds
        // that give phase 0.
        EXPECT_EQ(Kit().log, (std::vector<std::string> {
                                 "LiModuleString(" + std::to_string(module) + ")",
                                 "LiProgressGetProcessString(" + std::to_string(module) + ", " +
                                     std::to_string(process) + ")"}));
    }
}

TEST_F(RenderTest, TheKitReachesTheProgressAndTheInterruptCheckItWasGivenDuringARun)
{
    SetProgressHook3D(RecordProgress);
    Kit().moduleTexts = {{1, "lirender"}};
    // Starts at 1 so that the final 0 can only come from the interrupt check having run and told
    // the kit to go on.
    LtStatus answered = 1;
    Kit().onExecute = [&answered](uint32_t) {
        LiTypedValue half {};
        half.type = LI_TYPE_FLOAT;
        half.value.real = 0.5f;
        // The kit keeps callbacks as a general function type, so each must be cast back to its
        // real signature before the call. 0x10004 is module 1, process 0, kind 4, which is phase 2
        // with a value.
        reinterpret_cast<LtStatus (*)(uint32_t, const LiTypedValue*)>(Kit().progress)(0x10004,
                                                                                      &half);
        answered = reinterpret_cast<LtStatus (*)()>(Kit().interrupt)();
    };
    RenderGouraud3D(primitives_, lights_, 64, 48, "i.tga", TestWindow(), 1);
    ASSERT_EQ(gProgress.size(), 1u);
    EXPECT_DOUBLE_EQ(gProgress[0].value, 0.5);
    EXPECT_EQ(gProgress[0].phase, 2);
    EXPECT_EQ(answered, 0u);
}

TEST_F(RenderTest, AStopRequestInterruptsTheRunAndTheNextViewClearsIt)
{
    // Starts at 0, the answer for going on, so the interrupt status below proves that the check
    // ran and saw the request.
    LtStatus answered = 0;
    Kit().onExecute = [&answered](uint32_t) {
        StopRender3D();
        answered = reinterpret_cast<LtStatus (*)()>(Kit().interrupt)();
    };
    RenderGouraud3D(primitives_, lights_, 64, 48, "i.tga", TestWindow(), 1);
    EXPECT_EQ(answered, uint32_t(LI_STATUS_INTERRUPT));
    // The run cleaned up as usual.
    EXPECT_EQ(Kit().log.back().rfind("LiDriverDestroy(", 0), 0u) << Kit().log.back();
    // The stop request outlives the run that it ended. Setting up a view clears it; otherwise the
    // next render would be interrupted at its first check.
    SetUpView3D(1);
    EXPECT_EQ(CheckRenderInterrupt(), 0u);
}

TEST_F(RenderTest, AQuitMessageDuringARenderStopsItAndIsKeptForTheMainLoop)
{
    LtStatus answered = 0;
    Kit().onExecute = [&answered](uint32_t) {
        // Puts a quit message with exit code 7 in this thread's queue, which the interrupt check
        // has to notice while the kit is still executing.
        PostQuitMessage(7);
        answered = reinterpret_cast<LtStatus (*)()>(Kit().interrupt)();
    };
    RenderGouraud3D(primitives_, lights_, 64, 48, "i.tga", TestWindow(), 1);
    EXPECT_EQ(answered, uint32_t(LI_STATUS_INTERRUPT));
    MSG msg;
    // The check must leave the message, exit code included, for the main loop to find. Taking it
    // out here also keeps it away from later tests on this thread.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
