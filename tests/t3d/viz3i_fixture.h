// What the Viz3I tests share: owned trees, the writers' and readers' calling order, files of the
// test's own folder, and a field-by-field comparison of two trees.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/parse3dbinary.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/viz3i.h"
#include "tests/support/report_capture.h"

namespace viz3i {

// Builds small entity trees, writes them to a file in text or binary form, reads them back and
// names the first difference between two trees. A test composes a tree from raw pointers with the
// builders, holds its root in a Tree, passes it through WriteViz3I and ReadViz3I and compares with
// DiffTrees, where an empty text means equal. The tree that was read belongs to the model and must
// not be put in a Tree as well. The open output file, the binary modes and the current tree are
// kernel-wide state, so the fixture clears the file and the tree around a test.
struct EntityFree {
    void operator()(Viz3IEntity* e) const { FreeViz3IEntity(e); }
};
using Tree = std::unique_ptr<Viz3IEntity, EntityFree>;

// A string sequence has to go back through the kernel's own function, so the default delete of
// unique_ptr will not do.
struct SeqFree {
    void operator()(strseq* s) const { DeleteStrSeq(s); }
};
using Names = std::unique_ptr<strseq, SeqFree>;

// A null sequence gives an empty list, so a header without a sequence compares equal to one whose
// sequence is empty. The texts are copied and stay valid after the sequence is deleted.
inline std::vector<std::string> Strings(const strseq* s)
{
    std::vector<std::string> out;
    for (int i = 0; s && i < CountSeq(s); ++i) out.push_back(GetStrSeq(s, i));
    return out;
}

// Children are appended in the order given, and DiffTrees pairs them by that position, so two
// trees with the same children in another order count as different.
inline Viz3IEntity* Block(const char* name, float x, float y, float z,
                          std::vector<Viz3IEntity*> children = {})
{
    const float position[3] = {x, y, z};
    Viz3IEntity* block = NewViz3IBlock(name, position);
    for (Viz3IEntity* child : children) AppendViz3IBlock(block, child);
    return block;
}

// Uses the root constructor and not Block at the origin, since the kernel has a separate call for
// making a root.
inline Viz3IEntity* Root(std::vector<Viz3IEntity*> children)
{
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* root = NewViz3IRootBlock("root", origin);
    for (Viz3IEntity* child : children) AppendViz3IBlock(root, child);
    return root;
}

// There is one count per polygon, and the indices follow polygon after polygon. Vertices are three
// floats each, so the cube's 24 floats make 8. No length is passed for the normals, so the caller
// must supply as many as the mesh expects; an empty list is passed as null.
inline Viz3IEntity* Mesh(const char* name, std::vector<int32_t> counts,
                         std::vector<int32_t> indices, std::vector<float> vertices,
                         std::vector<float> normals = {})
{
    return NewViz3IMesh(name, static_cast<int32_t>(counts.size()), counts.data(), indices.data(),
                        static_cast<int32_t>(vertices.size() / 3), vertices.data(),
                        normals.empty() ? nullptr : normals.data());
}

// The unit cube: 8 shared vertices, 6 quads turning counter-clockwise seen from outside.
inline Viz3IEntity* Cube(const char* name = "cube")
{
    // The first quad, 0 3 2 1, lies at z = 0 and turns clockwise seen from above, which is
    // counter-clockwise from below, its outer side. Reversing one quad would turn that face
    // inwards.
    return Mesh(name, {4, 4, 4, 4, 4, 4},
                {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 2, 3, 7, 6, 0, 4, 7, 3, 1, 2, 6, 5},
                {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1});
}

// Binary mode keeps line ends as they are stored, so files can be compared byte for byte. A file
// that cannot be opened gives the same empty text as an empty file.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The unnamed stream is closed when the statement ends, so a reader can open the file straight
    // after the call. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The writers' calling order; answers what CloseViz3IFile answers.
inline int32_t WriteViz3I(const Viz3IEntity* tree, const std::string& path, int32_t onlyVisible = 0)
{
    // The name decides between text and binary, and this has to happen before the mode is asked
    // for below. The printers receive no file and write to the one opened here, so opening must
    // come before printing.
    SetViz3IBinaryByName(path.c_str());
    OpenViz3IFile(path.c_str(), nullptr, nullptr);
    if (IsViz3IBinary())
        PrintViz3IBinary(tree, onlyVisible);
    else
        PrintViz3I(tree, onlyVisible);
    return CloseViz3IFile();
}

// The readers' calling order; the current tree, still owned by the model.
inline Viz3IEntity* ReadViz3I(const std::string& path, double scale = 1.0, strseq* blocks = nullptr,
                              strseq* meshes = nullptr)
{
    // Reading has its own binary mode, separate from the writers', so it is set again from the
    // name even right after a write.
    SetViz3IReadBinaryByName(path.c_str());
    if (IsViz3IReadBinary())
        Parse3DBinary(path.c_str(), scale, blocks, meshes);
    else
        Parse3D(path.c_str(), scale, blocks, meshes);
    // The parsers' own results are not used; the answer is whatever tree the model now holds. It
    // is gone after FreeViz3IRoot, which TearDown calls.
    return GetViz3IRoot();
}

// Answers the first difference, or "".
inline std::string DiffFloats(const std::vector<float>& a, const std::vector<float>& b,
                              double tolerance, const std::string& what)
{
    // Lengths come first, so the loop can index both lists by the size of one.
    if (a.size() != b.size())
        return what + " sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    // A difference equal to the tolerance still passes, and a tolerance of 0 asks for equal
    // values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(static_cast<double>(a[i]) - b[i]) > tolerance)
            return what + "[" + std::to_string(i) + "] " + std::to_string(a[i]) + " and " +
                   std::to_string(b[i]);
    return {};
}

// One entity's own fields and its number of children.
inline std::string DiffEntities(const Viz3IEntity* a, const Viz3IEntity* b, double tolerance,
                                bool normals)
{
    // Two missing trees are equal and one missing tree is a difference. This also protects the
    // reads of both names below.
    if (!a || !b) return a == b ? "" : "one tree missing";
    const std::string at = " at " + a->name;
    if (a->kind != b->kind) return "kinds differ" + at;
    if (a->name != b->name) return "names " + a->name + " and " + b->name;
    auto within = [&](double x, double y) { return std::fabs(x - y) <= tolerance; };
    switch (a->kind) {
    case kViz3IBlock: {
        const Viz3IBlock* x = GetViz3IBlock(a);
        const Viz3IBlock* y = GetViz3IBlock(b);
        if (!within(x->x, y->x) || !within(x->y, y->y) || !within(x->z, y->z))
            return "position" + at;
        // Compares the number of children and not the children themselves, which DiffTrees visits.
        // That later step relies on the equal counts when it indexes both lists.
        if (x->children.size() != y->children.size()) return "child counts" + at;
        return {};
    }
    case kViz3IMesh: {
        const Viz3IMesh* x = GetViz3IMesh(a);
        const Viz3IMesh* y = GetViz3IMesh(b);
        if (x->counts != y->counts) return "counts" + at;
        if (x->indices != y->indices) return "indices" + at;
        std::string d = DiffFloats(x->vertices, y->vertices, tolerance, "vertices" + at);
        // Normals are compared only when the vertices agree, so the first difference is the one
        // reported. They have a fixed tolerance and stay inexact even when the caller asks for
        // exact positions.
        if (d.empty() && normals) d = DiffFloats(x->normals, y->normals, 2e-5, "normals" + at);
        return d;
    }
    case kViz3ISqrMesh: {
        const Viz3ISqrMesh* x = GetViz3ISqrMesh(a);
        const Viz3ISqrMesh* y = GetViz3ISqrMesh(b);
        // Sizes and closing flags are compared before the points, because meshes of 2 by 6 and 3
        // by 4 could hold the same number of floats.
        if (x->mCount != y->mCount || x->nCount != y->nCount || x->mClosed != y->mClosed ||
            x->nClosed != y->nClosed)
            return "square mesh sizes" + at;
        return DiffFloats(x->points, y->points, tolerance, "points" + at);
    }
    case kViz3ISphere: {
        // Both radii are narrowed before comparison: 0.1 as a double and 0.1 read back from a
        // float differ by about 1.5e-9, which would fail at tolerance 0.
        const Viz3ISphere* x = GetViz3ISphere(a);
        const Viz3ISphere* y = GetViz3ISphere(b);
        // The binary form keeps the radius as a float.
        if (!within(x->x, y->x) || !within(x->y, y->y) || !within(x->z, y->z) ||
            !within(static_cast<float>(x->radius), static_cast<float>(y->radius)))
            return "sphere" + at;
        return {};
    }
    case kViz3IDisk: {
        const Viz3IDisk* x = GetViz3IDisk(a);
        const Viz3IDisk* y = GetViz3IDisk(b);
        if (!within(x->x, y->x) || !within(x->y, y->y) || !within(x->z, y->z) ||
            !within(x->radius, y->radius))
            return "disk" + at;
        return {};
    }
    case kViz3IHeader:
        if (Strings(GetViz3IHeader(a)->first) != Strings(GetViz3IHeader(b)->first) ||
            Strings(GetViz3IHeader(a)->second) != Strings(GetViz3IHeader(b)->second))
            return "header" + at;
        return {};
    // Other kinds have no fields compared here, so an equal kind and name is enough for them.
    default:
        return {};
    }
}

// Field by field, at any depth; floats within the tolerance (0: exactly), normals within 2e-5.
inline std::string DiffTrees(const Viz3IEntity* a, const Viz3IEntity* b, double tolerance = 0,
                             bool normals = true)
{
    // An explicit stack takes the place of recursion, so a deeply nested tree does not use up the
    // call stack.
    std::vector<std::pair<const Viz3IEntity*, const Viz3IEntity*>> pending {{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        std::string d = DiffEntities(x, y, tolerance, normals);
        if (!d.empty()) return d;
        // Children are pushed last to first, so the first child is popped first and differences
        // come out in tree order. The second entity is a block with as many children, because
        // DiffEntities has just found the two alike.
        if (const Viz3IBlock* bx = GetViz3IBlock(x))
            for (size_t i = bx->children.size(); i-- > 0;)
                pending.emplace_back(bx->children[i], GetViz3IBlock(y)->children[i]);
    }
    return {};
}

// Tests of the model and its files: reports recorded, the current tree and the output file
// left as they were found.
class Viz3ITest : public ReportCapture {
protected:
    Viz3ITest() : ReportCapture("viz3i") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        // The current tree is shared by the whole process, so one left by earlier code would
        // otherwise be taken for this test's result.
        FreeViz3IRoot();
    }
    void TearDown() override
    {
        // A test that stops between opening and closing leaves the output file open. Closing it
        // here keeps the next test from writing into it.
        CloseViz3IFile();
        FreeViz3IRoot();
        ReportCapture::TearDown();
    }
    std::string Path(const std::string& name) const { return (dir() / name).string(); }
};

}  // namespace viz3i
