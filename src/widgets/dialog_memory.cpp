#include "widgets/dialog_memory.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace quarvane {

QString DialogMemory::startFolder() const
{
    if (!folder.isEmpty() && QDir(folder).exists())
        return folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    return QCoreApplication::applicationDirPath();
}

DialogMemory& saveDialogMemory()
{
    static DialogMemory memory;
    return memory;
}

DialogMemory& openDialogMemory()
{
    static DialogMemory memory;
    return memory;
}

} // namespace quarvane
