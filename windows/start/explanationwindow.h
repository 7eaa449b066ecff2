// The explanation window: what the kerma factor of neutrons is, in two short
// paragraphs, and a button that hides the window again.
#pragma once

#include "controls.h"
#include "informationwindow.h"

class Form3 : public InformationWindow {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    // Controls, named as in the window.
    CaptionLabel* Label2 = nullptr;
    CaptionLabel* Label1 = nullptr;
    CaptionLabel* Label3 = nullptr;
    CaptionLabel* Label5 = nullptr;
    CaptionLabel* Label6 = nullptr;
    QPushButton* Command1 = nullptr;
};
