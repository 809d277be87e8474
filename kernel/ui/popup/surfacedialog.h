// The surface dialog's own state and widget lookup, shared by its three files (the frame, the
// apply step and the editing of colour, state and texture). Nothing outside the dialog uses it.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct Snapper;
struct SurfaceTable;

namespace surface_dialog {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Surface";

enum ApplyMode : int32_t {
    kWholeTable = 1,
    kSameNames = 2,
    kSameLook = 3,
};

struct State {
    SurfaceTable* edited = nullptr;    // the private copy the fields edit
    SurfaceTable* templ = nullptr;     // while set, edited is a copy of it
    SurfaceTable* snapshot = nullptr;  // the reference object's table before an apply step
    Snapper* reference = nullptr;      // set while an apply step runs
    int32_t applyMode = kWholeTable;
    int32_t savedApply = 0;  // whether Apply was enabled when a deselection disabled it
    int32_t loading = 0;     // RGBName's selection while loading the fields is ignored
    int32_t selecting = 0;
    int32_t hooksRegistered = 0;
};
State& Dialog();

ZrWidget Find(const char* name);
void Put(const char* name, ZrWidget widget);
void Enable(const char* name, int on);
void EnableApply();
// The popup of another of the surface dialogs ("SurfaceTextureSpace" ...), hidden when shown.
void HideSubDialog(const char* popup);
void DeleteTemplate();
// The edited table made anew from the template, the object's surfaces or the default table.
void BuildEditedSurfaceTable(Snapper* obj);
// The default texture file of the installation.
const char* DefaultTextureFile();
// The texture field's text for a texture record's name: the name, else the texture folder, else
// the default texture file; absolute.
const char* TextureFieldText(const char* name);
// Builds the widgets of the colour, state and texture parts inside their containers.
void BuildTextureContainer(ZrWidget control);
void BuildRGBContainer(ZrWidget control);
void BuildStateContainer(ZrWidget control);
// The edit handlers that the frame's handlers call.
void ShowSurfaceTypeContainers(const char* item);

}  // namespace surface_dialog
