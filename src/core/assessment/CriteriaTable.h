#pragma once

#include <string>
#include <vector>

#include "document/CorrosionCriteria.h"

namespace corvane {

// A judgement scale as the criteria dialog edits it: the thresholds in use
// (positive magnitudes in mV, descending), one probability and one text
// (UTF-8) per class, so one more of each than thresholds.
struct CriteriaTable {
    std::vector<int> thresholds;
    std::vector<int> probabilities;
    std::vector<std::string> texts;

    friend bool operator==(const CriteriaTable&, const CriteriaTable&) = default;
};

// The scale's table: the first levelCount thresholds and their classes; an
// unusable level count gives the program's default shape of two levels.
CriteriaTable TableOf(const CorrosionCriteria& criteria);

// Empty when the table can be stored, else the message that tells the user
// what is wrong (Chinese, UTF-8): 1..9 thresholds, each greater than 0 and
// strictly smaller than the one before, probabilities 0..100, texts that fit
// their 100-byte field in GBK and hold only characters GBK can store.
std::string CheckCriteriaTable(const CriteriaTable& table);

// Writes a checked table into `criteria`. The slots beyond the table keep
// what they held, so a scale written back unchanged stays byte for byte the
// same.
void StoreCriteriaTable(const CriteriaTable& table, CorrosionCriteria& criteria);

// Published potential scales the dialog offers, all on the
// copper/copper-sulphate electrode.
enum class CriteriaPreset {
    ProgramDefaults,  // the program's own potential and gradient scales
    AstmC876,         // > -200 mV 90 % no corrosion, -200..-350 uncertain, < -350 90 % corrosion
    GbT50344,         // the building-structure test standard's table: 5 %, 50 %, 95 %
};

// The potential-test scale of a preset (the gradient scale of every preset is
// the program's default).
CriteriaTable PresetPotentialTable(CriteriaPreset preset);

}  // namespace corvane
