// quarvane-cli plan and profile: the drawing written whole to the file the
// name asks for, or nothing written and a message that names the argument.
#include "draw/draw_command.h"
#include "draw/svg_reading.h"

#include "support/app_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace quarvane {
namespace {

using test::AppDir;

CliResult run(const AppDir& dir, QStringList args)
{
    args.prepend(dir.path());
    args.prepend(QStringLiteral("--app-dir"));
    return runDrawCommand(args, QString());
}

TEST(DrawCommand, IsToldFromTheOtherCommands)
{
    EXPECT_TRUE(isDrawCommand({QStringLiteral("plan"), QStringLiteral("r")}));
    // An option's value is no command, even a folder named plan.
    EXPECT_TRUE(isDrawCommand({QStringLiteral("--app-dir"), QStringLiteral("plan"), QStringLiteral("profile")}));
    EXPECT_FALSE(isDrawCommand({QStringLiteral("--app-dir"), QStringLiteral("plan"), QStringLiteral("routes")}));
    EXPECT_FALSE(isDrawCommand({QStringLiteral("point"), QStringLiteral("plan"), QStringLiteral("1")}));
}

TEST(DrawCommand, DrawsThePlanWithTheFilesPoints)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    const QString points = dir.file(QStringLiteral("测点.txt"));
    QFile::copy(QStringLiteral(QUARVANE_DATA_DIR) + QStringLiteral("/演示线路测点.txt"), points);
    const QString svg = dir.file(QStringLiteral("平面图.svg"));
    const CliResult r = run(dir, {QStringLiteral("plan"), QStringLiteral("演示线路"), QStringLiteral("-o"), svg,
                                  QStringLiteral("--points"), points});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const test::SvgContent content = test::readSvg(file.readAll());
    EXPECT_TRUE(content.error.isEmpty());
    EXPECT_GE(content.rects.size(), 64u);

    for (const char* name : {"纵断面图.pdf", "纵断面图.png"}) {
        const QString out = dir.file(QString::fromUtf8(name));
        const CliResult p = run(dir, {QStringLiteral("profile"), QStringLiteral("演示线路"), QStringLiteral("-o"), out,
                                      QStringLiteral("--from"), QStringLiteral("K1+000"), QStringLiteral("--to"),
                                      QStringLiteral("K3+000")});
        EXPECT_EQ(p.status, 0) << p.err.toStdString();
        EXPECT_GT(QFileInfo(out).size(), 1000) << name;
    }
}

// On the route with chains --from and --to are the documents' stations,
// a long chain's second occurrence primed; with --continuous they are
// distances along the road, where a prime means nothing and is refused.
TEST(DrawCommand, StationsAreTheDocumentsUnlessContinuousIsAsked)
{
    const QString route = QStringLiteral(QUARVANE_DATA_DIR) + QStringLiteral("/线路参数/演示线路断链");
    AppDir dir;
    const QString svg = dir.file(QStringLiteral("断链.svg"));
    const QStringList args = {QStringLiteral("plan"), route, QStringLiteral("-o"), svg, QStringLiteral("--from"),
                              QStringLiteral("K2+860'"), QStringLiteral("--to"), QStringLiteral("K3+000")};
    const CliResult shown = run(dir, args);
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(svg));
    QFile::remove(svg);
    const CliResult continuous = run(dir, args + QStringList{QStringLiteral("--continuous")});
    EXPECT_EQ(continuous.status, 1);
    EXPECT_TRUE(continuous.err.contains(QStringLiteral("--from"))) << continuous.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(svg));
}

TEST(DrawCommand, RefusesWhatItCannotDrawAndWritesNothing)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    const QString out = dir.file(QStringLiteral("图.svg"));
    struct Case {
        QStringList args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{QStringLiteral("plan"), QStringLiteral("演示线路")}, 2, "需要 -o"},
        {{QStringLiteral("plan"), QStringLiteral("演示线路"), QStringLiteral("-o"), dir.file(QStringLiteral("图.dxf"))}, 2, ".svg、.png 或 .pdf"},
        {{QStringLiteral("plan"), QStringLiteral("演示线路"), QStringLiteral("-o"), out, QStringLiteral("--from"), QStringLiteral("100")}, 2, "要一起给出"},
        {{QStringLiteral("plan"), QStringLiteral("演示线路"), QStringLiteral("-o"), out, QStringLiteral("--left"), QStringLiteral("1")}, 2, "不认识选项“--left”"},
        {{QStringLiteral("plan"), QStringLiteral("无此线路"), QStringLiteral("-o"), out}, 1, "找不到线路“无此线路”"},
        {{QStringLiteral("plan"), QStringLiteral("演示线路"), QStringLiteral("-o"), out, QStringLiteral("--from"), QStringLiteral("K2+000"),
          QStringLiteral("--to"), QStringLiteral("K1+000")}, 1, "须大于"},
        {{QStringLiteral("profile"), QStringLiteral("演示线路"), QStringLiteral("-o"), out, QStringLiteral("--from"), QStringLiteral("1x"),
          QStringLiteral("--to"), QStringLiteral("K1+000")}, 1, "--from"},
        {{QStringLiteral("plan"), QStringLiteral("演示线路"), QStringLiteral("-o"), out, QStringLiteral("--points"), dir.file(QStringLiteral("无.txt"))}, 1, "无.txt"},
    };
    for (const Case& c : cases) {
        const CliResult r = run(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out)) << c.args.join(u' ').toStdString();
    }
}

// The program itself, with no display and no platform asked for: it draws
// on the offscreen platform.
TEST(DrawCommand, TheProgramDrawsWithoutADisplay)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    const QString png = dir.file(QStringLiteral("平面图.png"));
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(QUARVANE_CLI_EXE),
              {QStringLiteral("--app-dir"), dir.path(), QStringLiteral("plan"), QStringLiteral("演示线路"), QStringLiteral("-o"), png});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == QByteArray("\x89PNG"));

    // A usage error exits with 2 and the usage text.
    cli.start(QStringLiteral(QUARVANE_CLI_EXE), {QStringLiteral("profile"), QStringLiteral("演示线路")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 2);
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("需要 -o 文件"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("profile 线路 -o 文件.svg|png|pdf"))) << err.toStdString();
}

} // namespace
} // namespace quarvane
