// The in-place single-precision entries: *p is replaced by the function of its value, through
// the double routine (widened, computed, narrowed and stored back).
#pragma once

extern "C" {
void _GR_ceil(float *p);
void _GR_sqrt(float *p);
}
