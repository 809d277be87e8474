// Viz3I trees turned into renderer objects, on the scene kit: blocks become lists placed at
// their position, meshes one-sided meshes with or without normals, square meshes their quads,
// spheres spheres; hidden entities and the kinds without an object leave nothing.
#include "tests/t3d/scenetest.h"
#include "tests/t3d/viz3i_fixture.h"

namespace viz3i {
namespace {

// Both hooks empty the current tree, so a test that calls SetViz3IRoot hands nothing on to the
// next one. The order is nested: the scene kit is up before the tree is first freed, and the tree
// is freed before the kit goes down.
class Viz3IObjectTest : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        FreeViz3IRoot();
    }
    void TearDown() override
    {
        FreeViz3IRoot();
        SceneKitTest::TearDown();
    }
};

// The object's members when it is a group, else none.
std::vector<LtHandle> Members(LtHandle object)
{
    // An unknown handle, a non-group and an empty group all give an empty vector, so callers can
    // walk down until it is empty without a null check.
    KitObject* o = Scene().Find(object);
    return o && o->shape == "group" ? o->members : std::vector<LtHandle> {};
}

TEST_F(Viz3IObjectTest, BlocksBecomeListsAtTheirPositionAndLeavesTheirShapes)
{
    std::vector<float> grid;
    // Nine nodes, row by row, all at z 1: node 4, for example, is (1, 1, 1).
    for (int i = 0; i < 9; ++i) grid.insert(grid.end(), {float(i % 3), float(i / 3), 1});
    const float centre[3] = {0, 0, 0};
    Tree tree(Root(
        {Block("b", 1, 2, 3,
               {Mesh("n", {3}, {0, 1, 2}, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1}),
                NewViz3ISphere("hidden", 0, 0, 0, 1),
                NewViz3ISqrMesh("grid", 3, 3, 0, 0, grid.data(), nullptr),
                NewViz3IDisk("d", centre, 1), NewViz3IHeader("h", nullptr, nullptr)}),
         NewViz3ISphere("s", 4, 5, 6, 0.5)}));
    // Child 0 of the root is block "b", and its child 1 is the sphere named "hidden".
    GetViz3IBlock(GetViz3IBlock(tree.get())->children[0])->children[1]->visible = 0;
    const Obj3D object = GetObj3DFromViz3IEntity(tree.get());
    ASSERT_NE(object, 0u);
    const std::vector<LtHandle> top = Members(object);
    ASSERT_EQ(top.size(), 2u);
    const std::vector<LtHandle> inner = Members(top[0]);
    // Of five children only the mesh and the grid remain; the hidden sphere, the disk and the
    // header add no member.
    ASSERT_EQ(inner.size(), 2u);
    // Mapping the origin through the block's matrix yields its translation alone.
    const Vec3 at = Apply(Scene().MatrixOf(top[0]), Vec3 {0, 0, 0});
    EXPECT_EQ(at, (Vec3 {1, 2, 3}));

    KitObject* mesh = Scene().Find(inner[0]);
    EXPECT_EQ(mesh->shape, "mesh");
    EXPECT_EQ(mesh->texts["properties"], "2");  // positions and normals
    EXPECT_EQ(mesh->sidedness, 1u);
    KitObject* quads = Scene().Find(inner[1]);
    EXPECT_EQ(quads->shape, "mesh");
    EXPECT_EQ(quads->texts["properties"], "1");
    EXPECT_EQ(quads->sidedness, 1u);
    // A 3 by 3 grid of nodes has 2 by 2 cells. The first runs through nodes 0 (0,0), 3 (0,1), 4
    // (1,1) and 1 (1,0).
    ASSERT_EQ(quads->polygons.size(), 4u);
    EXPECT_EQ(quads->polygons[0], (std::vector<uint32_t> {0, 3, 4, 1}));
    EXPECT_EQ(quads->vertices[4][2], -1.0f);  // the square mesh's z turned
    KitObject* sphere = Scene().Find(top[1]);
    EXPECT_EQ(sphere->shape, "sphere");
    EXPECT_EQ(sphere->params, (std::vector<double> {4, 5, 6, 0.5}));
}

TEST_F(Viz3IObjectTest, BlocksWithoutObjectsAndHiddenEntitiesGiveNone)
{
    const float centre[3] = {0, 0, 0};
    Tree shapeless(Block("b", 0, 0, 0,
                         {NewViz3IDisk("d", centre, 1), NewViz3IHeader("h", nullptr, nullptr),
                          NewViz3IPolygon("p", 1, centre, nullptr), Block("empty", 0, 0, 0)}));
    EXPECT_EQ(GetObj3DFromViz3IEntity(shapeless.get()), 0u);
    Tree hidden(Block("b", 0, 0, 0, {NewViz3ISphere("s", 0, 0, 0, 1)}));
    GetViz3IBlock(hidden.get())->children[0]->visible = 0;
    EXPECT_EQ(GetObj3DFromViz3IEntity(hidden.get()), 0u);
    hidden->visible = 0;
    // The child is made visible again so that the 0 can come only from the root's own flag.
    GetViz3IBlock(hidden.get())->children[0]->visible = 1;
    EXPECT_EQ(GetObj3DFromViz3I(hidden.get()), 0u);
    EXPECT_EQ(GetObj3DFromViz3I(nullptr), 0u);

    Tree odd(NewViz3ISphere("odd", 0, 0, 0, 1));
    odd->kind = 9;
    EXPECT_EQ(GetObj3DFromViz3IEntity(odd.get()), 0u);
    EXPECT_TRUE(Reported("GetObj3DFromViz3IEntity: <Unknown Entity>"));
    // The kind is put back before the Tree's destructor releases the entity.
    odd->kind = kViz3ISphere;
}

TEST_F(Viz3IObjectTest, SelectionOfTheCurrentTreeIsOneSided)
{
    EXPECT_EQ(GetObj3DFromViz3ISelection("door", "leaf"), 0u);
    SetViz3IRoot(
        Root({Block("door", 0, 0, 0,
                    {NewViz3ISphere("leaf", 0, 0, 0, 1), NewViz3ISphere("frame", 0, 0, 0, 1)}),
              Block("wall", 0, 0, 0, {NewViz3ISphere("leaf", 0, 0, 0, 1)})}));
    const Obj3D object = GetObj3DFromViz3ISelection("door", "leaf");
    ASSERT_NE(object, 0u);
    EXPECT_EQ(Scene().Find(object)->sidedness, 1u);
    const std::vector<LtHandle> blocks = Members(object);
    // Only "door" is left, holding its "leaf"; "frame" and the "leaf" under "wall" are not
    // selected.
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_EQ(Members(blocks[0]).size(), 1u);
}

// Fault mended: conversion walks with a stack of its own, whatever the depth.
TEST_F(Viz3IObjectTest, DeepTreesConvertWhole)
{
    Tree deep(NewViz3ISphere("s", 0, 0, 0, 1));
    // release() empties the holder before reset() stores the new block, so each pass wraps the
    // chain built so far without freeing it.
    for (int i = 0; i < 20000; ++i) deep.reset(Block("l", 0, 0, 1, {deep.release()}));
    Obj3D object = GetObj3DFromViz3IEntity(deep.get());
    int depth = 0;
    // Each step enters the first member; the sphere at the bottom is no group, which ends the walk
    // after 20000 blocks.
    for (std::vector<LtHandle> m = Members(object); !m.empty(); m = Members(m[0])) ++depth;
    EXPECT_EQ(depth, 20000);
}

}  // namespace
}  // namespace viz3i
