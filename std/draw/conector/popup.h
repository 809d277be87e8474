// The connector dialog: shows and sets the moving end of the selected connector, by the X and Y
// distances from the fixed end or by length and angle, each with preset values. Modeless; it
// follows the selection and greys its controls while no connector is selected.
#pragma once

#include <cstdint>

struct Snapper;

void OpenConnectorDialog();
void ReloadConnectorDialog(int32_t x, int32_t y);
void UpdateConnectorDialog();
void EnableConnectorControls(int32_t flag);
void ApplyConnectorDialog(Snapper* obj);
