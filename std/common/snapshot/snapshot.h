// Snapshots: a frame drawn over part of the plan whose inner area (the frame less a band of
// 0.05 m) is a picture: the objects there drawn at the view's scale on white, saved as BMP, JPEG,
// TGA, TIFF or a one-page PDF, or copied to the clipboard, and once saved inserted back as a
// drawing image of the area's size. The frame itself is not printed. The record of the last
// saved picture is kept on the object and saved with the drawing.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/basic/cstr.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"

struct Snapper;
struct Graph;
struct Snap;

// The value of "StdCommon:property(SnapShotInfo)": the picture file last saved.
class SnapShotInfo final : public ClassPropValue {
public:
    SnapShotInfo() = default;
    SnapShotInfo(const char* path, double scale, double width, double depth);

    void Delete(int32_t flag) override;
    void Load(PropertyHolder* holder, int32_t fileVersion) override;
    void Save(PropertyHolder* holder, int32_t fileVersion) override;
    ClassPropValue* Clone(PropertyHolder* holder) override;

    // A drawing image of the picture, of the inner area's size, at the point.
    Snapper* InsertImage(PointValue point) const;
    int32_t IsFileReadable() const;

    CStr path;
    double scale = 0, width = 0, depth = 0;
};
SnapShotInfo* GetSnapShotInfo(const Snapper* obj);
void RegisterSnapShotInfoFactory();

bool IsSnapShot(const Snapper* obj);

// The inner area as a rectangle and the objects to draw there (every object the view's grid
// reports for it but the snapshot itself); the caller deletes the set.
HashSet* GetSnapShotArea(const Snapper* snapshot, RectValue* area);
// The picture's size in pixels at the current view's scale and its drawing context's
// resolution; without a drawing context the outputs keep what they came with.
void GetSnapShotPixelSize(const Snapper* snapshot, int32_t* width, int32_t* height);
// The same for an area of w x d metres at 1:n and dpiX x dpiY dots per inch (whole pixels,
// truncated), as the area renderer counts them.
void SnapShotPixelsFor(float w, float d, double n, int dpiX, int dpiY, int32_t* width,
                       int32_t* height);
// The tooltip: the picture's pixel size and the view's scale.
const char* GetSnapShotTooltipText(const Snapper* snapshot);

// The pick graph: a band along each edge of the outer and the inner rectangle, h wide on each
// side of its line.
Graph* BuildSnapShotPickGraph(double w, double d, double h);
Graph* BuildSnapShotGraph(const Snapper* snapshot);
Graph* BuildSnapShotToolboxGraph();
Snap* MakeSnapShotSnaps(Snap* existing, const Snapper* snapshot);

// ---- Saving (snapsave.cpp) ----

// The save dialog for the selected snapshot; the record stored when the picture was made.
int32_t SaveSnapShotAs();
// The selected snapshot's picture written to the path by its extension (any letter case: .bmp,
// .dib, .jpg, .jpeg, .tga, .tif, .tiff, .pdf); 1 when the file was made, 0 with a notice when
// the extension is none of them, the picture cannot be made or a conversion fails. The file is
// replaced only once the new one is complete.
int32_t WriteSnapShotImage(const char* path);
// The one-page PDF of the bitmap file, one point per pixel; 1 when written.
int32_t WriteSnapShotPdf(const char* pdfPath, const char* bitmapPath);
void ShowSnapShotTooBig(const Snapper* snapshot);
void CopySnapShotToClipboard();
int32_t PutSnapShotOnClipboard();
Snapper* InsertSnapShotImage();

void InitSnapShotClass();
