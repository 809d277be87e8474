// Toolbox pages on the hidden real windows of the current drawing: the page tables and the
// lookups by name, showing one page at a time (entries at their icon points, widgets shown and
// hidden), the rebuild on the first show after a queued refresh, the choice state and field text
// saved and loaded, and a screenshot of a shown page.
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/layer.h"
#include "kernel/core/select/select.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/custcol.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/registry.h"
#include "kernel/tbwidget/tbfield.h"
#include "tests/harness/harness.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// Registers entries, choices and edit fields under page names, then switches pages with
// ShowToolbox and compares what the view and the widgets show. The rebuild hook logs each call
// here as "page/package/name"; the log is outside the fixture because the hook captures nothing.
// SetUp installs the hook and the stream mode, and TearDown takes both back and frees the widgets
// and queued rebuilds, so one test's pages do not reach the next.
std::vector<std::string> gRebuilt;

class ToolboxPageTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        EnsureSelectSymbols();
        gRebuilt.clear();
        SelectRefreshHooks hooks {};
        hooks.rebuildSelectEntry = [](const char* page, const char* pkg, const char* name) {
            // Package and name may be null, and building a std::string from a null pointer is
            // undefined, so both become empty text. The page is used as it comes and must not be
            // null.
            gRebuilt.push_back(std::string(page) + "/" + (pkg ? pkg : "") + "/" +
                               (name ? name : ""));
        };
        SetSelectRefreshHooks(hooks);
        // The mode is read before it is changed, so that TearDown can put back the one found here.
        savedMode_ = GetBinFileMode();
        SetBinFileMode(1);  // the drawing file's stream mode
        klass_ = MakeClass("Entry");
        // A framed box with a caption above it, as an entry shows its class.
        Graph* g = NewGCollection(0, 0, 0, nullptr);
        AppendGraph(g, NewGRect(0, 0, 1.2, 0.8));
        AppendGraph(g, NewGText(MakePoint(0, -0.1), 0.3, ToolboxFont(0, 0), "Shelf"));
        PutClassGraphs(klass_, g, NewGRect(0, 0, 1.2, 1.3));
    }
    void TearDown() override
    {
        // An empty hook set replaces the test's own before anything is freed, so the cleanup below
        // cannot add to the log.
        SetSelectRefreshHooks({});
        SetBinFileMode(savedMode_);
        FreeToolboxRebuilds();
        FreeSavedSymbols();
        DeleteAllTbWidgets();
        CurDrawingTest::TearDown();
        FreeCustColClass();
    }

    // Makes an entry without placing it: it stays at 0, 0 until ShowToolbox puts it at its icon
    // point. It is registered under a decorated key, "_ShelfSelect" for class "Shelf", while
    // GetToolboxSelectObj is asked for the bare class name. The package and class name properties
    // are what the rebuild hook later receives.
    Snapper* Entry(const char* page, const char* className, double x, double y)
    {
        Snapper* obj = Make(klass_, 0, 0, 0, 4);
        PutPointProp(obj, &zp::selectIconPos, x, y);
        PutStrProp(obj, &zsp::selectPkg, "ClassPkg");
        PutStrProp(obj, &zsp::selectClassName, className);
        PutToolboxObject(page, ("_" + std::string(className) + "Select").c_str(), obj);
        return obj;
    }
    PixWindowRec* ToolboxPx() { return GetCurToolboxWindow()->pixWin; }

    SnapperClass* klass_ = nullptr;
    int savedMode_ = 1;
};

TEST_F(ToolboxPageTest, LookupsFindWhatThePageRegistered)
{
    NewToolbox("P");
    Snapper* shelf = Entry("P", "Shelf", 0, 0);
    HChoice* choice =
        CreateHChoice(ToolboxPx(), "Depth", ToolboxFont(0, 0), 11, 2, 2, nullptr, nullptr);
    AppendHChoice(choice, "35 cm", "D35");
    AppendHChoice(choice, "50 cm", "D50");
    // Picks the second entry, so an answer that merely gave the first would be noticed. Name "D50"
    // and label "50 cm" differ, which keeps the two lookups below apart.
    SelectHChoiceNameNoRedraw(choice, "D50");
    PutToolboxChoice("P", "depth", choice);
    // A plain Win32 edit control, made without WS_VISIBLE. As a child of the toolbox widget it is
    // destroyed together with that window.
    ZrWidget field = W(CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 40, 20,
                                       reinterpret_cast<HWND>(ToolboxWidget()), nullptr,
                                       GetModuleHandleA(nullptr), nullptr));
    PutToolboxWidget("P", "width", field);
    // The misses cover an unregistered class, an unknown page and "depth", which page P does hold,
    // but as a choice: an entry lookup must not find it.
    struct Case {
        const char* page;
        const char* name;
        bool found;
    } const cases[] = {
        {"P", "Shelf", true}, {"P", "Gable", false}, {"Q", "Shelf", false}, {"P", "depth", false}};
    for (const Case& c : cases)
        EXPECT_EQ(GetToolboxSelectObj(c.page, c.name), c.found ? shelf : nullptr)
            << c.page << " " << c.name;
    EXPECT_EQ(GetToolboxChoice("P", "depth"), choice);
    EXPECT_EQ(GetToolboxChoice("Q", "depth"), nullptr);
    EXPECT_STREQ(GetToolboxChoiceSelName("P", "depth"), "D50");
    EXPECT_STREQ(GetToolboxChoiceSelLabel("P", "depth"), "50 cm");
    EXPECT_EQ(GetToolboxChoiceSelName("P", "none"), nullptr);
    EXPECT_EQ(GetToolboxWidget("P", "width"), field);
    EXPECT_EQ(GetToolboxWidget("P", "height"), nullptr);
    // A name too long for the entry key is cut and reported, never written past the buffer.
    EXPECT_EQ(GetToolboxSelectObj("P", std::string(150, 'x').c_str()), nullptr);
    EXPECT_FALSE(Reports().empty());
    Reports().clear();
    EXPECT_EQ(GetToolboxSelectRepeat(), nullptr);  // nothing selected in the toolbox
}

TEST_F(ToolboxPageTest, ShowingAPageHidesTheCurrentOne)
{
    NewToolbox("P");
    NewToolbox("Q");
    Snapper* p1 = Entry("P", "Shelf", 0.5, 1);
    Snapper* p2 = Entry("P", "Gable", 2, 1);
    Snapper* q1 = Entry("Q", "Desk", 0.5, 3);
    ZrWidget field = W(CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 40, 20,
                                       reinterpret_cast<HWND>(ToolboxWidget()), nullptr,
                                       GetModuleHandleA(nullptr), nullptr));
    PutToolboxWidget("Q", "width", field);
    View* view = GetCurToolboxView();
    // Each row gives the state after its call. Showing Q a second time changes nothing, and an
    // unknown page leaves Q current with its entry and field still shown. The last row checks that
    // P comes back and Q is hidden again.
    struct Step {
        const char* page;
        const char* current;
        bool pShown, qShown;
    } const steps[] = {{"P", "P", true, false},
                       {"Q", "Q", false, true},
                       {"Q", "Q", false, true},
                       {"Missing", "Q", false, true},
                       {"P", "P", true, false}};
    for (const Step& s : steps) {
        ShowToolbox(s.page);
        EXPECT_STREQ(GetCurrentToolbox(), s.current) << s.page;
        EXPECT_EQ(IsInViewOf(view, p1) != 0, s.pShown) << s.page;
        EXPECT_EQ(IsInViewOf(view, p2) != 0, s.pShown) << s.page;
        EXPECT_EQ(IsInViewOf(view, q1) != 0, s.qShown) << s.page;
        // The test's top window stays hidden: the field's own visibility is its style bit.
        EXPECT_EQ((GetWindowLongA(reinterpret_cast<HWND>(field), GWL_STYLE) & WS_VISIBLE) != 0,
                  s.qShown)
            << s.page;
    }
    // Entries stand at their icon points without rotation.
    EXPECT_EQ(GetObjPos(p2).x, 2);
    // The entry was made at 0, 0, so the values 2 and 1 can only come from its icon point.
    EXPECT_EQ(GetObjPos(p2).y, 1);
    EXPECT_EQ(GetObjRot(p2), 0);
    int missing = 0;
    // Counts matching reports instead of looking for one, since the single call with the unknown
    // page must report exactly once. Each comparison adds 0 or 1.
    for (const std::string& r : Reports())
        missing += r.find("no such toolbox (Missing)") != std::string::npos;
    EXPECT_EQ(missing, 1) << ::testing::PrintToString(Reports());
    Reports().clear();
}

// A choice its page keeps hidden stays hidden when the page shows again; wanted again, it shows
// at once while its page is the one shown.
TEST_F(ToolboxPageTest, AChoiceThePageKeepsHiddenStaysHidden)
{
    NewToolbox("P");
    NewToolbox("Q");
    HChoice* kept =
        CreateHChoice(ToolboxPx(), "Kept", ToolboxFont(0, 0), 11, 2, 2, nullptr, nullptr);
    HChoice* hidden =
        CreateHChoice(ToolboxPx(), "Hidden", ToolboxFont(0, 0), 11, 2, 30, nullptr, nullptr);
    PutToolboxChoice("P", "kept", kept);
    PutToolboxChoice("P", "hidden", hidden);
    // The wish is withdrawn before the page is first shown, so the first row already checks that
    // ShowToolbox respects it.
    SetTbWidgetWanted(hidden, 0, 0, 0);
    // A null page means no page change, only a new wish. With shownNow 1 the choice appears at
    // once. With wanted 1 and shownNow 0 the wish is merely recorded: the choice stays hidden in
    // that row, and after the visit to Q the last row shows it.
    struct Step {
        const char* page;
        int wanted;  // -1: leave the hidden choice's wish alone
        int shownNow;
        bool keptShown, hiddenShown;
    } const steps[] = {{"P", -1, 0, true, false},    {"Q", -1, 0, false, false},
                       {"P", -1, 0, true, false},    {nullptr, 1, 1, true, true},
                       {nullptr, 0, 0, true, false}, {nullptr, 1, 0, true, false},
                       {"Q", -1, 0, false, false},   {"P", -1, 0, true, true}};
    for (const Step& s : steps) {
        if (s.page) ShowToolbox(s.page);
        if (s.wanted >= 0) SetTbWidgetWanted(hidden, s.wanted, s.shownNow, 0);
        EXPECT_EQ(IsTbWidgetShown(kept) != 0, s.keptShown) << (s.page ? s.page : "-") << s.wanted;
        EXPECT_EQ(IsTbWidgetShown(hidden) != 0, s.hiddenShown)
            << (s.page ? s.page : "-") << s.wanted;
    }
    // The wish outlives the page changes, and a null widget answers 0.
    EXPECT_EQ(IsTbWidgetWanted(hidden), 1);
    EXPECT_EQ(IsTbWidgetWanted(nullptr), 0);
}

TEST_F(ToolboxPageTest, FirstShowAfterAQueuedRefreshRebuildsTheEntries)
{
    NewToolbox("P");
    Entry("P", "Shelf", 0, 0);
    RefreshToolbox("P");  // not the active page: only queued
    EXPECT_TRUE(gRebuilt.empty());
    ShowToolbox("P");
    // Package and class name come from the properties Entry stored on the object.
    EXPECT_EQ(gRebuilt, std::vector<std::string> {"P/ClassPkg/Shelf"});
    ShowToolbox("P");
    // The first show used up the queued refresh, so the second adds no call and the log keeps its
    // single line.
    EXPECT_EQ(gRebuilt.size(), 1u);
}

TEST_F(ToolboxPageTest, ChoiceStateAndFieldTextRoundTrip)
{
    NewToolbox("P");
    CChoice* colour = CreateToolboxCChoice(ToolboxPx(), "Colour", ToolboxFont(0, 0), 11, 2, 2,
                                           nullptr, nullptr, 0, 1);
    // The label comes first and the entry's name second; the name is what the s2 comparisons below
    // look at.
    AddCChoiceColour(colour, "Oak", "oak");
    AddCChoiceColour(colour, "Beech", "beech");
    AddCChoiceOther(colour);
    PutToolboxChoice("P", "colour", colour);
    ZrInitControls();
    ZrWidget field = CreateToolboxTxtField(ToolboxWidget(), "P", "note", 1, 0, 2, 60, 2.0, "", "",
                                           0, 0, 0, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    PutToolboxWidget("P", "note", field);
    std::string path = (dir() / "state.bin").string();

    SetToolboxChoiceState("P", "colour", "Beech", "beech", "", "", nullptr, 0);
    ZrSetTextFieldInput(field, "Room 2");
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    // The choice is written before the field text, and the load below must read in the same order
    // because both share one stream.
    SaveToolboxChoice("P", "colour");
    SaveToolboxFieldText("P", "note");
    ASSERT_EQ(BinClose(), 0);

    // Choice and field are moved away from the saved values, so "beech" and "Room 2" can only
    // return by being loaded.
    SetToolboxChoiceState("P", "colour", "Oak", "oak", "", "", nullptr, 0);
    ZrSetTextFieldInput(field, "");
    // The load version decides which colour form the reader expects; 560 is above 231 and so
    // matches the form just saved.
    SetBinLoadVersion(560);
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    EXPECT_EQ(LoadToolboxChoice("P", "colour"), 1);
    EXPECT_EQ(LoadToolboxFieldText("P", "note"), 1);
    BinClose();
    ToolboxChoiceState s {};
    ASSERT_EQ(GetToolboxChoiceState("P", "colour", &s), 1);
    EXPECT_STREQ(s.s2, "beech");
    // The state is freed after each successful read, because the same variable is filled again in
    // the loop below.
    FreeToolboxChoiceState(&s);
    EXPECT_STREQ(ZrGetTextFieldText(field), "Room 2");

    // Files of version 231 and older carry the old colour form, which is skipped; "Other" without
    // its entry name changes nothing; a cut file answers 0 and changes nothing.
    struct Case {
        int32_t version;
        const char* s2;
        const char* s4;
        bool cut;
        int32_t answer;
        const char* after;
    } const cases[] = {
        {231, "beech", "", false, 1, "beech"},
        {560, "Other", "", false, 1, "oak"},
        {560, "beech", "", true, 0, "oak"},
        {100, "beech", "", true, 0, "oak"},
    };
    for (const Case& c : cases) {
        SetToolboxChoiceState("P", "colour", "Oak", "oak", "", "", nullptr, 0);
        ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
        // Writes the stream by hand in the order the loader reads it: label, s2, an empty third
        // text and s4, the entry name that "Other" needs and does not get here. The colour part
        // follows.
        for (const char* t : {"Label", c.s2, "", c.s4}) BinPutStr(t);
        if (c.version > 231) {
            SaveCustCol(nullptr);
        } else {
            // The old form is four bytes and four texts. Their values are filler, since the loader
            // skips them, but their number must be right.
            for (int i = 0; i < 4; i++) BinPutByte(9);
            for (int i = 0; i < 4; i++) BinPutStr("old");
        }
        ASSERT_EQ(BinClose(), 0);
        if (c.cut) {
            std::string bytes = ReadBytes(path);
            // Dropping the last two bytes ends the file inside its colour part, after the four
            // texts have been written whole. The loader must therefore not apply those texts
            // before the rest has been read.
            WriteBytes(path, bytes.substr(0, bytes.size() - 2));
        }
        SetBinLoadVersion(c.version);
        // Read errors counted in one case must not carry over into the next; the last two cases
        // both read a cut file.
        ResetBinErrorCount();
        ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
        EXPECT_EQ(LoadToolboxChoice("P", "colour"), c.answer) << c.version << c.s2;
        BinClose();
        ASSERT_EQ(GetToolboxChoiceState("P", "colour", &s), 1);
        EXPECT_STREQ(s.s2, c.after) << c.version << c.s2;
        FreeToolboxChoiceState(&s);
    }
    Reports().clear();
}

TEST_F(ToolboxPageTest, ScreenshotOfAShownPage)
{
    NewToolbox("P");
    Entry("P", "Shelf", 0.3, 0.5);
    // The larger rectangle of the class is 1.3 high, so the first entry's ends at 0.5 + 1.3 = 1.8,
    // before the second begins at 2.3.
    Entry("P", "Gable", 0.3, 2.3);
    HWND top = GetParent(reinterpret_cast<HWND>(ToolboxWidget()));
    // Pixels can be read only from a visible window, so the top window is shown here, without
    // taking the focus from whatever is active.
    ShowWindow(top, SW_SHOWNOACTIVATE);
    UpdateWindow(top);
    ShowToolbox("P");
    FlushUpdates();
    View* view = GetCurToolboxView();
    // The corners are screen pixels, but RedrawViewRect is given model coordinates, so both are
    // converted first.
    RectValue all = MakeRectFromCorners(ScreenToModel(view, MakePoint(0, 0)),
                                        ScreenToModel(view, MakePoint(120, kDrawHeight)));
    RedrawViewRect(view, all, 0);
    // The drawing must be finished before the pixels are read below, or the capture would hold an
    // earlier state of the canvas.
    FlushRedraw(view);
    // What the toolbox canvas shows, read from its own device context.
    HWND canvas = reinterpret_cast<HWND>(ToolboxWidget());
    RECT r {};
    GetClientRect(canvas, &r);
    harness::Capture shot;
    shot.width = r.right;
    shot.height = r.bottom;
    HDC dc = GetDC(canvas);
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++) {
            COLORREF c = GetPixel(dc, x, y);
            // A COLORREF keeps red in its lowest byte, so the bytes are swapped into red, green,
            // blue order: pure red 0x0000FF becomes 0xFF0000. Pixels are appended row by row from
            // the top.
            shot.pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
        }
    ReleaseDC(canvas, dc);
    // A canvas left blank has one colour. So has one whose pixels cannot be read, as GetPixel then
    // answers CLR_INVALID, which turns into white everywhere.
    EXPECT_GT(shot.DistinctColours(), 1u);
    // The path is relative to the working directory; a directory that already exists is no error.
    std::filesystem::create_directories("artifacts");
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/toolbox-page.bmp"));
}

}  // namespace
