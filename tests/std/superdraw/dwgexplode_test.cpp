// An imported drawing's block and the superdraw package: picked on one of its lines in the
// drawing window and exploded from its menu's command, the lines stand where the block showed
// them in the colours it drew them, collinear overlaps merged, in one undo step; the tools snap
// onto the lines of a layer switched to snapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/basic/devuser.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/core/hoverpick.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/view.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/surface/surface.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"
#include "std/common/text/rtext.h"
#include "std/common/text/rtextdata.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class DwgExplode : public SpdWindow {
protected:
    void TearDown() override
    {
        SpdWindow::TearDown();
        DeleteDwgModel();
    }
};

TEST_F(DwgExplode, ABlockBecomesMergedLinesWhereItShowedThemInOneUndoStep)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle zero = model->FindLayer("0")->GetHandle(),
                    cont = model->FindLineType("Continuous")->GetHandle();
    auto* red = new CLayer("A-WALL", "", cont, 0, CColor::Index(1), -3, CLayer::kOn, model,
                           model->NewHandle());
    model->AddLayer(red);
    // In millimetres: a wall drawn in two overlapping pieces, and a side of another colour.
    auto* plan = new CBlock("PLAN", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(plan);
    for (auto [x0, y0, x1, y1, layer] : {std::tuple {0.0, 0.0, 4000.0, 0.0, red->GetHandle()},
                                         std::tuple {6000.0, 0.0, 3000.0, 0.0, red->GetHandle()},
                                         std::tuple {0.0, 0.0, 0.0, 2000.0, zero}})
        plan->AddEntity(new CEntLine(CPoint3D(x0, y0, 0), CPoint3D(x1, y1, 0), layer, cont, plan,
                                     model->NewHandle()));
    auto* ref =
        new CEntBlockRef(plan->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1),
                         0, zero, cont, model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    // The drawing's lower left corner (0, 2000 turned round) at (2, 1) of the plan.
    Snapper* block = NewDwgBlockSnapper(ref, MakePoint(0, 2), MakePoint(2, 1), 0.001, 0);
    ASSERT_NE(block, nullptr);
    FlushUpdates();

    // Picked on its wall line, not beside it.
    Click(MakePoint(5, 3.5));
    EXPECT_NE(GetSelectObj(), block);
    Click(MakePoint(5, 3));
    ASSERT_EQ(GetSelectObj(), block);

    const int32_t stepsBefore = int32_t(GetUndoList().size());
    SpdExplodeDwgBlocks();
    FlushUpdates();
    FlushDeadpool();
    EXPECT_FALSE(IsFullyAlive(block));
    std::vector<Snapper*> lines = Placed("Line");
    ASSERT_EQ(lines.size(), 2u);
    Snapper* wall = nullptr;
    Snapper* side = nullptr;
    for (Snapper* l : lines) (Length(l) > 3 ? wall : side) = l;
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(side, nullptr);
    EXPECT_NEAR(wall->p.x, 2, 1e-9);
    EXPECT_NEAR(wall->p.y, 3, 1e-9);
    EXPECT_NEAR(Length(wall), 6, 1e-9);
    EXPECT_NEAR(std::sin(wall->rot), 0, 1e-9);
    EXPECT_NEAR(std::cos(wall->rot), 1, 1e-9);
    EXPECT_NEAR(side->p.x, 2, 1e-9);
    EXPECT_NEAR(side->p.y, 3, 1e-9);
    EXPECT_NEAR(Length(side), 2, 1e-9);
    EXPECT_NEAR(side->rot, 3 * std::acos(-1.0) / 2, 1e-9);
    auto colour = [](Snapper* s) {
        const SurfaceRecord* face = GetSurface(GetOwnSurfaces(s), "LineFace");
        return face && face->color ? face->color->colour : rgb(0xFFFFFFFF);
    };
    EXPECT_EQ(colour(wall) & 0xFFFFFF, MakeRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(int32_t(GetUndoList().size()), stepsBefore + 1) << "one undo step";

    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The superdraw tools snap onto an imported drawing's line ends once its layer is switched to
// snapping, and not before.
TEST_F(DwgExplode, ALineToolSnapsOntoTheEndOfALineOnASnappingLayer)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle cont = model->FindLineType("Continuous")->GetHandle();
    auto* wall = new CLayer("A-WALL", "", cont, 0, CColor::Index(7), -3, CLayer::kOn, model,
                            model->NewHandle());
    model->AddLayer(wall);
    auto* line = new CEntLine(CPoint3D(0, 0, 0), CPoint3D(3000, 0, 0), wall->GetHandle(), cont,
                              model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(line);
    // The line from (2, 3) to (5, 3) in the plan.
    ASSERT_NE(NewDwgBlockSnapper(line, MakePoint(0, 0), MakePoint(2, 3), 0.001, 0), nullptr);
    FlushUpdates();
    ASSERT_NE(Choose("Line", MakePoint(8, 8)), nullptr);
    Snapper* tool = Cursor();
    ASSERT_NE(tool, nullptr);
    const PointValue near = MakePoint(5 + Px(3), 3 + Px(2));
    Move(near);
    EXPECT_NEAR(tool->p.x, near.x, 1e-9) << "the layer does not snap yet";
    wall->SetSnapTo(true);
    Move(MakePoint(8, 8));
    Move(near);
    EXPECT_NEAR(tool->p.x, 5, 1e-9) << "onto the end";
    EXPECT_NEAR(tool->p.y, 3, 1e-9);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// An imported block on a layer whose name is markup, placed as one DwgBlock.
Snapper* BlockOnLayer(const char* name)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle cont = model->FindLineType("Continuous")->GetHandle();
    auto* layer =
        new CLayer(name, "", cont, 0, CColor::Index(1), -3, CLayer::kOn, model, model->NewHandle());
    model->AddLayer(layer);
    auto* line = new CEntLine(CPoint3D(0, 0, 0), CPoint3D(2000, 0, 0), layer->GetHandle(), cont,
                              model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(line);
    return NewDwgBlockSnapper(line, MakePoint(0, 0), MakePoint(2, 1), 0.001, 0);
}

// The drawing lock reaches the imported blocks: those there and those placed while it is on.
TEST_F(DwgExplode, TheDrawingLockReachesTheBlocksThereAndThoseToCome)
{
    struct Unlock {
        ~Unlock() { SetSuperDrawLocked(0); }
    } unlock;
    Snapper* first = BlockOnLayer("A-WALL");
    ASSERT_NE(first, nullptr);
    for (int32_t locked : {1, 0, 1}) {
        SetSuperDrawLocked(locked);
        EXPECT_EQ(GetPropOrNil(first, &zp::LockedOnDrawing), locked) << locked;
    }
    Snapper* later = BlockOnLayer("A-DOOR");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(GetPropOrNil(later, &zp::LockedOnDrawing), 1);
    SetSuperDrawLocked(0);
    EXPECT_EQ(GetPropOrNil(later, &zp::LockedOnDrawing), 0);
    Snapper* unlocked = BlockOnLayer("A-WINDOW");
    ASSERT_NE(unlocked, nullptr);
    EXPECT_EQ(GetPropOrNil(unlocked, &zp::LockedOnDrawing), 0);
}

double gClockStep = 0;
double SteppingClock()
{
    static double now = 0;
    return now += gClockStep;
}

const char* gLogin = "";
const char* FixedLogin() { return gLogin; }

// Each placed block times a pick of its drawing: longer than the limit marks it slow, exactly the
// limit does not; the developer login has a longer limit, in developer mode only; a new drawing
// forgets the marks.
TEST_F(DwgExplode, APlacedBlockIsMarkedWhenItsPickIsSlowerThanTheLimit)
{
    struct Restore {
        int32_t developer = IsDeveloperMode(), debug = IsDebugUser();
        ~Restore()
        {
            SetClockSource(nullptr);
            SetLoginNameSource(nullptr);
            SetDeveloperMode(developer, debug);
        }
    } restore;
    SetClockSource(&SteppingClock);
    SetLoginNameSource(&FixedLogin);
    for (double pick : {50.0, 1.0}) {
        gClockStep = pick;
        Snapper* block = BlockOnLayer(pick > 5 ? "SLOW" : "QUICK");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(IsDwgPickSlow(GetDwgDataRef(block)->handle), pick > 5) << pick;
    }
    struct Case {
        int developer;
        const char* login;
        double pick;
        bool slow;
    } cases[] = {
        {0, "anna", 4.9, false},
        {0, "anna", 5, false},
        {0, "anna", 5.001, true},
        {0, kDwgPickDeveloper, 6, true},
        {1, "anna", 6, true},
        {1, kDwgPickDeveloper, 41, false},
        {1, kDwgPickDeveloper, 42, false},
        {1, kDwgPickDeveloper, 43, true},
        {1, "", 6, true},
    };
    Snapper* block = BlockOnLayer("A-WALL");
    ASSERT_NE(block, nullptr);
    const DwgDataRefInfo* info = GetDwgDataRef(block);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.developer << " " << c.login << " " << c.pick);
        SetDeveloperMode(c.developer, 0);
        gLogin = c.login;
        gClockStep = c.pick;
        MeasureDwgPickTime(info);
        EXPECT_EQ(IsDwgPickSlow(info->handle), c.slow);
    }
    gClockStep = 50;
    MeasureDwgPickTime(info);
    ASSERT_TRUE(IsDwgPickSlow(info->handle));
    const DwgHandle handle = info->handle;
    DeleteDwgModel();
    EXPECT_FALSE(IsDwgPickSlow(handle));
    // Nothing to time for a value whose entity is gone.
    MeasureDwgPickTime(info);
    EXPECT_FALSE(IsDwgPickSlow(handle));
}

// The pointer's rest passes over a block marked slow, while a press still picks it; a quick
// block is found by both.
TEST_F(DwgExplode, TheTipsPickPassesOverASlowBlockAndAPressPicksIt)
{
    struct Restore {
        ~Restore() { SetClockSource(nullptr); }
    } restore;
    SetClockSource(&SteppingClock);
    for (double pick : {50.0, 1.0}) {
        SCOPED_TRACE(pick);
        gClockStep = pick;
        Snapper* block = BlockOnLayer(pick > 5 ? "SLOW" : "QUICK");
        ASSERT_NE(block, nullptr);
        // The line runs 2 m from the block's place.
        const PointValue on = MakePoint(block->p.x + 1, block->p.y);
        Snapper* pressed = nullptr;
        Snap* snap = nullptr;
        PickAtModelPoint(GetCurView(), on, &pressed, &snap);
        EXPECT_EQ(pressed, block);
        Snapper* hovered = nullptr;
        PickAtModelPointHovering(GetCurView(), on, &hovered, &snap);
        EXPECT_EQ(hovered, pick > 5 ? nullptr : block);
        EXPECT_EQ(IsHoverPicking(), 0);
        DeleteDwgModel();
    }
}

// The pick timed when a block is placed misses the drawing, so that it visits every entity: a
// line through the drawing's origin is not hit by it.
TEST_F(DwgExplode, TheTimedPickOfAPlacedBlockFindsNothing)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    auto* line = new CEntLine(
        CPoint3D(-1000, 0, 0), CPoint3D(1000, 0, 0), model->FindLayer("0")->GetHandle(),
        model->FindLineType("Continuous")->GetHandle(), model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(line);
    ASSERT_NE(NewDwgBlockSnapper(line, MakePoint(0, 0), MakePoint(2, 1), 0.001, 0), nullptr);
    EXPECT_EQ(model->GetLastHit(), nullptr) << "the timed pick ended on the first line it met";
}

// A copied DwgBlock shares its entity with the first: freeing the first's value (the copy
// deleted) leaves the entity and its export placement to the other.
TEST_F(DwgExplode, ACopiedBlockKeepsItsPlacementWhenTheFirstGoes)
{
    Snapper* first = BlockOnLayer("A-WALL");
    ASSERT_NE(first, nullptr);
    const DwgHandle handle = GetDwgDataRef(first)->handle;
    CRoot* model = GetDwgModel(false);
    CEntBase* entity = ResolveDwgDataRef(GetDwgDataRef(first));
    ASSERT_NE(entity, nullptr);
    model->AddInsertInfo(handle, new CInsertInfo(entity, first));
    Snapper* second = BlockOnLayer("A-DOOR");
    ASSERT_NE(second, nullptr);
    PutStructProp(second, &zp::DwgDataRef, reinterpret_cast<intptr_t>(GetDwgDataRef(first)));
    ASSERT_EQ(GetDwgDataRef(second)->handle, handle);
    RemovePropIfAny(first, &zp::DwgDataRef);
    EXPECT_EQ(GetDwgDataRef(first), nullptr);
    EXPECT_NE(model->FindInsertInfo(handle), nullptr);
    EXPECT_EQ(ResolveDwgDataRef(GetDwgDataRef(second)), entity);
}

// The developer's dump of a block goes to the per-user temp folder, its layer's name escaped, so
// that the file stays XML whatever the drawing names hold.
TEST_F(DwgExplode, TheDeveloperDumpLiesInTheTempFolderWithTheDrawingsNamesEscaped)
{
    Snapper* block = BlockOnLayer("A&<B> \"1\"");
    ASSERT_NE(block, nullptr);
    const std::string path = WriteDwgBlockDump(block);
    ASSERT_FALSE(path.empty());
    const std::filesystem::path file(path);
    // Folder names as the system compares them: no case, one kind of separator, no end slash.
    auto folder = [](const std::filesystem::path& p) {
        std::string s = p.lexically_normal().generic_string();
        while (!s.empty() && s.back() == '/') s.pop_back();
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    EXPECT_EQ(folder(file.parent_path()), folder(std::filesystem::temp_directory_path()));
    EXPECT_EQ(file.extension(), ".xml");
    const std::string text = ReadBytes(file);
    std::filesystem::remove(file);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"", 0), 0u) << text;
    EXPECT_NE(text.find("A&amp;&lt;B&gt; &quot;1&quot;"), std::string::npos) << text;
    EXPECT_EQ(text.find("A&<B>"), std::string::npos) << text;
    EXPECT_NE(text.find("<CEntLine>"), std::string::npos) << text;
    // Nothing to dump for an object that is not an imported block.
    EXPECT_EQ(WriteDwgBlockDump(nullptr), "");
}

}  // namespace

namespace {

// Exploded, a block's single-line and multiline texts become labels ("RText") of the same
// strings, one a line, where and as large as the block showed them, turned as the text runs.
TEST_F(DwgExplode, TextsBecomeLabelsOfTheSameStrings)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle zero = model->FindLayer("0")->GetHandle();
    auto* plan = new CBlock("ROOMS", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(plan);
    auto* name = new CEntText(plan);
    name->text = "Wohnen 24,5 m\xB2";
    name->position = CPoint3D(1000, 500, 0);
    name->height = 200;
    name->rotation = std::acos(-1.0) / 2;
    name->SetLayer(zero);
    plan->AddEntity(name);
    auto* note = new CEntMText(plan);
    note->contents = "K\xFC"
                     "che\\PBad";
    note->position = CPoint3D(3000, 2000, 0);
    note->height = 100;
    note->SetLayer(zero);
    plan->AddEntity(note);
    auto* ref =
        new CEntBlockRef(plan->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1),
                         0, zero, 0, model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    Snapper* block = NewDwgBlockSnapper(ref, MakePoint(0, 2), MakePoint(2, 1), 0.001, 0);
    ASSERT_NE(block, nullptr);
    FlushUpdates();
    SetSelectObj(block, nullptr);
    SpdExplodeDwgBlocks();
    FlushUpdates();
    FlushDeadpool();
    EXPECT_FALSE(IsFullyAlive(block));
    auto* label = static_cast<SnapperClass*>(GetClass("StdCommon", "RText"));
    ASSERT_NE(label, nullptr);
    struct Shown {
        std::string text;
        double height, x, y, rot;
    };
    std::vector<Shown> shown;
    for (Snapper* s : ViewOrder(GetCurView()))
        if (IsFullyAlive(s) && ObjClass(s) == label) {
            const RTextData* d = GetRTextData(s);
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(d->lines.size(), 1u);
            shown.push_back({d->lines[0], d->height, s->p.x, s->p.y, s->rot});
        }
    std::sort(shown.begin(), shown.end(),
              [](const Shown& a, const Shown& b) { return a.text < b.text; });
    ASSERT_EQ(shown.size(), 3u);
    // The plan's y runs down from the block's place: y = 1 + 2 - drawing y. A label stands on
    // the base line, 1.31 times the cap height (the size the block showed).
    const double pi = std::acos(-1.0), em = 1.31;
    const Shown want[] = {{"Bad", 0.1 * em, 5, 3 - 2 + 0.1 + 0.1 * 5 / 3, 0},
                          {"K\xFC"
                           "che",
                           0.1 * em, 5, 3 - 2 + 0.1, 0},
                          {"Wohnen 24,5 m\xB2", 0.2 * em, 3, 2.5, -pi / 2}};
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(shown[i].text, want[i].text);
        EXPECT_NEAR(shown[i].height, want[i].height, 1e-9);
        EXPECT_NEAR(shown[i].x, want[i].x, 1e-9);
        EXPECT_NEAR(shown[i].y, want[i].y, 1e-9);
        EXPECT_NEAR(std::remainder(shown[i].rot - want[i].rot, 2 * pi), 0, 1e-9);
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
