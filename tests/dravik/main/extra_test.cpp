// ExtraComponents: the table's binary form (-1 and 0 counts, the description from product data
// version 368 on, texts longer than a short buffer) through a saved and loaded drawing, the
// catalogue of the product groups' priced articles in its order, the article-number and
// description searches, the chosen list under its headings, the edits of an object's table, the
// items it lists (catalogue articles add up, free rows stay apart) and its list symbol.
#include "dravik/main/extra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dravik/main/drawdata.h"
#include "dravik/main/symbols.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "tests/support/drawing_fixture.h"

namespace {

// Gives the four bytes of a 32-bit number with the highest first, as the drawing file holds them:
// 652 is 00 00 02 8C and 367 is 00 00 01 6F.
std::string Int(int32_t value)
{
    // The shifts work on the unsigned value, so a negative number keeps its bit pattern: -1
    // becomes four bytes of 0xff.
    auto v = static_cast<uint32_t>(value);
    return {char(v >> 24), char((v >> 16) & 0xff), char((v >> 8) & 0xff), char(v & 0xff)};
}
// A text as the file holds it: a byte 3, the characters and a zero byte, so an empty text still
// takes two bytes. The zero is added as a one-character string because appending the literal "\0"
// would add nothing.
std::string Str(const std::string& text) { return "\x03" + text + std::string(1, '\0'); }

// Q5 with two priced articles and an unpriced one, Tiskel with one, the partner brand's without
// a price (not asked), and the groups Extra and Other, which the catalogue leaves out.
constexpr const char* kCatalogue =
    "/DravikMain\n\n"
    "((TABLE ProductGroups)\n (SCHEMA ((STR key)\n (STR group)\n (STR explanation)\n"
    " (STR groupSort)))\n (SIZE 5)\n (TUPLES\n"
    "  (\"60\" \"VNBasic\" \"Vanmor basic\" \"VNBasic\")\n"
    "  (\"20\" \"Tiskel\" \"@GroupTiskel\" \"Tiskel\")\n"
    "  (\"70\" \"ExtraArticles\" \"Extra articles\" \"Extra\")\n"
    "  (\"80\" \"Mixed\" \"Other things\" \"Other\")\n"
    "  (\"10\" \"Q5\" \"@GroupQ5\" \"Q5\")))\n\n"
    "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
    " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 6)\n (TUPLES\n"
    "  (\"ExtraQ5Screws\" \"409.201.91\" \"Screws 5x60 mm, 20 pieces\" \"0981\" 1 \"zinc\" "
    "\"Q5\")\n"
    "  (\"ExtraQ5WallPlugs\" \"409.200.90\" \"@ArtWallPlugs\" \"0980\" 1 \"\" \"Q5\")\n"
    "  (\"ExtraQ5Label\" \"409.202.92\" \"Label holder\" \"0982\" 1 \"\" \"Q5\")\n"
    "  (\"ExtraTiskelPads\" \"429.211.91\" \"Felt pads, 16 pieces\" \"2991\" 1 \"\" \"Tiskel\")\n"
    "  (\"OtherThing\" \"499.000.01\" \"Odd part\" \"9999\" 1 \"\" \"Other\")\n"
    "  (\"ExtraBit\" \"498.000.01\" \"Extra bit\" \"9998\" 1 \"\" \"Extra\")))\n\n"
    "((TABLE VN_ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
    " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 2)\n (TUPLES\n"
    "  (\"VNExtraFeltPads\" \"VN-9105.05\" \"Vanmor felt pads, 8 pieces\" \"5985\" 1 \"\" "
    "\"VNBasic\")))\n\n"
    "((TABLE PriceList)\n (SCHEMA ((STR article)\n (STR comment)\n (FLOAT price)))\n"
    " (SIZE 5)\n (TUPLES\n"
    "  (\"409.200.90\" \"\" 49)\n"
    "  (\"409.201.91\" \"\" 39)\n"
    "  (\"429.211.91\" \"\" 25)\n"
    "  (\"499.000.01\" \"\" 10)\n"
    "  (\"498.000.01\" \"\" 10)))\n\n"
    "((TABLE VN_PriceList)\n (SCHEMA ((STR article)\n (STR comment)\n (FLOAT price)))\n"
    " (SIZE 2)\n (TUPLES\n  (\"VN-9105.05\" \"\" 29)))\n";

// Collects the keys in the order the list gives them, so the comparisons check the sorting too.
// The records are used without a null check: `count` must not promise more records than
// DravikGetCatalogueRecord returns for the same search text.
std::vector<std::string> Keys(int32_t (*count)(const char*), const char* search)
{
    std::vector<std::string> keys;
    for (int32_t i = 0; i < count(search); ++i)
        keys.push_back(DravikGetCatalogueRecord(i, search)->key);
    return keys;
}

// Reads the list as DravikBuildChosenList left it. It does not follow the object's edits by
// itself, so a test has to build the list again before it asks for the keys.
std::vector<std::string> ChosenKeys()
{
    std::vector<std::string> keys;
    for (int32_t i = 0; i < DravikChosenCount(); ++i) keys.push_back(DravikGetChosenRecord(i)->key);
    return keys;
}

// Fixture with a real DravikMain package, its ExtraComponents class and a small database in the
// test's own directory. The catalogue, the search and the chosen list are reached without an
// object, so they are shared by the whole program and have to be dropped between tests.
class ExtraTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        InitClassLayer();
        InitRs();
        InitBasicItemClass();
        DravikRegisterSymbols();
        mainClass_ = NewPkgClass("DravikMain", nullptr);
        // The writer and reader of a section share a slot letter: the version goes through section
        // A and the data through section B. The tests that save and load a drawing need both
        // pairs, since the table's layout depends on the version that was read.
        SetPkgSlot(mainClass_, kSlotWriteSectionA, &DravikSaveVersionSection);
        SetPkgSlot(mainClass_, kSlotReadSectionA, &DravikLoadVersionSection);
        SetPkgSlot(mainClass_, kSlotWriteSectionB, &DravikSaveDataSection);
        SetPkgSlot(mainClass_, kSlotReadSectionB, &DravikLoadDataSection);
        SetPkgSlot(mainClass_, kSlotLoaded, &DravikDrawingLoaded);
        DravikInitPrintDefaults(mainClass_);
        main_ = NewPkg(mainClass_);
        PutPkg("DravikMain", main_);
        DravikRegisterExtraComponentsClass();
        // Database texts that begin with @ are looked up here under the package's name: "@GroupQ5"
        // is found as "DravikMainGroupQ5" and shown as "Q5 wire shelving". Texts without the @,
        // such as "Vanmor basic", are shown as they stand.
        PutRs("DravikMainGroupQ5", "default", CopyStr("Q5 wire shelving"));
        PutRs("DravikMainGroupTiskel", "default", CopyStr("Tiskel shelving"));
        PutRs("DravikMainArtWallPlugs", "default", CopyStr("Wall plugs 8 mm, 20 pieces"));
        PutRs("DravikMainExtraComponentsTbLabel", "default", CopyStr("Extra articles"));
        const std::string catalogue = (dir() / "catalogue.db").string();
        // The stream is a temporary that is closed at the end of this statement, so the file is
        // complete before OpenDataBase reads it.
        std::ofstream(catalogue, std::ios::binary) << kCatalogue;
        OpenDataBase(catalogue.c_str());
        DravikFreeExtraLists();
        klass_ = static_cast<SnapperClass*>(GetClass("DravikMain", "ExtraComponents"));
        // A failure here leaves SetUp at once; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_NE(klass_, nullptr);
        // The file mode is global, so the old one is kept for TearDown to put back.
        mode_ = GetBinFileMode();
        SetBinFileMode(1);
        Reports().clear();
    }
    void TearDown() override
    {
        SetBinFileMode(mode_);
        DravikFreeExtraLists();
        DravikResetDrawingData();
        FreeAllDbs();
        FreeDbBinding();
        FreeRsTables();
        DeleteItemClasses();
        DrawingTest::TearDown();
    }
    // Places an object of the class; x only keeps several objects of one test apart.
    Snapper* New(double x = 0) { return Place(klass_, x, 0, 0); }
    // Finds the nth ExtraComponents object of the drawing, counted from 0. The count goes down
    // only at objects of that class, because the second half of the condition is not evaluated for
    // others: with nth 1 the first match is passed over and the second returned. It gives null
    // when there are too few. A loaded drawing has new objects, so pointers from before the load
    // cannot be used instead.
    Snapper* Find(int32_t nth = 0)
    {
        for (Snapper* obj : Drawing())
            if (DravikIsExtraComponents(obj) && nth-- == 0) return obj;
        return nullptr;
    }
    // Builds the catalogue again at each call and looks through all of it, as the empty search
    // text hides nothing. The tests use the record they get before they ask for another one, and
    // that order should be kept.
    const ExtraComponentRecord* Catalogue(const std::string& key)
    {
        DravikBuildExtraCatalogue();
        for (int32_t i = 0; i < DravikExtraCatalogueCount(""); ++i)
            if (DravikGetCatalogueRecord(i, "")->key == key) return DravikGetCatalogueRecord(i, "");
        return nullptr;
    }
    // The result points into the object's own table, so an edit may change what it shows. Tests
    // that edit the entry afterwards take a copy of the record first.
    static const ExtraComponentRecord* Entry(const Snapper* obj, const std::string& key)
    {
        const ExtraTable* table = DravikGetExtraTable(obj);
        for (int32_t i = 0; i < DravikCountExtraEntries(table); ++i)
            if (DravikGetExtraEntry(table, i)->key == key) return DravikGetExtraEntry(table, i);
        return nullptr;
    }
    // The object's entries as "key article amount".
    static std::vector<std::string> Entries(const Snapper* obj)
    {
        std::vector<std::string> lines;
        const ExtraTable* table = DravikGetExtraTable(obj);
        for (int32_t i = 0; i < DravikCountExtraEntries(table); ++i) {
            const ExtraComponentRecord* r = DravikGetExtraEntry(table, i);
            // The amount is cut to a whole number, so 2.5 shows as 2. A free row without a number
            // leaves two blanks in a row, as in "NewArticle_1  3".
            lines.push_back(r->key + " " + r->article + " " + std::to_string(int(r->amount)));
        }
        // Sorted so that the expectations do not depend on the order in which the table keeps its
        // entries.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    PkgClass* mainClass_ = nullptr;
    PkgObject* main_ = nullptr;
    SnapperClass* klass_ = nullptr;
    // The initial 1 is what TearDown restores if SetUp stops before it has read the real mode.
    int mode_ = 1;
};

}  // namespace

// The database holds the groups as 60, 20, 70, 80, 10 and the screws before the wall plugs, so the
// expected order can only come from sorting. The label holder 409.202.92 is missing because it has
// no row in PriceList; the VNBasic article comes from the VN_ tables, with its price in
// VN_PriceList.
TEST_F(ExtraTest, TheCatalogueListsEachGroupsPricedArticlesUnderItsHeading)
{
    DravikBuildExtraCatalogue();
    EXPECT_EQ(Keys(&DravikExtraCatalogueCount, ""),
              (std::vector<std::string> {"Q5", "Q5_409.200.90", "Q5_409.201.91", "Tiskel",
                                         "Tiskel_429.211.91", "VNBasic", "VNBasic_VN-9105.05"}));
    // A heading is an ordinary record whose article is the word "Title", and its key is the
    // group's alone, without the underscore and number that its articles have.
    const ExtraComponentRecord* heading = DravikGetCatalogueRecord(0, "");
    EXPECT_EQ(heading->article, "Title");
    EXPECT_EQ(heading->description, "Q5 wire shelving");
    EXPECT_EQ(heading->descriptionKey, "GroupQ5");
    const ExtraComponentRecord* plugs = DravikGetCatalogueRecord(1, "");
    EXPECT_EQ(plugs->description, "Wall plugs 8 mm, 20 pieces");
    EXPECT_EQ(plugs->descriptionKey, "ArtWallPlugs");
    // A description that is written out in the database serves as its own key, whereas an @ text
    // keeps the name without the @.
    const ExtraComponentRecord* screws = DravikGetCatalogueRecord(2, "");
    EXPECT_EQ(screws->descriptionKey, "Screws 5x60 mm, 20 pieces");
    EXPECT_EQ(screws->extraText, "zinc");
    // The seven records have the indexes 0 to 6, so 7 is the first one past the end and gives
    // null.
    EXPECT_EQ(DravikGetCatalogueRecord(7, ""), nullptr);
}

TEST_F(ExtraTest, SearchingByArticleNumberOrDescriptionKeepsTheHeadings)
{
    DravikBuildExtraCatalogue();
    // Mode 1 compares article numbers and mode 0 descriptions. The expectations below hold only if
    // the test starts in mode 1, hence the fatal check.
    ASSERT_EQ(DravikGetExtraSearchMode(), 1);
    DravikSetExtraSearch("409.200");
    EXPECT_EQ(Keys(&DravikExtraCatalogueCount, "409.200"),
              (std::vector<std::string> {"Q5", "Q5_409.200.90", "Tiskel", "VNBasic"}));
    // Article numbers are compared as they are written.
    DravikSetExtraSearch("vn-");
    EXPECT_EQ(Keys(&DravikExtraCatalogueCount, "vn-"),
              (std::vector<std::string> {"Q5", "Tiskel", "VNBasic"}));
    // Descriptions whatever the letter case; a longer search narrows the last result.
    DravikSetExtraSearchMode(0);
    // The capitals match both "Felt pads, 16 pieces" and "Vanmor felt pads, 8 pieces", giving
    // three headings and two articles.
    DravikSetExtraSearch("PADS");
    EXPECT_EQ(Keys(&DravikExtraCatalogueCount, "PADS"),
              (std::vector<std::string> {"Q5", "Tiskel", "Tiskel_429.211.91", "VNBasic",
                                         "VNBasic_VN-9105.05"}));
    // Only the Tiskel pads contain "pads, 16", so the Vanmor ones drop out while their heading
    // VNBasic stays.
    DravikSetExtraSearch("pads, 16");
    EXPECT_EQ(Keys(&DravikExtraCatalogueCount, "pads, 16"),
              (std::vector<std::string> {"Q5", "Tiskel", "Tiskel_429.211.91", "VNBasic"}));
    // A shorter one filters the whole catalogue again.
    DravikSetExtraSearch("pad");
    // Three headings and the two pads make 5. Had the narrower result of "pads, 16" been filtered
    // further, there would be only 4.
    EXPECT_EQ(DravikExtraCatalogueCount("pad"), 5);
    // An empty text is not stored: the whole catalogue shows while the field is empty.
    DravikSetExtraSearch("");
    EXPECT_EQ(DravikGetExtraSearch(), "pad");
    EXPECT_EQ(DravikExtraCatalogueCount(""), 7);
    // Back to article numbers: the stored search is filtered again that way.
    DravikSetExtraSearchMode(1);
    // No article number contains "pad", so just the three headings are left.
    EXPECT_EQ(DravikExtraCatalogueCount("pad"), 3);
}

TEST_F(ExtraTest, EditsAddUpCatalogueArticlesAndCountFreeRows)
{
    Snapper* obj = New();
    EXPECT_TRUE(Entries(obj).empty());
    const ExtraComponentRecord* screws = Catalogue("Q5_409.201.91");
    ASSERT_NE(screws, nullptr);
    // The first call makes the entry with amount 1; the second finds the same key and raises it to
    // 2 instead of adding a row.
    DravikAddExtraArticle(screws, obj);
    DravikAddExtraArticle(screws, obj);
    EXPECT_EQ(Entries(obj), (std::vector<std::string> {"Q5_409.201.91 409.201.91 2"}));
    // A free row starts at 1 + the amount of another free row whose number is still empty.
    DravikAddFreeExtraArticle(obj);
    ASSERT_NE(Entry(obj, "NewArticle_1"), nullptr);
    // Copied by value, because the edits below change the entry in the table while the test goes
    // on using the row's first state as the argument.
    const ExtraComponentRecord copy = *Entry(obj, "NewArticle_1");
    DravikSetExtraAmount(&copy, 3, obj);
    // NewArticle_1 has no number yet and an amount of 3, so the new row starts at 1 + 3 = 4.
    DravikAddFreeExtraArticle(obj);
    EXPECT_EQ(GetPropOrNil(obj, &DravikProp::NoOfDrawers), 3);
    EXPECT_EQ(Entries(obj), (std::vector<std::string> {"NewArticle_1  3", "NewArticle_2  4",
                                                       "Q5_409.201.91 409.201.91 2"}));
    // The amount drops from 3 to 1, which is what the copy taken before the change still holds.
    // Code that edits a row should therefore pass a record that is up to date.
    DravikSetExtraArticle(&copy, "K-17", obj);
    DravikRemoveExtraArticle("NewArticle_2", obj);
    EXPECT_EQ(Entries(obj),
              (std::vector<std::string> {"NewArticle_1 K-17 1", "Q5_409.201.91 409.201.91 2"}));
    // The class keeps its empty table.
    EXPECT_EQ(DravikCountExtraEntries(DravikGetExtraTable(New(5))), 0);
}

TEST_F(ExtraTest, TheChosenListHoldsTheEntriesUnderTheirGroupsHeadings)
{
    Snapper* obj = New();
    DravikAddExtraArticle(Catalogue("Q5_409.201.91"), obj);
    DravikAddFreeExtraArticle(obj);
    // Made by hand, since the catalogue leaves out the group Other. The part of the key before the
    // underscore names the group under which the entry is listed.
    const ExtraComponentRecord other {"Other_499.000.01", "499.000.01", "Odd part", "", "", 0};
    DravikAddExtraArticle(&other, obj);
    // In the sorted list a heading comes directly before its articles, because its key is the
    // beginning of theirs: "Other" before "Other_499.000.01".
    DravikBuildChosenList(obj);
    // The groups Extra and Other get their heading too; free rows have none.
    EXPECT_EQ(ChosenKeys(), (std::vector<std::string> {"NewArticle_1", "Other", "Other_499.000.01",
                                                       "Q5", "Q5_409.201.91"}));
    EXPECT_EQ(DravikGetChosenRecord(1)->description, "Other things");
    DravikRemoveExtraArticle("Other_499.000.01", obj);
    // With its last entry gone, the group loses its heading as well once the list is built again.
    DravikBuildChosenList(obj);
    EXPECT_EQ(ChosenKeys(), (std::vector<std::string> {"NewArticle_1", "Q5", "Q5_409.201.91"}));
}

TEST_F(ExtraTest, ItemsAddUpCatalogueArticlesAndKeepFreeRowsApart)
{
    Snapper* a = New();
    Snapper* b = New(3);
    ItemList* list = NewItemList(8);
    DravikExtraGetParts(a, list);
    EXPECT_EQ(list->items->count, 0);  // a new object lists nothing
    DravikAddExtraArticle(Catalogue("Q5_409.201.91"), a);
    DravikAddExtraArticle(Catalogue("Q5_409.201.91"), b);
    DravikAddExtraArticle(Catalogue("VNBasic_VN-9105.05"), b);
    // Two free rows of one number stay two lines, each with its description.
    DravikAddFreeExtraArticle(a);
    DravikAddFreeExtraArticle(a);
    for (const auto& [key, text] :
         {std::pair {"NewArticle_1", "Mounting"}, std::pair {"NewArticle_2", "Delivery"}}) {
        ExtraComponentRecord row = *Entry(a, key);
        // The second free row was created with amount 1 + 1 = 2, as the first had no number then.
        // Both are set to 1 here, and the copy carries the amount and number along so that the
        // later edits pass the same values.
        row.amount = 1;
        row.article = "K-1";
        DravikSetExtraAmount(&row, 1, a);
        DravikSetExtraArticle(&row, "K-1", a);
        DravikSetExtraDescription(&row, text, a);
    }
    // Both objects report into one list. The screws of a and b meet under one key and add up to 2,
    // while the price stays that of a single piece, 39. A free row's key contains its row name,
    // which keeps the two K-1 rows apart, and its cost is -1.
    DravikExtraGetParts(a, list);
    DravikExtraGetParts(b, list);
    std::vector<std::string> lines;
    // The mask is the index of the last bucket, so the loop includes it; entries that share a
    // bucket are chained through next.
    for (int bucket = 0; bucket <= list->items->mask; ++bucket)
        for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[bucket]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            const auto* description =
                reinterpret_cast<const char*>(GetPropOrNil(item, &DravikProp::itemDescription));
            const auto* group =
                reinterpret_cast<const char*>(GetPropOrNil(item, &DravikProp::itemGroup));
            char line[300];
            // The description is followed by a blank and the extra text, which is why lines
            // without an extra text end in a blank and the screws end in "zinc".
            std::snprintf(line, sizeof line, "%s %g %g %s|%s", e->key, GetItemQuantity(item),
                          GetRealPropOrZero(item, &DravikProp::itemBaseCost), group, description);
            lines.push_back(line);
            EXPECT_EQ(GetPropOrNil(item, &DravikProp::itemPackage), 1);
        }
    // The order of the buckets follows the hash, not the keys, so the lines are sorted before they
    // are compared.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string> {
                  "Dravik_NewArticle_1_K-1_Extra 1 -1 ExtraArticles|Mounting ",
                  "Dravik_NewArticle_2_K-1_Extra 1 -1 ExtraArticles|Delivery ",
                  "Dravik__409.201.91_Extra 2 39 ExtraArticles|Screws 5x60 mm, 20 pieces zinc",
                  "Dravik__VN-9105.05_Extra 1 29 ExtraArticles|Vanmor felt pads, 8 pieces "}));
    DeleteItemList(list);
}

TEST_F(ExtraTest, TheTableTravelsInTheDrawingWithTextsOfAnyLength)
{
    Snapper* obj = New();
    const std::string longText(600, 'w');
    const ExtraComponentRecord free {"NewArticle_1", "K-1", longText, "", "", 2.5};
    DravikAddExtraArticle(Catalogue("Q5_409.200.90"), obj);
    DravikAddExtraArticle(&free, obj);
    // The amount is set in a step of its own, so the check of 2.5 does not depend on what adding
    // makes of the record's amount.
    DravikSetExtraAmount(&free, 2.5, obj);
    const std::string path = (dir() / "extra.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    // Written as one table of two entries, each with its six fields.
    const std::string bytes = ReadBytes(path);
    // The fields in file order are the key, the number, the description's key, the extra text, the
    // amount and the description. The amount is an eight-byte double, highest byte first: 3f f0 is
    // 1 and 40 04 is 2.5. The length 8 has to be given, as the string would otherwise end at the
    // first zero byte.
    const std::string plugs = Str("Q5_409.200.90") + Str("409.200.90") + Str("ArtWallPlugs") +
                              Str("") + std::string("\x3f\xf0\0\0\0\0\0\0", 8) +
                              Str("Wall plugs 8 mm, 20 pieces");
    EXPECT_NE(bytes.find(plugs), std::string::npos);
    EXPECT_NE(bytes.find(Str("NewArticle_1") + Str("K-1") + Str("") + Str("") +
                         std::string("\x40\x04\0\0\0\0\0\0", 8) + Str(longText)),
              std::string::npos);

    // The old object goes with the drawing, so what Find returns below can only come from the
    // file.
    ClearDrawing();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    Snapper* read = Find();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Entries(read),
              (std::vector<std::string> {"NewArticle_1 K-1 2", "Q5_409.200.90 409.200.90 1"}));
    // The entries may come back in either order, so the expected description is chosen by the key.
    for (int32_t i = 0; i < 2; ++i) {
        const ExtraComponentRecord* r = DravikGetExtraEntry(DravikGetExtraTable(read), i);
        EXPECT_EQ(r->description,
                  r->key == "NewArticle_1" ? longText : "Wall plugs 8 mm, 20 pieces");
    }
}

// A section of the tests' own, read after the product's, stores a table in the layout of the
// product data version the drawing is saved as (patched to 367 for the older layout) and reads it
// with the property's load method, as an object's table is read while the drawing is.
bool gOldLayout = false;
// The table read last. The test owns it and has to free it before the next load stores another
// pointer here.
ExtraTable* gReadBack = nullptr;
intptr_t WriteLayoutSection(PkgObject*)
{
    BinPutInt(1);
    for (const char* text : {"Q5_409.200.90", "409.200.90", "ArtWallPlugs", ""}) BinPutStr(text);
    BinPutReal(4);
    if (!gOldLayout) BinPutStr("Wall plugs, stored");
    // A mark directly after the table. If the loader takes one field too many or too few, the
    // reader does not find this number and returns 0.
    BinPutInt(0x5a17c0de);
    return 1;
}
intptr_t ReadLayoutSection(PkgObject*)
{
    // The load method stores a pointer in an integer cell, as it does for an object's property;
    // the cell starts at 0, meaning no table. No object is passed, so this works only as long as
    // the method does not need one.
    intptr_t cell = 0;
    CallPropLoadMethod(nullptr, &DravikProp::ExtraCompSymTab, &cell);
    gReadBack = reinterpret_cast<ExtraTable*>(cell);
    return BinGetInt() == 0x5a17c0de ? 1 : 0;
}

TEST_F(ExtraTest, DescriptionsAreReadFromProductDataVersion368On)
{
    PkgClass* probe = NewPkgClass("ExtraLayout", nullptr);
    SetPkgSlot(probe, kSlotWriteSectionB, &WriteLayoutSection);
    SetPkgSlot(probe, kSlotReadSectionB, &ReadLayoutSection);
    PutPkg("ExtraLayout", NewPkg(probe));
    for (bool old : {false, true}) {
        SCOPED_TRACE(old ? 367 : 652);
        gOldLayout = old;
        const std::string path = (dir() / (old ? "layout-367.zr" : "layout-652.zr")).string();
        ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
        if (old) {
            std::string bytes = ReadBytes(path);
            // Turns each 652 in the file into 367. Both take four bytes, so nothing behind them
            // moves, and the loop ends because each round removes one occurrence.
            for (size_t at = bytes.find(Int(652)); at != std::string::npos;
                 at = bytes.find(Int(652)))
                bytes.replace(at, 4, Int(367));
            WriteBytes(path, bytes);
        }
        ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
        ASSERT_EQ(DravikCountExtraEntries(gReadBack), 1);
        const ExtraComponentRecord* r = DravikGetExtraEntry(gReadBack, 0);
        // In the older layout the description stays empty after reading, although its key is there
        // and has a text.
        EXPECT_EQ(r->description, old ? "" : "Wall plugs, stored");
        EXPECT_EQ(r->descriptionKey, "ArtWallPlugs");
        EXPECT_EQ(r->amount, 4);
        DravikFreeExtraTable(&gReadBack);
    }
}

TEST_F(ExtraTest, CountsOfMinusOneAndZeroGiveNoTable)
{
    const std::string path = (dir() / "table.bin").string();
    for (const std::string& bytes : {Int(-1), Int(0)}) {
        // The 77 behind the count shows that the loader read the four bytes of the count and
        // nothing more.
        WriteBytes(path, bytes + Int(77));
        ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
        ExtraTable* table = DravikCopyExtraTable(nullptr);
        EXPECT_EQ(DravikLoadExtraTable(&table), 1);
        EXPECT_EQ(table, nullptr);
        EXPECT_EQ(BinGetInt(), 77);
        BinClose();
    }
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    DravikSaveExtraTable(nullptr);
    // The file has to be closed before its bytes are read back. A missing table is written as the
    // count -1 alone.
    ASSERT_EQ(BinClose(), 0);
    EXPECT_EQ(ReadBytes(path), Int(-1));
}

TEST_F(ExtraTest, TheListSymbolIsARuledSheetUnderItsLabel)
{
    Snapper* obj = New();
    Graph* graph = GetObjGraph(obj);
    ASSERT_NE(graph, nullptr);
    int rects = 0, lines = 0, texts = 0;
    // Adds each comparison's 0 or 1 to its counter. Only the collection's direct members are
    // counted, so wrapping the rules in a group of their own would change the numbers.
    for (Graph* node = static_cast<GCollection*>(graph)->first; node; node = node->next) {
        rects += node->kind == kGPolygon;
        lines += node->kind == kGVector;
        texts += node->kind == kGText;
    }
    // The frame, the sheet, the label and 14 rules (15 equal bands).
    EXPECT_EQ(rects, 2);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(lines, 14);
    const RectValue box = GetGraphBounds(graph);
    // From -0.56 with a width of 1.12 the symbol reaches to 0.56, so it is centred on the object's
    // origin.
    EXPECT_NEAR(box.x, -0.56, 1e-9);
    EXPECT_NEAR(box.width, 1.12, 1e-6);
    // Turning is refused.
    double angle = 1;
    // The method is called through its slot in the class, which stores it without its real
    // signature. The cast must agree with the function registered there; the method refuses by
    // setting the angle to 0.
    reinterpret_cast<void (*)(Snapper*, double*, double)>(ClassSlots(klass_)[57])(obj, &angle, 1);
    EXPECT_EQ(angle, 0);
}
