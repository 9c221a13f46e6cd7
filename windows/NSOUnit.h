#pragma once

#include "forms/Form.h"

#include <QString>

class QLabel;
class QPushButton;
namespace forms {
class TImage;
}

// The program's own warning box: one line of text, an error sign and "OK".
class TNSOForm : public forms::TForm {
    Q_OBJECT
public:
    TNSOForm();

    QLabel* Label1;
    forms::TImage* Image2;
    QPushButton* Button1;

protected:
    void FormKeyDown(int key) override;

private:
    void Button1Click();
};

extern TNSOForm* NSOForm;

// Puts the text on the message window, then shows it modally. When the window is already open it keeps
// the new text and the second showing fails.
void ShowMessageWindow(const QString& text);
