// Nothing thrown inside the kit crosses into the program: an entry point that runs out of memory
// (or meets any other exception) answers LI_STATUS_MEMORY, or no handle.
#pragma once

#include "libs/lads/lads.h"

namespace lads {

template <class Fn> LtStatus Status(Fn fn) noexcept
{
    try {
        return fn();
    } catch (...) {
        return LI_STATUS_MEMORY;
    }
}

// For handles, texts, flags and offsets: 0 when something was thrown.
template <class Fn> auto Answer(Fn fn) noexcept -> decltype(fn())
{
    try {
        return fn();
    } catch (...) {
        return {};
    }
}

template <class Fn> void Quietly(Fn fn) noexcept
{
    try {
        fn();
    } catch (...) {
    }
}

}  // namespace lads
