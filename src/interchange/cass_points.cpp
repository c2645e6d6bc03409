#include "interchange/cass_points.h"

#include "text/gbk_file.h"
#include "text/number_text.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace quarvane {

bool isCassFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("dat"), Qt::CaseInsensitive) == 0;
}

PointLine splitCassLine(const QString& line)
{
    PointLine p;
    const QStringList fields = line.split(u',');
    if (fields.size() < 4) {
        p.problem = QStringLiteral("分不出Y和X（CASS .dat 每行至少要有“点名,编码,Y,X”四项）");
        return p;
    }
    p.name = fields[0];
    p.Y = fields[2];
    p.X = fields[3];
    p.H = fields.size() > 4 && !fields[4].trimmed().isEmpty() ? fields[4] : QStringLiteral("000");
    if (!fullNumber(p.Y))
        p.problem = QStringLiteral("第3项Y坐标“%1”不是数字").arg(p.Y.trimmed());
    else if (!fullNumber(p.X))
        p.problem = QStringLiteral("第4项X坐标“%1”不是数字").arg(p.X.trimmed());
    else if (!fullNumber(p.H))
        p.problem = QStringLiteral("第5项高程“%1”不是数字").arg(p.H.trimmed());
    return p;
}

QString cassLine(const CassPoint& p)
{
    return p.name + u',' + p.code + u',' + p.Y.trimmed() + u',' + p.X.trimmed() + u',' + p.H.trimmed();
}

QString readableStation(const QString& notation)
{
    static const QRegularExpression leadingZeros(QStringLiteral("^K0+(?=\\d)"));
    QString text = notation.trimmed();
    text.replace(leadingZeros, QStringLiteral("K"));
    return text;
}

namespace {

void forwardPoints(const ResultsTable& jieguo, std::vector<CassPoint>& points)
{
    for (int g = 1; g + 2 <= kResultRows && !jieguo(g, 1).isEmpty(); g += 3) {
        const QString station = readableStation(jieguo(g, 1));
        points.push_back({station, QStringLiteral("中桩"), jieguo(g, 4), jieguo(g, 5), jieguo(g, 6)});
        const std::pair<int, const char16_t*> sides[] = {{1, u"Z"}, {2, u"Y"}};
        for (const auto& [k, mark] : sides) {
            const int row = g + k;
            if (jieguo(row, 3).trimmed().isEmpty() || jieguo(row, 4).isEmpty())
                continue;
            const QString name = station + QString::fromUtf16(mark) + plainNumber(lenientNumber(jieguo(row, 3).trimmed()));
            points.push_back({name, k == 1 ? QStringLiteral("左桩") : QStringLiteral("右桩"), jieguo(row, 4),
                              jieguo(row, 5), jieguo(row, 6)});
        }
    }
}

void measuredPoints(const ResultsTable& jieguo, std::vector<CassPoint>& points)
{
    for (int n = 1; n <= kResultRows && !jieguo(n, 1).isEmpty(); ++n) {
        const QString name = jieguo(n, 0).trimmed().isEmpty() ? jieguo(n, 1).trimmed() : jieguo(n, 0).trimmed();
        points.push_back({name, QString(), jieguo(n, 2), jieguo(n, 3), jieguo(n, 4)});
    }
}

void structurePoints(const ResultsTable& jieguo, std::vector<CassPoint>& points)
{
    // Groups of eight rows: the captions, then seven points, the station in
    // the first point's row.
    for (int r = 1; r + 7 <= kResultRows && !jieguo(r, 1).isEmpty(); r += 8) {
        const QString station = readableStation(jieguo(r + 1, 1));
        for (int j = 1; j <= 7; ++j) {
            const int row = r + j;
            if (jieguo(row, 4).isEmpty())
                continue;
            QString caption = jieguo(row, 2);
            caption.remove(u' ');
            points.push_back({station + u'-' + QString::number(j), caption, jieguo(row, 4), jieguo(row, 5), QString()});
        }
    }
}

} // namespace

std::vector<CassPoint> recordedCassPoints(const ResultsTable& jieguo, RecordedLayout layout)
{
    std::vector<CassPoint> points;
    switch (layout) {
    case RecordedLayout::Forward: forwardPoints(jieguo, points); break;
    case RecordedLayout::Measured: measuredPoints(jieguo, points); break;
    case RecordedLayout::Structure: structurePoints(jieguo, points); break;
    }
    return points;
}

void writeCassPoints(const QString& path, const std::vector<CassPoint>& points)
{
    QStringList lines;
    lines.reserve(qsizetype(points.size()));
    for (const CassPoint& p : points)
        lines.append(cassLine(p));
    writeGbkLines(path, lines);
}

bool saveAsCassPoints(const ResultsTable& jieguo, RecordedLayout layout, const SaveChoice& choice)
{
    if (saveOutputOfFilter(choice.filterIndex) != SaveOutput::Points)
        return false;
    if (!choice.fileName.isEmpty())
        writeCassPoints(choice.fileName, recordedCassPoints(jieguo, layout));
    return true;
}

} // namespace quarvane
