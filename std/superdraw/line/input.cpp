/*
 * Holds the one typed-input panel a shape shows while it is drawn or stretched: a table of fields
 * with values, locks and the text being typed. A key goes to HandleSpdInputKey, which edits the
 * text; ApplySpdInputText reads it into a value, locks the field, lets conflicting fields
 * recompute and replays the last mouse move so the shape takes the value. Locks are also kept as
 * bits on the shape, so they can be loaded when the panel opens. Fields must be added before the
 * panel opens, and drawing happens after a command, through the update hook. The measure line
 * class is set up at the end.
 */
#include "std/superdraw/line/input.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/shake.h"
#include "kernel/ui/main/mainwin.h"
#include "std/common/measuremode.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

ZR_SOURCE_NAME("std/superdraw/line/input");

namespace {

// The answer for a field that holds no typed value, so callers can tell it from a real 0.
constexpr double kUnset = HugeCoord;
// Limit for typed lengths: a length may run from -1000 to 1000, a distance from 0 to 1000.
constexpr double kMaxLength = 1000;
// Codes above 255, so the arrows cannot be mistaken for a character in the tests for keys below
// 256.
constexpr int32_t kKeyUp = 257, kKeyLeft = 259, kKeyRight = 261, kKeyDown = 263;

// Shared by nearly all functions here; the shape and snap pointers in it outlive a drag, so
// GetSpdInputShape checks them before they are used.
SpdInputPanel gPanel {};
bool gHooksPut = false;

// Counts the labelled fields, while Valid accepts any slot of the table, labelled or not. Loops
// over visible rows need this count, lock and value access needs Valid.
int32_t FieldCount() { return static_cast<int32_t>(gPanel.labels.size()); }
bool Valid(int32_t field) { return field >= 0 && field < kSpdInputFields; }

const char* Text(const char* key) { return SpdText(key); }

// The character through the language's upper-case table.
int32_t LangToUpper(int32_t c)
{
    // Codes outside one byte come back unchanged, and so does a character for which the language
    // table gives an empty text.
    if (c <= 0 || c > 255) return c;
    const char in[2] = {static_cast<char>(c), 0};
    char out[8] = {};
    LangStrToUpper(out, in);
    return out[0] ? static_cast<unsigned char>(out[0]) : c;
}

// The first letter of the resource text, upper-cased in the language.
int32_t FirstLetter(const char* key)
{
    // A missing or empty text gives 0; the key handler compares only non-zero letters with it, so
    // such a text matches no key.
    const char* t = Text(key);
    return t && t[0] ? LangToUpper(static_cast<unsigned char>(t[0])) : 0;
}

// Replaces the text but leaves the cursor alone. The letter kinds rely on this: their cursor stays
// 0 under a whole word, so the next letter can replace it.
void SetEdit(const char* text)
{
    std::strncpy(gPanel.edit, text ? text : "", kSpdInputTextSize - 1);
    // strncpy writes no terminator when the text fills the space, hence the explicit one.
    gPanel.edit[kSpdInputTextSize - 1] = 0;
}

// The value stored and the edit text emptied, so the panel shows the limited value.
void ClampSpdInputValue(int32_t field, double value)
{
    gPanel.values[field] = value;
    ResetSpdInputEdit();
}

// Calls the operation of the fields listed as conflicting with this one, each with its own index.
// The list ends at the first negative entry. The value must be stored and the field locked before
// this runs, since the operations work from the panel.
void RunSpdInputConflicts(int32_t field)
{
    for (int8_t other : gPanel.conflicts[field]) {
        if (other < 0) break;
        if (SpdInputOp op = gPanel.ops[other]) op(&gPanel, other);
    }
}

void UnlockCurrentSpdInput()
{
    gPanel.locked[gPanel.current] = 0;
    StoreSpdInputLocks();
}

// A letter of the kinds 2 to 4 becomes the whole edit text, at the start only.
bool PutLetter(int32_t letter)
{
    // A cursor past 0 means characters were typed one by one, and a letter may not overwrite them.
    if (gPanel.cursor != 0) return false;
    gPanel.edit[0] = static_cast<char>(letter);
    gPanel.edit[1] = 0;
    ApplySpdInputText();
    // Set again after the text was applied, so that the next letter is once more taken as the
    // first.
    gPanel.cursor = 0;
    return true;
}

bool IsNumberChar(int32_t key)
{
    // strchr also finds the terminating zero of its string, so key 0 has to be ruled out
    // separately.
    return std::strchr("\"',-./0123456789CDKMcdkm", key) != nullptr && key != 0;
}

void WriteChar(int32_t key)
{
    int32_t at = gPanel.cursor;
    // The last byte is kept for the terminator. With a size of 8, characters go to positions 0 to
    // 6; the cursor stops at 6, and further keys overwrite the character there.
    if (at > kSpdInputTextSize - 2) at = kSpdInputTextSize - 2;
    gPanel.edit[at] = static_cast<char>(key);
    gPanel.edit[at + 1] = 0;
    if (at + 1 < kSpdInputTextSize - 1) gPanel.cursor = at + 1;
}

// Steps to the next enabled field in either direction, wrapping round. The text is dropped,
// because it belongs to the field being left, and the key counts as used even when the focus could
// not move.
int32_t MoveFocus(int32_t reverse)
{
    const int32_t n = FieldCount();
    int32_t f = gPanel.current;
    // The bound ends the search when no field is enabled; the focus then stays where it was.
    for (int32_t step = 0; step < 101; step++) {
        f = reverse ? f - 1 : f + 1;
        // The remainder of a negative number is negative in C++, so n is added before the second
        // one. Going back from field 0 of 4: -1 % 4 is -1, plus 4 is 3, and 3 % 4 is 3.
        if (n > 0) f = (f % n + n) % n;
        if (n > 0 && gPanel.enabled[f]) {
            gPanel.current = f;
            break;
        }
    }
    ResetSpdInputEdit();
    return 1;
}

// The keys every kind shares; 0 when the key is not the panel's.
int32_t CommonKey(int32_t key, int32_t reverse)
{
    switch (key) {
    case 8:
    case 127: {
        // Deletes from the end of the text. What is left is applied at once, so "12" becoming "1"
        // changes the shape; an emptied text gives up the lock, and the shape follows the mouse
        // again.
        const size_t length = std::strlen(gPanel.edit);
        if (length > 0) gPanel.edit[length - 1] = 0;
        if (gPanel.cursor > 0) gPanel.cursor--;
        if (gPanel.edit[0]) {
            ApplySpdInputText();
        } else {
            UnlockCurrentSpdInput();
            RefreshSpdInputShape();
        }
        return 1;
    }
    case 9:
        return MoveFocus(reverse);
    case 10:
    case 13:
        // While measuring, Enter is reported as unused and left to the caller.
        if (IsMeasureMode()) return 0;
        CommitSpdInput();
        return 1;
    case 27:
        ResetSpdInputLocks();
        RefreshSpdInputShape();
        return 1;
    case 32:
        // Ctrl+Space types a real space, as in a length with a fraction. Plain Space toggles the
        // lock: locking keeps the value the field has at that moment, unlocking also drops the
        // typed text.
        if (ZrIsCtrlDown()) {
            WriteChar(' ');
            ApplySpdInputText();
        } else if (gPanel.locked[gPanel.current]) {
            gPanel.locked[gPanel.current] = 0;
            StoreSpdInputLocks();
            ResetSpdInputEdit();
            RefreshSpdInputShape();
        } else {
            LockSpdInput(gPanel.current);
        }
        return 1;
    default:
        return 0;
    }
}

// ---- Drawing ----

struct Sizes {
    View* view;
    double ppm;
    // Turns a size on the screen in metres into model units, so the panel keeps its size at any
    // zoom. Without a view the result is in pixels.
    double S(double metres) const
    {
        return view ? ScreenToModelDist(view, metres * ppm) : metres * ppm;
    }
};

double TextWidthModel(const Sizes& s, FontWord font, const char* text)
{
    double width = 0;
    // Measured at 3.5 mm, the same text height the panel draws with; the two must agree or the
    // columns no longer fit.
    ScrnTextWidthUnrotated(0.0035 * s.ppm, font, text, &width);
    return s.view ? ScreenToModelDist(s.view, width) : width;
}

// Moves the panel 3 cm towards the middle of the view when the pointer is on it, so it does not
// dodge out of sight. Diagonal steps move that far on both axes.
void DodgeSpdInputPanel(const Sizes& s, PointValue* position)
{
    const RectValue area = GetViewModelRect(s.view);
    const RectValue box = gPanel.drawnBox;
    const double a = GetPointAngle(GetRectCenter(area), MakePoint(box.x, box.y));
    // Entry i points against direction i times 45 degrees: a panel to the right of the centre
    // (entry 0) goes left.
    static const int8_t kSteps[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                                        {1, 0},  {1, 1},   {0, 1},  {-1, 1}};
    // The first sector starts at 337.5 degrees and is 45 degrees wide, which centres it on 0.
    const int32_t sector = GetAngleSector(a, 5.8904862254808625, 0.7853981633974483);
    if (sector < 0 || sector > 7) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return;
    }
    const double d = s.S(0.03);
    position->x += kSteps[sector][0] * d;
    position->y += kSteps[sector][1] * d;
}

// Needs drawnBox to hold the panel's size even before the first drawing. The result is kept inside
// the part of the view to the right of the toolbox, a third of the panel's size away from the
// edges.
void PlaceSpdInputPanel(const Sizes& s, PointValue* position)
{
    const RectValue box = gPanel.drawnBox;
    const PointValue p = gPanel.point;
    if (p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height)
        DodgeSpdInputPanel(s, position);
    double left = GetToolboxRight();
    // A negative toolbox edge counts as no toolbox, and the whole view width is used.
    if (left < 0) left = 0;
    const RectValue area = ScreenRectToModel(
        s.view, MakePoint(left, 0), GetViewPixelWidth(s.view) - left, GetViewPixelHeight(s.view));
    const double w = box.width, h = box.height;
    // For an area from 0 to 300 and a panel 60 wide, x is held between 20 and 220. The far limits
    // are tested last and win when the area is too narrow: at width 90 the x of 20 is brought back
    // to 10.
    if (position->x < area.x + w / 3) position->x = area.x + w / 3;
    if (position->y < area.y + h / 3) position->y = area.y + h / 3;
    if (position->x > area.x + area.width - w - w / 3)
        position->x = area.x + area.width - w - w / 3;
    if (position->y > area.y + area.height - h - h / 3)
        position->y = area.y + area.height - h - h / 3;
}

// Clearing hasLabels makes the next added field start from a fresh table, and clearing gHooksPut
// lets the hooks be registered again.
void SpdInputQuit()
{
    gPanel.labels.clear();
    gPanel.labels.shrink_to_fit();
    for (auto& list : gPanel.choices) list.clear();
    gPanel.hasLabels = false;
    gHooksPut = false;
}

// ---- The measure line ----

void MeasureEnter(Snapper* shape, PointValue p, int32_t flag)
{
    // Asks BasicLine by name, not the direct parent Line, so whatever Line puts in this slot is
    // passed over.
    if (auto fn =
            SpdClassSlot<void (*)(Snapper*, PointValue, int32_t)>(SpdClass("BasicLine"), kSpdEnter))
        fn(shape, p, flag);
}

void MeasureExit(Snapper* shape, PointValue p)
{
    if (auto fn = SpdClassSlot<void (*)(Snapper*, PointValue)>(SpdClass("BasicLine"), kSpdExit))
        fn(shape, p);
}

intptr_t MeasureRightRelease(Snapper*, PointValue) { return 0; }

// A quick hand's press may come before the move to its place was taken: the line follows it
// there first, as that move would have (snapped onto the point under it), and measures from there.
void MeasureSelect(Snapper* shape, PointValue p)
{
    if (GetAnimation() && IsAnimating(shape) && !IsDropped(shape)) {
        // Only a line still waiting or with its first point placed is moved; in other states the
        // press goes straight on.
        const int32_t state = GetShapeState(shape);
        if (state == kSpdWaiting || state == kSpdFirstPlaced) SpdCallPoint(shape, kSpdMove, p);
    }
    // Unlike enter and exit, the press itself is handled by Line.
    if (auto fn = SpdClassSlot<void (*)(Snapper*, PointValue)>(SpdClass("Line"), kSpdSelect))
        fn(shape, p);
}

}  // namespace

// ---- Layout ----

void ResetSpdInputFields()
{
    gPanel.hasLabels = true;
    gPanel.labels.clear();
    for (int32_t i = 0; i < kSpdInputFields; i++) {
        gPanel.values[i] = 0;
        gPanel.kinds[i] = 0;
        gPanel.enabled[i] = 1;
        gPanel.locked[i] = 0;
        gPanel.ops[i] = nullptr;
        for (int8_t& c : gPanel.conflicts[i]) c = -1;
    }
}

// Appends a field and returns its operation as an integer, or 0 when the table is full. Field
// indexes follow the order of the calls, and conflicts and locks refer to those indexes.
intptr_t AddSpdInputField(const char* label, int32_t kind, SpdInputOp op)
{
    if (!gPanel.hasLabels) ResetSpdInputFields();
    const int32_t index = FieldCount();
    if (index >= kSpdInputFields) {
        ZR_ERROR("ERROR", "more than %d typed-input fields", kSpdInputFields);
        return 0;
    }
    gPanel.labels.emplace_back(label ? label : "");
    gPanel.kinds[index] = static_cast<uint8_t>(kind);
    gPanel.ops[index] = op;
    // A choice field runs its operation right away, which lets one such as FillSnapToChoice build
    // its list before the panel is shown; the operation's result is returned instead.
    if (kind == kSpdInputChoice && op) return op(&gPanel, index);
    return reinterpret_cast<intptr_t>(op);
}

// Works one way: locking field frees other, not the reverse, so a mutual conflict takes two calls.
// Nothing is added once the list is full.
void AddSpdInputConflict(int32_t field, int32_t other)
{
    if (!Valid(field) || !Valid(other)) return;
    for (int8_t& c : gPanel.conflicts[field])
        if (c < 0) {
            c = static_cast<int8_t>(other);
            return;
        }
}

// Opens, updates or closes the panel. It returns 1 just for the call that opens it, which tells
// the caller to load the shape's locks; later calls while it is open only refresh shape, snap and
// point.
int32_t SetSpdInputPanel(int32_t active, Snapper* shape, Snap* snap, int32_t atEnd,
                         PointValue point)
{
    int32_t now = 0;
    if (active && !gPanel.active) {
        // The widths only grow while the panel is open, so they start at 0 here.
        gPanel.panelWidth = gPanel.valueWidth = 0;
        if (!gPanel.hasLabels) ResetSpdInputFields();
        gPanel.current = 0;
        for (int32_t i = 0; i < FieldCount(); i++)
            if (gPanel.enabled[i]) {
                gPanel.current = i;
                break;
            }
        ResetSpdInputEdit();
        now = 1;
    }
    // Closing leaves the last shape and point in place.
    if (active) {
        gPanel.shape = shape;
        gPanel.snap = snap;
        gPanel.atEnd = atEnd;
        gPanel.point = point;
    }
    gPanel.active = active ? 1 : 0;
    return now;
}

SpdInputPanel* GetSpdInputPanel() { return &gPanel; }

// Can be called repeatedly; the flag keeps the callbacks from being registered twice.
void InitSpdInputHooks()
{
    if (gHooksPut) return;
    gHooksPut = true;
    PutUpdateCallback(&SpdInputAfterCommand);
    PutQuitCallback(&SpdInputQuit);
}

// ---- Focus ----

int32_t SetSpdInputFocus(int32_t field)
{
    if (Valid(field)) gPanel.current = field;
    return field;
}
int32_t GetSpdInputFocus() { return gPanel.current; }

// With an empty text the panel shows the stored value, and ApplySpdInputText changes nothing for
// the kinds that are typed.
void ResetSpdInputEdit()
{
    gPanel.edit[0] = 0;
    gPanel.cursor = 0;
}

int32_t EnableSpdInput(int32_t field)
{
    if (Valid(field)) gPanel.enabled[field] = 1;
    return field;
}

// Both ends are included; the result is 1 when at least one field was off before.
int32_t EnableSpdInputRange(int32_t first, int32_t last)
{
    int32_t changed = 0;
    for (int32_t i = first; i <= last; i++)
        if (Valid(i)) {
            if (!gPanel.enabled[i]) changed = 1;
            gPanel.enabled[i] = 1;
        }
    return changed;
}

int32_t EnableAllSpdInputs()
{
    // Before a layout exists there are no labels to count, so the whole table is enabled.
    const int32_t n = gPanel.hasLabels ? FieldCount() : kSpdInputFields;
    return n > 0 ? EnableSpdInputRange(0, n - 1) : 0;
}

// Turns a field off but leaves its value and lock. The result is 0 when it was off already.
int32_t DisableSpdInput(int32_t field)
{
    if (!Valid(field) || !gPanel.enabled[field]) return 0;
    gPanel.enabled[field] = 0;
    if (field == gPanel.current) {
        ResetSpdInputEdit();
        const int32_t n = FieldCount();
        int32_t next = -1;
        // The focus moves to the next enabled field, then searches from the start. With 4 fields
        // of which 0 and 2 are on, turning off 2 looks at 3, then 0, and stops there. If none is
        // left the focus stays.
        for (int32_t i = field + 1; i < n && next < 0; i++)
            if (gPanel.enabled[i]) next = i;
        for (int32_t i = 0; i < n && next < 0; i++)
            if (gPanel.enabled[i]) next = i;
        if (next >= 0) gPanel.current = next;
    }
    return 1;
}

int32_t DisableSpdInputRange(int32_t first, int32_t last)
{
    int32_t changed = 0;
    for (int32_t i = first; i <= last; i++)
        if (DisableSpdInput(i)) changed = 1;
    return changed;
}

// ---- Locks ----

void LockSpdInput(int32_t field)
{
    if (!Valid(field)) return;
    gPanel.locked[field] = 1;
    for (int8_t other : gPanel.conflicts[field]) {
        if (other < 0) break;
        gPanel.locked[other] = 0;
    }
    StoreSpdInputLocks();
}

void UnlockSpdInput(int32_t field)
{
    if (Valid(field)) gPanel.locked[field] = 0;
    StoreSpdInputLocks();
}

void UnlockSpdInputRange(int32_t first, int32_t last)
{
    for (int32_t i = first; i <= last; i++)
        if (Valid(i)) gPanel.locked[i] = 0;
    StoreSpdInputLocks();
}

int32_t IsSpdInputLocked(int32_t field) { return Valid(field) && gPanel.locked[field] ? 1 : 0; }
int32_t AreSpdInputsLocked(int32_t a, int32_t b)
{
    return IsSpdInputLocked(a) && IsSpdInputLocked(b) ? 1 : 0;
}

// Leaves out the first four fields and disabled ones; with four fields or fewer the answer is 1.
int32_t AreSpdExtraInputsLocked()
{
    for (int32_t i = 4; i < FieldCount(); i++)
        if (gPanel.enabled[i] && !gPanel.locked[i]) return 0;
    return 1;
}

// The values stay in the table and are merely no longer binding, so they can be overwritten by
// SetSpdInputValue.
void ResetSpdInputLocks()
{
    for (uint8_t& l : gPanel.locked) l = 0;
    StoreSpdInputLocks();
    ResetSpdInputEdit();
}

// Writes the locks to the held shape as one bit per field: fields 0 and 2 locked give 1 + 4 = 5.
// Without a held shape they live in the panel alone.
void StoreSpdInputLocks()
{
    Snapper* shape = GetSpdInputShape();
    if (!shape) return;
    intptr_t bits = 0;
    for (int32_t i = 0; i < kSpdInputFields; i++)
        if (gPanel.locked[i]) bits |= intptr_t(1) << i;
    PutProp(shape, &spd::Lock, bits);
}

void RemoveSpdInputLocks(Snapper* shape)
{
    if (shape) RemovePropIfAny(shape, &spd::Lock);
}

// The reverse of StoreSpdInputLocks: 5 locks fields 0 and 2 and frees the others. A shape without
// the property, or no shape, frees them all.
void LoadSpdInputLocks(Snapper* shape)
{
    const intptr_t bits = shape ? GetPropOrNil(shape, &spd::Lock) : 0;
    for (int32_t i = 0; i < kSpdInputFields; i++) gPanel.locked[i] = (bits >> i) & 1 ? 1 : 0;
    // The focus goes to the first field that is both locked and enabled, else it stays.
    for (int32_t i = 0; i < FieldCount(); i++)
        if (gPanel.locked[i] && gPanel.enabled[i]) {
            gPanel.current = i;
            break;
        }
}

// To be called on a move of the shape. The panel is open while the shape waits for its first point
// or is stretched by the rubber band, and closed in other states; show fills in the values only in
// the second case.
void FollowSpdInputPanel(Snapper* shape, PointValue p, void (*show)(Snapper*))
{
    if (!GetPropOrNil(shape, &spd::InputDisplay)) return;
    const bool fixed = IsShapeInRubberBand(shape) != 0;
    const int32_t now =
        SetSpdInputPanel(fixed || GetShapeState(shape) == kSpdWaiting, shape, nullptr, 1, p);
    if (fixed) {
        show(shape);
        ClearSpdLocksOnShake(shape);
    }
    // Comes after the shake test: a shake has cleared the shape's bits by then, so loading does
    // not bring the locks back.
    if (now) LoadSpdInputLocks(shape);
}

int32_t ClearSpdLocksOnShake(Snapper* shape)
{
    // The shake test gets a single number, the pointer's distance from the origin.
    if (!ShakeDetected(GetDistance(gPanel.point, MakePoint(0, 0)))) return 0;
    RemoveSpdInputLocks(shape);
    ResetSpdInputLocks();
    return 1;
}

// ---- Values ----

double GetSpdInputValue(int32_t field)
{
    return Valid(field) && gPanel.locked[field] ? gPanel.values[field] : kUnset;
}
double GetSpdInputRaw(int32_t field) { return Valid(field) ? gPanel.values[field] : kUnset; }
int32_t IsSpdInputNonZero(int32_t field)
{
    return Valid(field) && std::fabs(gPanel.values[field]) >= 1e-10 ? 1 : 0;
}
// A locked field refuses the new value, so values taken from the mouse can be written on every
// move without wiping out what was typed.
void SetSpdInputValue(int32_t field, double value)
{
    if (Valid(field) && !gPanel.locked[field]) gPanel.values[field] = value;
}
PointValue GetSpdInputPoint() { return gPanel.point; }

double ConvertSpdInputAngle(double angle)
{
    double a = kSpdTwoPi - angle;
    if (!gPanel.atEnd) a += kSpdPi;
    // fmod keeps the sign of its argument, so four whole turns are added first to make it
    // positive.
    if (a < 0 || a >= kSpdTwoPi) a = std::fmod(a + 8 * kSpdPi, kSpdTwoPi);
    // Rounding can leave an angle just under a full turn, which would show as 360 instead of 0.
    if (std::fabs(a - kSpdTwoPi) < 1e-6) a = 0;
    return a;
}

// ---- The shape ----

Snapper* GetSpdInputShape()
{
    if (gPanel.shape && IsFullyAlive(gPanel.shape) && IsAnimating(gPanel.shape))
        return gPanel.shape;
    if (gPanel.snap && gPanel.snap->obj && IsFullyAlive(gPanel.snap->obj) &&
        IsAnimating(gPanel.snap->obj))
        return gPanel.snap->obj;
    return nullptr;
}

// Lets the shape's own class apply the values; the result is 0 without a shape or without such a
// slot.
intptr_t ApplySpdTypedValues()
{
    Snapper* shape = GetSpdInputShape();
    if (!shape) return 0;
    auto typed = SpdObjSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(shape, kSpdTypedInput);
    return typed ? typed(shape, gPanel.point, gPanel.atEnd) : 0;
}

void RefreshSpdInputShape()
{
    for (int i = 0; i < 3; i++) {
        // Read afresh on each of the three passes, since a move can itself update the panel. The
        // snap goes first here, whereas CommitSpdInput tries the shape first.
        if (gPanel.snap)
            SpdCallSnapPoint(gPanel.snap, kSnapMove, gPanel.point);
        else if (gPanel.shape && IsFullyAlive(gPanel.shape))
            SpdCallPoint(gPanel.shape, kSpdMove, gPanel.point);
    }
}

// Plays a mouse click at the last pointer position: a move so the shape has its typed values, then
// press and release. The depth counter lets handlers ask IsSpdInputCommitting whether the click
// came from the keyboard, and being a count it survives nesting.
void CommitSpdInput()
{
    // Copied first, because the handlers called below may change the panel.
    const PointValue p = gPanel.point;
    Snapper* shape = gPanel.shape;
    if (shape && IsAnimating(shape) && IsFullyAlive(shape)) {
        SpdCallPoint(shape, kSpdMove, p);
        gPanel.commitDepth++;
        SpdCallPoint(shape, kSpdSelect, p);
        SpdCallPoint(shape, kSpdRelease, p);
        // After the click the cursor may hold another shape; a move brings it to the same point.
        if (CanvasWindow* w = GetCurWindow())
            if (Snapper* next = GetCursorObj(w))
                if (IsFullyAlive(next)) SpdCallPoint(next, kSpdMove, p);
        gPanel.commitDepth--;
    } else if (Snap* snap = gPanel.snap) {
        gPanel.commitDepth++;
        SpdCallSnapPoint(snap, kSnapPress, p);
        SpdCallSnapPoint(snap, kSnapClick, p);
        gPanel.commitDepth--;
    }
}

int32_t IsSpdInputCommitting() { return gPanel.commitDepth > 0 ? 1 : 0; }

// ---- Keys and text ----

int32_t IsSpdInputPanelActive() { return gPanel.active; }

// Only marks the panel closed; the picture goes with the next SpdInputAfterCommand. Labels, values
// and locks stay, but the choice lists are emptied and so get built anew.
void CloseSpdInputPanel()
{
    gPanel.active = 0;
    for (int32_t i = 0; i < kSpdInputFields; i++) {
        gPanel.choices[i].clear();
        gPanel.choice[i] = 0;
    }
    // Removes the top filter, the one FillSnapToChoice works on; otherwise its exclusions would
    // outlast the panel.
    if (HitKindFilter* top = GetTopHitKindFilter()) PopHitKindFilter(top);
}

void ForgetSpdInputLayout(Snapper* shape)
{
    // Drawing only widens the panel, so zero widths are what allows it to become narrower.
    if (gPanel.active && gPanel.drawn && shape == gPanel.shape)
        gPanel.panelWidth = gPanel.valueWidth = 0;
}

// Operation of the choice field for the points to snap to. It fills the list on first use, then
// excludes the other kind of point: choosing end points shuts out midpoints and the reverse, while
// the first entry excludes neither.
intptr_t FillSnapToChoice(SpdInputPanel* panel, int32_t field)
{
    if (!panel || !Valid(field)) return 0;
    std::vector<std::string>& list = panel->choices[field];
    if (list.empty()) {
        for (const char* key : {"AllPoints", "EndPoint", "MidPoint"}) list.emplace_back(Text(key));
        panel->choice[field] = 0;
    }
    HitKindFilter* filter = GetTopHitKindFilter();
    if (!filter) filter = PushHitKindFilter();
    // Starts from an empty filter; otherwise changing from end points to midpoints would leave
    // both excluded.
    ClearHitKindFilter(filter);
    const int32_t index = panel->choice[field];
    const std::string chosen =
        index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index] : std::string();
    if (chosen == Text("EndPoint")) ExcludeHitKind(filter, kHitMidPoint);
    if (chosen == Text("MidPoint")) ExcludeHitKind(filter, kHitEndPoint);
    return 1;
}

// Returns 1 when the key was used and 0 when the caller may treat it. The field's kind gets the
// key first; what it does not take goes to CommonKey.
int32_t HandleSpdInputKey(int32_t key, int32_t reverse)
{
    if (!GetSpdInputShape() || IsSpdStretchDragging()) return 0;
    const int32_t f = gPanel.current;
    if (!Valid(f)) return 0;
    const int32_t kind = gPanel.kinds[f];
    if (kind == kSpdInputYesNo || kind == kSpdInputRightLeft) {
        const int32_t a = FirstLetter(kind == kSpdInputYesNo ? "InputFieldYes" : "InputFieldRight");
        const int32_t b = FirstLetter(kind == kSpdInputYesNo ? "InputFieldNo" : "InputFieldLeft");
        // Swallowed without effect, so these arrows do not reach the caller from a two-way field.
        if (key == kKeyUp || key == kKeyDown) return 1;
        if (key == kKeyLeft || key == kKeyRight) {
            // An empty text counts as the first answer, so the first arrow press gives the second
            // one, "No" or "Left", and the next press goes back.
            const bool first =
                !gPanel.edit[0] || LangToUpper(static_cast<unsigned char>(gPanel.edit[0])) == a;
            // PutLetter refuses unless the cursor is at 0.
            ResetSpdInputEdit();
            PutLetter(first ? b : a);
            return 1;
        }
        const int32_t upper = key > 0 && key < 256 ? LangToUpper(key) : 0;
        if (upper && (upper == a || upper == b) && PutLetter(upper)) return 1;
    } else if (kind == kSpdInputSide) {
        const int32_t upper = key > 0 && key < 256 ? LangToUpper(key) : 0;
        if (upper &&
            (upper == FirstLetter("InputFieldRight") || upper == FirstLetter("InputFieldLeft") ||
             upper == FirstLetter("InputFieldCenter")))
            if (PutLetter(upper)) return 1;
    } else if (kind == kSpdInputChoice) {
        const int32_t n = static_cast<int32_t>(gPanel.choices[f].size());
        if (n > 0 && (key == kKeyUp || key == kKeyRight || key == kKeyLeft || key == kKeyDown)) {
            const int32_t step = key == kKeyUp || key == kKeyRight ? 1 : -1;
            // Wraps at both ends: with 3 entries, going down from 0 gives -1, then 2.
            gPanel.choice[f] = ((gPanel.choice[f] + step) % n + n) % n;
            ApplySpdInputText();
            // A choice is not a locked value, so a lock put on it with Space is taken off again.
            UnlockCurrentSpdInput();
            return 1;
        }
    } else if (!(kind == kSpdInputDistance && key == '-') && key > 0 && key < 256 &&
               IsNumberChar(key)) {
        // Reached for digits, signs and unit letters. A minus in a distance field is kept out and
        // ends up unused in CommonKey.
        WriteChar(key);
        ApplySpdInputText();
        return 1;
    }
    return CommonKey(key, reverse);
}

// The order matters: the value is stored, the field locked and its conflicts freed, then their
// operations run, and last the shape moves with the new locks. A text that cannot be read returns
// early and changes none of these.
void ApplySpdInputText()
{
    const int32_t f = gPanel.current;
    if (!Valid(f)) return;
    const int32_t kind = gPanel.kinds[f];
    // Handled before the empty-text test, since a choice has no typed text; it runs its operation
    // and takes no lock.
    if (kind == kSpdInputChoice) {
        if (SpdInputOp op = gPanel.ops[f]) op(&gPanel, f);
        RefreshSpdInputShape();
        return;
    }
    if (!gPanel.edit[0]) return;
    switch (kind) {
    case kSpdInputLength:
    case kSpdInputDistance: {
        double v = 0;
        // A text that reads as no length (a lone "-" or "/") keeps the value and locks nothing.
        if (!ParseDist(gPanel.edit, &v) || !std::isfinite(v)) return;
        // Values beyond the limits are cut, not refused: "2500" stores 1000, empties the text so
        // that 1000 is shown, and the field is still locked.
        const double low = kind == kSpdInputDistance ? 0 : -kMaxLength;
        if (v > kMaxLength)
            ClampSpdInputValue(f, kMaxLength);
        else if (v < low)
            ClampSpdInputValue(f, low);
        else
            gPanel.values[f] = v;
        break;
    }
    case kSpdInputAngle: {
        double degrees = 0;
        // As a length that does not read: no value, no lock.
        if (!ParseDecimal(gPanel.edit, &degrees, 1) || !std::isfinite(degrees)) return;
        // The value is stored in the shape's direction, in radians: 30 typed at the end is kept as
        // 330 degrees, about 5.76. More than a full turn counts as exactly one, so 400 at the end
        // is kept as 0.
        if (degrees > 360)
            ClampSpdInputValue(f, ConvertSpdInputAngle(kSpdTwoPi));
        else if (degrees < -360)
            ClampSpdInputValue(f, ConvertSpdInputAngle(-kSpdTwoPi));
        else
            gPanel.values[f] = ConvertSpdInputAngle(degrees * kSpdPi / 180);
        break;
    }
    case kSpdInputYesNo:
    case kSpdInputRightLeft: {
        const bool yesNo = kind == kSpdInputYesNo;
        const int32_t first = FirstLetter(yesNo ? "InputFieldYes" : "InputFieldRight");
        // The first letter decides, and anything else means the second answer. The text is then
        // replaced by the full word.
        const bool one = LangToUpper(static_cast<unsigned char>(gPanel.edit[0])) == first;
        gPanel.values[f] = one ? 1 : 0;
        SetEdit(Text(yesNo ? (one ? "InputFieldYes" : "InputFieldNo")
                           : (one ? "InputFieldRight" : "InputFieldLeft")));
        break;
    }
    case kSpdInputSide: {
        const int32_t c = LangToUpper(static_cast<unsigned char>(gPanel.edit[0]));
        // 1 is right, 2 is left and 0 the centre, which is also the result for other letters;
        // FormatSpdInputField reads the same codes.
        const double v = c == FirstLetter("InputFieldRight")  ? 1.0
                         : c == FirstLetter("InputFieldLeft") ? 2.0
                                                              : 0.0;
        gPanel.values[f] = v;
        SetEdit(Text(v == 1.0   ? "InputFieldRight"
                     : v == 2.0 ? "InputFieldLeft"
                                : "InputFieldCenter"));
        break;
    }
    // An unknown kind stores nothing and must not reach the lock below.
    default:
        return;
    }
    LockSpdInput(f);
    RunSpdInputConflicts(f);
    RefreshSpdInputShape();
}

// Writes the stored value, not the text being typed, and returns the lock flag, which the drawing
// uses to choose bold type. A bad index or a choice outside its list leaves the buffer empty.
int32_t FormatSpdInputField(char* buffer, int32_t size, int32_t field)
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (!Valid(field)) return 0;
    const double v = gPanel.values[field];
    switch (gPanel.kinds[field]) {
    case kSpdInputLength:
        FormatDist(buffer, size, v);
        break;
    case kSpdInputDistance:
        FormatDist(buffer, size, std::fabs(v));
        break;
    case kSpdInputAngle: {
        // The same conversion as for typing, so a stored 330 degrees shows as the 30 that was
        // typed.
        const double degrees = ConvertSpdInputAngle(v) * 180 / kSpdPi;
        if (SNPrintDecimal(buffer, size, degrees, 0, 1, 2) < 0)
            ZR_ERROR("ERROR", "mSafeSPrintDecimal: buffer overwrite, size %d written '%s'",
                     static_cast<int>(size), buffer);
        mSafeStrCatN(buffer, static_cast<size_t>(size), "\xB0");
        break;
    }
    case kSpdInputYesNo:
        mSafeStrCpyN(buffer, static_cast<size_t>(size),
                     Text(v != 0 ? "InputFieldYes" : "InputFieldNo"));
        break;
    case kSpdInputRightLeft:
        mSafeStrCpyN(buffer, static_cast<size_t>(size),
                     Text(v != 0 ? "InputFieldRight" : "InputFieldLeft"));
        break;
    case kSpdInputSide: {
        // Compared with a tolerance as the values are doubles; whatever is neither 0 nor 2 counts
        // as right.
        const char* key = std::fabs(v) < 1e-10       ? "InputFieldCenter"
                          : std::fabs(v - 2) < 1e-10 ? "InputFieldLeft"
                                                     : "InputFieldRight";
        mSafeStrCpyN(buffer, static_cast<size_t>(size), Text(key));
        break;
    }
    case kSpdInputChoice: {
        const std::vector<std::string>& list = gPanel.choices[field];
        const int32_t index = gPanel.choice[field];
        if (index >= 0 && index < static_cast<int32_t>(list.size()))
            mSafeStrCpyN(buffer, static_cast<size_t>(size), list[index].c_str());
        break;
    }
    default:
        break;
    }
    return gPanel.locked[field];
}

// ---- Drawing ----

void DrawSpdInputPanel(Snapper* shape)
{
    if (IsAutoTestRunning() || !shape) return;
    View* view = GetObjView(shape);
    if (!view) return;
    const Sizes s {view, GetDevicePixelsPerMeter()};
    const FontWord bold = MakeFont(4, 1, 0), plain = MakeFont(4, 0, 0);
    const double textH = s.S(0.0035), gap = s.S(0.0006), margin = s.S(0.001), boxGap = s.S(0.0007);
    const int32_t n = FieldCount();
    double labelWidth = 0, valueWidth = 0;
    int32_t shownFields = 0;
    char shown[kSpdInputTextSize];
    for (int32_t i = 0; i < n; i++) {
        if (!gPanel.enabled[i]) continue;
        shownFields++;
        labelWidth = std::fmax(labelWidth, TextWidthModel(s, bold, Text(gPanel.labels[i].c_str())));
        const int32_t locked = FormatSpdInputField(shown, sizeof shown, i);
        valueWidth = std::fmax(valueWidth, TextWidthModel(s, locked ? bold : plain, shown));
    }
    // The columns keep their greatest width, so the panel does not jump as the digits change
    // during a move.
    gPanel.valueWidth = std::fmax(gPanel.valueWidth, valueWidth + margin);
    const double width = labelWidth + gPanel.valueWidth + 3 * margin;
    gPanel.panelWidth = std::fmax(gPanel.panelWidth, width);
    // On the screen two rows take 2 x 4.1 mm plus 1.3 mm, 9.5 mm in all; without rows the height
    // is 0.
    const double height = (textH + gap) * shownFields + (shownFields > 0 ? gap + boxGap : 0);
    Graph* graph = NewGraph();
    AppendGraph(graph, NewGShadeRect(1, 10, 0, 0, gPanel.panelWidth, height));
    int32_t k = 0;
    for (int32_t i = 0; i < n; i++) {
        if (!gPanel.enabled[i]) continue;
        const char* label = Text(gPanel.labels[i].c_str());
        const double rowY = (gap + textH) * (k + 1);
        // Labels are aligned on the right: each starts its own width before the end of the column.
        AppendGraph(graph,
                    NewGText(MakePoint(margin + labelWidth - TextWidthModel(s, bold, label), rowY),
                             textH, bold, label));
        const double x = margin + margin + labelWidth;
        const double y = (gap + textH) * k + gap + boxGap;
        AppendGraph(graph,
                    NewGShadeRect(1, i == gPanel.current ? 3 : 2, x, y, gPanel.valueWidth, textH));
        const int32_t locked = FormatSpdInputField(shown, sizeof shown, i);
        // The focused field shows the raw text while something is typed, otherwise the formatted
        // value.
        const char* text = i == gPanel.current && gPanel.edit[0] ? gPanel.edit : shown;
        AppendGraph(graph,
                    NewGText(MakePoint(x + margin, rowY), textH, locked ? bold : plain, text));
        k++;
    }
    // A drawn panel keeps its place and does not chase the pointer; a new one starts 2 cm from it.
    PointValue position = gPanel.drawn ? MakePoint(gPanel.drawnBox.x, gPanel.drawnBox.y)
                                       : MakePoint(gPanel.point.x, gPanel.point.y - s.S(0.02));
    // PlaceSpdInputPanel takes the size from drawnBox, so it has to be filled before the first
    // call.
    if (!gPanel.drawn)
        gPanel.drawnBox = MakeRect(position.x, position.y, gPanel.panelWidth, height);
    PlaceSpdInputPanel(s, &position);
    const RectValue box = MakeRect(position.x, position.y, gPanel.panelWidth, height);
    // A panel that moved or changed size is erased at its old box first, while drawnBox still
    // holds it; one with the same box is simply drawn over.
    if (gPanel.drawn && !IsSameRect(&box, &gPanel.drawnBox)) EraseSpdInputPanel();
    if (k > 0) {
        DrawGraphInView(view, graph, position, 0, 2);
        gPanel.drawnBox = box;
        gPanel.drawn = 1;
    }
    DeleteGraph(graph);
}

void EraseSpdInputPanel()
{
    if (!gPanel.drawn) return;
    // Cleared before the view is looked up, so the panel counts as gone even when there is no
    // current view.
    gPanel.drawn = 0;
    View* view = GetCurView();
    if (!view) return;
    Snapper* held = GetSpdInputShape();
    const bool dragging = held && IsDragShapeShown();
    // The dragged shape's picture is taken off during the redraw and put back afterwards, unless
    // something has shown it already.
    if (dragging) HideDragShape(held);
    // One pixel wider on the sides, so that no trace of the border remains.
    RedrawViewRect(view, GrowRect(gPanel.drawnBox, ScreenToModelDist(view, 1)), 1);
    FlushRedraw(view);
    if (dragging && !IsDragShapeShown()) ShowDragShape(held);
}

// The update hook that keeps the screen in step with the panel: it draws for the cursor object, or
// else for the animating object of the snap. With neither, the panel is erased and closed; a
// closed one still on the screen is erased.
void SpdInputAfterCommand()
{
    if (gPanel.active) {
        Snapper* shape = nullptr;
        if (CanvasWindow* w = GetCurWindow()) shape = GetCursorObj(w);
        if (!shape && gPanel.snap && gPanel.snap->obj && IsAnimating(gPanel.snap->obj))
            shape = gPanel.snap->obj;
        if (shape && IsFullyAlive(shape) && GetObjView(shape)) {
            DrawSpdInputPanel(shape);
            return;
        }
        EraseSpdInputPanel();
        gPanel.active = 0;
        return;
    }
    if (gPanel.drawn) EraseSpdInputPanel();
}

// ---- The measure line ----

void InitMeasureLine()
{
    constexpr double length = 0.4;
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "MeasureLine", SpdClass("Line"),
                        MakeLineGraph(length, 1, 18, GetIndexColor(1), -1, -1, 0, 0), NewGraph());
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeLineEndSnaps(nullptr, length), 0.9,
                  superdraw::MakeLineAttaches(nullptr, length));
    SpdSetSlot(klass, kSpdEnter, &MeasureEnter);
    SpdSetSlot(klass, kSpdExit, &MeasureExit);
    SpdSetSlot(klass, kSpdSelect, &MeasureSelect);
    SpdSetSlot(klass, kSpdRightRelease, &MeasureRightRelease);
    PutSpdWallLines(klass, nullptr);
}
