// The main window's title of the product: the maker, the kernel's drawing-file version, the
// product's name and the version of its edition (with the product data version beside it except
// in the light edition), so that it names the versions a drawing's preview gives.
#pragma once

#include "kernel/pkg/pkg.h"

// buffer: kDravikTitleSize bytes.
enum {
    kDravikTitleSize = 260
};
char* DravikFormatTitle(char* buffer);
// Slot: the title of the main window.
char* DravikGetMainTitle(PkgObject* pkg, char* buffer);
