#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QLineEdit;

namespace forms {

// The base of every window of the program. It gives the windows what the program expects of its
// toolkit: modal showing that disables the other windows, placement at the first showing, keyboard
// preview before the focused control, the program's own Tab order, and closing that only hides.
// However a window is shown (ShowModal, Show or Qt's show), its showing is prepared the same way.
class TForm : public QWidget {
    Q_OBJECT
public:
    enum class TitleButtons { CloseOnly, All };

    TForm(const char* name, const QString& caption, QSize outerSize, TitleButtons buttons);

    // Shows the window on top of the others and returns when it has been closed.
    void ShowModal();
    // Shows and activates the window without waiting (the main window).
    void Show();
    void Close() { close(); }
    void setVisible(bool visible) override;

    QSize OuterSize() const;
    // Outer sizes in device pixels, as a request states them: on a scaled display they are divided by
    // the display's scale, so that the window takes exactly that many pixels while its controls scale.
    void SetOuterWidth(int width);
    void SetOuterHeight(int height);

    // Called by the application for every key and focus event aimed at one of this window's controls.
    bool HandleKeyPress(QWidget* target, QKeyEvent* event);
    // Every key release ends here, consumed: no control ever sees one.
    void FormKeyUp(QKeyEvent* event);
    void HandleFocusIn(QWidget* target, Qt::FocusReason reason);

    // The control that gets the focus on the first activation: the first usable tab stop.
    QWidget* FirstTabStop() const;

    // Once a hidden window is off the screen, its native window goes, as Qt's own close would have it;
    // the next one is made where the frame stood. Not sooner: keys the server sent to it before it went
    // are read only now.
    void ReleaseNativeWindow();

signals:
    // The window has been closed by any means (after FormClose).
    void Closed();

protected:
    virtual void FormKeyDown(int key);
    virtual void FormShow();
    virtual void FormClose();
    // The focus moved into `control` from another control of this window (not a re-activation).
    virtual void ControlEnter(QWidget* control);

    // The Tab cycle, first to last. A radio group stands for its selected item.
    void SetTabOrder(std::vector<QWidget*> order);
    // Fields that take numbers: there the keypad's decimal key types the user's decimal symbol, whatever
    // the keyboard layout makes of it, and a pasted text keeps its first line only.
    void SetNumberFields(std::vector<QLineEdit*> fields);
    // Runs `handler` on every click of `button`; a failure it raises goes to the error box.
    void OnClick(QAbstractButton* button, std::function<void()> handler);
    // Places the docked panels and pictures; the windows call it once their controls exist.
    void DockControls();

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PrepareShowing();
    void Unminimise();
    bool TypeDecimalSymbol(QWidget* target, const QKeyEvent* event);
    QWidget* ResolveTabStop(QWidget* entry) const;
    bool IsUsable(const QWidget* control) const;
    QWidget* NextTabStop(const QWidget* from, bool forward) const;
    QWidget* NextInContainer(QWidget* from, bool forward) const;

    std::vector<QPointer<QWidget>> tabOrder_;
    std::vector<QPointer<QLineEdit>> numberFields_;
    bool closing_ = false;
    bool shownBefore_ = false;
    QPoint hiddenAt_;
};

} // namespace forms
