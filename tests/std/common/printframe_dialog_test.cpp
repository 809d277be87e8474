// The print-area frame dialog on a current drawing with a selected frame: filled from the frame,
// the scale applied by the list item's name or as a free number kept in 1 to 2000, the setting
// stored as the item's name, and both kept as the preferences of new frames.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/popup/printframe.h"
#include "std/common/stdcommon.h"
#include "tests/support/files_fixture.h"

namespace {

ZrWidget W(const char* name) { return ZrGetWidgetExact("StdCommon", "PrintOutFrame", name); }

class PrintFrameDialog : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        std::filesystem::copy(ZR_SHIPPED_HOME "/std", dir() / "home/std",
                              std::filesystem::copy_options::recursive);
        ZrSetProgramInstance(reinterpret_cast<ZrInstance>(GetModuleHandleA(nullptr)),
                             SW_SHOWNORMAL);
        ZrInitControls();
        top_ = CreateWindowExA(0, "STATIC", "drawing", WS_POPUP, 0, 0, 560, 320, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(top_));
        auto child = [&](int x, int w) {
            return reinterpret_cast<ZrWidget>(
                CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, 0, w, 300, top_, nullptr,
                                GetModuleHandleA(nullptr), nullptr));
        };
        ZrPutWidget("ZR", "Main", "DrawCanvas", child(130, 400));
        ZrPutWidget("ZR", "Main", "ToolboxControl", child(0, 120));
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitKernelSymbols();
        InitClassLayer();
        InitStdCommon();
        LoadPkg("StdCommon");
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "PrintOutFrame"));
        ASSERT_NE(klass, nullptr);
        frame_ = NewSnapper(klass, 0);
        PutRealProp(frame_, &zcp::FrameScale, 37);
        PutStrProp(frame_, &zcp::FrameScaleSetting, "...");
        InsertAndShow(GetCurView(), frame_, MakePoint(0, 0), 0);
        SetSelectObj(frame_, nullptr);
    }
    void TearDown() override
    {
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("StdCommon", "PrintOutFrame", "Window");
        DeleteCurDrawing();
        DestroyWindow(top_);
        FilesTest::TearDown();
    }
    double Scale() { return GetRealPropOrZero(frame_, &zcp::FrameScale); }
    std::string Setting()
    {
        auto* text = reinterpret_cast<const char*>(GetPropOrNil(frame_, &zcp::FrameScaleSetting));
        return text ? text : "";
    }
    HWND top_ = nullptr;
    Snapper* frame_ = nullptr;
};

TEST_F(PrintFrameDialog, ScaleByTheItemNameOrTheFreeNumber)
{
    ASSERT_EQ(GetSelectObj(), frame_);
    OpenPrintFrameDialog();
    ASSERT_NE(W("Window"), nullptr);
    EXPECT_STREQ(ZrGetSettingSelectLabel(W("ScaleSetting")), "...");
    EXPECT_EQ(ZrNumericFieldInput(W("ScaleNF")), 37);
    EXPECT_FALSE(ZrIsTextFieldReadOnly(W("ScaleNF")));

    ZrSelectSettingStr(W("ScaleSetting"), "50");
    ApplyPrintFrameDialog();
    EXPECT_EQ(Scale(), 50);
    EXPECT_EQ(Setting(), "50");
    EXPECT_EQ(ZrNumericFieldInput(W("ScaleNF")), 50);
    EXPECT_STREQ(GetPrefSTR("StdCommon", "FrameScale"), "50");
    EXPECT_STREQ(GetPrefSTR("StdCommon", "FrameScaleSetting"), "50");

    struct Case {
        const char* typed;
        double scale;
    };
    const Case cases[] = {{"37", 37}, {"5000", 2000}, {"0", 1}};
    ZrSelectSettingStr(W("ScaleSetting"), "...");
    for (const Case& c : cases) {
        ZrSetTextFieldInput(W("ScaleNF"), c.typed);
        ApplyPrintFrameDialog();
        EXPECT_EQ(Scale(), c.scale) << c.typed;
        EXPECT_EQ(Setting(), "...") << c.typed;
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

}  // namespace

namespace {

// The centre button: with a printer and the standard package as the main package the frame shows
// its page's printable area (3 mm in from the sides and the top, 30 mm up from the foot, at the
// scale); centring moves the frame so that the printable objects' box is centred on that area.
TEST_F(PrintFrameDialog, CentringPutsTheObjectsInTheMiddleOfThePrintableArea)
{
    PutMainPkgName("StdCommon");
    // A printer of no paper size keeps the frame's own paper: 0.2 by 0.3.
    DEVMODEA mode {};
    mode.dmSize = sizeof mode;
    std::strcpy(reinterpret_cast<char*>(mode.dmDeviceName), "Dravik Nowhere");
    ZRPRINTER* printer = ZrNewPrinter("winspool", "Dravik Nowhere", &mode);
    ASSERT_NE(printer, nullptr);
    PutPrinterSettings(frame_, printer);
    ZrDeletePrinter(printer);
    PutRealProp(frame_, &zcp::FrameScale, 10);
    RedrawPrintFrame(frame_);
    auto* label = static_cast<SnapperClass*>(GetClass("StdCommon", "QuenbyText"));
    ASSERT_NE(label, nullptr);
    Snapper* obj = NewSnapper(label, 0);
    InsertAndShow(GetCurView(), obj, MakePoint(0.5, 0.6), 0);
    const RectValue box = GetObjBoundBox(obj);
    CenterPrintFrameAroundObjects(frame_);
    // The area's centre in frame coordinates, at 1:10.
    const double cx = 10 * 0.2 / 2, cy = 10 * (0.003 + 0.3 - 0.03) / 2;
    EXPECT_NEAR(frame_->p.x + cx, box.x + box.width / 2, 1e-4);
    EXPECT_NEAR(frame_->p.y + cy, box.y + box.height / 2, 1e-4);
    PutMainPkgName(nullptr);
}

}  // namespace
