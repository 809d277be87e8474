// Object and drawing dump.
#include "kernel/core/dump.h"
#include "kernel/core/animate/animate.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"

ZR_SOURCE_NAME("kernel/core/dump");

namespace {

constexpr double kDegrees = 180.0 / 3.141592653589793;

// The layout state of one dump.
struct Writer {
    std::string out;
    int depth = 0;
    bool atLineStart = true;
    bool needSpace = false;
    bool fieldPending = false;

    void Text(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        out += buffer;
    }
    void NewLine()
    {
        out += "\n";
        atLineStart = true;
        needSpace = false;
    }
    void Indent()
    {
        if (!atLineStart) return;
        out.append(static_cast<size_t>(depth < 0 ? 0 : depth), ' ');
        atLineStart = false;
    }
    void BeginField(const char* name)
    {
        if (fieldPending) NewLine();
        Indent();
        Text("(%s ", name);
    }
    void EndField()
    {
        out += ")";
        fieldPending = true;
    }
    void Open()
    {
        if (fieldPending) {
            NewLine();
            Indent();
        }
        if (needSpace) out += " ";
        depth++;
        out += "(";
        fieldPending = false;
    }
    void Close()
    {
        depth--;
        out += ")";
        needSpace = true;
    }
    void Obj(const void* obj)
    {
        if (obj)
            Text("#%x ", static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)));
        else
            out += "nil ";
    }
    void Sym(EnumSym symbol)
    {
        const char* name = symbol ? FindEnumName(symbol) : nullptr;
        if (name)
            Text("%s ", name);
        else
            Text("NO SUCH ENUM (%d) ", static_cast<int>(reinterpret_cast<uintptr_t>(symbol)));
    }
    void Flag(bool on) { out += on ? "true " : "false "; }
    void Point(PointValue p) { Text("(%g %g) ", p.x, p.y); }
    void Field(const char* name, const void* obj)
    {
        BeginField(name);
        Obj(obj);
        EndField();
    }
    void FieldFlag(const char* name, bool on)
    {
        BeginField(name);
        Flag(on);
        EndField();
    }
    void FieldSym(const char* name, EnumSym symbol)
    {
        BeginField(name);
        Sym(symbol);
        EndField();
    }
};

void Value(Writer& w, PropType type, intptr_t v)
{
    switch (type) {
    case PROP_BOOL:
        w.Flag(v != 0);
        break;
    case PROP_BYTE:
        w.Text("%c ", static_cast<char>(v));
        break;
    case PROP_INT:
        w.Text("%d ", static_cast<int>(v));
        break;
    case PROP_REAL:
        w.Text("%g ", v ? *reinterpret_cast<const double*>(v) : 0.0);
        break;
    case PROP_STR:
        w.Text("%s ", v ? reinterpret_cast<const char*>(v) : "");
        break;
    case PROP_POINT:
        w.Point(v ? *reinterpret_cast<const PointValue*>(v) : PointValue {0, 0});
        break;
    case PROP_PTR:
    case PROP_STRUCTPTR:
        w.Obj(reinterpret_cast<const void*>(v));
        break;
    case PROP_SNAPPER: {
        auto* obj = reinterpret_cast<const Snapper*>(v);
        w.Text("[%x %s]", static_cast<unsigned>(v),
               obj && IsAlive(obj) && obj->klass ? ObjClass(obj)->name : "");
        break;
    }
    case PROP_STRSEQ: {
        auto* s = reinterpret_cast<const strseq*>(v);
        w.out += "(";
        for (int i = s ? s->first : 0; s && i <= s->last; ++i) w.Text("\"%s\" ", s->cells[i]);
        w.out += ") ";
        break;
    }
    case PROP_RECT: {
        RectValue r = v ? *reinterpret_cast<const RectValue*>(v) : RectValue {0, 0, 0, 0};
        w.Text("[RECT %g %g %g %g] ", r.x, r.y, r.width, r.height);
        break;
    }
    case PROP_ENUM: {
        const char* name = v ? FindEnumName(reinterpret_cast<EnumSym>(v)) : nullptr;
        w.Text("%s ", name ? name : "BAD ENUM");
        break;
    }
    case PROP_SEQ: {
        auto* s = reinterpret_cast<const seq*>(v);
        w.out += "(";
        for (int i = s ? s->first : 0; s && i <= s->last; ++i) w.Text("%d ", s->cells[i]);
        w.out += ") ";
        break;
    }
    case PROP_FSEQ: {
        auto* s = reinterpret_cast<const fseq*>(v);
        w.out += "(";
        for (int i = s ? s->first : 0; s && i <= s->last; ++i) w.Text("%g ", s->cells[i]);
        w.out += ") ";
        break;
    }
    case PROP_SNAPPERSET: {
        auto* set = reinterpret_cast<const HashSet*>(v);
        w.out += "(";
        for (int b = 0; set && b <= set->mask; ++b)
            for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
                w.Text("#%x ", static_cast<unsigned>(e->key));
        w.out += ") ";
        break;
    }
    case PROP_RGB: {
        auto c = static_cast<uint32_t>(v);
        w.Text("[rgb %d (%d %d %d)] ", (c >> 24) & 7, c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
        break;
    }
    case PROP_CUSTCOL:
    case PROP_CURVE:
    case PROP_GRAPH:
        w.Obj(reinterpret_cast<const void*>(v));
        break;
    case PROP_CLASSPROP:
        w.out += "CLASSPROP NYI";
        break;
    default:
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
        break;
    }
}

// The record's snaps, one list each.
void DumpSnaps(Writer& w, const Snapper* obj)
{
    w.BeginField("snap");
    w.depth += 7;
    for (const Snap* s = obj->snap; s; s = s->next) {
        w.Open();
        w.Field("id", s);
        w.FieldSym("name", s->snapClass ? s->snapClass->snapName : nullptr);
        w.FieldSym("group", s->snapClass ? s->snapClass->group : nullptr);
        w.FieldSym("saveGroup", s->saveGroup);
        w.BeginField("state");
        w.Text("%d ", static_cast<int>(s->flags & kSnapStateMask));
        w.EndField();
        w.BeginField("types");
        for (const SnapTypeNode* t = s->types; t; t = t->next) w.Sym(t->type);
        w.EndField();
        w.Field("obj", s->obj);
        w.BeginField("p");
        w.Point(s->p);
        w.EndField();
        w.BeginField("rot");
        w.Text("%g ", s->rot * kDegrees);
        w.EndField();
        w.FieldFlag("show", s->flags & kSnapShow);
        w.FieldFlag("insertEdge", s->flags & kSnapInsertEdge);
        w.FieldFlag("neverConnect", s->flags & kSnapNeverConnect);
        w.FieldFlag("inactiveAnimation", s->flags & kSnapInactiveAnimation);
        w.BeginField("edgeClass");
        if (s->snapClass && s->snapClass->edgeClass)
            w.Text("%s ", s->snapClass->edgeClass->name);
        else
            w.out += "nil ";
        w.EndField();
        w.Close();
    }
    w.depth -= 7;
    w.EndField();
}

// The record's attaches with their geometry.
void DumpAttaches(Writer& w, const Snapper* obj)
{
    w.BeginField("attach");
    w.depth += 7;
    for (const Attach* a = obj->attach; a; a = a->next) {
        w.Open();
        w.Field("id", a);
        w.FieldSym("name", a->info ? a->info->name : nullptr);
        w.FieldSym("group", a->info ? a->info->group : nullptr);
        w.Field("obj", a->obj);
        uint32_t flags = a->info ? a->info->flags : 0;
        w.FieldFlag("active", a->kind & kAttachActive);
        w.FieldFlag("xpriority", flags & kAttachXPriority);
        w.FieldFlag("neverNegate", flags & kAttachNeverNegate);
        w.FieldFlag("alwaysActive", flags & kAttachAlwaysActive);
        w.FieldFlag("acceptAnyRot", flags & kAttachAcceptAnyRot);
        w.FieldSym("type", a->type);
        w.BeginField("type");
        switch (AttachKindOf(a)) {
        case kAttachPoint: {
            auto* data = static_cast<const AttachPointData*>(a->geometry);
            w.out += "attachtype(point) ";
            w.Point(data ? data->position : PointValue {0, 0});
            w.out += "(snapAngles ";
            for (const AttachAngle* g = data ? data->snapAngles : nullptr; g; g = g->next) {
                w.Open();
                w.Flag(g->enabled);
                w.Point(g->position);
                w.Text("%g ", g->angle * kDegrees);
                w.Sym(g->type);
                w.Close();
            }
            w.out += ")";
            break;
        }
        case kAttachLine: {
            auto* data = static_cast<const AttachLineData*>(a->geometry);
            w.out += "attachtype(line) ";
            if (data) {
                w.Point(data->p0);
                w.Point(data->p1);
                w.Text("%g ", data->angle * kDegrees);
                w.Flag(data->flags & 1);
                double dx = data->p1.x - data->p0.x, dy = data->p1.y - data->p0.y;
                w.Text("%g ", std::sqrt(dx * dx + dy * dy));
            }
            break;
        }
        case kAttachCurve:
            w.out += "attachtype(curve) ";
            break;
        default:
            ZR_ERROR("ERROR",
                     "Ostravend has produced an error that should be logically impossible");
            break;
        }
        w.EndField();
        w.Close();
    }
    w.depth -= 7;
    w.EndField();
}

// The record's connections.
void DumpConnects(Writer& w, const Snapper* obj)
{
    w.BeginField("connect");
    for (const Connect* c = FirstConnect(obj); c; c = c->next) {
        w.Open();
        w.Text("%x %s ", static_cast<unsigned>(reinterpret_cast<uintptr_t>(c->other)),
               c->other && IsAlive(c->other) && c->other->klass ? ObjClass(c->other)->name : "");
        w.Text("%g ", c->angle * kDegrees);
        w.Sym(c->zgroup);
        w.Flag(c->flags & kConnectBroken);
        w.Flag(c->flags & kConnectNotify);
        w.Close();
    }
    w.EndField();
}

// The record's properties, on lines of their own on the console.
void DumpProps(Writer& w, const Snapper* obj, bool console)
{
    w.BeginField("props");
    if (obj->props && obj->props->count && console) w.out += "\n ";
    if (obj->props)
        for (int b = 0; b <= obj->props->mask; ++b)
            for (auto* e = static_cast<IntHashEntry*>(obj->props->buckets[b]); e;
                 e = static_cast<IntHashEntry*>(e->next)) {
                if (console) w.out += "        ";
                w.Open();
                auto symbol = reinterpret_cast<EnumSym>(e->key);
                w.Sym(symbol);
                Value(w, FindPropType(symbol), e->value);
                w.Close();
                w.out += "\n";
            }
    w.EndField();
}

void DumpRecord(Writer& w, const Snapper* obj, bool console)
{
    w.depth = 0;
    w.Text("(obj ");
    w.Obj(obj);
    w.depth = 4;
    w.fieldPending = false;
    const SnapperClass* klass = ObjClass(obj);
    w.BeginField("class");
    w.Text("%s ", klass ? klass->name : "");
    w.EndField();
    w.BeginField("pkg");
    w.Text("%s ", klass && klass->pkgName ? klass->pkgName : "");
    w.EndField();
    w.FieldFlag("isPrototype", false);
    w.BeginField("layer");
    w.Text("%d ", static_cast<int>(obj->flags & kObjLayerMask));
    w.EndField();
    w.BeginField("p");
    w.Point(obj->p);
    w.EndField();
    w.BeginField("rot");
    w.Text("%g ", obj->rot * kDegrees);
    w.EndField();
    w.BeginField("layer2");
    w.Text("%d ", static_cast<int>((obj->flags & kObjLayer2Mask) >> kObjLayer2Shift));
    w.EndField();
    w.FieldFlag("visited", obj->flags & kObjVisited);
    w.FieldFlag("isEdge", obj->flags & kObjIsEdge);
    w.FieldFlag("inGrid", obj->flags & kObjInGrid);
    w.FieldFlag("zvisible", obj->flags & kObjZVisible);
    w.FieldFlag("highlight", obj->flags & kObjHighlight);
    w.FieldFlag("animating", IsAnimating(obj));
    w.BeginField("boundBox");
    w.Text("[rect (%g %g) %g %g]", obj->boundBox.x, obj->boundBox.y, obj->boundBox.width,
           obj->boundBox.height);
    w.EndField();
    DumpSnaps(w, obj);
    DumpAttaches(w, obj);
    DumpConnects(w, obj);
    DumpProps(w, obj, console);
    w.out += ")";
    w.NewLine();
}

void Emit(const std::string& text, FILE* stream)
{
    if (stream == stdout || stream == stderr)
        zprintf("%s", text.c_str());
    else
        std::fputs(text.c_str(), stream);
}

void CollectObject(Snapper* obj, void* data)
{
    static_cast<std::vector<Snapper*>*>(data)->push_back(obj);
}

}  // namespace

void DumpSnapper(const Snapper* obj, FILE* stream)
{
    if (!obj) return;
    Writer w;
    DumpRecord(w, obj, stream == stdout || stream == stderr);
    Emit(w.out, stream);
}

void DumpObj(const Snapper* obj)
{
    std::string path = std::string(GetHomeDir()) + "/dump";
    FILE* file = FOpenStd(path.c_str(), "w");
    if (!file) {
        zprintf("DumpObj: can't open $ZRHOME/dump\n");
        return;
    }
    DumpSnapper(obj, file);
    FClose(file);
}

void DumpAll()
{
    std::string path = std::string(GetHomeDir()) + "/dump";
    FILE* file = FOpenStd(path.c_str(), "w");
    if (!file) {
        zprintf("DumpAll: can't open $ZRHOME/dump\n");
        return;
    }
    std::vector<Snapper*> objects;
    if (DrawingSlots().forEachObject) DrawingSlots().forEachObject(CollectObject, &objects);
    for (Snapper* obj : objects) DumpSnapper(obj, file);
    FClose(file);
}
