// The Viz3I model: the system's own exchange tree of 3D geometry (a header, blocks that group and
// place other entities, disks, polygon meshes, square meshes, polygons and spheres). The DWG
// exchange, the ACad3 model and the 3D import build, copy, smooth, write and free such trees and
// turn them into renderer objects. Also the one current tree that the two readers fill, the
// choice between the text form and the compressed binary form (".3dc") by file name, and the one
// open output file both writers write to.
//
// Trees of any depth are copied, deleted, written, smoothed, selected and converted with explicit
// stacks, never by recursion, so that a deep file cannot exhaust the stack.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/t3d/material3d.h"

struct strseq;

enum Viz3IKind : int32_t {
    kViz3IHeader = 0,
    kViz3IBlock = 1,
    kViz3IDisk = 2,
    kViz3IMesh = 3,
    kViz3ISqrMesh = 4,
    kViz3IPolygon = 5,
    kViz3ISphere = 7
};

// One node of the tree; it owns its name and payload.
struct Viz3IEntity {
    std::string name;
    int32_t kind;
    int32_t visible;  // 1 at creation; writers with the only-visible flag skip 0
    void* payload;    // the kind's record below
};

// Two parallel sequences: element i of each belongs to pair i.
struct Viz3IHeader {
    strseq* first;
    strseq* second;
};

struct Viz3IBlock {
    float x, y, z;  // added to everything inside when the block becomes a 3D object
    std::vector<Viz3IEntity*> children;  // owned, in order
    int32_t root;                        // 1: the block that only gathers top-level entities
};

struct Viz3IDisk {
    float x, y, z;
    double radius;
};

// The vertex count nv is never stored: it is the largest index plus 1, and vertices (and normals,
// when there are any) hold exactly nv points of three floats.
struct Viz3IMesh {
    std::vector<int32_t> counts;   // corners of each polygon; np = counts.size()
    std::vector<int32_t> indices;  // one vertex index per corner, polygon after polygon
    std::vector<float> vertices;
    std::vector<float> normals;  // empty: no normals
    int32_t np() const { return static_cast<int32_t>(counts.size()); }
};

// Point (row r, column c) is number r * nCount + c.
struct Viz3ISqrMesh {
    int32_t mCount;   // rows
    int32_t nCount;   // points per row
    int32_t mClosed;  // the last row joins the first
    int32_t nClosed;  // each row is a closed loop
    std::vector<float> points;
    std::vector<float> normals;  // empty: no normals
};

struct Viz3IPolygon {
    std::vector<float> points;
    std::vector<float> normals;
    int32_t count() const { return static_cast<int32_t>(points.size() / 3); }
};

struct Viz3ISphere {
    float x, y, z;
    double radius;
};

// Working record of smoothing, one per polygon corner.
struct Viz3ICorner {
    float x, y, z;
    float nx, ny, nz;
    int32_t id;  // the corner's number, later the number of the corner that represents it
};

// Constructors: a null name gives the kind's default name; arrays are copied, so the caller
// keeps its own. Each answers a new entity, visible, owned by the caller.
Viz3IEntity* NewViz3IHeader(const char* name, const strseq* first, const strseq* second);
Viz3IEntity* NewViz3IBlock(const char* name, const float* position);
Viz3IEntity* NewViz3IRootBlock(const char* name, const float* position);
Viz3IEntity* NewViz3IDisk(const char* name, const float* centre, double radius);
// vertexCount is the number of points the arrays hold. The mesh takes the largest index + 1 of
// them; a negative count, or an index that is negative or not below vertexCount, is reported and
// no mesh is made (null), so nothing is copied that was not given.
Viz3IEntity* NewViz3IMesh(const char* name, int32_t np, const int32_t* counts,
                          const int32_t* indices, int32_t vertexCount, const float* vertices,
                          const float* normals);
// Copies mCount * nCount points (and normals); a negative count is reported (null).
Viz3IEntity* NewViz3ISqrMesh(const char* name, int32_t mCount, int32_t nCount, int32_t mClosed,
                             int32_t nClosed, const float* points, const float* normals);
Viz3IEntity* NewViz3IPolygon(const char* name, int32_t count, const float* points,
                             const float* normals);
Viz3IEntity* NewViz3ISphere(const char* name, double x, double y, double z, double radius);

// The payload of an entity of that kind, or null for another kind (or null).
Viz3IHeader* GetViz3IHeader(const Viz3IEntity* entity);
Viz3IBlock* GetViz3IBlock(const Viz3IEntity* entity);
Viz3IDisk* GetViz3IDisk(const Viz3IEntity* entity);
Viz3IMesh* GetViz3IMesh(const Viz3IEntity* entity);
Viz3ISqrMesh* GetViz3ISqrMesh(const Viz3IEntity* entity);
Viz3IPolygon* GetViz3IPolygon(const Viz3IEntity* entity);
Viz3ISphere* GetViz3ISphere(const Viz3IEntity* entity);

// Block operations; each reports an entity that is not a BLOCK.
void AppendViz3IBlock(Viz3IEntity* block, Viz3IEntity* entity);  // the block takes it
void ClearViz3IBlock(Viz3IEntity* block);
const float* GetViz3IBlockPos(const Viz3IEntity* block);  // three floats, or null
int32_t IsViz3IRootBlock(const Viz3IEntity* entity);      // no report for other kinds
void SetViz3IBlockRoot(Viz3IEntity* block, int32_t flag);
// Along the path of child blocks named blockName, only the entities named entityName stay
// visible; the block passed in keeps its own flag.
void SelectViz3IBlock(Viz3IEntity* block, const char* blockName, const char* entityName);

// Whole entities.
void DeleteViz3IEntity(Viz3IEntity* entity);
void FreeViz3IEntity(Viz3IEntity* entity);  // null is fine
Viz3IEntity* DupViz3IEntity(const Viz3IEntity* entity);
Viz3IEntity* CopyViz3IEntity(const Viz3IEntity* entity, int32_t deep);
// Renderer objects (null for none): a block becomes a list of its visible children's objects
// placed at its position, a mesh a one-sided mesh, a square mesh its quads, a sphere a sphere;
// headers, disks and polygons give none.
Obj3D GetObj3DFromViz3IEntity(const Viz3IEntity* entity);
Obj3D GetObj3DFromViz3I(const Viz3IEntity* entity);  // null is fine
// The current tree's object with only the named entities along the named blocks, one-sided;
// null without a current tree.
Obj3D GetObj3DFromViz3ISelection(const char* blockName, const char* entityName);
// A new MESH of quads from a SQRMESH (z negated, no normals); null for another kind.
Viz3IEntity* ConvertViz3ISqrMesh(const Viz3IEntity* entity);
// Recomputes mesh normals in place: vertices shared where positions (and normals) agree, split
// where the faces meet at the angle (degrees) or more; 0 leaves the mesh without normals.
void SmoothViz3I(Viz3IEntity* entity, double angle, int32_t onlyVisible);
void SmoothViz3IEntity(Viz3IEntity* entity, double angle, int32_t onlyVisible);
void SmoothViz3IMesh(Viz3IMesh* mesh, double angle);
// Drops repeated corners and polygons left with fewer than 3; the vertices stay.
void CleanViz3IMesh(Viz3IMesh* mesh);
// The largest index + 1 over np polygons; 0 for null arrays or no index.
int32_t CountViz3IMeshVertices(int32_t np, const int32_t* counts, const int32_t* indices);
int32_t CountViz3IMeshVertices(const Viz3IMesh* mesh);
// Divides the vector by its length (taken in single precision); length 0 gives (0, 0, 0).
void NormalizeVec3f(float* v);

// The current tree the readers fill.
Viz3IEntity* GetViz3IRoot();
void SetViz3IRoot(Viz3IEntity* entity);  // the old tree is not freed
void FreeViz3IRoot();

// The two file forms: 1 for names ending in ".3dc" (in any letter case) and longer than that.
void SetViz3IBinaryByName(const char* fileName);
int32_t IsViz3IBinary();
void SetViz3IReadBinaryByName(const char* fileName);
int32_t IsViz3IReadBinary();

// The output file: "stdout" writes to the debug console. A file is written beside its target
// and moved over it by CloseViz3IFile only when complete, so a failed write keeps the old file.
void OpenViz3IFile(const char* fileName, const char* unused1 = nullptr,
                   const char* unused2 = nullptr);
// The output kept in memory instead: the text form appended to the string until
// CloseViz3IFile, no file made (a drawing's stored models are written on every save).
void OpenViz3IText(std::string* text);
// 1 when the file was written whole and is in place (or the console or the string took the
// text), else 0.
int32_t CloseViz3IFile();
// The open output file, or null.
FILE* GetViz3IFile();
// Sends bytes to the output file (the debug console for the standard streams).
void WriteViz3IFile(const char* bytes, size_t count);
