// The web build's clip index, made at build time: every sound file's length and whether it loops,
// read from the files' headers by the platform's own reader, one line a clip ("NAME SECONDS
// loop|once"). The page reads this instead of opening every sound file before its first picture.
// Usage: clip-index SOUNDS_DIR OUT_FILE
#include "platform/core/Errors.h"
#include "platform/media/Sound.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: clip-index SOUNDS_DIR OUT_FILE\n");
        return 2;
    }
    std::string out = argv[2];
    try {
        platform::SoundClips clips;
        clips.loadFolder(argv[1]);
        std::string tmp = out + ".tmp";
        std::FILE* f = std::fopen(tmp.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "clip-index: cannot write %s\n", tmp.c_str());
            return 3;
        }
        for (const auto& [name, clip] : clips.all())
            std::fprintf(f, "%s %.17g %s\n", name.c_str(), clip.seconds, clip.loopable ? "loop" : "once");
        if (std::fclose(f) != 0) {
            std::fprintf(stderr, "clip-index: cannot write %s\n", tmp.c_str());
            return 3;
        }
        std::filesystem::rename(tmp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "clip-index: %s\n", e.what());
        return 1;
    }
    return 0;
}
