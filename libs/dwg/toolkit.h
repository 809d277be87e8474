// The codec's one interface: both DWG routes read and write drawings through it. It offers what
// the route of the ACad3 model asks of a DWG toolkit (open a drawing and its external
// references, its header, its tables record by record, the entity lists of its blocks, the class
// numbers, the chained data of an entity; a new drawing filled with handles, table records,
// entities and data streams, saved as DWG, DXF or DXB of a version), and what the exchange
// library needs besides (the whole model, the preview picture, the file's version). Every file
// byte and every block of memory go through the host functions (host.h).
//
// DWG is read for R13, R14, 2000, 2004 and 2007 (AC1012 to AC1021) and written for R13 to 2007
// (AC1012 to AC1021); other releases are refused with their name. DXF is read from R12 to 2018
// (AC1009 to AC1032), ASCII and binary, and written for R12, R13, R14, 2000, 2004 and 2007.
#pragma once

#include "libs/dwg/model.h"

#include <cstdint>
#include <utility>

namespace dwg {

enum Error : int32_t {
    kOk = 0,
    kCannotOpen = 1,         // the file cannot be opened or read
    kNotADrawing = 2,        // neither DWG nor DXF
    kVersionRefused = 3,     // a release the codec does not read or write (the text names it)
    kDamaged = 4,            // the file does not hold together
    kNoMemory = 5,           // a block of memory was refused
    kCannotWrite = 6,        // the target cannot be written; an old file is left as it was
    kBadArgument = 7,        // a null drawing, an unknown table, a missing block
    kNameTaken = 8,          // a table record of that name exists
    kVersionNotWritten = 9,  // an export to a release the codec does not write (nothing written)
};

enum class FileKind : int16_t {
    Dwg = 0,
    Dxf = 1,
    Dxb = 2,
};

// Told at once of a failure of the kinds a host may want to hear of: 1 a file that could not be
// read, 2 memory refused, 4 a write given up, 6 damaged data (3, a full disk, and 5, an overrun,
// are the host's own). The answer is the host's; the call fails either way.
using CriticalErrorFn = int16_t (*)(int32_t code);
void SetCriticalErrorHandler(CriticalErrorFn handler);

// The last error of the calling program's last call, and its text (English).
int32_t LastError();
const char* LastErrorText();
// The C runtime's error number (errno) of the file step a failed save stopped at: ENOENT no
// folder, EACCES refused, EBUSY held by another program, ENOSPC disk full; 0 when the last call
// failed elsewhere or did not fail.
int32_t LastSystemError();
// The text of an error for a user, in English (language 0) or German (1); a refused release is
// named and DXF suggested. `version` is the release the error is about (Version::Unknown: none).
Str ErrorMessage(int32_t error, Version version, int language);
// The release of the last refusal or file read.
Version LastVersion();

// ---- set-up ----

// The codec's data file (the installation's bin/win32/adinit.dat) must be there and name the
// codec: a program that cannot find it is told so (kCannotOpen, kNotADrawing for a file that
// names another kit). Reading and writing do not depend on it.
bool InitCodec(const char* dataFile);
// Whether the data file was found since the start or the last CloseCodec.
bool IsCodecReady();

// The routines a drawing's bytes come in and go out through: the host's (host.h) until a program
// sets up its own. Null, or a table that lacks a routine, puts the host's back.
struct InputRoutines {
    void* (*open)(const char* path);  // null: no file
    int32_t (*length)(void* stream);  // bytes, -1 when not known
    int32_t (*read)(void* buffer, int32_t itemSize, int32_t itemCount, void* stream);
    int32_t (*close)(void* stream);
};
struct OutputRoutines {
    void* (*open)(const char* path, const char* mode);
    int32_t (*write)(const void* data, int32_t itemSize, int32_t itemCount, void* stream);
    int32_t (*close)(void* stream);                       // 0 when every byte reached the file
    int32_t (*rename)(const char* from, const char* to);  // 0: the target replaced in one step
    int32_t (*remove)(const char* path);                  // 0 when removed
};
void SetupInput(const InputRoutines* routines);
void SetupOutput(const OutputRoutines* routines);
// Everything set up undone: the host's routines again, no critical-error handler, the data file
// to be checked anew.
void CloseCodec();

// ---- reading ----

struct OpenOptions {
    int32_t codePage = 1252;  // the code page texts are delivered in
};

// A DWG or DXF file (told by its content); null on failure (LastError). A drawing whose damaged
// objects were skipped opens with `recovered` set.
Drawing* OpenDrawing(const char* path, const OpenOptions* options = nullptr);
Drawing* ReadDrawingBytes(const uint8_t* bytes, size_t length, const OpenOptions* options);
// Closes a drawing and every external reference opened from it.
void CloseDrawing(Drawing* drawing);
// An external reference of a drawing: kept with its parent, the same path opened again gives the
// same drawing; closed with the parent. Null when it cannot be read.
Drawing* OpenExternalReference(Drawing* parent, const char* path);

// The header record: the values a route keeps of a drawing's header.
struct HeaderRecord {
    Version version = Version::Unknown;
    int32_t codePage = 0;  // the file's Windows code page
    Vec3 insertionBase, extentsMin, extentsMax;
    Vec2 limitsMin, limitsMax;
    double lineTypeScale = 1, textSize = 2.5, dimensionScale = 1;
    int16_t insertionUnits = 0, measurement = 0;
    Handle currentLayer = 0, handleSeed = 0;
    Vec2 viewCentre;  // of the *ACTIVE viewport
    double viewHeight = 1, viewAspect = 1;
};
HeaderRecord GetHeaderRecord(const Drawing* drawing);

enum class Table : int16_t {
    LineType,
    Layer,
    TextStyle,
    DimStyle,
    Viewport,
    Block,
    View,
    Ucs,
    AppId,
};
struct TableCursor {
    const Drawing* drawing = nullptr;
    Table table = Table::Layer;
    size_t next = 0;
};
int32_t TableCount(const Drawing* drawing, Table table);
TableCursor StartTable(const Drawing* drawing, Table table);
// The next record of the table, or null at its end; the pointer's type follows the table:
// LineType, Layer, TextStyle, DimStyle, ViewportRecord, Block, View, Ucs, AppId.
const void* NextRecord(TableCursor& cursor);

struct LayerState {
    bool on = true, frozen = false, locked = false, frozenInNewViewports = false;
};
LayerState GetLayerState(const Drawing* drawing, Handle layer);

// Entity lists: model space, or a block's own list.
struct EntityList {
    const Vec<Entity>* entities = nullptr;
    size_t next = 0;
};
EntityList ModelSpaceEntities(const Drawing* drawing);
EntityList BlockEntities(const Drawing* drawing, Handle block);
void Rewind(EntityList& list);
// The type code of the next entity (0 at the end of the list) and the entity itself.
int32_t NextEntity(const Drawing* drawing, EntityList& list, const Entity** entity);

// The type code the file gives an entity: its kind, and for class-based kinds the drawing's
// class number (ClassNumber).
int32_t TypeCode(const Drawing* drawing, const Entity& entity);
// The class number of a DXF class name; for LWPOLYLINE, HATCH and ARCALIGNEDTEXT, which a drawing
// may hold as fixed types, the kind's own number (10000, 10002, 10001) when the drawing lists no
// class of that name, so that it matches TypeCode; 0 for another name the drawing lacks.
int16_t ClassNumber(const Drawing* drawing, const char* dxfName);
// Whether the codec knows the entity kind of a type code (a proxy's class is not known).
bool IsKnownClass(const Drawing* drawing, int32_t typeCode);

// ---- chained data ----

// A stream of bytes, written and read in the layouts doc/dwg.md gives per kind: what a writer
// fills for an entity, and what the chained-data reader delivers of it.
class DataStream {
public:
    explicit DataStream(size_t chunk = 4096) { bytes_.reserve(chunk); }
    void WriteBytes(const void* data, size_t length);
    void WriteDouble(double v) { WriteBytes(&v, 8); }
    void WriteShort(int16_t v) { WriteBytes(&v, 2); }
    void WriteLong(int32_t v) { WriteBytes(&v, 4); }
    void WriteByte(uint8_t v) { WriteBytes(&v, 1); }
    void WritePoint2(Vec2 p)
    {
        WriteDouble(p.x);
        WriteDouble(p.y);
    }
    void WritePoint3(Vec3 p)
    {
        WriteDouble(p.x);
        WriteDouble(p.y);
        WriteDouble(p.z);
    }
    // A text: its length (32-bit) and bytes.
    void WriteText(const char* text, size_t length);

    // Reads answer false, and leave the value, when the stream has too few bytes left.
    bool ReadBytes(void* data, size_t length);
    bool ReadDouble(double* v) { return ReadBytes(v, 8); }
    bool ReadShort(int16_t* v) { return ReadBytes(v, 2); }
    bool ReadLong(int32_t* v) { return ReadBytes(v, 4); }
    bool ReadByte(uint8_t* v) { return ReadBytes(v, 1); }
    bool ReadPoint2(Vec2* p);
    bool ReadPoint3(Vec3* p);
    bool ReadText(Str* text);
    size_t Left() const { return bytes_.size() - read_; }
    void RewindRead() { read_ = 0; }
    const Vec<uint8_t>& Bytes() const { return bytes_; }

private:
    Vec<uint8_t> bytes_;
    size_t read_ = 0;
};

// The chained data of an entity: spline knots, control points (with weights) and fit points;
// the SAT lines of REGION, 3DSOLID and BODY; the pieces of an MTEXT's text; the vertices of an
// LWPOLYLINE; the vertices and segments of an MLINE; the paths, pattern lines and seeds of a
// HATCH; the vertices of a LEADER.
enum class Chain : int16_t {
    SplineKnots,
    SplineControlPoints,
    SplineFitPoints,
    AcisLines,
    MTextPieces,
    LwVertices,
    MLineVertices,
    HatchPaths,
    HatchPatternLines,
    HatchSeeds,
    LeaderVertices,
};
// Encodes the entity's chained data; an empty stream when the kind has no such chain.
DataStream OpenChain(const Entity& entity, Chain chain);
// Sets the entity's data from a stream in the same layout: the writers' way to hand over
// vertices, knots, lines and paths. False (and the entity unchanged) when the stream does not
// hold together.
bool SetChain(Entity& entity, Chain chain, DataStream& stream);

// The flags word of an LWPOLYLINE as DWG stores it: 4 constant width, 8 elevation, 16 bulges,
// 32 widths, 256 plinegen, 512 closed.
int16_t LwPolylineFlags(const LwPolylineData& p);

// ---- writing ----

// A new drawing of a version with the records every drawing has (NewDrawing in model.h).
Drawing* CreateDrawing(Version version);
Handle NewHandle(Drawing* drawing);
// Table records; a record without a handle gets a new one. Answers the record's handle, 0 when
// a record of that name exists (kNameTaken) or the arguments do not fit.
Handle AddLineType(Drawing* drawing, const LineType& record);
Handle AddLayer(Drawing* drawing, const Layer& record);
Handle AddTextStyle(Drawing* drawing, const TextStyle& record);
Handle AddDimStyle(Drawing* drawing, const DimStyle& record);
Handle AddBlock(Drawing* drawing, const Block& record);
// Adds blocks one after another as AddBlock does (the same names, numbers and handles), without
// going through all of the drawing's blocks for each: for a run of blocks in which nothing else
// changes the drawing (a plan of thousands of blocks grew with the square).
class BlockAdder {
public:
    // Without index, each add goes through the drawing's blocks as AddBlock does.
    explicit BlockAdder(Drawing* drawing, bool index = true) : d_(drawing), index_(index) { }
    Handle Add(const Block& record);

private:
    void Index();
    int Numbered(const Str& prefix);
    bool Taken(const char* name) const;
    Drawing* d_;
    bool index_;
    bool ready_ = false;        // the drawing completed by an add and its names indexed since
    HashMap<Str, char> names_;  // upper case
    Vec<std::pair<Str, int>> numbered_;  // per anonymous prefix, the names going on from it
};
// Replaces the record of the same handle (layer "0" of a new drawing, the *ACTIVE viewport).
bool ReplaceLayer(Drawing* drawing, const Layer& record);
bool ReplaceViewport(Drawing* drawing, const ViewportRecord& record);
Handle FindRecordByName(const Drawing* drawing, Table table, const char* name);
// Adds an entity at the end of a block's list (0: model space); one without a handle gets a new
// one, one without a layer layer "0". Answers its handle, 0 when the block is missing.
Handle AddEntity(Drawing* drawing, Handle block, const Entity& entity);
// The same, the entity moved in (its caller's copy left empty).
Handle AddEntity(Drawing* drawing, Handle block, Entity&& entity);

struct SaveOptions {
    int16_t dxfPrecision = 17;  // significant digits of DXF reals (17: exact)
    bool binaryDxf = false;     // binary DXF instead of ASCII
    bool thumbnail = true;      // keep the drawing's preview
    int32_t codePage = 1252;    // the code page the drawing's texts are in
};
// What a save did: what the version could not hold is counted, by kind.
struct SaveReport {
    int32_t written = 0;    // entities written
    int32_t converted = 0;  // written as something the version holds (R12: LWPOLYLINE...)
    int32_t dropped = 0;    // left out
    OrderedMap<Str, int32_t> droppedKinds;
    OrderedMap<Str, int32_t> convertedKinds;
};
// Saves a drawing as DWG, DXF or DXB of a version: into a temporary file beside the target, of a
// name no other save uses ("plan.3f9a01c2.dwg.~tmp"), renamed over the target when complete. DWG:
// AC1012, AC1014, AC1015, AC1018; DXF: AC1009, AC1012, AC1014, AC1015, AC1018, AC1021; DXB (version
// ignored). Other versions are refused before anything is written (kVersionNotWritten, the text
// lists what can be written).
bool SaveDrawing(Drawing* drawing, const char* path, FileKind kind, Version version,
                 const SaveOptions* options = nullptr, SaveReport* report = nullptr);
bool SaveDrawingBytes(Drawing* drawing, Vec<uint8_t>* out, FileKind kind, Version version,
                      const SaveOptions* options = nullptr, SaveReport* report = nullptr);
// Whether a kind and version can be written.
bool CanWrite(FileKind kind, Version version);
// The box of what the model space draws as a version holds it (Unknown: the drawing's own), in
// world coordinates (block references placed, curves along their points, texts by their
// insertion points and first line); false when it draws nothing. A save fills $EXTMIN and
// $EXTMAX with it when they hold no box.
bool ModelSpaceExtents(const Drawing* drawing, Vec3* lo, Vec3* hi, Version as = Version::Unknown);

// ---- previews and versions ----

// The file's release from its first bytes (DWG: the version string; DXF: $ACADVER), without
// reading the rest; Version::Unknown when it is neither.
Version ReadFileVersion(const char* path);
// The preview picture the file stores, as a BMP file's bytes (DWG: its thumbnail; DXF: its
// THUMBNAILIMAGE section). False when it has none.
bool ReadPreviewBmp(const char* path, Vec<uint8_t>* bmp);
// Writes that picture into a BMP file; false when the drawing has none or it cannot be written.
bool WritePreviewBmp(const char* drawingPath, const char* bmpPath);

}  // namespace dwg
