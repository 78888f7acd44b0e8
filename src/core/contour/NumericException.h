#pragma once

#include "contour/BaseException.h"

namespace corvane {

// A matrix too close to singular to be decomposed.
class NumericException : public BaseException {
public:
    NumericException() : BaseException("Numeric Exception") {}
};

}  // namespace corvane
