// The Gouraud render mode through OpenGL: pictures checked against values the test computes
// itself (the pinhole's corners, Lambert's law, the plain background), rows in order with
// progress, the screen buffer's depth, a stop request, and the software stand-in without OpenGL.
#include <algorithm>
#include <cmath>

#include "libs/lads/core/progress.h"
#include "libs/lads/gl/context.h"
#include "libs/lads/gl/gouraud.h"
#include "libs/lads/gl/shaders.h"
#include "tests/libs/lads/glcapture.h"

namespace lads_test {
namespace {

using namespace gltest;

constexpr double kPi = 3.141592653589793;

struct V3 {
    double x, y, z;
};
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Scale(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
V3 Cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Unit(V3 a) { return Scale(a, 1 / std::sqrt(Dot(a, a))); }

// The pinhole camera as the kit's interface describes it: the angle spans the width, up is made
// square to the view direction, right = forward x up.
struct Pinhole {
    V3 eye, forward, up, right;
    double s, w, h, distance;
    bool ortho;
    Pinhole(V3 e, V3 target, V3 upGiven, double angle, double width, double height, bool o)
        : eye(e), w(width), h(height), ortho(o)
    {
        forward = Unit(Sub(target, e));
        up = Unit(Sub(upGiven, Scale(forward, Dot(upGiven, forward))));
        right = Cross(forward, up);
        s = (w / 2) / std::tan(angle * kPi / 360);
        distance = std::sqrt(Dot(Sub(target, e), Sub(target, e)));
    }
    void Project(V3 p, double* px, double* py) const
    {
        V3 d = Sub(p, eye);
        double z = ortho ? distance : Dot(d, forward);
        *px = w / 2 + s * Dot(d, right) / z;
        *py = h / 2 - s * Dot(d, up) / z;
    }
    V3 Ray(double px, double py) const
    {
        double xc = (px - w / 2) / s, yc = (h / 2 - py) / s;
        return Unit({forward.x + right.x * xc + up.x * yc, forward.y + right.y * xc + up.y * yc,
                     forward.z + right.z * xc + up.z * yc});
    }
};

LtStatus Render() { return LiExecute(LI_EXECUTE_GOURAUD); }

// The unit sphere at the origin, faceted finely: neighbouring facets at most 2 degrees apart, at
// most 12 levels deep.
LtHandle FineSphere()
{
    const double centre[3] = {0, 0, 0};
    LtHandle sphere = LiPrimitiveCreateSphere(centre, 1);
    LtHandle refinement = LiFacetRefinementCreate();
    LiTypedValue angle = Double(2), level = Int(12, LI_TYPE_NATURAL);
    LiFacetRefinementSetCriterion(refinement, LI_FACET_CRIT_MAX_ANGLE, &angle);
    LiFacetRefinementSetCriterion(refinement, LI_FACET_CRIT_MAX_LEVEL, &level);
    LiTypedValue ref = Handle(refinement);
    LiControlSet(LI_CONTROL_FACET_REFINEMENT, &ref);
    return sphere;
}

TEST(LadsGouraud, PlainBackgroundGivesExactPixelsRowByRowInOrder)
{
    ASSERT_NE(lads::gl::Gl(), nullptr) << "no OpenGL context";
    Kit kit;
    CaptureDrivers drivers;
    LtHandle bg = PlainBackground(0.2f, 0.4f, 0.6f);
    const float eye[3] = {0, -10, 0}, at[3] = {0, 0, 0};
    Look(eye, at, 45, 64, 48);
    ASSERT_EQ(Render(), LtStatus(LI_STATUS_OK));
    const Captured& p = CaptureDrivers::Picture();
    ASSERT_EQ(p.width, 64u);
    ASSERT_EQ(p.height, 48u);
    EXPECT_EQ(p.begins, 1);
    EXPECT_EQ(p.ends, 1);
    ASSERT_EQ(p.order.size(), 48u);
    for (uint32_t y = 0; y < 48; y++) EXPECT_EQ(p.order[y], y);
    for (uint32_t y = 0; y < 48; y++)
        for (uint32_t x = 0; x < 64; x++) {
            const uint8_t* px = p.At(x, y);
            ASSERT_EQ(px[0], 51);
            ASSERT_EQ(px[1], 102);
            ASSERT_EQ(px[2], 153);
        }
    LiShaderDestroy(bg);
}

// The unit cube lit by its own ambient light alone, white on black: the box of its lit pixels is
// the box of its corners as the pinhole puts them, within a pixel. The wide orthographic picture
// crosses the renderer's tiles.
TEST(LadsGouraud, CubeCornersLandWhereThePinholePutsThem)
{
    ASSERT_NE(lads::gl::Gl(), nullptr);
    struct Case {
        uint32_t w, h, projection;
        double angle;
        V3 eye;
        double shift;  // the picture's columns the view is moved by to the left
    } cases[] = {
        {320, 240, LI_PROJ_PERSPECTIVE, 40, {4, -3, -5}, 0},
        {2600, 200, LI_PROJ_ORTHOGRAPHIC, 30, {30, -50, -15}, 2048 - 1300},
    };
    for (const Case& c : cases) {
        // Moving eye and target together across the view moves an orthographic picture.
        Pinhole base(c.eye, {0.5, 0.5, 0.5}, {0, 0, -1}, c.angle, c.w, c.h, true);
        V3 by = Scale(base.right, -c.shift * base.distance / base.s);
        V3 eyeAt = {c.eye.x + by.x, c.eye.y + by.y, c.eye.z + by.z};
        V3 target = {0.5 + by.x, 0.5 + by.y, 0.5 + by.z};
        Kit kit;
        CaptureDrivers drivers;
        LtHandle white = Matte(1, 1, 1, 1, 0);
        LtHandle cube = Cube();
        LiPrimitiveSetMaterial(cube, white);
        InstallPrimitives({cube});
        LtHandle ambient = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "ambient");
        LiTypedValue four = Real(4);  // taken at half: white at least
        LiShaderSetArg(ambient, "intensity", &four);
        InstallLights({ambient});
        const float eye[3] = {float(eyeAt.x), float(eyeAt.y), float(eyeAt.z)};
        const float at[3] = {float(target.x), float(target.y), float(target.z)};
        Look(eye, at, c.angle, c.w, c.h, c.projection);
        ASSERT_EQ(Render(), LtStatus(LI_STATUS_OK));

        Pinhole pin(eyeAt, target, {0, 0, -1}, c.angle, c.w, c.h,
                    c.projection == LI_PROJ_ORTHOGRAPHIC);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int k = 0; k < 8; k++) {
            double px, py;
            pin.Project({double(k & 1), double((k >> 1) & 1), double((k >> 2) & 1)}, &px, &py);
            x0 = std::min(x0, px), x1 = std::max(x1, px);
            y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
        const Captured& p = CaptureDrivers::Picture();
        ASSERT_EQ(p.width, c.w);
        int lx0 = int(c.w), lx1 = -1, ly0 = int(c.h), ly1 = -1;
        for (uint32_t y = 0; y < c.h; y++)
            for (uint32_t x = 0; x < c.w; x++)
                if (p.At(x, y)[0] >= 128) {
                    lx0 = std::min(lx0, int(x)), lx1 = std::max(lx1, int(x));
                    ly0 = std::min(ly0, int(y)), ly1 = std::max(ly1, int(y));
                }
        // Pixel i covers [i, i + 1): the lit box runs from the first to the last covered pixel.
        EXPECT_NEAR(lx0 + 0.5, x0, 1.0) << c.w;
        EXPECT_NEAR(lx1 + 0.5, x1, 1.0) << c.w;
        EXPECT_NEAR(ly0 + 0.5, y0, 1.0) << c.w;
        EXPECT_NEAR(ly1 + 0.5, y1, 1.0) << c.w;
        // Across the tiles' seam the picture goes on.
        if (c.shift > 0) {
            EXPECT_LT(lx0, 2048);
            EXPECT_GT(lx1, 2048);
        }
        LiShaderDestroy(ambient);
        LiMaterialDestroy(white);
    }
}

// A finely faceted matte sphere under one distant light: along the middle row each pixel is the
// light's cosine at the point the pixel's ray meets the true sphere, within 3 %.
TEST(LadsGouraud, MatteSphereFollowsLambertAlongARow)
{
    ASSERT_NE(lads::gl::Gl(), nullptr);
    Kit kit;
    CaptureDrivers drivers;
    LtHandle sphere = FineSphere();
    LtHandle white = Matte(1, 1, 1, 0, 1);
    LiPrimitiveSetMaterial(sphere, white);
    InstallPrimitives({sphere});
    V3 travel = Unit({1, 2, 1.5});
    LtHandle light = Distant(float(travel.x), float(travel.y), float(travel.z));
    InstallLights({light});
    const float eye[3] = {0, -6, 0}, at[3] = {0, 0, 0};
    const uint32_t W = 200, H = 160;
    Look(eye, at, 30, W, H);
    ASSERT_EQ(Render(), LtStatus(LI_STATUS_OK));

    Pinhole pin({0, -6, 0}, {0, 0, 0}, {0, 0, -1}, 30, W, H, false);
    const Captured& p = CaptureDrivers::Picture();
    int checked = 0;
    for (uint32_t x = 0; x < W; x++) {
        V3 dir = pin.Ray(x + 0.5, H / 2 + 0.5);
        // |eye + t dir| = 1
        double b = Dot(pin.eye, dir), c = Dot(pin.eye, pin.eye) - 1, disc = b * b - c;
        if (disc <= 0) continue;
        double t = -b - std::sqrt(disc);
        V3 n = {pin.eye.x + dir.x * t, pin.eye.y + dir.y * t, pin.eye.z + dir.z * t};
        // Away from the outline, where facets and the true sphere part.
        if (-Dot(n, dir) < 0.35) continue;
        double expected = 255 * std::max(0.0, -Dot(n, travel));
        EXPECT_NEAR(p.At(x, H / 2)[1], expected, 0.03 * 255) << "column " << x;
        checked++;
    }
    EXPECT_GT(checked, 40);
    LiShaderDestroy(light);
}

// A scene without spots or reflecting models is drawn by a program without their parts: its
// picture is the full program's, and a scene with them keeps them (the spot's cone, the metal's
// mirrored surroundings differ from a plain white sphere in a distant light).
TEST(LadsGouraud, ProgramsWithoutUnusedPartsDrawAsTheFullOnes)
{
    ASSERT_NE(lads::gl::Gl(), nullptr);
    auto reflectance = [](const char* name) {
        LtHandle m = Matte(1, 1, 1, 0.1f, 0.8f);
        LtHandle r = LiShaderCreate(LI_SHADER_CLASS_REFLECTANCE, name);
        LiMaterialSetShader(m, r);
        LiShaderDestroy(r);
        return m;
    };
    auto spot = [] {
        LtHandle l = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "spot");
        LiTypedValue from = Triple(0, -4, 0, LI_TYPE_POINT), to = Triple(0.4f, 0, 0, LI_TYPE_POINT),
                     cone = Real(20), soft = Real(5);
        LiShaderSetArg(l, "location", &from);
        LiShaderSetArg(l, "to", &to);
        LiShaderSetArg(l, "cone angle", &cone);
        LiShaderSetArg(l, "cone delta angle", &soft);
        return l;
    };
    struct Case {
        const char* name;
        const char* reflectance;
        bool spot;
    } cases[] = {{"matte in a distant light", "matte", false},
                 {"matte in a spot", "matte", true},
                 {"polished metal", "metal", false}};
    std::vector<uint8_t> plain;
    for (const Case& c : cases) {
        Kit kit;
        CaptureDrivers drivers;
        const double centre[3] = {0, 0, 0};
        LtHandle sphere = LiPrimitiveCreateSphere(centre, 1);
        LtHandle material = reflectance(c.reflectance);
        LiPrimitiveSetMaterial(sphere, material);
        InstallPrimitives({sphere});
        LtHandle light = c.spot ? spot() : Distant(0.3f, 1, 0.4f);
        InstallLights({light});
        const float eye[3] = {0, -6, 0}, at[3] = {0, 0, 0};
        Look(eye, at, 30, 120, 100);
        std::vector<uint8_t> pictures[2];
        for (bool full : {false, true}) {
            lads::gl::SetFullSurfacePrograms(full);
            ASSERT_EQ(Render(), LtStatus(LI_STATUS_OK)) << c.name;
            pictures[full] = CaptureDrivers::Picture().rgb;
        }
        lads::gl::SetFullSurfacePrograms(false);
        ASSERT_EQ(pictures[0].size(), size_t(120) * 100 * 3) << c.name;
        int apart = 0;
        for (size_t i = 0; i < pictures[0].size(); i++)
            apart = std::max(apart, std::abs(pictures[0][i] - pictures[1][i]));
        EXPECT_LE(apart, 1) << c.name;
        if (plain.empty()) {
            plain = pictures[1];
        } else {
            int changed = 0;
            for (size_t i = 0; i < plain.size(); i++)
                changed += std::abs(plain[i] - pictures[1][i]) > 8;
            EXPECT_GT(changed, 300) << c.name << " looks as the plain sphere does";
        }
        LiShaderDestroy(light);
    }
}

// A flat sheet of n x n quads in the plane y = 0 round (cx, 0, cz), seen from -y as the
// polygons wind (front towards -y unless `away`).
LtHandle Grid(double cx, double cz, double half, int n, bool away)
{
    std::vector<float> positions;
    for (int j = 0; j <= n; j++)
        for (int i = 0; i <= n; i++)
            positions.insert(positions.end(), {float(cx - half + 2 * half * i / n), 0,
                                               float(cz - half + 2 * half * j / n)});
    std::vector<uint32_t> sizes, indices;
    for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
            const uint32_t a = j * (n + 1) + i, b = a + 1, c = a + n + 2, d = a + n + 1;
            const std::vector<uint32_t> quad =
                away ? std::vector<uint32_t> {a, d, c, b} : std::vector<uint32_t> {a, b, c, d};
            indices.insert(indices.end(), quad.begin(), quad.end());
            sizes.push_back(4);
        }
    const uint32_t property = LI_VERTEX_POSITION;
    LiTypedValue value {};
    value.type = LI_TYPE_ARRAY;
    value.value.pointer = positions.data();
    return LiPrimitiveCreateMesh(uint32_t(sizes.size()), sizes.data(), indices.data(),
                                 uint32_t(positions.size() / 3), 1, &property, &value);
}

// Sheets of more triangles than the renderer draws at a time, in materials given out of their
// order (one material twice), and sheets turned away from the eye, drawn from both sides or the
// front only: in every look each sheet's inside is its own material's colour, or the black
// background where only its back would show.
TEST(LadsGouraud, EachSheetKeepsItsMaterialAndSidesInEveryLook)
{
    const lads::gl::Api* gl = lads::gl::Gl();
    ASSERT_NE(gl, nullptr);
    Kit kit;
    CaptureDrivers drivers;
    struct Sheet {
        const char* name;
        double x, z;
        int colour;  // into colours
        bool away, frontOnly;
        int n;
    } sheets[] = {{"red", -3, -1, 0, false, false, 70},
                  {"green", -1, -1, 1, false, false, 70},
                  {"red again", 1, -1, 0, false, false, 70},
                  {"blue", 3, -1, 2, false, false, 70},
                  {"front only", -3, 1.2, 3, false, true, 8},
                  {"turned away", -1, 1.2, 1, true, false, 8},
                  {"turned away, front only", 1, 1.2, 2, true, true, 8}};
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    LtHandle materials[4];
    for (int c = 0; c < 4; c++)
        materials[c] = Matte(colours[c][0], colours[c][1], colours[c][2], 1, 0);
    std::vector<LtHandle> prims;
    for (const Sheet& s : sheets) {
        LtHandle p = Grid(s.x, s.z, 0.8, s.n, s.away);
        LiPrimitiveSetMaterial(p, materials[s.colour]);
        if (s.frontOnly) LiPrimitiveSetSidedness(p, 2);
        prims.push_back(p);
    }
    InstallPrimitives(prims);
    LtHandle ambient = LiShaderCreate(LI_SHADER_CLASS_LIGHT, "ambient");
    LiTypedValue four = Real(4);  // taken at half: the full colour at least
    LiShaderSetArg(ambient, "intensity", &four);
    InstallLights({ambient});
    const uint32_t W = 640, H = 400;
    const float eye[3] = {0, -12, 0}, at[3] = {0, 0, 0};
    Look(eye, at, 45, W, H);
    auto frame = std::make_shared<lads::Frame>();
    ASSERT_EQ(lads::BuildFrame(LI_EXECUTE_GOURAUD, *frame), LtStatus(LI_STATUS_OK));
    ASSERT_GT(frame->triangles.size(), size_t(39000));

    Pinhole pin({0, -12, 0}, {0, 0, 0}, {0, 0, -1}, 45, W, H, false);
    using lads::gl::Look;
    for (Look look : {Look::Textured, Look::Gouraud, Look::Smooth, Look::Flat}) {
        ASSERT_EQ(lads::gl::RenderFrame(*gl, frame, look, lads::OpenFrameSink().get(), false),
                  LtStatus(LI_STATUS_OK));
        const Captured& p = CaptureDrivers::Picture();
        ASSERT_EQ(p.width, W);
        ASSERT_EQ(p.height, H);
        for (const Sheet& s : sheets) {
            const bool shows = !(s.away && s.frontOnly);
            double x0, y0, x1, y1;
            pin.Project({s.x - 0.7, 0, s.z - 0.7}, &x0, &y0);
            pin.Project({s.x + 0.7, 0, s.z + 0.7}, &x1, &y1);
            int wrong = 0, seen = 0;
            for (int y = int(std::min(y0, y1)); y <= int(std::max(y0, y1)); y++)
                for (int x = int(std::min(x0, x1)); x <= int(std::max(x0, x1)); x++) {
                    const uint8_t* px = p.At(uint32_t(x), uint32_t(y));
                    for (int c = 0; c < 3; c++)
                        if (std::abs(px[c] - (shows ? 255 * colours[s.colour][c] : 0)) > 2) {
                            wrong++;
                            break;
                        }
                    seen++;
                }
            EXPECT_GT(seen, 1600) << s.name;
            EXPECT_EQ(wrong, 0) << s.name << ", look " << int(look) << ": of " << seen;
        }
    }
    LiShaderDestroy(ambient);
    for (LtHandle m : materials) LiMaterialDestroy(m);
}

// A finely faceted sphere and a sheet drawn with each large object's triangles in the order that
// shares their vertices give the picture of the frame's own order, in both lightings.
TEST(LadsGouraud, TrianglesInTheirSharingOrderDrawTheFramesOwnPicture)
{
    const lads::gl::Api* gl = lads::gl::Gl();
    ASSERT_NE(gl, nullptr);
    Kit kit;
    CaptureDrivers drivers;
    LtHandle sphere = FineSphere();
    LtHandle white = Matte(1, 1, 1, 0.1f, 0.9f);
    LiPrimitiveSetMaterial(sphere, white);
    LtHandle sheet = Grid(0, 0, 1.5, 90, false);
    LiPrimitiveSetMaterial(sheet, white);
    InstallPrimitives({sphere, sheet});
    LtHandle light = Distant(0.4f, 1, 0.6f);
    InstallLights({light});
    const float eye[3] = {1, -5, -1}, at[3] = {0, 0, 0};
    Look(eye, at, 40, 240, 180);
    auto frame = std::make_shared<lads::Frame>();
    ASSERT_EQ(lads::BuildFrame(LI_EXECUTE_GOURAUD, *frame), LtStatus(LI_STATUS_OK));
    ASSERT_GT(frame->triangles.size(), size_t(20000));
    for (lads::gl::Look look : {lads::gl::Look::Textured, lads::gl::Look::Gouraud}) {
        std::vector<uint8_t> pictures[2];
        for (bool sharing : {false, true}) {
            lads::gl::SetReuseOrder(sharing);
            ASSERT_EQ(lads::gl::RenderFrame(*gl, frame, look, lads::OpenFrameSink().get(), false),
                      LtStatus(LI_STATUS_OK));
            pictures[sharing] = CaptureDrivers::Picture().rgb;
        }
        lads::gl::SetReuseOrder(true);
        ASSERT_EQ(pictures[0].size(), size_t(240) * 180 * 3);
        ASSERT_EQ(pictures[1].size(), pictures[0].size());
        int apart = 0, lit = 0;
        for (size_t i = 0; i < pictures[0].size(); i++) {
            apart = std::max(apart, std::abs(pictures[0][i] - pictures[1][i]));
            lit += pictures[0][i] > 20;
        }
        EXPECT_LE(apart, 1) << "look " << int(look);
        EXPECT_GT(lit, 240 * 180) << "look " << int(look);
    }
    LiShaderDestroy(light);
    LiMaterialDestroy(white);
}

LtStatus gLastKind = 0;
int gReports = 0;
LtStatus Progress(uint32_t flags, LiTypedValue* data)
{
    if ((flags >> 16) == lads::kModuleGouraud) {
        gReports++;
        gLastKind = flags & 0xFF;
        if ((flags & 0xFF) == 4) {
            EXPECT_LE(data->value.dbl, 100.0);
        }
    }
    return 0;
}

TEST(LadsGouraud, ReportsProgressFillsTheScreenBufferAndStopsWhenAsked)
{
    ASSERT_NE(lads::gl::Gl(), nullptr);
    Kit kit;
    CaptureDrivers drivers;
    const double centre[3] = {0, 0, 0};
    LtHandle sphere = LiPrimitiveCreateSphere(centre, 1);
    InstallPrimitives({sphere});
    const float eye[3] = {0, -10, 0}, at[3] = {0, 0, 0};
    Look(eye, at, 30, 80, 60);
    LtHandle buffer = LiScreenBufferCreate();
    LiTypedValue w = Int(80, LI_TYPE_NATURAL), h = Int(60, LI_TYPE_NATURAL);
    LiScreenBufferSetControl(buffer, LI_CONTROL_SCREEN_BUFFER_WIDTH, &w);
    LiScreenBufferSetControl(buffer, LI_CONTROL_SCREEN_BUFFER_HEIGHT, &h);
    ASSERT_EQ(LiScreenBufferAllocateData(buffer, 5), LtStatus(LI_STATUS_OK));
    LiScreenBufferSet(buffer);
    LiCallBackSet(LI_CALL_PROGRESS, reinterpret_cast<LtFunc>(&Progress));
    gReports = 0;
    ASSERT_EQ(Render(), LtStatus(LI_STATUS_OK));
    EXPECT_GE(gReports, 3);
    EXPECT_EQ(gLastKind, 8u);
    const lads::ScreenBuffer* sb = lads::CurrentScreenBuffer();
    ASSERT_NE(sb, nullptr);
    // The middle pixel's ray meets the sphere nine units ahead; a corner meets nothing.
    EXPECT_NEAR(sb->depth[size_t(30) * 80 + 40], 9.0, 0.05);
    EXPECT_EQ(sb->depth[0], 0.0f);

    CaptureDrivers::Interrupt() = true;
    EXPECT_EQ(Render(), LtStatus(LI_STATUS_INTERRUPT));
    EXPECT_LT(CaptureDrivers::Picture().order.size(), 60u);
    LiScreenBufferDestroy(buffer);
}

uint32_t gSoftwareMode = 0;
LtStatus Software(uint32_t mode)
{
    gSoftwareMode = mode;
    return LI_STATUS_OK;
}

TEST(LadsGouraud, WithoutOpenGLTheSoftwareStandInDraws)
{
    Kit kit;
    lads::ExecuteFn saved = lads::FindFallbackExecute(LI_EXECUTE_GOURAUD);
    lads::gl::SetNoOpenGL(true);
    lads::RegisterFallbackExecute(LI_EXECUTE_GOURAUD, nullptr);
    EXPECT_EQ(Render(), LtStatus(LI_STATUS_UNSUPPORTED));
    lads::RegisterFallbackExecute(LI_EXECUTE_GOURAUD, &Software);
    gSoftwareMode = 0;
    EXPECT_EQ(Render(), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(gSoftwareMode, uint32_t(LI_EXECUTE_GOURAUD));
    lads::gl::SetNoOpenGL(false);
    lads::RegisterFallbackExecute(LI_EXECUTE_GOURAUD, saved);
    gSoftwareMode = 0;
    EXPECT_EQ(Render(), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(gSoftwareMode, 0u);
}

}  // namespace
}  // namespace lads_test
