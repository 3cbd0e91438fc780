#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <string_view>

class QApplication;
class QGroupBox;
class QLabel;
class QListWidget;
class QWidget;

namespace quorvath::ui {

// The game's classic look: black ground, white text and lines, thin white
// frame borders, IPA Gothic for text (IPA Mincho for the direction arrow).
void ApplyClassicLook(QApplication& app);

// The text font and the arrow font, at a point size.
QFont TextFont(int pointSize = 12);
QFont ArrowFont(int pointSize = 28);

// UTF-8 text of the rules as a QString, and back.
inline QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string S(const QString& text) { return text.toUtf8().toStdString(); }

// A game text as Qt must be given it to show it as it is: frame captions and
// buttons read "&" as the mark of a shortcut letter, window titles read
// "[*]" as the unsaved-changes mark.
QString Literal(const QString& text);
QString LiteralTitle(const QString& text);
// A frame's caption, shown as written.
void SetCaption(QGroupBox* frame, const QString& caption);

// A frame with a caption (fra...), a list (lst...) and a label (lbl...),
// each carrying its control name as objectName. Captions and label texts are
// shown literally: names from the roster may hold any character.
QGroupBox* MakeFrame(QWidget* parent, const char* objectName, const QString& caption);
QListWidget* MakeList(QWidget* parent, const char* objectName);
QLabel* MakeLabel(QWidget* parent, const char* objectName, const QString& text = {});

// Pixels <-> twips (15 twips per pixel at 96 dpi, following the screen's dpi).
int PixelsToTwips(int pixels, double dpi);
int TwipsToPixels(int twips, double dpi);
double ScreenDpi(const QWidget* widget);

// A window that opens over the main window: as large as its contents ask
// (never below `minimum`), never larger than the screen's free area, and
// centred over `over` (or the screen when there is none), kept on screen.
void FitAndCentre(QWidget* window, const QWidget* over, QSize minimum = {});
// Moves `window` (at its present size) over the middle of `over`, or of the
// screen, keeping it on the screen.
void CentreOver(QWidget* window, const QWidget* over);

}  // namespace quorvath::ui
