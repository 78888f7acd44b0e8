#pragma once

namespace corvane {

struct SamplePoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

}  // namespace corvane
