#include "uQuivvoSettings.h"

#include "common/DefaultErrorHandler.h"
#include "common/DesignFont.h"
#include "common/FocusFrame.h"
#include "settings/FormState.h"
#include "settings/uQuivvoDM.h"
#include "themes/ThemeManager.h"
#include "ui_uQuivvoSettings.h"
#include "uQuivvoRules.h"
#include "widgets/Accessibility.h"
#include "widgets/FitCaption.h"
#include "widgets/LinkLabel.h"
#include "widgets/NumberBox.h"
#include "widgets/ToggleSwitch.h"

#include <algorithm>
#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

namespace quivvo {

namespace {

// Between the Close button and the link, so that a click beside the button never opens the rules.
constexpr int linkGap = 8;

} // namespace

TfSettings::TfSettings(Tdm& dataModule, QWidget* parent, bool positionsAreOurs)
    : TfSettings(dataModule, parent, [positionsAreOurs] {
          platform::SessionCapabilities session;
          session.windowPositionsAreOurs = positionsAreOurs;
          return session;
      }())
{
}

TfSettings::TfSettings(Tdm& dataModule, QWidget* parent, const platform::SessionCapabilities& session,
                       ShortcutSetting* shortcut)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfSettings>()), m_dm(dataModule), m_session(session),
      m_shortcut(shortcut)
{
    // The controls are connected only after the layout has loaded, so the values it gives them report nothing.
    m_ui->setupUi(this);
    // The lines between the groups are separators, not empty frames.
    setAccessibleRole(m_ui->Shape1, QAccessible::Separator);
    setFont(designFont(font()));
    // A fixed dialog border: title and close box, nothing to resize, minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    const QRect designed = childrenBounds(this);
    for (QLabel* leading : {m_ui->lblRunAtStartUp, m_ui->lblMinAtStartUp, m_ui->lblStealthMode, m_ui->lblRunEvery,
                            m_ui->lblMouseMove, m_ui->lblTheme}) {
        fitCaption(leading, Qt::RightEdge);
    }
    fitCaption(m_ui->lblMinutes, Qt::LeftEdge);
    fitCaption(m_ui->lblPixels, Qt::LeftEdge);
    for (ToggleSwitch* toggle : {m_ui->tsAutoStart, m_ui->tsMinimizeOnStartUp, m_ui->tsStealthMode}) {
        fitSwitch(toggle);
    }
    fitButton(m_ui->bClose);
    FitRulesLink();
    widenToFit(this, designed);

    // Created before FormCreate: a saved placement must stop the centring before anything else happens.
    m_formState = new FormState(this, m_dm.ini(), QStringLiteral("SettingsForm"), m_session.windowPositionsAreOurs);

    connectHandler(m_ui->tsAutoStart, &ToggleSwitch::clicked, this, &TfSettings::tsAutoStartClick);
    connectHandler(m_ui->tsMinimizeOnStartUp, &ToggleSwitch::clicked, this, &TfSettings::tsMinimizeOnStartUpClick);
    connectHandler(m_ui->tsStealthMode, &ToggleSwitch::clicked, this, &TfSettings::tsStealthModeClick);
    // The ranges the main window brings stored values into, before the boxes report any change.
    m_ui->nbMinutes->setMinValue(minutesRange.lowest);
    m_ui->nbMinutes->setMaxValue(minutesRange.highest);
    m_ui->nbPixels->setMinValue(pixelsRange.lowest);
    m_ui->nbPixels->setMaxValue(pixelsRange.highest);
    connectHandler(m_ui->nbMinutes, &NumberBox::changeValue, this, &TfSettings::nbMinutesChangeValue);
    connectHandler(m_ui->nbPixels, &NumberBox::changeValue, this, &TfSettings::nbPixelsChangeValue);
    // activated, not currentIndexChanged: a selection made in code must not apply or store a theme.
    connectHandler(m_ui->cboStyles, &QComboBox::activated, this, &TfSettings::cboStylesChange);
    connectHandler(m_ui->bClose, &QPushButton::clicked, this, &TfSettings::bCloseClick);
    connectHandler(m_ui->lblRules, &LinkLabel::clicked, this, &TfSettings::lblRulesClick);
    // The dialog's default button is drawn highlighted already, focused or not: the frame tells the focus apart.
    KeyboardFocusFrame::addTo(m_ui->bClose);

    runHandler([this] { FormCreate(); });
}

TfSettings::~TfSettings() = default;

void TfSettings::FormCreate()
{
    // The switches start off, so each one turned on here runs its handler and stores its setting once more;
    // that also rewrites an existing log-on entry with this executable's path.
    m_ui->tsAutoStart->setState(m_dm.AutoStart());
    if (m_dm.MinimizeOnStartUp()) {
        m_ui->tsMinimizeOnStartUp->setState(true);
        m_ui->tsStealthMode->setState(m_dm.StealthMode());
    } else {
        m_ui->tsMinimizeOnStartUp->setState(false);
        m_ui->tsStealthMode->setState(false);
    }
    // Out-of-range stored values come back in range and are stored so; values equal to the boxes' 5 store nothing.
    m_ui->nbMinutes->setValue(m_dm.Minutes());
    m_ui->nbPixels->setValue(m_dm.Pixels());

    const bool stealthAllowed = m_dm.MinimizeOnStartUp();
    m_ui->tsStealthMode->setEnabled(stealthAllowed);
    m_ui->lblStealthMode->setEnabled(stealthAllowed);

    FillStyleList();
}

void TfSettings::FillStyleList()
{
    const QStringList names = sortedStyleNames(ThemeManager::instance().StyleNames(), QLocale());
    m_ui->cboStyles->clear();
    m_ui->cboStyles->addItems(names);
    // Exactly as the theme manager spells it; with no match the box stays empty rather than showing a theme
    // that is not the one in use. Assigned in code, so no theme is applied or stored here.
    const QString active = ThemeManager::instance().ActiveStyleName();
    m_ui->cboStyles->setCurrentIndex(names.indexOf(active));
}

void TfSettings::tsAutoStartClick()
{
    m_dm.setAutoStart(m_ui->tsAutoStart->isOn());
}

void TfSettings::tsMinimizeOnStartUpClick()
{
    m_dm.setMinimizeOnStartUp(m_ui->tsMinimizeOnStartUp->isOn());
    // Stealth mode only makes sense for a program that starts hidden: switching minimize off clears it too.
    const bool minimize = m_dm.MinimizeOnStartUp();
    if (!minimize) {
        m_ui->tsStealthMode->setState(false);
    }
    m_ui->tsStealthMode->setEnabled(minimize);
    m_ui->lblStealthMode->setEnabled(minimize);
}

void TfSettings::tsStealthModeClick()
{
    m_dm.setStealthMode(m_ui->tsStealthMode->isOn());
}

void TfSettings::nbMinutesChangeValue()
{
    m_dm.setMinutes(m_ui->nbMinutes->Value());
}

void TfSettings::nbPixelsChangeValue()
{
    m_dm.setPixels(m_ui->nbPixels->Value());
}

void TfSettings::cboStylesChange()
{
    // The placement first: the theme change redraws every window and may change the frame around this one.
    m_formState->saveState();
    const QString name = m_ui->cboStyles->itemText(m_ui->cboStyles->currentIndex());
    // Stored only once applied: a name the theme manager refuses must not become the stored theme.
    ThemeManager::instance().SetStyle(name);
    m_dm.setStyle(name);
}

void TfSettings::bCloseClick()
{
    // Everything is stored already; closing applies or discards nothing.
    reject();
}

void TfSettings::lblRulesClick()
{
    // Guarded like the settings dialog itself: should this dialog go while the rules run, it takes them along.
    QPointer<TfRules> rules = new TfRules(m_dm, this, m_session, m_shortcut);
    rules->exec();
    delete rules;
}

void TfSettings::FitRulesLink()
{
    LinkLabel* link = m_ui->lblRules;
    // The link colour, not the highlight the label starts with: the themes keep links readable on the window
    // (4.5:1), while a highlight is chosen for text drawn on top of it.
    link->setForegroundRole(QPalette::Link);
    // Only as wide as its text, its right edge where the layout puts it, so that the empty space beside it is
    // no part of the link; a wider substitute face may take it leftwards up to the Close button.
    QRect geometry = link->geometry();
    const int leftmost = m_ui->bClose->geometry().right() + 1 + linkGap;
    geometry.setLeft(std::max(leftmost, geometry.right() + 1 - link->sizeHint().width()));
    // A longer translation than that takes the room it needs to the right; the dialog then grows by as much.
    geometry.setWidth(std::max(geometry.width(), link->sizeHint().width()));
    link->setGeometry(geometry);
}

QStringList sortedStyleNames(QStringList names, const QLocale& locale)
{
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

} // namespace quivvo
