// The select classes of closed shapes: the line settings, then their own length steps and the fill
// colour.
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/draw/drawpriv.h"
#include "std/draw/select.h"

// Gives closed shapes their toolbox settings by running the animator of LineSelectClass first and
// then adding length steps and a fill colour. The two animators differ only in the step properties
// they set: width and height, or radius and depth. Both stop after the line settings if there is
// no animator object.
ZR_SOURCE_NAME("std/draw/class/select/surf");

namespace {

typedef void (*AnimatorFn)(Snapper* entry, Snapper* animator, const char* text);

void LineSelectAnimator(Snapper* entry, Snapper* animator, const char* text)
{
    if (auto fn = ClassSlotOf<AnimatorFn>(DrawClass("LineSelectClass"), kDsSelectAnimator))
        fn(entry, animator, text);
}

void PutFill(Snapper* shape)
{
    const char* name = GetToolboxChoiceSelName(kDrawPkg, "FillColorChoice");
    // No choice leaves the fill as it is; an unknown name is reported below and then treated like
    // None, code 0.
    if (!name) return;
    int32_t code = DrawColourCode(name, 1);
    if (code < 0) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        code = 0;
    }
    CallObjInt(shape, kDsSetFillColor, code);
}

void SurfAnimator(Snapper* entry, Snapper* animator, const char* text)
{
    LineSelectAnimator(entry, animator, text);
    if (!animator) return;
    double step = GetToolboxLengthStep();
    PutRealProp(animator, &zcs::stepWidth, step);
    PutRealProp(animator, &zcs::stepHeight, step);
    PutFill(animator);
}

void Arc2Animator(Snapper* entry, Snapper* animator, const char* text)
{
    LineSelectAnimator(entry, animator, text);
    if (!animator) return;
    double step = GetToolboxLengthStep();
    PutRealProp(animator, &zcp::stepRadius, step);
    PutRealProp(animator, &zcs::stepDepth, step);
    PutFill(animator);
}

// The parent is LineSelectClass, the same class whose slot LineSelectAnimator looks up. If the
// class could not be made, no slot is set.
void Make(const char* name, AnimatorFn animator)
{
    SnapperClass* klass =
        NewSnapperClass(kDrawPkg, name, DrawClass("LineSelectClass"), nullptr, nullptr);
    if (klass) SetSlot(klass, kDsSelectAnimator, animator);
}

}  // namespace

void InitSurfSelectClass() { Make("SurfSelectClass", &SurfAnimator); }
void InitArc2SurfSelectClass() { Make("Arc2SurfSelectClass", &Arc2Animator); }
