// The surfaces of the imported drawings' layers: the hidden holder gives each layer an RGB
// surface in its colour and follows the layers added and removed; a table read from a drawing
// file joins it, the holder's own surfaces staying, the others moving over (never owned twice);
// the model section keeps the table.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "kernel/basic/iobuf.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/storage.h"
#include "std/common/acad/surfaces.h"
#include "std/common/classes.h"
#include "std/common/stdcommon.h"
#include "tests/support/curdrawing_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test runs on a fresh ACad3 model that the fixture installs, filled either by the Layer
// helper or from a DXF fixture. Model, window and deadpool are process-wide, and the holder and
// its table are reached through global getters, so the teardown has to leave no holder for the
// next test. Tables are compared by sorted names, surfaces by colour, and by pointer where it
// matters which record survived.
void NoLayerNotice(const char*, const char*, int32_t) { }

class ACad3Surfaces : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        // A fatal failure here ends SetUp before the model is installed; gtest then skips the test
        // body but still runs TearDown.
        ASSERT_NE(GetClass("StdCommon", "ACad3Surfaces"), nullptr);
        ASSERT_NE(GetClass("StdCommon", "ACad3"), nullptr);
        PutACad3Model(NewACad3Model());
        SetACad3NoticeSink(&NoLayerNotice);
    }
    void TearDown() override
    {
        SetACad3NoticeSink(nullptr);
        // The same two steps after which the first test finds no holder, taken before the base
        // class tears down.
        ClearWindow(GetCurWindow());
        FlushDeadpool();
        CurDrawingTest::TearDown();
    }
    // The name and handle must be set before the record is registered under them. The closing 0
    // means listeners on the model are told of the new layer; 1 would add it quietly.
    static ACad3LayerRec* Layer(const char* name, int16_t colour)
    {
        auto* l = new ACad3LayerRec;
        l->name = name;
        l->color = colour;
        l->own = NewACad3Handle(GetACad3Model());
        EXPECT_EQ(AddLayerItem(GetACad3Model(), l, 0), 1);
        return l;
    }
    // Sorted, so that no test depends on the table's visiting order. The names are copied, so the
    // list stays valid after the table is gone.
    static std::vector<std::string> Names(const SurfaceTable* table)
    {
        std::vector<std::string> out;
        ForEachSurfaceEntry(table,
                            [&](const char* name, const SurfaceEntry*) { out.emplace_back(name); });
        std::sort(out.begin(), out.end());
        return out;
    }
    static SurfaceRecord* Rgb(const char* name, rgb colour)
    {
        return NewSurface(name, name, kSurfaceRgb, 0,
                          NewSurfaceColor(colour, nullptr, nullptr, nullptr), nullptr, nullptr,
                          NewTextureSpace("local auto axis", 0));
    }
};

TEST_F(ACad3Surfaces, EveryLayerHasASurfaceInItsColourAndTheTableFollowsTheLayers)
{
    EXPECT_EQ(GetOrMakeACad3Surfaces(), nullptr);  // no layer, no holder
    EXPECT_EQ(GetACad3Surfaces(), nullptr);
    const ACad3LayerRec* zero = Layer("0", 7);
    const ACad3LayerRec* walls = Layer("WALLS", 1);
    const ACad3LayerRec* doors = Layer("DOORS", 5);
    Snapper* holder = GetOrMakeACad3Surfaces();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(GetOrMakeACad3Surfaces(), holder);  // one at a time
    EXPECT_EQ(IsZVisible(holder), 0);
    const SurfaceTable* table = GetACad3SurfaceTable();
    EXPECT_EQ(Names(table), (std::vector<std::string> {"0", "DOORS", "WALLS"}));
    // The surface is looked up by the layer's name and compared with the colour computed from that
    // same layer.
    for (const ACad3LayerRec* l : {zero, walls, doors}) {
        const SurfaceRecord* s = GetSurface(table, l->name.c_str());
        ASSERT_NE(s, nullptr) << l->name;
        EXPECT_EQ(s->type, kSurfaceRgb);
        ASSERT_NE(s->color, nullptr);
        EXPECT_EQ(s->color->colour, GetACad3LayerColor(l)) << l->name;
    }
    // The loop would also pass if every layer gave one colour; indices 1 and 5 are red and blue in
    // the palette, so these two must differ.
    EXPECT_NE(GetSurface(table, "WALLS")->color->colour, GetSurface(table, "DOORS")->color->colour);
    // Nothing refreshes the holder by hand between this call and the next look at the table.
    Layer("ROOF", 3);
    EXPECT_EQ(Names(GetACad3SurfaceTable()),
              (std::vector<std::string> {"0", "DOORS", "ROOF", "WALLS"}));
    // Frees the record, so doors dangles from here on and only names are compared.
    RemoveAndFreeItem(GetACad3Model(), kACad3LayerItem, const_cast<ACad3LayerRec*>(doors), 0);
    EXPECT_EQ(Names(GetACad3SurfaceTable()), (std::vector<std::string> {"0", "ROOF", "WALLS"}));
    // Gone with the drawing's objects: the next request makes another.
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    EXPECT_EQ(GetACad3Surfaces(), nullptr);
}

TEST_F(ACad3Surfaces, AMergedTableKeepsTheHoldersSurfacesAndMovesTheOthersOver)
{
    Layer("WALLS", 1);
    ASSERT_NE(GetOrMakeACad3Surfaces(), nullptr);
    // Kept as a pointer, to show later that the merge left this very record in place.
    const SurfaceRecord* own = GetSurface(GetACad3SurfaceTable(), "WALLS");
    SurfaceTable* source = NewSurfaceTable();
    // Same name as the holder's surface but another colour, so the merge has to choose between
    // them.
    PutStdSurface(source, Rgb("WALLS", 0x123456));
    SurfaceRecord* glass = Rgb("GLASS", 0x00A0FF);
    PutStdSurface(source, glass);
    // Moved: the record leaves the source, the source keeps what the target had.
    SurfaceTable* target = CopySurfaceTable(GetACad3SurfaceTable());
    // The target starts with WALLS, the source with WALLS and GLASS: only GLASS is missing, so
    // that record itself changes tables and the source is left with WALLS.
    CopyMissingSurfaces(target, source);
    EXPECT_EQ(GetSurface(target, "GLASS"), glass);
    EXPECT_EQ(Names(source), (std::vector<std::string> {"WALLS"}));
    // The target owns the first GLASS now, so the source gets a copy, made before the target is
    // deleted together with the original.
    PutStdSurface(source, glass = CopySurface(glass));
    DeleteSurfaceTable(target);
    // The source must not be used or deleted after this call.
    MergeACad3SurfaceTable(source);  // used up
    const SurfaceTable* table = GetACad3SurfaceTable();
    EXPECT_EQ(Names(table), (std::vector<std::string> {"GLASS", "WALLS"}));
    EXPECT_EQ(GetSurface(table, "WALLS"), own);
    EXPECT_EQ(GetSurface(table, "GLASS")->color->colour, rgb(0x00A0FF));
}

TEST_F(ACad3Surfaces, TheModelSectionKeepsTheTable)
{
    ACad3Data data;
    ASSERT_EQ(LoadACad3File((std::string(ZR_DWG_DATA) + "/entities-2000.dxf").c_str(), 0, &data),
              1);
    // A section saved with no objects is a single zero byte, so an object carrying the drawing has
    // to exist before the save.
    Snapper* obj = Place(static_cast<SnapperClass*>(GetClass("StdCommon", "ACad3")), 1, 1);
    PutACad3Data(obj, &data);
    for (auto& e : data.ents) ACad3EntDelete(std::move(e));
    ASSERT_NE(GetOrMakeACad3Surfaces(), nullptr);
    const std::vector<std::string> names = Names(GetACad3SurfaceTable());
    // One surface for each layer of the file.
    ASSERT_EQ(names.size(), ACad3ItemCount(GetACad3Model(), kACad3LayerItem));
    // The user's change of one layer's surface.
    ReplaceSurfaceInTable(GetOwnSurfaces(GetACad3Surfaces()), names[0].c_str(),
                          Rgb(names[0].c_str(), 0xABCDEF));
    const fs::path file = fs::temp_directory_path() / "acad_surfaces_test.bin";
    // The file mode is global, so the old value is put back after the read.
    const int mode = GetBinFileMode();
    SetBinFileMode(1);
    ASSERT_TRUE(BinOpen(file.string().c_str(), "wb"));
    ASSERT_EQ(SaveACad3ModelSection(), 1);
    ASSERT_EQ(BinClose(), 0);
    // A new drawing: no holder, until the section is read.
    PutInDeadpool(GetACad3Surfaces(), 1);
    FlushDeadpool();
    ASSERT_EQ(GetACad3Surfaces(), nullptr);
    // The layers have to come from the section too, not from the model that was saved.
    PutACad3Model(NewACad3Model());
    SetBinLoadVersion(kDrawingFileVersion);
    // Cleared so that the count checked below belongs to this read alone.
    ResetBinErrorCount();
    ASSERT_TRUE(BinOpen(file.string().c_str(), "rb"));
    EXPECT_EQ(LoadACad3ModelSection(), 1);
    EXPECT_EQ(BinErrorCount(), 0);
    BinClose();
    SetBinFileMode(mode);
    // Closed first, because Windows does not remove a file that is still open.
    fs::remove(file);
    // GetOrMakeACad3Surfaces is not called after the load, so reading the section must have made
    // the holder.
    ASSERT_NE(GetACad3Surfaces(), nullptr);
    EXPECT_EQ(Names(GetACad3SurfaceTable()), names);
    // A table rebuilt from the layers would show the layer's own colour here; 0xABCDEF can only
    // have come through the file.
    EXPECT_EQ(GetSurface(GetACad3SurfaceTable(), names[0].c_str())->color->colour, rgb(0xABCDEF));
}

}  // namespace
