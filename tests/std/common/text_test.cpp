// The Text object: a new one holds the word "Text" selected inside its frame; the keys edit at the
// caret (Backspace, Delete, the arrows, Home and End, tabs, line breaks, characters), copy and
// paste go through its own clipboard, a click puts the caret where the text was hit and a drag
// selects in either direction, and the dialog's sizes in points at 1:50 meet the heights.
#include "std/common/text/text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/window/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/common/text/richtext.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kZoom = 100;

std::string Codes(const RichText* text)
{
    std::string s;
    for (const RichChar* c : text->chars) s.push_back(static_cast<char>(c->code));
    return s;
}

class TextObject : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "Text"));
        ASSERT_NE(klass_, nullptr);
        view_ = MakeView(400, 300, kZoom);
        measurePx_ = WindowOf(view_)->canvas.px;
        ZrSetTextMeasurePixWindowFn([] { return measurePx_; });
        Reports().clear();
    }
    void TearDown() override
    {
        ZrSetTextMeasurePixWindowFn(nullptr);
        FreeETextTabStops();
        FreeTypingAttributes();
        // The next test registers the package's symbols and methods afresh.
        FreePkgInfo();
        ViewTest::TearDown();
    }
    // A dropped Text at (1, 1) holding the characters, with the caret after character caret
    // (-1: before the first).
    Snapper* MakeText(const std::string& chars, int caret)
    {
        Snapper* obj = Show(view_, klass_, 1, 1);
        RichText* model = NewRichText();
        for (char c : chars)
            model->chars.push_back(NewRichChar(static_cast<unsigned char>(c), 1, 0, 0, 0.2117));
        model->caret = caret >= 0 ? RichTextCharAt(model, caret) : RichTextCharAt(model, 0);
        model->caretSide = caret >= 0 ? 1 : 0;
        PutStructProp(obj, &StdCommonProp::FCText, reinterpret_cast<intptr_t>(model));
        ReshapeText(obj, 1);
        return obj;
    }
    void Key(Snapper* obj, int key, int shift = 0) { CallObjKey(obj, key, 1, shift, 0, 0); }
    int Nodes(Snapper* obj)
    {
        int n = 0;
        for (Graph* c = static_cast<GCollection*>(GetObjGraph(obj))->first; c; c = c->next) n++;
        return n;
    }
    std::string Markup(Snapper* obj)
    {
        auto* node = static_cast<GEText*>(FindGraphById(GetObjGraph(obj), &gd::Text));
        return node && node->text ? node->text : "";
    }
    // The model point just left of the end of the first n characters of the first line.
    PointValue After(Snapper* obj, const std::string& line, size_t n)
    {
        const FontWord font = MakeFont(0, 0, 0);
        const RectValue whole =
            GetTextRect(PointValue {0, 0}, 0.2117, font, line.c_str(), kZoom, 1);
        const double before =
            GetTextRect(PointValue {0, 0}, 0.2117, font, line.substr(0, n).c_str(), kZoom, 1).width;
        return MakePoint(obj->p.x + (whole.x + before - 1) / kZoom,
                         obj->p.y + (whole.y + whole.height / 2) / kZoom);
    }
    SnapperClass* klass_ = nullptr;
    View* view_ = nullptr;
    static inline PixWindowRec* measurePx_ = nullptr;
};

TEST_F(TextObject, NewTextHoldsTheWordSelected)
{
    Snapper* obj = Show(view_, klass_, 1, 1);
    ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, obj->p);
    RichText* model = GetTextModel(obj);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(Codes(model), "Text");
    EXPECT_EQ(model->selectionStart, model->chars.front());
    EXPECT_EQ(model->selectionStartSide, 0);
    EXPECT_EQ(model->selectionEnd, model->chars.back());
    EXPECT_EQ(model->selectionEndSide, 1);
    EXPECT_EQ(model->caret, nullptr);
    EXPECT_NE(Markup(obj).find("{:s:Text\x01>:}:"), std::string::npos) << Markup(obj);
    // The text node and the frame's two rectangles.
    EXPECT_EQ(Nodes(obj), 3);
    // Typing replaces the word.
    Key(obj, 'W');
    EXPECT_EQ(Codes(model), "W");
    EXPECT_EQ(model->caret, model->chars.front());
    EXPECT_EQ(RichTextFirstSelected(model), -1);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(TextObject, KeysEditAtTheCaret)
{
    struct Case {
        const char* name;
        int caret;
        std::vector<std::pair<int, int>> keys;  // code, shift
        std::string after;
        int caretAt, caretSide;
    };
    const Case cases[] = {
        {"Backspace at the start", -1, {{8, 0}}, "abc", 0, 0},
        {"Backspace", 1, {{8, 0}}, "ac", 0, 1},
        {"Backspace twice to the start", 1, {{8, 0}, {8, 0}}, "c", 0, 0},
        {"Delete", -1, {{127, 0}}, "bc", 0, 0},
        {"Delete the last", 1, {{127, 0}}, "ab", 1, 1},
        {"Left at the start", -1, {{259, 0}}, "abc", 0, 0},
        {"Left", 1, {{259, 0}}, "abc", 0, 1},
        {"Right", -1, {{261, 0}}, "abc", 0, 1},
        {"End", -1, {{270, 0}}, "abc", 2, 1},
        {"Home, then a character", 2, {{269, 0}, {'X', 0}}, "Xabc", 0, 1},
        {"Umlaut",
         0,
         {{0xE4, 0}},
         "a\xe4"
         "bc",
         1,
         1},
        {"Tab and Shift+Tab", 2, {{9, 0}, {9, 1}}, "abc\x01\x02", 4, 1},
        {"Return is a line break", 0, {{13, 0}}, "a\nbc", 1, 1},
        {"Up goes to the parent", 0, {{257, 0}}, "abc", 0, 1},
    };
    for (const Case& c : cases) {
        Snapper* obj = MakeText("abc", c.caret);
        for (auto [key, shift] : c.keys) Key(obj, key, shift);
        RichText* model = GetTextModel(obj);
        EXPECT_EQ(Codes(model), c.after) << c.name;
        EXPECT_EQ(model->caret, RichTextCharAt(model, c.caretAt)) << c.name;
        EXPECT_EQ(model->caretSide, c.caretSide) << c.name;
        EXPECT_NE(Markup(obj).find(c.after.substr(0, 1)), std::string::npos) << c.name;
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// A character typed into a line that leaves the frame as it was redraws only that line: the
// one area queued spans the line's glyphs, as a Text of the lines down to it ends there, and
// none of the other lines. Typed into the longest line, the frame grows and all is redrawn.
TEST_F(TextObject, ATypedCharacterRedrawsOnlyItsLine)
{
    constexpr double kTextFrameMargin = 0.12;  // the frame's margin round the glyphs
    const std::vector<std::string> lines = {"Eiche", "Kirschbaum massiv", "Buche", "Ahorn hell",
                                            "Nuss"};
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : "\n") + line;
    // The bottom of the frame of a Text holding only the first n lines.
    auto bottomOf = [&](size_t n) {
        std::string head;
        for (size_t i = 0; i < n; i++) head += (i ? "\n" : "") + lines[i];
        Snapper* probe = MakeText(head, -1);
        const RectValue b = GetObjBoundBox(probe);
        return b.y + b.height;
    };
    const double pitch = (bottomOf(5) - bottomOf(1)) / 4;
    ASSERT_GT(pitch, 0.1);
    for (size_t line : {0u, 2u, 3u, 4u}) {
        size_t caret = 0;
        for (size_t i = 0; i < line; i++) caret += lines[i].size() + 1;
        Snapper* obj = MakeText(all, int(caret + 1));
        const RectValue box = GetObjBoundBox(obj);
        ClearRedraw();
        Key(obj, 'x');
        const std::vector<RectValue> queued = GetQueuedRedraws(view_);
        ASSERT_EQ(queued.size(), 1u) << line;
        const RectValue r = queued[0];
        const double glyphsEnd = bottomOf(line + 1) - kTextFrameMargin;
        EXPECT_LT(r.y, glyphsEnd - 0.6 * pitch) << line;
        EXPECT_GT(r.y + r.height, glyphsEnd - 0.05) << line;
        EXPECT_LT(r.height, 2.6 * pitch + kTextFrameMargin) << line;
        EXPECT_GE(r.y, box.y - 1e-9) << line;
        EXPECT_LE(r.y + r.height, box.y + box.height + 1e-9) << line;
        EXPECT_EQ(Codes(GetTextModel(obj)).substr(caret, 3), lines[line].substr(0, 2) + "x");
    }
    // The longest line grows the frame.
    Snapper* obj = MakeText(all, 8);
    const RectValue before = GetObjBoundBox(obj);
    ClearRedraw();
    Key(obj, 'x');
    const RectValue after = GetObjBoundBox(obj);
    EXPECT_GT(after.width, before.width);
    double top = 1e9, bottom = -1e9;
    for (const RectValue& r : GetQueuedRedraws(view_)) {
        top = std::min(top, r.y);
        bottom = std::max(bottom, r.y + r.height);
    }
    EXPECT_LE(top, before.y + 1e-9);
    EXPECT_GE(bottom, before.y + before.height - 1e-9);
    ClearRedraw();
}

TEST_F(TextObject, CopyAndPasteKeysUseTheTextClipboard)
{
    Snapper* obj = MakeText("abcd", -1);
    RichText* model = GetTextModel(obj);
    // b and c selected: copy, then paste at the end.
    model->caret = nullptr;
    model->selectionStart = RichTextCharAt(model, 1);
    model->selectionStartSide = 0;
    model->selectionEnd = RichTextCharAt(model, 2);
    model->selectionEndSide = 1;
    Key(obj, 266);
    ASSERT_NE(GetTextClipboard(), nullptr);
    EXPECT_EQ(Codes(GetTextClipboard()), "bc");
    EXPECT_EQ(Codes(model), "abcd");
    // Ctrl+C (code 3) is the menu's copy: it leaves the selection as it is.
    Key(obj, 3);
    EXPECT_EQ(Codes(model), "abcd");
    // Cut takes the selection out; the caret stands before d.
    Key(obj, 268);
    EXPECT_EQ(Codes(model), "ad");
    EXPECT_EQ(model->caret, RichTextCharAt(model, 1));
    EXPECT_EQ(model->caretSide, 0);
    Key(obj, 267);
    EXPECT_EQ(Codes(model), "abcd");
    // The copy key with a caret and no selection empties the clipboard.
    Key(obj, 266);
    EXPECT_EQ(Codes(GetTextClipboard()), "");
    EXPECT_EQ(Codes(model), "abcd");
}

TEST_F(TextObject, FrameShownWhenSelectedOrEmpty)
{
    Snapper* obj = MakeText("", -1);
    PutProp(obj, &StdCommonProp::FCFrame, 0);
    ReshapeText(obj, 1);
    EXPECT_EQ(Nodes(obj), 3);
    Snapper* other = MakeText("ab", 0);
    EXPECT_NE(Markup(other).find("r:"), std::string::npos);
    PutProp(other, &StdCommonProp::FCFrame, 0);
    ReshapeText(other, 1);
    EXPECT_EQ(Nodes(other), 1);
    // Not selected: neither caret nor selection is drawn, but the model keeps them.
    EXPECT_EQ(Markup(other).find("r:"), std::string::npos);
    EXPECT_NE(GetTextModel(other)->caret, nullptr);
    // Hidden while the object moves: the text node holds nothing.
    ReshapeText(other, 0);
    EXPECT_EQ(Markup(other), "");
}

TEST_F(TextObject, ClickPutsTheCaretAndDragSelectsBothWays)
{
    const std::string line = "Wide Text";
    Snapper* obj = MakeText(line, 0);
    RichText* model = GetTextModel(obj);
    model->caret = nullptr;
    ReshapeText(obj, 1);
    for (size_t n : {1u, 3u, 5u, 9u}) {
        int32_t side = 0;
        RichChar* hit = HitTextChar(obj, After(obj, line, n), model, &side);
        EXPECT_EQ(hit, RichTextCharAt(model, static_cast<int32_t>(n) - 1)) << n;
        EXPECT_EQ(side, 1) << n;
    }
    // From right to left: the same range as from left to right.
    for (bool leftward : {false, true}) {
        const PointValue a = After(obj, line, leftward ? 7 : 2);
        const PointValue b = After(obj, line, leftward ? 2 : 7);
        model->selectionStart = model->selectionEnd = model->caret = nullptr;
        int32_t side = 0;
        RichChar* first = HitTextChar(obj, a, model, &side);
        ASSERT_NE(first, nullptr);
        model->caret = model->anchor = model->selectionStart = first;
        model->caretSide = model->selectionStartSide = side;
        model->movingEnd = 0;
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, 0)(obj, b);
        EXPECT_EQ(model->caret, nullptr);
        EXPECT_EQ(model->selectionStart, RichTextCharAt(model, 1)) << leftward;
        EXPECT_EQ(model->selectionEnd, RichTextCharAt(model, 6)) << leftward;
        EXPECT_EQ(RichTextFirstSelected(model), 2) << leftward;
        EXPECT_EQ(model->movingEnd, leftward ? 1 : 0);
    }
}

TEST_F(TextObject, DialogSizesAndHeights)
{
    // 12 points at 1:50 is 0.2117 m, and 0.2117 m shows as 12.
    Snapper* obj = MakeText("ab", -1);
    RichText* model = GetTextModel(obj);
    model->caret = nullptr;
    model->selectionStart = RichTextCharAt(model, 0);
    model->selectionEnd = RichTextCharAt(model, 1);
    model->selectionEndSide = 1;
    EXPECT_EQ(SetTextAttributes(obj, 2, 1, 0, 12 * 0.00035277777777777776 * 50), 1);
    EXPECT_EQ(RichCharHeightUnits(GetTextAttributes(obj)), 2117);
    EXPECT_EQ(RichCharFont(GetTextAttributes(obj)), 2);
    EXPECT_EQ(static_cast<int>(2117 / 10000.0 / 50 / 0.00035277777777777776), 12);
    EXPECT_NE(Markup(obj).find("1:n:b:"), std::string::npos) << Markup(obj);
}

}  // namespace
