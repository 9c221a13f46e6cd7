#pragma once

#include <cfenv>
#include <cstdint>

namespace calc {

// Runs a computation in the default floating-point environment (round to nearest even, extended
// x87 precision, every fault masked) and gives the caller back exactly the environment it had:
// its flags, rounding, precision and traps. Faults are detected by explicit checks, never trapped.
//
// Saving and loading the whole environment (fnstenv/fldenv) costs several times the computation
// itself, so on x86 only what the computation depends on and changes is saved: the x87 control word,
// MXCSR (with its flags) and the x87 flags, which are known to be clear unless the caller had raised
// some — only then is the whole environment saved.
class FloatingPointScope {
public:
    FloatingPointScope();
    ~FloatingPointScope();

    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

    // Forces a value through memory at this point, so the compiler can move no arithmetic that
    // produces or consumes it across the switch of environments.
    template <typename T> static T Pin(T value) {
        asm volatile("" : "+m"(value) : : "memory");
        return value;
    }

private:
    bool whole_ = true;
    std::fenv_t saved_{};
    std::uint16_t control_ = 0;
    std::uint32_t mxcsr_ = 0;
};

} // namespace calc
