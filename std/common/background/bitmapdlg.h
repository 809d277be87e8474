// The set-up dialogs of the background bitmap (file, scale of the scanned plan and its
// resolution) and of the background image (file and zoom). Both are modeless: they follow the
// selection, are enabled only while an object of their kind is selected, and apply to the
// selected object, its group, its room or all, each Apply one undo step.
#pragma once

void OpenBitmapDialog();
void OpenImageDialog();
