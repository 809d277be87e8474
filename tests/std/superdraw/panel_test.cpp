// The typed-input panel of a line being drawn: its fields and their kinds, what each kind reads
// and shows (lengths and angles limited), the fields a typed one unlocks, the lock bits the shape
// keeps, the focus moving round with Tab, the keys of the yes/no, side and distance kinds and
// the angle conversion, which applied twice gives the angle back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/basic/units.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

class SpdPanel : public SpdWindow {
protected:
    // A line whose start is placed: the panel serves its end.
    Snapper* Start()
    {
        const PointValue a = MakePoint(1, 1);
        if (!Choose("Line", a)) return nullptr;
        Click(a);
        // Each move fills the fields from the line as the move before left it.
        Move(MakePoint(2, 1.5));
        Move(MakePoint(2, 1.5));
        return IsSpdInputPanelActive() ? Cursor() : nullptr;
    }
    static SpdInputPanel* Panel() { return GetSpdInputPanel(); }
    // Escape as the panel takes it (the window itself would first start the tool afresh).
    static void Escape()
    {
        EXPECT_EQ(HandleSpdInputKey(27, 0), 1);
        FlushUpdates();
    }
    static std::string Shown(int32_t field)
    {
        char text[kSpdInputTextSize] = "";
        FormatSpdInputField(text, sizeof text, field);
        return text;
    }
    static std::string Dist(double metres)
    {
        char text[kSpdInputTextSize] = "";
        FormatDist(text, sizeof text, metres);
        return text;
    }
    static intptr_t LockBits(const Snapper* s) { return GetPropOrNil(s, &spd::Lock); }
};

TEST_F(SpdPanel, ALineHasFourValuesAndTheSnapChoice)
{
    ASSERT_NE(Start(), nullptr);
    SpdInputPanel* p = Panel();
    const std::vector<std::string> labels = {"LineInputLength", "LineInputAngle", "LineInputX",
                                             "LineInputY", "SnapTo"};
    EXPECT_EQ(p->labels, labels);
    const int kinds[] = {kSpdInputLength, kSpdInputAngle, kSpdInputLength, kSpdInputLength,
                         kSpdInputChoice};
    for (int i = 0; i < 5; i++) EXPECT_EQ(p->kinds[i], kinds[i]) << i;
    const std::vector<std::string> choices = {SpdText("AllPoints"), SpdText("EndPoint"),
                                              SpdText("MidPoint")};
    EXPECT_EQ(p->choices[4], choices);
    // Each of length and angle unlocks the offsets, each offset the length and the angle.
    const int conflicts[4][3] = {{2, 3, -1}, {2, 3, -1}, {0, 1, -1}, {0, 1, -1}};
    for (int f = 0; f < 4; f++)
        for (int k = 0; k < 3; k++) EXPECT_EQ(p->conflicts[f][k], conflicts[f][k]) << f << k;
    // The mouse fills the fields: the line's length and the angle as the screen shows it.
    Snapper* line = Cursor();
    EXPECT_NEAR(GetSpdInputRaw(0), Length(line), 1e-12);
    EXPECT_NEAR(GetSpdInputRaw(1), line->rot, 1e-12);
    EXPECT_NEAR(GetSpdInputRaw(2), std::cos(line->rot) * Length(line), 1e-12);
    EXPECT_NEAR(GetSpdInputRaw(3), -std::sin(line->rot) * Length(line), 1e-12);
    EXPECT_TRUE(IsUnsetReal(GetSpdInputValue(0))) << "nothing typed, nothing locked";
}

TEST_F(SpdPanel, TypedValuesAreLimitedAndShownAsTheyAreKept)
{
    Snapper* line = Start();
    ASSERT_NE(line, nullptr);
    Type("12");
    EXPECT_TRUE(IsSpdInputLocked(0));
    EXPECT_DOUBLE_EQ(GetSpdInputValue(0), 12);
    EXPECT_NEAR(Length(line), 12, 1e-12) << "the shape follows the typed length";
    Key(8);
    Key(8);
    EXPECT_FALSE(IsSpdInputLocked(0)) << "an emptied text gives the length back to the mouse";
    EXPECT_NEAR(Length(line), std::hypot(1, 0.5), 1e-9);
    Type("2000");
    EXPECT_DOUBLE_EQ(GetSpdInputValue(0), 1000);
    EXPECT_EQ(Shown(0), Dist(1000));
    EXPECT_STREQ(Panel()->edit, "") << "the limited value is shown, not the text";
    Escape();
    Type("-2000");
    EXPECT_DOUBLE_EQ(GetSpdInputValue(0), -1000);
    // Angles are typed counter-clockwise on the screen and kept as the model turns.
    Key(9);
    ASSERT_EQ(GetSpdInputFocus(), 1);
    Type("45");
    EXPECT_NEAR(GetSpdInputValue(1), 2 * kPi - kPi / 4, 1e-12);
    EXPECT_EQ(Shown(1), "45.00\xB0");
    for (const char* full : {"400", "-400"}) {
        Escape();
        Type(full);
        EXPECT_TRUE(IsSpdInputLocked(1)) << full;
        EXPECT_NEAR(GetSpdInputValue(1), 0, 1e-12) << full;
        EXPECT_EQ(Shown(1), "0.00\xB0") << full;
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdPanel, AFieldTypedUnlocksItsConflictsAndTheShapeKeepsTheBits)
{
    Snapper* line = Start();
    ASSERT_NE(line, nullptr);
    Type("2");
    Key(9);
    Type("30");
    EXPECT_EQ(LockBits(line), 3) << "length and angle";
    Key(9);
    Type("1");
    EXPECT_TRUE(IsSpdInputLocked(2));
    EXPECT_FALSE(IsSpdInputLocked(0));
    EXPECT_FALSE(IsSpdInputLocked(1));
    EXPECT_EQ(LockBits(line), 4);
    Key(9);
    Type("1");
    EXPECT_EQ(LockBits(line), 12);
    // The offsets end the line: (1, 1) to the right and up on the screen.
    EXPECT_NEAR(End(line).x, 2, 1e-12);
    EXPECT_NEAR(End(line).y, 0, 1e-12);
    // Space toggles the current field's lock.
    Key(32);
    EXPECT_FALSE(IsSpdInputLocked(3));
    EXPECT_EQ(LockBits(line), 4);
    Key(32);
    EXPECT_EQ(LockBits(line), 12);
    // Another shape's bits come back with it; the first field locked and shown takes the focus.
    Snapper* other = NewSnapper(Spd("Line"), 9);
    PutProp(other, &spd::Lock, 5);
    LoadSpdInputLocks(other);
    EXPECT_TRUE(IsSpdInputLocked(0));
    EXPECT_FALSE(IsSpdInputLocked(1));
    EXPECT_TRUE(IsSpdInputLocked(2));
    EXPECT_FALSE(IsSpdInputLocked(3));
    EXPECT_EQ(GetSpdInputFocus(), 0);
    DeleteSnapper(other);
    // Escape unlocks everything.
    Escape();
    EXPECT_EQ(LockBits(line), 0);
}

TEST_F(SpdPanel, TabGoesRoundTheFieldsShown)
{
    ASSERT_NE(Start(), nullptr);
    SpdInputPanel* p = Panel();
    std::vector<int> order;
    for (int i = 0; i < 6; i++) {
        order.push_back(GetSpdInputFocus());
        Key(9);
    }
    std::vector<int> shown;
    for (int f = 0; f < static_cast<int>(p->labels.size()); f++)
        if (p->enabled[f]) shown.push_back(f);
    ASSERT_GE(shown.size(), 4u);
    for (size_t i = 0; i < order.size(); i++) EXPECT_EQ(order[i], shown[i % shown.size()]) << i;
    // Backwards from the first comes the last.
    SetSpdInputFocus(shown.front());
    EXPECT_EQ(HandleSpdInputKey(9, 1), 1);
    EXPECT_EQ(GetSpdInputFocus(), shown.back());
    // A field hidden is passed over; with none shown the search gives up and the focus stays.
    DisableSpdInput(1);
    SetSpdInputFocus(0);
    Key(9);
    EXPECT_EQ(GetSpdInputFocus(), 2);
    DisableSpdInputRange(0, kSpdInputFields - 1);
    const int32_t focus = GetSpdInputFocus();
    EXPECT_EQ(HandleSpdInputKey(9, 0), 1);
    EXPECT_EQ(GetSpdInputFocus(), focus);
}

TEST_F(SpdPanel, TheOtherKindsReadTheirLetters)
{
    ASSERT_NE(Start(), nullptr);
    ResetSpdInputFields();
    AddSpdInputField("ArcInputCw", kSpdInputYesNo, nullptr);
    AddSpdInputField("DoorInputHingeSide", kSpdInputRightLeft, nullptr);
    AddSpdInputField("DoorInputSide", kSpdInputSide, nullptr);
    AddSpdInputField("MeasureInputDist", kSpdInputDistance, nullptr);
    const std::string yes = SpdText("InputFieldYes"), no = SpdText("InputFieldNo");
    ASSERT_FALSE(yes.empty());
    ASSERT_NE(yes[0], no[0]);
    SetSpdInputFocus(0);
    EXPECT_EQ(Shown(0), no);
    Type(std::string(1, yes[0]));
    EXPECT_EQ(GetSpdInputValue(0), 1);
    EXPECT_STREQ(Panel()->edit, yes.c_str()) << "the letter becomes the whole word";
    ResetSpdInputEdit();
    Key(261);
    EXPECT_EQ(GetSpdInputValue(0), 0) << "Right toggles";
    EXPECT_EQ(Shown(0), no);
    Key(257);
    EXPECT_EQ(GetSpdInputValue(0), 0) << "Up changes nothing";
    // Right or left.
    SetSpdInputFocus(1);
    Type(std::string(1, SpdText("InputFieldLeft")[0]));
    EXPECT_EQ(GetSpdInputValue(1), 0);
    EXPECT_EQ(Shown(1), SpdText("InputFieldLeft"));
    // Right, left or centre.
    SetSpdInputFocus(2);
    Type(std::string(1, SpdText("InputFieldLeft")[0]));
    EXPECT_EQ(GetSpdInputValue(2), 2);
    ResetSpdInputEdit();
    Type(std::string(1, SpdText("InputFieldCenter")[0]));
    EXPECT_EQ(GetSpdInputValue(2), 0);
    EXPECT_EQ(Shown(2), SpdText("InputFieldCenter"));
    // A distance takes no minus and stays within 0..1000.
    SetSpdInputFocus(3);
    EXPECT_EQ(HandleSpdInputKey('-', 0), 0);
    Type("1500");
    EXPECT_DOUBLE_EQ(GetSpdInputValue(3), 1000);
    EXPECT_EQ(Shown(3), Dist(1000));
}

TEST_F(SpdPanel, TheAngleConversionTwiceIsTheIdentity)
{
    ASSERT_NE(Start(), nullptr);
    SpdInputPanel* p = Panel();
    for (int32_t atEnd : {1, 0}) {
        p->atEnd = atEnd;
        for (double a = 0; a < 2 * kPi; a += 0.0123) {
            const double once = ConvertSpdInputAngle(a);
            EXPECT_GE(once, 0);
            EXPECT_LT(once, 2 * kPi);
            const double twice = ConvertSpdInputAngle(once);
            EXPECT_NEAR(std::remainder(twice - a, 2 * kPi), 0, 1e-12) << a << " " << atEnd;
        }
        // A shown angle at a line's start is the end's angle turned by half a turn.
        EXPECT_NEAR(ConvertSpdInputAngle(kPi / 4), atEnd ? 2 * kPi - kPi / 4 : kPi - kPi / 4,
                    1e-12);
    }
    p->atEnd = 1;
}

}  // namespace
