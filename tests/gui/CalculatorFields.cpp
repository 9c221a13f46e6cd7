/*
 * Fills, runs and reads the calculator through the global FormCentr. The windows must exist before
 * the field lists are used, because these take their pointers from FormCentr; OpenCalculator
 * creates them. Texts are matched to fields by position, so WorkedExampleTexts, SetInputs and
 * InputFields have to keep one order. A run presses F9 after a script has been given one step for
 * each expected message.
 */
#include "CalculatorFields.h"

#include "GuiTest.h"

#include "app/ApplicationForms.h"
#include "calc/UnitCentr.h"
#include "tests/support/WorkedExample.h"
#include "windows/NSOUnit.h"

#include <QLabel>
#include <QLineEdit>

namespace guitest {

QString FieldMessage(const QString& field) {
    return QStringLiteral("Неверно задан коэффициент \"%1\" !!!").arg(field);
}

std::vector<QLineEdit*> InputFields() {
    return {FormCentr->Edit1, FormCentr->Edit2,  FormCentr->Edit3, FormCentr->Edit4,
            FormCentr->Edit5, FormCentr->Edit6,  FormCentr->Edit7, FormCentr->Edit8,
            FormCentr->Edit9, FormCentr->Edit10, FormCentr->Edit11};
}

std::vector<QLineEdit*> ResultFields() {
    return {FormCentr->Edit12, FormCentr->Edit13, FormCentr->Edit14, FormCentr->Edit15};
}

QStringList Texts(const std::vector<QLineEdit*>& fields) {
    QStringList texts;
    for (const QLineEdit* field : fields)
        texts << field->text();
    return texts;
}

QStringList Results() {
    return Texts(ResultFields());
}

QStringList WorkedExampleTexts(const QMap<QString, QString>& changes) {
    const calc::AlignmentInput& e = reference::kWorkedExample;
    const std::pair<const char*, double> fields[] = {{"L1", e.L1}, {"L2", e.L2}, {"R", e.R},   {"R1", e.R1},
                                                     {"A1", e.A1}, {"R2", e.R2}, {"A2", e.A2}, {"R3", e.R3},
                                                     {"A3", e.A3}, {"R4", e.R4}, {"A4", e.A4}};
    QStringList texts;
    // A replaced field takes its text as it is, even one that is no number. The others are written
    // by QString::number, which uses a point whatever the locale and drops trailing zeros.
    for (const auto& [label, value] : fields)
        texts << changes.value(QString::fromLatin1(label), QString::number(value));
    return texts;
}

void SetInputs(const QStringList& texts) {
    const auto fields = InputFields();
    // Counts the texts, not the fields: two texts leave fields three to eleven untouched, and more
    // than eleven would run past the end.
    for (int i = 0; i < texts.size(); ++i)
        fields[i]->setText(texts[i]);
}

QStringList RunAndCollectMessages(int expected) {
    QStringList seen;
    ModalScript script;
    for (int i = 0; i < expected; ++i)
        script.When(NSOForm, [&seen](QWidget* window) {
            seen << NSOForm->Label1->text();
            PressKey(window, Qt::Key_Escape);
        });
    PressKey(FormCentr, Qt::Key_F9);
    if (!script.Done())
        seen << QStringLiteral("<%1>").arg(QString::fromUtf8(script.Report())); // fails the comparison
    return seen;
}

bool OpenCalculator(std::unique_ptr<ApplicationForms>& forms) {
    // The caller's pointer should be empty, since an assignment creates the new windows before it
    // destroys the old ones.
    forms = std::make_unique<ApplicationForms>();
    FormCentr->Show();
    return WaitActive(FormCentr);
}

} // namespace guitest
