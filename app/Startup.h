#pragma once

namespace forms {
class TApplication;
}

// What the program sets up between making its application object and its windows: Qt's own texts in
// Russian and the window icon. The start-up benchmarks call it too, so that they start as the program does.
void SetUpApplication(forms::TApplication& application);
