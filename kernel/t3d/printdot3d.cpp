/*
 * Writes a Viz3I entity tree as indented, parenthesised text. PrintViz3I sets the shared
 * indentation to 0 and hands the tree to PrintViz3IEntity, which walks it with an explicit stack
 * and passes each mesh, square mesh and sphere to its own writer. The text gathers in one TextOut
 * and goes to the output file in large pieces, the last when the TextOut is destroyed, so the file
 * must stay open until the call returns.
 */
#include "kernel/t3d/printdot3d.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/basic/timer.h"
#include "kernel/t3d/viz3i.h"

namespace {

// Text gathered before it goes to the output file.
constexpr size_t kFlushBytes = 1 << 18;

// Shared by the writers below, so each must undo its own Indent calls before it returns.
int32_t gIndent = 0;

class TextOut {
public:
    ~TextOut() { Flush(); }

    void Flush()
    {
        WriteViz3IFile(text_.data(), text_.size());
        text_.clear();
    }
    void Text(const char* s) { text_ += s; }
    void Char(char c) { text_ += c; }
    void Blanks() { text_.append(static_cast<size_t>(gIndent), ' '); }
    void LineBreak()
    {
        // The size is tested only at line ends, so a piece can pass kFlushBytes by the length of a
        // line.
        text_ += '\n';
        if (text_.size() >= kFlushBytes) Flush();
    }
    void Int(int64_t value)
    {
        // The longest 64-bit value takes 20 characters. to_chars adds no terminating zero, so the
        // text is appended by its end pointer.
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_.append(digits, end);
    }
    void Name(const std::string& name)
    {
        text_ += '"';
        text_ += name;
        text_ += '"';
    }
    void Number(float value) { Int(Viz3ITextNumber(value)); }
    void Triple(float x, float y, float z)
    {
        Char('(');
        Number(x);
        Char(' ');
        Number(y);
        Char(' ');
        Number(z);
        Char(')');
    }

private:
    std::string text_;
};

// Held at 0 because Blanks casts the indentation to size_t, where a negative value would become a
// huge count.
void Indent(int32_t by) { gIndent = gIndent + by < 0 ? 0 : gIndent + by; }

bool IsWritten(const Viz3IEntity* e, int32_t onlyVisible)
{
    // A hidden entity is left out with all below it, since a block's children are stacked only
    // when the block itself is written.
    if (!e || (onlyVisible && !e->visible)) return false;
    return (e->kind >= kViz3IHeader && e->kind <= kViz3IPolygon) || e->kind == kViz3ISphere;
}

void WriteMesh(TextOut& out, const Viz3IEntity* e)
{
    const Viz3IMesh* mesh = GetViz3IMesh(e);
    const int32_t nv = CountViz3IMeshVertices(mesh);
    const int32_t np = mesh ? mesh->np() : 0;
    // Leaves before the first Indent, so an empty mesh writes nothing and does not shift the
    // entities after it.
    if (np == 0 || nv == 0) return;
    Indent(2);
    out.Blanks();
    // The header line has its blanks already, so this second step moves only the lists, which
    // stand two columns deeper than the closing parenthesis.
    Indent(2);
    out.Text("(Mesh ");
    out.Name(e->name);
    out.Char(' ');
    out.Int(np);
    out.Char(' ');
    out.Int(nv);
    out.LineBreak();

    out.Blanks();
    out.Char('(');
    for (int32_t i = 0; i < np; ++i) {
        // Thirty counts go on a line: the break falls before counts 30, 60 and so on.
        if (i > 0 && i % 30 == 0) {
            out.LineBreak();
            out.Blanks();
        } else {
            out.Char(' ');
        }
        out.Int(mesh->counts[i]);
    }
    out.Char(')');
    out.LineBreak();

    out.Blanks();
    out.Char('(');
    size_t corner = 0;
    for (int32_t i = 0; i < np; ++i) {
        for (int32_t k = 0; k < mesh->counts[i]; ++k) {
            out.Int(mesh->indices[corner++]);
            out.Char(' ');
        }
        if (i + 1 < np) {
            out.LineBreak();
            out.Blanks();
        }
    }
    out.Char(')');
    out.LineBreak();

    // Vertices with z negated; normals with x and y negated.
    const std::vector<float>& v = mesh->vertices;
    out.Blanks();
    out.Char('(');
    for (size_t i = 0; i < static_cast<size_t>(nv) * 3; i += 3) {
        out.Triple(v[i], v[i + 1], -v[i + 2]);
        out.LineBreak();
        out.Blanks();
    }
    out.Char(')');
    out.LineBreak();
    const std::vector<float>& n = mesh->normals;
    // Normals are optional: the list is left out unless there is one for each vertex.
    if (n.size() >= static_cast<size_t>(nv) * 3) {
        out.Blanks();
        out.Char('(');
        for (size_t i = 0; i < static_cast<size_t>(nv) * 3; i += 3) {
            // This is the normal mirrored in z, as the vertices are, and then reversed: (0, 0, 1)
            // stays (0, 0, 1), while (1, 0, 0) becomes (-1, 0, 0).
            out.Triple(-n[i], -n[i + 1], n[i + 2]);
            out.LineBreak();
            out.Blanks();
        }
        out.Char(')');
        out.LineBreak();
    }

    Indent(-2);
    out.Blanks();
    out.Char(')');
    out.LineBreak();
    Indent(-2);
}

void WriteSqrMesh(TextOut& out, const Viz3IEntity* e)
{
    const Viz3ISqrMesh* sqr = GetViz3ISqrMesh(e);
    if (!sqr) return;
    Indent(2);
    out.Blanks();
    out.Text("(SqrMesh ");
    out.Name(e->name);
    for (int32_t value : {sqr->mCount, sqr->mClosed, sqr->nCount, sqr->nClosed}) {
        out.Char(' ');
        out.Int(value);
    }
    out.LineBreak();
    Indent(2);
    out.Blanks();
    const std::vector<float>& p = sqr->points;
    // The test on i + 2 passes over an incomplete triple at the end and holds for an empty list
    // too.
    for (size_t i = 0; i + 2 < p.size(); i += 3) {
        if (i > 0) {
            out.LineBreak();
            out.Blanks();
        }
        out.Triple(p[i], p[i + 1], p[i + 2]);
    }
    if (!p.empty()) out.LineBreak();
    Indent(-2);
    out.Blanks();
    out.Char(')');
    out.LineBreak();
    Indent(-2);
}

void WriteSphere(TextOut& out, const Viz3IEntity* e)
{
    const Viz3ISphere* s = GetViz3ISphere(e);
    if (!s) return;
    out.Blanks();
    out.Text("(Sphere ");
    out.Name(e->name);
    out.Char(' ');
    out.Triple(s->x, s->y, s->z);
    out.Char(' ');
    out.Number(static_cast<float>(s->radius));
    out.Char(')');
    out.LineBreak();
}

}  // namespace

int32_t Viz3ITextNumber(float value)
{
    // Scaled as a double, so that 1.5 gives 150000 without single-precision loss. Values from
    // about 21474.84 units upwards stop at the largest 32-bit integer, and NaN becomes 0.
    const double scaled = static_cast<double>(value) * 100000.0;
    if (std::isnan(scaled)) return 0;
    if (scaled >= 2147483647.0) return 2147483647;
    if (scaled <= -2147483648.0) return -2147483647 - 1;
    return RoundToInt(scaled);
}

void PrintViz3I(const Viz3IEntity* entity, int32_t onlyVisible)
{
    if (!entity || !entity->payload) return;
    gIndent = 0;
    PrintViz3IEntity(entity, onlyVisible);
}

void PrintViz3IEntity(const Viz3IEntity* entity, int32_t onlyVisible)
{
    TextOut out;
    // Entities still to write; a null marks the end of the block opened before it.
    std::vector<const Viz3IEntity*> pending {entity};
    while (!pending.empty()) {
        const Viz3IEntity* e = pending.back();
        pending.pop_back();
        if (!e) {
            Indent(-2);
            out.Blanks();
            out.Char(')');
            out.LineBreak();
            continue;
        }
        if (!IsWritten(e, onlyVisible)) continue;
        switch (e->kind) {
        case kViz3IBlock: {
            const Viz3IBlock* b = GetViz3IBlock(e);
            if (!b) break;
            // A root block writes no line of its own; its children stand at the current
            // indentation.
            if (!b->root) {
                out.Blanks();
                out.Text("(Block ");
                out.Name(e->name);
                out.Char(' ');
                out.Triple(b->x, b->y, b->z);
                out.LineBreak();
                Indent(2);
                pending.push_back(nullptr);
            }
            // Stacked in reverse so that they come off in their own order. For children A and B
            // the stack holds null, B, A, which writes A, then B, then the closing parenthesis.
            pending.insert(pending.end(), b->children.rbegin(), b->children.rend());
            break;
        }
        case kViz3IMesh:
            WriteMesh(out, e);
            break;
        case kViz3ISqrMesh:
            WriteSqrMesh(out, e);
            break;
        case kViz3ISphere:
            WriteSphere(out, e);
            break;
        default:
            break;
        }
    }
}
