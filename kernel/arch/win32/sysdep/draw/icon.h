// Icons from icon files: the program's two icons (the main window's and the debug console's),
// the icons of buttons and tools with their disabled variants, icons of the program's resources
// drawn into a pixel window; and the pixel window that records into a new metafile file.
#pragma once

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/geom.h"

struct HICON__;

// Index 1 is the program ("zr"), 2 the debug console ("zrconsole"): the icon file
// <installation folder>/res/draw/icon/win32/<name>.ico. 1 when the file gave an icon; each out
// may be null, and the caller owns what it gets.
int ZrLoadProgramIcon(int index, HICON__** large, HICON__** small);
// Loaded once and kept until ZrFreeProgramIcons; 0 when the file gives nothing.
HICON__* ZrProgramIconLarge();
HICON__* ZrProgramIconSmall();
HICON__* ZrConsoleIconLarge();
HICON__* ZrConsoleIconSmall();
void ZrFreeProgramIcons();

// The icon of the file at the size ($-variables expanded) and, when disabled is given, that of
// the file's "Disabled" variant (save.ico: saveDisabled.ico), 0 where there is none. The caller
// owns both.
void ZrLoadIconFiles(const char* fileName, int width, int height, HICON__** icon,
                     HICON__** disabled);

struct ZrIcon {
    HICON__* icon;
};
ZrIcon* ZrNewIcon(const char* fileName, int width, int height);
void ZrDeleteIcon(ZrIcon* icon);

// Draws the program's icon resource of that id at (x, y), greyed when not enabled.
void ZrDrawResourceIcon(PixWindowRec* px, int resourceId, double x, double y, float width,
                        float height, int enabled);

// The pixel window set up on a new metafile file (the record unchanged when none can be made).
PixWindowRec* ZrOpenMetaPixWindow(PixWindowRec* px, PixWindowRec* reference, const char* fileName,
                                  const char* description, const RectValue* rect);
