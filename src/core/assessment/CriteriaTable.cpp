#include "assessment/CriteriaTable.h"

#include <cstddef>

#include "text/GbkText.h"

namespace corvane {
namespace {

constexpr std::size_t kTextBytes = 99;  // a 100-byte field keeps its NUL

std::string Num(int v) {
    return std::to_string(v);
}

}  // namespace

CriteriaTable TableOf(const CorrosionCriteria& c) {
    int n = c.levelCount;
    if (n < 1 || n > CorrosionCriteria::kMaxLevels) {
        n = 2;
    }
    CriteriaTable t;
    for (int i = 0; i < n; ++i) {
        t.thresholds.push_back(c.threshold[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i <= n; ++i) {
        t.probabilities.push_back(c.probability[static_cast<std::size_t>(i)]);
        t.texts.push_back(c.text[static_cast<std::size_t>(i)].Utf8());
    }
    return t;
}

std::string CheckCriteriaTable(const CriteriaTable& t) {
    const int n = static_cast<int>(t.thresholds.size());
    if (n < 1 || n > CorrosionCriteria::kMaxLevels) {
        return "判定阈值的个数应为1～9个，现在是" + Num(n) + "个。";
    }
    if (static_cast<int>(t.probabilities.size()) != n + 1 ||
        static_cast<int>(t.texts.size()) != n + 1) {
        return "每个等级都应有锈蚀概率和判定说明：" + Num(n) + "个阈值需要" + Num(n + 1) +
               "个等级。";
    }
    for (int i = 0; i < n; ++i) {
        const int v = t.thresholds[static_cast<std::size_t>(i)];
        if (v <= 0) {
            return "第" + Num(i + 1) + "个阈值应大于0（阈值按绝对值填写，单位mV）。";
        }
        if (i > 0 && v >= t.thresholds[static_cast<std::size_t>(i - 1)]) {
            return "阈值应从大到小严格排列：第" + Num(i + 1) + "个阈值" + Num(v) + "不小于第" +
                   Num(i) + "个阈值" + Num(t.thresholds[static_cast<std::size_t>(i - 1)]) + "。";
        }
    }
    for (int i = 0; i <= n; ++i) {
        const int p = t.probabilities[static_cast<std::size_t>(i)];
        if (p < 0 || p > 100) {
            return "第" + Num(i + 1) + "级的锈蚀概率应在0～100之间，现在是" + Num(p) + "。";
        }
        const std::string& text = t.texts[static_cast<std::size_t>(i)];
        const std::string gbk = Utf8ToGbk(text);
        if (GbkToUtf8(gbk) != text) {
            return "第" + Num(i + 1) + "级的判定说明含有无法保存的字符。";
        }
        if (gbk.size() > kTextBytes) {
            return "第" + Num(i + 1) + "级的判定说明太长：最多" + Num(kTextBytes) +
                   "字节（约49个汉字），现在是" + Num(static_cast<int>(gbk.size())) + "字节。";
        }
    }
    return {};
}

void StoreCriteriaTable(const CriteriaTable& t, CorrosionCriteria& c) {
    const int n = static_cast<int>(t.thresholds.size());
    c.levelCount = n;
    for (int i = 0; i < n; ++i) {
        c.threshold[static_cast<std::size_t>(i)] = t.thresholds[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        c.probability[k] = t.probabilities[k];
        // An unchanged text keeps its field as it was, bytes after the NUL too.
        if (c.text[k].Utf8() != t.texts[k]) {
            c.text[k].SetUtf8(t.texts[k]);
        }
    }
}

CriteriaTable PresetPotentialTable(CriteriaPreset preset) {
    switch (preset) {
        case CriteriaPreset::AstmC876:
            return {{350, 200},
                    {90, 50, 10},
                    {"发生锈蚀的概率大于90%", "锈蚀活动性不确定", "不发生锈蚀的概率大于90%"}};
        case CriteriaPreset::GbT50344:
            return {{350, 200},
                    {95, 50, 5},
                    {"钢筋发生锈蚀的概率95%", "钢筋发生锈蚀的概率50%，可能存在坑蚀现象",
                     "无锈蚀活动性或锈蚀活动性不确定，锈蚀概率5%"}};
        case CriteriaPreset::ProgramDefaults:
            break;
    }
    return TableOf(CorrosionCriteria::PotentialDefaults());
}

}  // namespace corvane
