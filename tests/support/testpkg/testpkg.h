// A small test package, never shipped: package "TestPkg" with two box classes a user inserts
// from its toolbox page. A box snaps to other boxes edge to edge and is priced per article from
// the package's price table, so the drawing's total shows in the status bar.
#pragma once

#include <cstdint>

struct SnapperClass;
struct Snapper;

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
// The package's resource folder (res/testpkg of the installation), also the tests' series'.
struct PkgObject;
char* TestPkgResFolder(PkgObject* pkg, char* buffer);
// The classes, made on their first lookup; null for a name that is not one of them.
SnapperClass* GetTestBoxClass(const char* className);

// The stretchable shelf: its side handles stretch its width in whole steps between the narrowest
// and the widest width, the other side staying in place; each width is an article of the price
// table, "<article>-<width in cm>". Drawn in its own colours (0x00RRGGBB), unlike the boxes.
constexpr TestBoxKind kTestShelf = {"TestShelf", 0.8, 0.4, 0.5, "T-300"};
constexpr double kTestShelfStep = 0.1;
constexpr double kTestShelfMinWidth = 0.4;
constexpr double kTestShelfMaxWidth = 2.0;
constexpr unsigned kTestShelfColour = 0x96BEDE;
constexpr unsigned kTestShelfLineColour = 0x1E3C5A;
// Registers the class (made on its first lookup) and the size properties it needs.
void InitTestShelfClass();
// The shelf's entry on the package's toolbox page.
void AddTestShelfEntry(const char* pkgName);
double GetTestShelfWidth(const Snapper* obj);
// Sets the width outside a drag, on the step grid and within the limits, as one undo step.
void ChangeTestShelfWidth(Snapper* obj, double width);

// The standard package's objects on the page, in this order, two to a row below its own.
constexpr const char* kTestStdClasses[] = {"QuenbyText", "NewPicture", "NewMirror",
                                           "Picture",    "Mirror",     "Fireex",
                                           "Grid",       "Room",       "RectRoom"};
// Background bitmaps and images, the logo and the snapshot, offered below them when the program
// is started with "pictures".
constexpr const char* kTestPictureClasses[] = {"Bitmap", "Image", "OstravendLogo", "SnapShot"};
void AddTestStdEntries(const char* pkgName);
// The stairs of the wall package (the family, straight and winding stairs), offered below them
// when the program is started with "stairs".
constexpr const char* kTestStairsClasses[] = {"NewStairs", "Landing", "Banister",
                                              "Ramp",      "Stairs",  "RoundStair"};
// The camera, the isometric marker, two solids of
// the standard package and the spotlight and sun, offered below them when the program is started
// with "camera".
constexpr const char* kTestCameraClasses[] = {"Olympus_OM1", "IsometricView", "Box3D",
                                              "Cylinder3D",  "Spotlight",     "Sun"};
