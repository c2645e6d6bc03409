#include "draw/draw_command.h"

#include "cli/command_line.h"
#include "draw/drawing_export.h"
#include "draw/plan_model.h"
#include "draw/profile_model.h"
#include "interchange/cass_points.h"
#include "inverse/coordinate_file.h"
#include "route/route_catalogue.h"
#include "route/route_tables.h"
#include "stakeout/forward_screen.h"
#include "text/fields.h"
#include "text/user_error.h"

#include <QDir>
#include <QFileInfo>

namespace quarvane {
namespace {

struct DrawRequest {
    QString command;     // plan, profile
    QString route;
    QString output;
    QString points;
    QString from, to;
    QString appDir;
    bool continuous = false;   // stations typed and labelled as continuous distance
};

std::optional<DrawRequest> parse(const QStringList& args, QString* error)
{
    DrawRequest r;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& into, const QString& missing) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                *error = missing;
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == QStringLiteral("-o")) {
            if (!value(r.output, QStringLiteral("-o 后面需要文件名（.svg、.png 或 .pdf）。")))
                return std::nullopt;
        } else if (a == QStringLiteral("--points")) {
            if (!value(r.points, QStringLiteral("--points 后面需要测点文件名。")))
                return std::nullopt;
        } else if (a == QStringLiteral("--from")) {
            if (!value(r.from, QStringLiteral("--from 后面需要起点桩号。")))
                return std::nullopt;
        } else if (a == QStringLiteral("--to")) {
            if (!value(r.to, QStringLiteral("--to 后面需要终点桩号。")))
                return std::nullopt;
        } else if (a == QStringLiteral("--app-dir")) {
            if (!value(r.appDir, QStringLiteral("--app-dir 后面需要一个目录。")))
                return std::nullopt;
        } else if (a == QStringLiteral("--continuous")) {
            r.continuous = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            *error = QStringLiteral("命令 %1 不认识选项“%2”。").arg(positional.value(0, QStringLiteral("plan")), a);
            return std::nullopt;
        } else {
            positional.append(a);
        }
    }
    r.command = positional.value(0);
    if (positional.size() != 2) {
        *error = QStringLiteral("命令 %1 需要 1 个参数（线路），给了 %2 个。").arg(r.command).arg(positional.size() - 1);
        return std::nullopt;
    }
    r.route = positional[1];
    if (r.output.isEmpty()) {
        *error = QStringLiteral("命令 %1 需要 -o 文件（.svg、.png 或 .pdf）。").arg(r.command);
        return std::nullopt;
    }
    if (!drawingFormatOf(r.output)) {
        *error = QStringLiteral("无法从文件名“%1”判断图的格式：请用扩展名 .svg、.png 或 .pdf。").arg(r.output);
        return std::nullopt;
    }
    if (r.from.isEmpty() != r.to.isEmpty()) {
        *error = QStringLiteral("--from 和 --to 要一起给出。");
        return std::nullopt;
    }
    return r;
}

} // namespace

bool isDrawCommand(const QStringList& args)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QStringLiteral("-o") || a == QStringLiteral("--app-dir") || a == QStringLiteral("--points")
            || a == QStringLiteral("--from") || a == QStringLiteral("--to")) {
            ++i;
            continue;
        }
        if (a.startsWith(u'-') && a.size() > 1)
            continue;
        return a == QStringLiteral("plan") || a == QStringLiteral("profile");
    }
    return false;
}

CliResult runDrawCommand(const QStringList& args, const QString& executableDir)
{
    CliResult result;
    QString error;
    const std::optional<DrawRequest> request = parse(args, &error);
    if (!request) {
        result.status = 2;
        result.err = error;
        return result;
    }
    const QString appDir = request->appDir.isEmpty() ? executableDir : QDir(request->appDir).absolutePath();
    try {
        StandaloneWorkspace s;
        s.tables = loadCommandRoute(appDir, request->route, request->continuous);
        std::optional<std::pair<double, double>> stations;
        if (!request->from.isEmpty()) {
            const double from = s.tables.dl.continuousOf(request->from, QStringLiteral("--from"));
            const double to = s.tables.dl.continuousOf(request->to, QStringLiteral("--to"));
            if (!(to > from))
                throw UserError(QStringLiteral("--to 的桩号 %1 须大于 --from 的桩号 %2。").arg(request->to, request->from));
            stations = std::pair{from, to};
        }
        if (!request->points.isEmpty()) {
            const QStringList lines = readPointFile(request->points);
            Workspace w = s.workspace();
            MeasuredPoint screen;
            InverseState state;
            const CoordinateRun run = runCoordinateLines(lines, screen, w, state,
                                                         isCassFile(request->points) ? splitCassLine : splitPointLine);
            result.err = run.summary(int(run.skipped.size()));
        }
        const QString name = QFileInfo(request->route).fileName();
        const DrawingFormat format = *drawingFormatOf(request->output);
        QByteArray bytes;
        if (request->command == QStringLiteral("plan")) {
            PlanDrawing drawing = planDrawing(s.tables, stations);
            if (!drawing.hasRoute())
                throw UserError(QStringLiteral("线路“%1”的平曲线参数表没有交点，无法画平面图。").arg(name));
            drawing.results = resultsOverlay(s.jieguo, s.tables.dl);
            bytes = planFile(drawing, format,
                             QStringLiteral("%1 平面图 %2～%3")
                                 .arg(name, s.tables.dl.notation(drawing.first), s.tables.dl.notation(drawing.last)));
        } else {
            ProfileDrawing drawing = profileDrawing(s.tables, stations);
            if (!drawing.hasProfile())
                throw UserError(QStringLiteral("线路“%1”的竖曲线参数表没有变坡点，无法画纵断面图。").arg(name));
            drawing.results = resultsOverlay(s.jieguo, s.tables.dl);
            bytes = profileFile(drawing, format,
                                QStringLiteral("%1 纵断面图 %2～%3")
                                    .arg(name, s.tables.dl.notation(drawing.first), s.tables.dl.notation(drawing.last)));
        }
        writeDrawingFile(request->output, bytes);
    } catch (const std::exception& e) {
        result.status = 1;
        result.err = messageOf(e);
    }
    return result;
}

} // namespace quarvane
