// Pictures, mirrors and the fire extinguisher: the plan outlines and handles of both generations,
// the class defaults, the info texts, the article lines, the old drawings' image name, the
// extinguisher's symbol and the colour-change entry of their context menus.
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/dbms/dbtext.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "std/common/acc/fireex.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/colormenu.h"
#include "std/common/picture/picture.h"
#include "std/common/popup/picture.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/view_fixture.h"

namespace {

// Handle angles in the tables below are in radians: kPi points to -x, 0 to +x and 3 * kPi / 2 to
// -y, which is into the wall.
constexpr double kPi = 3.141592653589793;

// Fixture for the tests on real StdCommon objects. It brings the class layer up once per test and
// offers helpers to make an object of a given size, fill the component table and read back article
// lines.
class PictureObjects : public ViewTest {
protected:
    void SetUp() override
    {
        // The view comes up first, then the class layer and the custom symbols, and last the
        // package's own classes, which the GetClass calls below look up by name.
        ViewTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        // The package's start looks for an installation this test does not have: texts are
        // their keys.
        InitStdCommon();
        RegisterStdCommonClasses();
        for (const char* name : {"NewPicture", "NewMirror", "Picture", "Mirror", "Fireex"})
            GetClass("StdCommon", name);
        // Anything reported while the classes were being set up is dropped here, so a test that
        // expects Reports() to be empty judges its own steps alone.
        Reports().clear();
    }
    // Passes a null from GetClass on unchanged, so callers check the result before they use it.
    SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("StdCommon", name));
    }
    // Answers null for a class that is not found, which is why the tests assert on the result. The
    // sizes go in before ReshapeObj, because the plan graph and the handles that the tests read
    // must come from the new width and frame, not from the class defaults.
    Snapper* MakeSized(const char* className, double width, double frame)
    {
        SnapperClass* klass = Class(className);
        if (!klass) return nullptr;
        Snapper* obj = Make(klass);
        PutRealProp(obj, &zcs::width, width);
        PutRealProp(obj, &StdCommonProp::FrameW, frame);
        ReshapeObj(obj);
        return obj;
    }
    // Declares the StdComponents table with two string columns and adds one row per key. An empty
    // list still declares the table but adds no row to it.
    static void Components(std::initializer_list<const char*> keys)
    {
        EnsurePkgDb("StdCommon");
        DefineDbTable("StdCommon", "StdComponents", 4, 1);
        AddDbAttribute("StdCommon", "StdComponents", "key", DB_STR);
        AddDbAttribute("StdCommon", "StdComponents", "article", DB_STR);
        for (const char* key : keys) NewDbTuple("StdCommon", "StdComponents", key, 2);
    }
    // The object's article lines: (key, quantity) of each item.
    static std::vector<std::pair<std::string, double>> Parts(std::initializer_list<Snapper*> objs)
    {
        InitBasicItemClass();
        // The list belongs to this helper. Objects that share an article key end up in one entry
        // with a summed quantity, so the number of lines can be lower than the number of objects.
        ItemList* list = NewItemList(8);
        // An object whose class has no kStdGetParts function is passed over without a failure; a
        // test notices it by the number of lines.
        for (Snapper* obj : objs)
            if (auto parts = ObjSlot<void (*)(Snapper*, ItemList*)>(obj, kStdGetParts))
                parts(obj, list);
        std::vector<std::pair<std::string, double>> lines;
        // The mask is the highest bucket index, so the loop includes it: a mask of 7 means buckets
        // 0 to 7. Each bucket is a chain followed through next. The lines come out in bucket
        // order, not in the order of the objects, so tests must not rely on their positions. A
        // list without a table gives no lines.
        for (int b = 0; list->items && b <= list->items->mask; b++)
            for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next)
                lines.push_back({static_cast<const char*>(e->key),
                                 GetItemQuantity(reinterpret_cast<Item*>(e->value))});
        // Keys and quantities have been copied into lines by now, so the result outlives the list.
        DeleteItemList(list);
        return lines;
    }
};

// Compares a rectangle given by its lowest corner and its size, within a micrometre. The checks
// are EXPECTs, so one wrong side does not hide the others, and what names the case in the message.
void ExpectRect(RectValue r, double x, double y, double w, double h, const std::string& what)
{
    EXPECT_NEAR(r.x, x, 1e-6) << what;
    EXPECT_NEAR(r.y, y, 1e-6) << what;
    EXPECT_NEAR(r.width, w, 1e-6) << what;
    EXPECT_NEAR(r.height, h, 1e-6) << what;
}

TEST_F(PictureObjects, OutlinesOfBothGenerations)
{
    // An old object's outline is width + 2 x frame, centred on 0: 0.99 + 2 x 0.05 = 1.09, starting
    // at -1.09 / 2 = -0.545. A new one starts at 0 and its frame lies within the width, so a
    // mirror of 0.6 with a frame of 0.2 still measures 0.6.
    struct Case {
        const char* className;
        double width, frame;
        double x0, outline;  // worked out by hand: old ones centred, frames outside
    };
    const Case cases[] = {
        {"Picture", 0.99, 0.05, -0.545, 1.09}, {"Mirror", 0.6, 0, -0.3, 0.6},
        {"Mirror", 1.2, 0.1, -0.7, 1.4},       {"NewPicture", 0.99, 0.05, 0, 0.99},
        {"NewMirror", 0.6, 0.2, 0, 0.6},
    };
    for (const Case& c : cases) {
        Snapper* obj = MakeSized(c.className, c.width, c.frame);
        ASSERT_NE(obj, nullptr) << c.className;
        const std::string what = std::string(c.className) + " " + std::to_string(c.width);
        // The plan graph: the outline on the wall; the pick shape half a depth either side.
        ExpectRect(GetGraphBounds(GetObjGraph(obj)), c.x0, 0, c.outline, 0.05, what);
        // With the default depth of 0.05 the pick shape runs from -0.025 to 0.075, which is 0.1 in
        // all. It spans the same x range as the outline.
        ExpectRect(GetGraphBounds(GetObjGraph2(obj)), c.x0, -0.025, c.outline, 0.1, what);
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(PictureObjects, SelectedArrowsReachFiveDepthsIntoTheRoom)
{
    // Arrows of 5 x depth from the front edge, their heads a fifth of that wide.
    Graph* graph = MakePictureGraph(PictureOutlineFor(true, 0.8, 0.04, 0), true);
    // The depth is 0.04, so the arrows add 5 x 0.04 = 0.2 and the bounds end at 0.24. The arrow
    // heads must stay between 0 and 0.8, or the width would grow.
    ExpectRect(GetGraphBounds(graph), 0, 0, 0.8, 0.04 + 0.2, "selected");
    // This graph was made directly and hangs on no object, so the test deletes it itself.
    DeleteGraph(graph);
}

TEST_F(PictureObjects, HandlesOfBothGenerations)
{
    // One handle as expected: its position, the direction it faces and whether it carries
    // kSnapShow.
    struct Expected {
        double x, y, angle;
        bool active;
    };
    struct Case {
        const char* className;
        double width, frame;
        Expected snaps[3];
    };
    // The first two handles sit at the ends of the outline, at half the depth (0.05 / 2 = 0.025),
    // and face outwards. The third sits at the middle of the wall side. For the new picture that
    // is 1.5 / 2 = 0.75 and it is not shown; for the old one it is 0, the object's origin, and it
    // is shown.
    const Case cases[] = {
        {"NewPicture",
         1.5,
         0.05,
         {{0, 0.025, kPi, true}, {1.5, 0.025, 0, true}, {0.75, 0, 3 * kPi / 2, false}}},
        {"Picture",
         0.99,
         0.05,
         {{-0.545, 0.025, kPi, true}, {0.545, 0.025, 0, true}, {0, 0, 3 * kPi / 2, true}}},
    };
    for (const Case& c : cases) {
        Snapper* obj = MakeSized(c.className, c.width, c.frame);
        ASSERT_NE(obj, nullptr);
        int i = 0;
        // Handles are compared by their place in the list, so their order is part of what is
        // tested, not just the set of positions.
        for (Snap* s = obj->snap; s; s = s->next, i++) {
            // Stops before a fourth handle would read past the end of snaps. The count after the
            // loop catches a list that is too short.
            ASSERT_LT(i, 3) << c.className;
            EXPECT_NEAR(s->p.x, c.snaps[i].x, 1e-9) << c.className << " " << i;
            EXPECT_NEAR(s->p.y, c.snaps[i].y, 1e-9) << c.className << " " << i;
            EXPECT_NEAR(s->rot, c.snaps[i].angle, 1e-9) << c.className << " " << i;
            EXPECT_EQ((s->flags & kSnapShow) != 0, c.snaps[i].active) << c.className << i;
        }
        EXPECT_EQ(i, 3) << c.className;
    }
}

// Reads the values from the class itself, without making an object, so these are what a new object
// starts with.
TEST_F(PictureObjects, ClassDefaults)
{
    struct Case {
        const char* className;
        double width, depth, height, z, frame, minWidth, maxWidth;
    };
    // The new classes limit their width to 0.3 up to 2; the old ones read 0 for both limits.
    const Case cases[] = {
        {"NewMirror", 0.6, 0.05, 1, 1, 0.05, 0.3, 2},
        {"NewPicture", 0.99, 0.05, 1, 1.2, 0.05, 0.3, 2},
        {"Picture", 0.99, 0.05, 1, 1.2, 0.05, 0, 0},
        {"Mirror", 0.6, 0.05, 1, 1, 0.05, 0, 0},
    };
    for (const Case& c : cases) {
        SnapperClass* klass = Class(c.className);
        ASSERT_NE(klass, nullptr) << c.className;
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(klass, &zcs::width), c.width) << c.className;
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(klass, &zcs::depth), c.depth) << c.className;
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(klass, &zcs::height), c.height) << c.className;
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(klass, &zp::z), c.z) << c.className;
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(klass, &StdCommonProp::FrameW), c.frame) << c.className;
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(klass, &zcs::minWidth), c.minWidth) << c.className;
        EXPECT_DOUBLE_EQ(GetRealPropOrZero(klass, &zcs::maxWidth), c.maxWidth) << c.className;
        // Every class has the frame's surface; pictures also their image.
        SurfaceTable* surfaces = GetHolderSurfaces(klass);
        EXPECT_NE(GetSurface(surfaces, "FrameColor"), nullptr) << c.className;
        // Matches both "Picture" and "NewPicture". For the mirrors it is false, and the next check
        // then demands that they have no image surface at all.
        const bool picture = std::strstr(c.className, "Picture") != nullptr;
        EXPECT_EQ(GetSurface(surfaces, "Picture") != nullptr, picture) << c.className;
    }
}

TEST_F(PictureObjects, NewClassesKeepTheirWidthsWithinTheirLimits)
{
    Snapper* obj = MakeSized("NewMirror", 0.6, 0.05);
    ASSERT_NE(obj, nullptr);
    auto limit = ObjSlot<void (*)(Snapper*, double*)>(obj, kStdLimitWidth);
    ASSERT_NE(limit, nullptr);
    // Pairs of a width asked for and the width allowed. Between the limits the value goes to the
    // nearest centimetre, 0.456 to 0.46 and 1.234 to 1.23. Outside them it becomes the limit
    // itself: 2.5 gives 2, and 0.1 and even -1 give 0.3.
    const double cases[][2] = {{0.1, 0.3}, {0.456, 0.46}, {1.234, 1.23}, {2.5, 2}, {-1, 0.3}};
    for (const auto& c : cases) {
        double w = c[0];
        // The function changes the width in place, hence the copy in w.
        limit(obj, &w);
        EXPECT_NEAR(w, c[1], 1e-9) << c[0];
    }
}

// Metres become millimetres rounded to the nearest whole number, with halves going up: 1.2345 is
// 1234.5 and shows as 1235, 0.0125 shows as 13, and 0.0004 shows as 0. A frame of 5e-11 counts as
// no frame rather than as one of 0 mm.
TEST_F(PictureObjects, MirrorInfoInWholeMillimetres)
{
    // The expected words come from the resources, so the test holds for whatever text or key GetRs
    // answers.
    const std::string with = GetRs("StdCommon", "WithFrame");
    const std::string without = GetRs("StdCommon", "WithoutFrame");
    struct Case {
        double width, height, frame;
        std::string text;
    };
    const Case cases[] = {
        {0.6, 1, 0, "T 600 x 1000 mm, " + without},
        {0.6, 1, 0.05, "T 600 x 1000 mm, " + with + " 50 mm"},
        {0.6, 1, 5e-11, "T 600 x 1000 mm, " + without},
        {1.2345, 0.0004, 0.0125, "T 1235 x 0 mm, " + with + " 13 mm"},
    };
    for (const Case& c : cases) {
        char text[100];
        FormatMirrorInfo(text, sizeof text, "T", c.width, c.height, c.frame);
        // One side is a std::string, so this compares the characters and not two addresses.
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(PictureObjects, PictureSurfaceLines)
{
    Snapper* obj = MakeSized("Picture", 0.99, 0.05);
    ASSERT_NE(obj, nullptr);
    char text[256];
    FormatPictureSurfaceText(text, sizeof text, obj);
    const std::string image = std::string(GetRs("StdCommon", "ImageLabel")) + ": ";
    // rfind with position 0 tries only the start of the text, so this is a test for a prefix.
    EXPECT_EQ(std::string(text).rfind(image, 0), 0u) << text;
    EXPECT_NE(std::string(text).find("iceland.jpg"), std::string::npos) << text;
    // The image turned into a plain colour.
    SurfaceRecord* picture = GetSurface(GetOwnSurfaces(obj), "Picture");
    ASSERT_NE(picture, nullptr);
    // From here on the object's own table holds a new record under the same name, so the pointer
    // fetched above is not used again.
    ReplaceSurfaceInTable(GetOwnSurfaces(obj), "Picture",
                          NewSurface("Picture", "SrfPicture", kSurfaceRgb, 0,
                                     NewSurfaceColor(MakeRgb(255, 128, 0), "Custom", " ", " "),
                                     nullptr, nullptr, nullptr));
    FormatPictureSurfaceText(text, sizeof text, obj);
    // The text follows the surface as it is at the time of the call: the same object now gives the
    // three colour values in place of the image's name.
    EXPECT_EQ(text, std::string(GetRs("StdCommon", "Color")) + ":\nR = 255\nG = 128\nB = 0");
}

// An object whose component has no row in the table keeps its line: the calculation list names
// it, so that no total is silently low.
TEST_F(PictureObjects, ArticleLinesAlsoWithoutTheirComponentRows)
{
    Snapper* picture = MakeSized("NewPicture", 0.99, 0.05);
    Snapper* mirror = MakeSized("Mirror", 0.6, 0.05);
    Snapper* fireex = Make(Class("Fireex"));
    Snapper* fireex2 = Make(Class("Fireex"));
    ASSERT_TRUE(picture && mirror && fireex && fireex2);
    Components({});
    // Three different objects give three lines although the table has no rows at all.
    EXPECT_EQ(Parts({picture, mirror, fireex}).size(), 3u);
    Components({"Picture", "Fireex"});
    // Now two of the three components have rows, and the mirror still has none. The two
    // extinguishers share a key, so four objects give three lines and that one has the quantity 2.
    auto lines = Parts({picture, mirror, fireex, fireex2});
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& [key, quantity] : lines) {
        // Only the start of each key is compared, since the rest of it depends on the object.
        if (key.rfind("StdCommon_Fireex_", 0) == 0)
            EXPECT_DOUBLE_EQ(quantity, 2) << key;
        else
            EXPECT_TRUE(key.rfind("StdCommon_Picture_", 0) == 0 ||
                        key.rfind("StdCommon_Mirror_", 0) == 0)
                << key;
    }
    Components({"Mirror"});
    lines = Parts({mirror});
    ASSERT_EQ(lines.size(), 1u);
    // The old mirror's note begins with its frame width.
    EXPECT_EQ(lines[0].first.find("StdCommon_Mirror_0"), 0u) << lines[0].first;
}

TEST_F(PictureObjects, AnOldDrawingsImageNameBecomesThePictureSurface)
{
    Snapper* obj = MakeSized("Picture", 0.99, 0.05);
    ASSERT_NE(obj, nullptr);
    // Gives the object the property that old drawings used for the image's file, as if it had just
    // been read from one; kStdVerifyLoad is then called by hand.
    PutStrProp(obj, &zp::TargaImageFileName, "C:/pictures/harbour.tga");
    auto verify = ObjSlot<int32_t (*)(Snapper*)>(obj, kStdVerifyLoad);
    ASSERT_NE(verify, nullptr);
    verify(obj);
    // The name is moved, not copied: the old property must be gone once the surface holds it.
    EXPECT_FALSE(HasProp(obj, &zp::TargaImageFileName));
    SurfaceRecord* own =
        GetSurface(reinterpret_cast<SurfaceTable*>(GetPropOrNil(obj, &zcs::Surfaces)), "Picture");
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->texture && own->texture->name);
    EXPECT_STREQ(own->texture->name, "C:/pictures/harbour.tga");
    // The class keeps its own image.
    SurfaceRecord* ofClass = GetSurface(GetHolderSurfaces(Class("Picture")), "Picture");
    ASSERT_TRUE(ofClass && ofClass->texture && ofClass->texture->name);
    EXPECT_EQ(std::string(ofClass->texture->name).find("iceland.jpg") != std::string::npos, true);
}

TEST_F(PictureObjects, FieldValuesAtOrBelowZeroAreRefused)
{
    // NAN has a case of its own because comparisons with it are false, so a check written as
    // "refuse when value <= 0" would let it through. The 1e-11 shows that a value just above zero
    // also counts as zero.
    const std::pair<double, bool> cases[] = {{0, false},   {-0.5, false}, {1e-11, false},
                                             {NAN, false}, {0.001, true}, {2.5, true}};
    for (auto [value, accepted] : cases)
        EXPECT_EQ(IsPictureFieldValueAccepted(value), accepted) << value;
}

TEST_F(PictureObjects, ExtinguisherSymbolAndHandle)
{
    Snapper* obj = Make(Class("Fireex"));
    ASSERT_NE(obj, nullptr);
    ReshapeObj(obj);
    // The disc of radius 0.1 and the handle turned to +x, 0.12 long and 0.02 wide.
    ExpectRect(GetGraphBounds(GetObjGraph(obj)), -0.1, -0.1, 0.22, 0.2, "fireex");
    // Its default colour is palette colour 16, (210, 120, 120).
    EXPECT_EQ(GetSurfaceRGB(obj, "FireexColor") & 0xFFFFFF, MakeRgb(210, 120, 120) & 0xFFFFFF);
    ASSERT_NE(obj->snap, nullptr);
    EXPECT_NEAR(obj->snap->p.y, -0.05, 1e-12);
    // The extinguisher has exactly one handle and no attachment.
    EXPECT_EQ(obj->snap->next, nullptr);
    EXPECT_EQ(obj->attach, nullptr);
}

// Runs through the four combinations of the two switches. Visibility follows the wall parts alone,
// while selecting in the toolbox also needs the drawing to be unlocked.
TEST_F(PictureObjects, ExtinguisherFollowsTheWallPartsFlagAndTheDrawingLock)
{
    Snapper* obj = Make(Class("Fireex"));
    ASSERT_NE(obj, nullptr);
    auto loaded = ObjSlot<void (*)(Snapper*)>(obj, kStdLoaded);
    auto changed = ObjSlot<void (*)(Snapper*)>(obj, kStdUpdateStateChange);
    auto pasted = ObjSlot<void (*)(Snapper*)>(obj, kStdPasted);
    auto active = ObjSlot<intptr_t (*)(Snapper*, char*)>(obj, kStdToolboxSelectActive);
    ASSERT_TRUE(loaded && changed && pasted && active);
    char why[200] = "";
    for (int shown : {0, 1}) {
        for (int locked : {0, 1}) {
            SetWallPartsVisible(shown);
            SetSuperDrawLocked(locked);
            loaded(obj);
            EXPECT_EQ(IsZVisible(obj) != 0, shown == 1) << shown << locked;
            EXPECT_EQ(active(obj, why) != 0, shown == 1 && locked == 0) << shown << locked;
            // Each of the three steps takes the lock as it now stands.
            for (auto step : {loaded, changed, pasted}) {
                // The property is first set to the opposite of what is expected, so a step that
                // does nothing fails instead of passing on the value left by the step before.
                PutProp(obj, &zp::LockedOnDrawing, 1 - locked);
                step(obj);
                EXPECT_EQ(GetPropOrNil(obj, &zp::LockedOnDrawing), locked) << shown << locked;
            }
        }
    }
    // Both switches lie outside the object and would carry over into later tests, so they are put
    // back.
    SetSuperDrawLocked(0);
    ResetPartsVisible();
}

TEST_F(PictureObjects, ColourChangeEntryForObjectsWithSurfacesWhereTheLevelAllowsIt)
{
    struct Case {
        const char* className;
        int32_t level;
        bool offered;
    };
    // Level 3 allows colour changes, 2 and the shipped 22 do not; the grid has no surfaces.
    const Case cases[] = {{"Picture", 3, true}, {"Fireex", 3, true},    {"NewMirror", 20, true},
                          {"Grid", 3, false},   {"Picture", 22, false}, {"Fireex", 2, false}};
    for (const Case& c : cases) {
        Snapper* obj = Make(Class(c.className));
        ASSERT_NE(obj, nullptr) << c.className;
        EXPECT_EQ(OffersColorChange(obj, c.level) != 0, c.offered) << c.className << c.level;
    }
    // The hook at this build's level adds nothing, as its fixed level does not allow it.
    pseq* items = NewPSeq(4);
    StdColorChangeMenuHook(Make(Class("Picture")), items, MakePoint(0, 0));
    // A sequence whose last is below its first is empty. The hook must leave it empty exactly when
    // level 20 is not allowed, so the check holds for either answer.
    EXPECT_EQ(items->last < items->first, !IsUserLevelAllowed(20));
    // The menu items are freed one by one before the sequence that holds them; for an empty
    // sequence the loop does not run.
    for (int i = items->first; i <= items->last; i++)
        ZrFreeMenuItem(static_cast<ZrMenuItem*>(GetPSeq(items, i)));
    DeleteSeq(items);
}

}  // namespace
