// The DXF reader: ASCII and binary, R12 to 2018. Sections HEADER, CLASSES, TABLES, BLOCKS,
// ENTITIES, OBJECTS and THUMBNAILIMAGE; other sections and unknown groups are passed over.
// Names (layers, line types, styles, blocks) are resolved to handles once everything is read,
// since a block may be inserted before it is defined and an R12 file may have no handles at all.
#include "libs/dwg/codepage.h"
#include "libs/dwg/dxfgroups.h"

#include <cmath>
#include <cstring>

namespace dwg::detail {

namespace {

// Angles stand in degrees in most DXF groups and in radians in the Drawing; multiplying by this
// turns one into the other.
constexpr double kDeg = kPi / 180.0;

// Changes just the ASCII letters a to z, so bytes of other characters, UTF-8 sequences among them,
// pass unchanged. Keys of the name maps are made with it, which makes "Walls" and "WALLS" one
// name.
Str Upper(std::string_view s)
{
    Str u(s.data(), s.size());
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

// Drops blanks and tabs at both ends without copying; the result still points into the bytes of
// the argument.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Tells Resolve which name map to search and which member of the entity receives the handle.
enum class RefField : uint8_t {
    Layer,
    LineType,
    Style,
    Block,
    DimStyle,
    MLineStyle
};

// A name waiting for its handle. Entities are noted by index and not by pointer, because the
// vectors grow while reading. Resolve reads special values: a block of UINT32_MAX makes `entity`
// an index into the layers, and an entity of UINT32_MAX - 1 or UINT32_MAX - 2 stands for the
// block's begin or end.
struct PendingRef {
    uint32_t block;
    uint32_t entity;  // UINT32_MAX: the block's BLOCK entity
    RefField field;
    Str name;
};

// Control runs from Read to one method per section, and from there to one per record or entity.
// Each of these consumes groups up to the next group 0 and gives that one back, so the caller's
// loop finds the next record. Names met on the way go to pending_, and Resolve turns them into
// handles at the end. One object reads one file.
class DxfReader {
public:
    // Keeps a reference to the Drawing and the pointer to the bytes, so both must outlive the
    // reader. `codePage` is the page the texts are converted to, not the one they are written in.
    DxfReader(const uint8_t* bytes, size_t length, Drawing& d, int32_t codePage)
        : g_(bytes, length), d_(d), target_(codePage)
    {
    }

    void Read();

private:
    // ---- texts ----
    Str Txt(std::string_view s)
    {
        Str out;
        if (s.find('^') != std::string_view::npos) {
            // Control characters are written as a caret and a letter, the caret itself as
            // a caret and a blank.
            Str plain;
            // Undoes what DxfGroupWriter::Text does. "A^JB" gives A, a line feed and B, since J is
            // 74 and 74 - 64 is 10. A caret followed by something outside @ to _ (a small letter,
            // say) or by nothing stays as it is. The caret pairs are resolved before the code page
            // conversion.
            for (size_t i = 0; i < s.size(); i++) {
                char c = s[i];
                if (c == '^' && i + 1 < s.size()) {
                    char n = s[i + 1];
                    if (n == ' ') {
                        plain.push_back('^');
                        i++;
                        continue;
                    }
                    if (n >= '@' && n <= '_') {
                        plain.push_back(char(n - '@'));
                        i++;
                        continue;
                    }
                }
                plain.push_back(c);
            }
            ConvertText(plain.data(), plain.size(), source_, target_, &out);
            return out;
        }
        ConvertText(s.data(), s.size(), source_, target_, &out);
        return out;
    }
    Str Txt() { return Txt(g_.Text()); }
    double Angle() { return g_.Real() * kDeg; }

    // ---- sections ----
    void Header();
    void Classes();
    void Tables();
    void Blocks();
    void Entities();
    void Objects();
    void Thumbnail();
    void SkipSection();
    void SkipRecord();
    // Shared end of the section loops: Next() returned false before ENDSEC came. It does not
    // return, so methods that end with it need no further exit.
    [[noreturn]] void Unended() { Fail(kDamaged, "DXF: the file ends inside a section"); }

    // ---- tables ----
    void LineTypeRecord();
    void LayerRecord();
    void StyleRecord();
    void ViewRecord();
    void UcsRecord();
    void ViewportRecordRead();
    void AppIdRecord();
    void DimStyleRecord();
    void BlockRecord();

    // ---- entities ----
    // Reads one entity after its "0 NAME" group into the block; false when the name is no
    // entity (the group is given back).
    void ReadEntity(std::string_view name, uint32_t block);
    bool CommonGroup(Entity& e, bool& inEntitySubclass, bool& ownerSeen, uint32_t block,
                     uint32_t index);
    void KindGroup(Entity& e, uint32_t block, uint32_t index);
    void ShapeGroup(ShapeData& sh);
    void HatchPaths(HatchData& h);
    void HatchEdges(HatchPath& p);
    void HatchPatterns(HatchData& h);
    // The seed points after group 98's count.
    void HatchSeeds(HatchData& h);
    void ReadXData(EntityHeader& h);
    // Converts the name to the target page at once and keeps a copy, so the entry does not depend
    // on the group the reader stands on. The caller passes the raw text; a name already put
    // through Txt would be converted twice.
    void Pending(uint32_t block, uint32_t index, RefField f, std::string_view name)
    {
        pending_.push_back(PendingRef {block, index, f, Txt(Trim(name))});
    }
    void Skip102();

    size_t FindOrAddBlock(const Str& name);
    void Resolve();

    DxfGroupReader g_;
    Drawing& d_;
    // The code page the file's texts are in. It starts as 1252 and is changed by Header alone, so
    // texts read before the header's code page variable are taken as 1252.
    int32_t source_ = 1252;
    int32_t target_;
    // Filled in reading order and worked off by Resolve. ReadEntity changes the newest entries
    // when it moves an entity to paper space.
    Vec<PendingRef> pending_;
    // Upper-cased name to handle. While the tables are read these maps catch repeated names;
    // Resolve then empties and refills them, because handles may have changed.
    HashMap<Str, Handle> layerNames_, lineTypeNames_, styleNames_, dimStyleNames_;
    // Blocks by upper-cased name: drawings hold tens of thousands of anonymous ones.
    HashMap<Str, size_t> blockIndex_;
    Vec<std::pair<Str, Handle>> xdataApps_;
    // Per entity: the proxy graphics' and data's places; the current vertex list.
    int proxyPart_ = 0;
    int16_t dimCode70_ = 0;
    // A light polyline's own count of its vertices (group 90), held against those it has.
    int64_t claimedVertices_ = -1;
    // The latest group 100 text of the entity being read, empty before the first one. R12 files
    // have no such groups, so an empty value must not be taken for a foreign subclass.
    Str subclass_;
};

// Runs to ENDSEC without looking at records, for sections that are not kept.
void DxfReader::SkipSection()
{
    while (g_.Next())
        if (g_.Is(0, "ENDSEC")) return;
    Unended();
}

// Passes over the rest of a record and gives the next group 0 back; without that the caller's
// Next() would step over the start of the following record.
void DxfReader::SkipRecord()
{
    while (g_.Next())
        if (g_.Code() == 0) {
            g_.Back();
            return;
        }
}

// Called on the opening 102. The closing brace has the same code, so the next 102 ends the run
// whatever its text is. A group 0 before that means the run was left open; it is given back so
// that the next entity is not lost.
void DxfReader::Skip102()
{
    // "{ACAD_REACTORS" ... "}": owners that point back, not kept.
    while (g_.Next()) {
        if (g_.Code() == 102) return;
        if (g_.Code() == 0) {
            g_.Back();
            return;
        }
    }
}

void DxfReader::Read()
{
    // The release assumed until $ACADVER says otherwise. A file without a HEADER section is
    // therefore read by the R12 rules, which matters in DimStyleRecord.
    d_.version = Version::AC1009;
    d_.blocks.clear();
    blockIndex_.clear();
    Block model, paper;
    model.name = "*Model_Space";
    paper.name = "*Paper_Space";
    // Model space must be block 0 and paper space block 1: FindOrAddBlock, ReadEntity and Resolve
    // use these numbers directly. They are not entered in blockIndex_, which FindOrAddBlock never
    // asks for the two names.
    d_.blocks.push_back(model);
    d_.blocks.push_back(paper);
    bool any = false;
    while (g_.Next()) {
        if (g_.Code() != 0) continue;  // stray groups between sections
        if (!g_.Is(0, "SECTION")) continue;
        // The name must follow at once as group 2. Without it there is no telling how to read what
        // comes next, so reading stops here.
        if (!g_.Next() || g_.Code() != 2) Fail(kDamaged, "DXF: a section without a name");
        any = true;
        std::string_view name = Trim(g_.Text());
        if (name == "HEADER")
            Header();
        else if (name == "CLASSES")
            Classes();
        else if (name == "TABLES")
            Tables();
        else if (name == "BLOCKS")
            Blocks();
        else if (name == "ENTITIES")
            Entities();
        else if (name == "OBJECTS")
            Objects();
        else if (name == "THUMBNAILIMAGE")
            Thumbnail();
        else
            SkipSection();
    }
    // Text that could be split into groups but held no section gets another error code than a
    // damaged drawing.
    if (!any) Fail(kNotADrawing, "DXF: the file has no sections");
    // A binary file is written whole by its program: one without its end was cut short.
    if (g_.Binary() && !g_.SawEof()) Fail(kDamaged, "DXF: the binary file ends before its EOF");
    // Must come last: it needs the complete tables and blocks, and the highest handle in the file.
    Resolve();
}

// ---- HEADER ----

void DxfReader::Header()
{
    // The list of the variable named by the latest group 9. Values before the first variable have
    // nowhere to go and are dropped.
    Vec<HeaderValue>* current = nullptr;
    while (g_.Next()) {
        int c = g_.Code();
        if (c == 0) {
            if (g_.Is(0, "ENDSEC")) return;
            continue;
        }
        if (c == 9) {
            current = &d_.header[Str(Trim(g_.Text()))];
            // A variable that comes twice keeps the values of its last appearance instead of both
            // sets.
            current->clear();
            continue;
        }
        if (!current) continue;
        // The y and z of a point join the value its x began, so one HeaderValue holds the whole
        // point: 10, 20 and 30 fill real[0], real[1] and real[2] of the value with code 10. Codes
        // 38 and 39 are left out of the range and become values of their own.
        if ((c >= 20 && c <= 28) || (c >= 30 && c <= 37)) {
            if (!current->empty()) current->back().real[c >= 30 ? 2 : 1] = g_.Real();
            continue;
        }
        HeaderValue v;
        v.code = int16_t(c);
        switch (TypeOfCode(c)) {
        case GroupType::Real:
            v.real[0] = g_.Real();
            break;
        case GroupType::Text:
            v.text = Txt();
            break;
        case GroupType::Handle:
            // Hex digits are plain ASCII, so the handle's text is kept without conversion.
            v.text = Str(g_.Text());
            break;
        case GroupType::Binary:
            break;
        default:
            v.integer = g_.Int();
            break;
        }
        current->push_back(v);
        // The file's release and code page decide how the rest is read.
        auto it = d_.header.find(Str("$ACADVER"));
        // Comparing the addresses asks whether the value just stored belongs to this variable.
        if (it != d_.header.end() && &it->second == current && c == 1) {
            Version ver = VersionFromString(v.text.data(), Trim(std::string_view(v.text)).size());
            // An unknown release leaves the earlier assumption in place. From AC1021 on DXF texts
            // are UTF-8, whatever code page the header names; the test below therefore passes over
            // $DWGCODEPAGE for these files.
            if (ver != Version::Unknown) d_.version = ver;
            if (d_.version >= Version::AC1021) source_ = kUtf8;
        }
        auto cp = d_.header.find(Str("$DWGCODEPAGE"));
        if (cp != d_.header.end() && &cp->second == current && c == 3 &&
            d_.version < Version::AC1021) {
            int32_t page = CodePageFromDxfName(g_.Text().data(), g_.Text().size());
            // A page name that is not recognised gives 0 and leaves source_ as it was.
            if (page) source_ = page;
        }
    }
    Unended();
}

// ---- CLASSES ----

void DxfReader::Classes()
{
    // Points at the newest class and is set again after each push_back, since growing the vector
    // may move the earlier ones.
    ClassDef* c = nullptr;
    while (g_.Next()) {
        if (g_.Code() == 0) {
            if (g_.Is(0, "ENDSEC")) return;
            ClassDef def;
            // Classes are numbered from 500 in the order of the file, so the third one gets 502
            // when the list started empty.
            def.number = int16_t(500 + d_.classes.size());
            d_.classes.push_back(def);
            c = &d_.classes.back();
            continue;
        }
        if (!c) continue;
        switch (g_.Code()) {
        case 1:
            c->dxfName = Str(Trim(g_.Text()));
            break;
        case 2:
            c->cppName = Str(Trim(g_.Text()));
            break;
        case 3:
            c->appName = Txt();
            break;
        case 90:
            c->proxyFlags = int32_t(g_.Int());
            break;
        case 280:
            c->wasProxy = g_.Int() != 0;
            break;
        case 281:
            c->isEntity = g_.Int() != 0;
            break;
        default:
            break;
        }
    }
    Unended();
}

// ---- TABLES ----

void DxfReader::Tables()
{
    // The groups of the TABLE head itself are not 0 and fall through the first test. The kind of a
    // record is taken from its own group 0, so neither the table's name nor its stated count is
    // needed.
    while (g_.Next()) {
        if (g_.Code() != 0) continue;
        if (g_.Is(0, "ENDSEC")) return;
        if (g_.Is(0, "TABLE") || g_.Is(0, "ENDTAB")) continue;
        std::string_view t = Trim(g_.Text());
        if (t == "LTYPE")
            LineTypeRecord();
        else if (t == "LAYER")
            LayerRecord();
        else if (t == "STYLE")
            StyleRecord();
        else if (t == "VIEW")
            ViewRecord();
        else if (t == "UCS")
            UcsRecord();
        else if (t == "VPORT")
            ViewportRecordRead();
        else if (t == "APPID")
            AppIdRecord();
        else if (t == "DIMSTYLE")
            DimStyleRecord();
        else if (t == "BLOCK_RECORD")
            BlockRecord();
        else
            SkipRecord();
    }
    Unended();
}

// The groups of one record: calls `f` for each until the next group 0; 102 groups are passed over.
template <class F> void ForGroups(DxfGroupReader& g, F&& f)
{
    // Called with the reader on the record's group 0. The function passed in looks at the current
    // group; one that reads further must give back what does not belong to it.
    while (g.Next()) {
        if (g.Code() == 0) {
            g.Back();
            return;
        }
        if (g.Code() == 102) {
            // The next 102 closes the run, as in Skip102. A group 0 inside it ends the whole
            // record, so an unclosed run costs no more than the rest of this record.
            while (g.Next() && g.Code() != 102)
                if (g.Code() == 0) {
                    g.Back();
                    return;
                }
            continue;
        }
        f();
    }
}

// Collects one line type and stores it under its name. A group 49 starts a dash, and the groups
// after it (74, 75, 340, 46, 50, 44, 45, 9) describe the latest dash; ahead of the first 49 they
// are ignored.
void DxfReader::LineTypeRecord()
{
    LineType t;
    ForGroups(g_, [&] {
        switch (g_.Code()) {
        case 5:
            t.handle = g_.HexHandle();
            break;
        case 2:
            t.name = Txt(Trim(g_.Text()));
            break;
        case 3:
            t.description = Txt();
            break;
        case 70:
            t.flags = int16_t(g_.Int());
            break;
        case 40:
            t.patternLength = g_.Real();
            break;
        case 49:
            t.dashes.emplace_back().length = g_.Real();
            break;
        case 74:
            if (!t.dashes.empty()) t.dashes.back().complex = int16_t(g_.Int());
            break;
        case 75:
            if (!t.dashes.empty()) t.dashes.back().shapeNumber = int16_t(g_.Int());
            break;
        case 340:
            if (!t.dashes.empty()) t.dashes.back().style = g_.HexHandle();
            break;
        case 46:
            if (!t.dashes.empty()) t.dashes.back().scale = g_.Real();
            break;
        case 50:
            if (!t.dashes.empty()) t.dashes.back().rotation = Angle();
            break;
        case 44:
            if (!t.dashes.empty()) t.dashes.back().offset.x = g_.Real();
            break;
        case 45:
            if (!t.dashes.empty()) t.dashes.back().offset.y = g_.Real();
            break;
        case 9:
            if (!t.dashes.empty()) t.dashes.back().text = Txt();
            break;
        default:
            break;
        }
    });
    // A record without a name could not be referred to and is dropped. For a repeated name, upper
    // and lower case being equal, the first record stays.
    if (t.name.empty()) return;
    Str key = Upper(std::string_view(t.name));
    if (lineTypeNames_.count(key)) return;
    lineTypeNames_[key] = t.handle;
    d_.lineTypes.push_back(std::move(t));
}

// Like LineTypeRecord, but the line type is kept as a name. The LTYPE table could follow this one,
// and its handles may still change in Resolve.
void DxfReader::LayerRecord()
{
    Layer l;
    Str lineType;
    ForGroups(g_, [&] {
        switch (g_.Code()) {
        case 5:
            l.handle = g_.HexHandle();
            break;
        case 2:
            l.name = Txt(Trim(g_.Text()));
            break;
        case 70:
            l.flags = int16_t(g_.Int());
            break;
        case 62:
            // DXF marks a layer that is off with a negative colour number; the sign is kept here.
            l.color = int16_t(g_.Int());
            break;
        case 420:
            // Keeps the 24 bits of red, green and blue: 16711680 is FF0000 in hex.
            l.trueColor = int32_t(g_.Int() & 0xFFFFFF);
            break;
        case 6:
            lineType = Txt(Trim(g_.Text()));
            break;
        case 290:
            l.plot = g_.Int() != 0;
            break;
        case 370:
            l.lineWeight = int16_t(g_.Int());
            break;
        case 390:
            l.plotStyle = g_.HexHandle();
            break;
        default:
            break;
        }
    });
    if (l.name.empty()) return;
    Str key = Upper(std::string_view(l.name));
    if (layerNames_.count(key)) return;
    // The line type is resolved with the entities' (it may name one the table lacks).
    l.lineType = 0;
    layerNames_[key] = l.handle;
    d_.layers.push_back(std::move(l));
    // The index is that of the layer just pushed, so this must come after push_back. Layers are
    // only added at the end later on, which keeps the index right until Resolve.
    if (!lineType.empty())
        pending_.push_back(
            {UINT32_MAX, uint32_t(d_.layers.size() - 1), RefField::LineType, lineType});
}

void DxfReader::StyleRecord()
{
    TextStyle s;
    ForGroups(g_, [&] {
        switch (g_.Code()) {
        case 5:
            s.handle = g_.HexHandle();
            break;
        case 2:
            s.name = Txt(Trim(g_.Text()));
            break;
        case 70:
            s.flags = int16_t(g_.Int());
            break;
        case 40:
            s.height = g_.Real();
            break;
        case 41:
            s.widthFactor = g_.Real();
            break;
        case 50:
            s.oblique = Angle();
            break;
        case 71:
            s.generation = int16_t(g_.Int());
            break;
        case 42:
            s.lastHeight = g_.Real();
            break;
        case 3:
            s.font = Txt();
            break;
        case 4:
            s.bigFont = Txt();
            break;
        default:
            break;
        }
    });
    // Shape files have no name; they are kept under an empty one.
    Str key = Upper(std::string_view(s.name));
    // Only named styles are checked for repeats. Several unnamed shape file records may stand side
    // by side, and comparing their empty names would keep one of them.
    if (!s.name.empty() && styleNames_.count(key)) return;
    if (!s.name.empty()) styleNames_[key] = s.handle;
    d_.textStyles.push_back(std::move(s));
}

// Fills a View group by group; a view without a name is dropped. Repeated names are kept, unlike
// those of layers and line types.
void DxfReader::ViewRecord()
{
    View v;
    ForGroups(g_, [&] {
        switch (g_.Code()) {
        case 5:
            v.handle = g_.HexHandle();
            break;
        case 2:
            v.name = Txt(Trim(g_.Text()));
            break;
        case 70:
            v.flags = int16_t(g_.Int());
            break;
        case 40:
            v.height = g_.Real();
            break;
        case 41:
            v.width = g_.Real();
            break;
        case 10:
            v.centre.x = g_.Real();
            break;
        case 20:
            v.centre.y = g_.Real();
            break;
        case 11:
            v.direction.x = g_.Real();
            break;
        case 21:
            v.direction.y = g_.Real();
            break;
        case 31:
            v.direction.z = g_.Real();
            break;
        case 12:
            v.target.x = g_.Real();
            break;
        case 22:
            v.target.y = g_.Real();
            break;
        case 32:
            v.target.z = g_.Real();
            break;
        case 42:
            v.lens = g_.Real();
            break;
        case 43:
            v.front = g_.Real();
            break;
        case 44:
            v.back = g_.Real();
            break;
        case 50:
            // Angle() gives radians, while the heights, widths and clip distances above are stored
            // as they stand.
            v.twist = Angle();
            break;
        case 71:
            v.mode = int16_t(g_.Int());
            break;
        default:
            break;
        }
    });
    if (!v.name.empty()) d_.views.push_back(std::move(v));
}

// The origin and the two axes arrive as separate groups for x, y and z, ten apart, so the order of
// the groups does not matter.
void DxfReader::UcsRecord()
{
    Ucs u;
    ForGroups(g_, [&] {
        switch (g_.Code()) {
        case 5:
            u.handle = g_.HexHandle();
            break;
        case 2:
            u.name = Txt(Trim(g_.Text()));
            break;
        case 70:
            u.flags = int16_t(g_.Int());
            break;
        case 10:
            u.origin.x = g_.Real();
            break;
        case 20:
            u.origin.y = g_.Real();
            break;
        case 30:
            u.origin.z = g_.Real();
            break;
        case 11:
            u.xAxis.x = g_.Real();
            break;
        case 21:
            u.xAxis.y = g_.Real();
            break;
        case 31:
            u.xAxis.z = g_.Real();
            break;
        case 12:
            u.yAxis.x = g_.Real();
            break;
        case 22:
            u.yAxis.y = g_.Real();
            break;
        case 32:
            u.yAxis.z = g_.Real();
            break;
        default:
            break;
        }
    });
    if (!u.name.empty()) d_.ucss.push_back(std::move(u));
}

void DxfReader::ViewportRecordRead()
{
    ViewportRecord v;
    ForGroups(g_, [&] {
        // Read for convenience before the code is known. For a group that is no real it holds a
        // leftover of an earlier one, so the cases for integers, texts and handles do not use it.
        double r = g_.Real();
        switch (g_.Code()) {
        case 5:
            v.handle = g_.HexHandle();
            break;
        case 2:
            v.name = Txt(Trim(g_.Text()));
            break;
        case 70:
            v.flags = int16_t(g_.Int());
            break;
        case 10:
            v.lowerLeft.x = r;
            break;
        case 20:
            v.lowerLeft.y = r;
            break;
        case 11:
            v.upperRight.x = r;
            break;
        case 21:
            v.upperRight.y = r;
            break;
        case 12:
            v.centre.x = r;
            break;
        case 22:
            v.centre.y = r;
            break;
        case 13:
            v.snapBase.x = r;
            break;
        case 23:
            v.snapBase.y = r;
            break;
        case 14:
            v.snapSpacing.x = r;
            break;
        case 24:
            v.snapSpacing.y = r;
            break;
        case 15:
            v.gridSpacing.x = r;
            break;
        case 25:
            v.gridSpacing.y = r;
            break;
        case 16:
            v.direction.x = r;
            break;
        case 26:
            v.direction.y = r;
            break;
        case 36:
            v.direction.z = r;
            break;
        case 17:
            v.target.x = r;
            break;
        case 27:
            v.target.y = r;
            break;
        case 37:
            v.target.z = r;
            break;
        case 40:
            v.height = r;
            break;
        case 41:
            v.aspect = r;
            break;
        case 42:
            v.lens = r;
            break;
        case 43:
            v.front = r;
            break;
        case 44:
            v.back = r;
            break;
        case 50:
            v.snapRotation = r * kDeg;
            break;
        case 51:
            v.twist = r * kDeg;
            break;
        case 71:
            v.viewMode = int16_t(g_.Int());
            break;
        case 72:
            v.circleZoom = int16_t(g_.Int());
            break;
        case 73:
            v.fastZoom = int16_t(g_.Int());
            break;
        case 74:
            v.ucsIcon = int16_t(g_.Int());
            break;
        case 75:
            v.snap = int16_t(g_.Int());
            break;
        case 76:
            v.grid = int16_t(g_.Int());
            break;
        case 77:
            v.snapStyle = int16_t(g_.Int());
            break;
        case 78:
            v.snapIsoPair = int16_t(g_.Int());
            break;
        default:
            break;
        }
    });
    // Records with the same name are kept on purpose of the format: a screen split into several
    // viewports has one "*ACTIVE" record for each of them.
    if (!v.name.empty()) d_.viewports.push_back(std::move(v));
}

// Keeps the first application of a name. Applications that extended data names but this table
// lacks are added by Resolve.
void DxfReader::AppIdRecord()
{
    AppId a;
    ForGroups(g_, [&] {
        switch (g_.Code()) {
        case 5:
            a.handle = g_.HexHandle();
            break;
        case 2:
            a.name = Txt(Trim(g_.Text()));
            break;
        case 70:
            a.flags = int16_t(g_.Int());
            break;
        default:
            break;
        }
    });
    if (!a.name.empty() && !d_.FindAppIdByName(a.name.c_str())) d_.appIds.push_back(std::move(a));
}

// Stores most dimension variables under their group code instead of in named members. Handles have
// members of their own, and a few texts go to s.texts.
void DxfReader::DimStyleRecord()
{
    DimStyle s;
    // Depends on the HEADER section having been read before TABLES; it decides what group 5 means
    // below.
    bool r12 = d_.version <= Version::AC1009;
    ForGroups(g_, [&] {
        int c = g_.Code();
        switch (c) {
        case 105:
            // Dimension styles have their handle in 105, since 5 is taken by the arrow block name
            // in older files.
            s.handle = g_.HexHandle();
            break;
        case 2:
            s.name = Txt(Trim(g_.Text()));
            break;
        case 70:
            s.flags = int16_t(g_.Int());
            break;
        case 100:
        case 330:
            break;
        case 3:
        case 4:
            s.texts[int16_t(c)] = Txt();
            break;
        case 5:
            // R12: the arrow block's name; later files give handles (342 ...).
            if (r12)
                s.texts[5] = Txt();
            else if (!s.handle)
                s.handle = g_.HexHandle();
            break;
        case 6:
        case 7:
            // Codes 6 and 7 are the names of the two separate arrow blocks. Resolve replaces them
            // by handles and removes the texts.
            s.texts[int16_t(c)] = Txt();
            break;
        case 340:
            s.textStyle = g_.HexHandle();
            break;
        case 341:
            s.leaderArrowBlock = g_.HexHandle();
            break;
        case 342:
            s.arrowBlock = g_.HexHandle();
            break;
        case 343:
            s.arrowBlock1 = g_.HexHandle();
            break;
        case 344:
            s.arrowBlock2 = g_.HexHandle();
            break;
        // Numbers of whatever kind go to one map as doubles, keyed by code, so a variable without
        // a case of its own is still kept. Texts, handles and binary chunks that got this far are
        // dropped.
        default:
            if (TypeOfCode(c) == GroupType::Real)
                s.values[int16_t(c)] = g_.Real();
            else if (TypeOfCode(c) != GroupType::Text && TypeOfCode(c) != GroupType::Handle &&
                     TypeOfCode(c) != GroupType::Binary)
                s.values[int16_t(c)] = double(g_.Int());
            break;
        }
    });
    if (s.name.empty()) return;
    Str key = Upper(std::string_view(s.name));
    if (dimStyleNames_.count(key)) return;
    dimStyleNames_[key] = s.handle;
    d_.dimStyles.push_back(std::move(s));
}

// Returns the index of the block with this name and appends an empty block when there is none. The
// first spelling of the name is kept. Appending may move d_.blocks, so a caller must take
// references to a block after this call, not before.
size_t DxfReader::FindOrAddBlock(const Str& name)
{
    Str key = Upper(std::string_view(name));
    // Older files write a $ where later ones write a *; both spellings lead to the two fixed
    // blocks.
    if (key == "*MODEL_SPACE" || key == "$MODEL_SPACE") return 0;
    if (key == "*PAPER_SPACE" || key == "$PAPER_SPACE") return 1;
    // The size before the push is the index the new block will get. One try_emplace both looks the
    // name up and adds it.
    auto [it, added] = blockIndex_.try_emplace(std::move(key), d_.blocks.size());
    if (!added) return it->second;
    Block b;
    b.name = name;
    d_.blocks.push_back(std::move(b));
    return it->second;
}

// Gives a block its handle and settings before BLOCKS brings its contents. Both go through
// FindOrAddBlock, so they meet in the same Block whichever section comes first.
void DxfReader::BlockRecord()
{
    Handle h = 0, layout = 0;
    Str name;
    int16_t units = 0, scaling = 0;
    bool explodable = true;
    ForGroups(g_, [&] {
        switch (g_.Code()) {
        case 5:
            h = g_.HexHandle();
            break;
        case 2:
            name = Txt(Trim(g_.Text()));
            break;
        case 340:
            layout = g_.HexHandle();
            break;
        case 70:
            units = int16_t(g_.Int());
            break;
        case 280:
            explodable = g_.Int() != 0;
            break;
        case 281:
            scaling = int16_t(g_.Int());
            break;
        default:
            break;
        }
    });
    if (name.empty()) return;
    Block& b = d_.blocks[FindOrAddBlock(name)];
    b.handle = h;
    b.layout = layout;
    b.units = units;
    b.explodable = explodable;
    b.scaling = scaling;
}

// ---- BLOCKS ----

void DxfReader::Blocks()
{
    // The block being filled, or SIZE_MAX between blocks. Entities met outside a block have no
    // place to go and are skipped.
    size_t current = SIZE_MAX;
    while (g_.Next()) {
        if (g_.Code() != 0) continue;
        std::string_view t = Trim(g_.Text());
        if (t == "ENDSEC") return;
        if (t == "BLOCK") {
            Entity begin = MakeEntity(Kind::Block);
            Str name, xref, description;
            int16_t flags = 0;
            Vec3 base;
            Handle owner = 0;
            Str layer;
            ForGroups(g_, [&] {
                switch (g_.Code()) {
                case 5:
                    begin.header.handle = g_.HexHandle();
                    break;
                case 330:
                    owner = g_.HexHandle();
                    break;
                case 8:
                    // Kept raw because Pending converts the name; Txt here would convert it a
                    // second time.
                    layer = Str(Trim(g_.Text()));
                    break;
                case 2:
                    name = Txt(Trim(g_.Text()));
                    break;
                case 3:
                    // Group 3 repeats the block name and serves only when group 2 has not given
                    // one before it.
                    if (name.empty()) name = Txt(Trim(g_.Text()));
                    break;
                case 70:
                    flags = int16_t(g_.Int());
                    break;
                case 10:
                    base.x = g_.Real();
                    break;
                case 20:
                    base.y = g_.Real();
                    break;
                case 30:
                    base.z = g_.Real();
                    break;
                case 1:
                    xref = Txt();
                    break;
                case 4:
                    description = Txt();
                    break;
                case 67:
                    begin.header.paperSpace = g_.Int() != 0;
                    break;
                default:
                    break;
                }
            });
            // The contents of a nameless block are skipped as well, because `current` says that no
            // block is open.
            if (name.empty()) {
                current = SIZE_MAX;
                continue;
            }
            current = FindOrAddBlock(name);
            // Taken after FindOrAddBlock, which may have moved the vector. A block defined twice
            // gets the later head, and its entities are added to those already there.
            Block& b = d_.blocks[current];
            b.flags = flags;
            b.base = base;
            b.xrefPath = xref;
            b.description = description;
            // The owner of a BLOCK entity is its block record, so it stands in for the record's
            // handle where the tables gave none.
            if (owner && !b.handle) b.handle = owner;
            b.begin = std::move(begin);
            // The two highest entity numbers below UINT32_MAX mark the begin and end entities,
            // which are not in the block's entity list; Resolve looks for exactly these values.
            if (!layer.empty()) Pending(uint32_t(current), UINT32_MAX - 1, RefField::Layer, layer);
            continue;
        }
        if (t == "ENDBLK") {
            Entity end = MakeEntity(Kind::EndBlk);
            Str layer;
            ForGroups(g_, [&] {
                switch (g_.Code()) {
                case 5:
                    end.header.handle = g_.HexHandle();
                    break;
                case 8:
                    layer = Str(Trim(g_.Text()));
                    break;
                default:
                    break;
                }
            });
            // An ENDBLK without an open block is read to its end, to stay in step, and then
            // dropped.
            if (current != SIZE_MAX) {
                d_.blocks[current].end = std::move(end);
                if (!layer.empty())
                    Pending(uint32_t(current), UINT32_MAX - 2, RefField::Layer, layer);
            }
            current = SIZE_MAX;
            continue;
        }
        if (current == SIZE_MAX) {
            SkipRecord();
            continue;
        }
        ReadEntity(t, uint32_t(current));
    }
    Unended();
}

// ---- ENTITIES ----

void DxfReader::Entities()
{
    // Passes UINT32_MAX as the block, which tells ReadEntity to choose between model and paper
    // space itself.
    while (g_.Next()) {
        if (g_.Code() != 0) continue;
        std::string_view t = Trim(g_.Text());
        if (t == "ENDSEC") return;
        ReadEntity(t, UINT32_MAX);
    }
    Unended();
}

// Called with the first group of 1000 or more already current, hence the do loop that looks before
// it reads on. It takes the rest of the entity: extended data comes last, and later groups below
// 1000 are dropped. The group 0 that ends it is given back for ReadEntity.
void DxfReader::ReadXData(EntityHeader& h)
{
    XData* x = nullptr;
    do {
        int c = g_.Code();
        if (c == 0) {
            g_.Back();
            return;
        }
        if (c == 1001) {
            h.xdata.emplace_back();
            // Set anew for each application, since adding to the vector may move the earlier ones.
            // Items ahead of the first 1001 have no application and are dropped.
            x = &h.xdata.back();
            x->appName = Str(Trim(g_.Text()));
            continue;
        }
        if (!x || c < 1000) continue;
        XDataItem item;
        item.code = int16_t(c);
        switch (TypeOfCode(c)) {
        case GroupType::Real: {
            item.real[0] = g_.Real();
            // 1010 to 1013 are points: their y and z follow as 1020-1023, 1030-1033.
            if (c >= 1010 && c <= 1013) {
                for (int k = 1; k <= 2; k++) {
                    if (!g_.Next()) return;
                    // For a point beginning with 1010 this expects 1020, then 1030. A missing one
                    // is given back and leaves its coordinate at the default, and the group found
                    // there becomes an item of its own.
                    if (g_.Code() != c + 10 * k) {
                        g_.Back();
                        break;
                    }
                    item.real[k] = g_.Real();
                }
            }
            break;
        }
        case GroupType::Binary: {
            Vec<uint8_t> bytes;
            g_.AppendBinary(bytes);
            item.text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            break;
        }
        case GroupType::Text:
            // 1005 holds a handle in hex digits and is kept as written; other texts are converted
            // to the target page.
            item.text = c == 1005 ? Str(g_.Text()) : Txt();
            break;
        default:
            item.integer = g_.Int();
            break;
        }
        x->items.push_back(std::move(item));
    } while (g_.Next());
}

// Handles the groups that entities have in common and returns true when the group is used up; on
// false ReadEntity passes it to ShapeGroup or KindGroup. Several codes mean different things in
// different places, so the answer depends on the kind and on the subclass marker read last.
bool DxfReader::CommonGroup(Entity& e, bool& inEntitySubclass, bool& ownerSeen, uint32_t block,
                            uint32_t index)
{
    EntityHeader& h = e.header;
    int c = g_.Code();
    switch (c) {
    case 5:
        h.handle = g_.HexHandle();
        return true;
    case 100:
        subclass_ = Str(Trim(g_.Text()));
        // True from the "AcDbEntity" marker until the next marker, that is, for the part common to
        // entities.
        inEntitySubclass = subclass_ == "AcDbEntity";
        return true;
    case 102:
        Skip102();
        return true;
    case 330:
        // The first 330 in the common part, or in a file without markers, is the owner. A later
        // one belongs to the kind, such as the 330 of an ArcAlignedText or the object ids of a
        // proxy. The back pointers inside 102 braces do not get here, since Skip102 takes them
        // out.
        if (ownerSeen || (!subclass_.empty() && !inEntitySubclass)) return false;
        ownerSeen = true;
        h.owner = g_.HexHandle();
        return true;
    case 8:
        Pending(block, index, RefField::Layer, g_.Text());
        return true;
    case 6: {
        Str lt = Upper(Trim(g_.Text()));
        // BYLAYER and BYBLOCK are no table entries, so they are settled at once; left to Resolve
        // they would be looked up as ordinary line types.
        if (lt == "BYLAYER")
            h.lineType = 0;
        else if (lt == "BYBLOCK")
            h.lineTypeByBlock = true;
        else
            Pending(block, index, RefField::LineType, g_.Text());
        return true;
    }
    case 62:
        if (e.kind == Kind::MLine && !inEntitySubclass && !subclass_.empty()) return false;
        h.color = int16_t(g_.Int());
        return true;
    case 420:
        if (e.kind == Kind::Hatch && !inEntitySubclass) return false;
        h.trueColor = int32_t(g_.Int() & 0xFFFFFF);
        return true;
    case 370:
        h.lineWeight = int16_t(g_.Int());
        return true;
    case 48:
        h.lineTypeScale = g_.Real();
        return true;
    case 60:
        h.invisible = g_.Int() != 0;
        return true;
    case 67:
        h.paperSpace = g_.Int() != 0;
        return true;
    case 39:
        h.thickness = g_.Real();
        return true;
    case 210:
        h.extrusion.x = g_.Real();
        return true;
    case 220:
        h.extrusion.y = g_.Real();
        return true;
    case 230:
        h.extrusion.z = g_.Real();
        return true;
    case 92:
    case 310:
        // Proxy graphics belong to the entity part; elsewhere the kinds use these codes.
        if (c == 310 && inEntitySubclass && e.kind == Kind::MText) g_.AppendBinary(h.graphics);
        // True swallows the group. In the common part the graphics are dropped here, except those
        // of MTEXT, which were just kept. For a proxy they go on to KindGroup, and outside the
        // common part 92 and 310 belong to the kind.
        return inEntitySubclass && e.kind != Kind::Proxy;
    case 347:
    case 348:
    case 380:
    case 390:
    case 440:
    case 284:
    case 360:
        // Recognised but not stored. Proxies get them passed on, because there 360 is one of the
        // object ids KindGroup collects.
        return !(e.kind == Kind::Proxy);
    default:
        break;
    }
    if (c >= 1000) {
        // Reads on to the end of the entity, so the caller's next Next() brings the group 0 that
        // was given back.
        ReadXData(h);
        return true;
    }
    return false;
}

void DxfReader::ReadEntity(std::string_view name, uint32_t block)
{
    Kind kind = KindFromName(name.data(), name.size());
    if (kind == Kind::Block || kind == Kind::EndBlk || kind == Kind::None) {
        // A class the codec does not know: a proxy with its graphics; anything else (VIEWPORT,
        // an object, a stray record) is passed over.
        bool entityClass = false;
        // The CLASSES section must have been read before, which is the order of sections in DXF. A
        // name counts as an entity only if its class says so; an object class leads to SkipRecord.
        for (const ClassDef& c : d_.classes)
            if (c.dxfName == Str(name) && c.isEntity) entityClass = true;
        // Entity names that are accepted as proxies even when the file declares no class for them.
        static const char* const kKnownOthers[] = {
            "IMAGE",       "WIPEOUT",     "OLE2FRAME",   "MESH",
            "SURFACE",     "TABLE",       "MULTILEADER", "HELIX",
            "LIGHT",       "SECTION",     "UNDERLAY",    "PDFUNDERLAY",
            "DWFUNDERLAY", "DGNUNDERLAY", "POINTCLOUD",  "GEOPOSITIONMARKER"};
        for (const char* k : kKnownOthers)
            if (name == k) entityClass = true;
        // The empty name is refused separately, because a class without a name in the file would
        // match it above.
        if (!entityClass || name.empty()) {
            SkipRecord();
            return;
        }
        kind = Kind::Proxy;
    }
    Entity e = MakeEntity(kind);
    // The name from the file is kept, since the kind alone no longer tells which entity this was.
    if (kind == Kind::Proxy && name != "ACAD_PROXY_ENTITY") e.As<ProxyData>().className = Str(name);
    if (kind == Kind::Proxy && name == "ACAD_PROXY_ENTITY")
        e.As<ProxyData>().className = "ACAD_PROXY_ENTITY";
    // The entity is placed first and its names resolved later by index.
    bool paperKnown = block != UINT32_MAX;
    uint32_t target = paperKnown ? block : 0;
    Vec<Entity>& list0 = d_.blocks[target].entities;
    // The place of the new entity, which PendingRef entries refer to. Nothing else is added to
    // this list until the entity is complete, so both the index and the reference `cur` stay valid
    // during the loop.
    uint32_t index = uint32_t(list0.size());
    list0.push_back(std::move(e));
    // Entries from here on belong to this entity; the move to paper space below changes just
    // those.
    size_t pendingBefore = pending_.size();

    // State that the group methods share for one entity. Without the reset the last subclass or
    // proxy part of the previous entity would decide how the first groups of this one are taken.
    subclass_.clear();
    proxyPart_ = 0;
    dimCode70_ = 0;
    claimedVertices_ = -1;
    bool inEntity = false, ownerSeen = false;
    {
        Entity& cur = d_.blocks[target].entities[index];
        while (g_.Next()) {
            if (g_.Code() == 0) {
                g_.Back();
                break;
            }
            // The common groups go first; what is refused there is given to the method for the
            // kind. Unknown codes are ignored by both, so entities with additional groups still
            // load.
            if (CommonGroup(cur, inEntity, ownerSeen, target, index)) continue;
            if (kind == Kind::Shape)
                ShapeGroup(cur.As<ShapeData>());
            else
                KindGroup(cur, target, index);
        }
        // A count that is not the vertices' (cut or made up): the drawing is told as repaired.
        if (kind == Kind::LwPolyline && claimedVertices_ >= 0 &&
            uint64_t(claimedVertices_) != cur.As<LwPolylineData>().vertices.size())
            d_.recovered = true;
    }
    // Entities of the ENTITIES section go to paper space when they say so.
    if (!paperKnown) {
        Entity& cur = d_.blocks[0].entities[index];
        // Either sign is enough: the flag of group 67, or an owner equal to paper space's block
        // record. The owner is tested for 0 first, since a paper space without a handle would
        // otherwise claim the entities without an owner.
        bool paper =
            cur.header.paperSpace || (cur.header.owner && cur.header.owner == d_.blocks[1].handle);
        if (paper) {
            Vec<Entity>& pl = d_.blocks[1].entities;
            uint32_t pi = uint32_t(pl.size());
            // The entity is the last of block 0, so after the move pop_back removes just the
            // emptied one. Its waiting names must follow it to block 1 and its new index, or
            // Resolve would write them into another entity.
            pl.push_back(std::move(cur));
            d_.blocks[0].entities.pop_back();
            for (size_t k = pendingBefore; k < pending_.size(); k++) {
                pending_[k].block = 1;
                pending_[k].entity = pi;
            }
        }
    }
}

// A shape's name is kept; the number it has in its shape file is not known here.
void DxfReader::ShapeGroup(ShapeData& sh)
{
    // Tests the code for each member separately. r is meaningful only for the real codes; the name
    // in group 2 is read through Txt.
    int c = g_.Code();
    double r = g_.Real();
    if (c == 10) sh.insertion.x = r;
    if (c == 20) sh.insertion.y = r;
    if (c == 30) sh.insertion.z = r;
    if (c == 40) sh.size = r;
    if (c == 2) sh.name = Txt();
    if (c == 50) sh.rotation = r * kDeg;
    if (c == 41) sh.widthFactor = r;
    if (c == 51) sh.oblique = r * kDeg;
}

// Takes one group and stores it in the member that its code has for this kind. Points arrive in
// pieces over several calls, and in lists one code begins an item that the following groups
// complete. Names go to Pending with the entity's block and index.
void DxfReader::KindGroup(Entity& e, uint32_t block, uint32_t index)
{
    int c = g_.Code();
    double r = g_.Real();
    int16_t i16 = int16_t(g_.Int());
    // Stores one coordinate of the point with this base code and says whether the group was one:
    // with base 11, code 21 sets y. The true result lets callers stop or try the next point.
    auto set3 = [&](Vec3& p, int base) {
        if (c == base)
            p.x = r;
        else if (c == base + 10)
            p.y = r;
        else if (c == base + 20)
            p.z = r;
        else
            return false;
        return true;
    };
    switch (e.kind) {
    case Kind::Line: {
        LineData& l = e.As<LineData>();
        if (!set3(l.start, 10)) set3(l.end, 11);
        break;
    }
    case Kind::Point: {
        // Here and in the cases below, what set3 has not taken is tested for the remaining codes.
        PointData& p = e.As<PointData>();
        if (!set3(p.position, 10) && c == 50) p.xAxisAngle = r * kDeg;
        break;
    }
    case Kind::Circle: {
        CircleData& p = e.As<CircleData>();
        if (!set3(p.centre, 10) && c == 40) p.radius = r;
        break;
    }
    case Kind::Arc: {
        ArcData& p = e.As<ArcData>();
        if (set3(p.centre, 10)) break;
        if (c == 40) p.radius = r;
        if (c == 50) p.startAngle = r * kDeg;
        if (c == 51) p.endAngle = r * kDeg;
        break;
    }
    case Kind::Ellipse: {
        EllipseData& p = e.As<EllipseData>();
        if (set3(p.centre, 10) || set3(p.majorAxis, 11)) break;
        if (c == 40) p.ratio = r;
        // Parameters of an ellipse are in radians in DXF already, so unlike the angles of an arc
        // they are not multiplied by kDeg.
        if (c == 41) p.startParam = r;
        if (c == 42) p.endParam = r;
        break;
    }
    case Kind::Spline: {
        SplineData& p = e.As<SplineData>();
        switch (c) {
        case 70:
            p.flags = i16;
            break;
        case 71:
            p.degree = i16;
            break;
        case 42:
            p.knotTolerance = r;
            break;
        case 43:
            p.controlTolerance = r;
            break;
        case 44:
            p.fitTolerance = r;
            break;
        // Knots, weights and points come as repeated groups and are appended in file order; the
        // counts that DXF also states are not read. 10 and 11 begin a point with y and z at 0, and
        // 20, 30 or 21, 31 complete the latest one.
        case 40:
            p.knots.push_back(r);
            break;
        case 41:
            p.weights.push_back(r);
            break;
        case 10:
            p.controlPoints.push_back({r, 0, 0});
            break;
        case 20:
            if (!p.controlPoints.empty()) p.controlPoints.back().y = r;
            break;
        case 30:
            if (!p.controlPoints.empty()) p.controlPoints.back().z = r;
            break;
        case 11:
            p.fitPoints.push_back({r, 0, 0});
            break;
        case 21:
            if (!p.fitPoints.empty()) p.fitPoints.back().y = r;
            break;
        case 31:
            if (!p.fitPoints.empty()) p.fitPoints.back().z = r;
            break;
        default:
            if (!set3(p.startTangent, 12)) set3(p.endTangent, 13);
            break;
        }
        break;
    }
    case Kind::Text:
    case Kind::AttDef:
    case Kind::Attrib: {
        TextData& t = e.As<TextData>();
        // Attributes and their definitions share TextData with plain texts, but some codes differ
        // between them.
        bool att = e.kind != Kind::Text;
        if (set3(t.insertion, 10) || set3(t.alignment, 11)) break;
        switch (c) {
        case 40:
            t.height = r;
            break;
        case 1:
            t.text = Txt();
            break;
        case 50:
            t.rotation = r * kDeg;
            break;
        case 41:
            t.widthFactor = r;
            break;
        case 51:
            t.oblique = r * kDeg;
            break;
        case 7:
            Pending(block, index, RefField::Style, g_.Text());
            break;
        case 71:
            t.generation = i16;
            break;
        case 72:
            t.hAlign = i16;
            break;
        // In a plain text 73 is the vertical alignment. In an attribute it is the field length,
        // and the alignment comes as 74.
        case 73:
            if (att)
                t.fieldLength = i16;
            else
                t.vAlign = i16;
            break;
        case 74:
            if (att) t.vAlign = i16;
            break;
        case 2:
            if (att) t.tag = Txt();
            break;
        case 3:
            if (e.kind == Kind::AttDef) t.prompt = Txt();
            break;
        case 70:
            if (att) t.attFlags = i16;
            break;
        default:
            break;
        }
        break;
    }
    case Kind::MText: {
        MTextData& t = e.As<MTextData>();
        if (set3(t.insertion, 10) || set3(t.xAxis, 11)) break;
        switch (c) {
        case 40:
            t.height = r;
            break;
        case 41:
            t.referenceWidth = r;
            break;
        case 71:
            t.attachment = i16;
            break;
        case 72:
            t.drawingDirection = i16;
            break;
        case 73:
            t.lineSpacingStyle = i16;
            break;
        case 44:
            t.lineSpacingFactor = r;
            break;
        // A long text is split: pieces under 3 come first and the rest under 1. Appending in file
        // order puts them together again.
        case 3:
        case 1:
            t.text += Txt();
            break;
        case 7:
            Pending(block, index, RefField::Style, g_.Text());
            break;
        case 50:
            // The direction may be given as an angle instead of the vector in 11, 21, 31. Either
            // one overwrites the other, so the later group counts: 90 degrees gives about (0, 1,
            // 0).
            t.xAxis = {std::cos(r * kDeg), std::sin(r * kDeg), 0};
            break;
        default:
            break;
        }
        break;
    }
    case Kind::Insert: {
        InsertData& p = e.As<InsertData>();
        if (set3(p.insertion, 10)) break;
        switch (c) {
        case 2:
            // The block may be defined later in the file, so its name waits; Resolve puts the
            // handle into InsertData.
            Pending(block, index, RefField::Block, g_.Text());
            break;
        case 41:
            p.scale.x = r;
            break;
        case 42:
            p.scale.y = r;
            break;
        case 43:
            p.scale.z = r;
            break;
        case 50:
            p.rotation = r * kDeg;
            break;
        case 70:
            p.columns = i16;
            break;
        case 71:
            p.rows = i16;
            break;
        case 44:
            p.columnSpacing = r;
            break;
        case 45:
            p.rowSpacing = r;
            break;
        case 66:
            p.attributesFollow = i16 != 0;
            break;
        default:
            break;
        }
        break;
    }
    case Kind::Polyline: {
        // The vertices are not read here: each follows as a VERTEX entity of its own in the same
        // list. Of the point in 10, 20, 30 only the height means something, so the other two are
        // ignored.
        PolylineData& p = e.As<PolylineData>();
        switch (c) {
        case 30:
            p.elevation = r;
            break;
        case 70:
            p.flags = i16;
            break;
        case 40:
            p.startWidth = r;
            break;
        case 41:
            p.endWidth = r;
            break;
        case 71:
            p.meshM = i16;
            break;
        case 72:
            p.meshN = i16;
            break;
        case 73:
            p.smoothM = i16;
            break;
        case 74:
            p.smoothN = i16;
            break;
        case 75:
            p.curveType = i16;
            break;
        default:
            break;
        }
        break;
    }
    case Kind::Vertex: {
        VertexData& v = e.As<VertexData>();
        if (set3(v.position, 10)) break;
        switch (c) {
        case 40:
            v.startWidth = r;
            break;
        case 41:
            v.endWidth = r;
            break;
        case 42:
            v.bulge = r;
            break;
        case 70:
            v.flags = i16;
            break;
        case 50:
            v.tangent = r * kDeg;
            break;
        case 71:
        case 72:
        case 73:
        case 74:
            // Codes 71 to 74 become indexes 0 to 3.
            v.index[c - 71] = i16;
            break;
        default:
            break;
        }
        break;
    }
    case Kind::LwPolyline: {
        LwPolylineData& p = e.As<LwPolylineData>();
        switch (c) {
        case 70:
            p.flags = i16;
            break;
        case 43:
            p.constantWidth = r;
            break;
        case 38:
            p.elevation = r;
            break;
        case 90:
            // The stated count only serves the comparison at the end of ReadEntity; the vertices
            // themselves are counted by their 10 groups.
            claimedVertices_ = g_.Int();
            break;
        case 10:
            // Begins a vertex. The y, widths and bulge that follow go to the latest one, and are
            // ignored if no vertex has begun.
            p.vertices.emplace_back().x = r;
            break;
        case 20:
            if (!p.vertices.empty()) p.vertices.back().y = r;
            break;
        case 40:
            if (!p.vertices.empty()) p.vertices.back().startWidth = r;
            break;
        case 41:
            if (!p.vertices.empty()) p.vertices.back().endWidth = r;
            break;
        case 42:
            if (!p.vertices.empty()) p.vertices.back().bulge = r;
            break;
        default:
            break;
        }
        break;
    }
    case Kind::Face3D:
    case Kind::Solid:
    case Kind::Trace: {
        FaceData& f = e.As<FaceData>();
        // The last digit picks the corner and the tens pick the coordinate: 21 is y of corner 1,
        // 33 is z of corner 3. Codes such as 14 or 29 fail the second test, which keeps the index
        // within the four corners.
        if (c >= 10 && c <= 33 && (c % 10) <= 3) {
            Vec3& p = f.corner[c % 10];
            if (c < 20)
                p.x = r;
            else if (c < 30)
                p.y = r;
            else
                p.z = r;
        } else if (c == 70 && e.kind == Kind::Face3D) {
            f.invisibleEdges = i16;
        }
        break;
    }
    case Kind::Ray:
    case Kind::XLine: {
        RayData& p = e.As<RayData>();
        if (!set3(p.base, 10)) set3(p.direction, 11);
        break;
    }
    case Kind::Leader: {
        LeaderData& p = e.As<LeaderData>();
        // The offsets have bases 211 to 213, so their parts are 221, 231 and so on. 210, 220 and
        // 230 are the extrusion, which CommonGroup has already taken.
        if (set3(p.horizontal, 211) || set3(p.blockOffset, 212) || set3(p.annotationOffset, 213))
            break;
        switch (c) {
        case 3:
            Pending(block, index, RefField::DimStyle, g_.Text());
            break;
        case 71:
            p.arrowhead = i16 != 0;
            break;
        case 72:
            p.pathType = i16;
            break;
        case 73:
            p.creation = i16;
            break;
        case 74:
            p.hookLineOnX = i16 != 0;
            break;
        case 75:
            p.hookLine = i16 != 0;
            break;
        case 40:
            p.textHeight = r;
            break;
        case 41:
            p.textWidth = r;
            break;
        case 77:
            p.colour = i16;
            break;
        case 340:
            p.annotation = g_.HexHandle();
            break;
        case 10:
            p.vertices.push_back({r, 0, 0});
            break;
        case 20:
            if (!p.vertices.empty()) p.vertices.back().y = r;
            break;
        case 30:
            if (!p.vertices.empty()) p.vertices.back().z = r;
            break;
        default:
            break;
        }
        break;
    }
    case Kind::Tolerance: {
        ToleranceData& p = e.As<ToleranceData>();
        if (set3(p.insertion, 10) || set3(p.direction, 11)) break;
        if (c == 3) Pending(block, index, RefField::DimStyle, g_.Text());
        if (c == 1) p.text = Txt();
        break;
    }
    case Kind::Dimension: {
        DimensionData& p = e.As<DimensionData>();
        // Seven points with bases 10 to 16. Their codes do not overlap, so the order of these
        // tests is free.
        if (set3(p.definition, 10) || set3(p.textMid, 11) || set3(p.clone, 12) || set3(p.p13, 13) ||
            set3(p.p14, 14) || set3(p.p15, 15) || set3(p.p16, 16))
            break;
        switch (c) {
        case 2:
            Pending(block, index, RefField::Block, g_.Text());
            break;
        case 3:
            Pending(block, index, RefField::DimStyle, g_.Text());
            break;
        case 1:
            p.text = Txt();
            break;
        case 70:
            // The lowest three bits are the kind of dimension, the rest are flags: 33 gives type 1
            // and flags 32.
            p.type = int16_t(i16 & 7);
            p.flags = int16_t(i16 & ~7);
            break;
        case 71:
            p.attachment = i16;
            break;
        case 72:
            p.lineSpacingStyle = i16;
            break;
        case 41:
            p.lineSpacingFactor = r;
            break;
        case 42:
            p.measurement = r;
            break;
        case 53:
            p.textRotation = r * kDeg;
            break;
        case 51:
            p.horizontal = r * kDeg;
            break;
        case 50:
            p.rotation = r * kDeg;
            break;
        case 52:
            p.oblique = r * kDeg;
            break;
        case 40:
            p.leaderLength = r;
            break;
        default:
            break;
        }
        break;
    }
    case Kind::MLine: {
        MLineData& p = e.As<MLineData>();
        if (set3(p.start, 10)) break;
        switch (c) {
        case 340:
            p.style = g_.HexHandle();
            break;
        case 2:
            // The name is kept in the entity and also noted for Resolve, which uses it only when
            // the handle from 340 is 0 or leads to no style.
            p.styleName = Txt(Trim(g_.Text()));
            Pending(block, index, RefField::MLineStyle, g_.Text());
            break;
        case 40:
            p.scale = r;
            break;
        case 70:
            p.justification = i16;
            break;
        case 71:
            p.flags = i16;
            break;
        case 73:
            p.lineCount = i16;
            break;
        case 11:
            // Begins a vertex; the codes from 12 to 33 and the parameter lists that follow belong
            // to it.
            p.vertices.emplace_back().position.x = r;
            break;
        case 21:
            if (!p.vertices.empty()) p.vertices.back().position.y = r;
            break;
        case 31:
            if (!p.vertices.empty()) p.vertices.back().position.z = r;
            break;
        case 12:
        case 22:
        case 32:
        case 13:
        case 23:
        case 33:
            if (!p.vertices.empty()) {
                // A last digit of 2 means the direction and 3 the miter, while the tens choose x,
                // y or z: 23 is y of the miter.
                Vec3& v = (c % 10 == 2) ? p.vertices.back().direction : p.vertices.back().miter;
                (c < 20 ? v.x : c < 30 ? v.y : v.z) = r;
            }
            break;
        case 74:
            // A 74 opens a new list of parameters, one for an element of the style, and the 41
            // values after it fill that list. 75 and 42 do the same for the fill. Values without
            // an open list are ignored.
            if (!p.vertices.empty()) p.vertices.back().parameters.emplace_back();
            break;
        case 41:
            if (!p.vertices.empty() && !p.vertices.back().parameters.empty())
                p.vertices.back().parameters.back().push_back(r);
            break;
        case 75:
            if (!p.vertices.empty()) p.vertices.back().fillParameters.emplace_back();
            break;
        case 42:
            if (!p.vertices.empty() && !p.vertices.back().fillParameters.empty())
                p.vertices.back().fillParameters.back().push_back(r);
            break;
        default:
            break;
        }
        break;
    }
    case Kind::Hatch: {
        HatchData& h = e.As<HatchData>();
        // Only the elevation point reaches this test. The points of paths and seeds use code 10
        // too, but HatchPaths and HatchSeeds consume them before they could overwrite it.
        if (set3(h.elevation, 10)) break;
        switch (c) {
        case 2:
            h.patternName = Txt(Trim(g_.Text()));
            break;
        case 70:
            h.solidFill = i16 != 0;
            break;
        case 71:
            h.associative = i16 != 0;
            break;
        case 91:
            // The current group holds the number of paths. The call reads on by itself and leaves
            // the reader so that the next Next() brings the first group after them.
            HatchPaths(h);
            break;
        case 75:
            h.style = i16;
            break;
        case 76:
            h.patternType = i16;
            break;
        case 52:
            h.patternAngle = r * kDeg;
            break;
        case 41:
            h.patternScale = r;
            break;
        case 77:
            h.patternDouble = i16 != 0;
            break;
        case 78:
            HatchPatterns(h);
            break;
        case 47:
            h.pixelSize = r;
            break;
        case 98:
            HatchSeeds(h);
            break;
        case 450:
            // One number fills two members: whether there is a gradient, and the number as it
            // stands.
            h.gradient = i16 != 0;
            h.objectType = i16;
            break;
        case 451:
            h.gradientType = i16;
            break;
        case 452:
            h.gradientOneColour = i16;
            break;
        case 460:
            // Kept without kDeg, since DXF gives the gradient's angle in radians, unlike the
            // pattern angle in 52.
            h.gradientAngle = r;
            break;
        case 461:
            h.gradientShift = r;
            break;
        case 462:
            h.gradientTint = r;
            break;
        case 470:
            h.gradientName = Txt();
            break;
        case 463:
            // Shift values and colours are repeated groups, appended to two separate lists in file
            // order.
            h.gradientValues.push_back(r);
            break;
        case 421:
            h.gradientColours.push_back(int32_t(g_.Int() & 0xFFFFFF));
            break;
        default:
            break;
        }
        break;
    }
    case Kind::ArcAlignedText: {
        // Nearly the whole case is one member for one code; the style name alone waits for
        // Resolve, and the two angles change from degrees to radians.
        ArcTextData& p = e.As<ArcTextData>();
        if (set3(p.centre, 10)) break;
        switch (c) {
        case 1:
            p.text = Txt();
            break;
        case 2:
            p.fontName = Txt();
            break;
        case 3:
            p.bigFontName = Txt();
            break;
        case 7:
            Pending(block, index, RefField::Style, g_.Text());
            break;
        case 40:
            p.radius = r;
            break;
        case 41:
            p.widthFactor = r;
            break;
        case 42:
            p.height = r;
            break;
        case 43:
            p.spacing = r;
            break;
        case 44:
            p.offset = r;
            break;
        case 45:
            p.rightOffset = r;
            break;
        case 46:
            p.leftOffset = r;
            break;
        case 50:
            p.startAngle = r * kDeg;
            break;
        case 51:
            p.endAngle = r * kDeg;
            break;
        case 70:
            p.reversed = i16;
            break;
        case 71:
            p.direction = i16;
            break;
        case 72:
            p.alignment = i16;
            break;
        case 73:
            p.side = i16;
            break;
        case 74:
            p.bold = i16;
            break;
        case 75:
            p.italic = i16;
            break;
        case 76:
            p.underline = i16;
            break;
        case 77:
            p.charset = i16;
            break;
        case 78:
            p.pitchFamily = i16;
            break;
        case 79:
            p.fontType = i16;
            break;
        case 90:
            p.colour = int32_t(g_.Int());
            break;
        case 330:
            p.wizard = g_.HexHandle();
            break;
        default:
            break;
        }
        break;
    }
    case Kind::Region:
    case Kind::Solid3D:
    case Kind::Body: {
        AcisData& a = e.As<AcisData>();
        if (c == 70) a.modelerVersion = i16;
        if (c == 1 || c == 3) {
            // The SAT text of DXF files: every character but the blank is 159 minus itself.
            Str line;
            // Txt first resolves the caret pairs, then the characters are turned back: a file text
            // of "^ " becomes a caret, 94, and 159 - 94 is 65, an A. Doing this in the other order
            // would turn the escapes into wrong letters.
            for (char ch : Txt()) {
                uint8_t u = uint8_t(ch);
                line.push_back(u == ' ' ? ' ' : char(159 - u));
            }
            // A long SAT line goes on in groups with code 3, so these are joined to the latest
            // line; a group 1 begins a new line.
            if (c == 3 && !a.lines.empty())
                a.lines.back() += line;
            else
                a.lines.push_back(std::move(line));
        }
        break;
    }
    case Kind::Proxy: {
        ProxyData& p = e.As<ProxyData>();
        switch (c) {
        case 90:
            p.classId = int32_t(g_.Int());
            break;
        case 91:
            p.appClassId = int32_t(g_.Int());
            break;
        // 92 announces the graphics and 93 the entity data. Both are followed by 310 chunks, so
        // proxyPart_ must remember which of the two came last.
        case 92:
            proxyPart_ = 1;
            break;
        case 93:
            proxyPart_ = 2;
            p.dataBits = int32_t(g_.Int());
            break;
        case 310:
            if (proxyPart_ == 2)
                g_.AppendBinary(p.data);
            else
                g_.AppendBinary(p.graphics);
            break;
        case 330:
        case 340:
        case 350:
        case 360:
            // References of the four kinds go into one list in file order; which code each had is
            // not kept.
            p.objectIds.push_back(g_.HexHandle());
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

// Reads the edges of a path that is not a polyline. DXF prescribes the order of an edge's groups,
// so they are asked for one after the other instead of through a switch.
void DxfReader::HatchEdges(HatchPath& p)
{
    // 93: the edge count, then per edge 72 (type) and its groups.
    int64_t count = g_.Int();
    // The count comes from the file and sets only an upper limit: no memory is reserved for it,
    // and the loop ends at the first group that does not fit or at the end of the data.
    for (int64_t k = 0; k < count; k++) {
        if (!g_.Next()) return;
        if (g_.Code() != 72) {
            g_.Back();
            return;
        }
        HatchEdge e;
        e.type = int16_t(g_.Int());
        // Reads the next group if it has the expected code. Otherwise the group is given back and
        // `v` stays unchanged, so an absent group leaves the default and the next request sees the
        // same group again.
        auto real = [&](int code, double& v) {
            if (!g_.Next()) return false;
            if (g_.Code() != code) {
                g_.Back();
                return false;
            }
            v = g_.Real();
            return true;
        };
        // The && stops after a missing x, so y is not asked for then.
        auto point = [&](int code, Vec2& v) { return real(code, v.x) && real(code + 10, v.y); };
        auto integer = [&](int code, int64_t& v) {
            if (!g_.Next()) return false;
            if (g_.Code() != code) {
                g_.Back();
                return false;
            }
            v = g_.Int();
            return true;
        };
        // Used only when group 73 is there; without it the direction keeps the default of
        // HatchEdge.
        int64_t flag = 1;
        switch (e.type) {
        case 1:
            point(10, e.a);
            point(11, e.b);
            break;
        case 2:
            point(10, e.a);
            real(40, e.radius);
            real(50, e.start);
            real(51, e.end);
            // Converted after reading, since `real` stores the number as it stands in the file.
            e.start *= kDeg;
            e.end *= kDeg;
            if (integer(73, flag)) e.counterClockwise = flag != 0;
            break;
        case 3:
            point(10, e.a);
            point(11, e.b);
            // For an elliptic edge group 40 is the ratio of the minor to the major axis; it shares
            // the member with the radius of an arc.
            real(40, e.radius);
            real(50, e.start);
            real(51, e.end);
            e.start *= kDeg;
            e.end *= kDeg;
            if (integer(73, flag)) e.counterClockwise = flag != 0;
            break;
        case 4: {
            // Values for groups that are missing: a cubic curve, neither rational nor periodic,
            // with empty lists.
            int64_t degree = 3, rational = 0, periodic = 0, knots = 0, controls = 0, fits = 0;
            integer(94, degree);
            integer(73, rational);
            integer(74, periodic);
            integer(95, knots);
            integer(96, controls);
            e.degree = int32_t(degree);
            e.rational = rational != 0;
            e.periodic = periodic != 0;
            for (int64_t i = 0; i < knots; i++) {
                double v;
                // v is used only after a successful read, so a count that is too high ends the
                // list without adding an unset number.
                if (!real(40, v)) break;
                e.knots.push_back(v);
            }
            for (int64_t i = 0; i < controls; i++) {
                Vec2 v;
                if (!point(10, v)) break;
                e.controlPoints.push_back(v);
                double w;
                // The weight is optional after each control point. If the next group is not a 42
                // it has been given back and is read as the next point.
                if (real(42, w)) e.weights.push_back(w);
            }
            if (integer(97, fits))
                for (int64_t i = 0; i < fits; i++) {
                    Vec2 v;
                    if (!point(11, v)) break;
                    e.fitPoints.push_back(v);
                }
            point(12, e.startTangent);
            point(13, e.endTangent);
            // Weights count only for a rational curve; others lose them, so that the list does not
            // contradict the flag.
            if (!e.rational) e.weights.clear();
            break;
        }
        default:
            // The groups of an unknown edge type cannot be told from those that follow, so the
            // list ends here; the edges read before stay in the path.
            return;
        }
        p.edges.push_back(std::move(e));
    }
}

// Reads the boundary paths after the count in 91. A path begins with its flags in 92 and ends
// after the source objects of group 97, or at the first group that does not belong to it, which is
// given back.
void DxfReader::HatchPaths(HatchData& h)
{
    int64_t count = g_.Int();
    for (int64_t k = 0; k < count; k++) {
        if (!g_.Next()) return;
        if (g_.Code() != 92) {
            g_.Back();
            return;
        }
        HatchPath p;
        p.flags = int32_t(g_.Int());
        while (g_.Next()) {
            int c = g_.Code();
            // Bit 2 of the flags marks a polyline. It decides what 93 counts, vertices or edges,
            // and whether 72 and 73 are its bulge and closed marks; so the flags must be read
            // before the rest.
            if (c == 93 && !(p.flags & 2)) {
                HatchEdges(p);
            } else if (c == 72 && (p.flags & 2)) {
                p.hasBulge = g_.Int() != 0;
            } else if (c == 73 && (p.flags & 2)) {
                p.closed = g_.Int() != 0;
            } else if (c == 93 && (p.flags & 2)) {
                int64_t n = g_.Int();
                // The count is tested before Next() is called. The other way round, the group
                // after the last vertex would be read and lost. The loops below and in the other
                // hatch methods are built alike.
                for (int64_t i = 0; i < n && g_.Next(); i++) {
                    if (g_.Code() != 10) {
                        g_.Back();
                        break;
                    }
                    Vec2 v {g_.Real(), 0};
                    if (g_.Next() && g_.Code() == 20)
                        v.y = g_.Real();
                    else
                        g_.Back();
                    p.points.push_back(v);
                    // Each vertex gets a bulge, 0 when no 42 follows, so points and bulges stay
                    // equally long and share their indexes.
                    double b = 0;
                    if (g_.Next()) {
                        if (g_.Code() == 42)
                            b = g_.Real();
                        else
                            g_.Back();
                    }
                    p.bulges.push_back(b);
                }
                // Without the mark from 72 the list is emptied; an empty list says that the sides
                // are straight.
                if (!p.hasBulge) p.bulges.clear();
            } else if (c == 97) {
                int64_t n = g_.Int();
                // Handles of the objects the path was made from. After them the path is complete,
                // and the break leaves the loop for it, not the one over the paths.
                for (int64_t i = 0; i < n && g_.Next(); i++) {
                    if (g_.Code() != 330) {
                        g_.Back();
                        break;
                    }
                    p.sources.push_back(g_.HexHandle());
                }
                break;
            } else {
                // An unexpected group ends the path, which is still stored below; the next round
                // or KindGroup then sees that group.
                g_.Back();
                break;
            }
        }
        h.paths.push_back(std::move(p));
    }
}

// Reads as many points as group 98 states, or fewer if other groups come first. A missing y is
// taken as 0 and the group found instead is given back.
void DxfReader::HatchSeeds(HatchData& h)
{
    int64_t n = g_.Int();
    for (int64_t k = 0; k < n && g_.Next(); k++) {
        if (g_.Code() != 10) {
            g_.Back();
            break;
        }
        Vec2 s {g_.Real(), 0};
        if (g_.Next() && g_.Code() == 20)
            s.y = g_.Real();
        else
            g_.Back();
        h.seeds.push_back(s);
    }
}

// Reads the line families of a pattern after the count in 78. 53 begins a line and the dash list
// under 79 ends it, so the groups for base and offset must come between the two.
void DxfReader::HatchPatterns(HatchData& h)
{
    int64_t count = g_.Int();
    for (int64_t k = 0; k < count; k++) {
        if (!g_.Next()) return;
        if (g_.Code() != 53) {
            g_.Back();
            return;
        }
        PatternLine l;
        l.angle = g_.Real() * kDeg;
        while (g_.Next()) {
            int c = g_.Code();
            if (c == 43)
                l.base.x = g_.Real();
            else if (c == 44)
                l.base.y = g_.Real();
            else if (c == 45)
                l.offset.x = g_.Real();
            else if (c == 46)
                l.offset.y = g_.Real();
            else if (c == 79) {
                // With a count of 0, for an unbroken line, the loop does not run and the dash list
                // stays empty.
                int64_t n = g_.Int();
                for (int64_t i = 0; i < n && g_.Next(); i++) {
                    if (g_.Code() != 49) {
                        g_.Back();
                        break;
                    }
                    l.dashes.push_back(g_.Real());
                }
                break;
            } else {
                g_.Back();
                break;
            }
        }
        h.patternLines.push_back(std::move(l));
    }
}

// ---- OBJECTS ----

void DxfReader::Objects()
{
    // Dictionaries, multiline styles and layouts are read in full; of other objects only the
    // handle and owner are kept.
    while (g_.Next()) {
        if (g_.Code() != 0) continue;
        std::string_view t = Trim(g_.Text());
        if (t == "ENDSEC") return;
        // Fresh for each object. ownerSeen lets the first 330 count as the owner, so later ones do
        // not overwrite it; those in 102 braces are removed by ForGroups.
        Handle handle = 0, owner = 0;
        bool ownerSeen = false;
        if (t == "DICTIONARY" || t == "ACDBDICTIONARYWDFLT") {
            Dictionary dict;
            Str name;
            ForGroups(g_, [&] {
                switch (g_.Code()) {
                case 5:
                    dict.handle = g_.HexHandle();
                    break;
                case 330:
                    if (!ownerSeen) dict.owner = g_.HexHandle();
                    ownerSeen = true;
                    break;
                case 280:
                    dict.hardOwner = g_.Int() != 0;
                    break;
                case 281:
                    dict.cloning = int16_t(g_.Int());
                    break;
                case 3:
                    name = Txt();
                    break;
                case 350:
                case 360:
                    // An entry is a name in 3 followed by its handle in 350 or 360. The name is
                    // cleared after use, so a second handle without a name of its own does not
                    // repeat it.
                    if (!name.empty()) dict.entries.emplace_back(name, g_.HexHandle());
                    name.clear();
                    break;
                default:
                    break;
                }
            });
            // ForGroups has already given back the next group 0, so this goes straight on to the
            // next object.
            if (!dict.handle) continue;
            // DXF puts the root dictionary first in the section, so the first one with a handle is
            // taken for it.
            if (!d_.namedObjects) d_.namedObjects = dict.handle;
            d_.dictionaries.push_back(std::move(dict));
        } else if (t == "MLINESTYLE") {
            MLineStyle s;
            ForGroups(g_, [&] {
                switch (g_.Code()) {
                case 5:
                    s.handle = g_.HexHandle();
                    break;
                case 330:
                    if (!ownerSeen) s.owner = g_.HexHandle();
                    ownerSeen = true;
                    break;
                case 2:
                    s.name = Txt(Trim(g_.Text()));
                    break;
                case 3:
                    s.description = Txt();
                    break;
                case 70:
                    s.flags = int16_t(g_.Int());
                    break;
                // The same code serves two purposes by position: before the first 49 it is the
                // fill colour, after it the colour of the latest element.
                case 62:
                    if (s.elements.empty())
                        s.fillColor = int16_t(g_.Int());
                    else
                        s.elements.back().color = int16_t(g_.Int());
                    break;
                case 51:
                    s.startAngle = g_.Real() * kDeg;
                    break;
                case 52:
                    s.endAngle = g_.Real() * kDeg;
                    break;
                case 49:
                    s.elements.emplace_back().offset = g_.Real();
                    break;
                case 6:
                    if (!s.elements.empty()) s.elements.back().lineTypeName = Txt(Trim(g_.Text()));
                    break;
                default:
                    break;
                }
            });
            if (s.handle) d_.mlineStyles.push_back(std::move(s));
        } else if (t == "LAYOUT") {
            Layout l;
            bool inLayout = false;
            ForGroups(g_, [&] {
                int c = g_.Code();
                if (c == 100) {
                    // The marker switches between the plot settings and the layout's own part,
                    // because both use the same codes: 1 is the page name in the first and the
                    // layout's name in the second.
                    inLayout = Trim(g_.Text()) == "AcDbLayout";
                    return;
                }
                if (!inLayout) {
                    switch (c) {
                    case 5:
                        l.handle = g_.HexHandle();
                        break;
                    case 330:
                        if (!ownerSeen) l.owner = g_.HexHandle();
                        ownerSeen = true;
                        break;
                    case 1:
                        l.pageName = Txt();
                        break;
                    case 2:
                        l.printer = Txt();
                        break;
                    case 4:
                        l.paper = Txt();
                        break;
                    case 6:
                        l.plotView = Txt();
                        break;
                    case 7:
                        l.styleSheet = Txt();
                        break;
                    default:
                        break;
                    }
                    return;
                }
                switch (c) {
                case 1:
                    l.name = Txt();
                    break;
                case 70:
                    l.flags = int16_t(g_.Int());
                    break;
                case 71:
                    l.tabOrder = int16_t(g_.Int());
                    break;
                case 10:
                    l.limitsMin.x = g_.Real();
                    break;
                case 20:
                    l.limitsMin.y = g_.Real();
                    break;
                case 11:
                    l.limitsMax.x = g_.Real();
                    break;
                case 21:
                    l.limitsMax.y = g_.Real();
                    break;
                case 12:
                    l.insertionBase.x = g_.Real();
                    break;
                case 22:
                    l.insertionBase.y = g_.Real();
                    break;
                case 32:
                    l.insertionBase.z = g_.Real();
                    break;
                case 14:
                    l.extentsMin.x = g_.Real();
                    break;
                case 24:
                    l.extentsMin.y = g_.Real();
                    break;
                case 34:
                    l.extentsMin.z = g_.Real();
                    break;
                case 15:
                    l.extentsMax.x = g_.Real();
                    break;
                case 25:
                    l.extentsMax.y = g_.Real();
                    break;
                case 35:
                    l.extentsMax.z = g_.Real();
                    break;
                case 330:
                    // In the layout's own part 330 is the block it shows; its owner was the 330
                    // before the marker.
                    l.block = g_.HexHandle();
                    break;
                default:
                    break;
                }
            });
            if (l.handle) d_.layouts.push_back(std::move(l));
        } else {
            ForGroups(g_, [&] {
                if (g_.Code() == 5) handle = g_.HexHandle();
                if (g_.Code() == 330 && !ownerSeen) {
                    owner = g_.HexHandle();
                    ownerSeen = true;
                }
            });
            // Keeps the handle known, so that Resolve counts it when it looks for the highest one.
            // Objects without a handle leave no trace.
            if (handle) d_.placeholders.push_back({handle, owner});
        }
    }
    Unended();
}

// Joins the 310 chunks into one bitmap before converting it, since a chunk holds only a small
// piece and its limits mean nothing in the image.
void DxfReader::Thumbnail()
{
    Vec<uint8_t> dib;
    while (g_.Next()) {
        if (g_.Code() == 0) {
            if (g_.Is(0, "ENDSEC")) break;
            continue;
        }
        if (g_.Code() == 310) g_.AppendBinary(dib);
    }
    // The loop ends both at ENDSEC and at the end of the data. The current group tells which:
    // after a failed Next() it is an earlier group or EOF, not ENDSEC.
    if (!g_.Is(0, "ENDSEC")) Unended();
    BmpFromDib(dib.data(), dib.size(), d_.thumbnail);
}

// ---- names to handles ----

void DxfReader::Resolve()
{
    // Handles the file gave are kept; records without one get new handles above all of them.
    Handle seed = 0;
    // Raises the highest handle seen so far. It must have visited the whole drawing before the
    // first new handle is given out.
    auto see = [&](Handle h) {
        if (h > seed) seed = h;
    };
    for (auto& t : d_.lineTypes) see(t.handle);
    for (auto& t : d_.layers) see(t.handle);
    for (auto& t : d_.textStyles) see(t.handle);
    for (auto& t : d_.views) see(t.handle);
    for (auto& t : d_.ucss) see(t.handle);
    for (auto& t : d_.viewports) see(t.handle);
    for (auto& t : d_.appIds) see(t.handle);
    for (auto& t : d_.dimStyles) see(t.handle);
    for (auto& t : d_.dictionaries) see(t.handle);
    for (auto& t : d_.mlineStyles) see(t.handle);
    for (auto& t : d_.layouts) see(t.handle);
    // Placeholders are part of the search too, so a new handle does not take the number of an
    // object of which nothing else was kept.
    for (auto& t : d_.placeholders) see(t.handle);
    for (auto& b : d_.blocks) {
        see(b.handle);
        see(b.begin.header.handle);
        see(b.end.header.handle);
        for (auto& e : b.entities) see(e.header.handle);
    }
    // New handles begin one above the highest: if 2F was the last, the next is 30 in hex. This has
    // to stand before the first call of `fresh`.
    d_.nextHandle = seed + 1;
    // Duplicated handles (a damaged or hand-made file) are given new ones.
    HashMap<Handle, bool> used;
    // Replaces a handle of 0 and one that an earlier record holds already, then marks the result
    // as taken.
    auto fresh = [&](Handle& h) {
        if (!h || used.count(h)) h = d_.NewHandle();
        used[h] = true;
    };
    // The order decides who keeps a handle that occurs twice: the earlier call wins. Table records
    // come before blocks and entities, so a layer keeps its handle and the entity with the same
    // one gets a new one.
    for (auto& t : d_.lineTypes) fresh(t.handle);
    for (auto& t : d_.layers) fresh(t.handle);
    for (auto& t : d_.textStyles) fresh(t.handle);
    for (auto& t : d_.views) fresh(t.handle);
    for (auto& t : d_.ucss) fresh(t.handle);
    for (auto& t : d_.viewports) fresh(t.handle);
    for (auto& t : d_.appIds) fresh(t.handle);
    for (auto& t : d_.dimStyles) fresh(t.handle);
    for (auto& b : d_.blocks) {
        fresh(b.handle);
        // A block known from its record alone, or only created by name, may have no begin or end
        // entity; the kind shows whether there is one to number.
        if (b.begin.kind == Kind::Block) fresh(b.begin.header.handle);
        if (b.end.kind == Kind::EndBlk) fresh(b.end.header.handle);
        for (auto& e : b.entities) fresh(e.header.handle);
    }
    for (auto& t : d_.dictionaries) used[t.handle] = true;
    for (auto& t : d_.mlineStyles) used[t.handle] = true;
    for (auto& t : d_.layouts) used[t.handle] = true;

    auto key = [](const Str& s) { return Upper(std::string_view(s)); };
    // Built again because `fresh` may have changed handles since the tables were read. The lookups
    // below would otherwise return numbers that no record has.
    layerNames_.clear();
    lineTypeNames_.clear();
    styleNames_.clear();
    dimStyleNames_.clear();
    for (auto& t : d_.layers) layerNames_[key(t.name)] = t.handle;
    for (auto& t : d_.lineTypes) lineTypeNames_[key(t.name)] = t.handle;
    for (auto& t : d_.textStyles)
        if (!t.name.empty()) styleNames_[key(t.name)] = t.handle;
    for (auto& t : d_.dimStyles) dimStyleNames_[key(t.name)] = t.handle;
    // Blocks and multiline styles are needed by name only here, so their maps are local. They too
    // are filled after the handles are final.
    HashMap<Str, Handle> blockNames, mlineNames;
    for (auto& b : d_.blocks) blockNames[key(b.name)] = b.handle;
    for (auto& s : d_.mlineStyles) mlineNames[key(s.name)] = s.handle;

    // Returns the handle for a layer name and adds a layer when the name is new. The new one goes
    // into the map as well, so a thousand entities on one missing layer create it once.
    auto layerOf = [&](const Str& name) -> Handle {
        Str k = key(name);
        auto it = layerNames_.find(k);
        if (it != layerNames_.end()) return it->second;
        // A layer the table lacks is made, as CAD programs do.
        Layer l;
        l.name = name;
        l.handle = d_.NewHandle();
        d_.layers.push_back(l);
        layerNames_[k] = l.handle;
        return l.handle;
    };
    // Gives 0 for a name that is not there. Apart from layers and applications, missing records
    // are not created, so the reference stays empty.
    auto find = [&](HashMap<Str, Handle>& m, const Str& name) -> Handle {
        auto it = m.find(key(name));
        return it == m.end() ? 0 : it->second;
    };

    for (PendingRef& p : pending_) {
        // Entries made by LayerRecord: `entity` is an index into d_.layers here. Layers added by
        // layerOf go to the end and do not shift it.
        if (p.block == UINT32_MAX) {
            // A layer's line type.
            if (p.entity < d_.layers.size())
                d_.layers[p.entity].lineType = find(lineTypeNames_, p.name);
            continue;
        }
        if (p.block >= d_.blocks.size()) continue;
        Block& b = d_.blocks[p.block];
        // Chooses the entity: the two special numbers mean the block's begin and end, other values
        // an index that is checked against the list. The pointer stays valid in this round, since
        // layerOf adds to the layers and not to the entities.
        Entity* e = p.entity == UINT32_MAX - 1     ? &b.begin
                    : p.entity == UINT32_MAX - 2   ? &b.end
                    : p.entity < b.entities.size() ? &b.entities[p.entity]
                                                   : nullptr;
        if (!e) continue;
        switch (p.field) {
        case RefField::Layer:
            e->header.layer = layerOf(p.name);
            break;
        case RefField::LineType:
            e->header.lineType = find(lineTypeNames_, p.name);
            break;
        case RefField::Style: {
            // The kinds keep the style in different structures, so the kind picks the right one;
            // plain texts, attributes and their definitions share TextData and are caught by the
            // last test.
            Handle h = find(styleNames_, p.name);
            if (e->kind == Kind::MText)
                e->As<MTextData>().style = h;
            else if (e->kind == Kind::ArcAlignedText)
                e->As<ArcTextData>().style = h;
            else if (std::holds_alternative<TextData>(e->data))
                e->As<TextData>().style = h;
            break;
        }
        case RefField::Block: {
            // For a dimension this is the block that holds its drawn picture, for an insert the
            // block it places.
            Handle h = find(blockNames, p.name);
            if (e->kind == Kind::Insert)
                e->As<InsertData>().block = h;
            else if (e->kind == Kind::Dimension)
                e->As<DimensionData>().block = h;
            break;
        }
        case RefField::DimStyle: {
            Handle h = find(dimStyleNames_, p.name);
            if (e->kind == Kind::Dimension)
                e->As<DimensionData>().style = h;
            else if (e->kind == Kind::Leader)
                e->As<LeaderData>().style = h;
            else if (e->kind == Kind::Tolerance)
                e->As<ToleranceData>().style = h;
            break;
        }
        case RefField::MLineStyle: {
            // Only KindGroup's MLine case makes such entries, so the data is of this type.
            MLineData& m = e->As<MLineData>();
            // A handle from group 340 has priority as long as a style with it exists; the name is
            // the way out for files without handles or with a wrong one.
            if (!m.style || !d_.FindMLineStyle(m.style)) m.style = find(mlineNames, p.name);
            break;
        }
        }
    }
    // Extended data names its application.
    for (auto& b : d_.blocks)
        for (auto& e : b.entities)
            for (XData& x : e.header.xdata) {
                AppId* a = d_.FindAppIdByName(x.appName.c_str());
                if (!a) {
                    AppId n;
                    n.name = x.appName;
                    n.handle = d_.NewHandle();
                    d_.appIds.push_back(n);
                    // Taken after push_back, which may have moved the list. The pointer is used at
                    // once and not kept for the next round.
                    a = &d_.appIds.back();
                }
                x.app = a->handle;
            }
    // Dimension styles of R12 name their arrow blocks.
    for (DimStyle& s : d_.dimStyles) {
        // A dimension style without a text style gets the one named STANDARD, if the file has it.
        if (!s.textStyle) s.textStyle = find(styleNames_, Str("STANDARD"));
        auto blk = s.texts.find(5);
        if (blk != s.texts.end()) {
            // find may give 0 for a name without a block. The text is erased either way, so code 5
            // does not remain beside the handle made from it.
            s.arrowBlock = find(blockNames, blk->second);
            s.texts.erase(blk);
        }
        // The same for the two separate arrows: 6 goes to arrowBlock1 and 7 to arrowBlock2.
        // Nothing is overwritten when the text is missing.
        for (int16_t c : {int16_t(6), int16_t(7)}) {
            auto it = s.texts.find(c);
            if (it == s.texts.end()) continue;
            (c == 6 ? s.arrowBlock1 : s.arrowBlock2) = find(blockNames, it->second);
            s.texts.erase(it);
        }
    }
    if (d_.blocks[0].name != "*Model_Space") d_.blocks[0].name = "*Model_Space";
    if (d_.blocks[1].name != "*Paper_Space") d_.blocks[1].name = "*Paper_Space";
}

}  // namespace

// Reads the whole file into `d`, with texts converted to `codePage`. The reader lives only for
// this call, and the bytes need to stay valid no longer than that.
void ReadDxf(const uint8_t* bytes, size_t length, Drawing& d, int32_t codePage)
{
    DxfReader r(bytes, length, d, codePage);
    r.Read();
    // Set after reading to the page the texts were converted to, not the one the file was written
    // in.
    d.codePage = codePage;
}

}  // namespace dwg::detail
