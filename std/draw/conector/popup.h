// The connector dialog: shows and sets the moving end of the selected connector, by the X and Y
// distances from the fixed end or by length and angle, each with preset values. Modeless; it
// follows the selection and greys its controls while no connector is selected.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

void OpenConnectorDialog();
void ReloadConnectorDialog(int32_t x, int32_t y);
void UpdateConnectorDialog();
void EnableConnectorControls(int32_t flag);
void ApplyConnectorDialog(Snapper* obj);

// The dialog's length and angle (degrees, counter-clockwise on the screen) for the left or right
// end: puts the connector's quadrant from the angle and answers the X and Y distances.
PointValue PutConnectorQuadrant(Snapper* obj, int32_t leftEnd, double length, double degrees);
// Sets the end so that it lies (x, y) from the other one, the signs taken from the quadrant (or
// the present direction), and carries the object connected there by the end's move. Null when
// done, else the key of the notice that refuses it (nothing is changed then).
const char* MoveConnectorEnd(Snapper* obj, int32_t leftEnd, double x, double y);
