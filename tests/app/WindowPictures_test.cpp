// The pictures of the windows the README shows: each picture its section "The
// windows" names is in docs/windows/ and is a PNG file, and each picture there
// is named.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The text of a README section: from its heading to the next heading of its
// level; empty when there is none.
QString Section(const QString& readme, const QString& heading) {
    const QString start = QStringLiteral("\n## ") + heading + QLatin1Char('\n');
    const qsizetype from = readme.indexOf(start);
    if (from < 0)
        return {};
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), from + start.size());
    return readme.mid(from, end < 0 ? -1 : end - from);
}

// The docs/windows/ pictures a text names.
QSet<QString> NamedPictures(const QString& text) {
    QSet<QString> named;
    static const QRegularExpression picture(QStringLiteral(R"(docs/windows/([^\s)`|]+\.png))"));
    for (const auto& m : picture.globalMatch(text))
        named.insert(m.captured(1));
    return named;
}

bool IsPng(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
}

} // namespace

TEST(WindowPictures, EachPictureTheReadmeNamesIsAPngInDocsWindowsAndEachThereIsNamed) {
    QFile file(QStringLiteral(TAVELOR_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString section = Section(QString::fromUtf8(file.readAll()), QStringLiteral("The windows"));
    ASSERT_FALSE(section.isEmpty()) << "README.md has no section \"The windows\"";
    const QSet<QString> named = NamedPictures(section);
    ASSERT_FALSE(named.isEmpty());

    const QDir folder(QStringLiteral(TAVELOR_SOURCE_DIR "/docs/windows"));
    for (const QString& name : named) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(folder.exists(name)) << "named in the README, missing in docs/windows/";
        if (folder.exists(name)) {
            EXPECT_TRUE(IsPng(folder.filePath(name))) << "not a PNG file";
        }
    }
    const QStringList there = folder.entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& name : there)
        EXPECT_TRUE(named.contains(name)) << name.toStdString() << " is in docs/windows/ but the README does not name it";
}

// The reading of the section, on small texts: a picture named elsewhere in
// the README does not count; a missing section gives nothing.
TEST(WindowPictures, OnlyTheSectionsOwnPicturesCount) {
    const QString readme = QStringLiteral(
        "# T\n\n## Before\n![a](docs/windows/00-a.png)\n\n## The windows\n"
        "| [01](docs/windows/01-b.png) `docs/windows/01-b.png` | b |\n"
        "text docs/windows/02-c.png.\n\n## After\ndocs/windows/03-d.png\n");
    EXPECT_EQ(NamedPictures(Section(readme, QStringLiteral("The windows"))),
              (QSet<QString>{QStringLiteral("01-b.png"), QStringLiteral("02-c.png")}));
    EXPECT_TRUE(Section(readme, QStringLiteral("Missing")).isEmpty());
}
