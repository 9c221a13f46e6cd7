/*
 * Makes the start screen in the constructor and the other four windows in CreateLaterWindows,
 * which is reached directly, through the start screen's signal, or by a queued call after its
 * first paint. Whichever comes first does the work. The global pointers mirror the owning members
 * and are cleared before those members are destroyed.
 */
#include "app/ApplicationForms.h"

#include "app/Unit0.h"
#include "calc/Alignment.h"
#include "calc/UnitCentr.h"
#include "forms/Application.h"
#include "forms/DecimalSymbol.h"
#include "forms/Panel.h"
#include "windows/NSOUnit.h"
#include "windows/UnitAbout.h"
#include "windows/UnitCnt2.h"

#include <QEvent>

ApplicationForms::ApplicationForms(Creation creation)
    : form0_(std::make_unique<TForm0>()) {
    Form0 = form0_.get();
    connect(Form0, &TForm0::LaterWindowsNeeded, this, &ApplicationForms::CreateLaterWindows);
    if (creation == Creation::AllNow)
        CreateLaterWindows();
    else
        Form0->Panel2->installEventFilter(this); // the panel covers most of the window and always paints

    calc::SetDecimalSeparator(forms::UserDecimalSymbol());
    if (auto* application = qobject_cast<forms::TApplication*>(QCoreApplication::instance())) {
        separatorChanges_ = QObject::connect(application, &forms::TApplication::DecimalSeparatorChanged,
                                             &calc::SetDecimalSeparator);
    }
}

ApplicationForms::~ApplicationForms() {
    // The connection leads to a plain function and has no receiver whose destruction would end it,
    // so it must be cut by hand. If the cast in the constructor failed, the handle is empty and
    // this does nothing.
    QObject::disconnect(separatorChanges_);
    NSOForm = nullptr;
    FormAbout = nullptr;
    FormCent2 = nullptr;
    FormCentr = nullptr;
    Form0 = nullptr;
}

bool ApplicationForms::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // Removed at the first paint, so the call below is queued only once.
        watched->removeEventFilter(this);
        // Queued: the paint under way completes and reaches the screen first.
        QMetaObject::invokeMethod(this, &ApplicationForms::CreateLaterWindows, Qt::QueuedConnection);
    }
    return false;
}

void ApplicationForms::CreateLaterWindows() {
    // formCentr_ is the first of the four to be set, so it stands for all of them.
    if (formCentr_)
        return;
    formCentr_ = std::make_unique<TFormCentr>();
    FormCentr = formCentr_.get();
    formCent2_ = std::make_unique<TFormCent2>();
    FormCent2 = formCent2_.get();
    formAbout_ = std::make_unique<TFormAbout>();
    FormAbout = formAbout_.get();
    nsoForm_ = std::make_unique<TNSOForm>();
    NSOForm = nsoForm_.get();
}
