// The wardrobes' class test.
#include "dravik/q5/cabinets/wardrobe.h"

#include "dravik/q5/classref.h"

int32_t DravikIsWardrobe(const Snapper* obj) { return DravikQ5IsA(obj, "EWardrobeGlass"); }
