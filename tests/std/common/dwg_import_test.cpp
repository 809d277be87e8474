// The default DWG route's import: the dialog's scale rule, the checks of a drawing's extent before
// it is placed, the drawing transform of the plan, the DwgDataRef value as a drawing file keeps it
// (and as older files carry it with a model of its own) and the model's own section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/import.h"
#include "std/common/dwg/model.h"
#include "tests/support/temp_dir.h"

namespace {

// Holds the binary file mode at 1 for one test and puts the former mode back in its destructor, so
// it is restored even when a failed ASSERT leaves the test early. The mode is process-wide state
// that later tests would otherwise inherit.
struct ModeScope {
    ModeScope() : saved(GetBinFileMode()) { SetBinFileMode(1); }
    ~ModeScope() { SetBinFileMode(saved); }
    int saved;
};

// A line of the model space from a to b on layer "0".
CEntLine* AddLine(CRoot& root, CPoint3D a, CPoint3D b)
{
    // Has to come first: the lookups of layer "0" and line type "Continuous" below are
    // dereferenced without a null check, and a new model is not assumed to have either.
    root.EnsureDefaults();
    auto* line = new CEntLine(a, b, root.FindLayer("0")->GetHandle(),
                              root.FindLineType("Continuous")->GetHandle(), root.GetModelSpace(),
                              root.NewHandle());
    root.GetModelSpace()->AddEntity(line);
    return line;
}

// Fixture for the tests that use the drawing's one shared model. Dropping that model after each
// test lets the next GetDwgModel(true) start from an empty one, so entity counts and block names
// do not carry over.
class DwgImport : public ::testing::Test {
protected:
    void TearDown() override { DeleteDwgModel(); }
    TempDir dir {"dwgimport"};
    // Only builds a path inside the test's own temporary directory; the file comes into being when
    // a test opens it for writing.
    std::string File(const char* name) const { return (dir.path() / name).string(); }
};

// The result is the item, or the typed text when the item is "...", divided by the unit: 50 / 1000
// = 0.05 and 20 / 100 = 0.2. A text that is empty, not a number or negative counts as 1, so an
// empty text with unit 1000 gives 0.001. A unit of 0 gives 1 instead of a division by zero.
TEST(DwgImportRules, ScaleOfTheScaleAndUnitItems)
{
    struct Case {
        const char *item, *text, *unit;
        double metres;
    } cases[] = {
        {"50", "", "1000", 0.05},  {"1", "", "39.3700787401", 0.0254}, {"100", "", "1", 100},
        {"...", "20", "100", 0.2}, {"...", "", "1000", 0.001},         {"...", "abc", "1", 1},
        {"...", "-2", "1", 1},     {"1", "", "3.2808398950", 0.3048},  {"1", "", "0", 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DwgImportScaleOf(c.item, c.text, c.unit), c.metres, 1e-9)
            << c.item << " " << c.text << " " << c.unit;
    // These answers are texts in the form DwgImportScaleOf takes as its unit: the text for 7 is
    // the one which turns item "1" into 0.0254 in the table above.
    EXPECT_STREQ(ACadModelSpaceUnitOf(5), "10");
    EXPECT_STREQ(ACadModelSpaceUnitOf(1), "1");
    EXPECT_STREQ(ACadModelSpaceUnitOf(7), "39.3700787401");
    EXPECT_STREQ(ACadModelSpaceUnitOf(2), "1000");
}

// The limits themselves still pass: exactly 1000 raises no question and exactly 40000 is asked
// about but not refused. One side is enough to be too big, while the question about smallness (-1)
// needs both sides small, so 0.2 by 0.05 goes through without it.
TEST(DwgImportRules, TheExtentIsRefusedOrAskedAbout)
{
    struct Case {
        double w, h;
        bool empty;
        int32_t refused, ask;
    } cases[] = {
        {1000, 10, false, 0, 0},
        {1000.000001, 10, false, 0, 1},
        {0.05, 0.05, false, 0, -1},
        {0.1, 0.1, false, 0, 0},
        {0.2, 0.05, false, 0, 0},
        {50, 30, false, 0, 0},
        {40000, 1, false, 0, 1},
        {40000.001, 1, false, kDwgInsertTooBig, 0},
        {1, 40000.001, false, kDwgInsertTooBig, 0},
        {0, 0, true, kDwgInsertEmpty, 0},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so the test fails if the check leaves the answer
        // unwritten. A refused extent must also set it to 0, since there is nothing left to ask.
        int32_t ask = 7;
        EXPECT_EQ(CheckDwgInsertExtent(c.w, c.h, c.empty, &ask), c.refused) << c.w << " x " << c.h;
        EXPECT_EQ(ask, c.refused ? 0 : c.ask) << c.w << " x " << c.h;
    }
}

TEST(DwgImportRules, TheDrawingTransformTurnsYRoundThenRotatesScalesAndMoves)
{
    // (3, 4, 5) turned round to (3, -4, -5), a quarter turn gives (4, 3), twice that plus the
    // place (10, 20).
    const CPoint3D p = CPoint3D(3, 4, 5) * MakeDwgInsertTransform(10, 20, std::acos(-1.0) / 2, 2);
    // Worked through: x = 2 * 4 + 10 = 18, y = 2 * 3 + 20 = 26, and z = 2 * -5 = -10, as the
    // height is scaled and turned round but not moved.
    EXPECT_NEAR(p.x, 18, 1e-12);
    EXPECT_NEAR(p.y, 26, 1e-12);
    EXPECT_NEAR(p.z, -10, 1e-12);
    // Tiny and huge scales keep their proportion.
    for (double s : {1e-6, 1e6}) {
        const CPoint3D q = CPoint3D(1, 2, 0) * MakeDwgInsertTransform(0, 0, 0, s);
        // Dividing by the scale first makes the tolerance relative; an absolute 1e-12 would be
        // very loose at scale 1e-6 and too strict for rounding at 1e6.
        EXPECT_NEAR(q.x / s, 1, 1e-12);
        EXPECT_NEAR(q.y / s, -2, 1e-12);
    }
}

TEST_F(DwgImport, TheExtentOfAnEntityIsInPlanUnitsWithYTurnedRound)
{
    CRoot* model = GetDwgModel(true);
    CEntLine* line = AddLine(*model, CPoint3D(1000, 500, 0), CPoint3D(10000, 7500, 0));
    RectValue r {};
    // At 0.001 the line spans x from 1 to 10 and, with y negated, from -7.5 to -0.5. The
    // rectangle's y is the smaller of the two, so the upper end of the line in the drawing decides
    // it.
    ASSERT_TRUE(GetDwgEntityExtent(line, 0.001, &r));
    EXPECT_NEAR(r.x, 1, 1e-12);
    EXPECT_NEAR(r.y, -7.5, 1e-12);
    EXPECT_NEAR(r.width, 9, 1e-12);
    EXPECT_NEAR(r.height, 7, 1e-12);
    // A line of no length has no extent, which is reported by the return value and not as a
    // rectangle of zero size.
    CEntLine* nothing = AddLine(*model, CPoint3D(1, 1, 0), CPoint3D(1, 1, 0));
    EXPECT_FALSE(GetDwgEntityExtent(nothing, 1, &r));
}

// Counts the lines an entity gives when taken apart or snapped onto.
class LineCount final : public CShapeSink {
public:
    // Sets the base class's flag that MakeShapes looks at: a snapping sink is given only what may
    // be snapped onto, the other kind gets what an explode takes.
    explicit LineCount(bool snapping) { snappingOnly = snapping; }
    void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { ++lines; }
    int lines = 0;
};

// A mesh of an imported drawing takes part in bounds, picks and snaps only while the user's
// switch of 3D faces is on, but an explode still takes its edges; an unstored switch keeps its
// state, and the model reads it each time it is asked for.
TEST_F(DwgImport, AMeshShowsOnlyWhileThe3DFacesSwitchIsOn)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    CLayer* layer = model->FindLayer("0");
    // Snapping also depends on the layer's own switch. With it on, the 3D faces switch alone
    // decides whether the snapping sink below gets any lines.
    layer->SetSnapTo(true);
    auto* mesh =
        new CEntPolyFaceMesh(layer->GetHandle(), 0, model->GetModelSpace(), model->NewHandle());
    mesh->vertices = {CPoint3D(0, 0, 0), CPoint3D(3000, 0, 0), CPoint3D(3000, 2000, 500)};
    // Vertex numbers in a face count from 1. The fourth repeats the first, so the face is a
    // triangle with three edges, the count expected of the sinks below.
    mesh->faces = {{{1, 2, 3, 1}}};
    model->GetModelSpace()->AddEntity(mesh);
    // Preferences and switches outlive the model, so they are reset on every way out of the test.
    // Removing the preferences is not enough: an unstored switch keeps its last state, hence the
    // explicit SetDwgShowSwitches.
    struct Restore {
        ~Restore()
        {
            RemovePref("ZR", "ACadShow3DFaces");
            RemovePref("ZR", "ACadShowHatchPattern");
            SetDwgShowSwitches(true, true);
        }
    } restore;
    // The hatch switch is stored the other way round each time: each follows its own option.
    bool hatch = true;
    // The order of the cases matters, as each one starts from the state the one before left: the
    // first -1 finds the switch on, the second keeps the off stored by 0, and the last keeps the
    // on stored by 1.
    struct Case {
        int stored;  // -1: no preference
        bool shown;
    } cases[] = {{-1, true}, {0, false}, {-1, false}, {1, true}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0) {
            RemovePref("ZR", "ACadShow3DFaces");
            RemovePref("ZR", "ACadShowHatchPattern");
        } else {
            PutPrefINT("ZR", "ACadShow3DFaces", c.stored);
            PutPrefINT("ZR", "ACadShowHatchPattern", !c.stored);
            hatch = !c.stored;
        }
        // More than a check of identity: asking for the model is what makes it read the
        // preferences just changed, so this has to come before the two switches are queried. The
        // model itself must not be replaced by it.
        EXPECT_EQ(GetDwgModel(true), model);
        EXPECT_EQ(GetDwgShow3DFaces(), c.shown);
        EXPECT_EQ(GetDwgShowHatchPattern(), hatch);
        RectValue r {};
        // A hidden mesh reports no extent at all. When shown, 3000 by 2000 at 0.001 gives 3 by 2,
        // and the height of 500 on the third vertex plays no part.
        EXPECT_EQ(GetDwgEntityExtent(mesh, 0.001, &r), c.shown);
        if (c.shown) {
            EXPECT_NEAR(r.width, 3, 1e-12);
            EXPECT_NEAR(r.height, 2, 1e-12);
        }
        CBlockInfo info;
        info.PushTransform(MakeDwgInsertTransform(0, 0, 0, 0.001));
        // The point lies in the middle of the edge from (0, 0) to (3000, 0), which the pushed
        // transform brings to (0, 0)-(3, 0). That edge is on y = 0, so turning y round does not
        // move it.
        EXPECT_EQ(mesh->Pick(CPoint2D(1.5, 0), info) != 0, c.shown);
        LineCount snapped(true), exploded(false);
        mesh->MakeShapes(info, &snapped);
        mesh->MakeShapes(info, &exploded);
        // The two sinks differ only in the flag: with the switch off the snapping one gets
        // nothing, while the explode still gets all three edges.
        EXPECT_EQ(snapped.lines, c.shown ? 3 : 0);
        EXPECT_EQ(exploded.lines, 3);
    }
}

// Blocks inserting each other ten times, eight deep: the insert is refused as too nested, before
// any question of its size, and nothing is placed.
TEST_F(DwgImport, InsertsNestedBeyondTheBudgetAreRefused)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle layer = model->FindLayer("0")->GetHandle(),
                    cont = model->FindLineType("Continuous")->GetHandle();
    // Doubles as the mark for the innermost level: while it is 0 there is no block to insert yet,
    // so level 0 is filled with lines and every later level with inserts of the block before.
    DwgHandle inner = 0;
    // Each level multiplies the lines by ten: 10 in N0, 100 seen through N1, and 10^8 through N7,
    // all from only 80 stored entities. Walking them all would take far too long, so this test
    // also depends on the walk being cut short.
    for (int level = 0; level < 8; level++) {
        auto* block = new CBlock(("N" + std::to_string(level)).c_str(), "", CPoint3D(0, 0, 0),
                                 model, model->NewHandle());
        model->AddBlock(block);
        for (int k = 0; k < 10; k++) {
            CEntBase* e = inner ? static_cast<CEntBase*>(new CEntBlockRef(
                                      inner, CPoint3D(k, 0, 0), CPoint3D(1, 1, 1),
                                      CPoint3D(0, 0, 1), 0, layer, cont, block, model->NewHandle()))
                                : new CEntLine(CPoint3D(k, 0, 0), CPoint3D(k, 1, 0), layer, cont,
                                               block, model->NewHandle());
            block->AddEntity(e);
        }
        inner = block->GetHandle();
    }
    auto* ref = new CEntBlockRef(inner, CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                                 layer, cont, model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    RectValue r {};
    bool cut = false;
    // The return value is left unchecked on purpose of the test: what counts is that the walk
    // reports through the last argument that it stopped before the end.
    GetDwgEntityExtent(ref, 1, &r, &cut);
    EXPECT_TRUE(cut);
    int32_t flags = 0;
    // Starts as null and must stay so: on a refusal the function returns 0, gives the reason in
    // the flags and hands out no object.
    Snapper* made = nullptr;
    EXPECT_EQ(InsertDwgBlock(ref, nullptr, 1, &flags, &made), 0);
    EXPECT_EQ(flags, kDwgInsertTooNested);
    EXPECT_EQ(made, nullptr);
}

TEST_F(DwgImport, TheValueNamesItsEntityByHandleAndRefusesDamage)
{
    ModeScope mode;
    CEntLine* line = AddLine(*GetDwgModel(true), CPoint3D(0, 0, 0), CPoint3D(2, 0, 0));
    DwgDataRefInfo info;
    info.handle = line->GetHandle();
    info.offset = CPoint2D(-1.5, 2.25);
    info.scale = 0.05;
    const std::string path = File("value.bin");
    // The Bin functions work on one current file without a handle being passed, so each file has
    // to be closed before the next is opened.
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    SaveDwgDataRefValue(&info);
    // A null value is written as well and takes its own place in the file, so the reads below must
    // follow in the same order.
    SaveDwgDataRefValue(nullptr);
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    int32_t ok = 0;
    std::string message;
    // The caller owns what the load returns, hence the unique_ptr around every call.
    std::unique_ptr<DwgDataRefInfo> read(LoadDwgDataRefValue(&ok, &message));
    std::unique_ptr<DwgDataRefInfo> none(LoadDwgDataRefValue(&ok, &message));
    BinClose();
    ASSERT_TRUE(read);
    // This is checked after the second load too: a stored null gives a null pointer with ok still
    // 1. Only ok tells it from a damaged value, which also gives null.
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(none);
    EXPECT_EQ(read->handle, line->GetHandle());
    // Exact comparison is meant here: the reals must come back from the file bit for bit, without
    // a detour through text or a narrower type.
    EXPECT_EQ(read->offset.x, -1.5);
    EXPECT_EQ(read->offset.y, 2.25);
    EXPECT_EQ(read->scale, 0.05);
    // The value holds a handle and no pointer; the entity is looked up in the current model, which
    // here is still the one the line was added to.
    EXPECT_EQ(ResolveDwgDataRef(read.get()), line);

    // A value of a later version, and one whose scale is not positive, are not taken.
    for (auto damage : {+[](DwgDataRefInfo*) { BinPutByte(9); },
                        +[](DwgDataRefInfo* v) {
                            v->scale = -1;
                            SaveDwgDataRefValue(v);
                        }}) {
        // Works on a copy because the second kind of damage changes the scale, and the original
        // must stay as it was for the other round.
        DwgDataRefInfo copy = info;
        ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
        damage(&copy);
        ASSERT_EQ(BinClose(), 0);
        ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
        // Loading damaged data may raise the error count. It is cleared before the load so that
        // the round starts from nothing, and after it so that later tests do not see these
        // expected errors.
        ResetBinErrorCount();
        std::unique_ptr<DwgDataRefInfo> bad(LoadDwgDataRefValue(&ok, &message));
        BinClose();
        ResetBinErrorCount();
        EXPECT_FALSE(bad);
        EXPECT_EQ(ok, 0);
    }
}

TEST_F(DwgImport, AValueWithItsOwnModelJoinsTheDrawingsModel)
{
    ModeScope mode;
    // A model apart from the shared one, which this test never creates itself: loading the value
    // has to provide it.
    CRoot own;
    CEntLine* line = AddLine(own, CPoint3D(0, 0, 0), CPoint3D(4, 3, 0));
    const std::string path = File("own.bin");
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    // Written by hand, since this layout has the model inside the value. The first byte is the
    // version, the same place where the damaged value above puts a 9.
    BinPutByte(1);
    BinPutByte(1);
    own.Save();
    BinPutHandle(line->GetHandle());
    // The scale has to be the 1 among these three, because a value whose scale is not positive is
    // refused.
    for (double v : {0.0, 0.0, 1.0}) BinPutReal(v);
    BinPutInt(0);
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    int32_t ok = 0;
    std::string message;
    std::unique_ptr<DwgDataRefInfo> read(LoadDwgDataRefValue(&ok, &message));
    BinClose();
    ASSERT_TRUE(read) << message;
    // Looked up through the handle in the loaded value and not the one from the separate model, as
    // an entity that joins another model may get a new handle there. The extent of 4 by 3 then
    // shows that it is the same line.
    const auto* joined = dynamic_cast<const CEntLine*>(ResolveDwgDataRef(read.get()));
    ASSERT_NE(joined, nullptr);
    RectValue r {};
    ASSERT_TRUE(GetDwgEntityExtent(joined, 1, &r));
    EXPECT_NEAR(r.width, 4, 1e-12);
    EXPECT_NEAR(r.height, 3, 1e-12);
}

TEST_F(DwgImport, TheModelSectionKeepsTheModelAndAFileWithoutOneClearsIt)
{
    ModeScope mode;
    const DwgHandle handle =
        AddLine(*GetDwgModel(true), CPoint3D(0, 0, 0), CPoint3D(5, 0, 0))->GetHandle();
    const std::string path = File("section.bin");
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    // Stands for the data ahead of the section. It moves the section to byte 4, and each read
    // below has to take this number off first with BinGetInt.
    BinPutInt(77);
    // The result is the place in the file where the section begins. As 0 means that no section was
    // written, a section must not begin at the very start of a file.
    EXPECT_EQ(WriteDwgModelSection(), 4);
    ASSERT_EQ(BinClose(), 0);
    // The section begins with its word 1, then the model.
    EXPECT_EQ(ReadBytes(path).substr(4, 4), std::string("\0\0\0\1", 4));
    // As earlier builds wrote it: the model's data alone.
    const std::string old = File("section-old.bin");
    ASSERT_TRUE(BinOpen(old.c_str(), "wb"));
    BinPutInt(77);
    GetDwgModel(false)->Save();
    ASSERT_EQ(BinClose(), 0);
    // Without this the check after the read would find the model still in memory and pass even if
    // nothing had been loaded.
    DeleteDwgModel();
    ASSERT_TRUE(BinOpen(old.c_str(), "rb"));
    BinGetInt();
    EXPECT_EQ(ReadDwgModelSection(1), 1);
    BinClose();
    ASSERT_NE(GetDwgModel(false), nullptr) << "the earlier form";
    DeleteDwgModel();
    // Called with no model and no file open, so it has to return before writing anything.
    EXPECT_EQ(WriteDwgModelSection(), 0) << "no model, no section";
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    BinGetInt();
    EXPECT_EQ(ReadDwgModelSection(1), 1);
    BinClose();
    ASSERT_NE(GetDwgModel(false), nullptr);
    DwgDataRefInfo info;
    info.handle = handle;
    // Reading a section keeps the handles of the entities, unlike pasting a value, so values saved
    // elsewhere in the drawing still find their entity.
    EXPECT_NE(dynamic_cast<CEntLine*>(ResolveDwgDataRef(&info)), nullptr);
    // With 0 the drawing has no section: nothing is read, the call still succeeds, and the model
    // of the drawing opened before is dropped so that it cannot show up in this one.
    EXPECT_EQ(ReadDwgModelSection(0), 1);
    EXPECT_EQ(GetDwgModel(false), nullptr);
    EXPECT_EQ(ResolveDwgDataRef(&info), nullptr);
}

}  // namespace

namespace {

// The line lies on layer "0" inside a block, where its colour depends on the insert and the
// insert's layer. To come out the same after reading, the layer, the block, the insert and the
// handles between them must all survive.
TEST_F(DwgImport, ColoursOfInsertedLinesOnLayerZeroSurviveTheSection)
{
    ModeScope mode;
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle cont = model->FindLineType("Continuous")->GetHandle();
    auto* glaz = new CLayer("A-GLAZ", "", cont, 0, CColor::Index(4), -3, CLayer::kOn, model,
                            model->NewHandle());
    model->AddLayer(glaz);
    auto* block = new CBlock("W", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(block);
    auto* line = new CEntLine(CPoint3D(0, 0, 0), CPoint3D(1, 0, 0),
                              model->FindLayer("0")->GetHandle(), cont, block, model->NewHandle());
    block->AddEntity(line);
    auto* ref = new CEntBlockRef(block->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1),
                                 CPoint3D(0, 0, 1), 0, glaz->GetHandle(), cont,
                                 model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    // Takes handles and a model instead of pointers, so that the same lookup works on the model
    // before saving and on the one read back. The insert is pushed first because the effective
    // colour of a line in a block is worked out from the inserts around it.
    auto colour = [](CRoot* root, DwgHandle refHandle, DwgHandle lineHandle) {
        CBlockInfo info;
        info.PushBlock(static_cast<CEntBlockRef*>(root->FindByHandle(refHandle)));
        return GetEffectiveColor(static_cast<CEntBase*>(root->FindByHandle(lineHandle)), info)
            .GetRgb();
    };
    const auto before = colour(model, ref->GetHandle(), line->GetHandle());
    // Taken before the read, which puts another model in place; ref and line are not used after
    // that point.
    const DwgHandle refHandle = ref->GetHandle(), lineHandle = line->GetHandle();
    const std::string path = File("colours.bin");
    ASSERT_TRUE(BinOpen(path.c_str(), "wb"));
    WriteDwgModelSection();
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(BinOpen(path.c_str(), "rb"));
    EXPECT_EQ(ReadDwgModelSection(1), 1);
    BinClose();
    EXPECT_EQ(colour(GetDwgModel(false), refHandle, lineHandle), before);
}

}  // namespace

namespace {

// The extent of entities as the plan shows them at scale 1.
RectValue ExtentOf(const std::vector<CEntBase*>& parts)
{
    // The bounds start inside out so that the first entity with an extent sets all four; entities
    // without one are skipped. If none has an extent, the width comes out as -2e300, so callers
    // pass at least one that shows something.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const CEntBase* e : parts) {
        RectValue r {};
        if (!GetDwgEntityExtent(e, 1, &r)) continue;
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width);
        y1 = std::max(y1, r.y + r.height);
    }
    return MakeRect(x0, y0, x1 - x0, y1 - y0);
}

TEST_F(DwgImport, AnExplodedInsertLeavesItsPartsWhereItShowedThem)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle zero = model->FindLayer("0")->GetHandle(),
                    cont = model->FindLineType("Continuous")->GetHandle();
    auto* leg = new CBlock("LEG", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(leg);
    leg->AddEntity(
        new CEntLine(CPoint3D(0, 0, 0), CPoint3D(0, 3, 0), zero, cont, leg, model->NewHandle()));
    auto* table = new CBlock("TABLE", "", CPoint3D(1, 1, 0), model, model->NewHandle());
    model->AddBlock(table);
    table->AddEntity(
        new CEntLine(CPoint3D(1, 1, 0), CPoint3D(5, 1, 0), zero, cont, table, model->NewHandle()));
    // The nested insert is itself stretched 2 by 1 and turned by 0.3. This does not stand in the
    // way of the explode; only the scale of the insert being taken apart decides in the cases
    // below.
    table->AddEntity(new CEntBlockRef(leg->GetHandle(), CPoint3D(5, 1, 0), CPoint3D(2, 1, 1),
                                      CPoint3D(0, 0, 1), 0.3, zero, cont, table,
                                      model->NewHandle()));
    // Equal scales in x and y can be taken apart at any size and rotation. The last case, 2 by 1,
    // is refused and must leave the list of parts empty.
    struct Case {
        CPoint3D scale;
        double rotation;
        bool explodable;
    } cases[] = {{{2, 2, 1}, std::acos(-1.0) / 2, true},
                 {{1e-3, 1e-3, 1}, 1.0, true},
                 {{1e3, 1e3, 1}, -2.0, true},
                 {{2, 1, 1}, 0, false}};
    for (const Case& c : cases) {
        auto* ref =
            new CEntBlockRef(table->GetHandle(), CPoint3D(10, 5, 0), c.scale, CPoint3D(0, 0, 1),
                             c.rotation, zero, cont, model->GetModelSpace(), model->NewHandle());
        model->GetModelSpace()->AddEntity(ref);
        std::vector<CEntBase*> parts;
        ASSERT_EQ(ExplodeDwgBlockRef(ref, &parts), c.explodable);
        if (!c.explodable) {
            EXPECT_TRUE(parts.empty());
            continue;
        }
        // One part for each of the table's two entities, the line and the insert of the leg.
        ASSERT_EQ(parts.size(), 2u);
        // The insert is still there after being taken apart, so its extent can be compared with
        // that of its parts.
        const RectValue whole = ExtentOf({ref}), split = ExtentOf(parts);
        // Grows with the scale to allow for rounding on larger coordinates: 1e-6 at scale 1000,
        // but no less than 1e-9 at 0.001.
        const double tol = 1e-9 * std::max(1.0, c.scale.x);
        EXPECT_NEAR(split.x, whole.x, tol) << c.scale.x;
        EXPECT_NEAR(split.y, whole.y, tol) << c.scale.x;
        EXPECT_NEAR(split.width, whole.width, tol) << c.scale.x;
        EXPECT_NEAR(split.height, whole.height, tol) << c.scale.x;
        for (const CEntBase* p : parts) EXPECT_EQ(p->GetOwner(), model->GetModelSpace());
    }
    // The table's own line, from the block origin (1, 1): at (10, 5) turned a quarter and
    // doubled it runs from (10, 5) to (10, 13) in the drawing, (10, -5) to (10, -13) in plan.
    auto* ref = new CEntBlockRef(table->GetHandle(), CPoint3D(10, 5, 0), CPoint3D(2, 2, 1),
                                 CPoint3D(0, 0, 1), std::acos(-1.0) / 2, zero, cont,
                                 model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    std::vector<CEntBase*> parts;
    ASSERT_TRUE(ExplodeDwgBlockRef(ref, &parts));
    // Parts come in the order of the block's entities, and the line was added to the table first.
    // If the insert of the leg came first the cast would give null.
    const auto* line = dynamic_cast<const CEntLine*>(parts.front());
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(line->start.x, 10, 1e-12);
    EXPECT_NEAR(line->start.y, 5, 1e-12);
    EXPECT_NEAR(line->end.x, 10, 1e-12);
    EXPECT_NEAR(line->end.y, 13, 1e-12);
}

// A block is picked on its lines as the view picks, in screen pixels with the zoom in the
// scale: within two pixels of a line at any zoom, not beside it.
TEST_F(DwgImport, TheBlockIsPickedOnItsLinesInScreenPixels)
{
    InstallDwgModel();
    DwgDataRefInfo info;
    info.handle = AddLine(*GetDwgModel(true), CPoint3D(0, 0, 0), CPoint3D(2000, 0, 0))->GetHandle();
    info.scale = 0.001;
    Graph* graph = NewGraph();
    // The subgraph brings drawing units to plan units: 2000 * 0.001 = 2, so with the block placed
    // at (3, 1) the line runs from (3, 1) to (5, 1).
    AppendGraph(AddSubGraphScaled(graph, 0, 0, 0, info.scale, &gd::None), NewDwgDataNode(&info));
    const PointValue at {3, 1};
    for (double zoom : {40.0, 4000.0}) {
        SCOPED_TRACE(zoom);
        auto hit = [&](double x, double y) {
            return IsGraphHit(graph, PointValue {x, y}, PointValue {0.5, -2}, at, 0, zoom);
        };
        EXPECT_TRUE(hit(4, 1));
        // Offsets are divided by the zoom to stay the same in pixels: 1.5 pixels are 0.0375 units
        // at zoom 40 and 0.000375 at zoom 4000. A tolerance in plan units would fail at one of the
        // two zooms.
        EXPECT_TRUE(hit(4.5, 1 - 1.5 / zoom));
        EXPECT_FALSE(hit(4, 1 + 4 / zoom));
        // Four pixels past the end at x = 5: the line is picked along its length only, not along
        // its extension.
        EXPECT_FALSE(hit(5 + 4 / zoom, 1));
    }
    DeleteGraph(graph);
}

// Other objects snap onto an imported drawing's lines only on the layers switched to snapping:
// the end of a wall line, where the block stands and turns.
TEST_F(DwgImport, OtherObjectsSnapOntoTheLinesOfALayerSwitchedToSnapping)
{
    InstallDwgModel();
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle cont = model->FindLineType("Continuous")->GetHandle();
    auto* wall = new CLayer("A-WALL", "", cont, 0, CColor::Index(7), -3, CLayer::kOn, model,
                            model->NewHandle());
    model->AddLayer(wall);
    DwgDataRefInfo info;
    auto* line = new CEntLine(CPoint3D(0, 0, 0), CPoint3D(2000, 0, 0), wall->GetHandle(), cont,
                              model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(line);
    info.handle = line->GetHandle();
    info.scale = 0.001;
    Graph* graph = NewGraph();
    AppendGraph(AddSubGraphScaled(graph, 0, 0, 0, info.scale, &gd::None), NewDwgDataNode(&info));
    FeatureFilter* record = NewFeatureFilter();
    // Only its address matters: the filter gives it back as the owner of the best point, which
    // shows that the hit came from this graph.
    const int owner = 0;
    auto endNear = [&](PointValue query, double rot, PointValue* found) {
        // The record is set up anew for each query; otherwise the best point of the query before
        // would compete with this one.
        InitFeatureFilter(record, query, 0.01, nullptr, PointValue {HugeCoord, HugeCoord});
        record->flags = 0x01;
        CollectGraphFeatures(graph, PointValue {0, 0}, PointValue {3, 1}, rot, 1, &owner, record);
        *found = record->bestPoint;
        return record->bestKind == kHitEndPoint && record->bestOwner == &owner;
    };
    PointValue at {};
    EXPECT_FALSE(endNear(PointValue {4.95, 1.02}, 0, &at)) << "the layer does not snap yet";
    // Switched on after the graph was built, and the same graph is asked again: the layer's state
    // is read at each query and not copied into the node.
    wall->SetSnapTo(true);
    ASSERT_TRUE(endNear(PointValue {4.95, 1.02}, 0, &at));
    EXPECT_NEAR(at.x, 5, 1e-9);
    EXPECT_NEAR(at.y, 1, 1e-9);
    // The quarter turn goes round the place (3, 1), so the end 2 units along the line moves from
    // (5, 1) to (3, 3).
    ASSERT_TRUE(endNear(PointValue {3.02, 2.95}, std::acos(-1.0) / 2, &at));
    EXPECT_NEAR(at.x, 3, 1e-9);
    EXPECT_NEAR(at.y, 3, 1e-9);
    DeleteFeatureFilter(record);
    DeleteGraph(graph);
}

// Taken apart into shapes, an insert gives the lines it shows where it shows them, nested
// inserts too, each in the colour it is drawn in; a layer switched off gives nothing.
TEST_F(DwgImport, AnInsertTakenApartGivesTheLinesItShows)
{
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle zero = model->FindLayer("0")->GetHandle(),
                    cont = model->FindLineType("Continuous")->GetHandle();
    auto* red = new CLayer("A-WALL", "", cont, 0, CColor::Index(1), -3, CLayer::kOn, model,
                           model->NewHandle());
    model->AddLayer(red);
    auto* leg = new CBlock("LEG", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(leg);
    leg->AddEntity(
        new CEntLine(CPoint3D(0, 0, 0), CPoint3D(0, 3, 0), zero, cont, leg, model->NewHandle()));
    auto* table = new CBlock("TABLE", "", CPoint3D(1, 1, 0), model, model->NewHandle());
    model->AddBlock(table);
    table->AddEntity(new CEntLine(CPoint3D(1, 1, 0), CPoint3D(5, 1, 0), red->GetHandle(), cont,
                                  table, model->NewHandle()));
    table->AddEntity(new CEntBlockRef(leg->GetHandle(), CPoint3D(5, 1, 0), CPoint3D(2, 2, 1),
                                      CPoint3D(0, 0, 1), 0, zero, cont, table, model->NewHandle()));
    auto* ref = new CEntBlockRef(table->GetHandle(), CPoint3D(10, 5, 0), CPoint3D(2, 2, 1),
                                 CPoint3D(0, 0, 1), std::acos(-1.0) / 2, zero, cont,
                                 model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    // Keeps every line it is given with its colour, so that the result can be examined after the
    // entity has been walked.
    struct Recorder final : CShapeSink {
        struct Piece {
            CPoint3D a, b;
            uint32_t colour;
        };
        std::vector<Piece> lines;
        void Line(const CPoint3D& a, const CPoint3D& b, uint32_t colour) override
        {
            lines.push_back({a, b, colour});
        }
    };
    // Uses a new sink and a new block info each time, so the second call after the layer is
    // switched off does not add to the lines of the first.
    auto take = [&] {
        Recorder sink;
        CBlockInfo info;
        // The identity: scale 1 and no move. The lines therefore come in drawing coordinates with
        // y upwards, such as (10, 13), and not turned round as in plan.
        info.PushTransform(CMatrix4x3(CPoint3D(1, 1, 1), CPoint3D(0, 0, 0)));
        ref->MakeShapes(info, &sink);
        return sink.lines;
    };
    auto near = [](const CPoint3D& p, double x, double y) {
        return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9;
    };
    std::vector<Recorder::Piece> lines = take();
    ASSERT_EQ(lines.size(), 2u);
    // The table's line (1, 1)-(5, 1), from its origin (1, 1) turned a quarter and doubled at
    // (10, 5); the leg's (0, 0)-(0, 3) doubled at (5, 1) of the table, then the same way.
    bool tableLine = false, legLine = false;
    // Looks for both lines wherever they are in the list, but expects their ends in order. For the
    // leg: (5, 1)-(5, 7) in the table, (4, 0)-(4, 6) from its origin, doubled (8, 0)-(8, 12),
    // turned (0, 8)-(-12, 8), and moved by (10, 5) to (10, 13)-(-2, 13).
    for (const auto& l : lines) {
        if (near(l.a, 10, 5) && near(l.b, 10, 13)) {
            tableLine = true;
            EXPECT_EQ(l.colour, CColor::Index(1).GetRgb());
        }
        if (near(l.a, 10, 13) && near(l.b, -2, 13)) legLine = true;
    }
    EXPECT_TRUE(tableLine);
    EXPECT_TRUE(legLine);
    // Only the table's own line is on this layer. The insert, the nested insert and the leg's line
    // are on layer "0", so the leg must remain.
    red->SetOn(false);
    lines = take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(near(lines[0].a, 10, 13) && near(lines[0].b, -2, 13));
}

// A copied block (the clipboard, a group file) carries its entity, the blocks it draws from and
// the layers into a drawing without them; pasted into a drawing that has them, it brings a new
// entity of its own and the named blocks already there serve it.
TEST_F(DwgImport, ACopiedValueCarriesItsDrawingIntoAnotherDrawing)
{
    ModeScope mode;
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle cont = model->FindLineType("Continuous")->GetHandle();
    auto* wall = new CLayer("A-WALL", "", cont, 0, CColor::Index(3), -3, CLayer::kOn, model,
                            model->NewHandle());
    model->AddLayer(wall);
    auto* leg = new CBlock("LEG", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(leg);
    leg->AddEntity(new CEntLine(CPoint3D(0, 0, 0), CPoint3D(0, 3, 0), wall->GetHandle(), cont, leg,
                                model->NewHandle()));
    auto* plan = new CBlock("PLAN", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(plan);
    plan->AddEntity(new CEntLine(CPoint3D(0, 0, 0), CPoint3D(7, 0, 0), wall->GetHandle(), cont,
                                 plan, model->NewHandle()));
    plan->AddEntity(new CEntBlockRef(leg->GetHandle(), CPoint3D(7, 0, 0), CPoint3D(2, 2, 1),
                                     CPoint3D(0, 0, 1), 0, wall->GetHandle(), cont, plan,
                                     model->NewHandle()));
    // This block and the loose line below are not reached from the copied insert; they are here to
    // show that a copy leaves them behind.
    auto* other = new CBlock("OTHER", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(other);
    other->AddEntity(new CEntLine(CPoint3D(0, 0, 0), CPoint3D(50, 0, 0), wall->GetHandle(), cont,
                                  other, model->NewHandle()));
    AddLine(*model, CPoint3D(-90, 0, 0), CPoint3D(90, 0, 0));
    auto* ref = new CEntBlockRef(plan->GetHandle(), CPoint3D(1, 1, 0), CPoint3D(1, 1, 1),
                                 CPoint3D(0, 0, 1), 0, model->FindLayer("0")->GetHandle(), cont,
                                 model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    const RectValue shown = ExtentOf({ref});
    // The 7 is the plan's own line. The 6 is the leg, 3 long and doubled by the nested insert, so
    // the height proves that nested blocks are counted.
    ASSERT_NEAR(shown.width, 7, 1e-12);
    ASSERT_NEAR(shown.height, 6, 1e-12);

    DwgDataRefInfo info;
    info.handle = ref->GetHandle();
    info.scale = 0.001;
    const std::string copied = File("copied.bin"), alone = File("alone.bin");
    ASSERT_TRUE(BinOpen(copied.c_str(), "wb"));
    // The second argument makes the value carry its drawing. The other file is written without it
    // and holds little more than the handle, offset and scale.
    SaveDwgDataRefValue(&info, true);
    ASSERT_EQ(BinClose(), 0);
    ASSERT_TRUE(BinOpen(alone.c_str(), "wb"));
    SaveDwgDataRefValue(&info);
    ASSERT_EQ(BinClose(), 0);
    EXPECT_GT(std::filesystem::file_size(copied), std::filesystem::file_size(alone) + 100)
        << "the copy carries no drawing";

    auto paste = [&](const std::string& path) {
        int32_t ok = 0;
        std::string message;
        EXPECT_TRUE(BinOpen(path.c_str(), "rb"));
        std::unique_ptr<DwgDataRefInfo> read(LoadDwgDataRefValue(&ok, &message));
        BinClose();
        EXPECT_EQ(ok, 1) << message;
        return read;
    };
    // In the same drawing: a second insert of the same blocks.
    const size_t blocksBefore = model->GetBlocks().size();
    std::unique_ptr<DwgDataRefInfo> again = paste(copied);
    ASSERT_TRUE(again);
    EXPECT_NE(again->handle, ref->GetHandle());
    EXPECT_EQ(again->scale, 0.001);
    CEntBase* second = ResolveDwgDataRef(again.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(model->GetBlocks().size(), blocksBefore);
    // The loose line, the first insert and the pasted one. The blocks' contents belong to their
    // blocks and are not counted here.
    EXPECT_EQ(model->GetModelSpace()->GetEntities().size(), 3u);
    const RectValue twice = ExtentOf({second});
    EXPECT_NEAR(twice.x, shown.x, 1e-12);
    EXPECT_NEAR(twice.width, shown.width, 1e-12);
    EXPECT_NEAR(twice.height, shown.height, 1e-12);

    // A new drawing, without a model: the copy brings what it shows and nothing else.
    DeleteDwgModel();
    std::unique_ptr<DwgDataRefInfo> lost = paste(alone);
    ASSERT_TRUE(lost);
    // Loading the value alone succeeds, but its handle finds nothing. A missing entity is thus no
    // load error, and whoever resolves a value has to expect null.
    EXPECT_EQ(ResolveDwgDataRef(lost.get()), nullptr);
    std::unique_ptr<DwgDataRefInfo> pasted = paste(copied);
    ASSERT_TRUE(pasted);
    // Asked for without creating one, so a model here proves that the paste made it.
    CRoot* fresh = GetDwgModel(false);
    ASSERT_NE(fresh, nullptr);
    const auto* insert = dynamic_cast<const CEntBlockRef*>(ResolveDwgDataRef(pasted.get()));
    ASSERT_NE(insert, nullptr);
    const RectValue there = ExtentOf({const_cast<CEntBlockRef*>(insert)});
    EXPECT_NEAR(there.x, shown.x, 1e-12);
    EXPECT_NEAR(there.y, shown.y, 1e-12);
    EXPECT_NEAR(there.width, shown.width, 1e-12);
    EXPECT_NEAR(there.height, shown.height, 1e-12);
    EXPECT_EQ(fresh->GetModelSpace()->GetEntities().size(), 1u);
    EXPECT_NE(fresh->FindBlock("PLAN"), nullptr);
    EXPECT_NE(fresh->FindBlock("LEG"), nullptr);
    EXPECT_EQ(fresh->FindBlock("OTHER"), nullptr);
    ASSERT_NE(fresh->FindLayer("A-WALL"), nullptr);
    // The layer must come with its properties and not only its name, or the pasted lines would
    // change colour.
    EXPECT_EQ(fresh->FindLayer("A-WALL")->GetColor().GetIndex(), 3);
}

}  // namespace

namespace {

TEST(DwgImportRules, TheThumbnailBecomesABitmapFileWithItsPixelsOffset)
{
    // Builds a bitmap without its file header: a 40-byte info header for 2 by 1 pixels, with the
    // fields at their standard places, then zeros. The pixels count includes any colour table or
    // masks that stand before the pixel data.
    auto dib = [](uint16_t bits, uint32_t used, uint32_t compression, size_t pixels) {
        std::vector<uint8_t> d(40 + pixels, 0);
        auto put = [&](size_t at, uint32_t v, int n) {
            // Writes the low byte first, as bitmap headers require whatever the machine's own byte
            // order; word below reads it back the same way.
            for (int i = 0; i < n; i++) d[at + size_t(i)] = uint8_t(v >> (8 * i));
        };
        put(0, 40, 4);
        put(4, 2, 4);
        put(8, 1, 4);
        put(12, 1, 2);
        put(14, bits, 2);
        put(16, compression, 4);
        put(32, used, 4);
        return d;
    };
    auto word = [](const std::string& f, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; i--) v = (v << 8) | uint8_t(f[at + size_t(i)]);
        return v;
    };
    // The offset is 14 + 40 = 54 plus what stands before the pixels. With 8 bits and no count of
    // used colours that is a full table of 256 * 4 = 1024 bytes, with 16 used colours 64, and with
    // compression 3 three masks of 4 bytes, 12. A row of two pixels is padded to a multiple of 4
    // bytes.
    struct Case {
        uint16_t bits;
        uint32_t used, compression;
        size_t pixels;
        uint32_t offset;
    } cases[] = {{24, 0, 0, 8, 54},
                 {8, 0, 0, 1024 + 4, 54 + 1024},
                 {8, 16, 0, 64 + 4, 54 + 64},
                 {32, 0, 3, 12 + 8, 54 + 12}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> d = dib(c.bits, c.used, c.compression, c.pixels);
        const std::string file = DwgPreviewBmpFile(d.data(), int32_t(d.size()));
        // The file is the 14-byte file header followed by the thumbnail's bytes unchanged, which
        // the last check of the loop compares in full.
        ASSERT_EQ(file.size(), 14 + d.size()) << c.bits;
        EXPECT_EQ(file.substr(0, 2), "BM");
        EXPECT_EQ(word(file, 2), file.size());
        EXPECT_EQ(word(file, 10), c.offset) << c.bits << " " << c.used;
        EXPECT_EQ(file.substr(14), std::string(d.begin(), d.end()));
    }
    // A header that is too short, claims more than there is, or has no bit count: nothing.
    std::vector<uint8_t> small = dib(24, 0, 0, 8);
    // Overwrites the low byte of the header's size, so it claims 12 bytes instead of 40.
    small[0] = 12;
    EXPECT_TRUE(DwgPreviewBmpFile(small.data(), int32_t(small.size())).empty());
    // Eight bits with no count of colours calls for a table of 1024 bytes, but only 4 follow the
    // header. The offset would point past the end of the data.
    std::vector<uint8_t> table = dib(8, 0, 0, 4);
    EXPECT_TRUE(DwgPreviewBmpFile(table.data(), int32_t(table.size())).empty());
    std::vector<uint8_t> none = dib(0, 0, 0, 8);
    EXPECT_TRUE(DwgPreviewBmpFile(none.data(), int32_t(none.size())).empty());
    EXPECT_TRUE(DwgPreviewBmpFile(nullptr, 0).empty());
}

}  // namespace
