// File filters by product group, the fitting of the preview picture, and the open dialog with
// its preview record.
#include <cstdint>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/comdial.h"

#include "kernel/basic/rs.h"
#include "kernel/core/io.h"
#include "kernel/core/previewFile.h"
#include "tests/core/ui/cmds_fixture.h"

using cmds_test::gScript;

namespace {

// Flattens a list to its labels (the keys) or, with patterns set, its wildcard patterns (the
// values). Both ends of the range count, so a list whose last is below its first gives an empty
// vector. Order is kept, so the comparisons below also check the order of the filters.
std::vector<std::string> Pairs(const strpseq* list, bool patterns)
{
    std::vector<std::string> out;
    for (int i = list->first; i <= list->last; i++)
        out.push_back(patterns ? static_cast<const char*>(list->cells[i]->value)
                               : list->cells[i]->key);
    return out;
}

// A 24-bit BMP of width x 1 pixels.
void WriteBmp(const std::filesystem::path& path, int32_t width)
{
    std::filesystem::create_directories(path.parent_path());
    // BMP rows are padded to a multiple of four bytes. For width 2 the pixels take 6 bytes and the
    // row 8, making a file of 62 bytes.
    int32_t row = (width * 3 + 3) / 4 * 4;
    std::string bytes(54 + row, '\0');
    // BMP header numbers are little-endian, so the low byte goes first whatever the host's order.
    auto put32 = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; i++) bytes[at + i] = char((v >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, int32_t(bytes.size()));
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header. They stay
    // zero, which is black.
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, 1);
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, row);
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

// Gives each test known filter texts, so the expected labels do not depend on a resource file.
class FileFilterTest : public CmdsTest {
protected:
    void SetUp() override
    {
        CmdsTest::SetUp();
        InitRs();
        const char* texts[][2] = {
            {"ZRFilterZR", "Drawings"},
            {"ZRFilterZRPattern", "*.zr"},
            {"ZRFilterZRArchive", "Archives"},
            {"ZRFilterZRArchivePattern", "*.zrz"},
            {"ZRFilterZRBackup", "Backups"},
            {"ZRFilterZRBackupPattern", "*.zr~*"},
            {"ZRFilterAll", "All files"},
            {"ZRFilterAllPattern", "*.*"},
            {"CmdsTestMainOstravendOfficialName", "Vanmor Planner"},
        };
        for (const auto& t : texts) PutRs(t[0], "default", strdup(t[1]));
    }
    void TearDown() override
    {
        // Product groups and texts live in tables that outlast a test. Both are cleared here, and
        // the resource tables are set up again before the base class tears down.
        FreeConfigTables();
        FreeRsTables();
        InitRs();
        CmdsTest::TearDown();
    }
};

TEST_F(FileFilterTest, FilterListsFollowTheProductGroup)
{
    struct Case {
        const char* group;
        std::vector<std::string> open, save, backup;
    };
    // Without a group the labels come from the texts of SetUp, with archives second. The named
    // groups put their own names on drawings and backups and move archives behind the backups.
    // VanmorDev takes its name from the main package's official name and also renames the archives
    // in the open list.
    const Case cases[] = {
        {nullptr,
         {"Drawings", "Archives", "Backups", "All files"},
         {"Drawings", "Backups", "All files"},
         {"Backups", "All files"}},
        {"KordelGroup",
         {"Ostravend/Plendor (*.zr)", "Ostravend/Plendor backup (*.zr~*)", "Archives", "All files"},
         {"Ostravend/Plendor (*.zr)", "Ostravend/Plendor backup (*.zr~*)", "All files"},
         {"Ostravend/Plendor backup (*.zr~*)", "All files"}},
        {"HovlaStd",
         {"Ostravend/Orvik (*.zr)", "Ostravend/Orvik backup (*.zr~*)", "Archives", "All files"},
         {"Ostravend/Orvik (*.zr)", "Ostravend/Orvik backup (*.zr~*)", "All files"},
         {"Ostravend/Orvik backup (*.zr~*)", "All files"}},
        {"VanmorDev",
         {"Vanmor Planner (*.zr)", "Vanmor Planner backup (*.zr~*)",
          "Vanmor Planner archive (*.zrz)", "All files"},
         {"Vanmor Planner (*.zr)", "Vanmor Planner backup (*.zr~*)", "All files"},
         {"Vanmor Planner backup (*.zr~*)", "All files"}},
    };
    for (const Case& c : cases) {
        // Drops the group of the previous case, so that one group at a time is in force and the
        // null case has none.
        FreeConfigTables();
        if (c.group) AddConfigGroup(c.group);
        strpseq* open = AddDrawingFilters(NewStrPSeq(2), 1);
        strpseq* save = AddDrawingFilters(NewStrPSeq(2), 0);
        strpseq* backup = AddBackupFilters(NewStrPSeq(2));
        strpseq* archive = AddArchiveFilter(NewStrPSeq(2));
        EXPECT_EQ(Pairs(open, false), c.open) << (c.group ? c.group : "default");
        EXPECT_EQ(Pairs(save, false), c.save);
        EXPECT_EQ(Pairs(backup, false), c.backup);
        // The separate archive filter keeps the plain label in every case, even for VanmorDev,
        // whose open list shows a longer one.
        EXPECT_EQ(Pairs(archive, false), std::vector<std::string> {"Archives"});
        EXPECT_EQ(Pairs(archive, true), std::vector<std::string> {"*.zrz"});
        if (!c.group) {
            EXPECT_EQ(Pairs(open, true),
                      (std::vector<std::string> {"*.zr", "*.zrz", "*.zr~*", "*.*"}));
        }
        for (strpseq* list : {open, save, backup, archive}) DeleteStrPSeq(list);
    }
}

TEST_F(FileFilterTest, PictureFitsTheSquareKeepingItsProportions)
{
    struct Case {
        double w, h;
        RectValue fit;
    };
    // The longer side is scaled to 180 and the other follows. For 400 x 200 the scale is 0.45,
    // giving 180 x 90, and the 90 left over is split into 45 above and below. Small pictures are
    // enlarged, and very thin ones keep a tiny side instead of rounding to zero.
    const Case cases[] = {
        {400, 200, {0, 45, 180, 90}},
        {200, 400, {45, 0, 90, 180}},
        {1, 1, {0, 0, 180, 180}},
        {1e-6, 1e-6, {0, 0, 180, 180}},
        {1e6, 1, {0, 89.99991, 180, 0.00018f}},
        {3, 1e6, {89.99973, 0, 0.00054f, 180}},
        {180, 180.0000000001, {0, 0, 180, 180}},
    };
    for (const Case& c : cases) {
        RectValue r = FitPreviewPicture(c.w, c.h, 180);
        EXPECT_NEAR(r.x, c.fit.x, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.fit.y, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.fit.width, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.fit.height, 1e-4) << c.w << "x" << c.h;
        // Proportions kept, centred, inside the square.
        EXPECT_NEAR(r.width * c.h, r.height * c.w, 1e-3 * std::max(r.width * c.h, 1.0));
        // The margin before the picture, counted twice, plus its size fills the square only when
        // both margins are equal.
        EXPECT_NEAR(r.x * 2 + r.width, 180, 1e-3);
        EXPECT_NEAR(r.y * 2 + r.height, 180, 1e-3);
    }
}

TEST_F(FileFilterTest, PreviewRecordTakesPictureAndDataOfTheSelectedFile)
{
    Place(shelf_, 0, 0);
    std::string drawing = File("shown.zr");
    ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));
    std::string other = File("notes.txt");
    std::ofstream(other) << "not a drawing";
    FileDialogHook* hook = NewPreviewHook();
    // Without any picture file the record has none; with the "no image" picture it shows that.
    hook->select(hook, drawing.c_str());
    EXPECT_EQ(PreviewHookHasPicture(hook), 0);
    EXPECT_GE(PreviewHookEntryCount(hook), 1);  // the file's version at least
    WriteBmp(dir() / "home" / "res" / "draw" / "zrdib" / "bitmaps" / "no image.bmp", 2);
    // Selecting a file that is no drawing must also drop the entries of the drawing selected
    // before, hence the count of 0 below.
    hook->select(hook, other.c_str());
    EXPECT_EQ(PreviewHookHasPicture(hook), 1);
    EXPECT_EQ(PreviewHookEntryCount(hook), 0);
    hook->select(hook, drawing.c_str());
    EXPECT_EQ(PreviewHookHasPicture(hook), 1);
    EXPECT_GE(PreviewHookEntryCount(hook), 1);
    FreePreviewHook(hook);
}

TEST_F(FileFilterTest, PreviewIsOfferedOnlyWhenThePackageHasData)
{
    Place(shelf_, 0, 0);
    std::string drawing = File("open.zr");
    ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));
    // With the drawing emptied, OpenCmd has nothing unsaved to ask about, and the one object
    // counted afterwards can only come from the file.
    ClearDrawing();
    gScript.files = {drawing};
    OpenCmd();
    ASSERT_EQ(gScript.previewHooks.size(), 1u);
    EXPECT_FALSE(gScript.previewHooks[0]);
    EXPECT_EQ(gScript.filters[0].size(), 4u);  // with archives
    EXPECT_EQ(CountShown(), 1);

    // A package whose class fills the preview slot is what turns the preview on. It has to be
    // registered and named as the main package before the dialog is opened again.
    PkgClass* offering = NewPkgClass("Offering", GetBasicPkgClass());
    SetPkgSlot(
        offering, kSlotPreviewData, +[](PkgObject*, void* list) {
            AddPreviewText(static_cast<PreviewDataSeq*>(list), 9, "Kitchen");
            return intptr_t {0};
        });
    PutPkg("Offering", NewPkg(offering));
    PutMainPkgName("Offering");
    char name[260] = "";
    // The second dialog gets its own answer. The hook record is not cleared, so its entry is at
    // index 1.
    gScript.files = {drawing};
    EXPECT_NE(ChooseFileWithPreview(name, nullptr, nullptr, nullptr), nullptr);
    ASSERT_EQ(gScript.previewHooks.size(), 2u);
    EXPECT_TRUE(gScript.previewHooks[1]);
    EXPECT_STREQ(name, drawing.c_str());
}

namespace {

// 7 pixels a character; ascent 10 and descent 3 for every font.
double FakeMeasure(const char* text, FontWord, double* ascent, double* descent)
{
    *ascent = 10;
    *descent = 3;
    // A fixed width per character lets the expected positions be worked out by hand: "cd" is 14
    // wide.
    return 7.0 * std::strlen(text);
}

struct Drawn {
    std::string text;
    double x, y;
    bool bold;
    // Compares the coordinates exactly, which works because the fake measurements give whole
    // numbers.
    bool operator==(const Drawn&) const = default;
};

// Lets a failed comparison print readable values, such as Hello@196,16b for a bold text.
std::ostream& operator<<(std::ostream& out, const Drawn& d)
{
    return out << d.text << "@" << d.x << "," << d.y << (d.bold ? "b" : "");
}

}  // namespace

TEST_F(FileFilterTest, PanelLaysOutThePreviewData)
{
    PutRs("CmdsTestMainNote", "default", strdup("Hello"));
    // Picture at (6, 6), 180 wide: texts start at x 196, the first baseline at 16, lines 15 apart.
    struct Case {
        const char* name;
        void (*fill)(PreviewDataSeq* d);
        std::vector<Drawn> drawn;
    };
    // The first case shows 560 written as 5.60. The version is drawn only when it is the sole
    // entry; in the second case the text takes the first line and the version is left out.
    const Case cases[] = {
        {"version alone",
         [](PreviewDataSeq* d) { AddPreviewInt(d, 3, 560); },
         {{"Ostravend kernel version 5.60", 196, 16, true}}},
        {"version among others",
         [](PreviewDataSeq* d) {
             AddPreviewInt(d, 3, 560);
             AddPreviewText(d, 9, "a");
         },
         {{"a", 196, 16, false}}},
        {"moves and gaps",
         [](PreviewDataSeq* d) {
             // Kinds 5 and 6 move the start by 20 and 40, to (216, 56). Kind 4 sets the gap
             // between lines to 10, so with a text height of 13 "b" comes 23 lower, at 79.
             AddPreviewInt(d, 5, 20);
             AddPreviewInt(d, 6, 40);
             AddPreviewInt(d, 4, 10);
             AddPreviewText(d, 9, "a");
             AddPreviewText(d, 9, "b");
             // Kinds 7 and 8 shift what follows by 5 across and 3 up. The empty text still takes a
             // line, so "c" lands at 79 + 23 - 3 + 23 = 122.
             AddPreviewInt(d, 7, 5);
             AddPreviewInt(d, 8, -3);
             AddPreviewText(d, 12, "");
             AddPreviewText(d, 10, "c");
         },
         {{"a", 216, 56, false}, {"b", 216, 79, false}, {"c", 221, 122, true}}},
        {"block continued to the right",
         [](PreviewDataSeq* d) {
             // The empty line inside the block takes no space, so "cd" is one line below "ab".
             // Without a line break the next text goes on beside "cd", at 196 + 14 + 4 = 214.
             AddPreviewLine(d, "ab\n\ncd", nullptr, 0, 0, 0);
             AddPreviewText(d, 9, "x");
         },
         {{"ab", 196, 16, false}, {"cd", 196, 31, false}, {"x", 214, 31, false}}},
        {"block with a line break, from the package's resources",
         [](PreviewDataSeq* d) {
             // Given a package name, the text is a resource key: CmdsTestMain and Note together
             // find "Hello". With no package name, as above, the text is drawn as it stands.
             AddPreviewLine(d, "Note", "CmdsTestMain", 1, 0, 1);
             AddPreviewText(d, 9, "x");
         },
         {{"Hello", 196, 16, true}, {"x", 196, 31, false}}},
        {"label columns",
         [](PreviewDataSeq* d) {
             // The values share one column set by the widest label, even for rows before it. That
             // label has 17 characters, so the column is at 196 + 119 + 8 = 323.
             AddPreviewItem(d, "L", "v", nullptr, 0, 0, 1, 0, 1);
             AddPreviewItem(d, "A long label here", "w", nullptr, 1, 0, 0, 0, 1);
         },
         {{"L", 196, 16, true},
          {"v", 323, 16, false},
          {"A long label here", 196, 31, false},
          {"w", 323, 31, true}}},
    };
    for (const Case& c : cases) {
        PreviewDataSeq* data = NewPreviewDataSeq();
        c.fill(data);
        std::vector<Drawn> drawn;
        // The rectangle is the picture's place in the panel. Texts start 10 to its right, and the
        // first baseline is its top plus the ascent, 6 + 10 = 16.
        for (const PreviewPanelText& t : LayoutPreviewPanel(data, {6, 6, 180, 180}, &FakeMeasure))
            drawn.push_back({t.text, t.x, t.y, GetFontBold(t.font) != 0});
        EXPECT_EQ(drawn, c.drawn) << c.name;
        DeletePreviewDataSeq(data);
    }
}
