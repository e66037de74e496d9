// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/LanguageScope.h"

#include "platform/Translation.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <libintl.h>
#include <sstream>

std::vector<std::string> TestLanguages() {
    std::vector<std::string> languages{"en"};
    std::istringstream list(PIKABO_TEST_LANGUAGES);
    for (std::string language; std::getline(list, language, ',');) {
        languages.push_back(language);
    }
    return languages;
}

KLanguageScope::KLanguageScope(const char* language) {
    const char* before = std::getenv("LANGUAGE");
    hadLanguage = before != nullptr;
    savedLanguage = hadLanguage ? before : "";
    savedLocale = std::setlocale(LC_ALL, nullptr);
    setenv("LANGUAGE", language, 1);
    InitTranslations();
    // The catalogs of the build folder, even where a test has put its data elsewhere.
    const std::filesystem::path build =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    bindtextdomain("pikabo", (build / "locale").c_str());
    // A locale every machine has; LANGUAGE picks the catalog (a "C" locale would ignore it).
    // Setting the locale also makes gettext look at LANGUAGE again.
    ready = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
}

KLanguageScope::~KLanguageScope() {
    if (hadLanguage) {
        setenv("LANGUAGE", savedLanguage.c_str(), 1);
    } else {
        unsetenv("LANGUAGE");
    }
    std::setlocale(LC_ALL, savedLocale.c_str());
}
