// A test exporter on the kernel's walks: every polygon the walks reach becomes an OBJ face with
// its corners in world coordinates (the transforms of the primitive and the groups above it
// applied). Used by the export tests, which hand the file to assimp, and by ./bench.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "kernel/t3d/export3d.h"

struct ObjFace {
    std::vector<std::array<double, 3>> corners;
};

struct ObjWriter {
    std::vector<ObjFace> faces;
    // The OBJ text of the faces: "v" lines, then an "f" line per face.
    std::string Text() const;
};

// Walks the primitives (handles carried as pointers) into the writer's faces.
void ExportObj(ObjWriter* writer, pseq* primitives);
