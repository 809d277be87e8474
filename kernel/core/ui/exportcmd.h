// The entries of the File, Import and Export menus, the Company menu and the developer commands
// that reach the standard package, the DWG routes and the product package: which DWG route
// serves (the registry value ACAD_VERSION), which package receives a hook call, and the test save
// and load of the fixed test drawings.
#pragma once

#include <cstdint>

struct Snapper;

int32_t IsNewDwgRoute();
// The route rule itself: absent (null) or exactly "NEW" is the exchange library's route.
int32_t IsNewDwgRouteValue(const char* value);

void ExportToEmfCmd();
void ExportToDwgCmd();
void ExportToVrmlCmd();
void ImportFromDwgCmd();
// The placeholder an import command placed (File > Import > DWG/DXF on either route), noted with
// the drawing's change count before it was placed.
void NoteImportPlaceholder(Snapper* obj, int32_t changesBefore);
// A placeholder no drawing came into (its import cancelled or refused) taken out of the drawing
// as one undo step; when it is the one the command placed, the drawing had no changes before and
// nothing was done since, the drawing has no changes again.
void TakeBackImportPlaceholder(Snapper* obj);
// Whether File > Import > DWG/DXF has a route: the exchange library's import, or on the toolkit
// route the class of imported drawings.
int32_t HasDwgImportRoute();
// Whether File > Export > DWG/DXF has a route: the exchange library's export dialog, or the
// toolkit route with the standard package.
int32_t HasDwgExportRoute();
void ImportDrawingImageCmd();
void Import3DCmd();
void InsertRpcObjectCmd();
void CompanyPreferencesCmd();
// 1 when the main package has a preferences dialog; its Company menu entry is greyed otherwise.
int32_t HasCompanyPreferences();
void MultiSelectRectCmd();
void MultiSelectPlusOneCmd();
// 1 when the selection tools are registered; their buttons are greyed otherwise.
int32_t HasSelectTools();
void PkgHook25();
void PkgHook26();
void PkgHook27();
void PkgHook28();

void TestSave();
void TestSaveAuto();
void TestLoad();
void TestLoadAuto();
void TestDelete();
// The test drawing's path ("test" or "autotest" in the user data folder) into buffer of 300.
char* TestFilePath(char* buffer, const char* name);

// Slot 60 of the package base class: a 200 by 200 picture of the object's group (or the whole
// drawing) as a BMP file. 1 when written.
int32_t DefaultPreviewImage(const char* path, Snapper* obj);

// What the packages and dialogs above the kernel do for these entries. A route that is not
// registered does nothing.
struct ExportRoutes {
    void (*prepareEmfExport)();
    void (*openDialog)(const char* package, const char* popup);  // before its popup callback
    void (*dwgImport)();                                         // the exchange library's import
    void (*dwgExport)();                   // the exchange library's export dialog, shown
    void (*import3D)(double x, double y);  // at the centre of the view
    // Puts a new object of the class on the layer at the point (automatic insertion).
    void (*insertAt)(Snapper* obj, double x, double y);
    void (*showDrawingImageDialog)(Snapper* obj);
    void (*startTool)(const char* name);  // "MultiSelectRect", "MultiSelectPlus1"
    // The pictures of an object's group and of the whole drawing (200 by 200 BMP files).
    int32_t (*saveGroupBitmap)(const char* path, Snapper* obj);
    int32_t (*saveDrawingBitmap)(const char* path);
};
void SetExportRoutes(const ExportRoutes& routes);
const ExportRoutes& GetExportRoutes();
