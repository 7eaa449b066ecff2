#include "clicklist.h"

#include "listscrollbar.h"

#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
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

void FileList::paintEvent(QPaintEvent* event)
{
    ClickList::paintEvent(event);
    if (count() > 0 || m_directoryFound)
        return;
    QPainter painter(viewport());
    QFont hintFont = font();
    hintFont.setPointSizeF(font().pointSizeF() * 0.8);
    painter.setFont(hintFont);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QString where = QDir::current().absoluteFilePath(QDir::cleanPath(m_directory));
    const QString hint = QStringLiteral("フォルダが見つかりません:\n") + where;
    painter.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, hint);
}
