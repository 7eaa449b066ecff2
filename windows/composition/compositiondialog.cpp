/*
 * Turns the text in three input fields into a draft table, shows what the draft holds, and writes
 * it to disk, with the file list menu that opens this dialog. Every text change runs one refresh
 * that replaces the whole draft and then rebuilds the messages, tables, curve and button states
 * from it, so these displays keep no state of their own. Both ways of saving run that refresh
 * again, stop unless the draft is ready, and meet in one write routine that reports a failure and
 * leaves the dialog open. After a successful write the saved path goes out as a signal, which the
 * menu's owner passes to the callback it was given. The menu and the dialog open without blocking,
 * so each deletes itself on closing.
 */
#include "compositiondialog.h"

#include "accessibleparts.h"
#include "chartframe.h"
#include "chartunits.h"
#include "clicklist.h"
#include "messagewording.h"
#include "palette.h"
#include "printfnumber.h"
#include "safesave.h"
#include "screenunits.h"
#include "tablesd.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The main chart's client area, so that the preview is that chart scaled down.
QSize designChartSize()
{
    const int side = ScreenUnits::twipsToPixels(int(ChartUnits::DesignClientTwips));
    return { side, side };
}

QString number(const char* format, double value) { return QString::fromLatin1(formatC(format, value)); }

// Plain text matters because these labels repeat typed text and paths: a title such as "<b>x</b>"
// must appear as typed. The text can be selected with the mouse, so a message or path can be
// copied.
QLabel* plainLabel(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Starts with no rows; the show functions set the row count and fill the cells. Without focus or
// selection the table is skipped by the Tab key and looks like a display, not an input.
QTableWidget* readOnlyTable(QWidget* parent, const QString& objectName, const QStringList& headings)
{
    auto* table = new QTableWidget(0, int(headings.size()), parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The item has no owner until it is given to setItem, which hands it to the table; the table then
// deletes it when its row is removed.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

// Message boxes that show paths and titles as they are, never as markup.
QMessageBox::StandardButton plainBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, CompositionDialog::tr("組成から表を作成"), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // The default button is the one Enter presses, so a question should pass the answer that
    // changes nothing.
    box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

}

CurvePreview::CurvePreview(QWidget* parent)
    : QWidget(parent)
    , m_canvas(designChartSize())
{
    setObjectName(QStringLiteral("preview"));
    setMinimumSize(240, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The frame is drawn into the canvas here so that the first paint already has something to
    // replay.
    showNoCurve();
}

void CurvePreview::showNoCurve()
{
    DrawChartFrame(m_canvas);
    m_hasCurve = false;
    update();
}

void CurvePreview::showCurve(const std::vector<double>& energies, const std::vector<double>& kermas)
{
    DrawChartFrame(m_canvas);
    m_hasCurve = false;
    // Lists of the wrong or of unequal length leave the bare frame, with hasCurve() false, and the
    // copy below relies on this check to stay within the tables.
    if (energies.size() == size_t(TablePointCount) && kermas.size() == energies.size()) {
        ViewState curve;
        for (size_t i = 0; i < energies.size(); ++i) {
            // The curve's tables are filled from index 1: energies[0] goes to EnergyTable[1], and
            // the last of the 117 values to EnergyTable[117].
            curve.EnergyTable[i + 1] = energies[i];
            curve.KermaTable[i + 1] = kermas[i];
        }
        curve.ColorIndex = ColorIndexes::Red;
        // The plotting call has the last word, so hasCurve() can be false even for lists of the
        // right length.
        m_hasCurve = PlotCurve(m_canvas, curve);
    }
    update();
}

void CurvePreview::paintEvent(QPaintEvent*)
{
    // Square, centred: the chart's units are square.
    const int side = qMin(width(), height());
    QPainter painter(this);
    // The spare room is split evenly: in a 400 by 300 widget the side is 300 and the chart starts
    // at x = 50, y = 0.
    painter.translate(qreal(width() - side) / 2, qreal(height() - side) / 2);
    m_canvas.replay(painter, QSizeF(side, side));
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline covers one pixel more than the size it is given, so side - 1 keeps the
    // right and bottom edges inside the square. It is drawn after the replay so that the chart
    // does not cover it.
    painter.drawRect(0, 0, side - 1, side - 1);
}

CompositionDialog::CompositionDialog(const QString& folder, QWidget* parent, bool makeFolder)
    : QDialog(parent)
    , m_folder(folder)
    , m_makeFolder(makeFolder)
{
    AccessibleParts::setRole(this, QAccessible::Dialog);
    setObjectName(QStringLiteral("CompositionDialog"));
    setWindowTitle(tr("組成から表を作成"));
    // The controls must exist before the connections below, which use their pointers.
    createControls();
    connect(titleEdit, &QLineEdit::textChanged, this, &CompositionDialog::updateDraft);
    connect(densityEdit, &QLineEdit::textChanged, this, &CompositionDialog::updateDraft);
    connect(compositionEdit, &QPlainTextEdit::textChanged, this, &CompositionDialog::updateDraft);
    connect(saveButton, &QPushButton::clicked, this, &CompositionDialog::save);
    connect(saveElsewhereButton, &QPushButton::clicked, this, &CompositionDialog::saveElsewhere);
    // Run once by hand, since no text has changed yet: it sets the messages, target line and
    // button states for the empty fields.
    updateDraft();
}

void CompositionDialog::createControls()
{
    // Set before the children are made: they inherit it, and the composition field's height below
    // is worked out from its font.
    setFont(uiFont(FontNames::Meiryo, 10.5));

    titleEdit = new QLineEdit(this);
    titleEdit->setObjectName(QStringLiteral("title"));
    titleEdit->setPlaceholderText(tr("例: Polycarbonate"));
    densityEdit = new QLineEdit(this);
    densityEdit->setObjectName(QStringLiteral("density"));
    densityEdit->setPlaceholderText(tr("例: 1.20"));
    compositionEdit = new QPlainTextEdit(this);
    compositionEdit->setObjectName(QStringLiteral("composition"));
    // Tab moves on to the next control instead of typing a tab character into the composition.
    compositionEdit->setTabChangesFocus(true);
    compositionEdit->setPlaceholderText(tr("化学式: H2O, C16H14O3, Ca10(PO4)6(OH)2\n"
                                           "質量分率: H 0.101, C 0.776, N 0.035, O 0.052, F 0.017, Ca 0.018"));
    // Room for about four lines: with a line spacing of 20 pixels the height is 4 * 20 + 12 = 92.
    compositionEdit->setFixedHeight(compositionEdit->fontMetrics().lineSpacing() * 4 + 12);

    syntaxLabel = plainLabel(this, QStringLiteral("syntax"));
    problemsLabel = plainLabel(this, QStringLiteral("problems"));
    // A copy of the label's own palette with one role changed, so the other colours stay as they
    // were.
    QPalette problemPalette = problemsLabel->palette();
    problemPalette.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    problemsLabel->setPalette(problemPalette);

    fractionsTable = readOnlyTable(this, QStringLiteral("fractions"), { tr("元素"), tr("質量分率 (正規化後)") });
    accuracyTable = readOnlyTable(this, QStringLiteral("accuracy"),
        { tr("エネルギー帯"), tr("精度 (1 σ)"), tr("最大の点"), tr("未確定元素の割合") });
    warningsLabel = plainLabel(this, QStringLiteral("warnings"));
    QPalette warningPalette = warningsLabel->palette();
    warningPalette.setColor(QPalette::WindowText, QColor(0xA0, 0x50, 0x00));
    warningsLabel->setPalette(warningPalette);
    preview = new CurvePreview(this);
    targetLabel = plainLabel(this, QStringLiteral("target"));

    auto* buttons = new QDialogButtonBox(this);
    // With the action role a click does not accept the dialog by itself. Only write() accepts it,
    // after the table is on disk, so a refused or failed save keeps the user's input on screen.
    saveButton = buttons->addButton(tr("保存"), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("save"));
    saveElsewhereButton = buttons->addButton(saveElsewhereText(), QDialogButtonBox::ActionRole);
    saveElsewhereButton->setObjectName(QStringLiteral("saveElsewhere"));
    QPushButton* cancel = buttons->addButton(tr("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(tr("タイトル"), titleEdit);
    form->addRow(tr("密度 (g/cm³)"), densityEdit);
    form->addRow(tr("組成"), compositionEdit);
    form->addRow(QString(), syntaxLabel);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(problemsLabel);
    left->addWidget(new QLabel(tr("質量分率"), this));
    left->addWidget(fractionsTable, 1);
    left->addWidget(warningsLabel);

    auto* right = new QVBoxLayout;
    right->addWidget(preview, 1);
    right->addWidget(new QLabel(tr("推定精度 (各エネルギー帯で最も大きい値)"), this));
    right->addWidget(accuracyTable);
    const int rowHeight = accuracyTable->verticalHeader()->defaultSectionSize();
    // Header, one row per band and the frame at top and bottom, so that the bands fit without
    // scrolling. With a 24-pixel header, 30-pixel rows, a 1-pixel frame and, say, four bands this
    // is 24 + 120 + 2 = 146.
    accuracyTable->setFixedHeight(accuracyTable->horizontalHeader()->sizeHint().height()
        + rowHeight * int(AccuracyBands.size()) + 2 * accuracyTable->frameWidth());

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(targetLabel);
    layout->addWidget(buttons);
    resize(960, 720);
}

QString CompositionDialog::targetPath() const
{
    // Joining an empty name to the folder would give the folder itself, which callers would take
    // for a file path.
    if (m_draft.fileName.isEmpty())
        return {};
    return QDir(m_folder).filePath(m_draft.fileName);
}

// The one place where the draft is replaced. The show functions and targetPath() read m_draft, so
// it has to be assigned before they are called.
void CompositionDialog::updateDraft()
{
    m_draft = draftComposition(titleEdit->text(), densityEdit->text(), compositionEdit->toPlainText());
    showProblems();
    showFractions();
    showAccuracy();
    if (m_draft.mixture)
        preview->showCurve(m_draft.mixture->energies, m_draft.mixture->kermas);
    else
        preview->showNoCurve();
    const QString path = targetPath();
    // While the title gives no file name, the line names the folder alone.
    targetLabel->setText(path.isEmpty()
            ? tr("保存先: %1").arg(QDir::toNativeSeparators(QFileInfo(m_folder).absoluteFilePath()))
            : tr("保存先: %1").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    saveButton->setEnabled(m_draft.ready());
    saveElsewhereButton->setEnabled(m_draft.ready());
}

QString CompositionDialog::saveElsewhereText() { return tr("別の場所に保存…"); }

void CompositionDialog::saveElsewhere()
{
    // The file dialog needs a ready draft and its current file name as the suggestion; saveAs()
    // then reads the fields once more. An empty path means that the user cancelled.
    updateDraft();
    if (!m_draft.ready())
        return;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("別の場所に保存"), targetPath(), tr("表 (*.csv);;すべてのファイル (*)"));
    if (!path.isEmpty())
        saveAs(path);
}

// Collects one line per problem, in the order title, density, composition, element tables. A blank
// field gets a request to fill it in rather than the draft's reason for rejecting it.
void CompositionDialog::showProblems()
{
    const QString composition = compositionEdit->toPlainText();
    // A blank composition has no reading to announce, so the line is emptied whatever syntax the
    // draft holds.
    syntaxLabel->setText(composition.trimmed().isEmpty()   ? QString()
            : m_draft.syntax == CompositionSyntax::Formula ? tr("化学式として読みます")
                                                           : tr("質量分率として読みます"));

    QStringList lines;
    if (titleEdit->text().trimmed().isEmpty())
        lines << tr("タイトルを入力して下さい。");
    else if (m_draft.titleProblem)
        lines << tr("タイトル: %1").arg(MessageWording::worded(*m_draft.titleProblem));
    if (densityEdit->text().trimmed().isEmpty())
        lines << tr("密度を入力して下さい。");
    else if (m_draft.densityProblem)
        lines << tr("密度: %1").arg(MessageWording::worded(*m_draft.densityProblem));
    QList<QTextEdit::ExtraSelection> marks;
    if (composition.trimmed().isEmpty()) {
        lines << tr("組成を入力して下さい。");
    } else if (const auto& problem = m_draft.compositionProblem) {
        // Positions count from 1; a value of 0 or less means that the problem belongs to no single
        // character, and it is then worded without a mark.
        if (problem->position > 0) {
            lines << tr("組成, %1 文字目: %2").arg(problem->position).arg(MessageWording::worded(problem->what));
            // The character at fault, marked in the text (the end when it lies past it).
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(compositionEdit->document());
            const qsizetype index = indexOfCharacterPosition(composition, problem->position);
            // Clamped to the last character, because a problem may lie just past the end: for
            // "H2(" with index 3 the cursor goes to 2, and the move below selects the "(". The
            // composition is not blank here, so there is a character to select.
            mark.cursor.setPosition(int(qMin(index, qMax<qsizetype>(0, composition.size() - 1))));
            mark.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            mark.format.setBackground(QColor(0xFF, 0xC0, 0xC0));
            marks << mark;
        } else if (!problem->zeroFactors.isEmpty()) {
            // Worded here, so that it reads in the window's language.
            QStringList elements;
            for (const ZeroFactorElement& element : zeroFactorElements(problem->zeroFactors))
                elements << (element.points == 1
                        ? tr("%1 の 1 点 (%2 MeV)").arg(element.symbol, element.energies)
                        : tr("%1 の %2 点 (%3 MeV)").arg(element.symbol).arg(element.points).arg(element.energies));
            lines << tr(
                "組成: 元素の表では %1 でカーマファクターが 0 のため、計算したカーマファクターがそこで正になりません。")
                         .arg(elements.join(tr("、")));
        } else {
            lines << tr("組成: %1").arg(MessageWording::worded(problem->what));
        }
    }
    if (m_draft.tableProblem)
        lines << tr("元素の表がありません: %1").arg(*m_draft.tableProblem);
    // Set on every pass, so an empty list removes the mark of a problem that has been solved.
    // Extra selections change only the display, not the text, so this does not raise textChanged
    // and start another refresh.
    compositionEdit->setExtraSelections(marks);
    problemsLabel->setText(lines.join(QLatin1Char('\n')));
    // A hidden label takes no room in the layout, which leaves more for the fractions table.
    problemsLabel->setVisible(!lines.isEmpty());
}

void CompositionDialog::showFractions()
{
    // Dropping the rows first deletes the old cells, so a draft without a mixture leaves the table
    // empty instead of showing the previous fractions.
    fractionsTable->setRowCount(0);
    if (!m_draft.mixture)
        return;
    const Mixture& mixture = *m_draft.mixture;
    fractionsTable->setRowCount(int(mixture.symbols.size()));
    // Symbols and fractions are paired by index, so both lists must have the same length and
    // order.
    for (int i = 0; i < int(mixture.symbols.size()); ++i) {
        fractionsTable->setItem(i, 0, cell(mixture.symbols.at(i)));
        fractionsTable->setItem(i, 1, cell(number("%.6f", mixture.fractions.at(i)), Qt::AlignRight | Qt::AlignVCenter));
    }
}

void CompositionDialog::showAccuracy()
{
    accuracyTable->setRowCount(0);
    QStringList warnings;
    if (m_draft.mixture) {
        const std::vector<BandAccuracy>& bands = m_draft.mixture->bands;
        accuracyTable->setRowCount(int(bands.size()));
        for (int row = 0; row < int(bands.size()); ++row) {
            const BandAccuracy& band = bands[size_t(row)];
            const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
            accuracyTable->setItem(row, 0, cell(QString::fromUtf8(band.band.label)));
            // The deviation is held as a ratio and shown in percent: 0.0523 becomes "5.23 %".
            accuracyTable->setItem(row, 1, cell(number("%.2f", 100.0 * band.relativeSd) + QStringLiteral(" %"), right));
            accuracyTable->setItem(row, 2, cell(number("%.2E", band.worstEnergy) + QStringLiteral(" MeV"), right));
            // A dash tells "no undetermined element in this band" apart from a share that merely
            // rounds to 0.0 %.
            accuracyTable->setItem(row, 3,
                cell(band.undetermined.isEmpty()
                        ? QStringLiteral("—")
                        : number("%.1f", 100.0 * band.undeterminedShare) + QStringLiteral(" %"),
                    right));
            // Bands that are not rough get neither the tint nor a warning. A rough band can add
            // two lines below, one for its undetermined elements and one for its deviation.
            if (!band.rough())
                continue;
            // The four cells were set just above, so item() does not return null here; a new
            // column must be filled before this loop.
            for (int column = 0; column < accuracyTable->columnCount(); ++column)
                accuracyTable->item(row, column)->setBackground(QColor(0xFF, 0xE8, 0xC0));
            if (band.warns())
                warnings << tr("注意 %1: データで決まらない %2 がカーマの %3 % を担います (%4 MeV)。")
                                .arg(QString::fromUtf8(band.band.label), band.undetermined.join(QStringLiteral(", ")),
                                    number("%.1f", 100.0 * band.undeterminedShare),
                                    number("%.2E", band.undeterminedEnergy));
            if (band.sdTooLarge())
                warnings << tr("注意 %1: 1 sd が %2 % (%3 MeV) で、10 % を超えます。")
                                .arg(QString::fromUtf8(band.band.label), number("%.2f", 100.0 * band.relativeSd),
                                    number("%.2E", band.worstEnergy));
        }
        // This line concerns the whole table rather than a band, and it shows the title that will
        // go into the file, which may differ from the one typed.
        if (m_draft.mixture->rough() && !m_draft.fileTitle.isEmpty())
            warnings << tr("粗い表です。タイトルは「%1」になります。").arg(m_draft.fileTitle);
    }
    warningsLabel->setText(warnings.join(QLatin1Char('\n')));
    warningsLabel->setVisible(!warnings.isEmpty());
}

bool CompositionDialog::save()
{
    // The fields are read again at the moment of saving, so the bytes written match what they
    // hold, also when save() is called from code and not by the button.
    updateDraft();
    if (!m_draft.ready())
        return false;
    // The user data folder is made on its first save.
    if (m_makeFolder && !QFileInfo(m_folder).isDir() && !QDir().mkpath(m_folder)) {
        // The path creation also makes missing parent folders. When it fails, nothing has been
        // written and the dialog stays open.
        plainBox(this, QMessageBox::Warning,
            tr("フォルダ %1 を作れません。").arg(QDir::toNativeSeparators(QFileInfo(m_folder).absoluteFilePath())),
            QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    return write(targetPath(), true);
}

bool CompositionDialog::saveAs(const QString& path)
{
    updateDraft();
    if (!m_draft.ready() || path.isEmpty())
        return false;
    // No question about replacing, and no folder is made: the path comes from a file dialog that
    // has dealt with both the name and the place.
    return write(path, false);
}

// The order is: refuse a folder, ask about replacing, write the table, write its composition,
// announce, close. Each return of false comes before the table is in place, so false means that
// this call saved no table.
bool CompositionDialog::write(const QString& path, bool askToReplace)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QFileInfo target(path);
    if (target.isDir()) {
        plainBox(this, QMessageBox::Warning, tr("%1 はフォルダです。別のタイトルにして下さい。").arg(shown),
            QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    // The box appears only when asking is wanted and something would be replaced. Closing it with
    // Escape counts as No, since only an explicit Yes goes on.
    if (askToReplace && saveReplacesEntry(path)
        && plainBox(this, QMessageBox::Question, tr("%1 は既にあります。\n置き換えますか?").arg(shown),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
        return false;
    // A returned value is the failure; an empty optional means that the table was written.
    if (const auto failure = saveFileAtomically(path, m_draft.fileBytes())) {
        plainBox(this, QMessageBox::Warning,
            tr("表を %1 に保存できません。\n%2").arg(shown, MessageWording::saveFailure(*failure)), QMessageBox::Ok,
            QMessageBox::Ok);
        return false;
    }
    // The composition beside the table, so that its accuracy can be stated;
    // the table is saved either way.
    const QString sidecar = compositionSidecarPath(path);
    // The companion file is written only beside a regular file. If the target is something else,
    // such as a device, the step is skipped and counts as no failure, so no message appears.
    const auto failure = QFileInfo(path).isFile() ? saveFileSafely(sidecar, m_draft.compositionBytes()) : std::nullopt;
    if (failure)
        plainBox(this, QMessageBox::Warning,
            tr("表の組成を %1 に保存できません (表は保存しました)。\n%2")
                .arg(QDir::toNativeSeparators(QFileInfo(sidecar).absoluteFilePath()), *failure),
            QMessageBox::Ok, QMessageBox::Ok);
    // Reached also when only the composition could not be saved, because the table itself exists
    // and has to be listed. Listeners are called before the dialog closes.
    Q_EMIT tableSaved(path);
    accept();
    return true;
}

// The viewports are taken from m_wiring, not from the parameter, which has been moved from by
// then. This relies on m_wiring being declared before m_viewports. Both lists must be set, as they
// are used without a null check.
CompositionActions::CompositionActions(FileListMenuWiring wiring, QWidget* window)
    : QObject(window)
    , m_wiring(std::move(wiring))
    , m_window(window)
    , m_openTable(new QAction(openTableText(), window))
    , m_viewports { m_wiring.tissues->viewport(), m_wiring.substitutes->viewport() }
{
    setObjectName(QStringLiteral("compositionActions"));
    // Ctrl+O anywhere in the window, and the menu's entry.
    m_openTable->setObjectName(QStringLiteral("openTable"));
    m_openTable->setShortcut(QKeySequence::Open);
    m_openTable->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window is what makes the shortcut work while no menu exists.
    window->addAction(m_openTable);
    // Queued: the file dialog opens once the menu has closed.
    connect(
        m_openTable, &QAction::triggered, this,
        [this] {
            // The callback is optional; without one the action does nothing.
            if (m_wiring.openTable)
                m_wiring.openTable();
        },
        Qt::QueuedConnection);
    for (FileList* list : { m_wiring.tissues, m_wiring.substitutes }) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) { showMenu(list, pos); });
        // The filter sits on the viewport because that is the widget which receives a list's mouse
        // events, not the list itself.
        list->viewport()->installEventFilter(this);
    }
}

bool CompositionActions::eventFilter(QObject* watched, QEvent* event)
{
    // A right click opens the menu only: selecting a file without its click
    // handler would show one file as chosen while the preview shows another.
    if ((watched == m_viewports[0] || watched == m_viewports[1])
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    // The context menu request is a separate event type, so it passes through here and still opens
    // the menu although the right button's presses are swallowed above.
    return QObject::eventFilter(watched, event);
}

QString CompositionActions::menuText() { return tr("組成から表を作成…"); }

QString CompositionActions::openTableText() { return tr("表を開く…"); }

// A writable substitutes' folder that is not the installed one is used directly. If it is
// read-only, missing or installed, the user's folder takes its place. With no user folder given,
// the substitutes' folder is returned even so, and a save that cannot be done there reports its
// failure.
QString CompositionActions::saveFolder() const
{
    QString substitutes = m_wiring.substitutes->directory();
    const QFileInfo folder(substitutes);
    if ((folder.isDir() && folder.isWritable() && !m_wiring.substitutesInstalled) || m_wiring.userSubstitutes.isEmpty())
        return substitutes;
    return m_wiring.userSubstitutes;
}

// The caller owns the menu. The entry made here belongs to the menu and goes with it, while
// m_openTable belongs to the window and outlives each menu that shows it.
std::unique_ptr<QMenu> CompositionActions::createFileListMenu()
{
    auto menu = std::make_unique<QMenu>(m_window);
    // Queued: the dialog opens once the menu has closed.
    QAction* make = menu->addAction(menuText());
    // The receiver is this object and not the menu, so the queued call still arrives after the
    // menu has been deleted.
    connect(
        make, &QAction::triggered, this, [this] { openDialog(); }, Qt::QueuedConnection);
    menu->addAction(m_openTable);
    return menu;
}

CompositionDialog* CompositionActions::openDialog()
{
    const QString folder = saveFolder();
    // The dialog may create its folder only when that is the user's one; a missing substitutes'
    // folder is not created.
    auto* dialog = new CompositionDialog(folder, m_window, folder == m_wiring.userSubstitutes);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &CompositionDialog::tableSaved, this, [this](const QString& path) {
        if (m_wiring.tableSaved)
            m_wiring.tableSaved(path);
    });
    // Returns at once, while the dialog is still open. The pointer handed back is good only until
    // the dialog closes, so it must not be kept.
    dialog->open();
    return dialog;
}

void CompositionActions::showMenu(FileList* list, const QPoint& pos)
{
    // The popup below does not wait for the menu to close, so a unique_ptr held here would delete
    // the menu as soon as this function returned. Ownership is released and the menu deletes
    // itself on closing instead.
    QMenu* menu = createFileListMenu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // For a scrolling list the requested position is in the viewport's coordinates, so it is
    // mapped from the viewport; mapping from the list would shift the menu by the frame's width.
    menu->popup(list->viewport()->mapToGlobal(pos));
}
