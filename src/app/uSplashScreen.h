#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <QDialog>

class QTimer;

namespace Ui {
class TfSplashScreen;
}

namespace quivvo {

class VersionFields;

/**
 * The splash screen: a borderless window with the program's picture, "Loading...", a busy indicator and the
 * product line, shown modally at start-up until its timer's first tick closes it. Like every other window it
 * scales with the screen's device pixel ratio.
 */
class TfSplashScreen final : public QDialog {
    Q_OBJECT
public:
    explicit TfSplashScreen(QWidget* parent);
    /** Over given version information (tests hand in a file of their own). */
    TfSplashScreen(QWidget* parent, std::unique_ptr<VersionFields> version);
    ~TfSplashScreen() override;

    // Event handlers, under the names the rest of the program knows them by.
    void FormCreate();
    void Timer1Timer();

    // Read by the start-up sequence and the tests.
    Ui::TfSplashScreen& ui() { return *m_ui; }
    QTimer* Timer1() const { return m_timer1; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TfSplashScreen> m_ui;
    std::unique_ptr<VersionFields> m_version;
    QTimer* m_timer1 = nullptr;
};

/** The shortest and the longest time the splash screen stays, in milliseconds. */
inline constexpr int shortestSplashMs = 1999;
inline constexpr int longestSplashMs = 5000;

/**
 * A whole number of milliseconds drawn uniformly from shortestSplashMs to longestSplashMs, both included,
 * from @p next, a source of uniformly distributed 32-bit numbers (values that would favour some intervals
 * are drawn again).
 */
int drawSplashInterval(const std::function<std::uint32_t()>& next);

/** A source of 32-bit numbers seeded differently on every run. */
std::function<std::uint32_t()> seededRandomSource();

} // namespace quivvo
