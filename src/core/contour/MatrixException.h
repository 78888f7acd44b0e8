#pragma once

#include <string>

namespace corvane {

// A bad matrix index or an operation the matrix does not offer.
class MatrixException {
public:
    explicit MatrixException(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }

private:
    std::string message_;
};

}  // namespace corvane
