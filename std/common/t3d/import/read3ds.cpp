// The 3DS reader: the chunks the import needs (named triangle meshes with their vertices, faces,
// material groups, texture coordinates and local axes; materials with colours, shininess,
// transparency and texture map), then one mesh per object or per material group.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "std/common/t3d/import/model.h"

namespace {

// Turns the bytes of a 3DS file into import meshes in three stages: parse, check, build. Nested
// chunk readers fill a Scene through one shared Reader whose failure flag sticks, so a bad read at
// any depth ends the loops and makes ParseChunks refuse the file. FacesFit has to pass for every
// object before IntoLocalAxes moves the vertices and BuildMeshes indexes them by face corner.
// Materials are matched by name last, once all meshes exist. The Scene is temporary; the returned
// model keeps its own data.
struct Face {
    // Corners are vertex numbers, not float offsets: corner 5 starts at vertices[15].
    uint16_t a, b, c, flags;
};

struct Group {
    std::string material;
    std::vector<uint16_t> faces;  // indices into the object's faces
};

struct Object {
    std::string name;
    // Three floats per vertex, so 8 vertices make 24 entries; uv below holds two per vertex.
    std::vector<float> vertices;
    std::vector<Face> faces;
    std::vector<Group> groups;
    std::vector<float> uv;
    float axes[12] = {};
    // Stays false for a mesh without an axes chunk; IntoLocalAxes then leaves its vertices as
    // read.
    bool hasAxes = false;
};

struct Material {
    std::string name;
    // A material chunk may leave these out; an absent colour stays zero, which Resolve passes on
    // as black.
    uint8_t ambient[3] = {}, diffuse[3] = {}, specular[3] = {};
    int32_t shininess = 0, strength = 0, transparency = 0, falloff = 0;
    int32_t hasTexture = 0, hasBump = 0;
    std::string texture, bump;
};

struct Scene {
    std::vector<Object> objects;
    std::vector<Material> materials;
    int32_t version = 0;
};

// Reads within [pos, end) of the bytes; any read beyond fails the whole file.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) { }
    // Returns false so that a caller can fail and return in one statement. Nothing sets ok_ back
    // to true, so the first failure is final.
    bool Fail()
    {
        ok_ = false;
        return false;
    }
    bool Ok() const { return ok_; }
    // Chunk readers set this directly to jump to a chunk's end. The jump needs no check of its
    // own, because Bytes tests pos on the next read.
    size_t pos = 0;

    bool Bytes(void* out, size_t n, size_t end)
    {
        // n is compared with the room left, since pos + n could wrap. With pos 10 and end 14, n =
        // 4 passes and n = 5 fails. A failed read leaves both pos and out untouched.
        if (!ok_ || end > size_ || pos > end || n > end - pos) return Fail();
        std::memcpy(out, bytes_ + pos, n);
        pos += n;
        return true;
    }
    uint16_t U16(size_t end)
    {
        uint8_t b[2] = {};
        // After a failed read b is still zero, so the result is 0, just like a real zero in the
        // file; only Ok() tells them apart. U32 works the same way.
        Bytes(b, 2, end);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint32_t U32(size_t end)
    {
        uint8_t b[4] = {};
        Bytes(b, 4, end);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    float F32(size_t end)
    {
        const uint32_t bits = U32(end);
        float f;
        // Copies the bit pattern without breaking the aliasing rules. NaN and infinity pass here;
        // for vertices FacesFit refuses them later.
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A zero-terminated name of at most max bytes; the last of them stands for the zero.
    std::string Name(size_t max, size_t end)
    {
        std::string name;
        for (size_t i = 0; i < max; ++i) {
            uint8_t c = 0;
            if (!Bytes(&c, 1, end)) return name;
            if (c == 0) return name;
            // With max = 20 the twentieth byte is consumed but dropped, so a name has at most 19
            // characters.
            if (i + 1 < max) name.push_back(static_cast<char>(c));
        }
        return name;
    }
    // A chunk header within end: identifier and the end of the chunk; false past the parent.
    bool Chunk(size_t parentEnd, uint16_t* id, size_t* chunkEnd)
    {
        // The stored length counts the 6-byte header, so the end is measured from here and not
        // from pos after the header. A header at 100 with length 26 ends at 126 and leaves 20
        // bytes of content.
        const size_t start = pos;
        *id = U16(parentEnd);
        const uint32_t length = U32(parentEnd);
        // One test covers both reads above, because the flag sticks. On failure chunkEnd is not
        // set, so callers must not use it after false.
        if (!ok_) return false;
        // A length under the header would loop for ever; one past the parent is a cut file.
        if (length < 6 || length > parentEnd - start) return Fail();
        *chunkEnd = start + length;
        return true;
    }

private:
    const uint8_t* bytes_;
    size_t size_;
    bool ok_ = true;
};

// The children of a colour chunk: the 24-bit colour.
void ReadColour(Reader& r, size_t end, uint8_t* rgb)
{
    uint16_t id;
    size_t chunkEnd;
    // The later chunk readers share this loop: it ends when the parent is used up, or at the first
    // failure, which the caller then finds in Ok().
    while (r.Ok() && r.pos < end && r.Chunk(end, &id, &chunkEnd)) {
        if (id == 0x0011) r.Bytes(rgb, 3, chunkEnd);
        // Skips unknown chunks and whatever a reader left over, so the next header is read at the
        // right place.
        r.pos = chunkEnd;
    }
}

void ReadPercent(Reader& r, size_t end, int32_t* value)
{
    uint16_t id;
    size_t chunkEnd;
    while (r.Ok() && r.pos < end && r.Chunk(end, &id, &chunkEnd)) {
        // The cast keeps the sign before widening: the bytes FF FF give -1, not 65535. Without
        // such a chunk the value keeps its default.
        if (id == 0x0030) *value = static_cast<int16_t>(r.U16(chunkEnd));
        r.pos = chunkEnd;
    }
}

// The flag records that a name chunk was present, so it is 1 even when the name read is empty.
void ReadMap(Reader& r, size_t end, std::string* name, int32_t* flag)
{
    uint16_t id;
    size_t chunkEnd;
    while (r.Ok() && r.pos < end && r.Chunk(end, &id, &chunkEnd)) {
        if (id == 0xA300) {
            *name = r.Name(20, chunkEnd);
            *flag = 1;
        }
        r.pos = chunkEnd;
    }
}

// Each sub-chunk is read against its own end, so a damaged one can't take bytes from its sibling.
// A repeated chunk overwrites the fields it sets again.
void ReadMaterial(Reader& r, size_t end, Material& m)
{
    uint16_t id;
    size_t chunkEnd;
    while (r.Ok() && r.pos < end && r.Chunk(end, &id, &chunkEnd)) {
        switch (id) {
        case 0xA000:
            m.name = r.Name(20, chunkEnd);
            break;
        case 0xA010:
            ReadColour(r, chunkEnd, m.ambient);
            break;
        case 0xA020:
            ReadColour(r, chunkEnd, m.diffuse);
            break;
        case 0xA030:
            ReadColour(r, chunkEnd, m.specular);
            break;
        case 0xA040:
            ReadPercent(r, chunkEnd, &m.shininess);
            break;
        case 0xA041:
            ReadPercent(r, chunkEnd, &m.strength);
            break;
        case 0xA050:
            ReadPercent(r, chunkEnd, &m.transparency);
            break;
        case 0xA052:
            ReadPercent(r, chunkEnd, &m.falloff);
            break;
        case 0xA200:
            ReadMap(r, chunkEnd, &m.texture, &m.hasTexture);
            break;
        case 0xA230:
            ReadMap(r, chunkEnd, &m.bump, &m.hasBump);
            break;
        default:
            break;
        }
        r.pos = chunkEnd;
    }
}

// A count of records of the given size that the chunk holds, else a failed read.
bool Fits(Reader& r, size_t count, size_t recordSize, size_t end)
{
    // The first test keeps end - r.pos from wrapping. Dividing the room, rather than multiplying
    // the count, rules out overflow: 23 bytes hold two records of 8, so a count of 3 fails.
    if (r.pos > end || count > (end - r.pos) / recordSize) return r.Fail();
    return true;
}

void ReadFaceList(Reader& r, size_t end, Object& o)
{
    const size_t n = r.U16(end);
    // Checked before the resize, so a large count in a short chunk is refused without allocating
    // for it. If the count itself could not be read, n is 0 and the flag is already set.
    if (!Fits(r, n, 8, end)) return;
    o.faces.resize(n);
    for (Face& f : o.faces) {
        f.a = r.U16(end);
        f.b = r.U16(end);
        f.c = r.U16(end);
        f.flags = r.U16(end);
    }
    uint16_t id;
    size_t chunkEnd;
    // Sub-chunks follow the face records inside the same chunk, so the faces are in place when a
    // group's indices are checked against them.
    while (r.Ok() && r.pos < end && r.Chunk(end, &id, &chunkEnd)) {
        if (id == 0x4130) {
            Group g;
            g.material = r.Name(20, chunkEnd);
            const size_t count = r.U16(chunkEnd);
            if (!Fits(r, count, 2, chunkEnd)) return;
            g.faces.resize(count);
            for (uint16_t& face : g.faces) {
                face = r.U16(chunkEnd);
                // An index equal to the face count is already out of range: with 12 faces, 11 is
                // the last one accepted.
                if (face >= o.faces.size()) {
                    r.Fail();
                    return;
                }
            }
            o.groups.push_back(std::move(g));
        }
        r.pos = chunkEnd;
    }
}

void ReadMesh(Reader& r, size_t end, Object& o)
{
    uint16_t id;
    size_t chunkEnd;
    while (r.Ok() && r.pos < end && r.Chunk(end, &id, &chunkEnd)) {
        if (id == 0x4110) {
            const size_t n = r.U16(chunkEnd);
            if (!Fits(r, n, 12, chunkEnd)) return;
            // n counts vertices of 12 bytes each, while the vector counts floats: n = 8 needs 96
            // bytes and gives 24 entries.
            o.vertices.resize(n * 3);
            for (float& f : o.vertices) f = r.F32(chunkEnd);
        } else if (id == 0x4120) {
            ReadFaceList(r, chunkEnd, o);
        } else if (id == 0x4140) {
            const size_t n = r.U16(chunkEnd);
            if (!Fits(r, n, 8, chunkEnd)) return;
            o.uv.resize(n * 2);
            for (float& f : o.uv) f = r.F32(chunkEnd);
        } else if (id == 0x4160) {
            // Always twelve floats, with no count in front; a shorter chunk fails the file.
            for (float& f : o.axes) f = r.F32(chunkEnd);
            o.hasAxes = true;
        }
        r.pos = chunkEnd;
    }
}

void ReadEditor(Reader& r, size_t end, Scene& scene)
{
    uint16_t id;
    size_t chunkEnd;
    while (r.Ok() && r.pos < end && r.Chunk(end, &id, &chunkEnd)) {
        if (id == 0x4000) {
            // The name stands before the child chunks, so it must be read first to leave pos on
            // the first child header. It keeps at most 15 characters.
            const std::string name = r.Name(16, chunkEnd);
            uint16_t child;
            size_t childEnd;
            while (r.Ok() && r.pos < chunkEnd && r.Chunk(chunkEnd, &child, &childEnd)) {
                if (child == 0x4100) {
                    // Made only for a mesh child, so a named object of another sort adds nothing
                    // to the scene.
                    Object o;
                    o.name = name;
                    ReadMesh(r, childEnd, o);
                    scene.objects.push_back(std::move(o));
                }
                r.pos = childEnd;
            }
        } else if (id == 0xAFFF) {
            // Added first and filled in place; the reference stays valid because ReadMaterial
            // never touches the vector.
            scene.materials.emplace_back();
            ReadMaterial(r, chunkEnd, scene.materials.back());
        }
        r.pos = chunkEnd;
    }
}

bool ParseChunks(const uint8_t* bytes, size_t size, Scene& scene)
{
    Reader r(bytes, size);
    uint16_t id;
    size_t end;
    // The whole file must be one outer chunk of this identifier. Bytes after its end are not
    // looked at.
    if (!r.Chunk(size, &id, &end) || id != 0x4D4D) return false;
    uint16_t child;
    size_t childEnd;
    while (r.Ok() && r.pos < end && r.Chunk(end, &child, &childEnd)) {
        if (child == 0x0002) {
            scene.version = static_cast<int32_t>(r.U32(childEnd) & 0xFFFF);
        } else if (child == 0x3D3D) {
            ReadEditor(r, childEnd, scene);
        }
        r.pos = childEnd;
    }
    // The nested readers return nothing, so this is where their failures come out. The scene may
    // then be half filled and must be dropped.
    return r.Ok();
}

// Rows X, Y, Z and the origin: the inverse maps the file's points into the object's own axes.
void IntoLocalAxes(Object& o)
{
    if (!o.hasAxes) return;
    const float* a = o.axes;
    const double m[3][3] = {{a[0], a[1], a[2]}, {a[3], a[4], a[5]}, {a[6], a[7], a[8]}};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    // Flat or broken axes have no usable inverse. The object is kept with its vertices as the file
    // gives them, and the load goes on.
    if (!std::isfinite(det) || std::fabs(det) < 1e-30) {
        if (IsDeveloperMode()) zprintf("Can't invert matrix with determinant zero!\n");
        return;
    }
    // The inverse by cofactors over the determinant, in double to limit rounding; the results go
    // back to float only when stored.
    double inv[3][3];
    inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    double t[3];
    // Points are row vectors, so p * inv + t equals (p - origin) * inv. With an X axis of (2, 0,
    // 0), the other axes unit and an origin at x = 10, inv[0][0] is 0.5 and t[0] is -5, so x = 12
    // becomes 6 - 5 = 1.
    for (int c = 0; c < 3; ++c) t[c] = -(a[9] * inv[0][c] + a[10] * inv[1][c] + a[11] * inv[2][c]);
    if (IsDeveloperMode()) {
        zprintf("MATRIX\n");
        for (int row = 0; row < 4; ++row)
            zprintf("   (%g %g %g)\n", a[row * 3], a[row * 3 + 1], a[row * 3 + 2]);
    }
    for (size_t v = 0; v + 2 < o.vertices.size(); v += 3) {
        // Copied out first, because the loop below overwrites the coordinates while all three are
        // still needed.
        const double p[3] = {o.vertices[v], o.vertices[v + 1], o.vertices[v + 2]};
        for (int c = 0; c < 3; ++c)
            o.vertices[v + c] =
                static_cast<float>(p[0] * inv[0][c] + p[1] * inv[1][c] + p[2] * inv[2][c] + t[c]);
    }
}

void Resolve(const Scene& scene, ImportMesh& mesh)
{
    const float ambient[3] = {0.3f, 0.9f, 0}, diffuse[3] = {1.0f, 0.84f, 0};
    for (const Material& m : scene.materials) {
        // Ends the search: a mesh that asks for CDEFAULT gets the fallback colours below even if
        // the file defines that name, and materials listed after it are not considered.
        if (m.name == "CDEFAULT") break;
        if (m.name != mesh.material) continue;
        for (int c = 0; c < 3; ++c) {
            mesh.ambient[c] = m.ambient[c] / 255.0f;
            mesh.diffuse[c] = m.diffuse[c] / 255.0f;
            mesh.specular[c] = m.specular[c] / 255.0f;
        }
        mesh.specularFactor = static_cast<float>(m.strength / 100.0);
        mesh.shininess = static_cast<float>(m.shininess);
        // Transparency is a percentage and opacity a fraction: 25 gives 0.75, and an absent value
        // gives 1.
        mesh.opacity = static_cast<float>(1 - m.transparency / 100.0);
        if (m.hasTexture) {
            mesh.texture = m.texture;
            mesh.hasTexture = 1;
        }
        return;
    }
    // Reached when no material matched; the mesh then gets these fixed colours and full opacity.
    for (int c = 0; c < 3; ++c) {
        mesh.ambient[c] = ambient[c];
        mesh.diffuse[c] = diffuse[c];
        mesh.specular[c] = 1;
    }
    mesh.opacity = 1;
    mesh.specularFactor = 1.5f;
}

// Every corner of the object's faces within its vertex list, else the file is refused.
// A mesh object holds vertices, finite ones, and faces over them: a mesh chunk cut to its header
// would otherwise leave its object empty without a word.
bool FacesFit(const Object& o)
{
    // Counts whole vertices; corners run from 0 to nv - 1. An object without faces passes, one
    // without vertices does not.
    const size_t nv = o.vertices.size() / 3;
    if (nv == 0) return false;
    for (float v : o.vertices)
        if (!std::isfinite(v)) return false;
    for (const Face& f : o.faces)
        if (f.a >= nv || f.b >= nv || f.c >= nv) return false;
    return true;
}

void AddFace(ImportMesh& mesh, int32_t a, int32_t b, int32_t c)
{
    // One entry per face with its number of corners; counts and indices must grow together for the
    // faces to be told apart.
    mesh.counts.push_back(3);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void BuildMeshes(const Scene& scene, Import3DModel& model)
{
    for (const Object& o : scene.objects) {
        const size_t nv = o.vertices.size() / 3;
        // Texture coordinates are used only if each vertex has a pair; with fewer, the mesh gets
        // none at all.
        const bool uv = o.uv.size() >= nv * 2 && nv > 0;
        // With one group or none, all faces go into a single mesh, including those the group does
        // not list, and the vertex numbers stay as they are.
        if (o.groups.size() <= 1) {
            ImportMesh mesh;
            mesh.name = o.name;
            mesh.material = o.groups.empty() ? "CDEFAULT" : o.groups[0].material;
            mesh.vertices = o.vertices;
            for (const Face& f : o.faces) AddFace(mesh, f.a, f.b, f.c);
            if (uv)
                for (size_t v = 0; v < nv; ++v)
                    mesh.uv.insert(mesh.uv.end(), {o.uv[v * 2], -o.uv[v * 2 + 1]});
            model.meshes.push_back(std::move(mesh));
            continue;
        }
        // From two groups on, each gives a mesh with only the vertices it uses. A vertex shared by
        // two groups is copied into both, and only faces listed in a group are taken.
        for (const Group& g : o.groups) {
            ImportMesh mesh;
            mesh.name = o.name;
            mesh.material = g.material;
            std::vector<int32_t> renumber(nv, -1);
            auto use = [&](uint16_t v) {
                if (renumber[v] < 0) {
                    // The new number is the vertex count before the insertion. Faces (7, 2, 9) and
                    // (9, 2, 4) become (0, 1, 2) and (2, 1, 3), with four vertices stored. The
                    // pair of texture coordinates is added in the same step to stay aligned.
                    renumber[v] = mesh.VertexCount();
                    mesh.vertices.insert(mesh.vertices.end(), &o.vertices[size_t(v) * 3],
                                         &o.vertices[size_t(v) * 3] + 3);
                    if (uv)
                        mesh.uv.insert(mesh.uv.end(),
                                       {o.uv[size_t(v) * 2], -o.uv[size_t(v) * 2 + 1]});
                }
                return renumber[v];
            };
            for (uint16_t face : g.faces) {
                const Face& f = o.faces[face];
                // Separate initialisers run from left to right, so new numbers follow corner
                // order; as arguments of one call their order would be unspecified.
                const int32_t a = use(f.a), b = use(f.b), c = use(f.c);
                AddFace(mesh, a, b, c);
            }
            model.meshes.push_back(std::move(mesh));
        }
    }
    for (ImportMesh& mesh : model.meshes) {
        Resolve(scene, mesh);
        ComputeImportNormals(mesh);
    }
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes)
{
    FILE* file = FOpenStd(path, "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // A failed seek or ftell gives -1, which the size test below turns into a refusal before
    // anything is allocated.
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kImport3DMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(static_cast<size_t>(size));
        // An empty file counts as read and gives no bytes; the parser refuses it, as it finds no
        // header.
        ok = size == 0 || std::fread(bytes->data(), 1, bytes->size(), file) == bytes->size();
    }
    FClose(file);
    return ok;
}

}  // namespace

bool ReadImport3DFileBytes(const char* path, std::vector<uint8_t>* bytes)
{
    return ReadWholeFile(path, bytes);
}

Import3DModel* Load3DSModelFromBytes(const uint8_t* bytes, size_t size)
{
    Scene scene;
    // Both refusals come before the model is allocated, so returning null leaves nothing to free.
    if (!ParseChunks(bytes, size, scene)) return nullptr;
    for (const Object& o : scene.objects)
        if (!FacesFit(o)) return nullptr;
    for (Object& o : scene.objects) IntoLocalAxes(o);
    auto* model = new Import3DModel {Import3DModel::k3DS, {}, nullptr};
    BuildMeshes(scene, *model);
    return model;
}

Import3DModel* Load3DSModel(const char* path)
{
    if (IsDeveloperMode()) zprintf(" >>>>>>>>>>> Import3DS <<<<<<<<<<<<<<\n");
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        if (IsDeveloperMode()) zprintf("Error loading file: %s\n", path);
        return nullptr;
    }
    return Load3DSModelFromBytes(bytes.data(), bytes.size());
}

Viz3IEntity* Read3DSAsViz3I(const char* path, int32_t byMaterial)
{
    if (!path || !CanReadFile(path)) {
        if (IsDeveloperMode()) zprintf("Couldn't open file: %s\n", path ? path : "");
        return nullptr;
    }
    Import3DModel* model = LoadImport3DModel(path);
    // The loader may return a model of another kind, which is refused here like a failed load.
    if (!model || model->kind != Import3DModel::k3DS) return nullptr;
    return MeshesAsViz3IBlock(*model, "Exported from 3DS", byMaterial);
}
