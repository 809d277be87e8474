// The Viz3I settings dialog "Viz3ISettings", a developer's workbench for one Viz3I model: its
// parts (the entities inside the model's first-level blocks) in a sheet, the active ones in an
// orbiting OpenGL preview, a part switched off, its normals smoothed by an angle or deleted, and
// the edited model exported to a Viz3I file in the text form (.3d) or the binary form (.3dc).
// Everything works on a copy; the model handed in is never changed.
#pragma once

#include <cstdint>

struct Viz3IEntity;

// Opens the dialog on a copy of the model; the path is the model's file. A dialog that is open
// loads the new model.
void OpenViz3ISettings(const Viz3IEntity* model, const char* path);

// One row of the sheet.
struct Viz3IPartRow {
    int32_t active;
    int32_t smooth;
    double angle;
    Viz3IEntity* part;  // inside the working copy
};
int32_t CountViz3IParts();
const Viz3IPartRow* GetViz3IPart(int32_t index);
const char* GetViz3IPartName(int32_t index);
// The working copy, or null.
const Viz3IEntity* GetViz3IWorkingCopy();

// The dialog's work as its widgets call it: a click in the sheet (row 0 the header), the check
// boxes, the slider, the buttons and the mouse over the preview.
void Viz3ISheetClick(int32_t column, int32_t row);
void SetViz3IActive(int32_t on);
void SetViz3ISmooth(int32_t on);
void SetViz3ISmoothAngle(int32_t degrees);
void DeleteCurrentPartNormals();
// Writes the edited model to the file; the form follows the name (".3dc": binary). 1 when the
// file was written whole.
int32_t ExportViz3IModel(const char* fileName);
void OrbitViz3IView(int32_t x, int32_t y, int32_t left, int32_t right);
// The preview's camera offsets: azimuth, elevation (degrees) and distance.
void GetViz3IOrbit(double* azimuth, double* elevation, double* distance);
// Closing: the model and the rows are freed.
int32_t CloseViz3ISettings();
