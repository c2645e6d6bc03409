#pragma once

#include <QFont>

namespace quarvane {

// 宋体 where it is installed, else an installed CJK font, at a point size.
QFont songFont(double pointSize, bool bold = false);

// A fixed-pitch font in which a Chinese character is exactly two columns
// wide, for lists whose fields line up in columns.
QFont reportFont(double pointSize);

// The font of a text box that holds one 14-character field: the cells of
// the computing screens' grids and the boxes of the table editors. The
// fixed-pitch face of reportFont at kCellPoints, so that a field's 14
// characters, whatever they are, take one known width: 91 pixels at 96
// dots per inch, inside the about 100 pixels of text room of the narrowest
// cell. A Y coordinate with its zone prefix (39509836.662), a negative
// station or the far corner of a structure shows whole.
inline constexpr double kCellPoints = 10;
QFont cellFont(bool bold = false);

} // namespace quarvane
