// Dropped files: the kind by extension after lowering, each kind to its registered route, a
// drawing opened only when its header says so, anything else told to the user, nothing while
// input is blocked.
#include <gtest/gtest.h>

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/basic/notice.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/io.h"
#include "tests/ui/main/main_fixture.h"

namespace {

// Drives HandleDroppedFile and ClassifyDroppedFile with the real effects swapped for recorders.
// Routes, the open command, notices and file messages append one line each to this shared log, so
// a test reads from it both which path a drop took and that nothing else happened. DropTest
// installs the open, notice and message recorders and empties the log; the tests add the routes
// they need with PutDropRoute, and MainTest frees them afterwards. The log sits at namespace scope
// because the recording lambdas capture nothing.
std::vector<std::string> gLog;

int32_t Route(const char* tag, const char* path)
{
    gLog.push_back(std::string(tag) + " " + path);
    return 0;
}

std::string Lowered(std::string s)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class DropTest : public MainTest {
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        gLog.clear();
        // Taken before the copy is altered, so that TearDown can put back the whole set, not just
        // the replaced resource entry.
        saved_ = GetNoticeFunctions();
        NoticeFunctions n = saved_;
        n.resource = [](const char* package, const char* key, int32_t, int32_t, const char* b1,
                        const char*, const char*) {
            gLog.push_back(std::string("notice ") + package + " " + key);
            return b1;
        };
        SetNoticeFunctions(n);
        SetOpenDrawingFileCommand([](const char* path) { return Route("open", path); });
        // The refusal is the open command's own message about a file that is no drawing.
        SetFileMessageSink([](const char* key, const char*, int32_t) {
            gLog.push_back(std::string("file message ") + key);
        });
    }
    void TearDown() override
    {
        SetNoticeFunctions(saved_);
        SetOpenDrawingFileCommand(nullptr);
        SetFileMessageSink(nullptr);
        // BlockedInputRefusesTheDrop leaves input blocked; without this the block could outlast
        // its test.
        ResetInputBlock();
        MainTest::TearDown();
    }
    NoticeFunctions saved_ {};
};

TEST_F(DropTest, KindsByExtension)
{
    // The edge cases fix the rules: just the last extension counts ("a.jpg.txt" is other), a bare
    // ".jpg" has none, and capitals don't match, since lowering is left to HandleDroppedFile. A
    // drawing is kDropOther too, as its header decides, not its name.
    struct Case {
        const char* path;
        DropKind kind;
    } cases[] = {
        {"plan.zr", kDropOther}, {"photo.jpeg", kDropPicture}, {"a.jpg", kDropPicture},
        {"a.tif", kDropPicture}, {"a.tiff", kDropPicture},     {"a.lwi", kDropPicture},
        {"m.3ds", kDropModel3D}, {"m.3d", kDropModel3D},       {"m.stl", kDropModel3D},
        {"p.dwg", kDropAcad},    {"p.dxf", kDropAcad},         {"s.lnk", kDropLink},
        {".jpg", kDropOther},    {"a.JPG", kDropOther},        {"a.jpg.txt", kDropOther},
        {"", kDropOther},        {nullptr, kDropOther},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDroppedFile(c.path), c.kind) << (c.path ? c.path : "null");
}

TEST_F(DropTest, EachKindGoesItsWay)
{
    PutDropRoute(kDropPicture, [](const char* p, PointValue) { return Route("picture", p); });
    PutDropRoute(kDropModel3D, [](const char* p, PointValue) { return Route("model", p); });
    PutDropRoute(kDropAcad, [](const char* p, PointValue) { return Route("acad", p); });

    // A drawing's header: version words above 222 carry the two magic words.
    const std::string drawing = (dir() / "Plan.ZR").string();
    {
        int32_t words[7] = {300, 0, 0, 0, 0, kPlainMagic1, kPlainMagic2};
        std::ofstream out(drawing, std::ios::binary);
        // Writes each word high byte first, whatever the machine's own order: 300 is 0x12C and
        // goes out as 00 00 01 2C. Seven words give 28 bytes, with the magic words at offsets 20
        // and 24. The enclosing block closes the stream, so the file is complete before it is
        // dropped.
        for (int32_t w : words)
            for (int shift = 24; shift >= 0; shift -= 8) out.put(static_cast<char>(w >> shift));
    }
    const std::string text = (dir() / "Notes.TXT").string();
    std::ofstream(text) << "not a drawing, long enough to fill a header of 28 bytes";

    struct Case {
        std::string path;
        std::string logged;
    } cases[] = {
        {(dir() / "Photo.JPEG").string(), "picture " + Lowered((dir() / "Photo.JPEG").string())},
        {(dir() / "Chair.3DS").string(), "model " + Lowered((dir() / "Chair.3DS").string())},
        {(dir() / "Floor.DXF").string(), "acad " + Lowered((dir() / "Floor.DXF").string())},
        {drawing, "open " + Lowered(drawing)},
        {text, "file message NotZrFile"},
    };
    // Developer mode (the fixture's) and user mode alike test the header.
    for (int developer : {1, 0}) {
        SetDeveloperMode(developer, 0);
        for (const Case& c : cases) {
            // Emptied for each case, so the comparison below also fails on a second, unwanted
            // entry.
            gLog.clear();
            EXPECT_EQ(HandleDroppedFile(nullptr, c.path.c_str()), 0) << c.path;
            EXPECT_EQ(gLog, (std::vector<std::string> {c.logged})) << c.path;
        }
    }
}

TEST_F(DropTest, PictureWithoutRouteIsNotOpenedAsDrawing)
{
    // No route is registered here, so the drop falls through to the header test; the text is
    // longer than 28 bytes and fails on its content, not its length.
    const std::string photo = (dir() / "photo.bmp").string();
    std::ofstream(photo) << "BM not a drawing but a picture nobody imports yet";
    EXPECT_EQ(HandleDroppedFile(nullptr, photo.c_str()), 0);
    EXPECT_EQ(gLog, (std::vector<std::string> {"file message NotZrFile"}));
}

// A shortcut file pointing at the target, written through the shell's own link object.
bool WriteShortcut(const std::string& link, const std::string& target)
{
    CoInitialize(nullptr);
    IShellLinkA* shell = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shell))))
        return false;
    IPersistFile* file = nullptr;
    bool ok = SUCCEEDED(shell->SetPath(target.c_str())) &&
              SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    // The file interface is held only if both calls above succeeded, so it is released in here,
    // while the link object is released on either outcome.
    if (ok) {
        std::wstring wide(link.begin(), link.end());
        ok = SUCCEEDED(file->Save(wide.c_str(), TRUE));
        file->Release();
    }
    shell->Release();
    return ok;
}

TEST_F(DropTest, ShortcutStandsForItsTarget)
{
    PutDropRoute(kDropModel3D, [](const char* p, PointValue) { return Route("model", p); });
    const std::string target = (dir() / "Chair.3ds").string();
    // The target is put on disk before the link is made, so the shortcut has a real file to
    // resolve to.
    std::ofstream(target) << "3ds";
    const std::string link = (dir() / "Chair.lnk").string();
    ASSERT_TRUE(WriteShortcut(link, target));
    EXPECT_EQ(HandleDroppedFile(nullptr, link.c_str()), 0);
    ASSERT_EQ(gLog.size(), 1u);
    // The target as the shell names it, lowered.
    EXPECT_EQ(gLog[0].substr(0, 6), "model ");
    // Just the ending is compared, because the shell may spell the folder differently from dir().
    EXPECT_TRUE(gLog[0].ends_with("chair.3ds")) << gLog[0];
    EXPECT_EQ(gLog[0], Lowered(gLog[0]));

    // A shortcut that cannot be resolved is dropped silently.
    const std::string broken = (dir() / "broken.lnk").string();
    std::ofstream(broken) << "not a shortcut";
    gLog.clear();
    EXPECT_EQ(HandleDroppedFile(nullptr, broken.c_str()), 0);
    EXPECT_TRUE(gLog.empty());
}

TEST_F(DropTest, BlockedInputRefusesTheDrop)
{
    // With a route in place, an empty log shows that the block stopped the drop, not a lack of
    // somewhere to send it.
    PutDropRoute(kDropPicture, [](const char* p, PointValue) { return Route("picture", p); });
    BlockInput();
    const int32_t flag = IsInputBlocked();
    EXPECT_NE(flag, 0);
    // The refusal returns the block's own nonzero value, which a caller can tell from the 0 of a
    // handled drop. The path need not exist.
    EXPECT_EQ(HandleDroppedFile(nullptr, "c:/a/photo.jpg"), flag);
    EXPECT_TRUE(gLog.empty());
}

}  // namespace
