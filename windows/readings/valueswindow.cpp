#include "valueswindow.h"

#include "accessibleparts.h"
#include "closekeys.h"
#include "controls.h"
#include "palette.h"
#include "shortestnumber.h"
#include "statedsd.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

ValuesWindow::ValuesWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("valuesWindow"));
    setWindowTitle(tr("値を読む"));
    setFont(uiFont(FontNames::Meiryo, 10.5));

    auto* prompt = new QLabel(tr("エネルギー (MeV) を入力して下さい。空白、コンマ、改行で区切って幾つでも。"), this);
    prompt->setWordWrap(true);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("energyEdit"));
    m_edit->setPlaceholderText(QStringLiteral("14, 1.4E+1, 0.5"));
    m_edit->setTabChangesFocus(true);
    m_edit->setFixedHeight(m_edit->fontMetrics().lineSpacing() * 4 + 12);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problemLabel"));
    m_problem->setTextFormat(Qt::PlainText); // the typed token is shown as typed
    m_problem->setWordWrap(true);
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, rgbColor(0xC00000));
    m_problem->setPalette(warning);
    m_problem->hide();
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("valuesTable"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* hint = new QLabel(tr("Ctrl+C で表を全桁でコピーします (タブ区切り)。"), this);
    m_close = new QPushButton(tr("閉じる"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // What a screen reader says: the prompt names the field, the table its contents.
    AccessibleParts::setRole(this, QAccessible::Window);
    prompt->setBuddy(m_edit);
    m_edit->setAccessibleName(tr("エネルギー (MeV)"));
    m_edit->setAccessibleDescription(prompt->text());
    m_problem->setAccessibleName(tr("入力の問題"));
    m_table->setAccessibleName(tr("値の表"));
    m_close->setAccessibleDescription(tr("このウィンドウを閉じます (Esc, Ctrl+W)"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addWidget(m_problem);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
    resize(640, 420);
    addCloseKeys(this);

    auto* copy = new QAction(tr("表をコピー"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &ValuesWindow::copyTable);
    m_edit->installEventFilter(this);
    m_table->installEventFilter(this);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &ValuesWindow::energiesEdited);
    fillTable();
}

void ValuesWindow::setCurves(const QVector<PlottedCurve>& curves, const CurveSds& sds)
{
    m_curves = CurveSet(curves, sds);
    fillTable();
}

void ValuesWindow::energiesEdited()
{
    const QString text = m_edit->toPlainText();
    if (text.trimmed().isEmpty()) {
        m_energies.clear();
        m_problem->hide();
        fillTable();
        return;
    }
    const EnergyList list = parseEnergyList(text);
    if (!list.ok()) {
        // The table keeps the last list that read whole.
        m_problem->setText(energyListProblem(*list.error));
        m_problem->show();
        return;
    }
    m_problem->hide();
    m_energies = list.energies;
    fillTable();
}

void ValuesWindow::fillTable()
{
    m_values = CurveReadout::valueTable(m_curves, m_energies);
    m_table->setAccessibleDescription(
        tr("%1 行 (エネルギー) × %2 列 (曲線)").arg(m_energies.size()).arg(m_curves.size()));
    m_table->clear();
    m_table->setColumnCount(m_curves.size() + 1);
    m_table->setRowCount(int(m_energies.size()));
    m_table->setHorizontalHeaderItem(0, new QTableWidgetItem(tr("エネルギー (MeV)")));
    for (int c = 0; c < m_curves.size(); ++c) {
        auto* header = new QTableWidgetItem(m_curves.name(c)); // plain text
        header->setForeground(rgbColor(PaletteColor(m_curves.colorIndex(c))));
        header->setToolTip(m_curves.name(c));
        m_table->setHorizontalHeaderItem(c + 1, header);
    }
    const Qt::Alignment numbers = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < m_energies.size(); ++r) {
        auto* energy = new QTableWidgetItem(energyText(m_energies[r]));
        energy->setTextAlignment(numbers);
        m_table->setItem(r, 0, energy);
        for (int c = 0; c < m_curves.size(); ++c) {
            const KermaValue& value = m_values.cells[r][c];
            QString text = value.ok() ? CurveReadout::kermaText(value.value) : CurveReadout::NoValue;
            if (const std::optional<double> sd = m_values.relativeSds[r][c])
                text += QStringLiteral("  ") + relativeSdText(*sd);
            auto* cell = new QTableWidgetItem(text);
            cell->setTextAlignment(value.ok() ? numbers : Qt::AlignCenter);
            if (!value.ok())
                cell->setToolTip(noValueReason(*value.error));
            m_table->setItem(r, c + 1, cell);
        }
    }
}

QString ValuesWindow::copiedText() const
{
    if (m_values.energies.isEmpty())
        return QString();
    return CurveReadout::tableText(m_values);
}

bool ValuesWindow::copyTable()
{
    const QString text = copiedText();
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool ValuesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // In the energy field Ctrl+C copies the selected text; with nothing
    // selected it copies the table, as everywhere else in the window (the
    // table's own copy would take one rounded cell).
    const bool ownCopy = watched == m_edit && m_edit->textCursor().hasSelection();
    if ((watched == m_edit || watched == m_table) && !ownCopy && event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString ValuesWindow::energyText(double mev)
{
    // Every digit that reads back the same, with the exponent written as the
    // kerma factors beside it write theirs ("1E-09", not "1e-09").
    return shortestNumberText(mev).toUpper();
}

QString ValuesWindow::noValueReason(const InterpolationError& error)
{
    using Kind = InterpolationError::Kind;
    const auto mev = [](double e) -> QString { return energyText(e) + QStringLiteral(" MeV"); };
    switch (error.kind) {
    case Kind::OutsideRange:
        return tr("%1 は表の範囲 (%2 ～ %3) の外です。外挿はしません。")
            .arg(mev(error.energy), mev(error.first), mev(error.last));
    case Kind::KermaNotPositive:
        return tr("%1 の点 %2 (%3) のカーマファクターが正の数ではありません: %4")
            .arg(mev(error.energy))
            .arg(error.point)
            .arg(mev(error.pointEnergy), shortestNumberText(error.pointValue).toUpper());
    case Kind::RatioOutOfRange:
        return tr("%1 での比 %2 / %3 は数の範囲を超えます。")
            .arg(mev(error.energy), shortestNumberText(error.pointValue).toUpper(),
                shortestNumberText(error.referenceValue).toUpper());
    case Kind::InvalidEnergy:
        return tr("エネルギーが正の数ではありません: %1").arg(energyText(error.energy));
    case Kind::EnergiesNotRising:
        return tr("表のエネルギーが増加していません: 点 %1 (%2)").arg(error.point).arg(mev(error.pointEnergy));
    case Kind::EnergyNotPositive:
        return tr("表の点 %1 のエネルギーが正の数ではありません: %2")
            .arg(error.point)
            .arg(energyText(error.pointValue));
    case Kind::EmptyTable:
        return tr("表に点がありません。");
    case Kind::LengthMismatch:
        return tr("表のエネルギー %1 個とカーマファクター %2 個の数が合いません。")
            .arg(error.energyCount)
            .arg(error.kermaCount);
    }
    return QString();
}

QString ValuesWindow::energyListProblem(const EnergyListError& error)
{
    using Kind = EnergyListError::Kind;
    // The token as typed, with control characters made visible and a long one cut.
    QString token;
    for (const QChar c : error.token.left(40))
        token += c.category() == QChar::Other_Control ? QChar(0xFFFD) : c;
    if (error.token.size() > 40)
        token += QStringLiteral("…");
    const QString place = error.multiLine ? tr("%1 行目 %2 文字目").arg(error.line).arg(error.column)
                                          : tr("%1 文字目").arg(error.column);
    switch (error.kind) {
    case Kind::Empty:
        return tr("エネルギーがありません。");
    case Kind::NotANumber:
        return tr("%1: 「%2」は数ではありません。").arg(place, token);
    case Kind::NotPositive:
        return tr("%1: 「%2」は正の数ではありません。").arg(place, token);
    case Kind::TooSmall:
        return tr("%1: 「%2」は小さすぎて 0 になります。").arg(place, token);
    case Kind::TooLarge:
        return tr("%1: 「%2」は大きすぎます。").arg(place, token);
    case Kind::AmbiguousComma: // only the command line refuses "1,5"; here the comma separates
        break;
    }
    return QString();
}
