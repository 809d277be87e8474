// The developer's export of an imported 3DS or STL model as a Viz3I file: the model read anew
// (not mirrored, not cached as a plan), smoothed when asked, written in the form its name asks
// for by the kernel's writers, which put the file in place only once it is complete.
#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/file.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/import/model.h"

namespace {

bool HasMesh(const Viz3IEntity* block)
{
    const Viz3IBlock* b = GetViz3IBlock(block);
    if (!b) return false;
    for (const Viz3IEntity* child : b->children)
        if (GetViz3IMesh(child)) return true;
    return false;
}

}  // namespace

int32_t DumpToViz3I(const char* output, Snapper* obj, int32_t smooth, double angle)
{
    if (!IsImport3D(obj) || !output || !*output) return 0;
    const std::string path = GetImport3DFileName(obj);
    if (path.empty() || !CanReadFile(path.c_str())) return 0;
    Viz3IEntity* entity = nullptr;
    switch (Import3DKindOf(path.c_str())) {
    case Import3DModel::k3DS:
        entity = Read3DSAsViz3I(path.c_str(), Import3DPartsByMaterial());
        break;
    case Import3DModel::kSTL:
        entity = ReadSTLAsViz3I(path.c_str());
        break;
    default:
        zprintf("DumpToViz3I:import3d.m - Need to put a message box or something here\n");
        return 0;
    }
    // A file that gives no mesh writes nothing: an empty model is no export.
    if (!HasMesh(entity)) {
        FreeViz3IEntity(entity);
        return 0;
    }
    if (smooth) SmoothViz3I(entity, angle, 0);
    SetViz3IBinaryByName(output);
    OpenViz3IFile(output);
    if (IsViz3IBinary())
        PrintViz3IBinary(entity, 0);
    else
        PrintViz3I(entity, 0);
    FreeViz3IEntity(entity);
    return CloseViz3IFile();
}
