// The line, measure and arc select classes, and the reading of the toolbox page's settings.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/select/select.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/draw/drawpriv.h"
#include "std/draw/select.h"

// Carries the choices made on the toolbox page over to the object that a select entry animates.
// Each select class here installs an animator that first runs the one of GetSingleSelectClass and
// then, if there is an animator object, writes steps, line type and colour to it. The GetToolbox
// functions turn the chosen names or labels into radians, metres and codes. A missing choice falls
// back to a fine step, or leaves type and colour as they are.
ZR_SOURCE_NAME("std/draw/class/select/line");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTenthDegree = 0.0017453292519943296;
constexpr double kNoStep = 0.001;

typedef void (*AnimatorFn)(Snapper* entry, Snapper* animator, const char* text);

struct NamedCode {
    const char* name;
    int32_t code;
};
const NamedCode kLineTypes[] = {{"Solid", 1}, {"Dashed", 2}, {"Thick", 3}, {"None", 0}};
const NamedCode kColours[] = {{"Foreground", 1}, {"Background", 8}, {"Red", 4},   {"Green", 5},
                              {"Blue", 6},       {"Yellow", 30},    {"White", 3}, {"Grey", 2}};

const char* Selected(const char* choice) { return GetToolboxChoiceSelName(kDrawPkg, choice); }

void ParentAnimator(SnapperClass* parent, Snapper* entry, Snapper* animator, const char* text)
{
    // The parent's slot may be empty, in which case only the settings of the derived class are
    // applied.
    if (auto fn = ClassSlotOf<AnimatorFn>(parent, kDsSelectAnimator)) fn(entry, animator, text);
}

SnapperClass* MakeSelectClass(const char* name, SnapperClass* parent, AnimatorFn animator)
{
    SnapperClass* klass = NewSnapperClass(kDrawPkg, name, parent, nullptr, nullptr);
    if (klass) SetSlot(klass, kDsSelectAnimator, animator);
    return klass;
}

void LineAnimator(Snapper* entry, Snapper* animator, const char* text)
{
    ParentAnimator(GetSingleSelectClass(), entry, animator, text);
    if (animator) PutToolboxLineSettings(animator);
}

void MeasureAnimator(Snapper* entry, Snapper* animator, const char* text)
{
    ParentAnimator(GetSingleSelectClass(), entry, animator, text);
    if (!animator) return;
    // A measure turns in eighths of a turn whatever the page says.
    PutRealProp(animator, &zcp::RotateStep, kPi / 4);
    PutRealProp(animator, &zcs::stepWidth, GetToolboxLengthStep());
    int32_t code = 0;
    if (GetToolboxLineType(&code)) CallObjInt(animator, kDsSetLineType, code);
    if (GetToolboxLineColor(&code)) CallObjInt(animator, kDsSetLineColor, code);
}

// An arc is sized by radius and depth, so the one length step goes to stepRadius and stepDepth and
// not to stepWidth as for a line.
void ArcAnimator(Snapper* entry, Snapper* animator, const char* text)
{
    ParentAnimator(GetSingleSelectClass(), entry, animator, text);
    if (!animator) return;
    PutRealProp(animator, &zcp::RotateStep, GetToolboxAngleStep());
    double step = GetToolboxLengthStep();
    PutRealProp(animator, &zcp::stepRadius, step);
    PutRealProp(animator, &zcs::stepDepth, step);
    int32_t code = 0;
    if (GetToolboxLineType(&code)) CallObjInt(animator, kDsSetLineType, code);
    if (GetToolboxLineColor(&code)) CallObjInt(animator, kDsSetLineColor, code);
}

// Answers 0 and leaves *code alone when nothing is chosen, so callers keep the shape's setting. An
// unknown name is reported but still answers 1 with code 0, which is the code of None among the
// line types.
int32_t CodeOf(const char* name, const NamedCode* table, size_t n, int32_t* code)
{
    if (!name) return 0;
    for (size_t i = 0; i < n; i++)
        if (std::strcmp(table[i].name, name) == 0) {
            *code = table[i].code;
            return 1;
        }
    ZR_IMPOSSIBLE_AS(kZrSourceName);
    *code = 0;
    return 1;
}

}  // namespace

double GetToolboxAngleStep()
{
    const char* name = Selected("LineAngleChoice");
    double degrees = 0;
    // Only the number at the start of the name counts: a name starting with 15 gives 15 * kPi /
    // 180, about 0.262. Without a number the step is a tenth of a degree.
    if (!name || std::sscanf(name, "%lg", &degrees) != 1) return kTenthDegree;
    return degrees * kPi / 180;
}

double GetToolboxLengthStep()
{
    // This reads the label where the other choices read the name; a missing label or one that does
    // not parse gives kNoStep.
    const char* label = GetToolboxChoiceSelLabel(kDrawPkg, "LineStepChoice");
    double metres = 0;
    return label && ParseDist(label, &metres) ? metres : kNoStep;
}

int32_t GetToolboxLineType(int32_t* code)
{
    return CodeOf(Selected("LineTypeChoice"), kLineTypes, std::size(kLineTypes), code);
}

int32_t GetToolboxLineColor(int32_t* code)
{
    return CodeOf(Selected("LineColorChoice"), kColours, std::size(kColours), code);
}

// Answers -1 for a null or unknown name without reporting it, which is left to the caller. None is
// accepted, as 0, only with withNone set; otherwise it counts as unknown.
int32_t DrawColourCode(const char* name, int32_t withNone)
{
    if (!name) return -1;
    if (withNone && std::strcmp(name, "None") == 0) return 0;
    for (const NamedCode& c : kColours)
        if (std::strcmp(c.name, name) == 0) return c.code;
    return -1;
}

void PutToolboxLineSettings(Snapper* shape)
{
    PutRealProp(shape, &zcp::RotateStep, GetToolboxAngleStep());
    PutRealProp(shape, &zcs::stepWidth, GetToolboxLengthStep());
    int32_t code = 0;
    if (GetToolboxLineType(&code)) CallObjInt(shape, kDsSetLineType, code);
    if (GetToolboxLineColor(&code)) CallObjInt(shape, kDsSetLineColor, code);
}

void InitLineSelectClass()
{
    MakeSelectClass("LineSelectClass", GetSingleSelectClass(), &LineAnimator);
}

void InitMeasureSelectClass()
{
    MakeSelectClass("MeasureSelectClass", GetSingleSelectClass(), &MeasureAnimator);
}

void InitArcSelectClass()
{
    MakeSelectClass("ArcSelectClass", GetSingleSelectClass(), &ArcAnimator);
}
