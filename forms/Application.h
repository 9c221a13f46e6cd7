#pragma once

#include <QApplication>

namespace forms {

class TForm;
class TypeAhead;

// The application object: routes key and focus events to the windows' previews, turns any failure that
// escapes an event handler into the error box, and reads the user's decimal symbol.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    // Shows the main window and runs the event loop until the main window has closed.
    int Run(TForm* mainForm);

    bool notify(QObject* receiver, QEvent* event) override;

signals:
    // The regional settings changed; the decimal symbol is read again.
    void DecimalSeparatorChanged(char32_t separator);

private:
    bool Dispatch(QObject* receiver, QEvent* event);
    bool DispatchToWindow(QWindow* window, QEvent* event);

    TypeAhead* typeAhead_;
};

} // namespace forms
