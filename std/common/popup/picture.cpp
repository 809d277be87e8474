// The Picture and Mirror dialogs, one code for both twins.
#include "std/common/popup/picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/input/update.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/common/picture/picture.h"
#include "std/common/stdsyms.h"

namespace {

// Runs two nearly identical dialogs from one set of templates, where the template argument is an
// index into a table holding their differences. Selection and drop hooks pass the current object
// to Follow, which lays out the widgets, loads the object's properties and leaves Apply disabled
// until a field, the frame choice or the area changes. OK and Apply send the chosen area through
// ApplyToObj, which checks and writes the fields object by object. The widgets are found by name
// under the twin's popup name, so they must be registered before LayOut runs.
constexpr const char* kPkg = "StdCommon";
// Lower limit for a usable size. It also decides whether an object counts as framed when its
// values are shown.
constexpr double kTiny = 1e-10;

struct Twin {
    const char* popup;
    const char* rsPkg;
    const char* titleKey;
    const char* container;
    const char* containerKey;
    bool (*accepts)(const Snapper*);
    // Put in the frame width field when the object has no frame. With the mirror's 0.05, choosing
    // a frame gives a width that can be applied at once; the picture's 0 is refused until another
    // width is typed.
    double frameShownWithout;
    int frameBoxX;
    // Kept in the table and not in the window, so that it outlasts a rebuild of the dialog.
    bool hooksAdded;
};

// The order is fixed by the template arguments: 0 is used by ShowPictureDialog and 1 by
// ShowMirrorDialog.
Twin gTwins[] = {
    {"Picture", "StdCommonPicture", "PictureSetupPopupLabel", "PictureContainer", "Picture",
     &IsPictureObj, 0, 7, false},
    {"Mirror", "StdCommonMirror", "MirrorSetupPopupLabel", "MirrorContainer", "Mirror",
     &IsMirrorObj, 0.05, 9, false},
};

template <int T> ZrWidget W(const char* name)
{
    return ZrGetWidgetExact(kPkg, gTwins[T].popup, name);
}

template <int T> void Put(const char* name, ZrWidget widget)
{
    ZrPutWidget(kPkg, gTwins[T].popup, name, widget);
}

template <int T> bool IsShown() { return W<T>("Window") && ZrIsPopupVisible(W<T>("Window")); }

template <int T> void EnableApply() { ZrEnableWidget(W<T>("ApplyButton"), 1); }
template <int T> void FieldAccepted(ZrWidget, const void*) { EnableApply<T>(); }
template <int T> void AreaChosen(ZrWidget, const char*, const char*) { EnableApply<T>(); }

// The item named "0" means with a frame and "1" without, as appended in Build. No selection counts
// as without.
template <int T> bool HasFrameChosen()
{
    const char* chosen = ZrCheckBoxWidgetSelected2(W<T>("FrameCheckBox"));
    return chosen && std::strcmp(chosen, "0") == 0;
}

template <int T> void FrameChosen(ZrWidget, const char*, const char*)
{
    ZrEnableWidget(W<T>("FrameWidthDF"), HasFrameChosen<T>() ? 1 : 0);
    EnableApply<T>();
}

template <int T> void ShowValues(Snapper* obj)
{
    auto value = [obj](EnumSym symbol) { return GetRealPropOrZero(obj, symbol); };
    ZrSetDistFieldInput(W<T>("HeightDF"), value(&zcs::height));
    ZrSetDistFieldInput(W<T>("WidthDF"), value(&zcs::width));
    ZrSetDistFieldInput(W<T>("BaseHeightDF"), value(&zp::z));
    const double frame = value(&StdCommonProp::FrameW);
    const bool framed = frame >= kTiny;
    ZrSetDistFieldInput(W<T>("FrameWidthDF"), framed ? frame : gTwins[T].frameShownWithout);
    ZrSelectCheckBoxWidget(W<T>("FrameCheckBox"), framed ? "0" : "1");
    ZrEnableWidget(W<T>("FrameWidthDF"), framed ? 1 : 0);
}

// Places everything from measured widths, so that translated texts of any length fit. Each block
// is placed from the edges of the one before it, which makes the order of the steps significant.
template <int T> void LayOut()
{
    ZrWidget list = W<T>("AreaListDropDown");
    ZrAutoSizeDropDownListBox(list, 0);
    // Becomes the right edge of the bottom row, to which the frame and base height containers
    // stretch as well. The 45 pixels are the left margin of 6, the gap of 5 between message and
    // list, two gaps of 6 between the buttons, and the 22 left between the list and OK.
    int row = 45;
    for (const char* name :
         {"OKButton", "ApplyButton", "CancelButton", "AreaListMessage", "AreaListDropDown"})
        row += ZrGetWidgetWidth(W<T>(name));
    // Puts the label's right edge 5 pixels left of the field and its top 2 pixels lower, to line
    // up with the text in the field.
    auto place = [](ZrWidget field, ZrWidget label, int x, int y) {
        ZrSetWidgetPos(field, x, y);
        ZrSetWidgetPos(label, x - 5 - ZrGetWidgetWidth(label), y + 2);
    };
    ZrWidget first = W<T>(gTwins[T].container);
    ZrWidget height = W<T>("HeightDF"), width = W<T>("WidthDF");
    // The wider label decides, so both fields start at the same x. With labels of 40 and 55 pixels
    // the fields start at 75 and the labels at 30 and 15.
    const int x =
        std::max(ZrGetWidgetWidth(W<T>("HeightLabel")), ZrGetWidgetWidth(W<T>("WidthLabel"))) + 20;
    place(height, W<T>("HeightLabel"), x, 12);
    place(width, W<T>("WidthLabel"), x, ZrGetWidgetDown(height) + 9);
    ZrSetWidgetHeight(first, ZrGetWidgetDown(width) + 12);
    ZrSetWidgetWidth(first, ZrGetWidgetRight(width) + 12);

    ZrWidget frame = W<T>("FrameContainer"), box = W<T>("FrameCheckBox");
    ZrSetWidgetPos(frame, ZrGetWidgetRight(first) + 6, ZrGetWidgetY(first));
    ZrSetWidgetHeight(frame, ZrGetWidgetHeight(first));
    // Fills the row up to the common right edge, but never gets narrower than 40 pixels.
    ZrSetWidgetWidth(frame, std::max(row - ZrGetWidgetX(frame), 40));
    ZrSetWidgetPos(box, gTwins[T].frameBoxX, 10);
    place(W<T>("FrameWidthDF"), W<T>("FrameWidthLabel"),
          ZrGetWidgetX(box) + ZrGetWidgetWidth(W<T>("FrameWidthLabel")) + 12,
          ZrGetWidgetDown(box) + 4);

    ZrWidget base = W<T>("HeightContainer"), baseField = W<T>("BaseHeightDF");
    ZrSetWidgetPos(base, ZrGetWidgetX(first), ZrGetWidgetDown(first) + 12);
    place(baseField, W<T>("BaseHeightLabel"), ZrGetWidgetWidth(W<T>("BaseHeightLabel")) + 20, 12);
    ZrSetWidgetHeight(base, ZrGetWidgetDown(baseField) + 12);
    ZrSetWidgetWidth(base, row - ZrGetWidgetX(base));

    const int y = ZrGetWidgetDown(base) + 12;
    ZrWidget message = W<T>("AreaListMessage");
    ZrSetWidgetPos(list, ZrGetWidgetX(first) + ZrGetWidgetWidth(message) + 5, y);
    // Centres the message on the height of the list.
    ZrSetWidgetPos(message, ZrGetWidgetX(first),
                   y + (ZrGetWidgetHeight(list) - ZrGetWidgetHeight(message)) / 2);
    ZrWidget apply = W<T>("ApplyButton"), cancel = W<T>("CancelButton"), ok = W<T>("OKButton");
    ZrSetWidgetPos(apply, row - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    // Each layout sets the area back to the single object, so a choice such as "All" does not
    // carry over to the next selected object.
    ZrSelectDropDownListBoxStr2(list, "SelectObj");
    ZrAutoSizeWidget(W<T>("Control"), 6);
    ZrAutoSizePopup(W<T>("Window"));
}

// Cancel is turned on again so that the dialog can still be closed when nothing suitable is
// selected.
template <int T> void DisableControls()
{
    ZrEnableChildren(W<T>("Control"), 0);
    ZrEnableWidget(W<T>("CancelButton"), 1);
}

template <int T> void Follow(Snapper* obj)
{
    if (!gTwins[T].accepts(obj)) {
        DisableControls<T>();
        return;
    }
    ZrEnableChildren(W<T>("Control"), 1);
    LayOut<T>();
    ShowValues<T>(obj);
    // Comes last because enabling the children has also enabled Apply, while the fields now match
    // the object.
    ZrEnableWidget(W<T>("ApplyButton"), 0);
}

template <int T> void Shown(ZrWidget) { Follow<T>(GetSelectObj()); }

// Automatic insertion is ignored, so the dialog does not follow the objects it selects.
template <int T> void AfterSelected(Snapper* obj, Snapper*)
{
    if (IsShown<T>() && !IsAutoInsert()) Follow<T>(obj);
}

template <int T> void AfterDeselected(Snapper*, Snapper*)
{
    if (IsShown<T>() && !IsAutoInsert()) DisableControls<T>();
}

// Reloads the values, as a drop may have changed them. An object of another kind leaves the dialog
// untouched here, whereas selecting one disables the controls.
template <int T> void AfterDrop(Snapper* obj, PointValue)
{
    if (IsShown<T>() && !IsAutoInsert() && gTwins[T].accepts(obj)) Follow<T>(obj);
}

// The notices shown in this OK or Apply: a value refused for every object of "All" is told once.
std::vector<const char*> gToldNotices;

// One field's value to one property: refused with the field's notice, else written.
template <int T>
void ApplyField(Snapper* obj, const char* field, const char* notice, EnumSym symbol)
{
    // Read again for each object, because the limit below may change the local copy. The next
    // object starts from the typed value and not from the limited one.
    double value = ZrDistFieldInput(W<T>(field));
    if (!IsPictureFieldValueAccepted(value)) {
        // Compares pointers, not characters. This works because ApplyToObj passes the same literal
        // for every object; a text built at run time would be told repeatedly.
        if (std::find(gToldNotices.begin(), gToldNotices.end(), notice) == gToldNotices.end()) {
            gToldNotices.push_back(notice);
            ZrDoNoticeRs(kPkg, W<T>("Window"), notice, 2, 1, "Ok", nullptr, nullptr);
        }
        return;
    }
    // Applies to the width alone, and just to objects of a new picture class whose class fills the
    // limit slot.
    if (symbol == &zcs::width)
        if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(obj, kStdLimitWidth))
            if (IsNewPictureClassObj(obj)) limit(obj, &value);
    PutRealProp(obj, symbol, value);
}

// An area can hold other kinds of objects, so each one is tested before anything is recorded or
// written. The undo record is taken ahead of the first property change.
template <int T> void ApplyToObj(Snapper* obj)
{
    if (!obj || !gTwins[T].accepts(obj)) return;
    RecordApplyUndo(obj);
    ApplyField<T>(obj, "HeightDF", "PictureHeightError", &zcs::height);
    ApplyField<T>(obj, "WidthDF", "PictureWidthError", &zcs::width);
    ApplyField<T>(obj, "BaseHeightDF", "PictureBaseHeightError", &zp::z);
    if (HasFrameChosen<T>())
        ApplyField<T>(obj, "FrameWidthDF", "FrameWidthError", &StdCommonProp::FrameW);
    else
        PutRealProp(obj, &StdCommonProp::FrameW, 0);
    // Follows the last property write, so that the shape is built once from the complete set of
    // values.
    RefreshObj(obj, [obj] { ReshapeObj(obj); });
    Invalidate3DObj(obj);
    ZrEnableWidget(W<T>("ApplyButton"), 0);
    FlushUpdates();
}

template <int T> void Apply()
{
    // Starts a new round of notices; otherwise one told in an earlier Apply would stay silent.
    gToldNotices.clear();
    ApplyToAreaAsOneStep(ZrGetDropDownListBoxSelection2(W<T>("AreaListDropDown")), &ApplyToObj<T>);
}

// Does the same work as PressApply and differs just in the answer, 1 instead of 0.
template <int T> int PressOk(ZrWidget)
{
    Apply<T>();
    return 1;
}

template <int T> int PressApply(ZrWidget)
{
    Apply<T>();
    return 0;
}

const char* Text(const char* key) { return GetRs(kPkg, key); }

template <int T> void Build();

template <int T> void Reopen(double x, double y, float, float)
{
    Build<T>();
    ZrSetWidgetPos(W<T>("Window"), x, y);
    ZrPopupShow(W<T>("Window"));
}

// Created at 0, 0, since LayOut sets the position later. An edit in any of these fields enables
// Apply.
template <int T> ZrWidget Field(ZrWidget parent, int width)
{
    return CreateDistField(parent, &FieldAccepted<T>, nullptr, nullptr, 0, 0, width, 0, nullptr, 0,
                           0, 0, 1000000, nullptr);
}

// Runs for the first show and again for each reload. Positions given here are mostly provisional
// and are replaced by LayOut.
template <int T> void Build()
{
    Twin& twin = gTwins[T];
    if (!GetRSPkgParent(twin.rsPkg)) PutRSPkg(twin.rsPkg, kPkg);
    PutReloadPopup(kPkg, twin.popup, "Window", &Reopen<T>);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &Shown<T>, nullptr, 1, nullptr, nullptr,
                    100, 100, Text(twin.titleKey), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put<T>("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put<T>("Control", control);
    ZrWidget first = CreateContainer(control, nullptr, 6, 6, 100, 60, Text(twin.containerKey));
    Put<T>(twin.container, first);
    Put<T>("HeightLabel", CreateMessage(first, 0, 0, Text("Height"), nullptr));
    Put<T>("HeightDF", Field<T>(first, 60));
    Put<T>("WidthLabel", CreateMessage(first, 0, 0, Text("Width"), nullptr));
    Put<T>("WidthDF", Field<T>(first, 60));
    ZrWidget frame = CreateContainer(control, nullptr, 0, 0, 100, 60, Text("Frame"));
    Put<T>("FrameContainer", frame);
    ZrWidget box =
        CreateCheckBox(frame, &FrameChosen<T>, twin.frameBoxX, 10, nullptr, 1, 0, 0, nullptr);
    ZrAppendCheckBox(box, Text("With"), "0");
    ZrAppendCheckBox(box, Text("Without"), "1");
    Put<T>("FrameCheckBox", box);
    Put<T>("FrameWidthLabel", CreateMessage(frame, 0, 0, Text("Width"), nullptr));
    Put<T>("FrameWidthDF", Field<T>(frame, 40));
    ZrWidget base = CreateContainer(control, nullptr, 0, 0, 100, 40, Text("BaseHeight"));
    Put<T>("HeightContainer", base);
    Put<T>("BaseHeightLabel", CreateMessage(base, 0, 0, Text("Elevation"), nullptr));
    Put<T>("BaseHeightDF", Field<T>(base, 60));
    Put<T>("AreaListMessage", CreateMessage(control, 0, 0, Text("AreaListLabel"), nullptr));
    ZrWidget list = CreateDropDownListBox(control, &AreaChosen<T>, 0, 0, 200, 88);
    // The first string of each pair is the text key, the second the untranslated item name that
    // Apply hands on as the area.
    for (auto [key, name] : {std::pair {"SelectObj", "SelectObj"},
                             {"SelectGroup", "Group"},
                             {"SelectRoom", "Room"},
                             {"SelectAll", "All"}})
        ZrAppendDropDownListBox(list, Text(key), name);
    Put<T>("AreaListDropDown", list);
    Put<T>("OKButton",
           CreateButton(control, &PressOk<T>, 0, 0, Text("OkButtonLabel"), 1, 0, nullptr));
    Put<T>("CancelButton",
           CreateButton(control, &ZrAllowPopupClose, 0, 0, Text("Cancel"), 0, 1, nullptr));
    Put<T>("ApplyButton",
           CreateButton(control, &PressApply<T>, 0, 0, Text("Apply"), 0, 0, nullptr));
    // The hooks go in once per twin. Adding them again on a reload would make each selection run
    // the same callback several times.
    if (!twin.hooksAdded) {
        twin.hooksAdded = true;
        PutSelectedHook(&AfterSelected<T>);
        PutDeselectedHook(&AfterDeselected<T>);
        PutAfterDropHook(&AfterDrop<T>);
    }
    // Needs all the widgets above registered, because it looks them up by name.
    LayOut<T>();
}

template <int T> void Show()
{
    if (!W<T>("Window")) Build<T>();
    ZrPopupShow(W<T>("Window"));
}

}  // namespace

void ShowPictureDialog() { Show<0>(); }
void ShowMirrorDialog() { Show<1>(); }

// Strictly greater, so 0, negative values and 1e-10 itself are refused; a NaN fails the comparison
// too.
bool IsPictureFieldValueAccepted(double value) { return value > kTiny; }
