// The full edition (zrsys.exe; Dravik Design has no export menu) on the default DWG route with a
// drawing that holds a leader and a multiline (the codec's fixture entities-2000.dxf): let go on
// the canvas and imported, then written by File > Export > DWG/DXF... as DXF 2000. The export names
// the one leader it left out in its message window; ezdxf reads the written file with the drawing's
// multiline, lines, hatches, multiline texts and splines, and without a leader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/shipped.h"
#include "tests/e2e/unixrun.h"

namespace {

namespace fs = std::filesystem;

using mainwin::WaitUntil;

const fs::path kDir = fs::absolute("artifacts/dwgkinds-e2e");

std::string EditTexts(HWND window)
{
    std::string all;
    for (HWND field : harness::Descendants(window, "Edit")) {
        char text[4096] = "";
        SendMessageA(field, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        all += text;
    }
    return all;
}

TEST(DwgKindsE2E, TheExportOfAnImportedLeaderSaysItWasLeftOut)
{
    fs::create_directories(kDir);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Ostravend\\zrsys", 0, nullptr, 0,
                              KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegDeleteValueA(key, "ACAD_VERSION");
    RegCloseKey(key);
    const fs::path source = kDir / "leader-and-mline.dxf";
    const fs::path written = kDir / "leader-and-mline-exported.dxf";
    fs::remove(source);
    fs::remove(written);
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / "libs" / "dwg" / "data" / "entities-2000.dxf",
                  source);

    shipped::Run run(harness::Edition::Full);
    ASSERT_TRUE(run.Ready()) << run.Why();
    ASSERT_TRUE(SetWindowPos(run.Window(), nullptr, 0, 0, 1280, 1024, SWP_NOZORDER));
    ASSERT_TRUE(run.ContinueInEnglish()) << "the flag dialog of the first start did not go";
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(run.Canvas(), harness::ToWinPath(source.string()), &why))
        << why;
    HWND dialog = shipped::VisiblePopup(run, "DWG/DXF import", 20000);
    ASSERT_NE(dialog, nullptr) << "the dropped drawing's import dialog did not open";
    Sleep(500);
    ASSERT_TRUE(harness::ClickButton(dialog, "OK"));
    // A drawing of a few metres at this scale may be questioned: it is taken as it is.
    if (HWND question = harness::WaitForDialogWithButton(run.Process(), "No", 3000))
        harness::ClickDialogButton(question, "No");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 30000))
        << "the import dialog stayed open";
    Sleep(1000);
    shipped::Run::Keep(run.Window(), kDir / "imported.bmp");

    ASSERT_TRUE(run.Menu('F', {"&Export", "&DWG/DXF..."})) << "no File > Export > DWG/DXF...";
    HWND exportDialog = shipped::VisiblePopup(run, "DWG/DXF export", 20000);
    ASSERT_NE(exportDialog, nullptr) << "File > Export > DWG/DXF... opened no export dialog";
    const std::vector<HWND> fields = harness::VisibleDescendants(exportDialog, "Edit");
    ASSERT_FALSE(fields.empty()) << "the export dialog shows no field for its file";
    SendMessageA(fields[0], WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(harness::ToWinPath(written.string()).c_str()));
    const std::vector<HWND> lists = harness::Descendants(exportDialog, "ComboBox");
    ASSERT_FALSE(lists.empty()) << "the export dialog shows no release list";
    const LRESULT item = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                      reinterpret_cast<LPARAM>("DWG 2000 (AC1015)"));
    ASSERT_NE(item, CB_ERR);
    SendMessageA(lists[0], CB_SETCURSEL, WPARAM(item), 0);
    ASSERT_TRUE(harness::ClickButton(exportDialog, "OK"));

    HWND told = shipped::VisiblePopup(run, "Leaders left out", 30000);
    if (!told) shipped::Run::Keep(run.Window(), kDir / "no-message.bmp");
    ASSERT_NE(told, nullptr) << "the export did not say that it left the leader out";
    const std::string text = EditTexts(told);
    EXPECT_NE(text.find("were left out; their number:\r\n1"), std::string::npos) << text;
    shipped::Run::Keep(told, kDir / "leaders-left-out.bmp");
    ASSERT_TRUE(harness::ClickButton(told, "OK"));
    ASSERT_TRUE(WaitForWrittenFile(written)) << "not written: " << written;

    const std::string read = unixrun::Run(
        "/usr/bin/python3 " +
            unixrun::UnixPath(std::string(ZR_E2E_SOURCE) + "/dxf_kind_counts.py") + " " +
            unixrun::UnixPath(written) + " MLINE=1 LEADER=0 LINE=22 HATCH=2 MTEXT=8 SPLINE=2",
        kDir / "exported-kinds.txt", 120000);
    EXPECT_NE(read.find("status 0"), std::string::npos) << read;
    EXPECT_EQ(planner::CloseWithoutSaving(run.Process(), run.Window()), 0u);
    fs::remove(source);
}

}  // namespace
