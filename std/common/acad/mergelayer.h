// Merging layers of the imported drawings into one, and its dialog "MergeLayer3" (from the layer
// dialog's "Merge..." button). No entity is touched: each merged layer's handle becomes an alias
// of the target's, so everything on it resolves to the target; the merged layer records stay
// under new handles, without uses, for the layer dialog's "Delete empty layers".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "std/common/acad/model.h"

// A new layer of the name: a copy of layer "0" when there is one, else colour 0 on the line type
// "CONTINUOUS".
ACad3LayerRec* CreateMergeTargetLayer(ACad3Model* model, const char* name);
// Merges the layers (by their own handles) into the target; the target itself and handles of no
// layer are skipped. The number merged.
int32_t MergeACad3Layers(ACad3Model* model, const std::vector<ACad3Handle*>& layers,
                         ACad3LayerRec* target);

void ShowMergeLayer3Dialog();
// The dialog's lists by layer name (for the tests): the layers offered and those to merge.
std::vector<std::string> GetMergeLayer3Available();
std::vector<std::string> GetMergeLayer3Chosen();
