#pragma once

// The drawing commands of `quarvane-cli`:
//   plan ROUTE -o FILE.(svg|png|pdf) [--points FILE] [--from S --to S]
//   profile ROUTE -o FILE.(svg|png|pdf) [--points FILE] [--from S --to S]
// They render the drawings of the plan and profile windows headless. They
// need a QGuiApplication (fonts, images); the command line's main makes one
// for them only.

#include "cli/command_line.h"

#include <QString>
#include <QStringList>

namespace quarvane {

// True when the arguments ask for a drawing command (the first argument
// that is no option is "plan" or "profile").
bool isDrawCommand(const QStringList& args);

// Runs the command. Status 2 with a usage message for arguments that do not
// make a command, 1 with a message for input that cannot be drawn (nothing
// is written then), 0 when the file was written.
CliResult runDrawCommand(const QStringList& args, const QString& executableDir);

} // namespace quarvane
