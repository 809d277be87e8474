// The wall toolbox's choice readers.
#include "std/wall/choices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/basic/decimal.h"
#include "kernel/basic/units.h"

bool IsTypedLengthInRange(double metres, double maximum)
{
    // A hair over the maximum is the field's own rounding of it, not a slip.
    return std::isfinite(metres) && metres > 1e-10 && (maximum <= 0 || metres <= maximum + 1e-9);
}

ChoiceRead ReadLengthChoice(const char* item, const char* label, double fieldValue,
                            int32_t fieldError, int32_t refuseZero, double maximum, double* value)
{
    if (!item) return kChoiceKeep;
    if (std::strcmp(item, "Other") == 0) {
        if (fieldError || !std::isfinite(fieldValue)) return kChoiceRefused;
        if (refuseZero && fieldValue <= 1e-10) return kChoiceRefused;
        if (maximum > 0 && !IsTypedLengthInRange(fieldValue, maximum)) return kChoiceRefused;
        *value = fieldValue;
        return kChoiceValue;
    }
    char* end = nullptr;
    const double mm = std::strtod(item, &end);
    if (end != item && *end == 0 && std::isfinite(mm)) {
        *value = mm / 1000;
        return kChoiceValue;
    }
    double v = 0;
    if (!label || !ParseDist(label, &v)) return kChoiceKeep;
    *value = v;
    return kChoiceValue;
}

std::string ChoiceLengthLabel(double metres)
{
    // Millimetres and centimetres as whole numbers without a thousands separator, the labels'
    // width as the shipped texts had it; centimetres with the millimetre they would lose.
    const int32_t unit = GetDistUnit();
    if (unit == kUnitMillimetre || unit == kUnitCentimetre) {
        const bool cm = unit == kUnitCentimetre;
        const double value = cm ? metres * 100 : metres * 1000;
        const bool whole = std::fabs(value - std::round(value)) < 1e-6;
        char number[48] = "";
        std::snprintf(number, sizeof number, whole ? "%.0f" : "%.1f", value);
        if (char* point = std::strchr(number, '.')) *point = GetDecimalChar();
        return std::string(number) + (cm ? " cm" : " mm");
    }
    char text[64] = "";
    SPrintDistUnit(text, sizeof text, metres, 1);
    return text;
}

ChoiceRead ReadAngleChoice(const char* item, const char* fieldText, double maxDegrees,
                           double* degrees)
{
    if (!item) return kChoiceKeep;
    double d = 0;
    if (std::strcmp(item, "Other") == 0) {
        if (!fieldText || !ParseDecimal(fieldText, &d, 1) || !std::isfinite(d) || d <= 0 ||
            d > maxDegrees)
            return kChoiceRefused;
        *degrees = d;
        return kChoiceValue;
    }
    *degrees = std::atof(item);
    return kChoiceValue;
}

std::string StripTrailingNonDigit(const std::string& text)
{
    if (text.empty()) return text;
    char last = text.back();
    if (last >= '0' && last <= '9') return text;
    return text.substr(0, text.size() - 1);
}

double GetOpeningHalfWidth(double length) { return length / 2 + 0.05; }

int32_t RunChoiceSteps(const std::vector<std::function<ChoiceRead()>>& steps)
{
    for (const auto& step : steps)
        if (step() == kChoiceRefused) return 0;
    return 1;
}
