#pragma once
// What a cache build tells the user while it runs: progress marks ("*", one
// per finished step; the start-up window appends each to its text box and
// repaints) and messages (one message box each in the program). Tests record
// both.

#include <QString>
#include <functional>

namespace tavelor {

// Shows a message to the user and returns when it was acknowledged.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void notify(const QString& text) = 0;
};

// Called once per progress mark.
using ProgressCallback = std::function<void()>;

struct BuildFeedback {
    ProgressCallback progress;
    Notifier* notifier = nullptr;

    void mark() const {
        if (progress)
            progress();
    }
    void notify(const QString& text) const {
        if (notifier)
            notifier->notify(text);
    }
};

} // namespace tavelor
