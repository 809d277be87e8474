// The objects of the default DWG route: "Dwg", the placeholder that stands where a drawing is to
// come and opens the import dialog, and "DwgBlock", one entity of an imported drawing (usually
// the insert of the whole drawing) shown in the plan from the drawing's model, moved and turned
// like any free object, with its layers switched off from its menu, taken apart into one
// DwgBlock per entity or into superdraw lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/geom.h"
#include "kernel/common/prop.h"

struct Snapper;
struct DwgDataRefInfo;
class CEntBase;
class CEntBlockRef;

// What the import remembers of a file: the path and the dialog's scale and unit items.
class DwgFileInfo final : public ClassPropValue {
public:
    DwgFileInfo();                        // from the preferences
    explicit DwgFileInfo(const char* p);  // that path (the last one when empty), rest preferences
    DwgFileInfo(const char* p, const char* s, const char* t, const char* u);
    void Delete(int32_t flag) override;
    void Load(PropertyHolder* holder, int32_t fileVersion) override;
    void Save(PropertyHolder* holder, int32_t fileVersion) override;
    ClassPropValue* Clone(PropertyHolder* holder) override;

    CStr path, scaleItem, scaleText, unitItem;
};
DwgFileInfo* GetDwgFileInfo(const Snapper* obj);
void PutDwgFileInfo(Snapper* obj, const DwgFileInfo& info);

void InitDwgClass();
void InitDwgBlockClass();
int32_t IsDwgPlaceholder(const Snapper* obj);
int32_t IsDwgBlock(const Snapper* obj);
DwgDataRefInfo* GetDwgDataRef(const Snapper* obj);
// Every DwgBlock of the current view shaped and drawn again (after a change of the model's
// layers); the count.
int32_t RedrawDwgBlocksInView();

// The placeholder at the point, dropped there (its first drop opens the import dialog); with a
// path its DwgFile names that file. Null when it could not be made.
Snapper* NewDwgPlaceholder(PointValue point, const char* path);
// File > Import > DWG/DXF on the default route: a placeholder at the middle of the view.
void ImportDwgCommand();

// Developer aid: the shown entity's dump as an XML file in the per-user temp folder (never a
// fixed folder), its drawing's texts escaped. The file's path, or "" when it could not be written.
std::string WriteDwgBlockDump(const Snapper* obj);

// Flags of an insertion.
constexpr int32_t kDwgInsertBigWarned = 0x4;
constexpr int32_t kDwgInsertSmallWarned = 0x8;
constexpr int32_t kDwgInsertTooBig = 0x40000;
constexpr int32_t kDwgInsertEmpty = 0x1000000;
// Its blocks, expanded into each other, hold more entities than a walk takes.
constexpr int32_t kDwgInsertTooNested = 0x2000000;
// The checks of a drawing's extent (plan units) before it is placed: the refusal bits, or 0;
// *ask is 1 (big) or -1 (small) when the user is asked whether to go on.
int32_t CheckDwgInsertExtent(double width, double height, bool empty, int32_t* ask);
// The insert made into a DwgBlock at the placeholder's place and turn, the drawing's lower left
// corner there; the view zooms to it. 1 when made (*out), else 0 with the bits in *flags.
int32_t InsertDwgBlock(CEntBlockRef* ref, Snapper* placeholder, double scale, int32_t* flags,
                       Snapper** out);
// The current view at the largest whole scale 1:n that shows the box with a metre round it
// beside the toolbox, the box in the middle there; no undo step of its own.
void ZoomToNewDwgBlock(RectValue box);
// Whether the insert can be taken apart: one cell, upright, the same scale in x and y.
bool CanExplodeDwgBlockRef(const CEntBlockRef* ref);
// Copies of the entities of the insert's block into the block that owns the insert, each with
// a fresh handle and placed where the insert shows it (*out in handle order). False, and
// nothing copied, when the insert cannot be taken apart.
bool ExplodeDwgBlockRef(CEntBlockRef* ref, std::vector<CEntBase*>* out);
// The superdraw explode: the shapes' makers (the superdraw package registers them; without them
// the menu entry is greyed), and one block taken apart into the sink, then deleted within the
// open undo step.
struct DwgShapeMakers;
class CShapeSink;
void SetDwgShapeMakers(const DwgShapeMakers* makers);
void SpdExplodeDwgBlock(Snapper* obj, CShapeSink* sink);
// The menu command on the selected block: it and the blocks joined to it become superdraw lines,
// those on one line that overlap or repeat merged, in one undo step.
void SpdExplodeDwgBlocks();
Snapper* NewDwgBlockSnapper(CEntBase* entity, PointValue offset, PointValue position, double scale,
                            double rotation);
