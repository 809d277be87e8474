// The loader of the ACad3 model over our DWG/DXF codec.
#include "std/common/acad/loader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "libs/dwg/toolkit.h"

namespace {

// Copies the tables, blocks and model space entities of an opened DWG or DXF drawing into the
// ACad3 model, then does the same for the external references it names. For each file the tables
// come first and register handles in a map, through which entities later find their layers, styles
// and blocks. One load state passes through all files of a load. It holds the lists that following
// vertices and attributes join, the references still to read and whether something was met that
// cannot be shown. The outer functions open files, tie the result to a drawing record and tell the
// user about failures.
ACad3NoticeFn gNoticeSink = nullptr;

// The state of one load: entity lists that following entities join, the references and proxies.
struct LoadState {
    // Not owned: the attribute list of the last insert that announced attributes, or null while
    // none is awaited. It points into that insert's payload.
    ACad3Ents* attribs = nullptr;
    // Not owned either: the vertex list of the last polyline, or null when no polyline is open, in
    // which case vertices are dropped.
    std::vector<ACad3Vertex>* vertices = nullptr;
    // Paths as the block records give them, each held once. Reading a reference may append more.
    std::vector<std::string> xrefs;
    // Set by any file of the load and never cleared, so the user gets one notice however many
    // entities were left out.
    bool proxy = false;
    // Whether a line type, text style, dimension style or block of the file takes the place of a
    // registered one of the same name. Layers don't look at it.
    bool replace = true;
};

ACad3Key Key(dwg::Handle h) { return ACad3KeyFromInt(h); }

// Looks a file handle up in the map of the file being read. It finds only what was registered
// earlier, so the order of the table readers matters.
ACad3Handle* Resolve(dwg::Handle h)
{
    ACad3Model* m = GetACad3Model();
    return ShareACad3Handle(m ? ACad3AMapGet(m->amap.get(), Key(h)) : nullptr);
}

// Makes a model handle and enters it in the current file's map under the file's key, so that later
// Resolve calls for that key arrive at it. Without a model the handle is still made but not
// entered.
ACad3Handle* NewHandleFor(dwg::Handle h)
{
    ACad3Model* m = GetACad3Model();
    ACad3Handle* handle = NewACad3Handle(m);
    if (m) ACad3MapPut(m->amap.get(), Key(h), handle);
    return handle;
}

ACad3Point P(const dwg::Vec3& v) { return {v.x, v.y, v.z}; }

// Copies at most field - 1 bytes, the room a fixed text field leaves beside its end mark: with
// 512, a name of 600 bytes keeps its first 511. The field must be at least 1, since the
// subtraction is unsigned and would wrap.
std::string Cut(const dwg::Str& s, size_t field)
{
    return std::string(s.data(), std::min(s.size(), field - 1));
}

// Keep or replace: answers the handle the file's record registers under, or null when the
// registered one is kept (the file's key then leads to it).
template <class Rec>
ACad3Handle* KeepOrReplace(ACad3Model* m, int32_t type, const char* name, dwg::Handle key,
                           bool replace)
{
    auto* old = static_cast<Rec*>(GetItemByName(m, name, type));
    if (!old) return NewHandleFor(key);
    // Read before the old record is removed, because the pointer to that record must not be used
    // afterwards.
    ACad3Handle* own = old->own;
    if (type == kACad3DimStyleItem && replace) zprintf("Remove old dimstyle\n");
    if (replace) {
        RemoveAndFreeItem(m, type, old, 0);
        // The new record takes over the old one's handle instead of getting a fresh one, so
        // whoever holds that handle isn't left with one that no record owns.
        ACad3MapPut(m->amap.get(), Key(key), own);
        return own;
    }
    // Even a file record that is not taken over needs its key in the map, otherwise the file's
    // entities naming it would resolve to nothing.
    ACad3MapPut(m->amap.get(), Key(key), own);
    return nullptr;
}

void ReadLineTypes(const dwg::Drawing* d, ACad3DrawingRec* rec, LoadState& st)
{
    ACad3Model* m = GetACad3Model();
    dwg::TableCursor c = dwg::StartTable(d, dwg::Table::LineType);
    while (auto* lt = static_cast<const dwg::LineType*>(dwg::NextRecord(c))) {
        std::string name = Cut(lt->name, 512);
        ACad3Handle* own =
            KeepOrReplace<ACad3LTypeRec>(m, kACad3LTypeItem, name.c_str(), lt->handle, st.replace);
        // Null means that the registered line type stays. Its key is already mapped, so nothing
        // more is to be done for this record.
        if (!own) continue;
        auto* r = new ACad3LTypeRec;
        r->drawing = ShareACad3Handle(rec->own);
        r->toolkit = Key(lt->handle);
        r->value16 = lt->flags;
        r->name = name;
        r->description = Cut(lt->description, 512);
        r->dashCount = static_cast<int16_t>(lt->dashes.size());
        r->patternLength = lt->patternLength;
        // At most 15 dashes are stored, while dashCount above is the file's full number. A pattern
        // of 20 dashes gives a dashCount of 20 and 15 entries in the list.
        for (size_t i = 0; i < lt->dashes.size() && i < 15; i++) {
            const dwg::LineTypeDash& ld = lt->dashes[i];
            ACad3Dash dash;
            dash.length = ld.length;
            dash.value = ld.complex;
            dash.d[0] = ld.scale;
            dash.d[1] = ld.rotation;
            dash.d[2] = ld.offset.x;
            dash.d[3] = ld.offset.y;
            dash.style = Resolve(ld.style);
            dash.v[0] = ld.shapeNumber;
            r->dashes.push_back(dash);
            // The record has room for one text only, so the first dash that carries a text
            // supplies it.
            if (r->text.empty() && !ld.text.empty()) r->text = Cut(ld.text, 256);
        }
        r->own = own;
        AddLTypeItem(m, r);
    }
}

// Takes no load state because a registered layer wins in linked and unlinked loads alike. Must run
// after ReadLineTypes, as each new layer resolves its line type through the map.
void ReadLayers(const dwg::Drawing* d, ACad3DrawingRec* rec)
{
    ACad3Model* m = GetACad3Model();
    dwg::TableCursor c = dwg::StartTable(d, dwg::Table::Layer);
    while (auto* l = static_cast<const dwg::Layer*>(dwg::NextRecord(c))) {
        std::string name = Cut(l->name, 512);
        // A registered layer of the same name is always kept.
        if (auto* old = static_cast<ACad3LayerRec*>(GetItemByName(m, name.c_str(), 2))) {
            // Leads the file's key to the registered layer, so entities of this file land on it
            // with its colour and its on and frozen states, not those of the file.
            ACad3MapPut(m->amap.get(), Key(l->handle), old->own);
            continue;
        }
        const dwg::LayerState s = dwg::GetLayerState(d, l->handle);
        auto* r = new ACad3LayerRec;
        r->flags = l->flags;
        // A negative colour number in a layer record marks a layer that is switched off; -7 is
        // stored as 7. The off state itself is kept in the on field, from GetLayerState.
        r->color = static_cast<int16_t>(l->color < 0 ? -l->color : l->color);
        r->name = name;
        r->ltype = Resolve(l->lineType);
        r->own = NewHandleFor(l->handle);
        r->value64 = l->trueColor;
        r->v[0] = l->lineWeight;
        r->v[1] = l->plot ? 1 : 0;
        r->on = s.on;
        r->frozen = s.frozen;
        r->locked = s.locked;
        r->frozenNew = s.frozenInNewViewports;
        r->drawing = ShareACad3Handle(rec->own);
        AddLayerItem(m, r, 0);
    }
}

void ReadStyles(const dwg::Drawing* d, ACad3DrawingRec* rec, LoadState& st)
{
    ACad3Model* m = GetACad3Model();
    dwg::TableCursor c = dwg::StartTable(d, dwg::Table::TextStyle);
    while (auto* s = static_cast<const dwg::TextStyle*>(dwg::NextRecord(c))) {
        if (s->flags & 1) continue;  // shape files are no text styles
        std::string name = Cut(s->name, 512);
        ACad3Handle* own =
            KeepOrReplace<ACad3StyleRec>(m, kACad3StyleItem, name.c_str(), s->handle, st.replace);
        if (!own) continue;
        auto* r = new ACad3StyleRec;
        r->drawing = ShareACad3Handle(rec->own);
        r->toolkit = Key(s->handle);
        r->font = Cut(s->font, 256);
        r->value16 = s->generation;
        r->b1 = static_cast<uint8_t>(s->flags);
        r->name = name;
        r->bigFont = Cut(s->bigFont, 256);
        r->d[0] = s->height;
        r->d[1] = s->widthFactor;
        r->d[2] = s->oblique;
        r->d[3] = s->lastHeight;
        r->own = own;
        AddStyleItem(m, r);
    }
}

// Runs after ReadStyles, since a dimension style resolves its text style through the map. Unlike
// the other table readers it is given no drawing record and so notes no drawing in its records.
void ReadDimStyles(const dwg::Drawing* d, LoadState& st)
{
    ACad3Model* m = GetACad3Model();
    dwg::TableCursor c = dwg::StartTable(d, dwg::Table::DimStyle);
    while (auto* s = static_cast<const dwg::DimStyle*>(dwg::NextRecord(c))) {
        std::string name = Cut(s->name, 512);
        ACad3Handle* own = KeepOrReplace<ACad3DimStyleRec>(m, kACad3DimStyleItem, name.c_str(),
                                                           s->handle, st.replace);
        if (!own) continue;
        auto* r = new ACad3DimStyleRec;
        r->toolkit = Key(s->handle);
        r->value16 = s->flags;
        r->name = name;
        r->own = own;
        r->h1 = Resolve(s->textStyle);
        AddDimStyleItem(m, r);
    }
}

void ConvertEntity(const dwg::Drawing* d, const dwg::Entity& e, ACad3Ents* target, LoadState& st);

void ReadEntities(const dwg::Drawing* d, dwg::EntityList list, ACad3Ents* target, LoadState& st)
{
    dwg::Rewind(list);
    const dwg::Entity* e = nullptr;
    // The low 16 bits of the result tell whether an entity was delivered; zero there ends the
    // list, whatever the upper bits hold.
    while ((dwg::NextEntity(d, list, &e) & 0xFFFF) != 0 && e) {
        ConvertEntity(d, *e, target, st);
        // The end record of a block closes its list. ConvertEntity has already seen it and made
        // nothing of it.
        if (e->kind == dwg::Kind::EndBlk) break;
    }
    // A list may stop without a closing SeqEnd. Clearing both pointers keeps stray vertices or
    // attributes of the next list from joining an entity of this one.
    st.attribs = nullptr;
    st.vertices = nullptr;
}

// Works in two passes: first every new block record is registered, then the entities of the new
// blocks are read. Blocks may insert each other in any table order, so an insert in the first
// block can name the last one and still resolve.
void ReadBlocks(const dwg::Drawing* d, ACad3DrawingRec* rec, LoadState& st)
{
    ACad3Model* m = GetACad3Model();
    // The records whose entities the second pass has to read, with the file handle that finds each
    // entity list. Blocks kept from the model don't enter it, so their entities stay as they are.
    std::vector<std::pair<ACad3BlockRec*, dwg::Handle>> fresh;
    const int32_t count = dwg::TableCount(d, dwg::Table::Block);
    dwg::TableCursor c = dwg::StartTable(d, dwg::Table::Block);
    // Model space and paper space come first and are no blocks of the model.
    dwg::NextRecord(c);
    // Must match the loop below, which starts at 2 because the table count includes these two. A
    // count of 5 leaves three blocks to read.
    dwg::NextRecord(c);
    for (int32_t n = 2; n < count; n++) {
        auto* b = static_cast<const dwg::Block*>(dwg::NextRecord(c));
        if (!b) break;
        std::string name = Cut(b->name, 512);
        ACad3Model* model = m;
        ACad3Handle* own = nullptr;
        auto* old = static_cast<ACad3BlockRec*>(GetItemByName(model, name.c_str(), 1));
        if (!old) {
            own = NewHandleFor(b->handle);
        } else if (st.replace) {
            // Same rule as in KeepOrReplace, written out here because a block keeps its handle
            // inside its header.
            own = old->header.own;
            RemoveAndFreeItem(model, kACad3BlockItem, old, 0);
            ACad3MapPut(model->amap.get(), Key(b->handle), own);
        } else {
            // The registered block stays with its own entities; the file's inserts of that name
            // are led to it.
            ACad3MapPut(model->amap.get(), Key(b->handle), old->header.own);
            continue;
        }
        auto* r = new ACad3BlockRec;
        r->header.toolkit = Key(b->handle);
        r->header.flags = static_cast<uint8_t>(b->flags);
        r->header.name = name;
        r->header.value16 = b->units;
        r->header.own = own;
        r->header.text = Cut(b->xrefPath, 512);
        r->base = P(b->base);
        r->drawing = ShareACad3Handle(rec->own);
        AddBlockItem(model, r);
        fresh.emplace_back(r, b->handle);
        // Bit 4 of the block flags marks an external reference. The path is queued in full, while
        // the header's text above is cut to 511 bytes. A path already queued is not added again,
        // so two blocks on one file cause one read.
        if ((b->flags & 4) && !b->xrefPath.empty()) {
            std::string path(b->xrefPath.data(), b->xrefPath.size());
            if (std::find(st.xrefs.begin(), st.xrefs.end(), path) == st.xrefs.end())
                st.xrefs.push_back(path);
        }
    }
    for (auto& f : fresh) ReadEntities(d, dwg::BlockEntities(d, f.second), &f.first->ents, st);
}

void ReadViewport(const dwg::Drawing* d, ACad3DrawingRec* rec)
{
    dwg::TableCursor c = dwg::StartTable(d, dwg::Table::Viewport);
    while (auto* v = static_cast<const dwg::ViewportRecord*>(dwg::NextRecord(c))) {
        std::string name = Cut(v->name, 512);
        // The name is compared without regard to case, so "*Active" and "*ACTIVE" both count. The
        // cast to unsigned char is needed because toupper is undefined for negative values other
        // than EOF.
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (name != "*ACTIVE") continue;
        std::unique_ptr<ACad3ViewportRec> vp(new ACad3ViewportRec);
        auto& f = vp->f;
        f[ACad3ViewportRec::kName].s = Cut(v->name, 512);
        const dwg::Vec2 corners[6] = {v->lowerLeft, v->upperRight,  v->centre,
                                      v->snapBase,  v->snapSpacing, v->gridSpacing};
        // Six consecutive fields starting at kCorners take the points in the order of the array
        // above, so its order must follow that of the record's fields.
        for (int i = 0; i < 6; i++) {
            f[ACad3ViewportRec::kCorners + i].d[0] = corners[i].x;
            f[ACad3ViewportRec::kCorners + i].d[1] = corners[i].y;
        }
        const dwg::Vec3 dir = v->direction, target = v->target;
        for (int i = 0; i < 3; i++) {
            // Indexes from x to reach y and z, which relies on Vec3 holding its three doubles one
            // after the other.
            f[ACad3ViewportRec::kDirection].d[i] = (&dir.x)[i];
            f[ACad3ViewportRec::kTarget].d[i] = (&target.x)[i];
        }
        f[ACad3ViewportRec::kHeight].d[0] = v->height;
        f[ACad3ViewportRec::kAspect].d[0] = v->aspect;
        for (auto& x : f)
            if (x.type == 'H') x.h = NewHandleFor(v->handle);
        rec->viewport = std::move(vp);  // the last one wins
    }
}

// Shared by texts, attribute definitions and attributes. The alignment point keeps x and y only.
// The style is found only if ReadStyles has run for this file.
ACad3TextAttrs Attrs(const dwg::TextData& t)
{
    ACad3TextAttrs a;
    a.height = t.height;
    a.rotation = t.rotation;
    a.widthFactor = t.widthFactor;
    a.oblique = t.oblique;
    a.generation = static_cast<uint8_t>(t.generation);
    a.hAlign = static_cast<uint8_t>(t.hAlign);
    a.vAlign = static_cast<uint8_t>(t.vAlign);
    a.alignment = {t.alignment.x, t.alignment.y};
    a.style = Resolve(t.style);
    return a;
}

// The records that make no entity of their own: true when `e` is one of them.
bool PassedOver(const dwg::Entity& e, LoadState& st)
{
    using dwg::Kind;
    switch (e.kind) {
    case Kind::Block:  // the block record gave its base point
    case Kind::EndBlk:
        return true;
    case Kind::SeqEnd:
        // The end of a sequence closes whichever list is open, the attributes of an insert or the
        // vertices of a polyline, so what follows cannot join it.
        st.attribs = nullptr;
        st.vertices = nullptr;
        return true;
    case Kind::Shape:  // drawn from its shape file, which does not come with the drawing
    case Kind::Proxy:
        st.proxy = true;
        return true;
    default:
        return false;
    }
}

// Turns one file entity into a model entity and appends it to the target, with two exceptions: a
// vertex joins the open polyline and an attribute joins the open insert. The payload's slots (p,
// d, i, b) mean something different for each kind, so a change of a slot here must be matched
// wherever that kind is read.
void ConvertEntity(const dwg::Drawing* d, const dwg::Entity& e, ACad3Ents* target, LoadState& st)
{
    using dwg::Kind;
    const int16_t kind = static_cast<int16_t>(e.kind);
    if (PassedOver(e, st)) return;
    if (e.kind == Kind::Vertex) {
        if (!st.vertices) return;  // vertices that follow no polyline are dropped
        const auto& v = e.As<dwg::VertexData>();
        ACad3Vertex x;
        x.point = P(v.position);
        x.flags = v.flags;
        x.startWidth = v.startWidth;
        x.endWidth = v.endWidth;
        x.bulge = v.bulge;
        x.tangent = v.tangent;
        int corners = 0;
        // Corner indexes of a polyface mesh go to face[1] to face[4], and face[0] gets the
        // position of the last one that is not zero. Indexes 5, 6, 7, 0 give a face of 3, 5, 6, 7,
        // 0. An ordinary vertex has only zeros and so a count of 0.
        for (int i = 0; i < 4; i++) {
            x.face[i + 1] = v.index[i];
            if (v.index[i]) corners = i + 1;
        }
        x.face[0] = corners;
        st.vertices->push_back(x);
        return;
    }
    if (!HasACad3Payload(kind)) {
        // Kinds without a payload are dropped. Only those of a class the codec doesn't know make
        // the user hear of it.
        if (!dwg::IsKnownClass(d, dwg::TypeCode(d, e))) st.proxy = true;
        return;
    }
    ACad3EntPtr ent(new ACad3Ent);
    ACad3EntHeader& h = ent->header;
    h.kind = kind;
    h.layer = Resolve(e.header.layer);
    h.ltype = Resolve(e.header.lineType);
    h.thickness = e.header.thickness;
    h.color = e.header.color;
    h.extrusion = P(e.header.extrusion);
    // Bit 2 is set on every entity and bit 4 on invisible ones, so the value is 2 for a visible
    // entity and 6 for an invisible one.
    h.flags = static_cast<uint8_t>((e.header.invisible ? 4 : 0) | 2);
    h.second = e.header.lineTypeScale;
    h.value16 = e.header.lineWeight;
    h.value64 = e.header.trueColor;
    ent->payload.reset(new ACad3Payload);
    ACad3Payload& p = *ent->payload;
    switch (e.kind) {
    case Kind::Line: {
        const auto& l = e.As<dwg::LineData>();
        p.p[0] = P(l.start);
        p.p[1] = P(l.end);
        break;
    }
    case Kind::Point: {
        const auto& x = e.As<dwg::PointData>();
        p.p[0] = P(x.position);
        p.d[0] = x.xAxisAngle;
        break;
    }
    case Kind::Circle: {
        const auto& x = e.As<dwg::CircleData>();
        p.p[0] = P(x.centre);
        p.d[0] = x.radius;
        break;
    }
    case Kind::Arc: {
        const auto& x = e.As<dwg::ArcData>();
        p.p[0] = P(x.centre);
        p.d[0] = x.radius;
        p.d[1] = x.startAngle;
        p.d[2] = x.endAngle;
        break;
    }
    case Kind::Ellipse: {
        const auto& x = e.As<dwg::EllipseData>();
        p.p[0] = P(x.centre);
        p.p[1] = P(x.majorAxis);
        p.d[0] = x.ratio;
        p.d[1] = x.startParam;
        p.d[2] = x.endParam;
        break;
    }
    case Kind::Spline: {
        const auto& x = e.As<dwg::SplineData>();
        p.i[0] = x.degree;
        // Bit 4 marks a rational spline and is added whenever the file gives weights, even if its
        // own flags leave the bit out: flags of 8 with weights become 12.
        p.i[1] = x.flags | (x.weights.empty() ? 0 : 4);
        p.d[0] = x.knotTolerance;
        p.d[1] = x.controlTolerance;
        p.d[2] = x.fitTolerance;
        p.p[0] = P(x.startTangent);
        p.p[1] = P(x.endTangent);
        for (size_t i = 0; i < x.controlPoints.size(); i++) {
            p.points.push_back(P(x.controlPoints[i]));
            // Keeps one weight for each control point. Where the file gives none a 0 is stored, so
            // a spline without weights has a list of zeros and bit 4 above tells the two cases
            // apart.
            p.weights.push_back(i < x.weights.size() ? x.weights[i] : 0);
        }
        for (const auto& f : x.fitPoints) p.fitPoints.push_back(P(f));
        p.knots.assign(x.knots.begin(), x.knots.end());
        break;
    }
    case Kind::Text: {
        const auto& t = e.As<dwg::TextData>();
        p.p[0] = P(t.insertion);
        p.attrs = Attrs(t);
        p.text = Cut(t.text, 2048);
        break;
    }
    case Kind::AttDef:
    case Kind::Attrib: {
        const auto& t = e.As<dwg::TextData>();
        p.p[0] = P(t.insertion);
        p.b[0] = static_cast<uint8_t>(t.attFlags);
        p.i[0] = t.fieldLength;
        p.attrs = Attrs(t);
        p.tag = Cut(t.tag, 513);
        if (e.kind == Kind::AttDef) {
            p.prompt = Cut(t.prompt, 513);
            // A definition's default text keeps 512 bytes, while an attribute's own text below may
            // have 2048.
            p.text = Cut(t.text, 513);
        } else {
            p.text = Cut(t.text, 2049);
        }
        break;
    }
    case Kind::Trace:
    case Kind::Solid:
    case Kind::Face3D: {
        const auto& x = e.As<dwg::FaceData>();
        for (int i = 0; i < 4; i++) p.p[i] = P(x.corner[i]);
        p.i[0] = x.invisibleEdges;
        break;
    }
    case Kind::Region:
    case Kind::Solid3D:
    case Kind::Body: {
        const auto& x = e.As<dwg::AcisData>();
        for (const auto& line : x.lines) p.pieces.emplace_back(line.data(), line.size());
        break;
    }
    case Kind::Insert: {
        const auto& x = e.As<dwg::InsertData>();
        p.p[0] = P(x.insertion);
        p.d[0] = x.scale.x;
        p.d[1] = x.scale.y;
        p.d[2] = x.scale.z;
        p.d[3] = x.rotation;
        p.d[4] = x.rowSpacing;
        p.d[5] = x.columnSpacing;
        p.i[0] = x.rows;
        p.i[1] = x.columns;
        p.block = Resolve(x.block);
        // Only logged: the insert is kept, so code that follows its block handle must expect to
        // find no block.
        if (!GetItem(p.block, kACad3BlockItem)) zprintf("Block not found\n");
        break;
    }
    case Kind::Polyline: {
        const auto& x = e.As<dwg::PolylineData>();
        p.d[0] = x.elevation;
        p.d[1] = x.startWidth;
        p.d[2] = x.endWidth;
        p.i[0] = x.curveType;
        p.i[1] = x.smoothM;
        p.i[2] = x.smoothN;
        p.i[3] = x.meshM;
        p.i[4] = x.meshN;
        p.i[5] = x.flags;
        break;
    }
    case Kind::Dimension: {
        const auto& x = e.As<dwg::DimensionData>();
        p.p[0] = P(x.definition);
        p.p[1] = P(x.textMid);
        p.p[2] = P(x.clone);
        p.p[3] = P(x.p13);
        // Carries on from p[3], which holds p13, so the four measuring points lie in two places of
        // the payload.
        p.points = {P(x.p14), P(x.p15), P(x.p16)};
        p.d[0] = x.rotation;
        p.d[1] = x.oblique;
        p.d[2] = x.textRotation;
        p.d[3] = x.horizontal;
        p.d[4] = x.leaderLength;
        p.d[5] = x.lineSpacingFactor;
        p.d[6] = x.measurement;
        p.i[0] = x.type;
        p.i[1] = x.attachment;
        p.i[2] = x.lineSpacingStyle;
        p.b[0] = static_cast<uint8_t>(x.flags);
        p.block = Resolve(x.block);
        p.handle2 = Resolve(x.style);
        p.text = Cut(x.text, 1024);
        break;
    }
    case Kind::Ray:
    case Kind::XLine: {
        const auto& x = e.As<dwg::RayData>();
        p.p[0] = P(x.base);
        p.p[1] = P(x.direction);
        break;
    }
    case Kind::MText: {
        const auto& x = e.As<dwg::MTextData>();
        p.p[0] = P(x.insertion);
        p.p[1] = P(x.xAxis);
        p.d[0] = x.height;
        p.d[1] = x.referenceWidth;
        p.b[0] = static_cast<uint8_t>(x.attachment);
        p.b[1] = static_cast<uint8_t>(x.drawingDirection);
        p.d[2] = x.lineSpacingFactor;
        p.i[0] = x.lineSpacingStyle;
        p.handle2 = Resolve(x.style);
        // The text is stored in pieces of 250 bytes: 600 bytes become 250, 250 and 100. Joined in
        // order without anything between them they give the text again, and a format code may run
        // across a joint. An empty text has no pieces.
        for (size_t at = 0; at < x.text.size(); at += 250)
            p.pieces.emplace_back(x.text.data() + at, std::min<size_t>(250, x.text.size() - at));
        break;
    }
    case Kind::Tolerance: {
        const auto& x = e.As<dwg::ToleranceData>();
        p.p[0] = P(x.insertion);
        p.p[1] = P(x.direction);
        p.handle2 = Resolve(x.style);
        p.d[0] = x.height;
        p.text = Cut(x.text, 1024);
        break;
    }
    case Kind::MLine: {
        // Scale, justification, flags (2 closed), the style's element count, the start point,
        // and each segment with its element lines' parameters.
        const auto& x = e.As<dwg::MLineData>();
        p.d[0] = x.scale;
        p.i[0] = x.justification;
        p.i[1] = x.flags;
        p.i[2] = x.lineCount;
        p.p[0] = P(x.start);
        p.text = Cut(x.styleName, 512);
        for (const auto& v : x.vertices) {
            ACad3MlineSegment s;
            s.position = P(v.position);
            s.direction = P(v.direction);
            s.miter = P(v.miter);
            // Parameters and fills are lists of lists: one inner list for each element line of the
            // style at this vertex, and inner lists may differ in length.
            for (const auto& l : v.parameters) s.params.emplace_back(l.begin(), l.end());
            for (const auto& l : v.fillParameters) s.fills.emplace_back(l.begin(), l.end());
            p.segments.push_back(std::move(s));
        }
        break;
    }
    case Kind::Leader: {
        const auto& x = e.As<dwg::LeaderData>();
        p.i[0] = x.arrowhead ? 1 : 0;
        p.i[1] = x.hookLineOnX ? 1 : 0;
        p.i[2] = x.hookLine ? 1 : 0;
        p.i[4] = x.pathType;
        p.i[5] = x.creation;
        p.d[0] = x.textHeight;
        p.d[1] = x.textWidth;
        p.p[0] = P(x.normal);
        p.p[1] = P(x.horizontal);
        p.p[2] = P(x.annotationOffset);
        p.handle2 = Resolve(x.style);
        for (const auto& v : x.vertices) p.points.push_back(P(v));
        break;
    }
    case Kind::Hatch: {
        const auto& x = e.As<dwg::HatchData>();
        p.hatch.reset(new ACad3Hatch);
        // From here to the end of this case h is the hatch and hides the entity header of the same
        // name.
        ACad3Hatch& h = *p.hatch;
        h.elevation = P(x.elevation);
        h.pattern = Cut(x.patternName, 512);
        h.solid = x.solidFill ? 1 : 0;
        h.associative = x.associative ? 1 : 0;
        h.style = x.style;
        h.patternType = x.patternType;
        h.angle = x.patternAngle;
        h.scale = x.patternScale;
        h.doubled = x.patternDouble ? 1 : 0;
        h.pixelSize = x.pixelSize;
        auto p2 = [](const dwg::Vec2& v) { return ACad3Point2 {v.x, v.y}; };
        for (const auto& from : x.paths) {
            ACad3HatchPath path;
            path.flags = from.flags;
            // Bit 2 of the path flags tells the two forms of a boundary apart: a polyline with
            // points and bulges, or a list of separate edges. Only the matching part of the path
            // is filled.
            if (from.flags & 2) {
                path.hasBulge = from.hasBulge ? 1 : 0;
                path.closed = from.closed ? 1 : 0;
                for (const auto& q : from.points) path.points.push_back(p2(q));
                if (path.hasBulge) {
                    path.bulges.assign(from.bulges.begin(), from.bulges.end());
                    // Makes the bulges run parallel to the points. With five points and three
                    // bulges the last two become 0, which means straight segments; surplus bulges
                    // are cut off.
                    path.bulges.resize(path.points.size(), 0);
                }
            } else {
                for (const auto& g : from.edges) {
                    ACad3HatchEdge edge;
                    edge.type = g.type;
                    edge.a = p2(g.a);
                    edge.b = p2(g.b);
                    edge.radius = g.radius;
                    edge.start = g.start;
                    edge.end = g.end;
                    edge.counterClockwise = g.counterClockwise ? 1 : 0;
                    edge.degree = g.degree;
                    edge.rational = g.rational ? 1 : 0;
                    edge.periodic = g.periodic ? 1 : 0;
                    edge.knots.assign(g.knots.begin(), g.knots.end());
                    for (const auto& c : g.controlPoints) edge.controls.push_back(p2(c));
                    if (edge.rational) {
                        edge.weights.assign(g.weights.begin(), g.weights.end());
                        // The same for a rational spline edge, but filled up with 1, the neutral
                        // weight. Edges that aren't rational keep an empty list.
                        edge.weights.resize(edge.controls.size(), 1);
                    }
                    path.edges.push_back(std::move(edge));
                }
            }
            h.paths.push_back(std::move(path));
        }
        for (const auto& l : x.patternLines) {
            ACad3PatternLine line;
            line.angle = l.angle;
            line.base = p2(l.base);
            line.offset = p2(l.offset);
            line.dashes.assign(l.dashes.begin(), l.dashes.end());
            h.lines.push_back(std::move(line));
        }
        for (const auto& q : x.seeds) h.seeds.push_back(p2(q));
        break;
    }
    case Kind::LwPolyline: {
        const auto& x = e.As<dwg::LwPolylineData>();
        p.i[0] = static_cast<int32_t>(x.vertices.size());
        p.i[1] = dwg::LwPolylineFlags(x);
        p.d[0] = x.elevation;
        p.d[1] = x.constantWidth;
        for (const auto& v : x.vertices) {
            ACad3LwVertex w;
            w.point = {v.x, v.y};
            w.bulge = v.bulge;
            w.startWidth = v.startWidth;
            w.endWidth = v.endWidth;
            p.lwVertices.push_back(w);
        }
        break;
    }
    default:
        break;
    }
    if (e.kind == Kind::Attrib) {
        // An attribute that follows no insert announcing attributes is freed on return.
        if (st.attribs) st.attribs->push_back(std::move(ent));
        return;  // attributes stand only in their insert
    }
    target->push_back(std::move(ent));
    // Taken after the move, since ent is empty by now. The pointers set below lead into the
    // entity's separately allocated payload, so they stay good when the target list grows and
    // moves its elements.
    ACad3Ent* last = target->back().get();
    if (e.kind == Kind::Insert && e.As<dwg::InsertData>().attributesFollow) {
        last->payload->attribs.reserve(5);
        st.attribs = &last->payload->attribs;
    }
    if (e.kind == Kind::Polyline) st.vertices = &last->payload->vertices;
}

// One file against a drawing record: its tables, blocks and model space.
ACad3Ents ReadOne(dwg::Drawing* d, ACad3DrawingRec* rec, LoadState& st)
{
    ACad3Model* m = GetACad3Model();
    // File handles are unique only within their file: the same number can be a layer in the main
    // drawing and a block in a reference. Each file therefore gets an empty map, and the previous
    // one is put back at the end.
    std::unique_ptr<ACad3AMap> saved = std::move(m->amap);
    m->amap.reset(new ACad3AMap);
    const dwg::HeaderRecord header = dwg::GetHeaderRecord(d);
    ReadLineTypes(d, rec, st);
    ReadLayers(d, rec);
    ReadStyles(d, rec, st);
    ReadDimStyles(d, st);
    ReadBlocks(d, rec, st);
    zprintf("loading model space?\n");
    ACad3Ents ents;
    ents.reserve(10);
    ReadEntities(d, dwg::ModelSpaceEntities(d), &ents, st);
    ReadViewport(d, rec);
    // Must stay before the next line, as the lookup needs this file's map.
    rec->handle = ACad3AMapGet(m->amap.get(), Key(header.handleSeed));
    m->amap = std::move(saved);
    SetMainACad3Drawing(m, rec);
    return ents;
}

// A relative reference names a file beside the drawing that refers to it.
std::string BesideParent(const dwg::Drawing* d, const std::string& path)
{
    const bool absolute =
        !path.empty() && (path[0] == '\\' || path[0] == '/' || (path.size() > 1 && path[1] == ':'));
    if (absolute || !d) return path;
    const std::string parent(d->path.data(), d->path.size());
    const size_t slash = parent.find_last_of("\\/");
    return slash == std::string::npos ? path : parent.substr(0, slash + 1) + path;
}

}  // namespace

// With a sink set, notices go to it and no dialog opens; null brings the dialog back.
void SetACad3NoticeSink(ACad3NoticeFn sink) { gNoticeSink = sink; }

// The caption is given as a resource key and looked up here, while the text must come ready for
// display.
void ShowACad3Notice(const char* captionKey, const std::string& text, int32_t icon)
{
    const char* caption = GetRs("StdCommon", captionKey);
    if (gNoticeSink) {
        gNoticeSink(caption, text.c_str(), icon);
        return;
    }
    ZrDoNoticeCaption("StdCommon", nullptr, caption, text.c_str(), icon, 1, "Ok", nullptr, nullptr);
}

// Returns the entities of the main drawing followed by those of its references in the order they
// were named. The result is empty when the drawing, the record or the model is null. Blocks,
// layers and styles don't come back this way but go straight into the model.
ACad3Ents LoadACad3Drawing(dwg::Drawing* d, ACad3DrawingRec* rec)
{
    ACad3Ents result;
    if (!d || !rec || !GetACad3Model()) return result;
    LoadState st;
    // A linked drawing leaves registered records of the same name alone, an imported one replaces
    // them. The choice holds for its references too, since they share the state.
    st.replace = !rec->linked;
    result = ReadOne(d, rec, st);
    // References: the list grows while it is worked through; a drawing met before (the main
    // file, a reference named twice) is read once.
    std::unordered_set<const dwg::Drawing*> seen {d};
    std::vector<std::string> missing;
    // Goes by index and asks for the size each time, because ReadOne may append to the list and so
    // make iterators invalid.
    for (size_t i = 0; i < st.xrefs.size(); i++) {
        // Where the drawing says it is (on another computer only once the user agreed), else its
        // name beside the drawing; never from the current folder.
        const std::string parent(d->path.data(), d->path.size());
        char named[kPathBufSize];
        dwg::Drawing* x = ResolveNamedFile(st.xrefs[i].c_str(), parent.c_str(), named)
                              ? dwg::OpenExternalReference(d, named)
                              : nullptr;
        if (!x) {
            // Second try with the bare file name: "..\site\plan.dwg" is then sought as "plan.dwg"
            // in the main drawing's folder.
            const size_t slash = st.xrefs[i].find_last_of("\\/");
            const std::string name =
                slash == std::string::npos ? st.xrefs[i] : st.xrefs[i].substr(slash + 1);
            x = dwg::OpenExternalReference(d, BesideParent(d, name).c_str());
        }
        if (!x) {
            missing.push_back(st.xrefs[i]);
            continue;
        }
        // Compares drawing pointers, so it depends on the codec giving the same object for the
        // same file. This also ends circles, where two drawings refer to each other.
        if (!seen.insert(x).second) continue;
        ACad3Ents more = ReadOne(x, rec, st);
        for (auto& e : more) result.push_back(std::move(e));
    }
    if (!missing.empty()) {
        std::string text = GetRs("StdCommon", "ACadLoadedDrawingMissingXRefs");
        for (const auto& path : missing) text += path + "\n";
        // Keeps the notice to 1023 bytes; with many missing files the end of the list is cut off.
        if (text.size() > 1023) text.resize(1023);
        ShowACad3Notice("ACadLoadedDrawingMissingXRefsTitle", text, 2);
    }
    if (st.proxy)
        ShowACad3Notice("ACad3Label", GetRs("StdCommon", "ACadLoadedDrawingContainedProxyEntities"),
                        3);
    return result;
}

// Fills the value from an open drawing, which the caller keeps and closes. The value's earlier
// entities are deleted before the new ones are read.
void LoadACad3IntoData(dwg::Drawing* d, ACad3Data* data, const char* path, int32_t linked)
{
    if (!data) return;
    // A drawing opened or started before any import holds no model yet.
    if (!GetACad3Model()) PutACad3Model(NewACad3Model());
    ACad3Model* m = GetACad3Model();
    std::string cut(path ? path : "");
    if (cut.size() > 259) cut.resize(259);
    auto* rec = GetItemAs<ACad3DrawingRec>(data->drawingptr, kACad3DrawingItem);
    // The record is used again only for the same path and the same kind of link. The stored path
    // was cut to 259 bytes, so the comparison takes the cut path as well.
    if (!rec || rec->path != cut || rec->linked != linked) {
        rec = new ACad3DrawingRec;
        rec->own = NewACad3Handle(m);
        rec->path = cut;
        rec->linked = linked;
        AddDrawingItem(m, rec);
        data->drawingptr = ShareACad3Handle(rec->own);
    }
    data->drawing = rec;
    for (auto& e : data->ents) ACad3EntDelete(std::move(e));
    data->ents = LoadACad3Drawing(d, rec);
}

// Returns 1 once the file was opened and converted, even if no entity came of it, and 0 after
// telling the user why it failed. A null value is accepted; the file is then opened and closed and
// nothing is kept.
int32_t LoadACad3File(const char* path, int32_t linked, ACad3Data* data)
{
    if (!path || !*path) {
        ShowACad3Notice("EmptyPath", GetRs("StdCommon", "NeedToEnterFileName"), 2);
        return 0;
    }
    dwg::Drawing* d = dwg::OpenDrawing(path);
    if (!d) {
        std::string text = GetRs("StdCommon", "ACad3CouldNotLoadFile");
        text += " \"";
        text += path;
        text += "\"";
        // Only a refused version gets a reason added, in German when the resources are German and
        // otherwise in English.
        if (dwg::LastError() == dwg::kVersionRefused) {
            const int language = std::strcmp(GetRsLanguage(), "german") == 0 ? 1 : 0;
            text += "\n";
            text += dwg::ErrorMessage(dwg::kVersionRefused, dwg::LastVersion(), language).c_str();
        }
        if (text.size() > 511) text.resize(511);
        ShowACad3Notice("ACad3LoadFileLabel", text, 4);
        return 0;
    }
    LoadACad3IntoData(d, data, path, linked);
    if (data) data->loaded = 1;
    // Possible only after the conversion, which has copied texts, points and lists out of the
    // drawing.
    dwg::CloseDrawing(d);
    // A drawing that draws only in its blocks (or only what the plan keeps no part of) is
    // loaded, and the user hears why nothing shows.
    if (data && data->ents.empty())
        ShowACad3Notice("DwgInsertNotVisibleTitle", GetRs("StdCommon", "DwgInsertNotVisible"), 2);
    return 1;
}

// Reads the file again into the record the value already has. When no file can be opened it
// returns 0 and leaves the value's entities as they were.
int32_t ReloadLinkedACad3Data(ACad3Data* data, const char* beside)
{
    auto* rec = data ? GetItemAs<ACad3DrawingRec>(data->drawingptr, kACad3DrawingItem) : nullptr;
    if (!rec) return 0;
    // The path the drawing keeps: on another computer only once the user agreed.
    dwg::Drawing* d =
        MayReadNamedFile(rec->path.c_str()) ? dwg::OpenDrawing(rec->path.c_str()) : nullptr;
    if (!d && beside && *beside) {
        const char* name = rec->path.c_str();
        // Leaves name just after the last separator. It still points into the record's path, so
        // that path must not change before the new one is built from it.
        for (const char* p = name; *p; p++)
            if (*p == '\\' || *p == '/') name = p + 1;
        std::string there = std::string(beside) + "\\" + name;
        if (there.size() > 259) there.resize(259);
        d = dwg::OpenDrawing(there.c_str());
        // The place where the file was found is kept, so the next reload begins there:
        // "D:\old\plan.dwg" with "C:\jobs" becomes "C:\jobs\plan.dwg".
        if (d) rec->path = there;
    }
    if (!d) return 0;
    for (auto& e : data->ents) ACad3EntDelete(std::move(e));
    data->ents = LoadACad3Drawing(d, rec);
    data->drawing = rec;
    data->loaded = 1;
    dwg::CloseDrawing(d);
    return 1;
}

int32_t IsAnonymousName(const char* name) { return IsUsableItemName(name) ? 0 : 1; }

// Orders names byte by byte, so capitals come before small letters, and passes over one leading
// '-' on each side. Null counts as an empty name.
int CompareLayerNames(const char* a, const char* b, int32_t ascending)
{
    a = a ? a : "";
    b = b ? b : "";
    const bool da = *a == '-', db = *b == '-';
    int r = std::strcmp(a + (da ? 1 : 0), b + (db ? 1 : 0));
    if (r != 0) return ascending ? r : -r;
    // Names that differ only in the leading '-' are put with the plain one first, in descending
    // order too: "WALL" comes before "-WALL" either way.
    return (da ? 1 : 0) - (db ? 1 : 0);
}
