// The customer file: the bytes a save writes, the rule that refuses one customer twice (and
// keeps the old file then), what a read makes of files without pictures or without the table,
// and the order by name.
#include "dravik/main/customerdb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "tests/dravik/main/pricelist_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

namespace fs = std::filesystem;

// Tests write customer.db in two ways. Save goes through the product's own writer, and Write puts
// down hand-made text for layouts the writer does not produce. Results are checked as whole file
// bytes or through DravikLoadCustomerDb, so spacing and column order count as well as the values.
// Entry fills a record by position, and the texts a test leaves out stay as CustomerEntry
// initialises them.
CustomerEntry Entry(std::initializer_list<const char*> texts)
{
    CustomerEntry entry;
    int32_t i = 0;
    for (const char* text : texts) entry.text[i++] = text;
    return entry;
}

class CustomerDb : public PriceListTest {
protected:
    void SetUp() override
    {
        PriceListTest::SetUp();
        fs::create_directories(GetUserDataDir());
    }
    std::string File() const { return DravikCustomerDbPath(); }
    // Saves where the duplicate notice, when one comes, is answered; whether one came.
    bool Save(const CustomerList& list, int32_t expected)
    {
        // The answerer must exist before the save starts, because the notice comes up inside that
        // call.
        NoticeAnswerer answer("Ok");
        EXPECT_EQ(DravikSaveCustomerDb(list, nullptr), expected);
        return answer.Stop();
    }
    // Ends just before the SIZE line, the first that depends on the customers, so each test
    // appends its own size and tuples. The key column comes first, then the nine texts in the
    // order of the entry's array.
    static constexpr const char* kHead = "/DravikMain\n@VERSION 100\n\n((TABLE CustomerTable)\n"
                                         " (SCHEMA ((STR code (visible false))\n"
                                         "          (STR cust1 (visible false))\n"
                                         "          (STR cust2 (visible false))\n"
                                         "          (STR cust3 (visible false))\n"
                                         "          (STR deliv1 (visible false))\n"
                                         "          (STR deliv2 (visible false))\n"
                                         "          (STR deliv3 (visible false))\n"
                                         "          (STR contact (visible false))\n"
                                         "          (STR phone (visible false))\n"
                                         "          (STR icon (visible false))))\n";
};

TEST_F(CustomerDb, TheFileHoldsTheKeyAndTheNineTextsOfEachCustomer)
{
    ASSERT_EQ(DravikCustomerDbPath(), std::string(GetUserDataDir()) + "/customer.db");
    EXPECT_FALSE(Save({}, kCustomersSaved));
    // SIZE is not simply the number of tuples: an empty list still writes 2, while the three
    // customers below write 3.
    EXPECT_EQ(Read(File()), std::string(kHead) + " (SIZE 2)\n (TUPLES))\n");

    // The key joins the first three texts with underscores, and empty ones keep their separators:
    // "Zeta", "a", "b" gives Zeta_a_b, and "Ola Nord" alone gives Ola Nord__. The names are
    // already in byte order, so the sorting read returns them at the same indexes.
    const CustomerList list = {
        Entry({"Lena \"L\" Berg", "Storgatan 1", "111 22 Exempelby", "Berg AB", "Hamnv\xe4gen 3",
               "111 23 Exempelby", "Lena", "+46 8 555 0123", "C:\\pics\\lena.bmp"}),
        Entry({"Ola Nord", "", "", "", "", "", "", "", ""}),
        Entry({"Zeta", "a", "b", "", "", "", "", "", ""}),
    };
    EXPECT_FALSE(Save(list, kCustomersSaved));
    EXPECT_EQ(Read(File()),
              std::string(kHead) +
                  " (SIZE 3)\n (TUPLES\n"
                  "  (\"Lena \\\"L\\\" Berg_Storgatan 1_111 22 Exempelby\" \"Lena \\\"L\\\" Berg\" "
                  "\"Storgatan 1\" \"111 22 Exempelby\" \"Berg AB\" \"Hamnv\xe4gen 3\" "
                  "\"111 23 Exempelby\" \"Lena\" \"+46 8 555 0123\" \"C:\\\\pics\\\\lena.bmp\")\n"
                  "  (\"Ola Nord__\" \"Ola Nord\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\")\n"
                  "  (\"Zeta_a_b\" \"Zeta\" \"a\" \"b\" \"\" \"\" \"\" \"\" \"\" \"\")))\n");
    // Read back unchanged, quotes and backslashes too.
    const CustomerList back = DravikLoadCustomerDb();
    ASSERT_EQ(back.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i)
        for (int32_t t = 0; t < kCustomerEntryTexts; ++t)
            EXPECT_EQ(back[i].text[t], list[i].text[t]);
}

TEST_F(CustomerDb, NameAddressAndAreaCodeMakeACustomer)
{
    struct Case {
        const char* what;
        CustomerEntry a, b;
        bool duplicate;
    };
    // Only the first three texts decide, compared with case: six differing other texts still make
    // a duplicate, but "ek" against "Ek" does not.
    const Case cases[] = {
        {"another area code", Entry({"Ek", "Gatan 1", "111"}), Entry({"Ek", "Gatan 1", "112"}),
         false},
        {"all else differs", Entry({"Ek", "Gatan 1", "111", "X", "Y", "Z", "P", "1", "a.bmp"}),
         Entry({"Ek", "Gatan 1", "111", "Q", "R", "S", "T", "2", "b.bmp"}), true},
        {"the case of a letter", Entry({"ek", "Gatan 1", "111"}), Entry({"Ek", "Gatan 1", "111"}),
         false},
        {"two never filled in", Entry({}), Entry({}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a file whose content differs from the list under test, so
        // unchanged bytes afterwards prove that nothing was written.
        const CustomerList before = {Entry({"Before", "", ""})};
        ASSERT_FALSE(Save(before, kCustomersSaved));
        const std::string old = Read(File());
        // The entry in between shows that more than neighbours are compared. The index reported is
        // that of the later twin, 2, not of the first at 0.
        const CustomerList list = {c.a, Entry({"Between"}), c.b};
        EXPECT_EQ(DravikFindDuplicateCustomer(list), c.duplicate ? 2 : -1);
        EXPECT_EQ(Save(list, c.duplicate ? kCustomersDuplicate : kCustomersSaved), c.duplicate);
        // A refused save writes nothing.
        EXPECT_EQ(Read(File()) == old, c.duplicate);
    }
}

TEST_F(CustomerDb, AFailedWriteKeepsTheOldFile)
{
    ASSERT_FALSE(Save({Entry({"Kept"})}, kCustomersSaved));
    const std::string old = Read(File());
    // A folder with the temporary file's name makes opening that file for writing fail, before
    // customer.db is touched.
    fs::create_directories(File() + ".tmp");  // the temporary file cannot be made
    // No duplicate notice is expected here; the failure shows in the result and the reported
    // message.
    EXPECT_FALSE(Save({Entry({"New"})}, kCustomersNotWritten));
    EXPECT_TRUE(Reported("Can't save database"));
    EXPECT_EQ(Read(File()), old);
    fs::remove(File() + ".tmp");
}

TEST_F(CustomerDb, ReadingSortsByNameAndFillsWhatAFileLacks)
{
    // No file, and a file without the table: no customers.
    EXPECT_TRUE(DravikLoadCustomerDb().empty());
    Write(File(), "/DravikMain\n\n((TABLE Other)\n (SCHEMA ((STR code)))\n (SIZE 2)\n (TUPLES\n  "
                  "(\"x\")))\n");
    EXPECT_TRUE(DravikLoadCustomerDb().empty());
    // Without the picture column and the key; in byte order, capitals first.
    Write(File(),
          "/DravikMain\n\n((TABLE CustomerTable)\n (SCHEMA ((STR cust1)\n (STR phone)))\n"
          " (SIZE 3)\n (TUPLES\n  (\"bert\" \"3\")\n  (\"\xc5sa\" \"4\")\n  (\"Berta\" \"2\")\n"
          "  (\"Adam\" \"1\")))\n");
    // Columns are matched by name: phone is second in this file but lands in text 7. The phone
    // digits number the expected order, so they also show that a row's texts move with its name.
    // Byte 0xc5 sorts after the ASCII letters, as an unsigned value.
    const CustomerList list = DravikLoadCustomerDb();
    // All four tuples are read although the table states SIZE 3.
    ASSERT_EQ(list.size(), 4u);
    const char* const names[] = {"Adam", "Berta", "bert", "\xc5sa"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list[i].text[0], names[i]);
        EXPECT_EQ(list[i].text[kCustomerPicture], "");
        EXPECT_EQ(list[i].text[1], "");
        EXPECT_EQ(list[i].text[7], std::to_string(i + 1));
    }
}

}  // namespace
