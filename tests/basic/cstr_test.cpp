// CStr value semantics, CStrFormat growth and cut, and the zero-terminated helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/seq.h"
#include "tests/support/report_capture.h"

// Checks CStr through its public behaviour: the text, Length and BufferSize, which for a value
// made from text is the length plus one. Cases that expect error reports derive from ReportCapture
// and read what Reports() gathered. The language cases write small settings files, load them into
// caches that the whole process shares, and empty those caches in TearDown. The binary case writes
// and reads through one open file that no call names, so each BinOpen is paired with a BinClose
// before the file is used again.
TEST(CStr, NullAndEmptySourcesGiveTheEmptyText)
{
    CStr fromNull(static_cast<const char*>(nullptr));
    EXPECT_STREQ(fromNull, "");
    EXPECT_EQ(fromNull.Length(), 0);
    // Even the empty text owns one byte, its terminator, so code that reads the pointer never has
    // to deal with null.
    EXPECT_EQ(fromNull.BufferSize(), 1);
    EXPECT_TRUE(fromNull.IsEmpty());

    CStr assigned("abc");
    assigned = static_cast<const char*>(nullptr);
    EXPECT_STREQ(assigned, "");
    EXPECT_EQ(assigned.BufferSize(), 1);
}

TEST(CStr, CopiesHoldExactlyLengthPlusOneBytes)
{
    CStr a("hello");
    CStr b(a);
    CStr c;
    c = a;
    for (const CStr* s : {&a, &b, &c}) {
        EXPECT_STREQ(*s, "hello");
        EXPECT_EQ(s->BufferSize(), 6);
    }
    // Never shared: each value has its own buffer.
    EXPECT_NE(static_cast<const char*>(a), static_cast<const char*>(b));
    EXPECT_NE(static_cast<const char*>(a), static_cast<const char*>(c));
}

TEST(CStr, SizedBufferIsWritableAndEmpty)
{
    CStr buffer(64);
    EXPECT_EQ(buffer.BufferSize(), 64);
    EXPECT_STREQ(buffer, "");
    // Writes straight into the buffer through the reference that operator[] gives. Length is 7
    // afterwards, so it follows the terminator in the bytes and not the size asked for.
    snprintf(&buffer[0], buffer.BufferSize(), "%s", "written");
    EXPECT_STREQ(buffer, "written");
    EXPECT_EQ(buffer.Length(), 7);
}

TEST(CStr, SelfAssignmentAndOwnPointersAreSafe)
{
    CStr s("abcdef");
    const char* before = s;
    s = s;
    EXPECT_STREQ(s, "abcdef");
    // The cast picks the assignment from a plain pointer; without it this would be the copy
    // assignment again.
    s = static_cast<const char*>(s);
    EXPECT_EQ(static_cast<const char*>(s), before);  // the very own pointer changes nothing
    // The source lies inside the buffer being replaced, so the new text must be copied before the
    // old buffer goes. Skipping two characters leaves four, hence a buffer of 5.
    s = static_cast<const char*>(s) + 2;             // into the middle of the own text
    EXPECT_STREQ(s, "cdef");
    EXPECT_EQ(s.BufferSize(), 5);
}

TEST(CStr, Concatenation)
{
    CStr s("ab");
    EXPECT_STREQ(s + CStr("cd"), "abcd");
    EXPECT_STREQ(s + "cd", "abcd");
    EXPECT_STREQ(s + static_cast<const char*>(nullptr), "ab");
    // An int is appended as decimal text, while the char below is appended as a character and not
    // as its code. The sums are new values: s still holds "ab" on every line here.
    EXPECT_STREQ(s + -42, "ab-42");
    EXPECT_STREQ(s + 'x', "abx");
    EXPECT_EQ((s + "cd").BufferSize(), 5);

    s += CStr("1");
    s += "2";
    s += '3';
    s += static_cast<const char*>(nullptr);
    EXPECT_STREQ(s, "ab123");
    EXPECT_EQ(s.BufferSize(), 6);
}

TEST(CStr, ComparisonsUseUnsignedBytes)
{
    CStr low("a");
    CStr high("\xe9");
    EXPECT_TRUE(low < high);  // 0xE9 sorts after 'a' as an unsigned byte
    EXPECT_TRUE(high > low);
    EXPECT_TRUE(CStr("ab") < CStr("abc"));  // a prefix sorts first
    EXPECT_FALSE(CStr("x") < CStr("x"));
    EXPECT_FALSE(CStr("x") > CStr("x"));
    EXPECT_TRUE(CStr("x") == "x");
    EXPECT_TRUE(CStr("x") != CStr("y"));
    EXPECT_TRUE("x" == CStr("x"));

    // The second argument of Compare picks the case rule: 1 compares bytes as they are, 0 ignores
    // letter case. That is why "abc" against "ABC" gives 0 with 0, but 1 with 1, as 'a' (97) is
    // above 'A' (65).
    EXPECT_EQ(CStr("b").Compare(CStr("a"), 1), 1);
    EXPECT_EQ(CStr("a").Compare(CStr("\xe9"), 1), -1);
    EXPECT_EQ(CStr("abc").Compare(CStr("ABC"), 0), 0);
    EXPECT_LT(CStr("ABC").Compare(CStr("abd"), 0), 0);
    // Folding changes the order, not just equality: as plain bytes 'B' (66) would sort before 'a'
    // (97).
    EXPECT_GT(CStr("B").Compare(CStr("a"), 0), 0);
    EXPECT_EQ(CStr("abc").Compare(CStr("ABC"), 1), 1);
}

TEST(CStr, MidAndFind)
{
    CStr s("abcdef");
    EXPECT_STREQ(s.Mid(2), "cdef");
    EXPECT_STREQ(s.Mid(2, 100), "cdef");
    // A negative start counts as 0 and does not shorten the count, so two characters come back. A
    // start past the end gives the whole text, and a negative count means up to the end.
    EXPECT_STREQ(s.Mid(-5, 2), "ab");
    EXPECT_STREQ(s.Mid(7), "abcdef");
    EXPECT_STREQ(s.Mid(4, -1), "ef");
    EXPECT_EQ(s.Mid(1, 2).BufferSize(), 3);

    // Find takes the same case flag as Compare, and gives a zero-based position or -1.
    EXPECT_EQ(CStr("xxabc").Find(CStr("ABC"), 0), 2);
    EXPECT_EQ(CStr("xxabc").Find(CStr("ABC"), 1), -1);
    EXPECT_EQ(CStr("xxabc").Find(CStr("bc"), 1), 3);
}

TEST(CStr, ToLowerPlainFoldsOnlyAsciiLetters)
{
    CStr s("AbZ\xc9-1");
    s.ToLower(0);
    EXPECT_STREQ(s, "abz\xc9-1");
}

// The hash starts at 0 and, for each byte, multiplies by 33 and xors the byte in. For "AB": 65
// after the first byte, then 65 * 33 = 2145 (0x861), xor 0x42 = 0x823.
TEST(CStr, HashIsTimes33XorSignedByte)
{
    // Expected values computed independently with python3.
    EXPECT_EQ(CStrHash(CStr("AB")), 0x823u);
    // The byte is widened with its sign, so 0xE9 enters as 0xFFFFFFE9. Widening it unsigned would
    // give 0xE9 here and change the hash of accented texts.
    EXPECT_EQ(CStrHash(CStr("\xe9")), 0xffffffe9u);
    EXPECT_EQ(CStrHash(CStr("abcdefghijklmnop")), 0xf27cf910u);
    EXPECT_EQ(CStrHash(CStr("Z\xfcrich")), 0x2e288a96u);
    EXPECT_EQ(CStrHash(CStr("")), 0u);
}

class CStrIndex : public ReportCapture { };

TEST_F(CStrIndex, LengthGivesTheTerminatorWithoutReport)
{
    CStr s("abc");
    // Valid indexes run from 0 to Length inclusive, so reading the terminator is no error.
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[1], 'b');
    EXPECT_TRUE(Reports().empty());
}

TEST_F(CStrIndex, BadIndexIsReportedInDeveloperModeAndReadsTheFirstByte)
{
    CStr s("abc");
    // Comparing addresses shows that a bad index yields a reference to the first character itself,
    // not to a spare byte.
    EXPECT_EQ(&s[-1], &s[0]);
    EXPECT_TRUE(ReportedOnce("CStr::operator[] bounds error, index -1", "kernel/basic/cstr", 264));
    Reports().clear();
    EXPECT_EQ(s[4], 'a');
    EXPECT_TRUE(ReportedOnce("CStr::operator[] bounds error, index 4", "kernel/basic/cstr", 264));
}

TEST_F(CStrIndex, BadIndexIsSilentOutsideDeveloperMode)
{
    // Only the report depends on the mode; the fallback to the first byte stays the same.
    SetDeveloperMode(0, 0);
    CStr s("abc");
    EXPECT_EQ(s[4], 'a');
    EXPECT_EQ(s[-7], 'a');
    EXPECT_TRUE(Reports().empty());
}

TEST(CStrFormat, Formats)
{
    EXPECT_STREQ(CStrFormat("%s-%d-%c", "a", 12, 'z'), "a-12-z");
    CStr format("<%d>");
    EXPECT_STREQ(CStrFormat(format, 7), "<7>");
    // The result is sized to its text, whatever room the formatting needed on the way.
    EXPECT_EQ(CStrFormat("%d", 123).BufferSize(), 4);
}

TEST(CStrFormat, GrowsUntilTheTextFitsAndCutsAt32768)
{
    // Lengths around every doubling step, and beyond the cut.
    for (int length : {0, 127, 128, 129, 256, 257, 4000, 32767, 32768, 32769, 40000}) {
        std::string text(length, 'q');
        text.back() = length > 0 ? 'Z' : text.back();
        CStr result = CStrFormat("%s", text.c_str());
        // 32768 characters still fit whole; 32769 and 40000 keep their first 32768, which drops
        // the closing 'Z'.
        int expected = length < 32768 ? length : 32768;
        ASSERT_EQ(result.Length(), expected) << length;
        EXPECT_EQ(result.BufferSize(), expected + 1);
        EXPECT_EQ(std::string(result), text.substr(0, expected));
    }
}

TEST(CStrFormat, VariantWritesTheDestination)
{
    // A va_list can be started only inside a function with a variable argument list, so this
    // wrapper supplies one for CStrFormatV.
    struct Local {
        static void Run(CStr& out, const char* format, ...)
        {
            va_list args;
            va_start(args, format);
            CStrFormatV(out, format, args);
            va_end(args);
        }
    };
    CStr out("old");
    Local::Run(out, "%s=%d", "n", 5);
    EXPECT_STREQ(out, "n=5");
}

TEST(StringHelpers, CopyAndReplace)
{
    EXPECT_EQ(CopyStr(nullptr), nullptr);
    char* copy = CopyStr("text");
    EXPECT_STREQ(copy, "text");

    char* held = copy;
    // Were the old text released before this check, the source would be gone before it could be
    // copied.
    ReplaceStr(&copy, copy);  // the very stored pointer: nothing
    EXPECT_EQ(copy, held);
    ReplaceStr(&copy, "other");
    EXPECT_STREQ(copy, "other");
    ReplaceStr(&copy, nullptr);
    EXPECT_EQ(copy, nullptr);
}

TEST(StringHelpers, EqualOrBothNull)
{
    EXPECT_EQ(StrEqualOrBothNull(nullptr, nullptr), 1);
    // Null and the empty text count as different here, unlike in CStr, where null becomes empty.
    EXPECT_EQ(StrEqualOrBothNull(nullptr, ""), 0);
    EXPECT_EQ(StrEqualOrBothNull("", nullptr), 0);
    EXPECT_EQ(StrEqualOrBothNull("a", "a"), 1);
    EXPECT_EQ(StrEqualOrBothNull("a", "b"), 0);
}

TEST(StringHelpers, TrimBlanks)
{
    char out[32];
    EXPECT_STREQ(TrimBlanks(out, "  a b\t"), "a b");
    EXPECT_STREQ(TrimBlanks(out, "   "), "");
    // The byte 0xA0 is trimmed like a space or a tab.
    EXPECT_STREQ(TrimBlanks(out, "\xa0x\xa0"), "x");
    // Source and destination may be the same array, since trimming only moves text towards the
    // front.
    char same[] = " \tin place ";
    EXPECT_STREQ(TrimBlanks(same, same), "in place");
}

TEST(StringHelpers, LowerEscapeReplace)
{
    EXPECT_EQ(ToLowerChar('Q'), 'q');
    EXPECT_EQ(ToLowerChar('\xc9'), '\xc9');
    char out[32];
    EXPECT_STREQ(ToLowerStr(out, "MiXeD 1"), "mixed 1");
    EXPECT_EQ(HasChar("abc", 'c'), 1);
    EXPECT_EQ(HasChar("abc", 'd'), 0);
    // Each character found in the third argument gets a backslash before it, so five characters
    // grow to seven here; the destination must have room for that.
    EXPECT_STREQ(EscapeChars(out, "a\"b\\c", "\"\\"), "a\\\"b\\\\c");
    EXPECT_STREQ(EscapeChars(out, "a\"b", nullptr), "a\"b");

    char bounded[8];
    memset(bounded, 'x', sizeof bounded);
    // The limit of 5 counts characters without the terminator, so up to 6 bytes are written:
    // indexes 0 to 5.
    EXPECT_STREQ(CopyReplacing(bounded, "a/b:cdefgh", 5, "/:", '_'), "a_b_c");
    EXPECT_EQ(bounded[6], 'x');  // nothing written past the terminator
    EXPECT_STREQ(CopyReplacing(bounded, "ab", 5, nullptr, '_'), "ab");
}

TEST(StringHelpers, SortStringArrayByUnsignedBytes)
{
    const char* texts[] = {"b", "a", "B", "\xe9", "ab"};
    // Upper case comes first ('B' is 0x42, 'a' is 0x61) and 0xE9 last; signed bytes would put 0xE9
    // at the front.
    SortStringArray(5, texts);
    const char* expected[] = {"B", "a", "ab", "b", "\xe9"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(texts[i], expected[i]) << i;
}

class SortStringArrayReport : public ReportCapture { };

TEST_F(SortStringArrayReport, NegativeCountIsReportedAndSortsNothing)
{
    const char* texts[] = {"b", "a"};
    SortStringArray(-1, texts);
    EXPECT_STREQ(texts[0], "b");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].find("ASSERT: stack inconsistency\n"), 0u);
    EXPECT_NE(Reports()[0].find("File: \"kernel/basic/stack\", Line: 16"), std::string::npos);
}

TEST(SharedFunctions, PairsAndConstants)
{
    Pair* pair = NewPair(3, -4);
    EXPECT_EQ(pair->first, 3);
    EXPECT_EQ(pair->second, -4);
    // The pair belongs to the caller and is released with free, not delete.
    free(pair);
    EXPECT_EQ(ReturnNull(), nullptr);
    EXPECT_EQ(ReturnFalse(), 0);
    EXPECT_EQ(ReturnTrue(), 1);
}

namespace {

// A language folder in a temporary place, with the settings caches emptied afterwards.
class LanguageFiles : public ReportCapture {
protected:
    // Without this, later tests in the same process would go on grouping and sorting by the
    // settings loaded here.
    void TearDown() override
    {
        FreeDecimalCache();
        FreeSortCache();
        ReportCapture::TearDown();
    }
    std::string Write(const char* name, const std::string& bytes)
    {
        std::filesystem::path path = dir() / "zzlang" / name;
        WriteBytes(path, bytes);
        return path.string();
    }
};

}  // namespace

TEST_F(LanguageFiles, GroupThousandsUsesTheLanguageSeparator)
{
    // The comma in double quotes is the separator expected between groups of three, counted from
    // the right: 1234567 becomes 1, 234 and 567.
    ASSERT_EQ(LoadDecimalSettings(Write("decimal.res", "'.' \",\"\n").c_str()), 1);
    struct Case {
        const char* digits;
        const char* grouped;
    } cases[] = {{"123", "123"},          {"1234", "1,234"}, {"1234567", "1,234,567"},
                 {"123456", "123,456"},   {"", ""},          {"-1234", "-1,234"},
                 {"-123456", "-,123,456"}};
    for (const Case& c : cases) {
        CStr text(c.digits);
        EXPECT_STREQ(text.GroupThousands(), c.grouped) << c.digits;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LanguageFiles, ToLowerByLanguageAndCollatedSorts)
{
    // B sorts before A in this language, and E-acute pairs with e-acute.
    ASSERT_EQ(LoadSortSettings(Write("sort.res", "'B','b'\n'A','a'\n'\xc9','\xe9'\n").c_str()), 1);
    // The literal is split because B is a hex digit: written together, the escape would swallow
    // it.
    CStr text("\xc9"
              "B-a");
    EXPECT_STREQ(text.ToLower(1), "\xe9"
                                  "b-a");
    CStr plain("\xc9"
               "B");
    // With 0 the loaded pairs are ignored and only ASCII letters fold.
    EXPECT_STREQ(plain.ToLower(0), "\xc9"
                                   "b");

    strseq* s = NewStrSeq(2);
    for (const char* t : {"\xe9", "ab", "ba"}) AppendStrSeq(s, t);
    SortStrSeqCollated(s);
    // The order of the pairs in the file decides, so "ba" precedes "ab", the reverse of byte
    // order.
    EXPECT_STREQ(GetStrSeq(s, 0), "ba");
    EXPECT_STREQ(GetStrSeq(s, 1), "ab");
    EXPECT_STREQ(GetStrSeq(s, 2), "\xe9");
    DeleteStrSeq(s);

    strpseq* pairs = NewStrPSeq(2);
    AppendStrPSeq(pairs, "ab", nullptr);
    AppendStrPSeq(pairs, "ba", nullptr);
    SortStrPSeqCollated(pairs);
    EXPECT_STREQ(GetFirstStrPSeq(pairs)->key, "ba");
    DeleteStrPSeq(pairs);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LanguageFiles, BinarySaveAndLoad)
{
    std::string path = Write("value.bin", "");
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(path.c_str(), "wb"), 1);
    CStr("hello").BinSave();
    BinPutInt(1);
    BinPutByte(9);  // not a string value
    BinClose();
    // A saved text is the int 1 with its high byte first, the byte 3, the characters and a
    // terminator: 11 bytes. The int and byte put by hand add 5. The explicit length 16 is needed
    // because the expected bytes contain zeros.
    EXPECT_EQ(ReadBytes(path), std::string("\0\0\0\1\3hello\0\0\0\0\1\x09", 16));

    ASSERT_EQ(BinOpen(path.c_str(), "rb"), 1);
    CStr loaded("old");
    loaded.BinLoad();
    EXPECT_STREQ(loaded, "hello");
    EXPECT_EQ(loaded.BufferSize(), 6);
    loaded.BinLoad();
    EXPECT_STREQ(loaded, "hello");  // no string value there: unchanged
    // The second BinLoad met 9 where the first found 3. Only that byte is put back; the int before
    // it stays consumed.
    EXPECT_EQ(BinGetByte(), 9);     // and the byte was put back
    BinClose();
}
