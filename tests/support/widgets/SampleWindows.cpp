/*
 * Prepares the state the real windows work on, the corpus before the fakes and the window
 * registration, and takes it down again after each test.
 */
#include "support/widgets/SampleWindows.h"

#include "app/widgets/RegisterWindows.h"
#include "store/Store.h"
#include "support/SampleCorpus.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/WindowProtocol.h"
#include "text/widgets/Menu1.h"

#include <QWidget>

namespace tavelor::test {

void SampleWindowsTest::SetUp() {
    QString error;
    ASSERT_TRUE(LoadSampleCorpus(m_dir.path(), &error)) << error.toStdString();
    m_world = std::make_unique<FakeWorld>();
    RegisterWindows();
}

void SampleWindowsTest::TearDown() {
    CloseMenu();
    for (AppWindow* w : WindowRegistry::instance().windows()) {
        if (auto* widget = dynamic_cast<QWidget*>(w))
            delete widget;
    }
    // Runs what the deletions left queued while the fakes still exist.
    Pump(50);
    m_world.reset();
    Store().QuitFlag = 0;
}

} // namespace tavelor::test
