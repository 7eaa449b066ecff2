#include "clicklist.h"

#include "listscrollbar.h"

#include <QDir>
#include <QKeyEvent>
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
    setVerticalScrollBar(new ListScrollBar(this));
    connect(this, &QListWidget::itemClicked, this, [this] { Q_EMIT userClicked(); });
}

int ClickList::selectedIndex() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : row(items.first());
}

void ClickList::setSelectedIndex(int index)
{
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

void ClickList::keyPressEvent(QKeyEvent* event)
{
    const int before = selectedIndex();
    QListWidget::keyPressEvent(event);
    const int after = selectedIndex();
    if (after >= 0 && after != before)
        Q_EMIT userClicked();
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
        return QStringLiteral("フォルダが見つかりません:\n") + where;
    case FolderListing::Status::NotAFolder:
        return tr("フォルダではありません:\n") + where;
    case FolderListing::Status::Unreadable:
        return tr("フォルダを読めません:\n%1\n(%2)").arg(where, m_reason);
    }
    return QString();
}

void FileList::paintEvent(QPaintEvent* event)
{
    ClickList::paintEvent(event);
    if (count() > 0 || directoryFound())
        return;
    QPainter painter(viewport());
    QFont hintFont = font();
    hintFont.setPointSizeF(font().pointSizeF() * 0.8);
    painter.setFont(hintFont);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, hint());
}
