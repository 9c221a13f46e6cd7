#pragma once

#include <QApplication>

#include <vector>

namespace forms {

class TForm;
class TypeAhead;
class WindowDisabler;

// The application object: routes key and focus events to the windows' previews, turns any failure that
// escapes an event handler into the error box, and reads the user's decimal symbol.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    // Shows the main window and runs the event loop until the main window has closed.
    int Run(TForm* mainForm);

    bool notify(QObject* receiver, QEvent* event) override;

    // The decimal symbol of `locale` when it is one character, otherwise ".".
    static char32_t SeparatorOf(const QLocale& locale);
    // The user's decimal symbol: that of the default locale (the user's, unless the program set another).
    static char32_t DecimalSeparator();

    // The modal showings under way, innermost last; the program's, kept by its application object.
    std::vector<const WindowDisabler*>& ModalShowings() { return modalShowings_; }

signals:
    // The regional settings changed; the decimal symbol is read again.
    void DecimalSeparatorChanged(char32_t separator);

private:
    bool Dispatch(QObject* receiver, QEvent* event);
    bool DispatchToWindow(QWindow* window, QEvent* event);

    TypeAhead* typeAhead_;
    std::vector<const WindowDisabler*> modalShowings_;
};

} // namespace forms
