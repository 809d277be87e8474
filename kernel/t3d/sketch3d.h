// Sketch render styles: a render style of the kit (its interface's name) with named parameters of
// four kinds, kept in the preferences and run in place of an ordinary render when the render
// runs are asked for the sketch mode. The kit offers the style "pencil" (doc/sketch.md); a sketch
// render without a style draws with it.
#pragma once

#include <cstdint>

struct strpseq;

enum SketchKind3D : int32_t {
    kSketchBool3D = 1,
    kSketchCount3D = 2,
    kSketchReal3D = 3,
    kSketchColour3D = 4,  // an rgb word: red in bits 0-7, green 8-15, blue 16-23
};

struct SketchParam3D {
    char* name;    // owned
    int32_t kind;  // SketchKind3D
    void* value;   // owned: a 32-bit integer for kinds 1, 2 and 4, a double for kind 3
};

struct SketchStyle3D {
    char* name;           // owned; the kit interface that draws the style
    strpseq* parameters;  // name -> SketchParam3D, or null
};

constexpr char kPencilStyle3D[] = "pencil";

SketchStyle3D* NewSketchStyle3D(const char* name);
SketchStyle3D* CopySketchStyle3D(const SketchStyle3D* style);
void FreeSketchStyle3D(SketchStyle3D* style);

// A new parameter takes the setter's kind; one already there keeps its kind and takes the value
// converted to it (a real given to a whole-number parameter is rounded).
void PutSketchBool3D(SketchStyle3D* style, const char* name, int32_t value);
void PutSketchCount3D(SketchStyle3D* style, const char* name, int32_t value);
void PutSketchColour3D(SketchStyle3D* style, const char* name, int32_t value);
void PutSketchReal3D(SketchStyle3D* style, const char* name, double value);

// Keys: "Sketch_<style>_<parameter>"; a colour as "<style>_<parameter>_R", "_G" and "_B".
void SaveSketchStyle3D(const SketchStyle3D* style, const char* package);
void LoadSketchStyle3D(SketchStyle3D* style, const char* package);

// Draws the installed scene with the style's kit interface and parameters.
void ExecuteSketchStyle3D(const SketchStyle3D* style);

// A sketch run's drawing: with the style given, or with "pencil" when there is none.
void RunSketchStyle3D(SketchStyle3D* style);
