/*
 * Turns typed energies into a table of interpolated values. Each edit reaches energiesEdited(),
 * which parses the whole text and replaces m_energies only if all of it reads; setCurves()
 * replaces the curves. Both end in fillTable(), which computes the numbers at once and hands them
 * to the model, and the model makes a text only when a cell is asked for. Copying starts from the
 * model's numbers, not from the cell texts. The static functions at the end turn error records
 * into sentences for the user.
 */
#include "valueswindow.h"

#include "accessibleparts.h"
#include "closekeys.h"
#include "controls.h"
#include "palette.h"
#include "shortestnumber.h"
#include "statedsd.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QBrush>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The values of a table and the curves' names and colours, as texts on demand:
// the view asks for the cells it paints and a screen reader for the ones it
// reads, never for all of them.
class ValueTableModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Swaps columns, numbers and header inside one model reset, so that a view never meets new
    // columns with old cells. `values` must come from the same curves, because data() uses the
    // column's index for the cells and the sds without comparing the sizes.
    void setTable(const CurveSet& curves, CurveReadout::ValueTable values, const QString& energyHeader)
    {
        beginResetModel();
        m_columns.clear();
        for (int c = 0; c < curves.size(); ++c)
            m_columns.append({ curves.name(c), rgbColor(PaletteColor(curves.colorIndex(c))) });
        m_values = std::move(values);
        m_energyHeader = energyHeader;
        endResetModel();
    }
    const CurveReadout::ValueTable& values() const { return m_values; }

    // A valid parent is a cell, and the cells of a flat table have no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_values.energies.size());
    }
    // Column 0 holds the energies, so curve c stands in column c + 1 and two curves make three
    // columns.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size()) + 1;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Turns away rows and columns out of range as well as child indexes, so the lines below
        // can index the vectors directly.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return QVariant();
        const int r = index.row();
        // -1 means the energy column, 0 the first curve.
        const int c = index.column() - 1;
        const Qt::Alignment numbers = Qt::AlignRight | Qt::AlignVCenter;
        if (c < 0) {
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return ValuesWindow::energyText(m_values.energies[r]);
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(numbers);
            return QVariant();
        }
        const KermaValue& value = m_values.cells[r][c];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            // The sd is optional per cell; without one the text is the factor, or the mark for no
            // value, alone.
            QString text = value.ok() ? CurveReadout::kermaText(value.value) : CurveReadout::NoValue;
            if (const std::optional<double> sd = m_values.relativeSds[r][c])
                text += QStringLiteral("  ") + relativeSdText(*sd);
            return text;
        }
        case Qt::TextAlignmentRole:
            // Numbers line up at the right edge, while the mark for no value is centred and so
            // stands out from them.
            return QVariant::fromValue(value.ok() ? numbers : Qt::Alignment(Qt::AlignCenter));
        case Qt::ToolTipRole:
            // The error is read only on the branch without a value; the tooltip then explains the
            // mark in the cell.
            return value.ok() ? QVariant() : QVariant(ValuesWindow::noValueReason(*value.error));
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical) // hidden; its cells still name the rows to a screen reader
            return QAbstractTableModel::headerData(section, orientation, role);
        // A section equal to the number of curves is still valid, as section 0 is the energy: two
        // curves have sections 0, 1 and 2.
        if (section < 0 || section > m_columns.size())
            return QVariant();
        const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
        if (section == 0)
            return text ? QVariant(m_energyHeader) : QVariant();
        const Column& column = m_columns[section - 1];
        if (text || role == Qt::ToolTipRole)
            return column.name; // plain text
        // The heading takes the curve's palette colour, which ties the column to its line in the
        // chart.
        if (role == Qt::ForegroundRole)
            return QBrush(column.color);
        return QVariant();
    }

private:
    // What the model keeps of a curve, so that it does not need the CurveSet after setTable().
    struct Column {
        QString name;
        QColor color;
    };
    QVector<Column> m_columns;
    CurveReadout::ValueTable m_values;
    QString m_energyHeader;
};

// Builds the widgets, names them for screen readers, lays them out and connects them. The closing
// fillTable() gives the table its energy header and its accessible description before any curve or
// energy is there.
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
    // Tab moves on to the next widget instead of typing a tab character, so the keyboard can leave
    // the field.
    m_edit->setTabChangesFocus(true);
    // Four lines of text and 12 pixels more: a line spacing of 20 gives a height of 92.
    m_edit->setFixedHeight(m_edit->fontMetrics().lineSpacing() * 4 + 12);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problemLabel"));
    m_problem->setTextFormat(Qt::PlainText); // the typed token is shown as typed
    m_problem->setWordWrap(true);
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, rgbColor(0xC00000));
    m_problem->setPalette(warning);
    m_problem->hide();
    m_model = new ValueTableModel(this);
    m_table = new QTableView(this);
    m_table->setModel(m_model);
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
    // Meant to work wherever the focus is in this window; eventFilter() keeps the field and the
    // table from claiming the keys first.
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &ValuesWindow::copyTable);
    m_edit->installEventFilter(this);
    m_table->installEventFilter(this);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &ValuesWindow::energiesEdited);
    fillTable();
}

// The typed text is not parsed again: the new curves are read at m_energies, which can be older
// than the text in the field while that text has a problem.
void ValuesWindow::setCurves(const QVector<PlottedCurve>& curves, const CurveSds& sds)
{
    m_curves = CurveSet(curves, sds, m_curves);
    fillTable();
}

void ValuesWindow::energiesEdited()
{
    const QString text = m_edit->toPlainText();
    // An empty field is a valid state, not a mistake: it empties the table and takes away an
    // earlier message.
    if (text.trimmed().isEmpty()) {
        m_energies.clear();
        m_problem->hide();
        fillTable();
        return;
    }
    // This runs at each change of the text, so unfinished input is usual. After "14" the table has
    // one row; typing on to "14, x" shows the message and leaves that row standing.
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

// Every curve is computed at every energy here, so 3 energies and 2 curves make 6 cells; only
// their texts wait until asked for. Must be called after each change of m_curves or m_energies, or
// the table shows the former ones.
void ValuesWindow::fillTable()
{
    m_table->setAccessibleDescription(
        tr("%1 行 (エネルギー) × %2 列 (曲線)").arg(m_energies.size()).arg(m_curves.size()));
    m_model->setTable(m_curves, CurveReadout::valueTable(m_curves, m_energies), tr("エネルギー (MeV)"));
}

// Does not touch m_energies itself: setPlainText() emits textChanged, and energiesEdited() parses
// the lines like typed text. energyText() writes digits that read back to the same number, so the
// detour loses nothing.
void ValuesWindow::setEnergies(const QVector<double>& mev)
{
    QStringList lines;
    lines.reserve(mev.size());
    for (const double e : mev)
        lines.append(energyText(e));
    m_edit->setPlainText(lines.join(QLatin1Char('\n')));
}

// Column 0 is the energy. A position outside the table gives an invalid index, whose data is
// empty, and so the result is "".
QString ValuesWindow::cellText(int row, int column) const
{
    return m_table->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QString ValuesWindow::cellToolTip(int row, int column) const
{
    return m_table->model()->index(row, column).data(Qt::ToolTipRole).toString();
}

QString ValuesWindow::headerText(int column) const
{
    return m_table->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

QString ValuesWindow::copiedText() const
{
    const CurveReadout::ValueTable& values = m_model->values();
    if (values.energies.isEmpty())
        return QString();
    return CurveReadout::tableText(values);
}

// With no row the clipboard keeps what it held and the result is false.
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
    // The event type is tested before the cast, since only a key event may be read as a QKeyEvent.
    if ((watched == m_edit || watched == m_table) && !ownCopy && event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Qt sends ShortcutOverride to ask whether the focused widget wants the keys for itself.
        // Ignoring it and returning true hides the question from the widget, which would accept,
        // so the window's copy action fires instead.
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
    // The return type is stated because + yields a proxy object instead of a QString when Qt's
    // string builder is turned on.
    const auto mev = [](double e) -> QString { return energyText(e) + QStringLiteral(" MeV"); };
    switch (error.kind) {
    case Kind::OutsideRange:
        return tr("%1 は表の範囲 (%2 ～ %3) の外です。外挿はしません。")
            .arg(mev(error.energy), mev(error.first), mev(error.last));
    // The point's number needs a call of its own, as the arg() that takes several texts accepts
    // strings only. Each call fills the lowest place mark left, so the order of the calls must
    // follow the numbering.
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
    // The switch has no default, which lets a compiler warn when a kind is added without a
    // sentence.
    return QString();
}

QString ValuesWindow::energyListProblem(const EnergyListError& error)
{
    using Kind = EnergyListError::Kind;
    // The token as typed, with control characters made visible and a long one cut.
    QString token;
    // A token of 45 characters shows its first 40 and an ellipsis; one of exactly 40 is shown
    // whole. A control character, such as a null, becomes the replacement sign instead of
    // vanishing from the message.
    for (const QChar c : error.token.left(40))
        token += c.category() == QChar::Other_Control ? QChar(0xFFFD) : c;
    if (error.token.size() > 40)
        token += QStringLiteral("…");
    // The line is named only where the error says the text has several; otherwise the column alone
    // is enough.
    const QString place = error.multiLine ? tr("%1 行目 %2 文字目").arg(error.line).arg(error.column)
                                          : tr("%1 文字目").arg(error.column);
    switch (error.kind) {
    case Kind::Empty:
        return tr("エネルギーがありません。");
    // Place and token go into one arg() call, which does not scan inserted text again, so a typed
    // "%1" stays as typed.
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
