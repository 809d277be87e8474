// The sheet in a real popup: it paints (compared with a reference picture, with a tolerance),
// scrolls by keys, scroll bar and wheel, edits cells in place and closes the edit field when
// another control takes the focus, and offers its choice drop-down to the mouse and the keyboard.
#include "tests/e2e/e2e.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string SheetProbePath() { return ProbeBeside("sheetprobe.exe"); }

// The probe finds its data (cursor files and the like) through its own App Paths entry, as the
// installed program does: ZR_HOME is the installation folder of the program under test.
class SheetProbeAppPaths : public ::testing::Environment {
public:
    static constexpr const char* kKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\sheetprobe.exe";
    void SetUp() override
    {
        std::string program = harness::ToWinPath(gProgramPath);
        std::string home = program.substr(0, program.find_last_of('\\'));
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, "ZR_HOME", 0, REG_SZ, reinterpret_cast<const BYTE*>(home.c_str()),
                       static_cast<DWORD>(home.size() + 1));
        RegCloseKey(key);
    }
    void TearDown() override { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey); }
};
[[maybe_unused]] ::testing::Environment* const gSheetProbeAppPaths =
    ::testing::AddGlobalTestEnvironment(new SheetProbeAppPaths);

struct SheetRun {
    TempDir dir {"sheetprobe"};
    std::string out = (dir.path() / "calls.txt").string();
    harness::Process p = harness::Launch(SheetProbePath(), {harness::ToWinPath(out)});
    HWND popup = p.handle ? harness::WaitForWindow(p, "zr-popup") : nullptr;
    HWND sheet = popup ? harness::WaitForChild(popup, "zr-sheet") : nullptr;
    ~SheetRun() { harness::Kill(p); }
};

class SheetE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(run.sheet, nullptr) << "no sheet from " << SheetProbePath(); }

    bool WaitForLine(const std::string& part, DWORD timeoutMs = 10000)
    {
        for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
            if (Calls().find(part) != std::string::npos) return true;
            Sleep(50);
        }
        return false;
    }
    // The probe's lines, without the carriage returns of its text-mode file.
    std::string Calls() const
    {
        std::string calls = harness::ReadTextFile(run.out);
        calls.erase(std::remove(calls.begin(), calls.end(), '\r'), calls.end());
        return calls;
    }
    int Count(const std::string& line) const
    {
        const std::string calls = Calls();
        int count = 0;
        for (size_t at = calls.find(line); at != std::string::npos; at = calls.find(line, at + 1))
            count++;
        return count;
    }
    // The sheet's client point on the screen.
    POINT Screen(int x, int y) const
    {
        POINT at = {x, y};
        ClientToScreen(run.sheet, &at);
        return at;
    }
    // A click of the real mouse; the pointer is first put there and waited for, since under
    // Wine a program reads a warp only once the pointer events queued before it are handled.
    void RealClick(int x, int y)
    {
        const POINT at = Screen(x, y);
        for (DWORD waited = 0; waited < 3000; waited += 50) {
            SetCursorPos(at.x, at.y);
            harness::SendMouseAt(at.x, at.y);
            POINT now = {};
            GetCursorPos(&now);
            if (now.x == at.x && now.y == at.y) break;
            Sleep(50);
        }
        harness::MouseClickAt(at.x, at.y);
    }
    // The visible drop-down window of the probe, or null.
    HWND DropDown() const
    {
        struct Search {
            DWORD pid;
            HWND found;
        } search {run.p.pid, nullptr};
        EnumWindows(
            [](HWND window, LPARAM data) CALLBACK -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                DWORD pid = 0;
                GetWindowThreadProcessId(window, &pid);
                if (pid != s->pid || !IsWindowVisible(window) ||
                    harness::ClassName(window) != "zr-SheetChoiceDropDown")
                    return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    HWND WaitForDropDown(bool open, DWORD timeoutMs = 10000) const
    {
        for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
            HWND found = DropDown();
            if ((found != nullptr) == open) return found;
            Sleep(50);
        }
        return DropDown();
    }

    SheetRun run;
};

// The cell layout of the probe: columns 50, 90, 60, 70 and 40 wide with a pitch of width + 6
// from x = 4, rows 18 high with a pitch of 20 from y = 0 (row 0 the fixed header).
constexpr int kColumnX[] = {4, 60, 156, 222, 298};
int RowY(int row) { return 20 * row; }

// A 24-bit bottom-up BMP as SaveBmp writes it; an empty capture when it cannot be read.
harness::Capture LoadBmp(const std::string& path)
{
    harness::Capture c;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return c;
    auto u32 = [&](size_t at) {
        return unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8 | unsigned(bytes[at + 2]) << 16 |
               unsigned(bytes[at + 3]) << 24;
    };
    const size_t offset = u32(10);
    const int width = int(u32(18)), height = int(u32(22));
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 ||
        offset + stride * size_t(height) > bytes.size())
        return c;
    c.width = width;
    c.height = height;
    c.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; y++) {
        const unsigned char* row = &bytes[offset + stride * size_t(height - 1 - y)];
        for (int x = 0; x < width; x++)
            c.pixels[size_t(y) * width + x] = unsigned(row[3 * x]) | unsigned(row[3 * x + 1]) << 8 |
                                              unsigned(row[3 * x + 2]) << 16;
    }
    return c;
}

// The share of pixels whose colour differs by more than the tolerance in some channel.
double DifferingShare(const harness::Capture& a, const harness::Capture& b, int tolerance)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1;
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); i++)
        for (int shift : {0, 8, 16}) {
            const int d = int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF);
            if (std::abs(d) > tolerance) {
                differing++;
                break;
            }
        }
    return double(differing) / double(a.pixels.size());
}

// The text of an edit control of the probe (asked of the control itself: the system keeps no
// copy of it for other processes).
std::string EditText(HWND edit)
{
    char text[256] = "";
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &answer);
    return text;
}

bool WaitForEditText(HWND edit, const std::string& text)
{
    for (DWORD waited = 0; waited < 5000; waited += 50) {
        if (EditText(edit) == text) return true;
        Sleep(50);
    }
    return false;
}

bool Dark(unsigned colour)
{
    return ((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF) < 3 * 100;
}

}  // namespace

TEST_F(SheetE2E, PaintsItsCellsAndScrolls)
{
    // The header row is filled with the owner's colour (200, 215, 235).
    const unsigned header = 0x00C8D7EBu;
    harness::Capture shot = harness::CaptureWhen(run.sheet, [&](const harness::Capture& c) {
        return c.width > 20 && c.At(20, 10) == header;
    });
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/sheet.bmp"));
    ASSERT_EQ(shot.At(20, 10), header);
    // Grid lines: right of each cell at x + width + 3, under each row at its next pitch.
    for (int column = 0; column < 4; column++) {
        const int right = kColumnX[column + 1] - 3;
        EXPECT_TRUE(Dark(shot.At(right, RowY(2) + 9))) << "vertical line of column " << column;
    }
    EXPECT_TRUE(Dark(shot.At(30, RowY(3)))) << "horizontal line under row 2";
    EXPECT_FALSE(Dark(shot.At(52, RowY(3) + 4))) << "inside a cell, right of its text";

    const harness::Capture golden = LoadBmp(std::string(ZR_E2E_DATA) + "/sheet-golden.bmp");
    EXPECT_LT(DifferingShare(shot, golden, 48), 0.02)
        << "compare artifacts/sheet.png with tests/e2e/data/sheet-golden.bmp";

    RECT client;
    GetClientRect(run.sheet, &client);
    // Whole rows that fit, less the fixed header: one page.
    const int visible = (client.bottom - 18) / 20 + 1;
    const int page = visible - 1;
    harness::PostKey(run.sheet, VK_NEXT);
    ASSERT_TRUE(WaitForLine("view 0," + std::to_string(page))) << Calls();
    PostMessageA(run.sheet, WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_TRUE(WaitForLine("view 0," + std::to_string(page + 1))) << Calls();
    const POINT inside = Screen(100, 100);
    PostMessageA(run.sheet, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                 MAKELPARAM(inside.x, inside.y));
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int up = lines == WHEEL_PAGESCROLL ? page : std::min<int>(int(lines), page);
    ASSERT_TRUE(WaitForLine("view 0," + std::to_string(page + 1 - up))) << Calls();
    harness::PostKey(run.sheet, VK_HOME);
    ASSERT_TRUE(WaitForLine("view 0,0")) << Calls();
}

TEST_F(SheetE2E, EditsInPlaceAndClosesTheFieldWhenTheFocusLeaves)
{
    harness::PostClick(run.sheet, kColumnX[1] + 10, RowY(2) + 5);
    ASSERT_TRUE(WaitForLine("begin 1,2")) << Calls();
    HWND edit = harness::WaitForChild(run.sheet, "Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(WaitForEditText(edit, "Wardrobe 2")) << EditText(edit);
    harness::PostText(edit, "Tall");
    ASSERT_TRUE(WaitForLine("changed 1,2 Tall")) << Calls();
    EXPECT_NE(Calls().find("changed 1,2 T\n"), std::string::npos) << "every keystroke is told";
    harness::PostKey(edit, VK_RETURN);
    ASSERT_TRUE(WaitForLine("accept 1,2 Tall")) << Calls();
    ASSERT_TRUE(WaitForLine("begin 1,3")) << "Return moves down the column\n" << Calls();

    // A decimal cell edits its two parts joined.
    harness::PostClick(run.sheet, kColumnX[2] + 10, RowY(2) + 5);
    ASSERT_TRUE(WaitForLine("begin 2,2")) << Calls();
    edit = harness::WaitForChild(run.sheet, "Edit");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(WaitForEditText(edit, "55.50")) << EditText(edit);
    harness::PostChar(edit, 27);
    ASSERT_TRUE(WaitForLine("end 2,2")) << Calls();
    EXPECT_EQ(Calls().find("accept 2,2"), std::string::npos) << "Escape asks nothing";

    // Another control of the dialog takes the focus: the field closes.
    harness::PostClick(run.sheet, kColumnX[1] + 10, RowY(4) + 5);
    ASSERT_TRUE(WaitForLine("begin 1,4")) << Calls();
    HWND note = nullptr;
    for (HWND field : harness::Descendants(run.popup, "Edit"))
        if (GetParent(field) != run.sheet) note = field;
    ASSERT_NE(note, nullptr);
    harness::PostClick(note, 5, 5);
    ASSERT_TRUE(WaitForLine("end 1,4")) << Calls();
    for (DWORD waited = 0; waited < 5000 && harness::FindChild(run.sheet, "Edit"); waited += 50)
        Sleep(50);
    EXPECT_EQ(harness::FindChild(run.sheet, "Edit"), nullptr);
    EXPECT_NE(Calls().find("select -1,-1"), std::string::npos);
}

TEST_F(SheetE2E, OffersTheChoiceDropDownToTheMouseAndTheKeyboard)
{
    const int x = kColumnX[3] + 15, y = RowY(1) + 8;
    // The first click may only bring the probe's popup to the front.
    for (int attempt = 0; attempt < 3; attempt++) {
        SetWindowPos(run.popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        RealClick(x, y);
        if (WaitForLine("select 3,1", 3000)) break;
    }
    ASSERT_TRUE(WaitForLine("select 3,1")) << Calls();
    // The selected cell paints its drop-down button; a second press soon after would be a
    // double click.
    Sleep(GetDoubleClickTime() + 200);
    RealClick(x, y);
    HWND drop = WaitForDropDown(true);
    ASSERT_NE(drop, nullptr) << Calls();
    ASSERT_TRUE(WaitForLine("choice Oak/oak")) << "opening reports the current entry\n" << Calls();
    RECT r;
    GetWindowRect(drop, &r);
    const POINT below = Screen(kColumnX[3] - 2, RowY(1) + 18 + 2);
    EXPECT_EQ(r.left, below.x);
    EXPECT_EQ(r.top, below.y);
    EXPECT_GE(r.right - r.left, 70 + 5) << "at least the cell's width + 5";
    std::filesystem::create_directories("artifacts");
    const harness::Capture list = harness::CaptureWhen(
        drop, [](const harness::Capture& c) { return c.DistinctColours() > 3; });
    EXPECT_TRUE(harness::SaveShot(list, "artifacts/sheet-dropdown.bmp"));

    HWND tree = harness::FindChild(drop, "SysTreeView32");
    ASSERT_NE(tree, nullptr);
    const size_t before = Calls().size();
    harness::PostKey(tree, VK_DOWN);
    Sleep(300);
    EXPECT_EQ(Calls().size(), before) << "moving through the list chooses nothing";
    harness::PostKey(tree, VK_RETURN);
    ASSERT_TRUE(WaitForLine("choice Beech/beech")) << Calls();
    EXPECT_EQ(WaitForDropDown(false), nullptr) << "a final choice closes the list";

    // Open again; a press on another cell closes the list and does not reach the cell. Not
    // within a double click of the press that opened it, which would activate the cell.
    Sleep(GetDoubleClickTime() + 200);
    RealClick(x, y);
    ASSERT_NE(WaitForDropDown(true), nullptr) << Calls();
    for (DWORD waited = 0; waited < 10000 && Count("choice Beech/beech") < 2; waited += 50)
        Sleep(50);
    EXPECT_EQ(Count("choice Beech/beech"), 2) << "opening reports the current entry again\n"
                                              << Calls();
    RealClick(kColumnX[1] + 10, RowY(5) + 5);
    EXPECT_EQ(WaitForDropDown(false), nullptr);
    Sleep(300);
    EXPECT_EQ(Calls().find("select 1,5"), std::string::npos) << Calls();
    EXPECT_EQ(Calls().find("begin 1,5"), std::string::npos) << Calls();
}
