#pragma once

#include "UpdateFetcher.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Ui {
class TfUpdate;
}

namespace quivvo {

/** Where the update document is published: https, path /quivvoUpdate.txt (a build setting). */
extern const QString UpdateDocumentURL;
/** The maker's web site, named when the simulated installation ends (a build setting). */
extern const QString WebSiteURL;

/**
 * Cuts an update document into its entries at every line feed. Carriage returns stay, nothing is trimmed,
 * empty entries count, and an empty text has none. An entry that starts with a double quote is a quoted
 * string up to the next lone double quote (a doubled one stands for one, line feeds inside belong to it, and
 * without a closing quote it runs to the end); the rest of its line, if any, is an entry of its own.
 */
QStringList SplitUpdateEntries(const QString& text);

/** What one update document says. */
struct UpdateInfo {
    QString curVer;      ///< entry 1, the available version, verbatim
    QString updateURL;   ///< entry 2, the download address, verbatim
    QStringList changes; ///< every entry, entries 1 and 2 included
};

/**
 * Reads an update document. A document needs two entries; a missing one throws QuivvoError
 * "List index out of bounds (<index>)", the index counted from 0.
 */
UpdateInfo ReadUpdateInfo(const QString& text);

/**
 * True when @p availableVersion counts as newer than @p thisVersion: both are lower-cased by the user's
 * locale, stripped of every character up to U+0020 at both ends, and compared as text, UTF-16 unit by unit,
 * so 1.10 is older than 1.6 and "Release 2" newer than any number.
 */
bool IsNewerVersion(const QString& thisVersion, const QString& availableVersion);

/**
 * The update dialog: shows this version, checks the maker's update document when "CHECK FOR UPDATES" is
 * clicked, shows the notes of a newer version and runs the simulated installation behind "INSTALL".
 */
class TfUpdate final : public QDialog {
    Q_OBJECT
public:
    /** Where the dialog looks and how long it waits; tests point it at their own server and shorten the waits. */
    struct Options {
        QUrl documentUrl;                         ///< UpdateDocumentURL when empty
        FetchLimits limits;                       ///< time-outs and sizes of the GET
        std::uint32_t checkWaitMs = 1000;         ///< the pause before the GET
        std::uint32_t installStepMs = 100;        ///< each of the installation's 100 steps
        std::function<std::uint32_t()> tickCount; ///< wrapping millisecond ticks; the monotonic clock if empty
        QString appVersion;                       ///< this program's version; the built-in one if empty
    };

    explicit TfUpdate(QWidget* parent);
    TfUpdate(QWidget* parent, Options options);
    ~TfUpdate() override;

    // Event handlers, under the names the rest of the program knows them by.
    void FormCreate();
    /** Asked before the window closes; releases the notes and allows the close. */
    bool FormCloseQuery();
    void bInstallClick();

    // Read by the tests.
    Ui::TfUpdate& ui() { return *m_ui; }
    /** How many handlers of this dialog are running now, nested ones counted. */
    int runningHandlers() const { return m_runningHandlers; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CheckClick();
    bool FetchUpdateInfo();
    void ParseUpdateInfo(const QString& text);
    void SetStatus(const QString& text);
    void PumpDelay(std::uint32_t milliseconds);
    /** Runs a handler of ours; a close asked for meanwhile happens once the outermost one has ended. */
    template <typename Handler> void runDialogHandler(Handler&& handler);

    std::unique_ptr<Ui::TfUpdate> m_ui;
    Options m_options;
    int m_runningHandlers = 0;
    bool m_closePending = false;

    // The update state.
    QString appVer;
    QString curVer;
    QString updateURL;
    QStringList changes;
};

} // namespace quivvo
