// List boxes whose Click is raised by the user only: a mouse click on a row or
// a keyboard move to another row. Selecting a row in code raises nothing, so
// the window calls the same handler itself, nested, where it selects in code.
#pragma once

#include <QListWidget>
#include <QString>

class ClickList : public QListWidget {
    Q_OBJECT
public:
    explicit ClickList(QWidget* parent = nullptr);

    // Index of the selected row, -1 for none.
    int selectedIndex() const;
    // Selects a row (-1: none) and scrolls it into view; raises no Click.
    void setSelectedIndex(int index);

Q_SIGNALS:
    void userClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A list of the files in one directory that match a pattern, sorted by name.
// A missing directory leaves it empty, with a hint in its empty area.
class FileList : public ClickList {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    void setDirectory(const QString& directory);
    QString directory() const { return m_directory; }
    // The folders in which the table folders were looked for, named by the
    // hint of a missing directory.
    void setSearchedFolders(const QStringList& folders) { m_searched = folders; }
    void setPattern(const QString& pattern);
    // Reads the directory again; afterwards no entry is selected.
    void refresh();
    // Bare name of the selected entry, "" when none is selected.
    QString selectedName() const;
    bool directoryFound() const { return m_directoryFound; }
    // What the empty area says when the directory is missing; empty otherwise.
    Q_INVOKABLE QString missingHint() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_directory;
    QString m_pattern = QStringLiteral("*.csv");
    bool m_directoryFound = true;
    QStringList m_searched;
};
