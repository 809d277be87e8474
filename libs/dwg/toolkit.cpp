// The codec's interface (toolkit.h): files in and out through the host, the last error, table
// and entity cursors, and the records a writer adds.
#include "libs/dwg/codec.h"
#include "libs/dwg/host.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <random>

namespace dwg {

namespace {

// The outcome of the latest guarded call. Clear resets every field but version, so LastVersion
// still answers after a later call that succeeds without reading a drawing.
struct LastState {
    int32_t error = kOk;
    Version version = Version::Unknown;
    // Filled through snprintf, which cuts long text and ends it with a zero. The messages quote at
    // most 180 characters of a path, so the words around it still fit.
    char text[240] = "";
    int32_t system = 0;  // errno of the file step that failed
};
// One state for the whole codec, not one for each drawing or thread: the next guarded call
// replaces what is here. Read the error before calling anything else.
LastState last;
CriticalErrorFn critical = nullptr;
// Reported by IsCodecReady; the open and save functions below do not test it.
bool ready = false;

const InputRoutines kHostInput {&ACad3HostOpenRead, &ACad3HostFileLength, &ACad3HostRead,
                                &ACad3HostClose};
const OutputRoutines kHostOutput {&ACad3HostOpen, &ACad3HostWrite, &ACad3HostClose,
                                  &ACad3HostRename, &ACad3HostRemove};
// The routines in force, copied in as whole tables by SetupInput and SetupOutput. Do not exchange
// them while a file is open, since the handle must go back to the table that opened it.
InputRoutines in = kHostInput;
OutputRoutines out = kHostOutput;

// Turns an error into the number the handler expects. Errors outside the four listed give 0, for
// which the handler is not called: a refused version, for instance, is no critical error.
void TellCritical(int32_t error)
{
    const int32_t code = error == kCannotOpen    ? 1
                         : error == kNoMemory    ? 2
                         : error == kCannotWrite ? 4
                         : error == kDamaged     ? 6
                                                 : 0;
    if (code && critical) critical(code);
}

// Leaves last.version alone on purpose of LastVersion: OpenExternalReference runs a second guarded
// step after the open, and the version read must outlast it.
void Clear()
{
    last.error = kOk;
    last.text[0] = 0;
    last.system = 0;
}

// Does not touch last.system. FailFileStep stores the system's number before it throws, and Guard
// then comes here with the failure, so resetting it would lose that number.
void Set(int32_t error, Version v, const char* text)
{
    last.error = error;
    last.version = v;
    snprintf(last.text, sizeof last.text, "%s", text);
}

// Runs a body; a failure becomes the last error.
template <class F> bool Guard(F&& body)
{
    Clear();
    // Two kinds of exception end here, Failure and bad_alloc. Any other one passes through to the
    // caller, with the last error still at kOk.
    try {
        body();
        return true;
    } catch (const detail::Failure& f) {
        Set(f.code, f.version, f.text);
    } catch (const std::bad_alloc&) {
        Set(kNoMemory, Version::Unknown, "Not enough memory");
    }
    // Called after Set, so a handler that asks for LastError or LastErrorText gets the failure it
    // is being told about.
    TellCritical(last.error);
    return false;
}

// The whole file through the host; its size is checked before anything is allocated.
void ReadFileBytes(const char* path, Vec<uint8_t>& bytes)
{
    if (!path || !*path) detail::Fail(kCannotOpen, "No file name");
    void* f = in.open(path);
    if (!f) detail::Fail(kCannotOpen, "Cannot open \"%.180s\"", path);
    int32_t length = in.length(f);
    // A negative length is how the host's routine reports failure. It must be caught before the
    // cast to size_t below, which would turn -1 into a huge size.
    if (length < 0) {
        in.close(f);
        detail::Fail(kCannotOpen, "Cannot read \"%.180s\"", path);
    }
    // The file handle is a bare pointer that nothing closes by itself. If the buffer cannot be
    // had, close it here and let the exception go on to Guard.
    try {
        bytes.resize(size_t(length));
    } catch (...) {
        in.close(f);
        throw;
    }
    // An empty file skips the read and counts as read in full, 0 of 0 bytes; whether that is a
    // drawing is for the caller to judge.
    int32_t got = length ? in.read(bytes.data(), 1, length, f) : 0;
    in.close(f);
    // Checked after the close, so that a short read leaves no open handle behind. Fewer bytes than
    // the length promised is a failure, never a shorter drawing.
    if (got != length) detail::Fail(kCannotOpen, "Cannot read \"%.180s\"", path);
}

// The first bytes only (versions and previews of DWG files need no more).
size_t ReadFileStart(const char* path, uint8_t* buffer, size_t size)
{
    // Failures here give 0 bytes and leave the last error as it was, unlike ReadFileBytes, which
    // throws.
    if (!path || !*path) return 0;
    void* f = in.open(path);
    if (!f) return 0;
    int32_t got = in.read(buffer, 1, int32_t(size), f);
    in.close(f);
    return got > 0 ? size_t(got) : 0;
}

void ReadInto(const uint8_t* bytes, size_t length, Drawing& d, const OpenOptions* options)
{
    // Without options the code page is 1252, the same default the callers store in the drawing.
    int32_t cp = options ? options->codePage : 1252;
    if (detail::LooksLikeDwg(bytes, length))
        detail::ReadDwg(bytes, length, d, cp);
    else if (detail::LooksLikeDxf(bytes, length))
        detail::ReadDxf(bytes, length, d, cp);
    else
        detail::Fail(kNotADrawing, "The file is neither a DWG nor a DXF drawing");
    // Runs after either reader, so the rest of the codec gets drawings of both formats in the same
    // completed state.
    CompleteDrawing(d);
}

template <class T> int32_t CountOf(const Vec<T>& v) { return int32_t(v.size()); }

}  // namespace

namespace detail {

// The way out for errors inside a guarded body: it never returns, and Guard turns what it throws
// into the last error. Call it only below a Guard, or the Failure reaches the program.
void Fail(Error code, const char* format, ...)
{
    Failure f;
    f.code = code;
    f.version = Version::Unknown;
    va_list args;
    va_start(args, format);
    vsnprintf(f.text, sizeof f.text, format, args);
    va_end(args);
    throw f;
}

// Throws like Fail but carries the version along, so that LastVersion and ErrorMessage can name
// the release that was refused.
void Refuse(Version v)
{
    Failure f;
    f.code = kVersionRefused;
    f.version = v;
    if (v == Version::Unknown)
        snprintf(f.text, sizeof f.text, "The drawing is of a DWG release older than Release 2.10");
    else
        snprintf(f.text, sizeof f.text, "DWG of %s (%s) is not read", ReleaseName(v),
                 VersionString(v));
    throw f;
}

// A name not seen before starts at 0 through operator[], so its first count is 1.
void Count(OrderedMap<Str, int32_t>& counts, const char* name) { counts[Str(name)]++; }

// Puts the 14-byte BMP file header before a bitmap that lacks one. On input that is too short or
// contradicts itself, bmp is left empty, and callers take empty to mean no picture.
void BmpFromDib(const uint8_t* dib, size_t length, Vec<uint8_t>& bmp)
{
    bmp.clear();
    if (length < 40) return;
    uint32_t headerSize, bitCount, colours;
    // Fields are copied out with memcpy because dib may start at any address, where a direct
    // 32-bit read need not be allowed.
    memcpy(&headerSize, dib, 4);
    uint16_t bits;
    memcpy(&bits, dib + 14, 2);
    bitCount = bits;
    memcpy(&colours, dib + 32, 4);
    if (headerSize < 40 || headerSize > length) return;
    // A colour count of 0 means the full palette for the depth: 8 bits give 256 entries, 4 bits
    // give 16. Above 8 bits, 0 means no palette.
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    // Where the pixels begin, counted from the start of the file. A 40-byte header at 8 bits gives
    // 14 + 40 + 256 * 4 = 1078; at 24 bits without a palette it is 54. The sum is made in 64 bits
    // so that a wild colour count cannot wrap round and pass the test below.
    uint64_t offset = 14 + uint64_t(headerSize) + uint64_t(colours) * 4;
    if (offset > 14 + length) return;
    uint32_t fileSize = uint32_t(14 + length);
    // The bytes not named start as zero; the size goes in at 2 and the pixel offset at 10, leaving
    // the reserved four between them at zero.
    uint8_t head[14] = {'B', 'M'};
    memcpy(head + 2, &fileSize, 4);
    uint32_t off = uint32_t(offset);
    memcpy(head + 10, &off, 4);
    bmp.assign(head, head + 14);
    bmp.insert(bmp.end(), dib, dib + length);
}

}  // namespace detail

void SetCriticalErrorHandler(CriticalErrorFn handler) { critical = handler; }

int32_t LastError() { return last.error; }
const char* LastErrorText() { return last.text; }
// The number of the file step that failed, or 0 when the last call succeeded. Failures other than
// those raised through FailFileStep do not set it.
int32_t LastSystemError() { return last.error == kOk ? 0 : last.system; }
Version LastVersion() { return last.version; }

// Builds the text for the user from its arguments alone, not from the last error, so a caller
// passes LastError() and LastVersion(). Language 1 is German and every other value English. v
// matters only for the two version errors.
Str ErrorMessage(int32_t error, Version v, int language)
{
    char buf[400];
    bool de = language == 1;
    switch (error) {
    case kOk:
        return Str();
    case kCannotOpen:
        return Str(de ? "Die Datei kann nicht gelesen werden." : "The file cannot be read.");
    case kNotADrawing:
        return Str(de ? "Die Datei ist weder eine DWG- noch eine DXF-Zeichnung."
                      : "The file is neither a DWG nor a DXF drawing.");
    case kVersionRefused:
        // An unknown version has no release to name, so this text describes the range that is read
        // instead of quoting a name and version string.
        if (v == Version::Unknown)
            snprintf(buf, sizeof buf, "%s",
                     de ? "Die Zeichnung ist eine DWG-Datei eines Release vor Release 2.10 oder "
                          "eines unbekannten Release; DWG wird von Release 2.10 bis Release 12 "
                          "und von Release 13 bis AutoCAD 2007 gelesen. Speichern Sie die "
                          "Zeichnung in Ihrem CAD-Programm als DXF und importieren Sie die "
                          "DXF-Datei."
                        : "The drawing is a DWG file of a release older than Release 2.10 or of "
                          "an unknown release; DWG is read of Release 2.10 to Release 12 and of "
                          "Release 13 to AutoCAD 2007. Save the drawing as DXF in your CAD "
                          "program and import the DXF file.");
        else if (de)
            snprintf(buf, sizeof buf,
                     "Die Zeichnung ist eine DWG-Datei von %s (%s); DWG wird von Release 2.10 "
                     "bis Release 12 und von Release 13 bis AutoCAD 2007 gelesen. Speichern Sie "
                     "die Zeichnung in Ihrem CAD-Programm als DXF und importieren Sie die "
                     "DXF-Datei.",
                     ReleaseName(v), VersionString(v));
        else
            snprintf(buf, sizeof buf,
                     "The drawing is a DWG file of %s (%s); DWG is read of Release 2.10 to "
                     "Release 12 and of Release 13 to AutoCAD 2007. Save the drawing as DXF in "
                     "your CAD program and import the DXF file.",
                     ReleaseName(v), VersionString(v));
        return Str(buf);
    case kVersionNotWritten:
        if (de)
            snprintf(buf, sizeof buf,
                     "Eine Zeichnung von %s (%s) kann nicht geschrieben werden; nichts wurde "
                     "geschrieben. Geschrieben werden DWG als Release 12, Release 13, Release "
                     "14, AutoCAD 2000, AutoCAD 2004 und AutoCAD 2007 und DXF als R12, R13, R14, "
                     "2000, 2004 und 2007.",
                     ReleaseName(v), VersionString(v));
        else
            snprintf(buf, sizeof buf,
                     "A drawing of %s (%s) cannot be written; nothing was written. DWG is "
                     "written as Release 12, Release 13, Release 14, AutoCAD 2000, AutoCAD 2004 "
                     "and AutoCAD 2007, DXF as R12, R13, R14, 2000, 2004 and 2007.",
                     ReleaseName(v), VersionString(v));
        return Str(buf);
    case kDamaged:
        return Str(de ? "Die Zeichnung ist beschädigt und kann nicht gelesen werden."
                      : "The drawing is damaged and cannot be read.");
    case kNoMemory:
        return Str(de ? "Für die Zeichnung reicht der Speicher nicht."
                      : "There is not enough memory for the drawing.");
    case kCannotWrite:
        return Str(de ? "Die Datei kann nicht geschrieben werden; eine vorhandene Datei bleibt, "
                        "wie sie war."
                      : "The file cannot be written; an existing file is left as it was.");
    default:
        return Str(de ? "Die Zeichnung kann nicht bearbeitet werden."
                      : "The drawing cannot be handled.");
    }
}

// ---- set-up ----

bool InitCodec(const char* dataFile)
{
    // Reads through the current input routines, so SetupInput has to come first if the data file
    // is to be reached through the caller's own. A failed call also clears a readiness gained
    // earlier.
    ready = Guard([&] {
        Vec<uint8_t> bytes;
        ReadFileBytes(dataFile, bytes);
        // The file has to begin with this name; what follows it is not looked at. The - 1 below
        // drops the string's closing zero, which the file need not hold.
        static const char kName[] = "Dravik DWG/DXF codec";
        if (bytes.size() < sizeof kName - 1 || memcmp(bytes.data(), kName, sizeof kName - 1) != 0)
            detail::Fail(kNotADrawing, "\"%.180s\" does not name the codec", dataFile);
    });
    return ready;
}

bool IsCodecReady() { return ready; }

// Takes the table only if all four routines are there; a partly filled one would lead to a call
// through a null pointer later. Null or an incomplete table brings the host's routines back. The
// table is copied, so the caller's may go away.
void SetupInput(const InputRoutines* routines)
{
    const bool whole =
        routines && routines->open && routines->length && routines->read && routines->close;
    in = whole ? *routines : kHostInput;
}

void SetupOutput(const OutputRoutines* routines)
{
    // All five are needed, rename and remove too, because SaveDrawing writes beside the target and
    // then moves the file into place.
    const bool whole = routines && routines->open && routines->write && routines->close &&
                       routines->rename && routines->remove;
    out = whole ? *routines : kHostOutput;
}

// Puts routines, handler and readiness back to their starting values. Drawings still open are not
// closed, and the last error stays readable.
void CloseCodec()
{
    in = kHostInput;
    out = kHostOutput;
    critical = nullptr;
    ready = false;
}

// ---- reading ----

Drawing* ReadDrawingBytes(const uint8_t* bytes, size_t length, const OpenOptions* options)
{
    // Declared outside the guarded body so that a half-read drawing can be deleted when the reader
    // throws. It is still null if the allocation itself failed, and deleting null does nothing.
    Drawing* d = nullptr;
    bool ok = Guard([&] {
        d = new Drawing;
        d->codePage = options ? options->codePage : 1252;
        ReadInto(bytes, length, *d, options);
        // Set after a successful read; on failure Guard stores the version that the Failure
        // carried.
        last.version = d->version;
    });
    if (!ok) {
        delete d;
        return nullptr;
    }
    return d;
}

Drawing* OpenDrawing(const char* path, const OpenOptions* options)
{
    Drawing* d = nullptr;
    bool ok = Guard([&] {
        Vec<uint8_t> bytes;
        ReadFileBytes(path, bytes);
        d = new Drawing;
        d->codePage = options ? options->codePage : 1252;
        // OpenExternalReference compares this path to recognise a drawing that is already open. A
        // drawing read from bytes is not given one.
        d->path = path;
        ReadInto(bytes.data(), bytes.size(), *d, options);
        last.version = d->version;
    });
    if (!ok) {
        delete d;
        return nullptr;
    }
    return d;
}

// A drawing owns its external references, and closing it closes them all, down the whole chain. Do
// not close a reference on its own while the parent still lists it, or the parent would close it a
// second time.
void CloseDrawing(Drawing* d)
{
    if (!d) return;
    for (Drawing* x : d->externalRefs) CloseDrawing(x);
    delete d;
}

// Opens a reference, or returns one already open, and makes the parent its owner. The result may
// therefore belong to another drawing of the chain, or be a drawing above the parent, and must not
// be closed by the caller.
Drawing* OpenExternalReference(Drawing* parent, const char* path)
{
    if (!parent || !path || !*path) {
        Set(kBadArgument, Version::Unknown, "No drawing or path");
        return nullptr;
    }
    // A reference that leads back to a drawing of the chain is that drawing: cycles end here,
    // and chains are followed at most kMaxDepth deep.
    int depth = 0;
    // Goes from the parent up to the top drawing, looking at each one and its direct references.
    // If A refers to B and B back to A, the second step from B finds A and returns it. Paths are
    // compared letter by letter, so two spellings of one file count as two. A parent at the top
    // leaves depth at 1.
    for (Drawing* up = parent; up; up = up->parent, depth++) {
        if (up->path == path) return up;
        for (Drawing* x : up->externalRefs)
            if (x->path == path) return x;
    }
    if (depth >= detail::kMaxDepth) {
        Set(kDamaged, Version::Unknown, "External references nest too deep");
        return nullptr;
    }
    OpenOptions o;
    // The reference is read with its parent's code page, not with the default.
    o.codePage = parent->codePage;
    Drawing* x = OpenDrawing(path, &o);
    if (!x) return nullptr;
    x->parent = parent;
    // The list may need memory to grow. Until the parent holds x nothing else does, so on failure
    // it is closed here.
    bool ok = Guard([&] { parent->externalRefs.push_back(x); });
    if (!ok) {
        CloseDrawing(x);
        return nullptr;
    }
    return x;
}

// Collects the header values, with a default for each variable the drawing lacks. Without a
// drawing, the record comes back as constructed.
HeaderRecord GetHeaderRecord(const Drawing* d)
{
    HeaderRecord r;
    if (!d) return r;
    r.version = d->version;
    r.codePage = d->codePage;
    r.insertionBase = d->HeaderPoint("$INSBASE", {});
    r.extentsMin = d->HeaderPoint("$EXTMIN", {});
    r.extentsMax = d->HeaderPoint("$EXTMAX", {});
    Vec3 lmin = d->HeaderPoint("$LIMMIN", {}), lmax = d->HeaderPoint("$LIMMAX", {12, 9, 0});
    r.limitsMin = {lmin.x, lmin.y};
    r.limitsMax = {lmax.x, lmax.y};
    r.lineTypeScale = d->HeaderReal("$LTSCALE", 1);
    r.textSize = d->HeaderReal("$TEXTSIZE", 2.5);
    r.dimensionScale = d->HeaderReal("$DIMSCALE", 1);
    r.insertionUnits = int16_t(d->HeaderInt("$INSUNITS", 0));
    r.measurement = int16_t(d->HeaderInt("$MEASUREMENT", 0));
    r.handleSeed = d->nextHandle;
    // The header names the current layer by its name, while the record wants a handle. If no layer
    // has exactly that name, currentLayer keeps its initial value.
    Str layer = d->HeaderText("$CLAYER", "0");
    for (const Layer& l : d->layers)
        if (l.name == layer) r.currentLayer = l.handle;
    for (const ViewportRecord& v : d->viewports) {
        // The name is compared in capitals, so "*Active" matches as well. With several records of
        // that name, the view of the last one stays.
        Str upper = v.name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (upper == "*ACTIVE") {
            r.viewCentre = v.centre;
            r.viewHeight = v.height;
            r.viewAspect = v.aspect;
        }
    }
    return r;
}

// NextRecord uses this as its limit, so a table added to the enumeration needs a case in both
// functions.
int32_t TableCount(const Drawing* d, Table t)
{
    if (!d) return 0;
    switch (t) {
    case Table::LineType:
        return CountOf(d->lineTypes);
    case Table::Layer:
        return CountOf(d->layers);
    case Table::TextStyle:
        return CountOf(d->textStyles);
    case Table::DimStyle:
        return CountOf(d->dimStyles);
    case Table::Viewport:
        return CountOf(d->viewports);
    case Table::Block:
        return CountOf(d->blocks);
    case Table::View:
        return CountOf(d->views);
    case Table::Ucs:
        return CountOf(d->ucss);
    case Table::AppId:
        return CountOf(d->appIds);
    }
    return 0;
}

// Cursors start at the first record and may be made for a null drawing; NextRecord then ends at
// once.
TableCursor StartTable(const Drawing* d, Table t)
{
    TableCursor c;
    c.drawing = d;
    c.table = t;
    return c;
}

// Gives the next record, or null at the end. The caller casts it to the type that belongs to the
// cursor's table. It points into the drawing itself, so do not keep it once that table is changed
// or the drawing closed.
const void* NextRecord(TableCursor& c)
{
    const Drawing* d = c.drawing;
    // The count is taken anew at each call, so records appended during the walk are reached too.
    if (!d || c.next >= size_t(TableCount(d, c.table))) return nullptr;
    size_t i = c.next++;
    switch (c.table) {
    case Table::LineType:
        return &d->lineTypes[i];
    case Table::Layer:
        return &d->layers[i];
    case Table::TextStyle:
        return &d->textStyles[i];
    case Table::DimStyle:
        return &d->dimStyles[i];
    case Table::Viewport:
        return &d->viewports[i];
    case Table::Block:
        return &d->blocks[i];
    case Table::View:
        return &d->views[i];
    case Table::Ucs:
        return &d->ucss[i];
    case Table::AppId:
        return &d->appIds[i];
    }
    return nullptr;
}

LayerState GetLayerState(const Drawing* d, Handle layer)
{
    LayerState s;
    // The cast is there because FindLayer is not a const method; the layer is only read here.
    const Layer* l = d ? const_cast<Drawing*>(d)->FindLayer(layer) : nullptr;
    if (!l) return s;
    // A layer switched off keeps its colour as a negative number, so -7 is colour 7, off. The
    // other states are bits of flags: 5 means frozen and locked.
    s.on = l->color >= 0;
    s.frozen = (l->flags & 1) != 0;
    s.frozenInNewViewports = (l->flags & 2) != 0;
    s.locked = (l->flags & 4) != 0;
    return s;
}

EntityList ModelSpaceEntities(const Drawing* d)
{
    EntityList l;
    // The first block is taken to be the model space, so code that reorders or inserts blocks must
    // keep it in front.
    if (d && !d->blocks.empty()) l.entities = &d->blocks[0].entities;
    return l;
}

EntityList BlockEntities(const Drawing* d, Handle block)
{
    EntityList l;
    const Block* b = d ? const_cast<Drawing*>(d)->FindBlock(block) : nullptr;
    if (b) l.entities = &b->entities;
    return l;
}

void Rewind(EntityList& l) { l.next = 0; }

// Hands out the next entity and returns its type code; at the end it returns 0 and sets *entity to
// null. The entity stays the drawing's own. The cursor keeps a position in the list, and Rewind
// puts it back to the start.
int32_t NextEntity(const Drawing* d, EntityList& l, const Entity** entity)
{
    if (!l.entities || l.next >= l.entities->size()) {
        if (entity) *entity = nullptr;
        return 0;
    }
    const Entity& e = (*l.entities)[l.next++];
    if (entity) *entity = &e;
    return TypeCode(d, e);
}

// Class numbers differ from drawing to drawing, so the drawing's own class list is asked first. If
// it has no entry, three kinds fall back to their Kind value; any other name gives 0, as does a
// null drawing.
int16_t ClassNumber(const Drawing* d, const char* dxfName)
{
    if (!d || !dxfName) return 0;
    for (const ClassDef& c : d->classes)
        if (c.dxfName == dxfName) return c.number;
    Kind k = KindFromName(dxfName, strlen(dxfName));
    if (k == Kind::LwPolyline || k == Kind::Hatch || k == Kind::ArcAlignedText) return int16_t(k);
    return 0;
}

// Most kinds are their own code. The three that depend on a class take the number this drawing
// gives them, so such a code means nothing in another drawing. A proxy takes the number of the
// class it stands for, or 498 if that has none.
int32_t TypeCode(const Drawing* d, const Entity& e)
{
    switch (e.kind) {
    case Kind::LwPolyline:
    case Kind::Hatch:
    case Kind::ArcAlignedText:
        return ClassNumber(d, KindName(e.kind));
    case Kind::Proxy: {
        const ProxyData& p = e.As<ProxyData>();
        int16_t n = ClassNumber(d, p.className.c_str());
        return n ? n : 498;
    }
    default:
        return int32_t(e.kind);
    }
}

// Tells whether a code from TypeCode is one the codec understands. Below 500 that is every
// positive code but 498, the proxy without a class. From 500 on, a class record with that number
// decides by its name; if there is none, just 10000 to 10002 are known.
bool IsKnownClass(const Drawing* d, int32_t code)
{
    if (code < 500) return code != 498 && code > 0;
    if (!d) return false;
    for (const ClassDef& c : d->classes)
        if (c.number == code) {
            Kind k = KindFromName(c.dxfName.data(), c.dxfName.size());
            return k == Kind::LwPolyline || k == Kind::Hatch || k == Kind::ArcAlignedText;
        }
    return code >= 10000 && code <= 10002;
}

// Works out the flag word from the data, so that it cannot disagree with the vertices. A polyline
// with a constant width, one bulge and bit 1 set in p.flags gives 4 + 16 + 512 = 532.
int16_t LwPolylineFlags(const LwPolylineData& p)
{
    int16_t f = 0;
    if (p.constantWidth != 0) f |= 4;
    if (p.elevation != 0) f |= 8;
    for (const LwVertex& v : p.vertices) {
        if (v.bulge != 0) f |= 16;
        if (v.startWidth != 0 || v.endWidth != 0) f |= 32;
    }
    // These two bits of p.flags sit elsewhere in the result, 128 moving to 256 and 1 to 512, so
    // the word cannot be copied over.
    if (p.flags & 128) f |= 256;
    if (p.flags & 1) f |= 512;
    return f;
}

// ---- writing ----

Drawing* CreateDrawing(Version v)
{
    Drawing* d = nullptr;
    if (!Guard([&] { d = NewDrawing(v); })) return nullptr;
    return d;
}

Handle NewHandle(Drawing* d) { return d ? d->NewHandle() : 0; }

namespace {

// Adds a copy of the record and returns its handle, or 0 on failure. The caller looks the name up
// first and passes what it found as existing. The caller's record is not changed, so a newly given
// handle is known from the return value alone.
template <class T> Handle AddRecord(Drawing* d, Vec<T>& table, const T& record, T* existing)
{
    Handle h = 0;
    if (existing) {
        Set(kNameTaken, Version::Unknown, "A record of that name exists");
        return 0;
    }
    Guard([&] {
        T r = record;
        // Handle 0 means none yet. One the caller has set is kept and made known to the drawing
        // through SeeHandle.
        if (!r.handle)
            r.handle = d->NewHandle();
        else
            d->SeeHandle(r.handle);
        table.push_back(r);
        // Taken after the push, so a failure to grow the table leaves h at 0.
        h = r.handle;
    });
    return h;
}

}  // namespace

Handle AddLineType(Drawing* d, const LineType& r)
{
    return d ? AddRecord(d, d->lineTypes, r, d->FindLineTypeByName(r.name.c_str())) : 0;
}
Handle AddLayer(Drawing* d, const Layer& r)
{
    return d ? AddRecord(d, d->layers, r, d->FindLayerByName(r.name.c_str())) : 0;
}
Handle AddTextStyle(Drawing* d, const TextStyle& r)
{
    return d ? AddRecord(d, d->textStyles, r, d->FindTextStyleByName(r.name.c_str())) : 0;
}
Handle AddDimStyle(Drawing* d, const DimStyle& r)
{
    return d ? AddRecord(d, d->dimStyles, r, d->FindDimStyleByName(r.name.c_str())) : 0;
}

namespace {

// True for a bare prefix such as "*D", which asks for a number. "*D12" and "*MODEL_SPACE" are
// longer than two characters and count as ordinary names that must be free.
bool Anonymous(const Str& name) { return !name.empty() && name[0] == '*' && name.size() <= 2; }

// How many blocks' names go on from an anonymous block's prefix.
int CountNumbered(const Drawing& d, const Str& prefix)
{
    // Counts names longer than the prefix that begin with it: with "*D0" and "*D1" present, "*D"
    // gives 2. It is a starting point for the next number, not proof that the number is free,
    // because gaps and names given by hand shift it.
    int n = 0;
    for (const Block& other : d.blocks)
        if (other.name.size() > prefix.size() &&
            std::strncmp(other.name.c_str(), prefix.c_str(), prefix.size()) == 0)
            n++;
    return n;
}

// Raises a to z and no other letters. It makes the keys of the name index, so each lookup in
// names_ has to go through it too.
Str Upper(const char* name)
{
    Str s(name);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

}  // namespace

// Makes an adder for this one block, so nothing it learns about the names carries over to the next
// call. To add many blocks, keep one BlockAdder and call its Add.
Handle AddBlock(Drawing* d, const Block& r) { return d ? BlockAdder(d, false).Add(r) : 0; }

// Once the index stands, it alone is asked. Blocks added or renamed by other means in the meantime
// would go unseen, so while an adder is in use all blocks have to pass through it.
bool BlockAdder::Taken(const char* name) const
{
    return ready_ ? names_.count(Upper(name)) != 0 : d_->FindBlockByName(name) != nullptr;
}

// The count for a prefix, taken from the blocks once and then remembered. Add keeps the remembered
// counts up to date, which spares a walk over all blocks for each new anonymous one.
int BlockAdder::Numbered(const Str& prefix)
{
    if (!ready_) return CountNumbered(*d_, prefix);
    for (const auto& [p, n] : numbered_)
        if (p == prefix) return n;
    numbered_.push_back({prefix, CountNumbered(*d_, prefix)});
    return numbered_.back().second;
}

// Builds the index from the blocks as they are now. ready_ is set last, so running out of memory
// halfway does not leave a partial index in use.
void BlockAdder::Index()
{
    names_.clear();
    numbered_.clear();
    for (const Block& b : d_->blocks) names_[Upper(b.name.c_str())] = 1;
    ready_ = true;
}

// Adds a copy of the block and returns its handle, or 0. The first add completes the whole drawing
// and, if index_ is set, builds the index; later ones complete just the new block and carry the
// index forward.
Handle BlockAdder::Add(const Block& r)
{
    if (!d_) return 0;
    // Anonymous blocks ("*D", "*C", "*U") are numbered apart: each gets a name of its own.
    Block b = r;
    Handle h = 0;
    const bool anonymous = Anonymous(b.name);
    // Tested for ordinary names only. An anonymous prefix is never refused, because a free name is
    // made for it below.
    if (!anonymous && Taken(b.name.c_str())) {
        Set(kNameTaken, Version::Unknown, "A block of that name exists");
        return 0;
    }
    const bool ok = Guard([&] {
        if (anonymous) {
            // Numbered on from the blocks of that prefix: a plan of a thousand objects asks for
            // two thousand such names.
            int n = Numbered(r.name);
            // Room for a prefix of at most two characters and any int. With "*D0" and "*D1"
            // present the first try is "*D2"; if that is taken, "*D3" follows, and so on until a
            // name is free.
            char name[32];
            do snprintf(name, sizeof name, "%s%d", r.name.c_str(), n++);
            while (Taken(name));
            b.name = name;
            // Bit 1 marks the block as anonymous, to go with the name it was given.
            b.flags |= 1;
        }
        if (!b.handle)
            b.handle = d_->NewHandle();
        else
            d_->SeeHandle(b.handle);
        d_->blocks.push_back(b);
        // A drawing this completed before lacks only what the new block lacks.
        if (ready_)
            CompleteNewBlock(*d_, d_->blocks.back());
        else
            CompleteDrawing(*d_);
        h = b.handle;
    });
    if (!ok) {
        // The blocks may have changed before the failure, so the index can no longer be relied on.
        // The next add looks through the blocks themselves again.
        ready_ = false;
        return 0;
    }
    if (!ready_) {
        // The index is built after the first add, so it already holds the new block and the
        // updates further down are not needed for it.
        if (!index_) return h;
        try {
            Index();
        } catch (const std::bad_alloc&) {
            // Without its index the next add goes through the blocks; this one stands.
            ready_ = false;
        }
        return h;
    }
    const Block& added = d_->blocks.back();
    // Has to apply the same test as CountNumbered, or the remembered counts drift from the blocks.
    // An ordinary block named "*D7" raises the count for "*D" as well.
    for (auto& [prefix, n] : numbered_)
        if (added.name.size() > prefix.size() &&
            std::strncmp(added.name.c_str(), prefix.c_str(), prefix.size()) == 0)
            n++;
    names_[Upper(added.name.c_str())] = 1;
    return h;
}

// Finds the layer by its handle and overwrites the whole record, name included. Fill r from the
// existing layer first, as fields left at their defaults are written too. An unknown handle gives
// false without setting the last error.
bool ReplaceLayer(Drawing* d, const Layer& r)
{
    Layer* l = d ? d->FindLayer(r.handle) : nullptr;
    if (!l) return false;
    return Guard([&] { *l = r; });
}

bool ReplaceViewport(Drawing* d, const ViewportRecord& r)
{
    if (!d) return false;
    for (ViewportRecord& v : d->viewports)
        if (v.handle == r.handle) return Guard([&] { v = r; });
    return false;
}

// Gives the handle of the named record, or 0. Viewports, views and coordinate systems are not
// looked up here, so for those tables the answer is 0 whatever the name.
Handle FindRecordByName(const Drawing* cd, Table t, const char* name)
{
    Drawing* d = const_cast<Drawing*>(cd);
    if (!d || !name) return 0;
    switch (t) {
    case Table::LineType: {
        LineType* p = d->FindLineTypeByName(name);
        return p ? p->handle : 0;
    }
    case Table::Layer: {
        Layer* p = d->FindLayerByName(name);
        return p ? p->handle : 0;
    }
    case Table::TextStyle: {
        TextStyle* p = d->FindTextStyleByName(name);
        return p ? p->handle : 0;
    }
    case Table::DimStyle: {
        DimStyle* p = d->FindDimStyleByName(name);
        return p ? p->handle : 0;
    }
    case Table::Block: {
        Block* p = d->FindBlockByName(name);
        return p ? p->handle : 0;
    }
    case Table::AppId: {
        AppId* p = d->FindAppIdByName(name);
        return p ? p->handle : 0;
    }
    default:
        break;
    }
    return 0;
}

Handle AddEntity(Drawing* d, Handle block, const Entity& e)
{
    Entity copy;
    // Copying an entity can run out of memory, so it is guarded too; the copy is then moved into
    // the block by the overload below.
    if (!Guard([&] { copy = e; })) return 0;
    return AddEntity(d, block, std::move(copy));
}

// Moves the entity into a block, or into the model space when block is 0. The caller's entity is
// used up once the block has been found, even if the step then fails.
Handle AddEntity(Drawing* d, Handle block, Entity&& e)
{
    Block* b = d ? (block ? d->FindBlock(block) : d->ModelSpace()) : nullptr;
    if (!b) {
        Set(kBadArgument, Version::Unknown, "No such block");
        return 0;
    }
    Handle h = 0;
    Guard([&] {
        Entity copy = std::move(e);
        if (!copy.header.handle)
            copy.header.handle = d->NewHandle();
        else
            d->SeeHandle(copy.header.handle);
        // An entity must sit on a layer of this drawing. With no layer, or a handle unknown here,
        // it goes to the first one; that can happen to entities brought from another drawing.
        if (!copy.header.layer || !d->FindLayer(copy.header.layer))
            copy.header.layer = d->layers.empty() ? 0 : d->layers[0].handle;
        // Overwrites whatever owner the entity came with, so that it agrees with the block that
        // holds it.
        copy.header.owner = b->handle;
        b->entities.push_back(std::move(copy));
        h = b->entities.back().header.handle;
    });
    return h;
}

// Asked by Encode before anything is changed. DXB takes no version, so v is not looked at for it.
bool CanWrite(FileKind kind, Version v)
{
    switch (kind) {
    case FileKind::Dwg:
        return v == Version::AC1009 || v == Version::AC1012 || v == Version::AC1014 ||
               v == Version::AC1015 || v == Version::AC1018 || v == Version::AC1021;
    case FileKind::Dxf:
        return v == Version::AC1009 || v == Version::AC1012 || v == Version::AC1014 ||
               v == Version::AC1015 || v == Version::AC1018 || v == Version::AC1021;
    case FileKind::Dxb:
        return true;
    }
    return false;
}

namespace {

void Encode(Drawing* d, FileKind kind, Version v, const SaveOptions& o, Vec<uint8_t>& out,
            SaveReport& report)
{
    // Both checks come before CompleteDrawing, so a refused call leaves the drawing as it was.
    // After them the drawing may be changed: it is completed and may get new extents.
    if (!d) detail::Fail(kBadArgument, "No drawing");
    if (!CanWrite(kind, v)) {
        detail::Failure f;
        f.code = kVersionNotWritten;
        f.version = v;
        if (kind == FileKind::Dwg)
            snprintf(f.text, sizeof f.text,
                     "DWG of %s cannot be written; DWG can be written as Release 12, Release 13, "
                     "Release 14, AutoCAD 2000, AutoCAD 2004 and AutoCAD 2007, DXF as R12, R13, "
                     "R14, 2000, 2004 and 2007",
                     ReleaseName(v));
        else
            snprintf(f.text, sizeof f.text,
                     "DXF of %s cannot be written; DXF can be written as R12, R13, R14, 2000, "
                     "2004 and 2007",
                     ReleaseName(v));
        throw f;
    }
    CompleteDrawing(*d);
    // Extents left empty (a new drawing's zeros) are those of what the model space holds.
    const Vec3 lo = d->HeaderPoint("$EXTMIN", {1, 1, 1}), hi = d->HeaderPoint("$EXTMAX", {});
    // The extents count as empty unless the minimum lies below the maximum on at least one axis.
    // Zeros fail on all three, and so do the defaults for missing variables, 1 against 0. A flat
    // drawing with equal z passes through x or y.
    if (!(lo.x < hi.x || lo.y < hi.y || lo.z < hi.z)) {
        Vec3 a, b;
        // If the model space gives no extents, the header keeps what it had.
        if (ModelSpaceExtents(d, &a, &b, kind == FileKind::Dxb ? Version::AC1015 : v)) {
            d->SetHeaderPoint("$EXTMIN", 10, a);
            d->SetHeaderPoint("$EXTMAX", 10, b);
        }
    }
    switch (kind) {
    case FileKind::Dwg:
        detail::WriteDwg(*d, v, o, out, report);
        break;
    case FileKind::Dxf:
        detail::WriteDxf(*d, v, o, out, report);
        break;
    case FileKind::Dxb:
        detail::WriteDxb(*d, out, report);
        break;
    }
}

}  // namespace

bool SaveDrawingBytes(Drawing* d, Vec<uint8_t>* out, FileKind kind, Version v,
                      const SaveOptions* options, SaveReport* report)
{
    // Here out is the caller's buffer and hides the output routines of the same name; no file is
    // touched.
    SaveOptions o = options ? *options : SaveOptions();
    SaveReport r;
    bool ok = Guard([&] {
        if (!out) detail::Fail(kBadArgument, "No output");
        out->clear();
        Encode(d, kind, v, o, *out, r);
    });
    // Copied out after a failure as well, with whatever had been noted up to then.
    if (report) *report = r;
    return ok;
}

namespace {

// A number no other program's staging name is likely to share: a random start a process, then
// counted on. Two programs (or two runs sharing a folder) writing the same target at once each
// stage their own file; a name shared by both let the second one's rename find nothing.
uint32_t NextStagingNumber()
{
    // Runs once, at the first call. If the random device throws, the clock's value alone is the
    // start.
    static uint32_t next = [] {
        uint32_t seed = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
        try {
            std::random_device device;
            seed ^= device();
        } catch (...) {
        }
        return seed;
    }();
    return next++;
}

// "<folder>/<name>.<number><ext>.~tmp" beside the target, so that the move stays on one volume
// and the start-up cleaner knows it by its kind ("plan.3f9a01c2.dwg.~tmp").
Str StagingName(const char* path)
{
    const Str target(path);
    const size_t slash = target.find_last_of("\\/");
    const size_t dot = target.find_last_of('.');
    // A dot counts as the start of an extension only in the last part of the path, and not as that
    // part's first character. In "dir.v2/plan" the dot at 3 lies before the slash at 6, so the
    // name becomes "dir.v2/plan.3f9a01c2.~tmp".
    const bool hasExt = dot != Str::npos && (slash == Str::npos || dot > slash + 1);
    const Str stem = hasExt ? target.substr(0, dot) : target;
    const Str ext = hasExt ? target.substr(dot) : Str();
    // Each round takes a new number. After 16 names found in use the next is returned without
    // asking, so the loop ends even where the access check reports every name as present.
    for (int attempt = 0;; attempt++) {
        char number[16];
        snprintf(number, sizeof number, ".%08x", unsigned(NextStagingNumber()));
        Str name = stem + number + ext + ".~tmp";
        // A file of that name is another writer's (or a killed one's): never written over.
        if (attempt >= 16 || ACad3HostAccess(name.c_str(), 0) != 0) return name;
    }
}

[[noreturn]] void FailFileStep(int32_t system, const char* format, const char* path)
{
    // Some routines fail without setting errno. EIO stands in then, so LastSystemError does not
    // answer 0 for a failed file step.
    last.system = system ? system : EIO;
    detail::Fail(kCannotWrite, format, path);
}

}  // namespace

bool SaveDrawing(Drawing* d, const char* path, FileKind kind, Version v, const SaveOptions* options,
                 SaveReport* report)
{
    SaveOptions o = options ? *options : SaveOptions();
    SaveReport r;
    bool ok = Guard([&] {
        if (!path || !*path) detail::Fail(kCannotWrite, "No file name");
        Vec<uint8_t> bytes;
        // The drawing is encoded in memory before any file is created, so a refused version or a
        // failed writer leaves the disk untouched.
        Encode(d, kind, v, o, bytes, r);
        // The new file is written whole beside the target and only then takes its place.
        const Str temp = StagingName(path);
        // errno is not reset by calls that succeed, so it is zeroed before each step; otherwise a
        // number from something earlier could be reported.
        errno = 0;
        void* f = out.open(temp.c_str(), "wb");
        if (!f) FailFileStep(errno, "Cannot create \"%.180s\"", temp.c_str());
        int32_t n = int32_t(bytes.size());
        errno = 0;
        bool written = n == 0 || out.write(bytes.data(), 1, n, f) == n;
        // A statement of its own, so the file is closed even after a failed write. Its result
        // counts as well, since buffered data may reach the disk only now and fail there.
        bool closed = out.close(f) == 0;
        if (!written || !closed) {
            // Kept before the staging file is removed, because that call may set errno itself.
            const int32_t system = errno;
            out.remove(temp.c_str());
            FailFileStep(system, "Cannot write \"%.180s\"", path);
        }
        errno = 0;
        if (out.rename(temp.c_str(), path) != 0) {
            const int32_t system = errno;
            out.remove(temp.c_str());
            FailFileStep(system, "Cannot replace \"%.180s\"", path);
        }
    });
    if (report) *report = r;
    return ok;
}

// ---- previews and versions ----

Version ReadFileVersion(const char* path)
{
    // Looks at no more than the first 4096 bytes and does not set the last error: a file that
    // cannot be opened gives Unknown, just like one of another kind.
    uint8_t start[4096] = {};
    size_t n = ReadFileStart(path, start, sizeof start);
    if (n >= 6 && detail::LooksLikeDwg(start, n)) return detail::DwgVersionOf(start, n);
    if (detail::LooksLikeDxf(start, n)) {
        // $ACADVER is among the first header variables; a file without it is of R12 or older.
        for (size_t i = 0; i + 8 < n; i++)
            if (memcmp(start + i, "$ACADVER", 8) == 0)
                for (size_t j = i + 8; j + 6 <= n; j++)
                    if (start[j] == 'A' && start[j + 1] == 'C')
                        return VersionFromString(reinterpret_cast<const char*>(start + j), 6);
        // Reached when no version string was found after $ACADVER within the bytes read, or the
        // variable itself was not there.
        return Version::AC1009;
    }
    return Version::Unknown;
}

bool ReadPreviewBmp(const char* path, Vec<uint8_t>* bmp)
{
    if (!bmp) return false;
    bmp->clear();
    // Reads the whole drawing to get at its picture, so a drawing that cannot be read has no
    // preview either, and the last error says why.
    Drawing* d = OpenDrawing(path);
    if (!d) return false;
    // Copied before the drawing is closed, since the thumbnail goes with it. A drawing without one
    // makes the function return false while the last error is kOk.
    bool ok = Guard([&] { *bmp = d->thumbnail; });
    CloseDrawing(d);
    return ok && !bmp->empty();
}

bool WritePreviewBmp(const char* drawingPath, const char* bmpPath)
{
    Vec<uint8_t> bmp;
    if (!ReadPreviewBmp(drawingPath, &bmp)) return false;
    // Opened only once a picture is at hand, so a drawing without a preview does not cost an
    // existing file its contents. The target is written directly, without a staging file.
    void* f = bmpPath ? out.open(bmpPath, "wb") : nullptr;
    if (!f) return false;
    bool ok = out.write(bmp.data(), 1, int32_t(bmp.size()), f) == int32_t(bmp.size());
    // The close stands first so that it also runs after a failed write; with ok in front, the
    // handle would stay open.
    return out.close(f) == 0 && ok;
}

}  // namespace dwg
