// The workbook reader of our velkmso.dll on workbooks made by tools/make-xls.py (python3-xlwt,
// with the records xlwt does not write put in by hand), and the library's entries as the
// program calls them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libs/velkmso/xlsbook.h"

using namespace velkmso;

namespace {

const std::string kData = ZR_VELKMSO_DATA;

std::vector<std::string> Column(const char* file, const char* letters, char decimal,
                                int32_t first = 1, int32_t last = 3000)
{
    XlsSheet sheet;
    EXPECT_EQ(ReadXlsFile((kData + "/" + file).c_str(), &sheet), kXlsOk) << file;
    return XlsReadColumn(sheet, XlsColumnIndex(letters), first, last, decimal);
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(XlsBook, ReadsEveryKindOfCellRecord)
{
    using V = std::vector<std::string>;
    // Shared strings, LABEL records, an article typed as a number, an empty row kept in place.
    EXPECT_EQ(Column("records.xls", "A", '.'),
              (V {"Article", "401.200.15", "402.060.21", "403.090.33", "404.060.40", "405.090.52",
                  "Dummy", "", "", "406.090.61", "40812345", "407.100.75", "408 030 80"}));
    // RK and MULRK (whole and hundredths), NUMBER, formulas' numbers, text and boolean.
    EXPECT_EQ(Column("records.xls", "C", ','),
              (V {"Price", "365", "129,5", "1234,567", "49,9", "89.5", "TRUE", "10", "", "-12,75",
                  "1e-07", "2495", "149"}));
    EXPECT_EQ(Column("records.xls", "C", '.')[2], "129.5");
    // MULRK's second cell, a BOOLERR boolean; the error value of row 8 is left empty.
    EXPECT_EQ(Column("records.xls", "D", ','), (V {"Pack", "1", "2,25", "", "", "", "FALSE"}));
    V b = Column("records.xls", "B", '.');
    ASSERT_EQ(b.size(), 12u);
    EXPECT_EQ(b[3], "Gro\xdf"
                    "e T\xfcr \x96 \x80");         // UTF-16 shared string in Windows-1252
    EXPECT_EQ(b[8], std::string(9000, 'x'));       // runs on over a CONTINUE record
    EXPECT_EQ(b[9], "Shoe rack \x96 90 cm");       // the string after it
    EXPECT_EQ(b[11], "Schiebet\xfcr \x96 Eiche");  // LABEL in UTF-16
}

TEST(XlsBook, ReadsOnlyTheRowsAsked)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Column("records.xls", "A", '.', 2, 4),
              (V {"401.200.15", "402.060.21", "403.090.33"}));
    EXPECT_EQ(Column("records.xls", "A", '.', 7, 9), (V {"Dummy"}));
    EXPECT_TRUE(Column("records.xls", "E", '.').empty());
    EXPECT_TRUE(Column("records.xls", "A", '.', 5, 4).empty());
    EXPECT_EQ(Column("catalogue.xls", "C", '.').size(), 13u);
    // A workbook small enough to lie in the compound file's mini stream.
    EXPECT_EQ(Column("small.xls", "C", '.'), (V {"Price", "365", "129.5"}));
}

TEST(XlsBook, RefusesWhatIsNoWholeWorkbook)
{
    XlsSheet sheet;
    EXPECT_EQ(ReadXlsFile((kData + "/no-such.xls").c_str(), &sheet), kXlsCannotOpen);
    std::vector<uint8_t> whole = Bytes(kData + "/records.xls");
    ASSERT_GT(whole.size(), 4096u);
    std::vector<uint8_t> text(whole.size(), 'x');
    EXPECT_EQ(ReadXlsBytes(text, &sheet), kXlsNotCompound);
    for (size_t cut : {size_t(600), whole.size() / 2, whole.size() - 100}) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        EXPECT_NE(ReadXlsBytes(part, &sheet), kXlsOk) << cut;
        EXPECT_TRUE(sheet.cells.empty()) << cut;
    }
    EXPECT_EQ(ReadXlsBytes(whole, &sheet), kXlsOk);
    EXPECT_FALSE(sheet.cells.empty());
}

TEST(XlsBook, ColumnLettersAndNumberTexts)
{
    struct {
        const char* letters;
        int32_t index;
    } columns[] = {{"A", 0},   {"c", 2}, {"Z", 25},  {"AA", 26}, {"IV", 255},
                   {"IW", -1}, {"", -1}, {"A1", -1}, {"AAA", -1}};
    for (auto& c : columns) EXPECT_EQ(XlsColumnIndex(c.letters), c.index) << c.letters;
    struct {
        double value;
        char decimal;
        const char* text;
    } numbers[] = {{365, ',', "365"},      {89.5, ',', "89,5"},
                   {-0.0, '.', "0"},       {0.1 + 0.2, '.', "0.3"},
                   {1e15, '.', "1e+15"},   {123456789012345.0, '.', "123456789012345"},
                   {-12.75, ',', "-12,75"}};
    for (auto& n : numbers) EXPECT_EQ(XlsNumberText(n.value, n.decimal), n.text) << n.text;
}

namespace {

// velkmso.dll beside the test, loaded by its full path as the program loads it.
class VelkMsoDll : public ::testing::Test {
protected:
    void SetUp() override
    {
        char path[MAX_PATH];
        DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string folder(path, length);
        folder = folder.substr(0, folder.find_last_of("\\/"));
        module_ = LoadLibraryA((folder + "\\velkmso.dll").c_str());
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override
    {
        if (module_) FreeLibrary(module_);
    }
    template <typename F> F Entry(const char* name)
    {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }
    HMODULE module_ = nullptr;
};

}  // namespace

TEST_F(VelkMsoDll, OffersTheBaseEntriesAndTheFourTheImportCalls)
{
    for (const char* name :
         {"GetDllVersion", "SetMainWindowHandle", "SetIsDeveloper", "SetUserHome",
          "DeleteStringVector", "DeleteFloatVector", "ZrExcelStart", "ZrExcelEnd",
          "ZrExcelSetCurrentWorkbook", "ZrExcelReadColumn"})
        EXPECT_NE(Entry<void*>(name), nullptr) << name;
    for (const char* name : {"ZrExcelWriteCell", "ZrExcelReadCell", "ZrExcelSetVisible"})
        EXPECT_EQ(Entry<void*>(name), nullptr) << name;
    EXPECT_EQ(Entry<int32_t (*)()>("GetDllVersion")() / 100, 2);
}

TEST_F(VelkMsoDll, ReadsAColumnOfTheCurrentWorkbook)
{
    auto start = Entry<int32_t (*)(int32_t, int32_t)>("ZrExcelStart");
    auto end = Entry<int32_t (*)(int32_t, int32_t)>("ZrExcelEnd");
    auto book = Entry<int32_t (*)(int32_t, const char*)>("ZrExcelSetCurrentWorkbook");
    auto read =
        Entry<int32_t (*)(int32_t, const char*, void*, int32_t, int32_t)>("ZrExcelReadColumn");
    auto del = Entry<void (*)(void*)>("DeleteStringVector");
    int32_t id = start(1, 0);
    ASSERT_NE(id, -1);
    char** texts = reinterpret_cast<char**>(1);
    // No workbook yet, then one that is none: nothing is read.
    EXPECT_EQ(read(id, "A", &texts, 1, 3000), 0);
    EXPECT_EQ(texts, nullptr);
    EXPECT_EQ(book(id, (kData + "/no-such.xls").c_str()), 0);
    EXPECT_EQ(read(id, "A", &texts, 1, 3000), 0);
    EXPECT_EQ(book(id, (kData + "/catalogue.xls").c_str()), 1);
    ASSERT_EQ(read(id, "A", &texts, 1, 3000), 1);
    ASSERT_NE(texts, nullptr);
    std::vector<std::string> got;
    for (char** t = texts; *t; ++t) got.push_back(*t);
    ASSERT_EQ(got.size(), 13u);
    EXPECT_EQ(got[0], "Article");
    EXPECT_EQ(got[2], "401.200.15");
    del(&texts);
    EXPECT_EQ(texts, nullptr);
    EXPECT_EQ(read(id, "A1", &texts, 1, 3000), 0);
    EXPECT_EQ(end(id, 1), 1);
    EXPECT_EQ(end(id, 1), 0);
    EXPECT_EQ(read(id, "A", &texts, 1, 3000), 0);
    // Two connections are apart.
    int32_t a = start(1, 0), b = start(1, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(book(a, (kData + "/records.xls").c_str()), 1);
    EXPECT_EQ(read(b, "A", &texts, 1, 3000), 0);
    end(a, 1);
    end(b, 1);
}
