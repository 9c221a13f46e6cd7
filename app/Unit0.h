#pragma once

#include "forms/Form.h"

class QLabel;
class QPushButton;
namespace forms {
class TImage;
class TPanel;
} // namespace forms

// The start screen and the program's main window: closing it in any way leads to the calculator, and
// when the calculator is closed the program ends.
class TForm0 : public forms::TForm {
    Q_OBJECT
public:
    TForm0();

    forms::TPanel* Panel1;
    QPushButton* Button5;
    forms::TPanel* Panel2;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    forms::TImage* Image1;
    forms::TImage* Image2;
    forms::TImage* Image3;
    QLabel* Label6;
    QLabel* Label8;
    QLabel* Label7;
    QLabel* Label9;

signals:
    // The start screen is being left for the calculator, which may not have been created yet.
    void LaterWindowsNeeded();

protected:
    void FormKeyDown(int key) override;
    void FormClose() override;

private:
    void Button5Click();
    void Panel2Resize();
};

extern TForm0* Form0;
