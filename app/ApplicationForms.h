#pragma once

#include <QMetaObject>

#include <memory>

class TForm0;
class TFormCentr;
class TFormCent2;
class TFormAbout;
class TNSOForm;

// Creates the program's five windows once, in their fixed order, and publishes each under its instance
// name; they live as long as this object. Meanwhile the calculator reads and writes numbers with the
// decimal symbol the application reads: the one at start-up, then each new one.
class ApplicationForms {
public:
    ApplicationForms();
    ~ApplicationForms();

    ApplicationForms(const ApplicationForms&) = delete;
    ApplicationForms& operator=(const ApplicationForms&) = delete;

private:
    std::unique_ptr<TForm0> form0_;
    std::unique_ptr<TFormCentr> formCentr_;
    std::unique_ptr<TFormCent2> formCent2_;
    std::unique_ptr<TFormAbout> formAbout_;
    std::unique_ptr<TNSOForm> nsoForm_;
    QMetaObject::Connection separatorChanges_;
};
