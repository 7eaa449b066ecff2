#include "startwindow.h"

#include "accessibleparts.h"
#include "appicons.h"
#include "informationwindow.h"
#include "screenunits.h"

#include <QCoreApplication>

#include <QCloseEvent>

namespace {

using namespace Design;

constexpr int ClientWidth = 7005;
constexpr int ClientHeight = 6540;

// From top to bottom. Label2 and Label3 are opaque; their background is filled
// in the window's own colour after creation, so they need no colour here.
// name, text, left, top, width, height, font, size, italic, text colour, background, alignment, sizes to text, sunken,
// wraps
const LabelDesign labelDesigns[] = {
    { "Label1", "Fluvane", 1440, 360, 3810, 495, Times, 21.75 },
    { "Label9", "中性子カーマファクター", 1560, 960, 3465, 465, Meiryo, 15.75 },
    { "Label6", "[                 ]", 2160, 1560, 2055, 495, Times, 21.75 },
    { "Label2", "E", 2370, 1605, 270, 510, Times, 21.75, true },
    { "Label3", "(\u03BC /\u03C1)", 2640, 1680, 1440, 360, Gothic, 18 },
    { "Label4", "tr", 3150, 1800, 165, 315, Times, 14.25 },
    { "Label10", "データ出典", 960, 2520, 1425, 420 },
    { "Label8", "ICRU REPORT 44", 1080, 3000, 2415, 345, Times, 15.75 },
    { "Label7", "Tissue Substitutes in Radiation Dosimetry and Measurement.  (1989)", 1080, 3360, 5370, 705, Times,
        15.75, false, std::nullopt, std::nullopt, Left, false, false, true },
    { "Label20", "Data: ICRU 44 (1989)", 2280, 6120, 2295, 255, Times, 11.25, false, Grey },
};

// name, text, left, top, width, height, face, font, size
const ButtonDesign buttonDesigns[] = {
    { "Command1", "OK", 1680, 4440, 1335, 615, LightYellow, Times, 15.75 },
    { "Command2", "Exit", 3960, 4440, 1335, 615, LightYellow, Times, 15.75 },
    { "Command5", "Fluvane とは", 1560, 5280, 3855, 495, LightCyan, Meiryo, 12 },
};

}

Form2::Form2(QWidget* parent)
    : QWidget(parent)
{
    applyWindowDesign(this, { "Form2", " Fluvane", 14.25, ClientWidth, ClientHeight, true });
    AccessibleParts::setRole(this, QAccessible::Window); // a frame to a screen reader, not a filler
    createControls();
    stackFormula();
    // The formula reads as one text, in order: its pieces are parts of the brackets' name.
    Label6->setAccessibleName(QCoreApplication::translate("Form2", "[E(\u03BCtr/\u03C1)]"));
    for (QWidget* part :
        { static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4) })
        AccessibleParts::markAsPart(part);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command5);
    Command1->setFocus();
    centreOnScreen(this);

    connect(Command1, &QPushButton::clicked, this, &Form2::mainWindowRequested);
    connect(Command2, &QPushButton::clicked, this, &Form2::exitRequested);
    connect(Command5, &QPushButton::clicked, this, &Form2::explanationRequested);
}

void Form2::createControls()
{
    CaptionLabel** labels[]
        = { &Label1, &Label9, &Label6, &Label2, &Label3, &Label4, &Label10, &Label8, &Label7, &Label20 };
    makeControls(this, labels, labelDesigns);

    QPushButton** buttons[] = { &Command1, &Command2, &Command5 };
    makeControls(this, buttons, buttonDesigns);
}

void Form2::stackFormula()
{
    // "E" and "(μ /ρ)" are opaque in the window's own colour, so they show no box
    // but hide what lies beneath them; "tr" must therefore lie above "(μ /ρ)",
    // and the transparent brackets above everything.
    for (CaptionLabel* opaque : { Label2, Label3 }) {
        opaque->setBackgroundRole(QPalette::Window);
        opaque->setAutoFillBackground(true);
    }
    // From the bottom up, so that Label6 ends on top.
    Label2->raise();
    Label3->raise();
    Label4->raise();
    Label6->raise();
}

void Form2::closeEvent(QCloseEvent* event)
{
    // Closing the start window ends the process, as Exit does.
    event->accept();
    Q_EMIT exitRequested();
}
