// A LandXML file: its bytes read as 导入LandXML reads a chosen file. Either
// it is refused with a message, or its tables load as a route, every number
// in them finite, and the route writes back to LandXML.
#include "fuzz_support.h"

#include "interchange/landxml_export.h"
#include "interchange/landxml_import.h"
#include "route/route_tables.h"
#include "text/user_error.h"

using namespace quarvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ImportedRoute route;
    try {
        route = importLandXml(fuzz::bytesOf(data, size), QString(), QStringLiteral("线路.xml"));
    } catch (const UserError& e) {
        if (e.message().isEmpty())
            fuzz::broken(QStringLiteral("a refusal without a message"));
        return 0;
    }
    for (const QStringList* lines : {&route.pin, &route.shu, &route.dl})
        for (const QString& line : *lines)
            fuzz::expectFinite(line, QStringLiteral("a table record"));
    RouteTables tables;
    try {
        const QString caption = QStringLiteral("caption");
        tables.yaosup = parseTableLines(QStringList{caption} + route.pin, TableKind::Pin, caption);
        tables.yaosus = parseTableLines(QStringList{caption} + route.shu, TableKind::Shu, caption);
        tables.dl = StationEquations::fromTableLines(QStringList{caption} + route.dl, caption);
    } catch (const UserError& e) {
        fuzz::broken(QStringLiteral("an imported route does not load: ") + e.message());
    }
    try {
        // A spiral's infinite radius is written "INF", as the schema wants;
        // no other number may be.
        QString xml = QString::fromUtf8(exportLandXml(tables, QStringLiteral("线路")));
        xml.replace(QStringLiteral("=\"INF\""), QStringLiteral("=\"\""));
        fuzz::expectFinite(xml, QStringLiteral("the exported file"));
    } catch (const UserError&) {
        // A route the export refuses (curves that overlap) says why.
    }
    return 0;
}
