/* What the sources of this folder take from their libraries' internal
 * headers: access to the words of a float or double, a way to evaluate an
 * expression for its floating-point exceptions alone, and the reduction and
 * kernel functions that sin.c, cos.c and rem_pio2.c share. */
#ifndef QTX_MATHLIB_MSUN_H
#define QTX_MATHLIB_MSUN_H

#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

/* The sources round every operation to its own type; a target that keeps
 * excess precision (x87) would give other bits. */
#if FLT_EVAL_METHOD != 0
#error "mathlib needs FLT_EVAL_METHOD 0 (SSE2, WebAssembly): other bits otherwise"
#endif

#define predict_false(x) __builtin_expect(!!(x), 0)

static inline uint64_t msun_bits64(double d) {
	uint64_t u;
	memcpy(&u, &d, sizeof u);
	return u;
}

static inline double msun_double(uint64_t u) {
	double d;
	memcpy(&d, &u, sizeof d);
	return d;
}

static inline uint32_t msun_bits32(float f) {
	uint32_t u;
	memcpy(&u, &f, sizeof u);
	return u;
}

#define GET_HIGH_WORD(hi, d) ((hi) = (uint32_t)(msun_bits64(d) >> 32))
#define GET_LOW_WORD(lo, d) ((lo) = (uint32_t)msun_bits64(d))
#define SET_LOW_WORD(d, lo) \
	((d) = msun_double((msun_bits64(d) & 0xffffffff00000000ull) | (uint32_t)(lo)))
#define GET_FLOAT_WORD(w, f) ((w) = (int32_t)msun_bits32(f))

/* Only the exceptions that x raises: the value is unused. */
#define FORCE_EVAL(x) do { volatile __typeof__(x) msun_unused = (x); (void)msun_unused; } while (0)

int msun_rem_pio2(double x, double *y);
int msun_rem_pio2_large(double *x, double *y, int e0, int nx, int prec);
double msun_kernel_sin(double x, double y, int iy);
double msun_kernel_cos(double x, double y);

#endif
