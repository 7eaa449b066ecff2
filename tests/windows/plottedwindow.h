// A main window that has plotted one table, Muscle with the given pairs, from
// a data folder of its own: File1's first entry clicked, then Plot.
#pragma once

#include "mainwindow.h"
#include "tablefixture.h"

#include <memory>

struct PlottedWindow {
    Fixture::DataFolders folders;
    ViewState state;
    std::unique_ptr<Form1> form;
    explicit PlottedWindow(const Fixture::Pairs& pairs = Fixture::standardPairs())
    {
        folders.add(QStringLiteral("Data-A/Muscle.csv"),
            Fixture::tableText(QStringLiteral("Muscle"), QStringLiteral("1.05"), pairs));
        form = std::make_unique<Form1>(state);
        form->File1->setSelectedIndex(0);
        form->File1_Click();
        form->Command1_Click();
    }
};
