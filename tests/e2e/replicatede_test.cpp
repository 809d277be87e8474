// Dravik Design in German: a line drawn from the precise drawing page, clicked, and the Replicate
// dialog opened from the drawing's own menu on it. Its count's label shows "Anzahl der Objekte"
// as the system writes it: each word whole, no gap inside "Anzahl" (the label drew each letter at
// its measured advance and read "Anz ahl der Objekte"). Pictures go to artifacts/replicatede.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/spdsettle.h"
#include "tests/e2e/superdraw_page.h"
#include "tests/harness/inproc.h"

namespace {

using namespace mainwin;
using namespace spdpage;

const fs::path kReplicateArtifacts = fs::absolute("artifacts/replicatede");
const char kCountLabel[] = "Anzahl der Objekte";

// The program's shown popups.
std::vector<HWND> ShownPopups(DWORD pid)
{
    std::vector<HWND> shown;
    for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
         w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid && IsWindowVisible(w)) shown.push_back(w);
    }
    return shown;
}

// The columns of the rows given that hold dark ink, '#' or '.', from the first inked column to
// the last.
std::string InkProfile(const std::vector<unsigned>& pixels, int width, int height)
{
    std::string columns;
    for (int x = 0; x < width; x++) {
        bool ink = false;
        for (int y = 0; y < height && !ink; y++) {
            const unsigned p = pixels[size_t(y) * width + x];
            ink = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
        }
        columns += ink ? '#' : '.';
    }
    const size_t first = columns.find('#'), last = columns.rfind('#');
    return first == std::string::npos ? "" : columns.substr(first, last - first + 1);
}

// The text put out whole by the system (the test's own drawing, not the program's) in the face at
// the cell height, as the program's dialogs ask for their font.
std::string SystemProfile(const std::string& text, const char* face, int cell)
{
    constexpr int kW = 600, kH = 60;
    std::vector<unsigned> pixels;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kW;
    bi.bmiHeader.biHeight = -kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = dc ? CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    HFONT font = CreateFontA(cell, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
    if (bitmap && bits && font) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, font);
        auto* px = static_cast<unsigned*>(bits);
        std::fill(px, px + kW * kH, 0xFFFFFFu);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, 0);
        TextOutA(dc, 8, 8, text.c_str(), int(text.size()));
        GdiFlush();
        pixels.assign(px, px + kW * kH);
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (font) DeleteObject(font);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return pixels.empty() ? "" : InkProfile(pixels, kW, kH);
}

// The widest run of blank columns inside the first word of the profile: the word ends at the
// first run as wide as the widest run of all (the space after it).
int WidestGapInFirstWord(const std::string& profile)
{
    std::vector<std::pair<size_t, int>> gaps;  // (start, width)
    for (size_t x = 0; x < profile.size();) {
        if (profile[x] == '#') {
            x++;
            continue;
        }
        const size_t from = x;
        while (x < profile.size() && profile[x] == '.') x++;
        gaps.push_back({from, int(x - from)});
    }
    int widest = 0, inWord = 0;
    for (const auto& g : gaps) widest = std::max(widest, g.second);
    for (const auto& g : gaps) {
        if (g.second == widest) break;
        inWord = std::max(inWord, g.second);
    }
    return inWord;
}

}  // namespace

TEST(ReplicateGermanE2E, TheCountsLabelReadsAsOneWordPerWord)
{
    fs::create_directories(kReplicateArtifacts);
    PageRun page(kGerman);
    ASSERT_TRUE(page.Open());
    // A horizontal line by two clicks, the tool ended with Escape away from it.
    page.Pick("Line");
    const POINT a = page.At(200, 300), b = page.At(400, 300);
    planner::ClickAt(a);
    planner::PointTo(b.x, b.y);
    planner::ClickAt(b);
    const POINT nowhere = page.At(700, 600);
    planner::PointTo(nowhere.x, nowhere.y);
    planner::Keys({VK_ESCAPE});
    spdsettle::Settled(page);

    // The line clicked, then the drawing's menu on it: Vervielfältigen...
    const POINT on {(a.x + b.x) / 2, a.y};
    planner::ClickAt(on);
    spdsettle::Settled(page);
    const DWORD pid = page.Run().Process().pid;
    const std::string entry = "&Vervielf\xe4ltigen...";
    bool chosen = false;
    for (int attempt = 0; attempt < 3 && !chosen; attempt++) {
        harness::MouseClickAt(on.x, on.y, true);
        if (!WaitForPopupMenu(pid, 5000)) continue;
        harness::Spied shown;
        if (!harness::HighlightMenuEntry(page.Run().Window(), entry)) {
            harness::Spy(page.Run().Window(), &shown);
            ADD_FAILURE() << "the drawing's menu has no " << entry << ": "
                          << ::testing::PrintToString(harness::MenuTexts(shown.popup));
            Press(VK_ESCAPE);
            break;
        }
        for (const harness::SpiedMenuItem& item : shown.popup)
            if (item.text == entry && item.grayed) ADD_FAILURE() << entry << " is greyed";
        Press(VK_RETURN);
        chosen = true;
    }
    if (!chosen) {
        harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                          (kReplicateArtifacts / "no-menu.bmp").string());
        FAIL() << "no drawing menu with " << entry << " on the line; shown: " << harness::Seen(pid);
    }

    HWND dialog = nullptr, label = nullptr;
    const bool opened = WaitUntil(
        [&] {
            for (HWND popup : ShownPopups(pid))
                if ((label = harness::VisibleWithText(popup, "Static", kCountLabel)) != nullptr) {
                    dialog = popup;
                    return true;
                }
            return false;
        },
        15000);
    if (!opened) {
        harness::SaveShot(harness::CaptureWindow(page.Run().Window()),
                          (kReplicateArtifacts / "no-dialog.bmp").string());
        FAIL() << "no Replicate dialog with the label " << kCountLabel
               << "; shown: " << harness::Seen(pid);
    }
    const harness::Capture shot = planner::Still(dialog);
    harness::SaveShot(shot, (kReplicateArtifacts / "replicate-dialog.bmp").string());

    // The label's own rows of the dialog's picture.
    RECT d {}, l {};
    GetWindowRect(dialog, &d);
    GetWindowRect(label, &l);
    std::vector<unsigned> rows;
    const int width = l.right - l.left, height = l.bottom - l.top;
    ASSERT_GT(width, 0);
    for (int y = l.top - d.top; y < l.bottom - d.top; y++)
        for (int x = l.left - d.left; x < l.right - d.left; x++) rows.push_back(shot.At(x, y));
    const std::string shown = InkProfile(rows, width, height);
    ASSERT_FALSE(shown.empty()) << "the label shows no ink";

    // The system's own drawing of the text in one of the dialogs' faces at some height is what
    // the label shows; the nearest in width is named when none is.
    std::string nearest;
    bool same = false;
    for (const char* face : {"Tahoma", "MS Sans Serif", "Arial"})
        for (int cell = 10; cell <= 24 && !same; cell++) {
            const std::string drawn = SystemProfile(kCountLabel, face, cell);
            if (drawn.empty()) continue;
            same = drawn == shown;
            const auto off = [&](const std::string& p) {
                return std::abs(int(p.size()) - int(shown.size()));
            };
            if (same || nearest.empty() || off(drawn) < off(nearest)) nearest = drawn;
        }
    ASSERT_FALSE(nearest.empty()) << "the system drew the text in none of the faces";
    const std::string picture = (kReplicateArtifacts / "replicate-dialog.png").string();
    EXPECT_TRUE(same) << "the label's ink columns\n  " << shown
                      << "\nare no drawing of the text by the system, the nearest\n  " << nearest
                      << "\n(picture: " << picture << ")";
    EXPECT_LE(WidestGapInFirstWord(shown), WidestGapInFirstWord(nearest))
        << "a wider gap inside \"Anzahl\" than the system leaves between its letters: " << shown
        << " against " << nearest << " (picture: " << picture << ")";

    PostMessageA(dialog, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return ShownPopups(pid).empty(); }, 10000))
        << "the dialog did not close; shown: " << harness::Seen(pid);
}
