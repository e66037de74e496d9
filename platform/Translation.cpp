// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Translation.h"

#include "platform/Paths.h"

#include <clocale>
#include <cstring>
#include <libintl.h>
#include <unistd.h>

namespace {

constexpr const char* kDomain = "pikabo";

} // namespace

void InitTranslations() {
    // A locale the C library does not have leaves the "C" locale in force, so the texts
    // stay English, as in any other program on that system.
    std::setlocale(LC_ALL, "");
    bindtextdomain(kDomain, MakeDataPath("locale"));
    // GTK and the terminal both take UTF-8, whatever the locale's own character set.
    bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* Translate(const char* text) {
    // The empty text is the catalog's header, never something to show.
    if (text == nullptr || text[0] == '\0') {
        return text;
    }
    return dgettext(kDomain, text);
}

std::string TranslationLanguage() {
    static const char kNone[] = "";
    const char* header = dgettext(kDomain, kNone);
    if (header == kNone) {
        return {};
    }
    const char* field = std::strstr(header, "Language: ");
    if (field == nullptr) {
        return {};
    }
    field += std::strlen("Language: ");
    return std::string(field, std::strcspn(field, "\n"));
}

std::string LocalizedDataPath(const char* relativePath) {
    const std::string language = TranslationLanguage();
    if (!language.empty()) {
        const std::string path = relativePath;
        const size_t cut = path.find_last_of("\\/");
        const std::string folder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
        const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
        const std::string translated = MakeDataPath((folder + language + "/" + name).c_str());
        if (access(translated.c_str(), R_OK) == 0) {
            return translated;
        }
    }
    return MakeDataPath(relativePath);
}
