// The kit's OpenGL tests share these (in a namespace of their own, beside the renderers' tests'
// capture.h): drivers of the test's own that keep every picture a render hands them (the kit's
// drivers come back afterwards), and scene makers through the entry points.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "libs/lads/core/registry.h"
#include "libs/lads/render/frame.h"
#include "tests/libs/lads/kit.h"

namespace lads_test::gltest {

// A picture the render gave, rows from the top, and the order in which its rows came.
struct Captured {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::vector<uint32_t> order;
    int begins = 0, ends = 0;
    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

class CaptureDrivers {
public:
    // `current`: what LiDriverGet answers; `named`: what LiDriverFindFromName answers for any
    // name (the window driver's tests make both the same).
    explicit CaptureDrivers(LtHandle current = 0, LtHandle named = 0)
        : saved_(lads::GetDriverHooks())
    {
        Current() = current;
        Named() = named;
        Picture() = Captured();
        lads::DriverHooks hooks = saved_;
        hooks.openSink = [] { return std::unique_ptr<lads::FrameSink>(new Sink); };
        hooks.get = [] { return Current(); };
        hooks.findFromName = [](const char*) { return Named(); };
        hooks.checkInterrupt = [] {
            return Interrupt() ? LtStatus(LI_STATUS_INTERRUPT) : LtStatus(0);
        };
        lads::SetDriverHooks(hooks);
        Interrupt() = false;
    }
    ~CaptureDrivers() { lads::SetDriverHooks(saved_); }
    CaptureDrivers(const CaptureDrivers&) = delete;
    CaptureDrivers& operator=(const CaptureDrivers&) = delete;

    static Captured& Picture()
    {
        static Captured picture;
        return picture;
    }
    static bool& Interrupt()
    {
        static bool interrupt;
        return interrupt;
    }

private:
    static LtHandle& Current()
    {
        static LtHandle h;
        return h;
    }
    static LtHandle& Named()
    {
        static LtHandle h;
        return h;
    }
    struct Sink : lads::FrameSink {
        LtStatus Begin(uint32_t w, uint32_t h) override
        {
            Captured& p = Picture();
            p.width = w;
            p.height = h;
            p.rgb.assign(size_t(w) * h * 3, 0);
            p.order.clear();
            p.begins++;
            return LI_STATUS_OK;
        }
        LtStatus Row(uint32_t y, const uint8_t* rgb) override
        {
            Captured& p = Picture();
            std::copy(rgb, rgb + size_t(p.width) * 3, &p.rgb[size_t(y) * p.width * 3]);
            p.order.push_back(y);
            return LI_STATUS_OK;
        }
        LtStatus Line(int32_t, int32_t, int32_t, int32_t) override { return LI_STATUS_OK; }
        LtStatus End() override
        {
            Picture().ends++;
            return LI_STATUS_OK;
        }
    };
    lads::DriverHooks saved_;
};

// A material of one colour with the reflectance given (matte with factors when named "matte").
inline LtHandle Matte(float r, float g, float b, float ambient, float diffuse)
{
    LtHandle m = LiMaterialCreate();
    LtHandle c = LiShaderCreate(LI_SHADER_CLASS_COLOUR, "plain");
    LiTypedValue colour = Triple(r, g, b);
    LiShaderSetArg(c, "colour", &colour);
    LtHandle refl = LiShaderCreate(LI_SHADER_CLASS_REFLECTANCE, "matte");
    LiTypedValue a = Real(ambient), d = Real(diffuse);
    LiShaderSetArg(refl, "ambient factor", &a);
    LiShaderSetArg(refl, "diffuse factor", &d);
    LiMaterialSetShader(m, c);
    LiMaterialSetShader(m, refl);
    LiShaderDestroy(c);
    LiShaderDestroy(refl);
    return m;
}

inline void InstallPrimitives(std::vector<LtHandle> prims)
{
    LtHandle list = LiPrimitiveListCreate(uint32_t(prims.size()), prims.data());
    LiPrimitiveListSet(list);
    LiPrimitiveReferenceDestroy(list, 0);
}

inline void InstallLights(std::vector<LtHandle> lights)
{
    LtHandle list = LiShaderListCreate(uint32_t(lights.size()), lights.data());
    LiLightListSet(list);
    LiShaderReferenceDestroy(list, 0);
}

// A distant light travelling along `to`.
inline LtHandle Distant(float x, float y, float z, float intensity = 1)
{
    LtHandle l = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "distant");
    LiTypedValue from = Triple(-x, -y, -z, LI_TYPE_POINT), at = Triple(0, 0, 0, LI_TYPE_POINT),
                 i = Real(intensity);
    LiShaderSetArg(l, "location", &from);
    LiShaderSetArg(l, "to", &at);
    LiShaderSetArg(l, "intensity", &i);
    return l;
}

inline LtHandle PlainBackground(float r, float g, float b)
{
    LtHandle s = LiShaderCreate(LI_SHADER_CLASS_BACKGROUND, "plain");
    LiTypedValue c = Triple(r, g, b);
    LiShaderSetArg(s, "colour", &c);
    LiBackgroundSet(s);
    return s;
}

inline void Look(const float eye[3], const float target[3], double angle, uint32_t w, uint32_t h,
                 uint32_t projection = LI_PROJ_PERSPECTIVE)
{
    const float up[3] = {0, 0, -1};
    LiViewSetPinhole(LI_VIEW_CURRENT, eye, target, up, projection, angle);
    LiViewSetResolution(LI_VIEW_CURRENT, w, h, 1);
    LiViewAutoClipping(LI_VIEW_CURRENT);
}

}  // namespace lads_test::gltest

#include <cstdio>
#include <string>
namespace lads_test::gltest {
// Keeps a picture as a binary PPM file (ImageMagick reads it).
inline bool SavePicture(const Captured& c, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%u %u\n255\n", c.width, c.height);
    bool ok = std::fwrite(c.rgb.data(), 1, c.rgb.size(), f) == c.rgb.size();
    return std::fclose(f) == 0 && ok;
}
}  // namespace lads_test::gltest
