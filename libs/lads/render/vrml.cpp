// VRML output (0x430001): the installed scene as a VRML97 world into the open kit file of the VRML
// file control. Every object becomes a Shape: an IndexedFaceSet of its facets in world
// coordinates (with its normals where it has them) or an IndexedLineSet of its polylines, and an
// Appearance whose Material comes from the object's material (its average colour, ambient,
// specular and transparency), defined once and used again. The lights become DirectionalLight,
// PointLight and SpotLight nodes (a goniometric light a PointLight; the ambient lights' sum the
// lights' ambientIntensity; an eye light the browser's headlight), the view a Viewpoint, a plain
// or graduated background a Background. Textures are not written yet: the JPEG writer they need
// comes with the picture library; textured materials show their average colour.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "libs/lads/core/files.h"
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

void Appearance(Text& t, const Surface& s, const FrameMaterial& m)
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
    t << " shininess " << shininess << " transparency " << Clamp01(transparency) << " } }";
}

void Shape(Text& t, const Frame& f, const std::vector<Surface>& surfaces, size_t o,
           std::vector<uint8_t>& defined)
{
    const FrameObject& obj = f.objects[o];
    if (obj.triangleCount == 0 && obj.segmentCount == 0) return;
    t << "Shape {\n  appearance ";
    if (defined[obj.material]) {
        t << "USE M" << obj.material;
    } else {
        defined[obj.material] = 1;
        t << "DEF M" << obj.material << " ";
        Appearance(t, surfaces[obj.material], f.materials[obj.material]);
    }
    const bool lines = obj.triangleCount == 0;
    t << "\n  geometry " << (lines ? "IndexedLineSet" : "IndexedFaceSet") << " {\n";
    t << "    coord Coordinate { point [\n";
    for (uint32_t v = obj.firstVertex; v < obj.firstVertex + obj.vertexCount; v++) {
        const float* p = f.vertices[v].position;
        t << "      ";
        t.Triple(p[0], p[1], p[2]) << ",\n";
    }
    t << "    ] }\n";
    if (!lines && obj.hasNormals) {
        t << "    normal Normal { vector [\n";
        for (uint32_t v = obj.firstVertex; v < obj.firstVertex + obj.vertexCount; v++) {
            const float* n = f.vertices[v].normal;
            t << "      ";
            t.Triple(n[0], n[1], n[2]) << ",\n";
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
            t << "      " << (tri.v[0] - obj.firstVertex) << ", " << (tri.v[1] - obj.firstVertex)
              << ", " << (tri.v[2] - obj.firstVertex) << ", -1,\n";
        }
    }
    t << "    ]\n";
    if (!lines) t << "    solid " << (obj.sidedness == 2 ? "TRUE" : "FALSE") << "\n";
    t << "  }\n}\n";
}

// The rotation (axis and angle) that turns VRML's view (looking down -z, y up) into ours.
void Orientation(const FrameView& v, double axis[3], double* angle)
{
    // Columns: right, up, -forward.
    const double m[3][3] = {{v.right[0], v.up[0], -v.forward[0]},
                            {v.right[1], v.up[1], -v.forward[1]},
                            {v.right[2], v.up[2], -v.forward[2]}};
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
    t << "Viewpoint { position ";
    t.Triple(v.eye[0], v.eye[1], v.eye[2]) << " orientation ";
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
                                   : "0 0 1")
              << " radius " << std::max(extent * 100, 1.0);
        };
        switch (l.type) {
        case LightType::Distant:
            t << "DirectionalLight { direction ";
            t.Triple(l.aim.x, l.aim.y, l.aim.z);
            common();
            t << " }\n";
            break;
        case LightType::Spot:
            t << "SpotLight { location ";
            t.Triple(l.position.x, l.position.y, l.position.z) << " direction ";
            t.Triple(l.aim.x, l.aim.y, l.aim.z)
                << " cutOffAngle " << std::clamp(l.halfCone, 0.0, kPi / 2) << " beamWidth "
                << std::clamp(std::acos(std::clamp(l.cosInner, -1.0, 1.0)), 0.0, kPi / 2);
            common();
            attenuation();
            t << " }\n";
            break;
        case LightType::Point:
        case LightType::Goniometric:
            t << "PointLight { location ";
            t.Triple(l.position.x, l.position.y, l.position.z);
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
            Shape(t, frame, surfaces, o, mine);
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
