#include "clicklist.h"

#include "listscrollbar.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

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
    setVerticalScrollBar(new ListScrollBar(this));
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
    // What a hint names, should the working directory go away later.
    m_resolvedDirectory = QDir::current().absoluteFilePath(QDir::cleanPath(directory));
    m_unchangedSince.reset();
    refresh();
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    m_unchangedSince.reset();
    refresh();
}

void FileList::refresh()
{
    // The program's own refill: no Click for the selection it clears.
    const InCode inCode(this);
    // A folder unchanged since a read that can vouch for it holds the same
    // names: only the selection and the scroll position go, as a refill
    // leaves them. Stating it costs microseconds; refilling a list of
    // 100,000 names, most of a click.
    if (m_unchangedSince && folderSignature(m_directory) == m_unchangedSince) {
        clearSelection();
        setCurrentRow(-1, QItemSelectionModel::Clear);
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        viewport()->update();
        return;
    }
    const FolderListing listing = listFolder(m_directory, m_pattern);
    m_status = listing.status;
    m_reason = listing.reason;
    m_unchangedSince.reset();
    if (listing.status == FolderListing::Status::Listed && listing.reusable)
        m_unchangedSince = listing.signature;
    fill(listing);
}

void FileList::fill(const FolderListing& listing)
{
    setUpdatesEnabled(false);
    clear();
    QStringList names;
    names.reserve(qsizetype(listing.entries.size()));
    for (const FolderListing::Entry& entry : listing.entries)
        names.append(entry.shown);
    addItems(names);
    // The few names that open by other bytes than they show keep them.
    for (size_t i = 0; i < listing.entries.size(); ++i) {
        if (listing.entries[i].name != listing.entries[i].shown)
            item(int(i))->setData(Qt::UserRole, listing.entries[i].name);
    }
    setUpdatesEnabled(true);
    viewport()->update();
}

QString FileList::selectedName() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

QString FileList::selectedFileName() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    if (items.isEmpty())
        return QString();
    const QVariant name = items.first()->data(Qt::UserRole);
    return name.isValid() ? name.toString() : items.first()->text();
}

QString FileList::hint() const
{
    const QString where = FileNames::shown(m_resolvedDirectory);
    switch (m_status) {
    case FolderListing::Status::Listed:
        return QString();
    case FolderListing::Status::Missing:
        return withSearched(tr("フォルダが見つかりません:\n") + where);
    case FolderListing::Status::NotAFolder:
        return tr("フォルダではありません:\n") + where;
    case FolderListing::Status::Unreadable:
        return tr("フォルダを読めません:\n%1\n(%2)").arg(where, m_reason);
    }
    return QString();
}

QString FileList::withSearched(const QString& hint) const
{
    if (m_searched.isEmpty())
        return hint;
    return hint + QLatin1Char('\n') + tr("探した場所:") + QLatin1Char('\n') + m_searched.join(QLatin1Char('\n'));
}

QString FileList::missingHint() const { return count() > 0 ? QString() : hint(); }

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
    painter.drawText(
        viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, hint);
}
