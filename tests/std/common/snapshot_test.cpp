// The snapshot in the current drawing: its picture's pixel size (independently computed), the
// area inside its frame band, the pick bands along its lines, its tooltip, the picture of a black
// box saved as BMP (also with an upper-case extension) and as a one-page PDF at its computed
// pixels with no temporary file left, other extensions refused, the record stored by a save and
// the inserted drawing image of the area's size.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/pdf/velkpdf.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/piccache.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/customsym.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/drawimage.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/snapshot/snapshot.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/box_answerer.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTol = 1e-5;

struct Bmp {
    int width = 0, height = 0, bits = 0;
    std::vector<uint8_t> bytes;
    int offset = 0;
    // The pixel at (x, y) from the top as 0xRRGGBB.
    unsigned At(int x, int y) const
    {
        const int row = (width * bits / 8 + 3) & ~3;
        const int from = offset + (height - 1 - y) * row + x * bits / 8;
        return unsigned(bytes[from + 2]) << 16 | unsigned(bytes[from + 1]) << 8 | bytes[from];
    }
};

Bmp ReadBmp(const fs::path& path)
{
    Bmp b;
    std::ifstream in(path, std::ios::binary);
    b.bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (b.bytes.size() < 54 || b.bytes[0] != 'B' || b.bytes[1] != 'M') return b;
    auto get32 = [&](int at) {
        return int32_t(b.bytes[at] | b.bytes[at + 1] << 8 | b.bytes[at + 2] << 16 |
                       uint32_t(b.bytes[at + 3]) << 24);
    };
    b.offset = get32(10);
    b.width = get32(18);
    b.height = get32(22);
    b.bits = b.bytes[28];
    return b;
}

// This process's temporary files in the system's temporary folder (named by its process id: other
// test programs running beside it make theirs there too).
std::set<std::string> TempFiles()
{
    char own[32];
    std::snprintf(own, sizeof own, "~VL%lx-", static_cast<unsigned long>(GetCurrentProcessId()));
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ignored))
        if (e.path().filename().string().rfind(own, 0) == 0) names.insert(e.path().string());
    return names;
}

std::string gChosen;
char* ChooseSave(char* path, ZrWidget, const strpseq*, int* index, const char* extension,
                 const char*)
{
    if (index) *index = 2;
    if (gChosen.empty() || !extension || std::strcmp(extension, "bmp") != 0) return nullptr;
    std::snprintf(path, 256, "%s", gChosen.c_str());
    return path;
}
const PlatformDialogs kDialogs = {nullptr, &ChooseSave, nullptr, nullptr};

class SnapShots : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "SnapShot"));
        SetPlatformDialogs(&kDialogs);
        gChosen.clear();
        Reports().clear();
    }
    void TearDown() override
    {
        SetPlatformDialogs(nullptr);
        ClearPictureCache();
        CurDrawingTest::TearDown();
    }
    // The view at the scale 1:n.
    void Scale(double n) { SetViewZoom(GetCurView(), GetDevicePixelsPerMeter() / n); }
    Snapper* Frame(double x, double y, double w, double d)
    {
        Snapper* obj = Place(klass_, x, y, 0, 4);
        PutRealProp(obj, &zcs::width, w);
        PutRealProp(obj, &zcs::depth, d);
        ReshapeObj(obj);
        return obj;
    }
    // A plan object filled black, w x d from its position.
    Snapper* BlackBox(double x, double y, double w, double d)
    {
        SnapperClass* box = MakeClass("BlackBox");
        Graph* graph = NewGraph();
        SetGraphFillColor(AddGRect(graph, 0, 0, w, d, &gd::None), MakeRgb(0, 0, 0));
        PutClassGraphs(box, graph, CopyGraph(graph));
        return Place(box, x, y);
    }
    int Dpi() const { return PixWindowLogPixelsX(GetViewPixWin(GetCurView())); }
    SnapperClass* klass_ = nullptr;
    TempDir dir_ {"snapshots"};
};

TEST_F(SnapShots, PixelSizesAsTheAreaRendererCountsThem)
{
    struct Case {
        float w, d;
        double n;
        int dpi, pw, ph;  // worked out by hand
    };
    const Case cases[] = {
        {1.32f, 0.9f, 50, 96, 99, 68},    // 1.32 x 96 / 0.0254 / 50 = 99.8
        {10, 7, 20, 96, 1889, 1322},      // the benchmark's plan at 1:20
        {1.32f, 0.9f, 50, 120, 124, 85},  // a finer screen
        {0.01f, 0.01f, 50, 96, 0, 0},     // the smallest snapshot's area
    };
    for (const Case& c : cases) {
        int32_t w = -1, h = -1;
        SnapShotPixelsFor(c.w, c.d, c.n, c.dpi, c.dpi, &w, &h);
        EXPECT_EQ(w, c.pw) << c.w << " at 1:" << c.n;
        EXPECT_EQ(h, c.ph) << c.d << " at 1:" << c.n;
    }
}

TEST_F(SnapShots, TheAreaIsTheFrameLessItsBand)
{
    ASSERT_NE(klass_, nullptr);
    for (auto [w, d, aw, ad] :
         {std::tuple {1.42, 1.0, 1.32, 0.9}, std::tuple {0.11, 0.11, 0.01, 0.01}}) {
        Snapper* frame = Frame(2, 3, w, d);
        RectValue area;
        DeleteHash(GetSnapShotArea(frame, &area));
        EXPECT_NEAR(area.x, 2.05, kTol);
        EXPECT_NEAR(area.y, 3.05, kTol);
        EXPECT_NEAR(area.width, aw, kTol);
        EXPECT_NEAR(area.height, ad, kTol);
    }
    // The class: corner handles and limits.
    EXPECT_NEAR(GetRealPropOrZero(klass_, &zcs::minWidth), 0.11, kTol);
    EXPECT_EQ(GetPropOrNil(klass_, &zp::DTNotOnPrinter), 1);
}

TEST_F(SnapShots, PickedOnlyNearItsLines)
{
    // At 1:50 the band is 0.17 wide, half on each side of a line.
    Scale(50);
    Snapper* frame = Frame(0, 0, 1.42, 1.0);
    auto pick = ObjSlot<Graph* (*)(Snapper*)>(frame, 181);
    ASSERT_NE(pick, nullptr);
    Graph* bands = pick(frame);
    struct Case {
        double x, y;
        bool hit;
    };
    const Case cases[] = {
        {0, 0.5, true},     {-0.08, 0.5, true}, {-0.1, 0.5, false}, {0.05, 0.5, true},
        {0.13, 0.5, true},  {0.15, 0.5, false}, {0.71, 0.5, false}, {0.71, 1.05, true},
        {0.71, 0.95, true}, {0.71, 0.8, false}, {1.42, 0.2, true},  {1.52, 0.2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGraphHit(bands, MakePoint(c.x, c.y), MakePoint(0, 0), MakePoint(0, 0), 0, 1) !=
                      0,
                  c.hit)
            << c.x << " " << c.y;
    DeleteGraph(bands);
}

TEST_F(SnapShots, TheTooltipTellsThePixelsAndTheScale)
{
    Scale(50);
    Snapper* frame = Frame(0, 0, 1.42, 1.0);
    int32_t w = 0, h = 0;
    SnapShotPixelsFor(1.32f, 0.9f, 50, Dpi(), Dpi(), &w, &h);
    auto rs = [](const char* key) { return std::string(GetRs("StdCommon", key)); };
    const std::string want = rs("SnapShotImagePropTooltip") + ":\n" +
                             rs("SnapShotDimensionsLabel") + ": " + std::to_string(w) + "x" +
                             std::to_string(h) + "\n" + rs("Scale") + ": 1:50";
    EXPECT_EQ(GetSnapShotTooltipText(frame), want);
    char buffer[4000] = "";
    ObjSlot<void (*)(Snapper*, PointValue, char*)>(frame, 162)(frame, MakePoint(0, 0), buffer);
    EXPECT_EQ(std::string(buffer), want);
}

TEST_F(SnapShots, TheAreaSavedAtItsPixelsAndOtherKindsRefused)
{
    Scale(50);
    const double x0 = 1.05, y0 = 2.05;  // the area's corner
    BlackBox(1.5, 2.4, 0.5, 0.3);
    Snapper* frame = Frame(1, 2, 1.42, 1.0);
    ASSERT_EQ(SetSelectObj(frame, nullptr), 0);
    const std::set<std::string> before = TempFiles();
    const fs::path bmp = dir_.path() / "plan.BMP";
    ASSERT_EQ(WriteSnapShotImage(bmp.string().c_str()), 1);
    const Bmp picture = ReadBmp(bmp);
    int32_t w = 0, h = 0;
    SnapShotPixelsFor(1.32f, 0.9f, 50, Dpi(), Dpi(), &w, &h);
    ASSERT_EQ(picture.width, w);
    ASSERT_EQ(picture.height, h);
    const double ppm = Dpi() / 0.0254 / 50;
    auto px = [&](double mx, double my) {
        return picture.At(int((mx - x0) * ppm), int((my - y0) * ppm));
    };
    EXPECT_EQ(px(1.75, 2.55), 0x000000u);  // the box's middle
    EXPECT_EQ(px(1.45, 2.55), 0xFFFFFFu);  // left of it
    EXPECT_EQ(px(1.75, 2.3), 0xFFFFFFu);   // above it
    EXPECT_EQ(px(1.07, 2.07), 0xFFFFFFu);  // the frame itself is not in the picture
    // One page of w x h points.
    ZrSetPdfLibraryFile(nullptr);
    const fs::path pdf = dir_.path() / "plan.pdf";
    ASSERT_EQ(WriteSnapShotImage(pdf.string().c_str()), 1);
    std::ifstream in(pdf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("%PDF", 0), 0u);
    char box[64];
    std::snprintf(box, sizeof box, "/MediaBox [0 0 %d %d]", w, h);
    EXPECT_NE(text.find(box), std::string::npos) << box;
    EXPECT_FALSE(fs::exists(dir_.path() / "plan.bmp.~1"));
    EXPECT_EQ(TempFiles(), before);
    // Another kind: refused with a notice, nothing written.
    BoxAnswerer answers;
    const fs::path png = dir_.path() / "plan.png";
    EXPECT_EQ(WriteSnapShotImage(png.string().c_str()), 0);
    EXPECT_FALSE(fs::exists(png));
    EXPECT_EQ(answers.Texts().size(), 1u);
}

TEST_F(SnapShots, ASaveKeepsItsRecordAndTheImageGoesBackInAtTheAreasSize)
{
    Scale(50);
    Snapper* frame = Frame(1, 2, 1.42, 1.0);
    ASSERT_EQ(SetSelectObj(frame, nullptr), 0);
    auto items = [&] {
        pseq* list = NewPSeq(8);
        ObjSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(frame, kStdGetContextMenu)(
            frame, list, MakePoint(0, 0));
        std::vector<std::string> names;
        for (int i = list->first; i <= list->last; i++) {
            auto* item = static_cast<ZrMenuItem*>(GetPSeq(list, i));
            names.push_back(item->name);
            ZrFreeMenuItem(item);
        }
        DeleteSeq(list);
        return names;
    };
    EXPECT_EQ(items(), (std::vector<std::string> {"_separator", "SnapshotSaveImageMenuItem",
                                                  "SnapshotCopyImageToClipboardMenuItem"}));
    gChosen = (dir_.path() / "saved.bmp").string();
    SaveSnapShotAs();
    const SnapShotInfo* info = GetSnapShotInfo(frame);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::string(info->path), gChosen);
    EXPECT_NEAR(info->scale, 50, 1e-6);
    EXPECT_NEAR(info->width, 1.32, 1e-9);
    EXPECT_NEAR(info->depth, 0.9, 1e-9);
    EXPECT_EQ(items().size(), 4u);
    Snapper* image = InsertSnapShotImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(IsDrawingImage(image));
    EXPECT_NEAR(image->p.x, 1 + 1.42 + 0.16, kTol);
    EXPECT_NEAR(image->p.y, 2 + 1.0 + 0.16, kTol);
    EXPECT_NEAR(GetRealPropOrZero(image, &zcs::width), 1.32, kTol);
    EXPECT_NEAR(GetRealPropOrZero(image, &zcs::depth), 0.9, kTol);
    // Its picture's own size at zoom 100, and the ratio to it kept.
    int32_t w = 0, h = 0;
    SnapShotPixelsFor(1.32f, 0.9f, 50, Dpi(), Dpi(), &w, &h);
    EXPECT_NEAR(GetRealPropOrZero(image, &StdCommonProp::drwScale), 1.32 / (w * 0.0254 / 7.2),
                kTol);
    // A PDF is for other programs: no insert entry for it.
    const fs::path pdf = dir_.path() / "saved.PDF";
    std::ofstream(pdf, std::ios::binary) << "%PDF-1.4\n";
    GetSnapShotInfo(frame)->path = pdf.string().c_str();
    EXPECT_EQ(items().size(), 3u);
    // The file gone: no insert entry.
    GetSnapShotInfo(frame)->path = gChosen.c_str();
    EXPECT_EQ(items().size(), 4u);
    fs::remove(gChosen);
    EXPECT_EQ(items().size(), 3u);
}

}  // namespace
