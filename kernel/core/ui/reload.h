// Rebuilding the user interface in place after a change of language, length unit or user level:
// the registry of popups that ask to be reopened afterwards, the rebuild's depth the platform
// consults, and the thin file, folder and colour dialog entry points every dialog uses (they put
// the main window in as owner when the caller gives none).
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct strpseq;
struct FileDialogHook;

// The popups' reload registry.
enum {
    kReloadKeyMax = 199,  // characters of "<package><popup><widget>" kept in the key
};

// Rebuilds and shows the popup at the place it had.
typedef void (*ReloadPopupFn)(double x, double y, float width, float height);

struct ReloadPopupEntry {
    char* package;
    char* popup;
    char* widget;
    ReloadPopupFn reopen;
    RectValue savedPlace;  // zeros until a rebuild saw the popup
};

// Registers a popup; the first registration of the three names wins.
void PutReloadPopup(const char* package, const char* popup, const char* widget,
                    ReloadPopupFn reopen);
// The reopen function of a dialog that Build makes and Widget finds: built anew, put back at its
// place and shown.
void ShowReopenedPopup(ZrWidget window, double x, double y);
template <ZrWidget (*Widget)(const char*), void (*Build)()>
void ReopenPopup(double x, double y, float, float)
{
    Build();
    ShowReopenedPopup(Widget("Window"), x, y);
}
// The entry of the three names, or null.
const ReloadPopupEntry* GetReloadPopup(const char* package, const char* popup, const char* widget);
int32_t CountReloadPopups();
// The program's final clean-up.
void FreeReloadPopups();

// The rebuild; answers 1.
int32_t ReloadUserInterface();
// The rebuild's depth: nonzero while one runs.
int32_t IsReloadingUI();
void EndReload();

// The steps of the rebuild that belong to modules built on top of this one: each registers its
// own (non-null fields replace the registered ones). A step without a function is left out.
struct ReloadUISteps {
    // Builds the main window anew at the rectangle the old one had.
    void (*rebuildMainWindow)(RectValue place);
    void (*fillCompanyMenu)();
    void (*fillSystemMenu)();
    void (*rebindDrawingViews)();
    void (*freeAllFileLocations)();
    void (*flushStatusLine)();
    // Loads the packages grouped with the active toolbox package, redraws the toolbox.
    void (*loadToolboxGroupPkgs)();
    // updateRefLayer2 of every fully alive object of the current drawing window's view.
    void (*updateViewRefLayers)();
    void (*flushUpdates)();
    void (*openProgrammingPopup)();
};
void SetReloadUISteps(const ReloadUISteps& steps);
const ReloadUISteps& GetReloadUISteps();
void ClearReloadUISteps();

// ---- File, folder and colour dialogs ----

enum {
    kFileDialogPathSize = 256,  // the file buffer
};

// The file to write: repeated while the chosen file exists but cannot be written (the user is
// told why); null when cancelled. The filter index goes in and comes back counted from 0.
char* OpenFileDialog(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                     const char* defaultExtension, const char* initialFolder);
// The same for a file of the program's own kinds (a drawing, an archive): a name that ends in no
// extension of the kinds offered gets the chosen kind's, also one with a dot of its own ("Plan
// v1.2"), which the dialog takes for an extension; when that file is there the user is asked
// before it is replaced. Under a filter for every file the name stays as typed.
char* ChooseFileOfKindToWrite(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                              const char* defaultExtension, const char* initialFolder);
// An existing file to read: ChooseFileToRead without preview data.
char* SaveFileDialog(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                     const char* initialFolder);
char* ChooseFileToRead(char* file, ZrWidget owner, const strpseq* filters, int* filterIndex,
                       const char* initialFolder, FileDialogHook* preview);
// The folder chosen into path (260 bytes), or null.
char* ChooseFolderDialog(char* path, ZrWidget owner, const char* title, const char* startFolder);
// The chosen colour, or the initial one when cancelled.
rgb ChooseColorDialog(ZrWidget owner, rgb initial);

// The platform's dialogs the entry points show; tests put their own in place (null: the
// platform's again).
struct PlatformDialogs {
    char* (*chooseOpenFile)(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                            const char* initialFolder, FileDialogHook* hook);
    char* (*chooseSaveFile)(char* path, ZrWidget owner, const strpseq* filters, int* filterIndex,
                            const char* defaultExtension, const char* initialFolder);
    char* (*chooseFolder)(char* path, ZrWidget owner, const char* title, const char* initialFolder);
    rgb (*chooseColor)(ZrWidget owner, rgb colour);
};
void SetPlatformDialogs(const PlatformDialogs* dialogs);
