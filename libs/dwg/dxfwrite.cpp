// The DXF writer: ASCII or binary, R12, R13, R14, 2000, 2004 and 2007, each with the entities its
// version holds. R12 gets polylines for LWPOLYLINE, ELLIPSE and SPLINE and TEXT lines for
// MTEXT; R13 polylines for LWPOLYLINE; what a version cannot hold at all is left out. Both are
// counted in the report.
#include "libs/dwg/codepage.h"
#include "libs/dwg/curves.h"
#include "libs/dwg/dxfgroups.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace dwg::detail {

namespace {

// The order matters only in that the values index tables_, whose handles are made in this order.
// kTables is last, so it gives the number of tables, here nine, and must stay last when a table is
// added.
enum TableIndex {
    kVport,
    kLtype,
    kLayer,
    kStyle,
    kView,
    kUcs,
    kAppid,
    kDimstyle,
    kBlockRecord,
    kTables
};

// One object writes one drawing once. Two group writers share the format settings: w_ collects
// everything from CLASSES or TABLES to EOF in the body, head_ takes only the HEADER section. They
// are split because $HANDSEED stands near the top of a DXF file but is known only after the rest
// has been written. Handles() runs first, the sections follow in file order, and Header() runs
// last. The drawing is held by reference and must stay unchanged meanwhile, since the lookup maps
// point at names inside it.
class DxfWriter {
public:
    DxfWriter(const Drawing& d, Version v, const SaveOptions& o, Vec<uint8_t>& head,
              Vec<uint8_t>& body, SaveReport& report)
        : d_(d),
          v_(v),
          w_(body, o.binaryDxf, v <= Version::AC1009, o.dxfPrecision, o.codePage,
             v >= Version::AC1021 ? kUtf8 : o.codePage, false),
          head_(head, o.binaryDxf, v <= Version::AC1009, o.dxfPrecision, o.codePage,
                v >= Version::AC1021 ? kUtf8 : o.codePage, true),
          rep_(report),
          codePage_(o.codePage),
          thumbnail_(o.thumbnail)
    {
        // These flags are cumulative, apart from r12_: a 2004 file has r14_, r2000_ and r2004_ all
        // set. R13 is the case where all four are false, so a feature that came with R13 is tested
        // as !r12_.
        r12_ = v <= Version::AC1009;
        r14_ = v >= Version::AC1014;
        r2000_ = v >= Version::AC1015;
        r2004_ = v >= Version::AC1018;
        // New handles start at the drawing's own next free one, so they cannot meet a handle
        // already given to a record or entity as long as nextHandle lies above them all.
        next_ = d.nextHandle;
    }

    void Write();

private:
    // Each call uses up one handle, and next_ ends as the seed in the header. A handle made after
    // Header() has been called would lie at or beyond the seed written to the file.
    Handle New() { return next_++; }
    void Handles();
    void Header(Handle seed);
    void Classes();
    void Tables();
    void TableHead(TableIndex t, const char* name, size_t count);
    void RecordHead(const char* type, Handle h, TableIndex t, const char* subclass);
    void Blocks();
    void EntitiesSection();
    void Objects();
    void ThumbnailSection();

    void EntityOut(const Entity& e, Handle owner);
    void PointOut(const Entity& e, Handle owner);
    void ShapeOut(const Entity& e, Handle owner);
    void Common(const Entity& e, const char* type, Handle handle, Handle owner);
    void XDataOut(const EntityHeader& h);
    // Subclass markers (group 100) came with R13, so for R12 this writes nothing. Callers can use
    // it without testing the version.
    void Sub(const char* marker)
    {
        if (!r12_) w_.Text(100, marker);
    }
    void Extrusion(const EntityHeader& h);
    void TextBody(const Entity& e, const TextData& t, bool att);
    void Hatch(const HatchData& h);
    void Dimension(const DimensionData& p);

    // R12 and R13: what becomes something the version holds.
    bool Holds(Kind k) const;

    const char* LayerName(Handle h);
    const char* LineTypeName(Handle h);
    const char* StyleName(Handle h);
    const char* BlockName(Handle h);
    const char* DimStyleName(Handle h);
    Str TableName(const Str& name);

    const Drawing& d_;
    Version v_;
    DxfGroupWriter w_, head_;
    SaveReport& rep_;
    int32_t codePage_;
    bool thumbnail_;
    bool r12_, r14_, r2000_, r2004_;
    Handle next_;
    // Handles of the table heads, made for this file by Handles(). RecordHead() writes them as the
    // owner of each record, so they must exist before Tables() runs.
    Handle tables_[kTables] = {};
    // These two stay 0 in R12, which has no OBJECTS section to hold the objects they name.
    Handle plotStyles_ = 0, placeholder_ = 0;
    // Handle to name, because DXF entities refer to layers, line types, styles and blocks by name
    // while the drawing refers to them by handle. The values point into d_ and own nothing; adding
    // or removing records while writing could leave them dangling.
    HashMap<Handle, const Str*> layers_, lineTypes_, styles_, blocks_, dimStyles_;
};

// Changes ASCII letters only. Bytes of accented or multi-byte characters pass through unchanged,
// so the result is fit for comparing with fixed names such as BYLAYER whatever the encoding of the
// name.
Str Upper(const Str& s)
{
    Str u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return u;
}

// The pointer returned belongs either to the drawing's string or to the fallback literal, so
// callers must not free it. A handle of 0 or of a record that does not exist gives the fallback
// instead of failing, which keeps a file with a broken reference writable.
const char* Find(HashMap<Handle, const Str*>& m, Handle h, const char* fallback)
{
    auto it = m.find(h);
    return it == m.end() ? fallback : it->second->c_str();
}

// Layer "0" exists in every proper drawing, so an entity with an unknown layer handle still lands
// on a layer the reader can find.
const char* DxfWriter::LayerName(Handle h) { return Find(layers_, h, "0"); }
const char* DxfWriter::LineTypeName(Handle h) { return Find(lineTypes_, h, "ByLayer"); }
// The fallback is spelled as TableName() spells it in the STYLE table of the same version, so that
// a reference and its record carry the same name.
const char* DxfWriter::StyleName(Handle h)
{
    return Find(styles_, h, r12_ ? "STANDARD" : "Standard");
}
const char* DxfWriter::BlockName(Handle h) { return Find(blocks_, h, ""); }
const char* DxfWriter::DimStyleName(Handle h)
{
    return Find(dimStyles_, h, r12_ ? "STANDARD" : "Standard");
}

// R12 names the standard records in capitals.
Str DxfWriter::TableName(const Str& name)
{
    if (!r12_) return name;
    Str u = name;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    if (u == "STANDARD" || u == "CONTINUOUS" || u == "*ACTIVE") return u;
    return name;
}

// Tells EntityOut() whether to write the kind as it is or to ask SimplerForm() for a replacement.
// For R13 an Ellipse gives true, but LwPolyline and Hatch give false, since they need R14. Kinds
// not listed give true, so a new kind that older versions lack has to be added here.
bool DxfWriter::Holds(Kind k) const
{
    switch (k) {
    case Kind::LwPolyline:
    case Kind::Hatch:
        return r14_;
    case Kind::Ellipse:
    case Kind::Spline:
    case Kind::MText:
    case Kind::Leader:
    case Kind::Tolerance:
    case Kind::MLine:
    case Kind::Ray:
    case Kind::XLine:
    case Kind::Region:
    case Kind::Solid3D:
    case Kind::Body:
    case Kind::ArcAlignedText:
    case Kind::Proxy:
        return !r12_;
    default:
        return true;
    }
}

// Must run before any section: it makes the handles that table records and layers refer to, and
// fills the maps behind the name lookups. With nextHandle at 0x100, the tables get 0x100 to 0x108,
// the plot-style dictionary 0x109 and its placeholder 0x10A, and next_ is left at 0x10B.
void DxfWriter::Handles()
{
    for (int i = 0; i < kTables; i++) tables_[i] = New();
    // The plot-style dictionary came with 2000; readers that bring R13 and R14 drawings up to
    // date look for its "Normal" entry all the same.
    if (!r12_) {
        plotStyles_ = New();
        placeholder_ = New();
    }
    for (const Layer& l : d_.layers) layers_[l.handle] = &l.name;
    for (const LineType& l : d_.lineTypes) lineTypes_[l.handle] = &l.name;
    for (const TextStyle& s : d_.textStyles) styles_[s.handle] = &s.name;
    for (const Block& b : d_.blocks) blocks_[b.handle] = &b.name;
    for (const DimStyle& s : d_.dimStyles) dimStyles_[s.handle] = &s.name;
}

void DxfWriter::Write()
{
    // The sections below read the tables_ handles and the name maps, so nothing may be written
    // before this.
    Handles();
    // CLASSES and OBJECTS do not exist in R12, so both are skipped there. The order of the other
    // calls is the section order of a DXF file.
    if (!r12_) Classes();
    Tables();
    Blocks();
    EntitiesSection();
    if (!r12_) Objects();
    if (r2000_ && thumbnail_ && !d_.thumbnail.empty()) ThumbnailSection();
    // This ends the body, and so the file, although the header is still to be written, because
    // that goes to the other buffer.
    w_.Text(0, "EOF");
    // The header goes first but is written last: its handle seed follows every handle the
    // sections used, the ones made while writing them included.
    Header(next_);
}

// ---- HEADER ----

void DxfWriter::Header(Handle seed)
{
    head_.Text(0, "SECTION");
    head_.Text(2, "HEADER");
    head_.Text(9, "$ACADVER");
    head_.Text(1, VersionString(v_));
    if (!r12_) {
        head_.Text(9, "$ACADMAINTVER");
        head_.Int(70, r2000_ ? 6 : 0);
    }
    head_.Text(9, "$DWGCODEPAGE");
    // From 2007 on the text itself is written as UTF-8, whatever code page was asked for, and this
    // variable names code page 1252. Before that it names the page that the text is encoded in, so
    // the two must change together.
    head_.Text(3, DxfCodePageName(v_ >= Version::AC1021 ? 1252 : codePage_));
    // The variable's name serves both as the lookup key and as the group 9 text. With twoD set the
    // z value is dropped, as the drawing limits have only x and y. A point the drawing lacks is
    // written as the origin.
    auto point = [&](const char* name, bool twoD) {
        Vec3 p = d_.HeaderPoint(name, {});
        head_.Text(9, name);
        if (twoD)
            head_.Point2(10, {p.x, p.y});
        else
            head_.Point(10, p);
    };
    point("$INSBASE", false);
    point("$EXTMIN", false);
    point("$EXTMAX", false);
    point("$LIMMIN", true);
    // The limits get a fallback of their own, 420 by 297, since the origin used for the other
    // points would give an empty area together with $LIMMIN.
    Vec3 lmax = d_.HeaderPoint("$LIMMAX", {420, 297, 0});
    head_.Text(9, "$LIMMAX");
    head_.Point2(10, {lmax.x, lmax.y});
    struct RealVar {
        const char* name;
        double fallback;
    };
    static const RealVar kReals[] = {{"$LTSCALE", 1},  {"$TEXTSIZE", 2.5}, {"$DIMSCALE", 1},
                                     {"$PLINEWID", 0}, {"$ANGBASE", 0},    {"$PDSIZE", 0}};
    for (const RealVar& r : kReals) {
        head_.Text(9, r.name);
        head_.Real(40, d_.HeaderReal(r.name, r.fallback));
    }
    struct IntVar {
        const char* name;
        int64_t fallback;
        // The first version that knows the variable; for anything older it is left out altogether.
        // $INSUNITS, for example, is written from 2000 on and not for R14.
        Version since;
    };
    static const IntVar kInts[] = {
        {"$ORTHOMODE", 0, Version::AC1009}, {"$FILLMODE", 1, Version::AC1009},
        {"$MIRRTEXT", 0, Version::AC1009},  {"$ATTMODE", 1, Version::AC1009},
        {"$LUNITS", 2, Version::AC1009},    {"$LUPREC", 4, Version::AC1009},
        {"$AUNITS", 0, Version::AC1009},    {"$AUPREC", 0, Version::AC1009},
        {"$ANGDIR", 0, Version::AC1009},    {"$PDMODE", 0, Version::AC1009},
        {"$TILEMODE", 1, Version::AC1009},  {"$MEASUREMENT", 1, Version::AC1014},
        {"$INSUNITS", 0, Version::AC1015},  {"$LWDISPLAY", 0, Version::AC1015},
    };
    for (const IntVar& i : kInts) {
        if (v_ < i.since) continue;
        head_.Text(9, i.name);
        // Picks out $LWDISPLAY, the one entry here that is written as a true-or-false group 290.
        // Both letters are needed for the test: $LUNITS and $LUPREC also begin with L but have U
        // next, so they stay with group 70. A new name beginning with $LW would take group 290
        // too.
        head_.Int(i.name[1] == 'L' && i.name[2] == 'W' ? 290 : 70,
                  d_.HeaderInt(i.name, i.fallback));
    }
    head_.Text(9, "$CLAYER");
    head_.Text(8, d_.HeaderText("$CLAYER", "0"));
    head_.Text(9, "$CELTYPE");
    head_.Text(6, r12_ ? "BYLAYER" : "ByLayer");
    head_.Text(9, "$TEXTSTYLE");
    // The name goes through TableName() so that it matches the record in the STYLE table, where
    // R12 has STANDARD in capitals. The same holds for $DIMSTYLE below.
    head_.Text(7, TableName(d_.HeaderText("$TEXTSTYLE", "Standard")));
    head_.Text(9, "$DIMSTYLE");
    head_.Text(2, TableName(d_.HeaderText("$DIMSTYLE", "Standard")));
    // Multiline styles came with R13. R12 instead needs $HANDLING set to 1 to say that its
    // entities carry handles, which they do here.
    if (!r12_) {
        head_.Text(9, "$CMLSTYLE");
        head_.Text(2, d_.mlineStyles.empty() ? Str("Standard") : d_.mlineStyles[0].name);
    } else {
        head_.Text(9, "$HANDLING");
        head_.Int(70, 1);
    }
    head_.Text(9, "$HANDSEED");
    // The first handle not yet used. A reader numbers new objects from here, so it must be above
    // every handle in the body; that is why the caller passes next_ only after the other sections
    // are done.
    head_.Hex(5, seed);
    head_.Text(0, "ENDSEC");
}

// ---- CLASSES ----

void DxfWriter::Classes()
{
    w_.Text(0, "SECTION");
    w_.Text(2, "CLASSES");
    auto cls = [&](const char* dxf, const char* cpp, int32_t flags, bool entity) {
        w_.Text(0, "CLASS");
        w_.Text(1, dxf);
        w_.Text(2, cpp);
        w_.Text(3, entity && strcmp(dxf, "ARCALIGNEDTEXT") == 0 ? "ATEXT" : "ObjectDBX Classes");
        w_.Int(90, flags);
        if (r2004_) w_.Int(91, 0);
        w_.Int(280, 0);
        w_.Int(281, entity ? 1 : 0);
    };
    cls("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0, false);
    cls("ACDBPLACEHOLDER", "AcDbPlaceHolder", 0, false);
    if (r2000_) cls("LAYOUT", "AcDbLayout", 0, false);
    // Declared only if the drawing has such an entity, so other files do not name a class that
    // they do not use.
    if (CountEntities(d_, Kind::ArcAlignedText))
        cls("ARCALIGNEDTEXT", "AcDbArcAlignedText", 0, true);
    w_.Text(0, "ENDSEC");
}

// ---- TABLES ----

void DxfWriter::TableHead(TableIndex t, const char* name, size_t count)
{
    w_.Text(0, "TABLE");
    w_.Text(2, name);
    w_.Hex(5, tables_[t]);
    if (!r12_) {
        // Owner 0: the tables belong to the drawing itself and to no other object.
        w_.Hex(330, 0);
        w_.Text(100, "AcDbSymbolTable");
    }
    w_.Int(70, int64_t(count));
    if (t == kDimstyle && !r12_) w_.Text(100, "AcDbDimStyleTable");
}

void DxfWriter::RecordHead(const char* type, Handle h, TableIndex t, const char* subclass)
{
    w_.Text(0, type);
    // Dimension styles carry their handle in group 105, because group 5 in a DIMSTYLE record is
    // the name of the arrow block, which Tables() writes for R12.
    w_.Hex(t == kDimstyle ? 105 : 5, h);
    if (!r12_) {
        w_.Hex(330, tables_[t]);
        w_.Text(100, "AcDbSymbolTableRecord");
        w_.Text(100, subclass);
    }
}

void DxfWriter::Tables()
{
    w_.Text(0, "SECTION");
    w_.Text(2, "TABLES");

    TableHead(kVport, "VPORT", d_.viewports.size());
    for (const ViewportRecord& v : d_.viewports) {
        RecordHead("VPORT", v.handle, kVport, "AcDbViewportTableRecord");
        w_.Text(2, TableName(v.name));
        w_.Int(70, v.flags);
        w_.Point2(10, v.lowerLeft);
        w_.Point2(11, v.upperRight);
        w_.Point2(12, v.centre);
        w_.Point2(13, v.snapBase);
        w_.Point2(14, v.snapSpacing);
        w_.Point2(15, v.gridSpacing);
        w_.Point(16, v.direction);
        w_.Point(17, v.target);
        w_.Real(40, v.height);
        w_.Real(41, v.aspect);
        w_.Real(42, v.lens);
        w_.Real(43, v.front);
        w_.Real(44, v.back);
        w_.Angle(50, v.snapRotation);
        w_.Angle(51, v.twist);
        w_.Int(71, v.viewMode);
        w_.Int(72, v.circleZoom);
        w_.Int(73, v.fastZoom);
        w_.Int(74, v.ucsIcon);
        w_.Int(75, v.snap);
        w_.Int(76, v.grid);
        w_.Int(77, v.snapStyle);
        w_.Int(78, v.snapIsoPair);
    }
    w_.Text(0, "ENDTAB");

    // R12 has no BYLAYER and BYBLOCK records.
    size_t lineTypes = 0;
    for (const LineType& t : d_.lineTypes) {
        Str u = Upper(t.name);
        if (!(r12_ && (u == "BYLAYER" || u == "BYBLOCK"))) lineTypes++;
    }
    TableHead(kLtype, "LTYPE", lineTypes);
    for (const LineType& t : d_.lineTypes) {
        Str name = TableName(t.name);
        if (r12_ && (Upper(name) == "BYLAYER" || Upper(name) == "BYBLOCK")) continue;
        RecordHead("LTYPE", t.handle, kLtype, "AcDbLinetypeTableRecord");
        w_.Text(2, name);
        w_.Int(70, t.flags);
        w_.Text(3, t.description);
        w_.Int(72, 65);
        w_.Int(73, int64_t(t.dashes.size()));
        w_.Real(40, t.patternLength);
        for (const LineTypeDash& dash : t.dashes) {
            w_.Real(49, dash.length);
            // R12 line types consist of dash lengths only. Shapes and text within a line type are
            // dropped, while the dashes themselves stay, so the count in group 73 still holds.
            if (r12_) continue;
            w_.Int(74, dash.complex);
            if (dash.complex) {
                w_.Int(75, dash.shapeNumber);
                // A dash with a shape or text needs a style to draw it with. Without one of its
                // own it gets the drawing's first text style, and 0 if there are none.
                Handle style = dash.style              ? dash.style
                               : d_.textStyles.empty() ? 0
                                                       : d_.textStyles[0].handle;
                w_.Hex(340, style);
                w_.Real(46, dash.scale);
                w_.Angle(50, dash.rotation);
                w_.Real(44, dash.offset.x);
                w_.Real(45, dash.offset.y);
                // Bit 2 marks a dash that shows text, so only then is there a string to write; a
                // dash showing a shape is described by its number alone.
                if (dash.complex & 2) w_.Text(9, dash.text);
            }
        }
    }
    w_.Text(0, "ENDTAB");

    TableHead(kLayer, "LAYER", d_.layers.size());
    for (const Layer& l : d_.layers) {
        RecordHead("LAYER", l.handle, kLayer, "AcDbLayerTableRecord");
        w_.Text(2, l.name);
        w_.Int(70, l.flags);
        // Colour 0 means ByBlock, which makes no sense for a layer, so it becomes 7. Negative
        // numbers are kept, since a minus sign is how DXF marks a layer that is switched off.
        w_.Int(62, l.color == 0 ? 7 : l.color);
        if (r2004_ && l.trueColor >= 0) w_.Int(420, l.trueColor);
        // A layer cannot take its line type from a layer or block, so either name becomes
        // Continuous. This also catches an unknown handle: LineTypeName() returns "ByLayer" for
        // it, and the test below turns that into Continuous.
        Str lt = TableName(Str(l.lineType ? LineTypeName(l.lineType) : "Continuous"));
        if (Upper(lt) == "BYLAYER" || Upper(lt) == "BYBLOCK")
            lt = r12_ ? "CONTINUOUS" : "Continuous";
        w_.Text(6, lt);
        if (r2000_) {
            if (!l.plot) w_.Int(290, 0);
            w_.Int(370, l.lineWeight);
            // Refers to the placeholder that Objects() writes as the "Normal" plot style. Both use
            // the handle made in Handles(), so the reference is valid although the object comes
            // much later in the file.
            w_.Hex(390, placeholder_);
        }
    }
    w_.Text(0, "ENDTAB");

    TableHead(kStyle, "STYLE", d_.textStyles.size());
    for (const TextStyle& s : d_.textStyles) {
        RecordHead("STYLE", s.handle, kStyle, "AcDbTextStyleTableRecord");
        w_.Text(2, TableName(s.name));
        w_.Int(70, s.flags);
        w_.Real(40, s.height);
        w_.Real(41, s.widthFactor);
        w_.Angle(50, s.oblique);
        w_.Int(71, s.generation);
        w_.Real(42, s.lastHeight);
        w_.Text(3, s.font);
        w_.Text(4, s.bigFont);
    }
    w_.Text(0, "ENDTAB");

    TableHead(kView, "VIEW", d_.views.size());
    for (const View& v : d_.views) {
        RecordHead("VIEW", v.handle, kView, "AcDbViewTableRecord");
        w_.Text(2, v.name);
        w_.Int(70, v.flags);
        w_.Real(40, v.height);
        w_.Point2(10, v.centre);
        w_.Real(41, v.width);
        w_.Point(11, v.direction);
        w_.Point(12, v.target);
        w_.Real(42, v.lens);
        w_.Real(43, v.front);
        w_.Real(44, v.back);
        w_.Angle(50, v.twist);
        w_.Int(71, v.mode);
    }
    w_.Text(0, "ENDTAB");

    TableHead(kUcs, "UCS", d_.ucss.size());
    for (const Ucs& u : d_.ucss) {
        RecordHead("UCS", u.handle, kUcs, "AcDbUCSTableRecord");
        w_.Text(2, u.name);
        w_.Int(70, u.flags);
        w_.Point(10, u.origin);
        w_.Point(11, u.xAxis);
        w_.Point(12, u.yAxis);
    }
    w_.Text(0, "ENDTAB");

    TableHead(kAppid, "APPID", d_.appIds.size());
    for (const AppId& a : d_.appIds) {
        RecordHead("APPID", a.handle, kAppid, "AcDbRegAppTableRecord");
        w_.Text(2, a.name);
        w_.Int(70, a.flags);
    }
    w_.Text(0, "ENDTAB");

    TableHead(kDimstyle, "DIMSTYLE", d_.dimStyles.size());
    for (const DimStyle& s : d_.dimStyles) {
        RecordHead("DIMSTYLE", s.handle, kDimstyle, "AcDbDimStyleTableRecord");
        w_.Text(2, TableName(s.name));
        w_.Int(70, s.flags);
        for (const auto& t : s.texts) w_.Text(t.first, t.second);
        // Numeric settings are kept as pairs of group code and value, and the code decides the
        // type written. For R12 codes 148, 149 and everything from 170 up are skipped; for R13 and
        // R14, 179 and everything from 270 up. Whole-number groups get the value cut to an
        // integer.
        for (const auto& v : s.values) {
            int c = v.first;
            // Values of groups a version does not know are left out.
            if (r12_ && (c >= 170 || (c >= 140 && c < 150 && c > 147))) continue;
            if (!r2000_ && (c == 179 || c >= 270)) continue;
            if (TypeOfCode(c) == GroupType::Real)
                w_.Real(c, v.second);
            else
                w_.Int(c, int64_t(v.second));
        }
        if (!r12_) {
            // Later versions refer to the text style by handle, with the first style standing in
            // if none is set. R12 has no such reference in the record and takes the arrow blocks
            // by name in groups 5, 6 and 7.
            Handle style = s.textStyle             ? s.textStyle
                           : d_.textStyles.empty() ? 0
                                                   : d_.textStyles[0].handle;
            w_.Hex(340, style);
            if (r2000_) {
                if (s.leaderArrowBlock) w_.Hex(341, s.leaderArrowBlock);
                if (s.arrowBlock) w_.Hex(342, s.arrowBlock);
                if (s.arrowBlock1) w_.Hex(343, s.arrowBlock1);
                if (s.arrowBlock2) w_.Hex(344, s.arrowBlock2);
            }
        } else {
            if (s.arrowBlock) w_.Text(5, BlockName(s.arrowBlock));
            if (s.arrowBlock1) w_.Text(6, BlockName(s.arrowBlock1));
            if (s.arrowBlock2) w_.Text(7, BlockName(s.arrowBlock2));
        }
    }
    w_.Text(0, "ENDTAB");

    // R12 has no BLOCK_RECORD table. Later versions need it because the blocks and their contents
    // give the record's handle as their owner.
    if (!r12_) {
        TableHead(kBlockRecord, "BLOCK_RECORD", d_.blocks.size());
        for (const Block& b : d_.blocks) {
            RecordHead("BLOCK_RECORD", b.handle, kBlockRecord, "AcDbBlockTableRecord");
            w_.Text(2, b.name);
            if (r2000_) {
                w_.Hex(340, b.layout);
                w_.Int(70, b.units);
                w_.Int(280, b.explodable ? 1 : 0);
                w_.Int(281, b.scaling);
            }
        }
        w_.Text(0, "ENDTAB");
    }
    w_.Text(0, "ENDSEC");
}

// ---- BLOCKS and ENTITIES ----

void DxfWriter::Blocks()
{
    w_.Text(0, "SECTION");
    w_.Text(2, "BLOCKS");
    for (size_t i = 0; i < d_.blocks.size(); i++) {
        const Block& b = d_.blocks[i];
        Str name = b.name;
        // R12 calls the two spaces $MODEL_SPACE and $PAPER_SPACE, so whatever name the drawing has
        // for them is replaced. The name is a copy, and the drawing stays as it is.
        if (r12_ && i < 2) name = i == 0 ? "$MODEL_SPACE" : "$PAPER_SPACE";
        w_.Text(0, "BLOCK");
        w_.Hex(5, b.begin.header.handle);
        if (!r12_) {
            // The owner of BLOCK and ENDBLK is the block record written in Tables(), which has the
            // handle b.handle; the two entities have handles of their own.
            w_.Hex(330, b.handle);
            w_.Text(100, "AcDbEntity");
            if (i == 1) w_.Int(67, 1);
        }
        w_.Text(8, LayerName(b.begin.header.layer));
        Sub("AcDbBlockBegin");
        w_.Text(2, name);
        w_.Int(70, b.flags);
        w_.Point(10, b.base);
        w_.Text(3, name);
        w_.Text(1, b.xrefPath);
        if (!b.description.empty() && !r12_) w_.Text(4, b.description);
        // Model and paper space keep their entities in the ENTITIES section.
        if (i >= 2)
            for (const Entity& e : b.entities) EntityOut(e, b.handle);
        w_.Text(0, "ENDBLK");
        w_.Hex(5, b.end.header.handle);
        if (!r12_) {
            w_.Hex(330, b.handle);
            w_.Text(100, "AcDbEntity");
            if (i == 1) w_.Int(67, 1);
        }
        w_.Text(8, LayerName(b.end.header.layer));
        Sub("AcDbBlockEnd");
    }
    w_.Text(0, "ENDSEC");
}

void DxfWriter::EntitiesSection()
{
    w_.Text(0, "SECTION");
    w_.Text(2, "ENTITIES");
    // The second test guards a drawing with fewer than two blocks. Model space is written first,
    // and Common() marks the paper-space entities with group 67, which is how a reader tells the
    // two apart in one section.
    for (size_t i = 0; i < 2 && i < d_.blocks.size(); i++)
        for (const Entity& e : d_.blocks[i].entities) EntityOut(e, d_.blocks[i].handle);
    w_.Text(0, "ENDSEC");
}

// Writes what all entities start with, and must come before any group of the entity itself.
// Properties with their default value are left out, since a reader assumes the default when the
// group is missing.
void DxfWriter::Common(const Entity& e, const char* type, Handle handle, Handle owner)
{
    const EntityHeader& h = e.header;
    w_.Text(0, type);
    w_.Hex(5, handle);
    if (!r12_) {
        w_.Hex(330, owner);
        w_.Text(100, "AcDbEntity");
    }
    // Paper space is recognised either by the entity's own flag or by its owner being the second
    // block, so an entity is marked even if only one of the two says so.
    if (h.paperSpace || (d_.blocks.size() > 1 && owner == d_.blocks[1].handle)) w_.Int(67, 1);
    w_.Text(8, LayerName(h.layer));
    // ByBlock goes before any handle. A handle that matches no line type writes no group 6, which
    // a reader takes as ByLayer, and so does a record that is itself named ByLayer.
    if (h.lineTypeByBlock)
        w_.Text(6, r12_ ? "BYBLOCK" : "ByBlock");
    else if (h.lineType && lineTypes_.count(h.lineType)) {
        Str name = TableName(Str(LineTypeName(h.lineType)));
        if (Upper(name) != "BYLAYER") w_.Text(6, name);
    }
    // 256 is ByLayer for the colour, and -1 is ByLayer for the line weight below, so neither needs
    // a group.
    if (h.color != 256) w_.Int(62, h.color);
    if (r2004_ && h.trueColor >= 0) w_.Int(420, h.trueColor);
    if (r2000_ && h.lineWeight != -1) w_.Int(370, h.lineWeight);
    if (h.lineTypeScale != 1.0) w_.Real(48, h.lineTypeScale);
    if (h.invisible) w_.Int(60, 1);
}

// The default direction is (0, 0, 1), the world's z axis, and is left out. The comparison is
// exact, so a direction that is off by a rounding error is written.
void DxfWriter::Extrusion(const EntityHeader& h)
{
    if (h.extrusion.x != 0 || h.extrusion.y != 0 || h.extrusion.z != 1) w_.Point(210, h.extrusion);
}

// Extended data must be the last groups of an entity, as a reader takes group 1001 as the end of
// the entity's own data. EntityOut() therefore calls this after its switch.
void DxfWriter::XDataOut(const EntityHeader& h)
{
    for (const XData& x : h.xdata) {
        w_.Text(1001, x.appName);
        for (const XDataItem& i : x.items) {
            switch (TypeOfCode(i.code)) {
            case GroupType::Real:
                // The code table counts points among the reals. Codes 1010 to 1013 need all three
                // coordinates, while the other real codes hold a single number in real[0].
                if (i.code >= 1010 && i.code <= 1013)
                    w_.Point(i.code, {i.real[0], i.real[1], i.real[2]});
                else
                    w_.Real(i.code, i.real[0]);
                break;
            case GroupType::Binary:
                // Binary items keep their raw bytes in the text string, so the length comes from
                // the string and zero bytes within it are kept.
                w_.Bytes(i.code, reinterpret_cast<const uint8_t*>(i.text.data()), i.text.size());
                break;
            case GroupType::Text:
                w_.Text(i.code, i.text);
                break;
            default:
                w_.Int(i.code, i.integer);
                break;
            }
        }
    }
}

// The part that TEXT, ATTDEF and ATTRIB have in common. The vertical alignment is left to the
// caller, because TEXT has it in group 73 and attributes in group 74, where 73 is the field
// length.
void DxfWriter::TextBody(const Entity& e, const TextData& t, bool att)
{
    Sub("AcDbText");
    if (e.header.thickness != 0) w_.Real(39, e.header.thickness);
    w_.Point(10, t.insertion);
    w_.Real(40, t.height);
    w_.Text(1, t.text);
    if (t.rotation != 0) w_.Angle(50, t.rotation);
    if (t.widthFactor != 1) w_.Real(41, t.widthFactor);
    if (t.oblique != 0) w_.Angle(51, t.oblique);
    w_.Text(7, TableName(Str(StyleName(t.style))));
    if (t.generation) w_.Int(71, t.generation);
    if (t.hAlign) w_.Int(72, t.hAlign);
    // The second point counts only when the text is aligned other than left on the baseline.
    // Either alignment being set is enough, so this tests both, even though the vertical one is
    // written later by the caller.
    if (t.hAlign || t.vAlign) w_.Point(11, t.alignment);
    Extrusion(e.header);
    (void)att;
}

void DxfWriter::PointOut(const Entity& e, Handle owner)
{
    const EntityHeader& h = e.header;
    const PointData& p = e.As<PointData>();
    Common(e, "POINT", h.handle, owner);
    Sub("AcDbPoint");
    w_.Point(10, p.position);
    if (h.thickness != 0) w_.Real(39, h.thickness);
    Extrusion(h);
    if (p.xAxisAngle != 0) w_.Angle(50, p.xAxisAngle);
}

// DXF names a shape; one known only by its number (read from an older DWG, whose shape file is
// not at hand) is named by that number.
void DxfWriter::ShapeOut(const Entity& e, Handle owner)
{
    const EntityHeader& h = e.header;
    const ShapeData& sh = e.As<ShapeData>();
    Common(e, "SHAPE", h.handle, owner);
    Sub("AcDbShape");
    if (h.thickness != 0) w_.Real(39, h.thickness);
    w_.Point(10, sh.insertion);
    w_.Real(40, sh.size);
    char number[8];
    std::snprintf(number, sizeof number, "%d", int(sh.number));
    w_.Text(2, sh.name.empty() ? Str(number) : sh.name);
    if (sh.rotation != 0) w_.Angle(50, sh.rotation);
    if (sh.widthFactor != 1) w_.Real(41, sh.widthFactor);
    if (sh.oblique != 0) w_.Angle(51, sh.oblique);
    Extrusion(h);
}

// Writes one entity, or what stands for it, and keeps the counts in the report. A kind the version
// holds is counted as written; otherwise it is replaced and counted as converted, or dropped.
// Vertices, attributes and SEQEND are entities in their own right here, so each comes through this
// method separately.
void DxfWriter::EntityOut(const Entity& e, Handle owner)
{
    if (!Holds(e.kind)) {
        // What the release lacks in a form it holds, counted as converted.
        Vec<Entity> parts;
        // SimplerForm() gets New() so that the parts it makes have handles of their own. These are
        // drawn before Header() reads next_, so the seed lies above them.
        if (SimplerForm(e, r12_, parts, [&] { return New(); })) {
            rep_.converted++;
            Count(rep_.convertedKinds, KindName(e.kind));
            for (const Entity& part : parts) EntityOut(part, owner);
            // Each part goes through this method again and raises the written count, which is
            // taken back here so that the original counts once, as converted. Six parts, say a
            // POLYLINE, four VERTEX and a SEQEND, add 6 and then lose 6.
            rep_.written -= int32_t(parts.size());
            return;
        }
        rep_.dropped++;
        Count(rep_.droppedKinds, KindName(e.kind));
        return;
    }
    rep_.written++;
    const EntityHeader& h = e.header;
    switch (e.kind) {
    case Kind::Line: {
        const LineData& l = e.As<LineData>();
        Common(e, "LINE", h.handle, owner);
        Sub("AcDbLine");
        if (h.thickness != 0) w_.Real(39, h.thickness);
        w_.Point(10, l.start);
        w_.Point(11, l.end);
        Extrusion(h);
        break;
    }
    case Kind::Point:
        PointOut(e, owner);
        break;
    case Kind::Circle:
    case Kind::Arc: {
        bool arc = e.kind == Kind::Arc;
        Vec3 c = arc ? e.As<ArcData>().centre : e.As<CircleData>().centre;
        double r = arc ? e.As<ArcData>().radius : e.As<CircleData>().radius;
        Common(e, arc ? "ARC" : "CIRCLE", h.handle, owner);
        Sub("AcDbCircle");
        if (h.thickness != 0) w_.Real(39, h.thickness);
        w_.Point(10, c);
        w_.Real(40, r);
        Extrusion(h);
        if (arc) {
            Sub("AcDbArc");
            // An ARC is a circle with two angles, so the circle's groups come first under their
            // own marker and only the angles follow under AcDbArc.
            w_.Angle(50, e.As<ArcData>().startAngle);
            w_.Angle(51, e.As<ArcData>().endAngle);
        }
        break;
    }
    case Kind::Ellipse: {
        const EllipseData& p = e.As<EllipseData>();
        Common(e, "ELLIPSE", h.handle, owner);
        Sub("AcDbEllipse");
        w_.Point(10, p.centre);
        w_.Point(11, p.majorAxis);
        Extrusion(h);
        w_.Real(40, p.ratio);
        w_.Real(41, p.startParam);
        w_.Real(42, p.endParam);
        break;
    }
    case Kind::Spline: {
        const SplineData& p = e.As<SplineData>();
        Common(e, "SPLINE", h.handle, owner);
        Sub("AcDbSpline");
        Extrusion(h);
        w_.Int(70, p.flags);
        w_.Int(71, p.degree);
        // The counts come before the lists and must match them, since a reader may use them to
        // know how many groups 40, 10 and 11 to expect.
        w_.Int(72, int64_t(p.knots.size()));
        w_.Int(73, int64_t(p.controlPoints.size()));
        w_.Int(74, int64_t(p.fitPoints.size()));
        w_.Real(42, p.knotTolerance);
        w_.Real(43, p.controlTolerance);
        if (!p.fitPoints.empty()) w_.Real(44, p.fitTolerance);
        if (p.startTangent.x != 0 || p.startTangent.y != 0 || p.startTangent.z != 0)
            w_.Point(12, p.startTangent);
        if (p.endTangent.x != 0 || p.endTangent.y != 0 || p.endTangent.z != 0)
            w_.Point(13, p.endTangent);
        for (double k : p.knots) w_.Real(40, k);
        // Weights are written only if the flag for a rational curve is set and there is one for
        // each control point. With 6 points and 5 weights none is written, as a partial list could
        // not be matched to the points.
        bool weights = (p.flags & 4) && p.weights.size() == p.controlPoints.size();
        if (weights)
            for (double wt : p.weights) w_.Real(41, wt);
        for (const Vec3& c : p.controlPoints) w_.Point(10, c);
        for (const Vec3& f : p.fitPoints) w_.Point(11, f);
        break;
    }
    case Kind::Shape:
        ShapeOut(e, owner);
        break;
    case Kind::Text: {
        const TextData& t = e.As<TextData>();
        Common(e, "TEXT", h.handle, owner);
        TextBody(e, t, false);
        // The vertical alignment belongs to a second AcDbText part, so the marker is written again
        // even though TextBody() has already opened one.
        Sub("AcDbText");
        if (t.vAlign) w_.Int(73, t.vAlign);
        break;
    }
    case Kind::AttDef:
    case Kind::Attrib: {
        const TextData& t = e.As<TextData>();
        bool def = e.kind == Kind::AttDef;
        Common(e, def ? "ATTDEF" : "ATTRIB", h.handle, owner);
        TextBody(e, t, true);
        Sub(def ? "AcDbAttributeDefinition" : "AcDbAttribute");
        if (def) w_.Text(3, t.prompt);
        w_.Text(2, t.tag);
        w_.Int(70, t.attFlags);
        if (t.fieldLength) w_.Int(73, t.fieldLength);
        // Group 74, not 73 as in TEXT, because 73 is the attribute's field length.
        if (t.vAlign) w_.Int(74, t.vAlign);
        break;
    }
    case Kind::MText: {
        const MTextData& t = e.As<MTextData>();
        Common(e, "MTEXT", h.handle, owner);
        Sub("AcDbMText");
        w_.Point(10, t.insertion);
        w_.Real(40, t.height);
        w_.Real(41, t.referenceWidth);
        w_.Int(71, t.attachment);
        w_.Int(72, t.drawingDirection);
        const Str& s = t.text;
        size_t i = 0;
        // Long text is cut into pieces of 250 bytes: all but the last go into groups 3, and the
        // last into group 1, which ends the text. 600 bytes give 250 and 250 in groups 3 and 100
        // in group 1. Exactly 250 bytes go straight into group 1, and an empty text still writes
        // an empty one.
        while (s.size() - i > 250) {
            w_.Text(3, s.data() + i, 250);
            i += 250;
        }
        w_.Text(1, s.data() + i, s.size() - i);
        w_.Text(7, StyleName(t.style));
        Extrusion(h);
        w_.Point(11, t.xAxis);
        w_.Int(73, t.lineSpacingStyle);
        w_.Real(44, t.lineSpacingFactor);
        break;
    }
    case Kind::Insert: {
        const InsertData& p = e.As<InsertData>();
        // More than one column or row makes it an array of inserts, which has its own subclass and
        // carries counts and spacings. A plain insert leaves those four groups out.
        bool multi = p.columns > 1 || p.rows > 1;
        Common(e, "INSERT", h.handle, owner);
        Sub(multi ? "AcDbMInsertBlock" : "AcDbBlockReference");
        // Only announces that attributes follow. The ATTRIB entities and the SEQEND are written by
        // their own cases, so they have to come directly after the insert in the block's list.
        if (p.attributesFollow) w_.Int(66, 1);
        w_.Text(2, BlockName(p.block));
        w_.Point(10, p.insertion);
        if (p.scale.x != 1) w_.Real(41, p.scale.x);
        if (p.scale.y != 1) w_.Real(42, p.scale.y);
        if (p.scale.z != 1) w_.Real(43, p.scale.z);
        if (p.rotation != 0) w_.Angle(50, p.rotation);
        if (multi) {
            w_.Int(70, p.columns);
            w_.Int(71, p.rows);
            w_.Real(44, p.columnSpacing);
            w_.Real(45, p.rowSpacing);
        }
        Extrusion(h);
        break;
    }
    case Kind::Polyline: {
        const PolylineData& p = e.As<PolylineData>();
        Common(e, "POLYLINE", h.handle, owner);
        // The order of the tests decides the subclass when several bits are set: 64 for a polyface
        // mesh, then 16 for a polygon mesh, then 8 for a 3D polyline. With none of them it is a 2D
        // polyline.
        Sub((p.flags & 64)   ? "AcDbPolyFaceMesh"
            : (p.flags & 16) ? "AcDbPolygonMesh"
            : (p.flags & 8)  ? "AcDb3dPolyline"
                             : "AcDb2dPolyline");
        w_.Int(66, 1);
        // Not a vertex: x and y are always 0 and only z carries meaning, the elevation of the
        // polyline. The real points follow as VERTEX entities.
        w_.Point(10, {0, 0, p.elevation});
        if (h.thickness != 0) w_.Real(39, h.thickness);
        w_.Int(70, p.flags);
        if (p.startWidth != 0) w_.Real(40, p.startWidth);
        if (p.endWidth != 0) w_.Real(41, p.endWidth);
        if (p.meshM) w_.Int(71, p.meshM);
        if (p.meshN) w_.Int(72, p.meshN);
        if (p.smoothM) w_.Int(73, p.smoothM);
        if (p.smoothN) w_.Int(74, p.smoothN);
        if (p.curveType) w_.Int(75, p.curveType);
        Extrusion(h);
        break;
    }
    case Kind::Vertex: {
        const VertexData& v = e.As<VertexData>();
        Common(e, "VERTEX", h.handle, owner);
        // In a polyface mesh, bit 128 alone marks a face, which lists vertex numbers; with 64 as
        // well it is one of the mesh's points. So 128 gives a face record, 192 a mesh vertex, and
        // 64 alone a vertex of a polygon mesh.
        bool face = (v.flags & 128) && !(v.flags & 64);
        if (face) {
            Sub("AcDbFaceRecord");
        } else {
            Sub("AcDbVertex");
            Sub((v.flags & 128)  ? "AcDbPolyFaceMeshVertex"
                : (v.flags & 64) ? "AcDbPolygonMeshVertex"
                : (v.flags & 32) ? "AcDb3dPolylineVertex"
                                 : "AcDb2dVertex");
        }
        w_.Point(10, v.position);
        if (v.startWidth != 0) w_.Real(40, v.startWidth);
        if (v.endWidth != 0) w_.Real(41, v.endWidth);
        if (v.bulge != 0) w_.Real(42, v.bulge);
        w_.Int(70, v.flags);
        if (v.tangent != 0) w_.Angle(50, v.tangent);
        // The corners of a face go into groups 71 to 74. A zero means there is no such corner, so
        // a triangle leaves out 74. A negative number, which marks an invisible edge, is kept.
        for (int k = 0; k < 4; k++)
            if (v.index[k]) w_.Int(71 + k, v.index[k]);
        break;
    }
    case Kind::SeqEnd:
        Common(e, "SEQEND", h.handle, owner);
        break;
    case Kind::LwPolyline: {
        const LwPolylineData& p = e.As<LwPolylineData>();
        Common(e, "LWPOLYLINE", h.handle, owner);
        Sub("AcDbPolyline");
        w_.Int(90, int64_t(p.vertices.size()));
        w_.Int(70, p.flags);
        if (p.constantWidth != 0) w_.Real(43, p.constantWidth);
        if (p.elevation != 0) w_.Real(38, p.elevation);
        if (h.thickness != 0) w_.Real(39, h.thickness);
        for (const LwVertex& v : p.vertices) {
            w_.Point2(10, {v.x, v.y});
            // Both widths are written if either is set, so that a vertex tapering from 0 to 2 gets
            // its start width of 0 stated as well.
            if (v.startWidth != 0 || v.endWidth != 0) {
                w_.Real(40, v.startWidth);
                w_.Real(41, v.endWidth);
            }
            if (v.bulge != 0) w_.Real(42, v.bulge);
        }
        Extrusion(h);
        break;
    }
    case Kind::Face3D:
    case Kind::Solid:
    case Kind::Trace: {
        const FaceData& f = e.As<FaceData>();
        bool face = e.kind == Kind::Face3D;
        Common(e, face ? "3DFACE" : e.kind == Kind::Solid ? "SOLID" : "TRACE", h.handle, owner);
        Sub(face ? "AcDbFace" : "AcDbTrace");
        // The four corners go into groups 10, 11, 12 and 13 in the order they are stored.
        for (int k = 0; k < 4; k++) w_.Point(10 + k, f.corner[k]);
        if (face) {
            if (f.invisibleEdges) w_.Int(70, f.invisibleEdges);
        } else {
            if (h.thickness != 0) w_.Real(39, h.thickness);
            Extrusion(h);
        }
        break;
    }
    case Kind::Ray:
    case Kind::XLine: {
        const RayData& p = e.As<RayData>();
        bool ray = e.kind == Kind::Ray;
        Common(e, ray ? "RAY" : "XLINE", h.handle, owner);
        Sub(ray ? "AcDbRay" : "AcDbXline");
        w_.Point(10, p.base);
        w_.Point(11, p.direction);
        break;
    }
    case Kind::Leader: {
        const LeaderData& p = e.As<LeaderData>();
        Common(e, "LEADER", h.handle, owner);
        Sub("AcDbLeader");
        w_.Text(3, DimStyleName(p.style));
        w_.Int(71, p.arrowhead ? 1 : 0);
        w_.Int(72, p.pathType);
        w_.Int(73, p.creation);
        w_.Int(74, p.hookLineOnX ? 1 : 0);
        w_.Int(75, p.hookLine ? 1 : 0);
        w_.Real(40, p.textHeight);
        w_.Real(41, p.textWidth);
        w_.Int(76, int64_t(p.vertices.size()));
        for (const Vec3& v : p.vertices) w_.Point(10, v);
        if (p.colour != 256) w_.Int(77, p.colour);
        if (p.annotation) w_.Hex(340, p.annotation);
        Extrusion(h);
        w_.Point(211, p.horizontal);
        w_.Point(212, p.blockOffset);
        w_.Point(213, p.annotationOffset);
        break;
    }
    case Kind::Tolerance: {
        const ToleranceData& p = e.As<ToleranceData>();
        Common(e, "TOLERANCE", h.handle, owner);
        Sub("AcDbFcf");
        w_.Text(3, DimStyleName(p.style));
        w_.Point(10, p.insertion);
        w_.Text(1, p.text);
        Extrusion(h);
        w_.Point(11, p.direction);
        break;
    }
    case Kind::MLine: {
        const MLineData& p = e.As<MLineData>();
        const MLineStyle* style = const_cast<Drawing&>(d_).FindMLineStyle(p.style);
        // If the multiline's style is not found, the first style of the drawing is used. The name
        // and the handle below come from the same record, so they cannot disagree.
        if (!style && !d_.mlineStyles.empty()) style = &d_.mlineStyles[0];
        Common(e, "MLINE", h.handle, owner);
        Sub("AcDbMline");
        w_.Text(2, style ? style->name : Str("Standard"));
        w_.Hex(340, style ? style->handle : 0);
        w_.Real(40, p.scale);
        w_.Int(70, p.justification);
        w_.Int(71, p.flags);
        w_.Int(72, int64_t(p.vertices.size()));
        w_.Int(73, p.lineCount);
        w_.Point(10, p.start);
        w_.Point(210, h.extrusion);
        for (const MLineVertex& v : p.vertices) {
            w_.Point(11, v.position);
            w_.Point(12, v.direction);
            w_.Point(13, v.miter);
            // Every vertex must have a pair of counts for each of the lineCount lines, even if the
            // drawing holds fewer lists. The missing ones use the empty kNone and give counts of 0
            // in 74 and 75, which keeps the reader in step.
            for (int16_t l = 0; l < p.lineCount; l++) {
                static const Vec<double> kNone;
                const Vec<double>& a =
                    size_t(l) < v.parameters.size() ? v.parameters[size_t(l)] : kNone;
                const Vec<double>& f =
                    size_t(l) < v.fillParameters.size() ? v.fillParameters[size_t(l)] : kNone;
                w_.Int(74, int64_t(a.size()));
                for (double x : a) w_.Real(41, x);
                w_.Int(75, int64_t(f.size()));
                for (double x : f) w_.Real(42, x);
            }
        }
        break;
    }
    case Kind::Hatch:
        Common(e, "HATCH", h.handle, owner);
        Hatch(e.As<HatchData>());
        break;
    case Kind::Dimension:
        Common(e, "DIMENSION", h.handle, owner);
        Dimension(e.As<DimensionData>());
        break;
    case Kind::ArcAlignedText: {
        const ArcTextData& p = e.As<ArcTextData>();
        Common(e, "ARCALIGNEDTEXT", h.handle, owner);
        Sub("AcDbArcAlignedText");
        w_.Text(1, p.text);
        w_.Text(2, p.fontName);
        w_.Text(3, p.bigFontName);
        w_.Text(7, StyleName(p.style));
        w_.Point(10, p.centre);
        w_.Real(40, p.radius);
        w_.Real(41, p.widthFactor);
        w_.Real(42, p.height);
        w_.Real(43, p.spacing);
        w_.Real(44, p.offset);
        w_.Real(45, p.rightOffset);
        w_.Real(46, p.leftOffset);
        w_.Angle(50, p.startAngle);
        w_.Angle(51, p.endAngle);
        w_.Int(70, p.reversed);
        w_.Int(71, p.direction);
        w_.Int(72, p.alignment);
        w_.Int(73, p.side);
        w_.Int(74, p.bold);
        w_.Int(75, p.italic);
        w_.Int(76, p.underline);
        w_.Int(77, p.charset);
        w_.Int(78, p.pitchFamily);
        w_.Int(79, p.fontType);
        w_.Int(90, p.colour);
        Extrusion(h);
        break;
    }
    case Kind::Region:
    case Kind::Solid3D:
    case Kind::Body: {
        const AcisData& a = e.As<AcisData>();
        // The kind's name is used directly as the entity type, so changing what KindName() returns
        // for these three kinds would change the file and not only the report.
        Common(e, KindName(e.kind), h.handle, owner);
        Sub("AcDbModelerGeometry");
        w_.Int(70, a.modelerVersion);
        Str enc;
        for (const Str& line : a.lines) {
            enc.clear();
            for (char ch : line) {
                uint8_t u = uint8_t(ch);
                // DXF stores the modeller's text with each character replaced by 159 minus its
                // code, and spaces kept. "A", code 65, becomes 94, which is "^". Doing the same
                // again gives back the original.
                enc.push_back(u == ' ' ? ' ' : char(159 - u));
            }
            // Lines of more than 255 characters go on in groups 3.
            size_t i = 0;
            int code = 1;
            // The test comes at the end so that an empty line still writes an empty group 1 and
            // the number of lines is kept. A line of 300 characters gives 255 in group 1 and 45 in
            // group 3; one of exactly 255 gives a single group.
            do {
                size_t k = std::min<size_t>(255, enc.size() - i);
                w_.Text(code, enc.data() + i, k);
                i += k;
                code = 3;
            } while (i < enc.size());
        }
        if (e.kind == Kind::Solid3D && r2000_) {
            w_.Text(100, "AcDb3dSolid");
            w_.Hex(350, 0);
        }
        break;
    }
    case Kind::Proxy: {
        const ProxyData& p = e.As<ProxyData>();
        Common(e, "ACAD_PROXY_ENTITY", h.handle, owner);
        Sub("AcDbProxyEntity");
        w_.Int(90, 498);
        w_.Int(91, p.appClassId);
        w_.Int(92, int64_t(p.graphics.size()));
        w_.Bytes(310, p.graphics.data(), p.graphics.size());
        // This length is in bits, while the one for the graphics above is in bytes. Ten bytes of
        // data are written as 80.
        w_.Int(93, int64_t(p.data.size()) * 8);
        w_.Bytes(310, p.data.data(), p.data.size());
        w_.Int(94, 0);
        break;
    }
    default:
        // A kind without a case has written nothing, so the count taken before the switch is
        // undone. Returning here also skips the extended data, which would otherwise attach itself
        // to the entity before.
        rep_.written--;
        return;
    }
    XDataOut(h);
}

// The order of the groups is what gives them meaning: codes such as 10, 40, 72, 73 and 97 come up
// several times with different uses, and a reader tells them apart by position and by the counts
// before them. Groups must not be moved, nor left out where a count has announced them.
void DxfWriter::Hatch(const HatchData& p)
{
    Sub("AcDbHatch");
    w_.Point(10, p.elevation);
    w_.Point(210, {0, 0, 1});
    w_.Text(2, p.patternName);
    w_.Int(70, p.solidFill ? 1 : 0);
    w_.Int(71, p.associative ? 1 : 0);
    w_.Int(91, int64_t(p.paths.size()));
    for (const HatchPath& path : p.paths) {
        w_.Int(92, path.flags);
        // Bit 2 marks a boundary given as a polyline, a plain list of points. Any other path is a
        // list of separate edges, each with its own type.
        if (path.flags & 2) {
            w_.Int(72, path.hasBulge ? 1 : 0);
            w_.Int(73, path.closed ? 1 : 0);
            w_.Int(93, int64_t(path.points.size()));
            for (size_t i = 0; i < path.points.size(); i++) {
                w_.Point2(10, path.points[i]);
                // When the path says it has bulges, every point needs one. A list that is too
                // short is filled up with 0, which is a straight segment.
                if (path.hasBulge) w_.Real(42, i < path.bulges.size() ? path.bulges[i] : 0.0);
            }
        } else {
            w_.Int(93, int64_t(path.edges.size()));
            for (const HatchEdge& e : path.edges) {
                w_.Int(72, e.type);
                // The edges are lines (1), circular arcs (2), elliptic arcs (3) and splines, which
                // take every other value. They share fields: for a line a and b are its ends, for
                // an ellipse b is the end of the major axis relative to the centre a, and radius
                // holds the ratio of the axes.
                switch (e.type) {
                case 1:
                    w_.Point2(10, e.a);
                    w_.Point2(11, e.b);
                    break;
                case 2:
                    w_.Point2(10, e.a);
                    w_.Real(40, e.radius);
                    w_.Angle(50, e.start);
                    w_.Angle(51, e.end);
                    w_.Int(73, e.counterClockwise ? 1 : 0);
                    break;
                case 3:
                    w_.Point2(10, e.a);
                    w_.Point2(11, e.b);
                    w_.Real(40, e.radius);
                    w_.Angle(50, e.start);
                    w_.Angle(51, e.end);
                    w_.Int(73, e.counterClockwise ? 1 : 0);
                    break;
                default:
                    w_.Int(94, e.degree);
                    w_.Int(73, e.rational ? 1 : 0);
                    w_.Int(74, e.periodic ? 1 : 0);
                    w_.Int(95, int64_t(e.knots.size()));
                    w_.Int(96, int64_t(e.controlPoints.size()));
                    for (double k : e.knots) w_.Real(40, k);
                    for (size_t i = 0; i < e.controlPoints.size(); i++) {
                        w_.Point2(10, e.controlPoints[i]);
                        // A rational spline needs a weight at each control point, so missing ones
                        // are written as 1.0, which leaves that point's pull neutral.
                        if (e.rational) w_.Real(42, i < e.weights.size() ? e.weights[i] : 1.0);
                    }
                    if (r2000_) {
                        w_.Int(97, int64_t(e.fitPoints.size()));
                        for (const Vec2& f : e.fitPoints) w_.Point2(11, f);
                        if (!e.fitPoints.empty()) {
                            w_.Point2(12, e.startTangent);
                            w_.Point2(13, e.endTangent);
                        }
                    }
                    break;
                }
            }
        }
        // Closes each path with the number of objects it was made from. It is written even when 0,
        // as the reader expects it before the next path or the style.
        w_.Int(97, int64_t(path.sources.size()));
        for (Handle s : path.sources) w_.Hex(330, s);
    }
    w_.Int(75, p.style);
    w_.Int(76, p.patternType);
    // A solid fill has no pattern, so the angle, the scale and the line definitions are left out
    // together.
    if (!p.solidFill) {
        w_.Angle(52, p.patternAngle);
        w_.Real(41, p.patternScale);
        w_.Int(77, p.patternDouble ? 1 : 0);
        w_.Int(78, int64_t(p.patternLines.size()));
        for (const PatternLine& l : p.patternLines) {
            w_.Angle(53, l.angle);
            w_.Real(43, l.base.x);
            w_.Real(44, l.base.y);
            w_.Real(45, l.offset.x);
            w_.Real(46, l.offset.y);
            w_.Int(79, int64_t(l.dashes.size()));
            for (double dash : l.dashes) w_.Real(49, dash);
        }
    }
    if (p.pixelSize != 0) w_.Real(47, p.pixelSize);
    w_.Int(98, int64_t(p.seeds.size()));
    for (const Vec2& s : p.seeds) w_.Point2(10, s);
    // Gradients came with 2004. For older versions the groups are left out, and the hatch remains
    // with the fill written above.
    if (p.gradient && r2004_) {
        // An object type of 0 would call the fill solid, although this branch is only for
        // gradients, so 0 is written as 1.
        w_.Int(450, p.objectType ? p.objectType : 1);
        w_.Int(451, p.gradientType);
        w_.Int(452, p.gradientOneColour);
        w_.Int(453, int64_t(p.gradientColours.size()));
        for (size_t i = 0; i < p.gradientColours.size(); i++) {
            // A colour without a stored position gets its index instead: with two colours these
            // are 0 and 1, the two ends of the gradient.
            w_.Real(463, i < p.gradientValues.size() ? p.gradientValues[i] : double(i));
            w_.Int(63, 5);
            w_.Int(421, p.gradientColours[i]);
        }
        w_.Real(460, p.gradientAngle);
        w_.Real(461, p.gradientShift);
        w_.Real(462, p.gradientTint);
        w_.Text(470, p.gradientName);
    }
}

// The groups that all dimensions share come first, then those of the type in p.type. The picture
// of the dimension is not written here but is the block named in group 2.
void DxfWriter::Dimension(const DimensionData& p)
{
    Sub("AcDbDimension");
    if (r2000_) w_.Int(280, 0);
    w_.Text(2, BlockName(p.block));
    w_.Point(10, p.definition);
    w_.Point(11, p.textMid);
    // R12 gets this point even when it is zero; later versions only when it is set.
    if (r12_ || p.clone.x != 0 || p.clone.y != 0 || p.clone.z != 0) w_.Point(12, p.clone);
    // The low bits hold the type and the flags are added on top: type 1 with flag 32 gives 33. The
    // switch below uses p.type alone, so the flags must stay out of that field.
    w_.Int(70, int64_t(p.type) | p.flags);
    if (!r12_) {
        w_.Int(71, p.attachment);
        w_.Int(72, p.lineSpacingStyle);
        w_.Real(41, p.lineSpacingFactor);
        if (p.measurement != 0) w_.Real(42, p.measurement);
    }
    if (!p.text.empty()) w_.Text(1, p.text);
    if (p.textRotation != 0) w_.Angle(53, p.textRotation);
    if (p.horizontal != 0) w_.Angle(51, p.horizontal);
    Extrusion(EntityHeader());
    w_.Text(3, DimStyleName(p.style));
    switch (p.type) {
    // Types 0 (rotated) and 1 (aligned) share the two extension-line points. A rotated one also
    // has its angle, followed by a marker of its own that ends the record without further groups.
    case 0:
    case 1:
        Sub("AcDbAlignedDimension");
        w_.Point(13, p.p13);
        w_.Point(14, p.p14);
        if (p.type == 0) {
            if (p.rotation != 0 || r12_) w_.Angle(50, p.rotation);
            if (p.oblique != 0) w_.Angle(52, p.oblique);
            Sub("AcDbRotatedDimension");
        } else if (p.oblique != 0) {
            w_.Angle(52, p.oblique);
        }
        break;
    case 2:
        Sub("AcDb2LineAngularDimension");
        w_.Point(13, p.p13);
        w_.Point(14, p.p14);
        w_.Point(15, p.p15);
        w_.Point(16, p.p16);
        break;
    case 5:
        Sub("AcDb3PointAngularDimension");
        w_.Point(13, p.p13);
        w_.Point(14, p.p14);
        w_.Point(15, p.p15);
        break;
    case 3:
    case 4:
        Sub(p.type == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
        w_.Point(15, p.p15);
        w_.Real(40, p.leaderLength);
        break;
    case 6:
        Sub("AcDbOrdinateDimension");
        w_.Point(13, p.p13);
        w_.Point(14, p.p14);
        break;
    default:
        break;
    }
}

// ---- OBJECTS ----

void DxfWriter::Objects()
{
    w_.Text(0, "SECTION");
    w_.Text(2, "OBJECTS");
    // The named-objects dictionary comes first.
    Vec<const Dictionary*> order;
    for (const Dictionary& dict : d_.dictionaries)
        if (dict.handle == d_.namedObjects) order.push_back(&dict);
    for (const Dictionary& dict : d_.dictionaries)
        if (dict.handle != d_.namedObjects) order.push_back(&dict);
    // The handles of the objects that this section will write, used to filter the dictionary
    // entries. A new kind of object written below must be added here as well, or its entries are
    // left out. Layouts count only from 2000 on, as they are not written before.
    HashMap<Handle, bool> written;
    for (const MLineStyle& s : d_.mlineStyles) written[s.handle] = true;
    if (r2000_)
        for (const Layout& l : d_.layouts) written[l.handle] = true;
    for (const Dictionary* dict : order) written[dict->handle] = true;
    for (const Dictionary* dict : order) {
        bool root = dict->handle == d_.namedObjects;
        w_.Text(0, "DICTIONARY");
        w_.Hex(5, dict->handle);
        // The root dictionary has no owner, so it gets 0 whatever the drawing says.
        w_.Hex(330, root ? 0 : dict->owner);
        w_.Text(100, "AcDbDictionary");
        if (dict->hardOwner) w_.Int(280, 1);
        w_.Int(281, dict->cloning);
        for (const auto& entry : dict->entries) {
            // Entries whose object is not written are left out: no dangling pointers.
            if (!written.count(entry.second)) continue;
            if (!r2000_ && Upper(entry.first) == "ACAD_LAYOUT") continue;
            w_.Text(3, entry.first);
            w_.Hex(350, entry.second);
        }
        // The plot-style dictionary is made by this writer, so its handle is in none of the
        // drawing's entries and the link to it is added by hand.
        if (root) {
            w_.Text(3, "ACAD_PLOTSTYLENAME");
            w_.Hex(350, plotStyles_);
        }
    }
    for (const MLineStyle& s : d_.mlineStyles) {
        w_.Text(0, "MLINESTYLE");
        w_.Hex(5, s.handle);
        w_.Hex(330, s.owner);
        w_.Text(100, "AcDbMlineStyle");
        w_.Text(2, s.name);
        w_.Int(70, s.flags);
        w_.Text(3, s.description);
        w_.Int(62, s.fillColor);
        w_.Angle(51, s.startAngle);
        w_.Angle(52, s.endAngle);
        w_.Int(71, int64_t(s.elements.size()));
        for (const MLineElement& el : s.elements) {
            w_.Real(49, el.offset);
            w_.Int(62, el.color);
            // A line type of 0 means none was chosen and is written as BYLAYER.
            w_.Text(6, el.lineType ? Str(LineTypeName(el.lineType)) : Str("BYLAYER"));
        }
    }
    if (r2000_) {
        for (const Layout& l : d_.layouts) {
            w_.Text(0, "LAYOUT");
            w_.Hex(5, l.handle);
            w_.Hex(330, l.owner);
            w_.Text(100, "AcDbPlotSettings");
            w_.Text(1, l.pageName);
            w_.Text(2, l.printer);
            w_.Text(4, l.paper);
            w_.Text(6, l.plotView);
            // From here to the next marker, only the style sheet comes from the layout; the
            // numbers are fixed, so every layout gets the same plot settings.
            for (int c : {40, 41, 42, 43, 44, 45, 46, 47, 48, 49}) w_.Real(c, 0);
            w_.Real(140, 0);
            w_.Real(141, 0);
            w_.Real(142, 1);
            w_.Real(143, 1);
            w_.Int(70, 688);
            w_.Int(72, 0);
            w_.Int(73, 0);
            w_.Int(74, 5);
            w_.Text(7, l.styleSheet);
            w_.Int(75, 16);
            w_.Int(76, 0);
            w_.Int(77, 2);
            w_.Int(78, 300);
            w_.Real(147, 1);
            w_.Real(148, 0);
            w_.Real(149, 0);
            w_.Text(100, "AcDbLayout");
            w_.Text(1, l.name);
            w_.Int(70, l.flags);
            w_.Int(71, l.tabOrder);
            w_.Point2(10, l.limitsMin);
            w_.Point2(11, l.limitsMax);
            w_.Point(12, l.insertionBase);
            w_.Point(14, l.extentsMin);
            w_.Point(15, l.extentsMax);
            w_.Real(146, 0);
            // The layout's own coordinate system is written as the world's: origin at zero, x axis
            // (1, 0, 0) and y axis (0, 1, 0).
            w_.Point(13, {0, 0, 0});
            w_.Point(16, {1, 0, 0});
            w_.Point(17, {0, 1, 0});
            w_.Int(76, 0);
            // A second group 330, told from the owner above by standing after the AcDbLayout
            // marker: it links the layout to the block that holds its entities.
            w_.Hex(330, l.block);
        }
    }
    {
        // The dictionary has one entry, "Normal", and its default is the same placeholder, so a
        // lookup of any plot-style name ends there. The layers refer to that placeholder as well.
        w_.Text(0, "ACDBDICTIONARYWDFLT");
        w_.Hex(5, plotStyles_);
        w_.Hex(330, d_.namedObjects);
        w_.Text(100, "AcDbDictionary");
        w_.Int(281, 1);
        w_.Text(3, "Normal");
        w_.Hex(350, placeholder_);
        w_.Text(100, "AcDbDictionaryWithDefault");
        w_.Hex(340, placeholder_);
        w_.Text(0, "ACDBPLACEHOLDER");
        w_.Hex(5, placeholder_);
        w_.Hex(330, plotStyles_);
    }
    w_.Text(0, "ENDSEC");
}

void DxfWriter::ThumbnailSection()
{
    // The section holds the bitmap without its file header.
    const Vec<uint8_t>& bmp = d_.thumbnail;
    // A bitmap no longer than its 14-byte file header has no picture, and the subtraction below
    // would give 0 or wrap round to a huge size. No section is written then.
    if (bmp.size() <= 14) return;
    w_.Text(0, "SECTION");
    w_.Text(2, "THUMBNAILIMAGE");
    // The length counts only the bytes that follow: a bitmap of 1078 bytes is announced as 1064.
    w_.Int(90, int64_t(bmp.size() - 14));
    w_.Bytes(310, bmp.data() + 14, bmp.size() - 14);
    w_.Text(0, "ENDSEC");
}

}  // namespace

// The header is written straight to out and everything else to body, which is appended when
// Write() has returned. This puts the header first in the file although it is made last. The
// counts go to report, which the caller supplies.
void WriteDxf(const Drawing& d, Version v, const SaveOptions& o, Vec<uint8_t>& out,
              SaveReport& report)
{
    Vec<uint8_t> body;
    DxfWriter w(d, v, o, out, body, report);
    w.Write();
    out.insert(out.end(), body.begin(), body.end());
}

}  // namespace dwg::detail
