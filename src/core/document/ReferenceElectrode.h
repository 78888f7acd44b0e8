#pragma once

#include <cstdint>

namespace corvane {

// The reference electrode a project's potentials were measured against. The
// criteria tables hold thresholds on the copper/copper-sulphate scale; a
// potential read against another electrode is moved onto that scale before it
// is judged. Gradients are differences of two readings and need no move.
enum class ReferenceElectrode : std::int32_t {
    CopperSulphate = 0,  // Cu/CuSO4, saturated
    SilverChloride = 1,  // Ag/AgCl in saturated KCl
    Calomel = 2,         // Hg/Hg2Cl2 in saturated KCl (SCE)
};

inline constexpr int kElectrodeCount = 3;

// Whether `code` names one of the electrodes above.
bool IsElectrodeCode(std::int32_t code);

// The electrode's potential against the standard hydrogen electrode at 25 °C,
// in mV: Cu/CuSO4 +316, Ag/AgCl (sat. KCl) +197, SCE +241.
int ElectrodePotentialVsShe(ReferenceElectrode electrode);

// A reading against `electrode` on the copper/copper-sulphate scale:
// value + E(electrode) - E(Cu/CuSO4); -275 mV against SCE is -350 mV.
int ToCopperSulphateScale(ReferenceElectrode electrode, int value);
// The reverse: a copper/copper-sulphate value as the electrode reads it.
int FromCopperSulphateScale(ReferenceElectrode electrode, int value);

// The electrode's Chinese name as the dialogs and reports show it (UTF-8).
const char* ElectrodeName(ReferenceElectrode electrode);

}  // namespace corvane
