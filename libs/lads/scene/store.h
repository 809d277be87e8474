// The scene store's records: primitives, lists, transforms, materials, shaders, facet refinements,
// each an Object of the handle table (core/handles.h) holding the ids of what it refers to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libs/lads/core/handles.h"
#include "libs/lads/lads.h"
#include "libs/lads/render/frame.h"
#include "libs/lads/scene/catalogue.h"
#include "libs/lads/scene/vecmath.h"

namespace lads {

// A reference held by an object: given back when the holder goes.
class Ref {
public:
    Ref() = default;
    ~Ref() { Release(h_); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : h_(other.h_) { other.h_ = 0; }
    // Holds h (taking a new reference on it); 0 holds nothing.
    void Hold(LtHandle h)
    {
        if (h) Retain(h);
        Release(h_);
        h_ = h;
    }
    // Takes over a reference the caller already owns.
    void Adopt(LtHandle h)
    {
        Release(h_);
        h_ = h;
    }
    LtHandle get() const { return h_; }
    // Forgets the id without giving it back (the kit ended and freed everything).
    void Forget() { h_ = 0; }

private:
    LtHandle h_ = 0;
};

struct TransformObject : Object {
    static constexpr Kind kKind = Kind::Transform;
    Mat4 matrix;
};

struct RefinementObject : Object {
    static constexpr Kind kKind = Kind::Refinement;
    FacetCriteria criteria;
};

struct ShaderObject : Object {
    static constexpr Kind kKind = Kind::Shader;
    const ShaderSpec* spec = nullptr;
    std::vector<ArgValue> args;  // parallel to spec->args
    uint64_t setMask = 0;        // bit i: args[i] was set (no entry has more than 64)
    std::vector<Ref> held;       // made on first need: what Handle and Shader arguments name
    bool shadow = false;         // a light's shadow made by LiLightCreateShadow
    bool IsSet(size_t i) const { return (setMask >> i) & 1; }
};

// Render-style interfaces are shader records of the class kRenderStyleClass under their own kind.
struct InterfaceObject : ShaderObject {
    static constexpr Kind kKind = Kind::Interface;
};

struct ListObject : Object {
    std::vector<std::unique_ptr<Ref>> members;
};
struct PrimitiveListObject : ListObject {
    static constexpr Kind kKind = Kind::PrimitiveList;
};
struct ShaderListObject : ListObject {
    static constexpr Kind kKind = Kind::ShaderList;
};

enum ShaderSlot {
    kSlotColour,
    kSlotReflectance,
    kSlotTransparency,
    kSlotDisplacement,
    kSlotCount
};

struct MaterialObject : Object {
    static constexpr Kind kKind = Kind::Material;
    float colour[3] = {0.8f, 0.8f, 0.8f};
    Ref shaders[kSlotCount];
};

// Vertex data of polygons, polylines and meshes: three floats a vertex per array; normals and
// texture coordinates empty when not given. Polygons by their sizes, then their indices in order.
struct MeshData {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> texture;
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> indices;
    uint32_t VertexCount() const { return uint32_t(positions.size() / 3); }
    Vec3 Position(uint32_t v) const
    {
        return {positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]};
    }
};

enum class Shape : uint8_t {
    Polygon,
    PolyLine,
    Mesh,
    Patch,
    Disk,
    Sphere,
    Cylinder,
    Torus,
    Instance
};

// The analytic shapes' parameters (in the primitive's own space).
struct ShapeData {
    Vec3 p[4];              // patch corners (00, 01, 10, 11); centre / base in p[0], top in p[1]
    Vec3 axis {0, 0, 1};    // disk normal, torus axis (unit)
    double r1 = 0, r2 = 0;  // disk inner, outer; sphere / cylinder radius in r1; torus major, minor
    // Sections: the sweep about the axis from `start`, and the torus tube's range (degrees).
    bool sectioned = false;
    Vec3 start {1, 0, 0};
    double sweep = 360, tubeFrom = 0, tubeTo = 360;
};

// Trimming loops in the unit parameter square.
struct TrimLoop {
    std::vector<double> uv;  // u, v pairs
};

// The contents rings of a polygon, polyline or mesh (lads.h), made on demand.
struct Contents {
    std::vector<LiContentsVertex> vertices;
    std::vector<LiContentsPolygon> polygons;
    std::vector<LiContentsVertexRef> refs;
    std::vector<LiContentsMember> members;
    bool built = false;
};

struct ContentsObject : Object {
    static constexpr Kind kKind = Kind::Contents;
    LtHandle primitive = 0;
};

struct PrimitiveObject : Object {
    static constexpr Kind kKind = Kind::Primitive;
    Shape shape = Shape::Mesh;
    Ref material;
    Ref transform;
    Ref textureSpace;
    uint32_t sidedness = 0;
    bool shadowCast = true;
    std::shared_ptr<MeshData> mesh;  // shared by the copies a reference expansion makes
    ShapeData data;
    std::vector<TrimLoop> trimming;
    Ref reference;  // an instance's list or primitive
    Ref facets;
    Ref contentsHandle;
    Contents contents;

    uint32_t Type() const;
    bool IsSurface() const { return shape >= Shape::Patch && shape <= Shape::Torus; }
    bool HasVertexData() const
    {
        return shape == Shape::Polygon || shape == Shape::PolyLine || shape == Shape::Mesh;
    }
    // The primitive's geometry changed: the contents rings are made again when next asked for.
    void Changed() { contents = Contents(); }
};

// The kit's scene-wide state: the default material and what is installed for executions.
struct SceneState {
    LtHandle defaultMaterial = 0;
    Ref primitiveList;
    Ref lightList;
    Ref background;
    Ref foreground;
    Ref postprocessList;
    Ref screenBuffer;
    FrameView view;  // the derived vectors are made by BuildFrame
};
SceneState& Scene();
void StartScene();
void EndScene();

// A shader or a render-style interface.
ShaderObject* FindShaderLike(LtHandle handle);
// The shader as it stands now, for a frame or a render style; null for no shader.
std::shared_ptr<const FrameShader> SnapshotShader(LtHandle handle);
// Makes the view's direction vectors from its eye, target, up and roll.
void DeriveView(FrameView& view);

// The matrix of a primitive's transform (the identity without one).
Mat4 PrimitiveMatrix(const PrimitiveObject& p);
// The facet refinement in force: the control's refinement, or the defaults.
FacetCriteria CurrentCriteria();

// Builds a primitive's contents rings when they are not there.
void BuildContents(PrimitiveObject& p);

}  // namespace lads
