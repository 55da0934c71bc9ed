#pragma once

// Marks a function whose loops carry a run: it is built twice, for x86-64 processors with AVX2
// and BMI2 (x86-64-v3, most of those made since 2015) and for any other, and the program takes
// the one that suits the processor when it starts. What it calls is built into it, so that the
// whole loop gets the same instructions.
//
// Not on Windows: choosing a clone at start needs ifunc, which PE files lack, and MinGW's GCC
// cannot align the stack to the 32 bytes that spilled AVX values need (its aligned moves fault).
// The Windows build runs the portable loops, which give the same results.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(_WIN32)
#define RAFTMERE_X86_64_V3 1
#ifdef __SANITIZE_THREAD__
// ThreadSanitizer instruments the resolver that picks the clone, and the loader calls it before
// the sanitizer's runtime is up: a ThreadSanitizer build runs the portable loops.
#define RAFTMERE_HOT_LOOP [[gnu::flatten]]
#else
#define RAFTMERE_HOT_LOOP [[gnu::target_clones("arch=x86-64-v3", "default"), gnu::flatten]]
#endif
#include <immintrin.h>
// Whether code built for x86-64-v3 (gnu::target("arch=x86-64-v3")) runs here.
inline bool ProcessorIsX86_64_V3() {
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
                            __builtin_cpu_supports("fma") && __builtin_cpu_supports("movbe");
    return has;
}
#else
#define RAFTMERE_HOT_LOOP [[gnu::flatten]]
#endif
