// One computation in the real calculator window, headless: eleven fields read, the corrections computed
// and four fields written, as the F9 key or the button does it.
#include "app/ApplicationForms.h"
#include "bench/Harness.h"
#include "calc/UnitCentr.h"
#include "forms/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <array>
#include <cstdio>

namespace {

const QString kPlaceholder = QStringLiteral("н/д");

void FillFields() {
    const std::array<QLineEdit*, 11> fields{FormCentr->Edit1,  FormCentr->Edit2, FormCentr->Edit3,
                                            FormCentr->Edit4,  FormCentr->Edit5, FormCentr->Edit6,
                                            FormCentr->Edit7,  FormCentr->Edit8, FormCentr->Edit9,
                                            FormCentr->Edit10, FormCentr->Edit11};
    const std::array<const char*, 11> texts{"1200",  "1650",  "180",  "0.12", "0.02", "-0.05",
                                            "-0.01", "-0.31", "0.04", "0.07", "0.03"};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i]->setText(QString::fromLatin1(texts[i]));
}

void ResetResults() {
    for (QLineEdit* result : {FormCentr->Edit12, FormCentr->Edit13, FormCentr->Edit14, FormCentr->Edit15})
        result->setText(kPlaceholder);
}

bool ResultsShown() {
    for (QLineEdit* result : {FormCentr->Edit12, FormCentr->Edit13, FormCentr->Edit14, FormCentr->Edit15})
        if (result->text() == kPlaceholder)
            return false;
    return true;
}

// A key through the application, as the keyboard delivers it to the field with the cursor: the window's
// preview sees it first and runs the computation.
void PressF9(QWidget* field) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(field, &release);
}

void Execute(benchmark::State& state) {
    for (auto _ : state)
        FormCentr->Button1Click();
    if (!ResultsShown())
        state.SkipWithError("the computation wrote no results");
}

void KeyF9(benchmark::State& state) {
    for (auto _ : state)
        PressF9(FormCentr->Edit11);
    if (!ResultsShown())
        state.SkipWithError("F9 wrote no results");
}

// From the key to the pixels: the results are cleared as typing would clear them, so every F9 writes
// four new texts that the window then repaints.
void KeyF9Painted(benchmark::State& state) {
    for (auto _ : state) {
        ResetResults();
        PressF9(FormCentr->Edit11);
        QCoreApplication::processEvents();
    }
    if (!ResultsShown())
        state.SkipWithError("F9 wrote no results");
}

} // namespace

int main(int argc, char** argv) {
    // The benchmark runs headless unless told otherwise; the program itself reads no environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bench::Harness harness(argc, argv);
    forms::TApplication application(argc, argv);
    const ApplicationForms forms;

    FillFields();
    FormCentr->Show();
    QCoreApplication::processEvents();
    FormCentr->Button1Click();
    if (!ResultsShown()) {
        std::fprintf(stderr, "The calculator did not compute its sample input.\n");
        return 1;
    }

    harness.Add("Execute", Execute);
    harness.Add("KeyF9", KeyF9);
    harness.Add("KeyF9Painted", KeyF9Painted);
    return harness.Run({}, {{"Execute", 1e6}, {"KeyF9", 1e6}, {"KeyF9Painted", 1e6}});
}
