/*
 * Replaces a font family the desktop lacks with one of its own and sets character heights in
 * pixels. setPixelFont sends the widget's current font through designFont first, so the family is
 * settled before the size goes on.
 */
#include "DesignFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>

namespace quivvo {

QFont designFont(const QFont& requested)
{
    const QString family = requested.family();
    if (family.isEmpty() || QFontDatabase::hasFamily(family)) {
        return requested;
    }
    QFont font = requested;
    static const QString lightSuffix = QStringLiteral(" Light");
    if (family.compare(QStringLiteral("Consolas"), Qt::CaseInsensitive) == 0) {
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    } else if (family.endsWith(lightSuffix, Qt::CaseInsensitive)) {
        // Without "Segoe UI Light", this tries "Segoe UI", then the general face; the weight set
        // below keeps either light.
        const QString base = family.chopped(lightSuffix.size());
        font.setFamily(QFontDatabase::hasFamily(base) ? base : QGuiApplication::font().family());
        font.setWeight(QFont::Light);
    } else {
        font.setFamily(QGuiApplication::font().family());
    }
    return font;
}

void setPixelFont(QWidget* widget, int pixelSize)
{
    QFont font = designFont(widget->font());
    font.setPixelSize(pixelSize);
    widget->setFont(font);
}

} // namespace quivvo
