// The status texts (price, scale in both forms) and the strip of buttons: which buttons each user
// level shows and where the zoom buttons go.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/ui/main/control.h"
#include "tests/ui/main/main_fixture.h"

namespace {

using StatusTest = MainTest;

// Formats like the status text for scales of 1 and more. %g keeps six significant digits, so
// 1.0000000001 and 0.99999999999 both become "Scale: 1:1", and 1e9 becomes "Scale: 1:1e+09".
std::string G(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "Scale: 1:%g", x);
    return text;
}

// From 1 upwards the text is 1:N. Below 1 the larger number comes first and both sides are whole:
// 0.25 is exactly 10:2.5 and is expected as 10:3. The second number does not drop below 1, so
// 0.01, exactly 10:0.1, still reads 10:1, and so does 1e-9.
TEST_F(StatusTest, ScaleTextsShowOneToNOrTheRatioBelowOne)
{
    struct Case {
        double scale;
        std::string text;
    } cases[] = {
        {50, "Scale: 1:50"},
        {1, "Scale: 1:1"},
        {1.0000000001, G(1.0000000001)},
        {0.99999999999, G(0.99999999999)},
        {1e9, G(1e9)},
        {2000, "Scale: 1:2000"},
        {0.2, "Scale: 5:1"},
        {0.5, "Scale: 10:5"},
        {0.25, "Scale: 10:3"},
        {0.6, "Scale: 5:3"},
        {0.01, "Scale: 10:1"},
        {1e-9, "Scale: 10:1"},
    };
    for (const Case& c : cases) {
        char text[200];
        EXPECT_EQ(FormatScaleText(c.scale, text, sizeof text), c.text) << c.scale;
    }
    // A buffer too small for the text takes what fits, ended, and the cut is reported.
    char small[8];
    // Eight bytes hold seven characters and the terminator, so what is left of "Scale: 1:50" is
    // "Scale: " with its trailing blank.
    FormatScaleText(50, small, sizeof small);
    EXPECT_EQ(std::string(small), std::string("Scale: 1:50").substr(0, 7));
    EXPECT_EQ(Reports().size(), 1u) << Reports().front() << Reports().back();
    // The cut was expected, so its report is taken out of the list again.
    Reports().clear();
}

// The flag is set before the text in each pass. The second pass, with counting off, also proves
// that the price shown by the first pass is gone.
TEST_F(StatusTest, PriceShowsOnlyWhileCounted)
{
    for (int counted : {1, 0}) {
        SetPriceCounted(counted);
        SetPriceStatusText("12.50");
        EXPECT_EQ(std::string(GetShownPriceText()), counted ? "Price: 12.50" : "") << counted;
    }
    // The loop ends with price counting off; the reset keeps that from reaching later tests.
    ResetUserInterfaceFlags();
}

// Zooming in takes ten off a scale above 10 (11 to 1) and one from 10 downwards (10 to 9), and
// stops at 1. Zooming out adds ten from 10 upwards, while 1 and 5 both land on 10.
TEST_F(StatusTest, ZoomStepsInTensAboveTenAndOnesBelow)
{
    struct Case {
        double from, in, out;
    } cases[] = {{15, 5, 25}, {5, 4, 10}, {1, 1, 10}, {11, 1, 21}, {10, 9, 20}, {2000, 1990, 2010}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomInScale(c.from), c.in) << c.from;
        EXPECT_EQ(ZoomOutScale(c.from), c.out) << c.from;
    }
}

class StripTest : public MainTest {
protected:
    void TearDown() override
    {
        // Separators have an empty name and were not registered under one, so they are skipped.
        // The names go before the window that holds the widgets is destroyed.
        for (int32_t i = 0; i < CountInfoControlEntries(); ++i)
            if (*GetInfoControlEntryName(i))
                ZrRemoveWidget("ZR", "Main", GetInfoControlEntryName(i));
        if (window_) DestroyWindow(reinterpret_cast<HWND>(window_));
        MainTest::TearDown();
    }
    // The shown entries, "|" for a separator.
    std::vector<std::string> Shown(int level)
    {
        // The level has to be set before the buttons are built, since the expected entries depend
        // on it. The window is made once and kept for the further levels of the same test; a new
        // strip is created in it on each call.
        UseLevel(level);
        if (!window_) window_ = PlainWindow(600, 120);
        ZrWidget strip = ZrCreateControl(window_, 0, 0, 0, 28, nullptr, 0, 0, nullptr, nullptr);
        BuildInfoControlButtons(strip);
        std::vector<std::string> out;
        for (int32_t i = 0; i < CountInfoControlEntries(); ++i)
            if (IsInfoControlEntryVisible(i))
                out.push_back(*GetInfoControlEntryName(i) ? GetInfoControlEntryName(i) : "|");
        return out;
    }
    ZrWidget window_ = nullptr;
};

TEST_F(StripTest, ButtonsFollowTheUserLevel)
{
    using V = std::vector<std::string>;
    const V file = {"InfoNewButton", "InfoOpenButton", "InfoSaveButton", "|"};
    const V clip = {"InfoPrintButton",
                    "|",
                    "InfoCopyButton",
                    "InfoCutButton",
                    "InfoPasteButton",
                    "InfoPasteRefCopyButton",
                    "InfoDeleteButton",
                    "|",
                    "InfoUndoButton",
                    "InfoRedoButton",
                    "|"};
    const V arrange = {"InfoMultiSelectRectButton",
                       "InfoMultiSelectPlus1Button",
                       "InfoGroupButton",
                       "InfoUnGroupButton",
                       "|",
                       "InfoZoomInButton",
                       "InfoZoomOutButton",
                       "InfoZoomRectButton",
                       "InfoZoomExtentsButton",
                       "|"};
    const V photo = {"InfoDirectFastPhotoButton", "InfoDirectPhotoButton", "|"};
    const V measure = {"InfoMeasureButton", "|"};
    // Puts the groups one after the other, separators included, so the comparison checks the order
    // as well. Level 2, for instance, expects 4 + 11 + 2 = 17 entries.
    auto join = [](std::initializer_list<V> parts) {
        V all;
        for (const V& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        int level;
        V shown;
    } cases[] = {
        {1, join({{"InfoNewButton", "|"}, measure})},  // none of the kinds
        {2, join({file, clip, measure})},              // 8, 9 and 11 but neither 6 nor 1
        {40, join({file, clip, arrange, measure})},    // 2 to 12
        {3, join({file, clip, arrange, photo, measure})},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.level), c.shown) << c.level;
}

}  // namespace
