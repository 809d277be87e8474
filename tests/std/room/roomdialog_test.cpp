// The Room dialog built from its shipped layout script on rooms of a drawing: it shows the
// selected room, follows the selection (another room, a room's label, an object that is no room,
// nothing), and offers Group and Ungroup only while it holds no edit that is not applied yet.
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/test/actions.h"
#include "kernel/ui/test/random.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/components.h"
#include "std/common/room/grouping.h"
#include "std/common/room/rectroom.h"
#include "std/common/room/room.h"
#include "std/common/room/roompopup.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/stdui.h"
#include "std/draw/init.h"
#include "tests/support/app_paths.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/files_fixture.h"

namespace {

ZrWidget Dlg(const char* name) { return ZrGetWidgetExact("StdCommon", "Room", name); }

bool Enabled(const char* name) { return IsWindowEnabled(reinterpret_cast<HWND>(Dlg(name))) != 0; }

std::string Text(const char* name)
{
    const char* text = ZrTextFieldInput(Dlg(name));
    return text ? text : "";
}

const char* Continue(const char*) { return "Continue"; }

class RoomDialog : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        EndsDialog("StdCommon", "Room");
        InitClassLayer();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        RegisterStdCommonClasses();
        RegisterRoomModule();
        // Grouping draws the drawing package's connectors.
        InitStdCommonDraw();
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        SetRoomNoticeFunction(&Continue);
        for (const char* name : {"NrRoomLevels", "NoRoomHeaders", "RoomAutoNr3"})
            PutPrefINT("StdCommon", name, 0);
        PutPrefINT("StdCommon", "NrRoomLevels", 3);
        Graph* graph = NewGraph();
        AddGRect(graph, -0.1, -0.1, 0.2, 0.2, &gd::None);
        box_ = NewSnapperClass(kPkg, "RoomDialogBox", GetBasicClass(), graph, nullptr);
        // Where a grouping connector ends.
        PutClassSnaps(box_, nullptr, 0.5, AttachPointXY(nullptr, &zn::left, -0.1, 0, &zt::Draw));
        Reports().clear();
    }
    void TearDown() override
    {
        SetRoomNoticeFunction(nullptr);
        FreeRoomModule();
        ShippedDialogTest::TearDown();
    }

    // A rectangular room as its first drop leaves it: numbered, its own member, labelled.
    Snapper* Room(double x, const char* number)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "RectRoom"));
        Snapper* room = Place(klass, x, 0, 0, 0);
        PutRealProp(room, &zcs::width, 3);
        PutRealProp(room, &zcs::depth, 2);
        RefreshObj(room, [&] { ReshapeRectRoom(room); });
        PutStrProp(room, &zp::RoomLev1, "House");
        PutStrProp(room, &zp::RoomLev2, "Floor 1");
        PutStrProp(room, &zp::RoomLev3, number);
        AddRoomMember(room, room);
        MakeAreaRoomLabel(room);
        AddAreaRoomToCache(room);
        return room;
    }

    // Only Cancel is left to the user.
    static void ExpectCancelOnly()
    {
        for (const char* name :
             {"Level3Text", "Level4Text", "OKButton", "ApplyButton", "GroupButton", "PrefButton"})
            EXPECT_FALSE(Enabled(name)) << name;
        EXPECT_TRUE(Enabled("CancelButton"));
    }

    SnapperClass* box_ = nullptr;
};

TEST_F(RoomDialog, FollowsTheSelectionAndGroupsOnlyWithoutPendingEdits)
{
    Snapper* kitchen = Room(0, "12");
    Snapper* hall = Room(10, "13");
    Snapper* box = Place(box_, 1, 1);
    StdCommonRoomFindAndSetRoomComponents(kitchen);
    ASSERT_EQ(GetObjRoom(box), kitchen);
    ASSERT_EQ(SetSelectObj(kitchen, nullptr), 0);
    OpenRoomDialog();
    ASSERT_NE(Dlg("Window"), nullptr);
    ASSERT_TRUE(ZrIsPopupVisible(Dlg("Window")));
    EXPECT_EQ(Text("Level3Text"), "12");
    EXPECT_TRUE(Enabled("Level3Text"));
    EXPECT_FALSE(Enabled("OKButton")) << "nothing to apply yet";
    EXPECT_TRUE(Enabled("GroupButton"));
    EXPECT_FALSE(Enabled("UngroupButton")) << "the room is grouped with nothing";

    // An edit not applied yet: the room is not grouped over it.
    ZrSetNonXCheckBoxWidget2(Dlg("PrintRoomLineCheck"), "1", 1, 1);
    EXPECT_TRUE(Enabled("OKButton"));
    EXPECT_TRUE(Enabled("ApplyButton"));
    EXPECT_FALSE(Enabled("GroupButton"));
    EXPECT_FALSE(Enabled("UngroupButton"));
    PressButton(Dlg("ApplyButton"));
    EXPECT_EQ(GetPrefINT("StdCommon", "ShowRoomLinesInPrintout"), 1);
    EXPECT_FALSE(Enabled("ApplyButton"));
    EXPECT_TRUE(Enabled("GroupButton")) << "applied, the room may be grouped";
    PressButton(Dlg("GroupButton"));
    EXPECT_EQ(IsRoomGrouped(kitchen), 1);
    EXPECT_TRUE(Enabled("UngroupButton"));
    ZrSetTextFieldInput(Dlg("Level4Text"), "Kitchen");
    ZrSetNonXCheckBoxWidget2(Dlg("PrintRoomLineCheck"), "1", 0, 1);
    EXPECT_FALSE(Enabled("UngroupButton")) << "ungrouping over an edit not applied";

    // Another room: its values, the edit dropped, Ungroup as that room is.
    ASSERT_EQ(SetSelectObj(hall, nullptr), 0);
    EXPECT_EQ(Text("Level3Text"), "13");
    EXPECT_EQ(Text("Level4Text"), "");
    EXPECT_TRUE(Enabled("Level3Text"));
    EXPECT_FALSE(Enabled("OKButton"));
    EXPECT_TRUE(Enabled("GroupButton"));
    EXPECT_FALSE(Enabled("UngroupButton"));
    EXPECT_EQ(GetRoomLevel(kitchen, 4), std::string()) << "the edit reached the room unapplied";

    // An object that is no room, and nothing at all: only Cancel.
    ASSERT_EQ(SetSelectObj(box, nullptr), 0);
    ExpectCancelOnly();
    ClearSelectObj(GetCurWindow());
    ExpectCancelOnly();

    // A room's label stands for its room.
    Snapper* label = reinterpret_cast<Snapper*>(GetPropOrNil(kitchen, &StdCommonProp::TextField));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(SetSelectObj(label, nullptr), 0);
    EXPECT_EQ(Text("Level3Text"), "12");
    EXPECT_TRUE(Enabled("Level3Text"));
    EXPECT_TRUE(Enabled("UngroupButton")) << "the label's room is grouped";
    EXPECT_TRUE(ZrIsPopupVisible(Dlg("Window")));
}

// The random test's room step finds a room of the drawing, clicks it, tries the Room and room
// preference dialogs and double-clicks the room; the room survives it.
TEST_F(RoomDialog, TheRandomTestsRoomStepTriesTheRoomAndItsDialogs)
{
    Snapper* room = Room(0, "1");
    // The program's route to the standard package's dialogs.
    ExportRoutes routes {};
    routes.openDialog = OpenStdCommonDialogRoute;
    SetExportRoutes(routes);
    const RandomTestOps& ops = RandomTestProgramOps();
    ASSERT_NE(ops.roomTest, nullptr);
    std::srand(7);
    for (int i = 0; i < 5; i++) ops.roomTest();
    EXPECT_TRUE(IsFullyAlive(room));
    EXPECT_NE(Dlg("Window"), nullptr);
    EXPECT_NE(ZrGetWidget("StdCommon", "RoomPref", "Window"), nullptr);
    if (ZrWidget pref = ZrGetWidget("StdCommon", "RoomPref", "Window"))
        DestroyWindow(reinterpret_cast<HWND>(pref));
    ZrRemoveWidget("StdCommon", "RoomPref", "Window");
    SetExportRoutes({});
}

}  // namespace
