// The reader of surface tables (.srf files, the default table and the drawing's property
// Surfaces) in the mutation test of every file reader: damaged copies of tables the program
// writes, read alone and against a declared table.
#include <cstring>
#include <string>

#include "kernel/basic/colour.h"
#include "kernel/basic/iobuf.h"
#include "kernel/custom/surface/surface.h"
#include "std/superdraw/surface/surface.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

volatile size_t gSurfacesTouched = 0;

// Reads every part of every surface, so that a wrong count or a bad string shows as a fault.
void TouchTable(const SurfaceTable* table)
{
    size_t sum = 0;
    for (const char* name : {"Body", "Front", "Top", "Declared", "TopFace", "LineFace"}) {
        const SurfaceRecord* s = GetSurface(table, name);
        if (!s) continue;
        sum += std::strlen(s->name) + std::strlen(s->label) + static_cast<size_t>(s->type);
        if (s->color)
            sum += std::strlen(s->color->name) + std::strlen(s->color->category) +
                   std::strlen(s->color->definedName) + s->color->colour;
        if (s->state) sum += std::strlen(s->state->name);
        if (s->texture) sum += std::strlen(s->texture->name);
        if (s->textureSpace) sum += std::strlen(s->textureSpace->kindName);
    }
    sum += static_cast<size_t>(CountSurfaces(table));
    gSurfacesTouched = sum;
}

// A table with a surface of each kind and every part, written by the program.
void WriteSeed(const std::filesystem::path& path)
{
    SurfaceTable* table = NewSurfaceTable();
    PutStdSurface(table, NewSurface("Body", "BoxBody", kSurfaceState, 1, nullptr,
                                    NewSurfaceMaterialName("Beech"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    SurfaceRecord* front =
        NewSurface("Front", "BoxFront", kSurfaceRgb, 0,
                   NewSurfaceColor(MakeRgb(200, 30, 30), "Custom", "Wood", "Oak"), nullptr, nullptr,
                   NewTextureSpace("cylindrical", 1));
    front->external = NewSurfaceExternalRef("source", "material");
    PutStdSurface(table, front);
    PutStdSurface(table, NewSurface("Top", "BoxTop", kSurfaceTexture, 0, nullptr, nullptr,
                                    NewSurfaceMaterialName("textures/wood-oak.jpg"),
                                    NewTextureSpace("arbitrary plane", 1)));
    SetSurfaceTableCurrent(table, "Front");
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(path.string().c_str(), "wb"), 1);
    BinSaveSurfaceTable(table);
    ASSERT_EQ(BinClose(), 0);
    DeleteSurfaceTable(table);
}

bool ReadTable(const std::string& path, const SurfaceTable* declared)
{
    ResetBinErrorCount();
    SetBinFileMode(1);
    if (!BinOpen(path.c_str(), "rb")) return false;
    SurfaceTable* table = BinLoadSurfaceTable(declared);
    TouchTable(table);
    const bool ok = table != nullptr && BinErrorCount() == 0;
    DeleteSurfaceTable(table);
    BinClose();
    ClearBinError();
    return ok;
}

}  // namespace

TEST_F(Readers, SurfaceTables)
{
    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path seed = SeedFolder() / "table.srf";
    WriteSeed(seed);
    ReaderSpec spec {"surface tables", {seed}, CaseFile("x.srf")};
    spec.text = false;
    spec.read = [](const std::string& path) { return ReadTable(path, nullptr); };
    Run(spec);
}

// Read against a class's declared surfaces: the declared ones the file lacks are kept.
TEST_F(Readers, SurfaceTablesAgainstDeclaredOnes)
{
    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path seed = SeedFolder() / "declared.srf";
    WriteSeed(seed);
    SurfaceTable* declared = NewSurfaceTable();
    PutStdSurface(declared, NewSurface("Body", "BoxBody", kSurfaceState, 1, nullptr,
                                       NewSurfaceMaterialName("Birch"), nullptr, nullptr));
    PutStdSurface(declared, NewSurface("Declared", "BoxSide", kSurfaceRgb, 0,
                                       NewSurfaceColor(MakeRgb(1, 2, 3), "Custom", " ", " "),
                                       nullptr, nullptr, nullptr));
    ReaderSpec spec {"surface tables against declared ones", {seed}, CaseFile("y.srf")};
    spec.text = false;
    spec.read = [declared](const std::string& path) { return ReadTable(path, declared); };
    Run(spec);
    DeleteSurfaceTable(declared);
}

// The superdraw surfaces' defaults file: whatever it holds, a table read from it has both the
// fill and the outline.
TEST_F(Readers, SuperDrawSurfaceDefaults)
{
    std::filesystem::create_directories(SeedFolder());
    const std::filesystem::path seed = SeedFolder() / "stdsurfacedefault";
    SurfaceTable* factory = NewFactorySurfaceTable();
    SetBinFileMode(1);
    ASSERT_EQ(BinOpen(seed.string().c_str(), "wb"), 1);
    BinSaveSurfaceTable(factory);
    ASSERT_EQ(BinClose(), 0);
    DeleteSurfaceTable(factory);
    ReaderSpec spec {"superdraw surface defaults", {seed}, CaseFile("stdsurfacedefault")};
    spec.text = false;
    spec.read = [](const std::string& path) {
        SurfaceTable* table = LoadSurfaceDefaultsFile(path.c_str());
        TouchTable(table);
        const bool ok = table && GetSurface(table, "TopFace") && GetSurface(table, "LineFace");
        DeleteSurfaceTable(table);
        return ok;
    };
    Run(spec);
}

}  // namespace mutation
