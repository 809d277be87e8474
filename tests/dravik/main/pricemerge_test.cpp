// The carry-over of the user's prices from a previous installation's price database: prices and
// comments taken, rows of the old file added, an unusable old file kept as price.bak, and the old
// file removed only once the merged database is written.
#include "dravik/main/pricemerge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "kernel/dbms/dbms.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Shares only 401.200.15 with kOld; the other two articles must come through a merge unchanged.
const char kNew[] = R"(/DravikMain

((TABLE PriceList)
 (SCHEMA ((STR article)
          (STR comment)
          (FLOAT price)))
 (SIZE 4)
 (TUPLES
  ("401.200.15" "Gable 35x200 cm" 365)
  ("402.060.21" "Wire shelf" 129)
  ("409.000.01" "New in this version" 99)))
)";

// One article that kNew has too, with another comment and price, and one that only the old file
// knows, so a merge has both a row to change and a row to add.
const char kOld[] = R"(/DravikMain

((TABLE PriceList)
 (SCHEMA ((STR article)
          (STR comment)
          (FLOAT price)))
 (SIZE 4)
 (TUPLES
  ("401.200.15" "Our gable" 350.5)
  ("399.000.07" "Discontinued, still sold" 42)))
)";

// Readable and with the right table, but without the price column, so there is nothing to carry
// over.
const char kOldWithoutPrice[] = R"(/DravikMain

((TABLE PriceList)
 (SCHEMA ((STR article)
          (STR comment)))
 (SIZE 4)
 (TUPLES
  ("401.200.15" "Our gable")))
)";

using Rows = std::map<std::string, std::pair<std::string, double>>;

// Each test puts price.db and price.db.old into the folder, runs the merge on it and compares the
// files by bytes or the rows through Prices().
class PriceMergeTest : public ReportCapture {
protected:
    PriceMergeTest() : ReportCapture("pricemerge") { }

    fs::path At(const char* name) const { return dir() / name; }
    std::string Folder() const { return dir().string(); }

    Rows Prices() const
    {
        // Keyed by article, so the order of the rows in the file does not matter. A database that
        // does not open gives an empty map.
        Rows rows;
        DBMSDatabase* database = DBMSOpenDb(At("price.db").string().c_str());
        if (!database) return rows;
        const DBMSTable* table = DBMSFindTable(database, "PriceList");
        // The conditional yields a copy of the vector, which lives as long as the loop; the tuples
        // it points to still belong to the database.
        for (const DBMSTuple* tuple : table ? table->tuples : std::vector<DBMSTuple*> {}) {
            const char* article = nullptr;
            const char* comment = nullptr;
            // Stays -1 if the column cannot be read, which keeps a missing price apart from a
            // price of 0.
            double price = -1;
            DBMSGetStr(table, tuple, "article", &article);
            DBMSGetStr(table, tuple, "comment", &comment);
            DBMSGetFloat(table, tuple, "price", &price);
            // Copies the texts into strings, because the pointers lead into the database that is
            // deleted after the loop.
            rows[article ? article : ""] = {comment ? comment : "", price};
        }
        DBMSDeleteDb(database);
        return rows;
    }
};

TEST_F(PriceMergeTest, TheUsersPricesAreCarriedIntoTheNewDatabase)
{
    WriteBytes(At("price.db"), kNew);
    WriteBytes(At("price.db.old"), kOld);
    DravikMergeResult result = DravikMergePriceDbIn(Folder().c_str());
    EXPECT_EQ(result.status, kMergeDone);
    // 401.200.15 was changed and 399.000.07 added. The two articles found only in the new file do
    // not count.
    EXPECT_EQ(result.changed, 2);
    EXPECT_EQ(Prices(), (Rows {{"401.200.15", {"Our gable", 350.5}},
                               {"402.060.21", {"Wire shelf", 129}},
                               {"409.000.01", {"New in this version", 99}},
                               {"399.000.07", {"Discontinued, still sold", 42}}}));
    EXPECT_FALSE(fs::exists(At("price.db.old")));
    EXPECT_FALSE(fs::exists(At("price.bak")));

    // Without an old file nothing happens.
    const std::string merged = ReadBytes(At("price.db"));
    // The old file went with the first merge, so a second call finds no work and must leave
    // price.db byte for byte as it is.
    EXPECT_EQ(DravikMergePriceDbIn(Folder().c_str()).status, kMergeNothing);
    EXPECT_EQ(ReadBytes(At("price.db")), merged);
}

TEST_F(PriceMergeTest, AFailedWriteKeepsBothFiles)
{
    WriteBytes(At("price.db"), kNew);
    WriteBytes(At("price.db.old"), kOld);
    // The writer's file beside the database cannot be made.
    fs::create_directories(At("price.db.tmp"));
    EXPECT_EQ(DravikMergePriceDbIn(Folder().c_str()).status, kMergeWriteFailed);
    // A failed write must not leave a half-merged price.db, and the old file has to stay, because
    // the user's prices are nowhere else.
    EXPECT_EQ(ReadBytes(At("price.db")), kNew);
    EXPECT_EQ(ReadBytes(At("price.db.old")), kOld);
    fs::remove(At("price.db.tmp"));
    // The next start merges.
    EXPECT_EQ(DravikMergePriceDbIn(Folder().c_str()).status, kMergeDone);
    EXPECT_EQ(Prices().at("401.200.15").second, 350.5);
    EXPECT_FALSE(fs::exists(At("price.db.old")));
}

TEST_F(PriceMergeTest, AnUnreadableNewDatabaseKeepsTheOldOne)
{
    WriteBytes(At("price.db.old"), kOld);
    EXPECT_EQ(DravikMergePriceDbIn(Folder().c_str()).status, kMergeNewUnread);
    EXPECT_EQ(ReadBytes(At("price.db.old")), kOld);
    // The old file is not turned into price.db either when there is no new database to merge into.
    EXPECT_FALSE(fs::exists(At("price.db")));
}

// A price.db read only in part (a report the user ignored, or developer mode, returns to the
// reader) or one without a price table takes nothing: both files stay as they were.
TEST_F(PriceMergeTest, ANewDatabaseReadInPartOrWithoutPricesKeepsTheOldOne)
{
    // Cut just before the second row: the first article is complete, but the brackets that close
    // the table are missing.
    const std::string cut = std::string(kNew).substr(0, std::string(kNew).find("(\"402"));
    // Well formed, but its only table is Colours, so it is the missing PriceList that stops the
    // merge and not a reading error.
    const char kNoPrices[] = "/DravikMain\n\n((TABLE Colours)\n (SCHEMA ((STR name)))\n"
                             " (SIZE 1)\n (TUPLES\n  (\"white\")))\n";
    struct Case {
        std::string newFile;
        DravikMergeStatus status;
    } const cases[] = {{cut, kMergeNewUnread}, {kNoPrices, kMergeNoPriceTable}};
    for (const Case& c : cases) {
        WriteBytes(At("price.db"), c.newFile);
        WriteBytes(At("price.db.old"), kOld);
        EXPECT_EQ(DravikMergePriceDbIn(Folder().c_str()).status, c.status) << c.newFile;
        EXPECT_EQ(ReadBytes(At("price.db")), c.newFile);
        EXPECT_EQ(ReadBytes(At("price.db.old")), kOld);
    }
    // Caused by the cut file; the database without a price table is complete.
    EXPECT_TRUE(Reported("unexpected end of file"));
    fs::remove(At("price.db.old"));
}

TEST_F(PriceMergeTest, AnOldFileWithoutItsColumnsBecomesTheBackup)
{
    struct Case {
        bool bakBefore;
        bool bakIsFolder;  // the rename cannot replace it
        // The first key goes with a backup that was made, the second with one that failed because
        // a folder is in its place.
        const char* key;
    } const cases[] = {{false, false, "DravikMergeDBError1"},
                       {true, false, "DravikMergeDBError1"},
                       {true, true, "DravikMergeDBError2"}};
    for (const Case& c : cases) {
        // remove_all, since price.bak may be missing, a file or a folder with content.
        fs::remove_all(At("price.bak"));
        WriteBytes(At("price.db"), kNew);
        WriteBytes(At("price.db.old"), kOldWithoutPrice);
        if (c.bakIsFolder)
            fs::create_directories(At("price.bak") / "inside");
        else if (c.bakBefore)
            WriteBytes(At("price.bak"), "older backup");
        DravikMergeResult result = DravikMergePriceDbIn(Folder().c_str());
        EXPECT_EQ(result.status, kMergeNotUsable);
        EXPECT_STREQ(result.messageKey, c.key);
        // The substr gives back just the folder, so the expected path is the folder and
        // "/price.bak" with a forward slash, whatever separator At() uses.
        EXPECT_EQ(result.backupPath,
                  At("price.bak").string().substr(0, Folder().size()) + "/price.bak");
        EXPECT_EQ(ReadBytes(At("price.db")), kNew);
        if (!c.bakIsFolder) {
            // Where an older backup existed, its text is gone: the unusable file takes its place
            // under the same name.
            EXPECT_EQ(ReadBytes(At("price.bak")), kOldWithoutPrice);
            EXPECT_FALSE(fs::exists(At("price.db.old")));
        }
    }
    // The last case leaves price.bak as a folder with something in it, which fs::remove would
    // refuse.
    fs::remove_all(At("price.bak"));
    fs::remove(At("price.db.old"));
}

}  // namespace
