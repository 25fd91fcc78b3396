// The text viewers keep showing their last page while the next layout's
// page is made: between a click on 縦横 (the first switch of a fresh viewer
// and the later ones) or on 確定 in the settings, and the new page, there is
// no moment at which every pane the user sees is blank. The panes are looked
// at, as pictures, at every turn of the event loop. The time from the click
// to the new page is printed for each switch.
// Pictures ~300 ms after the click: build/screenshots/page_kept_*.png.

#include "main/widgets/Form13.h"
#include "platform/widgets/HtmlPane.h"
#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "documents/widgets/Form16.h"
#include "sutra/widgets/Form7.h"
#include "text/Openers.h"
#include "text/ViewSide.h"
#include "viewer/widgets/Form2.h"
#include "viewer/widgets/ViewerPanes.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace tavelor;
using namespace tavelor::test;

namespace {

// A viewer as the test drives it.
struct Viewer {
    QWidget* window = nullptr;
    ViewerPanes* panes = nullptr;
    QPushButton* layoutButton = nullptr; // 縦横
    int* muki = nullptr;
};

template <class V> Viewer AsViewer(V* f) {
    if (!f)
        return {};
    return {f, f->panes(), f->Command3, &f->Muki1};
}

// A picture of one colour (a pane with no text in it).
bool OneColour(const QImage& image) {
    if (image.isNull() || image.width() < 2 || image.height() < 2)
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

// The panes the user sees: shown, of some size, and on top at their middle.
std::vector<HtmlPane*> SeenPanes(const Viewer& v) {
    std::vector<HtmlPane*> seen;
    for (int i = 1; i <= v.panes->profile().paneCount; ++i) {
        HtmlPane* pane = v.panes->Web(i);
        if (!pane || !pane->isVisible() || pane->width() < 8 || pane->height() < 8)
            continue;
        QWidget* top = v.window->childAt(pane->mapTo(v.window, pane->rect().center()));
        if (top && (top == pane || pane->isAncestorOf(top)))
            seen.push_back(pane);
    }
    return seen;
}

// Looks at the viewers' panes at every turn of the event loop (the local
// loops in which a page build waits included) and counts the moments at
// which every pane a viewer shows is blank. Keeps a picture of each viewer
// from about 300 ms after the start.
class BlankWatch : public QObject {
public:
    explicit BlankWatch(std::vector<Viewer> viewers) : m_viewers(std::move(viewers)) {
        m_blank.assign(m_viewers.size(), 0);
        m_pictures.resize(m_viewers.size());
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_clock.start();
        m_timer.start();
        look();
    }
    void stop() { m_timer.stop(); }
    int samples() const { return m_samples; }
    int blankMoments(size_t viewer) const { return m_blank[viewer]; }
    const QPixmap& picture(size_t viewer) const { return m_pictures[viewer]; }

private:
    void look() {
        if (m_looking)
            return;
        m_looking = true;
        ++m_samples;
        const bool takePicture = !m_pictured && m_clock.elapsed() >= 300;
        for (size_t k = 0; k < m_viewers.size(); ++k) {
            const std::vector<HtmlPane*> seen = SeenPanes(m_viewers[k]);
            bool allBlank = !seen.empty();
            for (HtmlPane* pane : seen) {
                if (!OneColour(pane->grab().toImage())) {
                    allBlank = false;
                    break;
                }
            }
            if (allBlank)
                ++m_blank[k];
            if (takePicture)
                m_pictures[k] = m_viewers[k].window->grab();
        }
        m_pictured = m_pictured || takePicture;
        m_looking = false;
    }

    std::vector<Viewer> m_viewers;
    std::vector<int> m_blank;
    std::vector<QPixmap> m_pictures;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_samples = 0;
    bool m_looking = false;
    bool m_pictured = false;
};

// The viewer's new page is there: written and drawn.
bool NewPageDrawn(const Viewer& v) {
    if (!v.panes->waitWritten())
        return false;
    for (HtmlPane* pane : SeenPanes(v)) {
        if (!WaitForFrame(pane))
            return false;
    }
    return true;
}

struct Kind {
    const char* name;
    std::function<Viewer()> open;
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"writings", [] {
             OpenGosyo(QString(), 0, 30, 0, 0, family::GosyoRoot);
             return AsViewer(NewestViewer<Form2>());
         }},
        {"sutra", [] {
             OpenHoke(QString(), 13, family::GosyoRoot);
             return AsViewer(NewestViewer<Form7>());
         }},
        {"documents", [] {
             OpenSiryo(QString(), 3, 0, 0, 0, family::SiryoRoot);
             return AsViewer(NewestViewer<Form16>());
         }},
    };
    return kinds;
}

using PageKept = SampleWindowsTest;

} // namespace

// 縦横 three times on a fresh viewer: to vertical (the measuring pane's
// first page), back, and to vertical again.
TEST_F(PageKept, NoMomentWithEveryPaneBlankBetweenTheLayoutSwitchAndTheNewPage) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const Viewer v = kind.open();
        ASSERT_NE(v.window, nullptr);
        ASSERT_EQ(*v.muki, 0);
        ASSERT_TRUE(NewPageDrawn(v));
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE("switch " + std::to_string(n));
            QElapsedTimer clock;
            BlankWatch watch({v});
            clock.start();
            QTest::mouseClick(v.layoutButton, Qt::LeftButton);
            ASSERT_TRUE(NewPageDrawn(v));
            const qint64 ms = clock.elapsed();
            watch.stop();
            EXPECT_EQ(*v.muki, n % 2);
            EXPECT_GT(watch.samples(), 1);
            EXPECT_EQ(watch.blankMoments(0), 0) << "of " << watch.samples() << " looks";
            std::printf("%s viewer, 縦横 %d: the new page after %lld ms (%d looks, %d blank)\n",
                        kind.name, n, static_cast<long long>(ms), watch.samples(),
                        watch.blankMoments(0));
            if (n <= 2 && !watch.picture(0).isNull())
                SavePicture(watch.picture(0),
                            QStringLiteral("page_kept_%1_switch%2").arg(QLatin1String(kind.name)).arg(n));
        }
        v.window->close();
    }
}

// 確定 in the settings with a writings, a sutra and a documents viewer open
// in the vertical layout: each gets its new page without a blank moment.
TEST_F(PageKept, NoMomentWithEveryPaneBlankAfterTheSettingsAreConfirmed) {
    std::vector<Viewer> viewers;
    for (const Kind& kind : Kinds()) {
        const Viewer v = kind.open();
        ASSERT_NE(v.window, nullptr) << kind.name;
        QTest::mouseClick(v.layoutButton, Qt::LeftButton);
        ASSERT_EQ(*v.muki, 1) << kind.name;
        ASSERT_TRUE(NewPageDrawn(v)) << kind.name;
        viewers.push_back(v);
    }
    Form13 settings;
    settings.show();
    // Longer columns for each viewer.
    for (QComboBox* box : settings.sizeBoxes())
        box->setCurrentIndex(box->currentIndex() + 1 < box->count() ? box->currentIndex() + 1 : 0);

    QElapsedTimer clock;
    BlankWatch watch(viewers);
    clock.start();
    QTest::mouseClick(settings.Command3, Qt::LeftButton);
    for (const Viewer& v : viewers)
        ASSERT_TRUE(NewPageDrawn(v));
    const qint64 ms = clock.elapsed();
    watch.stop();
    EXPECT_GT(watch.samples(), 1);
    for (size_t k = 0; k < viewers.size(); ++k) {
        SCOPED_TRACE(Kinds()[k].name);
        EXPECT_EQ(*viewers[k].muki, 1);
        EXPECT_EQ(watch.blankMoments(k), 0) << "of " << watch.samples() << " looks";
        if (!watch.picture(k).isNull())
            SavePicture(watch.picture(k),
                        QStringLiteral("page_kept_settings_%1").arg(QLatin1String(Kinds()[k].name)));
    }
    std::printf("確定 with three vertical viewers: every new page after %lld ms (%d looks)\n",
                static_cast<long long>(ms), watch.samples());
    for (const Viewer& v : viewers)
        v.window->close();
}
