// The Text class: its rebuild from the rich-text model, mouse and keyboard editing, and the
// editing operations with the object's redisplay.
#include "std/common/text/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/text/richtext.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The frame stands this far (metres) outside the measured text.
constexpr double kFrameMargin = 0.12;

// Slots of BasicClass the Text sets beyond the named ones.
enum TextSlot : int32_t {
    kSlotDrag = 0,
    kSlotDragRelease = 1,
    kSlotDragExit = 2,
    kSlotSelect = 3,
    kSlotLimitRot = 57,
    kSlotKey = 78,
    kSlotCopy = 114,
    kSlotCut = 115,
    kSlotPaste = 116,
    kSlotAllowRot = 168,
};

// Key codes of the key slot.
enum TextKey : int32_t {
    kBackspace = 8,
    kTab = 9,
    kLineFeed = 10,
    kReturn = 13,
    kDelete = 127,
    kLeft = 259,
    kRight = 261,
    kCopyKey = 266,
    kPasteKey = 267,
    kCutKey = 268,
    kHome = 269,
    kEnd = 270,
};

// Null until InitTextClass has run, which is why IsTextObject tests it before asking about the
// class.
SnapperClass* gTextClass = nullptr;
// The markup of the last rebuild, grown as texts need.
std::string gMarkup;

// Overrides reach the behaviour they replace by reading the slot table of the cursor class. The
// cast is unchecked, so Fn must match the signature that the slot really has.
template <class Fn> Fn Parent(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(GetObjCursorClass())[slot]);
}

// The node carries the id gd::Text because HitTextChar finds it again by that id. The flag put on
// it is also put on the node in GetCaretLineBand, so both lay the markup out alike. With a frame,
// the second rectangle is pulled back in by the margin and so lies on the measured bounds of the
// text: a frame 2.24 wide holds an inner rectangle 2.00 wide.
Graph* TextGraph(const char* markup, bool frame, RectValue r)
{
    Graph* graph = NewGraph();
    Graph* node = AddGEText(graph, 0, 0, &gd::Text);
    PutGETextFlag(node, 1);
    PutGEText(node, markup);
    if (frame) {
        SetGraphLineType(AddGRect(graph, r.x, r.y, r.width, r.height, &gd::None), 4);
        const RectValue in = GrowRect(r, -kFrameMargin);
        SetGraphLineType(AddGRect(graph, in.x, in.y, in.width, in.height, &gd::None), 2);
    }
    return graph;
}

Graph* FrameGraph(RectValue r)
{
    Graph* graph = NewGraph();
    SetGraphLineType(AddGRect(graph, r.x, r.y, r.width, r.height, &gd::None), 4);
    return graph;
}

// With a previous snap the new values go into that one, and it is returned; otherwise the new snap
// is the result.
Snap* TextSnaps(Snap* previous, RectValue r)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap =
        NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, r.x, r.y, kPi, nullptr, &zn::none);
    PutSnapShowSymbol(snap, 1);
    return previous ? previous : snap;
}

// The four corners of the frame, each in the zgroup of its corner.
Attach* FrameCornerAttaches(Attach* previous, RectValue r)
{
    if (previous) BeginAttachReshape(previous);
    struct Corner {
        double x, y;
        zgroup* group;
    } const corners[] = {{r.x, r.y, &zg::DrawUpLeft},
                         {r.x, r.y + r.height, &zg::DrawDownLeft},
                         {r.x + r.width, r.y, &zg::DrawUpRight},
                         {r.x + r.width, r.y + r.height, &zg::DrawDownRight}};
    // Each point is chained to the one before it, and the first is kept because it is the head
    // handed back for a new chain.
    Attach* first = nullptr;
    Attach* last = nullptr;
    for (const Corner& c : corners) {
        last = AttachPointXY(last, &zn::none, c.x, c.y, &zt::Draw);
        PutAttachZGroup(last, c.group);
        if (!first) first = last;
    }
    if (previous) EndAttachReshape();
    return previous ? previous : first;
}

// Snaps and attaches are installed only the first time. On later calls the existing ones are
// reshaped in place, so what the object already holds stays the same.
void PutTextShape(Snapper* obj, const char* markup, bool frame, RectValue r)
{
    PutObjGraphs(obj, TextGraph(markup, frame, r), FrameGraph(r));
    Snap* snaps = TextSnaps(obj->snap, r);
    if (!obj->snap) PutObjSnaps(obj, snaps);
    Attach* attaches = FrameCornerAttaches(obj->attach, r);
    if (!obj->attach) PutObjAttaches(obj, attaches);
}

// Rebuilt with the text shown, and redrawn.
void Rebuild(Snapper* obj) { ReshapeText(obj, 1); }

// Draws the new shape but does not clear the old one, so a caller whose text may shrink calls
// EraseSnapper before changing the model.
void RebuildAndRedraw(Snapper* obj)
{
    ReshapeText(obj, 1);
    RedrawSnapper(obj, 0);
}

// The typing attributes take those of the character.
void TypeLike(const RichChar* c) { GetTypingAttributes()->attributes = c->attributes; }

// A press on a character sets the caret there and makes it the fixed end of a selection that Drag
// may then extend. A press that misses the text keeps a complete selection but clears one that has
// only one end.
void Select(Snapper* obj, PointValue p)
{
    Parent<void (*)(Snapper*, PointValue)>(kSlotSelect)(obj, p);
    RichText* model = GetTextModel(obj);
    if (!model || !IsDropped(obj)) return;
    bool changed = false;
    // The old caret is encoded into the markup, so the text is rebuilt without it before
    // HitTextChar compares offsets.
    if (model->caret) {
        model->caret = nullptr;
        Rebuild(obj);
        changed = true;
    }
    model->anchor = nullptr;
    int32_t side = 1;
    if (RichChar* hit = HitTextChar(obj, p, model, &side)) {
        model->caret = model->anchor = model->selectionStart = hit;
        model->caretSide = model->selectionStartSide = side;
        // Only the start is set, and movingEnd 0 tells Drag that selectionEnd is the end to move.
        model->selectionEnd = nullptr;
        model->movingEnd = 0;
        TypeLike(hit);
        changed = true;
    } else if (!model->selectionStart || !model->selectionEnd) {
        changed = changed || model->selectionStart || model->selectionEnd;
        model->selectionStart = model->selectionEnd = nullptr;
    }
    if (!changed) return;
    RebuildAndRedraw(obj);
    RefreshTextDialog();
}

// While either selection end is set, dragging extends the selection instead of moving the object.
// If a press on character 5 is dragged to 8, the selection is 5 to 8. Dragged on to 2, the ends
// are swapped to 2 and 5 and movingEnd becomes 1, so the next step moves the start while 5 stays
// fixed.
void Drag(Snapper* obj, PointValue p)
{
    RichText* model = GetTextModel(obj);
    if (!model) return;
    if (model->selectionStart || model->selectionEnd) {
        int32_t side = 1;
        RichChar* hit = HitTextChar(obj, p, model, &side);
        // A nonzero movingEnd means that selectionStart follows the mouse, and zero means that
        // selectionEnd does.
        RichChar** moving = model->movingEnd ? &model->selectionStart : &model->selectionEnd;
        int32_t* movingSide =
            model->movingEnd ? &model->selectionStartSide : &model->selectionEndSide;
        if (hit) {
            model->caret = nullptr;
            *moving = hit;
            *movingSide = side;
        } else {
            *moving = nullptr;
            // Off the text there is no range to show, so the caret returns to the character that
            // was pressed.
            model->caret = model->anchor;
        }
        // Both ends on one character count as no range. The moving end is cleared and the fixed
        // one stays, so the drag remains a text selection.
        if (model->selectionStart == model->selectionEnd) *moving = nullptr;
        if (model->selectionStart && model->selectionEnd &&
            model->selectionEnd->markupEnd < model->selectionStart->markupEnd) {
            // Character order is judged by markup offsets, which grow along the text. Ends and
            // sides are swapped together, and movingEnd is flipped so that the same physical end
            // keeps following the mouse.
            std::swap(model->selectionStart, model->selectionEnd);
            std::swap(model->selectionStartSide, model->selectionEndSide);
            model->movingEnd = !model->movingEnd;
        }
        EraseSnapper(obj);
        RebuildAndRedraw(obj);
        return;
    }
    // The object itself moves: only its frame shows meanwhile.
    if (!IsAnimating(obj)) ReshapeText(obj, 0);
    Parent<void (*)(Snapper*, PointValue)>(kSlotDrag)(obj, p);
}

void DragRelease(Snapper* obj, PointValue p)
{
    // Drag left the object with its text hidden, so the text is put back before the parent class
    // finishes the move.
    if (IsAnimating(obj)) Rebuild(obj);
    Parent<void (*)(Snapper*, PointValue)>(kSlotDragRelease)(obj, p);
}

void DragExit(Snapper* obj, PointValue p)
{
    if (IsAnimating(obj)) Rebuild(obj);
    Parent<void (*)(Snapper*, PointValue)>(kSlotDragExit)(obj, p);
}

void SelectObjSelected(Snapper* obj, Snapper* other)
{
    Parent<void (*)(Snapper*, Snapper*)>(kStdSelectObjSelected)(obj, other);
    // ReshapeText reads this property to decide whether frame, caret and selection are drawn, so
    // it must be set before the rebuild.
    PutProp(obj, &StdCommonProp::FCFrame, 1);
    EraseSnapper(obj);
    Rebuild(obj);
}

void Deselected(Snapper* obj)
{
    RichText* model = GetTextModel(obj);
    if (!model) return;
    // Noted before the pointers are cleared, so that an object without caret or selection is not
    // erased and rebuilt for nothing.
    const bool changed = model->caret || model->selectionStart || model->selectionEnd;
    model->caret = model->selectionStart = model->selectionEnd = nullptr;
    if (!changed) return;
    EraseSnapper(obj);
    Rebuild(obj);
}

// The window also deselects and selects again an object that is clicked or dropped once more, so
// caret and selection stay in the model here; they are only not drawn while the object is not
// selected.
void SelectObjDeselected(Snapper* obj, Snapper* other)
{
    Parent<void (*)(Snapper*, Snapper*)>(kStdSelectObjDeselected)(obj, other);
    PutProp(obj, &StdCommonProp::FCFrame, 0);
    EraseSnapper(obj);
    Rebuild(obj);
}

void Click2(Snapper*, PointValue)
{
    OpenTextDialog();
    RunPopupCallback("StdCommon", "Text");
}

// Gives the new object its own model, filled with a default word that is wholly selected. The
// first character typed therefore replaces the word, because EditByKey deletes a selection before
// inserting.
void Enter(Snapper* obj, PointValue p)
{
    ZrPushCursor(static_cast<CursorKind>(2));
    Parent<void (*)(Snapper*, PointValue)>(kStdEnter)(obj, p);
    PutStructProp(obj, &StdCommonProp::FCText, reinterpret_cast<intptr_t>(NewRichText()));
    RichText* model = GetTextModel(obj);
    const char* word = GetRs("StdCommon", "Text");
    // A missing or empty resource falls back to a fixed word, so there are characters for front
    // and back below. The cast keeps byte codes positive: 0xE9 is inserted as 233, not as -23
    // where char is signed.
    for (const char* c = word && *word ? word : "Text"; *c; c++)
        RichTextInsertChar(model, static_cast<unsigned char>(*c), GetTypingAttributes());
    model->selectionStart = model->chars.front();
    // Side 0 is the edge before a character and side 1 the edge after it, so this range covers the
    // word from end to end.
    model->selectionStartSide = 0;
    model->selectionEnd = model->chars.back();
    model->selectionEndSide = 1;
    model->caret = nullptr;
    if (IsAnimating(obj)) AnimateReshaped(obj);
    ReshapeObj(obj);
    RefreshTextDialog();
    ZrPopCursor();
}

// Whatever angle is asked for becomes zero, in line with AllowRot, which refuses rotation.
void LimitRot(Snapper*, double* angle, double) { *angle = 0; }

int32_t AllowRot(Snapper*) { return 0; }

void Reshape(Snapper* obj) { Rebuild(obj); }

// The caret goes before the first character when it has none.
void CaretToStart(Snapper* obj, RichText* model)
{
    // An empty text has no character to hang a caret on, so its caret stays null.
    if (model->caret || model->chars.empty()) return;
    model->caret = model->chars.front();
    model->caretSide = 0;
    Rebuild(obj);
}

// Removes character d (Backspace and Delete): the caret then stands after the one before it.
void RemoveChar(Snapper* obj, RichText* model, int32_t d)
{
    // Cleared first so that the caret cannot go on pointing at the removed character. It also
    // stays null when d is outside the text, and the callers therefore run CaretToStart
    // afterwards.
    model->caret = nullptr;
    if (!RichTextCharAt(model, d)) return;
    EraseSnapper(obj);
    RichTextRemoveAt(model, d);
    // Removing character 3 leaves the caret behind character 2. Removing character 0 leaves
    // nothing before it, and CaretToStart then places the caret in front of the new first
    // character.
    model->caret = RichTextCharAt(model, d - 1);
    model->caretSide = 1;
    Rebuild(obj);
}

// Here d is the character stepped over. Left with d = 3 puts the caret after character 2, while
// Right with d = 3 puts it after character 3. Expects a text that is not empty, which EditByKey
// checks.
void MoveCaret(Snapper* obj, RichText* model, int32_t key)
{
    const int32_t last = static_cast<int32_t>(model->chars.size()) - 1;
    const int32_t d = key == kLeft    ? RichTextCaretIndex(model, 0, -1)
                      : key == kRight ? RichTextCaretIndex(model, 1, 0)
                      : key == kHome  ? 0
                                      : last;
    // An index outside the text means that the caret is already at that end, and it stays where it
    // is.
    if (d >= 0 && d <= last) {
        model->caret = nullptr;
        if (key == kLeft || key == kHome) {
            if (d > 0) {
                model->caret = RichTextCharAt(model, d - 1);
                model->caretSide = 1;
            } else {
                // With d = 0 the caret stays null here, and CaretToStart below sets it before the
                // first character.
                model->caretSide = 0;
            }
        } else {
            model->caret = RichTextCharAt(model, d);
            model->caretSide = 1;
        }
        Rebuild(obj);
    }
    CaretToStart(obj, model);
    BeginRefreshObj(obj);
    ReshapeObj(obj);
    EndRefreshObj(obj);
}

// A character typed into a line that leaves the text's frame as it was redraws only that line;
// otherwise the old extent and the new are redrawn.
void TypeIntoLine(Snapper* obj, RichText* model, int32_t code)
{
    // The old extent has to be taken before the insertion, since the rebuild replaces it.
    const RectValue before = GetObjBoundBox(obj);
    InsertTextChar(obj, code);
    ReshapeText(obj, 1);
    View* view = GetObjView(obj);
    const RectValue after = GetObjBoundBox(obj);
    const double z = view ? GetViewZoom(view) : 0;
    RectValue band;
    const bool same = std::fabs(before.x - after.x) < 1e-9 &&
                      std::fabs(before.y - after.y) < 1e-9 &&
                      std::fabs(before.width - after.width) < 1e-6 &&
                      std::fabs(before.height - after.height) < 1e-6;
    // gMarkup still holds this object's text only because ReshapeText has just run for it; a
    // rebuild of another Text in between would make the offsets wrong. The band is parallel to the
    // axes, so a rotated object takes the full redraw.
    if (view && z > 0 && same && std::fabs(obj->rot) < 1e-12 &&
        GetCaretLineBand(model, gMarkup.c_str(), z, GetObjLocalBox(obj), &band)) {
        // The band is in the object's own coordinates and is moved by its position to where the
        // view needs it.
        RedrawViewRect(view, MoveRect(band, obj->p), 1);
        return;
    }
    if (view) RedrawViewRect(view, before, 1);
    RedrawSnapper(obj, 0);
}

// 1 when the key was the Text's; 0 sends it to the parent class.
bool EditByKey(Snapper* obj, RichText* model, int32_t key, int32_t shift)
{
    int32_t code = key;
    switch (key) {
    case kBackspace:
        // A selection is deleted as a whole and counts as the entire keystroke; only without one
        // is a single character removed. The key is consumed even when the text is empty.
        if (!DeleteTextSelection(obj, model) && !model->chars.empty()) {
            RemoveChar(obj, model, RichTextCaretIndex(model, 0, -1));
            CaretToStart(obj, model);
        }
        return true;
    case kDelete:
        if (DeleteTextSelection(obj, model)) return true;
        // With neither selection nor caret the text is not being edited, so Delete goes to the
        // parent class.
        if (!model->caret) return false;
        if (!model->chars.empty()) {
            RemoveChar(obj, model, RichTextCaretIndex(model, 1, 0));
            CaretToStart(obj, model);
        }
        return true;
    case kLeft:
    case kRight:
    case kHome:
    case kEnd:
        if (!model->caret) return false;
        if (!model->chars.empty()) MoveCaret(obj, model, key);
        return true;
    case kCopyKey:
    case kCutKey:
        // With a caret but nothing selected the key is still consumed, so the parent class does
        // not copy or cut the whole object while its text is edited.
        if (!CopyTextSelection(model) && !model->caret) return false;
        if (key == kCutKey) DeleteTextSelection(obj, model);
        return true;
    case kPasteKey:
        PasteTextChars(obj, model);
        return true;
    case kTab:
        DeleteTextSelection(obj, model);
        // Tab is kept in the model as code 1, or as code 2 with Shift, not as its key code 9.
        code = shift ? 2 : 1;
        break;
    case kLineFeed:
        DeleteTextSelection(obj, model);
        EraseSnapper(obj);
        break;
    default:
        // Control and command keys (Ctrl+C among them) leave the selection to the parent class.
        if (key < 32 || key >= 256) return false;
        // Without a selection only one character is added, and the redraw can often be limited to
        // its line. After a deletion more has changed, and the general path below is taken.
        if (!DeleteTextSelection(obj, model)) {
            TypeIntoLine(obj, model, code);
            return true;
        }
        break;
    }
    EraseSnapper(obj);
    InsertTextChar(obj, code);
    RebuildAndRedraw(obj);
    return true;
}

// Key releases are dropped once the object has a model, and during an animation every key is
// ignored. The undo step is opened before the edit so that it covers the object's former state,
// and both ways out close it.
void Key(Snapper* obj, int32_t key, int32_t down, int32_t shift, int32_t ctrl, int32_t alt)
{
    if (GetAnimation()) return;
    RichText* model = GetTextModel(obj);
    auto parent = Parent<void (*)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t)>(kSlotKey);
    if (!model) {
        if (parent) parent(obj, key, down, shift, ctrl, alt);
        return;
    }
    if (!down) return;
    // Return is stored as a line feed, the code 10 by which GetCaretLineBand finds the ends of
    // lines.
    if (key == kReturn) key = kLineFeed;
    UndoChangeObj(obj);
    if (!EditByKey(obj, model, key, shift)) {
        EndUndoStep();
        if (parent) parent(obj, key, down, shift, ctrl, alt);
        return;
    }
    EndUndoStep();
}

void Copy(Snapper* obj)
{
    RichText* model = GetTextModel(obj);
    if (model && model->caret) {
        CopyTextSelection(model);
        return;
    }
    Parent<void (*)(Snapper*)>(kSlotCopy)(obj);
}

void Cut(Snapper* obj)
{
    RichText* model = GetTextModel(obj);
    // During an automatic test, random draws below 40 take the parent's cut, so both paths are
    // exercised. Outside a test no random number is drawn.
    const bool toParent = IsAutoTestRunning() && RandomInt(1, 100) < 40;
    // The copy is made before anything is deleted. A caret without a selection also ends up here,
    // where nothing is deleted and the object itself is not cut.
    if (model && !toParent && (CopyTextSelection(model) || model->caret)) {
        UndoChangeObj(obj);
        DeleteTextSelection(obj, model);
        EndUndoStep();
        return;
    }
    Parent<void (*)(Snapper*)>(kSlotCut)(obj);
}

void Paste(Snapper* obj)
{
    RichText* model = GetTextModel(obj);
    if (model && model->caret) {
        UndoChangeObj(obj);
        PasteTextChars(obj, model);
        EndUndoStep();
        return;
    }
    Parent<void (*)(Snapper*)>(kSlotPaste)(obj);
}

// A menu callback gets no arguments, so it works on the selected object and gives that object's
// position as the click point.
void RunSelectedClick2()
{
    Snapper* obj = GetSelectObj();
    if (auto click2 = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdClick2)) click2(obj, obj->p);
}

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &RunSelectedClick2, nullptr));
    return 0;
}

// The toolbox picture: a few letters, as a free text starts.
Graph* ToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    AddGText(graph, 0.5, "Abc", 0, 0, 1, 0, 1, &gd::None);
    return graph;
}

}  // namespace

// The class starts with an empty text and a null frame; ReshapeText gives each object its real
// shape. Functions put into slots must keep the signatures that the Parent calls use for the same
// slots.
void InitTextClass()
{
    const RectValue none = NullRect();
    SnapperClass* klass = NewSnapperClass("StdCommon", "Text", GetObjCursorClass(),
                                          TextGraph("", false, none), FrameGraph(none));
    gTextClass = klass;
    SetClassOwnGraphs(klass);
    PutProp(klass, &StdCommonProp::FCFrame, 1);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutClassSnaps(klass, TextSnaps(nullptr, none), 0.0, FrameCornerAttaches(nullptr, none));
    SetStdSlot(klass, kSlotDrag, &Drag);
    SetStdSlot(klass, kSlotDragRelease, &DragRelease);
    SetStdSlot(klass, kSlotDragExit, &DragExit);
    SetStdSlot(klass, kSlotSelect, &Select);
    SetStdSlot(klass, kStdSelectObjSelected, &SelectObjSelected);
    SetStdSlot(klass, kStdDeselected, &Deselected);
    SetStdSlot(klass, kStdSelectObjDeselected, &SelectObjDeselected);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kSlotLimitRot, &LimitRot);
    SetStdSlot(klass, kSlotKey, &Key);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotCopy, &Copy);
    SetStdSlot(klass, kSlotCut, &Cut);
    SetStdSlot(klass, kSlotPaste, &Paste);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kSlotAllowRot, &AllowRot);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    GetTypingAttributes();
    // Keeps the quit callback registered once even when this function is called again.
    static bool quitAdded = false;
    if (!quitAdded) {
        quitAdded = true;
        PutQuitCallback(&FreeTypingAttributes);
    }
}

int32_t IsTextObject(const Snapper* obj)
{
    return obj && gTextClass && IsFullyAlive(obj) && IsInstanceOf(gTextClass, obj) ? 1 : 0;
}

// Only a model stored on the object itself counts. Before Enter has stored one the result is null,
// which callers must expect.
RichText* GetTextModel(const Snapper* obj)
{
    return obj && HasOwnProp(obj, &StdCommonProp::FCText)
               ? reinterpret_cast<RichText*>(GetPropOrNil(obj, &StdCommonProp::FCText))
               : nullptr;
}

// Every change of the model or of FCFrame must be followed by this, since the graphs, the markup
// and the frame are derived here. With showText 0 the frame still gets the size of the full text;
// only the letters are left out.
void ReshapeText(Snapper* obj, int32_t showText)
{
    RichText* model = GetTextModel(obj);
    if (!model) return;
    FlushGridObj(obj);
    // Caret and selection are drawn only while the object is selected (its frame shown).
    const bool selected = GetPropOrNil(obj, &StdCommonProp::FCFrame) != 0;
    // The encoder takes caret and selection from the model, so for an unselected object they are
    // set aside during encoding and put back right after it.
    RichChar* const kept[] = {model->caret, model->selectionStart, model->selectionEnd};
    if (!selected) model->caret = model->selectionStart = model->selectionEnd = nullptr;
    EncodeRichText(&gMarkup, model);
    model->caret = kept[0];
    model->selectionStart = kept[1];
    model->selectionEnd = kept[2];
    // The text alone is measured, in a graph of its own: the object takes its shape once.
    // An object in no view is measured at scale 1.
    View* view = GetObjView(obj);
    // The bounds come back scaled by the zoom and are divided by it below. At zoom 100, a text 200
    // wide is 2 in the object's coordinates, and its frame is 2.24 wide with the margin on both
    // sides.
    const double z = view && GetViewZoom(view) > 0 ? GetViewZoom(view) : 1;
    Graph* measured = TextGraph(gMarkup.c_str(), false, NullRect());
    const RectValue b = GetGraphBoundsAt(measured, MakePoint(0, 0), MakePoint(0, 0), obj->rot, z);
    DeleteGraph(measured);
    const RectValue frame =
        GrowRect(MakeRect(b.x / z, b.y / z, b.width / z, b.height / z), kFrameMargin);
    // An empty text shows its frame even when unselected, as it would otherwise be invisible.
    const bool shown = model->chars.empty() || selected;
    PutTextShape(obj, showText ? gMarkup.c_str() : "", shown, frame);
    InvalidateBoundBox(obj);
    PutInGrid(obj);
    InvalidateBoundBox(obj);
}

// Finds the horizontal strip, in the coordinates of frame, that holds the caret's line. For "ab",
// break, "cd", break, "e" with the caret on "c" (index 3), first is 3 and end is 5. A result of 0
// means that no strip could be found, and the caller must redraw the whole extent.
int32_t GetCaretLineBand(const RichText* model, const char* markup, double scale, RectValue frame,
                         RectValue* band)
{
    const int32_t at = model && model->caret ? RichTextIndexOf(model, model->caret) : -1;
    if (at < 0 || !markup || scale <= 0) return 0;
    const std::vector<RichChar*>& chars = model->chars;
    const size_t length = std::strlen(markup);
    int32_t first = at;
    while (first > 0 && chars[first - 1]->code != 10) first--;
    int32_t end = at;  // the line break that ends the caret's line, or the text's end
    while (end < int32_t(chars.size()) && chars[end]->code != 10) end++;
    double tallest = 0;
    for (int32_t i = first; i < end; i++) tallest = std::max(tallest, RichCharHeight(chars[i]));
    // Where the pen stands after a line break: the baseline of the line after it.
    auto baselineAfter = [&](const RichChar* lineBreak, double* y) {
        // An offset outside the markup would make the string below read past its end.
        if (lineBreak->markupEnd < 0 || size_t(lineBreak->markupEnd) > length) return false;
        const std::string head(markup, size_t(lineBreak->markupEnd));
        Graph* node = NewGEText(0, 0, nullptr);
        PutGETextFlag(node, 1);
        PutGEText(node, head.c_str());
        BoundsBox box = MakeEmptyBox();
        DrawEText(nullptr, static_cast<GEText*>(node), PointValue {0, 0}, 0, scale, &box, nullptr);
        DeleteGraph(node);
        *y = box.max.y / scale;
        // The box starts out empty, so a maximum below its minimum means that nothing was laid out
        // and there is no baseline to use.
        return box.max.y >= box.min.y;
    };
    // The first line begins at the top of the frame and the last one ends at its bottom, so no
    // baseline is needed for them.
    double top = frame.y, bottom = frame.y + frame.height;
    if (first > 0) {
        if (!baselineAfter(chars[first - 1], &top)) return 0;
        // The strip starts above the baseline by one and a half times the tallest character: with
        // a baseline at 1.0 and a height of 0.2 it starts at 0.7.
        top -= 1.5 * tallest;
    }
    // The strip reaches down to the baseline of the next line, which takes in the parts of letters
    // below their own baseline.
    if (end < int32_t(chars.size()) && !baselineAfter(chars[end], &bottom)) return 0;
    top = std::max(top, frame.y);
    bottom = std::min(bottom, frame.y + frame.height);
    if (bottom <= top) return 0;
    *band = MakeRect(frame.x, top, frame.width, bottom - top);
    return 1;
}

// Returns the character nearest the point and the side of it, or null when the point misses the
// text. With output ending at 4, 9 and 15, offset 9 gives the second character, side 1. Offset 6
// matches none, so the first larger end, 9, gives the second character with side 0. Offset 0
// without a match, or one past 15, gives the last character, side 1.
RichChar* HitTextChar(Snapper* obj, PointValue p, RichText* model, int32_t* side)
{
    *side = 1;
    View* view = GetObjView(obj) ? GetObjView(obj) : GetCurView();
    Graph* graph = GetObjGraph(obj);
    Graph* node = graph ? FindGraphById(graph, &gd::Text) : nullptr;
    if (!view || !graph || !node || model->chars.empty()) return nullptr;
    // This has to come before readPos is read, as the offset belongs to the point just tested.
    if (!IsGraphHitInView(view, graph, obj->p, p, obj->rot)) return nullptr;
    // The offset under the point is where the output of the character left of it ends.
    const int32_t c = static_cast<GEText*>(node)->readPos;
    for (RichChar* ch : model->chars)
        if (ch->markupEnd == c) return ch;
    if (c != 0)
        for (RichChar* ch : model->chars)
            if (ch->markupEnd > c) {
                *side = 0;
                return ch;
            }
    return model->chars.back();
}

const RichChar* GetTextAttributes(Snapper* obj)
{
    return RichTextAttributes(GetTextModel(obj), GetDefaultTextAttributes());
}

int32_t SetTextAttributes(Snapper* obj, int32_t font, int32_t bold, int32_t italic, double height)
{
    RichText* model = GetTextModel(obj);
    if (!model) return 0;
    // When the model reports no change, the object is neither erased nor rebuilt.
    if (!RichTextSetAttributes(model, GetTypingAttributes(), font, bold, italic, height)) return 0;
    EraseSnapper(obj);
    RebuildAndRedraw(obj);
    return 1;
}

// Changes only the model. The caller has to rebuild and redraw the object afterwards.
void InsertTextChar(Snapper* obj, int32_t code)
{
    if (RichText* model = GetTextModel(obj)) RichTextInsertChar(model, code, GetTypingAttributes());
}

// Returns 1 only when something was deleted, which EditByKey uses to tell whether the keystroke
// has done its work. The old extent is erased before the model shrinks.
int32_t DeleteTextSelection(Snapper* obj, RichText* model)
{
    if (!model || !RichTextCharAt(model, RichTextFirstSelected(model))) return 0;
    EraseSnapper(obj);
    RichTextDeleteSelection(model);
    RebuildAndRedraw(obj);
    return 1;
}

int32_t CopyTextSelection(RichText* model)
{
    // Checked before MakeTextClipboard is called, so an empty text does not touch the clipboard.
    if (!model || model->chars.empty()) return 0;
    return RichTextCopySelection(model, MakeTextClipboard());
}

// Does nothing without a clipboard. It opens no undo step of its own; Key and Paste put one around
// it.
void PasteTextChars(Snapper* obj, RichText* model)
{
    if (!model || !GetTextClipboard()) return;
    EraseSnapper(obj);
    RichTextPaste(model, GetTextClipboard());
    RebuildAndRedraw(obj);
}
