#include "cli/command_line.h"

#include "check/key_points.h"
#include "check/route_check.h"
#include "cli/landxml_commands.h"
#include "interchange/cass_points.h"
#include "inverse/coordinate_file.h"
#include "inverse/measured_point.h"
#include "route/route_catalogue.h"
#include "route/route_tables.h"
#include "stakeout/batch.h"
#include "stakeout/result_saving.h"
#include "stakeout/single_point.h"
#include "structure/structure_screen.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include <QDir>
#include <QFileInfo>

namespace quarvane {
namespace {

// In the order of the save dialog's types: the index + 1 is the filter index.
const QStringList kTypes = {QStringLiteral("xls"), QStringLiteral("et"), QStringLiteral("txt"), QStringLiteral("csv"),
                            QStringLiteral("dat")};
const QStringList kFormats = {QStringLiteral("cass"), QStringLiteral("xy")};

struct Command {
    const char* name;
    int operands;
    bool stakes;   // takes --left, --right, --median
    bool saves;    // takes -o, --type
};
const Command kCommands[] = {{"routes", 0, false, false}, {"point", 2, true, true}, {"stake", 4, true, true},
                             {"locate", 1, false, true},  {"structure", 7, false, true},
                             {"check", 1, false, false},  {"keypoints", 1, false, true}};

// The forward screens' workspace, without a window.
using Session = StandaloneWorkspace;

// The session of a run. It is made once and kept for the life of the
// process: the command line ends right after its one run, and taking down
// 60000 rows of results would only delay the exit.
Session& freshSession()
{
    static Session* session = nullptr;
    if (session)
        *session = Session();
    else
        session = new Session();
    return *session;
}

// The lines as the saved text has them: each ended by CR LF, in UTF-8.
QByteArray textLines(const QStringList& lines)
{
    // Encoded line by line: the whole text is never held twice.
    QByteArray out;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    out.reserve(size);
    for (const QString& line : lines) {
        appendUtf8(out, line);
        out += "\r\n";
    }
    return out;
}

// The save dialog's answer the request stands for.
SaveChoice saveChoice(const CliRequest& request)
{
    return SaveChoice{request.output, int(kTypes.indexOf(request.type)) + 1};
}

void checkNumber(const QString& text, const char* argument)
{
    if (!fullNumber(text))
        throw UserError(QStringLiteral("%1：“%2”不是数字。").arg(QLatin1String(argument), text));
}


// A station operand: a number without equations (as ever), a displayed
// station with them (station notation and the prime allowed; a station in
// a short chain's gap refused naming the equation).
void checkStation(const QString& text, const char* argument, const StationEquations& dl)
{
    if (dl.empty() || text.trimmed().isEmpty())
        checkNumber(text, argument);
    else
        typedStation(text, QLatin1String(argument), dl);
}

} // namespace

QString cliUsage()
{
    return QStringLiteral(
        "用法: quarvane-cli [--app-dir 目录] 命令 参数 ...\n"
        "\n"
        "Quarvane 的命令行，计算与窗口程序的按钮相同。\n"
        "\n"
        "选项:\n"
        "  --app-dir 目录   应用目录（含 temp、线路参数），默认为程序所在目录\n"
        "  --continuous     桩号按连续里程输入和输出，不按线路的断链表换算（用于与其他软件对照；\n"
        "                   check 仍检查断链表）\n"
        "  -h, --help       显示本说明\n"
        "\n"
        "命令:\n"
        "  routes\n"
        "      列出线路目录中的线路，每行一个。\n"
        "      例: quarvane-cli routes\n"
        "\n"
        "  point 线路 桩号 [--left 左边距] [--right 右边距] [--median 左,右]\n"
        "      单点计算：中桩和左右边桩的坐标与设计高程，如同“单点计算”的 计 算、确 定。\n"
        "      例: quarvane-cli point 演示线路 1234.5 --left 12.5 --right 12.5 --median 1.5,1.5\n"
        "\n"
        "  stake 线路 起点桩号 终点桩号 间距 [--left 左边距] [--right 右边距] [--median 左,右] [--keypoints]\n"
        "      批量计算：从起点桩号起按间距计算到终点桩号之前，如同“批量计算”的 计 算。\n"
        "      --keypoints 如同勾选“含主点”：范围内各曲线主点（ZH HY QZ YH HZ）按桩号插入，并算终点桩号。\n"
        "      例: quarvane-cli stake 演示线路 0 1000 20 --left 12.5 --right 12.5\n"
        "\n"
        "  locate 线路 (--file 测点文件 [--format cass|xy] | --point X,Y[,高程] ...)\n"
        "      桩号反查：测点的桩号、偏距、设计高程、填挖高度、路基设计宽和放样偏差，\n"
        "      如同“坐标读取”（文件每行“点名,X,Y[,高程]”）或“坐标输入”的 计 算、确 定。\n"
        "      扩展名为 .dat 的文件（或 --format cass）按 CASS 格式读：每行“点名,编码,Y,X[,高程]”，\n"
        "      先东后北；--format xy 则不论扩展名按“点名,X,Y[,高程]”读。测点离线路很远而X、Y对调后\n"
        "      都在线路附近时，在标准错误上提示坐标顺序可能弄反了。\n"
        "      读不了的行在标准错误上说明；至少读入一个点时退出状态为 0。\n"
        "      例: quarvane-cli locate 演示线路 --file 演示线路测点.txt\n"
        "      例: quarvane-cli locate 演示线路 --file 全站仪.dat -o 反查.xls\n"
        "      例: quarvane-cli locate 演示线路 --point 3426599.27,509836.662,244.5\n"
        "\n"
        "  structure 线路 桩号 右夹角 左轴线长 右轴线长 宽度1 宽度2\n"
        "      结构物计算：中心点、轴线两端和四个角点的坐标（右夹角为 度.分秒）。\n"
        "      例: quarvane-cli structure 演示线路 2300 75.3 12 12 3 3\n"
        "\n"
        "  check 线路\n"
        "      线路检查：由交点坐标、半径、缓和曲线长等推算应有的转角、切线长、圆曲线长、起点桩号、\n"
        "      起点方位，检查竖曲线、超高和路基参数表前后是否一致；每条问题写明表、行、字段、\n"
        "      填写值和相符值。无问题时退出状态为 0，有问题时为 1（只有提示时仍为 0）。\n"
        "      例: quarvane-cli check 演示线路\n"
        "\n"
        "  keypoints 线路\n"
        "      直曲表：各交点的转角、半径、缓和曲线长、切线长、曲线长、外距、ZH HY QZ YH HZ 桩号、\n"
        "      直线长、方位角，及各主点坐标。\n"
        "      例: quarvane-cli keypoints 演示线路 -o 直曲表.xls\n"
        "\n"
        "  plan 线路 -o 文件.svg|png|pdf [--points 测点文件] [--from 桩号 --to 桩号]\n"
        "      平面图：中线（直线、缓和曲线、圆曲线分色）、交点与切线、主点、20 m 刻度与百米桩号、断链；\n"
        "      给 --points 时画出各测点，按放样偏差着色。\n"
        "      例: quarvane-cli plan 演示线路 -o 平面图.svg --points 演示线路测点.txt\n"
        "  profile 线路 -o 文件.svg|png|pdf [--points 测点文件] [--from 桩号 --to 桩号]\n"
        "      纵断面图：设计纵坡线、变坡点（桩号、高程、R、T）、竖曲线、坡度与坡长，及测点实测高程。\n"
        "      例: quarvane-cli profile 演示线路 -o 纵断面图.pdf --from K1+000 --to K3+000\n"
        "\n")
        + landXmlUsage() + QStringLiteral(
        "  线路是线路目录中的线路名称，或线路参数文件的路径（不含扩展名，如 data/线路参数/演示线路）。\n"
        "  线路有断链表时，桩号按设计文件上的桩号输入和输出（可写作 3120.5 或 K3+120.500）：短链跳过的\n"
        "  桩号不存在；长链重复段的第二次出现加“'”，如 K3+120.000'（不加为第一次出现）。\n"
        "  不给 -o 时，结果以“保 存”为 TEXT 时写出的文本（UTF-8）写到标准输出。\n"
        "  -o 文件 [--type xls|et|txt|csv|dat]  如同“保 存”那样保存到文件；不给 --type 时按扩展名。\n"
        "      dat 为 CASS 点文件“点名,编码,Y,X,高程”：中桩名如 K1+234.500（编码 中桩），边桩名如\n"
        "      K1+234.500Z12.5、K1+234.500Y12.5（左桩、右桩），测点保留文件中的点名，结构物点编码为点位，\n"
        "      直曲表为各主点（编码 ZH、HY 等）；可直接导入 RTK 手簿或全站仪。\n"
        "      例: quarvane-cli stake 演示线路 0 1000 20 --left 12.5 --right 12.5 -o 放样.dat\n"
        "\n"
        "退出状态: 0 成功，1 输入有误（不写任何文件），2 用法错误。\n");
}

RouteTables loadCommandRoute(const QString& appDir, const QString& route, bool continuous)
{
    RouteCatalogue catalogue(appDir);
    catalogue.read();
    RouteTables tables;
    if (catalogue.entries().contains(route))
        tables = loadRouteTables(appDir, route);
    else if (QFileInfo::exists(route + QStringLiteral(".pin")))
        tables = loadRouteTablesAt(route);
    else
        throw UserError(QStringLiteral("ROUTE：找不到线路“%1”：它不在线路目录中，也不是线路参数文件的路径（不含扩展名）。")
                            .arg(shownText(route)));
    if (continuous)
        tables.dl = StationEquations();
    return tables;
}

std::optional<CliRequest> parseCommandLine(const QStringList& args, CliUsageError* error)
{
    CliRequest r;
    auto fail = [&](const QString& message) {
        error->message = message;
        return std::nullopt;
    };
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        if (a == QStringLiteral("-h") || a == QStringLiteral("--help")) {
            r.command = QStringLiteral("help");
            return r;
        }
        if (a == QStringLiteral("--app-dir")) {
            if (!value(r.appDir))
                return fail(QStringLiteral("--app-dir 后面需要一个目录。"));
        } else if (a == QStringLiteral("--left")) {
            if (!value(r.left))
                return fail(QStringLiteral("--left 后面需要左边距。"));
        } else if (a == QStringLiteral("--right")) {
            if (!value(r.right))
                return fail(QStringLiteral("--right 后面需要右边距。"));
        } else if (a == QStringLiteral("--median")) {
            QString pair;
            if (!value(pair) || pair.count(u',') != 1)
                return fail(QStringLiteral("--median 后面需要“左,右”两个中分带宽度。"));
            r.medianLeft = pair.section(u',', 0, 0);
            r.medianRight = pair.section(u',', 1, 1);
        } else if (a == QStringLiteral("-o")) {
            if (!value(r.output) || r.output.isEmpty())
                return fail(QStringLiteral("-o 后面需要文件名。"));
        } else if (a == QStringLiteral("--file")) {
            if (!value(r.file) || r.file.isEmpty())
                return fail(QStringLiteral("--file 后面需要测点文件名。"));
        } else if (a == QStringLiteral("--point")) {
            QString point;
            if (!value(point) || point.isEmpty())
                return fail(QStringLiteral("--point 后面需要“X,Y”或“X,Y,高程”。"));
            r.points.append(point);
        } else if (a == QStringLiteral("--format")) {
            if (!value(r.format) || !kFormats.contains(r.format))
                return fail(QStringLiteral("--format 只能是 cass 或 xy。"));
        } else if (a == QStringLiteral("--alignment")) {
            if (!value(r.alignment) || r.alignment.isEmpty())
                return fail(QStringLiteral("--alignment 后面需要 LandXML 文件中的线路名。"));
        } else if (a == QStringLiteral("--as")) {
            if (!value(r.as) || r.as.trimmed().isEmpty())
                return fail(QStringLiteral("--as 后面需要新线路的名称。"));
        } else if (a == QStringLiteral("--keypoints")) {
            r.keypoints = true;
        } else if (a == QStringLiteral("--continuous")) {
            r.continuous = true;
        } else if (a == QStringLiteral("--type")) {
            if (!value(r.type) || !kTypes.contains(r.type))
                return fail(QStringLiteral("--type 只能是 xls、et、txt、csv 或 dat。"));
        } else if (a.startsWith(u'-') && a.size() > 1 && !fullNumber(a)) {
            return fail(QStringLiteral("不认识的选项“%1”。").arg(a));
        } else {
            positional.append(a);
        }
    }
    if (positional.isEmpty())
        return fail(QStringLiteral("缺少命令。"));
    r.command = positional.takeFirst();
    r.operands = positional;
    if (isLandXmlCommand(r.command))
        return checkLandXmlRequest(r, error);
    if (!r.alignment.isEmpty() || !r.as.isEmpty())
        return fail(QStringLiteral("--alignment 和 --as 只用于 import-landxml。"));
    for (const Command& c : kCommands) {
        if (r.command != QLatin1String(c.name))
            continue;
        if (r.operands.size() != c.operands)
            return fail(QStringLiteral("命令 %1 需要 %2 个参数，给了 %3 个。").arg(r.command).arg(c.operands).arg(r.operands.size()));
        const bool stakeOptions = !r.left.isEmpty() || !r.right.isEmpty() || !r.medianLeft.isEmpty()
            || !r.medianRight.isEmpty();
        if (!c.stakes && stakeOptions)
            return fail(QStringLiteral("命令 %1 不带 --left、--right 或 --median。").arg(r.command));
        if (!c.saves && (!r.output.isEmpty() || !r.type.isEmpty()))
            return fail(QStringLiteral("命令 %1 不带 -o 或 --type。").arg(r.command));
        if (r.keypoints && r.command != QStringLiteral("stake"))
            return fail(QStringLiteral("--keypoints 只用于 stake。"));
        const bool locating = r.command == QStringLiteral("locate");
        if (!locating && (!r.file.isEmpty() || !r.points.isEmpty()))
            return fail(QStringLiteral("--file 和 --point 只用于 locate。"));
        if (locating && r.file.isEmpty() == r.points.isEmpty())
            return fail(QStringLiteral("locate 需要 --file 文件，或一个以上的 --point X,Y[,高程]（二者选一）。"));
        if (!r.format.isEmpty() && r.file.isEmpty())
            return fail(QStringLiteral("--format 只用于 locate --file。"));
        if (!r.type.isEmpty() && r.output.isEmpty())
            return fail(QStringLiteral("--type 要与 -o 一起使用。"));
        if (!r.output.isEmpty() && r.type.isEmpty()) {
            const QString suffix = QFileInfo(r.output).suffix().toLower();
            if (!kTypes.contains(suffix))
                return fail(QStringLiteral("无法从文件名“%1”判断保存类型：请用 --type xls|et|txt|csv|dat。").arg(r.output));
            r.type = suffix;
        }
        return r;
    }
    return fail(QStringLiteral("不认识的命令“%1”。").arg(r.command));
}

CliResult runCommandLine(const CliRequest& request, const QString& executableDir)
{
    CliResult result;
    if (request.command == QStringLiteral("help")) {
        result.out = cliUsage().toUtf8();
        return result;
    }
    const QString appDir = request.appDir.isEmpty() ? executableDir : QDir(request.appDir).absolutePath();
    try {
        if (isLandXmlCommand(request.command))
            return runLandXmlCommand(request, appDir,
                                     [](const QString& dir, const QString& route) { return loadCommandRoute(dir, route); });
        if (request.command == QStringLiteral("routes")) {
            RouteCatalogue catalogue(appDir);
            catalogue.read();
            for (const QString& name : catalogue.entries())
                if (!name.isEmpty())
                    result.out += (name + u'\n').toUtf8();
            return result;
        }
        if (request.command == QStringLiteral("check")) {
            RouteTables tables;
            try {
                tables = loadCommandRoute(appDir, request.operands[0]);
            } catch (const UserError& e) {
                // A route the loader refuses is itself a finding.
                result.status = 1;
                result.out = (e.message() + u'\n').toUtf8();
                return result;
            }
            const std::vector<Finding> findings = checkRoute(tables);
            result.out = (findingLines(findings).join(u'\n') + u'\n').toUtf8();
            result.status = errorCount(findings) > 0 ? 1 : 0;
            return result;
        }
        if (request.command == QStringLiteral("keypoints")) {
            const RouteTables tables = loadCommandRoute(appDir, request.operands[0], request.continuous);
            const KeyPointTable table = keyPointTable(tables.yaosup, tables.dl);
            if (request.output.isEmpty())
                result.out = textLines(keyPointTextLines(table));
            else
                saveKeyPoints(table, saveChoice(request));
            return result;
        }
        Session& s = freshSession();
        s.tables = loadCommandRoute(appDir, request.operands[0], request.continuous);
        if (!request.medianLeft.isEmpty() || !request.medianRight.isEmpty()) {
            checkNumber(request.medianLeft, "--median");
            checkNumber(request.medianRight, "--median");
            s.Text13[1] = request.medianLeft;
            s.Text13[3] = request.medianRight;
        }
        if (!request.left.isEmpty())
            checkNumber(request.left, "--left");
        if (!request.right.isEmpty())
            checkNumber(request.right, "--right");
        Workspace w = s.workspace();
        if (request.command == QStringLiteral("locate")) {
            CoordinateRun run;
            {
                // The file's lines are let go before the results are written.
                QStringList lines;
                PointSplitter split = splitPointLine;
                if (!request.file.isEmpty()) {
                    lines = readPointFile(request.file);
                    if (request.format == QStringLiteral("cass")
                        || (request.format.isEmpty() && isCassFile(request.file)))
                        split = splitCassLine;
                } else {
                    int k = 0;
                    for (const QString& point : request.points)
                        lines.append(QStringLiteral("--point%1,").arg(++k) + point);
                }
                MeasuredPoint screen;
                InverseState state;
                run = runCoordinateLines(lines, screen, w, state, split);
            }
            if (!request.file.isEmpty() || !run.skipped.empty() || run.notRecorded > 0 || !run.outside.empty()
                || run.swappedFar > 0)
                result.err = run.summary(int(run.skipped.size()));
            if (run.read == 0) {
                result.status = 1;
                return result;
            }
            if (request.output.isEmpty()) {
                measuredTextLines(s.jieguo, [&](const QString& line) {
                    appendUtf8(result.out, line);
                    result.out += "\r\n";
                });
            } else if (!saveAsCassPoints(s.jieguo, RecordedLayout::Measured, saveChoice(request))) {
                saveMeasuredResults(appDir, s.jieguo, saveChoice(request));
            }
            return result;
        }
        if (request.command == QStringLiteral("structure")) {
            StructureScreen screen;
            for (int k = 0; k < 6; ++k)
                screen.Text11[std::size_t(6 + k)] = request.operands[1 + k];
            screen.jiegoucomp(w);
            result.err = screen.notice;
            screen.jiegouok(w);
            if (request.output.isEmpty()) {
                result.out = textLines(structureTextExport(s.jieguo));
            } else if (!saveAsCassPoints(s.jieguo, RecordedLayout::Structure, saveChoice(request))) {
                saveStructureResults(appDir, s.jieguo, saveChoice(request));
            }
            return result;
        }
        if (request.command == QStringLiteral("point")) {
            checkStation(request.operands[1], "STATION", s.tables.dl);
            SinglePoint single;
            single.Text1[6] = request.operands[1];
            single.Text1[14] = request.left;
            single.Text1[20] = request.right;
            single.comp1(w);
            single.ok11(w);
            result.err = single.notice;
        } else {
            checkStation(request.operands[1], "FROM", s.tables.dl);
            checkStation(request.operands[2], "TO", s.tables.dl);
            checkNumber(request.operands[3], "STEP");
            Batch batch;
            batch.Text4[5] = request.operands[1];
            batch.Text4[6] = request.operands[2];
            batch.Text4[7] = request.operands[3];
            batch.Text4[8] = request.left;
            batch.Text4[9] = request.right;
            batch.withKeyPoints = request.keypoints;
            batch.comp2(w);
            result.err = batch.notice;
        }
        if (request.output.isEmpty()) {
            result.out = textLines(forwardTextExport(s.jieguo).lines);
        } else if (!saveAsCassPoints(s.jieguo, RecordedLayout::Forward, saveChoice(request))) {
            saveForwardResults(appDir, s.jieguo, saveChoice(request));
        }
    } catch (const std::exception& e) {
        result.status = 1;
        result.out.clear();
        result.err = messageOf(e);
    }
    return result;
}

} // namespace quarvane
