#include "interchange/landxml_import.h"

#include "check/curve_elements.h"
#include "geometry/angles.h"
#include "geometry/zcx.h"
#include "interchange/landxml_document.h"
#include "route/route_catalogue.h"
#include "route/route_tables.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/sexagesimal.h"
#include "text/station.h"
#include "text/user_error.h"

#include <QFileInfo>
#include <cmath>
#include <optional>

namespace quarvane {
namespace {

using landxml::fieldAngle;
using landxml::fieldNumber;
using landxml::Node;

constexpr double kTruePi = 3.14159265358979323846;
// Two element ends closer than this are one point; a table that puts an
// element end further than this from the file's point is refused.
constexpr double kJoinTolerance = 0.005;   // m
// An AlignPI and the IP worked out from the elements agree within this.
constexpr double kPiTolerance = 0.010;     // m
// Two Lines whose second end lies this far off the first's extension meet
// at an angle.
constexpr double kKinkOffset = 0.001;      // m

// Plane point: X northing, Y easting (LandXML "northing easting").
struct Pt {
    double X = 0, Y = 0;
};
Pt operator+(Pt a, Pt b) { return {a.X + b.X, a.Y + b.Y}; }
Pt operator-(Pt a, Pt b) { return {a.X - b.X, a.Y - b.Y}; }
Pt operator*(double s, Pt a) { return {s * a.X, s * a.Y}; }
double length(Pt a) { return std::hypot(a.X, a.Y); }
// Azimuth from +X turning towards +Y, true radians.
double azimuth(Pt from, Pt to) { return std::atan2(to.Y - from.Y, to.X - from.X); }
Pt along(double az) { return {std::cos(az), std::sin(az)}; }
// Angle reduced to (-pi, pi].
double reduced(double a)
{
    a = std::fmod(a, 2 * kTruePi);
    if (a <= -kTruePi)
        a += 2 * kTruePi;
    else if (a > kTruePi)
        a -= 2 * kTruePi;
    return a;
}

struct Element {
    enum Kind { Line, Curve, Spiral } kind = Line;
    QString tag;
    double sta = 0;           // continuous station of the start
    QString shownStation;     // the start as the documents print it (station equations applied)
    double length = 0;
    Pt start, end;
    double radius = 0;        // Curve
    double rStart = 0, rEnd = 0;   // Spiral; 0 infinite
    int t = 0;                // +1 turning right (cw), -1 left (ccw)
    double dirStart = 0, dirEnd = 0;   // azimuths, true radians

    // Radians the element turns through, unsigned.
    double turning() const
    {
        if (kind == Curve)
            return length / radius;
        if (kind == Spiral)
            return length * ((rStart > 0 ? 1 / rStart : 0) + (rEnd > 0 ? 1 / rEnd : 0)) / 2;
        return 0;
    }
    // Radius falls along the walk (a spiral towards an arc).
    bool entryType() const { return rStart == 0 || (rEnd > 0 && rEnd < rStart); }
};

// Messages name an element by its tag and its station.
QString named(const Element& e)
{
    return QStringLiteral("%1（桩号 %2）").arg(e.tag, e.shownStation);
}

double number(const Node& node, QStringView attribute, double metres)
{
    bool ok = false;
    const double v = node.attribute(attribute).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw UserError(QStringLiteral("第%1行 <%2> 的 %3=\"%4\" 不是数字。")
                            .arg(node.line)
                            .arg(node.name, attribute.toString(), shownText(node.attribute(attribute))));
    return v * metres;
}

// A spiral radius: INF (or 0, as some programs write) is infinite, 0 here.
double spiralRadius(const Node& node, QStringView attribute, double metres)
{
    const QString text = node.attribute(attribute).trimmed();
    if (text.isEmpty() || text.compare(u"INF", Qt::CaseInsensitive) == 0
        || text.compare(u"-INF", Qt::CaseInsensitive) == 0)
        return 0;
    return std::fabs(number(node, attribute, metres));
}

Pt point(const Node& parent, QStringView which, double metres, bool required = true)
{
    const Node* p = parent.child(which);
    if (!p) {
        if (required)
            throw UserError(QStringLiteral("第%1行的 <%2> 没有 <%3> 点。").arg(parent.line).arg(parent.name, which.toString()));
        return {};
    }
    const QStringList parts = p->text.simplified().split(u' ', Qt::SkipEmptyParts);
    bool okX = false, okY = false;
    const double x = parts.value(0).toDouble(&okX), y = parts.value(1).toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y)) {
        if (p->has(u"pntRef"))
            throw UserError(QStringLiteral("第%1行 <%2> 的 <%3> 只引用点名 pntRef=\"%4\"，没有坐标：请在导出时输出坐标。")
                                .arg(p->line)
                                .arg(parent.name, which.toString(), shownText(p->attribute(u"pntRef"))));
        throw UserError(QStringLiteral("第%1行 <%2> 的 <%3> “%4”不是“北坐标 东坐标”。")
                            .arg(p->line)
                            .arg(parent.name, which.toString(), shownText(p->text)));
    }
    return {x * metres, y * metres};
}

int rotation(const Node& node)
{
    const QString rot = node.attribute(u"rot").trimmed();
    if (rot == u"cw")
        return 1;
    if (rot == u"ccw")
        return -1;
    return 0;
}

// The elements of <CoordGeom> in order, stations continuous (internal
// minus `offset`), directions from the points.
std::vector<Element> readElements(const Node& coordGeom, const landxml::Units& units, double staStart, double offset,
                                  const StationEquations& dl)
{
    std::vector<Element> elements;
    double running = staStart;
    for (const Node& n : coordGeom.children) {
        if (n.name == u"Feature")
            continue;
        Element e;
        e.tag = n.name;
        e.sta = (n.has(u"staStart") ? number(n, u"staStart", units.metres) : running) - offset;
        e.shownStation = dl.notation(e.sta);
        if (n.name != u"Line" && n.name != u"Curve" && n.name != u"Spiral")
            throw UserError(QStringLiteral("%1：线路参数表只能由直线（Line）、圆曲线（Curve）和回旋线（Spiral）组成，"
                                           "不能导入这个元素。")
                                .arg(named(e)));
        e.start = point(n, u"Start", units.metres);
        e.end = point(n, u"End", units.metres);
        const double chordLength = length(e.end - e.start);
        if (n.name == u"Line") {
            e.kind = Element::Line;
            e.length = n.has(u"length") ? number(n, u"length", units.metres) : chordLength;
            if (!(chordLength > 0))
                throw UserError(QStringLiteral("%1：直线的起点与终点重合。").arg(named(e)));
            e.dirStart = e.dirEnd = azimuth(e.start, e.end);
        } else if (n.name == u"Curve") {
            e.kind = Element::Curve;
            const Node* centre = n.child(u"Center");
            const Pt c = point(n, u"Center", units.metres, false);
            e.radius = n.has(u"radius") ? std::fabs(number(n, u"radius", units.metres))
                                        : (centre ? length(e.start - c) : 0);
            e.t = rotation(n);
            if (e.t == 0 && centre) {
                const Pt a = e.start - c, b = e.end - c;
                e.t = a.X * b.Y - a.Y * b.X > 0 ? 1 : -1;
            }
            if (e.radius <= 0 || e.t == 0)
                throw UserError(QStringLiteral("%1：圆曲线缺少半径或转向（radius、rot）。").arg(named(e)));
            if (n.has(u"length"))
                e.length = number(n, u"length", units.metres);
            else if (n.has(u"delta"))
                e.length = e.radius * std::fabs(landxml::angleRadians(n.attribute(u"delta"), units.angleUnit));
            else
                e.length = 2 * e.radius * std::asin(std::min(1.0, chordLength / (2 * e.radius)));
            // The tangent at the start is square to the radius there; without
            // a centre the chord turns half the arc from it.
            e.dirStart = centre ? azimuth(c, e.start) + e.t * kTruePi / 2
                                : azimuth(e.start, e.end) - e.t * e.length / (2 * e.radius);
            e.dirEnd = e.dirStart + e.t * e.turning();
        } else {
            e.kind = Element::Spiral;
            const QString type = n.attribute(u"spiType").trimmed();
            if (!type.isEmpty() && type != u"clothoid")
                throw UserError(QStringLiteral("%1：缓和曲线类型为“%2”，线路参数表只能表示回旋线（clothoid）。")
                                    .arg(named(e), shownText(type)));
            if (!n.has(u"length"))
                throw UserError(QStringLiteral("%1：缓和曲线缺少长度（length）。").arg(named(e)));
            e.length = number(n, u"length", units.metres);
            e.rStart = spiralRadius(n, u"radiusStart", units.metres);
            e.rEnd = spiralRadius(n, u"radiusEnd", units.metres);
            e.t = rotation(n);
            if (e.t == 0 && n.child(u"PI")) {
                const Pt pi = point(n, u"PI", units.metres);
                const Pt a = pi - e.start, b = e.end - pi;
                e.t = a.X * b.Y - a.Y * b.X > 0 ? 1 : -1;
            }
            if (e.t == 0)
                throw UserError(QStringLiteral("%1：缓和曲线缺少转向（rot）。").arg(named(e)));
            if (e.rStart == 0 && e.rEnd == 0)
                throw UserError(QStringLiteral("%1：缓和曲线两端半径都是无穷大，不是缓和曲线。").arg(named(e)));
            if (e.rStart == e.rEnd)
                throw UserError(QStringLiteral("%1：缓和曲线两端半径相同（%2），不是回旋线。").arg(named(e), fieldNumber(e.rStart, 3)));
            // Seen from its larger-radius end the spiral runs like the
            // engine's entry spiral; its far end then lies at a known angle
            // from the tangent there.
            const bool entry = e.entryType();
            const double rTangent = entry ? e.rStart : e.rEnd, rArc = entry ? e.rEnd : e.rStart;
            const std::optional<SpiralRun> run = spiralRun(e.length, rArc, rTangent);
            if (!run || run->x <= 0)
                throw UserError(QStringLiteral("%1：缓和曲线长度与半径无法构成回旋线。").arg(named(e)));
            const double chordAngle = std::atan2(run->y, run->x);
            if (entry) {
                e.dirStart = azimuth(e.start, e.end) - e.t * chordAngle;
                e.dirEnd = e.dirStart + e.t * e.turning();
            } else {
                e.dirEnd = azimuth(e.end, e.start) - kTruePi + e.t * chordAngle;
                e.dirStart = e.dirEnd - e.t * e.turning();
            }
        }
        if (!(e.length > 0))
            throw UserError(QStringLiteral("%1：长度为 0。").arg(named(e)));
        if (!elements.empty()) {
            const Element& before = elements.back();
            if (length(e.start - before.end) > kJoinTolerance)
                throw UserError(QStringLiteral("%1的起点与前一元素 %2 的终点不相接（相距 %3 m）。")
                                    .arg(named(e), named(before), fieldNumber(length(e.start - before.end), 4)));
        }
        running = e.sta + offset + e.length;
        elements.push_back(e);
    }
    if (elements.empty())
        throw UserError(QStringLiteral("<CoordGeom> 中没有线形元素。"));
    return elements;
}

// One record of the horizontal table.
struct IpRecord {
    int first = 0, last = 0;   // elements it covers (a kink: the Line after it)
    double C = 0;              // signed deflection, true radians
    double Ls1 = 0, R1Ls1 = 0, R2Ls1 = 0, Ls2 = 0, R1Ls2 = 0, R2Ls2 = 0;
    double T1 = 0, T2 = 0, q = 0, R = 0;
    double Z = 0;              // continuous
    double O = 0;              // azimuth of the incoming tangent, true radians
    Pt ip;
    bool kink = false;   // a break of direction without a curve
};

// The engine's tangent lengths and arc length of a record's curve.
std::optional<CurveElements> elementsOf(const IpRecord& r)
{
    CurveShape shape;
    shape.deflectionDegrees = r.C / AA;
    shape.R = r.R;
    shape.Ls1 = r.Ls1;
    shape.R1Ls1 = r.R1Ls1;
    shape.Ls2 = r.Ls2;
    shape.R1Ls2 = r.R1Ls2;
    shape.R2Ls2 = r.R2Ls2;
    return curveElements(shape);
}

struct Group {
    int entry = -1, arc = -1, exit = -1;
    bool empty() const { return entry < 0 && arc < 0 && exit < 0; }
    int first() const { return entry >= 0 ? entry : arc >= 0 ? arc : exit; }
    int last() const { return exit >= 0 ? exit : arc >= 0 ? arc : entry; }
};

bool sameRadius(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(a, b) + 1e-6; }

IpRecord recordOf(const Group& g, const std::vector<Element>& el)
{
    IpRecord r;
    r.first = g.first();
    r.last = g.last();
    const Element& first = el[std::size_t(r.first)];
    int t = first.t;
    double turning = 0;
    for (int i = r.first; i <= r.last; ++i) {
        if (el[std::size_t(i)].t != t)
            throw UserError(QStringLiteral("%1与%2转向不同，不能组成同一个交点的曲线。").arg(named(first), named(el[std::size_t(i)])));
        turning += el[std::size_t(i)].turning();
    }
    if (g.arc >= 0) {
        r.R = el[std::size_t(g.arc)].radius;
        r.q = el[std::size_t(g.arc)].length;
    } else {
        r.R = g.entry >= 0 ? el[std::size_t(g.entry)].rEnd : el[std::size_t(g.exit)].rStart;
    }
    // A spiral meets the arc at the arc's radius.
    auto meetsArc = [&](const Element& s, double radius, const char* end) {
        if (!sameRadius(radius, r.R))
            throw UserError(QStringLiteral("%1的%2半径 %3 与圆曲线的半径 %4 不同。")
                                .arg(named(s), QString::fromUtf8(end), fieldNumber(radius, 4), fieldNumber(r.R, 4)));
    };
    if (g.entry >= 0) {
        const Element& s = el[std::size_t(g.entry)];
        meetsArc(s, s.rEnd, "终点");
        r.Ls1 = s.length;
        r.R1Ls1 = s.rStart;
        r.R2Ls1 = r.R;
    }
    if (g.exit >= 0) {
        const Element& s = el[std::size_t(g.exit)];
        meetsArc(s, s.rStart, "起点");
        r.Ls2 = s.length;
        r.R1Ls2 = r.R;
        r.R2Ls2 = s.rEnd;
    }
    r.C = t * turning;
    if (turning / AA >= 180)
        throw UserError(QStringLiteral("%1起的曲线转角达到或超过 180°，线路参数表无法表示：请在中间分出交点。").arg(named(first)));
    r.Z = first.sta;
    r.O = first.dirStart;
    const std::optional<CurveElements> e = elementsOf(r);
    if (!e || !(e->T1 > 0) || !(e->T2 > 0))
        throw UserError(QStringLiteral("%1起的一组曲线两端的切线交不出交点，线路参数表无法表示。").arg(named(first)));
    r.T1 = e->T1;
    r.T2 = e->T2;
    r.ip = first.start + r.T1 * along(r.O);
    return r;
}

std::vector<IpRecord> ipRecords(const std::vector<Element>& el)
{
    std::vector<IpRecord> records;
    Group g;
    auto close = [&] {
        if (!g.empty())
            records.push_back(recordOf(g, el));
        g = Group{};
    };
    for (int i = 0; i < int(el.size()); ++i) {
        const Element& e = el[std::size_t(i)];
        if (i > 0) {
            // Where the direction breaks at a Line's end, the tables hold a
            // record of that deflection with no curve; between two curved
            // elements a break cannot be held.
            const Element& before = el[std::size_t(i - 1)];
            const double angle = reduced(e.dirStart - before.dirEnd);
            const double lever = e.kind == Element::Line        ? e.length
                                 : before.kind == Element::Line ? before.length
                                                                : 0;
            if (lever == 0 && std::fabs(angle) > 1e-4)
                throw UserError(QStringLiteral("%1与前一元素%2不相切（方向相差 %3），线路参数表无法表示。")
                                    .arg(named(e), named(before), degreeText(std::fabs(angle) * 180 / kTruePi)));
            if (std::fabs(std::sin(angle)) * lever > kKinkOffset) {
                close();
                if (std::cos(angle) <= 0)
                    throw UserError(QStringLiteral("%1与前一元素的方向相差 90° 以上，线路参数表无法表示。").arg(named(e)));
                IpRecord kink;
                kink.first = kink.last = i;
                kink.C = angle;
                kink.Z = e.sta;
                kink.O = before.dirEnd;
                kink.ip = e.start;
                kink.kink = true;
                records.push_back(kink);
            }
        }
        if (e.kind == Element::Line) {
            close();
        } else if (e.kind == Element::Curve) {
            if (g.arc >= 0)
                close();
            g.arc = i;
        } else if (e.entryType()) {
            close();
            g.entry = i;
        } else {
            g.exit = i;
            close();
        }
    }
    close();
    if (records.empty()) {
        // A straight alignment: one record of no deflection at its start.
        IpRecord straight;
        straight.Z = el.front().sta;
        straight.O = azimuth(el.front().start, el.back().end);
        straight.ip = el.front().start;
        records.push_back(straight);
    }
    return records;
}

// Where the tangents at the start of record `a` and the end of record `b`
// meet.
std::optional<Pt> tangentsMeet(const IpRecord& a, const IpRecord& b, const std::vector<Element>& el)
{
    const Pt p = el[std::size_t(a.first)].start, q = el[std::size_t(b.last)].end;
    const Pt u = along(a.O), v = along(el[std::size_t(b.last)].dirEnd);
    const double cross = u.X * v.Y - u.Y * v.X;
    if (std::fabs(cross) < 1e-9)
        return std::nullopt;
    const Pt d = q - p;
    const double s = (d.X * v.Y - d.Y * v.X) / cross;
    return p + s * u;
}

// Every record's IP (or that of a run of records turning the same way
// without a Line between them) must be one of the file's PIs, in order.
void checkAlignPis(const Node& alignPis, const std::vector<IpRecord>& records, const std::vector<Element>& el,
                   double metres)
{
    std::vector<std::pair<Pt, QString>> pis;
    for (const Node& a : alignPis.children)
        if (a.name == u"AlignPI" && a.child(u"PI"))
            pis.emplace_back(point(a, u"PI", metres), a.child(u"PI")->attribute(u"name"));
    // The first and last PI are the alignment's ends.
    if (!pis.empty() && length(pis.front().first - el.front().start) <= kPiTolerance)
        pis.erase(pis.begin());
    if (!pis.empty() && length(pis.back().first - el.back().end) <= kPiTolerance)
        pis.pop_back();
    std::size_t p = 0;
    for (std::size_t i = 0; i < records.size();) {
        if (records[i].C == 0 && records.size() == 1)
            break;
        std::size_t j = i;
        bool matched = false;
        while (p < pis.size()) {
            const std::optional<Pt> meet = j == i ? std::optional<Pt>(records[i].ip) : tangentsMeet(records[i], records[j], el);
            if (meet && length(*meet - pis[p].first) <= kPiTolerance) {
                matched = true;
                break;
            }
            // A compound curve: the next record continues this one.
            if (j + 1 < records.size() && records[j + 1].first == records[j].last + 1
                && el[std::size_t(records[j + 1].first)].kind != Element::Line
                && (records[j + 1].C > 0) == (records[i].C > 0))
                ++j;
            else
                break;
        }
        if (!matched) {
            const Element& e = el[std::size_t(records[i].first)];
            throw UserError(QStringLiteral("由元素推算的交点（%1起，X=%2，Y=%3）在 <AlignPIs> 中找不到相符的 PI%4：元素与交点数据不一致，没有导入。")
                                .arg(named(e), fieldNumber(records[i].ip.X, 3), fieldNumber(records[i].ip.Y, 3),
                                     p < pis.size() ? QStringLiteral("（应为“%1”）").arg(pis[p].second) : QString()));
        }
        ++p;
        i = j + 1;
    }
    if (p < pis.size())
        throw UserError(QStringLiteral("<AlignPIs> 中的 PI“%1”（X=%2，Y=%3）没有对应的曲线元素：元素与交点数据不一致，没有导入。")
                            .arg(pis[p].second, fieldNumber(pis[p].first.X, 3), fieldNumber(pis[p].first.Y, 3)));
}

// An alignment given by its PIs alone (the IP method of Chinese design
// documents): each interior PI's curve from its InSpiral, Curve1 and
// OutSpiral; deflections from the PI coordinates; tangent lengths and the
// arc length from the curve; stations along the tangents from `staStart`
// at the first PI. `ends` receives the first and last PI with their
// stations.
std::vector<IpRecord> recordsFromPis(const Node& alignPis, const landxml::Units& units, double staStart,
                                     std::vector<PrintedPoint>& ends)
{
    std::vector<const Node*> nodes;
    std::vector<Pt> p;
    for (const Node& a : alignPis.children)
        if (a.name == u"AlignPI" && a.child(u"PI")) {
            nodes.push_back(&a);
            p.push_back(point(a, u"PI", units.metres));
        }
    if (p.size() < 2)
        throw UserError(QStringLiteral("没有平面线形（<CoordGeom>），<AlignPIs> 中也不足两个交点。"));
    std::vector<IpRecord> records;
    Pt from = p.front();
    double cursor = staStart;
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
        const Node& a = *nodes[k];
        const QString name = QStringLiteral("交点“%1”").arg(a.child(u"PI")->attribute(u"name"));
        if (a.child(u"Curve2") || a.child(u"ConnSpiral"))
            throw UserError(QStringLiteral("%1是复曲线（Curve2、ConnSpiral）：请以 <CoordGeom> 的元素导出后再导入。").arg(name));
        const double azIn = azimuth(p[k - 1], p[k]), azOut = azimuth(p[k], p[k + 1]);
        const double C = reduced(azOut - azIn);
        if (std::fabs(C) / AA >= 180 || std::cos(C) <= -1 + 1e-12)
            throw UserError(QStringLiteral("%1的转角达到或超过 180°，线路参数表无法表示。").arg(name));
        IpRecord r;
        r.first = r.last = int(k);
        r.C = C;
        r.O = azIn;
        r.ip = p[k];
        auto element = [&](QStringView wrapper) -> const Node* {
            const Node* w = a.child(wrapper);
            return w && !w->children.empty() ? &w->children.front() : nullptr;
        };
        const Node* curve = element(u"Curve1");
        const Node* in = element(u"InSpiral");
        const Node* out = element(u"OutSpiral");
        for (const Node* spiral : {in, out}) {
            if (!spiral)
                continue;
            const QString type = spiral->attribute(u"spiType").trimmed();
            if (!type.isEmpty() && type != u"clothoid")
                throw UserError(QStringLiteral("%1的缓和曲线类型为“%2”，线路参数表只能表示回旋线（clothoid）。").arg(name, shownText(type)));
        }
        if (curve)
            r.R = std::fabs(number(*curve, u"radius", units.metres));
        else if (in)
            r.R = spiralRadius(*in, u"radiusEnd", units.metres);
        else if (out)
            r.R = spiralRadius(*out, u"radiusStart", units.metres);
        const int t = C > 0 ? 1 : -1;
        if (curve && rotation(*curve) != 0 && rotation(*curve) != t)
            throw UserError(QStringLiteral("%1的曲线转向（rot）与交点坐标给出的转向相反。").arg(name));
        if (in) {
            r.Ls1 = number(*in, u"length", units.metres);
            r.R1Ls1 = spiralRadius(*in, u"radiusStart", units.metres);
            r.R2Ls1 = r.R;
        }
        if (out) {
            r.Ls2 = number(*out, u"length", units.metres);
            r.R1Ls2 = r.R;
            r.R2Ls2 = spiralRadius(*out, u"radiusEnd", units.metres);
        }
        if (r.R > 0) {
            const std::optional<CurveElements> e = elementsOf(r);
            if (!e || e->q < 0)
                throw UserError(QStringLiteral("%1的半径和缓和曲线长与转角不能组成曲线（缓和曲线转过的角度大于转角）。").arg(name));
            r.T1 = e->T1;
            r.T2 = e->T2;
            r.q = e->q;
            if (curve && curve->has(u"length") && std::fabs(number(*curve, u"length", units.metres) - r.q) > 0.01)
                throw UserError(QStringLiteral("%1的圆曲线长 %2 与交点坐标、半径推算的 %3 不符。")
                                    .arg(name, fieldNumber(number(*curve, u"length", units.metres), 4), fieldNumber(r.q, 4)));
        } else if (std::fabs(C) < 1e-9) {
            continue;   // a PI on a straight line
        }
        r.Z = cursor + length(p[k] - from) - r.T1;
        if (r.Z < cursor - 0.001)
            throw UserError(QStringLiteral("%1的曲线与前一交点的曲线重叠（切线长之和大于交点间距）。").arg(name));
        records.push_back(r);
        from = p[k] + r.T2 * along(azOut);
        cursor = r.Z + r.Ls1 + r.q + r.Ls2;
    }
    ends.push_back({QStringLiteral("AlignPI"), QStringLiteral("Start"), staStart, p.front().X, p.front().Y});
    ends.push_back({QStringLiteral("AlignPI"), QStringLiteral("End"), cursor + length(p.back() - from), p.back().X, p.back().Y});
    if (records.empty()) {
        IpRecord straight;
        straight.Z = staStart;
        straight.O = azimuth(p.front(), p.back());
        straight.ip = p.front();
        records.push_back(straight);
    }
    return records;
}

// The displayed station of a continuous one, for a table cell.
double displayedFor(const StationEquations& dl, double continuous, const QString& what)
{
    const DisplayedStation d = dl.displayed(continuous);
    if (d.repeated)
        throw UserError(QStringLiteral("%1的桩号 %2 落在长链的重复段内，参数表中的桩号无法与断链前的同号桩区分，没有导入。")
                            .arg(what, displayedNotation(d)));
    return d.station;
}

QStringList pinLines(const std::vector<IpRecord>& records, const std::vector<Element>& el, const StationEquations& dl)
{
    QStringList lines;
    int seq = 0;
    for (const IpRecord& r : records) {
        double O = std::fmod(r.O, 2 * kTruePi);
        if (O < 0)
            O += 2 * kTruePi;
        // Degrees whose radians, formed with the engine's AA, are the true
        // angles: the engine then walks the file's very directions.
        lines.append(recordLine({QString::number(++seq), fieldAngle(r.C / AA), fieldNumber(r.Ls1), fieldNumber(r.R1Ls1),
                                 fieldNumber(r.R2Ls1), fieldNumber(r.Ls2), fieldNumber(r.R1Ls2), fieldNumber(r.R2Ls2),
                                 fieldNumber(r.T1), fieldNumber(r.T2), fieldNumber(r.q), fieldNumber(r.R),
                                 fieldNumber(displayedFor(dl, r.Z,
                                                          el.empty() ? QStringLiteral("交点%1").arg(seq)
                                                                     : named(el[std::size_t(r.first)]))),
                                 fieldAngle(O / AA),
                                 fieldNumber(r.ip.X), fieldNumber(r.ip.Y)}));
    }
    return lines;
}

// The engine run over the records must give back every point the file
// prints.
void checkReproduced(const QStringList& pin, const StationEquations& dl, std::vector<PrintedPoint>& printed)
{
    DesignTable table = landxml::continuousHorizontalTable(
        parseTableLines(QStringList{QStringLiteral("LandXML")} + pin, TableKind::Pin, QStringLiteral("LandXML")), dl);
    for (const PrintedPoint& p : printed) {
        const ZcxResult z = ZCX(p.station, 0, 0, table);
        const double off = std::hypot(z.X - p.X, z.Y - p.Y);
        if (off > kJoinTolerance)
            throw UserError(QStringLiteral("按导入的交点参数在桩号 %1 算出的位置与文件中 %2 的%3点相差 %4 mm：元素之间不相切或数据不一致，没有导入。")
                                .arg(stationNotation(p.station), p.element,
                                     p.end == u"Start" ? QStringLiteral("起") : QStringLiteral("终"),
                                     fieldNumber(off * 1000, 1)));
    }
}

struct Equations {
    StationEquations dl;
    QStringList lines;
    double offset = 0;   // internal station minus continuous distance
};

Equations readEquations(const Node& alignment, double metres)
{
    Equations out;
    std::vector<StationEquation> equations;
    std::vector<std::pair<double, const Node*>> internal;
    for (const Node& n : alignment.children) {
        if (n.name != u"StaEquation")
            continue;
        StationEquation e;
        e.back = number(n, u"staBack", metres);
        e.ahead = number(n, u"staAhead", metres);
        e.remark = n.attribute(u"desc").left(kFieldWidth).trimmed();
        if (!encodableInGbk(e.remark))
            e.remark.clear();
        e.row = int(equations.size()) + 1;
        equations.push_back(e);
        internal.emplace_back(n.has(u"staInternal") ? number(n, u"staInternal", metres) : std::nan(""), &n);
    }
    if (equations.empty())
        return out;
    try {
        out.dl = StationEquations::fromEquations(equations);
    } catch (const UserError& e) {
        throw UserError(QStringLiteral("<StaEquation>：") + e.message());
    }
    if (!std::isnan(internal.front().first))
        out.offset = internal.front().first - equations.front().back;
    for (std::size_t i = 0; i < equations.size(); ++i) {
        const double given = internal[i].first;
        const double ours = out.dl.continuous(DisplayedStation{equations[i].back, false}) + out.offset;
        if (!std::isnan(given) && std::fabs(given - ours) > 0.001)
            throw UserError(QStringLiteral("第%1行 <StaEquation> 的 staInternal=%2 与断链前后桩号推算的连续里程 %3 不符。")
                                .arg(internal[i].second->line)
                                .arg(fieldNumber(given / metres, 4), fieldNumber(ours / metres, 4)));
        out.lines.append(recordLine({QString::number(i + 1), fieldNumber(equations[i].back),
                                     fieldNumber(equations[i].ahead), equations[i].remark}));
    }
    return out;
}

struct Vip {
    double sta = 0;       // continuous
    double elevation = 0;
    const Node* node = nullptr;
};

QStringList shuLines(const Node& profAlign, double metres, const Equations& eq)
{
    std::vector<Vip> vips;
    for (const Node& n : profAlign.children) {
        if (n.name != u"PVI" && n.name != u"ParaCurve" && n.name != u"CircCurve" && n.name != u"UnsymParaCurve")
            continue;
        const QStringList parts = n.text.simplified().split(u' ', Qt::SkipEmptyParts);
        bool okS = false, okH = false;
        const double s = parts.value(0).toDouble(&okS), h = parts.value(1).toDouble(&okH);
        if (!okS || !okH)
            throw UserError(QStringLiteral("第%1行 <%2> “%3”不是“桩号 高程”。").arg(n.line).arg(n.name, shownText(n.text)));
        vips.push_back({s * metres - eq.offset, h * metres, &n});
    }
    QStringList lines;
    for (std::size_t i = 0; i < vips.size(); ++i) {
        const Vip& v = vips[i];
        const QString what = QStringLiteral("<%1>（桩号 %2）").arg(v.node->name, stationNotation(v.sta));
        auto grade = [&](std::size_t a, std::size_t b) {
            const double run = vips[b].sta - vips[a].sta;
            if (!(run > 0))
                throw UserError(QStringLiteral("%1与前一变坡点桩号相同或更小：变坡点须按桩号从小到大排列。").arg(
                    QStringLiteral("<%1>（桩号 %2）").arg(vips[b].node->name, stationNotation(vips[b].sta))));
            return (vips[b].elevation - vips[a].elevation) / run;
        };
        const double gIn = i > 0 ? grade(i - 1, i) : (vips.size() > 1 ? grade(0, 1) : 0);
        const double gOut = i + 1 < vips.size() ? grade(i, i + 1) : gIn;
        const double dg = std::fabs(gOut - gIn);
        double R = 0, T = 0;
        const Node& n = *v.node;
        double L = 0;
        if (n.name == u"UnsymParaCurve") {
            const double in = number(n, u"lengthIn", metres), out = number(n, u"lengthOut", metres);
            if (std::fabs(in - out) > 1e-6)
                throw UserError(QStringLiteral("%1是不对称竖曲线（前长 %2，后长 %3），竖曲线参数表只能表示对称竖曲线，没有导入。")
                                    .arg(what, fieldNumber(in, 4), fieldNumber(out, 4)));
            L = in + out;
        } else if (n.name == u"ParaCurve") {
            L = number(n, u"length", metres);
        }
        if (n.name == u"CircCurve") {
            // Chinese design documents tabulate a vertical curve by its
            // radius and T = R * |grade change| / 2; the engine's parabola
            // of that radius is the curve they stake.
            R = std::fabs(number(n, u"radius", metres));
            T = R * dg / 2;
        } else if (L > 0 && dg > 0) {
            R = L / dg;
            T = L / 2;
        }
        lines.append(recordLine({QString::number(i + 1), fieldNumber(displayedFor(eq.dl, v.sta, what), 6),
                                 fieldNumber(v.elevation, 6), fieldNumber(R, 6), fieldNumber(T, 6), fieldNumber(T, 6),
                                 fieldNumber(gIn * 100, 8), fieldNumber(gOut * 100, 8)}));
    }
    return lines;
}

} // namespace

std::vector<LandXmlAlignmentInfo> landXmlAlignments(const QByteArray& xml, const QString& shownName)
{
    const landxml::Document document = landxml::parseDocument(xml, shownName);
    const landxml::Units units = landxml::readUnits(document.units);
    std::vector<LandXmlAlignmentInfo> out;
    for (const Node& a : document.alignments)
        out.push_back({a.attribute(u"name"), a.attribute(u"length").toDouble() * units.metres});
    return out;
}

ImportedRoute importLandXml(const QByteArray& xml, const QString& alignment, const QString& shownName)
{
    const landxml::Document document = landxml::parseDocument(xml, shownName);
    const landxml::Units units = landxml::readUnits(document.units);
    if (document.alignments.empty())
        throw UserError(QStringLiteral("文件“%1”中没有线路（<Alignment>）。").arg(shownName));
    const Node* chosen = nullptr;
    QStringList names;
    for (const Node& a : document.alignments) {
        names.append(a.attribute(u"name"));
        if (!alignment.isEmpty() && a.attribute(u"name") == alignment)
            chosen = &a;
    }
    if (alignment.isEmpty() && document.alignments.size() == 1)
        chosen = &document.alignments.front();
    if (!chosen)
        throw UserError(alignment.isEmpty()
                            ? QStringLiteral("文件“%1”中有 %2 条线路：%3。请选定其中一条。").arg(shownName).arg(names.size()).arg(names.join(u'、'))
                            : QStringLiteral("文件“%1”中没有名为“%2”的线路；有：%3。").arg(shownName, alignment, names.join(u'、')));
    const Node& a = *chosen;
    ImportedRoute route;
    route.alignment = a.attribute(u"name");
    try {
        const Equations eq = readEquations(a, units.metres);
        route.dl = eq.lines;
        const Node* coordGeom = a.child(u"CoordGeom");
        const Node* pis = a.child(u"AlignPIs");
        if (!coordGeom && !pis)
            throw UserError(QStringLiteral("没有平面线形（<CoordGeom> 或 <AlignPIs>）。"));
        const double staStart = (a.has(u"staStart") ? number(a, u"staStart", units.metres) : 0) - eq.offset;
        std::vector<Element> elements;
        std::vector<IpRecord> records;
        if (coordGeom) {
            elements = readElements(*coordGeom, units, staStart + eq.offset, eq.offset, eq.dl);
            records = ipRecords(elements);
            if (pis)
                checkAlignPis(*pis, records, elements, units.metres);
            for (const Element& e : elements) {
                route.printed.push_back({e.tag, QStringLiteral("Start"), e.sta, e.start.X, e.start.Y});
                route.printed.push_back({e.tag, QStringLiteral("End"), e.sta + e.length, e.end.X, e.end.Y});
            }
        } else {
            records = recordsFromPis(*pis, units, staStart, route.printed);
        }
        if (records.size() > std::size_t(kMaxRecords))
            throw UserError(QStringLiteral("交点多于 %1 个，平曲线参数表容纳不下。").arg(kMaxRecords));
        route.pin = pinLines(records, elements, eq.dl);
        checkReproduced(route.pin, eq.dl, route.printed);

        if (const Node* profile = a.child(u"Profile")) {
            int aligned = 0;
            for (const Node& p : profile->children) {
                if (p.name != u"ProfAlign")
                    continue;
                if (++aligned == 1)
                    route.shu = shuLines(p, units.metres, eq);
            }
            if (aligned > 1)
                route.notes.append(QStringLiteral("文件有 %1 条设计纵断面，只导入了第一条“%2”。")
                                       .arg(aligned)
                                       .arg(profile->child(u"ProfAlign")->attribute(u"name")));
            if (route.shu.size() > kMaxRecords)
                throw UserError(QStringLiteral("变坡点多于 %1 个，竖曲线参数表容纳不下。").arg(kMaxRecords));
        }
        if (route.shu.isEmpty())
            route.notes.append(QStringLiteral("文件没有设计纵断面（<ProfAlign>），竖曲线参数表为空。"));
        if (a.child(u"Superelevation") || a.child(u"CrossSects"))
            route.notes.append(QStringLiteral("超高和路基宽度未导入：这两张表保持为空，请按设计文件填写。"));
    } catch (const UserError& e) {
        throw UserError(QStringLiteral("线路“%1”：%2").arg(route.alignment, e.message()));
    }
    return route;
}

ImportedRoute readLandXmlFile(const QString& path, const QString& alignment)
{
    return importLandXml(readFileWhole(path), alignment, shownPath(path));
}

void addImportedRoute(const QString& FilePosition, const QString& name, const ImportedRoute& route)
{
    RouteCatalogue catalogue(FilePosition);
    catalogue.read();
    const QString trimmed = name.trimmed();
    switch (catalogue.add(trimmed)) {
    case RouteCatalogue::AddResult::Empty:
        throw UserError(QStringLiteral("请输入新线路的名称。"));
    case RouteCatalogue::AddResult::Duplicate:
        throw UserError(QStringLiteral("线路“%1”已经存在：请换一个名称，已有的线路不会被覆盖。").arg(trimmed));
    case RouteCatalogue::AddResult::Added:
        break;
    }
    try {
        const std::pair<TableKind, const QStringList*> tables[] = {
            {TableKind::Pin, &route.pin}, {TableKind::Shu, &route.shu}, {TableKind::Dl, &route.dl}};
        for (const auto& [kind, records] : tables) {
            if (records->isEmpty())
                continue;
            const QStringList lines = readGbkLines(routeTableFile(FilePosition, trimmed, kind));
            saveTable(FilePosition, trimmed, kind, QStringList{lines.value(0)} + *records);
        }
        // What was written must load as the route.
        loadRouteTables(FilePosition, trimmed);
    } catch (...) {
        const int index = int(catalogue.entries().indexOf(trimmed));
        try {
            catalogue.remove(index);
        } catch (const UserError&) {
        }
        throw;
    }
}

} // namespace quarvane
