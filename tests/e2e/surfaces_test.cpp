// The colour change dialog in the planner (the real program with the tests' package), worked with
// the mouse and the keyboard: a box selected, Edit > Change colour opened, its body given the
// material Beech with Apply (the plan fills the box in Beech's colour, Ctrl+Z brings the old
// one back), then a custom colour typed in and confirmed with OK, kept through a save and a new
// start with the drawing; a box's look made its kind's default through Edit > Default colours
// lasts into new starts until the defaults of all kinds are reset; a cylindrical mapping's scale
// of 0.004 typed in the mapping dialog is shown again after a reopen and after a save; a colour
// inserted into the RGB colour database is offered in a new start until it is deleted; the
// texture browser shows the good pictures of a folder with a damaged one and hands the picked one
// to the colour dialog, after which the external files list it, reopen the dialog on it and
// archive it; Beech applied to a group's parts of the same name leaves a box apart and
// a part of another name.
// Pictures of the dialogs and the plan are kept.
#include "tests/e2e/plankit.h"
#include "tests/e2e/planner.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using plankit::Pick;

// The boxes' body as the package shows it (the material Birch in the package's own colour), the
// shipped plan colour of Beech, and the colour typed in (0x00RRGGBB).
constexpr unsigned kBirch = 0xDEC496;
constexpr unsigned kBeech = 0xE2A370;
constexpr unsigned kCustom = 0xC81E1E;

std::string PlannerPath() { return ProbeBeside("planner\\zrplan.exe"); }

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    for (DWORD start = GetTickCount();; Sleep(50)) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
    }
}

std::vector<HWND> Descendants(HWND parent, const char* className)
{
    struct Search {
        const char* name;
        std::vector<HWND> found;
    } search {className, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) CALLBACK -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (harness::ClassName(child) == s->name && IsWindowVisible(child))
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

RECT ScreenRect(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    return r;
}

void ClickMiddle(HWND w) { planner::ClickAt(planner::Centre(ScreenRect(w))); }

// The visible button with the text, not a group's frame (which is a button too); radio buttons
// are buttons as well, so the style's kind may be asked for.
HWND ButtonWithText(HWND popup, const std::string& text, int kind = -1)
{
    for (HWND b : Descendants(popup, "Button")) {
        const LONG type = GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK;
        if (harness::WindowText(b) == text && type != BS_GROUPBOX && (kind < 0 || type == kind))
            return b;
    }
    return nullptr;
}

// The drop-down list that offers the entry.
HWND ListOffering(HWND popup, const char* entry)
{
    for (HWND combo : Descendants(popup, "ComboBox"))
        if (SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(entry)) >= 0) return combo;
    return nullptr;
}

// A field's text replaced as a user does: to its end, rubbed out, typed.
void Retype(HWND edit, const std::string& text)
{
    harness::PostKey(edit, VK_END);
    for (int i = 0; i < 6; ++i) harness::PostChar(edit, '\b');
    for (char c : text) harness::PostChar(edit, c);
    Sleep(200);
}

// The edit field on the row of the text, right of it (the first text that has one).
HWND FieldBeside(HWND popup, const std::string& label)
{
    for (HWND text : Descendants(popup, "Static")) {
        if (harness::WindowText(text) != label) continue;
        const RECT l = ScreenRect(text);
        HWND best = nullptr;
        for (HWND e : Descendants(popup, "Edit")) {
            const RECT r = ScreenRect(e);
            if (r.left >= l.right &&
                std::abs((r.top + r.bottom) / 2 - (l.top + l.bottom) / 2) < 10 &&
                (!best || r.left < ScreenRect(best).left))
                best = e;
        }
        if (best) return best;
    }
    return nullptr;
}

std::string Text(HWND w)
{
    char text[256] = {};
    SendMessageA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// A picture of one colour (0x00RRGGBB) as a 24-bit BMP file of 64 x 64.
bool WriteBmp(const fs::path& path, unsigned colour)
{
    const int side = 64, row = side * 3;
    std::string data;
    auto put = [&data](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) data += char((v >> (8 * i)) & 0xFF);
    };
    data += "BM";
    put(54 + row * side, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(side, 4);
    put(side, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(row * side, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int i = 0; i < side * side; ++i) put(colour & 0xFFFFFF, 3);  // blue, green, red
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && ok;
}

// The places (top left corners) where the text shows in the picture as the program's sheets
// draw it: dark on light in the user-interface face. The text is drawn here in the faces the
// program may take and at the heights it may draw, and looked for pixel by pixel.
std::vector<POINT> TextPlaces(const harness::Capture& c, const std::string& text)
{
    std::vector<POINT> found;
    const int width = 8 * int(text.size()) + 16, height = 32;
    for (const char* face : {"Tahoma", "MS Sans Serif", "Arial"}) {
        for (int cell = 9; cell <= 18 && found.empty(); ++cell) {
            BITMAPINFO info {};
            info.bmiHeader.biSize = sizeof info.bmiHeader;
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = -height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* bits = nullptr;
            HDC dc = CreateCompatibleDC(nullptr);
            HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            HFONT font =
                CreateFontA(cell, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
            HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
            HGDIOBJ oldFont = SelectObject(dc, font);
            PatBlt(dc, 0, 0, width, height, WHITENESS);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkMode(dc, TRANSPARENT);
            TextOutA(dc, 4, 4, text.c_str(), int(text.size()));
            GdiFlush();
            // The drawn text's box, each pixel dark or light.
            auto dark = [](unsigned p) {
                return ((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) < 3 * 128;
            };
            const auto* px = static_cast<const unsigned*>(bits);
            int left = width, top = height, right = -1, bottom = -1;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (dark(px[y * width + x])) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            std::vector<std::pair<POINT, bool>> pattern;
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x)
                    pattern.push_back({POINT {x - left, y - top}, dark(px[y * width + x])});
            SelectObject(dc, oldFont);
            SelectObject(dc, oldBitmap);
            DeleteObject(font);
            DeleteObject(bitmap);
            DeleteDC(dc);
            if (right < 0) continue;
            // Dark pixels first: most places fail at once.
            std::stable_partition(pattern.begin(), pattern.end(),
                                  [](const auto& p) { return p.second; });
            for (int y = 0; y + (bottom - top) < c.height; ++y)
                for (int x = 0; x + (right - left) < c.width; ++x) {
                    bool same = true;
                    for (const auto& [at, isDark] : pattern)
                        if (dark(c.At(x + at.x, y + at.y)) != isDark) {
                            same = false;
                            break;
                        }
                    if (same) found.push_back(POINT {x, y});
                }
        }
        if (!found.empty()) break;
    }
    return found;
}

// One of the tests' small reader programs run to its end; its exit code, or STILL_ACTIVE.
DWORD RunReader(const char* exe, const std::vector<std::string>& args)
{
    harness::Process reader = harness::Launch(ProbeBeside(exe), args);
    if (!reader.handle) return STILL_ACTIVE;
    const DWORD code = harness::WaitForExit(reader, 60000);
    harness::Kill(reader);
    return code;
}

class SurfacesE2E : public ::testing::Test {
protected:
    SurfacesE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    bool Start(std::vector<std::string> args)
    {
        if (!sandbox_.Ok()) return false;
        process_ = harness::Launch(sandbox_.Exe(), args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        WaitUntil([&] { return (canvas_ = DrawingCanvas(window_)) != nullptr; }, 15000);
        return toolbox_ && canvas_;
    }

    // The canvas's boxes of the fill colour right of the toolbox, once there are that many (or
    // the time is up); the picture is kept under the name.
    std::vector<RECT> BlocksWhen(unsigned colour, size_t count, const std::string& keep = "")
    {
        RECT tb = ScreenRect(toolbox_), area = ScreenRect(canvas_);
        const int hidden = std::max<int>(0, tb.right - area.left + 1);
        harness::Capture c = harness::CaptureWhen(
            canvas_,
            [&](const harness::Capture& p) {
                return planner::ColourBlocks(p, colour, hidden).size() == count;
            },
            10000);
        if (!keep.empty()) {
            fs::create_directories("artifacts/surfaces");
            harness::SaveShot(c, "artifacts/surfaces/" + keep + ".bmp");
        }
        return planner::ColourBlocks(c, colour, hidden);
    }

    bool Front()
    {
        SetForegroundWindow(window_);
        return WaitUntil([&] { return GetForegroundWindow() == window_; }, 3000);
    }

    // A click on the box (its picture's rectangle on the canvas) selects it.
    bool SelectBox(const RECT& box)
    {
        if (!Front()) return false;
        planner::ClickAt(planner::Centre(planner::ToScreen(canvas_, box)));
        return true;
    }

    // Edit > Change colour, from the keyboard: the dialog, or null.
    HWND OpenColourDialog()
    {
        return ChooseEditEntry("Change &colour...") ? WaitForPopup("Change colour") : nullptr;
    }

    // A popup of the program by its title, once shown; null after the time.
    HWND WaitForPopup(const std::string& title, DWORD timeoutMs = 10000)
    {
        HWND popup = nullptr;
        WaitUntil(
            [&] {
                for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                     w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                    DWORD owner = 0;
                    GetWindowThreadProcessId(w, &owner);
                    if (owner == process_.pid && IsWindowVisible(w) &&
                        harness::WindowText(w) == title)
                        popup = w;
                }
                return popup != nullptr;
            },
            timeoutMs);
        return popup;
    }

    // An entry of the Edit menu chosen from the keyboard; why_ says what went wrong.
    bool ChooseEditEntry(const std::string& entry) { return ChooseMenuEntry(entry, true); }

    // An entry of the File menu, or of the Edit menu right of it, chosen from the keyboard.
    bool ChooseMenuEntry(const std::string& entry, bool edit)
    {
        if (!Front()) return false;
        planner::Keys({VK_MENU, 'F'});
        if (!WaitForPopupMenu(process_.pid, 5000)) {
            why_ = "no File menu";
            return false;
        }
        if (edit) planner::Keys({VK_RIGHT});
        if (!harness::HighlightMenuEntry(window_, entry)) {
            harness::Spied shown;
            harness::Spy(window_, &shown);
            why_ = "no entry in " + ::testing::PrintToString(harness::MenuTexts(shown.popup));
            planner::Keys({VK_ESCAPE});
            planner::Keys({VK_ESCAPE});
            return false;
        }
        planner::Keys({VK_RETURN});
        why_ = "the entry opened nothing";
        return true;
    }

    // The program's question or notice answered with the button; false when none came.
    bool Answer(const std::string& button, DWORD timeoutMs = 10000)
    {
        HWND notice = harness::WaitForDialogWithButton(process_, button, timeoutMs);
        if (!notice || !harness::ClickDialogButton(notice, button)) return false;
        // Gone before the next one is looked for.
        return WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }, 5000);
    }

    // Saved under the path through Ctrl+S and its file dialog; the title then names the file.
    ::testing::AssertionResult SaveDrawingAs(const std::string& path, const std::string& title)
    {
        if (!Front()) return ::testing::AssertionFailure() << "the window is not in front";
        planner::Keys({VK_CONTROL, 'S'});
        HWND save = harness::WaitForDialogWithButton(process_, "&Save", 15000);
        if (!save) return ::testing::AssertionFailure() << "no save dialog";
        std::vector<HWND> fields = harness::Descendants(save, "Edit");
        if (fields.empty()) return ::testing::AssertionFailure() << "no file name field";
        SendMessageA(fields.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        if (!harness::ClickDialogButton(save, "&Save"))
            return ::testing::AssertionFailure() << "no Save button";
        if (!WaitUntil([&] { return fs::exists(path) && fs::file_size(path) > 0; }))
            return ::testing::AssertionFailure() << path << " was not written";
        if (!harness::WaitForText(window_, title))
            return ::testing::AssertionFailure() << "the title does not name " << title;
        return ::testing::AssertionSuccess();
    }

    // Ended as a user does, the changed drawing not saved.
    void CloseWithoutSaving()
    {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        if (HWND question = harness::WaitForDialogWithButton(process_, "Don't save", 10000))
            harness::ClickDialogButton(question, "Don't save");
        EXPECT_EQ(harness::WaitForExit(process_, 30000), 0u);
    }

    // The box's body given Beech in the colour change dialog with Apply, the dialog closed.
    ::testing::AssertionResult GiveBeech(const RECT& box)
    {
        if (!SelectBox(box)) return ::testing::AssertionFailure() << "the window is not in front";
        HWND dialog = OpenColourDialog();
        if (!dialog) return ::testing::AssertionFailure() << "no colour dialog: " << why_;
        HWND parts = ListOffering(dialog, "Body");
        HWND states = ListOffering(dialog, "Beech");
        if (!parts || !states) return ::testing::AssertionFailure() << "the lists are missing";
        for (auto [list, entry] : {std::pair {parts, "Body"}, std::pair {states, "Beech"}})
            if (const char* why = Pick(process_, list, entry))
                return ::testing::AssertionFailure() << entry << ": " << why;
        HWND apply = ButtonWithText(dialog, "Apply");
        HWND cancel = ButtonWithText(dialog, "Cancel");
        if (!apply || !cancel) return ::testing::AssertionFailure() << "no Apply or Cancel";
        ClickMiddle(apply);
        if (BlocksWhen(kBeech, 1).size() != 1)
            return ::testing::AssertionFailure() << "the box is not shown in Beech";
        ClickMiddle(cancel);
        if (!WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000))
            return ::testing::AssertionFailure() << "Cancel kept the dialog";
        return ::testing::AssertionSuccess();
    }

    // The box's colour dialog on its top (a texture) and the mapping dialog from its Mapping
    // button; both null when one did not open (why_ says why).
    std::pair<HWND, HWND> OpenTopMapping(const RECT& box)
    {
        if (!SelectBox(box)) return {};
        HWND dialog = OpenColourDialog();
        if (!dialog) return {};
        HWND parts = ListOffering(dialog, "Top");
        if (!parts) {
            why_ = "no top in the parts";
            return {};
        }
        if (const char* why = Pick(process_, parts, "Top")) {
            why_ = std::string("Top: ") + why;
            return {};
        }
        HWND mapping = ButtonWithText(dialog, "Mapping...");
        if (!mapping || !WaitUntil([&] { return IsWindowEnabled(mapping) != 0; }, 3000)) {
            why_ = "no Mapping button for the top";
            return {};
        }
        ClickMiddle(mapping);
        HWND space = WaitForPopup("Texture mapping");
        if (!space) why_ = "Mapping opened nothing";
        return {dialog, space};
    }

    // The box's colour dialog on its body as an RGB colour and the RGB colour dialog from the
    // colour's Browse button; both null when one did not open (why_ says why).
    std::pair<HWND, HWND> OpenRgbColours(const RECT& box)
    {
        if (!SelectBox(box)) return {};
        HWND dialog = OpenColourDialog();
        if (!dialog) return {};
        HWND parts = ListOffering(dialog, "Body");
        if (const char* why = parts ? Pick(process_, parts, "Body") : "no body in the parts") {
            why_ = std::string("Body: ") + why;
            return {};
        }
        HWND rgb = ButtonWithText(dialog, "RGB colour", BS_AUTORADIOBUTTON);
        if (!rgb) rgb = ButtonWithText(dialog, "RGB colour", BS_RADIOBUTTON);
        HWND names = ListOffering(dialog, "Custom");
        if (!rgb || !names) {
            why_ = "no RGB colour part";
            return {};
        }
        RECT r = ScreenRect(rgb);
        planner::ClickAt(POINT {r.left + 6, (r.top + r.bottom) / 2});
        HWND browse = ButtonWithText(GetParent(names), "Browse...");
        if (!browse || !WaitUntil([&] { return IsWindowEnabled(browse) != 0; }, 3000)) {
            why_ = "no Browse button for the colour";
            return {};
        }
        ClickMiddle(browse);
        HWND colours = WaitForPopup("RGB colour");
        if (!colours) why_ = "Browse opened nothing";
        return {dialog, colours};
    }

    // Both dialogs closed with Cancel.
    void CancelBoth(HWND dialog, HWND colours)
    {
        ClickMiddle(ButtonWithText(colours, "Cancel"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(colours); }, 5000));
        ClickMiddle(ButtonWithText(dialog, "Cancel"));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000));
    }

    // The program's visible windows with their buttons, to tell what stands open.
    std::string Windows()
    {
        std::string all;
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == process_.pid && IsWindowVisible(w))
                all += "\n" + harness::ClassName(w) + " '" + harness::WindowText(w) + "' " +
                       ::testing::PrintToString(harness::DialogButtonTexts(w));
        }
        return all;
    }

    void KeepPicture(HWND w, const std::string& name)
    {
        fs::create_directories("artifacts/surfaces");
        harness::SaveShot(harness::CaptureWindow(w), "artifacts/surfaces/" + name + ".bmp");
    }

    std::string Log() const { return harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg"); }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, canvas_ = nullptr;
    std::string why_;  // why the dialog did not open
};

// Beech for the body of one of the two boxes, with Apply: only that box turns Beech in the plan,
// the dialog stays open with Apply greyed; Ctrl+Z in the drawing brings Birch back.
TEST_F(SurfacesE2E, ApplyingAMaterialColoursThePlanAndUndoTakesItBack)
{
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2, "birch-boxes");
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    ASSERT_TRUE(SelectBox(boxes[0]));
    HWND dialog = OpenColourDialog();
    ASSERT_NE(dialog, nullptr) << "Edit > Change colour opened no dialog: " << why_;

    // The body is the part the plan shows: a material, Birch.
    HWND parts = ListOffering(dialog, "Body");
    ASSERT_NE(parts, nullptr) << "the box's parts are not listed";
    EXPECT_EQ(SendMessageA(parts, CB_GETCOUNT, 0, 0), 3);
    if (const char* why = Pick(process_, parts, "Body"))
        FAIL() << "Body"
               << ": " << why;
    HWND states = ListOffering(dialog, "Beech");
    ASSERT_NE(states, nullptr) << "no list of materials";
    if (const char* why = Pick(process_, states, "Beech"))
        FAIL() << "Beech"
               << ": " << why;
    HWND apply = ButtonWithText(dialog, "Apply");
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(apply) != 0; }, 3000))
        << "the choice did not enable Apply";
    KeepPicture(dialog, "dialog-beech");
    ClickMiddle(apply);

    std::vector<RECT> beech = BlocksWhen(kBeech, 1, "applied-beech");
    ASSERT_EQ(beech.size(), 1u) << "the box is not shown in Beech";
    EXPECT_NEAR(beech[0].left, boxes[0].left, 2);
    EXPECT_EQ(BlocksWhen(kBirch, 1).size(), 1u) << "the other box changed too";
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Apply closed the dialog";
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(apply); }, 3000));

    // Undo in the drawing.
    ASSERT_TRUE(Front());
    planner::ClickAt(planner::Centre(
        planner::ToScreen(canvas_, RECT {boxes[1].right + 40, boxes[1].bottom + 40,
                                         boxes[1].right + 40, boxes[1].bottom + 40})));
    planner::Keys({VK_CONTROL, 'Z'});
    EXPECT_EQ(BlocksWhen(kBirch, 2, "undone-birch").size(), 2u)
        << "Ctrl+Z did not bring Birch back";
    EXPECT_TRUE(BlocksWhen(kBeech, 0).empty());
    const std::string log = Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// A colour of its own for the body, typed into the red, green and blue fields, confirmed with OK:
// the dialog closes, the plan shows the colour; saved, and in a new start with the drawing the
// colour is still there.
TEST_F(SurfacesE2E, ATypedColourIsKeptThroughASaveAndANewStart)
{
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    ASSERT_TRUE(SelectBox(boxes[1]));
    HWND dialog = OpenColourDialog();
    ASSERT_NE(dialog, nullptr) << "Edit > Change colour opened no dialog: " << why_;

    HWND parts = ListOffering(dialog, "Body");
    ASSERT_NE(parts, nullptr) << "the box's parts are not listed";
    if (const char* why = Pick(process_, parts, "Body"))
        FAIL() << "Body"
               << ": " << why;
    HWND rgb = ButtonWithText(dialog, "RGB colour", BS_AUTORADIOBUTTON);
    if (!rgb) rgb = ButtonWithText(dialog, "RGB colour", BS_RADIOBUTTON);
    ASSERT_NE(rgb, nullptr) << "no choice of an RGB colour";
    RECT r = ScreenRect(rgb);
    planner::ClickAt(POINT {r.left + 6, (r.top + r.bottom) / 2});
    // The colour's name list offers "Custom"; its container holds the three fields, one above
    // the other at the left.
    HWND names = ListOffering(dialog, "Custom");
    ASSERT_NE(names, nullptr);
    HWND box = GetParent(names);
    std::vector<HWND> edits = Descendants(box, "Edit");
    ASSERT_GE(edits.size(), 3u);
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
        RECT ra = ScreenRect(a), rb = ScreenRect(b);
        return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
    });
    const char* typed[3] = {"200", "30", "30"};
    for (int i = 0; i < 3; ++i) Retype(edits[i], typed[i]);
    EXPECT_TRUE(WaitUntil(
        [&] {
            return SendMessageA(names, CB_GETCURSEL, 0, 0) ==
                   SendMessageA(names, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Custom"));
        },
        3000))
        << "typing did not make the colour a custom one";
    KeepPicture(dialog, "dialog-custom");
    HWND ok = ButtonWithText(dialog, "OK");
    ASSERT_NE(ok, nullptr);
    ClickMiddle(ok);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000)) << "OK kept the dialog";
    std::vector<RECT> custom = BlocksWhen(kCustom, 1, "custom-colour");
    ASSERT_EQ(custom.size(), 1u) << "the box is not shown in the typed colour";
    EXPECT_NEAR(custom[0].left, boxes[1].left, 2);

    // Saved under a new name.
    const std::string drawing = sandbox_.Dir() + "\\coloured.zr";
    ASSERT_TRUE(Front());
    planner::Keys({VK_CONTROL, 'S'});
    HWND save = harness::WaitForDialogWithButton(process_, "&Save", 15000);
    ASSERT_NE(save, nullptr) << "no save dialog";
    std::vector<HWND> fields = harness::Descendants(save, "Edit");
    ASSERT_FALSE(fields.empty());
    SendMessageA(fields.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(drawing.c_str()));
    ASSERT_TRUE(harness::ClickDialogButton(save, "&Save"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(drawing) && fs::file_size(drawing) > 0; }));
    ASSERT_TRUE(harness::WaitForText(window_, "coloured"));
    ASSERT_EQ(harness::CloseAndWait(process_, window_), 0u);

    // A new start with the drawing.
    ASSERT_TRUE(Start({drawing}));
    std::vector<RECT> reopened = BlocksWhen(kCustom, 1, "custom-reopened");
    ASSERT_EQ(reopened.size(), 1u) << "the colour did not come back with the drawing";
    EXPECT_EQ(BlocksWhen(kBirch, 1).size(), 1u);
    const std::string log = Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace

namespace {

// The look of one box made its kind's default: a new start shows every box of that kind in it,
// the other kind keeps its own; after Reset of all kinds' defaults a new start shows the
// original look again. The user's default file comes and goes with it.
TEST_F(SurfacesE2E, DefaultColoursLastUntilTheyAreResetForAllKinds)
{
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    ASSERT_TRUE(GiveBeech(boxes[0]));
    const std::string file = sandbox_.UserDataDir() + "\\surfaces\\TestPkg_TestBox.srf";
    ASSERT_FALSE(fs::exists(file));

    // Set: asked, then told.
    ASSERT_TRUE(SelectBox(boxes[0]));
    ASSERT_TRUE(ChooseEditEntry("Default co&lours...")) << why_;
    HWND dialog = WaitForPopup("Default colours");
    ASSERT_NE(dialog, nullptr) << "Edit > Default colours opened no dialog";
    KeepPicture(dialog, "default-colours");
    HWND set = ButtonWithText(dialog, "Set");
    ASSERT_NE(set, nullptr);
    ClickMiddle(set);
    ASSERT_TRUE(Answer("Continue")) << "no question before the default was set";
    ASSERT_TRUE(Answer("Continue")) << "no notice that the default was set" << Windows();
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(file); })) << file;
    CloseWithoutSaving();

    ASSERT_TRUE(Start({"boxes"}));
    EXPECT_EQ(BlocksWhen(kBeech, 1, "default-restarted").size(), 1u)
        << "the new box of the kind has not the default look";
    EXPECT_EQ(BlocksWhen(kBirch, 1).size(), 1u) << "the other kind changed";

    // Reset for all kinds.
    ASSERT_TRUE(ChooseEditEntry("Default co&lours...")) << why_;
    dialog = WaitForPopup("Default colours");
    ASSERT_NE(dialog, nullptr);
    HWND all = ButtonWithText(dialog, "All kinds of objects");
    HWND reset = ButtonWithText(dialog, "Reset");
    ASSERT_NE(all, nullptr);
    ASSERT_NE(reset, nullptr);
    RECT r = ScreenRect(all);
    planner::ClickAt(POINT {r.left + 6, (r.top + r.bottom) / 2});
    ClickMiddle(reset);
    ASSERT_TRUE(Answer("Continue")) << "no question before all defaults were reset";
    ASSERT_TRUE(Answer("Continue")) << "no notice that the defaults were reset" << Windows();
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists(file); })) << file;
    CloseWithoutSaving();

    ASSERT_TRUE(Start({"boxes"}));
    EXPECT_EQ(BlocksWhen(kBirch, 2, "default-reset").size(), 2u) << "the default look stayed";
    EXPECT_TRUE(BlocksWhen(kBeech, 0).empty());
    const std::string log = Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace

namespace {

// A cylindrical mapping of scale 0.004 around for the box's top (a texture), confirmed with OK in
// both dialogs: opened again the field shows 0.004, and so it does after a save and a new start
// with the drawing.
TEST_F(SurfacesE2E, AMappingsSmallScaleIsKeptThroughAReopenAndASave)
{
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    auto [dialog, space] = OpenTopMapping(boxes[0]);
    ASSERT_NE(space, nullptr) << why_;
    HWND useDefault = ButtonWithText(space, "Use the default mapping");
    ASSERT_NE(useDefault, nullptr);
    ASSERT_EQ(SendMessageA(useDefault, BM_GETCHECK, 0, 0), BST_CHECKED);
    RECT r = ScreenRect(useDefault);
    planner::ClickAt(POINT {r.left + 6, (r.top + r.bottom) / 2});
    HWND kinds = ListOffering(space, "Cylinder");
    ASSERT_NE(kinds, nullptr);
    if (const char* why = Pick(process_, kinds, "Cylinder")) FAIL() << "Cylinder: " << why;
    HWND around = FieldBeside(space, "Scale around");
    ASSERT_NE(around, nullptr) << "no field for the scale around";
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(around) != 0; }, 3000));
    Retype(around, "0.004");
    EXPECT_EQ(Text(around), "0.004");
    KeepPicture(space, "mapping-cylinder");
    ClickMiddle(ButtonWithText(space, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(space); }, 5000));
    ClickMiddle(ButtonWithText(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000));

    // Shown again as it was typed; Cancel leaves it.
    auto shownAgain = [&](const char* when) {
        auto [again, mapping] = OpenTopMapping(boxes[0]);
        ASSERT_NE(mapping, nullptr) << when << ": " << why_;
        HWND kind = ListOffering(mapping, "Cylinder");
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(SendMessageA(kind, CB_GETCURSEL, 0, 0),
                  SendMessageA(kind, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Cylinder")))
            << when;
        HWND field = FieldBeside(mapping, "Scale around");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(Text(field), "0.004") << when;
        KeepPicture(mapping, std::string("mapping-") + when);
        ClickMiddle(ButtonWithText(mapping, "Cancel"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(mapping); }, 5000));
        ClickMiddle(ButtonWithText(again, "Cancel"));
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(again); }, 5000));
    };
    shownAgain("reopened");

    const std::string drawing = sandbox_.Dir() + "\\mapped.zr";
    ASSERT_TRUE(SaveDrawingAs(drawing, "mapped"));
    ASSERT_EQ(harness::CloseAndWait(process_, window_), 0u);

    ASSERT_TRUE(Start({drawing}));
    boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the saved boxes are not shown";
    shownAgain("saved");
    const std::string log = Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace

namespace {

// A colour inserted into the RGB colour database as Wood/Oak: written to the user's rgb.db,
// offered under its category in a new start, and gone from the file and the list after Delete.
TEST_F(SurfacesE2E, AColourInsertedIntoTheDatabaseIsKeptUntilDeleted)
{
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    auto [dialog, colours] = OpenRgbColours(boxes[0]);
    ASSERT_NE(colours, nullptr) << why_;
    const struct {
        const char* label;
        const char* text;
    } typed[] = {{"R", "120"}, {"G", "80"}, {"B", "40"}, {"Category", "Wood"}, {"Name", "Oak"}};
    for (const auto& t : typed) {
        HWND field = FieldBeside(colours, t.label);
        ASSERT_NE(field, nullptr) << "no field " << t.label;
        Retype(field, t.text);
    }
    HWND insert = ButtonWithText(colours, "Insert");
    ASSERT_NE(insert, nullptr);
    KeepPicture(colours, "rgb-insert");
    ClickMiddle(insert);
    const std::string db = sandbox_.UserDataDir() + "\\rgb.db";
    ASSERT_TRUE(WaitUntil([&] {
        const std::string text = harness::ReadTextFile(db);
        return text.find("\"Wood\"") != std::string::npos &&
               text.find("\"Oak\"") != std::string::npos;
    })) << harness::ReadTextFile(db);
    // The table database's own reader reads what the program wrote (kept beside the pictures).
    fs::create_directories("artifacts/surfaces");
    fs::copy_file(db, "artifacts/surfaces/rgb.db", fs::copy_options::overwrite_existing);
    const std::string tuples = sandbox_.Dir() + "\\rgb-values.txt";
    EXPECT_EQ(RunReader("dbread.exe", {db, "rgb-values", tuples}), 0u);
    EXPECT_EQ(harness::ReadTextFile(tuples),
              "key=Wood_Oak\tcategory=Wood\tname=Oak\tr=120\tg=80\tb=40\n");
    CancelBoth(dialog, colours);
    CloseWithoutSaving();

    // A new start reads the database: the category is offered.
    ASSERT_TRUE(Start({"boxes"}));
    boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u);
    std::tie(dialog, colours) = OpenRgbColours(boxes[0]);
    ASSERT_NE(colours, nullptr) << why_;
    EXPECT_NE(ListOffering(colours, "Wood"), nullptr) << "the inserted category is not listed";
    KeepPicture(colours, "rgb-reopened");
    for (const auto& t : {typed[3], typed[4]}) Retype(FieldBeside(colours, t.label), t.text);
    ClickMiddle(ButtonWithText(colours, "Delete"));
    EXPECT_TRUE(WaitUntil([&] {
        return harness::ReadTextFile(db).find("\"Oak\"") == std::string::npos;
    })) << harness::ReadTextFile(db);
    EXPECT_TRUE(WaitUntil([&] { return ListOffering(colours, "Wood") == nullptr; }, 3000))
        << "the deleted colour's category is still listed";
    CancelBoth(dialog, colours);
    const std::string log = Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace

namespace {

// The RGB colour dialog's OK hands its colour back to whoever opened it: to the colour dialog,
// whose fields then show it and whose OK gives it to the box in the plan, and to the 3D tab of
// the control panel, whose colour fields show it.
TEST_F(SurfacesE2E, TheRgbDialogHandsItsColourToTheColourDialogAndTheControlPanel)
{
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    auto [dialog, colours] = OpenRgbColours(boxes[0]);
    ASSERT_NE(colours, nullptr) << why_;
    const struct {
        const char* label;
        const char* text;
    } typed[] = {{"R", "120"}, {"G", "80"}, {"B", "40"}, {"Category", "Wood"}, {"Name", "Oak"}};
    for (const auto& t : typed) {
        HWND field = FieldBeside(colours, t.label);
        ASSERT_NE(field, nullptr) << "no field " << t.label;
        Retype(field, t.text);
    }
    KeepPicture(colours, "rgb-ok");
    ClickMiddle(ButtonWithText(colours, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(colours); }, 5000)) << "OK kept the dialog";
    // The colour dialog shows the colour and its name; OK gives it to the box.
    HWND names = ListOffering(dialog, "Custom");
    ASSERT_NE(names, nullptr);
    std::vector<HWND> edits = Descendants(GetParent(names), "Edit");
    auto shows = [&](const std::string& text) {
        return std::any_of(edits.begin(), edits.end(), [&](HWND e) { return Text(e) == text; });
    };
    EXPECT_TRUE(WaitUntil([&] { return shows("120") && shows("80") && shows("40"); }, 5000))
        << "the colour dialog does not show the colour";
    EXPECT_TRUE(shows("Wood") && shows("Oak")) << "the colour dialog does not name the colour";
    KeepPicture(dialog, "rgb-returned");
    ClickMiddle(ButtonWithText(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000));
    std::vector<RECT> oak = BlocksWhen(0x785028, 1, "rgb-returned-plan");
    ASSERT_EQ(oak.size(), 1u) << "the box is not shown in the colour";
    EXPECT_NEAR(oak[0].left, boxes[0].left, 2);

    // The control panel's 3D tab: its Browse opens the same dialog, whose OK fills its fields.
    ASSERT_TRUE(ChooseMenuEntry("&Control Panel...", false)) << why_;
    HWND panel = WaitForPopup("Control panel");
    ASSERT_NE(panel, nullptr) << "File > Control Panel opened nothing";
    HWND tabs = harness::WaitForChild(panel, "SysTabControl32", 5000);
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < 100 && SendMessageA(tabs, TCM_GETCURSEL, 0, 0) != 2; ++i) {
        if (i % 10 == 0)
            harness::PostKey(tabs,
                             SendMessageA(tabs, TCM_GETCURSEL, 0, 0) < 2 ? VK_RIGHT : VK_LEFT);
        Sleep(20);
    }
    ASSERT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 2) << "no 3D tab";
    HWND browse = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (browse = ButtonWithText(panel, "Browse...")) != nullptr; }))
        << "the 3D tab has no Browse";
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(browse) != 0; }, 3000))
        << "the 3D tab's Browse is greyed";
    ClickMiddle(browse);
    colours = WaitForPopup("RGB colour");
    ASSERT_NE(colours, nullptr) << "the 3D tab's Browse opened nothing";
    const struct {
        const char* label;
        const char* text;
    } light[] = {{"R", "10"}, {"G", "200"}, {"B", "30"}};
    for (const auto& t : light) {
        HWND field = FieldBeside(colours, t.label);
        ASSERT_NE(field, nullptr) << "no field " << t.label;
        Retype(field, t.text);
    }
    ClickMiddle(ButtonWithText(colours, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(colours); }, 5000));
    for (const auto& t : light) {
        HWND field = FieldBeside(panel, t.label);
        ASSERT_NE(field, nullptr) << "no field " << t.label << " in the 3D tab";
        EXPECT_TRUE(WaitUntil([&] { return Text(field) == t.text; }, 5000))
            << t.label << " shows " << Text(field);
    }
    // The panel brought to the front as a user would by clicking it: the closed dialog handed
    // the activation to the main window.
    SetForegroundWindow(panel);
    WaitUntil([&] { return GetForegroundWindow() == panel; }, 3000);
    KeepPicture(panel, "rgb-control-panel");
    ClickMiddle(ButtonWithText(panel, "Cancel"));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(panel); }, 5000));
    const std::string log = Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace

namespace {

// The texture browser on a folder of seven pictures, one of them damaged: the six good ones show
// as thumbnails (three columns, two rows: the damaged one left the list, so none is pushed out of
// sight). One is picked with a click and OK: the colour dialog's texture field names its file.
// With OK there too, File > External files lists the picture with its size, its "..." opens the
// colour dialog on the body that wears it, and the list's Create archive writes an archive that
// carries the drawing's files.
TEST_F(SurfacesE2E, TheBrowserShowsTheGoodPicturesOfAFolder)
{
    ASSERT_TRUE(sandbox_.Ok());
    const fs::path folder = fs::path(sandbox_.Dir()) / "pictures";
    fs::create_directories(folder);
    const unsigned colours[6] = {0xC03030, 0x30C030, 0x3030C0, 0xC0C030, 0x30C0C0, 0xC030C0};
    const char* names[6] = {"a.bmp", "b.bmp", "d.bmp", "e.bmp", "f.bmp", "g.bmp"};
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(WriteBmp(folder / names[i], colours[i]));
    {
        std::FILE* damaged = std::fopen((folder / "c.jpg").string().c_str(), "wb");
        ASSERT_NE(damaged, nullptr);
        std::fputs("\xFF\xD8 not a picture", damaged);
        std::fclose(damaged);
    }
    // The browser starts in the folder of the last texture.
    fs::create_directories(sandbox_.UserDataDir());
    {
        std::FILE* prefs = std::fopen((sandbox_.UserDataDir() + "\\pref.dat").c_str(), "wb");
        ASSERT_NE(prefs, nullptr);
        const std::string record = "ZR\x01texturepath\x01" + folder.string() + "\x01\r\n";
        std::fwrite(record.data(), 1, record.size(), prefs);
        std::fclose(prefs);
    }
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    ASSERT_TRUE(SelectBox(boxes[0]));
    HWND dialog = OpenColourDialog();
    ASSERT_NE(dialog, nullptr) << why_;
    HWND parts = ListOffering(dialog, "Body");
    ASSERT_NE(parts, nullptr);
    if (const char* why = Pick(process_, parts, "Body")) FAIL() << "Body: " << why;
    HWND texture = ButtonWithText(dialog, "Texture", BS_AUTORADIOBUTTON);
    if (!texture) texture = ButtonWithText(dialog, "Texture", BS_RADIOBUTTON);
    ASSERT_NE(texture, nullptr);
    RECT r = ScreenRect(texture);
    planner::ClickAt(POINT {r.left + 6, (r.top + r.bottom) / 2});
    HWND pictures = ButtonWithText(dialog, "Pictures...");
    ASSERT_NE(pictures, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(pictures) != 0; }, 3000));
    ClickMiddle(pictures);
    HWND browser = WaitForPopup("Textures");
    ASSERT_NE(browser, nullptr) << "Pictures opened no browser";

    auto shown = [&](const harness::Capture& c) {
        int count = 0;
        for (unsigned colour : colours) count += planner::ColourBlocks(c, colour).empty() ? 0 : 1;
        return count;
    };
    harness::Capture shot = harness::CaptureWhen(
        browser, [&](const harness::Capture& c) { return shown(c) == 6; }, 10000);
    fs::create_directories("artifacts/surfaces");
    harness::SaveShot(shot, "artifacts/surfaces/browser.bmp");
    EXPECT_EQ(shown(shot), 6) << "not every good picture shows";

    // The third picture (d.bmp, after the damaged one) picked.
    std::vector<RECT> third = planner::ColourBlocks(shot, colours[2]);
    ASSERT_FALSE(third.empty());
    planner::ClickAt(planner::Centre(planner::ToScreen(browser, third[0])));
    HWND ok = ButtonWithText(browser, "OK");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(ok) != 0; }, 3000))
        << "the click chose nothing";
    ClickMiddle(ok);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(browser); }, 5000));
    bool named = WaitUntil(
        [&] {
            for (HWND e : Descendants(dialog, "Edit"))
                if (Text(e).find("d.bmp") != std::string::npos) return true;
            return false;
        },
        5000);
    EXPECT_TRUE(named) << "the texture field does not name the picked picture";
    KeepPicture(dialog, "texture-picked");
    ClickMiddle(ButtonWithText(dialog, "OK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000));

    // File > External files lists the picture with its size (12,342 bytes: 13 KB) on its row.
    ASSERT_TRUE(ChooseMenuEntry("E&xternal files...", false)) << why_;
    HWND files = WaitForPopup("External files");
    ASSERT_NE(files, nullptr) << "File > External files opened nothing";
    HWND sheet = harness::FindChild(files, "zr-sheet");
    ASSERT_NE(sheet, nullptr);
    harness::Capture list = harness::CaptureWhen(
        sheet, [](const harness::Capture& c) { return !TextPlaces(c, "d.bmp").empty(); }, 10000);
    harness::SaveShot(list, "artifacts/surfaces/external-files.bmp");
    // The name column is the leftmost place of the name (the path column shows it as well).
    std::vector<POINT> name = TextPlaces(list, "d.bmp");
    ASSERT_FALSE(name.empty()) << "the picture is not listed";
    std::sort(name.begin(), name.end(), [](POINT a, POINT b) { return a.x < b.x; });
    const std::vector<POINT> size = TextPlaces(list, "13 KB");
    // The rightmost place on the picture's row, right of its name.
    const auto onRow = [&](const std::vector<POINT>& places) {
        POINT found {-1, -1};
        for (const POINT& p : places)
            if (std::abs(p.y - name[0].y) <= 3 && p.x > name[0].x && p.x > found.x) found = p;
        return found;
    };
    EXPECT_GE(onRow(size).x, 0) << "the picture's row does not show 13 KB";

    // Its "..." (the button cell under the column "Change", on the picture's row) opens the
    // colour dialog again on the body, which wears the picture.
    const std::vector<POINT> change = TextPlaces(list, "Change");
    ASSERT_FALSE(change.empty()) << "no column Change";
    ASSERT_TRUE(SetForegroundWindow(files));
    RECT sheetRect = ScreenRect(sheet);
    planner::ClickAt(POINT {sheetRect.left + change[0].x + 20, sheetRect.top + name[0].y + 4});
    HWND again = WaitForPopup("Change colour");
    ASSERT_NE(again, nullptr) << "... opened no colour dialog";
    HWND chosen = ListOffering(again, "Body");
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        return SendMessageA(chosen, CB_GETCURSEL, 0, 0) ==
               SendMessageA(chosen, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Body"));
    })) << "the dialog is not on the body";
    EXPECT_TRUE(WaitUntil([&] {
        for (HWND e : Descendants(again, "Edit"))
            if (Text(e).find("d.bmp") != std::string::npos) return true;
        return false;
    })) << "the body does not name the picture";
    KeepPicture(again, "external-files-change");
    ClickMiddle(ButtonWithText(again, "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(again); }, 5000));

    // Saved, then the list's "Create archive...": the archive's header word 16 points at the
    // embedded block of the files it carries, which runs to the file's end.
    ASSERT_TRUE(SaveDrawingAs(sandbox_.Dir() + "\\textured.zr", "textured"));
    ASSERT_TRUE(SetForegroundWindow(files));
    HWND create = ButtonWithText(files, "Create archive...");
    ASSERT_NE(create, nullptr);
    ClickMiddle(create);
    HWND chooser = harness::WaitForDialogWithButton(process_, "&Save", 15000);
    ASSERT_NE(chooser, nullptr) << "Create archive asked for no file";
    const std::string archive = sandbox_.Dir() + "\\textured.zrz";
    std::vector<HWND> fields = harness::Descendants(chooser, "Edit");
    ASSERT_FALSE(fields.empty());
    SendMessageA(fields.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(archive.c_str()));
    ASSERT_TRUE(harness::ClickDialogButton(chooser, "&Save"));
    std::string bytes;
    EXPECT_TRUE(WaitUntil([&] {
        bytes = fs::exists(archive) ? harness::ReadTextFile(archive) : std::string();
        return bytes.size() > 128;
    })) << "no archive written";
    auto word = [&](size_t at) {
        if (at + 4 > bytes.size()) return -1;
        return int((uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
                   (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint8_t(bytes[at + 3]));
    };
    const int block = word(4 * 16);
    ASSERT_GT(block, 0) << "the archive carries no files";
    ASSERT_LT(size_t(block), bytes.size());
    EXPECT_EQ(bytes[block], 5) << "no embedded block of files";
    EXPECT_EQ(size_t(block) + 5 + word(block + 1), bytes.size());
    // Unpacked by the kernel's readers, the block gives back the picked picture as it was.
    const fs::path unpacked = fs::path(sandbox_.Dir()) / "unpacked";
    fs::create_directories(unpacked);
    const DWORD carried = RunReader("archread.exe", {archive, unpacked.string()});
    EXPECT_TRUE(carried >= 1 && carried < 255) << carried << " files unpacked";
    EXPECT_TRUE(fs::exists(unpacked / "d.bmp")) << "the archive does not hold the picture";
    EXPECT_EQ(harness::ReadTextFile((unpacked / "d.bmp").string()),
              harness::ReadTextFile((folder / "d.bmp").string()));
    const std::string log = Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

}  // namespace

namespace {

// Two boxes joined into a group and a third one apart: Beech applied to the body with "Group" and
// "Parts of the same name" reaches both boxes of the group (each has a body), not the third, and
// not the wide box's plinth, which looked like the body but is a part of another name.
TEST_F(SurfacesE2E, ApplyingToTheGroupByNameLeavesOtherObjects)
{
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    // The wide box dragged by its left side next to the other one: they join.
    const RECT fixed = planner::ToScreen(canvas_, boxes[0]);
    const RECT moved = planner::ToScreen(canvas_, boxes[1]);
    const LONG width = moved.right - moved.left, mid = (moved.top + moved.bottom) / 2;
    ASSERT_TRUE(Front());
    planner::DragFromTo(POINT {moved.left + 6, mid}, POINT {fixed.right + 6 + width / 24, mid + 3});
    std::vector<RECT> joined = BlocksWhen(kBirch, 2);
    ASSERT_EQ(joined.size(), 2u);
    ASSERT_LE(joined[1].left - joined[0].right, 3) << "the boxes did not join";

    // A third box from the toolbox, apart from them.
    harness::Capture page = harness::CaptureWhen(toolbox_, [](const harness::Capture& c) {
        return planner::ColourBlocks(c, kBirch).size() == 2;
    });
    std::vector<RECT> entries = planner::ColourBlocks(page, kBirch);
    ASSERT_EQ(entries.size(), 2u) << "the toolbox's boxes are not shown";
    planner::ClickAt(planner::Centre(planner::ToScreen(toolbox_, entries[0])));
    const RECT apart = planner::ToScreen(canvas_, joined[1]);
    const POINT drop {apart.right + 80, apart.bottom + 80};
    planner::PointTo(drop.x - 20, drop.y - 20);
    planner::ClickAt(drop);
    planner::Keys({VK_ESCAPE});
    std::vector<RECT> three = BlocksWhen(kBirch, 3, "group-before");
    ASSERT_EQ(three.size(), 3u) << "the third box was not placed apart";

    ASSERT_TRUE(SelectBox(three[0]));
    HWND dialog = OpenColourDialog();
    ASSERT_NE(dialog, nullptr) << why_;
    for (auto [offered, entry] : {std::pair {"Body", "Body"}, std::pair {"Beech", "Beech"},
                                  std::pair {"Selected object", "Group"}}) {
        HWND list = ListOffering(dialog, offered);
        ASSERT_NE(list, nullptr) << "no list offering " << offered;
        if (const char* why = Pick(process_, list, entry)) FAIL() << entry << ": " << why;
    }
    HWND byName = ButtonWithText(dialog, "Parts of the same name");
    ASSERT_NE(byName, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(byName) != 0; }, 3000))
        << "the group's options are greyed";
    RECT r = ScreenRect(byName);
    planner::ClickAt(POINT {r.left + 6, (r.top + r.bottom) / 2});
    KeepPicture(dialog, "dialog-group");
    ClickMiddle(ButtonWithText(dialog, "Apply"));

    std::vector<RECT> beech = BlocksWhen(kBeech, 2, "group-applied");
    EXPECT_EQ(beech.size(), 2u) << "the group's boxes are not both in Beech";
    std::vector<RECT> birch = BlocksWhen(kBirch, 1);
    ASSERT_EQ(birch.size(), 1u) << "the box apart changed too";
    EXPECT_NEAR(birch[0].left, three[2].left, 2);
    ClickMiddle(ButtonWithText(dialog, "Cancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000));

    // The wide box's plinth looked like the body (Birch) but has a name the chosen box has not:
    // it keeps its material, while the wide box's body took Beech.
    ASSERT_EQ(beech.size(), 2u);
    ASSERT_TRUE(SelectBox(beech[1]));
    dialog = OpenColourDialog();
    ASSERT_NE(dialog, nullptr) << why_;
    auto stateOf = [&](const char* part) -> std::string {
        HWND parts = ListOffering(dialog, part);
        if (!parts) return std::string("no part ") + part;
        if (const char* why = Pick(process_, parts, part)) return why;
        HWND states = ListOffering(dialog, "Beech");
        if (!states) return "no list of materials";
        // The entry chosen, by its place in the list (another process cannot read its text).
        std::string shown = "another material";
        WaitUntil(
            [&] {
                const LRESULT at = SendMessageA(states, CB_GETCURSEL, 0, 0);
                for (const char* material : {"Beech", "Birch"})
                    if (at >= 0 && at == SendMessageA(states, CB_FINDSTRINGEXACT, WPARAM(-1),
                                                      LPARAM(material)))
                        shown = material;
                return shown == (std::string(part) == "Body" ? "Beech" : "Birch");
            },
            3000);
        return shown;
    };
    EXPECT_EQ(stateOf("Body"), "Beech") << "the wide box's body";
    EXPECT_EQ(stateOf("Plinth"), "Birch") << "the wide box's plinth";
    KeepPicture(dialog, "group-plinth");
    ClickMiddle(ButtonWithText(dialog, "Cancel"));
    const std::string log = Log();
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The colour dialog closed with Cancel: the box's context menu afterwards still acts on Return,
// its Delete picked from the keyboard takes the box away.
TEST_F(SurfacesE2E, AfterCancelTheContextMenuActsOnReturn)
{
    ASSERT_TRUE(Start({"boxes"}));
    std::vector<RECT> boxes = BlocksWhen(kBirch, 2);
    ASSERT_EQ(boxes.size(), 2u) << "the started boxes are not shown";
    ASSERT_TRUE(SelectBox(boxes[0]));
    HWND dialog = OpenColourDialog();
    ASSERT_NE(dialog, nullptr) << "Edit > Change colour opened no dialog: " << why_;
    HWND cancel = ButtonWithText(dialog, "Cancel");
    ASSERT_NE(cancel, nullptr);
    ClickMiddle(cancel);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(dialog); }, 5000))
        << "Cancel kept the dialog";
    ASSERT_TRUE(Front());
    planner::ClickAt(planner::Centre(planner::ToScreen(canvas_, boxes[0])), true);
    ASSERT_NE(WaitForPopupMenu(process_.pid, 5000), nullptr) << "no context menu on the box";
    if (!harness::HighlightMenuEntry(window_, "&Delete")) {
        harness::Spied shown;
        harness::Spy(window_, &shown);
        planner::Keys({VK_ESCAPE});
        FAIL() << "no Delete in " << ::testing::PrintToString(harness::MenuTexts(shown.popup));
    }
    KeepPicture(GetDesktopWindow(), "context-after-cancel");
    planner::Keys({VK_RETURN});
    EXPECT_EQ(BlocksWhen(kBirch, 1, "deleted-after-cancel").size(), 1u)
        << "Return in the context menu did nothing";
}

}  // namespace
