#pragma once
// An object whose class is built without type information, as the web
// engine's classes are: code built with the sanitizer's vptr check reports
// any member call or cast on it.

namespace tavelor::test {

// The events an object without type information got: a timer's, a child's
// arrival, a property's change and one posted event.
struct UntypedEvents {
    int timers = 0;
    int children = 0;
    int properties = 0;
    int posted = 0;
};

// Makes such an object and drives these events through the application
// (and so through every application-wide event filter) until at least
// three timer events and the posted one have reached it; returns what it
// got.
UntypedEvents SendEventsToAnObjectWithoutTypeInformation();

} // namespace tavelor::test
