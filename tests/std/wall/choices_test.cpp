// The wall toolbox's choices: lengths read the same in every unit, "Other" values refused
// where they must be, angles, the angle field's tidy-up, and an insertion that stops at the
// first refusal.
#include "std/wall/choices.h"

#include "kernel/basic/units.h"

namespace {

class UnitKeeper {
public:
    UnitKeeper() : saved_(GetDistUnit()) { }
    ~UnitKeeper() { SetDistUnit(saved_); }

private:
    int32_t saved_;
};

TEST(WallChoices, FixedLengthsReadTheSameInEveryUnit)
{
    UnitKeeper keep;
    struct Case {
        const char* label;
        double want;
    };
    const Case cases[] = {{"2700 mm", 2.7}, {"95 mm", 0.095}, {"1200 mm", 1.2}, {"1050 mm", 1.05}};
    for (int32_t unit : {kUnitMillimetre, kUnitCentimetre, kUnitMetre, kUnitInch, kUnitFeetInch}) {
        SetDistUnit(unit);
        for (const Case& c : cases) {
            double v = 0;
            ASSERT_EQ(ReadLengthChoice("2700", c.label, 0, 0, 1, &v), kChoiceValue) << c.label;
            EXPECT_NEAR(v, c.want, 1e-12) << c.label << " in unit " << unit;
        }
    }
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
        {"label that is no length", "2400", "tall", 0, 0, 1, kChoiceKeep, 0},
        {"nothing selected", nullptr, nullptr, 0, 0, 1, kChoiceKeep, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double v = -1;
        EXPECT_EQ(ReadLengthChoice(c.item, c.label, c.field, c.fieldError, c.refuseZero, &v),
                  c.want);
        EXPECT_EQ(v, c.want == kChoiceValue ? c.value : -1);
    }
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
