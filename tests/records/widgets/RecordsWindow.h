#pragma once
// The records window's tests on the sample corpus: the fixture that opens a
// records window at a record as the main window does, and reads its panes.

#include "records/widgets/Form5.h"

#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "text/Openers.h"
#include "text/WindowProtocol.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QString>
#include <gtest/gtest.h>

namespace tavelor::test {

// The sample's records: 1 山居消息 (number 1-101, unit 10101), 2 題目功徳抄
// (1-102), 3 雪中御返事 (1-103), 4 兄弟同心書＜四条家へ＞, 5 法門問答記, 6 年譜略.
class Records : public SampleWindowsTest {
protected:
    void SetUp() override {
        SampleWindowsTest::SetUp();
        Store().Helper = QStringLiteral("0");
    }
    // A records window at a record, as the main window opens it.
    Form5* open(int mpos) {
        OpenGosyoSiryo(QString(), mpos, family::GosyoRoot);
        Form5* f = at(mpos);
        if (f) {
            f->activateWindow();
            f->panes()->waitWritten();
        }
        return f;
    }
    // The open records window at a position, or nullptr.
    static Form5* at(int mpos) {
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            auto* f = dynamic_cast<Form5*>(w);
            if (f && f->Mpos == mpos)
                return f;
        }
        return nullptr;
    }
    static int openCount(WindowKind kind) {
        int n = 0;
        for (AppWindow* w : WindowRegistry::instance().windows())
            n += w->kind() == kind;
        return n;
    }
    static QString pane(Form5* f, int i, const char* what = "innerHTML") {
        f->panes()->waitWritten();
        return f->Web(i)
            ->runScriptAndWait(QStringLiteral("document.body.%1").arg(QLatin1String(what)))
            .toString();
    }
    static void setField(int mpos, int field, const QString& value) {
        Store().Mok.set(field, Store().MokList(mpos), value);
    }
};

} // namespace tavelor::test
