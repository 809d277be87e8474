// The metafile previewer: the pages of a real spool counted, stepping between them with each
// page on a paper of its own proportions, the page scaled onto the paper (a picture is kept),
// and damaged or missing spool files named in the page line without anything lost.
#include <gtest/gtest.h>

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/print/spoolview.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/custom/print.h"
#include "kernel/ui/popup/previewer2.h"
#include "tests/harness/harness.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

namespace fs = std::filesystem;

// A page of w x h millimetres whose left half is black, recorded against the screen.
HENHMETAFILE HalfBlackPage(double wmm, double hmm)
{
    HDC screen = GetDC(nullptr);
    double pxPerMmX = GetDeviceCaps(screen, HORZRES) / double(GetDeviceCaps(screen, HORZSIZE));
    double pxPerMmY = GetDeviceCaps(screen, VERTRES) / double(GetDeviceCaps(screen, VERTSIZE));
    RECT frame {0, 0, LONG(wmm * 100), LONG(hmm * 100)};
    HDC dc = CreateEnhMetaFileA(screen, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, screen);
    RECT all {0, 0, LONG(wmm * pxPerMmX), LONG(hmm * pxPerMmY)};
    RECT half {0, 0, all.right / 2, all.bottom};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FillRect(dc, &half, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return CloseEnhMetaFile(dc);
}

// A spool file of such pages, one per size given.
void WriteSpool(const fs::path& path, const std::vector<std::pair<double, double>>& sizes)
{
    fs::remove(path);
    EmfSpoolFile* spool = NewSpoolFile();
    ASSERT_EQ(SpoolFileCreate(spool, path.string().c_str()), 1);
    for (const auto& [w, h] : sizes) {
        HENHMETAFILE page = HalfBlackPage(w, h);
        EXPECT_GE(SpoolFileAppend(nullptr, spool, reinterpret_cast<HENHMETAFILE__*>(page)), 0);
        DeleteEnhMetaFile(page);
    }
    DeleteSpoolFile(spool);
}

std::vector<char> Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 64; }
bool Light(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) > 3 * 192; }

// The default printer of this machine (the tests' own queue) as a settings record.
ZRPRINTER* DefaultPrinter()
{
    char name[256];
    DWORD size = sizeof name;
    if (!GetDefaultPrinterA(name, &size)) return nullptr;
    HANDLE handle = nullptr;
    if (!OpenPrinterA(name, &handle, nullptr)) return nullptr;
    LONG bytes = DocumentPropertiesA(nullptr, handle, name, nullptr, nullptr, 0);
    std::vector<BYTE> block(bytes > 0 ? size_t(bytes) : 1);
    LONG got = DocumentPropertiesA(nullptr, handle, name, reinterpret_cast<DEVMODEA*>(block.data()),
                                   nullptr, DM_OUT_BUFFER);
    ClosePrinter(handle);
    return got == IDOK ? ZrNewPrinter("winspool", name, block.data()) : nullptr;
}

// What the window shows, read from its own drawing surface (the screen of a test program's
// windows is not kept under the virtual display).
harness::Capture OwnCapture(HWND window)
{
    harness::Capture c;
    RECT r {};
    GetWindowRect(window, &r);
    c.width = r.right - r.left;
    c.height = r.bottom - r.top;
    HDC dc = GetWindowDC(window);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.width;
    bi.bmiHeader.biHeight = -c.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, c.width, c.height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const unsigned*>(bits);
    c.pixels.assign(px, px + size_t(c.width) * c.height);
    for (auto& v : c.pixels) v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(window, dc);
    return c;
}

class MetafilePreviewerTest : public PopupFixture {
protected:
    MetafilePreviewerTest() : PopupFixture("previewer2", {"Win32Previewer2"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        EndEmfSpoolDoc();
        PutRs("ZRPage", "default", strdup("Page"));
        PutRs("ZROfPages", "default", strdup("of"));
        fs::create_directories(fs::path(MetaPrintFile()).parent_path());
        main_ = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
    }
    void TearDown() override
    {
        if (ZrWidget window = W("Win32Previewer2", "Window"))
            SendMessageA(reinterpret_cast<HWND>(window), WM_CLOSE, 0, 0);
        EndEmfSpoolDoc();
        fs::remove(MetaPrintFile());
        for (const char* key : {"ZRPage", "ZROfPages"}) RemoveRs(key, "default");
        // Nothing the previewer met is a fault of the program.
        for (const std::string& report : Reports()) ADD_FAILURE() << report;
        PopupFixture::TearDown();
        ZrRemoveWidget("ZR", "Main", "Window");
        DestroyWindow(main_);
    }
    HWND main_ = nullptr;
    static HWND H(const char* name) { return reinterpret_cast<HWND>(W("Win32Previewer2", name)); }
    static std::string Line()
    {
        char text[200] = "";
        GetWindowTextA(H("PageCountMSG"), text, sizeof text);
        return text;
    }
    static double PaperAspect()
    {
        RECT r {};
        GetClientRect(H("Paper"), &r);
        return r.bottom > 0 ? double(r.right) / r.bottom : 0;
    }
};

// Pages of three shapes: the count is the file's, each step shows its page on a paper of that
// page's proportions, and the buttons stop at the ends.
TEST_F(MetafilePreviewerTest, StepsThroughTheSpoolsPages)
{
    const std::vector<std::pair<double, double>> sizes {{297, 210}, {210, 297}, {100, 100}};
    WriteSpool(MetaPrintFile(), sizes);
    OpenWin32Previewer2();
    ASSERT_EQ(GetMetafilePageCount(), 3);
    struct Step {
        int (*press)(ZrWidget);
        int index;
        bool prev, next;
    } steps[] = {{nullptr, 0, false, true},          {MetafileNextPage, 1, true, true},
                 {MetafileNextPage, 2, true, false}, {MetafileNextPage, 2, true, false},
                 {MetafilePrevPage, 1, true, true},  {MetafilePrevPage, 0, false, true},
                 {MetafilePrevPage, 0, false, true}};
    for (const Step& s : steps) {
        if (s.press) {
            EXPECT_EQ(s.press(nullptr), 0);
        }
        ASSERT_EQ(GetMetafilePageIndex(), s.index);
        EXPECT_EQ(Line(), "Page: " + std::to_string(s.index + 1) + " of 3    ");
        EXPECT_TRUE(IsWindowVisible(H("PrevButton")) && IsWindowVisible(H("NextButton")));
        EXPECT_EQ(IsWindowEnabled(H("PrevButton")) != 0, s.prev) << s.index;
        EXPECT_EQ(IsWindowEnabled(H("NextButton")) != 0, s.next) << s.index;
        const auto& [w, h] = sizes[size_t(s.index)];
        EXPECT_NEAR(PaperAspect(), w / h, 0.02) << s.index;
    }
    // Closed on its last page, the previewer shows the next print from its first.
    MetafileNextPage(nullptr);
    MetafileNextPage(nullptr);
    ASSERT_EQ(GetMetafilePageIndex(), 2);
    SendMessageA(reinterpret_cast<HWND>(W("Win32Previewer2", "Window")), WM_CLOSE, 0, 0);
    WriteSpool(MetaPrintFile(), sizes);
    OpenWin32Previewer2();
    EXPECT_EQ(GetMetafilePageIndex(), 0);
    EXPECT_EQ(Line(), "Page: 1 of 3    ");
}

// The page is scaled onto whatever rectangle it is played into: its black left half covers the
// left half of a tiny and of a large target alike.
TEST_F(MetafilePreviewerTest, PlaysThePageScaledToTheRectangle)
{
    WriteSpool(MetaPrintFile(), {{297, 210}});
    ZrSpoolView* view = ZrOpenSpoolView(MetaPrintFile());
    ASSERT_EQ(ZrGetSpoolViewState(view), kSpoolViewOpen);
    double w = 0, h = 0;
    ASSERT_EQ(ZrSpoolViewPageSize(view, 0, &w, &h), 1);
    EXPECT_NEAR(w, 0.297, 0.001);
    EXPECT_NEAR(h, 0.210, 0.001);
    for (int width : {24, 1400}) {
        int height = int(width * h / w);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        PixWindowRec* px = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
        EXPECT_EQ(ZrPlaySpoolViewPage(view, 0, px, MakeRect(0, 0, width, height)), 1);
        for (double at : {0.1, 0.4})
            EXPECT_TRUE(Dark(GetPixel(dc, int(width * at), height / 2))) << width << " " << at;
        for (double at : {0.6, 0.9})
            EXPECT_TRUE(Light(GetPixel(dc, int(width * at), height / 2))) << width << " " << at;
        ZrClearPixWindow(px);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    ZrCloseSpoolView(view);
}

// Printouts through the EMF print path for the printer stored on an object: the previewer shows
// the current spool document with all its pages, each on the printer's page proportions, and
// a picture of the popup is kept.
TEST_F(MetafilePreviewerTest, ShowsTheCurrentSpoolDocument)
{
    ZRPRINTER* printer = DefaultPrinter();
    ASSERT_NE(printer, nullptr) << "the tests' print queue is not there";
    InitEnum();
    RegisterPrinterSymbols();
    ClassRecordHead klass {};
    PropertyHolder holder {&klass, nullptr, 0};
    PutPrinterSettings(&holder, printer);
    // The printable area's proportions, from the driver itself.
    HDC printerDc = CreateDCA(nullptr, printer->device, nullptr, nullptr);
    ASSERT_NE(printerDc, nullptr);
    double aspect = GetDeviceCaps(printerDc, HORZRES) / double(GetDeviceCaps(printerDc, VERTRES));
    DeleteDC(printerDc);
    ZrDeletePrinter(printer);
    int printed = 0;
    for (int pages : {2, 3}) {
        PixWindowRec* px = OpenEmfSpoolPrinterForObj(&holder, "Previewed");
        ASSERT_NE(px, nullptr);
        ZrPssBeginOutput(px, 0.21, 0.297);
        for (int i = 0; i < pages; ++i) {
            ZrPssBeginPage(px);
            ScrnFillRect(px, 0.0, 0.0, PixWindowWidth(px) / 2, PixWindowHeight(px),
                         MakeRgb(0, 0, 0));
            ZrPssEndPage(px);
        }
        ZrPssEndOutput(px);
        ZrClosePrinter(px);
        printed += pages;
    }
    FreeProps(&holder);
    FreeProps(&klass);
    ASSERT_NE(GetEmfSpoolDoc(), nullptr);
    EXPECT_STREQ(MetafileSpoolFile(), GetEmfSpoolDoc()->fileName);

    OpenWin32Previewer2();
    EXPECT_EQ(GetMetafilePageCount(), printed);
    EXPECT_EQ(Line(), "Page: 1 of " + std::to_string(printed) + "    ");
    EXPECT_NEAR(PaperAspect(), aspect, 0.02);
    for (int i = 1; i < printed; ++i) MetafileNextPage(nullptr);
    EXPECT_EQ(GetMetafilePageIndex(), printed - 1);
    EXPECT_FALSE(IsWindowEnabled(H("NextButton")));

    // The popup paints from its messages; its picture is read from its own surface.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 500; Sleep(20)) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    const harness::Capture shot = OwnCapture(H("Window"));
    fs::create_directories(fs::path(ZR_UI_ARTIFACTS));
    EXPECT_TRUE(harness::SaveShot(shot, ZR_UI_ARTIFACTS "/metafile-previewer.bmp"));
    // The last page's black left half fills the left half of the paper.
    RECT paper {};
    GetWindowRect(H("Paper"), &paper);
    RECT window {};
    GetWindowRect(H("Window"), &window);
    auto at = [&](double fx, double fy) {
        int x = paper.left - window.left + int((paper.right - paper.left) * fx);
        int y = paper.top - window.top + int((paper.bottom - paper.top) * fy);
        unsigned c = shot.pixels[size_t(y) * shot.width + x];
        return RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
    };
    for (double fy : {0.2, 0.8}) {
        EXPECT_TRUE(Dark(at(0.2, fy))) << fy;
        EXPECT_TRUE(Light(at(0.8, fy))) << fy;
    }
    DeleteEnum();
}

// Spool files that are not whole metafile pages: the page line says so, nothing is shown, the
// buttons are off, and the file is left as it was. A missing file shows that there is nothing.
TEST_F(MetafilePreviewerTest, DamagedSpoolFilesAreNamedAndKept)
{
    const fs::path file = MetaPrintFile();
    WriteSpool(file, {{297, 210}, {210, 297}});
    const std::vector<char> good = Bytes(file);
    ASSERT_GT(good.size(), 200u);
    const size_t second = [&] {
        uint32_t size = 0;
        std::memcpy(&size, &good[48], 4);
        return size_t(size);
    }();
    ASSERT_LT(second, good.size());
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"not a metafile", std::vector<char>(300, 'x')});
    cases.push_back({"cut short", std::vector<char>(good.begin(), good.end() - 40)});
    std::vector<char> huge = good;
    std::memcpy(&huge[second + 48], "\xff\xff\xff\x7f", 4);
    cases.push_back({"a page larger than the file", huge});
    // Sizes that add up, but the first record of the second page claims more than the page.
    std::vector<char> record = good;
    std::memcpy(&record[second + 4], "\x00\x00\x01\x00", 4);
    cases.push_back({"a record past its page", record});
    for (const Case& c : cases) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(c.bytes.data(), std::streamsize(c.bytes.size()));
        }
        OpenWin32Previewer2();
        // The second page is read when it is stepped to.
        MetafileNextPage(nullptr);
        EXPECT_EQ(Line(), GetRs("ZRWin32Previewer2", "SpoolDamaged")) << c.name;
        EXPECT_EQ(GetMetafilePageCount(), 0) << c.name;
        EXPECT_FALSE(IsWindowEnabled(H("PrevButton"))) << c.name;
        EXPECT_FALSE(IsWindowEnabled(H("NextButton"))) << c.name;
        SendMessageA(H("Window"), WM_CLOSE, 0, 0);
        EXPECT_EQ(Bytes(file), c.bytes) << c.name;
    }
    fs::remove(file);
    OpenWin32Previewer2();
    EXPECT_EQ(Line(), GetRs("ZRWin32Previewer2", "NoSpool"));
    EXPECT_NE(Line(), GetRs("ZRWin32Previewer2", "SpoolDamaged"));
    EXPECT_EQ(GetMetafilePageCount(), 0);
}

}  // namespace
