#pragma once
// Fixtures of the start's tests: a start-up window that records what it is
// shown, a data folder built from the bundled sample, and the outside
// database program's side under a scratch "C:\" root with the stand-in
// (tools/kiri-standin/kiri-standin.sh) installed.

#include "store/StartupServices.h"
#include "support/TestSupport.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tavelor::test {

// Records the start-up window's text, pictures, yields and messages.
class RecordingDisplay : public StartupDisplay {
public:
    QString text;
    QStringList texts; // every text set, in order
    QStringList shown; // "picture", "progress", in order
    int yields = 0;
    QStringList messages;
    QList<MessageKind> kinds;
    QSize screen{1280, 800};
    // Called with each message as it is shown.
    std::function<void(const QString&)> onMessage;
    // The questions asked, and the answers given in turn (いいえ once they
    // run out).
    QStringList questions;
    QList<bool> answers;

    void setText(const QString& t) override {
        text = t;
        texts << t;
    }
    void showPicture() override { shown << QStringLiteral("picture"); }
    void showProgress() override { shown << QStringLiteral("progress"); }
    void yield() override { ++yields; }
    void message(const QString& t, MessageKind kind) override {
        messages << t;
        kinds << kind;
        if (onMessage)
            onMessage(t);
    }
    bool ask(const QString& t) override {
        const qsizetype n = questions.size();
        questions << t;
        return n < answers.size() && answers[n];
    }
    QSize screenPixels() const override { return screen; }
};

// The bundled sample corpus (its twelve ".dat" export files).
QString SampleFolder();

// Builds the sample's caches into folder (created when missing) with copies
// of the ".dat" files and "ver.dax", as `tavelor-tool build` does. The store
// is empty again afterwards.
void BuildSampleData(const QString& folder);

// The cache file at path made some `size` bytes large: its first line
// (ColMax), then its rows over and over.
void GrowCacheByItsRows(const QString& path, qsizetype size);

// The progress marks of a build of the sample. Builds it in the store the
// first time: call it before a test fills the store.
int SampleBuildMarks();

// The two messages of the corrections in a build of a small generated
// corpus: its dictionary and chronology hold none of the entries and rows
// that the corrections' lists name. (The sample holds them all: its build
// tells nothing.)
QStringList MissingKeyCorrectionMessages();

// The sample's twelve tables as the outside database program exports them:
// version 10 "T.k3x" in UTF-16LE (with a byte-order mark unless bom is false),
// version 9 "T.k3" in code page 932; the documents tables in "Quendry/".
// edit, when given, may change each table's text first (by its name).
void WriteFixtureExports(const QString& folder, int version, bool bom = true,
                         const std::function<void(const QString&, QString&)>& edit = {});

// Export files spoiled as a user may spoil them: each with its file's name,
// the key column its header then lacks, and how the file is spoiled (from
// the sample's bytes).
struct SpoiledExport {
    const char* what;
    QString file;   // "御書本文.dat"
    QString column; // the key column named by the message
    std::function<QByteArray(const QByteArray&)> spoil;
};
const std::vector<SpoiledExport>& SpoiledExports();

// The program's side under a scratch root, which TAVELOR_DRIVE_C names while
// the object lives.
class KiriSide {
public:
    explicit KiriSide(const QString& root);
    KiriSide(const KiriSide&) = delete;
    KiriSide& operator=(const KiriSide&) = delete;

    // Installs the stand-in as the program of KiriPrograms()[index]; returns
    // its local path.
    QString installProgram(int index);
    // Creates the corpus database file "御書資料" + extension (".TBX", ".TBL").
    void createDatabase(const QString& extension);
    // The local corpus folder ("<root>/K3/Data/Tavelor").
    QString corpus() const;
    QString root() const { return m_root; }

private:
    QString m_root;
    EnvVar m_drive;
};

// The stand-in script in the source tree.
QString StandInScript();

// Puts each option into the store at its default, as a first start leaves
// the options.
void StoreDefaultOptions();

} // namespace tavelor::test
