// The packed results table and list lines read back exactly what was
// written, through rewrites, clears and copies, against a plain
// std::vector<QString> kept beside them.
#include "stakeout/line_list.h"
#include "stakeout/results_table.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quarvane {
namespace {

// Texts of the kinds the screens write: numbers, stations, Chinese captions
// and notes, a name with a character outside the Basic Multilingual Plane,
// Latin-1 beyond ASCII, empty.
QString someText(std::mt19937& random)
{
    static const QString texts[] = {
        QString(),
        QStringLiteral("0"),
        QStringLiteral("3426599.270"),
        QStringLiteral("K01+234.500"),
        QStringLiteral("中  桩"),
        QStringLiteral("无路基段"),
        QStringLiteral("点𠀋名"),
        QStringLiteral("Ø 12.5 µm"),
        QStringLiteral("1   3426334.193 508690.468    237.082       K00+050.000   "),
    };
    QString text = texts[random() % std::size(texts)];
    text += QString(int(random() % 5), u' ');
    return text;
}

TEST(ResultsTableStorage, ReadsBackEveryWriteThroughRewritesClearsAndCopies)
{
    std::mt19937 random(5);
    ResultsTable table;
    const int rows = 3000;   // three blocks
    std::vector<QString> plain(std::size_t(rows + 1) * (kResultColumns + 1));
    auto at = [&](int r, int c) -> QString& { return plain[std::size_t(r) * (kResultColumns + 1) + std::size_t(c)]; };
    auto expectSame = [&](const ResultsTable& t, const char* when) {
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= kResultColumns; ++c)
                ASSERT_EQ(t(r, c), at(r, c)) << when << " row " << r << " column " << c;
    };
    for (int pass = 0; pass < 8; ++pass) {
        // Whole rows, then rewrites of single cells longer and shorter
        // (enough of them that blocks are packed again).
        for (int k = 0; k < 20000; ++k) {
            const int r = int(random() % (rows + 1)), c = int(random() % (kResultColumns + 1));
            const QString text = someText(random);
            table(r, c) = text;
            at(r, c) = text;
        }
        // A cell copied from another of the same block, and onto itself.
        table(7, 3) = table(5, 2);
        at(7, 3) = at(5, 2);
        table(9, 9) = table(9, 9);
        expectSame(table, "after writing");
    }
    const ResultsTable copy = table;
    table(1, 1) = QStringLiteral("changed");
    EXPECT_EQ(copy(1, 1), at(1, 1));
    at(1, 1) = QStringLiteral("changed");

    // Clearing columns 0..6 keeps 7..10, and the rows holding them stay in use.
    table.clear(6);
    for (int r = 1; r <= rows; ++r)
        for (int c = 0; c <= 6; ++c)
            at(r, c).clear();
    expectSame(table, "after clearing columns 0..6");
    bool kept = false;
    for (int r = 1; r <= rows; ++r)
        for (int c = 7; c <= kResultColumns; ++c)
            kept = kept || !at(r, c).isEmpty();
    EXPECT_EQ(table.usedRows() > 0, kept);
    table.clear(kResultColumns);
    EXPECT_EQ(table.usedRows(), 0);
    EXPECT_TRUE(table(rows, kResultColumns).isEmpty());
    EXPECT_EQ(table(0, 1), at(0, 1));   // row 0 is left as it is
}

TEST(LineListStorage, ReadsBackEveryLineAndACopyKeepsItsOwn)
{
    std::mt19937 random(9);
    LineList lines;
    QStringList plain;
    for (int k = 0; k < 5000; ++k) {   // five chunks
        const QString text = someText(random);
        lines.append(text);
        plain.append(text);
    }
    const LineList before = lines;
    const QStringList plainBefore = plain;
    for (int k = 0; k < 30000; ++k) {
        const qsizetype i = qsizetype(random() % std::size_t(plain.size()));
        const QString text = someText(random);
        lines.replace(i, text);
        plain[i] = text;
    }
    lines.removeLast();
    plain.removeLast();
    ASSERT_EQ(lines.size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(lines[i], plain[i]) << i;
        ASSERT_EQ(lines.lineEmpty(i), plain[i].isEmpty()) << i;
    }
    EXPECT_EQ(before.toStringList(), plainBefore);
    EXPECT_TRUE(lines == plain);
    EXPECT_FALSE(lines == before);
    EXPECT_EQ(lines.lastIndexOf(plain.last()), plain.lastIndexOf(plain.last()));
    EXPECT_EQ(lines.indexOf(QStringLiteral("absent")), -1);
    EXPECT_EQ(lines.mid(4090, 20), plain.mid(4090, 20));

    // A copy that grew by lines at its end starts with the lines it had.
    LineList grown = lines;
    grown.append(QStringLiteral("one more"));
    EXPECT_TRUE(grown.startsWith(lines));
    grown.replace(1500, grown[1500] + u'x');
    EXPECT_FALSE(grown.startsWith(lines));
}

} // namespace
} // namespace quarvane
