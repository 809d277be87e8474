// The mutation test of the ACad3 model section and the ACad3Data values of the drawing file:
// written from the codec's fixtures, read back damaged into a new model, counted, drawn, put into
// 3D and gathered for the Viz3I file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/binload.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/acad/acis.h"
#include "std/common/acad/body3d.h"
#include "std/common/acad/frame.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/loader.h"
#include "std/common/acad/model.h"
#include "std/common/acad/storage.h"
#include "std/common/classes.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/mutation/drawings.h"
#include "tests/mutation/mutator.h"
#include "tests/mutation/readers_fixture.h"
#include "tests/std/common/acad_oldform.h"

namespace mutation {

namespace {

constexpr int32_t kEnd = 0x0AC4D3E0;
std::vector<const ACad3Data*> gObjects;
std::vector<const ACad3Data*> Objects() { return gObjects; }
void Quiet(const char*, const char*, int32_t) { }

// A cube as the converter writes it.
std::vector<std::string> BodyModelLines()
{
    std::vector<std::string> lines = {"(Mesh \"body\" 6 8", "  (4 4 4 4 4 4)",
                                      "  (0 3 2 1 4 5 6 7 0 1 5 4 2 3 7 6 1 2 6 5 0 4 7 3)"};
    for (int normals = 0; normals < 2; ++normals) {
        const int lo = normals ? -577 : 0, hi = normals ? 577 : 1000;
        std::string row = "  (";
        for (int i = 0; i < 8; ++i)
            row += "(" + std::to_string(i & 1 ? hi : lo) + " " +
                   std::to_string((i >> 1) & 1 ? hi : lo) + " " + std::to_string(i >> 2 ? hi : lo) +
                   ")";
        lines.push_back(row + ")");
    }
    lines.push_back(")");
    return lines;
}

void FreeData(ACad3Data* d)
{
    if (!d) return;
    for (auto& e : d->ents) ACad3EntDelete(std::move(e));
    delete d;
}

}  // namespace

TEST_F(Readers, ACad3ModelSection)
{
    const int savedMode = GetBinFileMode();
    const int32_t savedVersion = BinLoadVersion();
    SetBinFileMode(1);
    SetACad3NoticeSink(&Quiet);
    SetACad3DataSource(&Objects);
    PutACad3Model(NewACad3Model());
    std::filesystem::create_directories(SeedFolder());
    std::vector<std::filesystem::path> seeds;
    for (const char* name : {"entities-2000.dxf", "entities-r12.dxf"}) {
        ACad3Data data;
        const std::string dxf = (kTestData / "libs/dwg/data" / name).string();
        ASSERT_EQ(LoadACad3File(dxf.c_str(), 0, &data), 1);
        // The seed is the same on every checkout and run: the cases flip the same bytes.
        ACad3DrawingRec* drawing = GetACad3DataDrawing(&data);
        ASSERT_NE(drawing, nullptr);
        drawing->path = name;
        drawing->id = "00000000-0000-4000-8000-000000000000";
        // A solid with its converted model kept, so the model's lines are read damaged too.
        if (!data.ents.empty()) {
            ACad3EntPtr body(new ACad3Ent);
            body->header.kind = kACad3Solid3D;
            body->header.layer = ShareACad3Handle(data.ents[0]->header.layer);
            body->payload.reset(new ACad3Payload);
            body->payload->pieces = {"body", "\n"};
            body->payload->acis = ACad3BodyModelFromLines(BodyModelLines());
            ASSERT_NE(body->payload->acis, nullptr);
            data.ents.push_back(std::move(body));
        }
        gObjects = {&data};
        const std::filesystem::path seed = SeedFolder() / (std::string(name) + ".bin");
        ASSERT_TRUE(BinOpen(seed.string().c_str(), "wb"));
        ASSERT_EQ(SaveACad3ModelSection(), 1);
        SaveACad3DataValue(&data);
        BinPutInt(kEnd);
        ASSERT_EQ(BinClose(), 0);
        seeds.push_back(seed);
        gObjects.clear();
        for (auto& e : data.ents) ACad3EntDelete(std::move(e));
        data.ents.clear();
    }

    ReaderSpec spec {"ACad3 model section", seeds, CaseFile("acad3.bin")};
    spec.text = false;
    spec.truncationFails = true;
    // The faces a damaged drawing gathers for the Viz3I file go here, and go again.
    const std::string viz3i = (SeedFolder() / "gathered.3d").string();
    spec.read = [viz3i](const std::string& path) {
        SetBinLoadVersion(560);
        ResetBinErrorCount();
        PutACad3Model(NewACad3Model());
        if (!BinOpen(path.c_str(), "rb")) return false;
        struct Closer {
            ~Closer() { BinClose(); }
        } closer;
        if (!LoadACad3ModelSection()) return false;
        int32_t ok = 0;
        ACad3Data* data = LoadACad3DataValue(&ok);
        // What was read is walked: every reference resolves to a record or to nothing.
        std::unordered_map<const ACad3LayerRec*, int64_t> uses;
        if (data) CountLayerUse(data->ents, &uses);
        // And drawn: damaged meshes and inserts give what holds together of them.
        if (data) DeleteGraph(MakeACad3DataGraph(data));
        // And put into 3D the same way, shown in 3D whatever the file says.
        if (ACad3DrawingRec* drawing = data ? GetACad3DataDrawing(data) : nullptr) {
            drawing->show3D = 1;
            ACad3Body3DCount count;
            MakeACad3DataBody3D(data, &count);
            // And gathered for the Viz3I file with every placement, welded and cleaned.
            drawing->optimise3D = 1;
            WriteACad3DataViz3I(data, viz3i.c_str());
            std::filesystem::remove(viz3i);
        }
        FreeData(data);
        return ok && BinGetInt() == kEnd && BinErrorCount() == 0;
    };
    spec.reset = [] { ResetBinErrorCount(); };
    Run(spec);

    // The layouts of older versions, each read at its own version (the first word of a seed).
    std::vector<std::filesystem::path> older;
    for (int32_t v : {403, 412, 413, 414, 416, 420, 421, 426}) {
        const std::filesystem::path seed = SeedFolder() / ("acad3-" + std::to_string(v) + ".bin");
        const std::filesystem::path body = SeedFolder() / "acad3-body.bin";
        ASSERT_TRUE(acad_oldform::WriteOldForm(body.string().c_str(), v, kEnd));
        std::ifstream in(body, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        in.close();
        const char word[4] = {0, 0, char(v >> 8), char(v & 0xFF)};
        WriteFileBytes(seed, std::string(word, 4) + bytes);
        std::filesystem::remove(body);
        older.push_back(seed);
    }
    ReaderSpec old {"ACad3 model section of older versions", older, CaseFile("acad3old.bin")};
    old.text = false;
    old.truncationFails = true;
    old.read = [](const std::string& path) {
        ResetBinErrorCount();
        PutACad3Model(NewACad3Model());
        if (!BinOpen(path.c_str(), "rb")) return false;
        struct Closer {
            ~Closer() { BinClose(); }
        } closer;
        SetBinLoadVersion(BinGetInt());
        if (!LoadACad3ModelSection()) return false;
        int32_t ok = 0;
        ACad3Data* data = LoadACad3DataValue(&ok);
        std::unordered_map<const ACad3LayerRec*, int64_t> uses;
        if (data) CountLayerUse(data->ents, &uses);
        if (data) DeleteGraph(MakeACad3DataGraph(data));
        FreeData(data);
        return ok && BinGetInt() == kEnd && BinErrorCount() == 0;
    };
    old.reset = [] { ResetBinErrorCount(); };
    Run(old);

    PutACad3Model(nullptr);
    SetACad3DataSource(nullptr);
    SetACad3NoticeSink(nullptr);
    SetBinFileMode(savedMode);
    SetBinLoadVersion(savedVersion);
    ResetBinErrorCount();
}

namespace {

// The frame records as the drawings of versions 304 and 316 hold them.
int32_t gFrameVersion = 0;
void WriteOldFrame(PropertyHolder*, intptr_t value)
{
    const auto* rec = reinterpret_cast<const ACadFrameRec*>(value);
    BinPutStr(rec->path.c_str());
    if (gFrameVersion < 305) {
        BinPutReal(1 / rec->unit);
    } else {
        BinPutReal(rec->scale);
        BinPutReal(rec->unit);
    }
    BinPutInt(rec->word);
}
void WriteNoFrame(PropertyHolder*, intptr_t) { }

}  // namespace

// Older drawings with drawing frames, one of a file that is there and one of a file that is gone,
// opened damaged through the drawing reader: the frame records and the objects that hold them.
TEST_F(Readers, OlderDrawingsWithDrawingFrames)
{
    InitKernelSymbols();
    RegisterCustomSymbols();
    InitClassLayer();
    InitStdCommon();
    RegisterStdCommonClasses();
    UsePlan();
    InitRefTabs();
    SetACad3NoticeSink(&Quiet);
    PutACad3Model(NewACad3Model());
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "ACadFrame"));
    ASSERT_NE(klass, nullptr);
    std::filesystem::create_directories(SeedFolder());
    const std::string there = (kTestData / "libs/dwg/data/entities-2000.dxf").string();
    std::vector<std::filesystem::path> seeds;
    for (int32_t v : {304, 316}) {
        int32_t i = 0;
        for (const std::string& path : {there, (SeedFolder() / "gone.dxf").string()}) {
            Snapper* obj = NewSnapper(klass, 10);
            auto* rec = new ACadFrameRec;
            rec->path = path;
            rec->scale = v < 305 ? 1 : 2;
            rec->unit = 0.001;
            PutStructProp(obj, &StdCommonProp::ACad, reinterpret_cast<intptr_t>(rec));
            SetObjPos(obj, 1 + 6 * i++, 2);
            Plan().push_back(obj);
        }
        const std::filesystem::path seed = SeedFolder() / ("frames-" + std::to_string(v) + ".zr");
        gFrameVersion = v;
        PutPropSaveMethod(&StdCommonProp::ACad, &WriteOldFrame);
        ASSERT_TRUE(SaveDrawing(seed.string().c_str(), 0, 0, 0, 0, nullptr));
        PutPropSaveMethod(&StdCommonProp::ACad, &WriteNoFrame);
        ClearPlan();
        FreeRefTabs();
        std::fstream f(seed, std::ios::in | std::ios::out | std::ios::binary);
        const char word[4] = {0, 0, char(v >> 8), char(v & 0xFF)};
        f.write(word, 4);
        ASSERT_TRUE(f.good());
        f.close();
        // Read back whole first.
        ASSERT_TRUE(ReadsWholeDrawing(seed.string())) << v;
        FlushDeadpool();
        ClearPlan();
        FreeRefTabs();
        seeds.push_back(seed);
    }

    ReaderSpec spec = DrawingReaderSpec("older drawing with frames", seeds, CaseFile("x.zr"));
    // The frames read go to the pool as they are told loaded.
    spec.reset = [] {
        FlushDeadpool();
        ClearPlan();
        FreeRefTabs();
    };
    Run(spec);
    SetACad3NoticeSink(nullptr);
    PutACad3Model(nullptr);
    FreeDrawingModules();
}

}  // namespace mutation
