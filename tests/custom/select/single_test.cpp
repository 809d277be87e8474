// Select toolbox entries on a real toolbox view: the entry made for a class (its select class,
// properties, caption, placeholder and frame), its rebuild with the class's real shape (greyed
// when the class is not available), the same-height rule, and pressing an entry, which hands a
// new object of the class to the drawing window.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/select/select.h"
#include "kernel/core/select/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/single.h"
#include "tests/support/app_paths.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The page is the toolbox package that gets the entries and their select classes; the other
// package holds the classes being inserted. The tests keep them apart to show which one each
// property names.
constexpr const char* kPage = "SelPage";
constexpr const char* kClassPkg = "SelPkg";
// Looking up a class asks for its package's tables, which live in the installation folder.
constexpr const char* kAppPaths =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\test_custom.exe";

// What a test class answers: its shape is a rectangle of that size; inactive classes give a
// reason.
struct ClassDef {
    const char* name;
    double width, depth;
    bool active;
    const char* reason;
    const char* labelRes;  // selectDefaultLabelRes, or null
};
// Filled by the fixture's Class() and searched by name, where the first match wins, so a name
// should be used once in a test. Adding a definition may move the others, so a pointer from DefOf
// must not be kept across a call to Class().
std::vector<ClassDef> gDefs;

// The class methods below receive nothing but the object, so its class name is the way back to the
// definition. Gives null for a null object, an object without a class, or a name not defined.
const ClassDef* DefOf(const Snapper* obj)
{
    const char* name = obj && obj->klass ? ObjClass(obj)->name : nullptr;
    for (const ClassDef& s : gDefs)
        if (name && std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

// Builds a new graph on each call, with the rectangle inside a collection; tests that look for the
// rectangle have to go down that extra level.
Graph* Shape(Snapper* obj)
{
    const ClassDef* s = DefOf(obj);
    if (!s) return nullptr;
    Graph* g = NewGraph();
    AppendGraph(g, NewGRect(0, 0, s->width, s->depth));
    return g;
}

// The reason is written only for an unavailable class that has one; otherwise the buffer stays
// untouched, which is what the Lamp case relies on. An object without a definition also answers 0.
intptr_t Active(Snapper* obj, char* reason)
{
    const ClassDef* s = DefOf(obj);
    if (s && !s->active && reason && s->reason) std::strcpy(reason, s->reason);
    return s && s->active ? 1 : 0;
}

class SelectEntryTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The folders must be written before they are looked up. Home folders and environment
        // values held from earlier are dropped right after, so that the next lookup finds the
        // temporary folder.
        ASSERT_TRUE(
            WriteAppPaths(kAppPaths, {{"ZR_HOME", home_.text()}, {"ZR_BASE", home_.text()}}));
        FreeHomeDirs();
        ZrFreeEnv();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg(kClassPkg, "");
        InitClassLayer();
        NewToolbox(kPage);
        StartToolboxLayout();
        RegisterSelectEntryFrames();
        SelectRefreshHooks hooks {};
        // The refresh code in the core reaches the rebuild through this hook, and the next one
        // names the test page as the page shown.
        hooks.rebuildSelectEntry = RebuildSelectEntry;
        hooks.activeToolboxPkg = [] { return kPage; };
        SetSelectRefreshHooks(hooks);
        // Dropping the reports of the set-up lets a test demand that its own part reported
        // nothing.
        Reports().clear();
    }

    void TearDown() override
    {
        // The hooks go before the objects they work on, so that nothing freed below can be rebuilt
        // during the clean-up. The registry key is deleted near the end, and the home folders and
        // environment are dropped once more so that the next test does not see this one's folder.
        SetSelectRefreshHooks({});
        SetSelectFrameHooks({});
        ResetSelectState();
        FreeToolboxRebuilds();
        FreeToolboxObjects();
        FreeToolboxChoices();
        FreeToolboxWidgets();
        FreeRsTables();
        gDefs.clear();
        CurDrawingTest::TearDown();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kAppPaths);
        FreeHomeDirs();
        ZrFreeEnv();
    }

    void Text(const char* key, const char* text)
    {
        // The resource name is the package directly followed by the key: ShelfLabel is stored as
        // SelPkgShelfLabel. The table is handed a heap copy of the text.
        PutRs((std::string(kClassPkg) + key).c_str(), "default", strdup(text));
    }

    SnapperClass* Class(const ClassDef& def)
    {
        // The definition is added before the class exists, so the shape and active methods find it
        // from their first call.
        gDefs.push_back(def);
        SnapperClass* klass = MakeClassIn(kClassPkg, def.name);
        ClassSlots(klass)[kBasicToolboxShape] = reinterpret_cast<SnapperMethod>(&Shape);
        ClassSlots(klass)[kSelToolboxActive] = reinterpret_cast<SnapperMethod>(&Active);
        // Set only when the definition names one. Without it the caption comes from the class name
        // followed by Label.
        if (def.labelRes) PutStrProp(klass, &zsp::selectDefaultLabelRes, def.labelRes);
        return klass;
    }

    static SnapperClass* MakeClassIn(const char* pkg, const char* name)
    {
        return NewSnapperClass(pkg, name, GetBasicClass(), nullptr, nullptr);
    }

    static Snapper* Entry(const char* className) { return GetToolboxSelectObj(kPage, className); }

    static const char* Str(const Snapper* obj, EnumSym symbol)
    {
        // Null here means that the property is not set, so comparing with nullptr in a test checks
        // its absence.
        return HasProp(obj, symbol) ? reinterpret_cast<const char*>(GetPropOrNil(obj, symbol))
                                    : nullptr;
    }

    static GFrame* Frame(const Snapper* obj)
    {
        // The frame's id is a number carried in the symbol type, hence the cast. Going by id keeps
        // this independent of the frame's place among the children.
        return static_cast<GFrame*>(
            FindGraphById(GetObjGraph(obj), reinterpret_cast<EnumSym>(kSelectFrameId)));
    }

    // Depends on the scale of the current toolbox view, so it is asked for at each use.
    static double Px(double pixels) { return ScreenToModelDist(GetCurToolboxView(), pixels); }

    // The collection that holds the shape: the entry graph's last child.
    static GCollection* ShapeHolder(const Snapper* obj)
    {
        // Relies on the order in which an entry is built: button, caption lines, then the shape.
        auto* entry = static_cast<GCollection*>(GetObjGraph(obj));
        return entry ? static_cast<GCollection*>(entry->last) : nullptr;
    }

    static std::vector<Graph*> Children(Graph* g)
    {
        std::vector<Graph*> out;
        // A null graph or one that is no collection gives an empty list, so tests check the size
        // before they index.
        if (g && IsGraphCollection(g))
            for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next) out.push_back(c);
        return out;
    }

    // A member of the fixture, so the folder lasts until TearDown has finished with it.
    TempDir home_ {"selentry"};

    static Snapper* Define(const char* className, int32_t layer = 0, int32_t forceFrame = 0)
    {
        // The 0 after the layer turns the smoothed picture off, so the entry holds plain graphs
        // that the tests can walk through. The call returns the select class; the entry itself is
        // then looked up on the page.
        SnapperClass* select = DefSelectFromOtherPkg(kPage, kClassPkg, className, layer, 0,
                                                     forceFrame, GetSingleSelectClass());
        return select ? Entry(className) : nullptr;
    }
};

TEST_F(SelectEntryTest, EntriesCarryWhatTheyInsertTheirCaptionAndAPlaceholder)
{
    // Door gets no texts at all and Lamp no label, so their captions fall back to the resource
    // keys DoorLabel and LampLabel.
    Text("ShelfLabel", "Shelf");
    Text("ShelfInfo", "Place a shelf");
    Text("Special", "Cabinet\nwith doors");
    Text("CabinetInfo", "Place a cabinet");
    Text("LampInfo", "Place a lamp");
    struct Case {
        ClassDef def;
        int32_t layer;
        const char* caption;
        int captionLines;
        const char* info2;
    } const cases[] = {
        {{"Shelf", 0.8, 0.3, true, nullptr, nullptr}, 4, "Shelf", 1, nullptr},
        {{"Cabinet", 0.6, 0.5, true, nullptr, "Special"}, 2, "Cabinet\nwith doors", 2, nullptr},
        {{"Door", 1.0, 0.1, false, "No wall to hang it on", nullptr},
         0,
         "DoorLabel",
         1,
         "No wall to hang it on"},
        // Unavailable without a reason of its own: the information text stands as the reason.
        {{"Lamp", 0.2, 0.2, false, nullptr, nullptr}, 3, "LampLabel", 1, "Place a lamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def.name);
        Class(c.def);
        // Read before the entry is defined, because the entry is laid out from here: its icon
        // position is expected 4 pixels right of and below this point.
        PointValue cursor = GetToolboxCursor();
        Snapper* entry = Define(c.def.name, c.layer);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(ObjClass(entry)->name, ("_" + std::string(c.def.name) + "Select").c_str());
        EXPECT_STREQ(ObjClass(entry)->pkgName, kPage);
        EXPECT_EQ(ObjClass(entry)->parent, GetSingleSelectClass());
        EXPECT_STREQ(Str(entry, &zsp::selectToolboxPkg), kPage);
        EXPECT_STREQ(Str(entry, &zsp::selectPkg), kClassPkg);
        EXPECT_STREQ(Str(entry, &zsp::selectClassName), c.def.name);
        EXPECT_STREQ(Str(entry, &zsp::selectInfo),
                     GetRs(kClassPkg, (std::string(c.def.name) + "Info").c_str()));
        EXPECT_STREQ(Str(entry, &zsp::selectLabel), c.caption);
        EXPECT_EQ(GetPropOrNil(entry, &zsp::selectLayer), c.layer);
        EXPECT_EQ(GetPropOrNil(entry, &zsp::selectActive) != 0, c.def.active);
        EXPECT_STREQ(Str(entry, &zsp::selectInfo2), c.info2);
        PointValue at = GetPointProp(entry, &zp::selectIconPos);
        PointValue expected =
            ScreenToModel(GetCurToolboxView(), MakePoint(cursor.x + 4, cursor.y + 4));
        EXPECT_NEAR(at.x, expected.x, 1e-9);
        EXPECT_NEAR(at.y, expected.y, 1e-9);

        // The button, one text per caption line, and the outline of the shape's box.
        std::vector<Graph*> parts = Children(GetObjGraph(entry));
        // Shelf has one caption line and so 3 parts, Cabinet has two and so 4.
        ASSERT_EQ(parts.size(), 2u + c.captionLines);
        EXPECT_EQ(parts.front()->kind, kGFrame);
        for (int i = 1; i <= c.captionLines; i++) EXPECT_EQ(parts[i]->kind, kGText);
        std::vector<Graph*> held = Children(parts.back());
        ASSERT_EQ(held.size(), 1u);
        // The placeholder already has the size of the class's shape, although the shape itself is
        // drawn only by a rebuild.
        RectValue outline = GetGraphBounds(held[0]);
        EXPECT_NEAR(outline.width, c.def.width, 1e-6);
        EXPECT_NEAR(outline.height, c.def.depth, 1e-6);
        EXPECT_EQ(static_cast<GPolygon*>(held[0])->lineType & 0xff, 1);

        // The frame is the content (caption and shape) grown by 4 pixels, not shown for an
        // unavailable class.
        GFrame* frame = Frame(entry);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->shown, c.def.active ? GetToolboxFrameDefault() : 0);
        double left = 1e300, right = -1e300;
        // Starts at 1 to leave out the button, whose width is the value being checked against the
        // others.
        for (size_t i = 1; i < parts.size(); i++) {
            RectValue b = GetGraphBounds(parts[i]);
            left = std::min(left, double(b.x));
            right = std::max(right, double(b.x) + b.width);
        }
        EXPECT_NEAR(frame->width, right - left + 2 * Px(4), 1e-5);
        // The page is rebuilt when it is first shown.
        EXPECT_EQ(TakeToolboxRebuild(kPage, GetCurDrawing()), 1);
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// On a small screen, as the main window tells it, an entry carries no caption.
TEST_F(SelectEntryTest, EntriesOnASmallScreenCarryNoCaption)
{
    Text("ShelfLabel", "Shelf");
    Class({"Shelf", 0.8, 0.3, true, nullptr, nullptr});
    for (int32_t small : {0, 1}) {
        // Static because the lambda below cannot capture; it is given its value on a line of its
        // own, since an initialiser would run in the first round only.
        static int32_t answer;
        answer = small;
        SetToolboxSmallScreenSource([] { return answer; });
        Snapper* entry = Define("Shelf");
        // Taken back before the assertions, so that a failing one cannot leave the source set for
        // later tests.
        SetToolboxSmallScreenSource(nullptr);
        ASSERT_NE(entry, nullptr);
        std::vector<Graph*> parts = Children(GetObjGraph(entry));
        ASSERT_FALSE(parts.empty());
        // Button and shape on a small screen; button, one caption line and shape otherwise.
        EXPECT_EQ(parts.size(), small ? 2u : 3u) << small;
    }
}

TEST_F(SelectEntryTest, RebuildDrawsTheRealShapeAndGreysUnavailableClasses)
{
    struct Case {
        ClassDef def;
        int32_t forceFrame;
    } const cases[] = {
        {{"Shelf", 0.8, 0.3, true, nullptr, nullptr}, 0},
        {{"Rack", 0.4, 1.2, true, nullptr, nullptr}, 1},
        {{"Door", 1.0, 0.1, false, "Not here", nullptr}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def.name);
        Class(c.def);
        Snapper* entry = Define(c.def.name, 0, c.forceFrame);
        ASSERT_NE(entry, nullptr);
        // Called directly and not through the queue. It replaces the placeholder outline inside
        // the shape holder, which still has one child afterwards.
        RebuildSelectEntry(kPage, kClassPkg, c.def.name);
        std::vector<Graph*> held = Children(reinterpret_cast<Graph*>(ShapeHolder(entry)));
        ASSERT_EQ(held.size(), 1u);
        std::vector<Graph*> shape = Children(held[0]);
        if (c.def.active) {
            // The class's own rectangle, filled as the class draws it.
            ASSERT_EQ(shape.size(), 1u);
            EXPECT_EQ(shape[0]->kind, kGPolygon);
            // Rack forces its frame to show; Shelf follows the toolbox default.
            EXPECT_EQ(Frame(entry)->shown, c.forceFrame ? 1 : GetToolboxFrameDefault());
            EXPECT_FALSE(HasProp(entry, &zsp::selectInfo2));
        } else {
            // A highlight copy moved by 0.05 under a shadow copy, neither filled.
            ASSERT_EQ(shape.size(), 2u);
            auto* light = static_cast<GCollection*>(static_cast<void*>(shape[0]));
            EXPECT_NEAR(light->position.x, 0.05, 1e-12);
            EXPECT_NEAR(light->position.y, 0.05, 1e-12);
            // Each copy wraps the graph that Shape() built, which in turn wraps the rectangle,
            // hence the two steps down.
            auto* lightRect = static_cast<GPolygon*>(Children(Children(shape[0])[0])[0]);
            auto* darkRect = static_cast<GPolygon*>(Children(Children(shape[1])[0])[0]);
            EXPECT_EQ(lightRect->lineColor, ZrGetBtnHighlightColor());
            EXPECT_EQ(darkRect->lineColor, ZrGetBtnShadowColor());
            EXPECT_EQ(GetRgbKind(lightRect->fillColor), RgbKindNone);
            EXPECT_EQ(GetRgbKind(darkRect->fillColor), RgbKindNone);
            // Door asks for a forced frame too, but being unavailable wins over that.
            EXPECT_EQ(Frame(entry)->shown, 0);
            EXPECT_STREQ(Str(entry, &zsp::selectInfo2), c.def.reason);
        }
        RectValue box = GetGraphBounds(GetObjGraph2(entry));
        RectValue grown = GrowRect(GetGraphBounds(GetObjGraph(entry)), 0);
        // The second graph's box is as wide as the button; its height may fall short of the whole
        // entry by no more than the 4 pixel border at top and bottom.
        EXPECT_NEAR(box.width, Frame(entry)->width, 1e-6);
        EXPECT_GE(box.height + 1e-9, grown.height - 2 * Px(4));
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(SelectEntryTest, SameHeightHoldsAcrossRebuildsAndMissingEntriesAreReported)
{
    Class({"Tall", 0.4, 2.0, true, nullptr, nullptr});
    Class({"Low", 0.4, 0.3, true, nullptr, nullptr});
    Snapper* tall = Define("Tall");
    Snapper* low = Define("Low");
    ASSERT_TRUE(tall && low);
    // Both entries need their real shapes before they are measured, as the height taken from Tall
    // is the one passed on to Low.
    RebuildSelectEntry(kPage, kClassPkg, "Tall");
    RebuildSelectEntry(kPage, kClassPkg, "Low");
    double h = GetGraphBounds(GetObjGraph(tall)).height;
    ASSERT_GT(h, GetGraphBounds(GetObjGraph(low)).height);

    // The reference comes first and the entry to change second. The height and the reference's
    // name are both stored on the changed entry.
    SameHeightSingleSelect(kPage, "Tall", "Low");
    EXPECT_NEAR(GetRealProp(low, &zsp::selectSameHeight), h, 1e-9);
    EXPECT_STREQ(Str(low, &zsp::selectSameHeightAs), "Tall");
    EXPECT_NEAR(Frame(low)->height, h, 1e-9);
    EXPECT_NEAR(GetGraphBounds(GetObjGraph2(low)).height, h, 1e-6);
    // A rebuild measures the entry's own content again, here a shape 0.3 high against 2.0 for
    // Tall. The stored height is what keeps the frame from shrinking back.
    RebuildSelectEntry(kPage, kClassPkg, "Low");
    EXPECT_NEAR(Frame(low)->height, h, 1e-9);
    EXPECT_GE(GetGraphBounds(GetObjGraph2(low)).height, h - 1e-6);

    // The roles are exchanged: Low is the reference now and Tall takes its width.
    SameWidthSingleSelect(kPage, "Low", "Tall");
    EXPECT_NEAR(Frame(tall)->width, GetGraphBounds(GetObjGraph(low)).width, 1e-6);
    EXPECT_TRUE(Reports().empty()) << Reports().front();

    struct Missing {
        // Both functions have the same signature, so one table covers them. In each case just one
        // of the two entries is missing, and the report has to name that one.
        void (*op)(const char*, const char*, const char*);
        const char* reference;
        const char* entry;
        const char* message;
    } const missing[] = {
        {SameHeightSingleSelect, "Nothing", "Low",
         "SameHeightSingleSelect: SelPage Nothing undefined"},
        {SameHeightSingleSelect, "Tall", "Gone", "SameHeightSingleSelect: SelPage Gone undefined"},
        {SameWidthSingleSelect, "Nothing", "Low",
         "SameWidthSingleSelect: SelPage Nothing undefined"},
        {SameWidthSingleSelect, "Tall", "Gone", "SameWidthSingleSelect: SelPage Gone undefined"},
    };
    for (const Missing& m : missing) {
        // Emptied on every round, so the count below belongs to this call alone.
        Reports().clear();
        m.op(kPage, m.reference, m.entry);
        ASSERT_EQ(Reports().size(), 1u) << m.message;
        EXPECT_NE(Reports()[0].find(m.message), std::string::npos) << Reports()[0];
    }
}

TEST_F(SelectEntryTest, PressingAnEntryHandsANewObjectOfItsClassToTheDrawing)
{
    SnapperClass* shelf = Class({"Shelf", 0.8, 0.3, true, nullptr, nullptr});
    // Layer 5 is given to the entry and must turn up on the object it inserts.
    Snapper* entry = Define("Shelf", 5);
    ASSERT_NE(entry, nullptr);
    RebuildSelectEntry(kPage, kClassPkg, "Shelf");
    // The entry has to be in the toolbox view before it is used with the mouse, which the next
    // assertion confirms.
    ShowToolboxObject(entry, 1);
    ASSERT_TRUE(IsInViewOf(GetCurToolboxView(), entry));

    using PointSlot = void (*)(Snapper*, PointValue);
    // Fetches a method from the class of the entry. The cast is not checked, so this helper fits
    // only slots that take an object and a point.
    auto slot = [&](int32_t n) {
        return reinterpret_cast<PointSlot>(ClassSlots(ObjClass(entry))[n]);
    };
    // With look 1 the frame default is 0, so the button appears under the mouse and goes back to
    // its idle state when the mouse leaves.
    SetToolboxLook(1);
    slot(kSelMouseEnter)(entry, GetObjPos(entry));
    EXPECT_EQ(Frame(entry)->shown, 1);
    slot(kSelMouseExit)(entry, GetObjPos(entry));
    EXPECT_EQ(Frame(entry)->shown, IdleFrameShown(entry, 0));

    slot(kSelSelect)(entry, GetObjPos(entry));
    // A pressed entry keeps its frame shown and sunk, becomes the toolbox window's selected
    // object, and puts a new object at the cursor of the drawing window.
    EXPECT_EQ(Frame(entry)->shown, 1);
    EXPECT_EQ(Frame(entry)->bevel, 1);
    EXPECT_EQ(GetWindowSelectObj(GetCurToolboxWindow()), entry);
    Snapper* placed = GetCursorObj(GetCurWindow());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(ObjClass(placed), shelf);
    EXPECT_EQ(GetObjLayer(placed), 5);

    // The same entry again gives another new object.
    RepeatToolboxSelection();
    Snapper* second = GetCursorObj(GetCurWindow());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ObjClass(second), shelf);
    EXPECT_NE(second, placed);

    // This slot takes the object alone, so it needs its own cast. Deselecting raises the button
    // and also takes the waiting object away from the drawing's cursor.
    reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(entry))[kSelDeselected])(entry);
    EXPECT_EQ(Frame(entry)->bevel, 0);
    EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(SelectEntryTest, AnEntryDefinedAgainReplacesTheOldOne)
{
    Class({"Shelf", 0.8, 0.3, true, nullptr, nullptr});
    Snapper* first = Define("Shelf");
    ASSERT_NE(first, nullptr);
    // Put into the view so that the replacement has something to remove: the count goes from 1 to
    // 0, since the new entry is not shown until asked.
    ShowToolboxObject(first, 1);
    ASSERT_EQ(CountViewObjects(GetCurToolboxView()), 1);
    Snapper* second = Define("Shelf");
    ASSERT_NE(second, nullptr);
    // The new entry may be created at the address the old one had. The two pointers are then equal
    // and the object found alive is the new one, so that case is allowed.
    EXPECT_FALSE(IsFullyAlive(first) && first != second);
    EXPECT_EQ(CountViewObjects(GetCurToolboxView()), 0);
    EXPECT_EQ(Entry("Shelf"), second);
}

}  // namespace
