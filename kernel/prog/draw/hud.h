// The program's joins of the heads-up display, the display panels and the apply-to traversals to
// the object cursor, the snap classes, the drawing window's repaint, the update step and the
// measurement popup. Called once by RegisterProgramCommands.
#pragma once

void RegisterHudCommands();
// The drawing window's repaint: the overlays hidden before it paints and restored after.
void HideHudOverlays();
void ShowHudOverlays();
