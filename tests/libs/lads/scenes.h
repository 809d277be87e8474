// Small scenes for the renderers' tests, built through the entry points as the kernel builds
// them: materials from shader names and arguments, lights, the view and the installed lists.
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/libs/lads/kit.h"

namespace lads_test {

// A shader argument by name: a number (float), a triple (colour/point/vector alike) or a text.
struct Arg {
    // Only the pointer is kept, so the text must outlive the Arg; string literals do.
    const char* name;
    LiTypedValue value;
    Arg(const char* n, double x) : name(n), value(Real(float(x))) { }
    // The literal's type picks the constructor: 1024 is sent as an integer, 1.0 as a real.
    Arg(const char* n, int x) : name(n), value(Int(x)) { }
    // Without this overload a bool would promote to int and go out with the integer type.
    Arg(const char* n, bool x) : name(n), value(Int(x ? 1 : 0, LI_TYPE_BOOLEAN)) { }
    Arg(const char* n, float r, float g, float b) : name(n), value(Triple(r, g, b)) { }
    // Also keeps a string literal from converting to bool and being sent as true.
    Arg(const char* n, const char* s) : name(n), value(Text(s)) { }
};

// The caller owns the returned handle. An argument that is refused fails the test under its name,
// but the shader is returned all the same.
inline LtHandle Shader(uint32_t cls, const char* name, std::initializer_list<Arg> args = {})
{
    LtHandle s = LiShaderCreate(cls, name);
    for (const Arg& a : args) EXPECT_EQ(LiShaderSetArg(s, a.name, &a.value), 0u) << a.name;
    return s;
}

// A material of a colour shader and a reflectance shader (and transparency when given).
inline LtHandle Material(LtHandle colour, LtHandle reflectance, LtHandle transparency = 0)
{
    LtHandle m = LiMaterialCreate();
    for (LtHandle s : {colour, reflectance, transparency})
        if (s) {
            // The shader is attached before its handle is destroyed, so Material uses up the
            // handles it is given and callers can pass freshly made ones. A 0, as for the default
            // transparency, is skipped.
            LiMaterialSetShader(m, s);
            LiShaderDestroy(s);
        }
    return m;
}

// The default factors add up to 1: 0.2 ambient and 0.8 diffuse.
inline LtHandle Matte(float r, float g, float b, double ambient = 0.2, double diffuse = 0.8)
{
    return Material(Shader(LI_SHADER_CLASS_COLOUR, "plain", {{"colour", r, g, b}}),
                    Shader(LI_SHADER_CLASS_REFLECTANCE, "matte",
                           {{"ambient factor", ambient}, {"diffuse factor", diffuse}}));
}

// Returns the primitive so that calls can nest. The material's handle is not released here and
// stays the caller's.
inline LtHandle Dressed(LtHandle prim, LtHandle material)
{
    LiPrimitiveSetMaterial(prim, material);
    return prim;
}

// Builds a fresh transform and does not read one already on the primitive; the handle is released
// once it has been set.
inline LtHandle Moved(LtHandle prim, float x, float y, float z)
{
    LtHandle t = LiTransformCreate();
    const float v[3] = {x, y, z};
    LiTransformTranslate(t, v);
    LiPrimitiveSetTransform(prim, t);
    LiTransformDestroy(t);
    return prim;
}

inline LtHandle Scaled(LtHandle prim, double sx, double sy, double sz)
{
    LtHandle t = LiTransformCreate();
    LiTransformScale(t, sx, sy, sz);
    LiPrimitiveSetTransform(prim, t);
    LiTransformDestroy(t);
    return prim;
}

// A box from (x0, y0, z0) to (x1, y1, z1), faces outward.
inline LtHandle Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // Corners 0 to 3 lie at z0 and 4 to 7 above them at z1. The windings point outward only when
    // each first coordinate is below its second: face 0, 3, 2, 1 then looks towards -z. Swapping
    // the bounds of one axis turns all six faces inward.
    return Mesh({x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0,
                 x0, y0, z1, x1, y0, z1, x1, y1, z1, x0, y1, z1},
                {4, 4, 4, 4, 4, 4},
                {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 2, 3, 7, 6, 1, 2, 6, 5, 0, 4, 7, 3});
}

// A flat square in the plane z = z0, facing -z (up in the kernel's world) and +z alike.
inline LtHandle Floor(float half, float z0 = 0)
{
    // The half is measured from the origin, so Floor(3) spans -3 to 3 both ways.
    return Mesh({-half, -half, z0, half, -half, z0, half, half, z0, -half, half, z0}, {4},
                {0, 1, 2, 3});
}

// Uses up the handles: the list is made from them and installed, then the list's and the
// primitives' own handles are released. Callers must not use them afterwards.
inline void InstallPrimitives(const std::vector<LtHandle>& prims)
{
    LtHandle list = LiPrimitiveListCreate(uint32_t(prims.size()), prims.data());
    LiPrimitiveListSet(list);
    LiPrimitiveReferenceDestroy(list, 0);
    for (LtHandle p : prims) LiPrimitiveDestroy(p);
}

// Installs the lights, each with its shadow made when `shadows`.
inline void InstallLights(const std::vector<LtHandle>& lights, bool shadows = false)
{
    LtHandle list = LiShaderListCreate(uint32_t(lights.size()), lights.data());
    LiLightListSet(list);
    LiShaderReferenceDestroy(list, 1);
    for (LtHandle l : lights) {
        // Has to come before the destroy, which ends the use of this handle.
        if (shadows) LiLightCreateShadow(l);
        LiShaderDestroy(l);
    }
}

// The light shines from "location" towards "to", so from the origin along (dx, dy, dz); a positive
// dz falls on a floor that faces -z. The `shadows` flag here only sets the shader's argument:
// InstallLights has a flag of its own that creates the shadow, and a test that wants shadows
// passes both.
inline LtHandle DistantLight(float dx, float dy, float dz, double intensity = 1,
                             bool shadows = false, int shadowType = 2)
{
    return Shader(LI_SHADER_CLASS_LIGHT, "distant",
                  {{"location", 0.0f, 0.0f, 0.0f},
                   {"to", dx, dy, dz},
                   {"intensity", intensity},
                   {"shadows", shadows},
                   {"shadow type", shadowType},
                   {"shadow resolution", 1024}});
}

// Takes over the shader's handle, so a newly made one can be passed straight in.
inline void SetBackground(LtHandle shader)
{
    LiBackgroundSet(shader);
    LiShaderDestroy(shader);
}

inline void View(std::initializer_list<float> eye, std::initializer_list<float> target,
                 std::initializer_list<float> up, double angle, uint32_t width, uint32_t height,
                 uint32_t projection = LI_PROJ_PERSPECTIVE)
{
    // Copied into vectors to get plain pointers. Each list must hold three numbers; nothing here
    // checks the count.
    std::vector<float> e(eye), t(target), u(up);
    EXPECT_EQ(LiViewSetPinhole(LI_VIEW_CURRENT, e.data(), t.data(), u.data(), projection, angle),
              0u);
    EXPECT_EQ(LiViewSetResolution(LI_VIEW_CURRENT, width, height, 1.0), 0u);
    LiViewAutoClipping(LI_VIEW_CURRENT);
}

inline void Control(uint32_t code, LiTypedValue v) { EXPECT_EQ(LiControlSet(code, &v), 0u); }

// The pinhole formula of the view, written out here: pixel position of a world point.
struct Pinhole {
    // The eye and three perpendicular unit vectors: f towards the target, r to the right, u up.
    double eye[3], f[3], r[3], u[3];
    // s is the number of pixels per unit sideways at depth 1; distance runs from eye to target.
    double s, width, height, distance;
    bool parallel;
    Pinhole(const double e[3], const double t[3], const double up[3], double angle, double w,
            double h, bool par)
        : width(w), height(h), parallel(par)
    {
        double d[3];
        for (int i = 0; i < 3; i++) eye[i] = e[i], d[i] = t[i] - e[i];
        // Eye and target must differ, and up must not lie along the sight line, or the divisions
        // below are by zero.
        distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int i = 0; i < 3; i++) f[i] = d[i] / distance;
        double k = up[0] * f[0] + up[1] * f[1] + up[2] * f[2], n = 0;
        // Takes out the part of up that lies along f, leaving it square to the sight line. n
        // gathers the squared length for the next loop.
        for (int i = 0; i < 3; i++) u[i] = up[i] - k * f[i], n += u[i] * u[i];
        for (int i = 0; i < 3; i++) u[i] /= std::sqrt(n);
        r[0] = f[1] * u[2] - f[2] * u[1];
        r[1] = f[2] * u[0] - f[0] * u[2];
        r[2] = f[0] * u[1] - f[1] * u[0];
        // The angle is the full horizontal one in degrees, so dividing by 360 yields half of it in
        // radians. A width of 96 at 90 degrees gives 48 / 1 = 48. The same s serves both axes,
        // hence square pixels.
        s = (w / 2) / std::tan(angle * 3.141592653589793 / 360);
    }
    void Project(const double p[3], double* px, double* py) const
    {
        double d[3] = {p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
        double xc = d[0] * r[0] + d[1] * r[1] + d[2] * r[2];
        double yc = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
        double zc = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
        // Perspective divides by the point's own depth, so the point must lie in front of the eye.
        // Parallel divides by the target's distance for all points, which makes both projections
        // agree in the plane through the target.
        double div = parallel ? distance : zc;
        *px = width / 2 + s * xc / div;
        *py = height / 2 - s * yc / div;
    }
    // The ray through a pixel position.
    void Ray(double px, double py, double o[3], double dir[3]) const
    {
        // Undoes Project, with y flipped because rows count downward. With width 96 and s 48, px =
        // 96 gives xc = 1 and px = 48 gives 0.
        double xc = (px - width / 2) / s, yc = (height / 2 - py) / s, n = 0;
        for (int i = 0; i < 3; i++) {
            if (parallel) {
                // Parallel rays share the direction f and differ in origin; the factor distance
                // cancels the division in Project.
                o[i] = eye[i] + (r[i] * xc + u[i] * yc) * distance;
                dir[i] = f[i];
            } else {
                o[i] = eye[i];
                dir[i] = f[i] + r[i] * xc + u[i] * yc;
                n += dir[i] * dir[i];
            }
        }
        // Left until the loop has summed all of n. For parallel views n is still 0 and f is
        // already a unit vector.
        if (!parallel)
            for (int i = 0; i < 3; i++) dir[i] /= std::sqrt(n);
    }
};

}  // namespace lads_test
