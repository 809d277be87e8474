// The small base classes: an edge's disconnect answer and load check, a lonely part's answers
// and removal, frames and text squares that never turn, an object gripped at its centre, and
// the text square's corner attaches.
#include "kernel/class/snapper/objbases.h"

#include <cstring>
#include <map>
#include <string>

#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/ui/curdrawing.h"
#include "tests/support/view_fixture.h"

namespace {

// The drawingView hook reads the view through this global because its lambda captures nothing and
// so cannot reach view_. SetUp fills it and TearDown clears it.
View* gView = nullptr;

class ObjBasesTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        view_ = MakeView(400, 400, 20);
        gView = view_;
        // Starts from the hooks ViewHooks returns and replaces drawingView alone, so the others
        // keep the values given there.
        ViewWindowHooks hooks = ViewHooks();
        hooks.drawingView = [] { return gView; };
        SetViewWindowHooks(&hooks);
        ObjectModelHooks model {};
        // The hook is handed a const object while GetObjBoundBox takes a mutable one, hence the
        // cast.
        model.objBoundBox = [](const Snapper* obj, RectValue* box) {
            *box = GetObjBoundBox(const_cast<Snapper*>(obj));
        };
        SetObjectModelHooks(model);
    }
    void TearDown() override
    {
        // The centred-object test ends with its object still following the pointer, so the
        // animation is ended here, before the base fixture is torn down.
        EndAnyAnimation();
        gView = nullptr;
        ViewTest::TearDown();
        FreePrefs();
    }
    SnapperClass* Base(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass("ZR", name));
    }
    // A 1 by 0.5 m box below the named base class.
    SnapperClass* Box(const char* name, const char* base)
    {
        SnapperClass* klass = MakeClass(name, Base(base));
        PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
        return klass;
    }
    // Reads the slot from the class of the object. The cast is unchecked: the caller must name the
    // exact signature of the slot, or the call is undefined.
    template <class Fn> static Fn SlotOf(const Snapper* obj, int32_t slot)
    {
        return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
    }

    View* view_ = nullptr;
};

// The slot writes its yes or no through the pointer and returns the number of broken links. With
// three links and two broken it gives flag 0 and count 2; with two links and one broken, flag 1
// and count 1. The load check fails just for the edge without links: a single broken link is
// enough to load.
TEST_F(ObjBasesTest, AnEdgeLetsGoWhileFewerThanTwoOfItsLinksAreBroken)
{
    SnapperClass* edges = Box("Edge", "BasicEdgeClass");
    SnapperClass* boxes = Box("Neighbour", "ObjCursorClass");
    const struct {
        int links, broken;
        int32_t flag, loads;
    } cases[] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 1},
                 {2, 1, 1, 1}, {2, 2, 0, 1}, {3, 2, 0, 1}};
    for (const auto& c : cases) {
        Snapper* edge = Make(edges);
        for (int i = 0; i < c.links; i++) {
            Snapper* other = Make(boxes, i + 1.0, 0);
            // Each neighbour gets a direction of its own, 0, 1 and 2 radians, so that the links of
            // one edge stay distinct.
            ConnectBoth(edge, other, i * 1.0, &zg::dflt);
            if (i < c.broken) SetConnectsToBroken(edge, other, 1);
        }
        // Starts at a value that is neither answer, so a slot that leaves the flag unwritten fails
        // the check.
        int32_t flag = -1;
        int32_t count =
            SlotOf<int32_t (*)(Snapper*, Snapper*, int32_t*)>(edge, 21)(edge, nullptr, &flag);
        EXPECT_EQ(flag, c.flag) << c.links << " " << c.broken;
        EXPECT_EQ(count, c.broken);
        EXPECT_EQ(SlotOf<int32_t (*)(Snapper*)>(edge, kCursorVerifyLoad)(edge), c.loads);
    }
    // An edge is never dragged, and is dropped once inserted.
    Snapper* edge = Show(view_, edges, 2, 2);
    SlotOf<void (*)(Snapper*, PointValue)>(edge, kBasicDrag)(edge, MakePoint(5, 5));
    EXPECT_EQ(IsAnimating(edge), 0);
    EXPECT_EQ(edge->p.x, 2);
    SlotOf<intptr_t (*)(Snapper*, Snapper*)>(edge, kSlotInsertedAsEdge)(edge, nullptr);
    EXPECT_EQ(IsDropped(edge), 1);
}

// Two things do not count as a hold: a link marked broken, and a link to an edge object. An intact
// link to an ordinary object is enough, even with an edge beside it.
TEST_F(ObjBasesTest, ALonelyPartIsOneWithoutAnUnbrokenLinkToALiveObject)
{
    SnapperClass* parts = Box("Spot", "LonelyRemoveClass");
    SnapperClass* boxes = Box("Holder", "ObjCursorClass");
    SnapperClass* edges = Box("Rim", "BasicEdgeClass");
    const struct {
        const char* what;
        int holders, edgesToo;
        bool broken;
        int32_t lonely;
    } cases[] = {
        {"alone", 0, 0, false, 1},
        {"held", 1, 0, false, 0},
        {"held by a broken link only", 1, 0, true, 1},
        {"only an edge", 0, 1, false, 1},
        {"an edge and a holder", 1, 1, false, 0},
    };
    for (const auto& c : cases) {
        Snapper* part = Make(parts);
        for (int i = 0; i < c.holders; i++) {
            Snapper* holder = Make(boxes, 1, 0);
            ConnectBoth(part, holder, 0, &zg::dflt);
            if (c.broken) SetConnectsToBroken(part, holder, 1);
        }
        for (int i = 0; i < c.edgesToo; i++) {
            // Made by NewEdgeSnapper rather than Make, since the case needs a real edge object and
            // not merely an object of an edge class.
            Snapper* edge = NewEdgeSnapper(edges, 0);
            ConnectBoth(part, edge, 1, &zg::dflt);
        }
        EXPECT_EQ(IsLonelyPart(part), c.lonely) << c.what;
        EXPECT_EQ(SlotOf<int32_t (*)(Snapper*)>(part, kBasicIsLonely)(part), c.lonely) << c.what;
        EXPECT_EQ(SlotOf<int32_t (*)(Snapper*)>(part, kCursorVerifyLoad)(part), 1 - c.lonely)
            << c.what;
        // A press on a lonely part does nothing.
        int32_t pressed =
            SlotOf<int32_t (*)(Snapper*, PointValue)>(part, kBasicSelect)(part, MakePoint(0, 0));
        EXPECT_EQ(pressed, c.lonely) << c.what;
        // Told of a change, a lonely part goes to the deletion pool.
        SlotOf<int32_t (*)(Snapper*)>(part, 112)(part);
        EXPECT_EQ(IsInDeadpool(part) || !IsFullyAlive(part), c.lonely == 1) << c.what;
    }
}

// A lonely part let go where nothing takes it goes, and the status line says why: the product's
// name and what it needs, in the language shown, falling back to its class name and to a plain
// "does not fit". A class that tells per drop what was missing is told only that: a drawer whose
// bay was too narrow names the bay, the same drawer refused for another cause names nothing.
TEST_F(ObjBasesTest, ALonelyPartLetGoWhereNothingTakesItSaysWhatItNeeds)
{
    FreeRsTables();
    InitRs();
    // ZR is registered before the test package, which names it. The sentence templates are keyed
    // under ZR, the product texts under the test package.
    PutRSPkg("", nullptr);
    PutRSPkg("ZR", "");
    PutRSPkg(kPkg, "ZR");
    const std::string pkg = kPkg;
    // The texts are heap copies handed to the table; the test does not free them itself. The first
    // %s takes the product's name, the second what it needs.
    PutRs("ZRNotPlacedHere", "default", strdup("%s was not placed: it does not fit here."));
    PutRs("ZRNotPlacedNeeds", "default", strdup("%s was not placed: it needs %s."));
    PutRs("ZRNotPlacedNeeds", "german", strdup("%s wurde nicht platziert: es braucht %s."));
    PutRs((pkg + "WardrobeLabel").c_str(), "default", strdup("Wardrobe beech"));
    PutRs((pkg + "WardrobeLabel").c_str(), "german", strdup("Kleiderschrank Buche"));
    PutRs((pkg + "WardrobeNeeds").c_str(), "default", strdup("a section 60 cm deep"));
    PutRs((pkg + "WardrobeNeeds").c_str(), "german", strdup("ein Regalfeld, 60 cm tief"));
    PutRs((pkg + "LampLabel").c_str(), "default", strdup("Spot"));
    // There is no German label for the drawer, so its German row expects the default name inside a
    // German sentence with a German need.
    PutRs((pkg + "DrawerLabel").c_str(), "default", strdup("Drawer"));
    PutRs((pkg + "DrawerNeedsBay").c_str(), "default", strdup("a 27 cm bay"));
    PutRs((pkg + "DrawerNeedsBay").c_str(), "german", strdup("ein 27-cm-Feld"));
    // The need is a key without its package. A null need falls back to the product's own Needs
    // text, which the wardrobe has and the drawer has not. LampNeedsBay has no text at all, so
    // that row ends in the plain refusal, and Castor has no label, so its class name is shown.
    const struct {
        const char *language, *name, *need, *told;
    } cases[] = {
        {"", "Wardrobe", nullptr, "Wardrobe beech was not placed: it needs a section 60 cm deep."},
        {"german", "Wardrobe", nullptr,
         "Kleiderschrank Buche wurde nicht platziert: es braucht ein Regalfeld, 60 cm tief."},
        {"", "Lamp", nullptr, "Spot was not placed: it does not fit here."},
        {"", "Castor", nullptr, "Castor was not placed: it does not fit here."},
        {"", "Drawer", "DrawerNeedsBay", "Drawer was not placed: it needs a 27 cm bay."},
        {"german", "Drawer", "DrawerNeedsBay",
         "Drawer wurde nicht platziert: es braucht ein 27-cm-Feld."},
        {"", "Drawer", nullptr, "Drawer was not placed: it does not fit here."},
        {"", "Lamp", "LampNeedsBay", "Spot was not placed: it does not fit here."},
    };
    std::map<std::string, SnapperClass*> classes;
    for (const auto& c : cases) {
        SetRsLanguage(c.language);
        EXPECT_EQ(DropRefusalText(kPkg, c.name, c.need), c.told) << c.name << " " << c.language;
        // A reference into the map: the first use of a name inserts null, and the assignment below
        // stores the new class, so a name that returns in a later row reuses its class.
        SnapperClass*& klass = classes[c.name];
        if (!klass) klass = Box(c.name, "LonelyRemoveClass");
        Snapper* part = Show(view_, klass, 1, 1);
        // Cleared for each row, so that a sentence left by the row before cannot pass for this
        // one.
        ClearStatusText();
        // Set before the drop slot runs, which has to find it. Passing null matters too: it keeps
        // the bay named by an earlier drawer row out of the row that expects no need.
        PutAnimateNeed(c.need);
        SlotOf<void (*)(Snapper*, PointValue)>(part, kBasicDrop)(part, MakePoint(1, 1));
        EXPECT_TRUE(IsInDeadpool(part) || !IsFullyAlive(part)) << c.name;
        EXPECT_EQ(std::string(GetStatusText()), c.told) << c.name << " " << c.language;
    }
    // The need, the language, the status text and the string tables are not tied to an object, and
    // TearDown makes no call of its own for them, so they are reset here. The checks in the loop
    // do not abort the test, so this point is reached after a failed one too.
    PutAnimateNeed(nullptr);
    SetRsLanguage("");
    ReleaseHeldStatusText();
    ClearStatusText();
    FreeRsTables();
}

TEST_F(ObjBasesTest, FramesAndTextSquaresNeverTurn)
{
    for (const char* base : {"PrintOutFrameClass", "TextSqrClass"}) {
        Snapper* obj = Make(Box((std::string("Of") + base).c_str(), base));
        auto limit = SlotOf<void (*)(Snapper*, double*, double)>(obj, 57);
        for (double a : {0.3, -2.0, 7.0, 3.14159}) {
            double v = a;
            // The base of 0.1 tells a fixed zero from rounding: 15 degree steps counted from it
            // would turn 0.3 into 0.1 + 0.2618 = 0.3618.
            limit(obj, &v, 0.1);
            EXPECT_EQ(v, 0.0) << base << " " << a;
        }
    }
    // A frame is never printed and belongs to no room.
    Snapper* frame = Make(Box("Frame", "PrintOutFrameClass"));
    EXPECT_EQ(GetPropOrNil(frame, &zp::DTNotOnPrinter), 1);
    Snapper* room = Make(Box("Room", "ObjCursorClass"));
    SlotOf<void (*)(Snapper*, Snapper*)>(frame, kBasicSetRoom)(frame, room);
    EXPECT_EQ(HasProp(frame, &zp::Room), 0);
}

TEST_F(ObjBasesTest, ACentredObjectEntersAndFollowsWithItsCentreOnThePointer)
{
    Snapper* obj = Make(Box("Lamp", "ObjCenterClass"));
    const struct {
        double x, y;
    } points[] = {{5, 5}, {7.25, -1.5}, {1e4, 3e3}};
    SlotOf<void (*)(Snapper*, PointValue)>(obj, kCursorEnter)(obj, MakePoint(5, 5));
    ASSERT_EQ(IsAnimating(obj), 1);
    // The first point repeats the entry point, so the centre must be right without any pointer
    // travel: (5, 5) puts the origin at (4.5, 4.75). The distant last point would show an offset
    // that grows from move to move.
    for (const auto& p : points) {
        SlotOf<void (*)(Snapper*, PointValue)>(obj, kCursorMove)(obj, MakePoint(p.x, p.y));
        // The 1 by 0.5 box's centre lies half its size from its origin.
        EXPECT_NEAR(obj->p.x, p.x - 0.5, 1e-9) << p.x;
        EXPECT_NEAR(obj->p.y, p.y - 0.25, 1e-9) << p.y;
    }
    // The offset runs from the origin to the centre and does not depend on position: the object
    // now stands near (9999.5, 2999.75).
    PointValue offset = GetObjCenterOffset(obj);
    EXPECT_NEAR(offset.x, 0.5, 1e-6);
    EXPECT_NEAR(offset.y, 0.25, 1e-6);
}

TEST_F(ObjBasesTest, TheTextSquareHasItsAttachesOnTheCornersOfItsBox)
{
    const double x = 1.5, y = -2, w = 3, h = 0.75;
    Attach* list = MakeTextSqrAttaches(x, y, w, h, nullptr);
    // The rows are in list order, left corners before right ones. Up is the smaller y: with y = -2
    // and h = 0.75 the lower corners lie at -1.25, and the right ones at x = 4.5.
    const struct {
        EnumSym name, group;
        double x, y;
    } corners[] = {{&zn::DrawUpLeft, &zg::DrawUpLeft, x, y},
                   {&zn::DrawDownLeft, &zg::DrawDownLeft, x, y + h},
                   {&zn::DrawUpRight, &zg::DrawUpRight, x + w, y},
                   {&zn::DrawDownRight, &zg::DrawDownRight, x + w, y + h}};
    Attach* a = list;
    for (const auto& c : corners) {
        // Stops the test on a list that is too short, before the null pointer is read.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(GetAttachName(a), c.name);
        EXPECT_EQ(GetAttachZGroup(a), c.group);
        EXPECT_EQ(GetAttachSnapType(a), &zt::Draw);
        PointValue at = GetAttachPointPos(a);
        EXPECT_NEAR(at.x, c.x, 1e-6);
        EXPECT_NEAR(at.y, c.y, 1e-6);
        a = a->next;
    }
    // Null after the fourth entry shows that the list holds no further attaches.
    EXPECT_EQ(a, nullptr);
    DeleteAttaches(list);
    // The class starts from an empty box and has one snap and the four attaches.
    SnapperClass* texts = Base("TextSqrClass");
    ASSERT_NE(texts, nullptr);
    EXPECT_NE(texts->snaps, nullptr);
    int n = 0;
    // This list belongs to the class, so it is only counted, not deleted like the one built above.
    for (Attach* t = texts->attaches; t; t = t->next) n++;
    EXPECT_EQ(n, 4);
}

}  // namespace
