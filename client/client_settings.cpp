// Reading and writing "client.sav"; see client_settings.h.
#include "client/client_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "client/send_move.h"
#include "client/window_system.h"

namespace client {

namespace {

// The whole first line, whatever its length, so that an over-long title
// never spills into the number line.  False at end of file.
bool readLine(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

// A corner beyond any screen (an X screen's coordinates are 16-bit) is
// taken to the nearest end of that range, so that the pixel arithmetic of
// the move clicks never overflows.
void clampToScreen(ClientSettings& s) {
    for (int* v : {&s.corner1X, &s.corner1Y, &s.corner2X, &s.corner2Y})
        *v = std::clamp(*v, -kMaxScreenCoordinate, kMaxScreenCoordinate);
}

}  // namespace

int loadClientSettings(const char* path, std::FILE* out) {
    std::FILE* f = std::fopen(path, "r");
    ClientSettings& s = clientSettings();
    if (!f) {
        if (errno == ENOENT) {
            std::fprintf(stderr,
                         "zorvak: no %s yet; the outside client is the window titled "
                         "\"%s\" until one is chosen\n",
                         path, s.targetTitle.c_str());
        } else {
            std::fprintf(stderr,
                         "zorvak: cannot read %s (%s); the outside client keeps its "
                         "settings\n",
                         path, std::strerror(errno));
        }
        return 0;
    }
    // An empty file keeps every value, but the echo lines still follow so
    // that whoever watches the console sees what is in force.
    std::string title;
    const bool hasTitle = readLine(f, title);
    if (!hasTitle) {
        std::fprintf(stderr, "zorvak: %s is empty; the outside client keeps its settings\n", path);
    } else {
        while (!title.empty() && (title.back() == '\r' || title.back() == '\n')) title.pop_back();
        if (title.size() > static_cast<std::size_t>(kMaxTitleBytes)) {
            std::fprintf(stderr,
                         "zorvak: %s: the window title is longer than %d bytes; only its "
                         "first %d are used\n",
                         path, kMaxTitleBytes, kMaxTitleBytes);
            title.resize(kMaxTitleBytes);
        }
        s.targetTitle = cleanTitle(title);
    }
    std::fprintf(out, "[%s]\n", s.targetTitle.c_str());
    int* fields[] = {&s.corner1X, &s.corner1Y, &s.corner2X, &s.corner2Y, &s.dragMode};
    int values[5];
    const int read = std::fscanf(f, "%d %d %d %d %d", &values[0], &values[1], &values[2],
                                 &values[3], &values[4]);
    const int count = read < 0 ? 0 : read;
    for (int i = 0; i < count; ++i) *fields[i] = values[i];
    clampToScreen(s);
    // Line 3 came later: a file without it was written before the outside
    // board could be read, so reading stays off.
    int reading[3];
    const int extra = count == 5 ? std::fscanf(f, "%d %d %d", &reading[0], &reading[1],
                                               &reading[2])
                                 : 0;
    std::fclose(f);
    if (extra == 3) {
        s.follow = reading[0] != 0;
        s.readSide = reading[1] != 0;
        s.turned = reading[2] != 0;
    } else if (count == 5) {
        s.follow = 0;
    }
    std::fprintf(out, "%d %d %d %d %d\n", s.corner1X, s.corner1Y, s.corner2X, s.corner2Y,
                 s.dragMode);
    if (count < 5) {
        if (hasTitle) {
            std::fprintf(stderr,
                         "zorvak: %s: line 2 holds %d of the 5 numbers (corners and "
                         "drag mode); the others keep their values\n",
                         path, count);
        }
        return 0;
    }
    if (extra > 0 && extra < 3) {
        std::fprintf(stderr,
                     "zorvak: %s: line 3 holds %d of the 3 numbers (follow, side read, "
                     "turned); the outside board is not read\n",
                     path, extra);
        return 0;
    }
    return 1;
}

int saveClientSettings(const char* path) {
    const ClientSettings& s = clientSettings();
    const std::string temp = std::string(path) + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "w");
    if (!f) {
        std::fprintf(stderr,
                     "zorvak: cannot write %s (%s); the outside client's settings are "
                     "kept for this run only\n",
                     path, std::strerror(errno));
        return 0;
    }
    std::fprintf(f, "%s\n", cleanTitle(s.targetTitle.substr(0, kMaxTitleBytes)).c_str());
    std::fprintf(f, "%d %d %d %d %d\n", s.corner1X, s.corner1Y, s.corner2X, s.corner2Y, s.dragMode);
    std::fprintf(f, "%d %d %d\n", s.follow, s.readSide, s.turned);
    const bool written = !std::ferror(f);
    if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path) != 0) {
        std::fprintf(stderr,
                     "zorvak: cannot write %s (%s); the outside client's settings are "
                     "kept for this run only\n",
                     path, std::strerror(errno));
        std::remove(temp.c_str());
        return 0;
    }
    return 1;
}

}  // namespace client
