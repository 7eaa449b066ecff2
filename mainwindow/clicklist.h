// List boxes whose Click is raised by the user only: a mouse click on a row or
// a keyboard move to another row. Selecting a row in code raises nothing, so
// the window calls the same handler itself, nested, where it selects in code.
#pragma once

#include <QListWidget>
#include <QString>

#include "folderlisting.h"

#include <optional>

class ClickList : public QListWidget {
    Q_OBJECT
public:
    explicit ClickList(QWidget* parent = nullptr);

    // Index of the selected row, -1 for none.
    int selectedIndex() const;
    // Selects a row (-1: none) and scrolls it into view; raises no Click.
    void setSelectedIndex(int row);

Q_SIGNALS:
    void userClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A list of the files in one directory that match a pattern, sorted by name
// (see folderlisting.h for which files). A missing or unreadable directory
// leaves it empty, with a hint in its empty area naming the folder as it was
// resolved when the list was given it.
class FileList : public ClickList {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    void setDirectory(const QString& directory);
    void setPattern(const QString& pattern);
    // Reads the directory again; afterwards no entry is selected.
    void refresh();
    // Bare name of the selected entry as the list shows it, "" when none is selected.
    QString selectedName() const;
    // The same name as a path part that opens the file (FileNames::decode).
    QString selectedFileName() const;
    bool directoryFound() const { return m_status == FolderListing::Status::Listed; }
    FolderListing::Status directoryStatus() const { return m_status; }
    // The text shown in the empty area, "" when there is none.
    QString hint() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fill(const FolderListing& listing);

    QString m_directory;
    QString m_resolvedDirectory; // absolute, at setDirectory
    QString m_pattern = QStringLiteral("*.csv");
    FolderListing::Status m_status = FolderListing::Status::Listed;
    QString m_reason;
    // The folder as last read, while an unchanged signature proves the same names.
    std::optional<FolderSignature> m_unchangedSince;
};
