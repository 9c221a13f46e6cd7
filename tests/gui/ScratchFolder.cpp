#include "ScratchFolder.h"

#include <QDir>

namespace guitest {

ScratchFolder::ScratchFolder()
    : previous_(QDir::currentPath()) {
    entered_ = dir_.isValid() && QDir::setCurrent(dir_.path());
}

ScratchFolder::~ScratchFolder() {
    if (entered_)
        QDir::setCurrent(previous_);
}

} // namespace guitest
