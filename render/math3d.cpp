// Placeholder.
#include "render/math3d.h"
void MatMakeXRot(Matrix, float) {}
void MatMakeYRot(Matrix, float) {}
void MatMakeZRot(Matrix, float) {}
void MatMakeIdent(Matrix) {}
void MatMultMat(Matrix, Matrix, Matrix) {}
void PointMatMult(GrVertex*, const GrVertex*, Matrix) {}
void PointMatMultxz(GrVertex*, const GrVertex*, Matrix) {}
void PointMatMultyz(GrVertex*, const GrVertex*, Matrix) {}
void SetIntelPrecision(void) {}
