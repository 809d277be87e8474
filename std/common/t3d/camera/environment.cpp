// The render environment.
#include "std/common/t3d/camera/environment.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "kernel/basic/file.h"
#include "kernel/basic/seq.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/trimseq.h"
#include "std/common/classkit.h"
#include "std/common/t3d/camera/camera.h"

namespace {

// Turns the environment settings into kernel calls and keeps no state of its own: each function
// reads the settings afresh through the GetCameraEnv getters. AddCameraEnvPlanes measures the
// primitives already in the sequence and appends its planes to it, so the scene has to be gathered
// first. The background, atmosphere and ambient functions hand their result straight to the
// kernel. Quality decides how much is done: planes get holes and surfaces from 1, background and
// atmosphere shaders start at 2.
constexpr double kEps = 1e-10;
// With z pointing down, this puts the floor half a millimetre below height zero, so it does not
// coincide with anything lying exactly at z 0.
constexpr double kFloorZ = 0.0005;

// A null setting matches no name, which keeps strcmp from being given a null pointer.
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

// The stairs and landings through whose height range the plane passes cut their outlines out.
void CutHoles(Obj3D plane, const PlaneRect& r, double z)
{
    TrimSet3D* holes = NewTrimSet3D(8);
    View* view = GetCurView();
    for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link->obj;
        auto trim = ObjSlot<TrimPlane3DMethod>(obj, kSlotTrimPlane3D);
        if (!trim) continue;
        // The loops are wanted in the plane's own coordinates, so the object's position is given
        // relative to the plane's corner: with x0 at -2, an object at x 3 is passed as 5.
        trim(obj, MakePoint(obj->p.x - r.x0, obj->p.y - r.y0), z, r.width, r.depth, holes);
    }
    // The cut-outs come swapped, across the depth first, while the plane's first parameter runs
    // along its width: turned back, each loop also runs the other way round, as a hole's must.
    double* uv = holes->coords->cells + holes->coords->first;
    // One pass per loop: counts holds the number of points of each loop, and coords holds all
    // points in one run, two numbers a point. That is why uv moves on by 2 * n at the end of a
    // pass.
    for (int i = holes->counts->first; i <= holes->counts->last; i++) {
        const int n = static_cast<int>(holes->counts->cells[i]);
        for (int k = 0; k < n; k++) std::swap(uv[2 * k], uv[2 * k + 1]);
        // Reverses whole points, keeping each pair together: (1,2) (3,4) (5,6) is (2,1) (4,3)
        // (6,5) after the swap above and (6,5) (4,3) (2,1) after this loop.
        for (int a = 0, b = n - 1; a < b; a++, b--) {
            std::swap(uv[2 * a], uv[2 * b]);
            std::swap(uv[2 * a + 1], uv[2 * b + 1]);
        }
        uv += 2 * n;
    }
    ApplyTrimSet3D(plane, holes);
    FreeTrimSet3D(holes);
}

// The environment's surface of that name from the surface system's default table, with its
// texture placed by the given space unless the surface brings its own.
void Dress(Obj3D plane, const char* surface, TextureSpace* space)
{
    ApplySurface(nullptr, plane, surface);
    ApplySurfaceTexture(nullptr, plane, surface, space);
    // Dress takes over the space and deletes it here, so a caller must pass a fresh one and not
    // use it afterwards.
    DeleteTextureSpace(&space);
}

Obj3D MakePlane(const PlaneRect& r, double z)
{
    return RectWD3D(r.x0, r.y0, z, r.width, r.depth, 1);
}

}  // namespace

int32_t ComputePlaneRect(const float* min, const float* max, double extend, PlaneRect* rect)
{
    // The margin is added on both sides: bounds from 0 to 10 with an extend of 2 give x0 = -2 and
    // a width of 14.
    rect->x0 = min[0] - extend;
    rect->y0 = min[1] - extend;
    rect->width = max[0] - min[0] + 2 * extend;
    rect->depth = max[1] - min[1] + 2 * extend;
    // The rectangle is filled in even when the answer is 0. A negative extend can cancel the size
    // too: a scene 4 wide with an extend of -2 has width 0.
    return std::fabs(rect->width) >= kEps && std::fabs(rect->depth) >= kEps ? 1 : 0;
}

// Both planes share one rectangle, measured before either is appended, so neither plane enlarges
// the other.
void AddCameraEnvPlanes(seq* primitives, int32_t quality)
{
    const bool roof = GetCameraEnvHasRoof() != 0, floor = GetCameraEnvHasFloor() != 0;
    // An empty scene has no bounds to size a plane by, so it gets neither roof nor floor.
    if (!primitives || (!roof && !floor) || CountSeq(primitives) == 0) return;
    pseq* handles = NewPSeq(CountSeq(primitives));
    for (int i = primitives->first; i <= primitives->last; i++)
        AppendPSeq(handles, PrimAsPtr(static_cast<Obj3D>(GetSeq(primitives, i))));
    float min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
    GetPrimSeqBounds3D(handles, min, max);
    DeleteSeq(handles);
    PlaneRect r {};
    if (!ComputePlaneRect(min, max, GetCameraEnvExtend(), &r)) return;
    if (roof) {
        double roofH = 0;
        const int32_t add = GetCameraEnvRoof(&roofH);
        // The top of the scene is min[2], since z points down. With add at 1 the roof height
        // counts from there: a top at -6 and a height of 1 give -7. Otherwise it counts from zero:
        // a height of 3 gives -3.
        const double z = add == 1 ? min[2] - roofH : -roofH;
        if (Obj3D plane = MakePlane(r, z)) {
            if (quality >= 1) {
                CutHoles(plane, r, z);
                Dress(plane, "Roof", NewTextureSpace("local auto axis", 1));
            }
            AppendSeq(primitives, static_cast<int32_t>(plane));
        }
    }
    if (floor) {
        // Unlike the roof, the floor stays at its fixed level whatever the lowest point of the
        // scene is.
        if (Obj3D plane = MakePlane(r, kFloorZ)) {
            if (quality >= 1) {
                NoShadowPrim3D(plane);
                CutHoles(plane, r, kFloorZ);
                TextureSpace* space = NewTextureSpace("arbitrary plane", 0);
                SetArbitraryPlaneTextureSpace(&space, 1, 1, NewFloatTriple(0, 0, 0),
                                              NewFloatTriple(0, 0, -1), NewFloatTriple(0, 0, -1));
                Dress(plane, "Floor", space);
            }
            AppendSeq(primitives, static_cast<int32_t>(plane));
        }
    }
}

void SetupCameraEnvShaders(int32_t quality)
{
    SetupCameraEnvBackground(quality);
    SetupCameraEnvAtmosphere(quality);
}

void SetupCameraEnvBackground(int32_t quality)
{
    // At quality 0 and 1 the kernel keeps whatever background it already has.
    if (quality <= 1) return;
    const char* bg = GetCameraEnvBg();
    LtHandle shader = 0;
    if (Is(bg, "White"))
        shader = NewWhiteBackground3D();
    else if (Is(bg, "LightGrey"))
        shader = NewLightGreyBackground3D();
    else if (Is(bg, "ClearSky"))
        shader = NewClearSkyBackground3D();
    else if (Is(bg, "Clouds"))
        shader = NewCloudsBackground3D(quality < 4 ? 1 : 4);
    else if (Is(bg, "GraduatedSky"))
        shader = NewGraduatedBackground3D();
    else if (Is(bg, "None"))
        shader = NewNoBackground3D();
    else if (Is(bg, "Custom"))
        shader = NewColourBackground3D(GetCameraEnvBgRGB());
    else if (Is(bg, "Image")) {
        const char* file = GetCameraEnvBgImagePath();
        // An unset, empty or unreadable image path falls back to the "None" background, so an
        // earlier background does not stay behind.
        if (file && *file && CanReadFile(file))
            shader = GetCameraEnvBgImageCenter() ? NewScaledImageBackground3D(file, 0.0, 1.0, 0)
                                                 : NewImageBackground3D(file);
        else
            shader = NewNoBackground3D();
    } else {
        // An unknown or null name leaves the present background alone, whereas "None" replaces it.
        return;
    }
    if (shader) PutBackground3D(shader);
}

void SetupCameraEnvAtmosphere(int32_t quality)
{
    if (quality <= 1) {
        // Switched off explicitly, because a render at higher quality may have left scattering on.
        // The foreground shader itself is not touched here.
        PutLightScattering3D(0);
        return;
    }
    const char* fg = GetCameraEnvFg();
    const char* colour = GetCameraEnvFgColor();
    const int32_t ignoreBg = GetCameraEnvFgIgnoreBg();
    LtHandle shader = 0;
    if (Is(fg, "None"))
        shader = NewNoForeground3D();
    else if (Is(fg, "Snow"))
        shader = NewSnowForeground3D(colour);
    else if (Is(fg, "Fog"))
        shader = NewFogForeground3D(colour, GetCameraEnvFgDistance(), 0.8, ignoreBg);
    else if (Is(fg, "FogGround"))
        shader = NewGroundFogForeground3D(colour, GetCameraEnvFgDistance(), 0.8,
                                          GetCameraEnvFgHeight(), ignoreBg);
    else if (Is(fg, "LightScattering")) {
        const char* type = GetCameraEnvFgScatteringType();
        const double density = GetCameraEnvFgScatteringDensity();
        if (Is(type, "Normal"))
            shader = NewScatteringForeground3D(density);
        else if (Is(type, "BlueMarble"))
            shader = NewMediumForeground3D("blue marble", density);
        else if (Is(type, "Turbulent"))
            shader = NewMediumForeground3D("turbulent", density);
    }
    if (shader) PutForeground3D(shader);
    // Put on each call at this quality, so that changing from "LightScattering" to another
    // atmosphere also switches scattering off.
    PutLightScattering3D(Is(fg, "LightScattering") ? 1 : 0);
}

// SetupCameraEnvShaders does not include the ambient light, so a caller that needs it has to call
// this as well.
void SetupCameraEnvAmbient()
{
    // A slider below its zero point would give negative light; the stored value stays.
    PutAmbientIntensity3D(std::max(GetCameraEnvAmbientBrightness(), 0.0));
    PutAmbientOn3D(GetCameraEnvAmbientLightOn());
    PutAmbientColour3D(GetCameraEnvAmbientRGB());
}
