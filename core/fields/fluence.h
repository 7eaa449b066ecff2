// Neutron fluence spectra φ(E) (energies in MeV): the built-in analytic forms,
// typed as "name:parameters" (e.g. "watt:0.988,2.249"), and group spectra read
// from a file. A spectrum is what `fold` averages a kerma curve over and what
// a window draws as its density per unit lethargy, E·φ(E).
//
// Built-in forms (parameters separated by commas, "." as the decimal point):
//   mono:E            all fluence at E
//   thermal[:kT]      φ ∝ E·exp(−E/kT), kT 2.53e-08 MeV (293.6 K) by default
//   fission:T         φ ∝ √E·exp(−E/T)
//   watt:a,b          φ ∝ exp(−E/a)·sinh(√(b·E))
//   lethargy:E1,E2    φ ∝ 1/E between E1 and E2 (flat per unit lethargy)
//
// A spectrum file holds one group a line, "E_low, E_high, fluence" (MeV, MeV,
// the group's fluence in any unit), or the two-column histogram that transport
// codes print for an energy tally: "E_upper, fluence" per bin with the lowest
// edge on the first line (its value is ignored). Commas, tabs or blanks
// separate fields; "#" starts a comment; CR LF, LF or CR end lines. Groups may
// come in any order but must not overlap; inside a group the fluence is spread
// flat per unit lethargy.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>
#include <variant>

// What is wrong with a spectrum, and where.
struct SpectrumError {
    QString source; // the file as given, or the form's text
    int line = 0; // 1-based line of a file; 0 for a typed form
    int field = 0; // 1-based field of that line or parameter of the form; 0 when none
    QString what; // names the field, e.g. "field 3 (fluence) is negative: -2"
    bool unreadable = false; // the file could not be opened or read (not a fault of its content)

    // "FILE:LINE: WHAT" for a file, "FORM: WHAT" for a typed form.
    QString message() const;
};

enum class SpectrumForm { Mono, Thermal, Fission, Watt, Lethargy, Groups };

// One parameter of a built-in form, for a picker's fields.
struct SpectrumParameter {
    QString name; // e.g. "kT"
    QString unit; // "MeV" or "1/MeV"
    QString meaning; // e.g. "temperature as an energy"
    std::optional<double> defaultValue; // set when the parameter may be left out
};

// One built-in form, for a picker and the help.
struct SpectrumFormInfo {
    SpectrumForm form = SpectrumForm::Mono;
    QString name; // what is typed before ":", e.g. "watt"
    QString title; // e.g. "Watt fission spectrum"
    QString formula; // e.g. "φ(E) ∝ exp(−E/a)·sinh(√(b·E))"
    QString example; // e.g. "watt:0.988,2.249 (thermal fission of U-235)"
    QVector<SpectrumParameter> parameters; // in the order they are typed
};

// The built-in forms, in the order the help lists them (Groups is not one).
const QVector<SpectrumFormInfo>& spectrumForms();

// One group of a group spectrum.
struct SpectrumGroup {
    double low = 0; // MeV
    double high = 0; // MeV, above low
    double fluence = 0; // ≥ 0, in the file's unit
};

class Spectrum {
public:
    SpectrumForm form() const { return m_form; }
    // The form's parameters in the order of spectrumForms() (defaults filled
    // in); empty for a group spectrum.
    const QVector<double>& parameters() const { return m_parameters; }
    // A group spectrum's groups, rising in energy; empty for the other forms.
    const QVector<SpectrumGroup>& groups() const { return m_groups; }

    // One line, e.g. "Watt fission spectrum, a = 0.988 MeV, b = 2.249 1/MeV"
    // or "324 groups from field.txt, 1e-09 to 20 MeV".
    QString description() const;

    // The energy of a mono-energetic line; empty for the other forms.
    std::optional<double> lineEnergy() const;

    // Density per unit lethargy, E·φ(E), normalised so that its integral over
    // ln E is 1; 0 where there is no fluence. A line has no density (0
    // everywhere): draw it at lineEnergy().
    double lethargyDensity(double energy) const;
    QVector<double> lethargyDensity(const QVector<double>& energies) const;

    // The energies between which the spectrum carries all but a negligible
    // share of its fluence (for a chart's range); low == high for a line.
    double lowEnergy() const { return m_low; }
    double highEnergy() const { return m_high; }

    // Used by the fold. ln(lethargyDensity(energy)), −inf where there is no
    // fluence; and the energies outside which a continuous form's density is
    // below e^−60 of its peak (the range the fold integrates over).
    double logLethargyDensity(double energy) const;
    double supportLow() const { return m_supportLow; }
    double supportHigh() const { return m_supportHigh; }
    // The width in ln E of a continuous form's peak (1/√−g'' of its log
    // density), at most 1: the step the quadrature starts from.
    double peakWidth() const { return m_peakWidth; }

private:
    friend struct SpectrumMaker;
    SpectrumForm m_form = SpectrumForm::Mono;
    QVector<double> m_parameters;
    QVector<SpectrumGroup> m_groups;
    QString m_source;
    double m_low = 0, m_high = 0;
    double m_supportLow = 0, m_supportHigh = 0;
    double m_peakWidth = 1;
    double m_logShift = 0; // subtracted from the raw log density: its peak plus ln of its integral over ln E
    double m_groupTotal = 0; // a group spectrum's total fluence
};

// A built-in form from its typed text, e.g. "fission:1.42" or "thermal".
std::variant<Spectrum, SpectrumError> parseSpectrumForm(const QString& text);
// A built-in form from a picker: the parameters in the order of spectrumForms();
// fewer may be given where defaults exist.
std::variant<Spectrum, SpectrumError> makeSpectrum(SpectrumForm form, const QVector<double>& parameters);
// True when `text` names a built-in form (the part before ":" is a form's name).
bool isSpectrumForm(const QString& text);

// A spectrum file's bytes; `name` is what messages call the file.
std::variant<Spectrum, SpectrumError> parseSpectrumFile(const QByteArray& bytes, const QString& name);
// Opens a regular file and reads it whole (at most SpectrumLimits::MaxFileBytes).
std::variant<Spectrum, SpectrumError> readSpectrumFile(const QString& path);
// Whichever of the two `text` is: a form when isSpectrumForm(text), else a path.
std::variant<Spectrum, SpectrumError> spectrumFromText(const QString& text);

namespace SpectrumLimits {
constexpr qint64 MaxFileBytes = 16LL * 1024 * 1024;
constexpr int MaxGroups = 1000000;
}
