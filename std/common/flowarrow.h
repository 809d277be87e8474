// The flow-direction arrows: FlowDirectionArrow, a shaft with one head, and
// FlowDirectionDoubleArrow, with a head at each end. Dragged along a line attach an arrow takes
// its length from the line owner's width, finds a free place among the arrows on the line and
// (the single arrow) turns its head to the side of the line the pointer is on. Its shaft's line
// type follows the view's scale.
#pragma once

#include <cstdint>

struct Graph;
struct Snapper;

void InitFlowDirectionArrowClass();
void InitFlowDirectionDoubleArrowClass();
int32_t IsFlowDirectionArrow(Snapper* obj);
// Line type 4 from 1:1000, 1 from 1:100, 6 below (a scale within 1e-10 of a step reaches it).
int32_t GetFlowArrowLineType(double scale);
Graph* BuildFlowArrowGraph(double width, int32_t isLeft, int32_t lineType);
Graph* BuildFlowDoubleArrowGraph(double width, int32_t lineType);
Graph* BuildFlowArrowOutline(double width);
// The side of the line the pointer is on: 0 when the turn from the attach's direction to the
// pointer lies strictly between 0 and pi, else 1.
int32_t FlowArrowSide(double pointerAngle, double attachAngle, double angle);
// The length an arrow takes on a line of an owner of that width (negative: none): half of it
// for an owner narrower than 2 m, 1 m from 2 m on, the arrow's own without one.
double FlowArrowLength(double ownWidth, double ownerWidth);
// The scaled slot of arrows and other classes whose graphs follow the view's scale.
void RebuildOnScaleChange(Snapper* obj);
