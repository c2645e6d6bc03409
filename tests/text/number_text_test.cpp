#include "text/number_text.h"
#include "text/sexagesimal.h"
#include "text/user_error.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>

namespace quarvane {
namespace {

TEST(LenientNumber, TakesTheLongestLeadingNumber)
{
    struct Case { const char16_t* text; double value; };
    const Case cases[] = {
        {u"", 0},          {u"abc", 0},         {u"12.5", 12.5},    {u"12.5abc", 12.5},
        {u"  -3", -3},     {u"+4.", 4},         {u".5", 0.5},       {u"-.25m", -0.25},
        {u"1e3", 1000},    {u"1e", 1},          {u"2E-2x", 0.02},   {u"1.2.3", 1.2},
        {u"-", 0},         {u".", 0},           {u"桩号12", 0},     {u"7 8", 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(lenientNumber(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(FullNumber, AcceptsOnlyAWholeNumber)
{
    EXPECT_EQ(fullNumber(u" 3456789.123 "), 3456789.123);
    EXPECT_EQ(fullNumber(u"-0.5"), -0.5);
    EXPECT_EQ(fullNumber(u"1.5e2"), 150.0);
    for (const char16_t* bad : {u"", u"  ", u"12a", u"1,5", u"1.2.3", u"abc", u"1e999", u"-", u"."})
        EXPECT_FALSE(fullNumber(QString::fromUtf16(bad)).has_value()) << QString::fromUtf16(bad).toStdString();
    EXPECT_TRUE(isNumberOrEmpty(u""));
    EXPECT_TRUE(isNumberOrEmpty(u" 0 "));
    EXPECT_FALSE(isNumberOrEmpty(u"x"));
}

TEST(PlainNumber, FifteenSignificantDigitsWithoutTrailingZeros)
{
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {120, "120"},   {12.5, "12.5"},     {-0.25, "-0.25"},  {0, "0"},   {-0.0, "0"},
        {0.1 + 0.2, "0.3"},                 {1250, "1250"},    {1e-7, "0.0000001"},
        {123456789012345678.0, "123456789012346000"},            {3456789.1234567891, "3456789.12345679"},
        {1.0 / 3.0, "0.333333333333333"},  {999.9996, "999.9996"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plainNumber(c.value).toStdString(), c.text) << c.value;
}

// Values of at most three decimals are written from their thousandths; the
// text must be the one 15 significant digits give, across magnitudes, signs
// and values next to a three-decimal one.
TEST(PlainNumber, ThreeDecimalValuesAsFifteenSignificantDigits)
{
    auto general = [](double v) {
        char buffer[64];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr;
        return std::string(buffer, end);
    };
    std::mt19937_64 random(13);
    for (int i = 0; i < 200000; ++i) {
        const int digits = int(random() % 14) + 1;
        long long k = (long long)(random() % 100000000000000ULL);
        for (int d = digits; d < 14; ++d)
            k /= 10;
        const double v = (i % 2 ? -1.0 : 1.0) * double(k) / 1000;
        const double near = std::nextafter(v, i % 3 ? 1e300 : -1e300);
        for (double x : {v, near}) {
            if (x == 0 || std::fabs(x) < 1e-4 || std::fabs(x) >= 1e14)
                continue;
            ASSERT_EQ(plainNumber(x).toStdString(), general(x)) << k;
        }
    }
}

// Short decimals are read without the general reader and texts already in
// the "0.000" form pass format000 unchanged: both must give exactly what the
// general way gives, for every length, sign and digit pattern.
TEST(NumberText, ShortDecimalsAndFormattedTextsAsTheGeneralWay)
{
    std::mt19937_64 random(29);
    for (int i = 0; i < 200000; ++i) {
        const int integerDigits = int(random() % 13) + 1;
        const int decimals = int(random() % 6);
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < integerDigits; ++d)
            text += char('0' + (d == 0 && integerDigits > 1 && random() % 4 ? 1 + random() % 9 : random() % 10));
        if (decimals > 0 || random() % 5 == 0)
            text += '.';
        for (int d = 0; d < decimals; ++d)
            text += char('0' + random() % 10);
        const QString q = QString::fromStdString(text);
        const double expected = std::strtod(text.c_str(), nullptr);
        const auto value = fullNumber(q);
        ASSERT_TRUE(value.has_value()) << text;
        ASSERT_EQ(*value, expected) << text;
        ASSERT_EQ(std::signbit(*value), std::signbit(expected)) << text;
        ASSERT_EQ(format000(q).toStdString(), fixedText(expected, 3).toStdString()) << text;
    }
    EXPECT_EQ(format000(QStringLiteral("-0.000")), QStringLiteral("0.000"));
    EXPECT_EQ(format000(QStringLiteral("007.500")), QStringLiteral("7.500"));
    EXPECT_EQ(format000(QStringLiteral("+7.500")), QStringLiteral("7.500"));
    EXPECT_EQ(format000(QStringLiteral(" 7.500")), QStringLiteral("7.500"));
}

// Exact halves of every size go to the even neighbour, and the result is
// the double the rounded decimal text reads as.
TEST(Rounding, HalvesOfEverySizeToTheEvenNeighbour)
{
    std::mt19937_64 random(31);
    for (int i = 0; i < 100000; ++i) {
        const long long q = (long long)(random() % 100000000000ULL) >> (random() % 36);
        const bool negative = random() % 2;
        const std::string half = (negative ? "-" : "") + std::to_string(q / 1000) + "." +
                                 std::to_string(1000 + q % 1000).substr(1) + "5";
        const long long even = q % 2 == 0 ? q : q + 1;
        const std::string expected = (negative ? "-" : "") + std::to_string(even / 1000) + "." +
                                     std::to_string(1000 + even % 1000).substr(1);
        const double rounded = round3(std::strtod(half.c_str(), nullptr));
        ASSERT_EQ(rounded, std::strtod(expected.c_str(), nullptr)) << half;
    }
}

// Halves are judged on the shortest decimal text: 2.0005 is a half although
// the nearest double lies below it.
TEST(Rounding, HalvesJudgedOnTheShortestDecimalText)
{
    struct Case { double value; double even; const char* format; };
    const Case cases[] = {
        {2.0005, 2.000, "2.001"},   {2.0015, 2.002, "2.002"},   {2.0025, 2.002, "2.003"},
        {-2.0005, -2.000, "-2.001"}, {1.23449, 1.234, "1.234"}, {1.2345001, 1.235, "1.235"},
        {0.0004, 0.0, "0.000"},     {-0.0004, -0.0, "0.000"},   {9.9995, 10.0, "10.000"},
        {1234.5675, 1234.568, "1234.568"}, {5, 5, "5.000"},     {-1.5, -1.5, "-1.500"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(round3(c.value), c.even) << c.value;
        EXPECT_EQ(format000(c.value).toStdString(), c.format) << c.value;
    }
    // Displayed values are rounded to even first, so the format sees no half.
    EXPECT_EQ(displayNumber(2.0005), QStringLiteral("2.000"));
    EXPECT_EQ(displayNumber(70.71067811865476), QStringLiteral("70.711"));
    EXPECT_EQ(fixedText(5.0, 0, 2), QStringLiteral("05"));
    EXPECT_EQ(fixedText(25.0, 3, 3), QStringLiteral("025.000"));
}

// Values a few units in the last place either side of a half, with 0 to 6
// decimals and both rules, against rounding the shortest decimal text digit
// by digit (std::to_chars), the way a surveyor rounds a printed number.
TEST(Rounding, NearHalvesAgreeWithTheShortestDecimalTextRoundedByHand)
{
    auto byHand = [](double value, int decimals, HalfRule rule) {
        char buffer[400];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed).ptr;
        std::string text(buffer, end);
        const auto point = text.find('.');
        std::string digits = text.substr(0, point);
        std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
        fraction.resize(std::max<std::size_t>(fraction.size(), std::size_t(decimals) + 1), '0');
        digits += fraction.substr(0, std::size_t(decimals));
        const std::string rest = fraction.substr(std::size_t(decimals));
        long long k = std::stoll(digits);
        const bool half = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        if (rest[0] > '5' || (rest[0] == '5' && !half) || (half && (rule == HalfRule::AwayFromZero || k % 2 == 1)))
            ++k;
        const double a = double(k) / std::pow(10.0, decimals);
        return k == 0 ? 0.0 : (value < 0 ? -a : a);
    };
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(random() % 7);
        const long long q = (long long)(random() % 10000000000000ULL) >> (random() % 44);
        const double half = (double(q) + 0.5) / std::pow(10.0, decimals);
        double value = half;
        for (int step = int(random() % 9) - 4; step != 0; step += step < 0 ? 1 : -1)
            value = std::nextafter(value, step < 0 ? 0.0 : 1e300);
        if (random() % 2)
            value = -value;
        for (HalfRule rule : {HalfRule::ToEven, HalfRule::AwayFromZero}) {
            const double rounded = roundDecimals(value, decimals, rule);
            ASSERT_EQ(rounded, byHand(value, decimals, rule)) << value << " to " << decimals;
            ASSERT_FALSE(rounded == 0 && std::signbit(rounded)) << value;
        }
    }
}

TEST(Rounding, TextThatIsNotANumberPassesTheFormat)
{
    EXPECT_EQ(format000(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(format000(QStringLiteral("")), QStringLiteral(""));
    EXPECT_EQ(format000(QStringLiteral(" 5 ")), QStringLiteral("5.000"));
}

// No "inf" or "nan" is ever written: a value that is not finite stops the
// work with a message instead of reaching a grid, the report or a file.
TEST(NumberText, ANumberThatIsNotFiniteIsNeverWritten)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const std::function<QString(double)> writers[] = {
        [](double v) { return plainNumber(v); },    [](double v) { return format000(v); },
        [](double v) { return displayNumber(v); },  [](double v) { return fixedText(v, 3, 3); },
    };
    for (const auto& write : writers) {
        for (double value : {infinity, -infinity, notANumber}) {
            try {
                const QString text = write(value);
                ADD_FAILURE() << text.toStdString();
            } catch (const UserError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("计算结果不是有限的数（数值溢出），无法写出。"
                                                      "请检查线路参数和输入中过大或过小的数值。"));
            }
        }
    }
    EXPECT_EQ(format000(QStringLiteral("1e999")), QStringLiteral("1e999"));   // not a number: passes as text
}

TEST(Sexagesimal, DecodesTheWrittenDigits)
{
    struct Case { const char16_t* text; double degrees; };
    const Case cases[] = {
        {u"12.3045", 12 + 30 / 60.0 + 45 / 3600.0},
        {u"12.304512", 12 + 30 / 60.0 + 45.12 / 3600.0},
        {u"25.30125", 25 + 30 / 60.0 + 12.5 / 3600.0},
        {u"1.1700", 1 + 17 / 60.0},
        {u"45.3", 45.5},
        {u"30.15", 30.25},
        {u"-12.3045", -(12 + 30 / 60.0 + 45 / 3600.0)},
        {u"90", 90},
        {u"0.0001", 1 / 3600.0},
        {u"", 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_NEAR(sexagesimalDegrees(QStringView(text)), c.degrees, 1e-12) << text.toStdString();
    }
    // 1.17 as a double lies below 1.17; the digits still read 17 minutes.
    EXPECT_NEAR(sexagesimalDegrees(1.17), 1 + 17 / 60.0, 1e-12);
}

} // namespace
} // namespace quarvane
