// The arrangement catalogues: the folder filter and listing, the current arrangement's path, the
// catalogue dialog over a folder of catalogues (preselection, the 190 x 190 preview, OK, Apply
// and Cancel), the start-up refresh, and the toolbox item's state and picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dravik/main/arrange.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "tests/dravik/main/pricelist_fixture.h"

namespace fs = std::filesystem;

namespace {

ZrWidget W(const char* name) { return ZrGetWidget("DravikMain", "Arrangement", name); }

// Puts the most significant byte first, whatever the machine's own byte order: 560 (0x230) becomes
// 00 00 02 30. Going through the unsigned type keeps the sign bit of a negative word out of the
// shifts.
std::string Word(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
}

// Binary mode keeps line-end bytes inside a picture unchanged. A file that cannot be opened gives
// an empty string, which SetUp checks for.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An enhanced metafile of a shelf outline, made by the system.
std::string ShelfMetafile(const fs::path& path)
{
    // The frame is in hundredths of a millimetre, so 4000 x 2000 is a picture of 40 x 20 mm; the
    // drawing calls below use the device context's own units.
    RECT frame {0, 0, 4000, 2000};
    HDC dc = CreateEnhMetaFileA(nullptr, path.string().c_str(), &frame, nullptr);
    Rectangle(dc, 4, 4, 140, 70);
    MoveToEx(dc, 4, 37, nullptr);
    LineTo(dc, 140, 37);
    // Closing completes the file on disk, so it must come before the bytes are read. Deleting the
    // handle of a metafile kept in a file leaves the file in place.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
    return ReadAll(path);
}

// A saved group file's header with its preview image section (header word 9).
std::string GroupFileWithPreview(const std::string& image)
{
    int32_t words[32] = {};
    words[0] = 560;
    words[5] = int32_t(0xABCD1236);
    words[6] = int32_t(0xABDC1326);
    std::string body = "objects";
    // The header is 32 words of 4 bytes, 128 in all. With the 7 bytes of "objects" the section
    // starts at 135, so the offset must be taken before the image is appended.
    words[9] = static_cast<int32_t>(128 + body.size());
    // The section is a length word followed by that many image bytes.
    body += Word(static_cast<int32_t>(image.size())) + image;
    std::string out;
    for (int32_t w : words) out += Word(w);
    return out + body;
}

std::vector<std::string> Listed(const char* list)
{
    std::vector<std::string> names;
    for (int i = 0; i < ZrGetPanelListCount(W(list)); ++i)
        names.push_back(ZrGetPanelList2(W(list), i));
    return names;
}

// Counts the calls back to the popup's caller. The callbacks are lambdas without captures, so the
// count has to live outside the fixture; SetUp sets it back to 0.
int gReturns = 0;

}  // namespace

class Arrangements : public PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        fs::create_directories(ResFolder() / "popup");
        fs::copy_file(fs::path(ZR_SHIPPED_HOME) / "dravik/res/main/popup/arrangement.res",
                      ResFolder() / "popup" / "arrangement.res");
        ZrInitControls();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutRSPkg("DravikMain", "ZR");
        SetAutoTestRunning(1);
        gReturns = 0;
        // The preview state is not held by the fixture, so it is dropped both before and after a
        // test; otherwise one test could start with the preview of another.
        DravikForgetArrangementPreview();
        main_ = dir() / "arrangements";
        // The metafile is made beside the arrangements folder, not in it, so it cannot turn up
        // among the catalogues.
        const std::string preview = ShelfMetafile(dir() / "shelf.emf");
        ASSERT_FALSE(preview.empty());
        fs::create_directories(main_ / "Living");
        // The folders are created in mixed case on purpose: the lists are expected to show
        // "living" and "corners".
        fs::create_directories(main_ / "office");
        fs::create_directories(main_ / "Living" / "Corners");
        Write(main_ / "Living" / "Wall Shelf.zr", GroupFileWithPreview(preview));
        Write(main_ / "Living" / "low bench.zr_", GroupFileWithPreview(preview));
        Write(main_ / "Living" / "notes.txt", "not a drawing");
        Write(main_ / "Living" / ".zr", "");
        // This file has neither the header nor an image section, so selecting it yields no
        // preview.
        Write(main_ / "office" / "desk row.zr", "no preview in here");
        PutPrefSTR("DravikMain", "ArrangementsMainPath", main_.string().c_str());
    }
    void TearDown() override
    {
        DravikForgetArrangementPreview();
        // The window is found by name, so it has to be destroyed before its entry is removed. A
        // test that opened no dialog gets null here and skips this.
        if (ZrWidget window = W("Window")) DestroyWindow(reinterpret_cast<HWND>(window));
        ZrRemoveWidget("DravikMain", "Arrangement", "Window");
        ClearPopupRegistry();
        FreeReloadPopups();
        SetAutoTestRunning(0);
        FreePrefs();
        PriceListTest::TearDown();
    }
    fs::path Picture() const { return ResFolder() / "arrangement.bmp"; }
    fs::path main_;
};

TEST_F(Arrangements, TheFilterKeepsFoldersAndDrawingsWithoutOneTrailingUnderscore)
{
    struct Case {
        const char* entry;
        bool accepted;
        const char* name;
    };
    // Only one underscore is dropped: "low bench.zr_" becomes "low bench.zr", while "a.zr__" would
    // still end in one and is refused. The extension is compared with its case, so "b.ZR" is
    // refused as written, and a bare ".zr" has no name before it.
    const Case cases[] = {{"corners", true, "corners"},
                          {"wall shelf.zr", true, "wall shelf.zr"},
                          {"low bench.zr_", true, "low bench.zr"},
                          {"notes.txt", false, ""},
                          {".zr", false, ""},
                          {"gone.txt", true, "gone.txt"},
                          {"a.zr__", false, ""},
                          {"b.ZR", false, ""}};
    Write(main_ / "Living" / "a.zr__", "");
    Write(main_ / "Living" / "b.ZR", "");
    const std::string folder = (main_ / "Living").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::string name = "untouched";
        // A vanished entry passes as it is.
        const bool gone = std::string(c.entry) == "gone.txt";
        if (!gone && std::string(c.entry) != "corners" && !fs::exists(main_ / "Living" / c.entry))
            Write(main_ / "Living" / c.entry, "");
        EXPECT_EQ(DravikAcceptDrawingEntry(folder.c_str(), c.entry, &name), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(name, c.name);
        }
    }
    std::vector<std::string> names;
    DravikListDrawingEntries(folder.c_str(), &names);
    // Upper-case names are listed in lower case.
    EXPECT_EQ(names,
              (std::vector<std::string> {"b.zr", "corners", "low bench.zr", "wall shelf.zr"}));
    // The vector still holds the four names from the call before, so this also shows that a
    // missing folder empties the result.
    DravikListDrawingEntries((main_ / "missing").string().c_str(), &names);
    EXPECT_TRUE(names.empty());
}

TEST_F(Arrangements, TheCurrentPathJoinsThePreferencesAndIsCutWhenTooLong)
{
    PutPrefSTR("DravikMain", "ArrangementsMainPath", "$ZR_HOME\\dravik\\arrangements");
    PutPrefSTR("DravikMain", "ArrangementsCatalogue", "living");
    PutPrefSTR("DravikMain", "ArrangementsFile", "wall shelf.zr");
    char path[260];
    EXPECT_EQ(DrvGetCurrentArrangementPath(path), 1);
    EXPECT_EQ(std::string(path),
              std::string(GetHomeDir()) + "\\dravik\\arrangements\\living\\wall shelf.zr");
    // The file name alone has 303 characters. The path must fit 260 bytes with its terminating
    // zero, hence at most 259 characters; the cut is reported, yet the call still answers 1.
    PutPrefSTR("DravikMain", "ArrangementsFile", (std::string(300, 'x') + ".zr").c_str());
    EXPECT_EQ(DrvGetCurrentArrangementPath(path), 1);
    EXPECT_LE(std::string(path).size(), 259u);
    EXPECT_TRUE(Reported("buffer overwrite"));
    Reports().clear();
}

// The stored catalogue and file are preselected and previewed; OK stores the selection, copies the
// 190 x 190 preview over the toolbox picture and returns to the page.
TEST_F(Arrangements, TheDialogPreviewsTheStoredArrangementAndOkMakesItCurrent)
{
    PutPrefSTR("DravikMain", "ArrangementsCatalogue", "living");
    PutPrefSTR("DravikMain", "ArrangementsFile", "wall shelf.zr");
    PutPopupCaller(
        "DravikMain", "Arrangement", [](void*, PopupCallArgs*) { ++gReturns; },
        NewPopupCallArgs(nullptr));
    DravikShowArrangementPopup();
    ASSERT_NE(W("Window"), nullptr);
    EXPECT_EQ(Listed("CatalogsList"), (std::vector<std::string> {"living", "office"}));
    EXPECT_EQ(Listed("FilesList"),
              (std::vector<std::string> {"corners", "low bench.zr", "wall shelf.zr"}));
    // This getter gives the name without its extension, unlike the entries compared above.
    EXPECT_STREQ(ZrGetPanelListSelected(W("FilesList")), "wall shelf");
    const std::string preview = DravikCurrentPreviewBitmap();
    ASSERT_FALSE(preview.empty());
    EXPECT_EQ(std::string(ZrGetPictureViewName(W("PreviewWindow"))),
              MakeAbsolutePath(preview.c_str()));
    // Another arrangement (stored with a trailing underscore): the preview before it is removed.
    ZrSelectPanelList(W("FilesList"), ZrPanelListIndex2(W("FilesList"), "low bench.zr"));
    // Selecting builds the new preview within the call, so the old file is already gone here
    // without any message loop.
    EXPECT_FALSE(fs::exists(preview));
    const std::string second = DravikCurrentPreviewBitmap();
    ASSERT_TRUE(fs::exists(second));
    EXPECT_EQ(DravikArrangementOk(W("OkButton")), 1);
    EXPECT_STREQ(GetPrefSTR("DravikMain", "ArrangementsCatalogue"), "living");
    // The preference takes the name as listed, without the underscore that the file on disk
    // carries.
    EXPECT_STREQ(GetPrefSTR("DravikMain", "ArrangementsFile"), "low bench.zr");
    EXPECT_EQ(gReturns, 1);
    ASSERT_TRUE(fs::exists(Picture()));
    const std::string bmp = Read(Picture());
    // Width and height are 4-byte fields at offsets 18 and 22 of a bitmap file, so reading both
    // needs 22 + 4 = 26 bytes.
    ASSERT_GE(bmp.size(), 26u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    int32_t width = 0, height = 0;
    std::memcpy(&width, bmp.data() + 18, 4);
    std::memcpy(&height, bmp.data() + 22, 4);
    EXPECT_EQ(width, 190);
    // A negative height is valid in a bitmap and means that the rows run from top to bottom, so
    // only the size is compared.
    EXPECT_EQ(std::abs(height), 190);
    fs::create_directories(fs::path(ZR_DRAVIK_ARTIFACTS) / "arrangement");
    // Without the overwrite option the copy would throw on a second run, when the picture is
    // already there.
    fs::copy_file(Picture(), fs::path(ZR_DRAVIK_ARTIFACTS) / "arrangement" / "preview.bmp",
                  fs::copy_options::overwrite_existing);
    Reports().clear();
}

// Apply stores and stays open; Cancel afterwards keeps what Apply stored. A file without a preview
// leaves the picture shown; a stored catalogue that is gone selects nothing.
TEST_F(Arrangements, ApplyThenCancelKeepsTheChoiceAndMissingEntriesSelectNothing)
{
    PutPrefSTR("DravikMain", "ArrangementsCatalogue", "gone");
    PutPopupCaller(
        "DravikMain", "Arrangement", [](void*, PopupCallArgs*) { ++gReturns; },
        NewPopupCallArgs(nullptr));
    DravikShowArrangementPopup();
    EXPECT_EQ(ZrGetPanelListSelected2(W("CatalogsList")), nullptr);
    EXPECT_TRUE(Listed("FilesList").empty());
    ZrSelectPanelList(W("CatalogsList"), ZrPanelListIndex2(W("CatalogsList"), "office"));
    EXPECT_EQ(Listed("FilesList"), (std::vector<std::string> {"desk row.zr"}));
    ZrSelectPanelList(W("FilesList"), 0);
    EXPECT_EQ(DravikCurrentPreviewBitmap(), "");
    // Apply answers 0 where OK answers 1. It calls the caller back as OK does, but the popup stays
    // registered as called.
    EXPECT_EQ(DravikArrangementApply(W("ApplyButton")), 0);
    EXPECT_EQ(gReturns, 1);
    EXPECT_TRUE(IsPopupCalled("DravikMain", "Arrangement"));
    EXPECT_FALSE(fs::exists(Picture()));
    // SendMessage returns only after the button has handled the click, so the checks below see
    // what Cancel did.
    SendMessageA(reinterpret_cast<HWND>(W("CancelButton")), BM_CLICK, 0, 0);
    EXPECT_STREQ(GetPrefSTR("DravikMain", "ArrangementsCatalogue"), "office");
    EXPECT_STREQ(GetPrefSTR("DravikMain", "ArrangementsFile"), "desk row.zr");
    // Still 1 from Apply: Cancel does not call the caller back.
    EXPECT_EQ(gReturns, 1);
    Reports().clear();
}

// At start-up the stored arrangement's preview becomes the toolbox picture; without a stored
// arrangement nothing is written.
TEST_F(Arrangements, TheStartUpRefreshMakesTheToolboxPicture)
{
    DravikRefreshArrangementPicture();
    EXPECT_FALSE(fs::exists(Picture()));
    PutPrefSTR("DravikMain", "ArrangementsCatalogue", "living");
    PutPrefSTR("DravikMain", "ArrangementsFile", "wall shelf.zr");
    DravikRefreshArrangementPicture();
    ASSERT_TRUE(fs::exists(Picture()));
    EXPECT_EQ(Read(Picture()).substr(0, 2), "BM") << "the picture is a bitmap";
    // No dialog is open here; the refresh makes the preview itself, and the toolbox picture is a
    // byte-for-byte copy of it.
    EXPECT_EQ(Read(Picture()), Read(DravikCurrentPreviewBitmap()));
    Reports().clear();
}
