// The plan written as a DWG or DXF drawing on the toolkit route: every object's plan graph as
// drawing entities (lines, arcs, circles, ellipses, polylines, texts, points), superdraw shapes
// and measures straight into model space, every other object into an anonymous "*C" block
// inserted at its position, all on layer "OSTRAVEND". The plan's y axis grows downward, the
// drawing's upward: points are turned over, angles change sign, and the insert's rotation with
// them. Drawing units are plan metres times the unit factor divided by the scale.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kernel/basic/geom.h"
#include "libs/dwg/toolkit.h"
#include "std/common/acad/zeropoint.h"

struct Graph;
struct Snapper;

// The nearest colour index (1 to 255) of a colour; black and white give 7.
int32_t NearestACIColor(int red, int green, int blue);

// Writes plan graphs into one block of a drawing (0: model space).
class ACad3GraphWriter {
public:
    ACad3GraphWriter(dwg::Drawing* drawing, dwg::Handle block, dwg::Handle layer, double factor);
    // The nodes of a graph placed at base, rotation and scale in plan coordinates.
    void Write(const Graph* graph, PointValue base, double rotation, double scale);
    // Entities written, and the node kinds that have no drawing entity, counted by name.
    int32_t Written() const { return written_; }
    const std::map<std::string, int32_t>& Skipped() const { return skipped_; }

private:
    struct At {
        PointValue base;
        double rotation, scale;
    };
    dwg::Vec3 Map(PointValue p, const At& at) const;
    void Node(const Graph* node, const At& at);
    void Add(dwg::Entity& e, uint32_t colour);
    void Polyline(const PointValue* points, int count, bool closed, const At& at, uint32_t colour);
    // A text by its top left corner (vAlign 3) or its baseline's start (0).
    void Text(const char* text, PointValue at, double angle, double height, const At& place,
              uint32_t colour, int16_t vAlign = 3);

    dwg::Drawing* drawing_;
    dwg::Handle block_, layer_;
    double factor_;
    int32_t written_ = 0;
    std::map<std::string, int32_t> skipped_;
};

struct ACad3Ent;
struct ACad3Handle;
struct ACad3Payload;
using ACad3Ents = std::vector<std::unique_ptr<ACad3Ent>>;

// Writes an imported drawing's entities into a block of a drawing, each as it came in (its own
// coordinates, extrusion, colour) on its own layer; the blocks of inserts written once each,
// dimensions as inserts of the blocks that draw them. Leaders and tolerances are written only
// on a developer's request: developer mode with the programming window's setting
// kACad3LeadersSetting ("ZR" preferences) on; otherwise they are left out and named in the
// export's summary.
constexpr const char* kACad3LeadersSetting = "ProgACadLeaders";
int32_t WritesACad3LeadersAndTolerances();

class ACad3EntWriter {
public:
    // Blocks go in through `blocks` when given (the export's adder, shared by its writers).
    explicit ACad3EntWriter(dwg::Drawing* drawing, dwg::BlockAdder* blocks = nullptr);
    ~ACad3EntWriter();
    ACad3EntWriter(const ACad3EntWriter&) = delete;
    ACad3EntWriter& operator=(const ACad3EntWriter&) = delete;
    void Write(const ACad3Ents& ents, dwg::Handle block);
    int32_t Written() const { return written_; }
    const std::map<std::string, int32_t>& Skipped() const { return skipped_; }

private:
    struct State;
    dwg::Handle Layer(ACad3Handle* h);
    dwg::Handle Block(ACad3Handle* h);
    void Ent(const ACad3Ent& from, dwg::Handle block);
    bool Add(const ACad3Ent& from, dwg::Entity& e, dwg::Handle block);
    bool Leaders();
    dwg::Handle MLineStyle(const ACad3Payload& p);

    dwg::Drawing* drawing_;
    dwg::BlockAdder* blocks_;
    State* state_;
    int32_t leaders_ = -1;  // asked at the first leader or tolerance
    int32_t written_ = 0;
    std::map<std::string, int32_t> skipped_;
};

// The layer of a material's 3D faces: prefix + name + "VLK3D", a name "RGB r, g, b" as
// "RGB-r-g-b-"; each of "*,/:<=>?\| and the double quote becomes "_", the whole cut at 127.
std::string ACad3Export3DLayerName(const char* prefix, const char* material);

// An insert's placement of a transform (row vectors: the rows are the images of the x, y and z
// axes, then the translation): the extrusion is the z axis's direction, the insertion point
// lies in its coordinate system, the rotation turns about it, the scales are the axes' lengths.
// False for a transform an insert cannot hold (a shear, a mirror, a lost axis).
struct ACad3InsertPlacement {
    dwg::Vec3 insertion, scale {1, 1, 1}, extrusion {0, 0, 1};
    double rotation = 0;
};
bool GetACad3InsertPlacement(const double m[16], ACad3InsertPlacement* out);

struct ACad3Export3DReport {
    int32_t faces = 0;    // 3DFACEs written
    int32_t inserts = 0;  // objects' blocks inserted, one each
    int32_t cut = 0;      // polygons of more than four corners, cut to their first four
    int32_t inPlace = 0;  // bodies whose transform no insert holds, their faces placed already
};
// The 3D bodies of the objects as blocks of 3DFACEs in model space, each inserted once with its
// transform (or with its faces in place where an insert cannot hold it) and an invisible
// "classname" attribute; a kernel point p goes to scale * (p - origin) with y and z
// turned over (the kernel's grow downward). Imported drawings are left out. The blocks go in
// through `blocks` when given (the export's adder, which keeps the drawing's block names).
void ExportACad3Faces(dwg::Drawing* drawing, double scale, const double origin[3],
                      Snapper* const* objects, int32_t count, ACad3Export3DReport* report,
                      dwg::BlockAdder* blocks = nullptr);

struct ACad3ExportOptions {
    std::string path;
    dwg::FileKind kind = dwg::FileKind::Dxf;
    bool binary = false;
    dwg::Version version = dwg::Version::AC1015;
    double unitsPerMetre = 1000;  // the model-space unit
    double scale = 1;             // drawing = plan / scale
    bool selectedOnly = false;    // the selected object's group, else every object of the plan
    bool plan2D = true;           // the plan graphs
    bool faces3D = false;         // the 3D bodies as 3D faces
};

struct ACad3ExportReport {
    int32_t objects = 0;   // objects written
    int32_t entities = 0;  // entities written
    ACad3Export3DReport faces;
    std::map<std::string, int32_t> skipped;
    dwg::SaveReport save;
    std::string error;  // the user's text of a failure
};

// The dialog's format item ("DWG", "DXF", "BinaryDXF") for a typed path: its extension ".dwg" or
// ".dxf" decides (a binary DXF stays binary), else the format chosen (by this dialog's own
// Browse filter), never the import dialog's.
const char* ACad3ExportFormatFor(const char* path, const char* format);
// The plan point and height a drawing's origin stands at: the default zero point's, the plan's
// origin while there is none.
ZeroPointOrigin GetACad3ExportOrigin();
// Writes the objects into a new drawing of the options' version and saves it; 1 on success. The
// save goes into a temporary file renamed over the target when complete.
int32_t ExportACad3Objects(Snapper* const* objects, int32_t count,
                           const ACad3ExportOptions& options, ACad3ExportReport* report);
// The plan (or the selected group) of the current view written as the options say.
int32_t ExportACad3Plan(const ACad3ExportOptions& options, ACad3ExportReport* report);
// The export dialog's: the plan, its target's folder first noted for the start-up's cleaner of
// staged files left behind (kernel/core/io.h).
int32_t ExportACad3File(const ACad3ExportOptions& options, ACad3ExportReport* report);
