#include "calc/UnitCentr.h"

#include "calc/Alignment.h"
#include "forms/AutoScroller.h"
#include "forms/Controls.h"
#include "windows/NSOUnit.h"
#include "windows/UnitAbout.h"
#include "windows/UnitCnt2.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

using namespace forms;

TFormCentr* FormCentr = nullptr;

namespace {

const QString kPlaceholder = QStringLiteral("н/д");

// The input fields in the order they are read, with the name each one's message uses.
struct InputField {
    const char* name;
    double calc::AlignmentInput::*value;
};
constexpr std::array<InputField, 11> kInputs{{
    {"L1", &calc::AlignmentInput::L1},
    {"L2", &calc::AlignmentInput::L2},
    {"R", &calc::AlignmentInput::R},
    {"R1", &calc::AlignmentInput::R1},
    {"A1", &calc::AlignmentInput::A1},
    {"R2", &calc::AlignmentInput::R2},
    {"A2", &calc::AlignmentInput::A2},
    {"R3", &calc::AlignmentInput::R3},
    {"A3", &calc::AlignmentInput::A3},
    {"R4", &calc::AlignmentInput::R4},
    {"A4", &calc::AlignmentInput::A4},
}};

// Controls inside the coloured groups keep the system's text colour; only the group titles are coloured.
void UseSystemTextColor(QWidget* control) {
    SetTextColor(control, QApplication::palette().color(QPalette::Active, QPalette::WindowText));
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                     int pixelHeight, const QColor& color) {
    auto* group = new QGroupBox(caption, parent);
    SetupControl(group, name, {pixelHeight, true});
    group->setGeometry(geometry);
    SetTextColor(group, color);
    return group;
}

} // namespace

TFormCentr::TFormCentr()
    : TForm("FormCentr", QStringLiteral("Центровка механизмов"), {600, 479}, TitleButtons::All) {
    SetBackground(this, colors::Gray);

    Button1 = MakeButton(this, "Button1", {16, 392, 175, 45}, QStringLiteral("F9 - Выполнить"), {19, true});

    RadioGroup1 =
        MakeGroup(this, "RadioGroup1", QStringLiteral("Вариант"), {8, 14, 275, 51}, 13, colors::Yellow);
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(QString::number(i + 1), RadioGroup1);
        SetupControl(item, i == 0 ? "RadioGroup1Item1" : "RadioGroup1Item2", {13, true});
        item->setGeometry(8 + i * 131, 20, 127, 24);
        item->setAccessibleName(QStringLiteral("Вариант %1").arg(i + 1));
        items_[i] = item;
    }
    items_[1]->setChecked(true);
    for (QRadioButton* item : items_)
        connect(item, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                RadioGroup1Click();
        });

    GroupBox1 =
        MakeGroup(this, "GroupBox1", QStringLiteral("Размеры"), {8, 72, 275, 129}, 16, colors::Yellow);
    GroupBox2 = MakeGroup(this, "GroupBox2", QStringLiteral("Замеры"), {288, 14, 275, 371}, 16, colors::Lime);
    GroupBox3 =
        MakeGroup(this, "GroupBox3", QStringLiteral("Результаты"), {8, 208, 275, 177}, 16, colors::Red);
    Button2 = MakeButton(this, "Button2", {384, 392, 175, 45}, QStringLiteral("F10 - Выход"), {19, true});

    Edit1 = AddField(GroupBox1, "Label1", "L1, мм", 22, "Edit1", 16);
    Edit2 = AddField(GroupBox1, "Label2", "L2, мм", 58, "Edit2", 52);
    Edit3 = AddField(GroupBox1, "Label3", "R,  мм", 94, "Edit3", 88);
    Button3 = AddHintButton(GroupBox1, "Button3", 16, QString());

    Edit4 = AddField(GroupBox2, "Label4", "R1, мм", 45, "Edit4", 39);
    Edit5 = AddField(GroupBox2, "Label5", "A1, мм", 80, "Edit5", 74);
    Edit6 = AddField(GroupBox2, "Label6", "R2, мм", 114, "Edit6", 109);
    Edit7 = AddField(GroupBox2, "Label7", "A2, мм", 149, "Edit7", 143);
    Edit8 = AddField(GroupBox2, "Label8", "R3, мм", 184, "Edit8", 178);
    Edit9 = AddField(GroupBox2, "Label9", "A3, мм", 219, "Edit9", 213);
    Edit10 = AddField(GroupBox2, "Label10", "R4, мм", 253, "Edit10", 247);
    Edit11 = AddField(GroupBox2, "Label11", "A4, мм", 288, "Edit11", 282);
    Button4 = AddHintButton(GroupBox2, "Button4", 39, QStringLiteral("Подсказка: положение 1"));
    Button5 = AddHintButton(GroupBox2, "Button5", 109, QStringLiteral("Подсказка: положение 2"));
    Button6 = AddHintButton(GroupBox2, "Button6", 178, QStringLiteral("Подсказка: положение 3"));
    Button7 = AddHintButton(GroupBox2, "Button7", 247, QStringLiteral("Подсказка: положение 4"));

    Edit12 = AddField(GroupBox3, "Label12", "Z1, мм", 22, "Edit12", 16);
    Edit13 = AddField(GroupBox3, "Label13", "Z2, мм", 58, "Edit13", 52);
    Edit14 = AddField(GroupBox3, "Label14", "Y1, мм", 94, "Edit14", 88);
    Edit15 = AddField(GroupBox3, "Label15", "Y2, мм", 131, "Edit15", 125);

    inputs_ = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11};
    for (QLineEdit* field : inputs_)
        connect(field, &QLineEdit::textChanged, this, &TFormCentr::Edit1Change);
    SetNumberFields({inputs_.begin(), inputs_.end()});

    OnClick(Button1, [this] { Button1Click(); });
    OnClick(Button2, [this] { Button2Click(); });
    OnClick(Button3, [this] { Button3Click(); });
    OnClick(Button4, [this] { Button4Click(); });
    OnClick(Button5, [this] { Button5Click(); });
    OnClick(Button6, [this] { Button6Click(); });
    OnClick(Button7, [this] { Button7Click(); });

    NameSetUpHint();

    SetTabOrder({Button1, RadioGroup1, Edit1,  Edit2,  Edit3,  Button3, Edit4,   Edit5,
                 Edit6,   Edit7,       Edit8,  Edit9,  Edit10, Edit11,  Button4, Button5,
                 Button6, Button7,     Edit12, Edit13, Edit14, Edit15,  Button2});
    new AutoScroller(this); // owned by the window
}

QLineEdit* TFormCentr::AddField(QGroupBox* group, const char* labelName, const char* label, int labelTop,
                                const char* name, int top) {
    auto* caption = MakeLabel(group, labelName, {18, labelTop, 100, 24}, QString::fromUtf8(label), {19});
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UseSystemTextColor(caption);

    auto* field = new QLineEdit(kPlaceholder, group);
    SetupControl(field, name, {19});
    field->setGeometry(120, top, 100, 32);
    field->setMaxLength(std::numeric_limits<int>::max()); // a pasted text is kept whole, never cut
    UseSystemTextColor(field);
    caption->setBuddy(field);
    field->setAccessibleName(caption->text());
    return field;
}

QPushButton* TFormCentr::AddHintButton(QGroupBox* group, const char* name, int top,
                                       const QString& accessibleName) {
    auto* button = MakeButton(group, name, {220, top, 32, 32}, QStringLiteral("?"), {19, true});
    UseSystemTextColor(button);
    button->setAccessibleName(accessibleName);
    return button;
}

void TFormCentr::NameSetUpHint() {
    // A screen reader tells the five "?" apart by what each one shows.
    Button3->setAccessibleName(
        QStringLiteral("Подсказка: схема установки, вариант %1").arg(RadioGroup1ItemIndex() + 1));
}

int TFormCentr::RadioGroup1ItemIndex() const {
    return items_[1]->isChecked() ? 1 : 0;
}

void TFormCentr::SetRadioGroup1ItemIndex(int index) {
    items_[index == 1 ? 1 : 0]->setChecked(true);
}

void TFormCentr::Button1Click() {
    calc::AlignmentInput input{};
    bool failed = false;
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        if (const auto value = calc::ParseNumber(inputs_[i]->text().toStdString())) {
            input.*kInputs[i].value = *value;
        } else {
            ShowMessageWindow(
                QStringLiteral("Неверно задан коэффициент \"%1\" !!!").arg(QLatin1String(kInputs[i].name)));
            failed = true;
        }
    }
    if (failed)
        return;
    input.variant = RadioGroup1ItemIndex();

    const calc::AlignmentResult result = calc::ComputeAlignment(input);
    Edit12->setText(QString::fromStdString(calc::FormatCorrection(result.Z1)));
    Edit13->setText(QString::fromStdString(calc::FormatCorrection(result.Z2)));
    Edit14->setText(QString::fromStdString(calc::FormatCorrection(result.Y1)));
    Edit15->setText(QString::fromStdString(calc::FormatCorrection(result.Y2)));
    // A result wider than its field shows its start, where its sign and leading digits are.
    for (QLineEdit* field : {Edit12, Edit13, Edit14, Edit15})
        field->setCursorPosition(0);
}

void TFormCentr::Button2Click() {
    Close();
}

void TFormCentr::RadioGroup1Click() {
    NameSetUpHint();
    ResetResults();
}

void TFormCentr::Edit1Change() {
    ResetResults();
}

void TFormCentr::Edit1Enter(QLineEdit* field) {
    // Set, not cleared: setting a field's text leaves nothing to undo, so Ctrl+Z cannot bring back what
    // the field held before it was entered.
    field->setText(QString());
}

void TFormCentr::ControlEnter(QWidget* control) {
    if (const auto at = std::find(inputs_.begin(), inputs_.end(), control); at != inputs_.end())
        Edit1Enter(*at);
}

void TFormCentr::ResetResults() {
    for (QLineEdit* result : {Edit12, Edit13, Edit14, Edit15})
        result->setText(kPlaceholder);
}

void TFormCentr::Button3Click() {
    ShowHintPicture(RadioGroup1ItemIndex() == 0 ? QStringLiteral("ctnr-1.jpg") : QStringLiteral("ctnr-3.jpg"),
                    926, 677);
}

void TFormCentr::Button4Click() {
    ShowHintPicture(QStringLiteral("poz1.jpg"), 694, 462);
}

void TFormCentr::Button5Click() {
    ShowHintPicture(QStringLiteral("poz2.jpg"), 694, 462);
}

void TFormCentr::Button6Click() {
    ShowHintPicture(QStringLiteral("poz3.jpg"), 694, 462);
}

void TFormCentr::Button7Click() {
    ShowHintPicture(QStringLiteral("poz4.jpg"), 694, 462);
}

void TFormCentr::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_F9:
        Button1Click();
        break;
    case Qt::Key_F10:
        Button2Click();
        break;
    case Qt::Key_F1:
        FormAbout->ShowModal();
        break;
    default:
        break;
    }
}
