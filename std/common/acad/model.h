// The ACad3 model: one registry per program drawing of everything the imported DWG/DXF drawings
// hold besides their entities (blocks, layers, line types, text and dimension styles, the
// drawings themselves, aliases), found by handle, by name and by type. Records refer to each
// other only through handles, so that an item can be replaced under the same handle: every
// record that pointed at the old one then reaches the new one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Viz3IEntity;

enum ACad3ItemType : int32_t {
    kACad3NoItem = 0,
    kACad3BlockItem = 1,
    kACad3LayerItem = 2,
    kACad3DrawingItem = 3,
    kACad3LTypeItem = 4,
    kACad3StyleItem = 5,
    kACad3DimStyleItem = 6,
    kACad3AliasItem = 7,
};

// A handle names one registered record and its type (0 new, -1 removed). Handles are shared and
// never freed while the program runs: releasing a reference does nothing.
struct ACad3Handle {
    void* item = nullptr;
    int32_t type = 0;
    int32_t mark = 0;
    int32_t useCount = 0;
};

// The 8-byte handle of a file (or of a drawing-file save); all zero is no handle.
using ACad3Key = std::array<uint8_t, 8>;
ACad3Key ACad3KeyFromInt(uint64_t value);  // most significant byte first
bool IsZeroACad3Key(const ACad3Key& key);
uint32_t ACad3KeyHash(const ACad3Key& key);
const char* ACad3KeyText(const ACad3Key& key);
const char* ACad3HandleText(const ACad3Handle* handle);

struct ACad3KeyHasher {
    size_t operator()(const ACad3Key& key) const { return ACad3KeyHash(key); }
};
// File key -> handle (swapped for a fresh one per file read), handle -> record, and the writer's
// handle -> key.
struct ACad3AMap {
    std::unordered_map<ACad3Key, ACad3Handle*, ACad3KeyHasher> map;
};
struct ACad3HMap {
    std::unordered_map<const ACad3Handle*, void*> map;
};
struct ACad3RMap {
    std::unordered_map<const ACad3Handle*, ACad3Key> map;
};

ACad3Handle* NewACad3Handle();
ACad3Handle* ShareACad3Handle(ACad3Handle* handle);  // raises the use count; null stays null
void ACad3AMapPut(ACad3AMap* map, const ACad3Key& key, ACad3Handle* handle);
void ACad3MapPut(ACad3AMap* map, const ACad3Key& key, ACad3Handle* handle);  // no zero keys
ACad3Handle* ACad3AMapGet(const ACad3AMap* map, const ACad3Key& key);
void ACad3HMapPut(ACad3HMap* map, const ACad3Handle* handle, void* record);
void ACad3HMapRemove(ACad3HMap* map, const ACad3Handle* handle);
void* ACad3HMapGet(const ACad3HMap* map, const ACad3Handle* handle);
void ACad3RMapPut(ACad3RMap* map, const ACad3Handle* handle, const ACad3Key& key);
const ACad3Key* ACad3RMapGet(const ACad3RMap* map, const ACad3Handle* handle);

struct ACad3Point {
    double x = 0, y = 0, z = 0;
};
struct ACad3Point2 {
    double x = 0, y = 0;
};

// ---- entities ----

struct ACad3EntHeader {
    int16_t kind = 0;
    ACad3Handle* spare = nullptr;
    ACad3Handle* layer = nullptr;  // shared, counted
    ACad3Handle* ltype = nullptr;  // shared, counted
    ACad3Handle* third = nullptr;
    double thickness = 0;
    int16_t color = 256;  // 0 by block, 256 by layer
    ACad3Point extrusion {0, 0, 1};
    double second = 0;
    uint8_t flags = 0;  // 2 an extrusion was given, 4 hidden
    int16_t value16 = 0;
    int64_t value64 = 0;
    int64_t transient64 = 0;  // not kept in the drawing file
    ACad3Handle* trailing[2] = {nullptr, nullptr};
};

struct ACad3TextAttrs {
    double height = 0, rotation = 0, widthFactor = 1, oblique = 0;
    uint8_t generation = 0, hAlign = 0, vAlign = 0;
    ACad3Point2 alignment;
    ACad3Handle* style = nullptr;
};

struct ACad3Vertex {
    ACad3Point point;
    int32_t flags = 0;  // 16 spline frame, 64 and 128 polyface positions and faces
    double startWidth = 0, endWidth = 0;
    int32_t values[2] = {0, 0};
    double bulge = 0, tangent = 0;
    int32_t face[5] = {0, 0, 0, 0, 0};  // a polyface face: corner count and corner numbers
};

struct ACad3LwVertex {
    ACad3Point2 point;
    int32_t value = 0;
    double bulge = 0, startWidth = 0, endWidth = 0;
};

// A hatch's boundary, its pattern lines and its seeds, in the hatch's own plane.
struct ACad3HatchEdge {
    int16_t type = 1;           // 1 line, 2 circular arc, 3 elliptic arc, 4 spline
    ACad3Point2 a, b;           // line: start, end; arcs: centre, the ellipse's major axis
    double radius = 0;          // circular arc: radius; elliptic arc: the axis ratio
    double start = 0, end = 0;  // angles (radians) or parameters
    int16_t counterClockwise = 1;
    int32_t degree = 3;
    int16_t rational = 0, periodic = 0;
    std::vector<double> knots, weights;
    std::vector<ACad3Point2> controls;
};
struct ACad3HatchPath {
    int32_t flags = 0;  // 2 a polyline path
    int16_t hasBulge = 0, closed = 1;
    std::vector<ACad3Point2> points;
    std::vector<double> bulges;
    std::vector<ACad3HatchEdge> edges;
};
struct ACad3PatternLine {
    double angle = 0;
    ACad3Point2 base, offset;
    std::vector<double> dashes;
};
struct ACad3Hatch {
    ACad3Point elevation;
    std::string pattern;  // at most 512 characters
    int16_t solid = 1, associative = 0, style = 0, patternType = 1;
    double angle = 0, scale = 1;
    int16_t doubled = 0;
    double pixelSize = 0;
    std::vector<ACad3HatchPath> paths;
    std::vector<ACad3PatternLine> lines;
    std::vector<ACad3Point2> seeds;
};

// A multiline's segment: its position, the direction to the next one and its miter (the
// direction its element lines are offset along), and per element line its segment parameters
// (the first is the line's offset along the miter) and its area-fill parameters.
struct ACad3MlineSegment {
    ACad3Point position, direction, miter;
    std::vector<std::vector<double>> params, fills;
};

struct ACad3Ent;
using ACad3EntPtr = std::unique_ptr<ACad3Ent>;
using ACad3Ents = std::vector<ACad3EntPtr>;  // null cells are skipped everywhere

// One payload type with the fields of every kind that has one; a kind uses its own fields only.
struct ACad3Payload {
    ACad3Point p[4];  // line ends, centres, insertion points, corners, ray base and direction
    double d[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t i[6] = {0, 0, 0, 0, 0, 0};
    uint8_t b[2] = {0, 0};
    ACad3TextAttrs attrs;
    std::string text, tag, prompt;              // text, tag, prompt or default value
    std::vector<std::string> pieces;            // MTEXT pieces, ACIS lines
    std::vector<ACad3Vertex> vertices;          // polyline
    std::vector<ACad3LwVertex> lwVertices;      // LW polyline
    std::vector<ACad3Point> points, fitPoints;  // spline control and fit points
    std::vector<double> weights, knots;         // spline
    std::vector<ACad3MlineSegment> segments;    // multiline
    ACad3Handle* block = nullptr;               // insert and dimension block
    ACad3Handle* handle2 = nullptr;             // dimension style, MTEXT style
    ACad3Ents attribs;                          // an insert's attributes (kind 16)
    std::unique_ptr<ACad3Hatch> hatch;          // a hatch's data
    // An ACIS body's model from the outside converter, null until one came; kept with the body
    // (and its drawing file), shared by its copies and never changed.
    mutable std::shared_ptr<const Viz3IEntity> acis;
    ACad3Payload() = default;
    ACad3Payload(const ACad3Payload& other);
    ACad3Payload& operator=(const ACad3Payload&) = delete;
};

struct ACad3Ent {
    ACad3EntHeader header;
    std::unique_ptr<ACad3Payload> payload;  // null for kinds that have none
};

// Kinds as the toolkit numbers them; the class-based ones from 10000.
enum ACad3EntKind : int16_t {
    kACad3Line = 1,
    kACad3PointEnt = 2,
    kACad3Circle = 3,
    kACad3Ellipse = 5,
    kACad3Spline = 6,
    kACad3Text = 7,
    kACad3Arc = 8,
    kACad3Trace = 9,
    kACad3Region = 10,
    kACad3Solid = 11,
    kACad3BlockStart = 12,
    kACad3BlockEnd = 13,
    kACad3Insert = 14,
    kACad3Attdef = 15,
    kACad3Attrib = 16,
    kACad3SeqEnd = 17,
    kACad3Polyline = 19,
    kACad3VertexEnt = 20,
    kACad3Face3D = 22,
    kACad3Dimension = 23,
    kACad3Solid3D = 25,
    kACad3Ray = 26,
    kACad3Xline = 27,
    kACad3Mtext = 28,
    kACad3Tolerance = 30,
    kACad3Body = 35,
    kACad3Mline = 31,
    kACad3Leader = 29,
    kACad3LwPoly = 10000,
    kACad3Hatch = 10002,
};

// Whether the model keeps a payload of the kind (the loader drops the others).
bool HasACad3Payload(int16_t kind);
// A deep copy; null for null. The copy shares the layer and line-type handles (counted).
ACad3EntPtr CopyACad3Ent(const ACad3Ent* ent);
// Frees an entity and releases its counted handles.
void ACad3EntDelete(ACad3EntPtr ent);
// The display-name resource key of a kind ("ACad3TTLine"), "" for none.
const char* ACad3EntNameKey(int16_t kind);
// The kind's display name in the current language (StdCommon), "" for none.
const char* GetACad3EntName(const ACad3Ent* ent);

// ---- table records ----

struct ACad3Dash {
    double length = 0;
    int16_t value = 0;
    double d[4] = {0, 0, 0, 0};
    ACad3Handle* style = nullptr;
    int16_t v[2] = {0, 0};
};

struct ACad3BlockHeader {
    ACad3Key toolkit {};
    ACad3Key second {};
    uint8_t flags = 0;  // 4 an external reference
    std::string name;
    uint8_t skipByte = 0;
    int16_t value16 = 0;
    ACad3Handle* own = nullptr;
    uint8_t b1 = 0, b2 = 0;
    ACad3Handle* handle = nullptr;
    int64_t value64 = 0;
    std::string text;  // an external reference's path
};

struct ACad3BlockRec {
    ACad3BlockHeader header;
    ACad3Ents ents;
    ACad3Point base;
    ACad3Handle* drawing = nullptr;
    int32_t skip = 0;
};

struct ACad3LayerRec {
    ACad3Handle* spare = nullptr;
    int16_t flags = 0;
    int16_t color = 7;  // never negative
    uint8_t b = 0;
    std::string name;
    ACad3Handle* ltype = nullptr;
    ACad3Handle* own = nullptr;
    ACad3Handle* h1 = nullptr;
    int64_t value64 = 0;
    ACad3Handle* h2 = nullptr;
    int16_t v[2] = {0, 0};
    ACad3Handle* h3 = nullptr;
    int32_t on = 1, frozen = 0, locked = 0, frozenNew = 0;
    ACad3Handle* drawing = nullptr;
    int32_t show3D = 0;
    double floor = 0, height = 0;
};

// A stored value of a record whose fields the model keeps as given, in their stored order:
// b byte, s short, i int, d double, 2 and 3 points, S a text, h a handle, H the record's own
// handle.
struct ACad3Field {
    char type = 'i';
    double d[3] = {0, 0, 0};
    int32_t i = 0;
    std::string s;
    ACad3Handle* h = nullptr;
};
std::vector<ACad3Field> MakeACad3Fields(const char* layout);
extern const char* const kACad3ViewportLayout;
extern const char* const kACad3DimVarsLayout;

// The active viewport of a drawing, kept for the classes that show it.
struct ACad3ViewportRec {
    std::vector<ACad3Field> f = MakeACad3Fields(kACad3ViewportLayout);
    enum {
        kName = 4,
        kCorners = 5,
        kDirection = 11,
        kTarget = 12,
        kHeight = 13,
        kAspect = 14
    };
    const std::string& Name() const { return f[kName].s; }
    ACad3Handle* Own() const;
};

struct ACad3DrawingRec {
    ACad3Handle* own = nullptr;
    double unitCopy = 0.1;
    double unit = 0.001;  // metres per drawing unit
    double scale = 1;
    uint8_t b = 1;
    std::unique_ptr<ACad3ViewportRec> viewport;
    std::string path;  // at most 259 characters
    ACad3Handle* handle = nullptr;
    int32_t forceColor = -7;  // negative: no forced colour
    int32_t show = 1, hideEmptyLayers = 1, show3D = 1, linked = 0, word = 0, quality = 0;
    int32_t optimise3D = 0;
    double precision3D = 0.001;
    int32_t linkToFile = 0;
    double headerScale = 1;
    int32_t failed = 0, skip = 0;
    std::string id;  // a UUID in its 36-character text form
    ACad3DrawingRec();
    ACad3DrawingRec(const ACad3DrawingRec& other);
};

struct ACad3LTypeRec {
    ACad3Handle* drawing = nullptr;
    ACad3Key toolkit {};
    uint8_t b = 0;
    int16_t value16 = 0;
    std::string name, description;
    uint8_t b1 = 0, b2 = 0;
    int16_t dashCount = 0;
    double patternLength = 0;
    std::vector<ACad3Dash> dashes;  // at most 15
    ACad3Handle* own = nullptr;
    ACad3Handle* h1 = nullptr;
    std::string text;
    int64_t value64 = 0;
    ACad3Handle* h2 = nullptr;
};

struct ACad3StyleRec {
    ACad3Handle* drawing = nullptr;
    ACad3Key toolkit {};
    std::string font;
    uint8_t flag = 0;
    int16_t value16 = 0;
    uint8_t b1 = 0, b2 = 0;
    std::string name, bigFont;
    double d[4] = {0, 0, 0, 0};
    ACad3Handle* own = nullptr;
    ACad3Handle* h1 = nullptr;
    int64_t value64 = 0;
};

struct ACad3DimStyleRec {
    ACad3Key toolkit {};
    int16_t value16 = 0;
    uint8_t b1 = 0, b2 = 0;
    std::string name;
    std::vector<ACad3Field> vars = MakeACad3Fields(kACad3DimVarsLayout);
    ACad3Handle* own = nullptr;
    ACad3Handle* h1 = nullptr;
    ACad3Handle* h2 = nullptr;
    int32_t value32 = 0;
};

struct ACad3Alias {
    ACad3Handle* objhandle = nullptr;
    ACad3Handle* destination = nullptr;
    int32_t destinationType = 0;
};

// The value of a snapper's ACad3Data property: its entities and its drawing.
struct ACad3Data {
    ACad3Ents ents;
    uint8_t loaded = 0;
    ACad3Handle* drawingptr = nullptr;
    ACad3DrawingRec* drawing = nullptr;  // a cache of the look-up
};

// ---- the registry ----

struct ACad3Change {
    int32_t added = 0;
    ACad3Handle* handle = nullptr;
    const char* name = nullptr;
    int32_t type = 0;
    void* record = nullptr;
};
using ACad3ListenerFn = void (*)(const ACad3Change& change, void* user);

struct ACad3NameKey {
    std::string name;
    int32_t type = 0;
    bool operator==(const ACad3NameKey& o) const { return type == o.type && name == o.name; }
};
struct ACad3NameHasher {
    size_t operator()(const ACad3NameKey& key) const;
};

struct ACad3Model {
    ACad3Handle* scratch = nullptr;
    std::unique_ptr<ACad3AMap> amap {new ACad3AMap};
    ACad3HMap hmap;
    std::unordered_map<ACad3NameKey, void*, ACad3NameHasher> names;
    std::vector<void*> sets[8];  // by type, in registration order
    ACad3Handle* mainDrawing = nullptr;
    std::vector<std::pair<ACad3ListenerFn, void*>> listeners;
};

std::unique_ptr<ACad3Model> NewACad3Model();
void DeleteACad3Model(std::unique_ptr<ACad3Model> model);
// The program drawing's model (the kernel holds it; none at start).
ACad3Model* GetACad3Model();
void PutACad3Model(std::unique_ptr<ACad3Model> model);

ACad3Handle* NewACad3Handle(ACad3Model* model);
// Names that are kept out of the name map: empty, "*...", and "VELK_" with digits only.
bool IsUsableItemName(const char* name);
// 1 when registered; a null record or handle is reported and refused.
int32_t AddItem(ACad3Model* model, ACad3Handle* handle, const char* name, int32_t type,
                void* record, int32_t quiet);
void RemoveItem(ACad3Model* model, ACad3Handle* handle, const char* name, int32_t type,
                void* record, int32_t quiet);
int32_t AddBlockItem(ACad3Model* model, ACad3BlockRec* block);
int32_t AddLayerItem(ACad3Model* model, ACad3LayerRec* layer, int32_t quiet);
int32_t AddDrawingItem(ACad3Model* model, ACad3DrawingRec* drawing);
int32_t AddLTypeItem(ACad3Model* model, ACad3LTypeRec* ltype);
int32_t AddStyleItem(ACad3Model* model, ACad3StyleRec* style);
int32_t AddDimStyleItem(ACad3Model* model, ACad3DimStyleRec* style);
int32_t AddAlias(ACad3Model* model, ACad3Alias* alias);
// Unregisters and frees a record of a type.
void RemoveAndFreeItem(ACad3Model* model, int32_t type, void* record, int32_t quiet);

void* GetItem(const ACad3Handle* handle, int32_t type);
void* GetItemByName(const ACad3Model* model, const char* name, int32_t type);
template <class T> T* GetItemAs(const ACad3Handle* handle, int32_t type)
{
    return static_cast<T*>(GetItem(handle, type));
}
size_t ACad3ItemCount(const ACad3Model* model, int32_t type);
const std::vector<void*>& ACad3Items(const ACad3Model* model, int32_t type);
void SetMainACad3Drawing(ACad3Model* model, ACad3DrawingRec* drawing);
void AddACad3Listener(ACad3Model* model, void* user, ACad3ListenerFn fn);
void RemoveAllACad3Layers(ACad3Model* model, int32_t quiet);
void RemoveAllACad3Aliases(ACad3Model* model);
// The text form of a new identifier.
std::string NewACad3Id();

// Whether an entity is converted and shown: not hidden, on a layer that is on (inserts also on
// one that is off), not frozen and of a colour above 0.
int32_t IsACad3EntVisible(const ACad3Ent* ent, const ACad3LayerRec* layer);
// Whether a writer turns the kind's coordinates through the extrusion direction.
int32_t UsesACad3ExtrusionAxes(const ACad3Ent* ent);

// Use counts: how often each layer is used by the entities of a list, through inserts and
// dimension blocks at any depth; an entity on layer "0" inside an insert counts for the
// insert's layer. A block met again inside its own expansion is skipped.
void CountLayerUse(const ACad3Ents& ents, std::unordered_map<const ACad3LayerRec*, int64_t>* uses);
