// The export dialog "DwgExport" of the default DWG route (File > Export > DWG/DXF).
#pragma once

// Builds the dialog on first use and shows it, filled from the preferences.
void ShowDwgExportDialog();
