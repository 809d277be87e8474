// The wood-front cabinets: four carcasses that hang in a bay without a door of their own, and the
// eleven fronts (wood doors, a wood door pair, drawer fronts and glass doors in the carcasses'
// four sizes) that the user puts on them. A front snaps onto a carcass only when it is as wide
// and as high within 0.03 (a carcass stands 0.024 higher than its fronts), and from then on its
// carcass draws it in the carcass's own size; the front keeps its own finish, open state and
// article. A front left alone goes.
#pragma once

#include <cstdint>

struct Snapper;

void InitCabinetWoodSepFront83x39Class();
void InitCabinetWoodSepFront44x113Class();
void InitCabinetWoodSepFront63x57Class();
void InitCabinetWoodSepFront44x39Class();

void InitCabinetWSF44x113DoorClass();
void InitCabinetWSF83x39DoorsClass();
void InitCabinetWSF83x39DrawersClass();
void InitCabinetWSF63x57DoorClass();
void InitCabinetWSF63x57DrawersClass();
void InitCabinetWSF44x39DoorClass();
void InitCabinetWSF44x39DrawersClass();
void InitCabinetWSF44x113GlassDoorClass();
void InitCabinetWSF83x39GlassDoorsClass();
void InitCabinetWSF63x57GlassDoorClass();
void InitCabinetWSF44x39GlassDoorClass();

// The carcass classes and the front classes in their order.
const char* const* DravikQ5WoodSepCabinetNames(int32_t* count);
const char* const* DravikQ5WoodSepFrontNames(int32_t* count);

// The front on the carcass's CabinetFront point, or null.
Snapper* DravikQ5GetCabinetFront(const Snapper* carcass);
// 1 when a front of that width and height fits a carcass of this one's: both within 0.03.
int32_t DravikQ5WoodSepFits(double frontW, double frontH, double carcassW, double carcassH);

// Menu callbacks on the selected carcass (or the carcass of a selected shelf): its front's
// IsOpenL or IsOpenR toggled.
void DravikQ5ToggleCabinetDoorLeft();
void DravikQ5ToggleCabinetDoorRight();
