#include "clicklist.h"

#include "listscrollbar.h"

#include <QDir>
#include <QFileInfo>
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
    const int current = currentRow();
    if (index != current || !item(index)->isSelected())
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // A new current row of a shown list has just been scrolled into view by
    // the view itself (its auto-scroll): measuring it again would cost a
    // row's layout on every pointer move over the chart that reaches
    // another point.
    if (index != current && hasAutoScroll() && isVisible() && currentRow() == index)
        return;
    // A row already in full view stays where it is: scrolling to it would
    // only repaint it.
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

// The names of one refill, one after another as UTF-8: a row costs its item
// and a few bytes instead of a string and a value list of its own.
struct FileList::NameStore {
    QByteArray text;
    std::vector<quint32> ends; // of each name in text
    QString at(quint32 index) const
    {
        const quint32 from = index == 0 ? 0 : ends[index - 1];
        return QString::fromUtf8(text.constData() + from, qsizetype(ends[index] - from));
    }
};

// A row whose text is kept in the list's NameStore. Text set later is kept
// by the item itself, as in any other row.
class FileList::StoredItem : public QListWidgetItem {
public:
    StoredItem(const NameStore* names, quint32 index)
        : m_names(names)
        , m_index(index)
    {
    }
    QVariant data(int role) const override
    {
        if (m_names && (role == Qt::DisplayRole || role == Qt::EditRole))
            return m_names->at(m_index);
        return QListWidgetItem::data(role);
    }
    void setData(int role, const QVariant& value) override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            m_names = nullptr;
        QListWidgetItem::setData(role, value);
    }
    QListWidgetItem* clone() const override
    {
        auto* copy = new QListWidgetItem(*this);
        if (m_names)
            copy->setText(m_names->at(m_index));
        return copy;
    }

private:
    const NameStore* m_names;
    quint32 m_index;
};

namespace {

// More changed names than this are read with the whole folder: each row
// inserted or taken costs a pass over the rows.
constexpr size_t MaxUpdatedNames = 1000;

// The folder of a row of the user directory, with its separator; none for the directory's own.
constexpr int UserFolderRole = Qt::UserRole + 1;

// The name a row opens by: the bytes kept for a name that shows otherwise,
// else the name shown.
QString openingName(const QListWidgetItem* row)
{
    const QVariant name = row->data(Qt::UserRole);
    return name.isValid() ? name.toString() : row->text();
}

}

FileList::FileList(QWidget* parent)
    : ClickList(parent)
{
}

// The rows go before the names they show.
FileList::~FileList() { clear(); }

void FileList::setDirectory(const QString& directory)
{
    m_directory = directory;
    // What a hint names, should the working directory go away later.
    m_resolvedDirectory = QDir::current().absoluteFilePath(QDir::cleanPath(directory));
    m_unchangedSince.reset();
    m_watch.stop();
    refresh();
}

void FileList::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    m_unchangedSince.reset();
    m_watch.stop();
    refresh();
}

void FileList::refresh()
{
    // The program's own refill: no Click for the selection it clears.
    const InCode inCode(this);
    if (!m_userDirectory.isEmpty() && QFileInfo(m_userDirectory).isDir()) {
        // Two folders: read whole each time (the rows of the second do not
        // follow the first's order, which the updates by name rely on).
        m_watch.stop();
        m_unchangedSince.reset();
        FolderListing listing = listFolder(m_directory, m_pattern);
        m_status = listing.status;
        m_reason = listing.reason;
        fill(std::move(listing));
        appendUserRows(listFolder(m_userDirectory, m_pattern));
        return;
    }
    // While the folder's changes are reported, the rows are brought up to
    // date by the names changed: stating the folder and taking the reports
    // costs microseconds; reading 100,000 names again, most of a click.
    // Without reports, a folder unchanged since a read that can vouch for it
    // holds the same names.
    const std::optional<FolderSignature> now = folderSignature(m_directory);
    if (now && m_watch.watches(*now)) {
        const std::optional<std::vector<QByteArray>> changed = m_watch.takeChangedNames();
        if (changed && update(*changed)) {
            leaveAsRefilled();
            return;
        }
    } else if (m_unchangedSince && now == m_unchangedSince) {
        leaveAsRefilled();
        return;
    }
    // The watch starts before the read, so that no change falls between.
    const bool watching = m_watch.start(m_directory);
    FolderListing listing = listFolder(m_directory, m_pattern);
    m_status = listing.status;
    m_reason = listing.reason;
    m_unchangedSince.reset();
    if (listing.status == FolderListing::Status::Listed && listing.reusable)
        m_unchangedSince = listing.signature;
    if (watching
        && (listing.status != FolderListing::Status::Listed || listing.links || !m_watch.watches(listing.signature)))
        m_watch.stop();
    fill(std::move(listing));
}

void FileList::appendUserRows(const FolderListing& listing)
{
    if (listing.status != FolderListing::Status::Listed)
        return;
    const QString folder = QDir::cleanPath(m_userDirectory) + QLatin1Char('/');
    QFont userFont = font();
    userFont.setItalic(true);
    setUpdatesEnabled(false);
    for (const FolderListing::Entry& entry : listing.entries) {
        auto* row = new QListWidgetItem(entry.shown);
        if (entry.name != entry.shown)
            row->setData(Qt::UserRole, entry.name);
        row->setData(UserFolderRole, folder);
        row->setFont(userFont);
        row->setToolTip(FileNames::shown(folder + entry.name));
        addItem(row);
    }
    m_userRows = int(listing.entries.size());
    setUpdatesEnabled(true);
    viewport()->update();
}

QString FileList::pathAt(int row) const
{
    const QListWidgetItem* at = item(row);
    if (!at)
        return {};
    const QVariant folder = at->data(UserFolderRole);
    return (folder.isValid() ? folder.toString() : m_directory) + openingName(at);
}

QString FileList::selectedPath() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : pathAt(row(items.first()));
}

int FileList::rowOfPath(const QString& path) const
{
    const QString wanted = QDir::cleanPath(path);
    for (int r = 0; r < count(); ++r) {
        if (QDir::cleanPath(pathAt(r)) == wanted)
            return r;
    }
    return -1;
}

void FileList::leaveAsRefilled()
{
    clearSelection();
    setCurrentRow(-1, QItemSelectionModel::Clear);
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    viewport()->update();
}

void FileList::fill(FolderListing listing)
{
    // The names are packed and the listing freed before the rows are made,
    // so that the rows reuse its memory.
    auto names = std::make_unique<NameStore>();
    names->ends.reserve(listing.entries.size());
    std::vector<std::pair<quint32, QString>> opened; // rows whose bytes differ from what they show
    for (FolderListing::Entry& entry : listing.entries) {
        names->text += entry.shown.toUtf8();
        names->ends.push_back(quint32(names->text.size()));
        if (entry.name != entry.shown)
            opened.emplace_back(quint32(names->ends.size() - 1), std::move(entry.name));
    }
    names->text.squeeze();
    listing.entries = {};
    setUpdatesEnabled(false);
    clear();
    m_userRows = 0;
    m_names = std::move(names);
    for (quint32 i = 0; i < quint32(m_names->ends.size()); ++i)
        insertItem(int(i), new StoredItem(m_names.get(), i));
    for (const auto& [row, name] : opened)
        item(int(row))->setData(Qt::UserRole, name);
    setUpdatesEnabled(true);
    viewport()->update();
}

bool FileList::update(const std::vector<QByteArray>& changed)
{
    if (changed.size() > MaxUpdatedNames)
        return false;
    // Each name as a listing read now would hold it, before any row changes.
    struct Change {
        QString name;
        std::optional<FolderListing::Entry> entry;
    };
    std::vector<Change> changes;
    changes.reserve(changed.size());
    for (const QByteArray& native : changed) {
        bool link = false;
        std::optional<FolderListing::Entry> entry = listedEntry(m_directory, native, m_pattern, link);
        if (link)
            return false; // its target may change unreported: the folder is read
        changes.push_back({ FileNames::decode(native), std::move(entry) });
    }
    for (Change& change : changes) {
        const int row = lowerBound(change.name);
        const bool listed = row < count() && nameAt(row) == change.name;
        if (listed && !change.entry) {
            delete takeItem(row);
        } else if (!listed && change.entry) {
            auto* added = new QListWidgetItem(change.entry->shown);
            if (change.entry->name != change.entry->shown)
                added->setData(Qt::UserRole, change.entry->name);
            insertItem(row, added);
        }
    }
    return true;
}

QString FileList::nameAt(int row) const { return openingName(item(row)); }

int FileList::lowerBound(const QString& name) const
{
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (listsBefore(nameAt(middle), name))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

QString FileList::selectedName() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

QString FileList::selectedFileName() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : openingName(items.first());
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
