#include "interchange/landxml_document.h"

#include "text/fields.h"
#include "text/number_text.h"
#include "text/sexagesimal.h"
#include "text/user_error.h"

#include <QXmlStreamReader>
#include <cmath>

namespace quarvane::landxml {
namespace {

// Elements nest no deeper than this in any LandXML file; a deeper file is
// refused rather than read by ever deeper recursion.
constexpr int kMaxDepth = 64;

void checkDepth(QXmlStreamReader& reader, int depth)
{
    if (depth > kMaxDepth)
        reader.raiseError(QStringLiteral("元素嵌套超过 %1 层").arg(kMaxDepth));
}

Node readTree(QXmlStreamReader& reader, int depth)
{
    checkDepth(reader, depth);
    Node node;
    node.name = reader.name().toString();
    node.attributes = reader.attributes();
    node.line = reader.lineNumber();
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            break;
        if (reader.isStartElement())
            node.children.push_back(readTree(reader, depth + 1));
        else if (reader.isCharacters())
            node.text += reader.text();
        else if (reader.isEndElement())
            break;
    }
    return node;
}

// Walks the elements below the current one, keeping <Units> and every
// <Alignment> whole.
void scan(QXmlStreamReader& reader, Document& document, int depth)
{
    checkDepth(reader, depth);
    while (!reader.hasError() && reader.readNextStartElement()) {
        if (reader.name() == u"Units")
            document.units = readTree(reader, depth + 1);
        else if (reader.name() == u"Alignment")
            document.alignments.push_back(readTree(reader, depth + 1));
        else
            scan(reader, document, depth + 1);
    }
}

} // namespace

const Node* Node::child(QStringView childName) const
{
    for (const Node& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

Document parseDocument(const QByteArray& xml, const QString& shownName)
{
    QXmlStreamReader reader(xml);
    Document document;
    if (!reader.readNextStartElement() || reader.name() != u"LandXML") {
        if (!reader.hasError())
            throw UserError(QStringLiteral("文件“%1”不是 LandXML 文件：它的根元素不是 <LandXML>。").arg(shownName));
    } else {
        scan(reader, document, 1);
    }
    if (reader.hasError())
        throw UserError(QStringLiteral("文件“%1”不是完好的 XML（第%2行第%3列：%4），没有导入任何内容。")
                            .arg(shownName)
                            .arg(reader.lineNumber())
                            .arg(reader.columnNumber())
                            .arg(reader.errorString()));
    return document;
}

Units readUnits(const Node& units)
{
    Units u;
    if (units.children.empty())
        return u;
    const Node& system = units.children.front();   // <Metric> or <Imperial>
    const QString linear = system.attribute(u"linearUnit");
    struct Factor {
        const char16_t* name;
        double metres;
    };
    static const Factor kFactors[] = {{u"meter", 1},        {u"millimeter", 0.001},
                                      {u"centimeter", 0.01}, {u"kilometer", 1000},
                                      {u"foot", 0.3048},     {u"USSurveyFoot", 1200.0 / 3937.0},
                                      {u"inch", 0.0254}};
    bool known = linear.isEmpty();
    for (const Factor& f : kFactors)
        if (linear == QStringView(f.name)) {
            u.metres = f.metres;
            known = true;
        }
    if (!known)
        throw UserError(QStringLiteral("<Units> 的长度单位 linearUnit=\"%1\" 无法换算为米：只认 meter、millimeter、"
                                       "centimeter、kilometer、foot、USSurveyFoot、inch。")
                            .arg(shownText(linear)));
    const QString angular = system.attribute(u"angularUnit").simplified();
    if (!angular.isEmpty()) {
        static const QStringList kAngles = {QStringLiteral("radians"), QStringLiteral("grads"),
                                            QStringLiteral("decimal degrees"), QStringLiteral("decimal dd.mm.ss")};
        if (!kAngles.contains(angular))
            throw UserError(QStringLiteral("<Units> 的角度单位 angularUnit=\"%1\" 无法识别：只认 radians、grads、"
                                           "decimal degrees、decimal dd.mm.ss。")
                                .arg(shownText(angular)));
        u.angleUnit = angular;
    }
    return u;
}

double angleRadians(const QString& text, const QString& angleUnit)
{
    const double value = text.trimmed().toDouble();
    // True radians: these angles describe the file's geometry, not the
    // engine's packed cells.
    constexpr double pi = 3.14159265358979323846;
    if (angleUnit == u"grads")
        return value * pi / 200;
    if (angleUnit == u"decimal degrees")
        return value * pi / 180;
    if (angleUnit == u"decimal dd.mm.ss")
        return sexagesimalDegrees(QStringView(text).trimmed()) * pi / 180;
    return value;
}

QString fieldNumber(double value, int maxDecimals)
{
    for (int d = maxDecimals; d >= 0; --d) {
        const QString text = plainNumber(roundDecimals(value, d, HalfRule::ToEven));
        if (fitsField(text))
            return text;
    }
    throw UserError(QStringLiteral("数值 %1 超出 14 个字符，写不进参数表。").arg(value, 0, 'g', 15));
}

QString fieldAngle(double degrees)
{
    for (int d = 6; d >= 0; --d) {
        const QString text = packedText(degrees, d);
        if (fitsField(text))
            return text;
    }
    throw UserError(QStringLiteral("角度 %1° 写不进参数表。").arg(degrees, 0, 'g', 15));
}

DesignTable continuousHorizontalTable(const DesignTable& yaosup, const StationEquations& dl)
{
    DesignTable table = yaosup;
    if (dl.empty())
        return table;
    for (int row = 1; row <= table.records(); ++row) {
        const QString cell = table(row, 13);
        if (cell.trimmed().isEmpty())
            continue;
        table(row, 13) = plainNumber(dl.continuous(DisplayedStation{table.number(row, 13), false}));
    }
    return table;
}

} // namespace quarvane::landxml
