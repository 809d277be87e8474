// Snapper class records: slots and flags inherited from the parent at creation, the root
// defaults, the setters' low-bit rule, the one freeing of a shared graph, and the snapping
// distance by view scale.
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/view.h"
#include "tests/support/model_fixture.h"

namespace {

using SnapperClassTest = ModelTest;

// Empty functions told apart only by their addresses; the slot tests compare pointers and call
// neither.
void SlotA() { }
void SlotB() { }

// Read through the isShiftOrCtrlDown hook, so a test changes the modifier state by assigning here.
// It outlives a test and must go back to 0.
int32_t gModifiers = 0;
int32_t Modifiers() { return gModifiers; }
// A screen of 3000 pixels per metre: every scale below is exact.
double Screen() { return 3000; }

TEST_F(SnapperClassTest, ARootHasOnlySelectLayerAndTheDefaultOffset)
{
    SnapperClass* root = MakeClass("Root");
    EXPECT_EQ(root->flags, kClassSelectLayer);
    EXPECT_EQ(root->offset.x, 0.1);
    EXPECT_EQ(root->offset.y, 0.1);
    for (int i = 0; i < kSnapperClassSlots; i++) EXPECT_EQ(ClassSlots(root)[i], nullptr) << i;
    EXPECT_EQ(root->klass, nullptr);
    EXPECT_STREQ(GetClassPkgName(root), kPkg);
    EXPECT_EQ(GetClass(kPkg, "Root"), root);
}

TEST_F(SnapperClassTest, SlotsAndInheritableFlagsComeFromTheParent)
{
    SnapperClass* parent = MakeClass("Parent");
    // The slots are filled before the child is made because it receives them at creation.
    ClassSlots(parent)[12] = &SlotA;
    ClassSlots(parent)[13] = &SlotA;
    PutClassSelectLayer(parent, 0);
    SetClassHidden(parent);
    SetClassOwnGraphs(parent);
    SetClassSaveGraphs(parent);
    PutClassDragFill(parent, 1);
    PutClassMultiLayer2(parent, 1);
    PutClassSecondLayer(parent, 1, 7, MakePoint(0.3, -0.2));
    PutClassSnaps(parent, nullptr, 0.5, nullptr);

    SnapperClass* child = MakeClass("Child", parent);
    EXPECT_EQ(ClassSlots(child)[12], &SlotA);
    ClassSlots(child)[13] = &SlotB;
    EXPECT_EQ(ClassSlots(child)[13], &SlotB);
    EXPECT_EQ(child->parent, parent);

    // Hidden, OwnGraphs and SaveGraphs are set in the parent and must not reach the child.
    // SelectLayer was cleared in the parent, so its row shows that the child does not get a root's
    // default back.
    struct Case {
        uint32_t flag;
        bool inherited;
    } cases[] = {{kClassHidden, false},      {kClassOwnGraphs, false}, {kClassSaveGraphs, false},
                 {kClassSelectLayer, false}, {kClassDragFill, true},   {kClassMultiLayer2, true},
                 {kClassSecondLayer, true}};
    for (const Case& c : cases) EXPECT_EQ((child->flags & c.flag) != 0, c.inherited) << c.flag;
    EXPECT_EQ(GetClassShadowLayer(child), 7);
    EXPECT_EQ(child->offset.x, 0.3);
    EXPECT_EQ(child->offset.y, -0.2);
    // The parent's distance of 0.5 is not passed on, unlike its offset and shadow layer.
    EXPECT_EQ(child->snapDistance2, 0.0);
}

TEST_F(SnapperClassTest, SettersTakeTheLowBitAndTheLowByteOfTheLayer)
{
    SnapperClass* klass = MakeClass("Bits");
    PutClassDragFill(klass, 1);
    // 2 is binary 10, so its low bit clears the flag the line before has set; 3 is binary 11 and
    // sets one.
    PutClassDragFill(klass, 2);
    EXPECT_EQ(klass->flags & kClassDragFill, 0u);
    PutClassMultiLayer2(klass, 3);
    EXPECT_NE(klass->flags & kClassMultiLayer2, 0u);
    // 0x10c keeps only its low byte, 0x0c. The mask check below fails if the extra 0x100 spills
    // into a neighbouring flag.
    PutClassSecondLayer(klass, 1, 0x10c, MakePoint(0, 0));
    EXPECT_EQ(GetClassShadowLayer(klass), 0x0c);
    EXPECT_NE(klass->flags & kClassSecondLayer, 0u);
    EXPECT_EQ(klass->flags & ~(kClassSelectLayer | kClassMultiLayer2 | kClassSecondLayer |
                               kClassShadowLayerMask),
              0u);
}

TEST_F(SnapperClassTest, ASharedGraphIsFreedOnce)
{
    Graph* both = NewGRect(0, 0, 1, 1, &gd::Rect);
    // The same node is given as both graphs, so whoever releases the class must notice that the
    // two pointers are equal.
    SnapperClass* klass = NewSnapperClass(kPkg, "Shared", nullptr, both, both);
    EXPECT_EQ(GetClassGraph(klass), both);
    // The class table's release destroys it; a double free would crash the test.
    FreeClassTables();
    EXPECT_EQ(GetClass(kPkg, "Shared"), nullptr);
}

TEST_F(SnapperClassTest, SnapDistanceFollowsTheViewScale)
{
    SnapperClass* klass = MakeClass("Near");
    PutClassSnaps(klass, nullptr, 0.5, nullptr);
    Snapper* obj = Make(klass);
    EXPECT_DOUBLE_EQ(GetObjSnapDistance(obj), 0.5);
    EXPECT_DOUBLE_EQ(GetObjSnapDistance2(obj), 0.25);  // not in a view

    ObjectModelHooks hooks {};
    hooks.isShiftOrCtrlDown = &Modifiers;
    SetObjectModelHooks(hooks);
    GraphTextScreenHooks screen {};
    screen.pixelsPerMeter = &Screen;
    SetGraphTextScreenHooks(&screen);
    View* view = NewView(nullptr);
    InsertInView(view, obj, GetObjPos(obj), 0);
    // Below scale 50 the squared distance shrinks with the square of the scale and gains a factor
    // of 1.5: at 10 it is 0.25 / 2500 * 100 * 1.5 = 0.015. At 50 it is the plain 0.25, and a held
    // modifier gives 0.001 whatever the first row says.
    struct Case {
        double scale;
        int32_t modifiers;
        double expected;
    } cases[] = {{10, 0, 0.25 / 2500 * 100 * 1.5},
                 {15, 0, 0.25 / 2500 * 225 * 1.5},
                 {50, 0, 0.25},
                 {10, 1, 0.001}};
    for (const Case& c : cases) {
        // The zoom is the screen's 3000 divided by the wanted scale, so scale 10 needs zoom 300.
        SetViewZoom(view, 3000 / c.scale);
        gModifiers = c.modifiers;
        EXPECT_DOUBLE_EQ(GetObjSnapDistance2(obj), c.expected) << c.scale;
    }
    RemoveFromView(obj, 0);
    DeleteView(view);
    // The hook table is a local of this test, so it is unset before the test ends.
    SetGraphTextScreenHooks(nullptr);
    gModifiers = 0;

    // Setting the distance through an object writes its class, as the square: 2 is stored as 4 and
    // holds for the other objects of that class too.
    PutObjSnapDistance(obj, 2);
    EXPECT_DOUBLE_EQ(klass->snapDistance2, 4);
}

}  // namespace
