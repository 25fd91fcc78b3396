#pragma once
// Helpers shared by the tests: the fixtures folder, scratch folders, settings
// kept apart from the user's.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <ostream>

// Texts as text in the failures of tests (found by argument lookup).
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *os << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
    *os << '}';
}

namespace tavelor::test {

// The time scale of the tests, for a busy machine: the environment variable
// TAVELOR_TEST_TIME_SCALE (a number, 1 when unset or below 1; the test
// command raises it when the load average exceeds the number of cores).
// Every deadline a test waits with is multiplied by it:
//  - WaitFor, ActOnNextModal and the other waits of the window-test support
//    scale the deadline they are given themselves;
//  - the panes' waits (load, script, written, the measuring pane) scale
//    theirs too: the window tests' main hands the scale to HtmlPane;
//  - a test that gives a deadline to anything else (QProcess, a QTest wait)
//    writes Scaled(ms);
//  - ctest's TIMEOUT of each test scales with the same variable
//    (tests/TestTimes.cmake).
// Fixed pauses (Pump) are not scaled: a test waits for a condition instead.
double TimeScale();
int Scaled(int ms);

// Path of a file under tests/fixtures.
QString Fixture(const QString& relative);

// A scratch folder that is removed with the object.
class ScratchDir {
public:
    ScratchDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Points the settings store at a fresh scratch folder for the life of the
// object, so that no test reads or writes the user's settings.
class IsolatedSettings {
public:
    IsolatedSettings();
    ~IsolatedSettings();
    QString folder() const { return m_dir.path(); }

private:
    ScratchDir m_dir;
};

// A file-size limit on the process for the life of the object: a write
// past it fails as on a full disk (EFBIG; the signal it raises is ignored
// meanwhile). lift() ends it early.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    void lift();

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

// Sets an environment variable for the life of the object (a null value
// unsets it), and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const QByteArray& value);
    ~EnvVar();
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// Writes bytes to a file, creating folders as needed.
void WriteBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadBytes(const QString& path);

// Copies the files directly in a folder into another (created as needed).
void CopyFolderFiles(const QString& from, const QString& to);
// Every file below a folder (hidden ones and subfolders included) with its
// bytes, by path relative to the folder: to tell that a folder is unchanged.
std::map<QString, QByteArray> FolderBytes(const QString& folder);

} // namespace tavelor::test
