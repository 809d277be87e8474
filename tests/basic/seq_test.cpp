// Sequences: growth, first/last layout, compaction, removal, ownership, sorting, files, dumps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/seq.h"
#include "tests/support/report_capture.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<int32_t> Elements(const seq* s)
{
    std::vector<int32_t> out;
    for (int i = s->first; i <= s->last; ++i) out.push_back(s->cells[i]);
    return out;
}

std::vector<std::string> Strings(const strseq* s)
{
    std::vector<std::string> out;
    for (int i = s->first; i <= s->last; ++i) out.push_back(s->cells[i] ? s->cells[i] : "<null>");
    return out;
}

}  // namespace

TEST(Seq, NewSequenceIsEmptyWithZeroedBuffer)
{
    seq* s = NewSeq(4);
    EXPECT_EQ(s->capacity, 4);
    EXPECT_EQ(s->first, 0);
    EXPECT_EQ(s->last, -1);
    EXPECT_EQ(CountSeq(s), 0);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(s->cells[i], 0);
    DeleteSeq(s);

    seq* variable = nullptr;
    InitSeq(&variable, 3);
    ASSERT_NE(variable, nullptr);
    seq* held = variable;
    InitSeq(&variable, 9);
    EXPECT_EQ(variable, held);
    EXPECT_EQ(variable->capacity, 3);
    DeleteSeq(variable);
}

TEST(Seq, AppendGrowsToTwiceTheNeededCount)
{
    // (start capacity, appends) -> capacity after them.
    struct Case {
        int capacity, appends, expected;
    } cases[] = {{0, 1, 2}, {0, 3, 6}, {4, 4, 4}, {4, 5, 10}, {1, 2, 4}, {4, 11, 22}};
    for (const Case& c : cases) {
        seq* s = NewSeq(c.capacity);
        int32_t* cells = nullptr;
        for (int i = 0; i < c.appends; ++i) cells = AppendSeq(s, 100 + i);
        EXPECT_EQ(s->capacity, c.expected) << c.capacity << "+" << c.appends;
        EXPECT_EQ(cells, s->cells);
        EXPECT_EQ(CountSeq(s), c.appends);
        for (int i = 0; i < c.appends; ++i) EXPECT_EQ(GetSeq(s, i), 100 + i);
        EXPECT_EQ(s->cells[s->capacity], 0);  // the spare cell
        DeleteSeq(s);
    }
}

TEST(Seq, PutBeyondTheEndGrowsAndWidens)
{
    seq* s = NewSeq(4);
    PutSeq(s, 9, 7);
    EXPECT_EQ(s->capacity, 20);
    EXPECT_EQ(s->first, 0);
    EXPECT_EQ(s->last, 9);
    EXPECT_EQ(CountSeq(s), 10);
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
    DeleteSeq(s);
}

TEST(Seq, PutBeforeFirstMovesFirstAndKeepsDeadCells)
{
    seq* s = NewSeq(8);
    for (int i = 0; i < 7; ++i) AppendSeq(s, 10 + i);
    for (int i = 0; i < 5; ++i) RemoveFirstSeq(s);
    EXPECT_EQ(s->first, 5);
    EXPECT_EQ(s->cells[3], 0);  // removal from the front zeroes the vacated cell
    s->cells[3] = 33;           // dead cells keep whatever they hold
    s->cells[4] = 44;
    PutSeq(s, 2, 99);
    EXPECT_EQ(s->first, 2);
    EXPECT_EQ(s->last, 6);
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {99, 33, 44, 15, 16}));
    DeleteSeq(s);
}

TEST(Seq, InsertShiftsUp)
{
    seq* s = NewSeq(3);
    AppendSeq(s, 1);
    AppendSeq(s, 3);
    InsertSeq(s, 1, 2);
    InsertSeq(s, 0, 0);
    InsertSeq(s, 4, 4);  // one past the last appends
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {0, 1, 2, 3, 4}));
    EXPECT_EQ(s->capacity, 8);
    DeleteSeq(s);
}

TEST(Seq, QueueCompactionMovesOnlyAfterFiftyDeadCells)
{
    seq* s = NewSeq(4);
    for (int i = 0; i < 60; ++i) AppendSeq(s, i);
    for (int i = 0; i < 49; ++i) EXPECT_EQ(RemoveFirstSeq(s), i);
    CompactSeq(s);
    EXPECT_EQ(s->first, 49);  // 49 in front: nothing moves
    EXPECT_EQ(s->last, 59);
    EXPECT_EQ(RemoveFirstSeq(s), 49);
    CompactSeq(s);
    EXPECT_EQ(s->first, 0);
    EXPECT_EQ(s->last, 9);
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {50, 51, 52, 53, 54, 55, 56, 57, 58, 59}));
    AppendSeq(s, 60);
    EXPECT_EQ(GetLastSeq(s), 60);
    EXPECT_EQ(s->last, 10);
    DeleteSeq(s);
}

TEST(Seq, PopLeavesTheValueInItsCell)
{
    seq* s = NewSeq(4);
    AppendSeq(s, 5);
    AppendSeq(s, 6);
    EXPECT_EQ(PopSeq(s), 6);
    EXPECT_EQ(s->last, 0);
    EXPECT_EQ(s->cells[1], 6);
    EXPECT_EQ(RemoveLastSeq(s), 5);
    EXPECT_EQ(s->cells[0], 0);
    EXPECT_EQ(CountSeq(s), 0);
    DeleteSeq(s);
}

TEST(Seq, RemoveAtValueSearchReverseSort)
{
    seq* s = NewSeq(2);
    for (int32_t v : {4, -1, 7, 4, 2, 4}) AppendSeq(s, v);
    EXPECT_EQ(RemoveSeqAt(s, 1), -1);
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {4, 7, 4, 2, 4}));
    EXPECT_EQ(s->cells[5], 0);
    RemoveSeqValue(s, 4);
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {7, 2}));
    RemoveSeqValue(s, 99);
    EXPECT_EQ(IsInSeq(s, 2), 1);
    EXPECT_EQ(IsInSeq(s, 4), 0);

    for (int32_t v : {-5, 3, 0x7fffffff, -2147483647 - 1}) AppendSeq(s, v);
    ReverseSeq(s);
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {-2147483647 - 1, 0x7fffffff, 3, -5, 2, 7}));
    SortSeq(s);
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {-2147483647 - 1, -5, 2, 3, 7, 0x7fffffff}));
    SortSeqBy(s, [](int32_t a, int32_t b) { return (b > a) - (b < a); });
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {0x7fffffff, 7, 3, 2, -5, -2147483647 - 1}));
    DeleteSeq(s);
}

TEST(Seq, CopyKeepsTheIndexes)
{
    seq* s = NewSeq(8);
    for (int i = 0; i < 6; ++i) AppendSeq(s, i);
    for (int i = 0; i < 3; ++i) RemoveFirstSeq(s);
    seq* copy = CopySeq(s);
    EXPECT_EQ(copy->capacity, 8);
    EXPECT_EQ(copy->first, 3);
    EXPECT_EQ(copy->last, 5);
    EXPECT_EQ(Elements(copy), (std::vector<int32_t> {3, 4, 5}));
    EXPECT_NE(copy->cells, s->cells);
    ClearSeq(s);
    EXPECT_EQ(s->first, 0);
    EXPECT_EQ(s->last, -1);
    EXPECT_EQ(s->capacity, 8);
    EXPECT_EQ(s->cells[4], 0);
    DeleteSeq(s);
    DeleteSeq(copy);
}

TEST(Seq, CellsAre32BitOnEveryArchitecture)
{
    static_assert(sizeof(seq {}.cells[0]) == 4, "seq cells are 32-bit");
    seq* s = NewSeq(0);
    AppendSeq(s, -1);
    EXPECT_EQ(GetSeq(s, 0), -1);
    DeleteSeq(s);
}

class SeqReports : public ReportCapture { };

TEST_F(SeqReports, MisuseIsReportedAndChangesNothing)
{
    seq* s = NewSeq(2);
    EXPECT_EQ(PopSeq(s), 0);
    EXPECT_TRUE(ReportedOnce("seq bounds error", "kernel/basic/seq", 156));

    struct Case {
        int32_t (*op)(seq*);
        const char* message;
        int line;
    } cases[] = {
        {[](seq* q) { return GetFirstSeq(q); }, "no more elements", 164},
        {[](seq* q) { return GetLastSeq(q); }, "no more elements", 171},
        {[](seq* q) { return GetSeq(q, 0); }, "index out of bounds", 178},
        {[](seq* q) { return RemoveFirstSeq(q); }, "no more elements", 276},
        {[](seq* q) { return RemoveLastSeq(q); }, "no more elements", 285},
        {[](seq* q) { return RemoveSeqAt(q, 0); }, "index out of bounds", 294},
        {[](seq* q) {
             PutSeq(q, -1, 5);
             return int32_t {0};
         },
         "index out of bounds", 219},
    };
    for (const Case& c : cases) {
        Reports().clear();
        EXPECT_EQ(c.op(s), 0);
        EXPECT_TRUE(ReportedOnce(c.message, "kernel/basic/seq", c.line)) << c.line;
        EXPECT_EQ(s->first, 0);
        EXPECT_EQ(s->last, -1);
        EXPECT_EQ(s->capacity, 2);
    }
    Reports().clear();
    EXPECT_EQ(GetSeqOrNull(s, 0), 0);
    EXPECT_EQ(GetSeqOrNull(s, -3), 0);
    EXPECT_TRUE(Reports().empty());
    DeleteSeq(s);
}

TEST_F(SeqReports, InsertOutsideTheElementsIsRefused)
{
    seq* s = NewSeq(2);
    AppendSeq(s, 1);
    InsertSeq(s, 5, 9);
    InsertSeq(s, -1, 9);
    EXPECT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Elements(s), (std::vector<int32_t> {1}));
    DeleteSeq(s);
}

TEST(PSeq, RemovalIsByIdentity)
{
    pseq* s = NewPSeq(2);
    int a = 1, b = 1, c = 2;
    AppendPSeq(s, &a);
    AppendPSeq(s, &b);
    AppendPSeq(s, &a);
    AppendPSeq(s, &c);
    EXPECT_EQ(IndexOfPSeq(s, &a), 2);  // the last occurrence
    EXPECT_EQ(RemovePSeq(s, &a), &a);
    EXPECT_EQ(IndexOfPSeq(s, &a), 0);
    EXPECT_EQ(IsInSeq(s, &b), 1);
    RemoveAllPSeq(s, &b);
    EXPECT_EQ(IsInSeq(s, &b), 0);
    EXPECT_EQ(CountSeq(s), 2);
    EXPECT_EQ(GetPSeq(s, 0), &a);
    EXPECT_EQ(GetPSeq(s, 1), &c);

    InsertPSeq(s, 1, &b);
    EXPECT_EQ(RemovePSeqAt(s, 1), &b);
    EXPECT_EQ(PopPSeq(s), &c);
    EXPECT_EQ(s->cells[1], &c);  // a pop leaves its cell
    ResetPSeq(s);
    EXPECT_EQ(CountSeq(s), 0);
    EXPECT_EQ(s->cells[0], &a);  // cells untouched by a reset
    ClearPSeq(s);
    EXPECT_EQ(s->cells[0], nullptr);
    DeleteSeq(s);
}

TEST(PSeq, QueueSortCopy)
{
    pseq* s = NewPSeq(1);
    int values[60];
    for (int i = 0; i < 60; ++i) {
        values[i] = 59 - i;
        AppendPSeq(s, &values[i]);
    }
    for (int i = 0; i < 55; ++i) EXPECT_EQ(RemoveFirstPSeq(s), &values[i]);
    CompactPSeq(s);
    EXPECT_EQ(s->first, 0);
    EXPECT_EQ(s->last, 4);
    SortPSeqBy(s, [](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    for (int i = 0; i < 5; ++i) EXPECT_EQ(*static_cast<int*>(GetPSeq(s, i)), i);
    pseq* copy = CopyPSeq(s);
    EXPECT_EQ(GetLastPSeq(copy), GetLastPSeq(s));
    EXPECT_EQ(GetFirstPSeq(copy), &values[59]);
    EXPECT_EQ(RemoveLastPSeq(copy), &values[55]);
    DeleteSeq(s);
    DeleteSeq(copy);
}

TEST_F(SeqReports, PSeqReportsAbsentElement)
{
    pseq* s = NewPSeq(2);
    int a = 0, b = 0;
    AppendPSeq(s, &a);
    EXPECT_EQ(RemovePSeq(s, &b), nullptr);
    EXPECT_TRUE(ReportedOnce("no such element", "kernel/basic/pseq", 276));
    EXPECT_EQ(CountSeq(s), 1);
    Reports().clear();
    RemoveAllPSeq(s, &b);  // silent
    PopPSeq(s);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(PopPSeq(s), nullptr);
    EXPECT_TRUE(ReportedOnce("pseq bounds error", "kernel/basic/pseq", 142));
    DeleteSeq(s);
}

TEST(FSeq, ValuesCopyAndDump)
{
    fseq* s = NewFSeq(0);
    AppendFSeq(s, 2.7);
    AppendFSeq(s, -1.5);
    InsertFSeq(s, 0, 0.25);
    PutFSeq(s, 4, 8.0);
    EXPECT_EQ(s->capacity, 6);
    EXPECT_DOUBLE_EQ(GetFSeq(s, 0), 0.25);
    EXPECT_DOUBLE_EQ(GetFSeq(s, 3), 0.0);
    EXPECT_DOUBLE_EQ(GetLastFSeq(s), 8.0);
    EXPECT_DOUBLE_EQ(GetFSeqOrZero(s, 5), 0.0);
    fseq* copy = CopyFSeq(s);
    EXPECT_DOUBLE_EQ(GetFirstFSeq(copy), 0.25);
    EXPECT_EQ(CountSeq(copy), 5);
    DeleteSeq(copy);

    ClearFSeq(s);
    AppendFSeq(s, 2.7);
    AppendFSeq(s, -1.5);
    TempDir folder("seq");
    std::string path = (folder.path() / "dump.txt").string();
    FILE* out = fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    DumpFSeq(s, out);
    fclose(out);
    EXPECT_EQ(ReadBytes(path), "[FSEQ 2 -1 ]");
    DeleteSeq(s);
}

TEST(Dumps, SeqAndStrSeqText)
{
    TempDir folder("seq");
    std::string path = (folder.path() / "dump.txt").string();
    FILE* out = fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    seq* s = NewSeq(2);
    AppendSeq(s, -3);
    AppendSeq(s, 40);
    DumpSeq(s, out);
    strseq* t = NewStrSeq(2);
    AppendStrSeq(t, "a b");
    AppendStrSeq(t, "");
    DumpStrSeq(t, out);
    fclose(out);
    EXPECT_EQ(ReadBytes(path), "[SEQ -3 40 ][STRSEQ \"a b\" \"\" ]");
    DeleteSeq(s);
    DeleteStrSeq(t);
}

TEST(StrSeq, OwnsCopiesOfItsStrings)
{
    strseq* s = NewStrSeq(1);
    char text[] = "one";
    AppendStrSeq(s, text);
    text[0] = 'X';
    EXPECT_STREQ(GetStrSeq(s, 0), "one");
    AppendStrSeq(s, nullptr);
    PutStrSeq(s, 1, "two");
    InsertStrSeq(s, 0, "zero");
    PutStrSeq(s, 5, "five");
    EXPECT_EQ(Strings(s),
              (std::vector<std::string> {"zero", "one", "two", "<null>", "<null>", "five"}));
    char* taken = RemoveStrSeqAt(s, 1);
    EXPECT_STREQ(taken, "one");
    free(taken);
    RemoveLastStrSeq(s);
    EXPECT_EQ(Strings(s), (std::vector<std::string> {"zero", "two", "<null>", "<null>"}));
    EXPECT_STREQ(GetFirstStrSeq(s), "zero");
    EXPECT_EQ(DeleteStrSeq(s), 0);
}

TEST(StrSeq, PoppedStringStaysOwnedUntilItsCellIsReused)
{
    strseq* s = NewStrSeq(4);
    AppendStrSeq(s, "a");
    AppendStrSeq(s, "b");
    char* popped = PopStrSeq(s);
    EXPECT_STREQ(popped, "b");
    EXPECT_EQ(CountSeq(s), 1);
    // Reusing the cell frees it; inserting over it as well (a leak checker would see both).
    AppendStrSeq(s, "c");
    PopStrSeq(s);
    InsertStrSeq(s, 0, "d");
    EXPECT_EQ(Strings(s), (std::vector<std::string> {"d", "a"}));
    PopStrSeq(s);
    ClearStrSeq(s);  // frees the popped string with the rest
    EXPECT_EQ(CountSeq(s), 0);
    DeleteStrSeq(s);
}

TEST(StrSeq, SearchAndRemovalByText)
{
    strseq* s = NewStrSeq(2);
    for (const char* t : {"x", "dup", "y", "dup", "dup", "z"}) AppendStrSeq(s, t);
    EXPECT_EQ(IndexOfStrSeq(s, "dup"), 4);
    EXPECT_EQ(IsInStrSeq(s, "y"), 1);
    EXPECT_EQ(IsInStrSeq(s, "Y"), 0);
    char* removed = RemoveStrSeq(s, "dup");
    EXPECT_STREQ(removed, "dup");
    free(removed);
    EXPECT_EQ(IndexOfStrSeq(s, "dup"), 3);
    AppendStrSeq(s, "dup");
    RemoveAllStrSeq(s, "dup");
    EXPECT_EQ(Strings(s), (std::vector<std::string> {"x", "y", "z"}));
    RemoveStrSeqIf(s, 'y', [](const char* text, intptr_t word) { return int {text[0] == word}; });
    EXPECT_EQ(Strings(s), (std::vector<std::string> {"x", "z"}));
    DeleteStrSeq(s);
}

TEST(StrSeq, SortsCopyJoin)
{
    strseq* s = NewStrSeq(2);
    for (const char* t : {"b", "\xe9", "B", "a", "ab"}) AppendStrSeq(s, t);
    SortStrSeq(s);
    EXPECT_EQ(Strings(s), (std::vector<std::string> {"B", "a", "ab", "b", "\xe9"}));
    SortStrSeqBy(s, [](const char* a, const char* b) { return strcmp(b, a); });
    EXPECT_EQ(Strings(s), (std::vector<std::string> {"\xe9", "b", "ab", "a", "B"}));
    strseq* copy = CopyStrSeq(s);
    EXPECT_NE(copy->cells[0], s->cells[0]);
    EXPECT_EQ(Strings(copy), Strings(s));
    char* joined = JoinStrSeq(copy);
    EXPECT_STREQ(joined, "\xe9"
                         "babaB");
    free(joined);
    DeleteStrSeq(s);
    DeleteStrSeq(copy);
}

TEST(StrSeq, SplitLines)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\r\nc", {"a", "b", "c"}},
        {"a\nb\nc", {"a", "b", "c"}},
        {"a\rb\n\nc\r\n", {"a", "b", "", "c", ""}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        strseq* s = SplitLines(c.text);
        EXPECT_EQ(Strings(s), c.lines) << c.text;
        EXPECT_GE(s->capacity, 8);
        DeleteStrSeq(s);
    }
    std::string longLine(5000, 'w');
    strseq* s = SplitLines((longLine + "\nend").c_str());
    EXPECT_EQ(Strings(s), (std::vector<std::string> {longLine, "end"}));
    DeleteStrSeq(s);
}

TEST(StrSeq, FileWriteAndReadBack)
{
    TempDir folder("seq");
    std::string path = (folder.path() / "lines.txt").string();
    strseq* s = NewStrSeq(2);
    std::string longLine(600, 'L');
    AppendStrSeq(s, "first\n");
    AppendStrSeq(s, (longLine + "\n").c_str());
    AppendStrSeq(s, "no end");
    WriteStrSeqFile(s, path.c_str());
    DeleteStrSeq(s);

    strseq* read = ReadStrSeqFile(path.c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Strings(read), (std::vector<std::string> {"first\n", longLine.substr(0, 511),
                                                        longLine.substr(511) + "\n", "no end"}));
    DeleteStrSeq(read);

    EXPECT_EQ(ReadStrSeqFile(nullptr), nullptr);
    strseq* missing = ReadStrSeqFile((folder.path() / "missing.txt").string().c_str());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(CountSeq(missing), 0);
    DeleteStrSeq(missing);
    WriteStrSeqFile(nullptr, path.c_str());
}

TEST_F(SeqReports, StrSeqMisuse)
{
    strseq* s = NewStrSeq(2);
    EXPECT_EQ(PopStrSeq(s), nullptr);
    EXPECT_TRUE(ReportedOnce("strseq bounds error", "kernel/basic/strseq", 139));
    Reports().clear();
    EXPECT_EQ(RemoveStrSeq(s, "nothing"), nullptr);
    EXPECT_TRUE(ReportedOnce("no such element", "kernel/basic/strseq", 288));
    Reports().clear();
    PutStrSeq(s, -2, "x");
    EXPECT_TRUE(ReportedOnce("index out of bounds", "kernel/basic/strseq", 196));
    Reports().clear();
    EXPECT_EQ(GetStrSeq(s, 0), nullptr);
    EXPECT_TRUE(ReportedOnce("index out of bounds", "kernel/basic/strseq", 161));
    EXPECT_EQ(CountSeq(s), 0);
    DeleteStrSeq(s);
}

TEST(StrPSeq, PairsKeyedByText)
{
    strpseq* s = NewStrPSeq(1);
    int v1 = 1, v2 = 2, v3 = 3;
    char key[] = "beta";
    StrPair* made = AppendStrPSeq(s, key, &v1);
    key[0] = 'X';
    EXPECT_STREQ(made->key, "beta");
    AppendStrPSeq(s, "alpha", &v2);
    AppendStrPSeq(s, "beta", &v3);
    AppendStrPSeq(s, "gamma", &v1);
    EXPECT_EQ(IndexOfStrPSeq(s, "beta"), 2);
    EXPECT_EQ(FindStrPSeq(s, "beta")->value, &v3);
    EXPECT_EQ(FindStrPSeq(s, "delta"), nullptr);
    EXPECT_EQ(IsInStrPSeq(s, "alpha"), 1);

    StrPair probe = {const_cast<char*>("beta"), nullptr};
    StrPair* removed = RemoveStrPSeqByKey(s, &probe);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->value, &v3);
    free(removed->key);
    free(removed);

    SortStrPSeq(s);
    EXPECT_STREQ(GetFirstStrPSeq(s)->key, "alpha");
    EXPECT_STREQ(GetLastStrPSeq(s)->key, "gamma");
    SortStrPSeqDescending(s);
    EXPECT_STREQ(GetStrPSeq(s, 0)->key, "gamma");
    SortStrPSeqBy(s, [](const StrPair* a, const StrPair* b) {
        return *static_cast<int*>(a->value) - *static_cast<int*>(b->value);
    });
    EXPECT_STREQ(GetStrPSeq(s, 2)->key, "alpha");

    RemoveFirstStrPSeq(s);
    EXPECT_EQ(s->first, 1);
    RemoveLastStrPSeq(s);
    StrPair* taken = RemoveStrPSeqAt(s, 1);
    ASSERT_NE(taken, nullptr);
    free(taken->key);
    free(taken);
    EXPECT_EQ(CountSeq(s), 0);
    AppendStrPSeq(s, "left", nullptr);
    DeleteStrPSeq(s);
}

TEST_F(SeqReports, StrPSeqMisuse)
{
    strpseq* s = NewStrPSeq(2);
    EXPECT_EQ(GetFirstStrPSeq(s), nullptr);
    EXPECT_TRUE(ReportedOnce("no more elements", "kernel/basic/strpseq", 180));
    Reports().clear();
    StrPair probe = {const_cast<char*>("k"), nullptr};
    EXPECT_EQ(RemoveStrPSeqByKey(s, &probe), nullptr);
    EXPECT_TRUE(ReportedOnce("no such element", "kernel/basic/strpseq", 364));
    Reports().clear();
    RemoveFirstStrPSeq(s);
    EXPECT_TRUE(ReportedOnce("no more elements", "kernel/basic/strpseq", 322));
    DeleteStrPSeq(s);
}
