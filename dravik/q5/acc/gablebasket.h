// The gable basket: four wire rings of growing length stacked down a gable and three bent cross
// wires; its context menu's bag entry, which it shares with the laundry basket, and the switch of
// the bag behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/acc/gablefamily.h"
#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snapper;
struct SnapperClass;
struct pseq;

void DefineGableBasketClass();
// The class's toolbox entry on the page (elevation layer).
SnapperClass* SelectGableBasket(const char* toolboxPkg, int32_t a, int32_t b);
// Ring k (0 to 3): its level and length.
double GableBasketRingZ(int32_t k);
double GableBasketRingLength(int32_t k);
// The back bar and far-end bar of a ring; the near-end bar and the front bar.
std::vector<GableBar> GableBasketRingBack(double x, double y, double z, double L, double d,
                                          double T);
std::vector<GableBar> GableBasketRingFront(double x, double y, double z, double L, double d,
                                           double T);
Graph* DrawGableBasketRingBack(double x, double y, double z, double L, double d, double T,
                               rgb colour);
Graph* DrawGableBasketRingFront(double x, double y, double z, double L, double d, double T,
                                rgb colour);
// The j-th cross wire (1 to 3): its four model points.
void GableBasketCrossWire(double w, double d, int32_t isLeft, int32_t j, Point3Value out[4]);
// BackSide (the ring backs), CenterSheet (the cross wires), InFront (the ring fronts).
Graph* DrawGableBasket25D(double w, double d, double h, int32_t isLeft, rgb colour);
Graph* MakeGableBasketGraph(int32_t unused, Snapper* basket);
Graph* MakeGableBasketGraph2(int32_t unused, Snapper* basket);
Attach* MakeGableBasketAttaches(Attach* list, Snapper* basket);
void GableBasketReshape(Snapper* basket);
// A separator and the bag entry, checked while the object has its bag.
void GableBasketContextMenu(Snapper* obj, pseq* items);
// The bag entry's work: the selected object's HasBag switched (one undo step, the drawing
// changed) and the object drawn again; nothing for an object without the property.
void ToggleHasBag();
