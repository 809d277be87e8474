// The codec's drawing model: what a DWG or DXF file holds, as the readers fill it and the writers
// write it. Header variables by name, the symbol tables, the blocks with their entities (model
// space and paper space are blocks too), and the objects: the named-objects dictionary with its
// dictionaries, the multiline styles and the layouts. Entities keep the file's flat order: a
// POLYLINE is followed by its VERTEX entities and a SEQEND, an INSERT with attributes by its
// ATTRIB entities and a SEQEND. Angles are radians, texts are in the drawing's own code page
// (Drawing::codePage) once read. doc/dwg.md describes it.
#pragma once

#include "libs/dwg/alloc.h"

#include <cstdint>
#include <variant>

namespace dwg {

enum class Version : int16_t {
    AC1_40 = -4,  // Release 1.4 (refused: no description of its layout)
    AC1_50 = -3,  // Release 2.0 (refused)
    AC2_10 = -2,  // Release 2.10, older than the numbered releases
    AC1001 = -1,  // Release 2.2
    Unknown = 0,
    AC1002,  // Release 2.5
    AC1003,  // Release 2.6
    AC1004,  // Release 9
    AC1006,  // Release 10
    AC1009,  // Release 11 and 12
    AC1012,  // Release 13
    AC1014,  // Release 14
    AC1015,  // AutoCAD 2000
    AC1018,  // AutoCAD 2004
    AC1021,  // AutoCAD 2007
    AC1024,  // AutoCAD 2010
    AC1027,  // AutoCAD 2013
    AC1032,  // AutoCAD 2018
};

const char* VersionString(Version v);  // "AC1015"
const char* ReleaseName(Version v);    // "AutoCAD 2000"
Version VersionFromString(const char* text, size_t length);

using Handle = uint64_t;

struct Vec2 {
    double x = 0, y = 0;
};
struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Entity kinds, numbered as the toolkit numbers them; the class-based kinds start at 10000.
enum class Kind : int16_t {
    None = 0,
    Line = 1,
    Point = 2,
    Circle = 3,
    Shape = 4,
    Ellipse = 5,
    Spline = 6,
    Text = 7,
    Arc = 8,
    Trace = 9,
    Region = 10,
    Solid = 11,
    Block = 12,
    EndBlk = 13,
    Insert = 14,
    AttDef = 15,
    Attrib = 16,
    SeqEnd = 17,
    Polyline = 19,
    Vertex = 20,
    Face3D = 22,
    Dimension = 23,
    Solid3D = 25,
    Ray = 26,
    XLine = 27,
    MText = 28,
    Leader = 29,
    Tolerance = 30,
    MLine = 31,
    Body = 35,
    LwPolyline = 10000,
    ArcAlignedText = 10001,
    Hatch = 10002,
    Proxy = 10003,
};

const char* KindName(Kind k);  // the DXF name: "LINE", "LWPOLYLINE", "ACAD_PROXY_ENTITY"
Kind KindFromName(const char* name, size_t length);

// Extended data of one application: the groups as DXF gives them (1000 to 1071).
struct XDataItem {
    int16_t code = 0;
    double real[3] = {0, 0, 0};
    int64_t integer = 0;
    Str text;  // also the bytes of a binary chunk (1004) and a handle's hex text (1005)
};
struct XData {
    Handle app = 0;
    Str appName;
    Vec<XDataItem> items;
};

struct EntityHeader {
    Handle handle = 0;
    Handle owner = 0;
    Handle layer = 0;
    Handle lineType = 0;  // 0: by layer
    bool lineTypeByBlock = false;
    int16_t color = 256;      // ACI: 0 by block, 256 by layer
    int32_t trueColor = -1;   // 0xRRGGBB, or -1 for none
    int16_t lineWeight = -1;  // 1/100 mm; -1 by layer, -2 by block, -3 default
    double lineTypeScale = 1;
    double thickness = 0;
    Vec3 extrusion {0, 0, 1};
    bool invisible = false;
    bool paperSpace = false;
    Vec<XData> xdata;
    // The substitute graphics (the proxy graphics stream), kept for the kinds that may show
    // through them (multiline texts); a proxy keeps its own.
    Vec<uint8_t> graphics;
};

struct LineData {
    Vec3 start, end;
};
struct PointData {
    Vec3 position;
    double xAxisAngle = 0;
};
struct CircleData {
    Vec3 centre;
    double radius = 0;
};
struct ArcData {
    Vec3 centre;
    double radius = 0, startAngle = 0, endAngle = 0;
};
struct EllipseData {
    Vec3 centre, majorAxis {1, 0, 0};
    double ratio = 1, startParam = 0, endParam = 6.283185307179586;
};
struct SplineData {
    int16_t flags = 0;  // 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear
    int16_t degree = 3;
    double knotTolerance = 1e-10, controlTolerance = 1e-10, fitTolerance = 1e-10;
    Vec3 startTangent, endTangent;  // zero: not given
    Vec<double> knots;
    Vec<Vec3> controlPoints;
    Vec<double> weights;  // one per control point when rational, else empty
    Vec<Vec3> fitPoints;
};
// TEXT, and the text part of ATTDEF and ATTRIB.
struct TextData {
    Vec3 insertion, alignment;
    double height = 1, rotation = 0, widthFactor = 1, oblique = 0;
    int16_t generation = 0;  // 2 backwards, 4 upside down
    int16_t hAlign = 0, vAlign = 0;
    Handle style = 0;
    Str text;
    // ATTDEF and ATTRIB only
    Str tag, prompt;
    int16_t attFlags = 0;  // 1 invisible, 2 constant, 4 verify, 8 preset
    int16_t fieldLength = 0;
};
// A shape of a shape file: its number in the file (the DWG layouts name it so) and its name
// (DXF names it so); only one of them may be known.
struct ShapeData {
    Vec3 insertion;
    double size = 1, rotation = 0, widthFactor = 1, oblique = 0;
    int16_t number = 0;
    Handle style = 0;  // the shape file's style
    Str name;
};
struct MTextData {
    Vec3 insertion, xAxis {1, 0, 0};
    double height = 1, referenceWidth = 0, lineSpacingFactor = 1;
    int16_t attachment = 1, drawingDirection = 1, lineSpacingStyle = 1;
    Handle style = 0;
    Str text;  // the whole text with its format codes
};
struct InsertData {
    Handle block = 0;  // the block record
    Vec3 insertion, scale {1, 1, 1};
    double rotation = 0;
    int16_t columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
    bool attributesFollow = false;
};
struct PolylineData {
    int16_t flags = 0;  // 1 closed, 8 3D, 16 polygon mesh, 64 polyface mesh
    double elevation = 0, startWidth = 0, endWidth = 0;
    int16_t meshM = 0, meshN = 0, smoothM = 0, smoothN = 0, curveType = 0;
};
struct VertexData {
    Vec3 position;
    double startWidth = 0, endWidth = 0, bulge = 0, tangent = 0;
    int16_t flags = 0;  // 32 3D polyline vertex, 64 mesh vertex, 128 polyface face
    int16_t index[4] = {0, 0, 0, 0};
};
struct LwVertex {
    double x = 0, y = 0, startWidth = 0, endWidth = 0, bulge = 0;
};
struct LwPolylineData {
    int16_t flags = 0;  // 1 closed, 128 plinegen
    double constantWidth = 0, elevation = 0;
    Vec<LwVertex> vertices;
};
// 3DFACE, SOLID and TRACE.
struct FaceData {
    Vec3 corner[4];
    int16_t invisibleEdges = 0;  // 3DFACE only
};
struct MLineVertex {
    Vec3 position, direction, miter;
    // per element of the style: its segment parameters and its area-fill parameters
    Vec<Vec<double>> parameters, fillParameters;
};
struct MLineData {
    Handle style = 0;
    Str styleName;
    double scale = 1;
    int16_t justification = 0, flags = 1;
    int16_t lineCount = 0;  // the elements of the style
    Vec3 start;
    Vec<MLineVertex> vertices;
};
struct HatchEdge {
    int16_t type = 1;  // 1 line, 2 circular arc, 3 elliptic arc, 4 spline
    Vec2 a, b;         // line: start, end; arcs: centre, ellipse major axis end point
    double radius = 0, start = 0, end = 0;  // arcs: radius or axis ratio, angles or params
    bool counterClockwise = true;
    int32_t degree = 3;
    bool rational = false, periodic = false;
    Vec<double> knots;
    Vec<Vec2> controlPoints;
    Vec<double> weights;
    Vec<Vec2> fitPoints;
    Vec2 startTangent, endTangent;
};
struct HatchPath {
    int32_t flags = 0;  // 1 external, 2 polyline, 4 derived, 16 outermost
    // polyline path
    bool hasBulge = false, closed = true;
    Vec<Vec2> points;
    Vec<double> bulges;
    // edge path
    Vec<HatchEdge> edges;
    Vec<Handle> sources;
};
struct PatternLine {
    double angle = 0;
    Vec2 base, offset;
    Vec<double> dashes;
};
struct HatchData {
    Vec3 elevation;
    Str patternName {"SOLID"};
    bool solidFill = true, associative = false;
    int16_t style = 0, patternType = 1;
    double patternAngle = 0, patternScale = 1;
    bool patternDouble = false;
    double pixelSize = 0;
    Vec<HatchPath> paths;
    Vec<PatternLine> patternLines;
    Vec<Vec2> seeds;
    // gradient fill
    bool gradient = false;
    int32_t gradientOneColour = 0;
    double gradientAngle = 0, gradientShift = 0, gradientTint = 0;
    Str gradientName;
    Vec<double> gradientValues;
    Vec<int32_t> gradientColours;  // 0xRRGGBB
    int32_t objectType = 1;        // 450 of a gradient
    int32_t gradientType = 0;      // 451
};
// The seven kinds: 0 rotated (linear), 1 aligned, 2 angular, 3 diameter, 4 radius, 5 angular
// by three points, 6 ordinate; the flags above 31 (32 block used by this one only, 64 ordinate x,
// 128 user text position) are kept in `flags`.
struct DimensionData {
    int16_t type = 0;
    int16_t flags = 32;
    Handle block = 0;  // the "*D" block record that draws it
    Handle style = 0;
    Str text;
    Vec3 definition, textMid, clone;   // 10, 11, 12
    Vec3 p13, p14, p15, p16;           // the kind's own points
    double rotation = 0, oblique = 0;  // linear: 50, 52
    double textRotation = 0, horizontal = 0, leaderLength = 0;
    int16_t attachment = 5, lineSpacingStyle = 1;
    double lineSpacingFactor = 1, measurement = 0;
    Vec3 arcPoint;  // angular: the arc's point (16)
};
struct LeaderData {
    Handle style = 0;
    bool arrowhead = true;
    int16_t pathType = 0, creation = 3;
    bool hookLineOnX = true, hookLine = false;
    double textHeight = 1, textWidth = 1;
    Vec<Vec3> vertices;
    int16_t colour = 256;
    Handle annotation = 0;
    Vec3 normal {0, 0, 1}, horizontal {1, 0, 0}, blockOffset, annotationOffset;
};
struct ToleranceData {
    Handle style = 0;
    Vec3 insertion, direction {1, 0, 0};
    double height = 0;  // R13 and R14 only
    Str text;
};
struct RayData {
    Vec3 base, direction {1, 0, 0};
};
struct ArcTextData {
    Str text, fontName, bigFontName;
    Handle style = 0;
    Vec3 centre;
    double radius = 1, widthFactor = 1, height = 1, spacing = 0, offset = 0, rightOffset = 0,
           leftOffset = 0, startAngle = 0, endAngle = 0;
    int16_t reversed = 0, direction = 1, alignment = 1, side = 1;
    int16_t bold = 0, italic = 0, underline = 0, charset = 0, pitchFamily = 0, fontType = 0;
    int32_t colour = 256;
    Handle wizard = 0;
};
// REGION, 3DSOLID and BODY: the SAT text of their ACIS body, decoded, one line each.
struct AcisData {
    int16_t modelerVersion = 1;
    Vec<Str> lines;
};
// Entities of classes the codec does not know, and ACAD_PROXY_ENTITY: the class's name and its
// data as the file gave them, with its graphics to show it.
struct ProxyData {
    Str className;  // the DXF name of the class, "ACAD_PROXY_ENTITY" for a proxy itself
    int32_t classId = 498, appClassId = 500;
    Vec<uint8_t> graphics;  // the proxy graphics
    Vec<uint8_t> data;
    int32_t dataBits = 0;
    Vec<Handle> objectIds;
};
// BLOCK and ENDBLK carry nothing beyond their header: the block record holds the rest.
struct EmptyData { };

using EntityData =
    std::variant<EmptyData, LineData, PointData, CircleData, ArcData, EllipseData, SplineData,
                 TextData, MTextData, InsertData, PolylineData, VertexData, LwPolylineData,
                 FaceData, MLineData, HatchData, DimensionData, LeaderData, ToleranceData, RayData,
                 ArcTextData, AcisData, ProxyData, ShapeData>;

struct Entity {
    Kind kind = Kind::None;
    EntityHeader header;
    EntityData data;

    template <class T> T& As() { return std::get<T>(data); }
    template <class T> const T& As() const { return std::get<T>(data); }
};

// An empty entity of a kind, with its data of the right type.
Entity MakeEntity(Kind kind);

// ---- symbol tables ----

struct LineTypeDash {
    double length = 0;
    int16_t complex = 0;  // 1 absolute rotation, 2 text, 4 shape
    int16_t shapeNumber = 0;
    Handle style = 0;
    double scale = 1, rotation = 0;
    Vec2 offset;
    Str text;
};
struct LineType {
    Handle handle = 0;
    Str name, description;
    int16_t flags = 0;
    double patternLength = 0;
    Vec<LineTypeDash> dashes;
};
struct Layer {
    Handle handle = 0;
    Str name;
    int16_t flags = 0;  // 1 frozen, 2 frozen in new viewports, 4 locked
    int16_t color = 7;  // negative: off
    int32_t trueColor = -1;
    Handle lineType = 0;
    bool plot = true;
    int16_t lineWeight = -3;
    Handle plotStyle = 0;
};
struct TextStyle {
    Handle handle = 0;
    Str name, font {"txt"}, bigFont;
    int16_t flags = 0;  // 1 shape file, 4 vertical
    double height = 0, widthFactor = 1, oblique = 0, lastHeight = 2.5;
    int16_t generation = 0;
};
struct View {
    Handle handle = 0;
    Str name;
    int16_t flags = 0;
    double height = 1, width = 1, lens = 50, front = 0, back = 0, twist = 0;
    Vec2 centre;
    Vec3 direction {0, 0, 1}, target;
    int16_t mode = 0;
};
struct Ucs {
    Handle handle = 0;
    Str name;
    int16_t flags = 0;
    Vec3 origin, xAxis {1, 0, 0}, yAxis {0, 1, 0};
};
struct ViewportRecord {
    Handle handle = 0;
    Str name;
    int16_t flags = 0;
    Vec2 lowerLeft, upperRight {1, 1}, centre, snapBase, snapSpacing {0.5, 0.5},
        gridSpacing {0.5, 0.5};
    Vec3 direction {0, 0, 1}, target;
    double height = 10, aspect = 1, lens = 50, front = 0, back = 0, snapRotation = 0, twist = 0;
    int16_t viewMode = 0, circleZoom = 1000, fastZoom = 1, ucsIcon = 3, snap = 0, grid = 0,
            snapStyle = 0, snapIsoPair = 0;
};
struct AppId {
    Handle handle = 0;
    Str name;
    int16_t flags = 0;
};
// The dimension variables by DXF group code (tables.cpp names them and gives their defaults);
// the handles of blocks and the text style they name are kept apart.
struct DimStyle {
    Handle handle = 0;
    Str name;
    int16_t flags = 0;
    OrderedMap<int16_t, double> values;  // numbers and flags
    OrderedMap<int16_t, Str> texts;      // 3 DIMPOST, 4 DIMAPOST
    Handle textStyle = 0;
    Handle arrowBlock = 0, arrowBlock1 = 0, arrowBlock2 = 0, leaderArrowBlock = 0;
};

// A block: its record, its BLOCK and ENDBLK entities and its entities in order.
struct Block {
    Handle handle = 0;  // the block record
    Str name;
    int16_t flags = 0;  // 1 anonymous, 2 attributes, 4 external reference, 8 overlay, 16 xref dep.
    Vec3 base;
    Str xrefPath, description;
    Entity begin;  // BLOCK
    Entity end;    // ENDBLK
    Vec<Entity> entities;
    Handle layout = 0;
    int16_t units = 0;
    bool explodable = true;
    int16_t scaling = 0;
};

// ---- objects ----

struct Dictionary {
    Handle handle = 0, owner = 0;
    bool hardOwner = false;
    int16_t cloning = 1;
    Vec<std::pair<Str, Handle>> entries;
};
struct MLineElement {
    double offset = 0;
    int16_t color = 256;
    Handle lineType = 0;  // 0: by layer
    Str lineTypeName {"BYLAYER"};
};
struct MLineStyle {
    Handle handle = 0, owner = 0;
    Str name, description;
    int16_t flags = 0;
    int16_t fillColor = 256;
    double startAngle = 1.5707963267948966, endAngle = 1.5707963267948966;
    Vec<MLineElement> elements;
};
struct Layout {
    Handle handle = 0, owner = 0;
    Str name;
    int16_t flags = 0, tabOrder = 0;
    Handle block = 0;  // its block record
    Vec2 limitsMin, limitsMax {12, 9};
    Vec3 insertionBase, extentsMin, extentsMax;
    Str pageName, printer {"none_device"}, paper, plotView, styleSheet;
};
// An object of a class the codec does not keep: only its place in a dictionary survives.
struct Placeholder {
    Handle handle = 0, owner = 0;
};

// A class of the file's classes section.
struct ClassDef {
    int16_t number = 500;
    Str dxfName, cppName, appName;
    int32_t proxyFlags = 0;
    bool wasProxy = false, isEntity = false;
};

// One header variable: its DXF groups in order (a point is one group with its coordinates).
struct HeaderValue {
    int16_t code = 0;
    double real[3] = {0, 0, 0};
    int64_t integer = 0;
    Str text;
};

struct Drawing : HostObject {
    Version version = Version::AC1015;
    int32_t codePage = 1252;  // the code page texts are held in
    OrderedMap<Str, Vec<HeaderValue>> header;

    Vec<LineType> lineTypes;
    Vec<Layer> layers;
    Vec<TextStyle> textStyles;
    Vec<View> views;
    Vec<Ucs> ucss;
    Vec<ViewportRecord> viewports;
    Vec<AppId> appIds;
    Vec<DimStyle> dimStyles;
    Vec<Block> blocks;  // model space first, then paper space, then the others in file order

    Handle namedObjects = 0;
    Vec<Dictionary> dictionaries;
    Vec<MLineStyle> mlineStyles;
    Vec<Layout> layouts;
    Vec<Placeholder> placeholders;
    Vec<ClassDef> classes;

    Vec<uint8_t> thumbnail;  // the preview as a BMP file, empty when the file has none
    bool recovered = false;  // damaged objects were skipped on reading
    Handle nextHandle = 1;
    // Where FindBlock found its last block: entities are added block after block, and a scan
    // from the start for each made a plan of thousands of blocks grow with the square.
    size_t lastFoundBlock = 0;
    Str path;                    // the file it was read from
    Vec<Drawing*> externalRefs;  // opened from it, closed with it
    Drawing* parent = nullptr;   // the drawing it was opened from as an external reference

    Handle NewHandle() { return nextHandle++; }
    void SeeHandle(Handle h)
    {
        if (h >= nextHandle) nextHandle = h + 1;
    }

    Block* ModelSpace() { return blocks.empty() ? nullptr : &blocks[0]; }
    Block* PaperSpace() { return blocks.size() < 2 ? nullptr : &blocks[1]; }
    Block* FindBlock(Handle h);
    Block* FindBlockByName(const char* name);
    Layer* FindLayer(Handle h);
    Layer* FindLayerByName(const char* name);
    LineType* FindLineType(Handle h);
    LineType* FindLineTypeByName(const char* name);
    TextStyle* FindTextStyle(Handle h);
    TextStyle* FindTextStyleByName(const char* name);
    DimStyle* FindDimStyle(Handle h);
    DimStyle* FindDimStyleByName(const char* name);
    AppId* FindAppIdByName(const char* name);
    MLineStyle* FindMLineStyle(Handle h);
    Dictionary* FindDictionary(Handle h);

    // Header variables: the first group's value; `fallback` when the variable is absent.
    double HeaderReal(const char* name, double fallback) const;
    int64_t HeaderInt(const char* name, int64_t fallback) const;
    Str HeaderText(const char* name, const char* fallback) const;
    Vec3 HeaderPoint(const char* name, Vec3 fallback) const;
    void SetHeaderReal(const char* name, int16_t code, double value);
    void SetHeaderInt(const char* name, int16_t code, int64_t value);
    void SetHeaderText(const char* name, int16_t code, const char* value);
    void SetHeaderPoint(const char* name, int16_t code, Vec3 value);
};

// A new drawing with what every drawing has: the line types BYLAYER, BYBLOCK and CONTINUOUS,
// layer "0", text style and dimension style "Standard", the application ACAD, the *ACTIVE
// viewport, model and paper space with their layouts, and the named-objects dictionary with the
// groups, the multiline styles ("Standard") and the layouts.
Drawing* NewDrawing(Version version);
// Fills in what a drawing read from a file lacks of the above (a DXF of R12 has no objects).
void CompleteDrawing(Drawing& d);
// What CompleteDrawing does for a block just put at the end of a drawing it completed: the same
// handles, owners and layers, without going through the others.
void CompleteNewBlock(Drawing& d, Block& b);

// Counts for the tests and the writers' reports.
size_t CountEntities(const Drawing& d, Kind kind);

}  // namespace dwg
