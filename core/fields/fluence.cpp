/*
 * Builds spectra whose density per unit of ln E integrates to 1, and evaluates them. Text enters
 * at spectrumFromText, which sends a known form name through parseSpectrumForm to makeSpectrum and
 * anything else through readSpectrumFile to parseSpectrumFile. Those parsers hold the input checks
 * and return a SpectrumError on the first fault; SpectrumMaker then fills in a Spectrum without
 * checking again. Densities are handled as logarithms, with the normalisation stored as a shift or
 * a group total, and are exponentiated last so that extreme parameters do not overflow.
 */
#include "fluence.h"

#include "quadrature.h"
#include "shortestnumber.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

// The construction of spectra, with access to their parts.
struct SpectrumMaker {
    // None of these builders tests its arguments: energies must already be positive and finite,
    // low below high, and groups free of overlap. makeSpectrum and parseSpectrumFile establish
    // this before they call.
    static Spectrum line(double energy);
    static Spectrum continuous(SpectrumForm form, const QVector<double>& parameters);
    static Spectrum lethargy(double low, double high);
    static Spectrum groups(QVector<SpectrumGroup> groups, const QString& source);
};

namespace {

// The logarithm of a zero density; std::exp turns it back into exactly 0, so callers need no
// special case outside a spectrum.
constexpr double NegInf = -std::numeric_limits<double>::infinity();
// Energies and other parameters outside this range are refused: the
// integrals work on ln E and stay far from overflow within it.
constexpr double SmallestParameter = 1e-30;
constexpr double LargestParameter = 1e30;
// The fold integrates where the density is above e^-60 of its peak; a chart
// shows where it is above e^-12.
constexpr double SupportDecades = 60;
// Both limits count powers of e, not of ten: 12 means a density of about 6e-6 of the peak.
constexpr double ChartDecades = 12;
// Above this a·b the Watt form is a peak too narrow on ln E to integrate
// reliably (fission spectra have a·b of a few).
constexpr double MaxWattShape = 1e4;

QString number(double v) { return shortestNumberText(v); }

// A piece of typed or read text for a message: control characters as \xNN, long text cut.
QString shown(const QString& text)
{
    // At most 40 UTF-16 units of the input are shown, and a tab among them appears as \x09, so a
    // message stays on one line.
    QString out;
    for (const QChar c : text.left(40)) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            out += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else
            out += c;
    }
    if (text.size() > 40)
        out += QStringLiteral("…");
    return u'"' + out + u'"';
}

// A number written with "." as the decimal point: digits, an optional
// point and an optional exponent; nothing else (no "nan", "inf", ",").
std::optional<double> readNumber(QByteArrayView text)
{
    // The grammar is checked by hand first, and the conversion runs only on text that passed. The
    // index i moves forward through sign, mantissa and exponent and must end exactly at n.
    const qsizetype n = text.size();
    if (n > 64)
        return std::nullopt;
    qsizetype i = 0;
    // Moves i past a run of digits and returns its length, so that 0 tells the caller that a
    // required digit is missing.
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on both sides of the point are counted together: "5." and ".5" pass, while "." alone
    // has a count of 0 and is refused.
    qsizetype mantissa = digits();
    if (i < n && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left over makes the whole text invalid, so "1.5x" is refused rather than read as
    // 1.5. Past this point the text is known to be non-empty, which the access to text[0] below
    // needs.
    if (i != n)
        return std::nullopt;
    // std::from_chars reads "." whatever the locale, but takes no "+".
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto result = std::from_chars(first, text.data() + n, value, std::chars_format::general);
    // Text such as 1e400 fits the grammar but not a double. It comes back as infinity, not as
    // nullopt, so callers must test std::isfinite themselves to give the right message.
    if (result.ec == std::errc::result_out_of_range)
        return std::numeric_limits<double>::infinity(); // reported as not finite
    return value;
}

// The temporary UTF-8 array lives until the call returns, which is long enough because the result
// is a number and keeps no view of it.
std::optional<double> readNumber(const QString& text) { return readNumber(QByteArrayView(text.toUtf8())); }

// ln(sinh x) for x > 0, without forming sinh x, which overflows a double near x = 710. For x =
// 1000 the result is 1000 - ln 2 = 999.307.
double logSinh(double x)
{
    // For small x, 1 - exp(-2x) would lose digits by cancellation, so the series sinh x ≈ x·(1 +
    // x²/6) is used instead.
    if (x < 1e-4)
        return std::log(x) + x * x / 6;
    return x + std::log1p(-std::exp(-2 * x)) - std::log(2.0);
}

// ln(E·φ(E)) of a continuous form, up to a constant.
double rawLog(SpectrumForm form, const QVector<double>& p, double e)
{
    // Written as !(e > 0) so that NaN is caught as well as zero and negative energies.
    if (!(e > 0) || !std::isfinite(e))
        return NegInf;
    // The factor E from dE = E·d(ln E) adds one ln E to each formula: E·exp(−E/kT) gives 2·ln E,
    // √E gives 1.5·ln E, and the Watt form gets a single ln E.
    switch (form) {
    case SpectrumForm::Thermal:
        return 2 * std::log(e) - e / p[0];
    case SpectrumForm::Fission:
        return 1.5 * std::log(e) - e / p[0];
    case SpectrumForm::Watt:
        return std::log(e) - e / p[0] + logSinh(std::sqrt(p[1] * e));
    default:
        return NegInf;
    }
}

// Returns nullptr for SpectrumForm::Groups, which has no entry in the table; makeSpectrum relies
// on that to refuse it. The pointer refers to a static table and stays valid.
const SpectrumFormInfo* formInfo(SpectrumForm form)
{
    for (const SpectrumFormInfo& info : spectrumForms())
        if (info.form == form)
            return &info;
    return nullptr;
}

QString mev(double e) { return number(e) + QStringLiteral(" MeV"); }

}

// A line has no width, so its four bounds coincide. No normalisation is set because
// logLethargyDensity never gives a finite value for this form; users take the energy from
// lineEnergy.
Spectrum SpectrumMaker::line(double energy)
{
    Spectrum s;
    s.m_form = SpectrumForm::Mono;
    s.m_parameters = { energy };
    s.m_low = s.m_high = s.m_supportLow = s.m_supportHigh = energy;
    return s;
}

// Works on u = ln E: find the peak, measure its width, step outwards to the edges, then integrate
// between them for the normalisation. Each stage uses the result of the one before, so the order
// matters.
Spectrum SpectrumMaker::continuous(SpectrumForm form, const QVector<double>& p)
{
    Spectrum s;
    s.m_form = form;
    s.m_parameters = p;
    // Where the peak lies, roughly (the Watt form peaks near a²b/4 when a·b is
    // large), then found by a scan and refined by ternary search.
    double scale = p[0];
    // For a = 0.988 and b = 2.249 this gives 0.988·(1 + 0.5555) = 1.537. With a large a·b the term
    // a²b/4 dominates and keeps the peak inside the scan window below.
    if (form == SpectrumForm::Watt)
        scale = p[0] * (1 + p[0] * p[1] / 4);
    const double u0 = std::log(scale);
    auto raw = [&](double u) { return rawLog(form, p, std::exp(u)); };
    double peakU = u0, peak = NegInf;
    // The window reaches 40 below and 8 above the scale in ln E. The thermal form peaks at E =
    // 2kT, 0.69 above u0, and the fission form at 1.5T, 0.41 above it.
    for (double u = u0 - 40; u <= u0 + 8; u += 0.02) {
        const double g = raw(u);
        if (g > peak) {
            peak = g;
            peakU = u;
        }
    }
    // These curves have a single maximum, so it lies within one scan step of the best scanned
    // point, and a ternary search on that bracket is valid.
    double left = peakU - 0.02, right = peakU + 0.02;
    // Each pass keeps two thirds of the bracket, so 60 passes shrink its width from 0.04 to about
    // 1e-12.
    for (int i = 0; i < 60; ++i) {
        const double m1 = left + (right - left) / 3, m2 = right - (right - left) / 3;
        if (raw(m1) < raw(m2))
            left = m1;
        else
            right = m2;
    }
    peakU = 0.5 * (left + right);
    // The larger value is kept because g below must not rise above 0 by more than rounding;
    // rounding on the flat top can make the refined point marginally lower than the scanned one.
    peak = std::max(peak, raw(peakU));
    const double h = 1e-4;
    // Second derivative at the peak by central difference, with the sign turned so that a maximum
    // gives a positive number.
    const double curvature = -(raw(peakU + h) - 2 * raw(peakU) + raw(peakU - h)) / (h * h);
    // This is the standard deviation of the Gaussian that fits the top of the peak. The thermal
    // form has curvature 2 and so width 0.707. Broad peaks are capped at 1, and a curvature that
    // is not above 1, even NaN, takes the same fallback.
    s.m_peakWidth = curvature > 1 ? 1 / std::sqrt(curvature) : 1.0;

    // The logarithm relative to the peak, so exp(g) lies between 0 and about 1 whatever the size
    // of the parameters.
    auto g = [&](double u) { return raw(u) - peak; };
    // Steps out from the peak until the density falls below e^-decades of it.
    const double step = std::min(0.25, s.m_peakWidth);
    // The sign of direction picks the side and its magnitude scales the step. The result is the
    // first point at or below the limit, so it lies slightly outside the exact edge; the count of
    // 20000 bounds the walk.
    auto edge = [&](double direction, double decades) {
        double u = peakU;
        for (int i = 0; i < 20000 && g(u) > -decades; ++i)
            u += direction * step;
        return u;
    };
    // The low side is long: the thermal form falls as E² there, so e^-60 is reached about 31 units
    // of ln E below the peak, some 124 steps of 0.25.
    const double lo = edge(-1, SupportDecades), hi = edge(1, SupportDecades);
    s.m_supportLow = std::exp(lo);
    s.m_supportHigh = std::exp(hi);
    // A factor of 0.2 walks in steps five times finer, so the chart's limits overshoot less than
    // those of the support.
    s.m_low = std::exp(edge(-0.2, ChartDecades));
    s.m_high = std::exp(edge(0.2, ChartDecades));
    // Integrated in steps of the peak's width, to a tolerance set by the
    // Laplace estimate √(2π)·width of the whole (the peak is 1 here).
    const double tolerance = 1e-13 * std::sqrt(2 * std::acos(-1.0)) * s.m_peakWidth;
    const auto f = [&](double u) { return Quadrature::Values<1> { std::exp(g(u)) }; };
    double norm = 0;
    // Pieces no wider than the peak keep the quadrature from stepping over a narrow one. The last
    // piece is cut at hi so that nothing beyond the support is added.
    for (double a = lo; a < hi; a += s.m_peakWidth)
        norm += Quadrature::integrate<1>(f, a, std::min(a + s.m_peakWidth, hi), 1e-12, { tolerance })[0];
    // Subtracting this from rawLog makes the density integrate to 1 over the support. For the
    // thermal form with kT = 1, peak is -0.614 and norm is 1.847, whose logarithm is 0.614, so the
    // shift is 0.
    s.m_logShift = peak + std::log(norm);
    return s;
}

Spectrum SpectrumMaker::lethargy(double low, double high)
{
    Spectrum s;
    s.m_form = SpectrumForm::Lethargy;
    s.m_parameters = { low, high };
    s.m_low = s.m_supportLow = low;
    s.m_high = s.m_supportHigh = high;
    // The density per unit of ln E is the constant 1/ln(high/low), and the shift is the logarithm
    // of its inverse. From 1e-06 to 0.01 that is 1/9.21 = 0.109. The outer logarithm needs high >
    // low.
    s.m_logShift = std::log(std::log(high / low));
    return s;
}

Spectrum SpectrumMaker::groups(QVector<SpectrumGroup> groups, const QString& source)
{
    Spectrum s;
    s.m_form = SpectrumForm::Groups;
    // logLethargyDensity finds a group by binary search on its lower edge, so this order is
    // required; files may list groups in any order.
    std::sort(
        groups.begin(), groups.end(), [](const SpectrumGroup& a, const SpectrumGroup& b) { return a.low < b.low; });
    s.m_groups = std::move(groups);
    s.m_source = source;
    double total = 0;
    bool any = false;
    // The bounds span only the groups that carry fluence. With 1–2 at 0, 2–3 at 5 and 3–4 at 0,
    // m_low is 2 and m_high is 3, although the empty groups stay in the list.
    for (const SpectrumGroup& g : s.m_groups) {
        total += g.fluence;
        if (g.fluence > 0) {
            if (!any)
                s.m_low = g.low;
            s.m_high = g.high;
            any = true;
        }
    }
    // The fluences are stored as read; the division by the total happens at lookup.
    s.m_groupTotal = total;
    s.m_supportLow = s.m_low;
    s.m_supportHigh = s.m_high;
    return s;
}

QString SpectrumError::message() const
{
    // Line numbers start at 1, so 0 means that the fault belongs to the whole source or to a typed
    // form, and no line is printed.
    if (line > 0)
        return source + u':' + QString::number(line) + QStringLiteral(": ") + what;
    if (!source.isEmpty())
        return source + QStringLiteral(": ") + what;
    return what;
}

// The order of the parameters here fixes what p[0] and p[1] mean in rawLog, makeSpectrum and
// description. A parameter with a default may be left out, which is why "thermal" alone is valid.
// Adding a form also needs a case in rawLog or in makeSpectrum.
const QVector<SpectrumFormInfo>& spectrumForms()
{
    static const QVector<SpectrumFormInfo> forms {
        { SpectrumForm::Mono, QStringLiteral("mono"), QStringLiteral("mono-energetic line"),
            QStringLiteral("all fluence at E"), QStringLiteral("mono:14.1 (a D-T source)"),
            { { QStringLiteral("E"), QStringLiteral("MeV"), QStringLiteral("energy of the line"), std::nullopt } } },
        { SpectrumForm::Thermal, QStringLiteral("thermal"), QStringLiteral("thermal Maxwellian"),
            QStringLiteral("φ(E) ∝ E·exp(−E/kT)"), QStringLiteral("thermal (kT = 2.53e-08 MeV, 293.6 K)"),
            { { QStringLiteral("kT"), QStringLiteral("MeV"), QStringLiteral("temperature as an energy"), 2.53e-8 } } },
        { SpectrumForm::Fission, QStringLiteral("fission"), QStringLiteral("fission spectrum"),
            QStringLiteral("φ(E) ∝ √E·exp(−E/T)"), QStringLiteral("fission:1.42 (Cf-252)"),
            { { QStringLiteral("T"), QStringLiteral("MeV"), QStringLiteral("spectrum temperature"), std::nullopt } } },
        { SpectrumForm::Watt, QStringLiteral("watt"), QStringLiteral("Watt fission spectrum"),
            QStringLiteral("φ(E) ∝ exp(−E/a)·sinh(√(b·E))"),
            QStringLiteral("watt:0.988,2.249 (thermal fission of U-235)"),
            { { QStringLiteral("a"), QStringLiteral("MeV"), QStringLiteral("temperature"), std::nullopt },
                { QStringLiteral("b"), QStringLiteral("1/MeV"), QStringLiteral("shape"), std::nullopt } } },
        { SpectrumForm::Lethargy, QStringLiteral("lethargy"), QStringLiteral("flat in lethargy"),
            QStringLiteral("φ(E) ∝ 1/E for E1 ≤ E ≤ E2"), QStringLiteral("lethargy:1e-06,0.01"),
            { { QStringLiteral("E1"), QStringLiteral("MeV"), QStringLiteral("lowest energy"), std::nullopt },
                { QStringLiteral("E2"), QStringLiteral("MeV"), QStringLiteral("highest energy"), std::nullopt } } },
    };
    return forms;
}

QString Spectrum::description() const
{
    const QVector<double>& p = m_parameters;
    switch (m_form) {
    case SpectrumForm::Mono:
        return QStringLiteral("mono-energetic line at ") + mev(p[0]);
    case SpectrumForm::Thermal:
        return QStringLiteral("thermal Maxwellian, φ(E) ∝ E·exp(−E/kT), kT = ") + mev(p[0]);
    case SpectrumForm::Fission:
        return QStringLiteral("fission spectrum, φ(E) ∝ √E·exp(−E/T), T = ") + mev(p[0]);
    case SpectrumForm::Watt:
        return QStringLiteral("Watt fission spectrum, φ(E) ∝ exp(−E/a)·sinh(√(b·E)), a = ") + mev(p[0])
            + QStringLiteral(", b = ") + number(p[1]) + QStringLiteral(" 1/MeV");
    case SpectrumForm::Lethargy:
        return QStringLiteral("flat in lethargy, φ(E) ∝ 1/E, from ") + number(p[0]) + QStringLiteral(" to ")
            + mev(p[1]);
    case SpectrumForm::Groups:
        // The source and the energies go in through one multi-argument call, so a "%3" inside a
        // file name is not replaced by mistake. The range is that of the whole table, empty outer
        // groups included.
        return QStringLiteral("%1 groups from %2, %3 to %4")
            .arg(m_groups.size())
            .arg(m_source, number(m_groups.isEmpty() ? 0 : m_groups.constFirst().low),
                mev(m_groups.isEmpty() ? 0 : m_groups.constLast().high));
    }
    return QString();
}

std::optional<double> Spectrum::lineEnergy() const
{
    if (m_form == SpectrumForm::Mono)
        return m_parameters.constFirst();
    return std::nullopt;
}

double Spectrum::logLethargyDensity(double energy) const
{
    if (!(energy > 0) || !std::isfinite(energy))
        return NegInf;
    switch (m_form) {
    case SpectrumForm::Mono:
        // A line has no finite density, so this form reads as zero at its own energy too. Code
        // that folds a spectrum has to ask lineEnergy first.
        return NegInf;
    case SpectrumForm::Lethargy:
        return energy >= m_parameters[0] && energy <= m_parameters[1] ? -m_logShift : NegInf;
    case SpectrumForm::Groups: {
        // The last group starting at or below the energy.
        auto it = std::upper_bound(
            m_groups.cbegin(), m_groups.cend(), energy, [](double e, const SpectrumGroup& g) { return e < g.low; });
        // No group starts at or below this energy, and stepping back from the first element would
        // be invalid.
        if (it == m_groups.cbegin())
            return NegInf;
        const SpectrumGroup& g = *(it - 1);
        // An energy above the upper edge falls in a gap or beyond the table. An edge shared by two
        // groups belongs to the upper one: with 1–2 and 2–3, energy 2 selects 2–3.
        if (energy > g.high || !(g.fluence > 0))
            return NegInf;
        // Fluence is spread evenly in ln E within its group. A group from 1 to 10 with 3 of a
        // total of 4 gives 0.75/2.303 = 0.326.
        return std::log(g.fluence / m_groupTotal / std::log(g.high / g.low));
    }
    default:
        return rawLog(m_form, m_parameters, energy) - m_logShift;
    }
}

double Spectrum::lethargyDensity(double energy) const { return std::exp(logLethargyDensity(energy)); }

QVector<double> Spectrum::lethargyDensity(const QVector<double>& energies) const
{
    QVector<double> out;
    out.reserve(energies.size());
    for (const double e : energies)
        out.append(lethargyDensity(e));
    return out;
}

std::variant<Spectrum, SpectrumError> makeSpectrum(SpectrumForm form, const QVector<double>& parameters)
{
    const SpectrumFormInfo* info = formInfo(form);
    if (!info)
        return SpectrumError { QString(), 0, 0, QStringLiteral("a group spectrum is read from a file"), false };
    const QString source = info->name;
    const auto& names = info->parameters;
    // The field reported is the first surplus one, counted from 1.
    if (parameters.size() > names.size())
        return SpectrumError { source, 0, int(names.size()) + 1,
            QStringLiteral("%1 takes %2 parameter(s), %3 given")
                .arg(info->name)
                .arg(names.size())
                .arg(parameters.size()),
            false };
    // Works on a copy so that missing trailing parameters can be filled from the defaults; the
    // first one without a default ends in an error.
    QVector<double> p = parameters;
    for (qsizetype i = p.size(); i < names.size(); ++i) {
        if (!names[i].defaultValue)
            return SpectrumError { source, 0, int(i) + 1,
                QStringLiteral("parameter %1 (%2) is missing").arg(i + 1).arg(names[i].name), false };
        p.append(*names[i].defaultValue);
    }
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QString what = QStringLiteral("parameter %1 (%2) ").arg(i + 1).arg(names[i].name);
        const int field = int(i) + 1;
        // The finite test comes first so that NaN and infinity get their own message instead of
        // being called non-positive or out of range.
        if (!std::isfinite(p[i]))
            return SpectrumError { source, 0, field, what + QStringLiteral("is not a finite number"), false };
        if (!(p[i] > 0))
            return SpectrumError { source, 0, field, what + QStringLiteral("is not positive: ") + number(p[i]), false };
        if (p[i] < SmallestParameter || p[i] > LargestParameter)
            return SpectrumError { source, 0, field,
                what
                    + QStringLiteral("is outside %1 to %2: %3")
                          .arg(number(SmallestParameter), number(LargestParameter), number(p[i])),
                false };
    }
    // This depends on both parameters, so it has to wait until each has passed its own range
    // check. For a = 0.988 and b = 2.249 the product is 2.22, far below the limit.
    if (form == SpectrumForm::Watt && p[0] * p[1] > MaxWattShape)
        return SpectrumError { source, 0, 2,
            QStringLiteral("parameter 2 (b): a·b is %1, above %2 (a spectrum narrower than this program integrates)")
                .arg(number(p[0] * p[1]), number(MaxWattShape)),
            false };
    switch (form) {
    case SpectrumForm::Mono:
        return SpectrumMaker::line(p[0]);
    case SpectrumForm::Lethargy:
        if (!(p[1] > p[0]))
            return SpectrumError { source, 0, 2,
                QStringLiteral("parameter 2 (E2) is not above E1: %1 ≤ %2").arg(number(p[1]), number(p[0])), false };
        return SpectrumMaker::lethargy(p[0], p[1]);
    default:
        // Thermal, fission and Watt arrive here; the group form was already refused for want of a
        // table entry.
        return SpectrumMaker::continuous(form, p);
    }
}

bool isSpectrumForm(const QString& text)
{
    // The match is exact and case-sensitive on the text before the first colon. "mono:abc"
    // therefore counts as a form and gets a parameter error, and a file called "thermal" is
    // reached by writing "./thermal".
    const QString name = text.section(u':', 0, 0);
    return std::any_of(spectrumForms().cbegin(), spectrumForms().cend(),
        [&](const SpectrumFormInfo& info) { return info.name == name; });
}

std::variant<Spectrum, SpectrumError> parseSpectrumForm(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    const QString name = colon < 0 ? text : text.left(colon);
    const SpectrumFormInfo* info = nullptr;
    for (const SpectrumFormInfo& f : spectrumForms())
        if (f.name == name)
            info = &f;
    if (!info) {
        QStringList names;
        for (const SpectrumFormInfo& f : spectrumForms())
            names.append(f.name);
        return SpectrumError { text, 0, 0,
            QStringLiteral("unknown spectrum form %1; the forms are %2")
                .arg(shown(name), names.join(QStringLiteral(", "))),
            false };
    }
    QVector<double> values;
    // Without a colon the list stays empty and makeSpectrum applies the defaults. "thermal:" is
    // different: splitting the empty rest yields one empty part, which is reported as an empty
    // parameter.
    if (colon >= 0) {
        const QStringList parts = text.mid(colon + 1).split(u',');
        const auto& names = info->parameters;
        // Checked before the loop because names[i] is indexed there. It also catches a decimal
        // comma: "mono:14,1" has two parts where one is allowed.
        if (parts.size() > names.size())
            return SpectrumError { text, 0, int(names.size()) + 1,
                QStringLiteral("%1 takes %2 parameter(s) separated by commas, %3 given (\".\" is the decimal point)")
                    .arg(info->name)
                    .arg(names.size())
                    .arg(parts.size()),
                false };
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QString what = QStringLiteral("parameter %1 (%2) ").arg(i + 1).arg(names[i].name);
            const QString part = parts[i].trimmed();
            if (part.isEmpty())
                return SpectrumError { text, 0, int(i) + 1, what + QStringLiteral("is empty"), false };
            const std::optional<double> v = readNumber(part);
            if (!v)
                return SpectrumError { text, 0, int(i) + 1, what + QStringLiteral("is not a number: ") + shown(part),
                    false };
            values.append(*v);
        }
    }
    auto made = makeSpectrum(info->form, values);
    // makeSpectrum knows only the name of the form, so its errors are relabelled with the full
    // text that was typed.
    if (auto* error = std::get_if<SpectrumError>(&made))
        error->source = text;
    return made;
}

namespace {

// The fields of one line without its comment: commas separate, and so do runs
// of blanks and tabs; blanks around a comma belong to it.
QVarLengthArray<QByteArrayView, 4> fieldsOf(QByteArrayView line)
{
    // The fields are views into the line, so the bytes must outlive them. "1, 2 3" gives three
    // fields, "1,,3" gives three with the middle one empty, "1," gives two with the last one
    // empty, and a blank line gives none.
    QVarLengthArray<QByteArrayView, 4> out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    auto skipBlanks = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            ++i;
    };
    bool fieldDue = false; // a comma was passed: a field follows it, empty or not
    skipBlanks();
    while (i < n) {
        if (line[i] == ',') {
            out.append(QByteArrayView()); // nothing before this comma
            ++i;
            fieldDue = true;
        } else {
            const qsizetype start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != ',')
                ++i;
            out.append(line.sliced(start, i - start));
            fieldDue = false;
            skipBlanks();
            // The comma that ends a field is consumed here; otherwise the next pass would take it
            // for an empty field.
            if (i < n && line[i] == ',') {
                ++i;
                fieldDue = true;
            }
        }
        skipBlanks();
    }
    if (fieldDue)
        out.append(QByteArrayView());
    return out;
}

// Keeps the source line with the group, since sorting for the overlap check loses the order of the
// file.
struct ReadGroup {
    SpectrumGroup group;
    int line = 0;
};

}

// Reads line by line, stops at the first fault and fixes the layout from the first line that has
// fields. Checks that need the whole table, for overlap and for a positive fluence, follow the
// loop.
std::variant<Spectrum, SpectrumError> parseSpectrumFile(const QByteArray& bytes, const QString& name)
{
    auto fault = [&](int line, int field, const QString& what) {
        return SpectrumError { name, line, field, what, false };
    };
    if (bytes.size() > SpectrumLimits::MaxFileBytes)
        return fault(0, 0, QStringLiteral("is larger than %1 bytes").arg(SpectrumLimits::MaxFileBytes));
    enum class Layout { Unknown, Groups, Histogram } layout = Layout::Unknown;
    QVector<ReadGroup> groups;
    double lastEdge = 0;
    int lastEdgeLine = 0;
    int lineNo = 0;
    qsizetype at = 0;
    const qsizetype size = bytes.size();
    while (at < size) {
        // One line; its end is LF, CR LF or a lone CR.
        qsizetype end = at;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        QByteArrayView line(bytes.constData() + at, end - at);
        // CR LF counts as one line end, so line numbers match those of an editor. At the end of
        // the data this moves past size and ends the loop.
        at = end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        ++lineNo;
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0)
            line = line.first(hash);
        const auto fields = fieldsOf(line);
        // Blank and comment lines are skipped after being counted, and they do not influence the
        // choice of layout.
        if (fields.isEmpty())
            continue;
        if (layout == Layout::Unknown) {
            if (fields.size() == 3)
                layout = Layout::Groups;
            else if (fields.size() == 2)
                layout = Layout::Histogram;
            else
                return fault(lineNo, 0,
                    QStringLiteral("has %1 field(s); a line is a group \"E_low, E_high, fluence\" or a histogram "
                                   "bin \"E_upper, fluence\"")
                        .arg(fields.size()));
        }
        const bool histogram = layout == Layout::Histogram;
        static const QStringList groupNames { QStringLiteral("E_low"), QStringLiteral("E_high"),
            QStringLiteral("fluence") };
        static const QStringList histogramNames { QStringLiteral("E_upper"), QStringLiteral("fluence") };
        const QStringList& names = histogram ? histogramNames : groupNames;
        // This also guarantees at most three fields, which the indexing of v and names below
        // depends on.
        if (fields.size() != names.size())
            return fault(lineNo, 0,
                QStringLiteral("has %1 field(s), the lines before have %2 (%3)")
                    .arg(fields.size())
                    .arg(names.size())
                    .arg(names.join(QStringLiteral(", "))));
        double v[3] {};
        for (qsizetype f = 0; f < fields.size(); ++f) {
            auto what = [&] { return QStringLiteral("field %1 (%2) ").arg(f + 1).arg(names[f]); };
            if (fields[f].isEmpty())
                return fault(lineNo, int(f) + 1, what() + QStringLiteral("is empty"));
            const std::optional<double> x = readNumber(fields[f]);
            if (!x)
                return fault(lineNo, int(f) + 1,
                    what() + QStringLiteral("is not a number: ") + shown(QString::fromUtf8(fields[f])));
            if (!std::isfinite(*x))
                return fault(lineNo, int(f) + 1,
                    what() + QStringLiteral("is not a finite number: ") + shown(QString::fromUtf8(fields[f])));
            // Fluence is the last column in both layouts. It may be zero, whereas an energy must
            // be positive because its logarithm is taken.
            const bool isFluence = f + 1 == fields.size();
            if (isFluence && *x < 0)
                return fault(lineNo, int(f) + 1, what() + QStringLiteral("is negative: ") + number(*x));
            if (!isFluence && !(*x > 0))
                return fault(lineNo, int(f) + 1, what() + QStringLiteral("is not positive: ") + number(*x));
            v[f] = *x;
        }
        if (groups.size() >= SpectrumLimits::MaxGroups)
            return fault(lineNo, 0, QStringLiteral("more than %1 groups").arg(SpectrumLimits::MaxGroups));
        if (histogram) {
            // The lines "1 0", "2 5", "4 3" give the bins 1–2 with 5 and 2–4 with 3. Since edges
            // must rise strictly, a histogram cannot overlap and skips the check further down.
            if (lastEdgeLine > 0) {
                if (!(v[0] > lastEdge))
                    return fault(lineNo, 1,
                        QStringLiteral("field 1 (E_upper) is not above the edge of line %1: %2 ≤ %3")
                            .arg(lastEdgeLine)
                            .arg(number(v[0]), number(lastEdge)));
                groups.append({ { lastEdge, v[0], v[1] }, lineNo });
            }
            // The first line is the lowest edge: its value belongs to no bin.
            lastEdge = v[0];
            lastEdgeLine = lineNo;
        } else {
            if (!(v[1] > v[0]))
                return fault(lineNo, 2,
                    QStringLiteral("field 2 (E_high) is not above E_low: %1 ≤ %2").arg(number(v[1]), number(v[0])));
            groups.append({ { v[0], v[1], v[2] }, lineNo });
        }
    }
    if (groups.isEmpty())
        return fault(0, 0,
            layout == Layout::Histogram ? QStringLiteral("holds only the lowest edge, no bin")
                                        : QStringLiteral("holds no group"));
    if (layout == Layout::Groups) {
        QVector<ReadGroup> sorted = groups;
        std::stable_sort(sorted.begin(), sorted.end(),
            [](const ReadGroup& a, const ReadGroup& b) { return a.group.low < b.group.low; });
        // Comparing neighbours is enough: with the groups sorted by lower edge and each upper edge
        // above its lower one, any overlap shows up in some adjacent pair. Groups that merely
        // touch pass, as the comparison is strict.
        for (qsizetype i = 1; i < sorted.size(); ++i) {
            const ReadGroup& a = sorted[i - 1];
            const ReadGroup& b = sorted[i];
            if (b.group.low < a.group.high) {
                // Named on the later line of the two, at the edge that lies inside the other group.
                const bool bLater = b.line > a.line;
                const ReadGroup& later = bLater ? b : a;
                const ReadGroup& other = bLater ? a : b;
                return fault(later.line, bLater ? 1 : 2,
                    QStringLiteral("field %1 (%2): the group %3 to %4 overlaps the group of line %5 (%6 to %7)")
                        .arg(bLater ? 1 : 2)
                        .arg(bLater ? QStringLiteral("E_low") : QStringLiteral("E_high"))
                        .arg(number(later.group.low), mev(later.group.high))
                        .arg(other.line)
                        .arg(number(other.group.low), mev(other.group.high)));
            }
        }
    }
    QVector<SpectrumGroup> out;
    out.reserve(groups.size());
    bool positive = false;
    for (const ReadGroup& g : groups) {
        out.append(g.group);
        positive = positive || g.group.fluence > 0;
    }
    // With a total of zero the spectrum could not be normalised, so a table of zeros is refused
    // here.
    if (!positive)
        return fault(0, 0, QStringLiteral("no group has a positive fluence"));
    return SpectrumMaker::groups(std::move(out), name);
}

std::variant<Spectrum, SpectrumError> readSpectrumFile(const QString& path)
{
    // The final true marks a failure to get at the file itself; faults in its content or in typed
    // parameters carry false.
    auto unreadable = [&](const QString& what) { return SpectrumError { path, 0, 0, what, true }; };
    const QFileInfo info(path);
    if (!info.exists())
        return unreadable(QStringLiteral("cannot be opened: no such file (and it is not a spectrum form)"));
    if (!info.isFile())
        return unreadable(QStringLiteral("is not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(QStringLiteral("cannot be opened: ") + file.errorString());
    // One byte more than the limit is requested, so parseSpectrumFile can see that the file is too
    // large without the whole of it being loaded.
    const QByteArray bytes = file.read(SpectrumLimits::MaxFileBytes + 1);
    // A failed read can leave an empty or short array, which would otherwise be parsed as if it
    // were the complete file.
    if (file.error() != QFileDevice::NoError)
        return unreadable(QStringLiteral("cannot be read: ") + file.errorString());
    return parseSpectrumFile(bytes, path);
}

std::variant<Spectrum, SpectrumError> spectrumFromText(const QString& text)
{
    // Form names take precedence over files, so a mistyped name such as "termal" is looked up as a
    // path; that is why the message for a missing file mentions forms as well.
    if (isSpectrumForm(text))
        return parseSpectrumForm(text);
    return readSpectrumFile(text);
}
