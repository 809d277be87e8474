// The mutation test of drawings with building levels: a building of two storeys with their
// labels and a box standing on the lower one, and a second building beside it, saved by the
// program's writer and opened damaged. The level records' texts and notes are read on every case.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/level/level.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/level/contents.h"
#include "std/common/level/level.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

Snapper* Storey(const char* building, double elevation, double x, double y, const char* note)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "StandardLevel"));
    if (!klass) return nullptr;
    Snapper* level = NewSnapper(klass, 4);
    SetObjPos(level, x, y);
    strseq* notes = NewStrSeq(2);
    AppendStrSeq(notes, note);
    LevelRecord* r = NewLevelRecord(building, 6, 4.5, elevation, 2.6, 1, notes);
    DeleteStrSeq(notes);
    PutStructProp(level, &zp::FloorLevel, reinterpret_cast<intptr_t>(r));
    FreeLevelRecord(r);
    ReshapeLevel(level);
    Plan().push_back(level);
    AttachLevelText(level);
    return level;
}

}  // namespace

TEST_F(Readers, DrawingsWithBuildingLevels)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommon();
    RegisterStdCommonClasses();
    InitLevels();
    UsePlan();
    InitRefTabs();
    ASSERT_NE(Storey("Villa Berg", 0, 0, 0, "ground floor, tiled"), nullptr);
    ASSERT_NE(Storey("Villa Berg", 2.6, 0, 0, "bedrooms"), nullptr);
    ASSERT_NE(Storey("Garage", 0, 8, 0, "double door"), nullptr);
    auto* box = static_cast<SnapperClass*>(GetClass("StdCommon", "Box3D"));
    ASSERT_NE(box, nullptr);
    Snapper* chest = NewSnapper(box, 4);
    SetObjPos(chest, 1, 1);
    ReshapeObj(chest);
    Plan().push_back(chest);
    std::filesystem::create_directories(SeedFolder());
    const std::string plain = (SeedFolder() / "levels.zr").string();
    ASSERT_TRUE(SaveDrawing(plain.c_str(), 0, 0, 0, 0, nullptr));
    ClearPlan();
    FreeRefTabs();
    // The file reads back whole first: three storeys of two buildings, the notes kept.
    ASSERT_EQ(LoadDrawingFile(plain.c_str(), 0), kLoadOk);
    int storeys = 0, villa = 0;
    for (Snapper* obj : Plan()) {
        LevelRecord* r = IsStandardLevel(obj) ? GetLevelRecord(obj) : nullptr;
        if (!r) continue;
        storeys++;
        villa += std::string(r->name ? r->name : "") == "Villa Berg";
    }
    EXPECT_EQ(storeys, 3);
    EXPECT_EQ(villa, 2);
    ClearPlan();
    FreeRefTabs();
    Run(DrawingReaderSpec("drawing with building levels", {plain}, CaseFile("x.zr")));
    ClearPlan();
    FreeLevelContents();
    FreeDrawingModules();
}

}  // namespace mutation
