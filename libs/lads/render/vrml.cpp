// VRML output (0x430001): the installed scene as a VRML97 world into the open kit file of the VRML
// file control. Every object becomes a Shape: an IndexedFaceSet of its facets in world
// coordinates turned into VRML's, heights along +y (with its normals where it has them) or an
// IndexedLineSet of its polylines, and an Appearance whose Material comes from the object's
// material (its average colour, ambient, specular and transparency), defined once and used again.
// The lights become DirectionalLight, PointLight and SpotLight nodes (a goniometric light a
// PointLight; the ambient lights' sum the lights' ambientIntensity; an eye light the browser's
// headlight), the view a Viewpoint, a plain or graduated background a Background. When textures are
// asked for, the picture of every material that wears one is written beside the world as a JPEG
// file through the kit's "lidrvjpg" driver, and its shapes get an ImageTexture with texture
// coordinates at each facet's corners as the renderers map them; where no picture could be written
// the average colour stands alone.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

#include "libs/lads/core/files.h"
#include "libs/lads/core/image.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/render/crew.h"
#include "libs/lads/render/raster.h"
#include "libs/lads/shade/lights.h"
#include "libs/lads/shade/surface.h"

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;

class Text {
public:
    Text& operator<<(const char* s)
    {
        out_ += s;
        return *this;
    }
    Text& operator<<(const std::string& s)
    {
        out_ += s;
        return *this;
    }
    Text& operator<<(double x)
    {
        char buf[32];
        if (!std::isfinite(x)) x = 0;
        // Six significant digits: plenty for a drawing, and short.
        auto [end, ec] =
            std::to_chars(buf, buf + sizeof buf, float(x), std::chars_format::general, 7);
        out_.append(buf, ec == std::errc() ? end : buf);
        return *this;
    }
    Text& operator<<(uint32_t x)
    {
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
        out_.append(buf, ec == std::errc() ? end : buf);
        return *this;
    }
    Text& Triple(double a, double b, double c) { return *this << a << " " << b << " " << c; }
    std::string& str() { return out_; }

private:
    std::string out_;
};

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// The kit's worlds have x east, y north and z down (a height h is z = -h), a left-handed frame;
// VRML's is right-handed with y up. A point or direction (x, y, z) is written as (x, -z, -y): the
// heights along +y, the plan seen from above as drawn. Being a reflection, it turns each facet's
// corners the other way round, so they are written in the opposite order.
Vec3 ToVrml(double x, double y, double z) { return {x, -z, -y}; }
Vec3 ToVrml(const float* p) { return ToVrml(p[0], p[1], p[2]); }
Vec3 ToVrml(const Vec3& v) { return ToVrml(v.x, v.y, v.z); }

void Appearance(Text& t, const Surface& s, const FrameMaterial& m, const std::string& texture)
{
    const Vec3 colour = Vec3::Of(m.average);
    double spec = s.specular, shininess = std::clamp(s.exponent / 128, 0.0, 1.0);
    Vec3 specColour = s.specularTakesColour ? colour : s.specularColour;
    if (s.model == Reflectance::Chrome || s.model == Reflectance::Mirror) {
        spec = 1, shininess = 1, specColour = {1, 1, 1};
    }
    double transparency = std::max({s.transmission, (s.passes.x + s.passes.y + s.passes.z) / 3});
    t << "Appearance { material Material { diffuseColor ";
    t.Triple(Clamp01(colour.x), Clamp01(colour.y), Clamp01(colour.z));
    t << " ambientIntensity " << Clamp01(s.ambient) << " specularColor ";
    t.Triple(Clamp01(specColour.x * spec), Clamp01(specColour.y * spec),
             Clamp01(specColour.z * spec));
    t << " shininess " << shininess << " transparency " << Clamp01(transparency) << " }";
    if (!texture.empty()) t << " texture ImageTexture { url \"" << texture << "\" }";
    t << " }";
}

// Where a facet's corner lies on its material's picture, as the renderers map it (a flat facet's
// corners with the facet's own normal).
void CornerTexture(const Frame& f, const Surface& s, const FrameObject& obj,
                   const FrameTriangle& tri, int corner, double uv[2])
{
    const FrameVertex& v = f.vertices[tri.v[corner]];
    SurfaceGeometry g;
    g.world = Vec3::Of(v.position);
    g.local = Vec3::Of(v.local);
    if (tri.flags & kTriangleFlat) {
        const FrameVertex& a = f.vertices[tri.v[0]];
        const FrameVertex& b = f.vertices[tri.v[1]];
        const FrameVertex& c = f.vertices[tri.v[2]];
        const Vec3 pa = Vec3::Of(a.position), la = Vec3::Of(a.local);
        g.worldNormal = Normalize(Cross(Vec3::Of(b.position) - pa, Vec3::Of(c.position) - pa));
        g.localNormal = Normalize(Cross(Vec3::Of(b.local) - la, Vec3::Of(c.local) - la));
    } else {
        g.worldNormal = Vec3::Of(v.normal);
        g.localNormal = Vec3::Of(v.localNormal);
    }
    g.uv[0] = v.uv[0], g.uv[1] = v.uv[1];
    g.hasTexture = obj.hasTexture;
    const TexturePoint p = MapTexture(obj.textureSpace.get(), g);
    uv[0] = p.u + s.offsetU, uv[1] = p.v + s.offsetV;
}

// The pictures of the textured materials written beside the world (`file`) as JPEG files through
// the kit's "lidrvjpg" driver, one file a picture: the files' names by material, "" for none.
std::vector<std::string> WriteTextures(const Frame& f, const std::vector<Surface>& surfaces,
                                       LtHandle file)
{
    std::vector<std::string> names(surfaces.size());
    const DriverHooks& hooks = GetDriverHooks();
    if (!f.controls.vrmlOutputTextures || !hooks.findFromName || !hooks.setControl ||
        !hooks.copyImage)
        return names;
    const LtHandle driver = hooks.findFromName("lidrvjpg");
    if (!driver) return names;
    const std::string path = FilePath(file);
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string stem = path.substr(folder.size());
    if (size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    std::map<const Image*, std::string> written;
    for (size_t m = 0; m < surfaces.size(); m++) {
        const Surface& s = surfaces[m];
        if (s.source != Surface::Source::Picture || !s.picture) continue;
        auto known = written.find(s.picture.get());
        if (known != written.end()) {
            names[m] = known->second;
            continue;
        }
        const std::string name = stem + "_" + std::to_string(written.size() + 1) + ".jpg";
        bool ok = false;
        if (const LtHandle out = OpenFile((folder + name).c_str(), 2)) {
            const LtHandle image = AddImage(s.picture);
            LiTypedValue v {};
            v.type = LI_TYPE_HANDLE;
            v.value.handle = out;
            ok = image && hooks.setControl(driver, LI_CONTROL_DRIVER_FILE, &v) == LI_STATUS_OK &&
                 hooks.copyImage(driver, image) == LI_STATUS_OK;
            if (image) DestroyImageHandle(image);
            if (!ok) FileFail(out);
            ok = CloseFile(out) == LI_STATUS_OK && ok;
        }
        names[m] = written[s.picture.get()] = ok ? name : "";
    }
    return names;
}

void Shape(Text& t, const Frame& f, const std::vector<Surface>& surfaces,
           const std::vector<std::string>& textures, size_t o, std::vector<uint8_t>& defined)
{
    const FrameObject& obj = f.objects[o];
    if (obj.triangleCount == 0 && obj.segmentCount == 0) return;
    t << "Shape {\n  appearance ";
    if (defined[obj.material]) {
        t << "USE M" << obj.material;
    } else {
        defined[obj.material] = 1;
        t << "DEF M" << obj.material << " ";
        Appearance(t, surfaces[obj.material], f.materials[obj.material], textures[obj.material]);
    }
    const bool lines = obj.triangleCount == 0;
    t << "\n  geometry " << (lines ? "IndexedLineSet" : "IndexedFaceSet") << " {\n";
    t << "    coord Coordinate { point [\n";
    for (uint32_t v = obj.firstVertex; v < obj.firstVertex + obj.vertexCount; v++) {
        const Vec3 p = ToVrml(f.vertices[v].position);
        t << "      ";
        t.Triple(p.x, p.y, p.z) << ",\n";
    }
    t << "    ] }\n";
    if (!lines && obj.hasNormals) {
        t << "    normal Normal { vector [\n";
        for (uint32_t v = obj.firstVertex; v < obj.firstVertex + obj.vertexCount; v++) {
            const Vec3 n = ToVrml(f.vertices[v].normal);
            t << "      ";
            t.Triple(n.x, n.y, n.z) << ",\n";
        }
        t << "    ] }\n";
    }
    t << "    coordIndex [\n";
    if (lines) {
        for (uint32_t s = obj.firstSegment; s < obj.firstSegment + obj.segmentCount; s++) {
            const FrameSegment& seg = f.segments[s];
            t << "      " << (seg.v[0] - obj.firstVertex) << ", " << (seg.v[1] - obj.firstVertex)
              << ", -1,\n";
        }
    } else {
        for (uint32_t k = obj.firstTriangle; k < obj.firstTriangle + obj.triangleCount; k++) {
            const FrameTriangle& tri = f.triangles[k];
            t << "      " << (tri.v[0] - obj.firstVertex) << ", " << (tri.v[2] - obj.firstVertex)
              << ", " << (tri.v[1] - obj.firstVertex) << ", -1,\n";
        }
    }
    t << "    ]\n";
    if (!lines && !textures[obj.material].empty()) {
        t << "    texCoord TextureCoordinate { point [\n";
        for (uint32_t k = obj.firstTriangle; k < obj.firstTriangle + obj.triangleCount; k++)
            for (int c : {0, 2, 1}) {
                double uv[2];
                CornerTexture(f, surfaces[obj.material], obj, f.triangles[k], c, uv);
                t << "      " << uv[0] << " " << uv[1] << ",\n";
            }
        t << "    ] }\n    texCoordIndex [\n";
        for (uint32_t k = 0; k < obj.triangleCount; k++)
            t << "      " << 3 * k << ", " << 3 * k + 1 << ", " << 3 * k + 2 << ", -1,\n";
        t << "    ]\n";
    }
    if (!lines) t << "    solid " << (obj.sidedness == 2 ? "TRUE" : "FALSE") << "\n";
    t << "  }\n}\n";
}

// The rotation (axis and angle) that turns VRML's view (looking down -z, y up) into ours, in
// VRML's frame: the view's right is its forward across its up there.
void Orientation(const FrameView& v, double axis[3], double* angle)
{
    const Vec3 forward = Normalize(ToVrml(v.forward[0], v.forward[1], v.forward[2]));
    Vec3 up = ToVrml(v.up[0], v.up[1], v.up[2]);
    up = Normalize(up - forward * Dot(up, forward));
    const Vec3 right = Cross(forward, up);
    // Columns: right, up, -forward.
    const double m[3][3] = {
        {right.x, up.x, -forward.x}, {right.y, up.y, -forward.y}, {right.z, up.z, -forward.z}};
    double c = std::clamp((m[0][0] + m[1][1] + m[2][2] - 1) / 2, -1.0, 1.0);
    *angle = std::acos(c);
    double x = m[2][1] - m[1][2], y = m[0][2] - m[2][0], z = m[1][0] - m[0][1];
    double len = std::sqrt(x * x + y * y + z * z);
    if (len > 1e-9) {
        axis[0] = x / len, axis[1] = y / len, axis[2] = z / len;
        return;
    }
    if (c > 0) {
        axis[0] = 0, axis[1] = 1, axis[2] = 0;
        *angle = 0;
        return;
    }
    // A half turn: the axis is the column of the largest diagonal.
    int k = m[0][0] >= m[1][1] && m[0][0] >= m[2][2] ? 0 : m[1][1] >= m[2][2] ? 1 : 2;
    double d[3] = {std::sqrt(std::max(0.0, (m[0][0] + 1) / 2)),
                   std::sqrt(std::max(0.0, (m[1][1] + 1) / 2)),
                   std::sqrt(std::max(0.0, (m[2][2] + 1) / 2))};
    for (int i = 0; i < 3; i++) axis[i] = i == k ? d[k] : m[i][k] / (2 * d[k]);
}

std::string Header(const Frame& f)
{
    Text t;
    t << "#VRML V2.0 utf8\n# Written by lads.dll\n";
    const Lights lights = PrepareLights(f.lights, f.view);
    bool eye = false;
    for (const FrameLight& l : f.lights) eye = eye || l.type == LightType::Eye;
    t << "NavigationInfo { headlight " << (eye ? "TRUE" : "FALSE") << " type \"EXAMINE\" }\n";
    const FrameView& v = f.view;
    double axis[3], angle;
    Orientation(v, axis, &angle);
    double half = std::tan(v.angle * kPi / 360);
    double fov = 2 * std::atan(half * std::min(1.0, double(v.height) / std::max(1u, v.width) /
                                                        std::max(v.pixelAspect, 1e-9)));
    if (v.projection == LI_PROJ_ORTHOGRAPHIC) fov = 2 * std::atan(half);
    const Vec3 from = ToVrml(v.eye[0], v.eye[1], v.eye[2]);
    t << "Viewpoint { position ";
    t.Triple(from.x, from.y, from.z) << " orientation ";
    t.Triple(axis[0], axis[1], axis[2])
        << " " << angle << " fieldOfView " << fov << " description \"Camera\" }\n";
    if (const FrameShader* b = f.background.get()) {
        float c[3], d[3];
        if (b->name == "plain") {
            b->Triple("colour", c);
            t << "Background { skyColor [ ";
            t.Triple(c[0], c[1], c[2]) << " ] }\n";
        } else if (b->name == "graduated") {
            b->Triple("top colour", c);
            b->Triple("bottom colour", d);
            t << "Background { skyColor [ ";
            t.Triple(c[0], c[1], c[2]) << ", ";
            t.Triple(d[0], d[1], d[2]) << " ] skyAngle [ 1.5708 ] groundColor [ ";
            t.Triple(d[0], d[1], d[2]) << " ] }\n";
        }
    }
    const double extent = FrameExtent(f);
    const double ambient = Clamp01((lights.ambient.x + lights.ambient.y + lights.ambient.z) / 3);
    for (const Light& l : lights.direct) {
        double top = std::max({l.power.x, l.power.y, l.power.z});
        Vec3 colour = top > 0 ? l.power * (1 / top) : Vec3 {1, 1, 1};
        double intensity = Clamp01(top);
        auto common = [&] {
            t << " color ";
            t.Triple(colour.x, colour.y, colour.z)
                << " intensity " << intensity << " ambientIntensity " << ambient;
        };
        auto attenuation = [&] {
            t << " attenuation "
              << (l.fallOff == 0   ? "1 0 0"
                  : l.fallOff == 1 ? "0 1 0"
                  : l.fallOff == 3 ? "0 0 0.25"
                                   : "0 0 1")
              << " radius " << std::max(extent * 100, 1.0);
        };
        const Vec3 aim = ToVrml(l.aim), at = ToVrml(l.position);
        switch (l.type) {
        case LightType::Distant:
            t << "DirectionalLight { direction ";
            t.Triple(aim.x, aim.y, aim.z);
            common();
            t << " }\n";
            break;
        case LightType::Spot:
            t << "SpotLight { location ";
            t.Triple(at.x, at.y, at.z) << " direction ";
            t.Triple(aim.x, aim.y, aim.z)
                << " cutOffAngle " << std::clamp(l.halfCone, 0.0, kPi / 2) << " beamWidth "
                << std::clamp(std::acos(std::clamp(l.cosInner, -1.0, 1.0)), 0.0, kPi / 2);
            common();
            attenuation();
            t << " }\n";
            break;
        case LightType::Point:
        case LightType::Goniometric:
            t << "PointLight { location ";
            t.Triple(at.x, at.y, at.z);
            common();
            attenuation();
            t << " }\n";
            break;
        default:
            break;
        }
    }
    return std::move(t.str());
}

LtStatus ExecuteVrml(uint32_t mode)
{
    Frame frame;
    if (LtStatus st = BuildFrame(mode, frame)) return st;
    const LtHandle file = frame.controls.vrmlFile;
    if (!IsWriteFile(file)) return LI_STATUS_INVALID_CALL;
    Crew crew(kModuleVrml);
    std::vector<Surface> surfaces;
    surfaces.reserve(frame.materials.size());
    for (const FrameMaterial& m : frame.materials) surfaces.push_back(PrepareSurface(m));
    const std::vector<std::string> textures = WriteTextures(frame, surfaces, file);
    std::string head = Header(frame);
    bool written = FileWrite(file, head.data(), head.size());
    // Shapes written in order; a material is defined by the first shape that wears it.
    std::vector<size_t> first(frame.materials.size(), frame.objects.size());
    for (size_t o = frame.objects.size(); o-- > 0;) first[frame.objects[o].material] = o;
    std::vector<std::string> shapes(frame.objects.size());
    LtStatus st = crew.Run(
        kProcessOutput, frame.objects.size(),
        [&](size_t o) {
            Text t;
            std::vector<uint8_t> mine(frame.materials.size(), 1);
            mine[frame.objects[o].material] = first[frame.objects[o].material] == o ? 0 : 1;
            Shape(t, frame, surfaces, textures, o, mine);
            shapes[o] = std::move(t.str());
        },
        [&](size_t o) {
            written = written && FileWrite(file, shapes[o].data(), shapes[o].size());
            std::string().swap(shapes[o]);
        });
    if (st) {
        FileFail(file);
        return st;
    }
    return written ? LtStatus(LI_STATUS_OK) : LtStatus(LI_STATUS_FAIL);
}

[[maybe_unused]] const bool gVrml = RegisterExecute(LI_EXECUTE_VRML_OUTPUT, &ExecuteVrml);

}  // namespace
}  // namespace lads
