#pragma once

#include <QString>

// A file made beside its target under a temporary name, ".NAME.part-PID", and given the target's name only once it
// is whole: a run that fails, is killed or fills the disk leaves nothing under the target's name, and the next run
// removes the temporary files that killed runs left.
namespace platform
{

// The temporary file this process makes `target` in.
QString stagedPartPath(const QString &target);

// Removes the temporary files of `target` whose process no longer runs.
void removeAbandonedParts(const QString &target);

// Refuses (platform::Error "… existe déjà.") a target that exists, a dangling link included.
void refuseExisting(const QString &target);

// Gives the whole `part` the target's name. Without `replace` an existing target (or one that another process
// creates meanwhile) is refused and never overwritten; with it, an existing file is replaced in one step.
void publishPart(const QString &part, const QString &target, bool replace = false);

// Whether two paths name the same file (through links too); false when either does not exist.
bool sameExistingFile(const QString &a, const QString &b);

} // namespace platform
