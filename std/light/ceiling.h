// The ceiling lamps: Plafond (a flat round fitting), CeilingLamp1 (a round ceiling lamp),
// SwingPendel (a pendant), PlantLamp (a hanging spot whose cone lights a circle on the floor of
// a radius that stretches; the circle shows while the lamp is selected) and Crystal1 (a
// chandelier). Their lights hang from the light height, whatever they are dropped on; the
// render shows a body built from the symbol's sizes that casts no shadow.
#pragma once

struct Snapper;

void InitPlafondClass();
void InitCeilingLamp1Class();
void InitSwingPendelClass();
void InitPlantLampClass();
void InitCrystal1Class();

// The radius panel of a lamp whose lit circle stretches: "LightRadius" and its value.
void BeginLightRadiusDisplay(Snapper* lamp);
