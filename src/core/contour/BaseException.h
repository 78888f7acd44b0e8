#pragma once

#include <stdexcept>
#include <string>

namespace corvane {

class BaseException : public std::runtime_error {
public:
    explicit BaseException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace corvane
