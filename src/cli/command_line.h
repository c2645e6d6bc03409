#pragma once

#include "route/route_tables.h"

// The command line `quarvane-cli`: its arguments read into a request, and
// the commands run over the same code the window's buttons run.

#include <QString>
#include <QStringList>
#include <optional>

namespace quarvane {

struct CliRequest {
    QString appDir;          // empty: the directory holding the executable
    QString command;         // "routes", "point", "stake", "help"
    QStringList operands;    // the command's positional arguments
    QString left, right;     // --left, --right
    QString medianLeft, medianRight;   // --median L,R
    QString output;          // -o FILE
    QString alignment;       // import-landxml --alignment NAME
    QString as;              // import-landxml --as ROUTE
    QString type;            // --type xls|et|txt|csv|dat
    QString file;            // locate --file FILE
    QString format;          // locate --format cass|xy: the file's layout, else by its extension
    QStringList points;      // locate --point X,Y[,H], in order
    bool keypoints = false;  // stake --keypoints: the key stations inside the run too
    bool continuous = false; // --continuous: stations typed and printed as continuous distance,
                             // the route's equations set aside
};

// A usage error: the message and exit status 2.
struct CliUsageError {
    QString message;
};

// Reads the arguments (without the program name). Returns the request or
// the usage error.
std::optional<CliRequest> parseCommandLine(const QStringList& args, CliUsageError* error);

// The tables of the route a command names: a name from the catalogue under
// `appDir`, else the path of its table files without extension. With
// `continuous` the equations are set aside once the tables hold continuous
// distance, so stations are typed and printed as continuous distance.
// Throws UserError naming ROUTE when there is no such route.
RouteTables loadCommandRoute(const QString& appDir, const QString& route, bool continuous = false);

// The usage text, with an example of every command on the demo route.
QString cliUsage();

struct CliResult {
    int status = 0;
    QByteArray out;          // standard output
    QString err;             // standard error: messages, skipped lines
};

// Runs a request. Bad input gives status 1 and a message naming the
// argument; nothing is written then.
CliResult runCommandLine(const CliRequest& request, const QString& executableDir);

} // namespace quarvane
