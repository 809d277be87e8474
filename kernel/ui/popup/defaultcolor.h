// The default colour dialog (popup "DefaultColor" of "ZR"): the look of the selected objects
// made the default of their classes ("Set"), or such defaults thrown away again ("Reset", for
// the selection's classes or for all).
#pragma once

#include <cstdint>

struct Snapper;

void ShowDefaultColorDialog();
void BuildDefaultColorDialog();
void ReopenDefaultColorDialog(double x, double y, float width, float height);
void UpdateDefaultColorDialog();
int32_t SelectionCanSetDefaultColor();
void DefaultColorSelectionHook(Snapper* obj, Snapper* other);
void ResetDefaultColors();
void ResetAllDefaultColors();
