#include "NumberBox.h"

#include "Accessibility.h"

#include <algorithm>
#include <limits>
#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace quivvo {

namespace {

// The spin buttons are 34 wide on a box 40 high, and keep that proportion at any size.
constexpr int spinButtonWidth = 34;
constexpr int layoutHeight = 40;
constexpr int defaultMaxLength = 2;

/** The typed digits as a number; one too long for an int saturates instead of wrapping or reading as 0. */
int parseDigits(const QString& text)
{
    if (text.isEmpty()) {
        return 0;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(number);
}

QToolButton* spinButton(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // A click passes the focus on to the box, that is to its text: it ends an edit in another box, as moving
    // the focus would, and never takes the focus away from this box's own text halfway through an edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(spinButtonWidth);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return button;
}

} // namespace

NumberBox::NumberBox(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_up(spinButton(Qt::UpArrow, this)),
      m_down(spinButton(Qt::DownArrow, this))
{
    m_edit->setObjectName(QStringLiteral("edit"));
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setAccessibleName(tr("Increase"));
    m_down->setAccessibleName(tr("Decrease"));

    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMaxLength(defaultMaxLength);
    // [0-9] rather than \d: other scripts' digits would pass the validator but not the conversion.
    m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edit));
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addLayout(buttons);

    connect(m_edit, &QLineEdit::textEdited, this, &NumberBox::typed);
    connect(m_up, &QToolButton::clicked, this, [this] { step(m_smallStep); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-qint64(m_smallStep)); });

    showValue();
    installAccessibility();
}

void NumberBox::setValue(int value)
{
    assign(value);
}

void NumberBox::setMinValue(int minValue)
{
    m_minValue = minValue;
    m_maxValue = std::max(m_maxValue, minValue);
    assign(m_value);
}

void NumberBox::setMaxValue(int maxValue)
{
    m_maxValue = maxValue;
    m_minValue = std::min(m_minValue, maxValue);
    assign(m_value);
}

void NumberBox::setSmallStep(int step)
{
    m_smallStep = step;
}

void NumberBox::setLargeStep(int step)
{
    m_largeStep = step;
}

int NumberBox::MaxLength() const
{
    // QLineEdit's own "no limit" is 32767.
    return m_edit->maxLength() == 32767 ? 0 : m_edit->maxLength();
}

void NumberBox::setMaxLength(int length)
{
    m_edit->setMaxLength(length > 0 ? length : 32767);
}

void NumberBox::setLoading(bool loading)
{
    m_loading = loading;
}

QSize NumberBox::sizeHint() const
{
    return {59, 20};
}

bool NumberBox::event(QEvent* event)
{
    // By the first showing the window has given the box its caption (the label whose buddy it is); the text,
    // which has the focus, is named like the box.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        m_edit->setAccessibleName(caption());
    }
    return QWidget::event(event);
}

QString NumberBox::caption() const
{
    if (!accessibleName().isEmpty()) {
        return accessibleName();
    }
    if (parentWidget() != nullptr) {
        for (const QLabel* label : parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == this) {
                QString text = label->text();
                return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            }
        }
    }
    return {};
}

void NumberBox::resizeEvent(QResizeEvent* event)
{
    const int buttonWidth = std::max(12, (spinButtonWidth * height() + layoutHeight / 2) / layoutHeight);
    m_up->setFixedWidth(buttonWidth);
    m_down->setFixedWidth(buttonWidth);
    QWidget::resizeEvent(event);
}

bool NumberBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
            step(m_smallStep);
            return true;
        case Qt::Key_Down:
            step(-qint64(m_smallStep));
            return true;
        case Qt::Key_PageUp:
            step(m_largeStep);
            return true;
        case Qt::Key_PageDown:
            step(-qint64(m_largeStep));
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Only the focus moving to another control ends the edit. The edit's own context menu takes the focus
        // for a moment, and a window that is deactivated keeps its focus control: both are no end of the edit,
        // and the second also comes while a window is torn down, when nobody must hear of a new value.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            leave();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NumberBox::step(qint64 delta)
{
    assign(qint64(m_value) + delta);
}

void NumberBox::assign(qint64 value)
{
    const int inRange = static_cast<int>(std::clamp<qint64>(value, m_minValue, m_maxValue));
    const bool changed = inRange != m_value;
    m_value = inRange;
    showValue();
    if (changed) {
        announceValue();
        report();
    }
}

void NumberBox::typed(const QString& text)
{
    // The typed number stands as typed until the box loses the focus: the user may be halfway through "12".
    const int before = m_value;
    m_value = parseDigits(text);
    updateButtons();
    if (m_value != before) {
        announceValue();
    }
    report();
}

void NumberBox::leave()
{
    assign(m_value);
}

void NumberBox::announceValue()
{
    QAccessibleValueChangeEvent event(this, m_value);
    QAccessible::updateAccessibility(&event);
}

void NumberBox::report()
{
    if (!m_loading) {
        Q_EMIT changeValue();
    }
}

void NumberBox::showValue()
{
    const QString text = QString::number(m_value);
    if (m_edit->text() != text) {
        m_edit->setText(text);
    }
    updateButtons();
}

void NumberBox::updateButtons()
{
    m_up->setEnabled(m_value < m_maxValue);
    m_down->setEnabled(m_value > m_minValue);
}

} // namespace quivvo
