// Screen units shared by every window: twips to pixels, and the fonts the
// windows ask for by their names, with free substitutes where those are missing.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

namespace ScreenUnits {

constexpr int TwipsPerInch = 1440;

// The logical DPI of the primary screen (96 where there is no screen yet).
qreal logicalDpi();

// Twips to device-independent pixels at the screen's logical DPI, rounded.
int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);

}

// Font names as the windows request them (UTF-8).
namespace FontNames {
inline constexpr char Meiryo[] = "メイリオ";
inline constexpr char TimesNewRoman[] = "Times New Roman";
inline constexpr char MsPGothic[] = "ＭＳ Ｐゴシック";
inline constexpr char MsGothic[] = "ＭＳ ゴシック";
}

// A font by name and point size. The first call registers the substitutes
// (Liberation Serif, Noto Sans CJK JP, IPA Gothic), so that a machine that has
// the requested fonts uses them and any other uses the closest free ones.
QFont uiFont(const QString& family, qreal pointSize, bool italic = false);
QFont uiFont(const char* familyUtf8, qreal pointSize, bool italic = false);
void installFontSubstitutes();
// The figures' text fonts at a size: the design face (Times New Roman or its
// substitute) for a run of Latin or any other text, which falls back to the
// system's faces for characters it lacks, and for a run of Japanese a Japanese
// serif face alone, so that a title is set in one face for its Latin letters
// and one for its Japanese, not in whichever faces the system's fallback order
// gives each script.
QFont figureFont(qreal pointSize, bool japanese = false);
