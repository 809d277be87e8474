// The camera paste dialog (CameraPaste): whether the selected paste object's frame is drawn and
// how much of its line picture is shown on screen (Low, Medium, High, the last being the full
// picture). Built in code; it follows the selection while it is open (filled from a selected
// paste object, greyed but for Cancel otherwise) and offers OK, Cancel and Apply.
#pragma once

struct Snapper;

void OpenCameraPasteDialog();
void ShowCameraPasteDialog();
void BuildCameraPasteDialog();
void ReopenCameraPasteDialog(double x, double y, float width, float height);
void EnableCameraPasteDialog(Snapper* paste);
void DisableCameraPasteDialog();
void FillCameraPasteDialog(Snapper* paste);
int ApplyCameraPasteDialog(void* button);
int OkCameraPasteDialog(void* button);
