// The imported-drawing object "ACad3": a DWG or DXF file read into the ACad3 model, shown in the
// plan by its drawing's graph inside a frame. Dropped or placed without a drawing it shows the
// DWG icon and opens the import dialog; a linked drawing whose file could not be read is drawn
// as a crossed frame. Clicks hit its frame band only, so that the plan drawn on top stays
// pickable inside it.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;
struct ACad3Data;

void InitACad3Class();
// An ACad3 object (null: 0).
int32_t IsACad3Object(const Snapper* obj);
// Its value, or null (not owned; change it through PutACad3Data).
ACad3Data* GetACad3Data(const Snapper* obj);
// A copy of the value becomes the object's.
void PutACad3Data(Snapper* obj, const ACad3Data* data);

// The frame margin: 0.018 of the larger side, at least 0.16.
double ACad3FrameMargin(double w, double h);
// The largest extent of a drawing shown (in plan units); a larger one is refused with a notice.
constexpr double kACad3MaxExtent = 40000;
// Whether an extent is refused: above the limit by 1e-10 or more.
int32_t IsACad3ExtentRefused(double w, double h);
// The plan graph: the drawing (the icon without one) and the frame; sets width, height and
// BoundBoxStartP from it.
Graph* BuildACad3Graph(Snapper* obj);
// Reshapes the object, keeping the start of its content where it was in the plan.
void RebuildACad3Object(Snapper* obj);

// A new object at the point (automatic insertion), selected, with its dialog open; with a path,
// the dialog shows it. Null when the class is missing.
Snapper* InsertACad3At(PointValue point, const char* path);

// The import dialog (dialog "ACad3" of StdCommon).
void ShowACad3Dialog();
void OpenACad3Dialog();
// A dropped file's path into the dialog (and the last file preference).
void SetACad3ImportFile(const char* path);
// The dialog's rules apart from its widgets: the scale of a scale item or text (below or near 0:
// 1), the unit item of metres per drawing unit ("1000" for any other), the scale item of a scale
// ("..." for any other).
double ParseACad3Scale(const char* item, const char* text);
const char* ACad3UnitItemOf(double metresPerUnit);
const char* ACad3ScaleItemOf(double scale);
// The drop and menu routes of the toolkit route.
void InstallACad3Joins();
// The export dialog "SaveACad3" among the standard dialogs.
void InstallSaveACad3Dialog();
