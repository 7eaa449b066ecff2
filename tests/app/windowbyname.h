// The four windows made by their names, for the tests that walk all of them.
#pragma once

#include "classificationwindow.h"
#include "explanationwindow.h"
#include "mainwindow.h"
#include "startwindow.h"

#include <QString>

#include <memory>

inline std::unique_ptr<QWidget> makeWindow(const QString& name, ViewState& state)
{
    if (name == QLatin1String("Form1"))
        return std::make_unique<Form1>(state);
    if (name == QLatin1String("Form2"))
        return std::make_unique<Form2>();
    if (name == QLatin1String("Form3"))
        return std::make_unique<Form3>();
    return std::make_unique<Form4>();
}
