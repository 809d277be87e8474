// Copy, cut, paste, delete and crop: groups travel through the clipboard between drawings in
// the program's formats, pastes step by the paste offset, undo takes each back, and classes that
// refuse show their notices.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/binsave.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/group.h"
#include "kernel/core/io.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "tests/core/ui/cmds_fixture.h"
#include "tests/support/shipped_texts.h"

namespace {

std::vector<Snapper*> Shown()
{
    std::vector<Snapper*> objs;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (IsFullyAlive(e->link->obj)) objs.push_back(e->link->obj);
    return objs;
}

bool HasObjAt(double x, double y)
{
    for (Snapper* obj : Shown())
        if (std::fabs(GetObjPos(obj).x - x) < 1e-9 && std::fabs(GetObjPos(obj).y - y) < 1e-9)
            return true;
    return false;
}

int gMultiSelected = 0;

std::vector<std::pair<std::string, std::string>> gTold;

// While it lives the file messages go to gTold (key, text), not into a box; the shipped texts
// loaded meanwhile go with it.
struct ToldMessages {
    ToldMessages()
    {
        gTold.clear();
        SetFileMessageSink([](const char* key, const char* text, int32_t) {
            gTold.emplace_back(key ? key : "", text ? text : "");
        });
    }
    ~ToldMessages()
    {
        SetFileMessageSink(nullptr);
        FreeRsTables();
    }
};

// Verified on reading never: what the paste cannot keep.
intptr_t NeverKept(Snapper*, int32_t) { return 0; }

}  // namespace

class EditCmdTest : public CmdsTest {
protected:
    void SetUp() override
    {
        CmdsTest::SetUp();
        InitClassLayer();
        ZrRegisterClipboardFormats();
        ASSERT_TRUE(ZrClearClipboard());
        RegisterEditCommands();
        box_ = NewSnapperClass(kPkg, "Box", GetBasicClass(), nullptr, nullptr);
        PutClassGraphs(box_, NewGRect(0, 0, 1, 1, nullptr), nullptr);
        PutClassSnaps(box_,
                      NewSnapXY(kPkg, GetSnapPattern(), nullptr, 1, 0.5, 0, &zt::any, &zn::right),
                      0.5, nullptr);
        gMultiSelected = 0;
    }
    void TearDown() override
    {
        ZrClearClipboard();
        EndAnyAnimation();
        FreeSnapperHooks();
        SetBasicClassHooks({});
        CmdsTest::TearDown();
    }

    // Two connected boxes at x and x + 1 (the first one selected), the drawing changed.
    Snapper* Pair(double x, double y)
    {
        Snapper* a = Place(box_, x, y);
        Snapper* b = Place(box_, x + 1, y);
        ConnectBoth(a, b, 0, &zg::dflt);
        SetDrawingModified(1);
        return a;
    }

    // A class of parts that hang on a carrier, and such a carrier at (0, 3) that stands for a
    // plan object at the origin (an elevation).
    SnapperClass* PartClass()
    {
        SnapperClass* part = NewSnapperClass(
            kPkg, "Part", static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass")), nullptr,
            nullptr);
        PutClassGraphs(part, NewGRect(0, 0, 1, 1, nullptr), nullptr);
        return part;
    }
    Snapper* Carrier()
    {
        Snapper* plan = Place(box_, 0, 0);
        Snapper* carrier = Place(box_, 0, 3);
        PutObjProp(carrier, &zp::ref0, plan);
        return carrier;
    }

    // A class whose objects a paste never keeps.
    SnapperClass* RefusedClass()
    {
        SnapperClass* refused = NewSnapperClass(kPkg, "Refused", GetBasicClass(), nullptr, nullptr);
        PutClassGraphs(refused, NewGRect(0, 0, 1, 1, nullptr), nullptr);
        ClassSlots(refused)[kObjSlotVerifyLoad] = reinterpret_cast<SnapperMethod>(&NeverKept);
        return refused;
    }

    SnapperClass* box_ = nullptr;
};

TEST_F(EditCmdTest, PasteOffsetStepsDiagonallyAndStartsNewRows)
{
    ResetPasteOffset();
    const double expected[][2] = {{0.5, 0.5}, {1, 1},   {1.5, 1.5}, {2, 2},   {2.5, 2.5}, {0, 1.5},
                                  {0.5, 2},   {1, 2.5}, {1.5, 3},   {2, 3.5}, {2.5, 4},   {0, 3}};
    for (const auto& e : expected) {
        AdvancePasteOffset();
        EXPECT_NEAR(GetPasteOffset().x, e[0], 1e-12);
        EXPECT_NEAR(GetPasteOffset().y, e[1], 1e-12);
    }
    ResetPasteOffset();
    EXPECT_EQ(GetPasteOffset().x, 0.0);
    EXPECT_EQ(GetPasteOffset().y, 0.0);
}

TEST_F(EditCmdTest, CopyPastesIntoAnotherDrawingAndUndoTakesItBack)
{
    Snapper* a = Pair(2, 3);
    SetSelectObj(a, nullptr);
    CopyCmd();
    EXPECT_EQ(ZrIsGroupOnClipboard(), 1);
    EXPECT_EQ(ZrIsGroupRefsOnClipboard(), 0);
    EXPECT_EQ(Shown().size(), 2u);  // the copy leaves the drawing as it was
    EXPECT_EQ(GetSelectObj(), a);

    ClearDrawing();  // another drawing
    ASSERT_TRUE(Shown().empty());
    ClearSelectObj(GetCurWindow());
    EXPECT_EQ(PasteCmd(0), 1);
    FlushUpdates();
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(HasObjAt(2.5, 3.5));
    EXPECT_TRUE(HasObjAt(3.5, 3.5));
    EXPECT_TRUE(IsConnectedTo(Shown()[0], Shown()[1]));
    EXPECT_NE(GetChangeCount(), 0);
    // A second paste lands one step further.
    ClearSelectObj(GetCurWindow());
    EXPECT_EQ(PasteCmd(0), 1);
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_TRUE(HasObjAt(3, 4));
    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 2u);
    UndoCmd();
    FlushUpdates();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Reports().empty()) << Reports().front();  // no reference is no fault
}

// A paste of hundreds of joined boxes undone gives back the very file the drawing saved to before
// it, and redone the file of the paste, twice over: every box goes and comes back, in the
// drawing's order, joined as it was.
TEST_F(EditCmdTest, ALargePasteUndoneAndRedoneSavesTheSameFiles)
{
    constexpr size_t kBoxes = 600;
    std::vector<Snapper*> row;
    for (size_t i = 0; i < kBoxes; i++) {
        row.push_back(Place(box_, 2.0 * (i % 30), 2.0 * (i / 30)));
        if (i) ConnectBoth(row[i - 1], row[i], 0, &zg::dflt);
    }
    Place(box_, -5, -5);  // not copied: it keeps its place under the pasted boxes
    SetSelectObj(row[0], nullptr);
    CopyCmd();
    ASSERT_EQ(ZrIsGroupOnClipboard(), 1);
    ClearSelectObj(GetCurWindow());
    auto saved = [this](const char* name) {
        std::string path = File(name);
        EXPECT_TRUE(SaveDrawing(path.c_str(), 0, 0, 0, 0, nullptr)) << name;
        return cmds_test::ReadAll(path);
    };
    // The files are long: a difference is told by where it starts, not shown whole.
    auto same = [](const std::string& got, const std::string& want) -> testing::AssertionResult {
        if (got == want) return testing::AssertionSuccess();
        size_t at = std::mismatch(got.begin(), got.begin() + std::min(got.size(), want.size()),
                                  want.begin())
                        .first -
                    got.begin();
        return testing::AssertionFailure() << got.size() << " bytes against " << want.size()
                                           << ", the first difference at byte " << at;
    };
    const std::string before = saved("before.zr");
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(PasteGroupAt(0, 1, 70, 0), 1);
    FlushUpdates();
    ASSERT_EQ(Shown().size(), 2 * kBoxes + 1);
    const std::string pasted = saved("pasted.zr");
    ASSERT_FALSE(same(pasted, before));
    for (int round = 0; round < 2; round++) {
        UndoCmd();
        FlushUpdates();
        EXPECT_EQ(Shown().size(), kBoxes + 1) << "round " << round;
        EXPECT_TRUE(same(saved("undone.zr"), before)) << "undone, round " << round;
        RedoCmd();
        FlushUpdates();
        EXPECT_EQ(Shown().size(), 2 * kBoxes + 1) << "round " << round;
        EXPECT_TRUE(same(saved("redone.zr"), pasted)) << "redone, round " << round;
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(EditCmdTest, CutRemovesTheGroupAndUndoBringsItBack)
{
    Snapper* a = Pair(0, 0);
    Place(box_, 10, 10);
    SetSelectObj(a, nullptr);
    CutCmd();
    FlushUpdates();
    EXPECT_EQ(ZrIsGroupOnClipboard(), 1);
    EXPECT_EQ(Shown().size(), 1u);
    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 3u);
    EXPECT_TRUE(HasObjAt(0, 0));
    EXPECT_TRUE(HasObjAt(1, 0));
    // The cut group stays on the clipboard, and pastes once more after the undo.
    EXPECT_EQ(ZrIsGroupOnClipboard(), 1);
    ClearSelectObj(GetCurWindow());
    EXPECT_EQ(PasteCmd(0), 1);
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(EditCmdTest, ReferencesChooseTheFormat)
{
    struct Case {
        bool oneToOne;
        int plain, refs;
    };
    for (const Case& c : {Case {true, 1, 0}, Case {false, 0, 1}}) {
        ClearDrawing();
        Snapper* target = Place(box_, 20, 20);
        Snapper* a = Pair(0, 0);
        PutObjProp(a, &zp::ref, target);
        if (c.oneToOne) PutProp(target, &zp::OneOneRef, 1);
        EXPECT_EQ(GroupHasRefs(a), c.oneToOne ? 0 : 1);
        SetSelectObj(a, nullptr);
        CopyCmd();
        EXPECT_EQ(ZrIsGroupOnClipboard(), c.plain);
        EXPECT_EQ(ZrIsGroupRefsOnClipboard(), c.refs);
        ClearSelectObj(GetCurWindow());
        size_t before = Shown().size();
        EXPECT_EQ(PasteRefCopyCmd(0), c.refs);
        FlushUpdates();
        // A copy with references carries the object referred to as well.
        EXPECT_EQ(Shown().size(), before + (c.refs ? 3 : 0));
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(EditCmdTest, RefusingClassesKeepTheirGroup)
{
    SnapperClass* held = NewSnapperClass(kPkg, "Held", box_, nullptr, nullptr);
    ClassSlots(held)[kBasicGroupDeleteOk] =
        reinterpret_cast<SnapperMethod>(+[](Snapper*) { return int32_t {0}; });
    Snapper* obj = Place(held, 0, 0);
    SetSelectObj(obj, nullptr);
    CopyCmd();  // the picture only
    EXPECT_EQ(ZrIsGroupOnClipboard(), 0);
    EXPECT_EQ(ZrIsGroupRefsOnClipboard(), 0);
    CutCmd();
    EXPECT_TRUE(Asked("CantCutRefObj"));
    // Delete first lets the multi-selection take the deletable members, then refuses.
    SetMultiSelectDeletable([](Snapper*) {
        gMultiSelected++;
        return 0;
    });
    SetSelectObj(obj, nullptr);
    DeleteCmd();
    EXPECT_EQ(gMultiSelected, 1);
    EXPECT_TRUE(Asked("CantDeleteRefObj"));
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 1u);
    ClearSelectObj(GetCurWindow());
    EXPECT_EQ(PasteCmd(0), 0);  // no group on the clipboard
}

TEST_F(EditCmdTest, DeleteAndCropWithUndo)
{
    Snapper* a = Pair(0, 0);
    Snapper* b = Pair(5, 0);
    Pair(10, 0);
    SetSelectObj(a, nullptr);
    DeleteCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 4u);
    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 6u);
    // Crop keeps the marked group only.
    ClearSelectObj(GetCurWindow());
    MarkGroup(b);
    CropCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(HasObjAt(5, 0));
    EXPECT_TRUE(HasObjAt(6, 0));
    // With nothing marked everything deletable goes.
    UnmarkAll(GetCurWindow());
    CropCmd();
    FlushUpdates();
    EXPECT_TRUE(Shown().empty());
}

// A group pasted to follow the pointer moves with it as one, keeps its shape when a click drops
// it there as one undo step, and Escape takes it away leaving nothing to undo.
TEST_F(EditCmdTest, AGroupPastedToFollowThePointerIsDroppedByAClickOrTakenAwayByEscape)
{
    SnapperClass* follower =
        NewSnapperClass(kPkg, "Follower", GetObjCursorClass(), nullptr, nullptr);
    PutClassGraphs(follower, NewGRect(0, 0, 1, 1, nullptr), nullptr);
    Snapper* a = Place(follower, 0, 0);
    Snapper* b = Place(follower, 1, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    const std::string path = File("pair.zr");
    ASSERT_TRUE(WriteGroupFile(a, path.c_str(), 2, 0));
    ClearDrawing();
    ClearSelectObj(GetCurWindow());
    const double tolerance = ScreenToModelDist(GetCurView(), 1);
    auto send = [this](int32_t kind, PointValue model, int32_t key) {
        ZrEvent e = {};
        e.window = DrawWidget();
        e.kind = static_cast<ZrEventKind>(kind);
        PointValue sp = ModelToScreen(GetCurView(), model);
        e.x = sp.x;
        e.y = sp.y;
        e.key = key;
        e.flags = key ? ZR_EVF_KEYDOWN : 0;
        DispatchInputEvent(&e);
    };
    struct Case {
        const char* name;
        bool drop;
    };
    const Case cases[] = {{"click", true}, {"escape", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t undoBefore = HasUndo();
        ASSERT_EQ(PasteFileAt(path.c_str(), 1, 2, 3), 1);
        Snapper* root = GetLastPasteRoot();
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(Shown().size(), 2u);
        EXPECT_EQ(GetCursorObj(GetCurWindow()), root);
        EXPECT_EQ(IsAnimating(root), 1);
        EXPECT_EQ(HasProp(root, &zp::PasteAnimate), 1);
        EXPECT_NEAR(root->p.x, 2, 1e-9);
        EXPECT_NEAR(root->p.y, 3, 1e-9);
        for (PointValue at : {PointValue {4, 1}, PointValue {5, 4}}) {
            send(ZR_EV_MOVE, at, 0);
            EXPECT_NEAR(root->p.x, at.x, tolerance);
            EXPECT_NEAR(root->p.y, at.y, tolerance);
            EXPECT_EQ(GetCursorObj(GetCurWindow()), root);
        }
        if (c.drop) {
            send(ZR_EV_DOWN, PointValue {5, 4}, 0);
            send(ZR_EV_UP, PointValue {5, 4}, 0);
            EXPECT_EQ(IsAnimating(root), 0);
            EXPECT_EQ(HasProp(root, &zp::PasteAnimate), 0);
            EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
            ASSERT_EQ(Shown().size(), 2u);
            EXPECT_TRUE(IsConnectedTo(Shown()[0], Shown()[1]));
            EXPECT_TRUE(HasObjAt(root->p.x + 1, root->p.y)) << "the group lost its shape";
            EXPECT_NEAR(root->p.x, 5, tolerance);
            EXPECT_NEAR(root->p.y, 4, tolerance);
            EXPECT_EQ(GetSelectObj(), root);
            UndoCmd();
            FlushUpdates();
        } else {
            send(ZR_EV_KEY, PointValue {5, 4}, 27);
            EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
            EXPECT_EQ(GetAnimation(), nullptr);
            EXPECT_EQ(HasUndo(), undoBefore);
        }
        EXPECT_TRUE(Shown().empty());
        EXPECT_EQ(ZrIsGroupOnClipboard(), 0);
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// A part hung on a carrier that stands for a plan object elsewhere (an elevation) copied alone
// and pasted: no notice, the carrier stays behind, and the copy follows the pointer as a new part
// from the toolbox does, until a click lets it go.
TEST_F(EditCmdTest, AHungPartCopiedAlonePastesToThePointer)
{
    SnapperClass* part = PartClass();
    Snapper* carrier = Carrier();
    Snapper* hung = Place(part, 1, 3);
    ConnectBoth(hung, carrier, 0, &zg::dflt);
    SetSelectObj(hung, nullptr);
    CopyCmd();
    ASSERT_EQ(ZrIsGroupOnClipboard(), 1);
    EXPECT_EQ(PasteCmd(0), 1);
    Snapper* root = GetLastPasteRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root, hung);
    EXPECT_TRUE(IsFullyAlive(root));
    EXPECT_EQ(Shown().size(), 4u);
    EXPECT_EQ(GetCursorObj(GetCurWindow()), root);
    EXPECT_EQ(IsAnimating(root), 1);
    EXPECT_FALSE(Asked("ComponentsPasteProblem"));
    EXPECT_TRUE(IsConnectedTo(hung, carrier));
}

// Two parts hung on such a carrier, copied together in a multi-selection without it: the paste
// keeps neither in the pasted multi-selection; one follows the pointer, and once it has left the
// pointer (here taken away by Escape) the other follows in its turn.
TEST_F(EditCmdTest, HungPartsCopiedTogetherFollowThePointerInTurn)
{
    SnapperClass* part = PartClass();
    Snapper* carrier = Carrier();
    Snapper* multi = Place(box_, 5, 5);
    std::vector<Snapper*> hung;
    for (double x : {1.0, 2.0}) {
        hung.push_back(Place(part, x, 3));
        ConnectBoth(hung.back(), carrier, 0, &zg::dflt);
        ConnectBoth(hung.back(), multi, 0, &zg::MultiSelect);
    }
    SetSelectObj(multi, nullptr);
    CopyCmd();
    ASSERT_EQ(ZrIsGroupOnClipboard(), 1);
    const std::vector<Snapper*> before = Shown();
    EXPECT_EQ(PasteCmd(0), 1);
    std::vector<Snapper*> pasted;
    for (Snapper* obj : Shown())
        if (std::find(before.begin(), before.end(), obj) == before.end()) pasted.push_back(obj);
    ASSERT_EQ(pasted.size(), 2u) << "the two parts, without their multi-selection";
    for (Snapper* obj : pasted) {
        EXPECT_EQ(ObjClass(obj), part);
        EXPECT_FALSE(IsConnectedTo(obj, carrier));
    }
    Snapper* first = GetCursorObj(GetCurWindow());
    ASSERT_TRUE(first == pasted[0] || first == pasted[1]);
    Snapper* second = first == pasted[0] ? pasted[1] : pasted[0];
    EXPECT_EQ(IsAnimating(first), 1);
    EXPECT_EQ(IsAnimating(second), 0);
    FlushUpdates();
    EXPECT_EQ(GetCursorObj(GetCurWindow()), first) << "the first stays in hand until it leaves";
    ZrEvent escape = {};
    escape.window = DrawWidget();
    escape.kind = ZR_EV_KEY;
    escape.key = 27;
    escape.flags = ZR_EVF_KEYDOWN;
    DispatchInputEvent(&escape);
    FlushUpdates();
    ASSERT_TRUE(IsFullyAlive(second));
    EXPECT_EQ(GetCursorObj(GetCurWindow()), second);
    EXPECT_EQ(IsAnimating(second), 1);
    DispatchInputEvent(&escape);
    FlushUpdates();
    EXPECT_EQ(GetCursorObj(GetCurWindow()), nullptr);
    for (Snapper* obj : hung) EXPECT_TRUE(IsConnectedTo(obj, carrier));
    EXPECT_FALSE(Asked("ComponentsPasteProblem"));
}

// A copy of which the paste keeps only a part says how many of the copied objects were left out,
// in the user's language, and never names the temporary file the clipboard's bytes were read from.
TEST_F(EditCmdTest, APasteThatLeavesObjectsOutSaysHowManyWithoutAFileName)
{
    const ToldMessages sink;
    auto& told = gTold;
    SnapperClass* refused = RefusedClass();
    Snapper* a = Place(box_, 2, 3);
    Snapper* b = Place(refused, 3, 3);
    ConnectBoth(a, b, 0, &zg::dflt);
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"default", "1 of the 2 copied objects could not be pasted"},
        {"german", "1 der 2 kopierten Objekte konnten nicht eingef\374gt werden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LoadShippedTexts(dir() / "texts", c.language);
        SetSelectObj(a, nullptr);
        CopyCmd();
        ASSERT_EQ(ZrIsGroupOnClipboard(), 1);
        ClearSelectObj(GetCurWindow());
        told.clear();
        const size_t before = Shown().size();
        EXPECT_EQ(PasteCmd(0), 1);
        FlushUpdates();
        EXPECT_EQ(Shown().size(), before + 1) << "the box is pasted, its partner left out";
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, "ComponentsClipPasteProblem");
        const std::string& text = told[0].second;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
        for (const char* path : {".tmp", "~VL", "\\", "/"})
            EXPECT_EQ(text.find(path), std::string::npos) << text;
    }
}

// Copied where the program had them: a kind the main package no longer has and one of a module
// not installed here, joined to a box. Pasted from the clipboard or from a file, the box comes
// and one message says how many of each were left out, in the user's language (the file by its
// name); a copy of such kinds alone pastes nothing, says so, and leaves the drawing unchanged,
// with no step to undo.
TEST_F(EditCmdTest, APasteTellsTheKindsAndModulesItLeftOut)
{
    const ToldMessages sink;
    auto& told = gTold;
    auto newClass = [](const char* pkg, const char* name) {
        SnapperClass* klass = NewSnapperClass(pkg, name, GetBasicClass(), nullptr, nullptr);
        PutClassGraphs(klass, NewGRect(0, 0, 1, 1, nullptr), nullptr);
        return klass;
    };
    SnapperClass* retired = newClass(cmds_test::kMainPkg, "Retired");
    SnapperClass* foreign = newClass("NotInstalledHere", "Foreign");
    Snapper* a = Place(box_, 2, 3);
    ConnectBoth(a, Place(retired, 3, 3), 0, &zg::dflt);
    ConnectBoth(a, Place(foreign, 4, 3), 0, &zg::dflt);
    Snapper* lone = Place(retired, 6, 3);
    ConnectBoth(lone, Place(retired, 7, 3), 0, &zg::dflt);
    // The clipboard's block of the chosen object's copy.
    auto copied = [&](Snapper* chosen) {
        SetSelectObj(chosen, nullptr);
        CopyCmd();
        char* temp = ZrClipboardGetGroupFile();
        std::string file;
        if (temp) {
            std::ifstream in(temp, std::ios::binary);
            file.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (temp) std::remove(temp);
        std::string framed(kGroupFrameHeader + file.size(), '\0');
        ZrFrameGroupData(file.data(), file.size(), framed.data());
        return framed;
    };
    const std::string mixed = copied(a), alone = copied(lone);
    ASSERT_GT(alone.size(), kGroupFrameHeader + 100);
    const std::string path = File("mixed.zrg"), alonePath = File("alone.zrg");
    ASSERT_TRUE(WriteGroupFile(a, path.c_str(), 1, 0));
    ASSERT_TRUE(WriteGroupFile(lone, alonePath.c_str(), 1, 0));
    ClearSelectObj(GetCurWindow());
    FlushUpdates();
    // As in a program whose packages lack them; they come back for the tear-down.
    struct Retire {
        std::vector<SnapperClass*> classes;
        explicit Retire(std::vector<SnapperClass*> c) : classes(std::move(c))
        {
            for (SnapperClass* k : classes) DeleteLazyClass(k->pkgName, k->name);
        }
        ~Retire()
        {
            for (SnapperClass* k : classes) PutLazyClass(k->pkgName, k->name, k);
        }
    } retire({retired, foreign});
    auto put = [](const std::string& block) {
        if (!ZrOpenClipboard()) return false;
        ZrEmptyClipboard();
        const int ok = ZrClipboardPutBytes(block.data(), block.size(), ZrGroupClipboardFormat());
        ZrCloseClipboard();
        return ok != 0;
    };
    const struct {
        const char* language;
        const char *modules, *kinds, *file, *alone, *aloneFile;
    } cases[] = {
        {"default", "1 of the 3 copied objects belong to modules that are not installed",
         "does not have, 1 more were left out.", "could be pasted: 1 of the 3 objects belong to",
         "2 of the 2 copied objects are of kinds this version of",
         "could be pasted: 2 of the 2 objects are of kinds this version of"},
        {"german",
         "1 der 3 kopierten Objekte geh\366ren zu nicht installierten Modulen und wurden "
         "ausgelassen.",
         "nicht kennt, wurden 1 weitere ausgelassen.", "eingef\374gt werden: 1 der 3 Objekte",
         "2 der 2 kopierten Objekte sind von Arten, die diese Version von",
         "eingef\374gt werden: 2 der 2 Objekte sind von Arten, die diese Version von"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LoadShippedTexts(dir() / "texts", c.language);
        ASSERT_TRUE(put(mixed));
        told.clear();
        size_t before = Shown().size();
        EXPECT_EQ(PasteCmd(0), 1);
        FlushUpdates();
        EXPECT_EQ(Shown().size(), before + 1) << "the box is pasted, the other two left out";
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, "BadPasteError");
        EXPECT_NE(told[0].second.find(c.modules), std::string::npos) << told[0].second;
        EXPECT_NE(told[0].second.find(c.kinds), std::string::npos) << told[0].second;
        EXPECT_EQ(told[0].second.find(".tmp"), std::string::npos) << told[0].second;

        told.clear();
        before = Shown().size();
        EXPECT_EQ(PasteFileAt(path.c_str(), 0, 10, 3), 1);
        FlushUpdates();
        EXPECT_EQ(Shown().size(), before + 1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, "BadPasteError");
        EXPECT_NE(told[0].second.find(c.file), std::string::npos) << told[0].second;
        EXPECT_NE(told[0].second.find("mixed.zrg"), std::string::npos) << told[0].second;
        EXPECT_NE(told[0].second.find(c.kinds), std::string::npos) << told[0].second;

        ClearSelectObj(GetCurWindow());
        FlushUpdates();
        EndUndoStep();
        CommitUndoStep();
        SetDrawingModified(0);
        ASSERT_TRUE(put(alone));
        told.clear();
        before = Shown().size();
        const int32_t undo = HasUndo();
        EXPECT_EQ(PasteCmd(0), 1);
        FlushUpdates();
        ASSERT_EQ(told.size(), 1u) << "the paste said nothing of the objects it left out";
        EXPECT_EQ(told[0].first, "UnknownClassClipPasteProblem");
        EXPECT_NE(told[0].second.find(c.alone), std::string::npos) << told[0].second;
        EXPECT_EQ(Shown().size(), before) << "the paste changed the drawing";
        EXPECT_EQ(GetChangeCount(), 0) << "the drawing counts as changed";
        EXPECT_EQ(HasUndo(), undo);

        told.clear();
        EXPECT_EQ(PasteFileAt(alonePath.c_str(), 0, 10, 6), 0) << "no group to take";
        FlushUpdates();
        ASSERT_EQ(told.size(), 1u) << "the file's paste said nothing of the objects it left out";
        EXPECT_EQ(told[0].first, "UnknownClassPasteProblem");
        EXPECT_NE(told[0].second.find(c.aloneFile), std::string::npos) << told[0].second;
        EXPECT_NE(told[0].second.find("alone.zrg"), std::string::npos) << told[0].second;
        EXPECT_EQ(Shown().size(), before) << "the file's paste changed the drawing";
        EXPECT_EQ(GetChangeCount(), 0) << "the file's paste counts as a change";
        EXPECT_EQ(HasUndo(), undo);
    }
}

// A copy whose chosen object the paste cannot keep: the objects kept are the paste, selected
// and taken away again by Undo.
TEST_F(EditCmdTest, APasteThatLeavesOutTheChosenObjectIsUndoneWhole)
{
    SetFileMessageSink([](const char*, const char*, int32_t) {});
    struct Restore {
        ~Restore() { SetFileMessageSink(nullptr); }
    } restore;
    SnapperClass* refused = RefusedClass();
    Snapper* a = Place(box_, 2, 3);
    Snapper* b = Place(refused, 3, 3);
    Snapper* c = Place(box_, 4, 3);
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::dflt);
    ConnectBoth(a, c, 0, &zg::dflt);
    SetSelectObj(b, nullptr);
    CopyCmd();
    ASSERT_EQ(ZrIsGroupOnClipboard(), 1);
    ClearSelectObj(GetCurWindow());
    EXPECT_EQ(PasteCmd(0), 1);
    FlushUpdates();
    ASSERT_EQ(Shown().size(), 5u) << "the two boxes are pasted, their partner left out";
    Snapper* chosen = GetSelectObj();
    ASSERT_TRUE(chosen) << "nothing of the paste is selected";
    EXPECT_NE(chosen, a);
    EXPECT_NE(chosen, c);
    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 3u) << "Undo left the pasted boxes";
}

// A copy whose chosen object held the others together (each box joined to it only): the paste
// leaves it out and makes three groups, which Undo takes away at once and Redo brings back.
TEST_F(EditCmdTest, APasteSplitByTheObjectItLeftOutIsOneUndoStep)
{
    SetFileMessageSink([](const char*, const char*, int32_t) {});
    struct Restore {
        ~Restore() { SetFileMessageSink(nullptr); }
    } restore;
    SnapperClass* refused = RefusedClass();
    Snapper* hub = Place(refused, 3, 3);
    for (double x : {1.0, 5.0, 7.0}) ConnectBoth(Place(box_, x, 3), hub, 0, &zg::dflt);
    SetSelectObj(hub, nullptr);
    CopyCmd();
    ASSERT_EQ(ZrIsGroupOnClipboard(), 1);
    ClearSelectObj(GetCurWindow());
    ASSERT_EQ(PasteCmd(0), 1);
    FlushUpdates();
    ASSERT_EQ(Shown().size(), 7u) << "the three boxes are pasted, the one holding them left out";
    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 4u) << "Undo left part of the paste";
    RedoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 7u) << "Redo brought back part of the paste";
    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown().size(), 4u) << "Undo after Redo left part of the paste";
    EXPECT_EQ(HasObjAt(1, 3) && HasObjAt(3, 3) && HasObjAt(5, 3) && HasObjAt(7, 3), true);
}

// A group on the clipboard cut short, with a byte changed, or put under our format's name by
// another program: the paste says so in the user's language and changes nothing, neither the
// drawing nor its undo history nor where the next paste lands.
TEST_F(EditCmdTest, ADamagedGroupOnTheClipboardIsToldAndPastesNothing)
{
    const ToldMessages sink;
    auto& told = gTold;
    Snapper* a = Pair(2, 3);
    SetSelectObj(a, nullptr);
    CopyCmd();
    char* temp = ZrClipboardGetGroupFile();
    ASSERT_NE(temp, nullptr);
    std::string file;
    {
        std::ifstream in(temp, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::remove(temp);
    ASSERT_GT(file.size(), 100u);
    std::string framed(kGroupFrameHeader + file.size(), '\0');
    ZrFrameGroupData(file.data(), file.size(), framed.data());
    std::string changed = framed;
    changed[kGroupFrameHeader + file.size() / 2] ^= 0x5a;
    const std::string blocks[] = {framed.substr(0, framed.size() / 2), changed,
                                  "a drawing from another program, not framed"};
    const struct {
        const char* language;
        const char* text;
    } cases[] = {{"default", "damaged; nothing was pasted"},
                 {"german", "besch\344digt; nichts wurde eingef\374gt"}};
    ClearSelectObj(GetCurWindow());
    FlushUpdates();
    const int32_t changes = GetChangeCount();
    const int32_t undo = HasUndo();
    const PointValue offset = GetPasteOffset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LoadShippedTexts(dir() / "texts", c.language);
        for (const std::string& block : blocks) {
            SCOPED_TRACE(block.size());
            ASSERT_TRUE(ZrOpenClipboard());
            ZrEmptyClipboard();
            ASSERT_TRUE(ZrClipboardPutBytes(block.data(), block.size(), ZrGroupClipboardFormat()));
            ZrCloseClipboard();
            told.clear();
            PasteCmd(0);
            FlushUpdates();
            ASSERT_EQ(told.size(), 1u) << "the damaged group was pasted without a word";
            EXPECT_EQ(told[0].first, "DamagedClipboardGroup");
            EXPECT_NE(told[0].second.find(c.text), std::string::npos) << told[0].second;
            EXPECT_EQ(Shown().size(), 2u) << "the paste changed the drawing";
            EXPECT_EQ(GetChangeCount(), changes) << "the drawing counts as changed";
            EXPECT_EQ(HasUndo(), undo);
            EXPECT_EQ(GetPasteOffset().x, offset.x);
            EXPECT_EQ(GetPasteOffset().y, offset.y);
        }
    }
    // The sound copy still pastes.
    std::string sound(framed);
    ASSERT_TRUE(ZrOpenClipboard());
    ZrEmptyClipboard();
    ASSERT_TRUE(ZrClipboardPutBytes(sound.data(), sound.size(), ZrGroupClipboardFormat()));
    ZrCloseClipboard();
    told.clear();
    EXPECT_EQ(PasteCmd(0), 1);
    FlushUpdates();
    EXPECT_TRUE(told.empty()) << told.front().first;
    EXPECT_EQ(Shown().size(), 4u);
}

// With the toolbox over the plan's left part, a copy standing under it and pasted lands in the
// part the toolbox leaves free, not where the user cannot see it.
TEST_F(EditCmdTest, APasteUnderTheToolboxLandsBesideIt)
{
    constexpr double kEdge = 220;
    ViewWindowHooks hooks = ViewHooks();
    hooks.toolboxRightEdge = [] { return kEdge; };
    SetViewWindowHooks(&hooks);
    View* view = GetCurView();
    const RectValue whole = GetViewModelRect(view);
    const RectValue free = GetVisiblePlanRect();
    ASSERT_GT(free.x, whole.x + whole.width / 8) << "the toolbox covers too little of the view";
    // Under the toolbox, inside the view and clear of its edges.
    const PointValue at = ScreenToModel(view, MakePoint(kEdge * 0.6, kDrawHeight / 2.0));
    Snapper* a = Pair(at.x, at.y);
    SetSelectObj(a, nullptr);
    CopyCmd();
    ClearSelectObj(GetCurWindow());
    ASSERT_EQ(PasteCmd(0), 1);
    FlushUpdates();
    ASSERT_EQ(Shown().size(), 4u);
    for (Snapper* obj : Shown()) {
        if (obj == a || IsConnectedTo(obj, a)) continue;
        const PointValue p = GetObjPos(obj);
        EXPECT_TRUE(p.x >= free.x && p.x <= free.x + free.width && p.y >= free.y &&
                    p.y <= free.y + free.height)
            << "pasted at " << p.x << " " << p.y << ", the free part from " << free.x << " to "
            << free.x + free.width;
    }
}
