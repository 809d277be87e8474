// Icons from icon files (the program's two, those of buttons with their disabled variants, paths
// with variables) and the pixel window that records into a metafile file.
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/icon.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "tests/support/files_fixture.h"

using namespace files_test;

namespace {

// An icon file with a 32 and a 16 pixel image, every pixel of one colour.
void WriteIcon(const std::filesystem::path& path, uint8_t r, uint8_t g, uint8_t b)
{
    std::filesystem::create_directories(path.parent_path());
    std::string images, directory;
    const int sizes[] = {32, 16};
    // Image data starts behind the 6-byte file header and the two 16-byte directory entries, so
    // the first image lies at 6 + 32 = 38.
    uint32_t offset = 6 + 16 * 2;
    for (int size : sizes) {
        BITMAPINFOHEADER h {};
        h.biSize = sizeof h;
        h.biWidth = size;
        // An icon's header counts the colour rows and the mask rows together, hence 64 for the 32
        // pixel image.
        h.biHeight = size * 2;
        h.biPlanes = 1;
        h.biBitCount = 32;
        std::string image(reinterpret_cast<const char*>(&h), sizeof h);
        for (int i = 0; i < size * size; i++)
            image += std::string {char(b), char(g), char(r), char(255)};
        // Mask rows hold one bit per pixel padded to four bytes: 16 and 32 pixels both take 4
        // bytes a row, so 4 * size fits both images.
        image += std::string(size_t(4 * size), '\0');  // the mask: every pixel shown
        // Width, height, two zero bytes, one plane and 32 bits; the last eight bytes are filled in
        // below with the image's length and its place in the file.
        uint8_t entry[16] = {uint8_t(size), uint8_t(size), 0, 0, 1, 0, 32, 0};
        uint32_t bytes = uint32_t(image.size());
        memcpy(entry + 8, &bytes, 4);
        memcpy(entry + 12, &offset, 4);
        directory.append(reinterpret_cast<const char*>(entry), 16);
        images += image;
        // The 32 pixel image takes 40 + 4096 + 128 = 4264 bytes, which puts the second image at 38
        // + 4264 = 4302.
        offset += bytes;
    }
    // The length 6 is given because the header contains nulls, at which a plain C string would
    // end.
    std::ofstream(path, std::ios::binary) << std::string("\0\0\1\0\2\0", 6) << directory << images;
}

// The icon's size and the colour it draws in its middle.
struct Seen {
    int width;
    COLORREF middle;
};
// A null or unreadable icon gives width 0 and CLR_INVALID, so the expectation on it fails with a
// value instead of the test crashing.
Seen Look(HICON__* icon)
{
    Seen seen {0, CLR_INVALID};
    ICONINFO info {};
    if (!icon || !GetIconInfo(icon, &info)) return seen;
    BITMAP bm {};
    // A monochrome icon has no colour bitmap, and its width is then taken from the mask.
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    seen.width = bm.bmWidth;
    // GetIconInfo hands out copies of the bitmaps, which the caller has to delete.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC: a new memory DC holds a one-bit bitmap, and one
    // compatible with it would lose the colour.
    HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all {0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // With zero sizes and no DI_DEFAULTSIZE the icon is drawn at its own size, so a 16 pixel icon
    // has its middle at (8, 8).
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    seen.middle = GetPixel(dc, seen.width / 2, seen.width / 2);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    return seen;
}

// The console sink below captures nothing, so the text it collects has to live outside the
// fixture.
std::string gConsole;

class IconTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        gConsole.clear();
        ZrSetConsoleSink([](const char* text, size_t length) {
            gConsole.append(text, length);
            return int(length);
        });
    }
    void TearDown() override
    {
        // Program icons stay loaded between calls; freeing them keeps one test's icons out of the
        // next, which has a folder of its own.
        ZrFreeProgramIcons();
        ZrSetConsoleSink(nullptr);
        FilesTest::TearDown();
    }
    std::filesystem::path IconFolder() const { return dir() / "home" / "res/draw/icon/win32"; }
};

TEST_F(IconTest, TheProgramsIconsComeFromTheInstallationFolder)
{
    WriteIcon(IconFolder() / "zr.ico", 200, 30, 30);
    HICON__ *large = nullptr, *small = nullptr;
    ASSERT_EQ(ZrLoadProgramIcon(1, &large, &small), 1);
    EXPECT_EQ(Look(large).width, 32);
    EXPECT_EQ(Look(large).middle, RGB(200, 30, 30));
    EXPECT_EQ(Look(small).width, 16);
    DestroyIcon(large);
    DestroyIcon(small);
    EXPECT_EQ(ZrLoadProgramIcon(0, &large, &small), 0);
    // The handle in large was destroyed above, so finding null afterwards shows that the refused
    // calls clear the output.
    EXPECT_EQ(ZrLoadProgramIcon(3, &large, nullptr), 0);
    EXPECT_EQ(large, nullptr);
    EXPECT_EQ(gConsole, "");

    // Kept once loaded.
    ASSERT_NE(ZrProgramIconLarge(), nullptr);
    EXPECT_EQ(ZrProgramIconLarge(), ZrProgramIconLarge());
    EXPECT_EQ(Look(ZrProgramIconSmall()).width, 16);

    // No console icon file: no icons, and the console names the file it looked for.
    EXPECT_EQ(ZrConsoleIconLarge(), nullptr);
    EXPECT_EQ(ZrConsoleIconSmall(), nullptr);
    // Both console icons were asked for, yet the file is named once.
    std::string expected =
        std::string("No icon found: ") + GetHomeDir() + "/res/draw/icon/win32/zrconsole.ico\n";
    EXPECT_EQ(gConsole, expected);
}

TEST_F(IconTest, ButtonIconsWithAndWithoutADisabledVariant)
{
    WriteIcon(dir() / "home" / "tools" / "save.ico", 10, 120, 10);
    // A non-null start value shows that a missing variant is written as null and not just left
    // alone.
    HICON__ *icon = nullptr, *disabled = reinterpret_cast<HICON__*>(1);
    ZrLoadIconFiles("$ZR_HOME/tools/save.ico", 16, 16, &icon, &disabled);
    EXPECT_EQ(Look(icon).width, 16);
    EXPECT_EQ(Look(icon).middle, RGB(10, 120, 10));
    EXPECT_EQ(disabled, nullptr);
    DestroyIcon(icon);

    // The variant's name is the icon's own with "Disabled" put before the extension.
    WriteIcon(dir() / "home" / "tools" / "saveDisabled.ico", 128, 128, 128);
    ZrLoadIconFiles("$ZR_HOME/tools/save.ico", 32, 32, &icon, &disabled);
    EXPECT_EQ(Look(icon).width, 32);
    EXPECT_EQ(Look(disabled).middle, RGB(128, 128, 128));
    DestroyIcon(icon);
    DestroyIcon(disabled);

    ZrIcon* made = ZrNewIcon("$ZR_HOME/tools/save.ico", 16, 16);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Look(made->icon).middle, RGB(10, 120, 10));
    ZrDeleteIcon(made);
    // A missing file still gives a record, with a null icon in it, and that record must be deleted
    // like any other.
    ZrIcon* none = ZrNewIcon("$ZR_HOME/tools/missing.ico", 16, 16);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->icon, nullptr);
    ZrDeleteIcon(none);
    ZrDeleteIcon(nullptr);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(IconTest, AMetafilePixelWindowRecordsIntoItsFile)
{
    std::string file = (dir() / "page.emf").string();
    RectValue frame {0, 0, 100, 50};
    HDC reference = CreateCompatibleDC(nullptr);
    PixWindowRec* refPx = NewPixWindow(nullptr, nullptr, reference, nullptr, 0);
    PixWindowRec px {};
    // The caller's record is filled in and its address returned. The description holds two
    // strings, each ended by a null, with one more null at the end.
    EXPECT_EQ(ZrOpenMetaPixWindow(&px, refPx, file.c_str(), "Dravik\0page\0", &frame), &px);
    DeletePixWindow(refPx);
    DeleteDC(reference);
    ASSERT_NE(px.dc, nullptr);
    EXPECT_EQ(px.metafile, 1);
    RECT r {5, 5, 60, 40};
    FillRect(reinterpret_cast<HDC>(px.dc), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HENHMETAFILE__* closed = ZrCloseEnhMetaFile(&px);
    ASSERT_NE(closed, nullptr);
    // This releases the handle; the file stays on disk and is read back next.
    ZrDeleteEnhMetaFile(closed);
    HENHMETAFILE read = GetEnhMetaFileA(file.c_str());
    ASSERT_NE(read, nullptr);
    ENHMETAHEADER header {};
    GetEnhMetaFileHeader(read, sizeof header, &header);
    EXPECT_EQ(header.dSignature, DWORD(ENHMETA_SIGNATURE));
    // The header and the end record are present even in an empty metafile, so more than two means
    // the fill was recorded.
    EXPECT_GT(header.nRecords, 2u);
    DeleteEnhMetaFile(read);
    // Without a reference no metafile is made and the record stays as it was.
    PixWindowRec untouched {};
    EXPECT_EQ(ZrOpenMetaPixWindow(&untouched, nullptr, file.c_str(), "", &frame), &untouched);
    EXPECT_EQ(untouched.dc, nullptr);
    EXPECT_EQ(untouched.metafile, 0);
    EXPECT_EQ(ZrOpenMetaPixWindow(nullptr, nullptr, file.c_str(), "", &frame), nullptr);
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrOpenMetaPixWindow"));
}

}  // namespace
