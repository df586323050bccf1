// The build's sound renderer: writes every clip of the sound recipes as OUT/<name>.wav, mono, as
// 16-bit PCM at 44.1 kHz or, with --web, as 4-bit IMA ADPCM at 14.7 kHz (a third of the rate; the
// music at 11.025 kHz, a quarter: every clip's length stays a whole number of samples) for the web
// build's download, and OUT/clips.txt
// listing them (the build's stamp). Clips render on several threads; the files are the same
// either way.
#include "platform/media/WavFile.h"
#include "sounds/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    std::string out;
    bool web = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--web")
            web = true;
        else if (out.empty() && !arg.starts_with("--"))
            out = arg;
        else {
            std::fprintf(stderr, "render-sounds: unknown argument \"%s\"\n", arg.c_str());
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: render-sounds OUT_DIR [--web]\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "render-sounds: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
        return 3;
    }

    auto plans = sounds::clipPlans();
    std::atomic<size_t> next{0};
    std::mutex failed;
    std::string failure;
    auto work = [&] {
        for (size_t i; (i = next++) < plans.size();) {
            try {
                sounds::RenderedClip clip = sounds::render(plans[i].name);
                int rate = sounds::kSoundRate;
                auto encoding = platform::WavEncoding::Pcm16;
                if (web) {
                    int factor = sounds::webRateFactor(plans[i]);
                    clip.samples = sounds::reduceRate(clip.samples, factor, clip.loopable);
                    rate /= factor, encoding = platform::WavEncoding::ImaAdpcm;
                }
                platform::writeWav(out + "/" + clip.name + ".wav", clip.samples, rate, clip.loopable,
                                   encoding);
            } catch (const std::exception& e) {
                std::lock_guard lock(failed);
                failure = e.what();
            }
        }
    };
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
#ifdef __EMSCRIPTEN__
    n = 1; // no threads under the web toolchain's runner
#endif
    std::vector<std::thread> threads;
    for (unsigned k = 1; k < n; ++k)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    if (!failure.empty()) {
        std::fprintf(stderr, "render-sounds: %s\n", failure.c_str());
        return 3;
    }
    // A clip renamed or dropped must not linger: the game loads every file of the folder.
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        if (entry.path().extension() != ".wav") continue;
        bool known = false;
        for (const sounds::ClipPlan& plan : plans)
            known = known || entry.path().stem() == plan.name;
        if (!known) std::filesystem::remove(entry.path(), ec);
    }
    std::ofstream list(out + "/clips.txt", std::ios::trunc);
    for (const sounds::ClipPlan& plan : plans)
        list << plan.name << (plan.loopable ? " loop" : "") << (plan.jingle ? " jingle" : "") << "\n";
    if (!list.flush()) {
        std::fprintf(stderr, "render-sounds: cannot write %s/clips.txt\n", out.c_str());
        return 3;
    }
    return 0;
}
