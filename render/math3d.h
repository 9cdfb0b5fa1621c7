// The renderer's small matrix library. Points are row vectors; a
// translation sits in row 3.
#pragma once
#include "board/glide.h"

typedef float Matrix[4][4];

void MatMakeXRot(Matrix m, float radians);
void MatMakeYRot(Matrix m, float radians);
void MatMakeZRot(Matrix m, float radians);
void MatMakeIdent(Matrix m);
void MatMultMat(Matrix m, Matrix n, Matrix result);  // result may be m or n
void PointMatMult(GrVertex* result, const GrVertex* v, Matrix m);
void PointMatMultxz(GrVertex* result, const GrVertex* v, Matrix m);
void PointMatMultyz(GrVertex* result, const GrVertex* v, Matrix m);
void SetIntelPrecision(void);
