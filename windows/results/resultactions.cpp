/*
 * Copies the result list as text and saves the chart as an image, from two context menus and the
 * list's copy key. Saving goes from a menu entry through the dialog, which settles the path, to
 * saveChart(), which gathers title, legend and figure data from the shared view state for a
 * ChartExporter. The folder of the last successful save is kept here and in the settings and leads
 * the next proposal. Whether line styles are shown is held by the canvas; a change is stored and
 * announced by a signal.
 */
#include "resultactions.h"

#include "chartsavedialog.h"
#include "chartview.h"
#include "clicklist.h"
#include "interfacelanguage.h"
#include "plaintext.h"
#include "savename.h"
#include "viewersettings.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStandardPaths>

namespace {

// Texts shown outside the class's own members, in the same translation context as its tr().
QString uiText(const char* source) { return QCoreApplication::translate("ResultActions", source); }

// The file name's base when the curve names leave nothing usable.
const QString NoCurveName = QStringLiteral("chart");

QString nameFilter(ChartExporter::Format format)
{
    switch (format) {
    case ChartExporter::Format::Png:
        return uiText("PNG 画像 (*.png)");
    case ChartExporter::Format::Svg:
        return uiText("SVG 画像 (*.svg)");
    case ChartExporter::Format::Pdf:
        return uiText("PDF 文書 (*.pdf)");
    }
    return QString();
}

// Takes blanks and dots off both ends and leaves those inside: " .a.b. " becomes "a.b", and a name
// of dots alone becomes empty. Each loop stops where the other bound stands, so the length is
// never negative.
QString trimEnds(const QString& name)
{
    qsizetype begin = 0, end = name.size();
    const auto trimmed = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (begin < end && trimmed(name.at(begin)))
        ++begin;
    while (end > begin && trimmed(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

// Replaces what Windows, macOS and Linux refuse in a file name, and trims the
// blanks and dots that some of them drop at the ends.
QString safeFileName(const QString& name)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    // Each refused character becomes one underscore, so "a/b:c" turns into "a_b_c" and
    // neighbouring words stay apart.
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe += (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c)) ? QLatin1Char('_') : c;
    return trimEnds(safe);
}

QString startFolder()
{
    // The folder saved to in an earlier run, while it is still there.
    QString remembered = ViewerSettings::lastSaveFolder();
    // A folder that was deleted or is not mounted now fails isDir(). The documents folder is then
    // taken, or the home folder if the system names none.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

}

// The switch finds the reason and the last line puts the target's path before it. None gives an
// empty text, and NoPath returns a whole sentence at once, since there is no path to name.
QString chartErrorMessage(const ChartExporter::Error& error)
{
    using Failure = ChartExporter::Failure;
    const QString folder = QDir::toNativeSeparators(error.folder);
    QString reason;
    switch (error.failure) {
    case Failure::None:
        return QString();
    case Failure::NoPath:
        return uiText("グラフを保存できません: ファイル名がありません。");
    case Failure::FolderMissing:
        reason = uiText("フォルダ %1 がありません。").arg(folder);
        break;
    case Failure::FolderIsFile:
        reason = uiText("%1 はフォルダではありません。").arg(folder);
        break;
    case Failure::TargetIsFolder:
        reason = uiText("同じ名前のフォルダがあります。");
        break;
    case Failure::TargetReadOnly:
        reason = uiText("このファイルは書き込みが禁止されています。");
        break;
    case Failure::CannotOpen:
        reason = uiText("書き込めません: ") + error.detail;
        break;
    case Failure::ImageTooLarge:
        reason = uiText("倍率 %1 の画像は作れません (一辺 %2 ピクセルまで)。")
                     .arg(QString::number(error.pixelRatio), QString::number(ChartExporter::MaxImageSide));
        break;
    case Failure::ImageNotWritten:
        reason = uiText("PNG 画像を書き込めません: ") + error.detail;
        break;
    case Failure::SvgNotStarted:
        reason = uiText("SVG を作成できません。");
        // The detail is optional here and goes on a line of its own, so its absence leaves no
        // trailing line break.
        if (!error.detail.isEmpty())
            reason += u'\n' + error.detail;
        break;
    case Failure::SvgNotWritten:
        reason = uiText("SVG を書き込めません: ") + error.detail;
        break;
    case Failure::PdfPageNotSet:
        reason = uiText("PDF のページを設定できません。");
        break;
    case Failure::PdfNotStarted:
        reason = uiText("PDF を作成できません。");
        break;
    case Failure::PdfNotWritten:
        reason = error.detail.isEmpty() ? uiText("PDF を書き込めません。")
                                        : uiText("PDF を書き込めません: ") + error.detail;
        break;
    case Failure::NotCommitted:
        reason = uiText("書き込みを終えられません: ") + error.detail;
        break;
    }
    // A write to a device alone has no file to name.
    if (error.path.isEmpty())
        return reason;
    // Path and reason are inserted in one arg() call; in two, a "%2" inside the path would be
    // taken as the place for the reason.
    return uiText("グラフを %1 に保存できません。\n%2").arg(QDir::toNativeSeparators(error.path), reason);
}

QString defaultChartFileName(const QStringList& curveNames, const ChartSaveChoice& choice)
{
    // The tail is made first because its bytes are taken off the room left for the base. PNG at
    // scale 2 gives "@2x.png", 7 bytes; at scale 1 there is no "@" part.
    QString tail = QLatin1Char('.') + ChartExporter::suffix(choice.format);
    if (choice.format == ChartExporter::Format::Png && choice.scale != 1.0)
        tail.prepend(QStringLiteral("@%1x").arg(QString::number(choice.scale)));
    // The file system counts bytes: long Japanese names are cut in bytes, whole characters kept.
    QString base = trimEnds(SaveName::cutToBytes(
        safeFileName(curveNames.join(QLatin1Char('_'))), SaveName::MaxFileNameBytes - SaveName::bytes(tail)));
    // The cut can leave a blank or a dot at the new end, hence the second trimming above. With no
    // curve, or names of nothing but blanks and dots, the base is empty here.
    if (base.isEmpty())
        base = NoCurveName;
    return base + tail;
}

// The list must exist already, since its viewport is read here. The menus and the event filters
// are set up for the lifetime of this object, which `window` owns as its parent.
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
    // Keys arrive at the list itself and mouse events at its viewport, so both are filtered.
    m_listObject->installEventFilter(this);
    m_listViewport->installEventFilter(this);
    // Applied to the canvas directly: setLineStylesShown() would store the value just read and
    // could emit its signal.
    m_sources.chart->canvas().setSeriesStyles(ViewerSettings::distinguishByLineStyle());
}

QString ResultActions::tableText() const
{
    const int rows = m_sources.list->count();
    if (rows == 0)
        return QString();
    // The title callback is optional; without it the table is made with an empty title.
    return ResultText::table(m_sources.tableTitle ? m_sources.tableTitle() : QString(), *m_sources.state, rows);
}

// The line feed makes a copied row a whole line when pasted. A row out of range, negative ones
// included, gives an empty text, which copyRow() takes as nothing to copy.
QString ResultActions::rowText(int row) const
{
    if (row < 0 || row >= m_sources.list->count())
        return QString();
    return ResultText::row(*m_sources.state, row) + QLatin1Char('\n');
}

// False means that the list was empty and the clipboard was left as it was.
bool ResultActions::copyTable()
{
    const QString text = tableText();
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

// In plot order, trimmed, without blanks and repeats: "A", " A ", "" and "B" give "A" and "B".
// Both the exported title and the proposed file name are joined from this list.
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

// One entry per plotted curve, repeats included, unlike curveNames(). figureRequest() relies on
// this to match styles with curves.
QVector<LegendEntry> ResultActions::legend() const
{
    QVector<LegendEntry> entries;
    const bool styled = lineStylesShown();
    const QVector<PlottedCurve>& curves = m_sources.state->Curves;
    for (int i = 0; i < curves.size(); ++i)
        entries.append(viewerLegendEntry(curves[i], i, styled));
    return entries;
}

FigureRequest ResultActions::figureRequest() const
{
    FigureRequest request;
    // styles[i] belongs to curves[i]: both lists come from the same curves in the same order.
    request.curves = m_sources.state->Curves;
    for (const LegendEntry& entry : legend())
        request.styles.append(entry.style);
    request.language = figureLanguage();
    return request;
}

// tr() returns its source text when no translation is found, so equal texts mean Japanese. Any
// translation that changes this text counts as English, whatever its language.
QString ResultActions::figureLanguage()
{
    // The menus' texts are Japanese unless a translation is installed.
    return tr(SaveMenuText) == QString::fromUtf8(SaveMenuText) ? QString::fromLatin1(InterfaceLanguage::Japanese)
                                                               : QString::fromLatin1(InterfaceLanguage::English);
}

bool ResultActions::lineStylesShown() const { return m_sources.chart->canvas().seriesStyles(); }

void ResultActions::setLineStylesShown(bool shown)
{
    // Read before the canvas is changed, as the canvas holds the only copy. The signal goes out on
    // a real change alone, while the setting is stored on each call.
    const bool changed = shown != lineStylesShown();
    m_sources.chart->canvas().setSeriesStyles(shown);
    ViewerSettings::setDistinguishByLineStyle(shown); // a setting that cannot be stored only lasts this run
    if (changed)
        Q_EMIT lineStylesShownChanged(shown);
}

QString ResultActions::proposedPath(const ChartSaveChoice& choice) const
{
    return QDir(m_lastFolder).filePath(defaultChartFileName(curveNames(), choice));
}

// On failure the result is false, the remembered folder stays, and the reason goes to errorMessage
// if the caller gave one.
bool ResultActions::saveChart(const QString& path, const ChartSaveChoice& choice, QString* errorMessage)
{
    ChartExporter exporter(*m_sources.chart);
    const QStringList names = curveNames();
    exporter.setTitle(names.isEmpty() ? QStringLiteral("Kerma factor") : names.join(QStringLiteral(", ")));
    exporter.setLegend(legend());
    exporter.setFigureRequest(figureRequest());
    exporter.setCrosshairIncluded(m_includeCrosshair);
    // The chosen scale multiplies the screen's own ratio: on a display with ratio 1.5, the
    // double-size PNG is made at 3.0.
    const qreal ratio = m_sources.chart->canvas().devicePixelRatio() * choice.scale;
    if (!exporter.save(path, choice.format, ratio)) {
        if (errorMessage)
            *errorMessage = chartErrorMessage(exporter.error());
        return false;
    }
    // Reached only after a successful save, so a folder that could not be written to does not
    // become the next proposal.
    m_lastFolder = QFileInfo(path).absolutePath();
    ViewerSettings::setLastSaveFolder(m_lastFolder);
    return true;
}

void ResultActions::saveChartWithDialog(const ChartSaveChoice& choice)
{
    // The dialog settles the file really written and asks about replacing it.
    ChartSaveDialog dialog(
        m_window, proposedPath(choice), ChartExporter::suffix(choice.format), nameFilter(choice.format));
    // Cancelling ends here without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.targetPath().isEmpty())
        return;
    QString error;
    if (!saveChart(dialog.targetPath(), choice, &error))
        plainMessageBox(m_window, QMessageBox::Warning, QStringLiteral("Fluvane"), error);
}

// Built anew for each opening, so the check marks show the state of that moment. The entries in
// m_chartActions are only listed: addActions() takes no ownership, and they outlast the menu.
std::unique_ptr<QMenu> ResultActions::createChartMenu()
{
    auto menu = std::make_unique<QMenu>(m_window);
    QMenu* save = menu->addMenu(tr(SaveMenuText));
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
        // Copied and captured by value, because the array is gone when the queued call runs.
        const ChartSaveChoice choice = item.choice;
        QAction* action = save->addAction(tr(item.text));
        // Queued: the dialog opens once the menu has closed.
        connect(
            action, &QAction::triggered, this, [this, choice] { saveChartWithDialog(choice); }, Qt::QueuedConnection);
    }
    save->addSeparator();
    QAction* crosshair = save->addAction(includeCrosshairText());
    crosshair->setCheckable(true);
    // Set before toggled is connected, so that building the menu does not count as a choice by the
    // user. The same holds for the line style entry below.
    crosshair->setChecked(m_includeCrosshair);
    connect(crosshair, &QAction::toggled, this, &ResultActions::setCrosshairIncluded);
    QAction* styles = menu->addAction(lineStylesText());
    styles->setCheckable(true);
    styles->setChecked(lineStylesShown());
    connect(styles, &QAction::toggled, this, &ResultActions::setLineStylesShown);
    if (!m_chartActions.isEmpty()) {
        menu->addSeparator();
        menu->addActions(m_chartActions);
    }
    return menu;
}

// `row` is fixed when the menu is made. The entry is enabled by the count of that moment, and
// copyRow() checks the range again when it is chosen, as the list may have changed meanwhile.
std::unique_ptr<QMenu> ResultActions::createListMenu(int row)
{
    auto menu = std::make_unique<QMenu>(m_window);
    QAction* table = menu->addAction(tr(CopyTableText), this, [this] { copyTable(); });
    table->setShortcut(QKeySequence::Copy); // shown only: List1's Ctrl+C is handled in eventFilter
    table->setShortcutContext(Qt::WidgetShortcut);
    table->setEnabled(m_sources.list->count() > 0);
    QAction* line = menu->addAction(tr(CopyRowText), this, [this, row] { copyRow(row); });
    line->setEnabled(row >= 0 && row < m_sources.list->count());
    return menu;
}

void ResultActions::showChartMenu(const QPoint& pos)
{
    // popup() returns while the menu is still open, so a unique_ptr kept here would delete it at
    // once. release() leaves the deletion to the close attribute, or to the parent window if that
    // goes first.
    QMenu* menu = createChartMenu().release();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_sources.chart->mapToGlobal(pos));
}

void ResultActions::showListMenu(const QPoint& pos)
{
    // The row under the pointer, else the selected one; pos is in the viewport.
    ClickList* list = m_sources.list;
    const QModelIndex under = list->indexAt(pos);
    // If the selection gives no valid row either, createListMenu() turns the row entry off.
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
    if (watched == m_listObject && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+C arrives twice: first as ShortcutOverride, where accepting it makes Qt deliver a
        // plain key press instead of running a shortcut, then as that key press. Copying on the
        // second alone does the work once.
        if (key->matches(QKeySequence::Copy)) {
            // The list's own copy would take the rounded text of one row.
            if (event->type() == QEvent::KeyPress)
                copyTable();
            event->accept();
            // Returning true keeps the event from the list, whose own copy would otherwise
            // overwrite the clipboard.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
