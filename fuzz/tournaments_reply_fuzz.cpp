// Fuzzes the tournaments-list reply: any bytes the gateway sends, once decoded as a form, make
// at most the bounded number of entries, and the results text of each shows as HTML with no
// markup but line breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "lobby/tournaments/TournamentEntries.h"
#include "platform/display/HtmlText.h"
#include "platform/net/FormCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto decoded = platform::form::decode(bytes, 4096);
    if (decoded.ok()) {
        for (auto language : {lobby::tournaments::Language::English, lobby::tournaments::Language::Romanian}) {
            const auto entries = lobby::tournaments::tournamentEntries(*decoded.data, language);
            if (entries.size() > static_cast<std::size_t>(lobby::tournaments::kMostEntries)) std::abort();
        }
    }
    const platform::HtmlText shown = platform::parseHtmlText(lobby::tournaments::safeResultsHtml(bytes));
    if (!shown.links.empty()) std::abort();
    for (const auto& run : shown.runs)
        if (!(run.format == platform::TextFormat{})) std::abort();
    for (const auto& paragraph : shown.paragraphs)
        if (!(paragraph.format == platform::TextFormat{})) std::abort();
    return 0;
}
