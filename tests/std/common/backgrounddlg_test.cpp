// The picture objects' set-up dialogs on bitmaps, images and drawing images of a drawing: a
// scale of 33.5 shows "..." and 33.5 and is applied as it stands; "All" with an unreadable path
// gives one notice and changes nothing; "All" with a path reaches every bitmap in one undo step
// and no image; the image dialog follows only images; the drawing image dialog's "Scanned"
// switches its rows and refits the object by scale and dpi.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/piccache.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/bitmapdlg.h"
#include "std/common/background/drawimage.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/app_paths.h"
#include "tests/support/box_answerer.h"
#include "tests/support/dialog_fixture.h"
#include "tests/support/files_fixture.h"

namespace {

// Drives three picture dialogs as a user would: objects get a picture, one is selected, its dialog
// is opened, fields are set and buttons pressed, and then widths, records and the undo list are
// read back. The fixture writes one bitmap of 1000 by 500 pixels, and the expected widths are
// worked out from those 1000 pixels. Each object's creation is committed before a dialog opens, so
// the undo counts cover the dialog's change alone. Widths may miss the expected value by kTol.
constexpr double kTol = 1e-5;

// Writes a 24-bit BMP with 14 header bytes for the file, 40 for the picture, and mid-grey pixels.
// Header fields not set here stay zero, which for the compression field means plain pixels.
void WriteBmp(const std::filesystem::path& path, int w, int h)
{
    // BMP rows are padded to a multiple of four bytes: a width of 1 needs 3 bytes and takes 4,
    // while 1000 needs 3000 and gets no padding.
    const int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bytes(54 + size_t(row) * h, 0x80);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The vector starts out as 0x80 throughout, so the header is zeroed before its fields are set.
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
    // The stream is a temporary, closed at the end of this statement, so the file is complete for
    // whoever opens it next.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

ZrWidget Dlg(const char* popup, const char* name)
{
    return ZrGetWidgetExact("StdCommon", popup, name);
}
// A null widget reads as disabled, since IsWindowEnabled gives zero for it.
bool Enabled(const char* popup, const char* name)
{
    return IsWindowEnabled(reinterpret_cast<HWND>(Dlg(popup, name)));
}

// Compared with pixels * scale * 0.0254 / dpi, the picture's inches turned into metres and scaled
// up. At 33.5 and 150 dpi, 1000 pixels give 850.9 / 150 = 5.6727.
double Width(const Snapper* obj) { return GetRealPropOrZero(obj, &zcs::width); }

class PictureDialogs : public ShippedDialogTest {
protected:
    void SetUp() override
    {
        ShippedDialogTest::SetUp();
        for (const char* popup : {"Bitmap", "Image", "DrawingImage"})
            EndsDialog("StdCommon", popup);
        InitClassLayer();
        RegisterCustomSymbols();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitStdCommon();
        // Showing looks its class up by name, so the classes have to be registered before a test
        // places an object.
        RegisterStdCommonClasses();
        LoadPkgRes("StdCommon", static_cast<int32_t>(0x80000000u));
        WriteBmp(dir() / "plan.bmp", 1000, 500);
        plan_ = (dir() / "plan.bmp").string();
        Reports().clear();
    }
    void TearDown() override
    {
        ClearPictureCache();
        ShippedDialogTest::TearDown();
    }
    // Places an object at x with plan.bmp as its picture and commits it as an undo step of its
    // own. A later Undo therefore takes back the dialog's change and leaves the object.
    Snapper* Showing(const char* className, double x, double scale, double dpi, double zoom)
    {
        Snapper* obj = Place(static_cast<SnapperClass*>(GetClass("StdCommon", className)), x, 0);
        StdBitmap* record = NewStdBitmap(obj, plan_.c_str(), scale, dpi, zoom);
        // The record has to be on the object before FitToPicture sizes it. It was made here and is
        // released here once the property is set.
        PutStructProp(obj, &StdCommonProp::StdBitmap, reinterpret_cast<intptr_t>(record));
        FreeStdBitmap(record);
        FitToPicture(obj);
        CommitUndoStep();
        return obj;
    }
    std::string plan_;
};

TEST_F(PictureDialogs, TheBitmapDialogShowsAndAppliesValuesInFull)
{
    Snapper* bitmap = Showing("Bitmap", 0, 33.5, 150, 100);
    ASSERT_EQ(SetSelectObj(bitmap, nullptr), 0);
    OpenBitmapDialog();
    ASSERT_TRUE(ZrIsPopupVisible(Dlg("Bitmap", "Window")));
    // 33.5 is not a listed scale, so the field beside the list carries the number. 150 is listed,
    // so its own field stays hidden.
    EXPECT_EQ(std::string(ZrGetSettingSelectLabel(Dlg("Bitmap", "ScaleSetting"))), "...");
    EXPECT_EQ(std::string(ZrTextFieldInput(Dlg("Bitmap", "ScaleTF"))), "33.5");
    EXPECT_EQ(std::string(ZrGetSettingSelectLabel(Dlg("Bitmap", "DpiSetting"))), "150");
    EXPECT_FALSE(IsWindowVisible(reinterpret_cast<HWND>(Dlg("Bitmap", "DpiTF"))));
    EXPECT_FALSE(Enabled("Bitmap", "ApplyButton"));
    // Applied untouched (OK): 33.5 stays 33.5, in one undo step.
    const size_t steps = GetUndoList().size();
    PressButton(Dlg("Bitmap", "OKButton"));
    CommitUndoStep();
    EXPECT_FALSE(ZrIsPopupVisible(Dlg("Bitmap", "Window")));
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    Snapper* selected = GetSelectObj();
    ASSERT_TRUE(IsBitmapObj(selected));
    // 33.5 has an exact binary form, so no tolerance is needed.
    EXPECT_EQ(GetStdBitmap(selected)->scale, 33.5);
    EXPECT_NEAR(Width(selected), 1000 * 33.5 * 0.0254 / 150, kTol);
    // A typed half is raised to 1.
    OpenBitmapDialog();
    ZrSetTextFieldInput(Dlg("Bitmap", "ScaleTF"), "0.5");
    PressButton(Dlg("Bitmap", "OKButton"));
    EXPECT_EQ(GetStdBitmap(GetSelectObj())->scale, 1);
}

TEST_F(PictureDialogs, AllWithAnUnreadablePathTellsItOnceAndChangesNothing)
{
    // Each bitmap is 1000 * 50 * 0.0254 / 100 = 12.7 wide, so steps of 20 keep them apart. Only
    // the first gets selected; the others can change only through "All".
    Snapper* a = Showing("Bitmap", 0, 50, 100, 100);
    Showing("Bitmap", 20, 50, 100, 100);
    Showing("Bitmap", 40, 50, 100, 100);
    Snapper* image = Showing("Image", 60, 100, 720, 100);
    const double imageWidth = Width(image);
    ASSERT_EQ(SetSelectObj(a, nullptr), 0);
    OpenBitmapDialog();
    ZrSelectDropDownListBoxStr2(Dlg("Bitmap", "AreaListDropDown"), "All");
    ZrSetTextFieldInput(Dlg("Bitmap", "PathTF"), (dir() / "gone.bmp").string().c_str());
    {
        BoxAnswerer answers;
        const size_t steps = GetUndoList().size();
        PressButton(Dlg("Bitmap", "ApplyButton"));
        // Committing here would turn a stray change into a step, so an equal count shows that
        // there was none.
        CommitUndoStep();
        EXPECT_EQ(answers.Texts().size(), 1u);
        EXPECT_EQ(GetUndoList().size(), steps);
    }
    // A readable path: every bitmap at the new scale in one step, the image left alone.
    ZrSetTextFieldInput(Dlg("Bitmap", "PathTF"), plan_.c_str());
    ZrSelectSettingStr(Dlg("Bitmap", "ScaleSetting"), "100");
    const size_t steps = GetUndoList().size();
    PressButton(Dlg("Bitmap", "ApplyButton"));
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    // The count keeps the loop from passing without having met the three bitmaps.
    int bitmaps = 0;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
        Snapper* obj = e->link->obj;
        if (IsBitmapObj(obj)) {
            bitmaps++;
            EXPECT_NEAR(Width(obj), 1000 * 100 * 0.0254 / 100, kTol);
        } else if (IsImageObj(obj)) {
            EXPECT_NEAR(Width(obj), imageWidth, kTol);
        }
    }
    EXPECT_EQ(bitmaps, 3);
    // Undone, all three are back at their old size.
    Undo();
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
        if (IsBitmapObj(e->link->obj)) {
            EXPECT_NEAR(Width(e->link->obj), 1000 * 50 * 0.0254 / 100, kTol);
        }
    }
}

TEST_F(PictureDialogs, TheImageDialogFollowsOnlyImages)
{
    Snapper* bitmap = Showing("Bitmap", 0, 50, 100, 100);
    Snapper* image = Showing("Image", 20, 150, 720, 150);
    ASSERT_EQ(SetSelectObj(image, nullptr), 0);
    OpenImageDialog();
    EXPECT_EQ(std::string(ZrGetSettingSelectLabel(Dlg("Image", "ImageZoomSetting"))), "...");
    EXPECT_EQ(std::string(ZrTextFieldInput(Dlg("Image", "ImageZoomTF"))), "150");
    EXPECT_TRUE(Enabled("Image", "OKButton"));
    // The dialog stays open while the selection moves, so it has to follow the selection without
    // being shown again.
    ASSERT_EQ(SetSelectObj(bitmap, nullptr), 0);
    EXPECT_FALSE(Enabled("Image", "OKButton"));
    EXPECT_FALSE(Enabled("Image", "PathTF"));
    EXPECT_TRUE(Enabled("Image", "CancelButton"));
}

TEST_F(PictureDialogs, TheDrawingImageDialogSwitchesBetweenScanAndZoom)
{
    // Scale 10 at 72 dpi would give a width of 3.53, while zoom 50 over 720 gives 1.76, so the
    // width tells which pair was used.
    Snapper* image = Showing("DrawingImage", 0, 10, 72, 50);
    EXPECT_NEAR(Width(image), 1000 * 50 * 0.0254 / 720, kTol);
    ASSERT_EQ(SetSelectObj(image, nullptr), 0);
    OpenDrawingImagePopup();
    EXPECT_FALSE(ZrIsCheckBoxWidgetSelected2(Dlg("DrawingImage", "ScannedCHB"), "Scanned"));
    EXPECT_FALSE(Enabled("DrawingImage", "ScaleSetting"));
    EXPECT_TRUE(Enabled("DrawingImage", "ImageZoomSetting"));
    EXPECT_EQ(std::string(ZrTextFieldInput(Dlg("DrawingImage", "ScaleTF"))), "10");
    // Comes before the scale and dpi are chosen, because their row is disabled until "Scanned" is
    // on.
    ZrSetNonXCheckBoxWidget2(Dlg("DrawingImage", "ScannedCHB"), "Scanned", 1, 1);
    EXPECT_TRUE(Enabled("DrawingImage", "ScaleSetting"));
    EXPECT_FALSE(Enabled("DrawingImage", "ImageZoomSetting"));
    EXPECT_TRUE(Enabled("DrawingImage", "ApplyButton"));
    ZrSelectSettingStr(Dlg("DrawingImage", "ScaleSetting"), "50");
    ZrSelectSettingStr(Dlg("DrawingImage", "DpiSetting"), "300");
    PressButton(Dlg("DrawingImage", "OKButton"));
    Snapper* selected = GetSelectObj();
    ASSERT_TRUE(IsDrawingImage(selected));
    EXPECT_EQ(GetPropOrNil(selected, &StdCommonProp::Scanned), 1);
    // Now scale and dpi decide: 1270 / 300 = 4.233, and the zoom of 50 no longer counts.
    EXPECT_NEAR(Width(selected), 1000 * 50 * 0.0254 / 300, kTol);
    EXPECT_FALSE(ZrIsPopupVisible(Dlg("DrawingImage", "Window")));
}

}  // namespace
