// Gathers 3D faces into the vertex and face lists of one polyface mesh: equal corners (within
// 1e-10 in each coordinate) get one vertex, numbered in the order they are first seen.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "kernel/basic/point3d.h"

class CFaceMeshAccumulator {
public:
    // The face's 1-based vertex numbers; a triangle repeats its third as the fourth. Only the
    // first four of more corners are taken; fewer than three give no face (zeros).
    std::array<int32_t, 4> AddFace(const CPoint3D* corners, int32_t count);
    int32_t AddVertex(const CPoint3D& p);

    const std::vector<CPoint3D>& GetVertices() const { return vertices; }
    const std::vector<std::array<int32_t, 4>>& GetFaces() const { return faces; }
    bool IsEmpty() const { return faces.empty(); }
    void Clear();

private:
    struct Less {
        bool operator()(const CPoint3D& a, const CPoint3D& b) const;
    };
    std::map<CPoint3D, int32_t, Less> numbers;
    std::vector<CPoint3D> vertices;
    std::vector<std::array<int32_t, 4>> faces;
};
