#include "geometry/sqx.h"

#include "text/number_text.h"
#include "text/user_error.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quarvane {
namespace {

// The numbers SQX reads from a table: each cell is read once, when first
// needed (a cell that is not a number is refused every time), and kept with
// the table until a cell changes.
struct CellNumbers final : DesignTable::Derived {
    explicit CellNumbers(std::size_t cells) : values(cells, std::numeric_limits<double>::quiet_NaN()) {}
    std::vector<double> values;
};

// The address that marks SQX's data in a table.
const char kCellNumbersKey = 0;

class Numbers {
public:
    explicit Numbers(const DesignTable& table) : table_(table), columns_(table.fieldCount() + 1)
    {
        if (auto* kept = table.derived(&kCellNumbersKey)) {
            values_ = static_cast<CellNumbers*>(kept)->values.data();
        } else {
            auto numbers = std::make_unique<CellNumbers>(std::size_t(kMaxRecords + 1) * std::size_t(columns_));
            values_ = numbers->values.data();
            table.keepDerived(&kCellNumbersKey, std::move(numbers));
        }
    }
    // The table's number(row, column).
    double operator()(int row, int column) const
    {
        double& value = values_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)];
        if (std::isnan(value))
            value = table_.number(row, column);
        return value;
    }
    const DesignTable& table() const { return table_; }

private:
    const DesignTable& table_;
    int columns_;
    double* values_;
};

[[noreturn]] void beyondLastRow(const DesignTable& table, double P)
{
    throw UserError(QStringLiteral("桩号%1超出%2第%3行（最后一行）的范围。")
                        .arg(table.stationText(P), table.info().title)
                        .arg(kMaxRecords));
}

// The superelevation row of one side: the first row whose start station is
// not passed by P, looked up while the next row's start, start slope and
// end station do not add up to 0 (the end of that side's data).
int crossSlopeRow(const Numbers& yaosuc, double P, int startColumn)
{
    int n = 1;
    for (;;) {
        if (n == kMaxRecords) {
            if (P > yaosuc(n, startColumn))
                beyondLastRow(yaosuc.table(), P);
            return n;
        }
        const double start = yaosuc(n + 1, startColumn);
        const double sum = start + yaosuc(n + 1, startColumn + 1) + yaosuc(n + 1, startColumn + 2);
        if (!(P > start && sum != 0))
            return n;
        ++n;
    }
}

} // namespace

SqxResult SQX(double P, double Dz, double Dy, double Dzf, double Dyf, const DesignTable& yaosus,
              const DesignTable& yaosuc)
{
    const Numbers sus(yaosus), suc(yaosuc);
    SqxResult out;

    int n = 1;
    for (;;) {
        if (n == kMaxRecords) {
            if (P > sus(n, 2) - sus(n, 5))
                beyondLastRow(yaosus, P);
            break;
        }
        const double nextB = sus(n + 1, 2);
        if (!(P > nextB - sus(n + 1, 5) && nextB != 0))
            break;
        ++n;
    }
    out.vipRow = n;
    const double B = sus(n, 2), H = sus(n, 3), r = sus(n, 4);
    const double T1 = sus(n, 5), i = sus(n, 7), j = sus(n, 8);
    const double X = P - B;
    double W = 0;
    if (std::fabs(X) < T1) {
        if (r == 0)
            throw UserError(QStringLiteral("%1为0，桩号%2在竖曲线范围内，无法计算高程。")
                                .arg(yaosus.cellName(n, 4), yaosus.stationText(P)));
        W = (T1 - std::fabs(X)) * (T1 - std::fabs(X)) / (2 * r);
    }
    if (j - i < 0)
        W = -W;
    out.Z = X <= 0 ? H + X * i / 100 + W : H + X * j / 100 + W;

    const int left = crossSlopeRow(suc, P, 2);
    double S = suc(left, 2), si = suc(left, 3);
    double E = suc(left, 4), sj = suc(left, 5);
    if (E - S == 0)
        return out;
    out.Zz = out.Z + (Dz - Dzf) * (si / 100 + ((P - S) * (sj - si) / 100) / (E - S));

    const int right = crossSlopeRow(suc, P, 6);
    S = suc(right, 6), si = suc(right, 7);
    E = suc(right, 8), sj = suc(right, 9);
    if (E - S == 0)
        throw UserError(QStringLiteral("%1第%2行：右幅起点桩号与终点桩号相同（%3），无法内插横坡。")
                            .arg(yaosuc.info().title)
                            .arg(right)
                            .arg(yaosuc.stationText(S)));
    out.Zy = out.Z + (Dy - Dyf) * (si / 100 + ((P - S) * (sj - si) / 100) / (E - S));
    return out;
}

} // namespace quarvane
