// The surface dialog (popup "Surface" of "ZR"): the surfaces of the drawing's selected object,
// of the render settings' default table, or of a template, edited in a private copy, the chosen
// one made an RGB colour, a material state or a texture, and applied to the object or to further
// objects. Built on its first opening, then hidden and shown; modeless, it follows the selection.
// Its sub-dialogs: the RGB colour selection, the texture browser and the texture space.
#pragma once

#include <cstdint>

struct Snapper;
struct SurfaceRecord;
struct SurfaceTable;

void ShowSurfaceDialog();
void BuildSurfaceDialog();
void ReopenSurfaceDialog(double x, double y, float width, float height);
// While a template is set every edited table is a copy of it and Apply writes back to it.
void SetSurfaceDialogTemplate(const SurfaceTable* table);
// Hides the texture-space dialog, the RGB colour selection, the texture browser and the surface
// dialog, each when shown.
void HideSurfaceDialogs();
// The surface of the edited table named by the selected item of the surface list.
SurfaceRecord* GetCurrentSurface();
// The edited table (tests and the sub-dialogs look at it).
SurfaceTable* GetEditedSurfaceTable();

// The selection hooks.
void SurfaceDialogObjectSelected(Snapper* obj, Snapper* other);
void SurfaceDialogObjectDeselected(Snapper* obj, Snapper* other);

// ---- Applying ----
void ApplySurfaceEdits();
void ApplySurfaceEditsTo(Snapper* obj);
void SnapshotReferenceSurfaces(Snapper* obj);
// The caller rebuilds the object once (RefreshSurfacedObject) after all of its surfaces changed.
void ReplaceObjectSurface(Snapper* obj, SurfaceTable* table, const char* name,
                          const SurfaceRecord* edited);
void RefreshSurfacedObject(Snapper* obj);

// ---- Editing ----
void FillRGBNameList();
void FillStateNameList();
void UpdateDefinedRGBFields();
void UpdateAdvancedButton();
void StoreSurfaceRGB();
void StoreTextureFileName();

// The superdraw package's side of a template (its class "Surface" of "StdCommonSuperDraw" and
// its toolbox). Unset: Apply keeps the template and writes its file, nothing more.
struct SurfaceTemplateHooks {
    void (*putDefaults)(const SurfaceTable* table);
    void (*refreshToolbox)();
};
void SetSurfaceTemplateHooks(const SurfaceTemplateHooks& hooks);
// "stdsurfacedefault" in the user's data folder: the template in the surface-table form.
int32_t SaveSuperDrawSurfaceDefaults(const SurfaceTable* table);

// The surface module's dialog openers and the 3D tab's colour chooser, joined at start-up.
void RegisterSurfaceDialogs();
