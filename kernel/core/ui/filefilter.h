// The file-type filters of the file dialogs, which depend on the installation's product group,
// and the open dialog that shows, beside the file list, a picture of the selected drawing and a
// panel of texts from the drawing's preview data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct strpseq;
struct FileDialogHook;

// Appends the drawing filters (with the archive filter when asked), then all files.
strpseq* AddDrawingFilters(strpseq* list, int32_t withArchive);
strpseq* AddArchiveFilter(strpseq* list);
// The autosave-backup filter, then all files.
strpseq* AddBackupFilters(strpseq* list);

// The open dialog with the preview when the main package offers preview data (its slot 62 adds
// an entry); name is a buffer of 260. Answers name with the chosen path, or null.
char* ChooseFileWithPreview(char* name, const strpseq* filters, int* filterIndex,
                            const char* folder);

// Where a picture of width x height goes in a square canvas of side pixels, keeping its
// proportions and centred.
RectValue FitPreviewPicture(double width, double height, double side);

// The panel's texts from the preview data: each text with its place (the baseline's left end,
// panel pixels) and font. measure answers a text's width and its font's ascent and descent.
struct PreviewPanelText {
    std::string text;
    double x, y;
    FontWord font;
};
typedef double (*PreviewTextMeasure)(const char* text, FontWord font, double* ascent,
                                     double* descent);
std::vector<PreviewPanelText> LayoutPreviewPanel(const strpseq* data, RectValue picture,
                                                 PreviewTextMeasure measure);

// The preview record of an open dialog (exposed for the dialog's tests): the hook the platform
// dialog calls, and the selection step it runs.
FileDialogHook* NewPreviewHook();
void FreePreviewHook(FileDialogHook* hook);
// 1 when the record holds a picture, and the number of preview entries it holds.
int32_t PreviewHookHasPicture(const FileDialogHook* hook);
int32_t PreviewHookEntryCount(const FileDialogHook* hook);

// Program end: the table of preview panels.
void FreePreviewPanels();
