#pragma once

#include <cfenv>

namespace calc {

// Runs a computation in the default floating-point environment (round to nearest even, extended
// x87 precision, every fault masked) and gives the caller back exactly the environment it had:
// its flags, rounding, precision and traps. Faults are detected by explicit checks, never trapped.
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
    std::fenv_t saved_;
};

} // namespace calc
