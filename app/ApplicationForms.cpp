#include "app/ApplicationForms.h"

#include "app/Unit0.h"
#include "calc/UnitCentr.h"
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
}

ApplicationForms::~ApplicationForms() {
    NSOForm = nullptr;
    FormAbout = nullptr;
    FormCent2 = nullptr;
    FormCentr = nullptr;
    Form0 = nullptr;
}
