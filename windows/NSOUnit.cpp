/*
 * Shows a one-line warning in a single shared window. ShowMessageWindow sets the label through the
 * global NSOForm and opens the form modally; the button and three keys close it.
 */
#include "windows/NSOUnit.h"

#include "forms/Controls.h"
#include "forms/Image.h"
#include "forms/PictureFile.h"
#include "windows/UnitAbout.h"

#include <QLabel>
#include <QPushButton>

using namespace forms;

TNSOForm* NSOForm = nullptr;

TNSOForm::TNSOForm()
    : TForm("NSOForm", QStringLiteral("Предупреждение !!!"), {795, 181}, TitleButtons::CloseOnly) {
    SetBackground(this, colors::Silver);

    // Placeholder text, replaced by ShowMessageWindow before it shows the window.
    Label1 = MakeLabel(this, "Label1", {9, 16, 761, 16}, QStringLiteral("Label1"), {13, true});

    Image2 = new TImage(this, "Image2", {348, 40, 81, 57}, TImage::Fit::OwnSize);
    Image2->SetPicture(StoredPicture(QStringLiteral(":/pictures/error.bmp"), "bmp"));
    Image2->setAccessibleName(QStringLiteral("Ошибка"));

    Button1 = MakeButton(this, "Button1", {352, 112, 75, 25}, QStringLiteral("OK"), {11});
    OnClick(Button1, [this] { Button1Click(); });

    SetTabOrder({Button1});
}

void TNSOForm::Button1Click() {
    Close();
}

// Keys not listed are ignored; F1 needs FormAbout to exist already.
void TNSOForm::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Insert:
    case Qt::Key_F10:
        Close();
        break;
    case Qt::Key_F1:
        FormAbout->ShowModal();
        break;
    default:
        break;
    }
}

// NSOForm starts out null, so the form must be created and assigned first.
void ShowMessageWindow(const QString& text) {
    NSOForm->Label1->setText(text);
    NSOForm->ShowModal();
}
