#include "charts/dialogs/CEditContourLevelDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

#include "document/CorvanePrompts.h"

namespace {

QLineEdit* NumberEdit(const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::fromLatin1(id));
    return edit;
}

QPushButton* Button(const char* text, const char* id, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(id));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

CEditContourLevelDlg::CEditContourLevelDlg(const std::vector<float>& levels,
                                           CorvanePrompts& prompts, QWidget* parent)
    : QDialog(parent), editor_(levels), prompts_(prompts) {
    setWindowTitle(QStringLiteral("设置等值线值"));

    group_ = new QGroupBox(QStringLiteral("等值线值"), this);
    group_->setObjectName(QStringLiteral("1064"));
    list_ = new QListWidget(group_);
    list_->setObjectName(QStringLiteral("1042"));
    maxText_ = new QLabel(group_);
    maxText_->setObjectName(QStringLiteral("1044"));
    minText_ = new QLabel(group_);
    minText_->setObjectName(QStringLiteral("1043"));
    auto* listLayout = new QFormLayout(group_);
    listLayout->addRow(list_);
    listLayout->addRow(QStringLiteral("最大值"), maxText_);
    listLayout->addRow(QStringLiteral("最小值"), minText_);

    auto* automatic = new QGroupBox(QStringLiteral("自动生成"), this);
    maxEdit_ = NumberEdit("1046", automatic);
    minEdit_ = NumberEdit("1045", automatic);
    intervalEdit_ = NumberEdit("1047", automatic);
    generate_ = Button("生成[<<=]", "1048", automatic);
    auto* autoLayout = new QFormLayout(automatic);
    autoLayout->addRow(QStringLiteral("最大"), maxEdit_);
    autoLayout->addRow(QStringLiteral("最小"), minEdit_);
    autoLayout->addRow(QStringLiteral("间隔"), intervalEdit_);
    autoLayout->addRow(generate_);

    auto* single = new QGroupBox(QStringLiteral("逐个添加"), this);
    addEdit_ = NumberEdit("1049", single);
    add_ = Button("添加[<=]", "1050", single);
    auto* singleLayout = new QFormLayout(single);
    singleLayout->addRow(addEdit_);
    singleLayout->addRow(add_);

    auto* removal = new QGroupBox(QStringLiteral("删除"), this);
    delete_ = Button("删除[=>]", "1051", removal);
    deleteAll_ = Button("全部删除[=>>]", "1052", removal);
    auto* removalLayout = new QFormLayout(removal);
    removalLayout->addRow(delete_);
    removalLayout->addRow(deleteAll_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(group_, 0, 0, 3, 1);
    layout->addWidget(automatic, 0, 1);
    layout->addWidget(single, 1, 1);
    layout->addWidget(removal, 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);

    connect(generate_, &QPushButton::clicked, this, &CEditContourLevelDlg::OnGenerate);
    connect(add_, &QPushButton::clicked, this, &CEditContourLevelDlg::OnAdd);
    connect(delete_, &QPushButton::clicked, this, &CEditContourLevelDlg::OnDelete);
    connect(deleteAll_, &QPushButton::clicked, this, &CEditContourLevelDlg::OnDeleteAll);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    SetRange(0.0f, 0.0f);
    FillList();
}

void CEditContourLevelDlg::SetRange(float minimum, float maximum) {
    editor_.SetRange(minimum, maximum);
    minText_->setText(QString::fromStdString(editor_.MinText()));
    maxText_->setText(QString::fromStdString(editor_.MaxText()));
}

void CEditContourLevelDlg::SetCaptions(const QString& title, const QString& group) {
    setWindowTitle(title);
    group_->setTitle(group);
}

QString CEditContourLevelDlg::groupText() const {
    return group_->title();
}

void CEditContourLevelDlg::FillList() {
    list_->clear();
    for (const std::string& text : editor_.EntryTexts()) {
        list_->addItem(QString::fromStdString(text));
    }
}

bool CEditContourLevelDlg::ReadNumber(QLineEdit* edit, float& value) {
    bool ok = false;
    const float v = edit->text().trimmed().toFloat(&ok);
    if (!ok || !std::isfinite(v)) {
        prompts_.Message(QStringLiteral("请输入一个数字。"), CorvanePrompts::Icon::Warning);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = v;
    return true;
}

void CEditContourLevelDlg::OnGenerate() {
    float maximum = 0, minimum = 0, interval = 0;
    if (!ReadNumber(maxEdit_, maximum) || !ReadNumber(minEdit_, minimum) ||
        !ReadNumber(intervalEdit_, interval)) {
        return;
    }
    if (editor_.Generate(minimum, maximum, interval) != corvane::ContourLevelEditor::Result::Ok) {
        prompts_.Message(QString::fromUtf8(corvane::kBadLevelInputText),
                         CorvanePrompts::Icon::Warning);
        return;
    }
    FillList();
}

void CEditContourLevelDlg::OnAdd() {
    float value = 0;
    if (!ReadNumber(addEdit_, value)) {
        return;
    }
    int index = -1;
    if (editor_.Add(value, &index) != corvane::ContourLevelEditor::Result::Ok) {
        prompts_.Message(QString::fromUtf8(corvane::kLevelOutOfRangeText),
                         CorvanePrompts::Icon::Warning);
        return;
    }
    FillList();
    list_->setCurrentRow(index);
}

void CEditContourLevelDlg::OnDelete() {
    const int selected = list_->currentRow();
    if (selected < 0 || list_->currentItem() == nullptr || !list_->currentItem()->isSelected()) {
        return;
    }
    const int next = editor_.Delete(selected);
    delete list_->takeItem(selected);
    if (next >= 0) {
        list_->setCurrentRow(next);
    }
}

void CEditContourLevelDlg::OnDeleteAll() {
    editor_.DeleteAll();
    list_->clear();
}
