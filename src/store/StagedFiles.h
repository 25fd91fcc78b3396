#pragma once
// Files that replace others only together: they are written into a staging
// folder inside the target folder (so that moving them is a rename on the
// same file system) and moved into the target folder by commit(), which
// either replaces every old file or, when one move fails, puts every old file
// back as it was.
//
//   StagedFiles staged;
//   if (!staged.begin(dataFolder, &error)) ...
//   WriteFileAtomically(staged.stagingPath(u"御書本文.dax"), bytes, &error);
//   staged.add(u"御書本文.dax");
//   ...
//   if (!staged.commit(&error)) ...   // the old files are untouched on failure
//
// An object destroyed without a successful commit removes its staging folder,
// and the target folder too when begin() created it and it is empty again;
// but not while a commit stopped half way by an exception (memory running
// out): its list stays, and FinishInterruptedCommit puts the old files back
// once the caller has freed what it held.
//
// Before its first move, commit() writes its list (each name, and whether an
// old file stood there) into its backup folder "<staging>/.old/", where every
// old file gets a second name before the new one replaces it. A process
// killed half way leaves that list: FinishInterruptedCommit, called before
// anything else touches the folder (by begin() and the data folder's
// leftover removal), puts every old file back from it, so that the folder
// never keeps old and new files mixed.

#include <QString>
#include <QStringList>
#include <functional>

namespace tavelor {

class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Creates the target folder when it is missing and an empty staging
    // folder in it (a staging folder left by an earlier run is removed).
    bool begin(const QString& targetFolder, QString* error);

    // Where a file of this name is to be written before it is added.
    QString stagingPath(const QString& name) const;
    // Names a file written into the staging folder; files are moved in the
    // order they were added.
    void add(const QString& name);
    const QStringList& names() const { return m_names; }

    // What the caller is told during a commit: moved after each file moved
    // into place (tests may throw there, as if memory ran out), committed at
    // the moment the new files stay whatever happens next (it must not
    // throw).
    struct CommitHooks {
        std::function<void()> moved;
        std::function<void()> committed;
    };

    // Moves the added files into the target folder, replacing files of the
    // same name. On failure every file of the target folder is as before and
    // the message names the file that could not be moved.
    bool commit(QString* error, const CommitHooks& hooks = {});

    // Removes the staging folder (and the target folder when begin()
    // created it and nothing else is in it); nothing while a commit stopped
    // half way (see above). Throws nothing: what it cannot remove, the next
    // begin() or FinishInterruptedCommit does.
    void discard() noexcept;

    // The staging folder's name inside the target folder.
    static QString stagingFolderName();
    // The list's name in the backup folder.
    static QString rollbackListName();

private:
    bool moveAll(const QString& backupFolder, QString* error, const std::function<void()>& moved);

    QString m_target;  // ends with "/"
    QString m_staging; // ends with "/"
    QStringList m_names;
    bool m_createdTarget = false;
    bool m_active = false;
    bool m_committing = false; // the list is written, the commit not done
};

// Completes the rollback of a commit killed in targetFolder: each old file
// listed goes back from the backup folder, each listed name that had none is
// removed, then the staging folder. True when there was such a commit (and it
// could be undone); false when there was none (a staging folder without a
// list, of a build killed before its commit, is removed) or a file could not
// be put back (the list then stays for the next try).
bool FinishInterruptedCommit(const QString& targetFolder);

// Whether targetFolder holds the list of a commit that has not finished (a
// process killed, or a commit stopped half way): FinishInterruptedCommit
// then has old files to put back.
bool CommitUnderWay(const QString& targetFolder);

} // namespace tavelor
