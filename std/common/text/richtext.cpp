// The rich-text model, its markup and its binary form.
#include "std/common/text/richtext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/common/prop.h"
#include "std/common/stdsyms.h"

ZR_SOURCE_NAME("std/common/text/richtext");

namespace {

// Masks for the packed attribute word. A font takes four bits, so values 0 to 15 survive packing,
// and SafeFont narrows them to 1 to 4 where the markup or a loaded character needs it.
constexpr uint32_t kFontMask = 0xF;
constexpr uint32_t kBoldBit = 1u << 4;
constexpr uint32_t kItalicBit = 1u << 5;
constexpr int kHeightShift = 6;
constexpr uint32_t kStyleMask = kBoldBit | kItalicBit;
constexpr uint32_t kHeightMask = static_cast<uint32_t>(kRichHeightMax) << kHeightShift;
constexpr double kDefaultHeight = 0.2117;
// A stored character takes four bytes and an int at least.
constexpr long kStoredCharBytes = 8;

// Program-wide records made on first request and owned here. FreeTypingAttributes deletes them and
// puts the pointers back to null.
RichChar* gTyping = nullptr;
RichChar* gDefaults = nullptr;
RichText* gClipboard = nullptr;

// Font 2, bold, not italic, 2117 units gives 2 + 16 + 2117 * 64 = 135506. The flags test just the
// lowest bit, so 1 and -1 both mean set.
uint32_t PackAttributes(int32_t font, int32_t bold, int32_t italic, int32_t heightUnits)
{
    // Clamping comes before the shift, so an oversized height cannot spill past bit 22 and a
    // negative one becomes 0.
    const uint32_t units = static_cast<uint32_t>(std::clamp(heightUnits, 0, kRichHeightMax));
    return (static_cast<uint32_t>(font) & kFontMask) | (bold & 1 ? kBoldBit : 0) |
           (italic & 1 ? kItalicBit : 0) | (units << kHeightShift);
}

// Fonts outside the four of the markup would write a face digit it does not know (or ">").
int32_t SafeFont(int32_t font) { return font >= 1 && font <= 4 ? font : 1; }

// The encoder's state: the attributes written so far and whether a string is open or needed.
struct Encoder {
    std::string* out;
    // These starting values stand for font 1, plain style and height 0: a first character that
    // matches one of them writes no instruction for it.
    uint32_t font = 1;
    uint32_t style = 0;
    uint32_t height = 0;
    // open means a string still lacks its terminator; needString means the next character must
    // begin with "s:". Instructions and line breaks leave the first false and the second true.
    bool open = false;
    bool needString = true;

    void Put(const char* s) { out->append(s); }
    void Close()
    {
        if (!open) return;
        // The byte 1 terminates a string in the markup, which is why a tab, whose code is also 1,
        // is written as an instruction and not as text.
        out->push_back('\x01');
        Put(">:");
        open = false;
    }
    // Closes an open string and writes an instruction; the next character opens a new string.
    void Instruction(const char* s)
    {
        // Closing has to come first, or the instruction's letters would become part of the
        // string's text.
        Close();
        Put(s);
        needString = true;
    }
};

// Writes just what differs from the state so far, so a run of equal characters shares one string.
void EncodeAttributes(Encoder& e, const RichChar* c)
{
    const uint32_t font = static_cast<uint32_t>(SafeFont(RichCharFont(c)));
    if (font != e.font) {
        // The face digit is one less than the font code: font 1 gives 1 + 47 = 48, the character
        // "0", and font 4 gives "3".
        const char face[] = {static_cast<char>(font + 47), ':', 0};
        e.Instruction(face);
        e.font = font;
    }
    const uint32_t style = c->attributes & kStyleMask;
    if (style != e.style) {
        // The style is reset and then built up again, so going from bold italic to italic writes
        // "n:i:". Instruction has already closed the string, so the flags can be appended with
        // Put.
        e.Instruction("n:");
        if (style & kBoldBit) e.Put("b:");
        if (style & kItalicBit) e.Put("i:");
        e.style = style;
    }
    const uint32_t height = static_cast<uint32_t>(RichCharHeightUnits(c));
    if (height != e.height) {
        char h[40];
        // 2117 units are written as "h:0.211700 ". The largest height, 13.107100, also fits the
        // buffer easily.
        std::snprintf(h, sizeof h, "h:%f ", height / 10000.0);
        e.Instruction(h);
        e.height = height;
    }
}

void EncodeChar(Encoder& e, const RichChar* c)
{
    switch (c->code) {
    case 1:
        e.Instruction("t:");
        break;
    case 2:
        e.Instruction("u:");
        break;
    case 10:
        // A line break ends its string without the advance.
        if (e.open) e.out->push_back('\x01');
        e.open = false;
        // For "A", a break and "B" the output is s:A, the byte 1, a newline, a colon, then s:B and
        // its terminator.
        e.out->push_back('\n');
        e.Put(":");
        e.needString = true;
        break;
    default:
        e.out->push_back(static_cast<char>(RichSafeCode(c->code)));
        break;
    }
}

// With side 0 this tells that the selection ends before c, so the loops over a selection test it
// before they touch c. An end after c is tested once c has been handled.
bool IsSelectionStop(const RichText* text, const RichChar* c, int32_t side)
{
    return c == text->selectionEnd && text->selectionEndSide == side;
}

// A removed character is no longer a caret, anchor or selection end.
void ForgetChar(RichText* text, const RichChar* c)
{
    // The caret is not changed here; RichTextRemoveAt and RichTextDeleteSelection each choose its
    // new place themselves.
    if (text->anchor == c) text->anchor = nullptr;
    if (text->selectionStart == c) text->selectionStart = nullptr;
    if (text->selectionEnd == c) text->selectionEnd = nullptr;
}

void PutCaretAfterLast(RichText* text)
{
    text->caret = text->chars.empty() ? nullptr : text->chars.back();
    text->caretSide = 1;
}

void CopyMethod(PropertyHolder*, intptr_t* cell)
{
    // The pointer in the cell is replaced by a deep copy, and the model it pointed to is left
    // alone, so the two holders never free the same characters.
    if (*cell) *cell = reinterpret_cast<intptr_t>(CopyRichText(reinterpret_cast<RichText*>(*cell)));
}

void SaveMethod(PropertyHolder* holder, intptr_t value)
{
    BinSaveRichText(holder, reinterpret_cast<const RichText*>(value));
}

void LoadMethod(PropertyHolder* holder, intptr_t* cell)
{
    // The cell becomes null when loading fails, because BinLoadRichText sets its result on success
    // alone.
    RichText* text = nullptr;
    BinLoadRichText(holder, &text);
    *cell = reinterpret_cast<intptr_t>(text);
}

}  // namespace

int32_t RichHeightUnits(double metres)
{
    const double units = std::floor(metres * 10000 + 0.5);
    // Written as a negated test so that NaN also gives 0. The upper limit is compared while the
    // value is still a double, since converting one too large for int32_t is undefined.
    if (!(units > 0)) return 0;
    return units >= kRichHeightMax ? kRichHeightMax : static_cast<int32_t>(units);
}

int32_t RichCharFont(const RichChar* c) { return static_cast<int32_t>(c->attributes & kFontMask); }
int32_t RichCharBold(const RichChar* c) { return c->attributes & kBoldBit ? 1 : 0; }
int32_t RichCharItalic(const RichChar* c) { return c->attributes & kItalicBit ? 1 : 0; }

int32_t RichCharHeightUnits(const RichChar* c)
{
    return static_cast<int32_t>((c->attributes & kHeightMask) >> kHeightShift);
}

double RichCharHeight(const RichChar* c) { return RichCharHeightUnits(c) / 10000.0; }

void SetRichCharAttributes(RichChar* c, int32_t font, int32_t bold, int32_t italic,
                           int32_t heightUnits)
{
    c->attributes = PackAttributes(font, bold, italic, heightUnits);
}

int32_t RichSafeCode(int32_t code)
{
    // Masking first turns a negative value from a signed char into its byte: -28 becomes 228 and
    // is kept, while 7 becomes "?".
    code &= 0xFF;
    return code >= 32 || code == 1 || code == 2 || code == 10 ? code : '?';
}

RichText* NewRichText()
{
    auto* text = new RichText {};
    text->caretSide = 1;
    text->chars.reserve(32);
    return text;
}

RichChar* NewRichChar(int32_t code, int32_t font, int32_t bold, int32_t italic, double height)
{
    return new RichChar {code, PackAttributes(font, bold, italic, RichHeightUnits(height)), -1};
}

RichChar* CopyRichChar(const RichChar* c)
{
    // The markup offset is not copied, since it belongs to the buffer the source was encoded into.
    return new RichChar {c->code, c->attributes & (kFontMask | kStyleMask | kHeightMask), -1};
}

RichText* CopyRichText(const RichText* text)
{
    if (!text) return nullptr;
    RichText* copy = NewRichText();
    for (const RichChar* c : text->chars) copy->chars.push_back(CopyRichChar(c));
    // The caret, anchor and selection ends point into the source's own characters, so each is
    // carried over by index. A null one gives index -1 and so null again. The characters must be
    // copied before this is used.
    auto same = [&](const RichChar* c) { return RichTextCharAt(copy, RichTextIndexOf(text, c)); };
    copy->caret = same(text->caret);
    copy->anchor = same(text->anchor);
    copy->selectionStart = same(text->selectionStart);
    copy->selectionEnd = same(text->selectionEnd);
    copy->caretSide = text->caretSide;
    copy->selectionStartSide = text->selectionStartSide;
    copy->selectionEndSide = text->selectionEndSide;
    copy->movingEnd = text->movingEnd;
    return copy;
}

void ClearRichText(RichText* text)
{
    for (RichChar* c : text->chars) delete c;
    text->chars.clear();
    // These point into the characters just deleted and would dangle. The sides and movingEnd keep
    // their values.
    text->caret = text->anchor = text->selectionStart = text->selectionEnd = nullptr;
}

void FreeRichText(RichText** text)
{
    // Taking the address lets the caller's pointer be set to null, so a second call does nothing.
    if (!text || !*text) return;
    ClearRichText(*text);
    delete *text;
    *text = nullptr;
}

void CopyRichTextProp(PropertyHolder* holder, intptr_t* cell) { CopyMethod(holder, cell); }

void FreeRichTextProp(PropertyHolder*, intptr_t value)
{
    auto* text = reinterpret_cast<RichText*>(value);
    FreeRichText(&text);
}

void BinSaveRichText(PropertyHolder*, const RichText* text)
{
    // A null model is stored as a count of 0 and therefore loads as an empty model, not as null.
    // The caret and selection are not stored.
    const int32_t count = text ? static_cast<int32_t>(text->chars.size()) : 0;
    BinPutInt(count);
    for (int32_t i = 0; i < count; i++) {
        const RichChar* c = text->chars[static_cast<size_t>(i)];
        BinPutByte(static_cast<uint8_t>(c->code));
        BinPutByte(static_cast<uint8_t>(RichCharFont(c)));
        BinPutBool(-RichCharBold(c));
        BinPutBool(-RichCharItalic(c));
        BinPutInt(RichCharHeightUnits(c));
    }
}

int32_t BinLoadRichText(PropertyHolder*, RichText** result)
{
    *result = nullptr;
    // Errors are judged against the count at entry, so one signalled earlier in the same stream
    // does not make this load fail.
    const int errors = BinErrorCount();
    const int32_t count = BinGetInt();
    if (BinErrorCount() != errors) return 0;
    const long length = BinFileLength();
    const long left = length - BinTell();
    // The count is checked before it sizes an allocation. With 800 bytes left at most 100
    // characters are accepted, and 101 signals the error.
    if (count < 0 || (length >= 0 && count > left / kStoredCharBytes)) {
        IOSignalException("RichTextCountBeyondEnd", kZrSourceName, __LINE__);
        return 0;
    }
    RichText* text = NewRichText();
    text->chars.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; i++) {
        const int code = BinGetByte();
        const int font = BinGetByte();
        const int bold = BinGetByte();
        const int italic = BinGetByte();
        const int32_t units = BinGetInt();
        // Tested before the character is made, so values from a failed read never enter the model.
        if (BinErrorCount() != errors) break;
        // Stored values pass the same limits as typed ones: a control code becomes "?", a font
        // outside 1 to 4 becomes 1, and the height is clamped.
        auto* c = new RichChar {RichSafeCode(code), 0, -1};
        SetRichCharAttributes(c, SafeFont(font & 0xF), bold, italic, units);
        text->chars.push_back(c);
    }
    if (BinErrorCount() != errors) {
        // A load gives the whole text or nothing; characters read before the error are freed.
        FreeRichText(&text);
        return 0;
    }
    *result = text;
    return 1;
}

void RegisterRichTextMethods()
{
    EnumSym symbol = &StdCommonProp::FCText;
    PutPropSaveMethod(symbol, &SaveMethod);
    PutPropFreeMethod(symbol, &FreeRichTextProp);
    PutPropLoadMethod(symbol, &LoadMethod);
    PutPropCopyMethod(symbol, &CopyRichTextProp);
}

void EncodeRichText(std::string* buffer, RichText* text)
{
    buffer->clear();
    Encoder e {buffer};
    e.Put("c:");
    for (int i = 0; i < 6; i++) e.Put("a:1.000000 ");
    for (RichChar* c : text->chars) {
        // Attributes and the marks before a character come ahead of the string test, since each
        // instruction closes the string and asks for a new one.
        EncodeAttributes(e, c);
        if (c == text->caret && text->caretSide == 0) e.Instruction("r:");
        // Each selection mark is written on condition that the other end is set, so a half-made
        // selection leaves no mark.
        if (c == text->selectionStart && text->selectionStartSide == 0 && text->selectionEnd)
            e.Instruction("{:");
        if (text->selectionStart && IsSelectionStop(text, c, 0)) e.Instruction("}:");
        if (e.needString) {
            e.Close();
            e.Put("s:");
            e.open = true;
            e.needString = false;
        }
        EncodeChar(e, c);
        // Recorded before the marks that follow the character. For "Hi" at 2117 units with no
        // caret or selection, the prefix takes 68 bytes, the height 11 and "s:" 2, so "H" ends at
        // 82 and "i" at 83.
        c->markupEnd = static_cast<int32_t>(buffer->size());
        if (c == text->caret && text->caretSide == 1) e.Instruction("r:");
        if (c == text->selectionStart && text->selectionStartSide == 1 && text->selectionEnd)
            e.Instruction("{:");
        if (text->selectionStart && IsSelectionStop(text, c, 1)) e.Instruction("}:");
    }
    // The last string gets its terminator but not the ">:" that Close would add.
    if (e.open) buffer->push_back('\x01');
}

int32_t RichTextIndexOf(const RichText* text, const RichChar* c)
{
    if (!c) return -1;
    auto at = std::find(text->chars.begin(), text->chars.end(), c);
    return at == text->chars.end() ? -1 : static_cast<int32_t>(at - text->chars.begin());
}

RichChar* RichTextCharAt(const RichText* text, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < text->chars.size()
               ? text->chars[static_cast<size_t>(index)]
               : nullptr;
}

int32_t RichTextCaretIndex(const RichText* text, int32_t addAfter, int32_t addBefore)
{
    const int32_t i = RichTextIndexOf(text, text->caret);
    if (i < 0) return -1;
    // Called with 1 and 0 this gives the insertion position: a caret after character 3 gives 4,
    // one before it gives 3.
    return i + (text->caretSide == 1 ? addAfter : addBefore);
}

int32_t RichTextFirstSelected(const RichText* text)
{
    if (!text->selectionStart || !text->selectionEnd) return -1;
    const int32_t i = RichTextIndexOf(text, text->selectionStart);
    if (i < 0) return -1;
    // A start after the last character gives the size of the text, so callers must check the
    // result as an index.
    return i + (text->selectionStartSide == 1 ? 1 : 0);
}

const RichChar* RichTextAttributes(const RichText* text, const RichChar* defaults)
{
    if (!text) return defaults;
    // The caret takes precedence over a selection, as it does in RichTextSetAttributes.
    if (text->caret) return text->caret;
    const RichChar* c = RichTextCharAt(text, RichTextFirstSelected(text));
    return c && !IsSelectionStop(text, c, 0) ? c : defaults;
}

int32_t RichTextSetAttributes(RichText* text, RichChar* typing, int32_t font, int32_t bold,
                              int32_t italic, double height)
{
    const uint32_t word = PackAttributes(font, bold, italic, RichHeightUnits(height));
    if (text->caret) {
        typing->attributes = word;
        return 1;
    }
    const int32_t first = RichTextFirstSelected(text);
    int32_t changed = 0;
    // In "ABCD" with the start after A and the end before D, first is 1 and B and C are changed.
    // The size bound covers a start after the last character.
    for (int32_t i = std::max(first, 0); first >= 0 && i < static_cast<int32_t>(text->chars.size());
         i++) {
        RichChar* c = text->chars[static_cast<size_t>(i)];
        if (IsSelectionStop(text, c, 0)) break;
        if (c->attributes != word) changed = 1;
        c->attributes = word;
        if (c == text->selectionEnd) break;
    }
    return changed;
}

void RichTextInsertChar(RichText* text, int32_t code, const RichChar* typing)
{
    auto* c = new RichChar {RichSafeCode(code),
                            typing->attributes & (kFontMask | kStyleMask | kHeightMask), -1};
    // The position has to be taken before the new character becomes the caret, because that
    // character is not yet in the list.
    const int32_t at = RichTextCaretIndex(text, 1, 0);
    text->caret = c;
    text->caretSide = 1;
    if (at < 0 || static_cast<size_t>(at) >= text->chars.size())
        text->chars.push_back(c);
    else
        text->chars.insert(text->chars.begin() + at, c);
}

void RichTextRemoveAt(RichText* text, int32_t index)
{
    RichChar* c = RichTextCharAt(text, index);
    if (!c) return;
    text->chars.erase(text->chars.begin() + index);
    ForgetChar(text, c);
    if (text->caret == c) {
        // After the erase, index - 1 is the character before and index the one that followed.
        // Removing A from "AB" puts the caret before B.
        text->caret = RichTextCharAt(text, index - 1);
        text->caretSide = 1;
        if (!text->caret && (text->caret = RichTextCharAt(text, index))) text->caretSide = 0;
    }
    delete c;
}

int32_t RichTextDeleteSelection(RichText* text)
{
    if (!text->selectionStart || !text->selectionEnd) return 0;
    const int32_t i = RichTextFirstSelected(text);
    if (!RichTextCharAt(text, i)) return 0;
    bool caretRemoved = false;
    // The index stays fixed because each erase moves the next character into it. The start must
    // not lie after the end, as the loop stops at the selection end or the end of the text.
    for (;;) {
        RichChar* c = RichTextCharAt(text, i);
        if (!c || IsSelectionStop(text, c, 0)) break;
        // Noted now because ForgetChar clears selectionEnd before the loop tests for the last
        // character.
        const bool last = c == text->selectionEnd;
        if (text->caret == c) {
            text->caret = nullptr;
            caretRemoved = true;
        }
        text->chars.erase(text->chars.begin() + i);
        ForgetChar(text, c);
        delete c;
        if (last) break;
    }
    text->selectionStart = text->selectionEnd = nullptr;
    // The caret moves to the place of the deletion even if it stood elsewhere. When nothing
    // follows, a caret that was not removed stays put.
    if (RichChar* next = RichTextCharAt(text, i)) {
        text->caret = next;
        text->caretSide = 0;
    } else if (caretRemoved) {
        // Nothing follows the deletion: the caret goes after what is left.
        PutCaretAfterLast(text);
    }
    return 1;
}

int32_t RichTextCopySelection(const RichText* text, RichText* clipboard)
{
    // An empty text leaves the clipboard as it was, whereas a text with characters but no
    // selection empties it.
    if (text->chars.empty()) return 0;
    ClearRichText(clipboard);
    const int32_t first = RichTextFirstSelected(text);
    for (int32_t i = first; first >= 0 && i < static_cast<int32_t>(text->chars.size()); i++) {
        const RichChar* c = text->chars[static_cast<size_t>(i)];
        if (IsSelectionStop(text, c, 0)) break;
        clipboard->chars.push_back(CopyRichChar(c));
        if (c == text->selectionEnd) break;
    }
    return clipboard->chars.empty() ? 0 : 1;
}

void RichTextPaste(RichText* text, const RichText* clipboard)
{
    // A null clipboard returns before the selection is deleted; an empty one still deletes it.
    if (!clipboard) return;
    RichTextDeleteSelection(text);
    // Read after the deletion, which may have moved the caret. With the caret after its character
    // the copies land behind it, and advancing the position keeps them in order.
    int32_t at = RichTextCaretIndex(text, 1, 0);
    if (at < 0) at = static_cast<int32_t>(text->chars.size());
    for (const RichChar* c : clipboard->chars)
        text->chars.insert(text->chars.begin() + at++, CopyRichChar(c));
}

RichChar* GetTypingAttributes()
{
    if (!gTyping) gTyping = NewRichChar(32, 1, 0, 0, kDefaultHeight);
    return gTyping;
}

const RichChar* GetDefaultTextAttributes()
{
    // A separate record from the typing attributes, so changing those leaves the defaults as they
    // are.
    if (!gDefaults) gDefaults = NewRichChar(32, 1, 0, 0, kDefaultHeight);
    return gDefaults;
}

RichText* GetTextClipboard() { return gClipboard; }

RichText* MakeTextClipboard()
{
    if (!gClipboard) gClipboard = NewRichText();
    return gClipboard;
}

void FreeTypingAttributes()
{
    // Pointers handed out earlier by the getters are invalid after this; a later request makes new
    // records.
    delete gTyping;
    gTyping = nullptr;
    delete gDefaults;
    gDefaults = nullptr;
    FreeRichText(&gClipboard);
}
