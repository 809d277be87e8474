// Applying the wall toolbox's choices.
#include "std/wall/apply.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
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

// The last length the Length row's field held that a wall can be; 0 until one is taken.
double gGoodWallLength = 0;

// The refusal's text: the range a wall's length may take, in the user's unit, and the length
// the field shows again. Placeholders are filled in order, so a text without them still reads.
std::string WallLengthRefusal(double shown)
{
    char most[48] = "", again[48] = "";
    FormatDistUnit(most, sizeof most, GetTypedWallLengthMax(), 1);
    FormatDistUnit(again, sizeof again, shown, 1);
    std::string text = GetRs(kPage, "WallLengthError");
    for (const char* value : {most, again}) {
        const size_t at = text.find("%s");
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
    }
    return text;
}

// The field shows the last good length again (the row's usual one before any), so that what is
// typed next goes on from a length a wall can take. Answers the length shown.
double ShowGoodWallLength(ZrWidget field)
{
    const double good = gGoodWallLength > 0 ? gGoodWallLength : 1.2;
    if (field) ZrSetDistFieldInput(field, good);
    return good;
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
    const double maximum = op == kApplyWallLength ? GetTypedWallLengthMax() : 0;
    const ChoiceRead r = ReadLengthChoice(item, FixedLabel(obj, op, item), fieldValue, fieldError,
                                          def.refuseZero, maximum, value);
    if (op == kApplyWallLength && r == kChoiceValue && std::string(item) == "Other")
        gGoodWallLength = *value;
    return r;
}

// Enter gives the keys back to the plan once the field's value is taken; after a refused length
// they come back to the field, its text selected, so that the next length is typed over it.
int32_t RefocusWallLengthField()
{
    ZrWidget field = OtherField("WallLengthChoice");
    ZrWidget plan = ZrGetWidget("ZR", "Main", "DrawCanvas");
    if (field && plan && ZrGetFocus() == plan) ZrSetWidgetFocusIfActive(field);
    return 0;
}

// A refused wall length says the range, and the field shows the last good length with the
// keyboard in it, so the user types the next one there.
void RefuseWallLength()
{
    ZrWidget field = OtherField("WallLengthChoice");
    const std::string text = WallLengthRefusal(ShowGoodWallLength(field));
    ZrDoNoticeText(kPage, nullptr, text.c_str(), 2, 1, "Continue", "_nil", "_nil");
    if (field) ZrSetWidgetFocus(field);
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
                if (which == kApplyWallLength)
                    RefuseWallLength();
                else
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

double GetTypedWallLengthMax()
{
    ClassRecord* wall = GetClass(kPage, "Wall");
    const double most = wall ? GetRealPropOrZero(wall, &zcs::maxWidth) : 0;
    return most > 0 ? most : 100;
}

void WallLengthFieldAccepted(ZrWidget field, const void* value)
{
    const double typed = value ? *static_cast<const double*>(value) : 0;
    if (IsTypedLengthInRange(typed, GetTypedWallLengthMax())) {
        gGoodWallLength = typed;
        return;
    }
    // Held in front of the texts of the objects the pointer passes next, until a press.
    HoldStatusText(WallLengthRefusal(ShowGoodWallLength(field)).c_str());
    FlushStatusLine();
    PutTimer(&RefocusWallLengthField, 1);
}
