// The Viz3I model: constructors, blocks, copying and deletion at any depth, selection by name,
// square meshes to meshes, smoothing, and the choice of the file form by name.
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "tests/t3d/viz3i_fixture.h"

namespace viz3i {
namespace {

using ModelTest = Viz3ITest;

// Follows just the first child of each block, so it measures the leftmost path and not the
// greatest depth. A null start gives 0; a block without children or an entity of another kind ends
// the walk after being counted.
int Depth(const Viz3IEntity* e)
{
    int depth = 0;
    while (e) {
        ++depth;
        const Viz3IBlock* b = GetViz3IBlock(e);
        e = b && !b->children.empty() ? b->children[0] : nullptr;
    }
    return depth;
}

// Blocks nested depth levels deep (the outer one included) with a sphere innermost.
Viz3IEntity* Chain(int depth)
{
    Viz3IEntity* inner = NewViz3ISphere("ball", 1, 2, 3, 0.5);
    // Each pass makes the tree so far the sole child of a new block, so the caller has one
    // outermost entity to free. A depth of 0 gives the bare sphere, and Chain(12) measures 13 in
    // Depth: twelve blocks and the sphere.
    for (int i = 0; i < depth; ++i) inner = Block("level", 0, 0, 1, {inner});
    return inner;
}

// A null name must give the kind's own name in capitals, while a given name such as "B1" is kept
// as it stands.
TEST_F(ModelTest, ConstructorsGiveTheKindsDefaultNamesAndCopyTheirArrays)
{
    const float p[3] = {1, 2, 3};
    // Tree owns its entity, so the pairs are built in place with emplace_back; an initializer list
    // would have to copy them. The lambda is called at once, which lets the finished vector be
    // const.
    const std::vector<std::pair<Tree, const char*>> cases = [&] {
        std::vector<std::pair<Tree, const char*>> v;
        v.emplace_back(Tree(NewViz3IHeader(nullptr, nullptr, nullptr)), "HEADER");
        v.emplace_back(Tree(NewViz3IBlock(nullptr, p)), "BLOCK");
        v.emplace_back(Tree(NewViz3IDisk(nullptr, p, 2)), "DISK");
        v.emplace_back(Tree(Mesh(nullptr, {3}, {0, 1, 2}, {0, 0, 0, 1, 0, 0, 0, 1, 0})), "MESH");
        v.emplace_back(Tree(NewViz3ISqrMesh(nullptr, 1, 1, 0, 0, p, nullptr)), "SQRMESH");
        v.emplace_back(Tree(NewViz3IPolygon(nullptr, 1, p, nullptr)), "POLYGON");
        v.emplace_back(Tree(NewViz3ISphere(nullptr, 1, 2, 3, 4)), "SPHERE");
        return v;
    }();
    for (const auto& [entity, name] : cases) {
        // Stops the test here when a constructor gave null, before the lines below read through
        // the pointer.
        ASSERT_TRUE(entity) << name;
        EXPECT_EQ(entity->name, name);
        EXPECT_EQ(entity->visible, 1);
    }
    Tree named(NewViz3IBlock("B1", p));
    EXPECT_EQ(named->name, "B1");
    EXPECT_EQ(IsViz3IRootBlock(named.get()), 0);
    Tree root(NewViz3IRootBlock("R", p));
    EXPECT_EQ(IsViz3IRootBlock(root.get()), 1);
    // Entry 3 is the mesh: asking an entity that is not a block whether it is a root gives 0.
    EXPECT_EQ(IsViz3IRootBlock(cases[3].first.get()), 0);
    EXPECT_EQ(GetViz3IBlockPos(named.get())[2], 3.0f);
}

// Twelve vertices are handed over but the largest index is 7, so 8 vertices remain, which is 24
// floats. The normals are cut to the same length.
TEST_F(ModelTest, MeshHoldsLargestIndexPlusOneVerticesAndItsCopyTheSame)
{
    std::vector<float> twelve(36);
    // Each float differs from the others, so a copy taken from a wrong offset would show in the
    // comparison.
    for (size_t i = 0; i < twelve.size(); ++i) twelve[i] = static_cast<float>(i);
    const std::vector<int32_t> counts {4, 4}, indices {0, 1, 2, 3, 4, 5, 6, 7};
    Tree mesh(
        NewViz3IMesh("m", 2, counts.data(), indices.data(), 12, twelve.data(), twelve.data()));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(GetViz3IMesh(mesh.get())->vertices.size(), 24u);
    EXPECT_EQ(GetViz3IMesh(mesh.get())->normals.size(), 24u);
    EXPECT_EQ(CountViz3IMeshVertices(2, counts.data(), indices.data()), 8);
    // Without a counts array there are no polygons to walk, and the answer is 0 although indices
    // are given.
    EXPECT_EQ(CountViz3IMeshVertices(2, nullptr, indices.data()), 0);
    Tree copy(DupViz3IEntity(mesh.get()));
    EXPECT_EQ(GetViz3IMesh(copy.get())->vertices, GetViz3IMesh(mesh.get())->vertices);
    EXPECT_EQ(DiffTrees(mesh.get(), copy.get()), "");
    EXPECT_TRUE(Reports().empty());
}

// Fault mended: the constructor never copies vertices that were not given.
TEST_F(ModelTest, MeshWithAnIndexBeyondItsVerticesOrANegativeCountIsRefused)
{
    // Nine floats make three vertices, so 0 to 2 are the indices allowed and 3 is the first one
    // beyond them.
    const std::vector<float> three(9, 1.0f);
    const struct {
        std::vector<int32_t> counts;
        std::vector<int32_t> indices;
        const char* report;
    } cases[] = {
        {{3}, {0, 1, 3}, "index 3 not below 3 vertices"},
        {{3}, {0, -1, 2}, "index -1 not below 3 vertices"},
        {{-3}, {0, 1, 2}, "negative corner count -3"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that a report left by the row before cannot satisfy the check
        // below.
        Reports().clear();
        Tree mesh(
            NewViz3IMesh("m", 1, c.counts.data(), c.indices.data(), 3, three.data(), nullptr));
        EXPECT_FALSE(mesh);
        EXPECT_TRUE(Reported(c.report)) << c.report;
    }
}

TEST_F(ModelTest, BlockOperationsOnOtherKindsAreReportedAndDoNothing)
{
    Tree sphere(NewViz3ISphere("s", 0, 0, 0, 1));
    Tree child(NewViz3ISphere("c", 0, 0, 0, 1));
    // The refused append must not take the child over: child still owns the second sphere and
    // frees it at the end of the test.
    AppendViz3IBlock(sphere.get(), child.get());
    EXPECT_TRUE(Reported("AppendViz3IBlock: <Incorrect Block!>"));
    ClearViz3IBlock(sphere.get());
    EXPECT_TRUE(Reported("ClearViz3IBlock: <Incorrect Block!>"));
    // Reports gather through this test without being cleared, so a check proves that the report
    // was made by then, not which of the calls above made it.
    EXPECT_TRUE(Reported("mMapViz3IBlock: <Incorrect Block!>"));
    EXPECT_EQ(GetViz3IBlockPos(sphere.get()), nullptr);
    SetViz3IBlockRoot(sphere.get(), 1);
    EXPECT_TRUE(Reported("CountViz3IBlock: <Incorrect Block!>"));
    EXPECT_EQ(IsViz3IRootBlock(sphere.get()), 0);

    // The same call on a real block empties its list and leaves the block itself alive, as the
    // next check reads it.
    Tree block(Block("b", 0, 0, 0, {NewViz3ISphere("a", 0, 0, 0, 1), Cube()}));
    ClearViz3IBlock(block.get());
    EXPECT_TRUE(GetViz3IBlock(block.get())->children.empty());
}

// Fault mended: copies, deletion, smoothing and both files keep every level; the model once
// stopped at ten.
TEST_F(ModelTest, TreesOfAnyDepthAreCopiedSmoothedAndDeletedWhole)
{
    Tree twelve(Chain(12));
    Tree copy(DupViz3IEntity(twelve.get()));
    EXPECT_EQ(Depth(copy.get()), 13);
    EXPECT_EQ(DiffTrees(twelve.get(), copy.get()), "");

    // With 200000 levels, a function that called itself once per level would be likely to run out
    // of stack, so copying, smoothing and deletion are each put to this tree.
    Tree deep(Chain(200000));
    Viz3IEntity* cube = Cube();
    Viz3IEntity* inner = deep.get();
    // Goes down while the first child is a block and stops at the innermost one, whose first child
    // is the sphere. The cube is then appended after that sphere.
    while (!GetViz3IBlock(inner)->children.empty() &&
           GetViz3IBlock(inner)->children[0]->kind == kViz3IBlock)
        inner = GetViz3IBlock(inner)->children[0];
    // The tree owns the cube from here on. The plain pointer stays usable for the check after
    // smoothing, but not once deep is reset.
    AppendViz3IBlock(inner, cube);
    Tree deepCopy(DupViz3IEntity(deep.get()));
    // The path runs through 200000 blocks to the sphere. The cube is that block's second child, so
    // Depth does not meet it.
    EXPECT_EQ(Depth(deepCopy.get()), 200001);
    SmoothViz3I(deep.get(), 60, 0);
    // The cube's faces meet at 90 degrees, above the limit of 60, so no vertex is shared between
    // faces: six faces of four corners give 24 vertices of three floats.
    EXPECT_EQ(GetViz3IMesh(cube)->vertices.size(), 24u * 3);
    deep.reset();
    deepCopy.reset();
}

// The rule these cases pin down: a child block stays visible when it has the block name, another
// child when it has the entity name, and the walk goes on only into blocks it keeps. The top
// entity is not tested by name.
TEST_F(ModelTest, SelectionKeepsTheNamedEntitiesAlongTheNamedBlocks)
{
    // Selection changes the visible flags in place, so each case needs a newly built tree.
    auto tree = [] {
        return Tree(Block("top", 0, 0, 0,
                          {NewViz3ISphere("door", 0, 0, 0, 1), NewViz3ISphere("frame", 0, 0, 0, 1),
                           Block("left", 0, 0, 0,
                                 {NewViz3ISphere("door", 0, 0, 0, 1),
                                  Block("left", 0, 0, 0, {NewViz3ISphere("door", 0, 0, 0, 1)})}),
                           Block("right", 0, 0, 0, {NewViz3ISphere("door", 0, 0, 0, 1)})}));
    };
    auto flags = [](const Viz3IEntity* top) {
        std::string out;
        std::vector<const Viz3IEntity*> pending {top};
        while (!pending.empty()) {
            const Viz3IEntity* e = pending.back();
            pending.pop_back();
            out += e->visible ? '1' : '0';
            // Children are pushed last to first, so the first child is popped next and the digits
            // come out parent first, in file order.
            if (const Viz3IBlock* b = GetViz3IBlock(e))
                pending.insert(pending.end(), b->children.rbegin(), b->children.rend());
        }
        return out;
    };
    // Order: top, door, frame, left, door, left, door, right, door.
    const struct {
        const char* block;
        const char* entity;
        // One digit for each entity. In the row left and frame, 101101001 hides the first door and
        // right, keeps frame and both left blocks, and hides the doors inside those; the last door
        // lies in the hidden right and keeps its 1.
        const char* visible;
    } cases[] = {
        {"left", "door", "110111101"},  // right is hidden; what is inside it keeps its flag
        {"right", "door", "110011111"},
        {"nowhere", "frame", "101011101"},
        {"left", "frame", "101101001"},
    };
    for (const auto& c : cases) {
        Tree t = tree();
        SelectViz3IBlock(t.get(), c.block, c.entity);
        EXPECT_EQ(flags(t.get()), c.visible) << c.block << " " << c.entity;
    }
    // A single entity is its own top, so it stays visible although neither name matches.
    Tree sphere(NewViz3ISphere("door", 0, 0, 0, 1));
    SelectViz3IBlock(sphere.get(), "left", "frame");
    EXPECT_EQ(sphere->visible, 1);
}

TEST_F(ModelTest, SquareMeshBecomesQuadsWithZNegated)
{
    std::vector<float> points;
    // Point i lies at column i % 3 and row i / 3, and its z is i itself, which lets the last loop
    // check the turned sign for each point.
    for (int i = 0; i < 9; ++i) points.insert(points.end(), {float(i % 3), float(i / 3), float(i)});
    using Quads = std::vector<int32_t>;
    // Point (row, column) has index row * 3 + column. A quad goes from its first point to the next
    // row, one column on, and back: for point 0 that is 0, 3, 4, 1.
    const Quads plain {0, 3, 4, 1, 1, 4, 5, 2, 3, 6, 7, 4, 4, 7, 8, 5};
    const struct {
        int32_t mClosed, nClosed;
        Quads indices;
    } cases[] = {
        {0, 0, plain},
        {1, 0,
         [&] {
             Quads q = plain;
             // Closing along m joins rows 0 and 2 by two more quads, which come after the others.
             // Closing along n, in the case below, puts its extra quad at the end of each row of
             // quads, so that list is written out in full.
             q.insert(q.end(), {0, 6, 7, 1, 1, 7, 8, 2});
             return q;
         }()},
        {0, 1, {0, 3, 4, 1, 1, 4, 5, 2, 2, 5, 3, 0, 3, 6, 7, 4, 4, 7, 8, 5, 5, 8, 6, 3}},
    };
    for (const auto& c : cases) {
        // The points are passed once more as normals, so the empty normals below show that given
        // normals are not carried into the mesh.
        Tree sqr(NewViz3ISqrMesh("grid", 3, 3, c.mClosed, c.nClosed, points.data(), points.data()));
        Tree mesh(ConvertViz3ISqrMesh(sqr.get()));
        ASSERT_TRUE(mesh);
        const Viz3IMesh* m = GetViz3IMesh(mesh.get());
        EXPECT_EQ(mesh->name, "grid");
        EXPECT_EQ(m->indices, c.indices) << c.mClosed << c.nClosed;
        EXPECT_EQ(m->counts, std::vector<int32_t>(c.indices.size() / 4, 4));
        EXPECT_TRUE(m->normals.empty());
        // Closed or not, the mesh keeps the nine points: the closing quads refer to points already
        // there.
        ASSERT_EQ(m->vertices.size(), 27u);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(m->vertices[i * 3 + 2], -float(i));
    }
    Tree sphere(NewViz3ISphere("s", 0, 0, 0, 1));
    EXPECT_EQ(ConvertViz3ISqrMesh(sphere.get()), nullptr);
}

// The vertex of each corner of the mesh, polygon after polygon.
std::vector<std::tuple<float, float, float>> CornerPositions(const Viz3IMesh* m)
{
    std::vector<std::tuple<float, float, float>> out;
    // Comparing places instead of indices lets two meshes count as equal in shape even when one
    // has split its shared vertices.
    for (int32_t i : m->indices)
        out.emplace_back(m->vertices[i * 3], m->vertices[i * 3 + 1], m->vertices[i * 3 + 2]);
    return out;
}

TEST_F(ModelTest, CubeSmoothedAtZeroSixtyAndHundredDegrees)
{
    // The temporary Tree lives to the end of this whole statement, and the places are copied out
    // before the cube is freed.
    const std::vector<std::tuple<float, float, float>> corners =
        CornerPositions(GetViz3IMesh(Tree(Cube()).get()));
    // Outward face normals of the six quads, as the cube lists them.
    const float faces[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    // Neighbouring faces of a cube meet at 90 degrees. A limit of 60 splits each corner into three
    // vertices, 100 keeps the eight shared, and 0 leaves the mesh without normals. A negative
    // angle splits as 60 does.
    const struct {
        double angle;
        size_t vertices;
        bool normals;
    } cases[] = {{0, 8, false}, {60, 24, true}, {100, 8, true}, {-5, 24, true}};
    for (const auto& c : cases) {
        Tree cube(Cube());
        SmoothViz3I(cube.get(), c.angle, 1);
        const Viz3IMesh* m = GetViz3IMesh(cube.get());
        EXPECT_EQ(m->vertices.size(), c.vertices * 3) << c.angle;
        EXPECT_EQ(m->normals.size(), c.normals ? c.vertices * 3 : 0) << c.angle;
        // Splitting vertices may change the indices, but each corner has to stay where it was.
        EXPECT_EQ(CornerPositions(m), corners) << c.angle;
        if (!c.normals) continue;
        for (size_t k = 0; k < m->indices.size(); ++k) {
            const int32_t v = m->indices[k];
            const float* n = &m->normals[v * 3];
            float want[3];
            // The three faces at a shared corner count alike, so the normal is the corner minus
            // the centre (0.5, 0.5, 0.5), divided by its length, the root of 0.75. Each component
            // is about 0.577 in size.
            if (c.angle == 100) {
                // Along the diagonal from the cube's centre through the corner.
                for (int a = 0; a < 3; ++a)
                    want[a] = (m->vertices[v * 3 + a] - 0.5f) / std::sqrt(0.75f);
            } else {
                // Each quad has four corners, so k / 4 is its face: corner 9 belongs to face 2,
                // whose normal is (0, -1, 0).
                for (int a = 0; a < 3; ++a) want[a] = faces[k / 4][a];
            }
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(n[a], want[a], 1e-6) << c.angle << " " << k;
        }
    }
}

TEST_F(ModelTest, LHexagonHasTheSameNormalFromAConcaveSecondCorner)
{
    // An L in the plane z = 2, counter-clockwise from above; (1, 1) is the concave corner.
    const std::vector<float> l {0, 0, 2, 2, 0, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 0, 2, 2};
    // Start 2 makes vertex 3, the concave one, the second corner. A normal taken from that corner
    // alone would have the wrong sign.
    for (int start : {0, 2, 1, 4}) {
        std::vector<int32_t> indices;
        for (int k = 0; k < 6; ++k) indices.push_back((start + k) % 6);
        for (bool upsideDown : {false, true}) {
            std::vector<int32_t> order = indices;
            // Reversing what follows the first corner turns the winding round. Start 4 then gives
            // 4, 3, 2, 1, 0, 5, again with the concave corner second.
            if (upsideDown) std::reverse(order.begin() + 1, order.end());
            Tree mesh(Mesh("L", {6}, order, l));
            SmoothViz3I(mesh.get(), 60, 0);
            const Viz3IMesh* m = GetViz3IMesh(mesh.get());
            ASSERT_EQ(m->normals.size(), 18u);
            const float want = upsideDown ? -1.0f : 1.0f;
            for (int v = 0; v < 6; ++v) {
                EXPECT_EQ(m->normals[v * 3], 0.0f);
                EXPECT_EQ(m->normals[v * 3 + 1], 0.0f);
                EXPECT_EQ(m->normals[v * 3 + 2], want) << start << " " << upsideDown;
            }
        }
    }
}

TEST_F(ModelTest, CleaningDropsRepeatedCornersAndPolygonsLeftWithFewerThanThree)
{
    // 0 and 4 share a place, as do 1 and 5.
    const std::vector<float> v {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
    const struct {
        std::vector<int32_t> counts, indices;
        std::vector<int32_t> cleanCounts, cleanIndices;
    } cases[] = {
        {{5}, {0, 1, 2, 3, 4}, {4}, {0, 1, 2, 3}},        // last repeats the first
        {{5}, {0, 1, 5, 2, 3}, {4}, {0, 1, 2, 3}},        // two equal corners in a row
        {{3, 3}, {0, 1, 5, 0, 2, 3}, {3}, {0, 2, 3}},     // a triangle with two equal corners
        {{4, 2}, {0, 1, 2, 3, 0, 1}, {4}, {0, 1, 2, 3}},  // a polygon of two corners
    };
    for (const auto& c : cases) {
        Tree mesh(Mesh("m", c.counts, c.indices, v));
        // A copy, because cleaning works on the mesh in place; it may shorten counts and indices
        // but must leave the vertices alone, even those no longer referred to.
        const std::vector<float> vertices = GetViz3IMesh(mesh.get())->vertices;
        CleanViz3IMesh(GetViz3IMesh(mesh.get()));
        EXPECT_EQ(GetViz3IMesh(mesh.get())->counts, c.cleanCounts);
        EXPECT_EQ(GetViz3IMesh(mesh.get())->indices, c.cleanIndices);
        EXPECT_EQ(GetViz3IMesh(mesh.get())->vertices, vertices);
    }
    // Vertices 0 and 4 share a place, so this triangle has just two distinct corners. Smoothing
    // drops it and must cope with a mesh that has no polygons left.
    Tree flat(Mesh("m", {3}, {0, 4, 1}, v));
    SmoothViz3I(flat.get(), 60, 0);
    EXPECT_EQ(GetViz3IMesh(flat.get())->np(), 0);
    EXPECT_TRUE(GetViz3IMesh(flat.get())->normals.empty());
}

TEST_F(ModelTest, SmoothingTurnsASquareMeshIntoAVisibleMesh)
{
    std::vector<float> points;
    for (int i = 0; i < 9; ++i) points.insert(points.end(), {float(i % 3), float(i / 3), 0});
    Tree block(Block("b", 0, 0, 0,
                     {NewViz3ISqrMesh("grid", 3, 3, 0, 0, points.data(), nullptr),
                      NewViz3ISqrMesh("hidden", 3, 3, 0, 0, points.data(), nullptr)}));
    GetViz3IBlock(block.get())->children[0]->visible = 0;
    GetViz3IBlock(block.get())->children[1]->visible = 0;
    // With a last argument of 1 a hidden entity is left as it is. The call below passes 0 and
    // reaches both hidden meshes.
    SmoothViz3I(GetViz3IBlock(block.get())->children[1], 60, 1);
    EXPECT_EQ(GetViz3IBlock(block.get())->children[1]->kind, kViz3ISqrMesh);
    SmoothViz3I(block.get(), 60, 0);
    // The children are read from the block again, so the test holds whether smoothing alters an
    // entity or puts another in its place.
    for (const Viz3IEntity* e : GetViz3IBlock(block.get())->children) {
        EXPECT_EQ(e->kind, kViz3IMesh);
        EXPECT_EQ(e->visible, 1);
        const Viz3IMesh* m = GetViz3IMesh(e);
        EXPECT_EQ(m->np(), 4);
        EXPECT_EQ(m->vertices.size(), 27u);  // one flat face: the nine points are shared
        // The quads turn clockwise seen from above.
        for (size_t i = 0; i < m->normals.size(); i += 3) EXPECT_EQ(m->normals[i + 2], -1.0f);
    }
    EXPECT_EQ(GetViz3IBlock(block.get())->children[0]->name, "grid");
}

TEST_F(ModelTest, NormalizeVec3fDividesByTheLengthAndLeavesZeroAtZero)
{
    float v[3] = {3, 0, 4};
    NormalizeVec3f(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
    float zero[3] = {0, 0, 0};
    // The length is zero here, and dividing by it would give NaN, which would make the sum below
    // differ from 0.
    NormalizeVec3f(zero);
    EXPECT_EQ(zero[0] + zero[1] + zero[2], 0.0f);
}

TEST_F(ModelTest, FileFormByName)
{
    // The ending counts in either case of its letters, but it must close the name and have
    // something before it: ".3dc" by itself and "a.3dcx" are both text.
    const std::map<std::string, int32_t> cases {{"a.3dc", 1}, {"A.3DC", 1}, {"b.3Dc", 1},
                                                {"c.3dC", 1}, {".3dc", 0},  {"a.3dcx", 0},
                                                {"a.3d", 0},  {"model", 0}, {"stdout", 0}};
    for (const auto& [name, binary] : cases) {
        SetViz3IBinaryByName(name.c_str());
        EXPECT_EQ(IsViz3IBinary(), binary) << name;
        // Reading and writing keep separate settings, so the form is set and tested for each.
        SetViz3IReadBinaryByName(name.c_str());
        EXPECT_EQ(IsViz3IReadBinary(), binary) << name;
    }
}

TEST_F(ModelTest, FreeingTheCurrentTreeEmptiesIt)
{
    // The current root takes the cube over, so the test holds no Tree for it.
    SetViz3IRoot(Cube());
    EXPECT_NE(GetViz3IRoot(), nullptr);
    FreeViz3IRoot();
    EXPECT_EQ(GetViz3IRoot(), nullptr);
    // The root is already empty here: freeing it a second time has to do nothing.
    FreeViz3IRoot();
}

}  // namespace
}  // namespace viz3i
