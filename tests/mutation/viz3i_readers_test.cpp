// The Viz3I readers in the mutation test of every file reader: the text form and the compressed
// binary form, over damaged copies of the golden files and of trees the program writes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/parse3dbinary.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/viz3i.h"
#include "tests/mutation/readers_fixture.h"

namespace mutation {

namespace {

// Feeds Viz3I files to the text or the binary parser and then walks the tree that results.
// WriteSeed builds a tree and prints it in the form its file name asks for, and ReadViz3IFile
// picks the parser by name in the same way. The parsers leave their tree in a global root, which
// TouchTree reads and each spec's reset frees. The sum goes to this volatile so that the compiler
// cannot drop the reads that produce it.
volatile double gViz3ITouched = 0;

// Reads every value of the tree, each vertex through its mesh's indices, so that a wrong count
// or index shows as a fault.
void TouchTree(const Viz3IEntity* top)
{
    double sum = 0;
    // The walk keeps its own stack, so a deeply nested tree costs heap and not call stack. A null
    // top, from a parse that made no root, is simply skipped.
    std::vector<const Viz3IEntity*> pending {top};
    while (!pending.empty()) {
        const Viz3IEntity* e = pending.back();
        pending.pop_back();
        if (!e) continue;
        sum += static_cast<double>(e->name.size());
        if (const Viz3IBlock* b = GetViz3IBlock(e)) {
            sum += b->x;
            pending.insert(pending.end(), b->children.begin(), b->children.end());
        } else if (const Viz3IMesh* m = GetViz3IMesh(e)) {
            // Runs on across all the faces: each count takes the next indices, so counts adding up
            // to more than there are make at() throw.
            size_t corner = 0;
            for (int32_t count : m->counts)
                for (int32_t k = 0; k < count; ++k) {
                    // Index 7 gives v = 21 and reads element 23, the vertex's last coordinate. A
                    // negative index wraps to a huge value, which at() refuses as well.
                    const size_t v = static_cast<size_t>(m->indices.at(corner++)) * 3;
                    sum += m->vertices.at(v + 2);
                    if (!m->normals.empty()) sum += m->normals.at(v + 2);
                }
        } else if (const Viz3ISqrMesh* s = GetViz3ISqrMesh(e)) {
            // Widened before multiplying, so two large counts cannot overflow int32_t. A 4 by 5
            // grid has 20 points, and element 59 is its last.
            const size_t points = static_cast<size_t>(s->mCount) * static_cast<size_t>(s->nCount);
            if (points > 0) sum += s->points.at(points * 3 - 1);
        } else if (const Viz3ISphere* p = GetViz3ISphere(e)) {
            sum += p->radius;
        } else if (const Viz3IHeader* h = GetViz3IHeader(e)) {
            for (int i = 0; i < CountSeq(h->first); ++i) sum += std::strlen(GetStrSeq(h->first, i));
        }
    }
    gViz3ITouched = sum;
}

// A tree of every kind the files hold, written by the program as a seed.
void WriteSeed(const std::filesystem::path& path)
{
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* root = NewViz3IRootBlock("root", origin);
    Viz3IEntity* inner = NewViz3ISphere("ball", 1, -2, 3, 0.5);
    // Wraps the ball from the inside out: level 0 holds it and level 11 ends up outermost,
    // directly under the root.
    for (int level = 0; level < 12; ++level) {
        const float position[3] = {0.5f, -0.25f, static_cast<float>(level)};
        Viz3IEntity* block = NewViz3IBlock("level", position);
        AppendViz3IBlock(block, inner);
        inner = block;
    }
    AppendViz3IBlock(root, inner);
    std::vector<int32_t> counts, indices;
    std::vector<float> vertices, normals;
    // Faces of three and four corners alternate, 122 indices in all. The remainder keeps each
    // index within the 20 vertices: face 19 takes 19, 2, 5 and 8.
    for (int i = 0; i < 35; ++i) {
        counts.push_back(3 + i % 2);
        for (int k = 0; k < 3 + i % 2; ++k) indices.push_back((i + k * 3) % 20);
    }
    for (int i = 0; i < 20; ++i) {
        vertices.insert(vertices.end(), {i * 0.5f, -i * 0.125f, i % 3 * 1.5f});
        normals.insert(normals.end(), {0, i % 2 ? 1.0f : 0.0f, i % 2 ? 0.0f : 1.0f});
    }
    AppendViz3IBlock(root, NewViz3IMesh("mesh", static_cast<int32_t>(counts.size()), counts.data(),
                                        indices.data(), 20, vertices.data(), normals.data()));
    // The grid's 4 * 5 points use the same 60 floats as the mesh's 20 vertices, so the two sizes
    // must change together.
    AppendViz3IBlock(root, NewViz3ISqrMesh("grid", 4, 5, 1, 1, vertices.data(), nullptr));
    SetViz3IBinaryByName(path.string().c_str());
    OpenViz3IFile(path.string().c_str());
    if (IsViz3IBinary())
        PrintViz3IBinary(root, 0);
    else
        PrintViz3I(root, 0);
    // Success is 1 here, unlike BinClose with its 0. An ASSERT would return before the tree is
    // freed.
    EXPECT_EQ(CloseViz3IFile(), 1) << path;
    FreeViz3IEntity(root);
}

// Lets unique_ptr free the sequences even when a parser or TouchTree throws.
struct SeqFree {
    void operator()(strseq* s) const { DeleteStrSeq(s); }
};

bool ReadViz3IFile(const std::string& path)
{
    std::unique_ptr<strseq, SeqFree> blocks(NewStrSeq(2)), meshes(NewStrSeq(2));
    SetViz3IReadBinaryByName(path.c_str());
    if (IsViz3IReadBinary())
        Parse3DBinary(path.c_str(), 1.0, blocks.get(), meshes.get());
    else
        Parse3D(path.c_str(), 1.0, blocks.get(), meshes.get());
    TouchTree(GetViz3IRoot());
    // Success means only that a root exists; the block and mesh lists are dropped unread.
    return GetViz3IRoot() != nullptr;
}

}  // namespace

TEST_F(Readers, Viz3IText)
{
    std::filesystem::create_directories(SeedFolder());
    WriteSeed(SeedFolder() / "tree.3d");
    // Adds a Header and a Disk, which WriteSeed does not build. The doubled backslash puts the
    // escape \101 itself into the file for the parser to handle.
    WriteFileBytes(SeedFolder() / "header.3d",
                   "(Header \"H\" (\"a\" \"b\") (\"c\\101\" \"d\"))\n"
                   "(Disk \"d\" (1 2 3) 400000)\n(SqrMesh \"q\" 2 0 2 0 (1 2 3))\n"
                   "(Block \"b\" (0 0 0) (Sphere \"s\" (0 0 0) 100000))\n");
    std::vector<std::filesystem::path> seeds {kTestData / "t3d/data/tree.3d",
                                              SeedFolder() / "tree.3d", SeedFolder() / "header.3d"};
    ReaderSpec spec {"Viz3I text", seeds, CaseFile("x.3d")};
    spec.read = ReadViz3IFile;
    spec.reset = [] { FreeViz3IRoot(); };
    Run(spec);
}

TEST_F(Readers, Viz3IBinary)
{
    std::filesystem::create_directories(SeedFolder());
    WriteSeed(SeedFolder() / "tree.3dc");
    std::vector<std::filesystem::path> seeds {kTestData / "t3d/data/tree.3dc",
                                              SeedFolder() / "tree.3dc"};
    // The case file must keep the .3dc ending, since ReadViz3IFile chooses the parser by name.
    ReaderSpec spec {"Viz3I binary", seeds, CaseFile("x.3dc")};
    spec.text = false;
    // Not asked of the text form, where header.3d cut after its first line still holds one whole
    // entity.
    spec.truncationFails = true;
    spec.read = ReadViz3IFile;
    spec.reset = [] { FreeViz3IRoot(); };
    Run(spec);
}

}  // namespace mutation
