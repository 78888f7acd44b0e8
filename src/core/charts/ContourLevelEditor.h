#pragma once

#include <string>
#include <vector>

#include "contour/CContourValues.h"

namespace corvane {

// The level list editor behind "设置等值线值" (contour values) and
// "设置等值区分段" (zone segments): a working copy of the levels, the allowed
// range for single additions, automatic generation, and deletion with the
// list's selection rule. The dialog only shows this and passes the user's
// input in.
class ContourLevelEditor {
public:
    enum class Result { Ok, BadInput, OutOfRange };

    explicit ContourLevelEditor(const std::vector<float>& levels);

    // The range single additions must lie in; its labels are "%f".
    void SetRange(float minimum, float maximum);
    std::string MinText() const;
    std::string MaxText() const;

    // Levels from `minimum` in steps of `interval` while not above
    // `maximum`. BadInput ("数据输入不对") unless maximum > minimum and the
    // interval is positive, or when it would give more than
    // kMaxGeneratedLevels levels; the list is then unchanged.
    Result Generate(float minimum, float maximum, float interval);
    // OutOfRange ("数据超出范围") outside the range (its ends are inside).
    // On Ok, `index` is the entry that holds the value.
    Result Add(float value, int* index = nullptr);
    // Removes entry `selected` (nothing when it is not an entry) and returns
    // the entry to select next: the following one, else the new last one
    // (-1 when the list is empty or nothing was removed).
    int Delete(int selected);
    void DeleteAll() { values_.RemoveAll(); }

    const std::vector<float>& Values() const { return values_.Values(); }
    // The list's entries: "%.0f" for whole numbers, "%.3f" otherwise.
    std::vector<std::string> EntryTexts() const;

    static constexpr int kMaxGeneratedLevels = 1000;

private:
    CContourValues values_;
    float rangeMin_ = 0.0f;
    float rangeMax_ = 0.0f;
};

inline constexpr char kBadLevelInputText[] = "数据输入不对";
inline constexpr char kLevelOutOfRangeText[] = "数据超出范围";

}  // namespace corvane
