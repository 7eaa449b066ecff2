// The classification window: the classes of neutrons by their energy, from
// thermal to fast, with the source, and a button that hides the window again.
#pragma once

#include "controls.h"
#include "informationwindow.h"

class Form4 : public InformationWindow {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

    // Controls, named as in the window.
    CaptionLabel* Label1 = nullptr;
    CaptionLabel* Label2 = nullptr;
    CaptionLabel* Label3 = nullptr;
    CaptionLabel* Label4 = nullptr;
    CaptionLabel* Label5 = nullptr;
    CaptionLabel* Label6 = nullptr;
    CaptionLabel* Label7 = nullptr;
    QPushButton* Command1 = nullptr;
};
