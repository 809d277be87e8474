#include "tests/support/room3d.h"

#include <initializer_list>
#include <map>
#include <vector>

#include "tests/support/roomplan.h"
#include "tests/support/states3d.h"

namespace room3d {
namespace {

// The room made through the kit's entry points.
class KitMaker : public Maker {
public:
    explicit KitMaker(const Kit& kit) : k_(kit) { }

    ~KitMaker() override
    {
        // The primitives hold their materials now.
        for (auto& s : states_) k_.LiMaterialDestroy(s.second);
    }

    Piece Box(const double lo[3], const double hi[3], const double origin[3],
              const std::string& state) override
    {
        const float o[3] = {float(origin[0]), float(origin[1]), float(origin[2])};
        const float a[3] = {o[0], o[1], o[2]};
        const float b[3] = {float(o[0] + (hi[0] - lo[0])), float(o[1] + (hi[1] - lo[1])),
                            float(o[2] + (hi[2] - lo[2]))};
        const float p[24] = {a[0], a[1], a[2], b[0], a[1], a[2], b[0], b[1],
                             a[2], a[0], b[1], a[2], a[0], a[1], b[2], b[0],
                             a[1], b[2], b[0], b[1], b[2], a[0], b[1], b[2]};
        const uint32_t sizes[6] = {4, 4, 4, 4, 4, 4};
        const uint32_t idx[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4,
                                  2, 3, 7, 6, 1, 2, 6, 5, 0, 4, 7, 3};
        const uint32_t position = LI_VERTEX_POSITION;
        LiTypedValue data {};
        data.type = LI_TYPE_ARRAY;
        data.value.pointer = const_cast<float*>(p);
        LtHandle box = k_.LiPrimitiveCreateMesh(6, sizes, idx, 8, 1, &position, &data);
        Move(box, lo[0] - o[0], lo[1] - o[1], lo[2] - o[2], 0);
        return Dress(box, state);
    }

    Piece Cylinder(const double a[3], const double b[3], double radius,
                   const std::string& state) override
    {
        return Dress(k_.LiPrimitiveCreateCylinder(a, b, radius), state);
    }

    Piece Sphere(const double centre[3], double radius, const std::string& state) override
    {
        return Dress(k_.LiPrimitiveCreateSphere(centre, radius), state);
    }

    Piece Disk(const double centre[3], const double normal[3], double radius,
               const std::string& state) override
    {
        return Dress(k_.LiPrimitiveCreateDisk(centre, normal, 0, radius), state);
    }

    Piece Torus(const double centre[3], const double axis[3], double major, double minor,
                const std::string& state) override
    {
        return Dress(k_.LiPrimitiveCreateTorus(centre, axis, major, minor), state);
    }

    void HalfTorus(Piece torus, const double start[3]) override
    {
        const float from[3] = {float(start[0]), float(start[1]), float(start[2])};
        k_.LiPrimitiveSectionTorus(torus, from, 180, 0, 360);
    }

    void CastsNoShadow(Piece piece) override { k_.LiPrimitiveSetShadowCast(piece, 0); }

    void FloorSpace(Piece piece) override
    {
        LtHandle space = k_.LiShaderCreate(LI_SHADER_CLASS_TEXTURE_SPACE, "z plane");
        k_.LiPrimitiveSetTextureSpace(piece, space);
        k_.LiShaderDestroy(space);
    }

    // The pieces are made once, as a list that each place holds an instance of.
    std::vector<Piece> Repeat(const std::function<std::vector<Piece>()>& make,
                              const std::vector<Standing>& places) override
    {
        std::vector<Piece> parts = make();
        LtHandle list = k_.LiPrimitiveListCreate(uint32_t(parts.size()), parts.data());
        for (LtHandle p : parts) k_.LiPrimitiveDestroy(p);
        std::vector<Piece> placed;
        for (const Standing& at : places) {
            LtHandle seat = k_.LiPrimitiveCreateInstance(list);
            Move(seat, at.x, at.y, 0, at.degrees);
            placed.push_back(seat);
        }
        k_.LiPrimitiveReferenceDestroy(list, 0);
        return placed;
    }

private:
    // A named state; "BoardOak" is the floorboards' oak, its tree lying along the boards.
    LtHandle State(const std::string& name)
    {
        auto it = states_.find(name);
        if (it != states_.end()) return it->second;
        const bool board = name == "BoardOak";
        LtHandle m = NamedState(k_, board ? "Oak" : name);
        if (board) {
            LtHandle colour = k_.LiMaterialGetShader(m, LI_SHADER_CLASS_COLOUR);
            LiTypedValue along {};
            along.type = LI_TYPE_VECTOR;
            along.value.triple[0] = 1;
            k_.LiShaderSetArg(colour, "axis direction", &along);
            k_.LiShaderDestroy(colour);
        }
        return states_[name] = m;
    }

    LtHandle Dress(LtHandle prim, const std::string& state)
    {
        if (!state.empty()) k_.LiPrimitiveSetMaterial(prim, State(state));
        return prim;
    }

    // Turned about z by `degrees`, then moved.
    void Move(LtHandle prim, double x, double y, double z, double degrees)
    {
        LtHandle t = k_.LiTransformCreate();
        if (degrees != 0) {
            const float origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
            k_.LiTransformRotateAxis(t, origin, axis, degrees);
        }
        const float by[3] = {float(x), float(y), float(z)};
        k_.LiTransformTranslate(t, by);
        k_.LiPrimitiveSetTransform(prim, t);
        k_.LiTransformDestroy(t);
    }

    const Kit& k_;
    std::map<std::string, LtHandle> states_;
};

LtHandle Light(const Kit& k, const char* kind,
               std::initializer_list<std::pair<const char*, LiTypedValue>> args)
{
    LtHandle l = k.LiShaderCreate(LI_SHADER_CLASS_LIGHT, kind);
    for (const auto& a : args) k.LiShaderSetArg(l, a.first, &a.second);
    return l;
}

LiTypedValue Value(int type, float a, float b = 0, float c = 0)
{
    LiTypedValue v {};
    v.type = type;
    if (type == LI_TYPE_FLOAT) {
        v.value.real = a;
    } else if (type == LI_TYPE_COLOUR || type == LI_TYPE_POINT || type == LI_TYPE_VECTOR) {
        v.value.triple[0] = a, v.value.triple[1] = b, v.value.triple[2] = c;
    } else {
        v.value.integer = int32_t(a);
    }
    return v;
}

LiTypedValue TextValue(const char* s)
{
    LiTypedValue v {};
    v.type = LI_TYPE_STRING;
    v.value.text = s;
    return v;
}

void Criterion(const Kit& k, LtHandle ref, uint32_t criterion, double x)
{
    LiTypedValue v {};
    v.type = LI_TYPE_DOUBLE;
    v.value.dbl = x;
    k.LiFacetRefinementSetCriterion(ref, criterion, &v);
}

void Refinement(const Kit& k, double silhouette)
{
    LtHandle ref = k.LiFacetRefinementCreate();
    Criterion(k, ref, LI_FACET_CRIT_SILHO_FLATNESS, silhouette);
    LiTypedValue v {};
    v.type = LI_TYPE_HANDLE;
    v.value.handle = ref;
    k.LiControlSet(LI_CONTROL_FACET_REFINEMENT, &v);
}

void Flag(const Kit& k, uint32_t control, int type, int32_t x)
{
    LiTypedValue v {};
    v.type = type;
    v.value.integer = x;
    k.LiControlSet(control, &v);
}

}  // namespace

void QuickControls(const Kit& k)
{
    Flag(k, LI_CONTROL_RAYTRACE_LEVEL, LI_TYPE_INTEGER, 1);
    Refinement(k, 0.0);
    Flag(k, LI_CONTROL_REFLECTION_REVERSES_VERTICES, LI_TYPE_BOOLEAN, 1);
}

void FullControls(const Kit& k)
{
    Refinement(k, 1.0);
    Flag(k, LI_CONTROL_RAYTRACE_LEVEL, LI_TYPE_INTEGER, 4);
    Flag(k, LI_CONTROL_REFLECTION_REVERSES_VERTICES, LI_TYPE_BOOLEAN, 1);
}

void HiddenControls(const Kit& k)
{
    Flag(k, LI_CONTROL_HIDDEN_INPUT_MASK, LI_TYPE_MASK, 6);
    Flag(k, LI_CONTROL_REFLECTION_REVERSES_VERTICES, LI_TYPE_BOOLEAN, 1);
    Flag(k, LI_CONTROL_HIDDEN_EDGE_GEOMETRY, LI_TYPE_BOOLEAN, 1);
}

uint32_t ShowRoom(const Kit& k, const Lamps& lamps, uint32_t width, uint32_t height, bool shadows)
{
    uint32_t count = 0;
    {
        KitMaker maker(k);
        std::vector<Piece> pieces = MakeRoom(maker);
        LtHandle list = k.LiPrimitiveListCreate(uint32_t(pieces.size()), pieces.data());
        k.LiPrimitiveListSet(list);
        k.LiPrimitiveReferenceDestroy(list, 0);
        for (LtHandle p : pieces) k.LiPrimitiveDestroy(p);
        count = uint32_t(pieces.size());
    }

    // The kernel's ambient light, the sun through the window and the two lamps.
    const float white = 255.0f / 256;
    std::vector<LtHandle> lights = {
        Light(k, "ambient",
              {{"intensity", Value(LI_TYPE_FLOAT, 2.8f)},
               {"colour", Value(LI_TYPE_COLOUR, white, white, white)}}),
        Light(k, "distant",
              {{"shadow type", Value(LI_TYPE_ENUM, 1)},
               {"location", Value(LI_TYPE_POINT, 0, 0, 0)},
               {"to", Value(LI_TYPE_POINT, 0.35f, 1, 0.75f)},
               {"shadow quality", Value(LI_TYPE_INTEGER, 7)},
               {"intensity", Value(LI_TYPE_FLOAT, 1.3f)},
               {"shadow resolution", Value(LI_TYPE_INTEGER, 1024)},
               {"shadows", Value(LI_TYPE_BOOLEAN, 1)},
               {"colour", Value(LI_TYPE_COLOUR, 1, 0.96f, 0.86f)}}),
        Light(k, "goniometric",
              {{"location", Value(LI_TYPE_POINT, 1.05f, 1.25f, -1.6f)},
               {"to", Value(LI_TYPE_POINT, 1.05f, 1.25f, 0)},
               {"equator zero", Value(LI_TYPE_POINT, 2.05f, 1.25f, -1.6f)},
               {"intensity units", Value(LI_TYPE_ENUM, 3)},
               {"intensity", Value(LI_TYPE_FLOAT, 2.2f)},
               {"shadows", Value(LI_TYPE_BOOLEAN, 1)},
               {"file name", TextValue(lamps.floorLamp.c_str())}}),
        Light(k, "goniometric",
              {{"location", Value(LI_TYPE_POINT, 2.5f, 2.05f, -1.8f)},
               {"to", Value(LI_TYPE_POINT, 2.5f, 2.05f, 0)},
               {"equator zero", Value(LI_TYPE_POINT, 3.5f, 2.05f, -1.8f)},
               {"intensity units", Value(LI_TYPE_ENUM, 3)},
               {"intensity", Value(LI_TYPE_FLOAT, 1.6f)},
               {"shadows", Value(LI_TYPE_BOOLEAN, 1)},
               {"file name", TextValue(lamps.pendant.c_str())}}),
    };
    LtHandle list = k.LiShaderListCreate(uint32_t(lights.size()), lights.data());
    k.LiLightListSet(list);
    k.LiShaderReferenceDestroy(list, 1);
    for (size_t i = 0; i < lights.size(); i++) {
        if (shadows && i > 0) k.LiLightCreateShadow(lights[i]);
        k.LiShaderDestroy(lights[i]);
    }

    LtHandle sky = k.LiShaderCreate(LI_SHADER_CLASS_BACKGROUND, "graduated");
    LiTypedValue top = Value(LI_TYPE_COLOUR, 0.42f, 0.58f, 0.92f),
                 bottom = Value(LI_TYPE_COLOUR, 0.82f, 0.88f, 0.98f);
    k.LiShaderSetArg(sky, "top colour", &top);
    k.LiShaderSetArg(sky, "bottom colour", &bottom);
    k.LiBackgroundSet(sky);
    k.LiShaderDestroy(sky);

    k.LiViewSetPinhole(LI_VIEW_CURRENT, kEye, kTarget, kUp, LI_PROJ_PERSPECTIVE, kAngle);
    k.LiViewSetResolution(LI_VIEW_CURRENT, width, height, 1.0);
    k.LiViewAutoClipping(LI_VIEW_CURRENT);
    return count;
}

}  // namespace room3d
