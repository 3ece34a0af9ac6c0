/*
 * Records, per path, a size-and-timestamp fingerprint, or "missing", taken when a read problem was
 * reported. IsNews is true only for a new path or a changed fingerprint.
 */
#include "FileProblemMemory.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

QString StateOf(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists())
        return "missing";
    return QString("%1 %2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch());
}

} // namespace

bool FileProblemMemory::IsNews(const QString& path) {
    const QString state = StateOf(path);
    // try_emplace stores the state only when the path is new.
    auto [place, added] = reported_.try_emplace(path, state);
    if (added)
        return true;
    if (place->second == state)
        return false;
    place->second = state;
    return true;
}
