// The 3D kernel with the built lads.dll beside the test, loaded as the program loads it: every
// name the binding asks for is there, and the kit takes every argument, control and criterion the
// kernel hands it in the kinds the kernel uses.
#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <windows.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/dll.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/post3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "tests/support/report_capture.h"
#include "tests/t3d/reckit.h"

namespace {

std::string gShown;

class RealKitTest : public ReportCapture {
protected:
    RealKitTest() : ReportCapture("t3dkit") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        ZrSetConsoleSink([](const char* text, size_t length) {
            gShown.append(text, length);
            return static_cast<int>(length);
        });
        RemoveRecordingKit();
        PutLightOffset3D(0, 0, 0);
        PutLightScattering3D(0);
        PutClipDistances3D(0, 0);
        Reset3D();
        gShown.clear();
    }
    void TearDown() override
    {
        Shutdown3D();
        ZrSetConsoleSink(nullptr);
        ReportCapture::TearDown();
    }
    // What the kit reported as failed, shown on the debug console.
    static std::string Failures()
    {
        std::string failed;
        for (const char* mark : {"LightWorks error", "LightWorks passed"})
            if (gShown.find(mark) != std::string::npos) failed = gShown;
        return failed;
    }
};

TEST_F(RealKitTest, TheBuiltLibraryBesideTheProgramHasEveryFunctionTheBindingAsksFor)
{
    ASSERT_NE(GetLightWorks(), nullptr);
    EXPECT_EQ(GetLightWorks()->HasLibrary(), 1);
    ZrModule kit = ZrLoadProgramLibrary("lads.dll");
    ASSERT_NE(kit, nullptr);
    size_t count = 0;
    const char* const* names = GetLightWorksFunctionNames(&count);
    EXPECT_EQ(count, 112u);
    for (size_t i = 0; i < count; i++)
        EXPECT_NE(ZrGetFunctionAddress(kit, names[i]), nullptr) << names[i];
    ZrFreeLibrary(kit);
}

TEST_F(RealKitTest, TheKitEndsAndStartsWithoutAReportAndGivesItsVersion)
{
    Reset3D();
    Reset3D();
    EXPECT_EQ(Is3DReady(), 1);
    EXPECT_NE(GetAmbientLight3D(), 0u);
    EXPECT_EQ(Failures(), "");
    char text[500];
    EXPECT_STRNE(GetLightWorksVersionText(text, sizeof text), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(RealKitTest, TheKitTakesEveryLightBackgroundAndForegroundAsTheMakersHandThemOver)
{
    const rgb orange = MakeRgb(255, 128, 0);
    const std::pair<const char*, std::function<LtHandle()>> makers[] = {
        {"scene spot",
         [&] { return NewSpotLight3D(1, 2, 3, 0, 0, 0, 0.5, 2.5, orange, 512, 1, 0); }},
        {"sharp scene spot",
         [&] { return NewSpotLight3D(1, 2, 3, 0, 0, 0, 0.01, 2.5, orange, 512, 1, 1); }},
        {"lamp spot",
         [&] { return NewLampSpotLight3D(1, 2, 3, 0, 0, 0, 0.5, 2, orange, 256, 1, 0); }},
        {"named spot",
         [&] { return NewNamedSpotLight3D(1, 2, 3, 0, 0, 0, 0.5, 2, "Yellow", 256); }},
        {"distant", [&] { return NewDistantLight3D(0, 0.5, -1, 1.5, 0xFFFFFF, 1024, 1, 1); }},
        {"point", [&] { return NewPointLight3D(1, 2, 3, 2, orange, 256, 1, 0); }},
        {"named point", [&] { return NewNamedPointLight3D(1, 2, 3, 2, "Green"); }},
        {"goniometric",
         [&] { return NewGoniometricLight3D("lamp.ies", 1, 2, 3, 0, 0, 0, 1, 0, 3, 3); }},
        {"colour background", [&] { return NewColourBackground3D(orange); }},
        {"white background", [&] { return NewWhiteBackground3D(); }},
        {"light grey background", [&] { return NewLightGreyBackground3D(); }},
        {"clear sky", [&] { return NewClearSkyBackground3D(); }},
        {"clouds", [&] { return NewCloudsBackground3D(4); }},
        {"graduated", [&] { return NewGraduatedBackground3D(); }},
        {"no background", [&] { return NewNoBackground3D(); }},
        {"no foreground", [&] { return NewNoForeground3D(); }},
        {"snow", [&] { return NewSnowForeground3D("Blue"); }},
        {"fog", [&] { return NewFogForeground3D("Red", 10, 0.5, 1); }},
        {"ground fog", [&] { return NewGroundFogForeground3D("White", 10, 0.5, 2, 0); }},
        {"light scattering", [&] { return NewScatteringForeground3D(0.2); }},
        {"turbulent medium", [&] { return NewMediumForeground3D("turbulent", 0.3); }},
        {"blue marble medium", [&] { return NewMediumForeground3D("blue marble", 0.3); }},
    };
    for (const auto& [what, make] : makers) {
        gShown.clear();
        EXPECT_NE(make(), 0u) << what;
        EXPECT_EQ(Failures(), "") << what;
    }
    // The spot edge reads the cone angle back from the kit.
    LtHandle spot = NewLampSpotLight3D(0, 0, 2, 0, 0, 0, 0.5, 2, orange, 256, 1, 0);
    PutSpotEdge3D(spot, 0.2);
    EXPECT_NEAR(GetShaderFloatArg3D(spot, "cone delta angle"),
                0.2 * GetShaderFloatArg3D(spot, "cone angle"), 1e-4);
    PutBackground3D(NewCloudsBackground3D(2));
    PutForeground3D(NewFogForeground3D("White", 5, 0.5, 0));
    PutAmbientIntensity3D(1.5);
    PutAmbientColour3D(MakeRgb(200, 200, 255));
    EXPECT_FLOAT_EQ(GetShaderFloatArg3D(GetAmbientLight3D(), "intensity"), 1.5f);
    EXPECT_EQ(Failures(), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(RealKitTest, AnArgumentOutsideItsRangeIsReportedWithTheKitsRangeAndHint)
{
    // A lamp's cone is not kept within the kit's 180 degrees.
    NewLampSpotLight3D(0, 0, 2, 0, 0, 0, 4.0, 1, 0xFFFFFF, 256, 1, 0);
    const std::string head = "Value out of range?  Class:\"light\" Name:\"spot\" "
                             "Argument:\"cone angle\" Range:\"";
    size_t at = gShown.find(head);
    ASSERT_NE(at, std::string::npos) << gShown;
    std::string rest = gShown.substr(at + head.size());
    EXPECT_NE(rest.find("\" Hint:\""), 0u) << rest;  // the range is not empty
    EXPECT_EQ(rest.find("Hint:\"\""), std::string::npos) << rest;
    EXPECT_EQ(gShown.find("*** LI_STATUS_"), 0u) << gShown;
}

TEST_F(RealKitTest, TheKitTakesTheControlSetsAndThePostProcessShaders)
{
    SetQuickRenderControls3D();
    SetFullRenderControls3D();
    SetHiddenLineControls3D();
    PostSettings3D settings {1, 1, 1, 4.0};
    PutCamera3D(0, -10, 1, 0, 0, 1, 0.5);
    PostProcessList3D* post = BuildPostProcess3D(&settings);
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(CountSeq(post->shaders), 6);
    for (int i = post->shaders->first; i <= post->shaders->last; i++)
        EXPECT_NE(GetSeq(post->shaders, i), 0);
    FreePostProcessList3D(post);
    std::string failed = Failures();
    EXPECT_EQ(failed, "");
}

// The kernel's VRML export through the built kit: a box of twelve triangles under the sun and a
// lamp, seen from the camera. The world and what it must hold go under artifacts/t3d-vrml/ for
// the independent VRML97 readers (tests/libs/lads/check_vrml.py, ctest t3d_vrml_check).
TEST_F(RealKitTest, TheVrmlExportWritesTheSceneAsTheKernelHandsItOver)
{
    const float corners[24] = {1, 2, -3,    2.5f, 2, -3,    2.5f, 4, -3,    1, 4, -3,
                               1, 2, -3.5f, 2.5f, 2, -3.5f, 2.5f, 4, -3.5f, 1, 4, -3.5f};
    const int32_t sizes[12] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    const int32_t indices[36] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    seq* primitives = NewSeq(2);
    AppendSeq(primitives, int32_t(PolygonMesh3D(12, sizes, indices, corners)));
    seq* lights = NewSeq(3);
    AppendSeq(lights,
              int32_t(NewDistantLight3D(0.3, 0.4, 1, 1.2, MakeRgb(255, 250, 240), 512, 0, 0)));
    AppendSeq(lights, int32_t(NewPointLight3D(1.5, 3, -5, 0.8, MakeRgb(255, 230, 190), 256, 0, 0)));
    const double eye[3] = {6, -4, -7}, target[3] = {1.75, 3, -3.25};
    PutCamera3D(eye[0], eye[1], eye[2], target[0], target[1], target[2], 0.4);
    const std::filesystem::path folder = std::filesystem::path(ZR_T3D_ARTIFACTS) / "t3d-vrml";
    std::filesystem::create_directories(folder);
    const std::filesystem::path world = folder / "box.wrl";
    std::filesystem::remove(world);
    ExportVrml3D(primitives, lights, world.string().c_str());
    DestroyLights3D(lights);
    DeleteSeq(lights);
    DeleteSeq(primitives);
    EXPECT_EQ(Failures(), "");
    std::ifstream in(world);
    std::string header;
    std::getline(in, header);
    ASSERT_EQ(header, "#VRML V2.0 utf8") << world;
    const double d[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    std::ofstream expect(folder / "box.wrl.expect");
    expect << "shapes 1\nfaces 12\npoints 8\nDirectionalLight 1\nPointLight 1\n"
           << "viewpoint " << eye[0] << " " << eye[1] << " " << eye[2] << "\n"
           << "looking " << d[0] / length << " " << d[1] / length << " " << d[2] / length << "\n"
           << "bounds 1 2 -3.5 2.5 4 -3\n";
    for (int i = 0; i < 8; i++)
        expect << "point " << corners[3 * i] << " " << corners[3 * i + 1] << " "
               << corners[3 * i + 2] << "\n";
}

// The threads of this process now.
size_t ThreadsNow()
{
    HANDLE all = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (all == INVALID_HANDLE_VALUE) return 0;
    size_t n = 0;
    THREADENTRY32 t {};
    t.dwSize = sizeof t;
    for (BOOL more = Thread32First(all, &t); more; more = Thread32Next(all, &t))
        if (t.th32OwnerProcessID == GetCurrentProcessId()) n++;
    CloseHandle(all);
    return n;
}

// The kit keeps its render workers from run to run, parked in its own code: a binding deleted
// without ending the kit freed the library under them, and one not yet started then ran into
// unmapped memory. Two rounds of a VRML export (the second loads the library again): the threads
// left after the second deletion are no more than after the first (the first round has Wine's
// own helper threads started too).
TEST_F(RealKitTest, DeletingTheBindingLetsTheKitsWorkersGoBeforeTheLibrary)
{
    const std::filesystem::path world =
        std::filesystem::path(ZR_T3D_ARTIFACTS) / "t3d-vrml" / "workers.wrl";
    std::filesystem::create_directories(world.parent_path());
    auto exportOnce = [&] {
        Reset3D();
        PutCamera3D(3, -2, -4, 0, 0, 0, 0.4);
        const double centre[3] = {0, 0, 0};
        const LtHandle ball = LW_CALL(LiPrimitiveCreateSphere, centre, 0.5);
        ASSERT_NE(ball, 0u);
        seq* primitives = NewSeq(1);
        AppendSeq(primitives, int32_t(ball));
        ExportVrml3D(primitives, nullptr, world.string().c_str());
        DeleteSeq(primitives);
        ASSERT_TRUE(std::filesystem::exists(world));
        DeleteLightWorks();
    };
    // Threads that end are gone from the list a moment after they were joined.
    auto settled = [](size_t most) {
        for (int i = 0; i < 100 && ThreadsNow() > most; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return ThreadsNow();
    };
    exportOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t afterFirst = ThreadsNow();
    exportOnce();
    EXPECT_LE(settled(afterFirst), afterFirst);
    std::filesystem::remove(world);
    EXPECT_EQ(Failures(), "");
}

struct KitClipCase {
    double eyeY;  // the eye on the y axis, looking at the origin
    double storedNear, storedFar;
    double shadedNear, shadedFar, hiddenNear, hiddenFar;
};

TEST_F(RealKitTest, ClippingTakesTheKitsDistancesToTheScenesBounds)
{
    // A sphere of radius 1 at the origin: the kit's automatic distances run from the nearest to
    // the farthest corner of its bounds along the view, at least a thousandth of the far one.
    const double centre[3] = {0, 0, 0};
    LtHandle sphere = LW_CALL(LiPrimitiveCreateSphere, centre, 1.0);
    ASSERT_NE(sphere, 0u);
    LtHandle list = LW_CALL(LiPrimitiveListCreate, 1u, &sphere);
    ASSERT_EQ(LW_CALL(LiPrimitiveListSet, list), 0u);
    const KitClipCase cases[] = {
        {-10, 0, 0, 9, 11, 9, 11},
        {-3, 0, 0, 2, 4, 2, 4},
        {-10, 0.5, 40, 0.5, 40, 0.5, 40},
        {-0.5, 0, 0, 0.0015, 1.5, 0.1, 1.5},
    };
    for (const KitClipCase& c : cases) {
        PutCamera3D(0, c.eyeY, 0, 0, 0, 0, 0.5);
        PutClipDistances3D(c.storedNear, c.storedFar);
        SetUpView3D(1);
        double nearDist = -1, farDist = -1;
        SetAutoClipping3D();
        LW_CALL(LiViewGetClipping, 0u, &nearDist, &farDist);
        EXPECT_NEAR(nearDist, c.shadedNear, 1e-6) << c.eyeY;
        EXPECT_NEAR(farDist, c.shadedFar, 1e-6) << c.eyeY;
        SetHiddenClipping3D();
        LW_CALL(LiViewGetClipping, 0u, &nearDist, &farDist);
        EXPECT_NEAR(nearDist, c.hiddenNear, 1e-6) << c.eyeY;
        EXPECT_NEAR(farDist, c.hiddenFar, 1e-6) << c.eyeY;
    }
    EXPECT_EQ(Failures(), "");
}

}  // namespace
