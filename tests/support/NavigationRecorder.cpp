/*
 * Installs itself as the session navigation while alive, then restores the previous one.
 */
#include "NavigationRecorder.h"

NavigationRecorder::NavigationRecorder() : previous_(session::setNavigation(this)) {}

NavigationRecorder::~NavigationRecorder() { session::setNavigation(previous_); }
