// The render window in the planner probe (the real program with the tests' package, started with
// "camera"): a camera placed with the mouse and aimed at an empty spot, its render setup opened
// by a double click. A fast photo of the empty spot, then one with a box and a cylinder dropped
// there: the two solids change the picture on their own sides. The photo saved through the
// window's Picture menu as JPEG, BMP, TIFF, TGA and PDF, copied (xclip reads a BMP of its size)
// and printed to the tests' CUPS queue (the job's PDF holds a picture); a hidden-line render saved
// as EMF, PDF and JPEG. The saves are read by the render window's python3 checker (ImageMagick,
// qpdf, pdfimages and a metafile record reader). Pictures go to artifacts/render3d/e2e.
// From the setup itself: a fast photo printed when rendered, and Restore defaults holding over a
// restart. With the single-page control panel chosen, a JPEG save asks its quality first.
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/e2e/unixrun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using mainwin::WaitUntil;

using unixrun::UnixPath;

// A 24- or 32-bit BMP file's size and pixels (0x00RRGGBB, top row first); empty when unreadable.
harness::Capture ReadBmp(const std::string& bytes)
{
    harness::Capture c;
    auto u32 = [&](size_t at) {
        return at + 4 <= bytes.size()
                   ? unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8 |
                         unsigned(uint8_t(bytes[at + 2])) << 16 |
                         unsigned(uint8_t(bytes[at + 3])) << 24
                   : 0u;
    };
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return c;
    const size_t offset = u32(10);
    const int w = int(u32(18)), h = int(u32(22));
    const int bits = int(u32(28) & 0xFFFF);
    if (w <= 0 || h == 0 || (bits != 24 && bits != 32)) return c;
    const int rows = h < 0 ? -h : h;
    const size_t stride = (size_t(w) * (bits / 8) + 3) / 4 * 4;
    if (offset + stride * rows > bytes.size()) return c;
    c.width = w;
    c.height = rows;
    c.pixels.resize(size_t(w) * rows);
    for (int y = 0; y < rows; y++) {
        const size_t row = offset + stride * size_t(h < 0 ? y : rows - 1 - y);
        for (int x = 0; x < w; x++) {
            const size_t p = row + size_t(x) * (bits / 8);
            c.pixels[size_t(y) * w + x] = unsigned(uint8_t(bytes[p])) |
                                          unsigned(uint8_t(bytes[p + 1])) << 8 |
                                          unsigned(uint8_t(bytes[p + 2])) << 16;
        }
    }
    return c;
}

// The pixels of the column range that differ by more than a little between the two pictures.
size_t Changed(const harness::Capture& a, const harness::Capture& b, int x0, int x1)
{
    size_t changed = 0;
    for (int y = 0; y < std::min(a.height, b.height); y++)
        for (int x = x0; x < std::min({x1, a.width, b.width}); x++)
            changed += !harness::NearColour(a.pixels[size_t(y) * a.width + x],
                                            b.pixels[size_t(y) * b.width + x], 24);
    return changed;
}

class RenderWindowE2E : public ::testing::Test {
protected:
    RenderWindowE2E() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    bool Start(const std::vector<std::string>& args)
    {
        if (!sandbox_.Ok()) return false;
        process_ = harness::Launch(sandbox_.Exe(), args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        drawing_ = planner::Drawing(window_);
        if (!toolbox_ || !drawing_) return false;
        GetWindowRect(drawing_, &area_);
        RECT tools {};
        GetWindowRect(toolbox_, &tools);
        area_.left = tools.right + 1;
        return true;
    }

    std::map<std::string, POINT> Entries()
    {
        return planner::ReadEntries(sandbox_.UserDataDir() + "\\entries.txt", toolbox_, 15000);
    }

    void Drop(POINT entry, POINT at)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(entry);
        planner::PointTo(at.x - 20, at.y - 20);
        planner::PointTo(at.x, at.y);
        planner::ClickAt(at);
        harness::PostKey(drawing_, VK_ESCAPE);
        // Taken once the program has answered twice: a sent message comes before those posted.
        planner::Answers(window_);
        planner::Answers(window_);
    }

    // The program's visible popup whose title starts with the text, or null after the time.
    HWND VisiblePopup(const std::string& title, DWORD timeoutMs = 20000)
    {
        HWND found = nullptr;
        WaitUntil(
            [&] {
                for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w && !found;
                     w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
                    if (IsWindowVisible(w) && harness::WindowText(w).rfind(title, 0) == 0)
                        found = w;
                return found != nullptr;
            },
            timeoutMs);
        return found;
    }

    std::string Log()
    {
        std::string popups;
        for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
             w = FindWindowExA(nullptr, w, "zr-popup", nullptr))
            if (IsWindowVisible(w)) popups += "popup \"" + harness::WindowText(w) + "\"\n";
        return popups + harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    }

    // The mode chosen in the render setup and rendered: the render window.
    HWND Render(HWND setup, const std::string& mode)
    {
        HWND button = harness::VisibleWithText(setup, "Button", mode);
        if (!button) return nullptr;
        if (HWND old = VisiblePopup("Picture", 0)) {
            PostMessageA(old, WM_CLOSE, 0, 0);
            WaitUntil([&] { return !IsWindowVisible(old); });
        }
        if (!Tick(setup, button) || !harness::ClickButton(setup, "Render")) return nullptr;
        return RenderWindow();
    }

    // A choice of the setup clicked until it shows checked; clicked again while the click has not
    // reached it (the dialog was not yet in front).
    static bool Tick(HWND setup, HWND button)
    {
        return WaitUntil(
            [&] {
                if (SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) return true;
                SetForegroundWindow(setup);
                harness::MouseClickCentre(button);
                return WaitUntil(
                    [&] { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }, 2000);
            },
            30000);
    }

    // The render window of a render that was started, once the main window takes input again.
    HWND RenderWindow()
    {
        HWND picture = VisiblePopup("Picture", 60000);
        if (!picture) return nullptr;
        // The render ends with the main window taking input again.
        if (!WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }, 120000)) return nullptr;
        return picture;
    }

    // An entry of the render window's Picture menu, once it is not greyed.
    bool Choose(HWND picture, const std::string& entry)
    {
        return mainwin::ChooseUngreyedEntry(process_.pid, picture, 'P', entry, 120000);
    }

    // Picture, Save as: the path typed into the system's save dialog; answers when written.
    ::testing::AssertionResult Save(HWND picture, const fs::path& file)
    {
        fs::remove(file);
        if (!Choose(picture, "&Save as..."))
            return ::testing::AssertionFailure() << "no Save as entry for " << file;
        mainwin::SaveInDialog(process_.pid, harness::ToWinPath(fs::absolute(file).string()));
        if (!mainwin::WaitForWrittenFile(file))
            return ::testing::AssertionFailure() << file << " not written\n" << Log();
        return ::testing::AssertionSuccess();
    }

    // The camera dropped at the point with its target dragged to the other; its preview closed.
    void PlaceCamera(POINT entry, POINT camera, POINT target)
    {
        SetForegroundWindow(window_);
        planner::ClickAt(entry);
        planner::PointTo(camera.x - 20, camera.y - 20);
        planner::DragFromTo(camera, target);
        harness::PostKey(drawing_, VK_ESCAPE);
        if (HWND preview = VisiblePopup("Camera preview")) {
            PostMessageA(preview, WM_CLOSE, 0, 0);
            WaitUntil([&] { return !IsWindowVisible(preview); });
        }
    }

    // The render setup of a double click on the camera's body, below the lens at the point;
    // the double click is given again while none shows (on a loaded machine its two clicks may
    // come too far apart). The drawing window is kept when none shows.
    HWND OpenSetup(POINT camera)
    {
        const POINT body {camera.x, camera.y + 50};
        for (int attempt = 0; attempt < 3; attempt++) {
            SetForegroundWindow(window_);
            planner::ClickAt(POINT {area_.right - 10, area_.bottom - 10});
            planner::PointTo(body.x, body.y);
            harness::MouseClickAt(body.x, body.y);
            harness::MouseClickAt(body.x, body.y);
            if (HWND setup = VisiblePopup("Render setup", 10000)) return setup;
        }
        harness::SaveShot(harness::CaptureWindow(window_), "artifacts/render3d/e2e-no-setup.bmp");
        return nullptr;
    }

    // The folder the tests' queue writes each job into by its title.
    static std::string PdfFolder() { return unixrun::PrintedFolder(); }

    // The PDF folder's listing (written beside the artifacts of the folder).
    static std::string PrintJobs(const fs::path& folder)
    {
        EXPECT_FALSE(PdfFolder().empty()) << "no print queue (ZR_PRINTED): run through ./test";
        return unixrun::Run("ls " + PdfFolder(), folder / "printed-before.txt");
    }

    // The 3D picture's print job that was not in the listing before, read by `pdfimages -list`
    // and `pdfinfo` once the queue has finished it, then moved to the file; "" when none came.
    static std::string PrintedJob(const std::string& before, const fs::path& keep)
    {
        const fs::path folder = keep.parent_path();
        const std::string stem = keep.stem().string();
        std::string job;
        WaitUntil(
            [&] {
                std::istringstream now(
                    unixrun::Run("ls " + PdfFolder(), folder / (stem + "-now.txt")));
                for (std::string name; std::getline(now, name);)
                    if (name.find("3D-image") != std::string::npos &&
                        name.find(".pdf") != std::string::npos &&
                        before.find(name) == std::string::npos)
                        job = name;
                return !job.empty();
            },
            120000);
        if (job.empty()) return "";
        const std::string path = PdfFolder() + "/'" + job + "'";
        std::string read;
        WaitUntil(
            [&] {
                read = unixrun::Run("pdfimages -list " + path + " && pdfinfo " + path,
                                    folder / (stem + ".txt"));
                return read.find("status 0") != std::string::npos;
            },
            60000);
        unixrun::Run("mv " + path + " " + UnixPath(keep), folder / (stem + "-moved.txt"));
        return read;
    }

    // The width and height of each picture in `pdfimages -list`'s table.
    static std::vector<std::pair<int, int>> PictureSizes(const std::string& listed)
    {
        std::istringstream rows(listed);
        std::vector<std::pair<int, int>> sizes;
        for (std::string row; std::getline(rows, row);) {
            std::istringstream words(row);
            std::string page, num, type;
            int width = 0, height = 0;
            if (words >> page >> num >> type >> width >> height && type == "image")
                sizes.push_back({width, height});
        }
        return sizes;
    }

    // The render modes checked in the setup.
    static std::string CheckedModes(HWND setup)
    {
        std::string modes;
        for (const char* mode : {"Hidden lines", "Shaded", "Photo preview", "Fast photo", "Photo",
                                 "Photo, ray traced"})
            if (HWND b = harness::VisibleWithText(setup, "Button", mode))
                if (SendMessageA(b, BM_GETCHECK, 0, 0) == BST_CHECKED)
                    modes += std::string(mode) + ";";
        return modes;
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr, toolbox_ = nullptr, drawing_ = nullptr;
    RECT area_ {};
};

TEST_F(RenderWindowE2E, PhotoAndLinesAreSavedPrintedAndCopiedFromTheRenderWindow)
{
    const fs::path folder = fs::absolute("artifacts/render3d/e2e");
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(Start({"report", "entries", "camera"}));
    const std::map<std::string, POINT> entries = Entries();
    for (const char* name : {"Olympus_OM1", "Box3D", "Cylinder3D"})
        ASSERT_EQ(entries.count(name), 1u) << "the page does not offer " << name;
    auto at = [this](int x, int y) { return POINT {area_.left + x, area_.top + y}; };

    // The camera aimed at an empty spot; a double click on its body opens the render setup.
    const POINT spot = at(300, 200), camera = at(300, 420);
    PlaceCamera(entries.at("Olympus_OM1"), camera, spot);
    HWND setup = OpenSetup(camera);
    ASSERT_NE(setup, nullptr) << Log();

    // A fast photo of the empty spot, kept as BMP for the comparison.
    HWND picture = Render(setup, "Fast photo");
    ASSERT_NE(picture, nullptr) << "no fast photo\n" << Log();
    ASSERT_TRUE(Save(picture, folder / "empty.bmp"));

    // A box left of the spot and a cylinder right of it, dropped by mouse: each changes the
    // picture on its own side.
    // The setup and the picture standing there dragged out of the way first, as the user does:
    // in front of the plan they take a drop; the setup is brought back for the next render.
    RECT placed {};
    GetWindowRect(setup, &placed);
    ASSERT_TRUE(planner::DragPopupsOffPoints(process_.pid, {at(255, 200), at(345, 200)}));
    Drop(entries.at("Box3D"), at(255, 200));
    Drop(entries.at("Cylinder3D"), at(345, 200));
    ASSERT_TRUE(planner::DragWindowTo(setup, POINT {placed.left, placed.top}));
    harness::SaveShot(harness::CaptureWindow(window_), (folder / "window.bmp").string());
    picture = Render(setup, "Fast photo");
    ASSERT_NE(picture, nullptr) << "no fast photo of the solids\n" << Log();
    harness::SaveShot(harness::CaptureWindow(picture), (folder / "render-window.bmp").string());
    for (const char* name :
         {"picture.jpg", "picture.bmp", "picture.tif", "picture.tga", "picture.pdf"})
        ASSERT_TRUE(Save(picture, folder / name));
    const harness::Capture empty = ReadBmp(harness::ReadTextFile((folder / "empty.bmp").string()));
    const harness::Capture solids =
        ReadBmp(harness::ReadTextFile((folder / "picture.bmp").string()));
    ASSERT_EQ(empty.width, 1169);
    ASSERT_EQ(empty.height, 826);
    ASSERT_EQ(solids.width, 1169);
    ASSERT_EQ(solids.height, 826);
    const size_t left = Changed(empty, solids, 0, 1169 / 2),
                 right = Changed(empty, solids, 1169 / 2, 1169);
    // A solid covers far more than stray pixels: at least a 20 x 20 patch on each side.
    EXPECT_GT(left, 400u) << "the box does not show in the render";
    EXPECT_GT(right, 400u) << "the cylinder does not show in the render";

    // Copied: X programs read a BMP of the picture's size from the clipboard.
    ASSERT_TRUE(Choose(picture, "&Copy"));
    const fs::path clip = folder / "clip.bmp";
    harness::Capture copied;
    WaitUntil(
        [&] {
            unixrun::Run("xclip -selection clipboard -t image/bmp -o > " + UnixPath(clip),
                         folder / "xclip.txt");
            copied = ReadBmp(harness::ReadTextFile(clip.string()));
            return copied.width > 0;
        },
        30000);
    EXPECT_EQ(copied.width, 1169) << harness::ReadTextFile((folder / "xclip.txt").string());
    EXPECT_EQ(copied.height, 826);

    // Printed to the tests' queue.
    const std::string before = PrintJobs(folder);
    ASSERT_TRUE(Choose(picture, "P&rint..."));
    ASSERT_NO_FATAL_FAILURE(mainwin::ChoosePaper(process_.pid, "A4"));
    const std::string images = PrintedJob(before, folder / "printed.pdf");
    ASSERT_FALSE(images.empty()) << "no print job in the PDF folder\n" << Log();
    EXPECT_GE(PictureSizes(images).size(), 1u) << images;

    // A hidden-line render saved as EMF, PDF and JPEG.
    picture = Render(setup, "Hidden lines");
    ASSERT_NE(picture, nullptr) << "no hidden-line render\n" << Log();
    harness::SaveShot(harness::CaptureWindow(picture), (folder / "lines-window.bmp").string());
    for (const char* name : {"drawing.emf", "drawing.pdf", "drawing.jpg"})
        ASSERT_TRUE(Save(picture, folder / name));
    // The drawing's picture is the size of the window's picture canvas, its frame included.
    HWND canvas = harness::FindChild(picture, "zr-render");
    ASSERT_NE(canvas, nullptr);
    RECT shown {};
    GetWindowRect(canvas, &shown);

    // Read by the other tools.
    const std::string checked = unixrun::Run(
        "python3 " + std::string(ZR_E2E_SOURCE) + "/../std/common/t3d/render_saved_check.py " +
            UnixPath(folder) + " " + std::to_string(shown.right - shown.left) + " " +
            std::to_string(shown.bottom - shown.top),
        folder / "checked.txt");
    EXPECT_NE(checked.find("status 0"), std::string::npos) << checked;

    PostMessageA(picture, WM_CLOSE, 0, 0);
    PostMessageA(setup, WM_CLOSE, 0, 0);
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    EXPECT_EQ(log.find("ASSERT"), std::string::npos) << log;
}

// The render mode chosen in the setup and rendered is there again after a restart (pref.dat);
// saved with a drawing, it comes back with the drawing although the preferences have another.
TEST_F(RenderWindowE2E, RenderSettingsSurviveARestartAndTravelWithTheDrawing)
{
    const std::string drawing = sandbox_.Dir() + "\\render.zr";
    POINT camera {}, spot {};
    auto begin = [&](const std::vector<std::string>& args) -> HWND {
        // The last run's list of entries goes: the page is read from the new run's.
        fs::remove(sandbox_.UserDataDir() + "\\entries.txt");
        if (!Start(args)) return nullptr;
        camera = POINT {area_.left + 300, area_.top + 420};
        spot = POINT {area_.left + 300, area_.top + 200};
        return window_;
    };
    ASSERT_NE(begin({"report", "entries", "camera"}), nullptr);
    const std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("Olympus_OM1"), 1u);
    PlaceCamera(entries.at("Olympus_OM1"), camera, spot);
    HWND setup = OpenSetup(camera);
    ASSERT_NE(setup, nullptr) << Log();
    // Hidden lines are the default: another mode is chosen.
    ASSERT_NE(CheckedModes(setup), "Shaded;");
    HWND picture = Render(setup, "Shaded");
    ASSERT_NE(picture, nullptr) << Log();
    PostMessageA(picture, WM_CLOSE, 0, 0);
    SetForegroundWindow(window_);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window_; }, 5000));
    ASSERT_TRUE(mainwin::SaveDrawingAs(process_, drawing)) << drawing;
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);

    // Started again: the setup shows the mode of the last render; another one rendered.
    ASSERT_NE(begin({"report", "entries", "camera"}), nullptr);
    PlaceCamera(Entries().at("Olympus_OM1"), camera, spot);
    setup = OpenSetup(camera);
    ASSERT_NE(setup, nullptr) << Log();
    EXPECT_EQ(CheckedModes(setup), "Shaded;") << "the mode did not survive the restart";
    picture = Render(setup, "Hidden lines");
    ASSERT_NE(picture, nullptr) << Log();
    PostMessageA(picture, WM_CLOSE, 0, 0);
    PostMessageA(setup, WM_CLOSE, 0, 0);
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);

    // The saved drawing opened with those preferences: its own mode comes back with it.
    ASSERT_NE(begin({"report", "camera", drawing}), nullptr);
    ASSERT_TRUE(harness::WaitForText(window_, "render.zr", 20000));
    setup = OpenSetup(camera);
    ASSERT_NE(setup, nullptr) << "no setup at the saved camera\n" << Log();
    EXPECT_EQ(CheckedModes(setup), "Shaded;") << "the drawing's mode did not come back";
    harness::SaveShot(harness::CaptureWindow(setup), "artifacts/render3d/e2e-setup-reopened.bmp");
    PostMessageA(setup, WM_CLOSE, 0, 0);
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// From the setup itself: "Print when rendered" with a fast photo prints the picture to the tests'
// queue on A4 and is unticked again. Restore defaults, confirmed, brings the default mode back in
// the dialog, and the defaults are what the next start shows.
TEST_F(RenderWindowE2E, SetupPrintsItsRenderAndItsRestoredDefaultsHoldAfterARestart)
{
    const fs::path folder = fs::absolute("artifacts/render3d/e2e-setup");
    fs::remove_all(folder);
    fs::create_directories(folder);
    POINT camera {}, spot {};
    auto open = [&]() -> HWND {
        fs::remove(sandbox_.UserDataDir() + "\\entries.txt");
        if (!Start({"report", "entries", "camera"})) return nullptr;
        camera = POINT {area_.left + 300, area_.top + 420};
        spot = POINT {area_.left + 300, area_.top + 200};
        const std::map<std::string, POINT> entries = Entries();
        if (!entries.count("Olympus_OM1")) return nullptr;
        PlaceCamera(entries.at("Olympus_OM1"), camera, spot);
        return OpenSetup(camera);
    };
    HWND setup = open();
    ASSERT_NE(setup, nullptr) << Log();
    ASSERT_EQ(CheckedModes(setup), "Hidden lines;") << "not the default mode at the first start";

    // Fast photo and "Print when rendered": the print set-up comes before the render.
    HWND fast = harness::VisibleWithText(setup, "Button", "Fast photo");
    ASSERT_NE(fast, nullptr);
    ASSERT_TRUE(Tick(setup, fast));
    HWND print = harness::VisibleWithText(setup, "Button", "&Print when rendered");
    if (!print) print = harness::VisibleWithText(setup, "Button", "Print when rendered");
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(print) != FALSE; }))
        << "Print is greyed for a fast photo";
    ASSERT_TRUE(Tick(setup, print));
    const std::string before = PrintJobs(folder);
    ASSERT_TRUE(harness::ClickButton(setup, "Render"));
    ASSERT_NO_FATAL_FAILURE(mainwin::ChoosePaper(process_.pid, "A4"));
    HWND picture = RenderWindow();
    ASSERT_NE(picture, nullptr) << "no fast photo\n" << Log();
    const std::string printed = PrintedJob(before, folder / "setup-printed.pdf");
    ASSERT_FALSE(printed.empty()) << "no print job from the setup\n" << Log();
    // The picture whole, at its rendered size (A4 at 100 dpi), on an A4 page.
    EXPECT_EQ(PictureSizes(printed), (std::vector<std::pair<int, int>> {{1169, 826}})) << printed;
    EXPECT_NE(printed.find("(A4)"), std::string::npos) << printed;
    EXPECT_TRUE(WaitUntil([&] { return SendMessageA(print, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }))
        << "Print when rendered stays ticked";
    PostMessageA(picture, WM_CLOSE, 0, 0);

    // Restore defaults, confirmed: the dialog shows the default mode at once.
    HWND restore = harness::VisibleWithText(setup, "Button", "Restore defaults");
    ASSERT_NE(restore, nullptr);
    PostMessageA(restore, BM_CLICK, 0, 0);
    HWND question = mainwin::WaitForSystemDialog(
        process_.pid,
        [](HWND w) {
            return harness::DialogStaticText(w).find("return to their defaults") !=
                   std::string::npos;
        },
        30000);
    ASSERT_NE(question, nullptr) << "no question before the defaults\n" << Log();
    ASSERT_TRUE(harness::ClickDialogButton(question, "OK") ||
                harness::ClickDialogButton(question, "Ok"));
    EXPECT_TRUE(WaitUntil([&] { return CheckedModes(setup) == "Hidden lines;"; }))
        << CheckedModes(setup);
    harness::SaveShot(harness::CaptureWindow(setup), (folder / "restored.bmp").string());
    PostMessageA(setup, WM_CLOSE, 0, 0);
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);

    // Started again: the defaults, not the fast photo of the last render.
    setup = open();
    ASSERT_NE(setup, nullptr) << Log();
    EXPECT_EQ(CheckedModes(setup), "Hidden lines;")
        << "the restored defaults did not survive the restart";
    PostMessageA(setup, WM_CLOSE, 0, 0);
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    const std::string log = harness::ReadTextFile(sandbox_.UserDataDir() + "\\log.cfg");
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
}

// With the single-page control panel chosen, Save as JPEG asks the quality first: the dialog
// opens with the quality kept (85 until one is set), nothing is written while it asks, and its
// Save writes the picture.
TEST_F(RenderWindowE2E, AJpegSaveAsksItsQualityFirst)
{
    const fs::path folder = fs::absolute("artifacts/render3d/e2e-jpeg");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::create_directories(sandbox_.UserDataDir());
    std::ofstream(sandbox_.UserDataDir() + "\\pref.dat", std::ios::binary)
        << mainwin::Record("ZR", "UseOldControlPanel", "1") + "\r\n";
    ASSERT_TRUE(Start({"report", "entries", "camera"}));
    const std::map<std::string, POINT> entries = Entries();
    ASSERT_EQ(entries.count("Olympus_OM1"), 1u);
    const POINT camera {area_.left + 300, area_.top + 420};
    PlaceCamera(entries.at("Olympus_OM1"), camera, POINT {area_.left + 300, area_.top + 200});
    HWND setup = OpenSetup(camera);
    ASSERT_NE(setup, nullptr) << Log();
    HWND picture = Render(setup, "Fast photo");
    ASSERT_NE(picture, nullptr) << "no fast photo\n" << Log();

    const fs::path file = folder / "asked.jpg";
    ASSERT_TRUE(Choose(picture, "&Save as..."));
    mainwin::SaveInDialog(process_.pid, harness::ToWinPath(file.string()));
    HWND quality = VisiblePopup("JPEG quality");
    ASSERT_NE(quality, nullptr) << "no quality asked\n" << Log();
    harness::SaveShot(harness::CaptureWindow(quality), (folder / "quality.bmp").string());
    const std::vector<HWND> fields = harness::VisibleDescendants(quality, "Edit");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(harness::FieldText(fields[0]), "85");
    EXPECT_FALSE(fs::exists(file)) << "written before the quality was answered";

    ASSERT_TRUE(harness::ClickButton(quality, "Save"));
    ASSERT_TRUE(mainwin::WaitForWrittenFile(file)) << Log();
    EXPECT_EQ(harness::ReadTextFile(file.string()).substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(quality); }, 10000));
    PostMessageA(picture, WM_CLOSE, 0, 0);
    PostMessageA(setup, WM_CLOSE, 0, 0);
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
}

}  // namespace
