#include "uQuivvoRules.h"

#include "common/DefaultErrorHandler.h"
#include "common/DesignFont.h"
#include "common/FocusFrame.h"
#include "settings/FormState.h"
#include "settings/SettingsTable.h"
#include "settings/uQuivvoDM.h"
#include "settings/WorkingHours.h"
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
#include <QLabel>
#include <QLocale>
#include <QPushButton>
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
    : QDialog(parent), m_ui(std::make_unique<Ui::TfRules>()), m_dm(dataModule)
{
    m_ui->setupUi(this);
    // The lines between the groups are separators, not empty frames.
    setAccessibleRole(m_ui->Shape1, QAccessible::Separator);
    setAccessibleRole(m_ui->Shape2, QAccessible::Separator);
    setFont(designFont(font()));
    // The same fixed dialog border as the settings dialog: title and close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    const QRect designed = childrenBounds(this);
    for (QLabel* leading : {m_ui->lblPauseWhenLocked, m_ui->lblPauseOnBattery, m_ui->lblOnlyBelow,
                            m_ui->lblWorkingHoursOnly, m_ui->lblFrom, m_ui->lblTo}) {
        fitCaption(leading, Qt::RightEdge);
    }
    fitCaption(m_ui->lblCharge, Qt::LeftEdge);
    fitCaption(m_ui->lblAnyCharge, Qt::LeftEdge);
    for (ToggleSwitch* toggle : {m_ui->tsPauseWhenLocked, m_ui->tsPauseOnBattery, m_ui->tsWorkingHoursOnly}) {
        fitSwitch(toggle);
    }
    fitButton(m_ui->bClose);
    widenToFit(this, designed);
    m_dayBoxes = {m_ui->cbMon, m_ui->cbTue, m_ui->cbWed, m_ui->cbThu, m_ui->cbFri, m_ui->cbSat, m_ui->cbSun};
    PlaceDayBoxes();
    ColourErrorLabel();
    // The error comes up as the user changes the hours, away from the focus: a screen reader reads an alert.
    setAccessibleRole(m_ui->lblError, QAccessible::AlertMessage);

    // Created before FormCreate: a saved placement must stop the centring before anything else happens.
    m_formState = new FormState(this, m_dm.ini(), QStringLiteral("RulesForm"), positionsAreOurs);

    m_ui->nbBatteryBelow->setMinValue(batteryBelowRange.lowest);
    m_ui->nbBatteryBelow->setMaxValue(batteryBelowRange.highest);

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
    connectHandler(m_ui->bClose, &QPushButton::clicked, this, &TfRules::bCloseClick);
    // The default button is drawn highlighted already, focused or not: the frame tells the focus apart.
    KeyboardFocusFrame::addTo(m_ui->bClose);
}

TfRules::~TfRules() = default;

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
        for (QWidget* spanning : {static_cast<QWidget*>(m_ui->Shape1), static_cast<QWidget*>(m_ui->Shape2),
                                  static_cast<QWidget*>(m_ui->lblError)}) {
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
    QPalette errorPalette = m_ui->lblError->palette();
    errorPalette.setColor(QPalette::WindowText, colour);
    m_ui->lblError->setPalette(errorPalette);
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
