// The exchange library binding: the version gate against stand-in libraries, the preview
// holders, and our own velkdwg.dll (beside the test as beside the program) reading the codec's
// fixtures into the exchange model, writing trees, and refusing what it cannot do. The trees it
// writes go to artifacts/velkdwg, where velkdwg_check.py has ezdxf and libredwg-web read them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/arch/win32/sysdep/os/dll.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/rs.h"
#include "kernel/custom/crashinfo.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/color.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "libs/dwg/toolkit.h"
#include "tests/support/report_capture.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class VelkDwg : public ReportCapture {
protected:
    VelkDwg() : ReportCapture("velkdwg") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        ClearExchangeMessages();
        sources_ = GetCrashInfoSources();
    }
    void TearDown() override
    {
        SetCrashInfoSources(sources_);
        ClearCrashInfo();
        SetVelkDwgLibraryFile(nullptr);
        ClearExchangeMessages();
        ReportCapture::TearDown();
    }
    CrashInfoSources sources_ {};
    std::string Log() const { return Slurp(dir() / "log.cfg"); }
    fs::path Copy(const fs::path& from, const std::string& name) const
    {
        fs::copy_file(from, dir() / name, fs::copy_options::overwrite_existing);
        // The shared samples are read-only; the copy must go with the test's folder.
        fs::permissions(dir() / name, fs::perms::owner_write, fs::perm_options::add);
        return dir() / name;
    }
};

// The tree's entity records by kind, over every block.
std::map<int32_t, int> TreeKinds(const velkdwg::RootRecord& r)
{
    std::map<int32_t, int> kinds;
    for (int32_t b = 0; r.blocks && b < r.blocks->count; b++) {
        const velkdwg::BlockRecord* block = r.blocks->items[b];
        for (int32_t i = 0; block && block->entities && i < block->entities->count; i++)
            kinds[block->entities->items[i]->kind]++;
    }
    return kinds;
}

// The crash information's line of a label, as the report shows it.
bool ShowsLine(const std::string& text, const char* label, const std::string& value)
{
    return ("\n" + text).find("\n" + std::string(GetRs("ZR", label)) + "\t" + value + "\n") !=
           std::string::npos;
}

int ModelCount(const CRoot& root, int32_t type)
{
    int n = 0;
    for (const auto& [h, b] : root.GetBlocks())
        for (const auto& [eh, e] : b->GetEntities()) n += e->GetType() == type;
    return n;
}

}  // namespace

TEST_F(VelkDwg, OnlyMajorVersionFiveWithAllNineEntriesIsTaken)
{
    struct {
        const char* file;
        bool accepted;
        int version;
        bool conflict;
    } rows[] = {{"velkdwg_499.dll", false, 499, true},
                {"velkdwg_500.dll", true, 500, false},
                {"velkdwg_599.dll", true, 599, false},
                {"velkdwg_600.dll", false, 600, true},
                {"velkdwg_noinit.dll", false, 500, false}};
    InitRs();
    PutRs("ZRVelkDwgMajorVersionConflict", "default",
          strdup("DWG library version %.2f does not match the program's %.2f"));
    for (auto& row : rows) {
        fs::remove(dir() / "log.cfg");
        ClearExchangeMessages();
        SetVelkDwgLibraryFile(row.file);
        {
            CVelkDwg binding;
            EXPECT_EQ(binding.ok_, row.accepted ? 1 : 0) << row.file;
            EXPECT_EQ(binding.module_ != nullptr, row.accepted) << row.file;
        }
        const std::string log = Log();
        const std::string versions =
            "Dll version " + std::to_string(row.version) + ", DT version 521\n";
        if (row.accepted) {
            EXPECT_EQ(log.find("CVelkDwg"), std::string::npos) << row.file << log;
            EXPECT_EQ(GetExchangeMessages(), nullptr) << row.file;
            continue;
        }
        EXPECT_NE(log.find(versions), std::string::npos) << row.file << log;
        EXPECT_NE(log.find("kernel/custom/dwgdirect/velkdwg"), std::string::npos) << log;
        EXPECT_NE(log.find(row.conflict ? "CVelkDwg - major version conflict!\n"
                                        : "CVelkDwg - ZrGetFunctionAddress failed\n"),
                  std::string::npos)
            << row.file << log;
        if (row.conflict) {
            ASSERT_NE(GetExchangeMessages(), nullptr) << row.file;
            char expected[100];
            snprintf(expected, sizeof expected,
                     "DWG library version %.2f does not match the program's 5.21",
                     row.version / 100.0);
            EXPECT_EQ(CountSeq(GetExchangeMessages()), 1);
            EXPECT_STREQ(GetStrSeq(GetExchangeMessages(), 0), expected);
        } else {
            EXPECT_EQ(GetExchangeMessages(), nullptr) << row.file;
        }
    }
    RemoveRs("ZRVelkDwgMajorVersionConflict", "default");
}

TEST_F(VelkDwg, AMissingLibraryGivesNothingAndImportSaysSo)
{
    SetVelkDwgLibraryFile("no-such-velkdwg.dll");
    CVelkDwg binding;
    EXPECT_EQ(binding.ok_, 0);
    EXPECT_NE(Log().find("CVelkDwg - LoadLibrary failed for velkdwg.dll"), std::string::npos);
    EXPECT_EQ(GetExchangeDllVersionText(), nullptr);
    EXPECT_EQ(GetExchangeDwgVersionText(), "");
    EXPECT_EQ(GetExchangeDllVersion(), -1);
    RegisterDwgExchangeVersions();
    EXPECT_EQ(GetCrashInfoSources().dwgLibraryVersion(), -1);
    EXPECT_STREQ(GetCrashInfoSources().dwgBindingVersion(), "");
    InitCrashInfo();
    const std::string text(CrashInfoText());
    EXPECT_TRUE(ShowsLine(text, "VelkDwgVersionLabel", "")) << text;
    EXPECT_TRUE(ShowsLine(text, "VelkDwgDllVersionLabel", "")) << text;
    EXPECT_TRUE(ShowsLine(text, "VelkDwgDTVersionLabel", "5.21")) << text;

    CRoot root;
    int32_t flags = 0x40;
    const fs::path drawing = Copy(fs::path(ZR_DWG_FIXTURES) / "entities-2000.dxf", "a.dxf");
    EXPECT_EQ(ImportDwgFile(&root, drawing.string().c_str(), &flags, nullptr, 1.0), nullptr);
    EXPECT_EQ(flags, kDwgFlagNoLibrary);  // assigned, not or-ed
    DwgPreviewData* preview = reinterpret_cast<DwgPreviewData*>(1);
    GetDwgPreview(drawing.string().c_str(), &preview);
    EXPECT_EQ(preview, nullptr);
}

TEST_F(VelkDwg, NeverTakesALibraryOfTheCurrentFolder)
{
    const fs::path here = fs::current_path();
    fs::copy_file(fs::path(ZrGetProgramDir()) / "velkdwg_500.dll", dir() / "velkdwg_here.dll");
    fs::current_path(dir());
    SetVelkDwgLibraryFile("velkdwg_here.dll");
    int32_t ok = 1;
    {
        CVelkDwg binding;
        ok = binding.ok_;
    }
    fs::current_path(here);
    EXPECT_EQ(ok, 0);
}

TEST_F(VelkDwg, ByteBufferAndPreviewHolders)
{
    CByteBuffer buffer(4);
    for (int32_t i = 0; i < 4; i++) *buffer.GetItem(i) = uint8_t(10 + i);
    struct {
        int32_t index;
        uint8_t value;
    } rows[] = {{-1, 10}, {0, 10}, {3, 13}, {4, 10}};
    for (auto& row : rows) EXPECT_EQ(*buffer.GetItem(row.index), row.value) << row.index;

    SetVelkDwgLibraryFile("velkdwg_500.dll");
    ZrModule fake = ZrLoadLibrary("velkdwg_500.dll");
    ASSERT_NE(fake, nullptr);
    auto setMode = ZrGetFunction<void (*)(int)>(fake, "FakeSetPreviewMode");
    auto freed = ZrGetFunction<int (*)()>(fake, "FakePreviewsFreed");
    const int freedBefore = freed();
    DwgPreviewData* preview = nullptr;
    setMode(0);
    GetDwgPreview("x.dwg", &preview);
    EXPECT_EQ(preview, nullptr);
    setMode(1);  // a record whose three parts are null: no holder
    GetDwgPreview("x.dwg", &preview);
    EXPECT_EQ(preview, nullptr);
    setMode(2);  // only the second part
    GetDwgPreview("x.dwg", &preview);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parts[0], nullptr);
    EXPECT_EQ(preview->parts[2], nullptr);
    ASSERT_NE(preview->parts[1], nullptr);
    ASSERT_EQ(preview->parts[1]->GetLength(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(preview->parts[1]->GetItem(0)), 5), "BYTES");
    delete preview;
    EXPECT_EQ(freed() - freedBefore, 3);  // freed also when it was null
    ZrFreeLibrary(fake);
}

TEST_F(VelkDwg, OurLibrarysVersionsReachTheCrashInformation)
{
    EXPECT_STREQ(GetExchangeDllVersionText(), "5.21");
    EXPECT_EQ(GetExchangeDwgVersionText(), "Dravik DWG/DXF codec 1.0 (DXF R12-2018, DWG R13-2007)");
    EXPECT_EQ(GetExchangeInterfaceVersion(), 521);
    RegisterDwgExchangeVersions();
    EXPECT_EQ(GetCrashInfoSources().dwgLibraryVersion(), 521);
    EXPECT_STREQ(GetCrashInfoSources().dwgBindingVersion(),
                 "Dravik DWG/DXF codec 1.0 (DXF R12-2018, DWG R13-2007)");
    InitCrashInfo();
    const std::string text(CrashInfoText());
    EXPECT_TRUE(ShowsLine(text, "VelkDwgVersionLabel",
                          "Dravik DWG/DXF codec 1.0 (DXF R12-2018, DWG R13-2007)"))
        << text;
    EXPECT_TRUE(ShowsLine(text, "VelkDwgDllVersionLabel", "5.21")) << text;
    EXPECT_TRUE(ShowsLine(text, "VelkDwgDTVersionLabel", "5.21")) << text;
}

// Every fixture through the library into the exchange model, and its tree back out as DWG 2000
// and DXF 2000 for the independent readers.
TEST_F(VelkDwg, FixturesComeInAndGoBackOut)
{
    const fs::path fixtures(ZR_DWG_FIXTURES), samples(ZR_DWG_SAMPLES);
    const fs::path sources[] = {fixtures / "entities-r12.dxf",   fixtures / "entities-2000.dxf",
                                fixtures / "umlauts-2007.dxf",   samples / "example-r13.dwg",
                                samples / "example-r14.dwg",     samples / "2000-entities-2d.dwg",
                                samples / "2000-entities-3d.dwg"};
    const fs::path out = fs::path(ZrGetProgramDir()) / "artifacts" / "velkdwg";
    fs::create_directories(out);
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1);
    for (const fs::path& source : sources) {
        SCOPED_TRACE(source.string());
        ASSERT_TRUE(fs::exists(source));
        const std::string stem = source.stem().string();
        int32_t flags = 0;
        velkdwg::RootRecord* tree = binding.DwgLoad_(source.string().c_str(), &flags);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(flags & kDwgFlagCannotRead, 0);
        const std::map<int32_t, int> kinds = TreeKinds(*tree);
        EXPECT_GT(kinds.size(), 0u);
        int modelSpaces = 0;
        for (int32_t b = 0; b < tree->blocks->count; b++)
            if (tree->blocks->items[b]->flags & 2) {
                modelSpaces++;
                EXPECT_EQ(tree->blocks->items[b]->handle, tree->modelSpace);
            }
        EXPECT_EQ(modelSpaces, 1);
        for (const char* kind : {"dwg", "dxf"}) {
            const fs::path target = out / (stem + "." + kind);
            fs::remove(target);
            int32_t saveFlags = 0;
            EXPECT_TRUE(SaveRecordTree(binding, target.string().c_str(), &saveFlags, tree, 8,
                                       kind[1] == 'w' ? 0 : 1));
            EXPECT_EQ(saveFlags, 0);
        }
        // The same file through the import into the exchange model: its lines and inserts.
        CRoot root;
        flags = 0;
        std::vector<CBlock*> missing;
        const fs::path copy = Copy(source, "import" + source.extension().string());
        CEntBlockRef* placed = ImportDwgFile(&root, copy.string().c_str(), &flags, &missing, 1.0);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(flags & (kDwgFlagCannotRead | kDwgFlagNoLibrary), 0);
        auto count = [&](int32_t kind) {
            auto it = kinds.find(kind);
            return it == kinds.end() ? 0 : it->second;
        };
        EXPECT_EQ(ModelCount(root, kDwgEntLine), count(velkdwg::kRecLine));
        // The file's own inserts and the one that places the drawing.
        EXPECT_EQ(ModelCount(root, kDwgEntBlockRef), count(velkdwg::kRecBlockRef) + 1);
        // The model's own tree goes out through the library and comes back with its lines.
        std::unique_ptr<velkdwg::RootRecord> back(root.MakeRecordTree(DwgExportParams {}));
        ASSERT_NE(back, nullptr);
        const fs::path exported = dir() / "exported.dxf";  // written again for each source
        int32_t exportFlags = 0;
        EXPECT_TRUE(
            SaveRecordTree(binding, exported.string().c_str(), &exportFlags, back.get(), 8, 1));
        EXPECT_EQ(exportFlags, 0);
        velkdwg::RootRecord* again = binding.DwgLoad_(exported.string().c_str(), &exportFlags);
        ASSERT_NE(again, nullptr);
        auto kindsAgain = TreeKinds(*again);
        EXPECT_EQ(kindsAgain[velkdwg::kRecLine], ModelCount(root, kDwgEntLine));
        binding.DwgFreeData_(again);
        binding.DwgFreeData_(tree);
    }
}

// A binary DXF is told from its content and gives the tree its ASCII form gives.
TEST_F(VelkDwg, BinaryDxfGivesTheTreeOfItsAsciiForm)
{
    const fs::path ascii = fs::path(ZR_DWG_FIXTURES) / "entities-2000.dxf";
    const fs::path binary = dir() / "binary.dwg";  // the name does not decide
    dwg::Drawing* d = dwg::OpenDrawing(ascii.string().c_str());
    ASSERT_NE(d, nullptr);
    dwg::SaveOptions o;
    o.binaryDxf = true;
    ASSERT_TRUE(
        dwg::SaveDrawing(d, binary.string().c_str(), dwg::FileKind::Dxf, dwg::Version::AC1015, &o));
    dwg::CloseDrawing(d);
    ASSERT_EQ(Slurp(binary).rfind("AutoCAD Binary DXF", 0), 0u);
    CVelkDwg binding;
    ASSERT_EQ(binding.ok_, 1);
    int32_t flags = 0;
    velkdwg::RootRecord* a = binding.DwgLoad_(ascii.string().c_str(), &flags);
    velkdwg::RootRecord* b = binding.DwgLoad_(binary.string().c_str(), &flags);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(TreeKinds(*a), TreeKinds(*b));
    EXPECT_EQ(a->layers->count, b->layers->count);
    EXPECT_EQ(a->blocks->count, b->blocks->count);
    const velkdwg::BlockRecord* ma = nullptr;
    const velkdwg::BlockRecord* mb = nullptr;
    for (int32_t i = 0; i < a->blocks->count; i++)
        if (a->blocks->items[i]->flags & 2) ma = a->blocks->items[i];
    for (int32_t i = 0; i < b->blocks->count; i++)
        if (b->blocks->items[i]->flags & 2) mb = b->blocks->items[i];
    ASSERT_TRUE(ma && mb && ma->entities && mb->entities);
    ASSERT_EQ(ma->entities->count, mb->entities->count);
    int lines = 0;
    for (int32_t i = 0; i < ma->entities->count; i++) {
        if (ma->entities->items[i]->kind != velkdwg::kRecLine) continue;
        ASSERT_EQ(mb->entities->items[i]->kind, velkdwg::kRecLine);
        const auto* la = static_cast<const velkdwg::LineRecord*>(ma->entities->items[i]);
        const auto* lb = static_cast<const velkdwg::LineRecord*>(mb->entities->items[i]);
        EXPECT_EQ(la->start.x, lb->start.x);
        EXPECT_EQ(la->end.y, lb->end.y);
        lines++;
    }
    EXPECT_GT(lines, 0);
    binding.DwgFreeData_(a);
    binding.DwgFreeData_(b);
}

TEST_F(VelkDwg, FilesThatCannotBeReadAreToldAsSuch)
{
    CRoot root;
    const fs::path damaged = dir() / "damaged.dwg";
    std::string bytes = Slurp(fs::path(ZR_DWG_SAMPLES) / "example-r14.dwg");
    bytes.resize(bytes.size() / 3);
    std::ofstream(damaged, std::ios::binary) << bytes;
    const fs::path refused = Copy(fs::path(ZR_DWG_SAMPLES) / "2010-Line.dwg", "new.dwg");
    const fs::path missing = dir() / "none.dwg";
    for (const fs::path& p : {damaged, refused, missing}) {
        int32_t flags = 0;
        EXPECT_EQ(ImportDwgFile(&root, p.string().c_str(), &flags, nullptr, 1.0), nullptr) << p;
        EXPECT_EQ(flags, kDwgFlagCannotRead) << p;
    }
    EXPECT_EQ(root.GetBlocks().size(), 0u);
}

// The CAD program's 2004 and 2007 files come in through the library whole, each with its
// entities.
TEST_F(VelkDwg, DrawingsOf2004And2007ComeInWhole)
{
    for (const char* name : {"2004-Line.dwg", "2004-Arc.dwg", "2004-Text.dwg", "2004-HatchG.dwg",
                             "2007-Line.dwg", "2007-Text.dwg", "2007-Leader.dwg"}) {
        CRoot root;
        int32_t flags = 0;
        CEntBlockRef* placed = ImportDwgFile(
            &root, (fs::path(ZR_DWG_SAMPLES) / name).string().c_str(), &flags, nullptr, 1.0);
        EXPECT_NE(placed, nullptr) << name;
        EXPECT_EQ(flags, 0) << name;
        EXPECT_FALSE(root.GetBlocks().empty()) << name;
    }
}

// Every drawing of the shared samples as the default route's import takes it: every release the
// codec reads (Release 2.10 to 2007) is placed with as many entities in its block as the codec
// finds in its model space, a polyline's vertices and an insert's attributes counted with it (two
// samples draw only in their blocks); 2010 is refused.
TEST_F(VelkDwg, EverySharedSampleIsPlacedOrRefused)
{
    int placedCount = 0, refused = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(ZR_DWG_SAMPLES))) {
        if (entry.path().extension() != ".dwg") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const bool readable = name.rfind("2010-", 0) != 0;
        CRoot root;
        int32_t flags = 0;
        CEntBlockRef* placed =
            ImportDwgFile(&root, entry.path().string().c_str(), &flags, nullptr, 1.0);
        if (!readable) {
            EXPECT_EQ(placed, nullptr);
            EXPECT_EQ(flags, kDwgFlagCannotRead);
            refused++;
            continue;
        }
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(flags, 0);
        CBlock* drawing = placed->GetBlock();
        ASSERT_NE(drawing, nullptr);
        const bool empty = name == "2000-PolyLine2D.dwg" || name == "r2.10-block.dwg";
        EXPECT_EQ(drawing->GetEntities().empty(), empty);
        dwg::Drawing* d = dwg::OpenDrawing(entry.path().string().c_str());
        ASSERT_NE(d, nullptr);
        size_t top = 0;
        for (const dwg::Entity& e : d->blocks[0].entities)
            top += e.kind != dwg::Kind::Vertex && e.kind != dwg::Kind::SeqEnd &&
                   e.kind != dwg::Kind::Attrib;
        dwg::CloseDrawing(d);
        EXPECT_EQ(drawing->GetEntities().size(), top);
        placedCount++;
    }
    EXPECT_EQ(placedCount, 32);
    EXPECT_EQ(refused, 1);
}

// A DWG with one damaged object opens without it, and the import passes the library's flag on.
TEST_F(VelkDwg, ARecoveredDrawingIsImportedWithItsFlag)
{
    const std::string good = Slurp(fs::path(ZR_DWG_SAMPLES) / "example-r14.dwg");
    const fs::path damaged = dir() / "damaged.dwg";
    int tries = 0;
    bool recovered = false;
    for (size_t at = good.size() / 4; at < good.size() / 2 && !recovered; at += 101, tries++) {
        std::string bytes = good;
        bytes[at] = char(bytes[at] ^ 0x5A);
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes;
        CRoot root;
        int32_t flags = 0;
        CEntBlockRef* placed = ImportDwgFile(&root, damaged.string().c_str(), &flags, nullptr, 1);
        if (flags & kDwgFlagRecovered) {
            recovered = true;
            EXPECT_NE(placed, nullptr);
            EXPECT_EQ(flags & kDwgFlagCannotRead, 0);
        }
    }
    EXPECT_TRUE(recovered) << tries << " damaged copies";
}

// Inserts nested in each other: a block inserting the next ten times, thirteen deep (10^13 lines),
// or a grid insert of 32767 x 32767 whose block holds another. Every walk over the import (its
// extent, its shapes, a pick) ends within one budget and says it was cut; a drawing of 1,000
// lines in three levels is walked whole.
TEST_F(VelkDwg, NestedInsertsAreWalkedWithinABudget)
{
    auto insert = [](const std::string& block, int columns, int rows) {
        std::string t = "0\nINSERT\n8\n0\n2\n" + block + "\n10\n0\n20\n0\n30\n0\n";
        if (columns > 1 || rows > 1)
            t += "70\n" + std::to_string(columns) + "\n71\n" + std::to_string(rows) +
                 "\n44\n1\n45\n1\n";
        return t;
    };
    auto nested = [&](int depth, int each, int columns, int rows) {
        std::string t = "0\nSECTION\n2\nBLOCKS\n";
        for (int i = 0; i < depth; i++) {
            t += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
            if (i + 1 < depth)
                for (int k = 0; k < each; k++)
                    t += insert("B" + std::to_string(i + 1), columns, rows);
            else
                t += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
            t += "0\nENDBLK\n8\n0\n";
        }
        t += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + insert("B0", columns, rows) +
             "0\nENDSEC\n0\nEOF\n";
        return t;
    };
    struct Case {
        const char* name;
        std::string text;
        bool cut;
    };
    const Case cases[] = {{"three-deep.dxf", nested(4, 10, 1, 1), false},
                          {"thirteen-deep.dxf", nested(13, 10, 1, 1), true},
                          {"grid-in-grid.dxf", nested(3, 1, 32767, 32767), true}};
    struct Lines final : CShapeSink {
        void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { count++; }
        int64_t count = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir() / c.name;
        std::ofstream(file, std::ios::binary) << c.text;
        CRoot root;
        int32_t flags = 0;
        for (int k = 0; k < 1200; k++) {
            CRoot r;
            int32_t f = 0;
            ImportDwgFile(&r, file.string().c_str(), &f, nullptr, 1.0);
        }
        CEntBlockRef* placed = ImportDwgFile(&root, file.string().c_str(), &flags, nullptr, 1.0);
        ASSERT_NE(placed, nullptr);
        CBlockInfo extent, shapes, pick;
        CBoundBox3D box;
        placed->AddExtents(&box, extent);
        EXPECT_EQ(extent.WasCut(), c.cut);
        EXPECT_FALSE(box.IsEmpty());
        Lines lines;
        placed->MakeShapes(shapes, &lines);
        EXPECT_EQ(shapes.WasCut(), c.cut);
        EXPECT_LE(lines.count, CBlockInfo::kMaxExpanded);
        if (!c.cut) {
            EXPECT_EQ(lines.count, 1000);
        }
        placed->Pick(CPoint2D(-1e9, -1e9), pick);
        EXPECT_EQ(pick.WasCut(), c.cut);
    }
}

// A group code or a number past what a code or an integer can hold is damage the import tells
// of, never the end of the program, also after a thousand imports refused so (the mutation
// test's drawing of grid inserts nested three deep, with such a code in its innermost block or
// such counts in an insert, ended the program at its 1,088th refusal); a good drawing still comes
// in after them.
TEST_F(VelkDwg, GroupCodesAndNumbersOutOfRangeAreRefusedAsDamageEveryTime)
{
    // The innermost block's base point ends with the code given, its value 0.
    auto nested = [](const std::string& code, const std::string& columns) {
        std::string t = "0\nSECTION\n2\nBLOCKS\n";
        for (int i = 0; i < 3; i++) {
            t += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(i) + "\n70\n0\n10\n0\n20\n0\n" +
                 (i == 2 ? code : "30") + "\n0\n";
            t += i < 2 ? "0\nINSERT\n8\n0\n2\nB" + std::to_string(i + 1) +
                             "\n10\n0\n20\n0\n30\n0\n70\n" + columns + "\n71\n3\n44\n2\n45\n2\n"
                       : "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
            t += "0\nENDBLK\n8\n0\n";
        }
        return t + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB0\n10\n0\n20\n0\n"
                   "30\n0\n70\n4\n71\n3\n44\n2\n45\n2\n0\nENDSEC\n0\nEOF\n";
    };
    // A code out of range is damage; a count out of range reads as no grid at all or is refused.
    struct Case {
        const char* name;
        std::string text;
        bool refused;
    };
    const Case cases[] = {{"code-2147483648.dxf", nested("2147483648", "4"), true},
                          {"code-minus.dxf", nested("-2147483649", "4"), true},
                          {"code-huge.dxf", nested("99999999999999999999", "4"), true},
                          {"columns-2147483648.dxf", nested("30", "2147483648"), false},
                          {"columns-minus.dxf", nested("30", "-2147483649"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir() / c.name;
        std::ofstream(file, std::ios::binary) << c.text;
        CRoot root;
        int32_t flags = 0;
        CEntBlockRef* placed = ImportDwgFile(&root, file.string().c_str(), &flags, nullptr, 1.0);
        if (c.refused) {
            EXPECT_EQ(placed, nullptr);
        }
        if (placed) {
            CBlockInfo shapes;
            struct Lines final : CShapeSink {
                void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
            } lines;
            placed->MakeShapes(shapes, &lines);
        } else {
            EXPECT_EQ(flags, kDwgFlagCannotRead);
        }
    }
    const std::string damaged = (dir() / cases[0].name).string();
    int refused = 0;
    for (int k = 0; k < 1200; k++) {
        CRoot root;
        int32_t flags = 0;
        refused += !ImportDwgFile(&root, damaged.c_str(), &flags, nullptr, 1.0) &&
                   flags == kDwgFlagCannotRead;
    }
    EXPECT_EQ(refused, 1200);
    const fs::path good = dir() / "good.dxf";
    std::ofstream(good, std::ios::binary) << nested("30", "4");
    CRoot root;
    int32_t flags = 0;
    EXPECT_NE(ImportDwgFile(&root, good.string().c_str(), &flags, nullptr, 1.0), nullptr);
    EXPECT_EQ(flags, 0);
}

TEST_F(VelkDwg, ExternalReferencesBesideTheDrawingOrMissing)
{
    const fs::path fixtures(ZR_DWG_FIXTURES);
    const fs::path host = Copy(fixtures / "xref-host.dxf", "xref-host.dxf");
    {
        // Recorded as a bare name, so it is not found from the current folder: beside the host.
        const fs::path part = Copy(fixtures / "xref-part.dxf", "xref-part.dxf");
        CRoot root;
        int32_t flags = 0;
        std::vector<CBlock*> missing;
        ASSERT_NE(ImportDwgFile(&root, host.string().c_str(), &flags, &missing, 1.0), nullptr);
        EXPECT_EQ(flags & kDwgFlagXRefsMissing, 0);
        EXPECT_TRUE(missing.empty());
        std::vector<CBlock*> xrefs;
        root.ListXRefBlocks(&xrefs);
        ASSERT_EQ(xrefs.size(), 1u);
        EXPECT_EQ(fs::path(xrefs[0]->GetXRefPath()), part);
        // The reference's drawing is placed inside its block.
        int refs = 0;
        for (const auto& [h, e] : xrefs[0]->GetEntities()) refs += e->GetType() == kDwgEntBlockRef;
        EXPECT_EQ(refs, 1);
        fs::remove(part);
    }
    CRoot root;
    int32_t flags = 0;
    std::vector<CBlock*> missing;
    ASSERT_NE(ImportDwgFile(&root, host.string().c_str(), &flags, &missing, 1.0), nullptr);
    EXPECT_EQ(flags, kDwgFlagXRefsMissing);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_STREQ(missing[0]->GetXRefPath(), "xref-part.dxf");
}

TEST_F(VelkDwg, AWriteThatDidNotHappenIsAFailure)
{
    const fs::path source = fs::path(ZR_DWG_FIXTURES) / "entities-2000.dxf";
    CVelkDwg ours;
    ASSERT_EQ(ours.ok_, 1);
    int32_t flags = 0;
    velkdwg::RootRecord* tree = ours.DwgLoad_(source.string().c_str(), &flags);
    ASSERT_NE(tree, nullptr);
    const fs::path old = dir() / "old.dwg";
    std::ofstream(old, std::ios::binary) << "the user's earlier file";
    // A write-protected file is kept as it was.
    const fs::path locked = dir() / "locked.dwg";
    std::ofstream(locked, std::ios::binary) << "write-protected";
    fs::permissions(locked,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    struct {
        const char* why;
        fs::path target;
        int32_t version, kind, reason;
    } rows[] = {
        {"no such folder", dir() / "none" / "a.dwg", 8, 0, velkdwg::kSaveNoFolder},
        {"a write-protected file", locked, 8, 0, velkdwg::kSaveDenied},
        {"an unknown version code of DWG", dir() / "seven.dwg", 7, 0, velkdwg::kSaveNotWritable},
        {"an unknown version code", dir() / "seven.dxf", 7, 1, velkdwg::kSaveNotWritable},
        {"an unknown file kind", dir() / "kind.dwg", 8, 3, velkdwg::kSaveNotWritable}};
    for (auto& row : rows) {
        flags = 0;
        int32_t reason = -1;
        EXPECT_FALSE(SaveRecordTree(ours, row.target.string().c_str(), &flags, tree, row.version,
                                    row.kind, &reason))
            << row.why;
        EXPECT_EQ(flags, kDwgFlagCannotWrite) << row.why;
        EXPECT_EQ(reason, row.reason) << row.why;
        EXPECT_EQ(fs::exists(row.target), row.target == locked) << row.why;
    }
    EXPECT_EQ(Slurp(locked), "write-protected");
    fs::permissions(locked, fs::perms::owner_write, fs::perm_options::add);
    // DXB, and DXF and DWG of R12 are written.
    for (auto [name, version, kind] :
         {std::tuple {"a.dxb", 8, 2}, std::tuple {"r12.dxf", 4, 1}, std::tuple {"r12.dwg", 4, 0}}) {
        flags = 0;
        EXPECT_TRUE(
            SaveRecordTree(ours, (dir() / name).string().c_str(), &flags, tree, version, kind))
            << name;
        EXPECT_EQ(flags, 0) << name;
    }
    {
        // A library that answers success and writes nothing: the old file is not taken for new.
        SetVelkDwgLibraryFile("velkdwg_500.dll");
        CVelkDwg fake;
        ASSERT_EQ(fake.ok_, 1);
        for (const fs::path& target : {old, dir() / "never.dwg"}) {
            flags = 0;
            int32_t reason = -1;
            EXPECT_FALSE(
                SaveRecordTree(fake, target.string().c_str(), &flags, tree, 8, 0, &reason));
            EXPECT_EQ(flags, kDwgFlagCannotWrite) << target;
            EXPECT_EQ(reason, kDwgSaveNotThere) << target;
        }
        EXPECT_EQ(Slurp(old), "the user's earlier file");
    }
    // A refused write (a version code of no release) over an existing file leaves it as it was; a
    // good one replaces it, in 2007 and 2004 as in 2000.
    flags = 0;
    EXPECT_FALSE(SaveRecordTree(ours, old.string().c_str(), &flags, tree, 7, 0));
    EXPECT_EQ(flags, kDwgFlagCannotWrite);
    EXPECT_EQ(Slurp(old), "the user's earlier file");
    flags = 0;
    int32_t reason = -1;
    EXPECT_TRUE(SaveRecordTree(ours, old.string().c_str(), &flags, tree, 10, 0, &reason));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(reason, velkdwg::kSaveWritten);
    EXPECT_EQ(Slurp(old).rfind("AC1021", 0), 0u);
    flags = 0;
    EXPECT_TRUE(SaveRecordTree(ours, old.string().c_str(), &flags, tree, 9, 0));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(Slurp(old).rfind("AC1018", 0), 0u);
    velkdwg::RootRecord* again = ours.DwgLoad_(old.string().c_str(), &flags);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(flags, 0);
    ours.DwgFreeData_(again);
    flags = 0;
    EXPECT_TRUE(SaveRecordTree(ours, old.string().c_str(), &flags, tree, 8, 0));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(Slurp(old).rfind("AC1015", 0), 0u);
    ours.DwgFreeData_(tree);
}

TEST_F(VelkDwg, ThePreviewOfADrawingWithAThumbnailIsADib)
{
    // A drawing that has a thumbnail: the codec's fixture written as DWG keeps none, so the
    // sample files are tried until one holds a preview.
    const fs::path samples(ZR_DWG_SAMPLES);
    int withPreview = 0;
    for (const char* name :
         {"example-r14.dwg", "2000-entities-2d.dwg", "2000-Line.dwg", "2004-Line.dwg"}) {
        DwgPreviewData* preview = nullptr;
        GetDwgPreview((samples / name).string().c_str(), &preview);
        if (!preview) continue;
        withPreview++;
        EXPECT_EQ(preview->parts[0], nullptr);
        EXPECT_EQ(preview->parts[2], nullptr);
        ASSERT_NE(preview->parts[1], nullptr);
        // A packed DIB: its info header's size first, then the picture.
        CByteBuffer* dib = preview->parts[1];
        ASSERT_GT(dib->GetLength(), 40);
        uint32_t headerSize = 0;
        memcpy(&headerSize, dib->GetItem(0), 4);
        EXPECT_EQ(headerSize, 40u) << name;
        const fs::path bmp = fs::path(ZrGetProgramDir()) / "artifacts" / "velkdwg" /
                             (fs::path(name).stem().string() + "-preview.dib");
        fs::create_directories(bmp.parent_path());
        std::ofstream(bmp, std::ios::binary)
            .write(reinterpret_cast<const char*>(dib->GetItem(0)), dib->GetLength());
        delete preview;
    }
    EXPECT_GE(withPreview, 2);  // the 2004 sample's among them
    DwgPreviewData* none = nullptr;
    GetDwgPreview((dir() / "none.dwg").string().c_str(), &none);
    EXPECT_EQ(none, nullptr);
}

// Releases before 2004 keep no true colours: a layer and an entity of the plan's colours come
// back in the palette colour nearest to theirs, not in the black of index 7.
TEST_F(VelkDwg, TrueColoursGoToOlderReleasesAsTheirNearestIndex)
{
    const fs::path source = fs::path(ZR_DWG_FIXTURES) / "entities-2000.dxf";
    CVelkDwg ours;
    ASSERT_EQ(ours.ok_, 1);
    int32_t flags = 0;
    velkdwg::RootRecord* tree = ours.DwgLoad_(source.string().c_str(), &flags);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->layers && tree->layers->count > 0);
    const velkdwg::BlockRecord* model = nullptr;
    for (int32_t b = 0; b < tree->blocks->count; b++)
        if (tree->blocks->items[b]->handle == tree->modelSpace) model = tree->blocks->items[b];
    ASSERT_TRUE(model && model->entities && model->entities->count > 0);
    // The nearest index by the palette the program draws with, first on ties.
    auto nearest = [](rgb c) {
        int best = 0, bestDistance = 1 << 30;
        for (int i = 1; i <= 255; i++) {
            const rgb p = CColor::Index(i).GetRgb();
            const int dr = GetRgbRed(p) - GetRgbRed(c), dg = GetRgbGreen(p) - GetRgbGreen(c),
                      db = GetRgbBlue(p) - GetRgbBlue(c);
            if (dr * dr + dg * dg + db * db < bestDistance)
                best = i, bestDistance = dr * dr + dg * dg + db * db;
        }
        return best;
    };
    // Antique white and a wood brown of the plan's materials, on a layer and on an entity.
    const rgb white = MakeRgb(250, 235, 215), wood = MakeRgb(160, 110, 60);
    velkdwg::LayerRecord* layer = tree->layers->items[0];
    const std::string layerName = layer->name ? layer->name : "";
    layer->color = CColor(white).ToRecordColor();
    // The model's first line, found again as the first line read back.
    auto firstLine = [](const velkdwg::RootRecord& r) -> velkdwg::EntityRecord* {
        for (int32_t b = 0; b < r.blocks->count; b++) {
            const velkdwg::BlockRecord* block = r.blocks->items[b];
            if (block->handle != r.modelSpace || !block->entities) continue;
            for (int32_t i = 0; i < block->entities->count; i++)
                if (block->entities->items[i]->kind == velkdwg::kRecLine)
                    return block->entities->items[i];
        }
        return nullptr;
    };
    velkdwg::EntityRecord* entity = firstLine(*tree);
    ASSERT_NE(entity, nullptr);
    entity->color = CColor(wood).ToRecordColor();
    ASSERT_NE(nearest(white), 7);
    ASSERT_NE(nearest(wood), 7);
    for (auto [name, version, kind, trueColours] :
         {std::tuple {"colours.dwg", 8, 0, false}, std::tuple {"colours.dxf", 8, 1, false},
          std::tuple {"colours-r12.dxf", 4, 1, false},
          std::tuple {"colours-2004.dwg", 9, 0, true}}) {
        SCOPED_TRACE(name);
        const fs::path target = dir() / name;
        flags = 0;
        ASSERT_TRUE(SaveRecordTree(ours, target.string().c_str(), &flags, tree, version, kind));
        velkdwg::RootRecord* back = ours.DwgLoad_(target.string().c_str(), &flags);
        ASSERT_NE(back, nullptr);
        const velkdwg::LayerRecord* read = nullptr;
        for (int32_t i = 0; back->layers && i < back->layers->count; i++)
            if (layerName == (back->layers->items[i]->name ? back->layers->items[i]->name : ""))
                read = back->layers->items[i];
        const velkdwg::EntityRecord* readEntity = firstLine(*back);
        EXPECT_NE(read, nullptr) << layerName;
        // DWG 2004 keeps the true colours of entities; its layers take the nearest index too.
        if (read) {
            EXPECT_EQ(CColor::FromRecord(read->color).GetRgb(),
                      CColor::Index(nearest(white)).GetRgb());
        }
        EXPECT_NE(readEntity, nullptr);
        if (readEntity) {
            const CColor c = CColor::FromRecord(readEntity->color);
            EXPECT_EQ(c.GetRgb(), trueColours ? wood : CColor::Index(nearest(wood)).GetRgb());
        }
        ours.DwgFreeData_(back);
    }
    ours.DwgFreeData_(tree);
}

// The woods and plain colours of aci_check.py's table on the model's first ten entities (lines,
// a point, a circle, arcs and texts), written as DXF 2000 and of Release 12 for ezdxf to read
// back the index each stands in for.
TEST_F(VelkDwg, TheColourTableGoesToOlderReleasesForTheIndependentReader)
{
    const fs::path source = fs::path(ZR_DWG_FIXTURES) / "entities-2000.dxf";
    CVelkDwg ours;
    ASSERT_EQ(ours.ok_, 1);
    int32_t flags = 0;
    velkdwg::RootRecord* tree = ours.DwgLoad_(source.string().c_str(), &flags);
    ASSERT_NE(tree, nullptr);
    velkdwg::BlockRecord* model = nullptr;
    for (int32_t b = 0; b < tree->blocks->count; b++)
        if (tree->blocks->items[b]->handle == tree->modelSpace) model = tree->blocks->items[b];
    ASSERT_TRUE(model && model->entities);
    // Birch, maple, beech, oak, walnut, antique white, white, black, red, mid grey.
    const rgb table[] = {MakeRgb(232, 213, 176), MakeRgb(222, 184, 135), MakeRgb(200, 160, 110),
                         MakeRgb(190, 150, 100), MakeRgb(100, 70, 40),   MakeRgb(250, 235, 215),
                         MakeRgb(255, 255, 255), MakeRgb(0, 0, 0),       MakeRgb(255, 0, 0),
                         MakeRgb(128, 128, 128)};
    const int32_t n = int32_t(std::size(table));
    ASSERT_GE(model->entities->count, n);
    for (int32_t i = 0; i < n; i++)
        model->entities->items[i]->color = CColor(table[i]).ToRecordColor();
    const fs::path out = fs::path(ZrGetProgramDir()) / "artifacts" / "velkdwg" / "aci";
    fs::create_directories(out);
    for (auto [name, version] : {std::pair {"table-2000.dxf", 8}, std::pair {"table-r12.dxf", 4}}) {
        const fs::path target = out / name;
        std::error_code ignored;
        fs::remove(target, ignored);
        flags = 0;
        EXPECT_TRUE(SaveRecordTree(ours, target.string().c_str(), &flags, tree, version, 1))
            << name;
        EXPECT_TRUE(fs::exists(target)) << name;
    }
    ours.DwgFreeData_(tree);
}
