#include "windows/UnitAbout.h"

#include "forms/Controls.h"
#include "forms/DocumentOpener.h"
#include "forms/ModalStack.h"
#include "forms/Panel.h"
#include "windows/MakerCard.h"
#include "windows/NSOUnit.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace forms;

TFormAbout* FormAbout = nullptr;

namespace {
const QString kManual = QStringLiteral("Ondrix_manual.pdf");
}

TFormAbout::TFormAbout()
    : TForm("FormAbout", QStringLiteral("О программе"), {600, 479}, TitleButtons::CloseOnly)
    , openDocument_([](const QString& fileName, const std::function<void()>& refused) {
        OpenDocument(fileName, refused);
    }) {
    SetBackground(this, colors::Olive);

    Panel1 = new TPanel(this, "Panel1", {0, 392, 592, 60}, colors::Blue);
    SetDock(Panel1, Dock::Bottom);
    Button5 = MakeButton(Panel1, "Button5", {11, 7, 166, 45}, QStringLiteral("F10 - Выход"), {19, true});
    Button1 = MakeButton(Panel1, "Button1", {419, 7, 166, 45}, QStringLiteral("F1 - Справка"), {19, true});

    Panel2 = new TPanel(this, "Panel2", {0, 0, 592, 392}, colors::Blue);
    SetDock(Panel2, Dock::Client);
    Label2 = MakeLabel(Panel2, "Label2", {0, 102, 616, 37}, QStringLiteral("\" Ондрикс - 1 \""), {32, true},
                       colors::Yellow);
    Label3 = MakeLabel(Panel2, "Label3", {0, 144, 616, 37}, QStringLiteral("версия 1.05 Русская"), {24, true},
                       colors::Yellow);
    // Two lines the window lays out with the others but that carry no text in this edition.
    Label4 = MakeLabel(Panel2, "Label4", {0, 186, 616, 37}, QString(), {24, true}, colors::Yellow);
    Label5 = MakeLabel(Panel2, "Label5", {-24, 200, 616, 37}, QString(), {24, true}, colors::Yellow);
    const MakerCard card = AddMakerCard(Panel2, 590);
    Image1 = card.Image1;
    Image2 = card.Image2;
    Image3 = card.Image3;
    Label6 = card.Label6;
    Label8 = card.Label8;
    Label7 = MakeLabel(Panel2, "Label7", {-16, 240, 616, 50}, maker::kCity, {24, true}, colors::Yellow);

    connect(Panel2, &TPanel::Resized, this, &TFormAbout::Panel2Resize);
    OnClick(Button1, [this] { Button1Click(); });
    OnClick(Button5, [this] { Button5Click(); });
    SetTabOrder({Button5, Button1});
    DockControls();
}

void TFormAbout::Button1Click() {
    const QPointer<TFormAbout> self(this);
    const int showing = showing_;
    openDocument_(kManual, [self, showing] {
        if (self)
            self->ManualRefused(showing);
    });
}

void TFormAbout::ManualRefused(int showing) {
    // A refusal answers the showing that asked, while it is the window on top. One that comes after the
    // user has left it would stand in a window he did not ask, or take over a message of his input:
    // the missing viewer already tells him, and F1 here asks again.
    if (showing != showing_ || !ModalStack::TakesKeys(this))
        return;
    ShowMessageWindow(QStringLiteral("Запрашиваемый документ не найден"));
}

void TFormAbout::FormShow() {
    ++showing_;
}

void TFormAbout::Button5Click() {
    Close();
}

void TFormAbout::Panel2Resize() {
    const int width = Panel2->width();
    for (QLabel* label : {Label2, Label3, Label4, Label5, Label7})
        label->resize(width - 1, label->height());
    Button1->move(width - 182, Button1->y());
}

void TFormAbout::FormKeyDown(int key) {
    if (key == Qt::Key_F1)
        Button1Click();
    else if (key == Qt::Key_F10)
        Close();
}
