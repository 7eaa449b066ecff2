// List boxes whose Click is raised by the user only, once for each action that
// selects a row: a click with any button (the row under the release when the
// pointer was dragged), a key, or an assistive tool. Selecting a row in code
// raises nothing, so the window calls the same handler itself, nested, where
// it selects in code. The user can move the selection but not clear it, so
// the highlighted row is always the one the handler last ran for.
#pragma once

#include <QListWidget>
#include <QString>

#include "folderlisting.h"

#include <memory>
#include <optional>
#include <vector>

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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    // Changes made inside run no Click: selections and refills by the program.
    class InCode {
    public:
        explicit InCode(ClickList* list)
            : m_list(list)
            , m_was(list->m_inCode)
        {
            list->m_inCode = true;
        }
        ~InCode() { m_list->m_inCode = m_was; }
        InCode(const InCode&) = delete;
        InCode& operator=(const InCode&) = delete;

    private:
        ClickList* m_list;
        bool m_was;
    };

private:
    void selectionChangedHere();
    // Ends a press: one Click for it when it selected a row or landed on one.
    void finishPress();

    bool m_inCode = false;
    bool m_pressing = false;
    bool m_pressOnRow = false;
    bool m_changedWhilePressed = false;
};

// A list of the files in one directory that match a pattern, sorted by name
// (see folderlisting.h for which files). A missing or unreadable directory
// leaves it empty, with a hint in its empty area naming the folder as it was
// resolved when the list was given it. When a user directory is given and
// exists, its files follow, in italics, each with its path as a tooltip: a
// name in both folders is listed twice.
class FileList : public ClickList {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);
    ~FileList() override;

    void setDirectory(const QString& directory);
    QString directory() const { return m_directory; }
    // The folder of the user's own tables, listed after the directory's from
    // the next refresh on; "" for none.
    void setUserDirectory(const QString& directory) { m_userDirectory = directory; }
    QString userDirectory() const { return m_userDirectory; }
    // Whether the rows hold any of the user directory's files.
    bool listsUserFiles() const { return m_userRows > 0; }
    // The folders in which the table folders were looked for, named by the
    // hint of a missing directory.
    void setSearchedFolders(const QStringList& folders) { m_searched = folders; }
    void setPattern(const QString& pattern);
    // Reads the directory again; afterwards no entry is selected.
    void refresh();
    // Bare name of the selected entry as the list shows it, "" when none is selected.
    QString selectedName() const;
    // The same name as a path part that opens the file (FileNames::decode).
    QString selectedFileName() const;
    // The path that opens the selected file, in whichever folder it lies; "" when none.
    QString selectedPath() const;
    // The row of the file at `path` (as selectedPath() gives it), -1 when none.
    int rowOfPath(const QString& path) const;
    bool directoryFound() const { return m_status == FolderListing::Status::Listed; }
    // The text shown in the empty area, "" when there is none.
    QString hint() const;
    // What the empty area shows; "" while entries are listed.
    Q_INVOKABLE QString missingHint() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct NameStore;
    class StoredItem;

    void fill(FolderListing listing);
    // Appends the user directory's files after the rows.
    void appendUserRows(const FolderListing& listing);
    QString pathAt(int row) const;
    // Brings the rows up to date from the names reported changed; false, with
    // nothing changed, when they cannot be (a link among them, or too many).
    bool update(const std::vector<QByteArray>& changed);
    // The name of a row as Entry::name, and the first row not before `name`.
    QString nameAt(int row) const;
    int lowerBound(const QString& name) const;
    // Clears the selection and scrolls to the top, as a refill leaves the list.
    void leaveAsRefilled();
    // The hint with the places searched for the table folders, when there are any.
    QString withSearched(const QString& hint) const;

    QString m_directory;
    QString m_resolvedDirectory; // absolute, at setDirectory
    QString m_pattern = QStringLiteral("*.csv");
    FolderListing::Status m_status = FolderListing::Status::Listed;
    QString m_reason;
    // The folder as last read, while an unchanged signature proves the same names.
    std::optional<FolderSignature> m_unchangedSince;
    // Reports of the folder's changes since it was read, while they cover
    // every change (a folder on this machine's disks, without links).
    FolderWatch m_watch;
    // The names of the rows of the last refill (see StoredItem).
    std::unique_ptr<NameStore> m_names;
    QStringList m_searched;
    QString m_userDirectory;
    int m_userRows = 0;
};
