// The floor dialog.
#include "std/wall/floor/floordlg.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/prop.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/snaptools.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"
#include "std/wall/floor/floor.h"
#include "std/wall/wallsyms.h"

namespace {

// Lets the user edit the selected floor's size, texture path and texture scale in a popup. The
// widgets are built once; each showing fills them from the selection and remembers in gSide which
// side may be resized. OK hands the field texts and that side to ApplyFloorDialog, which checks
// them and changes the floor. Sizes are typed in millimetres and stored in metres. Reading the
// values, choosing the side and applying the input are plain functions that touch no widgets.
constexpr const char* kPkg = "StdCommonWall";
constexpr const char* kPopup = "Floor";

// The handle whose side the open dialog edits, from its last fill.
EnumSym gSide = nullptr;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

// Registers the widget in two places: by its bare name among the RS widgets, and under package and
// popup, where W looks it up.
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

// "2500" gives 2.5. On failure *metres keeps its old value. Zero and negative numbers are read as
// well, since the range is left to the floor's limit handlers.
bool ReadMillimetres(const char* text, double* metres)
{
    double v = 0;
    if (!text || !ParseDecimal(text, &v, 1) || !std::isfinite(v)) return false;
    *metres = v / 1000;
    return true;
}

// Goes through the object's slot, so a derived class may bring its own limits. Without a handler
// the value stays as typed.
void Limit(Snapper* floor, int32_t slot, double* v)
{
    if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(floor, slot)) limit(floor, v);
}

void Fill(Snapper* floor)
{
    // Asked quietly: the dialog may well have been opened without a caller.
    PopupCallArgs* args = IsPopupCalled(kPkg, kPopup) ? FindPopupCallArgs(kPkg, kPopup) : nullptr;
    FloorDialogTexts t = GetFloorDialogTexts(floor, args);
    ZrSetTextFieldInput(W("WidthTF"), t.width.c_str());
    ZrSetTextFieldInput(W("DepthTF"), t.depth.c_str());
    ZrSetTextFieldInput(W("PathTF"), t.path.c_str());
    ZrSetTextFieldInput(W("ScaleTF"), t.scale.c_str());
    Snap* selected = GetSelectSnap();
    auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(floor, kStdStretchable);
    // The selected handle may belong to another object, so its owner is compared first. A class
    // without a stretchable handler counts as stretchable. If the test fails, the side is looked
    // up for null, which disables both size fields.
    const bool mayStretch =
        selected && selected->obj == floor && (!stretchable || stretchable(floor, selected));
    FloorEditSide side = GetFloorEditSide(mayStretch ? GetSnapName(selected) : nullptr);
    gSide = side.snap;
    ZrEnableWidget(W("WidthTF"), side.width);
    ZrEnableWidget(W("DepthTF"), side.depth);
}

void Shown(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    if (obj && IsFloor(obj)) {
        // Must come before Fill, which disables the size field that the handle does not open; the
        // other way round both would end up enabled.
        ZrEnableChildren(W("Control"), 1);
        Fill(obj);
    } else {
        ZrEnableChildren(W("Control"), 0);
        // Switched on again after its parent's children were disabled, so the dialog can still be
        // left when no floor is selected.
        ZrEnableWidget(W("CancelButton"), 1);
    }
}

int PressOk(ZrWidget)
{
    // The selection is read anew and not kept from the fill, as it can change while the dialog is
    // open.
    Snapper* floor = GetSelectObj();
    if (!floor || !IsFloor(floor)) return 0;
    FloorDialogInput in {ZrTextFieldInput(W("WidthTF")), ZrTextFieldInput(W("DepthTF")),
                         ZrTextFieldInput(W("ScaleTF")), ZrTextFieldInput(W("PathTF")), gSide};
    if (const char* error = ApplyFloorDialog(floor, in)) {
        ZrDoNoticeRs(kPkg, nullptr, error, 2, 1, "Ok", "_nil", "_nil");
        return 0;
    }
    return 1;
}

// The picture kinds a texture is read from, each under its text of the dialog's strings.
strpseq* NewPictureFilters()
{
    static const char* const kinds[][2] = {
        {"FilterPictures", "*.jpg;*.jpeg;*.tif;*.tiff;*.tga;*.bmp;*.dib"},
        {"FilterJPEG", "*.jpg;*.jpeg"},
        {"FilterTIFF", "*.tif;*.tiff"},
        {"FilterTGA", "*.tga"},
        {"FilterDIB", "*.bmp;*.dib"},
        {"FilterAll", "*.*"}};
    // The 6 is the number of rows in kinds, each adding a text and its pattern. The caller deletes
    // the sequence.
    strpseq* filters = NewStrPSeq(6);
    for (const auto& k : kinds)
        AppendStrPSeq(filters, GetRs("StdCommonWallFloor", k[0]), const_cast<char*>(k[1]));
    return filters;
}

// The system's open dialog for pictures, in the folder of the typed path when that exists (the
// path may come from any drawing), else in the texture folder; the chosen file goes into the
// path field, where OK takes it.
int PressBrowse(ZrWidget)
{
    char folder[260];
    // The folder buffer is emptied first by the function, so an empty first character means that
    // the typed path gave no existing folder.
    if (!*GetFloorTextureFolder(ZrTextFieldInput(W("PathTF")), folder)) {
        const char* textures = GetTexturePath();
        std::snprintf(folder, sizeof folder, "%s", textures ? textures : "");
    }
    strpseq* filters = NewPictureFilters();
    int index = 0;
    char file[kFileDialogPathSize] = "";
    const char* chosen =
        ChooseFileToRead(file, W("Window"), filters, &index, *folder ? folder : nullptr, nullptr);
    // Released only after the file dialog has returned, because the dialog reads the filters while
    // it is open.
    DeleteStrPSeq(filters);
    // Without a choice the path typed so far stays in the field.
    if (chosen && *chosen) ZrSetTextFieldInput(W("PathTF"), chosen);
    return 0;
}
// Typing has no effect by itself; the path is taken from the field when OK is pressed.
void PathChanged(ZrWidget, const void*) { }

void Build();

// Only the position is carried over, since Build works out the size. The window is looked up after
// Build because the reload made a new one.
void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void Build()
{
    ScriptDialogWindow look;
    look.loadFlags = static_cast<int32_t>(0x80000000u);
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/floor.res", &Reopen, &Shown, look);
    ZrWidget window = frame.window, control = frame.control;
    for (const char* m : {"WidthMSG", "DepthMSG"}) {
        // Repeated before each widget is created, so that properties set for one do not carry over
        // to the next.
        ResetRSWidgetProps();
        Put(m, CreateRSMessage(kPkg, kPopup, m, control));
    }
    for (const char* f : {"WidthTF", "DepthTF"}) {
        ResetRSWidgetProps();
        Put(f, CreateRSTxtField(kPkg, kPopup, f, control, nullptr, nullptr, nullptr));
    }
    ResetRSWidgetProps();
    // Created before the texts, fields and button that take it as their parent.
    ZrWidget path = CreateRSContainer(kPkg, kPopup, "Path", control, nullptr);
    Put("Path", path);
    for (const char* m : {"PathMSG", "ScaleMSG"}) {
        ResetRSWidgetProps();
        Put(m, CreateRSMessage(kPkg, kPopup, m, path));
    }
    ResetRSWidgetProps();
    Put("PathTF", CreateRSTxtField(kPkg, kPopup, "PathTF", path, nullptr, &PathChanged, nullptr));
    ResetRSWidgetProps();
    Put("BrowseButton", CreateRSButton(kPkg, kPopup, "BrowseButton", path, &PressBrowse));
    ResetRSWidgetProps();
    Put("ScaleTF", CreateRSTxtField(kPkg, kPopup, "ScaleTF", path, nullptr, nullptr, nullptr));
    ResetRSWidgetProps();
    Put("OkButton", CreateRSButton(kPkg, kPopup, "OkButton", control, &PressOk));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &ZrAllowPopupClose));
    ClearForthDict();
    // Sized from the inside out: the container's size goes into the control's, and the control's
    // into the window's.
    ZrAutoSizeWidget(path, 6);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

FloorDialogTexts GetFloorDialogTexts(const Snapper* floor, const PopupCallArgs* args)
{
    FloorDialogTexts t;
    // The buffer is used for three numbers in turn, which works because each result is stored in t
    // before the next is printed.
    char text[64];
    t.width = SPrintDecimalNoPad(text, Real(floor, &zcs::width) * 1000, 0);
    t.depth = SPrintDecimalNoPad(text, Real(floor, &zcs::depth) * 1000, 0);
    // The path is data of the drawing: shown as text, never opened here.
    const char* path = nullptr;
    // A texture name passed with the popup call wins over the one stored in the floor, so a caller
    // can offer a new value that the floor does not have yet.
    if (args && HasPopupArg(args, "txtspc"))
        path = static_cast<const char*>(GetPopupArg(args, "txtspc"));
    else if (HasProp(floor, &zp::TxtSpcName))
        path = reinterpret_cast<const char*>(GetProp(floor, &zp::TxtSpcName));
    t.path = path ? path : "";
    // Zero stands for no scale. A passed 0 falls through to the floor's own value, and if that is
    // missing or 0 too, the field shows 1.
    double scale = 0;
    if (args && HasPopupArg(args, "scale"))
        scale = *static_cast<const double*>(GetPopupArg(args, "scale"));
    if (scale == 0 && HasProp(floor, &StdWallProp::Scale)) scale = Real(floor, &StdWallProp::Scale);
    // A floor that never had a scale shows the picture at its own size, not the last floor's.
    t.scale = SPrintDecimalNoPad(text, scale != 0 ? scale : 1, 2);
    return t;
}

// Corner handles count as left or right, so upLeft opens the width and not the depth. Null and
// other names open neither field and leave the side null. Names are compared by address.
FloorEditSide GetFloorEditSide(EnumSym name)
{
    if (name == &zn::left || name == &zn::upLeft || name == &zn::downLeft) return {&zn::left, 1, 0};
    if (name == &zn::right || name == &zn::upRight || name == &zn::downRight)
        return {&zn::right, 1, 0};
    if (name == &zn::up) return {&zn::up, 0, 1};
    if (name == &zn::down) return {&zn::down, 0, 1};
    return {nullptr, 0, 0};
}

// Returns null on success, otherwise the key of the notice to show. Both sizes are read before
// anything changes, but the scale is read after the size has been applied, so a scale error leaves
// the new size in place.
const char* ApplyFloorDialog(Snapper* floor, const FloorDialogInput& in)
{
    const double oldW = Real(floor, &zcs::width), oldD = Real(floor, &zcs::depth);
    double w = 0, d = 0;
    if (!ReadMillimetres(in.width, &w)) return "WidthError";
    if (!ReadMillimetres(in.depth, &d)) return "DepthError";
    // A typed size keeps to the floor's limits as a stretched one does.
    Limit(floor, kStdLimitWidth, &w);
    Limit(floor, kStdLimitDepth, &d);
    // The tolerance absorbs rounding from the division by 1000, so an unchanged size starts no
    // undo step.
    if (std::fabs(w - oldW) >= 1e-10 || std::fabs(d - oldD) >= 1e-10) {
        // Recorded ahead of the change, while the floor and its group still have their old state.
        UndoChangeGroup(floor);
        RefreshObj(floor, [&] {
            PutRealProp(floor, &zcs::width, w);
            PutRealProp(floor, &zcs::depth, d);
            ReshapeObj(floor);
        });
        if (in.side) {
            // The growth is turned from the floor's axes into the drawing's, so rotated floors
            // work too. An unrotated floor widened from 3 to 4 at its left side gives u = (1, 0):
            // what hangs on the right edge moves by 1, then the move by -1 brings the right edge
            // back to where it was.
            const PointValue u = GetGlobalOffset(floor, MakePoint(w - oldW, d - oldD));
            FloorMoveNeighbors(floor, u, 0, in.side);
            // Grown at its left or up side, the floor moves back so that the opposite edge stays.
            if (in.side == &zn::left || in.side == &zn::up)
                MoveConnected(floor, MakePoint(-u.x, -u.y), 0);
        }
        // Closed after the neighbours have moved, so one undo takes back the resize together with
        // their moves.
        EndUndoStep();
        FlushUpdates();
    }
    double scale = 0;
    if (!in.scale || !ParseDecimal(in.scale, &scale, 1) || !std::isfinite(scale))
        return "TxtSpcScaleError";
    PutRealProp(floor, &StdWallProp::Scale, scale);
    PutStrProp(floor, &zp::TxtSpcName, in.path ? in.path : "");
    char folder[260];
    // The texture folder changes only when the path's folder exists, and PressBrowse later starts
    // there if the typed path gives none. The path itself is stored either way.
    if (*GetFloorTextureFolder(in.path, folder)) PutTexturePath(folder);
    return nullptr;
}

// The caller's buffer needs 260 bytes. Null, empty and paths of 260 characters or more give an
// empty string; 259 is the longest accepted. The buffer is also the return value, so callers can
// test its first character directly.
const char* GetFloorTextureFolder(const char* path, char* folder)
{
    folder[0] = '\0';
    if (!path || !*path || std::strlen(path) >= 260) return folder;
    char head[260];
    ModifyFileName(head, path, "h");
    if (*head && IsDirectory(head) == 1) std::strcpy(folder, head);
    return folder;
}

// Builds only while no window is registered; later calls show the same window again, and Shown
// fills it anew from the selection.
void OpenFloorDialog()
{
    if (!ZrGetWidgetExact(kPkg, kPopup, "Window")) Build();
    ZrPopupShow(W("Window"));
}
