// The EMF export popup, built in code.
#include "kernel/ui/popup/emfexport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/print.h"
#include "kernel/custom/printzoom.h"
#include "kernel/rswidget/construct.h"

// Lets the user choose a file, an area and a paper, then draws the chosen objects into an enhanced
// metafile scaled to fit that paper. OK stores the choices as preferences, settles the question of
// replacing a file and passes the paper size on to the export. The export lends the real objects
// to a temporary view on a metafile window, measures them twice, draws them and returns them to
// their own views. Printing state, list order and selection are noted before the loan and restored
// after it, so the steps between must run to the end.
ZR_SOURCE_NAME("kernel/ui/popup/emfexport");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "ExportEMF";
constexpr const char* kRsPkg = "ZRExportEMF";
// Grown onto the box at the first fit and again at the second. Both use the same value, so an
// unchanged drawing gives an unchanged scale.
constexpr double kMargin = 0.01;

// While this is 0, OK asks before replacing an existing file. A Yes or a file chosen through
// Browse sets it to 1, and refilling the popup sets it back to 0.
int32_t gReplaceConfirmed = 0;

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kPopup, name, widget); }
const char* Text(const char* key) { return GetRs(kRsPkg, key); }

// Handed to CreatePopup as a callback; neither function that shows the popup refills the fields
// itself.
void Shown(ZrWidget) { RefreshExportEmfPopup(); }
int Browse(ZrWidget) { return BrowseEmfFile(); }
int Ok(ZrWidget) { return ExportEmfOk(); }

void Reshape(Snapper* obj)
{
    // The class supplies the function through its slot table; a class with an empty slot is left
    // as it is.
    auto fn = reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(ObjClass(obj))[kSlotReshape]);
    if (fn) fn(obj);
}

// Being alive is tested first, so the property is not read from a dead object.
bool Prints(Snapper* obj) { return IsFullyAlive(obj) && !GetPropOrNil(obj, &zp::DTNotOnPrinter); }

// The first rectangle replaces the box instead of joining it. Otherwise the starting 0,0 rectangle
// would pull the origin into the result: one object from 50 to 60 would yield a box from 0 to 60.
void Extend(RectValue* box, bool* any, RectValue r)
{
    if (!*any)
        *box = r;
    else
        ExtendRect(box, r);
    *any = true;
}

// Empty by default, in which case PrintBox measures the objects itself.
EmfExportHooks gHooks {};

// The print box of the objects that show: hidden ones draw nothing, so they take no room.
RectValue PrintBox(const std::vector<Snapper*>& objs)
{
    std::vector<Snapper*> shown;
    for (Snapper* obj : objs)
        if (IsZVisible(obj)) shown.push_back(obj);
    RectValue box = MakeRect(0, 0, 0, 0);
    if (gHooks.GetObjSetBoundBox) {
        // The hook gets the visible objects as they are; the reshaping below is done only when no
        // hook is set.
        gHooks.GetObjSetBoundBox(&box, shown);
        return box;
    }
    bool any = false;
    for (Snapper* obj : shown) {
        Reshape(obj);
        Extend(&box, &any, GetObjBoundBox(obj));
    }
    // With no visible object this is still the zero rectangle.
    return box;
}

// Drawing size per unit of paper; the larger ratio wins so that both sides fit. An area 4 wide and
// 3 high on paper 2 wide and 1 high gives max(3/1, 4/2) = 3, and the width then takes 4/3 of the
// available 2.
double FitScale(RectValue area, double paperWidth, double paperHeight)
{
    return std::max(area.height / paperHeight, area.width / paperWidth);
}

// Every printable object of the drawing window, reshaped; the box of them grown by the margin.
RectValue GatherEntire(std::vector<Snapper*>* objs)
{
    // The walk starts behind the head entry, and without a view the list stays empty. Hidden
    // objects are gathered too; only the box leaves them out.
    View* view = GetCurView();
    for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next)
        if (Prints(e->link->obj)) objs->push_back(e->link->obj);
    return GrowRect(PrintBox(*objs), kMargin);
}

// The text with the path put in place of its one "%s"; a text with any other conversion is not
// used as a format: the default language's text is, else the path alone.
bool IsPathPattern(const char* pattern)
{
    int paths = 0;
    for (const char* p = pattern; p && *p; ++p) {
        if (*p != '%') continue;
        // "100%% of %s" passes with one path. "%5s" fails at the 5, and a lone % at the end fails
        // on the terminating zero.
        if (p[1] == '%' || p[1] == 's')
            paths += p[1] == 's';
        else
            return false;
        // Steps over the second character of the pair, so "%%s" counts as an escaped percent sign
        // and a plain s, not as a path.
        ++p;
    }
    return pattern && paths == 1;
}

// The pattern reaches snprintf as a format with a single string argument, so it must pass
// IsPathPattern first. Output longer than the buffer is cut off.
void FormatPathText(char* out, size_t size, const char* pattern, const char* path,
                    const char* textKey)
{
    if (!IsPathPattern(pattern)) {
        char key[64];
        // The default text is looked up under package and key joined, such as "ZREMFExportFailed".
        std::snprintf(key, sizeof key, "%s%s", kPkg, textKey);
        const char* fallback = GetRsIn(key, "default");
        pattern = IsPathPattern(fallback) ? fallback : "%s";
    }
    std::snprintf(out, size, pattern, path);
}

// Remembers which view an object was lent from, so that it can go back there.
struct Member {
    Snapper* obj;
    View* home;
};

}  // namespace

void SetEmfExportHooks(const EmfExportHooks& hooks) { gHooks = hooks; }
const EmfExportHooks& GetEmfExportHooks() { return gHooks; }

void OpenExportEmfPopup()
{
    // Built once and then reused; only a missing window causes a build.
    if (!Find("Window")) BuildExportEmfPopup();
    ZrPopupShow(Find("Window"));
}

void BuildExportEmfPopup()
{
    // A rebuild finds the parent already set and does not register it again.
    if (!GetRSPkgParent(kRsPkg)) PutRSPkg(kRsPkg, kPkg);
    // Registers the function that rebuilds this popup when the user interface is reloaded.
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenExportEmfPopup);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown, nullptr, 1, nullptr, nullptr, 100,
                    100, Text("ExportToEMF"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);

    ZrWidget path = CreateContainer(control, nullptr, 6, 6, 100, 100, Text("File"));
    Put("Path", path);
    ZrWidget field =
        CreateTxtField(path, nullptr, nullptr, nullptr, 10, 20, 80, 48, nullptr, 0, 1, nullptr, 1);
    Put("PathTF", field);
    ZrWidget browse = CreateButton(path, &Browse, ZrGetWidgetRight(field) + 6, ZrGetWidgetY(field),
                                   Text("BrowseLabel"), 0, 0, nullptr);
    Put("BrowseButton", browse);
    // The 100 by 100 given at creation is provisional; the container takes its size from its
    // children, so this must follow the last of them. The positions below build on the result.
    ZrAutoSizeWidget(path, 6);

    int y = ZrGetWidgetDown(path) + 12;
    ZrWidget area =
        CreateContainer(control, nullptr, ZrGetWidgetX(path), y, 100, 100, Text("Area"));
    Put("AreaContainer", area);
    ZrWidget areaBox = CreateCheckBox(area, nullptr, 10, 20, nullptr, 1, 1, 0, nullptr);
    ZrAppendCheckBox(areaBox, Text("EntireDrawing"), "Entire");
    ZrAppendCheckBox(areaBox, Text("SelectedGroup"), "Group");
    // Chosen only at the build. RefreshExportEmfPopup leaves the area alone, so the user's choice
    // lasts until the popup is rebuilt.
    ZrSelectCheckBoxWidget2(areaBox, "Entire", 0);
    Put("AreaOfExportCheckBox", areaBox);
    ZrAutoSizeWidget(area, 6);

    ZrWidget format = CreateContainer(control, nullptr, ZrGetWidgetRight(area) + 6, y, 100, 100,
                                      Text("FormatLabel"));
    Put("FormatContainer", format);
    ZrWidget drop = CreateDropDownListBox(format, nullptr, 10, 20, 130, 88);
    // Each pair is the key of the shown text and the value behind it. The value is what gets
    // stored as a preference and passed to GetResourcePaperSize, so it must not change with the
    // language.
    const char* formats[][2] = {
        {"A0Label", "A0"},       {"A1Label", "A1"},       {"A2Label", "A2"},
        {"A3Label", "A3"},       {"A4Label", "A4"},       {"LetterLabel", "Letter"},
        {"FolioLabel", "Folio"}, {"LegalLabel", "Legal"}, {"EnvelopeLabel", "Envelope10"}};
    for (auto& f : formats) ZrAppendDropDownListBox(drop, Text(f[0]), f[1]);
    Put("FormatDropDown", drop);
    ZrWidget orientation =
        CreateCheckBox(format, nullptr, ZrGetWidgetRight(drop) + 6, 20, nullptr, 1, 1, 0, nullptr);
    ZrAppendCheckBox(orientation, Text("Landscape"), "Landscape");
    ZrAppendCheckBox(orientation, Text("Portrait"), "Portrait");
    Put("OrientationCheckBox", orientation);
    ZrAutoSizeWidget(format, 6);

    // Both containers as high as the taller; the file's right edge on the format's.
    int height = std::max(ZrGetWidgetHeight(area), ZrGetWidgetHeight(format));
    ZrSetWidgetHeight(area, height);
    ZrSetWidgetHeight(format, height);
    int right = std::max(ZrGetWidgetRight(path), ZrGetWidgetRight(format));
    ZrSetWidgetWidth(path, right - ZrGetWidgetX(path));
    ZrSetWidgetWidth(format, right - ZrGetWidgetX(format));

    int by = ZrGetWidgetDown(format) + 12;
    // Both buttons start at x 0 because their widths depend on the translated texts; they are
    // placed once those are known.
    ZrWidget cancel =
        CreateButton(control, &ZrAllowPopupClose, 0, by, Text("Cancel"), 0, 1, nullptr);
    ZrWidget ok = CreateButton(control, &Ok, 0, by, Text("OkButtonLabel"), 1, 0, nullptr);
    Put("CancelButton", cancel);
    Put("OkButton", ok);
    // Set from the right edge inwards. With the edge at 300, Cancel 60 wide and OK 40 wide, Cancel
    // lands at 240 and OK at 240 - 6 - 40 = 194.
    ZrSetWidgetX(cancel, right - ZrGetWidgetWidth(cancel));
    ZrSetWidgetX(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok));
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void RefreshExportEmfPopup()
{
    ZrSetTextFieldInput(Find("PathTF"), GetPrefSTR(kPkg, "EMFSaveFile"));
    gReplaceConfirmed = 0;
    const char* format = GetPrefSTR(kPkg, "EMFSaveFormat");
    // A stored format the list does not hold falls back to A4, so that an entry can be selected.
    if (!ZrIsMemberDropDownListBoxStr2(Find("FormatDropDown"), format)) format = "A4";
    ZrSelectDropDownListBoxStr2(Find("FormatDropDown"), format);
    const char* orientation = GetPrefSTR(kPkg, "EMFOrientation");
    // Any stored value but "Landscape" counts as portrait.
    if (std::strcmp(orientation, "Landscape") != 0) orientation = "Portrait";
    ZrSelectCheckBoxWidget2(Find("OrientationCheckBox"), orientation, 0);
}

int BrowseEmfFile()
{
    char file[kFileDialogPathSize] = "";
    char folder[kFileDialogPathSize] = "";
    const char* current = ZrTextFieldInput(Find("PathTF"));
    if (current && *current && CanReadFile(current)) {
        // The later of the two separators splits the path: "D:\plans/site.emf" gives the folder
        // "D:\plans" and the file "site.emf". Without a separator the whole text is the file name.
        const char* slash = std::max(std::strrchr(current, '/'), std::strrchr(current, '\\'));
        std::snprintf(file, sizeof file, "%s", slash ? slash + 1 : current);
        if (slash) std::snprintf(folder, sizeof folder, "%.*s", int(slash - current), current);
    } else {
        std::snprintf(folder, sizeof folder, "%s", GetEmfPath());
    }
    std::snprintf(folder, sizeof folder, "%s", MakeAbsolutePath(folder));
    strpseq* filters = NewStrPSeq(1);
    AppendStrPSeq(filters, Text("FilterEMF"), const_cast<char*>("*.emf"));
    int index = GetPrefINT(kPkg, "EMFFilterInx");
    char* chosen = OpenFileDialog(file, Find("Window"), filters, &index, "emf", folder);
    DeleteStrPSeq(filters);
    // Cancelling leaves the field, the preferences and the replace state untouched.
    if (!chosen) return 0;
    ZrSetTextFieldInput(Find("PathTF"), chosen);
    PutPrefINT(kPkg, "EMFFilterInx", index);
    SavePrefs();
    PutEmfPath(chosen);
    gReplaceConfirmed = 1;
    return 0;
}

int ExportEmfOk()
{
    const char* format = ZrGetDropDownListBoxSelection2(Find("FormatDropDown"));
    const char* orientation = ZrCheckBoxWidgetSelected2(Find("OrientationCheckBox"));
    // Stored before the path is looked at, so paper and orientation are remembered even when the
    // export does not take place.
    PutPrefSTR(kPkg, "EMFSaveFormat", format ? format : "A4");
    PutPrefSTR(kPkg, "EMFOrientation", orientation ? orientation : "Portrait");
    SavePrefs();
    const char* text = ZrTextFieldInput(Find("PathTF"));
    if (!text || !*text) return 0;
    char path[kFileDialogPathSize];
    std::snprintf(path, sizeof path, "%s", text);
    if (!gReplaceConfirmed && FileExists(path)) {
        char question[260];
        FormatPathText(question, sizeof question, Text("ReplaceExistingFile"), path,
                       "ReplaceExistingFile");
        const char* answer =
            DoNoticeCaption(kPkg, Text("SaveAs"), question, 4, 1, "Yes", "No", nullptr);
        // A notice closed without an answer counts as No.
        if (!answer || std::strcmp(answer, "No") == 0) return 0;
        gReplaceConfirmed = 1;
    }
    if (!CanWriteFile(path, 1)) return 0;
    int result = ExportEmf(path);
    // A failed export was told; the popup stays open and nothing is remembered.
    if (result < 0) return 0;
    PutPrefSTR(kPkg, "EMFSaveFile", path);
    SavePrefs();
    return result;
}

// Takes paper and area from the popup's widgets, so the popup must have been built. Returns -1
// after telling of a failure, otherwise the result of ExportDrawingToEmf.
int ExportEmf(const char* path)
{
    const char* format = ZrGetDropDownListBoxSelection2(Find("FormatDropDown"));
    const char* orientation = ZrCheckBoxWidgetSelected2(Find("OrientationCheckBox"));
    double width = 0, height = 0;
    GetResourcePaperSize(&width, &height, format ? format : "A4",
                         orientation ? orientation : "Portrait");
    int32_t group = ZrIsCheckBoxWidgetSelected2(Find("AreaOfExportCheckBox"), "Group");
    int32_t written = 0;
    int result = ExportDrawingToEmf(path, group, width, height, &written);
    // A result of 1 alone does not mean a file was drawn; written tells. Without a view or its
    // window there was nothing to export, and no message appears.
    if (result == 1 && !written && GetCurView() && GetViewPixWin(GetCurView())) {
        char text[kFileDialogPathSize + 200];
        FormatPathText(text, sizeof text, Text("EMFExportFailed"), path, "EMFExportFailed");
        DoNoticeCaption(kPkg, Text("ExportToEMF"), text, kNoticeIconStop, 1, "OkButtonLabel",
                        nullptr, nullptr);
        return -1;
    }
    return result;
}

// Returns 0 when the user declines to export the entire drawing in place of a missing selection,
// otherwise 1. Only written tells whether the drawing was made.
int ExportDrawingToEmf(const char* path, int32_t group, double paperWidth, double paperHeight,
                       int32_t* written)
{
    *written = 0;
    View* view = GetCurView();
    PixWindowRec* reference = view ? GetViewPixWin(view) : nullptr;
    if (!reference) return 1;
    std::vector<Snapper*> objs;
    RectValue area;
    // Holds while the objects are reshaped and measured; each way out of this stretch has to
    // switch it off again.
    SetExportReshape(1);
    Snapper* selected = group ? GetSelectObj() : nullptr;
    if (group && selected && IsFullyAlive(selected)) {
        pseq* set = GetConnectedSet(selected, 1, 0, 1, 0);
        for (int i = set ? set->first : 0; set && i <= set->last; i++) {
            auto* obj = static_cast<Snapper*>(set->cells[i]);
            if (Prints(obj)) objs.push_back(obj);
        }
        DeleteSeq(set);
        // Reshaping comes before the group's box is taken, so that the box reflects the export
        // shapes.
        for (Snapper* obj : objs) Reshape(obj);
        area = GrowRect(GetGroupBoundBox(selected), kMargin);
    } else {
        // The group was asked for but no live object is selected: on "Ok" the entire drawing is
        // exported instead.
        if (group) {
            const char* answer =
                DoNoticeRs(kPkg, "EMFNoWorkAreaSelectObj", 3, 1, "Ok", "Cancel", nullptr);
            if (!answer || std::strcmp(answer, "Ok") != 0) {
                SetExportReshape(0);
                return 0;
            }
        }
        area = GatherEntire(&objs);
    }
    SetExportReshape(0);
    // A paper without a size (its text did not read) cannot be fitted: nothing is drawn.
    if (!(paperWidth > 0 && paperHeight > 0)) return 1;

    PixWindowRec* px = NewEnhMetaFilePixWindow(reference, path, nullptr, nullptr);
    if (!px) return 1;
    CanvasWindow* w = NewCanvasWindow(FindWindowClass("DrawingWindowClass"), GetCurDrawing(), px);
    View* temp = w ? NewView(w) : nullptr;
    if (!temp) {
        if (w) {
            // Detached first, because px is still needed for the closing and clearing below.
            w->pixWin = nullptr;
            DeleteCanvasWindow(w);
        }
        ZrDeleteEnhMetaFile(ZrCloseEnhMetaFile(px));
        ZrClearPixWindow(px);
        return 1;
    }
    w->view = temp;
    NewViewGrid(temp);
    double scale = FitScale(area, paperWidth, paperHeight);
    SetViewScale(temp, scale, 0);
    PanView(temp, GetViewOrigin(view), 0);
    // Noted before the objects leave their view, since that can cost the window its selection.
    Snapper* selectObj = GetWindowSelectObj(GetCurWindow());
    Snap* selectSnap = GetWindowSelectSnap(GetCurWindow());
    std::vector<Member> members;
    // The order must be copied while the objects are still in the view.
    const std::vector<Snapper*> order = ViewOrder(view);
    for (Snapper* obj : objs) {
        View* home = GetObjView(obj);
        if (!home) continue;
        members.push_back({obj, home});
        // Position and rotation are carried over unchanged; only the view's scale and origin fit
        // the drawing to the paper.
        PointValue p = GetObjPos(obj);
        double rot = GetObjRot(obj);
        RemoveFromView(obj, 0);
        RefreshLinkVisibility(InsertInView(temp, obj, p, rot));
        PutInGrid(obj);
    }
    int wasPrinting = IsPrinting();
    // Must be on before the notification and the second measurement, which are to see the printed
    // look.
    SetPrinting(1);
    SetPrintZoom(scale);
    NotifyDrawingTypeChanged(temp);
    // Measured again in the printed look: texts and measures may have grown.
    RectValue box = GrowRect(PrintBox(objs), kMargin);
    double again = FitScale(box, paperWidth, paperHeight);
    // If the printed look grows the box from 3 to 3.3 high on paper 1 high, the scale goes from 3
    // to 3.3. Zoom and view scale have to change together.
    if (std::fabs(again - scale) >= 1e-10) {
        scale = again;
        SetPrintZoom(scale);
        NotifyDrawingTypeChanged(temp);
        SetViewScale(temp, scale, 0);
    }
    // Puts the corner of the measured box at the view's origin, in place of the origin taken from
    // the user's view.
    PanView(temp, MakePoint(box.x, box.y), 0);
    QueueRedrawUnclipped(temp, box, 1);
    // Draws what was queued now; the metafile is closed right after and takes nothing more.
    FlushRedraw(temp);
    *written = 1;
    ZrDeleteEnhMetaFile(ZrCloseEnhMetaFile(px));
    // An object that died or left the temporary view in the meantime is not touched.
    for (const Member& m : members)
        if (IsFullyAlive(m.obj) && GetObjView(m.obj) == temp) RemoveFromView(m.obj, 0);
    ClearRedraw();
    // Restored before the objects are reshaped below, so that they regain their look for the
    // screen.
    SetPrinting(wasPrinting);
    for (const Member& m : members) {
        if (!IsFullyAlive(m.obj)) continue;
        PointValue p = GetObjPos(m.obj);
        RefreshLinkVisibility(InsertInView(m.home, m.obj, p, GetObjRot(m.obj)));
        // Unlike the temporary view, which was given a grid above, a home view may have none.
        if (m.home->grid) PutInGrid(m.obj);
        Reshape(m.obj);
    }
    // Each went back in at the head: the list as it was, for what lies on top and the saved order.
    PutViewOrder(view, order);
    NotifyDrawingTypeChanged(temp);
    w->pixWin = nullptr;
    DeleteCanvasWindow(w);
    ZrClearPixWindow(px);
    CanvasWindow* cur = GetCurWindow();
    // The old selection returns only if its object still lives and the window has not gained
    // another one.
    if (cur && selectObj && IsFullyAlive(selectObj) && !GetWindowSelectObj(cur))
        SetWindowSelectObj(cur, selectObj, selectSnap);
    return 1;
}

// The passed size is ignored, since the build sizes the popup to its content. The position is set
// before showing, so the popup appears where it was.
void ReopenExportEmfPopup(double x, double y, float, float)
{
    BuildExportEmfPopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}
