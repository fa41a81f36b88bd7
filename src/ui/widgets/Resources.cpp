/*
 * Registers the resources compiled into the library once, then serves the application icon, icons
 * by path and the sans and serif fonts. Each icon function calls load() first, so callers need no
 * set-up order.
 */
#include "Resources.h"

#include <QFile>

// Q_INIT_RESOURCE is called from a function outside the namespace, as the macro cannot be used
// inside one.
static void initCompiledResources() {
    Q_INIT_RESOURCE(resources);
}

namespace Resources {

void load() {
    // The function-local static is initialised only on the first call. The comma operator runs the
    // registration and yields true.
    static const bool loaded = (initCompiledResources(), true);
    Q_UNUSED(loaded);
}

QIcon applicationIcon() {
    load();
    QIcon result;
    // Sizes missing from the resources are skipped; with none present, the icon is null.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/vezha-%1.png").arg(size);
        if (QFile::exists(path))
            result.addFile(path, QSize(size, size));
    }
    return result;
}

QIcon icon(const QString& path) {
    load();
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

static QFont font(const QStringList& families, int pixelSize, bool bold) {
    QFont f;
    // Qt uses the first family in the list that is installed.
    f.setFamilies(families);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Liberation fonts share the widths of the Windows fonts, so texts fit the designed sizes.
QFont sansFont(int pixelSize, bool bold) {
    return font({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                 QStringLiteral("DejaVu Sans")},
                pixelSize, bold);
}

QFont serifFont(int pixelSize, bool bold) {
    return font({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                 QStringLiteral("DejaVu Serif")},
                pixelSize, bold);
}

} // namespace Resources
