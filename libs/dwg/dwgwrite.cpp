// The DWG writer, R13 to 2004 (AC1012, AC1014, AC1015, AC1018): the file header with its section
// locators (2004: the paged container of dwg2004.h), the header variables, the classes, every
// object with its CRC, the object map, the template and the preview. The objects every DWG file has
// (the tables' control objects, the dictionaries of groups, multiline styles, layouts and plot
// styles) get handles above the drawing's own. REGION, 3DSOLID and BODY keep their ACIS data only
// in DXF, proxies only in the files they came from: both are left out and counted, as is HATCH in
// R13; R13 gets polylines for LWPOLYLINE.
#include "libs/dwg/codepage.h"
#include "libs/dwg/dwg2004.h"
#include "libs/dwg/dwg2007.h"
#include "libs/dwg/dwgformat.h"
#include "libs/dwg/dwgheader.h"
#include "libs/dwg/dwgr12.h"
#include "libs/dwg/dwgtables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dwg::detail {

namespace {

// A reference waiting for the end of its object. All handles follow the data bits, so the writing
// methods queue them as they go along and Finish puts them out in the order they were queued; only
// the order among the handles matters, not where they fall between the data.
struct HandleOut {
    uint8_t code;
    Handle value;
};

// The buffers an object is built in. The writer keeps one set for all its objects, so that each
// object's bits go into the room the ones before it left instead of vectors of its own grown
// from nothing.
struct ObjectBuffers {
    // Cleared by the next ObjectOut rather than freed, so the room grown for one object serves the
    // next.
    Vec<uint8_t> data, strings;
    Vec<HandleOut> handles;
    // Set while an ObjectOut is using the set. A second one made during that time builds in
    // buffers of its own, so the two never mix their bits.
    bool busy = false;
};

// One object as it is built: its data bits, then its handles. 2007 keeps the texts in a stream
// of their own at the end of the data, its size and a flag after it.
class ObjectOut {
public:
    // The initialisers run in the order the members are declared: the set of buffers is chosen
    // first, then its vectors are cleared, and only then are the bit writers laid over them.
    // Moving a declaration would change that order.
    ObjectOut(ObjectBuffers& shared, bool r2000, bool r2007 = false)
        : b_(shared.busy ? own_ : shared),
          data_(Cleared(b_.data)),
          strings_(Cleared(b_.strings)),
          handles_(b_.handles),
          w_(data_),
          s_(strings_),
          r2000_(r2000)
    {
        // The handles are not cleared by the initialisers as the two byte vectors are; without
        // this the references of the object before would be written again.
        handles_.clear();
        b_.busy = true;
        // From here on the texts written through the data writer go to the second stream, which
        // Finish appends.
        if (r2007) w_.Strings(&s_);
        r2007_ = r2007;
    }
    // Frees the shared set for the next object. An object that goes out of scope without Finish
    // leaves nothing in the output, which is how an entity can still be abandoned halfway.
    ~ObjectOut() { b_.busy = false; }
    ObjectOut(const ObjectOut&) = delete;
    ObjectOut& operator=(const ObjectOut&) = delete;
    BitWriter& W() { return w_; }
    // Only queues the reference; no bit is written before Finish.
    void H(uint8_t code, Handle value) { handles_.push_back({code, value}); }
    // The start: type, (2000) the size of the data in bits, the handle, no extended data.
    void Start(int16_t type, Handle own)
    {
        // The type comes first in all versions, while the size sits at a place that depends on the
        // version. From 2000 on it is between type and handle; for R13 and R14 the caller must
        // call OldSize later.
        w_.BS(type);
        if (r2000_) {
            // The size is not known yet. A zero holds its place and its position is kept for
            // Finish to patch.
            sizeAt_ = w_.Position();
            w_.RL(0);
        }
        w_.H(0, own);
    }
    // R13 and R14 give the size after the extended data (and an entity's graphics flag).
    void OldSize()
    {
        // R13 and R14 objects need this call after their extended data. Without it sizeAt_ would
        // still be 0 and Finish would patch the size over the object's type. From 2000 on it does
        // nothing, so callers need not ask for the version.
        if (!r2000_) {
            sizeAt_ = w_.Position();
            w_.RL(0);
        }
    }
    // The object's bytes: its size, data and handles, and the CRC.
    void Finish(Vec<uint8_t>& out)
    {
        // The texts must go in before the position is read, since the size covers data, texts and
        // the flag after them. The handles come afterwards and are not counted: a reader finds
        // their start by this size.
        if (r2007_) AppendStrings(w_, s_, strings_);
        uint64_t dataBits = w_.Position();
        w_.PatchRL(sizeAt_, int32_t(dataBits));
        for (const HandleOut& h : handles_) w_.H(h.code, h.value);
        size_t start = out.size();
        // The length in front counts the bytes of data and handles, neither itself nor the CRC.
        PutMS(out, int32_t(data_.size()));
        out.insert(out.end(), data_.begin(), data_.end());
        // The CRC is taken over the output from the length on, so the length is covered too. It is
        // stored low byte first, the reverse of the object map.
        uint16_t crc = Crc16(out.data() + start, out.size() - start, 0xC0C1);
        out.push_back(uint8_t(crc & 0xFF));
        out.push_back(uint8_t(crc >> 8));
    }
    // The texts, their size in bits (a second 16 bits for a size of 0x8000 or more) and the
    // flag that there are texts.
    static void AppendStrings(BitWriter& w, const BitWriter& s, const Vec<uint8_t>& bytes)
    {
        uint64_t bits = s.Position();
        // Without texts there is only the flag, with no size before it.
        if (bits == 0) {
            w.B(0);
            return;
        }
        w.Append(bytes, bits);
        // The flag is the last bit, so the size is read backwards from it and the word with the
        // 0x8000 mark must stand last. A size of 100000 bits gives 3 first (100000 / 32768), then
        // 0x8000 | 1696 = 0x86A0; read back, 3 * 32768 + 1696 is 100000.
        if (bits >= 0x8000) {
            w.RS(int16_t(bits >> 15));
            w.RS(int16_t(0x8000 | (bits & 0x7FFF)));
        } else {
            w.RS(int16_t(bits));
        }
        w.B(1);
    }

private:
    static Vec<uint8_t>& Cleared(Vec<uint8_t>& v)
    {
        // Clearing keeps the capacity, and returning the vector lets the constructor empty it
        // before a bit writer is bound to it.
        v.clear();
        return v;
    }
    ObjectBuffers own_;  // only while the shared set is taken
    // Either the shared set or own_; the references below point into it, which is why both stand
    // before them.
    ObjectBuffers& b_;
    Vec<uint8_t>&data_, &strings_;
    Vec<HandleOut>& handles_;
    BitWriter w_, s_;
    bool r2000_, r2007_ = false;
    // The bit position of the size field, set by Start or by OldSize, whichever the version calls
    // for.
    uint64_t sizeAt_ = 0;
};

// An entity as it will be written, with the links the file needs but the drawing does not hold.
// BlockItems makes the items and fills owner, mode and seqend; LinkItems then fills prev, next,
// first, last and subs; EntityOut reads them all.
struct Item {
    const Entity* e;  // the drawing's, or one the writer made (R13's polylines for LWPOLYLINE)
    Handle owner;     // the block record, or the polyline or insert of a sub-entity
    // 2 for model space, 1 for paper space, 0 for all else. Only with 0 does EntityCommon write
    // the owner's handle, so sub-entities have 0 even when their parent lies in model space.
    int entmode;
    // The neighbours among siblings: main entities link to main entities, sub-entities to those of
    // the same parent. 0 marks an end of the chain.
    Handle prev = 0, next = 0;
    // Of a polyline or insert: its first and last sub-entity, and the end that closes them. The
    // end is not part of the chain, so last is never the seqend.
    Handle first = 0, last = 0, seqend = 0;
    Vec<Handle> subs = {};    // 2004: the vertices or attributes as a list
    int16_t parentFlags = 0;  // of a vertex's polyline
    bool generated = false;   // made by the writer: not one of the drawing's entities
    const Entity& Get() const { return *e; }
};

// Writes one drawing into one file. Plan must run first: it gives out the handles, the class
// numbers and the links that the header, the classes and the objects all refer to. Objects then
// records where each object lies, and Map turns those places into the object map, so it has to
// follow Objects. Write puts the sections straight into the output; WritePaged builds them in
// separate buffers for the container.
class DwgWriter {
public:
    DwgWriter(const Drawing& d, Version v, const SaveOptions& o, Vec<uint8_t>& out, SaveReport& r)
        : d_(d), v_(v), o_(o), out_(out), rep_(r)
    {
        // The flags add up: a 2007 file has r2000_, r2004_ and r2007_ all set, so a test for 2000
        // also holds for the later versions. r13_ stands for that one version only.
        r2000_ = v >= Version::AC1015;
        r13_ = v == Version::AC1012;
        r2004_ = v >= Version::AC1018;
        r2007_ = v >= Version::AC1021;
        // Counting on from the drawing's next free handle keeps the writer's own objects clear of
        // the drawing's.
        next_ = d.nextHandle;
        // A code page that has no DWG number cannot be named in the file header, so the file falls
        // back to 1252 and its texts are converted to that.
        fileCp_ = DwgNumberFromCodePage(o.codePage) ? o.codePage : 1252;
        textCp_ = r2007_ ? kUtf8 : fileCp_;
    }
    void Write();

private:
    void WritePaged();
    // Room for the objects, their map and the preview: a guess from the items that only large
    // objects outgrow. Also makes room for the objects' places.
    size_t Room()
    {
        // Plan must have filled items_ by now. 1000 items in 3 blocks give 64 + 1000 + 6 = 1070
        // objects and 1070 * 96 + 4096 = 106816 bytes, plus the preview. A wrong guess costs time,
        // not correctness, as the vectors still grow.
        size_t objects = 64;  // the tables' and dictionaries' own
        objects += items_.size() + 2 * d_.blocks.size();
        offsets_.reserve(objects + d_.layers.size() + d_.lineTypes.size() + d_.blocks.size());
        return objects * 96 + d_.thumbnail.size() + 4096;
    }
    // Handles are given out only during Plan. Its last step copies next_ into the header's seed,
    // and a handle taken after that would lie at or above the seed in the file.
    Handle New() { return next_++; }
    // An entity the writer makes, kept where it stays while the items point to it: in lists
    // that never grow past the room they were given, a request to the heap for many entities.
    Entity& Own(Entity e)
    {
        // A full list is left alone and a new one begun, because growing it would move its
        // entities and leave the items pointing to freed memory.
        if (owned_.empty() || owned_.back().size() == owned_.back().capacity()) {
            owned_.emplace_back();
            owned_.back().reserve(256);
        }
        owned_.back().push_back(std::move(e));
        return owned_.back().back();
    }
    void Text(BitWriter& w, const Str& s)
    {
        // One buffer serves all texts, so that converting one costs no fresh string. The drawing's
        // texts are in o_.codePage and leave in textCp_, which is UTF-8 from 2007 on.
        text_.clear();
        ConvertText(s.data(), s.size(), o_.codePage, textCp_, &text_);
        w.TV(text_);
    }
    void Plan();
    void ReserveItems();
    void BlockItems(size_t b);
    void LinkItems(const Block& blk, Vec<Item>& list, size_t from);
    void Header(Vec<uint8_t>& out);
    void Classes(Vec<uint8_t>& out);
    void Objects(Vec<uint8_t>& out, size_t base);
    void Map(Vec<uint8_t>& out);
    void Preview(Vec<uint8_t>& out);

    void Put(Handle h, Vec<uint8_t>& out, ObjectOut& o, size_t base)
    {
        // The place is noted before Finish appends, so it is the first byte of the object's
        // length. It counts from the start of out plus base; both callers of Objects pass base 0,
        // as their buffer is the file itself or the objects' section.
        offsets_.emplace_back(h, uint32_t(base + out.size()));
        o.Finish(out);
    }
    // The start shared by all objects that are not entities. The owner, the reactor and the
    // extension dictionary are queued here, so a caller's own handles always come after them; a
    // record that queued one earlier would shift all the references a reader takes by position.
    void ObjectCommon(ObjectOut& o, int16_t type, Handle own, Handle owner, int reactors = 0,
                      Handle reactor = 0)
    {
        o.Start(type, own);
        o.W().BS(0);  // no extended data
        o.OldSize();
        o.W().BL(reactors);
        if (r2004_) o.W().B(0);  // the (empty) extension dictionary follows
        o.H(4, owner);
        if (reactors) o.H(4, reactor);
        o.H(3, 0);  // no extension dictionary
    }
    void EntryName(ObjectOut& o, const Str& name)
    {
        // The second part of a table record, straight after ObjectCommon. The handle that goes
        // with it, the null H(5, 0) in the records, is queued by the caller since its place among
        // the handles differs from table to table.
        Text(o.W(), name);
        o.W().B(r2007_ ? 1 : 0);   // 2007 sets the 64-flag, as its own files do
        if (!r2007_) o.W().BS(0);  // xref index
        o.W().B(0);
    }
    // 2007's lights of a view: the default light, one distant light, no brightness or
    // contrast, the usual ambient colour.
    static void DefaultLights(BitWriter& w)
    {
        w.B(1);
        w.RC(1);
        w.BD(0);
        w.BD(0);
        WriteObjectColor(w, 250, true);
    }
    void Controls(Vec<uint8_t>& out, size_t base);
    void Records(Vec<uint8_t>& out, size_t base);
    void Dictionaries(Vec<uint8_t>& out, size_t base);
    void EntityOut(const Item& it, Vec<uint8_t>& out, size_t base);
    void BlockName(BitWriter& w, Handle owner);
    void EntityCommon(ObjectOut& o, const Item& it, int16_t type);
    // A polyline's or insert's vertices or attributes (2004: all of them), then its end.
    void SubEntities(ObjectOut& o, const Item& it)
    {
        if (r2004_) {
            // The number of these handles stands in the data, written by the caller from the same
            // subs.size(); the two must agree, or the handles after them are misread.
            for (Handle h : it.subs) o.H(3, h);
        } else {
            // Older versions name only the ends of the chain; a reader walks from one to the other
            // by the prev and next that EntityCommon writes.
            o.H(4, it.first);
            o.H(4, it.last);
        }
        o.H(3, it.seqend);
    }
    void ExtendedData(BitWriter& w, const EntityHeader& h);
    int16_t TypeOf(const Item& it) const;

    const Drawing& d_;
    Version v_;
    const SaveOptions& o_;
    Vec<uint8_t>& out_;
    SaveReport& rep_;
    bool r2000_, r13_, r2004_, r2007_;
    Handle next_;
    int32_t fileCp_, textCp_;  // the file's code page; its texts' (2007: UTF-8)
    // The handles the header variables refer to, filled by Plan. The tables' records take their
    // owners from here as well.
    HeaderHandles hh_;
    // Objects the writer makes for itself. The last three stay 0 before 2000 and the first from
    // 2004 on, since those versions do not have them.
    Handle vxControl_ = 0, plotSettings_ = 0, plotStyles_ = 0, placeholder_ = 0;
    // Numbers of the classes the file declares, or 0 for a class it does not use. Both the class
    // section and the objects' types take them from here.
    int16_t arcTextClass_ = 0, plotStyleClass_ = 0;
    // The items of every block, block by block (entities in order, sub-entities after their
    // parent); block b's run from itemsAt_[b] to itemsAt_[b + 1]. One list for all: a plan's
    // objects are a block each, and a list each was two requests to the heap per object.
    Vec<Item> items_;
    Vec<size_t> itemsAt_;
    // The entities made by Own. They must live as long as items_, which holds pointers to them.
    Vec<Vec<Entity>> owned_;
    ObjectBuffers buffers_;
    Vec<uint8_t> xdataBytes_;
    Str text_;  // a text in the file's code page  // one entity's extended data of one application
    // The first and last main entity of each block, one pair a block in the order of the blocks;
    // both 0 for an empty block.
    Vec<std::pair<Handle, Handle>> firstLast_;
    Vec<Handle> blockOwned_;  // what each block owns, block by block, from ownedAt_[b]
    // Like itemsAt_, with one more entry at the end, so that block b owns the run up to ownedAt_[b
    // + 1].
    Vec<size_t> ownedAt_;
    // Filled by Put in the order of writing, then sorted by Map.
    Vec<std::pair<Handle, uint32_t>> offsets_;
    // The objects a dictionary may point to; used as a set.
    HashMap<Handle, bool> written_;
    // The blocks by handle (the last block of a handle gives the name, as a scan finds it),
    // sorted on the first BLOCK entity: a scan of every block for each left thousands of
    // blocks growing with the square, and a map's entry each was a request to the heap each.
    Vec<std::pair<Handle, size_t>> blockNames_;
    size_t previewBase_ = 0;  // where the preview's bytes lie in the file
};

// ---- planning: handles and order ----

void DwgWriter::Plan()
{
    // This relies on the control objects' indices being consecutive from kBlockControl to
    // kDimStyleControl.
    for (int i = kBlockControl; i <= kDimStyleControl; i++) hh_.object[i] = New();
    if (!r2004_) {
        vxControl_ = New();
        hh_.object[kViewportEntityControl] = vxControl_;
    }
    // Looks a name up in the drawing's root dictionary, matching upper and lower case exactly. A
    // missing dictionary or entry gives 0, a null reference in the header.
    auto entry = [&](const char* name) -> Handle {
        const Dictionary* root = nullptr;
        for (const Dictionary& dict : d_.dictionaries)
            if (dict.handle == d_.namedObjects) root = &dict;
        if (!root) return 0;
        for (const auto& e : root->entries)
            if (e.first == name) return e.second;
        return 0;
    };
    hh_.object[kNamedObjects] = d_.namedObjects;
    hh_.object[kGroupDictionary] = entry("ACAD_GROUP");
    hh_.object[kMLineStyleDictionary] = entry("ACAD_MLINESTYLE");
    if (r2000_) {
        hh_.object[kLayoutDictionary] = entry("ACAD_LAYOUT");
        plotSettings_ = New();
        plotStyles_ = New();
        placeholder_ = New();
        hh_.object[kPlotSettingsDictionary] = plotSettings_;
        hh_.object[kPlotStyleDictionary] = plotStyles_;
    }
    // The order of the blocks is a rule of the whole writer: model space is block 0, paper space
    // block 1, all others follow. The drawing must have at least the first.
    hh_.object[kModelSpaceBlock] = d_.blocks[0].handle;
    hh_.object[kPaperSpaceBlock] = d_.blocks.size() > 1 ? d_.blocks[1].handle : 0;
    for (const LineType& t : d_.lineTypes) {
        // Line type names are compared without regard to case, through a copy in ASCII capitals.
        // The three handles found here are used later: by layer and by block leave the table's
        // counted list, and CONTINUOUS stands in for layers without a line type.
        Str u = t.name;
        for (char& c : u)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (u == "BYLAYER") hh_.object[kByLayer] = t.handle;
        if (u == "BYBLOCK") hh_.object[kByBlock] = t.handle;
        if (u == "CONTINUOUS") hh_.object[kContinuous] = t.handle;
    }
    // The header's names to handles.
    auto named = [&](const char* var, Handle h) {
        // A null handle is not entered at all, so the list holds only names that lead to an
        // object.
        if (h) hh_.named.emplace_back(Str(var), h);
    };
    // The lookups by name are made through a non-const reference to a drawing the writer only
    // borrows, so they must leave it as it is.
    Drawing& d = const_cast<Drawing&>(d_);
    auto layer = d.FindLayerByName(d_.HeaderText("$CLAYER", "0").c_str());
    // A current layer that is not in the table gives way to the first one, and the same goes for
    // text and dimension styles below. The drawing must therefore have at least one of each.
    named("$CLAYER", layer ? layer->handle : d_.layers[0].handle);
    auto style = d.FindTextStyleByName(d_.HeaderText("$TEXTSTYLE", "Standard").c_str());
    named("$TEXTSTYLE", style ? style->handle : d_.textStyles[0].handle);
    named("$DIMTXSTY", style ? style->handle : d_.textStyles[0].handle);
    auto lt = d.FindLineTypeByName(d_.HeaderText("$CELTYPE", "ByLayer").c_str());
    // An unknown current line type becomes by layer rather than the first of the table.
    named("$CELTYPE", lt ? lt->handle : hh_.object[kByLayer]);
    auto ds = d.FindDimStyleByName(d_.HeaderText("$DIMSTYLE", "Standard").c_str());
    named("$DIMSTYLE", ds ? ds->handle : d_.dimStyles[0].handle);
    named("$CMLSTYLE", d_.mlineStyles.empty() ? 0 : d_.mlineStyles[0].handle);

    for (const ClassDef& c : d_.classes) (void)c;
    // Class numbers begin at 500 and are given in the order in which Classes writes them. A 2000
    // file with arc-aligned text has 500 for the plot style dictionary and 501 for the text; an
    // R14 file has 500 for the text, and a class that is not needed takes no number.
    int16_t number = 500;
    if (r2000_) plotStyleClass_ = number++;
    if (CountEntities(d_, Kind::ArcAlignedText)) arcTextClass_ = number++;

    // The entities of each block, with what the version cannot hold left out or converted.
    ReserveItems();
    for (size_t b = 0; b < d_.blocks.size(); b++) BlockItems(b);
    // The closing entries: without them the last block would have no end to its run in items_ or
    // in blockOwned_.
    itemsAt_.push_back(items_.size());
    ownedAt_.push_back(blockOwned_.size());
    // This has to come last, since BlockItems takes handles for the vertices and ends it makes.
    hh_.seed = next_;
}

// An item an entity, sub-entities too: a mesh's list grown item by item copied each entity again
// and again, and left its pieces in the heap for every later request.
void DwgWriter::ReserveItems()
{
    // A lower bound where the writer adds entities of its own: an R13 polyline made from a
    // LWPOLYLINE needs an item for each vertex. The list may then still grow, which is why the
    // code around it keeps indices into it and not references.
    size_t entities = 0;
    for (const Block& blk : d_.blocks) entities += blk.entities.size();
    items_.reserve(entities);
    blockOwned_.reserve(entities);
    itemsAt_.reserve(d_.blocks.size() + 1);
    firstLast_.reserve(d_.blocks.size());
    ownedAt_.reserve(d_.blocks.size() + 1);
}

// Block b's items, what the version cannot hold left out or converted.
void DwgWriter::BlockItems(size_t b)
{
    Vec<Item>& list = items_;
    const Block& blk = d_.blocks[b];
    // Follows from the order of the blocks: 0 is model space, 1 is paper space.
    int entmode = b == 0 ? 2 : b == 1 ? 1 : 0;
    const Vec<Entity>& es = blk.entities;
    const size_t from = list.size();
    itemsAt_.push_back(from);
    for (size_t i = 0; i < es.size(); i++) {
        const Entity& e = es[i];
        Kind k = e.kind;
        bool drop = k == Kind::Region || k == Kind::Solid3D || k == Kind::Body ||
                    k == Kind::Proxy || k == Kind::Shape || (r13_ && k == Kind::Hatch) ||
                    k == Kind::Vertex || k == Kind::SeqEnd || k == Kind::Attrib;
        // Sub-entities that belong to a parent are taken by the inner loop below and never get
        // here. One that does has no polyline or insert to own it, so it is passed over without
        // being counted as dropped.
        if (k == Kind::Vertex || k == Kind::SeqEnd || k == Kind::Attrib) continue;
        if (drop) {
            rep_.dropped++;
            // A proxy is counted under the class it stands for, which tells the user more than the
            // word proxy.
            Count(rep_.droppedKinds,
                  k == Kind::Proxy ? e.As<ProxyData>().className.c_str() : KindName(k));
            continue;
        }
        Item it {&e, blk.handle, entmode};
        if (r13_ && k == Kind::LwPolyline) {
            // R13 has no LWPOLYLINE: a 2D polyline with its vertices and its end.
            const LwPolylineData& lw = e.As<LwPolylineData>();
            // This counts the LWPOLYLINE once. The polyline, its vertices and its end are all
            // marked generated, so that EntityOut does not count them as written as well.
            rep_.converted++;
            Count(rep_.convertedKinds, "LWPOLYLINE");
            Item head = it;
            head.generated = true;
            Entity& polyline = Own(MakeEntity(Kind::Polyline));
            head.e = &polyline;
            // With the header the polyline takes over the LWPOLYLINE's handle, so references to
            // the old entity reach the new one. The vertices and the end start from the same
            // header, for layer and colour, but need handles of their own.
            polyline.header = e.header;
            PolylineData& pl = polyline.As<PolylineData>();
            // Only the bits that mean the same in both entities are kept: 1 for closed and 128 for
            // a line type running on through the vertices.
            pl.flags = int16_t(lw.flags & 129);
            pl.elevation = lw.elevation;
            pl.startWidth = pl.endWidth = lw.constantWidth;
            // An index, because the vertices pushed next may move the list.
            size_t at = list.size();
            list.push_back(head);
            for (const LwVertex& v : lw.vertices) {
                Entity& vertex = Own(MakeEntity(Kind::Vertex));
                // Owned by the polyline, not by the block: LinkItems tells sub-entities by that.
                // parentFlags stays 0, which makes TypeOf choose a 2D vertex.
                Item sub {&vertex, e.header.handle, 0};
                sub.generated = true;
                vertex.header = e.header;
                vertex.header.handle = New();
                VertexData& vd = vertex.As<VertexData>();
                vd.position = {v.x, v.y, lw.elevation};
                vd.startWidth = v.startWidth;
                vd.endWidth = v.endWidth;
                vd.bulge = v.bulge;
                list.push_back(sub);
            }
            Entity& seqend = Own(MakeEntity(Kind::SeqEnd));
            Item end {&seqend, e.header.handle, 0};
            end.generated = true;
            seqend.header = e.header;
            seqend.header.handle = New();
            list.push_back(end);
            list[at].seqend = list.back().Get().header.handle;
            continue;
        }
        list.push_back(it);
        // An insert whose attributes do not follow takes none, even if ATTRIB entities come after
        // it; the outer loop then passes over them.
        bool subs =
            k == Kind::Polyline || (k == Kind::Insert && e.As<InsertData>().attributesFollow);
        if (!subs) continue;
        size_t at = list.size() - 1;
        int16_t flags = k == Kind::Polyline ? e.As<PolylineData>().flags : 0;
        // Runs over the vertices or attributes straight after the parent. Anything else ends the
        // run, so a polyline cut short in the drawing still gets a proper end below.
        size_t j = i + 1;
        for (; j < es.size() && (es[j].kind == Kind::Vertex || es[j].kind == Kind::Attrib); j++) {
            Item sub {&es[j], e.header.handle, 0};
            sub.parentFlags = flags;
            list.push_back(sub);
        }
        // The drawing's own end is written as it is, without its extended data.
        const bool given = j < es.size() && es[j].kind == Kind::SeqEnd;
        // A copy, so the extended data can be cleared below without changing the drawing. It keeps
        // the handle of the drawing's SEQEND; only one the writer had to add takes a new handle.
        Entity& seqend = Own(given ? es[j] : MakeEntity(Kind::SeqEnd));
        Item end {&seqend, e.header.handle, 0};
        if (given) {
            j++;
        } else {
            end.generated = true;
            seqend.header = e.header;
            seqend.header.handle = New();
        }
        seqend.header.xdata.clear();
        list.push_back(end);
        list[at].seqend = list.back().Get().header.handle;
        // Leaves i on the last entity used, as the loop steps on by one. For an insert at 4 with
        // attributes at 5 and 6 and its end at 7, j is 8 and i becomes 7, so the next turn looks
        // at 8.
        i = j - 1;
    }
    LinkItems(blk, list, from);
}

// The links of a block's items: main entities among themselves, sub-entities within their
// parent; the block's first and last and what it owns.
void DwgWriter::LinkItems(const Block& blk, Vec<Item>& list, size_t from)
{
    // The last main item is kept as an index, and SIZE_MAX says there is none yet. For a polyline
    // P with vertices A and B followed by a line L: P.next is L and L.prev is P, A.next is B and
    // B.prev is A, P.first is A and P.last is B.
    Handle prevMain = 0;
    size_t lastMain = SIZE_MAX;
    Handle prevSub = 0;
    size_t lastSub = SIZE_MAX;
    Handle first = 0, last = 0;
    // Pushed before the block adds anything, so it is the start of its run even when the block
    // owns nothing.
    ownedAt_.push_back(blockOwned_.size());
    for (size_t i = from; i < list.size(); i++) {
        Item& it = list[i];
        Handle h = it.Get().header.handle;
        // The owner alone decides. Main entities carry the block's handle, sub-entities that of
        // their polyline or insert.
        bool sub = it.owner != blk.handle;
        if (sub) {
            if (it.Get().kind == Kind::SeqEnd) {
                // The end closes the chain without joining it: its own prev and next stay 0, and
                // the next parent's first sub-entity starts again with no neighbour before it.
                prevSub = 0;
                lastSub = SIZE_MAX;
                continue;
            }
            it.prev = prevSub;
            if (lastSub != SIZE_MAX) list[lastSub].next = h;
            // The parent's first and last: the nearest main entity before (a search back
            // over the siblings grew with the square of a mesh's vertices).
            if (lastMain != SIZE_MAX) {
                Item& parent = list[lastMain];
                if (!parent.first) parent.first = h;
                parent.last = h;
                if (r2004_) parent.subs.push_back(h);
            }
            prevSub = h;
            lastSub = i;
            continue;
        }
        it.prev = prevMain;
        if (lastMain != SIZE_MAX) list[lastMain].next = h;
        prevMain = h;
        lastMain = i;
        if (!first) first = h;
        last = h;
        // Only main entities are owned by the block; vertices, attributes and ends belong to their
        // parents.
        blockOwned_.push_back(h);
    }
    // Exactly one pair a block, also for an empty one, because the block records look it up by the
    // block's index.
    firstLast_.emplace_back(first, last);
}

// ---- sections ----

// 2007's header and classes: the size in bits of data and texts opens them, the texts follow
// the data and the handles (of the header) follow the texts.
void Split2007(Vec<uint8_t>& bits, const Vec<uint8_t>& data, uint64_t dataBits, const BitWriter& tw,
               const Vec<uint8_t>& texts, const Vec<uint8_t>* handles, uint64_t handleBits)
{
    bits.clear();
    BitWriter w(bits);
    // Holds the place of the size, which is patched once the texts are in. The size counts from
    // the very start and so includes its own field; the handles are appended after the patch and
    // stay outside it.
    w.RL(0);
    w.Append(data, dataBits);
    ObjectOut::AppendStrings(w, tw, texts);
    w.PatchRL(0, int32_t(w.Position()));
    if (handles) w.Append(*handles, handleBits);
}

// The section's frame: a 16-byte sentinel, the size in bytes, the variables, the CRC and the
// closing sentinel. Plan must have filled hh_, since the variables name handles and the seed.
void DwgWriter::Header(Vec<uint8_t>& out)
{
    size_t start = out.size();
    out.insert(out.end(), kHeaderSentinel, kHeaderSentinel + 16);
    Vec<uint8_t> bits;
    BitWriter w(bits);
    if (r2007_) {
        Vec<uint8_t> data, texts, handles;
        // Three streams are filled side by side and joined afterwards. Their lengths are passed in
        // bits, as the last byte of each may be only partly used and whole bytes would bring stray
        // bits into the middle.
        BitWriter dw(data), tw(texts), hw(handles);
        dw.Strings(&tw);
        WriteHeaderVariables(dw, v_, d_, hh_, &hw);
        Split2007(bits, data, dw.Position(), tw, texts, &handles, hw.Position());
    } else {
        WriteHeaderVariables(w, v_, d_, hh_);
    }
    uint32_t size = uint32_t(bits.size());
    size_t sizeAt = out.size();
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(size >> (8 * i)));
    out.insert(out.end(), bits.begin(), bits.end());
    // The CRC covers the size and the variables but not the sentinel before them.
    uint16_t crc = Crc16(out.data() + sizeAt, out.size() - sizeAt, 0xC0C1);
    out.push_back(uint8_t(crc & 0xFF));
    out.push_back(uint8_t(crc >> 8));
    // The closing sentinel is the opening one with all bits inverted.
    for (int i = 0; i < 16; i++) out.push_back(uint8_t(~kHeaderSentinel[i]));
    (void)start;
}

void DwgWriter::Classes(Vec<uint8_t>& out)
{
    out.insert(out.end(), kClassSentinel, kClassSentinel + 16);
    Vec<uint8_t> bits, data, texts;
    // Before 2007 the classes go straight into the section's bits. In 2007 they are gathered in
    // data first, because the size and the texts have to be put around them by Split2007.
    BitWriter w(r2007_ ? data : bits), tw(texts);
    if (r2007_) w.Strings(&tw);
    // Objects use the number given here as their type, so it must be the one Plan stored for the
    // class.
    auto cls = [&](int16_t number, const char* dxf, const char* cpp, const char* app, bool entity) {
        w.BS(number);
        w.BS(0);
        w.TV(Str(app));
        w.TV(Str(cpp));
        w.TV(Str(dxf));
        w.B(0);
        w.BS(entity ? 0x1F2 : 0x1F3);
        if (r2004_) {
            w.BL(0);  // instances
            w.BL(0);  // the release and maintenance release that made it
            w.BL(0);
            w.BL(0);
            w.BL(0);
        }
    };
    if (r2004_) {
        // 499 stands for no classes. From 2004 on the plot style dictionary always has its class,
        // so the value is 500, or 501 when the drawing has arc-aligned text.
        int16_t highest = 499;
        if (plotStyleClass_ > highest) highest = plotStyleClass_;
        if (arcTextClass_ > highest) highest = arcTextClass_;
        w.BS(highest);
        w.RC(0);
        w.RC(0);
        w.B(1);
    }
    if (plotStyleClass_)
        cls(plotStyleClass_, "ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault",
            "ObjectDBX Classes", false);
    if (arcTextClass_) cls(arcTextClass_, "ARCALIGNEDTEXT", "AcDbArcAlignedText", "ATEXT", true);
    if (r2007_) Split2007(bits, data, w.Position(), tw, texts, nullptr, 0);
    // The same frame as the header's: size in bytes, low byte first, then a CRC over size and
    // classes.
    uint32_t size = uint32_t(bits.size());
    size_t sizeAt = out.size();
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(size >> (8 * i)));
    out.insert(out.end(), bits.begin(), bits.end());
    uint16_t crc = Crc16(out.data() + sizeAt, out.size() - sizeAt, 0xC0C1);
    out.push_back(uint8_t(crc & 0xFF));
    out.push_back(uint8_t(crc >> 8));
    for (int i = 0; i < 16; i++) out.push_back(uint8_t(~kClassSentinel[i]));
}

// The objects' places in the order of their handles. A drawing's handles lie close together, so
// they mostly go straight to their place in a table over the handles' range rather than through
// a sort; a drawing of scattered handles, or one written twice, is sorted.
void SortByHandle(Vec<std::pair<Handle, uint32_t>>& offsets)
{
    if (offsets.empty()) return;
    Handle low = offsets[0].first, high = low;
    for (const auto& o : offsets) {
        low = std::min(low, o.first);
        high = std::max(high, o.first);
    }
    // The table is used while it needs no more than about four slots an object: for 100 objects
    // the handles may span up to 463. One far-off handle, such as 0x10000000 among small ones,
    // would ask for a huge table and goes to the sort instead.
    if (high - low < 4 * uint64_t(offsets.size()) + 64) {
        Vec<uint64_t> at(size_t(high - low + 1), 0);  // the offset + 1; 0 for none
        bool once = true;
        // The list itself is not touched in this pass. If a handle turns up twice, the table has
        // lost one of its places, but the sort below still has them all.
        for (const auto& o : offsets) {
            uint64_t& slot = at[size_t(o.first - low)];
            once = once && slot == 0;
            slot = uint64_t(o.second) + 1;
        }
        if (once) {
            // With no handle twice there are as many filled slots as there were entries, so the
            // list is overwritten exactly from first to last.
            size_t k = 0;
            for (size_t i = 0; i < at.size(); i++)
                if (at[i]) offsets[k++] = {low + i, uint32_t(at[i] - 1)};
            return;
        }
    }
    std::sort(offsets.begin(), offsets.end());
}

void DwgWriter::Map(Vec<uint8_t>& out)
{
    // The order is needed for the format: the steps between handles are written unsigned, so no
    // handle may be lower than the one before it.
    SortByHandle(offsets_);
    size_t i = 0;
    Vec<uint8_t> section;
    section.reserve(2048);
    while (i < offsets_.size()) {
        section.clear();
        // Both start from 0 again in each section, so a section can be read without those before
        // it.
        Handle h = 0;
        int64_t offset = 0;
        // The length is tested before an entry is added, so a section may pass 2020 bytes by the
        // last entry. A handle and its offset are never split over two sections.
        while (i < offsets_.size() && section.size() < 2020) {
            PutUMC(section, offsets_[i].first - h);
            // The step between places is signed, because objects are not written in the order of
            // their handles. Handles 5 and 6 at 900 and 400 give the steps 5, 900 and then 1,
            // -500.
            PutMC(section, int64_t(offsets_[i].second) - offset);
            h = offsets_[i].first;
            offset = offsets_[i].second;
            i++;
        }
        size_t start = out.size();
        // The length counts its own two bytes but not the CRC, and both are stored high byte
        // first, unlike elsewhere in the file. 2020 bytes of entries give 2022 = 0x07E6, written
        // as 07 then E6.
        size_t length = section.size() + 2;
        out.push_back(uint8_t(length >> 8));
        out.push_back(uint8_t(length & 0xFF));
        out.insert(out.end(), section.begin(), section.end());
        uint16_t crc = Crc16(out.data() + start, out.size() - start, 0xC0C1);
        out.push_back(uint8_t(crc >> 8));
        out.push_back(uint8_t(crc & 0xFF));
    }
    // A section with nothing but its length, 2, ends the map. It is written even when there are no
    // objects.
    size_t start = out.size();
    out.push_back(0);
    out.push_back(2);
    uint16_t crc = Crc16(out.data() + start, 2, 0xC0C1);
    out.push_back(uint8_t(crc >> 8));
    out.push_back(uint8_t(crc & 0xFF));
}

void DwgWriter::Preview(Vec<uint8_t>& out)
{
    // The picture without its file header, as the image section holds it.
    const Vec<uint8_t>& bmp = d_.thumbnail;
    size_t start = out.size();
    out.insert(out.end(), kImageSentinel, kImageSentinel + 16);
    // The first 14 bytes are the bitmap's file header. Callers make sure there are more than 54
    // bytes, so the subtraction cannot wrap.
    uint32_t dib = uint32_t(bmp.size() - 14);
    // One byte for the number of pictures and nine for the only record: its kind, its place and
    // its size. A bitmap of 5000 bytes gives dib 4986 and overall 4996.
    uint32_t overall = 1 + 9 + dib;
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(overall >> (8 * i)));
    out.push_back(1);
    out.push_back(2);
    // The place is absolute in the file: past the sentinel (16), the overall size (4), the count
    // (1) and the record (9). In 2004 the base is 0x120 = 288 and start is 0, which gives 288 + 30
    // = 318. Before 2004 the base is 0 and start is already a place in the file.
    uint32_t at = uint32_t(previewBase_ + start + 16 + 4 + 1 + 9);
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(at >> (8 * i)));
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(dib >> (8 * i)));
    out.insert(out.end(), bmp.begin() + 14, bmp.end());
    for (int i = 0; i < 16; i++) out.push_back(uint8_t(~kImageSentinel[i]));
}

// ---- objects ----

void DwgWriter::Objects(Vec<uint8_t>& out, size_t base)
{
    // Readers find objects through the map, so the order here is free, but everything Plan gave a
    // handle to has to be written in one of these steps.
    Controls(out, base);
    Records(out, base);
    Dictionaries(out, base);
    for (size_t b = 0; b < d_.blocks.size(); b++) {
        const Block& blk = d_.blocks[b];
        // BLOCK and ENDBLK are not in items_. They are wrapped here for the moment, with the block
        // as owner and no links; the block's record points to them by handle.
        Item begin {&blk.begin, blk.handle, b == 0 ? 2 : b == 1 ? 1 : 0};
        EntityOut(begin, out, base);
        for (size_t i = itemsAt_[b]; i < itemsAt_[b + 1]; i++) EntityOut(items_[i], out, base);
        Item end {&blk.end, blk.handle, b == 0 ? 2 : b == 1 ? 1 : 0};
        EntityOut(end, out, base);
    }
}

void DwgWriter::Controls(Vec<uint8_t>& out, size_t base)
{
    // A control object lists the records of its table. The entries in after are not part of the
    // count in front: their number is fixed for the kind of table, so a reader knows to expect
    // them.
    auto control = [&](int index, int16_t type, const Vec<Handle>& entries,
                       const Vec<Handle>& after) {
        ObjectOut o(buffers_, r2000_, r2007_);
        Handle own = hh_.object[index];
        ObjectCommon(o, type, own, 0);
        o.W().BL(int32_t(entries.size()));
        if (type == kDimstyleControlType && r2000_) o.W().RC(0);
        for (Handle h : entries) o.H(2, h);
        for (Handle h : after) o.H(3, h);
        Put(own, out, o, base);
    };
    Vec<Handle> blocks, layers, styles, ltypes, views, ucss, vports, appids, dims;
    // Starts at 2 because model and paper space are named apart, after the counted list.
    for (size_t i = 2; i < d_.blocks.size(); i++) blocks.push_back(d_.blocks[i].handle);
    for (const Layer& l : d_.layers) layers.push_back(l.handle);
    for (const TextStyle& s : d_.textStyles) styles.push_back(s.handle);
    // By layer and by block are left out of the count and passed as the two extra handles below;
    // listing them here too would give them twice.
    for (const LineType& t : d_.lineTypes)
        if (t.handle != hh_.object[kByLayer] && t.handle != hh_.object[kByBlock])
            ltypes.push_back(t.handle);
    for (const View& v : d_.views) views.push_back(v.handle);
    for (const Ucs& u : d_.ucss) ucss.push_back(u.handle);
    for (const ViewportRecord& v : d_.viewports) vports.push_back(v.handle);
    for (const AppId& a : d_.appIds) appids.push_back(a.handle);
    for (const DimStyle& s : d_.dimStyles) dims.push_back(s.handle);
    control(kBlockControl, kBlockControlType, blocks,
            {hh_.object[kModelSpaceBlock], hh_.object[kPaperSpaceBlock]});
    control(kLayerControl, kLayerControlType, layers, {});
    control(kStyleControl, kStyleControlType, styles, {});
    control(kLineTypeControl, kLtypeControlType, ltypes,
            {hh_.object[kByLayer], hh_.object[kByBlock]});
    control(kViewControl, kViewControlType, views, {});
    control(kUcsControl, kUcsControlType, ucss, {});
    control(kViewportControl, kVportControlType, vports, {});
    control(kAppIdControl, kAppidControlType, appids, {});
    control(kDimStyleControl, kDimstyleControlType, dims, {});
    if (!r2004_) control(kViewportEntityControl, kVxControlType, {}, {});  // gone in 2004
}

void DwgWriter::Records(Vec<uint8_t>& out, size_t base)
{
    // Block records.
    for (size_t b = 0; b < d_.blocks.size(); b++) {
        const Block& blk = d_.blocks[b];
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kBlockHeaderType, blk.handle, hh_.object[kBlockControl]);
        BitWriter& w = o.W();
        // Anonymous blocks are stored without their number.
        Str name = blk.name;
        // "*D12" becomes "*D" and "*Paper_Space0" becomes "*Paper_Space". The first two characters
        // are never cut, and a name such as "*ABC1" stays whole since its stem is neither two
        // characters long nor the paper space name. Blocks 0 and 1 keep their names as they are.
        if (name.size() > 2 && name[0] == '*' && b >= 2) {
            size_t k = name.size();
            while (k > 2 && name[k - 1] >= '0' && name[k - 1] <= '9') k--;
            Str stem = name.substr(0, k);
            Str upper = stem;
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = char(c - 32);
            if (stem.size() == 2 || upper == "*PAPER_SPACE") name = stem;
        }
        EntryName(o, name);
        bool xref = (blk.flags & 4) != 0, overlaid = (blk.flags & 8) != 0;
        w.B((blk.flags & 1) != 0);
        w.B((blk.flags & 2) != 0);
        w.B(xref);
        w.B(overlaid);
        if (r2000_) w.B(0);
        // The number of handles queued further down under the same condition; change both
        // together. External references list no entities, so they have no count either.
        if (r2004_ && !xref && !overlaid) w.BL(int32_t(ownedAt_[b + 1] - ownedAt_[b]));
        w.BD3(blk.base);
        Text(w, blk.xrefPath);
        if (r2000_) {
            w.RC(0);  // no inserts listed
            Text(w, blk.description);
            w.BL(0);  // no preview
        }
        o.H(5, 0);
        // The order is fixed: the BLOCK entity, the contents, the ENDBLK, and from 2000 on the
        // layout.
        o.H(3, blk.begin.header.handle);
        if (!xref && !overlaid && r2004_) {
            for (size_t i = ownedAt_[b]; i < ownedAt_[b + 1]; i++) o.H(3, blockOwned_[i]);
        } else if (!xref && !overlaid) {
            // Before 2004 only the two ends are given, and the entities in between are reached
            // through their links.
            o.H(4, firstLast_[b].first);
            o.H(4, firstLast_[b].second);
        }
        o.H(3, blk.end.header.handle);
        if (r2000_) o.H(5, blk.layout);
        Put(blk.handle, out, o, base);
    }
    for (const Layer& l : d_.layers) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kLayerType, l.handle, hh_.object[kLayerControl]);
        EntryName(o, l.name);
        BitWriter& w = o.W();
        // A negative colour marks a layer that is off; its size is still the colour.
        bool off = l.color < 0;
        if (r2000_) {
            // From 2000 on the state is packed into one number with the line weight's index from
            // bit 5 up. A layer that is off and plotted, with index 5, gives 2 + 16 + 5 * 32 =
            // 178. The bits of l.flags move up: 1, 2 and 4 land on 1, 4 and 8, as 2 is taken by
            // off.
            int32_t flags = ((l.flags & 1) ? 1 : 0) | (off ? 2 : 0) | ((l.flags & 2) ? 4 : 0) |
                            ((l.flags & 4) ? 8 : 0) | (l.plot ? 16 : 0) |
                            (LineWeightIndex(l.lineWeight) << 5);
            w.BS(int16_t(flags));
        } else {
            w.B(l.flags & 1);
            w.B(0);
            w.B((l.flags & 2) != 0);
            w.B((l.flags & 4) != 0);
        }
        // R13 and R14 keep a layer that is off by its negative colour.
        int16_t color = int16_t(std::abs(l.color));
        WriteObjectColor(w, off && !r2000_ ? int16_t(-color) : color, r2004_);
        o.H(5, 0);
        // All layers share the one plot style, the placeholder that Dictionaries enters as
        // "Normal".
        if (r2000_) o.H(5, placeholder_);
        if (r2007_) o.H(5, 0);  // its material
        o.H(5, l.lineType ? l.lineType : hh_.object[kContinuous]);
        Put(l.handle, out, o, base);
    }
    for (const TextStyle& s : d_.textStyles) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kStyleType, s.handle, hh_.object[kStyleControl]);
        EntryName(o, s.name);
        BitWriter& w = o.W();
        // Bit 4 of the flags is vertical text, bit 1 a shape file; the record holds them in this
        // order, not in that of the bits.
        w.B((s.flags & 4) != 0);
        w.B((s.flags & 1) != 0);
        w.BD(s.height);
        w.BD(s.widthFactor);
        w.BD(s.oblique);
        w.RC(uint8_t(s.generation));
        w.BD(s.lastHeight);
        Text(w, s.font);
        Text(w, s.bigFont);
        o.H(5, 0);
        Put(s.handle, out, o, base);
    }
    for (const LineType& t : d_.lineTypes) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kLtypeType, t.handle, hh_.object[kLineTypeControl]);
        EntryName(o, t.name);
        BitWriter& w = o.W();
        Text(w, t.description);
        w.BD(t.patternLength);
        w.RC('A');
        // The count is a single byte, so dashes past 255 are cut. The loops over data and handles
        // stop at the same limit to stay in step with it.
        w.RC(uint8_t(std::min<size_t>(t.dashes.size(), 255)));
        // Texts of the dashes go into the strings area; a dash names its text's place there
        // (2007: UTF-16 units, the place counted in bytes).
        uint8_t strings[256] = {};
        uint16_t units[256] = {};
        size_t used = 0;
        bool texts = false;
        for (size_t i = 0; i < t.dashes.size() && i < 255; i++) {
            const LineTypeDash& dash = t.dashes[i];
            int16_t shape = dash.shapeNumber;
            // Bit 2 marks a dash with a text. Even one with an empty text sets this, and so brings
            // the strings area into a 2007 file.
            texts = texts || (dash.complex & 2);
            if ((dash.complex & 2) && !dash.text.empty()) {
                Str raw;
                ConvertText(dash.text.data(), dash.text.size(), o_.codePage, textCp_, &raw);
                if (r2007_) {
                    Vec<uint16_t> u;
                    Utf16Units(raw.data(), raw.size(), u);
                    // The extra unit is the closing zero, which the array already holds. A text
                    // that no longer fits is left out of the area and its dash keeps its shape
                    // number.
                    if (used + u.size() + 1 <= 256) {
                        shape = int16_t(used * 2);
                        std::copy(u.begin(), u.end(), units + used);
                        used += u.size() + 1;
                    }
                } else if (used + raw.size() + 1 <= 256) {
                    // The place of the text takes the shape number's field. With "GAS" first and
                    // "HW" second the places are 0 and 4, as "GAS" and its zero fill four bytes;
                    // in 2007 the second would be 8, counted in bytes of two-byte units.
                    shape = int16_t(used);
                    memcpy(strings + used, raw.data(), raw.size());
                    used += raw.size() + 1;
                }
            }
            w.BD(dash.length);
            w.BS(shape);
            w.RD(dash.offset.x);
            w.RD(dash.offset.y);
            w.BD(dash.scale);
            w.BD(dash.rotation);
            w.BS(dash.complex);
        }
        // Before 2007 the area is always there, 256 bytes even when empty. 2007 has it only when a
        // dash carries a text, and then as 256 units.
        if (!r2007_) {
            for (uint8_t c : strings) w.RC(c);
        } else if (texts) {
            for (uint16_t c : units) w.RS(int16_t(c));
        }
        o.H(5, 0);
        // One handle a dash, null for plain ones, so that the handles can be matched to the dashes
        // by position. A dash with a shape or text but no style of its own takes the first text
        // style.
        for (size_t i = 0; i < t.dashes.size() && i < 255; i++)
            o.H(5, t.dashes[i].complex
                       ? (t.dashes[i].style ? t.dashes[i].style : d_.textStyles[0].handle)
                       : 0);
        Put(t.handle, out, o, base);
    }
    for (const View& v : d_.views) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kViewType, v.handle, hh_.object[kViewControl]);
        EntryName(o, v.name);
        BitWriter& w = o.W();
        w.BD(v.height);
        w.BD(v.width);
        w.RD2(v.centre);
        w.BD3(v.target);
        w.BD3(v.direction);
        w.BD(v.twist);
        w.BD(v.lens);
        w.BD(v.front);
        w.BD(v.back);
        // Only the four lowest bits of the mode have a place here.
        w.Bits(uint32_t(v.mode) & 15, 4);
        if (r2000_) w.RC(0);
        if (r2007_) DefaultLights(w);
        w.B(0);
        if (r2000_) w.B(0);
        if (r2007_) w.B(0);  // not plottable as a camera
        o.H(5, 0);
        if (r2007_) {
            o.H(4, 0);  // background, visual style, sun, live section
            o.H(5, 0);
            o.H(3, 0);
            o.H(4, 0);
        }
        Put(v.handle, out, o, base);
    }
    for (const Ucs& u : d_.ucss) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kUcsType, u.handle, hh_.object[kUcsControl]);
        EntryName(o, u.name);
        BitWriter& w = o.W();
        w.BD3(u.origin);
        w.BD3(u.xAxis);
        w.BD3(u.yAxis);
        if (r2000_) {
            w.BD(0);
            w.BS(0);
            w.BS(0);
        }
        o.H(5, 0);
        if (r2000_) {
            o.H(5, 0);
            o.H(5, 0);
        }
        Put(u.handle, out, o, base);
    }
    for (const ViewportRecord& v : d_.viewports) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kVportType, v.handle, hh_.object[kViewportControl]);
        EntryName(o, v.name);
        BitWriter& w = o.W();
        w.BD(v.height);
        w.BD(v.aspect);
        w.RD2(v.centre);
        w.BD3(v.target);
        w.BD3(v.direction);
        w.BD(v.twist);
        w.BD(v.lens);
        w.BD(v.front);
        w.BD(v.back);
        w.Bits(uint32_t(v.viewMode) & 15, 4);
        if (r2000_) w.RC(0);
        if (r2007_) DefaultLights(w);
        w.RD2(v.lowerLeft);
        w.RD2(v.upperRight);
        w.B(0);
        w.BS(v.circleZoom);
        w.B(v.fastZoom != 0);
        w.BB(uint32_t(v.ucsIcon) & 3);
        w.B(v.grid != 0);
        w.RD2(v.gridSpacing);
        w.B(v.snap != 0);
        w.B(v.snapStyle != 0);
        w.BS(v.snapIsoPair);
        w.BD(v.snapRotation);
        w.RD2(v.snapBase);
        w.RD2(v.snapSpacing);
        // The viewport's own coordinate system, given as the world's: origin at zero, X along (1,
        // 0, 0), Y along (0, 1, 0), no elevation. The two null handles further down go with it.
        if (r2000_) {
            w.B(0);
            w.B(1);
            w.BD3({0, 0, 0});
            w.BD3({1, 0, 0});
            w.BD3({0, 1, 0});
            w.BD(0);
            w.BS(0);
        }
        o.H(5, 0);
        if (r2007_) {
            o.H(4, 0);  // background, visual style, sun
            o.H(5, 0);
            o.H(3, 0);
        }
        if (r2000_) {
            o.H(5, 0);
            o.H(5, 0);
        }
        Put(v.handle, out, o, base);
    }
    for (const AppId& a : d_.appIds) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kAppidType, a.handle, hh_.object[kAppIdControl]);
        EntryName(o, a.name);
        o.W().RC(0);
        o.H(5, 0);
        Put(a.handle, out, o, base);
    }
    for (const DimStyle& s : d_.dimStyles) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kDimstyleType, s.handle, hh_.object[kDimStyleControl]);
        EntryName(o, s.name);
        // The values and their handles come out together, but the handles are collected apart
        // first and queued in one go, after those of ObjectCommon.
        Vec<std::pair<uint8_t, Handle>> handles;
        WriteDimStyleValues(o.W(), handles, v_, s, d_.textStyles[0].handle);
        if (r2007_)
            for (int i = 0; i < 3; i++) handles.emplace_back(5, 0);  // line types by block
        for (auto& h : handles) o.H(h.first, h.second);
        Put(s.handle, out, o, base);
    }
}

void DwgWriter::Dictionaries(Vec<uint8_t>& out, size_t base)
{
    // What is written, so that no dictionary points to an object that is not.
    for (const MLineStyle& s : d_.mlineStyles) written_[s.handle] = true;
    // Layouts are written only from 2000 on, so in older files their entries must drop out of the
    // dictionaries.
    if (r2000_)
        for (const Layout& l : d_.layouts) written_[l.handle] = true;
    for (const Dictionary& dict : d_.dictionaries) written_[dict.handle] = true;
    auto dictionary = [&](Handle own, Handle owner, const Vec<std::pair<Str, Handle>>& entries,
                          bool hard, int16_t type, Handle fallback) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, type, own, owner);
        BitWriter& w = o.W();
        w.BL(int32_t(entries.size()));
        // The header of a dictionary differs three ways: R13 has nothing after the count, R14 one
        // byte, and from 2000 on there are two fields, the second saying whether the entries are
        // hard-owned.
        if (v_ == Version::AC1014) w.RC(0);
        if (r2000_) {
            w.BS(1);
            w.RC(hard ? 1 : 0);
        }
        for (const auto& e : entries) {
            Text(w, e.first);
            o.H(2, e.second);
        }
        if (type != kDictionaryType) o.H(5, fallback);
        Put(own, out, o, base);
    };
    for (const Dictionary& dict : d_.dictionaries) {
        Vec<std::pair<Str, Handle>> entries;
        for (const auto& e : dict.entries) {
            // An entry for an object this writer does not produce would leave a handle that the
            // map cannot resolve, so it is left out. The count is taken from the filtered list.
            if (!written_.count(e.second)) continue;
            if (!r2000_ && e.first == "ACAD_LAYOUT") continue;
            entries.push_back(e);
        }
        // The root dictionary must name the two dictionaries the writer makes, or nothing would
        // lead to them.
        if (dict.handle == d_.namedObjects && r2000_) {
            entries.emplace_back(Str("ACAD_PLOTSETTINGS"), plotSettings_);
            entries.emplace_back(Str("ACAD_PLOTSTYLENAME"), plotStyles_);
        }
        // The root has no owner; the others keep the drawing's.
        dictionary(dict.handle, dict.handle == d_.namedObjects ? 0 : dict.owner, entries,
                   dict.hardOwner, kDictionaryType, 0);
    }
    for (const MLineStyle& s : d_.mlineStyles) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kMlinestyleType, s.handle, s.owner);
        BitWriter& w = o.W();
        Text(w, s.name);
        Text(w, s.description);
        w.BS(s.flags);
        WriteObjectColor(w, s.fillColor, r2004_);
        w.BD(s.startAngle);
        w.BD(s.endAngle);
        // The count is clipped to 16 and the loop stops at the same number.
        w.RC(uint8_t(std::min<size_t>(s.elements.size(), 16)));
        for (size_t i = 0; i < s.elements.size() && i < 16; i++) {
            w.BD(s.elements[i].offset);
            WriteObjectColor(w, s.elements[i].color, r2004_);
            w.BS(32767);  // by layer
        }
        Put(s.handle, out, o, base);
    }
    // What follows exists only from 2000 on; Plan gave out no handles for it in older versions.
    if (!r2000_) return;
    dictionary(plotSettings_, d_.namedObjects, {}, false, kDictionaryType, 0);
    {
        // A dictionary with a default: its one entry and the default after it both point to the
        // placeholder, so any plot style name leads to the same object. Its type is the class
        // number given out in Plan, since it has no fixed type of its own.
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, plotStyleClass_, plotStyles_, d_.namedObjects);
        BitWriter& w = o.W();
        w.BL(1);
        w.BS(1);
        w.RC(0);
        Text(w, Str("Normal"));
        o.H(2, placeholder_);
        o.H(5, placeholder_);
        Put(plotStyles_, out, o, base);
    }
    {
        // An object without data: the common start is all there is to it.
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kPlaceholderType, placeholder_, plotStyles_);
        Put(placeholder_, out, o, base);
    }
    for (const Layout& l : d_.layouts) {
        ObjectOut o(buffers_, r2000_, r2007_);
        ObjectCommon(o, kLayoutType, l.handle, l.owner);
        BitWriter& w = o.W();
        Text(w, l.pageName);
        Text(w, l.printer);
        // The plot settings come first, then the layout's own fields from its name on. Fields the
        // drawing does not keep get fixed values, and the order must not change because nothing in
        // the data names a field.
        w.BS(688);
        for (int i = 0; i < 6; i++) w.BD(0);
        Text(w, l.paper);
        w.BD2({0, 0});
        w.BS(1);
        w.BS(0);
        w.BS(5);
        w.BD2({0, 0});
        w.BD2({0, 0});
        // Up to 2000 the plot view is named by text; from 2004 on it is a handle, queued further
        // down as null.
        if (!r2004_) Text(w, l.plotView);
        w.BD(1);
        w.BD(1);
        Text(w, l.styleSheet);
        w.BS(16);
        w.BD(1);
        w.BD2({0, 0});
        if (r2004_) {
            w.BS(0);  // shade plot as displayed, normal, 300 DPI
            w.BS(2);
            w.BS(300);
        }
        Text(w, l.name);
        w.BS(l.tabOrder);
        w.BS(l.flags);
        w.BD3({0, 0, 0});
        w.RD2(l.limitsMin);
        w.RD2(l.limitsMax);
        w.BD3(l.insertionBase);
        w.BD3({1, 0, 0});
        w.BD3({0, 1, 0});
        w.BD(0);
        w.BS(0);
        w.BD3(l.extentsMin);
        w.BD3(l.extentsMax);
        if (r2004_) {
            w.BL(0);    // no viewports listed
            o.H(5, 0);  // no plot view
        }
        if (r2007_) o.H(5, 0);  // no visual style
        // The block the layout shows. The block's record points back with its layout handle, so
        // the two must be kept in step.
        o.H(4, l.block);
        o.H(4, 0);
        o.H(5, 0);
        o.H(5, 0);
        Put(l.handle, out, o, base);
    }
}

// ---- entities ----

int16_t DwgWriter::TypeOf(const Item& it) const
{
    // A result of 0 means the entity has no form in this file, and EntityOut then writes nothing
    // for it.
    const Entity& e = it.Get();
    switch (e.kind) {
    case Kind::Text:
        return kTextType;
    case Kind::Attrib:
        return kAttribType;
    case Kind::AttDef:
        return kAttdefType;
    case Kind::Block:
        return kBlockType;
    case Kind::EndBlk:
        return kEndblkType;
    case Kind::SeqEnd:
        return kSeqendType;
    case Kind::Insert: {
        const InsertData& p = e.As<InsertData>();
        // An insert of more than one row or column is a type of its own, and EntityOut adds counts
        // and spacings for it.
        return p.columns > 1 || p.rows > 1 ? kMinsertType : kInsertType;
    }
    case Kind::Vertex: {
        // The vertex takes its type from its polyline, whose flags BlockItems passed on: 64 for a
        // polyface, 16 for a mesh, 8 for 3D, else 2D. Within a polyface, a vertex with 128 but not
        // 64 is a face (128), one with both a corner (192).
        int16_t f = it.parentFlags, vf = e.As<VertexData>().flags;
        if (f & 64) return (vf & 128) && !(vf & 64) ? kVertexPfaceFaceType : kVertexPfaceType;
        if (f & 16) return kVertexMeshType;
        if (f & 8) return kVertex3dType;
        return kVertex2dType;
    }
    case Kind::Polyline: {
        int16_t f = e.As<PolylineData>().flags;
        // Tested in the same order as for the vertices, so that a polyline and its vertices always
        // agree.
        return (f & 64)   ? kPolylinePfaceType
               : (f & 16) ? kPolylineMeshType
               : (f & 8)  ? kPolyline3dType
                          : kPolyline2dType;
    }
    case Kind::Arc:
        return kArcType;
    case Kind::Circle:
        return kCircleType;
    case Kind::Line:
        return kLineType;
    case Kind::Dimension: {
        // Indexed by the dimension's type number, so the order of the table matters. A number
        // outside 0 to 6 is written as a linear dimension.
        static const int16_t kTypes[7] = {kDimLinearType,   kDimAlignedType, kDimAng2lnType,
                                          kDimDiameterType, kDimRadiusType,  kDimAng3ptType,
                                          kDimOrdinateType};
        int16_t t = e.As<DimensionData>().type;
        return kTypes[t >= 0 && t < 7 ? t : 0];
    }
    case Kind::Point:
        return kPointType;
    case Kind::Face3D:
        return kFace3dType;
    case Kind::Solid:
        return kSolidType;
    case Kind::Trace:
        return kTraceType;
    case Kind::Ellipse:
        return kEllipseType;
    case Kind::Spline:
        return kSplineType;
    case Kind::Ray:
        return kRayType;
    case Kind::XLine:
        return kXlineType;
    case Kind::MText:
        return kMtextType;
    case Kind::Leader:
        return kLeaderType;
    case Kind::Tolerance:
        return kToleranceType;
    case Kind::MLine:
        return kMlineType;
    case Kind::LwPolyline:
        return kLwplineType;
    case Kind::Hatch:
        return kHatchType;
    case Kind::ArcAlignedText:
        return arcTextClass_;
    default:
        return 0;
    }
}

void DwgWriter::ExtendedData(BitWriter& w, const EntityHeader& h)
{
    for (const XData& x : h.xdata) {
        // Without an application there is no handle to put the data under.
        if (!x.app) continue;
        Vec<uint8_t>& bytes = xdataBytes_;
        bytes.clear();
        BitWriter b(bytes);
        for (const XDataItem& item : x.items) {
            // The file stores the DXF group less 1000: 1040 becomes 40, 1000 becomes 0. Groups
            // outside 1000 to 1071 are passed over, as are those in between with no case below.
            int code = item.code - 1000;
            if (code < 0 || code > 71) continue;
            switch (code) {
            case 0: {
                Str t;
                if (r2007_) {
                    // 2007: a count of UTF-16 units and the units.
                    ConvertText(item.text.data(), item.text.size(), o_.codePage, kUtf8, &t);
                    Vec<uint16_t> units;
                    Utf16Units(t.data(), t.size(), units);
                    if (units.size() > 255) units.resize(255);
                    b.RC(0);
                    b.RS(int16_t(units.size()));
                    for (uint16_t u : units) b.RS(int16_t(u));
                    break;
                }
                ConvertText(item.text.data(), item.text.size(), o_.codePage, fileCp_, &t);
                // The length is one byte, so longer texts are cut to 255 bytes after the
                // conversion.
                size_t n = std::min<size_t>(t.size(), 255);
                b.RC(0);
                b.RC(uint8_t(n));
                b.RS(int16_t(DwgNumberFromCodePage(fileCp_)));
                for (size_t i = 0; i < n; i++) b.RC(uint8_t(t[i]));
                break;
            }
            case 2:
                b.RC(2);
                // The braces that group items are stored as one byte, 1 for the closing and 0 for
                // the opening one.
                b.RC(item.text == "}" ? 1 : 0);
                break;
            case 3:
            case 5: {
                Handle v = 0;
                // The text holds a handle in hexadecimal. Reading stops at the first other
                // character, so "1F" gives 31 and an empty text 0. It is then stored as eight
                // bytes, low byte first.
                for (char c : item.text) {
                    int d = c >= '0' && c <= '9'   ? c - '0'
                            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                            : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                   : -1;
                    if (d < 0) break;
                    v = v << 4 | Handle(d);
                }
                b.RC(uint8_t(code));
                for (int i = 0; i < 8; i++) b.RC(uint8_t(v >> (8 * i)));
                break;
            }
            case 4: {
                // Binary data also has a one-byte length and is cut at 255.
                size_t n = std::min<size_t>(item.text.size(), 255);
                b.RC(4);
                b.RC(uint8_t(n));
                for (size_t i = 0; i < n; i++) b.RC(uint8_t(item.text[i]));
                break;
            }
            case 10:
            case 11:
            case 12:
            case 13:
            case 20:
            case 21:
            case 30:
            case 31:
                b.RC(uint8_t(code));
                b.RD(item.real[0]);
                b.RD(item.real[1]);
                b.RD(item.real[2]);
                break;
            case 40:
            case 41:
            case 42:
                b.RC(uint8_t(code));
                b.RD(item.real[0]);
                break;
            case 70:
                b.RC(70);
                b.RS(int16_t(item.integer));
                break;
            case 71:
                b.RC(71);
                b.RL(int32_t(item.integer));
                break;
            default:
                break;
            }
        }
        // The size comes before the data and has 16 bits with a sign, which is why the bytes are
        // gathered first. Data of one application that is empty or passes 32767 bytes is left out
        // whole, since a part of it could break off inside an item.
        if (bytes.empty() || bytes.size() > 32767) continue;
        w.BS(int16_t(bytes.size()));
        w.H(5, x.app);
        for (uint8_t c : bytes) w.RC(c);
    }
    // A size of 0 ends the list, and stands alone for an entity without extended data.
    w.BS(0);
}

void DwgWriter::EntityCommon(ObjectOut& o, const Item& it, int16_t type)
{
    const Entity& e = it.Get();
    const EntityHeader& h = e.header;
    BitWriter& w = o.W();
    o.Start(type, h.handle);
    // Must stand between Start and OldSize: R13 and R14 give the size only after the extended data
    // and the graphics flag.
    ExtendedData(w, h);
    w.B(0);  // no graphics
    o.OldSize();
    w.BB(uint32_t(it.entmode));
    w.BL(0);
    if (r2004_) w.B(0);  // the (empty) extension dictionary follows
    // By layer is the case with no line type of its own and not by block; the two fields together
    // make three cases that the versions write differently.
    bool byLayer = !h.lineType && !h.lineTypeByBlock;
    if (!r2000_) w.B(byLayer);
    if (!r2004_) w.B(0);  // the links are given
    if (r2004_ && h.trueColor >= 0) {
        // A true colour adds a mark in the top bit of the colour number and a second value with
        // the red, green and blue in its lower 24 bits. 0xFF0000 is written as 0xC2FF0000.
        w.BS(int16_t(0x8000 | (h.color & 0x1FF)));
        w.BL(int32_t(0xC2000000u | uint32_t(h.trueColor & 0xFFFFFF)));
    } else {
        w.CMC(h.color);
    }
    w.BD(h.lineTypeScale);
    if (r2000_) {
        // 0 is by layer, 1 by block, and 3 says that a handle follows. Only for 3 is the line type
        // queued below; the two places must agree.
        w.BB(h.lineTypeByBlock ? 1 : byLayer ? 0 : 3);
        w.BB(0);
    }
    if (r2007_) {
        w.BB(0);  // the material by layer
        w.RC(0);  // casts and receives shadows
    }
    w.BS(h.invisible ? 1 : 0);
    if (r2000_) w.RC(uint8_t(LineWeightIndex(h.lineWeight)));
    // In model and paper space the mode already says who the owner is. A handle given there as
    // well would be read as the next one in the list.
    if (it.entmode == 0) o.H(4, it.owner);
    o.H(3, 0);
    // R13 and R14 have no mark for by block and refer to that line type by its handle instead.
    Handle lineType = h.lineTypeByBlock ? hh_.object[kByBlock] : h.lineType;
    if (!r2000_) {
        o.H(5, h.layer);
        if (!byLayer) o.H(5, lineType);
    }
    if (!r2004_) {
        // The place of the links changes with the version: after layer and line type in R13 and
        // R14, before them in 2000, and gone from 2004 on, where the owner lists its entities.
        o.H(4, it.prev);
        o.H(4, it.next);
    }
    if (r2000_) {
        o.H(5, h.layer);
        if (!byLayer && !h.lineTypeByBlock) o.H(5, lineType);
    }
}

// A BLOCK entity's name: its block's.
void DwgWriter::BlockName(BitWriter& w, Handle owner)
{
    // Built at the first BLOCK and kept; the drawing's blocks do not change while the file is
    // written.
    if (blockNames_.empty()) {
        blockNames_.reserve(d_.blocks.size());
        for (size_t b = 0; b < d_.blocks.size(); b++)
            blockNames_.emplace_back(d_.blocks[b].handle, b);
        std::sort(blockNames_.begin(), blockNames_.end());
    }
    // The last block of the handle.
    auto named = std::upper_bound(blockNames_.begin(), blockNames_.end(),
                                  std::pair<Handle, size_t>(owner, SIZE_MAX));
    if (named != blockNames_.begin() && (named - 1)->first == owner)
        Text(w, d_.blocks[(named - 1)->second].name);
    else
        Text(w, Str());
}

void DwgWriter::EntityOut(const Item& it, Vec<uint8_t>& out, size_t base)
{
    const Entity& e = it.Get();
    int16_t type = TypeOf(it);
    // Nothing has been queued or noted yet, so the entity gets neither a place in the map nor a
    // count.
    if (!type) return;
    const EntityHeader& hd = e.header;
    ObjectOut o(buffers_, r2000_, r2007_);
    // Queues the common handles. Those queued in the cases below follow them, in the order their
    // types expect.
    EntityCommon(o, it, type);
    BitWriter& w = o.W();
    auto text = [&](const TextData& t, bool att) {
        if (r2000_) {
            // A set bit says that a value is the usual one and left out. A plain text on the
            // ground plane, not rotated, of width 1 and left-aligned with both points equal gives
            // 255, so only the point, extrusion, thickness, height and text follow. The tests here
            // and the conditions below must match bit for bit.
            uint8_t df = 0;
            double elevation = t.insertion.z;
            bool sameAlign = t.alignment.x == t.insertion.x && t.alignment.y == t.insertion.y;
            if (elevation == 0) df |= 1;
            if (sameAlign) df |= 2;
            if (t.oblique == 0) df |= 4;
            if (t.rotation == 0) df |= 8;
            if (t.widthFactor == 1) df |= 16;
            if (t.generation == 0) df |= 32;
            if (t.hAlign == 0) df |= 64;
            if (t.vAlign == 0) df |= 128;
            w.RC(df);
            if (!(df & 1)) w.RD(elevation);
            w.RD2({t.insertion.x, t.insertion.y});
            if (!(df & 2)) {
                // The alignment point is given against the insertion point, which a reader has by
                // then.
                w.DD(t.alignment.x, t.insertion.x);
                w.DD(t.alignment.y, t.insertion.y);
            }
            w.BE(hd.extrusion, true);
            w.BT(hd.thickness, true);
            if (!(df & 4)) w.RD(t.oblique);
            if (!(df & 8)) w.RD(t.rotation);
            w.RD(t.height);
            if (!(df & 16)) w.RD(t.widthFactor);
            Text(w, t.text);
            if (!(df & 32)) w.BS(t.generation);
            if (!(df & 64)) w.BS(t.hAlign);
            if (!(df & 128)) w.BS(t.vAlign);
        } else {
            w.BD(t.insertion.z);
            w.RD2({t.insertion.x, t.insertion.y});
            w.RD2({t.alignment.x, t.alignment.y});
            w.BD3(hd.extrusion);
            w.BD(hd.thickness);
            w.BD(t.oblique);
            w.BD(t.rotation);
            w.BD(t.height);
            w.BD(t.widthFactor);
            Text(w, t.text);
            w.BS(t.generation);
            w.BS(t.hAlign);
            w.BS(t.vAlign);
        }
        if (att) {
            Text(w, t.tag);
            w.BS(t.fieldLength);
            w.RC(uint8_t(t.attFlags));
        }
        o.H(5, t.style ? t.style : d_.textStyles[0].handle);
    };
    switch (e.kind) {
    case Kind::Text:
        text(e.As<TextData>(), false);
        break;
    case Kind::Attrib:
        text(e.As<TextData>(), true);
        break;
    case Kind::AttDef:
        text(e.As<TextData>(), true);
        Text(w, e.As<TextData>().prompt);
        break;
    case Kind::Block:
        BlockName(w, it.owner);
        break;
    case Kind::EndBlk:
    case Kind::SeqEnd:
        break;
    case Kind::Insert: {
        const InsertData& p = e.As<InsertData>();
        w.BD3(p.insertion);
        if (r2000_) {
            // Four forms, the shortest that fits: 3 for no scaling, 1 when only x is 1, 2 for one
            // factor on all axes, 0 for the rest. (2, 2, 2) becomes 2 and a single number, (1, 2,
            // 1) becomes 1 with y and z. The test for all ones must come first, as it would pass
            // the next two as well.
            Vec3 s = p.scale;
            if (s.x == 1 && s.y == 1 && s.z == 1) {
                w.BB(3);
            } else if (s.x == 1) {
                w.BB(1);
                w.DD(s.y, 1.0);
                w.DD(s.z, 1.0);
            } else if (s.x == s.y && s.x == s.z) {
                w.BB(2);
                w.RD(s.x);
            } else {
                w.BB(0);
                w.RD(s.x);
                w.DD(s.y, s.x);
                w.DD(s.z, s.x);
            }
        } else {
            w.BD3(p.scale);
        }
        w.BD(p.rotation);
        w.BD3(hd.extrusion);
        // The flag needs an attribute that was really linked, not just the drawing's word. The
        // count here and the handles below hang on the same condition.
        w.B(p.attributesFollow && it.first);
        if (r2004_ && p.attributesFollow && it.first) w.BL(int32_t(it.subs.size()));
        if (type == kMinsertType) {
            w.BS(p.columns);
            w.BS(p.rows);
            w.BD(p.columnSpacing);
            w.BD(p.rowSpacing);
        }
        o.H(5, p.block);
        if (p.attributesFollow && it.first) {
            SubEntities(o, it);
        }
        break;
    }
    case Kind::Vertex: {
        const VertexData& v = e.As<VertexData>();
        switch (type) {
        case kVertex2dType:
            w.RC(uint8_t(v.flags));
            w.BD3(v.position);
            // Equal widths are written once with the sign turned: 0.5 and 0.5 become -0.5 alone.
            // Zero has no sign to turn, so two zeros are both written.
            if (v.startWidth == v.endWidth && v.startWidth != 0) {
                w.BD(-v.startWidth);
            } else {
                w.BD(v.startWidth);
                w.BD(v.endWidth);
            }
            w.BD(v.bulge);
            w.BD(v.tangent);
            break;
        // A face holds only the numbers of its corners, no position of its own.
        case kVertexPfaceFaceType:
            for (int16_t i : v.index) w.BS(i);
            break;
        default:
            w.RC(uint8_t(v.flags));
            w.BD3(v.position);
            break;
        }
        break;
    }
    case Kind::Polyline: {
        const PolylineData& p = e.As<PolylineData>();
        switch (type) {
        case kPolyline2dType:
            w.BS(p.flags);
            w.BS(p.curveType);
            w.BD(p.startWidth);
            w.BD(p.endWidth);
            w.BT(hd.thickness, r2000_);
            w.BD(p.elevation);
            w.BE(hd.extrusion, r2000_);
            break;
        case kPolyline3dType:
            // Curve types 5 and 6 become 1 and 2 here; anything else is written as no curve.
            w.RC(uint8_t(p.curveType == 5 ? 1 : p.curveType == 6 ? 2 : 0));
            w.RC(uint8_t(p.flags & 1));
            break;
        case kPolylinePfaceType:
            w.BS(p.meshM);
            w.BS(p.meshN);
            break;
        default:
            // The entity's type already says it is a mesh, so that bit is taken out of the flags.
            w.BS(int16_t(p.flags & ~16));
            w.BS(p.curveType);
            w.BS(p.meshM);
            w.BS(p.meshN);
            w.BS(p.smoothM);
            w.BS(p.smoothN);
            break;
        }
        // Must be the number of handles SubEntities queues next. Unlike an insert, a polyline
        // always has this count and its end, even without vertices.
        if (r2004_) w.BL(int32_t(it.subs.size()));
        SubEntities(o, it);
        break;
    }
    case Kind::Arc:
    case Kind::Circle: {
        bool arc = e.kind == Kind::Arc;
        w.BD3(arc ? e.As<ArcData>().centre : e.As<CircleData>().centre);
        w.BD(arc ? e.As<ArcData>().radius : e.As<CircleData>().radius);
        w.BT(hd.thickness, r2000_);
        w.BE(hd.extrusion, r2000_);
        if (arc) {
            w.BD(e.As<ArcData>().startAngle);
            w.BD(e.As<ArcData>().endAngle);
        }
        break;
    }
    case Kind::Line: {
        const LineData& l = e.As<LineData>();
        if (r2000_) {
            // On the ground plane both z values are left out. One that is not zero brings both
            // back, the end given against the start.
            bool zZero = l.start.z == 0 && l.end.z == 0;
            w.B(zZero);
            w.RD(l.start.x);
            w.DD(l.end.x, l.start.x);
            w.RD(l.start.y);
            w.DD(l.end.y, l.start.y);
            if (!zZero) {
                w.RD(l.start.z);
                w.DD(l.end.z, l.start.z);
            }
        } else {
            w.BD3(l.start);
            w.BD3(l.end);
        }
        w.BT(hd.thickness, r2000_);
        w.BE(hd.extrusion, r2000_);
        break;
    }
    case Kind::Point: {
        const PointData& p = e.As<PointData>();
        w.BD3(p.position);
        w.BT(hd.thickness, r2000_);
        w.BE(hd.extrusion, r2000_);
        w.BD(p.xAxisAngle);
        break;
    }
    case Kind::Face3D: {
        const FaceData& f = e.As<FaceData>();
        if (r2000_) {
            // The z mark covers only the first corner; the others are given against the corner
            // before them, so their z is always present and costs little when it does not change.
            bool noFlags = f.invisibleEdges == 0, zZero = f.corner[0].z == 0;
            w.B(noFlags);
            w.B(zZero);
            w.RD(f.corner[0].x);
            w.RD(f.corner[0].y);
            if (!zZero) w.RD(f.corner[0].z);
            for (int k = 1; k < 4; k++) {
                w.DD(f.corner[k].x, f.corner[k - 1].x);
                w.DD(f.corner[k].y, f.corner[k - 1].y);
                w.DD(f.corner[k].z, f.corner[k - 1].z);
            }
            if (!noFlags) w.BS(f.invisibleEdges);
        } else {
            for (const Vec3& c : f.corner) w.BD3(c);
            w.BS(f.invisibleEdges);
        }
        break;
    }
    case Kind::Solid:
    case Kind::Trace: {
        const FaceData& f = e.As<FaceData>();
        w.BT(hd.thickness, r2000_);
        // A solid is flat: the first corner's z serves for all four, and the others' are not
        // written.
        w.BD(f.corner[0].z);
        for (const Vec3& c : f.corner) w.RD2({c.x, c.y});
        w.BE(hd.extrusion, r2000_);
        break;
    }
    case Kind::Ellipse: {
        const EllipseData& p = e.As<EllipseData>();
        w.BD3(p.centre);
        w.BD3(p.majorAxis);
        w.BD3(hd.extrusion);
        w.BD(p.ratio);
        w.BD(p.startParam);
        w.BD(p.endParam);
        break;
    }
    case Kind::Spline: {
        const SplineData& p = e.As<SplineData>();
        // Control points win when there are both kinds, and the fit points are then not written. A
        // spline with neither also goes this way, with counts of 0.
        bool controls = !p.controlPoints.empty() || p.fitPoints.empty();
        w.BS(controls ? 1 : 2);
        w.BS(p.degree);
        if (!controls) {
            w.BD(p.fitTolerance);
            w.BD3(p.startTangent);
            w.BD3(p.endTangent);
            w.BL(int32_t(p.fitPoints.size()));
        } else {
            // Weights are written only if there is one for each control point; otherwise the curve
            // goes out as not rational, rather than with weights missing in the middle.
            bool weights = (p.flags & 4) && p.weights.size() == p.controlPoints.size();
            w.B(weights);
            w.B((p.flags & 1) != 0);
            w.B((p.flags & 2) != 0);
            w.BD(p.knotTolerance);
            w.BD(p.controlTolerance);
            w.BL(int32_t(p.knots.size()));
            w.BL(int32_t(p.controlPoints.size()));
            w.B(weights);
            for (double k : p.knots) w.BD(k);
            for (size_t i = 0; i < p.controlPoints.size(); i++) {
                w.BD3(p.controlPoints[i]);
                if (weights) w.BD(p.weights[i]);
            }
            break;
        }
        for (const Vec3& f : p.fitPoints) w.BD3(f);
        break;
    }
    case Kind::Ray:
    case Kind::XLine:
        w.BD3(e.As<RayData>().base);
        w.BD3(e.As<RayData>().direction);
        break;
    case Kind::MText: {
        const MTextData& t = e.As<MTextData>();
        w.BD3(t.insertion);
        w.BD3(hd.extrusion);
        w.BD3(t.xAxis);
        w.BD(t.referenceWidth);
        if (r2007_) w.BD(0);  // no frame height
        w.BD(t.height);
        w.BS(t.attachment);
        w.BS(t.drawingDirection);
        // Height and width a second time, in the fields for the text's measured extents: the
        // writer does not lay the text out.
        w.BD(t.height);
        w.BD(t.referenceWidth);
        Text(w, t.text);
        if (r2000_) {
            w.BS(t.lineSpacingStyle);
            w.BD(t.lineSpacingFactor);
            w.B(0);
        }
        if (r2004_) w.BL(0);  // no background fill
        o.H(5, t.style ? t.style : d_.textStyles[0].handle);
        break;
    }
    case Kind::Leader: {
        const LeaderData& p = e.As<LeaderData>();
        w.B(0);
        w.BS(p.creation);
        w.BS(p.pathType);
        w.BL(int32_t(p.vertices.size()));
        for (const Vec3& v : p.vertices) w.BD3(v);
        // The end of the leader line is taken from the last vertex, or the zero point when there
        // are none.
        w.BD3(p.vertices.empty() ? Vec3 {} : p.vertices.back());
        w.BD3(hd.extrusion);
        w.BD3(p.horizontal);
        if (v_ >= Version::AC1014) {
            w.BD3(p.blockOffset);
            w.BD3(p.annotationOffset);
        }
        if (!r2000_) w.BD(0.625);
        w.BD(p.textHeight);
        w.BD(p.textWidth);
        w.B(p.hookLineOnX);
        w.B(p.arrowhead);
        if (!r2000_) {
            w.BS(0);
            w.BD(2.5);
            w.B(0);
            w.B(0);
            w.BS(0);
            w.BS(p.colour);
            w.B(0);
            w.B(0);
        } else {
            w.BS(0);
            w.B(0);
            w.B(0);
        }
        o.H(5, p.annotation);
        o.H(5, p.style ? p.style : d_.dimStyles[0].handle);
        break;
    }
    case Kind::Tolerance: {
        const ToleranceData& p = e.As<ToleranceData>();
        if (!r2000_) {
            w.BS(0);
            w.BD(p.height);
            w.BD(0.625);
        }
        w.BD3(p.insertion);
        w.BD3(p.direction);
        w.BD3(hd.extrusion);
        Text(w, p.text);
        o.H(5, p.style ? p.style : d_.dimStyles[0].handle);
        break;
    }
    case Kind::MLine: {
        const MLineData& p = e.As<MLineData>();
        w.BD(p.scale);
        w.RC(uint8_t(p.justification));
        w.BD3(p.start);
        w.BD3(hd.extrusion);
        // Bit 2 of the flags, closed, gives 3; an open line gives 1.
        w.BS(int16_t((p.flags & 2) ? 3 : 1));
        w.RC(uint8_t(p.lineCount));
        w.BS(int16_t(p.vertices.size()));
        for (const MLineVertex& v : p.vertices) {
            w.BD3(v.position);
            w.BD3(v.direction);
            w.BD3(v.miter);
            // A reader expects lineCount pairs of lists at each vertex. Where the drawing has
            // fewer, an empty list stands in and only its count of 0 is written, so the lines stay
            // in step.
            for (int16_t l = 0; l < p.lineCount; l++) {
                static const Vec<double> kNone;
                const Vec<double>& a =
                    size_t(l) < v.parameters.size() ? v.parameters[size_t(l)] : kNone;
                const Vec<double>& f =
                    size_t(l) < v.fillParameters.size() ? v.fillParameters[size_t(l)] : kNone;
                w.BS(int16_t(a.size()));
                for (double x : a) w.BD(x);
                w.BS(int16_t(f.size()));
                for (double x : f) w.BD(x);
            }
        }
        const MLineStyle* style = const_cast<Drawing&>(d_).FindMLineStyle(p.style);
        // An unknown style gives way to the first of the drawing, and to a null handle if there is
        // none.
        o.H(5, style ? style->handle : d_.mlineStyles.empty() ? 0 : d_.mlineStyles[0].handle);
        break;
    }
    case Kind::Dimension: {
        const DimensionData& p = e.As<DimensionData>();
        w.BD3(hd.extrusion);
        w.RD2({p.textMid.x, p.textMid.y});
        w.BD(p.textMid.z);
        // The first bit is the reverse of 32, the second a copy of 128: flags 0 give 1, 32 gives 0
        // and 160 gives 2.
        w.RC(uint8_t(((p.flags & 32) ? 0 : 1) | ((p.flags & 128) ? 2 : 0)));
        Text(w, p.text);
        w.BD(p.textRotation);
        w.BD(p.horizontal);
        // Scale 1 and rotation 0 for the dimension's block, which is taken as already drawn in
        // place.
        w.BD3({1, 1, 1});
        w.BD(0);
        if (r2000_) {
            w.BS(p.attachment);
            w.BS(p.lineSpacingStyle);
            w.BD(p.lineSpacingFactor);
            w.BD(p.measurement);
        }
        if (r2007_) {
            w.B(0);  // a flag, then the arrows not flipped
            w.B(0);
            w.B(0);
        }
        w.RD2({p.clone.x, p.clone.y});
        // From here on the types differ in which points they hold and in what order, so the same
        // field may come first in one case and last in another. Radius dimensions are the default
        // case.
        switch (type) {
        case kDimOrdinateType:
            w.BD3(p.definition);
            w.BD3(p.p13);
            w.BD3(p.p14);
            w.RC((p.flags & 64) ? 1 : 0);
            break;
        case kDimLinearType:
            w.BD3(p.p13);
            w.BD3(p.p14);
            w.BD3(p.definition);
            w.BD(p.oblique);
            w.BD(p.rotation);
            break;
        case kDimAlignedType:
            w.BD3(p.p13);
            w.BD3(p.p14);
            w.BD3(p.definition);
            w.BD(p.oblique);
            break;
        case kDimAng3ptType:
            w.BD3(p.definition);
            w.BD3(p.p13);
            w.BD3(p.p14);
            w.BD3(p.p15);
            break;
        case kDimAng2lnType:
            w.RD2({p.p16.x, p.p16.y});
            w.BD3(p.p13);
            w.BD3(p.p14);
            w.BD3(p.p15);
            w.BD3(p.definition);
            break;
        case kDimDiameterType:
            w.BD3(p.p15);
            w.BD3(p.definition);
            w.BD(p.leaderLength);
            break;
        default:
            w.BD3(p.definition);
            w.BD3(p.p15);
            w.BD(p.leaderLength);
            break;
        }
        o.H(5, p.style ? p.style : d_.dimStyles[0].handle);
        o.H(5, p.block);
        break;
    }
    case Kind::LwPolyline: {
        const LwPolylineData& p = e.As<LwPolylineData>();
        int16_t flags = LwPolylineFlags(p);
        // Thickness and extrusion lie in the entity's header, not in the polyline's data, so their
        // bits are added here. Each optional value below is written only if its bit is set; a
        // value without its bit would shift all that follows.
        if (hd.thickness != 0) flags |= 2;
        bool usual = hd.extrusion.x == 0 && hd.extrusion.y == 0 && hd.extrusion.z == 1;
        if (!usual) flags |= 1;
        w.BS(flags);
        if (flags & 4) w.BD(p.constantWidth);
        if (flags & 8) w.BD(p.elevation);
        if (flags & 2) w.BD(hd.thickness);
        if (flags & 1) w.BD3(hd.extrusion);
        int32_t n = int32_t(p.vertices.size());
        w.BL(n);
        // The counts of bulges and of widths stand before the points, their values after all the
        // points. Both lists have one entry a vertex.
        if (flags & 16) w.BL(n);
        if (flags & 32) w.BL(n);
        for (int32_t i = 0; i < n; i++) {
            const LwVertex& v = p.vertices[size_t(i)];
            // From 2000 on a point is given against the one before it, which saves room when they
            // share a coordinate. The first has none before it and is written in full, as are all
            // points in R13 and R14.
            if (i == 0 || !r2000_) {
                w.RD2({v.x, v.y});
            } else {
                w.DD(v.x, p.vertices[size_t(i) - 1].x);
                w.DD(v.y, p.vertices[size_t(i) - 1].y);
            }
        }
        if (flags & 16)
            for (const LwVertex& v : p.vertices) w.BD(v.bulge);
        if (flags & 32)
            for (const LwVertex& v : p.vertices) {
                w.BD(v.startWidth);
                w.BD(v.endWidth);
            }
        break;
    }
    case Kind::Hatch: {
        const HatchData& p = e.As<HatchData>();
        if (r2004_) {
            // No gradient.
            w.BL(0);
            w.BL(0);
            w.BD(0);
            w.BD(0);
            w.BL(0);
            w.BD(0);
            w.BL(0);
            w.TV(Str());
        }
        w.BD(p.elevation.z);
        w.BD3(hd.extrusion);
        Text(w, p.patternName);
        w.B(p.solidFill);
        w.B(p.associative);
        w.BL(int32_t(p.paths.size()));
        // Set if any boundary has bit 4; only then does the pixel size follow after the pattern.
        bool derived = false;
        for (const HatchPath& path : p.paths) {
            w.BL(path.flags);
            derived |= (path.flags & 4) != 0;
            // Bit 2 marks a boundary stored as a polyline, with points and bulges; all others are
            // lists of edges.
            if (!(path.flags & 2)) {
                w.BL(int32_t(path.edges.size()));
                for (const HatchEdge& edge : path.edges) {
                    w.RC(uint8_t(edge.type));
                    switch (edge.type) {
                    case 1:
                        w.RD2(edge.a);
                        w.RD2(edge.b);
                        break;
                    case 2:
                        w.RD2(edge.a);
                        w.BD(edge.radius);
                        w.BD(edge.start);
                        w.BD(edge.end);
                        w.B(edge.counterClockwise);
                        break;
                    case 3:
                        w.RD2(edge.a);
                        w.RD2(edge.b);
                        w.BD(edge.radius);
                        w.BD(edge.start);
                        w.BD(edge.end);
                        w.B(edge.counterClockwise);
                        break;
                    default:
                        w.BL(edge.degree);
                        w.B(edge.rational);
                        w.B(edge.periodic);
                        w.BL(int32_t(edge.knots.size()));
                        w.BL(int32_t(edge.controlPoints.size()));
                        for (double k : edge.knots) w.BD(k);
                        for (size_t i = 0; i < edge.controlPoints.size(); i++) {
                            w.RD2(edge.controlPoints[i]);
                            // A rational edge needs a weight at each control point, so a missing
                            // one is written as 1, which has no effect. Missing bulges below
                            // become 0, a straight segment, in the same way.
                            if (edge.rational)
                                w.BD(i < edge.weights.size() ? edge.weights[i] : 1.0);
                        }
                        break;
                    }
                }
            } else {
                w.B(path.hasBulge);
                w.B(path.closed);
                w.BL(int32_t(path.points.size()));
                for (size_t i = 0; i < path.points.size(); i++) {
                    w.RD2(path.points[i]);
                    if (path.hasBulge) w.BD(i < path.bulges.size() ? path.bulges[i] : 0.0);
                }
            }
            w.BL(0);  // the boundary objects are not kept
        }
        w.BS(p.style);
        w.BS(p.patternType);
        // A solid fill has no angle, scale or pattern lines, not even a count of 0.
        if (!p.solidFill) {
            w.BD(p.patternAngle);
            w.BD(p.patternScale);
            w.B(p.patternDouble);
            w.BS(int16_t(p.patternLines.size()));
            for (const PatternLine& l : p.patternLines) {
                w.BD(l.angle);
                w.BD2(l.base);
                w.BD2(l.offset);
                w.BS(int16_t(l.dashes.size()));
                for (double d : l.dashes) w.BD(d);
            }
        }
        if (derived) w.BD(p.pixelSize);
        w.BL(int32_t(p.seeds.size()));
        for (const Vec2& s : p.seeds) w.RD2(s);
        break;
    }
    case Kind::ArcAlignedText: {
        const ArcTextData& p = e.As<ArcTextData>();
        Text(w, p.text);
        Text(w, p.fontName);
        Text(w, p.bigFontName);
        w.BD3(p.centre);
        // The order in these two lists is the order in the file.
        for (double v : {p.radius, p.widthFactor, p.height, p.spacing, p.offset, p.rightOffset,
                         p.leftOffset, p.startAngle, p.endAngle})
            w.BD(v);
        for (int16_t v : {p.reversed, p.direction, p.alignment, p.side, p.bold, p.italic,
                          p.underline, p.charset, p.pitchFamily, p.fontType})
            w.BS(v);
        w.BL(p.colour);
        w.BD3(hd.extrusion);
        o.H(5, p.style ? p.style : d_.textStyles[0].handle);
        o.H(4, p.wizard);
        break;
    }
    default:
        // Leaves without Put, so the bits gathered so far are thrown away and the map gets no
        // entry.
        return;
    }
    // Counts what the user would call the drawing's entities. The vertices and attributes that
    // come from the drawing are among them; blocks' begin and end and the writer's own additions
    // are not.
    if (e.kind != Kind::Block && e.kind != Kind::EndBlk && !it.generated) rep_.written++;
    Put(hd.handle, out, o, base);
}

// The auxiliary header of 2004: release marks, save counts, the creation and update dates and
// the handle seed.
void AuxHeader2004(const Drawing& d, Handle seed, Vec<uint8_t>& out)
{
    static const uint8_t kTemplate[123] = {
        0xFF, 0x77, 0x01, 0x1F, 0x00, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
        0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x16, 0x00, 0x2E, 0x00, 0x16,
        0x00, 0x2E, 0x00, 0x04, 0x00, 0x65, 0x05, 0x06, 0x01, 0xB1, 0x1D, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x01, 0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x2B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // The template gives all bytes; only the two dates and the seed are then written over it.
    out.assign(kTemplate, kTemplate + sizeof kTemplate);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) out[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    auto date = [&](size_t at, const char* name) {
        const HeaderValue* v = nullptr;
        auto it = d.header.find(Str(name));
        if (it != d.header.end() && !it->second.empty()) v = &it->second[0];
        // A variable that is missing, and also one that is negative, far too large or not a
        // number, gives the default day. The test is written in the positive so that a NaN fails
        // it too.
        double t = v ? v->real[0] : 2451545.0;
        if (!(t >= 0 && t < 1e8)) t = 2451545.0;
        double days = std::floor(t);
        // A date is two numbers: whole days and the milliseconds of the day. 2451545.25 gives
        // 2451545 and 0.25 * 86400000 = 21600000. It takes eight bytes, so the two dates and the
        // seed follow each other at 63, 71 and 79.
        put(at, uint32_t(days));
        put(at + 4, uint32_t((t - days) * 86400000.0));
    };
    date(63, "$TDCREATE");
    date(71, "$TDUPDATE");
    // The field has 32 bits; a seed that does not fit the signed range is written as all ones.
    put(79, seed < 0x7FFFFFFF ? uint32_t(seed) : 0xFFFFFFFFu);
}

// The paged releases (2004 and 2007) hold the same sections in the same order; they differ in
// where the plain preview lies, one byte of the file header and the container around the pages.
void DwgWriter::WritePaged()
{
    // Has to come before all sections, the auxiliary header included, which takes its seed from
    // here.
    Plan();
    Vec<uint8_t> header, classes, objects, map, preview, templ, aux;
    AuxHeader2004(d_, hh_.seed, aux);
    Header(header);
    Classes(classes);
    // The objects' section opens with a mark; the map's offsets count from its start.
    objects.reserve(Room());
    // Assigned after the room was made, so the bytes reserved stay. With these four in front the
    // first object lies at 4, and since Put counts from the start of this buffer, base is 0.
    objects = {0xCA, 0x0D, 0, 0};
    Objects(objects, 0);
    Map(map);
    uint16_t measurement = uint16_t(d_.HeaderInt("$MEASUREMENT", 1));
    // An empty description, its length 0, then the units of measurement, low byte first.
    templ = {0, 0, uint8_t(measurement & 0xFF), uint8_t(measurement >> 8)};
    Vec<SectionOut2004> sections;
    // The preview comes first, uncompressed: in 2004 its bytes right after the first page's
    // header, in 2007 in the first page right after the coded file header.
    if (o_.thumbnail && d_.thumbnail.size() > 14 + 40) {
        // Must be set before Preview runs, as it goes into the picture's absolute place.
        previewBase_ = r2007_ ? 0x480 : 0x100 + 0x20;
        Preview(preview);
        sections.push_back({"AcDb:Preview", &preview, false});
    }
    // The entries hold pointers to the local buffers, so these must not go away before the
    // container is written at the end.
    sections.push_back({"AcDb:Header", &header, true});
    sections.push_back({"AcDb:AuxHeader", &aux, true});
    sections.push_back({"AcDb:Classes", &classes, true});
    sections.push_back({"AcDb:Handles", &map, true});
    sections.push_back({"AcDb:Template", &templ, true});
    sections.push_back({"AcDb:AcDbObjects", &objects, true});
    uint8_t plain[0x80] = {};
    memcpy(plain, VersionString(v_), 6);
    plain[0x0B] = r2007_ ? 0x32 : 0x68;
    plain[0x0C] = 3;
    plain[0x11] = 0x1F;
    plain[0x12] = 8;
    // The code page the file claims to use. It comes from fileCp_ even in 2007, where the texts
    // themselves are UTF-8.
    uint16_t cp = uint16_t(DwgNumberFromCodePage(fileCp_));
    plain[0x13] = uint8_t(cp & 0xFF);
    plain[0x14] = uint8_t(cp >> 8);
    plain[0x16] = 0x1F;
    plain[0x17] = 8;
    plain[0x28] = 0x80;
    if (r2007_)
        WriteContainer2007(plain, sections, out_);
    else
        WriteContainer2004(plain, sections, out_);
}

void DwgWriter::Write()
{
    if (r2004_) {
        WritePaged();
        return;
    }
    Plan();
    const uint32_t sections = 5;
    // 25 bytes, then five locators of 9, a CRC of 2 and a sentinel of 16: 88 in all. Zeros hold
    // the room until the places of the sections are known.
    size_t headerSize = 0x19 + sections * 9 + 2 + 16;
    out_.assign(headerSize, 0);
    size_t headerAt = out_.size();
    Header(out_);
    size_t classesAt = out_.size();
    Classes(out_);
    size_t objectsAt = out_.size();
    // The objects go straight into the file's bytes, room made for them at once.
    out_.reserve(objectsAt + Room());
    // The buffer is the file itself, so the places that Put notes are already absolute and base is
    // 0.
    Objects(out_, 0);
    size_t mapAt = out_.size();
    Map(out_);
    size_t templateAt = out_.size();
    uint16_t measurement = uint16_t(d_.HeaderInt("$MEASUREMENT", 1));
    out_.push_back(0);
    out_.push_back(0);
    out_.push_back(uint8_t(measurement & 0xFF));
    out_.push_back(uint8_t(measurement >> 8));
    size_t imageAt = 0;
    // Without a picture larger than its two headers imageAt stays 0, and the file header then
    // points to none.
    if (o_.thumbnail && d_.thumbnail.size() > 14 + 40) {
        imageAt = out_.size();
        Preview(out_);
    }

    // The file header, now that every section's place is known.
    static const uint8_t kMaintenance[3] = {0, 0xA, 0xF};
    const char* version = VersionString(v_);
    memcpy(out_.data(), version, 6);
    // Taken only now, after the last section: any push into out_ before this could have moved its
    // bytes and left the pointer behind.
    uint8_t* h = out_.data();
    h[0x0B] = kMaintenance[v_ == Version::AC1012 ? 0 : v_ == Version::AC1014 ? 1 : 2];
    h[0x0C] = 1;
    auto le32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) h[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    le32(0x0D, uint32_t(imageAt));
    uint16_t cp = uint16_t(DwgNumberFromCodePage(fileCp_));
    h[0x13] = uint8_t(cp & 0xFF);
    h[0x14] = uint8_t(cp >> 8);
    le32(0x15, sections);
    struct Rec {
        uint8_t number;
        // The objects have no locator of their own: they lie between the classes and the map, and
        // are found through the map, section 2. Each size is the distance to the next section's
        // start, so the sections must be written in this order without gaps.
        size_t at, size;
    } recs[sections] = {
        {0, headerAt, classesAt - headerAt},
        {1, classesAt, objectsAt - classesAt},
        {2, mapAt, templateAt - mapAt},
        {3, 0, 0},
        {4, templateAt, 4},
    };
    for (uint32_t i = 0; i < sections; i++) {
        // A locator is one byte of number, four of place and four of size, nine in all.
        h[0x19 + i * 9] = recs[i].number;
        le32(0x19 + i * 9 + 1, uint32_t(recs[i].at));
        le32(0x19 + i * 9 + 5, uint32_t(recs[i].size));
    }
    size_t end = 0x19 + sections * 9;
    // Taken over the first 70 bytes, so it must come after the version, the code page and all the
    // locators have been filled in.
    uint16_t crc = Crc16(out_.data(), end, 0) ^ 0x3CC4;
    h[end] = uint8_t(crc & 0xFF);
    h[end + 1] = uint8_t(crc >> 8);
    memcpy(h + end + 2, kFileSentinel, 16);
}

}  // namespace

void WriteDwg(const Drawing& d, Version v, const SaveOptions& o, Vec<uint8_t>& out,
              SaveReport& report)
{
    // R12 files are built in another way altogether and have a writer of their own; all other
    // versions share DwgWriter. It is used once, for one file, since its handles and places are
    // not reset.
    if (v == Version::AC1009) {
        WriteDwgR12(d, o, out, report);
        return;
    }
    DwgWriter w(d, v, o, out, report);
    w.Write();
}

}  // namespace dwg::detail
