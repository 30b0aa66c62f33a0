#pragma once

// Marks what the shared library exports; everything else stays hidden.
#if defined(_WIN32)
#if defined(BREVANT_BUILDING)
#define BREVANT_API __declspec(dllexport)
#else
#define BREVANT_API __declspec(dllimport)
#endif
#else
#define BREVANT_API __attribute__((visibility("default")))
#endif
