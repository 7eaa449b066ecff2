/*
 * Gives the chart and the result list their context menus, and with them saving the chart to a
 * file and copying results as text. A new menu is built for each request, and its entries call
 * back into the same object, which reads the shared result state when the entry runs. Saving goes
 * from the menu through a file dialog to the exporter, and a failure comes back as a message to
 * show. An event filter on the list takes right clicks and the copy key before the list acts on
 * them.
 */
#include "resultactions.h"

#include "chartview.h"
#include "clicklist.h"
#include "viewersettings.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStandardPaths>

namespace {

const QString NoCurveName = QStringLiteral("chart");
// Characters of a file name kept, at most; the suffix comes on top.
constexpr int MaxBaseNameLength = 120;

QString nameFilter(ChartExporter::Format format)
{
    // Without a default label, a compiler that warns about switches can point out a format added
    // later; the return after the switch covers values outside the enumeration.
    switch (format) {
    case ChartExporter::Format::Png:
        return QStringLiteral("PNG 画像 (*.png)");
    case ChartExporter::Format::Svg:
        return QStringLiteral("SVG 画像 (*.svg)");
    case ChartExporter::Format::Pdf:
        return QStringLiteral("PDF 文書 (*.pdf)");
    }
    return QString();
}

// Replaces what Windows, macOS and Linux refuse in a file name, and trims the
// blanks and dots that some of them drop at the ends.
QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString safe;
    safe.reserve(name.size());
    // One character replaces one, so "A/B:C" becomes "A_B_C" and the length stays the same.
    for (const QChar c : name)
        safe += (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c)) ? QLatin1Char('_') : c;
    // begin and end bound the part to keep, end excluded. A name of blanks and dots only makes
    // them meet, and the result is empty; the caller has to supply another name then.
    qsizetype begin = 0, end = safe.size();
    const auto trimmed = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (begin < end && trimmed(safe.at(begin)))
        ++begin;
    while (end > begin && trimmed(safe.at(end - 1)))
        --end;
    safe = safe.mid(begin, end - begin);
    if (safe.size() > MaxBaseNameLength) {
        // The index is valid because the size is above the limit. If the character at 120 is the
        // second half of a surrogate pair, its first half is at 119, so cutting at 119 drops the
        // pair together.
        qsizetype cut = MaxBaseNameLength;
        if (safe.at(cut).isLowSurrogate())
            --cut; // keep a character whole
        safe.truncate(cut);
    }
    return safe;
}

QString startFolder()
{
    // The location is empty when the platform can't name one; the home folder stands in.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

}

// Turns the exporter's error into the text for the user. Most failures only set a reason, which
// the end of the function joins with the target path. None gives an empty string, and NoPath
// returns its whole sentence at once, having no path to name.
QString chartErrorMessage(const ChartExporter::Error& error)
{
    using Failure = ChartExporter::Failure;
    const QString folder = QDir::toNativeSeparators(error.folder);
    QString reason;
    switch (error.failure) {
    case Failure::None:
        return QString();
    case Failure::NoPath:
        return QStringLiteral("グラフを保存できません: ファイル名がありません。");
    case Failure::FolderMissing:
        reason = QStringLiteral("フォルダ %1 がありません。").arg(folder);
        break;
    case Failure::FolderIsFile:
        reason = QStringLiteral("%1 はフォルダではありません。").arg(folder);
        break;
    case Failure::TargetIsFolder:
        reason = QStringLiteral("同じ名前のフォルダがあります。");
        break;
    case Failure::TargetReadOnly:
        reason = QStringLiteral("このファイルは書き込みが禁止されています。");
        break;
    case Failure::CannotOpen:
        reason = QStringLiteral("書き込めません: ") + error.detail;
        break;
    case Failure::ImageTooLarge:
        reason = QStringLiteral("倍率 %1 の画像は作れません (一辺 %2 ピクセルまで)。")
                     .arg(QString::number(error.pixelRatio), QString::number(ChartExporter::MaxImageSide));
        break;
    case Failure::ImageNotWritten:
        reason = QStringLiteral("PNG 画像を書き込めません: ") + error.detail;
        break;
    case Failure::SvgNotStarted:
        reason = QStringLiteral("SVG を作成できません。");
        // The detail is optional here and goes on its own line, so an empty one must not leave a
        // blank line behind.
        if (!error.detail.isEmpty())
            reason += u'\n' + error.detail;
        break;
    case Failure::SvgNotWritten:
        reason = QStringLiteral("SVG を書き込めません: ") + error.detail;
        break;
    case Failure::PdfPageNotSet:
        reason = QStringLiteral("PDF のページを設定できません。");
        break;
    case Failure::PdfNotStarted:
        reason = QStringLiteral("PDF を作成できません。");
        break;
    case Failure::PdfNotWritten:
        reason = QStringLiteral("PDF を書き込めません。");
        break;
    case Failure::NotCommitted:
        reason = QStringLiteral("書き込みを終えられません: ") + error.detail;
        break;
    }
    // A write to a device alone has no file to name.
    if (error.path.isEmpty())
        return reason;
    // Both values go into one arg() call, which substitutes them in a single pass: a "%2" inside
    // the path stays as it is. Two chained calls would replace it with the reason.
    return QStringLiteral("グラフを %1 に保存できません。\n%2").arg(QDir::toNativeSeparators(error.path), reason);
}

// Curves "A" and "B/C" saved as PNG at scale 2 give "A_B_C@2x" plus the dot and suffix; at scale 1
// the "@2x" part is left out. Only the joined names are cleaned and limited in length.
QString defaultChartFileName(const QStringList& curveNames, const ChartSaveChoice& choice)
{
    QString base = safeFileName(curveNames.join(QLatin1Char('_')));
    // Reached with no named curve, but also with names such as "..." that lose everything in the
    // trimming.
    if (base.isEmpty())
        base = NoCurveName;
    if (choice.format == ChartExporter::Format::Png && choice.scale != 1.0)
        base += QStringLiteral("@%1x").arg(QString::number(choice.scale));
    return base + QLatin1Char('.') + ChartExporter::suffix(choice.format);
}

const QString ResultActions::SaveMenuText = QStringLiteral("グラフを保存…");
const QString ResultActions::CopyTableText = QStringLiteral("表をコピー");
const QString ResultActions::CopyRowText = QStringLiteral("行をコピー");

// The window becomes the parent and so deletes this object. The chart and the list are used here
// without a check, so both must exist already.
ResultActions::ResultActions(const ResultSources& sources, QWidget* window)
    : QObject(window)
    , m_sources(sources)
    , m_window(window)
    , m_listObject(sources.list)
    , m_listViewport(sources.list->viewport())
    , m_lastFolder(startFolder())
{
    setObjectName(QStringLiteral("resultActions"));
    // Context menus only: the pointer moves and clicks keep their handlers.
    m_sources.chart->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_sources.chart, &QWidget::customContextMenuRequested, this, &ResultActions::showChartMenu);
    m_sources.list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_sources.list, &QWidget::customContextMenuRequested, this, &ResultActions::showListMenu);
    // Two filters are needed: keys arrive at the list itself, mouse events at its viewport. The
    // filter installed last runs first, so this one sees the viewport's events before the list's
    // own handling.
    m_listObject->installEventFilter(this);
    m_listViewport->installEventFilter(this);
    // Applies the stored setting at the start; from here on the canvas holds the current state,
    // and lineStylesShown reads it there.
    m_sources.chart->canvas().setSeriesStyles(ViewerSettings::distinguishByLineStyle());
}

QString ResultActions::tableText() const
{
    const int rows = m_sources.list->count();
    if (rows == 0)
        return QString();
    // The title function is optional and is called at each copy, so the title fits the moment of
    // copying.
    return ResultText::table(m_sources.tableTitle ? m_sources.tableTitle() : QString(), *m_sources.state, rows);
}

QString ResultActions::rowText(int row) const
{
    // Also catches -1, which showListMenu passes on when no row is under the pointer or selected.
    if (row < 0 || row >= m_sources.list->count())
        return QString();
    // The line end makes the text of an existing row non-empty, so copyRow meets an empty text
    // only for a row out of range.
    return ResultText::row(*m_sources.state, row) + QLatin1Char('\n');
}

bool ResultActions::copyTable()
{
    const QString text = tableText();
    // With nothing to copy, the clipboard keeps what it held.
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool ResultActions::copyRow(int row)
{
    const QString text = rowText(row);
    if (text.isEmpty())
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

// Names for the title and the file name, in plotting order: "A", " A ", "" and "B" give "A" and
// "B". legend() differs in keeping one entry for every curve, repeated or unnamed.
QStringList ResultActions::curveNames() const
{
    QStringList names;
    for (const PlottedCurve& curve : m_sources.state->Curves) {
        const QString name = curve.name.trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QVector<LegendEntry> ResultActions::legend() const
{
    QVector<LegendEntry> entries;
    const ChartCanvas& canvas = m_sources.chart->canvas();
    const QVector<PlottedCurve>& curves = m_sources.state->Curves;
    // The index into Curves is also used as the canvas's series number, so both must keep the same
    // order, or the legend shows another curve's line style.
    for (int i = 0; i < curves.size(); ++i)
        entries.append({ curves[i].name, PaletteColor(curves[i].colorIndex), canvas.styleOfSeries(i) });
    return entries;
}

bool ResultActions::lineStylesShown() const { return m_sources.chart->canvas().seriesStyles(); }

void ResultActions::setLineStylesShown(bool shown)
{
    m_sources.chart->canvas().setSeriesStyles(shown);
    ViewerSettings::setDistinguishByLineStyle(shown); // a setting that cannot be stored only lasts this run
}

QString ResultActions::proposedPath(const ChartSaveChoice& choice) const
{
    return QDir(m_lastFolder).filePath(defaultChartFileName(curveNames(), choice));
}

// Saves without asking anything. errorMessage may be null, and it is written on failure only.
bool ResultActions::saveChart(const QString& path, const ChartSaveChoice& choice, QString* errorMessage)
{
    ChartExporter exporter(*m_sources.chart);
    const QStringList names = curveNames();
    exporter.setTitle(names.isEmpty() ? QStringLiteral("Kerma factor") : names.join(QStringLiteral(", ")));
    exporter.setLegend(legend());
    exporter.setCrosshairIncluded(m_includeCrosshair);
    // The scale multiplies the screen's own pixel ratio: a ratio of 1.5 with scale 2 gives 3.
    const qreal ratio = m_sources.chart->canvas().devicePixelRatio() * choice.scale;
    if (!exporter.save(path, choice.format, ratio)) {
        if (errorMessage)
            *errorMessage = chartErrorMessage(exporter.error());
        return false;
    }
    // Reached after a successful save only, so a failed attempt doesn't change the folder proposed
    // next time.
    m_lastFolder = QFileInfo(path).absolutePath();
    return true;
}

void ResultActions::saveChartWithDialog(const ChartSaveChoice& choice)
{
    const QString suffix = ChartExporter::suffix(choice.format);
    QFileDialog dialog(m_window, QStringLiteral("グラフを保存"), proposedPath(choice), nameFilter(choice.format));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().constFirst();
    // The format chosen in the menu decides the suffix; the dialog asked about
    // replacing the name as typed, so a name that gains the suffix is asked about here.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
        // The suffix is appended, not exchanged: when saving as PNG, "a.svg" becomes "a.svg.png",
        // while "a.PNG" passes the comparison and stays.
        path += QLatin1Char('.') + suffix;
        if (QFileInfo::exists(path)
            && QMessageBox::question(m_window, QStringLiteral("Fluvane"),
                   QStringLiteral("%1 は既にあります。\n置き換えますか?").arg(QDir::toNativeSeparators(path)))
                != QMessageBox::Yes)
            return;
    }
    QString error;
    if (!saveChart(path, choice, &error))
        QMessageBox::warning(m_window, QStringLiteral("Fluvane"), error);
}

// Built anew each time, so the check marks show the current state. The menu also has the window as
// parent: the caller must destroy it or give it up before the window goes.
std::unique_ptr<QMenu> ResultActions::createChartMenu()
{
    auto menu = std::make_unique<QMenu>(m_window);
    QMenu* save = menu->addMenu(SaveMenuText);
    const struct {
        const char* text;
        ChartSaveChoice choice;
    } choices[] = {
        { "PNG 画像…", { ChartExporter::Format::Png, 1.0 } },
        { "PNG 画像（2 倍）…", { ChartExporter::Format::Png, 2.0 } },
        { "SVG 画像…", { ChartExporter::Format::Svg, 1.0 } },
        { "PDF 文書…", { ChartExporter::Format::Pdf, 1.0 } },
    };
    for (const auto& item : choices) {
        // Copied for the lambda, which runs after this function and its array are gone.
        const ChartSaveChoice choice = item.choice;
        QAction* action = save->addAction(QString::fromUtf8(item.text));
        // Queued: the dialog opens once the menu has closed.
        connect(
            action, &QAction::triggered, this, [this, choice] { saveChartWithDialog(choice); }, Qt::QueuedConnection);
    }
    save->addSeparator();
    QAction* crosshair = save->addAction(includeCrosshairText());
    crosshair->setCheckable(true);
    crosshair->setChecked(m_includeCrosshair);
    connect(crosshair, &QAction::toggled, this, &ResultActions::setCrosshairIncluded);
    QAction* styles = menu->addAction(lineStylesText());
    styles->setCheckable(true);
    // Set before connecting; otherwise showing the current state would run the handler and store
    // the setting again.
    styles->setChecked(lineStylesShown());
    connect(styles, &QAction::toggled, this, &ResultActions::setLineStylesShown);
    return menu;
}

// row may be -1, which disables the row entry. It is fixed when the menu is built, and copyRow
// checks it against the list again when the entry is chosen.
std::unique_ptr<QMenu> ResultActions::createListMenu(int row)
{
    auto menu = std::make_unique<QMenu>(m_window);
    QAction* table = menu->addAction(CopyTableText, this, [this] { copyTable(); });
    table->setShortcut(QKeySequence::Copy); // shown only: List1's Ctrl+C is handled in eventFilter
    table->setShortcutContext(Qt::WidgetShortcut);
    table->setEnabled(m_sources.list->count() > 0);
    QAction* line = menu->addAction(CopyRowText, this, [this, row] { copyRow(row); });
    line->setEnabled(row >= 0 && row < m_sources.list->count());
    return menu;
}

void ResultActions::showChartMenu(const QPoint& pos)
{
    // popup() returns at once, so a menu still held by the unique_ptr would be destroyed while
    // opening. Ownership passes to WA_DeleteOnClose instead.
    QMenu* menu = createChartMenu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_sources.chart->mapToGlobal(pos));
}

void ResultActions::showListMenu(const QPoint& pos)
{
    // The row under the pointer, else the selected one; pos is in the viewport.
    ClickList* list = m_sources.list;
    const QModelIndex under = list->indexAt(pos);
    // A click below the last row falls back to the selection, or to -1 without one.
    const int row = under.isValid() ? under.row() : list->selectedIndex();
    QMenu* menu = createListMenu(row).release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(list->viewport()->mapToGlobal(pos));
}

bool ResultActions::eventFilter(QObject* watched, QEvent* event)
{
    // Only the pointers kept at construction are compared, never the list
    // itself: its own destruction sends events here after it has stopped
    // being a ClickList.
    // The right button opens the context menu and leaves the selected row, and
    // with it the crosshair, alone; only a left click or a key selects a row.
    if (watched == m_listViewport
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    // A key that may be a shortcut comes first as ShortcutOverride. Accepting that makes Qt
    // deliver it as a normal KeyPress to the list rather than trigger a shortcut elsewhere;
    // copying on KeyPress alone keeps it to one copy per press.
    if (watched == m_listObject && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            // The list's own copy would take the rounded text of one row.
            if (event->type() == QEvent::KeyPress)
                copyTable();
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
