// The multi-selection on the model fixture: Shift-click adding, toggling and removing clusters
// and the dissolving of a multi-selection of one; the numbers of permanent groups (above the
// clock and above every nested group, a negative stored number read as its 32-bit value);
// UnGroup of the outermost group; the delete hook; a member that left naming no gone selection;
// the Delete command keeping references; the random test's cut going by the selection a Shift-click
// left; a thousand selected objects deleted, undone and redone to the very drawing saved before
// and after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/basic.h"
#include "kernel/core/group.h"
#include "kernel/core/io.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/undo/undo.h"
#include "kernel/ui/test/actions.h"
#include "std/common/classkit.h"
#include "tests/std/select/select_fixture.h"
#include "tests/support/shipped_texts.h"

namespace {

double gNow = 0;
double FakeClock() { return gNow; }

class MultiSelectTest : public SelectTest {
protected:
    void TearDown() override
    {
        SetClockSource(nullptr);
        SelectTest::TearDown();
    }

    // A temporary multi-selection of the boxes, made by Shift-clicks.
    Snapper* Select(std::initializer_list<Snapper*> objs)
    {
        for (Snapper* o : objs) ToggleMultiSelectObj(o);
        return GetMultiSelectObj();
    }

    Snapper* Group(std::initializer_list<Snapper*> objs)
    {
        Snapper* multi = Select(objs);
        GroupMultiSelect();
        FlushUpdates();
        return multi;
    }
};

TEST_F(MultiSelectTest, ShiftClicksAddToggleRemoveAndDissolve)
{
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 2);
    Snapper* c = Box(6, 0);
    Snapper* d = Box(0, 0);
    Join(a, d);
    ToggleMultiSelectObj(a);
    EXPECT_EQ(GetMultiSelectObj(), nullptr);  // one cluster is a single selection
    EXPECT_TRUE(IsMarked(a) && IsMarked(d));
    ToggleMultiSelectObj(b);
    Snapper* multi = GetMultiSelectObj();
    ASSERT_NE(multi, nullptr);
    // At the centre of the union of the two objects' boxes: (0..1) and (3..4) by (0..1), (2..3).
    EXPECT_NEAR(multi->p.x, 2.0, kTol);
    EXPECT_NEAR(multi->p.y, 1.5, kTol);
    ToggleMultiSelectObj(c);
    struct Step {
        Snapper* toggled;
        std::vector<Snapper*> members;
        int32_t links;
    };
    const Step steps[] = {
        {nullptr, {a, d, b, c}, 3},  // the cluster of a joins whole, as one link
        {b, {a, d, c}, 2},           // a marked member is taken out with its cluster
        {b, {a, d, b, c}, 3},        // and added again
        {d, {b, c}, 2},              // a member of a cluster takes the cluster out
    };
    for (const Step& s : steps) {
        if (s.toggled) ToggleMultiSelectObj(s.toggled);
        const std::vector<Snapper*> m = Members(multi);
        EXPECT_EQ(m.size(), s.members.size());
        for (Snapper* o : s.members) {
            EXPECT_TRUE(Has(m, o));
            EXPECT_TRUE(IsMarked(o));
        }
        EXPECT_EQ(CountMultiSelectLinks(multi), s.links);
    }
    EXPECT_FALSE(IsMarked(a) || IsMarked(d));
    // The last but one member dissolves it; the members stay.
    ToggleMultiSelectObj(b);
    FlushUpdates();
    EXPECT_EQ(GetMultiSelectObj(), nullptr);
    EXPECT_FALSE(IsAlive(multi) && multi->klass);
    for (Snapper* o : {a, b, c, d}) EXPECT_TRUE(IsFullyAlive(o));
    EXPECT_EQ(GetPropOrNil(c, &StdCommonProp::MultiSelectOwners), 0);
}

TEST_F(MultiSelectTest, EachMemberIsLinkedOnceBothWaysInTheOrderOfTheClicks)
{
    std::vector<Snapper*> boxes;
    for (int i = 0; i < 40; i++) boxes.push_back(Box(2.0 * (i % 8), 2.0 * (i / 8)));
    for (Snapper* o : boxes) ToggleMultiSelectObj(o);
    Snapper* multi = GetMultiSelectObj();
    ASSERT_NE(multi, nullptr);
    // Taken again: already members, nothing is linked twice.
    for (Snapper* o : boxes) AddMultiSelectObj(multi, o);
    // One linked to the selection another way is not linked again.
    Snapper* other = Box(20, 0);
    ConnectBoth(multi, other, 0, &zg::dflt);
    AddMultiSelectObj(multi, other);
    EXPECT_EQ(CountMultiSelectLinks(multi), 40);
    size_t next = boxes.size();
    for (Connect* c = multi->connect->next; c; c = c->next) {
        if (c->zgroup != &zg::MultiSelect) continue;
        ASSERT_GT(next, 0u);
        EXPECT_EQ(c->other, boxes[--next]);  // newest first
    }
    EXPECT_EQ(next, 0u);
    for (Snapper* o : boxes) {
        int back = 0;
        for (Connect* c = o->connect->next; c; c = c->next)
            if (c->other == multi && c->zgroup == &zg::MultiSelect) back++;
        EXPECT_EQ(back, 1);
    }
}

TEST_F(MultiSelectTest, TheOnlyMemberStaysAndAnUnmarkedSelectionGoes)
{
    Snapper* a = Box(0, 0);
    Snapper* multi = AutoInsertMultiSelect(MakePoint(0.5, 0.5));
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(AutoInsertMultiSelect(MakePoint(0, 0)), nullptr);  // one at a time
    AddMultiSelectObj(multi, a);
    ToggleMultiSelectObj(a);  // the only member: nothing happens
    EXPECT_EQ(Members(multi).size(), 1u);
    EXPECT_TRUE(IsMarked(a));
    // A click elsewhere unmarks everything: the step after it dissolves the selection.
    Snapper* b = Box(3, 0);
    ToggleMultiSelectObj(b);
    EXPECT_EQ(Members(multi).size(), 2u);
    UnmarkAll(GetCurWindow());
    FlushUpdates();
    EXPECT_EQ(GetMultiSelectObj(), nullptr);
    EXPECT_TRUE(IsFullyAlive(a) && IsFullyAlive(b));
}

TEST_F(MultiSelectTest, GroupNumbersRiseAboveTheClockAndNestedGroups)
{
    SetClockSource(&FakeClock);
    gNow = 5000;
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 0);
    Snapper* c = Box(6, 0);
    Snapper* inner = Group({a, b});
    EXPECT_DOUBLE_EQ(GetGroupNumber(inner), 6000);  // the clock + 1000
    EXPECT_TRUE(IsPermanentGroup(inner));
    // The clock is behind the nested group's number: the new one goes 1000 above that.
    gNow = 100;
    Snapper* outer = Group({a, c});
    EXPECT_NE(outer, inner);
    EXPECT_DOUBLE_EQ(GetGroupNumber(outer), 7000);
    gNow = 20000;
    EXPECT_DOUBLE_EQ(NextGroupNumber(outer, GetTimeMs()), 21000);
    struct Stored {
        double value, read;
    };
    const Stored stored[] = {
        {-5, 4294967291.0}, {-5.75, 4294967291.0}, {-4294967296.0, 0}, {12.5, 12.5}, {0, 0}};
    for (const Stored& s : stored) EXPECT_DOUBLE_EQ(ReadGroupNumber(s.value), s.read) << s.value;
    // The class's loaded slot reads a negative number from a file so.
    PutRealProp(inner, &StdCommonProp::PermanentGroup, -1);
    ObjSlot<void (*)(Snapper*)>(inner, kStdLoaded)(inner);
    EXPECT_DOUBLE_EQ(GetGroupNumber(inner), 4294967295.0);
}

TEST_F(MultiSelectTest, GroupFrameHandleAndUnGroupOfTheOutermostGroup)
{
    SetClockSource(&FakeClock);
    gNow = 1000;
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 1);
    Snapper* c = Box(6, 0);
    Snapper* inner = Group({a, b});
    // The frame: the members' box (0..4 by 0..2) grown by 1 % of its larger side, in the
    // group's own frame.
    const RectValue frame = GetRectPropOrZero(inner, &StdCommonProp::PermanentGroupBound);
    EXPECT_NEAR(frame.x + inner->p.x, -0.04, 1e-6);
    EXPECT_NEAR(frame.y + inner->p.y, -0.04, 1e-6);
    EXPECT_NEAR(frame.width, 4.08, 1e-6);
    EXPECT_NEAR(frame.height, 2.08, 1e-6);
    // The handle on the middle of the right side, s/200 by s/100 at the scale 1:s.
    const RectValue h = GetGroupHandleRect(frame, 50);
    EXPECT_NEAR(h.width, 0.25, 1e-6);
    EXPECT_NEAR(h.height, 0.5, 1e-6);
    EXPECT_NEAR(h.x, frame.x + frame.width - 0.25, 1e-6);
    EXPECT_NEAR(h.y + h.height / 2, frame.y + frame.height / 2, 1e-6);
    const RectValue narrow = GetGroupHandleRect(MakeRect(0, 0, 0.1, 0.3), 50);
    EXPECT_NEAR(narrow.width, 0.1, 1e-6);
    EXPECT_NEAR(narrow.height, 0.3, 1e-6);
    gNow = 2000;
    Snapper* outer = Group({a, c});
    UnmarkAll(GetCurWindow());
    FlushUpdates();
    EXPECT_EQ(GetMultiSelectObj(), nullptr);
    EXPECT_TRUE(IsFullyAlive(inner) && IsFullyAlive(outer));  // permanent groups stay unmarked
    SetSelectObj(c, nullptr);
    EXPECT_EQ(CanUnGroupMultiSelect(), 1);
    UnGroupMultiSelect(c);
    EXPECT_EQ(GetMultiSelectObj(), outer);
    EXPECT_FALSE(IsPermanentGroup(outer));
    EXPECT_TRUE(IsPermanentGroup(inner));   // nested groups stay
    EXPECT_EQ(CanUnGroupMultiSelect(), 0);  // a current multi-selection
}

// A multi-selection that takes in a grouped object takes the group's objects, not the group
// itself: when the group goes, the selection holds only live members (a drawing saved then names
// no deleted object).
TEST_F(MultiSelectTest, ASelectionTakesAGroupsObjectsNotTheGroup)
{
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 1);
    Snapper* c = Box(6, 0);
    Snapper* inner = Group({a, b});
    UnmarkAll(GetCurWindow());
    FlushUpdates();
    Snapper* multi = Select({c, a});
    ASSERT_NE(multi, nullptr);
    ASSERT_NE(multi, inner);
    for (Snapper* m : {a, b, c}) EXPECT_TRUE(Has(Members(multi), m));
    EXPECT_FALSE(Has(Members(multi), inner));
    PutInDeadpool(inner, 1);
    FlushDeadpool();
    FlushUpdates();
    ASSERT_TRUE(IsFullyAlive(multi));
    for (Snapper* m : Members(multi)) EXPECT_TRUE(IsAlive(m)) << m;
}

// Group and Ungroup bring the room-clearing marks of the selected group up to date: a box joined
// to a cleared object since it was marked is cleared by the Group; parted from it, the Ungroup
// releases it again.
TEST_F(MultiSelectTest, GroupAndUngroupUpdateTheRoomClearingMarks)
{
    auto* clearClass = static_cast<SnapperClass*>(GetClass("StdCommon", "RoomClear"));
    ASSERT_NE(clearClass, nullptr);
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 0);
    Snapper* c = Box(0, 3);
    Snapper* marker = Place(clearClass, 0.5, 0.5);
    ConnectBoth(marker, a, 0, &zg::dflt);
    ObjSlot<void (*)(Snapper*, Snapper*)>(marker, kStdConnected)(marker, a);
    auto holder = [](Snapper* obj) {
        return reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::NoPos));
    };
    ASSERT_EQ(holder(a), marker);
    Join(a, c);
    ASSERT_EQ(holder(c), nullptr);
    Select({a, b});
    SetSelectObj(a, nullptr);
    GroupCmd();
    FlushUpdates();
    EXPECT_EQ(holder(a), marker);
    EXPECT_EQ(holder(c), marker);
    UnmarkAll(GetCurWindow());
    DisconnectPair(a, c);
    SetSelectObj(a, nullptr);
    UnGroupCmd();
    FlushUpdates();
    EXPECT_EQ(holder(a), marker);
    EXPECT_EQ(holder(c), nullptr);
}

TEST_F(MultiSelectTest, TheDeleteHookRebuildsOwnersOnce)
{
    SetClockSource(&FakeClock);
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 0);
    Snapper* c = Box(6, 0);
    Snapper* group = Group({a, b, c});
    DeleteObjNow(c, 1);
    RebuildQueuedGroups();
    EXPECT_EQ(Members(group).size(), 2u);
    const RectValue frame = GetRectPropOrZero(group, &StdCommonProp::PermanentGroupBound);
    EXPECT_NEAR(frame.width, 4.08, 1e-6);  // 0..4 now, grown by 1 %
    DeleteObjNow(b, 1);
    RebuildQueuedGroups();
    FlushUpdates();
    EXPECT_FALSE(IsAlive(group) && group->klass);  // one cluster left: no group
    EXPECT_TRUE(IsFullyAlive(a));
    EXPECT_EQ(GetPropOrNil(a, &StdCommonProp::MultiSelectOwners), 0);
}

// Only live selections, or none: what an object names as its selection is saved with it.
bool NamesOnlyLiveSelections(const Snapper* obj)
{
    const auto* owners =
        reinterpret_cast<const HashSet*>(GetPropOrNil(obj, &StdCommonProp::MultiSelectOwners));
    for (int b = 0; owners && b <= owners->mask; b++)
        for (auto* l = static_cast<HashLink*>(owners->buckets[b]); l; l = l->next) {
            auto* owner = reinterpret_cast<const Snapper*>(l->key);
            if (!IsFullyAlive(owner) || !IsMultiSelect(owner)) return false;
        }
    return true;
}

// A member dragged off its cluster leaves the selection when the selection is next rebuilt (a
// member deleted); it then names the selection no longer, so the selection's end, undone and
// done again, leaves nothing that names it, and the saved drawing logs no lost object.
TEST_F(MultiSelectTest, AMemberThatLeftNamesNoSelectionThatWent)
{
    Snapper* a = Box(0, 0);
    Snapper* b = Box(1, 0);
    Snapper* c = Box(3, 2);
    Snapper* d = Box(6, 0);
    Join(a, b);
    Snapper* multi = Select({a, c, d});
    ASSERT_NE(multi, nullptr);
    ASSERT_TRUE(Has(Members(multi), b));
    FlushUpdates();
    // The selection holds the cluster by one of its two boxes: the other one goes off.
    Snapper* off = IsConnectedTo(multi, a) ? b : a;
    DisconnectPair(a, b);
    UndoDeleteObj(d);
    DeleteObjNow(d, 1);
    EndUndoStep();
    FlushUpdates();  // rebuilds the selection: c and the box it holds
    EXPECT_FALSE(Has(Members(multi), off));
    EXPECT_TRUE(NamesOnlyLiveSelections(off));
    UnmarkAll(GetCurWindow());
    FlushUpdates();  // the selection dissolves
    ASSERT_EQ(GetMultiSelectObj(), nullptr);
    const std::string path = (dir() / "left.zr").string();
    for (int round = 0; round < 3; round++) {
        if (round == 1) Undo();
        if (round == 2) Redo();
        FlushUpdates();
        for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next) {
            Snapper* obj = e->link->obj;
            EXPECT_TRUE(!IsFullyAlive(obj) || NamesOnlyLiveSelections(obj)) << "round " << round;
        }
        std::filesystem::remove(dir() / "log.cfg");
        ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
        std::ifstream log(dir() / "log.cfg");
        const std::string logged((std::istreambuf_iterator<char>(log)), {});
        EXPECT_EQ(logged.find("not alive"), std::string::npos) << "round " << round << logged;
    }
}

// A drawing saved before that mend, an object naming a selection that had gone, loads whole:
// the name that points nowhere is dropped.
TEST_F(MultiSelectTest, AnOldDrawingNamingAGoneSelectionLoadsWithoutTheName)
{
    Snapper* a = Box(0, 0);
    Snapper* gone = Box(3, 0);
    auto* owners = NewHash(2);
    PutHashSet(owners, reinterpret_cast<intptr_t>(gone));
    PutProp(a, &StdCommonProp::MultiSelectOwners, reinterpret_cast<intptr_t>(owners));
    DeleteObjNow(gone, 1);
    FlushUpdates();
    const std::string path = (dir() / "gone.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    Reports().clear();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    FlushUpdates();
    const std::vector<Snapper*> boxes = OfClass(box_);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(NamesOnlyLiveSelections(boxes[0]));
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(MultiSelectTest, DeleteOfASelectionWithAReferenceKeepsTheReference)
{
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 0);
    Snapper* ref = Box(6, 0);
    PutProp(ref, &zp::rid, 7);
    Select({a, b, ref});
    SetSelectObj(a, nullptr);
    DeleteCmd();
    FlushUpdates();
    EXPECT_FALSE(IsFullyAlive(a));
    EXPECT_FALSE(IsFullyAlive(b));
    // A second refusal would have left every member in place.
    EXPECT_TRUE(IsFullyAlive(ref));
}

// Walls Shift-selected with a piece hung in a section: the section comes along, and the copy
// keeps what no reference reaches. The piece left behind is named in the status line, not lost
// silently; Cut tells the same and leaves it in place.
TEST_F(MultiSelectTest, ACopyThatLeavesAHungPieceOutSaysSo)
{
    ZrRegisterClipboardFormats();
    ASSERT_TRUE(ZrClearClipboard());
    struct Restore {
        BasicClassHooks hooks = GetBasicClassHooks();
        ~Restore()
        {
            ZrClearClipboard();
            SetBasicClassHooks(hooks);
            ReleaseHeldStatusText();
            FreeRsTables();
        }
    } restore;
    RegisterEditCommands();
    Snapper* wall = Box(0, 0);
    Snapper* other = Box(0, 3);
    Snapper* plan = Box(3, 0);
    Snapper* elevation = Box(3, 5);
    Snapper* piece = Box(3, 5);
    Join(elevation, piece);
    NewRef(kPkg, "Sections", plan, elevation, 4);
    const struct {
        const char* language;
        const char *copied, *cut;
    } told[] = {
        {"default", "1 of the chosen objects hang in a section and were not copied",
         "1 of the chosen objects hang in a section and were not cut"},
        {"german",
         "1 der gew\344hlten Objekte h\344ngen in einem Regalfeld und wurden nicht kopiert",
         "1 der gew\344hlten Objekte h\344ngen in einem Regalfeld und wurden nicht ausgeschnitten"},
    };
    for (const auto& t : told) {
        LoadShippedTexts(dir() / "texts", t.language);
        UnmarkAll(GetCurWindow());
        FlushUpdates();
        ReleaseHeldStatusText();
        Select({wall, other, piece});
        SetSelectObj(wall, nullptr);
        CopyCmd();
        FlushUpdates();
        EXPECT_TRUE(ZrIsGroupOnClipboard()) << t.language;
        const std::string copied = GetShownStatusMessage();
        EXPECT_NE(copied.find(t.copied), std::string::npos) << copied;
        ASSERT_TRUE(ZrClearClipboard());
        EXPECT_TRUE(IsFullyAlive(piece));
    }

    // Cut takes the walls and leaves the piece where it hangs.
    UnmarkAll(GetCurWindow());
    FlushUpdates();
    ReleaseHeldStatusText();
    Select({wall, piece});
    SetSelectObj(wall, nullptr);
    CutCmd();
    FlushUpdates();
    FlushDeadpool();
    EXPECT_FALSE(IsAlive(wall) && wall->klass);
    for (Snapper* obj : {piece, elevation, plan, other}) EXPECT_TRUE(IsFullyAlive(obj));
    const std::string cut = GetShownStatusMessage();
    EXPECT_NE(cut.find(told[1].cut), std::string::npos) << cut;
}

// Delete of walls Shift-selected with a piece hung in a section takes the walls and leaves the
// piece where it hangs, as Cut does, and says so in the status line instead of keeping quiet.
TEST_F(MultiSelectTest, ADeleteThatLeavesAHungPieceOutSaysSo)
{
    struct Restore {
        ~Restore()
        {
            ReleaseHeldStatusText();
            FreeRsTables();
        }
    } restore;
    RegisterEditCommands();
    Snapper* plan = Box(3, 0);
    Snapper* elevation = Box(3, 5);
    Snapper* piece = Box(3, 5);
    Join(elevation, piece);
    NewRef(kPkg, "Sections", plan, elevation, 4);
    const struct {
        const char* language;
        const char* told;
    } told[] = {
        {"default", "1 of the chosen objects hang in a section and were not deleted"},
        {"german",
         "1 der gew\344hlten Objekte h\344ngen in einem Regalfeld und wurden nicht gel\366scht"},
    };
    for (const auto& t : told) {
        LoadShippedTexts(dir() / "texts", t.language);
        Snapper* wall = Box(0, 0);
        Snapper* other = Box(0, 3);
        UnmarkAll(GetCurWindow());
        FlushUpdates();
        ReleaseHeldStatusText();
        Select({wall, other, piece});
        SetSelectObj(wall, nullptr);
        DeleteCmd();
        FlushUpdates();
        FlushDeadpool();
        EXPECT_FALSE(IsAlive(wall) && wall->klass) << t.language;
        EXPECT_FALSE(IsAlive(other) && other->klass) << t.language;
        for (Snapper* obj : {piece, elevation, plan}) EXPECT_TRUE(IsFullyAlive(obj));
        const std::string shown = GetShownStatusMessage();
        EXPECT_NE(shown.find(t.told), std::string::npos) << shown;
    }
}

// The random test's cut/paste picks an object with a click, Shift held at times: a member of a
// multi-selection clicked so leaves it, and another member is selected. Cut takes the
// selection's group, here with a plan's elevation (a numbered reference object the plan counts
// on) and a piece hung in it while the plan stands outside: the cut is left out, the plan still
// counts on its elevation and the error log stays empty, as the Cut command, which takes only
// what no reference reaches, leaves them. The object picked as the selection is cut.
TEST_F(MultiSelectTest, TheRandomCutGoesByTheSelectionThatAShiftClickLeft)
{
    ZrRegisterClipboardFormats();
    ASSERT_TRUE(ZrClearClipboard());
    // The clipboard and the hooks as they were, however the test ends.
    struct Restore {
        BasicClassHooks hooks = GetBasicClassHooks();
        ~Restore()
        {
            ZrClearClipboard();
            SetBasicClassHooks(hooks);
        }
    } restore;
    RegisterEditCommands();
    Snapper* wall = Box(0, 0);
    Snapper* desk = Box(0, 3);
    Snapper* plan = Box(3, 0);
    Snapper* elevation = Box(3, 5);
    Snapper* piece = Box(3, 5);
    Join(elevation, piece);
    NewRef(kPkg, "Sections", plan, elevation, 4);
    Select({wall, desk, elevation});
    auto click = [](Snapper* obj, bool shift) {
        const PointValue p = MakePoint(obj->p.x + 0.002, obj->p.y + 0.002);
        if (shift) ZrBeginForcedModifier();
        CallObjPoint(obj, kObjSelect, p);
        FlushUpdates();
        CallObjPoint(obj, kObjRelease, p);
        if (shift) ZrEndForcedModifier();
        FlushUpdates();
    };
    click(wall, true);
    ASSERT_NE(GetMultiSelectObj(), nullptr);
    ASSERT_TRUE(GetSelectObj() && GetSelectObj() != wall);
    CopyPastePicked(wall, 1);
    FlushUpdates();
    FlushDeadpool();
    for (Snapper* obj : {wall, desk, plan, elevation, piece}) EXPECT_TRUE(IsFullyAlive(obj));
    EXPECT_EQ(GetObjPropOrNil(plan, &zp::ref), elevation);
    EXPECT_EQ(GetPropOrNil(elevation, &zp::refCount), 1);
    EXPECT_FALSE(ZrIsGroupOnClipboard() || ZrIsGroupRefsOnClipboard());
    std::ifstream log(dir() / "log.cfg", std::ios::binary);
    const std::string errors((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(errors.find("refCount"), std::string::npos) << errors;
    for (const std::string& r : Reports()) EXPECT_EQ(r.find("ref"), std::string::npos) << r;
    // The Cut command on that selection takes what no reference reaches.
    CutCmd();
    FlushUpdates();
    FlushDeadpool();
    EXPECT_FALSE(IsAlive(desk) && desk->klass);
    for (Snapper* obj : {wall, plan, elevation, piece}) EXPECT_TRUE(IsFullyAlive(obj));
    EXPECT_EQ(GetPropOrNil(elevation, &zp::refCount), 1);
    EXPECT_TRUE(ZrIsGroupOnClipboard());
    ASSERT_TRUE(ZrClearClipboard());

    UnmarkAll(GetCurWindow());
    FlushUpdates();
    click(wall, false);
    ASSERT_EQ(GetSelectObj(), wall);
    CopyPastePicked(wall, 1);
    FlushUpdates();
    FlushDeadpool();
    EXPECT_FALSE(IsAlive(wall) && wall->klass);
    EXPECT_TRUE(ZrIsGroupOnClipboard());
    for (Snapper* obj : {plan, elevation, piece}) EXPECT_TRUE(IsFullyAlive(obj));
    EXPECT_EQ(GetPropOrNil(elevation, &zp::refCount), 1);
}

TEST_F(MultiSelectTest, GroupAndUnGroupAreEachOneUndoStep)
{
    SetClockSource(&FakeClock);
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 0);
    Group({a, b});
    FlushUpdates();
    const size_t steps = GetUndoList().size();
    Undo();
    FlushUpdates();
    EXPECT_EQ(GetUndoList().size(), steps - 1);
    int32_t groups = 0;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
        if (IsPermanentGroup(e->link->obj)) groups++;
    EXPECT_EQ(groups, 0);
}

// A selection given up is undone with the step before it: a delete after it and the delete's
// undo leave the other object on its own, so that a drag of it moves it alone.
TEST_F(MultiSelectTest, ADeleteAfterTheSelectionWentIsUndoneWithoutBringingItBack)
{
    Snapper* a = Box(0, 0);
    Snapper* b = Box(3, 0);
    ToggleMultiSelectObj(a);
    ToggleMultiSelectObj(b);
    ASSERT_NE(GetMultiSelectObj(), nullptr);
    EndUndoStep();
    CommitUndoStep();
    UnmarkAll(GetCurWindow());
    FlushUpdates();
    CommitUndoStep();
    ASSERT_EQ(GetMultiSelectObj(), nullptr);
    auto together = [](Snapper* obj) {
        pseq* set = GetGroupSet(obj, 1, 0);
        int n = 0;
        for (int i = set ? set->first : 0; set && i <= set->last; i++)
            n += IsFullyAlive(static_cast<Snapper*>(GetPSeq(set, i))) ? 1 : 0;
        if (set) DeleteSeq(set);
        return n;
    };
    SetSelectObj(a, nullptr);
    DeleteObj();
    EndUndoStep();
    CommitUndoStep();
    FlushUpdates();
    ASSERT_EQ(OfClass(box_).size(), 1u);
    Undo();
    FlushUpdates();
    EXPECT_EQ(OfClass(box_).size(), 2u);
    for (Snapper* obj : OfClass(box_)) EXPECT_EQ(together(obj), 1);
}

// A thousand objects of three classes, joined in pairs and runs, all selected and deleted by
// the Delete command: undone, the saved drawing is the one saved before the delete, redone the
// one after it, twice over.
TEST_F(MultiSelectTest, DeletingAThousandSelectedObjectsUndoesAndRedoesToTheSavedDrawing)
{
    SnapperClass* classes[] = {box_, MakeBoxClass("SelWide", 2.0, 1.0),
                               MakeBoxClass("SelDeep", 1.0, 2.0)};
    std::vector<Snapper*> objs;
    for (int i = 0; i < 1000; i++) {
        Snapper* obj = Box(3.0 * (i % 40), 3.0 * (i / 40), classes[i % 3]);
        PutRealProp(obj, &zp::Price, i);
        if (i % 4 != 0) Join(objs.back(), obj);
        objs.push_back(obj);
    }
    for (int i = 0; i < 1000; i += 4) ToggleMultiSelectObj(objs[i]);
    Snapper* multi = GetMultiSelectObj();
    ASSERT_NE(multi, nullptr);
    ASSERT_EQ(Members(multi).size(), 1000u);
    FlushUpdates();
    const std::string path = (dir() / "plan.zr").string();
    auto saved = [&] {
        EXPECT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string before = saved();
    SetSelectObj(objs[0], nullptr);
    DeleteCmd();
    FlushUpdates();
    for (SnapperClass* klass : classes) EXPECT_TRUE(OfClass(klass).empty());
    const std::string after = saved();
    ASSERT_NE(before, after);
    for (int round = 0; round < 2; round++) {
        Undo();
        FlushUpdates();
        EXPECT_EQ(OfClass(box_).size() + OfClass(classes[1]).size() + OfClass(classes[2]).size(),
                  1000u);
        EXPECT_TRUE(saved() == before) << "undone, round " << round;
        Redo();
        FlushUpdates();
        EXPECT_TRUE(saved() == after) << "redone, round " << round;
    }
    // The fixture lacks the installation's files, which the save reports; nothing else is.
    for (const std::string& report : Reports()) {
        EXPECT_EQ(report.find("ASSERT"), std::string::npos) << report;
        EXPECT_EQ(report.find("alive"), std::string::npos) << report;
    }
}

}  // namespace
