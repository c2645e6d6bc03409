#pragma once

// The window's side of LandXML: the dialogs of 工具 → 导入LandXML and
// 导出LandXML. Each asks and returns the answer; an empty answer is a
// cancelled dialog.

#include <QString>
#include <QStringList>

class QWidget;

namespace quarvane {

// The open dialog for a LandXML file.
QString askLandXmlFile(QWidget* parent);
// Which alignment of a file that holds several.
QString askAlignment(QWidget* parent, const QStringList& names);
// The new route's name, offered as `suggested`.
QString askRouteName(QWidget* parent, const QString& suggested);
// The save dialog for the export of `route`.
QString askLandXmlSaveFile(QWidget* parent, const QString& route);

} // namespace quarvane
