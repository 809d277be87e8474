// The typed-input panel of the drawing tools: a small panel beside the pointer shows the values
// of the current step (length, angle, x, y, snap mode ...) and takes typed ones instead of the
// mouse. A typed value locks its field, and the fields that would contradict it are unlocked;
// Enter commits the step as a click at the pointer would. One panel for the whole program.
// Also the measure line, a line that measures and is never left behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;

constexpr int32_t kSpdInputFields = 11;
constexpr int32_t kSpdInputTextSize = 200;

enum SpdInputKind : int32_t {
    kSpdInputLength = 0,  // a length, within +-1000 m
    kSpdInputAngle = 1,   // degrees on the screen, counter-clockwise
    kSpdInputYesNo = 2,
    kSpdInputRightLeft = 3,
    kSpdInputSide = 4,      // right, left or centre
    kSpdInputDistance = 5,  // a length never negative, at most 1000 m
    kSpdInputChoice = 6,
};

struct SpdInputPanel;
// Derive operation (kinds 0-5): recomputes the field from the others; choice operation (kind 6):
// fills and applies the choice.
typedef intptr_t (*SpdInputOp)(SpdInputPanel* panel, int32_t field);

struct SpdInputPanel {
    int32_t active;
    int32_t commitDepth;
    double panelWidth;
    double valueWidth;
    int32_t drawn;
    RectValue drawnBox;
    PointValue point;
    int32_t current;
    char edit[kSpdInputTextSize];
    int32_t cursor;  // index into edit
    Snapper* shape;
    Snap* snap;
    std::vector<std::string> labels;  // one per field; its size is the number of fields
    bool hasLabels;
    double values[kSpdInputFields];
    uint8_t kinds[kSpdInputFields];
    uint8_t enabled[kSpdInputFields];
    uint8_t locked[kSpdInputFields];
    SpdInputOp ops[kSpdInputFields];
    int8_t conflicts[kSpdInputFields][3];
    std::vector<std::string> choices[kSpdInputFields];
    int32_t choice[kSpdInputFields];
    int32_t atEnd;
};

// ---- Layout ----
void ResetSpdInputFields();
// The new field's index is the last; a choice field's operation runs at once to fill it.
intptr_t AddSpdInputField(const char* label, int32_t kind, SpdInputOp op);
void AddSpdInputConflict(int32_t field, int32_t other);
// Switches the panel on or off for the shape or handle; 1 when it was switched on just now.
int32_t SetSpdInputPanel(int32_t active, Snapper* shape, Snap* snap, int32_t atEnd,
                         PointValue point);
SpdInputPanel* GetSpdInputPanel();
void InitSpdInputHooks();

// ---- Focus and fields shown ----
int32_t SetSpdInputFocus(int32_t field);
int32_t GetSpdInputFocus();
void ResetSpdInputEdit();
int32_t EnableSpdInput(int32_t field);
int32_t EnableSpdInputRange(int32_t first, int32_t last);
int32_t EnableAllSpdInputs();
int32_t DisableSpdInput(int32_t field);
int32_t DisableSpdInputRange(int32_t first, int32_t last);

// ---- Locks ----
void LockSpdInput(int32_t field);
void UnlockSpdInput(int32_t field);
void UnlockSpdInputRange(int32_t first, int32_t last);
int32_t IsSpdInputLocked(int32_t field);
int32_t AreSpdInputsLocked(int32_t a, int32_t b);
int32_t AreSpdExtraInputsLocked();
void ResetSpdInputLocks();
void StoreSpdInputLocks();
void RemoveSpdInputLocks(Snapper* shape);
void LoadSpdInputLocks(Snapper* shape);
int32_t ClearSpdLocksOnShake(Snapper* shape);
// The move step of a shape that shows its values (InputDisplay): the panel on while the shape
// waits for its first click or a point has just been fixed, its values shown (and a shake
// clearing the locks) then, its saved locks read when the panel has just come on.
void FollowSpdInputPanel(Snapper* shape, PointValue p, void (*show)(Snapper*));

// ---- Values ----
// The value while locked, else HugeCoord (unset).
double GetSpdInputValue(int32_t field);
double GetSpdInputRaw(int32_t field);
int32_t IsSpdInputNonZero(int32_t field);
// Stored unless the field is locked.
void SetSpdInputValue(int32_t field, double value);
PointValue GetSpdInputPoint();
// The angle as the panel shows it: 2 pi minus it (plus pi at a shape's start), in [0, 2 pi);
// the same conversion turns a typed angle into the stored one.
double ConvertSpdInputAngle(double angle);

// ---- The shape ----
Snapper* GetSpdInputShape();
intptr_t ApplySpdTypedValues();
void RefreshSpdInputShape();
void CommitSpdInput();
int32_t IsSpdInputCommitting();

// ---- Keys and text ----
int32_t IsSpdInputPanelActive();
void CloseSpdInputPanel();
void ForgetSpdInputLayout(Snapper* shape);
intptr_t FillSnapToChoice(SpdInputPanel* panel, int32_t field);
// The key reaching the shape (arrow keys as 257 up, 259 left, 261 right, 263 down; reverse for
// Shift+Tab): 1 when the panel used it.
int32_t HandleSpdInputKey(int32_t key, int32_t reverse);
void ApplySpdInputText();
// The shown text of the field; its locked flag.
int32_t FormatSpdInputField(char* buffer, int32_t size, int32_t field);

// ---- Drawing ----
void DrawSpdInputPanel(Snapper* shape);
void EraseSpdInputPanel();
void SpdInputAfterCommand();

// ---- The measure line ----
void InitMeasureLine();
