#include "libs/lads/shade/lights.h"

#include <algorithm>
#include <cmath>

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kFar = 1e30;
// The ambient light's intensity is taken at half: the kernel's 2.8 then gives rooms their soft
// fill without flattening them.
constexpr double kAmbientShare = 0.5;
// Photometric quantities in kit units: a light of 100 candelas counts as intensity 1.
constexpr double kCandelaPerUnit = 100;

// Kit units of an intensity given in watts (as 15 lumens a watt), lumens or candelas.
double KitIntensity(double intensity, int units)
{
    switch (units) {
    case 1:
        return intensity * 15 / (4 * kPi) / kCandelaPerUnit;
    case 2:
        return intensity / (4 * kPi) / kCandelaPerUnit;
    case 3:
        return intensity / kCandelaPerUnit;
    default:
        return intensity;
    }
}

// Kind 3 is a lamp's: its full intensity within its reach, the inverse square beyond, so a room's
// lamps light what is round them and not every wall alike.
double FallOff(int kind, double distance)
{
    double d = std::max(distance, 1e-6);
    if (kind == 3) return d <= kLampReach ? 1 : (kLampReach * kLampReach) / (d * d);
    return kind == 1 ? 1 / d : kind == 2 ? 1 / (d * d) : 1;
}

}  // namespace

Vec3 LampLightSeen(Vec3 light)
{
    // The strongest channel sets the scale of all three, so a coloured lamp keeps its tint.
    const double top = std::max({light.x, light.y, light.z});
    if (!(top > kLampKnee)) return light;
    const double room = kLampCeiling - kLampKnee, t = (top - kLampKnee) / room;
    return light * ((kLampKnee + room * t / (1 + t)) / top);
}

Lights PrepareLights(const std::vector<FrameLight>& lights, const FrameView& view)
{
    Lights out;
    for (const FrameLight& f : lights) {
        Vec3 power = Vec3::Of(f.colour) * f.intensity;
        if (f.type == LightType::Ambient) {
            if (f.intensity > 0) out.ambient = out.ambient + power * kAmbientShare;
            continue;
        }
        if (f.type == LightType::Other) continue;
        Light l;
        l.type = f.type;
        l.power = power;
        l.position = Vec3::Of(f.location);
        l.aim = Normalize(Vec3::Of(f.direction));
        if (Length(l.aim) == 0) l.aim = {0, 0, 1};
        l.fallOff = f.fallOff;
        l.shadows = f.shadows && f.shadowType != 0;
        l.soft = f.shadowType == 1;
        l.softness = std::clamp(double(f.shadowSoftness), 0.0, 100.0) * 0.5 * kPi / 180;
        l.shadowResolution = std::clamp(f.shadowResolution, 64, 8192);
        l.scattering = f.scattering;
        switch (f.type) {
        case LightType::Eye:
            l.position = Vec3::Of(view.eye);
            l.aim = Vec3::Of(view.forward);
            break;
        case LightType::Spot: {
            l.power = l.power * (KitIntensity(1, f.intensityUnits));
            double half = std::clamp(f.coneAngle, 0.0, 180.0) * 0.5 * kPi / 180;
            double edge = std::clamp(f.coneDelta, 0.0, f.coneAngle) * 0.5 * kPi / 180;
            l.halfCone = half;
            l.cosOuter = std::cos(half);
            l.cosInner = std::cos(std::max(0.0, half - edge));
            l.beam = std::max(0.0, f.beamDistribution);
            break;
        }
        case LightType::Point:
            l.power = l.power * (KitIntensity(1, f.intensityUnits));
            break;
        case LightType::Goniometric: {
            // The file's values give the light's shape; its intensity argument the strongest
            // direction's strength. Without a readable file it is a point light.
            l.photometry = ReadPhotometry(f.fileName);
            l.fallOff = 2;
            if (l.photometry && l.photometry->peak <= 0) l.photometry = nullptr;
            Vec3 zero = Vec3::Of(f.equatorZero) - l.position;
            zero = zero - l.aim * Dot(zero, l.aim);
            if (Length(zero) < 1e-12) {
                Vec3 other;
                Basis(l.aim, &zero, &other);
            }
            l.zero = Normalize(zero);
            break;
        }
        default:
            break;
        }
        out.direct.push_back(std::move(l));
    }
    return out;
}

bool Illuminate(const Light& l, Vec3 p, LightSample* out)
{
    if (l.type == LightType::Distant) {
        out->toLight = -l.aim;
        out->distance = kFar;
        out->light = l.power;
        return true;
    }
    Vec3 d = l.position - p;
    double distance = Length(d);
    if (distance <= 0) return false;
    out->toLight = d * (1 / distance);
    out->distance = distance;
    if (l.type == LightType::Eye) {
        out->light = l.power;
        return true;
    }
    double share = FallOff(l.fallOff, distance);
    const Vec3 away = -out->toLight;  // from the light to the point
    if (l.type == LightType::Spot) {
        double c = Dot(away, l.aim);
        if (c <= l.cosOuter) return false;
        if (c < l.cosInner) {
            double t = (c - l.cosOuter) / std::max(l.cosInner - l.cosOuter, 1e-12);
            share *= t * t * (3 - 2 * t);
        }
        if (l.beam > 0 && l.halfCone > 0) {
            double a = std::acos(std::clamp(c, -1.0, 1.0)) / l.halfCone;
            share *= std::pow(std::max(0.0, 1 - a * a), l.beam);
        }
    } else if (l.type == LightType::Goniometric && l.photometry) {
        double vertical = std::acos(std::clamp(Dot(away, l.aim), -1.0, 1.0)) * 180 / kPi;
        Vec3 w = Cross(l.aim, l.zero);
        double horizontal = std::atan2(Dot(away, w), Dot(away, l.zero)) * 180 / kPi;
        share *= l.photometry->Candela(vertical, horizontal) / l.photometry->peak;
    }
    if (share <= 0) return false;
    out->light = l.power * share;
    return true;
}

}  // namespace lads
