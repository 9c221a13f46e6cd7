#pragma once

#include <cfenv>
#include <cstdint>

namespace bench {

// What the core's floating-point scope would cost if it touched only what the computation depends on
// and changes: the x87 control word (precision and rounding), MXCSR and, with RestoreFlags, the x87
// exception flags. The whole-environment save and load (fnstenv/fldenv, microcoded) is kept for a caller
// that already has x87 flags raised, which the program never has. Measured here, not used by the program.
template <bool RestoreFlags> class ControlWordScope {
public:
    ControlWordScope() {
        if constexpr (RestoreFlags) {
            std::uint16_t status;
            asm volatile("fnstsw %0" : "=m"(status));
            full_ = (status & kFlags) != 0;
        }
        if (full_) {
            std::fegetenv(&saved_);
            std::fesetenv(FE_DFL_ENV);
            return;
        }
        asm volatile("fnstcw %0" : "=m"(control_));
        asm volatile("stmxcsr %0" : "=m"(mxcsr_));
        if (control_ != kDefaultControl)
            asm volatile("fldcw %0" : : "m"(kDefaultControl));
        if (mxcsr_ != kDefaultMxcsr)
            asm volatile("ldmxcsr %0" : : "m"(kDefaultMxcsr));
    }

    ~ControlWordScope() {
        if (full_) {
            std::fesetenv(&saved_);
            return;
        }
        if constexpr (RestoreFlags)
            asm volatile("fnclex" : : : "memory");
        if (control_ != kDefaultControl)
            asm volatile("fldcw %0" : : "m"(control_));
        asm volatile("ldmxcsr %0" : : "m"(mxcsr_));
    }

    ControlWordScope(const ControlWordScope&) = delete;
    ControlWordScope& operator=(const ControlWordScope&) = delete;

private:
    static constexpr std::uint16_t kFlags = 0x3F;
    // Every fault masked, 64-bit significand, round to nearest.
    static constexpr std::uint16_t kDefaultControl = 0x037F;
    static constexpr std::uint32_t kDefaultMxcsr = 0x1F80;

    bool full_ = false;
    std::uint16_t control_ = kDefaultControl;
    std::uint32_t mxcsr_ = kDefaultMxcsr;
    std::fenv_t saved_{};
};

} // namespace bench
