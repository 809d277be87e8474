// Batch autoload of a folder of drawings: the text and XML logs, a damaged drawing among good
// ones, the save-and-reload round through the temporary folder, and the elapsed-time text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/core/io.h"
#include "kernel/custom/autoload.h"
#include "kernel/custom/tagwriter.h"
#include "tests/custom/diag_fixture.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The tests fill a temporary folder with small drawings, run AutoLoadFolder over it and judge the
// run by the text log, the XML log and what the three hooks recorded. The hook lambdas capture
// nothing, so their results land in these variables, which outlive a single test and are reset in
// SetUp. One test at the end needs no folder and checks FormatElapsed alone.
int gRenders = 0, gPrices = 0;
std::vector<std::string> gShown;

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches count as well.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// The text between the two markers.
std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    // The result keeps the opening marker and stops before the closing one. It is empty when
    // either is missing, so a check that looks for some text in it then fails.
    size_t a = text.find(from);
    size_t b = a == std::string::npos ? a : text.find(to, a);
    return b == std::string::npos ? std::string() : text.substr(a, b - a);
}

class AutoLoad : public DrawingTest {
protected:
    void SetUp() override
    {
        // The order matters: the environment is built on the temporary folder's path, and the
        // drawings folder is made inside it. A test starts with "sub" present but empty.
        DrawingTest::SetUp();
        files_ = std::make_unique<TempDir>("autoload");
        env_ = std::make_unique<diag_test::DiagEnv>(files_->path());
        ASSERT_TRUE(env_->Start(false));
        gRenders = gPrices = 0;
        gShown.clear();
        SetAutoLoadHooks({[] { gRenders++; }, [] { gPrices++; },
                          [](const char* path) { gShown.push_back(path); }});
        folder_ = files_->path() / "drawings";
        fs::create_directories(folder_ / "sub");
    }

    void TearDown() override
    {
        // Teardown runs backwards: the hooks go first, then the environment, and only then the
        // folder it was started on.
        SetAutoLoadHooks({});
        env_.reset();
        files_.reset();
        DrawingTest::TearDown();
    }

    // A drawing of n shelves saved at the path; the drawing is empty again afterwards.
    void SaveShelves(const fs::path& path, int n)
    {
        // The serial number gives each call its own class name, Shelf0, Shelf1 and so on, within
        // one test.
        SnapperClass* shelf = MakeShelfClass(("Shelf" + std::to_string(serial_++)).c_str());
        for (int k = 0; k < n; ++k) Place(shelf, k, 0);
        // A failed assertion here leaves only this helper, not the calling test.
        ASSERT_TRUE(SaveDrawing(path.string().c_str(), 0, 0, 0, 0, nullptr));
        ClearDrawing();
    }

    // The log's text, its CR LF line ends (a text file) read as LF.
    std::string Log(const char* extension) const
    {
        return diag_test::Lf(
            diag_test::Slurp(files_->path() / "home" / (std::string("Auto load log") + extension)));
    }

    std::unique_ptr<TempDir> files_;
    std::unique_ptr<diag_test::DiagEnv> env_;
    fs::path folder_;
    int serial_ = 0;
};

TEST_F(AutoLoad, DamagedDrawingIsLoggedAndTheRestLoad)
{
    SaveShelves(folder_ / "a.zr", 2);
    SaveShelves(folder_ / "b.zr", 3);
    SaveShelves(folder_ / "c.zr", 4);
    std::string whole = ReadBytes(folder_ / "c.zr");
    // Half of the bytes stay, so this file fails differently from e.zr, which is only nine
    // characters long.
    WriteBytes(folder_ / "c.zr", whole.substr(0, whole.size() / 2));
    WriteBytes(folder_ / "e.zr", "Ostravend");  // too short to be a drawing
    SaveShelves(folder_ / "sub" / "d.zr", 1);
    // These must not be counted: a bare extension, another file type and a folder with a drawing's
    // name. With d.zr left out too, a, b, c and e make the four found.
    WriteBytes(folder_ / ".zr", "not a name");
    WriteBytes(folder_ / "notes.txt", "not a drawing");
    fs::create_directories(folder_ / "folder.zr");

    // The first flag asks for subfolders, the second for the save-and-reload round, the last two
    // for 3D and prices.
    AutoLoadFolder(folder_.string().c_str(), 0, 1, 1, 1);

    std::string text = Log(".txt"), xml = Log(".xml");
    EXPECT_NE(text.find("4 drawings were found and will be loaded\n"), std::string::npos);
    // Each good drawing and its saved copy; a drawing that failed is not saved.
    EXPECT_EQ(Count(text, "Open drawing '"), 6u);
    EXPECT_EQ(Count(text, "  ... not saved: the drawing did not load\n"), 2u);
    EXPECT_EQ(text.find("d.zr"), std::string::npos);
    for (const char* name : {"a.zr", "b.zr"}) {
        std::string block = Between(text, std::string(name) + "'", "#######################");
        EXPECT_NE(block.find("components loaded\n  ... drawing opened ok\n"), std::string::npos)
            << block;
    }
    EXPECT_NE(Between(text, "a.zr'", "###").find("  ... 2 of 2 components loaded"),
              std::string::npos);
    EXPECT_NE(Between(text, "b.zr'", "###").find("  ... 3 of 3 components loaded"),
              std::string::npos);
    // The damaged drawing: an error line, never "opened ok".
    std::string c = Between(xml, "<DRW3>", "</DRW3>");
    EXPECT_NE(c.find("c.zr'"), std::string::npos);
    EXPECT_NE(c.find("<ERROR>"), std::string::npos) << c;
    EXPECT_EQ(c.find("drawing opened ok"), std::string::npos) << c;
    EXPECT_EQ(Between(xml, "<DRW1>", "</DRW1>").find("<ERROR>"), std::string::npos);
    EXPECT_NE(Between(xml, "<DRW4>", "</DRW4>")
                  .find("<ERROR>The file is too short to be a drawing.\t\t</ERROR>"),
              std::string::npos);

    // The XML log: one LOG element, every drawing with its TEMP round inside.
    EXPECT_EQ(xml.find("<LOG>\n"), 0u);
    EXPECT_EQ(xml.substr(xml.size() - 7), "</LOG>\n");
    for (const char* tag : {"<START>", "<DIR>", "<LOAD>", "<CREATE>", "<TIME>", "<END>"})
        EXPECT_EQ(Count(xml, tag), 1u) << tag;
    EXPECT_EQ(Count(xml, "\t\t<TEMP>\n"), 2u);
    EXPECT_EQ(Count(xml, "<SAVE>\nSaving temporary drawing"), 2u);
    EXPECT_NE(xml.find("\t<DRW2>\n\t\t<DRAWING>Open drawing '"), std::string::npos);
    // The trailing space makes a longer row of # count once. There is one such heading for each
    // file found, and none for a reloaded copy.
    EXPECT_EQ(Count(text, "########## "), 4u);

    // 3D and prices for every load; the temporary folder is gone; the log is shown.
    EXPECT_EQ(gRenders, 6);
    EXPECT_EQ(gPrices, 6);
    EXPECT_FALSE(fs::exists(files_->path() / "home" / "savedir"));
    ASSERT_EQ(gShown.size(), 1u);
    EXPECT_EQ(fs::path(gShown[0]).filename(), "Auto load log.xml");
    EXPECT_EQ(IsAutoLoadRunning(), 0);
    EXPECT_EQ(IsAutoLoadLogging(), 0);
    EXPECT_TRUE(Drawing().empty());
}

TEST_F(AutoLoad, SubfoldersOnRequestAndNoExtrasWhenOff)
{
    SaveShelves(folder_ / "a.zr", 1);
    SaveShelves(folder_ / "sub" / "d.zr", 2);
    AutoLoadFolder(folder_.string().c_str(), 1, 0, 0, 0);
    std::string text = Log(".txt");
    EXPECT_NE(text.find("2 drawings were found and will be loaded\n"), std::string::npos);
    EXPECT_NE(text.find("d.zr'"), std::string::npos);
    EXPECT_EQ(text.find("Render 3D"), std::string::npos);
    EXPECT_EQ(text.find("Calculate prices"), std::string::npos);
    EXPECT_EQ(text.find("Saving temporary"), std::string::npos);
    EXPECT_EQ(gRenders + gPrices, 0);
}

TEST_F(AutoLoad, EmptyFolderStillWritesStartTimeAndEnd)
{
    AutoLoadFolder(folder_.string().c_str(), 0, 0, 0, 0);
    std::string text = Log(".txt");
    EXPECT_EQ(text.find("Start auto loading of drawings "), 0u);
    EXPECT_NE(text.find("0 drawings were found and will be loaded\n"), std::string::npos);
    // The elapsed text brings its own leading space, hence two spaces here; "0." holds for any run
    // under a second.
    EXPECT_NE(text.find("Auto loading of drawings took  0."), std::string::npos);
    EXPECT_NE(text.find("Finished auto loading of drawings "), std::string::npos);
    // No folder, nothing at all.
    gShown.clear();
    AutoLoadFolder("", 0, 0, 0, 0);
    AutoLoadFolder(nullptr, 0, 0, 0, 0);
    EXPECT_TRUE(gShown.empty());
}

TEST_F(AutoLoad, WithoutRendererOrPricingTheLogSaysSo)
{
    SaveShelves(folder_ / "a.zr", 1);
    // Both flags are on below while their hooks are null, so the log must report each step as not
    // available.
    SetAutoLoadHooks({nullptr, nullptr, [](const char* path) { gShown.push_back(path); }});
    AutoLoadFolder(folder_.string().c_str(), 0, 0, 1, 1);
    std::string text = Log(".txt");
    EXPECT_NE(text.find("  Render 3D...\n  ... 3D not available\n"), std::string::npos);
    EXPECT_NE(text.find("  Calculate prices...\n  ... price calculation not available\n"),
              std::string::npos);
}

TEST(AutoLoadTime, ElapsedTextHasOnlyTheParts)
{
    // Zero hours or minutes are dropped, but seconds stay, with two decimals. Hours don't turn
    // into days: 90061500 ms is 25 h (90000000) plus 1 min (60000) plus 1.50 s.
    struct Case {
        double ms;
        const char* text;
    } cases[] = {
        {0, " 0.00 s"},
        {59500, " 59.50 s"},
        {60000, " 1 min 0.00 s"},
        {61000, " 1 min 1.00 s"},
        {3600000, " 1 h 0.00 s"},
        {3661000, " 1 h 1 min 1.00 s"},
        {90061500, " 25 h 1 min 1.50 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatElapsed(c.ms), c.text) << c.ms;
}

}  // namespace
