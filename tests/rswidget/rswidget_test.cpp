// The resource-script creators: what each passes to the platform from a widget's script.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/picview.h"
#include "kernel/arch/win32/sysdep/widget/pnllist.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/piccache.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "RSTest";

// The resource tables, the Forth state and the picture cache are shared by the whole process, so
// they are set up afresh for a test and released after it. The package and popup registered here
// are the ones that Script's keys refer to.
class RSWidgetTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitControls();
        SetRsLanguage("");
        FreeRsTables();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        PutPopupRSPkg(kPkg, kPopup);
        InitForth();
    }
    void TearDown() override
    {
        ClearForthDict();
        FreeForth();
        FreeRsTables();
        ClearPictureCache();
        ZrExitWidgets();
        SysdepTest::TearDown();
    }
    // The widget's script, as a dialog's resource file gives it.
    void Script(const char* widget, const char* text)
    {
        // The three names are joined without a separator: "ZR", "RSTest" and "Field" give
        // "ZRRSTestField". A second script for the same widget uses the same key, which is how the
        // loops below swap scripts.
        std::string key = std::string(kPkg) + kPopup + widget;
        // The table gets a heap copy, so the caller's text may be a temporary string.
        PutRs(key.c_str(), "default", strdup(text));
        keys_.push_back(key);
    }
    static RECT ScreenRect(ZrWidget w)
    {
        RECT r {};
        GetWindowRect(reinterpret_cast<HWND>(w), &r);
        return r;
    }
    // The rectangle in the parent's client coordinates.
    RECT InTop(ZrWidget w)
    {
        RECT r = ScreenRect(w);
        // The RECT is treated as two points, so the count of 2 converts both corners. A null
        // source window means screen coordinates.
        MapWindowPoints(nullptr, top_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    std::vector<std::string> keys_;
};

TEST_F(RSWidgetTest, APopupMovesOnlyWhenTheScriptPlacesIt)
{
    // Mode 5 puts a popup beside its owner at the top of the work area.
    ZrWidget plain = ZrCreatePopup(W(top_), 200, 100, "", 5, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
    // The platform's own position depends on the work area and the owner, so it is measured from a
    // plain popup instead of being written into the table.
    const RECT platform = ScreenRect(plain);
    DestroyWindow(reinterpret_cast<HWND>(plain));
    // If the platform chose 0,0 by itself, the case "0 x 0 y" could not show that the script had
    // moved the popup.
    ASSERT_FALSE(platform.left == 0 && platform.top == 0);
    // One coordinate is enough to move the popup, and the other then counts as 0: "50 x" gives
    // 50,0. An explicit "0 x 0 y" also moves it, so a zero that is given differs from one that is
    // left out.
    struct Case {
        const char* script;
        LONG left, top;
    } cases[] = {
        {"200 w 100 h", platform.left, platform.top},
        {"200 w 100 h 50 x", 50, 0},
        {"200 w 100 h 30 y", 0, 30},
        {"200 w 100 h 0 x 0 y", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script("Window", c.script);
        // Properties set by one script must not reach the next. The 50 x of the second case would
        // otherwise show up in the third, which expects left to be 0.
        ResetRSWidgetProps();
        ZrWidget popup =
            CreateRSPopup(kPkg, kPopup, "Window", W(top_), nullptr, nullptr, 5, nullptr, nullptr);
        ASSERT_NE(popup, nullptr);
        RECT r = ScreenRect(popup);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        DestroyWindow(reinterpret_cast<HWND>(popup));
    }
    // The names of the last widget created stay readable after its window is destroyed.
    EXPECT_STREQ(GetRSPackageName(), kPkg);
    EXPECT_STREQ(GetRSPopupName(), kPopup);
    EXPECT_STREQ(GetRSWidgetName(), "Window");
}

TEST_F(RSWidgetTest, FieldsTakeTheirTextLengthOrTheirWidthInPixels)
{
    // A text length above zero wins over a width: "7 text-length 150 w" gives 7 characters. A
    // length of 0 counts as none, so "0 text-length 150 w" gives 150 pixels.
    struct Case {
        const char* script;
        int chars;       // expected width in characters, or 0
        int pixelWidth;  // expected width of the edit box in pixels, or 0
    } cases[] = {
        {"20 text-length", 20, 0},
        {"0 text-length 150 w", 0, 150},
        {"150 w", 0, 150},
        {"7 text-length 150 w", 7, 0},
    };
    using Make = ZrWidget (*)(ZrWidget parent);
    // The three creators must follow the same rule, so each script is run through each of them.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const Make makers[] = {
        [](ZrWidget p) {
            return CreateRSTxtField(kPkg, kPopup, "Field", p, nullptr, nullptr, nullptr);
        },
        [](ZrWidget p) {
            return CreateRSNumField(kPkg, kPopup, "Field", p, nullptr, nullptr, nullptr);
        },
        [](ZrWidget p) {
            return CreateRSDistField(kPkg, kPopup, "Field", p, nullptr, nullptr, nullptr);
        },
    };
    for (const Case& c : cases) {
        for (Make make : makers) {
            SCOPED_TRACE(c.script);
            Script("Field", c.script);
            ResetRSWidgetProps();
            ZrWidget field = make(W(top_));
            TextFieldInfo* info = ZrGetTextFieldInfo(field);
            ASSERT_NE(info, nullptr);
            if (c.chars) {
                EXPECT_EQ(info->widthChars, c.chars);
            }
            if (c.pixelWidth) {
                // The width is measured on the inner edit box, not on the widget that the creator
                // returns.
                RECT r = ScreenRect(info->edit);
                EXPECT_EQ(r.right - r.left, c.pixelWidth);
            }
        }
    }
}

TEST_F(RSWidgetTest, AMultiLineFieldGetsItsHeightInPixels)
{
    Script("Notes", "10 x 20 y 160 w 90 h");
    ResetRSWidgetProps();
    int tag = 0;
    ZrWidget field =
        CreateRSMultiLineTxtField(kPkg, kPopup, "Notes", W(top_), 0, 1, nullptr, nullptr, &tag);
    TextFieldInfo* info = ZrGetTextFieldInfo(field);
    ASSERT_NE(info, nullptr);
    RECT r = ScreenRect(info->edit);
    EXPECT_EQ(r.right - r.left, 160);
    EXPECT_EQ(r.bottom - r.top, 90);
    // The last argument comes back as the field's data. Only the address of tag matters, its value
    // is not read.
    EXPECT_EQ(GetRSFieldData(field), &tag);
}

TEST_F(RSWidgetTest, ChoicesAreStringsOrPairsOfStrings)
{
    // Each kind pairs a creator with the count function of its own control, so one table of
    // scripts can check that the four read choices alike.
    struct Kind {
        const char* name;
        ZrWidget (*make)(ZrWidget parent);
        int (*count)(ZrWidget widget);
    } kinds[] = {
        {"panel list",
         [](ZrWidget p) {
             return CreateRSPanelList(kPkg, kPopup, "List", p, nullptr, nullptr, nullptr);
         },
         ZrGetPanelListCount},
        {"check box", [](ZrWidget p) { return CreateRSCheckBox(kPkg, kPopup, "List", p, nullptr); },
         ZrGetCheckBoxCount},
        {"setting", [](ZrWidget p) { return CreateRSSetting(kPkg, kPopup, "List", p, nullptr); },
         ZrCountSetting},
        {"drop-down",
         [](ZrWidget p) { return CreateRSDropDownListBox(kPkg, kPopup, "List", p, nullptr); },
         ZrGetComboBoxCount},
    };
    // A bad entry is skipped and reported while the rest are kept: in the second script 5 is
    // dropped and two items remain. A pair with a bad half is dropped whole, so < 'Oak' 3 > leaves
    // only 'Beech'. A script without choices gives an empty widget and no report.
    struct Case {
        const char* script;
        int items;
        bool reported;
    } cases[] = {
        {"10 x 10 y 120 w 80 h ( 'Oak' < 'White ash' 'ash' > ) choices", 2, false},
        {"10 x 10 y 120 w 80 h ( 'Oak' 5 < 'White ash' 'ash' > ) choices", 2, true},
        {"10 x 10 y 120 w 80 h ( < 'Oak' 3 > 'Beech' ) choices", 1, true},
        {"10 x 10 y 120 w 80 h", 0, false},
    };
    for (const Kind& kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.script);
            Script("List", c.script);
            ResetRSWidgetProps();
            // Reports pile up over the test, so they are cleared here. Otherwise the report of one
            // case would count against the next.
            Reports().clear();
            ZrWidget widget = kind.make(W(top_));
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(kind.count(widget), c.items);
            // The same message text is expected for all four kinds.
            EXPECT_EQ(Reported("bad choices type (CreateRSPanelList)"), c.reported);
            EXPECT_LE(Reports().size(), 1u);
        }
    }
    // Labels and names: a string is both, a pair is label then name.
    Script("List", "( 'Oak' < 'White ash' 'ash' > ) choices");
    ResetRSWidgetProps();
    ZrWidget list = CreateRSPanelList(kPkg, kPopup, "List", W(top_), nullptr, nullptr, nullptr);
    EXPECT_STREQ(ZrGetPanelList(list, 0), "Oak");
    EXPECT_STREQ(ZrGetPanelList2(list, 0), "Oak");
    EXPECT_STREQ(ZrGetPanelList(list, 1), "White ash");
    EXPECT_STREQ(ZrGetPanelList2(list, 1), "ash");
}

TEST_F(RSWidgetTest, ATreeListIsANodeFollowedByItsChildren)
{
    // The first entry of a list is the node and the rest are its children, where a child with
    // children of its own is a nested list. So A holds B and C, and C holds D.
    Script("Tree",
           "0 x 0 y 200 w 150 h ( < 'A' 'a' > < 'B' 'b' > ( < 'C' 'c' > < 'D' 'd' > ) ) choices");
    ResetRSWidgetProps();
    ZrWidget widget = CreateRSTreeView(kPkg, kPopup, "Tree", W(top_), nullptr);
    TreeView* tree = TreeViewFromWidget(widget);
    ASSERT_NE(tree, nullptr);
    // The tree's own hidden root holds the top level.
    TreeViewItem* a = TreeViewGetFirstChild(TreeViewGetRootItem(tree));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->title, "A");
    EXPECT_EQ(a->key, "a");
    EXPECT_EQ(TreeViewGetNextSibling(a), nullptr);
    TreeViewItem* b = TreeViewGetFirstChild(a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->title, "B");
    TreeViewItem* c = TreeViewGetNextSibling(b);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->title, "C");
    EXPECT_EQ(TreeViewGetNextSibling(c), nullptr);
    // B stays a leaf although the nested list comes right after it: that list is B's sibling,
    // headed by C.
    EXPECT_EQ(TreeViewGetFirstChild(b), nullptr);
    TreeViewItem* d = TreeViewGetFirstChild(c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->title, "D");
    EXPECT_EQ(d->key, "d");
    EXPECT_TRUE(Reports().empty());
}

// A 24-bit BMP of the given size in the test's folder.
std::string WriteBmp(const std::filesystem::path& dir, int width, int height)
{
    // BMP rows are padded to a multiple of four bytes: 37 pixels take 111 bytes, which becomes
    // 112.
    const int row = (width * 3 + 3) & ~3;
    const uint32_t image = uint32_t(row * height);
    // The headers take 14 + 40 = 54 bytes and the pixels follow directly. For 37 by 21 the image
    // is 112 * 21 = 2352 bytes, so the file has 2406. The fill value makes every pixel mid-grey.
    std::vector<uint8_t> bytes(54 + image, 0x80);
    // Writes the value low byte first, as BMP needs, whatever the byte order of the machine.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + image);
    put32(6, 0);
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    // A positive height means that the rows are stored bottom up, which makes no difference to a
    // picture of one colour.
    put32(22, uint32_t(height));
    bytes[26] = 1;
    bytes[27] = 0;
    bytes[28] = 24;
    bytes[29] = 0;
    put32(30, 0);
    put32(34, image);
    put32(38, 2835);
    put32(42, 2835);
    put32(46, 0);
    put32(50, 0);
    std::string path = (dir / "swatch.bmp").string();
    // Binary mode keeps the bytes from being changed by newline translation. The stream is a
    // temporary, so the file is closed before the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

TEST_F(RSWidgetTest, PictureCanvasesTakeMissingSizesFromThePicture)
{
    const std::string bmp = WriteBmp(dir(), 37, 21);
    std::string quoted;
    // The path goes into a quoted script string, so its backslashes become forward slashes first.
    for (char ch : bmp) quoted += ch == '\\' ? '/' : ch;
    // A size of 0 is taken from the picture plus a border, 6 pixels with the client edge and 2
    // without: 37 + 6 = 43 wide, or 39 by 23. In the first case the given height grows by the same
    // border, from 50 to 56. With both sizes given nothing is added. A negative width runs to the
    // left of x, so 200 with -120 gives a left edge of 80.
    struct Case {
        std::string script;
        int clientEdge;
        LONG left, width, height;
    } cases[] = {
        {"'" + quoted + "' label 200 x 10 y 0 w 50 h", 1, 200, 37 + 6, 56},
        {"'" + quoted + "' label 200 x 10 y 0 w 0 h", 0, 200, 37 + 2, 21 + 2},
        {"'" + quoted + "' label 200 x 10 y 120 w 50 h", 1, 200, 120, 50},
        {"'" + quoted + "' label 200 x 10 y 120 neg w 50 h", 1, 80, 120, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script("Swatch", c.script.c_str());
        ResetRSWidgetProps();
        ZrWidget canvas = CreateRSPicture(kPkg, kPopup, "Swatch", c.clientEdge, W(top_), nullptr,
                                          nullptr, nullptr);
        ASSERT_NE(canvas, nullptr);
        // The scripts place the canvas within its parent, so the check uses the parent's client
        // coordinates.
        RECT r = InTop(canvas);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        EXPECT_NE(std::string(ZrGetPictureViewName(canvas)), "");
        DestroyWindow(reinterpret_cast<HWND>(canvas));
    }
    // A bitmap resource number is kept as it is; no label, no picture.
    Script("Swatch", "'#4711' label 10 x 10 y 30 w 30 h");
    ResetRSWidgetProps();
    ZrWidget resource =
        CreateRSPicture(kPkg, kPopup, "Swatch", 0, W(top_), nullptr, nullptr, nullptr);
    EXPECT_STREQ(ZrGetPictureViewName(resource), "#4711");
    Script("Swatch", "10 x 10 y 30 w 30 h");
    ResetRSWidgetProps();
    ZrWidget none = CreateRSPicture(kPkg, kPopup, "Swatch", 0, W(top_), nullptr, nullptr, nullptr);
    EXPECT_STREQ(ZrGetPictureViewName(none), "");
}

TEST_F(RSWidgetTest, ACanvasColourPreferenceOutranksTheScript)
{
    Script("Canvas", "'#ffffff' color 0 x 0 y 40 w 40 h");
    // The three cases are a stored preference, a named one that is absent, and no name at all. The
    // last two fall back to the script's colour.
    struct Case {
        const char* pref;    // preference name passed to the creator
        const char* stored;  // its value, or null when it is absent
        const char* colour;
    } cases[] = {
        {"RSTestCanvasColour", "#102030", "#102030"},
        {"RSTestCanvasColour", nullptr, "#ffffff"},
        {nullptr, nullptr, "#ffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored) PutPrefSTR("ZR", c.pref, c.stored);
        ResetRSWidgetProps();
        // GetRSCanvasColor takes no widget name. It works on the properties left by the script
        // evaluated last, so the script has to run first.
        EvalRSScript(kPkg, kPopup, "Canvas");
        EXPECT_STREQ(GetRSCanvasColor(c.pref), c.colour);
        ZrWidget canvas = CreateRSCanvas(kPkg, kPopup, "Canvas", W(top_), nullptr, nullptr, nullptr,
                                         nullptr, c.pref, 0, 0);
        EXPECT_NE(canvas, nullptr);
        // The next case uses the same preference name and expects it to be absent.
        if (c.stored) RemovePref("ZR", c.pref);
    }
}

TEST_F(RSWidgetTest, PointsAndLabelsComeFromTheScript)
{
    Script("Anchor", "30 x 40 y 'Depth' label");
    ResetRSWidgetProps();
    PointValue p = GetRSPoint(kPkg, kPopup, "Anchor");
    EXPECT_DOUBLE_EQ(p.x, 30.0);
    EXPECT_DOUBLE_EQ(p.y, 40.0);
    EXPECT_STREQ(GetRSLabel(kPkg, kPopup, "Anchor"), "Depth");
    // Relative placement: a widget made before is named in the next script.
    Script("Ok", "10 x 100 y 'OK' label");
    ResetRSWidgetProps();
    ZrWidget ok = CreateRSButton(kPkg, kPopup, "Ok", W(top_), nullptr);
    // The button must exist and be registered under its name before a script that mentions Ok is
    // evaluated.
    PutRSWidget("Ok", ok);
    // The script is postfix: Ok's right edge is pushed, 8 is added and x takes the sum. Then y
    // takes Ok's own y, which is 100.
    Script("Cancel", "Ok .right 8 + x Ok .y y 'Cancel' label");
    ResetRSWidgetProps();
    PointValue q = GetRSPoint(kPkg, kPopup, "Cancel");
    // The script for Ok gives no width, so its right edge is measured from the window.
    EXPECT_DOUBLE_EQ(q.x, InTop(ok).right + 8.0);
    EXPECT_DOUBLE_EQ(q.y, 100.0);
}

TEST_F(RSWidgetTest, AWidgetWithoutAScriptIsBuiltFromTheDefaults)
{
    ResetRSWidgetProps();
    ZrWidget button = CreateRSButton(kPkg, kPopup, "Nowhere", W(top_), nullptr);
    EXPECT_NE(button, nullptr);
    // The missing script is reported with the widget's name, but creation goes on and the button
    // lands at 0,0.
    EXPECT_TRUE(Reported("Nowhere"));
    RECT r = InTop(button);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
}

}  // namespace
