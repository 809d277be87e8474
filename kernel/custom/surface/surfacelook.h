// Surface lookup and application: the 2D colour of a named surface of a class or object, the
// material and texture mapping it gives a 3D primitive, the state colours of the table
// SurfaceStateColor, the key texts that tell one look from another, and the Edit menu's two
// surface entries. The 3D kernel and the surface dialogs sit above this module and register how
// it reaches them.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct PropertyHolder;
struct pseq;
struct SurfaceRecord;
struct SurfaceTable;
struct TextureSpace;

// A 3D primitive of the rendering kit, 0 for none.
typedef uint32_t SurfacePrim;

// The 3D kernel's side (kernel/t3d registers it). Unset: nothing is applied, and a texture has
// no average colour (black).
struct Surface3DHooks {
    // The shared named state of the package (see-through variant when flag is 1).
    void (*putState)(SurfacePrim primitive, const char* package, const char* name, int32_t flag);
    // A new colour material with the three shader names.
    void (*putColour)(SurfacePrim primitive, rgb colour, const char* transparency,
                      const char* reflectance, const char* displacement);
    // A new plain colour material as the renderer's default state makes it.
    void (*putPlainColour)(SurfacePrim primitive, rgb colour);
    // A new wrapped-image material of the file.
    void (*putTexture)(SurfacePrim primitive, const char* imageFile);
    // The texture-space shader of that name with the kind's arguments from the record.
    void (*putTextureSpace)(SurfacePrim primitive, const char* kindName, const TextureSpace* space);
    // The average colour of a picture file as the renderer sees it.
    rgb (*textureAverage)(const char* imageFile);
};
void SetSurface3DHooks(const Surface3DHooks& hooks);
const Surface3DHooks& GetSurface3DHooks();

// The surface dialogs (kernel/ui/popup registers them). Unset: the entries open nothing.
struct SurfaceDialogHooks {
    void (*showSurface)();
    void (*showDefaultColor)();
};
void SetSurfaceDialogHooks(const SurfaceDialogHooks& hooks);

// ---- 2D colours ----
rgb GetSurfaceRGB(const PropertyHolder* holder, const char* surfaceName);
rgb GetSurfaceRecordRGB(const SurfaceRecord* surface);
rgb GetHolderStateColor(const PropertyHolder* holder, const char* stateName);
rgb GetSurfaceStateColor(const char* stateName);
// The label of the state, "" when no package has it.
const char* GetSurfaceStateExplanation(const PropertyHolder* holder, const char* stateName);
// 1 when the holder's state is a texture (its texture space applies and the surface dialog
// offers its scale), from the same table row as its colour; 0 without a holder.
int32_t IsStateTexture(const PropertyHolder* holder, const char* stateName);
// The package of the holder's class: an object's class's, a class's own; null for none.
const char* GetHolderPkgName(const PropertyHolder* holder);

// ---- 3D application ----
// Image kinds by extension, any case: tga 1, lwi 2, tif/tiff 3, dib/bmp 4, jpg/jpeg 5, else 0.
int32_t TextureImageKind(const char* fileName);
void ApplySurface(const PropertyHolder* holder, SurfacePrim primitive, const char* surfaceName);
void ApplySurfaceRecord(SurfacePrim primitive, const SurfaceRecord* surface);
void ApplySurfaceTexture(const PropertyHolder* holder, SurfacePrim primitive,
                         const char* surfaceName, const TextureSpace* defaultSpace);
void ApplySurfaceRecordTexture(SurfacePrim primitive, const SurfaceRecord* surface);
void ApplyTextureSpace(SurfacePrim primitive, const char* kindName, const TextureSpace* space);
// The surface table of the render settings: "Floor" and "Roof", made on first use.
SurfaceTable* GetDefaultSurfaceTable();
// Keeps a copy of the table in place of the default table.
void SetDefaultSurfaceTable(const SurfaceTable* table);
void FreeDefaultSurfaceTable();

// ---- Keys ----
constexpr int kSurfaceKeySize = 2000;
// The look of the holder's surface ("State_Beech", "RGB_...", ...) into a buffer of
// kSurfaceKeySize.
char* SurfaceDescription(const PropertyHolder* holder, const char* surfaceName, char* buffer);
char* SurfaceRecordDescription(const SurfaceRecord* surface, char* buffer);
// Appends "_TxtSpc_<own>_<kind>_<parameters>"; nothing for null.
void TextureSpaceKey(const TextureSpace* space, char* buffer);
// One id per class, surface name and look, for the run.
int32_t SurfaceKeyId(const PropertyHolder* holder, const char* surfaceName);
void FreeSurfaceKeys();
// The same type from 1 to 4 with the same type key (texture spaces are not compared).
int32_t SurfaceEquals(const SurfaceRecord* a, const SurfaceRecord* b);

// ---- Menus and dialogs ----
void AddSurfaceMenuItems(pseq* items);
intptr_t OpenSurfaceDialog();
intptr_t OpenDefaultColorDialog();
