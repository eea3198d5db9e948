#include "uUpdate.h"

#include "common/DefaultErrorHandler.h"
#include "common/DesignFont.h"
#include "common/FocusFrame.h"
#include "common/Pictures.h"
#include "widgets/LinkLabel.h"
#include "common/PumpDelay.h"
#include "common/QuivvoError.h"
#include "common/VersionFields.h"
#include "platform/MonotonicTicks.h"
#include "ui_uUpdate.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/LinkLabel.h"
#include "widgets/StatusBar.h"

#include <algorithm>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>

namespace quivvo {

namespace {

constexpr int installSteps = 100;

QString listIndexError(int index)
{
    return QCoreApplication::translate("quivvo::TfUpdate", "List index out of bounds (%1)").arg(index);
}

/**
 * Lower-cases by the user's locale (Turkish "I" becomes a dotless "ı"), keeping one unit for every unit: the
 * comparison goes unit by unit, and the few characters whose lower case is longer ("İ" outside Turkish gives
 * "i" and a combining dot) keep only the first character of it, as the system's own lower-casing does.
 */
QString lowerByLocale(const QString& text)
{
    const QLocale locale;
    QString lower = locale.toLower(text);
    if (lower.size() == text.size()) {
        return lower;
    }
    lower.clear();
    lower.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString original = text.mid(i, width);
        const QString mapped = locale.toLower(original);
        const qsizetype first = mapped.isEmpty() ? 0 : (mapped.at(0).isHighSurrogate() && mapped.size() > 1 ? 2 : 1);
        lower.append(first == width ? mapped.left(first) : original);
        i += width;
    }
    return lower;
}

/** Strips every character up to U+0020 (blanks, tabs, line ends, other control codes) from both ends. */
QString trimControls(const QString& text)
{
    const auto isControlOrBlank = [](QChar c) {
        return c.unicode() <= 0x20;
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isControlOrBlank(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isControlOrBlank(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

/** A caption wider than its box grows to the left, so that it still ends where the layout ends it. */
void growLeftwards(QLabel* label)
{
    const int needed = label->sizeHint().width();
    if (needed > label->width()) {
        QRect geometry = label->geometry();
        geometry.setLeft(std::max(0, geometry.right() + 1 - needed));
        label->setGeometry(geometry);
    }
}

/**
 * The layout was measured in Segoe UI; where the desktop substitutes a wider face, the captions of the version
 * panel would run into each other or lose their first letters. The right-aligned captions then grow to the left,
 * and the panel's text becomes just small enough, all of it alike, for its own caption to end before them; the
 * link, with room to its left, keeps its size and grows leftwards.
 */
void fitCaptions(Ui::TfUpdate& ui)
{
    constexpr int smallest = 8;
    constexpr int gap = 4;
    const int captionStart = ui.Panel2->frameWidth() + ui.Panel2->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    QFont font = ui.Panel2->font();
    const int designed = font.pixelSize();
    for (int size = designed; size >= smallest; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        const int versionWidth = metrics.horizontalAdvance(ui.lblVersion->text());
        const int availableWidth = metrics.horizontalAdvance(ui.Label1->text());
        const int captionEnd = captionStart + metrics.horizontalAdvance(ui.Panel2->text());
        const int captionsStart = std::min(ui.lblVersion->geometry().right() + 1 - versionWidth,
                                           ui.Label1->geometry().right() + 1 - availableWidth);
        const bool fits = captionEnd + gap <= captionsStart;
        if (fits || size == smallest) {
            if (size < designed) {
                ui.Panel2->setFont(font);
            }
            break;
        }
    }
    for (QLabel* rightAligned : {ui.lblVersion, ui.Label1}) {
        growLeftwards(rightAligned);
    }
    growLeftwards(ui.Check);
}

} // namespace

QStringList SplitUpdateEntries(const QString& text)
{
    QStringList entries;
    const qsizetype length = text.size();
    qsizetype at = 0;
    while (at < length) {
        if (text.at(at) == QLatin1Char('"')) {
            QString quoted;
            ++at;
            while (at < length) {
                if (text.at(at) == QLatin1Char('"')) {
                    if (at + 1 < length && text.at(at + 1) == QLatin1Char('"')) {
                        quoted.append(QLatin1Char('"'));
                        at += 2;
                        continue;
                    }
                    ++at; // the closing quote
                    break;
                }
                quoted.append(text.at(at++));
            }
            entries.append(quoted);
            if (at == length) {
                break;
            }
            if (text.at(at) == QLatin1Char('\n')) {
                ++at;
                if (at == length) {
                    entries.append(QString()); // a final line feed ends in one empty entry
                }
                continue;
            }
            // What follows the closing quote on its line is an entry of its own, read the ordinary way below
            // (it cannot start with a quote: a quote right after the closing one would have been a doubled one).
        }
        const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'), at);
        if (lineFeed < 0) {
            entries.append(text.mid(at));
            break;
        }
        entries.append(text.mid(at, lineFeed - at));
        at = lineFeed + 1;
        if (at == length) {
            entries.append(QString());
        }
    }
    return entries;
}

UpdateInfo ReadUpdateInfo(const QString& text)
{
    const QStringList entries = SplitUpdateEntries(text);
    if (entries.isEmpty()) {
        throw QuivvoError(listIndexError(0));
    }
    if (entries.size() < 2) {
        throw QuivvoError(listIndexError(1));
    }
    return UpdateInfo{entries.at(0), entries.at(1), entries};
}

bool IsNewerVersion(const QString& thisVersion, const QString& availableVersion)
{
    const QString mine = trimControls(lowerByLocale(thisVersion));
    const QString available = trimControls(lowerByLocale(availableVersion));
    // Ordinal, by UTF-16 unit: a unit of a surrogate pair sorts by its own value, below U+E000.
    return std::lexicographical_compare(mine.cbegin(), mine.cend(), available.cbegin(), available.cend(),
                                        [](QChar a, QChar b) { return a.unicode() < b.unicode(); });
}

TfUpdate::TfUpdate(QWidget* parent) : TfUpdate(parent, Options{}) {}

TfUpdate::TfUpdate(QWidget* parent, Options options)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfUpdate>()), m_options(std::move(options))
{
    if (m_options.documentUrl.isEmpty()) {
        m_options.documentUrl = QUrl(UpdateDocumentURL);
    }
    if (!m_options.tickCount) {
        m_options.tickCount = [] {
            return platform::monotonicTickCount();
        };
    }
    m_ui->setupUi(this);
    // Character heights in pixels, as the layout was drawn at 96 dpi.
    setPixelFont(this, 14);
    setPixelFont(m_ui->Panel1, 24);
    setPixelFont(m_ui->Check, 18);
    setPixelFont(m_ui->RzStatusBar1, 14);
    showPicture(m_ui->Image1, QStringLiteral(":/images/mouse-waves.png"));
    showPicture(m_ui->imgOk, QStringLiteral(":/images/check-mark.png"));
    fitCaptions(*m_ui);
    // A fixed single border with the system menu, minimize, maximize and close boxes; nothing to resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The right-hand spot starts empty.
    m_ui->imgOk->hide();
    m_ui->bInstall->hide();
    m_ui->ActivityIndicator1->hide();
    m_ui->progress->setTotalParts(installSteps);

    // In the middle of the screen the owner is on, or of the primary one.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }

    // The notes stay editable, but Tab moves on rather than being typed into them, so the focus is never held
    // there; a caret alone is too little to see where the focus is, and the default button looks the same
    // focused or not, so both get a frame.
    m_ui->Memo1->setTabChangesFocus(true);
    KeyboardFocusFrame::addTo(m_ui->Memo1);
    KeyboardFocusFrame::addTo(m_ui->bInstall);
    // The link sits in the top panel, ahead of the rest in the window, but it comes last in the round that Tab
    // makes, and the notes keep the focus the dialog opens with.
    m_ui->Memo1->setFocus(Qt::OtherFocusReason);

    connect(m_ui->Check, &LinkLabel::clicked, this, [this] { runDialogHandler([this] { CheckClick(); }); });
    connect(m_ui->bInstall, &QPushButton::clicked, this, [this] { runDialogHandler([this] { bInstallClick(); }); });

    runHandler([this] { FormCreate(); });
}

TfUpdate::~TfUpdate() = default;

template <typename Handler> void TfUpdate::runDialogHandler(Handler&& handler)
{
    ++m_runningHandlers;
    runHandler(std::forward<Handler>(handler));
    --m_runningHandlers;
    if (m_runningHandlers == 0 && m_closePending) {
        m_closePending = false;
        close();
    }
}

void TfUpdate::FormCreate()
{
    changes = QStringList();
    appVer = m_options.appVersion.isEmpty() ? VersionFields().field(platform::vifFileVersion) : m_options.appVersion;
    // Version numbers read left to right in a right-to-left language too.
    m_ui->AppVersion->setLayoutDirection(Qt::LeftToRight);
    m_ui->CurrentVersion->setLayoutDirection(Qt::LeftToRight);
    m_ui->AppVersion->setText(appVer);
}

bool TfUpdate::FormCloseQuery()
{
    changes = QStringList();
    return true;
}

void TfUpdate::closeEvent(QCloseEvent* event)
{
    // A close asked for while a check or the installation runs waits until that handler has finished.
    if (m_runningHandlers > 0) {
        m_closePending = true;
        event->ignore();
        return;
    }
    bool canClose = false;
    runHandler([this, &canClose] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfUpdate::keyPressEvent(QKeyEvent* event)
{
    // The dialog has no cancel button, so Escape does nothing; a dialog's Escape would otherwise end it at once,
    // past the close request that waits for a running check.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfUpdate::CheckClick()
{
    m_ui->bInstall->hide();
    m_ui->imgOk->hide();
    m_ui->ActivityIndicator1->show();
    m_ui->ActivityIndicator1->setAnimate(true);
    PumpDelay(m_options.checkWaitMs);

    bool fetched = false;
    {
        // However the fetch ends, the indicator stops before anything else is shown (an error box included).
        const auto stopIndicator = qScopeGuard([this] {
            m_ui->ActivityIndicator1->setAnimate(false);
            m_ui->ActivityIndicator1->hide();
        });
        fetched = FetchUpdateInfo();
    }
    if (!fetched) {
        return;
    }
    if (IsNewerVersion(appVer, curVer)) {
        m_ui->bInstall->show();
        // One entry a line; the carriage return of a CR LF document is no line break of its own here.
        QStringList lines;
        lines.reserve(changes.size());
        for (const QString& entry : std::as_const(changes)) {
            lines.append(entry.endsWith(QLatin1Char('\r')) ? entry.chopped(1) : entry);
        }
        m_ui->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
        SetStatus(tr("There is a new version available : %1").arg(curVer));
    } else {
        m_ui->imgOk->show();
        m_ui->imgOk->repaint();
        SetStatus(tr("You have the most current version : %1").arg(appVer));
    }
}

bool TfUpdate::FetchUpdateInfo()
{
    SetStatus(tr("Checking for update..."));
    const UpdateResponse response = fetchUpdateDocument(m_options.documentUrl, m_options.limits);
    if (response.statusCode == 200) {
        ParseUpdateInfo(response.body);
        return true;
    }
    SetStatus(response.statusText);
    return false;
}

void TfUpdate::ParseUpdateInfo(const QString& text)
{
    // Read completely before anything is taken over, so a document that is too short changes nothing.
    UpdateInfo info = ReadUpdateInfo(text);
    curVer = std::move(info.curVer);
    updateURL = std::move(info.updateURL);
    m_ui->CurrentVersion->setText(curVer);
    changes = std::move(info.changes);
}

void TfUpdate::bInstallClick()
{
    m_ui->bInstall->hide();
    m_ui->ActivityIndicator1->show();
    m_ui->ActivityIndicator1->setAnimate(true);
    m_ui->progress->setShowPercent(true);
    for (int step = 1; step <= installSteps; ++step) {
        m_ui->progress->setPartsComplete(step);
        PumpDelay(m_options.installStepMs);
    }
    m_ui->bInstall->hide();
    m_ui->ActivityIndicator1->hide();
    m_ui->ActivityIndicator1->setAnimate(false);
    m_ui->progress->setShowPercent(false);
    m_ui->progress->setPartsComplete(0);

    QMessageBox box(QMessageBox::NoIcon, applicationTitle(),
                    tr("Feature not yet complete, please visit %1 to download the latest version").arg(WebSiteURL),
                    QMessageBox::Ok, this);
    KeyboardFocusFrame::addToButtonsOf(&box);
    box.exec();
}

void TfUpdate::SetStatus(const QString& text)
{
    m_ui->pStatus->setCaption(text);
    // One pass over what is pending, so the text is painted before the next step; input that is waiting is
    // handled here too, and a click on the link then starts a check of its own.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TfUpdate::PumpDelay(std::uint32_t milliseconds)
{
    pumpDelay(milliseconds, m_options.tickCount);
}

} // namespace quivvo
