#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>

class TForm0;
class TFormCentr;
class TFormCent2;
class TFormAbout;
class TNSOForm;

// Creates the program's five windows once, in their fixed order, and publishes each under its instance
// name; they live as long as this object. Meanwhile the calculator reads and writes numbers with the
// decimal symbol the application reads: the one at start-up, then each new one.
class ApplicationForms : public QObject {
public:
    enum class Creation {
        AllNow,
        // The start screen at once, the other four as soon as it has been painted, or earlier when it
        // is left before that: its first paint does not wait for windows nobody sees yet.
        AfterStartScreen,
    };

    explicit ApplicationForms(Creation creation = Creation::AllNow);
    ~ApplicationForms() override;

    ApplicationForms(const ApplicationForms&) = delete;
    ApplicationForms& operator=(const ApplicationForms&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The four windows behind the start screen, in their order; nothing when they exist already.
    void CreateLaterWindows();

    std::unique_ptr<TForm0> form0_;
    std::unique_ptr<TFormCentr> formCentr_;
    std::unique_ptr<TFormCent2> formCent2_;
    std::unique_ptr<TFormAbout> formAbout_;
    std::unique_ptr<TNSOForm> nsoForm_;
    QMetaObject::Connection separatorChanges_;
};
