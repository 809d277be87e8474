// Lights, background, foreground and fog: the kit shaders that light a 3D scene and fill what
// lies behind it and in front of it, each made with LiShaderCreate and set argument by argument.
// Also the scene state that belongs to them: the scratch light list through which each object
// hands over its lights, the one ambient light, the current background and foreground, the light
// offset and the scattering flag.
//
// Light shaders are kit handles; sequences of them are `seq`s of 32-bit handles, the form the
// kit's shader lists take.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "libs/lads/lads.h"

struct seq;

// The scratch light list: made when missing and emptied (the lights it named are not touched),
// filled by the objects' light slots, read by the scene builder.
void ResetLightList3D();
void AppendLight3D(LtHandle light);
seq* GetLightList3D();
// Added to the points of spot, point and goniometric lights made afterwards.
void PutLightOffset3D(double x, double y, double z);
// Given to scene spot lights as their "scattering" argument.
void PutLightScattering3D(int32_t flag);

// Light makers: the new light shader, or 0 without the renderer. Angles in radians.
LtHandle NewSpotLight3D(double x, double y, double z, double tx, double ty, double tz,
                        double coneAngle, double intensity, rgb colour, int32_t shadowResolution,
                        int32_t shadows, int32_t sharp);
LtHandle NewLampSpotLight3D(double x, double y, double z, double tx, double ty, double tz,
                            double coneAngle, double intensity, rgb colour,
                            int32_t shadowResolution, int32_t shadows, int32_t sharp);
LtHandle NewNamedSpotLight3D(double x, double y, double z, double tx, double ty, double tz,
                             double coneAngle, double intensity, const char* colourName,
                             int32_t shadowResolution);
LtHandle NewDistantLight3D(double dx, double dy, double dz, double intensity, rgb colour,
                           int32_t shadowResolution, int32_t shadows, int32_t sharp);
LtHandle NewPointLight3D(double x, double y, double z, double intensity, rgb colour,
                         int32_t shadowResolution, int32_t shadows, int32_t sharp);
LtHandle NewNamedPointLight3D(double x, double y, double z, double intensity,
                              const char* colourName);
// The data file's name must stay alive as long as the light: the kit keeps the text.
LtHandle NewGoniometricLight3D(const char* dataFile, double x, double y, double z, double tx,
                               double ty, double tz, double ex, double ey, double ez,
                               double intensity);
// "cone delta angle" = factor x the light's current "cone angle".
void PutSpotEdge3D(LtHandle light, double factor);
// The light's fall-off with distance: 0 none, 1 linear, 2 the inverse square.
void PutLightFallOff3D(LtHandle light, int32_t kind);

// The ambient light: made at the kit's start and after every reset.
void InitAmbientLight3D();
// The ambient light while it is on, else 0.
LtHandle GetAmbientLight3D();
void PutAmbientOn3D(int32_t flag);
void PutAmbientIntensity3D(double intensity);
void PutAmbientColour3D(rgb colour);

// Shadows of every light but the ambient one; destroying lights empties the sequence and forgets
// the ambient light when the sequence held any light.
void CreateShadows3D(seq* lights);
void DestroyShadows3D(seq* lights);
void DestroyLights3D(seq* lights);
// The scratch list and the ambient light go (3D reset and the program's end).
void FreeLights3D();

// Backgrounds.
LtHandle NewColourBackground3D(rgb colour);
LtHandle NewWhiteBackground3D();
LtHandle NewLightGreyBackground3D();
LtHandle NewClearSkyBackground3D();
LtHandle NewCloudsBackground3D(int32_t detail);
LtHandle NewGraduatedBackground3D();
LtHandle NewNoBackground3D();
LtHandle NewImageBackground3D(const char* file);
LtHandle NewScaledImageBackground3D(const char* file, double rotation, double softness,
                                    int32_t keepAspect);
// Installs a new background, destroying the one before; never pass the one installed.
void PutBackground3D(LtHandle shader);
void ClearBackground3D();

// Foregrounds. Colour names: "White", "Red", "Green", "Blue", "Yellow".
LtHandle NewSnowForeground3D(const char* colourName);
LtHandle NewFogForeground3D(const char* colourName, double distance, double maxDensity,
                            int32_t ignoreBackground);
LtHandle NewGroundFogForeground3D(const char* colourName, double distance, double maxDensity,
                                  double height, int32_t ignoreBackground);
LtHandle NewScatteringForeground3D(double density);
LtHandle NewMediumForeground3D(const char* medium, double density);
LtHandle NewNoForeground3D();
void PutForeground3D(LtHandle shader);
void ClearForeground3D();

// Argument setters of the background makers: a colour with the text check, a float and an
// integer with the argument check.
void PutShaderColour3D(LtHandle shader, const char* argument, double red, double green,
                       double blue);
void PutShaderFloat3D(LtHandle shader, const char* argument, double value);
void PutShaderInt3D(LtHandle shader, const char* argument, int32_t value);
