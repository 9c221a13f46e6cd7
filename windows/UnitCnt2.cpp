/*
 * Shows a hint picture in a window sized for it. ShowHintPicture loads the picture into the shared
 * FormCent2, sets the outer size and opens the form modally; FormShow then centres it on the
 * primary screen.
 */
#include "windows/UnitCnt2.h"

#include "forms/Controls.h"
#include "forms/Image.h"
#include "forms/Panel.h"
#include "forms/PictureFile.h"
#include "forms/Placement.h"
#include "windows/UnitAbout.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

using namespace forms;

TFormCent2* FormCent2 = nullptr;

TFormCent2::TFormCent2()
    : TForm("FormCent2", QStringLiteral("Центровка - подсказка"), {546, 439}, TitleButtons::All) {
    SetBackground(this, colors::Blue);

    Image1 = new TImage(this, "Image1", {0, 0, 530, 363});
    SetDock(Image1, Dock::Client);
    Image1->setAccessibleName(QStringLiteral("Подсказка"));

    Panel1 = new TPanel(this, "Panel1", {0, 363, 530, 41}, colors::Gray);
    SetDock(Panel1, Dock::Bottom);
    Button1 = MakeButton(Panel1, "Button1", {16, 4, 153, 33}, QStringLiteral("F10 - Выход"), {16, true});

    // Connected before DockControls, so that a resize made while docking already centres the
    // button.
    connect(Panel1, &TPanel::Resized, this, &TFormCent2::Panel1Resize);
    OnClick(Button1, [this] { Button1Click(); });
    SetTabOrder({Button1});
    DockControls();
}

// Reads OuterSize, so the size must be set before showing; without a primary screen the window is
// not moved.
void TFormCent2::FormShow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(RoundedCentrePosition(screen->geometry().size(), OuterSize()));
}

void TFormCent2::Panel1Resize() {
    // A 530-pixel panel and the 153-pixel button give 188.5, hence the explicit rounding.
    Button1->move(RoundHalfEven((Panel1->width() - Button1->width()) / 2.0), Button1->y());
}

void TFormCent2::Button1Click() {
    Close();
}

void TFormCent2::FormKeyDown(int key) {
    if (key == Qt::Key_F10)
        Close();
    else if (key == Qt::Key_F1)
        FormAbout->ShowModal();
}

// FormCent2 must exist by now; width and height are those of the whole window, not of the picture.
void ShowHintPicture(const QString& file, int width, int height) {
    FormCent2->Image1->SetPicture(LoadPictureFile(file));
    FormCent2->SetOuterHeight(height);
    FormCent2->SetOuterWidth(width);
    FormCent2->ShowModal();
}
