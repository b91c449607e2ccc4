#pragma once
// The lock of an experiment's table: one sweep at a time writes a table. It
// is a file beside the table, `.NAME.lock` (NAME the table's name once its
// links are followed, so that every path to the table takes the same lock),
// locked with flock for as long as the sweep lives and removed at its end.
// A lock left by a sweep killed outright is no longer locked: the next sweep
// takes it.
//
// Where the file system refuses flock (some cluster file systems), the lock
// is instead a file made with O_EXCL, `.NAME.lock-excl`, that holds the
// host and the process of the sweep: one left by a sweep of this host that
// is gone is taken over; one of another host is said, with what to do.
#include <string>

namespace fm {

class VerrouTable {
public:
    VerrouTable() = default;
    VerrouTable(const VerrouTable&) = delete;
    VerrouTable& operator=(const VerrouTable&) = delete;
    ~VerrouTable();

    // Takes the lock of the table `chemin`; false with the line that says
    // why when another sweep holds it or it cannot be made. A table that is
    // not a file (the standard output, a pipe, a device) takes none.
    bool prendre(const std::string& chemin, std::string& erreur);

private:
    bool exclusif(const std::string& chemin, std::string& erreur);

    int dossier_ = -1;
    int fd_ = -1;
    std::string nom_;
    std::string exclusif_;  // the name of the O_EXCL lock, when it is one
};

}  // namespace fm
