/*
 * Keeps one event list, built on first use and handed out by reference.
 */
#include "EventLog.h"

std::vector<ModuleEvent>& ModuleEvents() {
    static std::vector<ModuleEvent> events;
    return events;
}
