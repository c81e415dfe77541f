// Replacing files through a locked temporary sibling, and opening only
// regular files; see safe_file.h.
#include "records/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace safe_file {

namespace {

constexpr char kPartSuffix[] = ".part";

bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Saving onto a link must keep the link and replace what it points to.
std::string resolvedTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link is replaced by the file
    std::string out = real;
    std::free(real);
    return out;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the directory entry is on the disk too.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int createPart(const std::string& target, const std::string& part) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST || !removeStalePart(target)) break;
    }
    return -1;
}

std::string errorText(int error) {
    return error == EEXIST ? "the file is being saved by another process" : std::strerror(error);
}

}  // namespace

std::string replaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path.empty()) return "no file name";
    const std::string target = resolvedTarget(path);
    const std::string part = target + kPartSuffix;
    const int fd = createPart(target, part);
    if (fd < 0) return errorText(errno);

    // A replaced file keeps who may read it.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        const int error = errno;
        ::unlink(part.c_str());
        ::close(fd);
        return errorText(error);
    }
    errno = 0;
    bool ok = write(f);
    ok = ok && std::fflush(f) == 0 && !std::ferror(f);
    ok = ok && ::fsync(fd) == 0;
    ok = ok && ::rename(part.c_str(), target.c_str()) == 0;
    const int error = errno;
    // The lock goes with the close, after the rename or the removal.
    if (!ok) ::unlink(part.c_str());
    std::fclose(f);
    if (!ok) return error ? errorText(error) : "the file could not be written";
    syncDirectory(directoryOf(target));
    return "";
}

bool removeStalePart(const std::string& path) {
    const std::string part = path + kPartSuffix;
    const int fd = ::open(part.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat held, named;
    // Locked means a writer is alive.  The name is checked again under the
    // lock: a writer may have renamed this file and another made a new one.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(part.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev)
        removed = ::unlink(part.c_str()) == 0;
    ::close(fd);
    return removed;
}

int removeStaleParts(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!endsWith(name, ".icc.part") && !endsWith(name, ".hash.part")) continue;
        const std::string target =
            directory + "/" + name.substr(0, name.size() - std::strlen(kPartSuffix));
        if (removeStalePart(target)) ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::FILE* openRegularFile(const std::string& path, long maxBytes, std::string& why) {
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (maxBytes > 0 && st.st_size > maxBytes) {
        const long mb = 1024 * 1024;
        why = "larger than " + (maxBytes % mb == 0 ? std::to_string(maxBytes / mb) + " MB"
                                                   : std::to_string(maxBytes) + " bytes");
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (std::FILE* f = ::fdopen(fd, "rb")) return f;
        why = std::strerror(errno);
    }
    ::close(fd);
    return nullptr;
}

}  // namespace safe_file
