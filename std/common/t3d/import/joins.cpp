// The 3D import's joins: the import command, dropped model files and the VRML export's dialog.
#include <string>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/ui/main/drop.h"
#include "std/common/stdui.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/import/model.h"

ZR_SOURCE_NAME("std/common/t3d/import/joins");

namespace {

void Import3DAt(double x, double y) { InsertImport3D(MakePoint(x, y), 1); }

// A model that cannot be read is refused with a notice naming it; nothing is placed.
int32_t DropModel(const char* path, PointValue at)
{
    const std::string absolute = MakeAbsolutePath(path);
    const bool tooLarge = IsImport3DFileTooLarge(absolute.c_str());
    if (!tooLarge && Import3DKindOf(absolute.c_str()) == Import3DModel::kSTL &&
        !IsBinarySTL(absolute.c_str())) {
        ShowSTLNotice();
        return 0;
    }
    ZrPushCursor(ZR_CURSOR_WAIT);
    Import3DModel* model = LoadImport3DModel(absolute.c_str());
    ZrPopCursor();
    if (!model) {
        char text[600];
        mSafeSPrintf(text, "%s '%s'",
                     GetRs("StdCommon", tooLarge ? "ModelFileTooLarge" : "CouldNotLoadModelFile"),
                     absolute.c_str());
        ZrDoNoticeCaption("StdCommon", nullptr, GetRs("StdCommon", "Import3DLoadFile"), text, 4, 1,
                          "Ok", "_nil", "_nil");
        return 0;
    }
    return InsertImport3DFile(absolute.c_str(), at, 1) ? 1 : 0;
}

}  // namespace

void InstallImport3DJoins()
{
    ExportRoutes routes = GetExportRoutes();
    routes.import3D = &Import3DAt;
    SetExportRoutes(routes);
    PutDropRoute(kDropModel3D, &DropModel);
    PutStdCommonDialog("VRMLExport", &ShowVRMLExportPopup);
    PutStdCommonDialog("Import3DPopup", &ShowImport3DPopup);
}
