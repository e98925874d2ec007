#pragma once
// The FIR step of the filtering: out[i] = sum over t = 0..taps-1 of
// kernel[t] * in[i + t], each product formed from the float tap and the double
// sample and summed in double in tap order. Outputs are computed several at a
// time (vectorised across outputs, never across taps), so every sum is the
// same to the bit as the plain loop.
namespace tarvo {

void FirFilter(const float* kernel, int taps, const double* in, double* out, int first, int last);

// The same without the wider registers some processors have (what FirFilter
// runs where they are missing).
void FirFilterBaseline(const float* kernel, int taps, const double* in, double* out, int first, int last);

// True where the processor has AVX2 (asked once; safe during static
// initialisation, before the runtime has probed the processor itself).
bool CpuHasAvx2();

// The plain loop, kept as the reference the fast one must match.
void FirFilterReference(const float* kernel, int taps, const double* in, double* out, int first, int last);

}  // namespace tarvo
