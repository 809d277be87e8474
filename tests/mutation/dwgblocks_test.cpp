// The mutation test of drawings with an imported DWG plan on the default route: the drawing's
// model section (layers, a block of thick and thin lines, its insert) and two DwgBlock objects
// (the insert at 1:50 with the import's file settings, one line of the plan alone), saved by the
// program's writer and opened damaged. Whatever is read is walked for its extent as the plan
// draws it.
#include <filesystem>
#include <string>

#include "kernel/basic/geom.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/binsave.h"
#include "kernel/core/io.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"
#include "std/common/stdcommon.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

Snapper* Block(CEntBase* entity, double scale, double x, double y, double rot)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "DwgBlock"));
    if (!klass || !entity) return nullptr;
    Snapper* obj = NewSnapper(klass, 4);
    DwgDataRefInfo info;
    info.handle = entity->GetHandle();
    info.scale = scale;
    PutStructProp(obj, &zp::DwgDataRef, reinterpret_cast<intptr_t>(&info));
    SetObjPos(obj, x, y);
    SetObjRot(obj, rot);
    ReshapeObj(obj);
    Plan().push_back(obj);
    return obj;
}

// Every DwgBlock read shows an entity of the drawing's model, walked for its extent.
int ShownBlocks()
{
    int shown = 0;
    for (Snapper* obj : Plan()) {
        if (!IsDwgBlock(obj)) continue;
        const DwgDataRefInfo* info = GetDwgDataRef(obj);
        const CEntBase* entity = info ? ResolveDwgDataRef(info) : nullptr;
        if (!entity) return -1;
        RectValue box {};
        GetDwgEntityExtent(entity, info->scale, &box);
        shown++;
    }
    return shown;
}

}  // namespace

TEST_F(Readers, DrawingsWithAnImportedDwgPlan)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommon();
    RegisterStdCommonClasses();
    InstallDwgModel();
    UsePlan();
    InitRefTabs();
    CRoot* model = GetDwgModel(true);
    model->EnsureDefaults();
    const DwgHandle cont = model->FindLineType("Continuous")->GetHandle();
    auto* walls =
        new CLayer("A-WALL", "walls", cont, 0, CColor::Index(5), 35,
                   CLayer::kOn | CLayer::kShow3d | CLayer::kSnapTo, model, model->NewHandle());
    model->AddLayer(walls);
    auto* plan = new CBlock("FLAT", "", CPoint3D(0, 0, 0), model, model->NewHandle());
    model->AddBlock(plan);
    CEntLine* wall = nullptr;
    for (int i = 0; i < 4; i++) {
        auto* line = new CEntLine(CPoint3D(i * 1000, 0, 0), CPoint3D(i * 1000 + 900, 0, 0),
                                  walls->GetHandle(), cont, plan, model->NewHandle());
        line->thickness = i % 2 ? 2600 : 0;
        plan->AddEntity(line);
        if (!wall) wall = line;
    }
    auto* ref = new CEntBlockRef(plan->GetHandle(), CPoint3D(100, 200, 0), CPoint3D(1, 1, 1),
                                 CPoint3D(0, 0, 1), 0.3, walls->GetHandle(), cont,
                                 model->GetModelSpace(), model->NewHandle());
    model->GetModelSpace()->AddEntity(ref);
    Snapper* whole = Block(ref, 0.05, 1, 2, 0.4);
    ASSERT_NE(whole, nullptr);
    PutDwgFileInfo(whole, DwgFileInfo("c:\\plans\\flat.dxf", "50", "", "1000"));
    ASSERT_NE(Block(wall, 0.001, -3, 1, 0), nullptr);
    std::filesystem::create_directories(SeedFolder());
    const std::string seed = (SeedFolder() / "dwgplan.zr").string();
    ASSERT_TRUE(SaveDrawing(seed.c_str(), 0, 0, 0, 0, nullptr));
    ClearPlan();
    FreeRefTabs();
    DeleteDwgModel();
    // The file reads back whole first: both blocks show their entities.
    ASSERT_TRUE(ReadsWholeDrawing(seed));
    EXPECT_EQ(ShownBlocks(), 2);
    ClearPlan();
    FreeRefTabs();
    DeleteDwgModel();

    ReaderSpec spec =
        DrawingReaderSpec("drawing with an imported DWG plan", {seed}, CaseFile("x.zr"));
    spec.read = [](const std::string& path) {
        return ReadsWholeDrawing(path) && ShownBlocks() >= 0;
    };
    spec.reset = [] {
        ClearPlan();
        FreeRefTabs();
        DeleteDwgModel();
    };
    Run(spec);
    DeleteDwgModel();
    FreeDrawingModules();
}

// A drawing whose DWG plan has an insert with its own handle, layer and line type all damaged
// to the same number: the insert would name itself its layer and be freed twice. The plan is
// left out with its notice; the drawing reads without it.
TEST_F(Readers, ADwgPlanWhoseInsertNamesItselfItsLayerIsLeftOut)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommon();
    RegisterStdCommonClasses();
    InstallDwgModel();
    UsePlan();
    InitRefTabs();
    const std::string fixture = (kTestData / "mutation/data/dwgplan-self-layer.zr").string();
    EXPECT_FALSE(ReadsWholeDrawing(fixture));
    EXPECT_EQ(GetDwgModel(false), nullptr);
    ClearPlan();
    FreeRefTabs();
    DeleteDwgModel();
    FreeDrawingModules();
}

// A stranger's drawing on the default route's import as the import dialog's OK takes it: read
// through velkdwg.dll into a model, then its insert walked for the extent the DwgBlock's graph
// asks for and for its shapes. Among the seeds a drawing of grid inserts nested three deep, where
// a damaged count asks for far more entities than a walk takes.
TEST_F(Readers, TheDwgImportRoute)
{
    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path nested = SeedFolder() / "nested.dxf";
    std::string text = "0\nSECTION\n2\nBLOCKS\n";
    for (int i = 0; i < 3; i++) {
        text += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
        text += i < 2 ? "0\nINSERT\n8\n0\n2\nB" + std::to_string(i + 1) +
                            "\n10\n0\n20\n0\n30\n0\n70\n4\n71\n3\n44\n2\n45\n2\n"
                      : "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
        text += "0\nENDBLK\n8\n0\n";
    }
    text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n30\n0\n"
            "70\n4\n71\n3\n44\n2\n45\n2\n0\nENDSEC\n0\nEOF\n";
    WriteFileBytes(nested, text);
    const std::filesystem::path dxf = kTestData / "libs/dwg/data";
    ReaderSpec spec {"dwg import route",
                     {nested, dxf / "entities-r12.dxf", dxf / "entities-2000.dxf",
                      kShippedHome / "samples/dwg/flat-plan.dxf"},
                     CaseFile("x.dxf")};
    spec.cases = 200;
    spec.read = [](const std::string& path) {
        struct Count final : CShapeSink {
            void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { lines++; }
            int64_t lines = 0;
        };
        CRoot root;
        int32_t flags = 0;
        CEntBlockRef* ref = ImportDwgFile(&root, path.c_str(), &flags, nullptr, 1.0);
        if (!ref) return false;
        RectValue box {};
        bool cut = false;
        GetDwgEntityExtent(ref, 0.02, &box, &cut);
        CBlockInfo walk;
        Count shapes;
        ref->MakeShapes(walk, &shapes);
        return !cut && !(flags & kDwgFlagRecovered);
    };
    Run(spec);
}

}  // namespace mutation
