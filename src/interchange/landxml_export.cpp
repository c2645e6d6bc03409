#include "interchange/landxml_export.h"

#include "geometry/angles.h"
#include "geometry/zcx.h"
#include "interchange/landxml_document.h"
#include "route/route_extent.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/station.h"
#include "text/user_error.h"

#include <QDateTime>
#include <functional>
#include <QXmlStreamWriter>
#include <cmath>
#include <optional>

namespace quarvane {
namespace {

struct Pt {
    double X = 0, Y = 0;
};

// Azimuth a (radians, from +X towards +Y) moved d from p.
Pt moved(Pt p, double d, double a) { return {p.X + d * std::cos(a), p.Y + d * std::sin(a)}; }

QString num(double v) { return QString::fromStdString(shortestDecimal(v)); }
QString pointText(Pt p) { return num(p.X) + u' ' + num(p.Y); }

// A direction as the schema documents it: decimal degrees counter-clockwise
// from north, 0 to 360. `azimuth` turns clockwise, in the engine's radians.
QString direction(double azimuth)
{
    double d = std::fmod(-azimuth / AA, 360.0);
    if (d < 0)
        d += 360;
    return num(d);
}

// Where the lines through p at azimuth a and through q at azimuth b meet.
std::optional<Pt> meet(Pt p, double a, Pt q, double b)
{
    const double ux = std::cos(a), uy = std::sin(a), vx = std::cos(b), vy = std::sin(b);
    const double cross = ux * vy - uy * vx;
    if (std::fabs(cross) < 1e-12)
        return std::nullopt;
    const double dx = q.X - p.X, dy = q.Y - p.Y;
    const double s = (dx * vy - dy * vx) / cross;
    return Pt{p.X + s * ux, p.Y + s * uy};
}

// A point and the direction of travel there, from the engine.
struct OnRoute {
    Pt p;
    double K = 0;
};

// A PI of <AlignPIs>: its point and station, and how to write its spirals
// and arc again inside it.
struct PiEntry {
    Pt p;
    double station = 0;
    std::function<void()> in, arc, out;
};

class Exporter {
public:
    Exporter(const RouteTables& tables, QXmlStreamWriter& w)
        : tables_(tables), yaosup_(tables.yaosup), w_(w)
    {
    }

    void coordGeom(double& first, double& last)
    {
        int rows = 0;
        while (rows < yaosup_.records() && (rows == 0 || yaosup_.number(rows + 1, 13) != 0))
            ++rows;
        if (rows == 0)
            throw UserError(QStringLiteral("平曲线参数表是空的，没有可导出的线形。"));
        const std::optional<RouteExtent> extent = routeExtent(tables_);
        first = yaosup_.number(1, 13);
        if (extent && extent->first < first)
            first = extent->first;
        pis_.clear();
        pis_.push_back({at(first).p, first, {}, {}, {}});
        w_.writeStartElement(QStringLiteral("CoordGeom"));
        double sta = first;   // where the last element ended
        Pt end = at(first).p;
        for (int row = 1; row <= rows; ++row) {
            const double C = yaosup_.packedDegrees(row, 2) * AA;
            const double Ls1 = yaosup_.number(row, 3), R1Ls1 = yaosup_.number(row, 4), R2Ls1 = yaosup_.number(row, 5);
            const double Ls2 = yaosup_.number(row, 6), R1Ls2 = yaosup_.number(row, 7), R2Ls2 = yaosup_.number(row, 8);
            const double T1 = yaosup_.number(row, 9), T2 = yaosup_.number(row, 10), q = yaosup_.number(row, 11);
            const double r = yaosup_.number(row, 12), Z = yaosup_.number(row, 13);
            const double O = yaosup_.packedDegrees(row, 14) * AA;
            const Pt ip{yaosup_.number(row, 15), yaosup_.number(row, 16)};
            const double R = R1Ls1 == 0 ? r : R2Ls1;
            const QString rot = C > 0 ? QStringLiteral("cw") : QStringLiteral("ccw");
            const Pt ZH = moved(ip, T1, O + 180 * AA);
            const Pt HZ = moved(ip, T2, O + C);
            const QString where = QStringLiteral("平曲线参数第%1行（起点桩号 %2）").arg(row).arg(tables_.yaosup(row, 13).trimmed());
            if (Z < sta - 0.001)
                throw UserError(QStringLiteral("%1的曲线起点在前一交点的曲线终点之前，两条曲线重叠，无法导出。").arg(where));
            if (row > 1) {
                // The station of the curve start is still computed from the
                // record before: both must give the same point.
                const Pt before = at(Z).p;
                const double gap = std::hypot(ZH.X - before.X, ZH.Y - before.Y);
                if (gap > 0.005)
                    throw UserError(QStringLiteral("%1的曲线起点与前一交点在同一桩号算出的位置相差 %2 m，线形不连续，无法导出：请先用“线路检查”核对。")
                                        .arg(where, QString::number(gap, 'f', 3)));
            }
            if (Z > sta + 1e-9)
                line(sta, end, Z, ZH);
            PiEntry pi{ip, Z + T1, {}, {}, {}};
            const double s1 = Z + Ls1, s2 = s1 + q, s3 = s2 + Ls2;
            Pt from = ZH;
            double dirFrom = O;
            if (Ls1 > 0) {
                const OnRoute hy = at(s1);
                pi.in = [=, this] { spiral(Z, Ls1, R1Ls1, R, rot, from, dirFrom, hy.p, hy.K); };
                pi.in();
                from = hy.p;
                dirFrom = hy.K;
            }
            if (q > 0) {
                const OnRoute yh = Ls2 > 0 ? at(s2) : OnRoute{HZ, O + C};
                pi.arc = [=, this] { curve(s1, q, R, C > 0 ? 1 : -1, from, dirFrom, yh.p, yh.K); };
                pi.arc();
                from = yh.p;
                dirFrom = yh.K;
            }
            if (Ls2 > 0) {
                pi.out = [=, this] { spiral(s2, Ls2, R1Ls2, R2Ls2, rot, from, dirFrom, HZ, O + C); };
                pi.out();
            }
            if (C != 0 || Ls1 + q + Ls2 > 0)
                pis_.push_back(pi);
            sta = s3;
            end = HZ;
        }
        last = sta;
        if (extent && extent->last > last + 1e-9) {
            const double to = extent->last;
            const Pt p = at(to).p;
            line(last, end, to, p);
            end = p;
            last = to;
        }
        pis_.push_back({end, last, {}, {}, {}});
        w_.writeEndElement();
    }

    // <AlignPIs>: the route's start, every record's IP with its station
    // (where it lies along the incoming tangent, the curve start plus T1)
    // and its spirals and arc, the route's end.
    void alignPis()
    {
        w_.writeStartElement(QStringLiteral("AlignPIs"));
        for (const PiEntry& pi : pis_) {
            w_.writeStartElement(QStringLiteral("AlignPI"));
            w_.writeTextElement(QStringLiteral("Station"), num(pi.station));
            w_.writeTextElement(QStringLiteral("PI"), pointText(pi.p));
            const std::pair<const char*, const std::function<void()>*> parts[] = {
                {"InSpiral", &pi.in}, {"Curve1", &pi.arc}, {"OutSpiral", &pi.out}};
            for (const auto& [wrapper, write] : parts) {
                if (!*write)
                    continue;
                w_.writeStartElement(QLatin1String(wrapper));
                (*write)();
                w_.writeEndElement();
            }
            w_.writeEndElement();
        }
        w_.writeEndElement();
    }

private:
    OnRoute at(double station)
    {
        const ZcxResult z = ZCX(station, 0, 0, yaosup_);
        return {{z.X, z.Y}, z.K};
    }

    void line(double sta, Pt from, double to, Pt end)
    {
        w_.writeStartElement(QStringLiteral("Line"));
        w_.writeAttribute(QStringLiteral("staStart"), num(sta));
        w_.writeAttribute(QStringLiteral("length"), num(to - sta));
        w_.writeAttribute(QStringLiteral("dir"), direction(std::atan2(end.Y - from.Y, end.X - from.X)));
        w_.writeTextElement(QStringLiteral("Start"), pointText(from));
        w_.writeTextElement(QStringLiteral("End"), pointText(end));
        w_.writeEndElement();
    }

    void spiral(double sta, double length, double rStart, double rEnd, const QString& rot, Pt from, double dirStart,
                Pt to, double dirEnd)
    {
        w_.writeStartElement(QStringLiteral("Spiral"));
        w_.writeAttribute(QStringLiteral("staStart"), num(sta));
        w_.writeAttribute(QStringLiteral("length"), num(length));
        w_.writeAttribute(QStringLiteral("radiusStart"), rStart == 0 ? QStringLiteral("INF") : num(rStart));
        w_.writeAttribute(QStringLiteral("radiusEnd"), rEnd == 0 ? QStringLiteral("INF") : num(rEnd));
        w_.writeAttribute(QStringLiteral("rot"), rot);
        w_.writeAttribute(QStringLiteral("spiType"), QStringLiteral("clothoid"));
        w_.writeAttribute(QStringLiteral("dirStart"), direction(dirStart));
        w_.writeAttribute(QStringLiteral("dirEnd"), direction(dirEnd));
        w_.writeTextElement(QStringLiteral("Start"), pointText(from));
        if (const std::optional<Pt> pi = meet(from, dirStart, to, dirEnd))
            w_.writeTextElement(QStringLiteral("PI"), pointText(*pi));
        w_.writeTextElement(QStringLiteral("End"), pointText(to));
        w_.writeEndElement();
    }

    void curve(double sta, double length, double R, int t, Pt from, double dirStart, Pt to, double dirEnd)
    {
        w_.writeStartElement(QStringLiteral("Curve"));
        w_.writeAttribute(QStringLiteral("staStart"), num(sta));
        w_.writeAttribute(QStringLiteral("length"), num(length));
        w_.writeAttribute(QStringLiteral("radius"), num(R));
        w_.writeAttribute(QStringLiteral("rot"), t > 0 ? QStringLiteral("cw") : QStringLiteral("ccw"));
        w_.writeAttribute(QStringLiteral("crvType"), QStringLiteral("arc"));
        w_.writeAttribute(QStringLiteral("dirStart"), direction(dirStart));
        w_.writeAttribute(QStringLiteral("dirEnd"), direction(dirEnd));
        w_.writeTextElement(QStringLiteral("Start"), pointText(from));
        w_.writeTextElement(QStringLiteral("Center"), pointText(moved(from, R, dirStart + t * 90 * AA)));
        w_.writeTextElement(QStringLiteral("End"), pointText(to));
        if (const std::optional<Pt> pi = meet(from, dirStart, to, dirEnd))
            w_.writeTextElement(QStringLiteral("PI"), pointText(*pi));
        w_.writeEndElement();
    }

    const RouteTables& tables_;
    DesignTable yaosup_;
    QXmlStreamWriter& w_;
    std::vector<PiEntry> pis_;
};

void profile(const RouteTables& tables, QXmlStreamWriter& w)
{
    const DesignTable& shu = tables.yaosus;
    int rows = 0;
    while (rows < shu.records() && (rows == 0 || shu.number(rows + 1, 2) != 0))
        ++rows;
    if (rows == 0)
        return;
    w.writeStartElement(QStringLiteral("Profile"));
    w.writeStartElement(QStringLiteral("ProfAlign"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("设计纵断面"));
    for (int row = 1; row <= rows; ++row) {
        const double sta = shu.number(row, 2);
        const double T1 = shu.number(row, 5), r = shu.number(row, 4);
        const QString text = num(sta) + u' ' + num(shu.number(row, 3));
        if (row > 1 && row < rows && T1 > 0 && r > 0) {
            w.writeStartElement(QStringLiteral("ParaCurve"));
            w.writeAttribute(QStringLiteral("length"), num(2 * T1));
            w.writeCharacters(text);
            w.writeEndElement();
        } else {
            w.writeTextElement(QStringLiteral("PVI"), text);
        }
    }
    w.writeEndElement();
    w.writeEndElement();
}

} // namespace

QByteArray exportLandXml(const RouteTables& tables, const QString& name)
{
    // The alignment's start and length head it but are known only when its
    // elements are: a first pass into a scratch buffer finds them.
    double first = 0, last = 0;
    {
        QByteArray scratch;
        QXmlStreamWriter w(&scratch);
        Exporter(tables, w).coordGeom(first, last);
    }

    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    const QString ns = QStringLiteral("http://www.landxml.org/schema/LandXML-1.2");
    const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    w.writeDefaultNamespace(ns);
    w.writeNamespace(xsi, QStringLiteral("xsi"));
    w.writeStartElement(ns, QStringLiteral("LandXML"));
    w.writeAttribute(xsi, QStringLiteral("schemaLocation"),
                     ns + QStringLiteral(" http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd"));
    const QDateTime now = QDateTime::currentDateTime();
    w.writeAttribute(QStringLiteral("date"), now.toString(QStringLiteral("yyyy-MM-dd")));
    w.writeAttribute(QStringLiteral("time"), now.toString(QStringLiteral("HH:mm:ss")));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    w.writeStartElement(ns, QStringLiteral("Units"));
    w.writeEmptyElement(ns, QStringLiteral("Metric"));
    w.writeAttribute(QStringLiteral("areaUnit"), QStringLiteral("squareMeter"));
    w.writeAttribute(QStringLiteral("linearUnit"), QStringLiteral("meter"));
    w.writeAttribute(QStringLiteral("volumeUnit"), QStringLiteral("cubicMeter"));
    w.writeAttribute(QStringLiteral("temperatureUnit"), QStringLiteral("celsius"));
    w.writeAttribute(QStringLiteral("pressureUnit"), QStringLiteral("milliBars"));
    w.writeAttribute(QStringLiteral("angularUnit"), QStringLiteral("decimal degrees"));
    w.writeAttribute(QStringLiteral("directionUnit"), QStringLiteral("decimal degrees"));
    w.writeEndElement();
    w.writeEmptyElement(ns, QStringLiteral("Project"));
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeEmptyElement(ns, QStringLiteral("Application"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("Quarvane"));
    w.writeAttribute(QStringLiteral("manufacturer"), QStringLiteral("Quarvane"));
    w.writeStartElement(ns, QStringLiteral("Alignments"));
    w.writeStartElement(ns, QStringLiteral("Alignment"));
    w.writeAttribute(QStringLiteral("name"), name);
    w.writeAttribute(QStringLiteral("length"), num(last - first));
    w.writeAttribute(QStringLiteral("staStart"), num(first));
    Exporter exporter(tables, w);
    exporter.coordGeom(first, last);
    exporter.alignPis();
    profile(tables, w);
    for (const StationEquation& e : tables.dl.equations()) {
        w.writeEmptyElement(QStringLiteral("StaEquation"));
        w.writeAttribute(QStringLiteral("staBack"), num(e.back));
        w.writeAttribute(QStringLiteral("staAhead"), num(e.ahead));
        w.writeAttribute(QStringLiteral("staInternal"), num(tables.dl.continuous(DisplayedStation{e.back, false})));
        if (!e.remark.isEmpty())
            w.writeAttribute(QStringLiteral("desc"), e.remark);
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

void writeLandXmlFile(const QString& path, const RouteTables& tables, const QString& name)
{
    writeFileWhole(path, exportLandXml(tables, name));
}

} // namespace quarvane
