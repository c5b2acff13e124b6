#pragma once

// The x86 instruction-set extensions the vertex kernels choose between at run time (the
// engine is built for the baseline instruction set). Answered once per process.

bool ProcessorHasF16C();
// AVX with the operating system saving the 256-bit registers.
bool ProcessorHasAVX();
// AVX2 on top of that.
bool ProcessorHasAVX2();
