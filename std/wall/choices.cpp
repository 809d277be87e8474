// The wall toolbox's choice readers.
#include "std/wall/choices.h"

#include <cmath>
#include <cstring>

#include "kernel/basic/decimal.h"
#include "kernel/basic/units.h"

ChoiceRead ReadLengthChoice(const char* item, const char* label, double fieldValue,
                            int32_t fieldError, int32_t refuseZero, double* value)
{
    if (!item) return kChoiceKeep;
    if (std::strcmp(item, "Other") == 0) {
        if (fieldError || !std::isfinite(fieldValue)) return kChoiceRefused;
        if (refuseZero && std::fabs(fieldValue) < 1e-10) return kChoiceRefused;
        *value = fieldValue;
        return kChoiceValue;
    }
    double v = 0;
    if (!label || !ParseDist(label, &v)) return kChoiceKeep;
    *value = v;
    return kChoiceValue;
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
