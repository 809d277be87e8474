// The import dialog "DwgImport" of the default DWG route: the file (Browse shows each file's
// preview), the scale and the model space unit of the drawing; Preview imports or re-scales and
// stays open, OK does so and closes. It works on the selected placeholder or DwgBlock.
#pragma once

#include <cstdint>
#include <string>

struct Snapper;

int32_t OpenDwgImport();
void OpenDwgImportVoid();
void ShowDwgImportDialog();
// The factory of DwgFile values read from a drawing file.
void RegisterDwgFileFactory();
// The message pair (title key, text key, formatted with the detail) told to the user.
void ShowDwgMessage(const char* titleKey, const char* textKey, const char* detail);

// The dialog's rules apart from its widgets: the size in metres of one drawing unit times the
// drawing's scale for a scale item (its text for "..."), and a unit item (drawing units per
// metre).
double DwgImportScaleOf(const char* scaleItem, const char* scaleText, const char* unitItem);
// A drawing's thumbnail (a packed device-independent bitmap) as the bytes of a bitmap file;
// empty when the header does not hold together.
std::string DwgPreviewBmpFile(const uint8_t* dib, int32_t length);

// Joins of the default route: the import command, dropped DWG/DXF files, the model's storage.
void InstallDwgJoins();
