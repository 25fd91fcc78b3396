// The windows' places files: what a line holds, which lines are refused,
// and that every viewer's file reads whole, with each control once.

#include "viewer/DesignedPlaces.h"

#include <QFile>
#include <gtest/gtest.h>
#include <set>

using namespace tavelor;

TEST(DesignedPlaces, ReadsLinesAndRefusesWhatIsNoPlace) {
    const DesignedPlaces read = ReadDesignedPlaces(QStringLiteral(
        "# a comment\n"
        "\n"
        "Combo   Pic2  2940 60 1740 360   # after the place\n"
        "CXL     -     -30  -15 0   0\n"
        "Short   Pic2  1 2 3\n"
        "Word    Pic2  1 2 three 4\n"
        "Minus   Pic2  1 2 -3 4\n"
        "Long    Pic2  1 2 3 4 5\n"));
    ASSERT_EQ(read.places.size(), 2u);
    const DesignedPlace& combo = read.places[0];
    EXPECT_EQ(combo.name, QStringLiteral("Combo"));
    EXPECT_EQ(combo.container, QStringLiteral("Pic2"));
    EXPECT_EQ((std::vector<int>{combo.left, combo.top, combo.width, combo.height}),
              (std::vector<int>{2940, 60, 1740, 360}));
    // "-": the window itself; a place may start left of or above it.
    EXPECT_TRUE(read.places[1].container.isEmpty());
    EXPECT_EQ(read.places[1].left, -30);
    EXPECT_EQ(read.places[1].top, -15);
    EXPECT_EQ(read.errors, (QStringList{QStringLiteral("line 5: Short   Pic2  1 2 3"),
                                        QStringLiteral("line 6: Word    Pic2  1 2 three 4"),
                                        QStringLiteral("line 7: Minus   Pic2  1 2 -3 4"),
                                        QStringLiteral("line 8: Long    Pic2  1 2 3 4 5")}));
}

TEST(DesignedPlaces, EveryViewersFileReadsWholeWithEachControlOnce) {
    struct Case {
        const char* file;
        const char* firstJump; // the file's first control
        std::size_t count;
    };
    const Case cases[] = {
        {"viewer/widgets/places/Form2.places", "Command4", 39},
        {"sutra/widgets/places/Form7.places", "Command2", 19},
        {"documents/widgets/places/Form16.places", "Command2", 27},
        {"viewer/widgets/places/Form4.places", "Picture1", 13},
        {"sutra/widgets/places/Form8.places", "Grid_0", 6},
    };
    for (const Case& c : cases) {
        QFile file(QStringLiteral(TAVELOR_FIXTURES_DIR "/../../src/") + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        const DesignedPlaces read = ReadDesignedPlaces(QString::fromUtf8(file.readAll()));
        EXPECT_TRUE(read.errors.isEmpty()) << c.file << ": " << read.errors.join(u'\n').toStdString();
        ASSERT_EQ(read.places.size(), c.count) << c.file;
        EXPECT_EQ(read.places.front().name, QLatin1String(c.firstJump)) << c.file;
        std::set<QString> names;
        for (const DesignedPlace& p : read.places)
            EXPECT_TRUE(names.insert(p.name).second) << c.file << ": " << p.name.toStdString();
    }
}

TEST(DesignedPlaces, APlaceIsFoundByItsNameAndAnUnknownNameHasNone) {
    const DesignedPlaces read =
        ReadDesignedPlaces(QStringLiteral("Opt_0 - 5550 75 630 300\nOpt_1 Pic2 6210 75 630 300\n"));
    EXPECT_EQ(PlaceOf(read, u"Opt_1"), QRect(6210, 75, 630, 300));
    EXPECT_EQ(PlaceOf(read, u"Opt_0"), QRect(5550, 75, 630, 300));
    EXPECT_TRUE(PlaceOf(read, u"Opt_2").isNull());
}
