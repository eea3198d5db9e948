#pragma once

#include "common/VersionFields.h"

#include <functional>
#include <memory>
#include <QDialog>
#include <string>

namespace Ui {
class TfAbout;
}

namespace quivvo {

/**
 * The About box: banner, logo, product name, four lines of the executable's version information and a line
 * that describes the operating system. Each opening reads both anew; the box writes nothing.
 */
class TfAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TfAbout(QWidget* parent);
    /**
     * Over given version information and a given operating-system line (tests hand in their own). Throws
     * std::invalid_argument when either is missing.
     */
    TfAbout(QWidget* parent, std::unique_ptr<platform::VersionInfo> versionInfo,
            std::function<std::string()> describeOperatingSystem);
    ~TfAbout() override;

    // Event handlers, under the names the rest of the program knows them by.
    void FormCreate();
    void cmdCloseClick();

    // Read by the tests.
    Ui::TfAbout& ui() { return *m_ui; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyThemeColours();

    std::unique_ptr<Ui::TfAbout> m_ui;
    std::function<std::string()> m_describeOperatingSystem;
    VersionFields ver; ///< read as the window is created, like every field display of the program
};

} // namespace quivvo
