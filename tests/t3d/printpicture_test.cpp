// A rendered picture printed on the tests' queue as the default print of a rendered picture does
// it: within the page less a margin, framed. print_picture_check reads the PDF back with poppler:
// on a rendering of the page the frame's box and the picture's red half lie where the device's
// page and the margin put them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/t3d/print.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_printer.h"

namespace {

constexpr uint32_t kRed = 0xC81E1E;
constexpr uint32_t kBlue = 0x1E64C8;

// A 24-bit BMP, its left half red and its right half blue.
void WriteHalves(const std::string& file, int32_t w, int32_t h)
{
    const int32_t row = (w * 3 + 3) / 4 * 4;
    std::vector<uint8_t> bytes(54 + size_t(row) * h);
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; i++) bytes[at + i] = uint8_t(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, uint32_t(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, uint32_t(w), 4);
    put(22, uint32_t(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, uint32_t(row) * h, 4);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            put(54 + size_t(y) * row + x * 3, x < w / 2 ? kRed : kBlue, 3);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class PrintPictureTest : public ReportCapture {
protected:
    PrintPictureTest() : ReportCapture("t3dprint") { }
};

TEST_F(PrintPictureTest, APrintedPictureLiesInItsFrameWithinTheMargin)
{
    std::filesystem::path out = std::filesystem::path(ZR_T3D_ARTIFACTS) / "printed-picture";
    std::filesystem::create_directories(out);
    const std::string picture = (out / "halves.bmp").string();
    WriteHalves(picture, 400, 300);

    std::string token =
        std::to_string(GetCurrentProcessId()) + "p" + std::to_string(GetTickCount64() % 100000000);
    std::string title = ("zrpicture" + token).substr(0, 31);
    ASSERT_TRUE(WaitForTestPrinter()) << "no default printer: start the tests' queue";
    PixWindowRec* px = ZrOpenPrintJob(title.c_str(), nullptr);
    ASSERT_NE(px, nullptr) << "no default printer: start the tests' queue";
    ASSERT_NE(px->dc, nullptr);
    ZrPssBeginPage(px);
    // The page holds twips as the device maps them, y down from the printable area's corner.
    POINT page {GetDeviceCaps(px->dc, HORZRES), GetDeviceCaps(px->dc, VERTRES)};
    DPtoLP(px->dc, &page, 1);
    const int margin = 720;
    const int w = page.x - 2 * margin, h = std::abs(page.y) - 2 * margin;
    // Where these land on the device, in metres.
    const double dpi = GetDeviceCaps(px->dc, LOGPIXELSX);
    auto m = [&](int x, int y) {
        POINT p {x, y};
        LPtoDP(px->dc, &p, 1);
        return std::to_string(p.x * 0.0254 / dpi) + " " + std::to_string(p.y * 0.0254 / dpi);
    };
    const std::string box = m(margin, margin) + " " + m(margin + w, margin + h);
    const std::string red = m(margin, margin) + " " + m(margin + w / 2, margin + h);
    PrintPicture3D(picture.c_str(), margin, margin, w, h, px);
    DrawPrintFrame3D(px, w, h, margin);
    ZrPssEndPage(px);
    ZrClosePrinter(px);
    std::filesystem::remove(picture);

    // At 1:1, the way the check places things on paper: the box's middle on the printable area's.
    std::ofstream(out / ("place-" + title + ".txt"), std::ios::binary)
        << "scale 1\nbox " << box << "\nfill " << red << " " << std::hex << kRed << "\n";
    std::ofstream(out / ("expected-" + token + ".txt"), std::ios::binary) << title << " 1 \n";
}

}  // namespace
