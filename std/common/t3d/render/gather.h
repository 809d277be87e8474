// Scene gathering: before a render the objects shown in the current drawing window give their 3D
// primitives (get3D, with the render's quality code) and their lights (getLight3D). Building
// levels are stacked: a raised level's objects, drawn beside its ground level in the plan, are
// moved onto it and up by its elevation. The camera's selection area, when switched on, limits the
// scene to the objects that accept it. The preview gathers light-weight primitives of the objects
// in front of the camera only, at most 30 while the camera looks at less than 3000 square metres.
#pragma once

#include <cstdint>

struct HashTable;
struct Snapper;
struct seq;

// Quality codes of the render modes ("HiddenLines" 1, "GouraudShading" and "PhotoPreview" 2,
// "FastPhoto" 4, "PhotoFull" 5, "PhotoFullRT" 6, "Sketch" 8, any other name 0).
int32_t RenderModeQuality(const char* mode);

// Appends to the sequences of kit handles.
void GatherRenderScene(int32_t withLights, int32_t quality, seq* primitives, seq* lights);
void GatherPreviewScene(seq* primitives);
// The counting walk of the preview; a limit only when limited (set: the candidates, else the
// whole view).
void GatherPreviewObjects(seq* primitives, int32_t limited, HashTable* set, int32_t limit,
                          int32_t* counter);

int32_t AcceptSelectionArea(Snapper* obj);
void PutSelectionAreaOn(int32_t on);
int32_t IsSelectionAreaOn();
void FreeGatheredSet();

// The preview's primitive of an object: its getNavigate3D, or its get3D asked with quality 0 when
// its class gives no preview shape of its own.
uint32_t GetPreview3D(Snapper* obj);
