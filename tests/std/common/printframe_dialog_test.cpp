// The print-area frame dialog on a current drawing with a selected frame: filled from the frame,
// the scale applied by the list item's name or as a free number kept in 1 to 2000, the setting
// stored as the item's name, and both kept as the preferences of new frames; Apply on the frame,
// its group, its room or every frame, with the notices for a selection that is no frame or in no
// room; the frame's text of printer and scale.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/popup/printframe.h"
#include "std/common/stdcommon.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

ZrWidget W(const char* name) { return ZrGetWidgetExact("StdCommon", "PrintOutFrame", name); }

class PrintFrameDialog : public files_test::FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), dir() / "home/std"));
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
        RegisterCustomSymbols();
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
        ZrRemoveWidget("ZR", "Main", "Window");
        FilesTest::TearDown();
    }
    double Scale() { return GetRealPropOrZero(frame_, &zcp::FrameScale); }
    // The frame's printer "Dravik Nowhere", which answers no paper size.
    bool GiveFrameAPrinterOfNoPaper()
    {
        DEVMODEA mode {};
        mode.dmSize = sizeof mode;
        std::strcpy(reinterpret_cast<char*>(mode.dmDeviceName), "Dravik Nowhere");
        ZRPRINTER* printer = ZrNewPrinter("winspool", "Dravik Nowhere", &mode);
        if (!printer) return false;
        PutPrinterSettings(frame_, printer);
        ZrDeletePrinter(printer);
        return true;
    }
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

// Apply reaches the frames of the area chosen: the frame, its group, the frames of its room or
// every frame, each given the scale; the others keep theirs, and a room's other members only
// hear of it. A selection that is no frame is told ("SelectObjError") and changes nothing; a
// frame in no room is told ("SelectRoomError") and the list goes back to the frame itself.
TEST_F(PrintFrameDialog, ApplyReachesTheFramesOfItsArea)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "PrintOutFrame"));
    auto* labelClass = static_cast<SnapperClass*>(GetClass("StdCommon", "QuenbyText"));
    ASSERT_NE(labelClass, nullptr);
    auto place = [&](SnapperClass* k, double x) {
        Snapper* obj = NewSnapper(k, 0);
        InsertAndShow(GetCurView(), obj, MakePoint(x, 0), 0);
        return obj;
    };
    Snapper* mate = place(klass, 10);      // joined to the selected frame
    Snapper* roomMate = place(klass, 20);  // in its room
    Snapper* other = place(klass, 30);
    Snapper* label = place(labelClass, 40);
    ConnectBoth(frame_, mate, 0, &zg::dflt);
    Snapper* room = place(labelClass, 50);
    HashSet* members = NewHash(4);
    for (Snapper* m : {frame_, roomMate, label}) {
        PutHashSet(members, reinterpret_cast<intptr_t>(m));
        PutProp(m, &zp::Room, reinterpret_cast<intptr_t>(room));
    }
    PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(members));
    const std::vector<Snapper*> frames = {frame_, mate, roomMate, other};
    // The kernel's texts of the notices, and the notices shown (they answer by themselves while
    // the automatic test runs).
    std::filesystem::create_directories(dir() / "home/res/draw");
    std::filesystem::copy_file(ZR_SHIPPED_HOME "/res/draw/common.res",
                               dir() / "home/res/draw/common.res");
    ASSERT_TRUE(LoadResFileIn((dir() / "home").string().c_str(), "/res/draw/common.res", 0));
    SetAutoTestRunning(0);
    OpenPrintFrameDialog();
    struct Case {
        Snapper* selected;
        const char* area;
        std::vector<double> scales;
        const char* notice;
    };
    const Case cases[] = {
        {frame_, "SelectObj", {100, 37, 37, 37}, nullptr},
        {frame_, "Group", {100, 100, 37, 37}, nullptr},
        {frame_, "Room", {100, 37, 100, 37}, nullptr},
        {label, "All", {100, 100, 100, 100}, nullptr},
        {label, "SelectObj", {37, 37, 37, 37}, "Select an object first."},
        {label, "Group", {37, 37, 37, 37}, "Select an object first."},
        {mate, "Room", {37, 37, 37, 37}, "The selected object belongs to no room."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.area) + (c.notice ? " told" : ""));
        for (Snapper* f : frames) PutRealProp(f, &zcp::FrameScale, 37);
        SetSelectObj(c.selected, nullptr);
        ZrSelectDropDownListBoxStr2(W("ApplyToArea"), c.area);
        ZrSelectSettingStr(W("ScaleSetting"), "100");
        {
            NoticeAnswerer answerer("Continue");
            ApplyPrintFrameDialog();
            if (c.notice) {
                EXPECT_EQ(answerer.Text(), c.notice);
            } else {
                EXPECT_FALSE(answerer.Stop()) << answerer.Text();
            }
        }
        std::vector<double> scales;
        for (Snapper* f : frames) scales.push_back(GetRealPropOrZero(f, &zcp::FrameScale));
        EXPECT_EQ(scales, c.scales);
    }
    SetAutoTestRunning(1);
    // After the room that was not there, the list is back on the frame itself.
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("ApplyToArea")), "SelectObj");
}

// The frame shows its printer's name before its whole scale, the scale alone without a printer,
// in the language of the texts.
TEST_F(PrintFrameDialog, TheFrameShowsItsPrinterAndScale)
{
    auto shown = [&] {
        Graph* text = FindGraphById(GetObjGraph(frame_), &gd::Text);
        return text ? std::string(static_cast<GText*>(text)->text) : std::string();
    };
    RedrawPrintFrame(frame_);
    EXPECT_EQ(shown(), "Scale 1:37");
    ASSERT_TRUE(GiveFrameAPrinterOfNoPaper());
    PutRealProp(frame_, &zcp::FrameScale, 50.7);
    RedrawPrintFrame(frame_);
    EXPECT_EQ(shown(), "Dravik Nowhere  Scale 1:50");
    LoadRsLanguage("german");
    SetRsLanguage("german");
    RedrawPrintFrame(frame_);
    EXPECT_EQ(shown(), "Dravik Nowhere  Ma\xdfstab 1:50");
    SetRsLanguage("default");
    UnloadRsLanguage("german");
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
    ASSERT_TRUE(GiveFrameAPrinterOfNoPaper());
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
