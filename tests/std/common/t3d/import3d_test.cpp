// The 3D model import: the readers of 3DS, binary STL and Viz3I files against fixtures written by
// tests/support/make_models.py from the formats' public descriptions (and against bytes made
// here for each damage), the model caches, the object's plan graph, size and snap, its 3D body in
// the scene kit, its surfaces, the old drawings' conversions, and the dialog's rules.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <windows.h>
// psapi.h needs the types of windows.h
#include <psapi.h>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/core/binload.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/io.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/parse3dbinary.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/surface3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/t3d/dot3dsettings.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/import/model.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;
namespace fs = std::filesystem;

constexpr double kPi = 3.141592653589793;
const fs::path kFixtures = ZR_IMPORT3D_FIXTURES;

// What the writer recorded of a model: "key numbers..." lines.
std::map<std::string, std::vector<double>> Recorded(const char* name)
{
    // A file that cannot be opened gives an empty map, and the tests' want.at() then throws
    // instead of comparing with zeros. A key without numbers gets no entry either, and a line's
    // numbers end at the first word that is not one.
    std::map<std::string, std::vector<double>> values;
    std::ifstream in(kFixtures / name);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        double x;
        while (words >> x) values[key].push_back(x);
    }
    return values;
}

std::string Str(const fs::path& p) { return p.string(); }

// ---- Bytes of STL and 3DS files made here ----

void PutU16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }
// These helpers append the value's bytes as they lie in memory. On Windows that is little-endian,
// the order both STL and 3DS files use.
void PutU32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void PutF(std::string& s, float v) { s.append(reinterpret_cast<const char*>(&v), 4); }

// The layout is 80 bytes of header, a 4-byte count and 50 bytes for a facet: 12 of normal, 36 of
// corners and 2 of attributes. One facet thus makes a file of 134 bytes. The count is a parameter
// of its own, so that a test can let it disagree with the facets written.
std::string Stl(const std::vector<std::array<float, 9>>& facets, uint32_t count)
{
    std::string s(80, ' ');
    PutU32(s, count);
    for (const auto& f : facets) {
        for (int i = 0; i < 3; i++) PutF(s, 0);
        for (float v : f) PutF(s, v);
        PutU16(s, 0);
    }
    return s;
}

// A chunk's length counts its own 6 bytes of id and length as well as the body, so an empty chunk
// says 6. A nonzero lengthDelta makes the length differ from what is really there.
std::string Chunk(uint16_t id, const std::string& body, int32_t lengthDelta = 0)
{
    std::string s;
    PutU16(s, id);
    PutU32(s, static_cast<uint32_t>(6 + body.size() + lengthDelta));
    return s + body;
}

// One object of n triangles over 3 n vertices, with the groups given (face indices).
std::string Object3DS(int n,
                      const std::vector<std::pair<std::string, std::vector<uint16_t>>>& groups,
                      int badVertex = -1)
{
    // No two triangles share a vertex: triangle i uses 3 i, 3 i + 1 and 3 i + 2. With n = 2 the
    // valid indices are 0 to 5, so a badVertex of 6 is the first one beyond the list. It replaces
    // only the first index of the first face.
    std::string verts, faces;
    PutU16(verts, static_cast<uint16_t>(3 * n));
    for (int i = 0; i < 3 * n; i++) {
        PutF(verts, float(i));
        PutF(verts, float(i % 3));
        PutF(verts, 0.5f);
    }
    PutU16(faces, static_cast<uint16_t>(n));
    for (int i = 0; i < n; i++) {
        PutU16(faces, static_cast<uint16_t>(i == 0 && badVertex >= 0 ? badVertex : 3 * i));
        PutU16(faces, static_cast<uint16_t>(3 * i + 1));
        PutU16(faces, static_cast<uint16_t>(3 * i + 2));
        PutU16(faces, 0);
    }
    for (const auto& [name, members] : groups) {
        // A group is a zero-terminated material name, a count and the indices of its faces. It
        // goes inside the face chunk, behind the face list, which is why it is appended to faces
        // before that is wrapped in its own chunk.
        std::string g = name + std::string(1, '\0');
        PutU16(g, static_cast<uint16_t>(members.size()));
        for (uint16_t m : members) PutU16(g, m);
        faces += Chunk(0x4130, g);
    }
    const std::string mesh = Chunk(0x4110, verts) + Chunk(0x4120, faces);
    // The '\0' is added as a character, so it stays in the string and ends the object's name in
    // the file. Written inside the literal it would be lost, since a std::string made from a
    // literal stops at the first zero.
    return Chunk(0x4000, std::string("Obj") + '\0' + Chunk(0x4100, mesh));
}

// The nesting a reader has to walk is main chunk, editor chunk, object, mesh, and then the vertex
// and face lists side by side.
std::string File3DS(const std::string& editor) { return Chunk(0x4D4D, Chunk(0x3D3D, editor)); }

// The model belongs to the caller, who wraps it in a ModelPtr. A refused file gives null, which a
// ModelPtr holds without calling its deleter.
Import3DModel* Read3DS(const std::string& bytes)
{
    return Load3DSModelFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
Import3DModel* ReadStl(const std::string& bytes)
{
    return LoadSTLModelFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// For models read directly from a file or from bytes. Models that GetImport3DModel or
// LoadImport3DModel hand out are shared through the cache and are let go with
// ReleaseImport3DModel, so they must not be put in a ModelPtr.
struct ModelFree {
    void operator()(Import3DModel* m) const { FreeImport3DModel(m); }
};
using ModelPtr = std::unique_ptr<Import3DModel, ModelFree>;

// ---- Readers ----

// The readers as the program runs them (its folders and modes set up).
class Import3DReaders : public Std3DTest { };

TEST_F(Import3DReaders, TheStlCubeMergesItsCornersToEightVertices)
{
    const auto want = Recorded("cube.txt");
    ModelPtr model(LoadSTLModel(Str(kFixtures / "cube.stl").c_str()));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->meshes.size(), 1u);
    const ImportMesh& mesh = model->meshes[0];
    // counts has one entry per polygon, so its size is the number of triangles. The cube's 12
    // facets bring 36 corners, which merge to 8 vertices.
    EXPECT_EQ(mesh.counts.size(), size_t(want.at("triangles")[0]));
    EXPECT_EQ(mesh.VertexCount(), int(want.at("vertices")[0]));
    EXPECT_EQ(mesh.material, "Color");
    double w, d, h;
    MeasureImport3DModel(*model, 1, &w, &d, &h);
    EXPECT_NEAR(w, want.at("max")[0] - want.at("min")[0], 1e-6);
    EXPECT_NEAR(d, want.at("max")[1] - want.at("min")[1], 1e-6);
    EXPECT_NEAR(h, want.at("max")[2] - want.at("min")[2], 1e-6);
    // Every normal of a closed cube points away from its centre.
    for (int v = 0; v < mesh.VertexCount(); v++) {
        // The centre is the middle of the box from (1, 2, 0) to (3, 3.5, 0.75). A positive product
        // of the normal with the way from the centre to the vertex means that the normal points
        // outwards. An inverted winding or a normal left at zero would fail here.
        double dot = 0;
        const double centre[3] = {2, 2.75, 0.375};
        for (int c = 0; c < 3; c++)
            dot += (mesh.vertices[v * 3 + c] - centre[c]) * mesh.normals[v * 3 + c];
        EXPECT_GT(dot, 0) << v;
    }
}

TEST_F(Import3DReaders, StlCornersMergeOnlyWhenBitEqual)
{
    const struct {
        std::vector<std::array<float, 9>> facets;
        int vertices;
    } cases[] = {
        // Two facets sharing an edge share its two vertices.
        {{{0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 1, 0, 0, 1, 0}}, 4},
        // -0.0 and 0.0 are other bytes: other vertices.
        {{{0, 0, 0, 1, 0, 0, 0, 1, 0}, {-0.0f, 0, 0, 1, 0, 0, 0, 1, 0}}, 4},
        {{{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 1, 0}}, 3},
    };
    // Six corners go in for two facets. In the first two rows two of them are shared, which leaves
    // 4 vertices; in the last row the facets are the same and leave 3. The index list keeps three
    // entries per facet even then, so merging drops vertices and no triangles.
    for (const auto& c : cases) {
        ModelPtr model(ReadStl(Stl(c.facets, static_cast<uint32_t>(c.facets.size()))));
        ASSERT_TRUE(model);
        EXPECT_EQ(model->meshes[0].VertexCount(), c.vertices);
        EXPECT_EQ(model->meshes[0].indices.size(), c.facets.size() * 3);
    }
}

TEST_F(Import3DReaders, TheAsciiTestReadsTheTextAfterTheFirstLine)
{
    // Keywords in the first line do not count, so a binary file whose header contains them is
    // still binary. In the third row the 100 bytes skipped are the 99 letters and the "o" of
    // "outer"; "uter loop" remains and still holds a keyword. The last row shows that case is
    // ignored and that 4 kept bytes are enough.
    const struct {
        std::string text;
        int32_t binary;
    } cases[] = {
        {"solid x\n  facet normal 0 0 1\n", 0},
        {"solid facet normal vertex\n" + std::string(60, '\x01'), 1},
        {std::string(99, 'a') + "outer loop", 0},  // no line feed: kept after the 100th byte
        {std::string(100, 'a') + "xyz", 1},        // fewer than 4 kept
        {"x\nabc", 1},
        {"x\nvertex", 0},
        {"x\n\xFF vertex", 1},  // 0xFF ends the text
        {"x\nLOOP", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBinarySTLText(c.text.data(), c.text.size()), c.binary) << c.text;
    EXPECT_EQ(IsBinarySTL(Str(kFixtures / "ascii.stl").c_str()), 0);
    EXPECT_EQ(IsBinarySTL(Str(kFixtures / "solidname.stl").c_str()), 1);
    ModelPtr named(LoadSTLModel(Str(kFixtures / "solidname.stl").c_str()));
    EXPECT_TRUE(named);
    EXPECT_FALSE(ModelPtr(LoadSTLModel(Str(kFixtures / "ascii.stl").c_str())));
}

TEST_F(Import3DReaders, AnStlFileThatCannotHoldItsFacetsIsRefused)
{
    // One facet makes 134 bytes. Cut to 83, the count itself lacks a byte, and cut to 133 the
    // facet does. With the count 0xFFFFFFFF a size worked out in 32 bits would wrap: 50 times the
    // count is -50, and with the 84 bytes of head 34, which this file would seem to hold. A file
    // of no facets is refused too.
    const std::vector<std::array<float, 9>> one = {{0, 0, 0, 1, 0, 0, 0, 1, 0}};
    const struct {
        std::string bytes;
        bool read;
    } cases[] = {
        {Stl(one, 1), true},
        {Stl(one, 2), false},            // one facet short
        {Stl(one, 0xFFFFFFFFu), false},  // a count no file holds
        {Stl(one, 1).substr(0, 83), false},
        {Stl(one, 1).substr(0, 133), false},
        {Stl({}, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(ModelPtr(ReadStl(c.bytes))), c.read) << c.bytes.size();
}

TEST_F(Import3DReaders, AnStlFacetCountBelowItsDataOrACornerNotANumberIsRefused)
{
    // The bad corner sits in the second facet, behind a good one, so a reader that looks only at
    // the first facet or keeps what it has read so far would fail the test.
    const std::array<float, 9> good = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float nan = std::nanf(""), inf = HUGE_VALF;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a count below the facets", Stl({good, good}, 1)},
        {"a corner not a number", Stl({good, {0, 0, 0, nan, 0, 0, 0, 1, 0}}, 2)},
        {"an infinite corner", Stl({good, {0, 0, 0, 1, 0, 0, 0, -inf, 0}}, 2)},
    };
    // Every row goes through both readers, the one for bytes in memory and the one for files,
    // since each has to find the damage by itself.
    for (const auto& c : cases) {
        EXPECT_FALSE(ModelPtr(ReadStl(c.bytes))) << c.what;
        // The file's reader, which reads the facets piece by piece, too.
        const fs::path file = dir() / "damaged.stl";
        WriteBytes(file, c.bytes);
        EXPECT_FALSE(ModelPtr(LoadSTLModel(Str(file).c_str()))) << c.what;
    }
    // A pad under one facet after the last is no facet.
    EXPECT_TRUE(ModelPtr(ReadStl(Stl({good, good}, 2) + std::string(49, '\0'))));
}

// The file made so long by its end alone: the system keeps the rest as a hole, no bytes written.
static bool ExtendSparse(const fs::path& file, int64_t size)
{
    HANDLE h = CreateFileA(Str(file).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // The file must exist already, as OPEN_EXISTING creates none. The tests write the head first
    // and extend it afterwards, which leaves the head's bytes in place.
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER at;
    at.QuadPart = size;
    // SetEndOfFile puts the end where the handle's file pointer stands, so the pointer has to be
    // moved first. Both results are joined before the handle is closed, so it is closed on failure
    // too.
    const bool ok = SetFilePointerEx(h, at, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return ok;
}

// Model files larger than the 32-bit program can hold are refused by their size before any of
// them is read: the process takes no more memory for them (sparse files of 1.2 GB, a head of
// each kind and zeros).
TEST_F(Import3DReaders, AModelFileTooLargeIsRefusedBeforeItIsRead)
{
    // The peaks are compared, not the present use, because a peak does not go down again: a large
    // buffer that was taken and freed within a call would still show afterwards.
    PROCESS_MEMORY_COUNTERS before {};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    const std::string binaryHead = Stl({}, 24000000);
    // The heads look like the start of real models, so a refusal cannot rest on an unknown kind.
    // The 3DS head gives its main chunk the length 6 + 0 + 1200000000 - 6, which is exactly the
    // length of the extended file.
    const struct {
        const char* name;
        std::string head;
    } files[] = {
        {"big-ascii.stl", "solid big\n  facet normal 0 0 1\n    outer loop\n"},
        {"big-binary.stl", binaryHead},
        {"big.3ds", Chunk(0x4D4D, "", 1200000000 - 6)},
        {"big.3d", "(Block big (0 0 0)\n (Mesh m 1 3 (3) (0 1 2)\n"},
    };
    for (const auto& f : files) {
        const fs::path file = dir() / f.name;
        WriteBytes(file, f.head);
        // Without the full size the checks below would say nothing about large files, so a failure
        // to extend ends the test here.
        ASSERT_TRUE(ExtendSparse(file, 1200000000)) << f.name;
        EXPECT_TRUE(IsImport3DFileTooLarge(Str(file).c_str())) << f.name;
        EXPECT_EQ(LoadImport3DModel(Str(file).c_str()), nullptr) << f.name;
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(ReadImport3DFileBytes(Str(file).c_str(), &bytes)) << f.name;
        // Removed within the loop, so that no more than one of the large files exists at a time.
        fs::remove(file);
    }
    EXPECT_FALSE(ModelPtr(LoadSTLModel(Str(dir() / "none.stl").c_str())));
    PROCESS_MEMORY_COUNTERS after {};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    // The limit is 64 MiB, about an eighteenth of one of the files. Reading even one of them whole
    // would go far beyond it, while ordinary small allocations stay below.
    EXPECT_LT(after.PeakWorkingSetSize, before.PeakWorkingSetSize + (64u << 20));
    EXPECT_LT(after.PeakPagefileUsage, before.PeakPagefileUsage + (64u << 20));
}

TEST_F(Import3DReaders, The3dsTableGivesOneMeshPerMaterialGroup)
{
    const auto want = Recorded("table.txt");
    ModelPtr model(Load3DSModel(Str(kFixtures / "table.3ds").c_str()));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->meshes.size(), size_t(want.at("meshes")[0]));
    size_t triangles = 0;
    for (const ImportMesh& m : model->meshes) triangles += m.counts.size();
    EXPECT_EQ(triangles, size_t(want.at("triangles")[0]));
    const struct {
        const char* material;
        int vertices;
        float opacity, specularFactor;
        float diffuseRed;
    } meshes[] = {{"Oak", 8, 1.0f, 0.5f, 180 / 255.0f},
                  {"Steel", 8, 0.6f, 1.0f, 160 / 255.0f},
                  {"Glass", 4, 0.3f, 0.8f, 200 / 255.0f}};
    // The order is that of the groups in the file, not that of the alphabet. The red values are
    // written as n / 255 because the file's colours are bytes, while the model holds them from 0
    // to 1.
    for (size_t i = 0; i < 3; i++) {
        const ImportMesh& m = model->meshes[i];
        EXPECT_EQ(m.material, meshes[i].material);
        // Renumbered from 0 within each group.
        EXPECT_EQ(m.VertexCount(), meshes[i].vertices) << m.material;
        // The indices must fit their own mesh: a face that kept its number from the whole object's
        // vertex list would point past the end of a smaller group.
        for (int32_t index : m.indices) EXPECT_LT(index, m.VertexCount());
        EXPECT_NEAR(m.opacity, meshes[i].opacity, 1e-6) << m.material;
        EXPECT_NEAR(m.specularFactor, meshes[i].specularFactor, 1e-6) << m.material;
        EXPECT_NEAR(m.diffuse[0], meshes[i].diffuseRed, 1e-6) << m.material;
    }
    double w, d, h;
    MeasureImport3DModel(*model, 1, &w, &d, &h);
    EXPECT_NEAR(w, want.at("max")[0] - want.at("min")[0], 1e-6);
    EXPECT_NEAR(d, want.at("max")[1] - want.at("min")[1], 1e-6);
    EXPECT_NEAR(h, want.at("max")[2] - want.at("min")[2], 1e-6);
}

TEST_F(Import3DReaders, A3dsObjectWithoutGroupsIsOneDefaultMesh)
{
    ModelPtr model(Read3DS(File3DS(Object3DS(2, {}))));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->meshes.size(), 1u);
    const ImportMesh& m = model->meshes[0];
    EXPECT_EQ(m.material, "CDEFAULT");
    EXPECT_EQ(m.VertexCount(), 6);
    // Without a material group the mesh gets a fixed name, colour and specular factor. Nothing in
    // the file names them, so a change of these defaults shows up here.
    const float diffuse[3] = {1.0f, 0.84f, 0};
    for (int c = 0; c < 3; c++) EXPECT_FLOAT_EQ(m.diffuse[c], diffuse[c]);
    EXPECT_FLOAT_EQ(m.specularFactor, 1.5f);
    // Three groups renumbered, a vertex shared by two groups copied into both.
    ModelPtr three(Read3DS(File3DS(Object3DS(3, {{"A", {0}}, {"B", {1, 2}}, {"C", {2}}}))));
    ASSERT_TRUE(three);
    ASSERT_EQ(three->meshes.size(), 3u);
    // Face 2 is in both B and C, so its three vertices are copied into both. The object's 9
    // vertices become 3 + 6 + 3 = 12.
    const int counts[] = {3, 6, 3};
    for (size_t i = 0; i < 3; i++) EXPECT_EQ(three->meshes[i].VertexCount(), counts[i]);
}

TEST_F(Import3DReaders, ADamaged3dsFileIsRefusedWhole)
{
    const std::string good = Object3DS(2, {{"A", {0, 1}}});
    std::string zeroLength = File3DS(good);
    // The object is the last thing in the file, so size() - good.size() is where its chunk begins,
    // and 2 more skips the id to reach the 4 length bytes. A reader that moved on by a length of
    // zero would stay at the same place forever.
    zeroLength.replace(zeroLength.size() - good.size() + 2, 4, std::string(4, '\0'));
    // Each row damages one rule: the id at the top, lengths against their parent, the end of the
    // data, and indices against their lists. Two triangles have the faces 0 and 1 and the vertices
    // 0 to 5, so 2 and 6 are the first bad ones.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not the main chunk", Chunk(0x4D4E, Chunk(0x3D3D, good))},
        {"a zero-length chunk", zeroLength},
        {"a chunk past its parent", Chunk(0x4D4D, Chunk(0x3D3D, good, 8))},
        {"cut short", File3DS(good).substr(0, 40)},
        {"a group face beyond the list", File3DS(Object3DS(2, {{"A", {0, 2}}}))},
        {"a face vertex beyond the list", File3DS(Object3DS(2, {}, 6))},
        {"header only", std::string("MM", 2)},
        {"a mesh chunk of its header alone",
         File3DS(Chunk(0x4000, std::string("Obj") + '\0' + Chunk(0x4100, "")))},
    };
    for (const auto& c : cases) EXPECT_FALSE(ModelPtr(Read3DS(c.bytes))) << c.what;
    // The same object undamaged is read, so the refusals above come from the damage and not from
    // the way the test builds its chunks.
    EXPECT_TRUE(ModelPtr(Read3DS(File3DS(good))));
}

TEST_F(Import3DReaders, MirroringFlipsYAndKeepsZ)
{
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* block = NewViz3IBlock("b", origin);
    // The mesh lies in a block within the block, so the call on the outer one has to reach nested
    // children as well.
    Viz3IEntity* inner = NewViz3IBlock("inner", origin);
    const int32_t counts[] = {1}, indices[] = {0};
    const float v[] = {2, 3, 1};
    AppendViz3IBlock(inner, NewViz3IMesh("m", 1, counts, indices, 1, v, nullptr));
    AppendViz3IBlock(block, inner);
    MirrorViz3IBlockY(block);
    const Viz3IMesh* m = GetViz3IMesh(GetViz3IBlock(inner)->children[0]);
    EXPECT_NEAR(m->vertices[0], 2, 1e-6);
    EXPECT_NEAR(m->vertices[1], -3, 1e-6);
    EXPECT_EQ(m->vertices[2], 1);
    FreeViz3IEntity(block);
}

TEST_F(Import3DReaders, PrecisionThreeOnEightTrianglesDrawsTheFirstAndTheFifth)
{
    // Triangle t starts at x = t and is half a unit wide and one high. Its place thus tells which
    // triangle a drawn vector comes from.
    std::vector<int32_t> counts(8, 3), indices;
    std::vector<float> vertices;
    for (int t = 0; t < 8; t++) {
        for (int k = 0; k < 3; k++) indices.push_back(t * 3 + k);
        vertices.insert(vertices.end(), {float(t), 0, 0, float(t) + 0.5f, 1, 0, float(t), 1, 0});
    }
    Viz3IEntity* mesh =
        NewViz3IMesh("m", 8, counts.data(), indices.data(), 24, vertices.data(), nullptr);
    // The precision k draws a triangle and then skips k, so the step is k + 1: with 3 the
    // triangles 0 and 4 are drawn, with 6 the triangles 0 and 7, and with 0 all eight.
    const struct {
        int32_t k;
        std::vector<int> drawn;  // counting from 0
    } cases[] = {{0, {0, 1, 2, 3, 4, 5, 6, 7}}, {3, {0, 4}}, {6, {0, 7}}};
    for (const auto& c : cases) {
        // The box starts turned inside out, so that the first point drawn replaces both corners.
        // The caller passes these start values in, and the outline only widens them.
        PointValue lo = MakePoint(1e300, 1e300), hi = MakePoint(-1e300, -1e300);
        Graph* g = BuildImport3DOutline(mesh, c.k, 2.0, &lo, &hi);
        const auto vectors = Vectors(g);
        ASSERT_EQ(vectors.size(), c.drawn.size() * 3) << c.k;
        for (size_t i = 0; i < c.drawn.size(); i++)
            EXPECT_NEAR(vectors[i * 3]->start.x, 2.0 * c.drawn[i], 1e-9) << c.k;
        // At the scale 2 the last drawn triangle ends at 2 * (t + 0.5) = 2 t + 1, which is 9 for t
        // = 4. The box covers only what is drawn, so a coarser outline can be narrower than the
        // model.
        EXPECT_NEAR(hi.x, 2.0 * c.drawn.back() + 1, 1e-9);
        EXPECT_NEAR(hi.y - lo.y, 2, 1e-9);
        DeleteGraph(g);
    }
    FreeViz3IEntity(mesh);
}

TEST_F(Import3DReaders, TheMarginGrowsWithTheLargerSideFromAFloor)
{
    // The margin is 0.018 of the larger side, but at least 0.16: a side of 20 gives 0.36, and 2
    // would give 0.036 and is raised. The last row is the side at which both rules give the same,
    // about 8.89.
    const struct {
        double w, d, m;
    } cases[] = {{20, 8, 0.36}, {8, 20, 0.36}, {2, 1, 0.16},
                 {0, 0, 0.16},  {100, 1, 1.8}, {0.16 / 0.018, 1, 0.16}};
    for (const auto& c : cases)
        EXPECT_NEAR(Import3DMargin(c.w, c.d), c.m, 1e-12) << c.w << " " << c.d;
}

TEST_F(Import3DReaders, ZoomUnitAndSizeAsTheDialogShowsAndRefusesThem)
{
    char text[64];
    // Whole percentages are shown without decimals and others with two, so 0.25 reads "25" and
    // 0.333 reads "33.30".
    const struct {
        double scale;
        const char* zoom;
    } zooms[] = {{0.333, "33.30"}, {0.25, "25"}, {1, "100"}, {0.01, "1"}, {1.255, "125.50"}};
    for (const auto& z : zooms) {
        FormatImport3DZoom(z.scale, text, sizeof text);
        EXPECT_STREQ(text, z.zoom) << z.scale;
    }
    // A unit is held as metres per model unit, while the list shows units per metre: 0.001 is the
    // item "1000". A value that fits no item of the list, such as 0.5, gives null, and so does 0,
    // which has no inverse.
    const struct {
        double unit;
        const char* item;
    } units[] = {{1 / 3.2808398950, "3.2808398950"},
                 {1 / 39.3700787401, "39.3700787401"},
                 {0.001, "1000"},
                 {0.01, "100"},
                 {1, "1"},
                 {0.5, nullptr},
                 {0, nullptr}};
    for (const auto& u : units) {
        const char* item = Import3DUnitItem(u.unit, text, sizeof text);
        if (u.item)
            EXPECT_STREQ(item, u.item) << u.unit;
        else
            EXPECT_EQ(item, nullptr) << u.unit;
    }
    // Text that is empty, is no number or gives zero counts as 100 percent, so a model cannot be
    // scaled away to nothing by an unfinished entry.
    const struct {
        const char* text;
        double factor;
    } parsed[] = {{"50", 0.5}, {"", 1}, {"abc", 1}, {"0", 1}, {"12.5", 0.125}};
    for (const auto& p : parsed) EXPECT_DOUBLE_EQ(ParseImport3DZoom(p.text), p.factor) << p.text;
    // Either side alone can refuse the size. Exactly 1000 still passes and 1000.5 does not, and a
    // side of zero or less counts as no valid dimension.
    const struct {
        double w, d;
        const char* refusal;
    } sizes[] = {{1200, 10, "ObjectTooLarge"},
                 {10, 1000.5, "ObjectTooLarge"},
                 {1000, 1000, nullptr},
                 {0, 5, "FileGivesNoValidDimensions"},
                 {-1, 5, "FileGivesNoValidDimensions"},
                 {0.5, 0.2, nullptr}};
    for (const auto& s : sizes) {
        const char* refusal = Import3DSizeRefusal(s.w, s.d);
        if (s.refusal)
            EXPECT_STREQ(refusal, s.refusal) << s.w << " " << s.d;
        else
            EXPECT_EQ(refusal, nullptr) << s.w << " " << s.d;
    }
    // The kind follows from the file name's ending in either case, without opening the file; an
    // unknown ending gives 0.
    EXPECT_EQ(Import3DKindOf("C:/m/TABLE.3DS"), Import3DModel::k3DS);
    EXPECT_EQ(Import3DKindOf("C:/m/x.3DC"), Import3DModel::kViz3I);
    EXPECT_EQ(Import3DKindOf("C:/m/x.obj"), 0);
}

// ---- The object ----

class Import3D : public Std3DTest {
protected:
    void SetUp() override
    {
        // The base sets the program up first, because the class lookup below depends on it. The
        // scene kit is reset so that bodies made by an earlier test are not found in this one.
        Std3DTest::SetUp();
        ResetSceneKit();
        klass_ = Class("3DImport");
        ASSERT_NE(klass_, nullptr);
    }
    void TearDown() override
    {
        // The model caches go by path and would outlive the test, so each path a test used is
        // released while the program is still set up. Releasing a path the test has already
        // released itself must therefore do no harm.
        for (const std::string& path : released_) ReleaseImport3DModel(path.c_str());
        Std3DTest::TearDown();
        RemoveSceneKit();
    }
    // A copy of the fixture in the scratch folder, so that a test may delete it.
    std::string Copy(const char* name)
    {
        const fs::path to = scratch_.path() / name;
        fs::copy_file(kFixtures / name, to, fs::copy_options::overwrite_existing);
        // The absolute path is what the object stores and what the caches are asked for. Tests can
        // compare it directly with GetImport3DFileName and pass it to GetImport3DModel.
        const std::string path = MakeAbsolutePath(to.string().c_str());
        released_.push_back(path);
        return path;
    }
    Snapper* Import(const std::string& path, double x = 0, double y = 0, double rot = 0)
    {
        Snapper* obj = Place(klass_, x, y, rot, 0);
        // An empty path sets no file, and the reshape then draws the icon. The reshape is also
        // what brings the size, the outline and the snap up to date, so a test that changes a
        // property has to reshape again.
        if (!path.empty()) SetImport3DFile(path.c_str(), obj);
        ReshapeObj(obj);
        return obj;
    }
    static size_t VectorsOf(const Snapper* obj) { return Vectors(GetObjGraph(obj)).size(); }

    SnapperClass* klass_ = nullptr;
    std::vector<std::string> released_;
};

TEST_F(Import3D, ANewImportIsTheIconInABoxHalfAsLargeAgain)
{
    Snapper* obj = Import("");
    // The icon reaches from the "3"'s upper arc at 145 degrees (x = 0.12 cos 145) to the
    // thirteenth "D" stroke's arc (0.28 + 0.13 + 0.19), and from 0 to 0.51 in y.
    const double iconW = 0.60 - 0.12 * std::cos(145 * kPi / 180), iconH = 0.51;
    // The icon is 0.60 + 0.098 = 0.698 wide, because cos 145 is negative, and 0.51 high. Half as
    // large again, the box is about 1.05 by 0.765.
    EXPECT_NEAR(Real(obj, &zcs::width), 1.5 * iconW, 1e-6);
    EXPECT_NEAR(Real(obj, &zcs::depth), 1.5 * iconH, 1e-6);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    const PointValue snap = GetSnapGlobalPos(obj, &zn::none);
    // The snap lies outside the box by the margin, halfway up the right side. At this size 0.018
    // of the width is about 0.02, so the margin is its floor of 0.16.
    EXPECT_NEAR(snap.x, w + 0.16, 1e-9);
    EXPECT_NEAR(snap.y, d / 2, 1e-9);
}

TEST_F(Import3D, TheStlCubeTakesItsSizeAndOutlineAtZoomTimesUnit)
{
    const std::string path = Copy("cube.stl");
    // The cube has 12 facets. Precision 3 draws the facets 0, 4 and 8, which makes 9 vectors, and
    // precision 6 draws 0 and 7, which makes 6. The frame adds none to these counts.
    const struct {
        double scale, unit;
        int32_t precision;
        size_t vectors;  // the outline's and the frame's own: three per drawn facet
    } cases[] = {{1, 1, 0, 36}, {0.5, 1, 0, 36}, {1, 0.01, 3, 9}, {2, 1, 6, 6}};
    for (const auto& c : cases) {
        Snapper* obj = Import(path);
        PutRealProp(obj, &StdCommonProp::ImportFileScale, c.scale);
        PutRealProp(obj, &StdCommonProp::ImportFileModelUnit, c.unit);
        PutProp(obj, &StdCommonProp::ImportFile2DPrecision, c.precision);
        ReshapeObj(obj);
        // Only the product of zoom and unit matters for the geometry. The third row gives 0.01, so
        // the cube of 2 by 1.5 becomes 0.02 by 0.015.
        const double s = c.scale * c.unit;
        EXPECT_NEAR(Real(obj, &zcs::width), 2 * s, 1e-6) << s;
        EXPECT_NEAR(Real(obj, &zcs::depth), 1.5 * s, 1e-6) << s;
        // The plan mirrors y: the lower corner is at (1, -3.5) model units.
        const PointValue offset = GetPointPropOrZero(obj, &StdCommonProp::Import3DOffset);
        // The offset leads from the model's origin to the lower corner of its plan box. The cube
        // reaches from y = 2 to 3.5 in the file, and mirrored its lowest y is -3.5.
        EXPECT_NEAR(offset.x, 1 * s, 1e-6);
        EXPECT_NEAR(offset.y, -3.5 * s, 1e-6);
        EXPECT_EQ(VectorsOf(obj), c.vectors) << c.precision;
        const double m = Import3DMargin(2 * s, 1.5 * s);
        const PointValue snap = GetSnapGlobalPos(obj, &zn::none);
        EXPECT_NEAR(snap.x, 2 * s + m, 1e-6);
        EXPECT_NEAR(snap.y, 0.75 * s, 1e-6);
        RemoveFromAllViews(obj);
    }
}

TEST_F(Import3D, ADeletedOrUnreadableFileShowsACrossAtTheLastSize)
{
    const std::string path = Copy("cube.stl");
    Snapper* obj = Import(path);
    ASSERT_EQ(VectorsOf(obj), 36u);
    fs::remove(path);
    // The reshape looks for the file again and drops the outline once it is gone, although
    // LoadImport3DModel by itself goes on answering from the cache. The object keeps its width and
    // depth, and the cross is two diagonals over them.
    ReshapeObj(obj);
    const auto vectors = Vectors(GetObjGraph(obj));
    ASSERT_EQ(vectors.size(), 2u);
    // The first diagonal ends in the far corner, at the size the object had while its file could
    // be read.
    EXPECT_NEAR(vectors[0]->end.x, 2, 1e-6);
    EXPECT_NEAR(vectors[0]->end.y, 1.5, 1e-6);
    EXPECT_NEAR(Real(obj, &zcs::width), 2, 1e-6);
    // An ASCII file gives no model: the cross over the size it has.
    Snapper* ascii = Import(Copy("ascii.stl"));
    EXPECT_EQ(VectorsOf(ascii), 2u);
    EXPECT_EQ(GetImport3DModel(MakeAbsolutePath((scratch_.path() / "ascii.stl").string().c_str())),
              nullptr);
}

// The vectors of an import's outline (the collection that has its own room for them), in order.
std::vector<const GVector*> OutlineVectors(const Snapper* obj)
{
    // The outline is recognised by its vectors member, which the other collections in the graph
    // leave null. Its children can therefore be cast to GVector without looking at their kind. An
    // object without an outline, such as one that shows the cross, gives an empty list.
    const GCollection* outline = nullptr;
    WalkGraph(GetObjGraph(obj), [&](const Graph* n) {
        if (n->kind == kGCollection && static_cast<const GCollection*>(n)->vectors)
            outline = static_cast<const GCollection*>(n);
    });
    std::vector<const GVector*> out;
    for (const Graph* n = outline ? outline->first : nullptr; n; n = n->next)
        out.push_back(static_cast<const GVector*>(n));
    return out;
}

// Reshaped again and again, an import's outline is made in the memory of the one before: the
// same vectors in the same places, a coarser outline in part of it, the same size and box.
TEST_F(Import3D, AReshapedOutlineIsMadeInTheMemoryOfTheOneBefore)
{
    Snapper* obj = Import(Copy("cube.stl"));
    const std::vector<const GVector*> first = OutlineVectors(obj);
    ASSERT_EQ(first.size(), 36u);
    // The coordinates are copied out now, because later reshapes write into the memory that first
    // points to. Read through those pointers afterwards, the old values would already be replaced.
    std::vector<std::array<double, 4>> points;
    for (const GVector* v : first) points.push_back({v->start.x, v->start.y, v->end.x, v->end.y});
    const RectValue box = GetGraphBounds(GetObjGraph(obj));
    // A sorted copy of the addresses, for the binary search below. The unsorted list is kept as
    // well, since the full outline must come back in the same order.
    const std::vector<const GVector*> sorted = [&] {
        std::vector<const GVector*> v = first;
        std::sort(v.begin(), v.end());
        return v;
    }();
    // The coarser outlines stand between full ones, so the test sees the memory shrink in use and
    // grow back. Three rounds would show an outline that moves to new memory only after some time.
    const struct {
        int32_t precision;
        size_t vectors;
    } cases[] = {{0, 36}, {3, 9}, {0, 36}, {6, 6}, {0, 36}};
    for (int round = 0; round < 3; ++round)
        for (const auto& c : cases) {
            PutProp(obj, &StdCommonProp::ImportFile2DPrecision, c.precision);
            ReshapeObj(obj);
            const std::vector<const GVector*> now = OutlineVectors(obj);
            ASSERT_EQ(now.size(), c.vectors) << c.precision;
            for (const GVector* v : now)
                EXPECT_TRUE(std::binary_search(sorted.begin(), sorted.end(), v)) << c.precision;
            // A coarser outline has other lines and another extent, so only its addresses are
            // checked. Precision 0 must give back the first outline in full.
            if (c.precision != 0) continue;
            // This compares addresses, in order: vector i lies where it lay at first. The loop
            // after it compares what is written there.
            EXPECT_EQ(now, first);
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_EQ((std::array<double, 4> {now[i]->start.x, now[i]->start.y, now[i]->end.x,
                                                  now[i]->end.y}),
                          points[i])
                    << i;
            // Compared exactly and not within a tolerance: the same model reshaped with the same
            // settings must not drift, however often it is done.
            const RectValue again = GetGraphBounds(GetObjGraph(obj));
            EXPECT_EQ(again.x, box.x);
            EXPECT_EQ(again.y, box.y);
            EXPECT_EQ(again.width, box.width);
            EXPECT_EQ(again.height, box.height);
            EXPECT_NEAR(Real(obj, &zcs::width), 2, 1e-6);
            EXPECT_NEAR(Real(obj, &zcs::depth), 1.5, 1e-6);
        }
}

TEST_F(Import3D, TwoImportsShareTheModelUntilTheLastGoes)
{
    const std::string path = Copy("table.3ds");
    Snapper* a = Import(path, 0, 0);
    Snapper* b = Import(path, 3, 0);
    Import3DModel* model = GetImport3DModel(path.c_str());
    ASSERT_NE(model, nullptr);
    // The slot is called directly, as when an object goes to the dead pool. It gives up the
    // object's share in the model; the object itself is still there and is taken from the views
    // separately.
    auto dead = [](Snapper* obj) { ObjSlot<void (*)(Snapper*)>(obj, kStdInDeadPool)(obj); };
    dead(a);
    // The other import still uses the path, so the same model must stay, not an equal one read
    // anew.
    EXPECT_EQ(GetImport3DModel(path.c_str()), model);
    RemoveFromAllViews(a);
    dead(b);
    // With the last user gone, both caches drop the path: the one of the model and the one of its
    // plan form. The pointer in model is no longer valid from here on.
    EXPECT_EQ(GetImport3DModel(path.c_str()), nullptr);
    EXPECT_EQ(GetImport3DPlanModel(path.c_str()), nullptr);
}

TEST_F(Import3D, ASecondReadOfACachedModelDoesNotOpenTheFile)
{
    const std::string path = Copy("table.3ds");
    Import3DModel* first = LoadImport3DModel(path.c_str());
    ASSERT_NE(first, nullptr);
    // With the file gone, a second read could only fail, so the same pointer coming back shows
    // that the cache answered.
    fs::remove(path);
    EXPECT_EQ(LoadImport3DModel(path.c_str()), first);
}

TEST_F(Import3D, OldDrawingsAreMovedByTheOffsetUpTo550)
{
    const std::string path = Copy("cube.stl");
    // The version is a setting of the whole program that belongs to the drawing being loaded. It
    // is put back at the end, or later tests would convert their objects as old ones.
    const int32_t saved = BinLoadVersion();
    for (int32_t version : {550, 551}) {
        Snapper* obj = Import(path, 10, 20);
        SetBinLoadVersion(version);
        // Up to version 550 the stored place is that of the model's origin, and since then it is
        // that of the box's corner. The handler adds the offset: 10 + 1 = 11 and 20 - 3.5 = 16.5.
        // An object of version 551 stays at (10, 20).
        ObjSlot<void (*)(Snapper*)>(obj, kStdLoaded)(obj);
        // The offset is (1, -3.5): versions of 550 kept the model's origin at the place.
        EXPECT_NEAR(obj->p.x, version <= 550 ? 11 : 10, 1e-9) << version;
        EXPECT_NEAR(obj->p.y, version <= 550 ? 16.5 : 20, 1e-9) << version;
        RemoveFromAllViews(obj);
    }
    SetBinLoadVersion(saved);
}

TEST_F(Import3D, AnOldFileNameBecomesTheModelFile)
{
    const std::string path = Copy("cube.stl");
    const struct {
        std::string name;
        std::string file;
    } cases[] = {{path, path}, {"", ""}};
    for (const auto& c : cases) {
        Snapper* obj = Import("");
        PutStrProp(obj, &StdCommonProp::ImportFileName, c.name.c_str());
        ObjSlot<void (*)(Snapper*)>(obj, kStdLoaded)(obj);
        EXPECT_FALSE(HasOwnProp(obj, &StdCommonProp::ImportFileName));
        EXPECT_EQ(GetImport3DFileName(obj), c.file);
        RemoveFromAllViews(obj);
    }
}

TEST_F(Import3D, TheBodyStandsAtThePlaceTurnedAndScaled)
{
    const std::string path = Copy("cube.stl");
    // With z pointing down, a cube that stands on the floor reaches from -0.75 to 0. Its lower
    // plan corner lies at the object's place, so at (5, 1) with half the scale it ends at (6,
    // 1.75). A quarter turn takes (x, y) to (-y, x), and the 2 by 1.5 plan then reaches from -1.5
    // to 0 in x and from 0 to 2 in y.
    const struct {
        double x, y, rot, scale;
        Vec3 lo, hi;  // z down
    } cases[] = {{5, 1, 0, 1, {5, 1, -0.75}, {7, 2.5, 0}},
                 {5, 1, 0, 0.5, {5, 1, -0.375}, {6, 1.75, 0}},
                 {0, 0, kPi / 2, 1, {-1.5, 0, -0.75}, {0, 2, 0}}};
    for (const auto& c : cases) {
        Snapper* obj = Import(path, c.x, c.y, c.rot);
        PutRealProp(obj, &StdCommonProp::ImportFileScale, c.scale);
        ReshapeObj(obj);
        const auto h = static_cast<LtHandle>(
            ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 4));
        ASSERT_NE(h, 0u);
        Vec3 lo = {1e9, 1e9, 1e9}, hi = {-1e9, -1e9, -1e9};
        // The handle is that of a list, so the vertices are found through its members. The box is
        // taken over all of them together, whatever number of bodies the model is split into.
        KitObject* list = Scene().Find(h);
        ASSERT_NE(list, nullptr);
        for (LtHandle member : list->members)
            for (const auto& v : Scene().Find(member)->vertices)
                for (int i = 0; i < 3; i++) {
                    lo[i] = std::min(lo[i], double(v[i]));
                    hi[i] = std::max(hi[i], double(v[i]));
                }
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-5) << c.rot << " " << i;
            EXPECT_NEAR(hi[i], c.hi[i], 1e-5) << c.rot << " " << i;
        }
        RemoveFromAllViews(obj);
    }
}

TEST_F(Import3D, TheModelsMaterialsBecomeSurfacesAndUserChoicesStay)
{
    // A Viz3I file of the materials Oak, Glass, Oak, written by the kernel's writer.
    const std::string path = MakeAbsolutePath((scratch_.path() / "parts.3d").string().c_str());
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* root = NewViz3IRootBlock("root", origin);
    const int32_t counts[] = {3}, indices[] = {0, 1, 2};
    const float v[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (const char* name : {"Oak", "Glass", "Oak"})
        AppendViz3IBlock(root, NewViz3IMesh(name, 1, counts, indices, 3, v, nullptr));
    // The name's ending chooses between the text and the binary form, and that has to be settled
    // before the file is opened. The writer works on one current file, so setting, opening,
    // printing and closing go in this order. The result of the close tells whether the file was
    // written.
    SetViz3IBinaryByName(path.c_str());
    OpenViz3IFile(path.c_str());
    PrintViz3I(root, 0);
    ASSERT_EQ(CloseViz3IFile(), 1);
    FreeViz3IEntity(root);
    released_.push_back(path);

    Snapper* obj = Import("");
    SurfaceTable* table = NewSurfaceTable();
    // One surface here matches a material of the model and the other does not. Both are set to
    // "Beech", a material the import does not choose by itself, so a kept choice can be told from
    // a default.
    PutStdSurface(table, NewSurface("Oak", "Oak", kSurfaceState, 0, nullptr,
                                    NewSurfaceMaterialName("Beech"), nullptr, nullptr));
    PutStdSurface(table, NewSurface("Other", "Other", kSurfaceState, 0, nullptr,
                                    NewSurfaceMaterialName("Beech"), nullptr, nullptr));
    PutStructProp(obj, &zcs::Surfaces, reinterpret_cast<intptr_t>(table));
    // The table is deleted straight after it was put, so the object has to hold a copy of its own.
    // The checks below read that copy through GetHolderSurfaces.
    DeleteSurfaceTable(table);
    Import3DModel* model = LoadImport3DModel(path.c_str());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->meshes.size(), 3u);
    PutImport3DSurfaces(obj, *model);
    const SurfaceTable* held = GetHolderSurfaces(obj);
    ASSERT_NE(held, nullptr);
    // The three meshes name two different materials, so two surfaces remain: a material used twice
    // gives one entry, and a surface that no mesh uses is taken out. "Glass" was not in the table
    // and gets the default.
    EXPECT_EQ(CountSurfaces(held), 2);
    ASSERT_NE(GetSurface(held, "Oak"), nullptr);
    ASSERT_NE(GetSurface(held, "Glass"), nullptr);
    EXPECT_EQ(GetSurface(held, "Other"), nullptr);
    EXPECT_STREQ(GetSurface(held, "Oak")->state->name, "Beech");  // the user's choice
    EXPECT_STREQ(GetSurface(held, "Glass")->state->name, "PastelBlue");
}

TEST_F(Import3D, ASavedDrawingKeepsThePathAndReadsTheModelAgain)
{
    const std::string path = Copy("table.3ds");
    Snapper* obj = Import(path, 4, 5);
    PutRealProp(obj, &StdCommonProp::ImportFileScale, 0.5);
    ReshapeObj(obj);
    const std::string drawing = (scratch_.path() / "import.zr").string();
    ASSERT_EQ(SaveDrawingFile(drawing.c_str(), 1), 1);
    // All three steps are needed to make the load read the model file again. The window is
    // cleared, the dead pool lets go of the old object, and the cache gives up the model. With any
    // of them left out, the cached model could hide a path that was not saved.
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    ReleaseImport3DModel(path.c_str());
    ASSERT_EQ(LoadDrawingFile(drawing.c_str(), 0), kLoadOk);
    std::vector<Snapper*> found;
    View* view = GetCurView();
    // The walk begins at objects->next, as the first entry is the head of the list and holds no
    // object.
    for (ViewEntry* e = view->objects->next; e; e = e->next)
        if (IsImport3D(e->link->obj)) found.push_back(e->link->obj);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(GetImport3DFileName(found[0]), path);
    EXPECT_NEAR(found[0]->p.x, 4, 1e-9);
    // The sizes include the saved scale of 0.5, so the table is 1.2 by 0.8 in full. An object that
    // lost its scale on the way would show that size instead.
    EXPECT_NEAR(Real(found[0], &zcs::width), 0.6, 1e-6);
    EXPECT_NEAR(Real(found[0], &zcs::depth), 0.4, 1e-6);
    EXPECT_NE(GetImport3DModel(path.c_str()), nullptr);
}

// The VRML export of a drawing without a camera through the built kit: the world and what it must
// hold go under artifacts/render3d/vrml-import for the independent VRML97 readers
// (tests/libs/lads/check_vrml.py, ctest import3d_vrml_check).
class Import3DVrml : public Import3D {
protected:
    void SetUp() override
    {
        // The base installs the test kit, so the real one can be chosen only after it. The light
        // kit is then started before the states and the surface class that are set up on it.
        Import3D::SetUp();
        ASSERT_TRUE(files_test::UseHomeIn(scratch_.path(), kHomeProgram));
        UseRealKit();
        StartLightWorks3D();
        InitStates3D();
        RegisterSurface3D();
    }
    void TearDown() override
    {
        // Undone in the opposite order: the 3D state goes while its kit is still in place, then
        // the base removes the kit and the drawing, and the home folder is left last.
        Reset3D();
        Import3D::TearDown();
        files_test::LeaveHome();
    }
};

TEST_F(Import3DVrml, AWorldIsWrittenWithoutACameraAndNoneIsLeft)
{
    const std::string path = Copy("cube.stl");
    Snapper* obj = Import(path, 1, 2);
    ASSERT_NEAR(Real(obj, &zcs::width), 2, 1e-6);
    const fs::path folder = fs::path(ZR_RENDER3D_ARTIFACTS) / "vrml-import";
    fs::create_directories(folder);
    const fs::path world = folder / "cube.wrl";
    // The folder is kept between runs. Without this a world from an earlier run could pass the
    // header check even if nothing was written now.
    fs::remove(world);
    ASSERT_EQ(GetActiveCamera(), nullptr);
    const size_t before = CountViewObjects(GetCurView());
    // Pending changes from the import are committed and the modified flag is cleared, so that any
    // undo step or change counted after the export can only come from the export itself.
    CommitUndoStep();
    SetDrawingModified(0);
    const size_t steps = GetUndoList().size();
    ASSERT_EQ(WriteVRMLScene(world.string().c_str()), 1);
    EXPECT_EQ(CountViewObjects(GetCurView()), before);
    EXPECT_EQ(GetActiveCamera(), nullptr);
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), steps) << "the automatic camera is no undo step";
    EXPECT_EQ(GetChangeCount(), 0) << "nor a change of the drawing";
    // The world is first written under this name, and no such file may be left when the call has
    // succeeded.
    EXPECT_FALSE(fs::exists(world.string() + ".part"));
    std::ifstream in(world);
    std::string header;
    std::getline(in, header);
    ASSERT_EQ(header, "#VRML V2.0 utf8");
    // The cube of 2 x 1.5 x 0.75 stands at (1, 2) on the floor; the 3D kernel's z points down.
    // The automatic camera stands at 45 degrees from the plan's centre, three times the largest
    // of width, depth and three heights away (at least 3 m), at half the height plus a sixth of
    // that distance, aimed at half the height over the floor.
    const double lo[3] = {1, 2, -0.75}, hi[3] = {3, 3.5, 0};
    const double w = hi[0] - lo[0], d = hi[1] - lo[1], h = hi[2] - lo[2];
    // For this cube three heights are 2.25, more than its width of 2, so the distance is 3 * 2.25
    // = 6.75. From the centre (2, 2.75) the eye comes to about (6.77, 7.52), at a height of 0.375
    // + 1.125 = 1.5, which is z = -1.5.
    const double distance = std::max(3.0, 3 * std::max({w, d, 3 * h}));
    const double cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
    const double eye[3] = {cx + distance * std::cos(kPi / 4), cy + distance * std::sin(kPi / 4),
                           -(h / 2 + distance / 6)};
    const double at[3] = {cx, cy, -h / 2};
    double look[3], len = 0;
    for (int i = 0; i < 3; i++) look[i] = at[i] - eye[i], len += look[i] * look[i];
    len = std::sqrt(len);
    // Nothing here compares these values with the world. The file is the list that the readers
    // outside this program check against, in the 3D kernel's coordinates with z down.
    std::ofstream expect(folder / "cube.wrl.expect");
    expect << "faces 12\npoints 8\n";
    // Its sun and two spotlights light the world.
    expect << "DirectionalLight 1\nSpotLight 2\n";
    expect << "viewpoint " << eye[0] << " " << eye[1] << " " << eye[2] << "\n";
    expect << "looking " << look[0] / len << " " << look[1] / len << " " << look[2] / len << "\n";
    expect << "bounds " << lo[0] << " " << lo[1] << " " << lo[2] << " " << hi[0] << " " << hi[1]
           << " " << hi[2] << "\n";
    // The eight corners are listed one by one, since the bounds alone would also fit a body that
    // touches the box without filling it.
    for (double x : {lo[0], hi[0]})
        for (double y : {lo[1], hi[1]})
            for (double z : {lo[2], hi[2]}) expect << "point " << x << " " << y << " " << z << "\n";
}

TEST_F(Import3DVrml, AFailedWriteKeepsTheOldFile)
{
    Import(Copy("cube.stl"), 1, 2);
    // The folder "nowhere" is not created, so the write has to fail. It must say so with 0 and
    // leave no file.
    const fs::path target = scratch_.path() / "nowhere" / "x.wrl";
    EXPECT_EQ(WriteVRMLScene(target.string().c_str()), 0);
    EXPECT_FALSE(fs::exists(target));
    const fs::path old = scratch_.path() / "old.wrl";
    // The stream is a temporary and is closed at the end of this statement, so the export does not
    // meet a file that is still open. The old content is 3 bytes long, and a larger file below
    // means that it was replaced.
    std::ofstream(old) << "old";
    ASSERT_EQ(WriteVRMLScene(old.string().c_str()), 1);
    EXPECT_GT(fs::file_size(old), 3u);
}

// ---- The developer's export from the dialog ----

// What a Viz3I file holds: the name of its first block (the text form's "root" left out) and its
// meshes in order.
struct Viz3IRead {
    // The counts are sums over all meshes of the file, so they can be compared with the totals the
    // fixture's writer recorded.
    std::string block;
    std::vector<std::string> names;
    size_t vertices = 0, polygons = 0;
    bool normals = true;  // every mesh has one per vertex
};
Viz3IRead ReadViz3I(const std::string& path)
{
    // The parser leaves its result in one root for the whole program, so the names and counts are
    // copied out before FreeViz3IRoot. Which parser runs is decided by the file's name, as it was
    // when the file was written.
    Viz3IRead read;
    SetViz3IReadBinaryByName(path.c_str());
    if (IsViz3IReadBinary())
        Parse3DBinary(path.c_str(), 1.0, nullptr, nullptr);
    else
        Parse3D(path.c_str(), 1.0, nullptr, nullptr);
    std::vector<const Viz3IEntity*> pending {GetViz3IRoot()};
    while (!pending.empty()) {
        const Viz3IEntity* e = pending.back();
        pending.pop_back();
        if (!e) continue;
        if (const Viz3IBlock* b = GetViz3IBlock(e)) {
            if (read.block.empty() && e->name != "root") read.block = e->name;
            // The stack gives back last what was pushed first, so the children are pushed in
            // reverse to visit the meshes in the order of the file. The tests compare the names as
            // a sequence.
            for (auto it = b->children.rbegin(); it != b->children.rend(); ++it)
                pending.push_back(*it);
        } else if (const Viz3IMesh* m = GetViz3IMesh(e)) {
            read.names.push_back(e->name);
            read.vertices += size_t(CountViz3IMeshVertices(m));
            read.polygons += m->counts.size();
            // Three numbers per vertex are expected. One mesh without them makes the result false
            // for the whole file, whatever the others have.
            read.normals =
                read.normals && m->normals.size() == size_t(CountViz3IMeshVertices(m)) * 3;
        }
    }
    FreeViz3IRoot();
    return read;
}

class Import3DExport : public Import3D {
protected:
    void SetUp() override
    {
        Import3D::SetUp();
        SetDeveloperMode(1, 0);  // the tests' run mode, said here: the rows are the developer's
        // The offer is a static object shared by all the tests of this class, so calls and answers
        // of the test before are cleared here.
        Chooser() = Offer {};
        // The table is static because SetPlatformDialogs is given its address, which must stay
        // valid after SetUp has returned. TearDown takes the table out again with null.
        static const PlatformDialogs dialogs {nullptr, &ChooseSave, nullptr, nullptr};
        SetPlatformDialogs(&dialogs);
        Notices().clear();
        // A notice would otherwise wait for somebody to close it. The hook lets the test run on,
        // and the texts are read from Notices().
        ZrSetNoticeShownHook(&CloseNotice);
    }
    void TearDown() override
    {
        ZrSetNoticeShownHook(nullptr);
        ClearSelectObj(GetCurWindow());
        // The popups are hidden, their windows destroyed and their names taken from the widget
        // list, in this order. With the names left in the list, the next test would find widgets
        // whose windows are gone.
        for (const char* popup : {"Import3DPopup", "Viz3ISettings"})
            if (ZrWidget window = ZrGetWidgetExact("StdCommon", popup, "Window")) {
                ZrPopupHide(window);
                DestroyWindow(reinterpret_cast<HWND>(window));
                ZrRemoveWidget("StdCommon", popup, "Window");
            }
        CloseViz3ISettings();
        SetPlatformDialogs(nullptr);
        // One test switches the developer mode off, so it is put back here even if that test ended
        // early.
        SetDeveloperMode(1, 0);
        Import3D::TearDown();
    }
    static ZrWidget W(const char* name)
    {
        return ZrGetWidgetExact("StdCommon", "Import3DPopup", name);
    }
    // A button's press as its click runs it: refused while it is greyed.
    static void Press(const char* name)
    {
        // A failed ASSERT leaves only this helper and not the test that called it, so the checks
        // after a press still run.
        ASSERT_NE(W(name), nullptr) << name;
        ZrButtonCommand(W(name));
    }
    // The dialog on the import, as a click on it opens it.
    static void OpenOn(Snapper* obj)
    {
        // Without an object the selection is cleared, so that the dialog opens on nothing and not
        // on what an earlier case had selected.
        if (obj)
            SetSelectObj(obj, nullptr);
        else
            ClearSelectObj(GetCurWindow());
        ASSERT_EQ(GetSelectObj(), obj);
        OpenImport3DPopup();
    }
    // The save chooser: what it was offered, and the path it answers ("" cancels).
    struct Offer {
        int calls = 0;
        std::string name, folder, extension, answer;
    };
    static Offer& Chooser()
    {
        static Offer offer;
        return offer;
    }
    static char* ChooseSave(char* path, ZrWidget, const strpseq*, int*, const char* extension,
                            const char* folder)
    {
        // The path is used both ways: it comes in with the suggested name and goes out with the
        // answer. The name is therefore recorded before it is overwritten, and the copy is bounded
        // by the size the dialog's buffer has. Null is what a cancelled chooser returns.
        Offer& o = Chooser();
        o.calls++;
        o.name = path;
        o.folder = folder ? folder : "";
        o.extension = extension ? extension : "";
        if (o.answer.empty()) return nullptr;
        std::snprintf(path, kFileDialogPathSize, "%s", o.answer.c_str());
        return path;
    }
};

TEST_F(Import3DExport, TheDeveloperRowsWriteA3dsOrStlModelInTheFormItsNameAsks)
{
    // Without the box for materials the meshes carry their object's name, so "Table" comes twice:
    // that object has two materials. With it they carry the material's name. The output
    // "table-materials.3DC" has another ending than the one offered, and the form follows the name
    // that was answered.
    const struct {
        const char* model;
        int32_t byMaterial, smooth, angle;
        const char* output;
        const char* block;
        std::vector<std::string> names;
        bool normals;  // the reader's normals, or none after smoothing at 0 degrees
    } cases[] = {
        {"table.3ds", 0, 0, 0, "table.3d", "Exported from 3DS", {"Table", "Table", "Plate"}, true},
        {"table.3ds",
         1,
         1,
         0,
         "table-materials.3DC",
         "Exported from 3DS",
         {"Oak", "Steel", "Glass"},
         false},
        {"cube.stl", 1, 0, 0, "cube.3d", "Exported from STL", {""}, true},

    };
    for (const auto& c : cases) {
        const std::string path = Copy(c.model);
        Snapper* obj = Import(path);
        OpenOn(obj);
        ASSERT_NE(W("ExportButton"), nullptr);
        // The widgets are set before the press, as a user would do, because the export takes its
        // settings from them.
        ZrSetNonXCheckBoxWidget(W("MaterialNameCHB"), "MaterialName", c.byMaterial);
        ZrSetNonXCheckBoxWidget(W("SmoothDot3DCHB"), "SmoothViz3I", c.smooth);
        ZrSetNumericFieldInput(W("SmoothDot3DNF"), c.angle);
        const fs::path out = scratch_.path() / c.output;
        Chooser().answer = out.string();
        Press("ExportButton");
        EXPECT_EQ(Chooser().calls, 1) << c.output;
        // Offered: the model's name without its ending, in its folder, as a text Viz3I file.
        EXPECT_EQ(Chooser().name, fs::path(c.model).stem().string());
        EXPECT_TRUE(fs::equivalent(Chooser().folder, fs::path(path).parent_path()))
            << Chooser().folder;
        // The extension offered is the same for every row, also where the answer ends in "3DC".
        EXPECT_EQ(Chooser().extension, "3d");
        ASSERT_TRUE(fs::exists(out)) << c.output;
        EXPECT_TRUE(Notices().empty()) << Notices()[0];
        const auto want = Recorded((fs::path(c.model).stem().string() + ".txt").c_str());
        const Viz3IRead read = ReadViz3I(out.string());
        EXPECT_EQ(read.block, c.block) << c.output;
        EXPECT_EQ(read.names, c.names) << c.output;
        // However the meshes are named or smoothed, the export must keep their number, their
        // triangles and their vertices.
        EXPECT_EQ(read.names.size(), size_t(want.at("meshes")[0])) << c.output;
        EXPECT_EQ(read.polygons, size_t(want.at("triangles")[0])) << c.output;
        EXPECT_EQ(read.vertices, size_t(want.at("vertices")[0])) << c.output;
        EXPECT_EQ(read.normals, c.normals) << c.output;
        // Cleared for the next row, which again expects exactly one call.
        Chooser() = Offer {};
        ZrPopupHide(W("Window"));
        ClearSelectObj(GetCurWindow());
        RemoveFromAllViews(obj);
    }
}

TEST_F(Import3DExport, NothingToExportIsSaidAndAFailedWriteIsNamed)
{
    const std::string table = Copy("table.3ds"), gone = Copy("cube.stl");
    const fs::path nowhere = scratch_.path() / "nowhere" / "x.3d";
    const struct {
        std::string model;  // "-": no import selected
        bool removeModel;
        std::string answer;
        int chooserCalls;
        std::string notice;  // the start of the notice, "" for none
    } cases[] = {
        {"-", false, "", 0, ""},
        {"", false, "", 0, Rs("NeedToEnterFileName")},
        {gone, true, "", 0, Rs("CouldNotLoadModelFile") + " '" + gone + "'"},
        {table, false, "", 1, ""},  // the chooser cancelled
        {table, false, nowhere.string(), 1, Rs("Viz3IWriteFailed") + " '" + nowhere.string() + "'"},
    };
    for (const auto& c : cases) {
        Snapper* obj = c.model == "-" ? nullptr : Import(c.model);
        // The file goes after the import has read it, so the object is there and shows its last
        // size, but the export must notice that the file is gone and name it.
        if (c.removeModel) fs::remove(c.model);
        OpenOn(obj);
        Chooser() = Offer {};
        Chooser().answer = c.answer;
        Notices().clear();
        Press("ExportButton");
        // The selection and the model are checked before the chooser opens: in the first three
        // rows the user is not asked for a name that could not be used.
        EXPECT_EQ(Chooser().calls, c.chooserCalls) << c.model;
        if (c.notice.empty()) {
            EXPECT_TRUE(Notices().empty()) << c.model << ": " << Notices()[0];
        } else {
            ASSERT_EQ(Notices().size(), 1u) << c.model;
            EXPECT_EQ(Notices()[0], c.notice);
        }
        EXPECT_FALSE(fs::exists(nowhere));
        ZrPopupHide(W("Window"));
        ClearSelectObj(GetCurWindow());
        if (obj) RemoveFromAllViews(obj);
    }
    // A Viz3I model is not the writer's: only its line on the developer's console.
    const std::string stool =
        MakeAbsolutePath((std::string(ZR_SHIPPED_HOME) + "/std/res/common/t3d/stool.3d").c_str());
    released_.push_back(stool);
    Snapper* viz3i = Import(stool);
    const fs::path out = scratch_.path() / "stool-again.3d";
    // Called without the dialog, the writer returns 0 for a Viz3I model, and in the next line for
    // an empty file name. In neither case may a file appear.
    EXPECT_EQ(DumpToViz3I(out.string().c_str(), viz3i, 0, 0), 0);
    EXPECT_EQ(DumpToViz3I("", Import(table), 0, 0), 0);
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Import3DExport, AViz3IModelOpensTheSettingsOnItsPartsAndAPartSwitchedOffIsNotWritten)
{
    const std::string stool =
        MakeAbsolutePath((std::string(ZR_SHIPPED_HOME) + "/std/res/common/t3d/stool.3d").c_str());
    // The stool is read where it is installed and not from a copy, so this test must not change or
    // delete it. Its path is still listed, so that TearDown releases the cached model.
    released_.push_back(stool);
    Snapper* obj = Import(stool);
    OpenOn(obj);
    Press("ExportButton");
    // A Viz3I model does not go to the save chooser at once. The same button opens the settings,
    // where the parts to be written are chosen first.
    EXPECT_EQ(Chooser().calls, 0);
    ZrWidget settings = ZrGetWidgetExact("StdCommon", "Viz3ISettings", "Window");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(settings));
    std::vector<std::string> names;
    for (int32_t i = 0; i < CountViz3IParts(); i++) names.push_back(GetViz3IPartName(i));
    EXPECT_EQ(names, (std::vector<std::string> {"seat", "legs", "rails", "footrest"}));
    // Rows count from 0, so row 1 is the second name in the list above. The click turns the part
    // off for the export; the other three must be written in their old order.
    Viz3ISheetClick(1, 2);  // "legs", the Active column
    const fs::path out = scratch_.path() / "stool-nolegs.3dc";
    ASSERT_EQ(ExportViz3IModel(out.string().c_str()), 1);
    const Viz3IRead read = ReadViz3I(out.string());
    EXPECT_EQ(read.names, (std::vector<std::string> {"seat", "rails", "footrest"}));
}

TEST_F(Import3DExport, CancelTakesADevelopersImportWithoutAFileAway)
{
    // Cancel removes the import only when both conditions hold, developer mode and no file. The
    // other two rows each change one of them, and the object stays.
    const struct {
        bool withFile;
        int32_t developer;
        bool stays;
    } cases[] = {{false, 1, false}, {true, 1, true}, {false, 0, true}};
    for (const auto& c : cases) {
        SetDeveloperMode(c.developer, 0);
        Snapper* obj = Import(c.withFile ? Copy("cube.stl") : "");
        OpenOn(obj);
        Press("CancelButton");
        FlushDeadpool();
        EXPECT_EQ(IsFullyAlive(obj) != 0, c.stays) << c.withFile << " " << c.developer;
        ZrPopupHide(W("Window"));
        ClearSelectObj(GetCurWindow());
        if (IsFullyAlive(obj)) RemoveFromAllViews(obj);
    }
}

}  // namespace
