#pragma once

// The fixture of the writings viewer tests.

#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QTest>

namespace tavelor::test {

// The writings viewers opened on the sample corpus.
class Viewer : public SampleWindowsTest {
protected:
    // A viewer opened at a writing (MokList position) or a unit (DatOrder
    // position), as the main window opens it.
    Form2* open(int mpos, int lpos = 0, int muki = 0) {
        OpenGosyo(QString(), mpos, lpos, 0, muki, family::GosyoRoot);
        return NewestViewer<Form2>();
    }
    static Form2* newest() { return NewestWindow<Form2>(); }
    static QString text(Form2* f, int pane) { return WrittenPaneText(f->panes(), pane); }
    static QString html(Form2* f, int pane) {
        f->panes()->waitWritten();
        return f->Web(pane)->runScriptAndWait(QStringLiteral("document.body.innerHTML")).toString();
    }
    // A key pressed in a pane.
    static void paneKey(Form2* f, int pane, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(PaneInput(f->Web(pane)), key, mods);
        f->panes()->waitWritten();
    }
    // Clicks the first link of a pane whose text is the given one.
    static bool clickLink(Form2* f, int pane, const QString& linkText) {
        f->panes()->waitWritten();
        return ClickLink(f->Web(pane), linkText);
    }
};

} // namespace tavelor::test
