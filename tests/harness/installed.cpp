/*
 * Finds an installed edition through its App Paths entry, gives a test a fresh user for the
 * lifetime of one object, and locates drawn text in screen captures. The Installed constructor
 * checks the installation first and only then moves the user's folder and registry key aside and
 * records the shared files. A failure is written to why_, and the destructor reads it together
 * with the aside names to decide what to put back. FindText is independent of this: it draws the
 * text with GDI, cuts out its ink and searches the capture for the same pattern.
 */
#include "tests/harness/installed.h"

#include "tests/support/file_tree.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace harness {

namespace {

namespace fs = std::filesystem;

const char kAppPaths[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const char kOwnKey[] = "Software\\Ostravend\\";

// A missing key, a missing value and a text too long for the buffer all give an empty string. A
// null name reads the key's default value, which under App Paths is the program's path.
std::string RegText(HKEY root, const std::string& key, const char* name)
{
    char value[1024] = "";
    DWORD size = sizeof value;
    if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return "";
    return value;
}

bool KeyExists(HKEY root, const std::string& key)
{
    HKEY k = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

// A key and everything under it copied to another name of the same root.
bool CopyKey(HKEY root, const std::string& from, const std::string& to)
{
    HKEY source = nullptr, target = nullptr;
    if (RegOpenKeyExA(root, from.c_str(), 0, KEY_READ, &source) != ERROR_SUCCESS) return false;
    // RegCreateKeyExA opens a key that already exists, so the copy would merge with what is there.
    // The destructor deletes the program's key before it copies the saved one back for that
    // reason.
    bool ok = RegCreateKeyExA(root, to.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &target,
                              nullptr) == ERROR_SUCCESS &&
              RegCopyTreeA(source, nullptr, target) == ERROR_SUCCESS;
    RegCloseKey(source);
    if (target) RegCloseKey(target);
    return ok;
}

std::string Full(const std::string& path)
{
    const std::string win = ToWinPath(path);
    char buffer[MAX_PATH] = "";
    // When the buffer is too small the call returns the size it needs, so a result of MAX_PATH or
    // more means failure, as 0 does, and the converted path is used unresolved.
    const DWORD n = GetFullPathNameA(win.c_str(), sizeof buffer, buffer, nullptr);
    return n > 0 && n < sizeof buffer ? std::string(buffer) : win;
}

std::string Folder(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Removed whole; the program may still hold its files for a moment after it ended.
void RemoveTree(const std::string& path)
{
    for (int tries = 0; tries < 20 && !filetree::Remove(filetree::Wide(path)); ++tries) Sleep(100);
}

// Sorted because the destructor looks names up by binary search. A folder that cannot be opened
// gives an empty list.
std::vector<std::string> TopFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Equal spelling, case aside, is enough, even for a file that does not exist; the constructor
// therefore checks separately that the program is there. Otherwise the volume serial number and
// file index decide, which are the same whichever link opened the file.
bool SameFile(const std::string& a, const std::string& b)
{
    if (lstrcmpiA(Full(a).c_str(), Full(b).c_str()) == 0) return true;
    BY_HANDLE_FILE_INFORMATION info[2] {};
    const std::string* names[2] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        HANDLE file = CreateFileA(ToWinPath(*names[i]).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        const bool ok = GetFileInformationByHandle(file, &info[i]);
        CloseHandle(file);
        if (!ok) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

Installed::Installed(Edition edition, const std::string& builtProgram) : edition_(edition)
{
    const std::string key = kAppPaths + ExeName();
    exe_ = RegText(HKEY_LOCAL_MACHINE, key, nullptr);
    home_ = RegText(HKEY_LOCAL_MACHINE, key, "ZR_HOME");
    base_ = RegText(HKEY_LOCAL_MACHINE, key, "ZR_BASE");
    dataHome_ = RegText(HKEY_LOCAL_MACHINE, key, "ZR_DATHOME");
    std::error_code ec;
    const std::string built = Folder(Full(builtProgram)) + "\\" + ExeName();
    if (exe_.empty() || home_.empty() || base_.empty() || dataHome_.empty()) {
        why_ = "no App Paths entry for " + ExeName() +
               " with its folders: the installation (tools/install.sh, run by ./run and "
               "./test) is missing";
        return;
    }
    if (!SameFile(exe_, built) || !fs::exists(exe_, ec)) {
        why_ = "the installed " + ExeName() + " is " + exe_ + ", not the built " + built +
               ": install it with tools/install.sh";
        return;
    }
    // The shared data the program reads from the base folder, installed there from the
    // program folder's zrdat.
    for (const std::string& name : TopFiles(home_ + "\\zrdat"))
        if (!fs::exists(dataHome_ + "\\" + name, ec))
            why_ += "the installation's data folder " + dataHome_ + " lacks " + name + "; ";
    // Up to here the user's data is only read. A return by this point leaves both aside names
    // empty and why_ set, which makes the destructor leave the user's folder and key alone.
    if (!why_.empty()) return;

    const std::string user = UserDataDir();
    if (fs::exists(user, ec)) {
        asideDir_ = user + ".aside-" + std::to_string(GetCurrentProcessId());
        if (!MoveFileExA(user.c_str(), asideDir_.c_str(), 0)) {
            why_ = "cannot put the user's data folder " + user + " aside";
            // A non-empty asideDir_ tells the destructor to delete the user's folder and move the
            // saved one back. Nothing was moved here, so the name must go or the user's own data
            // would be deleted.
            asideDir_.clear();
            return;
        }
    }
    // The key is named after the program without its last four characters: zrsys.exe gives zrsys.
    const std::string own = kOwnKey + ExeName().substr(0, ExeName().size() - 4);
    if (KeyExists(HKEY_CURRENT_USER, own)) {
        asideKey_ = own + ".aside-" + std::to_string(GetCurrentProcessId());
        if (!CopyKey(HKEY_CURRENT_USER, own, asideKey_) ||
            RegDeleteTreeA(HKEY_CURRENT_USER, own.c_str()) != ERROR_SUCCESS) {
            why_ = "cannot put the registry key HKCU\\" + own + " aside";
            return;
        }
    }
    dataFiles_ = TopFiles(dataHome_);
    for (const std::string& name : dataFiles_) Keep(dataHome_ + "\\" + name);
    // A price list applied rewrites the catalogue's prices and their compiled copy.
    Keep(home_ + "\\dravik\\res\\main\\price.db");
    Keep(home_ + "\\dravik\\res\\main\\price.dbo");
}

Installed::~Installed()
{
    for (const KeptFolder& f : keptFolders_) {
        std::error_code ec;
        if (!f.existed) {
            RemoveTree(f.path);
            continue;
        }
        // Collected first and removed afterwards, so that the folder does not change under the
        // iterator.
        std::vector<std::string> added;
        for (const auto& entry : fs::recursive_directory_iterator(f.path, ec))
            if (!std::binary_search(f.files.begin(), f.files.end(), entry.path().string()))
                added.push_back(entry.path().string());
        // Deepest first: a folder after what it holds.
        std::sort(added.rbegin(), added.rend());
        for (const std::string& path : added) fs::remove_all(path, ec);
    }
    for (const Kept& k : kept_) {
        std::error_code ec;
        if (!k.existed) {
            fs::remove(k.path, ec);
        } else if (Bytes(k.path) != k.bytes) {
            // Written only when the bytes differ, so an untouched file keeps its time stamp. A
            // deleted file reads as empty and is created again if it had contents.
            std::ofstream(k.path, std::ios::binary | std::ios::trunc) << k.bytes;
        }
    }
    // Ok is needed because dataFiles_ is filled only at the constructor's end. After a failure it
    // is empty, and every shared file would look new and be deleted.
    if (!dataHome_.empty() && Ok())
        for (const std::string& name : TopFiles(dataHome_))
            if (!std::binary_search(dataFiles_.begin(), dataFiles_.end(), name)) {
                std::error_code ec;
                fs::remove(dataHome_ + "\\" + name, ec);
            }
    // A set asideDir_ covers a constructor that failed after moving the folder. The run's folder
    // goes first, since the move does not replace an existing one. With no folder saved, the user
    // had none, and nothing comes back.
    if (Ok() || !asideDir_.empty()) {
        RemoveTree(UserDataDir());
        if (!asideDir_.empty()) MoveFileExA(asideDir_.c_str(), UserDataDir().c_str(), 0);
    }
    const std::string own = kOwnKey + ExeName().substr(0, ExeName().size() - 4);
    if (Ok() || !asideKey_.empty()) RegDeleteTreeA(HKEY_CURRENT_USER, own.c_str());
    // The saved key is deleted only once it is copied back; if the copy fails, it stays under its
    // aside name.
    if (!asideKey_.empty() && CopyKey(HKEY_CURRENT_USER, asideKey_, own))
        RegDeleteTreeA(HKEY_CURRENT_USER, asideKey_.c_str());
}

// Takes the state at the moment of the call, so it must come before the run touches the file. A
// missing file is recorded too, and removed at the end if the run made one. For a path kept twice
// the later record wins, as the destructor goes through them in order.
void Installed::Keep(const std::string& path)
{
    std::error_code ec;
    Kept k;
    k.path = path;
    k.existed = fs::exists(path, ec);
    if (k.existed) k.bytes = Bytes(path);
    kept_.push_back(std::move(k));
}

void Installed::KeepFolder(const std::string& path, bool bytes)
{
    std::error_code ec;
    KeptFolder f;
    f.path = path;
    f.existed = fs::is_directory(path, ec);
    if (f.existed)
        for (const auto& entry : fs::recursive_directory_iterator(path, ec)) {
            // The destructor walks the folder from the same path string, so its entries are
            // spelled as they are here and compare equal.
            f.files.push_back(entry.path().string());
            if (bytes && entry.is_regular_file(ec)) Keep(entry.path().string());
        }
    std::sort(f.files.begin(), f.files.end());
    keptFolders_.push_back(std::move(f));
}

std::string Installed::ExeName() const
{
    return edition_ == Edition::Design ? "zr.exe" : "zrsys.exe";
}

std::string Installed::ProductName() const
{
    return edition_ == Edition::Design ? "Dravik Design" : "Dravik System";
}

std::string Installed::UserDataDir() const
{
    char user[256] = "";
    DWORD size = sizeof user;
    GetUserNameA(user, &size);
    return base_ + "\\zrdat\\" + user;
}

Process Installed::Launch(const std::vector<std::string>& args) const
{
    // The qualifier is needed: a plain Launch would find this member and not the free function.
    return harness::Launch(exe_, args, home_);
}

namespace {

// Ink means a channel average below 96: 0x404040 sums to 192, under 288, and counts, while
// 0x808080 sums to 384 and does not. The top byte is ignored.
bool IsInk(unsigned pixel)
{
    const int sum = int(pixel >> 16 & 0xFF) + int(pixel >> 8 & 0xFF) + int(pixel & 0xFF);
    return sum < 3 * 96;
}

// The text's ink drawn by the system in the face: a mask of its box, empty when the face at
// that height draws nothing.
struct Glyphs {
    int width = 0, height = 0;
    std::vector<bool> ink;
};

Glyphs InkOf(const std::string& text, int height, bool bold, const char* face)
{
    constexpr int kW = 1200, kH = 80, kAt = 8;
    Glyphs g;
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO bi {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kW;
    // A negative height makes the bitmap top-down, so that row y starts at px + y * kW.
    bi.bmiHeader.biHeight = -kH;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HFONT font = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                             0, 0, NONANTIALIASED_QUALITY, 0, face);
    if (!dc || !bitmap || !font) {
        if (font) DeleteObject(font);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        return g;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    auto* px = static_cast<unsigned*>(bits);
    std::fill(px, px + kW * kH, 0xFFFFFFu);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    TextOutA(dc, kAt, kAt, text.c_str(), int(text.size()));
    // GDI may batch its drawing; without the flush the pixels read below could lack the text.
    GdiFlush();
    // The box starts inside out, so the first ink pixel sets all four sides. If x1 is still -1
    // after the scan, nothing was drawn and the mask stays empty.
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (IsInk(px[y * kW + x])) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        g.width = x1 - x0 + 1;
        g.height = y1 - y0 + 1;
        g.ink.resize(size_t(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                g.ink[size_t(y) * g.width + x] = IsInk(px[(y0 + y) * kW + x0 + x]);
    }
    // The old objects go back first, because a bitmap or font should not be deleted while selected
    // into a device context.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return g;
}

// The mask must not be empty, as that would match at each position; FindText filters such masks
// out. Ink and blank must both agree, so a solid dark area is no match for a text.
std::vector<RECT> Places(const Capture& shot, const Glyphs& g)
{
    // Wider than the space between two words: a match inside a longer label is no match.
    constexpr int kBeside = 5;
    std::vector<RECT> found;
    std::vector<bool> ink(shot.pixels.size());
    for (size_t i = 0; i < ink.size(); ++i) ink[i] = IsInk(shot.pixels[i]);
    auto at = [&](int x, int y) { return ink[size_t(y) * shot.width + x]; };
    for (int y = 0; y + g.height <= shot.height; ++y)
        for (int x = 0; x + g.width <= shot.width; ++x) {
            bool same = true;
            for (int dy = 0; dy < g.height && same; ++dy)
                for (int dx = 0; dx < g.width; ++dx)
                    if (at(x + dx, y + dy) != g.ink[size_t(dy) * g.width + dx]) {
                        same = false;
                        break;
                    }
            // A box at x = 10 that is 30 wide has columns 5 to 9 and 40 to 44 checked. Columns
            // outside the picture count as blank.
            for (int dy = 0; dy < g.height && same; ++dy)
                for (int d = 1; d <= kBeside; ++d) {
                    if ((x - d >= 0 && at(x - d, y + dy)) ||
                        (x + g.width - 1 + d < shot.width && at(x + g.width - 1 + d, y + dy))) {
                        same = false;
                        break;
                    }
                }
            // Right and bottom are the last ink column and row themselves, so the width is right -
            // left + 1.
            if (same) found.push_back(RECT {x, y, x + g.width - 1, y + g.height - 1});
        }
    return found;
}

}  // namespace

std::vector<RECT> FindText(const Capture& shot, const std::string& text, bool bold,
                           const char* face)
{
    if (text.empty() || shot.width <= 0) return {};
    // The search stops at the first height with a match, so the places returned are all of one
    // size.
    for (int height : {-12, -11, -13, -14, -10, -15, -16}) {
        // For a text of four characters the ink must be at least 8 wide and 5 high; this also
        // keeps empty masks away from Places.
        const Glyphs g = InkOf(text, height, bold, face);
        // A face that drew only a dot or two is not the text.
        if (g.width < 2 * int(text.size()) || g.height < 5) continue;
        std::vector<RECT> found = Places(shot, g);
        if (!found.empty()) return found;
    }
    return {};
}

}  // namespace harness
