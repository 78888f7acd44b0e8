#pragma once

#include <string>

namespace corvane {

// How writing a report file ended.
struct ReportOutcome {
    enum class Status { Written, Cancelled, Failed };
    Status status = Status::Written;
    std::string error;  // why it failed

    static ReportOutcome Failure(std::string why) { return {Status::Failed, std::move(why)}; }
};

}  // namespace corvane
