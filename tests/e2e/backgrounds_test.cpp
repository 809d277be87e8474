// Pictures under the plan and pictures of the plan in the planner probe (the real program with the
// tests' package), driven with the mouse and the keyboard: a 1000 x 800 photo dropped on the
// drawing becomes a drawing image of 1.76 x 1.41 m, ticked as a scan at 1:50 and 300 dpi it is
// 4.23 x 3.39 m, and once ImageMagick has resized its file it refits; three background bitmaps
// take the dialog's plan "All" at once and Ctrl+Z takes it back; a snapshot drawn over a black
// box saved as BMP, JPEG (also as ".JPG"), TGA, TIFF and PDF shows the box at its computed
// pixels to ImageMagick, pdfinfo, pdfimages and tiffinfo, leaves no temporary file and refuses
// ".png"; copied to the clipboard xclip reads it as a BMP, and the saved picture goes back in as
// a drawing image of the area's size. What the drawing holds is read from the probe's picture
// report; pictures of the dialogs and the drawing are kept under artifacts/pictures.
#include "tests/e2e/lightprofile.h"
#include "tests/e2e/mainwin.h"
#include "tests/e2e/planner.h"
#include "tests/e2e/printing.h"
#include "tests/harness/dialogs.h"
#include "tests/harness/inproc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kArtifacts = "artifacts/pictures";

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    for (DWORD start = GetTickCount();; Sleep(50)) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
    }
}

RECT ScreenRect(HWND w)
{
    RECT r {};
    GetWindowRect(w, &r);
    return r;
}

// The probe's picture report: the view, then one line per object.
struct Shown {
    std::string className;
    double x = 0, y = 0, width = 0, depth = 0;
    int layer2 = 0, scanned = 0;
    std::string file;
    int outline = -1;  // a model's outline lines
};
struct Report {
    double scale = 0, zoom = 0, originX = 0, originY = 0;
    int dpi = 0;
    int objectCount = -1, camera = -1;  // the drawing's objects, an active camera
    std::vector<Shown> objects;
    std::vector<Shown> Of(const std::string& className) const
    {
        std::vector<Shown> found;
        for (const Shown& o : objects)
            if (o.className == className) found.push_back(o);
        return found;
    }
};

Report ReadReport(const std::string& path)
{
    Report r;
    std::istringstream in(harness::ReadTextFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "view") {
            fields >> r.scale >> r.dpi >> r.zoom >> r.originX >> r.originY;
            continue;
        }
        if (first == "outline") {
            if (!r.objects.empty()) fields >> r.objects.back().outline;
            continue;
        }
        if (first == "scene") {
            fields >> r.objectCount >> r.camera;
            continue;
        }
        Shown o;
        o.className = first;
        fields >> o.x >> o.y >> o.width >> o.depth >> o.layer2 >> o.scanned;
        std::getline(fields >> std::ws, o.file);
        r.objects.push_back(o);
    }
    return r;
}

// A Unix path of a file of this process's Wine (the other programs read it there).
std::string UnixPath(const std::string& windowsPath)
{
    typedef char*(CDECL * ToUnix)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    const fs::path absolute = fs::absolute(windowsPath);
    if (!toUnix) return absolute.string();
    char* unix = toUnix(absolute.wstring().c_str());
    std::string result = unix ? unix : "";
    if (unix) HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// A command of the Linux system run by its shell (Wine's start /unix); answers when the file
// the command writes last is there.
bool RunUnix(const std::string& command, const std::string& lastFile, DWORD timeoutMs = 60000)
{
    std::string line = "start.exe /wait /unix /bin/sh -c \"" + command + "\"";
    STARTUPINFOA si {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    WaitForSingleObject(pi.hProcess, timeoutMs);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return WaitUntil([&] { return fs::exists(lastFile); }, timeoutMs);
}

// The ~VL files of the program in the system's temporary folder.
std::set<std::string> TempFiles()
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ignored))
        if (e.path().filename().string().rfind("~VL", 0) == 0) names.insert(e.path().string());
    return names;
}

class PicturesRun : public ::testing::Test {
protected:
    PicturesRun() : sandbox_(PlannerPath()) { }
    void TearDown() override { harness::Kill(process_); }

    bool Start(std::vector<std::string> args)
    {
        if (!sandbox_.Ok()) return false;
        args.push_back("pictures");
        process_ = harness::Launch(sandbox_.Exe(), args);
        window_ = process_.handle ? harness::WaitForWindow(process_, "zr-window") : nullptr;
        if (!window_) return false;
        toolbox_ = planner::Toolbox(window_);
        drawing_ = planner::Drawing(window_);
        if (!toolbox_ || !drawing_) return false;
        area_ = ScreenRect(drawing_);
        area_.left = ScreenRect(toolbox_).right + 1;
        return WaitUntil([&] { return ReadReport(ReportPath()).zoom > 0; });
    }

    std::string ReportPath() const { return sandbox_.UserDataDir() + "\\pictures.txt"; }

    // The report once it passes the test (or as it is when the time is up).
    Report ReportWhen(const std::function<bool(const Report&)>& ok, DWORD timeoutMs = 30000)
    {
        Report r;
        WaitUntil([&] { return ok(r = ReadReport(ReportPath())); }, timeoutMs);
        return r;
    }

    // A model point on the screen, by the view of the report.
    POINT OnScreen(const Report& r, double x, double y) const
    {
        POINT p {LONG(std::lround((x - r.originX) * r.zoom)),
                 LONG(std::lround((y - r.originY) * r.zoom))};
        ClientToScreen(drawing_, &p);
        return p;
    }

    void Keep(HWND window, const std::string& name)
    {
        fs::create_directories(kArtifacts);
        harness::SaveShot(harness::CaptureWindow(window), (kArtifacts / (name + ".bmp")).string());
    }

    // The page's standard entries, in screen coordinates (the probe started with "entries").
    std::map<std::string, POINT> Entries()
    {
        return planner::ReadEntries(sandbox_.UserDataDir() + "\\entries.txt", toolbox_);
    }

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

    // A visible system dialog of the program (a file dialog, a notice) that passes the test.
    HWND WaitForSystemDialog(const std::function<bool(HWND)>& is, DWORD timeoutMs = 10000)
    {
        HWND found = nullptr;
        WaitUntil(
            [&] {
                for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w;
                     w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
                    DWORD owner = 0;
                    GetWindowThreadProcessId(w, &owner);
                    if (owner == process_.pid && IsWindowVisible(w) && is(w)) found = w;
                }
                return found != nullptr;
            },
            timeoutMs);
        return found;
    }

    // The button once it shows enabled, pressed with the mouse.
    void PressButton(HWND popup, const std::string& label)
    {
        HWND button = nullptr;
        WaitUntil([&] {
            button = harness::VisibleWithText(popup, "Button", label);
            return button && IsWindowEnabled(button);
        });
        ASSERT_NE(button, nullptr) << "no button " << label;
        ASSERT_TRUE(IsWindowEnabled(button)) << label << " is greyed";
        planner::ClickAt(planner::Centre(ScreenRect(button)));
        Sleep(300);
    }

    // An item of a one-row setting (equal cells) clicked.
    static void ClickSettingItem(HWND setting, int item, int items)
    {
        RECT r = ScreenRect(setting);
        const int cell = (r.right - r.left) / items;
        planner::ClickAt(POINT {r.left + cell * item + cell / 2, (r.top + r.bottom) / 2});
    }

    void DoubleClickAt(POINT p)
    {
        planner::PointTo(p.x, p.y);
        harness::MouseClickAt(p.x, p.y);
        harness::MouseClickAt(p.x, p.y);
        Sleep(300);
    }

    // The entry of the context menu at the point chosen with the keyboard.
    bool ChooseFromContextMenu(POINT p, const std::string& entry)
    {
        planner::ClickAt(p, true);
        if (!WaitForPopupMenu(process_.pid, 5000)) return false;
        if (!harness::HighlightMenuEntry(window_, entry)) return false;
        planner::Keys({VK_RETURN});
        return true;
    }

    harness::Sandbox sandbox_;
    harness::Process process_;
    HWND window_ = nullptr;
    HWND toolbox_ = nullptr;
    HWND drawing_ = nullptr;
    RECT area_ {};
};

constexpr double kTol = 2e-4;

// The report's only object of the class has the size, and is a scan or not.
std::function<bool(const Report&)> Sized(const char* className, double w, double d,
                                         int scanned = -1)
{
    return [=](const Report& r) {
        const std::vector<Shown> found = r.Of(className);
        return found.size() == 1 && std::fabs(found[0].width - w) < kTol &&
               std::fabs(found[0].depth - d) < kTol && (scanned < 0 || found[0].scanned == scanned);
    };
}

bool SamePath(const std::string& a, const fs::path& b)
{
    return _stricmp(fs::path(a).lexically_normal().make_preferred().string().c_str(),
                    fs::path(b).lexically_normal().make_preferred().string().c_str()) == 0;
}

// The bytes of the other file, written as a new save of it (a later time than before).
void Overwrite(const fs::path& target, const fs::path& from)
{
    std::ifstream in(from, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(target, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    fs::last_write_time(target, fs::file_time_type::clock::now() + std::chrono::seconds(5));
}

}  // namespace

class BackgroundsE2E : public PicturesRun { };

TEST_F(BackgroundsE2E, ADroppedPhotoBecomesAScanAndRefitsToItsNewFile)
{
    const fs::path photo = fs::path(sandbox_.Dir()) / "photo.jpg";
    fs::copy_file(fs::path(ZR_E2E_PICTURES) / "photo.jpg", photo);
    ASSERT_TRUE(Start({}));
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(drawing_, photo.string(), &why)) << why;
    HWND dialog = WaitForPopup("Picture");
    ASSERT_NE(dialog, nullptr) << "the dropped picture's dialog did not open";
    Keep(dialog, "dropped-dialog");
    // 1000 x 800 pixels at a zoom of 50: 1000 x 50 x 0.0254 / 720 m wide.
    Report r =
        ReportWhen(Sized("DrawingImage", 1000 * 50 * 0.0254 / 720, 800 * 50 * 0.0254 / 720, 0));
    ASSERT_EQ(r.Of("DrawingImage").size(), 1u) << harness::ReadTextFile(ReportPath());
    EXPECT_EQ(r.Of("DrawingImage")[0].layer2, 1);

    // A scan of a plan at 1:50 and 300 dpi.
    HWND scanned =
        harness::VisibleWithText(dialog, "Button", "Scanned drawing (scale and resolution)");
    ASSERT_NE(scanned, nullptr);
    planner::ClickAt(planner::Centre(ScreenRect(scanned)));
    std::vector<HWND> settings = harness::Descendants(dialog, "zr-setting");
    ASSERT_EQ(settings.size(), 3u);
    ClickSettingItem(settings[0], 2, 5);  // 20 25 [50] 100 ...
    ClickSettingItem(settings[1], 2, 6);  // 100 150 [300] 600 1200 ...
    Keep(dialog, "scanned-dialog");
    PressButton(dialog, "Apply");
    r = ReportWhen(Sized("DrawingImage", 1000 * 50 * 0.0254 / 300, 800 * 50 * 0.0254 / 300, 1));
    ASSERT_TRUE(Sized("DrawingImage", 4.233333, 3.386667, 1)(r))
        << harness::ReadTextFile(ReportPath());

    // ImageMagick resized the file: taken again, the picture refits to its new pixels.
    Overwrite(photo, fs::path(ZR_E2E_PICTURES) / "photo-resized.jpg");
    PressButton(dialog, "OK");
    r = ReportWhen(Sized("DrawingImage", 1200 * 50 * 0.0254 / 300, 960 * 50 * 0.0254 / 300, 1));
    EXPECT_TRUE(Sized("DrawingImage", 5.08, 4.064, 1)(r)) << harness::ReadTextFile(ReportPath());
    Keep(window_, "refitted");
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
}

TEST_F(BackgroundsE2E, ThreeBitmapsTakeThePlanAtOnceAndCtrlZTakesItBack)
{
    const fs::path plan = fs::path(sandbox_.Dir()) / "plan.bmp";
    fs::copy_file(fs::path(ZR_E2E_PICTURES) / "plan.bmp", plan);
    ASSERT_TRUE(Start({"entries"}));
    std::map<std::string, POINT> entries = Entries();
    ASSERT_TRUE(entries.count("Bitmap")) << "no entry of the background bitmap";
    HWND dialog = nullptr;
    for (int i = 0; i < 3; i++) {
        SetForegroundWindow(window_);
        planner::ClickAt(entries.at("Bitmap"));
        const POINT at {area_.left + 60 + 90 * i, area_.top + 60};
        planner::PointTo(at.x - 20, at.y - 20);
        planner::ClickAt(at);
        harness::PostKey(drawing_, VK_ESCAPE);
        Sleep(300);
        if (!dialog) dialog = WaitForPopup("Background bitmap");
        ASSERT_NE(dialog, nullptr) << "the new bitmap's dialog did not open";
    }
    Report r = ReportWhen([](const Report& rep) { return rep.Of("Bitmap").size() == 3; });
    ASSERT_EQ(r.Of("Bitmap").size(), 3u) << harness::ReadTextFile(ReportPath());
    for (const Shown& b : r.Of("Bitmap")) EXPECT_NEAR(b.width, 0.47, kTol);
    // The dialog follows the selection: one bitmap picked on its frame's top line.
    const Shown& first = r.Of("Bitmap")[0];
    SetForegroundWindow(window_);
    planner::ClickAt(OnScreen(r, first.x + first.width / 2, first.y));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(harness::FindChild(dialog, "Edit")); }))
        << "picking a bitmap did not wake its dialog";
    // The plan's file for every bitmap of the drawing, at the default scan settings 1:20, 100 dpi.
    HWND path = harness::FindChild(dialog, "Edit");
    ASSERT_NE(path, nullptr);
    SendMessageA(path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(plan.string().c_str()));
    std::vector<HWND> lists = harness::Descendants(dialog, "ComboBox");
    ASSERT_FALSE(lists.empty());
    const LRESULT all = SendMessageA(lists[0], CB_FINDSTRINGEXACT, WPARAM(-1),
                                     reinterpret_cast<LPARAM>("All in the drawing"));
    ASSERT_NE(all, CB_ERR);
    SendMessageA(lists[0], CB_SETCURSEL, WPARAM(all), 0);
    SendMessageA(GetParent(lists[0]), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lists[0]), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(lists[0]));
    Keep(dialog, "bitmap-dialog");
    PressButton(dialog, "OK");
    auto planSized = [](const Report& rep) {
        const std::vector<Shown> found = rep.Of("Bitmap");
        return found.size() == 3 && std::all_of(found.begin(), found.end(), [](const Shown& b) {
                   return std::fabs(b.width - 5.08) < kTol && std::fabs(b.depth - 2.54) < kTol;
               });
    };
    r = ReportWhen(planSized);
    EXPECT_TRUE(planSized(r)) << harness::ReadTextFile(ReportPath());
    Keep(window_, "bitmaps");
    // One undo step for the three.
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 20, area_.bottom - 20});
    planner::Keys({VK_CONTROL, 'Z'});
    auto classSized = [](const Report& rep) {
        const std::vector<Shown> found = rep.Of("Bitmap");
        return found.size() == 3 && std::all_of(found.begin(), found.end(), [](const Shown& b) {
                   return std::fabs(b.width - 0.47) < kTol && b.file == "-";
               });
    };
    r = ReportWhen(classSized);
    EXPECT_TRUE(classSized(r)) << harness::ReadTextFile(ReportPath());
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
}

class SnapshotE2E : public PicturesRun {
protected:
    // The save dialog of a double click on the frame's top line, the path typed and saved.
    void SaveAs(POINT onLine, const std::string& path)
    {
        DoubleClickAt(onLine);
        HWND dialog = WaitForSystemDialog(
            [](HWND w) { return harness::DescendantWithText(w, "Button", "&Save") != nullptr; });
        ASSERT_NE(dialog, nullptr) << "no save dialog for " << path;
        HWND edit = harness::FindChild(dialog, "Edit");
        ASSERT_NE(edit, nullptr);
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ASSERT_TRUE(harness::ClickButton(dialog, "&Save"));
        WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
    }
};

TEST_F(SnapshotE2E, TheAreaSavedInEveryKindAndCopiedShowsTheBoxAtItsPixels)
{
    ASSERT_TRUE(Start({"entries", "blackbox"}));
    Report r = ReportWhen([](const Report& rep) { return rep.Of("TestBlackBox").size() == 1; });
    ASSERT_EQ(r.Of("TestBlackBox").size(), 1u);
    const Shown box = r.Of("TestBlackBox")[0];
    std::map<std::string, POINT> entries = Entries();
    ASSERT_TRUE(entries.count("SnapShot")) << "no entry of the snapshot";
    // The frame drawn out from a corner above and left of the box to one below and right of it.
    const POINT from = OnScreen(r, box.x - 0.4, box.y - 0.3);
    const POINT to = OnScreen(r, box.x + 0.8 + 0.5, box.y + 0.5 + 0.4);
    SetForegroundWindow(window_);
    planner::ClickAt(entries.at("SnapShot"));
    planner::PointTo(from.x - 10, from.y - 10);
    planner::PointTo(from.x, from.y);
    planner::DragFromTo(from, to);
    harness::PostKey(drawing_, VK_ESCAPE);
    r = ReportWhen([](const Report& rep) { return rep.Of("SnapShot").size() == 1; });
    ASSERT_EQ(r.Of("SnapShot").size(), 1u) << harness::ReadTextFile(ReportPath());
    const Shown frame = r.Of("SnapShot")[0];
    EXPECT_GT(frame.width, 1.2);
    EXPECT_GT(frame.depth, 0.9);
    Keep(window_, "snapshot");

    // What the picture must be: the inner area at the view's scale and the device's resolution,
    // and the box at its place in it.
    const double ppm = r.dpi / 0.0254 / r.scale;
    const int w = int(float(frame.width - 0.1) * (r.dpi / 0.0254) / r.scale);
    const int h = int(float(frame.depth - 0.1) * (r.dpi / 0.0254) / r.scale);
    const double ax = frame.x + 0.05, ay = frame.y + 0.05;
    const int x0 = int((box.x - ax) * ppm), y0 = int((box.y - ay) * ppm);
    const int x1 = int((box.x + 0.8 - ax) * ppm), y1 = int((box.y + 0.5 - ay) * ppm);

    const fs::path folder = fs::absolute(kArtifacts / "snapshot");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::set<std::string> before = TempFiles();
    const POINT onLine = OnScreen(r, frame.x + frame.width / 2, frame.y);
    // The TIFF last: the saved picture that goes back in (a PDF cannot).
    const std::vector<std::string> kinds = {"snap.bmp",       "snap.pdf", "snap.jpg",
                                            "snap-upper.JPG", "snap.tga", "snap.tif"};
    for (const std::string& name : kinds) {
        ASSERT_NO_FATAL_FAILURE(SaveAs(onLine, (folder / name).string()));
        EXPECT_TRUE(WaitUntil([&] {
            return fs::exists(folder / name) && fs::file_size(folder / name) > 0;
        })) << name
            << " was not written";
        // The snapshot keeps the picture last saved.
        r = ReportWhen([&](const Report& rep) {
            return rep.Of("SnapShot").size() == 1 &&
                   SamePath(rep.Of("SnapShot")[0].file, folder / name);
        });
        EXPECT_TRUE(SamePath(r.Of("SnapShot")[0].file, folder / name))
            << (folder / name).string() << ": " << harness::ReadTextFile(ReportPath());
    }
    // Another kind: refused with a notice, nothing written, the record as it was.
    DoubleClickAt(onLine);
    HWND save = WaitForSystemDialog(
        [](HWND w) { return harness::DescendantWithText(w, "Button", "&Save") != nullptr; });
    ASSERT_NE(save, nullptr);
    SendMessageA(harness::FindChild(save, "Edit"), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>((folder / "snap.png").string().c_str()));
    ASSERT_TRUE(harness::ClickButton(save, "&Save"));
    HWND notice =
        WaitForSystemDialog([&](HWND w) { return w != save && harness::ButtonWithText(w, "OK"); });
    ASSERT_NE(notice, nullptr) << "no notice for a .png";
    Keep(notice, "png-refused");
    harness::ClickButton(notice, "OK");
    EXPECT_FALSE(fs::exists(folder / "snap.png"));
    EXPECT_EQ(TempFiles(), before) << "temporary files were left";
    EXPECT_EQ(ReadReport(ReportPath()).Of("SnapShot")[0].file, r.Of("SnapShot")[0].file);

    // Copied: the clipboard holds a BMP of it for X programs.
    ASSERT_TRUE(ChooseFromContextMenu(onLine, "&Copy picture"));
    Sleep(1000);
    const std::string clip = UnixPath((folder / "clip.bmp").string());
    ASSERT_TRUE(RunUnix("xclip -selection clipboard -t image/bmp -o > " + clip + ".part && mv " +
                            clip + ".part " + clip,
                        (folder / "clip.bmp").string()))
        << "xclip read nothing";

    // Read by the other programs.
    std::string names;
    for (const std::string& name : kinds) names += " " + name;
    const std::string result = (folder / "checked.txt").string();
    ASSERT_TRUE(RunUnix("python3 " + std::string(ZR_E2E_SOURCE) + "/check_snapshots.py " +
                            UnixPath(folder.string()) + " " + std::to_string(w) + " " +
                            std::to_string(h) + " " + std::to_string(x0) + " " +
                            std::to_string(y0) + " " + std::to_string(x1) + " " +
                            std::to_string(y1) + " " + UnixPath(result) + names + " clip.bmp",
                        result))
        << "the pictures were not checked";
    const std::string checked = harness::ReadTextFile(result);
    EXPECT_EQ(checked.find("bad"), std::string::npos) << checked;
    EXPECT_EQ(std::count(checked.begin(), checked.end(), '\n'), long(kinds.size() + 1)) << checked;

    // The last saved picture goes back in, beside the frame, at the area's size.
    ASSERT_TRUE(ChooseFromContextMenu(onLine, "&Insert saved picture"));
    r = ReportWhen([](const Report& rep) { return rep.Of("DrawingImage").size() == 1; });
    if (HWND n = WaitForSystemDialog([](HWND) { return true; }, 100))
        ADD_FAILURE() << "a notice instead of the picture: " << harness::DialogStaticText(n);
    ASSERT_EQ(r.Of("DrawingImage").size(), 1u) << harness::ReadTextFile(ReportPath());
    const Shown inserted = r.Of("DrawingImage")[0];
    EXPECT_NEAR(inserted.x, frame.x + frame.width + 0.16, kTol);
    EXPECT_NEAR(inserted.y, frame.y + frame.depth + 0.16, kTol);
    EXPECT_NEAR(inserted.width, frame.width - 0.1, kTol);
    EXPECT_NEAR(inserted.depth, frame.depth - 0.1, kTol);
    Keep(window_, "inserted");
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
}

// 3D models dropped on the drawing: a binary STL cube of 2 x 1.5 model units and a 3DS table of
// 1.2 x 0.8 take their sizes and open the import dialog, an ASCII STL is refused with a notice and
// places nothing; at 50 % in centimetres the table is 0.006 x 0.004 m after Apply. Saved and
// opened again once the cube's file is gone, the table keeps its size and the cube shows a cross
// at its own; the VRML export of File > Export writes the world through the automatic camera and
// leaves no camera in the drawing. In developer mode a Viz3I model's export opens the Viz3I
// settings on its parts, and a part switched off there is missing from the file it writes, as the
// independent Viz3I reader finds.
class Models3DE2E : public PicturesRun {
protected:
    // The import of the file (by name), or none.
    static const Shown* ModelOf(const Report& r, const std::string& file)
    {
        for (const Shown& s : r.objects)
            if (s.className == "3DImport" && fs::path(s.file).filename() == file) return &s;
        return nullptr;
    }
    // The program's popup that holds a button of the label (for popups without a title).
    HWND WaitForPopupWithButton(const std::string& label, DWORD timeoutMs = 10000)
    {
        HWND popup = nullptr;
        WaitUntil(
            [&] {
                for (HWND w = FindWindowExA(nullptr, nullptr, "zr-popup", nullptr); w;
                     w = FindWindowExA(nullptr, w, "zr-popup", nullptr)) {
                    DWORD owner = 0;
                    GetWindowThreadProcessId(w, &owner);
                    if (owner == process_.pid && IsWindowVisible(w) &&
                        harness::VisibleWithText(w, "Button", label))
                        popup = w;
                }
                return popup != nullptr;
            },
            timeoutMs);
        return popup;
    }
    // The file dialog's Save with the path typed; answers when the file is there.
    bool SaveInFileDialog(const fs::path& path)
    {
        HWND dialog = WaitForSystemDialog(
            [](HWND w) { return harness::DescendantWithText(w, "Button", "&Save") != nullptr; });
        if (!dialog) return false;
        HWND edit = harness::FindChild(dialog, "Edit");
        if (!edit) return false;
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.string().c_str()));
        if (!harness::ClickButton(dialog, "&Save")) return false;
        return WaitUntil([&] { return fs::exists(path); }, 30000);
    }
};

TEST_F(Models3DE2E, DroppedModelsTakeTheirSizesAndTheDialogRescalesThem)
{
    const fs::path folder = sandbox_.Dir();
    for (const char* name : {"cube.stl", "table.3ds", "ascii.stl"})
        fs::copy_file(fs::path(ZR_IMPORT3D_FIXTURES) / name, folder / name);
    ASSERT_TRUE(Start({}));
    auto imports = [](size_t n) {
        return [n](const Report& rep) { return rep.Of("3DImport").size() == n; };
    };
    auto sized = [](const std::string& file, double w, double d) {
        return [=](const Report& rep) {
            for (const Shown& s : rep.Of("3DImport"))
                if (fs::path(s.file).filename() == file && std::fabs(s.width - w) < kTol &&
                    std::fabs(s.depth - d) < kTol)
                    return true;
            return false;
        };
    };
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(drawing_, (folder / "cube.stl").string(), &why)) << why;
    HWND dialog = WaitForPopup("3D model import");
    ASSERT_NE(dialog, nullptr) << "the dropped model's dialog did not open";
    Report r = ReportWhen(sized("cube.stl", 2, 1.5));
    ASSERT_TRUE(sized("cube.stl", 2, 1.5)(r)) << harness::ReadTextFile(ReportPath());

    ASSERT_TRUE(harness::DragFileOnto(drawing_, (folder / "table.3ds").string(), &why)) << why;
    r = ReportWhen(sized("table.3ds", 1.2, 0.8));
    ASSERT_TRUE(sized("table.3ds", 1.2, 0.8)(r)) << harness::ReadTextFile(ReportPath());
    Keep(window_, "models-dropped");

    ASSERT_TRUE(harness::DragFileOnto(drawing_, (folder / "ascii.stl").string(), &why)) << why;
    HWND notice =
        WaitForSystemDialog([](HWND w) { return harness::WindowText(w) == "3D model import"; });
    ASSERT_NE(notice, nullptr) << "no notice for the ASCII STL file";
    EXPECT_NE(harness::DialogStaticText(notice).find("binary STL"), std::string::npos)
        << harness::DialogStaticText(notice);
    Keep(notice, "ascii-refused");
    PostMessageA(notice, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(notice) || !IsWindowVisible(notice); }));
    EXPECT_EQ(ReadReport(ReportPath()).Of("3DImport").size(), 2u);

    // The table, dropped last, is the one the dialog shows: 50 % of centimetres.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(harness::FindChild(dialog, "Edit")); }));
    std::vector<HWND> settings = harness::Descendants(dialog, "zr-setting");
    ASSERT_EQ(settings.size(), 3u);
    ClickSettingItem(settings[0], 3, 6);  // 1 10 25 [50] 100 ...
    ClickSettingItem(settings[1], 1, 6);  // MM [CM] DM METER FOOT INCHES
    Keep(dialog, "models-dialog");
    PressButton(dialog, "Apply");
    r = ReportWhen(sized("table.3ds", 0.006, 0.004));
    EXPECT_TRUE(sized("table.3ds", 0.006, 0.004)(r)) << harness::ReadTextFile(ReportPath());
    EXPECT_TRUE(sized("cube.stl", 2, 1.5)(r));
    EXPECT_TRUE(imports(2)(r));
    Keep(window_, "models-applied");
    // The developer's rows are not the user's.
    EXPECT_EQ(harness::VisibleWithText(dialog, "Button", "Export Viz3I..."), nullptr);

    // Saved, the program ended, the cube's file deleted, the drawing opened again.
    const fs::path drawing = folder / "models.zr";
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 20, area_.bottom - 20});
    ASSERT_TRUE(mainwin::SaveDrawingAs(process_, drawing.string()));
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
    harness::Kill(process_);
    fs::remove(folder / "cube.stl");
    std::error_code ignored;
    fs::remove(ReportPath(), ignored);
    // The menus with the VRML export: a user level that renders.
    ASSERT_TRUE(Start({"level20", drawing.string()}));
    auto reopened = [](const Report& rep) {
        const Shown* table = ModelOf(rep, "table.3ds");
        const Shown* cube = ModelOf(rep, "cube.stl");
        return rep.Of("3DImport").size() == 2 && table && cube &&
               std::fabs(table->width - 0.006) < kTol && std::fabs(table->depth - 0.004) < kTol &&
               table->outline > 2 && std::fabs(cube->width - 2) < kTol &&
               std::fabs(cube->depth - 1.5) < kTol && cube->outline == 2;
    };
    r = ReportWhen(reopened);
    EXPECT_TRUE(reopened(r)) << harness::ReadTextFile(ReportPath());
    Keep(window_, "models-reopened-cross");

    // File > Export > VRML: the world written without a camera in the drawing, and none left.
    ASSERT_EQ(r.camera, 0) << "the drawing has a camera already";
    const int objects = r.objectCount;
    SetForegroundWindow(window_);
    planner::ClickAt(POINT {area_.right - 20, area_.bottom - 20});
    ASSERT_TRUE(mainwin::ChooseMenuEntry(process_, window_, "&File", "&Export"));
    ASSERT_TRUE(WaitForPopupMenu(process_.pid, 3000));
    ASSERT_TRUE(harness::HighlightMenuEntry(window_, "&VRML..."));
    planner::Keys({VK_RETURN});
    HWND vrml = WaitForPopup("VRML export");
    ASSERT_NE(vrml, nullptr) << "the VRML export did not open";
    const fs::path world = folder / "models.wrl";
    HWND path = harness::FindChild(vrml, "Edit");
    ASSERT_NE(path, nullptr);
    SendMessageA(path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(world.string().c_str()));
    Keep(vrml, "models-vrml-dialog");
    PressButton(vrml, "Export");
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(vrml); }, 60000))
        << "the export did not end";
    ASSERT_TRUE(fs::exists(world));
    EXPECT_FALSE(fs::exists(world.string() + ".part"));
    const std::string text = harness::ReadTextFile(world.string());
    auto count = [&](const std::string& word) {
        size_t n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            n++;
        return n;
    };
    EXPECT_EQ(text.rfind("#VRML V2.0 utf8", 0), 0u);
    // The automatic camera's viewpoint, its sun and two spotlights; the table's three meshes.
    EXPECT_EQ(count("Viewpoint"), 1u);
    EXPECT_EQ(count("DirectionalLight"), 1u);
    EXPECT_EQ(count("SpotLight"), 2u);
    EXPECT_GE(count("IndexedFaceSet"), 3u);
    r = ReportWhen(
        [&](const Report& rep) { return rep.objectCount == objects && rep.camera == 0; });
    EXPECT_EQ(r.objectCount, objects) << "the export left objects behind";
    EXPECT_EQ(r.camera, 0) << "the automatic camera stayed";
    fs::create_directories(kArtifacts);
    fs::copy_file(world, kArtifacts / "models.wrl", fs::copy_options::overwrite_existing);
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
}

TEST_F(Models3DE2E, ADevelopersViz3IExportLeavesOutThePartSwitchedOff)
{
    const fs::path folder = sandbox_.Dir();
    fs::copy_file(fs::path(ZR_E2E_SOURCE) / ".." / ".." / "home" / "std" / "res" / "common" /
                      "t3d" / "stool.3d",
                  folder / "stool.3d");
    ASSERT_TRUE(Start({"dev"}));
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(drawing_, (folder / "stool.3d").string(), &why)) << why;
    HWND dialog = WaitForPopup("3D model import");
    ASSERT_NE(dialog, nullptr) << "the dropped model's dialog did not open";
    Report r = ReportWhen([](const Report& rep) {
        const Shown* stool = ModelOf(rep, "stool.3d");
        return stool && stool->outline > 2;
    });
    ASSERT_NE(ModelOf(r, "stool.3d"), nullptr) << harness::ReadTextFile(ReportPath());
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(harness::FindChild(dialog, "Edit")); }));
    Keep(dialog, "viz3i-import-dialog");
    PressButton(dialog, "Export Viz3I...");
    HWND settings = WaitForPopupWithButton("DeleteNormals");
    ASSERT_NE(settings, nullptr) << "the Viz3I settings did not open";
    std::vector<HWND> sheets = harness::Descendants(settings, "zr-sheet");
    ASSERT_EQ(sheets.size(), 1u);
    // The parts seat, legs, rails, footrest under the header; the legs' Active cell (rows and
    // cells of 20 pixels, the columns 120 and 50 wide).
    POINT legs {120 + 25, 2 * 20 + 10};
    ClientToScreen(sheets[0], &legs);
    planner::ClickAt(legs);
    Sleep(500);
    Keep(settings, "viz3i-settings-legs-off");
    PressButton(settings, "Export");
    const fs::path out = folder / "stool-nolegs.3d";
    ASSERT_TRUE(SaveInFileDialog(out)) << "no file written";
    const std::string result = (folder / "stool-parts.txt").string();
    ASSERT_TRUE(RunUnix("python3 " + std::string(ZR_E2E_SOURCE) + "/check_viz3i_parts.py " +
                            UnixPath(out.string()) + " " + UnixPath(result) +
                            " seat rails footrest",
                        result))
        << "the export was not read";
    const std::string found = harness::ReadTextFile(result);
    EXPECT_EQ(found.rfind("ok ", 0), 0u) << found;
    fs::create_directories(kArtifacts);
    fs::copy_file(out, kArtifacts / "stool-nolegs.3d", fs::copy_options::overwrite_existing);
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
}

// The Viz3I settings' live view of a wall 6 m wide (wider than the view), its face square to the
// view (which looks from azimuth 44): the preview's eye light meets the face's middle head-on and
// its sides aslant, so the face shows brighter in its middle than at the view's sides. Lit at its
// corners only, the wall would show one flat colour across.
TEST_F(Models3DE2E, TheViz3ILiveViewLightsAWallsMiddle)
{
    const fs::path folder = sandbox_.Dir();
    {
        // Units of 10 micrometres, z down: x along the width (turned by 44 - 90 degrees), y
        // through the wall, from the floor 2.5 m up; faces wound as the stool's.
        const double a = 44 * 3.141592653589793 / 180;
        const double wx = std::sin(a), wy = -std::cos(a), nx = std::cos(a), ny = std::sin(a);
        std::ofstream wall(folder / "wall.3d");
        wall << "(Block \"wall\" (0 0 0)\n  (Mesh \"panel\" 6 8\n    (4 4 4 4 4 4)\n"
                "    (0 3 2 1 4 5 6 7 0 1 5 4 1 2 6 5 2 3 7 6 3 0 4 7)\n    (";
        for (int z : {0, -250000})
            for (int c = 0; c < 4; c++) {
                const double s = (c == 1 || c == 2) ? 300000 : -300000, t = c >= 2 ? 5000 : -5000;
                wall << "(" << std::lround(s * wx + t * nx) << " " << std::lround(s * wy + t * ny)
                     << " " << z << ")\n     ";
            }
        wall << ")\n  )\n)\n";
    }
    ASSERT_TRUE(Start({"dev"}));
    std::string why;
    ASSERT_TRUE(harness::DragFileOnto(drawing_, (folder / "wall.3d").string(), &why)) << why;
    HWND dialog = WaitForPopup("3D model import");
    ASSERT_NE(dialog, nullptr) << "the dropped model's dialog did not open";
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(harness::FindChild(dialog, "Edit")); }));
    PressButton(dialog, "Export Viz3I...");
    HWND settings = WaitForPopupWithButton("DeleteNormals");
    ASSERT_NE(settings, nullptr) << "the Viz3I settings did not open";
    HWND view = harness::WaitForChild(settings, "zr-render");
    ASSERT_NE(view, nullptr);
    RECT client {};
    GetClientRect(view, &client);
    POINT origin {0, 0};
    ClientToScreen(view, &origin);
    RECT outer {};
    GetWindowRect(settings, &outer);
    const int x0 = origin.x - outer.left + 2, x1 = x0 + client.right - 4;
    const int mid = origin.y - outer.top + client.bottom / 2;
    // The mean brightness of each column of a band through the view's middle; the wall: the
    // columns brighter than the black background, over half the view.
    lightprofile::Run wall;
    auto wallSeen = [&](const harness::Capture& c) {
        const std::vector<double> column = lightprofile::Columns(c, x0, x1, mid);
        wall = lightprofile::BrightRun(column);
        return wall.Found() && wall.last - wall.first > int(column.size()) / 2;
    };
    harness::Capture shot = harness::CaptureWhen(settings, wallSeen, 15000);
    // A loaded machine may show the view between its first drawing and its lit one: the
    // picture once it holds still.
    for (int i = 0; i < 30; i++) {
        Sleep(500);
        harness::Capture now = harness::CaptureWindow(settings);
        if (now.pixels == shot.pixels) break;
        shot = std::move(now);
    }
    Keep(settings, "viz3i-wall-lit");
    ASSERT_TRUE(wallSeen(shot)) << "no wall across the live view";
    const std::vector<double> column = lightprofile::Columns(shot, x0, x1, mid);
    auto mean = [&](double from, double to) { return lightprofile::Mean(column, wall, from, to); };
    const double left = mean(0.05, 0.15), middle = mean(0.45, 0.55), right = mean(0.85, 0.95);
    EXPECT_NEAR(left, right, 4);
    EXPECT_GT(middle, std::max(left, right) + 3)
        << "the wall shows flat: " << left << " " << middle << " " << right;
    EXPECT_EQ(planner::CloseWithoutSaving(process_, window_), 0u);
}
