/*
 * Shows the plotted curves divided by one of them, and lets the user read, copy and save the
 * ratios. setCurves and setReference rebuild the ratio set, then redraw the chart and its
 * accessible description; the readout, the copied table and the export read that same set and the
 * curves it indexes. The set's indexes point into m_curves, so the two have to change together. A
 * negative reference means that nothing is plotted, and the methods test for it before they index
 * a curve. A resize of the chart or a change of line styles redraws without computing the ratios
 * again.
 */
#include "ratiowindow.h"

#include "accessibleparts.h"
#include "chartdescription.h"
#include "chartview.h"
#include "closekeys.h"
#include "controls.h"
#include "figurelayout.h"
#include "legendentry.h"
#include "messagewording.h"
#include "palette.h"
#include "pointerreadout.h"
#include "resultactions.h"
#include "safesave.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

RatioWindow::RatioWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ratioWindow"));
    setWindowTitle(tr("比を表示"));
    setFont(uiFont(FontNames::Meiryo, 10.5));

    m_reference = new QComboBox(this);
    m_reference->setObjectName(QStringLiteral("referenceBox"));
    m_reference->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* referenceLabel = new QLabel(tr("基準:"), this);
    referenceLabel->setBuddy(m_reference);
    m_note = new QLabel(this);
    m_note->setTextFormat(Qt::PlainText);
    // Wrapped within the window's width, never widening it.
    m_note->setWordWrap(true);
    m_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_chart = new ChartView(this);
    m_chart->setObjectName(QStringLiteral("ratioChart"));
    m_chart->setMinimumSize(480, 360);
    m_chart->setFocusPolicy(Qt::StrongFocus);
    m_chart->line1().setVisible(false); // no crosshair on this chart
    m_chart->line2().setVisible(false);
    m_chart->setAccessibleName(tr("比のグラフ"));
    auto* hint = new QLabel(tr("Ctrl+C で比を全桁でコピーします (タブ区切り)。右クリックで保存。"), this);
    m_close = new QPushButton(tr("閉じる"), this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // What a screen reader says: the drop-down by what it chooses, not by its
    // current curve; the chart as a chart, with what it shows.
    AccessibleParts::setRole(this, QAccessible::Window);
    AccessibleParts::nameDropDown(m_reference, tr("基準の曲線"));
    m_reference->setAccessibleDescription(tr("他の曲線をこの曲線で割ります"));
    m_note->setAccessibleName(tr("比の注意"));
    AccessibleParts::setRole(m_chart, QAccessible::Chart);
    m_close->setAccessibleDescription(tr("このウィンドウを閉じます (Esc, Ctrl+W)"));

    auto* top = new QHBoxLayout;
    top->addWidget(referenceLabel);
    top->addWidget(m_reference);
    top->addWidget(m_note, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint, 1);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_chart, 1);
    layout->addLayout(bottom);
    resize(760, 640);
    addCloseKeys(this);

    auto* copy = new QAction(tr("比をコピー"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, this, &RatioWindow::copyTable);
    // activated comes from the user's choice and not from setCurrentIndex, so setReference can
    // move the box without being called back.
    connect(m_reference, &QComboBox::activated, this, &RatioWindow::referenceChosen);
    m_chart->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_chart, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // popup() returns at once, so the menu has to outlive this function: ownership is released
        // here and the menu deletes itself when it closes.
        QMenu* menu = createChartMenu().release();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_chart->mapToGlobal(pos));
    });
    // Made before the chart's events are filtered and before the first redraw, because redraw uses
    // m_readout without a null check.
    m_readout = new PointerReadout(
        m_chart, [this](double energy, int maxCurves) { return linesAt(energy, maxCurves); },
        [this](int curve) { return PaletteColor(m_curveSet.colorIndex(curve)); }, this);
    // The layout depends on the chart's size in pixels (text widths, legend rows).
    m_chart->installEventFilter(this);

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder the first save dialog opens in; later each successful save replaces it.
    m_lastFolder = documents.isEmpty() ? QDir::homePath() : documents;
    redraw();
    describeChart();
}

// With curve 3 as the reference, a list grown from five curves to six keeps 3, while a list of two
// falls back to curve 0. The ratios are rebuilt even if the reference stays, since the curves
// themselves may be new.
void RatioWindow::setCurves(const QVector<PlottedCurve>& curves, const CurveSds& sds)
{
    // Curves are only ever appended or all cleared, so an index that is still
    // in range names the same curve.
    const int reference = m_set.reference >= 0 && m_set.reference < curves.size() ? m_set.reference : 0;
    m_curves = curves;
    m_sds = sds;
    m_curveSet = CurveSet(curves, sds, m_curveSet);
    {
        // Keeps the box's passing indexes, -1 after clear() and 0 after the first addItem, from
        // whoever listens to it. The block ends before the final index is set below.
        const QSignalBlocker block(m_reference);
        m_reference->clear();
        for (const PlottedCurve& curve : curves)
            m_reference->addItem(curve.name); // plain text
    }
    m_reference->setEnabled(!curves.isEmpty());
    // With no curves -1 is passed, as 0 would name a curve that is not there.
    m_set = ratiosTo(curves, curves.isEmpty() ? -1 : reference);
    m_reference->setCurrentIndex(m_set.reference);
    redraw();
    describeChart();
}

// An index out of range or equal to the present reference changes nothing, so the ratios are not
// computed again for it.
void RatioWindow::setReference(int curve)
{
    if (curve < 0 || curve >= m_curves.size() || curve == m_set.reference)
        return;
    m_set = ratiosTo(m_curves, curve);
    m_reference->setCurrentIndex(curve);
    redraw();
    describeChart();
}

void RatioWindow::referenceChosen(int index) { setReference(index); }

void RatioWindow::setLineStylesShown(bool shown)
{
    if (shown == m_lineStyles)
        return;
    m_lineStyles = shown;
    // No new description is needed: it names the curves, not their line styles.
    redraw();
}

void RatioWindow::redraw()
{
    // The open tip belongs to the old drawing, and the data area it was placed in may change
    // below.
    m_readout->hide();
    RatioChartContent content;
    QString note;
    if (m_set.reference >= 0) {
        const PlottedCurve& reference = m_curves[m_set.reference];
        content.referenceName = reference.name;
        content.referenceRgb = PaletteColor(reference.colorIndex);
        QStringList problems;
        for (const RatioSeries& series : m_set.series) {
            const PlottedCurve& curve = m_curves[series.curve];
            RatioChartCurve drawn;
            drawn.legend = viewerLegendEntry(curve, series.curve, m_lineStyles);
            // Each point adds one entry to all three lists, with or without a ratio, so one index
            // means the same point in each; hasRatio tells which ratios count.
            for (const RatioPoint& point : series.ratio.points) {
                drawn.energies.append(point.energy);
                drawn.ratios.append(point.ratio);
                drawn.hasRatio.append(point.ok());
            }
            content.curves.append(drawn);
            // Such a curve stays in the chart's content, so its legend entry is passed on, and the
            // note says why it has no line.
            if (!series.ratio.ok())
                problems << tr("%1: 比がありません").arg(curve.name);
        }
        // A few curves by name, so that the note stays a line or two whatever
        // the number of curves.
        constexpr int NamedProblems = 4;
        if (problems.size() > NamedProblems) {
            // Seven problems give the first four by name and a fifth entry that counts the other
            // 3.
            const int more = int(problems.size()) - NamedProblems;
            problems = problems.mid(0, NamedProblems);
            problems << PointerReadout::moreText(more);
        }
        note = problems.join(QStringLiteral("; "));
    } else {
        note = tr("曲線が描画されていません。");
    }
    m_note->setText(note);
    m_layout = DrawRatioChart(m_chart->canvas(), content);
    // The height of the data area comes from this layout, so the readout's limit, at first the
    // main chart's, is set again after each drawing.
    m_readout->setDataTop(m_layout.dataTop);
}

QString RatioWindow::chartContents() const
{
    if (m_set.reference < 0)
        return tr("比のグラフ: 曲線がありません");
    QStringList names;
    for (const RatioSeries& series : m_set.series)
        names << m_curves[series.curve].name;
    // Both texts go into one arg() call, which replaces the markers in a single pass; with two
    // chained calls, a "%2" inside a curve's name would be taken for the second marker.
    return tr("%1 に対する比のグラフ、エネルギー (MeV) 対 比: %2")
        .arg(m_curves[m_set.reference].name, names.join(QStringLiteral(", ")));
}

// Writes the Contents part alone; the Readout part is PointerReadout's, so the two can change
// independently.
void RatioWindow::describeChart() { ChartDescription::set(m_chart, ChartDescription::Part::Contents, chartContents()); }

ReadoutLines RatioWindow::linesAt(double energy, int maxCurves) const
{
    ReadoutLines read;
    // With a single curve there is nothing to compare, and PointerReadout hides its tip for fewer
    // than two lines.
    if (m_set.reference < 0 || m_curveSet.size() < 2)
        return read;
    // Each distinct curve once, only as many as are shown.
    QVector<int> curves;
    for (int curve : m_curveSet.distinct())
        if (curve != m_set.reference)
            curves.append(curve);
    // The list is cut before the ratios are read, so curves left out cost no reading. Seven curves
    // beside the reference and maxCurves 4 give four curves read and more = 3.
    read.lines = CurveReadout::ratioLines(m_curveSet, m_set.reference, energy, curves.mid(0, maxCurves));
    read.more = std::max(0, int(curves.size()) - maxCurves);
    return read;
}

QString RatioWindow::copiedText() const
{
    if (m_set.reference < 0)
        return QString();
    return ratioTableText(m_curves, m_set, m_sds);
}

bool RatioWindow::copyTable()
{
    const QString text = copiedText();
    // With nothing to copy, the clipboard keeps what it had.
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

// Callable without any dialog; errorMessage may be null, and is left untouched on success.
bool RatioWindow::saveChart(const QString& path, ChartExporter::Format format, QString* errorMessage)
{
    ChartExporter exporter(*m_chart);
    exporter.setTitle(m_set.reference >= 0 ? tr("%1 に対する比").arg(m_curves[m_set.reference].name) : tr("比"));
    // The ratio figure laid out from its size, each curve in its line style;
    // without a reference (nothing plotted), the chart as shown.
    if (m_set.reference >= 0) {
        FigureRequest request;
        request.curves = m_curves;
        // One style per curve in the order of m_curves, the reference included, and from the same
        // function as the legend in redraw, so file and window agree.
        for (int i = 0; i < m_curves.size(); ++i)
            request.styles.append(viewerLegendEntry(m_curves[i], i, m_lineStyles).style);
        request.ratioReference = m_set.reference;
        request.language = ResultActions::figureLanguage();
        // Laid out once as a trial: if the figure fails, the exporter gets no request and saves
        // the chart as shown instead.
        if (!FigureLayout(request).failure())
            exporter.setFigureRequest(request);
    }
    // Passed to the PNG alone, which is made of pixels; the other two formats are written without
    // it.
    const qreal ratio = m_chart->canvas().devicePixelRatio();
    // The callback returns false and fills *error when the export fails.
    const auto failure = saveFileAtomically(path, [&](QIODevice& device, QString* error) {
        bool written = false;
        switch (format) {
        case ChartExporter::Format::Png:
            written = exporter.writePng(device, ratio);
            break;
        case ChartExporter::Format::Svg:
            written = exporter.writeSvg(device);
            break;
        case ChartExporter::Format::Pdf:
            written = exporter.writePdf(device);
            break;
        }
        if (!written)
            *error = chartErrorMessage(exporter.error());
        return written;
    });
    if (failure) {
        if (errorMessage)
            *errorMessage = tr("グラフを %1 に保存できません。\n%2")
                                .arg(QDir::toNativeSeparators(path), MessageWording::saveFailure(*failure));
        return false;
    }
    // Reached only after a successful write, so a failed save does not change where the next
    // dialog opens.
    m_lastFolder = QFileInfo(path).absolutePath();
    return true;
}

void RatioWindow::saveChartWithDialog(ChartExporter::Format format)
{
    const QString suffix = ChartExporter::suffix(format);
    QString base = m_set.reference >= 0 ? tr("比_%1").arg(m_curves[m_set.reference].name) : tr("比");
    base = defaultChartFileName({ base }, { format, 1.0 });
    QFileDialog dialog(this, tr("比のグラフを保存"), QDir(m_lastFolder).filePath(base),
        QStringLiteral("%1 (*.%2)").arg(suffix.toUpper(), suffix));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added to a name typed without a suffix, so that "a" is saved as "a.png" when the suffix is
    // png.
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString error;
    if (!saveChart(dialog.selectedFiles().constFirst(), format, &error))
        QMessageBox::warning(this, QStringLiteral("Fluvane"), error);
}

// The caller owns the menu, but the window is its parent as well: a caller that keeps the pointer
// must destroy or release it before the window goes, or the menu would be deleted twice.
std::unique_ptr<QMenu> RatioWindow::createChartMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    QAction* copy = menu->addAction(tr("比をコピー"), this, &RatioWindow::copyTable);
    copy->setShortcut(QKeySequence::Copy);
    // Saving stays enabled without a reference, because saveChart can then write the empty chart.
    copy->setEnabled(m_set.reference >= 0);
    QMenu* save = menu->addMenu(tr("グラフを保存…"));
    // QT_TR_NOOP only marks the texts for translation; tr() below looks them up when the menu is
    // made.
    const struct {
        const char* text;
        ChartExporter::Format format;
    } choices[] = {
        { QT_TR_NOOP("PNG 画像…"), ChartExporter::Format::Png },
        { QT_TR_NOOP("SVG 画像…"), ChartExporter::Format::Svg },
        { QT_TR_NOOP("PDF 文書…"), ChartExporter::Format::Pdf },
    };
    for (const auto& item : choices) {
        // Copied by value, because the array is gone by the time an action is triggered.
        const ChartExporter::Format format = item.format;
        QAction* action = save->addAction(tr(item.text));
        // Queued, so the dialog's event loop starts after the menu has dealt with the click and
        // not inside it.
        connect(
            action, &QAction::triggered, this, [this, format] { saveChartWithDialog(format); }, Qt::QueuedConnection);
    }
    return menu;
}

bool RatioWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chart && event->type() == QEvent::Resize)
        redraw();
    // The event is passed on, so the chart still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
