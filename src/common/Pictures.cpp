#include "Pictures.h"

#include "QuivvoError.h"

#include <QEvent>
#include <QFile>
#include <QLabel>

namespace quivvo {

namespace {

constexpr qreal sharpRatio = 2;

/** Keeps a label's picture in the rendering for the screen it is on. */
class PictureFollower final : public QObject {
public:
    PictureFollower(QLabel* label, QString path) : QObject(label), m_label(label), m_path(std::move(path))
    {
        label->installEventFilter(this);
    }

    void show() { m_label->setPixmap(picture(m_path, m_label->devicePixelRatioF())); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::ScreenChangeInternal &&
            !qFuzzyCompare(m_label->pixmap().devicePixelRatio(), wantedRatio())) {
            show();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    qreal wantedRatio() const { return m_label->devicePixelRatioF() > 1 ? sharpRatio : 1; }

    QLabel* m_label;
    QString m_path;
};

} // namespace

QString picturePathFor(const QString& path, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1) {
        return path;
    }
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype end = dot > slash ? dot : path.size();
    const QString sharp = path.left(end) + QStringLiteral("@2x") + path.mid(end);
    return QFile::exists(sharp) ? sharp : path;
}

QPixmap picture(const QString& path, qreal devicePixelRatio)
{
    // Qt reads the ratio from the file's "@2x", so the picture keeps its size in the layout.
    QPixmap pixmap(picturePathFor(path, devicePixelRatio));
    if (pixmap.isNull()) {
        throw QuivvoError(QStringLiteral("The picture %1 is missing from the program").arg(path));
    }
    return pixmap;
}

void showPicture(QLabel* label, const QString& path)
{
    (new PictureFollower(label, path))->show();
}

} // namespace quivvo
