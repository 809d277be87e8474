// The Picture dialog applied to every picture of a drawing ("All"): a size, base height or frame
// width of 0 or below is refused with that field's notice, told once however many pictures there
// are, while the other fields still reach every picture; mirrors are left alone.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/popup/picture.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/box_answerer.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

// Finds a widget of the Picture dialog by its name. The result is null while the dialog does not
// exist, which TearDown and the test both check for.
ZrWidget Dlg(const char* name) { return ZrGetWidgetExact("StdCommon", "Picture", name); }

// Handles the messages waiting for this thread and returns once there are none. PeekMessageA does
// not wait, so an empty queue cannot hang the test.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Fixture with a current drawing, a home folder of its own and a main window, which the dialog
// test needs together.
class PictureDialog : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The package's installation: the shipped standard package's texts.
        ASSERT_TRUE(files_test::UseHomeIn(dir()));
        // The copy must be in place before LoadPkg below. If an ASSERT fails here the test body is
        // skipped but TearDown still runs, which is why main_ starts as null.
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        LoadPkg("StdCommon");
        // A plain window registered as the program's main window. It lacks WS_VISIBLE, so nothing
        // appears on the screen.
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        Reports().clear();
    }
    void TearDown() override
    {
        // The dialog goes before the main window, and each name is removed from the registry after
        // its window, so that no later test finds a handle to a destroyed one.
        if (ZrWidget window = Dlg("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("StdCommon", "Picture", "Window");
        DestroyWindow(main_);
        ZrRemoveWidget("ZR", "Main", "Window");
        CurDrawingTest::TearDown();
        files_test::LeaveHome();
    }
    // Gives each object the same four values, none of which is typed in a case below, so a field
    // that arrives always shows as a change.
    Snapper* Put(const char* className, double x)
    {
        Snapper* obj = Place(static_cast<SnapperClass*>(GetClass("StdCommon", className)), x, 0);
        PutRealProp(obj, &zcs::height, 0.5);
        PutRealProp(obj, &zcs::width, 0.8);
        PutRealProp(obj, &zp::z, 1.4);
        PutRealProp(obj, &StdCommonProp::FrameW, 0.02);
        return obj;
    }
    HWND main_ = nullptr;
};

TEST_F(PictureDialog, RefusedFieldsAreToldOnceAndTheOthersReachEveryPicture)
{
    // Both generations are among the pictures. Only the first is selected, so reaching the others
    // depends on the "All" choice.
    std::vector<Snapper*> pictures = {Put("NewPicture", 0), Put("NewPicture", 2),
                                      Put("Picture", 4)};
    Snapper* mirror = Put("NewMirror", 6);
    SetWindowSelectObj(GetCurWindow(), pictures[0], nullptr);
    ShowPictureDialog();
    Pump();
    ASSERT_NE(Dlg("Window"), nullptr);
    // No accepted value is negative, so -1 cannot be mistaken for a wanted one.
    const double kKept = -1;  // the property stays as it was
    auto told = [](const char* key) { return std::string(GetRs("StdCommon", key)); };
    const std::string height = told("PictureHeightError"), width = told("PictureWidthError"),
                      base = told("PictureBaseHeightError"), frame = told("FrameWidthError");
    struct Case {
        double height, width, base, frame;
        std::vector<std::string> notices;
        double wantHeight, wantWidth, wantBase, wantFrame;
    };
    // The cases build on each other. In the third the refused width stays at 0.7 from the second,
    // and the frame at 0.03 from the first, since the second refused its frame too.
    const Case cases[] = {
        {0, 0.6, -0.2, 0.03, {height, base}, kKept, 0.6, kKept, 0.03},
        {-0.5, 0.7, 1.2, 0, {height, frame}, kKept, 0.7, 1.2, kKept},
        {0.9, -0.1, 1.1, -0.04, {width, frame}, 0.9, kKept, 1.1, kKept},
        {0.6, 0.5, 0.9, 0.04, {}, 0.6, 0.5, 0.9, 0.04},
    };
    for (const Case& c : cases) {
        // Indexed by property, then by picture, and taken anew for each case because the one
        // before has changed the values.
        std::vector<double> before[4];
        for (Snapper* p : pictures)
            for (auto [i, symbol] : {std::pair<int, EnumSym> {0, &zcs::height},
                                     {1, &zcs::width},
                                     {2, &zp::z},
                                     {3, &StdCommonProp::FrameW}})
                before[i].push_back(GetRealPropOrZero(p, symbol));
        ZrSetDistFieldInput(Dlg("HeightDF"), c.height);
        ZrSetDistFieldInput(Dlg("WidthDF"), c.width);
        ZrSetDistFieldInput(Dlg("BaseHeightDF"), c.base);
        ZrSelectCheckBoxWidget(Dlg("FrameCheckBox"), "0");
        ZrSetDistFieldInput(Dlg("FrameWidthDF"), c.frame);
        ZrSelectDropDownListBoxStr2(Dlg("AreaListDropDown"), "All");
        // Must exist before the button is pressed, as the notices come up during that call. A new
        // one per case starts without texts.
        BoxAnswerer answerer;
        ZrButtonCommand(Dlg("ApplyButton"));
        // Compares number and order as well: with three pictures a refused field must still give
        // one notice, and the notices follow the order height, width, base height, frame.
        EXPECT_EQ(answerer.Texts(), c.notices) << c.height << " " << c.width << " " << c.base;
        for (size_t k = 0; k < pictures.size(); k++) {
            // In the same order as the symbols below and the rows of before, so that one index i
            // serves all three.
            const double want[] = {c.wantHeight, c.wantWidth, c.wantBase, c.wantFrame};
            int i = 0;
            for (EnumSym symbol : {&zcs::height, &zcs::width, &zp::z, &StdCommonProp::FrameW}) {
                const double expected = want[i] == kKept ? before[i][k] : want[i];
                EXPECT_NEAR(GetRealPropOrZero(pictures[k], symbol), expected, 1e-9)
                    << "picture " << k << " property " << i << " case " << c.height;
                i++;
            }
        }
        // The mirror still has the values from Put after each case, although "All" was chosen.
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(mirror, &zcs::width), 0.8);
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(mirror, &zp::z), 1.4);
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace
