#include "clicklist.h"

#include <QDir>
#include <QDirIterator>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

ClickList::ClickList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, &ClickList::selectionChangedHere);
}

int ClickList::selectedIndex() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void ClickList::setSelectedIndex(int index)
{
    const InCode inCode(this);
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::Clear);
        return;
    }
    if (index != currentRow() || !item(index)->isSelected())
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // A row already in full view stays where it is: scrolling to it would
    // only repaint it, on every pointer move over the chart.
    QListWidgetItem* target = item(index);
    if (!viewport()->rect().contains(visualItemRect(target)))
        scrollToItem(target);
}

void ClickList::selectionChangedHere()
{
    if (m_inCode)
        return;
    // A press that drags over rows selects each in turn; the Click waits for
    // the release, so that it runs once, for the row where the press ended.
    if (m_pressing) {
        m_changedWhilePressed = true;
        return;
    }
    if (selectedIndex() >= 0)
        Q_EMIT userClicked();
}

void ClickList::mousePressEvent(QMouseEvent* event)
{
    finishPress();
    m_pressing = true;
    m_changedWhilePressed = false;
    m_pressOnRow = indexAt(event->position().toPoint()).isValid();
    QListWidget::mousePressEvent(event);
}

void ClickList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    finishPress();
}

void ClickList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click on the same row is no second Click:
    // the first one has run the handler for that row.
    if (m_pressing && !m_changedWhilePressed)
        m_pressOnRow = false;
    QListWidget::mouseDoubleClickEvent(event);
}

bool ClickList::viewportEvent(QEvent* event)
{
    // A context menu opened by the press takes the release: the press ends here.
    if (event->type() == QEvent::ContextMenu)
        finishPress();
    return QListWidget::viewportEvent(event);
}

void ClickList::finishPress()
{
    if (!m_pressing)
        return;
    m_pressing = false;
    // A click on the row already selected runs the Click as well: the same
    // file clicked twice is read twice.
    if ((m_changedWhilePressed || m_pressOnRow) && selectedIndex() >= 0)
        Q_EMIT userClicked();
}

QItemSelectionModel::SelectionFlags ClickList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Clicks below the last row, Ctrl+click and Ctrl+Space would clear the
    // selection and leave the handler's row unmarked: they keep it instead.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect;
    return flags;
}

FileList::FileList(QWidget* parent)
    : ClickList(parent)
{
}

void FileList::setDirectory(const QString& directory)
{
    m_directory = directory;
    refresh();
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileList::refresh()
{
    const QDir dir(m_directory);
    m_directoryFound = !m_directory.isEmpty() && dir.exists();
    // Regular files (and links to them) only; the pattern ignores letter case,
    // so "X.CSV" is listed as well. Sorted here by lower-case name: QDir's own
    // sort costs a third of a refresh in a directory of thousands of files.
    QStringList names;
    if (m_directoryFound) {
        std::vector<std::pair<QString, QString>> keyed; // lower-case name, name
        QDirIterator it(m_directory, { m_pattern }, QDir::Files);
        while (it.hasNext()) {
            it.next();
            QString name = it.fileName();
            keyed.emplace_back(name.toLower(), std::move(name));
        }
        std::sort(keyed.begin(), keyed.end());
        names.reserve(qsizetype(keyed.size()));
        for (auto& entry : keyed)
            names.append(std::move(entry.second));
    }
    const InCode inCode(this);
    setUpdatesEnabled(false);
    clear();
    addItems(names);
    setUpdatesEnabled(true);
    viewport()->update();
}

QString FileList::selectedName() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

QString FileList::missingHint() const
{
    if (count() > 0 || m_directoryFound)
        return {};
    const QString where = QDir::current().absoluteFilePath(QDir::cleanPath(m_directory));
    QString hint = tr("フォルダが見つかりません:\n") + where;
    if (!m_searched.isEmpty())
        hint += QLatin1Char('\n') + tr("探した場所:") + QLatin1Char('\n') + m_searched.join(QLatin1Char('\n'));
    return hint;
}

void FileList::paintEvent(QPaintEvent* event)
{
    ClickList::paintEvent(event);
    const QString hint = missingHint();
    if (hint.isEmpty())
        return;
    QPainter painter(viewport());
    QFont hintFont = font();
    hintFont.setPointSizeF(font().pointSizeF() * 0.8);
    painter.setFont(hintFont);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, hint);
}
