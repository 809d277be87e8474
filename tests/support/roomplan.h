// The furnished room's layout, written once and made by whoever builds it: the kit's entry points
// (tests/support/room3d.h, for the kit's tests and ./bench) or the 3D kernel's primitives and
// named states (tests/t3d/roomscene.h). A room of 5 x 4 x 2.5 m (drawing units are metres; the
// kernel's up is -z, the floor at z = 0) with a window, floorboards, six shelving and wardrobe
// units with chrome handles and a mirror door, a glass vitrine with vases, a table with four
// chairs, a rug and the bodies of a floor lamp and a pendant lamp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace room3d {

// A primitive's handle (0: none was made).
using Piece = uint32_t;

// Where a repeated piece stands: x, y on the floor, turned about z by degrees.
struct Standing {
    double x, y, degrees;
};

// The shapes the room is made of, each given a named state of the kernel ("BoardOak": oak whose
// tree lies along x).
class Maker {
public:
    virtual ~Maker() = default;
    // A box between two corners; `origin` is where the box's own space (its solid patterns)
    // starts, so that boxes in a row differ.
    virtual Piece Box(const double lo[3], const double hi[3], const double origin[3],
                      const std::string& state) = 0;
    virtual Piece Cylinder(const double a[3], const double b[3], double radius,
                           const std::string& state) = 0;
    virtual Piece Sphere(const double centre[3], double radius, const std::string& state) = 0;
    virtual Piece Disk(const double centre[3], const double normal[3], double radius,
                       const std::string& state) = 0;
    virtual Piece Torus(const double centre[3], const double axis[3], double major, double minor,
                        const std::string& state) = 0;
    // Keeps the half of the torus swept from the direction `start` about its axis.
    virtual void HalfTorus(Piece torus, const double start[3]) = 0;
    virtual void CastsNoShadow(Piece piece) = 0;
    // The piece's patterns laid in the floor's plane.
    virtual void FloorSpace(Piece piece) = 0;
    // The pieces `make` answers, standing at each place; answers the top-level pieces.
    virtual std::vector<Piece> Repeat(const std::function<std::vector<Piece>()>& make,
                                      const std::vector<Standing>& places) = 0;
};

// Makes the room; answers its top-level pieces in order.
std::vector<Piece> MakeRoom(Maker& maker);

}  // namespace room3d
