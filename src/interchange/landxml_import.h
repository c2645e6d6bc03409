#pragma once

// LandXML alignments (versions 1.0, 1.1 and 1.2) read into a route's
// tables: the same record lines a surveyor types into the editors, judged
// by the same loader and engine afterwards.
//
// What is taken from one <Alignment>:
// - <CoordGeom>: its Line, Curve and Spiral (clothoid) elements become
//   intersection-point records (.pin). One record holds one arc with its
//   entry and exit spirals: tangent - spiral - arc - spiral - tangent is one
//   IP. A spiral between two arcs (an egg-shaped transition) belongs to the
//   arc of the smaller radius, as the engine computes a partial spiral from
//   its smaller-radius end; its record's IP is where the tangents at the
//   record's two ends meet. Where the direction breaks at a Line's end (two
//   Lines, or a Line and an arc, meeting at an angle) the break becomes a
//   record of that deflection with no curve.
// - <AlignPIs>, where present beside <CoordGeom>: every record's IP, or the
//   IP of a run of records that turn the same way with no Line between
//   them, must be one of the file's PIs (within 10 mm): a file whose
//   elements and PIs disagree is refused. Without <CoordGeom> the records
//   are taken from the PIs themselves (the IP method): deflections from the
//   PI coordinates, each PI's InSpiral, Curve1 and OutSpiral for its curve,
//   stations along the tangents from the alignment's staStart.
// - <Profile>: the first <ProfAlign>, its PVIs with symmetric ParaCurve or
//   CircCurve, become vertical intersection points (.shu), grades from the
//   neighbouring PVIs.
// - <StaEquation>s become the station equations (断链表, .dl).
// The superelevation and subgrade tables stay as the templates have them.
//
// Units: <Units> gives the linear unit (metre, millimetre, centimetre,
// kilometre, foot, US survey foot) that every coordinate, length, radius,
// station and elevation is in, and the angle unit (radians, grads, decimal
// degrees, decimal dd.mm.ss) of the few angles used. Points are written
// "northing easting": X is the first number, Y the second, as in our own
// tables. Directions are taken from the points, never from `dir`
// attributes: files disagree on their convention (the schema says
// counter-clockwise from north, design programs write clockwise azimuths
// or angles from east).
//
// Stations: element and PVI stations are LandXML's internal stations, the
// continuous distance. The tables hold displayed stations, as design
// documents print them: each is mapped through the file's station
// equations.
//
// Refused, with a Chinese message naming the element and its station, and
// nothing imported: a spiral that is not a clothoid, an unsymmetric
// parabola, a deflection of 180 degrees or more, a spiral that belongs to
// no arc (no IP can be formed), elements that do not join, and a table the
// engine does not reproduce: every element's Start and End point is
// computed back from the records and must lie within 5 mm of the file's.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace quarvane {

struct LandXmlAlignmentInfo {
    QString name;
    double length = 0;   // metres, 0 when the file gives none
};

// The alignments of a LandXML file, in file order. Throws UserError naming
// `shownName` when the text is no LandXML.
std::vector<LandXmlAlignmentInfo> landXmlAlignments(const QByteArray& xml, const QString& shownName);

// A point the file prints for an element end, with its continuous station
// (metres), for checking the tables against the file.
struct PrintedPoint {
    QString element;     // "Spiral", "Curve", "Line"
    QString end;         // "Start" or "End"
    double station = 0;  // continuous
    double X = 0, Y = 0;
};

struct ImportedRoute {
    QString alignment;   // the <Alignment>'s name
    // Record lines (fields of 14 characters), without caption lines.
    QStringList pin, shu, dl;
    std::vector<PrintedPoint> printed;
    // What the file held that the tables do not take (said to the user).
    QStringList notes;
};

// Reads the alignment named `alignment` (empty: the file must hold exactly
// one). Throws UserError naming the file, and the element and its station
// where one is at fault.
ImportedRoute importLandXml(const QByteArray& xml, const QString& alignment, const QString& shownName);

// The same from a file.
ImportedRoute readLandXmlFile(const QString& path, const QString& alignment);

// Adds the route `name` to the catalogue of the application directory, its
// tables those of the import: all or nothing, a name already listed or
// files already in 线路参数 are refused and never replaced. Throws
// UserError.
void addImportedRoute(const QString& FilePosition, const QString& name, const ImportedRoute& route);

} // namespace quarvane
