// Whole-file replacement through a temporary beside the target (WriteFileAtomically of Files.h
// uses it; a writer that streams, as the document's archive, uses it directly).
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Replaces a whole file in one step: the new content goes to a temporary beside the target, is
// flushed to the disk and renamed over it, so that the target is the old file or the new one, also
// after a crash or a kill. Temporaries that a killed writer left beside the target are removed when
// the target is next replaced (a temporary is locked while its writer lives).
class FileReplacement {
public:
    // Creates the temporary; IsOpen() tells whether that worked.
    explicit FileReplacement(const char* target);
    // Removes a temporary that was not committed.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& TemporaryPath() const { return m_tmp; }
    bool Write(const void* data, size_t size);
    // Flushes the temporary to the disk and renames it over the target.
    bool Commit();
    // The errno of the step that failed.
    int Error() const { return m_error; }

private:
    std::string m_target;
    std::string m_tmp;
    int m_fd = -1;
    int m_error = 0;
};

}  // namespace platform
