// The colour choice and the label: the colour in use on the "Other" button or in the label, the
// "Other" tree's entries, the value record and its restoring, and the package slots told.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/choicedrop.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/basic/rs.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/tbwidget/cchoice.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

// Numbers of the slots called, in call order. It is global because the slot handlers are plain
// functions with no access to the fixture; SetUp empties it for each test.
std::vector<int> gSlots;
// The widget that the controlWidget hook returns; a global because that hook is a lambda without
// captures.
ZrWidget gHost = nullptr;

// The four handlers differ only in the number they record, which lets a test compare both which
// slots were told and in what order.
intptr_t Slot37(PkgObject*, void*)
{
    gSlots.push_back(37);
    return 0;
}
intptr_t Slot43(PkgObject*, void*)
{
    gSlots.push_back(43);
    return 0;
}
intptr_t Slot58(PkgObject*, void*)
{
    gSlots.push_back(58);
    return 0;
}
intptr_t Slot59(PkgObject*, void*)
{
    gSlots.push_back(59);
    return 0;
}

// Builds a pixel window, a package whose slots record their calls, and toolbox hooks pointing at
// both. Choices made by the tests are kept in choices_ and deleted in TearDown, so a test that
// deletes one itself has to take it out of that list as well.
class CChoiceTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitControls();
        // A fixed width keeps the results independent of the screen the tests run on; TearDown
        // removes the source again.
        SetSmallScreenSource([] { return 1024; });
        px_ = PixWindow(nullptr, W(top_));
        gSlots.clear();
        gHost = W(top_);
        // A package is known by its class; its object answers the slots.
        PkgClass* cls = NewPkgClass("CChoiceTestPkg", nullptr);
        SetPkgSlot(cls, kSlotChoiceCustom, &Slot37);
        SetPkgSlot(cls, kSlotChoiceOther, &Slot43);
        SetPkgSlot(cls, kSlotOtherHidden, &Slot58);
        SetPkgSlot(cls, kSlotOtherShown, &Slot59);
        // The name has to match the one returned by the activePkg hook below, since that is how
        // the choice's package is found.
        PutPkg("CChoiceTestPkg", NewPkg(cls));
        CChoiceToolboxHooks hooks = {};
        hooks.controlWidget = [] { return gHost; };
        hooks.activePkg = [] { return "CChoiceTestPkg"; };
        SetCChoiceToolboxHooks(hooks);
    }
    void TearDown() override
    {
        // Choices go first, while the widgets, the pixel window and the package they were built
        // with still exist.
        for (CChoice* c : choices_) DeleteCChoice(c);
        DeleteAllTbWidgets();
        DeletePixWindow(px_);
        SetCChoiceToolboxHooks({});
        FreePkgInfo();
        SetSmallScreenSource(nullptr);
        ZrExitWidgets();
        SysdepTest::TearDown();
    }
    // Oak and Beech buttons; with the "Other" button of its own when asked; the tree: a folder
    // "Stains" with Walnut and Cherry, and a plain entry Ash.
    CChoice* Make(bool otherButton)
    {
        // The final 1 gives the choice its list of other groups; with 0, groups stays null, as
        // GroupsOfAChoiceWithoutThemAreReported checks.
        CChoice* c = CreateToolboxCChoice(px_, "Colour", 4, 11, 100, 40, nullptr, nullptr, 0, 1);
        c->width = 200;
        // The place of "Other" depends on the flag: its own button is added first and gets index
        // 0, while the plain colour named "Other" is added last and gets index 2.
        if (otherButton) AddCChoiceOther(c);
        AddCChoiceColour(c, "Oak", "oak");
        AddCChoiceColour(c, "Beech", "beech");
        if (!otherButton) AddCChoiceColour(c, "Other", "Other");
        AddCChoiceOtherGroup(c, "Stains", "stains");
        // Entries join the group added last, so Walnut and Cherry land under "Stains". "Ash"
        // follows them and receives no entries, which leaves it pickable itself.
        AddCChoiceOtherEntry(c, "stain", "Walnut", "walnut");
        AddCChoiceOtherEntry(c, "stain", "Cherry", "cherry");
        AddCChoiceOtherGroup(c, "Ash", "ash");
        choices_.push_back(c);
        return c;
    }
    PixWindowRec* px_ = nullptr;
    std::vector<CChoice*> choices_;
};

TEST_F(CChoiceTest, AnOtherColourRenamesTheOtherButtonOrFillsTheLabel)
{
    CChoice* own = Make(true);
    EXPECT_EQ(own->otherIndex, 0);
    EXPECT_EQ(own->colours->items[0]->marked, 1);
    ApplyCChoiceOther(own, "Walnut", "walnut");
    EXPECT_STREQ(GetHChoiceItemLabel(own->colours, 0), "Walnut");
    EXPECT_EQ(own->colours->items[0]->marked, 1);
    // The button already carries the name, so the label stays empty.
    EXPECT_EQ(own->label->text, "");
    // An empty text leaves the button as it is.
    SetCChoiceColour(own, "");
    EXPECT_STREQ(GetHChoiceItemLabel(own->colours, 0), "Walnut");

    CChoice* plain = Make(false);
    ApplyCChoiceOther(plain, "Cherry", "cherry");
    EXPECT_EQ(plain->label->text, "Cherry");
    // Without a button of its own the caption at index 2 is untouched and the label shows the
    // colour instead.
    EXPECT_STREQ(GetHChoiceItemLabel(plain->colours, 2), "Other");
}

TEST_F(CChoiceTest, PressingAColourClosesTheTreeAndLeavesTheCustomColour)
{
    CChoice* c = Make(true);
    SelectHChoiceName(c->colours, "beech");
    EXPECT_EQ(c->valueName, "beech");
    EXPECT_EQ(c->valueLabel, "Beech");
    // Comparing whole vectors also fixes the order, 59 before 43, and shows that the custom
    // colour's slot 37 is not called.
    EXPECT_EQ(gSlots, (std::vector<int> {59, 43}));
    // A button's colour is shown by its button only: "Other" keeps its caption.
    const std::string caption = GetHChoiceItemLabel(c->colours, c->otherIndex);
    EXPECT_NE(caption, "Beech");
    EXPECT_EQ(caption, GetRs("ZR", "OtherColor"));

    gSlots.clear();
    SelectHChoiceName(c->colours, "Other");
    EXPECT_EQ(gSlots, (std::vector<int> {58, 43})) << "the tree is closed, so it opens";
    EXPECT_EQ(c->valueName, "Other");
}

// An other colour names the "Other" button; a button's colour picked or restored afterwards
// gives the button its caption back, and the package still hears the colour's text.
TEST_F(CChoiceTest, AButtonsColourGivesTheOtherButtonItsCaptionBack)
{
    CChoice* c = Make(true);
    const std::string caption = GetHChoiceItemLabel(c->colours, c->otherIndex);
    // Static, since a lambda without captures can reach it only that way; it outlives the test,
    // hence the clear before use.
    static std::vector<std::string> told;
    told.clear();
    c->changeFn = [](CChoice* choice, const char* text) -> void* {
        told.push_back(text);
        return choice;
    };
    ApplyCChoiceOther(c, "Walnut", "walnut");
    EXPECT_STREQ(GetHChoiceItemLabel(c->colours, c->otherIndex), "Walnut");
    SelectHChoiceName(c->colours, "oak");
    EXPECT_EQ(GetHChoiceItemLabel(c->colours, c->otherIndex), caption);
    // "ash" is no button's name, so it is looked up among the other colours and its label goes
    // onto the "Other" button.
    SelectCChoiceColour(c, "ash");
    EXPECT_STREQ(GetHChoiceItemLabel(c->colours, c->otherIndex), "Ash");
    // The other colour Ash is passed along, yet the value is "beech", so the button shows its own
    // caption and not "Ash".
    SetCChoiceValue(c, "Beech", "beech", "Ash", "ash", nullptr, 0);
    EXPECT_EQ(GetHChoiceItemLabel(c->colours, c->otherIndex), caption);
    EXPECT_STREQ(GetHChoiceSelName(c->colours), "beech");
    SetCChoiceValue(c, "", "Other", "Cherry", "cherry", nullptr, 0);
    EXPECT_STREQ(GetHChoiceItemLabel(c->colours, c->otherIndex), "Cherry");
    // One text per call, in order, and always the label rather than the name; restoring a value
    // tells the function just as a press does.
    EXPECT_EQ(told, (std::vector<std::string> {"Walnut", "Oak", "Ash", "Beech", "Cherry"}));
    c->changeFn = nullptr;
}

TEST_F(CChoiceTest, OnlyPickableEntriesAreOtherColours)
{
    CChoice* c = Make(false);
    // With "Other" as the first name the second is searched in the tree; any other first name is
    // matched against the buttons, as with "oak" below.
    EXPECT_EQ(HasCChoiceColour(c, "Other", "walnut"), 1);
    EXPECT_EQ(HasCChoiceColour(c, "Other", "ash"), 1);
    EXPECT_EQ(HasCChoiceColour(c, "Other", "stains"), 0) << "a folder is not a colour";
    EXPECT_EQ(HasCChoiceColour(c, "Other", "teak"), 0);
    EXPECT_EQ(HasCChoiceColour(c, "oak", nullptr), 1);
    EXPECT_EQ(HasCChoiceColour(c, "teak", nullptr), 0);
    EXPECT_EQ(HasCChoiceOther(c), 1);
    // Oak, Beech and "Other" make three; the tree's entries are not counted.
    EXPECT_EQ(CountCChoiceColours(c), 3);
}

TEST_F(CChoiceTest, SelectingAnOtherColourByNameSelectsTheOtherButtonSilently)
{
    CChoice* c = Make(false);
    SelectCChoiceColour(c, "cherry");
    // A colour from the tree is held in two parts: the value names the "Other" button, and
    // otherName and otherLabel hold the colour itself.
    EXPECT_EQ(c->valueName, "Other");
    EXPECT_EQ(c->valueLabel, "");
    EXPECT_EQ(c->otherName, "cherry");
    EXPECT_EQ(c->otherLabel, "Cherry");
    EXPECT_STREQ(GetHChoiceSelName(c->colours), "Other");
    EXPECT_EQ(c->label->text, "Cherry");
    // Unlike a press on a button, selecting by name tells the package nothing.
    EXPECT_TRUE(gSlots.empty());
    SelectCChoiceColour(c, "teak");
    EXPECT_EQ(c->otherName, "cherry") << "a name found nowhere changes nothing";
    SelectCChoiceColour(c, "oak");
    EXPECT_EQ(c->valueName, "oak");
}

TEST_F(CChoiceTest, TheValueIsReadAndRestored)
{
    CChoice* c = Make(false);
    // This presses "Other" without picking an entry from the tree, so no other colour has been set
    // when the value is read.
    SelectHChoiceName(c->colours, "Other");
    CChoiceValue v {};
    GetCChoiceValue(c, &v);
    EXPECT_STREQ(v.valueName, "Other");
    // No other colour chosen yet: the first pickable entry stands for it.
    EXPECT_STREQ(v.otherName, "walnut");
    EXPECT_STREQ(v.otherLabel, "Walnut");

    CChoice* restored = Make(false);
    gSlots.clear();
    SetCChoiceValue(restored, "", "Other", "Ash", "ash", nullptr, 1);
    EXPECT_STREQ(GetHChoiceSelName(restored->colours), "Other");
    EXPECT_EQ(restored->label->text, "Ash");
    // The restore tells the same two slots, in the same order, as pressing a colour button does.
    EXPECT_EQ(gSlots, (std::vector<int> {59, 43}));
    SetCChoiceValue(restored, "Beech", "beech", "", "", nullptr, 0);
    EXPECT_STREQ(GetHChoiceSelName(restored->colours), "beech");
    // With no "Other" button of its own, the choice shows a button's colour in the label too.
    EXPECT_EQ(restored->label->text, "Beech");
    // A value whose colour is gone: the caller asks first and leaves the choice alone.
    EXPECT_EQ(HasCChoiceColour(restored, "Other", "teak"), 0);
}

TEST_F(CChoiceTest, TheOtherTreeListsTheGroupsAndPreselectsTheColourInUse)
{
    CChoice* c = Make(false);
    c->host = nullptr;  // hosted elsewhere: the toolbox is never widened
    ApplyCChoiceOther(c, "Cherry", "cherry");
    ShowCChoiceOtherTree(W(top_), c);
    TreeView* tree = ZrGetChoiceDropDownList();
    ASSERT_NE(tree, nullptr);
    // The root item is only the holder; the groups are its children, in the order they were added.
    TreeViewItem* stains = TreeViewGetFirstChild(TreeViewGetRootItem(tree));
    ASSERT_NE(stains, nullptr);
    EXPECT_EQ(stains->title, "Stains");
    TreeViewItem* walnut = TreeViewGetFirstChild(stains);
    ASSERT_NE(walnut, nullptr);
    EXPECT_EQ(walnut->title, "Walnut");
    TreeViewItem* cherry = TreeViewGetNextSibling(walnut);
    ASSERT_NE(cherry, nullptr);
    // Cherry was applied before the tree opened, so its entry comes up selected.
    EXPECT_TRUE(TreeViewIsItemSelected(cherry));
    TreeViewItem* ash = TreeViewGetNextSibling(stains);
    ASSERT_NE(ash, nullptr);
    EXPECT_EQ(ash->title, "Ash");
    // Opening the tree and preselecting must not alter the colour in use.
    EXPECT_EQ(c->otherName, "cherry");
    ZrCloseChoiceDropDown();
}

TEST_F(CChoiceTest, AValueReadBackIsRestoredIntoTheSameChoice)
{
    // The record's texts are the choice's own; restoring them must not read what it replaces.
    CChoice* c = Make(false);
    SelectCChoiceColour(c, "walnut");
    CChoiceValue v {};
    GetCChoiceValue(c, &v);
    SetCChoiceValue(c, v.valueLabel, v.valueName, v.otherLabel, v.otherName, v.customColour, 0);
    EXPECT_EQ(c->valueName, "Other");
    EXPECT_EQ(c->otherName, "walnut");
    EXPECT_EQ(c->otherLabel, "Walnut");
    EXPECT_EQ(c->label->text, "Walnut");
}

TEST_F(CChoiceTest, EntriesAfterTheLastGroupWentAwayAreDropped)
{
    CChoice* gone = Make(false);
    // Taken off the list before deletion, otherwise TearDown would delete it a second time.
    choices_.pop_back();
    DeleteCChoice(gone);
    CChoice* c = Make(false);
    // The last group is "Ash", which has no entries; its children may be null or empty, and both
    // count as 0.
    const size_t before = c->groups->back()->children ? c->groups->back()->children->size() : 0;
    DeleteCChoice(c);
    choices_.pop_back();
    // The group named last belonged to the choice just deleted: nothing is written anywhere.
    CChoice* other = CreateToolboxCChoice(px_, "Plinth", 4, 11, 100, 40, nullptr, nullptr, 0, 1);
    choices_.push_back(other);
    AddCChoiceOtherEntry(other, "stain", "Teak", "teak");
    // This choice does have a group list, but no group was added to it, so the entry finds no
    // place and the list stays empty.
    EXPECT_TRUE(other->groups->empty());
    EXPECT_EQ(before, 0u);
}

TEST_F(CChoiceTest, GroupsOfAChoiceWithoutThemAreReported)
{
    CChoice* c = CreateToolboxCChoice(px_, "Plinth", 4, 11, 100, 40, nullptr, nullptr, 0, 0);
    choices_.push_back(c);
    AddCChoiceOtherGroup(c, "Stains", "stains");
    EXPECT_TRUE(Reported("CChoice Plinth does not define other choices"));
    EXPECT_EQ(c->groups, nullptr);
}

TEST_F(CChoiceTest, ALabelHasBoundsOnlyWhileItMayPaint)
{
    Label* label = CreateLabel(px_, "Depth", 4, 11, 30, 50);
    RectValue hidden = GetLabelBounds(label);
    // Before it is shown, the label reports its position but no width.
    EXPECT_DOUBLE_EQ(hidden.x, 30);
    EXPECT_DOUBLE_EQ(hidden.y, 50);
    EXPECT_EQ(hidden.width, 0);
    ShowTbWidget(label, 0);
    // The expected box is measured around the text's own origin, so the label's position is added
    // to it: x is box.x + 30 here and box.x + 5 after the move.
    RectValue box = ScrnTextSurface(TbFontSize(TbFontUnits(11)), 4, 0, "Depth");
    RectValue shown = GetLabelBounds(label);
    EXPECT_DOUBLE_EQ(shown.x, box.x + 30);
    EXPECT_DOUBLE_EQ(shown.y, box.y + 50);
    EXPECT_FLOAT_EQ(shown.width, box.width);
    SetTbWidgetPos(label, 5, 6);
    EXPECT_DOUBLE_EQ(GetLabelBounds(label).x, box.x + 5);
    ChangeLabelText(label, "Width");
    EXPECT_EQ(label->text, "Width");
    // The label is not in choices_, so the test deletes it itself.
    DeleteLabel(label);
}

}  // namespace
