#include "route/station_equations.h"
#include "text/fields.h"
#include "text/user_error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarvane {
namespace {

// The route of these tests, as the design documents print it:
//   row 1: K3+150 = K3+100, a long chain of 50 m (K3+100 ... K3+150 twice)
//   row 2: K5+020 = K5+100, a short chain of 80 m (no K5+020 ... K5+100)
//
// Hand computation. Before the first break continuous = displayed. After
// row 1 the offset is 3150 - 3100 = +50, after row 2 it is
// 50 + (5020 - 5100) = -30. The breaks lie at continuous 3150 and
// 5020 + 50 = 5070. So
//   displayed d <= 3150              -> continuous d
//   3100 <= d <= 5020 (primed below 3150) -> continuous d + 50
//   d >= 5100                        -> continuous d - 30
// Check against the textbook rule for the length of a route with chains,
// total = end station - start station + sum(long chains) - sum(short
// chains): from K0+000 to K6+000 it is 6000 - 0 + 50 - 80 = 5970 m, and
// continuous(K6+000) must be 5970.
QStringList routeLines()
{
    return {recordLine({QStringLiteral("序号"), QStringLiteral("断链前桩号"), QStringLiteral("断链后桩号"), QStringLiteral("备注")}),
            recordLine({QStringLiteral("1"), QStringLiteral("K3+150"), QStringLiteral("K3+100.000"), QStringLiteral("改线")}),
            recordLine({QStringLiteral("2"), QStringLiteral("5020"), QStringLiteral("K5+100"), QString()})};
}

StationEquations route()
{
    return StationEquations::fromTableLines(routeLines(), QStringLiteral("测试.dl"));
}

TEST(StationEquations, TheTableIsReadWithStationsInEitherForm)
{
    const StationEquations eq = route();
    ASSERT_EQ(eq.equations().size(), 2u);
    EXPECT_EQ(eq.equations()[0].back, 3150);
    EXPECT_EQ(eq.equations()[0].ahead, 3100);
    EXPECT_TRUE(eq.equations()[0].isLong());
    EXPECT_EQ(eq.equations()[0].remark, QStringLiteral("改线"));
    EXPECT_EQ(eq.equations()[1].back, 5020);
    EXPECT_FALSE(eq.equations()[1].isLong());
    EXPECT_EQ(eq.equations()[1].text(), QStringLiteral("K05+020.000=K05+100.000"));
}

TEST(StationEquations, TypedStationsOnBothSidesOfAndInsideEachBreak)
{
    struct Case { const char* typed; double continuous; };
    const Case cases[] = {
        {"K1+000", 1000},        {"3099.999", 3099.999},
        {"K3+100", 3100},        // bare: first occurrence
        {"K3+120", 3120},        {"K3+120'", 3170},      // the same stake name, 50 m apart
        {"K3+150", 3150},        // the break point, typed as its back station
        {"K3+100'", 3150},       // ... or as its ahead station on the stretch after
        {"K3+150'", 3200},       // end of the repeated stretch
        {"K3+150.001", 3200.001}, // beyond the repeated stretch: only once
        {"K4+000", 4050},
        {"K5+020", 5070},        {"K5+100", 5070},       // both sides of the short chain: one point
        {"K5+100.001", 5070.001},
        {"K6+000", 5970},        // the textbook route length, see above
        {"3120.000’", 3170},     // the mark as a Chinese input method types it
    };
    const StationEquations eq = route();
    for (const Case& c : cases)
        EXPECT_NEAR(eq.continuousOf(QString::fromUtf8(c.typed), QStringLiteral("桩号")), c.continuous, 1e-9) << c.typed;
}

// A published case with printed numbers: a shield tunnel's two lines, both
// staked CK...+... to CK3+261.45 (typed here with the K alone) (geotechnical forum bbs.yantuchina.com,
// thread 23037). The right line starts at CK1+525.069, has a short chain of
// 527.745 m and is 1208.636 m long; the left line starts at CK1+524.798,
// has a long chain of 14.302 m and a short chain of 536.530 m and is
// 1214.424 m long. Where along the line the breaks lie is not printed; any
// place between the ends gives the same length.
TEST(StationEquations, PublishedTunnelLengthsWithChains)
{
    const auto length = [](std::vector<StationEquation> equations, const char* from, const char* to) {
        const StationEquations eq = StationEquations::fromEquations(std::move(equations));
        return eq.continuousOf(QString::fromUtf8(to), QStringLiteral("终点桩号"))
               - eq.continuousOf(QString::fromUtf8(from), QStringLiteral("起点桩号"));
    };
    EXPECT_NEAR(length({{2000.0, 2527.745, {}, 1}}, "K1+525.069", "K3+261.450"), 1208.636, 1e-9);
    EXPECT_NEAR(length({{1800.0, 1785.698, {}, 1}, {2200.0, 2736.530, {}, 2}}, "K1+524.798", "K3+261.45"),
                1214.424, 1e-9);
}

TEST(StationEquations, ContinuousDistancesAreShownAsTheDocumentsPrintThem)
{
    struct Case { double continuous; const char* shown; };
    const Case cases[] = {
        {3099.999, "K03+099.999"},
        {3150, "K03+150.000"},       // a break point is shown as its back station
        {3150.0004, "K03+100.000'"}, // just after the long chain
        {3170, "K03+120.000'"},
        {3200, "K03+150.000'"},
        {3200.0004, "K03+150.000'"}, // shows as K3+150.000: the prime keeps it on this stretch
        {3200.001, "K03+150.001"},
        {5070, "K05+020.000"},
        {5070.001, "K05+100.001"},
        {5970, "K06+000.000"},
    };
    const StationEquations eq = route();
    for (const Case& c : cases)
        EXPECT_EQ(eq.notation(c.continuous), QString::fromUtf8(c.shown)) << c.continuous;
}

TEST(StationEquations, EveryShownStationReadsBackToItsPoint)
{
    const StationEquations eq = route();
    for (double c = -200; c < 7000; c += 0.0137) {
        const DisplayedStation d = eq.displayed(c);
        EXPECT_NEAR(eq.continuous(d), c, 1e-9) << c;
        const QString shown = eq.notation(c);
        ASSERT_LE(shown.size(), kFieldWidth);
        EXPECT_NEAR(eq.continuousOf(shown, QStringLiteral("桩号")), c, 0.0005 + 1e-9) << c << " " << shown.toStdString();
    }
    // Right at the millimetre edges of both breaks.
    for (double c : {3149.9996, 3150.0, 3150.0004, 3199.9996, 3200.0004, 3200.0006, 5069.9996, 5070.0004}) {
        EXPECT_NEAR(eq.continuous(eq.displayed(c)), c, 1e-9) << c;
        EXPECT_NEAR(eq.continuousOf(eq.notation(c), QStringLiteral("桩号")), c, 0.0005 + 1e-9) << c;
    }
}

TEST(StationEquations, StationsThatDoNotExistAreRefusedSayingWhy)
{
    struct Case { const char* typed; const char* says; };
    const Case cases[] = {
        {"K5+050", "桩号K05+050.000在断链K05+020.000=K05+100.000的短链之中，不存在。"},
        {"5020.001", "短链之中"},
        {"K5+099.999", "短链之中"},
        {"K3+099.999'", "不在任何长链的重复段中"},
        {"K3+150.001'", "不在任何长链的重复段中"},
        {"K5+050'", "不在任何长链的重复段中"},
        {"K3+1x0", "桩号“K3+1x0”不是桩号"},
        {"", "不是桩号"},
    };
    const StationEquations eq = route();
    for (const Case& c : cases) {
        try {
            eq.continuousOf(QString::fromUtf8(c.typed), QStringLiteral("桩号"));
            ADD_FAILURE() << c.typed;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.typed << ": " << e.what();
        }
    }
}

TEST(StationEquations, WithoutEquationsBothDirectionsAreTheIdentity)
{
    const StationEquations none;
    const StationEquations captionOnly = StationEquations::fromTableLines({routeLines()[0], QString(), QString()},
                                                                         QStringLiteral("测试.dl"));
    for (const StationEquations* eq : {&none, &captionOnly}) {
        EXPECT_TRUE(eq->empty());
        for (double s : {-20.0, 0.0, 3120.0, 5050.0, 123456.789}) {
            EXPECT_EQ(eq->continuous({s, false}), s);
            EXPECT_EQ(eq->displayed(s), (DisplayedStation{s, false}));
        }
        EXPECT_EQ(eq->notation(1234.5), QStringLiteral("K01+234.500"));
        EXPECT_THROW(eq->continuousOf(QStringLiteral("K3+120'"), QStringLiteral("桩号")), UserError);
    }
}

TEST(StationEquations, TypedStationText)
{
    struct Case { const char* text; bool ok; double station; bool repeated; };
    const Case cases[] = {
        {"K3+120.5", true, 3120.5, false},   {" k03+120.500' ", true, 3120.5, true},
        {"3120.5′", true, 3120.5, true},     {"K0+1000.000", true, 1000, false},
        {"-20", true, -20, false},            {"K123+456.789'", true, 123456.789, true},
        {"K3+", false, 0, false},             {"K3", false, 0, false},
        {"K-01+800.000", true, -200, false},         {"3120''", false, 0, false},
        {"'", false, 0, false},               {"abc", false, 0, false},
    };
    for (const Case& c : cases) {
        const std::optional<DisplayedStation> s = readDisplayedStation(QString::fromUtf8(c.text));
        ASSERT_EQ(s.has_value(), c.ok) << c.text;
        if (s) {
            EXPECT_NEAR(s->station, c.station, 1e-9) << c.text;
            EXPECT_EQ(s->repeated, c.repeated) << c.text;
        }
    }
    EXPECT_EQ(displayedNotation({123456.789, true}), QStringLiteral("K123+456.789'"));
}

TEST(StationEquations, MalformedTablesAreRefusedNamingRowAndField)
{
    const QString caption = routeLines()[0];
    auto record = [](const char* n, const char* back, const char* ahead) {
        return recordLine({QString::fromUtf8(n), QString::fromUtf8(back), QString::fromUtf8(ahead), QString()});
    };
    struct Case { QStringList lines; const char* says; };
    const Case cases[] = {
        {{}, "没有标题行"},
        {{caption, record("1", "3150", "3100"), QString(), record("2", "5020", "5100")}, "第3行是空行"},
        {{caption, record("1", "", "3100")}, "断链表第1行“断链前桩号”是空的"},
        {{caption, record("1", "3150", "abc")}, "断链表第1行“断链后桩号”“abc”不是桩号"},
        {{caption, record("1", "K3+150'", "3100")}, "断链表第1行“断链前桩号”“K3+150'”带有重复段标记"},
        {{caption, record("1", "1e11", "3100")}, "断链表第1行“断链前桩号”的数值“1e11”过大"},
        {{caption, record("1", "3150", "3150")}, "断链表第1行的断链前桩号与断链后桩号相同"},
        // row 2 lies before row 1's ahead station: the continuous order breaks
        {{caption, record("1", "3150", "3100"), record("2", "3000", "2900")},
         "断链表第2行“断链前桩号”（K03+000.000）不在第1行的断链后桩号（K03+100.000）之后"},
        // a short chain inside a long chain's repeated stretch
        {{caption, record("1", "3150", "3100"), record("2", "3120", "3200")},
         "断链表第2行的断链K03+120.000=K03+200.000与第1行的断链K03+150.000=K03+100.000重叠"},
        // a long chain reaching back into a short chain's gap
        {{caption, record("1", "5020", "5100"), record("2", "5200", "5050")}, "第2行的断链K05+200.000=K05+050.000与第1行"},
    };
    for (const Case& c : cases) {
        try {
            StationEquations::fromTableLines(c.lines, QStringLiteral("测试.dl"));
            ADD_FAILURE() << c.says;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.says << "\n  got: " << e.what();
        }
    }
    QStringList tooMany{caption};
    for (int i = 1; i <= 601; ++i)
        tooMany.append(record("1", "1", "2"));
    try {
        StationEquations::fromTableLines(tooMany, QStringLiteral("测试.dl"));
        ADD_FAILURE() << "601 records";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("有601条记录，超过600条"))) << e.what();
    }
}

} // namespace
} // namespace quarvane
