// The light package: its creation, resource folder and page; the plain light's symbol, toolbox
// picture and light handed to the 3D kernel (read back from the recording scene kit), and its
// settings through a drawing file.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/units.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/drawattach.h"
#include "std/light/init.h"
#include "std/light/lamps.h"
#include "std/light/lightdialog.h"
#include "std/light/lightsource.h"
#include "std/light/photometric.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/init.h"
#include "std/superdraw/line/line.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

constexpr double kPi = 3.141592653589793;

class LightPkg : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        ResetSceneKit();
        InitStdCommonLight();
        RegisterLightClasses();
    }
    void TearDown() override
    {
        ResetLightList3D();
        Std3DTest::TearDown();
        RemoveSceneKit();
    }
    static SnapperClass* Light(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("StdCommonLight", name));
    }
    Snapper* Put(const char* name, double x, double y, double rot = 0)
    {
        Snapper* obj = Place(Light(name), x, y, rot, 2);
        ReshapeObj(obj);
        return obj;
    }
    static std::vector<KitObject*> LightsOf(Snapper* obj)
    {
        ResetLightList3D();
        if (auto slot = ObjSlot<void (*)(Snapper*, int32_t)>(obj, kStdGetLight3D)) slot(obj, 5);
        std::vector<KitObject*> found;
        seq* list = GetLightList3D();
        for (int i = list ? list->first : 0; list && i <= list->last; i++)
            found.push_back(Scene().Find(static_cast<LtHandle>(GetSeq(list, i))));
        return found;
    }
    static std::array<float, 3> Triple(const KitObject* o, const char* arg)
    {
        const float* t = o->args.at(arg).value.triple;
        return {t[0], t[1], t[2]};
    }
    static double Float(const KitObject* o, const char* arg) { return o->args.at(arg).value.real; }
    static int Int(const KitObject* o, const char* arg) { return o->args.at(arg).value.integer; }

    // Directions (degrees) of the graph's vectors, each from the origin out.
    static std::vector<int> Rays(Graph* graph)
    {
        std::vector<int> angles;
        auto* all = static_cast<GCollection*>(graph);
        for (Graph* node = all ? all->first : nullptr; node; node = node->next)
            if (node->kind == kGVector) {
                const PointValue p = static_cast<GVector*>(node)->start;
                const double a = std::atan2(p.y, p.x) * 180 / kPi;
                angles.push_back(static_cast<int>(std::lround(a < -0.5 ? a + 360 : a)));
            }
        return angles;
    }
};

TEST_F(LightPkg, MadeOnceWithItsPageShown)
{
    PkgObject* pkg = GetPkg("StdCommonLight");
    ASSERT_NE(pkg, nullptr);
    InitStdCommonLight();
    EXPECT_EQ(GetPkg("StdCommonLight"), pkg);
    EXPECT_EQ(GetProp(pkg, &cCurPkgSym::hasToolBox), 1);
    EXPECT_EQ(GetProp(pkg, &cCurPkgSym::hasPrint), 0);
    EnumSym rack = nullptr;
    EXPECT_EQ(FindEnumSymbol("StdCommonLight:snaptype(SpotRackRack)", &rack), 1);
    // A class of the standard package is found from the light package.
    EXPECT_EQ(GetClass("StdCommonLight", "Sun"), GetClass("StdCommon", "Sun"));
    ASSERT_NE(Light("LightSource"), nullptr);
    // The page: four captions, the lamps under the first two.
    const LightPageEntry* entries = nullptr;
    const int32_t n = GetLightPageEntries(&entries);
    std::vector<std::string> dividers;
    for (int32_t i = 0; i < n; i++)
        if (entries[i].divider) dividers.push_back(entries[i].name);
    EXPECT_EQ(dividers,
              (std::vector<std::string> {"TableLight", "FloorLight", "CeilingLight", "WallLight"}));
}

TEST_F(LightPkg, AResourceFolderThatWouldBeCutIsRefusedAndSaidOnce)
{
    char buffer[260];
    EXPECT_EQ(std::string(FormatLightResFolder("C:/zr", buffer)), "C:/zr/std/res/light");
    const std::string longHome(250, 'h');
    Reports().clear();
    EXPECT_STREQ(FormatLightResFolder(longHome.c_str(), buffer), "");
    EXPECT_STREQ(FormatLightResFolder(longHome.c_str(), buffer), "");
    EXPECT_LE(Reports().size(), 1u);
}

TEST_F(LightPkg, ThePlainLightsPointLight)
{
    struct Case {
        const char* shadow;
        double height, brightness, rot, standOn;
        int shadows, resolution;
    } const cases[] = {
        {"Normal", 2.73, 60, 0, 0, 1, 800},      {"Sharp", 2.4, 100, 0, 0, 1, 800},
        {"sharp", 2.4, 100, kPi / 2, 0, 1, 800}, {"ShadowOff", 1.0, 30, 0, 0, 0, 800},
        {"VeryLow", 2.73, 60, 0, -0.72, 1, 156}, {"whatever", 2.73, 60, 0, 0, 1, 800},
    };
    for (const Case& c : cases) {
        Snapper* light = Put("LightSource", 1.5, -2, c.rot);
        PutStrProp(light, &sp::LightShadowResolution, c.shadow);
        PutRealProp(light, &sp::LightHeight, c.height);
        PutRealProp(light, &sp::LightBrightness, c.brightness);
        PutProp(light, &sp::LightCustomRGB, static_cast<intptr_t>(GetIndexColor(4)));
        if (c.standOn) PutRealProp(light, &zp::z, c.standOn);
        std::vector<KitObject*> lights = LightsOf(light);
        ASSERT_EQ(lights.size(), 1u) << c.shadow;
        const KitObject* l = lights[0];
        EXPECT_EQ(l->name, "point");
        // Whatever it stands on or its turn, the light hangs at its own height over its place.
        const std::array<float, 3> at = Triple(l, "location");
        EXPECT_NEAR(at[0], 1.5, 1e-6) << c.shadow;
        EXPECT_NEAR(at[1], -2, 1e-6) << c.shadow;
        EXPECT_NEAR(at[2], -c.height, 1e-6) << c.shadow;
        EXPECT_NEAR(Float(l, "intensity"), c.brightness / 100, 1e-6) << c.shadow;
        EXPECT_EQ(Int(l, "shadows"), c.shadows) << c.shadow;
        EXPECT_EQ(Int(l, "shadow resolution"), c.resolution) << c.shadow;
        const std::array<float, 3> colour = Triple(l, "colour");
        EXPECT_NEAR(colour[0], 212 / 256.0, 1e-6) << c.shadow;
        EXPECT_NEAR(colour[1], 151 / 256.0, 1e-6) << c.shadow;
    }
    Snapper* off = Put("LightSource", 0, 0);
    PutProp(off, &zp::LightOn, 0);
    EXPECT_TRUE(LightsOf(off).empty());
    // The class's own settings: 2.73 m, brightness 60, white.
    const std::vector<KitObject*> plain = LightsOf(Put("LightSource", 0, 0));
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NEAR(Triple(plain[0], "location")[2], -2.73, 1e-6);
    EXPECT_NEAR(Float(plain[0], "intensity"), 0.6, 1e-6);
    EXPECT_NEAR(Triple(plain[0], "colour")[2], 255 / 256.0, 1e-6);
}

TEST_F(LightPkg, SymbolColoursAndRays)
{
    const struct {
        const char* name;
        int index;
    } colours[] = {{"White", 3},  {"Red", 4},   {"Green", 5},  {"Blue", 6},
                   {"Yellow", 7}, {"white", 3}, {"Custom", 3}, {nullptr, 3}};
    for (const auto& c : colours)
        EXPECT_EQ(LightColorIndex(c.name), c.index) << (c.name ? c.name : "null");
    EXPECT_EQ(Rays(MakeLightSourceGraph("Red")),
              (std::vector<int> {0, 40, 80, 120, 160, 200, 240, 280, 320}));
    EXPECT_EQ(Rays(MakeLightSourceToolboxPicture()),
              (std::vector<int> {0, 30, 150, 180, 210, 240, 270, 300, 330}));
}

TEST_F(LightPkg, TheCentreAttachIsPlacedAgainNotAdded)
{
    Snapper* light = Put("LightSource", 0, 0);
    int before = 0;
    for (Attach* a = light->attach; a; a = a->next) before++;
    EXPECT_EQ(before, 1);
    EXPECT_EQ(MakeCenterDrawAttach(light), light->attach);
    ReshapeObj(light);
    int after = 0;
    for (Attach* a = light->attach; a; a = a->next) after++;
    EXPECT_EQ(after, 1);
}

TEST_F(LightPkg, SettingsReadBackFromTheDrawingFile)
{
    Snapper* light = Put("LightSource", 2, 3);
    PutStrProp(light, &sp::LightColorStr, "Blue");
    PutProp(light, &sp::LightCustomRGB, static_cast<intptr_t>(GetIndexColor(6)));
    PutRealProp(light, &sp::LightBrightness, 85);
    PutRealProp(light, &sp::LightHeight, 2.1);
    PutStrProp(light, &sp::LightShadowResolution, "High");
    PutProp(light, &zp::LightOn, 0);
    const TempDir dir("lightfile");
    const std::string path = (dir.path() / "light.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    std::vector<Snapper*> found;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link->obj->klass == Light("LightSource")) found.push_back(e->link->obj);
    ASSERT_EQ(found.size(), 1u);
    Snapper* back = found[0];
    EXPECT_NEAR(back->p.x, 2, 1e-9);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(back, &sp::LightColorStr)), "Blue");
    EXPECT_EQ(GetRgbProp(back, &sp::LightCustomRGB), GetIndexColor(6));
    EXPECT_NEAR(GetRealPropOrZero(back, &sp::LightBrightness), 85, 1e-9);
    EXPECT_NEAR(GetRealPropOrZero(back, &sp::LightHeight), 2.1, 1e-9);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(back, &sp::LightShadowResolution)),
                 "High");
    EXPECT_EQ(GetPropOrNil(back, &zp::LightOn), 0);
}

// Each lamp's lights: where they are, where spots aim, their cone and intensity, for a lamp on
// the floor turned by 90 degrees and standing on a table top at 0.72 m.
TEST_F(LightPkg, EachLampsLightsAboveItsStandingLevel)
{
    // The kit takes cone angles in degrees.
    constexpr double kWide = 160, kWidest = 179;
    struct Light {
        double x, y, z;  // z above the floor
        double tz;       // a spot's target above the floor, else NAN
        double cone, intensity;
    };
    struct Case {
        const char* name;
        double standOn;
        std::vector<Light> lights;
    };
    const double n = NAN;
    // The lamps at (2, 1), turned by 90 degrees; B = 60 (Lamp2 40).
    const Case cases[] = {
        {"Lamp", 0, {{2, 1, 0.21, n, 0, 0.6}}},
        {"Lamp", 0.72, {{2, 1, 0.93, n, 0, 0.6}}},
        {"Lamp2", 0, {{2, 1, 0.46, n, 0, 0.2}}},
        // Across the bowl in its own frame: turned, along y.
        {"Saucer", 0, {{2, 0.91, 0.28, n, 0, 0.4}, {2, 1.09, 0.28, n, 0, 0.4}}},
        {"FloorLamp", 0, {{2, 1, 1.2, n, 0, 0.6}}},
        {"FloorLamp", 0.4, {{2, 1, 1.6, n, 0, 0.6}}},
        {"FloorLamp2", 0, {{2, 1, 1.75, 2.625, kWide, 1.2}}},
        // The centre of its 0.8 by 0.34 rectangle turned about its corner; 1.65 m up whatever
        // it stands on.
        {"SwingFloor",
         0.5,
         {{1.83, 1.4, 1.65, 0, kWide, 0.75}, {1.83, 1.4, 1.65, 3.3, kWidest, 1.5}}},
        {"ZigZag", 0, {{2, 1, 1.3, n, 0, 0.4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " on " << c.standOn);
        Snapper* lamp = Put(c.name, 2, 1, kPi / 2);
        if (c.standOn) PutRealProp(lamp, &zp::z, -c.standOn);
        const std::vector<KitObject*> got = LightsOf(lamp);
        ASSERT_EQ(got.size(), c.lights.size());
        for (size_t i = 0; i < got.size(); i++) {
            const Light& want = c.lights[i];
            const std::array<float, 3> at = Triple(got[i], "location");
            EXPECT_NEAR(at[0], want.x, 1e-5);
            EXPECT_NEAR(at[1], want.y, 1e-5);
            EXPECT_NEAR(at[2], -want.z, 1e-5);
            EXPECT_NEAR(Float(got[i], "intensity"), want.intensity, 1e-6);
            EXPECT_EQ(Int(got[i], "shadows"), 1);
            if (std::isnan(want.tz)) {
                EXPECT_EQ(got[i]->name, "point");
                continue;
            }
            const std::array<float, 3> to = Triple(got[i], "to");
            EXPECT_NEAR(to[0], want.x, 1e-5);
            EXPECT_NEAR(to[1], want.y, 1e-5);
            EXPECT_NEAR(to[2], -want.tz, 1e-5);
            EXPECT_NEAR(Float(got[i], "cone angle"), want.cone, 1e-6);
        }
        PutProp(lamp, &zp::LightOn, 0);
        EXPECT_TRUE(LightsOf(lamp).empty());
        PutProp(lamp, &zp::LightOn, 1);
        PutStrProp(lamp, &sp::LightShadowResolution, "ShadowOff");
        for (KitObject* l : LightsOf(lamp)) EXPECT_EQ(Int(l, "shadows"), 0);
    }
}

// A lamp's body in the render: some parts in its surfaces, none casting a shadow, none closed
// around the light.
TEST_F(LightPkg, EachLampHasABodyThatCastsNoShadow)
{
    for (const char* name :
         {"Lamp", "Lamp2", "Saucer", "FloorLamp", "FloorLamp2", "SwingFloor", "ZigZag", "Plafond",
          "CeilingLamp1", "SwingPendel", "PlantLamp", "Crystal1"}) {
        Snapper* lamp = Put(name, 0, 0);
        auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(lamp, kSlotGet3D);
        ASSERT_NE(get3D, nullptr) << name;
        const auto body = static_cast<Obj3D>(get3D(lamp, 5));
        ASSERT_NE(body, 0u) << name;
        pseq* parts = GetPrimChildren3D(body);
        ASSERT_NE(parts, nullptr) << name;
        EXPECT_GE(parts->last - parts->first + 1, 2) << name;
        for (int i = parts->first; i <= parts->last; i++) {
            KitObject* part =
                Scene().Find(static_cast<LtHandle>(reinterpret_cast<intptr_t>(parts->cells[i])));
            ASSERT_NE(part, nullptr) << name;
            EXPECT_EQ(part->shadowCast, 0u) << name << " " << part->shape;
        }
        DeleteSeq(parts);
    }
}

TEST_F(LightPkg, ThePageHoldsEachLampInItsSection)
{
    const LightPageEntry* entries = nullptr;
    const int32_t n = GetLightPageEntries(&entries);
    std::vector<std::string> names;
    for (int32_t i = 0; i < n; i++) names.push_back(entries[i].name);
    // clang-format off
    EXPECT_EQ(names, (std::vector<std::string> {
        "TableLight", "Lamp", "Saucer", "Lamp2", "CandleStick",
        "FloorLight", "FloorLamp", "FloorLamp2", "SwingFloor", "ZigZag",
        "CeilingLight", "PlantLamp", "Vind", "Crystal1", "SwingPendel", "SpotRack", "Spot",
        "Edge", "Bravo", "Swing", "CeilingTube", "Plafond", "CeilingLamp1",
        "WallLight", "Lampett", "WallLamp1"}));
    // clang-format on
}

// The ceiling lamps hang their lights from the light height whatever they stand on: spots
// aimed straight down at the floor and up to twice their height, the chandelier's up light to
// twice the light height and its point light a little off the centre in the drawing's frame.
TEST_F(LightPkg, EachCeilingLampsLightsHangFromItsLightHeight)
{
    struct Light {
        double x, y, z;  // z above the floor
        double tz;       // a spot's target above the floor, else NAN
        double cone, intensity;
    };
    struct Case {
        const char* name;
        double height, radius;  // 0: the class's
        std::vector<Light> lights;
    };
    const double n = NAN;
    // At (2, 1), turned by 90 degrees and standing on 0.5; B = 60.
    const double plantCone = 2 * std::atan(0.95 / 1.65) * 180 / kPi;
    const Case cases[] = {
        {"Plafond", 0, 0, {{2, 1, 2.44, 0, 170, 1.5}, {2, 1, 2.44, 4.88, 179, 2}}},
        {"CeilingLamp1", 0, 0, {{2, 1, 2.535, 0, 160, 1.5}, {2, 1, 2.535, 5.07, 179, 3}}},
        {"CeilingLamp1", 3.0, 0, {{2, 1, 2.805, 0, 160, 1.5}, {2, 1, 2.805, 5.61, 179, 3}}},
        {"SwingPendel", 0, 0, {{2, 1, 1.7, 0, 160, 1.5}, {2, 1, 1.7, 3.4, 179, 3}}},
        {"PlantLamp", 0, 0, {{2, 1, 1.65, 0, plantCone, 2}, {2, 1, 1.65, 3.3, 40, 1.5}}},
        // The lit circle stretched to its widest, and a light height below the lamp's can.
        {"PlantLamp",
         0,
         2.0,
         {{2, 1, 1.65, 0, 2 * std::atan(2 / 1.65) * 180 / kPi, 2}, {2, 1, 1.65, 3.3, 40, 1.5}}},
        {"PlantLamp", 0.3, 0, {{2, 1, -0.05, 0, 1, 2}, {2, 1, -0.05, -0.1, 40, 1.5}}},
        {"Crystal1",
         0,
         0,
         {{2, 1, 3.33, 0, 170, 2}, {2, 1, 1.43, 5.46, 170, 2}, {1.985, 0.985, 2.13, n, 0, 0.3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.height << " r " << c.radius);
        Snapper* lamp = Put(c.name, 2, 1, kPi / 2);
        PutRealProp(lamp, &zp::z, -0.5);
        if (c.height) PutRealProp(lamp, &sp::LightHeight, c.height);
        if (c.radius) PutRealProp(lamp, &zcp::radius, c.radius);
        const std::vector<KitObject*> got = LightsOf(lamp);
        ASSERT_EQ(got.size(), c.lights.size());
        for (size_t i = 0; i < got.size(); i++) {
            const Light& want = c.lights[i];
            const std::array<float, 3> at = Triple(got[i], "location");
            EXPECT_NEAR(at[0], want.x, 1e-5);
            EXPECT_NEAR(at[1], want.y, 1e-5);
            EXPECT_NEAR(at[2], -want.z, 1e-5);
            EXPECT_NEAR(Float(got[i], "intensity"), want.intensity, 1e-6);
            EXPECT_EQ(Int(got[i], "shadows"), 1);
            if (std::isnan(want.tz)) {
                EXPECT_EQ(got[i]->name, "point");
                continue;
            }
            const std::array<float, 3> to = Triple(got[i], "to");
            EXPECT_NEAR(to[0], want.x, 1e-5);
            EXPECT_NEAR(to[1], want.y, 1e-5);
            EXPECT_NEAR(to[2], -want.tz, 1e-5);
            EXPECT_NEAR(Float(got[i], "cone angle"), want.cone, 1e-4);
        }
        PutProp(lamp, &zp::LightOn, 0);
        EXPECT_TRUE(LightsOf(lamp).empty());
    }
}

// The stretchable fittings light from the middle of their local line y = 0, turned with them;
// the tube the more the larger it is.
TEST_F(LightPkg, TheStretchableFittingsLightFromTheMiddleOfTheirBackLine)
{
    struct Case {
        const char* name;
        double width, depth;
        double x, y, z;  // the lights' place, z above the floor
        double cone, down, up;
    };
    // At (2, 1) turned by 90 degrees: the local x axis runs along the drawing's y.
    const Case cases[] = {
        {"Swing", 1.747, 0.34, 2, 1 + 1.747 / 2, 2.105, 160, 1.5, 3},
        {"Swing", 3, 0.34, 2, 2.5, 2.105, 160, 1.5, 3},
        {"CeilingTube", 1.25, 0.25, 2, 1.625, 2.25, 170, 0.25 * 1.25 * 100 / 30,
         0.25 * 1.25 * 100 / 30},
        {"CeilingTube", 2.5, 0.25, 2, 2.25, 2.25, 170, 0.25 * 2.5 * 100 / 30,
         0.25 * 2.5 * 100 / 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.width);
        Snapper* lamp = Put(c.name, 2, 1, kPi / 2);
        PutRealProp(lamp, &zcs::width, c.width);
        ReshapeObj(lamp);
        const std::vector<KitObject*> got = LightsOf(lamp);
        ASSERT_EQ(got.size(), 2u);
        for (size_t i = 0; i < 2; i++) {
            const std::array<float, 3> at = Triple(got[i], "location"), to = Triple(got[i], "to");
            EXPECT_NEAR(at[0], c.x, 1e-5);
            EXPECT_NEAR(at[1], c.y, 1e-5);
            EXPECT_NEAR(at[2], -c.z, 1e-5);
            EXPECT_NEAR(to[0], c.x, 1e-5);
            EXPECT_NEAR(to[1], c.y, 1e-5);
            EXPECT_NEAR(to[2], i ? -2 * c.z : 0, 1e-5);
            EXPECT_NEAR(Float(got[i], "cone angle"), i ? 179 : c.cone, 1e-4);
            EXPECT_NEAR(Float(got[i], "intensity"), i ? c.up : c.down, 1e-5);
        }
        PutProp(lamp, &zp::LightOn, 0);
        EXPECT_TRUE(LightsOf(lamp).empty());
    }
}

// A wall lamp's lights shine into the room, on the +y side of its own frame, however the wall
// runs; its one snap faces the wall and carries both wall side types.
TEST_F(LightPkg, WallLampsLightTheRoomSideOfTheirWall)
{
    struct Case {
        const char* name;
        double degrees;
    };
    const Case cases[] = {{"WallLamp1", 0}, {"WallLamp1", 90}, {"WallLamp1", 210},
                          {"Lampett", 0},   {"Lampett", 90},   {"Lampett", 210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " on a wall at " << c.degrees);
        const double a = c.degrees * kPi / 180;
        Snapper* lamp = Put(c.name, 2, 1, a);
        // Into the room: the wall's direction turned left by a right angle.
        const double ix = -std::sin(a), iy = std::cos(a);
        const std::vector<KitObject*> got = LightsOf(lamp);
        ASSERT_EQ(got.size(), 2u);
        if (std::string(c.name) == "WallLamp1") {
            const std::array<float, 3> at = Triple(got[0], "location"),
                                       front = Triple(got[1], "location");
            EXPECT_NEAR(at[0], 2, 1e-5);
            EXPECT_NEAR(at[1], 1, 1e-5);
            EXPECT_NEAR(front[0], 2 + 0.25 * ix, 1e-5);
            EXPECT_NEAR(front[1], 1 + 0.25 * iy, 1e-5);
            for (KitObject* l : got) {
                EXPECT_EQ(l->name, "point");
                EXPECT_NEAR(Triple(l, "location")[2], -1.7, 1e-5);
                EXPECT_NEAR(Float(l, "intensity"), 0.3, 1e-6);
            }
        } else {
            for (size_t i = 0; i < 2; i++) {
                const std::array<float, 3> at = Triple(got[i], "location"),
                                           to = Triple(got[i], "to");
                EXPECT_NEAR(at[0], 2 + 0.3 * ix, 1e-5);
                EXPECT_NEAR(at[1], 1 + 0.3 * iy, 1e-5);
                EXPECT_NEAR(at[2], -1.625, 1e-5);
                const double s = i ? -1 : 1;
                EXPECT_NEAR(to[0], 2 + s * ix, 1e-5);
                EXPECT_NEAR(to[1], 1 + s * iy, 1e-5);
                EXPECT_NEAR(to[2], -1.625, 1e-5);
                EXPECT_NEAR(Float(got[i], "cone angle"), 179, 1e-4);
                EXPECT_NEAR(Float(got[i], "intensity"), 60.0 / 280, 1e-6);
                // "Low" shadows.
                EXPECT_EQ(Int(got[i], "shadow resolution"), 300);
            }
        }
        Snap* snap = lamp->snap;
        ASSERT_NE(snap, nullptr);
        EXPECT_EQ(snap->next, nullptr);
        EXPECT_NEAR(snap->rot, 3 * kPi / 2, 1e-12);
        EXPECT_TRUE(SnapAcceptsType(snap, &zt::WallUpLine));
        EXPECT_TRUE(SnapAcceptsType(snap, &zt::WallDownLine));
    }
}

// Dragged away from the wall package's walls, a wall lamp lies on a superdraw line near the
// pointer, its back to the line and its front to the pointer's side; with no line near it goes
// where the pointer is. A spot rack lies across the line.
TEST_F(LightPkg, AWallLampDraggedNearASuperdrawLineLiesOnIt)
{
    InitStdCommonSuperDraw();
    // A line up the drawing's y axis.
    Snapper* line = InsertHelpLine(MakePoint(0, 0), MakePoint(0, 4), nullptr);
    ASSERT_NE(line, nullptr);
    for (const char* name : {"WallLamp1", "Lampett"}) {
        SCOPED_TRACE(name);
        Snapper* lamp = Put(name, 6, 6);
        const double d = GetSpdSnapTolerance(lamp);
        ASSERT_GT(d, 0);
        auto drag = [&](PointValue p) {
            BeginAnimation_1(lamp, MakePoint(0, 0), lamp->rot);
            ObjSlot<void (*)(Snapper*, PointValue)>(lamp, kStdDontSnap)(lamp, p);
            EndAnimation(lamp);
        };
        const struct {
            double x, rot;  // the pointer's side (in reaches) and the lamp's turn there
        } sides[] = {{0.3, 3 * kPi / 2}, {-0.3, kPi / 2}};
        for (const auto& side : sides) {
            drag(MakePoint(side.x * d, 1.5));
            EXPECT_NEAR(lamp->p.x, 0, 1e-9);
            EXPECT_NEAR(lamp->p.y, 1.5, 1e-9);
            EXPECT_NEAR(std::remainder(lamp->rot - side.rot, 2 * kPi), 0, 1e-9);
            // The room side of the lamp, its own +y, faces the pointer.
            EXPECT_GT(side.x * -std::sin(lamp->rot), 0);
        }
        drag(MakePoint(3, 2));
        EXPECT_NEAR(lamp->p.x, 3, 1e-9);
        EXPECT_NEAR(lamp->p.y, 2, 1e-9);
    }
    // A spot rack lies across the line, the line midway between its rails.
    Snapper* rack = Put("SpotRack", 6, 6);
    const double d = GetSpdSnapTolerance(rack), depth = GetRealPropOrZero(rack, &zcs::depth);
    ASSERT_GT(depth, 0);
    BeginAnimation_1(rack, MakePoint(0, 0), 0);
    ObjSlot<void (*)(Snapper*, PointValue)>(rack, kStdDontSnap)(rack, MakePoint(0.3 * d, 1.5));
    EndAnimation(rack);
    EXPECT_NEAR(std::remainder(rack->rot, 2 * kPi), 0, 1e-9);
    EXPECT_NEAR(rack->p.x, 0, 1e-9);
    EXPECT_NEAR(rack->p.y, 1.5 - depth / 2, 1e-9);
}

// A spot offered to a rack's spot line at the point (drawing x along the front rail) as a drag
// offers it; 1 when it snapped, and then it is joined there as a drop joins it.
int32_t OfferToRack(Snapper* obj, Snapper* rack, EnumSym attachName, EnumSym snapName, double x,
                    double y, double angle)
{
    Attach* attach = FindAttach(rack, attachName);
    if (!attach) return 0;
    const SnapAngle placement {FindSnap(obj, snapName), angle, attach, MakePoint(x, y)};
    BeginAnimation_1(obj, MakePoint(0, 0), 0);
    const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        obj, kStdDoSnap)(obj, MakePoint(x, y), &placement);
    EndAnimation(obj);
    if (snapped) {
        ConnectSnap(obj, rack, FindSnap(obj, snapName), GetAttachZGroup(attach));
        ObjSlot<void (*)(Snapper*, Snapper*)>(obj, kStdConnected)(obj, rack);
    }
    return snapped;
}

// Five spots offered to the same place of a rack (the last with four on it) slide apart to the
// nearest free places, centres at least 0.12 apart; each takes the rack's height, and a height
// given to one reaches the rack and the others. A rack that carries spots or is joined keeps its
// length.
TEST_F(LightPkg, SpotsSlideApartOnTheRackAndShareItsHeight)
{
    Snapper* rack = Put("SpotRack", 0, 0);
    auto stretchable = [](Snapper* obj) {
        return ObjSlot<intptr_t (*)(Snapper*, Snap*)>(obj, kStdStretchable)(obj, nullptr);
    };
    EXPECT_EQ(stretchable(rack), 1);
    std::vector<Snapper*> spots;
    std::vector<double> xs;
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(testing::Message() << "spot " << i);
        Snapper* spot = Put("Spot", 1.0, -0.3);
        ASSERT_EQ(OfferToRack(spot, rack, &zn::top, &zn::top, 1.0, 0.002, 3 * kPi / 2), 1);
        for (double x : xs) EXPECT_GE(std::fabs(spot->p.x - x), 0.12 - 1e-9);
        // The nearest free place: no further from the wanted point than the spots before need.
        EXPECT_LE(std::fabs(spot->p.x - 1.0), 0.12 * ((i + 1) / 2) + 1e-9);
        EXPECT_NEAR(GetRealPropOrZero(spot, &sp::LightHeight), 2.2, 1e-12);
        xs.push_back(spot->p.x);
        spots.push_back(spot);
    }
    EXPECT_EQ(stretchable(rack), 0);
    // Hung at 2.2: the down cone just covers the lit circle of 0.5 from 1.96 up.
    const std::vector<KitObject*> got = LightsOf(spots[0]);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(Triple(got[0], "location")[2], -1.96, 1e-5);
    EXPECT_NEAR(Float(got[0], "cone angle"), 2 * std::atan(0.5 / 1.96) * 180 / kPi, 1e-4);
    EXPECT_NEAR(Float(got[0], "intensity"), 3, 1e-6);
    EXPECT_NEAR(Triple(got[1], "to")[2], -3.92, 1e-5);
    EXPECT_NEAR(Float(got[1], "cone angle"), 10, 1e-4);
    EXPECT_NEAR(Float(got[1], "intensity"), 1.5, 1e-6);

    PutRealProp(spots[1], &sp::LightHeight, 2.4);
    ReshapeObj(spots[1]);
    EXPECT_NEAR(GetRealPropOrZero(rack, &sp::LightHeight), 2.4, 1e-12);
    for (Snapper* spot : spots) EXPECT_NEAR(GetRealPropOrZero(spot, &sp::LightHeight), 2.4, 1e-12);

    // A second rack joined at the first one's right end.
    Snapper* next = Put("SpotRack", 3.0, 0);
    EXPECT_EQ(stretchable(next), 1);
    ASSERT_EQ(OfferToRack(next, rack, &zn::right, &zn::left, 2.5, 0.25, 0), 1);
    EXPECT_NEAR(next->p.x, 2.5, 1e-9);
    EXPECT_NEAR(next->p.y, 0, 1e-9);
    EXPECT_EQ(stretchable(next), 0);
}

// A rack of the least length, 0.5, offered spots 0.12 wide at its middle: each goes to the
// nearest free place, its centre on the rack's line (up to its ends, where half the spot passes
// them), so five fit; a sixth finds no free place, takes no connection and keeps its own height.
TEST_F(LightPkg, AFullRackTakesNoMoreSpots)
{
    Snapper* rack = Put("SpotRack", 0, 0);
    PutRealProp(rack, &zcs::width, 0.5);
    ReshapeObj(rack);
    std::vector<double> xs;
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(testing::Message() << "spot " << i);
        Snapper* spot = Put("Spot", 0.25, -0.3);
        ASSERT_EQ(OfferToRack(spot, rack, &zn::top, &zn::top, 0.25, 0.002, 3 * kPi / 2), 1);
        EXPECT_EQ(GetSnapNameConnect(spot, &zn::top), rack);
        xs.push_back(spot->p.x);
    }
    std::sort(xs.begin(), xs.end());
    const double places[] = {0.01, 0.13, 0.25, 0.37, 0.49};
    for (size_t i = 0; i < xs.size(); i++) EXPECT_NEAR(xs[i], places[i], 1e-9) << i;
    Snapper* sixth = Put("Spot", 0.25, -0.3);
    PutRealProp(sixth, &sp::LightHeight, 2.6);
    EXPECT_EQ(OfferToRack(sixth, rack, &zn::top, &zn::top, 0.25, 0.002, 3 * kPi / 2), 0);
    EXPECT_EQ(GetSnapNameConnect(sixth, &zn::top), nullptr);
    EXPECT_NEAR(GetRealPropOrZero(sixth, &sp::LightHeight), 2.6, 1e-12);
}

// The Vind lights with two spots; the Edge and the Bravo with the measured distribution, aimed
// straight down from 0.2 below their light height and turned with them, whatever their colour;
// a distribution that cannot be read is said once and gives no light.
TEST_F(LightPkg, VindSpotsAndTheEdgesMeasuredLight)
{
    Snapper* vind = Put("Vind", 2, 1, kPi / 2);
    std::vector<KitObject*> got = LightsOf(vind);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(Triple(got[0], "location")[2], -1.65, 1e-5);
    EXPECT_NEAR(Triple(got[0], "to")[2], 0, 1e-5);
    EXPECT_NEAR(Float(got[0], "cone angle"), 60, 1e-4);
    EXPECT_NEAR(Float(got[0], "intensity"), 2, 1e-6);
    EXPECT_NEAR(Triple(got[1], "to")[2], -3.3, 1e-5);
    EXPECT_NEAR(Float(got[1], "cone angle"), 40, 1e-4);
    EXPECT_NEAR(Float(got[1], "intensity"), 1.5, 1e-6);

    const TempDir empty("isolux");
    struct Restore {
        ~Restore() { SetLightDistributionFile(nullptr); }
    } restore;
    SetLightDistributionFile((empty.text() + "/edgeI620328LTL.CB1").c_str());
    Reports().clear();
    Snapper* edge = Put("Edge", 2, 1, kPi / 2);
    EXPECT_TRUE(LightsOf(edge).empty());
    EXPECT_TRUE(LightsOf(edge).empty());
    EXPECT_EQ(Reports().size(), 1u);

    const std::string shipped =
        std::string(ZR_SHIPPED_HOME) + "/std/res/light/t3d/isolux/edgeI620328LTL.CB1";
    SetLightDistributionFile(shipped.c_str());
    for (const char* name : {"Edge", "Bravo"}) {
        SCOPED_TRACE(name);
        Snapper* lamp = Put(name, 2, 1, kPi / 2);
        PutProp(lamp, &sp::LightCustomRGB, 0xff0000);
        got = LightsOf(lamp);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0]->name, "goniometric");
        const std::array<float, 3> at = Triple(got[0], "location"), to = Triple(got[0], "to"),
                                   zero = Triple(got[0], "equator zero");
        EXPECT_NEAR(at[0], 2, 1e-5);
        EXPECT_NEAR(at[1], 1, 1e-5);
        EXPECT_NEAR(at[2], -1.8, 1e-5);
        EXPECT_NEAR(to[2], 0, 1e-5);
        // 0.5 along the lamp's negative local x axis, which the turn laid along the drawing's y.
        EXPECT_NEAR(zero[0], 2, 1e-5);
        EXPECT_NEAR(zero[1], 0.5, 1e-5);
        EXPECT_NEAR(Float(got[0], "intensity"), 60, 1e-6);
        EXPECT_EQ(Int(got[0], "shadows"), 1);
        const std::string file = got[0]->texts.at("file name");
        EXPECT_NE(file.find("edgeI620328LTL.CB1"), std::string::npos) << file;
        PutProp(lamp, &zp::LightOn, 0);
        EXPECT_TRUE(LightsOf(lamp).empty());
    }
    EXPECT_EQ(Reports().size(), 1u);
}

// What hangs on the tube's corners keeps its place against its corner when the tube grows: a
// wider tube moves the upper corners up and the lower ones down by half the change, a longer one
// the right-hand corners along.
TEST_F(LightPkg, TheTubeCarriesWhatHangsOnItsCorners)
{
    Snapper* tube = Put("CeilingTube", 0, 0);
    Snapper* upRight = Put("Vind", 1.25, -0.125);
    Snapper* downLeft = Put("Vind", 0, 0.125);
    ConnectSnap(upRight, tube, upRight->snap, &zg::DrawUpRight);
    ConnectSnap(downLeft, tube, downLeft->snap, &zg::DrawDownLeft);
    auto grown = [&](double dx, double dy) {
        ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(tube, kStdMoveNeighbors)(
            tube, MakePoint(dx, dy), 0, &zn::none);
    };
    grown(0, 0.1);
    EXPECT_NEAR(upRight->p.x, 1.25, 1e-9);
    EXPECT_NEAR(upRight->p.y, -0.175, 1e-9);
    EXPECT_NEAR(downLeft->p.x, 0, 1e-9);
    EXPECT_NEAR(downLeft->p.y, 0.175, 1e-9);
    grown(0.2, 0);
    EXPECT_NEAR(upRight->p.x, 1.45, 1e-9);
    EXPECT_NEAR(upRight->p.y, -0.175, 1e-9);
    EXPECT_NEAR(downLeft->p.x, 0, 1e-9);
    EXPECT_NEAR(downLeft->p.y, 0.175, 1e-9);
}

// The tube's louvre grid: a line every 5 cm along, every 10 cm across, kept 3 cm inside.
TEST_F(LightPkg, TheTubesLouvreGridFollowsItsSize)
{
    struct Case {
        double width, depth;
        size_t along;
        std::vector<double> across;  // the lines' y
    };
    const Case cases[] = {{0.6, 0.15, 11, {}}, {1.25, 0.25, 24, {0}}, {2, 0.35, 39, {-0.05, 0.05}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.depth);
        Snapper* tube = Put("CeilingTube", 0, 0);
        PutRealProp(tube, &zcs::width, c.width);
        PutRealProp(tube, &zcs::depth, c.depth);
        ReshapeObj(tube);
        size_t along = 0;
        std::vector<double> across;
        auto* all = static_cast<GCollection*>(GetObjGraph(tube));
        for (Graph* node = all ? all->first : nullptr; node; node = node->next) {
            if (node->kind != kGVector) continue;
            const auto* v = static_cast<GVector*>(node);
            if (std::fabs(v->start.x - v->end.x) < 1e-9)
                along++;
            else
                across.push_back(std::round(v->start.y * 1000) / 1000);
        }
        EXPECT_EQ(along, c.along);
        EXPECT_EQ(across, c.across);
    }
}

// The plant lamp's lit circle shows in the plan while it is selected, never in its second graph;
// its status line gives the can's radius, whatever the circle's.
TEST_F(LightPkg, ThePlantLampsLitCircleShowsWhileSelected)
{
    Snapper* lamp = Put("PlantLamp", 1, 1);
    PutRealProp(lamp, &zcp::radius, 1.4);
    auto circles = [](Graph* graph) {
        std::vector<double> radii;
        auto* all = static_cast<GCollection*>(graph);
        for (Graph* node = all ? all->first : nullptr; node; node = node->next)
            if (node->kind == kGCircle) radii.push_back(static_cast<GCircle*>(node)->radius);
        return radii;
    };
    ReshapeObj(lamp);
    EXPECT_EQ(circles(GetObjGraph(lamp)), (std::vector<double> {0.075, 0.05, 0.01}));
    ObjSlot<void (*)(Snapper*, PointValue)>(lamp, kStdSelect)(lamp, lamp->p);
    EXPECT_EQ(circles(GetObjGraph(lamp)), (std::vector<double> {0.075, 0.05, 0.01, 1.4}));
    EXPECT_EQ(circles(GetObjGraph2(lamp)), (std::vector<double> {0.075, 0.05, 0.01}));
    ObjSlot<void (*)(Snapper*)>(lamp, kStdDeselect)(lamp);
    EXPECT_EQ(circles(GetObjGraph(lamp)), (std::vector<double> {0.075, 0.05, 0.01}));
    ObjSlot<void (*)(Snapper*)>(lamp, kStdShowMessage)(lamp);
    const std::string status = GetStatusText();
    EXPECT_NE(status.find("0.075"), std::string::npos) << status;
    EXPECT_EQ(status.find("1.4"), std::string::npos) << status;
}

// The lamps' context menu ends with a separator and the light settings; the package's default
// toolbox item is the table lamp at scale 1, and a child package of another name gets the
// standard package's answer.
TEST_F(LightPkg, ContextMenuAndDefaultToolboxItem)
{
    Snapper* lamp = Put("Lamp", 0, 0);
    pseq* items = NewPSeq(4);
    ObjSlot<void (*)(Snapper*, pseq*, PointValue)>(lamp, kStdGetContextMenu)(lamp, items,
                                                                             PointValue {0, 0});
    ASSERT_EQ(items->last - items->first + 1, 2);
    auto* separator = static_cast<ZrMenuItem*>(items->cells[items->first]);
    auto* setup = static_cast<ZrMenuItem*>(items->cells[items->last]);
    EXPECT_EQ(separator->name, "_separator");
    EXPECT_EQ(setup->name, "SetupMenuItem");
    EXPECT_EQ(setup->enabled, 1);
    ZrFreeMenuItem(separator);
    ZrFreeMenuItem(setup);
    DeleteSeq(items);

    auto item = reinterpret_cast<PkgToolboxItemFn>(
        PkgSlots(GetPkgClass("StdCommonLight"))[kSlotDefaultToolboxItem]);
    ASSERT_NE(item, nullptr);
    void* picture = nullptr;
    char pkg[400] = {}, name[400] = {};
    double scale = 0;
    item(GetPkg("StdCommonLight"), &picture, pkg, name, &scale);
    EXPECT_STREQ(pkg, "StdCommonLight");
    EXPECT_STREQ(name, "Lamp");
    EXPECT_EQ(scale, 1.0);
    EXPECT_NE(picture, nullptr);
    PkgClass* child = NewPkgClass("StdCommonLightChild", GetPkgClass("StdCommonLight"));
    PkgObject* other = NewPkg(child);
    pkg[0] = name[0] = '\0';
    item(other, &picture, pkg, name, &scale);
    EXPECT_STRNE(name, "Lamp");
}

// The dialog on a main window, with the package's texts and the shipped data bases for the
// colour rows.
class LightDialog : public LightPkg {
protected:
    void SetUp() override
    {
        LightPkg::SetUp();
        namespace fs = std::filesystem;
        const fs::path base = scratch_.path() / "base";
        fs::create_directories(base / "home");
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), base / "home/std"));
        ASSERT_TRUE(files_test::UseHomeIn(base, kHomeProgram));
        LoadTexts(scratch_.path(), "english");
        PutRSPkg("StdCommonLight", "StdCommon");
        for (const char* file : {"zr.res", "popup.res"})
            LoadResFile((base / "home/std/res/light" / file).string().c_str(), 0);
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("StdCommon", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        LoadPkgDbsOnce("StdCommon");
    }
    void TearDown() override
    {
        if (ZrWidget w = Dlg("Window")) DestroyWindow(reinterpret_cast<HWND>(w));
        ZrRemoveWidget("StdCommonLight", "Light", "Window");
        DestroyWindow(main_);
        ZrInitWidgetRegistry();
        files_test::LeaveHome();
        LightPkg::TearDown();
    }
    static ZrWidget Dlg(const char* name)
    {
        return ZrGetWidgetExact("StdCommonLight", "Light", name);
    }
    static bool Enabled(const char* name)
    {
        return IsWindowEnabled(reinterpret_cast<HWND>(Dlg(name)));
    }
    static std::string Chosen(const char* name)
    {
        const char* s = ZrGetDropDownListBoxSelection2(Dlg(name));
        return s ? s : "";
    }
    Snapper* Selected(const char* name, double x)
    {
        Snapper* lamp = Put(name, x, 0);
        EXPECT_EQ(SetSelectObj(lamp, nullptr), 0);
        return lamp;
    }
    HWND main_ = nullptr;
};

TEST_F(LightDialog, FillsFromTheLampAndOffersTheRowsOfItsType)
{
    Snapper* lamp = Selected("LightSource", 0);
    PutRealProp(lamp, &sp::LightBrightness, 59.5);
    PutRealProp(lamp, &sp::LightHeight, 2.2);
    OpenLightDialog();
    ASSERT_NE(Dlg("Window"), nullptr);
    ASSERT_TRUE(ZrIsPopupVisible(Dlg("Window")));
    EXPECT_EQ(Chosen("BrightnessDropDown"), "60");
    EXPECT_EQ(Chosen("ShadowResolutionDropDown"), "Normal");
    EXPECT_EQ(Chosen("ColorDropDown"), "White");
    EXPECT_EQ(Chosen("AreaListDropDown"), "SelectObj");
    EXPECT_STREQ(ZrCheckBoxWidgetSelected2(Dlg("OnOffCheckBox")), "On");
    EXPECT_EQ(ZrNumericFieldInput(Dlg("RedNF")), 255);
    EXPECT_NEAR(ZrDistFieldInput(Dlg("LightHeightDF")), 2.2, 1e-9);
    EXPECT_FALSE(Enabled("ApplyButton"));
    const struct {
        int32_t type;
        bool lightHeight, ceilingHeight;
    } types[] = {
        {1, false, false}, {2, false, false}, {3, true, false}, {4, true, true}, {5, true, false}};
    for (const auto& t : types) {
        PutProp(lamp, &sp::LampType, t.type);
        FillLightDialog(lamp);
        UpdateLightRows(lamp);
        EXPECT_EQ(Enabled("LightHeightDF"), t.lightHeight) << t.type;
        EXPECT_EQ(Enabled("LightHeightLabel"), t.lightHeight) << t.type;
        EXPECT_EQ(Enabled("CeilingHeightDF"), t.ceilingHeight) << t.type;
        EXPECT_TRUE(Enabled("OnOffCheckBox")) << t.type;
        EXPECT_TRUE(Enabled("ColorContainer")) << t.type;
        EXPECT_TRUE(Enabled("BrightnessDropDown")) << t.type;
    }
    // A brightness that is no item chooses none; switching off greys the light's groups.
    PutRealProp(lamp, &sp::LightBrightness, 65);
    FillLightDialog(lamp);
    EXPECT_EQ(Chosen("BrightnessDropDown"), "");
    ZrSelectCheckBoxWidget2(Dlg("OnOffCheckBox"), "Off", 1);
    EXPECT_FALSE(Enabled("LightContainer"));
    EXPECT_FALSE(Enabled("ColorContainer"));
    EXPECT_TRUE(Enabled("ApplyButton"));
    // Anything else selected: only Cancel.
    Snapper* sun = Place(Class("Sun"), 5, 5, 0, 2);
    ASSERT_EQ(SetSelectObj(sun, nullptr), 0);
    EXPECT_FALSE(Enabled("OKButton"));
    EXPECT_TRUE(Enabled("CancelButton"));
}

TEST_F(LightDialog, ApplyWritesTheChosenAreaAndOneUndoTakesItBack)
{
    Snapper* a = Selected("LightSource", 0);
    Snapper* b = Put("LightSource", 3, 0);
    Snapper* sun = Place(Class("Sun"), 6, 0, 0, 2);
    OpenLightDialog();
    ASSERT_NE(Dlg("Window"), nullptr);
    // The selected lamp only.
    ZrSelectDropDownListBoxStr2(Dlg("BrightnessDropDown"), "100");
    LightApply(nullptr);
    EXPECT_NEAR(GetRealPropOrZero(a, &sp::LightBrightness), 100, 1e-9);
    EXPECT_NEAR(GetRealPropOrZero(b, &sp::LightBrightness), 60, 1e-9);
    // Red to all of its kind, as one step.
    CommitUndoStep();
    const size_t steps = GetUndoList().size();
    ZrSelectDropDownListBoxStr2(Dlg("ColorDropDown"), "Red");
    const int red = ZrNumericFieldInput(Dlg("RedNF"));
    ZrSelectDropDownListBoxStr2(Dlg("AreaListDropDown"), "All");
    EXPECT_EQ(LightOk(nullptr), 1);
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    for (Snapper* s : {a, b}) {
        EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(s, &sp::LightColorStr)), "Red");
        EXPECT_EQ(GetPropOrNil(s, &sp::LightColor), 4);
        EXPECT_EQ(static_cast<int>(GetRgbRed(GetRgbProp(s, &sp::LightCustomRGB))), red);
        EXPECT_NEAR(GetRealPropOrZero(s, &sp::LightBrightness), 100, 1e-9);
    }
    EXPECT_FALSE(HasOwnProp(sun, &sp::LightColorStr));
    // One undo takes the whole "All" back.
    Undo();
    int lamps = 0;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
        Snapper* back = e->link->obj;
        if (!IsFullyAlive(back) || back->klass != Light("LightSource")) continue;
        lamps++;
        EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(back, &sp::LightColorStr)),
                     "White");
        EXPECT_NEAR(GetRealPropOrZero(back, &sp::LightBrightness), back->p.x < 1 ? 100 : 60, 1e-9);
    }
    EXPECT_EQ(lamps, 2);
}

TEST_F(LightDialog, ResetThenCancelLeavesTheLampAsItWas)
{
    Snapper* lamp = Selected("LightSource", 0);
    PutRealProp(lamp, &sp::LightBrightness, 250);
    PutStrProp(lamp, &sp::LightShadowResolution, "High");
    PutRealProp(lamp, &sp::LightHeight, 1.5);
    OpenLightDialog();
    ASSERT_NE(Dlg("Window"), nullptr);
    CommitUndoStep();
    const size_t steps = GetUndoList().size();
    ResetLightDefaults(nullptr);
    EXPECT_EQ(Chosen("BrightnessDropDown"), "60");
    EXPECT_EQ(Chosen("ShadowResolutionDropDown"), "Normal");
    EXPECT_NEAR(ZrDistFieldInput(Dlg("LightHeightDF")), 2.73, 1e-9);
    EXPECT_TRUE(Enabled("ApplyButton"));
    ZrPopupHide(Dlg("Window"));
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), steps);
    EXPECT_NEAR(GetRealPropOrZero(lamp, &sp::LightBrightness), 250, 1e-9);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(lamp, &sp::LightShadowResolution)),
                 "High");
    EXPECT_NEAR(GetRealPropOrZero(lamp, &sp::LightHeight), 1.5, 1e-9);
}

// A double click on a lamp shows the dialog filled from it.
TEST_F(LightDialog, ADoubleClickOnALampShowsTheDialog)
{
    Snapper* saucer = Selected("Saucer", 0);
    ObjSlot<void (*)(Snapper*, PointValue)>(saucer, kStdClick2)(saucer, PointValue {0, 0});
    ASSERT_NE(Dlg("Window"), nullptr);
    EXPECT_TRUE(IsWindowVisible(reinterpret_cast<HWND>(Dlg("Window"))));
    EXPECT_TRUE(Enabled("OKButton"));
    EXPECT_FALSE(Enabled("LightHeightDF"));
    EXPECT_EQ(Chosen("BrightnessDropDown"), "60");
    // A brightness no item names leaves the list without a choice, and says nothing.
    PutRealProp(saucer, &sp::LightBrightness, 65);
    Reports().clear();
    FillLightDialog(saucer);
    EXPECT_EQ(Chosen("BrightnessDropDown"), "");
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

// Article lines: lamps of a class merge into one line; the Swing's note gives its size.
TEST_F(LightDialog, LampsGiveArticleLinesMergedByClass)
{
    if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
    ItemList* list = NewItemList(8);
    for (const char* name : {"Lamp", "Lamp", "FloorLamp2", "SwingFloor", "Crystal1", "Crystal1",
                             "SwingPendel", "WallLamp1", "WallLamp1", "Lampett"}) {
        Snapper* lamp = Put(name, 0, 0);
        ObjSlot<void (*)(Snapper*, ItemList*)>(lamp, kStdGetParts)(lamp, list);
    }
    Snapper* plain = Put("LightSource", 0, 0);
    EXPECT_EQ(
        ObjSlot<void (*)(Snapper*, ItemList*)>(plain, kStdGetParts),
        ObjSlot<void (*)(Snapper*, ItemList*)>(Place(Class("Sun"), 1, 1, 0, 2), kStdGetParts));
    std::map<std::string, double> quantities;
    for (int bucket = 0; bucket <= list->items->mask; ++bucket)
        for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[bucket]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            quantities[GetItemComponent(item)] += GetItemQuantity(item);
        }
    DeleteItemList(list);
    EXPECT_EQ(quantities, (std::map<std::string, double> {{"Crystal1", 2},
                                                          {"FloorLamp2", 1},
                                                          {"Lamp", 2},
                                                          {"Lampett", 1},
                                                          {"SwingFloor", 1},
                                                          {"SwingPendel", 1},
                                                          {"WallLamp", 2}}));
}

// The Swing's article line gives its size; the tube's none.
TEST_F(LightDialog, TheSwingsArticleLineGivesItsSize)
{
    if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
    for (const char* name : {"Swing", "CeilingTube"}) {
        ItemList* list = NewItemList(4);
        Snapper* lamp = Put(name, 0, 0);
        ObjSlot<void (*)(Snapper*, ItemList*)>(lamp, kStdGetParts)(lamp, list);
        std::vector<std::string> notes;
        for (int bucket = 0; bucket <= list->items->mask; ++bucket)
            for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[bucket]); e; e = e->next)
                notes.push_back(reinterpret_cast<const char*>(
                    GetPropOrNil(reinterpret_cast<Item*>(e->value), &cCurPkgSym::itemNote)));
        DeleteItemList(list);
        char w[30], d[30];
        FormatDist(w, 30, 1.747);
        FormatDistUnit(d, 30, 0.34, 1);
        EXPECT_EQ(notes,
                  (std::vector<std::string> {std::string(name) == "Swing" ? std::string(w) + "x" + d
                                                                          : std::string()}))
            << name;
    }
}

}  // namespace
