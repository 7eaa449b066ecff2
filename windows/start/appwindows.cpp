/*
 * Windows only signal what the user asked for; the slots here build the target window on first
 * request and reuse it afterwards. Start and main window share one explanation window.
 */
#include "appwindows.h"

#include "classificationwindow.h"
#include "controls.h"
#include "explanationwindow.h"
#include "mainwindow.h"
#include "startwindow.h"

AppWindows::AppWindows(ViewState& state, QObject* parent)
    : AppWindows(state, locateDataFolders(QString()), parent)
{
}

// Holds `state` by reference, so it must outlive this object; `tables` is copied.
AppWindows::AppWindows(ViewState& state, const DataLocation& tables, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_tables(tables)
    , m_form2(std::make_unique<Form2>())
{
    connect(m_form2.get(), &Form2::mainWindowRequested, this, &AppWindows::openMainWindow);
    connect(m_form2.get(), &Form2::exitRequested, this, &endProcess);
    connect(m_form2.get(), &Form2::explanationRequested, this, &AppWindows::showExplanation);
    m_form2->show();
}

// Defined here because the unique_ptr members need the complete window types, which the header
// only forward-declares.
AppWindows::~AppWindows() = default;

void AppWindows::openMainWindow()
{
    // The start window is hidden afterwards and never shown again, so this
    // runs once; the guard keeps a second call from building another window.
    if (!m_form1) {
        m_form1 = std::make_unique<Form1>(m_state, m_tables);
        connect(m_form1.get(), &Form1::explanationRequested, this, &AppWindows::showExplanation);
        connect(m_form1.get(), &Form1::classificationRequested, this, &AppWindows::showClassification);
        centreOnScreen(m_form1.get());
    }
    m_form1->show();
    m_form1->activateWindow();
    // Hidden, not closed: Form2::closeEvent emits exitRequested, which would run endProcess.
    m_form2->hide();
}

void AppWindows::showExplanation()
{
    // Closing Form3 merely hides it, so the pointer stays valid.
    if (!m_form3)
        m_form3 = std::make_unique<Form3>();
    m_form3->present();
}

void AppWindows::showClassification()
{
    if (!m_form4)
        m_form4 = std::make_unique<Form4>();
    m_form4->present();
}
