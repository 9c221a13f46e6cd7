#include "calc/FloatingPointScope.h"

namespace calc {

FloatingPointScope::FloatingPointScope() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
}

FloatingPointScope::~FloatingPointScope() {
    std::fesetenv(&saved_);
}

} // namespace calc
