// Copy, cut, paste, delete and crop of placed groups, within one drawing and between drawings
// (also of two running programs) through the program's two private clipboard formats, which
// carry a drawing file of the copied group beside an enhanced-metafile picture of it.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct CanvasWindow;

void CopyCmd();
void CutCmd();
void CopyToFileCmd();
int32_t PasteCmd(int32_t attach);
int32_t PasteFromFileCmd(int32_t attach);
int32_t PasteRememberedFile(int32_t attach);
int32_t PasteRefCopyCmd(int32_t attach);
// The file's objects pasted with their positions moved by (x, y), also when they come outside
// the view, as one undo step (a whole drawing asks first); 1 when a group was pasted.
int32_t PasteFileAt(const char* path, int32_t attach, double x, double y);
void DeleteCmd();
void CropCmd();

// The copy itself; 1 when the group's data went onto the clipboard (with data asked), else 0,
// so that a cut deletes nothing that was not copied.
int32_t CopySelection(Snapper* obj, int32_t withData, int32_t restoreSelection);
void CopyObj();
void CutObj();
void DeleteObj();
int32_t PasteGroupAt(int32_t attach, int32_t redraw, double x, double y);
int32_t PasteGroupAtNext(int32_t attach, int32_t redraw);
int32_t PasteNext(int32_t attach);
// 1 while pieces of a paste, copied without what they hung on, wait their turn to follow the
// pointer: the drop of the one in hand hands on to the next instead of pasting again.
int32_t ArePastedPiecesWaiting();
// 1 when the last paste placed other chosen objects beside the pieces it gave to the pointer:
// the drop of its last piece pastes nothing again.
int32_t DidPastePlaceOthers();

int32_t IsCopying();
CanvasWindow* GetCopyWindow();
void ResetPasteOffset();
void AdvancePasteOffset();
PointValue GetPasteOffset();
// 1 when the group refers to an object that is not one-to-one.
int32_t GroupHasRefs(Snapper* obj);

// What the standard package's multi-selection tool adds: on a refused delete, it selects the
// deletable members of the group and gives how many others a reference keeps out (pieces hung
// in a section, not the references). Unset: the refusal is told at once.
typedef int32_t (*MultiSelectDeletableFn)(Snapper* obj);
void SetMultiSelectDeletable(MultiSelectDeletableFn fn);
