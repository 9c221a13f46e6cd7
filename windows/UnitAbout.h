#pragma once

#include "forms/Form.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;
namespace forms {
class TImage;
class TPanel;
} // namespace forms

// Names the product, its version and its maker, and opens the user manual.
class TFormAbout : public forms::TForm {
    Q_OBJECT
public:
    // Hands a document, named relative to the working directory, to the desktop's viewer, and runs
    // `refused` (at once or later, even after the window has closed) when the document is missing or
    // nothing would show it.
    using DocumentOpener = std::function<void(const QString& fileName, const std::function<void()>& refused)>;

    TFormAbout();

    forms::TPanel* Panel1;
    QPushButton* Button5;
    QPushButton* Button1;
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

    void SetDocumentOpener(DocumentOpener opener) { openDocument_ = std::move(opener); }

protected:
    void FormKeyDown(int key) override;
    void FormShow() override;

private:
    void Button1Click();
    void Button5Click();
    void Panel2Resize();
    void ManualRefused(int showing);

    DocumentOpener openDocument_;
    int showing_ = 0;
};

extern TFormAbout* FormAbout;
