// The sizes measured without making a widget against the widgets their creators make, for each
// kind the measurement knows: the same label, length or choices give the same size.
#include <windows.h>

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/measure.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

class MeasureTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitButtonTable();
        ZrInitMessageTable();
        ZrInitPopupTables();
        ZrInitContainers();
        ZrInitTextFields();
        ZrInitCheckBoxes();
        ZrInitSliders();
        popup_ = ZrCreatePopup(W(top_), 420, 320, "sizes", 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(reinterpret_cast<HWND>(popup_));
        ZrExitSliders();
        ZrFreeCheckBoxes();
        ZrFreeTextFields();
        ZrExitContainers();
        ZrFreePopupTables();
        ZrFreeMessageTable();
        ZrFreeButtonTable();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        SysdepTest::TearDown();
    }
    // The made widget's size beside the measured one.
    static void ExpectSize(ZrWidget made, int width, int height)
    {
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(ZrGetWidgetWidth(made), width);
        EXPECT_EQ(ZrGetWidgetHeight(made), height);
    }
    ZrWidget popup_ = nullptr;
};

TEST_F(MeasureTest, MessagesButtonsAndFieldsMeasureAsTheyAreMade)
{
    for (const char* label :
         {"", "R", "Ceiling height", "H\366henbereich...", "Extend beyond the scene"}) {
        SCOPED_TRACE(label);
        int w = 0, h = 0;
        ZrMeasureFittedMessage(label, &w, &h);
        ExpectSize(ZrCreateFittedMessage(popup_, 3, 4, label, nullptr), w, h);
        ZrMeasureButton(label, &w, &h);
        ExpectSize(ZrCreateButton(popup_, 3, 4, label, nullptr, 0, 0, nullptr), w, h);
    }
    for (int length : {4, 9, 20, 37, -120}) {
        SCOPED_TRACE(length);
        int w = 0, h = 0;
        ZrMeasureTextField(length, 1, &w, &h);
        EXPECT_GT(w, 6);
        ExpectSize(ZrCreateTextFieldAt(popup_, 5, 5, length, nullptr, 0, 0, nullptr, 1, nullptr,
                                       nullptr, nullptr),
                   w, h);
        ExpectSize(ZrCreateNumericField(popup_, 5, 5, length, nullptr, 0, 0, 0, 255, nullptr,
                                        nullptr, nullptr, nullptr),
                   w, h);
        ExpectSize(ZrCreateDistField(popup_, 5, 5, length, nullptr, 0, 1, 0, 1000, nullptr, nullptr,
                                     nullptr, nullptr),
                   w, h);
    }
    for (int lines : {3, -4, -40}) {
        SCOPED_TRACE(lines);
        int w = 0, h = 0;
        ZrMeasureTextField(20, lines, &w, &h);
        ExpectSize(ZrCreateMultiLineTextField(popup_, 5, 5, 20, lines, nullptr, 0, 1, 0, 0, nullptr,
                                              nullptr, nullptr, nullptr),
                   w, h);
    }
}

TEST_F(MeasureTest, CheckBoxGroupsSlidersAndListsMeasureAsTheyAreMade)
{
    struct Group {
        const char* label;
        int exclusive, vertical, above;
        std::vector<const char*> choices;
    };
    const Group groups[] = {
        {"", 0, 0, 0, {"&Ceiling"}},
        {"", 1, 0, 0, {"&Tile", "C&entre"}},
        {"", 1, 1, 0, {"Pa&norama", "&Object, turned and tilted", "Object, &turned"}},
        {"Show", 0, 1, 1, {"Selection area", "Clipping planes"}},
        {"Side", 1, 0, 1, {"a", "b"}},
        {"Kind", 0, 0, 0, {}},
        {"", 0, 0, 0, {""}},
    };
    for (const Group& g : groups) {
        SCOPED_TRACE(std::string(g.label) + " " + std::to_string(g.choices.size()));
        int w = 0, h = 0;
        ZrMeasureCheckBoxGroup(g.label, g.exclusive, g.vertical, g.above, g.choices.data(),
                               static_cast<int>(g.choices.size()), &w, &h);
        ZrWidget group = ZrCreateCheckBoxWidget(popup_, 7, 8, g.label, g.exclusive, g.vertical,
                                                g.above, nullptr, nullptr);
        for (const char* choice : g.choices) ZrAppendCheckBox(group, choice, choice);
        ExpectSize(group, w, h);
    }
    struct Slider {
        const char* label;
        int minimum, maximum, length, vertical, showValue, showRange;
    };
    const Slider sliders[] = {
        {"", 0, 2000, 75, 0, 1, 1},    {"", 0, 100, 170, 1, 0, 0}, {"Height", 0, 100, 170, 1, 1, 1},
        {"Zoom", 1, 10, 120, 0, 0, 0}, {"", 0, 100, 80, 0, 1, 0},  {"", -50, 100, 80, 1, 0, 1},
    };
    for (const Slider& s : sliders) {
        SCOPED_TRACE(std::string(s.label) + " " + std::to_string(s.maximum) +
                     (s.vertical ? " vertical" : ""));
        int w = 0, h = 0;
        ZrMeasureSlider(s.label, s.minimum, s.maximum, s.length, s.vertical, s.showValue,
                        s.showRange, &w, &h);
        ExpectSize(ZrCreateSlider(popup_, 2, 3, s.label, s.minimum, s.maximum, s.minimum, s.length,
                                  10, nullptr, s.vertical, nullptr, nullptr, s.showValue,
                                  s.showRange),
                   w, h);
    }
    const std::vector<std::vector<const char*>> lists = {
        {"+ 0", "+ 100 mm", "+ 500 m"},
        {"A4 (210 x 297 mm)", "Letter", "Envelope Monarch"},
        {"x"},
        {}};
    for (int minimum : {0, 150})
        for (const auto& labels : lists) {
            SCOPED_TRACE(std::to_string(labels.size()) + " items, at least " +
                         std::to_string(minimum));
            ZrWidget box = ZrCreateDropDownListBox(popup_, 4, 4, 100, 200, nullptr);
            for (const char* label : labels) ZrAppendDropDownListBox(box, label, label);
            ZrAutoSizeDropDownListBox(box, minimum);
            ExpectSize(box,
                       ZrMeasureDropDownListBoxWidth(labels.data(), static_cast<int>(labels.size()),
                                                     minimum),
                       ZrMeasureDropDownListBoxHeight(popup_, 200));
        }
}

}  // namespace
