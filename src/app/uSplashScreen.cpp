#include "uSplashScreen.h"

#include "common/DefaultErrorHandler.h"
#include "common/DesignFont.h"
#include "common/Pictures.h"
#include "common/VersionFields.h"
#include "themes/ThemeManager.h"
#include "ui_uSplashScreen.h"
#include "widgets/ActivityIndicator.h"

#include <chrono>
#include <limits>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <random>

namespace quivvo {

namespace {

constexpr int designTimerMs = 5000;
const QColor systemWindowText{0x00, 0x00, 0x00};

/**
 * "Loading..." takes the theme's text colour, but it stands on the white rectangle, which no theme changes:
 * a dark theme's light text would vanish there, so such a colour gives way to the system's window text.
 */
void followThemeOnWhite(QLabel* label)
{
    constexpr int leastLumaDifference = 96;
    const QColor ink = label->palette().color(QPalette::WindowText);
    const int luma = (299 * ink.red() + 587 * ink.green() + 114 * ink.blue()) / 1000;
    if (255 - luma < leastLumaDifference) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, systemWindowText);
        label->setPalette(palette);
    }
}

} // namespace

TfSplashScreen::TfSplashScreen(QWidget* parent) : TfSplashScreen(parent, std::make_unique<VersionFields>()) {}

TfSplashScreen::TfSplashScreen(QWidget* parent, std::unique_ptr<VersionFields> version)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfSplashScreen>()), m_version(std::move(version))
{
    m_ui->setupUi(this);
    // No border and no title bar; the window manager treats it as the splash screen it is.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setPixelFont(this, 12);
    // Silver under the white rectangle, which covers it completely.
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);
    setPixelFont(m_ui->lblLoading, 12);
    setPixelFont(m_ui->lblAppName, 16);
    // The product line keeps the system's colours under every theme; "Loading..." follows the theme.
    keepNativeLook(m_ui->lblAppName);
    followThemeOnWhite(m_ui->lblLoading);
    // "Loading..." is as large as its text, from where the layout puts it.
    m_ui->lblLoading->adjustSize();

    m_ui->ActivityIndicator1->setKind(ActivityIndicator::Kind::DotRing);
    m_ui->ActivityIndicator1->setColour(Qt::black);
    // It stands on the white rectangle, which it fills behind its dots while it turns.
    QPalette onWhite = m_ui->ActivityIndicator1->palette();
    onWhite.setColor(QPalette::Window, Qt::white);
    m_ui->ActivityIndicator1->setPalette(onWhite);
    m_ui->ActivityIndicator1->setAnimate(true);

    // Its layout scales with the screen like every other window's, the picture drawn from its sharper rendering
    // where the screen has more than one device pixel a pixel.
    showPicture(m_ui->Image1, QStringLiteral(":/images/splash.png"));
    setFixedSize(size());
    QScreen* primary = QGuiApplication::primaryScreen();
    // In the middle of the primary monitor's work area, wherever other windows are.
    if (primary != nullptr) {
        move(primary->availableGeometry().center() - rect().center());
    }

    // Precise: the coarse kind may fire up to 5 % late, and the time shown is part of the design.
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer);
    m_timer1->setSingleShot(false);
    m_timer1->setInterval(designTimerMs);
    connectHandler(m_timer1, &QTimer::timeout, this, &TfSplashScreen::Timer1Timer);
    m_timer1->start();

    runHandler([this] { FormCreate(); });
}

TfSplashScreen::~TfSplashScreen() = default;

void TfSplashScreen::FormCreate()
{
    //: The program's name, then its version number.
    m_ui->lblAppName->setText(
        tr("%1  ver : %2")
            .arg(m_version->field(platform::vifOriginalFilename), m_version->field(platform::vifFileVersion)));
}

void TfSplashScreen::Timer1Timer()
{
    m_timer1->stop();
    close();
}

void TfSplashScreen::keyPressEvent(QKeyEvent* event)
{
    // Only its timer ends the splash; Escape must not cut it short.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

int drawSplashInterval(const std::function<std::uint32_t()>& next)
{
    constexpr std::uint64_t span = longestSplashMs - shortestSplashMs + 1;
    constexpr std::uint64_t range = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
    // The largest multiple of the span that 32 bits hold: numbers at or above it would favour the short end.
    constexpr std::uint64_t limit = range - range % span;
    for (;;) {
        const std::uint64_t value = next();
        if (value < limit) {
            return shortestSplashMs + static_cast<int>(value % span);
        }
    }
}

std::function<std::uint32_t()> seededRandomSource()
{
    // Seeded once per run from the system's entropy and the high-resolution clock, so every start differs.
    std::random_device entropy;
    const auto now = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{entropy(), entropy(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
    auto generator = std::make_shared<std::mt19937>(seed);
    return [generator] {
        return static_cast<std::uint32_t>((*generator)());
    };
}

} // namespace quivvo
