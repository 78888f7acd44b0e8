#include "charts/ContourLevelEditor.h"

#include <cmath>
#include <cstdio>

namespace corvane {
namespace {

std::string Format(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

ContourLevelEditor::ContourLevelEditor(const std::vector<float>& levels) {
    for (float v : levels) {
        values_.AddValue(v);
    }
}

void ContourLevelEditor::SetRange(float minimum, float maximum) {
    rangeMin_ = minimum;
    rangeMax_ = maximum;
}

std::string ContourLevelEditor::MinText() const {
    return Format("%f", rangeMin_);
}

std::string ContourLevelEditor::MaxText() const {
    return Format("%f", rangeMax_);
}

ContourLevelEditor::Result ContourLevelEditor::Generate(float minimum, float maximum,
                                                        float interval) {
    if (!(maximum > minimum) || !(interval > 0.0f) || !std::isfinite(minimum) ||
        !std::isfinite(maximum)) {
        return Result::BadInput;
    }
    // The count the steps would give, before any is added.
    if ((static_cast<double>(maximum) - minimum) / interval >= kMaxGeneratedLevels) {
        return Result::BadInput;
    }
    values_.RemoveAll();
    for (float v : SteppedLevels(minimum, maximum, interval)) {
        values_.AddValue(v);
    }
    return Result::Ok;
}

ContourLevelEditor::Result ContourLevelEditor::Add(float value, int* index) {
    if (!(rangeMin_ <= value && value <= rangeMax_)) {
        return Result::OutOfRange;
    }
    values_.AddValue(value);
    if (index != nullptr) {
        const std::vector<float>& v = values_.Values();
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] == value) {
                *index = static_cast<int>(i);
            }
        }
    }
    return Result::Ok;
}

int ContourLevelEditor::Delete(int selected) {
    if (selected < 0 || selected >= values_.GetLevelCount()) {
        return -1;
    }
    values_.RemoveAt(selected);
    const int n = values_.GetLevelCount();
    if (n == 0) {
        return -1;
    }
    return selected + 1 > n - 1 ? n - 1 : selected + 1;
}

std::vector<std::string> ContourLevelEditor::EntryTexts() const {
    std::vector<std::string> texts;
    for (float v : values_.Values()) {
        texts.push_back(Format(v == std::trunc(v) ? "%.0f" : "%.3f", v));
    }
    return texts;
}

}  // namespace corvane
