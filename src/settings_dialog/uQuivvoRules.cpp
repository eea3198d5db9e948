#include "uQuivvoRules.h"

#include "common/DefaultErrorHandler.h"
#include "common/DesignFont.h"
#include "common/FocusFrame.h"
#include "settings/FormState.h"
#include "settings/SettingsTable.h"
#include "settings/uQuivvoDM.h"
#include "settings/WorkingHours.h"
#include "ShortcutSetting.h"
#include "themes/ThemePalette.h"
#include "ui_uQuivvoRules.h"
#include "widgets/Accessibility.h"
#include "widgets/FitCaption.h"
#include "widgets/NumberBox.h"
#include "widgets/ToggleSwitch.h"

#include <algorithm>
#include <functional>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <stdexcept>

namespace quivvo {

namespace {

// The layout's margin on either side, where its dividing lines begin and end.
constexpr int sideMargin = 18;

// Error red for light windows and for dark ones, as the desktop's own dialogs draw it; the one that stands out
// more on the theme's window is used.
const QColor errorOnLight(0xC4, 0x2B, 0x1C);
const QColor errorOnDark(0xFF, 0x99, 0xA4);

/** The longest of @p text cut at one place that @p fits: text.left(keep) + "…" + text.mid(resume). */
QString cutToFit(const QString& text, qsizetype start, qsizetype resume,
                 const std::function<bool(const QString&)>& fits)
{
    const auto cut = [&](qsizetype keep) {
        return text.left(start + keep) + QChar(0x2026) + text.mid(resume);
    };
    qsizetype low = 0;
    qsizetype high = resume - start;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(cut(middle))) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return cut(low);
}

/**
 * Shows @p text in @p label within the label's lines. A hand-edited value quoted in it can be any length: that is
 * what gets cut short, so that the rest still says what is wrong; the whole text is then the label's tool tip.
 */
void showFitted(QLabel* label, const QString& text)
{
    const QFontMetrics metrics(label->font());
    const QRect area = label->contentsRect();
    const int flags = int(label->alignment()) | Qt::TextWordWrap;
    const std::function<bool(const QString&)> fits = [&](const QString& candidate) {
        const QRect needed = metrics.boundingRect(area, flags, candidate);
        return needed.width() <= area.width() && needed.height() <= area.height();
    };
    QString shown = text;
    if (!fits(text)) {
        const qsizetype open = text.indexOf(QLatin1Char('"'));
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('"'), open + 1);
        shown = close > open ? cutToFit(text, open + 1, close, fits) : QString();
        if (shown.isEmpty() || !fits(shown)) {
            shown = cutToFit(text, 0, text.size(), fits);
        }
    }
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

/** The program names as the user wrote them, trimmed; nothing at all when they hold no name. */
QString cleanedPrograms(const QString& typed)
{
    static const QRegularExpression noName(QStringLiteral("^[\\s,]*$"));
    return noName.match(typed).hasMatch() ? QString() : typed.trimmed();
}

/**
 * Whether @p keys can be a global shortcut: one key with Ctrl, Alt or Meta, so that it never takes a letter from
 * the user's typing, or a function key on its own.
 */
bool usableShortcut(QKeyCombination keys)
{
    const Qt::KeyboardModifiers needed = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const int key = int(keys.key());
    return (keys.keyboardModifiers() & needed) != 0 || (key >= Qt::Key_F1 && key <= Qt::Key_F35);
}

WorkingHours defaultHours()
{
    QString why;
    const auto hours = WorkingHours::parse(settings::workingDays.defaultValue, settings::workingFrom.defaultValue,
                                           settings::workingTo.defaultValue, &why);
    if (!hours) {
        throw std::logic_error("the default working hours cannot be read: " + why.toStdString());
    }
    return *hours;
}

} // namespace

TfRules::TfRules(Tdm& dataModule, QWidget* parent, bool positionsAreOurs)
    : TfRules(dataModule, parent, [positionsAreOurs] {
          platform::SessionCapabilities session;
          session.windowPositionsAreOurs = positionsAreOurs;
          return session;
      }())
{
}

TfRules::TfRules(Tdm& dataModule, QWidget* parent, const platform::SessionCapabilities& session,
                 ShortcutSetting* shortcut)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfRules>()), m_dm(dataModule), m_session(session), m_shortcut(shortcut)
{
    m_ui->setupUi(this);
    // The lines between the groups are separators, not empty frames.
    for (QFrame* line : {m_ui->Shape1, m_ui->Shape2, m_ui->Shape3, m_ui->Shape4}) {
        setAccessibleRole(line, QAccessible::Separator);
    }
    PlaceFullScreenNote();
    setFont(designFont(font()));
    // The same fixed dialog border as the settings dialog: title and close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    const QRect designed = childrenBounds(this);
    for (QLabel* leading :
         {m_ui->lblPauseWhenLocked, m_ui->lblPauseOnBattery, m_ui->lblOnlyBelow, m_ui->lblWorkingHoursOnly,
          m_ui->lblFrom, m_ui->lblTo, m_ui->lblOnlyWhilePrograms, m_ui->lblPauseWhenFullScreen, m_ui->lblOnlyWhenDocked,
          m_ui->lblStopWhenAway, m_ui->lblToggleShortcut, m_ui->lblToggleNotifications}) {
        fitCaption(leading, Qt::RightEdge);
    }
    fitCaption(m_ui->lblCharge, Qt::LeftEdge);
    fitCaption(m_ui->lblAnyCharge, Qt::LeftEdge);
    fitCaption(m_ui->lblHours, Qt::LeftEdge);
    for (ToggleSwitch* toggle : {m_ui->tsPauseWhenLocked, m_ui->tsPauseOnBattery, m_ui->tsWorkingHoursOnly,
                                 m_ui->tsOnlyWhilePrograms, m_ui->tsPauseWhenFullScreen, m_ui->tsOnlyWhenDocked,
                                 m_ui->tsStopWhenAway, m_ui->tsToggleShortcut, m_ui->tsToggleNotifications}) {
        fitSwitch(toggle);
    }
    fitButton(m_ui->bClose);
    widenToFit(this, designed);
    m_dayBoxes = {m_ui->cbMon, m_ui->cbTue, m_ui->cbWed, m_ui->cbThu, m_ui->cbFri, m_ui->cbSat, m_ui->cbSun};
    PlaceDayBoxes();
    ColourErrorLabel();
    // The error comes up as the user changes the hours, away from the focus: a screen reader reads an alert.
    setAccessibleRole(m_ui->lblError, QAccessible::AlertMessage);
    // So does a shortcut that another program took, and that may be told long after the keys were pressed.
    setAccessibleRole(m_ui->lblShortcutStatus, QAccessible::AlertMessage);
    m_ui->lblShortcutStatus->hide();

    // Created before FormCreate: a saved placement must stop the centring before anything else happens.
    m_formState = new FormState(this, m_dm.ini(), QStringLiteral("RulesForm"), m_session.windowPositionsAreOurs);

    m_ui->nbBatteryBelow->setMinValue(batteryBelowRange.lowest);
    m_ui->nbBatteryBelow->setMaxValue(batteryBelowRange.highest);
    m_ui->nbAwayHours->setMinValue(awayHoursRange.lowest);
    m_ui->nbAwayHours->setMaxValue(awayHoursRange.highest);
    m_ui->nbAwayHours->setAccessibleName(tr("Hours away"));
    // The box is a text box to a screen reader, as it looks, named as its inner text is.
    setAccessibleRole(m_ui->kseShortcut, QAccessible::EditableText);
    if (auto* keysText = m_ui->kseShortcut->findChild<QLineEdit*>()) {
        keysText->setAccessibleName(m_ui->kseShortcut->accessibleName());
    }
    // Tab leaves the shortcut box and Esc gives up a recording, rather than becoming the shortcut.
    m_ui->kseShortcut->installEventFilter(this);

    runHandler([this] { FormCreate(); });

    // Connected only once the stored values are shown: showing them is no change of the user's, and stores nothing.
    connectHandler(m_ui->tsPauseWhenLocked, &ToggleSwitch::clicked, this, &TfRules::tsPauseWhenLockedClick);
    connectHandler(m_ui->tsPauseOnBattery, &ToggleSwitch::clicked, this, &TfRules::tsPauseOnBatteryClick);
    connectHandler(m_ui->nbBatteryBelow, &NumberBox::changeValue, this, &TfRules::nbBatteryBelowChangeValue);
    connectHandler(m_ui->tsWorkingHoursOnly, &ToggleSwitch::clicked, this, &TfRules::tsWorkingHoursOnlyClick);
    for (QCheckBox* box : m_dayBoxes) {
        // clicked, not toggled: only the user's ticks count, not a box ticked again after a refusal.
        connect(box, &QCheckBox::clicked, this, [this, box] { runHandler([this, box] { cbDayClick(box); }); });
    }
    connectHandler(m_ui->teWorkingFrom, &QTimeEdit::timeChanged, this, &TfRules::teWorkingTimeChange);
    connectHandler(m_ui->teWorkingTo, &QTimeEdit::timeChanged, this, &TfRules::teWorkingTimeChange);
    connectHandler(m_ui->tsOnlyWhilePrograms, &ToggleSwitch::clicked, this, &TfRules::tsOnlyWhileProgramsClick);
    connectHandler(m_ui->edPrograms, &QLineEdit::editingFinished, this, &TfRules::edProgramsEditingFinished);
    connectHandler(m_ui->tsPauseWhenFullScreen, &ToggleSwitch::clicked, this, &TfRules::tsPauseWhenFullScreenClick);
    connectHandler(m_ui->tsOnlyWhenDocked, &ToggleSwitch::clicked, this, &TfRules::tsOnlyWhenDockedClick);
    connectHandler(m_ui->tsStopWhenAway, &ToggleSwitch::clicked, this, &TfRules::tsStopWhenAwayClick);
    connectHandler(m_ui->nbAwayHours, &NumberBox::changeValue, this, &TfRules::nbAwayHoursChangeValue);
    connectHandler(m_ui->tsToggleShortcut, &ToggleSwitch::clicked, this, &TfRules::tsToggleShortcutClick);
    // editingFinished, not keySequenceChanged: the box clears itself as the first key of a recording goes down.
    connectHandler(m_ui->kseShortcut, &QKeySequenceEdit::editingFinished, this, &TfRules::kseShortcutEditingFinished);
    connectHandler(m_ui->tsToggleNotifications, &ToggleSwitch::clicked, this, &TfRules::tsToggleNotificationsClick);
    if (m_shortcut != nullptr) {
        m_shortcut->onProblemChanged(this, [this] { runHandler([this] { ShowShortcutStatus(); }); });
    }
    connectHandler(m_ui->bClose, &QPushButton::clicked, this, &TfRules::bCloseClick);
    // The default button is drawn highlighted already, focused or not: the frame tells the focus apart.
    KeyboardFocusFrame::addTo(m_ui->bClose);
    // In a text box only the caret would say where the keys go.
    KeyboardFocusFrame::addTo(m_ui->edPrograms);
    KeyboardFocusFrame::addTo(m_ui->kseShortcut);
}

TfRules::~TfRules()
{
    // The boxes report the end of an edit as they lose the focus, which they do as the dialog goes, after its
    // layout has gone.
    m_ui->kseShortcut->disconnect(this);
    m_ui->edPrograms->disconnect(this);
}

void TfRules::PlaceDayBoxes()
{
    // The user's own short day names, in the order of the user's week. Each box gets the same slot, as wide as
    // the widest name needs; should the row then pass the margins, the dialog grows rather than cut a name.
    const QLocale locale;
    int slot = m_dayBoxes[0]->width();
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        QCheckBox* box = dayBox(day);
        box->setText(locale.dayName(day, QLocale::ShortFormat));
        box->setAccessibleName(locale.dayName(day, QLocale::LongFormat));
        slot = std::max(slot, box->sizeHint().width());
    }
    const int rowWidth = 7 * slot;
    const int extra = rowWidth - (width() - 2 * sideMargin);
    if (extra > 0) {
        setFixedSize(width() + extra, height());
        for (QWidget* spanning :
             {static_cast<QWidget*>(m_ui->Shape1), static_cast<QWidget*>(m_ui->Shape2),
              static_cast<QWidget*>(m_ui->lblError), static_cast<QWidget*>(m_ui->Shape3),
              static_cast<QWidget*>(m_ui->Shape4), static_cast<QWidget*>(m_ui->edPrograms),
              static_cast<QWidget*>(m_ui->lblFullScreenUnavailable), static_cast<QWidget*>(m_ui->lblShortcutStatus)}) {
            spanning->resize(spanning->width() + extra, spanning->height());
        }
        m_ui->bClose->move(m_ui->bClose->x() + extra / 2, m_ui->bClose->y());
    }
    const int left = (width() - rowWidth) / 2;
    const int top = m_dayBoxes[0]->y();
    const int height = m_dayBoxes[0]->height();
    QWidget* previous = m_ui->tsWorkingHoursOnly;
    for (int place = 0; place < 7; ++place) {
        const int day = (locale.firstDayOfWeek() - 1 + place) % 7 + 1;
        QCheckBox* box = dayBox(day);
        box->setGeometry(left + place * slot, top, slot, height);
        setTabOrder(previous, box);
        previous = box;
    }
    setTabOrder(previous, m_ui->teWorkingFrom);
}

void TfRules::FormCreate()
{
    m_ui->tsPauseWhenLocked->setState(m_dm.PauseWhenLocked());
    m_ui->tsPauseOnBattery->setState(m_dm.PauseOnBattery());
    // Brought into the range for showing only; the file keeps what it has until the user changes it.
    m_ui->nbBatteryBelow->setValue(m_dm.PauseOnBatteryBelow());
    m_ui->tsWorkingHoursOnly->setState(m_dm.WorkingHoursOnly());

    // Hours the dialog cannot read show as the defaults; ShowHoursProblem says why.
    const WorkingHours hours =
        WorkingHours::parse(m_dm.WorkingDays(), m_dm.WorkingFrom(), m_dm.WorkingTo()).value_or(defaultHours());
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        dayBox(day)->setChecked(hours.onDay(day));
    }
    m_ui->teWorkingFrom->setTime(hours.from);
    m_ui->teWorkingTo->setTime(hours.to);

    EnableBatteryControls(m_ui->tsPauseOnBattery->isOn());
    EnableHoursControls(m_ui->tsWorkingHoursOnly->isOn());
    ShowHoursProblem();

    m_ui->tsOnlyWhilePrograms->setState(m_dm.OnlyWhileProgramsRun());
    m_ui->edPrograms->setText(m_dm.Programs());
    m_ui->tsPauseWhenFullScreen->setState(m_dm.PauseWhenFullScreen());
    m_ui->tsOnlyWhenDocked->setState(m_dm.OnlyWhenDocked());
    m_ui->tsStopWhenAway->setState(m_dm.StopWhenAway());
    m_ui->nbAwayHours->setValue(m_dm.StopWhenAwayHours());
    // A limit in minutes is a hand edit (the tests set one): the hours still show, but they are not what applies.
    const int minutes = m_dm.StopWhenAwayMinutes();
    const QString minutesNote =
        minutes > 0 ? tr("The settings file sets a limit of %1 minutes, which applies in place of the hours.")
                          .arg(QLocale().toString(minutes))
                    : QString();
    m_ui->nbAwayHours->setToolTip(minutesNote);
    m_ui->lblHours->setToolTip(minutesNote);
    m_ui->tsToggleShortcut->setState(m_dm.ToggleShortcut());
    m_ui->kseShortcut->setKeySequence(QKeySequence::fromString(m_dm.ToggleShortcutKeys(), QKeySequence::PortableText));
    m_ui->tsToggleNotifications->setState(m_dm.ToggleNotifications());

    EnableProgramsControls(m_ui->tsOnlyWhilePrograms->isOn());
    EnableAwayControls(m_ui->tsStopWhenAway->isOn());
    EnableShortcutControls();
    ShowShortcutStatus();
}

void TfRules::PlaceFullScreenNote()
{
    if (!m_session.frontWindowKnowable) {
        // The switch keeps its stored value: the same file may serve an X11 session tomorrow.
        m_ui->tsPauseWhenFullScreen->setEnabled(false);
        m_ui->tsPauseWhenFullScreen->setAccessibleDescription(m_ui->lblFullScreenUnavailable->text());
        return;
    }
    // Where the window in front is known the note has nothing to say, and takes no room either.
    QLabel* note = m_ui->lblFullScreenUnavailable;
    note->hide();
    // The docked row then follows the full-screen row as the other rows of the group follow each other.
    const int shift = note->geometry().bottom() - m_ui->tsPauseWhenFullScreen->geometry().bottom();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != note && child->y() > note->y()) {
            child->move(child->x(), child->y() - shift);
        }
    }
    setFixedSize(width(), height() - shift);
}

void TfRules::EnableProgramsControls(bool enabled)
{
    m_ui->edPrograms->setEnabled(enabled);
}

void TfRules::EnableAwayControls(bool enabled)
{
    m_ui->nbAwayHours->setEnabled(enabled);
    m_ui->lblHours->setEnabled(enabled);
}

void TfRules::EnableShortcutControls()
{
    const bool available = m_shortcut == nullptr || m_shortcut->available();
    m_ui->tsToggleShortcut->setEnabled(available);
    m_ui->kseShortcut->setEnabled(available && m_ui->tsToggleShortcut->isOn());
}

void TfRules::EnableBatteryControls(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(m_ui->lblOnlyBelow), static_cast<QWidget*>(m_ui->nbBatteryBelow),
                             static_cast<QWidget*>(m_ui->lblCharge), static_cast<QWidget*>(m_ui->lblAnyCharge)}) {
        control->setEnabled(enabled);
    }
}

void TfRules::EnableHoursControls(bool enabled)
{
    for (QCheckBox* box : m_dayBoxes) {
        box->setEnabled(enabled);
    }
    for (QWidget* control : {static_cast<QWidget*>(m_ui->lblFrom), static_cast<QWidget*>(m_ui->teWorkingFrom),
                             static_cast<QWidget*>(m_ui->lblTo), static_cast<QWidget*>(m_ui->teWorkingTo)}) {
        control->setEnabled(enabled);
    }
}

std::array<bool, 7> TfRules::ShownDays() const
{
    std::array<bool, 7> days{};
    for (std::size_t index = 0; index < days.size(); ++index) {
        days[index] = m_dayBoxes[index]->isChecked();
    }
    return days;
}

void TfRules::tsPauseWhenLockedClick()
{
    m_dm.setPauseWhenLocked(m_ui->tsPauseWhenLocked->isOn());
}

void TfRules::tsPauseOnBatteryClick()
{
    m_dm.setPauseOnBattery(m_ui->tsPauseOnBattery->isOn());
    EnableBatteryControls(m_ui->tsPauseOnBattery->isOn());
}

void TfRules::nbBatteryBelowChangeValue()
{
    m_dm.setPauseOnBatteryBelow(m_ui->nbBatteryBelow->Value());
}

void TfRules::tsWorkingHoursOnlyClick()
{
    m_dm.setWorkingHoursOnly(m_ui->tsWorkingHoursOnly->isOn());
    EnableHoursControls(m_ui->tsWorkingHoursOnly->isOn());
}

void TfRules::tsOnlyWhileProgramsClick()
{
    m_dm.setOnlyWhileProgramsRun(m_ui->tsOnlyWhilePrograms->isOn());
    EnableProgramsControls(m_ui->tsOnlyWhilePrograms->isOn());
}

void TfRules::edProgramsEditingFinished()
{
    StorePrograms();
}

void TfRules::StorePrograms()
{
    // Only what the user typed: names stored untrimmed by hand stay so until the user edits them.
    QLineEdit* edit = m_ui->edPrograms;
    if (!edit->isModified()) {
        return;
    }
    const QString programs = cleanedPrograms(edit->text());
    if (programs != m_dm.Programs()) {
        m_dm.setPrograms(programs);
    }
    edit->setModified(false);
}

void TfRules::tsPauseWhenFullScreenClick()
{
    m_dm.setPauseWhenFullScreen(m_ui->tsPauseWhenFullScreen->isOn());
}

void TfRules::tsOnlyWhenDockedClick()
{
    m_dm.setOnlyWhenDocked(m_ui->tsOnlyWhenDocked->isOn());
}

void TfRules::tsStopWhenAwayClick()
{
    m_dm.setStopWhenAway(m_ui->tsStopWhenAway->isOn());
    EnableAwayControls(m_ui->tsStopWhenAway->isOn());
}

void TfRules::nbAwayHoursChangeValue()
{
    m_dm.setStopWhenAwayHours(m_ui->nbAwayHours->Value());
}

void TfRules::tsToggleShortcutClick()
{
    m_dm.setToggleShortcut(m_ui->tsToggleShortcut->isOn());
    EnableShortcutControls();
    m_shortcutRefused.clear();
    ApplyShortcut();
}

void TfRules::kseShortcutEditingFinished()
{
    m_recordingKeys = false;
    const QKeySequence recorded = m_ui->kseShortcut->keySequence();
    const QKeySequence stored = QKeySequence::fromString(m_dm.ToggleShortcutKeys(), QKeySequence::PortableText);
    if (recorded.isEmpty()) {
        // Backspace empties the box: a shortcut needs keys, so the stored ones come back.
        m_ui->kseShortcut->setKeySequence(stored);
        return;
    }
    // The shortcut is one combination; keys pressed after it within the box's second are not part of it.
    const QKeySequence keys(recorded[0]);
    if (!usableShortcut(recorded[0])) {
        m_shortcutRefused =
            tr("%1 cannot be the shortcut: it needs Ctrl, Alt or Meta, unless it is a function key. "
               "The shortcut stays %2.")
                .arg(keys.toString(QKeySequence::NativeText), stored.toString(QKeySequence::NativeText));
        m_ui->kseShortcut->setKeySequence(stored);
        ShowShortcutStatus();
        return;
    }
    if (keys != recorded) {
        m_ui->kseShortcut->setKeySequence(keys);
    }
    m_shortcutRefused.clear();
    // The box also ends an edit each time it loses the focus: the same keys again are no change to store or hold.
    const QString portable = keys.toString(QKeySequence::PortableText);
    if (portable == m_dm.ToggleShortcutKeys()) {
        ShowShortcutStatus();
        return;
    }
    m_dm.setToggleShortcutKeys(portable);
    ApplyShortcut();
}

void TfRules::ApplyShortcut()
{
    if (m_shortcut != nullptr) {
        m_shortcut->apply(m_ui->tsToggleShortcut->isOn(), m_dm.ToggleShortcutKeys());
    }
    ShowShortcutStatus();
}

void TfRules::ShowShortcutStatus()
{
    QString status = m_shortcutRefused;
    if (status.isEmpty() && m_shortcut != nullptr) {
        status = m_shortcut->problem();
    }
    showFitted(m_ui->lblShortcutStatus, status);
    announceAlert(m_ui->lblShortcutStatus, status);
}

void TfRules::tsToggleNotificationsClick()
{
    m_dm.setToggleNotifications(m_ui->tsToggleNotifications->isOn());
}

bool TfRules::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->kseShortcut && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = press->modifiers() & ~Qt::KeypadModifier;
        const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier;
        if ((press->key() == Qt::Key_Tab || press->key() == Qt::Key_Backtab) && plain) {
            // Tab moves on, as everywhere in the dialog; a box that took it as a key would hold the focus for good.
            focusNextPrevChild(press->key() == Qt::Key_Tab && modifiers == Qt::NoModifier);
            return true;
        }
        if (press->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            if (m_recordingKeys) {
                // Given up: the box shows the keys it had, and nothing is stored.
                m_recordingKeys = false;
                m_ui->kseShortcut->setKeySequence(
                    QKeySequence::fromString(m_dm.ToggleShortcutKeys(), QKeySequence::PortableText));
            } else {
                runHandler([this] { reject(); });
            }
            return true;
        }
        switch (press->key()) {
        case Qt::Key_Control:
        case Qt::Key_Shift:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            break;
        default:
            m_recordingKeys = true;
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfRules::done(int result)
{
    runHandler([this] { StorePrograms(); });
    QDialog::done(result);
}

void TfRules::cbDayClick(QCheckBox* box)
{
    if (ShownDays() == std::array<bool, 7>{}) {
        // Working hours on no day at all would never keep the session awake: the last day stays ticked.
        box->setChecked(true);
        m_lastDayKept = true;
        ShowHoursProblem();
        return;
    }
    m_lastDayKept = false;
    StoreHours();
}

void TfRules::teWorkingTimeChange()
{
    m_lastDayKept = false;
    StoreHours();
}

void TfRules::StoreHours()
{
    // Each part of the hours is written only where the file says otherwise, so that a change of the days leaves
    // the times alone. Unreadable hours were shown as the defaults; the first change writes all of what is shown.
    const QString days = WorkingHours::formatDays(ShownDays());
    if (days != m_dm.WorkingDays()) {
        m_dm.setWorkingDays(days);
    }
    const QTime from = m_ui->teWorkingFrom->time();
    const QTime to = m_ui->teWorkingTo->time();
    // A beginning equal to the end is no range: the file keeps the last times that were one.
    if (from != to) {
        const QString fromText = WorkingHours::formatTime(from);
        const QString toText = WorkingHours::formatTime(to);
        if (fromText != m_dm.WorkingFrom()) {
            m_dm.setWorkingFrom(fromText);
        }
        if (toText != m_dm.WorkingTo()) {
            m_dm.setWorkingTo(toText);
        }
    }
    ShowHoursProblem();
}

void TfRules::ShowHoursProblem()
{
    QString problem;
    QString why;
    if (m_ui->teWorkingFrom->time() == m_ui->teWorkingTo->time()) {
        problem = tr("The working hours cannot begin and end at the same time; this change is not stored.");
    } else if (m_lastDayKept) {
        problem = tr("At least one working day must stay chosen.");
    } else if (!WorkingHours::parse(m_dm.WorkingDays(), m_dm.WorkingFrom(), m_dm.WorkingTo(), &why)) {
        problem = tr("The working hours in the settings file cannot be read: %1. The defaults are shown, "
                     "and are stored once you change the hours.")
                      .arg(why);
    }
    showFitted(m_ui->lblError, problem);
    announceAlert(m_ui->lblError, problem);
}

void TfRules::ColourErrorLabel()
{
    const QColor window = palette().color(QPalette::Window);
    const QColor colour =
        contrastRatio(errorOnLight, window) >= contrastRatio(errorOnDark, window) ? errorOnLight : errorOnDark;
    for (QLabel* label : {m_ui->lblError, m_ui->lblShortcutStatus}) {
        QPalette errorPalette = label->palette();
        errorPalette.setColor(QPalette::WindowText, colour);
        label->setPalette(errorPalette);
    }
}

void TfRules::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A theme chosen while the dialog is open brings a new window colour.
    if (event->type() == QEvent::PaletteChange) {
        ColourErrorLabel();
    }
}

void TfRules::bCloseClick()
{
    // Everything is stored already; closing applies or discards nothing.
    reject();
}

} // namespace quivvo
