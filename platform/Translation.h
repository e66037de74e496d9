// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts shown to the player in the player's language, through gettext (domain "pikabo").
// English is the text in the code itself; a missing catalog or an unknown locale shows it.
#pragma once

#include <string>

// Marks a text for translation where it cannot be translated yet (a table set up before
// the language is known); whoever shows it passes it through Translate.
constexpr const char* TranslatableText(const char* text) {
    return text;
}

// Takes the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as every gettext program
// does, with the catalogs in the "locale" folder beside the executable (the build folder
// holds one; an install links it to the system's locale folder).
void InitTranslations();

// The text in the player's language, or the text itself when it has no translation. The
// result lives as long as the program.
const char* Translate(const char* text);

// The language of the catalog in use ("fr", "pt_BR"), empty when the texts are English.
std::string TranslationLanguage();

// The absolute path of a data file in the player's language: the file of the same name in a
// folder named after the language beside it ("data/help/fr/index.html" for
// "data/help/index.html"), or the file itself (MakeDataPath) when the language has none.
std::string LocalizedDataPath(const char* relativePath);
