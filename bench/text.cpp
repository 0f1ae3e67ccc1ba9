// Rich-text speed: parsing and laying out a long chat label, and hit-testing it.
// Goals on the development machine: layout of 10,000 characters with 100 links under 2 ms,
// one link hit test under 20 µs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"

namespace {

using namespace engine;

constexpr int VisibleCharacters = 10000;
constexpr int Links = 100;

// Without the environment variable the benchmark must be started from the source root, since the
// current directory is then taken as that root.
std::filesystem::path contentDirectory() {
    const char* dir = std::getenv("PHONESTORY_SOURCE_DIR");
    return (dir ? std::filesystem::path(dir) : std::filesystem::current_path()) / "content";
}

SpriteSheetSource sheets() {
    // The 64 × 32 sheet holds two 32 × 32 pictures side by side, so the second starts at x = 32.
    auto sheet = std::make_shared<SpriteSheetAsset>("emoji", "emoji.png", 64, 32);
    sheet->addGlyph("smile", {0, 0, 32, 32});
    sheet->addGlyph("heart", {32, 0, 32, 32});
    return {sheet, {}};
}

/// About VisibleCharacters visible characters of chat-like text: words with bold, italic and
/// coloured runs, an inline picture now and then, and Links links spread evenly.
std::string richLabel() {
    const char* words[] = {"hey",  "did",   "you",   "see",   "the",      "new",   "photos",
                           "from", "last",  "night", "party", "was",      "great", "honestly",
                           "lol",  "check", "this",  "out",   "tomorrow", "maybe"};
    std::string markup;
    int visible = 0;
    int word = 0;
    int linksLeft = Links;
    // 10,000 characters over 100 links puts a link about every 100 visible characters.
    int spacing = VisibleCharacters / Links;
    while (visible < VisibleCharacters) {
        std::string w = words[word % 20];
        std::string piece;
        // Link n opens at the first word once n × 100 characters are out: link 0 at once, link 1
        // at the first word starting at 100 or later, link 99 from 9,900. A word adds far fewer
        // than 100 characters, so all links fit. The link test comes first and so wins over bold
        // and italic.
        if (linksLeft > 0 && visible >= (Links - linksLeft) * spacing) {
            piece = "<link=\"https://example.org/" + std::to_string(Links - linksLeft) + "\">" + w +
                    " <sprite name=\"smile\"></link>";
            // The two extra characters are the space and the inline picture; the tags themselves
            // are not counted.
            visible += static_cast<int>(w.size()) + 2;
            --linksLeft;
        } else if (word % 7 == 0) {
            piece = "<b>" + w + "</b>";
            visible += static_cast<int>(w.size());
        } else if (word % 11 == 0) {
            piece = "<i><color=#ff8800>" + w + "</color></i>";
            visible += static_cast<int>(w.size());
        } else {
            piece = w;
            visible += static_cast<int>(w.size());
        }
        markup += piece;
        // Words 39, 79 and so on end a paragraph, and the separator counts as one visible
        // character either way.
        markup += word % 40 == 39 ? "\n" : " ";
        ++visible;
        ++word;
    }
    return markup;
}

// Members are initialised in declaration order, and later ones read earlier ones: the fonts take
// the log, and the parsed text takes the markup and the sprites. Keep that order when adding a
// member.
struct Fixture {
    Log log;
    FontLibrary fonts{log, FontFiles::standard(contentDirectory())};
    std::string markup = richLabel();
    SpriteSheetSource sprites = sheets();
    ParsedText parsed = parseMarkup(markup, sprites);
    TextLayoutSettings settings{.fontSize = 28, .width = 900, .lineSpacing = 4};
};

// Built on first use and shared by all the text benchmarks, so font set-up happens once and caches
// filled by one benchmark are there for the next.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_TextParse(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        ParsedText parsed = parseMarkup(f.markup, f.sprites);
        benchmark::DoNotOptimize(parsed.elements.data());
    }
    // The count comes from the fixture's own parse, which reads the same markup as the loop.
    state.counters["characters"] = static_cast<double>(f.parsed.elements.size());
}
BENCHMARK(BM_TextParse)->Unit(benchmark::kMicrosecond);

void BM_TextLayout(benchmark::State& state) {
    Fixture& f = fixture();
    layoutText(f.parsed, f.settings, f.fonts);  // fills the metric caches once
    for (auto _ : state) {
        TextLayout layout = layoutText(f.parsed, f.settings, f.fonts);
        benchmark::DoNotOptimize(layout.characters.data());
    }
    // The layouts in the loop are gone by now, so one more is made, untimed, to report its sizes.
    TextLayout layout = layoutText(f.parsed, f.settings, f.fonts);
    state.counters["characters"] = static_cast<double>(layout.characters.size());
    state.counters["links"] = static_cast<double>(layout.links.size());
    state.counters["lines"] = static_cast<double>(layout.lines.size());
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

void BM_TextParseAndLayout(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        TextLayout layout = layoutText(parseMarkup(f.markup, f.sprites), f.settings, f.fonts);
        benchmark::DoNotOptimize(layout.characters.data());
    }
}
BENCHMARK(BM_TextParseAndLayout)->Unit(benchmark::kMicrosecond);

void BM_TextLinkHitTest(benchmark::State& state) {
    Fixture& f = fixture();
    TextLayout layout = layoutText(f.parsed, f.settings, f.fonts);
    // points spread over the whole label, on and off links
    std::vector<TextPoint> points;
    // Because 997 is prime, i × 37 modulo 997 takes each value from 0 to 996 once. The x position
    // thus jumps about (0, 37, 74, ... then 2 at i = 27) while y moves steadily down the label.
    for (int i = 0; i < 997; ++i) {
        points.push_back({static_cast<float>((i * 37) % 997) / 997.0f * layout.width,
                          static_cast<float>(i) / 997.0f * layout.height});
    }
    std::size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        int link = layout.linkAt(points[next]);
        // A negative result means no link, so the comparison adds 1 for a hit and 0 for a miss.
        hits += link >= 0;
        benchmark::DoNotOptimize(link);
        // Wraps round by comparison, which keeps a division out of a loop timed in nanoseconds.
        next = next + 1 == points.size() ? 0 : next + 1;
    }
    state.counters["hit share"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TextLinkHitTest)->Unit(benchmark::kNanosecond);

}  // namespace
