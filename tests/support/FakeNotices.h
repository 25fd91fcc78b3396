#pragma once
// A stand-in for the yes/no question, the "not found" notice and the plain
// message: it records what it is asked and answers at once, so that nothing
// blocks a test.

#include "text/Notices.h"

#include <QStringList>

namespace tavelor::test {

class FakeNotices : public Notices {
public:
    FakeNotices()
        : m_previous(SetNotices(this)) {}
    ~FakeNotices() override { SetNotices(m_previous); }
    FakeNotices(const FakeNotices&) = delete;
    FakeNotices& operator=(const FakeNotices&) = delete;

    // The answer Confirm gives.
    bool answer = false;
    // The messages asked, in order.
    QStringList questions;
    // The windows the notice was shown over, in order.
    QList<AppWindow*> notFound;
    // The messages shown, in order, with the windows they were shown over.
    QStringList messages;
    QList<AppWindow*> messagedOver;

    bool Confirm(AppWindow*, const QString& message) override {
        questions.append(message);
        return answer;
    }
    void NotFound(AppWindow* pform) override { notFound.append(pform); }
    void Inform(AppWindow* over, const QString& message) override {
        messages.append(message);
        messagedOver.append(over);
    }

private:
    Notices* m_previous;
};

} // namespace tavelor::test
