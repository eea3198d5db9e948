#pragma once

#include "platform/SessionCapabilities.h"

#include <memory>
#include <QDialog>
#include <QStringList>

class QLocale;

namespace Ui {
class TfSettings;
}

namespace quivvo {

class FormState;
class ShortcutSetting;
class Tdm;

/**
 * The settings dialog. There is no OK or Cancel: every control stores its setting through the data module the
 * moment it changes, and the one button only closes the dialog. A new theme shows at once on every window; a new
 * interval or distance takes effect at the next start. The rules of when to keep awake have a dialog of their own
 * (TfRules), opened from the link beside the button.
 */
class TfSettings final : public QDialog {
    Q_OBJECT
public:
    /** @param positionsAreOurs whether the session lets the dialog place itself (not on Wayland). */
    TfSettings(Tdm& dataModule, QWidget* parent = nullptr, bool positionsAreOurs = true);
    /**
     * @param session what the session lets the program do and know, for this dialog and the rules page.
     * @param shortcut the global shortcut the rules page sets; null where nobody holds one.
     */
    TfSettings(Tdm& dataModule, QWidget* parent, const platform::SessionCapabilities& session,
               ShortcutSetting* shortcut = nullptr);
    ~TfSettings() override;

    // Event handlers, under the names the rest of the program knows them by.
    void FormCreate();
    void tsAutoStartClick();
    void tsMinimizeOnStartUpClick();
    void tsStealthModeClick();
    void nbMinutesChangeValue();
    void nbPixelsChangeValue();
    void cboStylesChange();
    void bCloseClick();
    /** Opens the rules of when to keep awake, modally, over this dialog. */
    void lblRulesClick();

    // Read by the tests.
    Ui::TfSettings& ui() { return *m_ui; }
    FormState& RzFormState1() { return *m_formState; }

private:
    void FillStyleList();
    void FitRulesLink();

    std::unique_ptr<Ui::TfSettings> m_ui;
    Tdm& m_dm;
    platform::SessionCapabilities m_session;
    ShortcutSetting* m_shortcut = nullptr;
    FormState* m_formState = nullptr;
};

/** Theme names in the order the list shows them: without regard to case, in @p locale's collation order. */
QStringList sortedStyleNames(QStringList names, const QLocale& locale);

} // namespace quivvo
