// The 3D model import's models: what the readers of 3DS, STL and Viz3I files make of a file, the
// two process-wide caches that share a model by its path between every import of it, and the
// shapes drawn from it (the plan outline from a Viz3I tree, the 3D body from the meshes).
//
// Model files are untrusted: every reader bounds its counts by the bytes the file holds before it
// allocates, checks each index against its list and answers null (or an empty block) for a file
// it cannot read whole; none throws, recurses over the file's nesting or loops on a bad length.
// A file larger than the import can hold beside the rest of the 32-bit program is refused by its
// size before any of it is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Viz3IEntity;

// One mesh of a model: polygons (corner counts and vertex indices), vertices and normals of three
// floats each (normals empty or one per vertex), the material it is dressed in and, for a 3DS
// mesh, the colours its file gives.
struct ImportMesh {
    std::string name;      // the object's name (3DS), the mesh's name (Viz3I)
    std::string material;  // "CDEFAULT" for a 3DS object without groups, "Color" for STL
    std::vector<int32_t> counts;
    std::vector<int32_t> indices;
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<float> uv;  // two floats per vertex (u, -v), or empty
    float ambient[3] = {0, 0, 0};
    float diffuse[3] = {0, 0, 0};
    float specular[3] = {0, 0, 0};
    float opacity = 1;
    float specularFactor = 0;
    float shininess = 0;
    std::string texture;
    int32_t hasTexture = 0;
    int32_t VertexCount() const { return static_cast<int32_t>(vertices.size() / 3); }
};

// The model of one file as the raw-model cache keeps it.
struct Import3DModel {
    enum Kind : int32_t {
        k3DS = 1,
        kSTL = 2,
        kViz3I = 3
    } kind;
    std::vector<ImportMesh> meshes;
    Viz3IEntity* tree = nullptr;  // Viz3I files: the parsed tree (also the plan model)
};
void FreeImport3DModel(Import3DModel* model);
// One normal per vertex from the triangles: each face normal (b - a) x (c - a) normalised, summed
// into its corners and normalised as the sum grows and once more at the end; zero stays zero.
void ComputeImportNormals(ImportMesh& mesh);

// The kind of a path by its ending, in any letter case: ".3ds", ".stl", ".3d" or ".3dc"; 0 for
// any other (and for null).
int32_t Import3DKindOf(const char* path);

// The largest model file the import reads: its model takes up to about three times its bytes.
constexpr int64_t kImport3DMaxFileBytes = int64_t(128) << 20;
// 1 when the file is larger than the import reads.
int32_t IsImport3DFileTooLarge(const char* path);

// The whole file; false when it cannot be opened or read, or is too large.
bool ReadImport3DFileBytes(const char* path, std::vector<uint8_t>* bytes);

// ---- The caches, keyed by the absolute path (letter case counts) ----
Import3DModel* GetImport3DModel(const char* path);
void PutImport3DModel(const char* path, Import3DModel* model);  // an old value is not freed
Viz3IEntity* GetImport3DPlanModel(const char* path);
void PutImport3DPlanModel(const char* path, Viz3IEntity* entity);
void RemoveImport3DPlanModel(const char* path);
// Frees both models of the path and forgets them; nothing when the raw model is not cached.
void ReleaseImport3DModel(const char* path);
int32_t CountImport3DModels();
// The cached model of the file, read when absent; null for a file no reader takes (not cached).
Import3DModel* LoadImport3DModel(const char* path);

// ---- 3DS ----
// The meshes of a 3DS file: one per object or per material group, vertices in the object's
// local axes, normals per vertex, material values resolved. Null for a file that cannot be
// read whole (a chunk under 6 bytes or past its parent, a count its chunk cannot hold, a face or
// group index beyond its list, a mesh without vertices, a corner that is no finite number, no
// main chunk).
Import3DModel* Load3DSModel(const char* path);
Import3DModel* Load3DSModelFromBytes(const uint8_t* bytes, size_t size);
// The block "Exported from 3DS" of the cached (or loaded) model's meshes, named by their object
// (or by their material with the flag); null without a model.
Viz3IEntity* Read3DSAsViz3I(const char* path, int32_t byMaterial);

// ---- STL ----
// 0 when the file's start reads as ASCII STL, 1 otherwise (also when it cannot be opened).
int32_t IsBinarySTL(const char* path);
int32_t IsBinarySTLText(const char* bytes, size_t size);
// The one mesh of a binary STL file, corners merged when bit-equal; null for an ASCII file, a
// file under 84 bytes, one whose facet count differs from the facets it holds, a corner that is
// no finite number, or a file too large for the import.
Import3DModel* LoadSTLModel(const char* path);
Import3DModel* LoadSTLModelFromBytes(const uint8_t* bytes, size_t size);
// The block "Exported from STL" with the unnamed mesh; empty when the file cannot be read.
Viz3IEntity* ReadSTLAsViz3I(const char* path);
// The notice that an STL file is ASCII or cannot be read.
void ShowSTLNotice();

// ---- Viz3I ----
// The parsed tree of a ".3d" (text) or ".3dc" (binary) file with its meshes flattened (block
// positions added, squared meshes as quads, the mesh's name as its material); null when nothing
// was parsed.
Import3DModel* LoadViz3IModel(const char* path);
// Mirrors y of every mesh in the block and the blocks inside it (walked without recursion).
void MirrorViz3IBlockY(Viz3IEntity* block);
// The block of a model's meshes (the 3DS and STL forms), the caller's.
Viz3IEntity* MeshesAsViz3IBlock(const Import3DModel& model, const char* blockName,
                                int32_t byMaterial);
