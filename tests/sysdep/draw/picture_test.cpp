// Pictures: DIBs drawn stretched, blended and colour-keyed into memory bitmaps; metafiles
// recorded and played back; capture of windows and memory bitmaps; half-size thumbnails;
// metafiles rendered to BMP files. Expected pixels are worked out here from the pictures'
// own values.
#include "tests/sysdep/draw/draw_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/basic/home.h"
#include "tests/harness/harness.h"
#include "tests/support/dib_pixels.h"

namespace {

// A DIB from top-down 0xAARRGGBB pixels, stored bottom-up with 24 or 32 bits.
DibHandle MakeDib(int width, int height, int bits, const std::vector<uint32_t>& pixels)
{
    // Rows are padded to four bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 * 4 = 12
    // bytes, and a single pixel takes 4.
    int rowSize = (bits * width + 31) / 32 * 4;
    // GHND zeroes the block, so the header fields not set below (compression, palette size) and
    // the row padding are 0. The caller owns the returned handle; the tests give it to a DibOwner.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + size_t(rowSize) * height);
    auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    h->biSize = sizeof *h;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = WORD(bits);
    h->biSizeImage = DWORD(rowSize * height);
    uint8_t* rows = reinterpret_cast<uint8_t*>(h + 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[size_t(y * width + x)];
            // The top row goes last: in a picture of 3 rows, y = 0 is written to stored row 2.
            uint8_t* q = rows + size_t(height - 1 - y) * rowSize + size_t(x) * (bits / 8);
            q[0] = uint8_t(p), q[1] = uint8_t(p >> 8), q[2] = uint8_t(p >> 16);
            if (bits == 32) q[3] = uint8_t(p >> 24);
        }
    GlobalUnlock(block);
    return reinterpret_cast<DibHandle>(block);
}

// The colour of pixel (x, y) of a test picture: every pixel different, none magenta.
uint32_t Distinct(int x, int y)
{
    // Red grows by 40 per column and green by 30 per row, with blue fixed at 0x55 and alpha at
    // 255. Pixel (1, 2) has red 47 and green 71. Red stays within its byte up to column 6 and
    // green up to row 8; beyond that they would spill into the next channel.
    return 0xFF000000u | uint32_t(40 * x + 7) << 16 | (30 * y + 11) << 8 | 0x55;
}

std::vector<uint32_t> DistinctPixels(int width, int height)
{
    std::vector<uint32_t> v;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) v.push_back(Distinct(x, y));
    return v;
}

// Channel 0 is blue, 1 green, 2 red and 3 alpha.
int Channel(uint32_t c, int i) { return int(c >> (8 * i) & 0xFF); }

// Premultiplied source s over d: s + d (255 - a) / 255, within one step of rounding.
void ExpectBlended(uint32_t got, uint32_t premultiplied, int alpha, uint32_t under)
{
    // A premultiplied 100 with alpha 128 over 51 should give 100 + 51 * 127 / 255 = 125.4, so 125
    // and 126 both pass. The alpha byte of the result is not compared.
    for (int i = 0; i < 3; ++i) {
        double want = Channel(premultiplied, i) + Channel(under, i) * (255.0 - alpha) / 255.0;
        EXPECT_NEAR(Channel(got, i), want, 1.01) << "channel " << i << " of " << std::hex << got;
    }
}

// A file that cannot be opened gives an empty vector, so callers that need content check the size
// or compare with known bytes.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class Pictures : public DrawTest {
protected:
    void TearDown() override
    {
        // The raster operation and the version source outlive a test, so both are put back here; a
        // SRCAND left behind would darken what later tests draw.
        ZrSetDIBRop(SRCCOPY);
        ZrSetDrawingFileVersionSource(nullptr);
        DrawTest::TearDown();
    }
};

}  // namespace

// ---- Drawing DIBs ----

TEST_F(Pictures, RasterOperationByNameKnowsOnlyCopyAndAnd)
{
    // Names are matched exactly, case included; an unknown name and null both fall back to
    // copying.
    const struct {
        const char* name;
        uint32_t rop;
    } cases[] = {{"SRCAND", SRCAND},
                 {"SRCCOPY", SRCCOPY},
                 {"NOTSRCCOPY", SRCCOPY},
                 {"srcand", SRCCOPY},
                 {nullptr, SRCCOPY}};
    for (const auto& c : cases) {
        // The opposite operation is set first, so a call that left the setting unchanged would be
        // noticed.
        ZrSetDIBRop(c.rop == SRCAND ? SRCCOPY : SRCAND);
        ZrSetDIBRopByName(c.name);
        EXPECT_EQ(ZrGetDIBRop(), c.rop) << (c.name ? c.name : "(null)");
    }

    // The operation reaches the copy: AND of picture and background.
    MemCanvas canvas(4, 4);
    canvas.Fill(0x0F0F0F);
    DibOwner dib(MakeDib(1, 1, 24, {0xF0F0FF}));
    ZrSetDIBRopByName("SRCAND");
    ASSERT_EQ(ZrDrawDIB(canvas.px, MakeRect(0, 0, 1, 1), MakeRect(1, 1, 2, 2), dib.dib, 0), 1);
    // 0xF0F0FF and 0x0F0F0F have just the low four bits of blue in common, so the pixel becomes
    // 0x00000F. The background pixel beside it must keep its colour.
    EXPECT_EQ(canvas.At(1, 1), 0xF0F0FFu & 0x0F0F0Fu);
    EXPECT_EQ(canvas.At(0, 0), 0x0F0F0Fu);
}

TEST_F(Pictures, StretchedCopyRepeatsEachPixelByTheScale)
{
    // 24-bit pictures go through StretchDIBits, opaque 32-bit ones through AlphaBlend.
    for (int bits : {24, 32}) {
        MemCanvas canvas(20, 20);
        DibOwner dib(MakeDib(2, 3, bits, DistinctPixels(2, 3)));
        // Rectangles are given as x, y, width and height. Two columns become four and three rows
        // nine, so destination pixel (3, 8) shows source pixel (3 / 2, 8 / 3) = (1, 2).
        ASSERT_EQ(ZrDrawDIB(canvas.px, MakeRect(0, 0, 2, 3), MakeRect(5, 4, 4, 9), dib.dib, 0), 1);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(canvas.At(5 + x, 4 + y), Distinct(x / 2, y / 3) & 0xFFFFFF)
                    << bits << " bits at " << x << "," << y;
        // The destination covers columns 5 to 8 and rows 4 to 12; these two pixels lie just left
        // of it and just past its lower right corner, and show that the stretch does not run over.
        EXPECT_EQ(canvas.At(4, 4), kWhite);
        EXPECT_EQ(canvas.At(9, 13), kWhite);
    }
}

TEST_F(Pictures, SourceRectanglesCountRowsFromTheBottomOnEveryPath)
{
    // Columns 1-2 of the two bottom rows of a 4 x 4 picture; the top-left pixel (the colour key)
    // is not among them.
    enum Path {
        kCopy,
        kBlend,
        kKeyed
    };
    for (Path path : {kCopy, kBlend, kKeyed}) {
        MemCanvas canvas(16, 16);
        // The 32-bit picture takes the blending path; the plain copy and the colour-keyed one use
        // 24 bits.
        DibOwner dib(MakeDib(4, 4, path == kBlend ? 32 : 24, DistinctPixels(4, 4)));
        // Source y = 0 with height 2 means the two bottom rows, which are rows 2 and 3 counted
        // from the top. That is why the expected colour below is taken at row 2 + y; a path that
        // counted from the top would show rows 0 and 1.
        RectValue source = MakeRect(1, 0, 2, 2), dest = MakeRect(10, 10, 2, 2);
        int drawn = path == kKeyed ? ZrDrawDIBTransparent(canvas.px, source, dest, dib.dib)
                                   : ZrDrawDIB(canvas.px, source, dest, dib.dib, 0);
        ASSERT_EQ(drawn, 1) << "path " << path;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(canvas.At(10 + x, 10 + y), Distinct(1 + x, 2 + y) & 0xFFFFFF)
                    << "path " << path << " at " << x << "," << y;
    }
}

TEST_F(Pictures, AlphaPicturesBlendOverTheBackground)
{
    const uint32_t under = 0x336699;
    const int alphas[] = {255, 200, 128, 1, 0};
    std::vector<uint32_t> pixels;
    for (int a : alphas) {
        uint32_t c = 0xC08040;
        uint32_t p = uint32_t(a) << 24;
        // Channels are stored already multiplied by alpha, the form ExpectBlended takes. With
        // alpha 128, 0xC0 = 192 becomes 192 * 128 / 255 = 96; with alpha 0 the pixel is all zero
        // and the background must come through unchanged.
        for (int i = 0; i < 3; ++i) p |= uint32_t(Channel(c, i) * a / 255) << (8 * i);
        pixels.push_back(p);
    }
    DibOwner dib(MakeDib(5, 1, 32, pixels));
    ASSERT_EQ(ZrDIBHasAlpha(dib.dib), 1);
    // The canvas has one pixel per alpha value and the picture is drawn at scale 1, so no
    // stretching mixes neighbouring alphas.
    MemCanvas canvas(5, 1);
    canvas.Fill(under);
    ASSERT_EQ(ZrDeviceCanBlend(canvas.dc), 1);
    ASSERT_EQ(ZrDrawDIB(canvas.px, MakeRect(0, 0, 5, 1), MakeRect(0, 0, 5, 1), dib.dib, 0), 1);
    for (int i = 0; i < 5; ++i) ExpectBlended(canvas.At(i, 0), pixels[size_t(i)], alphas[i], under);
    EXPECT_EQ(ZrDeviceCanBlend(nullptr), 0);
}

TEST_F(Pictures, ComposingOnWhiteKeepsAPictureCutFromInsideWhole)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // Alpha differs from pixel to pixel, so a cut taken from the wrong place shows up. In
            // the columns cut out below it is at least 120 and above all three colour channels, as
            // premultiplied pixels need.
            int a = 60 * x + 15 * y;
            pixels.push_back(uint32_t(a) << 24 | uint32_t(x * 10) << 16 | uint32_t(y * 20) << 8 |
                             uint32_t(a / 2));
        }
    DibOwner dib(MakeDib(4, 4, 32, pixels));
    // Columns 2-3 of rows 1-2 counted from the top (1-2 from the bottom of four).
    DibOwner flat(ZrComposeDIBOnWhite(dib.dib, MakeRect(2, 1, 2, 2)));
    ASSERT_NE(flat.dib, nullptr);
    RectValue size = ZrGetDIBRect(flat.dib);
    EXPECT_EQ(size.width, 2);
    EXPECT_EQ(size.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            // The cut's top left pixel is column 2 of row 1, index 1 * 4 + 2 = 6, whose alpha is
            // 60 * 2 + 15 = 135.
            uint32_t p = pixels[size_t((1 + y) * 4 + 2 + x)];
            ExpectBlended(DibPixel(flat.dib, x, y), p, int(p >> 24), kWhite);
        }
}

TEST_F(Pictures, AlphaPictureInAMetafilePlaysBackAsOnWhite)
{
    // One opaque pixel, two partly transparent ones and a fully transparent one, which has to come
    // out white.
    std::vector<uint32_t> pixels = {0xFF102030, 0x80402000, 0x00000000, 0x40100804};
    DibOwner dib(MakeDib(2, 2, 32, pixels));
    MemCanvas reference(64, 64);
    RectValue frame = MakeRect(0, 0, 64, 64);
    PixWindowRec* meta = NewEnhMetaFilePixWindow(reference.px, nullptr, "alpha", &frame);
    ASSERT_NE(meta, nullptr);
    // The two by two picture is stretched over the whole frame, so a source pixel covers 32 x 32.
    // The checks below read at 16 and 48, the middle of these squares, away from seams that
    // playback may shift.
    EXPECT_EQ(ZrDrawDIB(meta, MakeRect(0, 0, 2, 2), MakeRect(0, 0, 64, 64), dib.dib, 0), 1);
    // Closing takes the DC out of the pixel window and returns the finished metafile; the record
    // itself still has to be cleared, and the metafile deleted separately.
    HENHMETAFILE__* emf = ZrCloseEnhMetaFile(meta);
    ZrClearPixWindow(meta);
    ASSERT_NE(emf, nullptr);
    MemCanvas target(64, 64);
    EXPECT_NE(ZrPlayEnhMetaFile(target.px, emf, &frame), 0);
    ZrDeleteEnhMetaFile(emf);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            uint32_t p = pixels[size_t(y * 2 + x)];
            ExpectBlended(target.At(16 + 32 * x, 16 + 32 * y), p, int(p >> 24), kWhite);
        }
}

TEST_F(Pictures, ColourKeyedCopyLeavesOutEveryPixelOfTheTopLeftColour)
{
    const uint32_t magenta = 0xFF00FF, under = 0x204060;
    // The key is read from the picture's own top left pixel. The last pixel has the same colour,
    // which shows that matching pixels elsewhere are left out too, not just the corner.
    std::vector<uint32_t> pixels = {magenta, 0x112233, 0x445566, 0x778899, 0xAABBCC, magenta};
    DibOwner dib(MakeDib(3, 2, 24, pixels));
    for (int scale : {1, 3}) {
        MemCanvas canvas(12, 8);
        canvas.Fill(under);
        ASSERT_EQ(ZrDrawDIBTransparent(canvas.px, MakeRect(0, 0, 3, 2),
                                       MakeRect(1, 1, 3 * scale, 2 * scale), dib.dib),
                  1);
        for (int y = 0; y < 2 * scale; ++y)
            for (int x = 0; x < 3 * scale; ++x) {
                // At scale 3 destination pixel (8, 5) comes from index 5 / 3 * 3 + 8 / 3 = 5, the
                // second magenta pixel, so the background is expected there.
                uint32_t p = pixels[size_t(y / scale * 3 + x / scale)];
                EXPECT_EQ(canvas.At(1 + x, 1 + y), p == magenta ? under : p)
                    << "scale " << scale << " at " << x << "," << y;
            }
    }
}

TEST_F(Pictures, DestinationOutsideTheClipBoxIsSkipped)
{
    MemCanvas canvas(40, 30);
    // The picture is black on a white canvas, so a single pixel drawn by mistake changes the
    // snapshot.
    DibOwner dib(MakeDib(2, 2, 24, {0, 0, 0, 0}));
    std::vector<uint32_t> before = canvas.Snapshot();
    // Skipping still counts as success and returns 1. One rectangle starts right of the 40
    // columns, the other ends at row -40, above the canvas; the last argument is tried with both
    // values.
    EXPECT_EQ(ZrDrawDIB(canvas.px, MakeRect(0, 0, 2, 2), MakeRect(100, 5, 10, 10), dib.dib, 1), 1);
    EXPECT_EQ(ZrDrawDIB(canvas.px, MakeRect(0, 0, 2, 2), MakeRect(5, -50, 10, 10), dib.dib, 0), 1);
    EXPECT_EQ(canvas.Snapshot(), before);

    // A clip of the device context limits what is drawn.
    IntersectClipRect(canvas.dc, 0, 0, 10, 10);
    // This rectangle lies on the bitmap but outside the DC's clip, so the bitmap's size alone
    // cannot explain why nothing is drawn.
    EXPECT_EQ(ZrDrawDIB(canvas.px, MakeRect(0, 0, 2, 2), MakeRect(20, 20, 4, 4), dib.dib, 0), 1);
    EXPECT_EQ(canvas.Snapshot(), before);
    // Of columns and rows 8 to 11 the clip lets 8 and 9 through. InkBox gives inclusive edges,
    // hence 9 for right and bottom.
    EXPECT_EQ(ZrDrawDIB(canvas.px, MakeRect(0, 0, 2, 2), MakeRect(8, 8, 4, 4), dib.dib, 0), 1);
    RECT ink;
    ASSERT_TRUE(canvas.InkBox(&ink));
    EXPECT_EQ(ink.left, 8);
    EXPECT_EQ(ink.right, 9);
    EXPECT_EQ(ink.bottom, 9);
    // A null region takes the clip off again.
    SelectClipRgn(canvas.dc, nullptr);
}

TEST_F(Pictures, DrawAtFillsInMissingSizesFromThePicture)
{
    const struct {
        // A zero size means missing and is taken from the picture, side by side: a width of 6 with
        // no height gives 6 x 2, not 6 x 4, so the picture's aspect is not kept.
        float width, height, wantWidth, wantHeight;
    } cases[] = {{0, 0, 3, 2}, {6, 0, 6, 2}, {0, 4, 3, 4}, {6, 4, 6, 4}};
    DibOwner dib(MakeDib(3, 2, 24, DistinctPixels(3, 2)));
    for (const auto& c : cases) {
        MemCanvas canvas(20, 20);
        // The rectangle is passed by address because the sizes filled in are written back to it.
        RectValue dest = MakeRect(2, 3, c.width, c.height);
        ASSERT_EQ(ZrDrawDIBAt(canvas.px, &dest, dib.dib, 0), 1);
        EXPECT_EQ(dest.width, c.wantWidth);
        EXPECT_EQ(dest.height, c.wantHeight);
        RECT ink;
        ASSERT_TRUE(canvas.InkBox(&ink));
        EXPECT_EQ(ink.left, 2);
        EXPECT_EQ(ink.top, 3);
        // InkBox's edges are inclusive, so a width of 3 starting at column 2 ends at 2 + 3 - 1 =
        // 4.
        EXPECT_EQ(ink.right, 2 + int(c.wantWidth) - 1);
        EXPECT_EQ(ink.bottom, 3 + int(c.wantHeight) - 1);
        // Just the first case draws at scale 1, where the pixels can be compared one to one with
        // the picture's.
        if (c.width == 0 && c.height == 0) {
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(canvas.At(2 + x, 3 + y), Distinct(x, y) & 0xFFFFFF);
        }
    }
}

TEST_F(Pictures, MissingArgumentsDrawNothing)
{
    MemCanvas canvas(4, 4);
    // The picture's one pixel is black, so the last check would see it if one of the refused calls
    // had drawn after all.
    DibOwner dib(MakeDib(1, 1, 24, {0}));
    RectValue r = MakeRect(0, 0, 1, 1);
    EXPECT_EQ(ZrDrawDIB(nullptr, r, r, dib.dib, 0), 0);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrDrawDIB"));
    EXPECT_EQ(ZrDrawDIB(canvas.px, r, r, nullptr, 0), 0);
    EXPECT_EQ(ZrDrawDIBTransparent(canvas.px, r, r, nullptr), 0);
    EXPECT_EQ(ZrDrawDIBAt(canvas.px, &r, nullptr, 0), 0);
    EXPECT_EQ(canvas.At(0, 0), kWhite);
}

// ---- Metafiles ----

TEST_F(Pictures, MetafileFrameIsTheRectangleInHundredthsOfAMillimetre)
{
    MemCanvas reference(8, 8);
    // The device's size in millimetres and in pixels gives the scale. On a device 600 mm and 1920
    // pixels wide, pixel 10 lies at 10 * 600 * 100 / 1920 = 312.5 hundredths, truncated to 312.
    double mmX = GetDeviceCaps(reference.dc, HORZSIZE), mmY = GetDeviceCaps(reference.dc, VERTSIZE);
    double resX = GetDeviceCaps(reference.dc, HORZRES), resY = GetDeviceCaps(reference.dc, VERTRES);
    RectValue rect = MakeRect(10, 20, 100, 50);
    PixWindowRec* meta = NewEnhMetaFilePixWindow(reference.px, nullptr, nullptr, &rect);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->metafile, 1);
    HENHMETAFILE__* emf = ZrCloseEnhMetaFile(meta);
    // Closing leaves no DC in the record, so the clearing below has no finished metafile DC to
    // deal with.
    EXPECT_EQ(meta->dc, nullptr);
    ZrClearPixWindow(meta);
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER h;
    ASSERT_NE(GetEnhMetaFileHeader(emf, sizeof h, &h), 0u);
    EXPECT_EQ(h.rclFrame.left, LONG(std::trunc(10 * mmX * 100 / resX)));
    EXPECT_EQ(h.rclFrame.top, LONG(std::trunc(20 * mmY * 100 / resY)));
    // The right and bottom edges are converted from the sums 10 + 100 and 20 + 50. Converting the
    // sizes alone and adding them could differ by one through truncation.
    EXPECT_EQ(h.rclFrame.right, LONG(std::trunc(110 * mmX * 100 / resX)));
    EXPECT_EQ(h.rclFrame.bottom, LONG(std::trunc(70 * mmY * 100 / resY)));
    RectValue metres;
    ASSERT_EQ(ZrGetEnhMetaFileFrame(emf, &metres), 1);
    // The frame is given back in metres, and a hundredth of a millimetre is 1e-5 of one.
    EXPECT_NEAR(metres.x, h.rclFrame.left * 1e-5, 1e-12);
    EXPECT_NEAR(metres.width, (h.rclFrame.right - h.rclFrame.left) * 1e-5, 1e-7);
    EXPECT_NEAR(metres.height, (h.rclFrame.bottom - h.rclFrame.top) * 1e-5, 1e-7);
    char text[256] = "";
    UINT length = GetEnhMetaFileDescriptionA(emf, sizeof text, text);
    // With no description passed the application name is still written. Ten characters are
    // compared: its nine letters and the null that ends it.
    EXPECT_EQ(std::string(text, length).substr(0, 10), std::string("Ostravend\0", 10));
    ZrDeleteEnhMetaFile(emf);
    EXPECT_EQ(ZrGetEnhMetaFileFrame(nullptr, &metres), 0);
}

TEST_F(Pictures, MetafileFrameIsCutToTheReferenceWindow)
{
    // A popup without a border has a client area of its full 60 x 40, which is smaller than the
    // 100 x 50 frame asked for below in both directions.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    PixWindowRec* reference =
        NewPixWindow(nullptr, reinterpret_cast<ZrWidget>(window), nullptr, nullptr, 0);
    HDC dc = GetDC(window);
    double mmX = GetDeviceCaps(dc, HORZSIZE), mmY = GetDeviceCaps(dc, VERTSIZE);
    double resX = GetDeviceCaps(dc, HORZRES), resY = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(window, dc);
    RectValue rect = MakeRect(0, 0, 100, 50);
    // Unlike NewEnhMetaFilePixWindow this returns the bare metafile DC, which GDI's own
    // CloseEnhMetaFile turns into the metafile.
    HDC__* meta = ZrCreateEnhMetaFile(reference, nullptr, "cut", &rect);
    ASSERT_NE(meta, nullptr);
    HENHMETAFILE emf = CloseEnhMetaFile(meta);
    ENHMETAHEADER h;
    ASSERT_NE(GetEnhMetaFileHeader(emf, sizeof h, &h), 0u);
    // The edges are those of the window, 60 and 40, not the 100 and 50 asked for.
    EXPECT_EQ(h.rclFrame.right, LONG(std::trunc(60 * mmX * 100 / resX)));
    EXPECT_EQ(h.rclFrame.bottom, LONG(std::trunc(40 * mmY * 100 / resY)));
    DeleteEnhMetaFile(emf);
    ZrClearPixWindow(reference);
    DestroyWindow(window);
}

TEST_F(Pictures, EmptyFrameIsReportedAndTheMetafileMadeAllTheSame)
{
    MemCanvas reference(8, 8);
    // A width of zero is enough to make the frame empty, although its height is 20.
    RectValue rect = MakeRect(10, 10, 0, 20);
    PixWindowRec* meta = NewEnhMetaFilePixWindow(reference.px, nullptr, nullptr, &rect);
    EXPECT_TRUE(Reported("ZrCreateEnhMetaFile: Invalid bounding rect (left "));
    ASSERT_NE(meta, nullptr);
    ZrDeleteEnhMetaFile(ZrCloseEnhMetaFile(meta));
    ZrClearPixWindow(meta);
    // Without a reference there is no metafile at all, whereas an empty frame still yields one.
    EXPECT_EQ(ZrCreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr), nullptr);
}

// Fills the stack below the caller with a letter, as earlier calls leave it: a description read
// past its end then carries the letter into the picture.
[[gnu::noinline]] void FillStackWithLetters()
{
    // The array is volatile so that the writes, which nobody reads, are not dropped. The function
    // is kept out of line so that the letters lie in a frame of its own, where the frames of the
    // next calls will be.
    volatile char junk[4096];
    for (auto& c : junk) c = 'b';
}

TEST_F(Pictures, DescriptionCarriesTheVersionAndACutCopyOfTheCallersText)
{
    // 560 is shown as 5.60. Without a description the version is left out, even though the source
    // is set for all three cases.
    ZrSetDrawingFileVersionSource([]() -> int32_t { return 560; });
    std::string longText(250, 'd');
    // The application text and the picture's name, as the window system keeps them.
    const struct {
        // The whole description is held to 200 bytes. "Ostravend 5.60" takes 14 and the nulls 3,
        // which leaves 183 of the 250 letters for the name.
        const char* description;
        std::string application, name;
    } cases[] = {
        {nullptr, "Ostravend", ""},
        {"plan", "Ostravend 5.60", "plan"},
        {longText.c_str(), "Ostravend 5.60", std::string(200 - 14 - 3, 'd')},
    };
    MemCanvas reference(8, 8);
    for (const auto& c : cases) {
        FillStackWithLetters();
        HDC__* dc = ZrCreateEnhMetaFile(reference.px, nullptr, c.description, nullptr);
        ASSERT_NE(dc, nullptr);
        HENHMETAFILE emf = CloseEnhMetaFile(dc);
        // The buffer is zeroed and larger than the description, so reading a string from it ends
        // inside it even where the text is cut.
        char text[512] = {};
        UINT length = GetEnhMetaFileDescriptionA(emf, sizeof text, text);
        DeleteEnhMetaFile(emf);
        ASSERT_GT(length, 0u);
        EXPECT_EQ(std::string(text), c.application);
        // The name starts one past the null that ends the application text: at 10 for "Ostravend",
        // at 15 when the version follows.
        EXPECT_EQ(std::string(text + c.application.size() + 1), c.name);
        EXPECT_LE(c.application.size() + c.name.size() + 3, 200u);
        // Nothing but nulls after the title: no byte of memory beyond the text.
        const size_t end = c.application.size() + 1 + c.name.size();
        ASSERT_LE(end, length);
        EXPECT_EQ(std::string(text + end, length - end), std::string(length - end, '\0'));
    }
    EXPECT_EQ(longText, std::string(250, 'd')) << "the caller's text is not changed";
}

TEST_F(Pictures, RecordedMetafilePlaysBackIntoAnyRectangle)
{
    MemCanvas reference(64, 48);
    RectValue frame = MakeRect(0, 0, 64, 48);
    std::string path = TempPath("recorded.emf");
    PixWindowRec* meta = NewEnhMetaFilePixWindow(reference.px, path.c_str(), "plan", &frame);
    ASSERT_NE(meta, nullptr);
    // The fill starts at (16, 12) and is 32 x 24, so it ends at 48 and 36: a centred box with
    // white around it, whose edges show shifts as well as wrong scales.
    ScrnFillRect(meta, 16.0, 12.0, 32.0, 24.0, MakeRgb(200, 0, 0));
    HENHMETAFILE__* emf = ZrCloseEnhMetaFile(meta);
    ZrClearPixWindow(meta);
    ASSERT_NE(emf, nullptr);

    // By name the metafile fills the whole pixel window: a memory DC's is the screen's size.
    MemCanvas probe(8, 8);
    const struct {
        int width, height;
        bool byName;
    } cases[] = {{64, 48, false},
                 {128, 96, false},
                 {int(PixWindowWidth(probe.px)), int(PixWindowHeight(probe.px)), true}};
    for (const auto& c : cases) {
        // By name no rectangle is passed, so the target bitmap is given the size that a memory
        // pixel window reports, to hold the whole playback.
        MemCanvas target(c.width, c.height);
        RectValue into = MakeRect(0, 0, c.width, c.height);
        int played = c.byName ? ZrPlayEnhMetaFileByName(target.px, path.c_str())
                              : ZrPlayEnhMetaFile(target.px, emf, &into);
        EXPECT_NE(played, 0);
        RECT ink;
        ASSERT_TRUE(target.InkBox(&ink)) << c.width;
        double sx = c.width / 64.0, sy = c.height / 48.0;
        // An edge may be off by one recorded pixel, scaled, and one target pixel more. At 128 x 96
        // the left edge is expected at 32, give or take 3.
        EXPECT_NEAR(ink.left, 16 * sx, sx + 1);
        EXPECT_NEAR(ink.top, 12 * sy, sy + 1);
        EXPECT_NEAR(ink.right, 48 * sx - 1, sx + 1);
        EXPECT_NEAR(ink.bottom, 36 * sy - 1, sy + 1);
        EXPECT_EQ(target.At(c.width / 2, c.height / 2), 0xC80000u);
    }
    ZrDeleteEnhMetaFile(emf);

    MemCanvas target(8, 8);
    EXPECT_EQ(ZrPlayEnhMetaFileByName(target.px, TempPath("missing.emf").c_str()), 0);
    EXPECT_EQ(ZrPlayEnhMetaFile(target.px, nullptr), 0);
    EXPECT_EQ(ZrPlayEnhMetaFile(nullptr, emf), 0);
}

namespace {

// A font record of the extended form: "Arial", then bytes left over after the face name, the full
// name and the style, and in the padding; the end record follows.
std::vector<uint8_t> FontRecords(uint32_t length, bool dirty)
{
    // The font record is followed by an end record of 20 bytes; zeroing the buffer makes the names
    // end right after their text.
    std::vector<uint8_t> bits(length + 20, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bits[at + i] = uint8_t(v >> (8 * i));
    };
    // Type first, then length, both little-endian, as a metafile record starts. 82 is the type of
    // the extended font record and 14, further down, that of the end record.
    put32(0, 82);
    put32(4, length);
    const char* face = "Arial";
    // The face name is stored in two-byte characters from offset 40. The low bytes are written
    // here and the high ones stay zero.
    for (size_t i = 0; face[i]; ++i) bits[40 + 2 * i] = uint8_t(face[i]);
    // The first place, 54, is character 7 of the face name, past the null at character 5. The
    // others lie at 112, 236 and 330; a record of 104 bytes ends before them and gets just the
    // first.
    if (dirty)
        for (size_t at : {size_t(40 + 2 * 7), size_t(104 + 8), size_t(232 + 4), size_t(330)})
            if (at < length) bits[at] = 0xde;
    put32(length, 14);
    put32(length + 4, 20);
    return bits;
}

}  // namespace

TEST_F(Pictures, FontRecordsKeepNothingAfterTheirNames)
{
    // The result counts records changed, not places: four stray bytes in one record still give 1,
    // and a record with nothing to clear gives 0.
    const struct {
        uint32_t length;
        bool dirty;
        size_t cleared;
    } cases[] = {{332, true, 1}, {360, true, 1}, {104, true, 1}, {332, false, 0}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bits = FontRecords(c.length, c.dirty);
        EXPECT_EQ(ZrClearEnhMetaFontNames(bits.data(), bits.size()), c.cleared) << c.length;
        // Comparing with the same record built without stray bytes shows both that they are gone
        // and that nothing else, the end record included, was touched.
        std::vector<uint8_t> want = FontRecords(c.length, false);
        EXPECT_EQ(bits, want) << c.length;
    }
    // A name that fills its field has no end to clear after; a record longer than the image
    // stops the walk before it is touched.
    std::vector<uint8_t> full = FontRecords(332, false);
    // 32 characters of two bytes fill offsets 40 to 103, the whole field, and leave no null in it.
    for (size_t i = 0; i < 32; ++i) full[40 + 2 * i] = 'W';
    std::vector<uint8_t> kept = full;
    EXPECT_EQ(ZrClearEnhMetaFontNames(full.data(), full.size()), 0u);
    EXPECT_EQ(full, kept);
    std::vector<uint8_t> cut = FontRecords(332, true);
    // The record states 332 bytes but 300 remain, so its stray bytes are there and must be left as
    // they are.
    cut.resize(300);
    kept = cut;
    EXPECT_EQ(ZrClearEnhMetaFontNames(cut.data(), cut.size()), 0u);
    EXPECT_EQ(cut, kept);
}

TEST_F(Pictures, MetafilesWithTextAreWrittenWithTheirFontNamesCleared)
{
    MemCanvas reference(64, 48);
    RectValue frame = MakeRect(0, 0, 64, 48);
    const std::string path = TempPath("fonts.emf");
    // The metafile is made once in memory and once with a file behind it.
    for (bool toFile : {false, true}) {
        PixWindowRec* meta =
            NewEnhMetaFilePixWindow(reference.px, toFile ? path.c_str() : nullptr, "text", &frame);
        ASSERT_NE(meta, nullptr);
        ScrnText(meta, 4, 30, 12, MakeFont(1, 0, 0), "Shelf", 0);
        ScrnText(meta, 4, 44, 9, MakeFont(1, 1, 0), "Bay", 0);
        HENHMETAFILE__* emf = ZrCloseEnhMetaFile(meta);
        ZrClearPixWindow(meta);
        ASSERT_NE(emf, nullptr);
        // Called without a buffer, GetEnhMetaFileBits returns the size needed.
        std::vector<uint8_t> bits(GetEnhMetaFileBits(emf, 0, nullptr));
        ASSERT_EQ(GetEnhMetaFileBits(emf, UINT(bits.size()), bits.data()), bits.size());
        ZrDeleteEnhMetaFile(emf);
        std::vector<std::vector<uint8_t>> images = {bits};
        // The file is read back separately, since clean names in the returned metafile would not
        // prove that those on disk were cleared as well.
        if (toFile) images.push_back(ReadAll(path));
        for (std::vector<uint8_t>& image : images) {
            int fonts = 0;
            for (size_t at = 0; at + 8 <= image.size();) {
                uint32_t type, length;
                std::memcpy(&type, &image[at], 4);
                std::memcpy(&length, &image[at + 4], 4);
                // A record shorter than its own eight-byte start cannot be stepped over; a length
                // of 0 would keep the walk at the same place for good.
                if (length < 8) break;
                fonts += type == 82;
                at += length;
            }
            // Without a font record in the image the check after this one would pass with nothing
            // examined.
            EXPECT_GE(fonts, 1) << toFile;
            // Clearing again finds nothing to change, which shows that the names were cleared when
            // the metafile was closed.
            EXPECT_EQ(ZrClearEnhMetaFontNames(image.data(), image.size()), 0u) << toFile;
        }
    }
    std::filesystem::remove(path);
}

TEST_F(Pictures, DamagedMetafilesAreRefusedWithAReason)
{
    std::vector<uint8_t> good = ReadAll(ZR_DRAW_DATA "/plan.emf");
    // The header fields overwritten below lie within the first 200 bytes, so the patches stay
    // inside the image.
    ASSERT_GT(good.size(), 200u);
    // The undamaged file is read first: if it were refused, the refusals below would prove
    // nothing. Success leaves an empty reason behind.
    HENHMETAFILE__* emf = ZrReadEnhMetaFile(ZR_DRAW_DATA "/plan.emf");
    ASSERT_NE(emf, nullptr) << ZrEnhMetaFileError();
    EXPECT_STREQ(ZrEnhMetaFileError(), "");
    ZrDeleteEnhMetaFile(emf);

    // Makes a damaged copy by overwriting four bytes at an offset; the good image stays as it is
    // for the next case.
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> v = good;
        std::memcpy(v.data() + at, &value, 4);
        return v;
    };
    // The header's own length stands at offset 4, and the next record starts right behind it, so
    // headerSize + 4 is the place of that record's length.
    uint32_t headerSize;
    std::memcpy(&headerSize, good.data() + 4, 4);
    // Where the first record of a kind starts.
    auto record = [&](uint32_t type) {
        // The walk goes from record to record by their lengths and stops at a length of 0, which
        // would not move it on. The expectation at the end fails when the kind is not in the file,
        // as the patch would then hit some other record.
        size_t at = 0;
        uint32_t t = 0, size = 0;
        while (at + 8 <= good.size()) {
            std::memcpy(&t, good.data() + at, 4);
            std::memcpy(&size, good.data() + at + 4, 4);
            if (t == type || size == 0) break;
            at += size;
        }
        EXPECT_EQ(t, type);
        return at;
    };
    // The cases damage one thing each, so a refusal points to the check for it. Offsets up to 84
    // are fields of the header; those added to record(...) count from the start of that record,
    // whose first eight bytes are its type and length.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"no signature", with(40, 0x12345678)},
        {"record size past the end", with(headerSize + 4, 0x7FFFFFF0)},
        {"record size not a multiple of four", with(headerSize + 4, 10)},
        {"more records promised", with(52, 1000)},
        {"a pen two billion pixels wide", with(record(EMR_CREATEPEN) + 16, 0x80000000)},
        {"a stock object deleted", with(record(EMR_DELETEOBJECT) + 8, 0x80000002)},
        {"a font 33000 pixels high", with(record(EMR_EXTCREATEFONTINDIRECTW) + 12, 33010)},
        {"a handle outside the table", with(record(EMR_SELECTOBJECT) + 8, 999)},
        {"an inverted frame", with(36, 0xFFFFFFFF)},
        {"a reference device of a billion millimetres", with(84, 0x20000000)},
        {"an ellipse a billion pixels wide", with(record(EMR_ELLIPSE) + 16, 1000000000)},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        std::string path = TempPath("damaged.emf");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before it is read.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        // A refusal has to leave a reason, in contrast to the empty text after the good file.
        EXPECT_EQ(ZrReadEnhMetaFile(path.c_str()), nullptr) << c.what;
        EXPECT_STRNE(ZrEnhMetaFileError(), "") << c.what;
        MemCanvas target(8, 8);
        // Playing by name must refuse the same files, so damaged records do not reach the target
        // through that way either.
        EXPECT_EQ(ZrPlayEnhMetaFileByName(target.px, path.c_str()), 0) << c.what;
    }
}

TEST_F(Pictures, MetaPrintFileLivesInTheUserDataFolder)
{
    std::string path = MetaPrintFile();
    EXPECT_EQ(path, std::string(GetUserDataDir()) + "/metaprint.emf");
    // The folder is the user's own and may hold a file from earlier use; the refusal to play can
    // be checked just when there is none.
    if (!std::filesystem::exists(path)) {
        MemCanvas target(8, 8);
        EXPECT_EQ(PlayMetaPrintFile(target.px), 0);
    }
}

// ---- Capture ----

TEST_F(Pictures, MemoryPixelWindowBecomesADibAndKeepsItsBitmap)
{
    MemCanvas canvas(20, 10);
    RECT left = {0, 0, 10, 10}, right = {10, 0, 20, 10};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(canvas.dc, &left, red);
    FillRect(canvas.dc, &right, blue);
    DibOwner dib(ZrMemPxToDIB(canvas.px));
    ASSERT_NE(dib.dib, nullptr);
    RectValue size = ZrGetDIBRect(dib.dib);
    EXPECT_EQ(size.width, 20);
    EXPECT_EQ(size.height, 10);
    // Columns 9 and 10 lie on both sides of the colour change and 0 and 19 at the ends, so a shift
    // by one column or swapped halves would show; rows 0 and 9 do the same for the height.
    for (int y : {0, 9})
        for (int x : {0, 9, 10, 19}) EXPECT_EQ(DibPixel(dib.dib, x, y), x < 10 ? 0xFF0000u : 0xFFu);
    // Reading a bitmap's bits may need it out of its DC for a moment. The same bitmap has to be
    // selected again afterwards, or later drawing would go elsewhere.
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_BITMAP), canvas.bitmap) << "still drawing there";

    // A compatible memory pixel window gives back the bitmap it was made with while it is read.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    PixWindowRec* windowPx =
        NewPixWindow(nullptr, reinterpret_cast<ZrWidget>(window), nullptr, nullptr, 0);
    PixWindowRec* memPx = CreateCompatibleMemPx(windowPx, 8, 6);
    ASSERT_NE(memPx, nullptr);
    RECT all = {0, 0, 8, 6};
    FillRect(memPx->dc, &all, red);
    DibOwner compatible(ZrMemPxToDIB(memPx));
    ASSERT_NE(compatible.dib, nullptr);
    // (7, 5) is the last pixel of the 8 x 6 bitmap, so a picture that came out too small would
    // miss it.
    EXPECT_EQ(DibPixel(compatible.dib, 7, 5), 0xFF0000u);
    EXPECT_EQ(ZrMemPxToDIB(windowPx), nullptr) << "a window is captured, not read as memory";
    DeleteCompatibleMemPx(memPx);
    ZrClearPixWindow(windowPx);
    DestroyWindow(window);
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(Pictures, PrinterPixelWindowsAreNeverCaptured)
{
    MemCanvas canvas(8, 8);
    // The last argument marks the pixel window as a printer's. It shares the canvas's DC, which
    // can be read, so the refusals below follow from the mark and not from the device.
    PixWindowRec* printer = NewPixWindow(nullptr, nullptr, canvas.dc, nullptr, 1);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(ZrMemPxToDIB(printer), nullptr);
    EXPECT_EQ(ZrCaptureWindowDIB(printer, nullptr), nullptr);
    HENHMETAFILE emf = ZrReadEnhMetaFile(ZR_DRAW_DATA "/plan.emf");
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(ZrPlayEnhMetaFileToDIB(printer, emf, 0, 0, 8, 8), nullptr);
    EXPECT_EQ(ZrPlayEnhMetaFileFileToDIB(printer, ZR_DRAW_DATA "/plan.emf", 0, 0, 8, 8), nullptr);
    // The same metafile and DC without the printer mark do give a picture.
    DibOwner fromCanvas(ZrPlayEnhMetaFileToDIB(canvas.px, emf, 0, 0, 8, 8));
    EXPECT_NE(fromCanvas.dib, nullptr);
    DeleteEnhMetaFile(emf);
    // The DC belongs to the canvas, which deletes it itself, so the record gives it up before it
    // is cleared.
    printer->dc = nullptr;
    ZrClearPixWindow(printer);
}

TEST_F(Pictures, WindowCaptureTakesTheLimitsSizeFromTheTopLeft)
{
    // The window is visible and topmost so that nothing covers it where its content is taken from
    // the screen.
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                  200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // The pending paint is carried out now; coming later, it would wipe out the two halves filled
    // below.
    UpdateWindow(window);
    HDC dc = GetDC(window);
    RECT left = {0, 0, 150, 200}, right = {150, 0, 300, 200};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    ReleaseDC(window, dc);
    PixWindowRec* px =
        NewPixWindow(nullptr, reinterpret_cast<ZrWidget>(window), nullptr, nullptr, 0);
    // The limit is applied side by side: width 100 cuts the window's 300, while height 500 is more
    // than the window has and leaves 200.
    RectValue limit = MakeRect(0, 0, 100, 500);
    DibOwner part(ZrCaptureWindowDIB(px, &limit));
    DibOwner whole(ZrCaptureWindowDIB(px, nullptr));
    ASSERT_NE(part.dib, nullptr);
    ASSERT_NE(whole.dib, nullptr);
    RectValue size = ZrGetDIBRect(part.dib);
    EXPECT_EQ(size.width, 100);
    EXPECT_EQ(size.height, 200);
    EXPECT_EQ(DibPixel(part.dib, 50, 100), 0xFF0000u);
    size = ZrGetDIBRect(whole.dib);
    EXPECT_EQ(size.width, 300);
    // Column 250 lies in the blue half, beyond what the limited capture could reach, so the whole
    // width was taken.
    EXPECT_EQ(DibPixel(whole.dib, 250, 100), 0xFFu);
    ZrClearPixWindow(px);
    DestroyWindow(window);
    DeleteObject(red);
    DeleteObject(blue);
}

TEST_F(Pictures, HalfSizeAveragesBlocksOfFourInEveryFormat)
{
    // Four source pixels of a 2 x 2 block as blue, green, red channel values, packed per format
    // and averaged by hand: sum / 4, truncated.
    struct Channels {
        unsigned b, g, r;
    };
    // Blue sums to 280 and red to 304, giving 70 and 76. Their values are multiples of 8 and
    // survive the five-bit fields unchanged; green 252 does not in the 15-bit format, where it
    // becomes 248.
    const Channels block[4] = {{8, 252, 16}, {24, 252, 248}, {0, 252, 40}, {248, 252, 0}};
    for (int format : {32, 24, 16, 15}) {
        int bytes = format >= 24 ? format / 8 : 2;
        // Rows are packed without padding and their length is passed along as 2 * bytes. For 24
        // bits that is 6, not a multiple of four, so the length passed has to be used.
        std::vector<uint8_t> rows(size_t(2 * 2 * bytes));
        for (int i = 0; i < 4; ++i) {
            const Channels& c = block[i];
            uint8_t* p = rows.data() + size_t(i * bytes);
            if (bytes >= 3) {
                p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r);
            } else {
                // Red stands in the top field, then green, then blue. The first pixel in 5-6-5 is
                // 2 * 2048 + 63 * 32 + 1 = 6113; with 15 bits green has five bits and red starts
                // one bit lower.
                unsigned v = format == 16 ? (c.r / 8) * 2048 + (c.g / 4) * 32 + c.b / 8
                                          : (c.r / 8) * 1024 + (c.g / 8) * 32 + c.b / 8;
                p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
            }
        }
        DibOwner half(ZrHalfDIBFromBits(rows.data(), 2, 2, 2 * bytes, format));
        ASSERT_NE(half.dib, nullptr) << format;
        unsigned want[3] = {0, 0, 0};
        for (const Channels& c : block) {
            // What survives of each channel in the format.
            unsigned gStep = format == 16 ? 4 : format == 15 ? 8 : 1;
            unsigned step = format <= 16 ? 8 : 1;
            // Dividing and multiplying by the step drops the bits that the format cannot hold,
            // before the sum is made, as packing does.
            want[0] += c.b / step * step;
            want[1] += c.g / gStep * gStep;
            want[2] += c.r / step * step;
        }
        uint32_t got = DibPixel(half.dib, 0, 0);
        EXPECT_EQ(Channel(got, 0), int(want[0] / 4)) << format;
        EXPECT_EQ(Channel(got, 1), int(want[1] / 4)) << format;
        EXPECT_EQ(Channel(got, 2), int(want[2] / 4)) << format;
    }
    // Green field 63 in four 5-6-5 pixels.
    uint8_t green[8];
    // 0x07E0 is a full green field with red and blue empty. Four times 63 is 252, more than six
    // bits hold, so a sum made inside the packed field would spill into red; the right answer is
    // green 252 and nothing else.
    for (int i = 0; i < 4; ++i) green[2 * i] = 0xE0, green[2 * i + 1] = 0x07;
    DibOwner g(ZrHalfDIBFromBits(green, 2, 2, 4, 16));
    EXPECT_EQ(DibPixel(g.dib, 0, 0), 252u << 8);
    // An odd width leaves pixels without a full block of four, and is refused like a format that
    // is not among the four above.
    EXPECT_EQ(ZrHalfDIBFromBits(green, 1, 2, 4, 16), nullptr) << "odd width";
    EXPECT_EQ(ZrHalfDIBFromBits(green, 2, 2, 4, 8), nullptr) << "no such format";
}

TEST_F(Pictures, ThumbnailOfAMemoryPixelWindowHalvesItAndRefusesOddSizes)
{
    uint32_t r, g, b;
    int format = ZrGetScreenPixelFormat(&r, &g, &b, 1);
    ASSERT_NE(format, 0);
    // The three masks are optional: with null pointers the same format is returned.
    EXPECT_EQ(ZrGetScreenPixelFormat(nullptr, nullptr, nullptr, 0), format);
    HDC screen = GetDC(nullptr);
    int screenBits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    // The masks are compared just on a 32-bit screen, since other depths place their channels
    // differently.
    if (screenBits == 32) {
        EXPECT_EQ(format, 32);
        EXPECT_EQ(r, 0xFF0000u);
        EXPECT_EQ(b, 0xFFu);
    }
    // Halving depends on the screen's format, so on an unsupported one the test ends here with the
    // format named.
    ASSERT_EQ(ZrIsScreenFormatSupported(), 1) << "format " << format;

    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    PixWindowRec* windowPx =
        NewPixWindow(nullptr, reinterpret_cast<ZrWidget>(window), nullptr, nullptr, 0);
    auto colour = [](int x, int y) {
        // The channels change at different rates along x and y, so swapped channels, rows or
        // columns give wrong averages.
        return RGB((x * 5) & 0xFF, (y * 3) & 0xFF, (x + 2 * y) & 0xFF);
    };
    // Width 100 halves to 50; 101 is odd and has to give no picture.
    for (int width : {100, 101}) {
        PixWindowRec* memPx = CreateCompatibleMemPx(windowPx, width, 80);
        ASSERT_NE(memPx, nullptr);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < width; ++x) SetPixelV(memPx->dc, x, y, colour(x, y));
        DibOwner half(ZrMemPxToHalfDIB(memPx));
        if (width % 2) {
            EXPECT_EQ(half.dib, nullptr);
        } else {
            ASSERT_NE(half.dib, nullptr);
            int bits = 0;
            RectValue size;
            ZrGetDIBInfo(half.dib, &size, &bits);
            EXPECT_EQ(size.width, 50);
            EXPECT_EQ(size.height, 40);
            // The thumbnail has 24 bits whatever the depth of the screen.
            EXPECT_EQ(bits, 24);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 50; ++x) {
                    unsigned want[3] = {0, 0, 0};
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            COLORREF c = colour(2 * x + dx, 2 * y + dy);
                            // The four pixels of the block are summed and the sum divided by 4,
                            // truncated. For thumbnail pixel (0, 0) red is 0 + 5 + 0 + 5 = 10 and
                            // gives 2, green 6 gives 1 and blue 6 gives 1.
                            want[0] += GetBValue(c), want[1] += GetGValue(c),
                                want[2] += GetRValue(c);
                        }
                    uint32_t got = DibPixel(half.dib, x, y);
                    for (int i = 0; i < 3; ++i)
                        ASSERT_EQ(Channel(got, i), int(want[i] / 4)) << x << "," << y;
                }
        }
        DeleteCompatibleMemPx(memPx);
    }
    ZrClearPixWindow(windowPx);
    DestroyWindow(window);
}

// ---- Metafiles rendered to pictures ----

// With its labels apart, a text whose box meets an earlier text's is left out of the picture;
// a text clear of the others stays. Two labels side by side overlap by half, a third stands
// below them.
TEST_F(Pictures, MetafileRenderedWithLabelsApartLeavesOutATextOverAnother)
{
    MemCanvas reference(8, 8);
    HDC__* dc = ZrCreateEnhMetaFile(reference.px, nullptr, "labels", nullptr);
    ASSERT_NE(dc, nullptr);
    const char* label = "WWWWWW";
    HFONT font = CreateFontA(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(font, nullptr);
    // The label is measured in the reference DC with the same font, since the places of the three
    // texts depend on its size.
    HGDIOBJ kept = SelectObject(reference.dc, font);
    SIZE size {};
    ASSERT_TRUE(GetTextExtentPoint32A(reference.dc, label, int(std::strlen(label)), &size));
    SelectObject(reference.dc, kept);
    ASSERT_GT(size.cx, 0);
    SelectObject(dc, font);
    TextOutA(dc, 0, 0, label, int(std::strlen(label)));
    // Starting at half the width, the two labels together are one and a half labels wide. The
    // third starts at three heights, so the texts span four heights and the middle of the picture
    // falls in the gap between the rows.
    TextOutA(dc, size.cx / 2, 0, label, int(std::strlen(label)));
    TextOutA(dc, 0, 3 * size.cy, label, int(std::strlen(label)));
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    DeleteObject(font);
    const std::string emfPath = TempPath("labels.emf");
    // The copy writes the file and also returns a handle to it, which is deleted at once; the file
    // stays.
    DeleteEnhMetaFile(CopyEnhMetaFileA(emf, emfPath.c_str()));
    DeleteEnhMetaFile(emf);

    // The rightmost inked column of the upper and of the lower half, -1 where it has none.
    const uint32_t window = Rgb24(GetSysColor(COLOR_WINDOW));
    auto rightmost = [&](const std::string& bmp, bool upper) {
        DibOwner dib(ZrLoadDIB(bmp.c_str()));
        int found = -1;
        // -2 tells a picture that could not be loaded from one without ink, which gives -1.
        if (!dib.dib) return -2;
        for (int y = upper ? 0 : 100; y < (upper ? 100 : 200); ++y)
            for (int x = 0; x < 200; ++x)
                if (DibPixel(dib.dib, x, y) != window) found = std::max(found, x);
        return found;
    };
    const std::string plain = TempPath("labels-plain.bmp"), apart = TempPath("labels-apart.bmp");
    ASSERT_EQ(
        ZrCreateDIBFromEnhMetaFileName(plain.c_str(), emfPath.c_str(), MakeRect(0, 0, 200, 200)),
        1);
    // The added last argument 1 asks for labels apart; the call before leaves it out and draws all
    // three.
    ASSERT_EQ(
        ZrCreateDIBFromEnhMetaFileName(apart.c_str(), emfPath.c_str(), MakeRect(0, 0, 200, 200), 1),
        1);
    const int plainTop = rightmost(plain, true), apartTop = rightmost(apart, true);
    const int plainBottom = rightmost(plain, false), apartBottom = rightmost(apart, false);
    std::filesystem::create_directories("artifacts");
    std::filesystem::copy_file(apart, "artifacts/emf-labels-apart.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    // Both labels drawn reach across the whole width; the first alone about two thirds of it.
    EXPECT_GT(plainTop, 180);
    EXPECT_GE(apartTop, 0) << "the first label is gone too";
    // With the text spread over 200 columns the first label alone should end near 133, well below
    // the limit of about 160.
    EXPECT_LT(apartTop, plainTop - 40) << "the overlapping label is still drawn";
    EXPECT_GE(apartBottom, 0) << "the label clear of the others is gone";
    // The lower label ends in the same place in both pictures, so leaving out a text does not
    // change the scale or the position of the rest.
    EXPECT_NEAR(apartBottom, plainBottom, 1);
}

TEST_F(Pictures, MetafileIsRenderedCentredWithItsAspectAndSavedAsBmp)
{
    MemCanvas reference(8, 8);
    HDC__* dc = ZrCreateEnhMetaFile(reference.px, nullptr, "wide", nullptr);
    ASSERT_NE(dc, nullptr);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Without a pen the rectangle loses its last column and row, so 201 x 101 fills 200 x 100
    // pixels.
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 201, 101);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ENHMETAHEADER h;
    ASSERT_NE(GetEnhMetaFileHeader(emf, sizeof h, &h), 0u);
    // Bounds 200 wide and 100 high would give an aspect of 2, and from it a height of 50 and a top
    // of 25 in the square picture; the real bounds are read from the header.
    double aspect =
        double(h.rclBounds.right - h.rclBounds.left) / double(h.rclBounds.bottom - h.rclBounds.top);
    // Into 100 x 100: full width, the height by the aspect, centred.
    double height = 100 / aspect, top = 50 - height / 2;

    std::string out = TempPath("render.bmp");
    // A file is already there, so the rendering has to replace it. The check for the ".new" name
    // further on shows that no partly written file is left beside it.
    std::ofstream(out) << "old picture";
    ASSERT_EQ(ZrCreateDIBFromEnhMetaFileHandle(out.c_str(), emf, MakeRect(0, 0, 100, 100)), 1);
    EXPECT_FALSE(std::filesystem::exists(out + ".new"));
    DibOwner dib(ZrLoadDIB(out.c_str()));
    ASSERT_NE(dib.dib, nullptr) << ZrDIBLoadError();
    RectValue size = ZrGetDIBRect(dib.dib);
    EXPECT_EQ(size.width, 100);
    EXPECT_EQ(size.height, 100);
    uint32_t window = Rgb24(GetSysColor(COLOR_WINDOW));
    harness::Capture expected;
    expected.width = expected.height = 100;
    int wrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Rows between top and top + height are black over the full width; above and below,
            // the picture keeps the system's window colour.
            bool inside = y >= top && y < top + height;
            uint32_t want = inside ? kBlack : window;
            expected.pixels.push_back(want);
            // A pixel's width of slack at the picture's edges.
            bool edge = std::fabs(y - top) < 1.5 || std::fabs(y - (top + height)) < 1.5;
            // Rows within 1.5 of an edge are not compared, as rounding decides their colour; the
            // rest must match exactly.
            if (!edge && DibPixel(dib.dib, x, y) != want) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    std::filesystem::create_directories("artifacts");
    std::filesystem::copy_file(out, "artifacts/emf-render.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    // The expected picture is saved beside the rendered one, so the two can be compared by eye
    // when the count is not 0.
    EXPECT_TRUE(harness::SaveShot(expected, "artifacts/emf-render-expected.bmp"));

    // The file form reads the metafile from disk; a failure leaves the previous picture alone.
    std::string emfPath = TempPath("wide.emf");
    // The metafile is written to disk and both handles released, so the call below depends on the
    // file alone.
    HENHMETAFILE copy = CopyEnhMetaFileA(emf, emfPath.c_str());
    DeleteEnhMetaFile(copy);
    DeleteEnhMetaFile(emf);
    EXPECT_EQ(ZrCreateDIBFromEnhMetaFileName(out.c_str(), emfPath.c_str(), MakeRect(0, 0, 40, 20)),
              1);
    DibOwner small(ZrLoadDIB(out.c_str()));
    ASSERT_NE(small.dib, nullptr);
    // The new size shows that the 100 x 100 picture under the same name was replaced.
    EXPECT_EQ(ZrGetDIBRect(small.dib).width, 40);
    // The bytes are kept before the failing call. Its metafile does not exist, so it must return 0
    // and leave this content as it is, neither emptied nor rewritten.
    std::vector<uint8_t> before = ReadAll(out);
    EXPECT_EQ(ZrCreateDIBFromEnhMetaFileName(out.c_str(), TempPath("none.emf").c_str(),
                                             MakeRect(0, 0, 40, 20)),
              0);
    EXPECT_EQ(ReadAll(out), before);
}
