/*
 * Turns a material's shaders into a Surface and answers the shading questions asked of it.
 * PrepareSurface looks up the shaders' parameters by name and stores them as numbers, a model and
 * a colour source; the remaining functions read that Surface without changing it. SurfaceColour
 * gives the colour at a point, which the reflecting, mirroring and passing functions then take as
 * their `colour`. DentedNormal supplies a bent normal for the same calculations. Directions are
 * expected to be unit vectors pointing away from the surface.
 */
#include "libs/lads/shade/surface.h"

#include <algorithm>
#include <cmath>

#include "libs/lads/shade/patterns.h"

namespace lads {
namespace {

Vec3 TripleOf(const FrameShader& s, const char* name)
{
    float t[3];
    s.Triple(name, t);
    return Vec3::Of(t);
}

Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// The highlight lobe's exponent of a roughness: 0.1 gives a small, bright highlight.
double RoughnessExponent(double roughness)
{
    double r = std::max(roughness, 0.01);
    // Roughness 0.1 gives 2 / 0.01 - 2 = 198. The limits matter at the ends: 0.01 would give 19998
    // and is held at 10000, and 1 would give 0, a lobe without any shape, and is raised to 1.
    return std::clamp(2 / (r * r) - 2, 1.0, 10000.0);
}

// Reflectance climbs from f0 when seen head on to 1 at a grazing angle, with the fifth power
// keeping the rise close to the edge.
double Schlick(double f0, double cosine)
{
    double m = 1 - std::clamp(cosine, 0.0, 1.0);
    double m2 = m * m;
    return f0 + (1 - f0) * m2 * m2 * m;
}

// A conductor's reflectance at normal incidence from its refractive index and absorption.
double ConductorF0(double n, double k)
{
    double d = (n + 1) * (n + 1) + k * k;
    // With no absorption an index of 1.5 gives 0.25 / 6.25 = 0.04; strong absorption drives the
    // result towards 1.
    return d > 0 ? ((n - 1) * (n - 1) + k * k) / d : 1;
}

void PrepareColour(const FrameMaterial& m, Surface* s)
{
    s->plain = Vec3::Of(m.colour);
    const FrameShader* c = m.colourShader.get();
    if (!c) return;
    s->colourShader = m.colourShader;
    const std::string& n = c->name;
    if (n == "plain") {
        s->plain = TripleOf(*c, "colour");
    } else if (n == "wrapped image") {
        s->source = Surface::Source::Picture;
        s->picture = TextureImage(c->Text("file name"));
        s->offsetU = c->Double("u offset");
        s->offsetV = c->Double("v offset");
        // Unreadable pictures show the material's own colour.
        if (!s->picture) s->source = Surface::Source::Plain;
    } else if (n == "wrapped polka" || n == "wrapped brick") {
        s->source = Surface::Source::Wrapped;
    } else {
        // Names not tested above land here too. If PatternColour does not know one, SurfaceColour
        // falls back to `plain`, which by then holds the material's average.
        s->source = Surface::Source::Solid;
    }
    // What a pattern cannot tell, its mean can.
    if (s->source != Surface::Source::Plain) s->plain = Vec3::Of(m.average);
}

void PrepareReflectance(const FrameShader* r, Surface* s)
{
    if (!r) return;  // "matte" with its defaults
    const std::string& n = r->name;
    s->ambient = r->Double("ambient factor");
    // These parameters are looked for first because not every reflectance shader has them; a
    // missing factor counts as 0 and a missing roughness as 0.1.
    s->diffuse = r->Find("diffuse factor") ? r->Double("diffuse factor") : 0;
    s->specular = r->Find("specular factor") ? r->Double("specular factor") : 0;
    const double roughness = r->Find("roughness") ? r->Double("roughness") : 0.1;
    s->exponent = RoughnessExponent(roughness);
    if (n == "matte") {
        s->model = Reflectance::Matte;
    } else if (n == "plastic") {
        s->model = Reflectance::Plastic;
        s->specularColour = TripleOf(*r, "specular colour");
    } else if (n == "phong") {
        s->model = Reflectance::Phong;
        s->specularColour = TripleOf(*r, "specular colour");
        // Replaces the exponent derived from roughness above, so this must come after it.
        s->exponent = std::max(1.0, r->Double("exponent"));
        s->phongLobe = true;
    } else if (n == "metal") {
        s->model = Reflectance::Metal;
        s->specularTakesColour = true;
        // Polished metal mirrors its surroundings; brushed metal does not.
        double polish = std::max(0.0, 1 - 4 * roughness);
        // The mirror fades out quadratically and is gone from roughness 0.25 up. At roughness 0.1
        // polish is 0.6, so the mirror is 0.18 of the specular factor.
        s->mirror = 0.5 * s->specular * polish * polish;
    } else if (n == "chrome 2D") {
        s->model = Reflectance::Chrome;
        s->diffuse = 0;
        s->sky = TripleOf(*r, "sky colour");
        s->ground = TripleOf(*r, "ground colour");
    } else if (n == "conductor") {
        s->model = Reflectance::Conductor;
        s->mirror = r->Double("mirror factor");
        s->fresnel0 = {ConductorF0(r->Double("refraction red"), r->Double("absorption red")),
                       ConductorF0(r->Double("refraction green"), r->Double("absorption green")),
                       ConductorF0(r->Double("refraction blue"), r->Double("absorption blue"))};
    } else if (n == "mirror") {
        s->model = Reflectance::Mirror;
        s->mirror = r->Double("mirror factor");
    } else if (n == "glass") {
        s->model = Reflectance::Glass;
        s->mirror = r->Double("mirror factor");
        s->refraction = r->Double("refraction");
        // Rough glass is frosted: it scatters what it would let through.
        double clear = 1 - roughness * roughness;
        // The two shares add up to the transmission factor. At roughness 0.5 and factor 0.8,
        // `clear` is 0.75: 0.6 goes straight through and 0.2 is scattered, which also lifts the
        // diffuse factor to at least 0.16.
        s->transmission = r->Double("transmission factor") * clear;
        s->translucent = r->Double("transmission factor") * (1 - clear);
        s->diffuse = std::max(s->diffuse, 0.8 * s->translucent);
    }
}

void PrepareTransparency(const FrameShader* t, Surface* s)
{
    if (!t) return;
    if (t->name == "plain") {
        s->passes = TripleOf(*t, "colour");
    } else if (t->name == "plain coverage") {
        double c = std::clamp(t->Double("coverage"), 0.0, 1.0);
        // Coverage is the opposite of what passes: 0.7 covered lets 0.3 of each channel through.
        s->passes = {1 - c, 1 - c, 1 - c};
    }
}

Vec3 Sample(const Image& image, double u, double v)
{
    // Repeating, rows from the top; v grows upwards.
    double x = (u - std::floor(u)) * image.width - 0.5;
    // Pixel centres lie at half steps, hence the 0.5. At v = 0 this is half a pixel past the last
    // row's centre, so that row blends with the first one and the picture tiles without a seam.
    double y = (1 - (v - std::floor(v))) * image.height - 0.5;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: -1 in a width of 4 gives 3. The image must not be empty.
    auto wrap = [](int i, uint32_t n) { return uint32_t(((i % int(n)) + int(n)) % int(n)); };
    auto at = [&](int xi, int yi) {
        const uint8_t* p = image.Pixel(wrap(xi, image.width), wrap(yi, image.height));
        // One and two channel pictures are read as grey from their first channel; a fourth channel
        // is ignored.
        if (image.channels < 3) return Vec3 {p[0] / 255.0, p[0] / 255.0, p[0] / 255.0};
        return Vec3 {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    };
    Vec3 top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    Vec3 bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

Surface PrepareSurface(const FrameMaterial& m)
{
    Surface s;
    PrepareColour(m, &s);
    PrepareReflectance(m.reflectance.get(), &s);
    PrepareTransparency(m.transparency.get(), &s);
    // Other displacement shaders leave the dents at the Surface's defaults. The floor on the scale
    // protects the division in DentedNormal.
    if (const FrameShader* d = m.displacement.get(); d && d->name == "casting") {
        s.dentScale = std::max(d->Double("scale"), 1e-9);
        s.dentDepth = d->Double("amplitude");
    }
    return s;
}

Vec3 SurfaceColour(const Surface& s, const FrameShader* space, const SurfaceGeometry& g)
{
    float rgb[3];
    switch (s.source) {
    case Surface::Source::Plain:
        return s.plain;
    case Surface::Source::Solid: {
        const float p[3] = {float(g.local.x), float(g.local.y), float(g.local.z)};
        if (!PatternColour(*s.colourShader, p, rgb)) return s.plain;
        return Vec3::Of(rgb);
    }
    case Surface::Source::Wrapped: {
        TexturePoint t = MapTexture(space, g);
        // Wrapped patterns measure in lengths, so the texture coordinates are multiplied by their
        // unit sizes. A picture below takes them as they are, one unit to a whole picture.
        const float p[3] = {float(t.u * t.unitU), float(t.v * t.unitV), 0};
        if (!PatternColour(*s.colourShader, p, rgb)) return s.plain;
        return Vec3::Of(rgb);
    }
    case Surface::Source::Picture: {
        TexturePoint t = MapTexture(space, g);
        return Sample(*s.picture, t.u + s.offsetU, t.v + s.offsetV);
    }
    }
    return s.plain;
}

Vec3 DentedNormal(const Surface& s, const SurfaceGeometry& g, Vec3 n)
{
    if (s.dentDepth <= 0) return n;
    const double k = 1 / s.dentScale, h = 0.05;
    const float x = float(g.local.x * k), y = float(g.local.y * k), z = float(g.local.z * k);
    // Central differences on either side of the point estimate the noise's slope along each axis,
    // at six noise calls a point.
    Vec3 grad {Noise(x + h, y, z) - Noise(x - h, y, z), Noise(x, y + h, z) - Noise(x, y - h, z),
               Noise(x, y, z + h) - Noise(x, y, z - h)};
    // The slope stays in the noise's own units and is not divided by the dent scale, so changing
    // the scale resizes the dents without making them steeper.
    grad = grad * (0.3 * s.dentDepth / (2 * h));
    // Taking out the part along n leaves a pure tilt within the surface.
    grad = grad - n * Dot(grad, n);
    Vec3 dented = Normalize(n - grad);
    return Length(dented) > 0 ? dented : n;
}

Vec3 Reflected(const Surface& s, Vec3 colour, Vec3 n, Vec3 toEye, Vec3 toLight, Vec3 light)
{
    const double cosine = Dot(n, toLight);
    // Light from behind adds nothing here; ThroughFrosted handles that side with the opposite
    // sign, so one light never counts in both for the same normal.
    if (cosine <= 0) return {0, 0, 0};
    Vec3 out = Mul(colour, light) * (s.diffuse * cosine);
    if (s.specular <= 0) return out;
    double lobe;
    if (s.phongLobe) {
        // Phong compares the light with the eye's mirror direction, the other models compare the
        // normal with the half vector. The same exponent gives a tighter highlight in the first
        // form.
        Vec3 mirrored = n * (2 * Dot(n, toEye)) - toEye;
        lobe = std::pow(std::max(0.0, Dot(mirrored, toLight)), s.exponent);
    } else {
        Vec3 half = Normalize(toEye + toLight);
        lobe = std::pow(std::max(0.0, Dot(n, half)), s.exponent);
    }
    if (lobe < 1e-6) return out;
    Vec3 tint = s.specularColour;
    if (s.specularTakesColour) tint = colour;
    if (s.model == Reflectance::Conductor) tint = s.fresnel0;
    if (s.model == Reflectance::Chrome) tint = {1, 1, 1};
    return out + Mul(tint, light) * (s.specular * lobe);
}

Vec3 AmbientReflected(const Surface& s, Vec3 colour, Vec3 ambient)
{
    return Mul(colour, ambient) * s.ambient;
}

Vec3 MirrorWeight(const Surface& s, Vec3 colour, double cosine)
{
    switch (s.model) {
    case Reflectance::Metal:
        return colour * s.mirror;
    case Reflectance::Conductor:
        return Vec3 {Schlick(s.fresnel0.x, cosine), Schlick(s.fresnel0.y, cosine),
                     Schlick(s.fresnel0.z, cosine)} *
               s.mirror;
    case Reflectance::Mirror:
        return colour * s.mirror;
    case Reflectance::Glass: {
        // Glass keeps 0.3 of its mirror factor seen head on and rises to the whole at a grazing
        // angle. PassWeight repeats this formula to take the reflected share off what passes, so
        // the two must change together.
        double w = s.mirror * (0.3 + 0.7 * Schlick(0, cosine));
        return {w, w, w};
    }
    default:
        return {0, 0, 0};
    }
}

Vec3 PassWeight(const Surface& s, Vec3 colour, double cosine)
{
    Vec3 pass = s.passes;
    if (s.model == Reflectance::Glass && s.transmission > 0) {
        // Glass lets light through in its own colour, brightest component whole.
        double top = std::max({colour.x, colour.y, colour.z});
        // Colour (0.2, 0.4, 0.1) becomes tint (0.5, 1, 0.25). Black has no hue to scale and would
        // divide by zero, so it counts as white.
        Vec3 tint = top > 0 ? colour * (1 / top) : Vec3 {1, 1, 1};
        double reflected = s.mirror * (0.3 + 0.7 * Schlick(0, cosine));
        Vec3 glass = tint * (s.transmission * (1 - reflected));
        // The larger value wins in each channel, so a transparency shader and the glass itself do
        // not add up.
        pass = {std::max(pass.x, glass.x), std::max(pass.y, glass.y), std::max(pass.z, glass.z)};
    }
    return pass;
}

namespace {

// A bright sky above the horizon, the ground below, a soft band between.
Vec3 SkyAndGround(Vec3 sky, Vec3 ground, Vec3 mirrored, Vec3 up)
{
    // The blend runs over dot products from -0.125 to 0.125; a level direction gets half of each
    // colour.
    double t = std::clamp(Dot(mirrored, up) * 4 + 0.5, 0.0, 1.0);
    return ground * (1 - t) + sky * t;
}

}  // namespace

Vec3 ChromeSurroundings(const Surface& s, Vec3 mirrored, Vec3 up)
{
    return SkyAndGround(s.sky, s.ground, mirrored, up) * s.specular;
}

Vec3 ImaginedSurroundings(Vec3 mirrored, Vec3 up)
{
    // Fixed colours, with no factor of the surface applied, unlike ChromeSurroundings.
    return SkyAndGround({0.75, 0.8, 0.9}, {0.25, 0.22, 0.2}, mirrored, up);
}

Vec3 ThroughFrosted(const Surface& s, Vec3 colour, Vec3 n, Vec3 toLight, Vec3 light)
{
    // Positive when the light stands on the far side of the surface from n.
    double cosine = -Dot(n, toLight);
    if (cosine <= 0 || s.translucent <= 0) return {0, 0, 0};
    return Mul(colour, light) * (s.translucent * cosine);
}

}  // namespace lads
