#pragma once

#include <cstdio>
#include <cstdlib>

// A fuzz target's finding: the broken condition and its line, then an abort that libFuzzer keeps
// the input of.
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "broken: %s (line %d)\n", #condition, __LINE__);                  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
