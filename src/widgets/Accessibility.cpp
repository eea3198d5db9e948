#include "Accessibility.h"

#include "ActivityIndicator.h"
#include "NumberBox.h"
#include "StatusBar.h"
#include "ToggleSwitch.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTimeEdit>

namespace quivvo {

namespace {

const char* const roleProperty = "quivvoAccessibleRole";

class ToggleSwitchAccessible final : public QAccessibleWidget {
public:
    explicit ToggleSwitchAccessible(ToggleSwitch* toggle) : QAccessibleWidget(toggle, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = toggle()->isOn();
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return toggle()->isOn() ? ToggleSwitch::tr("On") : ToggleSwitch::tr("Off");
        }
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        if (name != toggleAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // What Space does: a disabled switch stays as it is.
        if (toggle()->isEnabled()) {
            toggle()->setState(!toggle()->isOn());
        }
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == toggleAction()) {
            return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
        }
        return QAccessibleWidget::keyBindingsForAction(name);
    }

private:
    ToggleSwitch* toggle() const { return static_cast<ToggleSwitch*>(widget()); }
};

class NumberBoxAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit NumberBoxAccessible(NumberBox* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return QString::number(box()->Value());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The focus is on the box's text; to a screen reader the box is focused.
        state.focused = box()->hasFocus();
        return state;
    }

    QVariant currentValue() const override { return box()->Value(); }
    // A value set through assistive technology is one the user gives: brought into the range and reported.
    void setCurrentValue(const QVariant& value) override { box()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return box()->MaxValue(); }
    QVariant minimumValue() const override { return box()->MinValue(); }
    QVariant minimumStepSize() const override { return box()->SmallStep(); }

private:
    NumberBox* box() const { return static_cast<NumberBox*>(widget()); }
};

/**
 * A time box reads as Qt's spin box does, but with its time: Qt's own reads a value of 0 in a range 0 to 0, as a
 * time is no number. The value is the minute of the day; the text is the time shown ("09:30"), one short line,
 * read from the box's own line edit, which Qt keeps out of the tree.
 */
class TimeEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleValueInterface,
                                 public QAccessibleTextInterface {
public:
    explicit TimeEditAccessible(QTimeEdit* edit) : QAccessibleWidget(edit, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            return edit()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return minuteOf(edit()->time()); }
    void setCurrentValue(const QVariant& value) override
    {
        edit()->setTime(QTime(0, 0).addSecs(static_cast<int>(value.toDouble()) * 60));
    }
    QVariant maximumValue() const override { return minuteOf(edit()->maximumTime()); }
    QVariant minimumValue() const override { return minuteOf(edit()->minimumTime()); }
    QVariant minimumStepSize() const override { return 1; }

    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        if (index == 0 && line()->hasSelectedText()) {
            *start = line()->selectionStart();
            *end = *start + static_cast<int>(line()->selectedText().size());
        }
    }
    int selectionCount() const override { return line()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int /*index*/) override { line()->deselect(); }
    void setSelection(int /*index*/, int start, int end) override { line()->setSelection(start, end - start); }
    int cursorPosition() const override { return line()->cursorPosition(); }
    void setCursorPosition(int position) override { line()->setCursorPosition(position); }
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return piece(type == QAccessible::CharBoundary ? offset - 1 : -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return piece(type == QAccessible::CharBoundary ? offset + 1 : -1, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        // One short line: any boundary but a character's is the whole of it.
        return type == QAccessible::CharBoundary ? piece(offset, start, end) : whole(start, end);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int /*offset*/) const override { return {}; }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*start*/, int /*end*/) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

private:
    static int minuteOf(const QTime& time) { return time.isValid() ? time.msecsSinceStartOfDay() / 60'000 : 0; }
    QTimeEdit* edit() const { return static_cast<QTimeEdit*>(widget()); }
    QLineEdit* line() const { return edit()->findChild<QLineEdit*>(); }
    QString shown() const { return edit()->text(); }

    /** The character at @p offset, or nothing outside the text. */
    QString piece(int offset, int* start, int* end) const
    {
        if (offset < 0 || offset >= characterCount()) {
            *start = *end = -1;
            return {};
        }
        *start = offset;
        *end = offset + 1;
        return shown().mid(offset, 1);
    }
    QString whole(int* start, int* end) const
    {
        *start = 0;
        *end = characterCount();
        return shown();
    }
};

/** The busy indicator turns for as long as the work takes: a progress bar with no range. */
class ActivityIndicatorAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ActivityIndicatorAccessible(ActivityIndicator* indicator)
        : QAccessibleWidget(indicator, QAccessible::ProgressBar)
    {
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return ActivityIndicator::tr("Busy");
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const bool turning = static_cast<ActivityIndicator*>(widget())->Animate();
        state.busy = turning;
        state.animated = turning;
        return state;
    }

    QVariant currentValue() const override { return 0; }
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return 0; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 0; }
};

class StatusPaneAccessible final : public QAccessibleWidget {
public:
    explicit StatusPaneAccessible(StatusPane* pane) : QAccessibleWidget(pane, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<StatusPane*>(widget())->Caption();
        }
        return QAccessibleWidget::text(t);
    }
};

class ProgressStatusAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressStatusAccessible(ProgressStatus* progress) : QAccessibleWidget(progress, QAccessible::ProgressBar)
    {
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return ProgressStatus::tr("Progress");
        }
        if (t == QAccessible::Value) {
            return ProgressStatus::tr("%1%").arg(progress()->Percent());
        }
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return progress()->PartsComplete(); }
    void setCurrentValue(const QVariant& /*value*/) override {}
    QVariant maximumValue() const override { return progress()->TotalParts(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    ProgressStatus* progress() const { return static_cast<ProgressStatus*>(widget()); }
};

/** A widget given a role of its own (setAccessibleRole). */
class RoleAccessible final : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget())) {
                return label->text();
            }
        }
        // An indicator says in words what its look says: its tooltip.
        if (t == QAccessible::Value && role() == QAccessible::Indicator) {
            return widget()->toolTip();
        }
        return QAccessibleWidget::text(t);
    }
};

/**
 * A menu item whose caption carries its shortcut text after a tab ("Settings\tCtrl+S"): the menu shows both,
 * but the item's name is the caption alone. Qt names such an item with the whole text, tab included.
 */
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) {}

    bool isValid() const override { return m_menu != nullptr && m_action != nullptr; }
    QObject* object() const override { return m_action; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_menu); }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        const QString caption = m_action->text().section(QLatin1Char('\t'), 0, 0);
        switch (t) {
        case QAccessible::Name: {
            QString name = caption;
            // "&Quit" is named "Quit"; "&&" stands for one "&".
            for (qsizetype i = 0; i < name.size(); ++i) {
                if (name.at(i) == QLatin1Char('&')) {
                    name.remove(i, 1);
                }
            }
            return name;
        }
        case QAccessible::Accelerator:
            return QKeySequence::mnemonic(caption).toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

    QRect rect() const override
    {
        return m_menu->actionGeometry(m_action).translated(m_menu->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_menu->isVisible() || !m_action->isVisible();
        state.focused = m_menu->activeAction() == m_action;
        state.disabled = !m_action->isEnabled();
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        state.hotTracked = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && m_action->isEnabled()) {
            m_action->trigger();
        }
    }
    QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

QAccessibleInterface* menuItemFor(QAction* action)
{
    if (!action->text().contains(QLatin1Char('\t'))) {
        return nullptr;
    }
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            return new MenuItemAccessible(menu, action);
        }
    }
    return nullptr;
}

QAccessibleInterface* factory(const QString& /*className*/, QObject* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    if (auto* action = qobject_cast<QAction*>(object)) {
        return menuItemFor(action);
    }
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    const QVariant role = widget->property(roleProperty);
    if (role.isValid()) {
        return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
    }
    if (auto* toggle = qobject_cast<ToggleSwitch*>(widget)) {
        return new ToggleSwitchAccessible(toggle);
    }
    if (auto* box = qobject_cast<NumberBox*>(widget)) {
        return new NumberBoxAccessible(box);
    }
    if (auto* edit = qobject_cast<QTimeEdit*>(widget)) {
        return new TimeEditAccessible(edit);
    }
    if (auto* indicator = qobject_cast<ActivityIndicator*>(widget)) {
        return new ActivityIndicatorAccessible(indicator);
    }
    if (auto* bar = qobject_cast<StatusBar*>(widget)) {
        return new QAccessibleWidget(bar, QAccessible::StatusBar);
    }
    if (auto* pane = qobject_cast<StatusPane*>(widget)) {
        return new StatusPaneAccessible(pane);
    }
    if (auto* progress = qobject_cast<ProgressStatus*>(widget)) {
        return new ProgressStatusAccessible(progress);
    }
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    installAccessibility();
    widget->setProperty(roleProperty, static_cast<int>(role));
}

void announceAlert(QLabel* label, const QString& text)
{
    const bool changed = text != label->accessibleName();
    // Naming the label sends its own name-change event.
    label->setAccessibleName(text);
    label->setVisible(!text.isEmpty());
    if (changed && !text.isEmpty()) {
        QAccessibleEvent alert(label, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

} // namespace quivvo
