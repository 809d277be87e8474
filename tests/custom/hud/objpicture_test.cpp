// Pictures of objects: bitmaps of a given size (fitted and centred, or at a scale), BMP files of
// the drawing and of a group, and enhanced metafiles, each drawn through a private window while
// the drawing window keeps its objects, their order of drawing and its selection.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/capture.h"
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/custom/hud/objpicture.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

// Pixels of a DIB as 0xRRGGBB, top row first, for 24- and 32-bit DIBs.
struct DibPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    explicit DibPixels(DibHandle dib)
    {
        auto block = reinterpret_cast<HGLOBAL>(dib);
        auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
        if (!h) return;
        width = h->biWidth;
        height = std::abs(h->biHeight);
        int bytes = h->biBitCount / 8;
        if (bytes == 3 || bytes == 4) {
            int stride = (width * bytes + 3) & ~3;
            const uint8_t* bits = ZrDIBBits(h);
            for (int y = 0; y < height; y++) {
                int row = h->biHeight > 0 ? height - 1 - y : y;
                for (int x = 0; x < width; x++) {
                    const uint8_t* p = bits + row * stride + x * bytes;
                    rgb.push_back((p[2] << 16) | (p[1] << 8) | p[0]);
                }
            }
        }
        GlobalUnlock(block);
    }
    // The box of pixels of the colour; false when there is none.
    bool Box(uint32_t colour, RECT* box) const
    {
        *box = {width, height, -1, -1};
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                if (rgb[y * width + x] == colour) {
                    box->left = std::min<LONG>(box->left, x);
                    box->top = std::min<LONG>(box->top, y);
                    box->right = std::max<LONG>(box->right, x + 1);
                    box->bottom = std::max<LONG>(box->bottom, y + 1);
                }
        return box->right > 0;
    }
};

constexpr uint32_t kBoard = 0xC81E1E;  // the boards' fill, 0xRRGGBB
constexpr uint32_t kOther = 0x1E64C8;

class ObjPicture : public CurDrawingTest {
protected:
    void TearDown() override
    {
        SetPrinting(0);
        CurDrawingTest::TearDown();
    }

    // A class whose objects are a filled board of w by h metres from their position.
    SnapperClass* Board(const char* name, double w, double h, uint32_t colour)
    {
        SnapperClass* klass = MakeClass(name);
        Graph* graph = NewGShadeRect(1, 0, 0, 0, w, h);
        static_cast<GShade*>(graph)->shadeColor =
            MakeRgb((colour >> 16) & 255, (colour >> 8) & 255, colour & 255);
        PutClassGraphs(klass, graph, nullptr);
        return klass;
    }

    static HashSet* SetOf(std::initializer_list<Snapper*> objs)
    {
        HashSet* set = NewHash(8);
        for (Snapper* o : objs) PutHashSet(set, reinterpret_cast<intptr_t>(o));
        return set;
    }

    static double PixelsPerMetre() { return GetDeviceCaps(ScreenDc(), LOGPIXELSX) / 0.0254; }
    static HDC ScreenDc()
    {
        static HDC dc = GetDC(nullptr);
        return dc;
    }
};

// A picture of the drawing or of some of its objects leaves the view's order as it was: it
// decides what lies on top and the order a saved drawing lists its objects in.
TEST_F(ObjPicture, APictureKeepsTheOrderOfTheObjects)
{
    std::vector<Snapper*> placed;
    SnapperClass* board = Board("Order", 0.5, 0.5, kBoard);
    for (int i = 0; i < 12; i++) placed.push_back(Place(board, (i % 4) * 0.6, (i / 4) * 0.6));
    auto order = [] {
        std::vector<Snapper*> objs;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
            objs.push_back(e->link->obj);
        return objs;
    };
    const std::vector<Snapper*> before = order();
    ASSERT_EQ(before.size(), placed.size());
    ZrFreeDIB(RenderDrawingToDIB(60, 40));
    EXPECT_EQ(order(), before) << "the whole drawing";
    // Some of them: they do not come to the front (a photograph's picture of the solids alone
    // moved them to the end of the saved drawing).
    HashSet* set = SetOf({placed[1], placed[5], placed[8], placed[10]});
    ZrFreeDIB(RenderObjectsToDIB(set, 60, 40, 0));
    DeleteHash(set);
    EXPECT_EQ(order(), before) << "some of them";
}

// A board rendered into a picture: the larger ratio decides the scale and the board lies centred
// along the other side.
TEST_F(ObjPicture, FitsTheLargerRatioAndCentresTheOtherSide)
{
    struct Case {
        double w, h;
        int pw, ph;
    } cases[] = {{0.5, 2, 200, 200}, {3, 1, 200, 200}, {1, 1, 300, 100}, {0.02, 0.01, 64, 64}};
    int serial = 0;
    for (const Case& c : cases) {
        std::string name = "Board" + std::to_string(++serial);
        Snapper* obj = Place(Board(name.c_str(), c.w, c.h, kBoard), 4, 3);
        HashSet* set = SetOf({obj});
        DibHandle dib = RenderObjectsToDIB(set, c.pw, c.ph, 1);
        ASSERT_NE(dib, nullptr) << c.w;
        DibPixels pixels(dib);
        EXPECT_EQ(pixels.width, c.pw);
        EXPECT_EQ(pixels.height, c.ph);
        // Metres of the area per pixel of the picture.
        double rw = c.w + 0.02, rh = c.h + 0.02;
        double perPixel = std::max(rw / c.pw, rh / c.ph);
        double inkW = c.w / perPixel, inkH = c.h / perPixel;
        RECT box;
        ASSERT_TRUE(pixels.Box(kBoard, &box)) << c.w;
        EXPECT_NEAR(box.right - box.left, inkW, 2) << c.w;
        EXPECT_NEAR(box.bottom - box.top, inkH, 2) << c.w;
        EXPECT_NEAR((box.left + box.right) / 2.0, c.pw / 2.0, 1.5) << c.w;
        EXPECT_NEAR((box.top + box.bottom) / 2.0, c.ph / 2.0, 1.5) << c.w;
        EXPECT_EQ(pixels.rgb[0], 0xFFFFFFu) << c.w;
        ZrFreeDIB(dib);
        DeleteHash(set);
        RemoveFromView(obj, 0);
    }
}

TEST_F(ObjPicture, TheDrawingKeepsItsObjectsSelectionAndScreenLook)
{
    Snapper* a = Place(Board("A", 1, 1, kBoard), 0, 0);
    Snapper* b = Place(Board("B", 1, 1, kOther), 2, 0);
    SetWindowSelectObj(GetCurWindow(), a, nullptr);
    HashSet* set = SetOf({a, b});
    double zoom = GetViewZoom(GetCurView());
    PointValue origin = GetViewOrigin(GetCurView());
    DibHandle dib = RenderObjectsToDIB(set, 100, 50, 0);
    ASSERT_NE(dib, nullptr);
    ZrFreeDIB(dib);
    for (Snapper* o : {a, b}) {
        EXPECT_EQ(GetObjView(o), GetCurView());
        EXPECT_EQ(CountViewObjects(GetCurView()), 2);
    }
    EXPECT_EQ(GetWindowSelectObj(GetCurWindow()), a);
    EXPECT_EQ(IsPrinting(), 0);
    EXPECT_EQ(GetViewZoom(GetCurView()), zoom);
    EXPECT_EQ(GetViewOrigin(GetCurView()).x, origin.x);
    // Back in the drawing window's grid, where redraw and picking find them.
    EXPECT_TRUE(IsInGrid(a));
    EXPECT_TRUE(IsInGrid(b));
    // A print already running stays on.
    SetPrinting(1);
    ZrFreeDIB(RenderObjectsToDIB(set, 10, 10, 1));
    EXPECT_EQ(IsPrinting(), 1);
    DeleteHash(set);
}

TEST_F(ObjPicture, ObjectsThatDoNotPrintAreLeftOut)
{
    TempDir dir("objpicture");
    std::string path = (dir.path() / "none.bmp").string();
    Snapper* hidden = Place(Board("A", 1, 1, kOther), 0, 0);
    PutProp(hidden, &zp::DTNotOnPrinter, 1);
    EXPECT_EQ(RenderDrawingToDIB(50, 50), nullptr);
    EXPECT_EQ(SaveDrawingBitmap(path.c_str(), 50, 50), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(RenderGroupToDIB(nullptr, 50, 50), nullptr);
    Place(Board("B", 1, 1, kBoard), 0, 2);
    DibHandle dib = RenderDrawingToDIB(50, 50);
    ASSERT_NE(dib, nullptr);
    DibPixels pixels(dib);
    RECT box;
    EXPECT_TRUE(pixels.Box(kBoard, &box));
    EXPECT_FALSE(pixels.Box(kOther, &box));
    ZrFreeDIB(dib);
}

// At a scale the picture's size follows from the area: n pixels of the screen per model
// pixel-length; the area's corner is the picture's corner.
TEST_F(ObjPicture, AtAScaleTheAreaGivesTheSize)
{
    Snapper* obj = Place(Board("A", 1, 0.5, kBoard), 1, 1);
    HashSet* set = SetOf({obj});
    for (double n : {50.0, 200.0}) {
        DibHandle dib = RenderObjectsAtScale(set, 1, 1, 2, 1, n);
        ASSERT_NE(dib, nullptr);
        DibPixels pixels(dib);
        EXPECT_EQ(pixels.width, int(2 * PixelsPerMetre() / n));
        EXPECT_EQ(pixels.height, int(1 * PixelsPerMetre() / n));
        RECT box;
        ASSERT_TRUE(pixels.Box(kBoard, &box));
        EXPECT_LE(box.left, 1);
        EXPECT_LE(box.top, 1);
        EXPECT_NEAR(box.right, PixelsPerMetre() / n, 2);
        EXPECT_NEAR(box.bottom, 0.5 * PixelsPerMetre() / n, 2);
        ZrFreeDIB(dib);
    }
    EXPECT_EQ(RenderObjectsAtScale(set, 1, 1, 2, 1, 0), nullptr);
    DeleteHash(set);
}

// The group's 200 x 200 preview as a BMP file, kept for ImageMagick's look.
TEST_F(ObjPicture, AGroupPictureIsABmpFile)
{
    Snapper* obj = Place(Board("A", 1.2, 0.6, kBoard), 0, 0);
    std::filesystem::create_directories("artifacts");
    std::string bmpPath = std::filesystem::absolute("artifacts/group-picture.bmp").string();
    const char* path = bmpPath.c_str();
    std::remove(path);
    EXPECT_EQ(SaveGroupBitmap(path, obj, 200, 200), 1);
    DibHandle dib = ZrLoadDIB(path);
    ASSERT_NE(dib, nullptr);
    DibPixels pixels(dib);
    EXPECT_EQ(pixels.width, 200);
    EXPECT_EQ(pixels.height, 200);
    RECT box;
    EXPECT_TRUE(pixels.Box(kBoard, &box));
    ZrFreeDIB(dib);
}

// The metafile of one board: its frame covers the board, and played back it shows the board.
TEST_F(ObjPicture, AMetafileOfObjectsPlaysBackTheirPicture)
{
    TempDir dir("objpicture");
    std::string none = (dir.path() / "none.emf").string();
    Snapper* obj = Place(Board("A", 0.5, 0.25, kBoard), 3, 2);
    HashSet* empty = NewHash(4);
    EXPECT_EQ(ExportObjectsToEmfIfAny(none.c_str(), nullptr), 0);
    EXPECT_EQ(ExportObjectsToEmfIfAny(none.c_str(), empty), 0);
    EXPECT_FALSE(std::filesystem::exists(none));
    DeleteHash(empty);

    std::filesystem::create_directories("artifacts");
    // Absolute: the kernel's file names are not relative to the working folder.
    std::string emfPath = std::filesystem::absolute("artifacts/objects.emf").string();
    const char* path = emfPath.c_str();
    std::remove(path);
    HashSet* set = SetOf({obj});
    EXPECT_EQ(ExportObjectsToEmfIfAny(path, set), 1);
    DeleteHash(set);
    EXPECT_EQ(GetObjView(obj), GetCurView());
    HENHMETAFILE__* emf = ZrReadEnhMetaFile(path);
    ASSERT_NE(emf, nullptr) << ZrEnhMetaFileError();
    ENHMETAHEADER header {};
    GetEnhMetaFileHeader(reinterpret_cast<HENHMETAFILE>(emf), sizeof header, &header);
    EXPECT_GT(header.nRecords, 2u);
    // The frame in metres: at scale 1, the board's own size, up to the grown margin.
    double fw = (header.rclFrame.right - header.rclFrame.left) / 1e5;
    double fh = (header.rclFrame.bottom - header.rclFrame.top) / 1e5;
    EXPECT_GE(fw, 0.5 - 0.002);
    EXPECT_LE(fw, 0.52 + 0.002);
    EXPECT_GE(fh, 0.25 - 0.002);
    EXPECT_LE(fh, 0.27 + 0.002);
    ZrDeleteEnhMetaFile(emf);
    // Rendered into a picture through the platform's player, for ImageMagick as well.
    std::string bmpPath = std::filesystem::absolute("artifacts/objects-emf.bmp").string();
    const char* bmp = bmpPath.c_str();
    std::remove(bmp);
    ASSERT_NE(ZrCreateDIBFromEnhMetaFileName(bmp, path, MakeRect(0, 0, 100, 50)), 0);
    DibHandle dib = ZrLoadDIB(bmp);
    ASSERT_NE(dib, nullptr);
    DibPixels pixels(dib);
    RECT box;
    EXPECT_TRUE(pixels.Box(kBoard, &box));
    ZrFreeDIB(dib);
}

}  // namespace
