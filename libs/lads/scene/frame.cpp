// BuildFrame: the installed scene flattened into the frame of render/frame.h.
#include "libs/lads/render/frame.h"

#include <cmath>
#include <map>

#include "libs/lads/core/controls.h"
#include "libs/lads/core/registry.h"
#include "libs/lads/scene/average.h"
#include "libs/lads/scene/store.h"
#include "libs/lads/scene/tessellate.h"

namespace lads {
namespace {

// Flattens the installed scene into plain arrays of vertices, triangles, segments, objects,
// materials and lights. BuildFrame resets the frame, derives the view and copies the controls,
// then sends each member of the primitive list through Builder: Visit composes transforms and
// inherited settings down the instances, Leaf tessellates and appends. Snapshot copies shaders
// into FrameShader, whose accessors look arguments up by name and give zero, null or empty text on
// a miss. The view has to be derived before the walk, because view-dependent faceting and eye
// lights read it.
constexpr int kDeepest = 64;
// Counted from 0 at the outermost shader, so at most five levels are copied. The limit also ends
// the recursion when shaders name each other in a loop.
constexpr int kDeepestShader = 4;

const ArgValue kNoValue;
const std::string kNoText;

// Copies the argument values, so a later SetShaderArg does not change a frame already built. The
// result is null for a handle that names neither shader nor interface; at depth 0 a live one gives
// a non-null copy, which BuildFrame and ExecuteRenderStyle rely on.
std::shared_ptr<const FrameShader> Snapshot(LtHandle handle, int depth)
{
    ShaderObject* s = FindShaderLike(handle);
    if (!s || depth > kDeepestShader) return nullptr;
    auto out = std::make_shared<FrameShader>();
    out->handle = handle;
    out->shaderClass = s->spec->shaderClass;
    out->name = s->spec->name;
    out->spec = s->spec;
    out->args = s->args;
    for (size_t i = 0; i < s->args.size(); i++) out->set.push_back(s->IsSet(i));
    // Runs parallel to args: an entry is filled for a nested shader and stays null otherwise, so
    // FrameShader::Shader can use the same index for both.
    out->shaders.resize(s->args.size());
    for (size_t i = 0; i < s->args.size(); i++)
        if (s->args[i].kind == ArgKind::Shader)
            out->shaders[i] = Snapshot(s->args[i].handle, depth + 1);
    return out;
}

// The state of one walk. BuildFrame fills it by position, so the order of the fields matters. The
// two maps remember which handles were copied already, so primitives that share a material or
// texture space share one copy in the frame.
struct Builder {
    Frame& frame;
    FacetCriteria criteria;
    bool viewDependent;
    bool reverseMirrored;
    std::map<LtHandle, uint32_t> materials;
    std::map<LtHandle, std::shared_ptr<const FrameShader>> spaces;

    // Gives the index in frame.materials, adding the material on first use. A handle that names no
    // material still gets an entry, with the defaults of FrameMaterial, so the index is valid
    // either way.
    uint32_t Material(LtHandle handle)
    {
        auto it = materials.find(handle);
        if (it != materials.end()) return it->second;
        FrameMaterial m;
        m.handle = handle;
        if (auto* mo = Find<MaterialObject>(handle)) {
            for (int i = 0; i < 3; i++) m.colour[i] = mo->colour[i];
            m.colourShader = Snapshot(mo->shaders[kSlotColour].get(), 0);
            m.reflectance = Snapshot(mo->shaders[kSlotReflectance].get(), 0);
            m.transparency = Snapshot(mo->shaders[kSlotTransparency].get(), 0);
            m.displacement = Snapshot(mo->shaders[kSlotDisplacement].get(), 0);
        }
        AverageColour(m, m.average);
        uint32_t index = uint32_t(frame.materials.size());
        frame.materials.push_back(std::move(m));
        materials[handle] = index;
        return index;
    }

    std::shared_ptr<const FrameShader> Space(LtHandle handle)
    {
        if (!handle) return nullptr;
        auto it = spaces.find(handle);
        if (it != spaces.end()) return it->second;
        return spaces[handle] = Snapshot(handle, 0);
    }

    // Pixels per drawing unit at a point, for faceting by the picture; 0 when it does not apply.
    double PixelsPerUnit(Vec3 at) const
    {
        const FrameView& v = frame.view;
        if (!viewDependent || criteria.imageFlatness <= 0) return 0;
        double t = std::tan(v.angle * 3.141592653589793 / 360);
        // An orthographic picture has the same scale at every depth, so the target distance takes
        // the place of the distance to the eye.
        double distance =
            v.projection == LI_PROJ_ORTHOGRAPHIC ? v.targetDistance : Length(at - Vec3::Of(v.eye));
        // Half the picture in pixels over half the width seen at that distance. Width 800, angle
        // 90 (t is 1) and distance 10 give 400 / 1 / 10 = 40 pixels per unit.
        return t > 0 && distance > 0 ? (v.width / 2.0) / t / distance : 0;
    }

    // What an instance hands down. Visit takes it by value, so a change in one branch does not
    // reach its siblings.
    struct Inherited {
        LtHandle material = 0;
        LtHandle space = 0;
        Mat4 spaceMatrix;  // object space of the texture space: the primitive that holds it
        uint32_t sidedness = 0;
        bool shadow = true;
    };

    // Goes from one primitive down to its leaves. The top handle is passed on unchanged, so a leaf
    // records which list member it came from. The depth limit ends references that lead back to
    // themselves.
    void Visit(LtHandle handle, LtHandle top, const Mat4& above, Inherited in, int depth)
    {
        PrimitiveObject* p = Find<PrimitiveObject>(handle);
        if (!p || depth > kDeepest) return;
        // The primitive's own transform applies first, then what is above it; the other order
        // would misplace nested instances.
        Mat4 world = PrimitiveMatrix(*p) * above;
        // The innermost material wins, but the default material counts as none, so an instance's
        // material still reaches a leaf that carries the default.
        if (p->material.get() && p->material.get() != Scene().defaultMaterial &&
            Find<MaterialObject>(p->material.get()))
            in.material = p->material.get();
        if (p->textureSpace.get() && FindShaderLike(p->textureSpace.get())) {
            in.space = p->textureSpace.get();
            in.spaceMatrix = world;
        }
        // Zero means not stated and lets the value from above through.
        if (p->sidedness) in.sidedness = p->sidedness;
        // One primitive on the path without shadows switches them off for its leaves; nothing
        // further down can switch them on again.
        in.shadow = in.shadow && p->shadowCast;
        if (p->shape == Shape::Instance) {
            if (auto* list = Find<PrimitiveListObject>(p->reference.get())) {
                for (auto& m : list->members) Visit(m->get(), top, world, in, depth + 1);
            } else {
                Visit(p->reference.get(), top, world, in, depth + 1);
            }
            return;
        }
        Leaf(*p, handle, top, world, in);
    }

    // Appends one leaf. The object itself is pushed last, so until then frame.objects.size() is
    // the index it will get, and the triangles and segments are labelled with that.
    void Leaf(const PrimitiveObject& p, LtHandle handle, LtHandle top, const Mat4& world,
              const Inherited& in)
    {
        // The texture space's object space is that of the primitive holding it, else the leaf's.
        Mat4 objectSpace = in.space ? in.spaceMatrix : world;
        LocalMesh mesh;
        Vec3 centre = MapPoint(world, p.IsSurface() ? p.data.p[0] : Vec3 {});
        Tessellate(p, criteria, PixelsPerUnit(centre), &mesh);

        FrameObject obj;
        obj.primitive = handle;
        obj.topLevel = top;
        obj.type = p.Type();
        obj.material = Material(in.material ? in.material : Scene().defaultMaterial);
        obj.textureSpace = Space(in.space);
        for (int i = 0; i < 16; i++) obj.toWorld[i] = objectSpace.m[i];
        obj.sidedness = in.sidedness;
        obj.castsShadow = in.shadow;
        obj.hasNormals = !mesh.normals.empty();
        obj.hasTexture = mesh.hasTexture;
        obj.firstVertex = uint32_t(frame.vertices.size());
        obj.firstTriangle = uint32_t(frame.triangles.size());
        obj.firstSegment = uint32_t(frame.segments.size());

        // From the leaf's space into the world, and from the world into the object space.
        Mat4 normals = NormalMatrix(world);
        Mat4 toLocal = Mat4::Identity();
        bool sameSpace = true;
        // An exact comparison will do, as objectSpace is a plain copy of world when the leaf holds
        // the space or there is none. Local positions are then taken over without rounding from an
        // inverse.
        for (int i = 0; i < 16; i++) sameSpace = sameSpace && objectSpace.m[i] == world.m[i];
        // With the holder moved by 5 in x and the leaf by a further 2, the leaf's origin lies at 7
        // in the world and at 2 in the object space.
        if (!sameSpace) toLocal = world * Invert(objectSpace);
        Mat4 localNormals = NormalMatrix(toLocal);
        const uint32_t base = obj.firstVertex;
        for (size_t v = 0; v < mesh.positions.size(); v++) {
            FrameVertex fv {};
            Vec3 pos = MapPoint(world, mesh.positions[v]);
            Vec3 lp = sameSpace ? mesh.positions[v] : MapPoint(toLocal, mesh.positions[v]);
            Vec3 n =
                mesh.normals.empty() ? Vec3 {} : Normalize(MapDirection(normals, mesh.normals[v]));
            Vec3 ln = mesh.normals.empty() ? Vec3 {}
                                           : Normalize(MapDirection(localNormals, mesh.normals[v]));
            for (int a = 0; a < 3; a++) {
                fv.position[a] = float(pos[a]);
                fv.normal[a] = float(n[a]);
                fv.local[a] = float(lp[a]);
                fv.localNormal[a] = float(ln[a]);
            }
            fv.uv[0] = float(mesh.uv[v].x);
            fv.uv[1] = float(mesh.uv[v].y);
            fv.weld = base + mesh.weld[v];
            frame.vertices.push_back(fv);
        }
        // A mirroring transform turns the facets' order; the kit keeps their front in front.
        bool flip = reverseMirrored && Det3(world) < 0;
        for (const Corner3& t : mesh.triangles) {
            FrameTriangle ft {};
            ft.v[0] = base + t.a;
            ft.v[1] = base + (flip ? t.c : t.b);
            ft.v[2] = base + (flip ? t.b : t.c);
            ft.material = obj.material;
            ft.object = uint32_t(frame.objects.size());
            // One bit per edge: 1 for a-b, 2 for b-c, 4 for c-a. When b and c are swapped, 1
            // becomes 4, because a-b is now the third edge, while 2 stays in place.
            uint8_t e = t.outlineEdges;
            if (flip)  // edges a-b, b-c, c-a become a-c, c-b, b-a
                e = uint8_t(((e & 4) ? 1 : 0) | ((e & 2) ? 2 : 0) | ((e & 1) ? 4 : 0));
            ft.flags = uint8_t((mesh.normals.empty() ? kTriangleFlat : 0) | e << 1);
            frame.triangles.push_back(ft);
        }
        for (size_t s = 0; s + 1 < mesh.segments.size(); s += 2)
            frame.segments.push_back({{base + mesh.segments[s], base + mesh.segments[s + 1]},
                                      uint32_t(frame.objects.size())});
        obj.vertexCount = uint32_t(frame.vertices.size()) - obj.firstVertex;
        obj.triangleCount = uint32_t(frame.triangles.size()) - obj.firstTriangle;
        obj.segmentCount = uint32_t(frame.segments.size()) - obj.firstSegment;
        frame.objects.push_back(std::move(obj));
    }
};

void ReadLight(FrameLight& l)
{
    const FrameShader& s = *l.shader;
    const std::string& n = s.name;
    l.type = n == "ambient"       ? LightType::Ambient
             : n == "eye"         ? LightType::Eye
             : n == "distant"     ? LightType::Distant
             : n == "point"       ? LightType::Point
             : n == "spot"        ? LightType::Spot
             : n == "goniometric" ? LightType::Goniometric
                                  : LightType::Other;
    // Triple writes zeros for a missing argument, so the check keeps the colour the light started
    // with.
    if (s.Find("colour")) s.Triple("colour", l.colour);
    l.intensity = s.Float("intensity");
    float loc[3] = {0, 0, 0}, to[3] = {0, 0, 0};
    bool hasTo = s.Find("to") != nullptr;
    if (s.Find("location")) s.Triple("location", loc);
    if (hasTo) s.Triple("to", to);
    for (int i = 0; i < 3; i++) l.location[i] = loc[i];
    // A light at (0, 0, 10) aimed at the origin gets the direction (0, 0, -1). Without a target,
    // or with one that yields no length, the initial direction stays.
    Vec3 dir = Normalize(Vec3::Of(to) - Vec3::Of(loc));
    if (hasTo && Length(dir) > 0)
        l.direction[0] = dir.x, l.direction[1] = dir.y, l.direction[2] = dir.z;
    // The fallback at the end of each line is for arguments this shader does not have. One that it
    // has but that was not set gives its catalogue default, which InitShader stored.
    l.coneAngle = s.Find("cone angle") ? s.Float("cone angle") : 0;
    l.coneDelta = s.Find("cone delta angle") ? s.Float("cone delta angle") : 0;
    l.beamDistribution = s.Find("beam distribution") ? s.Float("beam distribution") : 0;
    l.fallOff = s.Find("fall off") ? s.Int("fall off") : 0;
    l.shadowType = s.Find("shadow type") ? s.Int("shadow type") : 1;
    l.shadowSoftness = s.Find("shadow softness") ? s.Float("shadow softness") : 0;
    l.shadowResolution = s.Find("shadow resolution") ? s.Int("shadow resolution") : 256;
    l.shadowQuality = s.Find("shadow quality") ? s.Int("shadow quality") : 5;
    l.scattering = s.Find("scattering") && s.Bool("scattering");
    l.intensityUnits = s.Find("intensity units") ? s.Int("intensity units") : 0;
    if (l.type == LightType::Goniometric) l.fileName = s.Text("file name");
    if (s.Find("equator zero")) {
        float e[3];
        s.Triple("equator zero", e);
        for (int i = 0; i < 3; i++) l.equatorZero[i] = e[i];
    }
}

}  // namespace

std::shared_ptr<const FrameShader> SnapshotShader(LtHandle handle) { return Snapshot(handle, 0); }

// Names and values are matched by position in the catalogue entry. The pointer leads into args,
// which lets Shader recover the index from it.
const ArgValue* FrameShader::Find(std::string_view argument) const
{
    if (!spec) return nullptr;
    for (size_t i = 0; i < spec->args.size() && i < args.size(); i++)
        if (argument == spec->args[i].name) return &args[i];
    return nullptr;
}

float FrameShader::Float(std::string_view argument) const { return float(Double(argument)); }

// A missing argument and one that is not a number both give 0; callers that must tell them apart
// ask Find first, as ReadLight does.
double FrameShader::Double(std::string_view argument) const
{
    const ArgValue* v = Find(argument);
    if (!v) return 0;
    switch (v->kind) {
    case ArgKind::Float:
        return v->real;
    case ArgKind::Double:
        return v->dbl;
    case ArgKind::Natural:
        return v->natural;
    case ArgKind::Integer:
    case ArgKind::Enum:
    case ArgKind::Boolean:
    case ArgKind::Mask:
        return v->integer;
    default:
        return 0;
    }
}

// As Double, but fractions are cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
int32_t FrameShader::Int(std::string_view argument) const
{
    const ArgValue* v = Find(argument);
    if (!v) return 0;
    switch (v->kind) {
    case ArgKind::Float:
        return int32_t(v->real);
    case ArgKind::Double:
        return int32_t(v->dbl);
    case ArgKind::Integer:
    case ArgKind::Natural:
    case ArgKind::Enum:
    case ArgKind::Boolean:
    case ArgKind::Mask:
        return v->integer;
    default:
        return 0;
    }
}

bool FrameShader::Bool(std::string_view argument) const { return Int(argument) != 0; }

void FrameShader::Triple(std::string_view argument, float out[3]) const
{
    const ArgValue* v = Find(argument);
    bool triple = v && (v->kind == ArgKind::Colour || v->kind == ArgKind::Vector ||
                        v->kind == ArgKind::Point);
    for (int i = 0; i < 3; i++) out[i] = triple ? v->triple[i] : 0;
}

const std::string& FrameShader::Text(std::string_view argument) const
{
    const ArgValue* v = Find(argument);
    return v && v->kind == ArgKind::String ? v->text : kNoText;
}

uint32_t FrameShader::Handle(std::string_view argument) const
{
    const ArgValue* v = Find(argument);
    return v && (v->kind == ArgKind::Handle || v->kind == ArgKind::Shader) ? v->handle : 0;
}

void* FrameShader::Pointer(std::string_view argument) const
{
    const ArgValue* v = Find(argument);
    return v && v->kind == ArgKind::Buffer ? v->pointer : nullptr;
}

// The distance from the start of args is the argument's index. The result is null for other kinds
// and for a nested shader that Snapshot cut off.
const FrameShader* FrameShader::Shader(std::string_view argument) const
{
    const ArgValue* v = Find(argument);
    if (!v) return nullptr;
    size_t i = size_t(v - args.data());
    return i < shaders.size() ? shaders[i].get() : nullptr;
}

// The frame is cleared before the installed check, so a failed call leaves an empty frame, not the
// previous picture. Null criteria stand for the current facet settings.
LtStatus BuildFrame(uint32_t mode, Frame& frame, const FacetCriteria* criteria)
{
    frame = Frame();
    if (!IsInstalled()) return LI_STATUS_NOT_INITIALISED;
    frame.mode = mode;
    frame.view = Scene().view;
    DeriveView(frame.view);

    FrameControls& c = frame.controls;
    c.raytraceLevel = ControlInt(LI_CONTROL_RAYTRACE_LEVEL);
    c.reflectionReversesVertices = ControlBool(LI_CONTROL_REFLECTION_REVERSES_VERTICES);
    c.hiddenInputMask = uint32_t(ControlInt(LI_CONTROL_HIDDEN_INPUT_MASK));
    c.hiddenEdgeGeometry = ControlBool(LI_CONTROL_HIDDEN_EDGE_GEOMETRY);
    c.driverClear = ControlBool(LI_CONTROL_DRIVER_CLEAR);
    c.facetViewDependent = ControlBool(LI_CONTROL_FACET_VIEW_DEPEND);
    c.facets = criteria ? *criteria : CurrentCriteria();
    c.vrmlFile = LtHandle(ControlInt(LI_CONTROL_VRML_FILE));
    c.vrmlOutputTextures = ControlBool(LI_CONTROL_VRML_OUTPUT_TEXTURES);

    Builder b {frame, c.facets, c.facetViewDependent, c.reflectionReversesVertices, {}, {}};
    // Entered first, so the default material has index 0 even in a scene without primitives.
    b.Material(Scene().defaultMaterial);
    if (auto* list = Find<PrimitiveListObject>(Scene().primitiveList.get()))
        for (auto& m : list->members)
            b.Visit(m->get(), m->get(), Mat4::Identity(), Builder::Inherited {}, 0);

    if (auto* lights = Find<ShaderListObject>(Scene().lightList.get()))
        for (auto& m : lights->members) {
            ShaderObject* s = Find<ShaderObject>(m->get());
            if (!s || s->spec->shaderClass != LI_SHADER_CLASS_LIGHT) continue;
            FrameLight l;
            l.shader = Snapshot(m->get(), 0);
            ReadLight(l);
            // Needs both the flag from CreateShadow and a true argument, unless the light has
            // shadows on already.
            l.shadows = l.shadows || (s->shadow && l.shader->Bool("shadows"));
            // Replaces what ReadLight took from the arguments, so it has to come after it.
            if (l.type == LightType::Eye)
                for (int i = 0; i < 3; i++) {
                    l.location[i] = frame.view.eye[i];
                    l.direction[i] = frame.view.forward[i];
                }
            frame.lights.push_back(std::move(l));
        }
    frame.background = Snapshot(Scene().background.get(), 0);
    frame.foreground = Snapshot(Scene().foreground.get(), 0);
    if (auto* post = Find<ShaderListObject>(Scene().postprocessList.get()))
        for (auto& m : post->members)
            if (auto s = Snapshot(m->get(), 0)) frame.postprocess.push_back(std::move(s));

    // The box starts inside out, so the first vertex sets both ends. Without vertices the bounds
    // keep their initial values.
    if (!frame.vertices.empty()) {
        for (int a = 0; a < 3; a++) {
            frame.boundsMin[a] = 1e300;
            frame.boundsMax[a] = -1e300;
        }
        for (const FrameVertex& v : frame.vertices)
            for (int a = 0; a < 3; a++) {
                frame.boundsMin[a] = std::min(frame.boundsMin[a], double(v.position[a]));
                frame.boundsMax[a] = std::max(frame.boundsMax[a], double(v.position[a]));
            }
    }
    return LI_STATUS_OK;
}

std::unique_ptr<FrameSink> OpenFrameSink()
{
    const DriverHooks& d = GetDriverHooks();
    return d.openSink ? d.openSink() : nullptr;
}

}  // namespace lads
