// Gamma correction of the screen's line colours, one gamma per channel: the test chart
// GammaCorrection (the reference picture rgb.bmp with a red, a green and a blue patch over it)
// and its dialog with a slider and a text field per channel. OK makes the sliders' values the
// screen gamma and the preferences "GammaRed", "GammaGreen" and "GammaBlue" of "ZR"; Cancel puts
// the gamma back as the chart found it. Either way the chart goes; it is never printed.
#pragma once

#include <cstdint>

struct Snapper;

void DefineGammaCorrectionClass();
int32_t IsGammaCorrection(const Snapper* obj);

// A gamma is kept within 0.1 to 10; a number that is none (NaN, infinity) is 1.
double LimitGamma(double gamma);
// The patch's channel byte for a gamma in thousandths: 256 x (127/256)^(1/gamma), low 8 bits.
int32_t GammaPatchByte(int32_t thousandths);
// The screen gamma of a channel (0 red, 1 green, 2 blue) in thousandths.
int32_t GetScreenGamma(int32_t channel);
void SetScreenGamma(int32_t channel, double gamma);

void ShowGammaCorrectionPopup();
// The dialog's work as its widgets call it: a slider moved (channel, thousandths), a text typed,
// Default, OK and Cancel.
void SetGammaPatch(int32_t channel, int32_t thousandths);
void OnGammaText(int32_t channel, const char* text);
int32_t OnGammaDefault();
int32_t OnGammaOk();
int32_t OnGammaPopupCancel();
