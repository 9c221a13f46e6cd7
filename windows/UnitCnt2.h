#pragma once

#include "forms/Form.h"

#include <QString>

class QPushButton;
namespace forms {
class TImage;
class TPanel;
} // namespace forms

// Shows one explanatory picture, read from a file beside the program when it is asked for.
class TFormCent2 : public forms::TForm {
    Q_OBJECT
public:
    TFormCent2();

    forms::TImage* Image1;
    forms::TPanel* Panel1;
    QPushButton* Button1;

protected:
    void FormShow() override;
    void FormKeyDown(int key) override;

private:
    void Panel1Resize();
    void Button1Click();
};

extern TFormCent2* FormCent2;

// Loads the picture (the window keeps its old one if that fails), sizes the window and shows it modally.
void ShowHintPicture(const QString& file, int width, int height);
