// The Kitchen page's sizes put on an entering cabinet.
#include "std/kitchen/geometry/choices.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/basic/notice.h"
#include "kernel/common/prop.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/kitchen/symbols.h"

namespace {

// Carries the lengths typed in the toolbox fields over to a cabinet's properties. Each public
// function supplies its field, its notice and, for heights, its limits, and goes through
// ApplyHeight or ApplyDepth, which both read with ReadChoice. Heights are held between fixed
// limits, depths between the minDepth and maxDepth of the cabinet itself. A refused entry leaves
// the property it was meant for unchanged.
constexpr double kEps = 1e-10;
constexpr const char* kPkg = "StdCommonKitchen";

// The field's length, or false (after the notice) when the entry is refused.
bool ReadChoice(const char* toolbox, const char* field, const char* notice, double* value)
{
    *value = ZrDistFieldInput(GetToolboxWidget(toolbox, field));
    // The error is asked for straight after the read it belongs to; another field read in between
    // could replace it.
    if (!IsRefusedKitchenLength(*value, ZrDistFieldInputError())) return true;
    CancelSelect();
    DoNoticeRs(kPkg, notice, 2, 1, "Continue", "_nil", "_nil");
    return false;
}

int32_t ApplyHeight(Snapper* cabinet, const char* toolbox, const char* field, const char* notice,
                    double low, double high)
{
    double value = 0;
    if (!ReadChoice(toolbox, field, notice, &value)) return 0;
    PutRealProp(cabinet, &zcs::height, BoundKitchenLength(value, low, high));
    return 1;
}

int32_t ApplyDepth(Snapper* cabinet, const char* toolbox, const char* field, const char* notice)
{
    double value = 0;
    if (!ReadChoice(toolbox, field, notice, &value)) return 0;
    // The cabinet must already carry both its limits. An absent maxDepth would read as 0 and bring
    // any positive depth down to 0.
    const double low = GetRealPropOrZero(cabinet, &zcs::minDepth);
    if (low - value >= kEps) {
        value = low;
    } else {
        const double high = GetRealPropOrZero(cabinet, &zcs::maxDepth);
        if (value - high >= kEps) value = high;
    }
    PutRealProp(cabinet, &zcs::depth, value);
    return 1;
}

}  // namespace

double BoundKitchenLength(double value, double low, double high)
{
    if (value < low && low - value >= kEps) return low;
    if (value > high && value - high >= kEps) return high;
    return value;
}

bool IsRefusedKitchenLength(double value, int32_t parseError)
{
    // Only a length of about zero is refused here; a negative one passes, and where there is a
    // lower bound it is raised to that.
    return parseError != 0 || std::fabs(value) < kEps;
}

int32_t ApplyCabinetHeightChoice(Snapper* cabinet, const char* toolbox)
{
    return ApplyHeight(cabinet, toolbox, "CabinetHeightChoiceDF", "CabinetHeightError", 0.4, 1.2);
}

int32_t ApplyCabinetDepthChoice(Snapper* cabinet, const char* toolbox)
{
    return ApplyDepth(cabinet, toolbox, "CabinetDepthChoiceDF", "CabinetDepthError");
}

int32_t ApplyWallCabinetHeightChoice(Snapper* cabinet, const char* toolbox)
{
    // The height goes first because z is worked out from the height as bounded: 1.5 typed becomes
    // 1.2, and a total of 2.1 then gives z = 0.9.
    if (!ApplyHeight(cabinet, toolbox, "WallCabinetHeightChoiceDF", "CabinetHeightError", 0.2, 1.2))
        return 0;
    double total = 0;
    // When the total is refused the new height is already on the cabinet, while its total and z
    // keep their old values.
    if (!ReadChoice(toolbox, "TotalHeightChoiceDF", "TotalHeightError", &total)) return 0;
    PutRealProp(cabinet, &KitchenProp::WallCabinetTotalHeight, total);
    PutRealProp(cabinet, &zp::z, total - GetRealPropOrZero(cabinet, &zcs::height));
    return 1;
}

int32_t ApplyWallCabinetDepthChoice(Snapper* cabinet, const char* toolbox)
{
    return ApplyDepth(cabinet, toolbox, "WallCabinetDepthChoiceDF", "WallCabinetDepthError");
}

int32_t ApplyTallCabinetHeightChoice(Snapper* cabinet, const char* toolbox)
{
    return ApplyHeight(cabinet, toolbox, "TallCabinetHeightChoiceDF", "TallCabinetHeightError", 0.4,
                       3.0);
}

int32_t ApplyTallCabinetDepthChoice(Snapper* cabinet, const char* toolbox)
{
    return ApplyDepth(cabinet, toolbox, "TallCabinetDepthChoiceDF", "TallCabinetDepthError");
}
