// The contract between the scene store and the renderers: the flattened scene that one execution
// hands to a renderer. BuildFrame takes the installed primitive list (LiPrimitiveListSet), follows
// instances and lists, applies every transform and tessellates every surface by the current facet
// refinement (control 0xD0001), and snapshots the materials, the installed lights, background,
// foreground and post-process list, the view and the controls. The frame owns copies of
// everything, so a renderer may read it from any number of threads while it runs; it never
// changes the scene store. Kit handles inside shader arguments (the pictures of backgrounds)
// are looked up (FindImage, core/image.h) on the calling thread before the work is spread;
// texture pictures by file name (TextureImage) may be read from any thread.
//
// Coordinates: the kit's world, in drawing units. The kernel's up is (0, 0, -1).
// Triangles: counter-clockwise seen from the front (their vertices' order), normals point to the
// front. Callbacks into the program (ReportProgress, CheckInterrupt, a sink's calls) only from
// the thread that called LiExecute.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libs/lads/core/registry.h"
#include "libs/lads/lads.h"
#include "libs/lads/scene/catalogue.h"

namespace lads {

// A shader as it stands at BuildFrame: every argument of its catalogue entry, in the catalogue's
// order, with its default where it was not set.
struct FrameShader {
    LtHandle handle = 0;
    uint32_t shaderClass = 0;
    std::string name;
    const ShaderSpec* spec = nullptr;
    std::vector<ArgValue> args;  // parallel to spec->args
    std::vector<bool> set;       // whether the program set it
    // Arguments of kind Shader, resolved (null elsewhere or when the handle was not valid).
    std::vector<std::shared_ptr<const FrameShader>> shaders;

    const ArgValue* Find(std::string_view argument) const;
    float Float(std::string_view argument) const;  // Float, Double and integer kinds
    double Double(std::string_view argument) const;
    int32_t Int(std::string_view argument) const;  // integer kinds and Boolean
    bool Bool(std::string_view argument) const;
    void Triple(std::string_view argument, float out[3]) const;  // colour, vector, point
    const std::string& Text(std::string_view argument) const;
    uint32_t Handle(std::string_view argument) const;
    void* Pointer(std::string_view argument) const;
    const FrameShader* Shader(std::string_view argument) const;
};

// A material: its plain colour (LiMaterialSetColour; the default material's is 0.8 grey) and its
// shaders by class (null where none is set: no colour shader means the plain colour, no
// reflectance shader means "matte" with its defaults, no transparency or "none" means opaque).
struct FrameMaterial {
    LtHandle handle = 0;
    float colour[3] = {0.8f, 0.8f, 0.8f};
    std::shared_ptr<const FrameShader> colourShader;
    std::shared_ptr<const FrameShader> reflectance;
    std::shared_ptr<const FrameShader> transparency;
    std::shared_ptr<const FrameShader> displacement;
    float average[3] = {0.8f, 0.8f, 0.8f};  // what LiMaterialGetAverageColour answers
};

struct FrameVertex {
    float position[3];  // world
    float normal[3];    // world, unit; the shading normal (see FrameTriangle::flags)
    float local[3];     // object space: where solid textures and texture spaces are evaluated
    float localNormal[3];
    float uv[2];    // the primitive's texture coordinates, or the surface's own (u, v) in 0..1
    uint32_t weld;  // the first vertex of its object at the same point: edges by weld ids
};

enum : uint8_t {
    kTriangleFlat = 1,   // no vertex normals: shade with the triangle's plane normal
    kTriangleEdge0 = 2,  // edge v0-v1 is an edge of the source polygon (not a diagonal)
    kTriangleEdge1 = 4,  // edge v1-v2
    kTriangleEdge2 = 8,  // edge v2-v0
};

struct FrameTriangle {
    uint32_t v[3];
    uint32_t material;  // index into Frame::materials
    uint32_t object;    // index into Frame::objects
    uint8_t flags;
};

// A polyline's segment (polylines have no faces: hidden-line and VRML output only).
struct FrameSegment {
    uint32_t v[2];
    uint32_t object;
};

// One leaf primitive as placed in the scene (an instance used twice gives two objects).
struct FrameObject {
    LtHandle primitive = 0;  // the leaf primitive
    LtHandle topLevel = 0;   // the member of the installed list it was reached from
    uint32_t type = 0;       // LI_PRIM_TYPE_* of the leaf
    uint32_t material = 0;   // index into Frame::materials (inherited from its instances)
    std::shared_ptr<const FrameShader> textureSpace;  // inherited likewise; null for none
    double toWorld[16];                               // object space to world, rows (p' = p M)
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstTriangle = 0, triangleCount = 0;
    uint32_t firstSegment = 0, segmentCount = 0;
    uint32_t sidedness = 0;  // 0 and 1 both sides, 2 the front only
    bool castsShadow = true;
    bool hasNormals = false;  // vertex normals given or computed (otherwise flat triangles)
    bool hasTexture = false;  // uv from the primitive's texture coordinates
};

enum class LightType : uint8_t {
    Ambient,
    Eye,
    Distant,
    Point,
    Spot,
    Goniometric,
    Other
};

// A light of the installed light list, its common arguments read out (all in world space).
struct FrameLight {
    std::shared_ptr<const FrameShader> shader;
    LightType type = LightType::Other;
    float colour[3] = {1, 1, 1};
    float intensity = 1;
    double location[3] = {0, 0, 0};   // spot, point, goniometric; the eye for Eye lights
    double direction[3] = {0, 0, 1};  // unit, the way the light travels ("to" - "location")
    double coneAngle = 0;             // spot: full angle, degrees
    double coneDelta = 0;             // spot: soft edge width, degrees
    double beamDistribution = 0;
    int32_t fallOff = 0;     // 0 none, 1 linear, 2 inverse square, 3 a lamp's
    bool shadows = false;    // its "shadows" argument is on and LiLightCreateShadow made one
    int32_t shadowType = 1;  // 1 soft, 2 sharp
    float shadowSoftness = 0;
    int32_t shadowResolution = 256;
    int32_t shadowQuality = 5;
    bool scattering = false;
    int32_t intensityUnits = 0;
    std::string fileName;  // goniometric: the photometric file
    double equatorZero[3] = {0, 0, 0};
};

// The view (LiViewSetPinhole, LiViewRoll, LiViewSetProjection, LiViewSetResolution, clipping).
// Pixels: x to the right from the left edge, y down from the top edge; pixel (i, j) covers
// [i, i + 1) x [j, j + 1), so its centre is (i + 0.5, j + 0.5).
// With d = p - eye, xc = d.right, yc = d.up, zc = d.forward and s = (width / 2) / tan(angle / 2):
//   perspective:   px = width / 2 + s * xc / zc,  py = height / 2 - s * pixelAspect * yc / zc
//   orthographic:  the same with zc replaced by the distance from eye to target.
// The angle spans the picture's width. up is the given up made square to forward and turned by
// the roll about forward (right-handed); when the given up lies along forward, +y (or +x when
// forward lies along y) stands in for it. right = forward x up.
struct FrameView {
    double eye[3] = {0, 0, -10};
    double target[3] = {0, 0, 0};
    double upGiven[3] = {0, 0, -1};
    uint32_t projection = LI_PROJ_PERSPECTIVE;
    double angle = 45;  // degrees
    double roll = 0;    // degrees
    uint32_t width = 400, height = 300;
    double pixelAspect = 1;
    double nearDist = 0, farDist = 0;  // along forward; nearDist <= 0 means "as close as needed"
    double forward[3] = {0, 0, 1}, right[3] = {1, 0, 0}, up[3] = {0, -1, 0};
    double targetDistance = 10;

    // The pixel position of a world point and its depth along forward; false when the point is
    // not in front of the eye (perspective) or the view has no size.
    bool Project(const double world[3], double* px, double* py, double* depth) const
    {
        double d[3] = {world[0] - eye[0], world[1] - eye[1], world[2] - eye[2]};
        double xc = d[0] * right[0] + d[1] * right[1] + d[2] * right[2];
        double yc = d[0] * up[0] + d[1] * up[1] + d[2] * up[2];
        double zc = d[0] * forward[0] + d[1] * forward[1] + d[2] * forward[2];
        double t = std::tan(angle * 3.141592653589793 / 360.0);
        if (width == 0 || height == 0 || t <= 0) return false;
        double s = (width / 2.0) / t;
        double div = projection == LI_PROJ_ORTHOGRAPHIC ? targetDistance : zc;
        if (depth) *depth = zc;
        if (div <= 0) return false;
        *px = width / 2.0 + s * xc / div;
        *py = height / 2.0 - s * pixelAspect * yc / div;
        return true;
    }

    // The ray through a pixel position: origin and unit direction.
    void Ray(double px, double py, double origin[3], double dir[3]) const
    {
        double t = std::tan(angle * 3.141592653589793 / 360.0);
        double s = (width / 2.0) / t;
        double xc = (px - width / 2.0) / s;
        double yc = (height / 2.0 - py) / (s * pixelAspect);
        if (projection == LI_PROJ_ORTHOGRAPHIC) {
            for (int i = 0; i < 3; i++) {
                origin[i] = eye[i] + (right[i] * xc + up[i] * yc) * targetDistance;
                dir[i] = forward[i];
            }
            return;
        }
        double len = std::sqrt(xc * xc + yc * yc + 1);
        for (int i = 0; i < 3; i++) {
            origin[i] = eye[i];
            dir[i] = (forward[i] + right[i] * xc + up[i] * yc) / len;
        }
    }
};

// The facet refinement in force (see lads.h for what each criterion means).
struct FacetCriteria {
    double imageFlatness = 0;
    double silhoFlatness = 0;
    double minPixelArea = 0;
    double maxAngle = 15;
    double minSize = 0;
    double aspectRatio = 0;
    int32_t maxLevel = 6;
};

// The controls a renderer reads; every other control is at GetControl (core/controls.h).
struct FrameControls {
    int32_t raytraceLevel = 1;
    bool reflectionReversesVertices = false;
    uint32_t hiddenInputMask = 0;
    bool hiddenEdgeGeometry = false;
    bool driverClear = true;
    bool facetViewDependent = true;
    FacetCriteria facets;
    LtHandle vrmlFile = 0;  // open kit file (core/files.h) for LI_EXECUTE_VRML_OUTPUT
    bool vrmlOutputTextures = false;
};

// The screen buffer of post-processing (LiScreenBuffer*): a render fills colour (three floats a
// pixel, rows from the top) and depth (distance along forward, 0 where nothing was hit) of the
// current buffer when there is one; the post-process execution reads and changes them.
struct ScreenBuffer {
    uint32_t width = 0, height = 0;
    uint32_t data = 0;  // LiScreenBufferAllocateData's code (5: colour and depth)
    std::vector<float> colour;
    std::vector<float> depth;
};
ScreenBuffer* CurrentScreenBuffer();  // null when none is set

struct Frame {
    uint32_t mode = 0;  // the execution mode it was built for
    FrameView view;
    FrameControls controls;
    std::vector<FrameVertex> vertices;
    std::vector<FrameTriangle> triangles;
    std::vector<FrameSegment> segments;
    std::vector<FrameObject> objects;
    std::vector<FrameMaterial> materials;  // materials[0] is the default material
    std::vector<FrameLight> lights;
    std::shared_ptr<const FrameShader> background;  // null: none installed
    std::shared_ptr<const FrameShader> foreground;
    std::vector<std::shared_ptr<const FrameShader>> postprocess;  // the installed list, in order
    double boundsMin[3] = {0, 0, 0}, boundsMax[3] = {0, 0, 0};    // of every vertex; 0 when empty
};

// Builds the frame of the installed scene for an execution of `mode`, tessellating by the
// current facet refinement (or by `criteria` when given). LI_STATUS_NOT_INITIALISED before
// LiInstallModules; LI_STATUS_OK otherwise (an empty scene is a frame without objects).
LtStatus BuildFrame(uint32_t mode, Frame& frame, const FacetCriteria* criteria = nullptr);

// Progress of the running execution, to the program's LI_CALL_PROGRESS callback when progress
// reports are on (LiProgressControlSet): kind 2 start, 4 progress (value in percent), 8 end.
// Answers LI_STATUS_INTERRUPT when the program asks to stop.
LtStatus ReportProgress(uint32_t module, uint32_t process, uint32_t kind, double value);
// The drivers' interrupt check (registry.h); LI_STATUS_INTERRUPT asks the render to stop.
LtStatus CheckInterrupt();

// Module and process numbers whose texts LiModuleString and LiProgressGetProcessString give.
enum : uint32_t {
    kModuleGouraud = 0x0C,     // "liopengl"
    kModuleHidden = 0x0A,      // "lihidden"
    kModuleHiddenMask = 0x19,  // "lihidmask"
    kModulePhoto = 0x20,       // "liphoto"
    kModuleVrml = 0x43,        // "livrml"
    kModulePost = 0x44,        // "lishpost"
    kModuleQtvr = 0x50,        // "liqtvr"
    kModuleSketch = 0x82,      // "lisketch"
    kModuleRaytrace = 0x89,    // "liraytrace"
};
enum : uint32_t {
    kProcessRender = 1,        // "Render"
    kProcessShadowMap = 2,     // "Shadow Map"
    kProcessSupersample = 3,   // "Supersample"
    kProcessDepthOfField = 4,  // "Depth of Field"
    kProcessToneMapping = 5,   // "Tone Mapping"
    kProcessLensFlares = 6,    // "Lens Flares"
    kProcessOutput = 7,        // "Output"
    kProcessFrame = 8,         // "Frame"
};

// Where an execution's picture goes: the current drivers (the drivers register openSink in
// DriverHooks). Rows come from the top; Row gets width RGB byte triples.
struct FrameSink {
    virtual ~FrameSink() = default;
    virtual LtStatus Begin(uint32_t width, uint32_t height) = 0;
    virtual LtStatus Row(uint32_t y, const uint8_t* rgb) = 0;
    virtual LtStatus Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;
    virtual LtStatus End() = 0;
};
// The current drivers' sink, or null without drivers.
std::unique_ptr<FrameSink> OpenFrameSink();

}  // namespace lads
