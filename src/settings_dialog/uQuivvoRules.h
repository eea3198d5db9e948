#pragma once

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
class Tdm;

/**
 * When to keep awake: the rules that hold the pointer movements back (a locked screen, running on battery, outside
 * the working hours). Like the settings dialog it has no OK or Cancel: every change the user makes is stored
 * through the data module at once, and opening it stores nothing.
 *
 * Working hours that begin when they end, or that have no day, are refused: the file keeps the last good hours and
 * the dialog says why. Hours in the file that it cannot read (a hand edit) show as the defaults, with the reason,
 * and stay in the file until the user changes the hours.
 */
class TfRules final : public QDialog {
    Q_OBJECT
public:
    /** @param positionsAreOurs whether the session lets the dialog place itself (not on Wayland). */
    TfRules(Tdm& dataModule, QWidget* parent = nullptr, bool positionsAreOurs = true);
    ~TfRules() override;

    // Event handlers, under the names the rest of the program knows them by.
    void FormCreate();
    void tsPauseWhenLockedClick();
    void tsPauseOnBatteryClick();
    void nbBatteryBelowChangeValue();
    void tsWorkingHoursOnlyClick();
    void cbDayClick(QCheckBox* box);
    void teWorkingTimeChange();
    void bCloseClick();

    // Read by the tests.
    Ui::TfRules& ui() { return *m_ui; }
    FormState& RzFormState1() { return *m_formState; }
    /** The box of a day of the week, Qt::Monday (1) to Qt::Sunday (7), wherever the locale puts it. */
    QCheckBox* dayBox(int dayOfWeek) const { return m_dayBoxes[std::size_t(dayOfWeek - 1)]; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void PlaceDayBoxes();
    void EnableBatteryControls(bool enabled);
    void EnableHoursControls(bool enabled);
    std::array<bool, 7> ShownDays() const;
    void StoreHours();
    void ShowHoursProblem();
    void ColourErrorLabel();

    std::unique_ptr<Ui::TfRules> m_ui;
    Tdm& m_dm;
    FormState* m_formState = nullptr;
    /** Monday first, as WorkingHours counts the days. */
    std::array<QCheckBox*, 7> m_dayBoxes{};
    /** The user just tried to untick the last day. */
    bool m_lastDayKept = false;
};

} // namespace quivvo
