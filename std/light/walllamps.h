// The wall lamps: WallLamp1 (a flat shell) and Lampett (a shade on a bracket). Their one snap
// faces the wall, so the walls' side lines take them; away from a wall they lie on a superdraw
// line near the pointer once that search is there. Their lights shine into the room, whichever
// way the wall runs; their bodies in the render cast no shadow.
#pragma once

void InitWallLamp1Class();
void InitLampettClass();
