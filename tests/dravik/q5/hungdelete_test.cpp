// A section deleted with what stands in its elevation: a CD holder of the free-standing series on
// a wire shelf goes with the shelf in the same step, Undo brings both back where they were, and
// the drawing saved after the delete opens again without a piece dropped by the loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dravik/pavonex/init.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/binload.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/standon.h"
#include "std/common/classes.h"
#include "std/common/select/multisel.h"
#include "std/common/stdcommon.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/dravik/q5/dragonto.h"
#include "tests/dravik/q5/elevation.h"
#include "tests/support/pavonex_classes.h"
#include "tests/support/shipped_texts.h"

namespace {

class Q5HungDelete : public Q5CabinetTest {
protected:
    void SetUp() override
    {
        Q5CabinetTest::SetUp();
        const std::string widths = (dir() / "wirewidths.db").string();
        std::ofstream(widths, std::ios::binary)
            << "/DravikQ5\n\n((TABLE WireShelfChrome38Widths)\n (SCHEMA ((STR key)\n (INT "
               "width)))\n (SIZE 1)\n (TUPLES\n  (\"01\" 85)))\n";
        OpenDataBase(widths.c_str());
        LinkPavonexClasses();
        RegisterEditCommands();
        Reports().clear();
    }
    // The shown objects of the class, fully alive.
    static std::vector<Snapper*> Shown(const char* name)
    {
        FlushDeadpool();
        std::vector<Snapper*> out;
        for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next) {
            Snapper* o = e->link->obj;
            if (IsFullyAlive(o) && !IsInDeadpool(o) && std::string(ObjClass(o)->name) == name)
                out.push_back(o);
        }
        return out;
    }
    // A bay of the shelving system at x, its elevation linked to its plan.
    Bay ShelvedSection(double x)
    {
        Bay bay = Section(x, 0.85);
        RemovePropIfAny(bay.plan, &zp::ref);
        NewRef("DravikQ5", "Shelves", bay.plan, bay.elev, 16);
        return bay;
    }
    // A CD holder let go in the middle of the section's plan, standing on it: null when it does
    // not.
    Snapper* StandHolderOn(Snapper* plan, PointValue* at)
    {
        auto* holderClass = static_cast<SnapperClass*>(GetClass("DravikPavonex", "CDHolder"));
        if (!holderClass) return nullptr;
        const RectValue box = GetObjBoundBox(plan);
        *at = MakePoint(box.x + box.width / 2, box.y + box.height / 2);
        Snapper* holder = Make(holderClass, at->x, at->y, 0, 4);
        ReshapeObj(holder);
        InsertAndShow(GetCurView(), holder, *at, 0);
        SlotOf<intptr_t (*)(Snapper*, PointValue)>(holder, kStdDrop)(holder, *at);
        PutProp(holder, &zcp::dropped, 1);
        return ObjUnder(holder, *at) == plan ? holder : nullptr;
    }
    // A CD holder let go low in the bay of the section's elevation where no board is: it keeps
    // its plan look and joins nothing. Null when it does otherwise.
    Snapper* LetHolderGoInBay(Snapper* elevation, PointValue* at)
    {
        auto* holderClass = static_cast<SnapperClass*>(GetClass("DravikPavonex", "CDHolder"));
        if (!holderClass) return nullptr;
        const RectValue box = GetObjBoundBox(elevation);
        *at = MakePoint(box.x + box.width / 2, box.y + box.height * 0.1);
        Snapper* holder = Make(holderClass, at->x, at->y, 0, 4);
        ReshapeObj(holder);
        InsertAndShow(GetCurView(), holder, *at, 0);
        SlotOf<intptr_t (*)(Snapper*, PointValue)>(holder, kStdDrop)(holder, *at);
        PutProp(holder, &zcp::dropped, 1);
        const bool loose = GetPropOrNil(holder, &DravikProp::IsIn2D) && CountConnects(holder) == 0;
        return loose ? holder : nullptr;
    }
    // The object alone selected and deleted as one step, nothing to undo before it.
    static void DeleteOnly(Snapper* obj)
    {
        ClearUndoHistory();
        ClearRedoHistory();
        ClearSelectObj(GetCurWindow());
        UnmarkAll(GetCurWindow());
        SetSelectObj(obj, nullptr);
        DeleteCmd();
        FlushUpdates();
    }
    std::filesystem::path LoadLog() const { return dir() / "log.cfg"; }
    // The drawing saved after the delete, read into an empty drawing: every object it counts is
    // loaded and the loader logs no piece it had to drop.
    void ExpectOpensWhole(const std::string& drawing)
    {
        std::filesystem::remove(LoadLog());
        ClearUndoHistory();
        ClearRedoHistory();
        ClearDrawing();
        ASSERT_EQ(LoadDrawingFile(drawing.c_str(), 0), kLoadOk);
        EXPECT_EQ(GetLoadedObjCount(), GetExpectedObjCount());
        std::ifstream in(LoadLog());
        const std::string logged {std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(logged.find("Failed on"), std::string::npos) << logged;
    }
};

TEST_F(Q5HungDelete, DeletingTheSectionTakesTheCDHolderOnItsShelfAndUndoBringsBothBack)
{
    for (const char* shelfClass : {"WireShelf", "MetalShelf", "WoodShelfC5"}) {
        SCOPED_TRACE(shelfClass);
        ClearDrawing();
        Bay bay = ShelvedSection(2);
        Snapper* shelf = Hang(shelfClass, bay, 0.6);
        ASSERT_NE(shelf, nullptr);
        Drop(shelf);
        Attach* board = FindAttach(shelf, &DravikZname::ShelfHor);
        ASSERT_NE(board, nullptr);
        auto* holderClass = static_cast<SnapperClass*>(GetClass("DravikPavonex", "CDHolder"));
        ASSERT_NE(holderClass, nullptr);
        Snapper* holder = Make(holderClass, 0, 0, 0, 4);
        ReshapeObj(holder);
        const LineValue l = GetAttachLineGlobal(board);
        ASSERT_TRUE(DragOnto(holder, &DravikZname::ShelfAcc, board,
                             MakePoint((l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2)));
        InsertAndShow(GetCurView(), holder, holder->p, 0);
        PutProp(holder, &zcp::dropped, 1);
        ASSERT_EQ(GetSnapNameConnect(holder, &DravikZname::ShelfAcc), shelf);
        ASSERT_EQ(GetPropOrNil(holder, &DravikProp::IsIn2D), 0) << "the holder is not on the board";
        const PointValue at = holder->p;
        FlushUpdates();
        ASSERT_EQ(Shown("CDHolder").size(), 1u);

        DeleteOnly(bay.plan);
        EXPECT_TRUE(Shown("Q5Shelf").empty()) << "the section stayed";
        EXPECT_TRUE(Shown(shelfClass).empty()) << "the shelf stayed";
        EXPECT_TRUE(Shown("CDHolder").empty()) << "the CD holder stayed where the elevation was";

        // Saved now, the drawing opens with nothing the loader has to drop.
        const std::string drawing = (dir() / "deleted.zr").string();
        ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));

        UndoCmd();
        FlushUpdates();
        ASSERT_EQ(Shown("Q5Shelf").size(), 1u);
        const std::vector<Snapper*> shelves = Shown(shelfClass);
        const std::vector<Snapper*> holders = Shown("CDHolder");
        ASSERT_EQ(shelves.size(), 1u) << "Undo did not bring the shelf back";
        ASSERT_EQ(holders.size(), 1u) << "Undo did not bring the CD holder back";
        EXPECT_EQ(GetSnapNameConnect(holders[0], &DravikZname::ShelfAcc), shelves[0]);
        EXPECT_EQ(GetPropOrNil(holders[0], &DravikProp::IsIn2D), 0) << "back in the plan look";
        EXPECT_NEAR(holders[0]->p.x, at.x, 1e-9);
        EXPECT_NEAR(holders[0]->p.y, at.y, 1e-9);

        ASSERT_NO_FATAL_FAILURE(ExpectOpensWhole(drawing));
        EXPECT_TRUE(Shown("CDHolder").empty());
        ClearDrawing();
    }
}

}  // namespace

namespace {

// Let go on the plan section, the holder stands on its top: the run deleted, the holder goes
// with it in the same step instead of staying in the air, and Undo brings it back on the top.
TEST_F(Q5HungDelete, DeletingTheRunTakesTheCDHolderStandingOnItInThePlan)
{
    Bay bay = ShelvedSection(2);
    ShelvedSection(2.871);
    Snapper* lamp =
        Make(static_cast<SnapperClass*>(GetClass("DravikPavonex", "ExtraLamp")), 9, 9, 0, 4);
    ASSERT_NE(lamp, nullptr);
    InsertAndShow(GetCurView(), lamp, lamp->p, 0);
    PointValue at {};
    Snapper* holder = StandHolderOn(bay.plan, &at);
    ASSERT_NE(holder, nullptr) << "the holder does not stand on the section";
    const double z = GetRealPropOrZero(holder, &zp::z);
    FlushUpdates();

    DeleteOnly(bay.plan);
    EXPECT_TRUE(Shown("Q5Shelf").size() < 2) << "the section stayed";
    EXPECT_TRUE(Shown("CDHolder").empty()) << "the CD holder stayed standing on nothing";
    EXPECT_EQ(Shown("ExtraLamp").size(), 1u) << "the lamp on the floor went too";
    const std::string drawing = (dir() / "run-deleted.zr").string();
    ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));

    UndoCmd();
    FlushUpdates();
    EXPECT_EQ(Shown("Q5Shelf").size(), 2u);
    const std::vector<Snapper*> holders = Shown("CDHolder");
    ASSERT_EQ(holders.size(), 1u) << "Undo did not bring the CD holder back";
    EXPECT_NEAR(GetRealPropOrZero(holders[0], &zp::z), z, 1e-9);
    EXPECT_NEAR(holders[0]->p.x, at.x, 1e-9);

    ASSERT_NO_FATAL_FAILURE(ExpectOpensWhole(drawing));
    EXPECT_EQ(Shown("Q5Shelf").size(), 1u);
    EXPECT_TRUE(Shown("CDHolder").empty());
    ClearDrawing();
}

}  // namespace

namespace {

// Every way of taking the run away takes the holder let go on its section, or in its elevation's
// bay off any board, in the same step:
// Delete of the run alone, Cut, a Delete of a multi-selection (a rubber band's) chosen by the
// lamp beside it, and a crop that keeps the lamp. A crop that keeps the holder itself keeps it
// and says so; Cut says the holder is not on the clipboard. Undo brings all back where it was,
// and the drawing saved in between opens without a dropped piece.
TEST_F(Q5HungDelete, EveryWayOfTakingTheRunAwayTakesTheHolderStandingOnIt)
{
    InitStdCommon();
    RegisterStdCommonClasses();
    ZrRegisterClipboardFormats();
    struct Restore {
        ~Restore()
        {
            ZrClearClipboard();
            ReleaseHeldStatusText();
        }
    } restore;
    enum Path {
        kDelete,
        kCut,
        kBandDelete,
        kCrop,
        kCropKeepingTheHolder
    };
    const struct {
        Path path;
        const char* name;
        bool holderGoes;
        const char* told;  // in the status line, or null
    } paths[] = {
        {kDelete, "delete", true, nullptr},
        {kCut, "cut", true,
         "Not on the clipboard: 1 standing on the cut sections, deleted with them"},
        {kBandDelete, "band delete", true, nullptr},
        {kCrop, "crop", true, nullptr},
        {kCropKeepingTheHolder, "crop keeping the holder", false,
         "1 of the chosen objects stood on a section the crop took away"},
    };
    for (const bool inBay : {false, true})
        for (const auto& c : paths) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(inBay ? "in the elevation's bay" : "on the plan section");
            ClearDrawing();
            FlushDeadpool();
            Bay bay = Section(2, 0.85);
            RemovePropIfAny(bay.plan, &zp::ref);
            NewRef("DravikQ5", "Shelves", bay.plan, bay.elev, 16);
            Snapper* lamp = Make(static_cast<SnapperClass*>(GetClass("DravikPavonex", "ExtraLamp")),
                                 9, 9, 0, 4);
            ASSERT_NE(lamp, nullptr);
            InsertAndShow(GetCurView(), lamp, lamp->p, 0);
            PutProp(lamp, &zcp::dropped, 1);
            PointValue at {};
            Snapper* holder =
                inBay ? LetHolderGoInBay(bay.elev, &at) : StandHolderOn(bay.plan, &at);
            ASSERT_NE(holder, nullptr) << "the holder does not stand where it was let go";
            const double z = GetRealPropOrZero(holder, &zp::z);
            FlushUpdates();

            LoadShippedTexts(dir() / "texts", "default");
            ZrClearClipboard();
            ClearUndoHistory();
            ClearRedoHistory();
            ClearSelectObj(GetCurWindow());
            UnmarkAll(GetCurWindow());
            ReleaseHeldStatusText();
            switch (c.path) {
            case kDelete:
                SetSelectObj(bay.plan, nullptr);
                DeleteCmd();
                break;
            case kCut:
                SetSelectObj(bay.plan, nullptr);
                CutCmd();
                EXPECT_TRUE(ZrIsGroupOnClipboard()) << "the run is not on the clipboard";
                break;
            case kBandDelete:
                ToggleMultiSelectObj(lamp);
                ToggleMultiSelectObj(bay.plan);
                ASSERT_NE(GetMultiSelectObj(), nullptr);
                SetSelectObj(lamp, nullptr);
                DeleteCmd();
                break;
            case kCrop:
                MarkGroup(lamp);
                CropCmd();
                break;
            case kCropKeepingTheHolder:
                MarkGroup(holder);
                CropCmd();
                break;
            }
            FlushUpdates();
            EXPECT_TRUE(Shown("Q5Shelf").empty()) << "the section stayed";
            EXPECT_EQ(Shown("CDHolder").size(), c.holderGoes ? 0u : 1u);
            // The band takes the lamp it was chosen by; a crop keeping the holder takes the lamp
            // too.
            const bool lampGoes = c.path == kBandDelete || c.path == kCropKeepingTheHolder;
            EXPECT_EQ(Shown("ExtraLamp").size(), lampGoes ? 0u : 1u);
            const std::string told = GetShownStatusMessage();
            if (c.told) {
                EXPECT_NE(told.find(c.told), std::string::npos) << told;
            }
            const std::string drawing = (dir() / "taken.zr").string();
            ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));

            UndoCmd();
            FlushUpdates();
            EXPECT_EQ(Shown("Q5Shelf").size(), 1u) << "Undo did not bring the section back";
            EXPECT_EQ(Shown("ExtraLamp").size(), 1u);
            const std::vector<Snapper*> holders = Shown("CDHolder");
            ASSERT_EQ(holders.size(), 1u) << "Undo did not bring the CD holder back";
            EXPECT_NEAR(GetRealPropOrZero(holders[0], &zp::z), z, 1e-9);
            EXPECT_NEAR(holders[0]->p.x, at.x, 1e-9);
            EXPECT_NEAR(holders[0]->p.y, at.y, 1e-9);

            ASSERT_NO_FATAL_FAILURE(ExpectOpensWhole(drawing));
            EXPECT_TRUE(Shown("Q5Shelf").empty());
            EXPECT_EQ(Shown("CDHolder").size(), c.holderGoes ? 0u : 1u);
            ClearDrawing();
        }
}

}  // namespace

namespace {

// A shelf hung in a section's elevation, chosen with a lamp on the floor and cut: the lamp and
// the shelf go, the section and its elevation stay, and the drawing saved then opens whole. A
// paste gives back the lamp and the shelf (to be hung again), as a copy of the two gives them;
// Undo of the cut brings the shelf back on its gables.
TEST_F(Q5HungDelete, CuttingAHungShelfChosenWithALampTakesBothAndPasteGivesThemBack)
{
    InitStdCommon();
    RegisterStdCommonClasses();
    ZrRegisterClipboardFormats();
    struct Restore {
        ~Restore() { ZrClearClipboard(); }
    } restore;
    for (const int run : {0, 1, 2}) {
        // Either of the two the object last picked.
        const bool pasteAfter = run != 1, shelfPicked = run == 2;
        SCOPED_TRACE(pasteAfter ? "pasted" : "undone");
        SCOPED_TRACE(shelfPicked ? "the shelf picked" : "the lamp picked");
        ClearDrawing();
        FlushDeadpool();
        Bay bay = ShelvedSection(2);
        Snapper* shelf = Hang("WireShelf", bay, 0.6);
        ASSERT_NE(shelf, nullptr);
        Drop(shelf);
        const PointValue at = shelf->p;
        Snapper* lamp =
            Make(static_cast<SnapperClass*>(GetClass("DravikPavonex", "ExtraLamp")), 9, 9, 0, 4);
        ASSERT_NE(lamp, nullptr);
        InsertAndShow(GetCurView(), lamp, lamp->p, 0);
        PutProp(lamp, &zcp::dropped, 1);
        FlushUpdates();
        ZrClearClipboard();
        ClearUndoHistory();
        ClearRedoHistory();
        ClearSelectObj(GetCurWindow());
        UnmarkAll(GetCurWindow());
        ToggleMultiSelectObj(lamp);
        ToggleMultiSelectObj(shelf);
        ASSERT_NE(GetMultiSelectObj(), nullptr);
        SetSelectObj(shelfPicked ? shelf : lamp, nullptr);
        CutCmd();
        FlushUpdates();
        EXPECT_TRUE(ZrIsGroupOnClipboard() || ZrIsGroupRefsOnClipboard());
        EXPECT_TRUE(Shown("WireShelf").empty()) << "the shelf stayed in the elevation";
        EXPECT_TRUE(Shown("ExtraLamp").empty()) << "the lamp stayed";
        EXPECT_EQ(Shown("Q5Shelf").size(), 1u) << "the section went with its shelf";
        EXPECT_EQ(Shown("Q5Shelf_25D_38").size(), 1u) << "the elevation went with its shelf";
        const std::string drawing = (dir() / "cut.zr").string();
        ASSERT_TRUE(SaveDrawing(drawing.c_str(), 0, 0, 0, 0, nullptr));

        if (pasteAfter) {
            ClearSelectObj(GetCurWindow());
            UnmarkAll(GetCurWindow());
            ASSERT_EQ(PasteCmd(0), 1);
            FlushUpdates();
            EXPECT_EQ(Shown("ExtraLamp").size(), 1u) << "the paste did not give the lamp back";
            EXPECT_EQ(Shown("WireShelf").size(), 1u) << "the paste did not give the shelf back";
            EXPECT_EQ(Shown("Q5Shelf").size(), 1u);
        } else {
            UndoCmd();
            FlushUpdates();
            EXPECT_EQ(Shown("ExtraLamp").size(), 1u);
            const std::vector<Snapper*> shelves = Shown("WireShelf");
            ASSERT_EQ(shelves.size(), 1u) << "Undo did not bring the shelf back";
            EXPECT_NEAR(shelves[0]->p.x, at.x, 1e-9);
            EXPECT_NEAR(shelves[0]->p.y, at.y, 1e-9);
            EXPECT_GT(CountConnects(shelves[0]), 0) << "the shelf came back hanging on nothing";
        }
        ASSERT_NO_FATAL_FAILURE(ExpectOpensWhole(drawing));
        EXPECT_EQ(Shown("Q5Shelf").size(), 1u);
        EXPECT_TRUE(Shown("WireShelf").empty());
        ClearDrawing();
    }
}

}  // namespace
