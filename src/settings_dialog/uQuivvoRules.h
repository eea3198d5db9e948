#pragma once

#include "platform/SessionCapabilities.h"

#include <array>
#include <memory>
#include <QDialog>
#include <QString>

class QCheckBox;

namespace Ui {
class TfRules;
}

namespace quivvo {

class FormState;
class ShortcutSetting;
class Tdm;

/**
 * When to keep awake: the rules that hold the pointer movements back (a locked screen, running on battery, outside
 * the working hours). Like the settings dialog it has no OK or Cancel: every change the user makes is stored
 * through the data module at once, and opening it stores nothing.
 *
 * Working hours that begin when they end, or that have no day, are refused: the file keeps the last good hours and
 * the dialog says why. Hours in the file that it cannot read (a hand edit) show as the defaults, with the reason,
 * and stay in the file until the user changes the hours.
 *
 * Below them, the rules that keep awake only while it matters (a program runs, no full-screen window is in front,
 * an external display is connected, the user is not away for good), and the global shortcut that pauses and
 * resumes. What the session cannot offer (the window in front on Wayland, a shortcut where the desktop has none)
 * shows disabled, with the reason, and its stored value stays as it is.
 */
class TfRules final : public QDialog {
    Q_OBJECT
public:
    /** @param positionsAreOurs whether the session lets the dialog place itself (not on Wayland). */
    TfRules(Tdm& dataModule, QWidget* parent = nullptr, bool positionsAreOurs = true);
    /**
     * @param session what the session lets the program do and know.
     * @param shortcut the global shortcut the page sets; null where nobody holds one (it is then only stored).
     */
    TfRules(Tdm& dataModule, QWidget* parent, const platform::SessionCapabilities& session,
            ShortcutSetting* shortcut = nullptr);
    ~TfRules() override;

    // Event handlers, under the names the rest of the program knows them by.
    void FormCreate();
    void tsPauseWhenLockedClick();
    void tsPauseOnBatteryClick();
    void nbBatteryBelowChangeValue();
    void tsWorkingHoursOnlyClick();
    void cbDayClick(QCheckBox* box);
    void teWorkingTimeChange();
    void tsOnlyWhileProgramsClick();
    void edProgramsEditingFinished();
    void tsPauseWhenFullScreenClick();
    void tsOnlyWhenDockedClick();
    void tsStopWhenAwayClick();
    void nbAwayHoursChangeValue();
    void tsToggleShortcutClick();
    void kseShortcutEditingFinished();
    void tsToggleNotificationsClick();
    void bCloseClick();

    // Read by the tests.
    Ui::TfRules& ui() { return *m_ui; }
    FormState& RzFormState1() { return *m_formState; }
    /** The box of a day of the week, Qt::Monday (1) to Qt::Sunday (7), wherever the locale puts it. */
    QCheckBox* dayBox(int dayOfWeek) const { return m_dayBoxes[std::size_t(dayOfWeek - 1)]; }

    /** Stores what is left in the programs' box, however the dialog closes. */
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceDayBoxes();
    void EnableBatteryControls(bool enabled);
    void EnableHoursControls(bool enabled);
    std::array<bool, 7> ShownDays() const;
    void StoreHours();
    void ShowHoursProblem();
    void ColourErrorLabel();
    void PlaceFullScreenNote();
    void EnableProgramsControls(bool enabled);
    void EnableAwayControls(bool enabled);
    void EnableShortcutControls();
    void StorePrograms();
    void ApplyShortcut();
    void ShowShortcutStatus();

    std::unique_ptr<Ui::TfRules> m_ui;
    Tdm& m_dm;
    FormState* m_formState = nullptr;
    /** Monday first, as WorkingHours counts the days. */
    std::array<QCheckBox*, 7> m_dayBoxes{};
    /** The user just tried to untick the last day. */
    bool m_lastDayKept = false;
    platform::SessionCapabilities m_session;
    ShortcutSetting* m_shortcut = nullptr;
    /** Why the keys just pressed were not taken; empty once the shortcut's own state shows again. */
    QString m_shortcutRefused;
    /** Keys are being recorded in the shortcut box: Esc then gives up the recording rather than closing. */
    bool m_recordingKeys = false;
};

} // namespace quivvo
