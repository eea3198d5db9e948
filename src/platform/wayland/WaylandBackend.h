#pragma once

#include <string>

namespace quivvo::platform {

struct Platform;

/**
 * Fills in the idle clock, the pointer and the backend's name from what the Wayland session offers, first that
 * works wins: GNOME's remote desktop, wlroots' virtual pointer, KWin's fake input, the desktop portal, and at
 * worst an idle inhibitor with a notice for the user. False when no Wayland compositor answers at all.
 * Needs the platform's application-data folder already in place.
 */
bool addWaylandServices(Platform& platform);

/**
 * What the window tells the user about a Wayland session, from what was found there: empty when the pointer moves
 * and the idle time is read, as everywhere else.
 */
std::string waylandNotice(bool movesPointer, bool inhibitsIdleness, bool readsIdleTime);

} // namespace quivvo::platform
