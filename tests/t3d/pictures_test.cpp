// Picture files, the picture output and the program's own render drivers against the built
// lads.dll beside the test, loaded as the program loads it: copies between kinds, DIBs and sizes,
// a failed copy that keeps its target, the render picture on the clipboard and as the wallpaper,
// the scan-line driver filling a render window row by row, the lines driver, and the slots the
// picture files fill for the picture cache and the PDF output (the drawing previews' slot is
// shown end to end, tests/e2e/opendialog_test.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/basic/file.h"
#include "kernel/core/piccache.h"
#include "kernel/core/previewFile.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/drivers/imageoutput.h"
#include "kernel/t3d/drivers/renderdrivers.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/reset3d.h"
#include "libs/picture/picture.h"
#include "tests/support/report_capture.h"
#include "tests/t3d/reckit.h"

namespace fs = std::filesystem;

namespace {

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Left half orange, right half a blue gradient downwards.
picture::Picture Sample(uint32_t width, uint32_t height)
{
    picture::Picture p;
    p.width = width, p.height = height, p.channels = 3;
    p.pixels.resize(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* px = p.Row(y) + 3 * x;
            if (x < width / 2)
                px[0] = 240, px[1] = 140, px[2] = 20;
            else
                px[0] = 10, px[1] = 40, px[2] = uint8_t(60 + y * 150 / height);
        }
    return p;
}

void WriteTga(const fs::path& path, const picture::Picture& p)
{
    std::string bytes;
    picture::WriteTga(p, true, bytes);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

picture::Picture Read(const fs::path& path)
{
    picture::Picture p;
    std::string why;
    EXPECT_TRUE(picture::ReadPictureFile(path.string(), p, &why)) << path << ": " << why;
    return p;
}

double Rmse(const picture::Picture& a, const picture::Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.channels != b.channels) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        double e = double(a.pixels[i]) - b.pixels[i];
        sum += e * e;
    }
    return std::sqrt(sum / double(a.pixels.size()));
}

// This process's temporary files in the system's temporary folder: the program's temporary names
// carry the process's number (other test programs make theirs meanwhile).
std::set<std::string> TemporaryFiles()
{
    char prefix[32];
    snprintf(prefix, sizeof prefix, "%s%lx-", TEMP_FILE_PREFIX, GetCurrentProcessId());
    std::set<std::string> names;
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.insert(e.path().filename().string());
    return names;
}

// What the window shows at a client point.
COLORREF Shown(ZrWidget window, int x, int y)
{
    PixWindowRec* px = NewPixWindow(nullptr, window, nullptr, nullptr, 0);
    DibHandle dib = ZrCaptureWindowDIB(px, nullptr);
    ZrClearPixWindow(px);
    if (!dib) return CLR_INVALID;
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    int bytes = h->biBitCount / 8, rowSize = (h->biBitCount * h->biWidth + 31) / 32 * 4;
    const uint8_t* q = ZrDIBBits(h) + size_t(h->biHeight - 1 - y) * rowSize + size_t(x) * bytes;
    COLORREF c = RGB(q[2], q[1], q[0]);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    ZrFreeDIB(dib);
    return c;
}

// The width and height of a DIB.
std::pair<int, int> DibSize(DibHandle dib)
{
    RectValue r = ZrGetDIBRect(dib);
    return {int(r.width), int(r.height)};
}

class Pictures : public ReportCapture {
protected:
    Pictures() : ReportCapture("pictures") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        RemoveRecordingKit();
        Reset3D();
    }
    void TearDown() override
    {
        Shutdown3D();
        ReportCapture::TearDown();
    }
};

}  // namespace

TEST_F(Pictures, CopiesBetweenKindsAndTheirSizes)
{
    const picture::Picture p = Sample(64, 48);
    const fs::path source = dir() / "in.tga";
    WriteTga(source, p);
    struct Case {
        int32_t (*copy)(const char*, const char*);
        const char* file;
        double rmse;
    } cases[] = {
        {&ImageCopyToBmp, "out.bmp", 0},  {&ImageCopyToTga, "out.tga", 0},
        {&ImageCopyToTif, "out.tif", 0},  {&ImageCopyToTifCompressed, "outz.tif", 0},
        {&ImageCopyToJpg, "out.jpg", 15},  // colour is sampled at half size
    };
    for (const Case& c : cases) {
        const fs::path target = dir() / c.file;
        ASSERT_EQ(c.copy(source.string().c_str(), target.string().c_str()), 1) << c.file;
        EXPECT_LE(Rmse(Read(target), p), c.rmse) << c.file;
        double w = 0, h = 0;
        GetImageFileSize(target.string().c_str(), &w, &h);
        EXPECT_EQ(w, 64) << c.file;
        EXPECT_EQ(h, 48) << c.file;
    }
    // The compressed TIFF is the smaller: Deflate.
    EXPECT_LT(fs::file_size(dir() / "outz.tif"), fs::file_size(dir() / "out.tif"));
    double w = 1, h = 1;
    GetImageFileSize((dir() / "missing.tga").string().c_str(), &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(Pictures, FailedCopiesLeaveTheTargetAsItWas)
{
    const fs::path work = dir() / "work";
    const fs::path source = work / "in.tga", target = work / "kept.bmp";
    WriteTga(source, Sample(8, 8));
    std::ofstream(target, std::ios::binary) << "old";
    // A driver the kit does not have: nothing is written, the target stays.
    EXPECT_EQ(ImageCopyTo(source.string().c_str(), target.string().c_str(), "lidrvnone", 0), 0);
    EXPECT_EQ(FileBytes(target), "old");
    // A resource the program does not have is a file name like any other: unreadable.
    EXPECT_EQ(ImageCopyToBmp("#999999", target.string().c_str()), 0);
    EXPECT_EQ(FileBytes(target), "old");
    // A folder that does not exist.
    EXPECT_EQ(ImageCopyToBmp(source.string().c_str(), (work / "none" / "x.bmp").string().c_str()),
              0);
    EXPECT_EQ(SaveImageAs3D(source.string().c_str(), (work / "none" / "x.bmp").string().c_str()),
              0);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(work)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string> {"in.tga", "kept.bmp"}));
}

TEST_F(Pictures, DibsDirectOrThroughATemporaryBmp)
{
    const picture::Picture p = Sample(30, 20);
    std::string bmp;
    picture::WriteBmp(p, bmp);
    std::ofstream(dir() / "picture.BMP", std::ios::binary) << bmp;
    WriteTga(dir() / "picture.tga", p);
    std::string jpeg;
    picture::WriteJpeg(p, 90, jpeg);
    std::ofstream(dir() / "picture.jpg", std::ios::binary) << jpeg;
    std::ofstream(dir() / "damaged.jpg", std::ios::binary) << jpeg.substr(0, jpeg.size() / 2);

    const std::set<std::string> before = TemporaryFiles();
    for (const char* name : {"picture.BMP", "picture.tga", "picture.jpg"}) {
        DibHandle dib = LoadImageAsDIB((dir() / name).string().c_str());
        ASSERT_NE(dib, nullptr) << name;
        EXPECT_EQ(DibSize(dib), std::make_pair(30, 20)) << name;
        ZrFreeDIB(dib);
        dib = ImageFileToDIB((dir() / name).string().c_str());
        ASSERT_NE(dib, nullptr) << name;
        ZrFreeDIB(dib);
    }
    EXPECT_EQ(LoadImageAsDIB((dir() / "damaged.jpg").string().c_str()), nullptr);
    EXPECT_EQ(LoadImageAsDIB(""), nullptr);
    EXPECT_EQ(ImageFileToDIB(nullptr), nullptr);
    EXPECT_EQ(TemporaryFiles(), before) << "a temporary BMP was left behind";
    // The failed read is in the error log, no dialog.
    std::string log;
    for (const auto& e : fs::recursive_directory_iterator(dir()))
        if (e.path().extension() == ".log" ||
            e.path().filename().string().find("log") != std::string::npos)
            log += FileBytes(e.path());
    EXPECT_NE(log.find("ImageCopyTo failed to create dib from"), std::string::npos) << log;
}

TEST_F(Pictures, SavedInTheKindOfTheNameInAnyCase)
{
    const picture::Picture p = Sample(50, 40);
    const fs::path source = dir() / "image.tga";
    WriteTga(source, p);
    struct Case {
        const char* file;
        double rmse;
    } cases[] = {{"PIC.JPG", 15}, {"pic.Bmp", 0}, {"pic.tiff", 0}, {"pic.LWI", 0}, {"pic.ps", -1}};
    for (const Case& c : cases) {
        const fs::path target = dir() / c.file;
        EXPECT_EQ(SaveImageAs3D(source.string().c_str(), target.string().c_str()), 1) << c.file;
        if (c.rmse >= 0)
            EXPECT_LE(Rmse(Read(target), p), c.rmse) << c.file;
        else
            EXPECT_EQ(FileBytes(target).compare(0, 11, "%!PS-Adobe-"), 0);
    }
    EXPECT_EQ(SaveImageAs3D(source.string().c_str(), (dir() / "pic.png").string().c_str()), 0);
    EXPECT_FALSE(fs::exists(dir() / "pic.png"));
}

TEST_F(Pictures, RenderPictureOnTheClipboardAndAsTheWallpaper)
{
    const fs::path image = RenderImageFileName();
    ASSERT_FALSE(fs::exists(image)) << "a render picture is already there: " << image;
    WriteTga(image, Sample(40, 30));
    const std::set<std::string> before = TemporaryFiles();
    EXPECT_EQ(CopyRenderToClipboard3D(0), 1);
    EXPECT_EQ(TemporaryFiles(), before) << "the clipboard's temporary BMP was left behind";
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_DIB);
    ASSERT_NE(data, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(data));
    EXPECT_EQ(header->biWidth, 40);
    EXPECT_EQ(std::abs(header->biHeight), 30);
    GlobalUnlock(data);
    EmptyClipboard();
    CloseClipboard();

    // The wallpaper goes to the user's data folder, and the system keeps it as its setting.
    char previous[MAX_PATH] = "";
    SystemParametersInfoA(SPI_GETDESKWALLPAPER, sizeof previous, previous, 0);
    EXPECT_EQ(MakeRenderWallpaper3D(0), 1);
    const fs::path wallpaper = RenderWallpaperFileName();
    EXPECT_EQ(wallpaper.filename(), "Ostravend.bmp");
    EXPECT_EQ(fs::path(wallpaper).parent_path(), fs::path(image).parent_path());
    EXPECT_EQ(Read(wallpaper).width, 40u);
    char stored[MAX_PATH] = "";
    DWORD size = sizeof stored;
    RegGetValueA(HKEY_CURRENT_USER, "Control Panel\\Desktop", "Wallpaper", RRF_RT_REG_SZ, nullptr,
                 stored, &size);
    EXPECT_EQ(fs::path(stored), wallpaper);
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, previous, SPIF_UPDATEINIFILE);
    fs::remove(wallpaper);
    fs::remove(image);
    // No render picture: nothing happens.
    EXPECT_EQ(CopyRenderToClipboard3D(0), 0);
    EXPECT_EQ(MakeRenderWallpaper3D(0), 0);
    EXPECT_FALSE(fs::exists(wallpaper));
}

TEST_F(Pictures, ScanDriverFillsTheRenderWindowRowByRow)
{
    ZrInitPxPool();
    HWND top = CreateWindowExA(0, "STATIC", "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrWidget window = ZrCreateRenderWindow(reinterpret_cast<ZrWidget>(top), 0, 0, 80, 60, 0,
                                           nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    WriteTga(dir() / "frame.tga", Sample(160, 120));
    LtHandle image = LW_CALL(LiImageRead, (dir() / "frame.tga").string().c_str());
    ASSERT_NE(image, 0u);
    LtHandle driver = LW_CALL(LiDriverCreate, reinterpret_cast<LtFunc>(&ScanDriverEnquire));
    ASSERT_NE(driver, 0u);
    EXPECT_EQ(LW_CALL(LiDriverFindFromName, "zrlidrvscl"), driver);
    LW_CALL(LiDriverImageType, driver, 2u);
    PutScanDriverTarget(window, 80, 60);
    LW_CALL(LiDriverReset, driver);
    EXPECT_EQ(LW_CALL(LiDriverCopyImage, driver, image), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(ScanDriverRowsWritten(), 60u);
    // The window's stored image is the halved picture: orange left, blue right.
    ZrRenderRepaintEvent(window, 0, 0, 80, 60);
    EXPECT_EQ(Shown(window, 20, 30), RGB(240, 140, 20));
    EXPECT_EQ(GetRValue(Shown(window, 60, 30)), 10);
    LW_CALL(LiDriverDestroy, driver);
    LW_CALL(LiImageDestroy, image);
    DestroyWindow(top);
    ZrExitPxPool();
}

namespace {
std::vector<std::array<int32_t, 4>> gSegments;
void Gather(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    gSegments.push_back({x0, y0, x1, y1});
}
}  // namespace

TEST_F(Pictures, LinesDriverDrawsScaledSegmentsAndSavesThem)
{
    // The kit's calls of a hidden-line render, as its protocol makes them.
    LiTypedValue answer {};
    ASSERT_EQ(LinesDriverEnquire(12, &answer), LtStatus(LI_STATUS_OK));
    auto lookup =
        reinterpret_cast<LtStatus (*)(uint32_t, uint32_t, LtFunc*)>(answer.value.function);
    LtFunc begin = nullptr, line = nullptr, end = nullptr;
    lookup(0, 0x1A0003, &begin);
    lookup(0, 0x1A001C, &line);
    lookup(0, 0x1A0004, &end);
    ASSERT_TRUE(begin && line && end);
    LiTypedValue version {};
    LinesDriverEnquire(2, &version);
    EXPECT_EQ(reinterpret_cast<uint32_t (*)()>(version.value.function)(), 0x102u);

    const fs::path bmp = dir() / "lines.bmp";
    PutLinesDriverTarget(nullptr, 40, 30, 80, 60, bmp.string().c_str());
    PutHiddenLineHook3D(&Gather);
    gSegments.clear();
    EXPECT_EQ(
        reinterpret_cast<LtStatus (*)(uint32_t, uint32_t, uint32_t, uint32_t)>(begin)(0, 79, 0, 59),
        LtStatus(LI_STATUS_OK));
    const uint32_t from[2] = {0, 40}, to[2] = {79, 40};
    reinterpret_cast<LtStatus (*)(const uint32_t*, const uint32_t*)>(line)(from, to);
    reinterpret_cast<LtStatus (*)()>(end)();
    PutHiddenLineHook3D(nullptr);
    ASSERT_EQ(gSegments.size(), 1u);
    EXPECT_EQ(gSegments[0], (std::array<int32_t, 4> {0, 40, 79, 40}));
    // In the file the segment lies at half the render's scale: row 20.
    picture::Picture saved = Read(bmp);
    ASSERT_EQ(saved.width, 40u);
    ASSERT_EQ(saved.height, 30u);
    int dark20 = 0, darkElsewhere = 0;
    for (uint32_t y = 0; y < 30; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            bool dark = saved.Row(y)[3 * x] < 128;
            (y == 20 ? dark20 : darkElsewhere) += dark;
        }
    EXPECT_GE(dark20, 38);
    EXPECT_EQ(darkElsewhere, 0);
}

// A paint let through while the render runs (its interrupt check pumps the window's messages)
// wipes the lines drawn so far, and none is stored yet to paint back: the picture comes back
// once the render has ended, without waiting for another paint.
TEST_F(Pictures, LinesDriverShowsThePictureAgainAfterAPaintDuringTheRender)
{
    LiTypedValue answer {};
    ASSERT_EQ(LinesDriverEnquire(12, &answer), LtStatus(LI_STATUS_OK));
    auto lookup =
        reinterpret_cast<LtStatus (*)(uint32_t, uint32_t, LtFunc*)>(answer.value.function);
    LtFunc begin = nullptr, line = nullptr, end = nullptr;
    lookup(0, 0x1A0003, &begin);
    lookup(0, 0x1A001C, &line);
    lookup(0, 0x1A0004, &end);
    ASSERT_TRUE(begin && line && end);

    ZrInitPxPool();
    HWND top = CreateWindowExA(0, "STATIC", "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrWidget window = ZrCreateRenderWindow(reinterpret_cast<ZrWidget>(top), 0, 0, 80, 60, 0,
                                           nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HWND canvas = reinterpret_cast<HWND>(window);
    UpdateWindow(top);
    PutLinesDriverTarget(window, 80, 60, 80, 60, nullptr);
    ASSERT_EQ(
        reinterpret_cast<LtStatus (*)(uint32_t, uint32_t, uint32_t, uint32_t)>(begin)(0, 79, 0, 59),
        LtStatus(LI_STATUS_OK));
    const uint32_t from[2] = {0, 40}, to[2] = {79, 40};
    reinterpret_cast<LtStatus (*)(const uint32_t*, const uint32_t*)>(line)(from, to);
    const COLORREF blank = Shown(window, 40, 10);
    EXPECT_NE(Shown(window, 40, 40), blank) << "the line is not drawn into the window";
    InvalidateRect(canvas, nullptr, TRUE);
    UpdateWindow(canvas);
    EXPECT_EQ(Shown(window, 40, 40), blank) << "the paint left the line";
    reinterpret_cast<LtStatus (*)()>(end)();
    EXPECT_NE(Shown(window, 40, 40), blank) << "the ended render shows no line";
    EXPECT_EQ(Shown(window, 40, 10), blank);
    PutLinesDriverTarget(nullptr, 0, 0, 0, 0, nullptr);
    DestroyWindow(top);
    ZrExitPxPool();
}

TEST_F(Pictures, SlotsOfThePictureCacheThePdfAndThePreviews)
{
    RegisterImageFiles3D();
    const picture::Picture p = Sample(64, 48);
    const fs::path tga = dir() / "pic.tga";
    WriteTga(tga, p);
    // The picture cache reads any picture of the kit (kind 1).
    std::string name = tga.string();
    ASSERT_EQ(LoadPicture(name.data(), 1), 1);
    DibHandle cached = GetPicture(name.data(), 1);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(DibSize(cached), std::make_pair(64, 48));
    ReleasePicture(name.data(), 1);
    // So does kind 0, the graphs' picture nodes' kind, for a file that is no BMP.
    ASSERT_EQ(IsPictureCached(name.data(), 1), 0);
    ASSERT_EQ(LoadPicture(name.data(), 0), 1);
    EXPECT_EQ(DibSize(GetPicture(name.data(), 1)), std::make_pair(64, 48));
    ReleasePicture(name.data(), 1);

    // A TGA placed on a PDF page arrives as an image of its size.
    const fs::path pdf = dir() / "tga.pdf";
    ZrSetPdfLibraryFile(nullptr);
    ASSERT_EQ(ZrPdfOpen(pdf.string().c_str(), 0), 1);
    PdfTable()->PDF_set_parameter("compress", "0");
    ASSERT_EQ(ZrPdfBeginPage(), 1);
    ZrPDFReadImage(tga.string().c_str(), 20, 20, 1, "left");
    ZrPdfEndPage();
    ZrPdfClose();
    std::string written = FileBytes(pdf);
    EXPECT_NE(written.find("/Subtype /Image"), std::string::npos);
    EXPECT_NE(written.find("/Width 64"), std::string::npos);
    EXPECT_NE(written.find("/Height 48"), std::string::npos);
}
