// The writings viewer's layouts as the user sees them: which pane is in
// front in the compact vertical display, and the rectangle, visibility and
// stacking of every control the window registers with its layout, in each
// layout, against a record taken from the viewer as it was
// (tests/fixtures/viewer/writings_layouts.txt). Pictures:
// build/screenshots/viewer_compact_vertical.png.
//
// TAVELOR_RECORD_LAYOUTS=1 writes the record anew instead of comparing.

#include "viewer/widgets/Form2.h"

#include "store/Store.h"
#include "support/widgets/SampleWindows.h"
#include "support/widgets/WindowTestSupport.h"
#include "text/Openers.h"
#include "viewer/widgets/VerticalTab.h"

#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tavelor;
using namespace tavelor::test;

namespace {

class WritingsLayout : public SampleWindowsTest {
protected:
    void TearDown() override {
        Store().Gcm1 = QStringLiteral("0");
        SampleWindowsTest::TearDown();
    }
    Form2* open(int mpos) {
        OpenGosyo(QString(), mpos, 0, 0, 0, family::GosyoRoot);
        Form2* last = nullptr;
        for (AppWindow* w : WindowRegistry::instance().windows()) {
            if (auto* f = dynamic_cast<Form2*>(w))
                last = f;
        }
        if (last) {
            last->activateWindow();
            last->panes()->waitWritten();
        }
        return last;
    }
};

// The one of the candidates that shows at the centre of the first one's
// place: the topmost of them there.
QWidget* OnTop(const QList<QWidget*>& candidates) {
    QWidget* first = candidates.front();
    QWidget* parent = first->parentWidget();
    QWidget* hit = parent->childAt(first->geometry().center());
    for (QWidget* w = hit; w; w = w->parentWidget()) {
        if (candidates.contains(w))
            return w;
    }
    return nullptr;
}

} // namespace

TEST_F(WritingsLayout, TheCompactVerticalDisplayShowsThePaneOfFrontPane) {
    Store().Gcm1 = QStringLiteral("1");
    Form2* f = open(2);
    ASSERT_NE(f, nullptr);
    f->TateYoko();
    f->panes()->waitWritten();
    ASSERT_EQ(f->Muki1, 1);
    ASSERT_EQ(f->FrontPane, 0);
    const QList<QWidget*> panes{f->Web(1), f->Web(2)};
    const QList<QWidget*> tabs{f->TagT[0], f->TagT[1]};
    const QList<QWidget*> options{f->TagB[0], f->TagB[1]};
    EXPECT_EQ(OnTop(panes), f->Web(1));
    EXPECT_EQ(OnTop(tabs), f->TagT[0]);
    EXPECT_EQ(OnTop(options), f->TagB[0]);
    SaveScreenshot(f, QStringLiteral("viewer_compact_vertical"));

    // 切替: the translation in front; a new arrangement keeps it there.
    f->Command16_Click();
    ASSERT_EQ(f->FrontPane, 1);
    EXPECT_EQ(OnTop(panes), f->Web(2));
    EXPECT_EQ(OnTop(tabs), f->TagT[1]);
    f->TateInit();
    f->Hyouji();
    f->panes()->waitWritten();
    EXPECT_EQ(OnTop(panes), f->Web(2));
    EXPECT_EQ(OnTop(tabs), f->TagT[1]);
    EXPECT_EQ(OnTop(options), f->TagB[1]);
    f->Command16_Click();
    f->Gcm1Change();
    f->panes()->waitWritten();
    EXPECT_EQ(OnTop(panes), f->Web(1));
    EXPECT_EQ(OnTop(tabs), f->TagT[0]);
}

namespace {

// One line a registered control: the layout it was taken in, its name, its
// container, its rectangle in pixels, whether it shows, and the registered
// siblings over it where the two overlap.
QStringList Record(Form2* f, const QString& layout) {
    const QList<QWidget*> controls = f->proportionalLayout()->controls();
    QStringList lines;
    lines.append(QStringLiteral("%1\tclient\t%2").arg(layout).arg(f->height()));
    for (QWidget* c : controls) {
        QWidget* parent = c->parentWidget();
        const QObjectList order = parent->children();
        QStringList over;
        for (QWidget* other : controls) {
            if (other == c || other->parentWidget() != parent ||
                !other->geometry().intersects(c->geometry()))
                continue;
            if (order.indexOf(other) > order.indexOf(c))
                over.append(other->objectName());
        }
        std::sort(over.begin(), over.end());
        const QRect g = c->geometry();
        lines.append(QStringLiteral("%1\t%2\t%3\t%4,%5,%6,%7\t%8\t%9")
                         .arg(layout, c->objectName(),
                              parent == f ? QStringLiteral("-") : parent->objectName())
                         .arg(g.x())
                         .arg(g.y())
                         .arg(g.width())
                         .arg(g.height())
                         .arg(c->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"))
                         .arg(over.join(QLatin1Char(','))));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

const QString kRecordPath = QStringLiteral(TAVELOR_FIXTURES_DIR "/viewer/writings_layouts.txt");

} // namespace

TEST_F(WritingsLayout, EveryControlStandsWhereTheRecordSays) {
    Form2* f = open(2);
    ASSERT_NE(f, nullptr);
    for (QWidget* c : f->proportionalLayout()->controls())
        ASSERT_FALSE(c->objectName().isEmpty()) << c->metaObject()->className();
    QStringList seen;
    auto take = [&](const QString& layout) {
        f->panes()->waitWritten();
        seen += Record(f, layout);
    };
    take(QStringLiteral("1 YokoInit"));
    f->TateYoko();
    take(QStringLiteral("2 TateInit"));
    f->Command13_Click();
    ASSERT_EQ(f->TateFold, 1);
    take(QStringLiteral("3 TateInit fold"));
    f->Command13_Click();
    f->TateYoko();
    take(QStringLiteral("4 YokoInit after TateInit"));
    Store().Gcm1 = QStringLiteral("1");
    f->Gcm1Change();
    take(QStringLiteral("5 YokoInit compact"));
    f->Command10_Click();
    take(QStringLiteral("6 YokoInit compact fold"));
    f->Command10_Click();
    f->TateYoko();
    take(QStringLiteral("7 TateInit compact"));
    f->Command16_Click();
    take(QStringLiteral("8 TateInit compact 切替"));
    f->Command16_Click();

    if (qEnvironmentVariableIntValue("TAVELOR_RECORD_LAYOUTS") == 1) {
        QFile out(kRecordPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(seen.join(QLatin1Char('\n')).toUtf8() + '\n');
        return;
    }
    QFile in(kRecordPath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kRecordPath.toStdString();
    const QStringList recorded =
        QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Line by line, so that a difference names the control.
    for (const QString& line : recorded) {
        if (!seen.contains(line)) {
            const QString head = line.section(QLatin1Char('\t'), 0, 1);
            const auto now = std::find_if(seen.begin(), seen.end(), [&](const QString& s) {
                return s.section(QLatin1Char('\t'), 0, 1) == head;
            });
            ADD_FAILURE() << "recorded: " << line.toStdString() << "\nnow:      "
                          << (now == seen.end() ? std::string("(none)") : now->toStdString());
        }
    }
    EXPECT_EQ(seen.size(), recorded.size());
}
