// placeholder until the placement store is written
#include "FormState.h"
#include "IniStore.h"
#include <QWidget>
namespace quivvo {
FormState::FormState(QWidget* w, IniStore& s, QString section) : QObject(w), m_window(w), m_store(s), m_section(std::move(section)), m_centreAtFirstShow(true) {}
void FormState::saveState() {}
void FormState::restoreState() {}
bool FormState::eventFilter(QObject* o, QEvent* e) { return QObject::eventFilter(o, e); }
}
