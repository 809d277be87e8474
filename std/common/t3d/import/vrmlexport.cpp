// The VRML export "VRMLExport": a target path with a browse button, and the export of the current
// view's 3D scene through the renderer kit. The file is written beside its target and moved over
// it only when complete; a drawing without a camera is seen through the automatic photograph's
// camera and lights, placed for this export alone.
#include <cstdio>
#include <memory>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/ui/filelocation.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/camera/openglscene.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/render/gather.h"

// Runs the VRML export popup, from building its widgets to writing the file. Widgets are shared
// through the registry under fixed names, so the handlers look them up by name and keep no
// pointers. The export takes its path from the text field, or from the file dialog if the field is
// empty, and passes it to WriteVRMLScene. The dialog keeps the last folder and filter in the
// preferences.
ZR_SOURCE_NAME("std/common/t3d/import/vrmlexport");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "VRMLExport";

const char* Rs(const char* key) { return GetRs(kPkg, key); }
// Gives null until Build has entered the widget, which is why the functions called from outside
// test the result first.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

void NoPathNotice()
{
    ZrDoNoticeRsCaption(kPkg, W("Window"), "VRMLNoPathMSGTitle", "VRMLNoPathMSGMessage", 3, 1, "Ok",
                        "_nil", "_nil");
}

void WriteFailedNotice(const char* path)
{
    char text[600];
    mSafeSPrintf(text, "%s '%s'", Rs("VRMLWriteFailed"), path);
    ZrDoNoticeCaption(kPkg, W("Window"), Rs("VRMLExportPopupTitle"), text, 4, 1, "Ok", "_nil",
                      "_nil");
}

int PressBrowse(ZrWidget)
{
    char file[kFileDialogPathSize];
    // A cancelled dialog leaves the typed path as it was.
    if (ChooseVRMLFile(file, sizeof file)) ZrSetTextFieldInput(W("PathTF"), file);
    return 0;
}

int PressExport(ZrWidget) { return ExportVRMLFromPopup() ? 1 : 0; }

void Shown(ZrWidget) { }

void Build();

void Reopen(double x, double y, float, float)
{
    // Build enters new widgets under the same names, so the window has to be looked up again
    // afterwards to restore its position.
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void Build()
{
    char rsPkg[400];
    mSafeSPrintf(rsPkg, "%s%s", kPkg, kPopup);
    // Makes StdCommon the parent of StdCommonVRMLExport, unless a parent is already entered from
    // an earlier build.
    if (!GetRSPkgParent(rsPkg)) PutRSPkg(rsPkg, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 3, nullptr, nullptr, 300,
                    120, Rs("VRMLExportPopupTitle"), 0, 0, 0, 0, 0, 0, 25, 1600, 40, 1200);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 300, 120, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 80, 100, Rs("File"));
    Put("Path", box);
    ZrWidget field =
        CreateTxtField(box, nullptr, nullptr, nullptr, 15, 15, 80, 48, "", 0, 1, nullptr, 1);
    Put("PathTF", field);
    ZrWidget browse = CreateButton(box, &PressBrowse, 0, 0, Rs("BrowseLabel"), 0, 0, nullptr);
    Put("BrowseButton", browse);
    // Positions depend on finished sizes: the button goes beside the field, the box is then fitted
    // around both, and the lower buttons are placed from the box's edges.
    ZrSetWidgetPos(browse, ZrGetWidgetRight(field) + 6, ZrGetWidgetY(field));
    ZrAutoSizeContainer(box, 5);
    ZrWidget cancel = CreateButton(control, &ZrAllowPopupClose, 0, 0, Rs("Cancel"), 0, 1, nullptr);
    Put("CancelButton", cancel);
    ZrWidget ok = CreateButton(control, &PressExport, 0, 0, Rs("Export"), 1, 0, nullptr);
    Put("OkButton", ok);
    ZrSetWidgetPos(cancel, ZrGetWidgetRight(box) - ZrGetWidgetWidth(cancel),
                   ZrGetWidgetDown(box) + 12);
    // Placed from Cancel's left edge, so Cancel must be positioned first.
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(cancel));
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

// Returns file when a path was chosen, or null on cancel, with the buffer and the preferences then
// unchanged.
char* ChooseVRMLFile(char* file, int size)
{
    std::string folder, name;
    const char* typed = W("PathTF") ? ZrTextFieldInput(W("PathTF")) : nullptr;
    // A typed path counts only if that file can be read; otherwise the remembered folder and the
    // drawing's name make the proposal.
    if (typed && *typed && CanReadFile(typed)) {
        char part[260];
        // Held as a string at once, because the next call reuses the same buffer.
        name = ModifyFileName(part, typed, "t");
        folder = ModifyFileName(part, typed, "h");
    } else {
        const char* last = GetPrefSTR("ZR", "vrmlpath");
        const char* location = GetFileLocation("ZR", "vrmlpath", last && *last ? last : nullptr);
        folder = location ? location : "";
    }
    const char* current = GetPrefSTR("ZR", "curfilename");
    if (name.empty() && current && *current) {
        char part[260], joined[260];
        mSafeSPrintf(joined, "%s\\%s", folder.c_str(), ModifyFileName(part, current, "t"));
        // Proposes the current drawing's name with .wrl in place of its extension: plan.dwg
        // becomes plan.wrl in the chosen folder.
        name = std::string(ModifyFileName(part, joined, "r")) + ".wrl";
    }
    folder = MakeAbsolutePath(folder.c_str());
    strpseq* filters = NewStrPSeq(2);
    AppendStrPSeq(filters, const_cast<char*>(Rs("FilterVRML")), const_cast<char*>("*.wrl"));
    int index = GetPrefINT("ZR", "VRMLFilterInx");
    char chosen[kFileDialogPathSize];
    mSafeSPrintf(chosen, "%s", name.c_str());
    const bool ok =
        OpenFileDialog(chosen, W("Window"), filters, &index, "wrl", folder.c_str()) && *chosen;
    // Freed before the cancel test, so both ways out release it.
    DeleteStrPSeq(filters);
    if (!ok) return nullptr;
    PutPrefINT("ZR", "VRMLFilterInx", index);
    char part[260];
    const char* chosenFolder = ModifyFileName(part, chosen, "h");
    PutPrefSTR("ZR", "vrmlpath", chosenFolder);
    MarkFileLocationUsed("ZR", "vrmlpath");
    SavePrefs();
    mSafeSPrintfN(file, size, "%s", chosen);
    return file;
}

int32_t WriteVRMLScene(const char* path)
{
    if (!path || !*path) return 0;
    // The suffix goes after the full path, so the partial file lies in the target's folder and can
    // be moved over it by a rename.
    const std::string partial = std::string(path) + ".part";
    // A partial file left by an earlier run would pass the size test below even if this export
    // wrote nothing.
    RemoveFile(partial.c_str());
    // The object must have a name: it lives until the function returns and so covers both
    // gathering and export, while an unnamed temporary would end on this line.
    const AutoCameraForExport autoCamera;
    std::unique_ptr<seq, void (*)(seq*)> primitives(NewSeq(500), &DeleteSeq);
    std::unique_ptr<seq, void (*)(seq*)> lights(NewSeq(100), &DeleteSeq);
    GatherRenderScene(1, 6, primitives.get(), lights.get());
    NotifyCameraChanged();
    // No result is taken from this call, so success is judged by the file it leaves.
    ExportVrml3D(primitives.get(), lights.get(), partial.c_str());
    // Only a complete world replaces the old file.
    const bool written = GetFileSize(partial.c_str()) > 0 && RenameFile(partial.c_str(), path);
    if (!written) RemoveFile(partial.c_str());
    return written ? 1 : 0;
}

int32_t ExportVRMLFromPopup()
{
    // Returns 0 without a notice while a rendering runs, before any 3D state is reset.
    if (IsRendering()) return 0;
    Reset3D();
    std::string path =
        W("PathTF") && ZrTextFieldInput(W("PathTF")) ? ZrTextFieldInput(W("PathTF")) : "";
    if (path.empty()) {
        char file[kFileDialogPathSize];
        if (ChooseVRMLFile(file, sizeof file)) {
            path = file;
            // Puts the choice in the field, so a second export uses it without asking again.
            ZrSetTextFieldInput(W("PathTF"), file);
        }
    }
    if (path.empty()) {
        NoPathNotice();
        return 0;
    }
    ZrPushCursor(ZR_CURSOR_WAIT);
    const int32_t written = WriteVRMLScene(path.c_str());
    Reset3D();
    // Restored before the failure notice, so the user does not answer it under a wait cursor. No
    // return may be added between push and pop.
    ZrPopCursor();
    if (!written) {
        WriteFailedNotice(path.c_str());
        return 0;
    }
    return 1;
}

void ShowVRMLExportPopup()
{
    // Built only once; showing it again reuses the window and the path in its field.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
