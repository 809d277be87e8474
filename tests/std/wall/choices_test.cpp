// The wall toolbox's choices: lengths read the same in every unit, "Other" values refused
// where they must be, angles, the angle field's tidy-up, and an insertion that stops at the
// first refusal.
#include "std/wall/choices.h"

#include <string>

#include "kernel/basic/decimal.h"
#include "kernel/basic/units.h"

namespace {

// The shipped default unit settings made current for the test, and none left after it.
class UnitKeeper {
public:
    UnitKeeper()
    {
        const std::string metrics =
            std::string(ZR_SHIPPED_HOME) + "/zrdat/language/default/metrics.res";
        loaded_ = LoadMetricsSettings(metrics.c_str()) == 1;
        EXPECT_TRUE(loaded_) << metrics;
    }
    ~UnitKeeper() { FreeMetricsCache(); }
    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

// A fixed item is named by its millimetres: that is its length in every unit, whatever its
// label shows; an item named otherwise ("Std") reads its label, which carries its unit.
TEST(WallChoices, FixedLengthsReadTheSameInEveryUnit)
{
    UnitKeeper keep;
    ASSERT_TRUE(keep.loaded());
    struct Case {
        const char* item;
        const char* label;
        double want;
    };
    const Case cases[] = {{"2700", "9'", 2.7},     {"95", "4\"", 0.095},
                          {"95", "10 cm", 0.095},  {"1050", "1.05 m", 1.05},
                          {"Std", "1200 mm", 1.2}, {"Std", "2100 mm", 2.1}};
    for (int32_t unit : {kUnitMillimetre, kUnitCentimetre, kUnitMetre, kUnitInch, kUnitFeetInch}) {
        SetDistUnit(unit);
        for (const Case& c : cases) {
            double v = 0;
            ASSERT_EQ(ReadLengthChoice(c.item, c.label, 0, 0, 1, 0, &v), kChoiceValue) << c.label;
            EXPECT_NEAR(v, c.want, 1e-12) << c.item << " " << c.label << " in unit " << unit;
        }
    }
}

// The labels of the fixed lengths follow the user's unit, and read back as the length they
// stand for to the precision that unit shows.
TEST(WallChoices, FixedLengthLabelsShowTheUsersUnit)
{
    UnitKeeper keep;
    ASSERT_TRUE(keep.loaded());
    struct Case {
        int32_t unit;
        double metres;
        const char* label;
        double precision;  // what the unit's label keeps of the length
    };
    const Case cases[] = {
        {kUnitMillimetre, 0.095, "95 mm", 1e-9}, {kUnitCentimetre, 0.095, "9.5 cm", 1e-9},
        {kUnitCentimetre, 2.7, "270 cm", 1e-9},  {kUnitMetre, 0.095, "0.095 m", 1e-9},
        {kUnitInch, 0.095, "4\"", 0.0127},       {kUnitFeetInch, 2.7, "8'10\"", 0.0127},
    };
    for (const Case& c : cases) {
        SetDistUnit(c.unit);
        ASSERT_EQ(GetDistUnit(), c.unit);
        const std::string label = ChoiceLengthLabel(c.metres);
        EXPECT_EQ(label, c.label) << "unit " << c.unit;
        if (c.unit != kUnitMillimetre) {
            EXPECT_EQ(label.find("mm"), std::string::npos) << label;
        }
        double back = 0;
        ASSERT_TRUE(ParseDist(label.c_str(), &back)) << label;
        EXPECT_NEAR(back, c.metres, c.precision) << label;
    }
}

// With German numbers the labels take the decimal comma and keep the shipped width: no
// thousands separator in millimetres or centimetres.
TEST(WallChoices, FixedLengthLabelsInGermanNumbers)
{
    UnitKeeper keep;
    ASSERT_TRUE(keep.loaded());
    const std::string decimal = std::string(ZR_SHIPPED_HOME) + "/zrdat/language/german/decimal.res";
    ASSERT_EQ(LoadDecimalSettings(decimal.c_str()), 1) << decimal;
    ASSERT_EQ(GetDecimalChar(), ',');
    SetDistUnit(kUnitMillimetre);
    EXPECT_EQ(ChoiceLengthLabel(2.7), "2700 mm");
    SetDistUnit(kUnitCentimetre);
    EXPECT_EQ(ChoiceLengthLabel(0.095), "9,5 cm");
    EXPECT_EQ(ChoiceLengthLabel(12), "1200 cm");
    double back = 0;
    EXPECT_TRUE(ParseDist("9,5 cm", &back));
    EXPECT_NEAR(back, 0.095, 1e-12);
    FreeDecimalCache();
}

TEST(WallChoices, OtherValuesAndUnreadableLabels)
{
    struct Case {
        const char* name;
        const char* item;
        const char* label;
        double field;
        int32_t fieldError;
        int32_t refuseZero;
        ChoiceRead want;
        double value;
    };
    const Case cases[] = {
        {"other value", "Other", nullptr, 0.25, 0, 1, kChoiceValue, 0.25},
        {"other unreadable", "Other", nullptr, 0, 1, 0, kChoiceRefused, 0},
        {"other zero refused", "Other", nullptr, 0, 0, 1, kChoiceRefused, 0},
        {"other near zero refused", "Other", nullptr, 1e-11, 0, 1, kChoiceRefused, 0},
        {"other zero as a start height", "Other", nullptr, 0, 0, 0, kChoiceValue, 0},
        {"label that is no length", "Std", "tall", 0, 0, 1, kChoiceKeep, 0},
        {"nothing selected", nullptr, nullptr, 0, 0, 1, kChoiceKeep, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double v = -1;
        EXPECT_EQ(ReadLengthChoice(c.item, c.label, c.field, c.fieldError, c.refuseZero, 0, &v),
                  c.want);
        EXPECT_EQ(v, c.want == kChoiceValue ? c.value : -1);
    }
}

// A typed wall length is taken above 0 up to the longest wall; a slip beyond it, 0 and a
// negative length are refused, and so is each with any other maximum. A fixed item is never
// held to the maximum: its length is the row's own.
TEST(WallChoices, TypedLengthsBeyondTheMaximumOrNotAbove0AreRefused)
{
    struct Case {
        double field;
        double maximum;
        ChoiceRead want;
    };
    const Case cases[] = {
        {3, 100, kChoiceValue},     {100, 100, kChoiceValue},       {0.05, 100, kChoiceValue},
        {500, 100, kChoiceRefused}, {100.001, 100, kChoiceRefused}, {0, 100, kChoiceRefused},
        {-2, 100, kChoiceRefused},  {1e-11, 100, kChoiceRefused},   {500, 0, kChoiceValue},
        {-2, 0, kChoiceRefused},    {12, 10, kChoiceRefused},       {10, 10, kChoiceValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " m up to " << c.maximum);
        double v = -1;
        EXPECT_EQ(ReadLengthChoice("Other", nullptr, c.field, 0, 1, c.maximum, &v), c.want);
        EXPECT_EQ(v, c.want == kChoiceValue ? c.field : -1);
        EXPECT_EQ(IsTypedLengthInRange(c.field, c.maximum), c.want == kChoiceValue);
    }
    double v = -1;
    EXPECT_EQ(ReadLengthChoice("2400", nullptr, 0, 0, 1, 1, &v), kChoiceValue);
    EXPECT_NEAR(v, 2.4, 1e-12);
    EXPECT_EQ(ReadLengthChoice("Other", nullptr, 3, 1, 1, 100, &v), kChoiceRefused)
        << "an unreadable field within the range's numbers";
}

TEST(WallChoices, AnglesInDegrees)
{
    struct Case {
        const char* item;
        const char* text;
        double max;
        ChoiceRead want;
        double deg;
    };
    const Case cases[] = {
        {"45", nullptr, 180, kChoiceValue, 45},     {"Other", "180", 180, kChoiceValue, 180},
        {"Other", "181", 180, kChoiceRefused, 0},   {"Other", "0", 180, kChoiceRefused, 0},
        {"Other", "abc", 180, kChoiceRefused, 0},   {"Other", "12x", 180, kChoiceRefused, 0},
        {"Other", "360", 360, kChoiceValue, 360},   {"Other", "361", 360, kChoiceRefused, 0},
        {"Other", "22.5", 360, kChoiceValue, 22.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " " << (c.text ? c.text : ""));
        double d = -1;
        EXPECT_EQ(ReadAngleChoice(c.item, c.text, c.max, &d), c.want);
        EXPECT_EQ(d, c.want == kChoiceValue ? c.deg : -1);
    }
}

TEST(WallChoices, AngleFieldLosesOneTrailingNonDigit)
{
    EXPECT_EQ(StripTrailingNonDigit("12a"), "12");
    EXPECT_EQ(StripTrailingNonDigit("1a2"), "1a2");
    EXPECT_EQ(StripTrailingNonDigit("12ab"), "12a");
    EXPECT_EQ(StripTrailingNonDigit("a"), "");
    EXPECT_EQ(StripTrailingNonDigit(""), "");
}

TEST(WallChoices, OpeningWidthHasAJambEachSide)
{
    EXPECT_NEAR(GetOpeningHalfWidth(0.9), 0.5, 1e-12);
    EXPECT_NEAR(GetOpeningHalfWidth(0.8), 0.45, 1e-12);
}

TEST(WallChoices, InsertionStopsAtTheFirstRefusal)
{
    std::vector<int> ran;
    auto step = [&](int id, ChoiceRead r) {
        return [&ran, id, r]() {
            ran.push_back(id);
            return r;
        };
    };
    EXPECT_EQ(
        RunChoiceSteps({step(1, kChoiceValue), step(2, kChoiceRefused), step(3, kChoiceValue)}), 0);
    EXPECT_EQ(ran, (std::vector<int> {1, 2}));
    ran.clear();
    EXPECT_EQ(RunChoiceSteps({step(1, kChoiceKeep), step(2, kChoiceValue)}), 1);
    EXPECT_EQ(ran, (std::vector<int> {1, 2}));
}

}  // namespace
