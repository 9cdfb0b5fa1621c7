// Writes the settings file whole or not at all (files/output_file.h): the
// text goes to a temporary file in the same folder, which is then renamed
// over the old one, so that a failed or interrupted write leaves the old
// file as it was.
#pragma once
#include <string>

#include "settings/settings.h"

namespace settings {

// Makes the file's folder (and the folders above it, for the user alone)
// when missing. A symbolic link in the file's place keeps pointing at the
// file: the file it leads to is replaced. The new file keeps the old one's
// permissions. A file whose folder cannot take a temporary is not written
// in place (a failure half way would cut it): it is left as it was, as is
// anything there that is not a regular file. On failure, false and the
// reason.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error);

// Writes the changes into the file as it is now, for a run that read it
// long before: the file is read again and only the changed keys' lines
// change, so that an edit made meanwhile stays. Runs that save at the same
// moment take turns, through a lock on "NAME.lock" beside the file (the
// file a link leads to). A file that cannot be read now is not written.
// True when the file holds the changes (also when it held them already).
bool SaveChanges(const std::string& path, const Changes& changes, std::string& error);

}  // namespace settings
