#include "forms/ErrorBox.h"

#include "forms/WindowDisabler.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace forms {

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

    WindowDisabler disabler(nullptr);

    QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()),
                    ErrorBoxText(message), QMessageBox::Ok);
    box.setObjectName(QString::fromLatin1(kErrorBoxName));
    box.exec();

    disabler.Restore();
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
