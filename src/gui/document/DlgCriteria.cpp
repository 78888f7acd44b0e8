#include "document/DlgCriteria.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/ReferenceElectrode.h"

namespace {

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const char* const kHelpText =
    "阈值按电位的绝对值填写（mV），自上而下严格递减，最多9个；每个等级填锈蚀概率（0～100）和判定说"
    "明"
    "（最多99字节，约49个汉字）。电位测试的阈值以铜/"
    "硫酸铜参比电极为准，用其他参比电极测得的电位按电极"
    "电位换算后判定（相对标准氢电极，25℃：铜/硫酸铜 +316 mV，银/氯化银（饱和KCl）+197 mV，饱和甘汞 "
    "+241 mV），“换算阈值”一栏是所选电极下的对应电位。\n"
    "预设：ASTM C876《混凝土中未涂层钢筋半电池电位标准试验方法》对铜/硫酸铜电极的判据：高于-200 "
    "mV，"
    "不发生锈蚀的概率大于90%；-200～-350 mV，锈蚀活动性不确定；低于-350 mV，发生锈蚀的概率大于90%。"
    "GB/T 50344-2004《建筑结构检测技术标准》钢筋电位与钢筋锈蚀状态判别表：-350～-500 "
    "mV，钢筋发生锈蚀的"
    "概率95%；-200～-350 mV，钢筋发生锈蚀的概率50%，可能存在坑蚀现象；-200 mV或高于-200 "
    "mV，无锈蚀活动性"
    "或锈蚀活动性不确定，锈蚀概率5%（JGJ/T 152-2008《混凝土中钢筋检测技术规程》以-200、-350 "
    "mV为界，"
    "与之相同）。";

QTableWidgetItem* Item(const QString& text, bool editable) {
    auto* item = new QTableWidgetItem(text);
    if (!editable) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    }
    return item;
}

bool ToInt(const QTableWidgetItem* item, int& value) {
    bool ok = false;
    value = item ? item->text().trimmed().toInt(&ok) : 0;
    return ok;
}

}  // namespace

DlgCriteria::DlgCriteria(const CriteriaDialogData& data, CorvanePrompts& prompts, QWidget* parent)
    : QDialog(parent), data_(data), prompts_(prompts) {
    setWindowTitle(QStringLiteral("判定标准"));

    electrode_ = new QComboBox(this);
    for (int e = 0; e < corvane::kElectrodeCount; ++e) {
        electrode_->addItem(
            QString::fromUtf8(corvane::ElectrodeName(static_cast<corvane::ReferenceElectrode>(e))));
    }
    electrode_->setCurrentIndex(static_cast<int>(data.electrode));
    preset_ = new QComboBox(this);
    preset_->addItems({QStringLiteral("程序默认"), QStringLiteral("ASTM C876"),
                       QStringLiteral("GB/T 50344-2004")});
    auto* applyPreset = new QPushButton(QStringLiteral("套用预设"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("参比电极："), this));
    top->addWidget(electrode_, 1);
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("预设："), this));
    top->addWidget(preset_, 1);
    top->addWidget(applyPreset);

    auto* tabs = new QTabWidget(this);
    const QString names[2] = {QStringLiteral("电位测试"), QStringLiteral("梯度测试")};
    for (int scale = 0; scale < 2; ++scale) {
        auto* page = new QWidget(tabs);
        auto* table = new QTableWidget(0, 4, page);
        table->setHorizontalHeaderLabels(
            {QStringLiteral("阈值(mV)"), QStringLiteral("换算阈值(mV)"),
             QStringLiteral("锈蚀概率(%)"), QStringLiteral("判定说明")});
        table->horizontalHeader()->setSectionResizeMode(kText, QHeaderView::Stretch);
        table->setColumnHidden(kOnElectrode, scale != 0);
        tables_[static_cast<std::size_t>(scale)] = table;
        auto* add = new QPushButton(QStringLiteral("增加等级"), page);
        auto* remove = new QPushButton(QStringLiteral("删除等级"), page);
        connect(add, &QPushButton::clicked, this, [this, scale] { AddLevel(scale); });
        connect(remove, &QPushButton::clicked, this, [this, scale] { RemoveLevel(scale); });
        connect(table, &QTableWidget::itemChanged, this, [this, scale](QTableWidgetItem* item) {
            if (!filling_ && scale == 0 && item->column() == kThreshold) {
                ShowElectrodeScale();
            }
        });
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch(1);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(table);
        layout->addLayout(buttons);
        tabs->addTab(page, names[scale]);
        Fill(scale, corvane::TableOf(data.criteria[static_cast<std::size_t>(scale)]));
    }

    help_ = new QLabel(QString::fromUtf8(kHelpText), this);
    help_->setWordWrap(true);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(box, &QDialogButtonBox::accepted, this, &DlgCriteria::accept);
    connect(box, &QDialogButtonBox::rejected, this, &DlgCriteria::reject);
    connect(applyPreset, &QPushButton::clicked, this,
            [this] { ApplyPreset(static_cast<corvane::CriteriaPreset>(preset_->currentIndex())); });
    connect(electrode_, &QComboBox::currentIndexChanged, this, [this] { ShowElectrodeScale(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    layout->addWidget(help_);
    layout->addWidget(box);
    resize(760, 520);
}

void DlgCriteria::Fill(int scale, const corvane::CriteriaTable& t) {
    QTableWidget* table = tables_[static_cast<std::size_t>(scale)];
    filling_ = true;
    const int rows = static_cast<int>(t.probabilities.size());
    table->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const auto k = static_cast<std::size_t>(r);
        const bool hasThreshold = r < static_cast<int>(t.thresholds.size());
        // The last class lies within every threshold: it has none of its own.
        table->setItem(
            r, kThreshold,
            Item(hasThreshold ? QString::number(t.thresholds[k]) : QString(), hasThreshold));
        table->setItem(r, kOnElectrode, Item(QString(), false));
        table->setItem(r, kProbability, Item(QString::number(t.probabilities[k]), true));
        table->setItem(r, kText, Item(Q(t.texts[k]), true));
    }
    filling_ = false;
    if (scale == 0) {
        ShowElectrodeScale();
    }
}

void DlgCriteria::ShowElectrodeScale() {
    QTableWidget* table = tables_[0];
    const auto electrode = static_cast<corvane::ReferenceElectrode>(electrode_->currentIndex());
    filling_ = true;
    for (int r = 0; r + 1 < table->rowCount(); ++r) {
        int t = 0;
        QString shown;
        if (ToInt(table->item(r, kThreshold), t)) {
            shown = QString::number(corvane::FromCopperSulphateScale(electrode, -t));
        }
        table->item(r, kOnElectrode)->setText(shown);
    }
    filling_ = false;
}

corvane::CriteriaTable DlgCriteria::Table(int scale) const {
    const QTableWidget* table = tables_[static_cast<std::size_t>(scale)];
    corvane::CriteriaTable t;
    for (int r = 0; r < table->rowCount(); ++r) {
        int v = 0;
        if (r + 1 < table->rowCount()) {
            // A threshold that is not a number is taken as 0, which the check refuses.
            ToInt(table->item(r, kThreshold), v);
            t.thresholds.push_back(v);
        }
        int p = -1;
        if (!ToInt(table->item(r, kProbability), p)) {
            p = -1;
        }
        t.probabilities.push_back(p);
        t.texts.push_back(table->item(r, kText)->text().toStdString());
    }
    return t;
}

QString DlgCriteria::Problem() const {
    const QString names[2] = {QStringLiteral("电位测试"), QStringLiteral("梯度测试")};
    for (int scale = 0; scale < 2; ++scale) {
        const std::string problem = corvane::CheckCriteriaTable(Table(scale));
        if (!problem.empty()) {
            return names[scale] + QStringLiteral("判定标准：") + Q(problem);
        }
    }
    return QString();
}

CriteriaDialogData DlgCriteria::Result() const {
    CriteriaDialogData result = data_;
    for (int scale = 0; scale < 2; ++scale) {
        corvane::StoreCriteriaTable(Table(scale), result.criteria[static_cast<std::size_t>(scale)]);
    }
    result.electrode = static_cast<corvane::ReferenceElectrode>(electrode_->currentIndex());
    return result;
}

void DlgCriteria::ApplyPreset(corvane::CriteriaPreset preset) {
    Fill(0, corvane::PresetPotentialTable(preset));
    Fill(1, corvane::TableOf(corvane::CorrosionCriteria::GradientDefaults()));
}

void DlgCriteria::AddLevel(int scale) {
    corvane::CriteriaTable t = Table(scale);
    if (t.thresholds.size() >= static_cast<std::size_t>(corvane::CorrosionCriteria::kMaxLevels)) {
        prompts_.Message(QStringLiteral("最多只能设置9个阈值。"), CorvanePrompts::Icon::Warning);
        return;
    }
    // Half way between the last threshold and 0: still strictly descending.
    const int last = t.thresholds.empty() ? 0 : t.thresholds.back();
    t.thresholds.push_back(last > 1 ? last / 2 : 0);
    t.probabilities.push_back(t.probabilities.empty() ? 0 : t.probabilities.back());
    t.texts.push_back(std::string());
    Fill(scale, t);
}

void DlgCriteria::RemoveLevel(int scale) {
    corvane::CriteriaTable t = Table(scale);
    if (t.thresholds.size() <= 1) {
        prompts_.Message(QStringLiteral("至少需要1个阈值。"), CorvanePrompts::Icon::Warning);
        return;
    }
    t.thresholds.pop_back();
    t.probabilities.erase(t.probabilities.end() - 2);
    t.texts.erase(t.texts.end() - 2);
    Fill(scale, t);
}

void DlgCriteria::accept() {
    const QString problem = Problem();
    if (!problem.isEmpty()) {
        prompts_.Message(problem, CorvanePrompts::Icon::Warning);
        return;
    }
    QDialog::accept();
}
