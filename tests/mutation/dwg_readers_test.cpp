// The DWG/DXF codec's readers in the mutation test of every reader: damaged copies of the DXF
// fixtures (tools/make-dxf-fixtures.py), of binary copies of them, and of DWG files (eight of the
// drawing program's, R2.10 to 2007, the fixtures as the codec writes them in R12, R13, 2000, 2004
// and 2007: Release 12's records, tables and CRCs, 2004's page and section maps, compressed
// pages and encrypted header among the damaged places, 2007's
// coded header, maps and pages, whose parity mends what it can, and its texts' streams).
#include <string>

#include "kernel/arch/win32/sysdep/os/dll.h"
#include "libs/dwg/toolkit.h"
#include "libs/velkdwg/records.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

volatile size_t gDwgTouched = 0;

// Good means read whole: a drawing whose damaged objects were skipped is a clear error too.
bool ReadDrawing(const std::string& path)
{
    dwg::Drawing* d = dwg::OpenDrawing(path.c_str());
    if (!d) return false;
    size_t sum = 0;
    for (const dwg::Block& b : d->blocks) sum += b.entities.size();
    gDwgTouched = sum;
    bool whole = !d->recovered;
    dwg::CloseDrawing(d);
    return whole;
}

const std::filesystem::path kFixtures = kTestData / "libs/dwg/data";

}  // namespace

TEST_F(Readers, DxfAscii)
{
    ReaderSpec spec {"dxf ascii", Seeds(kFixtures, ".dxf"), CaseFile("x.dxf")};
    spec.text = true;
    spec.read = ReadDrawing;
    Run(spec);
}

// Seeds written by the codec itself from the fixtures: binary DXF, and DWG of each release.
class DwgReaders : public Readers {
protected:
    std::vector<std::filesystem::path> Written(dwg::FileKind kind, const char* suffix)
    {
        std::vector<std::filesystem::path> seeds;
        std::filesystem::create_directories(SeedFolder());
        int n = 0;
        for (const auto& fixture : Seeds(kFixtures, ".dxf")) {
            dwg::Drawing* d = dwg::OpenDrawing(fixture.string().c_str());
            EXPECT_NE(d, nullptr) << fixture;
            if (!d) continue;
            for (dwg::Version v : {dwg::Version::AC1009, dwg::Version::AC1012, dwg::Version::AC1015,
                                   dwg::Version::AC1018, dwg::Version::AC1021}) {
                std::filesystem::path seed = SeedFolder() / ("seed" + std::to_string(n++) + suffix);
                dwg::SaveOptions o;
                o.binaryDxf = kind == dwg::FileKind::Dxf;
                EXPECT_TRUE(dwg::SaveDrawing(d, seed.string().c_str(), kind, v, &o));
                seeds.push_back(seed);
                if (kind == dwg::FileKind::Dxf) break;
            }
            dwg::CloseDrawing(d);
        }
        return seeds;
    }
};

TEST_F(DwgReaders, DxfBinary)
{
    ReaderSpec spec {"dxf binary", Written(dwg::FileKind::Dxf, ".dxf"), CaseFile("x.dxf")};
    spec.text = false;
    spec.truncationFails = true;  // a binary file ends with its EOF
    spec.read = ReadDrawing;
    Run(spec);
}

TEST_F(DwgReaders, Dwg)
{
    std::vector<std::filesystem::path> seeds = Written(dwg::FileKind::Dwg, ".dwg");
    for (const char* sample :
         {"2000-entities-2d.dwg", "example-r14.dwg", "2004-Polyline.dwg", "2007-Text.dwg",
          "r11-entities-3d.dwg", "r10-entities.dwg", "r9-entities.dwg", "r2.10-entities.dwg"})
        seeds.push_back(SourceFolder(ZR_DWG_SAMPLES) / sample);
    ReaderSpec spec {"dwg", seeds, CaseFile("x.dwg")};
    spec.text = false;
    spec.truncationFails = true;  // the object map lies at the end
    spec.read = ReadDrawing;
    Run(spec);
}

// The same damaged files through velkdwg.dll (beside the test as beside the program): a file it
// cannot read gives no tree and the flag 0x800000, one whose damaged objects were skipped a tree
// and 0x10.
TEST_F(Readers, DwgThroughTheExchangeLibrary)
{
    ZrModule library = ZrLoadProgramLibrary("velkdwg.dll");
    ASSERT_NE(library, nullptr);
    auto load = ZrGetFunction<velkdwg::RootRecord* (*)(const char*, int32_t*)>(library, "DwgLoad");
    auto freeTree = ZrGetFunction<void (*)(velkdwg::RootRecord*)>(library, "DwgFreeData");
    ASSERT_TRUE(load && freeTree);
    std::vector<std::filesystem::path> seeds = Seeds(kFixtures, ".dxf");
    for (const char* sample : {"example-r13.dwg", "2000-entities-2d.dwg"})
        seeds.push_back(SourceFolder(ZR_DWG_SAMPLES) / sample);
    ReaderSpec reader {"velkdwg", seeds, CaseFile("x.dwg")};
    reader.text = false;
    reader.cases = 120;
    reader.read = [&](const std::string& path) {
        int32_t flags = 0;
        velkdwg::RootRecord* tree = load(path.c_str(), &flags);
        EXPECT_EQ(tree == nullptr, (flags & 0x800000) != 0) << path;
        if (!tree) return false;
        freeTree(tree);
        return (flags & 0x10) == 0;
    };
    Run(reader);
    ZrFreeLibrary(library);
}

}  // namespace mutation
