// Apply-to traversals: which objects each scope reaches (the selection or what it stands for, the
// connected group from its start object, the room's members and then their state updates, every
// live object), the notices without a selection or room, and one undo step per apply.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/custom/hud/applyto.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::vector<std::string> gCalls;
std::vector<Snapper*> gApplied;
std::vector<std::string> gNotices;
std::map<Snapper*, std::string> gNames;

std::string Name(Snapper* obj)
{
    auto found = gNames.find(obj);
    return found != gNames.end() ? found->second : "?";
}

void Apply(Snapper* obj)
{
    gApplied.push_back(obj);
    gCalls.push_back("fn " + Name(obj));
}

void UpdateState(Snapper* obj) { gCalls.push_back("update " + Name(obj)); }
void Reshape(Snapper* obj) { gCalls.push_back("reshape " + Name(obj)); }

// Closes the message box that is about to open and keeps its text.
void CloseNotice()
{
    SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) CALLBACK {
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM) CALLBACK -> BOOL {
                char cls[16] = {};
                GetClassNameA(h, cls, sizeof cls);
                if (std::strcmp(cls, "#32770") != 0) return TRUE;
                char text[200] = {};
                GetDlgItemTextA(h, 0xFFFF, text, sizeof text);
                gNotices.push_back(text);
                PostMessageA(h, WM_COMMAND, IDOK, 0);
                return FALSE;
            },
            0);
        KillTimer(nullptr, id);
    });
}

class ApplyToTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gCalls.clear();
        gApplied.clear();
        gNotices.clear();
        gNames.clear();
        InitRs();
        SetRsLanguage("default");
        PutRs("ZRSelectObjError", "default", strdup("Select an object first."));
        PutRs("ZRSelectRoomError", "default", strdup("The object is in no room."));
        PutRs("ZRContinue", "default", strdup("Continue"));
        ZrSetNoticeShownHook(CloseNotice);
        klass_ = MakeClass("Part");
        ClassSlots(klass_)[112] = reinterpret_cast<SnapperMethod>(&UpdateState);
    }
    void TearDown() override
    {
        ZrSetNoticeShownHook(nullptr);
        FreeRsTables();
        CurDrawingTest::TearDown();
    }

    Snapper* Part(const char* name, double x)
    {
        Snapper* obj = Place(klass_, x, 0);
        gNames[obj] = name;
        return obj;
    }
    static void Select(Snapper* obj) { SetWindowSelectObj(GetCurWindow(), obj, nullptr); }
    static std::vector<std::string> Applied()
    {
        std::vector<std::string> names;
        for (Snapper* o : gApplied) names.push_back(Name(o));
        std::sort(names.begin(), names.end());
        return names;
    }

    SnapperClass* klass_ = nullptr;
};

using Names = std::vector<std::string>;

// Each scope from the same drawing: a-b-c connected, d alone, a reference r standing for b,
// a room holding a and d.
TEST_F(ApplyToTest, EachScopeReachesItsObjects)
{
    Snapper* a = Part("a", 0);
    Snapper* b = Part("b", 1);
    Snapper* c = Part("c", 2);
    Snapper* d = Part("d", 5);
    Snapper* r = Part("r", 8);
    Snapper* room = Part("room", 10);
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::dflt);
    PutProp(r, &zp::ref0, reinterpret_cast<intptr_t>(b));
    HashSet* members = NewHash(4);
    PutHashSet(members, reinterpret_cast<intptr_t>(a));
    PutHashSet(members, reinterpret_cast<intptr_t>(d));
    PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(members));
    for (Snapper* o : {a, d}) PutProp(o, &zp::Room, reinterpret_cast<intptr_t>(room));

    struct Case {
        Snapper* selected;
        void (*scope)(ApplyFn);
        Names reached;
    } cases[] = {
        {a, ApplyToSelectObj, {"a"}},
        {r, ApplyToSelectObj, {"b"}},  // a reference applies to what it stands for
        {c, ApplyToGroup, {"a", "b", "c"}},
        {r, ApplyToGroup, {"a", "b", "c"}},
        {d, ApplyToGroup, {"d"}},
        {d, ApplyToRoom, {"a", "d"}},
        {a, ApplyToAll, {"a", "b", "c", "d", "r", "room"}},
        {nullptr, ApplyToAll, {"a", "b", "c", "d", "r", "room"}},
    };
    for (const Case& c : cases) {
        gApplied.clear();
        Select(c.selected);
        c.scope(Apply);
        EXPECT_EQ(Applied(), c.reached) << Name(c.selected);
    }
    EXPECT_TRUE(gNotices.empty());
}

// The names of a dialog's area list choose the traversal; a name it does not know applies nowhere.
TEST_F(ApplyToTest, TheAreaListsNamesChooseTheScope)
{
    Snapper* a = Part("a", 0);
    Snapper* b = Part("b", 1);
    Part("c", 5);
    ConnectBoth(a, b, 0, &zg::dflt);
    struct Case {
        const char* area;
        Names reached;
    } const cases[] = {
        {"SelectObj", {"b"}},     {nullptr, {"b"}}, {"Group", {"a", "b"}},
        {"All", {"a", "b", "c"}}, {"Nowhere", {}},
    };
    for (const Case& c : cases) {
        gApplied.clear();
        Select(b);
        ApplyToAreaAsOneStep(c.area, Apply);
        EXPECT_EQ(Applied(), c.reached) << (c.area ? c.area : "none");
    }
    EXPECT_TRUE(gNotices.empty());
}

// An object that others refer to starts its group at the newest object referring to it.
TEST_F(ApplyToTest, AReferencedObjectStartsAtItsReferrer)
{
    Snapper* shared = Part("shared", 0);
    Snapper* first = Part("first", 1);
    Snapper* mate = Part("mate", 2);
    Snapper* second = Part("second", 4);  // newest: first in the drawing's list
    ConnectBoth(first, mate, 0, &zg::dflt);
    PutProp(shared, &zp::refCount, 2);
    PutProp(first, &zp::ref, reinterpret_cast<intptr_t>(shared));
    PutProp(second, &zp::ref, reinterpret_cast<intptr_t>(shared));
    Select(shared);
    ApplyToGroup(Apply);
    EXPECT_EQ(Applied(), Names({"second", "shared"}));  // the ref link reaches it too
    RemovePropIfAny(second, &zp::ref);
    gApplied.clear();
    ApplyToGroup(Apply);
    EXPECT_EQ(Applied(), Names({"first", "mate", "shared"}));
}

// The members' state updates come only after the function ran for all of them, in the same order.
TEST_F(ApplyToTest, RoomMembersUpdateAfterAllChanged)
{
    Snapper* room = Part("room", 0);
    HashSet* members = NewHash(4);
    std::vector<Snapper*> parts;
    for (const char* n : {"p", "q", "s", "t"}) {
        Snapper* o = Part(n, 2);
        PutHashSet(members, reinterpret_cast<intptr_t>(o));
        PutProp(o, &zp::Room, reinterpret_cast<intptr_t>(room));
        parts.push_back(o);
    }
    PutProp(room, &zp::RoomSet, reinterpret_cast<intptr_t>(members));
    Select(parts[2]);
    ApplyToRoom(Apply);
    ASSERT_EQ(gCalls.size(), 8u);
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(gCalls[i].rfind("fn ", 0), 0u) << gCalls[i];
        EXPECT_EQ(gCalls[i + 4], "update " + gCalls[i].substr(3));
    }
    // A room without its member set: nothing.
    RemovePropIfAny(room, &zp::RoomSet);
    gCalls.clear();
    ApplyToRoom(Apply);
    EXPECT_TRUE(gCalls.empty());
}

// No selection, a deleted or pooled one, or no room: the notice, and nothing applied.
TEST_F(ApplyToTest, NoticesWithoutSelectionOrRoom)
{
    Snapper* a = Part("a", 0);
    Snapper* pooled = Part("pooled", 3);
    struct Case {
        Snapper* selected;
        void (*scope)(ApplyFn);
        const char* notice;
    } cases[] = {{nullptr, ApplyToSelectObj, "Select an object first."},
                 {nullptr, ApplyToGroup, "Select an object first."},
                 {nullptr, ApplyToRoom, "Select an object first."},
                 {pooled, ApplyToSelectObj, "Select an object first."},
                 {pooled, ApplyToGroup, "Select an object first."},
                 {a, ApplyToRoom, "The object is in no room."}};
    PutInDeadpool(pooled, 0);
    for (const Case& c : cases) {
        gNotices.clear();
        gApplied.clear();
        Select(c.selected);
        c.scope(Apply);
        EXPECT_TRUE(gApplied.empty());
        ASSERT_EQ(gNotices.size(), 1u) << c.notice;
        EXPECT_EQ(gNotices[0], c.notice);
    }
    Select(nullptr);
    gApplied.clear();
    ApplyToAll(Apply);  // the pooled object is left out, without a notice
    EXPECT_EQ(Applied(), Names({"a"}));
}

void RecordAndMove(Snapper* obj)
{
    RecordApplyUndo(obj);
    SetObjPos(obj, obj->p.x, obj->p.y + 1);
}
void LookOnly(Snapper*) { }

// One apply is one undo step, and none when nothing was recorded.
TEST_F(ApplyToTest, OneApplyIsOneUndoStep)
{
    Snapper* a = Part("a", 0);
    Snapper* b = Part("b", 1);
    ConnectBoth(a, b, 0, &zg::dflt);
    Select(a);
    struct Case {
        ApplyFn fn;
        size_t steps;
    } cases[] = {{LookOnly, 0}, {RecordAndMove, 1}, {LookOnly, 0}, {RecordAndMove, 1}};
    for (const Case& c : cases) {
        size_t before = GetUndoList().size();
        BeginApplyUndo();
        ApplyToGroup(c.fn);
        EndApplyUndo();
        CommitUndoStep();
        EXPECT_EQ(GetUndoList().size() - before, c.steps);
    }
    EXPECT_EQ(a->p.y, 2);
    EXPECT_EQ(b->p.y, 2);
    // The undo brings both back in one step (as restored copies of the objects).
    Undo();
    int count = 0;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next, count++)
        EXPECT_EQ(e->link->obj->p.y, 1);
    EXPECT_EQ(count, 2);
}

// The refresh after a dialog's change: the state change first (it may change what the shape is
// made from), then the shape; an object of a class without those slots is only redrawn.
TEST_F(ApplyToTest, TheRefreshUpdatesTheStateThenTheShape)
{
    Snapper* a = Part("a", 0);
    ClassSlots(klass_)[91] = reinterpret_cast<SnapperMethod>(&Reshape);
    RefreshChangedObject(a);
    EXPECT_EQ(gCalls, (Names {"update a", "reshape a"}));
    gCalls.clear();
    Snapper* plain = Place(MakeClass("Plain"), 3, 0);
    gNames[plain] = "plain";
    RefreshChangedObject(plain);
    RefreshChangedObject(nullptr);
    EXPECT_TRUE(gCalls.empty());
}

// An empty drawing: nothing is called.
TEST_F(ApplyToTest, AnEmptyDrawingCallsNothing)
{
    ApplyToAll(Apply);
    EXPECT_TRUE(gApplied.empty());
}

}  // namespace
