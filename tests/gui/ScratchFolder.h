#pragma once

#include <QString>
#include <QTemporaryDir>

namespace guitest {

// A fresh temporary folder, the working folder for as long as the object lives: the windows find their
// pictures and the manual by bare name in it. The previous working folder comes back at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool Entered() const { return entered_; }
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool entered_ = false;
};

} // namespace guitest
