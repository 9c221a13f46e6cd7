#include "app/ApplicationForms.h"

#include "app/Unit0.h"
#include "calc/Alignment.h"
#include "calc/UnitCentr.h"
#include "forms/Application.h"
#include "windows/NSOUnit.h"
#include "windows/UnitAbout.h"
#include "windows/UnitCnt2.h"

ApplicationForms::ApplicationForms()
    : form0_(std::make_unique<TForm0>())
    , formCentr_(std::make_unique<TFormCentr>())
    , formCent2_(std::make_unique<TFormCent2>())
    , formAbout_(std::make_unique<TFormAbout>())
    , nsoForm_(std::make_unique<TNSOForm>()) {
    Form0 = form0_.get();
    FormCentr = formCentr_.get();
    FormCent2 = formCent2_.get();
    FormAbout = formAbout_.get();
    NSOForm = nsoForm_.get();

    calc::SetDecimalSeparator(forms::TApplication::DecimalSeparator());
    if (auto* application = qobject_cast<forms::TApplication*>(QCoreApplication::instance())) {
        separatorChanges_ = QObject::connect(application, &forms::TApplication::DecimalSeparatorChanged,
                                             &calc::SetDecimalSeparator);
    }
}

ApplicationForms::~ApplicationForms() {
    QObject::disconnect(separatorChanges_);
    NSOForm = nullptr;
    FormAbout = nullptr;
    FormCent2 = nullptr;
    FormCentr = nullptr;
    Form0 = nullptr;
}
