// The main window: two file lists to pick a material, its preview, the list of
// the loaded table, the log-log chart with its legend, the colour choice and
// the commands. Controls keep their window names; each handler is a named
// function that both the user's action and the program's selections call.
#pragma once

#include "chartview.h"
#include "clicklist.h"
#include "controls.h"
#include "datalocation.h"
#include "kermatablefile.h"
#include "viewstate.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <array>

class Form1 : public QWidget {
    Q_OBJECT
public:
    // Builds the controls and runs the load step; the caller then shows it.
    explicit Form1(ViewState& state, QWidget* parent = nullptr);
    // The same, listing the table folders that `tables` names.
    Form1(ViewState& state, const DataLocation& tables, QWidget* parent = nullptr);

    ViewState& viewState() { return m_state; }
    // The relative path of the data file chosen last, "" when none.
    QString SelectedPath;

    // Controls, named as in the window.
    CaptionLabel* Label1 = nullptr;
    CaptionLabel* Label2 = nullptr;
    CaptionLabel* Label3 = nullptr;
    CaptionLabel* Label4 = nullptr;
    CaptionLabel* Label5 = nullptr;
    CaptionLabel* Label6 = nullptr;
    CaptionLabel* Label7 = nullptr;
    CaptionLabel* Label8 = nullptr;
    CaptionLabel* Label9 = nullptr;
    CaptionLabel* Label10 = nullptr;
    CaptionLabel* Label11 = nullptr;
    CaptionLabel* Label12 = nullptr;
    CaptionLabel* Label13 = nullptr;
    CaptionLabel* Label14 = nullptr;
    CaptionLabel* Label15 = nullptr;
    CaptionLabel* Label16 = nullptr;
    CaptionLabel* Label17 = nullptr;
    CaptionLabel* Label18 = nullptr;
    CaptionLabel* Label19 = nullptr;
    CaptionLabel* Label20 = nullptr;
    FileList* File1 = nullptr;
    FileList* File2 = nullptr;
    ClickList* List1 = nullptr;
    ChartView* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    LineOverlay& Line1() { return Picture1->line1(); }
    LineOverlay& Line2() { return Picture1->line2(); }

    // Handlers.
    void Form_Load();
    void File1_Click();
    void File2_Click();
    void Command1_Click(); // Plot
    void Command2_Click(); // Exit
    void Command3_Click(); // Reset
    void Command4_Click(); // Redraw
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void List1_Click();
    void Picture1_MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y);
    void UpdateLegend();

    // Selections made by the program, which raise the control's Click as the
    // user's selection does.
    void selectList1Row(int row);
    void selectOption1();
    // Lists File2 again and selects the file at `path` (in its folder or the
    // user's), running File2's Click.
    void selectFile2Entry(const QString& path);
    // Reads the table at `path` whole, as OK reads the selected file, and
    // plots it in the current colour as one more curve; a file that does
    // not read is refused with OK's message and changes nothing.
    bool openTable(const QString& path);

    static const QString DataADirectory;
    static const QString DataBDirectory;
    // How long after a plot, Redraw or Reset the heap's free pages are handed back.
    static constexpr int HeapTrimDelayMs = 1000;

Q_SIGNALS:
    void explanationRequested();
    void classificationRequested();
    // ViewState::Curves changed: a plot, Redraw or Reset.
    void curvesChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Table files dropped on the window are opened, each as openTable does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void setTabOrderChain();
    void connectHandlers();
    void fileClick(FileList* clicked, FileList* other);
    // The title and density of SelectedPath's file; `withPath`: its path too, in the tooltip.
    void showPreview(const TablePreview& preview, bool withPath);
    // Lists, plots and names the table in state.EnergyTable and KermaTable: what OK does after reading.
    void plotLoadedTable();
    // "表を開く…": a file dialog, then openTable for each file chosen.
    void chooseTables();
    // The table just read, as the curve model keeps it.
    PlottedCurve plottedCurve() const;
    // Empties the preview, the list's title and the legend.
    void clearCaptions();
    void hideCrosshair();
    void setCrosshairColor(quint32 rgb);
    void warn(const QString& text);

    ViewState& m_state;
    QTimer m_heapTrim; // hands the heap's free pages back after plotting
    // Where the lists look: "Data-A/" and "Data-B/" under the working
    // directory, or the folders that --data or the installed tables give.
    DataLocation m_tables;
    QString m_tissuesPrefix;
    QString m_substitutesPrefix;
};
