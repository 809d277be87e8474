// The wall package's dialogs on objects of a drawing, built from their shipped scripts: the wall
// properties and the coving and skirting dialogs follow the selection (the section of the
// selected object's kind opens, an object they do not edit and no selection leave only Cancel);
// the coving dialog refuses a height it cannot read with its notice and writes nothing; the floor
// dialog asks quietly whether a caller gave it values and fills from the floor without one.
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/dialog/coving.h"
#include "std/wall/dialog/walldialog.h"
#include "std/wall/floor/floordlg.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/app_paths.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/files_fixture.h"

namespace {

constexpr const char* kWallPkg = "StdCommonWall";

ZrWidget Dlg(const char* popup, const char* name)
{
    return ZrGetWidgetExact(kWallPkg, popup, name);
}

bool Enabled(const char* popup, const char* name)
{
    return IsWindowEnabled(reinterpret_cast<HWND>(Dlg(popup, name))) != 0;
}

std::string Text(const char* popup, const char* name)
{
    const char* text = ZrTextFieldInput(Dlg(popup, name));
    return text ? text : "";
}

// Notices, answered without a box as a batch run answers them, counted.
int gNotices = 0;
int32_t CountNotice()
{
    gNotices++;
    return 1;
}

class WallDialogsOnADrawing : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        for (const char* popup : {"Wall", "Lists", "Floor"}) EndsDialog(kWallPkg, popup);
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitUndo();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        PutRSPkg("StdCommon", "ZR");
        PutRSPkg(kWallPkg, "StdCommon");
        LoadPkgRes(kWallPkg, static_cast<int32_t>(0x80000000u));
        Graph* graph = NewGraph();
        AddGRect(graph, -0.2, -0.2, 0.4, 0.4, &gd::None);
        other_ = NewSnapperClass(kPkg, "FollowTestBox", GetBasicClass(), graph, nullptr);
        gNotices = 0;
        SetAutoTestRunning(0);
        ZrSetAutoLoadQuery(&CountNotice);
        Reports().clear();
    }
    void TearDown() override
    {
        ZrSetAutoLoadQuery(nullptr);
        ShippedDialogTest::TearDown();
    }
    Snapper* Shown(const char* className, double x, double y)
    {
        Snapper* o = Place(static_cast<SnapperClass*>(GetClass(kWallPkg, className)), x, y, 0, 7);
        ReshapeObj(o);
        return o;
    }
    SnapperClass* other_ = nullptr;
};

TEST_F(WallDialogsOnADrawing, WallDialogOpensTheSectionOfTheSelectedKind)
{
    Snapper* wall = Shown("Wall", 0, 0);
    Snapper* door = Shown("Door", 0, 4);
    Snapper* pillar = Shown("Pillar1", 4, 4);
    Snapper* floor = Shown("Floor", 8, 4);
    Snapper* box = Place(other_, 8, 0);
    // Picked at its left end: the length opens, the thickness does not.
    ASSERT_EQ(SetSelectObj(wall, FindSnap(wall, &zn::upLeft)), 0);
    OpenWallDialog();
    ASSERT_TRUE(ZrIsPopupVisible(Dlg("Wall", "Window")));
    const struct {
        Snapper* obj;
        Snap* snap;
        std::vector<const char*> open, closed;
    } cases[] = {
        {wall,
         FindSnap(wall, &zn::upLeft),
         {"WallWidthDF", "WallHeightDF", "In3DCheckBox", "ExecuteButton"},
         {"WallDepthDF", "DoorHeightDF", "PillarHeightDF", "WindowHeightDF"}},
        {door,
         nullptr,
         {"DoorHeightDF", "DoorAngleCheckBox", "In3DCheckBox"},
         {"WallWidthDF", "WallHeightDF", "PillarHeightDF"}},
        {wall,
         nullptr,
         {"WallHeightDF", "ApplyButton"},
         {"WallWidthDF", "WallDepthDF", "DoorHeightDF"}},
        {pillar, nullptr, {"PillarHeightDF", "ExecuteButton"}, {"WallHeightDF", "DoorHeightDF"}},
        {floor,
         nullptr,
         {"In3DCheckBox", "ExecuteButton", "CancelButton"},
         {"WallHeightDF", "DoorHeightDF", "PillarHeightDF", "WindowStartHeightDF"}},
        {box,
         nullptr,
         {"CancelButton"},
         {"ExecuteButton", "ApplyButton", "In3DCheckBox", "WallHeightDF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ObjClass(c.obj)->name) + (c.snap ? " at its left end" : ""));
        ASSERT_EQ(SetSelectObj(c.obj, c.snap), 0);
        for (const char* name : c.open) EXPECT_TRUE(Enabled("Wall", name)) << name;
        for (const char* name : c.closed) EXPECT_FALSE(Enabled("Wall", name)) << name;
    }
    // The values of the selected object: the pillar's height, 2.7 m from its class.
    ASSERT_EQ(SetSelectObj(pillar, nullptr), 0);
    EXPECT_DOUBLE_EQ(ZrDistFieldInput(Dlg("Wall", "PillarHeightDF")), 2.7);
    ClearSelectObj(GetCurWindow());
    EXPECT_TRUE(Enabled("Wall", "CancelButton"));
    for (const char* name : {"ExecuteButton", "ApplyButton", "PillarHeightDF", "In3DCheckBox"})
        EXPECT_FALSE(Enabled("Wall", name)) << name << " with nothing selected";
    EXPECT_TRUE(ZrIsPopupVisible(Dlg("Wall", "Window")));
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(WallDialogsOnADrawing, CovingDialogFollowsTheSelectionAndRefusesAnUnreadableHeight)
{
    Snapper* wall = Shown("Wall", 0, 0);
    Snapper* pillar = Shown("Pillar2", 4, 4);
    Snapper* box = Place(other_, 8, 0);
    PutRealProp(pillar, &zp::WallLeftHeight, 2.4);
    ASSERT_EQ(SetSelectObj(wall, nullptr), 0);
    OpenListsDialog();
    ASSERT_TRUE(ZrIsPopupVisible(Dlg("Lists", "Window")));
    EXPECT_TRUE(Enabled("Lists", "HeightDF"));
    EXPECT_TRUE(ZrGetNonXCheckBoxWidget(Dlg("Lists", "SkirtingCheckBox"), "OnOff"))
        << "a new wall's skirting";
    EXPECT_FALSE(ZrGetNonXCheckBoxWidget(Dlg("Lists", "CovingCheckBox"), "OnOff"));
    // The pillar's own height.
    ASSERT_EQ(SetSelectObj(pillar, nullptr), 0);
    EXPECT_TRUE(Enabled("Lists", "ExecuteButton"));
    EXPECT_DOUBLE_EQ(ZrDistFieldInput(Dlg("Lists", "HeightDF")), 2.4);
    // What carries no coving or skirting, and nothing at all: nothing to apply.
    ASSERT_EQ(SetSelectObj(box, nullptr), 0);
    for (const char* name : {"HeightDF", "ExecuteButton", "ApplyButton", "CovingCheckBox"})
        EXPECT_FALSE(Enabled("Lists", name)) << name;
    ClearSelectObj(GetCurWindow());
    EXPECT_TRUE(Enabled("Lists", "CancelButton"));
    EXPECT_FALSE(Enabled("Lists", "ExecuteButton"));

    // A height that does not read: its notice, nothing written, no undo step, the dialog open.
    ASSERT_EQ(SetSelectObj(wall, nullptr), 0);
    EXPECT_TRUE(Enabled("Lists", "ExecuteButton"));
    const double height = GetListsHeight(wall);
    const size_t steps = GetUndoList().size();
    ZrSetNonXCheckBoxWidget(Dlg("Lists", "CovingCheckBox"), "OnOff", 1);
    ZrSetTextFieldInput(Dlg("Lists", "HeightDF"), "high");
    PressButton(Dlg("Lists", "ExecuteButton"));
    CommitUndoStep();
    EXPECT_EQ(gNotices, 1) << "no notice for the unreadable height";
    EXPECT_EQ(GetPropOrNil(wall, &StdWallProp::CovingType), 0);
    EXPECT_DOUBLE_EQ(GetListsHeight(wall), height);
    EXPECT_EQ(GetUndoList().size(), steps);
    EXPECT_TRUE(ZrIsPopupVisible(Dlg("Lists", "Window"))) << "the refused height closed the dialog";
    // Readable, it is written with the flags.
    ZrSetDistFieldInput(Dlg("Lists", "HeightDF"), 2.5);
    PressButton(Dlg("Lists", "ApplyButton"));
    CommitUndoStep();
    EXPECT_EQ(gNotices, 1);
    EXPECT_EQ(GetPropOrNil(wall, &StdWallProp::CovingType), 1);
    EXPECT_DOUBLE_EQ(GetListsHeight(wall), 2.5);
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// Another dialog has a caller: asking the floor dialog's caller loudly would report that it has
// none. The floor dialog asks quietly and fills from the floor itself; a caller's values come
// first.
TEST_F(WallDialogsOnADrawing, FloorDialogAsksQuietlyForItsCaller)
{
    Snapper* floor = Shown("Floor", 0, 0);
    PutRealProp(floor, &zcs::width, 2.4);
    ReshapeObj(floor);
    PutStrProp(floor, &zp::TxtSpcName, "c:\\t\\oak.bmp");
    PutRealProp(floor, &StdWallProp::Scale, 1.5);
    PutPopupCaller(kWallPkg, "Wall", nullptr, NewPopupCallArgs(nullptr));
    ASSERT_EQ(SetSelectObj(floor, nullptr), 0);
    OpenFloorDialog();
    ASSERT_TRUE(ZrIsPopupVisible(Dlg("Floor", "Window")));
    EXPECT_EQ(Text("Floor", "WidthTF"), "2400");
    EXPECT_EQ(Text("Floor", "PathTF"), "c:\\t\\oak.bmp");
    EXPECT_EQ(Text("Floor", "ScaleTF"), "1.50");
    EXPECT_TRUE(Reports().empty()) << Reports().front();

    ZrPopupHide(Dlg("Floor", "Window"));
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "txtspc", "d:\\slate.bmp");
    PutPopupArgReal(args, "scale", 3);
    PutPopupCaller(kWallPkg, "Floor", nullptr, args);
    OpenFloorDialog();
    EXPECT_EQ(Text("Floor", "PathTF"), "d:\\slate.bmp");
    EXPECT_EQ(Text("Floor", "ScaleTF"), "3.00");
    EXPECT_EQ(Text("Floor", "WidthTF"), "2400");
    for (const char* popup : {"Wall", "Floor"}) ReturnPopup(kWallPkg, popup, 1);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

}  // namespace
