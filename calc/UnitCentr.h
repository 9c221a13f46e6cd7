#pragma once

#include "forms/Form.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The calculator window: eleven input fields, the variant, and the four corrections.
class TFormCentr : public forms::TForm {
    Q_OBJECT
public:
    TFormCentr();

    QPushButton* Button1;
    QGroupBox* RadioGroup1;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QPushButton* Button2;

    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11;
    QLineEdit *Edit12, *Edit13, *Edit14, *Edit15;
    QPushButton *Button3, *Button4, *Button5, *Button6, *Button7;

    // The selected variant as the selector's item index: 0 for "1", 1 for "2".
    int RadioGroup1ItemIndex() const;
    void SetRadioGroup1ItemIndex(int index);

    void Button1Click();
    void Button2Click();

protected:
    void FormKeyDown(int key) override;
    void ControlEnter(QWidget* control) override;

private:
    QLineEdit* AddField(QGroupBox* group, const char* labelName, const char* label, int labelTop,
                        const char* name, int top);
    QPushButton* AddHintButton(QGroupBox* group, const char* name, int top, const QString& accessibleName);
    void NameSetUpHint();

    void RadioGroup1Click();
    // Shared by all eleven input fields.
    void Edit1Change();
    void Edit1Enter(QLineEdit* field);
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void ResetResults();

    std::array<QRadioButton*, 2> items_{};
    std::array<QLineEdit*, 11> inputs_{};
};

extern TFormCentr* FormCentr;
