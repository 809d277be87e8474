// The selection classes of the toolbox entries: BasicSelectClass (select an entry, hand a new
// object, the animator, to the drawing window as its cursor object), SingleSelectClass (an entry
// that places one class), SizeSelectClass (an entry with a grid of cells) and HeightSelectClass
// (a size select that writes the chosen cell into the new object).
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/core/select/symbols.h"

struct Snapper;
struct SnapperClass;

// Slots of the selection protocol.
enum SelectSlot : int32_t {
    kSelDrag = 0,
    kSelDragRelease = 1,
    kSelDragExit = 2,
    kSelSelect = 3,
    kSelDeselect = 6,
    kSelDeselected = 7,
    kSelRelease = 10,
    kSelAnimator = 26,
    kSelRepeat = 29,
    kSelAutoSelect = 77,
    kSelUpdateDisplay = 118,
    kSelInitMap = 132,
    kSelNextMap = 133,
    kSelToolboxActive = 156,
    kSelToolTip = 162,
    kSelMouseEnter = 190,
    kSelMouseExit = 191,
};

constexpr int32_t kToolTipBuffer = 4000;

// The lazy initialisers of ("ZR", name); each publishes its record.
void InitBasicSelectClass();
void InitSingleSelectClass();
void InitSizeSelectClass();
void InitHeightSelectClass();
SnapperClass* GetBasicSelectClass();
SnapperClass* GetSingleSelectClass();
SnapperClass* GetSizeSelectClass();
SnapperClass* GetHeightSelectClass();
// Registers the four initialisers in their order.
void RegisterSelectClasses();

// The entry frame of the toolbox (a framed node of the entry's graph). Registered by the module
// that builds entries; without it no entry has a frame and the frame steps are left out.
struct SelectFrameHooks {
    // 1 when the entry is shown in the toolbox view and has a frame; its two flags.
    int32_t (*getFrame)(Snapper* entry, int32_t* shown, int32_t* sunken);
    void (*putFrame)(Snapper* entry, int32_t shown, int32_t sunken);
    void (*eraseNow)(Snapper* entry);
    void (*drawNow)(Snapper* entry);
};
void SetSelectFrameHooks(const SelectFrameHooks& hooks);

// The grid of a size-select entry; registered by the module that makes such entries. Without it
// the size-select slots do nothing and no cell is ever chosen.
struct SizeSelectHooks {
    void (*press)(Snapper* entry, PointValue p);
    void (*repeat)(Snapper* entry);
    void (*release)(Snapper* entry);
    void (*initMap)(Snapper* entry);
    int32_t (*nextMap)(Snapper* entry);
    void (*toolTip)(Snapper* entry, PointValue p, char* text);
    int32_t (*choiceX)(Snapper* entry);
    int32_t (*choiceY)(Snapper* entry);
    void (*clearChoice)(Snapper* entry);
};
void SetSizeSelectHooks(const SizeSelectHooks& hooks);

// Shown = sunken, or ((frames shown or forced) and active).
int32_t IdleFrameShown(Snapper* entry, int32_t sunken);
// The toolbox window's selected entry makes its animator again.
void RepeatToolboxSelection();
// Back to the start (tests): no pending map, the repeat not yet reported, no hooks.
void ResetSelectState();
