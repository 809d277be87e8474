// The mutation test of drawings with the standard package's 3D objects: two cameras (one with
// volume clipping and a turned selection area), a pasted hidden-line picture whose own graphs
// are saved with the drawing, the five solids, a flow arrow, the isometric view marker, a
// spotlight and a sun, saved by the program's writer and opened damaged.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/paste/class.h"
#include "std/common/t3d/camera/symbol.h"
#include "std/common/t3d/spot/class.h"
#include "std/common/t3d/sun/class.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

Snapper* Object(const char* name, double x, double y, double rot)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", name));
    if (!klass) return nullptr;
    Snapper* obj = NewSnapper(klass, 4);
    SetObjPos(obj, x, y);
    SetObjRot(obj, rot);
    ReshapeObj(obj);
    Plan().push_back(obj);
    return obj;
}

// A hidden-line picture as the capture packs it: 400 segments of a fan.
Graph* Lines()
{
    Graph* graph = NewGraph();
    Graph* node = NewGCpline(16, 8000, &gd::Polygon);
    AppendGraph(graph, node);
    for (int i = 0; i < 400; i++) {
        AddGCplinePoint(node, 4000, 100, 0);
        AddGCplinePoint(node, (i * 17) % 8000, 5000 + (i * 7) % 600, 1);
    }
    return graph;
}

}  // namespace

TEST_F(Readers, DrawingsWithCamerasAndPastedPictures)
{
    namespace sp = StdCommonProp;
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommon();
    RegisterStdCommonClasses();
    UsePlan();
    InitRefTabs();
    Snapper* camera = Object("Olympus_OM1", 2, 3, 0.4);
    ASSERT_NE(camera, nullptr);
    PutRealProp(camera, &sp::CameraTargetDistance, 3.5);
    PutRealProp(camera, &sp::CameraHeight, 1.6);
    ReshapeCamera(camera);
    Snapper* second = Object("Olympus_OM1", -1, 0, 2.2);
    ASSERT_NE(second, nullptr);
    PutProp(second, &sp::CameraDoVolumeClipping, 1);
    PutProp(second, &sp::CameraDoSelectionArea, 1);
    PutRealProp(second, &sp::CameraSARot, 0.3);
    PutRealProp(second, &sp::CameraNearClipping, 0.8);
    ReshapeCamera(second);
    UpdateCameraHandles(second);
    View* view = NewView(nullptr);
    Snapper* paste = NewCameraPaste(Lines(), view);
    ASSERT_NE(paste, nullptr);
    for (const char* solid : {"Box3D", "Cylinder3D", "Sphere3D", "Torus3D", "Cone3D"})
        ASSERT_NE(Object(solid, 4, 1, 0.2), nullptr) << solid;
    ASSERT_NE(Object("FlowDirectionArrow", 0, 5, 0), nullptr);
    ASSERT_NE(Object("IsometricView", 6, 6, 0), nullptr);
    Snapper* spot = Object("Spotlight", 3, -2, 0.7);
    ASSERT_NE(spot, nullptr);
    PutRealProp(spot, &sp::SpotlightHeight, 2.4);
    PutStrProp(spot, &sp::SpotlightColorStr, "Green");
    PutProp(spot, &sp::SpotlightCustomRGB, static_cast<intptr_t>(MakeRgb(40, 140, 60)));
    ReshapeObj(spot);
    Snapper* sun = Object("Sun", -3, 4, 1.1);
    ASSERT_NE(sun, nullptr);
    PutStrProp(sun, &sp::SunBrightness, "Dusk");
    PutProp(sun, &sp::SunBrightnessVal, 100);
    ReshapeObj(sun);
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "cameras.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    ClearPlan();
    FreeRefTabs();
    // The file reads back whole first: both cameras, and the paste with its picture.
    ASSERT_EQ(LoadDrawingFile(plain.c_str(), 0), kLoadOk);
    int cameras = 0, pastes = 0, lights = 0;
    for (Snapper* obj : Plan()) {
        cameras += IsCamera(obj);
        lights += IsSpotlight(obj) + IsSun(obj);
        if (IsCameraPaste(obj)) {
            pastes++;
            Graph* node = FindGraphById(GetObjGraph(obj), &gd::Polygon);
            ASSERT_NE(node, nullptr);
            // Shown thinned (one segment per five points), the full picture kept beside it.
            EXPECT_EQ(GetGCplineCount(node), 320);
            auto* full = static_cast<Graph*>(GetObjPropOrNil(obj, &sp::CameraPasteGraph));
            ASSERT_NE(full, nullptr);
            Graph* fullNode = FindGraphById(full, &gd::Polygon);
            ASSERT_NE(fullNode, nullptr);
            EXPECT_EQ(GetGCplineCount(fullNode), 800);
        }
    }
    EXPECT_EQ(cameras, 2);
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(lights, 2);
    ClearPlan();
    FreeRefTabs();
    Run(DrawingReaderSpec("drawing with cameras, lights and pasted pictures", {plain},
                          CaseFile("x.zr")));
    ClearPlan();
    DeleteView(view);
    FreeDrawingModules();
}

}  // namespace mutation
