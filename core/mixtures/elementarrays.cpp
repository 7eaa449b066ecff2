// Build step: writes the elemental kerma factors and their covariance
// (elements/kerma-elements.tsv and kerma-elements-cov.tsv, the source of truth)
// as C++ arrays (embeddedelements.h), so that the program does not parse the
// text on every run. Each number is written exactly (as a hexadecimal floating
// literal) from its text; the tests check that the arrays equal what
// ElementTable::parse reads from the files. Only the layout is checked here;
// a file that is malformed otherwise fails those tests.
//
//   elementarrays FACTORS.tsv COVARIANCE.tsv OUT.cpp   the tables
//   elementarrays OUT.cpp                              a build without them
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    std::cerr << file << (line > 0 ? ", line " + std::to_string(line) : std::string()) << ": " << what << '\n';
    std::exit(1);
}

struct Row {
    // Number of the line in the file, kept because skipped lines make it differ from the row's
    // index.
    int line = 0;
    std::vector<std::string> fields;
};

// The data lines: "#" comments left out, a carriage return at the end dropped.
std::vector<Row> rows(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(path, 0, "cannot be opened");
    std::vector<Row> result;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before comments and empty lines are skipped, so that messages give the line an
        // editor shows.
        ++number;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || text.front() == '#')
            continue;
        Row row { number, {} };
        std::string field;
        std::istringstream fields(text);
        while (std::getline(fields, field, '\t'))
            row.fields.push_back(field);
        // getline reports no empty field after a final tab: "a<TAB>" yields only "a". Adding the
        // field here keeps the count right, so that an empty last column is reported as not a
        // number rather than as a missing field.
        if (text.back() == '\t')
            row.fields.emplace_back();
        result.push_back(row);
    }
    return result;
}

double value(const std::string& file, int line, const std::string& text)
{
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a new fault.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // end must reach the last character, so "1.5x" fails. An empty text converts nothing yet ends
    // where it starts, hence its own test.
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE)
        fail(file, line, "not a number: \"" + text + "\"");
    return v;
}

std::string literal(double v)
{
    char buffer[64];
    // %a without a precision writes the double exactly, in binary steps: 0.5 can come out as
    // 0x1p-1. A decimal form with too few digits would change the value when compiled.
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return buffer;
}

void writeArray(std::ostream& out, const char* name, const std::vector<double>& values)
{
    out << "const double " << name << "[] = {";
    // Breaks the line before every sixth value; C++ allows the comma after the last one.
    for (size_t i = 0; i < values.size(); ++i)
        out << (i % 6 == 0 ? "\n    " : " ") << literal(values[i]) << ',';
    out << "\n};\n";
}

}

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: elementarrays [FACTORS.tsv COVARIANCE.tsv] OUT.cpp\n";
        return 2;
    }
    // The output path is the last argument in both forms of the call.
    const std::string outPath = argv[argc - 1];
    // Collected in memory first, so that it can be compared with the existing file before anything
    // is written.
    std::ostringstream out;
    out << "// Written by the build (core/mixtures/elementarrays.cpp); not to be edited.\n"
           "#include \"embeddedelements.h\"\n\n"
           "namespace EmbeddedElements {\n\n";
    if (argc == 2) {
        // The same names are defined as in a build with tables, so code using them still links.
        // The arrays hold one dummy entry because C++ has no arrays of length zero.
        out << "const bool Available = false;\nconst int ElementCount = 0;\nconst int PointCount = 0;\n"
               "const char* const Symbols[] = { nullptr };\nconst double Energies[] = { 0 };\n"
               "const double Factors[] = { 0 };\nconst double Sds[] = { 0 };\nconst double Covariance[] = { 0 };\n";
    } else {
        const std::string factorsPath = argv[1];
        const std::string covariancePath = argv[2];
        const std::vector<Row> factorRows = rows(factorsPath);
        // One energy column plus two columns per element makes the count odd: 2 elements need 5
        // fields.
        if (factorRows.empty() || factorRows.front().fields.size() < 3 || factorRows.front().fields.size() % 2 == 0)
            fail(factorsPath, 0, "no header naming each element followed by its sd column");
        const std::vector<std::string>& header = factorRows.front().fields;
        std::vector<std::string> symbols;
        std::map<std::string, size_t> index;
        // Steps over the sd columns, whose names are not read. index gives each symbol its place
        // in the order of the header, which the arrays share.
        for (size_t f = 1; f < header.size(); f += 2) {
            index[header[f]] = symbols.size();
            symbols.push_back(header[f]);
        }
        const size_t n = symbols.size();
        const size_t points = factorRows.size() - 1;
        std::vector<double> energies;
        // Stored element by element, with all energies of one element together: with 3 points,
        // element 1 at point 2 is at 1 × 3 + 2 = 5.
        std::vector<double> factors(n * points);
        std::vector<double> sds(n * points);
        for (size_t p = 0; p < points; ++p) {
            const Row& row = factorRows[p + 1];
            if (row.fields.size() != 1 + 2 * n)
                fail(factorsPath, row.line, "the header's number of fields expected");
            energies.push_back(value(factorsPath, row.line, row.fields[0]));
            for (size_t e = 0; e < n; ++e) {
                // Field 0 is the energy, so element 1 has its factor in field 3 and its sd in
                // field 4.
                factors[e * points + p] = value(factorsPath, row.line, row.fields[1 + 2 * e]);
                sds[e * points + p] = value(factorsPath, row.line, row.fields[2 + 2 * e]);
            }
        }
        const std::vector<Row> covarianceRows = rows(covariancePath);
        // One n × n matrix per energy, one after the other. Pairs the file does not list stay 0.
        std::vector<double> covariance(points * n * n, 0.0);
        size_t point = 0;
        // Row 0 is the header and is passed over.
        for (size_t r = 1; r < covarianceRows.size(); ++r) {
            const Row& row = covarianceRows[r];
            if (row.fields.size() != 4)
                fail(covariancePath, row.line, "4 fields expected");
            const double energy = value(covariancePath, row.line, row.fields[0]);
            // point only moves forward, so the rows must follow the energies in the order of the
            // factor table; several rows may share one energy. A row out of order runs point to
            // the end and fails below. The comparison is exact, which works because both files'
            // texts go through value().
            while (point < points && energies[point] != energy)
                ++point;
            const auto a = index.find(row.fields[1]);
            const auto b = index.find(row.fields[2]);
            if (point == points || a == index.end() || b == index.end())
                fail(covariancePath, row.line, "not an energy and pair of elements of " + factorsPath);
            const double v = value(covariancePath, row.line, row.fields[3]);
            // Written to both halves, so the file needs each pair only once. With 2 elements, the
            // pair (0, 1) at point 1 fills 4 + 0 + 1 = 5 and 4 + 2 + 0 = 6.
            covariance[point * n * n + a->second * n + b->second] = v;
            covariance[point * n * n + b->second * n + a->second] = v;
        }
        out << "const bool Available = true;\nconst int ElementCount = " << n << ";\nconst int PointCount = " << points
            << ";\n";
        out << "const char* const Symbols[] = {";
        for (const std::string& symbol : symbols)
            out << " \"" << symbol << "\",";
        out << " };\n";
        writeArray(out, "Energies", energies);
        writeArray(out, "Factors", factors);
        writeArray(out, "Sds", sds);
        writeArray(out, "Covariance", covariance);
    }
    out << "\n}\n";

    // Written only when it changed, so that an unchanged table compiles nothing again.
    {
        std::ifstream previous(outPath, std::ios::binary);
        std::ostringstream old;
        old << previous.rdbuf();
        // previous is false when the file could not be opened, as on a first build, and the output
        // is then written. Binary mode on both sides keeps line ends from being translated, which
        // could make equal texts differ.
        if (previous && old.str() == out.str())
            return 0;
    }
    std::ofstream file(outPath, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file)
        fail(outPath, 0, "cannot be written");
    return 0;
}
