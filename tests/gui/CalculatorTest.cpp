// The calculator window driven by keys and mouse: its controls, the Tab cycle, Execute with its
// messages and faults, and the rules that keep the results belonging to the inputs on screen.
#include "CalculatorFields.h"
#include "GuiTest.h"
#include "LayoutCheck.h"

#include "app/ApplicationForms.h"
#include "calc/UnitCentr.h"
#include "forms/ErrorBox.h"
#include "windows/NSOUnit.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

using namespace guitest;

namespace {

// Takes an index from 0, while the items are captioned from 1: Item(0) is variant "1". The index
// must be 0 or 1, as at() does not accept one outside the list.
QRadioButton* Item(int index) {
    return FormCentr->RadioGroup1->findChildren<QRadioButton*>().at(index);
}

} // namespace

// Fixture that gives each test a newly created set of windows with the calculator active, so no
// field, focus or variant carries over from one test to the next. The calculator is not modal
// here: keys and checks can follow each other directly, and a script is needed just where F9 may
// bring up a message or an error box.
class CalculatorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ApplicationForms> forms_;

private slots:
    void init() { QVERIFY(OpenCalculator(forms_)); }

    void cleanup() {
        forms_.reset();
        // Resets the decimal symbol even when a test has stopped at a failed check before its own
        // reset; the tests that write numbers with a point depend on it.
        UseLocale(QLocale::c());
    }

    void layout_data() {
        AddLayoutColumn();
        auto row = [](const char* name, const char* parent, QRect geometry, const QString& text, int px,
                      bool bold) {
            AddLayoutRow({name, parent, geometry, text, px, bold});
        };
        row("Button1", "FormCentr", {16, 392, 175, 45}, "F9 - Выполнить", 19, true);
        row("RadioGroup1", "FormCentr", {8, 14, 275, 51}, "Вариант", 13, true);
        row("GroupBox1", "FormCentr", {8, 72, 275, 129}, "Размеры", 16, true);
        row("GroupBox2", "FormCentr", {288, 14, 275, 371}, "Замеры", 16, true);
        row("GroupBox3", "FormCentr", {8, 208, 275, 177}, "Результаты", 16, true);
        row("Button2", "FormCentr", {384, 392, 175, 45}, "F10 - Выход", 19, true);
        row("Edit1", "GroupBox1", {120, 16, 100, 32}, kNoValue, 19, false);
        row("Edit2", "GroupBox1", {120, 52, 100, 32}, kNoValue, 19, false);
        row("Edit3", "GroupBox1", {120, 88, 100, 32}, kNoValue, 19, false);
        row("Button3", "GroupBox1", {220, 16, 32, 32}, "?", 19, true);
        // Edit4 to Edit11 stand 34 or 35 pixels apart, so their tops are listed and not computed
        // from a step.
        const int inputTops[] = {39, 74, 109, 143, 178, 213, 247, 282};
        for (int i = 0; i < 8; ++i)
            AddLayoutRow({QStringLiteral("Edit%1").arg(i + 4), "GroupBox2", QRect(120, inputTops[i], 100, 32),
                          kNoValue, 19, false});
        // The tops of the first, third, fifth and seventh input in this group: Button4 stands
        // beside R1, Button5 beside R2 and so on, at x = 120 + 100 = 220, right against the field.
        const int hintTops[] = {39, 109, 178, 247};
        for (int i = 0; i < 4; ++i)
            AddLayoutRow({QStringLiteral("Button%1").arg(i + 4), "GroupBox2", QRect(220, hintTops[i], 32, 32),
                          "?", 19, true});
        const int resultTops[] = {16, 52, 88, 125};
        for (int i = 0; i < 4; ++i)
            AddLayoutRow({QStringLiteral("Edit%1").arg(i + 12), "GroupBox3",
                          QRect(120, resultTops[i], 100, 32), kNoValue, 19, false});
        const char* labels[] = {"L1, мм", "L2, мм", "R,  мм", "R1, мм", "A1, мм",
                                "R2, мм", "A2, мм", "R3, мм", "A3, мм", "R4, мм",
                                "A4, мм", "Z1, мм", "Z2, мм", "Y1, мм", "Y2, мм"};
        // One entry per label in the order of the fields, three for the first group, eight for the
        // second and four for the third. A label lies 6 pixels below the top of its field, as 22
        // against 16, except R2's, which lies 5 below.
        const int labelTops[] = {22, 58, 94, 45, 80, 114, 149, 184, 219, 253, 288, 22, 58, 94, 131};
        // The index decides the parent: 0 to 2 are Label1 to Label3 in GroupBox1, 3 to 10 are
        // Label4 to Label11 in GroupBox2, and 11 to 14 are Label12 to Label15 in GroupBox3.
        for (int i = 0; i < 15; ++i)
            AddLayoutRow({QStringLiteral("Label%1").arg(i + 1),
                          i < 3    ? "GroupBox1"
                          : i < 11 ? "GroupBox2"
                                   : "GroupBox3",
                          QRect(18, labelTops[i], 100, 24), QString::fromUtf8(labels[i]), 19, false});
    }
    void layout() {
        QFETCH(DesignedControl, designed);
        const QString differences = LayoutDifferences(FormCentr, designed);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    void windowAndColours() {
        QCOMPARE(FormCentr->windowTitle(), QStringLiteral("Центровка механизмов"));
        QCOMPARE(FormCentr->OuterSize(), QSize(600, 479));
        QCOMPARE(FormCentr->palette().color(QPalette::Window), QColor(128, 128, 128));
        QCOMPARE(FormCentr->RadioGroup1->palette().color(QPalette::Text), QColor(255, 255, 0));
        QCOMPARE(FormCentr->GroupBox1->palette().color(QPalette::Text), QColor(255, 255, 0));
        QCOMPARE(FormCentr->GroupBox2->palette().color(QPalette::Text), QColor(0, 255, 0));
        QCOMPARE(FormCentr->GroupBox3->palette().color(QPalette::Text), QColor(255, 0, 0));
        // The fields inside a coloured group keep the system's text colour.
        QCOMPARE(FormCentr->Edit1->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::WindowText));
        QCOMPARE(Item(0)->text(), QStringLiteral("1"));
        QCOMPARE(Item(1)->text(), QStringLiteral("2"));
        // The program starts with the second variant, index 1, and with the focus on the Execute
        // button; the tests that do not choose a variant or a starting field rely on this.
        QVERIFY(Item(1)->isChecked());
        QCOMPARE(FormCentr->RadioGroup1ItemIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), FormCentr->Button1);
    }

    // Asks Qt's accessibility layer for the name a screen reader would announce. A field must be
    // announced by the caption of its label, including the two spaces in R's caption, and a button
    // by its own text.
    void fieldsAreExposedUnderTheirLabels() {
        const std::pair<QWidget*, const char*> cases[] = {{FormCentr->Edit1, "L1, мм"},
                                                          {FormCentr->Edit3, "R,  мм"},
                                                          {FormCentr->Edit11, "A4, мм"},
                                                          {FormCentr->Edit15, "Y2, мм"},
                                                          {FormCentr->Button1, "F9 - Выполнить"}};
        for (const auto& [control, name] : cases) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(name));
        }
    }

    // The cycle has 23 stops. The radio group counts as one, its selected item; the eight inputs
    // of GroupBox2 come before its four hint buttons; and Button1, which has the focus at the
    // start, is the last stop, so 23 presses of Tab end where they began.
    void tabCycle() {
        const std::vector<QWidget*> cycle{Item(1),
                                          FormCentr->Edit1,
                                          FormCentr->Edit2,
                                          FormCentr->Edit3,
                                          FormCentr->Button3,
                                          FormCentr->Edit4,
                                          FormCentr->Edit5,
                                          FormCentr->Edit6,
                                          FormCentr->Edit7,
                                          FormCentr->Edit8,
                                          FormCentr->Edit9,
                                          FormCentr->Edit10,
                                          FormCentr->Edit11,
                                          FormCentr->Button4,
                                          FormCentr->Button5,
                                          FormCentr->Button6,
                                          FormCentr->Button7,
                                          FormCentr->Edit12,
                                          FormCentr->Edit13,
                                          FormCentr->Edit14,
                                          FormCentr->Edit15,
                                          FormCentr->Button2,
                                          FormCentr->Button1};
        QCOMPARE(QApplication::focusWidget(), FormCentr->Button1);
        for (QWidget* expected : cycle) {
            PressKey(FormCentr, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        // Starts one before the end of the list, because the focus already stands on the last
        // entry, Button1. The loop ends on the radio item, and one more Backtab has to wrap round
        // to Button1.
        for (auto it = cycle.rbegin() + 1; it != cycle.rend(); ++it) {
            PressKey(FormCentr, Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), *it);
        }
        PressKey(FormCentr, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), FormCentr->Button1);
    }

    // With variant 1 selected, the group's single stop is Item(0), so the first stop of the cycle
    // depends on the selection.
    void tabCycleTakesTheSelectedVariant() {
        FormCentr->SetRadioGroup1ItemIndex(0);
        PressKey(FormCentr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Item(0));
    }

    // A new window holds the placeholder in its inputs, which cannot be read as a number, so F9
    // gives one message per field in reading order. No result is computed, and the placeholders
    // remain in the result fields.
    void f9OnAFreshWindowReportsEveryField() {
        const QStringList seen = RunAndCollectMessages(11);
        QCOMPARE(seen,
                 (QStringList{FieldMessage("L1"), FieldMessage("L2"), FieldMessage("R"), FieldMessage("R1"),
                              FieldMessage("A1"), FieldMessage("R2"), FieldMessage("A2"), FieldMessage("R3"),
                              FieldMessage("A3"), FieldMessage("R4"), FieldMessage("A4")}));
        QCOMPARE(Results(), QStringList(4, kNoValue));
        QVERIFY(!NSOForm->isVisible());
    }

    void onlyTheBadFieldsAreReported() {
        SetInputs(WorkedExampleTexts({{"R", "R"}, {"A4", "4,5"}}));
        // Written after the inputs, since changing an input resets the results. The text shows
        // that a run stopped by bad fields neither overwrites nor resets the result fields.
        FormCentr->Edit12->setText(QStringLiteral("kept"));
        // With the C locale's point as the decimal symbol, "4,5" cannot be read. The nine good
        // fields bring no message, and the two bad ones are reported in reading order.
        QCOMPARE(RunAndCollectMessages(2), (QStringList{FieldMessage("R"), FieldMessage("A4")}));
        QCOMPARE(FormCentr->Edit12->text(), QStringLiteral("kept"));
        QCOMPARE(FormCentr->Edit13->text(), kNoValue);
    }

    // The first column is the item index, so the row called variant 2 has index 1. The results are
    // texts with two decimals, as shown in the fields.
    void execute_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("results");
        const QStringList example = WorkedExampleTexts();
        QTest::newRow("variant 2") << 1 << example << QStringList{"0.14", "0.22", "0.00", "0.00"};
        QTest::newRow("variant 1") << 0 << example << QStringList{"-0.06", "0.02", "0.00", "0.00"};
        // The four R readings are equal and so are the four A readings, so their differences
        // vanish whatever L1, L2 and R are. The negative R also checks that zero appears as "0.00"
        // without a minus sign.
        QTest::newRow("equal readings")
            << 1 << QStringList{"123.4", "987", "-17", "0.3", "0.7", "0.3", "0.7", "0.3", "0.7", "0.3", "0.7"}
            << QStringList{"0.00", "0.00", "0.00", "0.00"};
        // With R negated, the results go from 0.14 and 0.22 to 0.06 and -0.02. This fits a part of
        // 0.10 that stays and parts of 0.04 and 0.12 that change sign: 0.10 - 0.04 = 0.06 and 0.10
        // - 0.12 = -0.02.
        QTest::newRow("negative radius turns the axial terms")
            << 1 << WorkedExampleTexts({{"R", "-50"}}) << QStringList{"0.06", "-0.02", "0.00", "0.00"};
        // Blanks around a number, exponents in either case and a missing leading zero must be
        // accepted. The expected Z1 can be followed by hand: half of R1 - R3 is 0.15, taken
        // negative for this variant; A1 - A3 is -0.08, times 200 / (2 * 50) gives -0.16; together
        // -0.31. With L2 = 600 the second part is -0.48 and Z2 is -0.63.
        QTest::newRow("blanks and exponents")
            << 0
            << QStringList{" 200 ", "6e2", "5E1", "0", "0", "-.12", "3e-2", "-0.30", "0.08", "-0.18", "5e-2"}
            << QStringList{"-0.31", "-0.63", "-0.07", "-0.15"};
    }
    void execute() {
        QFETCH(int, variant);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, results);
        // The variant and the inputs are set before F9, because a change to either of them resets
        // the results.
        FormCentr->SetRadioGroup1ItemIndex(variant);
        SetInputs(inputs);
        QCOMPARE(RunAndCollectMessages(0), QStringList());
        QCOMPARE(Results(), results);
    }

    // A fault of the computation goes to the error box; the fields keep what they showed.
    void faultsGoToTheErrorBox_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("message");
        // L1 alone separates this row from the next: in floating point, 5 over zero is a division
        // by zero, while zero over zero is an invalid operation.
        QTest::newRow("R = 0") << QStringList{"5", "300", "0", "0.1", "0", "0", "0", "0", "0", "0", "0"}
                               << "Floating point division by zero.";
        QTest::newRow("R = 0 and L1 = 0")
            << QStringList{"0", "300", "0", "0.1", "0", "0", "0", "0", "0", "0", "0"}
            << "Invalid floating point operation.";
        // The inputs themselves fit a double, so they are read without a message. It is 1e308 over
        // 1e-300 that leaves the range, and the fault comes from the computation.
        QTest::newRow("a result beyond the double range")
            << QStringList{"1e308", "1", "1e-300", "0", "1", "0", "0", "0", "0", "0", "0"}
            << "Floating point overflow.";
    }
    void faultsGoToTheErrorBox() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, message);
        SetInputs(inputs);
        // Placed after SetInputs, which would reset these texts. "was" is a text no computation
        // gives, so finding it again shows that a fault wrote to none of the four fields.
        for (QLineEdit* result : ResultFields())
            result->setText(QStringLiteral("was"));

        QString text, caption;
        ModalScript script;
        script.ExpectErrorBox(&text, &caption);
        PressKey(FormCentr, Qt::Key_F9);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(text, message);
        QCOMPARE(caption, QStringLiteral("Calculatortest"));
        QCOMPARE(Texts(InputFields()), inputs);
        QCOMPARE(Results(), QStringList(4, QStringLiteral("was")));
        QVERIFY(FormCentr->isVisible());
        // The error box has released the window: the calculator can be used again after a fault.
        QVERIFY(FormCentr->isEnabled());
    }

    void changingAnInputResetsTheResults() {
        SetInputs(WorkedExampleTexts());
        RunAndCollectMessages(0);
        QCOMPARE(FormCentr->Edit12->text(), QStringLiteral("0.14"));
        FormCentr->Edit5->setFocus(Qt::OtherFocusReason); // entering empties it, which already resets
        QCOMPARE(FormCentr->Edit5->text(), QString());
        QCOMPARE(Results(), QStringList(4, kNoValue));

        // The focus is still in Edit5, and setting its text from the program is not an entry, so
        // the field keeps the worked example's value and a result can be computed again.
        SetInputs(WorkedExampleTexts());
        RunAndCollectMessages(0);
        // Setting the text left the cursor at its end, so Backspace turns "0.04" into "0.0". That
        // is still a readable number, and the results are reset all the same: the change counts,
        // not the validity.
        PressKey(FormCentr, Qt::Key_Backspace); // typing in the focused field
        QCOMPARE(FormCentr->Edit5->text(), QStringLiteral("0.0"));
        QCOMPARE(Results(), QStringList(4, kNoValue));
    }

    // Entering a field by a click empties it and thereby resets the results; a click in a field
    // that already has the focus leaves its text alone. The user can then place the cursor in a
    // number without losing it.
    void clickingIntoAFieldEmptiesItOnlyWhenEntering() {
        SetInputs(WorkedExampleTexts());
        RunAndCollectMessages(0);
        QTest::mouseClick(FormCentr->Edit2, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), FormCentr->Edit2);
        QCOMPARE(FormCentr->Edit2->text(), QString());
        QCOMPARE(Results(), QStringList(4, kNoValue));
        TypeText(FormCentr, QStringLiteral("300"));
        QTest::mouseClick(FormCentr->Edit2, Qt::LeftButton); // already has the focus: stays
        QCOMPARE(FormCentr->Edit2->text(), QStringLiteral("300"));
        // F9 right after entering a field reports that field.
        QTest::mouseClick(FormCentr->Edit3, Qt::LeftButton);
        // The click emptied R, and an empty text cannot be read. L2 is good again because "300"
        // was typed, so R's is the single message.
        QCOMPARE(RunAndCollectMessages(1), QStringList{FieldMessage("R")});
    }

    void tabbingIntoTheNextFieldEmptiesIt() {
        // Two texts fill Edit1 and Edit2; the "300" has to be there so that its disappearance on
        // Tab can be seen.
        SetInputs({"100", "300"});
        // Entering Edit1 drops its "100", so the typed text stands alone and does not follow the
        // old one.
        FormCentr->Edit1->setFocus(Qt::OtherFocusReason);
        TypeText(FormCentr, QStringLiteral("250"));
        PressKey(FormCentr, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), FormCentr->Edit2);
        QCOMPARE(FormCentr->Edit1->text(), QStringLiteral("250"));
        QCOMPARE(FormCentr->Edit2->text(), QString());
    }

    // The emptying on entry leaves nothing to undo: Ctrl+Z cannot bring the old text back.
    void emptyingOnEntryIsNotUndoable() {
        FormCentr->Edit1->setFocus(Qt::OtherFocusReason);
        TypeText(FormCentr, QStringLiteral("250"));
        PressKey(FormCentr, Qt::Key_Tab);
        // Edit1 is entered a second time, now holding typed text, which a line edit would normally
        // bring back with Ctrl+Z.
        QTest::mouseClick(FormCentr->Edit1, Qt::LeftButton);
        QCOMPARE(FormCentr->Edit1->text(), QString());
        PressKey(FormCentr, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(FormCentr->Edit1->text(), QString());
        // Checks the undo history itself as well, so an undo command reached by another way than
        // Ctrl+Z has nothing to restore either.
        QVERIFY(!FormCentr->Edit1->isUndoAvailable());
    }

    // The keypad's decimal key types the decimal symbol in the inputs, whatever the key's own text;
    // the main keyboard's keys and the result fields are left alone.
    void keypadDecimalKeyTypesTheSeparator_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("typed");
        const QLocale comma(QLocale::Russian, QLocale::Russia);
        QTest::newRow("comma locale, keypad point") << comma << int(Qt::Key_Period) << "." << true << "1,5";
        QTest::newRow("comma locale, keypad comma") << comma << int(Qt::Key_Comma) << "," << true << "1,5";
        QTest::newRow("comma locale, main point") << comma << int(Qt::Key_Period) << "." << false << "1.5";
        QTest::newRow("point locale, keypad comma")
            << QLocale::c() << int(Qt::Key_Comma) << "," << true << "1.5";
    }
    // Types 1, the key under test and 5 into an input and into a result field. In the first row
    // the locale's symbol is a comma: Edit4 turns the keypad point into "1,5", while the result
    // field Edit13 takes the key as it is and shows "1.5".
    void keypadDecimalKeyTypesTheSeparator() {
        QFETCH(QLocale, locale);
        QFETCH(int, key);
        QFETCH(QString, keyText);
        QFETCH(bool, keypad);
        QFETCH(QString, typed);
        UseLocale(locale);
        const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        for (QLineEdit* field : {FormCentr->Edit4, FormCentr->Edit13}) {
            QTest::mouseClick(field, Qt::LeftButton);
            // Needed for Edit13, which a click does not empty and which still holds the
            // placeholder; for Edit4 it changes nothing.
            field->setText(QString());
            TypeText(FormCentr, QStringLiteral("1"));
            // The keypad modifier is what tells the keypad's key from the main keyboard's; the key
            // code is the same for both.
            QTest::keyClick(field, static_cast<Qt::Key>(key), modifiers);
            TypeText(FormCentr, QStringLiteral("5"));
        }
        UseLocale(QLocale::c());
        QCOMPARE(FormCentr->Edit4->text(), typed);
        QCOMPARE(FormCentr->Edit13->text(), QStringLiteral("1") + keyText + QStringLiteral("5"));
    }

    // A screen reader tells the five "?" apart: the set-up of the selected variant, positions 1 to 4.
    void hintButtonsAreNamedByWhatTheyShow() {
        // Index 1 is the initial state, so the test goes to 0 first and then back: the name of
        // Button3 must follow the selection in both directions. The names of the other four
        // buttons are read afterwards.
        FormCentr->SetRadioGroup1ItemIndex(0);
        QCOMPARE(FormCentr->Button3->accessibleName(),
                 QStringLiteral("Подсказка: схема установки, вариант 1"));
        FormCentr->SetRadioGroup1ItemIndex(1);
        QCOMPARE(FormCentr->Button3->accessibleName(),
                 QStringLiteral("Подсказка: схема установки, вариант 2"));
        const QStringList positions{
            FormCentr->Button4->accessibleName(), FormCentr->Button5->accessibleName(),
            FormCentr->Button6->accessibleName(), FormCentr->Button7->accessibleName()};
        QCOMPARE(positions, (QStringList{"Подсказка: положение 1", "Подсказка: положение 2",
                                         "Подсказка: положение 3", "Подсказка: положение 4"}));
    }

    void changingTheVariantResetsTheResults() {
        SetInputs(WorkedExampleTexts());
        RunAndCollectMessages(0);
        // A radio button reacts to clicks on its indicator and text, not on its whole rectangle,
        // so the click aims near the left edge at half height instead of at the centre.
        const QPoint indicator(8, Item(0)->height() / 2);
        QTest::mouseClick(Item(1), Qt::LeftButton, {}, indicator); // the selected item: nothing changes
        QCOMPARE(FormCentr->Edit12->text(), QStringLiteral("0.14"));
        QTest::mouseClick(Item(0), Qt::LeftButton, {}, indicator);
        QCOMPARE(FormCentr->RadioGroup1ItemIndex(), 0);
        QCOMPARE(Results(), QStringList(4, kNoValue));
        // The change of variant cleared the results and kept the inputs, so F9 gives variant 1's
        // figures without filling the fields again.
        RunAndCollectMessages(0);
        QCOMPARE(Results(), (QStringList{"-0.06", "0.02", "0.00", "0.00"}));

        // An arrow key on the selected item moves to the other one and selects it.
        PressKey(FormCentr, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), Item(1));
        QCOMPARE(FormCentr->RadioGroup1ItemIndex(), 1);
        QCOMPARE(Results(), QStringList(4, kNoValue));
    }

    void spaceSelectsAndPressesNothing() {
        FormCentr->SetRadioGroup1ItemIndex(1);
        // Giving the focus to the unselected item does not select it. Space would do so in a plain
        // radio button; here the index must still be 1 after the key.
        Item(0)->setFocus(Qt::OtherFocusReason);
        PressKey(FormCentr, Qt::Key_Space);
        QCOMPARE(FormCentr->RadioGroup1ItemIndex(), 1);
        FormCentr->Button1->setFocus(Qt::OtherFocusReason);
        PressKey(FormCentr, Qt::Key_Space);
        // Leaves time for a window to come up. The inputs still hold placeholders, so had Space
        // pressed Execute, a message window would be visible.
        QTest::qWait(20);
        QVERIFY(!NSOForm->isVisible());
    }

    // The focus and the text of a field must survive a run with messages. When the calculator
    // becomes active again, the focus returns to Edit5, and this return must not count as
    // entering, or the typed value would be emptied.
    void focusStaysInTheFieldAcrossF9AndAMessage() {
        SetInputs({"100", "300", "bad", "0.10"});
        QTest::mouseClick(FormCentr->Edit5, Qt::LeftButton);
        TypeText(FormCentr, QStringLiteral("0.04"));
        QStringList seen;
        ModalScript script;
        for (int i = 0; i < 7; ++i) // R, then R2..A4 still hold the placeholder
            script.When(NSOForm, [&seen](QWidget* window) {
                seen << NSOForm->Label1->text();
                PressKey(window, Qt::Key_Return);
            });
        // F9 works with a modifier held as well. R is "bad" and the six fields R2 to A4 have no
        // number, which makes the seven messages the script expects.
        PressKey(FormCentr, Qt::Key_F9, Qt::ControlModifier);
        QVERIFY2(script.Done(), script.Report());
        QCOMPARE(seen.first(), FieldMessage("R"));
        // The focus comes back once the calculator is the active window again, which may take a
        // moment after the last message closes.
        QVERIFY(QTest::qWaitFor([] { return QApplication::focusWidget() == FormCentr->Edit5; }, 2000));
        QCOMPARE(FormCentr->Edit5->text(), QStringLiteral("0.04"));
    }

    void enterRunsTheFocusedButtonOnly() {
        SetInputs(WorkedExampleTexts());
        FormCentr->Edit11->setFocus(Qt::OtherFocusReason);
        // Entering emptied the field, so a number is put back. The inputs are then complete, and a
        // run by Enter would have given results where the next check expects placeholders.
        FormCentr->Edit11->setText(QStringLiteral("0"));
        PressKey(FormCentr, Qt::Key_Return);
        QCOMPARE(Results(), QStringList(4, kNoValue));
        FormCentr->Button1->setFocus(Qt::OtherFocusReason);
        PressKey(FormCentr, Qt::Key_Return);
        QCOMPARE(FormCentr->Edit12->text(), QStringLiteral("0.14"));
        FormCentr->Button2->setFocus(Qt::OtherFocusReason);
        // The keypad's Enter, which Qt reports as another key than Return; it has to run the
        // focused button too, here the exit button.
        PressKey(FormCentr, Qt::Key_Enter);
        QVERIFY(!FormCentr->isVisible());
    }

    void resultFieldsTakeTypingWithoutSideEffects() {
        SetInputs(WorkedExampleTexts());
        RunAndCollectMessages(0);
        QTest::mouseClick(FormCentr->Edit13, Qt::LeftButton);
        QCOMPARE(FormCentr->Edit13->text(), QStringLiteral("0.22")); // a result field is not emptied
        // Moving by Tab or Backtab selects the text of the field it reaches, which is why the
        // typed x replaces "0.14" as a whole.
        PressKey(FormCentr, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), FormCentr->Edit12);
        QCOMPARE(FormCentr->Edit12->selectedText(), QStringLiteral("0.14")); // selected, not emptied
        TypeText(FormCentr, QStringLiteral("x"));
        // Typing over one result leaves the other three alone: the reset is tied to the inputs.
        // The next run overwrites the typed text.
        QCOMPARE(Results(), (QStringList{"x", "0.22", "0.00", "0.00"}));
        RunAndCollectMessages(0);
        QCOMPARE(FormCentr->Edit12->text(), QStringLiteral("0.14"));
    }

    // The decimal symbol follows the locale both when the inputs are read and when the results are
    // written. With a comma in force, "0.04" is unreadable and A1 is reported, while numbers
    // without a decimal part are read as before.
    void decimalCommaFromTheLocale() {
        UseLocale(QLocale(QLocale::Russian, QLocale::Russia));
        SetInputs({"100", "300", "50", "0,10", "0.04", "0", "0", "-0,10", "0", "0", "0"});
        QCOMPARE(RunAndCollectMessages(1), QStringList{FieldMessage("A1")});
        FormCentr->Edit5->setText(QStringLiteral("0,04"));
        RunAndCollectMessages(0);
        QCOMPARE(Results(), (QStringList{"0,14", "0,22", "0,00", "0,00"}));

        // The user changes the symbol back while the program runs.
        UseLocale(QLocale::c());
        // The texts with a point must be written again, because the fields still hold commas,
        // which the new symbol makes unreadable.
        SetInputs(WorkedExampleTexts());
        RunAndCollectMessages(0);
        QCOMPARE(Results(), (QStringList{"0.14", "0.22", "0.00", "0.00"}));
    }

    void aSmallWindowScrollsItsControlsIntoReach() {
        // The two scroll bars exist from the start and are hidden while the window is large
        // enough, so the same objects can be followed through the changes of size.
        auto bars = FormCentr->findChildren<QScrollBar*>();
        QCOMPARE(bars.size(), 2);
        for (QScrollBar* bar : bars)
            QVERIFY(!bar->isVisible()); // the design size holds every control
        FormCentr->resize(300, 200);
        QScrollBar* vertical = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
        QScrollBar* horizontal = bars[0] == vertical ? bars[1] : bars[0];
        QVERIFY(vertical->isVisible());
        QVERIFY(horizontal->isVisible());
        QCOMPARE(FormCentr->Button2->geometry(), QRect(384, 392, 175, 45)); // nothing moves by itself
        // Scrolling moves the controls themselves, so Button2's geometry is now relative to the
        // visible part, and the comparison below uses it directly. The bars lie along the right
        // and bottom edges and cover what is behind them, so the button has to end before both.
        vertical->setValue(vertical->maximum());
        horizontal->setValue(horizontal->maximum());
        const QRect button2 = FormCentr->Button2->geometry();
        QVERIFY(vertical->geometry().top() >= 0);
        QVERIFY2(button2.bottom() < horizontal->geometry().top() &&
                     button2.right() < vertical->geometry().left(),
                 "scrolled fully, the last button is within the visible area");
        FormCentr->resize(1000, 800); // larger than the controls: back at the design places, no bars
        // Growing the window must also take back the scroll offset, which was at its maximum;
        // otherwise the controls would stay shifted with no bar left to return them.
        QVERIFY(!vertical->isVisible() && !horizontal->isVisible());
        QCOMPARE(FormCentr->Button2->geometry(), QRect(384, 392, 175, 45));
        QCOMPARE(FormCentr->GroupBox2->geometry(), QRect(288, 14, 275, 371));
    }

    // In a small window the focus brings the control it moves to into view, wherever it is, and the
    // mouse wheel over a field scrolls.
    void aSmallWindowShowsTheFocusedControlAndScrollsByWheel() {
        FormCentr->resize(300, 200);
        // Computes the part of the window that the scroll bars leave free: a visible vertical bar
        // cuts it off at the bar's x, a visible horizontal one at its y. It is computed anew at
        // each call, as the bars may come and go.
        const auto visible = [] {
            const auto bars = FormCentr->findChildren<QScrollBar*>();
            QRect area = FormCentr->rect();
            for (const QScrollBar* bar : bars)
                if (bar->isVisible())
                    area = bar->orientation() == Qt::Vertical
                               ? area.intersected(QRect(0, 0, bar->x(), area.height()))
                               : area.intersected(QRect(0, 0, area.width(), bar->y()));
            return area;
        };
        QCOMPARE(QApplication::focusWidget(), FormCentr->Button1);
        // The focused control's top-left corner lies in the part of the window that can be seen.
        auto focusShown = [&visible] {
            const QWidget* focus = QApplication::focusWidget();
            // The focused control may lie inside a group box, so its corner is first converted to
            // the window's coordinates.
            return visible().contains(focus->mapTo(FormCentr, QPoint(0, 0)));
        };
        for (int i = 0; i < 23; ++i) { // the whole cycle, round to Button1
            PressKey(FormCentr, Qt::Key_Tab);
            QVERIFY2(focusShown(), qPrintable(QApplication::focusWidget()->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), FormCentr->Button1);
        // From Button1, 22 steps back lead through the other stops of the 23 and end on the
        // selected radio item. One further Backtab returns to Button1, from which 22 steps forward
        // end on Button2.
        for (int i = 0; i < 22; ++i) { // and backwards, Button1 to Button2 the other way
            PressKey(FormCentr, Qt::Key_Backtab);
            QVERIFY2(focusShown(), qPrintable(QApplication::focusWidget()->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), FormCentr->RadioGroup1->findChildren<QRadioButton*>().value(1));
        PressKey(FormCentr, Qt::Key_Backtab);
        for (int i = 0; i < 22; ++i) { // forwards once more
            PressKey(FormCentr, Qt::Key_Tab);
            QVERIFY2(focusShown(), qPrintable(QApplication::focusWidget()->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), FormCentr->Button2);

        QScrollBar* vertical = nullptr;
        for (QScrollBar* bar : FormCentr->findChildren<QScrollBar*>())
            if (bar->orientation() == Qt::Vertical)
                vertical = bar;
        QVERIFY(vertical && vertical->isVisible());
        // Starts from the top, so a positive value afterwards can come from the wheel alone.
        vertical->setValue(0);
        // Qt hands a wheel turned over a field on to its window; here it is given to the window itself.
        const QPoint at = FormCentr->rect().center();
        // An angle of -120 is one notch of a common wheel turned towards the user, which scrolls
        // down and so raises the bar's value.
        QWheelEvent wheel(at, FormCentr->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FormCentr, &wheel);
        QVERIFY(vertical->value() > 0);
    }

    // Closes the calculator by F10, here with Alt held, and by the exit button. The window object
    // lives on while it is hidden, so it can be shown again and its fields keep their texts.
    void f10AndTheTitleBarClose() {
        PressKey(FormCentr, Qt::Key_F10, Qt::AltModifier);
        QVERIFY(!FormCentr->isVisible());
        FormCentr->Show();
        QVERIFY(WaitActive(FormCentr));
        // Written without entering the field, which would empty it; the text serves as a mark to
        // look for after the window has been closed and shown again.
        FormCentr->Edit1->setText(QStringLiteral("42"));
        QTest::mouseClick(FormCentr->Button2, Qt::LeftButton);
        QVERIFY(!FormCentr->isVisible());
        FormCentr->Show();
        QCOMPARE(FormCentr->Edit1->text(), QStringLiteral("42")); // closing only hides
    }
};

// The moc output for the class above is included last, because it needs the full class definition.
CENTROVKA_GUI_TEST_MAIN(CalculatorTest)
#include "CalculatorTest.moc"
