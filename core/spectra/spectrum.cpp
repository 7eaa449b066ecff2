/*
 * Answers requests to parse, make or read a spectrum with the SpectrumError side of the variant,
 * so callers must test which side they hold. Where a text, name or path is passed in, it becomes
 * the error's first field. No file is opened here.
 */
#include "spectrum.h"

QString SpectrumError::message() const { return QString(); }

const QVector<SpectrumFormInfo>& spectrumForms()
{
    // A function-local static, so the returned reference stays valid after the call.
    static const QVector<SpectrumFormInfo> forms;
    return forms;
}

QString Spectrum::description() const { return QString(); }
std::optional<double> Spectrum::lineEnergy() const { return std::nullopt; }
double Spectrum::lethargyDensity(double) const { return 0; }
QVector<double> Spectrum::lethargyDensity(const QVector<double>& energies) const
{
    // One zero per energy, so the result can be indexed alongside the input.
    return QVector<double>(energies.size(), 0.0);
}
double Spectrum::logLethargyDensity(double) const { return 0; }

std::variant<Spectrum, SpectrumError> parseSpectrumForm(const QString& text)
{
    return SpectrumError { text, 0, 0, {} };
}
std::variant<Spectrum, SpectrumError> makeSpectrum(SpectrumForm, const QVector<double>&) { return SpectrumError {}; }
bool isSpectrumForm(const QString&) { return false; }
std::variant<Spectrum, SpectrumError> parseSpectrumFile(const QByteArray&, const QString& name)
{
    return SpectrumError { name, 0, 0, {} };
}
std::variant<Spectrum, SpectrumError> readSpectrumFile(const QString& path) { return SpectrumError { path, 0, 0, {} }; }
std::variant<Spectrum, SpectrumError> spectrumFromText(const QString& text) { return SpectrumError { text, 0, 0, {} }; }
