/*
 * Turns shader parameters into plain Background and Foreground values once, then evaluates those
 * for each ray without looking parameters up by name again. A missing or unknown shader leaves
 * kind None, which gives black behind the scene and leaves colours unchanged in front. Background
 * colours come from a pixel position, and directions are mapped to such a position or, for images,
 * to one mean colour. The foreground step takes the colour already found for a ray and either
 * blends it with fog or snow, or marches through lit air, asking the caller's reach function for
 * the shadows.
 */
#include "libs/lads/shade/environment.h"

#include <algorithm>
#include <cmath>

#include "libs/lads/shade/patterns.h"

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;

Vec3 TripleOf(const FrameShader& s, const char* name)
{
    float t[3];
    s.Triple(name, t);
    return Vec3::Of(t);
}

// Positions outside the picture take the nearest edge pixel, which lets Bilinear and Softened read
// past the border without tests of their own. Pictures with fewer than three channels are read as
// grey from the first one.
Vec3 Texel(const Image& image, int x, int y)
{
    x = std::clamp(x, 0, int(image.width) - 1);
    y = std::clamp(y, 0, int(image.height) - 1);
    const uint8_t* p = image.Pixel(uint32_t(x), uint32_t(y));
    if (image.channels < 3) return Vec3 {p[0] / 255.0, p[0] / 255.0, p[0] / 255.0};
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}

Vec3 Bilinear(const Image& image, double x, double y)
{
    // Pixel centres lie at halves, so the shift makes x = 0.5 land on pixel 0 with no share of its
    // neighbour, while x = 1.0 mixes pixels 0 and 1 equally.
    x -= 0.5, y -= 0.5;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    double fx = x - x0, fy = y - y0;
    Vec3 a = Texel(image, x0, y0) * (1 - fx) + Texel(image, x0 + 1, y0) * fx;
    Vec3 b = Texel(image, x0, y0 + 1) * (1 - fx) + Texel(image, x0 + 1, y0 + 1) * fx;
    return a * (1 - fy) + b * fy;
}

// A box blur of the picture, `radius` pixels each way, for a softened background.
std::shared_ptr<const Image> Softened(const Image& in, int radius)
{
    auto out = std::make_shared<Image>();
    out->width = in.width, out->height = in.height, out->channels = 3;
    out->pixels.resize(size_t(in.width) * in.height * 3);
    // The blur runs along rows and then along columns, so a pixel costs 2 (2 radius + 1) reads
    // instead of the square of that width. The row sums stay in doubles, so rounding to bytes
    // happens just once, at the end.
    std::vector<double> pass(size_t(in.width) * in.height * 3);
    const int w = int(in.width), h = int(in.height);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            Vec3 sum;
            for (int k = -radius; k <= radius; k++) sum = sum + Texel(in, x + k, y);
            sum = sum * (1.0 / (2 * radius + 1));
            double* p = &pass[(size_t(y) * w + x) * 3];
            p[0] = sum.x, p[1] = sum.y, p[2] = sum.z;
        }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            double sum[3] = {0, 0, 0};
            for (int k = -radius; k <= radius; k++) {
                int yy = std::clamp(y + k, 0, h - 1);
                for (int c = 0; c < 3; c++) sum[c] += pass[(size_t(yy) * w + x) * 3 + c];
            }
            for (int c = 0; c < 3; c++)
                out->pixels[(size_t(y) * w + x) * 3 + c] =
                    uint8_t(std::clamp(sum[c] / (2 * radius + 1) * 255 + 0.5, 0.0, 255.0));
        }
    return out;
}

Vec3 MeanOf(const Image& image)
{
    Vec3 sum;
    // Samples on a coarser grid when the picture is large, aiming at about 4096 samples: 640 x 640
    // pixels give a step of 10 and 64 x 64 samples.
    const uint32_t step =
        std::max<uint32_t>(1, uint32_t(std::sqrt(double(image.width) * image.height / 4096.0)));
    double n = 0;
    for (uint32_t y = 0; y < image.height; y += step)
        for (uint32_t x = 0; x < image.width; x += step, n++)
            sum = sum + Texel(image, int(x), int(y));
    return n > 0 ? sum * (1 / n) : sum;
}

// Clouds: layers of ever finer noise over the sky's colour.
Vec3 Clouds(const Background& b, double x, double y)
{
    double s = 1 / std::max(b.scale, 1e-6);
    double sum = 0, weight = 0.5, total = 0;
    // Each layer has half the weight and twice the frequency of the one before. Dividing by the
    // total weight afterwards keeps the cover comparable whatever the detail, and the third
    // coordinate moves each layer to another slice of the noise.
    for (int i = 0; i < b.detail; i++, weight *= 0.5, s *= 2) {
        sum += weight * Noise(float(x * s), float(y * s), 0.37f * float(i));
        total += weight;
    }
    double cover = std::clamp((sum / std::max(total, 1e-9)) * 2.2 + 0.1, 0.0, 1.0);
    return b.colour * (1 - cover) + b.cloud * cover;
}

// A repeatable number from 0 up to but not including 1 for a pair of integers. The products wrap
// in unsigned arithmetic, and the top 53 bits fill a double's precision exactly. The same pair
// gives the same number, so flakes and sample shifts stay in place from one call to the next.
double Hash(int64_t x, int64_t y)
{
    uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

// Snow: flakes laid on a grid of cells, one at a chance of the density per cell, each a soft dot.
double Snowflake(const Foreground& f, double px, double py)
{
    const double cell = std::max(4.0, f.flakeSize * 6);
    const int64_t cx = int64_t(std::floor(px / cell)), cy = int64_t(std::floor(py / cell));
    double cover = 0;
    // Looking one cell around is enough: a flake fades out at 1.5 r, at most 2.25 flake sizes,
    // while a cell is at least 6 flake sizes wide. Raising the radius or shrinking the cell beyond
    // that would cut flakes off at cell borders.
    for (int64_t j = cy - 1; j <= cy + 1; j++)
        for (int64_t i = cx - 1; i <= cx + 1; i++) {
            if (Hash(i, j) >= f.density) continue;
            // The changed arguments give position and size numbers of their own, separate from the
            // one that decided whether the cell has a flake.
            double fx = (i + Hash(j, i + 7)) * cell, fy = (j + Hash(i + 13, j)) * cell;
            double r = f.flakeSize * (0.5 + Hash(i * 3, j * 5));
            double d = std::hypot(px - fx, py - fy);
            // Full cover up to r / 2 from the centre, falling to none at 1.5 r. Overlapping flakes
            // take the larger cover, so they do not add up beyond 1.
            cover = std::max(cover, std::clamp(1.5 - d / std::max(r, 0.5), 0.0, 1.0));
        }
    return cover;
}

// The length of the part of a ray within the fog layer (no higher than `height` over the
// ground through the origin).
double InGroundFog(const Foreground& f, Vec3 origin, Vec3 dir, double distance)
{
    double h0 = Dot(origin, f.groundUp), rate = Dot(dir, f.groundUp);
    // The background may lie at infinity, so the length is capped at a thousand fog distances,
    // which still gives full fog when the ray stays inside the layer.
    const double far = std::min(distance, f.distance * 1e3);
    if (std::fabs(rate) < 1e-12) return h0 <= f.height ? far : 0;
    double t = (f.height - h0) / rate;  // where the ray crosses the layer's top
    if (rate > 0) return h0 <= f.height ? std::clamp(t, 0.0, far) : 0;
    // From above, only the part beyond the crossing counts: height 1, origin at 3 and rate -0.5
    // cross at t = 4, so a surface at distance 10 has 6 in fog. A ray starting inside and going
    // down never leaves the layer.
    return h0 <= f.height ? far : std::max(0.0, far - std::max(t, 0.0));
}

}  // namespace

Background PrepareBackground(const FrameShader* s)
{
    Background b;
    if (!s) return b;
    const std::string& n = s->name;
    if (n == "plain") {
        b.kind = Background::Kind::Plain;
        b.colour = TripleOf(*s, "colour");
    } else if (n == "graduated") {
        b.kind = Background::Kind::Graduated;
        b.top = TripleOf(*s, "top colour");
        b.bottom = TripleOf(*s, "bottom colour");
    } else if (n == "clouds") {
        b.kind = Background::Kind::Clouds;
        b.colour = TripleOf(*s, "background colour");
        b.cloud = TripleOf(*s, "cloud colour");
        b.scale = s->Double("scale");
        // At least one layer keeps the weights' total above zero, and the upper limit bounds the
        // work per pixel.
        b.detail = std::clamp(s->Int("detail"), 1, 16);
    } else if (n == "image" || n == "scaled image") {
        b.image = FindImage(s->Handle("image"));
        if (!b.image) return b;  // no picture: nothing behind the scene
        // The kind is set only once a picture is found, because BackgroundAt reads `*b.image` for
        // this kind without testing it.
        b.kind = Background::Kind::Image;
        if (n == "scaled image") {
            b.scaled = true;
            b.keepAspect = s->Bool("keep aspect");
            b.rotation = s->Double("rotation") * kPi / 180;
            double soft = std::clamp(s->Double("softness"), 0.0, 1.0);
            // Full softness blurs by a twentieth of the longer side: a picture 1000 pixels wide
            // with softness 0.5 gets a radius of 25. A radius that rounds to 0 keeps the picture
            // itself, with no copy.
            int radius = int(soft * 0.05 * std::max(b.image->width, b.image->height) + 0.5);
            if (radius > 0) b.image = Softened(*b.image, radius);
        }
        // Must come after the softening, so that the mean is taken from the picture that is
        // actually shown.
        b.mean = MeanOf(*b.image);
    }
    return b;
}

Foreground PrepareForeground(const FrameShader* s)
{
    Foreground f;
    if (!s) return f;
    const std::string& n = s->name;
    if (n == "fog") {
        f.kind = Foreground::Kind::Fog;
        f.colour = TripleOf(*s, "fog colour");
        f.distance = s->Double("distance");
        f.density = s->Double("max density");
        f.ignoreBackground = s->Bool("ignore background");
    } else if (n == "ground fog") {
        f.kind = Foreground::Kind::GroundFog;
        f.colour = TripleOf(*s, "fog colour");
        f.distance = s->Double("fog distance");
        f.height = s->Double("fog height");
        f.density = s->Double("max density");
        f.groundUp = Normalize(TripleOf(*s, "ground normal"));
        f.ignoreBackground = s->Bool("ignore background");
    } else if (n == "snow") {
        f.kind = Foreground::Kind::Snow;
        f.colour = TripleOf(*s, "flake colour");
        f.density = s->Double("density");
        f.flakeSize = s->Double("flake size");
    } else if (n == "light scattering") {
        f.kind = Foreground::Kind::Scattering;
        f.samples = std::clamp(s->Int("samples"), 1, 1000);
        f.density = s->Double("fog density");
        f.colour = {1, 1, 1};
    } else if (n == "scattering medium") {
        f.kind = Foreground::Kind::Medium;
        f.samples = 10;
        f.density = s->Double("medium density");
        f.colour = {1, 1, 1};
        if (const FrameShader* d = s->Shader("density shader")) {
            // Holds its own copy of the nested shader, so the Foreground does not depend on how
            // long `s` lives.
            f.densityShader = std::make_shared<const FrameShader>(*d);
        }
    }
    // Both fogs divide by this distance, so zero or a negative value becomes a tiny positive one,
    // which means full fog almost at once.
    f.distance = std::max(f.distance, 1e-9);
    return f;
}

Vec3 BackgroundAt(const Background& b, const FrameView& view, double px, double py)
{
    const double w = std::max<uint32_t>(view.width, 1), h = std::max<uint32_t>(view.height, 1);
    switch (b.kind) {
    case Background::Kind::None:
        return {0, 0, 0};
    case Background::Kind::Plain:
        return b.colour;
    case Background::Kind::Graduated: {
        double t = std::clamp(py / h, 0.0, 1.0);
        return b.top * (1 - t) + b.bottom * t;
    }
    case Background::Kind::Clouds:
        // The factor w / h makes both coordinates run at 4 / h per pixel, so clouds are not
        // stretched in wide views.
        return Clouds(b, px / w * 4 * (w / h), py / h * 4);
    case Background::Kind::Image: {
        const Image& image = *b.image;
        double u = px / w, v = py / h;
        if (b.scaled) {
            // About the picture's centre: turned, then fitted (cut to fill with keep aspect).
            double x = (u - 0.5) * w, y = (v - 0.5) * h;
            double c = std::cos(b.rotation), s = std::sin(b.rotation);
            double rx = c * x + s * y, ry = -s * x + c * y;
            double sx = image.width / w, sy = image.height / h;
            // The smaller factor keeps the view inside the picture before turning: 400 x 200
            // pixels in a 100 x 100 view give factors 4 and 2, and with 2 the view shows the
            // middle 200 columns. Corners that a rotation brings outside repeat the edge pixels.
            if (b.keepAspect) sx = sy = std::min(sx, sy);
            return Bilinear(image, rx * sx + image.width * 0.5, ry * sy + image.height * 0.5);
        }
        return Bilinear(image, u * image.width, v * image.height);
    }
    }
    return {0, 0, 0};
}

Vec3 BackgroundToward(const Background& b, const FrameView& view, Vec3 d)
{
    switch (b.kind) {
    case Background::Kind::None:
        return {0, 0, 0};
    case Background::Kind::Plain:
        return b.colour;
    case Background::Kind::Image:
        return b.mean;
    default:
        break;
    }
    // Graduated and clouds by the direction's height against the view: up is the picture's top.
    double rise = Dot(d, Vec3::Of(view.up));
    // A direction along the view's up gives row 0, a level one the middle, and one straight down
    // the full height.
    double py = (0.5 - 0.5 * std::clamp(rise, -1.0, 1.0)) * view.height;
    double across = Dot(d, Vec3::Of(view.right));
    return BackgroundAt(b, view, (0.5 + 0.5 * across) * view.width, py);
}

Vec3 ThroughForeground(const Foreground& f, const Lights& lights, const LightReach& reach,
                       Vec3 origin, Vec3 dir, double distance, bool background, Vec3 colour,
                       double px, double py)
{
    switch (f.kind) {
    case Foreground::Kind::None:
        return colour;
    case Foreground::Kind::Fog: {
        if (background && f.ignoreBackground) return colour;
        // Fog grows linearly and stops at the density: density 0.8 and distance 10 give 0.4 for a
        // surface at 5, and 0.8 from 10 on, infinity included.
        double amount = f.density * std::min(1.0, distance / f.distance);
        return colour * (1 - amount) + f.colour * amount;
    }
    case Foreground::Kind::GroundFog: {
        if (background && f.ignoreBackground) return colour;
        double inside = InGroundFog(f, origin, dir, distance);
        double amount = f.density * std::min(1.0, inside / f.distance);
        return colour * (1 - amount) + f.colour * amount;
    }
    case Foreground::Kind::Snow: {
        // A light haze and the flakes before everything.
        Vec3 hazed = colour * (1 - 0.15 * f.density) + f.colour * (0.15 * f.density);
        double flake = Snowflake(f, px, py);
        return hazed * (1 - flake) + f.colour * flake;
    }
    case Foreground::Kind::Scattering:
    case Foreground::Kind::Medium: {
        // March through the lit air within the scene's box, from a point of the first step that
        // differs from pixel to pixel (so thin beams are not missed between steps): each step dims
        // what lies behind and adds the light that the air there scatters towards the eye.
        double t0 = 0, t1 = std::isfinite(distance) ? distance : 1e30;
        // Cuts the ray's range with the box one axis at a time. Since t0 starts at 0 and t1 at the
        // surface, neither air behind the eye nor air behind the surface is marched.
        for (int a = 0; a < 3; a++) {
            const double o = a == 0 ? origin.x : a == 1 ? origin.y : origin.z;
            const double d = a == 0 ? dir.x : a == 1 ? dir.y : dir.z;
            const double lo = a == 0 ? f.lo.x : a == 1 ? f.lo.y : f.lo.z;
            const double hi = a == 0 ? f.hi.x : a == 1 ? f.hi.y : f.hi.z;
            // A ray parallel to this pair of sides cannot cross them: it is either between them
            // all along or misses the box. Testing it here also avoids dividing by zero.
            if (std::fabs(d) < 1e-300) {
                if (o < lo || o > hi) return colour;
                continue;
            }
            double ta = (lo - o) / d, tb = (hi - o) / d;
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta), t1 = std::min(t1, tb);
        }
        // A ray that misses the box keeps its colour. So does one with no real end, where the box
        // was left at its huge default and nothing was hit, since its steps would be too long to
        // mean anything.
        if (!(t1 > t0) || t1 >= 1e29) return colour;
        const int n = f.samples;
        const double step = (t1 - t0) / n;
        const double shift = Hash(int64_t(std::floor(px * 4)), int64_t(std::floor(py * 4)));
        Vec3 gathered;
        double through = 1;
        for (int i = 0; i < n; i++) {
            Vec3 p = origin + dir * (t0 + (i + shift) * step);
            double density = f.density;
            if (f.densityShader) {
                float rgb[3];
                const float q[3] = {float(p.x), float(p.y), float(p.z)};
                // Only the first channel scales the density, and when the pattern gives no colour
                // the plain density stands.
                if (PatternColour(*f.densityShader, q, rgb)) density *= rgb[0];
            }
            // Light left after one step: density 0.1 and a step of 2 leave about 0.82, and ten
            // such steps about 0.14, the same as one step of 20, so the sample count does not
            // change the dimming in even air.
            const double dim = std::exp(-density * step);
            Vec3 inScattered = lights.ambient * 0.5;
            for (const Light& l : lights.direct) {
                if (f.kind == Foreground::Kind::Scattering && !l.scattering) continue;
                LightSample s;
                // Lights that do not illuminate the point are skipped before reach is asked, which
                // matters because this runs for each sample and light along the ray.
                if (!Illuminate(l, p, &s)) continue;
                Vec3 r = reach(l, p);
                inScattered =
                    inScattered + Vec3 {s.light.x * r.x, s.light.y * r.y, s.light.z * r.z};
            }
            // Uses `through` from before this step, as the air here is dimmed only by what lies
            // nearer the eye; the update must stay after it.
            gathered = gathered + inScattered * (through * (1 - dim) * 0.25);
            through *= dim;
        }
        return colour * through + gathered;
    }
    }
    return colour;
}

}  // namespace lads
