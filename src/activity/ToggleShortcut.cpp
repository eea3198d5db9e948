#include "ToggleShortcut.h"

#include "common/Logging.h"
#include "platform/GlobalShortcut.h"

#include <optional>
#include <QKeySequence>

namespace quivvo {

namespace {

/** The keys of @p keys (one combination, in Qt's portable text) as the platform takes them; empty if none. */
std::optional<platform::KeyCombination> combinationOf(const QString& keys)
{
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        return std::nullopt;
    }
    const QKeyCombination combination = sequence[0];
    platform::KeyCombination result;
    result.control = combination.keyboardModifiers().testFlag(Qt::ControlModifier);
    result.alt = combination.keyboardModifiers().testFlag(Qt::AltModifier);
    result.shift = combination.keyboardModifiers().testFlag(Qt::ShiftModifier);
    result.meta = combination.keyboardModifiers().testFlag(Qt::MetaModifier);
    result.key = QKeySequence(combination.key()).toString(QKeySequence::PortableText).toStdString();
    if (result.key.empty()) {
        return std::nullopt;
    }
    return result;
}

QString shownKeys(const QString& keys)
{
    return QKeySequence::fromString(keys, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

} // namespace

ToggleShortcut::ToggleShortcut(platform::GlobalShortcut* shortcut, QObject* parent)
    : QObject(parent), m_shortcut(shortcut)
{
    if (m_shortcut == nullptr) {
        m_problem = tr("This desktop does not let programs set a shortcut of their own. Bind \"quivvoPad --toggle\" "
                       "to keys in the desktop's keyboard settings instead.");
        return;
    }
    m_shortcut->setPressedCallback([this] {
        qCInfo(lcActivity).noquote() << "the shortcut" << m_held << "was pressed";
        Q_EMIT pressed();
    });
    m_shortcut->setBindingCallback([this](const platform::ShortcutBinding& binding) { follow(binding); });
}

ToggleShortcut::~ToggleShortcut()
{
    if (m_shortcut != nullptr) {
        m_shortcut->setPressedCallback(nullptr);
        m_shortcut->setBindingCallback(nullptr);
        m_shortcut->release();
    }
}

void ToggleShortcut::apply(bool enabled, const QString& keys)
{
    if (m_shortcut == nullptr) {
        return;
    }
    if (!enabled) {
        if (!m_asked.isEmpty()) {
            m_shortcut->release();
            qCInfo(lcActivity).noquote() << "the shortcut" << m_asked << "is let go";
        }
        m_asked.clear();
        m_held.clear();
        setProblem({});
        return;
    }
    if (keys == m_asked && m_problem.isEmpty()) {
        return;
    }
    const auto combination = combinationOf(keys);
    m_shortcut->release();
    m_held.clear();
    m_asked = keys;
    if (!combination) {
        qCWarning(lcActivity).noquote() << "the shortcut" << keys << "cannot be had: it is not one key combination";
        setProblem(tr("\"%1\" is not a key combination. Choose other keys.").arg(keys));
        return;
    }
    follow(m_shortcut->bind(*combination));
}

void ToggleShortcut::follow(const platform::ShortcutBinding& binding)
{
    using State = platform::ShortcutBinding::State;
    const QString detail = QString::fromStdString(binding.detail);
    const QString keys = shownKeys(m_asked);
    switch (binding.state) {
    case State::Bound:
        m_held = m_asked;
        qCInfo(lcActivity).noquote() << "the shortcut" << m_asked << "is held through"
                                     << QString::fromStdString(m_shortcut->mechanism());
        setProblem({});
        return;
    case State::Pending:
        qCInfo(lcActivity).noquote() << "the shortcut" << m_asked << "waits for the desktop's answer";
        setProblem({});
        return;
    case State::Taken:
        m_held.clear();
        qCWarning(lcActivity).noquote() << "the shortcut" << m_asked << "cannot be had:" << detail;
        setProblem(tr("%1 is in use by another program. Choose other keys.").arg(keys));
        return;
    case State::UnknownKey:
        m_held.clear();
        qCWarning(lcActivity).noquote() << "the shortcut" << m_asked << "cannot be had:" << detail;
        setProblem(tr("This keyboard has no key for %1. Choose other keys.").arg(keys));
        return;
    case State::Refused:
        m_held.clear();
        qCWarning(lcActivity).noquote() << "the shortcut" << m_asked << "cannot be had:" << detail;
        setProblem(tr("The desktop did not allow the shortcut %1.").arg(keys));
        return;
    }
}

void ToggleShortcut::setProblem(const QString& problem)
{
    if (problem == m_problem) {
        return;
    }
    m_problem = problem;
    Q_EMIT problemChanged(m_problem);
}

} // namespace quivvo
