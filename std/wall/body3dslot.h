// The 3D shapes the 3D kernel asks of walls, windows and doors (class slot get3D): the plain
// meshes of body3d handed over as renderer meshes with the objects' surfaces, and the surfaces
// the classes declare. A wall's body is cut by the holes of the openings on its centre line; a
// window's pane takes the glass of its "Window" surface, a door's leaf its "DoorLeaf".
#pragma once

#include <cstdint>
#include <initializer_list>

#include "std/wall/body3d.h"

struct Snapper;
struct SnapperClass;

// The classes' colourable parts: "Wall", "Coving" and "Skirting" of walls; "WindowFrame" and
// "Window" of windows; "DoorLeaf", "Door" and "DoorHandle" of doors.
void DeclareWallSurfaces(SnapperClass* klass);
void DeclareWindowSurfaces(SnapperClass* klass);
void DeclareDoorSurfaces(SnapperClass* klass);

// What a wall's body is built from: its size, corners, level, heights and the holes of the
// openings on its centre line (a door's from the floor).
WallBodyShape GetWallBodyShape(Snapper* wall);
intptr_t GetWall3D(Snapper* wall, int32_t flag);
intptr_t GetWindow3D(Snapper* window, int32_t flag);
intptr_t GetDoor3D(Snapper* door, int32_t flag);
// A mesh handed to the 3D kernel with the object's named surface; 0 for an empty mesh.
intptr_t MakeWallMesh3D(Snapper* obj, const WallMesh& mesh, const char* surface);
// Meshes of one object, each with its own surface: one shape, or a group of them when there are
// several; empty meshes are left out, 0 when all are.
struct WallMeshPart {
    const WallMesh* mesh;
    const char* surface;
};
intptr_t MakeWallMeshes3D(Snapper* obj, std::initializer_list<WallMeshPart> parts);
// Wall3DType 1 leaves the object out of the 3D scene; unset or 0 shows its body.
int32_t IsLeftOutOf3D(const Snapper* obj);
