// The process's windows and how they lead to each other: the start window at
// process start, the main window behind its OK, and the two information windows
// behind their buttons. Each window exists at most once; it is created the first
// time it is shown and afterwards only shown and hidden.
#pragma once

#include "datalocation.h"
#include "viewstate.h"

#include <QObject>

#include <memory>

class Form1;
class Form2;
class Form3;
class Form4;

class AppWindows : public QObject {
    Q_OBJECT
public:
    // Creates the start window and shows it.
    explicit AppWindows(ViewState& state, QObject* parent = nullptr);
    // The same, with the main window listing the table folders of `tables`.
    AppWindows(ViewState& state, const DataLocation& tables, QObject* parent = nullptr);
    ~AppWindows() override;

    Form2* startWindow() const { return m_form2.get(); }
    Form1* mainWindow() const { return m_form1.get(); } // nullptr until OK
    Form3* explanationWindow() const { return m_form3.get(); } // nullptr until first shown
    Form4* classificationWindow() const { return m_form4.get(); } // nullptr until first shown

public Q_SLOTS:
    // OK of the start window: the main window is created (its load step runs)
    // and shown, then the start window is hidden for good.
    void openMainWindow();
    void showExplanation();
    void showClassification();

private:
    ViewState& m_state;
    DataLocation m_tables;
    // Declared in creation order; the windows are destroyed the other way round.
    std::unique_ptr<Form2> m_form2;
    std::unique_ptr<Form1> m_form1;
    std::unique_ptr<Form3> m_form3;
    std::unique_ptr<Form4> m_form4;
};
