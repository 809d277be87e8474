// The toolbox layout cursor: packages' toolbox builders place their controls one after the other
// at a shared cursor that advances along a row and moves to the next one, all scaled by the
// toolbox scale. Only the cursor arithmetic lives here; the choices and labels placed at it are
// the toolbox widgets' (kernel/tbwidget).
#pragma once

#include "kernel/basic/geom.h"

void SetToolboxScale(double scale, double unit);
double GetToolboxScale();
// Told after every change of the toolbox scale (the drawing window's toolbox view); null: none.
void SetToolboxScaleListener(void (*listener)());
double GetToolboxUnit();
void MoveToolboxCursorX(double dx);
void MoveToolboxCursorY(double dy);
void SetToolboxCursorX(double x);
void SetToolboxCursorY(double y);
double GetToolboxCursorX();
double GetToolboxCursorY();
PointValue GetToolboxCursor();
double GetToolboxLeftMargin();
void ClearToolboxRowHeight();
void GrowToolboxRow(double h);
void SetToolboxRowHeight(double h);
double GetToolboxRowHeight();
double GetToolboxGap();
void AdvanceToolboxCursor(double w, double h);
void StartToolboxLayout();
double NewToolboxRow();
// A column of rows beside others: the cursor and the row height noted (the row height is cleared,
// so a fresh column starts from nothing), later the next row started below the noted y as if that
// row had been h high.
void SaveToolboxCursor(PointValue* cursor, double* rowHeight);
void RestoreToolboxRow(double y, double h);
