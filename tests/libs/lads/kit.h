// What the kit's tests share: a started kit for each test and small makers of typed values and
// shapes, through the entry points as the kernel calls them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "libs/lads/lads.h"

namespace lads_test {

struct Kit {
    Kit() { LiInstallModules(1); }
    ~Kit() { LiZrTerminate(); }
};

inline LiTypedValue Value(int32_t type)
{
    LiTypedValue v {};
    v.type = type;
    return v;
}
inline LiTypedValue Int(int32_t x, int32_t type = LI_TYPE_INTEGER)
{
    LiTypedValue v = Value(type);
    v.value.integer = x;
    return v;
}
inline LiTypedValue Real(float x)
{
    LiTypedValue v = Value(LI_TYPE_FLOAT);
    v.value.real = x;
    return v;
}
inline LiTypedValue Double(double x)
{
    LiTypedValue v = Value(LI_TYPE_DOUBLE);
    v.value.dbl = x;
    return v;
}
inline LiTypedValue Triple(float a, float b, float c, int32_t type = LI_TYPE_COLOUR)
{
    LiTypedValue v = Value(type);
    v.value.triple[0] = a, v.value.triple[1] = b, v.value.triple[2] = c;
    return v;
}
inline LiTypedValue Text(const char* s)
{
    LiTypedValue v = Value(LI_TYPE_STRING);
    v.value.text = s;
    return v;
}
inline LiTypedValue Handle(LtHandle h, int32_t type = LI_TYPE_HANDLE)
{
    LiTypedValue v = Value(type);
    v.value.handle = h;
    return v;
}
inline LiTypedValue Array(const float* a)
{
    LiTypedValue v = Value(LI_TYPE_ARRAY);
    v.value.pointer = const_cast<float*>(a);
    return v;
}

// A mesh from positions (three floats a vertex) and polygons (sizes, indices), position only.
inline LtHandle Mesh(const std::vector<float>& positions, const std::vector<uint32_t>& sizes,
                     const std::vector<uint32_t>& indices)
{
    uint32_t code = LI_VERTEX_POSITION;
    LiTypedValue data = Array(positions.data());
    return LiPrimitiveCreateMesh(uint32_t(sizes.size()), sizes.data(), indices.data(),
                                 uint32_t(positions.size() / 3), 1, &code, &data);
}

// The unit cube [0, 1]^3 as six outward-facing quadrilaterals.
inline LtHandle Cube()
{
    return Mesh({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1},
                {4, 4, 4, 4, 4, 4},
                {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 2, 3, 7, 6, 1, 2, 6, 5, 0, 4, 7, 3});
}

}  // namespace lads_test
