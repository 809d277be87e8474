// A binary STL of a grid of n x n squares, two facets each, corners in row order (sorted), the
// heights varying a little: the large models of the import benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

inline std::string GridStl(int n)
{
    auto put = [](std::string& s, const void* v, size_t bytes) {
        s.append(static_cast<const char*>(v), bytes);
    };
    std::string s(80, ' ');
    const uint32_t facets = uint32_t(2 * n * n);
    put(s, &facets, 4);
    auto corner = [&](int i, int j) {
        const float xyz[3] = {float(i) * 0.01f, float(j) * 0.01f,
                              float((i * 7 + j * 3) % 11) * 0.001f};
        put(s, xyz, 12);
    };
    const float normal[3] = {0, 0, 0};
    const uint16_t attributes = 0;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++)
            for (int t = 0; t < 2; t++) {
                put(s, normal, 12);
                corner(i, j);
                if (t == 0) {
                    corner(i + 1, j);
                    corner(i + 1, j + 1);
                } else {
                    corner(i + 1, j + 1);
                    corner(i, j + 1);
                }
                put(s, &attributes, 2);
            }
    return s;
}

}  // namespace bench
