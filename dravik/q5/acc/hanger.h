// The coat hanger of the series: it hangs on a garment bar's ShelfHor line at a place free of
// the other hangers, carries what hangs on its down point, takes its 3D place from the bar and
// goes away when it hangs on nothing any more.
#pragma once

#include <cstdint>

struct Snapper;
struct SnapperClass;

void InitHangerClass();
int32_t IsHanger(Snapper* obj);
SnapperClass* SelectHanger(const char* toolboxPkg, int32_t a, int32_t b);
