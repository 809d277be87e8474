#include "libs/lads/gl/shaders.h"

#include <string>

namespace lads::gl {
namespace {

// The material table: four texels a material, `uRows` materials a column of four.
//   0: ambient, diffuse, specular factor, highlight exponent
//   1: specular colour, 1 when highlights take the surface's colour
//   2: mean colour, 1 for the mirrored-ray lobe
//   3: opacity
const char kCommon[] = R"(
uniform sampler2D uMaterials;
uniform int uRows;
uniform vec3 uEye;
uniform vec3 uForward;
uniform int uOrtho;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz place, w kind: 0 distant, 1 point, 2 spot, 3 eye
uniform vec4 uLightAim[8];    // xyz where it shines, w fall-off: 0 none, 1 linear, 2 square
uniform vec4 uLightPower[8];  // colour times intensity
uniform vec4 uLightCone[8];   // spot: cos outer, cos inner, beam, half cone

vec4 MaterialTexel(float material, int k)
{
    int id = int(material + 0.5);
    return texelFetch(uMaterials, ivec2(4 * (id / uRows) + k, id - uRows * (id / uRows)), 0);
}

void Shade(vec3 p, vec3 n, vec4 m0, float mirroredLobe, out vec3 diffuse, out vec3 specular)
{
    vec3 toEye = uOrtho != 0 ? -uForward : normalize(uEye - p);
    diffuse = uAmbient * m0.x;
    specular = vec3(0.0);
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
                if (uLightAim[i].w > 1.5) share = 1.0 / (distance * distance);
                else if (uLightAim[i].w > 0.5) share = 1.0 / distance;
            }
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
        }
        float cosine = dot(n, toLight);
        if (cosine <= 0.0 || share <= 0.0) continue;
        vec3 light = uLightPower[i].rgb * share;
        diffuse += light * (m0.y * cosine);
        if (m0.z > 0.0) {
            float lobe;
            if (mirroredLobe > 0.5) {
                vec3 mirrored = n * (2.0 * dot(n, toEye)) - toEye;
                lobe = pow(max(0.0, dot(mirrored, toLight)), m0.w);
            } else {
                lobe = pow(max(0.0, dot(n, normalize(toEye + toLight))), m0.w);
            }
            specular += light * (m0.z * lobe);
        }
    }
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
in float aMaterial;
in float aFlags;
uniform mat4 uClip;
uniform int uMode;
uniform int uVertexColours;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColour;
flat out float vFlags;
// The material's factors, the same over a triangle: no lookup by the pixel.
flat out vec4 vM0;
flat out vec4 vM1;
flat out vec2 vM23;  // the highlight lobe and the opacity
#ifdef BY_VERTEX
out vec3 vFrontDiffuse;
out vec3 vFrontSpecular;
out vec3 vBackDiffuse;
out vec3 vBackSpecular;
#else
out vec3 vPosition;
#endif

void main()
{
    gl_Position = uClip * vec4(aPosition, 1.0);
    vNormal = aNormal;
    vUv = aUv;
    vFlags = aFlags;
    vec4 m2 = MaterialTexel(aMaterial, 2);
    vColour = uVertexColours != 0 ? aColour.rgb : m2.rgb;
    vM0 = MaterialTexel(aMaterial, 0);
    vM1 = MaterialTexel(aMaterial, 1);
    vM23 = vec2(m2.w, MaterialTexel(aMaterial, 3).x);
#ifdef BY_VERTEX
    vFrontDiffuse = vec3(0.0);
    vFrontSpecular = vec3(0.0);
    vBackDiffuse = vec3(0.0);
    vBackSpecular = vec3(0.0);
    if (uMode == 0) {
        Shade(aPosition, aNormal, vM0, m2.w, vFrontDiffuse, vFrontSpecular);
        Shade(aPosition, -aNormal, vM0, m2.w, vBackDiffuse, vBackSpecular);
    }
#else
    vPosition = aPosition;
#endif
}
)";

const char kSurfaceFragment[] = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vColour;
flat in float vFlags;
flat in vec4 vM0;
flat in vec4 vM1;
flat in vec2 vM23;
#ifdef BY_VERTEX
in vec3 vFrontDiffuse;
in vec3 vFrontSpecular;
in vec3 vBackDiffuse;
in vec3 vBackSpecular;
#else
in vec3 vPosition;
#endif
uniform int uMode;
uniform int uTextured;
uniform sampler2D uPicture;
uniform vec2 uPictureOffset;
uniform vec4 uColour;
uniform int uTranslucent;
out vec4 fragColour;

void main()
{
    // Sidedness 2: the front only.
    if (vFlags > 0.5 && !gl_FrontFacing) discard;
#ifdef BY_VERTEX
    if (uMode == 3) {
        fragColour = uColour;
        return;
    }
    if (uMode == 4) {
        vec3 facing = normalize(vNormal);
        if (!gl_FrontFacing) facing = -facing;
        fragColour = vec4(facing * 0.5 + 0.5, 1.0);
        return;
    }
    vec3 diffuse = gl_FrontFacing ? vFrontDiffuse : vBackDiffuse;
    vec3 specular = gl_FrontFacing ? vFrontSpecular : vBackSpecular;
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
    Shade(vPosition, n, vM0, vM23.x, diffuse, specular);
#endif
    vec3 base = vColour;
    if (uTextured != 0) {
        vec2 t = vUv + uPictureOffset;
        base = texture(uPicture, vec2(t.x, 1.0 - t.y)).rgb;
    }
    vec3 tint = vM1.w > 0.5 ? base : vM1.rgb;
    float alpha = uTranslucent != 0 ? vM23.y : 1.0;
    fragColour = vec4(base * diffuse + tint * specular, alpha);
}
)";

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

unsigned Compile(const Api& gl, GLenum kind, const std::string& source)
{
    unsigned shader = gl.glCreateShader(kind);
    const char* text = source.c_str();
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    GLint ok = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned Link(const Api& gl, const std::string& version, const std::string& vertex,
              const std::string& fragment)
{
    unsigned vs = Compile(gl, GL_VERTEX_SHADER, version + vertex);
    unsigned fs = Compile(gl, GL_FRAGMENT_SHADER, version + fragment);
    if (!vs || !fs) {
        if (vs) gl.glDeleteShader(vs);
        if (fs) gl.glDeleteShader(fs);
        return 0;
    }
    unsigned program = gl.glCreateProgram();
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    gl.glBindAttribLocation(program, kAttrPosition, "aPosition");
    gl.glBindAttribLocation(program, kAttrNormal, "aNormal");
    gl.glBindAttribLocation(program, kAttrUv, "aUv");
    gl.glBindAttribLocation(program, kAttrColour, "aColour");
    gl.glBindAttribLocation(program, kAttrMaterial, "aMaterial");
    gl.glBindAttribLocation(program, kAttrFlags, "aFlags");
    gl.glBindFragDataLocation(program, 0, "fragColour");
    gl.glLinkProgram(program);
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

}  // namespace

const Programs& GetPrograms(const Api& gl)
{
    static Programs programs;
    static bool tried = false;
    if (tried) return programs;
    tried = true;
    std::string version = gl.core ? "#version 330 core\n" : "#version 130\n";
    const std::string vertex = std::string(kCommon) + kSurfaceVertex;
    const std::string fragment = std::string(kCommon) + kSurfaceFragment;
    const std::string byVertex = version + "#define BY_VERTEX\n";
    programs.byVertex = Link(gl, byVertex, vertex, fragment);
    programs.byPixel = Link(gl, version, vertex, fragment);
    programs.lines = Link(gl, version, kLinesVertex, kLinesFragment);
    programs.ok = programs.byVertex && programs.byPixel && programs.lines;
    return programs;
}

}  // namespace lads::gl
