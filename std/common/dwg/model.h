// The drawing's exchange model on the default DWG route: one root per drawing that holds every
// imported DWG/DXF drawing, stored once in the drawing file; the DwgDataRef value by which a
// DwgBlock names the entity it shows; and the graph node that draws, bounds and picks that
// entity in the plan.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/geom.h"
#include "kernel/basic/point2d.h"
#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/symref.h"

class CRoot;
class CEntBase;
struct Graph;

// The drawing's model; made on demand when create is set, else null while there is none.
CRoot* GetDwgModel(bool create);
// The show switches of the entities (3D faces and meshes, hatch patterns) from the preferences
// "ACadShow3DFaces" and "ACadShowHatchPattern" of package ZR; unstored ones keep their state.
// Every GetDwgModel(true) reads them again.
void RefreshDwgShowSwitches();
void DeleteDwgModel();
// After an export: the model keeps only the entities that a DwgBlock of the drawing still
// shows (or that one the undo list can bring back still names); an emptied model goes with the
// next update step.
void PurgeDwgModel();

// The value of DwgDataRef: the entity's handle in the drawing's model, where the drawing's
// origin lies in the snapper (offset, plan units) and the size in metres of one drawing unit.
struct DwgDataRefInfo {
    DwgHandle handle = 0;
    CPoint2D offset {0, 0};
    double scale = 1;
    int32_t flags = 0;  // bit 0: keep the insert record when the value is freed
};
CEntBase* ResolveDwgDataRef(const DwgDataRefInfo* info);

// Picks of a large model can hold the pointer up: each placed or read value times one missed
// pick of its entity, when first asked whether it is slow (so that a big block's pick grid is
// made by its first pick, not by the load), and an entity whose pick took longer than the limit
// is marked slow (for the run; a new drawing forgets the marks). The pointer's rest (the tip's
// pick) passes over a slow model; a press picks it. The limit is 5 ms; 42 ms for the developer
// login kDwgPickDeveloper in developer mode.
constexpr const char* kDwgPickDeveloper = "dravikdev";
double GetDwgSlowPickLimit();
bool IsDwgPickTimeSlow(double milliseconds);
void MeasureDwgPickTime(const DwgDataRefInfo* info);
bool IsDwgPickSlow(DwgHandle handle);

// The value on the binary stream. A drawing file names the entity by its handle (the model is
// in its own section); a value that carries its own model (flag byte set: a copy, or a group
// file, which go into drawings without this model) is merged into the drawing's and then names
// the merged entity. Null and *ok 0 for a damaged value.
void SaveDwgDataRefValue(const DwgDataRefInfo* info, bool withModel = false);
DwgDataRefInfo* LoadDwgDataRefValue(int32_t* ok, std::string* message);

// The model section of a drawing file: the write answers the section's offset (0: no model, or
// one that no entity of it is shown from); the read at the file's section (present 0: the file
// has none) replaces the drawing's model. 0 when the stored model was damaged (it is dropped).
int32_t WriteDwgModelSection();
int32_t ReadDwgModelSection(int32_t present);
// After the drawing's objects were read: the model forgets the entities that no object of the
// file places (and an emptied model goes with the next update step).
void FinishDwgModelLoad();

// The drawing transform of a snapper's node: the drawing's y and z turned round, then the
// rotation, the uniform scale and the move to (x, y).
CMatrix4x3 MakeDwgInsertTransform(double x, double y, double angle, double scale);
// The extent of the entity in plan units at the scale (the drawing's y turned round); false when
// it has none. *cut (when given) tells that its inserts, expanded into each other, hold more
// entities than a walk takes.
bool GetDwgEntityExtent(const CEntBase* entity, double scale, RectValue* out, bool* cut = nullptr);
// A graph node that shows the entity of the value (drawn, bounded and picked through the model).
Graph* NewDwgDataNode(const DwgDataRefInfo* info);

// Registers the value's methods, the graph hooks and the drawing-file section.
void InstallDwgModel();
