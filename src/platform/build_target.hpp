#pragma once
// What this build runs on, decided once. Code that differs between targets tests these and
// nothing else: an `#if` on the macro where a branch would not compile elsewhere (system
// headers, intrinsics), and `if constexpr` on the mirror where both branches compile.

#if defined(__EMSCRIPTEN__)
#define ORRERY_WEB 1
#if defined(__EMSCRIPTEN_PTHREADS__)
#define ORRERY_WEB_THREADS 1
#endif
#endif

#if defined(__linux__) && !defined(ORRERY_WEB)
#define ORRERY_LINUX 1
#endif

#if defined(__x86_64__) && !defined(ORRERY_WEB)
#define ORRERY_X86_64 1
#endif

// Either width of x86, for the spin-wait hint both have.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(ORRERY_WEB)
#define ORRERY_X86 1
#endif

namespace orrery {

#if defined(ORRERY_WEB)
inline constexpr bool kWebBuild = true;
#else
inline constexpr bool kWebBuild = false;
#endif

#if defined(ORRERY_WEB_THREADS)
inline constexpr bool kWebThreads = true;
#else
inline constexpr bool kWebThreads = false;
#endif

// A web build without threads runs every job inline on the one thread it has.
inline constexpr bool kSingleThreadBuild = kWebBuild && !kWebThreads;

#if defined(ORRERY_LINUX)
inline constexpr bool kLinuxBuild = true;
#else
inline constexpr bool kLinuxBuild = false;
#endif

#if defined(ORRERY_X86_64)
inline constexpr bool kX86_64Build = true;
#else
inline constexpr bool kX86_64Build = false;
#endif

}  // namespace orrery
