// The 3D kernel's small arithmetic in single precision, as the renderer stores vertex data:
// points and vectors of three floats and affine matrices of twelve floats, laid out and read like
// the kernel's double CMatrix4x3 (rows of the 3 x 3 part, then the translation row; a point is a
// row vector, p' = p R + t). Sums and products are formed in double and stored as floats.
// Angles are radians. New matrices and points belong to the caller (FreeMatrix3D, FreePoint3f).
#pragma once

#include <cstdint>

struct Point3f {
    float x;
    float y;
    float z;
};

struct Matrix3D {
    float m[12];
};

// Constructors: each a new matrix.
Matrix3D* NewMatrix3D();
Matrix3D* CopyMatrix3D(const Matrix3D* matrix);
Matrix3D* TranslationMatrix3D(double x, double y, double z);
Matrix3D* ScaleMatrix3D(double sx, double sy, double sz);
Matrix3D* RotYMatrix3D(double angle);
// A then B: a point mapped by the product is mapped by A first.
Matrix3D* MultMatrix3D(const Matrix3D* a, const Matrix3D* b);
void FreeMatrix3D(Matrix3D* matrix);

// In-place changes.
void AddTranslationMatrix3D(Matrix3D* m, double x, double y, double z);  // translate after M
void PreTranslateMatrix3D(Matrix3D* m, double x, double y, double z);    // translate before M
void PostScaleMatrix3D(Matrix3D* m, double sx, double sy, double sz);    // M S
void PreScaleMatrix3D(Matrix3D* m, double sx, double sy, double sz);     // S M
void PostRotZMatrix3D(Matrix3D* m, double angle);                        // M Rz
void PreRotZMatrix3D(Matrix3D* m, double angle);                         // Rz M

// Determinant of the 3 x 3 part.
double DetMatrix3D(const Matrix3D* m);
// The inverse of the affine map as a new matrix; a determinant below 1e-10 is reported and the
// identity answered.
Matrix3D* InvertMatrix3D(const Matrix3D* m);
// 1 when all twelve entries differ by less than 0.00001.
int32_t EqualMatrix3D(const Matrix3D* a, const Matrix3D* b);
// Four lines on the debug console.
void PrintMatrix3D(const Matrix3D* m);

// Points.
Point3f* NewPoint3f(double x, double y, double z);
Point3f* CopyPoint3f(const Point3f* p);
void FreePoint3f(Point3f* p);
void TransformPoint3f(Point3f* out, const Point3f* p, const Matrix3D* m);  // p R + t
void RotatePoint3f(Point3f* out, const Point3f* p, const Matrix3D* m);     // p R

// The angle between u and v in [0, pi]. A vector shorter than 1e-10 counts as at right angles
// (pi / 2, flag clear); only undefined input (not a number) sets the flag and answers 0.
double AngleBetween3D(const Point3f* u, const Point3f* v, int32_t* undefined);
// The turning angle of the path a -> b -> c at b: 0 for a straight continuation.
double AngleAtVertex3D(const Point3f* a, const Point3f* b, const Point3f* c, int32_t* undefined);
