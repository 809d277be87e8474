// Drawing images: a picture file shown in the plan (a scanned drawing to trace, a dropped photo,
// a saved render or snapshot), sized from its pixels as a scan (scale and dpi) or by a zoom. A
// child of the background bitmap that stacks above the pictures it is dropped on and registers
// its file as an external file of the drawing, so that the drawing's list of external files
// shows it, opens its dialog and an unpacked archive's copy reaches the picture record. There
// is no calibration by reference points: scale, resolution, zoom and the extra factor are the
// only means of bringing a picture to the drawing's scale.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"
#include "kernel/core/externalfiles.h"

struct Snapper;
struct Graph;

// The external file of a drawing image (property "StdCommon:property(DrwImageExternalFile)").
class CDrawingImageFile final : public CSnapperExternalFile, public ClassPropValue {
public:
    CDrawingImageFile() : CSnapperExternalFile("", nullptr) { }
    CDrawingImageFile(const char* path, Snapper* owner);

    void Delete(int32_t flag) override;
    void Load(PropertyHolder* holder, int32_t fileVersion) override;
    void Save(PropertyHolder* holder, int32_t fileVersion) override;
    ClassPropValue* Clone(PropertyHolder* holder) override;

    CExternalFile* CloneExternalFile(void* owner) override;
    // The owner's record takes the registry's path, and the owner is refitted to it.
    void ApplyExternalFile() override;
    // Selects the owner and opens the drawing-image dialog.
    void EditExternalFile() override;
    const char* GetExternalFileKinds() const override;

private:
    CDrawingImageFile* CloneFor(Snapper* owner) const;
};
// The object's external file, or null.
CDrawingImageFile* GetDrawingImageFile(const Snapper* obj);
// The factory of the property for the drawing reader; once per symbol registry.
void RegisterDrawingImageFileFactory();

// An empty drawing image inserted at the point; with the flag selected with its dialog open.
Snapper* NewDrawingImage(PointValue point, int32_t open);
// A drawing image of the picture, rescaled and inserted at the point; null with the notice when
// the picture cannot be loaded (nothing is placed).
Snapper* NewDrawingImageFromFile(const char* path, double scale, double dpi, double zoom,
                                 PointValue point, int32_t open);
// The same at the given size, the ratio to the picture's own size kept as the extra factor.
Snapper* NewDrawingImageSized(const char* path, double scale, double dpi, double zoom,
                              PointValue point, double width, double depth);
// Fully alive and of the class DrawingImage itself.
int32_t IsDrawingImage(const Snapper* obj);
// A new source for the object; 1 when the picture was read. Nothing changes when the picture
// cannot be loaded; every change is one undo step, an unchanged source only rescales.
int32_t SetDrawingImageSource(Snapper* obj, const char* path, double scale, double dpi, double zoom,
                              int32_t scanned);
// The layer2 above the pictures under the object's box (1 alone); a neighbour without one
// (65535) does not count, and the number stops at 65534.
void StackDrawingImage(Snapper* obj);
int32_t StackNumberAbove(const int32_t* neighbours, int32_t count);

// The notice that the picture could not be loaded, naming its absolute path (icon 1 error, 4
// warning).
void ShowDrawingImageCouldNotLoad(const char* path, int32_t icon);
// Selects the object and opens the dialog (the File menu's import and the dropped pictures).
void ShowDrawingImageDialogFor(Snapper* obj);
void OpenDrawingImagePopup();

// The look: the picture (two crossing lines while its file is missing), in print or export
// output a border in the background colour, else the frames and the frame path; a drawing image
// without a picture shows the picture icon.
Graph* BuildDrawingImageGraph(const Snapper* obj, double w, double d, int32_t print);
// The frame band that a click must hit.
Graph* BuildDrawingImageFrame(const Snapper* obj, double w, double d);
// The 0.5 x 0.4 picture symbol.
Graph* BuildPictureIcon();

void InitDrawingImageClass();
