// The dialog "EditPopup": which columns (category, supplier, discount, description, reference,
// price, quantity, unit price) and which total lines the printed material list shows. The choice
// is the drawing's MaterialListSettings record and the MtrList preferences together, from which
// every new drawing starts. Ok and Apply store both; Cancel stores nothing.
#pragma once

void ShowEditPopup();
// The check boxes from the drawing's record; the check boxes into a new record on the package.
void FillEditPopup();
void ApplyEditPopup();
// The record's fifteen flags into the MtrList preferences, then the preference file.
void SaveMaterialListPrefs();
