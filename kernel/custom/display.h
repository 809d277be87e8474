// Display panels: while a snapper is edited its class can show a small box of labels and values
// beside it in the drawing window, laid out in rows and tab columns, drawn as a display list on
// top of the view. The panel is the snapper's property "ZR:property(Display)"; the class builds
// it in its beginDisplay slot and sets values as they change; each change is drawn at the next
// update step. The panel jumps away when the pointer enters it and keeps its screen position
// when the view is zoomed or panned.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"

struct Snapper;
struct Graph;
struct View;

constexpr int32_t kDisplayTabs = 10;

struct DisplayField {
    char* text;  // owned
    double width;
    PointValue anchor;
    PointValue textPos;
    FontWord font;
    int32_t label;
    int32_t row;
};

struct DisplayPanel {
    int32_t drawn;
    PointValue position;
    PointValue screenAnchor;
    PointValue lastBoxOrigin;
    double lastWidth;
    double lastHeight;
    int32_t size;
    View* view;
    RectValue visibleArea;
    double fontHeight;  // model units
    double unit;        // device pixels per metre / 50
    Graph* graph;       // rebuilt on each update
    StrHash* fields;    // name -> DisplayField*
    int32_t row;
    int32_t column;
    double x;  // centimetres of screen
    double tabs[kDisplayTabs];
    int32_t placementMode;
};

int32_t NewDisplaySized(Snapper* obj, PointValue p, int32_t size);
int32_t NewDisplay(Snapper* obj, PointValue p);
int32_t HasDisplay(Snapper* obj);
void DeleteDisplay(Snapper* obj);
int32_t RecreateDisplay(Snapper* obj);
// The snapper's own panel, or null.
DisplayPanel* GetDisplayPanel(Snapper* obj);
DisplayField* GetDisplayField(Snapper* obj, const char* name);

void SetDisplayTabs(Snapper* obj, const char* text);
DisplayPanel* NewDisplayLine(Snapper* obj);
int32_t NewDisplayTextField(Snapper* obj, const char* name, const char* text, int32_t bold);
int32_t NewDisplayValueField(Snapper* obj, const char* name, int32_t bold);

void SetDisplayField(Snapper* obj, const char* name, const char* text);
void SetDisplayFieldInt(Snapper* obj, const char* name, int32_t value);
void SetDisplayFieldDecimal(Snapper* obj, const char* name, double value, int32_t decimals);
void SetDisplayFieldDist(Snapper* obj, const char* name, double metres);

Snapper* InvalidateDisplay(Snapper* obj);
void UpdatePendingDisplay();
// Rebuilds and draws the panel now, the pointer at mouse (model coordinates).
void RebuildDisplay(Snapper* obj, PointValue mouse);
// Moves the panel out of the pointer's way when the pointer lies inside its box (origin relative
// to the panel's position, borders included).
void PlaceDisplay(Snapper* obj, DisplayPanel* panel, PointValue origin, double width, double height,
                  PointValue mouse);
void EraseDisplay(Snapper* obj, DisplayPanel* panel);

// Registers the Display and SnapTab properties with their free methods.
void InitDisplayProps();
