#pragma once
// The filter kernels of the classic analysis.
#include "analysis/AnalysisTypes.h"

namespace tarvo {

// pi as the kernels are computed with: single precision.
float KernelPi();

// Kernel 0..2: a Hamming-windowed sinc low-pass of m_nFirTaps taps with the
// cut-off in Hz at 800 samples per second. Deliberately not normalised to
// unit gain: the trend and the acceleration carry the kernel's own DC gain.
void MakeLowPassKernel(FilterKernels& k, int kernel, int cutoffHz, float pi = KernelPi());

// The sinc rows of the metering interpolation and the 20, 80 and 80 Hz kernels.
void BuildFilterKernels(FilterKernels& k, float pi = KernelPi());

}  // namespace tarvo
