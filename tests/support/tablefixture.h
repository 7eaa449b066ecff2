// Tables, table files and data folders made on the fly for the tests.
#pragma once

#include "viewstate.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace Fixture {

// A table on a geometric energy grid from 2.53E-8 to 29 MeV, with kerma
// factors that rise or fall by `decades` over the grid from `first`, so that a
// rising and a falling table cross.
struct Pairs {
    std::vector<double> energy, kerma;
};

inline Pairs standardPairs(double first = 1.0e-17, double decades = 3.5)
{
    Pairs p;
    const double ratio = std::pow(29.0 / 2.53e-8, 1.0 / (TablePointCount - 1));
    for (int i = 0; i < TablePointCount; ++i) {
        const double e = i == TablePointCount - 1 ? 29.0 : 2.53e-8 * std::pow(ratio, i);
        const double k = first * std::pow(10.0, decades * i / (TablePointCount - 1));
        // Three significant figures, as the published tables have them.
        p.energy.push_back(QString::number(e, 'E', 2).toDouble());
        p.kerma.push_back(QString::number(k, 'E', 2).toDouble());
    }
    return p;
}

inline QByteArray tableText(const QString& title, const QString& density, const Pairs& p)
{
    QByteArray text = title.toUtf8() + "\r\n" + density.toUtf8() + "\r\n";
    for (size_t i = 0; i < p.energy.size(); ++i)
        text += QByteArray::number(p.energy[i], 'E', 2) + ',' + QByteArray::number(p.kerma[i], 'E', 2) + "\r\n";
    return text;
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline void fillState(ViewState& state, const Pairs& p)
{
    for (int i = 1; i <= TablePointCount; ++i) {
        state.EnergyTable[size_t(i)] = p.energy[size_t(i - 1)];
        state.KermaTable[size_t(i)] = p.kerma[size_t(i - 1)];
    }
}

// A view state holding the standard table.
inline ViewState loadedState()
{
    ViewState state;
    fillState(state, standardPairs());
    return state;
}

// A working directory with Data-A and Data-B, made current while it lives.
class DataFolders {
public:
    DataFolders()
        : m_previous(QDir::currentPath())
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data-A"));
        QDir(m_dir.path()).mkpath(QStringLiteral("Data-B"));
        QDir::setCurrent(m_dir.path());
    }
    ~DataFolders() { QDir::setCurrent(m_previous); }
    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    bool add(const QString& relative, const QByteArray& bytes) const { return writeFile(path(relative), bytes); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

}
