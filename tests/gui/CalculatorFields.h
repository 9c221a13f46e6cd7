#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ApplicationForms;
class QLineEdit;

namespace guitest {

// The placeholder of a field without a value.
inline const QString kNoValue = QStringLiteral("н/д");

// The message of a field that cannot be read, for its label's name ("L1").
QString FieldMessage(const QString& field);

// The calculator's fields: the eleven inputs in reading order (L1, L2, R, R1, A1, R2, A2, R3, A3, R4,
// A4), and the four results (Z1, Z2, Y1, Y2).
std::vector<QLineEdit*> InputFields();
std::vector<QLineEdit*> ResultFields();
QStringList Texts(const std::vector<QLineEdit*>& fields);
QStringList Results();

// The worked example's eleven texts in reading order, written with the point; `changes` replaces the
// texts of some fields, named by their labels ({{"R", "-50"}}).
QStringList WorkedExampleTexts(const QMap<QString, QString>& changes = {});

// Fills the first inputs in reading order, as text set by the program (no entering, no typing).
void SetInputs(const QStringList& texts);

// Presses F9 in the calculator and answers every message window with Esc, returning the texts in order;
// a message more or fewer than expected shows up in the list as the watchdog's report.
QStringList RunAndCollectMessages(int expected);

// Creates the program's five windows as at start-up and shows the calculator; true once it is active.
[[nodiscard]] bool OpenCalculator(std::unique_ptr<ApplicationForms>& forms);

} // namespace guitest
