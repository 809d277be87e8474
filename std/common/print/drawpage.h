// The drawing printout's rules that stand apart from any page: the scale that fits the drawing
// on the page, the logos' scales, the maker's logo beside the user's and the scale text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kernel/basic/geom.h"

// The page's margins round the drawing (metres): the title block sits in the lower one.
constexpr double kDrwLeftMargin = 0.003;
constexpr double kDrwRightMargin = 0.003;
constexpr double kDrwUpMargin = 0.003;
constexpr double kDrwDownMargin = 0.03;

// The scale number that makes the printable bounds fit the usable page (all in metres): the
// larger of the two ratios times 1.1, rounded up to a whole number; at least 1. A product that
// is a whole number within rounding noise stays that number.
int32_t FitToPageScale(double usableWidth, double usableHeight, double boundsWidth,
                       double boundsHeight);

// A logo printed at one of two heights: the box height when the image height times the default
// scale does not exceed it, else 1.8 box heights; the answer is that height over the image's.
double LogoScaleForHeight(double imageHeight, double defaultScale, double boxHeight);
// The same for a BMP file; the default scale when the file does not load.
double DrawingLogoScale(const char* file, double defaultScale);
double ListLogoScale(const char* file, double defaultScale);

// The maker's logo printed beside the user's logo: the expanded path of
// "$ZR_HOME/res/logos/velklogo_cmyk.bmp" when the user's logo is not that file (by name) and it
// can be read; else the empty text.
std::string GetMakerLogoFile(const char* userLogo);

// Today in the language's date format; the ISO form when the language has none loaded.
std::string PrintDateText();

// "1:n".
std::string PrintScaleText(int32_t n);

struct PixWindowRec;
struct PkgObject;
struct Snapper;

// One drawing page on the page window: the title block's values put into the print language,
// the template drawing.pss run for the page's furniture, then the drawing itself at the scale,
// the frame's area (with a frame) or the whole drawing. The page is begun and ended here unless
// a PDF page is open, which its caller begins and ends.
void PrintDrawingPage(PkgObject* pkg, PixWindowRec* px, Snapper* frame);
// The same page with the scale 1:n in its title block, whose drawing the caller draws.
void PrintDrawingPageWith(PkgObject* pkg, PixWindowRec* px, int32_t n,
                          const std::function<void()>& draw);
// The printable page of the window in metres.
void GetPrintPageSize(PixWindowRec* px, double* width, double* height);
// The box of every shown object of the current view that is printed.
RectValue GetPrintableViewBounds();
