// Connectors: lines whose two ends sit on Draw attaches of other objects and that live only while
// both ends are connected. A connector is placed in two clicks (the start, then the free end that
// follows the pointer), carries the object at an end that is stretched, and is set exactly in the
// connector dialog. ConnectorDiode starts on a fixed point of its first object and spans itself
// again whenever that object moves.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct SnapperClass;

void InitConnector();
void InitConnectorDiode();
SnapperClass* DefConnectorSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);

int32_t IsConnector(const Snapper* obj);
// The quadrant code of a direction: 8 for x >= 0, 4 for x < 0, plus 2 for y >= 0 (y grows
// downward), 1 for y < 0.
int32_t QuadrantOfRotation(double rot);
// The quadrant of the dialog's angle brought into [0, 2 pi): 9 up to pi/2, 5 up to pi, 6 up to
// 3 pi/2, 10 above, each bound within 1e-10 belonging to the earlier range.
int32_t QuadrantOfDialogAngle(double angle);
// The move of the stretched end when the stretch of a connector ends.
PointValue ConnectorEndMove(Snapper* obj, int32_t rightEnd, PointValue startPos, double startRot,
                            double startWidth);
