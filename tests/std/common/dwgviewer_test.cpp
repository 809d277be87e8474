// The window of the imported drawings' layers: one sheet row a layer under the header, in the
// order of the upper-cased names, with its on and locked flags, reference count and 3D flag; a
// click on an "on", "locked" or "3D" cell switches that flag and marks the drawing modified, a
// click on a name only selects; Close hides the window and opening shows the same one again.
// Its title and button in English and German.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/dwgdirect/color.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/dwg/model.h"
#include "std/common/dwg/viewer.h"
#include "std/common/stdcommon.h"
#include "tests/support/dialog_fixture.h"

namespace {

// Drives the layers window with real mouse messages and reads it back in two ways, as
// tab-separated sheet text and as pixels copied from its window. The fixture loads the shipped
// resources, installs a drawing model and adds three layers to its default one, so a test starts
// with four layer rows. Row 0 is the header and layers count from 1, and the same row number
// serves the sheet cell and the layer lookup. The window must be opened before its widgets are
// looked up by name. Both pixel tests also save their capture as a picture.
ZrWidget Viewer(const char* name) { return ZrGetWidgetExact("ZR", "DwgGlobalDataViewer", name); }

class DwgViewerDialog : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        EndsDialog("ZR", "DwgGlobalDataViewer");
        InitClassLayer();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        RegisterStdCommonClasses();
        // The resource file has to lie in the test's own home before LoadResFileIn reads it from
        // there.
        std::filesystem::create_directories(dir() / "home/res/draw");
        std::filesystem::copy_file(ZR_SHIPPED_HOME "/res/draw/common.res",
                                   dir() / "home/res/draw/common.res",
                                   std::filesystem::copy_options::overwrite_existing);
        LoadResFileIn((dir() / "home").string().c_str(), "/res/draw/common.res", 0);
        InstallDwgModel();
        CRoot* model = GetDwgModel(true);
        // The defaults must exist first: the line type found next is dereferenced at once.
        model->EnsureDefaults();
        const DwgHandle continuous = model->FindLineType("Continuous")->GetHandle();
        // Added out of order and in mixed case on purpose of the sort: by upper-cased name the
        // rows are 0, abc, b, Walls, while plain byte order would put Walls before abc.
        for (const char* name : {"b", "Walls", "abc"})
            model->AddLayer(new CLayer(name, continuous, model, model->NewHandle()));
    }
    void TearDown() override
    {
        // The language test ends in German, so the language is put back for whatever runs next.
        SetRsLanguage("");
        DeleteDwgModel();
        ShippedDialogTest::TearDown();
    }
    // A click in the middle of a sheet cell, as the user gives it.
    static void Click(int column, int row)
    {
        // Columns count from 0: number, name, handle, on, locked, ref, 3D. The cell's place is
        // asked of the sheet, so the click follows its layout.
        ZrWidget sheet = Viewer("LayerSheet");
        const RectValue r = GetSheetCellRect(sheet, ZrGetSheetInfo(sheet), column, row);
        const LPARAM at = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
        HWND window = reinterpret_cast<HWND>(sheet);
        // SendMessageA returns only after the window has handled the message, so a caller can
        // check the result straight after Click.
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(window, WM_LBUTTONUP, 0, at);
    }
};

std::string Row(int row, const char* name, const char* on, const char* locked,
                const char* in3d = "false")
{
    // The handle cell is expected empty, and the reference count is read from the layer itself,
    // with a negative one shown as 0. The row must name an existing layer, since the lookup is
    // dereferenced. Row 2 with no references reads 2, abc, an empty cell, true, false, 0, false.
    return std::to_string(row) + "\t" + name + "\t\t" + on + "\t" + locked + "\t" +
           std::to_string(std::max(0, int(GetGlobalDwgLayerByRow(row)->GetRefCount()))) + "\t" +
           in3d + "\t\r\n";
}

// The captured sheet as a 24-bit BMP, for a person to look at.
void SaveSheetShot(const std::vector<unsigned>& pixels, int width, int height,
                   const std::filesystem::path& file)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const int stride = (width * 3 + 3) & ~3;
    // The pixels follow a 14-byte file header and a 40-byte info header.
    const uint32_t size = 54 + uint32_t(stride) * height;
    std::vector<unsigned char> out(size, 0);
    // Writes the low byte first, as BMP fields need. A pixel 0x00RRGGBB written with n = 3 thus
    // lands as blue, green, red, the order of a 24-bit BMP.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; i++) out[at + i] = (v >> (8 * i)) & 0xFF;
    };
    out[0] = 'B', out[1] = 'M';
    put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, width, 4), put(22, height, 4);
    put(26, 1, 2), put(28, 24, 2);
    // A positive height in the header means the bottom row is stored first, so the top row is
    // written last. Padding bytes keep the zero they were created with.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            put(54 + size_t(height - 1 - y) * stride + x * 3, pixels[size_t(y) * width + x], 3);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), size);
}

TEST_F(DwgViewerDialog, ListsTheLayersAndSwitchesTheirFlags)
{
    // The default layer 0 and the three of the fixture; rows 0 and 5 lie just outside the valid 1
    // to 4.
    EXPECT_EQ(CountGlobalDwgLayers(), 4);
    EXPECT_EQ(GetGlobalDwgLayerByRow(0), nullptr);
    EXPECT_EQ(GetGlobalDwgLayerByRow(5), nullptr);
    OpenDwgGlobalDataViewer();
    ZrWidget window = Viewer("Window");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZrIsPopupVisible(window));
    ZrWidget sheet = Viewer("LayerSheet");
    ASSERT_NE(sheet, nullptr);
    const std::string header = "#\tName\tHandle\ton\tlocked\tref\t3D\t\r\n";
    EXPECT_EQ(SheetText(sheet), header + Row(1, "0", "true", "false") +
                                    Row(2, "abc", "true", "false") + Row(3, "b", "true", "false") +
                                    Row(4, "Walls", "true", "false"));

    CLayer* b = GetGlobalDwgLayerByRow(3);
    ASSERT_STREQ(b->GetName(), "b");
    // Cleared before a click so that the count afterwards can only come from that click.
    SetDrawingModified(0);
    Click(1, 3);  // the name: selected, nothing switched
    EXPECT_TRUE(b->IsOn());
    EXPECT_EQ(GetChangeCount(), 0);
    Click(3, 3);
    EXPECT_FALSE(b->IsOn());
    EXPECT_GT(GetChangeCount(), 0);
    // No repaint is asked for here: the click itself must have brought the sheet's text up to
    // date.
    EXPECT_NE(SheetText(sheet).find(Row(3, "b", "false", "false")), std::string::npos);
    Click(3, 3);
    EXPECT_TRUE(b->IsOn());
    SetDrawingModified(0);
    Click(4, 4);
    EXPECT_TRUE(GetGlobalDwgLayerByRow(4)->IsLocked());
    EXPECT_GT(GetChangeCount(), 0);
    EXPECT_NE(SheetText(sheet).find(Row(4, "Walls", "true", "true")), std::string::npos);
    // Locking row 4 must leave the layer of row 3 as it was.
    EXPECT_FALSE(b->IsLocked());
    // Into 3D and out again, that layer alone.
    SetDrawingModified(0);
    Click(6, 3);
    EXPECT_TRUE(b->IsShow3d());
    EXPECT_GT(GetChangeCount(), 0);
    EXPECT_NE(SheetText(sheet).find(Row(3, "b", "true", "false", "true")), std::string::npos);
    EXPECT_FALSE(GetGlobalDwgLayerByRow(4)->IsShow3d());
    Click(6, 3);
    EXPECT_FALSE(b->IsShow3d());

    PressButton(Viewer("CloseButton"));
    EXPECT_FALSE(ZrIsPopupVisible(window));
    OpenDwgGlobalDataViewer();
    EXPECT_EQ(Viewer("Window"), window);
    EXPECT_TRUE(ZrIsPopupVisible(window));
}

// The ref column counts what lies on a layer: none for a layer nothing was put on, never a
// negative count, and each reference taken and given back.
TEST_F(DwgViewerDialog, TheRefColumnCountsWhatLiesOnALayer)
{
    OpenDwgGlobalDataViewer();
    ZrWidget sheet = Viewer("LayerSheet");
    ASSERT_NE(sheet, nullptr);
    CLayer* walls = GetGlobalDwgLayerByRow(4);
    ASSERT_STREQ(walls->GetName(), "Walls");
    auto refs = [&] {
        const std::string text = SheetText(sheet);
        // The leading line break and the tabs pin the row number and the whole name, so part of
        // another row cannot match.
        const size_t at = text.find("\n4\tWalls\t");
        if (at == std::string::npos) return std::string("no row");
        std::vector<std::string> cells;
        size_t from = at + 1;
        // Six cuts reach the ref cell at index 5; a row has seven tabs, so each search finds one.
        for (int i = 0; i < 6; i++) {
            const size_t tab = text.find('\t', from);
            cells.push_back(text.substr(from, tab - from));
            from = tab + 1;
        }
        return cells[5];
    };
    EXPECT_EQ(refs(), "0");
    // The references are taken on the layer directly and not through the sheet, hence the explicit
    // repaint before the text is read.
    walls->AddRef();
    walls->AddRef();
    ZrRepaintSheet(sheet);
    EXPECT_EQ(refs(), "2");
    walls->Release();
    ZrRepaintSheet(sheet);
    EXPECT_EQ(refs(), "1");
}

// What the sheet shows, as its window's pixels (0x00RRGGBB, rows top to bottom).
std::vector<unsigned> SheetPixels(ZrWidget sheet, int* width, int* height)
{
    HWND window = reinterpret_cast<HWND>(sheet);
    // Pending painting is done first, so that the copy below holds the current cells.
    UpdateWindow(window);
    PaintSheet(sheet);
    RECT client {};
    GetClientRect(window, &client);
    *width = client.right, *height = client.bottom;
    HDC dc = GetDC(window);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = *width;
    // A negative height makes the rows run top to bottom, so pixel (x, y) is at y * width + x.
    bi.bmiHeader.biHeight = -*height;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, which lets the whole bitmap be copied as one run of
    // values.
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, *width, *height, dc, 0, 0, SRCCOPY);
    // GDI may batch its calls; without the flush the bits could be read before the BitBlt has
    // reached them.
    GdiFlush();
    // Copied out now because the bits go away with the bitmap.
    std::vector<unsigned> pixels(static_cast<const unsigned*>(bits),
                                 static_cast<const unsigned*>(bits) + size_t(*width) * *height);
    // A bitmap must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(window, dc);
    // The top byte carries no colour and is cleared so that values compare as plain 0x00RRGGBB.
    for (unsigned& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

TEST_F(DwgViewerDialog, ItsTextsInEnglishAndGerman)
{
    struct Case {
        const char* language;
        const char* title;
        // The German literal is split after its hex escape because the following "e" is a hex
        // digit and would be read as part of it.
        const char* close;
        const char* header;  // the sheet's first two lines
    } cases[] = {
        {"", "Imported drawings' layers", "Close",
         "#\tName\tHandle\ton\tlocked\tref\t3D\t\r\n1\t0\t\ttrue\tfalse\t0\tfalse\t\r\n"},
        {"german", "Ebenen der importierten Zeichnungen",
         "Schlie\xdf"
         "en",
         "#\tName\tKennung\tein\tgesperrt\tRef.\t3D\t\r\n1\t0\t\tja\tnein\t0\tnein\t\r\n"}};
    for (const Case& c : cases) {
        // Opening shows an existing window again, with the texts it was built with. Destroying it
        // and dropping its registration forces a new one in the next language; on the first pass
        // there may be none to destroy.
        if (ZrWidget window = Viewer("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("ZR", "DwgGlobalDataViewer", "Window");
        // The language is set before the resources are loaded again and the window is built.
        SetRsLanguage(c.language);
        LoadResFileIn((dir() / "home").string().c_str(), "/res/draw/common.res", 0);
        OpenDwgGlobalDataViewer();
        ASSERT_NE(Viewer("Window"), nullptr) << c.language;
        char text[256] = "";
        ZrWindowTitle(Viewer("Window"), text, sizeof text);
        EXPECT_STREQ(text, c.title) << c.language;
        GetWindowTextA(reinterpret_cast<HWND>(Viewer("CloseButton")), text, sizeof text);
        EXPECT_STREQ(text, c.close) << c.language;
        // Only the header and the first layer row are compared, which also covers the translated
        // words for true and false.
        EXPECT_EQ(SheetText(Viewer("LayerSheet")).substr(0, std::strlen(c.header)), c.header)
            << c.language;
        // Each header from Handle on drawn inside its column, clear of both its edges: no two
        // run together.
        ZrWidget sheet = Viewer("LayerSheet");
        int width = 0, height = 0;
        const std::vector<unsigned> pixels = SheetPixels(sheet, &width, &height);
        // Counts as ink when the three channels sum to less than 300 of a possible 765. It does
        // not check its coordinates, so the bounds are asserted before the scan.
        auto dark = [&](int x, int y) {
            const unsigned p = pixels[size_t(y) * width + x];
            return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300;
        };
        for (int column = 2; column <= 6; column++) {
            const RectValue r = GetSheetCellRect(sheet, ZrGetSheetInfo(sheet), column, 0);
            const int x0 = int(r.x), x1 = int(r.x + r.width), y0 = int(r.y),
                      y1 = int(r.y + r.height);
            ASSERT_LE(x1, width);
            ASSERT_LE(y1, height);
            int first = -1, last = -1;
            // The cell's outermost pixels are skipped to keep its border lines from counting as
            // ink. Going column by column makes first the leftmost ink and last the rightmost.
            for (int x = x0 + 1; x < x1 - 1; x++)
                for (int y = y0 + 2; y < y1 - 2; y++)
                    if (dark(x, y)) {
                        if (first < 0) first = x;
                        last = x;
                    }
            // A header with no ink leaves first at -1, which makes the difference negative and
            // fails here too.
            EXPECT_GE(first - x0, 3) << c.language << " header " << column << " ink " << first - x0
                                     << " to " << last - x0 << " of " << x1 - x0;
            // In a column 60 wide the last ink may be at 56, leaving 57 to 59 clear, the same
            // three pixels as on the left.
            EXPECT_LE(last - x0, x1 - x0 - 4)
                << c.language << " header " << column << " ink " << first - x0 << " to "
                << last - x0 << " of " << x1 - x0;
        }
        const std::filesystem::path shots = std::filesystem::path(ZR_STD_ARTIFACTS) / "dwgviewer";
        std::filesystem::create_directories(shots);
        SaveSheetShot(
            pixels, width, height,
            shots / (std::string("headers-") + (*c.language ? c.language : "english") + ".bmp"));
    }
}

// A name too long for its column ends in "..." before the colour swatch, the Handle column stays
// clear of it, and the name's tip gives it whole.
TEST_F(DwgViewerDialog, ALongNameEndsBeforeItsSwatch)
{
    CRoot* model = GetDwgModel(true);
    const char* kLong = "Walls of the ground floor, existing and new, with their openings";
    auto* layer = new CLayer(kLong, model->FindLineType("Continuous")->GetHandle(), model,
                             model->NewHandle());
    layer->SetColor(CColor::Rgb(200, 0, 0));
    model->AddLayer(layer);
    OpenDwgGlobalDataViewer();
    ZrWidget sheet = Viewer("LayerSheet");
    ASSERT_NE(sheet, nullptr);
    // The row depends on where the name sorts, so it is searched for; 0 is the header and means
    // not found.
    int row = 0;
    for (int r = 1; r <= CountGlobalDwgLayers(); r++)
        if (GetGlobalDwgLayerByRow(r) == layer) row = r;
    ASSERT_GT(row, 0);
    HWND window = reinterpret_cast<HWND>(sheet);
    UpdateWindow(window);
    PaintSheet(sheet);
    const RectValue name = GetSheetCellRect(sheet, ZrGetSheetInfo(sheet), 1, row);
    const RectValue handle = GetSheetCellRect(sheet, ZrGetSheetInfo(sheet), 2, row);
    RECT client {};
    GetClientRect(window, &client);
    const int width = client.right, height = client.bottom;
    // The same top-down 32-bit capture as in SheetPixels, except that the top byte is masked on
    // reading.
    HDC dc = GetDC(window);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<unsigned> pixels(static_cast<const unsigned*>(bits),
                                 static_cast<const unsigned*>(bits) + size_t(width) * height);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(window, dc);
    auto at = [&](int x, int y) { return pixels[size_t(y) * width + x] & 0xFFFFFF; };
    // The name's text is dark on the row's light background.
    auto dark = [&](int x, int y) {
        const unsigned c = at(x, y);
        return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300;
    };
    const int x0 = int(name.x), y0 = int(name.y), y1 = int(name.y + name.height);
    // The pixel lookups below are unchecked, so both cells must lie inside the captured area.
    ASSERT_LE(int(handle.x + handle.width), width);
    ASSERT_LE(y1, height);
    // Measured from the cell's left edge over the 148 pixels before the swatch; -1 means no ink at
    // all.
    int lastInk = -1;
    for (int y = y0 + 1; y < y1 - 1; y++)
        for (int x = x0; x < x0 + 148; x++)
            if (dark(x, y)) lastInk = std::max(lastInk, x - x0);
    // The lower bound catches a name cut far too early, the upper one keeps at least columns 146
    // and 147 free before the swatch.
    EXPECT_GT(lastInk, 120) << "the name fills its room";
    EXPECT_LT(lastInk, 146) << "and stops short of the swatch";
    // The three dots of the end: dark in the last ten pixels, with light columns between them.
    int inkColumns = 0;
    // Counts the columns with ink among the last ten. Three separate dots need at least three, and
    // at most seven leaves three or more light ones, which a solid run of ink would not.
    for (int x = x0 + lastInk - 9; x <= x0 + lastInk; x++) {
        bool any = false;
        for (int y = y0 + 1; y < y1 - 1; y++) any = any || dark(x, y);
        inkColumns += any;
    }
    EXPECT_GE(inkColumns, 3);
    EXPECT_LE(inkColumns, 7);
    // The swatch whole in its colour, nothing of the name right of it or in the Handle column.
    for (int y = y0 + 4; y < y0 + 16; y++)
        for (int x = x0 + 148; x < x0 + 158; x++)
            EXPECT_EQ(at(x, y), 0xC80000u) << x - x0 << ", " << y - y0;
    // The name cell's last pixels and the Handle cell within its borders.
    std::vector<int> clear = {x0 + 158, x0 + 159};
    // Three pixels at each side are left out for the cell's borders.
    for (int x = int(handle.x) + 3; x < int(handle.x + handle.width) - 3; x++) clear.push_back(x);
    for (int y = y0 + 1; y < y1 - 1; y++)
        for (int x : clear) EXPECT_FALSE(dark(x, y)) << x - x0 << ", " << y - y0;
    const std::filesystem::path shots = std::filesystem::path(ZR_STD_ARTIFACTS) / "dwgviewer";
    std::filesystem::create_directories(shots);
    // The unmasked top byte does no harm here, since SaveSheetShot writes just the low three bytes
    // of a pixel.
    SaveSheetShot(pixels, width, height, shots / "long-name.bmp");

    static char tip[kSheetTooltipSize];
    // Emptied first, so the text compared below can only come from the call.
    tip[0] = 0;
    FontWord font = 0;
    int32_t size = 0, keep = 0, hide = 1, widget = 0;
    // A point inside the name cell, 20 right of and 5 below its corner, with no size of its own.
    RectValue rect = {name.x + 20, name.y + 5, 0, 0};
    SheetTooltipText(sheet, tip, &font, &size, &rect, &keep, &hide, &widget);
    EXPECT_STREQ(tip, kLong);
}

}  // namespace
