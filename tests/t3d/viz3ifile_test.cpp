// The Viz3I files: the text form and the compressed binary form written and read as their
// tables give them, golden files, round trips between the forms, and damaged or hostile files.
#include <windows.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/core/compressor.h"
#include "tests/t3d/viz3i_fixture.h"

namespace viz3i {
namespace {

using FileTest = Viz3ITest;

std::string DataFile(const std::string& name)
{
    const std::string folder = ZR_T3D_DATA;
    // Wine shows the Unix root as drive Z:, so a Unix path is given that drive; any other folder
    // is used as it stands.
    return (folder[0] == '/' ? "Z:" + folder : folder) + "/" + name;
}

// The tree of the golden files: a block with a mesh with normals, a square mesh closed along
// its rows, a header and a disk (neither is written), and a sphere on halves of the last unit.
Viz3IEntity* GoldenTree()
{
    strseq* first = NewStrSeq(1);
    strseq* second = NewStrSeq(1);
    AppendStrSeq(first, "a");
    AppendStrSeq(second, "b");
    const float centre[3] = {1, 2, 3};
    // Four points for a grid of 2 by 2, three floats each.
    const std::vector<float> grid {0, 0, 0, 1, 0, 0, 0, 1, 0.25f, 1, 1, 0.25f};
    // The ball's numbers are exact in binary but fall halfway between two text numbers: 0.015625
    // is 1562.5 hundred-thousandths. They show which way the text writer rounds, for positive and
    // negative values.
    Viz3IEntity* tree =
        Root({Block("room", 1.5f, -2.25f, 0,
                    {Mesh("tri", {3}, {0, 1, 2}, {0.5f, -0.25f, 1, 1, 0, 0, 0, 1, 0},
                          {0.6f, 0, 0.8f, 0, 0.6f, 0.8f, 0, 0, 1}),
                     NewViz3ISqrMesh("grid", 2, 2, 0, 1, grid.data(), nullptr),
                     NewViz3IHeader("H", first, second), NewViz3IDisk("D", centre, 4)}),
              NewViz3ISphere("ball", 0.015625, -0.015625, 2, 0.046875)});
    // The header in the returned tree has to outlive these two lists, so it must not depend on
    // them.
    DeleteStrSeq(first);
    DeleteStrSeq(second);
    return tree;
}

// The golden tree as a reader gives it back: the header and the disk are not in the file.
Viz3IEntity* GoldenTreeAsRead()
{
    Viz3IEntity* tree = GoldenTree();
    Viz3IEntity* room = GetViz3IBlock(tree)->children[0];
    std::vector<Viz3IEntity*>& children = GetViz3IBlock(room)->children;
    // The list holds plain pointers, so the entities are freed before resize drops their places.
    // The order is mesh, square mesh, header, disk, which makes 2 and 3 the two that no reader
    // gives back.
    FreeViz3IEntity(children[3]);
    FreeViz3IEntity(children[2]);
    children.resize(2);
    return tree;
}

// The golden text has plain line feeds while the writer ends lines with a carriage return and a
// line feed. Text that already has both would get a second carriage return.
std::string Crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The plain bytes of a ".3dc" file, or "" when it does not unpack.
std::string Payload(const std::string& path)
{
    CompressedBlock* block = DecompressFile(path.c_str());
    std::string bytes;
    // Bytes are taken just when count is 0 and data is set; any other outcome gives the empty
    // string. The block is freed on both ways, after the copy.
    if (block->count == 0 && block->data)
        bytes.assign(reinterpret_cast<const char*>(block->data),
                     static_cast<size_t>(block->uncompressedCount));
    FreeCompressedBlock(block);
    return bytes;
}

// Builds a file the reader accepts from plain bytes, so a test can store records that the writer
// would not produce.
void WritePayload(const std::string& path, const std::string& payload)
{
    CompressedBlock* block = CompressBlock(payload.data(), static_cast<int32_t>(payload.size()));
    std::string file;
    // The file opens with the packed size and then the unpacked size, each with its highest byte
    // first. This is the opposite of the payload's own order, which Bytes writes lowest byte
    // first.
    for (int32_t size : {block->count, block->uncompressedCount})
        for (int shift = 24; shift >= 0; shift -= 8) file += static_cast<char>(size >> shift);
    // Packed data may hold zero bytes, so the length is given and not sought.
    file.append(reinterpret_cast<const char*>(block->data), static_cast<size_t>(block->count));
    FreeCompressedBlock(block);
    WriteFile(path, file);
}

// Little-endian words and floats of a payload.
struct Bytes {
    std::string b;
    // Each method returns the object, so a record can be written as one chain in the order of its
    // fields.
    Bytes& Int(int32_t v)
    {
        // The cast to unsigned keeps the shift of a negative number plain: -1 becomes four bytes
        // of FF.
        for (int i = 0; i < 4; ++i) b += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
        return *this;
    }
    Bytes& Float(float f)
    {
        int32_t v;
        // Copies the bit pattern unchanged, so 1.0 becomes 3F800000 and is stored as 00 00 80 3F.
        std::memcpy(&v, &f, 4);
        return Int(v);
    }
    Bytes& Str(const std::string& s)
    {
        // The stored length leaves out the closing zero, though that byte is written too: "root"
        // takes 4 + 4 + 1 = 9 bytes.
        Int(static_cast<int32_t>(s.size()));
        b += s;
        b += '\0';
        return *this;
    }
};

// Reads back what Bytes::Int writes. There is no range test, so the caller has to make sure that
// four bytes exist at the offset.
int32_t IntAt(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    // The byte is made unsigned before it is widened; a signed FF would otherwise spread ones over
    // the higher bytes.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// The 33 bytes are 4 for the version, 4 for the tag, 9 for the name, 12 for the position and 4 for
// the child count.
TEST_F(FileTest, EmptyRootIsAPayloadOf33Bytes)
{
    Tree root(Root({}));
    ASSERT_EQ(WriteViz3I(root.get(), Path("empty.3dc")), 1);
    const std::string file = ReadFile(Path("empty.3dc"));
    ASSERT_GE(file.size(), 8u);
    // The second word of the file is the unpacked size, and hexadecimal 21 is 33. The length 4 is
    // given because a string made from the literal alone would stop at its first zero.
    EXPECT_EQ(file.substr(4, 4), std::string("\0\0\0\x21", 4));
    const std::string want =
        Bytes().Float(1.0f).Int(1).Str("root").Float(0).Float(0).Float(0).Int(0).b;
    EXPECT_EQ(want.substr(0, 4), std::string("\0\0\x80\x3f", 4));
    EXPECT_EQ(Payload(Path("empty.3dc")), want);

    Viz3IEntity* read = ReadViz3I(Path("empty.3dc"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "root");
    // The record has no place for the root flag, so a root block comes back as an ordinary one
    // that still bears its name.
    EXPECT_EQ(IsViz3IRootBlock(read), 0);
    EXPECT_TRUE(GetViz3IBlock(read)->children.empty());
}

TEST_F(FileTest, GoldenTextFileAsTheTablesGiveIt)
{
    Tree tree(GoldenTree());
    ASSERT_EQ(WriteViz3I(tree.get(), Path("tree.3d")), 1);
    const std::string golden = ReadFile(DataFile("tree.3d"));
    // Stops here when the golden file is missing or empty, where the comparison below would say
    // nothing useful.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(ReadFile(Path("tree.3d")), Crlf(golden));

    // Read back: a root block named "root" with the same children, to the file's resolution.
    Tree want(GoldenTreeAsRead());
    // Reads the golden file and not the one just written, so a mistake shared by writer and reader
    // cannot cancel out.
    Viz3IEntity* read = ReadViz3I(DataFile("tree.3d"));
    EXPECT_EQ(IsViz3IRootBlock(read), 1);
    // Rounding to hundred-thousandths moves a value by up to 0.000005: the ball's x of 0.015625
    // comes back as 0.01563. The 1e-7 more is for float rounding.
    EXPECT_EQ(DiffTrees(want.get(), read, 0.5e-5 + 1e-7), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FileTest, GoldenBinaryPayloadAndFile)
{
    Tree tree(GoldenTree());
    ASSERT_EQ(WriteViz3I(tree.get(), Path("tree.3dc")), 1);
    const std::string golden = ReadFile(DataFile("tree.payload"));
    ASSERT_FALSE(golden.empty());
    // Compares the unpacked bytes, as two packers may pack the same payload differently.
    EXPECT_EQ(Payload(Path("tree.3dc")), golden);

    // A file packed by the independent writer: the top block keeps its name, not its root flag.
    Tree want(GoldenTreeAsRead());
    SetViz3IBlockRoot(want.get(), 0);
    Viz3IEntity* read = ReadViz3I(DataFile("tree.3dc"));
    EXPECT_EQ(IsViz3IRootBlock(read), 0);
    // No tolerance is given: the binary form stores whole floats, so nothing may change.
    EXPECT_EQ(DiffTrees(want.get(), read), "");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(FileTest, CountsBreakTheLineBeforeTheThirtyFirst)
{
    // 30 fills one line exactly, 31 puts a single count on a second line, and 61 needs two breaks.
    for (int polygons : {30, 31, 61}) {
        std::vector<int32_t> counts(polygons, 3), indices;
        for (int i = 0; i < polygons * 3; ++i) indices.push_back(i % 3);
        Tree mesh(Mesh("m", counts, indices, {0, 0, 0, 1, 0, 0, 0, 1, 0}));
        ASSERT_EQ(WriteViz3I(mesh.get(), Path("m.3d")), 1);
        std::string line = "    (";
        // The break comes before positions 30 and 60, counted from 0. The test for i > 0 keeps
        // position 0, also a multiple of 30, on the first line.
        for (int i = 0; i < polygons; ++i) line += i > 0 && i % 30 == 0 ? "\r\n    3" : " 3";
        const std::string text = ReadFile(Path("m.3d"));
        EXPECT_NE(
            text.find("  (Mesh \"m\" " + std::to_string(polygons) + " 3\r\n" + line + ")\r\n"),
            std::string::npos)
            << polygons << "\n"
            << text;
    }
}

TEST_F(FileTest, NumbersAreHundredThousandthsRoundedHalfUp)
{
    // Half up means towards the larger value: 1562.5 becomes 1563, but -1562.5 becomes -1562.
    // Values beyond 32 bits stop at the nearest limit and NaN gives 0. The lowest limit is written
    // as a subtraction because its digits alone do not fit an int.
    const std::pair<float, int32_t> cases[] = {
        {0.5f, 50000},       {-0.25f, -25000},         {0.015625f, 1563},
        {-0.015625f, -1562}, {0.046875f, 4688},        {-0.046875f, -4687},
        {1e6f, 2147483647},  {-1e6f, -2147483647 - 1}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [value, written] : cases) EXPECT_EQ(Viz3ITextNumber(value), written) << value;
}

TEST_F(FileTest, MeshVerticesAndNormalsAreStoredWithTheirSignsTurned)
{
    Tree tree(Block("b", 0.5f, -0.25f, 1,
                    {Mesh("m", {3}, {0, 1, 2}, {0.5f, -0.25f, 1, 0, 0, 0, 1, 0, 0},
                          {0.6f, 0.8f, 0, 0, 0, 1, 0, 0, -1})}));
    ASSERT_EQ(WriteViz3I(tree.get(), Path("signs.3d")), 1);
    const std::string text = ReadFile(Path("signs.3d"));
    // A block's position keeps its signs, also in z; the turning concerns the mesh's arrays.
    EXPECT_NE(text.find("(Block \"b\" (50000 -25000 100000)"), std::string::npos) << text;
    // Of a vertex z alone is turned: (0.5, -0.25, 1) is written with -100000.
    EXPECT_NE(text.find("((50000 -25000 -100000)"), std::string::npos) << text;
    // Of a normal x and y are turned and z is kept, so (0.6, 0.8, 0) gives -60000 -80000 0 and,
    // below, (0, 0, -1) keeps its minus.
    EXPECT_NE(text.find("((-60000 -80000 0)"), std::string::npos) << text;
    EXPECT_NE(text.find("(0 0 -100000)"), std::string::npos) << text;
}

TEST_F(FileTest, ScaleMultipliesPositionsButNotDiskRadiiOrNormals)
{
    WriteFile(Path("scale.3d"), "(Block \"b\" (1000 2000 -3000)\n"
                                "  (Disk \"d\" (1000 0 0) 500000)\n"
                                "  (Sphere \"s\" (0 0 1000) 200000)\n"
                                "  (Mesh \"m\" 1 3 ( 3) (0 1 2) ((1000 0 0) (0 1000 0) (0 0 1000)) "
                                "((0 0 300000) (0 0 300000) (0 0 300000)))\n"
                                "  (SqrMesh \"q\" 1 0 1 0 (4000 0 0)))\n");
    Viz3IEntity* root = ReadViz3I(Path("scale.3d"), 0.001);
    EXPECT_TRUE(Reports().empty());
    ASSERT_EQ(GetViz3IBlock(root)->children.size(), 1u);
    Viz3IEntity* b = GetViz3IBlock(root)->children[0];
    // 1000 in the file is 0.01, and the scale of 0.001 makes it 0.00001.
    EXPECT_FLOAT_EQ(GetViz3IBlock(b)->x, 0.00001f);
    EXPECT_FLOAT_EQ(GetViz3IBlock(b)->z, -0.00003f);
    const auto& c = GetViz3IBlock(b)->children;
    ASSERT_EQ(c.size(), 4u);
    EXPECT_FLOAT_EQ(GetViz3IDisk(c[0])->x, 0.00001f);
    // 500000 stands for 5 and stays so, while the sphere's 200000, which is 2, becomes 0.002 under
    // the same scale.
    EXPECT_DOUBLE_EQ(GetViz3IDisk(c[0])->radius, 5.0);
    EXPECT_FLOAT_EQ(GetViz3ISphere(c[1])->z, 0.00001f);
    EXPECT_DOUBLE_EQ(GetViz3ISphere(c[1])->radius, 0.002);
    const Viz3IMesh* m = GetViz3IMesh(c[2]);
    EXPECT_FLOAT_EQ(m->vertices[0], 0.00001f);
    // The text has z = 1000 here; reading turns the sign of a vertex's z as well as scaling it.
    EXPECT_FLOAT_EQ(m->vertices[8], -0.00001f);
    // The file gives a normal of length 3, which is brought to length 1 on reading.
    EXPECT_EQ(m->normals[2], 1.0f);
    EXPECT_FLOAT_EQ(GetViz3ISqrMesh(c[3])->points[0], 0.00004f);

    // The binary form scales the sphere's radius as well, and keeps normals of unit length.
    ASSERT_EQ(WriteViz3I(b, Path("scale.3dc")), 1);
    Viz3IEntity* doubled = ReadViz3I(Path("scale.3dc"), 2);
    const auto& d = GetViz3IBlock(doubled)->children;
    ASSERT_EQ(d.size(), 3u);  // no disk in the binary form
    EXPECT_FLOAT_EQ(GetViz3IBlock(doubled)->z, -0.00006f);
    // The radius went through a float in the file, so it is compared at float precision and not as
    // a double.
    EXPECT_FLOAT_EQ(static_cast<float>(GetViz3ISphere(d[0])->radius), 0.004f);
    EXPECT_FLOAT_EQ(GetViz3IMesh(d[1])->vertices[8], -0.00002f);
    EXPECT_EQ(GetViz3IMesh(d[1])->normals[2], 1.0f);
    EXPECT_FLOAT_EQ(GetViz3ISqrMesh(d[2])->points[0], 0.00008f);
}

TEST_F(FileTest, HeaderPairsAreReadAndFurtherEntitiesFollow)
{
    WriteFile(Path("header.3d"),
              "(Header \"H\" (\"a\" \"b\") (\"c\" \"d\"))\n(Sphere \"s\" (0 0 0) 100000)\n");
    Names blocks(NewStrSeq(2)), meshes(NewStrSeq(2));
    Viz3IEntity* root = ReadViz3I(Path("header.3d"), 1, blocks.get(), meshes.get());
    EXPECT_TRUE(Reports().empty());
    const auto& c = GetViz3IBlock(root)->children;
    ASSERT_EQ(c.size(), 2u);
    // Each bracketed pair is split over two lists: the first strings a and c go into one, b and d
    // into the other.
    EXPECT_EQ(Strings(GetViz3IHeader(c[0])->first), (std::vector<std::string> {"a", "c"}));
    EXPECT_EQ(Strings(GetViz3IHeader(c[0])->second), (std::vector<std::string> {"b", "d"}));
    EXPECT_EQ(c[1]->name, "s");
}

TEST_F(FileTest, BlockAndMeshNamesAreGatheredBlocksAfterTheirChildren)
{
    Tree tree(Root({Block("outer", 0, 0, 0, {Block("inner", 0, 0, 0, {Cube("c1")}), Cube("c2")}),
                    Cube("c3")}));
    for (const char* name : {"names.3d", "names.3dc"}) {
        ASSERT_EQ(WriteViz3I(tree.get(), Path(name)), 1);
        // A text read adds to a root block that is already there, so each pass starts from an
        // empty tree.
        FreeViz3IRoot();
        // The lists are new for each file, because the readers append to them.
        Names blocks(NewStrSeq(2)), meshes(NewStrSeq(2));
        ReadViz3I(Path(name), 1, blocks.get(), meshes.get());
        EXPECT_EQ(Strings(meshes.get()), (std::vector<std::string> {"c1", "c2", "c3"})) << name;
        // A block's name is added once its children have been read, so inner comes before outer.
        // The binary file stores the root as a block of its own, which adds "root" at the end; the
        // text form writes no such block.
        std::vector<std::string> want {"inner", "outer"};
        if (std::string(name) == "names.3dc") want.push_back("root");
        EXPECT_EQ(Strings(blocks.get()), want) << name;
    }
}

TEST_F(FileTest, SquareMeshPointsMissingAreZeroAndPointsBeyondAreLeftOut)
{
    WriteFile(Path("sqr.3d"),
              "(SqrMesh \"few\" 2 0 2 0 (100000 0 0) (0 100000 0))\n"
              "(SqrMesh \"many\" 1 0 2 0 (100000 0 0) (0 100000 0) (7 7 7) (8 8 8))\n"
              "(Sphere \"after\" (0 0 0) 100000)\n");
    Viz3IEntity* root = ReadViz3I(Path("sqr.3d"));
    EXPECT_TRUE(Reports().empty());
    const auto& c = GetViz3IBlock(root)->children;
    // The sphere after the surplus points proves that the reader is in step again at the end of
    // the second mesh.
    ASSERT_EQ(c.size(), 3u);
    // 2 x 2 needs four points and the file gives two, so the last six floats are zero. The second
    // mesh, 1 x 2, takes two of its four.
    EXPECT_EQ(GetViz3ISqrMesh(c[0])->points,
              (std::vector<float> {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(GetViz3ISqrMesh(c[1])->points, (std::vector<float> {1, 0, 0, 0, 1, 0}));
    EXPECT_EQ(c[2]->name, "after");

    // The binary form: a stored count above mCount x nCount is read past, not stored.
    WritePayload(Path("sqr.3dc"), Bytes()
                                      .Float(1)
                                      .Int(1)
                                      .Str("b")
                                      .Float(0)
                                      .Float(0)
                                      .Float(0)
                                      .Int(2)
                                      .Int(4)
                                      .Str("q")
                                      .Int(1)
                                      .Int(0)
                                      .Int(1)
                                      .Int(0)
                                      .Int(2)
                                      .Float(1)
                                      .Float(2)
                                      .Float(3)
                                      .Float(4)
                                      .Float(5)
                                      .Float(6)
                                      .Int(7)
                                      .Str("s")
                                      .Float(0)
                                      .Float(0)
                                      .Float(0)
                                      .Float(1)
                                      .b);
    Viz3IEntity* b = ReadViz3I(Path("sqr.3dc"));
    EXPECT_TRUE(Reports().empty());
    ASSERT_EQ(GetViz3IBlock(b)->children.size(), 2u);
    // The mesh is 1 x 1 but its record holds two points: 1, 2, 3 is kept and 4, 5, 6 is read past.
    // Were those floats not consumed, the sphere's tag would be looked for in the wrong place.
    EXPECT_EQ(GetViz3ISqrMesh(GetViz3IBlock(b)->children[0])->points,
              (std::vector<float> {1, 2, 3}));
    EXPECT_EQ(GetViz3IBlock(b)->children[1]->name, "s");
}

TEST_F(FileTest, NamesKeepQuotesVerbatimAndReadEscapes)
{
    Tree tree(Root({NewViz3ISphere("say \"hi\"", 0, 0, 0, 1)}));
    ASSERT_EQ(WriteViz3I(tree.get(), Path("quote.3d")), 1);
    // The writer puts the name between quotes just as it is, so the inner quotes appear with no
    // backslash.
    EXPECT_NE(ReadFile(Path("quote.3d")).find("(Sphere \"say \"hi\"\" "), std::string::npos);
    // The literal is escaped once for C++; the file itself holds the escapes for tab, octal 101,
    // which is the letter A, and a backslash. The reader turns each into one character.
    WriteFile(Path("escape.3d"), "(Sphere \"a\\tb\\101\\\\\" (0 0 0) 1)");
    Viz3IEntity* root = ReadViz3I(Path("escape.3d"));
    ASSERT_EQ(GetViz3IBlock(root)->children.size(), 1u);
    EXPECT_EQ(GetViz3IBlock(root)->children[0]->name, "a\tbA\\");
}

TEST_F(FileTest, EmptyMeshesHeadersDisksAndPolygonsAreLeftOut)
{
    const float p[3] = {0, 0, 0};
    // A mesh without polygons, a header, a disk and a polygon, none of which gives a record in
    // either form.
    Tree tree(Block("b", 0, 0, 0,
                    {Mesh("none", {}, {}, {}), NewViz3IHeader("h", nullptr, nullptr),
                     NewViz3IDisk("d", p, 1), NewViz3IPolygon("p", 1, p, nullptr)}));
    ASSERT_EQ(WriteViz3I(tree.get(), Path("empty.3d")), 1);
    EXPECT_EQ(ReadFile(Path("empty.3d")), "(Block \"b\" (0 0 0)\r\n)\r\n");
    ASSERT_EQ(WriteViz3I(tree.get(), Path("empty.3dc")), 1);
    // The child count must be 0 and not 4, because a reader takes as many records as the count
    // says.
    EXPECT_EQ(Payload(Path("empty.3dc")),
              Bytes().Float(1).Int(1).Str("b").Float(0).Float(0).Float(0).Int(0).b);
}

TEST_F(FileTest, BinaryChildCountsLeaveOutWhatGivesNoRecord)
{
    Tree tree(Block("b", 0, 0, 0,
                    {NewViz3ISphere("one", 0, 0, 0, 1), NewViz3ISphere("hidden", 0, 0, 0, 1),
                     NewViz3IHeader("h", nullptr, nullptr), Cube("two")}));
    GetViz3IBlock(tree.get())->children[1]->visible = 0;
    // The last argument of 1 leaves hidden entities out, so the header and the hidden sphere both
    // drop from the count of four.
    ASSERT_EQ(WriteViz3I(tree.get(), Path("vis.3dc"), 1), 1);
    const std::string payload = Payload(Path("vis.3dc"));
    // The count follows the version, tag, name length, two bytes of name and twelve of position,
    // which puts it at byte 26.
    EXPECT_EQ(IntAt(payload, 4 + 4 + 4 + 2 + 12), 2);
    Viz3IEntity* read = ReadViz3I(Path("vis.3dc"));
    ASSERT_EQ(GetViz3IBlock(read)->children.size(), 2u);
    EXPECT_EQ(GetViz3IBlock(read)->children[1]->name, "two");
    ASSERT_EQ(WriteViz3I(tree.get(), Path("all.3dc"), 0), 1);
    // With 0 the hidden sphere is written and counted; the header still is not.
    EXPECT_EQ(IntAt(Payload(Path("all.3dc")), 4 + 4 + 4 + 2 + 12), 3);
}

TEST_F(FileTest, MeshRecordEndsWithItsNormalsFlag)
{
    const std::vector<float> v {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (bool normals : {false, true}) {
        Tree mesh(Mesh("m", {3}, {0, 1, 2}, v,
                       normals ? std::vector<float>(9, 0.5f) : std::vector<float>()));
        ASSERT_EQ(WriteViz3I(mesh.get(), Path("m.3dc")), 1);
        const std::string payload = Payload(Path("m.3dc"));
        // version, tag, name, np, nv, one count, three indices, three vertices, flag
        const size_t flagAt = 4 + 4 + 6 + 4 + 4 + 4 + 12 + 36;
        // Guards the read below, as IntAt does not test its range.
        ASSERT_GE(payload.size(), flagAt + 4);
        EXPECT_EQ(IntAt(payload, flagAt), normals ? 1 : 0);
        // The flag lies at byte 74. Without normals the payload ends right after it, at 78 bytes;
        // three normals add 36 and make 114.
        EXPECT_EQ(payload.size(), flagAt + 4 + (normals ? 36u : 0u));
    }
}

TEST_F(FileTest, VersionIsNotTested)
{
    // The top record here is a sphere and not a block: tag 7 directly after the version is enough
    // for a whole tree.
    WritePayload(Path("v.3dc"),
                 Bytes().Float(2.5f).Int(7).Str("s").Float(1).Float(2).Float(3).Float(4).b);
    Viz3IEntity* read = ReadViz3I(Path("v.3dc"));
    ASSERT_TRUE(GetViz3ISphere(read));
    EXPECT_EQ(GetViz3ISphere(read)->radius, 4.0);
}

TEST_F(FileTest, TextToBinaryAndBackKeepsTheNumbers)
{
    const std::string text =
        "(Mesh \"m\" 1 3\n( 3)\n(0 1 2 )\n((1 2 3)\n(-4 5 -6)\n(7 -8 9)\n)\n)\n";
    WriteFile(Path("in.3d"), text);
    // The tree just read is the current one and goes with FreeViz3IRoot, so the test keeps a copy
    // of its own.
    Tree read(DupViz3IEntity(ReadViz3I(Path("in.3d"))));
    FreeViz3IRoot();
    ASSERT_EQ(WriteViz3I(read.get(), Path("mid.3dc")), 1);
    const std::string payload = Payload(Path("mid.3dc"));
    // The version, the root's record (tag, "root", position, count), the mesh's tag, name, np,
    // nv, count and indices, then the first vertex.
    const size_t vertexAt = 4 + (4 + 9 + 12 + 4) + (4 + 6 + 4 + 4 + 4 + 12);
    // The z of the first vertex lies 8 bytes into it. The binary form stores it as it is in
    // memory, with the sign already turned by the text reader.
    float z;
    std::memcpy(&z, payload.data() + vertexAt + 8, 4);
    EXPECT_FLOAT_EQ(z, -0.00003f);
    ASSERT_EQ(WriteViz3I(ReadViz3I(Path("mid.3dc")), Path("out.3d")), 1);
    const std::string out = ReadFile(Path("out.3d"));
    // The text writer turns z back, so the file ends up with the number it began with. Just the
    // vertex lines are sought, as the top block is no longer a root and takes lines of its own.
    EXPECT_NE(out.find("((1 2 3)\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("(-4 5 -6)\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("(7 -8 9)\r\n"), std::string::npos) << out;
}

// A tree of every kind the files hold, on values that are not multiples of the text's unit.
Viz3IEntity* MixedTree()
{
    std::vector<float> grid;
    // Twelve points serve the grid of 3 by 4 below.
    for (int i = 0; i < 12; ++i) grid.insert(grid.end(), {i * 0.1f, -i * 0.37f, i * i * 0.013f});
    std::vector<int32_t> counts, indices;
    std::vector<float> vertices, normals;
    // Forty polygons of three to five corners, more than thirty so that the text form has to break
    // the line of counts.
    for (int i = 0; i < 40; ++i) {
        counts.push_back(3 + i % 3);
        // The remainder keeps each index below the 50 vertices made next. Polygon 35 reaches 49
        // with k = 2, so the constructor, which cuts after the largest index, keeps the whole
        // array.
        for (int k = 0; k < 3 + i % 3; ++k) indices.push_back((i + k * 7) % 50);
    }
    for (int i = 0; i < 50; ++i) {
        vertices.insert(vertices.end(),
                        {std::sin(i * 1.1f) * 3, i * -0.123457f, std::cos(i * 0.7f)});
        float n[3] = {std::sin(i * 0.3f), std::cos(i * 0.3f), 0.5f};
        // Normals of another length would not survive the text form, since its reader brings them
        // to length 1.
        NormalizeVec3f(n);
        normals.insert(normals.end(), n, n + 3);
    }
    return Root(
        {Block("a", 1.234567f, -7.654321f, 0.000004f,
               {Mesh("mesh", counts, indices, vertices, normals),
                Block("b", 0, 0, -1, {NewViz3ISqrMesh("sq", 3, 4, 1, 1, grid.data(), nullptr)}),
                Mesh("bare", {3}, {0, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9})}),
         NewViz3ISphere("ball", -1.5, 2.25, 3.125, 0.3333)});
}

TEST_F(FileTest, TextAndBinaryAgreeFieldByField)
{
    Tree tree(MixedTree());
    // Binary to binary keeps every float; the top block comes back as an ordinary block.
    ASSERT_EQ(WriteViz3I(tree.get(), Path("t.3dc")), 1);
    Tree fromBinary(DupViz3IEntity(ReadViz3I(Path("t.3dc"))));
    FreeViz3IRoot();
    // Tested by itself, because DiffTrees finds no difference on the next line although the two
    // tops differ in this flag.
    EXPECT_EQ(IsViz3IRootBlock(fromBinary.get()), 0);
    EXPECT_EQ(DiffTrees(tree.get(), fromBinary.get()), "");

    // Text keeps them to the unit's half; both forms of what text read agree exactly.
    ASSERT_EQ(WriteViz3I(tree.get(), Path("t.3d")), 1);
    Tree fromText(DupViz3IEntity(ReadViz3I(Path("t.3d"))));
    FreeViz3IRoot();
    EXPECT_EQ(IsViz3IRootBlock(fromText.get()), 1);
    // The allowance is wider than for the golden tree: near 7.65 neighbouring floats lie about
    // 5e-7 apart, more than the 1e-7 used there.
    EXPECT_EQ(DiffTrees(tree.get(), fromText.get(), 0.5e-5 + 1e-6), "");
    ASSERT_EQ(WriteViz3I(fromText.get(), Path("t2.3dc")), 1);
    Viz3IEntity* back = ReadViz3I(Path("t2.3dc"));
    EXPECT_EQ(DiffTrees(fromText.get(), back), "");
    // The binary form dropped the flag. Without it the top block would be written as a block of
    // its own and the two text files would differ.
    SetViz3IBlockRoot(back, 1);
    ASSERT_EQ(WriteViz3I(back, Path("t2.3d")), 1);
    ASSERT_EQ(WriteViz3I(fromText.get(), Path("t3.3d")), 1);
    EXPECT_EQ(ReadFile(Path("t2.3d")), ReadFile(Path("t3.3d")));
}

TEST_F(FileTest, StdoutWritesToTheDebugConsole)
{
    // Static because the sink is a lambda without captures, which may still use a static variable.
    // It keeps its text between runs in one process, so it is cleared first.
    static std::string shown;
    shown.clear();
    ZrSetConsoleSink([](const char* text, size_t length) {
        shown.append(text, length);
        return static_cast<int>(length);
    });
    Tree tree(Root({NewViz3ISphere("s", 0, 0, 1, 1)}));
    EXPECT_EQ(WriteViz3I(tree.get(), "stdout"), 1);
    // The sink is taken away before the checks, so later console output no longer reaches this
    // test's lambda.
    ZrSetConsoleSink(nullptr);
    // On the console the line ends with a line feed alone, unlike in a file.
    EXPECT_NE(shown.find("(Sphere \"s\" (0 0 100000) 100000)\n"), std::string::npos) << shown;
}

TEST_F(FileTest, WrittenBesideTheOldFileAndMovedOverItOnlyWhenComplete)
{
    WriteFile(Path("keep.3d"), "old");
    Tree tree(Root({NewViz3ISphere("s", 0, 0, 1, 1)}));
    // The form is set by name before the file is opened, in the same order as the converter does
    // it.
    SetViz3IBinaryByName(Path("keep.3d").c_str());
    OpenViz3IFile(Path("keep.3d").c_str());
    PrintViz3I(tree.get(), 0);
    // Printing goes to a second file with ".new" added, so the old content is whole until
    // CloseViz3IFile moves the new file over it.
    EXPECT_EQ(ReadFile(Path("keep.3d")), "old");
    EXPECT_EQ(CloseViz3IFile(), 1);
    EXPECT_EQ(ReadFile(Path("keep.3d")), "(Sphere \"s\" (0 0 100000) 100000)\r\n");
    EXPECT_FALSE(std::filesystem::exists(Path("keep.3d.new")));

    EXPECT_EQ(WriteViz3I(tree.get(), Path("missing\\folder\\x.3dc")), 0);
    // No file is open at this point: closing gives 0 again instead of a success.
    EXPECT_EQ(CloseViz3IFile(), 0);
}

TEST_F(FileTest, SecondTextReadAddsToTheSameRootAndAnOrdinaryTreeIsWrapped)
{
    WriteFile(Path("one.3d"), "(Sphere \"one\" (0 0 0) 1)");
    // A cube is not a root block, so the first read wraps it in a new root named "root" and adds
    // its sphere. The second read finds that root and adds to it, giving before, one, one.
    SetViz3IRoot(Cube("before"));
    ReadViz3I(Path("one.3d"));
    Viz3IEntity* root = ReadViz3I(Path("one.3d"));
    ASSERT_EQ(IsViz3IRootBlock(root), 1);
    EXPECT_EQ(root->name, "root");
    const auto& c = GetViz3IBlock(root)->children;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0]->name, "before");
    EXPECT_EQ(c[2]->name, "one");
}

// ---- Untrusted files ----

struct BadText {
    const char* text;
    const char* report;  // a report that must be among those made
};

// Faults mended: bad meshes, numbers and keywords are reported, the entity is passed over and
// the rest of the file is read.
TEST_F(FileTest, DamagedTextEntitiesAreReportedAndPassedOver)
{
    // One character above the limit of 199, while the next keyword is exactly at it and so is read
    // in full.
    const std::string longKeyword(200, 'K');
    const std::string entity199 = std::string(199, 'K');
    // Most rows break a single number of an otherwise sound entity. 999999 polygons are more than
    // so short a text could hold, and 100000 x 100000 points do not fit in 32 bits.
    const BadText cases[] = {
        {"(Mesh \"m\" -1 3 ( 3) (0 1 2) ((0 0 0) (1 0 0) (0 1 0)))", "counts -1 and 3"},
        {"(Mesh \"m\" 1 -3 ( 3) (0 1 2) ((0 0 0) (1 0 0) (0 1 0)))", "counts 1 and -3"},
        {"(Mesh \"m\" 1 3 ( -3) (0 1 2) ((0 0 0) (1 0 0) (0 1 0)))", "corner count -3"},
        {"(Mesh \"m\" 1 3 ( 3) (0 1 3) ((0 0 0) (1 0 0) (0 1 0)))", "index 3 not below nv 3"},
        {"(Mesh \"m\" 1 3 ( 3) (0 -1 2) ((0 0 0) (1 0 0) (0 1 0)))", "index -1 not below nv 3"},
        {"(Mesh \"m\" 999999 3 ( 3) (0 1 2) ((0 0 0) (1 0 0) (0 1 0)))", "counts 999999 and 3"},
        {"(Mesh \"m\" 1 3 ( 2000000000) (0 1 2) ((0 0 0) (1 0 0) (0 1 0)))",
         "corner count 2000000000"},
        {"(SqrMesh \"q\" -2 0 2 0 (0 0 0))", "-2 x 2 points"},
        {"(SqrMesh \"q\" 100000 0 100000 0 (0 0 0))", "100000 x 100000 points"},
    };
    for (const BadText& c : cases) {
        Reports().clear();
        // A text read adds to the current root, so without this the spheres of earlier rows would
        // be counted too.
        FreeViz3IRoot();
        // The sphere shows that reading goes on after the damaged entity's closing bracket.
        WriteFile(Path("bad.3d"), std::string(c.text) + "\n(Sphere \"after\" (0 0 0) 1)\n");
        Viz3IEntity* root = ReadViz3I(Path("bad.3d"));
        EXPECT_TRUE(Reported(c.report)) << c.text;
        ASSERT_EQ(GetViz3IBlock(root)->children.size(), 1u) << c.text;
        EXPECT_EQ(GetViz3IBlock(root)->children[0]->name, "after") << c.text;
    }

    Reports().clear();
    FreeViz3IRoot();
    WriteFile(Path("long.3d"), "(" + longKeyword + " \"x\" (1 2 3) (\")(\" (5) 6))\n(" + entity199 +
                                   " \"y\")\n(Sphere \"after\" (0 0 0) 1)\n");
    Viz3IEntity* root = ReadViz3I(Path("long.3d"));
    EXPECT_TRUE(Reported("Parse3D: keyword longer than 199 characters"));
    // The keyword of 199 characters is accepted as a word but names no kind, which gives this
    // other report.
    EXPECT_TRUE(Reported("Entity expected"));
    ASSERT_EQ(GetViz3IBlock(root)->children.size(), 1u);
    EXPECT_EQ(GetViz3IBlock(root)->children[0]->name, "after");
}

TEST_F(FileTest, ANumberThatFailsToReadIsZero)
{
    // The third coordinate is missing, so the reader meets the bracket where a number should be.
    // It takes 0 and leaves the bracket in place, and the radius after it is still read as 1.
    WriteFile(Path("num.3d"), "(Sphere \"s\" (100000 200000 ) 100000)");
    Viz3IEntity* root = ReadViz3I(Path("num.3d"));
    EXPECT_TRUE(Reported("ParseVal: int value expected\n"));
    // at() throws when there is no child, where an index would read past the list.
    const Viz3ISphere* s = GetViz3ISphere(GetViz3IBlock(root)->children.at(0));
    EXPECT_EQ(s->x, 1.0f);
    EXPECT_EQ(s->y, 2.0f);
    EXPECT_EQ(s->z, 0.0f);
    EXPECT_EQ(s->radius, 1.0);
}

TEST_F(FileTest, MissingTextFileIsReportedAndTheTreeStays)
{
    SetViz3IRoot(Cube("kept"));
    ReadViz3I(Path("none.3d"));
    EXPECT_TRUE(Reported("Parse3D: can't open"));
    ASSERT_TRUE(GetViz3IRoot());
    // The name shows that the cube was not even wrapped in a root block by the failed read.
    EXPECT_EQ(GetViz3IRoot()->name, "kept");
}

// Fault mended: a ".3dc" that cannot be opened or unpacked leaves no tree, never one built from
// undefined data.
TEST_F(FileTest, BinaryFileThatCannotBeOpenedOrUnpackedLeavesTheTreeEmpty)
{
    Tree tree(Root({Cube()}));
    ASSERT_EQ(WriteViz3I(tree.get(), Path("good.3dc")), 1);
    std::string damaged = ReadFile(Path("good.3dc"));
    // Three bytes short, so the packed data is less than its header promises.
    damaged.resize(damaged.size() - 3);
    WriteFile(Path("cut.3dc"), damaged);
    // A header that promises 16 packed and 64 unpacked bytes, followed by 16 bytes of FF in place
    // of packed data.
    WriteFile(Path("junk.3dc"), std::string("\0\0\0\x10\0\0\0\x40", 8) + std::string(16, '\xff'));
    for (const char* name : {"none.3dc", "cut.3dc", "junk.3dc"}) {
        Reports().clear();
        // An old tree is put in place for each file, so the null root below proves that a failed
        // binary read drops it, unlike a failed text read.
        SetViz3IRoot(Cube("old"));
        ReadViz3I(Path(name));
        EXPECT_TRUE(Reported("Parse3D: can't open " + Path(name))) << name;
        EXPECT_EQ(GetViz3IRoot(), nullptr) << name;
    }
}

TEST_F(FileTest, DamagedBinaryRecordsAreReportedAndReadingStops)
{
    // The block's record up to its child count, which each case adds to a copy, since Int changes
    // the object it is called on.
    const Bytes head = Bytes().Float(1).Int(1).Str("b").Float(0).Float(0).Float(0);
    // The body stays that of one triangle whatever the counts claim, so a false count puts the
    // reader out of step with the bytes.
    auto mesh = [](int32_t np, int32_t nv, int32_t count, int32_t index) {
        return Bytes()
            .Int(3)
            .Str("m")
            .Int(np)
            .Int(nv)
            .Int(count)
            .Int(0)
            .Int(1)
            .Int(index)
            .Float(0)
            .Float(0)
            .Float(0)
            .Float(1)
            .Float(0)
            .Float(0)
            .Float(0)
            .Float(1)
            .Float(0)
            .Int(0)
            .b;
    };
    const std::string sphere = Bytes().Int(7).Str("s").Float(0).Float(0).Float(0).Float(1).b;
    const struct {
        std::string payload;
        const char* report;
        // A mesh with a bad index has a known length, so it is left out and the sphere after it is
        // read, giving 1. A bad count leaves the length unknown and ends reading. A child count of
        // 100 gives 0 although a whole sphere follows: it is refused before a child is read.
        size_t children;  // read before the damage
    } cases[] = {
        {Bytes(head).Int(2).b + mesh(1, 3, 3, 3) + sphere, "index 3 not below nv 3", 1},
        {Bytes(head).Int(2).b + mesh(1, 3, 3, -1) + sphere, "index -1 not below nv 3", 1},
        {Bytes(head).Int(2).b + mesh(-1, 3, 3, 2) + sphere, "negative polygon count", 0},
        {Bytes(head).Int(2).b + mesh(1, 3, -3, 2) + sphere, "negative corner count", 0},
        {Bytes(head).Int(2).b + mesh(1, 99999, 3, 2) + sphere, "end inside a record", 0},
        {Bytes(head).Int(2).b + sphere + sphere.substr(0, 9), "end inside a record", 1},
        {Bytes(head).Int(-1).b, "negative child count", 0},
        {Bytes(head).Int(100).b + sphere, "end inside a record", 0},
        {Bytes(head).Int(1).b + Bytes().Int(7).Int(1000).b, "end inside a record", 0},
        {Bytes(head).Int(1).b + Bytes().Int(7).Int(-5).b, "negative string length", 0},
        {Bytes(head).Int(2).b + Bytes().Int(9).b + sphere, "Entity expected", 1},
        {Bytes(head).Int(1).b +
             Bytes().Int(4).Str("q").Int(60000).Int(0).Int(60000).Int(0).Int(0).b,
         "square mesh q larger than its file", 0},
    };
    for (const auto& c : cases) {
        Reports().clear();
        WritePayload(Path("bad.3dc"), c.payload);
        Viz3IEntity* read = ReadViz3I(Path("bad.3dc"));
        EXPECT_TRUE(Reported(c.report)) << c.report;
        // The top block was read before the damage and must remain, holding what came before it.
        ASSERT_TRUE(GetViz3IBlock(read)) << c.report;
        EXPECT_EQ(GetViz3IBlock(read)->children.size(), c.children) << c.report;
    }
}

// Fault mended: nesting of any depth is read and written without exhausting the stack.
TEST_F(FileTest, DeepFilesAreReadAndWrittenWhole)
{
    std::string text;
    const int textDepth = 3000;
    for (int i = 0; i < textDepth; ++i) text += "(Block \"l\" (0 0 1)\n";
    text += "(Sphere \"s\" (0 0 0) 1)";
    for (int i = 0; i < textDepth; ++i) text += ")";
    WriteFile(Path("deep.3d"), text);
    Tree fromText(DupViz3IEntity(ReadViz3I(Path("deep.3d"))));
    FreeViz3IRoot();
    EXPECT_TRUE(Reports().empty());
    int depth = 0;
    // Goes down first children until it meets the sphere, counting blocks: the 3000 of the file
    // and the root that the text reader puts around them.
    for (const Viz3IEntity* e = fromText.get(); GetViz3IBlock(e);
         e = GetViz3IBlock(e)->children.at(0))
        ++depth;
    EXPECT_EQ(depth, textDepth + 1);
    ASSERT_EQ(WriteViz3I(fromText.get(), Path("deep2.3d")), 1);
    EXPECT_EQ(DiffTrees(fromText.get(), ReadViz3I(Path("deep2.3d"))), "");
    FreeViz3IRoot();

    Tree deep(NewViz3ISphere("s", 0, 0, 0, 1));
    const int binaryDepth = 100000;
    // The argument is evaluated first: release hands the tree to the new block, and reset then
    // finds nothing to free. Each pass adds one level from the outside.
    for (int i = 0; i < binaryDepth; ++i) deep.reset(Block("l", 0, 0, 1, {deep.release()}));
    ASSERT_EQ(WriteViz3I(deep.get(), Path("deep.3dc")), 1);
    EXPECT_EQ(DiffTrees(deep.get(), ReadViz3I(Path("deep.3dc"))), "");
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
}  // namespace viz3i
