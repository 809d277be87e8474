// Popups, push buttons, message widgets and the dialog keys, and the .icn glyph reader.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// Fixture for widgets on real windows. SetUp builds the widget tables and TearDown frees them in
// exactly the reverse order. A test makes its popups with Popup(), which records them for
// destruction, and reads the button presses from presses().
class ControlsTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitButtonTable();
        ZrInitMessageTable();
        ZrInitPopupTables();
        ZrInitContainers();
        ZrInitTextFields();
        ZrInitCheckBoxes();
        // These are statics that outlive a test, so each test has to start them afresh.
        presses().clear();
        closeAllowed() = 1;
    }
    void TearDown() override
    {
        // The windows go before the tables, so that handling their destruction still finds the
        // tables in place. Destroying a popup takes its child windows with it.
        for (ZrWidget popup : popups_) DestroyWindow(ToHwnd(popup));
        ZrFreeCheckBoxes();
        ZrFreeTextFields();
        ZrExitContainers();
        ZrFreePopupTables();
        ZrFreeMessageTable();
        ZrFreeButtonTable();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        SysdepTest::TearDown();
    }

    static HWND ToHwnd(ZrWidget w) { return reinterpret_cast<HWND>(w); }
    static ZrWidget ToWidget(HWND h) { return reinterpret_cast<ZrWidget>(h); }
    // Static because the button callbacks are plain function pointers with no fixture to reach.
    // The same holds for closeAllowed().
    static std::vector<std::string>& presses()
    {
        static std::vector<std::string> list;
        return list;
    }
    static int& closeAllowed()
    {
        static int allowed;
        return allowed;
    }
    // Records the button's window text and passes the answer on to the popup: 1 closes it, 0
    // leaves it open. The two callbacks below differ in nothing else.
    static int Press(ZrWidget button, int answer)
    {
        char text[64] = "";
        GetWindowTextA(ToHwnd(button), text, sizeof text);
        presses().push_back(text);
        return answer;
    }
    static int PressKeep(ZrWidget b) { return Press(b, 0); }
    static int PressClose(ZrWidget b) { return Press(b, 1); }
    // The popups' close callback: 0 refuses to close, 1 allows it.
    static int CloseCB(ZrWidget) { return closeAllowed(); }

    // A limit of 0 means no limit. The 2 after the title is the placement mode, which puts the
    // window at (1, 1).
    ZrWidget Popup(int width = 300, int height = 200, int minW = 0, int minH = 0, int maxW = 0,
                   int maxH = 0)
    {
        ZrWidget p = ZrCreatePopup(W(top_), width, height, "popup", 2, minW, minH, maxW, maxH, 0, 0,
                                   0, 0, nullptr, &CloseCB, nullptr, nullptr, nullptr);
        popups_.push_back(p);
        return p;
    }
    // A client rectangle starts at (0, 0), so its right edge is the width, and likewise its bottom
    // edge the height.
    static int ClientWidth(ZrWidget w)
    {
        RECT r = {};
        GetClientRect(ToHwnd(w), &r);
        return r.right;
    }
    static int ClientHeight(ZrWidget w)
    {
        RECT r = {};
        GetClientRect(ToHwnd(w), &r);
        return r.bottom;
    }

    std::vector<ZrWidget> popups_;
};

// Writes the text to a temporary file and reads it as a glyph image.
struct GlyphRead {
    uint8_t* bits = nullptr;
    // -1 is a value the reader does not give, so a test can tell a size it set to 0 from one it
    // never touched.
    int width = -1, height = -1, depth = -1;
    explicit GlyphRead(const std::string& text)
    {
        FILE* f = tmpfile();
        fputs(text.c_str(), f);
        rewind(f);
        bits = ZrReadBitmapBits(f, "test.icn", &width, &height, &depth);
        fclose(f);
    }
    // The reader hands over a buffer for free(); after a refusal it is null, which free() accepts.
    ~GlyphRead() { free(bits); }
};

const char kHeader16[] =
    "/* Format_version=1, Width=16, Height=2, Depth=1, Valid_bits_per_item=16 */\n";

}  // namespace

// Inverting 0x00FF gives 0xFF00, stored high byte first as FF 00. Items may be written in
// hexadecimal or octal.
TEST_F(ControlsTest, GlyphItemsAreStoredHighByteFirstAndInverted)
{
    GlyphRead read(std::string(kHeader16) + "\t0x00FF,0177400,\n");
    ASSERT_NE(read.bits, nullptr);
    EXPECT_EQ(read.width, 16);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.depth, 1);
    // 0x00FF -> FF 00; octal 0177400 is 0xFF00 -> 00 FF.
    const uint8_t expected[] = {0xFF, 0x00, 0x00, 0xFF};
    for (int i = 0; i < 4; i++) EXPECT_EQ(read.bits[i], expected[i]) << i;
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ControlsTest, GlyphWithMoreItemsThanItsSizeIsRefusedNotOverrun)
{
    // 16 x 2 x 1 bits make 4 bytes plus 4 spare: four items fit, the fifth does not.
    GlyphRead fits(std::string(kHeader16) + "1,2,3,4,");
    EXPECT_NE(fits.bits, nullptr);
    GlyphRead tooMany(std::string(kHeader16) + "1,2,3,4,5,");
    EXPECT_EQ(tooMany.bits, nullptr);
    // A refused file gives a width of 0, not the -1 it started with. The picture itself needs only
    // two of the items, so the third and fourth go into the spare bytes and the fifth, which would
    // be bytes 9 and 10, is the one refused.
    EXPECT_EQ(tooMany.width, 0);
    EXPECT_TRUE(Reported("Bad glyph file (test.icn)"));
}

TEST_F(ControlsTest, GlyphWithBadHeaderIsReported)
{
    GlyphRead noHeader("0x1, 0x2,");
    EXPECT_EQ(noHeader.bits, nullptr);
    // 100000 x 100000 x 32 bits are 40,000,000,000 bytes, more than 32-bit arithmetic can hold, so
    // the size has to be refused before anything is allocated by it.
    GlyphRead huge(
        "/* Format_version=1, Width=100000, Height=100000, Depth=32, Valid_bits_per_item=16 */ 1,");
    EXPECT_EQ(huge.bits, nullptr);
    EXPECT_TRUE(Reported("unreadable header"));
    // An unusual item size is reported but the glyph is still read, unlike the two files above.
    GlyphRead odd("/* Format_version=1, Width=16, Height=1, Depth=1, Valid_bits_per_item=8 */ 1,");
    EXPECT_NE(odd.bits, nullptr);
    EXPECT_TRUE(Reported("bad format"));
}

TEST_F(ControlsTest, FontSizesAndColourTexts)
{
    // The pixels are not the usual 96/72 of the points: 12 points give 14 here, not 16.
    struct {
        double size;
        int pixels;
    } sizes[] = {{11, 13}, {12, 14}, {9, 11}, {6, 7}, {8, 9}};
    for (auto& c : sizes) EXPECT_EQ(ZrFontPixels(c.size), c.pixels) << c.size;
    EXPECT_EQ(ZrParseColorText("#FF0000"), MakeRgb(255, 0, 0));
    EXPECT_EQ(ZrParseColorText("#00a0ff"), MakeRgb(0, 0xA0, 0xFF));
    // In turn: no '#', too few digits, too many, digits that are not hexadecimal, empty and null.
    // Each gives a colour of kind 5 instead of a guess. The cast is needed because a bare nullptr
    // has another type and the list would not compile.
    for (const char* bad :
         {"red", "#FF00", "#FF00001", "#GG0000", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(GetRgbKind(ZrParseColorText(bad)), 5) << (bad ? bad : "null");
}

TEST_F(ControlsTest, StatusPartsEndAtRunningPercentages)
{
    // Each edge is the running sum: 50% of 400 is 200, then 50 + 25 = 75% is 300. -1 is passed
    // through, which a status bar takes as "up to the right border".
    const int percentages[] = {50, 25, -1};
    int edges[3] = {};
    ZrStatusPartEdges(400, 3, percentages, edges);
    EXPECT_EQ(edges[0], 200);
    EXPECT_EQ(edges[1], 300);
    EXPECT_EQ(edges[2], -1);
}

TEST_F(ControlsTest, PopupClientSizeKeepsItsLimits)
{
    // The limits apply to the client area, not to the outer window: 100 is raised to the minimum
    // of 300, 250 cut to the maximum of 200, and a height of 50 raised to 80.
    EXPECT_EQ(ClientWidth(Popup(100, 100, 300)), 300);
    EXPECT_EQ(ClientWidth(Popup(250, 100, 0, 0, 200)), 200);
    EXPECT_EQ(ClientHeight(Popup(100, 50, 0, 80)), 80);
}

TEST_F(ControlsTest, ModeTwoPlacesAtOneOne)
{
    ZrWidget popup = Popup();
    RECT r = {};
    // The window rectangle is in screen coordinates, so this is the place of the outer frame on
    // the screen.
    GetWindowRect(ToHwnd(popup), &r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 1);
}

TEST_F(ControlsTest, ButtonLabelsAndSizes)
{
    ZrWidget popup = Popup();
    // The '@' makes this the default button and is not part of the shown text. The next button
    // gets the same effect from the flag after its colour, and the last one is made the cancel
    // button by the flag after that.
    ZrWidget ok = ZrCreateButton(popup, 10, 10, "@OK", nullptr, 0, 0, &PressKeep);
    ZrWidget plain = ZrCreateButton(popup, 10, 40, "OK", nullptr, 1, 0, &PressKeep);
    ZrWidget other = ZrCreateButton(popup, 10, 70, "Other", "#FF0000", 0, 1, nullptr);
    char text[16] = "";
    ZrGetButtonText(ok, text, sizeof text);
    EXPECT_STREQ(text, "OK");
    EXPECT_TRUE(ZrIsDefaultButton(ok));
    EXPECT_TRUE(ZrIsDefaultButton(plain));
    EXPECT_FALSE(ZrIsDefaultButton(other));
    EXPECT_TRUE(ZrIsCancelButton(other));
    EXPECT_EQ(ZrGetButtonFaceColor(other), MakeRgb(255, 0, 0));
    EXPECT_EQ(ZrGetWidgetKind(ok), ZR_WK_BUTTON);
    EXPECT_STREQ(ZrGetChildKindName(ok), "Button");

    // Text extent plus 24 by plus 9, the extent measured here independently.
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(ScrnTextToCellHeight(13), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                             0, 0, 0, 0, ZrHasTahoma() ? "Tahoma" : "Arial");
    // The old font is selected back before the new one is deleted, because a GDI object must not
    // be deleted while a DC holds it.
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, "Other", 5, &extent);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    RECT before = {}, after = {};
    GetWindowRect(ToHwnd(other), &before);
    EXPECT_NEAR(before.right - before.left, extent.cx + 24, 1);
    EXPECT_NEAR(before.bottom - before.top, extent.cy + 9, 1);
    // A new label measures the button again, so its window grows with the text.
    ZrSetButtonLabel(other, "A much longer label");
    GetWindowRect(ToHwnd(other), &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    // A label beginning with '#' names a glyph file and leaves the window text alone. The text
    // read back is the earlier label cut to 15 characters by the 16-byte buffer.
    ZrSetButtonLabel(other, "#glyph.icn");
    GetWindowTextA(ToHwnd(other), text, sizeof text);
    EXPECT_STREQ(text, "A much longer l");
}

TEST_F(ControlsTest, EnterPressesTheDefaultButtonAndItsAnswerClosesThePopup)
{
    ZrWidget popup = Popup();
    ZrWidget first = ZrCreateButton(popup, 10, 10, "First", nullptr, 0, 0, &PressKeep);
    ZrCreateButton(popup, 10, 40, "@Apply", nullptr, 0, 0, &PressKeep);
    ZrCreateButton(popup, 10, 70, "@Later", nullptr, 0, 0, &PressClose);
    ZrPopupShow(popup);
    // Enter goes to "First", which has a callback of its own, yet it is the default button that is
    // pressed. Of the two marked with '@' the one created earlier wins.
    SendMessageA(ToHwnd(first), WM_CHAR, 13, 0);
    ASSERT_EQ(presses().size(), 1u);
    EXPECT_EQ(presses()[0], "Apply");
    // The callback answered 0, so the popup stays. In the second popup below the answer is 1 and
    // it is hidden.
    EXPECT_TRUE(IsWindowVisible(ToHwnd(popup)));

    ZrWidget second = Popup();
    ZrWidget field = ZrCreateButton(second, 10, 10, "Field", nullptr, 0, 0, nullptr);
    ZrCreateButton(second, 10, 40, "@Done", nullptr, 0, 0, &PressClose);
    ZrPopupShow(second);
    SendMessageA(ToHwnd(field), WM_CHAR, 13, 0);
    EXPECT_EQ(presses().back(), "Done");
    EXPECT_FALSE(IsWindowVisible(ToHwnd(second)));
    // Asks the popup code as well as the window, since both must agree that it is hidden.
    EXPECT_FALSE(ZrIsPopupVisible(second));
}

TEST_F(ControlsTest, EscapePressesCancelOrHidesUnlessTheCloseCallbackRefuses)
{
    ZrWidget popup = Popup();
    ZrWidget button = ZrCreateButton(popup, 10, 10, "Go", nullptr, 0, 0, &PressKeep);
    // The last flag makes this the cancel button, so Escape presses it. Its callback answers 0,
    // which leaves the popup open.
    ZrCreateButton(popup, 10, 40, "Cancel", nullptr, 0, 1, &PressKeep);
    ZrPopupShow(popup);
    SendMessageA(ToHwnd(button), WM_CHAR, 27, 0);
    ASSERT_EQ(presses().size(), 1u);
    EXPECT_EQ(presses()[0], "Cancel");
    EXPECT_TRUE(IsWindowVisible(ToHwnd(popup)));

    ZrWidget plain = Popup();
    ZrWidget only = ZrCreateButton(plain, 10, 10, "Only", nullptr, 0, 0, &PressKeep);
    ZrPopupShow(plain);
    // This popup has no cancel button, so Escape turns to the close callback, which now refuses.
    // WM_CLOSE, as sent by the window's close box, asks the same callback.
    closeAllowed() = 0;
    SendMessageA(ToHwnd(only), WM_CHAR, 27, 0);
    EXPECT_TRUE(IsWindowVisible(ToHwnd(plain)));
    SendMessageA(ToHwnd(plain), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(ToHwnd(plain)));
    closeAllowed() = 1;
    SendMessageA(ToHwnd(only), WM_CHAR, 27, 0);
    EXPECT_FALSE(IsWindowVisible(ToHwnd(plain)));
    // Still the one press from the first popup: hiding by Escape presses no button.
    EXPECT_EQ(presses().size(), 1u);
}

TEST_F(ControlsTest, TabWalksThePopupsOrderAndSkipsDisabledButtons)
{
    ZrWidget popup = Popup();
    ZrWidget a = ZrCreateButton(popup, 10, 10, "A", nullptr, 0, 0, nullptr);
    ZrWidget b = ZrCreateButton(popup, 10, 40, "B", nullptr, 0, 0, nullptr);
    ZrWidget c = ZrCreateButton(popup, 10, 70, "C", nullptr, 0, 0, nullptr);
    ZrPopupShow(popup);
    // With B disabled, Tab goes from A straight to C, and from C it wraps round to A.
    EnableWindow(ToHwnd(b), FALSE);
    ZrSetWidgetFocus(a);
    ASSERT_EQ(GetFocus(), ToHwnd(a));
    EXPECT_EQ(ZrDialogKey(a, 9), 1);
    EXPECT_EQ(GetFocus(), ToHwnd(c));
    EXPECT_EQ(ZrDialogKey(c, 9), 1);
    EXPECT_EQ(GetFocus(), ToHwnd(a));
    // Shift held: backwards, from the first to the last.
    ZrNoteModifierKey(a, VK_SHIFT, 0, 1);
    EXPECT_EQ(ZrDialogKey(a, 9), 1);
    EXPECT_EQ(GetFocus(), ToHwnd(c));
    // Control after Shift: forwards again.
    ZrNoteModifierKey(c, VK_CONTROL, 0, 1);
    EXPECT_EQ(ZrDialogKey(c, 9), 1);
    EXPECT_EQ(GetFocus(), ToHwnd(a));
    // The noted key state lasts from call to call, so Control is released here instead of staying
    // down for the steps that follow.
    ZrNoteModifierKey(c, VK_CONTROL, 0, 0);
    // The focus for a disabled button goes to the next one that can take it.
    ZrSetWidgetFocus(b);
    EXPECT_EQ(GetFocus(), ToHwnd(c));

    ZrWidget lone = Popup();
    ZrWidget only = ZrCreateButton(lone, 10, 10, "Only", nullptr, 0, 0, nullptr);
    ZrPopupShow(lone);
    ZrSetWidgetFocus(only);
    // With nowhere else to go the key is reported as not used (0) and the focus stays.
    EXPECT_EQ(ZrDialogKey(only, 9), 0);
    EXPECT_EQ(GetFocus(), ToHwnd(only));
}

TEST_F(ControlsTest, MessageFitsItsTextButAMultiLineMessageKeepsItsSize)
{
    ZrWidget popup = Popup();
    ZrWidget label = ZrCreateFittedMessage(popup, 10, 10, "Short", nullptr);
    // The multi-line message is given its size, 100 x 60, and keeps it when its text changes. The
    // fitted one above takes its size from the text.
    ZrWidget multi = ZrCreateUIMessage(popup, 10, 40, 100, 60, "Text", 0, 1, nullptr);
    ZrWidget button = ZrCreateButton(popup, 10, 120, "Button", nullptr, 0, 0, nullptr);
    EXPECT_EQ(ZrGetWidgetKind(label), ZR_WK_MESSAGE);
    EXPECT_EQ(ZrGetWidgetKind(multi), ZR_WK_MULTI_LINE_MESSAGE);
    RECT before = {}, after = {};
    GetWindowRect(ToHwnd(label), &before);
    ZrSetMessageLabelStr(label, "A considerably longer text");
    GetWindowRect(ToHwnd(label), &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    char text[64] = "";
    GetWindowTextA(ToHwnd(label), text, sizeof text);
    EXPECT_STREQ(text, "A considerably longer text");

    ZrSetMessageLabelStr(multi, "A considerably longer text that wraps");
    GetWindowRect(ToHwnd(multi), &after);
    EXPECT_EQ(after.right - after.left, 100);
    EXPECT_EQ(after.bottom - after.top, 60);

    // A button is not a message, so the call leaves its text alone.
    ZrSetMessageLabelStr(button, "Changed");
    GetWindowTextA(ToHwnd(button), text, sizeof text);
    EXPECT_STREQ(text, "Button");
    // A null widget is reported and the call returns.
    ZrSetMessageLabelStr(nullptr, "x");
    EXPECT_TRUE(Reported("(sysdep) nil ptr in ZrSetMessageLabelStr"));
}

// Given more room than its fitted width, a fitted message paints nothing beyond that width: the
// whole text shows at the fitted size (the PrintOut dialog's "Put together by" was cut off after
// its "b" where the text came out wider than measured).
TEST_F(ControlsTest, FittedMessagePaintsItsWholeTextInsideItsFittedWidth)
{
    // Wide enough for the longest text and the 40 spare pixels. The popup is shown first because
    // only visible windows are painted, and the pixels are read back from the window.
    ZrWidget popup = Popup(500, 200);
    ZrPopupShow(popup);
    for (const char* text : {"Put together by", "Drawn by", "Zusammengestellt von",
                             "Material list of the kitchen (page 1 of 12)"}) {
        HWND label = ToHwnd(ZrCreateFittedMessage(popup, 10, 10, text, nullptr));
        ASSERT_NE(label, nullptr);
        RECT fitted = {};
        GetClientRect(label, &fitted);
        // The extra 40 pixels give text that runs over the fitted width somewhere to show up.
        const int room = fitted.right + 40;
        SetWindowPos(label, nullptr, 0, 0, room, fitted.bottom, SWP_NOMOVE | SWP_NOZORDER);
        // RDW_UPDATENOW paints before the call returns, so the pixels read below are those of the
        // new size.
        RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        int inside = 0, beyond = 0;
        HDC dc = GetDC(label);
        for (int y = 0; y < fitted.bottom; y++)
            for (int x = 0; x < room; x++) {
                const COLORREF c = GetPixel(dc, x, y);
                // Dark means a red, green and blue sum under 384, an average below 128, which
                // leaves out the pale edges of smoothed letters. A pixel that cannot be read comes
                // back as all ones and so counts as light.
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 128) continue;
                (x < fitted.right ? inside : beyond)++;
            }
        ReleaseDC(label, dc);
        // Guards the check below: a label that painted nothing would pass it.
        EXPECT_GT(inside, 0) << text;
        EXPECT_EQ(beyond, 0) << text << ": painted beyond its fitted width " << fitted.right;
        // Each label stands at (10, 10), so the last one has to go before the next is painted and
        // read.
        DestroyWindow(label);
    }
}

namespace {

// The columns of the rectangle of the DC that hold dark ink, '#' or '.'.
std::string InkColumns(HDC dc, int width, int height)
{
    // One character for each column, so a failed comparison shows at which column two drawings
    // part. A column's scan stops at its first dark pixel.
    std::string columns;
    for (int x = 0; x < width; x++) {
        bool ink = false;
        for (int y = 0; y < height && !ink; y++) {
            const COLORREF c = GetPixel(dc, x, y);
            ink = GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
        }
        columns += ink ? '#' : '.';
    }
    return columns;
}

// The fitted message shows the text as the system puts it out whole in the message's font, and
// that drawing lies inside its fitted width.
void ExpectShownAsTheSystemDrawsIt(ZrWidget widget, const char* text)
{
    // An ASSERT here leaves this helper and not the test, so the caller's loop goes on with its
    // next text.
    HWND label = reinterpret_cast<HWND>(widget);
    ASSERT_NE(label, nullptr);
    RECT fitted = {};
    GetClientRect(label, &fitted);
    RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC dc = GetDC(label);
    const std::string shown = InkColumns(dc, fitted.right, fitted.bottom);
    ReleaseDC(label, dc);

    // The same text put out whole by the system, in the label's font, on white.
    const MessageInfo* info = ZrGetMessageInfo(widget);
    ASSERT_NE(info, nullptr);
    // The font is made again from the label's own record, by way of points and pixels, so both
    // drawings use the same face and size. The record is read while the label still exists.
    HFONT font = ZrCreateFont(info->font, ZrFontPixels(ZrFontPoints(info->fontHeight)), 0, 0);
    ASSERT_NE(font, nullptr);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    const int room = fitted.right + 40;
    // Compatible with the screen and not with the memory DC: a new memory DC holds a one-pixel
    // monochrome bitmap, and a bitmap made to match it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, room, fitted.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, font);
    RECT all = {0, 0, room, fitted.bottom};
    // A new bitmap's contents are not defined, so it is painted white before the ink is looked
    // for.
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    TextOutA(memory, 0, 0, text, static_cast<int>(strlen(text)));
    const std::string drawn = InkColumns(memory, room, fitted.bottom);
    // Both old objects go back into the DC before the font and the bitmap are deleted.
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(font);
    DestroyWindow(label);

    // Has to hold before the comparison below, which looks only at the columns inside the fitted
    // width and would miss ink beyond it.
    ASSERT_EQ(drawn.find('#', size_t(fitted.right)), std::string::npos)
        << text << ": the system draws it wider than its fitted width " << fitted.right;
    EXPECT_EQ(shown, drawn.substr(0, size_t(fitted.right))) << text;
}

}  // namespace

// Where the system's drawing of a label fits its fitted width, the label shows exactly that
// drawing: the columns with ink are those of the text put out whole in the label's font. Drawn a
// character at a time at the measured advances, the German Replicate dialog read "Anz ahl der
// Objekte" (the drawn glyphs advance by other widths than the measurement gives).
TEST_F(ControlsTest, FittedMessageShowsTheTextAsTheSystemDrawsIt)
{
    ZrWidget popup = Popup(500, 200);
    ZrPopupShow(popup);
    // The octal escapes are single bytes in the Windows Western code page: \344 is a-umlaut, \374
    // u-umlaut. An octal escape ends after three digits, whereas a hexadecimal one would swallow a
    // following letter such as the 'c' in "L\374cke".
    for (const char* text : {"Anzahl der Objekte", "Gesamtl\344nge", "L\374cke zwischen den Kopien",
                             "Bis zur n\344chsten Kopie", "Number of objects"})
        ExpectShownAsTheSystemDrawsIt(ZrCreateFittedMessage(popup, 10, 10, text, nullptr), text);
}

// At sizes where the system draws a label wider than its measured extent, the label is fitted to
// the drawing and shows it whole: the German control panel read "Zuletz t verwendete Dateien"
// where the line was put together a letter at a time.
TEST_F(ControlsTest, FittedMessageAtAnySizeShowsTheTextAsTheSystemDrawsIt)
{
    ZrWidget popup = Popup(700, 200);
    ZrPopupShow(popup);
    for (const char* text :
         {"Zuletzt verwendete Dateien im Men\374 Datei", "Anzahl der Objekte", "Put together by"})
        for (double size = 8; size <= 16; size += 1) {
            // Adds the size to each failure message from the helper, which itself reports only the
            // text.
            SCOPED_TRACE(testing::Message() << "size " << size);
            ExpectShownAsTheSystemDrawsIt(
                ZrCreateFontFittedMessage(popup, 10, 10, text, MakeFont(4, 0, 0), size, nullptr),
                text);
        }
}

TEST_F(ControlsTest, WrapBreaksBetweenWordsAndKeepsLongWordsWhole)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // Measures in the same DC that does the wrapping, so the limits fit whatever font it holds and
    // the expected breaks do not hang on a pixel count.
    auto width = [&](const char* s) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, s, static_cast<int>(strlen(s)), &size);
        return static_cast<int>(size.cx);
    };
    auto lines = [&](const char* text, int w) {
        strseq* seq = ZrWrapTextLines(text, dc, w);
        std::vector<std::string> out;
        for (int i = 0; i < CountSeq(seq); i++) out.push_back(GetStrSeq(seq, i));
        // The caller owns the sequence; the strings were copied out of it above.
        DeleteStrSeq(seq);
        return out;
    };
    // The width of exactly two words: a line that just fits is not broken.
    const int two = width("aaa bbb");
    EXPECT_EQ(lines("aaa bbb ccc ddd", two), (std::vector<std::string> {"aaa bbb", "ccc ddd"}));
    // Both spaces at the break are dropped, so the second line does not begin with a blank.
    EXPECT_EQ(lines("aaa  bbb", width("aaa")), (std::vector<std::string> {"aaa", "bbb"}));
    // The long word is wider than the limit. It gets a line of its own and is not cut.
    EXPECT_EQ(lines("a longlonglongword b", width("a lo")),
              (std::vector<std::string> {"a", "longlonglongword", "b"}));
    // CR LF counts as one break, and CR or LF alone as one too. The width of 1000 leaves no other
    // reason to break.
    EXPECT_EQ(lines("one\r\ntwo\rthree\nfour", 1000),
              (std::vector<std::string> {"one", "two", "three", "four"}));
    DeleteDC(dc);
}

namespace {

// Global because the callbacks are plain functions. Each entry is "change" or "accept" and the
// value, so one comparison checks calls, order and values.
std::vector<std::string> gFieldCalls;

// The value pointer's type depends on the kind of field: text here, an int32_t for a numeric field
// and a double for a distance field. A callback on the wrong kind of field would misread it.
void TextChanged(ZrWidget, const void* value)
{
    gFieldCalls.push_back("change " + std::string(static_cast<const char*>(value)));
}
void TextAccepted(ZrWidget, const void* value)
{
    gFieldCalls.push_back("accept " + std::string(static_cast<const char*>(value)));
}
void NumberAccepted(ZrWidget, const void* value)
{
    gFieldCalls.push_back("accept " + std::to_string(*static_cast<const int32_t*>(value)));
}
void DistAccepted(ZrWidget, const void* value)
{
    char text[64];
    // Four decimals make a double comparable as text.
    snprintf(text, sizeof text, "accept %.4f", *static_cast<const double*>(value));
    gFieldCalls.push_back(text);
}

// A field is a frame window with the edit control inside it. Keys and text go to the inner
// control. The widget has to be a field, since its record is used without a check.
HWND EditOf(ZrWidget field) { return reinterpret_cast<HWND>(ZrGetTextFieldInfo(field)->edit); }

std::string FieldText(ZrWidget field)
{
    char text[256] = "";
    GetWindowTextA(EditOf(field), text, sizeof text);
    return text;
}

// Puts a text in the field as if typed: the edit control is marked modified.
void Type(ZrWidget field, const char* text)
{
    // Setting the text clears the edit control's modified flag, so the flag has to be set after it
    // and not before.
    SetWindowTextA(EditOf(field), text);
    SendMessageA(EditOf(field), EM_SETMODIFY, TRUE, 0);
}

}  // namespace

TEST_F(ControlsTest, NumericFieldReadsClampOnlyAboveTheMaximumOrWhenNotANumber)
{
    ZrWidget field = ZrCreateNumericField(Popup(), 10, 10, 8, "Count", 0, 0, 0, 24, nullptr,
                                          nullptr, nullptr, nullptr);
    EXPECT_EQ(ZrGetWidgetKind(field), ZR_WK_NUM_FIELD);
    // A read clamps only downwards: "30" becomes 24, but "-5" stays although the minimum is 0.
    // Text that is not wholly a decimal number becomes 0, and so does 99999999999, which does not
    // fit 32 bits and is not taken as "above the maximum".
    struct {
        const char* text;
        int32_t value;
        const char* shown;
        bool modified;
    } cases[] = {
        {" 12 ", 12, " 12 ", false}, {"+7", 7, "+7", false}, {"-5", -5, "-5", false},
        {"12a", 0, "0", true},       {"1e3", 0, "0", true},  {"0x10", 0, "0", true},
        {"", 0, "0", true},          {"30", 24, "24", true}, {"99999999999", 0, "0", true},
    };
    for (auto& c : cases) {
        SetWindowTextA(EditOf(field), c.text);
        EXPECT_EQ(ZrNumericFieldInput(field), c.value) << c.text;
        EXPECT_EQ(FieldText(field), c.shown) << c.text;
        // SetWindowText cleared the flag above, so a set flag means that the read itself rewrote
        // the text.
        EXPECT_EQ(SendMessageA(EditOf(field), EM_GETMODIFY, 0, 0) != 0, c.modified) << c.text;
    }
}

TEST_F(ControlsTest, NumericFieldAcceptRaisesToTheMinimumAndRunsTheCallbackOnce)
{
    gFieldCalls.clear();
    ZrWidget popup = Popup();
    ZrWidget field = ZrCreateNumericField(popup, 10, 10, 8, "Count", 0, 0, 0, 24, nullptr, nullptr,
                                          &NumberAccepted, nullptr);
    ZrPopupShow(popup);
    Type(field, "-5");
    // Tab accepts the field. Unlike a plain read this applies the minimum, so -5 becomes 0.
    SendMessageA(EditOf(field), WM_CHAR, 9, 0);
    EXPECT_EQ(FieldText(field), "0");
    Type(field, "12");
    SendMessageA(EditOf(field), WM_CHAR, 13, 0);
    // Losing the focus would accept the field too, but Enter has already accepted this text, so
    // the callback must not run again.
    SendMessageA(EditOf(field), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(gFieldCalls, (std::vector<std::string> {"accept 0", "accept 12"}));

    // Limits the wrong way round: the maximum is written last.
    ZrWidget odd = ZrCreateNumericField(popup, 10, 60, 8, nullptr, 0, 0, 10, 5, nullptr, nullptr,
                                        &NumberAccepted, nullptr);
    Type(odd, "3");
    SendMessageA(EditOf(odd), WM_CHAR, 9, 0);
    // The minimum is 10 and the maximum 5: 3 is first raised to 10 and then cut to 5.
    EXPECT_EQ(FieldText(odd), "5");
}

TEST_F(ControlsTest, DistanceFieldLimitsAndUnreadableText)
{
    gFieldCalls.clear();
    ZrWidget field = ZrCreateDistField(Popup(), 10, 10, 10, "Length", 0, 0, 1, 1000000, nullptr,
                                       nullptr, &DistAccepted, nullptr);
    EXPECT_EQ(ZrGetWidgetKind(field), ZR_WK_DIST_FIELD);
    Type(field, "not a length");
    // Reading unreadable text gives 0 and sets the error flag, but leaves the text for the user to
    // see.
    EXPECT_EQ(ZrDistFieldInput(field), 0.0);
    EXPECT_EQ(ZrDistFieldInputError(), 1);
    EXPECT_EQ(FieldText(field), "not a length");
    // Accepting is stricter than reading: the unreadable text is replaced by the minimum, the
    // error is cleared and the callback gets the value. The minimum of 1 arrives as 1000.
    SendMessageA(EditOf(field), WM_CHAR, 9, 0);
    char expected[100];
    FormatDist(expected, sizeof expected, 1000.0);
    EXPECT_EQ(FieldText(field), expected);
    EXPECT_EQ(ZrDistFieldInputError(), 0);
    ASSERT_EQ(gFieldCalls.size(), 1u);
    EXPECT_EQ(gFieldCalls[0], "accept 1000.0000");

    // A field that keeps an unreadable text leaves it for its dialog to tell, and runs no accept.
    ZrKeepUnreadableDistText(field, 1);
    Type(field, "not a length");
    SendMessageA(EditOf(field), WM_CHAR, 9, 0);
    EXPECT_EQ(FieldText(field), "not a length");
    EXPECT_EQ(ZrDistFieldInput(field), 0.0);
    EXPECT_EQ(ZrDistFieldInputError(), 1);
    // Still the one call from before: the kept text ran no accept.
    EXPECT_EQ(gFieldCalls.size(), 1u);
    ZrKeepUnreadableDistText(field, 0);

    // The setters take the unit that ZrDistFieldInput returns, while the record holds thousandths
    // of it: 2.5 is kept as 2500 and 0.25 as 250.
    ZrSetDistFieldMax(field, 2.5);
    ZrSetDistFieldMin(field, 0.25);
    EXPECT_EQ(ZrGetTextFieldInfo(field)->maximum, 2500);
    EXPECT_EQ(ZrGetTextFieldInfo(field)->minimum, 250);
    ZrSetDistFieldInput(field, 7.0);
    EXPECT_DOUBLE_EQ(ZrDistFieldInput(field), 2.5);
    // 0.1 is below the minimum of 0.25 and yet comes back unchanged, because a read cuts only at
    // the maximum, as 7.0 was cut to 2.5 above.
    ZrSetDistFieldInput(field, 0.1);
    EXPECT_DOUBLE_EQ(ZrDistFieldInput(field), 0.1);

    ZrWidget text = ZrCreateTextField(Popup(), 10, 10, 10, nullptr, 0, 0, nullptr, 1, nullptr,
                                      nullptr, nullptr);
    // On a plain text field the setter only reports; the record's maximum stays 0.
    ZrSetDistFieldMax(text, 2.5);
    EXPECT_EQ(ZrGetTextFieldInfo(text)->maximum, 0);
    EXPECT_TRUE(Reported("Invalid use of ZrSetDistFieldMax on a none DistField widget!!"));
}

TEST_F(ControlsTest, TextFieldLayout)
{
    ZrWidget popup = Popup();
    // Runs the label setting both ways. The frame is 3 pixels wide on each side, hence 6 in each
    // direction, wherever the label would go.
    for (int above = 0; above < 2; above++) {
        ZrWidget field = ZrCreateTextFieldAt(popup, 10, 10 + 40 * above, 10, nullptr, above, 0,
                                             nullptr, 1, nullptr, nullptr, nullptr);
        RECT f = {}, e = {};
        GetWindowRect(reinterpret_cast<HWND>(field), &f);
        GetWindowRect(EditOf(field), &e);
        EXPECT_EQ(e.left - f.left, 3);
        EXPECT_EQ(e.top - f.top, 3);
        EXPECT_EQ((f.right - f.left) - (e.right - e.left), 6);
        EXPECT_EQ((f.bottom - f.top) - (e.bottom - e.top), 6);
    }
    // Edit-anchored fields with labels of different widths line their edit boxes up at x + 3.
    ZrWidget shortLabel =
        ZrCreateTextField(popup, 200, 100, 10, "A", 0, 0, nullptr, 1, nullptr, nullptr, nullptr);
    ZrWidget longLabel = ZrCreateTextField(popup, 200, 140, 10, "A much longer label", 0, 0,
                                           nullptr, 1, nullptr, nullptr, nullptr);
    POINT a = {0, 0}, b = {0, 0};
    MapWindowPoints(EditOf(shortLabel), reinterpret_cast<HWND>(popup), &a, 1);
    MapWindowPoints(EditOf(longLabel), reinterpret_cast<HWND>(popup), &b, 1);
    RECT win = {};
    GetWindowRect(EditOf(shortLabel), &win);
    POINT corner = {win.left, win.top};
    ScreenToClient(reinterpret_cast<HWND>(popup), &corner);
    // 200 is the x given at creation, and the 3 is the frame around the edit box. The label
    // extends to the left of that x, so its length does not move the box.
    EXPECT_EQ(corner.x, 203);
    EXPECT_EQ(a.x, b.x);
}

TEST_F(ControlsTest, TextFieldTypingRunsChangeEachCharacterAndAcceptOnce)
{
    gFieldCalls.clear();
    ZrWidget popup = Popup();
    ZrWidget field = ZrCreateTextField(popup, 10, 10, 10, "Name", 0, 0, nullptr, 1, &TextChanged,
                                       &TextAccepted, nullptr);
    ZrPopupShow(popup);
    SetFocus(EditOf(field));
    // Each character runs the change callback after it is in the text, so the first call already
    // sees "a".
    SendMessageA(EditOf(field), WM_CHAR, 'a', 0);
    SendMessageA(EditOf(field), WM_CHAR, 'b', 0);
    SendMessageA(EditOf(field), WM_CHAR, 9, 0);
    // The Tab has accepted the text, so losing the focus adds no second accept.
    SendMessageA(EditOf(field), WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(gFieldCalls, (std::vector<std::string> {"change a", "change ab", "accept ab"}));
    const char* first = ZrGetTextFieldText(field);
    // Asking twice gives the same pointer: the text is in storage the field keeps, not in a new
    // copy for each call.
    EXPECT_EQ(ZrGetTextFieldText(field), first);

    ZrSetTextFieldMaxChars(field, 10);
    // An edit control's own limit holds back typing but not text set by the program, so the setter
    // has to cut the 15 characters to 10 itself.
    ZrSetTextFieldInput(field, "123456789012345");
    EXPECT_EQ(FieldText(field), "1234567890");
}

TEST_F(ControlsTest, MultiLineFieldKeepsCrLfAndSplitsLines)
{
    ZrWidget field = ZrCreateMultiLineTextField(Popup(), 10, 10, 20, 4, "Notes", 1, 0, 0, 1,
                                                nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(ZrGetWidgetKind(field), ZR_WK_MULTI_LINE_TXT_FIELD);
    // A lone LF becomes CR LF, while a CR LF already there is kept and not doubled.
    ZrSetTextFieldInput(field, "a\n\r\nb\n");
    EXPECT_STREQ(ZrGetTextFieldText(field), "a\r\n\r\nb\r\n");
    strseq* lines = ZrGetMultiLineTextFieldStrSeq(field);
    ASSERT_NE(lines, nullptr);
    // The break at the end closes the third line and does not begin a fourth, empty one. The empty
    // line in the middle is kept.
    ASSERT_EQ(CountSeq(lines), 3);
    EXPECT_STREQ(GetStrSeq(lines, 0), "a");
    EXPECT_STREQ(GetStrSeq(lines, 1), "");
    EXPECT_STREQ(GetStrSeq(lines, 2), "b");
    DeleteStrSeq(lines);
    ZrWidget single = ZrCreateTextField(Popup(), 10, 10, 10, nullptr, 0, 0, nullptr, 1, nullptr,
                                        nullptr, nullptr);
    // A single-line field has no lines to give, so there is no sequence to delete either.
    EXPECT_EQ(ZrGetMultiLineTextFieldStrSeq(single), nullptr);
}

TEST_F(ControlsTest, PasswordTextNeverReachesAReport)
{
    // The 0 after the null argument, where other fields pass 1, hides the typed text behind '*'.
    ZrWidget field = ZrCreateTextField(Popup(), 10, 10, 10, "Password", 0, 0, nullptr, 0, nullptr,
                                       nullptr, nullptr);
    ZrSetTextFieldInput(field, "hunter2");
    EXPECT_EQ(SendMessageA(EditOf(field), EM_GETPASSWORDCHAR, 0, 0), '*');
    // Only the display is masked: the program still gets the real text.
    EXPECT_STREQ(ZrGetTextFieldText(field), "hunter2");
    // Puts the password into a report on purpose; the report has to hold stars in its place.
    ZrDoErrorF("ERROR", "test", 1, nullptr, "typed %s", ZrGetTextFieldText(field));
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports().back().find("hunter2"), std::string::npos);
    EXPECT_NE(Reports().back().find("****"), std::string::npos);
}

namespace {

std::vector<std::string> gChoiceCalls;

void Chosen(ZrWidget, const char* label, const char* name)
{
    // The name may be null, and a std::string must not be built from a null pointer.
    gChoiceCalls.push_back(std::string(label) + "/" + (name ? name : "null"));
}

// A choice's window carries its label, not its name, so "a" finds the choice named "A".
HWND ButtonOf(ZrWidget group, const char* label)
{
    return FindWindowExA(reinterpret_cast<HWND>(group), nullptr, "button", label);
}

}  // namespace

TEST_F(ControlsTest, ExclusiveGroupStartsOnItsFirstChoiceAndArrowsSkipDisabledChoices)
{
    gChoiceCalls.clear();
    ZrWidget popup = Popup();
    ZrWidget group = ZrCreateCheckBoxWidget(popup, 10, 10, "Side", 1, 1, 0, nullptr, &Chosen);
    ZrAppendCheckBox(group, "a", "A");
    ZrAppendCheckBox(group, "b", "B");
    ZrAppendCheckBox(group, "c", "C");
    ZrPopupShow(popup);
    EXPECT_EQ(ZrGetWidgetKind(group), ZR_WK_CHECK_BOX);
    EXPECT_EQ(ZrGetCheckBoxCount(group), 3);
    // Nothing was selected, yet the first choice is. This call gives the choice's name, while the
    // one without the 2 gives its label.
    EXPECT_STREQ(ZrCheckBoxWidgetSelected2(group), "A");
    SendMessageA(ButtonOf(group, "a"), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_STREQ(ZrCheckBoxWidgetSelected(group), "b");
    // With A disabled, Down goes from b to c, and from c past the end and over A back to b.
    ZrActivateCheckBoxWidget(group, "A", 0);
    SendMessageA(ButtonOf(group, "b"), WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(ButtonOf(group, "c"), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_STREQ(ZrCheckBoxWidgetSelected(group), "b");
    // Three arrow moves, three calls: starting on the first choice ran no callback.
    EXPECT_EQ(gChoiceCalls, (std::vector<std::string> {"b/B", "c/C", "b/B"}));

    // An unknown name clears the selection, and runs no callback although the last argument asks
    // for one.
    ZrSelectCheckBoxWidget2(group, "nothing", 1);
    EXPECT_EQ(ZrCheckBoxWidgetSelected(group), nullptr);
    EXPECT_EQ(gChoiceCalls.size(), 3u);
    // An unknown name gives -1 here, apart from 0 for a choice that is off. The query below gives
    // plain 0.
    EXPECT_EQ(ZrGetNonXCheckBoxWidget(group, "nothing"), -1);
    EXPECT_EQ(ZrIsCheckBoxWidgetSelected2(group, "nothing"), 0);
}

TEST_F(ControlsTest, IndependentChoicesAndClicks)
{
    gChoiceCalls.clear();
    ZrWidget popup = Popup();
    ZrWidget group = ZrCreateCheckBoxWidget(popup, 10, 10, "Show", 0, 0, 1, nullptr, &Chosen);
    ZrAppendCheckBox(group, "grid", "Grid");
    ZrAppendCheckBox(group, "", "Empty");
    // Shares its name with the first choice, so setting "Grid" by name switches both and calls
    // back for both, in the order they were appended.
    ZrAppendCheckBox(group, "axes", "Grid");
    EXPECT_EQ(ZrCheckBoxWidgetSelected(group), nullptr);
    ZrSetNonXCheckBoxWidget(group, "Grid", 1);
    EXPECT_EQ(ZrGetNonXCheckBoxWidget(group, "Grid"), 1);
    EXPECT_EQ(ZrGetNonXCheckBoxWidget(group, "Empty"), 0);
    EXPECT_EQ(gChoiceCalls, (std::vector<std::string> {"grid/Grid", "axes/Grid"}));
    SendMessageA(ButtonOf(group, ""), BM_CLICK, 0, 0);
    // An empty label is passed to the callback as "__empty__".
    EXPECT_EQ(gChoiceCalls.back(), "__empty__/Empty");
    EXPECT_EQ(ZrGetNonXCheckBoxWidget(group, "Empty"), 1);
    EXPECT_EQ(ZrIsExclusiveCheckBox(group), 0);
    // A popup is no check box group, so the question is reported.
    ZrIsExclusiveCheckBox(popup);
    EXPECT_TRUE(Reported("is not checkbox"));
}

TEST_F(ControlsTest, TabEntersARadioGroupOnceOnItsCheckedChoice)
{
    ZrWidget popup = Popup();
    ZrWidget before = ZrCreateButton(popup, 10, 10, "Before", nullptr, 0, 0, nullptr);
    ZrWidget group = ZrCreateCheckBoxWidget(popup, 10, 40, "Side", 1, 0, 0, nullptr, nullptr);
    ZrAppendCheckBox(group, "a", "A");
    ZrAppendCheckBox(group, "b", "B");
    ZrWidget after = ZrCreateButton(popup, 10, 90, "After", nullptr, 0, 0, nullptr);
    // Checks the second choice, so that entering on the checked one differs from entering on the
    // first. The 0 leaves out the callback.
    ZrSelectCheckBoxWidget2(group, "B", 0);
    ZrPopupShow(popup);
    ZrSetWidgetFocus(before);
    // The group counts as one stop: Tab enters it on "b", and the next Tab leaves it for the
    // button after it without visiting "a".
    ZrDialogKey(before, 9);
    EXPECT_EQ(GetFocus(), ButtonOf(group, "b"));
    ZrDialogKey(ToWidget(GetFocus()), 9);
    EXPECT_EQ(GetFocus(), ToHwnd(after));
}
