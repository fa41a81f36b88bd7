#pragma once

#include <QFont>
#include <QIcon>
#include <QStringList>

// Pictures, icons and fonts the windows share.
namespace Resources {

// Makes the pictures compiled into the window library available; safe to call repeatedly.
void load();

QIcon applicationIcon();
QIcon icon(const QString& path); // an empty icon when the picture is missing

// The designed font, or a look-alike where it is not installed.
QFont sansFont(int pixelSize, bool bold = false);  // "MS Sans Serif"
QFont serifFont(int pixelSize, bool bold = false); // "Times New Roman"

} // namespace Resources
