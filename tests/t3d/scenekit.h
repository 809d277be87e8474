// The scene kit: an in-process stand-in for lads.dll behind the binding's declarations, for the
// tests of the scene modules. It keeps what the scene modules build as the kit would (primitives
// with their vertices, polygons, transforms, materials and members; materials with shaders and
// their arguments; lists; transforms as 4 x 4 matrices for row vectors), counts references by the
// kit's rules (a list holds its members, a material its shaders, a primitive its material,
// transform and texture space, an instance its list), answers bounds, contents rings and facets,
// and writes one line per call to its log. It is put behind the binding's library lookup, so the
// binding's own code runs as in the program; tests can also load the real lads.dll through it.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/t3d/lwdll.h"

using Vec3 = std::array<double, 3>;
using Mat4 = std::array<double, 16>;  // row by row, points as rows: p' = p M

struct KitObject {
    enum Kind {
        kPrimitive,
        kList,
        kMaterial,
        kShader,
        kTransform,
        kRefinement,
        kImage
    };
    Kind kind = kPrimitive;
    int refs = 1;
    bool dead = false;
    // Primitives.
    uint32_t type = 0;  // the low four bits of the flags
    std::string shape;  // "polygon", "mesh", "polyline", "patch", "disk", "sphere", ...
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::vector<uint32_t>> polygons;
    std::vector<double> params;  // the analytic shapes' points and radii, as given
    LtHandle material = 0, transform = 0, textureSpace = 0, list = 0, facets = 0;
    uint32_t sidedness = 0, shadowCast = 1;
    std::vector<std::vector<double>> trimming;
    // Lists: members. Materials: shaders by class. Shaders: class, name, arguments.
    std::vector<LtHandle> members;
    std::map<uint32_t, LtHandle> shaders;
    uint32_t shaderClass = 0;
    std::string name;
    std::map<std::string, LiTypedValue> args;
    std::map<std::string, std::string> texts;
    // Transforms.
    Mat4 matrix {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Contents records handed out (stable addresses).
    std::deque<LiContentsVertex> contentVertices;
    std::deque<LiContentsPolygon> contentPolygons;
    std::deque<LiContentsVertexRef> contentRefs;
    std::deque<LiContentsMember> contentMembers;
};

struct SceneKit {
    std::map<LtHandle, KitObject> objects;
    std::vector<std::string> log;
    std::vector<std::string> statusReports;  // kit reports the debug console showed
    std::set<std::string> missing;           // functions the library lacks
    bool bound = true;                       // false: no binding at all
    bool real = false;                       // the real kit answers instead
    LtHandle nextHandle = 1000;
    LtHandle sceneList = 0;  // LiPrimitiveListSet
    std::map<uint32_t, LiTypedValue> controls;
    std::map<LtHandle, std::array<float, 3>> averageColours;  // forced answers

    KitObject* Find(LtHandle h);
    LtHandle Make(KitObject::Kind kind);
    void Hold(LtHandle h);
    void Release(LtHandle h);
    // Objects alive of a kind.
    int Alive(KitObject::Kind kind) const;
    // The world matrix of a primitive inside nested instances is the caller's to compose; this is
    // the primitive's own (identity without a transform).
    Mat4 MatrixOf(LtHandle primitive);
    // Lines of the log that start with the text.
    int Count(const std::string& start) const;
};

SceneKit& Scene();
// A fresh kit in the library's place (the binding made anew) and the scene modules registered;
// their tables are released first.
void ResetSceneKit();

// Matrix helpers of the tests (row vectors).
Mat4 Mul(const Mat4& a, const Mat4& b);
Vec3 Apply(const Mat4& m, const Vec3& p);

// lads.dll beside the test behind the binding from now on, loaded as the program loads it.
void UseRealKit();
// The program's own library lookup again (the end of a test).
void RemoveSceneKit();
