// A small test package, never shipped: package "TestPkg" with two box classes a user inserts
// from its toolbox page. A box snaps to other boxes edge to edge and is priced per article from
// the package's price table, so the drawing's total shows in the status bar.
#pragma once

#include <cstdint>

struct SnapperClass;

constexpr const char* kTestPkgName = "TestPkg";

// One class of the package: its name, size in metres and article of the price table.
struct TestBoxKind {
    const char* className;
    double width, depth, height;
    const char* article;
};
const TestBoxKind* GetTestBoxKinds(int32_t* count);

// The package's creator (in the program's list of linked packages).
void InitTestPkg();
// The classes, made on their first lookup; null for a name that is not one of them.
SnapperClass* GetTestBoxClass(const char* className);
