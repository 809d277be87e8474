// The selection classes of the toolbox entries.
#include "kernel/class/select/select.h"

#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/class/select/select");

namespace {

SnapperClass* gBasicSelect = nullptr;
SnapperClass* gSingleSelect = nullptr;
SnapperClass* gSizeSelect = nullptr;
SnapperClass* gHeightSelect = nullptr;
Snapper* gPendingMap = nullptr;  // one word for every single-select entry
SelectFrameHooks gFrame {};
SizeSelectHooks gSize {};

template <class Fn> Fn SlotOf(const SnapperClass* klass, int32_t slot)
{
    return klass ? reinterpret_cast<Fn>(ClassSlots(klass)[slot]) : nullptr;
}
SnapperClass* ClassOf(const Snapper* obj)
{
    return static_cast<SnapperClass*>(static_cast<ClassRecord*>(obj->klass));
}
template <class Fn> Fn OwnSlot(const Snapper* obj, int32_t slot)
{
    return obj && obj->klass ? SlotOf<Fn>(ClassOf(obj), slot) : nullptr;
}

typedef void (*PointSlot)(Snapper*, PointValue);
typedef void (*EntrySlot)(Snapper*);
typedef void (*AnimatorSlot)(Snapper*, Snapper*, const char*);
typedef intptr_t (*MapSlot)(Snapper*);
typedef void (*TipSlot)(Snapper*, PointValue, char*);
typedef intptr_t (*ActiveSlot)(Snapper*, char*);

const char* Text(const Snapper* entry, EnumSym symbol)
{
    return HasProp(entry, symbol) ? reinterpret_cast<const char*>(GetProp(entry, symbol)) : nullptr;
}
int32_t Flag(const Snapper* entry, EnumSym symbol)
{
    return HasProp(entry, symbol) && GetProp(entry, symbol) ? 1 : 0;
}

// ---- Frame ----

int32_t GetFrame(Snapper* entry, int32_t* shown, int32_t* sunken)
{
    *shown = *sunken = 0;
    return gFrame.getFrame && gFrame.getFrame(entry, shown, sunken) ? 1 : 0;
}

// Puts the frame's flags; erased and drawn again at once when the shown flag changes or
// redraw is asked.
void PutFrame(Snapper* entry, int32_t shown, int32_t sunken, int32_t redraw)
{
    int32_t oldShown, oldSunken;
    if (!GetFrame(entry, &oldShown, &oldSunken)) return;
    if (!redraw && oldShown == shown && oldSunken == sunken) return;
    if (gFrame.eraseNow) gFrame.eraseNow(entry);
    if (gFrame.putFrame) gFrame.putFrame(entry, shown, sunken);
    if (gFrame.drawNow) gFrame.drawNow(entry);
}

// ---- BasicSelectClass ----

void DoNothingSlot() { }

void BasicSelect(Snapper* entry, PointValue)
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    if (toolbox) UnmarkAll(toolbox);
    MarkSnapper(entry, 1);
    if (toolbox) SetWindowSelectObj(toolbox, entry, nullptr);
}

void BasicSelectAnimator(Snapper*, Snapper* animator, const char* text)
{
    if (!animator) return;
    PutProp(animator, &zcp::dropped, 0);
    PutCursorObj(GetCurWindow(), animator);
    PutStatusText(text ? text : "");
    if (IsAutoInsert() > 0) return;
    auto active = OwnSlot<ActiveSlot>(animator, kSelToolboxActive);
    if (active && active(animator, nullptr) == 0) CancelSelect();
}

bool gRepeatReported = false;

// Reported once per run, whatever the user answers.
void BasicRepeat(Snapper*)
{
    if (gRepeatReported) return;
    gRepeatReported = true;
    ZR_ERROR("ERROR", "subclass responsibility");
}

intptr_t AnswerNoMap(Snapper*) { return 0; }

// ---- SingleSelectClass ----

void SingleSelected(Snapper* entry)
{
    PutFrame(entry, 1, 1, 1);
    RepeatToolboxSelection();
}

void SingleSelect(Snapper* entry, PointValue p)
{
    SlotOf<PointSlot>(GetBasicSelectClass(), kSelSelect)(entry, p);
    SingleSelected(entry);
}

void SingleRepeat(Snapper*)
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    Snapper* entry = toolbox ? GetWindowSelectObjAlive(toolbox) : nullptr;
    if (!entry) return;
    const char* pkg = Text(entry, &zsp::selectPkg);
    const char* name = Text(entry, &zsp::selectClassName);
    auto* klass = static_cast<SnapperClass*>(LookupClass(pkg ? pkg : "", name ? name : ""));
    if (!klass) return;
    Snapper* animator = NewSnapper(klass, static_cast<int32_t>(GetProp(entry, &zsp::selectLayer)));
    ReleaseCursorObj(GetCurWindow());
    if (auto own = OwnSlot<AnimatorSlot>(entry, kSelAnimator))
        own(entry, animator, Text(entry, &zsp::selectInfo));
}

void SingleAutoSelect(Snapper* entry, PointValue p)
{
    if (auto own = OwnSlot<PointSlot>(entry, kSelSelect)) own(entry, p);
}

void SingleDeselected(Snapper* entry)
{
    if (CanvasWindow* toolbox = GetCurToolboxWindow()) ClearSelectObj(toolbox);
    ReleaseCursorObj(GetCurWindow());
    PutFrame(entry, IdleFrameShown(entry, 0), 0, 1);
    ClearStatusText();
}

void SingleEnter(Snapper* entry, PointValue p)
{
    SlotOf<PointSlot>(GetBasicSelectClass(), kSelMouseEnter)(entry, p);
    int32_t shown, sunken;
    if (!GetFrame(entry, &shown, &sunken)) return;
    int32_t active = Flag(entry, &zsp::selectActive);
    if (shown != active) PutFrame(entry, active, sunken, 0);
}

void SingleExit(Snapper* entry, PointValue p)
{
    SlotOf<PointSlot>(GetBasicSelectClass(), kSelMouseExit)(entry, p);
    int32_t shown, sunken;
    if (!GetFrame(entry, &shown, &sunken)) return;
    PutFrame(entry, IdleFrameShown(entry, sunken), sunken, 0);
}

void SingleToolTip(Snapper* entry, PointValue, char* text)
{
    const char* tip = Text(entry, &zsp::selectInfo2);
    if (!tip) tip = Text(entry, &zsp::selectInfo);
    if (!tip || !text) return;
    size_t length = std::strlen(tip);
    if (length >= kToolTipBuffer) {
        ZR_ERROR("ERROR", "tool tip of %d characters cut to %d", static_cast<int>(length),
                 kToolTipBuffer - 1);
        length = kToolTipBuffer - 1;
    }
    std::memcpy(text, tip, length);
    text[length] = '\0';
}

void SingleInitMap(Snapper* entry) { gPendingMap = entry; }

intptr_t SingleNextMap(Snapper* entry)
{
    if (!gPendingMap) return 0;
    gPendingMap = nullptr;
    if (!GetObjView(entry)) return 0;
    SetSelectObj(entry, nullptr);
    if (auto own = OwnSlot<EntrySlot>(entry, kSelRepeat)) own(entry);
    return 1;
}

// ---- SizeSelectClass ----

int32_t ChoiceX(Snapper* entry) { return gSize.choiceX ? gSize.choiceX(entry) : 0; }
int32_t ChoiceY(Snapper* entry) { return gSize.choiceY ? gSize.choiceY(entry) : 0; }

void SizeSelect(Snapper* entry, PointValue p)
{
    SlotOf<PointSlot>(GetBasicSelectClass(), kSelSelect)(entry, p);
    if (gSize.press) gSize.press(entry, p);
}

void SizeRepeat(Snapper*)
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    Snapper* entry = toolbox ? GetWindowSelectObjAlive(toolbox) : nullptr;
    if (entry && gSize.repeat) gSize.repeat(entry);
}

void SizeRelease(Snapper* entry, PointValue)
{
    if (gSize.release) gSize.release(entry);
}

void SizeDeselected(Snapper* entry)
{
    SingleDeselected(entry);
    if (gSize.clearChoice) gSize.clearChoice(entry);
}

void SizeEnter(Snapper* entry, PointValue p)
{
    SlotOf<PointSlot>(GetBasicSelectClass(), kSelMouseEnter)(entry, p);
    int32_t shown, sunken;
    if (!GetFrame(entry, &shown, &sunken)) return;
    if (!shown && Flag(entry, &zsp::selectActive)) PutFrame(entry, 1, sunken, 0);
}

void SizeExit(Snapper* entry, PointValue p)
{
    SlotOf<PointSlot>(GetBasicSelectClass(), kSelMouseExit)(entry, p);
    if (ChoiceX(entry) || ChoiceY(entry)) return;
    int32_t shown, sunken;
    if (!GetFrame(entry, &shown, &sunken)) return;
    PutFrame(entry, IdleFrameShown(entry, sunken), sunken, 0);
}

void SizeInitMap(Snapper* entry)
{
    if (gSize.initMap) gSize.initMap(entry);
}

intptr_t SizeNextMap(Snapper* entry) { return gSize.nextMap ? gSize.nextMap(entry) : 0; }

void SizeToolTip(Snapper* entry, PointValue p, char* text)
{
    if (gSize.toolTip) gSize.toolTip(entry, p, text);
}

// ---- HeightSelectClass ----

void HeightAnimator(Snapper* entry, Snapper* animator, const char* text)
{
    SlotOf<AnimatorSlot>(GetSizeSelectClass(), kSelAnimator)(entry, animator, text);
    if (!animator) return;
    PutProp(animator, &zcp::selectHeight, ChoiceY(entry));
    PutProp(animator, &zcp::selectWidth, ChoiceX(entry));
}

// ---- Records ----

template <class Fn> void Set(SnapperClass* klass, int32_t slot, Fn fn)
{
    ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
}

void Forget(ClassRecord* record)
{
    for (SnapperClass** p : {&gBasicSelect, &gSingleSelect, &gSizeSelect, &gHeightSelect})
        if (*p == record) *p = nullptr;
    DestroySnapperClass(record);
}

SnapperClass* Make(const char* name, SnapperClass* parent)
{
    SnapperClass* klass = NewSnapperClass("ZR", name, parent, nullptr, nullptr);
    klass->destroy = &Forget;
    return klass;
}

SnapperClass* Published(SnapperClass** variable, const char* name)
{
    if (!*variable) GetClass("ZR", name);
    return *variable;
}

}  // namespace

void InitBasicSelectClass()
{
    SnapperClass* k =
        Make("BasicSelectClass", static_cast<SnapperClass*>(GetClass("ZR", "BasicClass")));
    for (int32_t slot : {kSelDrag, kSelDragRelease, kSelDragExit, kSelRelease, kSelDeselected,
                         kSelInitMap, kSelMouseEnter, kSelMouseExit})
        Set(k, slot, &DoNothingSlot);
    Set(k, kSelSelect, &BasicSelect);
    Set(k, kSelAnimator, &BasicSelectAnimator);
    Set(k, kSelRepeat, &BasicRepeat);
    Set(k, kSelNextMap, &AnswerNoMap);
    gBasicSelect = k;
}

void InitSingleSelectClass()
{
    SnapperClass* k = Make("SingleSelectClass", GetBasicSelectClass());
    Set(k, kSelSelect, &SingleSelect);
    Set(k, kSelRepeat, &SingleRepeat);
    Set(k, kSelAutoSelect, &SingleAutoSelect);
    Set(k, kSelDeselected, &SingleDeselected);
    Set(k, kSelMouseEnter, &SingleEnter);
    Set(k, kSelMouseExit, &SingleExit);
    Set(k, kSelToolTip, &SingleToolTip);
    Set(k, kSelInitMap, &SingleInitMap);
    Set(k, kSelNextMap, &SingleNextMap);
    gSingleSelect = k;
}

void InitSizeSelectClass()
{
    SnapperClass* k = Make("SizeSelectClass", GetBasicSelectClass());
    Set(k, kSelSelect, &SizeSelect);
    Set(k, kSelRepeat, &SizeRepeat);
    for (int32_t slot : {kSelDragRelease, kSelDragExit, kSelRelease}) Set(k, slot, &SizeRelease);
    Set(k, kSelDeselected, &SizeDeselected);
    Set(k, kSelMouseEnter, &SizeEnter);
    Set(k, kSelMouseExit, &SizeExit);
    Set(k, kSelInitMap, &SizeInitMap);
    Set(k, kSelNextMap, &SizeNextMap);
    Set(k, kSelToolTip, &SizeToolTip);
    gSizeSelect = k;
}

void InitHeightSelectClass()
{
    SnapperClass* k = Make("HeightSelectClass", GetSizeSelectClass());
    Set(k, kSelAnimator, &HeightAnimator);
    gHeightSelect = k;
}

SnapperClass* GetBasicSelectClass() { return Published(&gBasicSelect, "BasicSelectClass"); }
SnapperClass* GetSingleSelectClass() { return Published(&gSingleSelect, "SingleSelectClass"); }
SnapperClass* GetSizeSelectClass() { return Published(&gSizeSelect, "SizeSelectClass"); }
SnapperClass* GetHeightSelectClass() { return Published(&gHeightSelect, "HeightSelectClass"); }

void RegisterSelectClasses()
{
    // One set of entry properties, shared with the entry builders and the toolbox pages.
    EnsureSelectSymbols();
    PutLazyClassInit("ZR", "BasicSelectClass", &InitBasicSelectClass);
    PutLazyClassInit("ZR", "SingleSelectClass", &InitSingleSelectClass);
    PutLazyClassInit("ZR", "SizeSelectClass", &InitSizeSelectClass);
    PutLazyClassInit("ZR", "HeightSelectClass", &InitHeightSelectClass);
}

void SetSelectFrameHooks(const SelectFrameHooks& hooks) { gFrame = hooks; }
void SetSizeSelectHooks(const SizeSelectHooks& hooks) { gSize = hooks; }

int32_t IdleFrameShown(Snapper* entry, int32_t sunken)
{
    if (sunken) return 1;
    int32_t framed = !GetToolboxFlatStyle() || Flag(entry, &zsp::selectForceFrame);
    return framed && Flag(entry, &zsp::selectActive) ? 1 : 0;
}

void RepeatToolboxSelection()
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    Snapper* entry = toolbox ? GetWindowSelectObjAlive(toolbox) : nullptr;
    if (!entry) return;
    if (auto repeat = OwnSlot<EntrySlot>(entry, kSelRepeat)) repeat(entry);
}

void ResetSelectState()
{
    gPendingMap = nullptr;
    gRepeatReported = false;
    gFrame = SelectFrameHooks {};
    gSize = SizeSelectHooks {};
}
