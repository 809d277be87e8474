// The EMF export popup: its first look, the format and orientation kept in pref.dat on OK, the
// question before replacing a file (not after Browse, again after the popup is shown anew), a
// file that cannot be made told and nothing remembered, and the export itself: the area of the
// printable objects or the selected group fitted to the paper.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/view.h"
#include "kernel/custom/printzoom.h"
#include "kernel/ui/popup/emfexport.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Drives the export popup and ExportDrawingToEmf on a real drawing while the notice functions and
// the file dialog are replaced. Each question put through the two replaced notice functions is
// appended to gAsked and answered with gAnswer, and the dialog hands back gChosen. A test
// therefore places its objects and sets the answer, runs the export, then looks at gAsked, the
// preferences, the print zoom and the file on disk. These globals outlive a single test: SetUp
// resets gAsked and gAnswer, but not gChosen.
struct Asked {
    std::string caption, text;
};
std::vector<Asked> gAsked;
// Read at the moment a question is put, so a test can change it between two exports. Null is
// passed on as it is, and the test on existing files expects it to count as a refusal.
const char* gAnswer = nullptr;
// An empty string makes the replaced dialog return null, as if no file had been picked. A test
// that fills it has to empty it again, since the fixture does not.
std::string gChosen;

// Lies under HKEY_LOCAL_MACHINE, outside the temporary folder, so TearDown has to delete it
// explicitly.
constexpr const char* kAppPaths =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_ui.exe";
// Removed both before and after each test. A preference that the popup starts to store must be
// added here, or its value leaks into the next test.
const char* const kPrefs[] = {"EMFSaveFile", "EMFSaveFormat", "EMFOrientation", "EMFFilterInx"};

// Gives each test its own home folder, shipped texts, cleared preferences and recording notice
// functions. SetUp and TearDown mirror each other: whatever is put in process-wide state here is
// taken back there, because later tests run in the same process.
class EmfExportTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // A failed assertion here leaves SetUp at once; the test body is then skipped, but
        // TearDown still runs.
        ASSERT_TRUE(
            WriteAppPaths(kAppPaths, {{"ZR_HOME", home_.text()}, {"ZR_BASE", home_.text()}}));
        // The path variables are read from the registry once: the earlier test's home is not ours.
        FreeEnvValues();
        FreeHomeDirs();
        ZrInitControls();
        InitRs();
        SetRsLanguage("default");
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // The shipped texts, from a copy: their compiled copies stay in the test's folder.
        std::filesystem::create_directories(home_.path() / "res/draw");
        for (const char* name : {"diag.res", "common.res"}) {
            std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "res/draw" / name,
                                       home_.path() / "res/draw" / name,
                                       std::filesystem::copy_options::overwrite_existing);
            LoadResFileIn(home_.text().c_str(), (std::string("/res/draw/") + name).c_str(), 0);
        }
        for (const char* name : kPrefs) RemovePref("ZR", name);
        gAsked.clear();
        gAnswer = nullptr;
        saved_ = GetNoticeFunctions();
        // Starts as a copy of the functions in force, so the ones not replaced below keep working.
        NoticeFunctions record = saved_;
        // Stored as a plain function pointer, so the lambda cannot capture anything; this is why
        // the questions and the answer live in globals.
        record.caption = [](const char*, const char* caption, const char* text, int32_t, int32_t,
                            const char*, const char*, const char*) -> const char* {
            gAsked.push_back({caption ? caption : "", text ? text : ""});
            return gAnswer;
        };
        // This variant receives a resource key instead of a finished text. The key is recorded as
        // the text with an empty caption, so tests compare it with a name such as
        // EMFNoWorkAreaSelectObj.
        record.resource = [](const char*, const char* key, int32_t, int32_t, const char*,
                             const char*, const char*) -> const char* {
            gAsked.push_back({"", key});
            return gAnswer;
        };
        SetNoticeFunctions(record);
        // Static because only its address is handed over, and it is used long after SetUp has
        // returned.
        static const PlatformDialogs dialogs = {nullptr,
                                                [](char* path, ZrWidget, const strpseq*, int* index,
                                                   const char*, const char*) -> char* {
                                                    if (gChosen.empty()) return nullptr;
                                                    // Bounded by the size of the caller's buffer: a
                                                    // longer path would be cut, not written past the
                                                    // end.
                                                    std::snprintf(path, kFileDialogPathSize, "%s",
                                                                  gChosen.c_str());
                                                    *index = 0;
                                                    return path;
                                                },
                                                nullptr, nullptr};
        SetPlatformDialogs(&dialogs);
    }
    void TearDown() override
    {
        // Tests that call ExportDrawingToEmf directly do not open the popup, so there may be no
        // window to destroy.
        if (ZrWidget window = ZrGetWidget("ZR", "ExportEMF", "Window"))
            DestroyWindow(reinterpret_cast<HWND>(window));
        SetPlatformDialogs(nullptr);
        SetNoticeFunctions(saved_);
        for (const char* name : kPrefs) RemovePref("ZR", name);
        // Saved after the removal, so that the choices are gone from pref.dat too and not just
        // from memory.
        SavePrefs();
        FreeReloadPopups();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        // The registry key goes first, then the values read from it; in the other order a read in
        // between could bring this test's home back.
        FreeEnvValues();
        FreeHomeDirs();
        // Each successful export leaves its own scale as the print zoom, which the fitting tests
        // read; 1 takes it back.
        SetPrintZoom(1);
        FreeRsTables();
        CurDrawingTest::TearDown();
        // The popups of the tests that follow find their widgets in a registry, as before.
        ZrInitWidgetRegistry();
    }

    static ZrWidget W(const char* name) { return ZrGetWidget("ZR", "ExportEMF", name); }
    static std::string Field() { return ZrTextFieldInput(W("PathTF")); }
    // Opened in binary mode so that the separator bytes and line ends arrive exactly as stored.
    std::string PrefFile() const
    {
        std::ifstream in(std::filesystem::path(GetUserDataDir()) / "pref.dat", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Makes a class whose drawing is a single shaded rectangle of w by h metres, so the size of a
    // placed object is known exactly.
    SnapperClass* Board(const char* name, double w, double h)
    {
        SnapperClass* klass = MakeClass(name);
        PutClassGraphs(klass, NewGShadeRect(1, 0, 0, 0, w, h), nullptr);
        return klass;
    }

    TempDir home_ {"emfexport"};
    NoticeFunctions saved_ {};
};

TEST_F(EmfExportTest, FirstOpeningShowsNoFileA4AndPortrait)
{
    OpenExportEmfPopup();
    EXPECT_EQ(Field(), "");
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("FormatDropDown")), "A4");
    EXPECT_STREQ(ZrCheckBoxWidgetSelected2(W("OrientationCheckBox")), "Portrait");
    EXPECT_TRUE(ZrIsCheckBoxWidgetSelected2(W("AreaOfExportCheckBox"), "Entire"));
}

// With the path empty, OK returns 0 and exports nothing, yet the two choices must already be in
// memory and in pref.dat.
TEST_F(EmfExportTest, OkKeepsFormatAndOrientationAndStaysOpenWithoutAFile)
{
    OpenExportEmfPopup();
    ZrSelectDropDownListBoxStr2(W("FormatDropDown"), "A3");
    ZrSelectCheckBoxWidget2(W("OrientationCheckBox"), "Landscape", 0);
    EXPECT_EQ(ExportEmfOk(), 0);
    EXPECT_STREQ(GetPrefSTR("ZR", "EMFSaveFormat"), "A3");
    EXPECT_STREQ(GetPrefSTR("ZR", "EMFOrientation"), "Landscape");
    std::string file = PrefFile();
    // The literal is split after each \x01 because a hex escape takes in every hex digit that
    // follows: the E of EMFSaveFormat and the A of A3 would become part of it.
    EXPECT_NE(file.find("ZR\x01"
                        "EMFSaveFormat\x01"
                        "A3\x01"),
              std::string::npos);
    EXPECT_NE(file.find("ZR\x01"
                        "EMFOrientation\x01"
                        "Landscape\x01"),
              std::string::npos);
    EXPECT_FALSE(HasPref("ZR", "EMFSaveFile"));
    // Shown again: the stored choices come back.
    ZrSelectDropDownListBoxStr2(W("FormatDropDown"), "A0");
    RefreshExportEmfPopup();
    EXPECT_STREQ(ZrGetDropDownListBoxSelection2(W("FormatDropDown")), "A3");
}

TEST_F(EmfExportTest, AnExistingFileIsReplacedOnlyAfterAYes)
{
    Place(Board("A", 1, 1), 0, 0);
    TempDir dir("emfexport");
    std::string path = (dir.path() / "old.emf").string();
    // The unnamed stream is closed at the end of this statement, so the three bytes are on disk
    // before the export looks at the file.
    std::ofstream(path) << "old";
    OpenExportEmfPopup();
    ZrSetTextFieldInput(W("PathTF"), path.c_str());
    // The cast gives both elements the same type; a bare nullptr beside a string literal would not
    // deduce a list.
    for (const char* answer : {"No", static_cast<const char*>(nullptr)}) {
        gAsked.clear();
        gAnswer = answer;
        EXPECT_EQ(ExportEmfOk(), 0);
        ASSERT_EQ(gAsked.size(), 1u);
        EXPECT_EQ(gAsked[0].caption, "Save as");
        EXPECT_EQ(gAsked[0].text, "The file " + path + " already exists. Replace it?");
        // Still the three bytes of "old": a refused replacement must not even truncate the file.
        EXPECT_EQ(std::filesystem::file_size(path), 3u);
    }
    gAsked.clear();
    gAnswer = "Yes";
    EXPECT_EQ(ExportEmfOk(), 1);
    EXPECT_EQ(gAsked.size(), 1u);
    // Reading the file back as a metafile shows that the old text was really replaced.
    EXPECT_NE(ZrReadEnhMetaFile(path.c_str()), nullptr) << ZrEnhMetaFileError();
    EXPECT_EQ(GetPrefSTR("ZR", "EMFSaveFile"), path);
    // Confirmed once: no second question until the popup is shown anew.
    gAsked.clear();
    EXPECT_EQ(ExportEmfOk(), 1);
    EXPECT_TRUE(gAsked.empty());
    RefreshExportEmfPopup();
    EXPECT_EQ(Field(), path);
    // Refreshing dropped the earlier confirmation, so the file written above is asked about again,
    // and this time refused.
    gAnswer = "No";
    EXPECT_EQ(ExportEmfOk(), 0);
    EXPECT_EQ(gAsked.size(), 1u);
}

TEST_F(EmfExportTest, AFileChosenWithBrowseIsNotAskedAbout)
{
    Place(Board("A", 1, 1), 0, 0);
    TempDir dir("emfexport");
    gChosen = (dir.path() / "chosen.emf").string();
    std::ofstream(gChosen) << "old";
    OpenExportEmfPopup();
    EXPECT_EQ(BrowseEmfFile(), 0);
    // Emptied as soon as the dialog has been used; the expected path is built again from dir
    // below.
    gChosen.clear();
    EXPECT_EQ(Field(), (dir.path() / "chosen.emf").string());
    EXPECT_TRUE(HasPref("ZR", "EMFFilterInx"));
    EXPECT_EQ(ExportEmfOk(), 1);
    EXPECT_TRUE(gAsked.empty());
    // More than the three bytes of the old text, so the export did write over it without a
    // question.
    EXPECT_GT(std::filesystem::file_size(dir.path() / "chosen.emf"), 3u);
}

// A file that cannot be made, or a paper whose size does not read: told, the popup stays open
// and the file is not remembered.
TEST_F(EmfExportTest, AnExportThatFailsIsToldAndNotRemembered)
{
    Place(Board("A", 1, 1), 0, 0);
    TempDir dir("emfexport");
    std::string path = (dir.path() / "no such folder" / "x.emf").string();
    OpenExportEmfPopup();
    ZrSetTextFieldInput(W("PathTF"), path.c_str());
    EXPECT_EQ(ExportEmfOk(), 0);
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0].text,
              "The file " + path + " could not be written. Check the folder and the file name.");
    EXPECT_FALSE(HasPref("ZR", "EMFSaveFile"));

    gAsked.clear();
    // A text without a readable size makes the paper unusable; the export must give up before it
    // creates the file.
    PutRs("ZRPaperSizeA4", "default", strdup("wide"));
    std::string good = (dir.path() / "x.emf").string();
    ZrSetTextFieldInput(W("PathTF"), good.c_str());
    EXPECT_EQ(ExportEmfOk(), 0);
    EXPECT_TRUE(Reported("bad Resource paper size format"));
    EXPECT_FALSE(std::filesystem::exists(good));
    EXPECT_FALSE(HasPref("ZR", "EMFSaveFile"));
}

// The entire drawing of 4 by 2 m on portrait A4: the area 4.02 by 2.02 m, the scale the larger
// of 2.02 / 0.297 and 4.02 / 0.21; objects that do not print, or are hidden, count for nothing.
TEST_F(EmfExportTest, TheDrawingIsFittedToThePaper)
{
    Place(Board("A", 4, 2), 0, 0);
    Snapper* hidden = Place(Board("Far", 1, 1), 30, 30);
    PutProp(hidden, &zp::DTNotOnPrinter, 1);
    // Nor do hidden ones, which draw nothing.
    PutZVisible(Place(Board("Unseen", 1, 1), -30, -30), 0);
    // Taken before the first export and compared after the last, so a change of order in either
    // run shows.
    const std::vector<Snapper*> order = ViewOrder(GetCurView());
    TempDir dir("emfexport");
    std::string path = (dir.path() / "fit.emf").string();
    struct Case {
        const char* orientation;
        double w, h;
    } cases[] = {{"Portrait", 0.21, 0.297}, {"Landscape", 0.297, 0.21}};
    for (const Case& c : cases) {
        int32_t written = 0;
        EXPECT_EQ(ExportDrawingToEmf(path.c_str(), 0, c.w, c.h, &written), 1);
        EXPECT_EQ(written, 1);
        // Boxes hold their sizes as floats.
        EXPECT_NEAR(GetPrintZoom(), std::max(2.02 / c.h, 4.02 / c.w), 1e-5) << c.orientation;
    }
    EXPECT_NE(ZrReadEnhMetaFile(path.c_str()), nullptr) << ZrEnhMetaFileError();
    // Every object back in the drawing window, in its place: it decides what lies on top.
    EXPECT_EQ(CountViewObjects(GetCurView()), 3);
    EXPECT_EQ(ViewOrder(GetCurView()), order);
}

// The second argument 1 asks for the selected group. With nothing selected, Cancel must leave
// written at 0 and make no file, while Ok falls back to the entire drawing.
TEST_F(EmfExportTest, AGroupWithoutSelectionAsksForTheEntireDrawing)
{
    Place(Board("A", 1, 1), 0, 0);
    TempDir dir("emfexport");
    std::string path = (dir.path() / "group.emf").string();
    int32_t written = 0;
    gAnswer = "Cancel";
    EXPECT_EQ(ExportDrawingToEmf(path.c_str(), 1, 0.21, 0.297, &written), 0);
    EXPECT_EQ(written, 0);
    ASSERT_EQ(gAsked.size(), 1u);
    EXPECT_EQ(gAsked[0].text, "EMFNoWorkAreaSelectObj");
    EXPECT_FALSE(std::filesystem::exists(path));
    gAnswer = "Ok";
    EXPECT_EQ(ExportDrawingToEmf(path.c_str(), 1, 0.21, 0.297, &written), 1);
    EXPECT_EQ(written, 1);
    // A board of 1 by 1 m gives an area of 1.02 by 1.02 m, so the narrow side of the paper
    // decides: 1.02 / 0.21 = 4.86 against 3.43.
    EXPECT_NEAR(GetPrintZoom(), std::max(1.02 / 0.297, 1.02 / 0.21), 1e-5);
}

}  // namespace
