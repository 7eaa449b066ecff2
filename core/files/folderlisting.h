// The table files of one folder, as the file lists show them: regular files
// (and links to anything but a folder, which opening refuses unless they lead
// to a regular file; dangling links are left out) whose names match a pattern, letter case ignored,
// sorted by name without regard to case. Hidden files (names starting with
// ".") are left out, as file managers leave them out: they are editors' and
// other systems' companions (a "._Muscle.csv" copied from a Mac holds no
// table), and a file named ".csv" would plot with an empty curve name.
//
// A name that is not valid UTF-8 is listed all the same: shown with its bad
// bytes written as \xNN, and kept so that opening it reaches the real bytes
// (see FileNames::encode). A folder that cannot be read says so and why.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace FileNames {
// The name as a path part that opens the file: the name itself when its bytes
// are UTF-8, otherwise each byte that is not written U+DC00 + byte (a code
// unit that no valid name decodes to).
QString decode(const QByteArray& native);
// The bytes of a path made with decode(): the inverse, for opening.
QByteArray encode(const QString& path);
// A name or path to show: the bytes kept by decode() written as \xNN.
QString shown(const QString& path);
}

// What identifies a folder's list of names until it changes: device, inode,
// and the times of its last change. Equal signatures mean the same names only
// when the listing was made after the clock had passed the folder's last
// change (see FolderListing::reusable).
struct FolderSignature {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FolderSignature& other) const
    {
        return device == other.device && inode == other.inode && modifiedNs == other.modifiedNs
            && changedNs == other.changedNs;
    }
    bool operator!=(const FolderSignature& other) const { return !(*this == other); }
};

// The folder's signature now; none when it is not a folder that can be stated.
std::optional<FolderSignature> folderSignature(const QString& folder);

struct FolderListing {
    enum class Status {
        Listed, // names read (possibly none)
        Missing, // no such folder
        NotAFolder, // the path names something else
        Unreadable, // a folder whose entries cannot be read
    };
    Status status = Status::Missing;
    QString reason; // the system's words for a failure, "" when listed

    struct Entry {
        QString shown; // as the list shows it
        QString name; // as a path part opens it (== shown for most names)
    };
    std::vector<Entry> entries;

    FolderSignature signature; // of the folder when it was read
    bool links = false; // some entry is a link
    // True when an unchanged signature later proves an unchanged list: the
    // folder's last change lay a full second before the read began (so a
    // change after the read moves its time on, whatever the clock's grain),
    // and no entry is a link (whose target may change without the folder).
    bool reusable = false;
};

// Reads the folder. `pattern` is a wildcard such as "*.csv", matched to the
// whole name, letter case ignored.
FolderListing listFolder(const QString& folder, const QString& pattern);

// Whether a listing puts the name `a` before `b` (names as Entry::name).
bool listsBefore(const QString& a, const QString& b);

// What a listing of the folder read now would hold for one name, given by its
// bytes: its entry, or none when the name would not be listed. `link` tells
// whether the name is a link (whose target may change without the folder).
std::optional<FolderListing::Entry> listedEntry(
    const QString& folder, const QByteArray& name, const QString& pattern, bool& link);

// The kernel's reports of the names created, removed, moved or changed in one
// folder, so that a listing can be brought up to date by looking at those
// names alone instead of reading the whole folder again. The reports are
// queued as each change is made, so taking them shows the folder as it is
// now. Only for folders on this machine's own disks: changes made by another
// machine to a shared folder are not reported.
class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch() { stop(); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching the folder, to be called before reading it, so that no
    // change falls between the read and the watch. False when it cannot be
    // watched (no reports to be had, or a file system they do not cover).
    bool start(const QString& folder);
    void stop();
    // Whether the folder watched is the one with this signature (the same
    // device and inode: the folder the path led to when it was listed).
    bool watches(const FolderSignature& folder) const;
    // The names (as bytes) reported since the watch began or since the last
    // call, in no order, each once; none when the reports cannot account for
    // every change: more than the queue holds, or a change to the folder
    // itself (removed, moved, its permissions). The watch goes on.
    std::optional<std::vector<QByteArray>> takeChangedNames();

private:
    int m_fd = -1;
    quint64 m_device = 0;
    quint64 m_inode = 0;
};
