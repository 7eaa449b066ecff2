// Making a table from a composition: a dialog that takes a title, a density
// and the composition (a chemical formula or mass fractions), shows at once
// the normalised mass fractions, the curve, the stated accuracy per energy
// band and where undetermined elements carry too much of the kerma, and saves
// the table into the substitutes' folder. The file lists' context menu opens it.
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
    // Save writes into `folder`.
    explicit CompositionDialog(const QString& folder, QWidget* parent = nullptr);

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

    const CompositionDraft& draft() const { return m_draft; }
    // The file Save writes; empty while the title gives no file name.
    QString targetPath() const;
    // Writes the table. An existing file is replaced only when the user says
    // so; a failure is shown with its reason and leaves no file. True when
    // written, and then tableSaved is raised and the dialog accepted.
    bool save();

Q_SIGNALS:
    void tableSaved(const QString& fileName);

private:
    void createControls();
    void updateDraft();
    void showProblems();
    void showFractions();
    void showAccuracy();

    QString m_folder;
    CompositionDraft m_draft;
};

// The file lists' context menu with its one entry, "組成から表を作成…", which
// opens the dialog over the window. After a save `tableSaved` is called with
// the new file's name (to list and select it).
class CompositionActions : public QObject {
    Q_OBJECT
public:
    CompositionActions(
        FileList* tissues, FileList* substitutes, std::function<void(const QString&)> tableSaved, QWidget* window);

    std::unique_ptr<QMenu> createFileListMenu();
    // Opens the dialog (window-modal, deleted when it closes) and returns it.
    CompositionDialog* openDialog();

    static QString menuText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(FileList* list, const QPoint& pos);

    FileList* m_substitutes;
    std::function<void(const QString&)> m_tableSaved;
    QWidget* m_window;
    // The lists' viewports, whose right button opens the menu and selects nothing.
    QObject* m_viewports[2];
};
