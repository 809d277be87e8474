// The EMF export popup "ExportEMF": the user picks the file, the area (the entire drawing or the
// group of the selected object), the paper format and the orientation; OK writes the drawing as
// an enhanced metafile scaled to fit that paper, drawn in its printed look through a private
// drawing window. The choices and the last file are kept in the preferences.
#pragma once

#include <cstdint>
#include <vector>

struct RectValue;
struct Snapper;

// The print box of the exported objects comes from the standard package (`GetObjSetBoundBox`:
// each object reshaped, the union of their bound boxes), the same rule its print-area frames
// centre by. Unset (the kernel on its own): each object is reshaped and its bound box taken.
struct EmfExportHooks {
    void (*GetObjSetBoundBox)(RectValue* out, const std::vector<Snapper*>& set);
};
void SetEmfExportHooks(const EmfExportHooks& hooks);
const EmfExportHooks& GetEmfExportHooks();

void OpenExportEmfPopup();
void BuildExportEmfPopup();
void RefreshExportEmfPopup();
int BrowseEmfFile();
// 1 to close after an export, 0 to stay open.
int ExportEmfOk();
// 1, or 0 when the user cancelled the choice of area; -1 when the metafile could not be written
// (a paper without a size, a file that cannot be made), which the user was told. Reads the
// popup's choices.
int ExportEmf(const char* path);
void ReopenExportEmfPopup(double x, double y, float width, float height);

// The export itself: the entire drawing (group 0) or the selected object's group (1) onto a
// paper of the given size in metres. 1, or 0 when the user cancelled; *written is set when the
// metafile was made. Without a pixel window in the current view nothing is exported (1).
int ExportDrawingToEmf(const char* path, int32_t group, double paperWidth, double paperHeight,
                       int32_t* written);
