// The record tree that velkdwg.dll and the program hand whole drawings to each other in: plain
// records in memory, each starting with its destructor table and (most of them) a kind code and
// a handle. Both sides are built by our compiler from this one header; on i686, the shipped
// build, every size and offset the library relies on is pinned below. Each side frees only the
// trees it made: a record owns its strings, arrays and sub-records and frees them with itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velkdwg {

// Strings of a record: new[] copies of length + 1, freed with the record.
inline char* CopyRecordText(const char* text)
{
    if (!text) return nullptr;
    size_t n = 0;
    while (text[n]) n++;
    char* copy = new char[n + 1];
    for (size_t i = 0; i <= n; i++) copy[i] = text[i];
    return copy;
}

struct Point3 {
    double x, y, z;
};
struct Point2 {
    double x, y;
};

struct Color {
    int32_t kind;  // 0 none, 1 index, 2 true colour, 3 by layer, 4 by block, 5 foreground
    uint8_t red, green, blue, pad;
    int16_t index;
    int16_t pad2;
};

// An array record: count elements in one new[] buffer. Values are kept inline.
template <class T> struct ValueArray {
    T* items = nullptr;
    int32_t count = 0;
    ValueArray() = default;
    explicit ValueArray(int32_t n)
        : items(n > 0 ? new T[size_t(n)]() : nullptr), count(n > 0 ? n : 0)
    {
    }
    ~ValueArray() { delete[] items; }
    ValueArray(const ValueArray&) = delete;
    ValueArray& operator=(const ValueArray&) = delete;
    // An index outside the array answers the first slot's type's zero.
    T At(int32_t i) const { return i >= 0 && i < count ? items[i] : T(); }
};

// An array of owned pointers (records or plain blocks), each freed with the array.
template <class T> struct PtrArray {
    T** items = nullptr;
    int32_t count = 0;
    PtrArray() = default;
    explicit PtrArray(int32_t n)
        : items(n > 0 ? new T*[size_t(n)]() : nullptr), count(n > 0 ? n : 0)
    {
    }
    ~PtrArray()
    {
        for (int32_t i = 0; i < count; i++) delete items[i];
        delete[] items;
    }
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;
    T* At(int32_t i) const { return i >= 0 && i < count ? items[i] : nullptr; }
};

enum RecordKind : int32_t {
    kRecRoot = 1,
    kRecBlock = 2,
    kRecLayer = 3,
    kRecLineType = 5,
    kRecTextStyle = 6,
    kRecViewPort = 7,
    kRecDictionary = 30,
    kRecMLineStyle = 31,
    kRecBlockStart = 101,
    kRecBlockEnd = 102,
    kRecLine = 103,
    kRecPolyline = 104,
    kRecBlockRef = 105,
    kRecArc = 106,
    kRecCircle = 107,
    kRecEllipse = 108,
    kRecPoint = 109,
    kRecText = 110,
    kRecMText = 111,
    kRec2dPolyline = 112,
    kRec3dPolyline = 113,
    kRecMLine = 114,
    kRecXLine = 115,
    kRecDimAligned = 117,
    kRecDimOrdinate = 118,
    kRecDimRotated = 119,
    kRecDimRadial = 120,
    kRecDimDiametric = 121,
    kRecDim2LineAngular = 122,
    kRecDim3PointAngular = 123,
    kRecSpline = 124,
    kRecLeader = 125,
    kRecTrace = 126,
    kRecSolid = 127,
    kRecFace = 128,
    kRecPolyFaceMesh = 129,
    kRecPolygonMesh = 130,
    kRecHatch = 131,
    kRecAttribute = 132,
    kRecAttrDef = 133,
    kRecRay = 134,
    kRecProxy = 135
};

// The header of every record with a kind code.
struct Record {
    explicit Record(int32_t k, int64_t h = 0) : kind(k), handle(h) { }
    virtual ~Record() = default;
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    int32_t pad0 = 0;
    int32_t kind;
    int32_t pad1 = 0;
    int64_t handle;
};

struct ByteBuffer : ValueArray<uint8_t> {
    using ValueArray::ValueArray;
};

// ---- Tables ----

struct EntityRecord;

struct BlockRecord : Record {
    explicit BlockRecord(int64_t h = 0) : Record(kRecBlock, h) { }
    ~BlockRecord() override
    {
        delete[] name;
        delete[] comment;
        delete[] xrefPath;
        delete entities;
        delete bytes;
    }
    char* name = nullptr;
    char* comment = nullptr;
    char* xrefPath = nullptr;
    PtrArray<EntityRecord>* entities = nullptr;  // null: no entities
    Point3 origin {0, 0, 0};
    ByteBuffer* bytes = nullptr;
    int32_t pad2 = 0;
    int64_t reserved = 0;
    // bit 0 anonymous, bit 1 model space, bit 2 holds a loaded drawing, bit 3 external reference
    int32_t flags = 0;
};

struct LayerRecord : Record {
    explicit LayerRecord(int64_t h = 0) : Record(kRecLayer, h) { }
    ~LayerRecord() override
    {
        delete[] name;
        delete[] description;
    }
    char* name = nullptr;
    char* description = nullptr;
    int64_t lineType = 0;
    int64_t secondRef = 0;
    Color color {};
    int32_t lineWeight = 0;
    int32_t flags = 0;  // bit 0 on, 1 locked, 2 frozen, 3 and 4 carried
};

struct DashRecord {
    ~DashRecord() { delete[] text; }
    int64_t style = 0;
    char* text = nullptr;
    double scale = 0;
    double rotation = 0;
    Point2 offset {0, 0};
    double length = 0;
    int32_t shapeNr = 0;
    int32_t flags = 0;  // bit 0 rotation relative to the UCS
};

struct LineTypeRecord : Record {
    explicit LineTypeRecord(int64_t h = 0) : Record(kRecLineType, h) { }
    ~LineTypeRecord() override
    {
        delete[] name;
        delete[] description;
        delete dashes;
    }
    char* name = nullptr;
    char* description = nullptr;
    double length = 0;
    PtrArray<DashRecord>* dashes = nullptr;
};

struct FontRecord {
    ~FontRecord() { delete[] faceName; }
    char* faceName = nullptr;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t charSet = 0;
    int32_t pitchAndFamily = 0;
};

struct TextStyleRecord : Record {
    explicit TextStyleRecord(int64_t h = 0) : Record(kRecTextStyle, h) { }
    ~TextStyleRecord() override
    {
        delete[] name;
        delete[] fontFile;
        delete[] bigFontFile;
        delete font;
    }
    char* name = nullptr;
    char* fontFile = nullptr;
    char* bigFontFile = nullptr;
    double firstSize = 1.0;
    double secondSize = 0;
    int32_t flags[4] = {0, 0, 0, 0};
    double angle = 0;
    FontRecord* font = nullptr;
};

struct ViewPortRecord : Record {
    explicit ViewPortRecord(int64_t h = 0) : Record(kRecViewPort, h) { }
    ~ViewPortRecord() override { delete[] name; }
    char* name = nullptr;
    Point2 centre {0, 0};
    double width = 0;
    double height = 0;
};

struct DictEntry {
    ~DictEntry()
    {
        delete[] name;
        delete value;
    }
    char* name = nullptr;
    Record* value = nullptr;  // a dictionary, a multiline style, or null
};

struct DictionaryRecord : Record {
    explicit DictionaryRecord(int64_t h = 0) : Record(kRecDictionary, h) { }
    ~DictionaryRecord() override { delete entries; }
    PtrArray<DictEntry>* entries = nullptr;
};

struct MLineElementRecord {
    int64_t lineType = 0;
    Color color {};
    double offset = 0;
};

struct MLineStyleRecord : Record {
    explicit MLineStyleRecord(int64_t h = 0) : Record(kRecMLineStyle, h) { }
    ~MLineStyleRecord() override
    {
        delete[] name;
        delete[] description;
        delete elements;
    }
    char* name = nullptr;
    char* description = nullptr;
    double secondAngle = 0;
    double firstAngle = 0;
    Color fill {};
    // the style's flag bits 0, 4, 5, 6, 1, 2, 3, 7, one by one
    int32_t flagBits[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    PtrArray<MLineElementRecord>* elements = nullptr;
};

struct RootRecord : Record {
    explicit RootRecord(int64_t h = 0) : Record(kRecRoot, h) { }
    ~RootRecord() override
    {
        delete[] fileName;
        delete blocks;
        delete layers;
        delete lineTypes;
        delete textStyles;
        delete viewPorts;
        delete dictionary;
    }
    int32_t version = 521;
    char* fileName = nullptr;
    int64_t modelSpace = 0;
    PtrArray<BlockRecord>* blocks = nullptr;
    PtrArray<LayerRecord>* layers = nullptr;
    PtrArray<LineTypeRecord>* lineTypes = nullptr;
    PtrArray<TextStyleRecord>* textStyles = nullptr;
    void* unused[3] = {nullptr, nullptr, nullptr};
    PtrArray<ViewPortRecord>* viewPorts = nullptr;
    DictionaryRecord* dictionary = nullptr;
    int32_t pad2 = 0;
    double unitScale = 1.0;
    Point3 basePoint {0, 0, 0};
    Point3 axisX {0, 0, 0};
    Point3 axisY {0, 0, 0};
    int32_t measurement = 0;
    int32_t insertionUnits = 0;
};

// ---- Entities ----

// Where the plan shows the entity, handed to the library with a block reference's record.
struct ExportContext {
    Point3 insertion;
    double scale;
    Point2 localOffset;
    double rotation;
    double modelScale;
};

// The first 80 bytes of every entity record.
struct EntityRecord : Record {
    explicit EntityRecord(int32_t k, int64_t h = 0) : Record(k, h) { }
    ~EntityRecord() override
    {
        delete context;
        delete[] transform;
    }
    int64_t layer = 0;
    int64_t lineType = 0;
    Color color {};
    int32_t lineWeight = -3;  // hundredths of a millimetre, -1 by layer, -2 by block, -3 default
    int32_t flags = 1;        // bit 0 visible
    int32_t pad2 = 0;
    double lineTypeScale = 1.0;
    ExportContext* context = nullptr;  // owned
    double* transform = nullptr;       // owned new[] of 12 doubles
};

struct LineRecord : EntityRecord {
    explicit LineRecord(int64_t h = 0) : EntityRecord(kRecLine, h) { }
    Point3 start {0, 0, 0};
    Point3 end {0, 0, 0};
    Point3 normal {0, 0, 1};
    double thickness = 0;
};

struct TextRecord : EntityRecord {
    explicit TextRecord(int32_t k = kRecText, int64_t h = 0) : EntityRecord(k, h) { }
    ~TextRecord() override { delete[] contents; }
    int64_t style = 0;
    char* contents = nullptr;
    int32_t pad3 = 0;
    Point3 position {0, 0, 0};
    Point3 alignment {0, 0, 0};
    Point3 normal {0, 0, 1};
    double oblique = 0;
    double height = 0;
    double rotation = 0;
    double spare = 0;
    double widthFactor = 1.0;
    int32_t verticalMode = 0;
    int32_t horizontalMode = 0;
    int32_t flags2 = 0;  // bits 0 and 1: two flags of the text
    int32_t pad4 = 0;    // explicit: a derived record may not use it
};

struct AttributeRecord : TextRecord {
    explicit AttributeRecord(int64_t h = 0) : TextRecord(kRecAttribute, h) { }
    ~AttributeRecord() override { delete[] tag; }
    char* tag = nullptr;
    int32_t value = 0;
    int32_t flags3 = 0;
};

struct AttrDefRecord : TextRecord {
    explicit AttrDefRecord(int64_t h = 0) : TextRecord(kRecAttrDef, h) { }
    ~AttrDefRecord() override
    {
        delete[] tag;
        delete[] prompt;
    }
    char* tag = nullptr;
    char* prompt = nullptr;
    int32_t fieldLength = 0;
    int32_t flags3 = 0;  // bit 0 invisible, 1 preset, 2 verifiable, 3 constant
};

struct BlockRefRecord : EntityRecord {
    explicit BlockRefRecord(int64_t h = 0) : EntityRecord(kRecBlockRef, h) { }
    ~BlockRefRecord() override { delete attributes; }
    int64_t block = 0;
    Point3 position {0, 0, 0};
    Point3 scale {1, 1, 1};
    double rotation = 0;
    Point3 normal {0, 0, 1};
    PtrArray<AttributeRecord>* attributes = nullptr;
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t pad3 = 0;
    double columnSpacing = 0;
    double rowSpacing = 0;
};

struct ArcRecord : EntityRecord {
    explicit ArcRecord(int64_t h = 0) : EntityRecord(kRecArc, h) { }
    Point3 centre {0, 0, 0};
    Point3 normal {0, 0, 1};
    double startAngle = 0;
    double endAngle = 0;
    double radius = 0;
    double thickness = 0;
};

struct CircleRecord : EntityRecord {
    explicit CircleRecord(int64_t h = 0) : EntityRecord(kRecCircle, h) { }
    Point3 centre {0, 0, 0};
    Point3 normal {0, 0, 1};
    double radius = 0;
    double thickness = 0;
};

struct EllipseRecord : EntityRecord {
    explicit EllipseRecord(int64_t h = 0) : EntityRecord(kRecEllipse, h) { }
    Point3 centre {0, 0, 0};
    Point3 normal {0, 0, 1};
    Point3 majorAxis {1, 0, 0};
    double radiusRatio = 1;
    double startAngle = 0;
    double endAngle = 0;
};

struct PointRecord : EntityRecord {
    explicit PointRecord(int64_t h = 0) : EntityRecord(kRecPoint, h) { }
    Point3 position {0, 0, 0};
    Point3 normal {0, 0, 1};
    double thickness = 0;
    double spare = 0;
};

// The x-line and the ray: a base point and a unit direction.
struct XLineRecord : EntityRecord {
    explicit XLineRecord(int32_t k = kRecXLine, int64_t h = 0) : EntityRecord(k, h) { }
    Point3 base {0, 0, 0};
    Point3 direction {1, 0, 0};
};

struct SplineRecord : EntityRecord {
    explicit SplineRecord(int64_t h = 0) : EntityRecord(kRecSpline, h) { }
    ~SplineRecord() override
    {
        delete fitPoints;
        delete controlPoints;
        delete knots;
        delete weights;
    }
    ValueArray<Point3>* fitPoints = nullptr;
    ValueArray<Point3>* controlPoints = nullptr;
    ValueArray<double>* knots = nullptr;
    ValueArray<double>* weights = nullptr;
    Point3 startTangent {0, 0, 0};
    Point3 endTangent {0, 0, 0};
    double fitTolerance = 0;
    double controlTolerance = 0;
    double knotTolerance = 0;
    int32_t degree = 3;
    int32_t flags2 = 0;  // bit 0 rational, 1 closed, 2 periodic
};

struct BulgeVertex {
    double x, y;
    double startWidth, endWidth;
    double bulge;
};

struct PolylineRecord : EntityRecord {
    explicit PolylineRecord(int64_t h = 0) : EntityRecord(kRecPolyline, h) { }
    ~PolylineRecord() override { delete vertices; }
    Point3 normal {0, 0, 1};
    double thickness = 0;
    double elevation = 0;
    double constantWidth = 0;
    int32_t flags2 = 0;  // bit 0 closed
    PtrArray<BulgeVertex>* vertices = nullptr;
};

struct Polyline2dVertex {
    Point3 position;
    double values[4];
    int32_t flags;
    int32_t pad;
};

struct Polyline2dRecord : EntityRecord {
    explicit Polyline2dRecord(int64_t h = 0) : EntityRecord(kRec2dPolyline, h) { }
    ~Polyline2dRecord() override { delete vertices; }
    Point3 normal {0, 0, 1};
    double values[2] = {0, 0};
    double thickness = 0;
    double elevation = 0;
    int32_t flags2 = 0;  // bits 0-7 a value of the model, bit 8 closed, bit 9 a further flag
    PtrArray<Polyline2dVertex>* vertices = nullptr;
};

struct FlagVertex {
    Point3 position;
    uint8_t flag;
};

struct Polyline3dRecord : EntityRecord {
    explicit Polyline3dRecord(int64_t h = 0) : EntityRecord(kRec3dPolyline, h) { }
    ~Polyline3dRecord() override { delete vertices; }
    int32_t flags2 = 0;  // bits 0-7 a value of the model, bit 8 closed
    PtrArray<FlagVertex>* vertices = nullptr;
};

// The trace and the solid.
struct TraceRecord : EntityRecord {
    explicit TraceRecord(int32_t k = kRecTrace, int64_t h = 0) : EntityRecord(k, h) { }
    ~TraceRecord() override { delete corners; }
    double thickness = 0;
    Point3 normal {0, 0, 1};
    PtrArray<Point3>* corners = nullptr;
};

struct FaceCorner {
    Point3 position;
    int32_t edge;  // bit 0: the edge from this corner is shown
};

struct FaceRecord : EntityRecord {
    explicit FaceRecord(int64_t h = 0) : EntityRecord(kRecFace, h) { }
    ~FaceRecord() override { delete corners; }
    PtrArray<FaceCorner>* corners = nullptr;
};

struct MeshFace {
    int32_t vertex[4];
};

struct PolyFaceMeshRecord : EntityRecord {
    explicit PolyFaceMeshRecord(int64_t h = 0) : EntityRecord(kRecPolyFaceMesh, h) { }
    ~PolyFaceMeshRecord() override
    {
        delete vertices;
        delete faces;
    }
    PtrArray<Point3>* vertices = nullptr;
    PtrArray<MeshFace>* faces = nullptr;
};

struct PolygonMeshRecord : EntityRecord {
    explicit PolygonMeshRecord(int64_t h = 0) : EntityRecord(kRecPolygonMesh, h) { }
    ~PolygonMeshRecord() override
    {
        delete vertices;
        delete graphics;
    }
    int32_t mSize = 0;
    int32_t nSize = 0;
    int32_t mDensity = 0;
    int32_t nDensity = 0;
    int32_t flags2 = 0;  // bit 0 M closed, bit 1 N closed, bits 2-9 surface type
    PtrArray<FlagVertex>* vertices = nullptr;
    PtrArray<EntityRecord>* graphics = nullptr;
};

struct MTextRecord : EntityRecord {
    explicit MTextRecord(int64_t h = 0) : EntityRecord(kRecMText, h) { }
    ~MTextRecord() override
    {
        delete[] contents;
        delete graphics;
    }
    int64_t style = 0;
    Point3 position {0, 0, 0};
    Point3 second {0, 0, 0};
    char* contents = nullptr;
    PtrArray<EntityRecord>* graphics = nullptr;  // the substitute graphics, or none
    double geometry[3] = {0, 0, 0};              // height, reference width, line spacing
    int64_t graphicsBlock = 0;  // a handle free in the drawing, for the block of the graphics
    double spare = 0;
    int32_t values[4] = {0, 0, 0, 0};
};

// The seven dimensions: the base part, then the points and values of the kind (aligned and
// rotated: the two extension line points, the dimension line point; radial and diametric: the
// chord points; angular: the arc point and the extension lines' points).
struct DimensionRecord : EntityRecord {
    explicit DimensionRecord(int32_t k = kRecDimRotated, int64_t h = 0) : EntityRecord(k, h) { }
    ~DimensionRecord() override { delete[] text; }
    Point3 normal {0, 0, 1};
    Point3 position {0, 0, 0};  // the definition point
    double rotation = 0;
    double leaderLength = 0;
    Point3 textMiddle {0, 0, 0};
    double spare = 0;
    double measurement = 0;
    int64_t block = 0;  // the block that draws it
    Point3 points[4] = {};
    char* text = nullptr;
    int32_t pad3 = 0;
};

// A hatch boundary loop: its outline as points in the hatch's plane (curved edges cut into
// strokes by the library).
// An edge of a hatch's edge loop. 0 line: a to b. 1 circular arc: centre a, radius, start and end
// angle (radians). 2 elliptic arc: centre a, the major axis' end b from it, radius the minor
// axis' ratio, start and end parameter. Arcs run counter-clockwise, clockwise with flags bit 0.
// 3 spline: degree, flags bit 0 rational and bit 1 periodic, knots, weights, control points.
struct HatchEdgeRecord {
    ~HatchEdgeRecord()
    {
        delete knots;
        delete weights;
        delete controlPoints;
    }
    int32_t type = 0;
    int32_t flags = 0;
    Point2 a {0, 0};
    Point2 b {0, 0};
    double radius = 0;
    double start = 0;
    double end = 0;
    int32_t degree = 3;
    int32_t pad = 0;
    ValueArray<double>* knots = nullptr;
    ValueArray<double>* weights = nullptr;
    ValueArray<Point2>* controlPoints = nullptr;
};

// A loop: its boundary cut into points, and what it is made of: a polyline loop (flags bit 1)
// its vertices with one bulge each, an edge loop its edges; the handles of the objects it is
// associated with.
struct HatchLoopRecord {
    ~HatchLoopRecord()
    {
        delete points;
        delete vertices;
        delete bulges;
        delete edges;
        delete sources;
    }
    int32_t flags = 0;  // 1 external, 2 polyline, 16 outermost
    int32_t pad = 0;
    ValueArray<Point2>* points = nullptr;
    ValueArray<Point2>* vertices = nullptr;
    ValueArray<double>* bulges = nullptr;
    PtrArray<HatchEdgeRecord>* edges = nullptr;
    ValueArray<int64_t>* sources = nullptr;
};

// A pattern line family of a hatch: lines at the angle through the base point, one offset from
// the next, dashed (positive dash, negative gap, zero a dot; none: continuous).
struct PatternLineRecord {
    ~PatternLineRecord() { delete dashes; }
    double angle = 0;  // radians
    Point2 base {0, 0};
    Point2 offset {0, 0};
    ValueArray<double>* dashes = nullptr;
};

// The hatch: its loops, pattern name and fill, in the plane of its normal at its elevation.
struct HatchRecord : EntityRecord {
    explicit HatchRecord(int64_t h = 0) : EntityRecord(kRecHatch, h) { }
    ~HatchRecord() override
    {
        delete[] pattern;
        delete loops;
        delete patternLines;
        delete[] gradientName;
        delete gradientColours;
        delete gradientValues;
        delete seeds;
    }
    Point3 normal {0, 0, 1};
    double elevation = 0;
    char* pattern = nullptr;
    int32_t solid = 1;
    int32_t style = 0;
    double angle = 0;
    double scale = 1;
    PtrArray<HatchLoopRecord>* loops = nullptr;
    PtrArray<PatternLineRecord>* patternLines = nullptr;
    // A gradient fill: its name ("LINEAR" ...), colours (0xRRGGBB), angle (radians), shift and
    // the tint of a one-colour gradient.
    int32_t gradient = 0;
    int32_t gradientOneColour = 0;
    double gradientAngle = 0;
    double gradientShift = 0;
    double gradientTint = 0;
    char* gradientName = nullptr;
    ValueArray<int32_t>* gradientColours = nullptr;
    // Carried as the file gives them: associative (DXF 71), the object type (450: 1 a gradient
    // object), the pattern type (76), the pixel size (47), the doubled pattern (77), the
    // gradient's type word (451) and its colours' values (463), the seed points (98).
    int32_t associative = 0;
    int32_t objType = 0;
    int32_t patternType = 1;
    double pixelSize = 0;
    int32_t patternDouble = 0;
    int32_t gradientType = 0;
    ValueArray<double>* gradientValues = nullptr;
    ValueArray<Point2>* seeds = nullptr;
};

// A leader: two object references carried by handle, its path and its annotation's size and type.
struct LeaderRecord : EntityRecord {
    explicit LeaderRecord(int64_t h = 0) : EntityRecord(kRecLeader, h) { }
    ~LeaderRecord() override { delete vertices; }
    int64_t firstRef = 0;   // the dimension style
    int64_t secondRef = 0;  // the annotation
    ValueArray<Point3>* vertices = nullptr;
    int32_t pad3 = 0;
    double annoHeight = 0;
    double annoWidth = 0;
    int32_t annoType = 0;  // 0 text, 1 tolerance, 2 block reference, 3 none
    int32_t pad4 = 0;
};

// One element line of a multiline at one vertex: its segment parameters (the first the distance
// from the vertex along the miter) and its area fill parameters.
struct MLineParametersRecord {
    ~MLineParametersRecord()
    {
        delete areaFills;
        delete segments;
    }
    ValueArray<double>* areaFills = nullptr;
    ValueArray<double>* segments = nullptr;
};

struct MLineVertexRecord {
    ~MLineVertexRecord() { delete parameters; }
    Point3 point {0, 0, 0};
    Point3 axis {0, 0, 0};
    Point3 miter {0, 0, 0};
    PtrArray<MLineParametersRecord>* parameters = nullptr;  // one per element of the style
    int32_t pad = 0;
};

struct MLineRecord : EntityRecord {
    explicit MLineRecord(int64_t h = 0) : EntityRecord(kRecMLine, h) { }
    ~MLineRecord() override { delete vertices; }
    int64_t style = 0;
    PtrArray<MLineVertexRecord>* vertices = nullptr;
    int32_t pad3 = 0;
    Point3 normal {0, 0, 1};
    double scale = 1;
    uint8_t justification = 0;
    uint8_t pad4[3] = {0, 0, 0};
    int32_t flags2 = 0;  // bit 0 closed, 1 no start caps, 2 no end caps
};

// An entity of a class the library does not convert: its names and the entities that show it.
struct ProxyRecord : EntityRecord {
    explicit ProxyRecord(int64_t h = 0) : EntityRecord(kRecProxy, h) { }
    ~ProxyRecord() override
    {
        delete graphics;
        delete[] className;
        delete[] dxfName;
    }
    PtrArray<EntityRecord>* graphics = nullptr;
    char* className = nullptr;
    char* dxfName = nullptr;
    int32_t pad3 = 0;
    int64_t graphicsBlock = 0;  // a handle free in the drawing, for the block of the graphics
};

// ---- Previews ----

// One part of a file's preview: its bytes (new[]) and their count.
struct PreviewPart {
    uint8_t* data = nullptr;
    int32_t length = 0;
};

// What the library hands back for a file's preview: three parts, each null when the file has
// none; the second is the thumbnail as a packed device-independent bitmap. The library frees it.
struct PreviewRecord {
    PreviewPart* parts[3] = {nullptr, nullptr, nullptr};
};

// Why the library's last DwgSave wrote nothing (its entry DwgSaveReason, which a library before
// it lacks): kSaveWritten after a save that wrote.
enum SaveReason : int32_t {
    kSaveWritten = 0,
    kSaveNoFolder = 1,     // the folder is not there
    kSaveDenied = 2,       // the file or its folder is write-protected
    kSaveInUse = 3,        // another program holds the file
    kSaveDiskFull = 4,     // the disk is full
    kSaveNotWritable = 5,  // a release or kind the library does not write
    kSaveNoMemory = 6,     // memory ran out
    kSaveRefused = 7,      // the system refused for another reason
};

#if defined(__i386__)
// Records with a destructor table are not standard-layout; our compiler places their fields as
// the plain structs would be placed, which is what these checks hold.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(void*) == 4);
static_assert(sizeof(Record) == 24 && offsetof(Record, kind) == 8 &&
              offsetof(Record, handle) == 16);
static_assert(sizeof(ValueArray<uint8_t>) == 8 && sizeof(PtrArray<Record>) == 8);
static_assert(sizeof(Color) == 12 && offsetof(Color, index) == 8);
static_assert(sizeof(RootRecord) == 168);
static_assert(offsetof(RootRecord, version) == 24 && offsetof(RootRecord, fileName) == 28);
static_assert(offsetof(RootRecord, modelSpace) == 32 && offsetof(RootRecord, blocks) == 40);
static_assert(offsetof(RootRecord, layers) == 44 && offsetof(RootRecord, lineTypes) == 48);
static_assert(offsetof(RootRecord, textStyles) == 52 && offsetof(RootRecord, unused) == 56);
static_assert(offsetof(RootRecord, viewPorts) == 68 && offsetof(RootRecord, dictionary) == 72);
static_assert(offsetof(RootRecord, unitScale) == 80 && offsetof(RootRecord, basePoint) == 88);
static_assert(offsetof(RootRecord, axisX) == 112 && offsetof(RootRecord, axisY) == 136);
static_assert(offsetof(RootRecord, measurement) == 160);
static_assert(offsetof(RootRecord, insertionUnits) == 164);
static_assert(sizeof(BlockRecord) == 88 && offsetof(BlockRecord, name) == 24);
static_assert(offsetof(BlockRecord, comment) == 28 && offsetof(BlockRecord, xrefPath) == 32);
static_assert(offsetof(BlockRecord, entities) == 36 && offsetof(BlockRecord, origin) == 40);
static_assert(offsetof(BlockRecord, bytes) == 64 && offsetof(BlockRecord, reserved) == 72);
static_assert(offsetof(BlockRecord, flags) == 80);
static_assert(sizeof(LayerRecord) == 72 && offsetof(LayerRecord, name) == 24);
static_assert(offsetof(LayerRecord, description) == 28 && offsetof(LayerRecord, lineType) == 32);
static_assert(offsetof(LayerRecord, secondRef) == 40 && offsetof(LayerRecord, color) == 48);
static_assert(offsetof(LayerRecord, lineWeight) == 60 && offsetof(LayerRecord, flags) == 64);
static_assert(sizeof(LineTypeRecord) == 48 && offsetof(LineTypeRecord, name) == 24);
static_assert(offsetof(LineTypeRecord, description) == 28);
static_assert(offsetof(LineTypeRecord, length) == 32 && offsetof(LineTypeRecord, dashes) == 40);
static_assert(sizeof(DashRecord) == 64 && offsetof(DashRecord, text) == 8);
static_assert(offsetof(DashRecord, scale) == 16 && offsetof(DashRecord, rotation) == 24);
static_assert(offsetof(DashRecord, offset) == 32 && offsetof(DashRecord, length) == 48);
static_assert(offsetof(DashRecord, shapeNr) == 56 && offsetof(DashRecord, flags) == 60);
static_assert(sizeof(TextStyleRecord) == 88 && offsetof(TextStyleRecord, name) == 24);
static_assert(offsetof(TextStyleRecord, fontFile) == 28);
static_assert(offsetof(TextStyleRecord, bigFontFile) == 32);
static_assert(offsetof(TextStyleRecord, firstSize) == 40);
static_assert(offsetof(TextStyleRecord, secondSize) == 48);
static_assert(offsetof(TextStyleRecord, flags) == 56 && offsetof(TextStyleRecord, angle) == 72);
static_assert(offsetof(TextStyleRecord, font) == 80);
static_assert(sizeof(FontRecord) == 20 && offsetof(FontRecord, pitchAndFamily) == 16);
static_assert(sizeof(ViewPortRecord) == 64 && offsetof(ViewPortRecord, name) == 24);
static_assert(offsetof(ViewPortRecord, centre) == 32 && offsetof(ViewPortRecord, width) == 48);
static_assert(offsetof(ViewPortRecord, height) == 56);
static_assert(sizeof(DictionaryRecord) == 32 && offsetof(DictionaryRecord, entries) == 24);
static_assert(sizeof(DictEntry) == 8 && offsetof(DictEntry, value) == 4);
static_assert(sizeof(MLineStyleRecord) == 96 && offsetof(MLineStyleRecord, name) == 24);
static_assert(offsetof(MLineStyleRecord, description) == 28);
static_assert(offsetof(MLineStyleRecord, secondAngle) == 32);
static_assert(offsetof(MLineStyleRecord, firstAngle) == 40);
static_assert(offsetof(MLineStyleRecord, fill) == 48);
static_assert(offsetof(MLineStyleRecord, flagBits) == 60);
static_assert(offsetof(MLineStyleRecord, elements) == 92);
static_assert(sizeof(MLineElementRecord) == 32 && offsetof(MLineElementRecord, color) == 8);
static_assert(offsetof(MLineElementRecord, offset) == 24);
static_assert(sizeof(ExportContext) == 64 && offsetof(ExportContext, scale) == 24);
static_assert(offsetof(ExportContext, localOffset) == 32);
static_assert(offsetof(ExportContext, rotation) == 48);
static_assert(offsetof(ExportContext, modelScale) == 56);
static_assert(sizeof(EntityRecord) == 80 && offsetof(EntityRecord, layer) == 24);
static_assert(offsetof(EntityRecord, lineType) == 32 && offsetof(EntityRecord, color) == 40);
static_assert(offsetof(EntityRecord, lineWeight) == 52 && offsetof(EntityRecord, flags) == 56);
static_assert(offsetof(EntityRecord, lineTypeScale) == 64);
static_assert(offsetof(EntityRecord, context) == 72 && offsetof(EntityRecord, transform) == 76);
static_assert(sizeof(LineRecord) == 160 && offsetof(LineRecord, start) == 80);
static_assert(offsetof(LineRecord, end) == 104 && offsetof(LineRecord, normal) == 128);
static_assert(offsetof(LineRecord, thickness) == 152);
static_assert(sizeof(TextRecord) == 224 && offsetof(TextRecord, style) == 80);
static_assert(offsetof(TextRecord, contents) == 88 && offsetof(TextRecord, position) == 96);
static_assert(offsetof(TextRecord, alignment) == 120 && offsetof(TextRecord, normal) == 144);
static_assert(offsetof(TextRecord, oblique) == 168 && offsetof(TextRecord, height) == 176);
static_assert(offsetof(TextRecord, rotation) == 184 && offsetof(TextRecord, spare) == 192);
static_assert(offsetof(TextRecord, widthFactor) == 200);
static_assert(offsetof(TextRecord, verticalMode) == 208);
static_assert(offsetof(TextRecord, horizontalMode) == 212 && offsetof(TextRecord, flags2) == 216);
static_assert(sizeof(AttributeRecord) == 240 && offsetof(AttributeRecord, tag) == 224);
static_assert(offsetof(AttributeRecord, value) == 228 && offsetof(AttributeRecord, flags3) == 232);
static_assert(sizeof(AttrDefRecord) == 240 && offsetof(AttrDefRecord, tag) == 224);
static_assert(offsetof(AttrDefRecord, prompt) == 228);
static_assert(offsetof(AttrDefRecord, fieldLength) == 232);
static_assert(offsetof(AttrDefRecord, flags3) == 236);
static_assert(sizeof(BlockRefRecord) == 200 && offsetof(BlockRefRecord, block) == 80);
static_assert(offsetof(BlockRefRecord, position) == 88 && offsetof(BlockRefRecord, scale) == 112);
static_assert(offsetof(BlockRefRecord, rotation) == 136);
static_assert(offsetof(BlockRefRecord, normal) == 144);
static_assert(offsetof(BlockRefRecord, attributes) == 168);
static_assert(offsetof(BlockRefRecord, columns) == 172 && offsetof(BlockRefRecord, rows) == 176);
static_assert(offsetof(BlockRefRecord, columnSpacing) == 184);
static_assert(offsetof(BlockRefRecord, rowSpacing) == 192);
static_assert(sizeof(ArcRecord) == 160 && offsetof(ArcRecord, centre) == 80);
static_assert(offsetof(ArcRecord, normal) == 104 && offsetof(ArcRecord, startAngle) == 128);
static_assert(offsetof(ArcRecord, endAngle) == 136 && offsetof(ArcRecord, radius) == 144);
static_assert(offsetof(ArcRecord, thickness) == 152);
static_assert(sizeof(CircleRecord) == 144 && offsetof(CircleRecord, radius) == 128);
static_assert(offsetof(CircleRecord, thickness) == 136);
static_assert(sizeof(EllipseRecord) == 176 && offsetof(EllipseRecord, majorAxis) == 128);
static_assert(offsetof(EllipseRecord, radiusRatio) == 152);
static_assert(offsetof(EllipseRecord, startAngle) == 160);
static_assert(offsetof(EllipseRecord, endAngle) == 168);
static_assert(sizeof(PointRecord) == 144 && offsetof(PointRecord, thickness) == 128);
static_assert(offsetof(DimensionRecord, normal) == 80 &&
              offsetof(DimensionRecord, position) == 104);
static_assert(offsetof(DimensionRecord, rotation) == 128);
static_assert(offsetof(DimensionRecord, textMiddle) == 144);
static_assert(offsetof(DimensionRecord, measurement) == 176);
static_assert(offsetof(DimensionRecord, block) == 184 && offsetof(DimensionRecord, points) == 192);
static_assert(offsetof(PointRecord, spare) == 136);
static_assert(sizeof(XLineRecord) == 128 && offsetof(XLineRecord, direction) == 104);
static_assert(sizeof(SplineRecord) == 176 && offsetof(SplineRecord, controlPoints) == 84);
static_assert(offsetof(SplineRecord, knots) == 88 && offsetof(SplineRecord, weights) == 92);
static_assert(offsetof(SplineRecord, startTangent) == 96);
static_assert(offsetof(SplineRecord, endTangent) == 120);
static_assert(offsetof(SplineRecord, fitTolerance) == 144);
static_assert(offsetof(SplineRecord, knotTolerance) == 160);
static_assert(offsetof(SplineRecord, degree) == 168 && offsetof(SplineRecord, flags2) == 172);
static_assert(sizeof(BulgeVertex) == 40);
static_assert(sizeof(PolylineRecord) == 136 && offsetof(PolylineRecord, thickness) == 104);
static_assert(offsetof(PolylineRecord, elevation) == 112);
static_assert(offsetof(PolylineRecord, constantWidth) == 120);
static_assert(offsetof(PolylineRecord, flags2) == 128);
static_assert(offsetof(PolylineRecord, vertices) == 132);
static_assert(sizeof(Polyline2dVertex) == 64 && offsetof(Polyline2dVertex, flags) == 56);
static_assert(sizeof(Polyline2dRecord) == 144 && offsetof(Polyline2dRecord, values) == 104);
static_assert(offsetof(Polyline2dRecord, thickness) == 120);
static_assert(offsetof(Polyline2dRecord, elevation) == 128);
static_assert(offsetof(Polyline2dRecord, flags2) == 136);
static_assert(offsetof(Polyline2dRecord, vertices) == 140);
static_assert(sizeof(FlagVertex) == 32 && offsetof(FlagVertex, flag) == 24);
static_assert(sizeof(Polyline3dRecord) == 88 && offsetof(Polyline3dRecord, vertices) == 84);
static_assert(sizeof(TraceRecord) == 120 && offsetof(TraceRecord, normal) == 88);
static_assert(offsetof(TraceRecord, corners) == 112);
static_assert(sizeof(FaceCorner) == 32 && offsetof(FaceCorner, edge) == 24);
static_assert(sizeof(FaceRecord) == 88 && offsetof(FaceRecord, corners) == 80);
static_assert(sizeof(MeshFace) == 16);
static_assert(sizeof(PolyFaceMeshRecord) == 88 && offsetof(PolyFaceMeshRecord, faces) == 84);
static_assert(sizeof(PolygonMeshRecord) == 112 && offsetof(PolygonMeshRecord, nSize) == 84);
static_assert(offsetof(PolygonMeshRecord, mDensity) == 88);
static_assert(offsetof(PolygonMeshRecord, flags2) == 96);
static_assert(offsetof(PolygonMeshRecord, vertices) == 100);
static_assert(offsetof(PolygonMeshRecord, graphics) == 104);
static_assert(sizeof(MTextRecord) == 200 && offsetof(MTextRecord, style) == 80);
static_assert(offsetof(MTextRecord, position) == 88 && offsetof(MTextRecord, second) == 112);
static_assert(offsetof(MTextRecord, contents) == 136 && offsetof(MTextRecord, graphics) == 140);
static_assert(offsetof(MTextRecord, geometry) == 144 && offsetof(MTextRecord, values) == 184);
static_assert(offsetof(MTextRecord, graphicsBlock) == 168);
static_assert(sizeof(LeaderRecord) == 128 && offsetof(LeaderRecord, firstRef) == 80);
static_assert(offsetof(LeaderRecord, secondRef) == 88 && offsetof(LeaderRecord, vertices) == 96);
static_assert(offsetof(LeaderRecord, annoHeight) == 104);
static_assert(offsetof(LeaderRecord, annoWidth) == 112);
static_assert(offsetof(LeaderRecord, annoType) == 120);
static_assert(sizeof(MLineParametersRecord) == 8);
static_assert(offsetof(MLineParametersRecord, segments) == 4);
static_assert(sizeof(MLineVertexRecord) == 80 && offsetof(MLineVertexRecord, axis) == 24);
static_assert(offsetof(MLineVertexRecord, miter) == 48);
static_assert(offsetof(MLineVertexRecord, parameters) == 72);
static_assert(sizeof(MLineRecord) == 136 && offsetof(MLineRecord, style) == 80);
static_assert(offsetof(MLineRecord, vertices) == 88 && offsetof(MLineRecord, normal) == 96);
static_assert(offsetof(MLineRecord, scale) == 120);
static_assert(offsetof(MLineRecord, justification) == 128);
static_assert(offsetof(MLineRecord, flags2) == 132);
static_assert(sizeof(ProxyRecord) == 104 && offsetof(ProxyRecord, graphics) == 80);
static_assert(offsetof(ProxyRecord, graphicsBlock) == 96);
static_assert(offsetof(ProxyRecord, className) == 84 && offsetof(ProxyRecord, dxfName) == 88);
static_assert(sizeof(PreviewPart) == 8 && sizeof(PreviewRecord) == 12);
#pragma GCC diagnostic pop
#endif

}  // namespace velkdwg
