// The insert-transform stack.
#include "std/common/acad/transform.h"

#include <cmath>
#include <vector>

#include "std/common/acad/ocs.h"

namespace {

// Keeps one static stack of insert placements. A push multiplies the insert's own matrix onto the
// top element's, so the top alone maps block coordinates to the drawing's; only the recursion test
// scans the whole stack. Each push that returned 1 needs one pop, in reverse order.
std::vector<ACad3InsertElement>& Stack()
{
    static std::vector<ACad3InsertElement> stack;
    if (stack.empty()) stack.emplace_back();
    return stack;
}

ACad3Transform Make(const double rows[3][4])
{
    ACad3Transform t;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 4; j++) t.m[i][j] = rows[i][j];
    return t;
}

}  // namespace

ACad3Point ACad3Transform::Apply(const ACad3Point& p) const
{
    double out[3];
    for (int i = 0; i < 3; i++) out[i] = m[i][0] * p.x + m[i][1] * p.y + m[i][2] * p.z + m[i][3];
    return {out[0], out[1], out[2]};
}

ACad3Transform ACad3Transform::Then(const ACad3Transform& inner) const
{
    ACad3Transform r;
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 4; j++) {
            double v = 0;
            // The implied bottom row is 0 0 0 1, so only column 3 adds this transform's own shift:
            // scale 2 and shift 5 after an inner shift of 3 gives 2 * 3 + 5 = 11.
            for (int k = 0; k < 3; k++) v += m[i][k] * inner.m[k][j];
            r.m[i][j] = v + (j == 3 ? m[i][3] : 0);
        }
    }
    return r;
}

const ACad3InsertElement& GetInsertTransform() { return Stack().back(); }

int32_t IsBlockBeingExpanded(const ACad3BlockRec* block)
{
    for (const auto& e : Stack())
        if (block && e.block == block) return 1;
    return 0;
}

int32_t PushInsertContext(const ACad3Ent* insert, const ACad3BlockRec* block, int32_t column,
                          int32_t row, const ACad3LayerRec* insertLayer)
{
    if (!insert || !insert->payload || IsBlockBeingExpanded(block)) return 0;
    const ACad3Payload& p = *insert->payload;
    const ACad3Ocs o = GetOcsMatrix(insert->header.extrusion);
    const double ocs[3][4] = {
        {o.ax.x, o.ay.x, o.n.x, 0}, {o.ax.y, o.ay.y, o.n.y, 0}, {o.ax.z, o.ay.z, o.n.z, 0}};
    const double c = std::cos(p.d[3]), s = std::sin(p.d[3]);
    // With a quarter turn and column spacing 10, column 1 has dx = 10 and lands 10 up in y.
    const double dx = column * p.d[5], dy = row * p.d[4];
    // Insertion point and rotation; the cell offset turns with the insert but is not scaled.
    const double place[3][4] = {{c, -s, 0, p.p[0].x + c * dx - s * dy},
                                {s, c, 0, p.p[0].y + s * dx + c * dy},
                                {0, 0, 1, p.p[0].z}};
    const ACad3Point base = block ? block->base : ACad3Point {};
    // The base point must land on the insertion point: base x 2 at scale 3 gives 3 * 2 - 6 = 0.
    const double scale[3][4] = {{p.d[0], 0, 0, -p.d[0] * base.x},
                                {0, p.d[1], 0, -p.d[1] * base.y},
                                {0, 0, p.d[2], -p.d[2] * base.z}};
    ACad3InsertElement e;
    e.forward = Stack().back().forward.Then(Make(ocs).Then(Make(place)).Then(Make(scale)));
    e.insert = insert;
    e.insertLayer = insertLayer;
    e.block = block;
    Stack().push_back(e);
    return 1;
}

void PopInsertContext()
{
    // The bottom element stays, so an extra pop changes nothing.
    if (Stack().size() > 1) Stack().pop_back();
}

void ClearInsertTransforms()
{
    Stack().clear();
    Stack().emplace_back();
}

ACad3InsertContext GetInsertColorContext()
{
    const ACad3InsertElement& e = Stack().back();
    return {e.insert ? 1 : 0, e.insert, e.insertLayer};
}

const ACad3LayerRec* GetEntityLayer(const ACad3Ent* ent)
{
    auto* layer = ent ? GetItemAs<ACad3LayerRec>(ent->header.layer, kACad3LayerItem) : nullptr;
    const ACad3InsertElement& e = Stack().back();
    // WalkACad3Insert asks for the insert's layer before pushing it, so nested inserts on "0" pass
    // the outer insert's layer inwards.
    if (layer && e.insert && layer->name == "0") return e.insertLayer;
    return layer;
}
