#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace forms {

// While a modal window goes away, the window below holds the keyboard through Qt's own grab (so -nograb
// and Qt's rules apply), until the server reports the keyboard in a window of the program that takes keys,
// the program has lost the focus, or a second has passed. Measured on openbox: without it, when a window
// that was shown and closed by keys typed ahead is unmapped just as the window manager gives it the
// keyboard, the focus falls back to the pointer's window and keys typed in that moment reach no window of
// the program (about one burst in three of F9 and eleven Esc lost an Esc). Keys held are reported to the
// window below, which gives them to the window on top in turn.
class KeyboardHold : public QObject {
    Q_OBJECT
public:
    // The one hold of the application, made on first use.
    static KeyboardHold& Of();

    void Hold(QWidget* holder);
    // The windows or the focus changed: the hold ends once a window that takes keys has the keyboard.
    void Check();
    bool Holding() const { return holder_; }

private:
    explicit KeyboardHold(QObject* parent);
    void Release();

    QPointer<QWidget> holder_;
    QTimer limit_;
};

} // namespace forms
