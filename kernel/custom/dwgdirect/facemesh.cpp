// The face-merge accumulator (see facemesh.h).
#include "kernel/custom/dwgdirect/facemesh.h"

#include <cmath>

bool CFaceMeshAccumulator::Less::operator()(const CPoint3D& a, const CPoint3D& b) const
{
    constexpr double kEqual = 1e-10;
    if (std::fabs(a.x - b.x) > kEqual) return a.x < b.x;
    if (std::fabs(a.y - b.y) > kEqual) return a.y < b.y;
    if (std::fabs(a.z - b.z) > kEqual) return a.z < b.z;
    return false;
}

int32_t CFaceMeshAccumulator::AddVertex(const CPoint3D& p)
{
    auto [it, added] = numbers.emplace(p, int32_t(vertices.size()));
    if (added) vertices.push_back(p);
    return it->second + 1;
}

std::array<int32_t, 4> CFaceMeshAccumulator::AddFace(const CPoint3D* corners, int32_t count)
{
    std::array<int32_t, 4> face {0, 0, 0, 0};
    if (!corners || count < 3) return face;
    const int32_t n = count > 4 ? 4 : count;
    for (int32_t i = 0; i < n; i++) face[i] = AddVertex(corners[i]);
    if (n == 3) face[3] = face[2];
    faces.push_back(face);
    return face;
}

void CFaceMeshAccumulator::Clear()
{
    numbers.clear();
    vertices.clear();
    faces.clear();
}
