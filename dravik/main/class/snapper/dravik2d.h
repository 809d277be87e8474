// Dravik2D, the base of the plan objects of every shelving section: it carries the section's
// width, depth and gable heights and its neighbours in the row; its elevation object mirrors it
// (ref), and the section's parts reach it through their ref0. Widths snap to the class's list.
#pragma once

#include <cstdint>

struct Snapper;
struct fseq;

int32_t DravikIs2D(Snapper* obj);
// The width brought onto the ascending list: the nearest entry, the exact midpoint going to the
// larger. A list that is not ascending is reported and answers its nearest entry; an empty list
// is reported and leaves the width.
double DravikSnapToWidths(double width, const fseq* widths);

// The plan object's sizes through a part or elevation object; none answers 0 and stores nothing.
double DravikGetRef0LeftHeight(const Snapper* obj);
double DravikGetRef0RightHeight(const Snapper* obj);
double DravikGetRef0Width(const Snapper* obj);
double DravikGetRef0Depth(const Snapper* obj);
void DravikPutRef0LeftHeight(const Snapper* obj, double height);
void DravikPutRef0RightHeight(const Snapper* obj, double height);

void InitDravik2DClass();
