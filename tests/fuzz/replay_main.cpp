// Runs a fuzz target's code over files, as libFuzzer would run it over its
// corpus: each file's bytes once through LLVMFuzzerTestOneInput. A broken
// promise aborts, which fails the test; the file being run is named first.
// The arguments are files or directories of files (every regular file in
// them, in name order).
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Optional in a target, as libFuzzer has it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char* argv[])
{
    // A target may change the working directory when it starts.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int inputs = 0;
    for (const QString& arg : args) {
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            for (const QString& name : QDir(arg).entryList(QDir::Files, QDir::Name))
                files.append(arg + u'/' + name);
        } else {
            files.append(arg);
        }
        for (const QString& file : files) {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            std::fprintf(stderr, "run %s\n", qPrintable(file));
            std::fflush(stderr);
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
            ++inputs;
        }
    }
    std::fprintf(stderr, "%d inputs, every promise kept\n", inputs);
    return inputs > 0 ? 0 : 1;
}
