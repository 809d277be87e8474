// The Viz3I settings dialog.
#include "std/common/t3d/dot3dsettings.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/sheet.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/opengl3d.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/viz3i.h"

// Keeps one model under edit in a single file-wide record, shared by the widget callbacks and the
// functions outside the namespace. Opening passes a duplicate as a popup argument; the setup
// callback takes it over, duplicates it again into a working tree and lists the parts of that tree
// as sheet rows. An edit goes to the current row or its part, after which the preview is rebuilt
// and the sheet repainted. Rows point into the working tree, so both are freed and replaced
// together. The orbit is kept apart from the model and outlasts it.
ZR_SOURCE_NAME("std/common/t3d/dot3dsettings");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Viz3ISettings";
// Picked by the part's place among all rows, modulo 5: parts 0 and 5 share the first colour.
// Inactive parts count too, so switching one off does not recolour the rest.
const char* const kPartStates[5] = {"PastelBlue", "PastelYellow", "SpringGreen", "PastelRed",
                                    "LwTomato"};

// source is the tree taken from the popup argument and is not edited; work is its duplicate, which
// the rows point into. Both are owned here and freed by FreeViz3ISettings.
struct Dialog {
    Viz3IEntity* source = nullptr;
    Viz3IEntity* work = nullptr;
    std::vector<std::pair<std::string, Viz3IPartRow>> parts;
    std::string blockName;
    std::string path;
    // A sheet row, not an index in parts: row 0 is the header, part i is on row i + 1, and -1
    // means no row has been picked.
    int32_t currentRow = -1;
    // Running totals of the orbit. The view itself is reset at a redraw, and these put it back
    // where the user left it.
    double azimuth = 44, elevation = 3, distance = 0;
    bool orbitSet = false;
    int32_t lastX = -1, lastY = -1;
    std::vector<Obj3D> shown;  // the preview's objects of the last redraw
    bool showingPart = false;  // the controls being set to the current part, not by the user
};
Dialog gDialog;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }

// Null with no row picked, on the header and on rows past the parts: row 0 gives index -1 and
// fails the test, row 3 gives parts[2]. The pointer goes into the vector and is good only until
// the rows are loaded again.
Viz3IPartRow* CurrentPart()
{
    const int32_t i = gDialog.currentRow - 1;
    return i >= 0 && i < static_cast<int32_t>(gDialog.parts.size()) ? &gDialog.parts[i].second
                                                                    : nullptr;
}

bool Checked(const char* box)
{
    ZrWidget w = W(box);
    return w && ZrGetNonXCheckBoxWidget(w, "on");
}

void FreeShown()
{
    for (Obj3D obj : gDialog.shown) DestroyPrimNow3D(obj);
    gDialog.shown.clear();
}

// Runs before a load as well as on closing, so it must leave a state in which it can run again:
// pointers null, lists empty. The current row and the orbit are not touched; CurrentPart finds no
// part once the rows are gone.
void FreeViz3ISettings()
{
    FreeShown();
    FreeViz3IEntity(gDialog.source);
    gDialog.source = nullptr;
    FreeViz3IEntity(gDialog.work);
    gDialog.work = nullptr;
    gDialog.parts.clear();
    // A drag the dialog closed under does not go on in the next one.
    gDialog.lastX = gDialog.lastY = -1;
}

Obj3D MakeOrigoMarker()
{
    std::vector<Obj3D> axes;
    for (Obj3D axis : {Cyl3D(0, 0, -10, 0, 0, 10, 0.0025), Cyl3D(0, -10, 0, 0, 10, 0, 0.0025),
                       Cyl3D(-10, 0, 0, 10, 0, 0, 0.0025)})
        if (axis) axes.push_back(axis);
    if (axes.empty()) return 0;
    Obj3D list = NewPrimList3D(static_cast<int32_t>(axes.size()), axes.data());
    if (list) PutPrimState3D(list, kPkg, "LwYellow", 1);
    return list;
}

void RepaintSheet()
{
    if (ZrWidget sheet = W("Sheet")) ZrRepaintSheet(sheet);
}

// Makes new objects for the active rows, sets up camera and lights, draws, and only then destroys
// the objects of the redraw before.
void RedrawViz3IPreview()
{
    if (Is3DLocked() || !gDialog.work) return;
    std::vector<Obj3D> objects;
    for (size_t i = 0; i < gDialog.parts.size(); i++) {
        Viz3IPartRow& row = gDialog.parts[i].second;
        if (!row.active) continue;
        // Smoothing and conversion below are given the whole working tree, so the selection made
        // here is what limits them to this part.
        SelectViz3IBlock(gDialog.work, gDialog.blockName.c_str(), gDialog.parts[i].first.c_str());
        if (row.smooth) SmoothViz3I(gDialog.work, row.angle, 1);
        Obj3D obj = GetObj3DFromViz3I(gDialog.work);
        if (!obj) continue;
        PutPrimState3D(obj, kPkg, kPartStates[i % 5], 1);
        objects.push_back(obj);
    }
    if (Checked("OrigoCheckBox"))
        if (Obj3D marker = MakeOrigoMarker()) objects.push_back(marker);
    // MoveObjectView3D adds to the view, as OrbitViz3IView uses it, so the totals may only be
    // applied to a view that was reset. Without the reset an azimuth of 44 would become 88 at the
    // second redraw.
    ResetObjectView3D();
    MoveObjectView3D(gDialog.distance, gDialog.azimuth, gDialog.elevation);
    seq* lights = NewOpenGLLights3D();
    SetOpenGLDetail3D(3);
    seq* prims = NewSeq(objects.size() > 5 ? static_cast<int>(objects.size()) : 5);
    for (Obj3D obj : objects) AppendSeq(prims, static_cast<int32_t>(obj));
    if (!objects.empty()) SetObjectView3D(prims);
    UpdateObjectView3D();
    if (ZrWidget view = W("RenderView")) DrawPreview(view, 0);
    DeleteSeq(prims);
    DeleteSeq(lights);
    // The objects of the redraw before are no longer shown.
    FreeShown();
    // Kept alive after drawing, because OrbitViz3IView draws the view again without making new
    // objects.
    gDialog.shown = objects;
}

void Report(int site)
{
    if (site == 0)
        ZR_ERROR("ERROR", "mMapViz3IBlock: <Incorrect Block!>");
    else
        ZR_ERROR("ERROR", "mMapViz3IBlock: <Incorrect Block!>");
}

// Called through the popup when it is shown, and directly by OpenViz3ISettings when it was open
// already. It starts by freeing the former model, so loading twice leaves one set of trees and
// rows.
void SetupViz3ISettings(ZrWidget)
{
    FreeViz3ISettings();
    PopupCallArgs* args = GetPopupCallArgs(kPkg, kPopup);
    // The dialog owns the model from here on: a showing without a new one finds none.
    gDialog.source = args ? static_cast<Viz3IEntity*>(GetPopupArg(args, "viz3i")) : nullptr;
    if (args) RemovePopupArg(args, "viz3i");
    const char* path = args ? static_cast<const char*>(GetPopupArg(args, "path")) : nullptr;
    gDialog.path = path ? path : "";
    gDialog.currentRow = -1;
    gDialog.work = gDialog.source ? DupViz3IEntity(gDialog.source) : nullptr;
    if (gDialog.source && IsDeveloperMode())
        zprintf("type: %s %d\n", gDialog.source->name.c_str(), gDialog.source->kind);
    if (gDialog.work && gDialog.work->kind != kViz3IBlock) Report(0);
    if (gDialog.work && gDialog.work->kind == kViz3IBlock) {
        for (Viz3IEntity* child : GetViz3IBlock(gDialog.work)->children) {
            zprintf(" type: %s %d\n", child->name.c_str(), child->kind);
            gDialog.blockName = child->name.substr(0, 199);
            // Reported and passed over: an entity that is no block has no parts to list, while its
            // siblings still load.
            if (child->kind != kViz3IBlock) {
                Report(1);
                continue;
            }
            for (Viz3IEntity* part : GetViz3IBlock(child)->children)
                gDialog.parts.push_back({part->name, Viz3IPartRow {1, 0, 0.0, part}});
        }
    }
    if (ZrWidget slider = W("SmoothSlider")) ZrEnableWidget(slider, Checked("SmoothCheckBox"));
    RedrawViz3IPreview();
    RepaintSheet();
}

void SheetSize(ZrWidget, int32_t* columns, int32_t* rows)
{
    *columns = 3;
    *rows = static_cast<int32_t>(gDialog.parts.size()) + 1;
}

bool HasNormals(const Viz3IEntity* part)
{
    return part->kind == kViz3IMesh && !GetViz3IMesh(part)->normals.empty();
}

// Fills one cell at a time. Defaults come first, so the early returns for the header and for rows
// past the last part leave a complete cell.
void SheetCellOf(ZrWidget, int column, int row, SheetCell* cell, int)
{
    static const int widths[3] = {120, 50, 50};
    static const char* const header[3] = {"Block", "Active", "Normals"};
    cell->height = 20;
    cell->width = column >= 0 && column < 3 ? widths[column] : 0;
    cell->verticalLineType = 4;
    cell->horizontalLineType = 4;
    cell->text = "";
    const bool current = row == gDialog.currentRow;
    cell->selected = current ? 1 : 0;
    cell->current = current ? 1 : 0;
    cell->textColour = current ? ZrGetHighlightTextColor() : GetIndexColor(1);
    if (row == 0) {
        cell->background = ZrGetBtnFaceColor();
        if (column >= 0 && column < 3) cell->text = header[column];
        return;
    }
    cell->background = GetIndexColor(3);
    // A part's cells take the mouse: a click picks the part, in Active or Normals toggles it.
    cell->selectable = 1;
    const int32_t i = row - 1;
    if (i >= static_cast<int32_t>(gDialog.parts.size())) return;
    const Viz3IPartRow& part = gDialog.parts[i].second;
    // Points into the string held in parts, so the text is good until the rows are cleared or
    // loaded again.
    if (column == 0) cell->text = gDialog.parts[i].first.c_str();
    if (column == 1 && part.active) cell->text = "*";
    if (column == 2 && HasNormals(part.part)) cell->text = "*";
}

void SheetClicked(ZrWidget, int column, int row) { Viz3ISheetClick(column, row); }

void ActiveChanged(ZrWidget, const char*, const char*)
{
    // showingPart is set while Viz3ISheetClick copies a part into the controls; a change reported
    // then is not the user's and must not be applied back.
    if (!gDialog.showingPart) SetViz3IActive(Checked("ActiveCheckBox"));
}
void SmoothChanged(ZrWidget, const char*, const char*)
{
    if (!gDialog.showingPart) SetViz3ISmooth(Checked("SmoothCheckBox"));
}
void OrigoChanged(ZrWidget, const char*, const char*) { RedrawViz3IPreview(); }
void SliderChanged(ZrWidget, int value)
{
    // The guard matters here because SetViz3ISmoothAngle also turns smoothing on: a change
    // reported while an unsmoothed part is being shown would smooth it.
    if (!gDialog.showingPart) SetViz3ISmoothAngle(value);
}

void Orbit(ZrWidget, int x, int y, int left, int right) { OrbitViz3IView(x, y, left, right); }

int PressReset(ZrWidget) { return 0; }

int PressDeleteNormals(ZrWidget)
{
    DeleteCurrentPartNormals();
    return 0;
}

int PressExport(ZrWidget)
{
    strpseq* filters = NewStrPSeq(4);
    AppendStrPSeq(filters, "Ostravend viz3I (*.3d)", const_cast<char*>("*.3d"));
    AppendStrPSeq(filters, "Ostravend binary viz3I (*.3dc)", const_cast<char*>("*.3dc"));
    char file[256] = "";
    int index = 0;
    char folder[260];
    mSafeSPrintf(folder, "%s", MakeAbsolutePath(gDialog.path.c_str()));
    const char* chosen = OpenFileDialog(file, W("Window"), filters, &index, "3d", folder);
    DeleteStrPSeq(filters);
    if (chosen && *chosen) ExportViz3IModel(chosen);
    return 0;
}

int Closing(ZrWidget) { return CloseViz3ISettings(); }

void Build();

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

// One box with a single entry under the key "on", the key that Checked reads and Viz3ISheetClick
// sets; all three have to agree.
ZrWidget CheckBox(ZrWidget parent, const char* label, ZrCheckBoxSelectCB change)
{
    ZrWidget box = CreateCheckBox(parent, change, 0, 0, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(box, label, "on");
    return box;
}

// Right and Below place a widget by another one, so Build has to position the anchor first.
void Right(ZrWidget w, ZrWidget of)
{
    ZrSetWidgetPos(w, ZrGetWidgetRight(of) + 6, ZrGetWidgetY(of));
}
void Below(ZrWidget w, int x, ZrWidget of) { ZrSetWidgetPos(w, x, ZrGetWidgetDown(of) + 12); }

void Build()
{
    char rsPkg[400];
    mSafeSPrintf(rsPkg, "%s%s", kPkg, kPopup);
    if (!GetRSPkgParent(rsPkg)) PutRSPkg(rsPkg, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &SetupViz3ISettings, &Closing, 1, nullptr,
                    nullptr, 500, 500, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 500, 500, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget reset = CreateButton(control, &PressReset, 10, 10, "Reset VIZ3I", 0, 0, nullptr);
    Put("OriginalViz3i", reset);
    ZrWidget origo = CheckBox(control, "ShowOrigo", &OrigoChanged);
    Right(origo, reset);
    Put("OrigoCheckBox", origo);
    ZrWidget view = ZrCreateRenderWindow(control, 10, 0, 400, 400, 1, nullptr, nullptr, nullptr);
    Below(view, 10, origo);
    ZrRegisterRenderMouseMove(view, &Orbit);
    Put("RenderView", view);
    RSSheetCallbacks callbacks {};
    callbacks.select = &SheetClicked;
    callbacks.cell = &SheetCellOf;
    callbacks.size = &SheetSize;
    ZrWidget sheet = CreateSheet(control, 3, 5, 0, 1, 1, 0, 1, &callbacks, 10, 0, 100, 100);
    ZrAutoSizeSheet(sheet, 3, 5);
    Below(sheet, 10, view);
    Put("Sheet", sheet);
    ZrWidget active = CheckBox(control, "Active", &ActiveChanged);
    Below(active, 10, sheet);
    Put("ActiveCheckBox", active);
    ZrWidget smooth = CheckBox(control, "Smooth", &SmoothChanged);
    Right(smooth, active);
    Put("SmoothCheckBox", smooth);
    ZrWidget slider = CreateSlider(control, &SliderChanged, &SliderChanged, 0, 0, "Angle", 0, 120,
                                   0, 150, 0, nullptr, 0, 1, 0);
    Right(slider, smooth);
    Put("SmoothSlider", slider);
    ZrWidget normals =
        CreateButton(control, &PressDeleteNormals, 0, 0, "DeleteNormals", 0, 0, nullptr);
    Right(normals, slider);
    Put("DeleteNormals", normals);
    ZrWidget save = CreateButton(control, &PressExport, 0, 0, "Export", 0, 0, nullptr);
    Below(save, 10, normals);
    Put("Save", save);
    ZrWidget close = CreateButton(control, &ZrAllowPopupClose, 0, 0, "Close", 0, 1, nullptr);
    Below(close, 10, slider);
    // Lines the button's right edge up with the preview's: with the preview ending at 410 and a
    // button 60 wide, x becomes 350.
    ZrSetWidgetX(close, ZrGetWidgetRight(view) - ZrGetWidgetWidth(close));
    Put("Close", close);
    // Only the first build sets the starting orbit; a later one keeps what the user turned.
    if (!gDialog.orbitSet) {
        gDialog.orbitSet = true;
        gDialog.azimuth = 44;
        gDialog.elevation = 3;
        gDialog.distance = 0;
    }
    Reset3D();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ShowViz3ISettings()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

// A negative angle means keep the one stored. The slider at 30 passes (1, 30); unticking passes
// (0, -1) and leaves 30; ticking again smooths by 30. Without a current part nothing changes.
void SetCurrentPartSmooth(int32_t flag, int32_t angle)
{
    Viz3IPartRow* row = CurrentPart();
    if (!row) return;
    row->smooth = flag;
    if (angle >= 0) row->angle = flag ? angle : 0;
}

void Nothing(void*, PopupCallArgs*) { }

}  // namespace

void OpenViz3ISettings(const Viz3IEntity* model, const char* path)
{
    // The arguments must be in place before the popup is shown, as SetupViz3ISettings reads them
    // then.
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArg(args, "viz3i", model ? DupViz3IEntity(model) : nullptr);
    PutPopupArgStr(args, "path", path ? path : "");
    PutPopupCaller(kPkg, kPopup, &Nothing, args);
    ZrWidget window = W("Window");
    // Asked before showing, since afterwards the answer no longer tells a fresh dialog from one
    // that was open.
    const bool open = window && ZrIsPopupVisible(window);
    ShowViz3ISettings();
    // A dialog that is open already is not shown anew: it loads the model here.
    if (open) SetupViz3ISettings(window);
    RunPopupCallback(kPkg, kPopup);
}

int32_t CountViz3IParts() { return static_cast<int32_t>(gDialog.parts.size()); }

const Viz3IPartRow* GetViz3IPart(int32_t index)
{
    return index >= 0 && index < CountViz3IParts() ? &gDialog.parts[index].second : nullptr;
}

const char* GetViz3IPartName(int32_t index)
{
    return index >= 0 && index < CountViz3IParts() ? gDialog.parts[index].first.c_str() : nullptr;
}

const Viz3IEntity* GetViz3IWorkingCopy() { return gDialog.work; }

// The row becomes current even when it holds no part; then only the sheet is repainted. Column 0
// just picks the part, 1 toggles Active, 2 toggles smoothing.
void Viz3ISheetClick(int32_t column, int32_t row)
{
    gDialog.currentRow = row;
    Viz3IPartRow* part = CurrentPart();
    if (!part) {
        RepaintSheet();
        return;
    }
    if (column == 1) {
        part->active = part->active ? 0 : 1;
        part->part->visible = part->active;
    } else if (column == 2) {
        part->smooth = part->smooth ? 0 : 1;
    }
    const int32_t smooth = part->smooth, active = part->active;
    const double angle = part->angle;
    gDialog.showingPart = true;
    if (ZrWidget box = W("SmoothCheckBox")) ZrSetNonXCheckBoxWidget(box, "on", smooth);
    if (ZrWidget box = W("ActiveCheckBox")) ZrSetNonXCheckBoxWidget(box, "on", active);
    if (ZrWidget slider = W("SmoothSlider"))
        ZrSetSliderWidgetValue(slider, static_cast<int>(angle));
    gDialog.showingPart = false;
    RedrawViz3IPreview();
    RepaintSheet();
}

void SetViz3IActive(int32_t on)
{
    if (Viz3IPartRow* part = CurrentPart()) {
        part->active = on ? 1 : 0;
        part->part->visible = part->active;
    }
    RedrawViz3IPreview();
    RepaintSheet();
}

void SetViz3ISmooth(int32_t on)
{
    if (ZrWidget slider = W("SmoothSlider")) ZrEnableWidget(slider, on ? 1 : 0);
    SetCurrentPartSmooth(on ? 1 : 0, -1);
    RedrawViz3IPreview();
    RepaintSheet();
}

void SetViz3ISmoothAngle(int32_t degrees)
{
    SetCurrentPartSmooth(1, degrees);
    RedrawViz3IPreview();
    RepaintSheet();
}

// Empties the normals in the working copy and leaves source as it was loaded. Parts that are
// neither of the two mesh kinds are passed over, though the preview is still redrawn.
void DeleteCurrentPartNormals()
{
    Viz3IPartRow* part = CurrentPart();
    if (part && part->part->kind == kViz3IMesh) GetViz3IMesh(part->part)->normals.clear();
    if (part && part->part->kind == kViz3ISqrMesh) GetViz3ISqrMesh(part->part)->normals.clear();
    RedrawViz3IPreview();
    RepaintSheet();
}

int32_t ExportViz3IModel(const char* fileName)
{
    if (!gDialog.work || !fileName || !*fileName) return 0;
    // Every first-level block is written, and of its parts those whose rows are active.
    if (gDialog.work->kind == kViz3IBlock)
        for (Viz3IEntity* child : GetViz3IBlock(gDialog.work)->children) child->visible = 1;
    for (auto& entry : gDialog.parts) entry.second.part->visible = entry.second.active;
    // The form has to be settled before the file is opened, and the choice of writer below asks
    // for it again.
    SetViz3IBinaryByName(fileName);
    OpenViz3IFile(fileName);
    if (!GetViz3IFile()) return 0;
    if (IsViz3IBinary())
        PrintViz3IBinary(gDialog.work, 1);
    else
        PrintViz3I(gDialog.work, 1);
    return CloseViz3IFile();
}

void OrbitViz3IView(int32_t x, int32_t y, int32_t left, int32_t right)
{
    if (Is3DLocked()) return;
    // The first step of a drag has no former position and only stores one, so pressing a button
    // does not make the view jump.
    if (gDialog.lastX >= 0 && gDialog.lastY >= 0) {
        if (left) {
            // Screen y grows downwards, so dy is turned round: from (100, 100) to (110, 90) gives
            // dx 10 and dy 10, taking azimuth 44 to 54 and elevation 3 to 13.
            const double dx = x - gDialog.lastX, dy = gDialog.lastY - y;
            MoveObjectView3D(0, dx, dy);
            // The totals take the same step as the view, or the next redraw would snap back.
            gDialog.azimuth += dx;
            gDialog.elevation += dy;
        } else if (right) {
            // Ten pixels make one unit of distance. With both buttons held the left one wins.
            const double dz = (y - gDialog.lastY) / 10.0;
            MoveObjectView3D(dz, 0, 0);
            gDialog.distance += dz;
        }
        if (left || right) {
            UpdateObjectView3D();
            if (ZrWidget view = W("RenderView")) DrawPreview(view, 0);
        }
    }
    if (left || right) {
        gDialog.lastX = x;
        gDialog.lastY = y;
    } else {
        // Releasing the buttons ends the drag; otherwise the next one would start with a leap from
        // the old place.
        gDialog.lastX = gDialog.lastY = -1;
    }
}

void GetViz3IOrbit(double* azimuth, double* elevation, double* distance)
{
    *azimuth = gDialog.azimuth;
    *elevation = gDialog.elevation;
    *distance = gDialog.distance;
}

// Frees the trees, the rows and the preview objects. The orbit stays, so the next model opens from
// the same angle.
int32_t CloseViz3ISettings()
{
    FreeViz3ISettings();
    return 1;
}
