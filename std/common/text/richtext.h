// The rich text of a Text object: characters that each carry their own font, bold and italic
// flags and height, a caret and a selection, the binary form kept in drawings, the editing
// primitives, and the encoding into the markup that the encoded-text node draws, measures and
// picks. The model is never drawn itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PropertyHolder;

// One character. The attribute word packs the font code (bits 0-3, 1 to 4: Times, Helvetica,
// Courier, Symbol), bold (bit 4), italic (bit 5) and the height in units of 0.0001 m (bits 6-22).
struct RichChar {
    int32_t code;
    uint32_t attributes;
    // The markup offset just past this character's output; -1 until first encoded.
    int32_t markupEnd;
};

// A side of 1 stands after its character, 0 before it.
struct RichText {
    RichChar* caret;
    RichChar* anchor;
    int32_t caretSide;
    RichChar* selectionStart;
    int32_t selectionStartSide;
    RichChar* selectionEnd;
    int32_t selectionEndSide;
    // 0: the mouse moves the selection end; 1: the start.
    int32_t movingEnd;
    // In reading order, owned.
    std::vector<RichChar*> chars;
};

// The largest height the 17-bit field holds: 131,071 units, 13.1 m.
constexpr int32_t kRichHeightMax = 0x1FFFF;

// Heights in metres to units, clamped to the field (never wrapped).
int32_t RichHeightUnits(double metres);
int32_t RichCharFont(const RichChar* c);
int32_t RichCharBold(const RichChar* c);
int32_t RichCharItalic(const RichChar* c);
int32_t RichCharHeightUnits(const RichChar* c);
double RichCharHeight(const RichChar* c);
void SetRichCharAttributes(RichChar* c, int32_t font, int32_t bold, int32_t italic,
                           int32_t heightUnits);
// What a character code becomes in the model: tab (1), right tab (2), line break (10) and the
// printable bytes stay; any other control code would cut or derail the markup and becomes "?".
int32_t RichSafeCode(int32_t code);

RichText* NewRichText();
RichChar* NewRichChar(int32_t code, int32_t font, int32_t bold, int32_t italic, double height);
RichChar* CopyRichChar(const RichChar* c);
RichText* CopyRichText(const RichText* text);
void ClearRichText(RichText* text);
void FreeRichText(RichText** text);

// The property methods of StdCommon:property(FCText), registered with the package's symbols.
void CopyRichTextProp(PropertyHolder* holder, intptr_t* cell);
void FreeRichTextProp(PropertyHolder* holder, intptr_t value);
void BinSaveRichText(PropertyHolder* holder, const RichText* text);
// 1 and the model, or 0 with the stream's error signalled and *text none.
int32_t BinLoadRichText(PropertyHolder* holder, RichText** text);
void RegisterRichTextMethods();

// The markup, grown as needed; sets every character's markup end.
void EncodeRichText(std::string* buffer, RichText* text);

int32_t RichTextIndexOf(const RichText* text, const RichChar* c);
RichChar* RichTextCharAt(const RichText* text, int32_t index);
int32_t RichTextCaretIndex(const RichText* text, int32_t addAfter, int32_t addBefore);
int32_t RichTextFirstSelected(const RichText* text);

// The editing primitives on the model alone; the Text object's operations wrap them with its
// redisplay.
// The character whose attributes the Text dialog shows, or the defaults.
const RichChar* RichTextAttributes(const RichText* text, const RichChar* defaults);
// With a caret the typing attributes take the values, else the selected characters do; 1 when
// something changed.
int32_t RichTextSetAttributes(RichText* text, RichChar* typing, int32_t font, int32_t bold,
                              int32_t italic, double height);
// Inserts one character with the typing attributes at the caret; it becomes the caret.
void RichTextInsertChar(RichText* text, int32_t code, const RichChar* typing);
// 1 when a selection was removed.
int32_t RichTextDeleteSelection(RichText* text);
// Removes and frees the character at index; a caret, anchor or selection end on it never
// survives it: the caret goes after the character before, else before the one after, else none.
void RichTextRemoveAt(RichText* text, int32_t index);
// Copies the selection into the clipboard's characters; 1 when it holds at least one.
int32_t RichTextCopySelection(const RichText* text, RichText* clipboard);
// Replaces the selection by copies of the clipboard's characters at the caret (at the end of the
// text without one); the caret stays on its character.
void RichTextPaste(RichText* text, const RichText* clipboard);

// The program-wide records: the typing attributes (the font, style and height new characters
// take), the default attributes, and the text clipboard (none before the first copy).
RichChar* GetTypingAttributes();
const RichChar* GetDefaultTextAttributes();
RichText* GetTextClipboard();
RichText* MakeTextClipboard();
void FreeTypingAttributes();
