// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's texts in one language for the life of a scope, as LANGUAGE chooses them for the
// game, whatever the machine's own locale; the environment, the locale and the catalogs in
// use are put back when the scope ends.
#pragma once

#include <string>
#include <vector>

// English, then every language of po/LINGUAS.
std::vector<std::string> TestLanguages();

class KLanguageScope {
  public:
    // "en" gives the texts of the code itself.
    explicit KLanguageScope(const char* language);
    ~KLanguageScope();
    KLanguageScope(const KLanguageScope&) = delete;
    KLanguageScope& operator=(const KLanguageScope&) = delete;
    // False when the C library lacks the C.UTF-8 locale the scope switches to.
    bool Ready() const { return ready; }

  private:
    bool hadLanguage = false;
    std::string savedLanguage;
    std::string savedLocale;
    bool ready = false;
};
