/*
 * Lays out the start screen at fixed coordinates, then adapts it through docking and a resize
 * handler. The button, F9 and F10 all end in Close; FormClose then has the later windows made and
 * opens the calculator.
 */
#include "app/Unit0.h"

#include "calc/UnitCentr.h"
#include "forms/Controls.h"
#include "forms/Panel.h"
#include "forms/Placement.h"
#include "windows/MakerCard.h"

#include <QLabel>
#include <QPushButton>

using namespace forms;

// Set and cleared by ApplicationForms, which owns the window; null outside that time.
TForm0* Form0 = nullptr;

TForm0::TForm0()
    : TForm("Form0", maker::kCompany, {600, 479}, TitleButtons::CloseOnly) {
    SetBackground(this, colors::Blue);

    Panel1 = new TPanel(this, "Panel1", {0, 384, 584, 60}, colors::Gray);
    SetDock(Panel1, Dock::Bottom);
    Button5 = MakeButton(Panel1, "Button5", {192, 7, 209, 45}, QStringLiteral("F9 - Продолжить"), {19, true});

    Panel2 = new TPanel(this, "Panel2", {0, 0, 584, 384}, colors::Blue);
    SetDock(Panel2, Dock::Client);
    Label2 = MakeLabel(Panel2, "Label2", {0, 102, 592, 37}, QStringLiteral("Калькулятор центровки"),
                       {32, true}, colors::Yellow);
    // Two lines the screen lays out with the others but that carry no text in this edition.
    Label3 = MakeLabel(Panel2, "Label3", {0, 140, 592, 37}, QString(), {24, true}, colors::Yellow);
    Label4 =
        MakeLabel(Panel2, "Label4", {0, 178, 592, 35}, QStringLiteral("полная версия оснащается датчиками"),
                  {24, true, true}, colors::Yellow);
    Label5 = MakeLabel(Panel2, "Label5", {0, 252, 592, 35}, QString(), {24, true}, colors::Yellow);
    const MakerCard card = AddMakerCard(Panel2, 582);
    Image1 = card.Image1;
    Image2 = card.Image2;
    Image3 = card.Image3;
    Label6 = card.Label6;
    Label8 = card.Label8;
    Label7 = MakeLabel(Panel2, "Label7", {0, 288, 592, 50}, maker::kCity, {24, true}, colors::Yellow);
    Label9 = MakeLabel(Panel2, "Label9", {0, 216, 592, 35}, QStringLiteral("выполняющими все замеры"),
                       {24, true, true}, colors::Yellow);

    // Connected once the controls used by the handler exist, and before DockControls, so that a
    // resize caused there is handled too.
    connect(Panel2, &TPanel::Resized, this, &TForm0::Panel2Resize);
    OnClick(Button5, [this] { Button5Click(); });
    SetTabOrder({Button5});
    DockControls();
}

void TForm0::Button5Click() {
    Close();
}

void TForm0::FormKeyDown(int key) {
    if (key == Qt::Key_F9)
        Button5Click();
    else if (key == Qt::Key_F10)
        Close();
}

void TForm0::FormClose() {
    // Must come before FormCentr is read. The connection made by ApplicationForms is direct, so
    // the windows exist when emit returns, even if the screen is left before its first paint.
    emit LaterWindowsNeeded();
    FormCentr->ShowModal();
}

void TForm0::Panel2Resize() {
    const int width = Panel2->width();
    for (QLabel* label : {Label2, Label3, Label4, Label5, Label7})
        label->resize(width - 1, label->height());
    // Dividing by 2.0 keeps the half for the rounding: a 584 wide panel and the 209 wide button
    // give 187.5, which goes to the even 188, where integer division would cut it to 187.
    Button5->move(RoundHalfEven((Panel1->width() - Button5->width()) / 2.0), Button5->y());
}
