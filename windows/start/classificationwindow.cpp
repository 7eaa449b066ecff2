#include "classificationwindow.h"

#include "screenunits.h"

namespace {

using namespace Design;

constexpr int ClientWidth = 8040;
constexpr int ClientHeight = 4680;

// The classes stand 480 twips apart, with a blank line's worth between the
// second and the third. Colons U+FF1A, tildes U+FF5E, parentheses U+FF08/U+FF09,
// corner brackets U+300C/U+300D.
// name, text, left, top, width, height, font, size
const LabelDesign labelDesigns[] = {
    { "Label1", "中性子のエネルギーによる分類", 360, 240, 3990, 420, Meiryo, 14.25 },
    { "Label2", "熱中性子\uFF1A約 0.004 \uFF5E 0.1 eV\uFF08平均 約 0.025 eV\uFF09", 840, 840, 6885, 420, Meiryo,
        14.25 },
    { "Label3", "熱外中性子\uFF1A約 0.5 \uFF5E100 eV", 840, 1320, 3915, 420, Meiryo, 14.25 },
    { "Label4", "低速中性子\uFF1A003 \uFF5E100 eV", 840, 2160, 3615, 420, Meiryo, 14.25 },
    { "Label5", "中速中性子\uFF1A0.1 \uFF5E500 keV", 840, 2640, 3690, 420, Meiryo, 14.25 },
    { "Label6", "高速中性子\uFF1A500 keV 以上", 840, 3120, 3510, 420, Meiryo, 14.25 },
    { "Label7", "\u300C原子力百科事典 ATOMICA\u300Dより", 720, 3960, 4545, 420, Meiryo, 14.25 },
};

const ButtonDesign closeSpec { "Command1", "閉じる", 6000, 3840, 1335, 540, LightYellow };

}

Form4::Form4(QWidget* parent)
    : InformationWindow({ "Form4", "Neutron energy classification", 12, ClientWidth, ClientHeight, false }, parent)
{
    CaptionLabel** labels[] = { &Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7 };
    makeControls(this, labels, labelDesigns);
    Command1 = makeButton(this, closeSpec);
    setCloseButton(Command1);
}
