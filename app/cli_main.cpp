// quarvane-cli: the computations of the window program from the command
// line, over the same code.
#include "cli/command_line.h"
#include "draw/draw_command.h"
#include "text/process_setup.h"
#include "text/user_error.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

namespace {

void say(const QString& message)
{
    std::fputs(("quarvane-cli: " + message + "\n").toUtf8().constData(), stderr);
}

// Writes the results to standard output; false when they did not all get
// there (a full disk, a closed pipe, /dev/full): buffered output fails only
// when it is flushed, so the flush is checked too.
bool writeOut(const QByteArray& out)
{
    const bool written = std::fwrite(out.constData(), 1, std::size_t(out.size()), stdout) == std::size_t(out.size());
    return std::fflush(stdout) == 0 && written && !std::ferror(stdout);
}

int run()
{
    const QStringList args = QCoreApplication::arguments().mid(1);
    quarvane::CliUsageError usage;
    const auto request = quarvane::parseCommandLine(args, &usage);
    if (!request) {
        std::fputs(("quarvane-cli: " + usage.message + "\n\n" + quarvane::cliUsage()).toUtf8().constData(), stderr);
        return 2;
    }
    const quarvane::CliResult result = quarvane::runCommandLine(*request, QCoreApplication::applicationDirPath());
    const bool outputWhole = writeOut(result.out);
    if (!result.err.isEmpty())
        say(result.err);
    if (!outputWhole) {
        say(QStringLiteral("结果没有完整写到标准输出（磁盘已满，或输出已被关闭）。请改用 -o 文件保存。"));
        return 1;
    }
    return result.status;
}

} // namespace

// The drawing commands paint text and images: they run in a
// QGuiApplication, on the offscreen platform unless another is asked for,
// so they need no display.
// Qt's note that it made its own runtime directory is no news to the
// surveyor on a server without a desktop session; every other message
// goes where Qt sends it.
QtMessageHandler qtMessages = nullptr;

void quietRuntimeNote(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    qtMessages(type, context, message);
}

int runDrawing(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qtMessages = qInstallMessageHandler(quietRuntimeNote);
    QGuiApplication app(argc, argv);
    quarvane::reportFileSizeLimitAsError();
    const quarvane::CliResult result =
        quarvane::runDrawCommand(QCoreApplication::arguments().mid(1), QCoreApplication::applicationDirPath());
    if (result.status == 2) {
        std::fputs(("quarvane-cli: " + result.err + "\n\n" + quarvane::cliUsage()).toUtf8().constData(), stderr);
        return 2;
    }
    if (!result.err.isEmpty())
        say(result.err);
    return result.status;
}

int main(int argc, char* argv[])
{
    try {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args.append(QString::fromLocal8Bit(argv[i]));
        if (quarvane::isDrawCommand(args))
            return runDrawing(argc, argv);
        QCoreApplication app(argc, argv);
        quarvane::reportFileSizeLimitAsError();
        return run();
    } catch (const std::exception& e) {
        say(quarvane::messageOf(e));
        return 1;
    }
}
