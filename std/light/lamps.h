// The table and floor lamps: Lamp (round shade), Lamp2 (desk lamp with an arm), Saucer (a glass
// bowl whose radius stretches), FloorLamp, FloorLamp2 (an uplighter), SwingFloor (lights down
// and up) and ZigZag (small). In the plan each is a small symbol in its surfaces' colours; it
// stands on what it is dropped on and lights the render from above that level; its body in the
// render is built from the symbol's sizes and the light's height and casts no shadow.
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Snapper;

void InitLampClass();
void InitLamp2Class();
void InitSaucerClass();
void InitFloorLampClass();
void InitFloorLamp2Class();
void InitSwingFloorClass();
void InitZigZagClass();

// Lamp's toolbox picture: the package's default toolbox item.
Graph* MakeLampToolboxPicture();
// The radius handle of a stretchable round lamp (the other three handles inactive).
Snap* MakeRadiusLampSnaps(Snap* list, double radius);
