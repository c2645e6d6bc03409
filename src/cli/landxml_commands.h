#pragma once

// The command line's LandXML commands:
//   import-landxml FILE [--alignment NAME] [--as ROUTE]
//   export-landxml ROUTE -o FILE

#include "cli/command_line.h"
#include "route/route_tables.h"

#include <functional>

namespace quarvane {

bool isLandXmlCommand(const QString& command);

// Checks a LandXML command's operands and options; the usage error
// otherwise.
std::optional<CliRequest> checkLandXmlRequest(CliRequest request, CliUsageError* error);

// The usage lines of the two commands.
QString landXmlUsage();

// Runs a LandXML command; `loadRoute` loads a route named on the command
// line (a catalogue name or the path of its table files). Throws UserError
// for input it cannot use; nothing is written then.
CliResult runLandXmlCommand(const CliRequest& request, const QString& appDir,
                            const std::function<RouteTables(const QString& appDir, const QString& route)>& loadRoute);

} // namespace quarvane
