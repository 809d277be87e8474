#include "libs/lads/gl/materials.h"

#include <algorithm>
#include <cmath>

#include "libs/lads/core/registry.h"

namespace lads::gl {
namespace {

// The highlight's exponent of a roughness, as the software renderers take it.
float RoughnessExponent(double roughness)
{
    double r = std::max(roughness, 0.01);
    return float(std::clamp(2 / (r * r) - 2, 1.0, 10000.0));
}

void Reflectance(const FrameShader* r, GlMaterial* g)
{
    if (!r) return;
    g->ambient = r->Float("ambient factor");
    g->diffuse = r->Find("diffuse factor") ? r->Float("diffuse factor") : 0;
    g->specular = r->Find("specular factor") ? r->Float("specular factor") : 0;
    g->exponent = RoughnessExponent(r->Find("roughness") ? r->Double("roughness") : 0.1);
    if (r->Find("specular colour")) r->Triple("specular colour", g->specularColour);
    if (r->name == "phong") {
        g->exponent = std::max(1.0f, r->Float("exponent"));
        g->mirroredLobe = true;
    } else if (r->name == "metal") {
        g->specularTakesColour = true;
    } else if (r->name == "chrome 2D") {
        g->diffuse = 0;
    } else if (r->name == "glass") {
        double roughness = r->Double("roughness");
        double clear = 1 - roughness * roughness;
        g->opacity = float(1 - r->Double("transmission factor") * clear);
    }
}

void Transparency(const FrameShader* t, GlMaterial* g)
{
    if (!t) return;
    if (t->name == "plain") {
        float c[3];
        t->Triple("colour", c);
        g->opacity = std::min(g->opacity, 1 - (c[0] + c[1] + c[2]) / 3);
    } else if (t->name == "plain coverage") {
        g->opacity = std::min(g->opacity, std::clamp(t->Float("coverage"), 0.0f, 1.0f));
    }
}

}  // namespace

GlMaterial PrepareGlMaterial(const FrameMaterial& m)
{
    GlMaterial g;
    for (int i = 0; i < 3; i++) g.mean[i] = m.average[i];
    if (const FrameShader* c = m.colourShader.get()) {
        if (c->name == "wrapped image") {
            g.picture = TextureImage(c->Text("file name"));
            g.offset[0] = c->Float("u offset");
            g.offset[1] = c->Float("v offset");
        } else if (c->name != "plain") {
            g.pattern = m.colourShader;
            g.wrapped = c->name.rfind("wrapped", 0) == 0;
        }
    }
    Reflectance(m.reflectance.get(), &g);
    Transparency(m.transparency.get(), &g);
    g.opacity = std::clamp(g.opacity, 0.05f, 1.0f);
    return g;
}

void VertexColour(const GlMaterial& m, const FrameVertex& v, float rgb[3])
{
    for (int i = 0; i < 3; i++) rgb[i] = m.mean[i];
    ColourAtFn colourAt = GetColourEvaluator();
    if (!m.pattern || !colourAt) return;
    const float wrapped[3] = {v.uv[0], v.uv[1], 0};
    colourAt(*m.pattern, m.wrapped ? wrapped : v.local, rgb);
}

}  // namespace lads::gl
