// The start-up picture: shown centred on the work area with the main window as owner, once at a
// time, painted with its bitmap, closed, and shown again with another picture.
#include "kernel/arch/win32/sysdep/os/win32.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/startup.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "tests/support/temp_dir.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// A 24-bit bottom-up BMP file of one colour.
void WriteBmp(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    // Each BMP row is padded to a multiple of four bytes: 41 pixels take 123 bytes and become 124,
    // while 60 pixels take 180 and need no padding.
    int row = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bytes(54 + row * height, 0);
    // Writes a value low byte first, one byte at a time, because header offsets such as 2 and 10
    // are not aligned for a 32-bit store.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; i++) bytes[at + i] = uint8_t(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    // One plane and 24 bits per pixel are 16-bit fields whose high bytes stay zero from the
    // vector's fill, as does the compression field, which means uncompressed.
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, uint32_t(row * height));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint8_t* p = &bytes[54 + y * row + x * 3];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before a test loads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int CountStartupWindows()
{
    int count = 0;
    // Only a lambda without captures converts to the callback type, so the counter travels through
    // the LPARAM. Owned windows are enumerated too, which a picture owned by the main window
    // relies on.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
            char name[32] = "";
            GetClassNameA(hwnd, name, sizeof name);
            if (std::string(name) == "zr-startup" && IsWindowVisible(hwnd))
                ++*reinterpret_cast<int*>(lp);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

class StartupPictureTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitWidgets();
        // Created after ZrInitWidgets and before any picture: the tests expect this window as the
        // picture's owner, and expect no picture once it is gone.
        main_ = ToHwnd(ZrCreateWindow(nullptr, 300, 200, "Dravik Design", nullptr));
        red_ = dir_.text() + "\\red.bmp";
        green_ = dir_.text() + "\\green.bmp";
        WriteBmp(red_, 41, 30, 200, 20, 20);
        WriteBmp(green_, 60, 21, 10, 180, 40);
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_, 0);
    }
    void TearDown() override
    {
        // The picture goes before its owner, since destroying an owner also destroys the windows
        // it owns. With nothing shown the call does nothing.
        ZrCloseStartupImage();
        DestroyWindow(main_);
        MSG msg;
        // Empties the thread's queue, so that no message left by the destroyed windows, a quit
        // message included, reaches the next test.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) { }
        SysdepTest::TearDown();
    }
    void Show(const std::string& path) { ZrShowStartupImage(10, 10, 300, 200, path.c_str()); }
    // The expected outer rectangle of a picture of that size: centred on the work area, 6 more.
    RECT Expected(int width, int height) const
    {
        // The centring uses the bare picture size, and the 6 extends only right and bottom. On a
        // work area of 1920 by 1040, a 41 by 30 picture gives left 940, top 505, right 987 and
        // bottom 541.
        int left = work_.left + (work_.right - work_.left) / 2 - width / 2;
        int top = work_.top + (work_.bottom - work_.top) / 2 - height / 2;
        return RECT {left, top, left + width + 6, top + height + 6};
    }
    static COLORREF CentrePixel(HWND window)
    {
        RECT client;
        GetClientRect(window, &client);
        HDC dc = GetDC(window);
        COLORREF colour = GetPixel(dc, client.right / 2, client.bottom / 2);
        ReleaseDC(window, dc);
        return colour;
    }

    TempDir dir_ {"startup"};
    HWND main_ = nullptr;
    std::string red_, green_;
    RECT work_ {};
};

}  // namespace

TEST_F(StartupPictureTest, ShownCentredOnceAndClosed)
{
    Show(red_);
    HWND window = ToHwnd(ZrGetStartupWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindow(window, GW_OWNER), main_);
    EXPECT_EQ(GetWindowTextLengthA(window), 0);
    RECT r;
    GetWindowRect(window, &r);
    RECT want = Expected(41, 30);
    EXPECT_EQ(r.left, want.left);
    EXPECT_EQ(r.top, want.top);
    EXPECT_EQ(r.right, want.right);
    EXPECT_EQ(r.bottom, want.bottom);
    // No message is dispatched between showing and reading, so the picture has to be painted by
    // the time ZrShowStartupImage returns.
    EXPECT_EQ(CentrePixel(window), RGB(200, 20, 20));

    // A second picture while one is shown changes nothing.
    Show(green_);
    EXPECT_EQ(ToHwnd(ZrGetStartupWindow()), window);
    EXPECT_EQ(CountStartupWindows(), 1);
    EXPECT_EQ(CentrePixel(window), RGB(200, 20, 20));

    ZrCloseStartupImage();
    // Asks whether the handle still exists, so merely hiding the window would not pass.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ZrGetStartupWindow(), nullptr);
    EXPECT_EQ(CountStartupWindows(), 0);
    ZrCloseStartupImage();  // nothing shown: nothing happens
}

TEST_F(StartupPictureTest, AfterClosingAnotherPictureTakesItsPlace)
{
    Show(red_);
    ZrCloseStartupImage();
    Show(green_);
    HWND window = ToHwnd(ZrGetStartupWindow());
    ASSERT_NE(window, nullptr);
    RECT r;
    GetWindowRect(window, &r);
    RECT want = Expected(60, 21);
    EXPECT_EQ(r.right - r.left, want.right - want.left);
    EXPECT_EQ(r.bottom - r.top, want.bottom - want.top);
    EXPECT_EQ(r.left, want.left);
    EXPECT_EQ(CentrePixel(window), RGB(10, 180, 40));
}

TEST_F(StartupPictureTest, NothingWithoutAPictureOrAMainWindow)
{
    Show(dir_.text() + "\\missing.bmp");
    EXPECT_EQ(ZrGetStartupWindow(), nullptr);
    DestroyWindow(main_);
    // Cleared so that TearDown does not pass on the handle of a window already destroyed. The red
    // file does exist, so only the absent main window can keep the next picture away.
    main_ = nullptr;
    Show(red_);
    EXPECT_EQ(ZrGetStartupWindow(), nullptr);
    EXPECT_EQ(CountStartupWindows(), 0);
}
