// The wall package's 3D shapes for the 3D kernel.
#include "std/wall/body3dslot.h"

#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/wall/body3d.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wallsyms.h"

namespace {

// Declares the surfaces of walls, windows and doors and makes the 3D shapes that wear them. A
// shape's path is the same throughout: properties are read into plain sizes, body3d builds a mesh
// in the object's own frame, ToPrim converts it, PlaceWallBody3D moves it to its place in the
// plan, and a surface is applied by name. Those names tie the declarations to the shape functions
// and have to agree. A result of 0 stands for no shape.
void Declare(SnapperClass* klass, std::initializer_list<std::pair<const char*, const char*>> parts,
             const char* const* materials)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    int i = 0;
    for (const auto& [name, label] : parts) {
        // Materials are matched to parts by position, so the array needs at least as many names as
        // there are parts, in the same order.
        const char* material = materials[i++];
        SurfaceColor* colour = NewSurfaceColor(GetIndexColor(3), "White", nullptr, nullptr);
        PutStdSurface(table, NewSurface(name, label, kSurfaceState, 0, colour,
                                        NewSurfaceMaterialName(material), nullptr,
                                        NewTextureSpace("local auto axis", 0)));
    }
    LoadClassSurfaces(klass);
}

Obj3D ToPrim(const WallMesh& mesh)
{
    // An empty mesh becomes 0, which PlaceWallBody3D passes on and callers test before applying a
    // surface.
    if (mesh.triangles.empty()) return 0;
    // The primitive takes polygons of varying size; here each has 3 corners. Triangles 0 1 2 and 0
    // 2 3 become sizes 3, 3 and indices 0 1 2 0 2 3.
    std::vector<int32_t> sizes(mesh.triangles.size(), 3);
    std::vector<int32_t> indices;
    for (const auto& t : mesh.triangles) indices.insert(indices.end(), t.begin(), t.end());
    std::vector<float> positions;
    for (const Point3Value& p : mesh.vertices) {
        // Narrowed to float while still in local coordinates; the object's position in the plan is
        // added later by PlacePrim3D, so it does not enter this rounding.
        positions.push_back(float(p.x));
        positions.push_back(float(p.y));
        positions.push_back(float(p.z));
    }
    return PolygonMesh3D(int32_t(sizes.size()), sizes.data(), indices.data(), positions.data());
}

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

int32_t IsOpeningOnLine(Snapper* obj) { return IsOpening(obj); }

// The holes of the openings standing on the wall's centre line, in the wall's x.
std::vector<WallHole> WallHoles(Snapper* wall)
{
    std::vector<WallHole> holes;
    Attach* line = FindAttach(wall, &zn::center);
    // A wall without a centre attach has no list, and so no holes; the loop below checks for that
    // as well.
    pseq* list = line ? GetUpDownItems(wall, line, &IsOpeningOnLine) : nullptr;
    const double width = Real(wall, &zcs::width);
    for (int i = list ? list->first : 0; list && i <= list->last; i++) {
        auto* item = static_cast<UpDownItem*>(list->cells[i]);
        // Empty cells and temporary items make no hole.
        if (!item || !item->snapper || item->temporary) continue;
        Snapper* o = item->snapper;
        // Positions along the line count from the wall's far end. In a 4 m wall, pos 1 is x = 3,
        // and widths of 0.45 to either side give a hole from 2.55 to 3.45. Holes may still overlap
        // or overrun the wall here; ClampWallHoles and the column cutting deal with that.
        const double x = width - item->pos;
        // A door's hole starts at the floor whatever start height the object may carry.
        const double start =
            o->klass == GetClass("StdCommonWall", "Door") ? 0 : Real(o, &StdWallProp::WindowStartH);
        const double height =
            HasProp(o, &StdWallProp::WindowHeight) ? Real(o, &StdWallProp::WindowHeight) : 1.2;
        holes.push_back({x - Real(o, &StdWallProp::leftWidth),
                         x + Real(o, &StdWallProp::rightWidth), start, start + height});
    }
    return holes;
}

}  // namespace

void DeclareWallSurfaces(SnapperClass* klass)
{
    static const char* const kMaterials[] = {"AntiqueWhite", "Beech", "Beech"};
    Declare(klass,
            {{"Wall", "SrfWall"}, {"Coving", "SrfWallCoving"}, {"Skirting", "SrfWallSkirting"}},
            kMaterials);
}

// GetWindow3D applies both names: WindowFrame to the frame and Window to the pane.
void DeclareWindowSurfaces(SnapperClass* klass)
{
    static const char* const kMaterials[] = {"SimpleWood", "Glass"};
    Declare(klass, {{"WindowFrame", "SrfWindowFrame"}, {"Window", "SrfWindow"}}, kMaterials);
}

// In GetDoor3D the name Door goes to the frame and DoorLeaf to the leaf.
void DeclareDoorSurfaces(SnapperClass* klass)
{
    static const char* const kMaterials[] = {"SimpleWood", "SimpleWood", "Aluminium"};
    Declare(klass,
            {{"DoorLeaf", "SrfDoorLeaf"}, {"Door", "SrfDoor"}, {"DoorHandle", "SrfDoorHandle"}},
            kMaterials);
}

WallBodyShape GetWallBodyShape(Snapper* wall)
{
    // The values fill WallBodyShape by position, so their order must follow its fields. The level
    // is minus the z property, because body heights count upward.
    return WallBodyShape {
        Real(wall, &zcs::width), Real(wall, &zcs::depth),         GetWallJoinState(wall),
        -Real(wall, &zp::z),     Real(wall, &zp::WallLeftHeight), Real(wall, &zp::WallRightHeight),
        WallHoles(wall)};
}

namespace {

// The bodies are built in the object's own frame, z up from the ground; the scene has them where
// the plan has the object, the kernel's z pointing down.
Obj3D PlaceWallBody3D(Snapper* obj, Obj3D body)
{
    if (!body) return body;
    // Flips the body about its own ground plane, so it must come before the placing.
    ScalePrim3D(body, 1, 1, -1);
    // The z passed is 0 because the mesh already contains the object's elevation: a z property of
    // -0.5 gives level 0.5, which the flip above turns back into -0.5.
    PlacePrim3D(body, obj->p.x, obj->p.y, 0, obj->rot);
    return body;
}

}  // namespace

intptr_t GetWall3D(Snapper* wall, int32_t)
{
    if (IsLeftOutOf3D(wall)) return 0;
    // The holes are gathered anew from the openings on each call, so a wall's shape has to be made
    // again after an opening on it is moved or resized.
    Obj3D body = PlaceWallBody3D(wall, ToPrim(BuildWallBody(GetWallBodyShape(wall))));
    if (body) ApplySurface(wall, body, "Wall");
    return static_cast<intptr_t>(body);
}

intptr_t GetWindow3D(Snapper* w, int32_t)
{
    if (IsLeftOutOf3D(w)) return 0;
    const double l = Real(w, &StdWallProp::leftWidth), r = Real(w, &StdWallProp::rightWidth);
    const double u = Real(w, &StdWallProp::upDepth), d = Real(w, &StdWallProp::downDepth);
    const double start = Real(w, &StdWallProp::WindowStartH);
    const double h =
        HasProp(w, &StdWallProp::WindowHeight) ? Real(w, &StdWallProp::WindowHeight) : 1.2;
    const WallMesh frame = BuildWindowFrame(l, r, u, d, start, h);
    const WallMesh pane = BuildWindowPane(
        l, r, u, d, static_cast<int32_t>(GetPropOrNil(w, &StdWallProp::WindowAlignment)), start, h);
    // Frame and pane stay separate shapes so that each can carry its own surface.
    return MakeWallMeshes3D(w, {{&frame, "WindowFrame"}, {&pane, "Window"}});
}

intptr_t GetDoor3D(Snapper* d, int32_t)
{
    if (IsLeftOutOf3D(d)) return 0;
    const int32_t angle = HasProp(d, &StdWallProp::DoorAngle)
                              ? static_cast<int32_t>(GetProp(d, &StdWallProp::DoorAngle))
                              : 2;
    const double l = Real(d, &StdWallProp::leftWidth), r = Real(d, &StdWallProp::rightWidth);
    const double u = Real(d, &StdWallProp::upDepth), dn = Real(d, &StdWallProp::downDepth);
    const double h =
        HasProp(d, &StdWallProp::WindowHeight) ? Real(d, &StdWallProp::WindowHeight) : 2.1;
    // Leaf and frame get the same height; BuildDoorLeaf itself takes off the head.
    const WallMesh frame = BuildDoorFrame(l, r, u, dn, h);
    const WallMesh leaf =
        BuildDoorLeaf(l, r, u, dn, static_cast<int32_t>(GetPropOrNil(d, &zp::IsUp)),
                      static_cast<int32_t>(GetPropOrNil(d, &zp::IsLeft)), angle, h);
    return MakeWallMeshes3D(d, {{&frame, "Door"}, {&leaf, "DoorLeaf"}});
}

// Objects without the property are shown in 3D; just the value 1 leaves one out.
int32_t IsLeftOutOf3D(const Snapper* obj)
{
    return HasProp(obj, &StdWallProp::Wall3DType) && GetProp(obj, &StdWallProp::Wall3DType) == 1;
}

// Converts, places and clothes one mesh, returning 0 for an empty one. It does not ask
// IsLeftOutOf3D; that is up to the caller.
intptr_t MakeWallMesh3D(Snapper* obj, const WallMesh& mesh, const char* surface)
{
    Obj3D body = PlaceWallBody3D(obj, ToPrim(mesh));
    if (body) ApplySurface(obj, body, surface);
    return static_cast<intptr_t>(body);
}

intptr_t MakeWallMeshes3D(Snapper* obj, std::initializer_list<WallMeshPart> parts)
{
    std::vector<Obj3D> shapes;
    // The parts hold pointers, so their meshes must live until this call returns. Parts with empty
    // meshes are skipped.
    for (const WallMeshPart& part : parts)
        if (Obj3D shape = static_cast<Obj3D>(MakeWallMesh3D(obj, *part.mesh, part.surface)))
            shapes.push_back(shape);
    if (shapes.empty()) return 0;
    // A single shape is returned as it is; a list is made for two or more.
    if (shapes.size() == 1) return static_cast<intptr_t>(shapes.front());
    return static_cast<intptr_t>(NewPrimList3D(int32_t(shapes.size()), shapes.data()));
}
