/*
 * Refines a triangle mesh by repeatedly halving the edges longer than a limit, in rounds, until
 * none is left or a limit on rounds or triangles is reached. Each round first marks the long
 * edges, then rebuilds the triangle list with one to four pieces per triangle. The decision
 * depends on an edge's length alone, so two neighbours that may both be cut split their common
 * edge alike and no gap opens. The source list runs parallel to the triangles and leads every
 * piece back to its input triangle.
 */
#include "libs/lads/gl/lightgrid.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace lads::gl {
namespace {

// The squared distance, to be compared with a squared limit without taking a root.
float Length2(const FrameVertex& a, const FrameVertex& b)
{
    float sum = 0;
    for (int i = 0; i < 3; i++) {
        const float d = a.position[i] - b.position[i];
        sum += d * d;
    }
    return sum;
}

// Made unit; left as `otherwise` where the ends' normals cancel.
void Unit(float* n, const float* otherwise)
{
    const double length =
        std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
    for (int i = 0; i < 3; i++) n[i] = length > 0 ? float(n[i] / length) : otherwise[i];
}

// The sums are the same whichever end comes first, so two faces that share an edge without
// sharing its vertices get the same point.
FrameVertex Midpoint(const FrameVertex& a, const FrameVertex& b, uint32_t index)
{
    FrameVertex m {};
    for (int i = 0; i < 3; i++) {
        m.position[i] = (a.position[i] + b.position[i]) * 0.5f;
        m.local[i] = (a.local[i] + b.local[i]) * 0.5f;
        // The sum is enough here, since Unit scales it afterwards. Opposite normals such as (0, 0,
        // 1) and (0, 0, -1) add to zero, and the first end's normal is used.
        m.normal[i] = a.normal[i] + b.normal[i];
        m.localNormal[i] = a.localNormal[i] + b.localNormal[i];
    }
    Unit(m.normal, a.normal);
    Unit(m.localNormal, a.localNormal);
    for (int i = 0; i < 2; i++) m.uv[i] = (a.uv[i] + b.uv[i]) * 0.5f;
    m.weld = index;
    return m;
}

}  // namespace

// The input vertices keep their indices, as new ones are only appended. `cut` is indexed by input
// triangle, and triangles past its end count as wanted, so an empty list cuts everything.
LightingMesh CutForLighting(const std::vector<FrameVertex>& vertices,
                            const std::vector<FrameTriangle>& triangles,
                            const std::vector<uint8_t>& cut, const GridLimits& limits)
{
    LightingMesh mesh;
    mesh.vertices = vertices;
    mesh.triangles = triangles;
    mesh.source.resize(triangles.size());
    for (uint32_t t = 0; t < mesh.source.size(); t++) mesh.source[t] = t;
    const float limit2 = float(limits.edge * limits.edge);
    // Written this way round so that a NaN limit also returns the mesh uncut.
    if (!(limit2 > 0)) return mesh;
    auto wanted = [&](uint32_t source) { return source >= cut.size() || cut[source] != 0; };

    // An edge is halved once a round at most: with a limit of 3, a length of 10 becomes 5, then
    // 2.5, in two rounds. New edges inside a triangle are measured in the next round.
    for (int round = 0; round < limits.rounds; round++) {
        // The edges halved this round, by triangle (bit e: edge v[e]-v[e+1]).
        std::vector<uint8_t> halve(mesh.triangles.size(), 0);
        size_t extra = 0;
        for (size_t t = 0; t < mesh.triangles.size(); t++) {
            if (!wanted(mesh.source[t])) continue;
            const uint32_t* v = mesh.triangles[t].v;
            for (int e = 0; e < 3; e++)
                if (Length2(mesh.vertices[v[e]], mesh.vertices[v[(e + 1) % 3]]) > limit2) {
                    halve[t] |= uint8_t(1 << e);
                    extra++;  // each halved edge adds one triangle
                }
        }
        // A round that would pass the triangle limit is dropped whole. Doing part of it would
        // leave edges halved on one side only.
        if (extra == 0 || mesh.triangles.size() + extra > limits.triangles) break;

        std::unordered_map<uint64_t, uint32_t> middles;
        middles.reserve(extra);
        auto middle = [&](uint32_t a, uint32_t b) {
            // The smaller index goes first, so both neighbours find the same point although they
            // run along the edge in opposite directions: 7-3 and 3-7 share a key.
            const uint64_t key = a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
            // The index stored is the place the push_back below fills, so nothing may be added to
            // the vertices in between.
            auto [it, fresh] = middles.try_emplace(key, uint32_t(mesh.vertices.size()));
            if (fresh) {
                const FrameVertex m = Midpoint(mesh.vertices[a], mesh.vertices[b], it->second);
                mesh.vertices.push_back(m);
            }
            return it->second;
        };
        std::vector<FrameTriangle> next;
        std::vector<uint32_t> nextSource;
        next.reserve(mesh.triangles.size() + extra);
        nextSource.reserve(mesh.triangles.size() + extra);
        for (size_t t = 0; t < mesh.triangles.size(); t++) {
            const FrameTriangle whole = mesh.triangles[t];
            const uint32_t source = mesh.source[t];
            const uint8_t h = halve[t];
            // Each piece turns the same way as the whole.
            auto put = [&](uint32_t a, uint32_t b, uint32_t c) {
                FrameTriangle piece = whole;
                piece.v[0] = a;
                piece.v[1] = b;
                piece.v[2] = c;
                // Pieces keep only the kTriangleFlat bit, while a triangle that is not cut keeps
                // all its flags.
                piece.flags = whole.flags & kTriangleFlat;
                next.push_back(piece);
                nextSource.push_back(source);
            };
            const uint32_t* v = whole.v;
            const int count = (h & 1) + (h >> 1 & 1) + (h >> 2 & 1);
            if (count == 0) {
                next.push_back(whole);
                nextSource.push_back(source);
            } else if (count == 3) {
                const uint32_t m0 = middle(v[0], v[1]), m1 = middle(v[1], v[2]),
                               m2 = middle(v[2], v[0]);
                // Three corner pieces, then the one between the midpoints.
                put(v[0], m0, m2);
                put(m0, v[1], m1);
                put(m2, m1, v[2]);
                put(m0, m1, m2);
            } else if (count == 1) {
                // Turns the single set bit (1, 2 or 4) into its edge number, so that a-b is the
                // halved edge.
                const int k = h == 1 ? 0 : h == 2 ? 1 : 2;
                const uint32_t a = v[k], b = v[(k + 1) % 3], c = v[(k + 2) % 3];
                const uint32_t m = middle(a, b);
                put(a, m, c);
                put(m, b, c);
            } else {
                // The edge kept whole is c-a; a-b and b-c are halved.
                const int k = !(h & 1) ? 0 : !(h & 2) ? 1 : 2;
                // With h = 5 edge 1 is whole, so k = 1 and c, a, b are v[1], v[2], v[0].
                const uint32_t c = v[k], a = v[(k + 1) % 3], b = v[(k + 2) % 3];
                const uint32_t m0 = middle(a, b), m1 = middle(b, c);
                // Cuts off the corner between the halved edges, leaving the quadrilateral a, m0,
                // m1, c to be split in two.
                put(m0, b, m1);
                // The shorter diagonal of what is left.
                if (Length2(mesh.vertices[a], mesh.vertices[m1]) <=
                    Length2(mesh.vertices[m0], mesh.vertices[c])) {
                    put(a, m0, m1);
                    put(a, m1, c);
                } else {
                    put(a, m0, c);
                    put(m0, m1, c);
                }
            }
        }
        // Both lists are swapped together, or the next round would look up `cut` for the wrong
        // triangles.
        mesh.triangles.swap(next);
        mesh.source.swap(nextSource);
    }
    return mesh;
}

}  // namespace lads::gl
