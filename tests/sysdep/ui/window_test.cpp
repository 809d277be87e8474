// The main frame window's status bar, the fitting of a path into its caption and the help request.
#include "kernel/arch/win32/sysdep/os/win32.h"

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/reloading.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

class MainWindowTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitWidgets();
        main_ = ToHwnd(ZrCreateWindow(nullptr, 300, 200, "Dravik Design", nullptr));
    }
    void TearDown() override
    {
        DestroyWindow(main_);
        // The main window's end posts the quit message; it belongs to no loop here.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) { }
        SysdepTest::TearDown();
    }
    HWND main_ = nullptr;
};

std::string Fit(const char* prefix, const char* path)
{
    char buffer[260];
    strcpy(buffer, path);
    return ZrFitPathInTitle(prefix, buffer, sizeof buffer);
}

}  // namespace

TEST_F(MainWindowTest, StatusBarHasThreePartsAndKeepsItsTexts)
{
    ASSERT_EQ(ZrGetMainWindow(), ToWidget(main_));
    HWND status = FindWindowExA(main_, nullptr, STATUSCLASSNAMEA, nullptr);
    ASSERT_NE(status, nullptr);
    int edges[3] = {};
    ASSERT_EQ(SendMessageA(status, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
    EXPECT_EQ(edges[0], 190);
    EXPECT_EQ(edges[1], 300);
    EXPECT_EQ(edges[2], 510);

    ZrSetStatusText(1, "42");
    ZrSetStatusText(3, "ignored");
    ZrStatusBarEnterMenuMode();
    ZrShowMenuHelp("help");
    ZrStatusBarExitMenuMode();
    char text[64] = "";
    SendMessageA(status, SB_GETTEXTA, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "42");
    EXPECT_EQ(SendMessageA(status, SB_GETPARTS, 0, 0), 3);
}

// A message longer than the first part (where an export wrote its file) widens the part into the
// bar's free width, the other two parts moving along at their widths; on a window too narrow for
// it the path loses folders in the middle, the drive and the file's name whole; a short text
// gives the parts their places back.
TEST_F(MainWindowTest, ALongMessageTakesTheFreeWidthAndKeepsItsFileName)
{
    HWND status = FindWindowExA(main_, nullptr, STATUSCLASSNAMEA, nullptr);
    ASSERT_NE(status, nullptr);
    auto edges = [&] {
        std::vector<int> e(3);
        SendMessageA(status, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(e.data()));
        return e;
    };
    auto shown = [&] {
        char text[512] = "";
        SendMessageA(status, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
        return std::string(text);
    };
    const std::string message = "DWG/DXF file written: C:\\Users\\Planer\\Dokumente\\Kunden\\2027"
                                "\\K\xfc"
                                "che M\xfcller\\plan.dxf";
    SetWindowPos(main_, nullptr, 0, 0, 1200, 300, SWP_NOZORDER | SWP_NOMOVE);
    ZrSetStatusText(0, message.c_str());
    std::vector<int> wide = edges();
    EXPECT_GT(wide[0], 190 + 100);
    EXPECT_EQ(wide[1] - wide[0], 110);
    EXPECT_EQ(wide[2] - wide[1], 210);
    EXPECT_EQ(shown(), message);

    SetWindowPos(main_, nullptr, 0, 0, 560, 300, SWP_NOZORDER | SWP_NOMOVE);
    const std::string cut = shown();
    EXPECT_LT(cut.size(), message.size());
    EXPECT_EQ(cut.rfind("DWG/DXF file written: C:\\...\\", 0), 0u) << cut;
    EXPECT_EQ(cut.substr(cut.size() - 9), "\\plan.dxf") << cut;
    EXPECT_LE(edges()[2], 560);

    SetWindowPos(main_, nullptr, 0, 0, 1200, 300, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(shown(), message);
    ZrSetStatusText(0, "Price: 0");
    EXPECT_EQ(edges(), (std::vector<int> {190, 300, 510}));
    EXPECT_EQ(shown(), "Price: 0");
}

TEST_F(MainWindowTest, PathsAreFittedIntoTheCaption)
{
    std::string path = "C:\\projects\\customers\\2026\\kitchens\\north wing\\plan.zr";
    // Fits: unchanged.
    EXPECT_EQ(Fit("Dravik - ", "C:\\a\\b.zr"), "C:\\a\\b.zr");
    // On a narrow window only the marker and the file name remain.
    SetWindowPos(main_, nullptr, 0, 0, 200, 200, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(Fit("Dravik - ", path.c_str()), "...\\plan.zr");
    // In between, the drive root stays in front of the marker and the end of the folder.
    SetWindowPos(main_, nullptr, 0, 0, 420, 200, SWP_NOZORDER | SWP_NOMOVE);
    std::string fitted = Fit("Dravik - ", path.c_str());
    EXPECT_EQ(fitted.rfind("C:\\...\\", 0), 0u) << fitted;
    EXPECT_EQ(fitted.substr(fitted.size() - 8), "\\plan.zr") << fitted;
    EXPECT_NE(fitted.find("wing\\plan.zr"), std::string::npos) << fitted;
    EXPECT_LT(fitted.size(), path.size());
}

TEST_F(MainWindowTest, DrawingAreaStaysAboveTheStatusBar)
{
    RectValue client;
    ZrGetClientRect(ToWidget(main_), &client);
    EXPECT_EQ(client.x, 0.0);
    HWND status = FindWindowExA(main_, nullptr, STATUSCLASSNAMEA, nullptr);
    RECT bar;
    GetWindowRect(status, &bar);
    RectValue area = client;
    ZrExcludeStatusBarRect(ToWidget(main_), &area);
    EXPECT_EQ(area.height, client.height - static_cast<float>(bar.bottom - bar.top));
    // Another window keeps its rectangle.
    RectValue other = client;
    ZrExcludeStatusBarRect(ToWidget(top_), &other);
    EXPECT_EQ(other.height, client.height);
}

// A child that follows the main window's height ends on the status bar; one that follows
// another window reaches that window's bottom.
TEST_F(MainWindowTest, ChildrenFollowingTheMainWindowStopAboveTheStatusBar)
{
    ZrInitCanvas();
    HWND status = FindWindowExA(main_, nullptr, STATUSCLASSNAMEA, nullptr);
    ASSERT_NE(status, nullptr);
    RECT bar;
    GetWindowRect(status, &bar);
    for (HWND parent : {main_, top_}) {
        HWND child = Child(parent, 0, 10, 50, 20);
        ZrStretchHeightWithParent(ToWidget(parent), ToWidget(child));
        ZrStretchChildren(ToWidget(parent));
        RECT client, placed;
        GetClientRect(parent, &client);
        GetWindowRect(child, &placed);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&placed), 2);
        LONG bottom = client.bottom - (parent == main_ ? bar.bottom - bar.top : 0);
        EXPECT_EQ(placed.bottom, bottom) << (parent == main_ ? "main window" : "other window");
        ZrStopFollowing(ToWidget(child));
        DestroyWindow(child);
    }
}

// While the user moves or sizes the main window, it and every widget inside it count as in a
// size-move.
TEST_F(MainWindowTest, MovingOrSizingMarksTheWindowUntilItEnds)
{
    // The widget kinds, as the main loop's start makes them.
    ZrInitWidgetTree();
    ZrPutWidgetKind(ToWidget(main_), ZR_WK_WINDOW);
    ZrWidget canvas = ZrCreateCanvas(ToWidget(main_), 0, 0, 50, 50, "", 0, 0, nullptr, nullptr,
                                     nullptr, nullptr, 0, 0);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(ZrIsInSizeMove(canvas), 0);
    SendMessageA(main_, WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_EQ(ZrIsInSizeMove(ToWidget(main_)), 1);
    EXPECT_EQ(ZrIsInSizeMove(canvas), 1);
    SendMessageA(main_, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(ZrIsInSizeMove(canvas), 0);
    ZrExitWidgetTree();
}

// The help request (F1) runs the action the main window was given, once each time; without one
// it does nothing.
TEST_F(MainWindowTest, HelpRequestRunsTheGivenAction)
{
    static int requests;
    requests = 0;
    HELPINFO info {};
    info.cbSize = sizeof info;
    SendMessageA(main_, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(requests, 0);
    ZrSetHelpRequest([] { ++requests; });
    SendMessageA(main_, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageA(main_, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(requests, 2);
    ZrSetHelpRequest(nullptr);
    SendMessageA(main_, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(requests, 2);
}

// The named colours and the palette are given back when the main window ends, and kept when it
// ends for a rebuild of the user interface.
TEST_F(MainWindowTest, TheNamedColoursGoWithTheMainWindowButNotWithARebuild)
{
    HDC screen = GetDC(nullptr);
    ZrInitWindowsColor(screen);
    ReleaseDC(nullptr, screen);
    ZrPutWindowsColor("TestColour", 0x123456);
    uint32_t colour = 0;
    ASSERT_EQ(ZrGetWindowsColor("TestColour", &colour), 1);
    ZrSetUIReloadingSource([]() -> int32_t { return 1; });
    DestroyWindow(main_);
    ZrSetUIReloadingSource(nullptr);
    EXPECT_EQ(ZrGetWindowsColor("TestColour", &colour), 1);
    EXPECT_EQ(colour, 0x123456u);
    ZrInitWidgets();
    main_ = ToHwnd(ZrCreateWindow(nullptr, 300, 200, "Dravik Design", nullptr));
    DestroyWindow(main_);
    main_ = nullptr;
    EXPECT_EQ(ZrGetWindowsColor("TestColour", &colour), 0);
}
