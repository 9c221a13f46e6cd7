#include "forms/ErrorBox.h"

#include "forms/ModalStack.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace forms {

namespace {

// The standard message box, closing as the program's modal windows do: it hands the keyboard to the
// window it came from before it goes.
class ErrorBoxDialog final : public QMessageBox {
public:
    explicit ErrorBoxDialog(const QString& text)
        : QMessageBox(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                      QMessageBox::Ok) {
        setObjectName(QString::fromLatin1(kErrorBoxName));
    }

    void done(int result) override {
        ModalStack::Of().HandOver(this, [this, result] { QMessageBox::done(result); });
    }
};

} // namespace

QString ErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

QString ApplicationTitle(const QString& executableFileName) {
    QString title = QFileInfo(executableFileName).fileName();
    title.truncate(title.indexOf(u'.') < 0 ? title.size() : title.indexOf(u'.'));
    if (title.size() > 1)
        title = title.front() + title.mid(1).toLower();
    return title;
}

void ShowErrorBox(const QString& message) {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWidget* grabber = QWidget::keyboardGrabber())
        grabber->releaseKeyboard();

    // Modal by the program's rules, as its own windows are, not by Qt's: Qt would drop the keys and the
    // activations of the windows it blocks, and with them the way back to a minimised box.
    ErrorBoxDialog box(ErrorBoxText(message));
    box.setWindowModality(Qt::NonModal);
    ModalStack::Of().ShowModal(&box);
}

void ReportFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& caught) {
        ShowErrorBox(QString::fromUtf8(caught.what()));
    } catch (...) {
        ShowErrorBox(QString());
    }
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        ReportFailure(std::current_exception());
    }
}

} // namespace forms
