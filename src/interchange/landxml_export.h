#pragma once

// A route's tables written as a LandXML 1.2 alignment, for design programs
// and field controllers:
// - <CoordGeom>: every record of the horizontal table as its Line (the
//   tangent before it), Spiral, Curve and Spiral elements, each with its
//   station (staStart), length, radii, turning sense (rot) and its Start,
//   End and PI points (a Curve also its Center), points computed by the
//   engine itself; a Line from the route's first station and one to its
//   last where the route runs beyond its curves;
// - <AlignPIs>: the route's start, every record's IP, the route's end;
// - <Profile><ProfAlign>: the vertical table's VIPs, as PVI or symmetric
//   ParaCurve of length 2 T1 (the engine's curve: T1 on both sides);
// - <StaEquation>s of the station equations.
// Stations in the file are internal stations, the continuous distance the
// engine works in: the tables are taken as the route loader puts them in
// use (their stations mapped through the route's equations), and the
// equations are written as <StaEquation>s with their displayed stations.
// Directions (dir, dirStart, dirEnd) are written in decimal degrees
// counter-clockwise from north, the convention the schema documents;
// readers should rely on the points.
//
// Reading the file back with importLandXml gives the same tables (to 0.1
// mm) for a route whose records are consistent, as the route check judges.

#include "route/route_tables.h"

#include <QByteArray>
#include <QString>

namespace quarvane {

// The route `name`'s tables, as loaded (stations in continuous distance),
// as a LandXML document. Throws UserError naming the record when the horizontal
// table is empty, a record's curve overlaps the next one, or two records
// do not join.
QByteArray exportLandXml(const RouteTables& tables, const QString& name);

// Writes the export to `path`, atomically.
void writeLandXmlFile(const QString& path, const RouteTables& tables, const QString& name);

} // namespace quarvane
