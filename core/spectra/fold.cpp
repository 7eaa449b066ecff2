#include "fold.h"

QString FoldError::message() const { return QString(); }

std::variant<FoldResult, FoldError> fold(const KermaCurve&, const Spectrum&, const std::optional<QVector<double>>&)
{
    return FoldError {};
}
