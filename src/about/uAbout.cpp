#include "uAbout.h"

#include "common/DefaultErrorHandler.h"
#include "common/DesignFont.h"
#include "common/FocusFrame.h"
#include "common/Pictures.h"
#include "common/QuivvoError.h"
#include "platform/OsDescription.h"
#include "themes/ThemeManager.h"
#include "themes/ThemePalette.h"
#include "ui_uAbout.h"
#include "widgets/FitCaption.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <stdexcept>

namespace quivvo {

namespace {

const QColor paper{Qt::white};
// What body text needs to be read comfortably.
constexpr double minimumTextContrast = 4.5;

std::unique_ptr<platform::VersionInfo> required(std::unique_ptr<platform::VersionInfo> versionInfo)
{
    if (!versionInfo) {
        throw std::invalid_argument("TfAbout needs version information");
    }
    return versionInfo;
}

/** @p pixmap shrunk proportionally and smoothly to fit @p box, for a screen of @p ratio device pixels a pixel. */
QPixmap fitted(const QPixmap& pixmap, const QSize& box, qreal ratio)
{
    const QSizeF size = pixmap.deviceIndependentSize();
    if (size.width() <= box.width() && size.height() <= box.height()) {
        return pixmap;
    }
    QPixmap scaled = pixmap.scaled(box * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

/**
 * The theme's text colour where it reads on this box's white. The dark themes write white on their own dark
 * surfaces, which on white would vanish; their window colour, dark by nature, keeps the text theirs and legible,
 * and black stands in where neither reads.
 */
QColor textOnPaper(const QColor& themeText, const QColor& themeWindow)
{
    for (const QColor& candidate : {themeText, themeWindow}) {
        if (contrastRatio(candidate, paper) >= minimumTextContrast) {
            return candidate;
        }
    }
    return QColor(Qt::black);
}

/** One memo line; a value with line breaks of its own stays one line, so the memo keeps its seven. */
QString asOneLine(QString text)
{
    for (const QChar lineBreak :
         {QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
        text.replace(lineBreak, QLatin1Char(' '));
    }
    return text;
}

/**
 * The frame the window manager will put around the box, taken from the active window's own: the box's frame is
 * unknown until it has been shown, and the whole window, title bar included, is what gets centred. None when
 * no window of the program is active.
 */
QMargins frameLike(const QWidget* active)
{
    if (active == nullptr) {
        return {};
    }
    const QRect outer = active->frameGeometry();
    const QRect inner = active->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

/**
 * Adds a line at the end of the memo. An empty line is a line too: the first one goes into the cleared memo's
 * only paragraph, every later one into a paragraph of its own, whatever the lines before it held.
 */
void appendLine(QPlainTextEdit& memo, const QString& line, bool first)
{
    QTextCursor cursor(memo.document());
    cursor.movePosition(QTextCursor::End);
    if (!first) {
        cursor.insertBlock();
    }
    cursor.insertText(asOneLine(line));
}

} // namespace

TfAbout::TfAbout(QWidget* parent) : TfAbout(parent, platform::readOwnVersionInfo(), platform::describeOperatingSystem)
{
}

TfAbout::TfAbout(QWidget* parent, std::unique_ptr<platform::VersionInfo> versionInfo,
                 std::function<std::string()> describeOperatingSystem)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfAbout>()),
      m_describeOperatingSystem(std::move(describeOperatingSystem)), ver(required(std::move(versionInfo)))
{
    if (!m_describeOperatingSystem) {
        throw std::invalid_argument("TfAbout needs an operating-system description");
    }
    m_ui->setupUi(this);
    // Character heights in pixels, as the layout was drawn at 96 dpi.
    setPixelFont(this, 12);
    setPixelFont(m_ui->RzVersionInfoStatus1, 17);
    // A fixed single border with only the system menu and the close box; nothing to resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size());
    fitButton(m_ui->cmdClose);

    // Only the text colour follows the theme; the paper stays white, the name and the button keep the desktop's look.
    setAutoFillBackground(true);
    applyThemeColours();
    keepNativeLook(m_ui->RzVersionInfoStatus1);
    keepNativeLook(m_ui->cmdClose);

    const qreal ratio = devicePixelRatioF();
    m_ui->Image1->setPixmap(fitted(picture(QStringLiteral(":/images/about-banner.jpg"), ratio), m_ui->Image1->size(),
                                     ratio));
    m_ui->Image2->setPixmap(fitted(picture(QStringLiteral(":/images/mouse-waves.png"), ratio), m_ui->Image2->size(),
                                     ratio));

    m_ui->RzVersionInfoStatus1->setText(ver.field(platform::vifProductName));

    QPlainTextEdit& memo = *m_ui->Memo1;
    memo.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextOption centred = memo.document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    memo.document()->setDefaultTextOption(centred);

    // In the middle of the work area of the screen that shows the program's active window, else the primary one.
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        move(screen->availableGeometry().center() - QRect(QPoint(), size().grownBy(frameLike(active))).center());
    }

    connectHandler(m_ui->cmdClose, &QPushButton::clicked, this, &TfAbout::cmdCloseClick);
    // The box's only button is its default one, drawn highlighted already: the frame tells the focus apart.
    KeyboardFocusFrame::addTo(m_ui->cmdClose);
    // The text can be selected with the keyboard, so it takes the focus too; it has no frame and its caret alone
    // is too little to show where the focus is.
    KeyboardFocusFrame::addTo(m_ui->Memo1);
    m_ui->cmdClose->setFocus();

    runHandler([this] { FormCreate(); });
}

TfAbout::~TfAbout() = default;

void TfAbout::FormCreate()
{
    QPlainTextEdit& memo = *m_ui->Memo1;
    memo.clear();
    bool first = true;
    const auto append = [&memo, &first](const QString& line) {
        appendLine(memo, line, first);
        first = false;
    };
    append(ver.field(platform::vifOriginalFilename));
    append(ver.field(platform::vifFileVersion));
    append(ver.field(platform::vifCopyright));
    append(ver.field(platform::vifComments));
    append(QString());
    append(tr("Operation System"));
    append(QString::fromStdString(m_describeOperatingSystem()));
}

void TfAbout::cmdCloseClick()
{
    close();
}

void TfAbout::applyThemeColours()
{
    const QPalette theme = QApplication::palette();
    const QColor themeWindow = theme.color(QPalette::Window);

    QPalette own = palette();
    own.setColor(QPalette::Window, paper);
    own.setColor(QPalette::WindowText, textOnPaper(theme.color(QPalette::WindowText), themeWindow));
    setPalette(own);

    QPalette memo = m_ui->Memo1->palette();
    memo.setColor(QPalette::Base, paper);
    memo.setColor(QPalette::Text, textOnPaper(theme.color(QPalette::Text), themeWindow));
    m_ui->Memo1->setPalette(memo);
}

bool TfAbout::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // A theme change while the box is open recolours its text at once, as on every other window.
    if (event->type() == QEvent::ApplicationPaletteChange) {
        runHandler([this] { applyThemeColours(); });
    }
    return handled;
}

void TfAbout::keyPressEvent(QKeyEvent* event)
{
    // The box has no cancel button, so Escape does nothing; a dialog's Escape would otherwise close it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace quivvo
