// Little-endian values at a byte address, as every DWG release lays its fixed fields down. The
// caller has checked that the bytes are there.
#pragma once

#include <cstdint>
#include <cstring>

namespace dwg::detail {

inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}
inline double LeDouble(const uint8_t* p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

}  // namespace dwg::detail
