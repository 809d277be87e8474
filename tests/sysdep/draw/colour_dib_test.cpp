// Colour strings and the colour cube, memory bitmaps and the page store, DIBs and BMP files,
// and reference images of a small drawing compared with a tolerance.
#include "tests/sysdep/draw/draw_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/draw/shade.h"

ZR_SOURCE_NAME("tests/sysdep/draw/colour_dib_test");

namespace {

class ColourDib : public DrawTest { };

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
template <class T> void Put(std::vector<uint8_t>& v, size_t at, T value)
{
    std::memcpy(v.data() + at, &value, sizeof value);
}
template <class T> T Get(const std::vector<uint8_t>& v, size_t at)
{
    T value;
    std::memcpy(&value, v.data() + at, sizeof value);
    return value;
}

// A BMP file: file header, 40-byte header, colour table, then pixels at the offset.
std::vector<uint8_t> MakeBmp(int width, int height, int bits, uint32_t colorsUsed,
                             const std::vector<uint8_t>& table, const std::vector<uint8_t>& pixels,
                             uint32_t gap = 0)
{
    std::vector<uint8_t> v(54 + table.size() + gap);
    v[0] = 'B';
    v[1] = 'M';
    Put<uint32_t>(v, 10, uint32_t(54 + table.size() + gap));
    Put<uint32_t>(v, 14, 40);
    Put<int32_t>(v, 18, width);
    Put<int32_t>(v, 22, height);
    Put<uint16_t>(v, 26, 1);
    Put<uint16_t>(v, 28, uint16_t(bits));
    Put<uint32_t>(v, 46, colorsUsed);
    std::copy(table.begin(), table.end(), v.begin() + 54);
    v.insert(v.end(), pixels.begin(), pixels.end());
    Put<uint32_t>(v, 2, uint32_t(v.size()));
    return v;
}

TEST_F(ColourDib, ColourStrings)
{
    EXPECT_EQ(ZrParseColorString("#FF8000"), MakeRgb(255, 128, 0));
    EXPECT_EQ(ZrParseColorString("#ff8000"), MakeRgb(255, 128, 0));
    for (const char* bad : {"FF8000", "#FF800", "#GG8000", "#FF80000", "#+F8000", "#\tF8000"})
        EXPECT_EQ(GetRgbKind(ZrParseColorString(bad)), RgbKindDefault) << bad;
    EXPECT_EQ(GetRgbKind(ZrParseColorString(nullptr)), RgbKindDefault);
}

TEST_F(ColourDib, CubeIndices)
{
    EXPECT_EQ(ZrCubeColorIndex(MakeRgb(255, 255, 255)), 215);
    EXPECT_EQ(ZrCubeColorIndex(MakeRgb(255, 51, 0)), 186);
    EXPECT_EQ(ZrCubeColorIndex(MakeRgb(0, 0, 0)), 0);
    EXPECT_EQ(ZrCubeColorIndex(MakeRgb(50, 101, 204)), 0 * 36 + 1 * 6 + 4);
    MemCanvas canvas(4, 4);
    EXPECT_EQ(ZrSelectCubePalette(canvas.px), 0);  // not an 8-bit device
    EXPECT_EQ(ZrColorRefToRgb(RGB(1, 2, 3)), MakeRgb(1, 2, 3));
}

// The table is made at the first call of the process, whatever the call: the steps run in a
// process of their own, as another test of this program may have made it first.
TEST_F(ColourDib, NamedColoursAreEnteredOnce)
{
    EXPECT_EXIT(
        {
            std::string problems;
            ZrInitWindowsColor(nullptr);
            if (!Reported("(sysdep) nil ptr in ZrInitWindowsColor")) problems += "not told\n";
            uint32_t c = 0;
            // Not made, and not later either.
            if (ZrGetWindowsColor("DarkPurple", &c) != 0) problems += "made without a DC\n";
            {
                MemCanvas canvas(4, 4);
                ZrInitWindowsColor(canvas.dc);
            }
            if (ZrGetWindowsColor("DarkPurple", &c) != 0) problems += "made at the second call\n";
            std::fprintf(stderr, "%snamed colours %s\n", problems.c_str(),
                         problems.empty() ? "right" : "wrong");
            std::fflush(stderr);
            std::error_code ignored;
            std::filesystem::remove_all(dir(), ignored);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "named colours right");
}

TEST_F(ColourDib, PageStoreKeepsFinishedPages)
{
    MemCanvas canvas(8, 8);
    MemBmpPages* store = NewMemBmpPages(canvas.px, 20, 10);
    HDC first = MemBmpPagesBegin(store);
    MemBmpPagesEnd(store);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(MemBmpPagesBegin(store), nullptr);
        MemBmpPagesEnd(store);
    }
    ASSERT_EQ(MemBmpPagesCount(store), 3);
    EXPECT_EQ(MemBmpPagesGet(store, 0)->dc, first);
    EXPECT_EQ(MemBmpPagesGet(store, 2)->width, 20);
    EXPECT_EQ(MemBmpPagesGet(store, 3), nullptr);
    EXPECT_TRUE(Reported("index out of bounds"));
    FreeMemBmpPages(store);
}

TEST_F(ColourDib, MemoryBitmapCopiesToAPixelWindow)
{
    MemCanvas canvas(16, 16);
    ZrMemBmpRec* bmp = ZrMemBmp(canvas.px, 16, 16);
    RECT r = {0, 0, 16, 16};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(bmp->dc, &r, red);
    DeleteObject(red);
    ZrCopyMemBmpToPixWindow(bmp, canvas.px, 4.7, 4.2, 3.9f, 2.0f);
    EXPECT_EQ(canvas.At(4, 4), 0xFF0000u);
    EXPECT_EQ(canvas.At(6, 5), 0xFF0000u);
    EXPECT_EQ(canvas.At(7, 4), kWhite);
    EXPECT_EQ(canvas.At(4, 6), kWhite);
    ZrFreeMemBmp(bmp);
}

TEST_F(ColourDib, CompatibleMemoryPixelWindowNeedsAWindow)
{
    MemCanvas canvas(4, 4);
    EXPECT_EQ(CreateCompatibleMemPx(canvas.px, 10, 10), nullptr);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in CreateCompatibleMemPx"));
    DeleteCompatibleMemPx(canvas.px);  // not a compatible one: nothing happens
    EXPECT_EQ(canvas.px->deleted, 0);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr,
                                  nullptr, nullptr);
    PixWindowRec* px = PixWindow(nullptr, reinterpret_cast<ZrWidget>(window));
    PixWindowRec* mem = CreateCompatibleMemPx(px, 10, 10);
    ASSERT_NE(mem, nullptr);
    EXPECT_NE(GetCompatibleMemPxBitmap(mem), nullptr);
    EXPECT_EQ(GetCompatibleMemPxBitmap(px), nullptr);
    DeleteCompatibleMemPx(mem);
    EXPECT_EQ(mem->deleted, 1);
    ZrClearPixWindow(px);
    DestroyWindow(window);
}

TEST_F(ColourDib, SavedBmpLayout)
{
    // A 24-bit DIB of 3 x 2: rows of 12 bytes, the image size filled in on saving.
    HGLOBAL block = GlobalAlloc(GHND, 40 + 24);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    h->biSize = 40;
    h->biWidth = 3;
    h->biHeight = 2;
    h->biPlanes = 1;
    h->biBitCount = 24;
    GlobalUnlock(block);
    DibHandle dib = reinterpret_cast<DibHandle>(block);
    std::string path = TempPath("small.bmp");
    ASSERT_EQ(ZrSaveDIB(dib, path.c_str()), 1);
    std::vector<uint8_t> file = ReadAll(path);
    ASSERT_EQ(file.size(), 78u);
    EXPECT_EQ(Get<uint16_t>(file, 0), 0x4D42);
    EXPECT_EQ(Get<uint32_t>(file, 2), 78u);
    EXPECT_EQ(Get<uint32_t>(file, 10), 54u);
    EXPECT_EQ(Get<uint32_t>(file, 34), 24u);
    int bits = 0;
    RectValue r;
    EXPECT_EQ(ZrGetDIBInfo(dib, &r, &bits), 1);
    EXPECT_EQ(bits, 24);
    EXPECT_EQ(r.width, 3);
    RectValue info;
    EXPECT_EQ(ZrReadBMPInfo(path.c_str(), &info, &bits), 1);
    EXPECT_EQ(info.height, 2);
    ZrFreeDIB(dib);
}

TEST_F(ColourDib, ReadingBmpFiles)
{
    // 1 bit, colours-used 0: a two-entry table; the pixel offset leaves a gap.
    std::vector<uint8_t> table = {0, 0, 0, 0, 255, 255, 255, 0};
    std::vector<uint8_t> rows = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    std::string one = TempPath("one.bmp");
    WriteAll(one, MakeBmp(2, 2, 1, 0, table, rows, 6));
    DibHandle dib = ZrLoadDIB(one.c_str());
    ASSERT_NE(dib, nullptr);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    EXPECT_EQ(ZrDIBNumColors(h), 2);
    EXPECT_EQ(h->biClrUsed, 2u);
    EXPECT_EQ(ZrDIBBits(h)[0], 0x80);
    EXPECT_EQ(ZrDIBBits(h)[4], 0x40);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    ZrFreeDIB(dib);

    // 32 bits: no alpha at all loads opaque; alpha 128 is premultiplied.
    std::string opaque = TempPath("opaque.bmp");
    WriteAll(opaque, MakeBmp(1, 1, 32, 0, {}, {50, 100, 200, 0}));
    dib = ZrLoadDIB(opaque.c_str());
    ASSERT_NE(dib, nullptr);
    uint8_t* p = ZrDIBBits(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(p[2], 200);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    ZrFreeDIB(dib);
    std::string half = TempPath("half.bmp");
    WriteAll(half, MakeBmp(2, 1, 32, 0, {}, {50, 100, 200, 128, 0, 0, 0, 0}));
    dib = ZrLoadDIB(half.c_str());
    ASSERT_NE(dib, nullptr);
    p = ZrDIBBits(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    EXPECT_EQ(p[0], 25);
    EXPECT_EQ(p[1], 50);
    EXPECT_EQ(p[2], 100);
    EXPECT_EQ(p[3], 128);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    ZrFreeDIB(dib);

    // A 108-byte header: the first 40 bytes are kept and the pixels read from the offset.
    std::vector<uint8_t> v4 = MakeBmp(1, 1, 24, 0, std::vector<uint8_t>(68, 0), {10, 20, 30, 0});
    Put<uint32_t>(v4, 14, 108);
    WriteAll(TempPath("v4.bmp"), v4);
    dib = ZrLoadDIB(TempPath("v4.bmp").c_str());
    ASSERT_NE(dib, nullptr);
    auto* h4 = static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    EXPECT_EQ(h4->biSize, 40u);
    EXPECT_EQ(ZrDIBBits(h4)[0], 10);
    EXPECT_EQ(ZrDIBBits(h4)[2], 30);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    ZrFreeDIB(dib);

    // A core header and a file without "BM" give nothing; a missing file leaves the outputs.
    std::vector<uint8_t> core = MakeBmp(1, 1, 24, 0, {}, {0, 0, 0, 0});
    Put<uint32_t>(core, 14, 12);
    WriteAll(TempPath("core.bmp"), core);
    EXPECT_EQ(ZrLoadDIB(TempPath("core.bmp").c_str()), nullptr);
    std::vector<uint8_t> notBmp = MakeBmp(1, 1, 24, 0, {}, {0, 0, 0, 0});
    notBmp[0] = 'X';
    WriteAll(TempPath("x.bmp"), notBmp);
    EXPECT_EQ(ZrLoadDIB(TempPath("x.bmp").c_str()), nullptr);
    RectValue r = MakeRect(1, 2, 3, 4);
    int bits = 7;
    EXPECT_EQ(ZrReadBMPInfo(TempPath("missing.bmp").c_str(), &r, &bits), 0);
    EXPECT_EQ(bits, 7);
    EXPECT_EQ(r.x, 1);
}

// A BMP file with an information header of any size: width, height, planes 1, bit count and
// compression filled in, the rest of the header zero; then the bytes that follow the header (masks,
// colour table) and the pixels, whose offset the file header gives.
std::vector<uint8_t> MakeBmpHeader(uint32_t headerSize, int width, int height, int bits,
                                   uint32_t compression, const std::vector<uint8_t>& afterHeader,
                                   const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> v(14 + std::max<uint32_t>(headerSize, 16));
    v[0] = 'B';
    v[1] = 'M';
    Put<uint32_t>(v, 14, headerSize);
    Put<int32_t>(v, 18, width);
    Put<int32_t>(v, 22, height);
    Put<uint16_t>(v, 26, 1);
    Put<uint16_t>(v, 28, uint16_t(bits));
    if (headerSize >= 20) Put<uint32_t>(v, 30, compression);
    v.insert(v.end(), afterHeader.begin(), afterHeader.end());
    Put<uint32_t>(v, 10, uint32_t(v.size()));
    v.insert(v.end(), pixels.begin(), pixels.end());
    Put<uint32_t>(v, 2, uint32_t(v.size()));
    return v;
}

std::vector<uint8_t> Le32s(std::initializer_list<uint32_t> values)
{
    std::vector<uint8_t> v;
    for (uint32_t x : values)
        for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
    return v;
}

// What a loaded DIB holds: its bit count, colour table and pixel bytes.
struct Loaded {
    int bits = 0;
    std::vector<uint8_t> table, pixels;
};
bool LoadBytes(const std::string& path, const std::vector<uint8_t>& file, Loaded* out)
{
    WriteAll(path, file);
    DibHandle dib = ZrLoadDIB(path.c_str());
    if (!dib) return false;
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    out->bits = h->biBitCount;
    const uint8_t* table = reinterpret_cast<const uint8_t*>(h) + h->biSize;
    out->table.assign(table, table + ZrDIBColorTableSize(h));
    out->pixels.assign(ZrDIBBits(h), ZrDIBBits(h) + h->biSizeImage);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    ZrFreeDIB(dib);
    return true;
}

TEST_F(ColourDib, ColourMasksAndLargerHeadersAreRead)
{
    std::string path = TempPath("variant.bmp");
    Loaded d;
    // 16 bits 5-6-5 with the masks after the 40-byte header: red, then green.
    ASSERT_TRUE(LoadBytes(path,
                          MakeBmpHeader(40, 2, 1, 16, BI_BITFIELDS, Le32s({0xF800, 0x07E0, 0x001F}),
                                        {0x00, 0xF8, 0xE0, 0x07}),
                          &d))
        << ZrDIBLoadError();
    EXPECT_EQ(d.bits, 32);
    ASSERT_EQ(d.pixels.size(), 8u);
    EXPECT_EQ(d.pixels, (std::vector<uint8_t> {0, 0, 255, 255, 0, 255, 0, 255}));
    // 32 bits with the masks in an unusual order: blue in the low byte is red here.
    ASSERT_TRUE(LoadBytes(
        path,
        MakeBmpHeader(40, 1, 1, 32, BI_BITFIELDS, Le32s({0xFF, 0xFF00, 0xFF0000}), {10, 20, 30, 0}),
        &d));
    EXPECT_EQ(d.pixels, (std::vector<uint8_t> {30, 20, 10, 255}));
    // Version 5 header with an alpha mask: alpha kept and premultiplied.
    std::vector<uint8_t> v5 = MakeBmpHeader(124, 1, 1, 32, BI_BITFIELDS, {}, {0x80, 200, 100, 50});
    std::vector<uint8_t> masks = Le32s({0xFF000000u, 0xFF0000, 0xFF00, 0xFF});  // R G B A
    std::copy(masks.begin(), masks.end(), v5.begin() + 14 + 40);
    ASSERT_TRUE(LoadBytes(path, v5, &d));
    EXPECT_EQ(d.pixels,
              (std::vector<uint8_t> {200 * 128 / 255, 100 * 128 / 255, 50 * 128 / 255, 128}));

    // Colour tables after 108-, 124- and 64-byte (OS/2 version 2) headers: the pixel's entry.
    std::vector<uint8_t> table = {1, 2, 3, 0, 40, 50, 60, 0};
    for (uint32_t size : {108u, 124u, 64u, 52u}) {
        std::vector<uint8_t> file = MakeBmpHeader(size, 1, 1, 1, BI_RGB, table, {0x80, 0, 0, 0});
        ASSERT_TRUE(LoadBytes(path, file, &d)) << size << ": " << ZrDIBLoadError();
        ASSERT_EQ(d.table.size(), 8u) << size;
        EXPECT_EQ(d.table, table) << size;
        EXPECT_EQ(d.pixels[0], 0x80) << size;
    }
    // Without the pixel offset the pixels follow the table.
    std::vector<uint8_t> noOffset = MakeBmpHeader(108, 1, 1, 1, BI_RGB, table, {0x80, 0, 0, 0});
    Put<uint32_t>(noOffset, 10, 0);
    ASSERT_TRUE(LoadBytes(path, noOffset, &d));
    EXPECT_EQ(d.table, table);
    EXPECT_EQ(d.pixels[0], 0x80);
}

TEST_F(ColourDib, InvalidBmpFilesAreRefusedWithAReason)
{
    std::string path = TempPath("bad.bmp");
    // A valid 24-bit picture of 2 x 2, changed by each case.
    const std::vector<uint8_t> good = MakeBmp(2, 2, 24, 0, {}, std::vector<uint8_t>(16, 7));
    Loaded d;
    ASSERT_TRUE(LoadBytes(path, good, &d));
    EXPECT_STREQ(ZrDIBLoadError(), "");
    struct Case {
        const char* what;
        size_t at;
        int size;
        uint32_t value;
    } cases[] = {
        {"planes 0", 26, 2, 0},
        {"planes 2", 26, 2, 2},
        {"bit count 7", 28, 2, 7},
        {"bit count 0", 28, 2, 0},
        {"bit count 64", 28, 2, 64},
        {"masks with 24 bits", 30, 4, BI_BITFIELDS},
        {"run lengths with 24 bits", 30, 4, BI_RLE8},
        {"JPEG inside", 30, 4, 4},
        {"PNG inside", 30, 4, 5},
        {"header size 0", 14, 4, 0},
        {"header size 100", 14, 4, 100},
        {"header size huge", 14, 4, 0xFFFFFFFFu},
        {"width 0", 18, 4, 0},
        {"width negative", 18, 4, 0xFFFFFFFFu},
        {"width huge", 18, 4, 0x7FFFFFFFu},
        {"height 0", 22, 4, 0},
        {"height most negative", 22, 4, 0x80000000u},
        {"height huge", 22, 4, 0x7FFFFFFFu},
        {"pixel offset past the end", 10, 4, 0xFFFFFFF0u},
        {"pixel offset one byte late", 10, 4, 55},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        if (c.size == 2)
            Put<uint16_t>(file, c.at, uint16_t(c.value));
        else
            Put<uint32_t>(file, c.at, c.value);
        EXPECT_FALSE(LoadBytes(path, file, &d)) << c.what;
        EXPECT_STRNE(ZrDIBLoadError(), "") << c.what;
        RectValue r;
        int bits = 0;
        EXPECT_EQ(ZrReadBMPInfo(path.c_str(), &r, &bits), 0) << c.what;
    }
    // 32 bits with run-length compression, the file that crashed the alpha work.
    std::vector<uint8_t> rle32 = MakeBmp(64, 64, 32, 0, {}, {0, 0, 0, 0});
    Put<uint32_t>(rle32, 30, BI_RLE8);
    Put<uint32_t>(rle32, 34, 4);
    EXPECT_FALSE(LoadBytes(path, rle32, &d));
    // Every cut of a file with a colour table is refused.
    std::vector<uint8_t> paletted =
        MakeBmp(3, 2, 8, 0, std::vector<uint8_t>(1024, 9), std::vector<uint8_t>(8, 1));
    ASSERT_TRUE(LoadBytes(path, paletted, &d));
    for (size_t n = 0; n < paletted.size(); n += (n < 70 ? 1 : 97)) {
        EXPECT_FALSE(
            LoadBytes(path, std::vector<uint8_t>(paletted.begin(), paletted.begin() + long(n)), &d))
            << n;
        EXPECT_STRNE(ZrDIBLoadError(), "") << n;
    }
}

// Run-length compressed pictures keep their runs; their length fields are checked against the file.
TEST_F(ColourDib, RunLengthPicturesAndTheirLengths)
{
    std::string path = TempPath("rle.bmp");
    // 2 x 2 in 8 bits: a run of two pixels of colour 1, end of line, the same, end of picture.
    std::vector<uint8_t> table = {0, 0, 0, 0, 0, 0, 255, 0};
    std::vector<uint8_t> runs = {2, 1, 0, 0, 2, 1, 0, 1};
    std::vector<uint8_t> good = MakeBmp(2, 2, 8, 2, table, runs);
    Put<uint32_t>(good, 30, BI_RLE8);
    Put<uint32_t>(good, 34, uint32_t(runs.size()));
    Loaded d;
    ASSERT_TRUE(LoadBytes(path, good, &d)) << ZrDIBLoadError();
    EXPECT_EQ(d.table, table);
    EXPECT_EQ(d.pixels, runs);
    DibHandle dib = ZrLoadDIB(path.c_str());
    ASSERT_NE(dib, nullptr);
    HBITMAP bitmap = ZrDIBToBitmap(dib, nullptr, 1);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    ZrFreeDIB(dib);
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"image size 0", 34, 0},
        {"image size huge", 34, 0xFFFFFFFFu},
        {"image size past the end", 34, 9},
        {"top-down", 22, uint32_t(-2)},
        {"colours used huge, pixels after the table", 46, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        Put<uint32_t>(file, c.at, c.value);
        if (c.at == 46) Put<uint32_t>(file, 10, 0);
        EXPECT_FALSE(LoadBytes(path, file, &d)) << c.what;
        EXPECT_STRNE(ZrDIBLoadError(), "") << c.what;
    }
}

// A 32-bit DIB whose header promises more pixels than its block holds, or compressed ones, is
// left alone by the alpha work instead of being read and written past its end.
TEST_F(ColourDib, AlphaWorkStaysInsideTheBlock)
{
    for (DWORD compression : {DWORD(BI_RLE8), DWORD(BI_RGB)}) {
        HGLOBAL block = GlobalAlloc(GHND, 40 + 8);
        auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
        h->biSize = 40;
        h->biWidth = 4000;
        h->biHeight = 4000;
        h->biPlanes = 1;
        h->biBitCount = 32;
        h->biCompression = compression;
        uint8_t* bits = reinterpret_cast<uint8_t*>(h) + 40;
        bits[0] = 200;
        bits[3] = 0;
        bits[4] = 200;
        bits[7] = 128;
        GlobalUnlock(block);
        DibHandle dib = reinterpret_cast<DibHandle>(block);
        ZrFixDIBAlpha(dib);
        ZrPremultiplyDIB(dib);
        bits = ZrDIBBits(GlobalLock(block));
        if (compression == BI_RGB) {
            EXPECT_EQ(bits[0], 0);    // alpha 0: the colour goes
            EXPECT_EQ(bits[4], 100);  // the pixels the block holds are done
        } else {
            EXPECT_EQ(bits[0], 200);  // compressed bytes are not pixels
        }
        GlobalUnlock(block);
        ZrFreeDIB(dib);
    }
}

TEST_F(ColourDib, BitmapsConvertBothWays)
{
    MemCanvas canvas(5, 3);
    canvas.bits[0] = 0x123456;
    DibHandle dib = ZrBitmapToDIB(canvas.bitmap, nullptr);
    ASSERT_NE(dib, nullptr);
    int bits = 0;
    RectValue r;
    ZrGetDIBInfo(dib, &r, &bits);
    EXPECT_EQ(bits, 32);
    EXPECT_EQ(r.width, 5);
    DibHandle copy = ZrCopyDIB(dib);
    HBITMAP back = ZrDIBToBitmap(copy, nullptr, 0);
    ASSERT_NE(back, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, back);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(back);
    ZrFreeDIB(copy);
    ZrFreeDIB(dib);
}

// Reference images: a small drawing of each kind of primitive, compared with the picture kept in
// the source tree. ZR_DRAW_REGENERATE=1 writes the pictures anew (then check them by eye).
std::string DataPath(const char* name)
{
    std::string dir = ZR_DRAW_DATA;
    if (!dir.empty() && dir[0] == '/')
        dir = "Z:" + dir;  // the source tree through Wine's root drive
    return dir + "/" + name;
}

void CompareWithReference(MemCanvas& canvas, const char* name)
{
    DibHandle drawn = ZrBitmapToDIB(canvas.bitmap, nullptr);
    ASSERT_NE(drawn, nullptr);
    std::string path = DataPath(name);
    const char* regenerate = std::getenv("ZR_DRAW_REGENERATE");
    if (regenerate && std::strcmp(regenerate, "1") == 0) {
        ASSERT_EQ(ZrSaveDIB(drawn, path.c_str()), 1);
    }
    DibHandle reference = ZrLoadDIB(path.c_str());
    ASSERT_NE(reference, nullptr) << path;
    auto* a = static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(drawn)));
    auto* b = static_cast<BITMAPINFOHEADER*>(GlobalLock(reinterpret_cast<HGLOBAL>(reference)));
    ASSERT_EQ(a->biWidth, b->biWidth);
    ASSERT_EQ(a->biHeight, b->biHeight);
    ASSERT_EQ(b->biBitCount, 32);
    const uint8_t* pa = ZrDIBBits(a);
    const uint8_t* pb = ZrDIBBits(b);
    int pixels = a->biWidth * a->biHeight, differing = 0;
    for (int i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(pa[4 * i + c]) - int(pb[4 * i + c])) > 24) {
                differing++;
                break;
            }
    // Font rendering may move a few edge pixels; the drawing itself must match.
    EXPECT_LE(differing, pixels / 100) << name;
    GlobalUnlock(reinterpret_cast<HGLOBAL>(drawn));
    GlobalUnlock(reinterpret_cast<HGLOBAL>(reference));
    ZrFreeDIB(drawn);
    ZrFreeDIB(reference);
}

TEST_F(ColourDib, ReferenceShapes)
{
    MemCanvas canvas(64, 64);
    PixWindowRec* px = canvas.px;
    ScrnSetPx3(px, 1, MakeRgbKind(RgbKindForeground), MakeRgb(220, 60, 60));
    ScrnResetPolygon();
    ScrnAddPolygonXY(4, 4);
    ScrnAddPolygonXY(30, 8);
    ScrnAddPolygonXY(14, 28);
    ScrnPolygon(px);
    ScrnSetPx3(px, 1, 100, MakeRgb(0, 0, 200), MakeRgb(60, 200, 60));
    ScrnCircle(px, 46, 16, 12);
    ScrnSetLineWidth(px, 18);
    ScrnSetLineColor(px, MakeRgb(0, 120, 0));
    ScrnArc(px, 16, 46, 12, 5.0, 1.0);
    ScrnSetLineType(px, 10);
    ScrnSetLineColor(px, MakeRgbKind(RgbKindForeground));
    ScrnVector(px, 2, 62, 62, 34);
    ScrnSetLineType(px, 1);
    ScrnEllipse(px, 46, 48, 14, 6, 0.5);
    CompareWithReference(canvas, "shapes.bmp");
}

TEST_F(ColourDib, ReferenceTextAndShades)
{
    MemCanvas canvas(96, 64);
    canvas.Fill(Rgb24(GetSysColor(COLOR_BTNFACE)));
    ScrnDrawShadeRect2(canvas.px, 4, 4, 40, 24, 0, MakeRgbKind(RgbKindNone),
                       MakeRgbKind(RgbKindNone), 0);
    ScrnDrawShadeRect(canvas.px, 50, 4, 40, 24, 1, MakeRgbKind(RgbKindNone), MakeRgb(255, 255, 255),
                      1);
    ScrnDrawHzShadeLine(canvas.px, 4, 34, 86, 1);
    ScrnText(canvas.px, 6, 56, 16, MakeFont(1, 1, 0), "Dravik", 0);
    ScrnTextAngle(canvas.px, 80, 38, 3.141592653589793 / 2, 12, MakeFont(0, 0, 0), "Tx", 0);
    CompareWithReference(canvas, "text_shades.bmp");
}

}  // namespace
