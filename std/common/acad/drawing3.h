// The layers of imported drawings and their dialog "Drawing3": one row a layer of the model
// (name, uses, colour, on, frozen, 3D mode with floor and height), sorted by a column, selected
// with shift and control as in a list; edits are kept in the rows and written into the model by
// OK or Apply as one undo step, after which every imported drawing is drawn again. The 3D cell
// opens the dialog "ACad3Extrusion" for the selected rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "std/common/acad/model.h"

struct ACad3LayerRow {
    ACad3Handle* handle = nullptr;  // the model layer's own handle
    std::string name;
    int64_t uses = 0;
    int32_t on = 1, frozen = 0, colour = 7, mode3D = 0;
    double floor = 0, height = 0;  // metres of the plan
    // As the model had them when the row was made.
    int32_t on0 = 1, frozen0 = 0, colour0 = 7, mode3D0 = 0;
    double floor0 = 0, height0 = 0;
    int32_t selected = 0;
    bool Is3DChanged() const;
    bool IsChanged() const;
};

struct ACad3LayerList {
    std::vector<ACad3LayerRow> rows;
    int32_t sortColumn = 0;  // 0 name, 1 uses, 2 colour, 3 on, 4 frozen, 5 3D mode
    int32_t sortFlag = 1;    // 1: names ascending, numbers largest first
    int32_t anchor = -1;     // the row of the last plain or control click
};

// The rows of the model's layers (those without uses only with showEmpty), sorted.
void BuildACad3LayerRows(ACad3LayerList* list, const ACad3Model* model,
                         const std::unordered_map<const ACad3LayerRec*, int64_t>& uses,
                         bool showEmpty);
void SortACad3LayerRows(ACad3LayerList* list);
// A click on a column's header: the same column again turns the order round.
void SortACad3LayerRowsBy(ACad3LayerList* list, int32_t column);
// A click on a row (0 the first): alone, with control toggled, with shift the range from the
// anchor.
void SelectACad3LayerRow(ACad3LayerList* list, int32_t row, bool shift, bool control);
// The edited rows into the model's layers; the number of layers changed.
int32_t WriteACad3LayerRows(const ACad3LayerList& list, ACad3Model* model);
// The uses of every layer by the imported drawings of the current view.
std::unordered_map<const ACad3LayerRec*, int64_t> CountViewLayerUse();
// Removes the layers that nothing uses (never "0") as one undo step; the number removed.
int32_t DeleteEmptyACad3Layers(ACad3Model* model,
                               const std::unordered_map<const ACad3LayerRec*, int64_t>& uses);
// The imported drawings by their files' paths, and the labels the Advanced tab lists them by: the
// file's name without folder and extension, "[k]" after the k-th of equal paths.
std::vector<ACad3DrawingRec*> SortedACad3Drawings(const ACad3Model* model);
std::vector<std::string> ACad3DrawingLabels(const ACad3Model* model);
struct ACad3DrawingSettings {
    bool show = true, forced = false, show3D = true, hideEmptyLayers = true;
    int32_t colour = 7;   // the forced colour's index
    int32_t quality = 0;  // 0 high, 2 medium, 4 low
};
void WriteACad3DrawingSettings(const ACad3DrawingSettings& settings, ACad3DrawingRec* drawing);
// The change as one undo step of the model and the imported drawings, which are drawn again.
void RunACad3ModelStep(ACad3Model* model, const std::function<void()>& change);
// The open layer dialog's rows made again from the model.
void RefreshDrawing3Dialog();
// Deletes every imported drawing of the current view and empties the model's drawings, layers
// and aliases, as one undo step.
void DeleteAllACad3Objects();
// Draws every imported drawing of the current view again.
void RefreshAllACad3Objects();
// The label of a 3D mode: "On", "Off", "ACad3Extrude"; "" for another.
const char* ACad3ExtrusionItemLabel(int32_t mode);

// The dialogs.
void ShowDrawing3Dialog();
void ShowACad3ExtrusionDialog();
// The 3D dialog on a layer's mode (0 in 3D, 1 2D only, 2 extruded), height and floor (metres);
// OK or Apply after a change hands back what it shows.
void OpenACad3ExtrusionDialog(int32_t mode, double height, double floor,
                              std::function<void(int32_t, double, double)> answer);
void InstallDrawing3Dialogs();
// The dialog's rows (for the tests).
ACad3LayerList* GetDrawing3Rows();
