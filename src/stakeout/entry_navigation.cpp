#include "stakeout/entry_navigation.h"

#include "route/station_equations.h"
#include "text/number_text.h"

#include <vector>

namespace quarvane {

FocusTarget cell(Grid grid, int index) { return FocusTarget{grid, index, QString()}; }
FocusTarget buttonTarget(const QString& name) { return FocusTarget{Grid::Text1, -1, name}; }

std::optional<FocusTarget> handOver(Grid grid, int index)
{
    switch (grid) {
    case Grid::Text1:
        if (index == 23)
            return cell(Grid::Text1, 6);
        break;
    case Grid::Text5:
        if (index == 23)
            return cell(Grid::Text4, 5);
        if (index == 9)
            return cell(Grid::Text5, 6);
        break;
    case Grid::Text10:
        if (index == 7)
            return cell(Grid::Text10, 4);
        break;
    case Grid::Text12:
        return cell(Grid::Text11, 6);
    default:
        break;
    }
    return std::nullopt;
}

namespace {

// A chain of cells walked forward by Enter and Right, back by Left; the
// last cell leads to a button.
std::optional<FocusTarget> walk(Grid grid, std::initializer_list<int> chain, const char* button, int index,
                                NavKey key)
{
    const int* cells = chain.begin();
    const int n = int(chain.size());
    for (int k = 0; k < n; ++k) {
        if (cells[k] != index)
            continue;
        if (key == NavKey::Enter || key == NavKey::Right)
            return k + 1 < n ? cell(grid, cells[k + 1]) : buttonTarget(QLatin1String(button));
        if (key == NavKey::Left && k > 0)
            return cell(grid, cells[k - 1]);
    }
    return std::nullopt;
}

} // namespace

std::optional<FocusTarget> keyMove(Grid grid, int index, NavKey key, bool batchShown)
{
    switch (grid) {
    case Grid::Text1:
        if (index == 23)
            return cell(Grid::Text1, 6);
        return walk(grid, {6, 14, 20}, "comp1", index, key);
    case Grid::Text13:
        if (key != NavKey::Enter && key != NavKey::Right)
            return std::nullopt;
        if (index == 1)
            return cell(Grid::Text13, 3);
        if (index == 3)
            return batchShown ? cell(Grid::Text4, 5) : cell(Grid::Text1, 6);
        return std::nullopt;
    case Grid::Text5:
        return walk(grid, {6, 14, 20}, "insert1", index, key);
    case Grid::Text4:
        return walk(grid, {5, 6, 7, 8, 9}, "comp2", index, key);
    case Grid::Text10:
        return walk(grid, {4, 5, 12}, "zhuangcomp", index, key);
    case Grid::Text11:
        return walk(grid, {6, 7, 8, 9, 10, 11}, "jiegoucomp", index, key);
    case Grid::Text12:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<FocusTarget> cellAtFault(const QString& button, const std::function<QString(const FocusTarget&)>& textOf,
                                       const QString& message)
{
    struct Reads {
        const char* button;
        std::vector<FocusTarget> cells;   // in the order Enter walks them
        FocusTarget about;                // the cell a refusal of any other kind is about
    };
    const FocusTarget median1 = cell(Grid::Text13, 1), median3 = cell(Grid::Text13, 3);
    const Reads reads[] = {
        {"comp1", {median1, median3, cell(Grid::Text1, 6), cell(Grid::Text1, 14), cell(Grid::Text1, 20)},
         cell(Grid::Text1, 6)},
        {"ok11", {}, cell(Grid::Text1, 6)},
        {"comp2",
         {median1, median3, cell(Grid::Text4, 5), cell(Grid::Text4, 6), cell(Grid::Text4, 7), cell(Grid::Text4, 8),
          cell(Grid::Text4, 9)},
         cell(Grid::Text4, 5)},
        {"insert1", {median1, median3, cell(Grid::Text5, 6), cell(Grid::Text5, 14), cell(Grid::Text5, 20)},
         cell(Grid::Text5, 6)},
        {"zhuangcomp", {cell(Grid::Text10, 4), cell(Grid::Text10, 5), cell(Grid::Text10, 12)}, cell(Grid::Text10, 4)},
        {"zhuangok", {}, cell(Grid::Text10, 4)},
        {"jiegoucomp",
         {cell(Grid::Text11, 6), cell(Grid::Text11, 7), cell(Grid::Text11, 8), cell(Grid::Text11, 9),
          cell(Grid::Text11, 10), cell(Grid::Text11, 11)},
         cell(Grid::Text11, 6)},
        {"jiegouok", {}, cell(Grid::Text11, 6)},
    };
    for (const Reads& r : reads) {
        if (button != QLatin1String(r.button))
            continue;
        // A station cell may hold a displayed station ("K3+120'") that a
        // route with equations reads: such text is at fault only when the
        // message quotes it.
        auto stationCell = [](const FocusTarget& c) {
            return (c.grid == Grid::Text1 && c.index == 6) || (c.grid == Grid::Text4 && (c.index == 5 || c.index == 6))
                || (c.grid == Grid::Text5 && c.index == 6) || (c.grid == Grid::Text11 && c.index == 6);
        };
        for (const FocusTarget& c : r.cells) {
            const QString text = textOf(c);
            if (text.trimmed().isEmpty() || fullNumber(text))
                continue;
            if (stationCell(c) && readDisplayedStation(text) && !message.contains(text.trimmed()))
                continue;
            return c;
        }
        // A batch run refused for its interval or its number of stations.
        if (button == QLatin1String("comp2") &&
            (message.contains(QStringLiteral("间距")) || message.contains(QStringLiteral("上限"))))
            return cell(Grid::Text4, 7);
        return r.about;
    }
    return std::nullopt;
}

} // namespace quarvane
