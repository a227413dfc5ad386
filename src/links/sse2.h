// SSE2 for the byte scans of the link reader. It is on every x86-64, and on every machine the
// 32-bit Windows build runs on (a Pentium 4 or later), though the rest of that build is compiled
// for an older processor: there the including file is compiled for SSE2 from this point on, so
// include this only in a file that holds nothing but such scans, after its other headers.
#pragma once

#if defined(__SSE2__)
#define QUERLO_SSE2 1
#elif defined(__GNUC__) && !defined(__clang__) && defined(__i386__)
#pragma GCC target("sse2")
#define QUERLO_SSE2 1
#endif

#if defined(QUERLO_SSE2)
#include <emmintrin.h>
#endif
