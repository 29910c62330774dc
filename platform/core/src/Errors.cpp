/*
 * Keeps a last error code for each thread, translates errno values into Windows error codes and
 * turns codes into readable text. FormatMessage takes its system texts from the same table that
 * SystemErrorText searches, and reports its own failures through SetLastError. Text that it
 * allocates comes from malloc, and LocalFree is the counterpart that releases it.
 */
#include "Errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// One value per thread, so a failure in one thread can't overwrite the code another is about to
// read.
thread_local DWORD t_lastError = 0;

struct ErrorText {
    DWORD code;
    const char* text;
};

// Searched from top to bottom, so the order is free, but a second entry for the same code would
// not be reached. The entries given as plain numbers are Winsock codes. Texts carry no line end,
// since FormatMessage adds it.
const ErrorText kTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command."},
    {ERROR_BAD_FORMAT, "An attempt was made to load a program with an incorrect format."},
    {ERROR_OUTOFMEMORY, "Not enough storage is available to complete this operation."},
    {ERROR_BAD_COMMAND, "The device does not recognize the command."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_SEM_TIMEOUT, "The semaphore timeout period has expired."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "The program is not a valid application."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_NO_ASSOCIATION, "No application is associated with the specified file for this operation."},
    {ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller."},
    {ERROR_OPERATION_ABORTED, "The I/O operation has been aborted because of either a thread exit or an application request."},
    {ERROR_IO_INCOMPLETE, "Overlapped I/O event is not in a signaled state."},
    {ERROR_IO_PENDING, "Overlapped I/O operation is in progress."},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected."},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired."},
    {10004, "A blocking operation was interrupted."},
    {10013, "An attempt was made to access a socket in a way forbidden by its access permissions."},
    {10014, "The system detected an invalid pointer address in attempting to use a pointer argument in a call."},
    {10022, "An invalid argument was supplied."},
    {10024, "Too many open sockets."},
    {10035, "A non-blocking socket operation could not be completed immediately."},
    {10036, "A blocking operation is currently executing."},
    {10037, "An operation was attempted on a non-blocking socket that already had an operation in progress."},
    {10038, "An operation was attempted on something that is not a socket."},
    {10039, "A required address was omitted from an operation on a socket."},
    {10040, "A message sent on a datagram socket was larger than the internal message buffer or some other network limit, or the buffer used to receive a datagram into was smaller than the datagram itself."},
    {10042, "An unknown, invalid, or unsupported option or level was specified in a getsockopt or setsockopt call."},
    {10043, "The requested protocol has not been configured into the system, or no implementation for it exists."},
    {10044, "The support for the specified socket type does not exist in this address family."},
    {10045, "The attempted operation is not supported for the type of object referenced."},
    {10047, "An address incompatible with the requested protocol was used."},
    {10048, "Only one usage of each socket address (protocol/network address/port) is normally permitted."},
    {10049, "The requested address is not valid in its context."},
    {10050, "A socket operation encountered a dead network."},
    {10051, "A socket operation was attempted to an unreachable network."},
    {10053, "An established connection was aborted by the software in your host machine."},
    {10054, "An existing connection was forcibly closed by the remote host."},
    {10055, "An operation on a socket could not be performed because the system lacked sufficient buffer space or because a queue was full."},
    {10056, "A connect request was made on an already connected socket."},
    {10057, "A request to send or receive data was disallowed because the socket is not connected."},
    {10058, "A request to send or receive data was disallowed because the socket had already been shut down in that direction with a previous shutdown call."},
    {10060, "A connection attempt failed because the connected party did not properly respond after a period of time."},
    {10061, "No connection could be made because the target machine actively refused it."},
    {10065, "A socket operation was attempted to an unreachable host."},
    {10091, "The network subsystem is unavailable."},
    {10092, "The requested socket library version is not supported."},
    {10093, "Either the application has not called WSAStartup, or WSAStartup failed."},
    {11001, "No such host is known."},
    {11002, "This is usually a temporary error during hostname resolution."},
    {11004, "The requested name is valid, but no data of the requested type was found."},
};
}  // namespace

// Reading does not clear the code, and a successful FormatMessage leaves it alone, so a caller can
// format an error and still read the same code afterwards.
DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

// The result is a string literal that must not be freed. Unknown codes give null, which leaves the
// choice of a fallback text to the caller.
const char* platform::SystemErrorText(DWORD code) {
    for (const ErrorText& e : kTexts)
        if (e.code == code) return e.text;
    return nullptr;
}

// Several errno values share one code, so the mapping can't be reversed. A value without a case of
// its own becomes ERROR_GEN_FAILURE, so a nonzero errno does not turn into ERROR_SUCCESS.
DWORD platform::ErrorFromErrno(int err) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    // A device node with no device behind it is reported like a missing file, so callers that open
    // ports see one code for both.
    case ENOENT: case ENXIO: case ENODEV: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    // EBUSY belongs here because Windows also answers with access denied when a serial port is
    // already open elsewhere.
    case EACCES: case EPERM: case EBUSY: case EROFS: case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case EINVAL: case ERANGE: return ERROR_INVALID_PARAMETER;
    case ENOTTY: return ERROR_INVALID_FUNCTION;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    // EAGAIN becomes the code for an operation still under way, which callers commonly treat as a
    // reason to wait and not as a failure.
    case EAGAIN: return ERROR_IO_PENDING;
    case EPIPE: return ERROR_BROKEN_PIPE;
    // Timeouts arrive as ERROR_SEM_TIMEOUT, so a test for ERROR_TIMEOUT does not match them.
    case ETIMEDOUT: return ERROR_SEM_TIMEOUT;
    case ECANCELED: return ERROR_OPERATION_ABORTED;
    case EOPNOTSUPP: return ERROR_NOT_SUPPORTED;
    case EIO: return ERROR_GEN_FAILURE;
    default: return ERROR_GEN_FAILURE;
    }
}

// Returns the text length without the closing zero, or 0 with the last error set. If both source
// flags are given, the string wins. The arguments and the language are not used, so placeholders
// such as %1 stay in the text as they are.
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD /*languageId*/, LPSTR buffer,
                    DWORD size, void* /*arguments*/) {
    std::string text;
    if (flags & FORMAT_MESSAGE_FROM_STRING) {
        if (!source) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        text = static_cast<const char*>(source);
    } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
        const char* known = platform::SystemErrorText(messageId);
        if (known) {
            text = known;
        } else {
            // A caller that formats an unknown code still gets a usable text rather than an
            // unset buffer.
            char generic[64];
            // Code 12345 gives "System error 12345." and, with the line end added below, a length
            // of 21.
            std::snprintf(generic, sizeof generic, "System error %u.", static_cast<unsigned>(messageId));
            text = generic;
        }
        // Only system texts get the line end; a text from the caller's string is passed on
        // unchanged. "Access is denied." thus has a length of 19.
        text += "\r\n";
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Needed in both modes: the buffer receives either the text itself or, with the allocate flag,
    // the address of a new block.
    if (!buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // In this mode size is a minimum for the block and not a limit. A text of 19 characters
        // with size 0 gets 20 bytes, and with size 256 it gets 256.
        size_t n = std::max<size_t>(text.size() + 1, size);
        char* block = static_cast<char*>(std::malloc(n));
        if (!block) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        // The buffer argument is really the address of the caller's char pointer, which now
        // receives the block. From here on the caller owns it and has to pass it to LocalFree.
        std::memcpy(block, text.c_str(), text.size() + 1);
        *reinterpret_cast<char**>(buffer) = block;
        return static_cast<DWORD>(text.size());
    }
    // Size must leave room for the closing zero, so a text of 19 characters needs at least 20. A
    // buffer that is too small is left untouched and gets no shortened text.
    if (size <= text.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// Must stay paired with the malloc in FormatMessage. A null block is fine, since free ignores it,
// and the null return is what Windows uses for success.
HLOCAL LocalFree(HLOCAL block) {
    std::free(block);
    return nullptr;
}
