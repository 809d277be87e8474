// The rich text of Text objects: its markup (golden strings written out by hand from the format),
// what the markup reader says of broken markup, the editing primitives, the 17-bit height, and
// the binary forms of the rich text and of the label's content across file versions 480 and 481.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/gtext.h"
#include "std/common/text/richtext.h"
#include "std/common/text/rtextdata.h"
#include "tests/support/report_capture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

// Each encoded text opens with this string, and the text without characters encodes to nothing
// else. The trailing space belongs to it, because the next instruction follows directly.
const std::string kStops = "c:a:1.000000 a:1.000000 a:1.000000 a:1.000000 a:1.000000 a:1.000000 ";

// A character by a short description: its code, then font, bold, italic and height.
struct Ch {
    // Plain char, so codes above 127 can be negative here. Make turns them back into 128 to 255.
    char code;
    int font = 1;
    int bold = 0;
    int italic = 0;
    // In metres. It is stored as 2117 units of 0.0001 m and appears in the markup as h:0.211700.
    double height = 0.2117;
};

// The caller owns the result, which the tests hand to an Owned. The cast to unsigned char keeps
// '\xfc' at 252; where char is signed it would otherwise arrive as -4.
RichText* Make(const std::vector<Ch>& chars)
{
    RichText* text = NewRichText();
    for (const Ch& c : chars)
        text->chars.push_back(
            NewRichChar(static_cast<unsigned char>(c.code), c.font, c.bold, c.italic, c.height));
    return text;
}

// Every character gets the defaults of Ch, so the texts differ in their codes only and no font or
// style instruction appears between the letters.
RichText* Plain(const std::string& s)
{
    std::vector<Ch> chars;
    for (char c : s) chars.push_back({c});
    return Make(chars);
}

// Encoding also writes into the text: it sets markupEnd of the characters, which the tests read
// after calling this.
std::string Encode(RichText* text)
{
    std::string markup;
    EncodeRichText(&markup, text);
    return markup;
}

// Compares texts by their codes alone; attributes have to be checked separately. The narrowing
// keeps bytes such as 0xe4 comparable with char literals.
std::string Codes(const RichText* text)
{
    std::string s;
    for (const RichChar* c : text->chars) s.push_back(static_cast<char>(c->code));
    return s;
}

// Frees the text and its characters at the end of the scope, also when an ASSERT leaves the test
// early. It must not be copied, as both copies would free the same text.
struct Owned {
    RichText* text;
    explicit Owned(RichText* t) : text(t) { }
    ~Owned() { FreeRichText(&text); }
    RichText* operator->() const { return text; }
    // The case tables pass -1 for "no character", and the result then serves as the null caret or
    // selection end.
    RichChar* at(int i) const { return RichTextCharAt(text, i); }
};

// Strings run from s: to \x01, and > stands before the next instruction on the same line. A font
// is written as its number less one, so font 2 gives 1:, and n: drops the old styles before b: and
// i: set the new ones. In the font case c keeps font 2 and only repeats the styles as n:b:i:,
// while d returns to font 1 with 0:n:.
TEST(RichTextMarkup, GoldenStrings)
{
    // The height instruction comes once, before the first character that needs it. A text whose
    // height never changes therefore has it right after the tab stops.
    const std::string h = "h:0.211700 ";
    struct Case {
        const char* name;
        // A side of 0 means before the character, 1 means after it. For the selection, start 0
        // side 0 puts {: ahead of a, and end 1 side 1 puts }: behind b.
        std::vector<Ch> chars;
        // Caret, selection start and end by index (-1 none) with their sides.
        int caret, caretSide, start, startSide, end, endSide;
        std::string markup;
    };
    const Case cases[] = {
        {"empty", {}, -1, 1, -1, 0, -1, 0, kStops},
        {"worked example", {{'A'}, {'b'}}, 1, 1, -1, 0, -1, 0, kStops + h + "s:Ab\x01>:r:"},
        {"height 0 writes no height", {{'x', 1, 0, 0, 0}}, -1, 1, -1, 0, -1, 0, kStops + "s:x\x01"},
        {"two line breaks",
         {{'A'}, {'\n'}, {'\n'}, {'B'}},
         -1,
         1,
         -1,
         0,
         -1,
         0,
         kStops + h + "s:A\x01\n:s:\x01\n:s:B\x01"},
        {"tab", {{'A'}, {'\x01'}, {'B'}}, -1, 1, -1, 0, -1, 0, kStops + h + "s:A\x01>:t:s:B\x01"},
        {"right tab first",
         {{'\x02'}, {'B'}},
         -1,
         1,
         -1,
         0,
         -1,
         0,
         kStops + h + "s:\x01>:u:s:B\x01"},
        {"font and style changes",
         {{'a'}, {'b', 2, 1}, {'c', 2, 1, 1}, {'d'}},
         -1,
         1,
         -1,
         0,
         -1,
         0,
         kStops + h + "s:a\x01>:1:n:b:s:b\x01>:n:b:i:s:c\x01>:0:n:s:d\x01"},
        {"caret before the first", {{'A'}}, 0, 0, -1, 0, -1, 0, kStops + h + "r:s:A\x01"},
        {"selection",
         {{'a'}, {'b'}, {'c'}},
         -1,
         1,
         0,
         0,
         1,
         1,
         kStops + h + "{:s:ab\x01>:}:s:c\x01"},
        {"selection start without end",
         {{'a'}, {'b'}},
         -1,
         1,
         0,
         0,
         -1,
         0,
         kStops + h + "s:ab\x01"},
        {"umlaut", {{'\xfc'}}, -1, 1, -1, 0, -1, 0, kStops + h + "s:\xfc\x01"},
    };
    for (const Case& c : cases) {
        // The characters must exist before the caret and the selection are set, since those are
        // pointers to the text's own characters and not indices.
        Owned text(Make(c.chars));
        text->caret = text.at(c.caret);
        text->caretSide = c.caretSide;
        text->selectionStart = text.at(c.start);
        text->selectionStartSide = c.startSide;
        text->selectionEnd = text.at(c.end);
        text->selectionEndSide = c.endSide;
        EXPECT_EQ(Encode(text.text), c.markup) << c.name;
    }
}

// markupEnd is an offset into the encoded markup, counted from its start and pointing just past
// the output of that character.
TEST(RichTextMarkup, EveryCharacterKnowsWhereItsOutputEnds)
{
    Owned text(Make({{'A'}, {'\x01'}, {'b', 2}, {'\n'}}));
    const std::string markup = Encode(text.text);
    // Ends with the opening of the first string, so the letter A adds exactly one byte to it.
    const std::string prefix = kStops + "h:0.211700 s:";
    EXPECT_EQ(text.at(0)->markupEnd, static_cast<int>(prefix.size() + 1));
    // The tab's own output is its closing of the string and "t:".
    EXPECT_EQ(text.at(1)->markupEnd, static_cast<int>(prefix.size() + 1 + 5));
    // The substring up to the offset shows that the font change 1: and the new string's opening
    // count as output of b, the character that needed them.
    EXPECT_EQ(markup.substr(0, text.at(2)->markupEnd), prefix + "A\x01>:t:1:s:b");
    // A line break at the end closes the string itself, so nothing follows it. After a final
    // letter one closing byte would still come, as in the long text below.
    EXPECT_EQ(text.at(3)->markupEnd, static_cast<int>(markup.size()));
}

// More than the 10,000 bytes a fixed buffer held: the markup grows and reads to its end.
TEST(RichTextMarkup, LongTextsGrowTheMarkup)
{
    Owned text(Plain(std::string(20000, 'w')));
    // Every second character turns bold, so no two neighbours share a string and each one pays for
    // a style change. The height is given in units here, 2117 for the 0.2117 m that Plain used, so
    // it causes no further instructions.
    for (int i = 0; i < 20000; i += 2) SetRichCharAttributes(text.at(i), 1, 1, 0, 2117);
    const std::string markup = Encode(text.text);
    // A change to bold costs ten bytes with its letter (\x01>:n:b:s:w) and one back to normal
    // eight, so the markup is well above this bound.
    EXPECT_GT(markup.size(), 20000u * 5);
    // The last letter ends one byte before the end, because the \x01 that closes its string
    // belongs to no character.
    EXPECT_EQ(text.at(19999)->markupEnd, static_cast<int>(markup.size()) - 1);
    EXPECT_EQ(markup.back(), '\x01');
}

// Control codes that a damaged file or a stray key could bring never reach the markup.
TEST(RichTextMarkup, ControlCodesBecomeQuestionMarks)
{
    struct Case {
        int code, stored;
    };
    // Codes 1, 2 and 10 pass because they are the tab, the right tab and the line break of the
    // model. Only the low byte counts: 0x141 becomes 0x41, the letter A.
    const Case cases[] = {{0, '?'},  {1, 1},    {2, 2},   {3, '?'},     {9, '?'},   {10, 10},
                          {13, '?'}, {31, '?'}, {32, 32}, {0xFC, 0xFC}, {255, 255}, {0x141, 'A'}};
    for (const Case& c : cases) EXPECT_EQ(RichSafeCode(c.code), c.stored) << c.code;
    Owned text(NewRichText());
    // Insertion has to apply the same replacement, since a code such as 1 inside a string would
    // end it early.
    RichTextInsertChar(text.text, 0, GetTypingAttributes());
    RichTextInsertChar(text.text, 4, GetTypingAttributes());
    EXPECT_EQ(Codes(text.text), "??");
    FreeTypingAttributes();
}

// The reader of the markup stops at the first fault with the message of the format and keeps what
// it measured before it.
class MarkupReader : public ReportCapture {
protected:
    // The name is passed to the base class, whose dir() holds the log that the tests read.
    MarkupReader() : ReportCapture("richtext") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        canvas_ = new MemCanvas(64, 64);
        measurePx_ = canvas_->px;
        // The lambda captures nothing, so it can be used as a plain function pointer. That is why
        // the window it returns is kept in a static member.
        ZrSetTextMeasurePixWindowFn([] { return measurePx_; });
    }
    void TearDown() override
    {
        // Unhook the function before the canvas goes; otherwise it would still return a window of
        // the deleted canvas.
        ZrSetTextMeasurePixWindowFn(nullptr);
        delete canvas_;
        FreeETextTabStops();
        ReportCapture::TearDown();
    }
    // Reads in binary mode so that \x01 and the line end arrive unchanged. If no log was written
    // the result is an empty string, which is what a fault-free run is compared with.
    std::string ConsoleLog() const
    {
        std::ifstream in(dir() / "c.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    MemCanvas* canvas_ = nullptr;
    static inline PixWindowRec* measurePx_ = nullptr;
};

// The text in parentheses is what the reader had not yet consumed. In the second case h is taken,
// 0 stands where the colon belongs, and the rest is shown from 0.2 on. An unknown instruction is
// reported after its colon, so q: leaves only the string behind it.
TEST_F(MarkupReader, ErrorTable)
{
    struct Case {
        const char* markup;
        const char* message;
        // True where a complete string Ab stands ahead of the fault. The string without its
        // closing \x01 does not count, so nothing is measured for it.
        bool measuredBefore;
    };
    const Case cases[] = {
        {"s:Ab\x01>: x", "DrawEText_1: ':' expected ()\n", true},
        {"s:Ab\x01 h0.2 s:c\x01", "DrawEText_1: ':' expected (0.2 s:c\x01)\n", true},
        {"s:Ab", "DrawEText_1: 'C-A' expected (Ab)\n", false},
        {"s:Ab\x01q:s:c\x01", "DrawEText_1: illegal instr 113 (q) (s:c\x01)\n", true},
        {"/:s:Ab\x01", "DrawEText_1: illegal instr 47 (/) (s:Ab\x01)\n", false},
        {"h:high s:Ab\x01", "DrawEText_1: illegal instr 104 (h) (high s:Ab\x01)\n", false},
    };
    for (const Case& c : cases) {
        // Each case must find its own message only, so the log of the previous case is removed
        // first.
        std::filesystem::remove(dir() / "c.log");
        Graph* node = NewGEText(0, 0, nullptr);
        PutGEText(node, c.markup);
        // An empty box has HugeCoord as its minimum. That value is still there afterwards if no
        // string was measured, which the last check uses.
        BoundsBox box = MakeEmptyBox();
        DrawEText(nullptr, static_cast<GEText*>(node), PointValue {0, 0}, 0, 100, &box, nullptr);
        DeleteGraph(node);
        EXPECT_EQ(ConsoleLog(), c.message) << c.markup;
        EXPECT_EQ(box.min.x != HugeCoord, c.measuredBefore) << c.markup;
    }
}

// The markup of a whole model is read to its end without a message.
TEST_F(MarkupReader, EncodedModelsReadWithoutFault)
{
    // Chosen to bring many instructions into one markup: both kinds of tab, an empty line, changes
    // of font, style and height, a selection across line breaks and a caret before the first
    // character.
    Owned text(Make({{'T'},
                     {'\x01'},
                     {'e', 2, 1},
                     {'\n'},
                     {'\n'},
                     {'\x02'},
                     {'x', 3, 0, 1},
                     {'t', 4, 1, 1, 0.5}}));
    text->selectionStart = text.at(2);
    text->selectionEnd = text.at(5);
    text->caret = text.at(0);
    text->caretSide = 0;
    Graph* node = NewGEText(0, 0, nullptr);
    PutGEText(node, Encode(text.text).c_str());
    BoundsBox box = MakeEmptyBox();
    DrawEText(nullptr, static_cast<GEText*>(node), PointValue {0, 0}, 0, 100, &box, nullptr);
    DeleteGraph(node);
    EXPECT_EQ(ConsoleLog(), "");
    // Three lines: the last one's run at 0.5 m lies below two line gaps of 0.2117 + 0.012.
    EXPECT_GT(box.max.y, 100 * (2 * (0.2117 + 0.012)));
}

// The height is kept in units of 0.0001 m. Seventeen bits hold at most 131071, that is 13.1071 m,
// and larger values stay at this limit instead of wrapping round.
TEST(RichTextHeight, ClampedToSeventeenBits)
{
    struct Case {
        double metres;
        int units;
    };
    // Half a unit rounds up: 0.00005 gives 1 and 0.00004 gives 0. The value 1e300 requires the
    // limit to be applied before the conversion to an integer, which could not represent it.
    const Case cases[] = {{0, 0},       {0.2117, 2117},    {0.00004, 0},
                          {0.00005, 1}, {13.1071, 131071}, {13.1072, 131071},
                          {20, 131071}, {-1, 0},           {1e300, 131071}};
    for (const Case& c : cases) {
        // Font, bold and italic are all non-zero here, so a height that overwrote their bits would
        // show.
        RichChar* ch = NewRichChar('a', 2, 1, 1, c.metres);
        EXPECT_EQ(RichCharHeightUnits(ch), c.units) << c.metres;
        // The height never spills into the font or style bits.
        EXPECT_EQ(RichCharFont(ch), 2) << c.metres;
        // The sum is 2 only if both flags are still set.
        EXPECT_EQ(RichCharBold(ch) + RichCharItalic(ch), 2) << c.metres;
        // All fields together fit into the low 23 bits, so nothing may remain above them.
        EXPECT_EQ(ch->attributes >> 23, 0u) << c.metres;
        // This character was never added to a text, so no text frees it.
        delete ch;
    }
}

// RichTextCaretIndex adds one of its two numbers to the index of the caret's character: the first
// for side 1, the second for side 0. With 1 and 0 it gives the place for an insertion, with 0 and
// -1 the character before the caret. It returns -1 when there is no caret.
TEST(RichTextEdit, CaretIndexAndFirstSelected)
{
    Owned text(Plain("abc"));
    EXPECT_EQ(RichTextCaretIndex(text.text, 1, 0), -1);
    text->caret = text.at(1);
    text->caretSide = 1;
    EXPECT_EQ(RichTextCaretIndex(text.text, 1, 0), 2);
    EXPECT_EQ(RichTextCaretIndex(text.text, 0, -1), 1);
    text->caretSide = 0;
    EXPECT_EQ(RichTextCaretIndex(text.text, 1, 0), 1);
    EXPECT_EQ(RichTextCaretIndex(text.text, 0, -1), 0);
    // A character outside the text. A caret that points to it has no index and counts as no caret.
    RichChar stray {'z', 0, -1};
    text->caret = &stray;
    EXPECT_EQ(RichTextCaretIndex(text.text, 1, 0), -1);
    // A start without an end is not yet a selection, so there is no first selected character.
    text->selectionStart = text.at(1);
    EXPECT_EQ(RichTextFirstSelected(text.text), -1);
    text->selectionEnd = text.at(2);
    EXPECT_EQ(RichTextFirstSelected(text.text), 1);
    // Side 1 moves the start behind b, so the first selected character is c at index 2.
    text->selectionStartSide = 1;
    EXPECT_EQ(RichTextFirstSelected(text.text), 2);
}

// Without a caret the character goes to the end. In each case the new character becomes the caret
// with side 1, so further typing continues behind it: in ab with the caret before a, X lands at
// index 0 and the caret stands after X.
TEST(RichTextEdit, InsertAtTheCaret)
{
    struct Case {
        const char* before;
        int caret, side;
        const char* after;
        int caretAt;
    };
    const Case cases[] = {{"", -1, 1, "X", 0},
                          {"ab", -1, 1, "abX", 2},
                          {"ab", 0, 1, "aXb", 1},
                          {"ab", 0, 0, "Xab", 0},
                          {"ab", 1, 1, "abX", 2}};
    for (const Case& c : cases) {
        Owned text(Plain(c.before));
        text->caret = text.at(c.caret);
        text->caretSide = c.side;
        RichTextInsertChar(text.text, 'X', GetTypingAttributes());
        EXPECT_EQ(Codes(text.text), c.after) << c.before << c.caret << c.side;
        EXPECT_EQ(text->caret, text.at(c.caretAt));
        EXPECT_EQ(text->caretSide, 1);
        // The new character takes its font, style and height from the typing attributes and not
        // from its neighbours.
        EXPECT_EQ(text.at(c.caretAt)->attributes, GetTypingAttributes()->attributes);
    }
    FreeTypingAttributes();
}

// The sides decide whether the end characters belong to the selection: from a with side 1 to d
// with side 0 only b and c go. Without a caret before, it is placed in front of the character
// behind the gap, here d, now index 1. If nothing follows, a null caret stands for the end of the
// text.
TEST(RichTextEdit, DeleteSelection)
{
    struct Case {
        const char* name;
        int caret, caretSide, start, startSide, end, endSide;
        // 1 if characters were removed, 0 if the selection was incomplete or empty. In the latter
        // case the text stays as it was.
        int result;
        const char* after;
        // The caret afterwards by index (-1 none) and side.
        int caretAt, caretAtSide;
    };
    // In "abcd".
    const Case cases[] = {
        {"b to c inclusive", -1, 1, 1, 0, 2, 1, 1, "ad", 1, 0},
        {"start side 1, end side 0", -1, 1, 0, 1, 3, 0, 1, "ad", 1, 0},
        {"to the end", -1, 1, 2, 0, 3, 1, 1, "ab", -1, 1},
        {"the whole text", -1, 1, 0, 0, 3, 1, 1, "", -1, 1},
        {"no end", -1, 1, 1, 0, -1, 0, 0, "abcd", -1, 1},
        {"start past the last", -1, 1, 3, 1, 3, 1, 0, "abcd", -1, 1},
        {"caret inside, to the end", 3, 0, 2, 0, 3, 1, 1, "ab", 1, 1},
        {"caret inside, all", 1, 1, 0, 0, 3, 1, 1, "", -1, 1},
        {"caret outside stays", 0, 1, 2, 0, 3, 1, 1, "ab", 0, 1},
    };
    for (const Case& c : cases) {
        Owned text(Plain("abcd"));
        text->caret = text.at(c.caret);
        text->caretSide = c.caretSide;
        // The anchor starts on a character that most cases remove, so the pointer check at the end
        // covers it too.
        text->anchor = text.at(c.start);
        text->selectionStart = text.at(c.start);
        text->selectionStartSide = c.startSide;
        text->selectionEnd = text.at(c.end);
        text->selectionEndSide = c.endSide;
        EXPECT_EQ(RichTextDeleteSelection(text.text), c.result) << c.name;
        EXPECT_EQ(Codes(text.text), c.after) << c.name;
        EXPECT_EQ(text->caret, text.at(c.caretAt)) << c.name;
        // The side is compared only with a caret present; without one it has no meaning.
        if (text->caret) {
            EXPECT_EQ(text->caretSide, c.caretAtSide) << c.name;
        }
        if (c.result) {
            EXPECT_EQ(text->selectionStart, nullptr) << c.name;
            EXPECT_EQ(text->selectionEnd, nullptr) << c.name;
        }
        // Nothing points at a removed character.
        for (RichChar* p : {text->caret, text->anchor, text->selectionStart, text->selectionEnd})
            if (p) {
                // The lookup gives a negative index for a pointer that is not among the text's
                // characters, so a pointer left on a freed one is noticed.
                EXPECT_GE(RichTextIndexOf(text.text, p), 0) << c.name;
            }
    }
}

// The caret moves to the end of the previous character. In abc with the caret before c, removing c
// leaves it after b. If the first character goes, the caret stands before the new first one, and
// in an emptied text it becomes null.
TEST(RichTextEdit, RemovingTheCaretCharacterMovesTheCaret)
{
    struct Case {
        const char* before;
        int caret, side, removed;
        const char* after;
        int caretAt, caretAtSide;
    };
    const Case cases[] = {{"abc", 2, 0, 2, "ab", 1, 1},
                          {"abc", 0, 0, 0, "bc", 0, 0},
                          {"a", 0, 1, 0, "", -1, 1},
                          {"abc", 1, 1, 1, "ac", 0, 1},
                          {"abc", 0, 1, 2, "ab", 0, 1}};
    for (const Case& c : cases) {
        Owned text(Plain(c.before));
        text->caret = text.at(c.caret);
        text->caretSide = c.side;
        // The anchor always sits on the removed character. Unlike the caret it does not move to a
        // neighbour but is cleared.
        text->anchor = text.at(c.removed);
        RichTextRemoveAt(text.text, c.removed);
        EXPECT_EQ(Codes(text.text), c.after);
        EXPECT_EQ(text->caret, text.at(c.caretAt)) << c.before << c.removed;
        if (text->caret) {
            EXPECT_EQ(text->caretSide, c.caretAtSide) << c.before << c.removed;
        }
        EXPECT_EQ(text->anchor, nullptr);
    }
}

TEST(RichTextEdit, CopyAndPaste)
{
    Owned text(Make({{'a'}, {'b', 2, 1}, {'c', 3, 0, 1, 0.5}, {'d'}}));
    Owned clipboard(NewRichText());
    // No selection: the clipboard is emptied.
    clipboard->chars.push_back(NewRichChar('z', 1, 0, 0, 0.1));
    // A caret alone is nothing to copy. The call returns 0 and also drops the old z, so a later
    // paste cannot bring back stale content.
    text->caret = text.at(0);
    EXPECT_EQ(RichTextCopySelection(text.text, clipboard.text), 0);
    EXPECT_TRUE(clipboard->chars.empty());
    // b and c, with their attributes.
    text->caret = nullptr;
    text->selectionStart = text.at(0);
    // Side 1 at a and side 0 at d leave both out, so the copy consists of b and c.
    text->selectionStartSide = 1;
    text->selectionEnd = text.at(3);
    text->selectionEndSide = 0;
    EXPECT_EQ(RichTextCopySelection(text.text, clipboard.text), 1);
    // An ASSERT, because the following lines access both characters by index.
    ASSERT_EQ(Codes(clipboard.text), "bc");
    EXPECT_EQ(clipboard.at(0)->attributes, text.at(1)->attributes);
    EXPECT_EQ(clipboard.at(1)->attributes, text.at(2)->attributes);
    // Pasted over the selection: the text is the same again, with new characters.
    RichTextPaste(text.text, clipboard.text);
    EXPECT_EQ(Codes(text.text), "abcd");
    EXPECT_EQ(text.at(2)->attributes, clipboard.at(1)->attributes);
    // Pasting makes copies, so the clipboard still owns its characters and can be pasted again, as
    // happens twice below.
    EXPECT_NE(text.at(1), clipboard.at(0));
    // At a caret after a: inserted there, the caret stays on a.
    text->caret = text.at(0);
    text->caretSide = 1;
    RichTextPaste(text.text, clipboard.text);
    EXPECT_EQ(Codes(text.text), "abcbcd");
    // This differs from typing, where the caret moves on to the inserted character.
    EXPECT_EQ(text->caret, text.at(0));
    // Without a caret: at the end.
    text->caret = nullptr;
    RichTextPaste(text.text, clipboard.text);
    EXPECT_EQ(Codes(text.text), "abcbcdbc");
    // A null clipboard is accepted and leaves the text unchanged.
    RichTextPaste(text.text, nullptr);
    EXPECT_EQ(Codes(text.text), "abcbcdbc");
}

TEST(RichTextEdit, AttributesOfTheCaretOrTheSelection)
{
    Owned text(Make({{'a'}, {'b', 2, 1}, {'c', 3}, {'d'}}));
    // Stands in for the typing attributes, so the test can see whether a call changed the text or
    // only these. All its attribute bits start at 0.
    RichChar typing {32, 0, -1};
    const RichChar* defaults = GetDefaultTextAttributes();
    // With neither caret nor selection the given default comes back itself, which is why the
    // pointers are compared.
    EXPECT_EQ(RichTextAttributes(text.text, defaults), defaults);
    text->selectionStart = text.at(0);
    text->selectionStartSide = 1;
    text->selectionEnd = text.at(1);
    text->selectionEndSide = 0;
    // The only selected character would be the end, before it: nothing is selected.
    EXPECT_EQ(RichTextAttributes(text.text, defaults), defaults);
    EXPECT_EQ(RichTextSetAttributes(text.text, &typing, 4, 0, 1, 0.3), 0);
    // Now b lies between the two ends, while c stays outside because the end side is 0.
    text->selectionEnd = text.at(2);
    EXPECT_EQ(RichTextAttributes(text.text, defaults), text.at(1));
    EXPECT_EQ(RichTextSetAttributes(text.text, &typing, 4, 0, 1, 0.3), 1);
    EXPECT_EQ(RichCharFont(text.at(1)), 4);
    EXPECT_EQ(RichCharItalic(text.at(1)), 1);
    EXPECT_EQ(RichCharHeightUnits(text.at(1)), 3000);
    EXPECT_EQ(RichCharFont(text.at(2)), 3);
    EXPECT_EQ(RichCharFont(text.at(0)), 1);
    // While characters are selected the typing attributes are not touched.
    EXPECT_EQ(typing.attributes, 0u);
    // Again the same: nothing changes.
    EXPECT_EQ(RichTextSetAttributes(text.text, &typing, 4, 0, 1, 0.3), 0);
    // With a caret only the typing attributes change.
    text->caret = text.at(3);
    // The selection is still set, yet the caret takes precedence over it.
    EXPECT_EQ(RichTextAttributes(text.text, defaults), text.at(3));
    EXPECT_EQ(RichTextSetAttributes(text.text, &typing, 2, 1, 0, 0.1), 1);
    EXPECT_EQ(RichCharFont(&typing), 2);
    // The character at the caret keeps font 1; the new font applies to what is typed next.
    EXPECT_EQ(RichCharFont(text.at(3)), 1);
    FreeTypingAttributes();
}

// The pointers of a text lead to its own characters, so a copy must set them anew by position.
// Taken over unchanged they would point into the source and dangle once it is freed.
TEST(RichTextEdit, CopyKeepsCaretAndSelectionOnTheCopies)
{
    Owned text(Plain("abcd"));
    text->caret = text.at(1);
    text->caretSide = 0;
    text->anchor = text.at(2);
    text->selectionStart = text.at(1);
    text->selectionStartSide = 1;
    text->selectionEnd = text.at(3);
    text->movingEnd = 1;
    Owned copy(CopyRichText(text.text));
    EXPECT_EQ(Codes(copy.text), "abcd");
    EXPECT_EQ(copy->caret, copy.at(1));
    EXPECT_EQ(copy->anchor, copy.at(2));
    EXPECT_EQ(copy->selectionStart, copy.at(1));
    EXPECT_EQ(copy->selectionEnd, copy.at(3));
    EXPECT_EQ(copy->caretSide, 0);
    EXPECT_EQ(copy->selectionStartSide, 1);
    EXPECT_EQ(copy->movingEnd, 1);
    // Equal codes would also result from sharing the characters, and then both owners would free
    // them.
    EXPECT_NE(copy.at(0), text.at(0));
}

// The binary forms written and read back through a file of the stream.
class TextForms : public ReportCapture {
protected:
    TextForms() : ReportCapture("richtext") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        // File mode and load version are global state of the stream. They are saved here and
        // restored in TearDown so that other tests find them unchanged.
        savedMode_ = GetBinFileMode();
        savedVersion_ = BinLoadVersion();
        SetBinFileMode(1);
        ResetBinErrorCount();
    }
    void TearDown() override
    {
        SetBinFileMode(savedMode_);
        SetBinLoadVersion(savedVersion_);
        ResetBinErrorCount();
        ReportCapture::TearDown();
    }
    std::string File() const { return (dir() / "form.bin").string(); }
    // The stream is open only while the callable runs. A failed ASSERT leaves this helper, not the
    // calling test.
    template <class Write> void WriteFile(Write write)
    {
        ASSERT_TRUE(BinOpen(File().c_str(), "wb"));
        write();
        ASSERT_EQ(BinClose(), 0);
    }
    // Bypasses the writer to create files that it would not produce. The temporary stream closes
    // at the end of the statement, so the file is complete before it is read.
    void WriteBytes(const std::string& bytes) { std::ofstream(File(), std::ios::binary) << bytes; }
    // The version has to be set before the callable runs, because the loaders depend on it. The
    // error count is reset so that afterwards it tells about this read alone.
    template <class Read> void ReadFile(int32_t version, Read read)
    {
        SetBinLoadVersion(version);
        ResetBinErrorCount();
        ASSERT_TRUE(BinOpen(File().c_str(), "rb"));
        read();
        BinClose();
    }
    int savedMode_ = 1;
    int32_t savedVersion_ = 0;
};

// Four bytes, highest first, as the stream stores integers: 1 becomes 00 00 00 01 and -1 becomes
// four bytes FF.
std::string Int(int32_t v)
{
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift));
    return s;
}

TEST_F(TextForms, RichTextKeepsEveryCharacterInBothVersions)
{
    Owned text(Make({{'T'},
                     {'\xe4', 2, 1},
                     {'\x01', 3, 0, 1, 0.5},
                     {'\n', 4, 1, 1, 13.1071},
                     {'x', 1, 0, 0, 0}}));
    text->caret = text.at(1);
    text->selectionStart = text.at(0);
    text->selectionEnd = text.at(2);
    // Written once and read under both versions, since the form of the rich text is the same in
    // each.
    WriteFile([&] { BinSaveRichText(nullptr, text.text); });
    for (int32_t version : {480, 481}) {
        RichText* loaded = nullptr;
        ReadFile(version, [&] { EXPECT_EQ(BinLoadRichText(nullptr, &loaded), 1); });
        ASSERT_NE(loaded, nullptr);
        Owned back(loaded);
        ASSERT_EQ(Codes(back.text), Codes(text.text)) << version;
        // Equality of the attributes covers font, style and height in one comparison, including
        // the largest height, 131071 units, and a height of 0.
        for (int i = 0; i < 5; i++) EXPECT_EQ(back.at(i)->attributes, text.at(i)->attributes) << i;
        // Caret and selection are not part of the file form, so a loaded text starts without them.
        EXPECT_EQ(back->caret, nullptr);
        EXPECT_EQ(back->selectionStart, nullptr);
        EXPECT_EQ(back->selectionEnd, nullptr);
        EXPECT_EQ(back->caretSide, 1);
        EXPECT_EQ(BinErrorCount(), 0);
    }
}

// Values of a damaged or foreign file: control codes, fonts the markup does not know, heights
// beyond the field, counts beyond the file.
TEST_F(TextForms, RichTextReaderMendsOrRefuses)
{
    struct Case {
        const char* name;
        std::string bytes;
        int result;
        int code, font, bold, italic, units;
    };
    // One text of a single character: the count, one byte each for code, font, bold and italic,
    // then the height in units, 12 bytes in all. The braces build the string from single
    // characters, so zero bytes are kept.
    auto one = [](int code, int font, int bold, int italic, int32_t units) {
        return Int(1) +
               std::string {static_cast<char>(code), static_cast<char>(font),
                            static_cast<char>(bold), static_cast<char>(italic)} +
               Int(units);
    };
    // Bad values within a character are mended: an unknown font becomes 1, a height is limited to
    // 0 to 131071, and of a flag byte only the lowest bit counts, so 0xFF is on and 0xFE off. Bad
    // counts refuse the whole text. In the case "cut" two characters need 16 bytes but only 12
    // follow.
    const Case cases[] = {
        {"plain", one('a', 2, 1, 0, 2117), 1, 'a', 2, 1, 0, 2117},
        {"NUL", one(0, 1, 0, 0, 10), 1, '?', 1, 0, 0, 10},
        {"escape", one(27, 1, 0, 0, 10), 1, '?', 1, 0, 0, 10},
        {"flag bytes 0xFF", one('b', 1, 0xFF, 0xFE, 10), 1, 'b', 1, 1, 0, 10},
        {"font 0", one('c', 0, 0, 0, 10), 1, 'c', 1, 0, 0, 10},
        {"font 15", one('c', 15, 0, 0, 10), 1, 'c', 1, 0, 0, 10},
        {"height beyond the field", one('d', 1, 0, 0, 200000), 1, 'd', 1, 0, 0, 131071},
        {"negative height", one('d', 1, 0, 0, -5), 1, 'd', 1, 0, 0, 0},
        {"count beyond the file", Int(0x7FFFFFFF) + std::string(16, 'a'), 0, 0, 0, 0, 0, 0},
        {"negative count", Int(-1), 0, 0, 0, 0, 0, 0},
        {"cut", Int(2) + std::string(12, 'a'), 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        WriteBytes(c.bytes);
        // Not null on purpose and never dereferenced: it shows that a refusing reader sets the
        // pointer to null itself.
        RichText* loaded = reinterpret_cast<RichText*>(1);
        int result = -1;
        ReadFile(481, [&] { result = BinLoadRichText(nullptr, &loaded); });
        EXPECT_EQ(result, c.result) << c.name;
        if (!c.result) {
            EXPECT_EQ(loaded, nullptr) << c.name;
            EXPECT_GT(BinErrorCount(), 0) << c.name;
            // A refused text has no character to compare, so the remaining columns of its row are
            // unused.
            continue;
        }
        ASSERT_NE(loaded, nullptr) << c.name;
        Owned back(loaded);
        ASSERT_EQ(back->chars.size(), 1u) << c.name;
        EXPECT_EQ(back.at(0)->code, c.code) << c.name;
        EXPECT_EQ(RichCharFont(back.at(0)), c.font) << c.name;
        EXPECT_EQ(RichCharBold(back.at(0)), c.bold) << c.name;
        EXPECT_EQ(RichCharItalic(back.at(0)), c.italic) << c.name;
        EXPECT_EQ(RichCharHeightUnits(back.at(0)), c.units) << c.name;
    }
}

TEST_F(TextForms, LabelContentAcrossVersions)
{
    // An empty line in the middle and a byte above 127 must both survive the round trip.
    const std::vector<std::string> lines = {"Kitchen", "",
                                            "H\xf6"
                                            "he 2,10"};
    RTextData* data = NewRTextData(&lines, 0.25, 2, 1, 0, MakeRgb(200, 30, 7));
    // Written as version 481 writes; read as 481 it keeps the colour.
    WriteFile([&] { BinSaveRTextData(nullptr, data); });
    RTextData* loaded = nullptr;
    ReadFile(481, [&] { EXPECT_EQ(BinLoadRTextData(nullptr, &loaded), 1); });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->lines, lines);
    EXPECT_EQ(loaded->font, MakeFont(2, 1, 0));
    EXPECT_EQ(loaded->height, 0.25);
    EXPECT_EQ(loaded->colour, MakeRgb(200, 30, 7));
    // The same pointer receives the second load, so the first content must be freed before.
    FreeRTextData(&loaded);
    // A version 480 file has no colour bytes: black, and the stream stays in step.
    WriteFile([&] {
        BinSaveRTextData(nullptr, data);
        // A marker directly behind the label. It reads back correctly only if the reader consumed
        // exactly the label's bytes.
        BinPutInt(0x480480);
    });
    std::ifstream in(File(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The last eight bytes are the four of the colour and the four of the marker. Cutting both and
    // appending the marker again gives the label as version 480 has it.
    WriteBytes(bytes.substr(0, bytes.size() - 8) + Int(0x480480));
    int32_t after = 0;
    ReadFile(480, [&] {
        EXPECT_EQ(BinLoadRTextData(nullptr, &loaded), 1);
        // A reader that looked for a colour in version 480 would have used up the marker as one,
        // and this value would be wrong.
        after = BinGetInt();
    });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(after, 0x480480);
    EXPECT_EQ(loaded->lines, lines);
    EXPECT_EQ(loaded->colour, MakeRgb(0, 0, 0));
    EXPECT_EQ(loaded->font, MakeFont(2, 1, 0));
    FreeRTextData(&loaded);
    FreeRTextData(&data);
}

TEST_F(TextForms, LabelReaderRefusesDamage)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The eight bytes of a double that is not a number, highest byte first. The reader must refuse
    // it, although enough bytes are present.
    std::string height;
    for (int shift = 56; shift >= 0; shift -= 8)
        height.push_back(static_cast<char>(0x7FF8000000000000ull >> shift));
    const Case cases[] = {
        {"count beyond the file", Int(5000000)},
        {"negative count", Int(-3)},
        {"no height", Int(0) + Int(1) + std::string("\x01\x00", 2)},
        {"height not a number", Int(0) + Int(1) + std::string("\x01\x00", 2) + height +
                                    "\x04"
                                    "abc"},
    };
    // Each file goes wrong at a different place: at the line count, at a missing height, or at a
    // height that is present but unusable. In each case the result is 0 and no label is handed
    // out.
    for (const Case& c : cases) {
        WriteBytes(c.bytes);
        RTextData* loaded = reinterpret_cast<RTextData*>(1);
        int result = -1;
        ReadFile(481, [&] { result = BinLoadRTextData(nullptr, &loaded); });
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(loaded, nullptr) << c.name;
    }
}

}  // namespace
