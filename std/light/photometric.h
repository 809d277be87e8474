// The Vind, Edge and Bravo ceiling lamps: Vind a small round lamp with two spots, Edge and Bravo
// long luminaires whose light comes from the measured distribution of
// std/res/light/t3d/isolux/edgeI620328LTL.CB1 (doc/photometry.md), aimed straight down and
// turned with the lamp. A distribution that cannot be read is said once; those lamps then add
// no light.
#pragma once

void InitVindClass();
void InitEdgeClass();
void InitBravoClass();

// The distribution the Edge and Bravo lamps read; null: the shipped one under ZR_HOME.
void SetLightDistributionFile(const char* path);
