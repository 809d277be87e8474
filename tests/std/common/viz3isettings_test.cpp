// The Viz3I settings dialog on the shipped stool read by the kernel's reader, with the recording
// kit in place of lads.dll: the parts listed, a part switched off and its preview redrawn with
// each redraw's objects freed, smoothing by the slider's angle and deleting normals, the orbit
// by the mouse, exports in both forms (kept for the independent reader), closing that leaves no
// model in the call, and a second model loaded into the open dialog.
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/t3d/dot3dsettings.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/t3d/reckit.h"

#ifndef ZR_STD_ARTIFACTS
#define ZR_STD_ARTIFACTS "."
#endif

namespace {

class Viz3ISettings : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InstallRecordingKit();
        const std::string path = std::string(ZR_SHIPPED_HOME) + "/std/res/common/t3d/stool.3d";
        Parse3D(path.c_str(), 1.0, nullptr, nullptr);
        model_ = GetViz3IRoot();
        SetViz3IRoot(nullptr);
        ASSERT_NE(model_, nullptr);
    }
    void TearDown() override
    {
        if (ZrWidget window = W("Window")) ZrPopupHide(window);
        CloseViz3ISettings();
        FreeViz3IEntity(model_);
        Shutdown3D();
        RemoveRecordingKit();
        CurDrawingTest::TearDown();
    }
    static ZrWidget W(const char* name)
    {
        return ZrGetWidgetExact("StdCommon", "Viz3ISettings", name);
    }
    static int Count(const std::string& start)
    {
        int n = 0;
        for (const std::string& line : Kit().log)
            if (line.rfind(start, 0) == 0) n++;
        return n;
    }
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < CountViz3IParts(); i++) names.push_back(GetViz3IPartName(i));
        return names;
    }
    Viz3IEntity* model_ = nullptr;
};

TEST_F(Viz3ISettings, ThePartsAreListedAndTheModelHandedInStaysAsItWas)
{
    OpenViz3ISettings(model_, "C:\\models\\stool.3d");
    ASSERT_NE(W("Window"), nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(W("Window")));
    EXPECT_EQ(Names(), (std::vector<std::string> {"seat", "legs", "rails", "footrest"}));
    for (int i = 0; i < CountViz3IParts(); i++) EXPECT_EQ(GetViz3IPart(i)->active, 1);
    // The preview drew the four parts through the window driver.
    EXPECT_GT(Count("LiDriverFindFromName(\"lidrvwin\")"), 0);
    // Switching a part off redraws without it: the seat (6 faces), the rails and the footrest
    // (12 each), no legs (24).
    Kit().log.clear();
    Viz3ISheetClick(1, 2);  // "legs", the Active column
    EXPECT_EQ(GetViz3IPart(1)->active, 0);
    EXPECT_EQ(GetViz3IPart(1)->part->visible, 0);
    EXPECT_EQ(Count("LiPrimitiveCreateMesh("), 3);
    EXPECT_EQ(Count("LiPrimitiveCreateMesh(24,"), 0);
    EXPECT_EQ(Count("LiDriverFindFromName(\"lidrvwin\")"), 1);
    Viz3ISheetClick(1, 2);
    EXPECT_EQ(GetViz3IPart(1)->active, 1);
    // The model handed in was copied: nothing the dialog does reaches it.
    const auto* stool = GetViz3IBlock(GetViz3IBlock(model_)->children[0]);
    EXPECT_EQ(stool->children[1]->visible, 1);
}

TEST_F(Viz3ISettings, TheSheetTakesTheMouseOnThePartsRows)
{
    OpenViz3ISettings(model_, "stool.3d");
    // The sheet's own selection, as a click on a cell runs it: the header is no part.
    ZrSelectSheet(W("Sheet"), 1, 0);
    EXPECT_EQ(GetViz3IPart(0)->active, 1);
    ZrSelectSheet(W("Sheet"), 1, 2);  // "legs", the Active column
    EXPECT_EQ(GetViz3IPart(1)->active, 0);
    ZrSelectSheet(W("Sheet"), 2, 4);  // "footrest", the Normals column: smoothing on
    EXPECT_EQ(GetViz3IPart(3)->smooth, 1);
}

TEST_F(Viz3ISettings, SmoothingAndDeletingNormalsActOnTheCurrentPart)
{
    OpenViz3ISettings(model_, "stool.3d");
    const auto* seat = GetViz3IPart(0)->part;
    // Nothing is current yet: the controls act on nothing.
    SetViz3ISmoothAngle(60);
    EXPECT_EQ(GetViz3IPart(0)->smooth, 0);
    Viz3ISheetClick(0, 1);
    DeleteCurrentPartNormals();
    EXPECT_TRUE(GetViz3IMesh(seat)->normals.empty());
    SetViz3ISmoothAngle(60);
    EXPECT_EQ(GetViz3IPart(0)->smooth, 1);
    EXPECT_EQ(GetViz3IPart(0)->angle, 60);
    EXPECT_FALSE(GetViz3IMesh(seat)->normals.empty());
    // An angle of 0 leaves the part without normals after the redraw.
    SetViz3ISmoothAngle(0);
    EXPECT_TRUE(GetViz3IMesh(seat)->normals.empty());
    SetViz3ISmooth(0);
    EXPECT_EQ(GetViz3IPart(0)->smooth, 0);
    // The header row: no part is current.
    Viz3ISheetClick(1, 0);
    SetViz3IActive(0);
    for (int i = 0; i < CountViz3IParts(); i++) EXPECT_EQ(GetViz3IPart(i)->active, 1);
}

TEST_F(Viz3ISettings, TheMouseOrbitsThePreview)
{
    OpenViz3ISettings(model_, "stool.3d");
    double azimuth0 = 0, elevation0 = 0, distance0 = 0;
    GetViz3IOrbit(&azimuth0, &elevation0, &distance0);
    OrbitViz3IView(100, 50, 1, 0);  // only remembers where the drag starts
    OrbitViz3IView(110, 50, 1, 0);
    OrbitViz3IView(110, 40, 1, 0);
    OrbitViz3IView(0, 0, 0, 0);
    OrbitViz3IView(0, 100, 0, 1);
    OrbitViz3IView(0, 120, 0, 1);
    double azimuth = 0, elevation = 0, distance = 0;
    GetViz3IOrbit(&azimuth, &elevation, &distance);
    EXPECT_DOUBLE_EQ(azimuth - azimuth0, 10);
    EXPECT_DOUBLE_EQ(elevation - elevation0, 10);
    EXPECT_DOUBLE_EQ(distance - distance0, 2);
}

TEST_F(Viz3ISettings, ExportsWriteBothFormsWithoutThePartsSwitchedOff)
{
    OpenViz3ISettings(model_, "stool.3d");
    Viz3ISheetClick(1, 3);  // "rails" off
    Viz3ISheetClick(0, 1);
    SetViz3ISmoothAngle(45);  // the seat gets normals
    const std::filesystem::path dir = std::filesystem::path(ZR_STD_ARTIFACTS) / "viz3i-settings";
    std::filesystem::create_directories(dir);
    for (const char* name : {"stool-edited.3d", "stool-edited.3DC"}) {
        const std::string path = (dir / name).string();
        EXPECT_EQ(ExportViz3IModel(path.c_str()), 1) << name;
        EXPECT_GT(std::filesystem::file_size(path), 100u) << name;
    }
    // The binary form is the compressed one: it does not start with the text form's bracket.
    std::string head(1, '\0');
    FILE* f = std::fopen((dir / "stool-edited.3DC").string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(head.data(), 1, 1, f), 1u);
    std::fclose(f);
    EXPECT_NE(head, "(");
    EXPECT_EQ(ExportViz3IModel(""), 0);
}

TEST_F(Viz3ISettings, ClosingLeavesNoModelAndAnOpenDialogLoadsTheNextOne)
{
    OpenViz3ISettings(model_, "stool.3d");
    ASSERT_EQ(CountViz3IParts(), 4);
    // A second model while the dialog is open: it shows that one.
    Viz3IEntity* other = DupViz3IEntity(model_);
    auto* block = GetViz3IBlock(GetViz3IBlock(other)->children[0]);
    FreeViz3IEntity(block->children.back());
    block->children.pop_back();
    OpenViz3ISettings(other, "other.3d");
    EXPECT_EQ(CountViz3IParts(), 3);
    EXPECT_EQ(GetViz3IPart(0)->part->name, "seat");
    // Closing frees the model and takes it out of the call: showing again shows no parts.
    ZrPopupHide(W("Window"));
    EXPECT_EQ(CountViz3IParts(), 0);
    EXPECT_EQ(GetViz3IWorkingCopy(), nullptr);
    PopupCallArgs* args = GetPopupCallArgs("StdCommon", "Viz3ISettings");
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(GetPopupArg(args, "viz3i"), nullptr);
    ZrPopupShow(W("Window"));
    EXPECT_EQ(CountViz3IParts(), 0);
    FreeViz3IEntity(other);
}

}  // namespace
