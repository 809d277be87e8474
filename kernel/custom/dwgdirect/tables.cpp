// The named tables of the exchange model (see tables.h).
#include "kernel/custom/dwgdirect/tables.h"

#include <cstring>
#include <memory>
#include <strings.h>

#include "kernel/basic/colour.h"
#include "kernel/custom/dwgdirect/dump.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/surface/surface.h"

using velkdwg::CopyRecordText;

// ---- CLayer ----

CLayer::CLayer(CRoot* r) : CNamedBasic("", r, 0) { }

CLayer::CLayer(const char* n, DwgHandle lt, CRoot* r, DwgHandle h) : CNamedBasic(n, r, h)
{
    // Set takes a count on the line type, or registers for one during a load or merge, so the line
    // type lives at least as long as the layer refers to it.
    lineType.Set(r, lt);
    CheckDefault();
}

CLayer::CLayer(const char* n, const char* d, DwgHandle lt, DwgHandle second, const CColor& c,
               int32_t weight, uint32_t f, CRoot* r, DwgHandle h)
    : CNamedBasic(n, r, h),
      flags(f & 0x7F),
      description(CopyString(d)),
      color(c),
      lineWeight(weight)
{
    lineType.Set(r, lt);
    secondRef.Set(r, second);
    CheckDefault();
}

CLayer::CLayer(const velkdwg::LayerRecord& rec, CRoot* r)
    : CNamedBasic(rec.name, r, rec.handle),
      description(CopyString(rec.description)),
      color(CColor::FromRecord(rec.color)),
      lineWeight(rec.lineWeight)
{
    // The low three bits have the same meaning on both sides, but bits 8 and 16 are mapped one by
    // one: 8 is kBit4 and 16 is kBit3. Record flags of 17 give bit 0 and kBit3. ToRecord does the
    // reverse, so change both together.
    flags = uint32_t(rec.flags) & 7;
    if (rec.flags & 16) flags |= kBit3;
    if (rec.flags & 8) flags |= kBit4;
    lineType.Set(r, rec.lineType);
    secondRef.Set(r, rec.secondRef);
    CheckDefault();
}

// The counts on the line type and the second reference are given back by the destructors of those
// members, after this body.
CLayer::~CLayer()
{
    if (surface) DeleteSurface(surface);
    delete[] description;
}

// Sets or clears kDefault from the name alone, so it has to run after each change of the name or
// of the whole flag word. "0" must match exactly, DEFPOINTS in any case; a null name, possible
// after a load, is no default layer.
void CLayer::CheckDefault()
{
    const bool isDefault = name && (strcmp(name, "0") == 0 || strcasecmp(name, "DEFPOINTS") == 0);
    flags = isDefault ? flags | kDefault : flags & ~kDefault;
}

void CLayer::Load()
{
    CNamedBasic::Load();
    BinGetShort();
    lineType.Load(root);
    color.Load();
    delete[] description;
    description = BinGetOptStr();
    uint32_t f = 0;
    // The flags are single bytes without tags, so this order has to be the one of the list in
    // Save.
    if (BinGetFlag()) f |= kOn;
    if (BinGetFlag()) f |= kLocked;
    if (BinGetFlag()) f |= kFrozen;
    if (BinGetFlag()) f |= kBit4;
    if (BinGetFlag()) f |= kBit3;
    if (BinGetFlag()) f |= kShow3d;
    if (BinGetFlag()) f |= kSnapTo;
    // This replaces the whole word and so drops kDefault, which is not stored; CheckDefault has to
    // come after it.
    flags = f;
    // Layer zero is known by its name, which the read has only now.
    CheckDefault();
    if (surface) DeleteSurface(surface);
    // One byte tells whether a surface follows. Without one the layer has none until GetSurface
    // makes it.
    surface = BinGetByte() ? BinLoadSurface() : nullptr;
}

void CLayer::Save() const
{
    CNamedBasic::Save();
    BinPutShort(1);
    lineType.Save();
    color.Save();
    BinPutOptStr(description);
    for (uint32_t bit : {kOn, kLocked, kFrozen, kBit4, kBit3, kShow3d, kSnapTo})
        BinPutFlag(flags & bit);
    BinPutBool(surface ? 1 : 0);
    if (surface) BinSaveSurface(surface);
}

void CLayer::Release()
{
    // The last reference is about to go, so the row leaves the root's table first, while its name
    // still exists. Passing this keeps another row of the same name in the table. A layer that was
    // never counted (-1) stays where it is.
    if (refCount == 1 && root) root->RemoveLayer(name, this);
    ReleaseCount();
}

// Makes the surface from the layer's colour at the first call and keeps it; the layer owns the
// result. After SetSurface(nullptr) the colour is index 7, so the next call makes a white surface.
SurfaceRecord* CLayer::GetSurface()
{
    if (!surface) {
        // Colour 7 is the foreground: black on the plan's white, a white face in 3D, as drawing
        // programs render it (black faces hid what stood behind them).
        const bool foreground = color.GetKind() == CColor::FG ||
                                (color.GetKind() == CColor::INDEX && color.GetIndex() == 7);
        SurfaceColor* part =
            NewSurfaceColor(foreground ? MakeRgb(255, 255, 255) : color.GetRgb(), "", "", "");
        TextureSpace* space = NewTextureSpace("local auto axis", 0);
        surface = NewSurface(name, name, 1, 1, part, nullptr, nullptr, space);
    }
    return surface;
}

// Keeps a copy, so the caller still owns s. The old surface is deleted before the copy is made, so
// s must not be the one that GetSurface returned for this layer. The layer's colour follows: that
// of the surface if it has a colour part, index 7 if there is no surface.
void CLayer::SetSurface(const SurfaceRecord* s)
{
    if (surface) DeleteSurface(surface);
    surface = s ? CopySurface(s) : nullptr;
    if (surface && surface->color)
        color = CColor(surface->color->colour);
    else if (!surface)
        color = CColor::Index(7);
}

CLayer* CLayer::CopyTo(CRoot* other, DwgHandle h) const
{
    // The references go over as this root's handles; the other root translates them when the
    // copy's references are set. It must therefore hold those rows, or be in a merge that brings
    // them.
    auto* copy = new CLayer(name, description, lineType.GetHandle(), secondRef.GetHandle(), color,
                            lineWeight, flags, other, h);
    // A surface that was not made yet is not forced here; the copy makes its own when asked.
    if (surface) copy->SetSurface(surface);
    return copy;
}

velkdwg::LayerRecord* CLayer::ToRecord() const
{
    // The unique_ptr frees the record if a copy below throws. The caller owns what is returned.
    auto r = std::make_unique<velkdwg::LayerRecord>(handle);
    r->name = CopyRecordText(name);
    r->description = CopyRecordText(description);
    r->lineType = lineType.GetHandle();
    r->secondRef = secondRef.GetHandle();
    r->lineWeight = lineWeight;
    r->color = color.ToRecordColor();
    r->flags = int32_t(flags & 7) | (flags & kBit4 ? 8 : 0) | (flags & kBit3 ? 16 : 0);
    return r.release();
}

// ---- CRegApp: its own version stands before the base record ----

void CRegApp::Load()
{
    BinGetShort();
    CNamedBasic::Load();
}

void CRegApp::Save() const
{
    BinPutShort(1);
    CNamedBasic::Save();
}

// ---- CLineType ----

CLineType::CLineType(CRoot* r) : CNamedBasic("", r, 0), description(CopyString("")) { }

// The description is never null in a line type: GetMemSize takes its length without a check, and
// Load keeps to the same rule.
CLineType::CLineType(const char* n, const char* d, double len, CRoot* r, DwgHandle h)
    : CNamedBasic(n, r, h), description(CopyString(d ? d : "")), length(len)
{
    SetKindFromName();
}

CLineType::CLineType(const velkdwg::LineTypeRecord& rec, CRoot* r)
    : CNamedBasic(rec.name, r, rec.handle),
      description(CopyString(rec.description ? rec.description : "")),
      length(rec.length)
{
    // A record may have no dash array or empty places in it; these are skipped, so the dash count
    // here can be smaller than the record's.
    for (int32_t i = 0; rec.dashes && i < rec.dashes->count; i++) {
        const velkdwg::DashRecord* d = rec.dashes->items[i];
        if (!d) continue;
        AddDash(d->length, d->text, r, d->style, int16_t(d->shapeNr), d->flags & 1, d->scale,
                d->rotation, d->offset.x, d->offset.y);
    }
    SetKindFromName();
}

CLineType::~CLineType()
{
    // Deleting a dash also gives back its count on the text style.
    for (CLineTypeDashInfo* d : dashes) delete d;
    delete[] description;
    delete[] patternLengths;
}

uint32_t CLineType::GetMemSize() const
{
    uint32_t size = CNamedBasic::GetMemSize() + uint32_t(strlen(description) + 1);
    for (const CLineTypeDashInfo* d : dashes)
        size += sizeof(CLineTypeDashInfo) + (d->Text ? uint32_t(strlen(d->Text) + 1) : 0);
    return size + 4 * uint32_t(dashes.capacity());
}

// The two reserved names are compared without case, so "ByLayer" gives kByLayer; any other name is
// a real pattern.
void CLineType::SetKindFromName()
{
    kind = strcasecmp(name, "BYLAYER") == 0   ? kByLayer
           : strcasecmp(name, "BYBLOCK") == 0 ? kByBlock
                                              : kReal;
}

// Copies the text and takes a count on the style, with handle 0 for a dash without one. Dashes
// have to be added before the first GetPattern, which builds its array once and does not see later
// ones.
void CLineType::AddDash(double len, const char* text, CRoot* in, DwgHandle style, int16_t nr,
                        bool oriented, double sc, double rot, double x, double y)
{
    auto* d = new CLineTypeDashInfo;
    d->length = len;
    d->Text = CopyString(text);
    d->ShapeStyle.Set(in, style);
    d->shapeNr = nr;
    d->uscOriented = oriented;
    d->scale = sc;
    d->rotation = rot;
    d->offset = CPoint2D(x, y);
    dashes.push_back(d);
}

void CLineType::AddDash(double len)
{
    auto* d = new CLineTypeDashInfo;
    d->length = len;
    dashes.push_back(d);
}

// Gives the dash lengths without their sign, and their sum: 12, -6, 0, -6 becomes 12, 6, 0, 6 with
// a total of 24. The array is built at the first call and belongs to the line type, so the caller
// must neither free it nor keep it longer than the line type. Without dashes the count and total
// are 0 and the pointer is null.
void CLineType::GetPattern(int32_t* count, const double** lengths, double* total)
{
    if (!patternLengths && !dashes.empty()) {
        patternCount = int32_t(dashes.size());
        patternLengths = new double[dashes.size()];
        patternTotal = 0;
        for (size_t i = 0; i < dashes.size(); i++) {
            patternLengths[i] = dashes[i]->length < 0 ? -dashes[i]->length : dashes[i]->length;
            patternTotal += patternLengths[i];
        }
    }
    *count = patternLengths ? patternCount : 0;
    *lengths = patternLengths;
    *total = patternLengths ? patternTotal : 0;
}

void CLineType::Load()
{
    CNamedBasic::Load();
    BinGetShort();
    delete[] description;
    description = BinGetOptStr();
    if (!description) description = CopyString("");
    length = BinGetReal();
    int32_t count = BinGetInt();
    // The count comes from the file: read while the data lasts, not up front.
    for (int32_t i = 0; i < count && !BinEof(); i++) {
        auto* d = new CLineTypeDashInfo;
        // The dash enters the list before it is read, so the destructor frees it if a read throws.
        dashes.push_back(d);
        BinGetShort();
        d->length = BinGetReal();
        // The text has two leading bytes, this one and the one that BinGetOptStr reads itself;
        // Save writes both.
        if (BinGetByte()) d->Text = BinGetOptStr();
        // The shape fields are in the stream only for a dash with a style. Otherwise they keep the
        // defaults of a new dash.
        if (BinGetByte()) {
            d->ShapeStyle.Load(root);
            d->shapeNr = BinGetShort();
            d->uscOriented = BinGetFlag();
            d->scale = BinGetReal();
            d->rotation = BinGetReal();
            d->offset.x = BinGetReal();
            d->offset.y = BinGetReal();
        }
    }
}

void CLineType::Save() const
{
    CNamedBasic::Save();
    BinPutShort(2);
    BinPutOptStr(description);
    BinPutReal(length);
    BinPutInt(int32_t(dashes.size()));
    for (const CLineTypeDashInfo* d : dashes) {
        BinPutShort(1);
        BinPutReal(d->length);
        BinPutBool(d->Text ? 1 : 0);
        if (d->Text) BinPutOptStr(d->Text);
        // The style counts only if its handle finds an object. One that names nothing is written
        // as no style, and the shape number, scale, rotation and offset are left out with it.
        const bool styled = !d->ShapeStyle.IsNull();
        BinPutBool(styled ? 1 : 0);
        if (!styled) continue;
        d->ShapeStyle.Save();
        BinPutShort(d->shapeNr);
        BinPutFlag(d->uscOriented);
        BinPutReal(d->scale);
        BinPutReal(d->rotation);
        BinPutReal(d->offset.x);
        BinPutReal(d->offset.y);
    }
}

void CLineType::Release()
{
    // As with a layer, the row leaves the table before the last count destroys it, since
    // RemoveLineType still needs the name.
    if (refCount == 1 && root) root->RemoveLineType(name, this);
    ReleaseCount();
}

CLineType* CLineType::CopyTo(CRoot* other, DwgHandle h) const
{
    // The constructor works out the kind from the name again. The dashes go through AddDash, so
    // the copy has its own texts and its own counts on the styles of the other root.
    auto* copy = new CLineType(name, description, length, other, h);
    for (const CLineTypeDashInfo* d : dashes) {
        copy->AddDash(d->length, d->Text, other, d->ShapeStyle.GetHandle(), d->shapeNr,
                      d->uscOriented, d->scale, d->rotation, d->offset.x, d->offset.y);
    }
    return copy;
}

velkdwg::LineTypeRecord* CLineType::ToRecord() const
{
    auto r = std::make_unique<velkdwg::LineTypeRecord>(handle);
    r->name = CopyRecordText(name);
    r->description = CopyRecordText(description);
    r->length = length;
    // A line type without dashes gets no array at all, which the constructor from a record
    // accepts.
    if (dashes.empty()) return r.release();
    r->dashes = new velkdwg::PtrArray<velkdwg::DashRecord>(int32_t(dashes.size()));
    for (size_t i = 0; i < dashes.size(); i++) {
        const CLineTypeDashInfo* d = dashes[i];
        auto* dr = r->dashes->items[i] = new velkdwg::DashRecord;
        dr->style = d->ShapeStyle.GetHandle();
        dr->text = CopyRecordText(d->Text);
        dr->scale = d->scale;
        dr->rotation = d->rotation;
        dr->offset = {d->offset.x, d->offset.y};
        dr->length = d->length;
        dr->shapeNr = d->shapeNr;
        // Bit 0 is the only flag that the constructor from a record reads back.
        dr->flags = d->uscOriented ? 1 : 0;
    }
    return r.release();
}

// ---- TrueTypeFontInfo and CStyle ----

TrueTypeFontInfo::TrueTypeFontInfo(const char* face, bool b, bool i, int32_t cs, int32_t pitch)
    : faceName(CopyString(face)), bold(b), italic(i), charSet(cs), pitchAndFamily(pitch)
{
}

TrueTypeFontInfo::TrueTypeFontInfo(const velkdwg::FontRecord& r)
    : TrueTypeFontInfo(r.faceName, r.bold != 0, r.italic != 0, r.charSet, r.pitchAndFamily)
{
}

// Delegating copies the face name, so that two infos never own the same buffer.
TrueTypeFontInfo::TrueTypeFontInfo(const TrueTypeFontInfo& o)
    : TrueTypeFontInfo(o.faceName, o.bold, o.italic, o.charSet, o.pitchAndFamily)
{
}

void TrueTypeFontInfo::Load()
{
    BinGetShort();
    delete[] faceName;
    faceName = BinGetOptStr();
    bold = BinGetFlag();
    italic = BinGetFlag();
    charSet = BinGetInt();
    pitchAndFamily = BinGetInt();
}

void TrueTypeFontInfo::Save() const
{
    BinPutShort(1);
    BinPutOptStr(faceName);
    BinPutFlag(bold);
    BinPutFlag(italic);
    BinPutInt(charSet);
    BinPutInt(pitchAndFamily);
}

CStyle::CStyle(CRoot* r) : CNamedBasic("", r, 0) { }

// Always makes a TrueType part, even for a null face; the other constructors can leave a style
// without one.
CStyle::CStyle(const char* n, const char* font, const char* face, bool bold, bool italic,
               int32_t cs, int32_t pitch, CRoot* r, DwgHandle h)
    : CNamedBasic(n, r, h),
      fontFileName(CopyString(font)),
      trueType(new TrueTypeFontInfo(face, bold, italic, cs, pitch))
{
}

// Takes over tt, which the destructor deletes, so the caller must hand in an object of its own or
// null. Only the low four flag bits are kept.
CStyle::CStyle(const char* n, const char* font, const char* big, double first, double second,
               TrueTypeFontInfo* tt, uint32_t f, double a, CRoot* r, DwgHandle h)
    : CNamedBasic(n, r, h),
      fontFileName(CopyString(font)),
      bigFontFileName(CopyString(big)),
      firstSize(first),
      secondSize(second),
      styleFlags(f & 15),
      angle(a),
      trueType(tt)
{
}

CStyle::CStyle(const velkdwg::TextStyleRecord& rec, CRoot* r)
    : CNamedBasic(rec.name, r, rec.handle),
      fontFileName(CopyString(rec.fontFile)),
      bigFontFileName(CopyString(rec.bigFontFile)),
      firstSize(rec.firstSize),
      secondSize(rec.secondSize),
      angle(rec.angle),
      trueType(rec.font ? new TrueTypeFontInfo(*rec.font) : nullptr)
{
    // Each of the four record flags becomes the bit of its index: 1, 0, 1, 0 gives 1 + 4 = 5.
    // ToRecord takes them apart the same way.
    for (int i = 0; i < 4; i++)
        if (rec.flags[i]) styleFlags |= 1u << i;
}

CStyle::~CStyle()
{
    delete[] fontFileName;
    delete[] bigFontFileName;
    delete trueType;
}

uint32_t CStyle::GetMemSize() const
{
    // A null string counts nothing, an empty one counts its closing zero.
    auto len = [](const char* t) { return t ? uint32_t(strlen(t) + 1) : 0u; };
    uint32_t size = CNamedBasic::GetMemSize() + len(fontFileName) + len(bigFontFileName);
    if (trueType) size += sizeof(TrueTypeFontInfo) + len(trueType->faceName);
    return size;
}

void CStyle::Load()
{
    CNamedBasic::Load();
    BinGetShort();
    delete[] fontFileName;
    delete[] bigFontFileName;
    fontFileName = BinGetOptStr();
    bigFontFileName = BinGetOptStr();
    firstSize = BinGetReal();
    secondSize = BinGetReal();
    styleFlags = 0;
    // Three bytes stand for bits 1 to 3, in the order Save writes them. Bit 0 is not in the stream
    // and is clear after a load.
    for (uint32_t bit = 1; bit <= 3; bit++)
        if (BinGetFlag()) styleFlags |= 1u << bit;
    delete trueType;
    // Cleared at once, so the destructor does not delete the old part again if a read below
    // throws.
    trueType = nullptr;
    if (BinGetByte()) {
        trueType = new TrueTypeFontInfo;
        trueType->Load();
    }
}

void CStyle::Save() const
{
    CNamedBasic::Save();
    BinPutShort(1);
    BinPutOptStr(fontFileName);
    BinPutOptStr(bigFontFileName);
    BinPutReal(firstSize);
    BinPutReal(secondSize);
    for (uint32_t bit = 1; bit <= 3; bit++) BinPutFlag(styleFlags & (1u << bit));
    BinPutBool(trueType ? 1 : 0);
    if (trueType) trueType->Save();
}

void CStyle::Release()
{
    // The table row goes before the object, as for layers and line types. Dashes hold counts on
    // styles, so a style in use by a dash does not get here.
    if (refCount == 1 && root) root->RemoveTextStyle(name, this);
    ReleaseCount();
}

CStyle* CStyle::CopyTo(CRoot* other, DwgHandle h) const
{
    return new CStyle(name, fontFileName, bigFontFileName, firstSize, secondSize,
                      trueType ? new TrueTypeFontInfo(*trueType) : nullptr, styleFlags, angle,
                      other, h);
}

velkdwg::TextStyleRecord* CStyle::ToRecord() const
{
    auto r = std::make_unique<velkdwg::TextStyleRecord>(handle);
    r->name = CopyRecordText(name);
    r->fontFile = CopyRecordText(fontFileName);
    r->bigFontFile = CopyRecordText(bigFontFileName);
    r->firstSize = firstSize;
    r->secondSize = secondSize;
    for (int i = 0; i < 4; i++) r->flags[i] = (styleFlags >> i) & 1;
    r->angle = angle;
    // A style without a TrueType part leaves the font unset, and the constructor from a record
    // then makes none.
    if (trueType) {
        r->font = new velkdwg::FontRecord;
        r->font->faceName = CopyRecordText(trueType->faceName);
        r->font->bold = trueType->bold;
        r->font->italic = trueType->italic;
        r->font->charSet = trueType->charSet;
        r->font->pitchAndFamily = trueType->pitchAndFamily;
    }
    return r.release();
}

namespace {
const char* TrueFalse(bool b) { return b ? "true" : "false"; }
}  // namespace

void CLayer::Dump(TagWriter* w) const
{
    DumpClassOpen(w, this, name);
    CBasic::Dump(w);
    color.Dump(w);
    DumpValue(w, "on", "%s", TrueFalse(flags & kOn));
    DumpValue(w, "locked", "%s", TrueFalse(flags & kLocked));
    DumpValue(w, "frozen", "%s", TrueFalse(flags & kFrozen));
    DumpValue(w, "show3d", "%s", TrueFalse(flags & kShow3d));
    const CBasic* lt = lineType.Get();
    DumpValue(w, "Linetype", "%s",
              lt && lt->GetType() == kDwgLineType ? static_cast<const CLineType*>(lt)->GetName()
                                                  : "*null*");
    DumpClassClose(w, this);
}

void CRegApp::Dump(TagWriter* w) const
{
    DumpClassOpen(w, this, name);
    CBasic::Dump(w);
    DumpClassClose(w, this);
}

void CLineType::Dump(TagWriter* w) const
{
    DumpClassOpen(w, this, name);
    CBasic::Dump(w);
    DumpValue(w, "length", "%g", length);
    DumpValue(w, "comment", "%s", description ? description : "");
    DumpListOpen(w, "dashes", " count=\"%d\"", int32_t(dashes.size()));
    for (const CLineTypeDashInfo* d : dashes) {
        TagOpen(w, "CLineTypeDashInfo");
        TagNewline(w);
        TagIndentMore(w);
        DumpValue(w, "length", "%g", d->length);
        const CBasic* style = d->ShapeStyle.Get();
        // The shape fields are shown only when the reference leads to a text style, as they mean
        // nothing for a plain dash.
        if (style && style->GetType() == kDwgStyle) {
            DumpValue(w, "ShapeStyle", "%s", static_cast<const CStyle*>(style)->GetName());
            DumpValue(w, "shapeNr", "%d", d->shapeNr);
            DumpValue(w, "scale", "%f", d->scale);
            DumpValue(w, "rotation", "%f", d->rotation);
            DumpValue(w, "uscOriented", "%s", TrueFalse(d->uscOriented));
            DumpValue(w, "offset", "x %g, y %g", d->offset.x, d->offset.y);
        }
        if (d->Text && *d->Text) DumpValue(w, "Text", "%s", d->Text);
        TagIndentLess(w);
        TagClose(w, "CLineTypeDashInfo");
        TagNewline(w);
    }
    DumpListClose(w, "dashes");
    DumpClassClose(w, this);
}

void CStyle::Dump(TagWriter* w) const
{
    DumpClassOpen(w, this, name);
    CBasic::Dump(w);
    // A null must not reach "%s", so a missing font file is shown as "<null>"; a missing big font
    // is simply left out.
    DumpValue(w, "fontFileName", "%s", fontFileName ? fontFileName : "<null>");
    if (bigFontFileName) DumpValue(w, "bigFontFileName", "%s", bigFontFileName);
    DumpClassClose(w, this);
}
