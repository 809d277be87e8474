// The kitchen tests' look at a body: its facets as the OBJ export writes them, whether they close,
// the volume they enclose, and the files the readback checks take (OBJ, extent, volume).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/seq.h"
#include "kernel/core/snapper/class.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "tests/t3d/objwriter.h"

namespace kitchentest {

struct Mesh {
    std::vector<ObjFace> faces;
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
};

inline void PutBounds(Mesh* m)
{
    for (const ObjFace& f : m->faces)
        for (const auto& c : f.corners)
            for (int i = 0; i < 3; i++) {
                m->lo[i] = std::min(m->lo[i], c[i]);
                m->hi[i] = std::max(m->hi[i], c[i]);
            }
}

inline Mesh Export(Snapper* obj, int32_t quality)
{
    Mesh m;
    auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
    const auto body = static_cast<Obj3D>(get3D ? get3D(obj, quality) : 0);
    EXPECT_NE(body, Obj3D(0));
    if (!body) return m;
    pseq* s = NewPSeq(1);
    AppendPSeq(s, PrimAsPtr(body));
    ObjWriter w;
    ExportObj(&w, s);
    DeleteSeq(s);
    BeginPrimDelete3D();
    MarkPrimForDelete3D(body);
    EndPrimDelete3D();
    m.faces = w.faces;
    PutBounds(&m);
    return m;
}

// The body's parts (the members of its groups, however nested), each a mesh of its own.
inline std::vector<Mesh> ExportParts(Snapper* obj, int32_t quality)
{
    std::vector<Mesh> parts;
    auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
    const auto body = static_cast<Obj3D>(get3D ? get3D(obj, quality) : 0);
    EXPECT_NE(body, Obj3D(0));
    if (!body) return parts;
    std::vector<Obj3D> todo {body};
    while (!todo.empty()) {
        const Obj3D prim = todo.back();
        todo.pop_back();
        pseq* children = GetPrimChildren3D(prim);
        const bool group = children && children->last >= children->first;
        if (group)
            for (int i = children->first; i <= children->last; i++)
                todo.push_back(PrimOfPtr(children->cells[i]));
        if (children) DeleteSeq(children);
        if (group) continue;
        pseq* s = NewPSeq(1);
        AppendPSeq(s, PrimAsPtr(prim));
        ObjWriter w;
        ExportObj(&w, s);
        DeleteSeq(s);
        Mesh m;
        m.faces = w.faces;
        PutBounds(&m);
        parts.push_back(m);
    }
    BeginPrimDelete3D();
    MarkPrimForDelete3D(body);
    EndPrimDelete3D();
    return parts;
}

// Every edge, taken in its face's turn, is met once the other way round: no hole, no flipped
// face. Corners are compared to a micrometre (the export keeps floats).
inline bool Watertight(const Mesh& m)
{
    std::map<std::array<long long, 6>, int> edges;
    auto key = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        std::array<long long, 6> k {};
        for (int i = 0; i < 3; i++) {
            k[i] = std::llround(a[i] * 1e6);
            k[3 + i] = std::llround(b[i] * 1e6);
        }
        return k;
    };
    for (const ObjFace& f : m.faces)
        for (size_t i = 0; i < f.corners.size(); i++) {
            const auto& a = f.corners[i];
            const auto& b = f.corners[(i + 1) % f.corners.size()];
            edges[key(a, b)]++;
            edges[key(b, a)]--;
        }
    for (const auto& [k, n] : edges)
        if (n != 0) return false;
    return !m.faces.empty();
}

// The enclosed volume by the divergence theorem; negative when the faces turn inwards.
inline double Volume(const Mesh& m)
{
    double v = 0;
    for (const ObjFace& f : m.faces)
        for (size_t i = 1; i + 1 < f.corners.size(); i++) {
            const auto &a = f.corners[0], &b = f.corners[i], &c = f.corners[i + 1];
            v += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                  a[2] * (b[0] * c[1] - b[1] * c[0])) /
                 6;
        }
    return v;
}

inline void WriteFiles(const std::filesystem::path& dir, const std::string& name, const Mesh& m,
                       double volume)
{
    ObjWriter w;
    w.faces = m.faces;
    std::ofstream(dir / (name + ".obj")) << w.Text();
    std::ofstream(dir / (name + ".extent"))
        << "exact " << m.lo[0] << " " << m.lo[1] << " " << m.lo[2] << " " << m.hi[0] << " "
        << m.hi[1] << " " << m.hi[2] << "\n";
    // The volume worked out from the boxes, for admesh.
    if (volume > 0) std::ofstream(dir / (name + ".volume")) << volume << "\n";
}

}  // namespace kitchentest
