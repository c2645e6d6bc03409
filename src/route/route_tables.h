#pragma once

// A route's four tables in memory and in their files.
//
// File format, shared by the four kinds: GBK text, CR LF after every line.
// Line 1 is a caption line nobody reads; every further line is a record of
// N fields of exactly 14 characters each (trimmed text, blanks after it).

#include "route/design_table.h"
#include "route/station_equations.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quarvane {

// The current route's tables: horizontal intersection points, vertical
// intersection points, superelevation transitions, subgrade sections.
struct RouteTables {
    DesignTable yaosup{TableKind::Pin};
    DesignTable yaosus{TableKind::Shu};
    DesignTable yaosuc{TableKind::Cho};
    DesignTable yaosul{TableKind::Lbp};
    // The station equations of the optional fifth table; none when the
    // route has no such file or only its caption line.
    StationEquations dl;

    DesignTable& table(TableKind kind);
    void clear();
};

// The values that name the route being worked on: its name and its four
// table file names.
struct RouteNames {
    QString XLming;
    QString XLpin, XLshu, XLcho, XLlbp;

    static RouteNames of(const QString& name);
};

// A file of a route, 线路参数/<name><extension>; throws as tableFile does.
QString routeFile(const QString& FilePosition, const QString& name, const QString& extension);

// The table file of a route: 线路参数/<name><extension>. Throws UserError
// when the name is not one a route can have (checkRouteName): such a name,
// from a catalogue edited by hand, could lead out of 线路参数.
QString tableFile(const QString& FilePosition, const QString& name, TableKind kind);

// The table file of a route to read or write: tableFile, and when the file
// exists it must be a regular file; a link may lead only to a file inside
// 线路参数. Throws UserError naming the file otherwise.
QString routeTableFile(const QString& FilePosition, const QString& name, TableKind kind);

// The equations table of a route, 线路参数/<name>.dl, checked as
// routeTableFile checks the other four.
QString equationTableFile(const QString& FilePosition, const QString& name);

// The equations of a table file; none when the file does not exist. Throws
// UserError as StationEquations::fromTableLines and readGbkLines do.
StationEquations readEquationFile(const QString& path);

// Reads one table file into a table of its kind: the caption line is
// skipped, line k+1 becomes row k, field j the characters 14(j-1)+1..14j
// with trailing blanks removed; empty lines after the last record are no
// records. Throws UserError naming the file when it is missing, unreadable,
// not GBK, without a caption line, holds an empty line between records or
// more than 600 records; naming table, row and field when a value is too
// large to compute with (above 1e10, or infinite) or a record's station is
// smaller than the one before it (.pin field 13, .shu field 2, the start
// and end stations of .cho and .lbp).
//
// The tables hold stations as the design documents print them; the engine
// works in continuous distance. With equations (`dl` not empty) every
// station cell is converted once, here: its displayed station (a number,
// or station notation; the prime ' marks a long chain's second occurrence,
// a bare station is the first) is replaced by its continuous distance, and
// the order is checked in continuous distance. A station inside a short
// chain's gap, or one that is no station, is refused naming the cell and
// the equation. The files and the editors keep what was typed. Without
// equations the cells stay exactly as read.
DesignTable readTableFile(const QString& path, TableKind kind, const StationEquations& dl = {});

// The table of a file's lines already read, by the rules of readTableFile;
// `shownName` is the file name its messages give.
DesignTable parseTableLines(const QStringList& lines, TableKind kind, const QString& shownName);
DesignTable parseTableLines(const QStringList& lines, TableKind kind, const QString& shownName,
                            const StationEquations& dl);

// The station columns of a table (fields counted from 1): the stations the
// design documents print, which the equations map.
std::vector<int> stationColumns(TableKind kind);

// Loads the route's equations table when there is one, then its four files
// with their stations in continuous distance (readTableFile).
// All or nothing: the result is returned only when every file was read, so a
// caller that assigns it keeps its previous tables on any error.
RouteTables loadRouteTables(const QString& FilePosition, const QString& XLming);

// Loads the four files <base>.pin, <base>.shu, <base>.cho and <base>.lbp of
// a route kept anywhere (the path of its table files without extension),
// and <base>.dl when it exists.
RouteTables loadRouteTablesAt(const QString& base);

// Writes an editor's list back to the route's file of that kind: every
// non-empty line in list order, the caption line (line 0) first. Written to a
// temporary file and renamed into place.
void saveTable(const QString& FilePosition, const QString& XLming, TableKind kind,
               const QStringList& lines);

} // namespace quarvane
