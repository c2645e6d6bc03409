#pragma once

// What the LandXML reader and writer share: the document as a small tree
// of elements (QtCore has no DOM), the file's units, and the numbers and
// angles of the tables' 14-character fields.

#include "route/design_table.h"
#include "route/station_equations.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamAttributes>
#include <vector>

namespace quarvane::landxml {

// One element: its local name (namespaces differ between 1.0, 1.1 and
// 1.2 and are ignored), attributes, text and children, and its line in the
// file for messages.
struct Node {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    std::vector<Node> children;
    qint64 line = 0;

    QString attribute(QStringView attributeName) const { return attributes.value(attributeName.toString()).toString(); }
    bool has(QStringView attributeName) const { return attributes.hasAttribute(attributeName.toString()); }
    // The first child of that name, or nullptr.
    const Node* child(QStringView childName) const;
};

// The parts of a LandXML document the reader uses: <Units> and every
// <Alignment>. Throws UserError naming `shownName` when the text is not
// well-formed XML or its root is not <LandXML>.
struct Document {
    Node units;            // empty name when the file has none
    std::vector<Node> alignments;
};
Document parseDocument(const QByteArray& xml, const QString& shownName);

// The declared units. Lengths are multiplied by `metres`; angles are read
// with `angleUnit`.
struct Units {
    double metres = 1;
    QString angleUnit = QStringLiteral("radians");
};
// Throws UserError for a linear or angle unit the reader does not know.
Units readUnits(const Node& units);

// An angle attribute in radians, read in the file's angle unit.
double angleRadians(const QString& text, const QString& angleUnit);

// A number for a table field: as many decimals (at most `maxDecimals`) as
// the 14 characters hold.
QString fieldNumber(double value, int maxDecimals = 8);
// Degrees as a packed ddd.mmss field, as many decimals of seconds as fit.
QString fieldAngle(double degrees);

// The horizontal table as the engine takes it: each record's curve-start
// station (field 13, displayed as the tables hold it) mapped to continuous
// distance through the route's station equations.
DesignTable continuousHorizontalTable(const DesignTable& yaosup, const StationEquations& dl);

} // namespace quarvane::landxml
