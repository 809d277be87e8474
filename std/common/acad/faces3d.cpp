// The plan's 3D shapes as 3D faces: every exported object's body, walked by the 3D kernel's export
// walk, becomes an anonymous "*C" block of 3DFACEs inserted once with the body's transform and
// labelled by an invisible "classname" attribute. A transform an insert cannot hold (a shear, a
// mirror) is applied to the faces instead, which the block then holds in place. Faces lie on layer
// "OSTRAVEND3D" or on a layer of their material, coloured by the material's nearest index; an
// import of the drawing does not draw these layers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/export.h"
#include "std/common/acad/facetwalk.h"
#include "std/common/acad/ocs.h"

namespace {

using M = RowMatrix4;

struct Faces : FacetWalker {
    dwg::Drawing* drawing = nullptr;
    double scale = 1;
    double origin[3] = {0, 0, 0};
    dwg::Handle defaultLayer = 0;
    // Along the primitive tree: the layer, the block being filled.
    std::vector<dwg::Handle> layers;
    dwg::Handle block = 0;
    // The bounds of the block's faces, in its own coordinates.
    dwg::Vec3 lo, hi;
    ACad3Export3DReport* report = nullptr;
    dwg::BlockAdder* blocks = nullptr;  // the export's, when it gives one
    // The faces of the object being walked, written when it is done.
    std::vector<WalkedFace> pending;
};

Faces* Of(PrimExporter3D* e) { return static_cast<Faces*>(e); }

dwg::Handle LayerOf(Faces* x, Obj3D primitive)
{
    if (HasDefaultMaterial3D(primitive)) return 0;
    rgb colour = 0;
    if (!GetPrimRGB3D(primitive, &colour)) return 0;
    const State3D* state = GetPrimState3D(primitive);
    const std::string name = ACad3Export3DLayerName(state && state->package ? state->package : "",
                                                    state && state->name ? state->name : "");
    dwg::Handle h = dwg::FindRecordByName(x->drawing, dwg::Table::Layer, name.c_str());
    if (h) return h;
    dwg::Layer layer;
    layer.name = name.c_str();
    layer.color =
        int16_t(NearestACIColor(GetRgbRed(colour), GetRgbGreen(colour), GetRgbBlue(colour)));
    return dwg::AddLayer(x->drawing, layer);
}

// The insert of an object's block, its class name in an attribute at the middle of its faces.
void Insert(Faces* x, dwg::Handle block, dwg::Handle layer, Snapper* owner,
            const ACad3InsertPlacement& at, const M& placed)
{
    dwg::Entity e = dwg::MakeEntity(dwg::Kind::Insert);
    auto& ins = e.As<dwg::InsertData>();
    ins.block = block;
    ins.insertion = at.insertion;
    ins.scale = at.scale;
    ins.rotation = at.rotation;
    ins.attributesFollow = true;
    e.header.extrusion = at.extrusion;
    e.header.layer = layer;
    if (!dwg::AddEntity(x->drawing, 0, e)) return;
    dwg::Entity a = dwg::MakeEntity(dwg::Kind::Attrib);
    auto& t = a.As<dwg::TextData>();
    t.tag = "classname";
    const ClassRecord* klass = owner ? ObjClass(owner) : nullptr;
    t.text = klass && klass->name ? klass->name : "";
    t.height = 0.01 * x->scale;
    t.attFlags = 1;
    const double c[3] = {(x->lo.x + x->hi.x) / 2, (x->lo.y + x->hi.y) / 2, (x->lo.z + x->hi.z) / 2};
    t.insertion =
        t.alignment = {c[0] * placed[0] + c[1] * placed[4] + c[2] * placed[8] + placed[12],
                       c[0] * placed[1] + c[1] * placed[5] + c[2] * placed[9] + placed[13],
                       c[0] * placed[2] + c[1] * placed[6] + c[2] * placed[10] + placed[14]};
    a.header.layer = layer;
    dwg::AddEntity(x->drawing, 0, a);
    dwg::Entity end = dwg::MakeEntity(dwg::Kind::SeqEnd);
    end.header.layer = layer;
    dwg::AddEntity(x->drawing, 0, end);
    ++x->report->inserts;
}

void WritePending(Faces* x);

void Primitive(PrimExporter3D* e, Obj3D primitive)
{
    Faces* x = Of(e);
    Snapper* owner = GetPrimOwner3D(primitive);
    // Imported drawings went out as their own entities already.
    if (owner && (IsACad3Object(owner) || IsACad3Block(owner))) return;
    M parent = kRowIdentity;
    if (x->matrices.empty()) {
        // Kernel coordinates: y and z grow downward. p -> (s (px - ox), -s (py - oy), -s (pz -
        // oz)).
        const double s = x->scale;
        parent = M {s,
                    0,
                    0,
                    0,
                    0,
                    -s,
                    0,
                    0,
                    0,
                    0,
                    -s,
                    0,
                    -s * x->origin[0],
                    s * x->origin[1],
                    s * x->origin[2],
                    1};
    } else {
        parent = x->matrices.back();
    }
    M world = PrimWorldMatrix(x, primitive, parent);
    dwg::Handle layer = LayerOf(x, primitive);
    if (!layer) layer = x->layers.empty() ? x->defaultLayer : x->layers.back();
    const dwg::Handle outer = x->block;
    const bool own = owner && !outer;
    // An object's body: its block holds the faces in the body's own frame, the insert places
    // them; a transform an insert cannot hold keeps the faces in place.
    ACad3InsertPlacement at;
    M placed = kRowIdentity;
    if (own) {
        x->lo = {1e300, 1e300, 1e300};
        x->hi = {-1e300, -1e300, -1e300};
        dwg::Block b;
        b.name = "*C";
        b.flags = 1;
        x->block = x->blocks ? x->blocks->Add(b) : dwg::AddBlock(x->drawing, b);
        // The block holds the body turned over as the drawing turns the plan, so that the
        // insert stands upright (extrusion +z) where the body's own transform allows it.
        const M flip {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
        if (GetACad3InsertPlacement(MultiplyRows(flip, world).data(), &at)) {
            placed = MultiplyRows(flip, world);
            world = flip;
        } else if (GetACad3InsertPlacement(world.data(), &at)) {
            placed = world;
            world = kRowIdentity;
        } else {
            at = ACad3InsertPlacement {};
            ++x->report->inPlace;
        }
    }
    const int32_t before = x->report->faces;
    x->layers.push_back(layer);
    if (!own || x->block) WalkPrimAt(x, primitive, world);
    x->layers.pop_back();
    if (own || x->matrices.empty()) WritePending(x);
    if (own) {
        // A body without a face is not inserted.
        if (x->block && x->report->faces > before) Insert(x, x->block, layer, owner, at, placed);
        x->block = outer;
    }
}

void Polygon(PrimExporter3D* e, const LiContentsPolygon* polygon)
{
    Faces* x = Of(e);
    WalkPolygonCorners(x, polygon);
    if (x->corners.size() < 3) return;
    if (x->corners.size() > 4) ++x->report->cut;
    for (const auto& q : x->corners) {
        x->lo = {std::min(x->lo.x, q[0]), std::min(x->lo.y, q[1]), std::min(x->lo.z, q[2])};
        x->hi = {std::max(x->hi.x, q[0]), std::max(x->hi.y, q[1]), std::max(x->hi.z, q[2])};
    }
    x->pending.push_back({x->primitives.back(), x->corners, int64_t(x->layers.back())});
}

// Whether the face's first four corners (as written) enclose no area.
bool NoArea(const std::vector<std::array<double, 3>>& c)
{
    auto at = [&](size_t i) { return c[i < c.size() ? i : 0]; };
    double area = 0, size = 0;
    for (size_t i = 1; i < 4; i++)
        for (int k = 0; k < 3; k++) size = std::fmax(size, std::fabs(at(i)[k] - at(0)[k]));
    for (size_t i = 1; i + 1 < 4; i++) {
        const auto a = at(0), b = at(i), e = at(i + 1);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {e[0] - a[0], e[1] - a[1], e[2] - a[2]};
        area += std::sqrt(std::pow(u[1] * v[2] - u[2] * v[1], 2) +
                          std::pow(u[2] * v[0] - u[0] * v[2], 2) +
                          std::pow(u[0] * v[1] - u[1] * v[0], 2));
    }
    return area <= 1e-9 * size * size;
}

// The object's faces, each body wound outward, into the block being filled.
void WritePending(Faces* x)
{
    WindOutward(&x->pending);
    const std::vector<uint32_t> inner = InnerFacetEdges(x->pending);
    for (size_t n = 0; n < x->pending.size(); n++) {
        const WalkedFace& w = x->pending[n];
        const auto& c = w.corners;
        // A face of no area (two of a triangle's corners on one point, all on one line) is
        // left out: CAD programs take it for a fault.
        if (NoArea(c)) continue;
        dwg::Entity f = dwg::MakeEntity(dwg::Kind::Face3D);
        auto& d = f.As<dwg::FaceData>();
        for (size_t i = 0; i < 4; ++i) {
            const auto& q = c[i < c.size() ? i : 0];
            d.corner[i] = {q[0], q[1], q[2]};
        }
        // A triangle's third edge runs to its repeated first corner; a cut polygon keeps its
        // closing edge shown.
        d.invisibleEdges = int16_t(inner[n] & (c.size() <= 4 ? 15u : 7u));
        f.header.layer = dwg::Handle(w.tag);
        if (dwg::AddEntity(x->drawing, x->block, f)) ++x->report->faces;
    }
    x->pending.clear();
}

}  // namespace

bool GetACad3InsertPlacement(const double m[16], ACad3InsertPlacement* out)
{
    ACad3Point r[3];
    double s[3];
    for (int i = 0; i < 3; ++i) {
        r[i] = {m[i * 4], m[i * 4 + 1], m[i * 4 + 2]};
        s[i] = std::sqrt(r[i].x * r[i].x + r[i].y * r[i].y + r[i].z * r[i].z);
        if (!(s[i] > 1e-12)) return false;
    }
    const ACad3Point n {r[2].x / s[2], r[2].y / s[2], r[2].z / s[2]};
    const ACad3Ocs o = GetOcsMatrix(n);
    auto dot = [](const ACad3Point& a, const ACad3Point& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    };
    // The axes in the insert's plane: a turn about its z axis, nothing else.
    const double c = dot(o.ax, r[0]) / s[0], sn = dot(o.ay, r[0]) / s[0];
    const double want[3][3] = {{c, sn, 0}, {-sn, c, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const double u[3] = {dot(o.ax, r[i]) / s[i], dot(o.ay, r[i]) / s[i], dot(o.n, r[i]) / s[i]};
        for (int j = 0; j < 3; ++j)
            if (std::fabs(u[j] - want[i][j]) > 1e-9) return false;
    }
    const ACad3Point t {m[12], m[13], m[14]};
    out->insertion = {dot(o.ax, t), dot(o.ay, t), dot(o.n, t)};
    out->scale = {s[0], s[1], s[2]};
    out->extrusion = {n.x, n.y, n.z};
    out->rotation = std::atan2(sn, c);
    return true;
}

std::string ACad3Export3DLayerName(const char* prefix, const char* material)
{
    std::string body = material ? material : "";
    int r = 0, g = 0, b = 0;
    if (std::sscanf(body.c_str(), "RGB %d, %d, %d", &r, &g, &b) == 3 ||
        std::sscanf(body.c_str(), "RGB %d,%d,%d", &r, &g, &b) == 3) {
        char text[64];
        std::snprintf(text, sizeof text, "RGB-%d-%d-%d-", r, g, b);
        body = text;
    }
    std::string name = std::string(prefix ? prefix : "") + body + "VLK3D";
    if (name.size() > 127) name.resize(127);
    for (char& c : name)
        if (std::strchr("\"*,/:<=>?\\|", c) && c) c = '_';
    return name;
}

void ExportACad3Faces(dwg::Drawing* drawing, double scale, const double origin[3],
                      Snapper* const* objects, int32_t count, ACad3Export3DReport* report,
                      dwg::BlockAdder* blocks)
{
    static const PrimVisitorOps3D ops = FacetWalkOps(Primitive, Polygon);
    *report = ACad3Export3DReport {};
    Faces faces;
    faces.ops = &ops;
    faces.drawing = drawing;
    faces.scale = scale;
    for (int i = 0; i < 3; ++i) faces.origin[i] = origin[i];
    faces.report = report;
    faces.blocks = blocks;
    dwg::Handle layer = dwg::FindRecordByName(drawing, dwg::Table::Layer, "OSTRAVEND3D");
    if (!layer) {
        dwg::Layer l;
        l.name = "OSTRAVEND3D";
        l.color = 7;
        layer = dwg::AddLayer(drawing, l);
    }
    faces.defaultLayer = layer;
    HashTable* set = NewHash(64);
    for (int32_t i = 0; i < count; ++i)
        if (objects[i]) PutHashSet(set, intptr_t(objects[i]));
    RunFacetWalk(&faces, set);
    DeleteHash(set);
}
