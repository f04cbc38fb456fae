// The two interface languages of the tournament screens' own texts: Romanian when the
// account's `limba` is "ro", English for every other code.
#pragma once

#include <string_view>

namespace lobby::tournaments {

enum class Language { English, Romanian };

inline Language languageOf(std::string_view limba) { return limba == "ro" ? Language::Romanian : Language::English; }

// One built-in text in both languages.
struct Bilingual {
    std::string_view english, romanian;
    std::string_view in(Language language) const { return language == Language::Romanian ? romanian : english; }
};

}  // namespace lobby::tournaments
