// The elemental kerma factors and their covariance, compiled into the program
// by the build from elements/kerma-elements.tsv and kerma-elements-cov.tsv
// (elementarrays.cpp). ElementTable::embedded() reads them; the tests check
// that they equal what ElementTable::parse reads from the two files.
#pragma once

namespace EmbeddedElements {

// False when the build had no tables.
extern const bool Available;
extern const int ElementCount;
extern const int PointCount;
// ElementCount symbols, in the order of the factor table's header.
extern const char* const Symbols[];
// PointCount energies in MeV.
extern const double Energies[];
// [element * PointCount + point]
extern const double Factors[];
extern const double Sds[];
// [point * ElementCount² + a * ElementCount + b], symmetric.
extern const double Covariance[];

}
