/*
 * Sets the program's look and supplies small helpers for building widgets and placing windows.
 * ApplyClassicLook gives the whole application the Fusion style, a black palette with white text,
 * the gothic text font and a style sheet for frames, lists, line edits and buttons. The Make
 * helpers create frames, lists and labels with object names and plain-text captions. Literal and
 * LiteralTitle escape characters Qt would read as markup in captions and titles. FitAndCentre
 * sizes a window to its content within the free screen area and passes it to CentreOver, which
 * places it over another window.
 */
#include "ui/style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quorvath::ui {

void ApplyClassicLook(QApplication& app) {
  app.setStyle("Fusion");
  QPalette p;
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  const QColor grey(128, 128, 128);
  for (const auto role :
       {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button, QPalette::ToolTipBase}) {
    p.setColor(role, black);
  }
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                          QPalette::ToolTipText}) {
    p.setColor(role, white);
  }
  // White highlight with black text shows the selected line inverted; disabled text and highlights
  // turn grey.
  p.setColor(QPalette::Highlight, white);
  p.setColor(QPalette::HighlightedText, black);
  p.setColor(QPalette::Disabled, QPalette::WindowText, grey);
  p.setColor(QPalette::Disabled, QPalette::Text, grey);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
  p.setColor(QPalette::Disabled, QPalette::Highlight, grey);
  app.setPalette(p);
  // TextFont with its default size becomes the application font.
  app.setFont(TextFont());
  app.setStyleSheet(
      "QGroupBox { border: 1px solid white; margin-top: 0.8em; padding-top: 0.4em; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: white; }"
      "QListWidget { border: none; background: black; color: white; }"
      "QListWidget:disabled { color: #909090; }"
      "QLineEdit { border: 1px solid white; background: black; color: white; selection-background-color: "
      "white;"
      " selection-color: black; }"
      "QPushButton { border: 1px solid white; background: black; color: white; padding: 3px 12px; }"
      "QPushButton:focus { background: white; color: black; }");
}

QFont TextFont(int pointSize) {
  // The families are tried in order; if none is installed, the SansSerif hint lets Qt choose a
  // sans-serif font.
  QFont f(QStringLiteral("IPAGothic"), pointSize);
  f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")});
  f.setStyleHint(QFont::SansSerif);
  return f;
}

QFont ArrowFont(int pointSize) {
  QFont f(QStringLiteral("IPAMincho"), pointSize);
  f.setFamilies({QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"), QStringLiteral("IPAexMincho")});
  f.setStyleHint(QFont::Serif);
  return f;
}

// Qt treats '&' in a caption as a mnemonic marker; doubling it shows a literal '&', so "A&B"
// becomes "A&&B".
QString Literal(const QString& text) {
  QString out = text;
  return out.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString LiteralTitle(const QString& text) {
  // Qt drops a lone "[*]" from a title and shows "[*][*]" as one "[*]".
  QString out = text;
  // Example: "HP[*]" becomes "HP[*][*]", which the title shows as "HP[*]".
  return out.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

void SetCaption(QGroupBox* frame, const QString& caption) { frame->setTitle(Literal(caption)); }

QGroupBox* MakeFrame(QWidget* parent, const char* objectName, const QString& caption) {
  auto* frame = new QGroupBox(Literal(caption), parent);
  frame->setObjectName(QString::fromLatin1(objectName));
  return frame;
}

QListWidget* MakeList(QWidget* parent, const char* objectName) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(objectName));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return list;
}

QLabel* MakeLabel(QWidget* parent, const char* objectName, const QString& text) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}

// A twip is 1/1440 inch: at 96 dpi one pixel is 15 twips, so 100 pixels give 1500.
int PixelsToTwips(int pixels, double dpi) { return static_cast<int>(std::lround(pixels * 1440.0 / dpi)); }
int TwipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / 1440.0)); }

double ScreenDpi(const QWidget* widget) {
  const QScreen* screen =
      widget != nullptr && widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  // Falls back to 96 dpi when no screen is found or it reports a dpi that is not positive.
  const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  return dpi > 0 ? dpi : 96.0;
}

void FitAndCentre(QWidget* window, const QWidget* over, QSize minimum) {
  const QScreen* screen = over != nullptr && over->screen() != nullptr ? over->screen() : window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect free = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 960);
  window->ensurePolished();
  // Activating the layout first brings sizeHint up to date.
  if (window->layout() != nullptr) window->layout()->activate();
  // The window border is the window manager's; keep room for it.
  const QSize border = window->isVisible() ? window->frameGeometry().size() - window->size() : QSize(16, 40);
  const QSize most = free.size() - border;
  // Takes the largest of the size hint, the given minimum and the minimum hint, then grows the
  // height when the layout's height depends on width.
  QSize size = window->sizeHint().expandedTo(minimum).expandedTo(window->minimumSizeHint());
  if (window->layout() != nullptr && window->layout()->hasHeightForWidth()) {
    size.setHeight(std::max(size.height(), window->layout()->totalHeightForWidth(size.width())));
  }
  size = size.boundedTo(most);
  // The minimum size is shrunk to the free area as well, otherwise it would override the resize on
  // a small screen.
  window->setMinimumSize(window->minimumSize().boundedTo(most));
  window->resize(size);
  CentreOver(window, over);
}

void CentreOver(QWidget* window, const QWidget* over) {
  const QScreen* screen = over != nullptr && over->screen() != nullptr ? over->screen() : window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect free = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 960);
  const QSize border = window->isVisible() ? window->frameGeometry().size() - window->size() : QSize(0, 0);
  const QSize outer = window->size() + border;
  // Centres over the other window's frame when that window is showing, otherwise over the free
  // screen area.
  const QRect around = over != nullptr && over->isVisible() ? over->frameGeometry() : free;
  QPoint topLeft = around.center() - QPoint(outer.width() / 2, outer.height() / 2);
  // The clamp keeps the window on the free area; the max pins it to the left edge when it is wider
  // than that area. Example: free width 1280, window 800, centre 1200: x = 800, clamped to 480.
  topLeft.setX(std::clamp(topLeft.x(), free.left(), std::max(free.left(), free.right() + 1 - outer.width())));
  topLeft.setY(std::clamp(topLeft.y(), free.top(), std::max(free.top(), free.bottom() + 1 - outer.height())));
  window->move(topLeft);
}

}  // namespace quorvath::ui
