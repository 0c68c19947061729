// The graphics driver's share of a window's memory: an empty window with the renderer the
// game makes (the same SDL renderer, flags and size), cleared and presented every frame for a
// while, then the same memory figures the game prints with --stats. Under Xvfb this is what
// the software OpenGL driver costs by itself; the game's own share is its figure minus this.
//
//     xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/bench_window_baseline --seconds 10
#include <CLI/CLI.hpp>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "engine/core/Color.h"
#include "engine/core/ProcessMemory.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

int main(int argc, char** argv) {
    CLI::App cli{"Memory of an empty window with the game's renderer"};
    int width = 1280, height = 720;
    double seconds = 10;
    bool software = false, noVsync = false;
    cli.add_option("--width", width, "window width in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--height", height, "window height in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", seconds, "how long to present frames")->check(CLI::NonNegativeNumber);
    cli.add_flag("--software", software, "SDL's software renderer, as the game's --software");
    cli.add_flag("--no-vsync", noVsync, "present without waiting for the display");
    CLI11_PARSE(cli, argc, argv);
    try {
        sd::SdlRendererConfig config;
        config.width = width;
        config.height = height;
        config.software = software;
        config.vsync = !noVsync;
        auto renderer = sd::createSdlRenderer(config);
        // One small picture drawn tinted and turned, and one solid rectangle, so the driver
        // has made what any frame of the game needs (its shaders and their state).
        auto texture = sd::Texture::create(sd::Image(16, 16, sd::Color::white()), "baseline");
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        long frames = 0;
        do {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            renderer->beginFrame(sd::Color::black());
            renderer->fillRect({10, 10, 100, 100}, sd::Color(1, 0, 0, 0.5f));
            sd::QuadDraw quad;
            quad.texture = texture.get();
            quad.position = {200, 200};
            quad.size = {64, 64};
            quad.angle = static_cast<float>(frames % 360);
            quad.tint = sd::Color(0.5f, 1, 1, 0.8f);
            renderer->drawQuad(quad);
            renderer->endFrame();
            ++frames;
        } while (std::chrono::steady_clock::now() < end);
        const sd::ProcessMemory::Resident now = sd::ProcessMemory::now();
        std::printf("frames presented %ld\n", frames);
        std::printf("peak memory %.1f MB\n", sd::ProcessMemory::peakMegabytes());
        std::printf("resident at the end %.1f MB: allocated %.1f, mapped files %.1f, shared %.1f\n",
                    now.totalMb, now.anonymousMb, now.filesMb, now.sharedMb);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_baseline: %s\n", e.what());
        return 1;
    }
    return 0;
}
