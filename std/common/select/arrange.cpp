// Align and distribute.
#include "std/common/select/arrange.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "kernel/basic/hash.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/undo/undo.h"
#include "std/common/select/multisel.h"

namespace {

// Aligns or distributes the parts of a multi-selection, moving each connected cluster as one
// piece. BreakIntoClusters breaks the selection's links and records, for each cluster, one object
// that stands for it and its box at that moment. MoveCluster then shifts the clusters by amounts
// taken from those boxes or from DistributeLowers, which is pure arithmetic. Every path that broke
// the links has to call Restore, and a finished command then ends the undo step.
struct Cluster {
    Snapper* head;
    RectValue box;
};

// The far ends of the multi-selection's links, one per cluster, with the links broken so that
// each connected set is that cluster alone. The links stay broken until Restore.
std::vector<Cluster> BreakIntoClusters(Snapper* multi)
{
    std::vector<Snapper*> heads;
    for (Connect* c = multi->connect ? multi->connect->next : nullptr; c; c = c->next)
        if (c->zgroup == &zg::MultiSelect && GetConnectObj(c)) heads.push_back(c->other);
    SetConnectsBrokenByGroup(multi, &zg::MultiSelect, 1);
    std::vector<Cluster> clusters;
    HashSet* handled = NewHash(64);
    for (Snapper* o : heads) {
        // Several links may lead into one connected set. The first object met stands for the set
        // and the others are skipped, so no cluster is moved twice.
        if (IsInHashSet(handled, reinterpret_cast<intptr_t>(o))) continue;
        pseq* set = GetConnectedSet(o, 1, 0, 0, 1);
        for (int i = set ? set->first : 0; set && i <= set->last; i++) {
            auto* m = static_cast<Snapper*>(GetPSeq(set, i));
            if (IsFullyAlive(m)) PutHashSet(handled, reinterpret_cast<intptr_t>(m));
        }
        if (set) DeleteSeq(set);
        // Measured while the links are broken; otherwise the box would cover the whole selection.
        clusters.push_back({o, GetConnectedBoundBox(o)});
    }
    DeleteHash(handled);
    return clusters;
}

void Restore(Snapper* multi) { SetConnectsBrokenByGroup(multi, &zg::MultiSelect, 0); }

// Needs the links still broken, or the set would hold the whole selection. Each living member is
// recorded for undo before anything moves, so that undo has the old places.
void MoveCluster(Snapper* head, PointValue by)
{
    pseq* set = GetConnectedSet(head, 1, 0, 0, 1);
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* m = static_cast<Snapper*>(GetPSeq(set, i));
        if (IsFullyAlive(m)) UndoChangeObj(m);
    }
    if (set) DeleteSeq(set);
    EraseConnectedSet(head);
    MoveConnected(head, by, 0);
}

double Lower(RectValue r, bool x) { return x ? r.x : r.y; }
double Size(RectValue r, bool x) { return x ? r.width : r.height; }

void Distribute(bool x, bool centres)
{
    Snapper* multi = GetMultiSelectObj();
    if (!multi) return;
    std::vector<Cluster> clusters = BreakIntoClusters(multi);
    // The two outer clusters keep their places, so with fewer than three there is nothing to
    // spread. The links still have to be restored, but no undo step is ended as nothing moved.
    if (clusters.size() < 3) {
        Restore(multi);
        return;
    }
    std::vector<double> lowers, sizes;
    for (const Cluster& c : clusters) {
        lowers.push_back(Lower(c.box, x));
        sizes.push_back(Size(c.box, x));
    }
    const std::vector<double> target = DistributeLowers(lowers, sizes, centres ? 1 : 0);
    for (size_t i = 0; i < clusters.size(); i++) {
        // The cluster's box at this moment: a move before may have carried it.
        const RectValue now = GetConnectedBoundBox(clusters[i].head);
        const double d = target[i] - Lower(now, x);
        // The exact comparison works because DistributeLowers starts from a copy of the lowers and
        // leaves the outer clusters' values untouched.
        if (target[i] == lowers[i]) continue;
        MoveCluster(clusters[i].head, x ? MakePoint(d, 0) : MakePoint(0, d));
    }
    Restore(multi);
    EndUndoStep();
}

}  // namespace

std::vector<double> DistributeLowers(const std::vector<double>& lowers,
                                     const std::vector<double>& sizes, int32_t centres)
{
    const size_t n = lowers.size();
    std::vector<double> out = lowers;
    // Too few clusters, or lists of different length, give the lowers back unchanged.
    if (n < 3 || sizes.size() != n) return out;
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Ordered by the lower coordinate to 0.1 mm, so that clusters lined up by hand count as one
    // column whatever their rounding noise.
    auto key = [&](size_t i) { return std::floor(lowers[i] * 10000 + 0.5); };
    // Lowers 1.00001 and 1.00004 both get the key 10000 and count as equal; the stable sort then
    // keeps them in the order they came in.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });
    // Lowers 0, 1, 8 with sizes of 2 have centres 1, 2, 9. The middle centre goes to 1 + 8 / 2 =
    // 5, so its lower becomes 4.
    if (centres) {
        double lo = lowers[0] + sizes[0] / 2, hi = lo;
        for (size_t i = 0; i < n; i++) {
            lo = std::fmin(lo, lowers[i] + sizes[i] / 2);
            hi = std::fmax(hi, lowers[i] + sizes[i] / 2);
        }
        for (size_t k = 1; k + 1 < n; k++) {
            const size_t i = order[k];
            out[i] = lo + k * (hi - lo) / (n - 1) - sizes[i] / 2;
        }
        return out;
    }
    // p becomes the smallest upper edge and q the greatest lower edge; the space between them is
    // shared out. For lowers 0, 3, 10 and sizes 2, 1, 4 that is p = 2 and q = 10.
    double p = lowers[0] + sizes[0], q = lowers[0];
    for (size_t i = 0; i < n; i++) {
        p = std::fmin(p, lowers[i] + sizes[i]);
        q = std::fmax(q, lowers[i]);
    }
    double middle = 0;
    for (size_t k = 1; k + 1 < n; k++) middle += sizes[order[k]];
    // In that example the gap is (10 - 2 - 1) / 2 = 3.5 and the middle cluster goes to 5.5. If the
    // middle clusters do not fit, the gap is negative and neighbours overlap by equal amounts.
    const double gap = (q - p - middle) / (n - 1);
    double e = p;
    for (size_t k = 1; k + 1 < n; k++) {
        const size_t i = order[k];
        out[i] = e + gap;
        e = out[i] + sizes[i];
    }
    return out;
}

void AlignMultiSelect(int32_t kind)
{
    Snapper* multi = GetMultiSelectObj();
    if (!multi) return;
    // Taken once before any cluster moves, so that all of them align to the same edges.
    const RectValue s = GetGroupBoundBox(multi);
    // The clusters are computed once, before the first move, so every box is the original one.
    for (const Cluster& c : BreakIntoClusters(multi)) {
        PointValue by = MakePoint(0, 0);
        switch (kind) {
        // With the selection's left edge at 1 and a cluster's at 4, the cluster moves by -3.
        case kAlignLeft:
            by.x = s.x - c.box.x;
            break;
        case kAlignRight:
            by.x = (s.x + s.width) - (c.box.x + c.box.width);
            break;
        // Up aligns to the smaller y, since y grows downwards.
        case kAlignUp:
            by.y = s.y - c.box.y;
            break;
        case kAlignDown:
            by.y = (s.y + s.height) - (c.box.y + c.box.height);
            break;
        // An unknown kind leaves the shift at zero, but the clusters still pass through
        // MoveCluster and the undo step is still ended.
        default:
            break;
        }
        MoveCluster(c.head, by);
    }
    Restore(multi);
    EndUndoStep();
}

void AlignMultiSelectLeft() { AlignMultiSelect(kAlignLeft); }
void AlignMultiSelectRight() { AlignMultiSelect(kAlignRight); }
void AlignMultiSelectUp() { AlignMultiSelect(kAlignUp); }
void AlignMultiSelectDown() { AlignMultiSelect(kAlignDown); }

int32_t CanDistribute()
{
    Snapper* multi = GetMultiSelectObj();
    return multi && CountMultiSelectLinks(multi) > 1 ? 1 : 0;
}

// Centers spaces the centres evenly, while Edges makes the gaps between neighbours equal, which
// differs as soon as the sizes do.
void DistributeCentersX() { Distribute(true, true); }
void DistributeEdgesX() { Distribute(true, false); }
void DistributeCentersY() { Distribute(false, true); }
void DistributeEdgesY() { Distribute(false, false); }
