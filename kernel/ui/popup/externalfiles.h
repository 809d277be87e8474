// The external files dialog (popup "ExternalFiles" of "ZR"): the files the current drawing uses
// outside itself (drawing images, 3D models, the texture images of surfaces) with their size and
// path, sorted by a click on a column's header, each with a "..." button that opens the settings
// of the object using it, and a button that makes an archive of the drawing.
#pragma once

#include <cstdint>
#include <vector>

class CExternalFile;

void OpenExternalFiles();
void ReopenExternalFiles(double x, double y, float width, float height);
// Fills the list again and repaints it while the dialog is shown; the registry calls it.
void UpdateExternalFiles();

// The files shown, in display order (not owned), with the widest name and size measured and the
// sort settings, which live for the run.
class CExternalFileList {
public:
    void Fill();
    void Clear() { files_.clear(); }
    CExternalFile* GetAt(int32_t row) const;  // from 1; null past the end
    int32_t Count() const { return static_cast<int32_t>(files_.size()); }
    void Sort();
    // A click on the header of a column: the same column turns the direction, another becomes
    // the sort column, ascending; only the name, size and path columns sort.
    void ClickHeader(int32_t column);
    // Whether a is before b by the sort column and direction.
    bool Before(CExternalFile* a, CExternalFile* b) const;

    std::vector<CExternalFile*> files_;
    int32_t nameWidth = 60;
    int32_t sizeWidth = 60;
    int32_t sortColumn = 0;  // 0 name, 1 size, 4 path
    bool ascending = true;
};
CExternalFileList& GetExternalFileList();

namespace ExternalFiles {
int32_t GetColWidth(int32_t column);
}  // namespace ExternalFiles

// The size text of a file: its kilobytes in the language's form, then " KB".
void ExternalFileSizeText(CExternalFile* file, char* buffer, int size);
