#pragma once

#include <QAccessible>

class QLabel;
class QWidget;

namespace quivvo {

/**
 * Installs, once, the factory that tells assistive technology what this folder's controls are (a switch is a
 * check box, a number box a spin button, the busy indicator a progress bar, ...), how the time boxes read and
 * how a menu item is named when its caption carries the shortcut text after a tab. Each control calls it as
 * it is made; a window that needs the menu or time-box part calls it before showing them.
 */
void installAccessibility();

/**
 * Gives @p widget the accessible role @p role in place of the one its class has: the main window, a plain
 * widget, is a frame; an indicator reads its tooltip as its value; an alert (a label) is named by its text.
 */
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

/**
 * Tells assistive technology the new text of an alert label (setAccessibleRole with AlertMessage): @p text is
 * the whole message, however much of it the label has room to show. An alert that appears or changes is read
 * out; an empty text hides the label, which shows nothing then anyway.
 */
void announceAlert(QLabel* label, const QString& text);

} // namespace quivvo
