/*
 * Builds the furnished room by giving the shared room plan a maker that answers every request with
 * a kernel primitive. MakeRoom decides what stands where and calls KernelMaker, which turns
 * corners, axes and angles into the kernel's arguments and dresses each new primitive in a named
 * state. The finished top-level handles are appended to the caller's sequence as pointers.
 */
#include "tests/t3d/roomscene.h"

#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/support/roomplan.h"

namespace {

using room3d::Piece;

constexpr double kPi = 3.141592653589793;

// The room made of the kernel's primitives; the kernel's states have no oak along x, so the
// floorboards are plain oak.
class KernelMaker : public room3d::Maker {
public:
    // The kernel takes a corner and three sizes, so lo (1, 2, 0) and hi (4, 3, 2) become corner
    // (1, 2, 0) with sizes 3, 1, 2. The unnamed vector is not used.
    Piece Box(const double lo[3], const double hi[3], const double*,
              const std::string& state) override
    {
        return Dress(ClosedTube3D(lo[0], lo[1], lo[2], hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]),
                     state);
    }

    Piece Cylinder(const double a[3], const double b[3], double radius,
                   const std::string& state) override
    {
        return Dress(Cyl3D(a[0], a[1], a[2], b[0], b[1], b[2], radius), state);
    }

    Piece Sphere(const double c[3], double radius, const std::string& state) override
    {
        return Dress(Sphere3D(c[0], c[1], c[2], radius), state);
    }

    Piece Disk(const double c[3], const double n[3], double radius,
               const std::string& state) override
    {
        return Dress(Disk3D(c[0], c[1], c[2], n[0], n[1], n[2], radius), state);
    }

    Piece Torus(const double c[3], const double a[3], double major, double minor,
                const std::string& state) override
    {
        return Dress(Torus3D(c[0], c[1], c[2], a[0], a[1], a[2], major, minor), state);
    }

    void HalfTorus(Piece torus, const double start[3]) override
    {
        // Angles are in radians: pi is the half turn that starts at the given point, and 0 to 2 pi
        // is a full turn.
        SectionTorus3D(torus, start[0], start[1], start[2], kPi, 0, 2 * kPi);
    }

    void CastsNoShadow(Piece piece) override { NoShadowPrim3D(piece); }

    void FloorSpace(Piece piece) override
    {
        LtHandle space = NewTextureSpace3D("z plane");
        PutPrimTextureSpace3D(piece, space);
        LW_CALL(LiShaderDestroy, space);  // the primitive holds it
    }

    // The kernel makes the pieces anew for each place, as a group placed there.
    std::vector<Piece> Repeat(const std::function<std::vector<Piece>()>& make,
                              const std::vector<room3d::Standing>& places) override
    {
        std::vector<Piece> placed;
        for (const room3d::Standing& at : places) {
            // make runs once per place, so no primitive is shared between two groups. Degrees
            // become radians here (90 gives about 1.571), and a group that could not be made is
            // left out, so the result can be shorter than places.
            std::vector<Obj3D> parts = make();
            Obj3D group = NewPrimList3D(int32_t(parts.size()), parts.data());
            PlacePrim3D(group, at.x, at.y, 0, at.degrees * kPi / 180);
            if (group) placed.push_back(group);
        }
        return placed;
    }

private:
    static Obj3D Dress(Obj3D primitive, const std::string& state)
    {
        // A primitive that could not be made is passed on as 0 without a state. BoardOak is the
        // one name that is changed; the others reach the kernel as they are.
        if (primitive)
            PutPrimState3D(primitive, "", state == "BoardOak" ? "Oak" : state.c_str(), 1);
        return primitive;
    }
};

}  // namespace

void BuildFurnishedRoom(pseq* out)
{
    // The maker holds no data and is needed only while MakeRoom runs; the handles outlive it.
    KernelMaker maker;
    for (Piece p : room3d::MakeRoom(maker)) AppendPSeq(out, PrimAsPtr(p));
}
