// The 3D model import object "3DImport": a model made elsewhere (3DS, binary STL, Viz3I) shown in
// the plan by its faces' outlines at true size (zoom times model unit), in 3D and in renders by
// its meshes dressed in its surfaces. The drawing keeps only the model's path, as an external
// file; the models are shared by path through the caches of model.h.
#pragma once

#include <cstdint>

#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"
#include "kernel/core/externalfiles.h"

struct Graph;
struct Snapper;
struct Viz3IEntity;
struct Import3DModel;

// The model file of an import (property "StdCommon:property(Import3DExternalFile)").
class CImport3DFile final : public CSnapperExternalFile, public ClassPropValue {
public:
    CImport3DFile() : CSnapperExternalFile("", nullptr) { }
    CImport3DFile(const char* path, Snapper* owner) : CSnapperExternalFile(path, owner) { }

    void Delete(int32_t flag) override;
    void Load(PropertyHolder* holder, int32_t fileVersion) override;
    void Save(PropertyHolder* holder, int32_t fileVersion) override;
    ClassPropValue* Clone(PropertyHolder* holder) override;
    CExternalFile* CloneExternalFile(void* owner) override;
    void ApplyExternalFile() override { }
    // Selects the owner and opens the import dialog.
    void EditExternalFile() override;
    const char* GetExternalFileKinds() const override { return ".3ds;.stl;.3d;.3dc"; }
};
void RegisterImport3DFileFactory();

void InitImport3DClass();
int32_t IsImport3D(const Snapper* obj);
// A new import at the point of the current window (automatic insertion); with the flag selected
// and its dialog open. Null when the class is missing.
Snapper* InsertImport3D(PointValue point, int32_t open);
Snapper* InsertImport3DFile(const char* path, PointValue point, int32_t open);
// The path of the object's model file, "" for none.
std::string GetImport3DFileName(const Snapper* obj);
// A new model file; the old one's model is released when no other import of the current view
// shows it.
void SetImport3DFile(const char* path, Snapper* obj);
// The imports of the current view showing the path (byte for byte), the dragged one left out.
int32_t CountImport3DUses(const char* path);

// The margin of the frame: 0.018 of the larger side, at least 0.16.
double Import3DMargin(double width, double depth);
// The plan graph (the bare one while printing): the model's outline with its lower corner at the
// origin, the icon of an import without file, a cross for a file that gives no model; writes
// width, depth and Import3DOffset from what it drew.
Graph* BuildImport3DGraph(Snapper* obj, int32_t bare);
// The outline of a Viz3I block or mesh: every (k + 1)-th polygon from the first, scaled by s;
// the corners widen min and max. An outline made before and about to go (old, left empty) gives
// its memory to the new one.
Graph* BuildImport3DOutline(const Viz3IEntity* entity, int32_t k, double s, PointValue* min,
                            PointValue* max, Graph* old = nullptr);
Graph* BuildImport3DIcon();
Graph* BuildImport3DFrame(const Snapper* obj);
Graph* BuildImport3DRing(const Snapper* obj);
// The object's 3D body: the model's meshes dressed in its surfaces, at its position, turn and
// scale; 0 without a model.
intptr_t GetImport3DBody(Snapper* obj, int32_t quality);
// The model's materials as the object's surfaces: 3DS materials as RGB colours, STL's "Color"
// and Viz3I's materials as the state "PastelBlue". Surfaces the object has keep their settings;
// others are removed.
void PutImport3DSurfaces(Snapper* obj, const Import3DModel& model);
// The size of the model at the scale: extents in x, y (mirrored plan) and z.
void MeasureImport3DModel(const Import3DModel& model, double scale, double* w, double* d,
                          double* h);

void OpenImport3DPopup();
void ShowImport3DPopup();
int32_t ApplyImport3DPopup();
// Developer mode: the dialog's export of the selected import. A Viz3I model opens the Viz3I
// settings dialog on it; a 3DS or STL model is written to a file chosen for it.
void ExportImport3DViz3I();
// Whether the dialog's developer check box names the exported parts by their material.
int32_t Import3DPartsByMaterial();
// Writes the object's 3DS or STL model as a Viz3I file (".3dc": the binary form), its normals
// smoothed by the angle when asked; 1 when the whole file is in place. A model of another kind
// writes only a line to the developer console.
int32_t DumpToViz3I(const char* output, Snapper* obj, int32_t smooth, double angle);
void ShowVRMLExportPopup();
int32_t ExportVRMLFromPopup();

// The routes of the import command, the dropped model files and the VRML export's dialog.
void InstallImport3DJoins();

// The dialog's rules, apart from its widgets.
// The zoom in percent as the dialog writes it: "%d" for a whole number, two decimals otherwise.
void FormatImport3DZoom(double scale, char* text, int size);
// The unit item ("1000" ... "39.3700787401") of a model unit (metres per model unit); null when
// the dialog has none for it.
const char* Import3DUnitItem(double modelUnit, char* text, int size);
// The zoom of a text in percent as a factor: unreadable, or below 1e-10 in size, counts as 100.
double ParseImport3DZoom(const char* text);
// The refusal of a measured size: "ObjectTooLarge" above 1000, "FileGivesNoValidDimensions" for
// a negative or vanishing side, null when it may be applied.
const char* Import3DSizeRefusal(double width, double depth);
// The VRML chooser (the file in a buffer of the size, or null when cancelled) and the writing of
// the current view's scene; 1 when the complete file is in place.
char* ChooseVRMLFile(char* file, int size);
int32_t WriteVRMLScene(const char* path);
