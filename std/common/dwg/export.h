// The plan to DWG, DXF or DXB on the default route: every exported object becomes an anonymous
// "*C" block of the exchange model with one reference on "Ostravend Drawing" placed at the object
// (relative to the zero point, the plan's y turned up); its plan graph becomes 2D entities on
// "Ostravend 2D", its body polyface meshes on layers "Ostravend 3D ..." (a part that bodies share
// once, in a "*U" block they insert), its class an invisible attribute "Ostravend Class Name" on
// "Ostravend Attributes". The root is written by velkdwg.dll.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/point2d.h"
#include "kernel/basic/point3d.h"
#include "kernel/custom/dwgdirect/symref.h"

class CRoot;
class CBlock;
class CEntBase;
struct Graph;
struct Snapper;

inline constexpr const char* kDwgLayerDrawing = "Ostravend Drawing";
inline constexpr const char* kDwgLayer2D = "Ostravend 2D";
inline constexpr const char* kDwgLayerAttributes = "Ostravend Attributes";
inline constexpr const char* kDwgLayer3D = "Ostravend 3D";
// The quality the bodies are built at: above every render's, so that each part wears its finish
// (a preview's shape, built at 0, leaves most of them in the default material).
inline constexpr int32_t kDwgBodyQuality = 7;
inline constexpr const char* kDwgClassNameTag = "Ostravend Class Name";

// ---- Graph to entities ----

// A graph point p goes to: y negated, plus position, scaled about it, rotated about it.
struct DwgPlacement {
    CPoint2D position {0, 0};
    double rotation = 0;
    CPoint2D scale {1, 1};
};
CPoint2D PlaceDwgPoint(const CPoint2D& p, const DwgPlacement& at);
// A graph angle turned over: ((2 pi - a + 4 pi) mod 2 pi + r) mod 2 pi.
double FlipDwgAngle(double a, double r);

// One graph node (a collection with its children) into the block; textAngle is the object's
// rotation, which plain texts turn back so that they stay as the screen shows them.
void ExportGNode(CRoot* root, CBlock* block, double textAngle, const Graph* node,
                 const DwgPlacement& at);
// The dashed line types made for the graph's line types (null handle for the others), the
// lineweight of a graph line type (-1: the entity's default) and the text style of a font word.
DwgHandle GetExportLineType(CRoot* root, int32_t graphLineType);
int32_t LineWeightOfLineType(int32_t graphLineType);
std::string ExportTextStyleName(uint32_t font);
DwgHandle GetExportTextStyle(CRoot* root, uint32_t font);

// ---- The objects' export ----

struct DwgExportAttribute {
    std::string tag, prompt, value;
    int32_t visible = 0, preset = 1;
    double height = 0.1;
};

// Filled for one object and handed to its class's slot 193, which may set the origin, the block
// name and the flags, add attributes or replace the graph copy.
struct DwgExportContext {
    enum : uint32_t {
        kAsBlock = 1,
        kNested2D = 2
    };
    Snapper* snapper = nullptr;
    Graph* graph = nullptr;  // owned copy
    int32_t with3D = 0;
    CPoint2D origin {0, 0};
    CPoint2D position {0, 0};
    double rotation = 0;
    std::string blockName;
    uint32_t flags = kAsBlock | kNested2D;
    std::vector<DwgExportAttribute> attributes;

    ~DwgExportContext();
    void AddAttribute(const char* tag, const char* value);
};
typedef void (*DwgExportSlot)(Snapper* obj, DwgExportContext* context);
inline constexpr int32_t kSlotDwgExport = 193;
// The base class's slot: the attribute "Ostravend Class Name" = "Package::Class".
void DefaultDwgExportSlot(Snapper* obj, DwgExportContext* context);

// Where the plan goes in the drawing: the zero point's place and height, drawing units per plan
// metre.
struct DwgExportFrame {
    CPoint3D basePoint;
    double scale = 1;
};

// The objects of the current view that are exported: not "DTNotOnACadExport" nor
// "DTNotOnPrinter", shown at their height, marked when onlyMarked, imported drawings of the older
// route only with includeImported. In the view's order.
std::vector<Snapper*> CollectDwgExportSnappers(int32_t includeImported, int32_t onlyMarked);
void PrepareExportTables(CRoot* root, int32_t with2D, int32_t with3D);
struct DwgExportCounts {
    int32_t blocks = 0, references = 0, meshes = 0;
    int32_t leadersLeftOut = 0;  // imported leaders, which have no record to go out as
    int32_t notWritten = 0;      // why no file was written (SaveRecordTree's reason), 0 written
};
// The whole export into the root's model space; with includeImported an imported drawing's
// object carries a copy of the drawing's own entity from the drawing's model.
DwgExportCounts ExportSnappersToModel(CRoot* root, const std::vector<Snapper*>& objects,
                                      int32_t with2D, int32_t with3D, const DwgExportFrame& frame,
                                      int32_t includeImported = 1);

// Polyface meshes of the 3D export: the triangles (vertex triples of the points) added to the
// block on the layer, a new mesh begun whenever one would index more than it can.
struct DwgMeshBuilder {
    CRoot* root;
    CBlock* block;
    DwgHandle layer;
    CEntBase* current = nullptr;
    std::vector<CEntBase*> made;
    // Triangles still to come (with this one), when known: a new mesh takes room for them at
    // once instead of growing triangle by triangle.
    int32_t coming = 0;
    // hidden: bit 0 hides the edge a-b, bit 1 b-c, bit 2 c-a.
    void AddTriangle(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c, uint32_t hidden = 0);
};
// The face indices of a triangle of the three vertices from first (from 1), its edges hidden
// as AddTriangle takes them.
std::array<int32_t, 4> TriangleCorners(int32_t first, uint32_t hidden);
struct WalkedFace;
// A block's walked faces into its meshes, one mesh run per layer (the face's tag); a polygon of
// more corners cut into a fan of triangles. Edges that only cut a flat face into triangles are
// written hidden; a repeated corner and a triangle of no area are left out. Answers the meshes
// made.
int32_t WriteDwgFaces(CRoot* root, CBlock* block, const std::vector<WalkedFace>& faces);
// The layer name of a material: "Ostravend 3D <label> <description>", a description
// "RGB r, g, b" as "RGB-r-g-b", each of *,/:<=>?\| and the double quote as "_".
std::string MaterialLayerName(const char* label, const char* description);

// ---- The dialog's rules and the file ----

// 0 DWG, 1 DXF, 2 DXB by the path's extension (any case); anything else DWG.
int32_t GetDwgFileKind(const char* path);
// MEASUREMENT and INSUNITS of a unit item (drawing units per metre).
void GetDwgUnitCodes(const char* unitItem, int32_t* measurement, int32_t* insertionUnits);
// The version code of a version item ("AC15" ...), 8 for none or an unknown one.
int32_t GetDwgVersionCode(const char* item);

struct DwgExportRequest {
    std::string path;
    int32_t includeImported = 1, with2D = 1, with3D = 1, onlyMarked = 0;
    int32_t versionCode = 8, fileKind = 0, measurement = 1, insertionUnits = 4;
    DwgExportFrame frame;
};
// Collects, converts and writes; the flags word gets the binding's and the library's bits
// (0x80000 no library, 0x200000 not written). The drawing's own model is not changed.
void ExportDwgFile(const DwgExportRequest& request, int32_t* flags, DwgExportCounts* counts);
