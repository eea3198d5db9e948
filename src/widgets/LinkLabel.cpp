#include "LinkLabel.h"

#include "common/FocusFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

namespace quivvo {

namespace {

bool isActivationKey(const QKeyEvent& key)
{
    const int k = key.key();
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !key.isAutoRepeat() &&
           (k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter);
}

/** A screen reader's view of the link: its text as its name, and a press action that clicks it. */
class LinkLabelAccessible final : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        QString result = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && result.isEmpty()) {
            result = link()->text();
        }
        return result;
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction()) {
            if (link()->isEnabled()) {
                link()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString& actionName) const override
    {
        if (actionName == pressAction()) {
            // In the words of the user's language, as Qt's own translations name the keys.
            return {QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText),
                    QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }
};

QAccessibleInterface* linkLabelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()) && object != nullptr) {
        if (auto* link = qobject_cast<LinkLabel*>(object)) {
            return new LinkLabelAccessible(link);
        }
    }
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(linkLabelAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setCursor(Qt::PointingHandCursor);
    // A link on a page takes the focus from the keyboard; a label would not. By Tab only, so that a click leaves
    // the focus where it was, as it always has (a layout may ask for more).
    setFocusPolicy(Qt::TabFocus);
    // Drawn in the theme's highlight colour, whichever theme is active now or later.
    setForegroundRole(QPalette::Highlight);
    underline();
}

void LinkLabel::click()
{
    Q_EMIT clicked();
}

void LinkLabel::underline()
{
    if (!font().underline()) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        Q_EMIT clicked();
    }
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    noteKeyboardUse(*this);
    if (isActivationKey(*event)) {
        // Taken here, so that a dialog's Enter does not press its default button as well.
        event->accept();
        click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    update();
}

void LinkLabel::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    update();
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (showsKeyboardFocus(*this)) {
        QPainter painter(this);
        // One pixel: the link is only as tall as its text.
        paintFocusFrame(painter, *this, rect(), 1);
    }
}

void LinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A font given later (by a layout, say) is underlined too.
    if (event->type() == QEvent::FontChange) {
        underline();
    }
}

} // namespace quivvo
