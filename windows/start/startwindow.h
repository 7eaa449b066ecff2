// The start window: the title, the Japanese term, the defining formula, the
// data source and three buttons. It opens the main window, ends the process or
// asks for the explanation window; what those do is up to its owner.
#pragma once

#include "controls.h"

#include <QPushButton>
#include <QWidget>

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    // Controls, named as in the window.
    CaptionLabel* Label1 = nullptr;
    CaptionLabel* Label9 = nullptr;
    CaptionLabel* Label6 = nullptr;
    CaptionLabel* Label2 = nullptr;
    CaptionLabel* Label3 = nullptr;
    CaptionLabel* Label4 = nullptr;
    CaptionLabel* Label10 = nullptr;
    CaptionLabel* Label8 = nullptr;
    CaptionLabel* Label7 = nullptr;
    CaptionLabel* Label20 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command5 = nullptr;

Q_SIGNALS:
    void mainWindowRequested(); // "OK"
    void exitRequested(); // "Exit", and the close box
    void explanationRequested(); // "Fluvane とは"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void stackFormula();
};
