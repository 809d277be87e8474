// Background bitmaps and images and drawing images on a view: their sizes from the picture's
// pixels (scan, zoom, extra factor), the frame margin, the picture record in drawing files of
// versions 481 and 482 and without a string, a copied record's owner, the refit when the file
// changes, stacking above other pictures, the undo steps of a new source, the dialogs' values
// shown in full, and one notice for an unreadable path whatever the area holds.
#include <windows.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/basic/file.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/piccache.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/dlgkit.h"
#include "std/common/background/drawimage.h"
#include "std/common/background/joins.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/render/renderwin.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A 24-bit BMP of w x h pixels, all white.
void WriteBmp(const fs::path& path, int w, int h)
{
    const int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54 + size_t(row) * h, 0xFF);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    std::fill(bytes.begin(), bytes.begin() + 54, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, static_cast<uint32_t>(row * h));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The file's time moved on, as a new save of it would.
void Touch(const fs::path& path)
{
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(10));
}

double Width(const Snapper* obj) { return GetRealPropOrZero(obj, &zcs::width); }
double Depth(const Snapper* obj) { return GetRealPropOrZero(obj, &zcs::depth); }

// Properties keep reals in single precision.
constexpr double kTol = 1e-5;

class Backgrounds : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        Reports().clear();
    }
    void TearDown() override
    {
        ClearPictureCache();
        CurDrawingTest::TearDown();
    }
    SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("StdCommon", name));
    }
    std::string Picture(const char* name, int w, int h)
    {
        const fs::path path = dir_.path() / name;
        WriteBmp(path, w, h);
        return path.string();
    }
    // An object of the class showing the picture with the record's values.
    Snapper* Showing(const char* className, const std::string& path, double scale, double dpi,
                     double zoom, double x = 0)
    {
        Snapper* obj = Place(Class(className), x, 0);
        StdBitmap* record = NewStdBitmap(obj, path.c_str(), scale, dpi, zoom);
        PutStructProp(obj, &StdCommonProp::StdBitmap, reinterpret_cast<intptr_t>(record));
        FreeStdBitmap(record);
        return obj;
    }
    TempDir dir_ {"backgrounds"};
};

TEST_F(Backgrounds, SizesFollowThePixelsAsAScanOrByTheZoom)
{
    struct Case {
        double pw, ph, scale, dpi, zoom;
        bool scanned;
        double factor, w, d;  // worked out by hand
    };
    const Case cases[] = {
        {1000, 500, 50, 127, 100, true, 1, 10, 5},        // 1000 x 50 x 0.0254 / 127
        {1000, 500, 50, 254, 100, true, 1, 5, 2.5},       // twice the resolution: half the size
        {1440, 720, 20, 300, 100, false, 1, 5.08, 2.54},  // 1440 x 100 x 0.0254 / 720
        {1000, 500, 50, 127, 100, true, 2, 20, 10},       // the extra factor doubles both
        {720, 360, 100, 720, 100, true, 1, 2.54, 1.27},   // an image's record at zoom 100
        {720, 360, 50, 720, 50, true, 1, 1.27, 0.635},    // and at zoom 50
    };
    for (const Case& c : cases) {
        StdBitmap record {nullptr, nullptr, c.scale, c.dpi, c.zoom, 0};
        const PictureExtent e = PictureExtentFor(c.pw, c.ph, record, c.scanned, c.factor);
        EXPECT_NEAR(e.width, c.w, 1e-9) << c.pw << " " << c.scale << " " << c.dpi;
        EXPECT_NEAR(e.depth, c.d, 1e-9) << c.pw << " " << c.scale << " " << c.dpi;
    }
}

TEST_F(Backgrounds, TheFrameBandIsAFiftiethOfTheLargerSideAtLeast16cm)
{
    EXPECT_NEAR(BitmapFrameMargin(10, 5), 0.18, 1e-12);
    EXPECT_NEAR(BitmapFrameMargin(3, 2), 0.16, 1e-12);
    EXPECT_NEAR(BitmapFrameMargin(5, 20), 0.36, 1e-12);
    // The pick bands lie in the frame band: 3 x 2 m with a band of 0.16 on each side.
    Graph* bands = NewBitmapPickGraph(3, 2);
    const RectValue b = GetGraphBounds(bands);
    EXPECT_NEAR(b.x, -0.16, kTol);
    EXPECT_NEAR(b.width, 3.32, kTol);
    EXPECT_NEAR(b.height, 2.32, kTol);
    EXPECT_FALSE(IsGraphHit(bands, MakePoint(1.5, 1), MakePoint(0, 0), MakePoint(0, 0), 0, 1));
    DeleteGraph(bands);
}

TEST_F(Backgrounds, ObjectsTakeTheSizeOfTheirPictures)
{
    const std::string plan = Picture("plan.bmp", 1000, 500);
    const std::string photo = Picture("photo.bmp", 1440, 720);
    Snapper* bitmap = Showing("Bitmap", plan, 50, 127, 100);
    ASSERT_EQ(FitToPicture(bitmap), 1);
    EXPECT_NEAR(Width(bitmap), 10, kTol);
    EXPECT_NEAR(Depth(bitmap), 5, kTol);
    // A drawing image is no scan by its class: the zoom sizes it, whatever scale and dpi say.
    Snapper* image = Showing("DrawingImage", photo, 20, 300, 100, 20);
    ASSERT_EQ(FitToPicture(image), 1);
    EXPECT_NEAR(Width(image), 5.08, kTol);
    EXPECT_NEAR(Depth(image), 2.54, kTol);
    PutRealProp(image, &StdCommonProp::drwScale, 2);
    FitToPicture(image);
    EXPECT_NEAR(Width(image), 10.16, kTol);
    // The record's name is the cache's: lower case.
    std::string lowered = plan;
    for (char& ch : lowered) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(GetStdBitmap(bitmap)->fileName, lowered);
    // No picture: the size stays and the answer is 0.
    Snapper* lost = Showing("Bitmap", (dir_.path() / "lost.bmp").string(), 50, 127, 100, 40);
    PutRealProp(lost, &zcs::width, 1.5);
    EXPECT_EQ(FitToPicture(lost), 0);
    EXPECT_NEAR(Width(lost), 1.5, kTol);
}

TEST_F(Backgrounds, TheRecordInDrawingsOfVersions481And482AndWithoutAString)
{
    const fs::path file = dir_.path() / "records.bin";
    Snapper* holder = Place(Class("Bitmap"), 0, 0);
    StdBitmap* record = NewStdBitmap(holder, "c:/plans/ground floor.bmp", 33.5, 150, 250);
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(file.string().c_str(), "wb"), 1);
    ASSERT_EQ(
        CallPropSaveMethod(holder, &StdCommonProp::StdBitmap, reinterpret_cast<intptr_t>(record)),
        1);
    BinPutReal(77);  // what follows the record
    BinPutInt(5);    // a stream with no string where a record should be
    BinPutInt(6);
    ASSERT_EQ(BinClose(), 0);
    FreeStdBitmap(record);
    struct Case {
        int32_t version;
        double zoom, next;
    };
    for (const Case& c : {Case {481, 100, 250}, Case {482, 250, 77}}) {
        SetBinFileMode(1);
        ASSERT_EQ(BinOpen(file.string().c_str(), "rb"), 1);
        SetBinLoadVersion(c.version);
        intptr_t cell = 0;
        ASSERT_EQ(CallPropLoadMethod(holder, &StdCommonProp::StdBitmap, &cell), 1);
        auto* read = reinterpret_cast<StdBitmap*>(cell);
        ASSERT_NE(read, nullptr);
        EXPECT_STREQ(read->fileName, "c:/plans/ground floor.bmp");
        EXPECT_EQ(read->owner, holder);
        EXPECT_EQ(read->scale, 33.5);
        EXPECT_EQ(read->dpi, 150);
        EXPECT_EQ(read->zoom, c.zoom) << c.version;
        // An old file's record ends before the zoom: the next value is read as it stands.
        EXPECT_EQ(BinGetReal(), c.next) << c.version;
        FreeStdBitmap(read);
        if (c.version == 482) {
            intptr_t none = 123;
            CallPropLoadMethod(holder, &StdCommonProp::StdBitmap, &none);
            EXPECT_EQ(none, 0);
            EXPECT_EQ(BinGetInt(), 5);  // nothing more was read for it
        }
        BinClose();
    }
}

// A copy belongs to the object it is stored on: after the original is deleted, a change of the
// file still refits the copy.
TEST_F(Backgrounds, ACopiedRecordRefitsItsOwnHolder)
{
    const fs::path path = dir_.path() / "scan.bmp";
    WriteBmp(path, 1000, 500);
    Snapper* original = Showing("Bitmap", path.string(), 50, 127, 100);
    Snapper* copy = Place(Class("Bitmap"), 20, 0);
    PutStructProp(copy, &StdCommonProp::StdBitmap,
                  GetPropOrNil(original, &StdCommonProp::StdBitmap));
    EXPECT_EQ(GetStdBitmap(copy)->owner, copy);
    FitToPicture(original);
    FitToPicture(copy);
    DeleteSnapper(original);
    WriteBmp(path, 2000, 500);
    Touch(path);
    std::string name = path.string();
    ASSERT_EQ(LoadPicture(name.data(), 0), 1);  // as a picture node of the plan reads it
    ReleasePicture(name.data(), 1);
    EXPECT_NEAR(Width(copy), 20, kTol);
    EXPECT_NEAR(Depth(copy), 5, kTol);
}

TEST_F(Backgrounds, ADrawingImageStacksAboveThePicturesUnderIt)
{
    struct Case {
        std::vector<int32_t> neighbours;
        int32_t layer2;
    };
    const Case cases[] = {
        {{}, 1}, {{1, 3}, 4}, {{65535}, 1}, {{2, 65535}, 3}, {{65534}, 65534}, {{65533}, 65534},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StackNumberAbove(c.neighbours.data(), int32_t(c.neighbours.size())), c.layer2)
            << c.neighbours.size();
    // On the view: over a bitmap of layer2 1 and an image of layer2 3, none of a neighbour.
    const std::string path = Picture("stack.bmp", 1000, 500);
    Snapper* bitmap = Showing("Bitmap", path, 50, 127, 100);
    Snapper* image = Showing("Image", path, 100, 720, 100);
    Snapper* plain = Place(MakeShelfClass(), 1, 1);
    PutObjLayer2(plain, 9);
    for (Snapper* obj : {bitmap, image}) FitToPicture(obj);
    PutObjLayer2(bitmap, 1);
    PutObjLayer2(image, 3);
    Snapper* top = Showing("DrawingImage", path, 50, 127, 100, 1);
    FitToPicture(top);
    StackDrawingImage(top);
    EXPECT_EQ(GetObjLayer2(top), 4);
    Snapper* alone = Showing("DrawingImage", path, 50, 127, 100, 300);
    FitToPicture(alone);
    StackDrawingImage(alone);
    EXPECT_EQ(GetObjLayer2(alone), 1);
}

TEST_F(Backgrounds, ANewSourceIsOneUndoStepAnUnchangedOneNone)
{
    const std::string a = Picture("a.bmp", 1000, 500), b = Picture("b.bmp", 720, 360);
    Snapper* obj = Showing("DrawingImage", a, 10, 72, 100);
    FitToPicture(obj);
    CommitUndoStep();
    const size_t before = GetUndoList().size();
    auto steps = [&] {
        CommitUndoStep();
        return GetUndoList().size() - before;
    };
    std::string upper = a;
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    // The same path in other letters and the same values: rescaled, nothing recorded.
    EXPECT_EQ(SetDrawingImageSource(obj, upper.c_str(), 10, 72, 100, 0), 1);
    EXPECT_EQ(steps(), 0u);
    // Only the zoom: one step.
    EXPECT_EQ(SetDrawingImageSource(obj, a.c_str(), 10, 72, 50, 0), 1);
    EXPECT_EQ(steps(), 1u);
    EXPECT_NEAR(Width(obj), 1000 * 50 * 0.0254 / 720, kTol);
    // A new path: one step too, the record and the external file both changed.
    EXPECT_EQ(SetDrawingImageSource(obj, b.c_str(), 50, 300, 50, 1), 1);
    EXPECT_EQ(steps(), 2u);
    EXPECT_NEAR(Width(obj), 720 * 50 * 0.0254 / 300, kTol);
    ASSERT_NE(GetDrawingImageFile(obj), nullptr);
    EXPECT_EQ(_stricmp(GetDrawingImageFile(obj)->path, MakeAbsolutePath(b.c_str())), 0);
    // A readable file that is no picture changes nothing.
    const fs::path text = dir_.path() / "notes.bmp";
    std::ofstream(text) << "no picture";
    EXPECT_EQ(SetDrawingImageSource(obj, text.string().c_str(), 20, 100, 100, 0), 0);
    EXPECT_EQ(steps(), 2u);
    EXPECT_EQ(_stricmp(GetStdBitmap(obj)->fileName, b.c_str()), 0);
    EXPECT_EQ(_stricmp(GetDrawingImageFile(obj)->path, MakeAbsolutePath(b.c_str())), 0);
    EXPECT_NEAR(Width(obj), 720 * 50 * 0.0254 / 300, kTol);
    // Undone, the picture of a is back at zoom 50.
    Undo();
    Snapper* restored = nullptr;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (IsDrawingImage(e->link->obj)) restored = e->link->obj;
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(_stricmp(GetStdBitmap(restored)->fileName, a.c_str()), 0);
    EXPECT_EQ(GetStdBitmap(restored)->owner, restored);
    EXPECT_NEAR(Width(restored), 1000 * 50 * 0.0254 / 720, kTol);
}

TEST_F(Backgrounds, TheDialogsShowValuesInFull)
{
    const struct {
        double value;
        const char* shown;
    } cases[] = {{33.5, "33.5"}, {150, "150"}, {12.7, "12.7"}, {0.25, "0.25"}, {1200, "1200"}};
    for (const auto& c : cases) EXPECT_EQ(FormatPictureValue(c.value), c.shown) << c.value;
}

}  // namespace

// A render saved from its window and pasted into the plan stands as a drawing image in the middle
// of the view, sized by its pixels at full zoom, with no dialog to answer.
TEST_F(Backgrounds, ASavedRenderPastedIntoThePlanIsADrawingImageInTheViewsMiddle)
{
    const std::string render = Picture("render.bmp", 800, 600);
    InstallPictureJoins();
    View* view = GetCurView();
    ASSERT_NE(view, nullptr);
    const RectValue r = GetViewModelRect(view);
    PlaceRenderPicture(render.c_str());
    std::vector<Snapper*> images;
    for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (obj && IsDrawingImage(obj)) images.push_back(obj);
    }
    ASSERT_EQ(images.size(), 1u);
    // 1440 pixels make 5.08 m at full zoom (above), so 800 make 800 / 1440 of that.
    EXPECT_NEAR(Width(images[0]), 5.08 * 800 / 1440, kTol);
    EXPECT_NEAR(Depth(images[0]), 5.08 * 600 / 1440, kTol);
    EXPECT_NEAR(images[0]->p.x, r.x + r.width / 2, 1e-6);
    EXPECT_NEAR(images[0]->p.y, r.y + r.height / 2, 1e-6);
}
