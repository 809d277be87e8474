// Sizes that belong to the screen rather than to the plan (pick bands, arrow heads, construction
// marks) are given for the scale 1:50 and follow the drawing's scale, so that they keep their size
// on paper and on screen at any zoom. The standard package's objects and the drawing packages
// above it share this one scaling.
#pragma once

// size / 50 x n, n the print zoom while printing or exporting a DWG, else the current view's
// scale denominator (0 without a current view).
double ScaleByViewZoom(double size);
