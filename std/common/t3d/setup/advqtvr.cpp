// How QuickTime VR movies are made (AdvQTVR): the movie's picture size and, for object movies, the
// pan and tilt range with the number of frames along each. Default puts the usual values into the
// fields; only Execute and Apply write them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/setup/advanced.h"
#include "std/common/t3d/setup/advframe.h"

using namespace advdlg;

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "AdvQTVR";
struct Size {
    int32_t width, height;
};
// The index is the number of the drop-down's item, used in both directions by QtvrSizeItem and
// QtvrItemSize, so the order must match the list's items.
constexpr Size kSizes[] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
// The labels and fields that a simple object movie disables. The horizontal ones are absent
// because both kinds of object movie use them.
constexpr const char* kVertical[] = {"VerticalMSG",     "MinRotationVMSG", "MinRotationVNF",
                                     "MaxRotationVMSG", "MaxRotationVNF",  "RotationStepsVMSG",
                                     "RotationStepsVNF"};

ZrWidget W(const char* name) { return Find(kPopup, name); }
// A field that is not registered reads as 0, and ExecuteAdvQTVR would store that 0.
int32_t Field(const char* name)
{
    ZrWidget field = W(name);
    return field ? ZrNumericFieldInput(field) : 0;
}
void SetField(const char* name, int32_t value)
{
    if (ZrWidget field = W(name)) ZrSetNumericFieldInput(field, value);
}

// The field is rewritten even when its value was in range. A pan of 400 becomes 360, a tilt of
// -120 becomes -90 and a frame count of 0 becomes 1.
void Clamped(ZrWidget field, QtvrField kind)
{
    ZrSetNumericFieldInput(field, ClampQtvrField(kind, ZrNumericFieldInput(field)));
    EnableApply(kPopup, 1);
}
// The accept callback gets no hint of the field's kind, so each kind has its own small function
// that supplies it.
void PanAccepted(ZrWidget field, const void*) { Clamped(field, QtvrField::PanAngle); }
void TiltAccepted(ZrWidget field, const void*) { Clamped(field, QtvrField::TiltAngle); }
void FramesAccepted(ZrWidget field, const void*) { Clamped(field, QtvrField::Frames); }
void SizeChosen(ZrWidget, const char*, const char*) { EnableApply(kPopup, 1); }

void Shown(ZrWidget) { FillAdvQTVR(); }
int ExecutePressed(ZrWidget) { return ExecuteAdvQTVR(); }
int ApplyPressed(ZrWidget) { return ApplyAdvQTVR(); }
// Changes the fields but stores nothing, so Apply is enabled for the user to confirm. The answer 0
// is the same as Apply's.
int DefaultPressed(ZrWidget)
{
    DefaultAdvQTVR();
    EnableApply(kPopup, 1);
    return 0;
}

void Message(const char* name, ZrWidget parent)
{
    ResetRSWidgetProps();
    Keep(kPopup, name, CreateRSMessage(kPkg, kPopup, name, parent));
}
void Numeric(const char* name, ZrWidget parent, ZrTextFieldCB accept)
{
    ResetRSWidgetProps();
    ZrWidget field =
        Keep(kPopup, name, CreateRSNumField(kPkg, kPopup, name, parent, accept, nullptr, nullptr));
    // A fixed width for each field, set before the layout runs, which measures the columns from
    // the fields' right edges.
    ZrSetWidgetSize(field, 40, ZrGetWidgetHeight(field));
}

// A column of three fields at `column`, the first `gap` pixels under `title`, labels before them.
void PlaceColumn(ZrWidget title, int32_t column, const char* const (&labels)[3],
                 const char* const (&fields)[3])
{
    // With a title ending at 27 and fields 20 high, the fields start at 35, 64 and 93. The title
    // must have its height on the page before the call, as the column hangs from it.
    int32_t top = Bottom(title) + 8;
    for (int i = 0; i < 3; i++) {
        ZrWidget field = W(fields[i]);
        ZrSetWidgetPos(field, column, top);
        LabelBefore(W(labels[i]), field);
        top = Bottom(field) + 9;
    }
}
// The widest of a column's three labels, which decides how far right its fields must stand.
int32_t Widest(const char* const (&labels)[3])
{
    int32_t widest = 0;
    for (const char* label : labels) widest = std::max(widest, ZrGetWidgetWidth(W(label)));
    return widest;
}

}  // namespace

int32_t QtvrSizeItem(int32_t width)
{
    // Item 1 is left out because it is the fallback: 640 and an unlisted width such as 700 both
    // end there. The height plays no part in the choice.
    for (int32_t item : {0, 2, 3, 4})
        if (kSizes[item].width == width) return item;
    return 1;
}

bool QtvrItemSize(int32_t item, int32_t* width, int32_t* height)
{
    // The bound 5 is the length of kSizes and has to change with it. Both outputs are set in
    // either case, so a caller never reads them uninitialised.
    const bool known = item >= 0 && item < 5;
    *width = known ? kSizes[item].width : 0;
    *height = known ? kSizes[item].height : 0;
    return known;
}

int32_t ClampQtvrField(QtvrField kind, int32_t value)
{
    switch (kind) {
    case QtvrField::PanAngle:
        return std::clamp(value, 0, 360);
    case QtvrField::TiltAngle:
        return std::clamp(value, -90, 90);
    case QtvrField::Frames:
        return std::clamp(value, 1, 180);
    }
    // Reached only by a value that names none of the enumerators; it passes unclamped.
    return value;
}

void ShowAdvQTVR() { OpenDialog(kPopup, &BuildAdvQTVR); }

void BuildAdvQTVR()
{
    ZrWidget control = BeginDialog(kPopup, "popup3d/advqtvr.res", &ReopenAdvQTVR, &Shown);
    ResetRSWidgetProps();
    ZrWidget sizes =
        Keep(kPopup, "InitialSizeContainer",
             CreateRSContainer(kPkg, kPopup, "InitialSizeContainer", control, nullptr));
    // The two labels share one place before the size list. EnableAdvQTVRParts shows the one that
    // suits the movie kind and hides the other.
    Message("ObjOutputResolutionMSG", sizes);
    Message("PanInitialSizeMSG", sizes);
    ResetRSWidgetProps();
    Keep(kPopup, "OutputResolutionDropDown",
         CreateRSDropDownListBox(kPkg, kPopup, "OutputResolutionDropDown", sizes, &SizeChosen));
    ResetRSWidgetProps();
    ZrWidget box = Keep(kPopup, "ObjectMovieContainer",
                        CreateRSContainer(kPkg, kPopup, "ObjectMovieContainer", control, nullptr));
    Message("HorizontalMSG", box);
    Message("VerticalMSG", box);
    Message("MinRotationHMSG", box);
    // The accept callback given here sets the field's limits: pan for the horizontal rotations,
    // tilt for the vertical ones, frames for both step counts.
    Numeric("MinRotationHNF", box, &PanAccepted);
    Message("MaxRotationHMSG", box);
    Numeric("MaxRotationHNF", box, &PanAccepted);
    Message("RotationStepsHMSG", box);
    Numeric("RotationStepsHNF", box, &FramesAccepted);
    Message("MinRotationVMSG", box);
    Numeric("MinRotationVNF", box, &TiltAccepted);
    Message("MaxRotationVMSG", box);
    Numeric("MaxRotationVNF", box, &TiltAccepted);
    Message("RotationStepsVMSG", box);
    Numeric("RotationStepsVNF", box, &FramesAccepted);
    ResetRSWidgetProps();
    // A child of Control like the other three buttons, but placed by this dialog's own layout,
    // since PlaceButtons does not know it.
    Keep(kPopup, "DefaultButton",
         CreateRSButton(kPkg, kPopup, "DefaultButton", control, &DefaultPressed));
    AddButtons(kPopup, &ExecutePressed, &ApplyPressed);
    EndBuild(kPopup, &LayoutAdvQTVR);
}

void ReopenAdvQTVR(double x, double y, float, float) { RebuildAt(kPopup, &BuildAdvQTVR, x, y); }

void EnableAdvQTVRParts(int32_t panoramic, int32_t simple)
{
    ZrWidget box = W("ObjectMovieContainer");
    // The dialog may not have been built yet; then there is nothing to adapt.
    if (!box) return;
    ZrEnableWidget(box, panoramic ? 0 : 1);
    // Switches all children at once, so it must come before the vertical ones are handled singly
    // below. For a simple object movie they are enabled here and then disabled again; in the other
    // order they would end up enabled.
    ZrEnableChildren(box, panoramic ? 0 : 1);
    // For a panorama the simple flag has no influence, as the whole object part is already
    // disabled.
    if (panoramic) {
        ZrHideWidget(W("ObjOutputResolutionMSG"));
        ZrShowWidget(W("PanInitialSizeMSG"));
        return;
    }
    ZrHideWidget(W("PanInitialSizeMSG"));
    ZrShowWidget(W("ObjOutputResolutionMSG"));
    for (const char* name : kVertical)
        if (ZrWidget w = W(name)) ZrEnableWidget(w, simple ? 0 : 1);
}

void FillAdvQTVR()
{
    int32_t width = 0, height = 0;
    GetQtvrOpenSize(&width, &height);
    if (ZrWidget list = W("OutputResolutionDropDown"))
        ZrSelectDropDownListBox(list, QtvrSizeItem(width));
    // The minimum is lowered before the tilt values go in, so that a negative one such as -30 lies
    // within the field's range when it is set.
    for (const char* name : {"MinRotationVNF", "MaxRotationVNF"})
        if (ZrWidget field = W(name)) ZrSetNumericFieldMin(field, -90);
    double panMin = 0, panMax = 0, tiltMin = 0, tiltMax = 0;
    int32_t panFrames = 0, tiltFrames = 0;
    GetQtvrObjectRange(&panMin, &panMax, &panFrames, &tiltMin, &tiltMax, &tiltFrames);
    // The stored angles are doubles, the fields hold whole degrees. The fraction is cut toward
    // zero: 359.9 shows as 359 and -12.7 as -12. Execute then stores the whole degrees, so the
    // fraction is lost at that point.
    SetField("MinRotationHNF", static_cast<int32_t>(std::trunc(panMin)));
    SetField("MaxRotationHNF", static_cast<int32_t>(std::trunc(panMax)));
    SetField("RotationStepsHNF", panFrames);
    SetField("MinRotationVNF", static_cast<int32_t>(std::trunc(tiltMin)));
    SetField("MaxRotationVNF", static_cast<int32_t>(std::trunc(tiltMax)));
    SetField("RotationStepsVNF", tiltFrames);
    // Comes last, so that the dialog starts with Apply disabled whatever setting the fields
    // triggered.
    EnableApply(kPopup, 0);
}

void DefaultAdvQTVR()
{
    // Item 0 is 320 x 240, not the 640 x 480 that an unlisted stored width falls back to.
    if (ZrWidget list = W("OutputResolutionDropDown")) ZrSelectDropDownListBox(list, 0);
    SetField("MinRotationHNF", 0);
    SetField("MaxRotationHNF", 360);
    SetField("RotationStepsHNF", 36);
    SetField("MinRotationVNF", 0);
    SetField("MaxRotationVNF", 90);
    SetField("RotationStepsVNF", 20);
}

void LayoutAdvQTVR()
{
    ZrWidget sizes = W("InitialSizeContainer"), list = W("OutputResolutionDropDown");
    ZrWidget objLabel = W("ObjOutputResolutionMSG"), panLabel = W("PanInitialSizeMSG");
    ZrWidget box = W("ObjectMovieContainer"), horizontal = W("HorizontalMSG"),
             vertical = W("VerticalMSG");
    if (!sizes || !list || !box) return;
    if (ZrWidget l = list) ZrAutoSizeDropDownListBox(l, 10);
    // Room for the wider of the two labels, so the list stays put when the movie kind swaps them.
    // With labels 80 and 100 wide the list stands at 120 and the labels start at 35 and 15, both
    // ending 5 pixels before it.
    ZrSetWidgetPos(list, std::max(ZrGetWidgetWidth(objLabel), ZrGetWidgetWidth(panLabel)) + 20, 15);
    for (ZrWidget label : {objLabel, panLabel})
        ZrSetWidgetPos(label, ZrGetWidgetX(list) - 5 - ZrGetWidgetWidth(label),
                       ZrGetWidgetY(list) +
                           (ZrGetWidgetHeight(list) - ZrGetWidgetHeight(label)) / 2);
    // The height is final, and the object container is hung below it. The width is provisional: it
    // is set again further down, when the width both containers share is known.
    ZrSetWidgetSize(sizes, Right(list) + 12, Bottom(list) + 12);
    ZrSetWidgetPos(box, ZrGetWidgetX(sizes), Bottom(sizes) + 12);

    static const char* const hLabels[3] = {"MinRotationHMSG", "MaxRotationHMSG",
                                           "RotationStepsHMSG"};
    static const char* const hFields[3] = {"MinRotationHNF", "MaxRotationHNF", "RotationStepsHNF"};
    static const char* const vLabels[3] = {"MinRotationVMSG", "MaxRotationVMSG",
                                           "RotationStepsVMSG"};
    static const char* const vFields[3] = {"MinRotationVNF", "MaxRotationVNF", "RotationStepsVNF"};
    ZrSetWidgetPos(horizontal, 16, 11);
    PlaceColumn(horizontal, Widest(hLabels) + 20, hLabels, hFields);
    // The vertical column starts beyond whichever reaches further right, the horizontal fields or
    // their title.
    const int32_t left = std::max(Right(W("RotationStepsHNF")), Right(horizontal));
    // Just the height matters here, because PlaceColumn hangs the fields from the title's bottom.
    // Its x follows below, once the label it lines up with has been placed.
    ZrSetWidgetPos(vertical, 0, 11);
    // With the left part ending at 180 and a widest label of 90, the fields stand at 290 and that
    // label starts at 195, 15 pixels clear of the left part.
    PlaceColumn(vertical, left + Widest(vLabels) + 20, vLabels, vFields);
    ZrSetWidgetPos(vertical, ZrGetWidgetX(W("MinRotationVMSG")), 11);

    ZrWidget ok = W("ExecuteButton"), cancel = W("CancelButton"), apply = W("ApplyButton"),
             def = W("DefaultButton");
    // PlaceButtons uses 12 of the 45 pixels for its two gaps, so at least 33 remain between
    // Default on the left and Execute.
    const int32_t buttons = ZrGetWidgetWidth(ok) + ZrGetWidgetWidth(cancel) +
                            ZrGetWidgetWidth(apply) + ZrGetWidgetWidth(def) + 45;
    ZrWidget last = W("RotationStepsVNF");
    // The largest of three needs: the fields, the vertical title, which may reach past them, and
    // the row of four buttons.
    const int32_t width = std::max({Right(last) + 12, Right(vertical) + 10, buttons});
    ZrSetWidgetSize(box, width, Bottom(last) + 12);
    ZrSetWidgetSize(sizes, width, ZrGetWidgetHeight(sizes));
    // Default lines up with the container's left edge, at the height PlaceButtons gives the other
    // three.
    ZrSetWidgetPos(def, ZrGetWidgetX(box), Bottom(box) + 12);
    PlaceButtons(kPopup, box);
}

int ExecuteAdvQTVR()
{
    ZrWidget list = W("OutputResolutionDropDown");
    const char* item = list ? ZrGetDropDownListBoxSelection2(list) : nullptr;
    int32_t width = 0, height = 0;
    // The selection is the item's name, a string, so "3" has to be turned into the number 3. The
    // tests run from left to right and keep a null or empty name from being read; QtvrItemSize
    // then rejects 5 to 9.
    const bool digit = item && std::strlen(item) == 1 && item[0] >= '0' && item[0] <= '9';
    if (!digit || !QtvrItemSize(item[0] - '0', &width, &height))
        zprintf("(std/common/t3d/camera/advanced/advQtvr) switch error\n");
    PutQtvrOpenSize(width, height);
    // Disabled fields are read and written as well, so for a panorama the object range goes back
    // as the fields show it.
    PutQtvrObjectRange(Field("MinRotationHNF"), Field("MaxRotationHNF"), Field("RotationStepsHNF"),
                       Field("MinRotationVNF"), Field("MaxRotationVNF"), Field("RotationStepsVNF"));
    return 1;
}

// Stores the fields as Execute does, then disables Apply until the next change and answers 0
// instead of 1.
int ApplyAdvQTVR()
{
    ExecuteAdvQTVR();
    EnableApply(kPopup, 0);
    return 0;
}
