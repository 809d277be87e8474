// The surfaces' files in their dialogs: a texture image listed by the external files dialog with
// its kilobytes, whose "..." opens the colour dialog on the surface that uses it; and the files
// the texture browser offers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/externalfiles.h"
#include "kernel/ui/popup/browsetexture.h"
#include "kernel/ui/popup/controlpanel/tab3d.h"
#include "kernel/ui/popup/defaultcolor.h"
#include "kernel/ui/popup/externalfiles.h"
#include "tests/ui/popup/surfacedialog_fixture.h"

namespace {

// The dialogs joined to the kernel as the program joins them, and parted again.
class SurfaceFilesTest : public SurfaceDialogTest {
protected:
    void SetUp() override
    {
        SurfaceDialogTest::SetUp();
        hooks_ = GetExternalFilesHooks();
        RegisterSurfaceDialogs();
    }
    void TearDown() override
    {
        SetSurfaceDialogHooks({});
        SetSurfaceSelectRGBOpener(nullptr);
        SetExternalFilesHooks(hooks_);
        SurfaceDialogTest::TearDown();
    }

public:
    void WriteFile(const std::string& name, size_t bytes)
    {
        WriteBytes(dir() / name, std::string(bytes, 'j'));
    }
    std::string PathOf(const std::string& name) { return (dir() / name).string(); }
    Snapper* PlaceAt(SnapperClass* klass, double x) { return Place(klass, x, 0); }

private:
    ExternalFilesHooks hooks_ {};
};

// The class's select method: the object becomes the drawing's selection.
void SelectInDrawing(Snapper* obj, PointValue) { SetWindowSelectObj(GetCurWindow(), obj, nullptr); }

TEST_F(SurfaceFilesTest, TexturesAreListedAndOpenTheirSurface)
{
    ClassSlots(klass_)[kBasicSelect] = reinterpret_cast<SnapperMethod>(&SelectInDrawing);
    Snapper* obj = Place(klass_, 0, 0);
    WriteBytes(dir() / "oak.jpg", std::string(3 * 1024 + 1, 'j'));
    SurfaceRecord* rim = GetSurface(GetOwnSurfaces(obj), "Rim");
    ASSERT_NE(rim, nullptr);
    rim->type = kSurfaceTexture;
    SetSurfaceTexture(rim, NewSurfaceMaterialName((dir() / "oak.jpg").string().c_str()));

    OpenExternalFiles();
    ASSERT_TRUE(Visible("ExternalFiles"));
    CExternalFileList& list = GetExternalFileList();
    ASSERT_EQ(list.Count(), 1);
    CExternalFile* file = list.GetAt(1);
    ASSERT_NE(file, nullptr);
    CStr name;
    file->GetName(name);
    EXPECT_STREQ(static_cast<const char*>(name), "oak.jpg");
    char size[64];
    ExternalFileSizeText(file, size, sizeof size);
    EXPECT_STREQ(size, "4 KB");  // kilobytes rounded up
    EXPECT_EQ(list.GetAt(2), nullptr);

    // "...": the colour dialog on the rim, the object selected.
    file->EditExternalFile();
    EXPECT_EQ(GetSelectObj(), obj);
    ASSERT_TRUE(Visible("Surface"));
    ASSERT_NE(GetCurrentSurface(), nullptr);
    EXPECT_STREQ(GetCurrentSurface()->name, "Rim");
    EXPECT_EQ(GetCurrentSurface()->type, kSurfaceTexture);

    // The texture taken away: the list follows the registry.
    ReleaseSurfaceTexture(GetSurface(GetOwnSurfaces(obj), "Rim"));
    EXPECT_EQ(GetExternalFileList().Count(), 0);
}

// Objects wearing textures of the files, one each; the list's sort back to its start.
void Wear(SurfaceFilesTest& t, SnapperClass* klass,
          const std::vector<std::pair<std::string, size_t>>& files)
{
    double x = 0;
    for (const auto& [name, bytes] : files) {
        t.WriteFile(name, bytes);
        Snapper* obj = t.PlaceAt(klass, x);
        x += 2;
        SurfaceRecord* rim = GetSurface(GetOwnSurfaces(obj), "Rim");
        rim->type = kSurfaceTexture;
        SetSurfaceTexture(rim, NewSurfaceMaterialName(t.PathOf(name).c_str()));
    }
    GetExternalFileList().sortColumn = 0;
    GetExternalFileList().ascending = true;
}

std::string ListedNames()
{
    std::string names;
    const CExternalFileList& list = GetExternalFileList();
    for (int32_t row = 1; row <= list.Count(); row++) {
        CStr name;
        list.GetAt(row)->GetName(name);
        names += std::string(static_cast<const char*>(name)) + " ";
    }
    return names;
}

// A click on a header sorts by its column, a second one turns the direction; files of the same
// size go by their names in the same direction. Kilobytes are rounded up. The "..." column does
// not sort and only forgets the pressed cell; its cells have a tooltip, the others none.
TEST_F(SurfaceFilesTest, TheListSortsByTheClickedHeader)
{
    Wear(*this, klass_, {{"c.jpg", 1025}, {"a.jpg", 1024}, {"b.jpg", 0}, {"d.jpg", 1025}});
    PutRs("ZRExternalFilesOpenSettingTooltip", "default", strdup("Opens the settings"));
    OpenExternalFiles();
    ASSERT_TRUE(Visible("ExternalFiles"));
    EXPECT_EQ(ListedNames(), "a.jpg b.jpg c.jpg d.jpg ");
    ZrWidget sheet = W("ExternalFiles", "FilesSheet");
    SheetInfo* info = ZrGetSheetInfo(sheet);
    ASSERT_NE(info, nullptr);
    auto cell = [&](int column, int row) {
        SheetCell c;
        InitSheetCell(&c);
        info->cellCallback(sheet, column, row, &c, 0);
        return c;
    };
    EXPECT_STREQ(cell(1, 1).text, "1 KB");
    EXPECT_STREQ(cell(1, 2).text, "0 KB");
    EXPECT_STREQ(cell(1, 3).text, "2 KB");
    EXPECT_EQ(cell(1, 1).align, SHEET_ALIGN_RIGHT);
    EXPECT_EQ(cell(5, 1).kind, SHEET_CELL_BUTTON);
    const struct {
        int column;
        const char* order;
    } clicks[] = {{1, "b.jpg a.jpg c.jpg d.jpg "}, {1, "d.jpg c.jpg a.jpg b.jpg "},
                  {4, "a.jpg b.jpg c.jpg d.jpg "}, {4, "d.jpg c.jpg b.jpg a.jpg "},
                  {0, "a.jpg b.jpg c.jpg d.jpg "}, {5, "a.jpg b.jpg c.jpg d.jpg "},
                  {2, "a.jpg b.jpg c.jpg d.jpg "}};
    for (const auto& click : clicks) {
        info->selectCallback(sheet, click.column, 0);
        EXPECT_EQ(ListedNames(), click.order) << "after a click on column " << click.column;
    }
    EXPECT_EQ(GetExternalFileList().sortColumn, 0);
    EXPECT_TRUE(GetExternalFileList().ascending);
    // A pressed button cell, forgotten at a click on a header.
    info->selectCallback(sheet, 5, 2);
    EXPECT_EQ(cell(5, 2).selected, 1);
    EXPECT_EQ(cell(5, 1).selected, 0);
    info->selectCallback(sheet, 5, 0);
    EXPECT_EQ(cell(5, 2).selected, 0);
    char tip[kSheetTooltipSize] = "x";
    info->tooltipCallback(sheet, 5, 1, tip);
    EXPECT_STREQ(tip, "Opens the settings");
    for (int column : {0, 1, 4}) {
        std::strcpy(tip, "x");
        info->tooltipCallback(sheet, column, 1, tip);
        EXPECT_STREQ(tip, "") << column;
    }
    std::strcpy(tip, "x");
    info->tooltipCallback(sheet, 5, 0, tip);
    EXPECT_STREQ(tip, "");
    // The order lasts through closing and opening again.
    info->selectCallback(sheet, 1, 0);
    Press(W("ExternalFiles", "CloseBTN"));
    EXPECT_FALSE(Visible("ExternalFiles"));
    EXPECT_EQ(GetExternalFileList().Count(), 0);
    OpenExternalFiles();
    EXPECT_EQ(ListedNames(), "b.jpg a.jpg c.jpg d.jpg ");
    Press(W("ExternalFiles", "CloseBTN"));
}

// The name and path columns share what the window leaves, the name at most three quarters of it
// and never more than its widest name; the buttons stay at the bottom right, also at the
// window's smallest. A column outside the six is reported.
TEST_F(SurfaceFilesTest, TheColumnsShareTheWidthTheWindowLeaves)
{
    const std::string longName = "a-picture-with-a-rather-long-name-for-the-list.jpg";
    Wear(*this, klass_, {{longName, 2048}, {"b.jpg", 10}});
    OpenExternalFiles();
    const CExternalFileList& list = GetExternalFileList();
    ZrWidget window = W("ExternalFiles", "Window");
    ZrWidget control = W("ExternalFiles", "Control");
    ZrWidget sheet = W("ExternalFiles", "FilesSheet");
    for (const auto& [width, height] : {std::pair {700, 400}, std::pair {450, 300}}) {
        SCOPED_TRACE(width);
        SetWindowPos(reinterpret_cast<HWND>(window), nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT client {};
        GetClientRect(reinterpret_cast<HWND>(window), &client);
        EXPECT_EQ(ZrGetWidgetWidth(control), client.right);
        EXPECT_EQ(ExternalFiles::GetColWidth(1), list.sizeWidth);
        EXPECT_EQ(ExternalFiles::GetColWidth(2), 0);
        EXPECT_EQ(ExternalFiles::GetColWidth(3), 0);
        EXPECT_EQ(ExternalFiles::GetColWidth(5), 60);
        const int32_t free = ZrGetWidgetWidth(control) - 2 * ZrGetWidgetX(sheet) -
                             (list.sizeWidth + 60) - (4 + 6 * 4 + 16 - 3);
        const int32_t name = ExternalFiles::GetColWidth(0), path = ExternalFiles::GetColWidth(4);
        EXPECT_EQ(name + path, free);
        EXPECT_LE(name, 3 * free / 4);
        EXPECT_LE(name, list.nameWidth);
        ZrWidget close = W("ExternalFiles", "CloseBTN"), save = W("ExternalFiles", "SaveBTN");
        EXPECT_EQ(ZrGetWidgetRight(close), ZrGetWidgetWidth(control) - ZrGetWidgetX(sheet));
        EXPECT_EQ(ZrGetWidgetDown(close), ZrGetWidgetHeight(control) - 6);
        EXPECT_EQ(ZrGetWidgetRight(save), ZrGetWidgetX(close) - 6);
        EXPECT_EQ(ZrGetWidgetY(save), ZrGetWidgetY(close));
    }
    // The long name does not fit three quarters of what the smallest window leaves.
    EXPECT_LT(ExternalFiles::GetColWidth(0), list.nameWidth);
    Reports().clear();
    EXPECT_EQ(ExternalFiles::GetColWidth(6), 0);
    EXPECT_EQ(ExternalFiles::GetColWidth(-1), 0);
    ASSERT_FALSE(Reports().empty());
    EXPECT_NE(Reports()[0].find("ExternalFiles::GetColWidth col out of bounds 6 [0,5]"),
              std::string::npos)
        << Reports()[0];
}

// Reset without "All kinds of objects" throws away the user's default file of the selected
// object's kind after the question, and no other kind's.
TEST_F(SurfaceFilesTest, ResetThrowsAwayTheSelectedKindsDefaultOnly)
{
    SnapperClass* plate = MakeClass("Plate");
    PutStdSurface(MakeClassSurfaces(plate),
                  NewSurface("Rim", "PlateRim", kSurfaceState, 0, nullptr,
                             NewSurfaceMaterialName("AntiqueWhite"), nullptr, nullptr));
    for (SnapperClass* k : {klass_, plate}) ASSERT_EQ(WriteSurfaceFile(k, GetHolderSurfaces(k)), 1);
    char bowlFile[kPathBufSize], plateFile[kPathBufSize];
    GetUserSurfaceFile(klass_, bowlFile, sizeof bowlFile);
    GetUserSurfaceFile(plate, plateFile, sizeof plateFile);
    Select(Place(klass_, 0, 0));
    ShowDefaultColorDialog();
    ASSERT_TRUE(Visible("DefaultColor"));
    EXPECT_TRUE(Enabled(W("DefaultColor", "ResetButton")));
    // Answered as a user would: the question's first button, "Continue".
    SetAutoTestRunning(0);
    static int shown = 0;
    shown = 0;
    ZrSetNoticeShownHook([] {
        shown++;
        SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND h, LPARAM) CALLBACK -> BOOL {
                    char cls[16] = {};
                    GetClassNameA(h, cls, sizeof cls);
                    if (std::strcmp(cls, "#32770") != 0) return TRUE;
                    PostMessageA(h, WM_COMMAND, IDOK, 0);
                    return FALSE;
                },
                0);
            KillTimer(nullptr, id);
        });
    });
    Press(W("DefaultColor", "ResetButton"));
    ZrSetNoticeShownHook(nullptr);
    SetAutoTestRunning(1);
    EXPECT_EQ(shown, 2);  // the question and the notice
    EXPECT_FALSE(Visible("DefaultColor"));
    EXPECT_FALSE(std::filesystem::exists(bowlFile));
    EXPECT_TRUE(std::filesystem::exists(plateFile));
}

TEST_F(SurfaceFilesTest, TheBrowserOffersPicturesOnly)
{
    const struct {
        const char* name;
        int32_t offered;
    } cases[] = {{"a.JPG", 1}, {"b.jpeg", 1}, {"c.lwi", 1}, {"d.Bmp", 1}, {"e.dib", 1},
                 {"f.tga", 1}, {"g.tif", 1},  {"h.txt", 0}, {"jpg", 0},   {"i.png", 0}};
    for (const auto& c : cases) {
        WriteBytes(dir() / c.name, "x");
        EXPECT_EQ(IsBrowsableTexture((dir() / c.name).string().c_str()), c.offered) << c.name;
    }
    std::filesystem::create_directories(dir() / "folder.jpg");
    EXPECT_EQ(IsBrowsableTexture((dir() / "folder.jpg").string().c_str()), 0);
    EXPECT_EQ(IsBrowsableTexture((dir() / "missing.jpg").string().c_str()), 0);
    EXPECT_EQ(IsBrowsableTexture(nullptr), 0);
}

}  // namespace
