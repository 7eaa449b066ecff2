// The language of the windows and their menus: Japanese unless English is
// asked for, by --lang for one run or by the setting for every run. The
// system's locale never changes it.
//
// The windows' source texts are Japanese, so Japanese needs no translator;
// English is the translation compiled into the program (:/i18n/fluvane_en.qm).
#pragma once

#include <QString>

class QSettings;

namespace InterfaceLanguage {

inline constexpr char Japanese[] = "ja";
inline constexpr char English[] = "en";
// The setting that chooses the language for every run: "ja" or "en".
inline constexpr char SettingKey[] = "interface/language";

struct Choice {
    QString language; // "ja" or "en"
    // Why the setting was passed over (a value that is neither "ja" nor
    // "en", or a list of words), naming the setting and where it is kept;
    // empty when it was not.
    QString problem;
};

// `option` is the --lang value ("ja", "en" or empty when not given) and
// overrides the setting for this run; it is not stored.
Choice choose(const QString& option, const QSettings& settings);
// The same without settings (a run that does not use them): --lang, else Japanese.
Choice choose(const QString& option);

// The compiled-in translation of `language`; empty for Japanese.
QString translationFile(const QString& language);

// Puts the translator of `language` into the running application, before any
// window exists (the windows take their texts when they are built). Japanese
// installs nothing. Returns false, with `error` saying what is missing, when
// the translation cannot be loaded; the texts then stay Japanese.
bool install(const QString& language, QString* error = nullptr);

}
