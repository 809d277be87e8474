/*
 * Builds the OpenGL programs that draw surfaces and lines from the GLSL texts held here. A
 * generated prefix of version and defines goes before each text, and the surface texts also take
 * the shared lighting code, so one source yields many variants. One entry point links the three
 * full programs together and remembers the outcome; another makes cut-down surface programs for a
 * set of scene features on first request and falls back to the full ones. Both keep what they made
 * in statics that are not keyed by the Api, so program names belong to the context that was
 * current when they were linked. A program name of 0 stands for failure throughout.
 */
#include "libs/lads/gl/shaders.h"

#include <string>

#include "libs/lads/gl/materials.h"

namespace lads::gl {
namespace {

// A draw's material: kMaterialTexels texels in uMat, the same for every triangle it draws.
//   0: ambient, diffuse, specular factor, highlight exponent
//   1: the highlight's tint, 1 when highlights take the surface's colour
//   2: plain colour
//   3: share of the light behind that passes (per colour), the reflectance model (shade/surface.h)
//   4: mirror factor, glass's transmission, frosted glass's translucency, 1 for the mirrored-ray
//      lobe
//   5: a conductor's reflectance at normal incidence
//   6, 7: chrome's imagined sky and ground, times its specular factor
// The rules are the software renderers' (shade/surface.cpp, render/shading.cpp), evaluated where
// the program is: at the vertices for the Gouraud look. Mirrors show the imagined surroundings
// the software shows without a mirrored ray followed. The parts for goniometric lights, spots
// and reflecting models are left out of a program for a scene without them (SurfaceProgram).
// The material comes as uniforms, not by the vertex: the vertices pass on no factors, which
// spares the main thread fetching and setting them up for every triangle.
const char kCommon[] = R"(
uniform vec4 uMat[TEXELS];
uniform sampler2D uPhotometry;
uniform vec3 uEye;
uniform vec3 uForward;
uniform vec3 uUp;
uniform int uOrtho;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz place, w kind: 0 distant, 1 point, 2 spot, 3 eye
uniform vec4 uLightAim[8];    // xyz where it shines, w fall-off: 0 none, 1 linear, 2 square,
                              // 3 square beyond a lamp's reach of 2
uniform vec4 uLightPower[8];  // colour times intensity
uniform vec4 uLightCone[8];   // spot: cos outer, cos inner, beam, half cone
uniform vec4 uLightZero[8];   // goniometric: xyz the zero direction, w its band (-1 none)

const int kMatte = 0, kMetal = 3, kChrome = 4, kConductor = 5, kMirror = 6, kGlass = 7;

vec4 MaterialTexel(int k) { return uMat[k]; }

// A bright sky above the horizon, the ground below, a soft band between.
vec3 SkyAndGround(vec3 sky, vec3 ground, vec3 mirrored)
{
    float t = clamp(dot(mirrored, uUp) * 4.0 + 0.5, 0.0, 1.0);
    return ground * (1.0 - t) + sky * t;
}

float Schlick(float f0, float cosine)
{
    float m = 1.0 - clamp(cosine, 0.0, 1.0);
    float m2 = m * m;
    return f0 + (1.0 - f0) * m2 * m2 * m;
}

// A goniometric light's share in the direction `away`: its band of the photometry table holds
// candelas over the peak, vertical angles along x, horizontal ones (0 to 360) along y.
float Photometric(int band, vec3 away, vec3 aim, vec3 zero)
{
    float vertical = degrees(acos(clamp(dot(away, aim), -1.0, 1.0)));
    vec3 w = cross(aim, zero);
    float horizontal = degrees(atan(dot(away, w), dot(away, zero)));
    if (horizontal < 0.0) horizontal += 360.0;
    float x = vertical / 180.0 * float(PHOTO_V - 1);
    float y = horizontal / 360.0 * float(PHOTO_H - 1);
    int x0 = clamp(int(floor(x)), 0, PHOTO_V - 2), y0 = clamp(int(floor(y)), 0, PHOTO_H - 2);
    float fx = clamp(x - float(x0), 0.0, 1.0), fy = clamp(y - float(y0), 0.0, 1.0);
    int row = band * PHOTO_H + y0;
    float a = texelFetch(uPhotometry, ivec2(x0, row), 0).r;
    float b = texelFetch(uPhotometry, ivec2(x0 + 1, row), 0).r;
    float c = texelFetch(uPhotometry, ivec2(x0, row + 1), 0).r;
    float d = texelFetch(uPhotometry, ivec2(x0 + 1, row + 1), 0).r;
    return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

// The light the surface sends to the eye at p with normal n: `diffuse` to be taken by the
// surface's colour, `specular` by its highlight's tint, `plain.rgb` as it is; `plain.a` is how
// much of what lies behind glass shows through before glass's own tint.
void Shade(vec3 p, vec3 n, out vec3 diffuse, out vec3 specular, out vec4 plain)
{
    vec4 m0 = uMat[0], m3 = uMat[3], m4 = uMat[4];
    int model = int(m3.w + 0.5);
    vec3 toEye = uOrtho != 0 ? -uForward : normalize(uEye - p);
    diffuse = uAmbient * m0.x;
    specular = vec3(0.0);
    plain = vec4(0.0);
    for (int i = 0; i < uLightCount; i++) {
        int kind = int(uLightPos[i].w + 0.5);
        vec3 toLight;
        float share = 1.0;
        if (kind == 0) {
            toLight = -uLightAim[i].xyz;
        } else {
            vec3 d = (kind == 3 ? uEye : uLightPos[i].xyz) - p;
            float distance = max(length(d), 1e-6);
            toLight = d / distance;
            if (kind != 3) {
                if (uLightAim[i].w > 2.5) share = min(1.0, 4.0 / (distance * distance));
                else if (uLightAim[i].w > 1.5) share = 1.0 / (distance * distance);
                else if (uLightAim[i].w > 0.5) share = 1.0 / distance;
#ifdef WITH_PHOTOMETRY
                if (uLightZero[i].w >= 0.0)
                    share *= Photometric(int(uLightZero[i].w + 0.5), -toLight, uLightAim[i].xyz,
                                         uLightZero[i].xyz);
#endif
            }
#ifdef WITH_SPOTS
            if (kind == 2) {
                float c = dot(-toLight, uLightAim[i].xyz);
                vec4 cone = uLightCone[i];
                float t = clamp((c - cone.x) / max(cone.y - cone.x, 1e-6), 0.0, 1.0);
                share *= t * t * (3.0 - 2.0 * t);
                if (cone.z > 0.0 && cone.w > 0.0) {
                    float a = acos(clamp(c, -1.0, 1.0)) / cone.w;
                    share *= pow(max(0.0, 1.0 - a * a), cone.z);
                }
            }
#endif
        }
        if (share <= 0.0) continue;
        vec3 light = uLightPower[i].rgb * share;
        float cosine = dot(n, toLight);
        if (cosine <= 0.0) {
            // Frosted glass lets light from behind through, scattered.
            diffuse += light * (m4.z * -cosine);
            continue;
        }
        diffuse += light * (m0.y * cosine);
        if (m0.z > 0.0) {
            float lobe;
            if (m4.w > 0.5) {
                vec3 mirrored = n * (2.0 * dot(n, toEye)) - toEye;
                lobe = pow(max(0.0, dot(mirrored, toLight)), m0.w);
            } else {
                lobe = pow(max(0.0, dot(n, normalize(toEye + toLight))), m0.w);
            }
            specular += light * (m0.z * lobe);
        }
    }
#ifdef WITH_MIRRORS
    if (model < kMetal) return;
    float cosine = max(0.0, dot(n, toEye));
    vec3 mirrored = normalize(n * (2.0 * dot(n, toEye)) - toEye);
    vec3 imagined = SkyAndGround(vec3(0.75, 0.8, 0.9), vec3(0.25, 0.22, 0.2), mirrored);
    if (model == kChrome) {
        plain.rgb += SkyAndGround(MaterialTexel(6).rgb, MaterialTexel(7).rgb,
                                  mirrored);
    } else if (model == kMetal || model == kMirror) {
        diffuse += imagined * m4.x;
    } else if (model == kConductor) {
        vec3 f0 = MaterialTexel(5).rgb;
        plain.rgb += vec3(Schlick(f0.r, cosine), Schlick(f0.g, cosine), Schlick(f0.b, cosine)) *
                     (m4.x * imagined);
    } else if (model == kGlass) {
        float reflected = m4.x * (0.3 + 0.7 * Schlick(0.0, cosine));
        plain.rgb += imagined * reflected;
        plain.a = m4.y * (1.0 - reflected);
    }
#endif
}
)";

// The surface program is made twice: lit by the vertex (BY_VERTEX: the lighting passed on, for
// the Gouraud, smooth, one-colour and normal looks) and lit by the pixel (the place passed on);
// each passes on only what it needs, which spares the rasteriser interpolating the rest.
const char kSurfaceVertex[] = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColour;
uniform mat4 uClip;
uniform int uMode;
uniform int uVertexColours;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColour;
#ifdef BY_VERTEX
out vec3 vFrontDiffuse;
out vec3 vFrontSpecular;
out vec4 vFrontPlain;
out vec3 vBackDiffuse;
out vec3 vBackSpecular;
out vec4 vBackPlain;
#else
out vec3 vPosition;
#endif

void main()
{
    gl_Position = uClip * vec4(aPosition, 1.0);
    vNormal = aNormal;
    vUv = aUv;
    vColour = uVertexColours != 0 ? aColour.rgb : MaterialTexel(2).rgb;
#ifdef BY_VERTEX
    vFrontDiffuse = vec3(0.0);
    vFrontSpecular = vec3(0.0);
    vFrontPlain = vec4(0.0);
    vBackDiffuse = vec3(0.0);
    vBackSpecular = vec3(0.0);
    vBackPlain = vec4(0.0);
    if (uMode == 0) {
        Shade(aPosition, aNormal, vFrontDiffuse, vFrontSpecular, vFrontPlain);
        Shade(aPosition, -aNormal, vBackDiffuse, vBackSpecular, vBackPlain);
    }
#else
    vPosition = aPosition;
#endif
}
)";

// See-through surfaces are drawn over what lies behind them, which shows through by the share
// the second output gives per colour (dual-source blending); without it by their mean share.
const char kSurfaceFragment[] = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vColour;
#ifdef BY_VERTEX
in vec3 vFrontDiffuse;
in vec3 vFrontSpecular;
in vec4 vFrontPlain;
in vec3 vBackDiffuse;
in vec3 vBackSpecular;
in vec4 vBackPlain;
#else
in vec3 vPosition;
#endif
uniform int uMode;
uniform int uTextured;
uniform sampler2D uPicture;
uniform vec2 uPictureOffset;
uniform vec4 uColour;
uniform int uTranslucent;
#ifdef DUAL_SOURCE
layout(location = 0, index = 0) out vec4 fragColour;
layout(location = 0, index = 1) out vec4 fragBehind;
#else
out vec4 fragColour;
#endif

void Emit(vec3 colour, vec3 behind)
{
#ifdef DUAL_SOURCE
    fragColour = vec4(colour, 1.0);
    fragBehind = vec4(behind, 1.0);
#else
    fragColour = vec4(colour, 1.0 - (behind.r + behind.g + behind.b) / 3.0);
#endif
}

void main()
{
#ifdef BY_VERTEX
    if (uMode == 3) {
        Emit(uColour.rgb, vec3(0.0));
        return;
    }
    if (uMode == 4) {
        vec3 facing = normalize(vNormal);
        if (!gl_FrontFacing) facing = -facing;
        Emit(facing * 0.5 + 0.5, vec3(0.0));
        return;
    }
    vec3 diffuse = gl_FrontFacing ? vFrontDiffuse : vBackDiffuse;
    vec3 specular = gl_FrontFacing ? vFrontSpecular : vBackSpecular;
    vec4 plain = gl_FrontFacing ? vFrontPlain : vBackPlain;
#else
    vec3 n;
    if (uMode == 2) {
        n = normalize(cross(dFdx(vPosition), dFdy(vPosition)));
        vec3 toEye = uOrtho != 0 ? -uForward : uEye - vPosition;
        if (dot(n, toEye) < 0.0) n = -n;
    } else {
        n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
    }
    vec3 diffuse, specular;
    vec4 plain;
    Shade(vPosition, n, diffuse, specular, plain);
#endif
    vec3 base = vColour;
    if (uTextured != 0) {
        vec2 t = vUv + uPictureOffset;
        base = texture(uPicture, vec2(t.x, 1.0 - t.y)).rgb;
    }
    vec3 tint = uMat[1].w > 0.5 ? base : uMat[1].rgb;
    vec3 colour = base * diffuse + tint * specular + plain.rgb;
    if (uTranslucent == 0) {
        Emit(colour, vec3(0.0));
        return;
    }
    // A partly present surface shows only in part; glass lets light through in its own colour,
    // its brightest component whole.
    vec3 passes = uMat[3].rgb;
    vec3 behind = passes;
    if (plain.a > 0.0) {
        float top = max(base.r, max(base.g, base.b));
        vec3 glass = (top > 0.0 ? base / top : vec3(1.0)) * plain.a;
        behind = max(behind, glass);
    }
    Emit(colour * (vec3(1.0) - passes), behind);
}
)";

// Colour and picture coordinates go through untouched and there is no lighting, so this text needs
// nothing from kCommon. Its inputs share names with the surface shader's, which lets Link give
// them the same attribute numbers.
const char kLinesVertex[] = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColour;
uniform mat4 uClip;
out vec4 vColour;
out vec2 vUv;
void main()
{
    gl_Position = uClip * vec4(aPosition, 1.0);
    vColour = aColour;
    vUv = aUv;
}
)";

// A picture wins over both colours. Otherwise the alpha of uColour is a switch, not an opacity
// test: (1, 0, 0, 1) draws everything red, while (1, 0, 0, 0) leaves each vertex its own colour.
// The picture is read at vUv as given, whereas the surface shader flips the vertical coordinate,
// so the two expect opposite vertical directions.
const char kLinesFragment[] = R"(
in vec4 vColour;
in vec2 vUv;
uniform vec4 uColour;
uniform int uTextured;
uniform sampler2D uPicture;
out vec4 fragColour;
void main()
{
    if (uTextured != 0)
        fragColour = vec4(texture(uPicture, vUv).rgb, 1.0);
    else
        fragColour = uColour.a > 0.0 ? uColour : vColour;
}
)";

// Gives a compiled shader that the caller must delete, or 0 after deleting the failed one itself.
// The compiler's log is not fetched, so a caller learns only that it failed.
unsigned Compile(const Api& gl, GLenum kind, const std::string& source)
{
    unsigned shader = gl.glCreateShader(kind);
    const char* text = source.c_str();
    // The null length array tells OpenGL that the text ends at its zero byte. OpenGL copies the
    // text during the call, so the source string need not outlive this function.
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    // Starting from 0 matters: if no shader could be created, the query raises an error and leaves
    // ok untouched, so that case also ends as a failure. Deleting shader 0 is silently ignored.
    GLint ok = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Joins the prefix to both stages and links them. The prefix must come first because GLSL allows
// only blanks and comments before #version, so neither text may carry a #version of its own. The
// caller owns the program returned; 0 means that a stage or the link failed.
unsigned Link(const Api& gl, const std::string& version, const std::string& vertex,
              const std::string& fragment)
{
    unsigned vs = Compile(gl, GL_VERTEX_SHADER, version + vertex);
    unsigned fs = Compile(gl, GL_FRAGMENT_SHADER, version + fragment);
    // Both stages are compiled before this test, so one may have succeeded while the other failed;
    // the good one has to be deleted here or it would leak.
    if (!vs || !fs) {
        if (vs) gl.glDeleteShader(vs);
        if (fs) gl.glDeleteShader(fs);
        return 0;
    }
    unsigned program = gl.glCreateProgram();
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    // Attribute numbers take effect only at the next link, so they have to be bound before
    // glLinkProgram. Fixed numbers let one vertex layout serve every program. Binding a name the
    // shader lacks, such as aNormal in the line program, is no error.
    gl.glBindAttribLocation(program, kAttrPosition, "aPosition");
    gl.glBindAttribLocation(program, kAttrNormal, "aNormal");
    gl.glBindAttribLocation(program, kAttrUv, "aUv");
    gl.glBindAttribLocation(program, kAttrColour, "aColour");
    // This settles the output for texts that give it no location. Where DUAL_SOURCE is set, the
    // surface shader's own layout qualifiers take precedence over this call.
    gl.glBindFragDataLocation(program, 0, "fragColour");
    gl.glLinkProgram(program);
    // A deleted shader that is still attached is only marked; OpenGL frees it together with the
    // program. Doing it before the link check covers success and failure alike.
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        gl.glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Makes the prefix both stages of a program share. Each line has to end in a newline, since
// #version and #define are line directives and more defines may be appended after it.
std::string Version(const Api& gl)
{
    // The choice also decides how see-through surfaces reach the blender. With DUAL_SOURCE the
    // share passing is a second output per colour; otherwise only its mean goes into alpha, so
    // shares of 0.9, 0.6 and 0.3 give an alpha of 1 - 0.6 = 0.4. The blend function set for
    // drawing must match.
    std::string version = gl.core ? "#version 330 core\n#define DUAL_SOURCE\n" : "#version 130\n";
    // The sizes come from the C++ constants so that the uniform array and the photometry lookup
    // agree with the code that fills them. Photometric blends between neighbouring entries and
    // clamps to the size less 2, so both table sizes must be at least 2.
    return version + "#define TEXELS " + std::to_string(kMaterialTexels) + "\n#define PHOTO_V " +
           std::to_string(kPhotometryColumns) + "\n#define PHOTO_H " +
           std::to_string(kPhotometryRows) + "\n";
}

// Each feature bit turns on one guarded block of Shade. Leaving a bit out changes the picture if
// the scene needs it: without spots a spot light shines like a point light, without photometry its
// band is ignored, and without mirrors Shade returns no plain light, so glass shows nothing behind
// it by its transmission.
unsigned LinkSurface(const Api& gl, bool byVertex, unsigned features)
{
    std::string version = Version(gl);
    // The define decides which values pass between the stages, so both must get the same prefix or
    // their inputs and outputs would not match at the link. Modes 3 and 4, the one-colour and
    // normal looks, are handled only in this variant.
    if (byVertex) version += "#define BY_VERTEX\n";
    if (features & kFeaturePhotometry) version += "#define WITH_PHOTOMETRY\n";
    if (features & kFeatureSpots) version += "#define WITH_SPOTS\n";
    if (features & kFeatureMirrors) version += "#define WITH_MIRRORS\n";
    // kCommon goes ahead of each stage because both use its uniforms and functions, and GLSL needs
    // them declared before use. A single copy also keeps the uniform declarations identical, which
    // linking demands.
    return Link(gl, version, std::string(kCommon) + kSurfaceVertex,
                std::string(kCommon) + kSurfaceFragment);
}

}  // namespace

// The first call needs a current context and does all the work; later calls ignore the argument
// and return the same object. Check ok before using the programs, since after a failure some names
// may still be nonzero.
const Programs& GetPrograms(const Api& gl)
{
    static Programs programs;
    static bool tried = false;
    if (tried) return programs;
    // Set before linking, so a failed attempt is remembered too and is not repeated at every call.
    tried = true;
    programs.byVertex = LinkSurface(gl, true, kAllFeatures);
    programs.byPixel = LinkSurface(gl, false, kAllFeatures);
    programs.lines = Link(gl, Version(gl), kLinesVertex, kLinesFragment);
    programs.ok = programs.byVertex && programs.byPixel && programs.lines;
    return programs;
}

namespace {
// Read at each SurfaceProgram call, so a change applies from the next request; cut-down programs
// already made are kept for when it is turned off again.
bool gFullPrograms = false;
}  // namespace

void SetFullSurfacePrograms(bool full) { gFullPrograms = full; }

// The program stays owned by the cache, so callers must not delete it. The first request for a
// combination compiles and links on the spot; later ones are a table lookup. The result can be 0
// only if the full program for the same kind of lighting failed as well.
unsigned SurfaceProgram(const Api& gl, bool byVertex, unsigned features)
{
    const Programs& full = GetPrograms(gl);
    // The mask keeps unknown bits out, because the value is used below as an array index and must
    // not exceed kAllFeatures.
    features = gFullPrograms ? kAllFeatures : features & kAllFeatures;
    if (features == kAllFeatures) return byVertex ? full.byVertex : full.byPixel;
    // The first index is 0 for lighting by the pixel and 1 by the vertex, the second the feature
    // bits as a plain number. The full set has returned already, so its slot is never filled.
    static unsigned made[2][kAllFeatures + 1] = {};
    static bool tried[2][kAllFeatures + 1] = {};
    unsigned& program = made[byVertex][features];
    // A separate flag is needed because 0 in made could mean either not yet tried or failed;
    // without it a failing variant would be compiled again at every request.
    if (!tried[byVertex][features]) {
        tried[byVertex][features] = true;
        program = LinkSurface(gl, byVertex, features);
    }
    if (program) return program;
    // The full program contains every guarded block, so it can stand in for any cut-down one at
    // the cost of extra work for the shader.
    return byVertex ? full.byVertex : full.byPixel;
}

}  // namespace lads::gl
