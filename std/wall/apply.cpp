// Applying the wall toolbox's choices.
#include "std/wall/apply.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/wall/choices.h"
#include "std/wall/wall/roundcalc.h"
#include "std/wall/wallsyms.h"

namespace {

constexpr const char* kPage = "StdCommonWall";
constexpr double kPi = 3.141592653589793;

enum Kind {
    kLength,
    kAngle,
    kMargin
};

struct OpDef {
    const char* choice;
    Kind kind;
    int32_t refuseZero;
    double maxDegrees;
    const char* errorKey;
};

const OpDef kOps[] = {
    {"WallDepthChoice", kLength, 1, 0, "WallDepthError"},
    {"WallHeightChoice", kLength, 1, 0, "WallHeightError"},
    {"WallLengthChoice", kLength, 1, 0, "WallLengthError"},
    {"WallAngleChoice", kAngle, 0, 180, "WallAngleError"},
    {"RoundWallRadiusChoice", kLength, 1, 0, "RoundWallRadiusError"},
    {"RoundWallAngleChoice", kAngle, 0, 360, "RoundWallAngleError"},
    {"WindowLengthChoice", kLength, 1, 0, "WindowLengthError"},
    {"WindowHeightChoice", kLength, 1, 0, "WindowHeightError"},
    {"WindowStartHChoice", kLength, 0, 0, "WindowStartHError"},
    {"WindowUpMarginTextField", kMargin, 0, 0, "WindowUpMarginError"},
    {"WindowDownMarginTextField", kMargin, 0, 0, "WindowDownMarginError"},
    {"PillarLengthChoice", kLength, 1, 0, "PillarLengthError"},
    {"PillarDepthChoice", kLength, 1, 0, "PillarDepthError"},
    {"PillarRadiusChoice", kLength, 1, 0, "PillarRadiusError"},
};

ZrWidget OtherField(const char* choice)
{
    return GetToolboxWidget(kPage, (std::string(choice) + "TextField").c_str());
}

// The fixed item's label; "Std" window heights take the standard height of the object's kind.
const char* FixedLabel(Snapper* obj, WallChoiceOp op, const char* item)
{
    if (op == kApplyWindowHeight && std::string(item) == "Std") {
        auto* window = GetClass("StdCommonWall", "Window");
        bool isWindow = window && IsInstanceOf(window, obj);
        return GetRs(kPage, isWindow ? "WindowStdHeight" : "DoorStdHeight");
    }
    return GetToolboxChoiceSelLabel(kPage, kOps[op].choice);
}

ChoiceRead ReadOp(Snapper* obj, WallChoiceOp op, double* value)
{
    const OpDef& def = kOps[op];
    if (def.kind == kMargin) {
        ZrWidget field = GetToolboxWidget(kPage, def.choice);
        if (!field) return kChoiceKeep;
        const char* text = ZrTextFieldInput(field);
        return text && ParseDist(text, value) && std::isfinite(*value) ? kChoiceValue
                                                                       : kChoiceRefused;
    }
    const char* item = GetToolboxChoiceSelName(kPage, def.choice);
    if (!item) return kChoiceKeep;
    ZrWidget field = OtherField(def.choice);
    if (def.kind == kAngle) {
        const char* text = field ? ZrTextFieldInput(field) : nullptr;
        return ReadAngleChoice(item, text, def.maxDegrees, value);
    }
    double fieldValue = 0;
    int32_t fieldError = 1;
    if (std::string(item) == "Other" && field) {
        fieldValue = ZrDistFieldInput(field);
        fieldError = ZrDistFieldInputError();
    }
    return ReadLengthChoice(item, FixedLabel(obj, op, item), fieldValue, fieldError, def.refuseZero,
                            value);
}

void Write(Snapper* obj, WallChoiceOp op, double v)
{
    switch (op) {
    case kApplyWallDepth:
        PutRealProp(obj, &zcs::depth, v);
        break;
    case kApplyWallHeight:
        PutRealProp(obj, &zp::WallLeftHeight, v);
        PutRealProp(obj, &zp::WallRightHeight, v);
        break;
    case kApplyWallLength:
        PutRealProp(obj, &zcs::width, v);
        break;
    case kApplyWallAngle:
        PutRealProp(obj, &zcp::RotateStep, v * kPi / 180);
        break;
    case kApplyRoundWallRadius:
        PutRealProp(obj, &zcp::radius, v + GetRealPropOrZero(obj, &zcs::depth) / 2);
        break;
    case kApplyRoundWallAngle:
        PutRealProp(obj, &zcp::angle2,
                    GetRoundWallEndAngle(GetRealPropOrZero(obj, &zcp::angle1), v));
        break;
    case kApplyWindowLength:
        PutRealProp(obj, &StdWallProp::leftWidth, GetOpeningHalfWidth(v));
        PutRealProp(obj, &StdWallProp::rightWidth, GetOpeningHalfWidth(v));
        break;
    case kApplyWindowHeight:
        PutRealProp(obj, &StdWallProp::WindowHeight, v);
        break;
    case kApplyWindowStartH:
        PutRealProp(obj, &StdWallProp::WindowStartH, v);
        break;
    case kApplyWindowUpMargin:
        PutRealProp(obj, &zcs::UpMargin, v);
        break;
    case kApplyWindowDownMargin:
        PutRealProp(obj, &zcs::DownMargin, v);
        break;
    case kApplyPillarLength:
        PutRealProp(obj, &zcs::width, v);
        break;
    case kApplyPillarDepth:
        PutRealProp(obj, &zcs::depth, v);
        break;
    // A round pillar's width is its diameter.
    case kApplyPillarRadius:
        PutRealProp(obj, &zcs::width, 2 * v);
        break;
    default:
        break;
    }
}

}  // namespace

const WallChoiceOp kWallEnterChoices[] = {kApplyWallLength, kApplyWallDepth, kApplyWallAngle,
                                          kApplyWallHeight, kApplyEnd};
const WallChoiceOp kRoundWallEnterChoices[] = {
    kApplyWallDepth, kApplyWallHeight, kApplyRoundWallRadius, kApplyRoundWallAngle, kApplyEnd};
const WallChoiceOp kOpeningEnterChoices[] = {
    kApplyWindowLength,     kApplyWindowHeight, kApplyWindowStartH, kApplyWindowUpMargin,
    kApplyWindowDownMargin, kApplyWallDepth,    kApplyWallHeight,   kApplyEnd};
const WallChoiceOp kPillarRectEnterChoices[] = {kApplyPillarLength, kApplyPillarDepth,
                                                kApplyWallHeight, kApplyEnd};
const WallChoiceOp kPillarRoundEnterChoices[] = {kApplyPillarRadius, kApplyWallHeight, kApplyEnd};

int32_t ApplyWallChoices(Snapper* obj, const WallChoiceOp* ops)
{
    std::vector<std::function<ChoiceRead()>> steps;
    for (const WallChoiceOp* op = ops; *op != kApplyEnd; op++) {
        WallChoiceOp which = *op;
        steps.push_back([obj, which]() {
            double v = 0;
            ChoiceRead r = ReadOp(obj, which, &v);
            if (r == kChoiceValue) Write(obj, which, v);
            if (r == kChoiceRefused) {
                CancelSelect();
                ZrDoNoticeRs(kPage, nullptr, kOps[which].errorKey, 2, 1, "Continue", "_nil",
                             "_nil");
            }
            return r;
        });
    }
    return RunChoiceSteps(steps);
}

int32_t IsWallLengthTyped()
{
    const char* item = GetToolboxChoiceSelName(kPage, "WallLengthChoice");
    return item && std::string(item) == "Other" ? 1 : 0;
}
