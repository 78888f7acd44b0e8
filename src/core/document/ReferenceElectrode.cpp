#include "document/ReferenceElectrode.h"

#include <cstdint>
#include <limits>

namespace corvane {
namespace {

int Saturate(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (v < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

int OffsetToCopperSulphate(ReferenceElectrode electrode) {
    return ElectrodePotentialVsShe(electrode) -
           ElectrodePotentialVsShe(ReferenceElectrode::CopperSulphate);
}

}  // namespace

bool IsElectrodeCode(std::int32_t code) {
    return code >= 0 && code < kElectrodeCount;
}

int ElectrodePotentialVsShe(ReferenceElectrode electrode) {
    switch (electrode) {
        case ReferenceElectrode::SilverChloride:
            return 197;
        case ReferenceElectrode::Calomel:
            return 241;
        case ReferenceElectrode::CopperSulphate:
            break;
    }
    return 316;
}

int ToCopperSulphateScale(ReferenceElectrode electrode, int value) {
    return Saturate(std::int64_t{value} + OffsetToCopperSulphate(electrode));
}

int FromCopperSulphateScale(ReferenceElectrode electrode, int value) {
    return Saturate(std::int64_t{value} - OffsetToCopperSulphate(electrode));
}

const char* ElectrodeName(ReferenceElectrode electrode) {
    switch (electrode) {
        case ReferenceElectrode::SilverChloride:
            return "银/氯化银电极";
        case ReferenceElectrode::Calomel:
            return "饱和甘汞电极";
        case ReferenceElectrode::CopperSulphate:
            break;
    }
    return "铜/硫酸铜电极";
}

}  // namespace corvane
