// Undo and redo of the current drawing. Every change a command makes is recorded lazily into the
// open step, copy on first touch: positions of moved snappers, full snapshots of changed and
// deleted ones, the set of inserted ones, the view, outside model state and custom data. A step
// is committed by the update step after the command; applying it rebuilds changed and deleted
// snappers as new objects and rewrites every reference to their old addresses, recording the
// opposite changes into a step of the other list. Addresses named by a stored step are never
// given to a new snapper (IsHeldByUndo).
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"

struct Snapper;
struct SnapperClass;
struct Graph;
struct View;

constexpr int32_t kUndoDirection = 1;
constexpr int32_t kRedoDirection = 0;
// The undo list keeps this many steps plus the one being appended.
constexpr int32_t kMaxUndoSteps = 40;

struct UndoPosition {
    PointValue p;
    double rot;
};

struct UndoSnapState {
    EnumSym saveGroup;
    uint32_t bits;  // the snap's flag bits 0-9 and 11-20
};

struct UndoAttachState {
    int32_t active;
    int32_t hasAngles;      // a point attach: its angle records, in list order
    int32_t hasSecondCopy;  // its info keeps positions (flag bit 5)
    PointValue position;    // the point attach's own position, with the second copy
    // Its angle records: this many from this index of the snapshot's angles.
    uint32_t firstAngle;
    uint32_t angleCount;
};

struct UndoConnectState {
    Snapper* other;
    double angle;
    EnumSym zgroup;
    int32_t broken;
    int32_t notify;
};

// Bits of UndoSnapshot::bits.
constexpr uint32_t kUndoBitEdge = 1u << 0;
constexpr uint32_t kUndoBitZVisible = 1u << 1;
constexpr uint32_t kUndoBitHighlight = 1u << 2;
constexpr uint32_t kUndoBitShown = 1u << 3;
constexpr int kUndoLayerShift = 4;
constexpr int kUndoLayer2Shift = 12;

struct UndoSnapshot {
    SnapperClass* cls;
    PropertyHolder props;  // a deep copy of the own table; props.props null when none
    Snapper* snapper;
    uint32_t bits;
    PointValue p;
    double rot;
    std::vector<UndoSnapState> snaps;
    std::vector<UndoAttachState> attaches;
    std::vector<AttachAngle> angles;  // of all its attaches, one run each
    std::vector<UndoConnectState> connects;
    Graph* graph1;
    Graph* graph2;
    // A deleted object's place in its view's drawing order (GetViewAge), 0 when not shown: the
    // objects of a step come back in that order.
    uint64_t age;
};

// A client's undo of its own data: snapshot(key) -> data; free(data); restore(data,
// direction); remap(data, address map) -> the new key; mark(data) reports the held addresses.
struct UndoCustomHandler {
    void* (*snapshot)(intptr_t key);
    void (*free)(void* data);
    void (*restore)(void* data, int32_t direction);
    intptr_t (*remap)(void* data, const IntHash* map);
    void (*mark)(void* data);
};

struct UndoRecord {
    int32_t chained;
    IntHash* moved;           // snapper -> UndoPosition*
    IntHash* modelSnapshots;  // model key -> snapshot of the model hooks
    HashSet* inserted;
    IntHash* changed;  // snapper -> UndoSnapshot*
    IntHash* deleted;  // snapper -> UndoSnapshot*
    Snapper* selectObj;
    double zoom;  // -1 when no view was recorded
    double originX, originY;
    IntHash* custom;  // key -> UndoCustomEntry*
    // Deleted snapper -> the object of the drawing whose place in the drawing order its rebuilt
    // object takes (the one made for it by the step applied before); null when none.
    IntHash* places;
};

struct UndoCustomEntry {
    const UndoCustomHandler* handler;
    void* data;
};

typedef void* (*UndoModelSnapshotFn)(intptr_t key);
typedef void (*UndoModelFreeFn)(void* snapshot);
typedef void (*UndoModelRestoreFn)(void* snapshot, int32_t direction);

// What undo needs of the drawing window, its menus, edges, price and status; the drawing window
// registers them. Unset entries: no selected object, no menus to refresh, no edge objects, no
// price, no scale display, nothing to release before a redo.
struct UndoWindowHooks {
    Snapper* (*getSelectObj)();
    void (*markMenusDirty)();
    void (*invalidatePrice)();
    // Edge objects of a non-edge snapper: removed, and made again on its snaps.
    void (*removeEdges)(Snapper* obj);
    void (*insertObjEdges)(Snapper* obj);
    // Raised while replaced snappers are erased and deleted.
    void (*setClearingWindow)(int32_t on);
    // The view got back a recorded zoom: scale listeners and the status bar.
    void (*viewRestored)(View* view);
    // Before a redo: drop the pending status text, deselect, release the cursor object, clear
    // the target and unmark everything.
    void (*releaseForRedo)();
    // After an undo or redo reselected the object: it becomes the window's target.
    void (*setTarget)(Snapper* obj);
};
void SetUndoWindowHooks(const UndoWindowHooks& hooks);
const UndoWindowHooks& UndoWindowSlots();

// Recording into the open undo step.
int32_t BeginUndoStep();
void UndoMoveObj(Snapper* obj);
void UndoMoveGroup(Snapper* obj);
void UndoMoveConnected(Snapper* obj);
void UndoChangeObj(Snapper* obj);
void UndoChangeGroup(Snapper* obj);
void UndoDeleteObj(Snapper* obj);
void UndoDeleteGroup(Snapper* obj);
void UndoInsertObj(Snapper* obj);
void UndoInsertGroup(Snapper* obj);
void UndoForgetInsert(Snapper* obj);
void UndoView(View* view);
void UndoModelState(intptr_t key);
void UndoCustom(const UndoCustomHandler* handler, intptr_t key);
void UndoTouch();

// Step control.
void EndUndoStep();
int32_t BlockEndUndoStep();
int32_t UnblockEndUndoStep();
void PostponeUndoCommit();
void ResumeUndoCommit();
void BeginUndoChain();
void EndUndoChain();
void CommitUndoStep();
void DiscardUndoStep();
int32_t IsDiscardingUndoStep();
void AppendUndo(std::vector<UndoRecord*>* list, UndoRecord* record);
int32_t HasUndo();
int32_t IsUndoing();
void SetUndoing(int32_t flag);
void ForgetRedo();
int32_t IsUndoSnapshotting();
int32_t IsUndoRestoring();
void PutUndoModelHooks(UndoModelSnapshotFn snapshot, UndoModelFreeFn free,
                       UndoModelRestoreFn restore);
void Undo();
void ClearUndoHistory();
void InitUndo();
void FreeUndo();

// The stored steps, oldest first (tests and the random test driver look at them).
const std::vector<UndoRecord*>& GetUndoList();
UndoRecord* GetOpenUndoStep();
// The objects the open step inserted that are still alive.
std::vector<Snapper*> GetOpenStepInserted();
// 1 when the open step keeps obj to bring it back (it was deleted in this step).
int32_t IsDeletedInOpenStep(const Snapper* obj);

// Applying a step (also used by Redo): answers the old -> new address map or null.
IntHash* ApplyUndoRecord(UndoRecord* record, int32_t direction);
void RemapRecord(UndoRecord* record, const IntHash* map);
// Remaps the snapper references of a live object through the map.
void RemapLiveRefs(Snapper* obj, const IntHash* map);
void CleanDeadRefs(Snapper* obj);

// Redo.
void BeginRedoStep();
void RedoMoveObj(Snapper* obj);
void RedoModelState(intptr_t key);
void RedoCustom(const UndoCustomHandler* handler, intptr_t key);
void RedoView(View* view);
void RedoInsertObj(Snapper* obj);
void RedoForgetInsert(Snapper* obj);
void RedoDeleteObj(Snapper* obj);
void RedoTouch();
void EndRedoStep();
void CommitRedoStep();
void CommitRedoStepChained();
void AppendRedo(std::vector<UndoRecord*>* list, UndoRecord* record);
int32_t HasRedo();
void Redo();
void ClearRedoHistory();
void InitRedo();
void FreeRedo();
const std::vector<UndoRecord*>& GetRedoList();
UndoRecord* GetOpenRedoStep();

// Addresses held by stored steps.
void MarkHeldByUndo(const void* address);
int32_t IsHeldByUndo(const void* address);
void MarkHeldDirty();
void ReleaseHeldAddresses();
void InitHeldAddresses();
void FreeHeldAddresses();
int32_t CountKeptBlocks();
