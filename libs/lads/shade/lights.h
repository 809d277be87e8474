// Lights made ready for shading: how much light of each one reaches a point, from where, honouring
// colour, intensity, fall-off, a spot's cone, soft edge and beam distribution and a goniometric
// light's photometric file (an unreadable file gives a point light of the same intensity).
// Ambient lights add up into one ambient colour. Prepared on the calling thread.
#pragma once

#include <memory>
#include <vector>

#include "libs/lads/render/frame.h"
#include "libs/lads/scene/vecmath.h"
#include "libs/lads/shade/ies.h"

namespace lads {

struct Light {
    LightType type = LightType::Point;
    Vec3 power;  // colour times intensity
    Vec3 position;
    Vec3 aim {0, 0, 1};   // unit: where a distant light travels, where a spot or fitting points
    Vec3 zero {1, 0, 0};  // goniometric: the file's zero horizontal direction, across the aim
    double cosOuter = -1, cosInner = -1;  // spot: the cone and its soft edge
    double halfCone = 0;                  // spot: radians
    double beam = 0;
    int fallOff = 0;
    std::shared_ptr<const Photometry> photometry;
    bool shadows = false;
    bool soft = false;
    double softness = 0;  // soft shadows: the angular radius of the light, radians
    int shadowResolution = 256;
    bool scattering = false;  // its beam shows in a scattering foreground
};

struct LightSample {
    Vec3 toLight;     // unit
    double distance;  // to the light; a very large number for distant lights
    Vec3 light;       // what arrives, before the cosine
};

struct Lights {
    std::vector<Light> direct;
    Vec3 ambient;  // the ambient lights' sum, as the ambient factors take it
};

// The scene's lights; `eye` stands for eye lights' place and aim.
Lights PrepareLights(const std::vector<FrameLight>& lights, const FrameView& view);

// What arrives at p from the light's centre; false when nothing does.
bool Illuminate(const Light& l, Vec3 p, LightSample* out);

// A lamp's full light reaches this far (scene units) before it weakens with the square of the
// distance (fall-off kind 3, a point light's own).
constexpr double kLampReach = 2;
// What a surface gives back of the lamps' light is seen as it is up to the knee and then runs
// smoothly towards the ceiling, short of white: lamps brighten what they light however many
// of them shine on it and however strong, without blowing it out.
constexpr double kLampKnee = 0.8;
constexpr double kLampCeiling = 0.96;

// The lamps' light a surface gives back, as the picture shows it.
Vec3 LampLightSeen(Vec3 light);

// Lights that stand somewhere in the scene and light what is round them: point lights, spots
// and fittings (not the ambient, distant and eye lights).
inline bool IsLamp(const Light& l)
{
    return l.type == LightType::Point || l.type == LightType::Spot ||
           l.type == LightType::Goniometric;
}

}  // namespace lads
