// Making a table from a composition: a dialog that takes a title, a density
// and the composition (a chemical formula or mass fractions), shows at once
// the normalised mass fractions, the curve, the stated accuracy per energy
// band and where undetermined elements carry too much of the kerma, and saves
// the table into the substitutes' folder (the user data folder's when that
// cannot be written), or anywhere with "別の場所に保存…". The file lists'
// context menu opens it.
#pragma once

#include "chartcanvas.h"
#include "compositiondraft.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class FileList;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QPushButton;
class QTableWidget;

// A small chart of one curve: the chart frame and the curve drawn at the
// main chart's size and shown scaled down, texts included.
class CurvePreview : public QWidget {
    Q_OBJECT
public:
    explicit CurvePreview(QWidget* parent = nullptr);
    // Draws the frame and, when given 117 pairs, the curve in red.
    void showCurve(const std::vector<double>& energies, const std::vector<double>& kermas);
    void showNoCurve();
    bool hasCurve() const { return m_hasCurve; }
    const ChartCanvas& canvas() const { return m_canvas; }
    QSize sizeHint() const override { return { 380, 380 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChartCanvas m_canvas;
    bool m_hasCurve = false;
};

class CompositionDialog : public QDialog {
    Q_OBJECT
public:
    // Save writes into `folder`; `makeFolder`: made first when missing (the
    // user data folder, before its first table).
    explicit CompositionDialog(const QString& folder, QWidget* parent = nullptr, bool makeFolder = false);

    QLineEdit* titleEdit = nullptr;
    QLineEdit* densityEdit = nullptr;
    QPlainTextEdit* compositionEdit = nullptr;
    QLabel* syntaxLabel = nullptr; // how the composition is read
    QLabel* problemsLabel = nullptr; // what is wrong, field by field, with positions
    QTableWidget* fractionsTable = nullptr; // element, normalised mass fraction
    QTableWidget* accuracyTable = nullptr; // band, 1 sd, at, undetermined share
    QLabel* warningsLabel = nullptr; // one line per band that warns
    CurvePreview* preview = nullptr;
    QLabel* targetLabel = nullptr; // the file Save writes
    QPushButton* saveButton = nullptr;
    QPushButton* saveElsewhereButton = nullptr; // "別の場所に保存…": a save dialog, then saveAs

    const CompositionDraft& draft() const { return m_draft; }
    // The file Save writes; empty while the title gives no file name.
    QString targetPath() const;
    // Writes the table. An existing file is replaced only when the user says
    // so; a failure is shown with its reason and leaves no file. True when
    // written, and then tableSaved is raised and the dialog accepted.
    bool save();
    // The same into `path`, chosen by the user in a save dialog that has
    // asked about replacing already.
    bool saveAs(const QString& path);

    static QString saveElsewhereText();

Q_SIGNALS:
    // The path of the file written.
    void tableSaved(const QString& path);

private:
    void createControls();
    void updateDraft();
    void showProblems();
    void showFractions();
    void showAccuracy();
    void saveElsewhere();
    bool write(const QString& path, bool askToReplace);

    QString m_folder;
    bool m_makeFolder = false;
    CompositionDraft m_draft;
};

// What the file lists' context menu works with.
struct FileListMenuWiring {
    FileList* tissues = nullptr;
    FileList* substitutes = nullptr;
    // Where the dialog saves when the substitutes' folder cannot be written
    // (the user data folder's Data-B, made when first saved into); "" for none.
    QString userSubstitutes;
    // The substitutes' folder is the installed one, which the package manager
    // owns: saved into by no one, root included.
    bool substitutesInstalled = false;
    // Called after a save with the new file's path (to list and select it).
    std::function<void(const QString&)> tableSaved;
    // "表を開く…" (Ctrl+O): choosing table files and opening them.
    std::function<void()> openTable;
};

// The file lists' context menu: "組成から表を作成…", which opens the dialog
// over the window, and "表を開く…", also on Ctrl+O in the window.
class CompositionActions : public QObject {
    Q_OBJECT
public:
    CompositionActions(FileListMenuWiring wiring, QWidget* window);

    std::unique_ptr<QMenu> createFileListMenu();
    // Opens the dialog (window-modal, deleted when it closes) and returns it.
    CompositionDialog* openDialog();

    static QString menuText();
    static QString openTableText();
    // The folder the dialog saves into: the substitutes' when it can be
    // written and is not the installed one, else the user's when there is one.
    QString saveFolder() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(FileList* list, const QPoint& pos);

    FileListMenuWiring m_wiring;
    QWidget* m_window;
    QAction* m_openTable;
    // The lists' viewports, whose right button opens the menu and selects nothing.
    QObject* m_viewports[2];
};
