#include "explanationwindow.h"

#include "accessibleparts.h"
#include "screenunits.h"

#include <QCoreApplication>

namespace {

using namespace Design;

constexpr int ClientWidth = 8475;
constexpr int ClientHeight = 7785;

// The heading is 24 full-width cells; the eleven ideographic spaces leave the
// gap in which the blue name stands.
// The two paragraphs are written to fill their labels at 27 characters a line:
// three lines for Label3, nine for Label5.
// name, text, left, top, width, height, font, size, italic, text colour, background, alignment, sizes to text, sunken,
// wraps
const LabelDesign labelDesigns[] = {
    { "Label2", "中性子カーマファクター\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000とは", 600,
        360, 6840, 420, nullptr, 0, false, Black },
    { "Label1", "Fluvane", 3840, 360, 2835, 345, Times, 15.75, false, Blue },
    { "Label3",
        "カーマファクターとは、物質に中性子や光子を照射したとき、"
        "核反応で生じた二次荷電粒子が単位フルエンスあたりに物質へ与えるエネルギーの量を表す係数です。",
        360, 960, 7695, 1215, nullptr, 0, false, std::nullopt, std::nullopt, Left, false, false, true },
    { "Label5",
        "物質に入射した中性子や光子は、物質を構成する原子核と反応して荷電粒子を生じ、"
        "その運動エネルギーは最終的に物質に与えられます。"
        "カーマファクターは単位フルエンスあたりのカーマで、これに粒子フルエンスを掛けるとカーマになります。"
        "カーマファクターが分かれば、その場所のフルエンスを掛けることで、"
        "物質1 kgあたりに吸収されるエネルギー（J）、すなわち吸収線量（Gy）が求められます。"
        "放射線治療のように人体の一部に中性子を照射する場合、組織が吸収するエネルギーを知るうえで重要な値です。",
        360, 2520, 7815, 4095, nullptr, 0, false, std::nullopt, std::nullopt, Left, false, false, true },
    { "Label6", "\u300C放射線利用技術データベース\u300Dより引用", 600, 7080, 4695, 375, Meiryo, 12, false, std::nullopt,
        std::nullopt, Left, false },
};

const ButtonDesign closeSpec { "Command1", "閉じる", 6000, 6840, 1335, 540, LightYellow, Meiryo, 12 };

}

Form3::Form3(QWidget* parent)
    : InformationWindow({ "Form3", "Fluvane", 14.25, ClientWidth, ClientHeight, false }, parent)
{
    CaptionLabel** labels[] = { &Label2, &Label1, &Label3, &Label5, &Label6 };
    makeControls(this, labels, labelDesigns);
    Command1 = makeButton(this, closeSpec);
    setCloseButton(Command1);
    // The heading reads as one line: the blue name stands in the gap of the term.
    Label2->setAccessibleName(QCoreApplication::translate("Form3", "中性子カーマファクター Fluvane とは"));
    AccessibleParts::markAsPart(Label1);
}
