// The two lists of the addressee marks (store/CacheBuild.h). Both are empty:
// the one personal name that keeps a group with a woman from its mark and the
// one couple's designation that adds a mark are not known to this program.
// Add them here when they are; nothing else changes.

#include "store/CacheBuild.h"

namespace tavelor {

const QStringList& AddresseeExceptedNames() {
    static const QStringList names = {};
    return names;
}

const QStringList& AddresseeCoupleDesignations() {
    static const QStringList couples = {};
    return couples;
}

} // namespace tavelor
