#pragma once

#include <array>
#include <cstdint>

#include "document/CorrosionCriteria.h"
#include "document/ReferenceElectrode.h"
#include "text/FixedText.h"

namespace corvane {

// The member (构件) the survey was made on.
struct MemberInfo {
    FixedText<32> memberName;
    FixedText<32> memberDesc;
    std::int32_t testYear = 2007;
    std::int32_t testMonth = 7;
    std::int32_t testDay = 14;

    friend bool operator==(const MemberInfo&, const MemberInfo&) = default;
};

// The stored project-wide data. The zone count is not kept here: it is the
// size of the project's zone array, and the file writer takes it from there.
struct ProjectHeader {
    static constexpr int kDisplayItems = 6;

    MemberInfo member;
    std::array<CorrosionCriteria, 2> criteria{CorrosionCriteria::PotentialDefaults(),
                                              CorrosionCriteria::GradientDefaults()};
    std::array<std::int32_t, kDisplayItems> displayScale{16, 16, 16, 16, 16, 16};
    // Kept in the header's reserved block; files without it are copper/copper-sulphate.
    ReferenceElectrode electrode = ReferenceElectrode::CopperSulphate;

    void Reset() { *this = ProjectHeader{}; }

    friend bool operator==(const ProjectHeader&, const ProjectHeader&) = default;
};

}  // namespace corvane
