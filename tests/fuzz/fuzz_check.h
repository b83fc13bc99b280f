#pragma once

// What a fuzz target asserts: a property that fails stops the run with the input saved.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace mirvo::fuzz {

// Aborts, which libFuzzer reports as a crash and keeps the input for, when `holds` is false.
inline void require(bool holds, const char *property, const std::string &detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.c_str());
    std::abort();
}

} // namespace mirvo::fuzz
