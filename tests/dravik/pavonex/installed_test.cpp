// The free-standing series with its shipped files in an installation folder: the toolbox pictures
// of its small things, and the Extra dialog of the lamp, barrel and tree built from its layout
// script over a drawing window: what it shows of the selected thing, the limits it keeps, what
// OK, Use and Cancel do, how it follows the selection, and its rebuild after a reload of the
// user interface.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/pavonex_classes.h"
#include "tests/support/product_classes.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char kSeriesPkg[] = "DravikPavonex";

class PavonexInstalled : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        ASSERT_TRUE(files_test::UseHomeIn(dir_.path(), "C:\\zrtest\\pvnextra.exe"));
        const std::filesystem::path popup = dir_.path() / "home/dravik/res/pavonex/popup";
        std::filesystem::create_directories(popup);
        std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) /
                                       "dravik/res/pavonex/popup/extra.res",
                                   popup / "extra.res");
        std::filesystem::create_directories(dir_.path() / "home/dravik/res/main/icons");
        ASSERT_TRUE(filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME) / "dravik/res/main/icons",
                                   dir_.path() / "home/dravik/res/main/icons"));
        SetUpProductClasses("DravikTestSeries");
        LinkPavonexClasses();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("DravikMain", "ZR");
        PutRSPkg(kSeriesPkg, "DravikMain");
        ZrInitControls();
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
    }
    void TearDown() override
    {
        if (ZrWidget window = ZrGetWidgetExact(kSeriesPkg, "Extra", "Window"))
            DestroyWindow(reinterpret_cast<HWND>(window));
        FreeReloadPopups();
        ClearPopupRegistry();
        FreeForth();
        DestroyWindow(main_);
        CurDrawingTest::TearDown();
        FreeRsTables();
        DeleteItemClasses();
        FreePrefs();
        files_test::LeaveHome();
    }
    SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass(kSeriesPkg, name));
    }
    HWND main_ = nullptr;
    TempDir dir_ {"pavonexhome"};
};

// The Extra dialog as its shipped script lays it out, over a window of the drawing: it shows the
// selected lamp's 20 and 50, keeps each class's limits when a field is accepted, OK sets the
// size and closes, Use sets it and stays; anything else selected greys all but Cancel; built
// once, and built again by a reload of the user interface.
TEST_F(PavonexInstalled, SetsTheSizeOfTheSelectedThing)
{
    auto shown = [&](const char* name, double x) {
        Snapper* obj = Place(Class(name), x, 0);
        ReshapeObj(obj);
        return obj;
    };
    Snapper* lamp = shown("ExtraLamp", 0);
    Snapper* tree = shown("ExtraXTree", 1);
    Snapper* barrel = shown("ExtraBarrel", 2);
    Snapper* wing = shown("Wing", 4);
    auto W = [](const char* name) { return ZrGetWidgetExact(kSeriesPkg, "Extra", name); };
    auto hwnd = [&](const char* name) { return reinterpret_cast<HWND>(W(name)); };
    auto select = [&](Snapper* obj) {
        SetSelectObj(obj, nullptr);
        RunSelectedHooks(obj, nullptr);
    };
    auto type = [&](const char* field, const char* text) {
        ZrSetTextFieldInput(W(field), text);
        NFAcceptCB(W(field), text);
        return ZrNumericFieldInput(W(field));
    };
    // A press as the platform runs it: an enabled button's callback, the popup hidden when it
    // answers nonzero.
    auto press = [&](const char* button) {
        ASSERT_TRUE(IsWindowEnabled(hwnd(button))) << button;
        if (ZrGetButtonCallback(W(button))(W(button))) ZrPopupHide(W("Window"));
    };
    auto visible = [&] { return ZrIsPopupVisible(W("Window")) != 0; };

    // Each of the three offers the dialog in its context menu; the lamp's entry opens it.
    select(lamp);
    for (Snapper* obj : {tree, barrel, lamp}) {
        pseq* items = NewPSeq(4);
        ObjSlot<void (*)(Snapper*, pseq*, PointValue)>(obj, kStdGetContextMenu)(obj, items,
                                                                                MakePoint(0, 0));
        ASSERT_EQ(items->last - items->first + 1, 2);
        auto* entry = static_cast<ZrMenuItem*>(items->cells[items->last]);
        EXPECT_EQ(entry->name, "ExtraSetupMenuItem");
        if (obj == lamp) entry->callback();
        for (int i = items->first; i <= items->last; ++i)
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(items->cells[i]));
        DeleteSeq(items);
    }
    ASSERT_NE(W("Window"), nullptr);
    ZrWidget built = W("Window");
    EXPECT_EQ(ZrNumericFieldInput(W("RadiusNF")), 20);
    EXPECT_EQ(ZrNumericFieldInput(W("HeightNF")), 50);
    EXPECT_EQ(ZrGetWidgetX(W("RadiusNF")), ZrGetWidgetX(W("HeightNF")));
    EXPECT_EQ(ZrGetWidgetRight(W("OkButton")) + 6, ZrGetWidgetX(W("CancelButton")));
    EXPECT_EQ(ZrGetWidgetRight(W("CancelButton")) + 6, ZrGetWidgetX(W("UseButton")));
    EXPECT_EQ(type("RadiusNF", "30"), 25);
    EXPECT_EQ(type("RadiusNF", "x"), 15);
    EXPECT_EQ(type("RadiusNF", "25"), 25);
    press("OkButton");
    EXPECT_NEAR(GetRealPropOrZero(lamp, &zcs::height), 0.5, 1e-12);
    EXPECT_NEAR(GetRealPropOrZero(lamp, &zcp::radius), 0.25, 1e-12);
    EXPECT_FALSE(visible()) << "OK leaves the dialog open";

    PvnOpenExtraDialog();
    EXPECT_EQ(W("Window"), built) << "a second open builds the dialog again";
    select(tree);
    EXPECT_EQ(ZrNumericFieldInput(W("RadiusNF")), 0);
    EXPECT_EQ(ZrNumericFieldInput(W("HeightNF")), 42);
    EXPECT_FALSE(IsWindowEnabled(hwnd("RadiusNF")));
    EXPECT_TRUE(IsWindowEnabled(hwnd("HeightNF")));
    EXPECT_EQ(type("HeightNF", "300"), 100);
    press("UseButton");
    EXPECT_NEAR(GetRealPropOrZero(tree, &zcs::height), 1.0, 1e-12);
    EXPECT_TRUE(visible()) << "Use closes the dialog";

    select(barrel);
    EXPECT_EQ(ZrNumericFieldInput(W("RadiusNF")), 19);
    ZrSetTextFieldInput(W("HeightNF"), "10");
    press("UseButton");
    EXPECT_NEAR(GetRealPropOrZero(barrel, &zcs::height), 0.32, 1e-12);
    EXPECT_NEAR(GetRealPropOrZero(barrel, &zcp::radius), 0.19, 1e-12);

    for (Snapper* other : {wing, static_cast<Snapper*>(nullptr)}) {
        if (other)
            select(other);
        else
            RunDeselectedHooks(barrel, nullptr);
        for (const char* name : {"RadiusNF", "HeightNF", "OkButton", "UseButton"})
            EXPECT_FALSE(IsWindowEnabled(hwnd(name))) << name;
        EXPECT_TRUE(IsWindowEnabled(hwnd("CancelButton")));
        EXPECT_EQ(ZrNumericFieldInput(W("RadiusNF")), 0);
        EXPECT_EQ(ZrNumericFieldInput(W("HeightNF")), 0);
    }
    press("CancelButton");
    EXPECT_FALSE(visible());
    EXPECT_NEAR(GetRealPropOrZero(barrel, &zcs::height), 0.32, 1e-12);

    // A reload of the user interface builds it anew at its place and shows it.
    select(lamp);
    PvnOpenExtraDialog();
    DestroyWindow(hwnd("Window"));
    const ReloadPopupEntry* reload = GetReloadPopup(kSeriesPkg, "Extra", "Window");
    ASSERT_NE(reload, nullptr);
    reload->reopen(30, 40, 0, 0);
    ASSERT_NE(W("Window"), built);
    EXPECT_TRUE(visible());
    EXPECT_EQ(ZrNumericFieldInput(W("RadiusNF")), 25);

    ClearSelectObj(GetCurWindow());
}

// Each thing's toolbox entry is its picture from the installation, in its box.
TEST_F(PavonexInstalled, ToolboxPicturesComeFromTheIconFolder)
{
    struct Case {
        const char* name;
        const char* file;
        double width, height;
    } const cases[] = {{"ExtraLamp", "lamp100.bmp", 1, 1},
                       {"ExtraBarrel", "barrelIcon100.bmp", 1, 1},
                       {"ExtraXTree", "tree100.bmp", 0.7, 1},
                       {"CDHolder", "cdholder.bmp", 1, 0.83},
                       {"CD", "cd.bmp", 1, 0.73},
                       {"PaperHolder", "paperholder.bmp", 1, 1.09},
                       {"Newspaper", "paper.bmp", 1, 0.73},
                       {"Towel", "towel.bmp", 1, 0.61},
                       {"Shoes", "shoes.bmp", 0.96, 1},
                       {"HangMap", "map96.bmp", 1, 0.8},
                       {"WineBottle", "Winebottle256.bmp", 1, 1},
                       {"WineRack", "winerack.bmp", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* prototype = NewSnapper(Class(c.name), 4);
        ASSERT_NE(prototype, nullptr);
        Graph* picture = ObjSlot<Graph* (*)(Snapper*)>(prototype, kStdToolboxShape)(prototype);
        ASSERT_NE(picture, nullptr);
        const Graph* node = static_cast<const GCollection*>(picture)->first;
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->kind, kGPixmap);
        const auto* pixmap = static_cast<const GPixmap*>(node);
        const std::filesystem::path file(pixmap->name);
        // The expanded name comes in lower case; Windows finds the file either way.
        std::string expected = c.file;
        for (char& ch : expected) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(file.filename().string(), expected);
        EXPECT_TRUE(std::filesystem::exists(file)) << pixmap->name;
        EXPECT_DOUBLE_EQ(pixmap->width, c.width);
        EXPECT_DOUBLE_EQ(pixmap->height, c.height);
        DeleteGraph(picture);
        DeleteSnapper(prototype);
    }
}

// In German the dialog's title, rows and buttons speak German.
TEST_F(PavonexInstalled, TheExtraDialogInGerman)
{
    SetRsLanguage("german");
    PvnOpenExtraDialog();
    auto text = [](const char* name) {
        char buffer[100] = "";
        GetWindowTextA(reinterpret_cast<HWND>(ZrGetWidgetExact(kSeriesPkg, "Extra", name)), buffer,
                       sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_EQ(text("Window"), "Lampe, Fass und B\344umchen");
    EXPECT_EQ(text("RadiusMSG"), "Radius (cm)");
    EXPECT_EQ(text("HeightMSG"), "H\366he (cm)");
    EXPECT_EQ(text("CancelButton"), "Abbrechen");
    EXPECT_EQ(text("UseButton"), "Anwenden");
}

}  // namespace
