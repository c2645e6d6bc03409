#include "interchange/landxml_view.h"

#include "widgets/dialog_memory.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace quarvane {
namespace {

const QString kFilter = QStringLiteral("LandXML(*.xml)");

// The folder of a chosen file is where the next dialog opens.
QString remembered(DialogMemory& memory, const QString& path)
{
    if (!path.isEmpty())
        memory.folder = QFileInfo(path).absolutePath();
    return path;
}

} // namespace

QString askLandXmlFile(QWidget* parent)
{
    DialogMemory& memory = openDialogMemory();
    return remembered(memory, QFileDialog::getOpenFileName(parent, QStringLiteral("导入LandXML"), memory.startFolder(),
                                                           kFilter + QStringLiteral(";;所有文件(*)")));
}

QString askAlignment(QWidget* parent, const QStringList& names)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, QStringLiteral("导入LandXML"),
                                                 QStringLiteral("文件中有 %1 条线路，请选择要导入的一条：").arg(names.size()),
                                                 names, 0, false, &ok);
    return ok ? chosen : QString();
}

QString askRouteName(QWidget* parent, const QString& suggested)
{
    bool ok = false;
    const QString name = QInputDialog::getText(parent, QStringLiteral("导入LandXML"),
                                               QStringLiteral("新线路的名称（已有的线路不会被覆盖）："), QLineEdit::Normal,
                                               suggested, &ok);
    return ok ? name.trimmed() : QString();
}

QString askLandXmlSaveFile(QWidget* parent, const QString& route)
{
    DialogMemory& memory = saveDialogMemory();
    return remembered(memory, QFileDialog::getSaveFileName(parent, QStringLiteral("导出LandXML"),
                                                           QDir(memory.startFolder()).filePath(route + QStringLiteral(".xml")),
                                                           kFilter));
}

} // namespace quarvane
