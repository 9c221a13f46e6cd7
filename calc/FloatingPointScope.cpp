#include "calc/FloatingPointScope.h"

namespace calc {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE__)

namespace {
constexpr std::uint16_t kX87Flags = 0x3F;
// Every fault masked, 64-bit significand, round to nearest even.
constexpr std::uint16_t kDefaultControl = 0x037F;
// Every fault masked, round to nearest even, no flush to zero.
constexpr std::uint32_t kDefaultMxcsr = 0x1F80;
} // namespace

FloatingPointScope::FloatingPointScope() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    whole_ = (status & kX87Flags) != 0;
    if (whole_) {
        std::fegetenv(&saved_);
        std::fesetenv(FE_DFL_ENV);
        return;
    }
    asm volatile("fnstcw %0" : "=m"(control_));
    asm volatile("stmxcsr %0" : "=m"(mxcsr_));
    asm volatile("fldcw %0" : : "m"(kDefaultControl) : "memory");
    asm volatile("ldmxcsr %0" : : "m"(kDefaultMxcsr) : "memory");
}

FloatingPointScope::~FloatingPointScope() {
    if (whole_) {
        std::fesetenv(&saved_);
        return;
    }
    asm volatile("fnclex" : : : "memory"); // the caller had no x87 flag raised
    asm volatile("fldcw %0" : : "m"(control_) : "memory");
    asm volatile("ldmxcsr %0" : : "m"(mxcsr_) : "memory");
}

#else

FloatingPointScope::FloatingPointScope() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
}

FloatingPointScope::~FloatingPointScope() {
    std::fesetenv(&saved_);
}

#endif

} // namespace calc
