#include "cli/landxml_commands.h"

#include "interchange/landxml_export.h"
#include "interchange/landxml_import.h"
#include "route/route_catalogue.h"

#include <QFileInfo>

namespace quarvane {

bool isLandXmlCommand(const QString& command)
{
    return command == u"import-landxml" || command == u"export-landxml";
}

std::optional<CliRequest> checkLandXmlRequest(CliRequest r, CliUsageError* error)
{
    auto fail = [&](const QString& message) {
        error->message = message;
        return std::nullopt;
    };
    if (r.operands.size() != 1)
        return fail(QStringLiteral("命令 %1 需要 1 个参数，给了 %2 个。").arg(r.command).arg(r.operands.size()));
    if (!r.left.isEmpty() || !r.right.isEmpty() || !r.medianLeft.isEmpty() || !r.medianRight.isEmpty()
        || !r.file.isEmpty() || !r.points.isEmpty() || !r.format.isEmpty() || !r.type.isEmpty() || r.keypoints)
        return fail(QStringLiteral("命令 %1 只带 %2。")
                        .arg(r.command, r.command == u"import-landxml" ? QStringLiteral("--alignment 和 --as")
                                                                       : QStringLiteral("-o")));
    if (r.command == u"import-landxml") {
        if (!r.output.isEmpty())
            return fail(QStringLiteral("import-landxml 不带 -o：导入的线路加入线路目录。"));
    } else {
        if (!r.alignment.isEmpty() || !r.as.isEmpty())
            return fail(QStringLiteral("--alignment 和 --as 只用于 import-landxml。"));
        if (r.output.isEmpty())
            return fail(QStringLiteral("export-landxml 需要 -o 文件，如 -o 线路.xml。"));
    }
    return r;
}

QString landXmlUsage()
{
    return QStringLiteral(
        "  import-landxml 文件 [--alignment 线路名] [--as 新线路名]\n"
        "      导入 LandXML（1.0、1.1、1.2）中的一条线路为新线路：平面线形（直线、回旋线、圆曲线）成为\n"
        "      平曲线参数，设计纵断面成为竖曲线参数，断链成为断链表；超高和路基宽度表为空。\n"
        "      文件有多条线路时用 --alignment 选定；--as 给新线路命名（默认用文件中的名称），\n"
        "      已有的线路不会被覆盖。参数表不能表示的内容（非回旋线、不对称竖曲线、转角≥180° 等）\n"
        "      整条拒绝并说明元素和桩号。\n"
        "      例: quarvane-cli import-landxml 设计.xml --alignment 主线 --as 主线K0-K7\n"
        "\n"
        "  export-landxml 线路 -o 文件\n"
        "      把线路导出为 LandXML 1.2：平面元素（Line、Spiral、Curve，含起终点、圆心、交点、\n"
        "      桩号）、交点（AlignPIs）、纵断面（PVI、ParaCurve）和断链（StaEquation）。\n"
        "      例: quarvane-cli export-landxml 演示线路 -o 演示线路.xml\n"
        "\n");
}

CliResult runLandXmlCommand(const CliRequest& request, const QString& appDir,
                            const std::function<RouteTables(const QString&, const QString&)>& loadRoute)
{
    CliResult result;
    const QString& operand = request.operands.front();
    if (request.command == u"import-landxml") {
        const ImportedRoute route = readLandXmlFile(operand, request.alignment);
        const QString name = request.as.isEmpty() ? route.alignment.trimmed() : request.as.trimmed();
        addImportedRoute(appDir, name, route);
        result.out = QStringLiteral("已导入线路“%1”（文件中的“%2”）：%3 个交点，%4 个变坡点，%5 处断链。\n")
                         .arg(name, route.alignment)
                         .arg(route.pin.size())
                         .arg(route.shu.size())
                         .arg(route.dl.size())
                         .toUtf8();
        result.err = route.notes.join(u'\n');
    } else {
        const RouteTables tables = loadRoute(appDir, operand);
        RouteCatalogue catalogue(appDir);
        catalogue.read();
        const QString name = catalogue.entries().contains(operand) ? operand : QFileInfo(operand).fileName();
        writeLandXmlFile(request.output, tables, name);
    }
    return result;
}

} // namespace quarvane
