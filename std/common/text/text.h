// The Text class: free text in the drawing whose characters each have their own font, style and
// height (the rich-text model). A click puts the caret, a drag selects, keys edit, the object's
// own text clipboard copies and pastes characters, and the "Text" dialog sets font, style and size
// of the caret or the selection. While selected it shows a frame round its text. The model is
// encoded into markup that the encoded-text node draws.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct RichChar;
struct RichText;

void InitTextClass();
int32_t IsTextObject(const Snapper* obj);
// The object's own model, or none while it has not entered the drawing.
RichText* GetTextModel(const Snapper* obj);
// Rebuilds graphs, snap and attaches from the model; the text is drawn when showText is 1, else
// only the frame.
void ReshapeText(Snapper* obj, int32_t showText);
// The band of the caret's line within the frame (drawing units about the text's origin), from the
// markup the model was last encoded into and measured at scale; 0 when there is no caret.
int32_t GetCaretLineBand(const RichText* model, const char* markup, double scale, RectValue frame,
                         RectValue* band);
// The character under the model point p and the side of it the caret takes (1 after, 0 before),
// or none.
RichChar* HitTextChar(Snapper* obj, PointValue p, RichText* model, int32_t* side);

// The editing operations on an object: the model's primitives with the object's redisplay.
const RichChar* GetTextAttributes(Snapper* obj);
int32_t SetTextAttributes(Snapper* obj, int32_t font, int32_t bold, int32_t italic, double height);
void InsertTextChar(Snapper* obj, int32_t code);
int32_t DeleteTextSelection(Snapper* obj, RichText* model);
int32_t CopyTextSelection(RichText* model);
void PasteTextChars(Snapper* obj, RichText* model);

// The "Text" dialog (package StdCommon), built from popup/text.res.
void OpenTextDialog();
void RefreshTextDialog();
