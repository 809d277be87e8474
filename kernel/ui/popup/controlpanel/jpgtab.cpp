// The JPG tab: the quality with which rendered pictures are saved as JPEG files.
#include <algorithm>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/rswidget/construct.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/tabs.h"

// Shows one JPEG quality from 1 to 100 through three linked widgets: a preset drop-down, a slider
// and a number field. A change in one reaches the others through ShowQuality, whose gSetting
// counter keeps the hooks quiet meanwhile. Refresh loads the stored quality and apply writes the
// slider's value. BuildJpgTab registers the widgets by name and must run before they are looked
// up.
ZR_SOURCE_NAME("kernel/ui/popup/controlpanel/jpgtab");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kWindow = "TabbedControlPanel";

// Set while the tab moves its own widgets, so that their hooks do not answer each other.
int gSetting = 0;

ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kWindow, name); }

void Put(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kWindow, name, widget); }

// Each preset's quality maps back to the same preset in JpgPresetFor. "Medium" has no test of its
// own: it shares the 50 with null and unknown names.
int32_t PresetQuality(const char* name)
{
    if (!name) return 50;
    if (strcmp(name, "Max") == 0) return 100;
    if (strcmp(name, "High") == 0) return 85;
    if (strcmp(name, "Low") == 0) return 10;
    return 50;
}

void ShowQuality(int32_t q)
{
    // Counting lets calls nest: the hooks stay off until the outermost one ends.
    ++gSetting;
    ZrSetSliderWidgetValue(Find("JpgCompressionSlider"), q);
    ZrSetNumericFieldInput(Find("JpgCompressionNF"), q);
    --gSetting;
}

// Selecting runs the drop-down's hook, which shows the preset's own quality; q follows.
void SelectPresetFor(int32_t q)
{
    // With q = 80 the preset is "High" and its hook puts 85 into slider and field; the ShowQuality
    // call after it brings back 80. In the other order the 80 would be lost.
    ZrSelectDropDownListBoxStr2(Find("JpgCompressionDropDown"), JpgPresetFor(q));
    ShowQuality(q);
}

void PresetChosen(ZrWidget, const char*, const char* name)
{
    if (gSetting) return;
    // Also reached from SelectPresetFor and ResetJpgTab, as neither raises gSetting around its
    // selection.
    ShowQuality(PresetQuality(name));
    MarkControlPanelChanged();
}

void SliderMoved(ZrWidget, int value)
{
    if (gSetting) return;
    SelectPresetFor(value);
    MarkControlPanelChanged();
}

void FieldChanged(ZrWidget field, const void*)
{
    if (gSetting) return;
    // A typed 20 selects "Low" and still stays 20, although that preset itself stands for 10.
    SelectPresetFor(ZrNumericFieldInput(field));
    MarkControlPanelChanged();
}

int PressReset(ZrWidget)
{
    ResetJpgTab();
    return 0;
}

void LayOut()
{
    ZrWidget msg = Find("JpgCompressionMSG");
    ZrWidget drop = Find("JpgCompressionDropDown");
    ZrWidget field = Find("JpgCompressionNF");
    ZrWidget slider = Find("JpgCompressionSlider");
    ZrWidget low = Find("JpgExplanation1MSG");
    ZrWidget high = Find("JpgExplanation2MSG");
    ZrWidget box = Find("JpgContainer");
    ZrWidget reset = Find("JpgDefaultButton");
    if (!msg || !drop || !field || !slider || !low || !high || !box || !reset) return;
    ZrAutoSizeDropDownListBox(drop, 0);
    ZrSetWidgetPos(drop, ZrGetWidgetWidth(msg) + 20, 15);
    ZrSetWidgetPos(msg, ZrGetWidgetX(drop) - 5 - ZrGetWidgetWidth(msg), ZrGetWidgetY(drop));
    // Half the label's height, raised to an even number in the next line: a height of 13 gives 7,
    // then 8, and a drop-down 21 high starts at the label's top + 8 - 10.
    const int32_t half = (ZrGetWidgetHeight(msg) + 1) / 2;
    ZrSetWidgetY(drop, ZrGetWidgetY(msg) + half + (half & 1) - ZrGetWidgetHeight(drop) / 2);
    ZrSetWidgetPos(field, ZrGetWidgetRight(drop) + 10, ZrGetWidgetY(drop) + 1);
    ZrSetWidgetPos(slider, ZrGetWidgetX(msg) - 3, ZrGetWidgetDown(msg) + 20);
    // The 3 added here undoes the slider's shift to the left, so this text lines up with the label
    // above.
    ZrSetWidgetPos(low, ZrGetWidgetX(slider) + 3, ZrGetWidgetDown(slider));
    ZrSetWidgetPos(high, ZrGetWidgetRight(slider) - ZrGetWidgetWidth(high), ZrGetWidgetY(low));
    // Measured from the slider and the right-hand text, so both need their final place first.
    ZrSetWidgetSize(box, ZrGetWidgetRight(slider) + 12, ZrGetWidgetDown(high) + 10);
    ZrSetWidgetPos(reset, ZrGetWidgetX(box), ZrGetWidgetDown(box) + 12);
}

}  // namespace

int32_t ReadJpgQuality()
{
    // pref.dat is a text file: a quality it holds outside 1 to 100 is taken at the nearer end.
    const int32_t q = GetPrefINT("StdCommon", "JpgCompression");
    // The test for 0 comes before the clamp, which would turn 0 into 1. So 0 reads as 85, -5 as 1
    // and 250 as 100.
    return q == 0 ? 85 : std::clamp(q, 1, 100);
}

const char* JpgPresetFor(int32_t q)
{
    // 25 to 74 falls through to "Medium", as does a number outside 1 to 100.
    if (q == 100) return "Max";
    if (q >= 75 && q <= 99) return "High";
    if (q >= 1 && q <= 24) return "Low";
    return "Medium";
}

void BuildJpgTab(const char* package, const char* window, ZrWidget page)
{
    (void)package;
    (void)window;
    ZrWidget box =
        CreateContainer(page, nullptr, 5, 5, 300, 120, GetRs(kPkg, "JpgCompressionLabel"));
    Put("JpgContainer", box);
    Put("JpgCompressionMSG", CreateMessage(box, 10, 20, GetRs(kPkg, "JpgQualityLabel"), nullptr));
    ZrWidget drop = CreateDropDownListBox(box, &PresetChosen, 100, 15, 100, 88);
    // The second text is the fixed name that PresetQuality and JpgPresetFor use, so the three
    // places have to agree.
    for (const char* name : {"Low", "Medium", "High", "Max"})
        ZrAppendDropDownListBox(drop, GetRs(kPkg, name), name);
    Put("JpgCompressionDropDown", drop);
    // Quality 0 is no quality: the slider starts at 1, like the field.
    Put("JpgCompressionSlider",
        CreateSlider(box, nullptr, &SliderMoved, 10, 50, "", 1, 100, 10, 150, 5, nullptr, 0, 0, 0));
    Put("NoneLabel", CreateMessage(box, 210, 15, "", nullptr));
    Put("JpgCompressionNF", CreateNumField(box, nullptr, &FieldChanged, nullptr, 210, 15, 0, 3, "",
                                           0, 0, 1, 100, nullptr));
    Put("JpgExplanation1MSG",
        CreateMessage(box, 10, 90, GetRs(kPkg, "JpgExplanation1Label"), nullptr));
    Put("JpgExplanation2MSG",
        CreateMessage(box, 100, 90, GetRs(kPkg, "JpgExplanation2Label"), nullptr));
    ZrAutoSizeContainer(box, 5);
    Put("JpgDefaultButton",
        CreateButton(page, &PressReset, 5, 150, GetRs(kPkg, "JpgDefaultLabel"), 0, 0, nullptr));
}

void RefreshJpgTab(ZrWidget)
{
    LayOut();
    SelectPresetFor(ReadJpgQuality());
}

int32_t ApplyJpgTab(ZrWidget)
{
    // The slider can speak for the number field too, because ShowQuality gives both the same
    // value.
    PutPrefINT("StdCommon", "JpgCompression", ZrSliderWidgetValue(Find("JpgCompressionSlider")));
    SavePrefs();
    return 1;
}

void ResetJpgTab()
{
    ShowQuality(85);
    // Runs PresetChosen, which marks the panel as changed. The stored preference stays as it is
    // until ApplyJpgTab.
    ZrSelectDropDownListBoxStr2(Find("JpgCompressionDropDown"), "High");
}
