#include "mainwindowaccess.h"

#include "chartdescription.h"

#include "accessibleparts.h"
#include "accessibletext.h"
#include "keyboardcontextmenu.h"
#include "mainwindow.h"
#include "palette.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <optional>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Form1", text); }

// Keeps the chart's description and the legend entries' colours current. The
// chart's description is made once the handler that changed it has ended, so
// that a pointer move costs no text.
class MainWindowDescriber : public QObject {
public:
    explicit MainWindowDescriber(Form1& form)
        : QObject(&form)
        , m_form(form)
    {
        connect(form.List1, &QListWidget::itemSelectionChanged, this, &MainWindowDescriber::schedule);
        for (QPushButton* command : { form.Command1, form.Command3, form.Command4 })
            connect(command, &QPushButton::clicked, this, &MainWindowDescriber::schedule);
        connect(form.List1, &ClickList::userClicked, this, &MainWindowDescriber::schedule);
        // The curves' part changes only with the curves: made once for them,
        // not on every move, which with many curves was a long text each time.
        connect(&form, &Form1::curvesChanged, this, [this] {
            m_curvesPart.reset();
            schedule();
        });
        for (CaptionLabel* slot : legend()) {
            slot->installEventFilter(this);
            describeLegendSlot(slot);
        }
        updateChart();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::Resize) {
            for (CaptionLabel* slot : legend())
                if (watched == slot)
                    describeLegendSlot(slot);
        }
        return false;
    }

private:
    std::array<CaptionLabel*, 4> legend() const
    {
        return { m_form.Label16, m_form.Label17, m_form.Label18, m_form.Label19 };
    }

    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            updateChart();
        });
    }

    void updateChart()
    {
        if (!m_curvesPart)
            m_curvesPart = AccessibleText::curvesPart(m_form.viewState());
        // The values at the pointer, when shown, follow as a part of their own.
        ChartDescription::set(
            m_form.Picture1, ChartDescription::Part::Contents, chartAccessibleDescription(m_form, *m_curvesPart));
    }

    // Each legend entry says the colour of its curve.
    void describeLegendSlot(CaptionLabel* slot)
    {
        QString colour;
        for (qint16 index : { ColorIndexes::Red, ColorIndexes::Blue, ColorIndexes::DarkGreen, ColorIndexes::Black })
            if (PaletteColor(index) == slot->textColor())
                colour = AccessibleText::colorName(index);
        const QString description = colour.isEmpty() || slot->text().isEmpty()
            ? QCoreApplication::translate("Form1", "凡例、空")
            : QCoreApplication::translate("Form1", "凡例、%1の曲線").arg(colour);
        if (description != slot->accessibleDescription())
            slot->setAccessibleDescription(description);
    }

    Form1& m_form;
    bool m_pending = false;
    std::optional<QString> m_curvesPart;
};

QPoint selectedRowCentre(const ClickList* list)
{
    const int row = list->selectedIndex();
    if (row < 0)
        return QPoint(4, 4);
    return list->visualItemRect(list->item(row)).center();
}

}

QString chartAccessibleDescription(const Form1& form)
{
    return chartAccessibleDescription(form, AccessibleText::curvesPart(const_cast<Form1&>(form).viewState()));
}

QString chartAccessibleDescription(const Form1& form, const QString& curvesPart)
{
    Form1& window = const_cast<Form1&>(form);
    const ViewState& state = window.viewState();
    const bool crosshairShown = window.Line1().isVisible() && window.Line2().isVisible();
    const int slot = form.List1->selectedIndex() + 1;
    return AccessibleText::chartDescription({ AccessibleText::chartContents(), curvesPart,
        crosshairShown ? AccessibleText::crosshairPart(state, slot) : QString() });
}

void prepareMainWindowAccess(Form1& form)
{
    // Focus frames from the start, not only after the first Tab.
    form.setAttribute(Qt::WA_KeyboardFocusChange);
    AccessibleParts::setRole(&form, QAccessible::Window); // a frame to a screen reader, not a filler

    openContextMenuByKeyboard(form.Picture1, form.Picture1, [chart = form.Picture1] { return chart->rect().center(); });
    openContextMenuByKeyboard(
        form.List1, form.List1->viewport(), [list = form.List1] { return selectedRowCentre(list); });

    form.File1->setAccessibleName(tr("組織"));
    form.File1->setAccessibleDescription(tr("組織のデータファイル。選ぶとタイトルと密度を表示します"));
    form.File2->setAccessibleName(tr("組織等価材"));
    form.File2->setAccessibleDescription(tr("組織等価材のデータファイル。選ぶとタイトルと密度を表示します"));
    form.List1->setAccessibleName(tr("データ: エネルギーとカーマファクター"));
    form.List1->setAccessibleDescription(tr("最後に描画した表。1 点 1 行: エネルギー (MeV)、カーマファクター (Gy m²)"));
    form.Picture1->setAccessibleName(tr("グラフ"));
    AccessibleParts::setRole(form.Picture1, QAccessible::Chart);
    form.Picture2->setAccessibleName(tr("Fluvane のバッジ"));
    form.Frame1->setAccessibleName(tr("描画色"));
    form.Label7->setAccessibleDescription(tr("選択したファイルのタイトル"));
    form.Label8->setAccessibleDescription(tr("選択したファイルの密度 (g/cm³)"));
    form.Label15->setAccessibleDescription(tr("最後に描画した表のタイトル"));
    // Units read as one text; their raised digits are part of them.
    form.Label4->setAccessibleName(tr("g/cm³"));
    AccessibleParts::markAsPart(form.Label5);
    form.Label13->setAccessibleName(tr("Gy m²"));
    AccessibleParts::markAsPart(form.Label14);

    new MainWindowDescriber(form);
}
